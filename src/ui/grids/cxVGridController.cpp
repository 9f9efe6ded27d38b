// The vertical grid's input: hit test, cell navigator, drag image cursor and the controller
// (focus moves, expanding, in-place editing, row tracking, sizing and dragging rows).

#include <algorithm>

#include "platform/vcl/Controls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Keys.h"
#include "ui/grids/cxVGridController.h"
#include "ui/grids/cxVGridInternal.h"

// ---- Hit test --------------------------------------------------------------------------------------------------

TcxCustomVerticalGrid* TcxvgHitTest::Grid() const { return static_cast<TcxCustomVerticalGrid*>(EditingControl()); }

bool TcxvgHitTest::HitInHeader() const {
  return HitAt(vghc_HitCaption) || HitAt(vghc_HitHeader) || HitAt(vghc_HitCaptionImage) || HitAt(vghc_HitExpandButton);
}

void TcxvgHitTest::HitTestPoint(int X, int Y) { HitTestAt(X, Y, Shift); }

bool TcxvgHitTest::DesignHitTest(int X, int Y, TShiftState AShift) {
  HitTestAt(X, Y, AShift);
  if (AShift.Contains(ssCtrl) || AShift.Contains(ssAlt)) return false;
  bool V = false;
  return Grid()->DragAndDropState() != ddsNone || IsSizingArea(V) || HitInHeader();
}

void TcxvgHitTest::DoCalculate() {
  RowUnderPoint = nullptr;
  ItemUnderPoint = nullptr;
  BandUnderPoint = -1;
  CellUnderPoint = -1;
  HitState &= 3;
  TcxCustomVerticalGrid* G = Grid();
  PointInClient = RectContainsPoint(G->GetClientBounds(), HitPoint);
  if (IsOverCustomizingForm())
    SetHitCode(vghc_HitCustomizingForm);
  else if (PointInClient && G->VGViewInfo())
    CalcBandsHitTest(G->VGViewInfo());
  SetHitItem(ItemUnderPoint);
}

bool TcxvgHitTest::IsOverCustomizingForm() {
  TcxVerticalGridCustomizing* C = Grid()->Customizing();
  if (!C || !C->Visible() || !Grid()->HandleAllocated()) return false;
  return C->IsPointOverLists(Grid()->ClientToScreen(HitPoint));
}

void TcxvgHitTest::CalcBandsHitTest(TcxvgCustomViewInfo* VI) {
  TcxCustomVerticalGrid* G = Grid();
  const TRect C = VI->ClientRect();
  for (int B = 0; B < VI->RectLists.BandRects.Count(); ++B) {
    const TRect& Band = VI->RectLists.BandRects[B];
    if (B == 0) {
      if ((G->OptionsBehavior()->HeaderSizing() || G->IsDesigning()) && VI->ShowHeaders) {
        const int L = Band.left + VI->ShownHeaderWidth;
        if (RectContainsPoint(TRect{L, C.top, L + VI->DividerLineWidth + 2, C.bottom}, HitPoint)) {
          SetHitCode(vghc_HitDivider);
          return;
        }
      }
      if (G->CanBandSizing() && RectContainsPoint(VI->GetBandSizingRect(), HitPoint)) {
        SetHitCode(vghc_HitBandSizing);
        return;
      }
    }
    if (RectContainsPoint(TRect{Band.left, C.top, Band.right, C.bottom}, HitPoint)) {
      BandUnderPoint = B;
      break;
    }
  }
  if (G->OptionsBehavior()->RowSizing())
    for (TcxCustomRowViewInfo* R : VI->RowViewInfoList) {
      if (!R->Row()->Options()->CanResized()) continue;
      const TRect S{R->RowRect.left, R->RowRect.bottom - 1, R->RowRect.right,
                    std::min(int(R->RowRect.bottom + 1), int(C.bottom))};
      if (RectContainsPoint(S, HitPoint)) {
        SetHitCode(vghc_HitRowSizing);
        RowUnderPoint = R->Row();
        return;
      }
    }
  for (TcxCustomRowViewInfo* R : VI->RowViewInfoList) {
    TRect Ext = R->RowRect;
    Ext.bottom += VI->HorzGridLineWidth;
    Ext.right += VI->VertGridLineWidth;
    if (!RectContainsPoint(Ext, HitPoint)) continue;
    RowUnderPoint = R->Row();
    if (!CalcHeaderHitTest(R->HeaderInfo()) && RectContainsPoint(R->ValueRect, HitPoint)) CalcValuesHitTest(R);
    return;
  }
  SetHitCode(vghc_HitEmpty);
}

bool TcxvgHitTest::CalcHeaderHitTest(TcxCustomRowHeaderInfo* H) {
  if (!RectContainsPoint(H->HeaderBounds, HitPoint)) return false;
  if (RectContainsPoint(H->ExpandButtonBounds, HitPoint)) {
    SetHitCode(vghc_HitExpandButton);
    return true;
  }
  if (RectContainsPoint(H->HeaderCellsBounds, HitPoint))
    for (int I = 0; I < H->CaptionsInfo.Count(); ++I) {
      TcxRowCaptionInfo* C = H->CaptionsInfo.Items(I);
      if (RectContainsPoint(C->ImageBounds, HitPoint)) {
        SetHitCode(vghc_HitCaptionImage);
        CellUnderPoint = C->CellIndexInRow;
        return true;
      }
      if (RectContainsPoint(C->CaptionBounds, HitPoint)) {
        SetHitCode(vghc_HitCaption);
        CellUnderPoint = C->CellIndexInRow;
        ItemUnderPoint = C;
        return true;
      }
    }
  SetHitCode(vghc_HitHeader);
  return true;
}

