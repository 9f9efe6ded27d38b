// The radio group and the image combo box in grid cells: painted without windows (item states,
// ButtonTransparency, the checked item from the cell's value), activated by a click on an item,
// measured for auto size and best fit; reference image of both columns on the test grid.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DropDownTestUtil.h"
#include "platform/gdi/Blit.h"
#include "platform/win/ScreenReference.h"
#include "ui/editors/InplaceTestGrid.h"
#include "ui/editorset/cxImageComboBox.h"
#include "ui/editorset/cxRadioGroup.h"

using edittest::TTestGrid;

namespace {

class RadioCellTest : public ddtest::DropDownTest {
protected:
  TForm* EnsureForm() {
    if (!Form) {
      Form = MakeForm(0, 0, 440, 140);
      Form->SetBorderStyle(bsNone);
      Form->SetColor(clBtnFace);
      Form->Font()->SetName("Tahoma");
      Form->Font()->SetHeight(-11);
      Form->Show();
    }
    return Form;
  }
  static TcxRadioGroupProperties* RadioColumn() {
    auto* P = new TcxRadioGroupProperties(nullptr);
    P->SetColumns(3);
    for (const char* C : {"A", "B", "C"}) P->Items()->Add()->SetCaption(C);
    return P;
  }
  TTestGrid* MakeGrid(TcxCustomEditProperties* AColumn, std::vector<String> ACells, int AX) {
    auto* G = new TTestGrid(EnsureForm(), AColumn);
    G->SetParent(Form);
    G->SetBounds(AX, 10, 200, 4 * TTestGrid::RowHeight);
    G->Cells = std::move(ACells);
    Pump();
    return G;
  }
  // A view of the column calculated for a cell of the given width.
  static std::unique_ptr<TcxCustomRadioGroupViewInfo> CellView(TcxCustomEditProperties* P, const Variant& AValue,
                                                               TShiftState AShift, const TPoint& AMouse,
                                                               TcxEditStyle* AStyle, bool AEnabled = true) {
    TBitmap B(1, 1);
    TcxCanvas C(B.Canvas());
    std::unique_ptr<TcxCustomEditViewData> Data = P->CreateViewData(AStyle, true);
    Data->Enabled = AEnabled;
    auto View = std::unique_ptr<TcxCustomRadioGroupViewInfo>(
        static_cast<TcxCustomRadioGroupViewInfo*>(P->GetViewInfoClass()->CreateInstance(nullptr)));
    Data->EditValueToDrawValue(C, AValue, View.get());
    Data->CalculateViewInfo(C, TRect{0, 0, 200, 20}, true, View.get(), AShift, 0, AMouse);
    return View;
  }
};

TEST_F(RadioCellTest, CellsArePaintedWithoutWindows) {
  std::unique_ptr<TcxRadioGroupProperties> P(RadioColumn());
  TcxEditStyle Style(nullptr, false);
  auto View = CellView(P.get(), Variant(String("B")), {}, TPoint{-1, -1}, &Style);
  ASSERT_EQ(View->Items.size(), 3u);
  EXPECT_EQ(View->ItemIndex, 1);
  EXPECT_TRUE(View->PaintsItems);
  // Three columns of one row across the cell, the in-place offsets (left 1, width -2).
  const int W = (200 - 2) / 3;
  for (int I = 0; I < 3; ++I) {
    EXPECT_EQ(View->Items[size_t(I)].Bounds.left, 1 + W * I) << I;
    EXPECT_EQ(View->Items[size_t(I)].Column, I);
    EXPECT_EQ(View->Items[size_t(I)].State, cxbsNormal);
    EXPECT_FALSE(View->Items[size_t(I)].Transparent);
  }
  // Item states: hot under the mouse, pressed while the left button holds it, disabled.
  const TPoint OnB{1 + W + 10, 10};
  EXPECT_EQ(CellView(P.get(), Null(), {}, OnB, &Style)->Items[1].State, cxbsHot);
  EXPECT_EQ(CellView(P.get(), Null(), TShiftState{ssLeft}, OnB, &Style)->Items[1].State, cxbsPressed);
  EXPECT_EQ(CellView(P.get(), Null(), {}, OnB, &Style)->Items[0].State, cxbsNormal);
  EXPECT_EQ(CellView(P.get(), Null(), {}, OnB, &Style, false)->Items[1].State, cxbsDisabled);
  // No matching value: nothing checked.
  EXPECT_EQ(CellView(P.get(), Variant(String("Z")), {}, OnB, &Style)->ItemIndex, -1);
  // ButtonTransparency: always, or while the cell is inactive.
  Style.SetButtonTransparency(ebtAlways);
  EXPECT_TRUE(CellView(P.get(), Null(), {}, OnB, &Style)->Items[0].Transparent);
  Style.SetButtonTransparency(ebtInactive);
  EXPECT_TRUE(CellView(P.get(), Null(), {}, OnB, &Style)->Items[0].Transparent);
  // The item button style follows the look and feel in place.
  Style.LookAndFeel()->SetKind(lfUltraFlat);
  EXPECT_EQ(CellView(P.get(), Null(), {}, OnB, &Style)->Items[0].ButtonStyle, btsUltraFlat);
  // No items: nothing placed.
  P->Items()->Clear();
  EXPECT_TRUE(CellView(P.get(), Null(), {}, OnB, &Style)->Items.empty());
}

TEST_F(RadioCellTest, MeasuringWithAndWithoutAWidthLimit) {
  std::unique_ptr<TcxRadioGroupProperties> P(RadioColumn());
  P->Items()->Items(2)->SetCaption("A much longer caption");
  TcxEditStyle Style(nullptr, false);
  TBitmap B(1, 1);
  TcxCanvas C(B.Canvas());
  C.SetFont(*Style.GetEffectiveFont());
  const int ZgHeight = C.TextHeight("Zg");
  const TSize Glyph = RadioGlyphSize();
  const int Widest = C.TextWidth("A much longer caption");
  std::unique_ptr<TcxCustomEditViewData> Data = P->CreateViewData(&Style, true);
  TSize S{};
  TcxEditSizeProperties Free;
  Data->GetContentSize(C, Null(), S, Free);
  EXPECT_EQ(S.cx, (Widest + 7 + Glyph.cx) * 3 + 1);
  EXPECT_EQ(S.cy, std::max<int>(Glyph.cy, ZgHeight + 2));
  // One column: three rows.
  P->SetColumns(1);
  Data = P->CreateViewData(&Style, true);
  Data->GetContentSize(C, Null(), S, Free);
  EXPECT_EQ(S.cy, 3 * std::max<int>(Glyph.cy, ZgHeight + 2));
  // A width limit with WordWrap: the long caption wraps and the rows grow.
  TcxEditSizeProperties Limited;
  Limited.Width = 60;
  Data->GetContentSize(C, Null(), S, Limited);
  const int Plain = S.cy;
  P->SetWordWrap(true);
  Data = P->CreateViewData(&Style, true);
  Data->GetContentSize(C, Null(), S, Limited);
  EXPECT_GT(S.cy, Plain);
  EXPECT_EQ(S.cy % 3, 0);
  EXPECT_TRUE(static_cast<TcxCustomRadioGroupViewData*>(Data.get())->WordWrapCaptions);
  // No items: no width, one row.
  P->Items()->Clear();
  Data = P->CreateViewData(&Style, true);
  Data->GetContentSize(C, Null(), S, Free);
  EXPECT_EQ(S.cx, 0);
  EXPECT_EQ(S.cy, ZgHeight + 2);
}

TEST_F(RadioCellTest, AClickOnAnItemActivatesAndChoosesIt) {
  TTestGrid* G = MakeGrid(RadioColumn(), {"A", "B", "", "C"}, 10);
  EXPECT_EQ(G->Editor(), nullptr);
  const int W = (200 - 2) / 3;
  // Item 2 of row 2 (no value yet).
  const TPoint P = G->ClientToScreen(TPoint{1 + 2 * W + 20, 2 * TTestGrid::RowHeight + 10});
  InjectClick(P.x, P.y);
  Pump();
  auto* R = dynamic_cast<TcxCustomRadioGroup*>(G->Editor());
  ASSERT_NE(R, nullptr);
  EXPECT_TRUE(R->IsInplace());
  EXPECT_EQ(R->ItemIndex(), 2);
  ASSERT_TRUE(G->EndEdit());
  EXPECT_EQ(G->Cells[2], "C");
  // Item 0 of row 0 by a click as well.
  const TPoint Q = G->ClientToScreen(TPoint{1 + 20, 10});
  InjectClick(Q.x, Q.y);
  Pump();
  R = dynamic_cast<TcxCustomRadioGroup*>(G->Editor());
  ASSERT_NE(R, nullptr);
  EXPECT_EQ(R->ItemIndex(), 0);
  ASSERT_TRUE(G->EndEdit());
  EXPECT_EQ(G->Cells[0], "A");
}

TEST_F(RadioCellTest, GridColumns) {
  TTestGrid* Radio = MakeGrid(RadioColumn(), {"A", "B", "", "C"}, 10);
  auto* Images = new TImageList(EnsureForm());
  Images->SetSize(12, 12);
  for (TColor C : {TColor(clRed), TColor(clLime), TColor(clBlue)}) {
    TBitmap B(12, 12);
    B.Canvas()->Brush()->SetColor(clWhite);
    B.Canvas()->FillRect(TRect{0, 0, 12, 12});
    B.Canvas()->Brush()->SetColor(C);
    B.Canvas()->FillRect(TRect{1, 1, 11, 11});
    Images->Add(&B, nullptr);
  }
  auto* Combo = new TcxImageComboBoxProperties(nullptr);
  Combo->SetImages(Images);
  Combo->SetDefaultDescription("(none)");
  const char* Names[] = {"Red", "Green", "Blue"};
  for (int I = 0; I < 3; ++I) {
    TcxImageComboBoxItem* Item = Combo->Items()->Add();
    Item->SetDescription(Names[I]);
    Item->SetValue(Variant(String(1, char('1' + I))));
  }
  TTestGrid* Pictures = MakeGrid(Combo, {"2", "1", "7", "3"}, 220);
  Pump();
  EXPECT_EQ(Radio->Editor(), nullptr);
  EXPECT_EQ(Pictures->Editor(), nullptr);
  TBitmap Sheet(420, 4 * TTestGrid::RowHeight);
  std::unique_ptr<TBitmap> A = Capture(Radio), B = Capture(Pictures);
  BitBlt(Sheet.Canvas()->Handle(), 0, 0, 200, A->Height(), A->Canvas()->Handle(), 0, 0, SRCCOPY);
  BitBlt(Sheet.Canvas()->Handle(), 220, 0, 200, B->Height(), B->Canvas()->Handle(), 0, 0, SRCCOPY);
  Sheet.Canvas()->Brush()->SetColor(clBtnFace);
  Sheet.Canvas()->FillRect(TRect{200, 0, 220, Sheet.Height()});
  ExpectBitmapMatchesReference(Sheet.Handle(), "tests/ui/editorset", "ui_editorset", "cxRadioGroupCells");
  // The image combo column chooses by a click too: the list opens on the cell.
  const TPoint P = Pictures->ClientToScreen(TPoint{50, 2 * TTestGrid::RowHeight + 10});
  InjectClick(P.x, P.y);
  Pump();
  auto* E = dynamic_cast<TcxImageComboBox*>(Pictures->Editor());
  ASSERT_NE(E, nullptr);
  EXPECT_EQ(E->Text(), "(none)");
}

}  // namespace
