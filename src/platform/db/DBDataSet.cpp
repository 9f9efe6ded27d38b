// The data set: states, navigation, windows of the links, bookmarks, locating, editing,
// filter and notifications; the data source and the data link.

#include <algorithm>
#include <cstdio>

#include "platform/db/DB.h"
#include "platform/db/DBFilter.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"

using bx_db::TRecordId;

namespace {
[[noreturn]] void DataSetError(const String& AMessage) { throw EDatabaseError(AMessage); }

bool IsEditingState(TDataSetState AState) { return AState == dsEdit || AState == dsInsert || AState == dsSetKey; }
}  // namespace

// ---- TDataSet -----------------------------------------------------------------------------------

void TDataSet::PublishProperties(TPublisher<TDataSet>& P) {
  P.Property("Filter", &TDataSet::Filter, &TDataSet::SetFilter);
  P.Property("Filtered", &TDataSet::Filtered, &TDataSet::SetFiltered).Default(false);
  P.Property("FieldDefs", &TDataSet::FieldDefs, &TDataSet::SetFieldDefs);
}

TDataSet::TDataSet(TComponent* AOwner)
    : TComponent(AOwner),
      FFields(std::make_unique<TFields>(this)),
      FAggFields(std::make_unique<TFields>(this)),
      FFieldDefs(std::make_unique<TFieldDefs>(this)),
      FAlive(std::make_shared<bool>(true)) {}

TDataSet::~TDataSet() {
  *FAlive = false;
  SetDataSetField(nullptr);
  // Descendants close in their own destructors (the cursor is theirs); what is left here
  // needs no virtual call.
  FState = dsInactive;
  std::vector<TDataSource*> sources = FDataSources;
  for (TDataSource* source : sources) source->SetDataSet(nullptr);
  if (FDefaultFields) DestroyDefaultFields();
  for (TField* f : FFields->FList) f->FDataSet = nullptr;
  for (TField* f : FAggFields->FList) f->FDataSet = nullptr;
  FFields->FList.clear();
  FAggFields->FList.clear();
}

void TDataSet::SetFieldDefs(TFieldDefs* AValue) {
  if (AValue) FFieldDefs->Assign(AValue);
}

void TDataSet::CheckActive() const {
  if (!Active()) DataSetError("Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckInactive() const {
  if (Active()) DataSetError("Cannot perform this operation on an open dataset");
}

bool TDataSet::CallEvent(const TDataSetNotifyEvent& AEvent) {
  if (!AEvent) return true;
  auto alive = FAlive;
  AEvent(this);
  return *alive;
}

void TDataSet::SetState(TDataSetState AValue) {
  if (FState == AValue) return;
  FState = AValue;
  FModified = false;
  FActiveRow = -1;
  DataEvent(deUpdateState, 0);
}

void TDataSet::SetActive(bool AValue) {
  if (AValue == Active()) return;
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) {
    if (!AValue) DoClose();
    return;
  }
  if (AValue)
    DoOpen();
  else
    DoClose();
}

void TDataSet::DoOpen() {
  if (!CallEvent(BeforeOpen)) return;
  InternalInitFieldDefs();
  if (FFields->Count() == 0) {
    CreateDefaultFields();
    FDefaultFields = true;
  } else {
    BindFields();
  }
  try {
    BindFilter();
    InternalOpen();
  } catch (...) {
    if (FDefaultFields) {
      DestroyDefaultFields();
      FDefaultFields = false;
    }
    throw;
  }
  const Integer n = CursorCount();
  FCurrent = n > 0 ? CursorRecord(0) : 0;
  FBof = true;
  FEof = n == 0;
  FActiveRow = -1;
  FInsertRow = -1;
  if (ControlsDisabled()) FDisabledLayoutChanged = true;
  FState = dsBrowse;
  FModified = false;
  UpdateWindows(wmFirst);
  DataEvent(deUpdateState, 0);
  if (!CallEvent(AfterOpen)) return;
  CallEvent(AfterScroll);
}

void TDataSet::DoClose() {
  if (!Active()) return;
  if (!ComponentState().Contains(csDestroying) && !CallEvent(BeforeClose)) return;
  FInsertRow = -1;
  FEditValues.clear();
  SetState(dsInactive);
  InternalClose();
  if (FDefaultFields) {
    DestroyDefaultFields();
    FDefaultFields = false;
  }
  FCurrent = 0;
  FBof = FEof = true;
  if (ControlsDisabled()) FDisabledLayoutChanged = true;
  if (!ComponentState().Contains(csDestroying)) CallEvent(AfterClose);
}

void TDataSet::CreateDefaultFields() {
  for (Integer i = 0; i < FFieldDefs->Count(); ++i) {
    TFieldDef* def = FFieldDefs->Items(i);
    if (!DefaultFieldClass(def->DataType())) continue;
    TField* field = def->CreateField(this);
    field->FDefaultField = true;
    field->SetDataSet(this);
  }
}

void TDataSet::DestroyDefaultFields() {
  std::vector<TField*> fields = FFields->FList;
  for (TField* f : fields)
    if (f->FDefaultField) delete f;
}

void TDataSet::BindFields() {
  for (TField* f : FFields->FList) {
    if (f->FFieldKind != fkData) {
      f->FFieldNo = 0;
      continue;
    }
    Integer i = FFieldDefs->IndexOf(f->FieldName());
    if (i < 0) DataSetError("Field '" + f->FieldName() + "' not found");
    f->FFieldNo = i + 1;
    if (f->FDataType == ftUnknown) f->FDataType = FFieldDefs->Items(i)->DataType();
  }
}