void TcxvgHitTest::CalcValuesHitTest(TcxCustomRowViewInfo* R) {
  auto* C = static_cast<TcxvgController*>(Controller());
  for (int I = 0; I < R->ValueCount(); ++I) {
    TcxRowValueInfo* V = R->Values(I);
    if (!RectContainsPoint(V->ClipRect, HitPoint)) continue;
    SetHitCode(vghc_HitValue);
    if (!C->StepThroughCells()) {
      ItemUnderPoint = V;
      CellUnderPoint = V->CellIndexInRow;
    }
    return;
  }
}

bool TcxvgHitTest::IsSizingArea(bool& AVertical) {
  AVertical = HitAt(vghc_HitRowSizing);
  return HitAt(vghc_HitRowSizing) || HitAt(vghc_HitBandSizing) || HitAt(vghc_HitDivider);
}

TCursor TcxvgHitTest::GetCurrentCursor() {
  TcxCustomVerticalGrid* G = Grid();
  const TCursor Inherited = TcxCustomHitTestController::GetCurrentCursor();
  bool V = false;
  if ((G->DragAndDropState() != ddsNone && !dynamic_cast<TcxSizingDragAndDropObject*>(G->DragAndDropObject())) ||
      Inherited != crDefault || !IsSizingArea(V))
    return Inherited;
  return V ? crVSplit : crHSplit;
}

bool TcxvgHitTest::CanDragRow() {
  bool V = false;
  return Grid()->DragMode() == dmAutomatic && RowUnderPoint && RowUnderPoint->Options()->Moving() &&
         HitAt(vghc_HitCaption) && !IsSizingArea(V);
}

// ---- Cell navigator --------------------------------------------------------------------------------------------

TcxvgCellNavigator::TcxvgCellNavigator(TcxCustomControlController* AOwner) : TcxCustomCellNavigator(AOwner) {
  DownOnTab = true;
  DownOnEnter = true;
}

TcxvgController* TcxvgCellNavigator::VGController() const { return static_cast<TcxvgController*>(Controller()); }

namespace {
bool VGridCellTakesFocus(TcxCustomRow* ARow, int ACell) {
  TcxCellEdit* E = ARow ? ARow->GetEditContainer(ACell) : nullptr;
  return E && E->CanFocus() && E->CanTabStop();
}
}  // namespace

void TcxvgCellNavigator::CalcNextRow(bool AForward, int& ARow, int& ACol) {
  TcxvgController* C = VGController();
  TcxvgCustomViewInfo* VI = C->ViewInfo();
  const int Step = AForward ? 1 : -1;
  TcxCustomRow* Cur = VI->GetShownRow(ARow);
  if (C->StepThroughCells() && Cur) {
    const int Cells = Cur->GetEditContainerCount();
    for (int Col = ACol + Step; Col >= 0 && Col < Cells; Col += Step)
      if (VGridCellTakesFocus(Cur, Col)) {
        ACol = Col;
        return;
      }
  }
  int R = ARow;
  for (;;) {
    R += Step;
    TcxCustomRow* Row = VI->GetShownRow(R);
    if (!Row) return;
    if (Row->CanFocus() && Row->Options()->TabStop()) break;
  }
  ARow = R;
  TcxCustomRow* Row = VI->GetShownRow(R);
  const int Cells = Row->GetEditContainerCount();
  if (Cells == 0) return;
  int Col = (Cells == 1 || AForward) ? 0 : Cells - 1;
  while (Col >= 0 && Col < Cells && !VGridCellTakesFocus(Row, Col)) Col += Cells == 1 || AForward ? 1 : -1;
  ACol = Col >= 0 && Col < Cells ? Col : 0;
}

TcxCustomInplaceEditContainer* TcxvgCellNavigator::GetItem(int ARow, int ACol) {
  TcxCustomRow* Row = VGController()->ViewInfo()->GetShownRow(ARow);
  if (!Row || Row->GetEditContainerCount() == 0 || ACol < 0) return nullptr;
  return Row->GetEditContainer(ACol % Row->GetEditContainerCount());
}

int TcxvgCellNavigator::GetCount(int ARow) {
  TcxCustomRow* Row = VGController()->ViewInfo()->GetShownRow(ARow);
  return Row ? Row->GetEditContainerCount() : 0;
}

void TcxvgCellNavigator::Init(int& ARow, int& ACol, int& ARowCount) {
  TcxvgController* C = VGController();
  ARowCount = C->ViewInfo()->ShownRowCount();
  ARow = C->ActiveRow() ? C->ActiveRow()->VisibleIndex() : -1;
  if (C->ActiveCellIndex() < 0)
    ACol = -1;
  else
    ACol = std::max(0, C->GetFocusedRecordIndex()) * std::max(1, C->ActiveRow() ? C->ActiveRow()->GetEditContainerCount() : 1) +
           C->ActiveCellIndex();
}

