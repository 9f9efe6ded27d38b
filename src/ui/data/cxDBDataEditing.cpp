// The data-set controller's editing side: edits, inserts, posts, cancels and deletes through
// the data set, the smart refresh of a posted record, inserts begun by other code, and the
// master-detail synchronisation of details that share a data set.

#include <algorithm>

#include "platform/db/DBFilter.h"
#include "ui/data/cxCustomDataRelations.h"
#include "ui/data/cxDBDataController.h"

namespace {

bool DBEditingState(TDataSet* ADataSet) {
  if (!ADataSet) return false;
  const TDataSetState s = ADataSet->State();
  return s == dsEdit || s == dsInsert || s == dsSetKey;
}

bool DBEditKeyEmpty(const Variant& AValue) { return AValue.IsEmpty() || AValue.IsNull(); }

// Enables the data set's controls again however the block is left.
class TDBControlsDisabled {
public:
  explicit TDBControlsDisabled(TDataSet* ADataSet) : FDataSet(ADataSet) {
    if (FDataSet) FDataSet->DisableControls();
  }
  ~TDBControlsDisabled() noexcept(false) {
    if (!FDataSet) return;
    if (std::uncaught_exceptions() > 0) {
      try {
        FDataSet->EnableControls();
      } catch (...) {
      }
    } else {
      FDataSet->EnableControls();
    }
  }
  TDBControlsDisabled(const TDBControlsDisabled&) = delete;
  TDBControlsDisabled& operator=(const TDBControlsDisabled&) = delete;

private:
  TDataSet* FDataSet;
};

// Sets a flag for the block and restores it however the block is left.
class TDBFlagScope {
public:
  // With an alive flag the flag is put back only while its owner lives.
  TDBFlagScope(bool& AFlag, bool AValue, std::shared_ptr<bool> AAlive = {})
      : FFlag(AFlag), FOld(AFlag), FAlive(std::move(AAlive)) {
    FFlag = AValue;
  }
  ~TDBFlagScope() {
    if (!FAlive || *FAlive) FFlag = FOld;
  }
  TDBFlagScope(const TDBFlagScope&) = delete;
  TDBFlagScope& operator=(const TDBFlagScope&) = delete;

private:
  bool& FFlag;
  bool FOld;
  std::shared_ptr<bool> FAlive;
};

}  // namespace

// ---- provider: state ------------------------------------------------------------------------------------------

bool TcxDBDataProvider::IsSmartRefresh() const {
  return IsKeyNavigation() && !IsGridMode() && DBController()->ModeSettings()->SmartRefresh();
}

bool TcxDBDataProvider::IsOtherProviderInserting() const {
  TDataSet* ds = DataSet();
  if (!ds) return false;
  for (TcxDBDataProvider* p : DBProviders())
    if (p != this && p->DataSet() == ds && p->FInInsert) return true;
  return false;
}

bool TcxDBDataProvider::IsCanInitEditingAnywhere() const {
  TDataSet* ds = DataSet();
  if (!ds) return false;
  for (TcxDBDataProvider* p : DBProviders())
    if (p->DataSet() == ds && p->FInCanInitEditing) return true;
  return false;
}

void TcxDBDataProvider::MarkPostLocate() {
  TDataSet* ds = DataSet();
  if (!ds) return;
  for (TcxDBDataProvider* p : DBProviders())
    if (p->DataSet() == ds && p->DataController()->GetDetailMode() != 1) p->FPostLocate = true;
}

void TcxDBDataProvider::LockLocate() {
  TcxCustomDataProvider::LockLocate();
  // A post while locating is this provider's own: its data-set change is applied.
  if (DBEditingState(DataSet())) MarkPostLocate();
}

void TcxDBDataProvider::SetDataSetCurrent(bool AValue) {
  TcxDBDataController* controller = DBController();
  if (AValue) {
    // The details of the same level sharing the data set are no longer current.
    TDataSet* ds = DataSet();
    TcxCustomDataController* pattern = controller->GetPatternController();
    for (TcxDBDataProvider* p : DBProviders()) {
      if (p == this || p->DataSet() != ds || !p->FDataSetCurrent) continue;
      TcxCustomDataController* other = p->DataController();
      if (other->GetDetailMode() == 0 || other->GetPatternController() != pattern) continue;
      p->FDataSetCurrent = false;
      p->DBController()->DoDataSetCurrentChanged(false);
    }
  }
  if (FDataSetCurrent == AValue) return;
  FDataSetCurrent = AValue;
  controller->DoDataSetCurrentChanged(AValue);
}

bool TcxDBDataProvider::IsDataSetCurrent() const {
  TcxDBDataController* controller = DBController();
  if (controller->GetDetailMode() == 0 || controller->ModeSettings()->DetailInSQLMode() || !IsSyncMode())
    return FDataSetCurrent;
  if (FInCanInitEditing) return true;
  if (IsCanInitEditingAnywhere()) return false;
  if (!FInInsert && ((controller->GetFocusedRowIndex() < 0 && !FDataSetCurrent && !controller->IsNewItemRowFocused()) ||
                     (IsOtherProviderInserting() && !controller->IsNewItemRowFocused())))
    return false;
  return true;
}

