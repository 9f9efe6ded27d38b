// The editing frame with the suite's own editors in its cells: text and check box columns edited
// by mouse and keys as a user does, and the grid painted with their pictures.

#include <gtest/gtest.h>

#include "platform/win/ScreenReference.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/editorset/cxDropDownEditComboBox.h"
#include "ui/grids/GridTestUtil.h"

namespace gridtest {
namespace {

class EditorsTest : public GridTest {
protected:
  // Two text columns ("Name", "Note") and a check box column, four records.
  TTestGrid* MakeEditorsGrid(int AX = 10, int AY = 10) {
    if (!Form) {
      Form = MakeForm(0, 0, 420, 300);
      Form->Show();
    }
    auto* G = new TTestGrid(Form);
    G->SetParent(Form);
    G->SetBounds(AX, AY, 250, 110);
    G->AddColumn(TcxTextEditProperties::StaticClass(), 90);
    G->AddColumn(TcxTextEditProperties::StaticClass(), 90);
    G->AddColumn(TcxCheckBoxProperties::StaticClass(), 50);
    static_cast<TcxItemDataBinding*>(G->Column(2)->DataBinding())->SetValueType("Boolean");
    static_cast<TcxCheckBoxProperties*>(G->Column(2)->Properties())->SetAlignment(taCenter);
    G->SetRecords({{"Lakeside", "water"}, {"Poplar", "tree"}, {"Runway", "road"}, {"Hangar", "building"}});
    for (int R = 0; R < 4; ++R) G->DataController()->SetValue(R, 2, Variant(R % 2 == 0));
    return G;
  }
  TcxCustomTextEdit* TextEditor(TTestGrid* G) { return dynamic_cast<TcxCustomTextEdit*>(G->Editor()); }
  TcxCustomCheckBox* CheckEditor(TTestGrid* G) { return dynamic_cast<TcxCustomCheckBox*>(G->Editor()); }
};

TEST_F(EditorsTest, TextCellsAreEditedByMouseAndKeysAndPostedToTheRecord) {
  TTestGrid* G = MakeEditorsGrid();
  G->OptionsBehavior()->SetImmediateEditor(false);
  G->SetFocus();
  Pump();
  // A click focuses the cell; a second, slow click opens the text editor on its value.
  ClickCell(G, 1, 0);
  EXPECT_EQ(G->FocusedRecord(), 1);
  EXPECT_EQ(G->Editor(), nullptr);
  Wait(int(GetDoubleClickTime()) + 50);
  ClickCell(G, 1, 0);
  Wait(int(GetDoubleClickTime()) + 50);
  ASSERT_NE(TextEditor(G), nullptr);
  EXPECT_EQ(TextEditor(G)->Text(), "Poplar");
  // Typing replaces the selected text; Enter posts it and closes the editor.
  Key(VK_END);
  InjectText(" row");
  Pump();
  EXPECT_EQ(TextEditor(G)->Text(), "Poplar row");
  Key(VK_RETURN);
  EXPECT_EQ(G->Editor(), nullptr);
  EXPECT_EQ(G->Text(1, 0), "Poplar row");
  // A typed character opens the editor on the next cell and is its first character; Esc
  // closes it without the change.
  Key(VK_RIGHT);
  EXPECT_EQ(G->Controller()->FocusedItem(), G->Column(1));
  InjectChar('x');
  Pump();
  ASSERT_NE(TextEditor(G), nullptr);
  EXPECT_EQ(TextEditor(G)->Text(), "x");
  Key(VK_ESCAPE);
  EXPECT_EQ(G->Editor(), nullptr);
  EXPECT_EQ(G->Text(1, 1), "tree");
}

TEST_F(EditorsTest, TabCarriesTheEditedValueAcrossTheRow) {
  TTestGrid* G = MakeEditorsGrid();
  G->OptionsBehavior()->SetGoToNextCellOnTab(true);
  G->SetFocus();
  Pump();
  ClickCell(G, 2, 0);
  ASSERT_NE(TextEditor(G), nullptr);
  InjectChar('T');
  Pump();
  Key(VK_TAB);
  EXPECT_EQ(G->Text(2, 0), "T");
  EXPECT_EQ(G->Controller()->FocusedItem(), G->Column(1));
  // Shift+Tab goes back to the first column.
  InjectKey(VK_SHIFT, true);
  Key(VK_TAB);
  InjectKey(VK_SHIFT, false);
  Pump();
  EXPECT_EQ(G->Controller()->FocusedItem(), G->Column(0));
}

TEST_F(EditorsTest, ACheckBoxCellTogglesBySpaceAndPostsTheBooleanValue) {
  TTestGrid* G = MakeEditorsGrid();
  G->SetFocus();
  Pump();
  // The click that opens the box toggles it, as a click on a shown box does; Space toggles too.
  ClickCell(G, 1, 2);
  ASSERT_NE(CheckEditor(G), nullptr);
  EXPECT_TRUE(CheckEditor(G)->Checked());
  Key(VK_SPACE);
  EXPECT_FALSE(CheckEditor(G)->Checked());
  Key(VK_SPACE);
  EXPECT_TRUE(CheckEditor(G)->Checked());
  Key(VK_RETURN);
  EXPECT_EQ(G->Editor(), nullptr);
  const Variant V = G->DataController()->GetValue(1, 2);
  EXPECT_EQ(VarType(V), varBoolean) << VarToStr(V);
  EXPECT_TRUE(V.AsBoolean()) << VarToStr(V);
}

TEST_F(EditorsTest, RefusedInputKeepsTheTextEditorOpenWithTheTypedText) {
  TTestGrid* G = MakeEditorsGrid();
  struct TRefuseDigits {
    void Validate(TObject*, Variant& ADisplayValue, String& AErrorText, bool& AError) {
      if (VarToStr(ADisplayValue).find_first_of("0123456789") != String::npos) {
        AError = true;
        AErrorText = "No digits";
      }
    }
  } Refuse;
  G->Column(0)->Properties()->OnValidate = TcxEditValidateEvent(&Refuse, &TRefuseDigits::Validate);
  G->SetFocus();
  Pump();
  ClickCell(G, 0, 0);
  ASSERT_NE(TextEditor(G), nullptr);
  InjectChar('7');
  Pump();
  EXPECT_ANY_THROW(G->Controller()->EditingController()->HideEdit(true));
  ASSERT_NE(TextEditor(G), nullptr);
  EXPECT_EQ(TextEditor(G)->Text(), "7");
  EXPECT_EQ(G->Text(0, 0), "Lakeside");
  G->Column(0)->Properties()->OnValidate = nullptr;
}

TEST_F(EditorsTest, ALookAndFeelChangeReopensTheEditorKeepingTheTypedText) {
  TTestGrid* G = MakeEditorsGrid();
  G->SetFocus();
  Pump();
  ClickCell(G, 3, 1);
  ASSERT_NE(TextEditor(G), nullptr);
  InjectChar('z');
  Pump();
  G->LookAndFeel()->SetKind(lfOffice11);
  Pump();
  ASSERT_NE(TextEditor(G), nullptr);
  EXPECT_TRUE(G->Editor()->Focused());
  EXPECT_EQ(G->Editor()->Style()->LookAndFeel()->GetKind(), lfOffice11);
  Key(VK_RETURN);
  EXPECT_EQ(G->Text(3, 1), "z");
}

TEST_F(EditorsTest, TheComboButtonOfAnUnfocusedCellOpensItsListAndAPickIsPosted) {
  TTestGrid* G = MakeEditorsGrid();
  G->Column(1)->SetPropertiesClass(TcxComboBoxProperties::StaticClass());
  auto* P = static_cast<TcxComboBoxProperties*>(G->Column(1)->Properties());
  for (const char* Item : {"building", "road", "tree", "water"}) P->Items()->Add(Item);
  G->OptionsBehavior()->SetImmediateEditor(false);
  G->OptionsView()->SetShowEditButtons(ecsbAlways);
  G->SetFocus();
  Pump();
  ClickCell(G, 0, 0);
  EXPECT_EQ(G->Editor(), nullptr);
  // The drop-down button sits at the right end of the cell of record 2.
  const TRect R = G->CellRect(2, 1);
  const TPoint B = At(G, R.right - 6, (R.top + R.bottom) / 2);
  InjectClick(B.x, B.y, 0);
  Pump();
  EXPECT_EQ(G->FocusedRecord(), 2);
  auto* Combo = dynamic_cast<TcxCustomDropDownEdit*>(G->Editor());
  ASSERT_NE(Combo, nullptr);
  EXPECT_TRUE(Combo->DroppedDown());
  // Down picks the next entry of the list, Enter takes it and posts it to the record.
  Key(VK_DOWN);
  Key(VK_RETURN);
  if (G->Editor()) Key(VK_RETURN);
  EXPECT_EQ(G->Editor(), nullptr);
  EXPECT_EQ(G->Text(2, 1), "tree");
}

// The grid with the editors' pictures in its cells, in three looks: a focused text cell and a
// focused check box cell of grids without the focus (inactive selection), and below, in the
// standard look, the focused grid with a text editor open on a typed value.
TEST_F(EditorsTest, GridsWithTextAndCheckBoxCellsMatchTheReference) {
  Form = MakeForm(0, 0, 800, 380);
  Form->SetColor(clBtnFace);
  Form->Show();
  struct Look {
    TcxLookAndFeelKind Kind;
    bool Native;
  } Looks[] = {{lfStandard, false}, {lfUltraFlat, false}, {lfStandard, true}};
  for (int L = 0; L < 3; ++L)
    for (int V = 0; V < 2; ++V) {
      TTestGrid* G = MakeEditorsGrid(10 + L * 260, 10 + V * 120);
      G->LookAndFeel()->SetKind(Looks[L].Kind);
      G->LookAndFeel()->SetNativeStyle(Looks[L].Native);
      G->OptionsBehavior()->SetImmediateEditor(false);
      G->DataController()->FocusRecord(V == 0 ? 1 : 2);
      G->Controller()->SetFocusedItem(G->Column(V == 0 ? 0 : 2));
    }
  TTestGrid* G = MakeEditorsGrid(10, 250);
  G->SetFocus();
  Pump();
  ClickCell(G, 1, 1);
  ASSERT_NE(TextEditor(G), nullptr);
  InjectText("conifer");
  Pump();
  ExpectScreenMatchesReference("tests/ui/grids", "ui_grids", "cxGridEditors");
}

}  // namespace
}  // namespace gridtest
