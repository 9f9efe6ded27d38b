// The data controller: construction, items, records and values, the update cycle and its
// notices, sorting and grouping requests, focus, navigation and selection.

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "ui/data/cxCustomData.h"
#include "ui/data/cxCustomDataFilter.h"
#include "ui/data/cxCustomDataProvider.h"
#include "ui/data/cxCustomDataRelations.h"
#include "ui/data/cxCustomDataRows.h"
#include "ui/data/cxVariants.h"

// ---- storage -------------------------------------------------------------------------------------

namespace {
// The controller's storage: adds the removal of many records in one compaction pass.
class TcxControllerDataStorage : public TcxDataStorage {
public:
  // AList: ascending record indexes without duplicates.
  void RemoveRecords(const std::vector<Integer>& AList) {
    std::vector<Byte*>& records = BuffersOf(ValueDefs());
    size_t out = 0, k = 0;
    for (size_t i = 0; i < records.size(); ++i) {
      if (k < AList.size() && AList[k] == Integer(i)) {
        FreeBuffer(records[i], ValueDefs());
        ++k;
        continue;
      }
      records[out++] = records[i];
    }
    records.resize(out);
  }
};
}  // namespace

// ---- listener links -----------------------------------------------------------------------------

TcxDataListenerLink::TcxDataListenerLink(TcxCustomDataController* ADataController) : FDataController(ADataController) {
  if (FDataController) FDataController->FListenerLinks.push_back(this);
}

TcxDataListenerLink::~TcxDataListenerLink() {
  if (FDataController) std::erase(FDataController->FListenerLinks, this);
}

// ---- lifecycle -------------------------------------------------------------------------------------

TcxCustomDataController::TcxCustomDataController(TComponent* AOwner) : FOwner(AOwner) {
  FDataStorage = std::make_unique<TcxControllerDataStorage>();
  FGroups = std::make_unique<TcxDataControllerGroups>(this);
  FFields = std::make_unique<TcxCustomDataFieldList>(this);
  FFilters = std::make_unique<TcxDataFilterList>();
  FNotifier = std::make_unique<TcxDataControllerNotifier>(nullptr, this);
  FInfo = std::make_unique<TcxCustomDataControllerInfo>(this);
  FDataStorage->OnClearInternalRecords = [this](TcxDataStorage*) { ClearInternalRecords(); };
}

TcxCustomDataController::~TcxCustomDataController() {
  FDestroying = true;
  // A template detail controller leaves its relation, which must not keep a dangling reference.
  if (FMasterRelation && FMasterRelation->DetailDataController() == this) FMasterRelation->SetDetailDataController(nullptr);
  if (FMasterRelation) FMasterRelation->DetachRecordDetail(this);
  FMasterRelation = nullptr;
  FNotifier.reset();
  FRelations.reset();
  FInfo.reset();
  FSummary.reset();
  FFilter.reset();
  FFilters->Clear();
  FProvider.reset();
  FDataStorage->ClearAll(false);
  FDataStorage->OnClearInternalRecords = nullptr;
  FFields.reset();
  FSearch.reset();
  FGroups.reset();
  FDataStorage.reset();
  FFilters.reset();
  FDataChangedListeners.clear();
  for (TcxDataListenerLink* link : FListenerLinks) link->FDataController = nullptr;
  FListenerLinks.clear();
}

namespace {
// A part of the controller made from its class; the base class when the class cannot be made
// for a controller.
template <class T>
T* MakePart(TClass AClass, TcxCustomDataController* AController) {
  TObject* object = AClass && AClass->Creatable() ? AClass->CreateInstance(AController) : nullptr;
  if (auto* part = dynamic_cast<T*>(object)) return part;
  delete object;
  return new T(AController);
}
}  // namespace

TClass TcxCustomDataController::GetProviderClass() const { return TcxCustomDataProvider::StaticClass(); }
TClass TcxCustomDataController::GetSelectionClass() const { return TcxDataSelection::StaticClass(); }
TClass TcxCustomDataController::GetFilterCriteriaClass() const { return TcxDataFilterCriteria::StaticClass(); }
TClass TcxCustomDataController::GetSearchClass() const { return TcxDataControllerSearch::StaticClass(); }
TClass TcxCustomDataController::GetSummaryClass() const { return TcxDataSummary::StaticClass(); }

TcxCustomDataProvider* TcxCustomDataController::CreateProvider() {
  return MakePart<TcxCustomDataProvider>(GetProviderClass(), this);
}

TcxDataFilterCriteria* TcxCustomDataController::CreateFilterCriteria() {
  return MakePart<TcxDataFilterCriteria>(GetFilterCriteriaClass(), this);
}

void TcxCustomDataController::EnsureParts() {
  if (!FProvider) FProvider.reset(CreateProvider());
  if (!FFilter) FFilter.reset(CreateFilterCriteria());
}

TcxDataSummary* TcxCustomDataController::Summary() const {
  auto* self = const_cast<TcxCustomDataController*>(this);
  if (!FSummary && !FDestroying) self->FSummary.reset(MakePart<TcxDataSummary>(GetSummaryClass(), self));
  return FSummary.get();
}

TcxDataControllerSearch* TcxCustomDataController::Search() const {
  auto* self = const_cast<TcxCustomDataController*>(this);
  if (!FSearch && !FDestroying) self->FSearch.reset(MakePart<TcxDataControllerSearch>(GetSearchClass(), self));
  return FSearch.get();
}