void TDataSet::BindFilter() {
  if (!FFilterExpr) return;
  FFilterExpr->Bind([this](const String& AName) { return FFieldDefs->IndexOf(AName); },
                    [this](Integer ADef) { return FFieldDefs->Items(ADef)->DataType(); });
}

bool TDataSet::IsEmpty() const { return !Active() || (CursorCount() == 0 && FState != dsInsert); }

Integer TDataSet::RecordCount() const { return Active() ? CursorCount() : 0; }

Integer TDataSet::RowCount() const {
  if (!Active()) return 0;
  return CursorCount() + (FInsertRow >= 0 ? 1 : 0);
}

Integer TDataSet::CurrentRow() const {
  if (!Active()) return 0;
  if (FInsertRow >= 0) return FInsertRow;
  if (!FCurrent) return 0;
  return RowOfRecord(FCurrent);
}

Integer TDataSet::RowOfRecord(TRecordId AId) const {
  Integer pos = CursorPosition(AId);
  if (pos < 0) return 0;
  return FInsertRow >= 0 && pos >= FInsertRow ? pos + 1 : pos;
}

TRecordId TDataSet::RowRecord(Integer ARow) const {
  if (ARow < 0 || ARow >= RowCount()) return 0;
  if (FInsertRow >= 0) {
    if (ARow == FInsertRow) return 0;
    if (ARow > FInsertRow) --ARow;
  }
  return CursorRecord(ARow);
}

Integer TDataSet::RecNo() const {
  if (!Active() || FState == dsInsert || !FCurrent) return -1;
  Integer pos = CursorPosition(FCurrent);
  return pos < 0 ? -1 : pos + 1;
}

void TDataSet::SetRecNo(Integer AValue) {
  CheckActive();
  CheckBrowseMode();
  if (AValue < 1 || AValue > CursorCount()) return;
  JumpTo(CursorRecord(AValue - 1));
}

// ---- windows --------------------------------------------------------------------------------------

void TDataSet::PlaceWindow(TDataLink* ALink, TWindowMove AMove) const {
  const Integer b = ALink->FBufferCount;
  const Integer rows = RowCount();
  const Integer cur = CurrentRow();
  const Integer old = ALink->FFirstRow;
  Integer first = old;
  switch (AMove) {
    case wmFirst:
      first = 0;
      break;
    case wmLast:
      first = rows - b;
      break;
    case wmJump:
      first = cur - (b - 1) / 2;
      break;
    case wmKeep:
      if (cur < first) first = cur;
      if (cur >= first + b) first = cur - b + 1;
      break;
  }
  first = std::min(first, std::max(0, rows - b));
  first = std::max(first, 0);
  ALink->FFirstRow = first;
  ALink->FPendingShift = first - old;
}

void TDataSet::UpdateWindows(TWindowMove AMove) {
  FActiveRow = -1;
  for (TDataSource* source : FDataSources)
    for (TDataLink* link : source->FLinks) PlaceWindow(link, AMove);
}

void TDataSet::CursorOrderChanged() {
  if (!Active()) return;
  if (FCurrent && CursorPosition(FCurrent) < 0) {
    const Integer n = CursorCount();
    FCurrent = n > 0 ? CursorRecord(0) : 0;
  }
  UpdateWindows(wmJump);
  DataEvent(deDataSetChange, 0);
}

// ---- navigation -------------------------------------------------------------------------------------

void TDataSet::First() {
  CheckActive();
  CheckBrowseMode();
  if (!CallEvent(BeforeScroll)) return;
  const Integer n = CursorCount();
  FCurrent = n > 0 ? CursorRecord(0) : 0;
  FBof = true;
  FEof = n == 0;
  UpdateWindows(wmFirst);
  auto alive = FAlive;
  DataEvent(deDataSetScroll, 0);
  if (*alive) CallEvent(AfterScroll);
}

void TDataSet::Last() {
  CheckActive();
  CheckBrowseMode();
  if (!CallEvent(BeforeScroll)) return;
  const Integer n = CursorCount();
  FCurrent = n > 0 ? CursorRecord(n - 1) : 0;
  FEof = true;
  FBof = n == 0;
  UpdateWindows(wmLast);
  auto alive = FAlive;
  DataEvent(deDataSetScroll, 0);
  if (*alive) CallEvent(AfterScroll);
}

Integer TDataSet::MoveBy(Integer ADistance) {
  CheckActive();
  CheckBrowseMode();
  if (ADistance == 0 || (ADistance > 0 && FEof) || (ADistance < 0 && FBof)) return 0;
  if (!CallEvent(BeforeScroll)) return 0;
  const Integer n = CursorCount();
  if (n == 0) {
    FBof = FEof = true;
    return 0;
  }
  const Integer cur = FCurrent ? std::max(0, CursorPosition(FCurrent)) : 0;
  Int64 target = Int64(cur) + ADistance;
  FBof = FEof = false;
  if (target >= n) {
    target = n - 1;
    FEof = true;
  }
  if (target < 0) {
    target = 0;
    FBof = true;
  }
  FCurrent = CursorRecord(Integer(target));
  UpdateWindows(wmKeep);
  auto alive = FAlive;
  DataEvent(deDataSetScroll, 0);
  if (*alive) CallEvent(AfterScroll);
  return Integer(target) - cur;
}

