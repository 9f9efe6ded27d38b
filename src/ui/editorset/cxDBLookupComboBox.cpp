// The data-set lookup editors: settings over a list data source, lookup-field definitions, grid
// mode with its key text cache, and the lookup combo box.

#include "ui/editorset/cxDBLookupComboBox.h"

#include <algorithm>

#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "ui/data/cxVariants.h"
#include "ui/editors/cxDBEdit.h"
#include "ui/editorset/cxDropDownEditInternal.h"
#include "ui/foundation/cxClasses.h"

// ---- Data-set lookup settings ------------------------------------------------------------------------------------

TcxCustomDBLookupEditProperties::TcxCustomDBLookupEditProperties(TPersistent* AOwner)
    : TcxCustomLookupEditProperties(AOwner) {}

TcxCustomDBLookupEditProperties::~TcxCustomDBLookupEditProperties() {
  FLookupFieldNotificator.reset();
  FRetiredNotificator.reset();
  FOwnListSource.reset();
  FLookupCache.reset();
}

TField* TcxCustomDBLookupEditProperties::BoundField() const {
  auto* Provider = dynamic_cast<TcxCustomDBEditDefaultValuesProvider*>(GetDefaultValuesProvider());
  return Provider ? Provider->Field() : nullptr;
}

TDataSet* TcxCustomDBLookupEditProperties::ListDataSet() {
  TcxDBDataController* DC = GetListDataSetController();
  return DC ? DC->GetDataSet() : nullptr;
}

void TcxCustomDBLookupEditProperties::CheckNotDefinedByLookupField() {
  if (FLookupField && !FSynchronizing) throw EDatabaseError(cxSPropertyAlreadyDefinedByLookupField);
}

void TcxCustomDBLookupEditProperties::SetGridMode(bool Value) {
  if (Value == GridMode()) return;
  if (Value) FLookupCache = std::make_unique<TcxDBLookupKeyCache>();
  else FLookupCache.reset();
  Changed();
}

String TcxCustomDBLookupEditProperties::KeyFieldNames() {
  TcxDBDataController* DC = GetListDataSetController();
  return DC ? DC->KeyFieldNames() : String();
}

void TcxCustomDBLookupEditProperties::SetKeyFieldNames(const String& Value) {
  CheckNotDefinedByLookupField();
  if (TcxDBDataController* DC = GetListDataSetController()) DC->SetKeyFieldNames(Value);
}

void TcxCustomDBLookupEditProperties::Changed() {
  if (FLookupCache) FLookupCache->Clear();
  if (TcxDBDataController* DC = GetListDataSetController()) DC->ModeSettings()->SetGridMode(GridMode());
  InitLookupField();
  EnsureLookupResultColumn();
  TcxCustomLookupEditProperties::Changed();
}

void TcxCustomDBLookupEditProperties::DropDefaultValuesProvider() {
  TcxCustomLookupEditProperties::DropDefaultValuesProvider();
  BeginUpdate();
  try {
    Changed();
  } catch (...) {
    EndUpdate(false);
    throw;
  }
  EndUpdate(false);
}

