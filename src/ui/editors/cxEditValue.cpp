// The life of an editor's value: EditValue and its change events, the modified flags, validation
// and its errors, posting, the keys the editor handles itself, focus entry and exit, and the data
// binding. Every step after user code checks that the editor still exists.

#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Keys.h"
#include "platform/win/Windows.h"
#include "ui/editors/cxEdit.h"

// ---- TcxEditChangeEventsCatcher ----------------------------------------------------------------------------------

bool TcxEditChangeEventsCatcher::LockChangeEvents(bool ALock, bool AInvokeChanged) {
  if (ALock) {
    if (FLockCount == 0) OnChangeEvent = OnEditValueChangedEvent = false;
    ++FLockCount;
    return true;
  }
  if (FLockCount > 0) --FLockCount;
  if (!AInvokeChanged || FLockCount > 0 || FEdit->IsLoading() || FEdit->IsDestroying()) return true;
  TcxCustomEdit* Edit = FEdit;
  TcxObjectLinkScope Link(Edit);
  if (OnChangeEvent) {
    OnChangeEvent = false;
    if (Edit->Properties()->OnChange || Edit->GetEffectiveProperties()->OnChange) Edit->DoChange();
    if (!Link.Alive()) return false;
  }
  if (OnEditValueChangedEvent) {
    OnEditValueChangedEvent = false;
    if (Edit->Properties()->OnEditValueChanged || Edit->GetEffectiveProperties()->OnEditValueChanged)
      Edit->DoEditValueChanged();
    if (!Link.Alive()) return false;
  }
  return true;
}

// ---- TcxEditDataBinding ----------------------------------------------------------------------------------------------

TcxEditDataBinding::TcxEditDataBinding(TcxCustomEdit* AEdit) : FEdit(AEdit) { RecreateDefaultValuesProvider(); }

TcxEditDataBinding::~TcxEditDataBinding() = default;

void TcxEditDataBinding::RecreateDefaultValuesProvider() {
  FDefaultValuesProvider.reset(GetDefaultValuesProviderClass()(this));
}

TcxCustomEditDefaultValuesProviderClass TcxEditDataBinding::GetDefaultValuesProviderClass() {
  return &cxMakeDefaultValuesProvider<TcxCustomEditDefaultValuesProvider>;
}

bool TcxEditDataBinding::IsDataAvailable() { return FDefaultValuesProvider->IsDataAvailable(); }
bool TcxEditDataBinding::IsBoundToDataSet() { return FDefaultValuesProvider->IsBoundToDataSet(); }
bool TcxEditDataBinding::IsPaintingDataCopy() {
  return IsBoundToDataSet() && FEdit->ControlState().Contains(csPaintCopy);
}

void TcxEditDataBinding::DefaultValuesChanged() {
  if (!FEdit->RepositoryItem()) {
    FEdit->Properties()->Changed();
    return;
  }
  TcxCustomEditProperties* P = FEdit->GetEffectiveProperties();
  P->BeginUpdate();
  P->EndUpdate(false);
  FEdit->HandlePropertiesChanged(P);
}

Variant TcxEditDataBinding::GetDisplayValue() { return Variant(FEdit->GetEditingText()); }
bool TcxEditDataBinding::IsModified() { return FEdit->EditModified(); }
Variant TcxEditDataBinding::GetStoredValue() { return FEdit->GetEditValue(); }
void TcxEditDataBinding::Reset() { FEdit->RestoreEntryValue(); }
void TcxEditDataBinding::SetDisplayValue(const Variant& AValue) { FEdit->SetInnerEditValue(AValue); }
bool TcxEditDataBinding::IsEditorDesigning() { return FEdit->IsDesigning(); }
void TcxEditDataBinding::UpdateDisplayValue() { FEdit->SynchronizeDisplayValue(); }

// ---- TcxCustomEditData -------------------------------------------------------------------------------------------------

