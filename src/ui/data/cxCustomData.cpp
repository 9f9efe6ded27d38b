#include "ui/data/cxCustomData.h"

#include <algorithm>

#include "platform/rtl/Lists.h"
#include "ui/data/cxDataUtils.h"

// ---- data fields --------------------------------------------------------------------------------

TcxCustomDataField::TcxCustomDataField(TcxCustomDataFieldList* AFieldList) : FFieldList(AFieldList) {}

TcxCustomDataField::~TcxCustomDataField() {
  if (FFieldList) FFieldList->Remove(this);
  FreeValueDef();
  if (FReferenceField) --FReferenceField->FReferrerCount;
}

TcxCustomDataController* TcxCustomDataField::DataController() const {
  return FFieldList ? FFieldList->DataController() : nullptr;
}

Integer TcxCustomDataField::Index() const { return FFieldList ? FFieldList->IndexOf(this) : -1; }

TComponent* TcxCustomDataField::Notifier() const {
  TcxCustomDataController* controller = DataController();
  return controller ? controller->Notifier() : nullptr;
}

void TcxCustomDataField::SetItem(TObject* Value) {
  if (FItem == Value) return;
  TObject* old = FItem;
  FItem = Value;
  if (FFieldList && FListIndex >= 0) FFieldList->ItemChanged(this, old);
}

void TcxCustomDataField::TakeOverData(TcxCustomDataField* ASource) {
  if (FReferenceField) --FReferenceField->FReferrerCount;
  FReferenceField = nullptr;
  FreeValueDef();
  FValueDef = ASource->FValueDef;
  FValueTypeClass = ASource->FValueTypeClass;
  FTextStored = ASource->FTextStored;
  if (FValueDef) FValueDef->SetFieldLink(this);
  ASource->FValueDef = nullptr;
  ASource->FValueTypeClass = nullptr;
}

void TcxCustomDataField::ComponentRemoved(TComponent*) {}

bool TcxCustomDataField::CanEditValue(Integer) const {
  TcxCustomDataController* controller = DataController();
  return EffectiveValueDef() != nullptr || (controller && controller->IsProviderMode());
}

bool TcxCustomDataField::IsUnbound() const { return false; }
bool TcxCustomDataField::IsInternalForReading() const { return FIsInternal; }

void TcxCustomDataField::SetInternal(bool Value) {
  if (FIsInternal == Value) return;
  FIsInternal = Value;
  if (FFieldList && FFieldList->IndexOf(this) >= 0) FFieldList->FInternalCount += Value ? 1 : -1;
}

TcxValueDef* TcxCustomDataField::EffectiveValueDef() const {
  return FReferenceField ? FReferenceField->FValueDef : FValueDef;
}

TcxValueTypeClass TcxCustomDataField::EffectiveValueType() const {
  return FReferenceField ? FReferenceField->FValueTypeClass : FValueTypeClass;
}

bool TcxCustomDataField::EffectiveTextStored() const {
  return FReferenceField ? FReferenceField->FTextStored : FTextStored;
}

void TcxCustomDataField::MoveTo(Integer AIndex) {
  if (!FFieldList) return;
  auto& items = FFieldList->FItems;
  const Integer current = Index();
  if (current < 0 || AIndex < 0 || AIndex >= Integer(items.size()) || AIndex == current) return;
  items.erase(items.begin() + current);
  items.insert(items.begin() + AIndex, this);
  FFieldList->MarkIndexesStale(std::min(current, AIndex));
}

void TcxCustomDataField::LinkTo(TcxCustomDataField* AField) {
  if (AField == FReferenceField) return;
  while (AField && AField->FReferenceField) AField = AField->FReferenceField;
  if (AField == this) return;
  if (!FReferenceField) ChangeValueType(nullptr);
  if (FReferenceField) --FReferenceField->FReferrerCount;
  FReferenceField = AField;
  if (FReferenceField) ++FReferenceField->FReferrerCount;
}