bool TcxDBDataProvider::IsModified() const { return TcxCustomDataProvider::IsModified() || IsUserModified(); }

bool TcxDBDataProvider::CanDelete() const {
  TDataSet* ds = DataSet();
  return CanModify() && ds && !ds->IsEmpty();
}

bool TcxDBDataProvider::IsUserModified() const {
  TDataSet* ds = DataSet();
  bool r = ds && DBEditingState(ds) && ds->Modified();
  if (r && !FAssignedFields->IsEmpty()) {
    r = false;
    for (Integer i = 0; i < ds->FieldCount() && !r; ++i) {
      TField* f = ds->Fields()->Fields(i);
      if (f->FieldKind() == fkData && !FAssignedFields->Contains(f) && !f->IsNull()) r = true;
    }
  }
  if (!r && TcxCustomDataProvider::IsModified() && FEditingRecordIndex != NoRecordIndex) {
    // Unbound columns keep their values in the controller.
    TcxCustomDataController* controller = DataController();
    TcxCustomDataFieldList* fields = controller->Fields();
    for (Integer i = 0; i < fields->Count() && !r; ++i) {
      TcxCustomDataField* field = fields->Items(i);
      if (field->IsUnbound() && !controller->GetFieldValue(FEditingRecordIndex, field).IsNull()) r = true;
    }
  }
  return r;
}

// ---- provider: editing --------------------------------------------------------------------------------------

bool TcxDBDataProvider::BeginChangeRecord(Integer ARecordIndex) {
  if (IsReadOnly()) return TcxCustomDataProvider::BeginChangeRecord(ARecordIndex);
  TcxDBDataController* controller = DBController();
  auto alive = FAlive;
  bool result = false;
  {
    TDBFlagScope scope(FInCanInitEditing, true);
    if (controller->IsNewItemRowShown() && controller->IsNewItemRowFocused() && !IsInserting()) {
      Insert();
      result = *alive;
    } else {
      result = FDataLink->Edit();
    }
    if (!*alive) return false;
  }
  if (!result) return false;
  BeginChanging();
  if (controller->IsNewItemRowFocused()) controller->Change(ncRecord);
  return true;
}

void TcxDBDataProvider::InsertInDataSet(bool AAppend) {
  TDataSet* ds = DataSet();
  if (!ds) return;
  auto alive = FAlive;
  FInInsert = true;
  try {
    if (DBEditingState(ds)) {
      if (!IsSmartRefresh() && ds->State() == dsInsert) DBController()->LeaveEditState();
      if (*alive && DBEditingState(ds)) FDataLink->UpdateRecord();
      if (*alive && IsSmartRefresh()) {
        TDBControlsDisabled disabled(ds);
        ds->CheckBrowseMode();
        if (*alive) {
          ApplyPostedRecord();
          ForgetUpdatingRecord();
          ResetEditing();
        }
      }
    }
    if (*alive) {
      if (AAppend)
        ds->Append();
      else
        ds->Insert();
    }
  } catch (...) {
    if (*alive) FInInsert = false;
    throw;
  }
  if (*alive) FInInsert = false;
}

void TcxDBDataProvider::Insert() {
  TDBFlagScope scope(FInsertOperation, true, FAlive);
  InsertInDataSet(false);
}

void TcxDBDataProvider::Append() { InsertInDataSet(true); }

void TcxDBDataProvider::InsertSynchronize() {
  TDataSet* ds = DataSet();
  if (!ds) return;
  TDBFlagScope scope(InsertingInProgress, true, FAlive);
  // An append lands at the end; an insert (also by other code in the middle) before the
  // focused record.
  InsertRecordCore(ds->Eof() && !FInsertOperation);
}

void TcxDBDataProvider::Post() {
  if (IsReadOnly()) {
    TcxCustomDataProvider::Post();
    return;
  }
  TDataSet* ds = DataSet();
  if (!ds) return;
  if (ds->State() == dsInsert) {
    auto alive = FAlive;
    ds->UpdateRecord();
    if (!*alive) return;
    // A new record holding only what the system filled in is no record of the user's.
    if (!IsUserModified()) {
      Cancel();
      return;
    }
  }
  ds->CheckBrowseMode();
}

void TcxDBDataProvider::Cancel() {
  if (IsReadOnly()) {
    TcxCustomDataProvider::Cancel();
    return;
  }
  if (IsSmartRefresh()) {
    // The controller's copy of the record goes back (a new one goes away) at once: the data
    // set's change that follows needs no reload.
    TcxDBDataController* controller = DBController();
    {
      TDBFlagScope scope(controller->FUnboundCopy, true);
      TcxCustomDataProvider::Cancel();
    }
    TDBFlagScope own(FInOwnDelete, true);
    CancelDataSet();
    return;
  }
  CancelDataSet();
}

