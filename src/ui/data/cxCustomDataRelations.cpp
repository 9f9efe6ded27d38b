// Master-detail relations and detail objects.
//
// Each record's detail object lives in an internal field of the Object value type, so it is
// owned by the record and travels with it through sorting, filtering and deletion.

#include "ui/data/cxCustomDataRelations.h"

#include <algorithm>

#include "ui/data/cxCustomData.h"

// ---- detail object ----------------------------------------------------------------------------

void TcxDetailObject::FreeInfo(Integer AIndex) {
  if (AIndex >= 0 && AIndex < InfoCount()) FInfos[size_t(AIndex)].reset();
}

void TcxDetailObject::SyncWithRelations(TcxCustomDataRelationList* AList) {
  const Integer count = AList->Count();
  if (InfoCount() < count) FInfos.resize(size_t(count));
  if (count == 0) {
    ActiveRelationIndex = -1;
    return;
  }
  ActiveRelationIndex = std::clamp<Integer>(ActiveRelationIndex, 0, count - 1);
  if (!AList->GetRelation(ActiveRelationIndex)->DetailDataController())
    for (Integer i = 0; i < count; ++i)
      if (AList->GetRelation(i)->DetailDataController()) {
        ActiveRelationIndex = i;
        break;
      }
}

TcxDetailInfoObject* TcxDetailObject::GetInfo(Integer AIndex) const {
  return AIndex >= 0 && AIndex < InfoCount() ? FInfos[size_t(AIndex)].get() : nullptr;
}

bool TcxDetailObject::HasNoLinkObjects() const {
  for (const auto& info : FInfos)
    if (info && info->LinkObject) return false;
  return true;
}

TObject* TcxDetailObject::GetLinkObject(Integer AIndex) const {
  TcxDetailInfoObject* info = GetInfo(AIndex);
  return info ? info->LinkObject.get() : nullptr;
}

void TcxDetailObject::SetLinkObject(Integer AIndex, TObject* AObject) {
  if (AIndex < 0) return;
  if (InfoCount() <= AIndex) FInfos.resize(size_t(AIndex) + 1);
  if (!FInfos[size_t(AIndex)]) FInfos[size_t(AIndex)] = std::make_unique<TcxDetailInfoObject>();
  FInfos[size_t(AIndex)]->LinkObject.reset(AObject);
}

bool TcxDetailObject::ResetChangedFlags() {
  bool any = false;
  for (auto& info : FInfos)
    if (info && info->Changed) {
      info->Changed = false;
      any = true;
    }
  return any;
}

// ---- relation --------------------------------------------------------------------------------------

TcxCustomDataRelation::TcxCustomDataRelation(TcxCustomDataRelationList* ARelationList, TObject* AItem)
    : FItem(AItem), FRelationList(ARelationList) {}

TcxCustomDataRelation::~TcxCustomDataRelation() {
  if (FDetailDataController) {
    TcxCustomDataController* detail = FDetailDataController;
    FDetailDataController = nullptr;
    detail->BeginUpdate();
    detail->SetMasterRelation(nullptr, -1);
    detail->EndUpdate();
  }
  while (!FRecordDetails.empty()) {
    TcxCustomDataController* detail = FRecordDetails.back();
    FRecordDetails.pop_back();
    detail->SetMasterRelation(nullptr, -1);
  }
  if (FRelationList) FRelationList->RemoveRelation(this);
}

void TcxCustomDataRelation::AttachRecordDetail(TcxCustomDataController* ADetail) {
  if (std::find(FRecordDetails.begin(), FRecordDetails.end(), ADetail) == FRecordDetails.end())
    FRecordDetails.push_back(ADetail);
}

void TcxCustomDataRelation::DetachRecordDetail(TcxCustomDataController* ADetail) {
  std::erase(FRecordDetails, ADetail);
}

void TcxCustomDataRelation::Changed() {
  if (FRelationList) FRelationList->Changed(this);
}

TcxCustomDataController* TcxCustomDataRelation::MasterController() const {
  return FRelationList ? FRelationList->DataController() : nullptr;
}

Integer TcxCustomDataRelation::Index() const {
  if (!FRelationList) return -1;
  const auto& items = FRelationList->FItems;
  auto it = std::find(items.begin(), items.end(), this);
  return it == items.end() ? -1 : Integer(it - items.begin());
}

// ---- relation list -----------------------------------------------------------------------------------

TcxCustomDataRelationList::~TcxCustomDataRelationList() {
  FLockCount = 1;  // no updates while the relations go
  while (!FItems.empty()) delete FItems.back();
}

void TcxCustomDataRelationList::EndUpdate() {
  if (FLockCount > 0) --FLockCount;
  if (FLockCount == 0) Changed(nullptr);
}

void TcxCustomDataRelationList::Clear() {
  BeginUpdate();
  while (!FItems.empty()) delete FItems.back();
  EndUpdate();
}

TcxCustomDataRelation* TcxCustomDataRelationList::FindByItem(TObject* AItem) const {
  for (TcxCustomDataRelation* r : FItems)
    if (r->Item() == AItem) return r;
  return nullptr;
}

TcxCustomDataRelation* TcxCustomDataRelationList::Add(TObject* AItem) {
  TcxCustomDataRelation* relation =
      FDataController ? FDataController->NewRelation(this, AItem) : new TcxCustomDataRelation(this, AItem);
  AddRelation(relation);
  return relation;
}