void TDataSet::JumpTo(TRecordId AId) {
  if (!CallEvent(BeforeScroll)) return;
  FCurrent = AId;
  FBof = FEof = false;
  UpdateWindows(wmJump);
  auto alive = FAlive;
  DataEvent(deDataSetChange, 0);
  if (*alive) CallEvent(AfterScroll);
}

// ---- bookmarks ----------------------------------------------------------------------------------------

TBookmarkStr TDataSet::EncodeBookmark(TRecordId AId) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(AId));
  return buffer;
}

TRecordId TDataSet::DecodeBookmark(const TBookmarkStr& ABookmark) {
  if (ABookmark.size() != 16) return 0;
  unsigned long long v = 0;
  for (char c : ABookmark) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return 0;
    v = v * 16 + unsigned(d);
  }
  return TRecordId(v);
}

TBookmarkStr TDataSet::Bookmark() const {
  if (!Active() || !BookmarksSupported()) return "";
  const Integer row = FActiveRow >= 0 ? FActiveRow : CurrentRow();
  TRecordId id = RowRecord(row);
  return id ? EncodeBookmark(id) : TBookmarkStr();
}

void TDataSet::SetBookmark(const TBookmarkStr& AValue) {
  CheckActive();
  CheckBrowseMode();
  TRecordId id = DecodeBookmark(AValue);
  if (!id || CursorPosition(id) < 0) DataSetError("Record not found");
  JumpTo(id);
}

bool TDataSet::BookmarkValid(const TBookmarkStr& AValue) const {
  if (!Active()) return false;
  TRecordId id = DecodeBookmark(AValue);
  return id && CursorPosition(id) >= 0;
}

Integer TDataSet::CompareBookmarks(const TBookmarkStr& A, const TBookmarkStr& B) const {
  if (A.empty() || B.empty()) return A.empty() && B.empty() ? 0 : A.empty() ? -1 : 1;
  TRecordId a = DecodeBookmark(A), b = DecodeBookmark(B);
  if (a == b) return 0;
  Integer pa = Active() ? CursorPosition(a) : -1, pb = Active() ? CursorPosition(b) : -1;
  if (pa >= 0 && pb >= 0) return pa < pb ? -1 : 1;
  if (pa >= 0) return -1;
  if (pb >= 0) return 1;
  return a < b ? -1 : 1;
}

// ---- fields and values -----------------------------------------------------------------------------------

void TDataSet::GetFieldList(std::vector<TField*>& AList, const String& AFieldNames) const {
  AList.clear();
  size_t pos = 0;
  while (pos < AFieldNames.size()) AList.push_back(FieldByName(ExtractFieldName(AFieldNames, pos)));
}

void TDataSet::GetFieldList(TList* AList, const String& AFieldNames) const {
  std::vector<TField*> list;
  GetFieldList(list, AFieldNames);
  for (TField* f : list) AList->Add(f);
}

Variant TDataSet::FieldValues(const String& AFieldNames) const {
  std::vector<TField*> list;
  GetFieldList(list, AFieldNames);
  if (list.empty()) return Null();
  if (list.size() == 1) return list[0]->Value();
  Variant result = VarArrayCreate({0, Integer(list.size()) - 1}, varVariant);
  for (size_t i = 0; i < list.size(); ++i) result.PutElement(Integer(i), list[i]->Value());
  return result;
}

void TDataSet::SetFieldValues(const String& AFieldNames, const Variant& AValue) {
  std::vector<TField*> list;
  GetFieldList(list, AFieldNames);
  if (list.empty()) return;
  if (list.size() == 1) {
    list[0]->SetValue(AValue);
    return;
  }
  if (!VarIsArray(AValue) || AValue.ElementCount() != Integer(list.size()))
    DataSetError("The values do not match the " + IntToStr(Int64(list.size())) + " fields " + AFieldNames);
  const Integer low = VarArrayLowBound(AValue, 1);
  for (size_t i = 0; i < list.size(); ++i) list[i]->SetValue(AValue[low + Integer(i)]);
}

const std::vector<Variant>* TDataSet::ActiveValues() const {
  if (FFilterValues) return FFilterValues;
  if (!Active()) return nullptr;
  const Integer cur = CurrentRow();
  const Integer row = FActiveRow >= 0 ? FActiveRow : cur;
  if (row == cur && (FState == dsEdit || FState == dsInsert || FState == dsSetKey)) return &FEditValues;
  TRecordId id = RowRecord(row);
  if (!id) return nullptr;
  return &CursorValues(id);
}

Variant TDataSet::FieldValue(const TField* AField) const {
  if (AField->FFieldKind == fkLookup) return LookupFieldValue(AField);
  if (AField->FFieldKind == fkCalculated || AField->FFieldKind == fkInternalCalc) return CalculatedFieldValue(AField);
  if (AField->FFieldNo <= 0) return Null();
  const std::vector<Variant>* values = ActiveValues();
  if (!values || size_t(AField->FFieldNo) > values->size()) return Null();
  return (*values)[size_t(AField->FFieldNo - 1)];
}

Variant TDataSet::CalculatedFieldValue(const TField* AField) const {
  auto find = [this](const TField* AFind) -> Variant {
    for (const auto& entry : FCalcValues)
      if (entry.first == AFind) return entry.second;
    return Null();
  };
  // Inside the handler the fields it has set so far read back.
  if (FCalculating) return find(AField);
  if (!OnCalcFields || !ActiveValues()) return Null();
  auto* self = const_cast<TDataSet*>(this);
  auto alive = FAlive;
  FCalcValues.clear();
  FCalculating = true;
  try {
    self->OnCalcFields(self);
  } catch (...) {
    if (*alive) {
      FCalculating = false;
      FCalcValues.clear();
    }
    throw;
  }
  // The handler may have freed the data set, and the field with it.
  if (!*alive) return Null();
  FCalculating = false;
  Variant value = find(AField);
  FCalcValues.clear();
  return value;
}