void TcxCustomDBLookupEditProperties::InitLookupField() {
  TField* Bound = BoundField();
  // A field being freed (its notice is running) is no field any more.
  if (Bound && FFreeingComponent && Bound == FFreeingComponent) Bound = nullptr;
  TField* Field = Bound && !Bound->ComponentState().Contains(csDestroying) && Bound->Lookup() ? Bound : nullptr;
  if (Field != FLookupField) {
    FLookupField = Field;
    // A notificator let go earlier (inside its own callback) can go now.
    FRetiredNotificator.reset();
    if (Field) {
      if (!FOwnListSource) FOwnListSource = std::make_unique<TDataSource>(nullptr);
      if (FLookupFieldNotificator) FLookupFieldNotificator->OnComponentRemoved = TcxComponentRemovedEvent();
      FRetiredNotificator = std::move(FLookupFieldNotificator);
      FLookupFieldNotificator = std::make_unique<TcxFreeNotificator>(nullptr);
      FLookupFieldNotificator->OnComponentRemoved =
          TcxComponentRemovedEvent(this, &TcxCustomDBLookupEditProperties::LookupFieldFreed);
      FLookupFieldNotificator->WatchComponent(Field);
      FOwnListSource->SetDataSet(Field->LookupDataSet());
      if (TcxDBDataController* DC = GetListDataSetController()) {
        FSynchronizing = true;
        try {
          DC->SetDataSource(FOwnListSource.get());
          if (IndexOfListColumn(Field->LookupResultField()) < 0) SetListColumnsFieldNames(Field->LookupResultField());
          DC->SetKeyFieldNames(Field->LookupKeyFields());
          SetDisplayColumnIndex(0);
        } catch (...) {
          FSynchronizing = false;
          throw;
        }
        FSynchronizing = false;
      }
    } else {
      // Inside the notificator's own callback it may not be freed: it is retired instead.
      if (FLookupFieldNotificator) FLookupFieldNotificator->OnComponentRemoved = TcxComponentRemovedEvent();
      FRetiredNotificator = std::move(FLookupFieldNotificator);
      if (TcxDBDataController* DC = GetListDataSetController(); DC && FOwnListSource &&
                                                                 DC->DataSource() == FOwnListSource.get())
        DC->SetDataSource(nullptr);
      FOwnListSource.reset();
    }
  }
  TcxDBDataController* DC = GetListDataSetController();
  cxCheckCircularDataLink(Bound, DC ? DC->GetDataSet() : nullptr);
}

void TcxCustomDBLookupEditProperties::EnsureLookupResultColumn() {
  if (FLookupField) AddListFieldColumn(FLookupField->LookupResultField());
}

void TcxCustomDBLookupEditProperties::LookupFieldFreed(TObject*, TComponent* AComponent) {
  TComponent* const Saved = FFreeingComponent;
  FFreeingComponent = AComponent;
  try {
    InitLookupField();
  } catch (...) {
    FFreeingComponent = Saved;
    throw;
  }
  FFreeingComponent = Saved;
}

int TcxCustomDBLookupEditProperties::GetDisplayColumnSetting() {
  if (!FLookupField) return TcxCustomLookupEditProperties::GetDisplayColumnSetting();
  return std::max(0, IndexOfListColumn(FLookupField->LookupResultField()));
}

void TcxCustomDBLookupEditProperties::SetDisplayColumnIndex(int AIndex) {
  CheckNotDefinedByLookupField();
  TcxCustomLookupEditProperties::SetDisplayColumnIndex(AIndex);
}

void TcxCustomDBLookupEditProperties::GetKeyDisplayText(const Variant& AKey, String& AText) {
  AText.clear();
  const int Column = GetDisplayColumnIndex();
  TcxDBDataController* DC = GetListDataSetController();
  if (Column < 0 || !DC) return;
  if (FLookupCache) {
    // The key as the list's key fields take it, as the list held in memory reads it too: a key
    // of another shape has no text, and the cache holds each key once, in its fields' kinds.
    Variant Key;
    if (!DC->FitKeyValues(AKey, Key)) return;
    if (FLookupCache->Find(Key, AText)) return;
    LockListData();
    try {
      TDataSet* DataSet = DC->GetDataSet();
      TField* Display = GetListColumnField(Column);
      if (DataSet && DataSet->Active() && Display) {
        // A key's text does not move the list data set: others may show it.
        const TBookmarkStr Back = DataSet->Bookmark();
        try {
          if (DataSet->Locate(KeyFieldNames(), Key, TLocateOptions{})) AText = Display->AsString();
        } catch (const EVariantError&) {
        } catch (const EDatabaseError&) {
        }
        if (!Back.empty() && DataSet->BookmarkValid(Back)) DataSet->GotoBookmark(Back);
      }
    } catch (...) {
      UnlockListData();
      throw;
    }
    UnlockListData();
    FLookupCache->Add(Key, AText);
    return;
  }
  int Record = -1;
  try {
    Record = DC->FindRecordIndexByKey(AKey);
  } catch (const EVariantError&) {
    Record = -1;
  }
  if (Record >= 0) AText = DC->GetDisplayText(Record, Column);
}