void TcxDBDataProvider::CancelDataSet() {
  TDataSet* ds = DataSet();
  if (!ds) return;
  TcxDBDataController* controller = DBController();
  if (controller->GetDetailMode() == 0 || !IsEof()) {
    ds->Cancel();
    return;
  }
  // A new record at the end of a detail: the data set would be left wherever it was before
  // the insert, perhaps on another master's records. It goes back to the detail's last record.
  TDBControlsDisabled disabled(ds);
  Variant key;
  bool hasKey = false;
  if (controller->KeyField()) {
    for (Integer row = controller->GetRowCount() - 1; row >= 0 && !hasKey; --row) {
      const Integer r = controller->GetRowInfo(row).RecordIndex;
      if (r < 0 || r == FEditingRecordIndex || r >= controller->GetRecordCount()) continue;
      key = controller->GetRecordId(r);
      hasKey = true;
    }
  }
  ds->Cancel();
  if (hasKey) ds->Locate(controller->KeyFieldNames(), key, {});
}

void TcxDBDataProvider::PostEditorData() { FDataLink->PostEditorData(); }

void TcxDBDataProvider::RecordChanged(TField*) {
  TcxDBDataController* controller = DBController();
  const bool detachedDetail = controller->GetDetailMode() != 0 &&
                              controller->ModeSettings()->DetailSynchronized() && !IsDataSetCurrent();
  if (IsEditing() && !detachedDetail) controller->RememberUpdatingRecord();
  EndChanging();
}

void TcxDBDataProvider::SetInitialValue(Integer ARecordIndex, TcxCustomDataField* AField, const Variant& AValue) {
  auto* field = dynamic_cast<TcxDBDataField*>(AField);
  TField* f = field ? field->DataSetField() : nullptr;
  if (!f) {
    // Unbound columns keep their values in the controller.
    if (AField && AField->IsUnbound()) TcxCustomDataProvider::SetInitialValue(ARecordIndex, AField, AValue);
    return;
  }
  TDataSet* ds = f->DataSet();
  if (f->Lookup() && !f->KeyFields().empty()) {
    ds->SetFieldValues(f->KeyFields(), AValue);
    FAssignedFields->AddFieldsByName(ds, f->KeyFields());
  } else {
    f->SetValue(AValue);
    FAssignedFields->AddField(f);
  }
}

void TcxDBDataProvider::InitNewRecord(Integer ARecordIndex, const std::vector<Variant>& AGroupValues) {
  TcxDBDataController* controller = DBController();
  auto alive = FAlive;
  if (FInInsert || FInCanInitEditing || IsOtherProviderInserting()) {
    FAssignedFields->ClearFields();
    // The new-record event is the application's: it may free the controller.
    TcxCustomDataProvider::InitNewRecord(ARecordIndex, AGroupValues);
    if (!*alive) return;
    TDataSet* ds = DataSet();
    const Variant& keys = controller->MasterDetailKeyValues();
    if ((controller->GetOptions() & dcoAssignMasterKeysOnInsert) && controller->GetDetailMode() != 0 && ds &&
        !controller->DetailKeyNames().empty() && !DBEditKeyEmpty(keys)) {
      std::vector<TField*> fields;
      ds->GetFieldList(fields, controller->DetailKeyNames());
      SetDataSetFieldValues(ds, fields, keys);
      FAssignedFields->AddFields(fields);
    }
    controller->DoNewRecordInit(ARecordIndex);
    if (!*alive) return;
  }
  controller->RememberUpdatingRecord();
}

void TcxDBDataProvider::ForgetUpdatingRecord() {
  FUpdatingRecordIndex = NoRecordIndex;
  FUpdatingNewRecordIndex = -1;
  FUpdatingRecordIsInserting = false;
}

void TcxDBDataProvider::ApplyPostedRecord() {
  TcxDBDataController* controller = DBController();
  auto alive = FAlive;
  const Integer focused = controller->GetFocusedRecordIndex();
  Integer r = focused;
  bool applies = FUpdatingRecordIndex != NoRecordIndex && FUpdatingRecordIndex == focused && focused >= 0;
  if (FUpdatingRecordIndex != NoRecordIndex && focused < 0 && FUpdatingNewRecordIndex >= 0) {
    r = FUpdatingNewRecordIndex;
    applies = true;
  }
  if (applies && r < controller->GetRecordCount()) {
    const Variant k1 = r >= 0 ? controller->GetRecordId(r) : Variant(Null());
    Variant k2;
    try {
      k2 = controller->GetDataSetKeyValues();
    } catch (const EcxInvalidDataControllerOperation&) {
      k2 = Null();
    }
    std::vector<TField*> keyFields;
    controller->GetKeyDataSetFields(keyFields);
    const bool autoIncKey = keyFields.size() == 1 && keyFields[0]->DataType() == ftAutoInc;
    if (r >= 0 && SameDBKeyValues(k1, k2)) {
      controller->ReadRecordFromDataSet(r);
    } else if (FUpdatingRecordIsInserting && DBEditKeyEmpty(k1) && autoIncKey &&
               controller->FindRecordIndexByKey(k2) < 0) {
      // The data set gave the new record its key when it was posted.
      if (controller->IsNewItemRowFocused() && FUpdatingNewRecordIndex < 0) {
        const Integer added = controller->AppendRecordNoNotice();
        const Integer newItem = controller->NewItemRecordIndexIfAny();
        if (newItem != 0) controller->CopyRecord(newItem, added);
        r = added;
      } else if (controller->IsNewItemRowFocused()) {
        r = FUpdatingNewRecordIndex;
      }
      controller->ReadRecordFromDataSet(r);
    } else {
      // The data set stands on another record: the posted one left the controller's view of
      // it (the next reload brings it back when the data set still holds it).
      const Integer a = controller->FindRecordIndexByKey(k1);
      if (a == -1 || a == r) {
        if (r != -1) controller->DeleteRecord(r);
        if (!*alive) return;
        controller->SyncFocusedRecord();
        r = -1;
      }
    }
    if (!*alive) return;
    if (r >= 0 && r < controller->GetRecordCount()) controller->DataChanged(dckRecord, -1, r);
  }
  if (!*alive) return;
  controller->DoFilterChanged();
  controller->DoSummaryChanged(false);
  ClearPostLocate();
}