void TcxCustomDataRelationList::AddRelation(TcxCustomDataRelation* ARelation) {
  FItems.push_back(ARelation);
  ARelation->FRelationList = this;
  Changed(ARelation);
}

void TcxCustomDataRelationList::RemoveRelation(TcxCustomDataRelation* ARelation) {
  auto it = std::find(FItems.begin(), FItems.end(), ARelation);
  if (it == FItems.end()) return;
  const Integer index = Integer(it - FItems.begin());
  // Detail controllers made for this level lose their master.
  if (FDetailField && FDataController)
    for (Integer r = 0; r < FDataController->GetRecordCount(); ++r)
      if (TcxDetailObject* d = StoredDetailObject(r))
        if (TObject* link = d->GetLinkObject(index))
          if (TcxCustomDataController* detail = FDataController->GetDetailDataControllerOf(link))
            detail->SetMasterRelation(nullptr, -1);
  FItems.erase(it);
  ARelation->FRelationList = nullptr;
  Changed(nullptr);
}

void TcxCustomDataRelationList::Changed(TcxCustomDataRelation*) {
  if (FLockCount == 0) Update();
}

void TcxCustomDataRelationList::Update() {
  TcxCustomDataController* dc = FDataController;
  if (!dc || dc->IsDestroying()) return;
  dc->BeginUpdate();
  try {
    if (FItems.empty()) {
      if (FDetailField) {
        TcxCustomDataField* field = FDetailField;
        FDetailField = nullptr;
        delete field;  // frees every record's detail object with its values
      }
    } else if (FDetailField) {
      ClearAllDetailLinks();
    } else {
      FDetailField = dc->AddInternalField();
      FDetailField->ChangeValueType(TcxObjectValueType::Class());
    }
  } catch (...) {
    dc->EndUpdate();
    throw;
  }
  dc->EndUpdate();
}

void TcxCustomDataRelationList::FieldRemoved(TcxCustomDataField* AField) {
  if (AField == FDetailField) FDetailField = nullptr;
  for (TcxCustomDataRelation* r : FItems) r->FieldRemoved(AField);
}

TcxDetailObject* TcxCustomDataRelationList::StoredDetailObject(Integer ARecordIndex) {
  if (!FDetailField || !FDetailField->ValueDef()) return nullptr;
  const Variant v = FDataController->DataStorage()->ValueOf(ARecordIndex, FDetailField->ValueDef());
  if (v.IsNull() || v.IsEmpty()) return nullptr;
  return reinterpret_cast<TcxDetailObject*>(NativeInt(v.AsInt64()));
}

void TcxCustomDataRelationList::StoreDetailObject(Integer ARecordIndex, TcxDetailObject* AObject) {
  TcxDataStorage* storage = FDataController->DataStorage();
  if (AObject)
    storage->PutValue(ARecordIndex, FDetailField->ValueDef(), Variant(static_cast<long long>(NativeInt(AObject))));
  else
    storage->PutValue(ARecordIndex, FDetailField->ValueDef(), Null());
}

bool TcxCustomDataRelationList::HasNoDetailControllers() const {
  for (TcxCustomDataRelation* r : FItems)
    if (r->DetailDataController()) return false;
  return true;
}

TcxDetailObject* TcxCustomDataRelationList::GetDetailObject(Integer ARecordIndex) {
  FDataController->CheckRecordRange(ARecordIndex);
  if (!FDetailField) return nullptr;
  TcxDetailObject* d = StoredDetailObject(ARecordIndex);
  // Details are enabled by the level's pattern: a detail controller made for a master record
  // has no pattern controllers of its own below it.
  TcxCustomDataController* pattern = FDataController->GetPatternController();
  TcxCustomDataRelationList* patternList = pattern == FDataController ? this : pattern->Relations();
  if (!patternList->HasNoDetailControllers()) {
    if (!d) {
      d = new TcxDetailObject();
      d->ActiveRelationIndex = FDataController->GetDefaultActiveRelationIndex();
      StoreDetailObject(ARecordIndex, d);
    }
    d->SyncWithRelations(this);
    return d;
  }
  if (d) StoreDetailObject(ARecordIndex, nullptr);  // the storage frees it
  return nullptr;
}

bool TcxCustomDataRelationList::ClearDetailLinks(Integer ARecordIndex, Integer ARelationIndex) {
  FDataController->CheckRecordRange(ARecordIndex);
  TcxDetailObject* d = StoredDetailObject(ARecordIndex);
  if (!d) return false;
  if (ARelationIndex == -1)
    d->ClearInfoObjects();
  else
    d->FreeInfo(ARelationIndex);
  return true;
}

void TcxCustomDataRelationList::ClearAllDetailLinks() {
  if (!FDetailField) return;
  for (Integer r = 0; r < FDataController->GetRecordCount(); ++r)
    if (TcxDetailObject* d = StoredDetailObject(r)) d->ClearInfoObjects();
}

bool TcxCustomDataRelationList::HasDetailLink(Integer ARecordIndex, Integer ARelationIndex) {
  FDataController->CheckRecordRange(ARecordIndex);
  TcxDetailObject* d = StoredDetailObject(ARecordIndex);
  if (!d) return false;
  if (ARelationIndex == -1) return !d->HasNoLinkObjects();
  return d->GetLinkObject(ARelationIndex) != nullptr;
}
