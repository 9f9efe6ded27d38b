// The in-place editing controller: which item is edited, the cached editor per settings object,
// its placement over the cell, the value flow between editor and data controller, validation
// on leaving, and the timer that opens the editor on a slow second click.

#include "platform/rtl/Exceptions.h"
#include "platform/win/Keys.h"
#include "ui/grids/cxInplaceContainer.h"

TcxEditingController::TcxEditingController(TcxCustomControlController* AOwner)
    : FController(AOwner), FEditList(std::make_unique<TcxInplaceEditList>()) {}

TcxEditingController::~TcxEditingController() {
  StopEditShowingTimer();
  ReleaseObjectLink(FEditLink);
  FEditList.reset();
}

TcxEditingControl* TcxEditingController::EditingControl() const { return FController->EditingControl(); }

TcxCustomEdit* TcxEditingController::Edit() const {
  return FEditLink ? static_cast<TcxCustomEdit*>(FEditLink->Target) : nullptr;
}

void TcxEditingController::HideEditOffscreen() {
  TcxCustomEdit* E = Edit();
  if (!IsEditing() || !E) return;
  if (!FIsEditPlaced || (FEditingItem && FEditingItem->IsFocusedCellVisible())) {
    FEditUpdateNeeded = false;
    E->SetLeft(30000);
  }
}

bool TcxEditingController::EditFocusReleased() {
  TcxCustomEdit* E = Edit();
  return !IsEditing() || !E || !E->Focused() || FEditHiding;
}

void TcxEditingController::AssignEditEvents() {
  TcxCustomEdit* E = Edit();
  if (!E) return;
  E->OnAfterKeyDown = TcxEditAfterKeyDownEvent(this, &TcxEditingController::EditAfterKeyDown);
  E->OnEditing = TcxEditEditingEvent(this, &TcxEditingController::EditEditing);
  E->OnPostEditValue = TNotifyEvent(this, &TcxEditingController::EditPostEditValue);
  E->OnExit = TNotifyEvent(this, &TcxEditingController::EditExit);
  E->OnEnter = TNotifyEvent(this, &TcxEditingController::EditEnter);
  E->OnFocusChanged = TNotifyEvent(this, &TcxEditingController::EditFocusChanged);
  E->OnKeyDown = TKeyEvent(this, &TcxEditingController::EditKeyDown);
  E->OnKeyPress = TKeyPressEvent(this, &TcxEditingController::EditKeyPress);
  E->OnKeyUp = TKeyEvent(this, &TcxEditingController::EditKeyUp);
  E->OnDblClick = TNotifyEvent(this, &TcxEditingController::EditDblClick);
  E->Properties()->OnChange = TNotifyEvent(this, &TcxEditingController::EditChanged);
  E->Properties()->OnEditValueChanged = TNotifyEvent(this, &TcxEditingController::EditValueChanged);
}

void TcxEditingController::ClearEditEvents() {
  TcxCustomEdit* E = Edit();
  if (!E) return;
  E->OnAfterKeyDown = nullptr;
  E->OnEditing = nullptr;
  E->OnPostEditValue = nullptr;
  E->OnExit = nullptr;
  E->OnEnter = nullptr;
  E->OnFocusChanged = nullptr;
  E->OnKeyDown = nullptr;
  E->OnKeyPress = nullptr;
  E->OnKeyUp = nullptr;
  E->OnDblClick = nullptr;
  E->Properties()->OnChange = FPrevEditOnChange;
  E->Properties()->OnEditValueChanged = FPrevEditOnEditValueChanged;
}

bool TcxEditingController::CanHideEditOnExit() {
  if (!FController->IsAlwaysShowEditor()) return true;
  return !EditingControl()->Focused();
}

bool TcxEditingController::MustHideEditOnRecordChange() {
  TcxEditingControl* C = EditingControl();
  return !(FController->IsAlwaysShowEditor() && FEditingItem && !FEditingItem->FOnGetEditProperties &&
           !C->FOnEditing && !C->OnInitEdit);
}

