// The lookup grid over a plain data controller: defaults and writers, layout, keys, header
// clicks, scrolling, hit tests, the mouse, auto-scroll on the test clock, and the guards around
// calls into user code.

#include <string>
#include <vector>

#include "ButtonTestUtil.h"
#include "LookupTestUtil.h"
#include "platform/win/Keys.h"
#include "platform/win/Screen.h"
#include "ui/foundation/cxLookAndFeelPainters.h"

using namespace lookuptest;

namespace {

std::vector<std::string> NumberedRows(int ACount) {
  std::vector<std::string> Rows;
  Rows.reserve(size_t(ACount));
  for (int I = 0; I < ACount; ++I) Rows.push_back("Name" + std::to_string(100000 + I) + "|F" + std::to_string(I % 7));
  return Rows;
}

class LookupGridTest : public estest::EditorSetTest {
protected:
  TcxLookupGrid* MakeGrid(int ARowCount, int AWidth = 250, int AHeight = 200) {
    Form = MakeForm(0, 0, 500, 400);
    Form->Show();
    Grid = new TcxLookupGrid(Form);
    Grid->SetParent(Form);
    Grid->SetBounds(10, 10, AWidth, AHeight);
    FillGrid(Grid, {"Name", "Feature"}, NumberedRows(ARowCount));
    Pump();
    return Grid;
  }
  TcxLookupGridViewInfo* VI() const { return Grid->ViewInfo(); }
  void Key(UINT AKey, UINT AModifier = 0) {
    Grid->SetFocus();
    Pump();
    if (AModifier) InjectKey(AModifier, true);
    InjectKeyPress(AKey);
    if (AModifier) InjectKey(AModifier, false);
    Pump();
  }
  void ClickAt(int X, int Y, UINT AModifier = 0) {
    const TPoint P = Grid->ClientToScreen(TPoint{X, Y});
    if (AModifier) InjectKey(AModifier, true);
    InjectClick(P.x, P.y);
    if (AModifier) InjectKey(AModifier, false);
    Pump();
  }
  // The middle of a laid-out row's first cell.
  TPoint RowPoint(int ARowIndex) const {
    TcxLookupGridRowViewInfo* Row = VI()->FindRow(ARowIndex);
    return Row ? TPoint{Row->Bounds.left + 5, (Row->Bounds.top + Row->Bounds.bottom) / 2} : TPoint{-1, -1};
  }
  TForm* Form = nullptr;
  TcxLookupGrid* Grid = nullptr;
};

TEST_F(LookupGridTest, DefaultsAndColumnWriters) {
  MakeGrid(3);
  EXPECT_EQ(Grid->Width(), 250);
  EXPECT_EQ(Grid->Height(), 200);
  EXPECT_EQ(Grid->Color(), clWindow);
  EXPECT_FALSE(Grid->PopupMode());
  TcxLookupGridOptions* O = Grid->Options();
  EXPECT_TRUE(O->ColumnSorting());
  EXPECT_EQ(O->GridLines(), glBoth);
  EXPECT_TRUE(O->RowSelect());
  EXPECT_TRUE(O->ShowHeader());
  EXPECT_FALSE(O->AnsiSort());
  EXPECT_FALSE(O->CaseInsensitive());
  O->SetCaseInsensitive(true);
  EXPECT_TRUE(O->CaseInsensitive());
  EXPECT_TRUE((Grid->DataController()->GetOptions() & 2) != 0);

  TcxLookupGridColumn* C = Grid->Columns()->Add();
  EXPECT_EQ(C->MinWidth(), 20);
  EXPECT_EQ(C->Width(), 64);
  EXPECT_FALSE(C->IsWidthStored());
  EXPECT_TRUE(C->Sorting());
  EXPECT_EQ(C->Caption(), "");
  EXPECT_FALSE(C->IsCaptionStored());
  EXPECT_EQ(C->HeaderAlignment(), taLeftJustify);
  EXPECT_EQ(C->SortOrder(), soNone);
  EXPECT_EQ(Grid->DataController()->GetItemCount(), 3);

  C->SetMinWidth(-5);
  EXPECT_EQ(C->MinWidth(), 0);
  EXPECT_EQ(C->Width(), 64);
  C->SetMinWidth(90);  // raises the width to it
  EXPECT_EQ(C->Width(), 90);
  C->SetWidth(30);  // below the minimum
  EXPECT_EQ(C->Width(), 90);
  EXPECT_TRUE(C->IsWidthStored());

  // Assign copies an assigned caption only, and the width only when assigned there.
  TcxLookupGridColumn* D = Grid->Columns()->Add();
  D->SetCaption("Before");
  Grid->Columns()->Items(0)->Assign(D);
  EXPECT_EQ(Grid->Columns()->Items(0)->Caption(), "Before");
  TcxLookupGridColumn* Plain = Grid->Columns()->Add();
  D->Assign(Plain);
  EXPECT_EQ(D->Caption(), "");
  EXPECT_FALSE(D->IsCaptionStored());
  EXPECT_EQ(D->Width(), 64);

  // Switching RowSelect on clears the focused column.
  O->SetRowSelect(false);
  Grid->FocusColumnByIndex(1);
  EXPECT_EQ(Grid->FocusedColumn(), Grid->Columns()->Items(1));
  O->SetRowSelect(true);
  EXPECT_EQ(Grid->FocusedColumn(), nullptr);
  Grid->SetFocusedColumn(Grid->Columns()->Items(1));
  EXPECT_EQ(Grid->FocusedColumn(), nullptr);

  // A removed column leaves the data controller.
  delete Plain;
  EXPECT_EQ(Grid->DataController()->GetItemCount(), 4);
}

TEST_F(LookupGridTest, HeaderBandWidthsAndFreeAreas) {
  MakeGrid(3);
  TcxLookAndFeelPainterClass P = Grid->LookAndFeel()->GetPainter();
  const TRect Client = Grid->GetClientBounds();
  const int HeaderHeight = P->HeaderHeightForFont(Grid->Canvas()->GetFontHeight(*Grid->Font()));
  EXPECT_EQ(VI()->HeadersRect.top, Client.top);
  EXPECT_EQ(VI()->HeadersRect.bottom - VI()->HeadersRect.top, HeaderHeight);
  // Two flexible columns share the width.
  ASSERT_EQ(VI()->Headers.size(), 2u);
  EXPECT_EQ(VI()->Headers[0]->Bounds.left, Client.left);
  EXPECT_EQ(VI()->Headers[1]->Bounds.right, Client.right);
  EXPECT_TRUE(RectIsEmpty(VI()->RightFreeArea));
  // Fixed columns keep their widths: the headers end there and the rest is a free area.
  for (int I = 0; I < 2; ++I) {
    Grid->Columns()->Items(I)->SetFixed(true);
    Grid->Columns()->Items(I)->SetWidth(50);
  }
  EXPECT_EQ(VI()->Headers[1]->Bounds.right, Client.left + 100);
  EXPECT_EQ(VI()->HeadersRect.right, Client.left + 100);
  EXPECT_EQ(VI()->RightFreeArea, (TRect{Client.left + 100, Client.top, Client.right, Client.bottom}));
  // Three rows do not fill the grid: a bottom free area below them.
  EXPECT_EQ(VI()->BottomFreeArea.top, VI()->RowsRect.bottom);
  EXPECT_EQ(VI()->BottomFreeArea.bottom, Client.bottom);
  // Without the header the band has no height but still fixes the widths; rows start at the top.
  Grid->Options()->SetShowHeader(false);
  EXPECT_EQ(VI()->HeadersRect.bottom, VI()->HeadersRect.top);
  EXPECT_EQ(VI()->Headers[1]->Bounds.right, Client.left + 100);
  EXPECT_EQ(VI()->Rows[0]->Bounds.top, Client.top);
}

TEST_F(LookupGridTest, RowBordersFollowTheGridLines) {
  MakeGrid(3);
  const int H = VI()->RowMinHeight();
  ASSERT_GT(H, 2);
  struct TCase {
    TcxGridLines Lines;
    bool CellRight, RowRight, RowBottom, LastRowBottom;
  };
  const TCase Cases[] = {{glBoth, true, true, true, true},
                         {glNone, false, false, false, false},
                         {glHorizontal, false, true, true, true},
                         {glVertical, true, true, false, true}};
  for (const TCase& C : Cases) {
    Grid->Options()->SetGridLines(C.Lines);
    ASSERT_EQ(VI()->Rows.size(), 3u);
    TcxLookupGridRowViewInfo* First = VI()->Rows[0].get();
    TcxLookupGridRowViewInfo* Last = VI()->Rows[2].get();
    const int Index = int(C.Lines);
    EXPECT_EQ(First->Items(0)->Borders.Contains(bRight), C.CellRight) << Index;
    EXPECT_FALSE(First->Items(1)->Borders.Contains(bRight)) << Index;
    EXPECT_EQ(First->Borders.Contains(bRight), C.RowRight) << Index;
    EXPECT_EQ(First->Borders.Contains(bBottom), C.RowBottom) << Index;
    EXPECT_EQ(Last->Borders.Contains(bBottom), C.LastRowBottom) << Index;
    EXPECT_EQ(First->Bounds.bottom - First->Bounds.top, H + (C.RowBottom ? 1 : 0)) << Index;
    EXPECT_EQ(First->ContentBounds.right, First->Bounds.right - (C.RowRight ? 1 : 0)) << Index;
    // Cells touch without lines.
    EXPECT_EQ(First->Items(0)->ContentBounds.right, First->Items(1)->Bounds.left - (C.CellRight ? 1 : 0)) << Index;
  }
  // glVertical: no bottom line when the last row ends exactly on the client bottom.
  Grid->Options()->SetGridLines(glVertical);
  const int Bottom = VI()->Rows[2]->Bounds.bottom - 1;  // without its line
  Grid->SetBounds(Grid->Left(), Grid->Top(), Grid->Width(), Grid->Height() - (Grid->GetClientBounds().bottom - Bottom));
  Pump();
  ASSERT_EQ(VI()->Rows.size(), 3u);
  EXPECT_EQ(VI()->Rows[2]->Bounds.bottom, Grid->GetClientBounds().bottom);
  EXPECT_FALSE(VI()->Rows[2]->Borders.Contains(bBottom));
}

TEST_F(LookupGridTest, ColoursFollowTheSelectionMarkAndTheFocusedColumn) {
  MakeGrid(5);
  TcxCustomDataController* DC = Grid->DataController();
  const auto Background = [&](int ARow, int ACell) {
    return VI()->FindRow(ARow)->Items(ACell)->EditViewInfo->BackgroundColor;
  };
  DC->FocusRow(1);
  DC->SetFocusedSelected(false);
  EXPECT_EQ(Background(1, 0), Grid->Color());
  DC->SetFocusedSelected(true);
  EXPECT_EQ(Background(1, 0), VI()->GetSelectionColor());
  EXPECT_EQ(Background(1, 1), VI()->GetSelectionColor());
  EXPECT_EQ(Background(2, 0), Grid->Color());
  // A focused column keeps its cell of the highlighted row in the normal colours.
  Grid->Options()->SetRowSelect(false);
  Grid->FocusColumnByIndex(1);
  EXPECT_EQ(Background(1, 0), VI()->GetSelectionColor());
  EXPECT_EQ(Background(1, 1), Grid->Color());
  EXPECT_EQ(VI()->FindRow(1)->Items(1)->EditViewInfo->TextColor, Grid->Font()->Color());
}

TEST_F(LookupGridTest, HeightsForRowsAndSnapping) {
  MakeGrid(20);
  const int Header = VI()->HeadersRect.bottom - VI()->HeadersRect.top;
  const int Step = VI()->RowMinHeight() + 1;
  const int Border = Grid->LookAndFeel()->GetPainter()->BorderWidth();
  EXPECT_EQ(Grid->GetHeightForRows(3), Header + 3 * Step + 2 * Border);
  EXPECT_EQ(Grid->SnapHeightToRows(Grid->GetHeightForRows(3) + Step - 1), Grid->GetHeightForRows(3));
  EXPECT_EQ(Grid->SnapHeightToRows(1), Grid->GetHeightForRows(1));
  Grid->SetPopupMode(true);
  EXPECT_EQ(Grid->GetHeightForRows(3), Header + 3 * Step);
  Grid->Options()->SetGridLines(glNone);
  EXPECT_EQ(Grid->GetHeightForRows(3), Header + 3 * (Step - 1));
  Grid->Options()->SetShowHeader(false);
  EXPECT_EQ(Grid->GetHeightForRows(2), 2 * (Step - 1));
  // A grid of exactly that height shows that many whole rows.
  Grid->SetBounds(Grid->Left(), Grid->Top(), Grid->Width(), Grid->GetHeightForRows(4));
  Pump();
  EXPECT_EQ(Grid->VisibleRowCount(), 4);
  EXPECT_EQ(VI()->PartVisibleRowCount, 4);
}

TEST_F(LookupGridTest, VisibleRowsAndTheTopRowFit) {
  MakeGrid(100);
  const int Step = VI()->RowMinHeight() + 1;
  const TRect Client = Grid->GetClientBounds();
  const int Room = Client.bottom - VI()->HeadersRect.bottom;
  EXPECT_EQ(VI()->VisibleRowCount, Room / Step);
  EXPECT_EQ(VI()->PartVisibleRowCount, Room % Step ? Room / Step + 1 : Room / Step);
  EXPECT_EQ(VI()->VisibleRowsRect.bottom, VI()->HeadersRect.bottom + VI()->VisibleRowCount * Step);
  // Scrolling to the end leaves no empty band under the last row.
  Grid->SetTopRowIndex(99);
  EXPECT_EQ(Grid->TopRowIndex(), 100 - VI()->VisibleRowCount);
  EXPECT_EQ(VI()->Rows.back()->RowIndex, 99);
  // Clamps.
  Grid->SetTopRowIndex(-10);
  EXPECT_EQ(Grid->TopRowIndex(), 0);
  Grid->SetTopRowIndex(1000);
  EXPECT_EQ(Grid->TopRowIndex(), 100 - VI()->VisibleRowCount);
  // A client smaller than one row: one partly visible row counts as visible.
  Grid->SetBounds(Grid->Left(), Grid->Top(), Grid->Width(), VI()->HeadersRect.bottom + Step / 2 + 2);
  Pump();
  EXPECT_EQ(VI()->PartVisibleRowCount, 1);
  EXPECT_EQ(VI()->VisibleRowCount, 1);
}

TEST_F(LookupGridTest, PageScrollWithOneAndManyVisibleRows) {
  MakeGrid(100);
  const int Step = VI()->RowMinHeight() + 1;
  struct TCase {
    int Rows;       // visible rows wanted
    int PageStep;   // rows a page scroll moves
  };
  const TCase Cases[] = {{1, 1}, {8, 7}};
  for (const TCase& C : Cases) {
    const int Wanted = VI()->HeadersRect.bottom + C.Rows * Step;
    Grid->SetBounds(Grid->Left(), Grid->Top(), Grid->Width(), Grid->Height() - (Grid->GetClientBounds().bottom - Wanted));
    Pump();
    ASSERT_EQ(Grid->VisibleRowCount(), C.Rows);
    Grid->SetTopRowIndex(10);
    Grid->ScrollPageDown();
    EXPECT_EQ(Grid->TopRowIndex(), 10 + C.PageStep) << C.Rows;
    Grid->ScrollPageUp();
    EXPECT_EQ(Grid->TopRowIndex(), 10) << C.Rows;
  }
}

TEST_F(LookupGridTest, ScrollBarCodes) {
  MakeGrid(100);
  Grid->SetTopRowIndex(10);
  const int Visible = Grid->VisibleRowCount();
  struct TCase {
    TScrollCode Code;
    int Position;
    int Top;
  };
  const TCase Cases[] = {{scLineDown, 0, 11},          {scLineUp, 0, 10},     {scPageDown, 0, 10 + Visible - 1},
                         {scPageUp, 0, 10},            {scTrack, 40, 40},     {scPosition, 5, 40},
                         {scTop, 0, 40}};
  for (const TCase& C : Cases) {
    int Position = C.Position;
    Grid->HandleScroll(sbVertical, C.Code, Position);
    EXPECT_EQ(Grid->TopRowIndex(), C.Top) << int(C.Code);
    EXPECT_EQ(Position, Grid->TopRowIndex()) << int(C.Code);
  }
}

TEST_F(LookupGridTest, KeysByRowSelectAndCtrl) {
  MakeGrid(100);
  Grid->DataController()->FocusRow(0);
  Key(VK_DOWN);
  EXPECT_EQ(Grid->FocusedRowIndex(), 1);
  EXPECT_TRUE(Grid->DataController()->IsRowSelected(1));
  Key(VK_UP);
  Key(VK_UP);
  EXPECT_EQ(Grid->FocusedRowIndex(), 0);
  Key(VK_END);  // RowSelect: the last row
  EXPECT_EQ(Grid->FocusedRowIndex(), 99);
  EXPECT_EQ(Grid->TopRowIndex(), 100 - Grid->VisibleRowCount());
  Key(VK_HOME);
  EXPECT_EQ(Grid->FocusedRowIndex(), 0);
  // Page down goes to the last fully visible row, then a page further.
  const int Visible = Grid->VisibleRowCount();
  Key(VK_NEXT);
  EXPECT_EQ(Grid->FocusedRowIndex(), Visible - 1);
  Key(VK_NEXT);
  EXPECT_EQ(Grid->FocusedRowIndex(), 2 * Visible - 2);
  Key(VK_PRIOR);
  EXPECT_EQ(Grid->FocusedRowIndex(), Grid->TopRowIndex());
  // Without RowSelect Home/End/Left/Right move the focused column; Ctrl keeps the rows.
  Grid->Options()->SetRowSelect(false);
  Key(VK_END);
  EXPECT_EQ(Grid->FocusedColumn(), Grid->Columns()->Items(1));
  Key(VK_LEFT);
  EXPECT_EQ(Grid->FocusedColumn(), Grid->Columns()->Items(0));
  Key(VK_LEFT);
  EXPECT_EQ(Grid->FocusedColumn(), Grid->Columns()->Items(0));
  Key(VK_RIGHT);
  EXPECT_EQ(Grid->FocusedColumn(), Grid->Columns()->Items(1));
  Key(VK_HOME);
  EXPECT_EQ(Grid->FocusedColumn(), Grid->Columns()->Items(0));
  Key(VK_END, VK_CONTROL);
  EXPECT_EQ(Grid->FocusedRowIndex(), 99);
  Key(VK_HOME, VK_CONTROL);
  EXPECT_EQ(Grid->FocusedRowIndex(), 0);
}

TEST_F(LookupGridTest, AnEmptyGridFocusesNothingAndStillHasARowHeight) {
  MakeGrid(0);
  Key(VK_DOWN);
  Key(VK_UP);
  EXPECT_EQ(Grid->FocusedRowIndex(), -1);
  EXPECT_EQ(Grid->SnapHeightToRows(0), Grid->GetHeightForRows(1));
  EXPECT_FALSE(Grid->IsVScrollBarVisible());
}

TEST_F(LookupGridTest, HeaderClicksSort) {
  MakeGrid(5);
  TcxLookupGridColumn* Name = Grid->Columns()->Items(0);
  TcxLookupGridColumn* Feature = Grid->Columns()->Items(1);
  const TPoint NameHeader{VI()->Headers[0]->Bounds.left + 5, VI()->Headers[0]->Bounds.top + 3};
  const TPoint FeatureHeader{VI()->Headers[1]->Bounds.left + 5, VI()->Headers[1]->Bounds.top + 3};
  ClickAt(NameHeader.x, NameHeader.y);
  EXPECT_EQ(Name->SortOrder(), soAscending);
  ClickAt(NameHeader.x, NameHeader.y);
  EXPECT_EQ(Name->SortOrder(), soDescending);
  EXPECT_EQ(Grid->DataController()->GetRowRecordIndex(0), 4);
  // Shift adds a second sort column; a plain click replaces the sorting.
  ClickAt(FeatureHeader.x, FeatureHeader.y, VK_SHIFT);
  EXPECT_EQ(Name->SortOrder(), soDescending);
  EXPECT_EQ(Feature->SortOrder(), soAscending);
  ClickAt(FeatureHeader.x, FeatureHeader.y);
  EXPECT_EQ(Name->SortOrder(), soNone);
  EXPECT_EQ(Feature->SortOrder(), soDescending);
  // Ctrl removes it.
  ClickAt(FeatureHeader.x, FeatureHeader.y, VK_CONTROL);
  EXPECT_EQ(Feature->SortOrder(), soNone);
  // Sorting off (the grid's or the column's): nothing changes.
  Grid->Options()->SetColumnSorting(false);
  ClickAt(NameHeader.x, NameHeader.y);
  EXPECT_EQ(Name->SortOrder(), soNone);
  Grid->Options()->SetColumnSorting(true);
  Name->SetSorting(false);
  ClickAt(NameHeader.x, NameHeader.y);
  EXPECT_EQ(Name->SortOrder(), soNone);
  // The header shows the order.
  Feature->SetSortOrder(soAscending);
  EXPECT_EQ(VI()->Headers[1]->SortOrder, soAscending);
}

TEST_F(LookupGridTest, HitTests) {
  MakeGrid(100);
  const TcxLookupGridHitInfo Header = Grid->HitTest(TPoint{VI()->Headers[1]->Bounds.left + 2, 3});
  EXPECT_EQ(Header.Kind, lghtHeader);
  EXPECT_EQ(Header.ColumnIndex, 1);
  const TPoint P = RowPoint(3);
  const TcxLookupGridHitInfo Row = Grid->HitTest(P);
  EXPECT_EQ(Row.Kind, lghtRow);
  EXPECT_EQ(Row.RowIndex, 3);
  EXPECT_EQ(Row.ColumnIndex, 0);
  EXPECT_TRUE(Grid->IsPointOverRow(P));
  const TcxLookupGridHitInfo Outside = Grid->HitTest(TPoint{-1, P.y});
  EXPECT_EQ(Outside.Kind, lghtNone);
  EXPECT_FALSE(Grid->IsPointOverRow(TPoint{P.x, 3}));
}

struct TCloseUpLog {
  std::vector<bool> Accepts;
  TcxLookupGrid** FreeOnCloseUp = nullptr;
  void CloseUp(TObject*, bool AAccept) {
    Accepts.push_back(AAccept);
    if (FreeOnCloseUp) {
      delete *FreeOnCloseUp;
      *FreeOnCloseUp = nullptr;
    }
  }
};

TEST_F(LookupGridTest, ReleaseInTheRowsAcceptsOutsideRefuses) {
  MakeGrid(100);
  TCloseUpLog Log;
  Grid->OnCloseUpNotify = TcxLookupGridCloseUpEvent(&Log, &TCloseUpLog::CloseUp);
  const TPoint P = Grid->ClientToScreen(RowPoint(2));
  InjectClick(P.x, P.y);
  Pump();
  EXPECT_EQ(Grid->FocusedRowIndex(), 2);
  ASSERT_EQ(Log.Accepts.size(), 1u);
  EXPECT_TRUE(Log.Accepts[0]);
  // Press in the rows, release beside the grid: refused.
  InjectMouseMove(P.x, P.y);
  InjectMouseButton(0, true);
  Pump();
  const TPoint Beside = Grid->ClientToScreen(TPoint{Grid->Width() + 20, 5});
  InjectMouseMove(Beside.x, Beside.y);
  InjectMouseButton(0, false);
  Pump();
  ASSERT_EQ(Log.Accepts.size(), 2u);
  EXPECT_FALSE(Log.Accepts[1]);
  // Enter reports an accepted close-up too.
  Key(VK_RETURN);
  ASSERT_EQ(Log.Accepts.size(), 3u);
  EXPECT_TRUE(Log.Accepts[2]);
}

// A close-up handler may free the grid (the editor closes and frees its settings): the grid
// stops quietly.
TEST_F(LookupGridTest, AHandlerThatFreesTheGridEndsTheMouseAndKeyHandling) {
  MakeGrid(10);
  TCloseUpLog Log;
  Log.FreeOnCloseUp = &Grid;
  Grid->OnCloseUpNotify = TcxLookupGridCloseUpEvent(&Log, &TCloseUpLog::CloseUp);
  const TPoint P = Grid->ClientToScreen(RowPoint(1));
  InjectClick(P.x, P.y);
  Pump();
  EXPECT_EQ(Grid, nullptr);
  ASSERT_EQ(Log.Accepts.size(), 1u);
  MakeGrid(10);
  Log.FreeOnCloseUp = &Grid;
  Grid->OnCloseUpNotify = TcxLookupGridCloseUpEvent(&Log, &TCloseUpLog::CloseUp);
  Grid->SetFocus();
  Pump();
  InjectKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(Grid, nullptr);
}

struct TSortingLog {
  TcxLookupGrid** Grid = nullptr;
  int Count = 0;
  void SortingChanged(TcxCustomDataController*) {
    ++Count;
    delete *Grid;
    *Grid = nullptr;
  }
};

TEST_F(LookupGridTest, ASortingHandlerThatFreesTheGridEndsTheHeaderClick) {
  MakeGrid(10);
  TSortingLog Log{&Grid};
  Grid->DataController()->OnSortingChanged = TcxDataControllerNotifyEvent(&Log, &TSortingLog::SortingChanged);
  const TPoint P = Grid->ClientToScreen(TPoint{VI()->Headers[0]->Bounds.left + 5, 3});
  InjectClick(P.x, P.y);
  Pump();
  EXPECT_EQ(Log.Count, 1);
  EXPECT_EQ(Grid, nullptr);
}

TEST_F(LookupGridTest, PopupHoverFollowsOnlyARealMove) {
  MakeGrid(100);
  Grid->SetPopupMode(true);
  Pump();
  Grid->DataController()->FocusRow(0);
  const TPoint P = Grid->ClientToScreen(RowPoint(4));
  InjectMouseMove(P.x, P.y);
  Pump();
  EXPECT_EQ(Grid->FocusedRowIndex(), 4);
  EXPECT_TRUE(Grid->DataController()->IsRowSelected(4));
  // A move message without movement (as when the drop-down opens under a resting mouse) is inert.
  Grid->DataController()->FocusRow(0);
  Grid->RememberCursorPos();
  const TPoint Client = Grid->ScreenToClient(P);
  SendMessage(Grid->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(Client.x, Client.y));
  Pump();
  EXPECT_EQ(Grid->FocusedRowIndex(), 0);
  // Outside popup mode a move without a button does nothing.
  Grid->SetPopupMode(false);
  Pump();
  const TPoint Q = Grid->ClientToScreen(RowPoint(6));
  InjectMouseMove(Q.x, Q.y);
  Pump();
  EXPECT_EQ(Grid->FocusedRowIndex(), 0);
}

TEST_F(LookupGridTest, AutoScrollRunsOnTheClockWhileTheButtonIsHeldOutsideTheRows) {
  MakeGrid(100);
  const TPoint P = Grid->ClientToScreen(RowPoint(2));
  InjectMouseMove(P.x, P.y);
  InjectMouseButton(0, true);
  Pump();
  ASSERT_TRUE(Grid->IsPressedInRows());
  // Below the rows: each 50 ms tick focuses the row two below the last visible one.
  const TPoint Below = Grid->ClientToScreen(TPoint{20, Grid->Height() + 30});
  InjectMouseMove(Below.x, Below.y);
  Pump();
  EXPECT_EQ(Grid->AutoScrollDirection(), 2);
  ASSERT_NE(Grid->AutoScrollTimer(), nullptr);
  EXPECT_EQ(Grid->AutoScrollTimer()->Interval(), 50u);
  const int Top = Grid->TopRowIndex();
  Wait(50);
  EXPECT_EQ(Grid->TopRowIndex(), Top + 2);
  Wait(50);
  EXPECT_EQ(Grid->TopRowIndex(), Top + 4);
  EXPECT_FALSE(Grid->DataController()->IsRowSelected(Grid->FocusedRowIndex()));
  // Above: one row up per tick.
  const TPoint Above = Grid->ClientToScreen(TPoint{20, -30});
  InjectMouseMove(Above.x, Above.y);
  Pump();
  EXPECT_EQ(Grid->AutoScrollDirection(), 1);
  Wait(50);
  EXPECT_EQ(Grid->TopRowIndex(), Top + 3);
  // Back inside: the timer stops and the row under the mouse is focused.
  InjectMouseMove(P.x, P.y);
  Pump();
  EXPECT_EQ(Grid->AutoScrollDirection(), 0);
  EXPECT_EQ(Grid->AutoScrollTimer(), nullptr);
  // Outside again, then the release stops it; so does a capture loss.
  InjectMouseMove(Below.x, Below.y);
  Pump();
  EXPECT_EQ(Grid->AutoScrollDirection(), 2);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(Grid->AutoScrollDirection(), 0);
  EXPECT_FALSE(Grid->IsPressedInRows());
  InjectMouseMove(P.x, P.y);
  InjectMouseButton(0, true);
  Pump();
  InjectMouseMove(Below.x, Below.y);
  Pump();
  ASSERT_EQ(Grid->AutoScrollDirection(), 2);
  ReleaseCapture();
  Pump();
  EXPECT_EQ(Grid->AutoScrollDirection(), 0);
  EXPECT_FALSE(Grid->IsPressedInRows());
  InjectMouseButton(0, false);
  Pump();
}

// Only the rows that can be seen are calculated, a focus move recalculates the rows it touches,
// and the row height is measured once per change of the columns, the font or the settings.
TEST_F(LookupGridTest, WorkFollowsTheVisibleRowsNotTheRowCount) {
  MakeGrid(100000);
  const int Visible = VI()->PartVisibleRowCount;
  ASSERT_GT(Visible, 0);
  VI()->CalculatedCellCount = 0;
  const long Measured = VI()->RowHeightMeasureCount;
  Grid->SetTopRowIndex(50000);
  EXPECT_LE(VI()->CalculatedCellCount, 2L * 3 * Visible);  // the fit lays out twice at most
  VI()->CalculatedCellCount = 0;
  Grid->DataController()->FocusRow(50001);
  EXPECT_LE(VI()->CalculatedCellCount, 2L * 2);
  Grid->SetTopRowIndex(99999);
  Grid->ScrollPageUp();
  EXPECT_EQ(VI()->RowHeightMeasureCount, Measured);
  Grid->Font()->SetSize(Grid->Font()->Size() + 2);
  Pump();
  EXPECT_EQ(VI()->RowHeightMeasureCount, Measured + 1);
}

}  // namespace
