// Text editors as a user meets them: a form with two editors, one completing from its lookup
// items, typed into, pasted into, abandoned with Esc and left with Tab; and a grid whose cells
// paint through one view info and are edited in place by a text editor.

#include <gtest/gtest.h>

#include "InplaceTestGrid.h"
#include "TextEditTestUtil.h"

using namespace texttest;

namespace {

class TextEditEndToEndTest : public TextEditTest {};

TEST_F(TextEditEndToEndTest, TypingCompletingPastingAbandoningAndLeaving) {
  TcxTextEdit* Fruit = MakeTextEdit(20, 20, {"Apple", "Apricot", "Banana"});
  TcxTextEdit* Note = MakeTextEdit(20, 60);
  Fruit->SetFocus();
  Pump();
  Type("ap");
  EXPECT_EQ(Fruit->Text(), "Apple");
  Type("r");
  EXPECT_EQ(Fruit->Text(), "Apricot");
  Key(VK_BACK);
  EXPECT_EQ(Fruit->Text(), "Apple");
  EXPECT_EQ(Fruit->SelText(), "ple");
  // Paste replaces the completed tail.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardText("ex");
  CloseClipboard();
  CtrlKey('V');
  EXPECT_EQ(Fruit->Text(), "Apex");
  EXPECT_FALSE(Fruit->IsSearchMatch());
  // Every change of the text told OnChange ("p" kept the text); the value is still the one at
  // entry.
  EXPECT_EQ(Events, std::vector<std::string>(4, "change"));
  EXPECT_TRUE(VarToStr(Fruit->EditValue()).empty());
  // Esc abandons the change.
  Key(VK_ESCAPE);
  EXPECT_EQ(Fruit->Text(), "");
  Events.clear();
  Type("b");
  EXPECT_EQ(Fruit->Text(), "Banana");
  const int Beeps = MessageBeepCount();
  Key(VK_RETURN);  // the native field beeps at Enter
  EXPECT_EQ(MessageBeepCount(), Beeps + 1);
  Key(VK_TAB);
  EXPECT_TRUE(Note->Focused());
  EXPECT_EQ(VarToStr(Fruit->EditValue()), "Banana");
  EXPECT_EQ(Events, (std::vector<std::string>{"change", "value"}));
  EXPECT_EQ(Fruit->ItemIndex(), 2);
  // The other editor is untouched.
  EXPECT_EQ(Note->Text(), "");
}

TEST_F(TextEditEndToEndTest, AGridPaintsItsCellsAndEditsOneInPlace) {
  Form = MakeForm(0, 0, 300, 200);
  Form->Show();
  auto* Column = new TcxTextEditProperties(nullptr);
  Column->GetAlignment()->SetHorz(taRightJustify);
  auto* Grid = new edittest::TTestGrid(Form, Column);
  Grid->SetParent(Form);
  Grid->SetBounds(10, 10, 120, 4 * edittest::TTestGrid::RowHeight);
  Grid->SetFocus();
  Pump();
  // The cells' texts are painted right-aligned: the right half of each cell has ink.
  UpdateScreen();
  auto HasInk = [&](int ARow, int AFrom, int ATo) {
    const TPoint Origin = Grid->ClientToScreen(TPoint{0, ARow * edittest::TTestGrid::RowHeight});
    for (int Y = 3; Y < edittest::TTestGrid::RowHeight - 3; ++Y)
      for (int X = AFrom; X < ATo; ++X)
        if ((ScreenPixel(Origin.x + X, Origin.y + Y) & 0xFFFFFF) == 0) return true;
    return false;
  };
  EXPECT_TRUE(HasInk(0, 70, 118));
  EXPECT_FALSE(HasInk(0, 2, 50));
  // A typed character opens the editor in place over the first cell.
  Type("z");
  TcxCustomEdit* Editor = Grid->Editor();
  ASSERT_TRUE(Editor);
  EXPECT_TRUE(Editor->IsInplace());
  auto* Text = dynamic_cast<TcxTextEdit*>(Editor);
  ASSERT_TRUE(Text);
  Type("ed");
  Key(VK_RETURN);
  EXPECT_EQ(Grid->Editor(), nullptr);
  EXPECT_EQ(Grid->Cells[0], "zed");
}

}  // namespace