// ---- provider: deleting ----------------------------------------------------------------------------------------

void TcxDBDataProvider::DeleteFocused() {
  TDataSet* ds = DataSet();
  TcxDBDataController* controller = DBController();
  const Integer focused = controller->GetFocusedRecordIndex();
  if (!ds || focused < 0) return;
  auto alive = FAlive;
  const bool smart = IsSmartRefresh();
  if (smart) FUpdatingPrevFocusedRecordIndex = focused;
  {
    TDBFlagScope own(FInOwnDelete, true);
    TDBControlsDisabled disabled(ds);
    try {
      ds->Delete();
      FDataLink->PreventLayoutChanged = true;
      // With smart refresh the controller's copy goes at once, so that the nearest record
      // index names the record the data set is moved to.
      if (smart && FUpdatingPrevFocusedRecordIndex >= 0 &&
          FUpdatingPrevFocusedRecordIndex < controller->GetRecordCount()) {
        const Integer r = FUpdatingPrevFocusedRecordIndex;
        FUpdatingPrevFocusedRecordIndex = -1;
        controller->DeleteRecord(r);
      }
      const Integer nearest = controller->NearestRecordIndex();
      if (nearest >= 0 && nearest < controller->GetRecordCount()) controller->SyncDataSetPos(nearest);
    } catch (...) {
      if (*alive) FDataLink->PreventLayoutChanged = false;
      throw;
    }
    FDataLink->PreventLayoutChanged = false;
  }
  if (!*alive) return;
  if (smart) controller->SyncFocusedRecord();
}

void TcxDBDataProvider::DeleteRecordList(std::vector<Integer>& AList) {
  TDataSet* ds = DataSet();
  if (!ds || AList.empty()) return;
  TcxDBDataController* controller = DBController();
  auto alive = FAlive;
  const bool smart = IsSmartRefresh();
  std::vector<Integer> removed;
  {
    TDBFlagScope own(FInOwnDelete, smart);
    TDBControlsDisabled disabled(ds);
    if (IsKeyNavigation()) {
      // The keys first: each record is then found in the data set through its index, so the
      // cost grows with the records deleted, not with the records held.
      std::vector<Variant> keys;
      keys.reserve(AList.size());
      for (Integer r : AList) keys.push_back(controller->GetRecordId(r));
      for (size_t i = keys.size(); i-- > 0;) {
        if (!ds->Locate(controller->KeyFieldNames(), keys[i], {})) continue;
        if (smart) {
          const Integer r = controller->FindRecordIndexByKey(controller->GetDataSetKeyValues());
          ds->Delete();
          if (r >= 0) removed.push_back(r);
        } else {
          ds->Delete();
        }
        if (!*alive) return;
      }
    } else {
      // Without keys the data set moves from each listed record to the one before it.
      Integer p = AList.back();
      Integer n = controller->GetRecordCount();
      if (controller->CanFocusRecord(p)) {
        Integer e = 0;
        for (size_t i = AList.size(); i-- > 0;) {
          const Integer q = AList[i];
          ds->MoveBy(q - p + e);
          ds->Delete();
          if (!*alive) return;
          e = q == n - 1 ? 1 : 0;
          p = q;
          --n;
        }
      }
    }
    if (smart && !removed.empty()) {
      std::sort(removed.begin(), removed.end());
      removed.erase(std::unique(removed.begin(), removed.end()), removed.end());
      controller->DeleteRecordsSorted(removed);
      controller->InvalidateKeyMap();
      ForgetUpdatingRecord();
      FUpdatingPrevFocusedRecordIndex = -1;
    }
  }
  if (!*alive) return;
  if (smart) controller->SyncFocusedRecord();
}

void TcxDBDataProvider::EndDelete() {
  TcxDBDataController* controller = DBController();
  const Integer nearest = controller->NearestRecordIndex();
  try {
    if (nearest >= 0 && nearest < controller->GetRecordCount()) controller->FocusRecord(nearest);
  } catch (...) {
    TcxCustomDataProvider::EndDelete();
    throw;
  }
  TcxCustomDataProvider::EndDelete();
}

// ---- provider: details ------------------------------------------------------------------------------------------

