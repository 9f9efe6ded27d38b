// The lookup editors' abstract settings and editor.

#include "ui/editorset/cxLookupEdit.h"

#include <algorithm>

#include "platform/win/Windows.h"
#include "ui/data/cxCustomData.h"
#include "ui/editorset/cxDropDownEditPopupWindow.h"
#include "ui/foundation/cxClasses.h"

// ---- TcxCustomLookupEditProperties ----------------------------------------------------------------------

TcxCustomLookupEditProperties::TcxCustomLookupEditProperties(TPersistent* AOwner)
    : TcxCustomComboBoxProperties(AOwner) {
  SetPopupHeight(0);
  SetPopupWidth(0);
  SetDropDownListStyle(lsEditFixedList);
  SetPopupAutoSize(false);
  SetPopupSizeable(false);
  FIncrementalFiltering = true;
}

TcxCustomLookupEditProperties::~TcxCustomLookupEditProperties() { StopListeningToListData(); }

TcxCustomTextEditProperties::TLookupDataFactory TcxCustomLookupEditProperties::GetLookupDataClass() {
  return &cxMakeLookupEditLookupData;
}

TClass TcxCustomLookupEditProperties::GetContainerClass() { return TcxCustomLookupEdit::StaticClass(); }

int TcxCustomLookupEditProperties::GetOperationFlags() {
  int Flags = TcxCustomComboBoxProperties::GetOperationFlags();
  if (GetEditValueSource(false) == 0) Flags |= 0x200;
  return Flags;
}

bool TcxCustomLookupEditProperties::IsListKey(uint16_t Key, TShiftState Shift) {
  switch (Key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN: return !Shift.Contains(ssAlt);
    case VK_HOME:
    case VK_END: return Shift.Contains(ssCtrl);
    default: return false;
  }
}

int TcxCustomLookupEditProperties::GetDisplayColumnIndex() {
  const int Count = GetListColumnCount();
  return FDisplayColumnIndex < Count ? FDisplayColumnIndex : Count - 1;
}

void TcxCustomLookupEditProperties::SetDisplayColumnIndex(int AIndex) {
  AIndex = std::min(AIndex, GetListColumnCount() - 1);
  AIndex = std::max(AIndex, 0);
  if (AIndex == FDisplayColumnIndex) return;
  FDisplayColumnIndex = AIndex;
  Changed();
}

int TcxCustomLookupEditProperties::FindRecordByText(int AColumnIndex, const String& AText, bool APartial) {
  TcxCustomDataController* DC = GetListDataController();
  if (!DC || AColumnIndex < 0 || AColumnIndex >= DC->GetItemCount()) return -1;
  return DC->FindRecordByDisplayText(0, AColumnIndex, true, false, APartial, AText);
}

int TcxCustomLookupEditProperties::FindRecordByKey(const Variant& AKey) {
  // Only an integral key inside the records names one; anything else focuses none.
  TcxCustomDataController* DC = GetListDataController();
  if (!DC || VarIsNull(AKey) || VarIsEmpty(AKey)) return -1;
  const TVarType T = AKey.VarType();
  if (T != varSmallint && T != varInteger && T != varShortInt && T != varByte && T != varWord &&
      T != varLongWord && T != varInt64)
    return -1;
  const Int64 Index = AKey.AsInt64();
  return Index >= 0 && Index < DC->GetRecordCount() ? int(Index) : -1;
}

void TcxCustomLookupEditProperties::StartListeningToListData() {
  TcxCustomDataController* DC = GetListDataController();
  if (DC == FListeningTo) return;
  StopListeningToListData();
  if (!DC) return;
  DC->AddDataChangedListener(this, TcxDataControllerNotifyEvent(this, &TcxCustomLookupEditProperties::ListDataChangedHandler));
  FListeningTo = DC;
}

void TcxCustomLookupEditProperties::StopListeningToListData() {
  if (!FListeningTo) return;
  FListeningTo->RemoveDataChangedListener(
      this, TcxDataControllerNotifyEvent(this, &TcxCustomLookupEditProperties::ListDataChangedHandler));
  FListeningTo = nullptr;
}