void TcxvgCellNavigator::SetFocusedCell(int ARow, int ACol, TShiftState) {
  TcxvgController* C = VGController();
  TcxCustomRow* Row = C->ViewInfo()->GetShownRow(ARow);
  if (!Row) return;
  const int Cells = std::max(1, Row->GetEditContainerCount());
  C->SetFocusedRowAndCell(Row, std::max(ACol, 0) % Cells);
}

void TcxvgCellNavigator::MoveFocus(bool AForward, bool AVertical, TShiftState Shift) {
  TcxCustomCellNavigator::MoveFocus(AForward, AVertical, Shift);
}

// ---- Drag image ------------------------------------------------------------------------------------------------

void TcxvgDragImageHelper::DragAndDrop(const TPoint& P) {
  TcxDragImageHelper::DragAndDrop(P);
  auto* G = dynamic_cast<TcxCustomVerticalGrid*>(DragControl());
  if (!G) return;
  const TPoint L = G->ScreenToClient(P);
  TcxvgController* C = G->VGController();
  C->HitTest()->HitTestPoint(L.x, L.y);
  if (!C->HitTest()->HitAt(vghc_HitCustomizingForm) && C->AutoScroller()) C->AutoScroller()->Check(L);
  G->SetDragCursor(GetDragCursor(L));
}

TCursor TcxvgDragImageHelper::GetDragCursor(const TPoint&) {
  auto* G = dynamic_cast<TcxCustomVerticalGrid*>(DragControl());
  if (!G) return crDefault;
  TcxvgHitTest* H = G->VGController()->HitTest();
  if (H->HitAt(vghc_HitCustomizingForm)) return crDrag;
  if (!H->PointInClient) return crcxVGridNoDrag;
  if (H->HitAt(vghc_HitCaption)) return crcxVGridAddChild;
  if (H->HitAt(vghc_HitEmpty)) return crcxVGridAdd;
  return crcxVGridInsert;
}

// ---- Controller ----------------------------------------------------------------------------------------------------

TcxvgController::TcxvgController(TcxEditingControl* AOwner) : TcxCustomControlController(AOwner) {
  FScroller = std::make_unique<TcxvgScroller>(static_cast<TcxCustomVerticalGrid*>(AOwner));
}

TcxvgController::~TcxvgController() {
  FAutoScrollTimer.reset();
  FFiredTimer.reset();
  FAutoScroller.reset();
}

TcxCustomVerticalGrid* TcxvgController::Grid() const { return static_cast<TcxCustomVerticalGrid*>(EditingControl()); }
TcxvgCustomViewInfo* TcxvgController::ViewInfo() const { return Grid()->VGViewInfo(); }

void TcxvgController::StopTrackingTimer() {
  if (FAutoScrollTimer) {
    FAutoScrollTimer->SetEnabled(false);
    FFiredTimer = std::move(FAutoScrollTimer);
  }
}

void TcxvgController::StartTrackingTimer(bool ADown) {
  FAutoScrollDown = ADown;
  if (FAutoScrollTimer) return;
  FAutoScrollTimer = std::make_unique<TTimer>(nullptr);
  FAutoScrollTimer->SetInterval(5);
  FAutoScrollTimer->SetOnTimer(TNotifyEvent(this, &TcxvgController::AutoScrollTimerTick));
  FAutoScrollTimer->SetEnabled(true);
}

void TcxvgController::AutoScrollTimerTick(TObject*) {
  TcxCustomRow* Next = FAutoScrollDown ? Grid()->GetNextVisibleRow(FActiveRow) : Grid()->GetPrevVisibleRow(FActiveRow);
  if (Next) SetFocusedRowAndCell(Next, 0);
}

void TcxvgController::ResetMouseState() {
  StopTrackingTimer();
  FRowTrackingActive = false;
  TcxCustomControlController::ResetMouseState();
}

void TcxvgController::BeforeMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxCustomControlController::BeforeMouseDown(Button, Shift, X, Y);
  FDraggedRow = nullptr;
}

void TcxvgController::RefreshSelectionParams() {
  if (Grid()->IsLocked()) return;
  TcxCustomControlController::RefreshSelectionParams();
  // The focused row's header shows the selection or the inactive colours.
  if (FActiveRow && ViewInfo()) ViewInfo()->InvalidateFocusChange(FActiveRow, nullptr);
}

void TcxvgController::FocusChanged() {
  TcxCustomVerticalGrid* G = Grid();
  TcxObjectLinkScope Link(G);
  TcxCustomControlController::FocusChanged();
  if (!Link.Alive()) return;
  // A grid that takes the focus with no row focused (by Tab, say) focuses its first row on
  // screen that can take it, so that the focus shows and the keys have a row to start from.
  // The rows do not scroll: a click that brought the focus still finds its row under the mouse.
  if (!G->Focused() || FActiveRow || G->IsLoading() || G->IsDestroying() || G->IsDesigning() || !ViewInfo()) return;
  const int Count = ViewInfo()->ShownRowCount();
  for (int I = std::max(0, Scroller()->TopVisibleRowIndex()); I < Count; ++I)
    if (TcxCustomRow* R = ViewInfo()->GetShownRow(I); R && R->CanFocus()) {
      SetFocusedRowAndCell(R, 0);
      return;
    }
}