bool TcxDBDataProvider::HasDetailRecords(Integer ARecordIndex, Integer ARelationIndex) {
  TcxDBDataController* controller = DBController();
  TcxCustomDataController* pattern = controller->GetPatternController();
  TcxCustomDataRelationList* relations = pattern->Relations();
  if (ARelationIndex < 0 || ARelationIndex >= relations->Count())
    return TcxCustomDataProvider::HasDetailRecords(ARecordIndex, ARelationIndex);
  TcxCustomDataRelation* relation = relations->GetRelation(ARelationIndex);
  auto* detail = dynamic_cast<TcxDBDataController*>(relation->DetailDataController());
  if (!detail) return TcxCustomDataProvider::HasDetailRecords(ARecordIndex, ARelationIndex);
  bool has = true;
  auto* dbRelation = dynamic_cast<TcxDBDataRelation*>(relation);
  const Variant keys = dbRelation ? dbRelation->MasterKeyValues(ARecordIndex) : Variant();
  if (controller->OnDetailHasRecords) {
    controller->OnDetailHasRecords(controller, ARecordIndex, has, keys, detail->DetailKeyNames(), ARelationIndex);
    return has;
  }
  if (detail->IsGridMode() || detail->ModeSettings()->DetailInSQLMode()) return has;
  TDataSet* ds = detail->GetDataSet();
  if (!ds || !ds->Active()) return false;
  if (DBEditKeyEmpty(keys)) return false;
  TcxDBDataProvider* provider = detail->DBProvider();
  TcxDataListenerLink link(detail);
  provider->BeginLock();
  try {
    provider->SavePosition();
    has = ds->Locate(detail->DetailKeyNames(), keys, {});
    provider->RestorePosition();
  } catch (...) {
    if (link.DataController()) provider->EndLock();
    throw;
  }
  if (!link.DataController()) return has;
  provider->EndLock();
  if (link.DataController()) detail->AfterStorageLoad();
  return has;
}

// ---- controller: editing ---------------------------------------------------------------------------------------

String TcxDBDataController::RecordKeyText(Integer ARecordIndex) {
  std::vector<TcxCustomDataField*> fields;
  GetKeyFields(fields);
  return KeyTextOf(GetKeyValues(ARecordIndex, fields));
}

void TcxDBDataController::KeyMapRecordRead(Integer ARecordIndex, const String& AOldKeyText) {
  if (!FKeyMapValid || ARecordIndex < 0) return;
  auto it = FKeyMap.find(AOldKeyText);
  if (it != FKeyMap.end() && it->second == ARecordIndex) FKeyMap.erase(it);
  FKeyMap.emplace(RecordKeyText(ARecordIndex), ARecordIndex);
}

void TcxDBDataController::ReadRecordFromDataSet(Integer ARecordIndex) {
  const bool keyed = FKeyMapValid && ARecordIndex >= 0 && !FKeySubFields.empty();
  const String old = keyed ? RecordKeyText(ARecordIndex) : String();
  std::unique_ptr<TcxValueDefReader> reader = Provider()->CreateReader();
  DataStorage()->FillRecord(ARecordIndex, *reader);
  if (keyed) KeyMapRecordRead(ARecordIndex, old);
  // The edited record shows its new values; the rows are rebuilt only once the record is
  // posted (ApplyPostedRecord), not at every value typed.
  if (!DBProvider()->FInCanInitEditing) Change(ncRecord);
}

void TcxDBDataController::RememberUpdatingRecord() {
  TcxDBDataProvider* provider = DBProvider();
  if (!provider->IsEditing()) return;
  const Integer r = provider->EditingRecordIndex();
  if (r == NoRecordIndex) return;
  provider->FUpdatingRecordIndex = r;
  provider->FUpdatingRecordIsInserting = provider->IsInserting();
  ReadRecordFromDataSet(r);
}

void TcxDBDataController::DoRecordDeleted(Integer ARecordIndex) {
  TcxCustomDataController::DoRecordDeleted(ARecordIndex);
  if (!Provider()) return;
  TcxDBDataProvider* provider = DBProvider();
  auto follow = [ARecordIndex](Integer& AIndex, Integer AGone) {
    if (AIndex == ARecordIndex) AIndex = AGone;
    else if (AIndex > ARecordIndex) --AIndex;
  };
  if (provider->FUpdatingRecordIndex == ARecordIndex) provider->ForgetUpdatingRecord();
  else if (provider->FUpdatingRecordIndex != NoRecordIndex) follow(provider->FUpdatingRecordIndex, NoRecordIndex);
  if (provider->FUpdatingNewRecordIndex >= 0) follow(provider->FUpdatingNewRecordIndex, -1);
  if (provider->FUpdatingPrevFocusedRecordIndex >= 0) follow(provider->FUpdatingPrevFocusedRecordIndex, -1);
}