Variant TDataSet::LookupFieldValue(const TField* AField) const {
  TDataSet* lookup = AField->FLookupDataSet;
  if (!lookup || !lookup->Active() || AField->FKeyFields.empty()) return Null();
  Variant keys = FieldValues(AField->FKeyFields);
  if (!VarIsArray(keys) && (keys.IsNull() || keys.IsEmpty())) return Null();
  return lookup->Lookup(AField->FLookupKeyFields, keys, AField->FLookupResultField);
}

void TDataSet::SetFieldValue(TField* AField, const Variant& AValue) {
  if (FCalculating) {
    // OnCalcFields sets the calculated fields only.
    if (AField->FFieldKind != fkCalculated && AField->FFieldKind != fkInternalCalc)
      DataSetError("Field '" + AField->DisplayName() + "' cannot be modified while fields are calculated");
    const Variant converted = AField->Convert(AValue);
    for (auto& entry : FCalcValues)
      if (entry.first == AField) {
        entry.second = converted;
        return;
      }
    FCalcValues.emplace_back(AField, converted);
    return;
  }
  if (!IsEditingState(FState)) DataSetError("Dataset not in edit or insert mode");
  if (AField->FReadOnly || AField->FFieldKind != fkData || AField->FFieldNo <= 0)
    DataSetError("Field '" + AField->DisplayName() + "' cannot be modified");
  Variant converted = AField->Convert(AValue);
  const size_t index = size_t(AField->FFieldNo - 1);
  if (index >= FEditValues.size()) FEditValues.resize(index + 1, Null());
  Variant old = FEditValues[index];
  FEditValues[index] = converted;
  auto alive = FAlive;
  if (AField->OnValidate) {
    try {
      AField->OnValidate(AField);
    } catch (...) {
      if (*alive && index < FEditValues.size()) FEditValues[index] = old;
      throw;
    }
    if (!*alive) return;
  }
  FModified = true;
  DataEvent(deFieldChange, NativeInt(AField));
  if (!*alive) return;
  AField->OnChange(AField);
}

Variant TDataSet::ConvertForDef(Integer ADef, const Variant& AValue) const {
  for (TField* f : FFields->FList)
    if (f->FFieldNo == ADef + 1) return f->Convert(AValue);
  return AValue;
}

// ---- locating ---------------------------------------------------------------------------------------------

bool TDataSet::RecordMatches(TRecordId AId, const std::vector<TField*>& AFields, const std::vector<Variant>& AValues,
                             TLocateOptions AOptions) const {
  const std::vector<Variant>& values = CursorValues(AId);
  const bool ci = AOptions.Contains(loCaseInsensitive);
  for (size_t i = 0; i < AFields.size(); ++i) {
    const Variant& v = values[size_t(AFields[i]->FFieldNo - 1)];
    const Variant& w = AValues[i];
    if (AOptions.Contains(loPartialKey) && v.IsString() && w.IsString()) {
      String a = v.AsString(), b = w.AsString();
      if (ci) {
        a = AnsiUpperCase(a);
        b = AnsiUpperCase(b);
      }
      if (a.compare(0, b.size(), b) != 0) return false;
    } else if (bx_db::CompareFieldValues(v, w, ci) != 0) {
      return false;
    }
  }
  return true;
}

TRecordId TDataSet::CursorFind(const std::vector<Integer>& ADefs, const std::vector<Variant>& AValues,
                               TLocateOptions AOptions) const {
  std::vector<TField*> fields;
  for (Integer d : ADefs)
    for (TField* f : FFields->FList)
      if (f->FFieldNo == d + 1) {
        fields.push_back(f);
        break;
      }
  const Integer n = CursorCount();
  for (Integer pos = 0; pos < n; ++pos) {
    TRecordId id = CursorRecord(pos);
    if (RecordMatches(id, fields, AValues, AOptions)) return id;
  }
  return 0;
}

bool TDataSet::KeyValuesOf(const std::vector<TField*>& AFields, const Variant& AKeyValues,
                           std::vector<Variant>& AValues, TLocateOptions AOptions) {
  AValues.clear();
  if (AFields.empty()) return false;
  if (AFields.size() == 1) {
    if (VarIsArray(AKeyValues) && AKeyValues.ElementCount() != 1) return false;
    AValues.push_back(VarIsArray(AKeyValues) ? AKeyValues[VarArrayLowBound(AKeyValues, 1)] : AKeyValues);
  } else {
    if (!VarIsArray(AKeyValues) || AKeyValues.ElementCount() != Integer(AFields.size())) return false;
    const Integer low = VarArrayLowBound(AKeyValues, 1);
    for (size_t i = 0; i < AFields.size(); ++i) AValues.push_back(AKeyValues[low + Integer(i)]);
  }
  for (size_t i = 0; i < AFields.size(); ++i) {
    if (VarIsArray(AValues[i])) return false;
    if (AOptions.Contains(loPartialKey) && AValues[i].IsString()) continue;
    try {
      AValues[i] = AFields[i]->Convert(AValues[i]);
    } catch (const EDatabaseError&) {
      return false;  // a value the field cannot hold is in no record
    } catch (const EVariantError&) {
      return false;
    }
  }
  return true;
}