TcxCustomEditData::TcxCustomEditData(TcxCustomEdit* AEdit) : FEdit(AEdit) {
  FFreeNotificator = std::make_unique<TcxFreeNotificator>(nullptr);
  FFreeNotificator->OnComponentRemoved = TcxComponentRemovedEvent(this, &TcxCustomEditData::EditFreed);
  if (FEdit) FFreeNotificator->WatchComponent(FEdit);
  Cleared = true;
}

TcxCustomEditData::~TcxCustomEditData() {
  if (FEdit) FFreeNotificator->UnwatchComponent(FEdit);
}

void TcxCustomEditData::EditFreed(TObject*, TComponent* AComponent) {
  if (AComponent == FEdit) FEdit = nullptr;
}

// ---- Modified flags and locks -------------------------------------------------------------------------------------------

void TcxCustomEdit::SetPendingChange(bool Value) {
  FEditModified = Value;
  if (Value) {
    FValidated = false;
    FModifiedAfterEnter = true;
  }
}

void TcxCustomEdit::SetChangedInSession(bool Value) {
  FModifiedAfterEnter = Value;
  if (!Value) FEditModified = false;
}

void TcxCustomEdit::SaveModifiedFlags() { FSavedModifiedFlags.emplace_back(FModifiedAfterEnter, FEditModified); }

void TcxCustomEdit::RestoreModifiedFlags() {
  if (FSavedModifiedFlags.empty()) return;
  FModifiedAfterEnter = FSavedModifiedFlags.back().first;
  FEditModified = FSavedModifiedFlags.back().second;
  FSavedModifiedFlags.pop_back();
}

bool TcxCustomEdit::LockChangeEvents(bool ALock, bool AInvokeChanged) {
  return FChangeEventsCatcher->LockChangeEvents(ALock, AInvokeChanged);
}

void TcxCustomEdit::LockClickEvent(bool ALock) {
  if (ALock)
    ++FClickLockCount;
  else if (FClickLockCount > 0)
    --FClickLockCount;
}

void TcxCustomEdit::LockEditValueChanging(bool ALock) {
  if (ALock)
    ++FEditValueChangingLockCount;
  else if (FEditValueChangingLockCount > 0)
    --FEditValueChangingLockCount;
}

// ---- EditValue and the change events ---------------------------------------------------------------------------------

void TcxCustomEdit::SetEditValue(const Variant& Value) {
  if (FEditValueChangingLockCount > 0) return;
  TcxObjectLinkScope Link(this);
  LockClickEvent(true);
  try {
    if (!FUserAction || RequestEditing())
      if (Link.Alive()) ApplyEditValue(Value, true);
  } catch (...) {
    if (Link.Alive()) LockClickEvent(false);
    throw;
  }
  if (Link.Alive()) LockClickEvent(false);
}

void TcxCustomEdit::InternalSetEditValue(const Variant& Value) {
  if (FEditValueChangingLockCount > 0) return;
  TcxObjectLinkScope Link(this);
  if (!FUserAction || RequestEditing())
    if (Link.Alive()) ApplyEditValue(Value, true);
}

void TcxCustomEdit::SetEditValueIfAllowed(const Variant& Value) { InternalSetEditValue(Value); }

void TcxCustomEdit::ApplyEditValue(const Variant& Value, bool) {
  TcxObjectLinkScope Link(this);
  if (FUserAction && !RequestEditing()) return;
  if (!Link.Alive()) return;
  TcxCustomEditProperties* P = GetEffectiveProperties();
  const bool Changed = P->CanCompareEditValue() && !VarEqualsSameType(Value, FEditValue);
  FEditValue = Value;
  SynchronizeDisplayValue();
  if (!Link.Alive()) return;
  if (FUserAction) {
    SetPendingChange(true);
  } else {
    FModifiedAfterEnter = false;
    FEditModified = false;
  }
  if (!Changed) return;
  FireEditValueChanged();
  if (Link.Alive() && !GetEffectiveProperties()->HasOwnChangeEvent()) FireChange();
}

