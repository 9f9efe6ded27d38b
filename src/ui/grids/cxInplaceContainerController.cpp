// The control controller (mouse, keys, focus, incremental search, drags), the cell navigator
// and the hit test.

#include "platform/rtl/SysUtils.h"
#include "platform/win/Keys.h"
#include "platform/win/Messages.h"
#include "ui/grids/cxInplaceContainer.h"
#include "ui/grids/cxInplaceContainerInternal.h"

// ---- Controller -------------------------------------------------------------------------------------------

TcxCustomControlController::TcxCustomControlController(TcxEditingControl* AOwner) : FEditingControl(AOwner) {
  FEditingController.reset(static_cast<TcxEditingController*>(AOwner->GetEditingControllerClass()->CreateInstance(this)));
  FHitTestController.reset(
      static_cast<TcxCustomHitTestController*>(AOwner->GetHitTestControllerClass()->CreateInstance(this)));
  FHotTrackController.reset(static_cast<TcxHotTrackController*>(AOwner->GetHotTrackControllerClass()->CreateInstance(AOwner)));
}

void TcxCustomControlController::CreateNavigator() {
  FNavigator.reset(static_cast<TcxCustomCellNavigator*>(GetNavigatorClass()->CreateInstance(this)));
}

TcxCustomControlController::~TcxCustomControlController() {
  FNavigator.reset();
  FEditingController.reset();
  FHotTrackController.reset();
  FHitTestController.reset();
}

void TcxCustomControlController::MouseEnter() { FHitTestController->Recalculate(); }

void TcxCustomControlController::MouseLeave() {
  HideHint();
  FHitTestController->HitState |= 1;
  FHitTestController->SetHitItem(nullptr);
  FHitTestController->HitState &= ~uint64_t(1);
}

namespace {

// The internal drag of the control while one runs.
TcxDragAndDropObject* RunningInternalDrag(TcxEditingControl* AControl) {
  return AControl->DragAndDropState() == ddsInProcess ? AControl->DragAndDropObject() : nullptr;
}

}  // namespace

void TcxCustomControlController::AfterPaint() {
  if (TcxDragAndDropObject* D = RunningInternalDrag(FEditingControl)) {
    if (auto* Custom = dynamic_cast<TcxCustomControlDragAndDropObject*>(D))
      Custom->ShowDragImage();
    else
      D->SetDragImageStale(false);
  }
  RunDeferredEnsureEditor();
}

void TcxCustomControlController::BeforeMouseDown(TMouseButton, TShiftState, int, int) {
  EditingBeforeDrag = FEditingController->Edit() != nullptr;
}

void TcxCustomControlController::BeforePaint() {
  FEditingController->UpdateEditIfNeeded();
  if (TcxDragAndDropObject* D = RunningInternalDrag(FEditingControl)) {
    if (auto* Custom = dynamic_cast<TcxCustomControlDragAndDropObject*>(D))
      Custom->HideDragImage();
    else
      D->SetDragImageStale(true);  // an inverted feedback (the sizing line) comes off before the paint
  }
}

void TcxCustomControlController::RefreshSelectionParams() {
  if (TcxCustomControlViewInfo* VI = FEditingControl->ViewInfo()) {
    VI->UpdateSelectionParams();
    VI->Invalidate(false);
  }
}

void TcxCustomControlController::EnsureEditorShown() {
  EditorShowingRequested = false;
  if (AllowEditorShowing && IsAlwaysShowEditor()) FEditingController->ShowEdit(FFocusedItem);
}

void TcxCustomControlController::ControlDblClick() { FEditingControl->DblClick(); }