TRecordId TDataSet::FindRecord(const std::vector<TField*>& AFields, const Variant& AKeyValues,
                               TLocateOptions AOptions) const {
  if (AFields.empty()) return 0;
  std::vector<Integer> defs;
  for (TField* f : AFields) {
    if (f->FFieldKind != fkData || f->FFieldNo <= 0) DataSetError("Field '" + f->FieldName() + "' cannot be searched");
    defs.push_back(f->FFieldNo - 1);
  }
  std::vector<Variant> values;
  if (!KeyValuesOf(AFields, AKeyValues, values, AOptions)) return 0;
  return CursorFind(defs, values, AOptions);
}

bool TDataSet::Locate(const String& AKeyFields, const Variant& AKeyValues, TLocateOptions AOptions) {
  CheckActive();
  CheckBrowseMode();
  std::vector<TField*> fields;
  GetFieldList(fields, AKeyFields);
  TRecordId id = FindRecord(fields, AKeyValues, AOptions);
  if (!id) return false;
  JumpTo(id);
  return true;
}

Variant TDataSet::Lookup(const String& AKeyFields, const Variant& AKeyValues, const String& AResultFields) {
  if (!Active()) return Null();
  std::vector<TField*> fields;
  GetFieldList(fields, AKeyFields);
  TRecordId id = FindRecord(fields, AKeyValues, TLocateOptions());
  if (!id) return Null();
  const Integer savedActive = FActiveRow;
  const auto* savedFilter = FFilterValues;
  FFilterValues = nullptr;
  FActiveRow = RowOfRecord(id);
  if (FActiveRow == CurrentRow() && IsEditingState(FState)) {
    // The current record being edited: its stored values, not the pending ones.
    FFilterValues = &CursorValues(id);
  }
  Variant result;
  try {
    result = FieldValues(AResultFields);
  } catch (...) {
    FActiveRow = savedActive;
    FFilterValues = savedFilter;
    throw;
  }
  FActiveRow = savedActive;
  FFilterValues = savedFilter;
  return result;
}

// ---- editing -----------------------------------------------------------------------------------------------

void TDataSet::Edit() {
  if (FState == dsEdit || FState == dsInsert) return;
  CheckActive();
  if (!CanModify()) DataSetError("Cannot modify a read-only dataset");
  if (CursorCount() == 0 || !FCurrent) {
    Append();
    return;
  }
  CheckBrowseMode();
  if (!CallEvent(BeforeEdit)) return;
  FEditId = FCurrent;
  FEditValues = CursorValues(FCurrent);
  FEditValues.resize(size_t(FFieldDefs->Count()), Null());
  auto alive = FAlive;
  SetState(dsEdit);
  if (!*alive) return;
  DataEvent(deRecordChange, 0);
  if (!*alive) return;
  CallEvent(AfterEdit);
}

void TDataSet::Insert() { BeginInsertAppend(false); }

void TDataSet::Append() { BeginInsertAppend(true); }

void TDataSet::BeginInsertAppend(bool AAppend) {
  CheckActive();
  CheckBrowseMode();
  if (!CanModify()) DataSetError("Cannot modify a read-only dataset");
  if (!CallEvent(BeforeInsert)) return;
  if (!CallEvent(BeforeScroll)) return;
  const Integer n = CursorCount();
  FInsertRow = AAppend || !FCurrent ? n : std::max(0, CursorPosition(FCurrent));
  FEditId = 0;
  FEditValues.assign(size_t(FFieldDefs->Count()), Null());
  InitRecordValues(FEditValues);
  FBof = false;
  FEof = AAppend;
  auto alive = FAlive;
  SetState(dsInsert);
  if (!*alive) return;
  UpdateWindows(wmKeep);
  if (OnNewRecord) {
    try {
      OnNewRecord(this);
    } catch (...) {
      if (*alive) Cancel();
      throw;
    }
    if (!*alive) return;
  }
  DataEvent(deDataSetChange, 0);
  if (!*alive) return;
  if (!CallEvent(AfterInsert)) return;
  CallEvent(AfterScroll);
}

void TDataSet::CheckRequiredFields() {
  for (TField* f : FFields->FList) {
    if (!f->FRequired || f->FFieldKind != fkData || f->FFieldNo <= 0 || f->FDataType == ftAutoInc) continue;
    const size_t index = size_t(f->FFieldNo - 1);
    if (index >= FEditValues.size() || FEditValues[index].IsNull() || FEditValues[index].IsEmpty()) {
      f->FocusControl();
      DataSetError("Field '" + f->DisplayName() + "' must have a value");
    }
  }
}

void TDataSet::UpdateRecord() {
  if (!IsEditingState(FState)) DataSetError("Dataset not in edit or insert mode");
  DataEvent(deUpdateRecord, 0);
}

