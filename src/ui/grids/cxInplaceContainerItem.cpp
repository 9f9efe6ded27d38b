// Container items: the value-type names, the data binding, the item options and styles, the
// item itself (settings in effect, cell preparation, values through the data controller) and
// the control's data controller.

#include "platform/rtl/SysUtils.h"
#include "ui/grids/cxInplaceContainer.h"
#include "ui/grids/cxInplaceContainerInternal.h"
#include "ui/editors/cxEditRepositoryItems.h"

// ---- Value types by name ----------------------------------------------------------------------------------

int TcxValueTypeClassRepository::Register(const String& AName, TcxValueTypeClass AClass) {
  for (size_t I = 0; I < FItems.size(); ++I)
    if (FItems[I].second == AClass) return int(I);
  FItems.emplace_back(AName, AClass);
  return int(FItems.size()) - 1;
}

TcxValueTypeClass TcxValueTypeClassRepository::GetValueTypeClassByName(const String& AName) const {
  for (const auto& [Name, Class] : FItems)
    if (SameText(Name, AName)) return Class;
  return nullptr;
}

String TcxValueTypeClassRepository::GetValueTypeName(TcxValueTypeClass AClass) const {
  for (const auto& [Name, Class] : FItems)
    if (Class == AClass) return Name;
  return String();
}

namespace {

std::unique_ptr<TcxValueTypeClassRepository>& ValueTypeRepositoryHolder() {
  static std::unique_ptr<TcxValueTypeClassRepository> R;
  return R;
}

}  // namespace

TcxValueTypeClassRepository& cxValueTypeClassRepository() {
  auto& R = ValueTypeRepositoryHolder();
  if (!R) {
    R = std::make_unique<TcxValueTypeClassRepository>();
    // The order is the published one: names are found in it first to last.
    R->Register("Boolean", TcxBooleanValueType::Class());
    R->Register("String", TcxStringValueType::Class());
    R->Register("Integer", TcxIntegerValueType::Class());
    R->Register("Currency", TcxCurrencyValueType::Class());
    R->Register("Float", TcxFloatValueType::Class());
    R->Register("DateTime", TcxDateTimeValueType::Class());
    R->Register("Variant", TcxVariantValueType::Class());
  }
  return *R;
}

void cxFinalizeInplaceContainer() {
  ValueTypeRepositoryHolder().reset();
  RemoveDragMouseHook();
}

// ---- Data binding -----------------------------------------------------------------------------------------------

TcxCustomItemDataBinding::TcxCustomItemDataBinding(TPersistent* AOwner) : TcxOwnedPersistent(AOwner) {
  RecreateDefaultValuesProvider();
}

TcxCustomItemDataBinding::~TcxCustomItemDataBinding() = default;

void TcxCustomItemDataBinding::RecreateDefaultValuesProvider() {
  FDefaultValuesProvider.reset(GetDefaultValuesProviderClass()(this));
}

TcxCustomInplaceEditContainer* TcxCustomItemDataBinding::Item() const {
  return dynamic_cast<TcxCustomInplaceEditContainer*>(Owner());
}

TcxEditRepositoryItem* TcxCustomItemDataBinding::GetDefaultRepositoryItem() {
  return EditDataRepositoryItemsRegistry()->GetItemForValueType(GetValueTypeClass());
}

IcxEditDefaultValuesProvider* TcxCustomItemDataBinding::GetDefaultValuesProvider(TcxCustomEditProperties*) {
  return FDefaultValuesProvider.get();
}

TcxCustomEditDefaultValuesProviderClass TcxCustomItemDataBinding::GetDefaultValuesProviderClass() {
  return &cxMakeDefaultValuesProvider<TcxContainerItemDefaultValuesProvider>;
}

TcxValueTypeClass TcxCustomItemDataBinding::GetValueTypeClass() { return TcxStringValueType::Class(); }

void TcxCustomItemDataBinding::ValueTypeClassChanged() {
  TcxCustomInplaceEditContainer* AItem = Item();
  if (!AItem) return;
  if (TcxEditingControl* C = AItem->EditingControl())
    if (AItem->ItemIndex() >= 0 && AItem->ItemIndex() < C->DataController()->GetItemCount())
      C->DataController()->ChangeValueTypeClass(AItem->ItemIndex(), GetValueTypeClass());
  AItem->UpdatePropertiesValue();
}