int TcxCustomDBLookupEditProperties::FindRecordByText(int AColumnIndex, const String& AText, bool APartial) {
  if (!GridMode()) return TcxCustomLookupEditProperties::FindRecordByText(AColumnIndex, AText, APartial);
  TcxDBDataController* DC = GetListDataSetController();
  if (!DC) return -1;
  int Result = -1;
  LockListData();
  try {
    TDataSet* DataSet = DC->GetDataSet();
    if (DataSet && DataSet->Active() && AColumnIndex >= 0 && AColumnIndex < GetListColumnCount()) {
      String Name;
      GetListColumnFieldName(AColumnIndex, Name);
      TLocateOptions Options{loCaseInsensitive};
      if (APartial) Options.Include(loPartialKey);
      try {
        if (DataSet->Locate(Name, Variant(AText), Options)) Result = DC->GetFocusedRecordIndex();
      } catch (const EVariantError&) {
      } catch (const EDatabaseError&) {
      }
    }
  } catch (...) {
    UnlockListData();
    throw;
  }
  UnlockListData();
  return Result;
}

bool TcxCustomDBLookupEditProperties::IsIncrementalFilteringActive() {
  return !GridMode() && IncrementalFiltering();
}

bool TcxCustomDBLookupEditProperties::KeyIsListText() {
  if (DropDownListStyle() != lsEditList) return false;
  const String Keys = KeyFieldNames();
  if (Keys.empty() || Keys.find(';') != String::npos) return false;
  TDataSet* DataSet = ListDataSet();
  const int Column = GetDisplayColumnIndex();
  return DataSet && Column >= 0 && DataSet->FindField(Keys) && DataSet->FindField(Keys) == GetListColumnField(Column);
}

void TcxCustomDBLookupEditProperties::GetEmptyKey(Variant& AKey) {
  const String Keys = KeyFieldNames();
  int Count = Keys.empty() ? 0 : 1;
  for (char C : Keys) Count += C == ';';
  if (Count <= 1) {
    AKey = Null();
    return;
  }
  std::vector<Variant> Nulls(size_t(Count), Null());
  AKey = VarArrayOf(Nulls);
}

Variant TcxCustomDBLookupEditProperties::GetRecordKey(int ARecordIndex) {
  TcxDBDataController* DC = GetListDataSetController();
  if (!DC || ARecordIndex < 0) return Null();
  return DC->GetRecordId(ARecordIndex);
}

int TcxCustomDBLookupEditProperties::FindRecordByKey(const Variant& AKey) {
  TcxDBDataController* DC = GetListDataSetController();
  if (!DC) return -1;
  try {
    return DC->FindRecordIndexByKey(AKey);
  } catch (const EVariantError&) {
    return -1;
  }
}

void TcxCustomDBLookupEditProperties::LockListData() {
  TcxCustomLookupEditProperties::LockListData();
  if (!GridMode()) return;
  if (TcxDBDataController* DC = GetListDataSetController()) {
    DC->LockForLocate();
    ++FGridModeLockCount;
  }
}

void TcxCustomDBLookupEditProperties::UnlockListData() {
  if (FGridModeLockCount > 0) {
    --FGridModeLockCount;
    if (TcxDBDataController* DC = GetListDataSetController()) DC->UnlockAfterLocate();
  }
  TcxCustomLookupEditProperties::UnlockListData();
}

void TcxCustomDBLookupEditProperties::FollowBoundField() {
  TField* Bound = BoundField();
  if (Bound && FFreeingComponent && Bound == FFreeingComponent) Bound = nullptr;
  TField* Field = Bound && !Bound->ComponentState().Contains(csDestroying) && Bound->Lookup() ? Bound : nullptr;
  if (Field != FLookupField) InitLookupField();
}

int TcxCustomDBLookupEditProperties::GetEditValueSource(bool AEditFocused) {
  // Settings outside an editor (a repository item, a grid column's) hear of a new provider only
  // when they are asked: whether a lookup field defines them decides where values come from.
  FollowBoundField();
  if (FLookupField) return AEditFocused ? 2 : 1;
  return TcxCustomLookupEditProperties::GetEditValueSource(AEditFocused);
}

