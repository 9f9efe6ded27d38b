// The tree-list controller beyond the basic keys: deleting with confirmation, inserting,
// incremental search, drag-expand after the wait, the hourglass and the default layout.

#include <gtest/gtest.h>

#include "TreeListTestUtil.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "ui/editors/cxTextEdit.h"

namespace tltest {
namespace {

class TreeListControllerTest : public TreeListTest {};

TEST_F(TreeListControllerTest, CtrlDeleteAsksAndCancelDeletesNothing) {
  TcxTreeList* T = MakeTree();
  Add(T, "A");
  TcxTreeListNode* B = Add(T, "B");
  Add(T, "C");
  Pump();
  T->SetFocus();
  B->SetFocused(true);
  Pump();
  FResponder.Answers = {IDCANCEL};
  Key(VK_DELETE, TShiftState{ssCtrl});
  ASSERT_EQ(FResponder.Requests.size(), 1u);
  EXPECT_EQ(FResponder.Requests[0].Text, "Delete record(s)?");
  EXPECT_EQ(FResponder.Requests[0].Caption, "Confirm");
  EXPECT_EQ(T->GetCount(), 3);
  // Delete without Ctrl is passed on.
  Key(VK_DELETE);
  EXPECT_EQ(T->GetCount(), 3);
  FResponder.Answers = {IDOK};
  Key(VK_DELETE, TShiftState{ssCtrl});
  EXPECT_EQ(Children(T->Nodes()->Root()), "A,C");
  EXPECT_EQ(Text(T->GetFocusedNode()), "C");
}

TEST_F(TreeListControllerTest, InsertAddsAChildOrCtrlInsertASiblingBefore) {
  TcxTreeList* T = MakeTree();
  TcxTreeListNode* A = Add(T, "A");
  Pump();
  T->SetFocus();
  A->SetFocused(true);
  Key(VK_INSERT);
  EXPECT_EQ(T->AbsoluteCount(), 1);
  T->OptionsData()->SetInserting(true);
  Key(VK_INSERT);
  EXPECT_EQ(A->Count(), 1);
  EXPECT_EQ(T->GetFocusedNode(), A->GetFirstChild());
  Key(VK_INSERT, TShiftState{ssCtrl});
  EXPECT_EQ(A->Count(), 2);
  EXPECT_EQ(T->GetFocusedNode(), A->GetFirstChild());
}

TEST_F(TreeListControllerTest, IncrementalSearchFindsByPrefixAndExpandsWhenAsked) {
  TcxTreeList* T = MakeTree();
  for (int I = 0; I < 2; ++I) T->GetColumn(I)->SetPropertiesClass(TcxTextEditProperties::StaticClass());
  T->OptionsBehavior()->SetIncSearch(true);
  T->OptionsBehavior()->SetImmediateEditor(false);
  TcxTreeListNode* A = Add(T, "Apron");
  TcxTreeListNode* L = Add(T, "Lake");
  TcxTreeListNode* Hidden = Add(T, "Lagoon", A);
  Pump();
  T->SetFocus();
  A->SetFocused(true);
  T->SetFocusedColumn(T->GetColumn(0));
  Pump();
  InjectText("la");
  Pump();
  EXPECT_EQ(T->GetFocusedNode(), L);
  EXPECT_EQ(T->Controller()->GetIncSearchText(), "la");
  // A character that finds nothing is taken back.
  InjectText("x");
  Pump();
  EXPECT_EQ(T->Controller()->GetIncSearchText(), "la");
  Key(VK_ESCAPE);
  EXPECT_FALSE(T->Controller()->IsIncSearching());
  // With ExpandOnIncSearch the search enters collapsed nodes.
  T->OptionsBehavior()->SetExpandOnIncSearch(true);
  A->SetFocused(true);
  Pump();
  InjectText("lag");
  Pump();
  EXPECT_EQ(T->GetFocusedNode(), Hidden);
  EXPECT_TRUE(A->GetExpanded());
}

TEST_F(TreeListControllerTest, DragExpandWaitsHalfASecondOverTheButton) {
  TcxTreeList* T = MakeTree();
  TcxTreeListNode* A = Add(T, "A");
  Add(T, "A1", A);
  Pump();
  TcxTreeListNodeViewInfo* Row = T->ViewInfo()->NodesViewInfo()->RowOf(A);
  const TRect B = Row->Indents[0]->ButtonRect;
  const TPoint P{(B.left + B.right) / 2, (B.top + B.bottom) / 2};
  const TPoint S = At(T, P.x, P.y);
  InjectMouseMove(S.x, S.y);
  Pump();
  T->Controller()->CheckDragExpand(P);
  EXPECT_EQ(T->Controller()->DragExpandNode, A);
  Wait(400);
  EXPECT_FALSE(A->GetExpanded());
  Wait(200);
  EXPECT_TRUE(A->GetExpanded());
  EXPECT_EQ(T->Controller()->DragExpandNode, nullptr);
  // A deleted waiting node is forgotten.
  T->Controller()->CheckDragExpand(P);
  A->Delete();
  EXPECT_EQ(T->Controller()->DragExpandNode, nullptr);
  Wait(600);
}

TEST_F(TreeListControllerTest, ANodeDragStartsOnlyOverASelectedRow) {
  TcxTreeList* T = MakeTree();
  T->OptionsSelection()->SetMultiSelect(true);
  T->OptionsBehavior()->SetImmediateEditor(false);
  TcxTreeListNode* A = Add(T, "A");
  TcxTreeListNode* B = Add(T, "B");
  Pump();
  T->SetFocus();
  ClickAt(T, CellCenter(T, A, 0));
  ASSERT_TRUE(A->GetSelected());
  TcxTreeListController* C = T->Controller();
  // Pressed on a row outside the selection: the focus moves there, but a drag would carry the
  // rows selected before, so none starts until the press has made the row the selection.
  const TPoint P = CellCenter(T, B, 0);
  const TPoint S = At(T, P.x, P.y);
  InjectMouseMove(S.x, S.y);
  InjectMouseButton(0, true);
  Pump();
  EXPECT_EQ(T->GetFocusedNode(), B);
  EXPECT_TRUE(A->GetSelected());
  EXPECT_FALSE(C->CanBeginAutoDrag(P.x, P.y));
  InjectMouseButton(0, false);
  Pump();
  EXPECT_FALSE(A->GetSelected());
  EXPECT_TRUE(B->GetSelected());
  EXPECT_TRUE(C->CanBeginAutoDrag(P.x, P.y));
  EXPECT_EQ(T->DragNode, B);
}

TEST_F(TreeListControllerTest, ANodeDragScrollsFromTheEdgeStripsOfTheRows) {
  TcxTreeList* T = MakeTree(2, 300, 150);
  T->BeginUpdate();
  for (int I = 0; I < 60; ++I) Add(T, std::to_string(I));
  T->EndUpdate();
  Pump();
  TcxTreeListController* C = T->Controller();
  const TRect Rows = T->ViewInfo()->NodesViewInfo()->RowsRect;
  bool Accept = true;
  C->DragOver(T, 50, (Rows.top + Rows.bottom) / 2, dsDragEnter, Accept);
  ASSERT_EQ(C->AutoScrollStripCount(), 4);
  for (int I = 0; I < 4; ++I) EXPECT_FALSE(C->AutoScrollStrip(I)->Timer()->Enabled()) << I;
  // Resting in the bottom strip: one row every 50 ms.
  C->DragOver(T, 50, Rows.bottom - 3, dsDragMove, Accept);
  EXPECT_TRUE(C->AutoScrollStrip(3)->Timer()->Enabled())
      << C->AutoScrollStrip(3)->Area().top << " " << C->AutoScrollStrip(3)->Area().bottom << " " << Rows.bottom;
  Wait(50);
  EXPECT_EQ(T->Nodes()->TopIndex(), 1);
  Wait(100);
  EXPECT_EQ(T->Nodes()->TopIndex(), 3);
  // Back up from the top strip.
  C->DragOver(T, 50, Rows.top + 3, dsDragMove, Accept);
  EXPECT_FALSE(C->AutoScrollStrip(3)->Timer()->Enabled());
  Wait(50);
  EXPECT_EQ(T->Nodes()->TopIndex(), 2);
  // Leaving ends them.
  C->DragOver(T, -5, -5, dsDragLeave, Accept);
  EXPECT_EQ(C->AutoScrollStripCount(), 0);
  Wait(100);
  EXPECT_EQ(T->Nodes()->TopIndex(), 2);
}

TEST_F(TreeListControllerTest, HourglassShownTwiceIsRestoredOnce) {
  TcxTreeList* T = MakeTree();
  Screen().SetCursor(crDefault);
  T->ShowHourglass();
  EXPECT_EQ(Screen().Cursor(), crHourGlass);
  T->ShowHourglass();
  T->RestoreCursor();
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_EQ(T->HourglassCount(), 0);
}

TEST_F(TreeListControllerTest, DefaultLayoutIsOneBandWithEveryColumnAtItsDefaults) {
  TcxTreeList* T = MakeTree(3);
  T->OptionsView()->SetBands(true);
  T->Bands()->Add();
  T->GetColumn(2)->Position()->SetBandIndex(1);
  T->GetColumn(1)->SetWidth(180);
  T->SetDefaultLayout(true);
  EXPECT_TRUE(T->DefaultLayout());
  EXPECT_FALSE(T->OptionsView()->Bands());
  ASSERT_EQ(T->Bands()->Count(), 1);
  for (int I = 0; I < 3; ++I) {
    EXPECT_EQ(T->GetColumn(I)->Band(), T->Bands()->Items(0));
    EXPECT_EQ(T->GetColumn(I)->Width(), 100);
    EXPECT_EQ(T->GetColumn(I)->MinWidth(), 20);
  }
  T->SetDefaultRowHeight(30);
  EXPECT_FALSE(T->DefaultLayout());
}

TEST_F(TreeListControllerTest, NavigatorButtonsMoveInsertAndDelete) {
  TcxTreeList* T = MakeTree();
  TcxTreeListNode* A = Add(T, "A");
  TcxTreeListNode* A1 = Add(T, "A1", A);
  Add(T, "B");
  A->Expand(false);
  Pump();
  T->DoNavigatorButton(5);
  EXPECT_EQ(Text(T->GetFocusedNode()), "B");
  T->DoNavigatorButton(2);
  EXPECT_EQ(T->GetFocusedNode(), A1);
  T->DoNavigatorButton(6);
  EXPECT_EQ(A->Count(), 2);
  EXPECT_EQ(T->GetFocusedNode(), A->GetFirstChild());
  T->DoNavigatorButton(7);
  EXPECT_EQ(A->Count(), 1);
  T->DoNavigatorButton(0);
  EXPECT_EQ(T->GetFocusedNode(), A);
  EXPECT_TRUE(T->IsFirstFocused());
}

// A deleted node leaves every place the controller keeps one: the anchor of Shift ranges, the
// hot node, the search's last find, the drag origin, the drag-expand node and the dragged nodes.
TEST_F(TreeListControllerTest, ADeletedNodeLeavesEveryPlaceTheControllerKeepsIt) {
  TcxTreeList* T = MakeTree(1);
  TcxTreeListNode* A = Add(T, "A");
  TcxTreeListNode* B = Add(T, "B");
  Pump();
  TcxTreeListController* C = T->Controller();
  C->Anchor = C->HotNode = C->SearchNode = C->DragOriginNode = C->DragExpandNode = B;
  C->DragNodes = {A, B};
  B->Delete();
  EXPECT_EQ(C->Anchor, nullptr);
  EXPECT_EQ(C->HotNode, nullptr);
  EXPECT_EQ(C->SearchNode, nullptr);
  EXPECT_EQ(C->DragOriginNode, nullptr);
  EXPECT_EQ(C->DragExpandNode, nullptr);
  EXPECT_EQ(C->DragNodes, (std::vector<TcxTreeListNode*>{A, nullptr}));
  EXPECT_EQ(T->DragNode, nullptr);
}

// The keys of the controller's own table, each from the same start: thirty rows (the first with
// three children, collapsed), the focus on row 5 in the middle column.
TEST_F(TreeListControllerTest, TheKeyTable) {
  struct Case {
    const char* Name;
    UINT Key;
    TShiftState Shift;
    const char* Focused;
    int FocusedColumn;
    int TopIndex;     // -1: not checked
    bool FirstExpanded;
  } Cases[] = {
      {"End", VK_END, {}, "N5", 2, 0, false},
      {"Home", VK_HOME, {}, "N5", 0, 0, false},
      {"Ctrl+End", VK_END, {ssCtrl}, "N29", 1, -1, false},
      {"Ctrl+Home", VK_HOME, {ssCtrl}, "N0", 1, 0, false},
      {"numeric + on a leaf", VK_ADD, {}, "N5", 1, 0, false},
      {"Insert without inserting", VK_INSERT, {}, "N5", 1, 0, false},
  };
  for (const Case& C : Cases) {
    TcxTreeList* T = MakeTree(3, 300, 200);
    T->BeginUpdate();
    for (int I = 0; I < 30; ++I) {
      TcxTreeListNode* N = Add(T, "N" + std::to_string(I));
      if (I == 0)
        for (int J = 0; J < 3; ++J) Add(T, "child", N);
    }
    T->EndUpdate();
    T->SetFocus();
    T->GetItem(5)->SetFocused(true);
    T->SetFocusedColumn(T->GetColumn(1));
    Pump();
    Key(C.Key, C.Shift);
    EXPECT_EQ(Text(T->GetFocusedNode()), C.Focused) << C.Name;
    EXPECT_EQ(T->GetFocusedColumn(), T->GetColumn(C.FocusedColumn)) << C.Name;
    if (C.TopIndex >= 0) {
      EXPECT_EQ(T->Nodes()->TopIndex(), C.TopIndex) << C.Name;
    }
    EXPECT_EQ(T->GetItem(0)->GetExpanded(), C.FirstExpanded) << C.Name;
    EXPECT_EQ(T->AbsoluteCount(), 33) << C.Name;
    if (C.Key == VK_END && C.Shift.Contains(ssCtrl)) {
      // The last row is on screen, at the bottom.
      EXPECT_NE(T->ViewInfo()->NodesViewInfo()->RowOf(T->GetItem(29)), nullptr);
      EXPECT_GT(T->Nodes()->TopIndex(), 0);
    }
    delete T;
  }
  // Numeric * expands the focused node with all its descendants, - collapses it again.
  TcxTreeList* T = MakeTree(1);
  TcxTreeListNode* A = Add(T, "A");
  TcxTreeListNode* A0 = Add(T, "A0", A);
  Add(T, "A00", A0);
  T->SetFocus();
  A->SetFocused(true);
  Pump();
  Key(VK_MULTIPLY);
  EXPECT_TRUE(A->GetExpanded());
  EXPECT_TRUE(A0->GetExpanded());
  Key(VK_SUBTRACT);
  EXPECT_FALSE(A->GetExpanded());
}

}  // namespace
}  // namespace tltest