void TcxCustomControlController::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(FEditingControl);
  const int PrevRecord = GetFocusedRecordIndex();
  TcxCustomInplaceEditContainer* PrevItem = FFocusedItem;
  IsDblClick = Shift.Contains(ssDouble);
  WasFocusedBeforeClick = false;
  FEditingController->StopEditShowingTimer();
  FButtonPressCell = nullptr;
  if (TcxEditCellViewInfo* Cell = FHitTestController->GetHitCell())
    if (Cell->EditViewInfo && Cell->EditViewInfo->IsButtonAtPoint(TPoint{X, Y}))
      FButtonPressCell = Cell;
  DoMouseDown(Button, Shift, X, Y);
  if (!Link.Alive()) return;
  FHitTestController->HitTestAt(X, Y, Shift);
  TcxEditCellViewInfo* Cell = FHitTestController->GetHitCell();
  if (Button == mbMiddle || !Cell) return;
  TcxCustomInplaceEditContainer* Item = Cell->EditContainer();
  SetFocusedRecordItem(Cell->GetRecordIndex(), Item);
  if (!Link.Alive()) return;
  FHitTestController->HitTestAt(X, Y, Shift);
  Cell = FHitTestController->GetHitCell();
  if (!Cell) return;
  const bool ButtonPress = FButtonPressCell && FButtonPressCell == Cell;
  if (IsImmediateEditor() || ButtonPress) {
    if (Button == mbLeft) {
      if (ButtonPress)
        FEditingController->ShowEditByMouse(Cell->EditContainer(), Shift, X, Y);
      else
        FEditingController->ShowEditByMouse(Cell->EditContainer(), {}, -1, -1);
    }
  } else {
    WasFocusedBeforeClick = PrevRecord == GetFocusedRecordIndex() && PrevItem == FFocusedItem && FFocusedItem;
    if (!WasFocusedBeforeClick && FFocusedItem) CancelIncSearch();
  }
}

void TcxCustomControlController::MouseMove(TShiftState Shift, int X, int Y) {
  DoMouseMove(Shift, X, Y);
  FHitTestController->HitTestAt(X, Y, Shift);
}

void TcxCustomControlController::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(FEditingControl);
  DoMouseUp(Button, Shift, X, Y);
  if (!Link.Alive()) return;
  TcxEditCellViewInfo* Cell = FHitTestController->GetHitCell();
  if (WasFocusedBeforeClick && !FEditingController->Edit() && !IsDblClick && Cell && Button == mbLeft)
    FEditingController->StartEditShowingTimer(Cell->EditContainer());
  FHitTestController->HitTestAt(X, Y, Shift);
  Cell = FHitTestController->GetHitCell();
  if (!FEditingController->Edit() && !IsDblClick && Cell && IsImmediateEditor()) {
    FEditingController->StopEditShowingTimer();
    if (Button == mbLeft) FEditingController->ShowEdit(Cell->EditContainer());
  }
}

TcxEditCellViewInfo* TcxCustomControlController::GetEditingCellViewInfo() {
  return GetFocusedCellViewInfo(FEditingController->EditingItem());
}

int TcxCustomControlController::GetFocusedRecordIndex() {
  return FEditingControl->DataController()->GetFocusedRecordIndex();
}

void TcxCustomControlController::FocusedItemChanged(TcxCustomInplaceEditContainer* APrevFocusedItem) {
  if (FEditingControl->IsLoading() || FEditingControl->IsDestroying()) return;
  TcxObjectLinkScope Link(FEditingControl);
  CancelIncSearch();
  if (!Link.Alive()) return;
  MakeFocusedItemVisible();
  if (!Link.Alive()) return;
  if (!DisableCellsRefresh && APrevFocusedItem != FFocusedItem) {
    if (APrevFocusedItem)
      if (TcxEditCellViewInfo* C = GetFocusedCellViewInfo(APrevFocusedItem)) C->Refresh(true);
    if (FFocusedItem)
      if (TcxEditCellViewInfo* C = GetFocusedCellViewInfo(FFocusedItem)) C->Refresh(true);
  }
  FNavigator->Refresh();
}

void TcxCustomControlController::FocusedRecordChanged(int, int) {
  TcxObjectLinkScope Link(FEditingControl);
  if (FEditingController->MustHideEditOnRecordChange()) FEditingController->HideEdit(true);
  if (!Link.Alive()) return;
  EnsureEditorShown();
  if (Link.Alive()) FEditingController->UpdateEditValue();
}

bool TcxCustomControlController::IsEditorFocused() {
  TcxCustomEdit* E = FEditingController->Edit();
  return E && E->Focused();
}

void TcxCustomControlController::HideHint() { FHotTrackController->HideHint(); }