void TDataSet::Post() {
  CheckActive();
  if (!IsEditingState(FState)) DataSetError("Dataset not in edit or insert mode");
  auto alive = FAlive;
  UpdateRecord();
  if (!*alive) return;
  if (!CallEvent(BeforePost)) return;
  if (!IsEditingState(FState)) return;
  CheckRequiredFields();
  const Integer row = CurrentRow();
  if (FState == dsInsert) {
    TRecordId id = CursorInsert(FInsertRow, FEditValues);
    FInsertRow = -1;
    FCurrent = id;
  } else {
    CursorUpdate(FEditId, FEditValues);
    FCurrent = FEditId;
  }
  FEditValues.clear();
  // The data set stands on the posted record: an append no longer leaves it past the end.
  FBof = false;
  FEof = false;
  if (CursorPosition(FCurrent) < 0) {
    // The record left the current order (the filter no longer takes it): the one now at its
    // row becomes current.
    const Integer n = CursorCount();
    FCurrent = n > 0 ? CursorRecord(std::min(row, n - 1)) : 0;
  }
  SetState(dsBrowse);
  if (!*alive) return;
  UpdateWindows(wmKeep);
  DataEvent(deDataSetChange, 0);
  if (!*alive) return;
  CallEvent(AfterPost);
}

void TDataSet::Cancel() {
  if (!IsEditingState(FState)) return;
  if (!CallEvent(BeforeCancel)) return;
  const bool wasInsert = FState == dsInsert;
  FInsertRow = -1;
  FEditValues.clear();
  if (FCurrent && CursorPosition(FCurrent) < 0) FCurrent = CursorCount() > 0 ? CursorRecord(0) : 0;
  // A cancelled append leaves the data set on the record it stood on, not past the end.
  if (wasInsert) {
    FBof = CursorCount() == 0;
    FEof = CursorCount() == 0;
  }
  auto alive = FAlive;
  SetState(dsBrowse);
  if (!*alive) return;
  UpdateWindows(wmKeep);
  DataEvent(deDataSetChange, 0);
  if (!*alive) return;
  CallEvent(AfterCancel);
}

void TDataSet::Delete() {
  CheckActive();
  if (FState == dsInsert) {
    Cancel();
    return;
  }
  if (CursorCount() == 0 || !FCurrent) DataSetError("Cannot perform this operation on an empty dataset");
  if (!CanModify()) DataSetError("Cannot modify a read-only dataset");
  auto alive = FAlive;
  DataEvent(deCheckBrowseMode, 0);
  if (!*alive) return;
  if (!CallEvent(BeforeDelete)) return;
  if (!CallEvent(BeforeScroll)) return;
  const Integer row = std::max(0, CursorPosition(FCurrent));
  CursorDelete(FCurrent);
  const Integer n = CursorCount();
  // The next record becomes current; after the last, the new last.
  FCurrent = n > 0 ? CursorRecord(std::min(row, n - 1)) : 0;
  FEditValues.clear();
  FBof = n == 0;
  FEof = n == 0;
  if (FState != dsBrowse) {
    SetState(dsBrowse);
    if (!*alive) return;
  }
  UpdateWindows(wmKeep);
  DataEvent(deDataSetChange, 0);
  if (!*alive) return;
  if (!CallEvent(AfterDelete)) return;
  CallEvent(AfterScroll);
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  auto alive = FAlive;
  DataEvent(deCheckBrowseMode, 0);
  if (!*alive) return;
  switch (FState) {
    case dsEdit:
    case dsInsert:
      UpdateRecord();
      if (!*alive) return;
      if (FModified)
        Post();
      else
        Cancel();
      break;
    case dsSetKey:
      Post();
      break;
    default:
      break;
  }
}

void TDataSet::Refresh() {
  CheckActive();
  CheckBrowseMode();
  if (!CallEvent(BeforeRefresh)) return;
  CursorRefilter();
  if (FCurrent && CursorPosition(FCurrent) < 0) FCurrent = CursorCount() > 0 ? CursorRecord(0) : 0;
  UpdateWindows(wmKeep);
  auto alive = FAlive;
  DataEvent(deDataSetChange, 0);
  if (*alive) CallEvent(AfterRefresh);
}

void TDataSet::ClearFields() {
  if (!IsEditingState(FState)) DataSetError("Dataset not in edit or insert mode");
  for (TField* f : FFields->FList)
    if (f->FFieldKind == fkData && f->FFieldNo > 0 && !f->FReadOnly) FEditValues[size_t(f->FFieldNo - 1)] = Null();
  FModified = true;
  DataEvent(deRecordChange, 0);
}

// ---- filter -------------------------------------------------------------------------------------------------

void TDataSet::SetFilter(const String& AValue) {
  if (AValue == FFilterText) return;
  std::unique_ptr<bx_db::TFilterExpression> expr;
  if (!Trim(AValue).empty()) expr = std::make_unique<bx_db::TFilterExpression>(AValue);
  if (Active() && FFiltered && expr)
    expr->Bind([this](const String& AName) { return FFieldDefs->IndexOf(AName); },
               [this](Integer ADef) { return FFieldDefs->Items(ADef)->DataType(); });
  String oldText = AValue;
  std::swap(oldText, FFilterText);
  std::swap(expr, FFilterExpr);
  if (!Active() || !FFiltered) return;
  try {
    ApplyFilterChange();
  } catch (const EDatabaseError&) {
    // A condition that cannot be evaluated on the records: the filter in effect stays.
    FFilterText = oldText;
    FFilterExpr = std::move(expr);
    RestoreFilterView();
    throw;
  }
}

void TDataSet::SetFiltered(bool AValue) {
  if (AValue == FFiltered) return;
  if (AValue && Active()) BindFilter();
  FFiltered = AValue;
  if (!Active()) return;
  try {
    ApplyFilterChange();
  } catch (const EDatabaseError&) {
    FFiltered = !AValue;
    RestoreFilterView();
    throw;
  }
}