void TcxEditingController::InitEdit() {
  TcxCustomEdit* E = Edit();
  if (!E) return;
  TcxObjectLinkScope Link(E);
  FPrevEditOnChange = E->Properties()->OnChange;
  FPrevEditOnEditValueChanged = E->Properties()->OnEditValueChanged;
  E->Properties()->OnChange = nullptr;
  E->Properties()->OnEditValueChanged = nullptr;
  E->SetInplacePosition(TcxEditPosition{FEditingItem, FController->GetFocusedRecordIndex()});
  PlaceEdit();
  if (!Link.Alive()) return;
  UpdateEditValue();
  if (!Link.Alive()) return;
  AssignEditEvents();
  EditingControl()->DoInitEdit(FEditingItem, E);
}

bool TcxEditingController::PrepareEdit(TcxCustomInplaceEditContainer* AItem, bool AIsMouseEvent) {
  FController->DropEnsureEditor();
  if (FEditPreparing || FEditHiding || !AItem || IsDragging()) return false;
  TcxEditingControl* C = EditingControl();
  TcxObjectLinkScope Link(C);
  if (AItem != FEditingItem || FEditingItemSetting) {
    if (!C->Focused()) return false;
    FEditPreparing = true;
    try {
      FController->BeforeEditPosition();
      TcxEditCellViewInfo* Cell = FController->GetFocusedCellViewInfo(AItem);
      AItem->SetEditing(Cell != nullptr);
      if (!Link.Alive()) return false;
      if (AItem == FEditingItem) {
        try {
          TcxCustomEditProperties* P = GetCurrentEditProperties();
          if (!P) throw EAbort("");
          AItem->SetEditValueSource(P->GetEditValueSource(true));
          TcxCustomEdit* E = FEditList->EditorForProperties(P);
          ReleaseObjectLink(FEditLink);
          FEditLink = CreateObjectLink(E);
          E->SetVisible(false);
          E->SetParent(nullptr);
          E->SetParent(C);
        } catch (...) {
          if (Link.Alive()) AItem->SetEditing(false);
          throw;
        }
        if (TcxEditCellViewInfo* Cell2 = FController->GetFocusedCellViewInfo(AItem)) Cell2->Invalidate(false);
        InitEdit();
        if (!Link.Alive()) return false;
        FEditPreparing = false;
        return Edit() != nullptr;
      }
    } catch (...) {
      if (Link.Alive()) FEditPreparing = false;
      throw;
    }
    FEditPreparing = false;
    return false;
  }
  TcxCustomEdit* E = Edit();
  if (!E) return false;
  return (C->Focused() && !E->Focused()) || AIsMouseEvent;
}

void TcxEditingController::EditAfterKeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
  if (FController->IsControllerKey(Key, Shift)) FController->KeyDown(Key, Shift);
}

void TcxEditingController::EditChanged(TObject* Sender) {
  TcxObjectLinkScope Link(EditingControl());
  FPrevEditOnChange(Sender);
  if (Link.Alive() && FEditingItem) EditingControl()->DoEditChanged(FEditingItem);
}

void TcxEditingController::EditDblClick(TObject*) { FController->ControlDblClick(); }

void TcxEditingController::EditEditing(TObject*, bool& CanEdit) {
  FInitiatingEditing = true;
  try {
    CanEdit = FEditingItem && FEditingItem->CanInitEditing();
    // The user starts changing the value: the record's change begins, so that the editor's
    // value is taken into it when the editor posts or closes.
    if (CanEdit) CanEdit = EditingControl()->DataController()->BeginItemEdit(FEditingItem->ItemIndex());
  } catch (...) {
    FInitiatingEditing = false;
    throw;
  }
  FInitiatingEditing = false;
}

void TcxEditingController::EditEnter(TObject*) {
  if (!FController->IsFocused()) {
    FController->SetFocusedState(true);
    FController->FocusedStateChanged();
  }
}

