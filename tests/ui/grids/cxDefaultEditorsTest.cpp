// Tree-list columns and property rows without settings of their own paint and edit through the
// default editor of their value type once the editors' start-up ran: file names and vertex
// numbers through the text editor, Boolean values through the check box.

#include <gtest/gtest.h>

#include <algorithm>

#include "TreeListTestUtil.h"
#include "ui/data/cxDataStorage.h"
#include "ui/editors/cxEditRepositoryItems.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/editorset/cxEditorSetStartUp.h"
#include "ui/grids/cxVGrid.h"
#include "ui/grids/cxVGridViewInfo.h"

namespace {

class DefaultEditorsTest : public tltest::TreeListTest {
protected:
  void SetUp() override {
    tltest::TreeListTest::SetUp();
    cxStartEditorUnits();
  }
  void TearDown() override {
    // The forms go first; the stop then finds nothing that uses its items.
    tltest::TreeListTest::TearDown();
    cxStopEditorUnits();
  }
  static TcxCustomEditProperties* DefaultProperties(TcxValueTypeClass AType) {
    return EditDataRepositoryItemsRegistry()->GetItemForValueType(AType)->Properties();
  }
  // The box around the pixels that differ from the cell's background (white).
  static TRect InkBox(const TRect& AScreenRect) {
    TRect Box{AScreenRect.right, AScreenRect.bottom, AScreenRect.left, AScreenRect.top};
    for (int Y = AScreenRect.top + 1; Y < AScreenRect.bottom - 1; ++Y)
      for (int X = AScreenRect.left + 1; X < AScreenRect.right - 1; ++X)
        if (ScreenPixel(X, Y) != 0xFFFFFFu) {
          Box.left = std::min<int>(Box.left, X);
          Box.top = std::min<int>(Box.top, Y);
          Box.right = std::max<int>(Box.right, X + 1);
          Box.bottom = std::max<int>(Box.bottom, Y + 1);
        }
    return Box;
  }
  TRect ScreenRect(TWinControl* AControl, const TRect& R) {
    const TPoint A = At(AControl, R.left, R.top);
    return TRect{A.x, A.y, A.x + (R.right - R.left), A.y + (R.bottom - R.top)};
  }
};

TEST_F(DefaultEditorsTest, TreeListColumnsWithoutSettings) {
  Form = MakeForm(0, 0, 520, 420);
  Form->Show();
  auto* T = new TcxTreeList(Form);
  T->SetParent(Form);
  T->SetBounds(10, 10, 360, 120);
  const char* types[] = {"String", "Integer", "Boolean"};
  for (const char* type : types) {
    TcxTreeListColumn* C = T->CreateColumn();
    C->Caption()->SetText(type);
    C->SetWidth(110);
    static_cast<TcxItemDataBinding*>(C->DataBinding())->SetValueType(type);
    EXPECT_EQ(C->Properties(), nullptr) << "no settings of its own";
  }
  TcxTreeListNode* A = T->Add();
  A->SetValue(0, Variant("scenery.kml"));
  A->SetValue(1, Variant(42));
  A->SetValue(2, Variant(true));
  TcxTreeListNode* B = T->Add();
  B->SetValue(0, Variant("roads.kml"));
  B->SetValue(1, Variant(7));
  B->SetValue(2, Variant(false));
  Pump();
  EXPECT_EQ(T->GetColumn(0)->GetEditProperties(A->RecordIndex()), DefaultProperties(TcxStringValueType::Class()));
  EXPECT_EQ(T->GetColumn(1)->GetEditProperties(A->RecordIndex()), DefaultProperties(TcxIntegerValueType::Class()));
  EXPECT_TRUE(IsA<TcxTextEditProperties>(T->GetColumn(1)->GetEditProperties(A->RecordIndex())));
  EXPECT_TRUE(IsA<TcxCheckBoxProperties>(T->GetColumn(2)->GetEditProperties(A->RecordIndex())));
  // Painted: the Boolean cells hold a square check box (a text would be wider than high), the
  // checked one with more ink than the unchecked one.
  TcxTreeListNodesViewInfo* Rows = T->ViewInfo()->NodesViewInfo();
  const TRect CheckedCell = ScreenRect(T, Rows->RowOf(A)->Cells[2]->DisplayRect);
  const TRect UncheckedCell = ScreenRect(T, Rows->RowOf(B)->Cells[2]->DisplayRect);
  UpdateScreen();
  const TRect Box = InkBox(CheckedCell), Empty = InkBox(UncheckedCell);
  EXPECT_GE(Box.right - Box.left, 11);
  EXPECT_LE(Box.right - Box.left, 17);
  EXPECT_EQ(Box.right - Box.left, Box.bottom - Box.top);
  EXPECT_EQ(Empty.right - Empty.left, Box.right - Box.left);
  int ink = 0, emptyInk = 0;
  for (int Y = Box.top; Y < Box.bottom; ++Y)
    for (int X = Box.left; X < Box.right; ++X) ink += ScreenPixel(X, Y) != 0xFFFFFFu;
  for (int Y = Empty.top; Y < Empty.bottom; ++Y)
    for (int X = Empty.left; X < Empty.right; ++X) emptyInk += ScreenPixel(X, Y) != 0xFFFFFFu;
  EXPECT_GT(ink, emptyInk);
  // The file-name cell shows its text.
  EXPECT_LT(InkBox(ScreenRect(T, Rows->RowOf(A)->Cells[0]->DisplayRect)).top,
            ScreenRect(T, Rows->RowOf(A)->Cells[0]->DisplayRect).bottom);
  // Edited through the same editors.
  T->SetFocus();
  A->SetFocused(true);
  T->SetFocusedColumn(T->GetColumn(0));
  T->Controller()->EditingController()->ShowEdit(T->GetColumn(0));
  Pump();
  auto* Text = dynamic_cast<TcxCustomTextEdit*>(T->Controller()->EditingController()->Edit());
  ASSERT_NE(Text, nullptr);
  EXPECT_EQ(Text->Text(), "scenery.kml");
  Key(VK_ESCAPE);
  T->SetFocusedColumn(T->GetColumn(2));
  T->Controller()->EditingController()->ShowEdit(T->GetColumn(2));
  Pump();
  auto* Check = dynamic_cast<TcxCustomCheckBox*>(T->Controller()->EditingController()->Edit());
  ASSERT_NE(Check, nullptr);
  EXPECT_EQ(Check->State(), cbsChecked);
  Key(VK_ESCAPE);
}

TEST_F(DefaultEditorsTest, PropertyRowsWithoutSettings) {
  Form = MakeForm(0, 0, 420, 320);
  Form->Show();
  auto* G = new TcxVerticalGrid(Form);
  G->SetParent(Form);
  G->SetBounds(10, 10, 300, 160);
  auto* Name = G->AddChild<TcxEditorRow>(nullptr);
  Name->Properties()->SetCaption("File");
  Name->Properties()->SetValue(Variant("scenery.kml"));
  auto* Vertex = G->AddChild<TcxEditorRow>(nullptr);
  Vertex->Properties()->SetCaption("Vertex");
  static_cast<TcxItemDataBinding*>(Vertex->Properties()->DataBinding())->SetValueType("Integer");
  Vertex->Properties()->SetValue(Variant(12));
  auto* Closed = G->AddChild<TcxEditorRow>(nullptr);
  Closed->Properties()->SetCaption("Closed");
  static_cast<TcxItemDataBinding*>(Closed->Properties()->DataBinding())->SetValueType("Boolean");
  Closed->Properties()->SetValue(Variant(true));
  Pump();
  EXPECT_EQ(Name->Properties()->EditContainer()->GetEditProperties(0), DefaultProperties(TcxStringValueType::Class()));
  EXPECT_EQ(Vertex->Properties()->EditContainer()->GetEditProperties(0),
            DefaultProperties(TcxIntegerValueType::Class()));
  EXPECT_TRUE(IsA<TcxCheckBoxProperties>(Closed->Properties()->EditContainer()->GetEditProperties(0)));
  // Painted as a check box: a square of ink in the value cell.
  UpdateScreen();
  const TRect Value = ScreenRect(G, Closed->ViewInfo()->ValueRect);
  const TRect Box = InkBox(Value);
  EXPECT_GE(Box.right - Box.left, 11);
  EXPECT_LE(Box.right - Box.left, 17);
  EXPECT_EQ(Box.right - Box.left, Box.bottom - Box.top);
  // Edited as a check box.
  G->SetFocus();
  G->SetFocusedRow(Closed);
  G->Controller()->EditingController()->ShowEdit(Closed->Properties()->EditContainer());
  Pump();
  auto* Check = dynamic_cast<TcxCustomCheckBox*>(G->Controller()->EditingController()->Edit());
  ASSERT_NE(Check, nullptr);
  EXPECT_EQ(Check->State(), cbsChecked);
  G->SetFocusedRow(Vertex);
  G->Controller()->EditingController()->ShowEdit(Vertex->Properties()->EditContainer());
  Pump();
  auto* Text = dynamic_cast<TcxCustomTextEdit*>(G->Controller()->EditingController()->Edit());
  ASSERT_NE(Text, nullptr);
  EXPECT_EQ(Text->Text(), "12");
}

}  // namespace
