// The data controller over a data set: mode settings, the data link, the provider, fields
// bound by name, the value reader and the controller with its keys.

#include "ui/data/cxDBDataController.h"

#include <algorithm>

#include "platform/classes/TypInfo.h"
#include "platform/db/DBFilter.h"
#include "platform/rtl/SysUtils.h"
#include "ui/data/cxDataUtils.h"

namespace {

bool DBDataSetEditing(TDataSet* ADataSet) {
  if (!ADataSet) return false;
  TDataSetState s = ADataSet->State();
  return s == dsEdit || s == dsInsert || s == dsSetKey;
}

// The ';'-separated names of a text, trimmed.
std::vector<String> DBSplitNames(const String& ANames) {
  std::vector<String> names;
  size_t pos = 0;
  while (pos < ANames.size()) {
    String name = ExtractFieldName(ANames, pos);
    if (!name.empty()) names.push_back(name);
  }
  return names;
}


bool DBKeyValuesEmpty(const Variant& AValues) { return AValues.IsEmpty() || AValues.IsNull(); }

}  // namespace

// ---- mode settings ---------------------------------------------------------------------------------

void TcxDBDataModeController::PublishProperties(TPublisher<TcxDBDataModeController>& P) {
  P.Property("DetailInSQLMode", &TcxDBDataModeController::DetailInSQLMode, &TcxDBDataModeController::SetDetailInSQLMode)
      .Default(false);
  P.Property("GridMode", &TcxDBDataModeController::GridMode, &TcxDBDataModeController::SetGridMode).Default(false);
  P.Property("GridModeBufferCount", &TcxDBDataModeController::GridModeBufferCount,
             &TcxDBDataModeController::SetGridModeBufferCount)
      .Default(0);
  P.Property("SmartRefresh", &TcxDBDataModeController::SmartRefresh, &TcxDBDataModeController::SetSmartRefresh)
      .Default(false);
  P.Property("SyncMode", &TcxDBDataModeController::SyncMode, &TcxDBDataModeController::SetSyncMode).Default(true);
  P.Field("OnDetailFirst", &TcxDBDataModeController::OnDetailFirst);
  P.Field("OnDetailIsCurrentQuery", &TcxDBDataModeController::OnDetailIsCurrentQuery);
}

TcxDBDataModeController::TcxDBDataModeController(TcxDBDataController* ADataController)
    : FDataController(ADataController) {}

TPersistent* TcxDBDataModeController::GetOwner() const { return FDataController; }

void TcxDBDataModeController::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TcxDBDataModeController*>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  FDetailInSQLMode = s->FDetailInSQLMode;
  FDetailSynchronized = s->FDetailSynchronized;
  SetGridMode(s->FGridMode);
  SetGridModeBufferCount(s->FGridModeBufferCount);
  SetSmartRefresh(s->FSmartRefresh);
  FInsertSynchronized = s->FInsertSynchronized;
  SetSyncMode(s->FSyncMode);
  OnDetailFirst = s->OnDetailFirst;
  OnDetailIsCurrentQuery = s->OnDetailIsCurrentQuery;
}

void TcxDBDataModeController::SetGridMode(bool AValue) {
  if (AValue == FGridMode) return;
  const bool before = FDataController && FDataController->IsGridMode();
  FGridMode = AValue;
  if (FDataController && FDataController->IsGridMode() != before) {
    // The effective mode changed: the controller starts over.
    FDataController->DBProvider()->SetCurrentRecordIndex(-1);
    FDataController->ResetStorage();
    FDataController->DataChanged(dckAll, -1, -1);
  }
}

void TcxDBDataModeController::SetGridModeBufferCount(Integer AValue) {
  if (AValue < 0) AValue = 0;
  if (AValue == FGridModeBufferCount) return;
  FGridModeBufferCount = AValue;
  if (FDataController) FDataController->DBProvider()->UpdateGridMode();
}

void TcxDBDataModeController::SetSmartRefresh(bool AValue) {
  if (AValue == FSmartRefresh) return;
  FSmartRefresh = AValue;
  if (FDataController && !FDataController->IsGridMode()) FDataController->DBProvider()->SourceScrolled(0);
}

void TcxDBDataModeController::SetSyncMode(bool AValue) {
  if (AValue == FSyncMode) return;
  FSyncMode = AValue;
  if (FDataController && FDataController->DBProvider()->IsActive()) FDataController->DBProvider()->SourceScrolled(0);
}

bool TcxDBDataModeController::IsCurrentQuery(const String& ANames, const Variant& AValues) {
  TDataSet* ds = FDataController ? FDataController->GetDataSet() : nullptr;
  if (OnDetailIsCurrentQuery) return OnDetailIsCurrentQuery(this, ds, ANames, AValues);
  auto* adapter = static_cast<TcxDBProviderDetailFilterAdapter*>(
      ds ? DetailFilterAdapters()->AdapterOf(ds->ClassType()) : nullptr);
  return adapter && adapter->IsCurrentParams(ds, ANames, AValues);
}

void TcxDBDataModeController::DetailFirst(const String& ANames, const Variant& AValues, bool& AReopened) {
  AReopened = false;
  TDataSet* ds = FDataController ? FDataController->GetDataSet() : nullptr;
  if (OnDetailFirst) {
    OnDetailFirst(this, ds, ANames, AValues, AReopened);
    return;
  }
  if (!ds) return;
  auto* adapter = static_cast<TcxDBProviderDetailFilterAdapter*>(DetailFilterAdapters()->AdapterOf(ds->ClassType()));
  if (!adapter) throw EcxInvalidDataControllerOperation("DetailFilterController not found");
  adapter->MoveToFirstDetail(ds, ANames, AReopened, FDetailInSQLMode, AValues);
}

// ---- detail filter adapter ---------------------------------------------------------------------------

namespace {
TParams* DBParamsOf(TDataSet* ADataSet) {
  if (!ADataSet || !IsPublishedProp(ADataSet, "Params")) return nullptr;
  return dynamic_cast<TParams*>(GetObjectProp(ADataSet, "Params"));
}
}  // namespace

bool TcxDBProviderDetailFilterAdapter::IsCurrentParams(TDataSet* ADataSet, const String& AKeyFieldNames,
                                                       const Variant& AKeyValues) {
  TParams* params = DBParamsOf(ADataSet);
  if (!params) return false;
  try {
    return SameDBKeyValues(params->ParamValues(AKeyFieldNames), AKeyValues);
  } catch (const EDatabaseError&) {
    return false;
  }
}

void TcxDBProviderDetailFilterAdapter::ReopenWithParams(TDataSet* ADataSet, const String& AKeyFieldNames,
                                                        bool& AReopened, const Variant& AKeyValues) {
  TParams* params = DBParamsOf(ADataSet);
  if (!params) return;
  if (IsCurrentParams(ADataSet, AKeyFieldNames, AKeyValues)) {
    ADataSet->First();
    return;
  }
  // Values that do not fit the names are refused before the data set closes.
  Integer names = 0;
  for (size_t pos = 0; pos < AKeyFieldNames.size(); ++names) ExtractFieldName(AKeyFieldNames, pos);
  if (names > 1 && (!VarIsArray(AKeyValues) || AKeyValues.ElementCount() != names))
    throw EDatabaseError("The values do not match the " + IntToStr(Int64(names)) + " parameters");
  ADataSet->DisableControls();
  try {
    ADataSet->Close();
    params->SetParamValues(AKeyFieldNames, AKeyValues);
    ADataSet->Open();
  } catch (...) {
    ADataSet->EnableControls();
    throw;
  }
  ADataSet->EnableControls();
  AReopened = true;
}

void TcxDBProviderDetailFilterAdapter::MoveToFirstDetail(TDataSet* ADataSet, const String& AKeyFieldNames,
                                                         bool& AReopened, bool ASQLMode, const Variant& AKeyValues) {
  if (ASQLMode)
    ReopenWithParams(ADataSet, AKeyFieldNames, AReopened, AKeyValues);
  else
    ADataSet->Locate(AKeyFieldNames, AKeyValues, {});
}

TcxDBAdapterList* DetailFilterAdapters() {
  static TcxDBAdapterList* list = [] {
    static TcxDBAdapterList instance;
    instance.RegisterAdapter(TDataSet::StaticClass(), TcxDBProviderDetailFilterAdapter::StaticClass());
    return &instance;
  }();
  return list;
}

// ---- assigned fields --------------------------------------------------------------------------------

void TcxDBDataAssignedFields::AddField(TField* AField) {
  if (AField && !Contains(AField)) FFields.push_back(AField);
}

void TcxDBDataAssignedFields::AddFields(const std::vector<TField*>& AFields) {
  for (TField* f : AFields) AddField(f);
}

void TcxDBDataAssignedFields::AddFieldsByName(TDataSet* ADataSet, const String& AFieldNames) {
  std::vector<TField*> fields;
  ADataSet->GetFieldList(fields, AFieldNames);
  AddFields(fields);
}

bool TcxDBDataAssignedFields::Contains(TField* AField) const {
  return std::find(FFields.begin(), FFields.end(), AField) != FFields.end();
}

// ---- data link ---------------------------------------------------------------------------------------

TcxDBDataLink::TcxDBDataLink(TcxDBDataProvider* AProvider) : FProvider(AProvider) { SetVisualControl(true); }

void TcxDBDataLink::ActiveChanged() {
  FProvider->ActiveChanging = true;
  try {
    FProvider->SourceActiveChanged(Active());
  } catch (...) {
    FProvider->ActiveChanging = false;
    throw;
  }
  FProvider->ActiveChanging = false;
  FProvider->FInSetDataSource = DataSet() && DataSet()->State() == dsInsert;
}

void TcxDBDataLink::DataEvent(TDataEvent AEvent, NativeInt AInfo) {
  TDataLink::DataEvent(AEvent, AInfo);
  if (AEvent == deDisabledStateChange && AInfo == 0) FLayoutChanged = true;
}