void TcxvgController::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxCustomVerticalGrid* G = Grid();
  TcxObjectLinkScope Link(G);
  bool V = false;
  if (G->DragAndDropState() != ddsNone) {
    HitTest()->HitTestPoint(X, Y);
    if (HitTest()->IsSizingArea(V)) {
      EditingController()->HideEdit(true);
      return;
    }
  }
  const int Top = G->TopVisibleRowIndex();
  TcxCustomControlController::MouseDown(Button, Shift, X, Y);
  if (!Link.Alive()) return;
  FScrolledOnMouseDown = G->TopVisibleRowIndex() != Top;
  HitTest()->HitTestPoint(X, Y);
  TcxvgHitTest* H = HitTest();
  bool Refused = Button != mbLeft || G->DragMode() == dmAutomatic || FScrolledOnMouseDown ||
                 H->HitAt(vghc_HitEmpty) || H->HitAt(vghc_HitExpandButton) || !G->OptionsBehavior()->RowTracking();
  if (!Refused && H->HitAt(vghc_HitValue))
    if (TcxEditCellViewInfo* Cell = H->GetHitCell())
      if (Cell->EditViewInfo && Cell->EditViewInfo->IsButtonAtPoint(TPoint{X, Y})) Refused = true;
  FRowTrackingActive = !Refused;
  if (H->CanDragRow() && !FRowTrackingActive) FDraggedRow = H->RowUnderPoint;
}

void TcxvgController::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  StopTrackingTimer();
  FRowTrackingActive = false;
  TcxCustomControlController::MouseUp(Button, Shift, X, Y);
}

void TcxvgController::DoMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxCustomVerticalGrid* G = Grid();
  TcxObjectLinkScope Link(G);
  HitTest()->HitTestPoint(X, Y);
  TcxvgHitTest* H = HitTest();
  TcxCustomRow* Row = H->RowUnderPoint;
  if (Button != mbLeft && Button != mbRight) return;
  bool Toggle = Row && Row->Options()->ShowExpandButton() &&
                (H->HitAt(vghc_HitExpandButton) ||
                 (Shift.Contains(ssDouble) && H->HitAt(vghc_HitCaption) && Row->HasChildren()));
  bool V = false;
  bool ValueCell = false;
  if (H->HitAt(vghc_HitValue))
    if (TcxEditCellViewInfo* Cell = H->GetHitCell())
      ValueCell = Cell->EditContainer() && Cell->EditContainer()->CanFocus();
  if (!H->IsSizingArea(V) && Row && Row->CanFocus() && !ValueCell) {
    int Cell = H->CellUnderPoint;
    if (Cell < 0) Cell = Row == FActiveRow ? FActiveCellIndex : 0;
    TcxObjectLink* RowLink = CreateObjectLink(Row);
    SetFocusedRowAndCell(Row, Cell);
    const bool RowAlive = RowLink->Target != nullptr;
    ReleaseObjectLink(RowLink);
    if (!Link.Alive()) return;
    if (!RowAlive) return;
    Toggle = Toggle && G->Rows()->IndexOf(Row) >= 0;
  }
  if (!Toggle || !Row) return;
  Row->SetExpanded(!Row->Expanded());
  if (!Link.Alive()) return;
  if (Row->Expanded()) {
    G->LayoutChanged();
    FScroller->MakeRowTreeVisible(Row);
    return;
  }
  G->LayoutChanged();
  if (!FActiveRow) return;
  TcxCustomRow* Near = FActiveRow;
  while (Near && !G->IsRowVisible(Near)) Near = Near->ParentRow();
  if (Near == FActiveRow) return;
  if (Near && Near->CanFocus())
    SetFocusedRowAndCell(Near, 0);
  else
    ClearFocus();
}

void TcxvgController::DoMouseMove(TShiftState Shift, int X, int Y) {
  TcxCustomControlController::DoMouseMove(Shift, X, Y);
  TcxCustomVerticalGrid* G = Grid();
  if (!FRowTrackingActive || G->DragAndDropState() != ddsNone || G->IsDragging() || G->IsLocked()) return;
  HitTest()->HitTestPoint(X, Y);
  TcxCustomRow* Row = HitTest()->RowUnderPoint;
  if (Row && Row->CanFocus()) {
    StopTrackingTimer();
    SetFocusedRowAndCell(Row, HitTest()->CellUnderPoint);
    return;
  }
  if (!Row)
    for (TcxCustomRowViewInfo* R : ViewInfo()->RowViewInfoList)
      if (RectContainsPoint(R->RowRect, TPoint{X, Y}) ||
          (Y >= R->RowRect.top && Y < R->RowRect.bottom && R->Row()->CanFocus())) {
        StopTrackingTimer();
        SetFocusedRowAndCell(R->Row(), HitTest()->CellUnderPoint);
        return;
      }
  const TRect C = ViewInfo()->ClientRect();
  if (Y <= C.top)
    StartTrackingTimer(false);
  else if (Y >= C.bottom)
    StartTrackingTimer(true);
}