void TcxItemDataBinding::PublishProperties(TPublisher<TcxItemDataBinding>& P) {
  P.Property("ValueType", &TcxItemDataBinding::ValueType, &TcxItemDataBinding::SetValueType)
      .Stored(&TcxItemDataBinding::IsValueTypeStored);
}

TcxValueTypeClass TcxItemDataBinding::GetValueTypeClass() {
  return FValueTypeClass ? FValueTypeClass : TcxStringValueType::Class();
}

bool TcxItemDataBinding::IsValueTypeStored() { return GetValueTypeClass() != TcxStringValueType::Class(); }

String TcxItemDataBinding::ValueType() { return cxValueTypeClassRepository().GetValueTypeName(GetValueTypeClass()); }

void TcxItemDataBinding::SetValueType(const String& Value) {
  if (TcxValueTypeClass C = cxValueTypeClassRepository().GetValueTypeClassByName(Value)) SetValueTypeClass(C);
}

void TcxItemDataBinding::SetValueTypeClass(TcxValueTypeClass Value) {
  if (Value == GetValueTypeClass()) return;
  FValueTypeClass = Value;
  ValueTypeClassChanged();
}

void TcxItemDataBinding::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxItemDataBinding*>(Source)) {
    SetValueType(S->ValueType());
    SetValueTypeClass(S->GetValueTypeClass());
    return;
  }
  TcxCustomItemDataBinding::Assign(Source);
}

// ---- The control's data controller ----------------------------------------------------------------------

TcxEditingControl* TcxControlDataController::EditingControl() const {
  return dynamic_cast<TcxEditingControl*>(Owner());
}

Integer TcxControlDataController::GetItemID(TObject* AItem) const {
  if (auto* I = dynamic_cast<TcxCustomInplaceEditContainer*>(AItem)) return I->ItemIndex();
  return -1;
}

TObject* TcxControlDataController::GetItem(Integer AIndex) const {
  TcxEditingControl* C = EditingControl();
  if (C && AIndex >= 0 && AIndex < C->ItemCount()) return C->Items(AIndex);
  return TcxDataController::GetItem(AIndex);
}

void TcxControlDataController::UpdateControl(TcxUpdateControlInfo* AInfo) {
  TcxDataController::UpdateControl(AInfo);
  if (TcxEditingControl* C = EditingControl())
    if (!C->IsDestroying()) C->UpdateControl(AInfo);
}

void TcxControlDataController::UpdateItemIndexes() {
  if (TcxEditingControl* C = EditingControl()) C->RenumberItems();
  TcxDataController::UpdateItemIndexes();
}

void TcxControlDataController::DoUpdateData() {
  if (TcxEditingControl* C = EditingControl()) C->PostEditValue();
}

int TcxControlDataController::GetEditValueSource(Integer AItemIndex) {
  TcxEditingControl* C = EditingControl();
  if (!C || AItemIndex < 0 || AItemIndex >= C->ItemCount()) return 0;
  TcxCustomEditProperties* P = C->Items(AItemIndex)->GetPropertiesValue();
  return P ? P->GetEditValueSource(true) : 0;
}

// ---- Item options ---------------------------------------------------------------------------------------------

TcxCustomInplaceEditContainer* TcxCustomEditContainerItemOptions::Item() const {
  return dynamic_cast<TcxCustomInplaceEditContainer*>(Owner());
}

void TcxCustomEditContainerItemOptions::Changed() {
  if (TcxCustomInplaceEditContainer* I = Item()) I->Changed();
}

void TcxCustomEditContainerItemOptions::SetEditing(bool Value) {
  if (FEditing == Value) return;
  FEditing = Value;
  if (!Value)
    if (TcxCustomInplaceEditContainer* I = Item()) I->SetEditing(false);
}

void TcxCustomEditContainerItemOptions::SetFiltering(bool Value) {
  if (FFiltering == Value) return;
  FFiltering = Value;
  Changed();
}

void TcxCustomEditContainerItemOptions::SetFocusing(bool Value) {
  if (FFocusing == Value) return;
  FFocusing = Value;
  if (!Value)
    if (TcxCustomInplaceEditContainer* I = Item())
      if (TcxCustomControlController* C = I->GetController()) C->ClearFocusedItem(I);
}

void TcxCustomEditContainerItemOptions::SetIncSearch(bool Value) {
  if (FIncSearch == Value) return;
  FIncSearch = Value;
  if (!Value)
    if (TcxCustomInplaceEditContainer* I = Item())
      if (I->GetController() && I->IsIncSearching()) I->CancelIncSearch();
}