void TDataSet::SetFilterOptions(TFilterOptions AValue) {
  if (AValue == FFilterOptions) return;
  const TFilterOptions old = FFilterOptions;
  FFilterOptions = AValue;
  if (!Active() || !FFiltered) return;
  try {
    ApplyFilterChange();
  } catch (const EDatabaseError&) {
    FFilterOptions = old;
    RestoreFilterView();
    throw;
  }
}

void TDataSet::RestoreFilterView() {
  CursorRefilter();
  if (!FCurrent || CursorPosition(FCurrent) < 0) FCurrent = CursorCount() > 0 ? CursorRecord(0) : 0;
  UpdateWindows(wmKeep);
  DataEvent(deDataSetChange, 0);
}

void TDataSet::SetDataSetField(TDataSetField* AValue) {
  if (AValue == FDataSetField) return;
  if (AValue && AValue->FNestedDataSet) AValue->FNestedDataSet->FDataSetField = nullptr;
  if (FDataSetField) FDataSetField->FNestedDataSet = nullptr;
  FDataSetField = AValue;
  if (AValue) AValue->FNestedDataSet = this;
}

void TDataSet::ReapplyFilter() {
  if (Active()) ApplyFilterChange();
}

void TDataSet::ApplyFilterChange() {
  CheckBrowseMode();
  CursorRefilter();
  const Integer n = CursorCount();
  FCurrent = n > 0 ? CursorRecord(0) : 0;
  FBof = true;
  FEof = n == 0;
  UpdateWindows(wmFirst);
  DataEvent(deDataSetChange, 0);
}

bool TDataSet::FilterAccepts(const std::vector<Variant>& AValues) const {
  if (!FFiltered) return true;
  if (FFilterExpr && !FFilterExpr->Evaluate(AValues, FFilterOptions)) return false;
  if (OnFilterRecord) {
    bool accept = true;
    const auto* saved = FFilterValues;
    FFilterValues = &AValues;
    try {
      OnFilterRecord(const_cast<TDataSet*>(this), accept);
    } catch (...) {
      FFilterValues = saved;
      throw;
    }
    FFilterValues = saved;
    return accept;
  }
  return true;
}

// ---- notifications ------------------------------------------------------------------------------------------

void TDataSet::DisableControls() {
  if (FDisableCount == 0) {
    FDisableState = FState;
    FDisabledLayoutChanged = false;
  }
  ++FDisableCount;
}

void TDataSet::EnableControls() {
  if (FDisableCount == 0) return;
  if (--FDisableCount > 0) return;
  auto alive = FAlive;
  if (FDisableState != FState) {
    DataEvent(deUpdateState, 0);
    if (!*alive) return;
  }
  if (FDisabledLayoutChanged) {
    FDisabledLayoutChanged = false;
    DataEvent(deDisabledStateChange, 0);
    if (!*alive) return;
  }
  if (Active()) {
    UpdateWindows(wmKeep);
    DataEvent(deDataSetChange, 0);
  }
}

void TDataSet::DataEvent(TDataEvent AEvent, NativeInt AInfo) {
  if (ControlsDisabled()) {
    if (AEvent == deFieldListChange || AEvent == deLayoutChange) FDisabledLayoutChanged = true;
    return;
  }
  auto alive = FAlive;
  std::vector<TDataSource*> sources = FDataSources;
  for (TDataSource* source : sources) {
    if (std::find(FDataSources.begin(), FDataSources.end(), source) == FDataSources.end()) continue;
    source->DataEvent(AEvent, AInfo);
    if (!*alive) return;
  }
}

void TDataSet::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
}

// ---- TDataSource ------------------------------------------------------------------------------------------------

void TDataSource::PublishProperties(TPublisher<TDataSource>& P) {
  P.Property("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet);
  P.Property("Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled).Default(true);
  P.Property("AutoEdit", &TDataSource::AutoEdit, &TDataSource::SetAutoEdit).Default(true);
}

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner), FAlive(std::make_shared<bool>(true)) {}

TDataSource::~TDataSource() {
  *FAlive = false;
  std::vector<TDataLink*> links = FLinks;
  FLinks.clear();
  for (TDataLink* link : links) {
    link->FDataSource = nullptr;
    link->FActive = false;
    link->FEditing = false;
  }
  if (FDataSet) {
    auto& list = FDataSet->FDataSources;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    FDataSet->RemoveFreeNotification(this);
    FDataSet = nullptr;
  }
}

void TDataSource::SetDataSet(TDataSet* AValue) {
  if (AValue == FDataSet) return;
  if (FDataSet) {
    auto& list = FDataSet->FDataSources;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    FDataSet->RemoveFreeNotification(this);
  }
  FDataSet = AValue;
  if (FDataSet) {
    FDataSet->FDataSources.push_back(this);
    FDataSet->FreeNotification(this);
    for (TDataLink* link : FLinks) {
      link->FFirstRow = 0;
      FDataSet->PlaceWindow(link, TDataSet::wmKeep);
    }
  }
  DataEvent(deUpdateState, 0);
}

void TDataSource::SetEnabled(bool AValue) {
  if (AValue == FEnabled) return;
  FEnabled = AValue;
  DataEvent(deUpdateState, 0);
}

void TDataSource::Edit() {
  if (FAutoEdit && FDataSet && FDataSet->State() == dsBrowse) FDataSet->Edit();
}

bool TDataSource::IsLinkedTo(TDataSet* ADataSet) const { return ADataSet && ADataSet == FDataSet; }

void TDataSource::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDataSet) SetDataSet(nullptr);
}