void TcxCustomEdit::ClearEditValueIfNeeded() {
  if (!VarIsNull(FEditValue)) ClearEditValue();
}

void TcxCustomEdit::DoChange() {
  TcxObjectLinkScope Link(this);
  FProperties->OnChange(this);
  if (Link.Alive() && FRepositoryItem) GetEffectiveProperties()->OnChange(this);
}

void TcxCustomEdit::DoEditValueChanged() {
  TcxObjectLinkScope Link(this);
  FProperties->OnEditValueChanged(this);
  if (Link.Alive() && FRepositoryItem) GetEffectiveProperties()->OnEditValueChanged(this);
}

void TcxCustomEdit::FireChange() {
  if (IsLoading() || IsDestroying()) return;
  if (!FProperties->OnChange && !GetEffectiveProperties()->OnChange) return;
  if (AreChangeEventsLocked()) {
    FChangeEventsCatcher->OnChangeEvent = true;
    return;
  }
  TcxObjectLinkScope Link(this);
  if (IsInplace()) {
    // In place the handler sees the change as made and unposted.
    SaveModifiedFlags();
    FModifiedAfterEnter = FEditModified = true;
    try {
      DoChange();
    } catch (...) {
      if (Link.Alive()) RestoreModifiedFlags();
      throw;
    }
    if (!Link.Alive()) return;
    RestoreModifiedFlags();
  } else {
    DoChange();
    if (!Link.Alive()) return;
  }
  TcxCustomEditProperties* P = GetEffectiveProperties();
  if (!P->HasOwnChangeEvent() && !P->CanCompareEditValue()) FireEditValueChanged();
}

void TcxCustomEdit::FireEditValueChanged() {
  if (IsLoading() || IsDestroying()) return;
  if (!FProperties->OnEditValueChanged && !GetEffectiveProperties()->OnEditValueChanged) return;
  if (AreChangeEventsLocked()) {
    FChangeEventsCatcher->OnEditValueChangedEvent = true;
    return;
  }
  if (!IsInplace()) {
    DoEditValueChanged();
    return;
  }
  TcxObjectLinkScope Link(this);
  SaveModifiedFlags();
  FModifiedAfterEnter = FEditModified = true;
  try {
    DoEditValueChanged();
  } catch (...) {
    if (Link.Alive()) RestoreModifiedFlags();
    throw;
  }
  if (Link.Alive()) RestoreModifiedFlags();
}

void TcxCustomEdit::FireClick() {
  SetPendingChange(true);
  if (FClickLockCount == 0) Click();
}

void TcxCustomEdit::FireAfterKeyDown(uint16_t& Key, TShiftState Shift) { OnAfterKeyDown(this, Key, Shift); }

void TcxCustomEdit::FireClosePopup(TcxEditCloseUpReason AReason) {
  TcxObjectLinkScope Link(this);
  FProperties->OnClosePopup(this, AReason);
  if (Link.Alive() && FRepositoryItem) GetEffectiveProperties()->OnClosePopup(this, AReason);
}

void TcxCustomEdit::ContentChanged(TObject*) {
  if (Focused()) SetPendingChange(true);
  FireChange();
}

Variant TcxCustomEdit::GetCurrentValue() {
  if (Focused() && FEditModified && !FValidated) return GetEditingValue();
  return GetEditValue();
}

bool TcxCustomEdit::IsEditTextMode() { return !GetEffectiveProperties()->HasSeparateDisplayText() || Focused(); }

bool TcxCustomEdit::NeedsPostEditValue() { return FDataBinding->IsModified() && !IsDesigning(); }

bool TcxCustomEdit::HasValidateHandler() {
  return bool(FProperties->OnValidate) || bool(GetEffectiveProperties()->OnValidate);
}