void TcxvgController::FocusNextPage(bool AForward, TShiftState Shift) {
  TcxvgCustomViewInfo* VI = ViewInfo();
  const int N = VI->ShownRowCount();
  if (N == 0) return;
  TcxCustomRow* Target = nullptr;
  if (Shift.Contains(ssCtrl)) {
    Target = VI->GetShownRow(AForward ? N - 1 : 0);
  } else {
    const int From = FActiveRow && FActiveRow->VisibleIndex() >= 0 ? FActiveRow->VisibleIndex() : 0;
    const int Page = FScroller->CountRowsForward();
    Target = VI->GetShownRow(std::clamp(From + (AForward ? Page : -Page), 0, N - 1));
  }
  if (!Target) return;
  TcxObjectLinkScope Link(Grid());
  SetFocusedRowAndCell(Target, 0);
  if (Link.Alive()) MakeRowVisible(Target);
}

TcxEditCellViewInfo* TcxvgController::GetFocusedCellViewInfo(TcxCustomInplaceEditContainer* AItem) {
  auto* E = dynamic_cast<TcxCellEdit*>(AItem);
  if (!E || FActiveCellIndex < 0 || E->Row() != FActiveRow || !FActiveRow) return nullptr;
  TcxCustomRowViewInfo* R = FActiveRow->ViewInfo();
  TcxvgCustomViewInfo* VI = ViewInfo();
  if (!R || !VI || R->Pass != VI->Pass()) return nullptr;
  const int Record = GetFocusedRecordIndex();
  for (int I = 0; I < R->ValueCount(); ++I) {
    TcxRowValueInfo* V = R->Values(I);
    if (V->CellIndexInRow == FActiveCellIndex && V->RecordIndex == Record && V->Owner() == E) return V;
  }
  return nullptr;
}

void TcxvgController::FocusedItemChanged(TcxCustomInplaceEditContainer* APrevFocusedItem) {
  TcxCustomVerticalGrid* G = Grid();
  if (G->IsLoading() || G->IsDestroying()) return;
  TcxObjectLinkScope Link(G);
  if (!IncSearchLocked) CancelIncSearch();
  if (!Link.Alive()) return;
  if (APrevFocusedItem && IsPostOnFocusChange() && (G->DataController()->GetEditState() & 3) != 0)
    G->DataController()->Post();
  if (!Link.Alive() || FocusLocked) return;
  if (auto* E = dynamic_cast<TcxCellEdit*>(FocusedItem()))
    DoFocusChange(E->Row(), E->CellIndex);
  else
    DoFocusChange(FActiveRow, FActiveCellIndex);
}

bool TcxvgController::IsControllerKey(uint16_t Key, TShiftState Shift) {
  if (TcxCustomControlController::IsControllerKey(Key, Shift)) return true;
  return EditingController()->Edit() && Shift.Contains(ssCtrl) &&
         (Key == VK_MULTIPLY || Key == VK_ADD || Key == VK_SUBTRACT);
}

bool TcxvgController::IsCancelOnExitNeeded() { return (Grid()->DataController()->GetEditState() & (2 | 8)) == 0; }

bool TcxvgController::IsImmediateEditor() {
  TcxvgOptionsBehavior* OB = Grid()->OptionsBehavior();
  return OB->ImmediateEditor() || OB->AlwaysShowEditor();
}

bool TcxvgController::CanBeginAutoDrag(int X, int Y) {
  HitTest()->HitTestPoint(X, Y);
  if (HitTest()->HitAt(vghc_HitValue) && (Grid()->DataController()->GetEditState() & 1) != 0) return false;
  return !FScrolledOnMouseDown && HitTest()->CanDragRow();
}

void TcxvgController::StartDrag(TDragObject*& DragObject) {
  TcxCustomControlController::StartDrag(DragObject);
  TcxCustomVerticalGrid* G = Grid();
  FAutoScroller = std::make_unique<TcxControllerAutoScrollingObject>(this);
  FAutoScroller->SetBoundsParams(G->GetClientBounds(), false, 1, true);
  const TPoint P = G->ScreenToClient(Mouse().CursorPos());
  HitTest()->HitTestPoint(P.x, P.y);
  TcxVerticalGridCustomizing* C = G->Customizing();
  FDragFromCustomizing = C && C->Visible() && HitTest()->HitAt(vghc_HitCustomizingForm);
  if (C && C->Visible() && FDraggedRow) {
    if (dynamic_cast<TcxCategoryRow*>(FDraggedRow))
      C->ActivateCategoriesPage();
    else
      C->ActivateRowsPage();
  }
}

void TcxvgController::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  TcxCustomControlController::DragOver(Source, X, Y, State, Accept);
  Accept = false;
  if (!FDraggedRow || Grid()->DragMode() != dmAutomatic) return;
  HitTest()->HitTestPoint(X, Y);
  TcxvgHitTest* H = HitTest();
  if (H->HitAt(vghc_HitEmpty)) {
    Accept = true;
    return;
  }
  TcxCustomRow* T = H->RowUnderPoint;
  Accept = H->HitInHeader() && T && T != FDraggedRow && !FDraggedRow->IsParentOf(T);
}

