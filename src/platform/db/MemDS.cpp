#include "platform/db/MemDS.h"

#include <algorithm>

#include "platform/db/DBFilter.h"
#include "platform/rtl/SysUtils.h"

using bx_db::TRecordId;

void TMemoryDataSet::PublishProperties(TPublisher<TMemoryDataSet>& P) {
  P.Property("IndexFieldNames", &TMemoryDataSet::IndexFieldNames, &TMemoryDataSet::SetIndexFieldNames);
}

// Tells its detail set of every move and change of the master.
class TMemoryMasterLink : public TDataLink {
public:
  explicit TMemoryMasterLink(TMemoryDataSet* ADetail) : FDetail(ADetail) {}

protected:
  void ActiveChanged() override { FDetail->MasterChanged(); }
  void DataSetChanged() override { FDetail->MasterChanged(); }
  void RecordChanged(TField* AField) override {
    if (!AField) FDetail->MasterChanged();
  }

private:
  TMemoryDataSet* FDetail;
};

TMemoryDataSet::TMemoryDataSet(TComponent* AOwner) : TDataSet(AOwner), FMasterLink(std::make_unique<TMemoryMasterLink>(this)) {
  FRecords.emplace_back();
}

TMemoryDataSet::~TMemoryDataSet() {
  BeforeDestruction();
  FMasterLink->SetDataSource(nullptr);
  Close();
}

// ---- master and detail -----------------------------------------------------------------------------

TDataSource* TMemoryDataSet::MasterSource() const { return FMasterLink->DataSource(); }

void TMemoryDataSet::SetMasterSource(TDataSource* AValue) {
  if (AValue == MasterSource()) return;
  // A master chain that comes back to this set would tell its changes round for ever.
  std::vector<const TDataSet*> met;
  for (TDataSet* master = AValue ? AValue->DataSet() : nullptr; master; master = master->DataSource() ? master->DataSource()->DataSet() : nullptr) {
    if (master == this) throw EDatabaseError("Circular datalinks are not allowed");
    if (std::find(met.begin(), met.end(), master) != met.end()) break;
    met.push_back(master);
  }
  FMasterLink->SetDataSource(AValue);
  MasterChanged();
}

void TMemoryDataSet::SetMasterFields(const String& AValue) {
  if (AValue == FMasterFields) return;
  FMasterFields = AValue;
  MasterChanged();
}

void TMemoryDataSet::ReadMasterValues() {
  FMasterValues.clear();
  TDataSet* master = FMasterLink->DataSet();
  FHasMasterRecord = master && master->Active() && !master->IsEmpty();
  if (!FHasMasterRecord) return;
  size_t pos = 0;
  while (pos < FMasterFields.size()) FMasterValues.push_back(master->FieldByName(ExtractFieldName(FMasterFields, pos))->Value());
}

bool TMemoryDataSet::MasterAccepts(const std::vector<Variant>& AValues) const {
  if (!MasterSource()) return true;
  if (!FHasMasterRecord) return false;
  const size_t n = std::min(FMasterValues.size(), FIndexDefs.size());
  for (size_t i = 0; i < n; ++i) {
    const Variant& m = FMasterValues[i];
    const Variant& v = AValues[size_t(FIndexDefs[i])];
    if (m.IsNull() || v.IsNull() || bx_db::CompareFieldValues(v, m, false) != 0) return false;
  }
  return true;
}

void TMemoryDataSet::MasterChanged() {
  if (!Active()) return;
  ReadMasterValues();
  ReapplyFilter();
}

TMemoryDataSet::TRecord* TMemoryDataSet::Find(TRecordId AId) const {
  if (AId <= 0 || size_t(AId) >= FRecords.size()) return nullptr;
  return FRecords[size_t(AId)].get();
}

Integer TMemoryDataSet::CursorCount() const { return FView.Count(); }

TRecordId TMemoryDataSet::CursorRecord(Integer APos) const {
  const auto* node = FView.At(APos);
  return node ? node->Id : 0;
}

Integer TMemoryDataSet::CursorPosition(TRecordId AId) const {
  TRecord* r = Find(AId);
  return r && r->View ? FView.PositionOf(r->View) : -1;
}

