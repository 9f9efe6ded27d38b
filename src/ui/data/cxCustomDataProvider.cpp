// The data provider: edit state and the record sequences of a data controller.

#include "ui/data/cxCustomDataProvider.h"

#include <algorithm>

#include "ui/data/cxCustomData.h"
#include "ui/data/cxCustomDataRows.h"

// ---- record source ------------------------------------------------------------------------------

TcxCustomRecordSource::~TcxCustomRecordSource() {
  const std::vector<TcxCustomDataProvider*> providers = FProviders;
  for (TcxCustomDataProvider* provider : providers)
    if (provider->RecordSource() == this) provider->SetRecordSource(nullptr);
}

bool TcxCustomRecordSource::GetCompareValue(Integer AHandle, Integer AItemHandle, Variant& AValue) {
  AValue = GetItemValue(AHandle, AItemHandle);
  return !AValue.IsNull();
}

TcxCustomDataController* TcxCustomRecordSource::GetDataController() const {
  TcxCustomDataProvider* provider = GetProvider();
  return provider ? provider->DataController() : nullptr;
}

void TcxCustomRecordSource::AddProvider(TcxCustomDataProvider* AProvider) {
  if (std::find(FProviders.begin(), FProviders.end(), AProvider) == FProviders.end()) FProviders.push_back(AProvider);
  if (!FProvider) FProvider = AProvider;
}

void TcxCustomRecordSource::RemoveProvider(TcxCustomDataProvider* AProvider) {
  std::erase(FProviders, AProvider);
  if (FCurrentProvider == AProvider) FCurrentProvider = nullptr;
  if (FProvider == AProvider) FProvider = FProviders.empty() ? nullptr : FProviders.front();
}

// ---- provider -------------------------------------------------------------------------------------

TcxCustomDataProvider::TcxCustomDataProvider(TcxCustomDataController* AOwner) : FDataController(AOwner) {}

TcxCustomDataProvider::~TcxCustomDataProvider() {
  *FAlive = false;
  DiscardSavedCopy();
  if (FRecordSource) FRecordSource->RemoveProvider(this);
  FRecordSource = nullptr;
}

void TcxCustomDataProvider::CallSource() const {
  if (FRecordSource) FRecordSource->SetCurrentProvider(const_cast<TcxCustomDataProvider*>(this));
}

void TcxCustomDataProvider::SortBySource() {
  if (!FRecordSource) return;
  CallSource();
  FRecordSource->SortHandles();
}

bool TcxCustomDataProvider::IsSourceSorting() {
  if (!FRecordSource) return false;
  CallSource();
  return FRecordSource->IsSorting();
}

bool TcxCustomDataProvider::HasSourceRecordIds() {
  if (!FRecordSource) return false;
  CallSource();
  return FRecordSource->HasHandleIds();
}

bool TcxCustomDataProvider::CanDelete() const { return FDataController->GetRecordCount() > 0; }

bool TcxCustomDataProvider::BeginChangeRecord(Integer ARecordIndex) {
  FDataController->CheckRecordRange(ARecordIndex);
  if (!IsEditing()) EditCore();
  if (IsEditing()) BeginChanging();
  return true;
}

void TcxCustomDataProvider::Append() { InsertRecordCore(true); }

void TcxCustomDataProvider::Cancel() {
  TcxCustomDataController* dc = FDataController;
  dc->FireEditCancelling();
  dc->BeginUpdate();
  try {
    if (IsEditing() && (FEditingRecordIndex < dc->GetRecordCount() ||
                        FEditingRecordIndex == dc->NewItemRecordIndexIfAny())) {
      if (FInserting) {
        const Integer focused = dc->GetFocusedRecordIndex();
        const Integer editing = FEditingRecordIndex;
        if (editing >= 0) {
          FEditingRecordIndex = NoRecordIndex;  // the record goes; nothing is edited any more
          dc->DeleteRecord(editing);
          if (!dc->FInCancel && focused >= dc->GetRecordCount() && focused - 1 >= 0) dc->FocusRecord(focused - 1);
        }
      } else if (FSavedRecordIndex != 0 && FEditingRecordIndex != NoRecordIndex) {
        dc->CopyRecord(FSavedRecordIndex, FEditingRecordIndex);
      }
    }
    ResetEditing();
  } catch (...) {
    dc->EndUpdate();
    throw;
  }
  dc->EndUpdate();
  dc->FireEditCancelled();
}