uint16_t TcxCustomControlController::IncSearchKeyDown(uint16_t Key, TShiftState Shift) {
  if (!GetIncSearchItem()) return Key;
  switch (Key) {
    case VK_BACK:
      SetIncSearchText(bx_ui_grids::DropLastCodePoint(GetIncSearchText()));
      return 0;
    case VK_ESCAPE:
      CancelIncSearch();
      return 0;
    case VK_UP:
    case VK_DOWN:
      if (Shift == TShiftState{ssCtrl}) {
        DoIncSearchNext(GetIncSearchingItem(), Key == VK_DOWN);
        return 0;
      }
      return Key;
    default: return Key;
  }
}

bool TcxCustomControlController::IsControllerKey(uint16_t Key, TShiftState) {
  switch (Key) {
    case VK_TAB: return IsGoToNextCellOnTab();
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT: return true;
    default: return false;
  }
}

void TcxCustomControlController::RefreshItemCell(TcxCustomInplaceEditContainer* AItem) {
  if (DisableCellsRefresh || !AItem) return;
  if (TcxEditCellViewInfo* C = GetFocusedCellViewInfo(AItem))
    if (C->Refresh(true)) FEditingControl->LayoutChanged();
}

void TcxCustomControlController::RefreshCells() {
  TcxEditingControl* C = FEditingControl;
  bool Changed = false;
  C->ChangeLockCount(+1);
  try {
    for (int I = 0; I < C->ItemCount() && !Changed; ++I)
      if (TcxEditCellViewInfo* Cell = GetFocusedCellViewInfo(C->Items(I))) Changed = Cell->Refresh(true);
  } catch (...) {
    C->ChangeLockCount(-1);
    throw;
  }
  C->ChangeLockCount(-1);
  if (Changed && !C->IsLocked()) {
    C->AfterUpdateUnlocked();
    C->LayoutChanged();
  }
}

void TcxCustomControlController::SetFocusedItem(TcxCustomInplaceEditContainer* Value) {
  TcxObjectLinkScope Link(FEditingControl);
  if (FEditingController->Edit() && Value != FFocusedItem) FEditingController->HideEdit(true);
  if (!Link.Alive()) return;
  if (Value && !Value->CanFocus()) return;
  if (Value != FFocusedItem) {
    if (FFocusedItem && FEditingController->IsEditing()) FEditingController->HideEdit(true);
    if (!Link.Alive()) return;
    TcxCustomInplaceEditContainer* Prev = FFocusedItem;
    FFocusedItem = Value;
    FocusedItemChanged(Prev);
  } else {
    MakeFocusedItemVisible();
  }
  if (Link.Alive()) EnsureEditorShown();
}

void TcxCustomControlController::ClearFocusedItem(TcxCustomInplaceEditContainer* AItem) {
  if (FFocusedItem != AItem || !AItem) return;
  if (FEditingController->EditingItem() == AItem) FEditingController->HideEdit(true);
  TcxCustomInplaceEditContainer* Prev = FFocusedItem;
  FFocusedItem = nullptr;
  FocusedItemChanged(Prev);
}

void TcxCustomControlController::SetFocusedRecordIndex(int Value) {
  TcxCustomDataController* DC = FEditingControl->DataController();
  if (Value >= 0 && Value < DC->GetRecordCount()) {
    if (!CanFocusRecord(Value)) return;
    DC->FocusRecord(Value);
    if (DC->GetFocusedRecordIndex() != Value) return;
  }
  if (DC->GetFocusedRecordIndex() == Value) MakeFocusedRecordVisible();
}

bool TcxCustomControlController::IsAlwaysShowEditor() {
  TcxControlOptionsBehavior* OB = FEditingControl->OptionsBehavior();
  return OB && OB->AlwaysShowEditor();
}

bool TcxCustomControlController::IsCancelOnExitNeeded() {
  TcxControlOptionsData* OD = FEditingControl->OptionsData();
  return OD && OD->CancelOnExit() && (FEditingControl->DataController()->GetEditState() & 0xF) == 1;
}

bool TcxCustomControlController::IsFocusCellOnCycle() {
  TcxControlOptionsBehavior* OB = FEditingControl->OptionsBehavior();
  return OB && OB->FocusCellOnCycle();
}

bool TcxCustomControlController::IsGoToNextCellOnEnter() {
  TcxControlOptionsBehavior* OB = FEditingControl->OptionsBehavior();
  return OB && OB->GoToNextCellOnEnter();
}