void TcxCustomDataField::ChangeTextStored(bool Value) {
  if (FReferenceField || FTextStored == Value) return;
  LockValueDef();
  FTextStored = Value;
  UnlockValueDef();
}

void TcxCustomDataField::ChangeValueType(TcxValueTypeClass Value) {
  if (FReferenceField || FValueTypeClass == Value) return;
  LockValueDef();
  FValueTypeClass = Value;
  UnlockValueDef();
}

void TcxCustomDataField::LockValueDef() {
  if (FRecreateDataLockCount == 0) FreeValueDef();
  ++FRecreateDataLockCount;
}

void TcxCustomDataField::UnlockValueDef() {
  if (FRecreateDataLockCount > 0) --FRecreateDataLockCount;
  if (FRecreateDataLockCount == 0) BuildValueDef();
}

void TcxCustomDataField::BuildValueDef() {
  if (FReferenceField || !FValueTypeClass) return;
  TcxCustomDataController* controller = DataController();
  if (!controller) return;
  FreeValueDef();
  FValueDef = controller->DataStorage()->ValueDefs()->AddDefinition(FValueTypeClass, FIsInternal, this,
                                                                    EffectiveTextStored());
}

void TcxCustomDataField::FreeValueDef() {
  if (FReferenceField) return;
  delete FValueDef;
  FValueDef = nullptr;
}

void TcxCustomDataField::NotifyLayoutChanged() {
  if (TcxCustomDataController* controller = DataController()) controller->FieldLayoutChanged(this);
}

TcxCustomDataFieldList::TcxCustomDataFieldList(TcxCustomDataController* ADataController)
    : FDataController(ADataController) {}

TcxCustomDataFieldList::~TcxCustomDataFieldList() { Clear(); }

void TcxCustomDataFieldList::ComponentRemoved(TComponent* AComponent) {
  for (size_t i = 0; i < FItems.size(); ++i) FItems[i]->ComponentRemoved(AComponent);
}

void TcxCustomDataFieldList::Add(TcxCustomDataField* AField) {
  if (!AField || IndexOf(AField) >= 0) return;
  AField->FFieldList = this;
  // Item fields come before the internal ones: appended unless internal fields follow.
  const Integer at = AField->IsInternal() ? Count() : ItemCount();
  const bool numbered = FFirstStaleIndex >= Count();
  FItems.insert(FItems.begin() + at, AField);
  AField->FListIndex = at;
  // The fields behind it moved one place on; their numbers still say where they were, from
  // `at` on, so the numbering is stale from there.
  if (at < Count() - 1)
    MarkIndexesStale(at);
  else if (numbered)
    FFirstStaleIndex = Count();
  if (AField->IsInternal()) ++FInternalCount;
  MapItem(AField);
}

void TcxCustomDataFieldList::Remove(TcxCustomDataField* AField) {
  const Integer index = IndexOf(AField);
  if (index < 0) return;
  FieldDestroyed = true;
  if (FDataController) FDataController->DoFieldRemoved(AField);
  UnlinkReferences(AField);
  const Integer at = IndexOf(AField);  // the handlers above may have moved it
  if (at < 0) return;
  FItems.erase(FItems.begin() + at);
  MarkIndexesStale(at);
  AField->FListIndex = -1;
  if (AField->IsInternal()) --FInternalCount;
  UnmapItem(AField);
}

void TcxCustomDataFieldList::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

void TcxCustomDataFieldList::MapItem(TcxCustomDataField* AField) {
  if (!AField->Item() || FItemsShared) return;
  auto [it, added] = FByItem.emplace(AField->Item(), AField);
  if (added || it->second == AField) return;
  // Two fields of one item: the first in the list answers, found by a walk from now on.
  FItemsShared = true;
  FByItem.clear();
}

void TcxCustomDataFieldList::UnmapItem(TcxCustomDataField* AField) {
  if (FItemsShared) {
    if (FItems.empty()) FItemsShared = false;
    return;
  }
  auto it = FByItem.find(AField->Item());
  if (it != FByItem.end() && it->second == AField) FByItem.erase(it);
}