void TcxCustomEditContainerItemOptions::SetShowEditButtons(TcxEditItemShowEditButtons Value) {
  if (FShowEditButtons == Value) return;
  FShowEditButtons = Value;
  Changed();
}

void TcxCustomEditContainerItemOptions::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxCustomEditContainerItemOptions*>(Source)) {
    SetCustomizing(S->Customizing());
    SetEditing(S->Editing());
    SetFiltering(S->Filtering());
    SetFocusing(S->Focusing());
    SetIncSearch(S->IncSearch());
    SetMoving(S->Moving());
    SetShowEditButtons(S->ShowEditButtons());
    SetSorting(S->Sorting());
    SetTabStop(S->TabStop());
    return;
  }
  TcxOwnedPersistent::Assign(Source);
}

// ---- Item styles ------------------------------------------------------------------------------------------------

void TcxEditContainerStyles::PublishProperties(TPublisher<TcxEditContainerStyles>& P) {
  P.Property("Content", &TcxEditContainerStyles::Content, &TcxEditContainerStyles::SetContent);
}

void TcxEditContainerStyles::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxEditContainerStyles*>(Source)) SetContent(S->Content());
  TcxStyles::Assign(Source);
}

void TcxEditContainerStyles::StyleSlotChanged(int AIndex) {
  TcxStyles::StyleSlotChanged(AIndex);
  if (auto* I = dynamic_cast<TcxCustomInplaceEditContainer*>(GetOwner()))
    if (TcxEditingControl* C = I->EditingControl()) C->ViewChanged();
}

// ---- The item ---------------------------------------------------------------------------------------------------

void TcxCustomInplaceEditContainer::PublishProperties(TPublisher<TcxCustomInplaceEditContainer>& P) {
  using T = TcxCustomInplaceEditContainer;
  P.Property("PropertiesClassName", &T::PropertiesClassName, &T::SetPropertiesClassName);
  P.Property("Properties", &T::Properties, &T::SetProperties);
  P.Property("RepositoryItem", &T::RepositoryItem, &T::SetRepositoryItem);
  P.Property("Styles", &T::Styles, &T::SetStyles);
}

TcxCustomInplaceEditContainer::TcxCustomInplaceEditContainer(TComponent* AOwner) : TComponent(AOwner) {
  FDataBinding.reset(static_cast<TcxCustomItemDataBinding*>(GetDataBindingClass()->CreateInstance(this)));
  FOptions.reset(static_cast<TcxCustomEditContainerItemOptions*>(GetOptionsClass()->CreateInstance(this)));
  FStyles.reset(static_cast<TcxEditContainerStyles*>(GetStylesClass()->CreateInstance(this)));
}

void TcxCustomInplaceEditContainer::RecreateOptionsAndStyles() {
  FOptions.reset(static_cast<TcxCustomEditContainerItemOptions*>(GetOptionsClass()->CreateInstance(this)));
  FStyles.reset(static_cast<TcxEditContainerStyles*>(GetStylesClass()->CreateInstance(this)));
}

void TcxCustomInplaceEditContainer::RecreateDataBinding() {
  FDataBinding.reset(static_cast<TcxCustomItemDataBinding*>(GetDataBindingClass()->CreateInstance(this)));
}

TcxCustomInplaceEditContainer::~TcxCustomInplaceEditContainer() {
  ClearObjectLinks(this);
  FDestroyingItem = true;
  SetRepositoryItem(nullptr);
  SetEditingControl(nullptr);
  FOptions.reset();
  FDataBinding.reset();
  FStyles.reset();
  delete FEditData;
  FEditData = nullptr;
  FDefaultViewData.reset();
  FProperties.reset();
}

TcxCustomControlController* TcxCustomInplaceEditContainer::Controller() { return GetController(); }

TcxCustomDataController* TcxCustomInplaceEditContainer::DataController() {
  return FEditingControl ? FEditingControl->DataController() : nullptr;
}

void TcxCustomInplaceEditContainer::SetProperties(TcxCustomEditProperties* Value) {
  if (FProperties && Value) FProperties->Assign(Value);
}

String TcxCustomInplaceEditContainer::PropertiesClassName() const {
  return FProperties ? String(FProperties->ClassName()) : String();
}