void TcxCustomDataProvider::UpdateEditorData() {
  if (FUpdatingEditorData) return;
  FUpdatingEditorData = true;
  try {
    if (IsChanging()) FDataController->DoUpdateData();
  } catch (...) {
    FUpdatingEditorData = false;
    throw;
  }
  FUpdatingEditorData = false;
}

namespace {
// In source mode the selected and expanded records are kept by their keys around a deletion.
class KeyedDeletionScope {
public:
  explicit KeyedDeletionScope(TcxCustomDataController* AController)
      : FController(AController->IsProviderMode() ? AController : nullptr) {
    if (FController) FController->BeginKeyedUpdate();
  }
  ~KeyedDeletionScope() noexcept(false) {
    if (!FController) return;
    if (std::uncaught_exceptions() > 0) {
      try {
        FController->EndKeyedUpdate();
      } catch (...) {
      }
    } else {
      FController->EndKeyedUpdate();
    }
  }

private:
  TcxCustomDataController* FController;
};
}  // namespace

void TcxCustomDataProvider::DeleteFocused() {
  TcxCustomDataController* dc = FDataController;
  const Integer f = dc->GetFocusedRecordIndex();
  if (f < 0) return;
  dc->FireRecordDeleting(f);
  {
    KeyedDeletionScope keys(dc);
    dc->DeleteRecord(f);
  }
  dc->FocusNearestRecord();
  dc->FireRecordDeleted();
}

void TcxCustomDataProvider::DeleteRecordList(std::vector<Integer>& AList) {
  TcxCustomDataController* dc = FDataController;
  KeyedDeletionScope keys(dc);
  dc->BeginUpdate();
  try {
    if (!dc->OnRecordDeleting && !dc->OnRecordDeleted) {
      // Nobody watches single deletions: remove the whole list in one pass.
      dc->DeleteRecordsSorted(AList);
    } else {
      for (size_t i = AList.size(); i-- > 0;) {
        dc->FireRecordDeleting(AList[i]);
        dc->DeleteRecord(AList[i]);
        dc->FireRecordDeleted();
      }
    }
    if (dc->FDeletingSelection) dc->ClearSelection();
  } catch (...) {
    dc->EndUpdate();
    throw;
  }
  dc->EndUpdate();
  dc->FocusNearestRecord();
}

void TcxCustomDataProvider::DeleteSelected() {
  TcxCustomDataController* dc = FDataController;
  std::vector<Integer> list;
  for (Integer i = 0; i < dc->GetSelectedCount(); ++i) {
    const Integer row = dc->GetSelectedRowIndex(i);
    if (row < 0 || row >= dc->GetRowCount()) continue;
    const TcxRowInfo info = dc->GetRowInfo(row);
    if (info.Level < dc->GetGroupingFieldCount()) {
      std::vector<Integer> records;
      dc->Groups()->CollectRecordIndexesOfRow(records, row);
      list.insert(list.end(), records.begin(), records.end());
    } else if (info.RecordIndex >= 0) {
      list.push_back(info.RecordIndex);
    }
  }
  dc->FDeletingSelection = true;
  try {
    dc->DeleteRecordList(list);
  } catch (...) {
    dc->FDeletingSelection = false;
    throw;
  }
  dc->FDeletingSelection = false;
}

void TcxCustomDataProvider::Edit() { EditCore(); }