void TcxDBDataLink::DataSetChanged() {
  if (FLayoutChanged) {
    LayoutChanged();
    return;
  }
  TcxDBDataController* controller = FProvider->DBController();
  if (FProvider->IsOtherProviderLocked() || controller->IsSQLDetailPending()) return;
  if (FProvider->IsBusy()) {
    DataSetScrolled(0);
    return;
  }
  TDataSet* ds = DataSet();
  auto alive = FProvider->FAlive;
  if (controller->IsGridMode()) {
    FProvider->FUpdatingGridMode = true;
    controller->BeginUpdate();
    try {
      FProvider->UpdateGridMode();
      if (!controller->IsSingleSelect() && controller->DBSelection()) controller->DBSelection()->DropInvalidBookmarks();
      controller->CheckBookmark(-1);
      if (ds && ds->State() == dsInsert && !FProvider->InsertingInProgress) FProvider->InsertSynchronize();
    } catch (...) {
      if (*alive) {
        FProvider->FUpdatingGridMode = false;
        controller->EndUpdate();
      }
      throw;
    }
    if (!*alive) return;
    FProvider->FUpdatingGridMode = false;
    controller->EndUpdate();
    return;
  }
  if (!DBDataSetEditing(ds)) {
    // Smart refresh applies what the controller posted or deleted; any other change of the
    // data set (a filter, a refresh, a delete by other code) is read again.
    if (FProvider->IsSmartRefresh() &&
        (FProvider->FUpdatingRecordIndex != NoRecordIndex || FProvider->FInOwnDelete)) {
      FProvider->ApplyPostedRecord();
      if (!*alive) return;
      DataSetScrolled(0);
    } else {
      FProvider->SourceDataChanged(dckAll, -1, -1);
    }
    if (*alive) FProvider->ForgetUpdatingRecord();
    return;
  }
  // An insert begun in the data set (by this provider or by other code) gets its record in the
  // controller too.
  if (ds->State() == dsInsert && !FProvider->FInserting && !FProvider->InsertingInProgress &&
      (controller->GetDetailMode() == 0 || FProvider->IsDataSetCurrent()) && controller->GetDetailMode() != 1 &&
      controller->ModeSettings()->InsertSynchronized() && FProvider->IsSyncMode())
    FProvider->InsertSynchronize();
}

void TcxDBDataLink::DataSetScrolled(Integer ADistance) { FProvider->SourceScrolled(ADistance); }

void TcxDBDataLink::EditingChanged() {
  if (!FProvider->IsSyncMode()) return;
  TcxDBDataController* controller = FProvider->DBController();
  TDataSet* ds = DataSet();
  if (Active() && DBDataSetEditing(ds)) {
    if (ds->State() == dsEdit) {
      // Beginning the edit may insert from the new-item row, whose handlers may free the
      // controller (and this link with it).
      auto alive = FProvider->FAlive;
      const bool copy = controller->FUnboundCopy;
      controller->FUnboundCopy = true;
      try {
        FProvider->BeginEditing();
      } catch (...) {
        if (*alive) controller->FUnboundCopy = copy;
        throw;
      }
      if (!*alive) return;
      controller->FUnboundCopy = copy;
    } else if (ds->State() == dsInsert && FProvider->FInSetDataSource && !ds->ControlsDisabled() &&
               controller->IsGridMode() && !FProvider->FInInsert) {
      FProvider->InsertSynchronize();
    }
  } else {
    // The edit ended. With smart refresh a record posted from the new-item row stays as a
    // record of its own until the posted record is applied.
    const Integer editing = FProvider->EditingRecordIndex();
    if (FProvider->IsSmartRefresh() && editing != NoRecordIndex && editing < 0 &&
        editing == controller->NewItemRecordIndexIfAny() && FProvider->FUpdatingRecordIsInserting) {
      const Integer r = controller->AppendRecordNoNotice();
      FProvider->FUpdatingNewRecordIndex = r;
      controller->CopyRecord(editing, r);
    }
    FProvider->ResetEditing();
  }
  FProvider->FInSetDataSource = false;
}

void TcxDBDataLink::FocusControl(TField** AField) {}

void TcxDBDataLink::LayoutChanged() {
  FLayoutChanged = false;
  FProvider->SourceLayoutChanged(3);
}

void TcxDBDataLink::RecordChanged(TField* AField) { FProvider->RecordChanged(AField); }

void TcxDBDataLink::UpdateData() {
  FProvider->UpdateEditorData();
  if (FProvider->IsSmartRefresh()) RecordChanged(nullptr);
  FProvider->EndChanging();
}

// ---- provider -------------------------------------------------------------------------------------------

namespace {
// Every data-set provider, in order of creation: providers on one data set find each other here.
std::vector<TcxDBDataProvider*>& DBProviderRegistry() {
  static std::vector<TcxDBDataProvider*> registry;
  return registry;
}

bool DBProviderRegistered(const TcxDBDataProvider* AProvider);
}  // namespace

const std::vector<TcxDBDataProvider*>& TcxDBDataProvider::DBProviders() { return DBProviderRegistry(); }

namespace {
bool DBProviderRegistered(const TcxDBDataProvider* AProvider) {
  const auto& registry = DBProviderRegistry();
  return std::find(registry.begin(), registry.end(), AProvider) != registry.end();
}
}  // namespace

TcxDBDataProvider::TcxDBDataProvider(TcxCustomDataController* AOwner)
    : TcxCustomDataProvider(AOwner),
      FAssignedFields(std::make_unique<TcxDBDataAssignedFields>()),
      FDataLink(std::make_unique<TcxDBDataLink>(this)) {
  DBProviderRegistry().push_back(this);
}

TcxDBDataProvider::~TcxDBDataProvider() {
  *FAlive = false;
  auto& registry = DBProviderRegistry();
  registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
  for (TcxDBDataProvider* other : registry)
    other->FListeners.erase(std::remove(other->FListeners.begin(), other->FListeners.end(), this),
                            other->FListeners.end());
  FDataLink->SetDataSource(nullptr);
}

bool TcxDBDataProvider::FindByText(const String& AText, TField* AField, bool AForward, bool ANext) {
  TDataSet* ds = DataSet();
  if (IsEditing() || !ds || !ds->Active() || !AField || (ds->Bof() && ds->Eof())) return false;
  TcxDBDataController* controller = DBController();
  auto matches = [&] { return SameTextOrStartsWith(AField->DisplayText(), AText, true); };
  if (!ANext && matches()) {
    controller->SyncFocusedRecord();
    return true;
  }
  bool found = false;
  BeginLock();
  try {
    SavePosition();
    TBookmarkStr stop;
    bool ended = false;
    // One step; a run off the end ends the search (ANext) or wraps to the other end, where
    // the starting record becomes the stop mark.
    auto step = [&] {
      if (AForward)
        ds->Next();
      else
        ds->Prior();
      if (AForward ? !ds->Eof() : !ds->Bof()) return;
      if (ANext) {
        ended = true;
      } else if (AForward) {
        ds->First();
      } else {
        ds->Last();
      }
      stop = FSavePos.Bookmark;
    };
    // However the data set answers its bookmarks, no walk visits more than every record once.
    const Integer limit = ds->RecordCount() + 1;
    Integer steps = 0;
    if (ANext) step();
    while (!ended && steps <= limit) {
      if (!stop.empty() && ds->Bookmark() == stop) break;
      if (matches()) {
        found = true;
        break;
      }
      step();
      ++steps;
    }
    if (!found) RestorePosition();
  } catch (...) {
    EndLock();
    throw;
  }
  EndLock();
  if (found) controller->DataChanged(dckRecord, -1, -1);
  controller->AfterStorageLoad();
  return found;
}

bool TcxDBDataProvider::IsOtherDetailLocked() const {
  TDataSet* ds = DataSet();
  if (!ds) return false;
  for (TcxDBDataProvider* other : DBProviderRegistry())
    if (other != this && other->DataSet() == ds && other->FLockCount > 0 && other->DataController()->GetDetailMode() != 0)
      return true;
  return false;
}

void TcxDBDataProvider::SourceLayoutChanged(Integer AKind) {
  if (!IsOtherDetailLocked()) {
    TcxCustomDataProvider::SourceLayoutChanged(AKind);
    return;
  }
  // Another detail reopened the data set for its master record: only the field objects are new.
  if (IsActive()) DBController()->UpdateFields();
}

bool TcxDBDataProvider::IsOtherProviderLocked() {
  TDataSet* ds = DataSet();
  if (!ds) return false;
  for (TcxDBDataProvider* other : DBProviderRegistry()) {
    if (other == this || other->DataSet() != ds) continue;
    if (other->FLockCount > 0 || (other->IsLocating() && IsKeyNavigation())) {
      if (std::find(other->FListeners.begin(), other->FListeners.end(), this) == other->FListeners.end())
        other->FListeners.push_back(this);
      return true;
    }
  }
  return false;
}

void TcxDBDataProvider::NotifyListeners() {
  if (FInNotify) return;
  auto alive = FAlive;
  FInNotify = true;
  // The list is taken out first: a listener's handler may free providers (this one too), and
  // a provider that is no longer registered is skipped.
  std::vector<TcxDBDataProvider*> listeners;
  listeners.swap(FListeners);
  for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
    TcxDBDataProvider* listener = *it;
    if (!DBProviderRegistered(listener)) continue;
    listener->FDataLink->NotifyDataSetChanged();
    if (!*alive) return;
  }
  FInNotify = false;
}

TcxDBDataController* TcxDBDataProvider::DBController() const {
  return static_cast<TcxDBDataController*>(DataController());
}

void TcxDBDataProvider::SetDataSource(TDataSource* AValue) {
  if (AValue == FDataLink->DataSource()) return;
  FDataLink->SetDataSource(AValue);
}

bool TcxDBDataProvider::IsGridMode() const {
  TDataSet* ds = DataSet();
  return DBController()->ModeSettings()->GridMode() && !(ds && ds->IsUniDirectional()) && !LoadAllNeeded &&
         DBController()->GetDetailMode() != 1;
}