bool TcxCustomControlController::IsGoToNextCellOnTab() {
  TcxControlOptionsBehavior* OB = FEditingControl->OptionsBehavior();
  return OB && OB->GoToNextCellOnTab();
}

bool TcxCustomControlController::IsImmediateEditor() {
  TcxControlOptionsBehavior* OB = FEditingControl->OptionsBehavior();
  return OB && (OB->ImmediateEditor() || OB->AlwaysShowEditor()) && FEditingControl->DragMode() == dmManual;
}

void TcxCustomControlController::DragOver(TObject*, int, int, TDragState, bool&) { FEditingController->HideEdit(true); }

void TcxCustomControlController::EndDrag(TObject*, int X, int Y) {
  FHitTestController->HitTestAt(X, Y, {});
  if (EditingBeforeDrag || IsAlwaysShowEditor()) FEditingController->ShowEdit(FFocusedItem);
}

TClass TcxCustomControlController::GetNavigatorClass() { return TcxCustomCellNavigator::StaticClass(); }

void TcxCustomControlController::ControlExit() {
  TcxCustomDataController* DC = FEditingControl->DataController();
  if (IsCancelOnExitNeeded()) {
    DC->Cancel();
  } else {
    DC->UpdateData();
    if (IsPostOnHide()) DC->Post();
  }
}

bool TcxCustomControlController::CanTakeFocus() {
  TcxCustomEdit* E = FEditingController->Edit();
  if (!FEditingControl->Focused() || !E) return true;
  return !(IsAlwaysShowEditor() || !E->ValidateDisplayText(false));
}

void TcxCustomControlController::FocusChanged() {
  TcxObjectLinkScope Link(FEditingControl);
  TcxCustomEdit* E = FEditingController->Edit();
  const bool FocusedNow = FEditingControl->Focused() || (E && E->Focused());
  if (FocusedNow) {
    EnsureEditorShown();
    if (!Link.Alive()) return;
    E = FEditingController->Edit();
    if (E && IsAlwaysShowEditor()) {
      if (!E->Focused() && E->CanFocus()) E->SetFocus();
    } else if (E && !E->Focused() && !IsAlwaysShowEditor()) {
      FEditingController->HideEdit(true);
    } else if (!E && IsAlwaysShowEditor() && IsImmediateEditor()) {
      FEditingController->ShowEdit(FFocusedItem);
    }
    if (!Link.Alive()) return;
  }
  if (FocusedNow != FFocused) {
    SetFocusedState(FocusedNow);
    FocusedStateChanged();
  }
}

void TcxCustomControlController::RestoreFocusAfterEdit() {
  if (FEditingController->EditFocusReleased() && FEditingControl->CanFocus() && FEditingControl->HasFocus())
    FEditingControl->SetFocus();
  RequestEnsureEditor();
}

void TcxCustomControlController::CancelIncSearch() {
  TcxCustomDataController* DC = FEditingControl->DataController();
  TcxCustomInplaceEditContainer* Item = GetIncSearchingItem();
  if (!DC->Search()->Searching()) return;
  DC->Search()->Cancel();
  if (Item) RefreshItemCell(Item);
}

TcxCustomInplaceEditContainer* TcxCustomControlController::GetIncSearchingItem() {
  TcxCustomDataController* DC = FEditingControl->DataController();
  if (!DC->Search()->Searching()) return nullptr;
  const int I = DC->Search()->ItemIndex();
  return I >= 0 && I < FEditingControl->ItemCount() ? FEditingControl->Items(I) : nullptr;
}

String TcxCustomControlController::GetIncSearchText() { return FEditingControl->DataController()->Search()->SearchText(); }

bool TcxCustomControlController::IsIncSearching() { return FEditingControl->DataController()->Search()->Searching(); }

void TcxCustomControlController::DoIncSearch(TcxCustomInplaceEditContainer* AItem, const String& AText) {
  if (AItem) FEditingControl->DataController()->Search()->Locate(AItem->ItemIndex(), AText);
}

void TcxCustomControlController::DoIncSearchNext(TcxCustomInplaceEditContainer*, bool AForward) {
  FEditingControl->DataController()->Search()->LocateNext(AForward);
}