void TcxDBDataController::DoRecordInserted(Integer ARecordIndex) {
  TcxCustomDataController::DoRecordInserted(ARecordIndex);
  InvalidateKeyMap();
  if (!Provider()) return;
  TcxDBDataProvider* provider = DBProvider();
  if (provider->FUpdatingRecordIndex != NoRecordIndex && provider->FUpdatingRecordIndex >= ARecordIndex)
    ++provider->FUpdatingRecordIndex;
  if (provider->FUpdatingNewRecordIndex >= ARecordIndex) ++provider->FUpdatingNewRecordIndex;
  if (provider->FUpdatingPrevFocusedRecordIndex >= ARecordIndex) ++provider->FUpdatingPrevFocusedRecordIndex;
}

void TcxDBDataController::DoRecordLoaded(Integer ARecordIndex) {
  TcxCustomDataController::DoRecordLoaded(ARecordIndex);
  // A detail's records begin somewhere in the data set: the current record is found by its
  // bookmark while reading.
  if (GetDetailMode() == 0 || !Provider()) return;
  TcxDBDataProvider* provider = DBProvider();
  TDataSet* ds = GetDataSet();
  if (!ds || provider->IsKeyNavigation() || provider->FCurrentRecordIndex >= 0 || provider->FSavePos.Bookmark.empty())
    return;
  if (ds->Bookmark() == provider->FSavePos.Bookmark) provider->FCurrentRecordIndex = ARecordIndex;
}

void TcxDBDataController::LeaveEditState() {
  if (FInLeaveEditState) return;
  TcxDataListenerLink link(this);
  {
    TDBFlagScope scope(FInLeaveEditState, true);
    TDataSet* ds = GetDataSet();
    if (ds && (ds->State() == dsEdit || ds->State() == dsInsert)) {
      ds->UpdateRecord();
      if (!link.DataController()) return;
      if (DBProvider()->IsUserModified()) {
        const bool disable = !IsSmartRefresh() && !IsGridMode();
        if (disable) {
          TDBControlsDisabled disabled(ds);
          ds->Post();
        } else {
          ds->Post();
        }
      } else {
        Cancel();
      }
      if (!link.DataController()) return;
    }
  }
  // The details below leave their edit state too.
  DoBeforeFocusedRowChange(GetFocusedRowIndex());
}

// ---- controller: changes that need key fields ------------------------------------------------------------

bool TcxDBDataController::ChangesNeedKeyFields() const {
  TDataSet* ds = GetDataSet();
  return GetDetailMode() != 0 && FModeSettings->DetailSynchronized() && !FModeSettings->DetailInSQLMode() &&
         !IsGridMode() && !FKeyField && ds && ds->Active() && ds->CanModify();
}

namespace {
void RefuseKeylessDetailChange(const TcxDBDataController* AController) {
  if (AController->ChangesNeedKeyFields())
    throw EcxInvalidDataControllerOperation(
        "The records of a detail that locates them cannot be changed without key fields (KeyFieldNames)");
}
}  // namespace

void TcxDBDataController::Append() {
  RefuseKeylessDetailChange(this);
  TcxCustomDataController::Append();
}

void TcxDBDataController::Insert() {
  RefuseKeylessDetailChange(this);
  TcxCustomDataController::Insert();
}

void TcxDBDataController::Edit() {
  RefuseKeylessDetailChange(this);
  TcxCustomDataController::Edit();
}

bool TcxDBDataController::SetEditValue(Integer AItemIndex, const Variant& AValue, TcxEditValueKind AKind) {
  // Unbound items keep their values in the controller and stay editable.
  TcxCustomDataField* field = GetItemField(AItemIndex);
  if (!(field && field->IsUnbound())) RefuseKeylessDetailChange(this);
  return TcxCustomDataController::SetEditValue(AItemIndex, AValue, AKind);
}

void TcxDBDataController::DeleteFocused() {
  RefuseKeylessDetailChange(this);
  TcxCustomDataController::DeleteFocused();
}

void TcxDBDataController::DeleteSelection() {
  RefuseKeylessDetailChange(this);
  TcxCustomDataController::DeleteSelection();
}

bool TcxDBDataController::CanFocusRecord(Integer ARecordIndex) {
  TcxDBDataProvider* provider = DBProvider();
  if ((provider->IsInserting() && ARecordIndex == provider->EditingRecordIndex()) ||
      (IsNewItemRowShown() && ARecordIndex < 0)) {
    if (!provider->IsInserting() && ARecordIndex < 0) Post();
    return true;
  }
  TcxDataListenerLink link(this);
  bool result = false;
  provider->LockLocate();
  try {
    if (GetDetailMode() != 0 && FModeSettings->DetailSynchronized() && !FInResetDataSetCurrent) CheckCurrentQuery();
    if (link.DataController()) {
      if (provider->IsSyncMode())
        result = SyncDataSetPos(ARecordIndex);
      else
        result = TcxCustomDataController::CanFocusRecord(ARecordIndex);
    }
  } catch (...) {
    if (link.DataController()) provider->UnlockLocate();
    throw;
  }
  if (!link.DataController()) return false;
  provider->UnlockLocate();
  AfterStorageLoad();
  return result;
}

// ---- controller: master-detail ----------------------------------------------------------------------------