bool TcxDBDataProvider::HasExternalEditBuffer() const { return DataSet() && DataSet()->State() != dsInactive; }

// With smart refresh the controller's copies stand for the data set's records, and over a data
// set that cannot be modified only the controller edits: either way the unbound values of an
// edited record have no other place to come back from when the edit is cancelled.
bool TcxDBDataProvider::KeepsSavedCopy() const { return IsSmartRefresh() || IsReadOnly(); }

bool TcxDBDataProvider::IsSyncMode() const {
  TDataSet* ds = DataSet();
  const bool r =
      ds && ds->Active() && (IsGridMode() || DBController()->ModeSettings()->SyncMode()) && !ds->IsUniDirectional();
  TcxDBDataController* controller = DBController();
  if (controller->GetDetailMode() == 0) return r;
  // A detail follows the data set only when it navigates by key (several details share it),
  // or in SQL mode while the query holds its rows.
  if (!controller->ModeSettings()->DetailSynchronized()) return false;
  if (controller->ModeSettings()->DetailInSQLMode()) return r && IsDataSetCurrent();
  return IsKeyNavigation() ? r : r && IsGridMode();
}

bool TcxDBDataProvider::IsActive() const {
  TDataSet* ds = DataSet();
  return ds && ds->Active() && !ds->ControlsDisabled();
}

bool TcxDBDataProvider::HasSourceFields() const {
  TDataSet* ds = DataSet();
  return ds && ds->FieldCount() > 0 && (ds->Active() || !ds->DefaultFields());
}

bool TcxDBDataProvider::IsBof() const {
  TDataSet* ds = DataSet();
  return !ds || ds->Bof() || !FDataLink->Active();
}

bool TcxDBDataProvider::IsEof() const {
  TDataSet* ds = DataSet();
  if (!ds) return true;
  TcxDBDataController* controller = DBController();
  if (controller->GetDetailMode() == 0 || IsGridMode()) return ds->Eof() || !FDataLink->Active();
  // A detail's records end where the master's key range ends.
  const Variant& values = controller->MasterDetailKeyValues();
  if (DBKeyValuesEmpty(values) || ds->Eof() || !FDataLink->Active()) return true;
  if (DBDataSetEditing(ds)) return false;
  try {
    return !SameDBKeyValues(ds->FieldValues(controller->DetailKeyNames()), values);
  } catch (const EDatabaseError&) {
    return true;
  }
}

void TcxDBDataProvider::MoveFirst() {
  TcxCustomDataProvider::MoveFirst();
  TDataSet* ds = DataSet();
  if (!ds) return;
  TcxDBDataController* controller = DBController();
  if (controller->GetDetailMode() == 0 || IsGridMode()) {
    ds->First();
    return;
  }
  const Variant& values = controller->MasterDetailKeyValues();
  if (DBKeyValuesEmpty(values)) return;
  bool reopened = false;
  controller->ModeSettings()->DetailFirst(controller->DetailKeyNames(), values, reopened);
  if (reopened) {
    // A data set with default fields made them anew: the controller binds its fields again.
    if (ds->DefaultFields()) FRecreatedFieldsAfterFirst = true;
    SavePosition();
  }
  SetDataSetCurrent(true);
}

void TcxDBDataProvider::MovePrior() {
  if (DataSet()) DataSet()->Prior();
}

void TcxDBDataProvider::MoveNext() {
  if (DataSet()) DataSet()->Next();
}

void TcxDBDataProvider::MoveLast() {
  if (DataSet()) DataSet()->Last();
}

void TcxDBDataProvider::MoveBy(Integer ADistance) {
  if (DataSet()) DataSet()->MoveBy(ADistance);
}

void TcxDBDataProvider::ScrollBy(Integer ADistance) {
  if (!IsGridMode() || ADistance == 0 || !IsActive()) return;
  if (ADistance < 0)
    DataSet()->MoveBy(ADistance - FDataLink->ActiveRecord());
  else
    DataSet()->MoveBy(ADistance + (FDataLink->RecordCount() - FDataLink->ActiveRecord() - 1));
}

void TcxDBDataProvider::SavePosition() {
  TDataSet* ds = DataSet();
  FSavePos = TSavePosition();
  if (!ds || !ds->Active()) return;
  FSavePos.Bookmark = ds->Bookmark();
  FSavePos.ActiveRecord = FDataLink->ActiveRecord();
  FSavePos.Bof = ds->Bof();
  FSavePos.Eof = ds->Eof();
}

void TcxDBDataProvider::RestorePosition() {
  TDataSet* ds = DataSet();
  if (!ds || FSavePos.Bookmark.empty() || !ds->BookmarkValid(FSavePos.Bookmark)) return;
  try {
    ds->SetBookmark(FSavePos.Bookmark);
    const Integer a = FDataLink->ActiveRecord(), s = FSavePos.ActiveRecord, b = FDataLink->BufferCount();
    // The record returns to the same row of the window.
    if (a > s) {
      ds->MoveBy(b - 1 - s);
      ds->MoveBy(s - b + 1);
    } else if (a < s) {
      ds->MoveBy(-s);
      ds->MoveBy(s);
    }
    if (FSavePos.Bof && !ds->Bof()) ds->Prior();
    if (FSavePos.Eof && !ds->Eof()) ds->Next();
  } catch (const EDatabaseError&) {
  }
}

void TcxDBDataProvider::BeginLock() {
  TcxCustomDataProvider::BeginLock();
  TDataSet* ds = DataSet();
  if (!ds) return;
  ds->DisableControls();
  if (ds->Active() && DBDataSetEditing(ds)) ds->Cancel();
}

void TcxDBDataProvider::EndLock() {
  // Controls come back while the lock is still held: the data set's change notice finds this
  // provider busy and only resynchronises.
  if (DataSet()) DataSet()->EnableControls();
  TcxCustomDataProvider::EndLock();
}

bool TcxDBDataProvider::IsBusy() const {
  TDataSet* ds = DataSet();
  // The first provider on the data set that holds it decides.
  for (TcxDBDataProvider* p : DBProviderRegistry()) {
    if (p->DataSet() != ds) continue;
    const bool locked = p->FLockCount > 0;
    const bool locating = p->IsLocating() && (IsKeyNavigation() || IsGridMode());
    if (!locked && !p->FInNotify && !locating) continue;
    if (p->FInNotify) return !FPostLocate;
    if (FPostLocate) return false;
    if (IsGridMode()) return DBController()->GridModeNoticeLockCount() == 0;
    return true;
  }
  return false;
}

bool TcxDBDataProvider::IsKeyNavigation() const { return DBController()->KeyField() && !IsGridMode(); }

Integer TcxDBDataProvider::BufferCount() const {
  Integer n = DBController()->ModeSettings()->GridModeBufferCount();
  return n != 0 ? n : DBController()->GetDefaultBufferCount();
}

String TcxDBDataProvider::GetBufferDisplayText(Integer ARecordIndex, TcxCustomDataField* AField) {
  auto* field = dynamic_cast<TcxDBDataField*>(AField);
  TField* f = field ? field->DataSetField() : nullptr;
  if (!f) return TcxCustomDataProvider::GetBufferDisplayText(ARecordIndex, AField);
  if (ARecordIndex >= 0 && ARecordIndex < FDataLink->RecordCount()) {
    const Integer saved = FDataLink->ActiveRecord();
    FDataLink->SetActiveRecord(ARecordIndex);
    String text;
    try {
      text = f->DisplayText();
    } catch (...) {
      FDataLink->SetActiveRecord(saved);
      throw;
    }
    FDataLink->SetActiveRecord(saved);
    return text;
  }
  return IsInserting() ? f->DisplayText() : String();
}

Variant TcxDBDataProvider::GetBufferValue(Integer ARecordIndex, TcxCustomDataField* AField) {
  auto* field = dynamic_cast<TcxDBDataField*>(AField);
  TField* f = field ? field->DataSetField() : nullptr;
  if (!f) return TcxCustomDataProvider::GetBufferValue(ARecordIndex, AField);
  if (ARecordIndex >= 0 && ARecordIndex < FDataLink->RecordCount()) {
    const Integer saved = FDataLink->ActiveRecord();
    FDataLink->SetActiveRecord(ARecordIndex);
    Variant value;
    try {
      value = GetDataSetFieldValue(f);
    } catch (...) {
      FDataLink->SetActiveRecord(saved);
      throw;
    }
    FDataLink->SetActiveRecord(saved);
    return value;
  }
  return IsInserting() ? GetDataSetFieldValue(f) : Null();
}

Integer TcxDBDataProvider::GetSyncRecordIndex() const {
  if (IsGridMode()) return FDataLink->ActiveRecord();
  return FCurrentRecordIndex;
}

TClass TcxDBDataProvider::ReaderClass() const { return TcxValueDefDBReader::StaticClass(); }

std::unique_ptr<TcxValueDefReader> TcxDBDataProvider::CreateReader() { return std::make_unique<TcxValueDefDBReader>(); }

void TcxDBDataProvider::LoadBuffer() {
  if (!IsGridMode() || !FDataLink->Active()) return;
  FDataLink->SetBufferCount(BufferCount());
  DBController()->DataStorage()->ClearAll(false);
  DBController()->DataStorage()->SetRecordCount(FDataLink->RecordCount());
  FCurrentRecordIndex = FDataLink->ActiveRecord();
}

void TcxDBDataProvider::UpdateGridMode() {
  if (!FDataLink->Active() || !IsGridMode()) return;
  const Integer n = DBController()->GetRecordCount();
  FDataLink->SetBufferCount(BufferCount());
  FCurrentRecordIndex = FDataLink->ActiveRecord();
  if (n != FDataLink->RecordCount() || IsInserting()) {
    SourceDataChanged(dckAll, -1, -1);
  } else {
    SourceDataChanged(dckRecord, -1, -1);
    DBController()->SyncFocusedRecord();
  }
}