void TcxEditingController::EditExit(TObject*) {
  TcxEditingControl* C = EditingControl();
  TcxObjectLinkScope Link(C);
  if (CanHideEditOnExit()) {
    try {
      HideEdit(!FController->IsCancelOnExitNeeded());
    } catch (...) {
      if (Link.Alive())
        if (TcxCustomEdit* E = Edit()) {
          FIsErrorOnEditExit = true;
          if (E->CanFocus()) E->SetFocus();
        }
      throw;
    }
  }
  if (Link.Alive()) FController->FocusChanged();
}

void TcxEditingController::EditKeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
  TcxEditingControl* C = EditingControl();
  TcxObjectLinkScope Link(C);
  C->OnKeyDown(C, Key, Shift);
  if (!Link.Alive()) return;
  FController->BeforeEditKeyDown(Key, Shift);
  if (!Link.Alive() || Key == 0) return;
  if (!C->IsPanning() && FController->IsControllerKey(Key, Shift)) FController->MakeFocusedItemVisible();
  if (!Link.Alive()) return;
  switch (Key) {
    case VK_RETURN: {
      HideEdit(true);
      if (!Link.Alive()) return;
      if (FController->IsGoToNextCellOnEnter()) {
        FController->BlockRecordKeyboardHandling = true;
        uint16_t K = Key;
        try {
          FController->KeyDown(K, Shift);
        } catch (...) {
          if (Link.Alive()) FController->BlockRecordKeyboardHandling = false;
          throw;
        }
        if (!Link.Alive()) return;
        FController->BlockRecordKeyboardHandling = false;
        ShowEdit(FController->FocusedItem());
      } else {
        FController->EnsureEditorShown();
      }
      Key = 0;
      break;
    }
    case VK_ESCAPE: {
      TcxCustomEdit* E = Edit();
      const bool Changed = E && E->ModifiedAfterEnter();
      HideEdit(false);
      if (!Link.Alive()) return;
      FController->EnsureEditorShown();
      if (Changed) Key = 0;
      break;
    }
    case VK_DELETE:
      if (Shift == TShiftState{ssCtrl}) {
        FController->KeyDown(Key, Shift);
        Key = 0;
      }
      break;
    default: break;
  }
}

void TcxEditingController::EditKeyPress(TObject*, uint32_t& Key) {
  TcxEditingControl* C = EditingControl();
  TcxObjectLinkScope Link(C);
  C->OnKeyPress(C, Key);
  if (!Link.Alive()) return;
  if (Key == 27) Key = 0;
  FController->MakeFocusedItemVisible();
}

void TcxEditingController::EditKeyUp(TObject*, uint16_t& Key, TShiftState Shift) {
  TcxEditingControl* C = EditingControl();
  C->OnKeyUp(C, Key, Shift);
}

void TcxEditingController::EditValueChanged(TObject* Sender) {
  TcxObjectLinkScope Link(EditingControl());
  FPrevEditOnEditValueChanged(Sender);
  if (Link.Alive() && FEditingItem) EditingControl()->DoEditValueChanged(FEditingItem);
}

void TcxEditingController::HideEdit(bool Accept) {
  FController->DropEnsureEditor();
  FEditUpdateNeeded = false;
  StopEditShowingTimer();
  TcxEditingControl* C = EditingControl();
  if (FEditHiding || !IsEditing() || C->IsDestroying()) return;
  TcxObjectLinkScope Link(C);
  FEditHiding = true;
  try {
    TcxCustomInplaceEditContainer* Item = FEditingItem;
    TcxObjectLinkScope ItemLink(Item);
    if (Accept) {
      if (TcxCustomEdit* E = Edit()) {
        if (!E->DeactivateInplace()) throw EAbort("");
        if (!Link.Alive()) return;
      }
      C->DataController()->UpdateData();
      if (!Link.Alive()) return;
      if (FController->IsPostOnHide()) C->DataController()->Post();
      if (!Link.Alive()) return;
      if (!FEditingItem) {
        FEditHiding = false;
        return;
      }
    }
    if (!C->IsDestroying()) C->DoEdited(Item);
    if (!Link.Alive()) return;
    SetEditingItem(nullptr);
    if (!Link.Alive()) return;
    if (ItemLink.Alive()) FController->RefreshItemCell(Item);
    ReleaseEdit();
    FIsErrorOnEditExit = false;
  } catch (...) {
    if (Link.Alive()) FEditHiding = false;
    throw;
  }
  FEditHiding = false;
}

