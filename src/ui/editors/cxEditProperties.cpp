// Edit settings: the default values provider, the alignment and assigned-values objects, the
// settings base class and the list of all settings objects.

#include <algorithm>

#include "ui/editors/cxEdit.h"
#include "ui/editors/cxEditInternal.h"

using bx_ui_editors::TcxEditPropertiesListAccess;

// ---- The list of all settings objects --------------------------------------------------------------------

namespace {

struct TPropertiesList {
  TcxCustomEditProperties* First = nullptr;
  TcxCustomEditProperties* Last = nullptr;
  int Count = 0;
};

TPropertiesList& PropertiesList() {
  static TPropertiesList L;
  return L;
}

}  // namespace

void bx_ui_editors::TcxEditPropertiesListAccess::Add(TcxCustomEditProperties* AProperties) {
  TPropertiesList& L = PropertiesList();
  AProperties->FPrevInList = L.Last;
  AProperties->FNextInList = nullptr;
  if (L.Last)
    L.Last->FNextInList = AProperties;
  else
    L.First = AProperties;
  L.Last = AProperties;
  ++L.Count;
}

void bx_ui_editors::TcxEditPropertiesListAccess::Remove(TcxCustomEditProperties* AProperties) {
  TPropertiesList& L = PropertiesList();
  if (AProperties->FPrevInList)
    AProperties->FPrevInList->FNextInList = AProperties->FNextInList;
  else if (L.First == AProperties)
    L.First = AProperties->FNextInList;
  else
    return;  // not listed
  if (AProperties->FNextInList)
    AProperties->FNextInList->FPrevInList = AProperties->FPrevInList;
  else
    L.Last = AProperties->FPrevInList;
  AProperties->FPrevInList = AProperties->FNextInList = nullptr;
  --L.Count;
  // An in-place list must not hand out the editor of settings that are gone: another settings
  // object may come to live at the same address.
  for (TcxInplaceEditList* List : std::vector<TcxInplaceEditList*>(InplaceEditLists()))
    List->PropertiesDestroyed(AProperties);
}

std::vector<TcxInplaceEditList*>& bx_ui_editors::TcxEditPropertiesListAccess::InplaceEditLists() {
  static std::vector<TcxInplaceEditList*> Lists;
  return Lists;
}

TcxCustomEditProperties* FirstEditProperties() { return PropertiesList().First; }
int EditPropertiesCount() { return PropertiesList().Count; }

// ---- TcxCustomEditDefaultValuesProvider --------------------------------------------------------------------

TcxCustomEditDefaultValuesProvider::TcxCustomEditDefaultValuesProvider(TPersistent* AOwner)
    : TcxInterfacedPersistent(AOwner) {}

TcxCustomEditDefaultValuesProvider::~TcxCustomEditDefaultValuesProvider() { ClearUsers(); }

void TcxCustomEditDefaultValuesProvider::ClearUsers() {
  // Each user leaves the list as it drops the provider; the copy keeps the walk safe.
  for (TcxCustomEditProperties* P : std::vector<TcxCustomEditProperties*>(FUsers))
    if (P->GetDefaultValuesProvider() && P->GetDefaultValuesProvider()->GetProviderObject() == this)
      P->DropDefaultValuesProvider();
  FUsers.clear();
}

// ---- TcxEditAlignment ------------------------------------------------------------------------------------------

void TcxEditAlignment::PublishProperties(TPublisher<TcxEditAlignment>& P) {
  P.Property("Horz", &TcxEditAlignment::Horz, &TcxEditAlignment::SetHorz).Stored(&TcxEditAlignment::IsHorzAssigned);
  P.Property("Vert", &TcxEditAlignment::Vert, &TcxEditAlignment::SetVert).Default(taTopJustify);
}

void TcxEditAlignment::SetHorz(TAlignment Value) {
  if (FIsHorzAssigned && FHorz == Value) return;
  FIsHorzAssigned = true;
  FHorz = Value;
  DoChanged();
}