void TcxDBDataProvider::SourceScrolled(Integer ADistance) {
  if (IsGridMode()) {
    FCurrentRecordIndex = FDataLink->ActiveRecord();
    if (ADistance != 0) DBController()->DataChanged(dckRecord, -1, -1);
  } else if (FCurrentRecordIndex >= 0) {
    FCurrentRecordIndex += ADistance;
  }
  TcxCustomDataProvider::SourceScrolled(ADistance);
}

bool TcxDBDataProvider::IsEditing() const {
  if (IsReadOnly()) return TcxCustomDataProvider::IsEditing();
  return DBDataSetEditing(DataSet());
}

bool TcxDBDataProvider::IsInserting() const { return DataSet() && DataSet()->State() == dsInsert; }

bool TcxDBDataProvider::CanModify() const {
  TDataSet* ds = DataSet();
  return ds && ds->Active() && ds->CanModify() && IsSyncMode();
}

void TcxDBDataProvider::Edit() {
  if (IsReadOnly()) {
    TcxCustomDataProvider::Edit();
    return;
  }
  DataSet()->Edit();
}

Variant TcxDBDataProvider::GetEditValue(Integer ARecordIndex, TcxCustomDataField* AField, TcxEditValueKind AKind) {
  auto* field = dynamic_cast<TcxDBDataField*>(AField);
  TField* f = field ? field->DataSetField() : nullptr;
  if (!f) {
    if (AField && AField->IsUnbound()) return TcxCustomDataProvider::GetEditValue(ARecordIndex, AField, AKind);
    return Null();
  }
  if (AKind == evkText) return !f->IsNull() || f->OnGetText.Assigned() ? Variant(f->Text()) : Null();
  if (AKind == evkKeys && !f->KeyFields().empty()) return f->DataSet()->FieldValues(f->KeyFields());
  return f->IsNull() ? Null() : f->Value();
}

bool TcxDBDataProvider::SetEditValue(Integer ARecordIndex, TcxCustomDataField* AField, TcxEditValueKind AKind,
                                     const Variant& AValue) {
  auto* field = dynamic_cast<TcxDBDataField*>(AField);
  TField* f = field ? field->DataSetField() : nullptr;
  if (!f) {
    if (AField && AField->IsUnbound()) return TcxCustomDataProvider::SetEditValue(ARecordIndex, AField, AKind, AValue);
    return false;
  }
  if (AKind == evkText || f->OnSetText.Assigned())
    f->SetText(VarToStr(AValue));
  else if (AKind == evkKeys && !f->KeyFields().empty())
    f->DataSet()->SetFieldValues(f->KeyFields(), AValue);
  else
    SetDataSetFieldValue(f, AValue);
  return true;
}

bool TcxDBDataProvider::BookmarkValid(const TBookmarkStr& ABookmark) const {
  return DataSet() && DataSet()->BookmarkValid(ABookmark);
}

Integer TcxDBDataProvider::CompareBookmarks(const TBookmarkStr& A, const TBookmarkStr& B) const {
  if (!FDataLink->Active()) return -1;
  return DataSet()->CompareBookmarks(A, B);
}

// ---- fields -----------------------------------------------------------------------------------------------

bool SameDBKeyValues(const Variant& A, const Variant& B) {
  if (VarIsArray(A) || VarIsArray(B)) {
    if (!VarIsArray(A) || !VarIsArray(B) || A.ElementCount() != B.ElementCount()) return false;
    const Integer la = VarArrayLowBound(A, 1), lb = VarArrayLowBound(B, 1);
    for (Integer i = 0; i < A.ElementCount(); ++i)
      if (bx_db::CompareFieldValues(A[la + i], B[lb + i], false) != 0) return false;
    return true;
  }
  return bx_db::CompareFieldValues(A, B, false) == 0;
}

TcxValueTypeClass ValueTypeOfField(TField* AField) {
  if (!AField) return TcxStringValueType::Class();
  switch (AField->DataType()) {
    case ftString: return TcxStringValueType::Class();
    case ftWideString: return TcxWideStringValueType::Class();
    case ftSmallint: return TcxSmallintValueType::Class();
    case ftInteger: case ftAutoInc: return TcxIntegerValueType::Class();
    case ftWord: return TcxWordValueType::Class();
    case ftBoolean: return TcxBooleanValueType::Class();
    case ftFloat: case ftCurrency: return TcxFloatValueType::Class();
    case ftBCD: return TcxCurrencyValueType::Class();
    case ftDate: case ftTime: case ftDateTime: return TcxDateTimeValueType::Class();
    case ftLargeint: return TcxLargeIntValueType::Class();
    case ftFMTBcd: return TcxFMTBcdValueType::Class();
    default: return TcxVariantValueType::Class();
  }
}

TcxDBDataField::~TcxDBDataField() {
  if (FParentField) {
    auto& siblings = FParentField->FSubFields;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    FParentField = nullptr;
  }
  FreeSubFields();
  if (FField && DataController()) FField->RemoveFreeNotification(DataController()->Notifier());
}

const std::vector<TcxDBDataField*>& TcxDBDataField::SubFields() const {
  if (auto* ref = dynamic_cast<TcxDBDataField*>(ReferenceField())) return ref->SubFields();
  return FSubFields;
}

Integer TcxDBDataField::SubFieldCount() const { return Integer(SubFields().size()); }

TcxDBDataField* TcxDBDataField::GetSubField(Integer AIndex) const { return SubFields().at(size_t(AIndex)); }

void TcxDBDataField::AddSubField(TcxDBDataField* ASubField) {
  if (!ASubField || std::find(FSubFields.begin(), FSubFields.end(), ASubField) != FSubFields.end()) return;
  if (ASubField->FParentField) throw EcxInvalidDataControllerOperation("ADataField.FParentField <> nil");
  FSubFields.push_back(ASubField);
  ASubField->FParentField = this;
}

void TcxDBDataField::FreeSubFields() {
  std::vector<TcxDBDataField*> fields;
  fields.swap(FSubFields);
  for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
    (*it)->FParentField = nullptr;
    delete *it;
  }
}

void TcxDBDataField::ExpandField(TcxDBDataField* AField, std::vector<TcxDBDataField*>& AList) {
  if (!AField) return;
  if (AField->SubFieldCount() == 0) {
    AList.push_back(AField);
    return;
  }
  for (Integer i = 0; i < AField->SubFieldCount(); ++i) AList.push_back(AField->GetSubField(i));
}

TField* TcxDBDataField::DataSetField() const {
  if (auto* ref = dynamic_cast<TcxDBDataField*>(ReferenceField())) return ref->DataSetField();
  return FField;
}

void TcxDBDataField::SetDataSetField(TField* AValue) {
  if (ReferenceField()) return;
  if (AValue && AValue->ComponentState().Contains(csDestroying)) AValue = nullptr;
  if (AValue == FField) return;
  TComponent* notifier = DataController() ? DataController()->Notifier() : nullptr;
  if (FField && notifier) FField->RemoveFreeNotification(notifier);
  FField = AValue;
  if (FField && notifier) FField->FreeNotification(notifier);
}

bool TcxDBDataField::IsLookup() const {
  TField* f = DataSetField();
  return f && f->Lookup();
}

void TcxDBDataField::UpdateFromDataSetField() {
  if (ReferenceField()) return;
  TField* f = FField;
  const bool t = FieldHasTextFormat(f, !IsInternal());
  const TcxValueTypeClass v = ValueTypeOfField(f);
  const bool c = IsPlainCurrencyField(f);
  if (v != ValueTypeClass() || c != FIsCurrency || t != TextStored()) {
    LockValueDef();
    ChangeTextStored(t);
    ChangeValueType(v);
    FIsCurrency = c;
    UnlockValueDef();
  }
}

void TcxDBDataField::ComponentRemoved(TComponent* AComponent) {
  if (ReferenceField()) return;
  TcxCustomDataField::ComponentRemoved(AComponent);
  if (AComponent == FField) {
    FField = nullptr;
    NotifyLayoutChanged();
  }
}

bool TcxDBDataField::CanEditValue(Integer AEditValueSource) const {
  const bool a = TcxCustomDataField::CanEditValue(AEditValueSource);
  if (IsUnbound()) return a;
  TField* f = DataSetField();
  if (!f || !a) return false;
  if (f->Lookup()) {
    if (AEditValueSource != evkKeys || SubFieldCount() == 0) return false;
    for (Integer i = 0; i < SubFieldCount(); ++i)
      if (!GetSubField(i)->CanEditValue(0)) return false;
    return true;
  }
  return CanModifyField(f, AEditValueSource == 0);
}

bool TcxDBDataField::IsUnbound() const {
  return !IsInternal() && FFieldName.empty() && !DataSetField() && ValueDef() != nullptr;
}

bool TcxDBDataField::IsInternalForReading() const {
  auto* controller = static_cast<TcxDBDataController*>(DataController());
  if (DataSetField() && controller && !controller->IsGridMode()) return false;
  return true;
}

// ---- reader ----------------------------------------------------------------------------------------------------

namespace {
TcxDBDataField* DBFieldOfDef(TcxValueDef* ADef) {
  return ADef ? dynamic_cast<TcxDBDataField*>(ADef->FieldLink()) : nullptr;
}
}  // namespace

String TcxValueDefDBReader::ReaderDisplayText(TcxValueDef* ADef) {
  TcxDBDataField* field = DBFieldOfDef(ADef);
  if (field && field->DataSetField()) return field->DataSetField()->DisplayText();
  return TcxValueDefReader::ReaderDisplayText(ADef);
}

Variant TcxValueDefDBReader::ReaderValue(TcxValueDef* ADef) {
  TcxDBDataField* field = DBFieldOfDef(ADef);
  if (field && field->DataSetField()) return GetDataSetFieldValue(field->DataSetField());
  return TcxValueDefReader::ReaderValue(ADef);
}

bool TcxValueDefDBReader::ReaderSkips(TcxValueDef* ADef) {
  TcxDBDataField* field = DBFieldOfDef(ADef);
  return !field || field->IsInternalForReading();
}