void TcxEditingController::RemoveEdit(TcxCustomEditProperties* AProperties) {
  if (!AProperties) return;
  if (FEditingItem && Edit()) {
    TcxCustomEditProperties* Current = GetCurrentEditProperties();
    if (Current == AProperties || FEditingItem->PropertiesValue() == AProperties) {
      // Closed without accepting: the settings it was made from are going away.
      FEditHiding = true;
      TcxCustomInplaceEditContainer* Item = FEditingItem;
      FEditingItem = nullptr;
      ReleaseEdit();
      FEditHiding = false;
      (void)Item;
    }
  }
  FEditList->DiscardEditor(AProperties);
}

void TcxEditingController::ShowEdit(TcxCustomInplaceEditContainer* AItem) {
  if (!AItem) AItem = FController->FocusedItem();
  if (!PrepareEdit(AItem, false)) return;
  if (TcxCustomEdit* E = Edit()) E->ActivateInplace(AItem->EditData());
}

void TcxEditingController::ShowEditByKey(TcxCustomInplaceEditContainer* AItem, char32_t AKey) {
  if (!PrepareEdit(AItem, false)) return;
  if (TcxCustomEdit* E = Edit()) E->ActivateInplaceByKey(AKey, AItem->EditData());
}

void TcxEditingController::ShowEditByMouse(TcxCustomInplaceEditContainer* AItem, TShiftState Shift, int X, int Y) {
  if (!PrepareEdit(AItem, true)) return;
  if (TcxCustomEdit* E = Edit()) E->ActivateInplaceByMouse(Shift, X, Y, AItem->EditData());
}

void TcxEditingController::SetEditingItem(TcxCustomInplaceEditContainer* Value) {
  if (Value == FEditingItem || FEditingItemSetting) return;
  TcxEditingControl* C = EditingControl();
  TcxObjectLinkScope Link(C);
  FEditingItemSetting = true;
  try {
    if (Value) {
      if (!Value->CanEdit() || !C->DoEditing(Value)) {
        if (Link.Alive()) FEditingItemSetting = false;
        return;
      }
      if (!Link.Alive()) return;
      Value->SetFocused(true);
      if (!Link.Alive()) return;
    }
    HideEdit(false);
    if (!Link.Alive()) return;
    FEditingItem = Value;
    if (FEditingItem) {
      try {
        ShowEdit(Value);
      } catch (...) {
        if (Link.Alive()) FEditingItem = nullptr;
        throw;
      }
      if (!Link.Alive()) return;
      if (!Edit() && !FEditPreparing) FEditingItem = nullptr;
    }
  } catch (...) {
    if (Link.Alive()) FEditingItemSetting = false;
    throw;
  }
  FEditingItemSetting = false;
}

TcxCustomEditProperties* TcxEditingController::GetCurrentEditProperties() {
  TcxEditingControl* C = EditingControl();
  if (!FEditingItem || C->IsDestroying()) return nullptr;
  TcxEditCellViewInfo* Cell = FController->GetFocusedCellViewInfo(FEditingItem);
  const int Record = Cell ? Cell->GetDataRecordIndex() : FController->GetFocusedRecordIndex();
  TcxCustomEditProperties* P = FEditingItem->GetEditProperties(Record);
  FEditingItem->GetEditingProperties(Record, P);
  return P;
}

bool TcxEditingController::IsDragging() {
  TcxEditingControl* C = EditingControl();
  return C->IsDragging() || C->DragAndDropState() != ddsNone;
}

void TcxEditingController::UpdateEditValue() {
  TcxCustomEdit* E = Edit();
  if (!IsEditing() || FEditHiding || FInitiatingEditing || !E || E->AreChangeEventsLocked()) return;
  Variant V;
  FEditingItem->GetEditValue(V);
  E->SetEditValue(V);
}