void TcxCustomInplaceEditContainer::SetPropertiesClassName(const String& Value) {
  if (Value == PropertiesClassName()) return;
  SetPropertiesClass(GetEditPropertiesRegistry()->FindByClassName(Value));
}

void TcxCustomInplaceEditContainer::ForgetCellProperties() {
  if (!FEditingControl || !FEditingControl->ViewInfo()) return;
  bool Released = false;
  for (TcxEditCellViewInfo* Cell : FEditingControl->ViewInfo()->CellsList())
    if (Cell->EditContainer() == this) {
      Released = Released || Cell->EditViewInfo || Cell->ViewData;
      Cell->PreparedProperties = nullptr;
      Cell->ReleaseViewData();
    }
  // Cells without their pictures paint nothing: the layout makes them again (now, or when the
  // control is unlocked).
  if (Released && FEditingControl->ViewInfo()) FEditingControl->ViewInfo()->SetState(cvis_IsDirty, true);
}

void TcxCustomInplaceEditContainer::DestroyProperties() {
  if (!FProperties) return;
  if (TcxCustomControlController* C = Controller()) C->EditingController()->RemoveEdit(FProperties.get());
  ForgetCellProperties();
  if (FPropertiesValue == FProperties.get()) FPropertiesValue = nullptr;
  FProperties.reset();
}

void TcxCustomInplaceEditContainer::SetPropertiesClass(TClass Value) {
  if (Value == FPropertiesClass && (FProperties != nullptr) == (Value != nullptr)) return;
  FPropertiesClass = Value;
  if (FEditingControl && !FEditingControl->Controller()->EditingController()->IsEditing()) {
    delete FEditData;
    FEditData = nullptr;
  }
  FDefaultViewData.reset();
  DestroyProperties();
  if (Value && Value->InheritsFrom(TcxCustomEditProperties::StaticClass()))
    FProperties.reset(static_cast<TcxCustomEditProperties*>(Value->CreateInstance(this)));
  UpdatePropertiesValue();
}

void TcxCustomInplaceEditContainer::SetRepositoryItem(TcxEditRepositoryItem* Value) {
  if (Value == FRepositoryItem) return;
  if (FRepositoryItem) {
    FRepositoryItem->RemoveListener(this);
    FRepositoryItem->RemoveFreeNotification(this);
    if (TcxCustomControlController* C = Controller())
      C->EditingController()->RemoveEdit(FRepositoryItem->Properties());
    ForgetCellProperties();
    if (FPropertiesValue == FRepositoryItem->Properties()) FPropertiesValue = nullptr;
  }
  FRepositoryItem = Value;
  if (FRepositoryItem) {
    FRepositoryItem->AddListener(this);
    FRepositoryItem->FreeNotification(this);
  }
  UpdatePropertiesValue();
}

void TcxCustomInplaceEditContainer::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FRepositoryItem) ItemRemoved(FRepositoryItem);
}

void TcxCustomInplaceEditContainer::ItemRemoved(TcxEditRepositoryItem* Sender) {
  if (Sender == FRepositoryItem) SetRepositoryItem(nullptr);
}

void TcxCustomInplaceEditContainer::ItemPropertiesChanged(TcxEditRepositoryItem*) { PropertiesChanged(this); }

TcxCustomEditProperties* TcxCustomInplaceEditContainer::GetPropertiesValue() {
  if (FPropertiesValue) InitProperties(FPropertiesValue);
  return FPropertiesValue;
}

void TcxCustomInplaceEditContainer::UpdatePropertiesValue() {
  if (FDestroyingItem || ComponentState().Contains(csDestroying)) return;
  TcxEditingController* EC =
      FEditingControl && FEditingControl->Controller() ? FEditingControl->Controller()->EditingController() : nullptr;
  if (!EC || (!EC->IsEditing() && !EC->EditHiding())) {
    delete FEditData;
    FEditData = nullptr;
  }
  FDefaultViewData.reset();
  ForgetCellProperties();
  FPropertiesValue = GetDefaultEditProperties();
  if (FPropertiesValue) InitProperties(FPropertiesValue);
  if (FEditingControl && FPropertiesValue) FDefaultViewData = CreateEditViewData(FPropertiesValue, 0);
  // The item listens to changes of the shared settings when nobody else does.
  if (FPropertiesValue && !FPropertiesValue->OnPropertiesChanged)
    FPropertiesValue->OnPropertiesChanged = TcxEditPropertiesChangedEvent(this, &TcxCustomInplaceEditContainer::PropertiesChanged);
  PropertiesValueChanged();
}

