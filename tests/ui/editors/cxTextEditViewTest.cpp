// The text editor's view data and view info: the text flags of aligned editors and of grid cells
// that wrap, the hint for cut text, the selection colours and what an empty text paints.

#include <gtest/gtest.h>

#include "TextEditTestUtil.h"
#include "platform/gdi/Surface.h"

using namespace texttest;

namespace {

class TextEditViewTest : public TextEditTest {
protected:
  // A grid column's view data and one view info for its cells.
  struct TCell {
    TcxTextEditProperties Properties{nullptr};
    TcxEditStyle Style{nullptr, false};
    std::unique_ptr<TcxCustomEditViewData> Data;
    TcxCustomTextEditViewInfo View;
    TcxCustomTextEditViewData* Text() { return static_cast<TcxCustomTextEditViewData*>(Data.get()); }
    void Calculate(TcxCanvas& ACanvas, const char* AText, const TRect& R) {
      if (!Data) Data = Properties.CreateViewData(&Style, true);
      Data->EditValueToDrawValue(ACanvas, Variant(AText), &View);
      Data->CalculateAtOrigin(ACanvas, R, false, &View);
    }
  };
};

TEST_F(TextEditViewTest, AWrappingCellIsTopAlignedWhenTooTall) {
  TcxCanvas& Canvas = GetContainerScreenCanvas();
  struct TCase {
    const char* Name;
    int PaintOptions;
    int Height;
    bool Wraps, Centred;
  };
  const TCase Cases[] = {{"no wrapping asked", 0, 60, false, true},
                         {"fits", epoAutoHeight, 60, true, true},
                         {"too tall", epoAutoHeight, 18, true, false}};
  for (const TCase& C : Cases) {
    TCell Cell;
    Cell.Properties.GetAlignment()->SetVert(taVCenter);
    Cell.Data = Cell.Properties.CreateViewData(&Cell.Style, true);
    Cell.Data->PaintOptions = C.PaintOptions;
    Cell.Calculate(Canvas, "A long text that wraps in the cell", TRect{0, 0, 100, C.Height});
    EXPECT_EQ(bool(Cell.View.TextFlags & cxtlWordBreak), C.Wraps) << C.Name;
    EXPECT_EQ(bool(Cell.View.TextFlags & cxtlSingleLine), !C.Wraps) << C.Name;
    EXPECT_EQ(bool(Cell.View.TextFlags & cxtlVCenter), C.Centred) << C.Name;
  }
  // A short text stays on one line.
  TCell Short;
  Short.Data = Short.Properties.CreateViewData(&Short.Style, true);
  Short.Data->PaintOptions = epoAutoHeight | epoShowEndEllipsis;
  Short.Calculate(Canvas, "Short", TRect{0, 0, 100, 18});
  EXPECT_TRUE(Short.View.TextFlags & cxtlSingleLine);
  EXPECT_TRUE(Short.View.TextFlags & cxtlEndEllipsis);
}

TEST_F(TextEditViewTest, AHintOnlyForCutText) {
  TcxCanvas& Canvas = GetContainerScreenCanvas();
  TCell Cell;
  Cell.Calculate(Canvas, "Fits", TRect{40, 20, 140, 38});
  String Text;
  TRect R;
  EXPECT_FALSE(Cell.View.NeedShowHintEx(Canvas, TPoint{50, 25}, Text, R));
  Cell.Calculate(Canvas, "A text far too long for this cell", TRect{40, 20, 140, 38});
  EXPECT_FALSE(Cell.View.NeedShowHintEx(Canvas, TPoint{10, 25}, Text, R));  // outside
  EXPECT_TRUE(Cell.View.NeedShowHintEx(Canvas, TPoint{50, 25}, Text, R));
  EXPECT_EQ(Text, "A text far too long for this cell");
  EXPECT_EQ(R.left, 41);
}

TEST_F(TextEditViewTest, SelectionColours) {
  struct TCase {
    const char* Name;
    TColor StyleColor, Background, Text;
    TColor WantBackground, WantText;
  };
  const TCase Cases[] = {
      {"defaults", clWindow, clHighlight, clHighlightText, clHighlight, clHighlightText},
      {"the style is the highlight", clHighlight, clHighlight, clHighlightText, clBlack, clWhite},
      {"both given", clWindow, clRed, clYellow, clRed, clYellow},
      {"background alone", clWindow, TColor(0x00FF00), clDefault, TColor(0x00FF00), TColor(0xFF00FF)},
  };
  for (const TCase& C : Cases) {
    TCell Cell;
    Cell.Style.SetColor(C.StyleColor);
    Cell.Data = Cell.Properties.CreateViewData(&Cell.Style, true);
    Cell.Data->SelStart = 1;
    Cell.Data->SelLength = 2;
    Cell.Data->SelBackgroundColor = C.Background;
    Cell.Data->SelTextColor = C.Text;
    Cell.Text()->SetSelectionColors(&Cell.View);
    EXPECT_EQ(Cell.View.SelBackgroundColor, C.WantBackground) << C.Name;
    EXPECT_EQ(Cell.View.SelTextColor, C.WantText) << C.Name;
    EXPECT_EQ(Cell.View.SelLength, 2);
  }
}

TEST_F(TextEditViewTest, AlignedUnfocusedEditorsPaintTheirText) {
  TcxTextEdit* E = MakeTextEdit();
  E->Properties()->GetAlignment()->SetHorz(taRightJustify);
  E->SetText("Text");
  Pump();
  EXPECT_FALSE(E->GetViewInfo()->IsInnerEditShown);
  EXPECT_TRUE(E->GetViewInfo()->TextFlags & cxtlRight);
  EXPECT_EQ(E->GetViewInfo()->Text, "Text");
  E->SetFocus();
  Pump();
  EXPECT_TRUE(E->GetViewInfo()->IsInnerEditShown);
  // An empty text paints the frame and the background only.
  TBitmap Bitmap(60, 24);
  TcxCanvas Canvas(Bitmap.Canvas());
  TCell Cell;
  Cell.Style.SetColor(clWhite);
  Cell.Calculate(Canvas, "", TRect{0, 0, 60, 24});
  Cell.View.PaintAtOrigin(Canvas);
  const Surface* S = GetBitmapSurface(Bitmap.Handle());
  for (int Y = 2; Y < 22; ++Y)
    for (int X = 2; X < 58; ++X) ASSERT_EQ(S->GetPixel32(X, Y) & 0xFFFFFF, 0xFFFFFFu) << X << "," << Y;
}

}  // namespace