bool TcxDBDataController::CanLeaveFocusedRow() {
  if (FInResetDataSetCurrent) return true;
  auto* relation = dynamic_cast<TcxDBDataRelation*>(GetMasterRelation());
  auto* master = relation ? dynamic_cast<TcxDBDataController*>(relation->MasterController()) : nullptr;
  if (!master) return true;
  if (!master->CanLeaveFocusedRow()) return false;
  // The master's record is posted before the detail moves on; either may go meanwhile.
  TcxDataListenerLink masterLink(master), selfLink(this);
  master->LeaveEditState();
  if (selfLink.DataController()) LeaveEditState();
  return masterLink.DataController() && selfLink.DataController();
}

void TcxDBDataController::DoFocusedRecordChanged() {
  TcxCustomDataController::DoFocusedRecordChanged();
  if (GetFocusedRecordIndex() < 0 || !Provider()) return;
  TDBFlagScope scope(FInResetDataSetCurrent, true);
  DBProvider()->SetDataSetCurrent(true);
}

void TcxDBDataController::SyncDetailPosition() {
  if (GetDetailMode() != 0 && FModeSettings->DetailSynchronized()) CheckCurrentQuery();
}

void TcxDBDataController::CheckCurrentQuery() {
  if (!FModeSettings->DetailInSQLMode() || GetDetailMode() != 2 || FInCheckCurrentQuery) return;
  if (DBEditKeyEmpty(FMasterDetailKeyValues)) return;
  const String names = FMasterKeyNames.empty() ? String() : FDetailKeyNames;
  if (FModeSettings->IsCurrentQuery(names, FMasterDetailKeyValues)) return;
  TcxDBDataProvider* provider = DBProvider();
  TDBFlagScope scope(FInCheckCurrentQuery, true);
  provider->BeginLock();
  try {
    provider->MoveFirst();
    provider->SavePosition();
    provider->RestorePosition();
    provider->SetCurrentRecordIndex(0);
  } catch (...) {
    provider->EndLock();
    throw;
  }
  provider->EndLock();
}

bool TcxDBDataController::CanFollowMasterChain() {
  TcxDBDataController* level = this;
  for (Integer guard = 0; guard < 1000 && level; ++guard) {
    TcxDBDataProvider* provider = level->DBProvider();
    if (!provider->IsSyncMode() || !provider->IsKeyNavigation() || provider->IsEditing()) return false;
    TcxCustomDataRelation* relation = level->GetMasterRelation();
    if (!relation) return true;
    level = dynamic_cast<TcxDBDataController*>(relation->MasterController());
  }
  return false;
}

TcxDBDataController* TcxDBDataController::SyncMasterChain() {
  if (FUpdateDataSetPos || FInLeaveEditState || FInSyncMasterChain) return this;
  auto* relation = dynamic_cast<TcxDBDataRelation*>(GetMasterRelation());
  if (!relation || FDetailKeyNames.empty() || FMasterKeyNames.empty()) return this;
  auto* master = dynamic_cast<TcxDBDataController*>(relation->MasterController());
  if (!master || master->IsCreatingLinkObject() || !master->CanFollowMasterChain()) return this;
  TDataSet* ds = GetDataSet();
  TDataSet* masterDs = master->GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty() || DBEditingState(ds) || !masterDs || !masterDs->Active()) return this;
  TcxDataListenerLink masterLink(master), selfLink(this);
  TcxDBDataController* result = nullptr;
  TDBFlagScope own(FInSyncMasterChain, true);
  {
    TDBFlagScope scope(master->FUpdateDataSetPos, true);
    const Variant v = ds->FieldValues(FDetailKeyNames);
    const Variant w = masterDs->FieldValues(FMasterKeyNames);
    bool positioned = true;
    if (!SameDBKeyValues(v, w) || master->IsDetailSyncing()) {
      master->Provider()->LockLocate();
      try {
        positioned = masterDs->Locate(FMasterKeyNames, v, {});
      } catch (...) {
        if (masterLink.DataController()) master->Provider()->UnlockLocate();
        throw;
      }
      if (!masterLink.DataController()) return nullptr;
      master->Provider()->UnlockLocate();
      master->SyncFocusedRecord();
    }
    if (positioned && masterLink.DataController()) {
      master->FUpdateDataSetPos = false;
      TcxDBDataController* m = master->SyncMasterChain();
      if (m && masterLink.DataController()) {
        const Integer r = m->GetFocusedRecordIndex();
        const Integer index = relation->Index();
        if (r >= 0 && index >= 0) {
          m->ChangeDetailExpanding(r, true);
          if (m->GetDetailActiveRelationIndex(r) != index) m->ChangeDetailActiveRelationIndex(r, index);
          result = dynamic_cast<TcxDBDataController*>(m->GetDetailDataController(r, index));
        }
        m->AfterStorageLoad();
      }
    }
  }
  if (!selfLink.DataController()) return nullptr;
  return result ? result : this;
}