Variant TcxCustomDataProvider::GetEditValue(Integer ARecordIndex, TcxCustomDataField* AField, TcxEditValueKind) {
  if (ARecordIndex == NoRecordIndex) throw EcxInvalidDataControllerOperation(cxSDataRecordIndexError);
  return FDataController->GetFieldValue(ARecordIndex, AField);
}

void TcxCustomDataProvider::Insert() { InsertRecordCore(false); }

void TcxCustomDataProvider::Post() {
  TcxCustomDataController* dc = FDataController;
  UpdateEditorData();
  Integer r = FEditingRecordIndex;
  bool posted = false;
  if (!FInserting || FModified) {
    dc->FireRecordPosting();
    r = FEditingRecordIndex;
    if (FInserting && dc->IsNewItemRowShown() && r != NoRecordIndex && r < 0) {
      // The new-item row's values become a real record (appended through the record source,
      // whose notice must not end this edit).
      Integer target;
      if (FRecordSource) {
        const bool locked = DataChangedLocked;
        DataChangedLocked = true;
        try {
          target = AddSourceRecord();
        } catch (...) {
          DataChangedLocked = locked;
          throw;
        }
        DataChangedLocked = locked;
        if (target < 0) target = dc->AppendRecordNoNotice();
      } else {
        target = dc->AppendRecordNoNotice();
      }
      FInsertedRecordIndex = target;
      dc->CopyRecord(r, target);
      r = target;
    }
    ResetEditing();
    posted = true;
  } else {
    Cancel();
    r = -1;
  }
  dc->DataChanged(dckRecord, -1, r == NoRecordIndex ? -1 : r);
  if (posted) dc->FireRecordPosted();
}

void TcxCustomDataProvider::PostEditorData() {
  UpdateEditorData();
  EndChanging();
}

bool TcxCustomDataProvider::SetEditValue(Integer ARecordIndex, TcxCustomDataField* AField, TcxEditValueKind AKind,
                                         const Variant& AValue) {
  Variant value = AValue;
  if (AKind == evkText && (value.IsNull() || value.IsEmpty() || (VarIsStr(value) && value.AsString().empty())))
    value = Null();
  FDataController->SetFieldValueNotify(ARecordIndex, AField, value);
  MarkModified();
  return true;
}

void TcxCustomDataProvider::BeginDelete() {
  TcxCustomDataController* dc = FDataController;
  if (IsGridMode()) return;
  const Integer focused = dc->GetFocusedRowIndex();
  if (focused < 0) return;
  Integer row = focused;
  if (dc->IsSingleSelect() || dc->IsRowSelected(focused) || dc->GetSelectedCount() == 0)
    row = dc->NearestRowIndex(focused);
  dc->FNearestRecordIndex = row >= 0 && row < dc->GetRowCount() ? dc->GetRowInfo(row).RecordIndex : -1;
}

void TcxCustomDataProvider::EndDelete() { FDataController->FNearestRecordIndex = -1; }

void TcxCustomDataProvider::SetInitialValue(Integer ARecordIndex, TcxCustomDataField* AField, const Variant& AValue) {
  FDataController->SetFieldValueNotify(ARecordIndex, AField, AValue);
}

void TcxCustomDataProvider::InitNewRecord(Integer ARecordIndex, const std::vector<Variant>& AGroupValues) {
  TcxCustomDataController* dc = FDataController;
  if (dc->GetGroupingFieldCount() > 0 && (dc->GetOptions() & dcoAssignGroupValuesOnInsert)) {
    for (Integer i = 0; i < dc->GetGroupingFieldCount() && i < Integer(AGroupValues.size()); ++i)
      if (TcxCustomDataField* field = dc->GetGroupingField(i)) SetInitialValue(ARecordIndex, field, AGroupValues[size_t(i)]);
  }
  dc->FireRecordCreated(ARecordIndex);
}