bool TcxCustomEdit::IsClearOrClickKey(uint16_t Key, TShiftState Shift) {
  const TShortCut S = ShortCut(Key, Shift);
  TcxCustomEditProperties* P = GetEffectiveProperties();
  return (P->ClearKey() != 0 && S == P->ClearKey()) || IsButtonClickKey(Key, Shift);
}

bool TcxCustomEdit::IsBoundToDataSet() { return FDataBinding->IsBoundToDataSet(); }

bool TcxCustomEdit::IsEffectivelyReadOnly() {
  return GetEffectiveProperties()->GetReadOnly() || !FDataBinding->IsDataAvailable();
}

bool TcxCustomEdit::IsValidChar(char32_t AChar) {
  IcxEditDefaultValuesProvider* P = GetEffectiveProperties()->GetDefaultValuesProvider();
  return !P || P->CheckValidChar(AChar);
}

void TcxCustomEdit::PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditing) {
  GetEffectiveProperties()->PrepareDisplayValue(AEditValue, ADisplayValue, AEditing);
}

// ---- Editing requests -----------------------------------------------------------------------------------------------

bool TcxCustomEdit::CanModify() {
  TcxCustomEditProperties* P = GetEffectiveProperties();
  if (IsInplace()) return P->CanModify();
  if (P->AssignedValues()->ReadOnly()) return !P->GetReadOnly();
  IcxEditDefaultValuesProvider* Provider = P->GetDefaultValuesProvider();
  return (!Provider || Provider->CanModify()) && FDataBinding->CanModify();
}

bool TcxCustomEdit::RequestEditing() {
  if (!CanStartEditing()) return false;
  if (FDataBinding->IsModified()) return true;
  FEditingRequest = true;
  bool Result = CanModify();
  FEditingRequest = false;
  if (!Result) return false;
  TcxObjectLinkScope Link(this);
  OnEditing(this, Result);
  if (!Link.Alive()) return false;
  if (IsInplace() || !Result) return Result;
  LockEditValueChanging(true);
  try {
    Result = FDataBinding->SetEditMode();
  } catch (...) {
    if (Link.Alive()) LockEditValueChanging(false);
    throw;
  }
  if (!Link.Alive()) return false;
  LockEditValueChanging(false);
  return Result;
}

// ---- Validation and posting ------------------------------------------------------------------------------------------

bool TcxCustomEdit::ValidateDisplayText(bool ARaiseException) {
  if (!FEditModified || FValidated || FValidationSuppressCount > 0) return true;
  TcxObjectLinkScope Link(this);
  const String EditingText = GetEditingText();
  Variant DisplayValue(EditingText);
  bool Error = false;
  String ErrorText;
  TcxCustomEditProperties* P = GetEffectiveProperties();
  if (P->CanValidate()) P->ValidateDisplayValue(DisplayValue, ErrorText, Error, this);
  if (!Link.Alive()) return false;
  if (Error) {
    if (VarToStr(DisplayValue) != EditingText) {
      // The handlers corrected what was typed: the editor shows it.
      SetInnerEditValue(DisplayValue);
      if (!Link.Alive()) return false;
      if (Visible()) SelectAll();
      if (!IsInnerEditShown()) HandleFocusStateChange();
      if (!Link.Alive()) return false;
    }
    if (ARaiseException) {
      HandleValidationError(ErrorText);
      if (Link.Alive()) Application().ProcessMessages();
    }
    return false;
  }
  if (!FUserAction || RequestEditing()) {
    if (!Link.Alive()) return false;
    ApplyDisplayValue(DisplayValue);
    if (!Link.Alive()) return false;
    if (!IsInplace() && !Focused()) FEditModified = false;
    FValidated = true;
  }
  return true;
}