void TcxDBDataController::SyncFocusWithDataSet() {
  TcxDBDataProvider* provider = DBProvider();
  TDataSet* ds = GetDataSet();
  if (GetDetailMode() == 1) {
    // The level's pattern hears the data set move: the masters follow, and the detail that
    // shows the current record focuses it.
    if (IsLoading() || !ds || provider->ActiveChanging || provider->IsBusy()) return;
    TcxDataListenerLink link(this);
    TcxDBDataController* detail = SyncMasterChain();
    if (link.DataController() && detail && detail != this) detail->SyncFocusedRecord();
    return;
  }
  if (!provider->IsKeyNavigation() || !ds || !ds->Active() || ds->State() == dsInsert) return;
  Variant k;
  try {
    k = GetDataSetKeyValues();
  } catch (const EcxInvalidDataControllerOperation&) {
    return;
  }
  const Integer r = FindRecordIndexByKey(k);
  if (r >= 0) provider->SetCurrentRecordIndex(r);
}

void TcxDBDataController::MoveSynchronizedDetailToFirst() {
  const Integer record = GetFocusedRecordIndex();
  if (record < 0 || GetDetailMode() == 1) return;
  const Integer relation = GetDetailActiveRelationIndex(record);
  if (relation < 0 || !HasDetailLinkObject(record, relation)) return;  // no detail is made here
  auto* detail = dynamic_cast<TcxDBDataController*>(GetDetailDataController(record, relation));
  if (!detail || detail == this || !detail->ModeSettings()->DetailSynchronized() || detail->GetRowCount() == 0 ||
      detail->IsNewItemRowFocused() || !detail->DBProvider()->IsSyncMode())
    return;
  TcxDataListenerLink selfLink(this);
  const bool oldSync = IsDetailSyncing();
  SetDetailSyncing(true);
  try {
    if (detail->GetFocusedRowIndex() != 0)
      detail->FocusRow(0);
    else if (detail->GetFocusedRecordIndex() >= 0)
      detail->CanFocusRecord(detail->GetFocusedRecordIndex());  // focused already: the data set follows
  } catch (...) {
    if (selfLink.DataController()) SetDetailSyncing(oldSync);
    throw;
  }
  if (selfLink.DataController()) SetDetailSyncing(oldSync);
}

// ---- summary items bound to data-set fields -------------------------------------------------------------------

void TcxDBDataSummaryItem::PublishProperties(TPublisher<TcxDBDataSummaryItem>& P) {
  P.Property("FieldName", &TcxDBDataSummaryItem::FieldName, &TcxDBDataSummaryItem::SetFieldName);
}

TClass TcxDBDataController::GetSummaryItemClass() const { return TcxDBDataSummaryItem::StaticClass(); }

TcxDBDataSummaryItem::~TcxDBDataSummaryItem() {
  TcxCustomDataField* field = FDataField;
  FDataField = nullptr;
  if (!field) return;
  if (FField == field) FField = nullptr;
  // While the controller is destroyed its field list frees the field.
  TcxCustomDataController* controller = field->DataController();
  if (controller && !controller->IsDestroying()) delete field;
}

void TcxDBDataSummaryItem::SetFieldName(const String& AValue) {
  if (AValue == FFieldName) return;
  FFieldName = AValue;
  auto* controller = dynamic_cast<TcxDBDataController*>(DataController());
  if (!controller) return;
  if (AValue.empty()) {
    TcxCustomDataField* field = FDataField;
    FDataField = nullptr;
    if (FField == field) SetField(nullptr);
    delete field;
    controller->DataChanged(dckAll, -1, -1);
    return;
  }
  if (!FDataField) FDataField = controller->AddInternalField();
  auto* field = static_cast<TcxDBDataField*>(FDataField);
  field->SetFieldName(AValue);
  controller->UpdateField(field);
  SetField(field);
  // The values come with the next load.
  controller->DataChanged(dckAll, -1, -1);
}

TcxCustomDataField* TcxDBDataSummaryItem::DataField() const {
  return FDataField ? FDataField : TcxDataSummaryItem::DataField();
}

bool TcxDBDataSummaryItem::IsCurrencyType(TVarType AVarType) const {
  auto* field = dynamic_cast<TcxDBDataField*>(DataField());
  if (field && field->DataSetField()) return field->IsCurrency();
  return TcxDataSummaryItem::IsCurrencyType(AVarType);
}

void TcxDBDataSummaryItem::Assign(TPersistent* Source) {
  TcxDataSummaryItem::Assign(Source);
  if (auto* source = dynamic_cast<TcxDBDataSummaryItem*>(Source)) {
    TCollection* collection = Collection();
    if (collection) collection->BeginUpdate();
    try {
      SetFieldName(source->FFieldName);
    } catch (...) {
      if (collection) collection->EndUpdate();
      throw;
    }
    if (collection) collection->EndUpdate();
  }
}

void TcxDBDataController::Assign(TPersistent* Source) {
  TcxCustomDataController::Assign(Source);
  auto* source = dynamic_cast<TcxDBDataController*>(Source);
  if (!source || source == this) return;
  FModeSettings->Assign(source->FModeSettings.get());
  SetDataSource(source->DataSource());
  SetKeyFieldNames(source->KeyFieldNames());
  SetDetailKeyNames(source->DetailKeyNames());
  SetMasterKeyNames(source->MasterKeyNames());
  OnDetailHasRecords = source->OnDetailHasRecords;
}