void TcxCustomLookupEditProperties::ListDataChangedHandler(TcxCustomDataController*) { ListDataChanged(); }

bool TcxCustomLookupEditProperties::IsListDataLocked() {
  TcxCustomDataController* DC = GetListDataController();
  return DC && DC->IsDataChangeLocked();
}

void TcxCustomLookupEditProperties::LockListData() {
  if (TcxCustomDataController* DC = GetListDataController()) DC->LockDataChanged();
}

void TcxCustomLookupEditProperties::UnlockListData() {
  if (TcxCustomDataController* DC = GetListDataController()) DC->UnlockDataChanged();
}

void TcxCustomLookupEditProperties::ListDataChanged() {
  if (FInDataChange || IsLookupLocked() || IsListDataLocked()) return;
  FInDataChange = true;
  try {
    Changed();
  } catch (...) {
    FInDataChange = false;
    throw;
  }
  FInDataChange = false;
}

void TcxCustomLookupEditProperties::DetachLookupGrid() {
  if (TWinControl* Grid = GetLookupGrid()) Grid->SetParent(nullptr);
}

void TcxCustomLookupEditProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue,
                                                        bool AEditing) {
  if (KeyIsListText() || (HasLookupField() && !AEditing)) {
    TcxCustomComboBoxProperties::PrepareDisplayValue(AEditValue, ADisplayValue, AEditing);
    return;
  }
  String Text;
  GetKeyDisplayText(AEditValue, Text);
  ADisplayValue = Variant(Text);
}

void TcxCustomLookupEditProperties::StyleListFor(TcxCustomTextEdit* AEdit) {
  auto* Edit = dynamic_cast<TcxCustomDropDownEdit*>(AEdit);
  if (!Edit) return;
  TcxContainerStyle* Style = Edit->Style();
  StyleList(Edit->PopupControlsLookAndFeel(), Style ? Style->Color() : clWindow, Style ? Style->Font() : Edit->Font());
}

bool TcxCustomLookupEditProperties::IsPopupShowingFor(TcxCustomTextEdit* AEdit) {
  auto* Edit = dynamic_cast<TcxCustomDropDownEdit*>(AEdit);
  return Edit && Edit->HasOpenPopup();
}

void TcxCustomLookupEditProperties::ClosePopupFor(TcxCustomTextEdit* AEdit, int AReason) {
  if (auto* Edit = dynamic_cast<TcxCustomDropDownEdit*>(AEdit)) Edit->ClosePopup(TcxEditCloseUpReason(AReason));
}

void TcxCustomLookupEditProperties::RefitPopupFor(TcxCustomTextEdit* AEdit) {
  auto* Edit = dynamic_cast<TcxCustomComboBox*>(AEdit);
  if (!Edit || !Edit->HasOpenPopup()) return;
  Edit->ResetPopupHeight();
  Edit->SetupPopupWindow();
}

void TcxCustomLookupEditProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomLookupEditProperties*>(Source);
  if (!S) {
    TcxCustomComboBoxProperties::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    TcxCustomComboBoxProperties::Assign(Source);
    if (!IsDefinedByLookupField()) SetDisplayColumnIndex(S->GetDisplayColumnSetting());
    SetIncrementalFiltering(S->IncrementalFiltering());
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// ---- TcxCustomLookupEdit ----------------------------------------------------------------------------------

TcxCustomLookupEdit::TcxCustomLookupEdit(TComponent* AOwner) : TcxCustomComboBox(AOwner) { InitLookupEdit(); }

TcxCustomLookupEdit::TcxCustomLookupEdit(TComponent* AOwner, bool AIsInplace) : TcxCustomComboBox(AOwner, AIsInplace) {
  InitLookupEdit();
}

void TcxCustomLookupEdit::InitLookupEdit() {
  UpdateEditorClasses();
  SetWidth(145);
}

TClass TcxCustomLookupEdit::GetPropertiesClass() { return TcxCustomLookupEditProperties::StaticClass(); }

void TcxCustomLookupEdit::BeginValuePosting() {
  TcxCustomComboBox::BeginValuePosting();
  if (TcxCustomLookupEditProperties* P = ActiveProperties()) {
    P->LockLookup();
    ++FPostingLocks;
  }
}

void TcxCustomLookupEdit::EndValuePosting() {
  if (FPostingLocks > 0) {
    --FPostingLocks;
    if (TcxCustomLookupEditProperties* P = ActiveProperties()) P->UnlockLookup();
  }
  TcxCustomComboBox::EndValuePosting();
}

void TcxCustomLookupEdit::OpenPopup() {
  TcxObjectLinkScope Link(this);
  TcxCustomComboBox::OpenPopup();
  if (!Link.Alive()) return;
  if (TcxCustomLookupEditLookupData* L = LookupEditData()) L->SetCurrentKey(GetEditValue());
}

void TcxCustomLookupEdit::SynchronizeDisplayValue() {
  TcxObjectLinkScope Link(this);
  TcxCustomComboBox::SynchronizeDisplayValue();
  if (!Link.Alive() || !HasOpenPopup()) return;
  if (TcxCustomLookupEditLookupData* L = LookupEditData()) L->SetCurrentKey(GetEditValue());
}

void TcxCustomLookupEdit::BeforeRepositoryItemChange() {
  TcxCustomComboBox::BeforeRepositoryItemChange();
  if (TcxCustomLookupEditLookupData* L = LookupEditData()) L->ReleaseListDataLock();
  if (TcxCustomLookupEditProperties* P = ActiveProperties()) P->DetachLookupGrid();
}

TSize TcxCustomLookupEdit::GetPopupContentSize() {
  return LookupData() ? LookupData()->GetListPreferredSize() : TSize{0, 0};
}

void TcxCustomLookupEdit::KeyToEditValue(const Variant& AKey, Variant& AEditValue) {
  TcxCustomLookupEditProperties* P = ActiveProperties();
  if (P && P->KeyIsListText()) {
    TcxCustomComboBox::KeyToEditValue(AKey, AEditValue);
    return;
  }
  AEditValue = AKey;
}

void TcxCustomLookupEdit::ConvertDisplayToEditValue(const Variant& ADisplayValue, Variant& AEditValue) {
  TcxCustomLookupEditProperties* P = ActiveProperties();
  TcxCustomLookupEditLookupData* L = LookupEditData();
  if (!P || !L || P->KeyIsListText()) {
    AEditValue = ADisplayValue;
    return;
  }
  const String Text = VarIsNull(ADisplayValue) || VarIsEmpty(ADisplayValue) ? String() : VarToStr(ADisplayValue);
  String Current;
  L->GetDisplayTextOfKey(L->Key(), Current);
  if (Current == Text) {
    AEditValue = L->Key();
    return;
  }
  if (L->FocusRecordByText(Text))
    AEditValue = L->Key();
  else
    P->GetEmptyKey(AEditValue);
}

void TcxCustomLookupEdit::PrepareValue(const Variant& ADisplayValue, Variant& AEditValue, bool) {
  ConvertDisplayToEditValue(ADisplayValue, AEditValue);
}

void TcxCustomLookupEdit::HandleEditKeyDown(uint16_t& Key, TShiftState Shift) {
  TcxCustomLookupEditProperties* P = ActiveProperties();
  if (P && HasOpenPopup() && P->IsListKey(Key, Shift)) {
    TWinControl* List = P->GetPopupListControl();
    if (List && List->HandleAllocated()) {
      SendMessage(List->Handle(), WM_KEYDOWN, WPARAM(Key), 0);
      Key = 0;
      return;
    }
  }
  TcxCustomComboBox::HandleEditKeyDown(Key, Shift);
}

// ---- Registration ------------------------------------------------------------------------------------------

void cxLookupEditRegister(TClass APropertiesClass) {
  if (!APropertiesClass) return;
  TcxRegisteredClasses* Registry = GetEditPropertiesRegistry();
  if (Registry->GetIndexByClass(APropertiesClass) < 0) Registry->Register(APropertiesClass, cxSLookupComboBoxRegistration);
}

void cxLookupEditUnregister(TClass APropertiesClass) {
  if (APropertiesClass) GetEditPropertiesRegistry()->Unregister(APropertiesClass);
}