void TcxEditAlignment::SetVert(TcxEditVertAlignment Value) {
  if (FVert == Value) return;
  FVert = Value;
  DoChanged();
}

void TcxEditAlignment::Reset() {
  FIsHorzAssigned = false;
  DoChanged();
}

void TcxEditAlignment::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxEditAlignment*>(Source);
  if (!S) {
    TPersistent::Assign(Source);
    return;
  }
  FHorz = S->FHorz;
  FVert = S->FVert;
  FIsHorzAssigned = S->FIsHorzAssigned;
  DoChanged();
}

// ---- TcxCustomEditPropertiesValues -------------------------------------------------------------------------------

void TcxCustomEditPropertiesValues::PublishProperties(TPublisher<TcxCustomEditPropertiesValues>& P) {
  P.Property("ReadOnly", &TcxCustomEditPropertiesValues::ReadOnly, &TcxCustomEditPropertiesValues::SetReadOnly)
      .Default(false);
}

TcxCustomEditPropertiesValues::TcxCustomEditPropertiesValues(TPersistent* AOwner) : FOwner(AOwner) {}

TcxCustomEditProperties* TcxCustomEditPropertiesValues::Properties() const {
  return dynamic_cast<TcxCustomEditProperties*>(FOwner);
}

void TcxCustomEditPropertiesValues::Changed() {
  if (TcxCustomEditProperties* P = Properties()) P->Changed();
}

void TcxCustomEditPropertiesValues::SetReadOnly(bool Value) {
  if (FReadOnly == Value) return;
  FReadOnly = Value;
  Changed();
}

void TcxCustomEditPropertiesValues::BeginUpdate() {
  if (TcxCustomEditProperties* P = Properties()) P->BeginUpdate();
}

void TcxCustomEditPropertiesValues::EndUpdate() {
  if (TcxCustomEditProperties* P = Properties()) P->EndUpdate(true);
}

void TcxCustomEditPropertiesValues::RestoreDefaults() { SetReadOnly(false); }

void TcxCustomEditPropertiesValues::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomEditPropertiesValues*>(Source);
  if (!S) {
    TPersistent::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    SetReadOnly(S->FReadOnly);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// ---- TcxCustomEditProperties ---------------------------------------------------------------------------------

TcxCustomEditProperties::TcxCustomEditProperties(TPersistent* AOwner) : TcxInterfacedPersistent(AOwner) {
  TcxEditPropertiesListAccess::Add(this);
  FFreeNotificator = std::make_unique<TcxFreeNotificator>(nullptr);
  FFreeNotificator->OnComponentRemoved = TcxComponentRemovedEvent(this, &TcxCustomEditProperties::HandleComponentFreed);
  FAlignment = std::make_unique<TcxEditAlignment>(this);
  FAlignment->OnChanged = TNotifyEvent(this, &TcxCustomEditProperties::AlignmentChanged);
  FAssignedValues.reset(static_cast<TcxCustomEditPropertiesValues*>(GetAssignedValuesClass()->CreateInstance(this)));
  FAutoSelect = true;
  FButtons = std::make_unique<TcxEditButtons>(this);
  FButtons->OnChange = TNotifyEvent(this, &TcxCustomEditProperties::ButtonsChanged);
  FButtonsViewStyle = bvsNormal;
  FClickKey = 0x4000 | 13;
  FUseLeftAlignmentOnEditing = GetDefaultUseLeftAlignmentOnEditing();
  FUseMouseWheel = true;
  FStoredAlignment = std::make_unique<TcxEditAlignment>(this);
  FUpdateCount = 0;
}

TcxCustomEditProperties::~TcxCustomEditProperties() {
  TcxCustomEditProperties::DropDefaultValuesProvider();
  FButtons.reset();
  FStoredAlignment.reset();
  FAssignedValues.reset();
  FAlignment.reset();
  FFreeNotificator.reset();
  TcxEditPropertiesListAccess::Remove(this);
}

bool TcxCustomEditProperties::IsOwnerDestroying() const {
  auto* C = dynamic_cast<TComponent*>(FOwner);
  return C && C->ComponentState().Contains(csDestroying);
}

bool TcxCustomEditProperties::IsOwnerWriting() const {
  TComponent* C = GetOwnerComponent(const_cast<TcxCustomEditProperties*>(this));
  return C && C->ComponentState().Contains(csWriting);
}

void TcxCustomEditProperties::Changed() {
  if (IsChangedNotificationLocked() || IsOwnerDestroying()) return;
  OnPropertiesChanged(this);
}

void TcxCustomEditProperties::EndUpdate(bool AInvokeChanged) {
  if (FUpdateCount < 1) return;
  --FUpdateCount;
  if (FUpdateCount == 0 && AInvokeChanged) Changed();
}

TcxCustomEditProperties* TcxCustomEditProperties::LockChangedNotification(bool ALock) {
  FChangedLocked = ALock;
  return this;
}

void TcxCustomEditProperties::SetAutoSelect(bool Value) {
  if (FAutoSelect == Value) return;
  FAutoSelect = Value;
  Changed();
}

void TcxCustomEditProperties::SetButtonsViewStyle(TcxEditButtonsViewStyle Value) {
  if (FButtonsViewStyle == Value) return;
  FButtonsViewStyle = Value;
  Changed();
}

void TcxCustomEditProperties::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  Changed();
}