TClass TcxCustomDBLookupEditProperties::GetContainerClass() { return TcxLookupComboBox::StaticClass(); }

void TcxCustomDBLookupEditProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomDBLookupEditProperties*>(Source);
  if (!S) {
    TcxCustomLookupEditProperties::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    TcxCustomLookupEditProperties::Assign(Source);
    if (!FLookupField) SetKeyFieldNames(S->KeyFieldNames());
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// ---- Lookup combo box settings ---------------------------------------------------------------------------------

void TcxLookupComboBoxProperties::PublishProperties(TPublisher<TcxLookupComboBoxProperties>& P) {
  using T = TcxLookupComboBoxProperties;
  // This unit's and the lookup editor's own properties first.
  P.Property("DropDownAutoSize", &T::DropDownAutoSize, &T::SetDropDownAutoSize).Default(false);
  P.Property("DropDownHeight", &T::DropDownHeight, &T::SetDropDownHeight).Default(0);
  P.Property("DropDownSizeable", &T::DropDownSizeable, &T::SetDropDownSizeable).Default(false);
  P.Property("DropDownWidth", &T::DropDownWidth, &T::SetDropDownWidth).Default(0);
  P.Property("GridMode", &T::GridMode, &T::SetGridMode).Default(false);
  P.Property("IncrementalFiltering", &T::IncrementalFiltering, &T::SetIncrementalFiltering).Default(true);
  // Names a lookup field defines are its own: stored, they would be refused when read back.
  P.Property("KeyFieldNames", [](const T& c) { return const_cast<T&>(c).KeyFieldNames(); }, &T::SetKeyFieldNames)
      .StoredFunction([](const TObject* o) { return static_cast<const T*>(o)->LookupField() == nullptr; });
  P.Property("ListColumns", &T::ListColumns, &T::SetListColumns).StoredFunction([](const TObject* o) {
    return static_cast<const T*>(o)->ListColumns() && static_cast<const T*>(o)->ListColumns()->Count() > 0;
  });
  // The columns carry the names; the text is a shorthand for writing them.
  P.Property("ListFieldNames", &T::ListFieldNames, &T::SetListFieldNames).Stored(false);
  P.Property("ListFieldIndex", [](const T& c) { return const_cast<T&>(c).GetDisplayColumnSetting(); },
             &T::SetListFieldIndex)
      .StoredFunction([](const TObject* o) {
        auto* p = const_cast<T*>(static_cast<const T*>(o));
        return p->LookupField() == nullptr && p->GetDisplayColumnSetting() != 0;
      });
  P.Property("ListOptions", &T::ListOptions, &T::SetListOptions);
  P.Property("ListSource", &T::ListSource, &T::SetListSource);
  P.Property("OnSortingChanged", &T::OnSortingChanged, &T::SetOnSortingChanged);
  // The combo box's and the drop-down editor's.
  P.Property("DropDownListStyle", &T::DropDownListStyle, &T::SetDropDownListStyle).Default(lsEditFixedList);
  P.Property("DropDownRows", &T::DropDownRows, &T::SetDropDownRows).Default(8);
  P.Property("ImmediateDropDown", &T::ImmediateDropDown, &T::SetImmediateDropDown).Default(true);
  P.Property("PopupAlignment", &T::PopupAlignment, &T::SetPopupAlignment).Default(taLeftJustify);
  P.Property("ButtonGlyph", [](const T& p) { return const_cast<T&>(p).ButtonGlyph(); }, &T::SetButtonGlyph)
      .StoredFunction([](const TObject* o) { return const_cast<T*>(static_cast<const T*>(o))->IsButtonGlyphStored(); });
  P.Property("PostPopupValueOnTab", &T::PostPopupValueOnTab, &T::SetPostPopupValueOnTab).Default(false);
  P.Property("Revertable", &T::Revertable, &T::SetRevertable).Default(false);
  P.Field("OnCloseUp", &T::OnCloseUp);
  P.Field("OnInitPopup", &T::OnInitPopup);
  P.Field("OnPopup", &T::OnPopup);
  // The text editor's.
  P.Property("Alignment", &T::GetAlignment, &T::SetAlignment).Stored(&T::StoresAlignment);
  P.Property("AutoSelect", &T::AutoSelect, &T::SetAutoSelect).Default(true);
  P.Property("AssignedValues", &T::AssignedValues, &T::SetAssignedValues);
  P.Property("CharCase", &T::CharCase, &T::SetCharCase).Default(ecNormal);
  P.Property("ClearKey", &T::ClearKey, &T::SetClearKey).Default(0);
  P.Property("HideSelection", &T::HideSelection, &T::SetHideSelection).Default(true);
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Property("ImmediatePost", &T::ImmediatePost, &T::SetImmediatePost).Default(false);
  P.Property("MaxLength", &T::MaxLength, &T::SetMaxLength).Stored(&T::IsMaxLengthStored);
  P.Property("OEMConvert", &T::OEMConvert, &T::SetOEMConvert).Default(false);
  P.Property("ReadOnly", [](const T& p) { return const_cast<T&>(p).GetReadOnly(); }, &T::SetReadOnly)
      .StoredFunction([](const TObject* o) { return static_cast<const T*>(o)->IsReadOnlyStored(); });
  P.Property("UseLeftAlignmentOnEditing", &T::UseLeftAlignmentOnEditing, &T::SetUseLeftAlignmentOnEditing)
      .Stored(&T::IsUseLeftAlignmentOnEditingStored);
  P.Property("ValidateOnEnter", &T::ValidateOnEnter, &T::SetValidateOnEnter).Default(true);
  P.Field("OnChange", &T::OnChange);
  P.Field("OnEditValueChanged", &T::OnEditValueChanged);
  P.Field("OnNewLookupDisplayText", &T::OnNewLookupDisplayText);
  P.Field("OnValidate", &T::OnValidate);
}

TcxDataControllerNotifyEvent TcxLookupComboBoxProperties::OnSortingChanged() const {
  return FGrid ? FGrid->DataController()->OnSortingChange : TcxDataControllerNotifyEvent();
}

void TcxLookupComboBoxProperties::SetOnSortingChanged(const TcxDataControllerNotifyEvent& Value) {
  if (FGrid) FGrid->DataController()->OnSortingChange = Value;
}

TcxLookupComboBoxProperties::TcxLookupComboBoxProperties(TPersistent* AOwner)
    : TcxCustomDBLookupEditProperties(AOwner), FGrid(std::make_unique<TcxLookupDBGrid>(nullptr)) {
  FGrid->SetPopupMode(true);
  FGrid->Options()->OnChanged = TNotifyEvent(this, &TcxLookupComboBoxProperties::ListOptionsChanged);
  StartListeningToListData();
}

TcxLookupComboBoxProperties::~TcxLookupComboBoxProperties() {
  StopListeningToListData();
  FGrid.reset();
}

void TcxLookupComboBoxProperties::SetListColumns(TcxLookupDBGridColumns* Value) {
  if (!FGrid) return;
  FGrid->Columns()->Assign(Value);
  EnsureLookupResultColumn();
  ClampDisplayColumn();
}

String TcxLookupComboBoxProperties::ListFieldNames() const {
  String R;
  if (!FGrid) return R;
  for (int I = 0; I < FGrid->Columns()->Count(); ++I) {
    if (I > 0) R += ";";
    R += FGrid->Columns()->Items(I)->FieldName();
  }
  return R;
}

void TcxLookupComboBoxProperties::SetListFieldNames(const String& Value) {
  if (!FGrid) return;
  const bool Differs = Value != ListFieldNames();
  // The list's own data notices of the new columns are not a change of these settings: only a
  // different text is signalled.
  LockLookup();
  BeginListUpdate();
  try {
    FGrid->SetListFieldNames(Value);
    EnsureLookupResultColumn();
    ClampDisplayColumn();
  } catch (...) {
    EndListUpdate();
    UnlockLookup();
    throw;
  }
  EndListUpdate();
  UnlockLookup();
  if (Differs) Changed();
}

void TcxLookupComboBoxProperties::SetListOptions(TcxLookupGridOptions* Value) {
  if (FGrid) FGrid->Options()->Assign(Value);
}

TDataSource* TcxLookupComboBoxProperties::ListSource() const {
  return LookupField() || !FGrid ? nullptr : FGrid->DataSource();
}

void TcxLookupComboBoxProperties::SetListSource(TDataSource* Value) {
  CheckNotDefinedByLookupField();
  if (!FGrid) return;
  cxCheckCircularDataLink(BoundField(), Value ? Value->DataSet() : nullptr);
  FGrid->SetDataSource(Value);
  Changed();
}

void TcxLookupComboBoxProperties::ClampDisplayColumn() {
  const int Count = GetListColumnCount();
  if (Count > 0 && TcxCustomLookupEditProperties::GetDisplayColumnSetting() >= Count) {
    const bool Saved = FSynchronizing;
    FSynchronizing = true;
    TcxCustomLookupEditProperties::SetDisplayColumnIndex(Count - 1);
    FSynchronizing = Saved;
  }
}

void TcxLookupComboBoxProperties::BeginListUpdate() {
  if (FGrid) FGrid->BeginUpdate();
}

void TcxLookupComboBoxProperties::EndListUpdate() {
  if (FGrid) FGrid->EndUpdate();
}

void TcxLookupComboBoxProperties::AddListFieldColumn(const String& AFieldName) {
  if (!FGrid || AFieldName.empty() || IndexOfListColumn(AFieldName) >= 0) return;
  TcxLookupDBGridColumn* Column = FGrid->Columns()->Add();
  Column->SetFieldName(AFieldName);
  Column->SetIndex(0);
}

void TcxLookupComboBoxProperties::SetListColumnsFieldNames(const String& AText) {
  if (FGrid) FGrid->SetListFieldNames(AText);
}

TField* TcxLookupComboBoxProperties::GetListColumnField(int AIndex) {
  if (!FGrid || AIndex < 0 || AIndex >= FGrid->Columns()->Count()) return nullptr;
  return FGrid->Columns()->Items(AIndex)->GetField();
}

void TcxLookupComboBoxProperties::GetListColumnFieldName(int AIndex, String& AName) {
  AName.clear();
  if (FGrid && AIndex >= 0 && AIndex < FGrid->Columns()->Count()) AName = FGrid->Columns()->Items(AIndex)->FieldName();
}

int TcxLookupComboBoxProperties::IndexOfListColumn(const String& AFieldName) {
  TcxLookupDBGridColumn* C = FGrid ? FGrid->Columns()->ColumnByFieldName(AFieldName) : nullptr;
  return C ? C->Index() : -1;
}

TcxDBDataController* TcxLookupComboBoxProperties::GetListDataSetController() {
  return FGrid ? FGrid->DBDataController() : nullptr;
}

int TcxLookupComboBoxProperties::GetListColumnsWidth() {
  int W = 0;
  if (FGrid)
    for (int I = 0; I < FGrid->Columns()->Count(); ++I) W += FGrid->Columns()->Items(I)->Width();
  return W;
}

void TcxLookupComboBoxProperties::HookListEvents(const TcxLookupListCloseUpEvent& ACloseUp, const TNotifyEvent&,
                                                 const TNotifyEvent&) {
  if (FGrid) FGrid->OnCloseUpNotify = ACloseUp;
}

void TcxLookupComboBoxProperties::RememberListCursor() {
  if (FGrid) FGrid->RememberCursorPos();
}

void TcxLookupComboBoxProperties::ShowFocusedListRow() {
  if (FGrid) FGrid->MakeFocusedRowVisible();
}

void TcxLookupComboBoxProperties::ReleaseListCapture() {
  if (FGrid && FGrid->HandleAllocated() && GetCapture() == FGrid->Handle()) ReleaseCapture();
}

void TcxLookupComboBoxProperties::StyleList(TcxLookAndFeel* ALookAndFeel, TColor AColor, TFont* AFont) {
  if (!FGrid) return;
  if (ALookAndFeel) FGrid->LookAndFeel()->SetMasterLookAndFeel(ALookAndFeel);
  FGrid->SetColor(AColor);
  if (AFont) FGrid->Font()->Assign(AFont);
}

void TcxLookupComboBoxProperties::DetachLookupGrid() {
  if (FGrid && FGrid->Parent()) FGrid->SetParent(nullptr);
}

void TcxLookupComboBoxProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxLookupComboBoxProperties*>(Source);
  if (!S) {
    TcxCustomDBLookupEditProperties::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    SetGridMode(S->GridMode());
    SetListOptions(S->ListOptions());
    if (!LookupField()) {
      SetListSource(S->ListSource());
      SetListColumns(S->ListColumns());
    }
    TcxCustomDBLookupEditProperties::Assign(Source);
    if (LookupField()) SetListColumns(S->ListColumns());
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// ---- Editor --------------------------------------------------------------------------------------------------------

TcxCustomLookupComboBox::TcxCustomLookupComboBox(TComponent* AOwner) : TcxCustomLookupEdit(AOwner) {
  UpdateEditorClasses();
}

bool TcxCustomLookupComboBox::IsValidChar(char32_t AChar) {
  auto* P = dynamic_cast<TcxCustomDBLookupEditProperties*>(ActiveProperties());
  TField* Display = P ? P->GetListColumnField(P->GetDisplayColumnIndex()) : nullptr;
  return !Display || Display->IsValidChar(AChar);
}

void TcxCustomLookupComboBox::KeyPress(uint32_t& Key) {
  if (Key >= 32 && !IsValidChar(char32_t(Key))) {
    Key = 0;
    return;
  }
  TcxCustomLookupEdit::KeyPress(Key);
}

void TcxLookupComboBox::PublishProperties(TPublisher<TcxLookupComboBox>& P) {
  using T = TcxLookupComboBox;
  P.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
  P.Property("EditValue", [](const T& E) { return const_cast<T&>(E).GetEditValue(); },
             [](T& E, Variant V) { E.SetEditValue(V); });
  P.Property("Properties", [](const T& c) { return c.Properties(); }, &T::SetProperties);
  bx_ui_editorset::PublishDropDownControlTail(P);
}

// ---- Filter helper and registration -------------------------------------------------------------------------------

bool TcxFilterLookupComboBoxHelper::KeepsDefaultValuesProvider(TcxCustomEditProperties* ASource) {
  auto* P = dynamic_cast<TcxCustomLookupEditProperties*>(ASource);
  return P && P->IsDefinedByLookupField();
}

void TcxFilterLookupComboBoxHelper::InitializeSettings(TcxCustomEditProperties* AProperties,
                                                       TcxCustomEditProperties* ASource, bool AKeepButtons) {
  TcxFilterComboBoxHelper::InitializeSettings(AProperties, ASource, AKeepButtons);
  auto* P = dynamic_cast<TcxCustomLookupEditProperties*>(AProperties);
  if (!P) return;
  P->SetDropDownAutoSize(true);
  P->SetDropDownListStyle(lsFixedList);
  P->SetPopupSizeable(true);
  P->SetIncrementalFiltering(true);
}

void TcxFilterLookupComboBoxHelper::ReadFilterValue(TcxCustomEdit* AValueEditor, TcxCustomEditProperties*,
                                                    String& ADisplayText, Variant& AValue) {
  AValue = AValueEditor->EditValue();
  ADisplayText.clear();
  if (auto* E = dynamic_cast<TcxCustomLookupEdit*>(AValueEditor))
    if (E->LookupData()) E->LookupData()->GetDisplayTextOfKey(AValue, ADisplayText);
}

void TcxEditRepositoryLookupComboBoxItem::PublishProperties(TPublisher<TcxEditRepositoryLookupComboBoxItem>& P) {
  using T = TcxEditRepositoryLookupComboBoxItem;
  P.Property("Properties", &T::Properties, &T::SetProperties);
}

void cxLookupComboBoxRegister() {
  cxLookupEditRegister(TcxLookupComboBoxProperties::StaticClass());
  RegisterClass(TcxEditRepositoryLookupComboBoxItem::StaticClass());
}

void cxLookupComboBoxUnregister() {
  cxLookupEditUnregister(TcxLookupComboBoxProperties::StaticClass());
}
