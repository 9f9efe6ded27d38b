// The application's masked cells end to end on a test grid: the vertex editor's coordinate and
// elevation columns and a numeric property row, edited in place with typed keys; and a build log
// memo given a thousand lines.

#include <gtest/gtest.h>

#include "InplaceTestGrid.h"
#include "TextEditTestUtil.h"
#include "ui/editors/cxMaskEdit.h"
#include "ui/editors/cxMemo.h"

using namespace edittest;

namespace {

class MaskEditEndToEndTest : public EditTest {
protected:
  void SetUp() override {
    EditTest::SetUp();
    Application().OnException = TExceptionEvent(this, &MaskEditEndToEndTest::Shown);
  }
  void TearDown() override {
    Application().OnException = TExceptionEvent();
    EditTest::TearDown();
  }
  void Shown(TObject*, const Exception& E) { Errors.push_back(E.Message()); }
  TTestGrid* MakeMaskGrid(const char* AMask, std::vector<String> ACells) {
    auto* P = new TcxMaskEditProperties(nullptr);
    P->SetMaskKind(emkRegExpr);
    P->SetEditMask(AMask);
    Form = MakeForm(0, 0, 400, 300);
    Grid = new TTestGrid(Form, P);
    Grid->Cells = std::move(ACells);
    Grid->SetParent(Form);
    Grid->SetBounds(40, 30, 200, 4 * TTestGrid::RowHeight);
    Form->Show();
    Grid->SetFocus();
    Pump();
    return Grid;
  }
  TcxMaskEditProperties* Column() const { return static_cast<TcxMaskEditProperties*>(Grid->Column.get()); }
  void Type(const char* AText) {
    InjectText(AText);
    Pump();
  }
  void Key(UINT AKey) {
    InjectKeyPress(AKey);
    Pump();
  }
  void ClickRow(int ARow) {
    const TPoint P = At(Grid, 30, ARow * TTestGrid::RowHeight + 5);
    InjectMouseMove(P.x, P.y);
    InjectMouseButton(0, true);
    InjectMouseButton(0, false);
    Pump();
  }
  TTestGrid* Grid = nullptr;
  std::vector<String> Errors;
};

TEST_F(MaskEditEndToEndTest, VertexCoordinates) {
  MakeMaskGrid("[-]{0,1}[0-9]{0,3}[.]{0,1}[0-9]{0,13}", {"0", "37.7749", "1", "2"});
  // Typing in the grid starts the edit with the typed character.
  Type("-122.4194155");
  ASSERT_NE(Grid->Editor(), nullptr);
  EXPECT_EQ(static_cast<TcxMaskEdit*>(Grid->Editor())->Text(), "-122.4194155");
  // Enter validates and posts; the grid then ends the edit.
  Key(VK_RETURN);
  EXPECT_EQ(Grid->Cells[0], "-122.4194155");
  EXPECT_TRUE(Grid->EndEdit());
  // A point with no digits after it ends a word of the mask too: what could be typed is taken.
  ClickRow(1);
  ASSERT_NE(Grid->Editor(), nullptr);
  auto* E = static_cast<TcxMaskEdit*>(Grid->Editor());
  E->SelectAll();
  Type("12.");
  Key(VK_RETURN);
  EXPECT_EQ(Errors, std::vector<String>{});
  EXPECT_EQ(Grid->Cells[1], "12.");
  // A character the mask cannot take is refused as it is typed, so it never comes to Enter.
  ClickRow(2);
  ASSERT_NE(Grid->Editor(), nullptr);
  E = static_cast<TcxMaskEdit*>(Grid->Editor());
  E->SelectAll();
  Type("1.2.5x");
  EXPECT_EQ(E->Text(), "1.25");
  Key(VK_RETURN);
  EXPECT_EQ(Errors, std::vector<String>{});
  EXPECT_EQ(Grid->Cells[2], "1.25");
}

TEST_F(MaskEditEndToEndTest, ElevationTheMaskDoesNotFitIsShownAsItIs) {
  MakeMaskGrid("[-]{0,1}[0-9]{0,5}", {"123.45", "-0.5", "12", "0"});
  String Text;
  Column()->GetValueDisplayText(Variant(Grid->Cells[0]), Text);
  EXPECT_EQ(Text, "123.45");
  Column()->GetValueDisplayText(Variant(Grid->Cells[1]), Text);
  EXPECT_EQ(Text, "-0.5");
  // The editor starts from the value up to its first refused character; leaving without a
  // change posts nothing.
  ClickRow(0);
  ASSERT_NE(Grid->Editor(), nullptr);
  EXPECT_EQ(static_cast<TcxMaskEdit*>(Grid->Editor())->Text(), "123");
  ClickRow(2);
  EXPECT_EQ(Grid->Cells[0], "123.45");
}

TEST_F(MaskEditEndToEndTest, PitchRowRefusesNumbersAboveItsMaximum) {
  MakeMaskGrid("[0-9]{0,3}", {"90", "0", "0", "0"});
  Column()->SetMinValue(0);
  Column()->SetMaxValue(360);
  ClickRow(0);
  ASSERT_NE(Grid->Editor(), nullptr);
  Grid->Editor()->SelectAll();
  Type("400");
  Key(VK_RETURN);
  EXPECT_EQ(Errors, std::vector<String>{"Value out of bounds"});
  EXPECT_EQ(Grid->Cells[0], "90");
  Grid->Editor()->SelectAll();
  Type("360");
  Key(VK_RETURN);
  EXPECT_EQ(Grid->Cells[0], "360");
}

TEST_F(MaskEditEndToEndTest, BuildLogMemoTakesAThousandLines) {
  Form = MakeForm(0, 0, 400, 300);
  auto* Log = new TcxMemo(Form);
  Log->SetParent(Form);
  Log->SetBounds(10, 10, 300, 200);
  Log->Properties()->SetScrollBars(ssVertical);
  Log->Properties()->SetReadOnly(true);
  Form->Show();
  Pump();
  for (int I = 0; I < 1000; ++I) Log->Lines()->Add("Tile " + std::to_string(I) + " written");
  EXPECT_EQ(Log->Lines()->Count(), 1000);
  EXPECT_EQ(Log->Lines()->Get(999), "Tile 999 written");
  const String Value = VarToStr(Log->EditValue());
  EXPECT_EQ(Value.substr(0, 14), "Tile 0 written");
  EXPECT_EQ(Value.substr(Value.size() - 16), "Tile 999 written");
}

}  // namespace