void TcxCustomEditProperties::SetUseLeftAlignmentOnEditing(bool Value) {
  if (FUseLeftAlignmentOnEditing == Value) return;
  FUseLeftAlignmentOnEditing = Value;
  Changed();
}

bool TcxCustomEditProperties::GetReadOnly() {
  if (FAssignedValues->FReadOnly) return FReadOnly;
  if (FDefaultValuesProvider) return FDefaultValuesProvider->GetDefaultReadOnly();
  return false;
}

void TcxCustomEditProperties::SetReadOnly(bool Value) {
  if (FAssignedValues->FReadOnly && FReadOnly == Value) return;
  FAssignedValues->FReadOnly = true;
  FReadOnly = Value;
  Changed();
}

bool TcxCustomEditProperties::CanModify() {
  if (FAssignedValues->FReadOnly && !FReadOnly) return true;
  const bool ReadOnly = GetReadOnly();
  if (!ReadOnly && FDefaultValuesProvider) return FDefaultValuesProvider->CanModify();
  return !ReadOnly;
}

// ---- Alignment ---------------------------------------------------------------------------------------------------

void TcxCustomEditProperties::AlignmentChanged(TObject*) {
  FStoredAlignment->Assign(FAlignment.get());
  Changed();
}

void TcxCustomEditProperties::SetAlignment(TcxEditAlignment* Value) {
  if (Value) FStoredAlignment->Assign(Value);
  Changed();
}

bool TcxCustomEditProperties::StoresAlignment() const {
  return FStoredAlignment->IsHorzAssigned() || FStoredAlignment->Vert() != taTopJustify;
}

TcxEditAlignment* TcxCustomEditProperties::GetAlignment() {
  FAlignment->OnChanged = TNotifyEvent();
  FAlignment->Assign(FStoredAlignment.get());
  // While the form is written an explicitly stored alignment goes out as it is; otherwise an
  // unassigned Horz reads as the effective one.
  if (!(StoresAlignment() && IsOwnerWriting()) && !FStoredAlignment->IsHorzAssigned())
    FAlignment->FHorz = GetEffectiveHorzAlignment();
  FAlignment->OnChanged = TNotifyEvent(this, &TcxCustomEditProperties::AlignmentChanged);
  return FAlignment.get();
}

TAlignment TcxCustomEditProperties::GetEffectiveHorzAlignment() {
  if (FDefaultValuesProvider) return FDefaultValuesProvider->GetDefaultAlignment();
  return FStoredAlignment->Horz();
}