void TcxCustomDataProvider::BeginEditing() {
  TcxCustomDataController* dc = FDataController;
  if (dc->IsNewItemRowShown() && dc->FNewItemRowFocused && !IsInserting()) {
    Insert();
    return;
  }
  FEditingRecordIndex = dc->GetRecordIndexToEdit();
  if (FEditingRecordIndex >= 0) {
    FPrevNeighbour = NoRecordIndex;
    FNextNeighbour = NoRecordIndex;
    const Integer row = dc->GetFocusedRowIndex();
    const Integer rows = dc->GetRowCount();
    if (row >= 0 && row < rows - 1)
      FNextNeighbour = dc->GetRowInfo(row + 1).RecordIndex;
    else if (row >= 0)
      FPrevNeighbour = dc->GetRowInfo(row > 0 ? row - 1 : row).RecordIndex;
  }
  if (FEditingRecordIndex == NoRecordIndex) return;
  if ((!HasExternalEditBuffer() || KeepsSavedCopy()) && !FInserting) SaveCopy(FEditingRecordIndex);
  dc->Change(ncRecord);
}

void TcxCustomDataProvider::InsertRecordCore(bool AAppend) {
  TcxCustomDataController* dc = FDataController;
  if (!HasExternalEditBuffer() && IsInserting() && !FChanging && !FModified) return;
  // Each handler on the way (posting the edited record, the insert's events, focusing the new
  // record) may free the controller and with it this provider: the insert then stops quietly.
  auto alive = FAlive;
  if (IsEditing() && (FChanging || FModified) && !HasExternalEditBuffer()) {
    if (FChanging) PostEditorData();
    if (!*alive) return;
    Post();
    if (!*alive) return;
  }
  dc->FireRecordInserting();
  if (!*alive) return;
  dc->BeginUpdate();
  try {
    std::vector<Variant> groupValues;
    if (dc->IsNewItemRowShown()) {
      Integer a = dc->GetFocusedRecordIndex();
      if (a < 0 && dc->GetRowCount() > 0) a = dc->GetRowInfo(0).RecordIndex;
      FEditingRecordIndex = dc->GetNewItemRecordIndex();
      dc->SetNewItemRowFocused(true);
      dc->GetGroupValues(a, groupValues);
    } else if (IsGridMode()) {
      // The data set made the new record in its buffer window: the controller's active record.
      if (!AAppend) dc->ClearSelection();
      FEditingRecordIndex = dc->GetActiveRecordIndex();
      dc->GetGroupValues(FEditingRecordIndex, groupValues);
    } else if (AAppend) {
      const Integer rows = dc->GetRowCount();
      const Integer a = rows > 0 ? dc->GetRowInfo(rows - 1).RecordIndex : -1;
      dc->GetGroupValues(a, groupValues);
      FEditingRecordIndex = dc->IsProviderMode() ? AddSourceRecord() : dc->AppendRecord();
      FNextNeighbour = NoRecordIndex;
      FPrevNeighbour = a < 0 ? NoRecordIndex : a;
    } else {
      dc->ClearSelection();
      Integer b = dc->GetFocusedRecordIndex();
      if (b < 0) b = 0;
      dc->GetGroupValues(b < dc->GetRecordCount() ? b : -1, groupValues);
      if (b > dc->GetRecordCount()) b = dc->GetRecordCount();
      if (dc->IsProviderMode())
        FEditingRecordIndex = InsertSourceRecord(b);
      else {
        dc->InsertRecord(b);
        FEditingRecordIndex = b;
      }
      FPrevNeighbour = NoRecordIndex;
      FNextNeighbour = b >= FEditingRecordIndex ? b + 1 : b;
      if (FNextNeighbour >= dc->GetRecordCount()) FNextNeighbour = NoRecordIndex;
    }
    InitNewRecord(FEditingRecordIndex, groupValues);
    if (!*alive) return;
    EndChanging();
    FInserting = true;
  } catch (...) {
    if (*alive) dc->EndUpdate();
    throw;
  }
  dc->Change(ncRecord);
  if (!*alive) return;
  dc->EndUpdate();
  if (!*alive) return;
  if (FEditingRecordIndex >= 0) dc->FocusRecord(FEditingRecordIndex);
  if (!*alive) return;
  dc->FireRecordInserted();
}