void TcxvgController::DragDrop(TObject* Source, int X, int Y) {
  TcxCustomVerticalGrid* G = Grid();
  if (!FDraggedRow) return;
  HitTest()->HitTestPoint(X, Y);
  TcxvgHitTest* H = HitTest();
  TcxCustomRow* T = H->RowUnderPoint;
  TcxCustomRow* D = FDraggedRow;
  if ((T || H->HitAt(vghc_HitEmpty)) && !H->HitAt(vghc_HitCustomizingForm)) {
    if (T && (T == D || D->IsParentOf(T))) return;
    G->BeginUpdate();
    try {
      if (T) {
        if (H->HitAt(vghc_HitCaption))
          D->MoveTo(T);
        else
          D->MoveTo(T->ParentRow());
        if (!H->HitAt(vghc_HitCaption)) D->SetRowIndex(T->Index());
      } else {
        // The empty area: the last top-level row, even when it is top-level already.
        if (D->ParentRow()) D->MoveTo(nullptr);
        D->SetRowIndex(G->Root()->Count() - 1);
      }
      D->SetVisible(true);
    } catch (...) {
      G->EndUpdate();
      throw;
    }
    G->EndUpdate();
    MakeRowVisible(D);
    return;
  }
  TcxVerticalGridCustomizing* C = G->Customizing();
  if (!FDragFromCustomizing && H->HitAt(vghc_HitCustomizingForm) && D->Options()->CanMovedToCustomizationForm()) {
    G->BeginUpdate();
    try {
      HideSubtree(D);
      G->SetFocusedRow(nullptr);
    } catch (...) {
      G->EndUpdate();
      throw;
    }
    G->EndUpdate();
    if (C) C->RefreshAfterChange();
  }
}

void TcxvgController::HideSubtree(TcxCustomRow* ARow) {
  // A row that cannot be hidden moves up a level first; then its children are hidden one by
  // one, and last the row itself. The rows still working on their children wait on a stack,
  // since a subtree can be as deep as the grid is long.
  struct THiding {
    TcxCustomRow* Row;
    bool CanHide;
  };
  auto Begin = [](TcxCustomRow* R) {
    const bool CanHide = R->Options()->CanMovedToCustomizationForm();
    if (!CanHide) {
      TcxCustomRow* P = R->ParentRow();
      R->MoveTo(P ? P->ParentRow() : nullptr);
    }
    return THiding{R, CanHide};
  };
  std::vector<THiding> Stack{Begin(ARow)};
  while (!Stack.empty()) {
    const THiding Top = Stack.back();
    if (Top.Row->Count() > 0) {
      Stack.push_back(Begin(Top.Row->Rows(0)));
      continue;
    }
    Stack.pop_back();
    if (Top.CanHide) {
      Top.Row->SetVisible(false);
      Top.Row->MoveTo(nullptr);
    }
  }
}

void TcxvgController::EndDrag(TObject* Target, int X, int Y) {
  FAutoScroller.reset();
  FRowTrackingActive = false;
  TcxCustomControlController::EndDrag(Target, X, Y);
}

TClass TcxvgController::GetDragAndDropObjectClass() {
  FSizingKind = vgskNone;
  bool V = false;
  TcxvgHitTest* H = HitTest();
  if (!H->IsSizingArea(V)) return nullptr;
  SizingVertical = V;
  if (V) {
    FSizingKind = vgskRowHeight;
    FSizedRow = H->RowUnderPoint;
    FSizeValue = FSizedRow && FSizedRow->ViewInfo() ? FSizedRow->ViewInfo()->RowHeight : 0;
  } else if (H->HitAt(vghc_HitDivider)) {
    FSizingKind = vgskHeaderWidth;
    FSizeValue = Grid()->OptionsView()->RowHeaderWidth();
  } else {
    FSizingKind = vgskBandWidth;
    FSizeValue = Grid()->OptionsView()->ValueWidth();
  }
  DragItem = this;
  return TcxSizingDragAndDropObject::StaticClass();
}

TClass TcxvgController::GetNavigatorClass() { return TcxvgCellNavigator::StaticClass(); }

void TcxvgController::UpdateRecord(int ARecordIndex) {
  if (!Grid()->IsLocked() && ViewInfo()) ViewInfo()->RefreshRecordValues(ARecordIndex);
}

void TcxvgController::ClearHitInfo() {
  StopTrackingTimer();
  FRowTrackingActive = false;
  TcxCustomControlController::ClearHitInfo();
}

void TcxvgController::ClearFocus() {
  TcxObjectLinkScope Link(Grid());
  EditingController()->HideEdit(true);
  if (!Link.Alive()) return;
  EditingController()->SetEditingItem(nullptr);
  TcxCustomRow* Prev = FActiveRow;
  const int PrevCell = FActiveCellIndex;
  FocusLocked = true;
  try {
    SetFocusedItem(nullptr);
  } catch (...) {
    if (Link.Alive()) FocusLocked = false;
    throw;
  }
  if (!Link.Alive()) return;
  FocusLocked = false;
  FActiveRow = nullptr;
  FActiveCellIndex = -1;
  if (Prev && ViewInfo() && !Grid()->IsDestroying()) ViewInfo()->InvalidateFocusChange(nullptr, Prev);
  if (Prev != nullptr && !Grid()->IsDestroying()) Grid()->DoItemChanged(Prev, PrevCell);
}