bool TcxCustomInplaceEditContainer::IsFocused() { return Controller() && Controller()->FocusedItem() == this; }

void TcxCustomInplaceEditContainer::SetFocused(bool Value) {
  TcxCustomControlController* C = Controller();
  if (!C) return;
  if (Value)
    C->SetFocusedItem(this);
  else if (IsFocused())
    C->SetFocusedItem(nullptr);
}

bool TcxCustomInplaceEditContainer::IsIncSearching() {
  return Controller() && Controller()->GetIncSearchingItem() == this;
}

void TcxCustomInplaceEditContainer::CancelIncSearch() {
  if (Controller()) Controller()->CancelIncSearch();
}

TcxEditCellViewInfo* TcxCustomInplaceEditContainer::FocusedCellViewInfo() {
  return Controller() ? Controller()->GetFocusedCellViewInfo(this) : nullptr;
}

bool TcxCustomInplaceEditContainer::IsFocusedCellVisible() {
  TcxEditCellViewInfo* Cell = FocusedCellViewInfo();
  return Cell && !RectIsEmpty(Cell->ClipRect);
}

void TcxCustomInplaceEditContainer::CalculateEditViewInfo(const Variant& AValue, TcxEditCellViewInfo* ACell,
                                                          const TPoint& AMousePos) {
  ACell->ApplyEditStyle();
  TcxCustomEditViewData* VD = ACell->ViewData;
  if (!VD || !ACell->EditViewInfo) return;
  TcxCustomControlController* C = Controller();
  if (C && IsIncSearching() && ACell->GetRecordIndex() == C->GetFocusedRecordIndex()) {
    VD->SelTextColor = ACell->GetSelectedTextColor();
    VD->SelBackgroundColor = ACell->GetSelectedBkColor();
    VD->SelStart = 0;
    VD->SelLength = bx_ui_grids::CodePointCount(C->GetIncSearchText());
  } else {
    VD->SelLength = 0;
  }
  VD->MaxLineCount = ACell->GetMaxLineCount();
  TcxCanvas* Canvas = GetControlCanvas();
  VD->EditValueToDrawValue(*Canvas, AValue, ACell->EditViewInfo.get());
  VD->CalculateAtOrigin(*Canvas, ACell->ContentRect, AMousePos.x >= 0, ACell->EditViewInfo.get(), {}, 0, AMousePos);
  // The view data is shared by the item's cells: each cell's picture keeps its own colours.
  TcxCustomEditViewInfo* VI = ACell->EditViewInfo.get();
  if (ACell->ViewParams.Color != clNone) VI->BackgroundColor = ACell->ViewParams.Color;
  if (ACell->ViewParams.TextColor != clNone) VI->TextColor = ACell->ViewParams.TextColor;
  if (ACell->ViewParams.Font) VI->Font = ACell->ViewParams.Font;
}

bool TcxCustomInplaceEditContainer::CanEdit() {
  TcxCustomDataController* DC = DataController();
  if (!CanFocus() || !FEditingControl || !DC) return false;
  TcxControlOptionsData* OD = FEditingControl->OptionsData();
  if (OD && !OD->Editing()) return false;
  if (!FOptions->Editing()) return false;
  return (DC->GetEditOperations() & 0x10) != 0 && DC->GetRecordCount() > 0;
}

bool TcxCustomInplaceEditContainer::CanFocus() { return FOptions->Focusing(); }

bool TcxCustomInplaceEditContainer::CanInitEditing() {
  TcxCustomDataController* DC = DataController();
  return DC && FItemIndex >= 0 && DC->CanEditItem(FItemIndex);
}

bool TcxCustomInplaceEditContainer::CanIncSearch() {
  TcxCustomEditProperties* P = GetPropertiesValue();
  TcxControlOptionsBehavior* OB = FEditingControl ? FEditingControl->OptionsBehavior() : nullptr;
  return P && (P->GetOperationFlags() & 0x40) != 0 && OB && OB->IncSearch() && FOptions->IncSearch();
}

bool TcxCustomInplaceEditContainer::CanTabStop() { return FOptions->TabStop(); }

void TcxCustomInplaceEditContainer::Changed() {
  if (FEditingControl) FEditingControl->ViewChanged();
}