void TcxCustomDataProvider::ResetEditing() {
  TcxCustomDataController* dc = FDataController;
  // The new-item record's values go; the controller makes it anew when it is needed again, so
  // that the freed internal record can never be shared with another (the saved copy).
  if (FEditingRecordIndex != NoRecordIndex && FEditingRecordIndex < 0 &&
      FEditingRecordIndex == dc->NewItemRecordIndexIfAny())
    dc->DeleteStoredRecord(FEditingRecordIndex);
  FEditingRecordIndex = NoRecordIndex;
  FPrevNeighbour = NoRecordIndex;
  FNextNeighbour = NoRecordIndex;
  FInserting = false;
  EndChanging();
  ClearModified();
  DiscardSavedCopy();
}

TClass TcxCustomDataProvider::ReaderClass() const { return TcxValueDefReader::StaticClass(); }

std::unique_ptr<TcxValueDefReader> TcxCustomDataProvider::CreateReader() {
  return std::make_unique<TcxValueDefReader>();
}

Integer TcxCustomDataProvider::AddSourceRecord() {
  if (!FRecordSource) return -1;
  CallSource();
  return RecordOfHandle(FRecordSource->AppendHandle());
}

void TcxCustomDataProvider::DeleteSourceRecord(Integer ARecordIndex) {
  if (!FRecordSource) return;
  CallSource();
  FRecordSource->RemoveHandle(HandleOfRecord(ARecordIndex));
}

bool TcxCustomDataProvider::HasDetailRecords(Integer ARecordIndex, Integer ARelationIndex) {
  if (!FRecordSource) return false;
  CallSource();
  return FRecordSource->RecordHasDetails(ARecordIndex, ARelationIndex);
}

String TcxCustomDataProvider::GetSourceDisplayText(Integer ARecordIndex, TcxCustomDataField* AField) {
  if (!FRecordSource) return String();
  CallSource();
  return FRecordSource->GetItemText(HandleOfRecord(ARecordIndex), FRecordSource->GetItemHandle(AField->Index()));
}

Variant TcxCustomDataProvider::GetSourceRecordId(Integer ARecordIndex) {
  if (!FRecordSource) return Null();
  CallSource();
  return FRecordSource->GetHandleId(HandleOfRecord(ARecordIndex));
}

Variant TcxCustomDataProvider::GetSourceValue(Integer ARecordIndex, TcxCustomDataField* AField) {
  if (!FRecordSource) return Null();
  CallSource();
  return FRecordSource->GetItemValue(HandleOfRecord(ARecordIndex), FRecordSource->GetItemHandle(AField->Index()));
}

Integer TcxCustomDataProvider::InsertSourceRecord(Integer ARecordIndex) {
  if (!FRecordSource) return -1;
  CallSource();
  const Integer handle = FRecordSource->CanInsertAt() ? FRecordSource->InsertHandle(HandleOfRecord(ARecordIndex))
                                                      : FRecordSource->AppendHandle();
  return RecordOfHandle(handle);
}

Integer TcxCustomDataProvider::CompareRecords(Integer ARecordIndex1, Integer ARecordIndex2, TcxCustomDataField* AField) {
  TcxValueDef* def = AField->EffectiveValueDef();
  if (!def) return 0;
  TcxDataStorage* storage = FDataController->DataStorage();
  if (ARecordIndex1 < 0 && ARecordIndex2 < 0) return storage->CompareRecordValues(ARecordIndex1, ARecordIndex2, def);
  auto valueOf = [&](Integer r) -> Variant {
    if (r < 0 || !FRecordSource) return storage->ValueOf(r, def);
    CallSource();
    Variant v;
    if (!FRecordSource->GetCompareValue(HandleOfRecord(r), FRecordSource->GetItemHandle(AField->Index()), v))
      return Null();
    return v;
  };
  return cxCompareVariantsTotal(valueOf(ARecordIndex1), valueOf(ARecordIndex2));
}

