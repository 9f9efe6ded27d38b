// The radio button: the glyph size, the states from the mouse, the glyph and caption layout per
// alignment, look and place, the focus rectangle, the disabled caption, the popup menu, entering,
// and its looks.

#include <memory>
#include <string>
#include <vector>

#include "ButtonTestUtil.h"
#include "platform/controls/NativeControls.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/vcl/Menus.h"
#include "platform/win/ScreenReference.h"
#include "ui/editorset/cxRadioGroup.h"
#include "ui/foundation/cxLookAndFeelPainters.h"

using namespace estest;

namespace {

class TTestRadio : public TcxRadioButton {
  BX_CLASS(TTestRadio, TcxRadioButton)
public:
  using TcxRadioButton::TcxRadioButton;
  using TcxRadioButton::SetState;
  using TComponent::SetDesigning;
  bool InPlace = false;
  bool IsInplace() override { return InPlace; }
};

struct TRadioClicks {
  int N = 0;
  void Click(TObject*) { ++N; }
};

class RadioButtonTest : public EditorSetTest {
protected:
  TTestRadio* MakeRadio(const char* Caption = "Radio", int W = 113, int H = 17) {
    if (!Form) {
      Form = MakeForm(0, 0, 400, 300);
      Form->Show();
    }
    auto* R = new TTestRadio(Form);
    R->SetParent(Form);
    R->SetBounds(20, 20 + 30 * int(Form->ControlCount()), W, H);
    R->SetCaption(Caption);
    R->LookAndFeel()->SetKind(lfStandard);
    R->LookAndFeel()->SetNativeStyle(false);
    Pump();
    return R;
  }
  // The button painted alone into a bitmap of its size on a white ground.
  static std::unique_ptr<TBitmap> Picture(TcxRadioButton* R) {
    auto B = std::make_unique<TBitmap>(R->Width(), R->Height());
    B->Canvas()->Brush()->SetColor(clWhite);
    B->Canvas()->FillRect(TRect{0, 0, R->Width(), R->Height()});
    TcxCanvas C(B->Canvas());
    R->Paint(C);
    return B;
  }
  static bool Has(TBitmap& B, TColor C) {
    const COLORREF Want = ColorToRGB(C);
    for (int Y = 0; Y < B.Height(); ++Y)
      for (int X = 0; X < B.Width(); ++X)
        if (ColorToRGB(B.Canvas()->Pixels(X, Y)) == Want) return true;
    return false;
  }
  TForm* Form = nullptr;
};

TEST_F(RadioButtonTest, TheGlyphIsTheSystemRadiosInkedExtent) {
  // The system radio's mask drawn into a black check-box cell: the glyph is as wide as the columns
  // and as high as the rows that keep black pixels.
  const TSize Cell = TcxStandardLookAndFeelPainter::Instance()->CheckBoxGlyphSize();
  TBitmap B(Cell.cx, Cell.cy);
  B.Canvas()->Brush()->SetColor(clBlack);
  B.Canvas()->FillRect(TRect{0, 0, Cell.cx, Cell.cy});
  RECT R{0, 0, Cell.cx, Cell.cy};
  DrawFrameControl(B.Canvas()->Handle(), &R, DFC_BUTTON, DFCS_BUTTONRADIOMASK | DFCS_CHECKED | DFCS_FLAT);
  int Columns = 0, Rows = 0;
  for (int X = 0; X < Cell.cx; ++X) {
    bool Black = false;
    for (int Y = 0; Y < Cell.cy; ++Y) Black |= ColorToRGB(B.Canvas()->Pixels(X, Y)) == 0;
    Columns += Black;
  }
  for (int Y = 0; Y < Cell.cy; ++Y) {
    bool Black = false;
    for (int X = 0; X < Cell.cx; ++X) Black |= ColorToRGB(B.Canvas()->Pixels(X, Y)) == 0;
    Rows += Black;
  }
  EXPECT_EQ(RadioGlyphSize().cx, Columns);
  EXPECT_EQ(RadioGlyphSize().cy, Rows);
}

// Pressing, dragging out and back, releasing outside; disabled; at design time.
TEST_F(RadioButtonTest, TheStateFollowsTheMouse) {
  TTestRadio* R = MakeRadio();
  const TPoint In = At(R, 40, 8), Out = At(R, 40, 60);
  InjectMouseMove(In.x, In.y);
  Pump();
  EXPECT_EQ(R->State(), rbsHot);
  InjectMouseButton(0, true);
  Pump();
  EXPECT_EQ(R->State(), rbsPressed);
  InjectMouseMove(Out.x, Out.y);
  Pump();
  EXPECT_EQ(R->State(), rbsHot);  // still held: hot outside
  InjectMouseMove(In.x, In.y);
  Pump();
  EXPECT_EQ(R->State(), rbsPressed);
  InjectMouseMove(Out.x, Out.y);
  Pump();
  InjectMouseButton(0, false);
  Pump();
  Wait(50);
  EXPECT_EQ(R->State(), rbsNormal);
  EXPECT_TRUE(R->Checked());  // the press focused it, and entering chooses
  R->SetEnabled(false);
  Pump();
  EXPECT_EQ(R->State(), rbsDisabled);
  R->SetEnabled(true);
  R->SetDesigning(true);
  InjectMouseMove(In.x + 1, In.y);
  Pump();
  EXPECT_EQ(R->State(), rbsNormal);
}

// The glyph: vertically centred; caption on the right: from x 0 (native or in place) or 1; caption
// on the left: the glyph ends at the right edge.
TEST_F(RadioButtonTest, GlyphRectanglePerAlignmentLookAndPlace) {
  TTestRadio* R = MakeRadio("Radio", 113, 21);
  const TSize G{13, 13};
  struct TCase {
    TAlignment Alignment;
    bool Native, InPlace;
    TRect Expected;
  };
  const TCase Cases[] = {
      {taRightJustify, false, false, {1, 4, 14, 17}},  {taRightJustify, true, false, {0, 4, 13, 17}},
      {taRightJustify, false, true, {0, 4, 13, 17}},   {taLeftJustify, false, false, {100, 4, 113, 17}},
      {taLeftJustify, true, false, {100, 4, 113, 17}},
  };
  for (const TCase& C : Cases) {
    R->SetAlignment(C.Alignment);
    R->InPlace = C.InPlace;
    EXPECT_EQ(R->CalculateGlyphRect(G, C.Native), C.Expected) << int(C.Alignment) << C.Native << C.InPlace;
  }
}

// The caption's margins by place, look, alignment and word wrap.
TEST_F(RadioButtonTest, CaptionMargins) {
  TTestRadio* R = MakeRadio("Radio", 113, 21);
  const TRect Glyph{1, 4, 14, 17}, LeftGlyph{100, 4, 113, 17};
  struct TCase {
    bool InPlace, Native, WordWrap;
    TAlignment Alignment;
    TRect Expected;
  };
  const TCase Cases[] = {
      {false, false, false, taLeftJustify, {2, -1, 99, 21}},  {false, false, false, taRightJustify, {19, -1, 113, 21}},
      {false, false, true, taLeftJustify, {2, -1, 94, 21}},   {false, false, true, taRightJustify, {19, -1, 111, 21}},
      {false, true, false, taLeftJustify, {0, -1, 99, 21}},   {false, true, false, taRightJustify, {17, -1, 113, 21}},
      {false, true, true, taLeftJustify, {0, -1, 97, 21}},    {false, true, true, taRightJustify, {17, -1, 113, 21}},
      {true, false, false, taRightJustify, {19, 0, 112, 21}}, {true, true, false, taRightJustify, {17, 0, 113, 21}},
  };
  for (const TCase& C : Cases) {
    R->InPlace = C.InPlace;
    R->SetWordWrap(C.WordWrap);
    R->SetAlignment(C.Alignment);
    const TRect& G = C.Alignment == taLeftJustify ? LeftGlyph : Glyph;
    EXPECT_EQ(R->CalculateTextRect(G, C.Native), C.Expected)
        << C.InPlace << C.Native << C.WordWrap << int(C.Alignment);
  }
  R->SetWordWrap(true);
  EXPECT_EQ(R->TextFlags() & (cxWordBreak | cxDontClip | cxSingleLine), cxWordBreak | cxDontClip);
  R->SetWordWrap(false);
  EXPECT_EQ(R->TextFlags(), cxAlignLeft | cxAlignVCenter | cxShowPrefix | cxSingleLine);
}

// The focus rectangle: around the caption, inside the control, left of a glyph on the right; none
// without a caption.
TEST_F(RadioButtonTest, FocusRectangle) {
  TTestRadio* R = MakeRadio("A rather long caption for the width", 80, 17);
  R->SetFocus();
  Pump();
  ASSERT_TRUE(R->Focused());
  TBitmap B(10, 10);
  TcxCanvas C(B.Canvas());
  C.SetFont(*R->Font());
  TRect G = R->CalculateGlyphRect(RadioGlyphSize(), false);
  TRect F = R->CalculateFocusRect(C, R->CalculateTextRect(G, false), G);
  EXPECT_FALSE(IsRectEmpty(&F));
  EXPECT_GE(F.left, G.right);
  EXPECT_LE(F.right, 80);
  EXPECT_GE(F.top, 0);
  EXPECT_LE(F.bottom, 17);
  R->SetAlignment(taLeftJustify);
  Pump();
  G = R->CalculateGlyphRect(RadioGlyphSize(), false);
  F = R->CalculateFocusRect(C, R->CalculateTextRect(G, false), G);
  EXPECT_LE(F.right, G.left);
  R->SetCaption("");
  F = R->CalculateFocusRect(C, R->CalculateTextRect(G, false), G);
  EXPECT_TRUE(IsRectEmpty(&F));
}

// Disabled: a classic button embosses its caption (highlight below right of the shadow ink); a
// native one draws it flat in the shadow colour.
TEST_F(RadioButtonTest, DisabledCaptionEmbossedOrShadowed) {
  TTestRadio* R = MakeRadio("Disabled");
  R->SetColor(clBtnFace);
  R->SetEnabled(false);
  Pump();
  auto Classic = Picture(R);
  EXPECT_TRUE(Has(*Classic, clBtnShadow));
  EXPECT_TRUE(Has(*Classic, clBtnHighlight));
  SetVisualStyles(true);
  R->LookAndFeel()->SetNativeStyle(true);
  ASSERT_TRUE(R->IsNativeStyle());
  R->SetColor(clWhite);
  auto Native = Picture(R);
  EXPECT_TRUE(Has(*Native, clBtnShadow));
}

TEST_F(RadioButtonTest, PopupMenuTakesMenusOnly) {
  TTestRadio* R = MakeRadio();
  auto* Plain = new TComponent(Form);
  R->SetPopupMenu(Plain);
  EXPECT_EQ(R->PopupMenu(), nullptr);
  auto* Menu = new TPopupMenu(Form);
  R->SetPopupMenu(Menu);
  EXPECT_EQ(R->PopupMenu(), Menu);
  delete Menu;
  EXPECT_EQ(R->PopupMenu(), nullptr);
}

// Entering an unchecked button checks it and clicks once; entering a checked one does nothing.
TEST_F(RadioButtonTest, EnteringChecksAndClicks) {
  TTestRadio* A = MakeRadio("A");
  TTestRadio* B = MakeRadio("B");
  A->SetChecked(true);
  TRadioClicks Clicks;
  B->OnClick = TNotifyEvent(&Clicks, &TRadioClicks::Click);
  B->SetFocus();
  Pump();
  EXPECT_TRUE(B->Checked());
  EXPECT_FALSE(A->Checked());
  EXPECT_EQ(Clicks.N, 1);
  A->SetFocus();
  B->SetFocus();
  Pump();
  EXPECT_EQ(Clicks.N, 2);  // unchecked again by A, so entering clicks again
  B->SetFocus();
  Pump();
  EXPECT_EQ(Clicks.N, 2);
}

// The looks: columns standard, flat, ultra-flat, Office 11, native; rows unchecked, checked, hot,
// pressed, disabled, the caption on the left, and a wrapped caption.
TEST_F(RadioButtonTest, ReferenceImageOfTheLooks) {
  SetVisualStyles(true);
  Form = MakeForm(0, 0, 600, 400);
  Form->Show();
  const TcxLookAndFeelKind Kinds[] = {lfStandard, lfFlat, lfUltraFlat, lfOffice11, lfStandard};
  struct TRow {
    const char* Caption;
    bool Checked;
    TcxRadioButtonState State;
    TAlignment Alignment;
    bool WordWrap;
    int Height;
  };
  const TRow Rows[] = {
      {"Off", false, rbsNormal, taRightJustify, false, 17}, {"On", true, rbsNormal, taRightJustify, false, 17},
      {"Hot", true, rbsHot, taRightJustify, false, 17},     {"Pressed", false, rbsPressed, taRightJustify, false, 17},
      {"Disabled", true, rbsDisabled, taRightJustify, false, 17},
      {"Left", true, rbsNormal, taLeftJustify, false, 17},
      {"A caption that wraps", false, rbsNormal, taRightJustify, true, 30},
  };
  int SheetH = 4;
  for (const TRow& Row : Rows) SheetH += Row.Height + 3;
  TBitmap Sheet(5 * 94 + 4, SheetH);
  Sheet.Canvas()->Brush()->SetColor(clBtnFace);
  Sheet.Canvas()->FillRect(TRect{0, 0, Sheet.Width(), Sheet.Height()});
  for (int Look = 0; Look < 5; ++Look) {
    int Y = 4;
    for (const TRow& Row : Rows) {
      auto* R = new TTestRadio(Form);
      R->SetParent(Form);
      R->SetBounds(0, 0, 90, Row.Height);
      R->SetColor(clBtnFace);
      R->SetCaption(Row.Caption);
      R->SetChecked(Row.Checked);
      R->SetAlignment(Row.Alignment);
      R->SetWordWrap(Row.WordWrap);
      R->LookAndFeel()->SetKind(Kinds[Look]);
      R->LookAndFeel()->SetNativeStyle(Look == 4);
      if (Row.State == rbsDisabled) R->SetEnabled(false);
      R->SetState(Row.State);
      auto P = Picture(R);
      BitBlt(Sheet.Canvas()->Handle(), 4 + Look * 94, Y, R->Width(), R->Height(), P->Canvas()->Handle(), 0, 0,
             SRCCOPY);
      Y += Row.Height + 3;
      delete R;
    }
  }
  ExpectBitmapMatchesReference(Sheet.Handle(), "tests/ui/editorset", "ui_editorset", "cxRadioButtonLooks");
}

}  // namespace