void TcxCustomControlController::ClearHitInfo() {
  FHitTestController->Reset();
  FHotTrackController->ResetState();
}

void TcxCustomControlController::FocusedStateChanged() {
  if (!FFocused && FEditingController->CanHideEditOnExit()) FEditingController->HideEdit(true);
  RefreshSelectionParams();
}

// A cell whose editor has a popup (a drop-down list) opens its editor for the popup's toggle
// key (Alt+Down, Alt+Up, F4) and hands it the key, so that the list opens as it does while the
// editor is shown; the key then moves no row.
bool TcxCustomControlController::OpensEditorPopup(uint16_t Key, TShiftState Shift) {
  if (Key != VK_UP && Key != VK_DOWN && Key != VK_F4) return false;
  if (FEditingController->IsEditing() || !FFocusedItem) return false;
  TcxEditCellViewInfo* Cell = GetFocusedCellViewInfo(FFocusedItem);
  const int Record = Cell ? Cell->GetDataRecordIndex() : GetFocusedRecordIndex();
  if (Record < 0) return false;
  TcxCustomEditProperties* P = FFocusedItem->GetEditProperties(Record);
  FFocusedItem->GetEditingProperties(Record, P);
  if (!P || !P->IsPopupToggleKey(Key, Shift)) return false;
  TcxObjectLinkScope Link(FEditingControl);
  FFocusedItem->SetEditing(true);
  if (!Link.Alive()) return true;
  TcxCustomEdit* E = FEditingController->Edit();
  if (!FEditingController->IsEditing() || !E || !E->HandleAllocated()) return true;
  E->Perform(Shift.Contains(ssAlt) ? WM_SYSKEYDOWN : WM_KEYDOWN, Key, 0);
  return true;
}

void TcxCustomControlController::KeyDown(uint16_t& Key, TShiftState Shift) {
  TcxObjectLinkScope Link(FEditingControl);
  if (!BlockRecordKeyboardHandling && OpensEditorPopup(Key, Shift)) {
    if (Link.Alive()) Key = 0;
    return;
  }
  if (!Link.Alive()) return;
  if (!BlockRecordKeyboardHandling) {
    if (IsIncSearching()) Key = IncSearchKeyDown(Key, Shift);
    if (!Link.Alive()) return;
    if (Key != 0) FNavigator->KeyDown(Key, Shift);
    if (!Link.Alive()) return;
  }
  const bool PlainOrShift = Shift.Empty() || Shift == TShiftState{ssShift};
  switch (Key) {
    case VK_TAB:
      if (IsGoToNextCellOnTab() && PlainOrShift) {
        FNavigator->MoveFocus(!Shift.Contains(ssShift), FNavigator->DownOnTab, Shift);
        Key = 0;
      }
      break;
    case VK_RETURN:
      if (IsGoToNextCellOnEnter() && PlainOrShift)
        FNavigator->MoveFocus(!Shift.Contains(ssShift), FNavigator->DownOnEnter, Shift);
      break;
    case VK_ESCAPE: FEditingControl->DataController()->Cancel(); break;
    case VK_PRIOR:
    case VK_NEXT: FocusNextPage(Key == VK_NEXT, Shift); break;
    default: break;
  }
}

void TcxCustomControlController::KeyPress(uint32_t& Key) {
  if (EatKeyPress) {
    EatKeyPress = false;
    Key = 0;
    return;
  }
  if (Key == 8 || Key > 31) {
    TcxCustomInplaceEditContainer* Item = GetIncSearchItem();
    const int State = FEditingControl->DataController()->GetEditState();
    if (Item && Item->CanIncSearch() && (State & 3) == 0) {
      if (Key != 8) {
        String Text = GetIncSearchText();
        Utf8Append(Text, char32_t(Key));
        SetIncSearchText(Text);
      }
      Key = 0;
    }
  }
  FNavigator->KeyPress(Key);
}

void TcxCustomControlController::WndProc(TMessage& Message) {
  if (Message.Msg == WM_IME_STARTCOMPOSITION) FEditingController->ShowEdit(FFocusedItem);
}

void TcxCustomControlController::BeforeInternalDrag() { FEditingController->HideEdit(true); }

void TcxCustomControlController::AfterInternalDrag() {
  if (FEditingControl->DragAndDropState() == ddsNone) EnsureEditorShown();
}