void TcxCustomDataFieldList::ItemChanged(TcxCustomDataField* AField, TObject* AOldItem) {
  if (!FItemsShared) {
    auto it = FByItem.find(AOldItem);
    if (it != FByItem.end() && it->second == AField) FByItem.erase(it);
  }
  MapItem(AField);
}

TcxCustomDataField* TcxCustomDataFieldList::FindByItem(TObject* AItem) const {
  if (AItem && !FItemsShared) {
    auto it = FByItem.find(AItem);
    return it != FByItem.end() ? it->second : nullptr;
  }
  for (TcxCustomDataField* field : FItems)
    if (field->Item() == AItem) return field;
  return nullptr;
}

void TcxCustomDataFieldList::UnlinkReferences(TcxCustomDataField* AField) {
  if (AField->FReferrerCount <= 0) return;
  TcxCustomDataField* heir = nullptr;
  for (TcxCustomDataField* field : FItems) {
    if (field == AField || field->FReferenceField != AField) continue;
    if (!heir) {
      heir = field;
      field->TakeOverData(AField);
    } else {
      --AField->FReferrerCount;
      field->FReferenceField = heir;
      ++heir->FReferrerCount;
    }
  }
}

TcxCustomDataField* TcxCustomDataFieldList::Items(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) TList::Error("List index out of bounds (%d)", AIndex);
  return FItems[size_t(AIndex)];
}

Integer TcxCustomDataFieldList::IndexOf(const TcxCustomDataField* AField) const {
  if (!AField || AField->FListIndex < 0) return -1;
  if (FFirstStaleIndex < Count() && AField->FListIndex >= FFirstStaleIndex) {
    for (size_t i = size_t(FFirstStaleIndex); i < FItems.size(); ++i) FItems[i]->FListIndex = Integer(i);
    FFirstStaleIndex = Count();
  }
  const Integer index = AField->FListIndex;
  return index < Count() && FItems[size_t(index)] == AField ? index : -1;
}

void TcxCustomDataFieldList::RecountInternal() {
  FInternalCount = Integer(std::count_if(FItems.begin(), FItems.end(),
                                         [](TcxCustomDataField* f) { return f->IsInternal(); }));
}

// ---- notices -------------------------------------------------------------------------------------

TcxSelectionChangedInfo::TcxSelectionChangedInfo(Integer ARowIndex1, Integer ARowIndex2) {
  if (ARowIndex1 != -1) FRowIndexes.push_back(ARowIndex1);
  if (ARowIndex2 != -1 && ARowIndex2 != ARowIndex1) FRowIndexes.push_back(ARowIndex2);
}

// ---- readers ---------------------------------------------------------------------------------------

namespace {
TcxCustomDataField* FieldOfDef(TcxValueDef* ADef) { return dynamic_cast<TcxCustomDataField*>(ADef->FieldLink()); }
}  // namespace

Variant TcxValueDefUnboundReader::ReaderValue(TcxValueDef* ADef) {
  if (auto* mirror = dynamic_cast<TcxInternalValueDef*>(ADef)) ADef = mirror->OrdinaryDef();
  for (size_t i = 0; i < FDefs.size(); ++i)
    if (FDefs[i] == ADef) return i < FValues.size() && FValues[i] ? *FValues[i] : Null();
  return Null();
}

bool TcxValueDefUnboundReader::ReaderSkips(TcxValueDef* ADef) {
  TcxCustomDataField* field = FieldOfDef(ADef);
  return field && field->IsInternalForReading();
}

void TcxValueDefUnboundReader::SetValue(TcxValueDef* ADef, const Variant& AValue) {
  size_t index = 0;
  while (index < FDefs.size() && FDefs[index] != ADef) ++index;
  if (index == FDefs.size()) FDefs.push_back(ADef);
  if (FValues.size() < FDefs.size()) FValues.resize(FDefs.size());
  if (FValues[index])
    *FValues[index] = AValue;
  else
    FValues[index] = std::make_unique<Variant>(AValue);
}