// ---- relations ------------------------------------------------------------------------------------------------

TcxDBDataRelation::~TcxDBDataRelation() {
  std::vector<TcxDBDataField*> fields;
  fields.swap(FMasterKeyFields);
  for (TcxDBDataField* f : fields) delete f;
}

void TcxDBDataRelation::FieldRemoved(TcxCustomDataField* AField) {
  FMasterKeyFields.erase(std::remove(FMasterKeyFields.begin(), FMasterKeyFields.end(), AField), FMasterKeyFields.end());
}

void TcxDBDataRelation::BindMasterKeyFields(const String& AMasterKeyNames) {
  auto* master = dynamic_cast<TcxDBDataController*>(MasterController());
  std::vector<TcxDBDataField*> old;
  old.swap(FMasterKeyFields);
  for (TcxDBDataField* f : old) delete f;
  if (!master) return;
  for (const String& name : DBSplitNames(AMasterKeyNames)) {
    auto* field = static_cast<TcxDBDataField*>(master->AddInternalField());
    field->SetFieldName(name);
    master->UpdateField(field);
    FMasterKeyFields.push_back(field);
  }
  // The master reads the key fields' values with its records.
  master->DataChanged(dckAll, -1, -1);
}

bool TcxDBDataRelation::IsLinked() const { return !FMasterKeyFields.empty() && !GetDetailKeyNames().empty(); }

Variant TcxDBDataRelation::MasterKeyValues(Integer AMasterRecordIndex) const {
  TcxCustomDataController* master = MasterController();
  if (!master || !IsLinked() || AMasterRecordIndex < 0 || AMasterRecordIndex >= master->GetRecordCount())
    return Variant();
  std::vector<TcxCustomDataField*> fields(FMasterKeyFields.begin(), FMasterKeyFields.end());
  return master->GetKeyValues(AMasterRecordIndex, fields);
}

String TcxDBDataRelation::GetDetailKeyNames() const {
  auto* detail = dynamic_cast<TcxDBDataController*>(DetailDataController());
  return detail ? detail->DetailKeyNames() : String();
}

String TcxDBDataRelation::GetMasterKeyNames() const {
  auto* detail = dynamic_cast<TcxDBDataController*>(DetailDataController());
  return detail ? detail->MasterKeyNames() : String();
}

// ---- filter criteria -------------------------------------------------------------------------------------

TcxDBDataFilterCriteria::TcxDBDataFilterCriteria(TcxCustomDataController* ADataController)
    : TcxDataFilterCriteria(ADataController) {}

void TcxDBDataFilterCriteria::SetAutoDataSetFilter(bool AValue) {
  if (AValue == FAutoDataSetFilter) return;
  FAutoDataSetFilter = AValue;
  Changed();
}

void TcxDBDataFilterCriteria::SetIgnoreOrigin(bool AValue) {
  if (AValue == FIgnoreOrigin) return;
  FIgnoreOrigin = AValue;
  Changed();
}

bool TcxDBDataFilterCriteria::IsDataSetFilterInEffect() const {
  auto* controller = dynamic_cast<TcxDBDataController*>(DataController());
  // The filter text cannot say that a record without a value fails every condition
  // (fcoIgnoreNull) or that an empty text counts as no value (fcoSoftNull): with those the
  // controller filters in memory, so that the rows are the same either way.
  const TcxFilterCriteriaOptions options = Options();
  return FAutoDataSetFilter && !(controller && controller->IsSmartRefresh()) && !options.Contains(fcoIgnoreNull) &&
         !options.Contains(fcoSoftNull);
}

bool TcxDBDataFilterCriteria::IsFiltering() const {
  return TcxDataFilterCriteria::IsFiltering() && !OnBeforeChange.Assigned() && !IsDataSetFilterInEffect();
}

void TcxDBDataFilterCriteria::DoChanged() {
  if (Additional()) return;
  auto* controller = dynamic_cast<TcxDBDataController*>(DataController());
  if (!Destroying() && controller && !controller->IsDestroying()) {
    TDataSet* ds = controller->GetDataSet();
    if (DBDataSetEditing(ds)) {
      try {
        controller->LeaveEditState();
      } catch (...) {
        SetActive(false);
        throw;
      }
    }
    if (!controller->IsLoading() && OnBeforeChange) OnBeforeChange(this, ds, FilterText());
    if (IsDataSetFilterInEffect() && ds) {
      const String text = FilterText();
      // The data set compares as the controller does: a trailing "*" of an "=" value is a
      // character like any other, not "begins with".
      TFilterOptions options{foNoPartialCompare};
      if (Options().Contains(fcoCaseInsensitive)) options.Include(foCaseInsensitive);
      SetDataSetFilter(ds, text, options, Active() && !text.empty());
      FDataSetFiltered = true;
      FDataSetFilterText = text;
    } else if (FDataSetFiltered && ds) {
      // The controller filters in memory now: the data set shows every record again.
      FDataSetFiltered = false;
      if (ds->Filter() == FDataSetFilterText) SetDataSetFilter(ds, "", ds->FilterOptions(), false);
    }
  }
  TcxDataFilterCriteria::DoChanged();
}

void TcxDBDataFilterCriteria::SetDataSetFilter(TDataSet* ADataSet, const String& AText, TFilterOptions AOptions,
                                               bool AFiltered) {
  if (ADataSet->Filter() == AText && ADataSet->FilterOptions() == AOptions && ADataSet->Filtered() == AFiltered)
    return;
  ADataSet->DisableControls();
  try {
    ADataSet->SetFilter(AText);
    ADataSet->SetFilterOptions(AOptions);
    ADataSet->SetFiltered(AFiltered);
  } catch (...) {
    ADataSet->EnableControls();
    throw;
  }
  ADataSet->EnableControls();
}

void TcxDBDataFilterCriteria::Assign(TPersistent* Source) {
  TcxDataFilterCriteria::Assign(Source);
  if (auto* s = dynamic_cast<TcxDBDataFilterCriteria*>(Source)) {
    BeginUpdate();
    SetAutoDataSetFilter(s->FAutoDataSetFilter);
    SetIgnoreOrigin(s->FIgnoreOrigin);
    EndUpdate();
  }
}

void TcxDBDataFilterCriteria::AssignEvents(TPersistent* Source) {
  TcxDataFilterCriteria::AssignEvents(Source);
  if (auto* s = dynamic_cast<TcxDBDataFilterCriteria*>(Source)) {
    OnBeforeChange = s->OnBeforeChange;
    OnFormatFilterTextValue = s->OnFormatFilterTextValue;
  }
}

// ---- controller ---------------------------------------------------------------------------------------------------

TcxDBDataController::TcxDBDataController(TComponent* AOwner)
    : TcxCustomDataController(AOwner), FModeSettings(std::make_unique<TcxDBDataModeController>(this)) {
  // The row model was made by the base constructor, before this class could name its selection.
  DataControllerInfo()->RecreateSelection();
}

TcxDBDataController::~TcxDBDataController() {
  MarkDestroying();
  if (Provider()) DBProvider()->SetDataSource(nullptr);
  FKeySubFields.clear();
  if (FKeyField) {
    TcxDBDataField* key = FKeyField;
    FKeyField = nullptr;
    delete key;
  }
}

TClass TcxDBDataController::GetProviderClass() const { return TcxDBDataProvider::StaticClass(); }

TClass TcxDBDataController::GetFieldClass() const { return TcxDBDataField::StaticClass(); }

TClass TcxDBDataController::GetFilterCriteriaClass() const { return TcxDBDataFilterCriteria::StaticClass(); }

String TcxDBDataController::GetItemFilterFieldName(Integer AItemIndex) const {
  auto* field = dynamic_cast<TcxDBDataField*>(Fields()->Items(AItemIndex));
  TField* f = field ? field->DataSetField() : nullptr;
  if (!f) return TcxCustomDataController::GetItemFilterFieldName(AItemIndex);
  auto* criteria = dynamic_cast<TcxDBDataFilterCriteria*>(Filter());
  const bool ignoreOrigin = !criteria || criteria->IgnoreOrigin();
  if (f->Lookup()) {
    // A lookup filters by its key fields.
    String names;
    for (Integer i = 0; i < field->SubFieldCount(); ++i) {
      TField* key = field->GetSubField(i)->DataSetField();
      if (!names.empty()) names += ";";
      names += key ? GetFilterFieldName(key, ignoreOrigin) : field->GetSubField(i)->FieldName();
    }
    return names;
  }
  return GetFilterFieldName(f, ignoreOrigin);
}

TDataSource* TcxDBDataController::DataSource() const { return DBProvider()->DataSource(); }

void TcxDBDataController::SetDataSource(TDataSource* AValue) {
  if (AValue == DataSource()) return;
  InvalidateKeyMap();
  DBProvider()->SetDataSource(AValue);
  DoDataSourceChanged();
}

TDataSet* TcxDBDataController::GetDataSet() const { return Provider() ? DBProvider()->DataSet() : nullptr; }

TcxCustomDataField* TcxDBDataController::AddItemField(TObject* AItem) {
  TcxCustomDataField* field = TcxCustomDataController::AddItemField(AItem);
  return field;
}

String TcxDBDataController::GetItemFieldName(Integer AItemIndex) const {
  auto* field = dynamic_cast<TcxDBDataField*>(Fields()->Items(AItemIndex));
  return field ? field->FieldName() : String();
}

void TcxDBDataController::SetItemFieldName(Integer AItemIndex, const String& AValue) {
  auto* field = dynamic_cast<TcxDBDataField*>(Fields()->Items(AItemIndex));
  if (!field || field->FieldName() == AValue) return;
  SetFieldNames(field, AValue, false);
  DataChanged(dckAll, -1, -1);
}

TField* TcxDBDataController::GetItemDataSetField(Integer AItemIndex) const {
  auto* field = dynamic_cast<TcxDBDataField*>(Fields()->Items(AItemIndex));
  return field ? field->DataSetField() : nullptr;
}