void TcxCustomControlController::SetFocusedRecordItem(int ARecordIndex, TcxCustomInplaceEditContainer* AItem) {
  TcxObjectLinkScope Link(FEditingControl);
  FEditingController->HideEdit(true);
  if (!Link.Alive()) return;
  AllowEditorShowing = false;
  auto Restore = [&] {
    if (!Link.Alive()) return;
    AllowEditorShowing = true;
  };
  try {
    DisableCellsRefresh = ARecordIndex == GetFocusedRecordIndex();
    SetFocusedRecordIndex(ARecordIndex);
    if (!Link.Alive()) return;
    DisableCellsRefresh = DisableCellsRefresh && AItem == FFocusedItem;
    SetFocusedItem(AItem);
  } catch (...) {
    Restore();
    if (Link.Alive()) DisableCellsRefresh = false;
    throw;
  }
  Restore();
  if (!Link.Alive()) return;
  EnsureEditorShown();
  if (Link.Alive()) DisableCellsRefresh = false;
}

void TcxCustomControlController::RunDeferredEnsureEditor() {
  if (EditorShowingRequested) EnsureEditorShown();
}

void TcxCustomControlController::PrepareForLayout() {
  FEditingController->RequestEditUpdate();
  FHitTestController->Reset();
  FHotTrackController->ResetState();
}

TcxCustomInplaceEditContainer* TcxCustomControlController::GetIncSearchItem() {
  TcxControlOptionsBehavior* OB = FEditingControl->OptionsBehavior();
  if (OB && OB->IncSearch() && OB->IncSearchItem()) return OB->IncSearchItem();
  return FFocusedItem;
}

void TcxCustomControlController::SetIncSearchText(const String& AText) {
  if (AText == GetIncSearchText()) return;
  TcxCustomInplaceEditContainer* Item = IsIncSearching() ? GetIncSearchingItem() : GetIncSearchItem();
  if (!Item) return;
  if (!AText.empty())
    DoIncSearch(Item, AText);
  else
    CancelIncSearch();
  RefreshItemCell(Item);
}

void TcxCustomControlController::AfterMouseUp() {
  TcxControlOptionsBehavior* OB = FEditingControl->OptionsBehavior();
  if (!FEditingController->Edit() && OB && (OB->ImmediateEditor() || OB->AlwaysShowEditor()) &&
      FEditingControl->DragAndDropState() == ddsNone && FHitTestController->HasHitCell())
    RequestEnsureEditor();
  RunDeferredEnsureEditor();
}

// ---- Cell navigator ----------------------------------------------------------------------------------------------

TcxCustomInplaceEditContainer* TcxCustomCellNavigator::FindNextItem(bool AForward, bool AVertical, int& ACol,
                                                                    int& ARow) {
  const int Step = AForward ? 1 : -1;
  for (;;) {
    const int StartCol = ACol;
    TcxCustomInplaceEditContainer* Item = nullptr;
    const int Count = GetCount(ARow);
    while (ACol >= 0 && ACol < Count) {
      Item = GetItem(ARow, ACol);
      if (Item && Item->CanFocus() && Item->CanTabStop()) return Item;
      Item = nullptr;
      ACol += Step;
    }
    ACol = StartCol;
    if (!(Controller()->IsFocusCellOnCycle() && !AVertical)) return nullptr;
    const int PrevRow = ARow;
    CalcNextRow(AForward, ARow, ACol);
    if (ARow == PrevRow) return nullptr;
    if (GetCount(ARow) > 0 || CanFocusEmptyRow(ARow))
      ACol = AForward ? 0 : GetCount(ARow) - 1;
    else
      return nullptr;
  }
}

void TcxCustomCellNavigator::KeyPress(uint32_t& Key) {
  if (EatKeyPress) {
    EatKeyPress = false;
    Key = 0;
    return;
  }
  HandleKeyPress(Key);
}