void TcxCustomEdit::ApplyDisplayValue(const Variant& ADisplayValue) {
  SaveModifiedFlags();
  TcxObjectLinkScope Link(this);
  try {
    DisplayValueToEditValue(ADisplayValue);
  } catch (...) {
    if (Link.Alive()) RestoreModifiedFlags();
    throw;
  }
  if (Link.Alive()) RestoreModifiedFlags();
}

void TcxCustomEdit::HandleValidationError(const String& AErrorText) {
  TcxObjectLinkScope Link(this);
  if (!Focused() && Visible()) {
    FFocusingInternally = true;
    try {
      if (InnerControl() && InnerControl()->CanFocus())
        InnerControl()->SetFocus();
      else if (CanFocus())
        SetFocus();
    } catch (...) {
      if (Link.Alive()) FFocusingInternally = false;
      throw;
    }
    if (!Link.Alive()) return;
    FFocusingInternally = false;
  }
  if (Visible()) SelectAll();
  if (GetEffectiveProperties()->BeepOnError()) MessageBeep(0);
  if (!AErrorText.empty()) throw Exception(AErrorText);
}

void TcxCustomEdit::CommitEditValue(bool AValidate) {
  TcxObjectLinkScope Link(this);
  if (AValidate) {
    const bool Saved = FUserAction;
    FUserAction = false;
    bool Valid;
    try {
      Valid = ValidateDisplayText(true);
    } catch (...) {
      if (Link.Alive()) FUserAction = Saved;
      throw;
    }
    if (!Link.Alive()) return;
    FUserAction = Saved;
    if (!Valid) return;
  }
  BeginValuePosting();
  try {
    if (IsInplace()) {
      OnPostEditValue(this);
      if (!Link.Alive()) return;
      FModifiedAfterEnter = FEditModified = false;
    } else {
      FDataBinding->SetStoredValue(GetEditValue());
      if (!Link.Alive()) return;
      // Posted: the next change the user makes is a new one and asks to edit again.
      FEditModified = false;
    }
  } catch (...) {
    if (!Link.Alive()) throw;
    EndValuePosting();
    if (IsInplace()) {
      // The grid goes on: the change stays pending and the application shows what went wrong.
      Application().HandleException(this);
      return;
    }
    HandleValidationError(String());
    throw;
  }
  EndValuePosting();
}

void TcxCustomEdit::HandlePropertiesChanged(TObject*) {
  FValidated = false;
  const bool ReadOnly = IsEffectivelyReadOnly();
  if (FInnerEdit) FInnerEdit->SetReadOnly(ReadOnly);
  if (ReadOnly) FEditModified = false;
  if (GetEffectiveProperties()->Transparent()) FTransparent = true;
  RefreshAtMousePos();
}

void TcxCustomEdit::RestoreEntryValue() {
  if (!FEditModified || !GetEffectiveProperties()->KeepsEntryValue()) return;
  TcxObjectLinkScope Link(this);
  LockChangeEvents(true);
  try {
    FEditModified = false;
    InternalSetEditValue(IsBoundToDataSet() ? FDataBinding->GetStoredValue() : FEntryValue);
    if (!Link.Alive()) return;
    FModifiedAfterEnter = true;
    SelectAll();
    if (GetEffectiveProperties()->ImmediatePost() && NeedsPostEditValue()) CommitEditValue(false);
  } catch (...) {
    if (Link.Alive()) LockChangeEvents(false);
    throw;
  }
  if (Link.Alive()) LockChangeEvents(false);
}

// ---- Keys ---------------------------------------------------------------------------------------------------------------

void TcxCustomEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  FEscHandled = false;
  TcxObjectLinkScope Link(this);
  // A key whose handling freed the editor is spent: nothing may act on it afterwards.
  if (!BypassesContainerKeyDown(Key, Shift)) {
    TcxContainer::KeyDown(Key, Shift);
    if (!Link.Alive()) {
      Key = 0;
      return;
    }
  }
  if (Key != 0) HandleEditKeyDown(Key, Shift);
  if (!Link.Alive()) Key = 0;
}

