// The tree list on the headless screen: rows laid out for the nodes on screen only, hit codes,
// keys of the controller, selection by clicks and keys, expand buttons, header clicks that sort,
// and painting.

#include <gtest/gtest.h>

#include "TreeListTestUtil.h"

namespace tltest {
namespace {

class TreeListViewTest : public TreeListTest {
protected:
  // N top-level nodes "0".."N-1".
  TcxTreeList* MakeList(int ACount, int AHeight = 200) {
    TcxTreeList* T = MakeTree(2, 300, AHeight);
    T->BeginUpdate();
    for (int I = 0; I < ACount; ++I) Add(T, std::to_string(I));
    T->EndUpdate();
    Pump();
    return T;
  }
};

TEST_F(TreeListViewTest, OnlyTheRowsOnScreenAreLaidOut) {
  TcxTreeList* T = MakeList(1000);
  TcxTreeListNodesViewInfo* R = T->ViewInfo()->NodesViewInfo();
  EXPECT_GT(R->Count(), 3);
  EXPECT_LT(R->Count(), 20);
  EXPECT_EQ(Text(R->Row(0)->Node), "0");
  EXPECT_LE(R->VisibleCount(), R->Count());
  // The cells exist for the rows on screen only.
  EXPECT_EQ(int(T->ViewInfo()->CellsList().size()), R->CreatedRows() * 2);
  // Ctrl+End goes to the last node; the last page is filled up to it.
  T->SetFocus();
  Key(VK_END, TShiftState{ssCtrl});
  EXPECT_EQ(Text(T->GetFocusedNode()), "999");
  EXPECT_EQ(Text(R->Row(R->Count() - 1)->Node), "999");
  EXPECT_LE(R->Row(R->Count() - 1)->Top + R->Row(R->Count() - 1)->Height, R->RowsRect.bottom + R->Row(0)->Height);
  Key(VK_HOME, TShiftState{ssCtrl});
  EXPECT_EQ(Text(T->GetFocusedNode()), "0");
  EXPECT_EQ(T->Nodes()->TopIndex(), 0);
}

// A list first laid out with both scroll bars (too small for its rows and columns) and then made
// big enough loses the bars, and the columns widened to the control fill the client the bars
// leave: no strip where a bar stood stays unpainted.
TEST_F(TreeListViewTest, ColumnsFillTheClientWhenTheScrollBarsGo) {
  TcxTreeList* T = MakeTree(4, 60, 40);
  T->OptionsView()->SetColumnAutoWidth(true);
  for (int I = 0; I < 5; ++I) Add(T, std::to_string(I));
  Pump();
  EXPECT_TRUE(T->VScrollBar()->Visible());
  T->SetBounds(10, 10, 400, 300);
  Pump();
  EXPECT_FALSE(T->VScrollBar()->Visible());
  EXPECT_FALSE(T->HScrollBar()->Visible());
  int Width = T->OptionsView()->Indicator() ? T->OptionsView()->IndicatorWidth() : 0;
  for (int I = 0; I < T->GetColumnCount(); ++I) Width += T->GetColumn(I)->GetRealWidth();
  const TRect C = T->GetClientBounds();
  EXPECT_EQ(Width, C.right - C.left);
}

TEST_F(TreeListViewTest, ArrowsPageKeysAndExpansionKeys) {
  TcxTreeList* T = MakeTree();
  TcxTreeListNode* A = Add(T, "A");
  for (int I = 0; I < 3; ++I) Add(T, "A" + std::to_string(I), A);
  TcxTreeListNode* B = Add(T, "B");
  Pump();
  T->SetFocus();
  A->SetFocused(true);
  Pump();
  Key(VK_DOWN);
  EXPECT_EQ(T->GetFocusedNode(), B);
  Key(VK_UP);
  EXPECT_EQ(T->GetFocusedNode(), A);
  Key(VK_ADD);
  EXPECT_TRUE(A->GetExpanded());
  Key(VK_DOWN);
  EXPECT_EQ(Text(T->GetFocusedNode()), "A0");
  Key(VK_UP);
  Key(VK_SUBTRACT);
  EXPECT_FALSE(A->GetExpanded());
  Key(VK_MULTIPLY);
  EXPECT_TRUE(A->GetExpanded());
  // Down on the last row without inserting does nothing.
  B->SetFocused(true);
  Key(VK_DOWN);
  EXPECT_EQ(T->GetFocusedNode(), B);
  EXPECT_EQ(T->AbsoluteCount(), 5);
}

TEST_F(TreeListViewTest, DownOnTheLastRowWithInsertingAddsANode) {
  TcxTreeList* T = MakeTree();
  Add(T, "A");
  TcxTreeListNode* B = Add(T, "B");
  T->OptionsData()->SetInserting(true);
  Pump();
  T->SetFocus();
  B->SetFocused(true);
  Pump();
  Key(VK_DOWN);
  EXPECT_EQ(T->AbsoluteCount(), 3);
  EXPECT_EQ(T->GetFocusedNode(), T->GetLastNode());
}

TEST_F(TreeListViewTest, SingleVisibleColumnLeftAndRightCollapseAndExpand) {
  TcxTreeList* T = MakeTree(1);
  TcxTreeListNode* A = Add(T, "A");
  Add(T, "A1", A);
  Pump();
  T->SetFocus();
  A->SetFocused(true);
  Pump();
  Key(VK_RIGHT);
  EXPECT_TRUE(A->GetExpanded());
  Key(VK_LEFT);
  EXPECT_FALSE(A->GetExpanded());
}

TEST_F(TreeListViewTest, ClickingFocusesAndTheExpandButtonToggles) {
  TcxTreeList* T = MakeTree();
  TcxTreeListNode* A = Add(T, "A");
  Add(T, "A1", A);
  TcxTreeListNode* B = Add(T, "B");
  Pump();
  ClickAt(T, CellCenter(T, B, 1));
  EXPECT_EQ(T->GetFocusedNode(), B);
  EXPECT_EQ(T->GetFocusedColumn(), T->GetColumn(1));
  TcxTreeListNodeViewInfo* Row = T->ViewInfo()->NodesViewInfo()->RowOf(A);
  ASSERT_TRUE(Row);
  ASSERT_FALSE(Row->Indents.empty());
  const TRect Button = Row->Indents[0]->ButtonRect;
  const TPoint P{(Button.left + Button.right) / 2, (Button.top + Button.bottom) / 2};
  T->HitTest()->HitTestAt(P.x, P.y, {});
  EXPECT_TRUE(T->HitTest()->HitCode(tlhc_HitAtButton));
  EXPECT_TRUE(T->HitTest()->HitCode(tlhc_HitAtNode));
  EXPECT_EQ(T->HitTest()->HitNode, A);
  ClickAt(T, P);
  EXPECT_TRUE(A->GetExpanded());
  EXPECT_EQ(Rows(T), "A,A1,B");
  EXPECT_EQ(T->GetFocusedNode(), B);
  EXPECT_EQ(T->GetNodeAt(CellCenter(T, A, 0).x, CellCenter(T, A, 0).y), A);
}

TEST_F(TreeListViewTest, HitCodesOfHeadersAndTheirSizingEdges) {
  TcxTreeList* T = MakeTree();
  Add(T, "A");
  Pump();
  TcxTreeListHeaderViewInfo* H = T->GetColumn(0)->ViewInfo()->Header.get();
  const TRect R = H->DisplayRect;
  T->HitTest()->HitTestAt((R.left + R.right) / 2, (R.top + R.bottom) / 2, {});
  EXPECT_TRUE(T->HitTest()->HitCode(tlhc_HitAtColumnHeader));
  EXPECT_TRUE(T->HitTest()->HitCode(tlhc_HitAtColumn));
  EXPECT_FALSE(T->HitTest()->HitCode(tlhc_HitAtSizingHorz));
  EXPECT_EQ(T->HitTest()->HitColumn, T->GetColumn(0));
  // Two pixels inside and two pixels right of the right edge: a sizing edge of this header.
  for (int Dx : {-2, 2}) {
    T->HitTest()->HitTestAt(R.right - 1 + Dx, (R.top + R.bottom) / 2, {});
    EXPECT_TRUE(T->HitTest()->HitCode(tlhc_HitAtSizingHorz)) << Dx;
  }
  T->HitTest()->HitTestAt(R.right - 1 + 2, (R.top + R.bottom) / 2, {});
  EXPECT_EQ(T->HitTest()->HitColumn, T->GetColumn(0));
  EXPECT_EQ(T->GetCursorAt(R.right - 1, (R.top + R.bottom) / 2), crcxHorzSize);
}

TEST_F(TreeListViewTest, HeaderClickSortsAscendingThenDescending) {
  TcxTreeList* T = MakeTree();
  for (const char* S : {"b", "c", "a"}) Add(T, S);
  Pump();
  const TRect R = T->GetColumn(0)->ViewInfo()->Header->DisplayRect;
  ClickAt(T, TPoint{R.left + 10, (R.top + R.bottom) / 2});
  EXPECT_EQ(T->GetColumn(0)->SortOrder(), soAscending);
  EXPECT_EQ(Children(T->Nodes()->Root()), "a,b,c");
  ClickAt(T, TPoint{R.left + 10, (R.top + R.bottom) / 2});
  EXPECT_EQ(T->GetColumn(0)->SortOrder(), soDescending);
  EXPECT_EQ(Children(T->Nodes()->Root()), "c,b,a");
  // Sorting off: a click sorts nothing.
  T->GetColumn(0)->SetSortOrder(soNone);
  T->OptionsBehavior()->SetSorting(false);
  ClickAt(T, TPoint{R.left + 10, (R.top + R.bottom) / 2});
  EXPECT_EQ(T->GetColumn(0)->SortOrder(), soNone);
}

TEST_F(TreeListViewTest, ShiftAndCtrlClicksSelectRangesAndTogglesAndAPlainClickResets) {
  TcxTreeList* T = MakeList(8);
  T->OptionsSelection()->SetMultiSelect(true);
  Pump();
  auto Node = [&](int I) { return T->GetItem(I); };
  ClickAt(T, CellCenter(T, Node(1), 0));
  EXPECT_EQ(T->GetSelectionCount(), 1);
  ClickAt(T, CellCenter(T, Node(4), 0), TShiftState{ssShift});
  EXPECT_EQ(T->GetSelectionCount(), 4);
  for (int I = 1; I <= 4; ++I) EXPECT_TRUE(Node(I)->GetSelected()) << I;
  ClickAt(T, CellCenter(T, Node(6), 0), TShiftState{ssCtrl});
  EXPECT_EQ(T->GetSelectionCount(), 5);
  ClickAt(T, CellCenter(T, Node(2), 0), TShiftState{ssCtrl});
  EXPECT_FALSE(Node(2)->GetSelected());
  // Shift after deleting the anchor starts from the focused node, never a freed one.
  Node(6)->Delete();
  Pump();
  ClickAt(T, CellCenter(T, Node(0), 0), TShiftState{ssShift});
  EXPECT_TRUE(Node(0)->GetSelected());
  ClickAt(T, CellCenter(T, Node(3), 0));
  EXPECT_EQ(T->GetSelectionCount(), 1);
  EXPECT_TRUE(Node(3)->GetSelected());
}

TEST_F(TreeListViewTest, ShiftArrowsExtendTheSelection) {
  TcxTreeList* T = MakeList(6);
  T->OptionsSelection()->SetMultiSelect(true);
  T->SetFocus();
  T->GetItem(1)->SetFocused(true);
  Pump();
  Key(VK_DOWN, TShiftState{ssShift});
  Key(VK_DOWN, TShiftState{ssShift});
  EXPECT_EQ(Text(T->GetFocusedNode()), "3");
  EXPECT_EQ(T->GetSelectionCount(), 3);
  Key(VK_DOWN);
  EXPECT_EQ(T->GetSelectionCount(), 1);
  EXPECT_TRUE(T->GetItem(4)->GetSelected());
}

TEST_F(TreeListViewTest, RowsArePaintedWithTheirTextsAndTheSelectionColour) {
  TcxTreeList* T = MakeList(3);
  T->SetFocus();
  T->GetItem(1)->SetFocused(true);
  T->OptionsSelection()->SetCellSelect(false);
  Pump();
  TcxTreeListNodeViewInfo* Row = T->ViewInfo()->NodesViewInfo()->RowOf(T->GetItem(1));
  ASSERT_TRUE(Row);
  const TRect C = Row->Cells[1]->DisplayRect;
  const TPoint P = At(T, C.right - 4, (C.top + C.bottom) / 2);
  const TcxViewParams S = T->Styles()->GetSelectionParams();
  const uint32_t C0 = uint32_t(ColorToRGB(S.Color));
  const uint32_t Want = ((C0 & 0xFF) << 16) | (C0 & 0xFF00) | ((C0 >> 16) & 0xFF);
  EXPECT_EQ(ScreenPixel(P.x, P.y), Want) << std::hex << ScreenPixel(P.x, P.y);
  // An unselected row keeps the content colour.
  TcxTreeListNodeViewInfo* Other = T->ViewInfo()->NodesViewInfo()->RowOf(T->GetItem(0));
  const TRect O = Other->Cells[1]->DisplayRect;
  const TPoint Q = At(T, O.right - 4, (O.top + O.bottom) / 2);
  EXPECT_EQ(ScreenPixel(Q.x, Q.y), 0xFFFFFFu);
}

}  // namespace
}  // namespace tltest