void TcxCustomCellNavigator::MoveFocus(bool AForward, bool AVertical, TShiftState Shift) {
  int Row = 0, Col = 0;
  Init(Row, Col, RowCount);
  const int StartRow = Row, StartCol = Col;
  if (AVertical)
    CalcNextRow(AForward, Row, Col);
  else
    Col += AForward ? 1 : -1;
  FindNextItem(AForward, AVertical, Col, Row);
  if ((Col < 0 || Col >= GetCount(Row)) && !(GetCount(Row) == 0 && CanFocusEmptyRow(Row))) {
    Row = StartRow;
    Col = StartCol;
  }
  if (Row != StartRow || Col != StartCol) SetFocusedCell(Row, Col, Shift);
}

void TcxCustomCellNavigator::KeyDown(uint16_t& Key, TShiftState Shift) {
  switch (Key) {
    case VK_TAB:
      MoveFocus(!Shift.Contains(ssShift), DownOnTab, Shift);
      Key = 0;
      break;
    case VK_RETURN:
    case VK_F2:
      if (Shift.Empty() || Shift == TShiftState{}) {
        if (TcxCustomInplaceEditContainer* I = Controller()->FocusedItem()) {
          TcxObjectLinkScope Link(Controller()->EditingControl());
          I->SetEditing(true);
          if (Link.Alive() && Controller()->EditingController()->Edit()) Key = 0;
        }
      }
      break;
    case VK_LEFT:
    case VK_RIGHT:
      MoveFocus(Key == VK_RIGHT, false, Shift);
      Key = 0;
      break;
    case VK_UP:
    case VK_DOWN:
      MoveFocus(Key == VK_DOWN, true, Shift);
      Key = 0;
      break;
    default: break;
  }
}

void TcxCustomCellNavigator::HandleKeyPress(uint32_t& Key) {
  if (!(Key == 8 || Key == 22 || Key == 24 || (Key >= 32 && Key <= 255) || Key > 255)) return;
  TcxCustomInplaceEditContainer* Item = Controller()->FocusedItem();
  if (!Item) return;
  Controller()->EditingController()->ShowEditByKey(Item, char32_t(Key));
  Key = 0;
}

// ---- Hit test -----------------------------------------------------------------------------------------------------

TcxEditingControl* TcxCustomHitTestController::EditingControl() const { return FController->EditingControl(); }

bool TcxCustomHitTestController::DesignHitTest(int X, int Y, TShiftState AShift) {
  HitTestAt(X, Y, AShift);
  return false;
}

void TcxCustomHitTestController::DoCalculate() {
  TObject* Found = nullptr;
  if (TcxCustomControlViewInfo* VI = EditingControl()->ViewInfo())
    for (TcxEditCellViewInfo* Cell : VI->CellsList())
      if (Cell->Visible && RectContainsPoint(Cell->ClipRect, HitPoint)) {
        Found = Cell;
        break;
      }
  SetHitItem(Found);
}

void TcxCustomHitTestController::HitTest(const TPoint& P) {
  ClearHitState();
  TcxEditingControl* C = EditingControl();
  if (C->IsLocked()) return;
  HitPoint = P;
  if (TcxCustomControlViewInfo* VI = C->ViewInfo())
    if (VI->GetState(cvis_IsDirty)) C->LayoutChanged();
  DoCalculate();
}

void TcxCustomHitTestController::HitTestAt(int X, int Y, TShiftState AShift) {
  Shift = AShift;
  HitState |= 1;
  HitTest(TPoint{X, Y});
  HitState &= ~uint64_t(1);
}

void TcxCustomHitTestController::CellRemoved(TcxEditCellViewInfo* ACell) {
  if (ACell != FHitItem) return;
  FHitItem = nullptr;
  ClearHitState();
  FController->HotTrackController()->ElementRemoved(ACell);
}

TcxEditCellViewInfo* TcxCustomHitTestController::GetHitCell() { return dynamic_cast<TcxEditCellViewInfo*>(FHitItem); }

void TcxCustomHitTestController::SetHitItem(TObject* AItem) {
  TObject* Prev = FHitItem;
  FHitItem = AItem;
  if (IsMouseEvent()) {
    TcxControlOptionsBehavior* OB = EditingControl()->OptionsBehavior();
    FController->HotTrackController()->ShowHint = OB && OB->CellHints();
    FController->HotTrackController()->SetHotElement(AItem, HitPoint);
  }
  if (Prev != AItem) HitItemChanged(Prev);
}

void TcxCustomHitTestController::Reset() {
  ClearHitState();
  FHitItem = nullptr;
}