const std::vector<Variant>& TMemoryDataSet::CursorValues(TRecordId AId) const {
  static const std::vector<Variant> none;
  TRecord* r = Find(AId);
  return r ? r->Values : none;
}

// ---- order ---------------------------------------------------------------------------------------

void TMemoryDataSet::ParseIndexFields() {
  FIndexDefs.clear();
  size_t pos = 0;
  while (pos < FIndexFieldNames.size()) {
    String name = ExtractFieldName(FIndexFieldNames, pos);
    Integer def = FieldDefs()->IndexOf(name);
    if (def < 0) throw EDatabaseError("Field '" + name + "' not found");
    FIndexDefs.push_back(def);
  }
}

Integer TMemoryDataSet::IndexCompare(const std::vector<Variant>& A, const std::vector<Variant>& B) const {
  for (Integer def : FIndexDefs) {
    Integer c = bx_db::CompareFieldValues(A[size_t(def)], B[size_t(def)], false);
    if (c) return c;
  }
  return 0;
}

bool TMemoryDataSet::ViewLess(TRecordId A, TRecordId B) const {
  TRecord* a = Find(A);
  TRecord* b = Find(B);
  Integer c = IndexCompare(a->Values, b->Values);
  if (c) return c < 0;
  return FNatural.PositionOf(a->Natural) < FNatural.PositionOf(b->Natural);
}

void TMemoryDataSet::RebuildView() {
  FView.Clear();
  std::vector<TRecordId> natural;
  FNatural.CollectIds(natural);
  std::vector<TRecordId> ids;
  ids.reserve(natural.size());
  for (TRecordId id : natural) {
    TRecord* r = Find(id);
    r->View = nullptr;
    if (Accepts(r->Values)) ids.push_back(id);
  }
  if (!FIndexDefs.empty())
    std::stable_sort(ids.begin(), ids.end(),
                     [this](TRecordId a, TRecordId b) { return IndexCompare(Find(a)->Values, Find(b)->Values) < 0; });
  std::vector<bx_db::TOrderTree::Node*> nodes;
  FView.Build(ids, &nodes);
  for (size_t i = 0; i < ids.size(); ++i) Find(ids[i])->View = nodes[i];
}

void TMemoryDataSet::InsertIntoView(TRecordId AId, Integer APos) {
  TRecord* r = Find(AId);
  if (!Accepts(r->Values)) return;
  Integer pos = APos;
  if (!FIndexDefs.empty())
    pos = FView.LowerBound([this, AId](TRecordId existing) { return ViewLess(existing, AId); });
  r->View = FView.InsertAt(pos, AId);
}

void TMemoryDataSet::SetIndexFieldNames(const String& AValue) {
  if (AValue == FIndexFieldNames) return;
  const String old = FIndexFieldNames;
  FIndexFieldNames = AValue;
  if (!Active()) return;
  try {
    CheckBrowseMode();
    ParseIndexFields();
  } catch (...) {
    FIndexFieldNames = old;
    ParseIndexFields();
    throw;
  }
  RebuildView();
  CursorOrderChanged();
}

void TMemoryDataSet::InternalOpen() {
  ParseIndexFields();
  ReadMasterValues();
  const size_t width = size_t(FieldDefs()->Count());
  for (auto& r : FRecords)
    if (r && r->Values.size() != width) r->Values.resize(width, Null());
  FValueIndexes.clear();
  RebuildView();
}

void TMemoryDataSet::InternalClose() {
  FView.Clear();
  for (auto& r : FRecords)
    if (r) r->View = nullptr;
  FValueIndexes.clear();
}

void TMemoryDataSet::CursorRefilter() {
  RebuildView();
}

// ---- changes ----------------------------------------------------------------------------------------

void TMemoryDataSet::NumberAutoInc(std::vector<Variant>& AValues) {
  for (Integer i = 0; i < FieldDefs()->Count() && size_t(i) < AValues.size(); ++i) {
    if (FieldDefs()->Items(i)->DataType() != ftAutoInc) continue;
    Variant& v = AValues[size_t(i)];
    if (v.IsNull() || v.IsEmpty())
      v = Variant(Integer(++FAutoIncValue));
    else
      FAutoIncValue = std::max(FAutoIncValue, v.AsInt64());
  }
}