void TcxCustomEdit::KeyPress(uint32_t& Key) {
  if (Key == 27 && FEscHandled) {
    Key = 0;
    return;
  }
  TcxObjectLinkScope Link(this);
  TcxContainer::KeyPress(Key);
  if (!Link.Alive()) {
    Key = 0;
    return;
  }
  if (Key == 0) return;
  char32_t C = Key;
  HandleEditKeyPress(C);
  Key = Link.Alive() ? C : 0;
}

void TcxCustomEdit::KeyUp(uint16_t& Key, TShiftState Shift) {
  TcxObjectLinkScope Link(this);
  TcxContainer::KeyUp(Key, Shift);
  if (Link.Alive() && Key != 0) HandleEditKeyUp(Key, Shift);
  if (!Link.Alive()) Key = 0;
}

void TcxCustomEdit::HandleEditKeyPress(char32_t& Key) { FilterKeyPress(Key); }

bool TcxCustomEdit::CanProcessKey(uint16_t Key, TShiftState Shift) {
  return FEditModified || !IsValueChangingKey(Key, Shift) || RequestEditing();
}

void TcxCustomEdit::FilterKeyPress(char32_t& Key) {
  if (Key >= 32 && !IsValidChar(Key)) {
    Key = 0;
    MessageBeep(0);
    return;
  }
  if (!FEditModified && IsValueChangingChar(Key)) {
    TcxObjectLinkScope Link(this);
    const bool Allowed = RequestEditing();
    if (Link.Alive() && !Allowed) Key = 0;
  }
}

void TcxCustomEdit::HandleEditKeyDown(uint16_t& Key, TShiftState Shift) {
  TcxObjectLinkScope Link(this);
  TcxCustomEditProperties* P = GetEffectiveProperties();
  const TShortCut S = ShortCut(Key, Shift);
  // The clear key empties the value as the user's change.
  if (P->ClearKey() != 0 && S == P->ClearKey()) {
    const bool Saved = FUserAction;
    FUserAction = true;
    try {
      InternalSetEditValue(Null());
    } catch (...) {
      if (Link.Alive()) FUserAction = Saved;
      throw;
    }
    if (!Link.Alive()) return;
    FUserAction = Saved;
    FValidated = true;
    Key = 0;
    return;
  }
  // The click key clicks the default button; the character it made is not typed.
  if (IsButtonClickKey(Key, Shift)) {
    MSG Msg;
    const HWND Target = InnerControl() && InnerControl()->HandleAllocated() ? InnerControl()->Handle() : Handle();
    if (PeekMessage(&Msg, Target, WM_CHAR, WM_CHAR, PM_REMOVE) && Msg.message == WM_QUIT) PostQuitMessage(int(Msg.wParam));
    Key = 0;
    ClickDefaultButton();
    return;
  }
  if (!CanProcessKey(Key, Shift)) {
    if (!Link.Alive()) return;
    FireAfterKeyDown(Key, Shift);
    if (Link.Alive()) Key = 0;
    return;
  }
  if (!Link.Alive()) return;
  if (Key == VK_TAB && Focused() && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt) && !P->IsTabKeyHandled()) {
    HandleTabKey();
    if (!Link.Alive()) return;
    FireAfterKeyDown(Key, Shift);
    if (!Link.Alive() || Key == 0) return;
    Key = 0;
    if (TCustomForm* Form = GetParentForm()) {
      Form->SelectNext(Form->ActiveControl(), !Shift.Contains(ssShift), true);
      if (Link.Alive() && HandleAllocated() && GetFocus() == Handle()) SetInnerControlFocus();
    }
    return;
  }
  if (Key == VK_RETURN && P->ValidateOnEnter()) {
    Key = 0;
    LockChangeEvents(true);
    try {
      if (ValidateDisplayText(true) && Link.Alive() && NeedsPostEditValue()) CommitEditValue(false);
    } catch (...) {
      if (Link.Alive()) LockChangeEvents(false);
      throw;
    }
    if (Link.Alive()) LockChangeEvents(false);
    return;
  }
  if (Key == VK_ESCAPE && FEditModified) {
    RestoreEntryValue();
    if (!Link.Alive()) return;
    FEscHandled = true;
    Key = 0;
    return;
  }
  if (!HandlesNavigationKeys() && Key >= VK_PRIOR && Key <= VK_DOWN) {
    FireAfterKeyDown(Key, Shift);
    if (Link.Alive()) Key = 0;
  }
}