void TcxValueDefUnboundReader::Truncate(Integer ACount) {
  for (size_t i = size_t(std::max(ACount, 0)); i < FValues.size(); ++i) FValues[i].reset();
}

String TcxValueDefRecordReader::ReaderDisplayText(TcxValueDef* ADef) {
  TcxCustomDataField* field = FieldOfDef(ADef);
  if (!field || field->IsInternal()) return String();
  return FDataController->GetDisplayTextOfField(FRecordIndex, field);
}

Variant TcxValueDefRecordReader::ReaderValue(TcxValueDef* ADef) {
  TcxCustomDataField* field = FieldOfDef(ADef);
  return field ? FDataController->GetFieldValue(FRecordIndex, field) : Null();
}

bool TcxValueDefRecordReader::ReaderSkips(TcxValueDef* ADef) {
  TcxCustomDataField* field = FieldOfDef(ADef);
  return field && field->IsInternalForReading();
}

// ---- groups -------------------------------------------------------------------------------------------

const TcxDataGroupInfo& TcxDataControllerGroups::Group(Integer AGroupIndex) const {
  const TcxDataGroups& groups = FDataController->GroupList();
  if (AGroupIndex < 0 || AGroupIndex >= Integer(groups.size()))
    TList::Error("List index out of bounds (%d)", AGroupIndex);
  return groups[size_t(AGroupIndex)];
}

Integer TcxDataControllerGroups::LevelCount() const { return FDataController->GetGroupingFieldCount(); }

Integer TcxDataControllerGroups::LevelItemIndex(Integer ALevel) const {
  TcxCustomDataField* field = FDataController->GetGroupingField(ALevel);
  return field ? field->Index() : -1;
}

Integer TcxDataControllerGroups::GroupLevel(Integer AGroupIndex) const { return Group(AGroupIndex).Level; }

Integer TcxDataControllerGroups::ChildCount(Integer AGroupIndex) const {
  const TcxDataGroupInfo& g = Group(AGroupIndex);
  if (g.Level >= LevelCount() - 1) return std::max(0, g.LastRecordListIndex - g.FirstRecordListIndex + 1);
  const TcxDataGroups& groups = FDataController->GroupList();
  Integer count = 0;
  for (size_t i = size_t(AGroupIndex) + 1; i < groups.size() && groups[i].Level > g.Level; ++i)
    if (groups[i].Level == g.Level + 1) ++count;
  return count;
}

Integer TcxDataControllerGroups::ChildGroupIndex(Integer AGroupIndex, Integer AChildIndex) const {
  const TcxDataGroupInfo& g = Group(AGroupIndex);
  const TcxDataGroups& groups = FDataController->GroupList();
  Integer n = 0;
  for (size_t i = size_t(AGroupIndex) + 1; i < groups.size() && groups[i].Level > g.Level; ++i)
    if (groups[i].Level == g.Level + 1 && n++ == AChildIndex) return Integer(i);
  return -1;
}

Integer TcxDataControllerGroups::ChildRecordIndex(Integer AGroupIndex, Integer AChildIndex) const {
  const TcxDataGroupInfo& g = Group(AGroupIndex);
  if (g.Level < LevelCount() - 1) return -1;
  const Integer position = g.FirstRecordListIndex + AChildIndex;
  if (AChildIndex < 0 || position > g.LastRecordListIndex) return -1;
  return FDataController->GetFilteredRecordIndex(position);
}

Integer TcxDataControllerGroups::GroupIndexOfRow(Integer ARowIndex) const {
  const TcxDataGroups& groups = FDataController->GroupList();
  Integer candidate = -1;
  for (size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].RowIndex == ARowIndex) return Integer(i);
    if (groups[i].RowIndex >= 0 && groups[i].RowIndex < ARowIndex) candidate = Integer(i);
  }
  // A data row belongs to the deepest-level group row above it.
  if (candidate >= 0 && groups[size_t(candidate)].Level == LevelCount() - 1) return candidate;
  return -1;
}