bool TcxDBDataController::IsDataSetSequenced() const { return GetDataSet() && GetDataSet()->IsSequenced(); }

Integer TcxDBDataController::GetDataSetRecNo() const {
  TDataSet* ds = GetDataSet();
  return ds && ds->Active() ? ds->RecNo() : -1;
}

void TcxDBDataController::SetDataSetRecNo(Integer AValue) {
  if (TDataSet* ds = GetDataSet()) ds->SetRecNo(AValue);
}

Integer TcxDBDataController::GetDataSetRecordCount() const {
  TDataSet* ds = GetDataSet();
  return ds && ds->Active() ? ds->RecordCount() : 0;
}

void TcxDBDataController::UpdateField(TcxCustomDataField* AField) {
  auto* field = dynamic_cast<TcxDBDataField*>(AField);
  if (!field || field->ReferenceField()) return;
  TDataSet* ds = GetDataSet();
  TField* f = nullptr;
  if (ds && !field->FieldName().empty()) {
    f = ds->FindField(field->FieldName());
    if (!f) f = ds->AggFields()->FindField(field->FieldName());
  }
  field->SetDataSetField(f);
  // Only a field bound to a data-set field takes its value type from it: internal fields of
  // the controller (record handles, detail objects) keep theirs.
  if (!f) return;
  field->UpdateFromDataSetField();
  if (f->Lookup()) {
    // The lookup's key fields become its sub-fields (bound again when they are already).
    const std::vector<String> names = DBSplitNames(f->KeyFields());
    bool same = Integer(names.size()) == field->SubFieldCount();
    for (Integer i = 0; same && i < field->SubFieldCount(); ++i)
      same = SameText(field->GetSubField(i)->FieldName(), names[size_t(i)]);
    if (same) {
      for (Integer i = 0; i < field->SubFieldCount(); ++i) UpdateField(field->GetSubField(i));
    } else {
      SetFieldNames(field, f->KeyFields(), true);
    }
  } else if (field->SubFieldCount() > 0) {
    field->FreeSubFields();
  }
}