std::unique_ptr<TcxCustomEditViewData> TcxCustomInplaceEditContainer::CreateEditViewData(
    TcxCustomEditProperties* AProperties, int ARecordIndex) {
  std::unique_ptr<TcxCustomEditViewData> VD = AProperties->CreateViewData(GetEditStyle(ARecordIndex), true);
  VD->Item = this;
  VD->OnGetDisplayText = TcxEditGetDisplayTextEvent(this, &TcxCustomInplaceEditContainer::GetDisplayTextFromViewData);
  return VD;
}

void TcxCustomInplaceEditContainer::DataChanged() {
  FDataBinding->Init();
  UpdatePropertiesValue();
}

TcxCustomEditProperties* TcxCustomInplaceEditContainer::GetEditProperties(int ARecordIndex) {
  return DoGetProperties(ARecordIndex, FPropertiesValue, FOnGetEditProperties);
}

void TcxCustomInplaceEditContainer::GetEditingProperties(int ARecordIndex, TcxCustomEditProperties*& AProperties) {
  AProperties = DoGetProperties(ARecordIndex, AProperties, FOnGetEditingProperties);
}

TcxCustomEditProperties* TcxCustomInplaceEditContainer::DoGetProperties(int ARecordIndex,
                                                                        TcxCustomEditProperties* AProperties,
                                                                        const TcxGetEditPropertiesEvent& AHandler) {
  TcxCustomEditProperties* Result = AProperties;
  if (AHandler) {
    TcxCustomEditProperties* Answer = AProperties;
    AHandler(this, ARecordIndex, Answer);
    if (Answer) Result = Answer;
  }
  if (Result) InitProperties(Result);
  return Result;
}

void TcxCustomInplaceEditContainer::PropertiesChanged(TObject*) { UpdatePropertiesValue(); }

void TcxCustomInplaceEditContainer::GetDisplayTextFromViewData(TcxCustomEditViewData* Sender, String& AText) {
  if (Sender) DoGetDisplayText(Sender->RecordIndex, AText);
}

TcxCanvas* TcxCustomInplaceEditContainer::GetControlCanvas() {
  if (FEditingControl && FEditingControl->HandleAllocated()) return FEditingControl->Canvas();
  return &GetSharedScreenCanvas();
}

TcxCustomControlController* TcxCustomInplaceEditContainer::GetController() {
  return FEditingControl ? FEditingControl->Controller() : nullptr;
}

void TcxCustomInplaceEditContainer::GetFocusedValue(Variant& AValue) {
  TcxCustomDataController* DC = DataController();
  AValue = DC ? DC->GetValue(DC->GetFocusedRecordIndex(), FItemIndex) : Variant();
}

TClass TcxCustomInplaceEditContainer::GetDataBindingClass() { return TcxItemDataBinding::StaticClass(); }

TcxCustomEditProperties* TcxCustomInplaceEditContainer::GetDefaultEditProperties() {
  if (FRepositoryItem) return FRepositoryItem->Properties();
  if (FProperties) return FProperties.get();
  if (TcxEditRepositoryItem* R = FDataBinding->GetDefaultRepositoryItem()) return R->Properties();
  return nullptr;
}

void TcxCustomInplaceEditContainer::GetDisplayValue(TcxCustomEditProperties* AProperties, int ARecordIndex,
                                                    Variant& AValue) {
  TcxCustomDataController* DC = DataController();
  if (AProperties && DC && AProperties->GetEditValueSource(false) != 0)
    AValue = Variant(DC->GetDisplayText(ARecordIndex, FItemIndex));
  else
    GetValue(ARecordIndex, AValue);
}

TcxValueTypeClass TcxCustomInplaceEditContainer::GetValueTypeClass() { return FDataBinding->GetValueTypeClass(); }

int TcxCustomInplaceEditContainer::CalculateDefaultEditHeight(TFont* AFont) {
  if (!FDefaultViewData || !FEditingControl) return 0;
  TcxCanvas* Canvas = GetControlCanvas();
  TcxCustomEditStyle* Style = FDefaultViewData->Style();
  Style->SetFont(AFont ? AFont : FEditingControl->Font());
  FDefaultViewData->InplaceEditBorderExtent = TRect{};
  FDefaultViewData->MaxLineCount = 0;
  TcxEditSizeProperties SP;
  SP.Height = -1;
  SP.MaxLineCount = 0;
  SP.Width = -1;
  TSize Size{0, 0};
  FDefaultViewData->MeasureEditSize(*Canvas, Null(), Size, SP);
  return Size.cy;
}