void TcxvgController::RowRemoved(TcxCustomRow* ARow) {
  if (FActiveRow == ARow) ClearFocus();
  if (FActiveRow == ARow) {
    FActiveRow = nullptr;
    FActiveCellIndex = -1;
  }
  if (FDraggedRow == ARow) FDraggedRow = nullptr;
  if (FSizedRow == ARow) {
    FSizedRow = nullptr;
    if (FSizingKind == vgskRowHeight) FSizingKind = vgskNone;
  }
  if (HitTest()->RowUnderPoint == ARow) HitTest()->Reset();
  if (HitTest()->RowUnderPoint == ARow) HitTest()->RowUnderPoint = nullptr;
}

TCursor TcxvgController::GetCursor(int X, int Y) {
  if (Grid()->IsDesigning()) return TcxCustomControlController::GetCursor(X, Y);
  if (HitTest()->HitPoint != TPoint{X, Y}) HitTest()->HitTestPoint(X, Y);
  const TCursor C = HitTest()->GetCurrentCursor();
  return C != crDefault ? C : TcxCustomControlController::GetCursor(X, Y);
}

void TcxvgController::KeyDown(uint16_t& Key, TShiftState Shift) {
  TcxCustomVerticalGrid* G = Grid();
  TcxObjectLinkScope Link(G);
  FEditorOnFocus = Key == VK_RETURN && IsGoToNextCellOnEnter();
  auto* Multi = dynamic_cast<TcxCustomMultiEditorRow*>(FActiveRow);
  FStepThroughCells = Multi && Multi->GetEditContainerCount() > 0 &&
                      (FEditorOnFocus || (Key == VK_TAB && IsGoToNextCellOnTab()));
  const bool Buttons = G->OptionsView()->ShowButtons() && FActiveRow && FActiveRow->Options()->ShowExpandButton();
  if ((Key == VK_LEFT || Key == VK_RIGHT) && Buttons && !IsHorzKeyForRecords()) {
    bool CellThere = false;
    if (Multi) {
      const int Step = Key == VK_RIGHT ? 1 : -1;
      for (int C = FActiveCellIndex + Step; C >= 0 && C < Multi->GetEditContainerCount() && !CellThere; C += Step)
        CellThere = VGridCellTakesFocus(Multi, C);
    }
    if (!CellThere && FActiveRow->HasChildren()) {
      FActiveRow->SetExpanded(Key == VK_RIGHT);
      if (!Link.Alive()) return;
      EatKeyPress = true;
      Key = 0;
      return;
    }
  }
  TcxCustomControlController::KeyDown(Key, Shift);
  if (!Link.Alive() || Key == 0) return;
  const bool NoShift = Shift.Empty();
  switch (Key) {
    case VK_INSERT:
      if (NoShift && CanInsertRecord()) {
        InsertNewRecord();
        Key = 0;
      }
      break;
    case VK_DELETE:
      if ((NoShift || Shift == TShiftState{ssCtrl}) && CanDeleteRecord()) {
        DeleteFocusedRecord();
        Key = 0;
      }
      break;
    case VK_MULTIPLY:
      if (Buttons) {
        FActiveRow->Expand(true);
        EatKeyPress = true;
        Key = 0;
      }
      break;
    case VK_ADD:
    case VK_SUBTRACT:
      if (Buttons) {
        FActiveRow->SetExpanded(Key == VK_ADD);
        EatKeyPress = true;
        Key = 0;
      }
      break;
    default: break;
  }
}

void TcxvgController::AfterInternalDrag() {
  TcxCustomControlController::AfterInternalDrag();
  FSizingKind = vgskNone;
}

bool TcxvgController::StartDragAndDrop(const TPoint& P) {
  HitTest()->HitTestPoint(P.x, P.y);
  bool V = false;
  return HitTest()->IsSizingArea(V);
}

void TcxvgController::InitScrollBarsParameters() {
  if (Grid()->HandleAllocated()) FScroller->SetScrollBars();
}

void TcxvgController::Scroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) {
  FScroller->Scroll(AKind == sbVertical, ACode, APosition);
}

void TcxvgController::MakeFocusedItemVisible() {
  if (FocusLocked || !FActiveRow) return;
  MakeRecordVisible(GetFocusedRecordIndex());
  MakeRowVisible(FActiveRow);
}

void TcxvgController::MakeFocusedRecordVisible() { MakeRecordVisible(GetFocusedRecordIndex()); }

bool TcxvgController::CanResize(int) {
  const TPoint P = Grid()->ScreenToClient(Mouse().CursorPos());
  HitTest()->HitTestPoint(P.x, P.y);
  bool V = false;
  return HitTest()->IsSizingArea(V);
}

TRect TcxvgController::GetResizeBounds(int) {
  TRect R = ViewInfo()->ClipBounds;
  R.bottom -= 1;
  return R;
}