void TcxDBDataController::SetFieldNames(TcxDBDataField* AField, const String& ANames, bool ASub) {
  if (!AField) return;
  AField->FreeSubFields();
  if (!ASub && AField->FieldName() != ANames) {
    Fields()->UnlinkReferences(AField);
    AField->SetFieldName(ANames);
  }
  const std::vector<String> names = DBSplitNames(ANames);
  if (ASub || names.size() > 1) {
    BeginUpdate();
    try {
      for (const String& name : names) {
        auto* sub = static_cast<TcxDBDataField*>(AddInternalField());
        sub->SetFieldName(name);
        AField->AddSubField(sub);
        UpdateField(sub);
      }
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
    if (!ASub) UpdateField(AField);
    return;
  }
  UpdateField(AField);
}

Variant TcxDBDataController::GetGroupValue(Integer ARecordIndex, TcxCustomDataField* AField) {
  auto* field = dynamic_cast<TcxDBDataField*>(AField);
  if (!field || !field->IsLookup() || field->SubFieldCount() == 0)
    return TcxCustomDataController::GetGroupValue(ARecordIndex, AField);
  if (field->SubFieldCount() == 1) return GetFieldValue(ARecordIndex, field->GetSubField(0));
  std::vector<Variant> values;
  for (Integer i = 0; i < field->SubFieldCount(); ++i) values.push_back(GetFieldValue(ARecordIndex, field->GetSubField(i)));
  return VarArrayOf(values);
}

Variant TcxDBDataController::GetFilterValue(Integer ARecordIndex, TcxCustomDataField* AField) {
  auto* field = dynamic_cast<TcxDBDataField*>(AField);
  if (!field || !field->IsLookup()) return TcxCustomDataController::GetFilterValue(ARecordIndex, AField);
  if (field->SubFieldCount() == 0) return Null();
  return GetGroupValue(ARecordIndex, AField);
}

bool TcxDBDataController::IsSourceField(TcxCustomDataField* AField) const {
  auto* field = dynamic_cast<TcxDBDataField*>(AField);
  return TcxCustomDataController::IsSourceField(AField) || (field && field->DataSetField());
}

// ---- keys ------------------------------------------------------------------------------------------------------

void TcxDBDataController::SetKeyFieldNames(const String& AValue) {
  if (AValue == FKeyFieldNames) return;
  FKeyFieldNames = AValue;
  InvalidateKeyMap();
  for (TcxDBDataField* sub : FKeySubFields) delete sub;
  FKeySubFields.clear();
  if (FKeyField) {
    TcxDBDataField* key = FKeyField;
    FKeyField = nullptr;
    delete key;
  }
  if (!AValue.empty()) {
    FKeyField = static_cast<TcxDBDataField*>(AddInternalField());
    FKeyField->SetFieldName(AValue);
    for (const String& name : DBSplitNames(AValue)) {
      auto* sub = static_cast<TcxDBDataField*>(AddInternalField());
      sub->SetFieldName(name);
      FKeySubFields.push_back(sub);
      UpdateField(sub);
    }
  }
  DataChanged(dckAll, -1, -1);
}

void TcxDBDataController::GetKeyFields(std::vector<TcxCustomDataField*>& AList) {
  AList.clear();
  for (TcxDBDataField* sub : FKeySubFields) AList.push_back(sub);
}

void TcxDBDataController::GetKeyDataSetFields(std::vector<TField*>& AList) const {
  AList.clear();
  for (TcxDBDataField* sub : FKeySubFields) {
    TField* f = sub->DataSetField();
    if (!f) throw EcxInvalidDataControllerOperation("Key Field not found");
    AList.push_back(f);
  }
}

Variant TcxDBDataController::GetDataSetKeyValues() const {
  std::vector<TField*> fields;
  GetKeyDataSetFields(fields);
  return GetDataSetFieldValues(GetDataSet(), fields);
}

bool TcxDBDataController::HasRecordKeys() const { return FKeyField && !IsGridMode(); }

Variant TcxDBDataController::GetRecordId(Integer ARecordIndex) {
  if (ARecordIndex < 0 || ARecordIndex >= GetRecordCount())
    throw EcxInvalidDataControllerOperation("Record index out of range (" + IntToStr(ARecordIndex) + ")");
  std::vector<TcxCustomDataField*> fields;
  GetKeyFields(fields);
  return GetKeyValues(ARecordIndex, fields);
}

String TcxDBDataController::KeyTextOf(const Variant& AKeyValues) const {
  const size_t count = FKeySubFields.size();
  String key;
  for (size_t i = 0; i < count; ++i) {
    const Variant& v = count == 1 ? AKeyValues : AKeyValues[VarArrayLowBound(AKeyValues, 1) + Integer(i)];
    String part = bx_db::ValueKeyText(v, false);
    key += IntToStr(Int64(part.size()));
    key += ':';
    key += part;
  }
  return key;
}

void TcxDBDataController::BuildKeyMap() {
  FKeyMap.clear();
  std::vector<TcxCustomDataField*> fields;
  GetKeyFields(fields);
  const Integer n = GetRecordCount();
  for (Integer r = 0; r < n; ++r) FKeyMap.emplace(KeyTextOf(GetKeyValues(r, fields)), r);
  FKeyMapValid = true;
}

bool TcxDBDataController::FitKeyValues(const Variant& AKeyValues, Variant& AKey) const {
  const size_t count = FKeySubFields.size();
  if (count == 0) return false;
  // Bound to the data set's fields, the values are fitted and converted as the data set's own
  // Locate takes them, so that a key finds the same record in a list held in memory (the key
  // map) as in grid mode (the data set's Locate): the text "2" the integer key 2, say.
  std::vector<TField*> fields;
  for (TcxDBDataField* sub : FKeySubFields)
    if (TField* f = sub->DataSetField()) fields.push_back(f);
  std::vector<Variant> values;
  if (fields.size() == count) {
    if (!TDataSet::KeyValuesOf(fields, AKeyValues, values)) return false;
  } else if (count == 1) {
    values.push_back(AKeyValues);
    if (VarIsArray(AKeyValues)) {
      if (AKeyValues.ElementCount() != 1) return false;
      values[0] = AKeyValues[VarArrayLowBound(AKeyValues, 1)];
    }
    if (VarIsArray(values[0])) return false;
  } else {
    if (!VarIsArray(AKeyValues) || AKeyValues.ElementCount() != Integer(count)) return false;
    const Integer low = VarArrayLowBound(AKeyValues, 1);
    for (Integer i = 0; i < Integer(count); ++i) {
      values.push_back(AKeyValues[low + i]);
      if (VarIsArray(values.back())) return false;
    }
  }
  AKey = count == 1 ? values[0] : VarArrayOf(values);
  return true;
}

Integer TcxDBDataController::FindBufferRecordByKey(const Variant& AKeyValues) {
  Variant key;
  if (!FitKeyValues(AKeyValues, key)) return -1;
  std::vector<TcxCustomDataField*> fields;
  GetKeyFields(fields);
  for (Integer r = 0; r < GetRecordCount(); ++r)
    if (SameDBKeyValues(GetKeyValues(r, fields), key)) return r;
  return -1;
}

Integer TcxDBDataController::FindRecordIndexByKey(const Variant& AKeyValues) {
  if (!FKeyField) return -1;
  Variant key;
  if (!FitKeyValues(AKeyValues, key)) return -1;
  if (IsGridMode()) return FindBufferRecordByKey(key);
  if (!FKeyMapValid) BuildKeyMap();
  auto it = FKeyMap.find(KeyTextOf(key));
  return it == FKeyMap.end() ? -1 : it->second;
}

bool TcxDBDataController::LocateByKey(const Variant& AKeyValues) {
  const Integer r = FindRecordIndexByKey(AKeyValues);
  if (r < 0) {
    Variant key;
    if (!IsGridMode() || !GetDataSet() || !FKeyField || !FitKeyValues(AKeyValues, key)) return false;
    Provider()->LockLocate();
    bool found = false;
    try {
      found = GetDataSet()->Locate(FKeyFieldNames, key, {});
    } catch (...) {
      Provider()->UnlockLocate();
      throw;
    }
    Provider()->UnlockLocate();
    if (found) SyncFocusedRecord();
    return found;
  }
  FocusRecord(r);
  return GetFocusedRecordIndex() == r;
}

// ---- focus and loading --------------------------------------------------------------------------------------------

bool TcxDBDataController::IsGridMode() const { return Provider() && DBProvider()->IsGridMode(); }

bool TcxDBDataController::IsSmartRefresh() const { return Provider() && DBProvider()->IsSmartRefresh(); }

Integer TcxDBDataController::GetActiveRecordIndex() const {
  if (IsGridMode()) return DBProvider()->DataLink()->ActiveRecord();
  return TcxCustomDataController::GetActiveRecordIndex();
}

bool TcxDBDataController::IsDataChangeLocked() const {
  return TcxCustomDataController::IsDataChangeLocked() ||
         (IsGridMode() && GetDataSet() && GetDataSet()->State() == dsInsert);
}

bool TcxDBDataController::SyncDataSetPos(Integer ARecordIndex) {
  if (ARecordIndex < 0) return false;
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return false;
  TcxDBDataProvider* provider = DBProvider();
  if (provider->IsKeyNavigation()) {
    const Variant k = GetRecordId(ARecordIndex);
    if (ARecordIndex == provider->CurrentRecordIndex() && VarSameValue(k, GetDataSetKeyValues())) {
      LeaveEditState();
      return true;
    }
    LeaveEditState();
    const bool found = ds->Locate(FKeyFieldNames, k, {});
    if (found) provider->SetCurrentRecordIndex(ARecordIndex);
    return found;
  }
  LeaveEditState();
  const Integer current = IsGridMode() ? provider->DataLink()->ActiveRecord() : provider->CurrentRecordIndex();
  ds->MoveBy(ARecordIndex - current);
  return true;
}

void TcxDBDataController::SyncFocusedRecord() {
  // A move of the focus made by this controller (FocusRow) leaves the details to it; a move
  // that follows the data set takes the focused record's detail along.
  // Not while a detail level positions this master on the record of its own current record.
  const bool followsDataSet =
      Provider() && DBProvider()->IsSyncMode() && !DataControllerInfo()->IsFocusing() && !FUpdateDataSetPos;
  const Integer before = GetFocusedRecordIndex();
  if (Provider() && DBProvider()->IsSyncMode()) SyncFocusWithDataSet();
  TcxDataListenerLink link(this);
  TcxCustomDataController::SyncFocusedRecord();
  if (followsDataSet && link.DataController() && GetFocusedRecordIndex() != before) MoveSynchronizedDetailToFirst();
}

void TcxDBDataController::LoadStorage() {
  InvalidateKeyMap();
  TcxDBDataProvider* provider = DBProvider();
  TDataSet* ds = GetDataSet();
  Integer found = -1;
  if (!IsGridMode() && ds && ds->Active() && GetDetailMode() == 0) {
    // Records are read in the data set's order: the current record's position is its index.
    const Integer recNo = ds->RecNo();
    found = recNo > 0 ? recNo - 1 : -1;
  }
  provider->SetCurrentRecordIndex(found);
  TcxCustomDataController::LoadStorage();
  provider->ClearPostLocate();
}

bool TcxDBDataController::SourceSearch(const String& AText, bool AForward, bool ANext) {
  auto* field = dynamic_cast<TcxDBDataField*>(FSearchField);
  TField* f = field ? field->DataSetField() : nullptr;
  if (!f) return false;
  Search()->LockSearch();
  bool found = false;
  try {
    found = DBProvider()->FindByText(AText, f, AForward, ANext);
  } catch (...) {
    Search()->UnlockSearch();
    throw;
  }
  Search()->UnlockSearch();
  return found;
}

void TcxDBDataController::DoStorageLoaded() {
  TcxCustomDataController::DoStorageLoaded();
  if (Provider()) DBProvider()->NotifyListeners();
}

void TcxDBDataController::DeleteStoredRecord(Integer ARecordIndex) {
  InvalidateKeyMap();
  TcxCustomDataController::DeleteStoredRecord(ARecordIndex);
}

void TcxDBDataController::ResetStorage() {
  if (!IsGridMode() && Provider()) DBProvider()->DataLink()->SetBufferCount(1);
  InvalidateKeyMap();
  TcxCustomDataController::ResetStorage();
}

// ---- grid-mode selection --------------------------------------------------------------------------------------

TcxDBDataController* TcxDBDataSelection::DBController() const {
  return static_cast<TcxDBDataController*>(FDataController);
}

bool TcxDBDataSelection::IsGridMode() const { return FDataController && DBController()->IsGridMode(); }

void TcxDBDataSelection::ClearAnchor() {
  TcxDataSelection::ClearAnchor();
  FAnchorBookmark.clear();
}

void TcxDBDataSelection::InternalAdd(Integer AIndex, Integer ARowIndex, Integer ARecordIndex, Integer ALevel) {
  TcxDataSelection::InternalAdd(AIndex, ARowIndex, ARecordIndex, ALevel);
  if (!IsGridMode() || FInBulk) return;
  const TBookmarkStr b = GetRowBookmark(ARowIndex);
  if (AIndex < 0 || AIndex >= Integer(FBookmarks.size()))
    FBookmarks.push_back(b);
  else
    FBookmarks.insert(FBookmarks.begin() + AIndex, b);
}

void TcxDBDataSelection::InternalClear() {
  TcxDataSelection::InternalClear();
  FBookmarks.clear();
}

void TcxDBDataSelection::InternalDelete(Integer AIndex) {
  TcxDataSelection::InternalDelete(AIndex);
  if (!IsGridMode() || FInBulk || AIndex < 0 || AIndex >= Integer(FBookmarks.size())) return;
  if (FBookmarks[size_t(AIndex)] == FAnchorBookmark) FAnchorBookmark.clear();
  FBookmarks.erase(FBookmarks.begin() + AIndex);
}

bool TcxDBDataSelection::FindByRow(Integer ARowIndex, Integer& AIndex) const {
  if (!IsGridMode()) return TcxDataSelection::FindByRow(ARowIndex, AIndex);
  return FindBookmark(GetRowBookmark(ARowIndex), AIndex);
}

TBookmarkStr TcxDBDataSelection::GetRowBookmark(Integer ARowIndex) const {
  if (!IsGridMode()) return TBookmarkStr();
  TcxDBDataLink* link = DBController()->DBProvider()->DataLink();
  TDataSet* ds = link->DataSet();
  if (!ds) return TBookmarkStr();
  const Integer saved = link->ActiveRecord();
  link->SetActiveRecord(ARowIndex);
  TBookmarkStr b = ds->Bookmark();
  link->SetActiveRecord(saved);
  return b;
}

bool TcxDBDataSelection::FindBookmark(const TBookmarkStr& ABookmark, Integer& AIndex) const {
  TcxDBDataProvider* provider = DBController()->DBProvider();
  Integer low = 0, high = Integer(FBookmarks.size()) - 1;
  while (low <= high) {
    const Integer middle = low + (high - low) / 2;
    const Integer c = provider->CompareBookmarks(FBookmarks[size_t(middle)], ABookmark);
    if (c < 0)
      low = middle + 1;
    else if (c > 0)
      high = middle - 1;
    else {
      AIndex = middle;
      return true;
    }
  }
  AIndex = low;
  return false;
}

void TcxDBDataSelection::SyncEntryCount() {
  FInBulk = true;
  ResizeEntries(Integer(FBookmarks.size()));
  FInBulk = false;
}

void TcxDBDataSelection::SelectAllRecords() {
  TcxDBDataController* controller = DBController();
  TDataSet* ds = controller->GetDataSet();
  if (!IsGridMode() || !ds) return;
  TcxDBDataProvider* provider = controller->DBProvider();
  provider->BeginLock();
  try {
    provider->SavePosition();
    provider->MoveFirst();
    InternalClear();
    while (!provider->IsEof()) {
      FBookmarks.push_back(ds->Bookmark());
      provider->MoveNext();
    }
    // The last record: MoveNext at the end only sets EOF.
    SyncEntryCount();
  } catch (...) {
    FBookmarks.clear();
    SyncEntryCount();
    provider->RestorePosition();
    provider->EndLock();
    Changed();
    throw;
  }
  provider->RestorePosition();
  provider->EndLock();
  Changed();
  controller->AfterStorageLoad();
}

bool TcxDBDataSelection::FastExtend(const TBookmarkStr& AFrom, const TBookmarkStr& ATo, bool AForward, bool AKeep) {
  if (AKeep || FBookmarks.empty()) return false;
  TcxDBDataProvider* provider = DBController()->DBProvider();
  TDataSet* ds = DBController()->GetDataSet();
  auto same = [provider](const TBookmarkStr& a, const TBookmarkStr& b) { return provider->CompareBookmarks(a, b) == 0; };
  const size_t n = FBookmarks.size();
  if (same(AFrom, ATo)) {
    FBookmarks.clear();
    FBookmarks.push_back(AFrom);
    return true;
  }
  if (AForward) {
    if (n >= 2 && same(FBookmarks[n - 2], ATo)) {
      if (!same(FBookmarks.front(), AFrom)) return false;
      FBookmarks.pop_back();
      return true;
    }
    ds->SetBookmark(ATo);
    ds->Prior();
    if (same(FBookmarks.back(), ds->Bookmark()) && same(FBookmarks.front(), AFrom)) {
      FBookmarks.push_back(ATo);
      return true;
    }
    return false;
  }
  if (n >= 2 && same(FBookmarks[1], AFrom)) {
    if (!same(FBookmarks.back(), ATo)) return false;
    FBookmarks.erase(FBookmarks.begin());
    return true;
  }
  ds->SetBookmark(AFrom);
  ds->Next();
  if (same(FBookmarks.front(), ds->Bookmark()) && same(FBookmarks.back(), ATo)) {
    FBookmarks.insert(FBookmarks.begin(), AFrom);
    return true;
  }
  return false;
}

void TcxDBDataSelection::FullRange(const TBookmarkStr& AFrom, const TBookmarkStr& ATo, bool AKeep) {
  TcxDBDataController* controller = DBController();
  TcxDBDataProvider* provider = controller->DBProvider();
  TDataSet* ds = controller->GetDataSet();
  if (!AKeep) FBookmarks.clear();
  // One walk from AFrom to ATo merged with the bookmarks already selected (both in the data
  // set's order) into a new list: each bookmark is placed once, never inserted one by one.
  std::vector<TBookmarkStr> merged;
  merged.reserve(FBookmarks.size());
  size_t i = 0;
  ds->SetBookmark(AFrom);
  for (;;) {
    const TBookmarkStr c = ds->Bookmark();
    while (i < FBookmarks.size() && provider->CompareBookmarks(FBookmarks[i], c) < 0) merged.push_back(FBookmarks[i++]);
    if (i < FBookmarks.size() && provider->CompareBookmarks(FBookmarks[i], c) == 0) ++i;
    merged.push_back(c);
    if (provider->CompareBookmarks(c, ATo) >= 0) break;
    ds->Next();
    if (ds->Eof() && ds->Bookmark() == c) break;
  }
  while (i < FBookmarks.size()) merged.push_back(FBookmarks[i++]);
  FBookmarks.swap(merged);
}

void TcxDBDataSelection::SelectRange(const TBookmarkStr& ABookmark, bool AKeepSelection) {
  TcxDBDataController* controller = DBController();
  TDataSet* ds = controller->GetDataSet();
  if (!IsGridMode() || !ds || (ds->State() == dsInsert && ds->Eof())) return;
  TcxDBDataProvider* provider = controller->DBProvider();
  provider->BeginLock();
  try {
    provider->SavePosition();
    TBookmarkStr from = FAnchorBookmark, to = ABookmark;
    const bool forward = provider->CompareBookmarks(from, to) < 0;
    if (!forward) std::swap(from, to);
    if (!FastExtend(from, to, forward, AKeepSelection)) FullRange(from, to, AKeepSelection);
    SyncEntryCount();
  } catch (...) {
    FBookmarks.clear();
    SyncEntryCount();
    provider->RestorePosition();
    provider->EndLock();
    Changed();
    throw;
  }
  provider->RestorePosition();
  provider->EndLock();
  Changed();
  controller->AfterStorageLoad();
}

bool TcxDBDataSelection::DropInvalidBookmarks() {
  TcxDBDataProvider* provider = DBController()->DBProvider();
  // Compacts the list in one pass (the entries follow the list's length).
  size_t kept = 0;
  for (size_t i = 0; i < FBookmarks.size(); ++i) {
    const TBookmarkStr& b = FBookmarks[i];
    if (b.empty() || !provider->BookmarkValid(b)) {
      if (b == FAnchorBookmark) FAnchorBookmark.clear();
      continue;
    }
    if (kept != i) FBookmarks[kept] = std::move(FBookmarks[i]);
    ++kept;
  }
  const bool dropped = kept != FBookmarks.size();
  FBookmarks.resize(kept);
  if (dropped) {
    SyncEntryCount();
    Changed();
  }
  return dropped;
}

TcxCustomDataRelation* TcxDBDataController::NewRelation(TcxCustomDataRelationList* AList, TObject* AItem) {
  return new TcxDBDataRelation(AList, AItem);
}

void TcxDBDataController::SetDetailKeyNames(const String& AValue) {
  if (AValue == FDetailKeyNames) return;
  FDetailKeyNames = AValue;
  if (GetMasterRelation()) GetMasterRelation()->Changed();
}

void TcxDBDataController::SetMasterKeyNames(const String& AValue) {
  if (AValue == FMasterKeyNames) return;
  FMasterKeyNames = AValue;
  auto* relation = dynamic_cast<TcxDBDataRelation*>(GetMasterRelation());
  if (relation && GetDetailMode() == 1) relation->BindMasterKeyFields(FMasterKeyNames);
}

void TcxDBDataController::SetMasterRelation(TcxCustomDataRelation* ARelation, Integer AMasterRecordIndex) {
  BeginUpdate();
  try {
    TcxCustomDataController::SetMasterRelation(ARelation, AMasterRecordIndex);
    auto* relation = dynamic_cast<TcxDBDataRelation*>(ARelation);
    if (relation && AMasterRecordIndex == -1 && !FMasterKeyNames.empty()) relation->BindMasterKeyFields(FMasterKeyNames);
    FMasterDetailKeyValues =
        relation && AMasterRecordIndex >= 0 ? relation->MasterKeyValues(AMasterRecordIndex) : Variant();
    if (relation && AMasterRecordIndex >= 0) DoLayoutChanged(2);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

bool TcxDBDataController::IsSQLDetailPending() const {
  if (GetDetailMode() == 0 || !FModeSettings->DetailInSQLMode()) return false;
  if (!FModeSettings->DetailSynchronized()) return true;
  if (DBProvider()->IsDataSetCurrent() || DBKeyValuesEmpty(FMasterDetailKeyValues)) return false;
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return false;
  try {
    return ds->IsEmpty() || !SameDBKeyValues(ds->FieldValues(FDetailKeyNames), FMasterDetailKeyValues);
  } catch (const EDatabaseError&) {
    return true;
  }
}

TClass TcxDBDataController::GetSelectionClass() const { return TcxDBDataSelection::StaticClass(); }

TcxDBDataSelection* TcxDBDataController::DBSelection() const {
  return dynamic_cast<TcxDBDataSelection*>(DataControllerInfo()->Selection());
}

void TcxDBDataController::SelectAll() {
  if (!IsGridMode() || !DBSelection()) {
    TcxCustomDataController::SelectAll();
    return;
  }
  if (IsSingleSelect()) return;
  BeginUpdate();
  try {
    DBSelection()->SelectAllRecords();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxDBDataController::SelectFromAnchor(Integer ARowIndex, bool AKeepSelection) {
  if (!IsGridMode() || !DBSelection()) {
    TcxCustomDataController::SelectFromAnchor(ARowIndex, AKeepSelection);
    return;
  }
  if (IsSingleSelect() || ARowIndex < 0 || ARowIndex >= GetRowCount()) return;
  if (DBSelection()->AnchorBookmark().empty()) return;
  BeginUpdate();
  try {
    DBSelection()->SelectRange(DBSelection()->GetRowBookmark(GetRowInfo(ARowIndex).RecordIndex), AKeepSelection);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxDBDataController::SetSelectionAnchor(Integer ARowIndex) {
  if (!IsGridMode() || !DBSelection()) {
    TcxCustomDataController::SetSelectionAnchor(ARowIndex);
    return;
  }
  if (ARowIndex < 0 || ARowIndex >= GetRowCount()) return;
  DBSelection()->SetAnchorBookmark(DBSelection()->GetRowBookmark(GetRowInfo(ARowIndex).RecordIndex));
}

Integer TcxDBDataController::GetSelectionAnchorRowIndex() const {
  if (!IsGridMode()) return TcxCustomDataController::GetSelectionAnchorRowIndex();
  return -1;
}

bool TcxDBDataController::IsSelectionAnchorSet() const {
  if (!IsGridMode() || !DBSelection()) return TcxCustomDataController::IsSelectionAnchorSet();
  return !DBSelection()->AnchorBookmark().empty();
}

Integer TcxDBDataController::GetSelectedRowIndex(Integer AIndex) const {
  if (!IsGridMode() || !DBSelection() || IsSingleSelect()) return TcxCustomDataController::GetSelectedRowIndex(AIndex);
  TcxDBDataSelection* selection = DBSelection();
  if (AIndex < 0 || AIndex >= Integer(selection->Bookmarks().size())) return -1;
  const Integer rows = DBProvider()->DataLink()->RecordCount();
  if (rows == 0) return -1;
  TcxDBDataProvider* provider = DBProvider();
  const TBookmarkStr& b = selection->Bookmarks()[size_t(AIndex)];
  if (provider->CompareBookmarks(selection->GetRowBookmark(0), b) > 0 ||
      provider->CompareBookmarks(b, selection->GetRowBookmark(rows - 1)) > 0)
    return -1;
  for (Integer row = 0; row < rows; ++row)
    if (selection->GetRowBookmark(row) == b) return GetRowIndexByRecordIndex(row);
  return -1;
}

TBookmarkStr TcxDBDataController::GetSelectedBookmark(Integer AIndex) const {
  if (!IsGridMode()) throw EcxInvalidDataControllerOperation("DataController not in GridMode");
  if (IsSingleSelect()) return GetDataSet() ? GetDataSet()->Bookmark() : TBookmarkStr();
  return DBSelection()->Bookmarks().at(size_t(AIndex));
}

TBookmarkStr TcxDBDataController::GetAnchorBookmark() const {
  if (!IsGridMode()) throw EcxInvalidDataControllerOperation("DataController not in GridMode");
  return DBSelection()->AnchorBookmark();
}

void TcxDBDataProvider::DeleteSelected() {
  TcxDBDataController* controller = DBController();
  TDataSet* ds = DataSet();
  if (!controller->IsGridMode() || !ds || !controller->DBSelection()) {
    TcxCustomDataProvider::DeleteSelected();
    return;
  }
  TcxDBDataSelection* selection = controller->DBSelection();
  ds->DisableControls();
  try {
    for (Integer i = Integer(selection->Bookmarks().size()) - 1; i >= 0; --i) {
      const TBookmarkStr b = selection->Bookmarks()[size_t(i)];
      if (ds->BookmarkValid(b)) {
        ds->SetBookmark(b);
        ds->Delete();
      }
      selection->Delete(i);
    }
  } catch (...) {
    ds->EnableControls();
    throw;
  }
  ds->EnableControls();
}