int TcxCustomInplaceEditContainer::CalculateEditHeight(TcxEditCellViewInfo* ACell) {
  TcxCustomEditViewData* VD = ACell->ViewData ? ACell->ViewData : FDefaultViewData.get();
  if (!VD || !FEditingControl) return 0;
  TcxCanvas* Canvas = GetControlCanvas();
  VD->Style()->SetFont(ACell->ViewParams.Font ? ACell->ViewParams.Font : FEditingControl->Font());
  // The cell's own buttons, not those of the cell the shared view data drew last.
  VD->Style()->SetButtonTransparency(ACell->GetButtonTransparency());
  // The cell's line limit, not the one the shared view data kept from the last cell it drew.
  VD->MaxLineCount = ACell->GetMaxLineCount();
  TcxEditSizeProperties SP;
  SP.Height = -1;
  SP.MaxLineCount = ACell->GetMaxLineCount();
  SP.Width = ACell->ContentRect.right - ACell->ContentRect.left;
  TSize Size{0, 0};
  VD->MeasureEditSize(*Canvas, ACell->Value, Size, SP);
  return Size.cy + (ACell->Borders.Contains(bTop) ? 1 : 0) + (ACell->Borders.Contains(bBottom) ? 1 : 0);
}

bool TcxCustomInplaceEditContainer::IsEditing() {
  return Controller() && Controller()->EditingController()->EditingItem() == this;
}

TcxCustomEditStyle* TcxCustomInplaceEditContainer::GetEditStyle(int) {
  return FEditingControl ? FEditingControl->EditStyle() : nullptr;
}

void TcxCustomInplaceEditContainer::GetEditValue(Variant& AValue) {
  TcxCustomDataController* DC = DataController();
  if (IsEditing() && DC) {
    if (DC->GetRecordCount() == 0)
      AValue = Null();
    else
      AValue = DC->GetEditValue(FItemIndex, TcxEditValueKind(FEditValueSource));
  } else {
    AValue = Variant();
  }
}

int TcxCustomInplaceEditContainer::CalculateEditWidth(TcxEditCellViewInfo* ACell) {
  TcxCustomEditViewData* VD = ACell->ViewData ? ACell->ViewData : FDefaultViewData.get();
  if (!VD || !FEditingControl) return 0;
  TcxCanvas* Canvas = GetControlCanvas();
  VD->Style()->SetFont(ACell->ViewParams.Font ? ACell->ViewParams.Font : FEditingControl->Font());
  // The cell's own buttons, not those of the cell the shared view data drew last.
  VD->Style()->SetButtonTransparency(ACell->GetButtonTransparency());
  // The cell's line limit, not the one the shared view data kept from the last cell it drew.
  VD->MaxLineCount = ACell->GetMaxLineCount();
  TcxEditSizeProperties SP;
  SP.Height = -1;
  SP.MaxLineCount = ACell->GetMaxLineCount();
  SP.Width = -1;
  TSize Size{0, 0};
  VD->MeasureEditSize(*Canvas, ACell->Value, Size, SP);
  return Size.cx;
}

TClass TcxCustomInplaceEditContainer::GetOptionsClass() { return TcxCustomEditContainerItemOptions::StaticClass(); }

TClass TcxCustomInplaceEditContainer::GetStylesClass() { return TcxEditContainerStyles::StaticClass(); }

void TcxCustomInplaceEditContainer::GetValue(int ARecordIndex, Variant& AValue) {
  TcxCustomDataController* DC = DataController();
  AValue = DC ? DC->GetValue(ARecordIndex, FItemIndex) : Variant();
}

int TcxCustomInplaceEditContainer::GetValueCount() {
  TcxCustomDataController* DC = DataController();
  return DC ? DC->GetRecordCount() : 0;
}