void TcxvgController::ApplyResizeDelta(int, int ADelta) {
  FSizeValue += ADelta;
  switch (FSizingKind) {
    case vgskRowHeight:
      if (FSizedRow) FSizedRow->SetHeight(std::max(FSizeValue, ViewInfo()->MinRowHeight));
      break;
    case vgskHeaderWidth: ViewInfo()->SetHeaderWidth(FSizeValue); break;
    case vgskBandWidth: ViewInfo()->SetValueWidth(FSizeValue); break;
    default: break;
  }
  Grid()->Update();
}

void TcxvgController::DoFocusChange(TcxCustomRow* ARow, int ACellIndex) {
  TcxCustomVerticalGrid* G = Grid();
  TcxObjectLinkScope Link(G);
  TcxCustomRow* PrevRow = FActiveRow;
  const int PrevCell = FActiveCellIndex;
  if (ARow != FActiveRow) {
    FActiveRow = ARow;
    FActiveCellIndex = ARow ? ACellIndex : -1;
    if (ViewInfo()) ViewInfo()->InvalidateFocusChange(ARow, PrevRow);
  } else if (ACellIndex != FActiveCellIndex) {
    FActiveCellIndex = ARow ? ACellIndex : -1;
    InvalidateFocusedRow();
  }
  MakeFocusedItemVisible();
  if (!Link.Alive()) return;
  if (PrevRow != FActiveRow || PrevCell != FActiveCellIndex) {
    G->DoItemChanged(PrevRow, PrevCell);
    if (!Link.Alive()) return;
  }
  if (G->IsLocked()) return;
  if (FEditorOnFocus) {
    FEditorOnFocus = false;
    EditingController()->ShowEdit(FocusedItem());
  } else {
    EnsureEditorShown();
  }
}

void TcxvgController::InvalidateFocusedRow() {
  if (FocusLocked || !FActiveRow || !FActiveRow->Visible()) return;
  if (ViewInfo()) ViewInfo()->InvalidateFocusChange(FActiveRow, nullptr);
}

void TcxvgController::SetFocusedRowAndCell(TcxCustomRow* ARow, int ACellIndex) {
  TcxCustomVerticalGrid* G = Grid();
  if (G->IsDesigning()) return;
  if (ARow && !ARow->CanFocus()) return;
  if (ARow) {
    const int Cells = ARow->GetEditContainerCount();
    if (ACellIndex < 0 || ACellIndex >= std::max(Cells, 1)) ACellIndex = 0;
    if (Cells > 0 && !(ARow->GetEditContainer(ACellIndex) && ARow->GetEditContainer(ACellIndex)->CanFocus())) {
      int First = 0;
      for (int I = 0; I < Cells; ++I)
        if (ARow->GetEditContainer(I)->CanFocus()) {
          First = I;
          break;
        }
      ACellIndex = First;
    }
  }
  if (ARow == FActiveRow && (ARow ? ACellIndex : -1) == FActiveCellIndex) return;
  TcxObjectLinkScope Link(G);
  TcxObjectLink* RowLink = ARow ? CreateObjectLink(ARow) : nullptr;
  TcxCellEdit* E = ARow ? ARow->GetEditContainer(ACellIndex) : nullptr;
  if (E != FocusedItem()) {
    FocusLocked = true;
    try {
      SetFocusedItem(E);
    } catch (...) {
      if (Link.Alive()) FocusLocked = false;
      if (RowLink) ReleaseObjectLink(RowLink);
      throw;
    }
    if (!Link.Alive()) {
      if (RowLink) ReleaseObjectLink(RowLink);
      return;
    }
    FocusLocked = false;
  }
  const bool RowAlive = !RowLink || RowLink->Target != nullptr;
  if (RowLink) ReleaseObjectLink(RowLink);
  if (!RowAlive) return;
  // The editor may have refused to close (a value it cannot accept): the focus stays.
  if (E != FocusedItem()) return;
  DoFocusChange(ARow, ACellIndex);
}

void TcxvgController::ResetScrolling() {
  if (ViewInfo()) ViewInfo()->ResetScrolling();
}

void TcxvgController::InsertNewRecord() {
  if (!CanInsertRecord()) return;
  if (Grid()->OptionsBehavior()->FocusFirstCellOnNewRecord())
    SetFocusedRowAndCell(Grid()->GetFirstVisibleRow(), 0);
  Grid()->DataController()->Append();
}

void TcxvgController::MakeRowVisible(TcxCustomRow* ARow) {
  if (!ARow) return;
  TcxCustomVerticalGrid* G = Grid();
  if (G->IsRowVisible(ARow)) {
    FScroller->MakeRowVisible(ARow);
    return;
  }
  G->BeginUpdate();
  try {
    for (TcxCustomRow* P = ARow->ParentRow(); P; P = P->ParentRow()) {
      P->SetVisible(true);
      P->SetExpanded(true);
    }
  } catch (...) {
    G->EndUpdate();
    throw;
  }
  G->EndUpdate();
  FScroller->MakeRowVisible(ARow);
}

void TcxvgController::MakeRecordVisible(int ARecordIndex) { FScroller->MakeRecordVisible(ARecordIndex); }