void TcxCustomEditProperties::ButtonsChanged(TObject*) { Changed(); }

// ---- Provider -------------------------------------------------------------------------------------------------------

void TcxCustomEditProperties::DropDefaultValuesProvider() {
  if (!FDefaultValuesProvider) return;
  if (auto* P = dynamic_cast<TcxCustomEditDefaultValuesProvider*>(FDefaultValuesProvider->GetProviderObject())) {
    // The last user takes this one's place: leaving costs the same however many share it.
    auto& Users = P->FUsers;
    if (FProviderUserIndex < Users.size() && Users[FProviderUserIndex] == this) {
      Users[FProviderUserIndex] = Users.back();
      Users[FProviderUserIndex]->FProviderUserIndex = FProviderUserIndex;
      Users.pop_back();
    }
  }
  FDefaultValuesProvider = nullptr;
}

void TcxCustomEditProperties::AssignDefaultValuesProvider(IcxEditDefaultValuesProvider* AProvider) {
  if (AProvider != FDefaultValuesProvider) {
    DropDefaultValuesProvider();
    FDefaultValuesProvider = AProvider;
    if (AProvider)
      if (auto* P = dynamic_cast<TcxCustomEditDefaultValuesProvider*>(AProvider->GetProviderObject())) {
        FProviderUserIndex = P->FUsers.size();
        P->FUsers.push_back(this);
      }
  }
  if (dynamic_cast<TcxCustomEdit*>(FOwner)) Changed();
}

bool TcxCustomEditProperties::HasDataDisplayFormat(bool AEditing) {
  if (AEditing || !(GetFormatOptions() & efoDisplayFormat) || !FDefaultValuesProvider) return false;
  return FDefaultValuesProvider->IsDisplayFormatDefined(!(GetFormatOptions() & efoCurrency));
}

bool TcxCustomEditProperties::IsDataDisplayTextMode() {
  return (GetFormatOptions() & efoDisplayFormat) && GetEditValueSource(true) == evsValue &&
         GetEditValueSource(false) == evsText && FDefaultValuesProvider &&
         FDefaultValuesProvider->IsDisplayFormatDefined(!(GetFormatOptions() & efoCurrency));
}

// ---- Classes and factories -----------------------------------------------------------------------------------------

TcxCustomEditViewDataClass TcxCustomEditProperties::GetViewDataClass() {
  return cxEditViewDataClass<TcxCustomEditViewData>();
}

TClass TcxCustomEditProperties::GetContainerClass() { return TcxCustomEdit::StaticClass(); }

TClass TcxCustomEditProperties::GetViewInfoClass() { return TcxCustomEditViewInfo::StaticClass(); }

std::unique_ptr<TcxCustomEditProperties> TcxCustomEditProperties::NewOfSameClass() {
  return std::unique_ptr<TcxCustomEditProperties>(
      static_cast<TcxCustomEditProperties*>(ClassType()->CreateInstance(nullptr)));
}

std::unique_ptr<TcxCustomEditViewData> TcxCustomEditProperties::CreateViewData(TcxCustomEditStyle* AStyle,
                                                                               bool AIsInplace, bool AFlag) {
  std::unique_ptr<TcxCustomEditViewData> Result(GetViewDataClass()->Create(this, AStyle, AIsInplace));
  Result->Flag = AFlag;
  return Result;
}

void TcxCustomEditProperties::MeasureEditSize(TcxCanvas& ACanvas, TcxCustomEditStyle* AStyle, bool AIsInplace,
                                              const Variant& AEditValue, TSize& ASize,
                                              TcxEditSizeProperties& AEditSizeProperties) {
  std::unique_ptr<TcxCustomEditViewData> ViewData = CreateViewData(AStyle, AIsInplace);
  ViewData->MeasureEditSize(ACanvas, AEditValue, ASize, AEditSizeProperties);
}