void TcxCustomInplaceEditContainer::PrepareEditCell(TcxEditCellViewInfo* ACell) {
  TcxCustomEditProperties* Remembered = ACell->PreparedProperties;
  ACell->Properties = GetEditProperties(ACell->GetDataRecordIndex());
  auto AssignViewData = [&] {
    if (Remembered == nullptr || ACell->Properties != Remembered || !ACell->EditViewInfo) {
      ACell->ReleaseViewData();
      if (!ACell->Properties) return;
      if (ACell->Properties == FPropertiesValue) {
        ACell->ViewData = FDefaultViewData.get();
        ACell->ViewDataCreated = false;
      } else {
        ACell->ViewData = CreateEditViewData(ACell->Properties, ACell->GetDataRecordIndex()).release();
        ACell->ViewDataCreated = true;
      }
      ACell->EditViewInfo.reset(
          static_cast<TcxCustomEditViewInfo*>(ACell->Properties->GetViewInfoClass()->CreateInstance(nullptr)));
      if (!ACell->ViewDataCreated && ACell->ViewData) ACell->ViewData->InitFromProperties();
    } else if (!ACell->ViewDataCreated) {
      ACell->ViewData = FDefaultViewData.get();
    }
    ACell->PreparedProperties = ACell->Properties;
  };
  try {
    ACell->GetDisplayValue(ACell->Value);
    ACell->GetViewParams(ACell->ViewParams);
  } catch (...) {
    AssignViewData();
    throw;
  }
  AssignViewData();
  if (TcxCustomEditViewData* VD = ACell->ViewData) {
    int Options = VD->PaintOptions & ~(epoAutoHeight | epoShowEndEllipsis);
    if (ACell->IsAutoHeight()) Options |= epoAutoHeight;
    if (ACell->IsEndEllipsis()) Options |= epoShowEndEllipsis;
    VD->PaintOptions = Options;
    VD->RecordIndex = ACell->GetRecordIndex();
    VD->Item = this;
  }
}

void TcxCustomInplaceEditContainer::InitProperties(TcxCustomEditProperties* AProperties) {
  if (!AProperties) return;
  AProperties->LockChangedNotification(true);
  try {
    AProperties->AssignDefaultValuesProvider(FDataBinding->GetDefaultValuesProvider(AProperties));
  } catch (...) {
    AProperties->LockChangedNotification(false);
    throw;
  }
  AProperties->LockChangedNotification(false);
}

void TcxCustomInplaceEditContainer::SetFocusedValue(const Variant& AValue) {
  TcxCustomDataController* DC = DataController();
  if (DC) DC->SetValue(DC->GetFocusedRecordIndex(), FItemIndex, AValue);
}

void TcxCustomInplaceEditContainer::SetEditing(bool Value) {
  TcxCustomControlController* C = Controller();
  if (!C) return;
  if (Value)
    C->EditingController()->SetEditingItem(this);
  else if (IsEditing())
    C->EditingController()->SetEditingItem(nullptr);
}

void TcxCustomInplaceEditContainer::SetEditingControl(TcxEditingControl* Value) {
  if (Value == FEditingControl) return;
  if (Value && Value->ViewInfo()) Value->ViewInfo()->SetState(cvis_StyleInvalid, true);
  if (FEditingControl) {
    TcxEditingControl* Old = FEditingControl;
    Old->RemoveItem(this);
    FEditingControl = nullptr;
  }
  FEditingControl = Value;
  if (!Value) return;
  Value->BeginUpdate();
  try {
    Value->AddItem(this);
    FDataBinding->ValueTypeClassChanged();
  } catch (...) {
    Value->EndUpdateNoLayout();
    UpdatePropertiesValue();
    throw;
  }
  Value->EndUpdateNoLayout();
  UpdatePropertiesValue();
}

void TcxCustomInplaceEditContainer::ControlDestroyed() {
  FDefaultViewData.reset();
  FEditingControl = nullptr;
  FItemIndex = -1;
}

void TcxCustomInplaceEditContainer::SetEditValue(const Variant& AValue) {
  TcxCustomDataController* DC = DataController();
  if (IsEditing() && DC) DC->SetEditValue(FItemIndex, AValue, TcxEditValueKind(FEditValueSource));
}

void TcxCustomInplaceEditContainer::SetValue(int ARecordIndex, const Variant& AValue) {
  if (TcxCustomDataController* DC = DataController()) DC->SetValue(ARecordIndex, FItemIndex, AValue);
}

void TcxCustomInplaceEditContainer::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxCustomInplaceEditContainer*>(Source)) {
    SetDataBinding(S->DataBinding());
    SetPropertiesClassName(S->PropertiesClassName());
    SetProperties(S->Properties());
    SetRepositoryItem(S->RepositoryItem());
    SetStyles(S->Styles());
    FOnGetEditProperties = S->FOnGetEditProperties;
    return;
  }
  TComponent::Assign(Source);
}