TRecordId TMemoryDataSet::CursorInsert(Integer APos, std::vector<Variant> AValues) {
  AValues.resize(size_t(FieldDefs()->Count()), Null());
  NumberAutoInc(AValues);
  const TRecordId id = TRecordId(FRecords.size());
  auto record = std::make_unique<TRecord>();
  record->Values = std::move(AValues);
  // The natural order follows the user's place: before the record now at APos.
  Integer naturalPos = FNatural.Count();
  if (APos < FView.Count() && FIndexDefs.empty()) {
    const auto* before = FView.At(APos);
    naturalPos = FNatural.PositionOf(Find(before->Id)->Natural);
  }
  FRecords.push_back(std::move(record));
  TRecord* r = FRecords.back().get();
  r->Natural = FNatural.InsertAt(naturalPos, id);
  ++FStoredCount;
  InsertIntoView(id, APos);
  IndexAdd(id, r->Values);
  return id;
}

void TMemoryDataSet::CursorUpdate(TRecordId AId, std::vector<Variant> AValues) {
  TRecord* r = Find(AId);
  if (!r) throw EDatabaseError("Record not found");
  AValues.resize(size_t(FieldDefs()->Count()), Null());
  IndexRemove(AId, r->Values);
  Integer pos = -1;
  if (r->View) {
    pos = FView.PositionOf(r->View);
    FView.Erase(r->View);
    r->View = nullptr;
  }
  r->Values = std::move(AValues);
  NumberAutoInc(r->Values);
  InsertIntoView(AId, pos < 0 ? FView.Count() : pos);
  IndexAdd(AId, r->Values);
}

void TMemoryDataSet::CursorDelete(TRecordId AId) {
  TRecord* r = Find(AId);
  if (!r) return;
  IndexRemove(AId, r->Values);
  if (r->View) FView.Erase(r->View);
  FNatural.Erase(r->Natural);
  FRecords[size_t(AId)].reset();
  --FStoredCount;
}

void TMemoryDataSet::EmptyDataSet() {
  if (Active()) CheckBrowseMode();
  FView.Clear();
  FNatural.Clear();
  FRecords.clear();
  FRecords.emplace_back();
  FStoredCount = 0;
  FValueIndexes.clear();
  if (Active()) CursorOrderChanged();
}

void TMemoryDataSet::AppendRecord(const std::vector<Variant>& AValues) {
  Append();
  for (size_t i = 0; i < AValues.size() && Integer(i) < Fields()->Count(); ++i) {
    TField* f = Fields()->Fields(Integer(i));
    if (f->FieldKind() == fkData && !f->ReadOnly()) f->SetValue(AValues[i]);
  }
  Post();
}

void TMemoryDataSet::AddRecords(std::vector<std::vector<Variant>> ARecords) {
  CheckInactive();
  const size_t width = size_t(FieldDefs()->Count());
  std::vector<TRecordId> natural;
  FNatural.CollectIds(natural);
  for (auto& values : ARecords) {
    values.resize(width, Null());
    NumberAutoInc(values);
    auto record = std::make_unique<TRecord>();
    record->Values = std::move(values);
    natural.push_back(TRecordId(FRecords.size()));
    FRecords.push_back(std::move(record));
    ++FStoredCount;
  }
  std::vector<bx_db::TOrderTree::Node*> nodes;
  FNatural.Build(natural, &nodes);
  for (size_t i = 0; i < natural.size(); ++i) Find(natural[i])->Natural = nodes[i];
}

// ---- value indexes ------------------------------------------------------------------------------------

String TMemoryDataSet::IndexKey(const TValueIndex& AIndex, const std::vector<Variant>& AValues) const {
  String key;
  for (Integer def : AIndex.Defs) {
    String part = bx_db::ValueKeyText(AValues[size_t(def)], AIndex.CaseInsensitive);
    key += IntToStr(Int64(part.size()));
    key += ':';
    key += part;
  }
  return key;
}