Integer TcxCustomDataProvider::CompareSourceRecords(Integer ARecordIndex1, Integer ARecordIndex2,
                                                    TcxCustomDataField* AField) {
  if (!FRecordSource) return 0;
  CallSource();
  return FRecordSource->CompareHandles(HandleOfRecord(ARecordIndex1), HandleOfRecord(ARecordIndex2),
                                       FRecordSource->GetItemHandle(AField->Index()));
}

void TcxCustomDataProvider::SetSourceRecordCount(Integer ACount) {
  if (!FRecordSource) return;
  CallSource();
  FRecordSource->SetHandleCount(ACount);
}

void TcxCustomDataProvider::SetSourceValue(Integer ARecordIndex, TcxCustomDataField* AField, const Variant& AValue) {
  if (!FRecordSource) return;
  CallSource();
  FRecordSource->SetItemValue(HandleOfRecord(ARecordIndex), FRecordSource->GetItemHandle(AField->Index()), AValue);
}

void TcxCustomDataProvider::SourceActiveChanged(bool AActive) {
  FDataController->SetActive(AActive);
  ResetEditing();
}

void TcxCustomDataProvider::SourceDataChanged(Integer AKind, Integer AItemIndex, Integer ARecordIndex) {
  if (FLockCount == 0) FDataController->DataChanged(TcxDataChangeKind(AKind), AItemIndex, ARecordIndex);
  if (DataChangedLocked)
    EndChanging();
  else
    ResetEditing();
}

void TcxCustomDataProvider::SourceScrolled(Integer) {
  FDataController->DoDataScrolled();
  EndChanging();
}

void TcxCustomDataProvider::SourceLayoutChanged(Integer AKind) { FDataController->DoLayoutChanged(AKind); }

void TcxCustomDataProvider::SetRecordSource(TcxCustomRecordSource* ASource) {
  if (!AcceptsRecordSource() || ASource == FRecordSource) return;
  if (FRecordSource) FRecordSource->RemoveProvider(this);
  FRecordSource = ASource;
  if (FRecordSource) FRecordSource->AddProvider(this);
  if (!FDataController->IsDestroying()) FDataController->RecordSourceChanged();
}

void TcxCustomDataProvider::LoadSourceRecords() {
  if (!FRecordSource) return;
  CallSource();
  FRecordSource->LoadHandles();
}

Integer TcxCustomDataProvider::AddHandleRecord(Integer AHandle) {
  if (!FRecordSource) return -1;
  return FDataController->AppendHandleRecord(AHandle);
}

void TcxCustomDataProvider::SaveCopy(Integer ARecordIndex) {
  TcxDataStorage* storage = FDataController->DataStorage();
  if (FSavedRecordIndex == 0) FSavedRecordIndex = storage->NewScratchRecord();
  FDataController->CopyRecord(ARecordIndex, FSavedRecordIndex);
}

void TcxCustomDataProvider::DiscardSavedCopy() {
  if (FSavedRecordIndex == 0) return;
  if (TcxDataStorage* storage = FDataController->DataStorage()) storage->RemoveRecord(FSavedRecordIndex);
  FSavedRecordIndex = 0;
}

Integer TcxCustomDataProvider::HandleOfRecord(Integer ARecordIndex) { return FDataController->HandleOfRecord(ARecordIndex); }

Integer TcxCustomDataProvider::RecordOfHandle(Integer AHandle) { return FDataController->RecordOfHandle(AHandle); }