void TcxDataControllerGroups::CollectRecordIndexes(std::vector<Integer>& AList, Integer AGroupIndex) const {
  const TcxDataGroupInfo& g = Group(AGroupIndex);
  if (g.Level >= LevelCount() - 1) {
    for (Integer i = g.FirstRecordListIndex; i <= g.LastRecordListIndex; ++i)
      AList.push_back(FDataController->GetFilteredRecordIndex(i));
    return;
  }
  for (Integer c = 0, n = ChildCount(AGroupIndex); c < n; ++c) CollectRecordIndexes(AList, ChildGroupIndex(AGroupIndex, c));
}

void TcxDataControllerGroups::CollectRecordIndexesOfRow(std::vector<Integer>& AList, Integer ARowIndex) const {
  const Integer group = GroupIndexOfRow(ARowIndex);
  if (group >= 0) CollectRecordIndexes(AList, group);
}

// ---- search ------------------------------------------------------------------------------------------------

void TcxDataControllerSearch::Cancel() {
  if (FLocked || !FDataController->FSearching) return;
  FDataController->FSearchText.clear();
  FDataController->FSearching = false;
  FDataController->SearchChanged();
}

Integer TcxDataControllerSearch::GetItemIndex() const {
  return FDataController->FSearchField ? FDataController->FSearchField->Index() : -1;
}

bool TcxDataControllerSearch::GetSearching() const { return FDataController->FSearching; }
String TcxDataControllerSearch::GetSearchText() const { return FDataController->FSearchText; }

void TcxDataControllerSearch::FocusFoundRow(Integer ARowIndex) {
  LockSearch();
  try {
    FDataController->ChangeFocusedRecordIndex(FDataController->GetRowRecordIndex(ARowIndex));
    FDataController->MakeFocusedRowVisible();
  } catch (...) {
    UnlockSearch();
    throw;
  }
  UnlockSearch();
}

Integer TcxDataControllerSearch::ScanRows(Integer AFromRow, Integer AToRow, bool AForward, const String& AText) {
  const Integer rowCount = FDataController->GetRowCount();
  if (AToRow == -1) AToRow = AForward ? rowCount - 1 : 0;
  const Integer itemIndex = GetItemIndex();
  if (itemIndex < 0) return -1;
  const Integer step = AForward ? 1 : -1;
  for (Integer row = AFromRow; AForward ? row <= AToRow : row >= AToRow; row += step) {
    if (row < 0 || row >= rowCount) break;
    const Integer record = FDataController->GetRowRecordIndex(row);
    if (record < 0) continue;
    if (SameTextOrStartsWith(FDataController->GetSearchDisplayText(record, itemIndex), AText, true)) return row;
  }
  return -1;
}

bool TcxDataControllerSearch::Locate(Integer AItemIndex, const String& AText) {
  if (AText.empty() || FDataController->GetRowCount() == 0) return false;
  FDataController->FSearchField = FDataController->GetItemField(AItemIndex);  // validates the index
  bool found;
  if (FDataController->IsGridMode()) {
    found = FDataController->ProviderLocate(AText, true, false);
  } else {
    const Integer focused = FDataController->GetFocusedRowIndex();
    const Integer start = focused < 0 ? 0 : focused;
    Integer row = ScanRows(start, -1, true, AText);
    if (row < 0 && start > 0) row = ScanRows(0, start - 1, true, AText);
    found = row >= 0;
    if (found) FocusFoundRow(row);
  }
  if (found) {
    FDataController->FSearching = true;
    FDataController->FSearchText = AText;
    FDataController->SearchChanged();
    if (FDataController->GetMultiSelect()) {
      FDataController->BeginUpdate();
      FDataController->ResetSelectionToFocused();
      FDataController->EndUpdate();
    }
  }
  return found;
}