void TMemoryDataSet::IndexAdd(TRecordId AId, const std::vector<Variant>& AValues) {
  for (auto& index : FValueIndexes) index->Map[IndexKey(*index, AValues)].push_back(AId);
}

void TMemoryDataSet::IndexRemove(TRecordId AId, const std::vector<Variant>& AValues) {
  for (auto& index : FValueIndexes) {
    auto it = index->Map.find(IndexKey(*index, AValues));
    if (it == index->Map.end()) continue;
    auto& ids = it->second;
    ids.erase(std::remove(ids.begin(), ids.end(), AId), ids.end());
    if (ids.empty()) index->Map.erase(it);
  }
}

TRecordId TMemoryDataSet::CursorFind(const std::vector<Integer>& ADefs, const std::vector<Variant>& AValues,
                                     TLocateOptions AOptions) const {
  if (AOptions.Contains(loPartialKey)) return TDataSet::CursorFind(ADefs, AValues, AOptions);
  const bool ci = AOptions.Contains(loCaseInsensitive);
  TValueIndex* index = nullptr;
  for (auto& candidate : FValueIndexes)
    if (candidate->Defs == ADefs && candidate->CaseInsensitive == ci) {
      index = candidate.get();
      break;
    }
  if (!index) {
    auto created = std::make_unique<TValueIndex>();
    created->Defs = ADefs;
    created->CaseInsensitive = ci;
    for (size_t id = 1; id < FRecords.size(); ++id)
      if (FRecords[id]) created->Map[IndexKey(*created, FRecords[id]->Values)].push_back(TRecordId(id));
    index = created.get();
    FValueIndexes.push_back(std::move(created));
  }
  std::vector<Variant> probe(size_t(FieldDefs()->Count()), Null());
  for (size_t i = 0; i < ADefs.size(); ++i) probe[size_t(ADefs[i])] = AValues[i];
  auto it = index->Map.find(IndexKey(*index, probe));
  if (it == index->Map.end()) return 0;
  // The first of the candidates in the current order.
  TRecordId best = 0;
  Integer bestPos = -1;
  for (TRecordId id : it->second) {
    Integer pos = CursorPosition(id);
    if (pos >= 0 && (bestPos < 0 || pos < bestPos)) {
      best = id;
      bestPos = pos;
    }
  }
  return best;
}

// ---- query ----------------------------------------------------------------------------------------------

void TMemoryQuery::PublishProperties(TPublisher<TMemoryQuery>& P) {
  P.Property("Params", &TMemoryQuery::Params, &TMemoryQuery::SetParams);
}

TMemoryQuery::TMemoryQuery(TComponent* AOwner) : TMemoryDataSet(AOwner), FParams(std::make_unique<TParams>(this)) {}

TMemoryQuery::~TMemoryQuery() {
  BeforeDestruction();
  Close();
}

void TMemoryQuery::SetParams(TParams* AValue) {
  if (AValue) FParams->Assign(AValue);
}

void TMemoryQuery::InternalOpen() {
  FParamDefs.clear();
  for (Integer i = 0; i < FParams->Count(); ++i) {
    TParam* p = FParams->Items(i);
    Integer def = FieldDefs()->IndexOf(p->Name());
    if (def < 0) throw EDatabaseError("Parameter '" + p->Name() + "' names no field");
    Variant value = p->Value();
    try {
      value = ConvertForDef(def, value);
    } catch (const EDatabaseError&) {
      value = Null();  // a value no field holds: the query keeps no record
    }
    FParamDefs.emplace_back(def, value);
  }
  TMemoryDataSet::InternalOpen();
}

bool TMemoryQuery::Accepts(const std::vector<Variant>& AValues) const {
  for (const auto& [def, value] : FParamDefs) {
    if (value.IsNull() || value.IsEmpty()) return false;
    if (bx_db::CompareFieldValues(AValues[size_t(def)], value, false) != 0) return false;
  }
  return TMemoryDataSet::Accepts(AValues);
}
