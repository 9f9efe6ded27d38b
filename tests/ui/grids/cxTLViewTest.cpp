// The tree list on the headless screen: rows laid out for the nodes on screen only, hit codes,
// keys of the controller, selection by clicks and keys, expand buttons, header clicks that sort,
// and painting.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Best fit on a few rows measures those rows only: given the rows with the widest texts, the
// columns are as wide as when every row is measured; a wider row left out does not count, nor
// do rows that are hidden in a collapsed parent or belong to another list.
TEST_F(TreeListViewTest, BestFitOnGivenRowsMeasuresThoseRowsOnly) {
  TcxTreeList* T = MakeTree(2, 300, 200);
  TcxTreeList* Other = MakeTree(2, 300, 200);
  TcxTreeListNode* Foreign = Add(Other, std::string(60, 'W'));
  T->BeginUpdate();
  std::vector<TcxTreeListNode*> Rows;
  for (int I = 0; I < 500; ++I) {
    TcxTreeListNode* N = Add(T, I == 321 ? std::string(30, 'W') : std::to_string(I));
    N->SetValue(1, Variant(std::string(I == 77 ? 25 : 3, 'm')));
    Rows.push_back(N);
  }
  TcxTreeListNode* Hidden = Add(T, std::string(50, 'W'), Rows[10]);
  T->EndUpdate();
  Rows[10]->SetExpanded(false);
  Pump();
  T->ApplyBestFit(std::vector<TcxTreeListNode*>{Rows[0], Rows[321], Rows[77], Hidden, Foreign, nullptr});
  const int Fitted[2] = {T->GetColumn(0)->Width(), T->GetColumn(1)->Width()};
  T->ApplyBestFit();
  EXPECT_EQ(Fitted[0], T->GetColumn(0)->Width());
  EXPECT_EQ(Fitted[1], T->GetColumn(1)->Width());
  // Without the widest row, its column is narrower.
  T->ApplyBestFit(std::vector<TcxTreeListNode*>{Rows[0], Rows[77]});
  EXPECT_LT(T->GetColumn(0)->Width(), Fitted[0]);
  EXPECT_EQ(T->GetColumn(1)->Width(), Fitted[1]);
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

TEST_F(TreeListViewTest, UpAndDownWalkTheBandRowsOfANodeBeforeMovingToTheNext) {
  struct Case {
    int Column;
    UINT Key;
    const char* Node;
    int NewColumn;
  } Cases[] = {{1, VK_UP, "N1", 0}, {1, VK_DOWN, "N1", 2}, {2, VK_DOWN, "N2", 2}, {0, VK_UP, "N0", 0}};
  for (const Case& C : Cases) {
    TcxTreeList* T = MakeTree(3, 300, 240);
    T->BeginUpdate();
    // One column per band row: c0 over c1 over c2.
    T->GetColumn(1)->Position()->SetPosition(0, 0, true, 1);
    T->GetColumn(2)->Position()->SetPosition(0, 0, true, 2);
    for (int I = 0; I < 4; ++I) Add(T, "N" + std::to_string(I));
    T->EndUpdate();
    Pump();
    ASSERT_EQ(T->Bands()->Items(0)->RowCount(), 3);
    T->SetFocus();
    T->GetItem(1)->SetFocused(true);
    T->SetFocusedColumn(T->GetColumn(C.Column));
    Pump();
    Key(C.Key);
    EXPECT_EQ(Text(T->GetFocusedNode()), C.Node) << C.Column << " " << C.Key;
    EXPECT_EQ(T->GetFocusedColumn(), T->GetColumn(C.NewColumn)) << C.Column << " " << C.Key;
    delete T;
  }
}

TEST_F(TreeListViewTest, GroupRowsHaveOneCellOfTheCategorizedColumn) {
  TcxTreeList* T = MakeTree(3, 300, 200);
  TcxTreeListNode* Roads = Add(T, "Roads");
  TcxTreeListNode* See = Add(T, "Seestrasse", Roads);
  Add(T, "Ring", Roads);
  Roads->Expand(false);
  T->OptionsView()->SetPaintStyle(tlpsCategorized);
  T->OptionsView()->SetCategorizedColumn(T->GetColumn(0));
  T->SetFocus();
  See->SetFocused(true);
  T->SetFocusedColumn(T->GetColumn(2));
  Pump();
  // Up onto the group row focuses its one cell; Down again keeps that column on the next row.
  Key(VK_UP);
  EXPECT_EQ(T->GetFocusedNode(), Roads);
  EXPECT_EQ(T->GetFocusedColumn(), T->GetColumn(0));
  Key(VK_RIGHT);  // the group row has a single cell: nothing to move to
  EXPECT_EQ(T->GetFocusedColumn(), T->GetColumn(0));
  Key(VK_DOWN);
  EXPECT_EQ(T->GetFocusedNode(), See);
  EXPECT_EQ(T->GetFocusedColumn(), T->GetColumn(0));
}

TEST_F(TreeListViewTest, WithoutCellSelectLeftAndRightScrollAndKeepTheColumn) {
  TcxTreeList* T = MakeTree(3, 300, 200);
  for (int I = 0; I < 3; ++I) T->GetColumn(I)->SetWidth(200);
  Add(T, "A");
  Add(T, "B");
  T->OptionsSelection()->SetCellSelect(false);
  T->SetFocus();
  T->GetItem(0)->SetFocused(true);
  T->SetFocusedColumn(T->GetColumn(0));
  Pump();
  TcxTreeListColumn* Focused = T->GetFocusedColumn();
  Key(VK_RIGHT);
  EXPECT_EQ(T->GetFocusedColumn(), Focused);
  EXPECT_GT(T->ViewInfo()->LeftPos, 0);
  const int Scrolled = T->ViewInfo()->LeftPos;
  Key(VK_LEFT);
  EXPECT_LT(T->ViewInfo()->LeftPos, Scrolled);
  Key(VK_DOWN);
  EXPECT_EQ(Text(T->GetFocusedNode()), "B");
}

// Even rows (visible index 0, 2, ...) take ContentEven over Content, odd ones and rows that are
// not visible ContentOdd; a content event answers over both; indent cells take the content of
// their row, or plain Content when UseNodeColorForIndent is off, and in a categorized tree the
// colours of the ancestor that owns the level.
TEST_F(TreeListViewTest, RowParityStylesAndIndentColours) {
  TcxTreeList* T = MakeTree(2, 300, 200);
  TcxTreeListNode* A = Add(T, "A");
  TcxTreeListNode* A0 = Add(T, "A0", A);
  TcxTreeListNode* B = Add(T, "B");
  TcxTreeListNode* Hidden = Add(T, "hidden", B);
  A->Expand(false);
  TcxStyle Content(nullptr), Even(nullptr), Odd(nullptr), Event(nullptr);
  Content.SetColor(clYellow);
  Content.SetTextColor(clNavy);
  Even.SetColor(clAqua);
  Odd.SetColor(clSilver);
  Event.SetColor(clLime);
  TcxTreeListStyles* S = T->Styles();
  S->SetStyle(tlsContent, &Content);
  S->SetStyle(tlsContentEven, &Even);
  S->SetStyle(tlsContentOdd, &Odd);
  Pump();
  struct Case {
    TcxTreeListNode* Node;
    TColor Color;
  } Rows[] = {{A, clAqua}, {A0, clSilver}, {B, clAqua}, {Hidden, clSilver}};
  for (const Case& C : Rows) {
    const TcxViewParams P = S->GetContentParams(C.Node, T->GetColumn(0));
    EXPECT_EQ(P.Color, C.Color) << Text(C.Node);
    EXPECT_EQ(P.TextColor, clNavy) << Text(C.Node);  // Content fills what the parity style leaves
  }
  // A content event answers over the parity styles, only for the node it chooses.
  struct TAnswer {
    TcxStyle* Style;
    TcxTreeListNode* Node;
    void Content(TObject*, TObject*, TcxTreeListNode* N, TcxStyle*& AStyle) {
      if (N == Node) AStyle = Style;
    }
  } Answer{&Event, A0};
  S->OnGetContentStyle = TcxtlOnGetContentStyleEvent(&Answer, &TAnswer::Content);
  EXPECT_EQ(S->GetContentParams(A0, T->GetColumn(1)).Color, clLime);
  EXPECT_EQ(S->GetContentParams(B, T->GetColumn(1)).Color, clAqua);
  S->OnGetContentStyle = nullptr;
  // Indent cells: the row's own content (its parity), or Content alone.
  EXPECT_EQ(S->GetNodeIndentParams(A0, 0).Color, clSilver);
  T->OptionsView()->SetUseNodeColorForIndent(false);
  EXPECT_EQ(S->GetNodeIndentParams(A0, 0).Color, clYellow);
  EXPECT_EQ(S->GetNodeIndentParams(A0, 2).Color, clYellow);
  EXPECT_EQ(S->GetNodeIndentParams(A0, 3).Color, clSilver);  // a level past the node's own: its row
  // Categorized: the indent of A0 at the level of A takes A's colours (the content event sees A).
  T->OptionsView()->SetUseNodeColorForIndent(true);
  T->OptionsView()->SetPaintStyle(tlpsCategorized);
  Answer.Node = A;
  S->OnGetContentStyle = TcxtlOnGetContentStyleEvent(&Answer, &TAnswer::Content);
  EXPECT_EQ(S->GetNodeIndentParams(A0, 1).Color, clLime);
  EXPECT_EQ(S->GetNodeIndentParams(A0, 2).Color, clSilver);
  S->OnGetContentStyle = nullptr;
  for (TcxTreeListStyleIndex I : {tlsContent, tlsContentEven, tlsContentOdd}) S->SetStyle(I, nullptr);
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

// A header's right edge dragged sizes its column by the distance dragged; Esc during the drag
// leaves the width as it was.
TEST_F(TreeListViewTest, AHeaderEdgeDraggedSizesItsColumn) {
  TcxTreeList* T = MakeTree();
  Add(T, "A");
  Pump();
  for (const bool Cancel : {false, true}) {
    SCOPED_TRACE(Cancel ? "cancelled by Esc" : "released");
    TcxTreeListColumn* C = T->GetColumn(0);
    const int Width = C->Width();
    const TRect R = C->ViewInfo()->Header->DisplayRect;
    const TPoint S = At(T, R.right - 1, (R.top + R.bottom) / 2);
    InjectMouseMove(S.x, S.y);
    InjectMouseButton(0, true);
    Pump();
    EXPECT_EQ(T->DragAndDropState(), ddsInProcess);
    for (int Step = 1; Step <= 4; ++Step) {
      InjectMouseMove(S.x + 10 * Step, S.y);
      Pump();
    }
    if (Cancel) {
      T->SetFocus();
      Key(VK_ESCAPE);
    }
    InjectMouseButton(0, false);
    Pump();
    EXPECT_EQ(T->DragAndDropState(), ddsNone);
    EXPECT_EQ(C->Width(), Cancel ? Width : Width + 40);
  }
}

// A list without rows frames the place of a first row while it has the focus, so that the focus
// shows; the frame goes with the focus and with the first row.
TEST_F(TreeListViewTest, AnEmptyListShowsItsFocusRoundTheFirstRowsPlace) {
  TcxTreeList* T = MakeTree(2, 200, 150);
  TcxTreeList* Other = MakeTree(2, 200, 150);
  Other->SetLeft(250);
  Add(Other, "A");
  Pump();
  const TRect R = T->ViewInfo()->NodesViewInfo()->EmptyFocusRect();
  ASSERT_GT(R.right - R.left, 20);
  ASSERT_GT(R.bottom - R.top, 8);
  const TColor Background = ColorToRGB(T->ViewInfo()->BackgroundBrush()->Color());
  // The pixels of the place's edges that differ from the list's background.
  auto Marked = [&] {
    int N = 0;
    for (int Y = R.top; Y < R.bottom; ++Y)
      for (int X = R.left; X < R.right; ++X) {
        const bool Edge = Y == R.top || Y == R.bottom - 1 || X == R.left || X == R.right - 1;
        const TPoint S = T->ClientToScreen(TPoint{X, Y});
        if (Edge && ScreenPixel(S.x, S.y) != (uint32_t(Background) & 0xFFFFFFu)) ++N;
      }
    return N;
  };
  Other->SetFocus();
  Pump();
  EXPECT_EQ(Marked(), 0);
  T->SetFocus();
  Pump();
  EXPECT_GT(Marked(), (R.right - R.left) / 2);
  Other->SetFocus();
  Pump();
  EXPECT_EQ(Marked(), 0);
  // A first row: its own focus frame, none round an empty place.
  T->SetFocus();
  Add(T, "B")->SetFocused(true);
  Pump();
  const TRect None = T->ViewInfo()->NodesViewInfo()->EmptyFocusRect();
  EXPECT_LE(None.right, None.left);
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

// Selected rows show the selection colour while the tree list has the focus and the inactive
// colour while another control has it, every selected row on screen, focused or not, each time
// the focus comes and goes.
TEST_F(TreeListViewTest, SelectedRowsTakeTheInactiveColourWhileTheFocusIsElsewhere) {
  TcxTreeList* T = MakeList(4);
  TcxTreeList* Other = MakeTree(1, 100, 100);
  Other->SetLeft(360);
  T->OptionsSelection()->SetMultiSelect(true);
  T->OptionsSelection()->SetCellSelect(false);
  T->SetFocus();
  T->GetItem(1)->SetFocused(true);
  T->SelectNodes({T->GetItem(1), T->GetItem(2)});
  Pump();
  auto Pixel = [&](int ARow) {
    TcxTreeListNodeViewInfo* Row = T->ViewInfo()->NodesViewInfo()->RowOf(T->GetItem(ARow));
    EXPECT_TRUE(Row);
    if (!Row) return 0u;
    const TRect C = Row->Cells[1]->DisplayRect;
    const TPoint P = At(T, C.right - 4, (C.top + C.bottom) / 2);
    return ScreenPixel(P.x, P.y) & 0xFFFFFFu;
  };
  auto Rgb = [](TColor AColor) {
    const uint32_t C = uint32_t(ColorToRGB(AColor));
    return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
  };
  for (int Round = 0; Round < 2; ++Round) {
    SCOPED_TRACE(Round);
    T->SetFocus();
    Pump();
    EXPECT_EQ(Pixel(1), Rgb(clHighlight)) << std::hex << Pixel(1);
    EXPECT_EQ(Pixel(2), Rgb(clHighlight)) << std::hex << Pixel(2);
    EXPECT_EQ(Pixel(3), 0xFFFFFFu);
    Other->SetFocus();
    Pump();
    EXPECT_EQ(Pixel(1), Rgb(clBtnFace)) << std::hex << Pixel(1);
    EXPECT_EQ(Pixel(2), Rgb(clBtnFace)) << std::hex << Pixel(2);
    EXPECT_EQ(Pixel(3), 0xFFFFFFu);
  }
}

TEST_F(TreeListViewTest, PreviewRowsAddTheirTextUnderOrOverTheCells) {
  TcxTreeList* T = MakeTree(3, 300, 220);
  TcxTreeListColumn* Description = T->GetColumn(2);
  T->BeginUpdate();
  for (const char* N : {"a", "b", "c"}) {
    TcxTreeListNode* Node = Add(T, N);
    Node->SetValue(2, Variant(String(N) == "b" ? String() : "note on " + String(N)));
  }
  T->EndUpdate();
  T->Preview()->SetColumn(Description);
  T->Preview()->SetVisible(true);
  Pump();
  // The preview column is no shown column.
  EXPECT_EQ(T->VisibleColumnCount(), 2);
  TcxTreeListNodesViewInfo* R = T->ViewInfo()->NodesViewInfo();
  TcxTreeListNodeViewInfo* A = R->RowOf(T->GetItem(0));
  TcxTreeListNodeViewInfo* B = R->RowOf(T->GetItem(1));
  ASSERT_TRUE(A && B);
  const int Line = T->ViewInfo()->DataLineHeight();
  EXPECT_TRUE(A->HasPreview);
  EXPECT_GT(A->Height, Line);
  EXPECT_EQ(A->PreviewCell->DisplayRect.top, A->CellsRect.bottom);
  // An empty preview text shows none: the row keeps the line height.
  EXPECT_FALSE(B->HasPreview);
  EXPECT_EQ(B->Height, Line);
  EXPECT_EQ(B->Top, A->Top + A->Height);
  // The preview is hit as the preview.
  const TRect PR = A->PreviewCell->ClipRect;
  T->HitTest()->HitTestAt((PR.left + PR.right) / 2, (PR.top + PR.bottom) / 2, {});
  EXPECT_TRUE(T->HitTest()->HitCode(tlhc_HitAtNodePreview));
  EXPECT_EQ(T->HitTest()->HitNode, T->GetItem(0));
  // At the top: above the cells.
  T->Preview()->SetPlace(tlppTop);
  Pump();
  A = R->RowOf(T->GetItem(0));
  EXPECT_EQ(A->PreviewCell->DisplayRect.top, A->Top);
  EXPECT_EQ(A->CellsRect.top, A->PreviewCell->DisplayRect.bottom);
  // A handler may give every preview its height.
  struct THeights {
    void Height(TObject*, TcxTreeListNode*, const Variant&, int& AHeight) { AHeight = 30; }
  } H;
  T->OnGetNodePreviewHeight = TcxTreeListGetNodePreviewHeightEvent(&H, &THeights::Height);
  T->LayoutChanged();
  Pump();
  for (int I = 0; I < 3; ++I) EXPECT_EQ(R->RowOf(T->GetItem(I))->PreviewHeight, 30) << I;
  T->OnGetNodePreviewHeight = nullptr;
  // The preview text is painted: some pixel of its row part is not the content colour.
  Pump();
  A = R->RowOf(T->GetItem(0));
  const TRect P2 = A->PreviewCell->ContentRect;
  int Ink = 0;
  for (int Y = P2.top; Y < P2.bottom; ++Y)
    for (int X = P2.left; X < std::min(int(P2.right), P2.left + 80); ++X) {
      const TPoint S = At(T, X, Y);
      if ((ScreenPixel(S.x, S.y) & 0xFFFFFF) != 0xFFFFFFu) ++Ink;
    }
  EXPECT_GT(Ink, 10);
}

TEST_F(TreeListViewTest, PreviewHeightsFollowMaxLineCount) {
  TcxTreeList* T = MakeTree(2, 200, 300);
  TcxTreeListNode* N = Add(T, "a");
  N->SetValue(1, Variant(String("one two three four five six seven eight nine ten eleven twelve thirteen "
                                "fourteen fifteen sixteen seventeen eighteen nineteen twenty")));
  T->Preview()->SetColumn(T->GetColumn(1));
  T->Preview()->SetVisible(true);
  int Heights[3] = {};
  const int Counts[3] = {1, 3, 0};
  for (int I = 0; I < 3; ++I) {
    T->Preview()->SetMaxLineCount(Counts[I]);
    Pump();
    Heights[I] = T->ViewInfo()->NodesViewInfo()->RowOf(N)->PreviewHeight;
  }
  EXPECT_GT(Heights[1], Heights[0]);
  EXPECT_GT(Heights[2], Heights[1]);  // 0: as many lines as the text needs
  // Without automatic height: one line.
  T->Preview()->SetAutoHeight(false);
  Pump();
  EXPECT_EQ(T->ViewInfo()->NodesViewInfo()->RowOf(N)->PreviewHeight, Heights[0]);
}

TEST_F(TreeListViewTest, CategorizedGroupRowsShowOneCellAcrossTheRow) {
  TcxTreeList* T = MakeTree(2, 300, 200);
  TcxTreeListNode* Roads = Add(T, "Roads");
  Roads->SetValue(1, Variant(String("hidden in a group row")));
  Add(T, "Seestrasse", Roads)->SetValue(1, Variant(String("road")));
  Roads->Expand(false);
  T->OptionsView()->SetPaintStyle(tlpsCategorized);
  Pump();
  TcxTreeListNodesViewInfo* R = T->ViewInfo()->NodesViewInfo();
  TcxTreeListNodeViewInfo* G = R->RowOf(Roads);
  TcxTreeListNodeViewInfo* L = R->RowOf(Roads->GetFirstChild());
  ASSERT_TRUE(G && L);
  EXPECT_TRUE(G->IsGroup);
  EXPECT_FALSE(L->IsGroup);
  ASSERT_NE(G->GroupCell, nullptr);
  EXPECT_EQ(G->GroupCell->GetColumn(), T->GetColumn(0));  // no categorized column: the first shown
  EXPECT_EQ(G->GroupCell->DisplayRect.right, G->ContentRect.right);
  for (TcxTreeListEditCellViewInfo* C : G->Cells) EXPECT_FALSE(C->Visible);
  // The group cell is hit as a cell of the categorized column.
  const TRect GR = G->GroupCell->ClipRect;
  T->HitTest()->HitTestAt(GR.right - 10, (GR.top + GR.bottom) / 2, {});
  EXPECT_TRUE(T->HitTest()->HitCode(tlhc_HitAtColumn));
  EXPECT_EQ(T->HitTest()->HitColumn, T->GetColumn(0));
  // A categorized column of the application's choice; OnIsGroupNode decides per node.
  T->OptionsView()->SetCategorizedColumn(T->GetColumn(1));
  struct TGroups {
    void IsGroup(TObject*, TcxTreeListNode*, bool& AIsGroup) { AIsGroup = true; }
  } Groups;
  T->OnIsGroupNode = TcxTreeListIsGroupNodeEvent(&Groups, &TGroups::IsGroup);
  T->LayoutChanged();
  Pump();
  EXPECT_EQ(R->RowOf(Roads)->GroupCell->GetColumn(), T->GetColumn(1));
  EXPECT_TRUE(R->RowOf(Roads->GetFirstChild())->IsGroup);
  T->OnIsGroupNode = nullptr;
  T->OptionsView()->SetPaintStyle(tlpsStandard);
  Pump();
  EXPECT_EQ(R->RowOf(Roads)->GroupCell, nullptr);
}

TEST_F(TreeListViewTest, CellAutoHeightGrowsARowForAWrappedText) {
  TcxTreeList* T = MakeTree(2, 300, 300);
  T->GetColumn(1)->SetWidth(60);
  TcxTreeListNode* A = Add(T, "a");
  TcxTreeListNode* B = Add(T, "b");
  Pump();
  const int Line = T->ViewInfo()->DataLineHeight();
  T->OptionsView()->SetCellAutoHeight(true);
  Pump();
  TcxTreeListNodesViewInfo* R = T->ViewInfo()->NodesViewInfo();
  EXPECT_EQ(R->RowOf(A)->Height, Line);
  A->SetValue(1, Variant(String("first second third fourth fifth")));
  Pump();
  const int Tall = R->RowOf(A)->Height;
  EXPECT_GE(Tall, 2 * Line);
  EXPECT_EQ(R->RowOf(B)->Top, R->RowOf(A)->Top + Tall);
  EXPECT_EQ(R->RowOf(A)->Cells[0]->DisplayRect.bottom, R->RowOf(A)->Top + Tall);
  // At most the lines the control allows.
  T->OptionsView()->SetCellTextMaxLineCount(1);
  Pump();
  EXPECT_EQ(R->RowOf(A)->Height, Line);
}

TEST_F(TreeListViewTest, TheLastPageOfRowsOfDifferentHeightsIsFilledUpward) {
  TcxTreeList* T = MakeTree(2, 300, 200);
  T->BeginUpdate();
  for (int I = 0; I < 40; ++I) Add(T, std::to_string(I))->SetValue(1, Variant(I % 3 == 0 ? String("preview") : String()));
  T->EndUpdate();
  T->Preview()->SetColumn(T->GetColumn(1));
  T->Preview()->SetVisible(true);
  Pump();
  T->SetFocus();
  Key(VK_END, TShiftState{ssCtrl});
  TcxTreeListNodesViewInfo* R = T->ViewInfo()->NodesViewInfo();
  TcxTreeListNodeViewInfo* Last = R->Row(R->Count() - 1);
  EXPECT_EQ(Text(Last->Node), "39");
  // The last row ends inside the area, and no further row would have fitted above the first.
  EXPECT_LE(Last->Top + Last->Height, R->RowsRect.bottom);
  EXPECT_GT(R->Row(0)->Top - R->RowsRect.top + R->RowsRect.bottom - (Last->Top + Last->Height), -1);
  int Used = 0;
  for (int I = 0; I < R->Count(); ++I) Used += R->Row(I)->Height;
  EXPECT_GT(Used + T->ViewInfo()->DataLineHeight() * 2 + 4, R->RowsRect.bottom - R->RowsRect.top);
  Key(VK_HOME, TShiftState{ssCtrl});
  EXPECT_EQ(Text(R->Row(0)->Node), "0");
}

// Keys that measure a page of rows of different heights (Ctrl+End, Ctrl+Home, the page keys)
// leave every row on screen painted, whether the view scrolls or all rows already fit. Measuring
// once left the layout marked stale, and the next paint blanked the rows it repainted.
TEST_F(TreeListViewTest, KeysThatMeasureRowsOfDifferentHeightsLeaveEveryRowPainted) {
  // A row shows ink (text, lines or the selection) in its first cell; a blank row only white.
  auto Inked = [&](TcxTreeList* T, TcxTreeListNodeViewInfo* ARow) {
    const TRect C = ARow->Cells[0]->DisplayRect;
    for (int Y = C.top + 2; Y < C.bottom - 2; ++Y)
      for (int X = C.left + 2; X < C.right - 2; ++X) {
        const TPoint P = At(T, X, Y);
        if ((ScreenPixel(P.x, P.y) & 0x808080u) == 0) return true;
      }
    return false;
  };
  struct Case {
    int Nodes;
    UINT Key;
    TShiftState Shift;
  } Cases[] = {{6, VK_END, TShiftState{ssCtrl}}, {6, VK_HOME, TShiftState{ssCtrl}}, {6, VK_NEXT, {}},
               {40, VK_END, TShiftState{ssCtrl}}, {40, VK_NEXT, {}}, {40, VK_PRIOR, {}}};
  for (const Case& K : Cases) {
    TcxTreeList* T = MakeTree(2, 300, 200);
    T->OptionsView()->SetIndicator(true);
    T->BeginUpdate();
    for (int I = 0; I < K.Nodes; ++I)
      Add(T, "row " + std::to_string(I))->SetValue(1, Variant(I % 3 == 0 ? String("preview") : String()));
    T->EndUpdate();
    T->Preview()->SetColumn(T->GetColumn(1));
    T->Preview()->SetVisible(true);
    T->SetFocus();
    T->GetItem(K.Key == VK_PRIOR ? K.Nodes - 1 : 1)->SetFocused(true);
    Pump();
    Key(K.Key, K.Shift);
    TcxTreeListNodesViewInfo* R = T->ViewInfo()->NodesViewInfo();
    const std::string What = std::to_string(K.Nodes) + " nodes, key " + std::to_string(K.Key);
    ASSERT_GT(R->Count(), 0) << What;
    for (int I = 0; I < R->Count(); ++I) {
      if (R->Row(I)->Top + R->Row(I)->Height > R->RowsRect.bottom) continue;  // cut by the bottom
      EXPECT_TRUE(Inked(T, R->Row(I))) << What << ", row " << Text(R->Row(I)->Node);
    }
    delete T;
  }
}

}  // namespace
}  // namespace tltest