void TcxEditingController::UpdateValue() {
  TcxCustomEdit* E = Edit();
  if (!IsEditing() || !E || !E->ModifiedAfterEnter()) return;
  TcxObjectLinkScope Link(E);
  E->ValidateDisplayText(true);
  if (!Link.Alive() || !FEditingItem) return;
  FEditingItem->SetEditValue(E->EditValue());
  if (Link.Alive()) E->SetPendingChange(false);
}

void TcxEditingController::UpdateEditIfNeeded() {
  if (FEditUpdateNeeded) UpdateEditPosition();
}

void TcxEditingController::PlaceEdit() {
  if (!Edit() || !FEditingItem || !FController->GetFocusedCellViewInfo(FEditingItem)) return;
  if (FEditPreparing)
    UpdateEditPosition();
  else
    RequestEditUpdate();
  FIsEditPlaced = true;
}

void TcxEditingController::UpdateEditPosition() {
  FEditUpdateNeeded = false;
  TcxCustomEdit* E = Edit();
  if (!IsEditing() || !E) return;
  FController->BeforeEditPosition();
  TcxEditCellViewInfo* Cell = FController->GetFocusedCellViewInfo(FEditingItem);
  if (Cell && Cell->Visible && !RectIsEmpty(Cell->EditRect)) {
    if (FEditPreparing) {
      Cell->Refresh(false);
      Cell->ApplyEditStyle();
      TcxEditStyle* Style = EditingControl()->EditStyle();
      if (Cell->ViewData && Cell->ViewData->Style()) Style->Assign(Cell->ViewData->Style());
      E->Style()->Assign(Style);
    }
    E->SetBoundsRect(Cell->EditRect);
    E->SetVisible(true);
  } else {
    E->SetLeft(30000);
  }
}

void TcxEditingController::ReleaseEdit() {
  TcxCustomEdit* E = Edit();
  if (!E) return;
  TcxObjectLinkScope Link(E);
  ClearEditEvents();
  E->SetChangedInSession(false);
  const bool HadFocus = E->Focused();
  if (HadFocus) {
    TcxEditingControl* C = EditingControl();
    if (C->CanFocus()) C->SetFocus();
  }
  if (Link.Alive()) E->SetVisible(false);
  ReleaseObjectLink(FEditLink);
}

void TcxEditingController::StartEditShowingTimer(TcxCustomInplaceEditContainer* AItem) {
  StopEditShowingTimer();
  FFiredTimer.reset();
  FEditShowingTimerItem = AItem;
  FEditShowingTimer = std::make_unique<TcxTimer>(nullptr);
  FEditShowingTimer->SetInterval(GetDoubleClickInterval());
  FEditShowingTimer->SetOnTimer(TNotifyEvent(this, &TcxEditingController::EditShowingTimerHandler));
}

void TcxEditingController::StopEditShowingTimer() {
  FEditShowingTimer.reset();
  FEditShowingTimerItem = nullptr;
}

void TcxEditingController::EditShowingTimerHandler(TObject*) {
  // The timer stops now and is freed later (by the next start or with the controller): never
  // inside its own tick, which the editor opened here may outlast.
  FFiredTimer = std::move(FEditShowingTimer);
  FFiredTimer->SetEnabled(false);
  TcxCustomInplaceEditContainer* Item = FEditShowingTimerItem;
  FEditShowingTimerItem = nullptr;
  TcxObjectLinkScope Link(EditingControl());
  if (Item) Item->SetEditing(true);
  if (Link.Alive()) FController->EditingBeforeDrag = Edit() != nullptr;
}

void TcxEditingController::ItemRemoved(TcxCustomInplaceEditContainer* AItem) {
  if (FEditShowingTimerItem == AItem) StopEditShowingTimer();
  if (FEditingItem == AItem) {
    FEditingItem = nullptr;
    ReleaseEdit();
  }
}