void TDataSource::AddLink(TDataLink* ALink) {
  FLinks.push_back(ALink);
  if (FDataSet) {
    ALink->FFirstRow = 0;
    FDataSet->PlaceWindow(ALink, TDataSet::wmKeep);
  }
}

void TDataSource::RemoveLink(TDataLink* ALink) { FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), ALink), FLinks.end()); }

void TDataSource::NotifyLinks(TDataEvent AEvent, NativeInt AInfo) {
  auto alive = FAlive;
  std::vector<TDataLink*> links = FLinks;
  for (TDataLink* link : links) {
    if (std::find(FLinks.begin(), FLinks.end(), link) == FLinks.end()) continue;
    link->DataEvent(AEvent, AInfo);
    if (!*alive) return;
  }
}

void TDataSource::DataEvent(TDataEvent AEvent, NativeInt AInfo) {
  auto alive = FAlive;
  if (AEvent == deUpdateState) {
    FState = FEnabled && FDataSet ? FDataSet->State() : dsInactive;
    NotifyLinks(deUpdateState, 0);
    if (!*alive) return;
    OnStateChange(this);
    return;
  }
  if (!FEnabled) return;
  NotifyLinks(AEvent, AInfo);
  if (!*alive) return;
  switch (AEvent) {
    case deFieldChange:
      OnDataChange(this, reinterpret_cast<TField*>(AInfo));
      break;
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
      OnDataChange(this, nullptr);
      break;
    case deUpdateRecord:
      OnUpdateData(this);
      break;
    default:
      break;
  }
}

// ---- TDataLink ------------------------------------------------------------------------------------------------------

TDataLink::TDataLink() : FAlive(std::make_shared<bool>(true)) {}

TDataLink::~TDataLink() {
  *FAlive = false;
  if (FDataSource) FDataSource->RemoveLink(this);
  FDataSource = nullptr;
}

void TDataLink::SetDataSource(TDataSource* AValue) {
  if (AValue == FDataSource) return;
  if (FDataSource) FDataSource->RemoveLink(this);
  FDataSource = AValue;
  if (FDataSource) FDataSource->AddLink(this);
  UpdateState();
}

void TDataLink::SetReadOnly(bool AValue) {
  if (AValue == FReadOnly) return;
  FReadOnly = AValue;
  UpdateState();
}

void TDataLink::UpdateState() {
  TDataSet* ds = DataSet();
  auto alive = FAlive;
  SetActive(FDataSource && FDataSource->Enabled() && ds && ds->Active());
  if (!*alive) return;
  ds = DataSet();
  SetEditing(FActive && ds && IsEditingState(ds->State()) && !FReadOnly);
}

void TDataLink::SetActive(bool AValue) {
  if (AValue == FActive) return;
  FActive = AValue;
  if (AValue) {
    FFirstRow = 0;
    DataSet()->PlaceWindow(this, TDataSet::wmKeep);
  }
  ActiveChanged();
}

void TDataLink::SetEditing(bool AValue) {
  if (AValue == FEditing) return;
  FEditing = AValue;
  EditingChanged();
}

Integer TDataLink::ActiveRecord() const {
  TDataSet* ds = DataSet();
  if (!FActive || !ds) return 0;
  const Integer row = ds->FActiveRow >= 0 ? ds->FActiveRow : ds->CurrentRow();
  return row - FFirstRow;
}

void TDataLink::SetActiveRecord(Integer AValue) {
  TDataSet* ds = DataSet();
  if (!FActive || !ds) return;
  const Integer row = FFirstRow + AValue;
  ds->FActiveRow = row == ds->CurrentRow() ? -1 : row;
}

Integer TDataLink::RecordCount() const {
  TDataSet* ds = DataSet();
  if (!FActive || !ds) return 0;
  return std::max(0, std::min(FBufferCount, ds->RowCount() - FFirstRow));
}

void TDataLink::SetBufferCount(Integer AValue) {
  if (AValue < 1) AValue = 1;
  if (AValue == FBufferCount) return;
  FBufferCount = AValue;
  TDataSet* ds = DataSet();
  if (FActive && ds) ds->PlaceWindow(this, TDataSet::wmKeep);
}

bool TDataLink::Edit() {
  if (!FReadOnly && FDataSource) FDataSource->Edit();
  return FEditing;
}

void TDataLink::UpdateRecord() {
  auto alive = FAlive;
  FUpdating = true;
  try {
    UpdateData();
  } catch (...) {
    if (*alive) FUpdating = false;
    throw;
  }
  if (*alive) FUpdating = false;
}

void TDataLink::DataEvent(TDataEvent AEvent, NativeInt AInfo) {
  if (AEvent == deUpdateState) {
    UpdateState();
    return;
  }
  if (!FActive) return;
  switch (AEvent) {
    case deFieldChange:
    case deRecordChange:
      if (!FUpdating) RecordChanged(reinterpret_cast<TField*>(AInfo));
      break;
    case deDataSetChange:
      FPendingShift = 0;
      DataSetChanged();
      break;
    case deDataSetScroll: {
      const Integer shift = FPendingShift;
      FPendingShift = 0;
      DataSetScrolled(shift);
      break;
    }
    case deLayoutChange:
      FPendingShift = 0;
      LayoutChanged();
      break;
    case deUpdateRecord:
      UpdateRecord();
      break;
    case deCheckBrowseMode:
      CheckBrowseMode();
      break;
    case deFocusControl:
      FocusControl(reinterpret_cast<TField**>(AInfo));
      break;
    default:
      break;
  }
}