void TcxCustomDataController::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TcxCustomDataController*>(Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    SetOptions(source->GetOptions());
    Filter()->Assign(source->Filter());
    Summary()->Assign(source->Summary());
    OnCompare = source->OnCompare;
    OnDataChange = source->OnDataChange;
    OnDetailCollapseQuery = source->OnDetailCollapseQuery;
    OnDetailCollapse = source->OnDetailCollapse;
    OnDetailExpandQuery = source->OnDetailExpandQuery;
    OnDetailExpand = source->OnDetailExpand;
    OnGroupingChange = source->OnGroupingChange;
    OnRecordChange = source->OnRecordChange;
    OnSortingChange = source->OnSortingChange;
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

TcxCustomDataProvider* TcxCustomDataController::Provider() const {
  const_cast<TcxCustomDataController*>(this)->EnsureParts();
  return FProvider.get();
}

TcxDataFilterCriteria* TcxCustomDataController::Filter() const {
  const_cast<TcxCustomDataController*>(this)->EnsureParts();
  return FFilter.get();
}

void TcxCustomDataController::SetActive(bool Value) {
  if (FActive == Value) return;
  ActiveChanged(Value);
}

void TcxCustomDataController::ActiveChanged(bool AActive) {
  FActive = AActive;
  if (FDestroying) return;
  TcxDataListenerLink link(this);
  // A provider not made yet is not active (and is not made here: a controller that becomes
  // active in its constructor still gets its descendant's provider later).
  RefreshLayout(FProvider && FProvider->IsActive());
  if (!link.DataController()) return;
  if (TcxCustomDataController* master = GetMasterDataController()) master->UpdateDetailMarkers();
}

void TcxCustomDataController::SetOptions(TcxDataControllerOptions Value) {
  if (FOptions == Value) return;
  FOptions = Value;
  Refresh();
}

// ---- state ------------------------------------------------------------------------------------------

bool TcxCustomDataController::IsDestroying() const {
  return FDestroying || (FOwner && FOwner->ComponentState().Contains(csDestroying));
}

bool TcxCustomDataController::IsLoading() const {
  return FOwner && (FOwner->ComponentState().Contains(csLoading) || FOwner->ComponentState().Contains(csReading));
}

bool TcxCustomDataController::IsProviderMode() const { return FProvider && FProvider->RecordSource() != nullptr; }

bool TcxCustomDataController::IsGridMode() const { return FProvider && FProvider->IsGridMode(); }

bool TcxCustomDataController::IsImmediatePost() const { return (FOptions & dcoPostEachEditValue) != 0; }

bool TcxCustomDataController::HasRecordKeys() const { return IsProviderMode() && FProvider->HasSourceRecordIds(); }

bool TcxCustomDataController::NeedsFieldRefresh() const { return IsProviderMode() || FFieldsNeedRefresh; }

bool TcxCustomDataController::CanUseRecordIds() const { return false; }

bool TcxCustomDataController::DefersSummary() const { return IsGridMode() && FLayoutChangePending; }

Integer TcxCustomDataController::GetCurrentRecordIndex() const {
  // Bound to an open data set in sync mode: the data set's current record.
  TcxCustomDataProvider* provider = Provider();
  if (provider->IsSyncMode() && provider->IsActive()) return provider->GetSyncRecordIndex();
  return GetFocusedRecordIndex();
}

void TcxCustomDataController::SetMultiSelect(bool Value) {
  if (FMultiSelect == Value) return;
  BeginUpdate();
  FMultiSelect = Value;
  FInfo->Selection()->ClearWithAnchor();
  FInfo->AddChanges(dcSelection);
  EndUpdate();
}

// ---- update cycle ----------------------------------------------------------------------------------------

void TcxCustomDataController::BeginUpdate() { FInfo->BeginUpdate(); }

void TcxCustomDataController::EndUpdate() {
  FInfo->EndUpdate();
  CheckNotify();
}

Integer TcxCustomDataController::LockCount() const { return FInfo ? (FInfo->IsLocked() ? 1 : 0) : 0; }

void TcxCustomDataController::Change(Word ABits) {
  FNotices |= ABits;
  CheckNotify();
}

void TcxCustomDataController::CheckNotify() {
  if (!FInfo || FInfo->IsLocked() || FInfo->InCalculation()) return;
  DoBeforeNotify();
  // A layout change reported during the update is delivered first, also when it is the only
  // change (the storage reset by it is loaded again).
  if (FLayoutChangePending) {
    FLayoutChangePending = false;
    DoLayoutChanged(1);
  }
  if (FNotices == 0) return;
  const Word bits = FNotices;
  FNotices = 0;
  DeliverNotices(bits);
}

namespace {
// Hands one notice to the control; the notice-in-progress flag is set meanwhile.
struct NoticeScope {
  bool& Flag;
  bool Saved;
  explicit NoticeScope(bool& AFlag) : Flag(AFlag), Saved(AFlag) { Flag = true; }
  ~NoticeScope() { Flag = Saved; }
};
}  // namespace

void TcxCustomDataController::DeliverNotices(Word ABits) {
  TcxDataListenerLink link(this);
  auto send = [&](TcxUpdateControlInfo& info) {
    NoticeScope scope(FNoticeInProgress);
    UpdateControl(&info);
  };
  if (ABits & ncData) {
    TcxDataChangedInfo info(FDataChangeInfo.Kind, FDataChangeInfo.ItemIndex, FDataChangeInfo.RecordIndex);
    const bool hasRecord = info.RecordIndex != -1 || (FNewItemRecordIndex != 0 && info.RecordIndex == FNewItemRecordIndex);
    if (info.Kind == dckValue && info.ItemIndex == -1) info.Kind = dckRecord;
    if ((info.Kind == dckValue || info.Kind == dckRecord) && !hasRecord) info.Kind = dckAll;
    try {
      send(info);
      if (!link.DataController()) return;
      NotifyDataChange();
    } catch (...) {
      if (link.DataController()) FDataChangeInfo = DataChangeRecord();
      throw;
    }
    if (!link.DataController()) return;
    FDataChangeInfo = DataChangeRecord();
  } else if (ABits & (ncLayout | ncDetail | ncSummary)) {
    TcxLayoutChangedInfo info;
    send(info);
  } else if (ABits & ncRecord) {
    TcxUpdateRecordInfo info(GetFocusedRecordIndex());
    send(info);
    if (!link.DataController()) return;
    Search()->Cancel();
  }
  if (!link.DataController()) return;
  if (ABits & ncFocus) {
    TcxDataFocusingInfo& prev = FInfo->PrevFocusingInfo();
    const TcxDataFocusingInfo& cur = FInfo->FocusingInfo();
    if (prev.RowIndex != cur.RowIndex) {
      TcxFocusedRowChangedInfo info(prev.RowIndex, cur.RowIndex);
      send(info);
      if (!link.DataController()) return;
    }
    const Integer prevRecord = prev.RecordIndex;
    const Integer record = GetFocusedRecordIndex();
    if (prevRecord >= 0 || record >= 0 || prev.Changed) {
      TcxFocusedRecordChangedInfo info(prevRecord, record, prev.RowIndex, cur.RowIndex, prev.Changed);
      send(info);
      if (!link.DataController()) return;
      Search()->Cancel();
    }
    FInfo->PrevFocusingInfo().Assign(FInfo->FocusingInfo());
    if (IsSingleSelect()) {
      // The selection follows the focus: the next selection notice compares with it.
      const Integer count = GetSelectedCount();
      FPrevSelectionNotice = {count, count == 1 ? GetSelectedRowIndex(0) : -1};
    }
  }
  if (ABits & ncSelection) {
    NotifySelectionChanged();
    if (!link.DataController()) return;
  }
  if (ABits & ncSearch) {
    TcxSearchChangedInfo info;
    send(info);
    if (!link.DataController()) return;
  }
  if (ABits & ncBookmark) {
    TcxBookmarkChangedInfo info;
    send(info);
    if (!link.DataController()) return;
  }
  if ((ABits & ncGrouping) && !IsLoading()) {
    OnGroupingChange(this);
    if (!link.DataController()) return;
  }
  if ((ABits & ncSorting) && !IsLoading() && !FInSortingHook) {
    FInSortingHook = true;
    try {
      OnSortingChange(this);
    } catch (...) {
      if (link.DataController()) FInSortingHook = false;
      throw;
    }
    if (!link.DataController()) return;
    FInSortingHook = false;
  }
  // A detail made for a master record was loaded: the level's pattern takes its focus anew.
  if ((ABits & ncMasterFocus) && GetDetailMode() == 2) {
    TcxCustomDataController* pattern = GetPatternController();
    if (pattern && pattern != this) pattern->SyncFocusedRecord();
  }
}

void TcxCustomDataController::DataChanged(TcxDataChangeKind AKind, Integer AItemIndex, Integer ARecordIndex) {
  DataChangeRecord& info = FDataChangeInfo;
  const bool noted = info.RecordIndex != -1 || (FNewItemRecordIndex != 0 && info.RecordIndex == FNewItemRecordIndex);
  if (noted && ARecordIndex != info.RecordIndex)
    info.Kind = dckAll;
  else if (AKind != dckValue || !noted || AItemIndex == info.ItemIndex)
    // A third item of the same record keeps the record-wide kind (no item is noted then).
    info.Kind = AKind;
  else {
    info.Kind = dckRecord;
    AItemIndex = -1;
  }
  info.ItemIndex = AItemIndex;
  info.RecordIndex = ARecordIndex;
  if (noted && info.Kind == dckAll) {
    info.ItemIndex = -1;
  }
  if (info.Kind == dckAll) {
    RefreshFieldsAndData(false);
  } else {
    if (info.Kind == dckInsert || info.Kind == dckDelete) FInfo->MarkPreviousFocusChanged(false);
    FInfo->DataChanged();
  }
  // A detail whose records changed (outside an edit) tells its master's record.
  if (GetDetailMode() == 2 && (GetEditState() & 3) == 0) MarkDetailChanged();
  CheckNotify();
}

void TcxCustomDataController::NotifyDataChange() {
  if (IsDestroying()) return;
  if (!OnDataChange && !OnRecordChange && FDataChangedListeners.empty()) return;
  if (IsLoading()) {
    FDataChangedFlag = true;
    return;
  }
  FDataChangedFlag = false;
  TcxDataListenerLink link(this);
  const DataChangeRecord& info = FDataChangeInfo;
  if (GetDetailMode() != 1) {
    const bool hasRecord = info.RecordIndex != -1;
    if ((info.Kind == dckValue || info.Kind == dckRecord) && hasRecord) OnRecordChange(this, info.RecordIndex, info.ItemIndex);
    if (!link.DataController()) return;
    OnDataChange(this);
    if (!link.DataController()) return;
  }
  if (IsGridMode() && Provider()->IsLocating()) return;
  const std::vector<DataChangedListener> listeners = FDataChangedListeners;
  for (const DataChangedListener& l : listeners) {
    l.Handler(this);
    if (!link.DataController()) return;
  }
}

void TcxCustomDataController::FlushPendingNotices() {
  if (FDataChangedFlag) NotifyDataChange();
  if (AfterSummaryPending) Summary()->DoAfterSummary();
}

void TcxCustomDataController::AddDataChangedListener(TObject* AOwner, TcxDataControllerNotifyEvent AHandler) {
  FDataChangedListeners.push_back({AOwner, AHandler});
}

void TcxCustomDataController::RemoveDataChangedListener(TObject* AOwner, TcxDataControllerNotifyEvent AHandler) {
  for (auto it = FDataChangedListeners.begin(); it != FDataChangedListeners.end(); ++it)
    if (it->Owner == AOwner && it->Handler == AHandler) {
      FDataChangedListeners.erase(it);
      return;
    }
}

void TcxCustomDataController::LockForLocate() {
  ++FGridModeNoticeLockCount;
  Provider()->LockLocate();
}

void TcxCustomDataController::UnlockAfterLocate() {
  Provider()->UnlockLocate();
  --FGridModeNoticeLockCount;
}

void TcxCustomDataController::DoLayoutChanged(Integer) { RefreshLayout(Provider()->IsActive()); }

void TcxCustomDataController::DoDataScrolled() { SyncFocusedRecord(); }

void TcxCustomDataController::SyncFocusedRecord() {
  if (Provider()->IsLocating() && FInfo->IsFocusing()) return;
  FInfo->FocusedRecordFromController();
}

void TcxCustomDataController::DataSourceChanged() {
  if (IsDestroying()) return;
  if (GetDetailMode() == 1 && FMasterRelation) {
    // A level's pattern: the details made from it are out of date.
    GetRootMasterController()->ResetDetailsOfRelation(FMasterRelation);
    return;
  }
  Change(ncData);
}

void TcxCustomDataController::RefreshLayout(bool AProviderActive) {
  if (FInRefreshLayout) return;
  if (FInfo->IsLocked()) {
    FLayoutChangePending = true;
    return;
  }
  if (NeedsFieldRefresh()) RefreshFieldsAndData(AProviderActive);
}

void TcxCustomDataController::RefreshFieldsAndData(bool AAll) {
  BeginUpdate();
  FInRefreshLayout = true;
  try {
    if (NeedsFieldRefresh()) {
      if (AAll || Provider()->HasSourceFields() || IsProviderMode()) {
        if (FUpdateFieldsLockCount > 0)
          FUpdateFieldsPending = true;
        else
          UpdateFields();
      }
      if (!FLayoutChangePending) LoadStorage();
    }
    FInfo->DataChanged();
  } catch (...) {
    FInRefreshLayout = false;
    FFieldsNeedRefresh = false;
    EndUpdate();
    throw;
  }
  FInRefreshLayout = false;
  FFieldsNeedRefresh = false;
  EndUpdate();
}

void TcxCustomDataController::UpdateFields() {
  const Integer count = FFields->Count();
  std::vector<TcxCustomDataField*> fields;
  for (Integer i = 0; i < count; ++i) fields.push_back(FFields->Items(i));
  for (TcxCustomDataField* field : fields)
    if (FFields->IndexOf(field) >= 0) UpdateField(field);
}

void TcxCustomDataController::LoadStorage() {
  TcxCustomDataProvider* provider = Provider();
  // Records appended through the source while it is read stay where they are.
  if (!(AppendsThroughSource() && FInAppendSource)) FDataStorage->ClearAll(provider->DataChangedLocked);
  if (provider->IsActive() && !AppendsThroughSource()) {
    FInLoadStorage = true;
    try {
      if (GetDetailMode() != 1) LoadFromProvider();
      FInNotifyControl = true;
      CheckSelection();
      CheckBookmark(-1);
      FInNotifyControl = false;
      SyncFocusedRecord();
    } catch (...) {
      FInLoadStorage = false;
      FInNotifyControl = false;
      throw;
    }
    FInLoadStorage = false;
  }
  Change(ncData);
  AfterStorageLoad();
}

void TcxCustomDataController::LoadFromProvider() {
  TcxCustomDataProvider* provider = Provider();
  if (IsGridMode()) {
    // The data set's window of records fills the storage.
    FDataStorage->LoadStarted();
    try {
      provider->LoadBuffer();
    } catch (...) {
      FDataStorage->LoadFinished();
      throw;
    }
    FDataStorage->LoadFinished();
    return;
  }
  provider->BeginLock();
  try {
    provider->SavePosition();
    provider->MoveFirst();
    if (provider->RecreatedFieldsAfterFirst()) UpdateFields();
    FDataStorage->LoadStarted();
    try {
      if (IsProviderMode()) {
        provider->LoadSourceRecords();
      } else {
        std::unique_ptr<TcxValueDefReader> reader = provider->CreateReader();
        while (!provider->IsEof()) {
          const Integer index = FDataStorage->AddRecord();
          FDataStorage->FillRecord(index, *reader);
          DoRecordLoaded(index);
          provider->MoveNext();
        }
      }
    } catch (...) {
      FDataStorage->LoadFinished();
      throw;
    }
    FDataStorage->LoadFinished();
    FStorageLoaded = provider->ActiveChanging;
    provider->RestorePosition();
  } catch (...) {
    provider->EndLock();
    throw;
  }
  provider->EndLock();
}

void TcxCustomDataController::AfterStorageLoad() {
  if (GetDetailMode() == 2) Change(ncMasterFocus);
  DoStorageLoaded();
}

void TcxCustomDataController::BeginLoadRecords() {
  Provider()->BeginLock();
  Provider()->SavePosition();
  FDataStorage->LoadStarted();
}

void TcxCustomDataController::EndLoadRecords() {
  FDataStorage->LoadFinished();
  Provider()->RestorePosition();
  Provider()->EndLock();
  SyncFocusedRecord();
  FInfo->DataChanged();
}

Integer TcxCustomDataController::AddRecordFromReader(TcxValueDefReader& AReader) {
  if (IsProviderMode()) {
    // The reader gives the record source's handle of the record.
    Integer handle = -1;
    if (FRecordHandlesField && FRecordHandlesField->ValueDef()) {
      const Variant v = AReader.ReaderValue(FRecordHandlesField->ValueDef());
      if (!v.IsNull() && !v.IsEmpty()) handle = v.AsInteger();
    }
    return Provider()->AddHandleRecord(handle);
  }
  const Integer index = FDataStorage->AddRecord();
  FDataStorage->FillRecord(index, AReader);
  DoRecordLoaded(index);
  return index;
}

Integer TcxCustomDataController::AppendSourceRecord() {
  TcxCustomDataProvider* provider = Provider();
  Integer index = -1;
  const bool saved = FInAppendSource;
  FInAppendSource = true;
  try {
    if (IsProviderMode()) {
      TcxCustomRecordSource* source = provider->RecordSource();
      source->SetCurrentProvider(provider);
      const Integer handle = source->AppendHandle();
      index = RecordOfHandle(handle);
      if (index < 0) index = AppendHandleRecord(handle);
    } else {
      std::unique_ptr<TcxValueDefReader> reader = provider->CreateReader();
      index = FDataStorage->AddRecord();
      FDataStorage->FillRecord(index, *reader);
      DoRecordLoaded(index);
    }
  } catch (...) {
    FInAppendSource = saved;
    throw;
  }
  FInAppendSource = saved;
  DataChanged(dckInsert, -1, -1);
  return index;
}

void TcxCustomDataController::SaveSourcePos() { Provider()->SavePosition(); }

void TcxCustomDataController::RestoreSourcePos() { Provider()->RestorePosition(); }

void TcxCustomDataController::UpdateData() {
  if (Provider()->IsEditing()) Provider()->UpdateEditorData();
}

void TcxCustomDataController::ResetStorage() {
  BeginUpdate();
  try {
    Provider()->ResetEditing();
    if (!CanUseRecordIds() || FSmartLoad) FDataStorage->ClearAll(false);
    FBookmarkRecordIndex = -1;
    CheckSelection();
    FDataStorage->SetSlotsForStoredOnly(IsProviderMode() || IsGridMode());
    FDataStorage->SetRecordIdsOn(CanUseRecordIds() && NeedsRecordIds());
    if (!IsProviderMode()) {
      if (FRecordHandlesField) {
        TcxCustomDataField* field = FRecordHandlesField;
        FRecordHandlesField = nullptr;
        delete field;
      }
    } else if (!FRecordHandlesField) {
      FRecordHandlesField = AddInternalField();
      FRecordHandlesField->ChangeValueType(TcxIntegerValueType::Class());
    }
    FFieldsNeedRefresh = true;
    FLayoutChangePending = true;
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxCustomDataController::CheckGridMode() {
  if (!FProvider) return;
  const bool wasGridMode = FProvider->IsGridMode();
  FProvider->LoadAllNeeded = GetGroupingFieldCount() > 0;
  if (FProvider->IsGridMode() == wasGridMode) return;
  // The storage held a window of the data set and is to hold all of it, or the other way
  // round: it is cleared, the running rebuild starts from the empty storage and the records
  // come back with the layout change that follows.
  ResetStorage();
  FInfo->DataChanged();
}

void TcxCustomDataController::RecordSourceChanged() {
  FSmartLoad = true;
  try {
    ResetStorage();
    RefreshFieldsAndData(true);
  } catch (...) {
    FSmartLoad = false;
    throw;
  }
  FSmartLoad = false;
}

Integer TcxCustomDataController::HandleOfRecord(Integer ARecordIndex) {
  if (!FRecordHandlesField) return -1;
  const Variant v = GetFieldValue(ARecordIndex, FRecordHandlesField);
  return v.IsNull() || v.IsEmpty() ? -1 : v.AsInteger();
}

Integer TcxCustomDataController::RecordOfHandle(Integer AHandle) {
  for (Integer r = 0; r < GetRecordCount(); ++r)
    if (HandleOfRecord(r) == AHandle) return r;
  return -1;
}

Integer TcxCustomDataController::AppendHandleRecord(Integer AHandle) {
  const Integer index = FDataStorage->AddRecord();
  if (FRecordHandlesField && FRecordHandlesField->ValueDef())
    FDataStorage->PutValue(index, FRecordHandlesField->ValueDef(), Variant(AHandle));
  return index;
}

// ---- items --------------------------------------------------------------------------------------------

TClass TcxCustomDataController::GetFieldClass() const { return TcxCustomDataField::StaticClass(); }
TClass TcxCustomDataController::GetSummaryItemClass() const { return TcxDataSummaryItem::StaticClass(); }
TClass TcxCustomDataController::GetSummaryGroupItemLinkClass() const {
  return TcxDataSummaryGroupItemLink::StaticClass();
}
TClass TcxCustomDataController::GetRelationClass() const { return TcxCustomDataRelation::StaticClass(); }

TcxCustomDataRelation* TcxCustomDataController::NewRelation(TcxCustomDataRelationList* AList, TObject* AItem) {
  return new TcxCustomDataRelation(AList, AItem);
}

TcxCustomDataField* TcxCustomDataController::AddField() {
  auto* field = static_cast<TcxCustomDataField*>(GetFieldClass()->CreateInstance(FFields.get()));
  FFields->Add(field);
  return field;
}

TcxCustomDataField* TcxCustomDataController::AddInternalField() {
  auto* field = static_cast<TcxCustomDataField*>(GetFieldClass()->CreateInstance(FFields.get()));
  field->SetInternal(true);
  FFields->Add(field);
  return field;
}

TcxCustomDataField* TcxCustomDataController::AddItemField(TObject* AItem) {
  if (FFields->FindByItem(AItem)) throw EcxInvalidDataControllerOperation(cxSDataItemExistError);
  TcxCustomDataField* field = AddField();
  field->SetItem(AItem);
  return field;
}

void TcxCustomDataController::RemoveItem(TObject* AItem) {
  TcxCustomDataField* field = FFields->FindByItem(AItem);
  if (!field) return;
  BeginUpdate();
  try {
    FInfo->FieldRemoved(field);
    delete field;
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxCustomDataController::UpdateItemIndexes() {
  for (Integer i = 0; i < GetItemCount(); ++i) {
    TObject* item = GetItem(i);
    if (TcxCustomDataField* field = FFields->FindByItem(item)) field->MoveTo(i);
  }
  Change(ncLayout);
}

Integer TcxCustomDataController::GetItemCount() const { return FFields->ItemCount(); }

TObject* TcxCustomDataController::GetItem(Integer AIndex) const { return GetItemField(AIndex)->Item(); }

TObject* TcxCustomDataController::GetItemByID(Integer AId) const {
  for (Integer i = 0; i < GetItemCount(); ++i)
    if (GetItemID(GetItem(i)) == AId) return GetItem(i);
  return nullptr;
}

void TcxCustomDataController::CheckItemRange(Integer AItemIndex) const {
  if (AItemIndex < 0 || AItemIndex >= GetItemCount()) throw EcxInvalidDataControllerOperation(cxSDataItemIndexError);
}

TcxCustomDataField* TcxCustomDataController::GetItemField(Integer AItemIndex) const {
  CheckItemRange(AItemIndex);
  return FFields->Items(AItemIndex);  // the list keeps item fields before internal ones
}

Integer TcxCustomDataController::GetItemFieldIndex(TObject* AItem) const {
  TcxCustomDataField* field = FFields->FindByItem(AItem);
  return field ? field->Index() : -1;
}

TcxValueTypeClass TcxCustomDataController::GetItemValueTypeClass(Integer AItemIndex) const {
  return GetItemField(AItemIndex)->ValueTypeClass();
}

void TcxCustomDataController::SetItemValueTypeClass(Integer AItemIndex, TcxValueTypeClass AValue) {
  TcxCustomDataField* field = GetItemField(AItemIndex);
  if (field->ValueTypeClass() == AValue) return;
  BeginUpdate();
  try {
    field->ChangeValueType(AValue);
    if (IsProviderMode()) ResetStorage();
    FInfo->FieldChanged(field);
    DoValueTypeClassChanged(AItemIndex);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

bool TcxCustomDataController::GetItemTextStored(Integer AItemIndex) const { return GetItemField(AItemIndex)->TextStored(); }

void TcxCustomDataController::SetItemTextStored(Integer AItemIndex, bool AValue) {
  TcxCustomDataField* field = GetItemField(AItemIndex);
  if (field->TextStored() == AValue) return;
  field->ChangeTextStored(AValue);
  FInfo->FieldChanged(field);
  CheckNotify();
}

bool TcxCustomDataController::GetItemValueCompare(Integer AItemIndex) const {
  return GetItemField(AItemIndex)->SortConversionMarker != 0;
}

void TcxCustomDataController::SetItemValueCompare(Integer AItemIndex, bool AValue) {
  TcxCustomDataField* field = GetItemField(AItemIndex);
  if ((field->SortConversionMarker != 0) == AValue) return;
  field->SortConversionMarker = AValue ? 1 : 0;
  FInfo->FieldChanged(field);
  CheckNotify();
}

bool TcxCustomDataController::IsSourceField(TcxCustomDataField* AField) const {
  if (!AField->IsInternal()) return true;
  TcxCustomDataField* ref = AField->ReferenceField();
  return ref && !ref->IsInternal();
}

bool TcxCustomDataController::RefreshIfSorted(Integer AItemIndex) {
  if (AItemIndex == -1 || GetItemSortOrder(AItemIndex) != soNone) {
    Refresh();
    return true;
  }
  return false;
}

// ---- records ------------------------------------------------------------------------------------------

Integer TcxCustomDataController::GetRecordCount() const { return FDataStorage ? FDataStorage->RecordCount() : 0; }

void TcxCustomDataController::CheckRecordRange(Integer ARecordIndex) const {
  if (ARecordIndex >= 0 && ARecordIndex < GetRecordCount()) return;
  if (ARecordIndex < 0 && ARecordIndex != NoRecordIndex &&
      ((FNewItemRecordIndex != 0 && ARecordIndex == FNewItemRecordIndex) ||
       (FProvider && FProvider->SavedRecordIndex() != 0 && ARecordIndex == FProvider->SavedRecordIndex())))
    return;
  throw EcxInvalidDataControllerOperation(cxSDataRecordIndexError);
}

void TcxCustomDataController::SetRecordCount(Integer Value) {
  if (IsGridMode()) return;
  if (Value < 0) Value = 0;
  const Integer old = GetRecordCount();
  if (Value == old) return;
  if (IsProviderMode())
    Provider()->SetSourceRecordCount(Value);
  else
    FDataStorage->SetRecordCount(Value);
  CheckSelection();
  CheckBookmark(-1);
  ValidateEditingRecord();
  DataChanged(Value > old ? dckInsert : dckDelete, -1, -1);
}

void TcxCustomDataController::ValidateEditingRecord() {
  if (!FProvider) return;
  const Integer e = FProvider->EditingRecordIndex();
  if (e != NoRecordIndex && e >= GetRecordCount()) FProvider->ResetEditing();
}

Integer TcxCustomDataController::AppendRecordNoNotice() { return FDataStorage->AddRecord(); }

Integer TcxCustomDataController::AppendRecord() {
  if (AppendsThroughSource()) return AppendSourceRecord();
  Integer index;
  if (IsProviderMode())
    index = Provider()->AddSourceRecord();
  else
    index = FDataStorage->AddRecord();
  DataChanged(dckInsert, -1, -1);
  return index;
}

void TcxCustomDataController::InsertRecord(Integer ARecordIndex) {
  if (ARecordIndex < 0 || ARecordIndex > GetRecordCount()) throw EcxInvalidDataControllerOperation(cxSDataRecordIndexError);
  if (IsProviderMode()) {
    Provider()->InsertSourceRecord(ARecordIndex);
  } else {
    FDataStorage->InsertRecordAt(ARecordIndex);
    DoRecordInserted(ARecordIndex);
  }
  DataChanged(dckInsert, -1, -1);
}

void TcxCustomDataController::DoRecordInserted(Integer ARecordIndex) {
  // Records at or after the new one move up by one: keep the references to them.
  if (FBookmarkRecordIndex >= ARecordIndex) ++FBookmarkRecordIndex;
  auto& entries = FInfo->Selection()->Entries();
  for (TcxDataSelectionInfo& e : entries)
    if (e.Level != -1 && e.RecordIndex >= ARecordIndex) ++e.RecordIndex;
  ShiftDetailMasterRecords(ARecordIndex, +1);
}

void TcxCustomDataController::ShiftDetailMasterRecords(Integer ARecordIndex, Integer ADelta) {
  if (!FRelations) return;
  for (Integer i = 0; i < FRelations->Count(); ++i)
    for (TcxCustomDataController* detail : FRelations->GetRelation(i)->RecordDetails())
      if (detail->FMasterRecordIndex >= ARecordIndex) detail->FMasterRecordIndex += ADelta;
}

void TcxCustomDataController::DeleteRecord(Integer ARecordIndex) {
  CheckRecordRange(ARecordIndex);
  TcxCustomDataProvider* provider = Provider();
  if (provider->EditingRecordIndex() == ARecordIndex) provider->ResetEditing();
  if (IsProviderMode() && ARecordIndex >= 0)
    provider->DeleteSourceRecord(ARecordIndex);
  else
    DeleteStoredRecord(ARecordIndex);
  DataChanged(dckDelete, -1, -1);
}

void TcxCustomDataController::DeleteStoredRecord(Integer ARecordIndex) {
  FDataStorage->RemoveRecord(ARecordIndex);
  if (ARecordIndex < 0) {
    // An internal record: the new-item record is gone and must be made anew when needed.
    if (ARecordIndex == FNewItemRecordIndex) FNewItemRecordIndex = 0;
    return;
  }
  DoRecordDeleted(ARecordIndex);
}

void TcxCustomDataController::DoRecordDeleted(Integer ARecordIndex) {
  if (FBookmarkRecordIndex == ARecordIndex) {
    FBookmarkRecordIndex = -1;
    FNotices |= ncBookmark;
  } else if (FBookmarkRecordIndex > ARecordIndex) {
    --FBookmarkRecordIndex;
  }
  auto& entries = FInfo->Selection()->Entries();
  std::erase_if(entries, [&](const TcxDataSelectionInfo& e) { return e.Level != -1 && e.RecordIndex == ARecordIndex; });
  for (TcxDataSelectionInfo& e : entries)
    if (e.Level != -1 && e.RecordIndex > ARecordIndex) --e.RecordIndex;
  ShiftDetailMasterRecords(ARecordIndex + 1, -1);
}

void TcxCustomDataController::DeleteRecordsSorted(const std::vector<Integer>& AList) {
  if (AList.empty()) return;
  for (Integer r : AList) CheckRecordRange(r);
  TcxCustomDataProvider* provider = Provider();
  const Integer editing = provider->EditingRecordIndex();
  if (editing != NoRecordIndex && std::binary_search(AList.begin(), AList.end(), editing)) provider->ResetEditing();
  if (IsProviderMode()) {
    for (size_t i = AList.size(); i-- > 0;) provider->DeleteSourceRecord(AList[i]);
  } else {
    static_cast<TcxControllerDataStorage*>(FDataStorage.get())->RemoveRecords(AList);
    // Shift the remembered records in one pass: a record moves down by the number of listed
    // records before it.
    auto shifted = [&](Integer r) -> Integer {
      auto it = std::lower_bound(AList.begin(), AList.end(), r);
      if (it != AList.end() && *it == r) return -1;
      return r - Integer(it - AList.begin());
    };
    if (FBookmarkRecordIndex >= 0) {
      const Integer b = shifted(FBookmarkRecordIndex);
      if (b < 0) FNotices |= ncBookmark;
      FBookmarkRecordIndex = b;
    }
    auto& entries = FInfo->Selection()->Entries();
    for (TcxDataSelectionInfo& e : entries)
      if (e.Level != -1) e.RecordIndex = shifted(e.RecordIndex);
    std::erase_if(entries, [](const TcxDataSelectionInfo& e) { return e.Level != -1 && e.RecordIndex < 0; });
    if (FRelations)
      for (Integer i = 0; i < FRelations->Count(); ++i)
        for (TcxCustomDataController* detail : FRelations->GetRelation(i)->RecordDetails())
          if (detail->FMasterRecordIndex >= 0) {
            const Integer m = shifted(detail->FMasterRecordIndex);
            if (m >= 0) detail->FMasterRecordIndex = m;
          }
  }
  DataChanged(dckDelete, -1, -1);
}

void TcxCustomDataController::CopyRecord(Integer AFromRecordIndex, Integer AToRecordIndex) {
  for (Integer i = 0; i < FFields->Count(); ++i) {
    TcxCustomDataField* field = FFields->Items(i);
    TcxValueDef* def = field->ValueDef();
    // Object values are owned by their record (detail objects): they are never shared.
    if (!def || def->ValueTypeClass() == TcxObjectValueType::Class()) continue;
    const Variant value = FDataStorage->ValueOf(AFromRecordIndex, def);
    if (IsProviderMode() && AToRecordIndex >= 0 && IsSourceField(field)) {
      CopyValueToSource(AToRecordIndex, field, value);
      continue;
    }
    FDataStorage->PutValue(AToRecordIndex, def, value);
    if (def->KeepsDisplayText())
      FDataStorage->PutDisplayText(AToRecordIndex, def, FDataStorage->DisplayTextOf(AFromRecordIndex, def));
  }
  if (AToRecordIndex >= 0) DataChanged(dckRecord, -1, AToRecordIndex);
}

void TcxCustomDataController::CopyValueToSource(Integer ARecordIndex, TcxCustomDataField* AField,
                                                const Variant& AValue) {
  Provider()->SetSourceValue(ARecordIndex, AField, AValue);
}

Variant TcxCustomDataController::GetRecordId(Integer ARecordIndex) {
  if (ARecordIndex < 0 || ARecordIndex >= GetRecordCount()) throw EcxInvalidDataControllerOperation(cxSDataRecordIndexError);
  if (FDataStorage->RecordIdsOn()) return Variant(FDataStorage->RecordIdOf(ARecordIndex));
  if (IsProviderMode() && Provider()->HasSourceRecordIds()) return Provider()->GetSourceRecordId(ARecordIndex);
  return Null();
}

Variant TcxCustomDataController::GetGroupValue(Integer ARecordIndex, TcxCustomDataField* AField) {
  return GetFieldValue(ARecordIndex, AField);
}

void TcxCustomDataController::GetGroupValues(Integer ARecordIndex, std::vector<Variant>& AValues) {
  const Integer levels = GetGroupingFieldCount();
  AValues.assign(size_t(levels), Null());
  const bool valid = (ARecordIndex >= 0 && ARecordIndex < GetRecordCount()) ||
                     (ARecordIndex < 0 && ARecordIndex != -1 && ARecordIndex == FNewItemRecordIndex);
  if (!valid) return;
  for (Integer i = 0; i < levels; ++i)
    if (TcxCustomDataField* field = GetGroupingField(i)) AValues[size_t(i)] = GetGroupValue(ARecordIndex, field);
}

void TcxCustomDataController::Refresh() {
  BeginUpdate();
  FInfo->DataChanged();
  EndUpdate();
}

// ---- values --------------------------------------------------------------------------------------------

Variant TcxCustomDataController::GetValue(Integer ARecordIndex, Integer AItemIndex) {
  CheckRecordRange(ARecordIndex);
  TcxCustomDataField* field = GetItemField(AItemIndex);
  return GetFieldValue(ARecordIndex, field);
}

void TcxCustomDataController::SetFieldValueNotify(Integer ARecordIndex, TcxCustomDataField* AField,
                                                  const Variant& AValue) {
  if (IsGridMode()) return;
  CheckRecordRange(ARecordIndex);
  if (IsProviderMode() && ARecordIndex >= 0 && IsSourceField(AField))
    Provider()->SetSourceValue(ARecordIndex, AField, AValue);
  else if (TcxValueDef* def = AField->EffectiveValueDef())
    FDataStorage->PutValue(ARecordIndex, def, AValue);
  DataChanged(dckValue, AField->IsInternal() ? -1 : GetItemFieldIndex(AField->Item()), ARecordIndex);
}

void TcxCustomDataController::SetValue(Integer ARecordIndex, Integer AItemIndex, const Variant& AValue) {
  if (IsGridMode()) return;
  SetFieldValueNotify(ARecordIndex, GetItemField(AItemIndex), AValue);
}

String TcxCustomDataController::GetDisplayText(Integer ARecordIndex, Integer AItemIndex) {
  CheckRecordRange(ARecordIndex);
  TcxCustomDataField* field = GetItemField(AItemIndex);
  return GetDisplayTextOfField(ARecordIndex, field);
}

void TcxCustomDataController::SetDisplayText(Integer ARecordIndex, Integer AItemIndex, const String& AText) {
  if (IsGridMode()) return;
  TcxCustomDataField* field = GetItemField(AItemIndex);
  CheckRecordRange(ARecordIndex);
  if (IsProviderMode() && ARecordIndex >= 0)
    Provider()->SetSourceDisplayText(ARecordIndex, field, AText);
  else if (TcxValueDef* def = field->EffectiveValueDef())
    FDataStorage->PutDisplayText(ARecordIndex, def, AText);
  DataChanged(dckValue, AItemIndex, ARecordIndex);
}

void TcxCustomDataController::StoreFieldValue(Integer ARecordIndex, TcxCustomDataField* AField, const Variant& AValue) {
  if (TcxValueDef* def = AField->EffectiveValueDef()) FDataStorage->PutValue(ARecordIndex, def, AValue);
}

Variant TcxCustomDataController::GetFieldValue(Integer ARecordIndex, TcxCustomDataField* AField) {
  if (!AField) return Null();
  if (IsProviderMode() && ARecordIndex >= 0 && IsSourceField(AField)) return Provider()->GetSourceValue(ARecordIndex, AField);
  if (IsGridMode() && IsSourceField(AField)) return Provider()->GetBufferValue(ARecordIndex, AField);
  TcxValueDef* def = AField->EffectiveValueDef();
  return def ? FDataStorage->ValueOf(ARecordIndex, def) : Null();
}

String TcxCustomDataController::GetDisplayTextOfField(Integer ARecordIndex, TcxCustomDataField* AField) {
  if (!AField) return String();
  if (IsProviderMode() && ARecordIndex >= 0 && IsSourceField(AField))
    return Provider()->GetSourceDisplayText(ARecordIndex, AField);
  if (IsGridMode() && IsSourceField(AField)) return Provider()->GetBufferDisplayText(ARecordIndex, AField);
  TcxValueDef* def = AField->EffectiveValueDef();
  return def ? FDataStorage->DisplayTextOf(ARecordIndex, def) : String();
}

Variant TcxCustomDataController::GetFilterValue(Integer ARecordIndex, TcxCustomDataField* AField) {
  return GetFieldValue(ARecordIndex, AField);
}

String TcxCustomDataController::GetSearchDisplayText(Integer ARecordIndex, Integer AItemIndex) {
  return GetDisplayText(ARecordIndex, AItemIndex);
}

String TcxCustomDataController::GetFilterDisplayText(Integer ARecordIndex, Integer AItemIndex) {
  return GetDisplayText(ARecordIndex, AItemIndex);
}

Variant TcxCustomDataController::GetSummaryValue(Integer ARecordIndex, TcxCustomDataField* AField) {
  return GetFieldValue(ARecordIndex, AField);
}

// ---- rows -----------------------------------------------------------------------------------------------

Integer TcxCustomDataController::GetRowCount() const { return FInfo->RowCount(); }

Integer TcxCustomDataController::GetRowRecordIndex(Integer ARowIndex) const { return FInfo->GetRowInfo(ARowIndex).RecordIndex; }

TcxRowInfo TcxCustomDataController::GetRowInfo(Integer ARowIndex) const { return FInfo->GetRowInfo(ARowIndex); }

Integer TcxCustomDataController::GetFilteredRecordCount() const { return FInfo->RecordListCount(); }

Integer TcxCustomDataController::GetFilteredRecordIndex(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= FInfo->RecordListCount()) return -1;
  return FInfo->RecordListItem(AIndex);
}

Integer TcxCustomDataController::GetRowIndexByRecordIndex(Integer ARecordIndex) const {
  return const_cast<TcxCustomDataController*>(this)->FInfo->RowIndexByRecordIndex(ARecordIndex, false);
}

Integer TcxCustomDataController::RowIndexByRecordIndex(Integer ARecordIndex, bool AExpand) {
  CheckRecordRange(ARecordIndex);
  return FInfo->RowIndexByRecordIndex(ARecordIndex, AExpand);
}

Integer TcxCustomDataController::NearestRowIndex(Integer ARowIndex) const { return FInfo->NearestRowIndex(ARowIndex); }

void TcxCustomDataController::CheckRowRange(Integer ARowIndex) const { FInfo->CheckRowIndex(ARowIndex); }

void TcxCustomDataController::ForEachRow(bool ASelectedOnly, const TcxDataControllerEachRowProc& AProc, void* AData) {
  if (ASelectedOnly) {
    for (Integer i = 0; i < GetSelectedCount(); ++i) {
      const Integer row = GetSelectedRowIndex(i);
      if (row >= 0 && row < GetRowCount()) AProc(AData, row, GetRowInfo(row));
    }
  } else {
    for (Integer row = 0; row < GetRowCount(); ++row) AProc(AData, row, GetRowInfo(row));
  }
}

// ---- sorting ----------------------------------------------------------------------------------------------

void TcxCustomDataController::PostPendingEdit() {
  if (FProvider && FProvider->IsEditing()) Post();
}

void TcxCustomDataController::ChangeSortOrder(Integer AItemIndex, TcxDataSortOrder AOrder) {
  TcxCustomDataField* field = GetItemField(AItemIndex);
  if (FInfo->SortingList().OrderOfField(field) == AOrder) return;
  BeginUpdate();
  try {
    PostPendingEdit();
    FSortingChanged = true;
    FInfo->SortingList().SetFieldOrder(field, AOrder);
    FInfo->GroupingList().TakeOrdersFrom(FInfo->SortingList());
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxCustomDataController::ClearSorting(bool AKeepGroupedItems) {
  BeginUpdate();
  try {
    TcxSortingFieldList& sorting = FInfo->SortingList();
    const Integer before = sorting.Count();
    if (AKeepGroupedItems) {
      for (Integer i = sorting.Count() - 1; i >= 0; --i)
        if (FInfo->GroupingList().IndexOfField(sorting.Items(i).Field) < 0) sorting.Delete(i);
    } else {
      sorting.Clear();
      TcxSortingFieldList empty;
      FInfo->GroupingList().TakeOrdersFrom(empty);
    }
    if (sorting.Count() != before) {
      PostPendingEdit();
      FSortingChanged = true;
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

TcxDataSortOrder TcxCustomDataController::GetItemSortOrder(Integer AItemIndex) const {
  TcxCustomDataField* field = GetItemField(AItemIndex);
  TcxDataSortOrder order = FInfo->SortingList().OrderOfField(field);
  if (order == soNone) order = FInfo->GroupingList().OrderOfField(field);
  return order;
}

Integer TcxCustomDataController::GetSortingItemCount() const { return FInfo->SortingList().Count(); }

void TcxCustomDataController::SetSortingBySummaryItemIndex(Integer AItemIndex) {
  TcxCustomDataField* field = nullptr;
  if (AItemIndex != -1) field = GetItemField(AItemIndex);
  if (field == FSortingBySummaryField) return;
  FSortingBySummaryField = field;
  BeginUpdate();
  FSortingBySummaryChanged = true;
  FGroupingChanged = true;
  FInfo->AddChanges(dcGrouping | dcSorting | dcSummary);
  EndUpdate();
}

Integer TcxCustomDataController::GetSortingBySummaryItemIndex() const {
  return FSortingBySummaryField ? GetItemFieldIndex(FSortingBySummaryField->Item()) : -1;
}

TcxDataSortOrder TcxCustomDataController::GetSortingBySummaryOrder() const {
  const Integer i = GetSortingBySummaryItemIndex();
  return i < 0 ? soNone : GetItemSortOrder(i);
}

bool TcxCustomDataController::NeedsTextConversion(TcxCustomDataField* AField) {
  if (!(FOptions & (dcoAnsiSort | dcoCaseInsensitive))) return false;
  TcxValueTypeClass type = AField->EffectiveValueType();
  return type && type->IsTextType();
}

bool TcxCustomDataController::SortsByDisplayText(TcxCustomDataField* AField) {
  if (FInLocate || AField->IsInternal()) return false;
  const Integer index = GetItemFieldIndex(AField->Item());
  return index >= 0 && GetItemSortByDisplayText(index, (FOptions & dcoSortByDisplayText) != 0);
}

bool TcxCustomDataController::IsItemTextSorted(Integer AItemIndex) {
  if (GetItemSortByDisplayText(AItemIndex, true)) return true;
  if (!(FOptions & dcoAnsiSort)) return false;
  TcxValueTypeClass type = GetItemField(AItemIndex)->EffectiveValueType();
  return type && type->IsTextType();
}

bool TcxCustomDataController::UsesValueCompare(TcxCustomDataField* AField) {
  const Integer mode = FInfo->CompareModeOf(AField);
  if (mode != 0) return mode > 0;
  bool result = AField->SortConversionMarker != 0 || NeedsTextConversion(AField) || SortsByDisplayText(AField);
  if (!result && IsProviderMode() && Provider()->RecordSource()) result = !Provider()->RecordSource()->CanCompare();
  return result;
}

Variant TcxCustomDataController::GetSortValue(Integer ARecordIndex, TcxCustomDataField* AField) {
  if (FInfo->CompareModeOf(AField) == 2) return Variant(GetDisplayTextOfField(ARecordIndex, AField));
  return GetFieldValue(ARecordIndex, AField);
}

Integer TcxCustomDataController::CompareTextsByOptions(const String& A, const String& B) const {
  const bool ansi = FOptions & dcoAnsiSort, insensitive = FOptions & dcoCaseInsensitive;
  Integer r;
  if (ansi && insensitive)
    r = AnsiCompareText(A, B);
  else if (ansi)
    r = AnsiCompareStr(A, B);
  else if (insensitive) {
    const String ua = AnsiUpperCase(A), ub = AnsiUpperCase(B);
    r = ua < ub ? -1 : (ub < ua ? 1 : 0);
  } else
    r = cxCompareVariantsTotal(Variant(A), Variant(B));
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

Integer TcxCustomDataController::CompareRecordsByField(Integer ARecordIndex1, Integer ARecordIndex2,
                                                       TcxCustomDataField* AField) {
  const bool userCompare = OnCompare.Assigned() && !AField->IsInternal();
  if (!userCompare && !UsesValueCompare(AField)) {
    TcxValueDef* def = AField->EffectiveValueDef();
    if (!def) return 0;
    if (IsProviderMode()) return Provider()->CompareRecords(ARecordIndex1, ARecordIndex2, AField);
    const Integer r = FDataStorage->CompareRecordValues(ARecordIndex1, ARecordIndex2, def);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
  }
  if (!OnCompare.Assigned() && IsProviderMode() && Provider()->RecordSource() &&
      Provider()->RecordSource()->CanCompare() && ARecordIndex1 >= 0 && ARecordIndex2 >= 0)
    return Provider()->CompareSourceRecords(ARecordIndex1, ARecordIndex2, AField);
  const Variant v1 = GetSortValue(ARecordIndex1, AField);
  const Variant v2 = GetSortValue(ARecordIndex2, AField);
  if (userCompare) {
    Integer compare = 0;
    OnCompare(this, ARecordIndex1, ARecordIndex2, GetItemFieldIndex(AField->Item()), v1, v2, compare);
    return compare < 0 ? -1 : (compare > 0 ? 1 : 0);
  }
  if (VarIsStr(v1) && VarIsStr(v2)) return CompareTextsByOptions(v1.AsString(), v2.AsString());
  const Integer r = cxCompareVariantsTotal(v1, v2);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

Integer TcxCustomDataController::CompareRecordsBySortEntry(Integer ARecordIndex1, Integer ARecordIndex2,
                                                           const TcxDataSortInfo& AEntry) {
  const Integer r = CompareRecordsByField(ARecordIndex1, ARecordIndex2, AEntry.Field);
  return AEntry.SortOrder == soDescending ? -r : r;
}

// ---- grouping ------------------------------------------------------------------------------------------------

Integer TcxCustomDataController::GetGroupingFieldCount() const { return FInfo->GroupingList().Count(); }

TcxCustomDataField* TcxCustomDataController::GetGroupingField(Integer ALevel) const {
  if (ALevel < 0 || ALevel >= FInfo->GroupingList().Count()) return nullptr;
  return FInfo->GroupingList().Items(ALevel).Field;
}

void TcxCustomDataController::ChangeGroupIndex(Integer AItemIndex, Integer AGroupIndex) {
  TcxCustomDataField* field = GetItemField(AItemIndex);
  TcxGroupingFieldList& grouping = FInfo->GroupingList();
  const Integer current = grouping.IndexOfField(field);
  if (current == AGroupIndex || (AGroupIndex < 0 && current < 0)) return;
  BeginUpdate();
  try {
    PostPendingEdit();
    FGroupingChanged = true;
    grouping.SetFieldLevel(field, AGroupIndex);
    grouping.TakeOrdersFrom(FInfo->SortingList());
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

Integer TcxCustomDataController::GetItemGroupIndex(Integer AItemIndex) const {
  return FInfo->GroupingList().IndexOfField(GetItemField(AItemIndex));
}

void TcxCustomDataController::ClearGrouping() {
  if (FInfo->GroupingList().Count() == 0) return;
  BeginUpdate();
  FGroupingChanged = true;
  FInfo->GroupingList().Clear();
  EndUpdate();
}

bool TcxCustomDataController::ChangeExpanding(Integer ARowIndex, bool AExpanded, bool ARecursive) {
  BeginUpdate();
  bool result = false;
  try {
    result = FInfo->ChangeExpanding(ARowIndex, AExpanded, ARecursive);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  return result;
}

void TcxCustomDataController::FullExpand() {
  BeginUpdate();
  FInfo->SetAllExpanded(true);
  EndUpdate();
}

void TcxCustomDataController::FullCollapse() {
  BeginUpdate();
  FInfo->SetAllExpanded(false);
  EndUpdate();
}

// ---- focus and navigation ----------------------------------------------------------------------------------

Integer TcxCustomDataController::GetFocusedRecordIndex() const { return FInfo->FocusedRecordIndex(); }

Integer TcxCustomDataController::GetFocusedRowIndex() const { return FInfo->FocusedRowIndex(); }

void TcxCustomDataController::ChangeFocusedRecordIndex(Integer ARecordIndex) {
  if (ARecordIndex < 0 || ARecordIndex >= GetRecordCount()) {
    FocusRow(-1);
    return;
  }
  FocusRecord(ARecordIndex);
}

void TcxCustomDataController::FocusRecord(Integer ARecordIndex) {
  if (ARecordIndex == -1) {
    FocusRow(-1);
    return;
  }
  CheckRecordRange(ARecordIndex);
  FocusRow(FInfo->RowIndexByRecordIndex(ARecordIndex, true));
}

bool TcxCustomDataController::FocusRow(Integer ARowIndex) {
  const Integer focused = GetFocusedRowIndex();
  if (Provider()->IsSyncMode() && !Provider()->IsInserting() && ARowIndex != focused && !CanLeaveFocusedRow())
    return false;
  if (ARowIndex != focused) DoBeforeFocusedRowChange(ARowIndex);
  FInfo->FocusRowInUpdate(ARowIndex);
  if (Provider()->IsSyncMode() && FocusesDetailsWithMaster()) SyncDetailsFocus();
  return true;
}

bool TcxCustomDataController::CanFocusRecord(Integer ARecordIndex) {
  TcxCustomDataProvider* provider = Provider();
  if (provider->IsEditing() && !provider->HasExternalEditBuffer() && provider->EditingRecordIndex() != ARecordIndex &&
      !FInCancel) {
    Post();
  }
  return true;
}

void TcxCustomDataController::GotoFirst() {
  if (IsGridMode())
    Provider()->MoveFirst();
  else
    FocusRow(0);
}

void TcxCustomDataController::GotoLast() {
  if (IsGridMode())
    Provider()->MoveLast();
  else
    FocusRow(GetRowCount() - 1);
}

void TcxCustomDataController::GotoNext() {
  if (IsGridMode())
    Provider()->MoveNext();
  else
    FocusRow(GetFocusedRowIndex() + 1);
}

void TcxCustomDataController::GotoPrev() {
  if (IsGridMode())
    Provider()->MovePrior();
  else
    FocusRow(std::max<Integer>(GetFocusedRowIndex() - 1, 0));
}

void TcxCustomDataController::MoveBy(Integer ADistance) {
  if (IsGridMode())
    Provider()->MoveBy(ADistance);
  else
    FocusRow(std::max<Integer>(GetFocusedRowIndex() + ADistance, 0));
}

void TcxCustomDataController::Scroll(Integer ADistance) {
  if (IsGridMode()) Provider()->ScrollBy(ADistance);
}

bool TcxCustomDataController::IsBOF() const {
  if (IsGridMode()) return Provider()->IsBof();
  return GetRowCount() == 0 || GetFocusedRowIndex() == 0;
}

bool TcxCustomDataController::IsEOF() const {
  if (IsGridMode()) return Provider()->IsEof();
  return GetRowCount() == 0 || GetFocusedRowIndex() == GetRowCount() - 1;
}

void TcxCustomDataController::FocusNearestRecord() {
  if (FNearestRecordIndex < 0) {
    if (!FInfo->IsLocked() && GetFocusedRecordIndex() < 0 && GetRowCount() > 0)
      FocusRow(GetRowCount() - 1);
  } else if (FNearestRecordIndex < GetRecordCount()) {
    FocusRecord(FNearestRecordIndex);
  }
}

// ---- selection ----------------------------------------------------------------------------------------------

Integer TcxCustomDataController::GetSelectedCount() const {
  if (IsSingleSelect()) return FFocusedSelected && GetFocusedRowIndex() >= 0 ? 1 : 0;
  return FInfo->Selection()->Count();
}

Integer TcxCustomDataController::GetSelectedRowIndex(Integer AIndex) const {
  if (IsSingleSelect()) return FFocusedSelected && AIndex == 0 ? GetFocusedRowIndex() : -1;
  if (AIndex < 0 || AIndex >= FInfo->Selection()->Count()) return -1;
  return FInfo->Selection()->Items(AIndex).RowIndex;
}

bool TcxCustomDataController::IsRowSelected(Integer ARowIndex) const {
  if (IsSingleSelect()) return FFocusedSelected && ARowIndex >= 0 && ARowIndex == GetFocusedRowIndex();
  FInfo->CheckRowIndex(ARowIndex);
  return FInfo->Selection()->IsRowSelected(ARowIndex);
}

bool TcxCustomDataController::IsRecordSelected(Integer ARecordIndex) const {
  if (IsSingleSelect()) return FFocusedSelected && ARecordIndex >= 0 && ARecordIndex == GetFocusedRecordIndex();
  return FInfo->Selection()->IsRecordSelected(ARecordIndex);
}

void TcxCustomDataController::ChangeRowSelection(Integer ARowIndex, bool ASelect) {
  if (IsSingleSelect()) return;
  BeginUpdate();
  try {
    FInfo->ChangeRowSelection(ARowIndex, ASelect);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxCustomDataController::ChangeRecordSelection(Integer ARecordIndex, bool ASelected) {
  const Integer row = GetRowIndexByRecordIndex(ARecordIndex);
  if (row >= 0) ChangeRowSelection(row, ASelected);
}

void TcxCustomDataController::SelectRows(Integer AFromRowIndex, Integer AToRowIndex) {
  if (IsSingleSelect()) return;
  if (AFromRowIndex > AToRowIndex) std::swap(AFromRowIndex, AToRowIndex);
  BeginUpdate();
  try {
    for (Integer row = AFromRowIndex; row <= AToRowIndex; ++row) FInfo->ChangeRowSelection(row, true);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxCustomDataController::SelectAll() {
  if (IsSingleSelect() || GetRowCount() == 0) return;
  SelectRows(0, GetRowCount() - 1);
}

void TcxCustomDataController::SelectFromAnchor(Integer ARowIndex, bool AKeepSelection) {
  if (IsSingleSelect() || !IsSelectionAnchorSet()) return;
  BeginUpdate();
  try {
    if (!AKeepSelection) FInfo->Selection()->Clear();
    SelectRows(GetSelectionAnchorRowIndex(), ARowIndex);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxCustomDataController::SelectFocusedRow() {
  if (IsSingleSelect()) return;
  BeginUpdate();
  FInfo->Selection()->Clear();
  if (GetFocusedRowIndex() >= 0) FInfo->ChangeRowSelection(GetFocusedRowIndex(), true);
  EndUpdate();
}

void TcxCustomDataController::ClearSelection() {
  BeginUpdate();
  if (FInfo->Selection()->Count() > 0) FInfo->Selection()->Clear();
  EndUpdate();
}

void TcxCustomDataController::ResetSelectionToFocused() {
  if (IsSingleSelect()) {
    ClearSelection();
    return;
  }
  BeginUpdate();
  try {
    FInfo->Selection()->Clear();
    const Integer row = GetFocusedRowIndex();
    if (row >= 0) SelectRows(row, row);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxCustomDataController::ClearSelectionAnchor() { FInfo->Selection()->ClearAnchor(); }

Integer TcxCustomDataController::GetSelectionAnchorRowIndex() const { return FInfo->Selection()->AnchorRowIndex(); }

bool TcxCustomDataController::IsSelectionAnchorSet() const { return FInfo->Selection()->AnchorRowIndex() != -1; }

void TcxCustomDataController::SetSelectionAnchor(Integer ARowIndex) {
  FInfo->CheckRowIndex(ARowIndex);
  FInfo->Selection()->SetAnchorRowIndex(ARowIndex);
}

bool TcxCustomDataController::FocusSelectedRow(Integer AIndex) {
  const Integer row = GetSelectedRowIndex(AIndex);
  FocusRow(row);
  return row == GetFocusedRowIndex();
}

void TcxCustomDataController::SetFocusedSelected(bool ASelected) {
  if (!IsSingleSelect() || FFocusedSelected == ASelected) return;
  FFocusedSelected = ASelected;
  if (GetFocusedRowIndex() >= 0) Change(ncSelection);
}

void TcxCustomDataController::CheckSelection() { FInfo->CheckSelection(); }

void TcxCustomDataController::NotifySelectionChanged() {
  const Integer count = GetSelectedCount();
  const SelectionNotice current{count, count == 1 ? GetSelectedRowIndex(0) : -1};
  Integer row1 = -1, row2 = -1;
  if (FPrevSelectionNotice.SelectedCount <= 1 && count <= 1) {
    row1 = FPrevSelectionNotice.SelectedCount == 0 ? -1 : FPrevSelectionNotice.RowIndex;
    row2 = current.RowIndex;
  }
  FPrevSelectionNotice = current;
  TcxSelectionChangedInfo info(row1, row2);
  NoticeScope scope(FNoticeInProgress);
  UpdateControl(&info);
}

void TcxCustomDataController::RefreshPrevSelection() {
  if (FPrevSelectionNotice.SelectedCount == 1) {
    const Integer count = GetSelectedCount();
    FPrevSelectionNotice = {count, count == 1 ? GetSelectedRowIndex(0) : -1};
  }
}

Variant TcxCustomDataController::GetKeyValues(Integer ARecordIndex, const std::vector<TcxCustomDataField*>& AFields) {
  if (AFields.empty()) return IsProviderMode() ? Provider()->GetSourceRecordId(ARecordIndex) : Null();
  if (AFields.size() == 1) return GetFieldValue(ARecordIndex, AFields[0]);
  std::vector<Variant> values;
  for (TcxCustomDataField* field : AFields) values.push_back(GetFieldValue(ARecordIndex, field));
  return VarArrayOf(values);
}

void TcxCustomDataController::BeginKeyedUpdate() {
  if (FKeyedUpdateCount++ > 0) return;
  BeginUpdate();
  FSaveObject = std::make_unique<TcxSaveObject>();
  FSaveObject->Save(this);
}

void TcxCustomDataController::EndKeyedUpdate() {
  if (FKeyedUpdateCount <= 0) return;
  if (--FKeyedUpdateCount > 0) return;
  std::unique_ptr<TcxSaveObject> saved = std::move(FSaveObject);
  try {
    if (saved) saved->Restore(this);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// ---- bookmarks ------------------------------------------------------------------------------------------------

void TcxCustomDataController::SaveBookmark() {
  if (StoreBookmark()) Change(ncBookmark);
}

bool TcxCustomDataController::StoreBookmark() {
  const Integer record = GetFocusedRecordIndex();
  if (record == FBookmarkRecordIndex) return false;
  FBookmarkRecordIndex = record;
  return true;
}

bool TcxCustomDataController::GotoBookmark() {
  if (!IsBookmarkAvailable()) return false;
  return GotoBookmarkRecord();
}

bool TcxCustomDataController::GotoBookmarkRecord() {
  if (FBookmarkRecordIndex < 0 || FBookmarkRecordIndex >= GetRecordCount()) return false;
  const Integer before = GetFocusedRowIndex();
  FocusRecord(FBookmarkRecordIndex);
  return GetFocusedRowIndex() != before;
}

void TcxCustomDataController::ClearBookmark() {
  if (!IsBookmarkAvailable()) return;
  ClearBookmarkValue();
  Change(ncBookmark);
}

bool TcxCustomDataController::IsBookmarkRow(Integer ARowIndex) const {
  if (!IsBookmarkAvailable() || ARowIndex < 0 || ARowIndex >= GetRowCount()) return false;
  return GetRowInfo(ARowIndex).RecordIndex == FBookmarkRecordIndex;
}

void TcxCustomDataController::CheckBookmark(Integer ADeletedRecordIndex) {
  if (!IsBookmarkAvailable() || !IsBookmarkInvalid(ADeletedRecordIndex)) return;
  ClearBookmarkValue();
  FNotices |= ncBookmark;
}

bool TcxCustomDataController::IsBookmarkInvalid(Integer ADeletedRecordIndex) const {
  return ADeletedRecordIndex == FBookmarkRecordIndex || FInfo->RecordListPosition(FBookmarkRecordIndex) < 0;
}

// ---- search and locate ----------------------------------------------------------------------------------------

void TcxCustomDataController::SearchChanged() { Change(ncSearch); }

Integer TcxCustomDataController::FindRecordIndexByFields(const std::vector<TcxCustomDataField*>& AFields,
                                                         Integer AKeyRecordIndex) {
  if (AFields.empty()) return -1;
  FInLocate = true;
  try {
    for (Integer r = 0; r < GetRecordCount(); ++r) {
      bool equal = true;
      for (TcxCustomDataField* field : AFields)
        if (cxCompareVariantsTotal(GetFieldValue(AKeyRecordIndex, field), GetFieldValue(r, field)) != 0) {
          equal = false;
          break;
        }
      if (equal) {
        FInLocate = false;
        return r;
      }
    }
  } catch (...) {
    FInLocate = false;
    throw;
  }
  FInLocate = false;
  return -1;
}

Integer TcxCustomDataController::FindGroupRecordIndex(Integer ALevelCount, Integer AKeyRecordIndex) {
  FInLocate = true;
  Integer result = -1;
  try {
    result = FInfo->FindRecordBySortedValues(AKeyRecordIndex, ALevelCount);
  } catch (...) {
    FInLocate = false;
    throw;
  }
  FInLocate = false;
  return result;
}

// ---- summaries and fields ---------------------------------------------------------------------------------------

void TcxCustomDataController::SummaryChanged(bool) {
  BeginUpdate();
  FInfo->SummaryChanged(false);
  EndUpdate();
}

void TcxCustomDataController::DoSummaryChanged(bool ADisplayOnly) {
  BeginUpdate();
  FInfo->SummaryChanged(ADisplayOnly);
  EndUpdate();
}

void TcxCustomDataController::DoFieldRemoved(TcxCustomDataField* AField) {
  if (FDestroying) return;
  if (AField == FRecordHandlesField) FRecordHandlesField = nullptr;
  if (FRelations) FRelations->FieldRemoved(AField);
  if (FFilters) FFilters->RemoveItemByField(AField);
  if (FFilter) FFilter->RemoveItemByField(AField);
  if (FSummary) FSummary->RemoveItemByField(AField);
  if (FIncrementalFilterField == AField) {
    FIncrementalFilterField = nullptr;
    FIncrementalFilterText.clear();
  }
  if (FSortingBySummaryField == AField) FSortingBySummaryField = nullptr;
  if (FSearchField == AField) {
    if (FSearch) FSearch->Cancel();
    FSearchField = nullptr;
    FSearching = false;
    FSearchText.clear();
  }
  if (FInfo) FInfo->FieldRemoved(AField);
}

void TcxCustomDataController::ComponentRemoved(TComponent* AComponent) { PassToFieldList(AComponent); }

void TcxCustomDataController::PassToFieldList(TComponent* AComponent) {
  if (FFields) FFields->ComponentRemoved(AComponent);
}

void TcxCustomDataController::ClearInternalRecords() {
  if (FProvider) FProvider->ForgetInternalRecords();
  FNewItemRecordIndex = 0;
}

void TcxCustomDataController::UpdateControl(TcxUpdateControlInfo* AInfo) {
  if (!FDestroying) OnUpdateControl(AInfo);
}