// ---- Values and validation -----------------------------------------------------------------------------------------

String TcxCustomEditProperties::GetInvalidInputText() {
  return TranslateResourceText("Invalid input value. Use escape key to abandon changes");
}

bool TcxCustomEditProperties::CompareDisplayValues(const Variant& AValue1, const Variant& AValue2) {
  return GetDisplayText(AValue1) == GetDisplayText(AValue2);
}

String TcxCustomEditProperties::GetDisplayText(const Variant& AEditValue) {
  String Text;
  GetValueDisplayText(AEditValue, Text);
  return Text;
}

int TcxCustomEditProperties::GetOperationFlags() { return FButtons->Count() > 0 ? esoHotTrack : 0; }

void TcxCustomEditProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool) {
  ADisplayValue = AEditValue;
}

void TcxCustomEditProperties::RestoreDefaults() {
  FStoredAlignment->FIsHorzAssigned = false;
  BeginUpdate();
  try {
    FAssignedValues->RestoreDefaults();
  } catch (...) {
    EndUpdate(true);
    throw;
  }
  EndUpdate(true);
}

void TcxCustomEditProperties::ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError,
                                                   TcxCustomEdit* AEdit) {
  if (!CanValidate()) return;
  if (AErrorText.empty()) AErrorText = GetInvalidInputText();
  bool Changed = false;
  RunValidateHandler(ADisplayValue, AErrorText, Changed, AEdit, AError);
}

void TcxCustomEditProperties::RunValidateHandler(Variant& ADisplayValue, String& AErrorText,
                                                 bool& AHandlerChangedValue, TcxCustomEdit* AEdit, bool& AError) {
  AHandlerChangedValue = false;
  if (!AEdit) return;
  TcxCustomEditProperties* Own = AEdit->Properties();
  TcxCustomEditProperties* Effective = AEdit->GetEffectiveProperties();
  if (!Own->OnValidate && !Effective->OnValidate) return;
  const Variant Previous = ADisplayValue;
  TcxObjectLinkScope Link(AEdit);
  Own->OnValidate(AEdit, ADisplayValue, AErrorText, AError);
  if (!Link.Alive()) return;
  if (AEdit->RepositoryItem()) {
    AEdit->GetEffectiveProperties()->OnValidate(AEdit, ADisplayValue, AErrorText, AError);
    if (!Link.Alive()) return;
  }
  if (!AError) return;
  if (VarToStr(Previous) != VarToStr(ADisplayValue))
    AHandlerChangedValue = true;
  else
    ADisplayValue = Variant(AEdit->GetEditingText());
}

// ---- Copies ------------------------------------------------------------------------------------------------------------

void TcxCustomEditProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomEditProperties*>(Source);
  if (!S) {
    TcxInterfacedPersistent::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    SetAutoSelect(S->FAutoSelect);
    FButtons->Assign(S->FButtons.get());
    SetButtonsViewStyle(S->FButtonsViewStyle);
    FBeepOnError = S->FBeepOnError;
    FClearKey = S->FClearKey;
    FClickKey = S->FClickKey;
    SetUseLeftAlignmentOnEditing(S->FUseLeftAlignmentOnEditing);
    AssignDefaultValuesProvider(S->FDefaultValuesProvider);
    SetAlignment(S->FStoredAlignment.get());
    FAssignedValues->FReadOnly = false;
    if (S->FAssignedValues->FReadOnly) SetReadOnly(S->GetReadOnly());
    FImmediatePost = S->FImmediatePost;
    SetTransparent(S->FTransparent);
    FUseMouseWheel = S->FUseMouseWheel;
    FValidateOnEnter = S->FValidateOnEnter;
    OnButtonClick = S->OnButtonClick;
    OnChange = S->OnChange;
    OnEditValueChanged = S->OnEditValueChanged;
    OnValidate = S->OnValidate;
  } catch (...) {
    EndUpdate(true);
    throw;
  }
  EndUpdate(true);
}