// ---- Focus ------------------------------------------------------------------------------------------------------------

void TcxCustomEdit::DoEnter() {
  if (IsDestroying()) return;
  TcxObjectLinkScope Link(this);
  if (!FFocusingInternally) {
    SaveModifiedFlags();
    try {
      TcxContainer::DoEnter();
      if (!Link.Alive()) return;
      if (RefreshOnFocusChange()) FDataBinding->UpdateDisplayValue();
      if (!Link.Alive()) return;
      if (GetEffectiveProperties()->KeepsEntryValue()) FEntryValue = GetEditValue();
      if (RefreshOnFocusChange()) SynchronizeDisplayValue();
      if (!Link.Alive()) return;
    } catch (...) {
      if (Link.Alive()) RestoreModifiedFlags();
      throw;
    }
    RestoreModifiedFlags();
    FEditModified = false;
  }
  RefreshAtMousePos();
}

void TcxCustomEdit::DoExit() {
  TcxObjectLinkScope Link(this);
  const bool Saved = FUserAction;
  FUserAction = false;
  try {
    ProcessExit(true);
  } catch (...) {
    if (Link.Alive()) FUserAction = Saved;
    throw;
  }
  if (Link.Alive()) FUserAction = Saved;
}

void TcxCustomEdit::ProcessExit(bool ARaiseException) {
  if (IsDestroying() || FFocusingInternally) return;
  TcxObjectLinkScope Link(this);
  SaveModifiedFlags();
  try {
    if (FEditModified) {
      LockChangeEvents(true);
      try {
        if (!ValidateDisplayText(ARaiseException)) {
          if (Link.Alive() && LockChangeEvents(false)) RestoreModifiedFlags();
          return;
        }
        if (Link.Alive() && !IsInplace() && NeedsPostEditValue()) CommitEditValue(false);
      } catch (...) {
        if (Link.Alive()) LockChangeEvents(false);
        throw;
      }
      if (!Link.Alive() || !LockChangeEvents(false)) return;
    }
    if (RefreshOnFocusChange()) {
      FDataBinding->UpdateDisplayValue();
      if (!Link.Alive()) return;
      HandleFocusStateChange();
      if (!Link.Alive()) return;
      RefreshAtMousePos();
    }
  } catch (...) {
    if (Link.Alive()) RestoreModifiedFlags();
    throw;
  }
  RestoreModifiedFlags();
  TcxContainer::DoExit();
  if (Link.Alive()) FEditModified = false;
}

void TcxCustomEdit::DoFocusChanged() {
  TcxObjectLinkScope Link(this);
  TcxContainer::DoFocusChanged();
  if (Link.Alive()) FocusStateChanged();
}

void TcxCustomEdit::FocusStateChanged() {
  const bool Now = Focused() && Application().Active();
  if (Now == FFocusedAndActive) return;
  FFocusedAndActive = Now;
  TcxObjectLinkScope Link(this);
  HandleFocusStateChange();
  if (!Link.Alive()) return;
  // A modal form that closes with a result takes what was typed, quietly.
  TCustomForm* Form = GetParentForm();
  if (Form && !Form->Visible() && Form->FormState().Contains(fsModal) && Form->ModalResult() != mrNone &&
      Form->ModalResult() != mrCancel)
    ValidateDisplayText(false);
}