bool TcxDataControllerSearch::LocateNext(bool AForward) {
  TcxCustomDataController* dc = FDataController;
  if (!dc->FSearching || dc->FSearchText.empty() || !dc->FSearchField || dc->GetRowCount() == 0) return false;
  bool found;
  if (dc->IsGridMode()) {
    found = dc->ProviderLocate(dc->FSearchText, AForward, true);
  } else {
    const Integer focused = dc->GetFocusedRowIndex();
    if (focused < 0) return false;
    if (AForward ? focused >= dc->GetRowCount() - 1 : focused <= 0) return false;
    const Integer row = ScanRows(focused + (AForward ? 1 : -1), -1, AForward, dc->FSearchText);
    found = row >= 0;
    if (found) FocusFoundRow(row);
  }
  if (found && dc->GetMultiSelect()) {
    dc->BeginUpdate();
    dc->ResetSelectionToFocused();
    dc->EndUpdate();
  }
  return found;
}

// ---- locate objects -----------------------------------------------------------------------------------------

TcxDataControllerLocateObject::TcxDataControllerLocateObject(TcxCustomDataController* ADataController)
    : FDataController(ADataController) {}

TcxDataControllerLocateObject::~TcxDataControllerLocateObject() { ReleaseKey(); }

void TcxDataControllerLocateObject::ReleaseKey() {
  if (FRecordIndex == 0) return;
  TcxDataStorage* storage = FDataController->DataStorage();
  if (-FRecordIndex <= storage->InternalRecordCount()) storage->RemoveRecord(FRecordIndex);
  FRecordIndex = 0;
}

void TcxDataControllerLocateObject::ReadKey(TcxValueDefReader& AReader) {
  TcxDataStorage* storage = FDataController->DataStorage();
  if (FRecordIndex == 0) FRecordIndex = storage->NewScratchRecord();
  FDataController->BeginInternalRead();
  try {
    storage->FillRecord(FRecordIndex, AReader);
  } catch (...) {
    FDataController->EndInternalRead();
    throw;
  }
  FDataController->EndInternalRead();
}

Integer TcxDataControllerKeyLocateObject::FindRecordIndex() {
  if (FRecordIndex == 0) return -1;
  return FDataController->FindRecordIndexByFields(FKeyFields, FRecordIndex);
}

TcxDataControllerGroupLocateObject::TcxDataControllerGroupLocateObject(TcxCustomDataController* ADataController)
    : TcxDataControllerLocateObject(ADataController) {
  for (Integer level = 0; level < ADataController->GetGroupingFieldCount(); ++level) {
    TcxCustomDataField* field = ADataController->GetGroupingField(level);
    FGroupFields.push_back(field);
    if (!ADataController->CanSearchByGroupRecord(field)) FSearchesGroupRecords = false;
  }
  UpdateSearchFields();
}

void TcxDataControllerGroupLocateObject::UpdateSearchFields() {
  FSearchFields.assign(FGroupFields.begin(),
                       FGroupFields.begin() + std::min<size_t>(FGroupFields.size(), size_t(FLevel + 1)));
}

Integer TcxDataControllerGroupLocateObject::FindRecordIndex() {
  if (FRecordIndex == 0) return -1;
  if (FSearchesGroupRecords) return FDataController->FindGroupRecordIndex(FLevel + 1, FRecordIndex);
  const bool saved = FDataController->DetailExpanding;
  FDataController->DetailExpanding = true;
  Integer result;
  try {
    result = FDataController->FindRecordIndexByFields(FSearchFields, FRecordIndex);
  } catch (...) {
    FDataController->DetailExpanding = saved;
    throw;
  }
  FDataController->DetailExpanding = saved;
  return result;
}

void TcxDataControllerGroupLocateObject::SetLevel(Integer Value) {
  if (FLevel == Value) return;
  FLevel = Value;
  if (!FSearchesGroupRecords) UpdateSearchFields();
}

// ---- notifier --------------------------------------------------------------------------------------------

void TcxDataControllerNotifier::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent != this && !ComponentState().Contains(csDestroying) && FDataController)
    FDataController->ComponentRemoved(AComponent);
}
