// The data-set link between attribute records and a data set.

#include "gis/DataSetLink.h"

#include <limits>

#include "gis/GISShape.h"
#include "gis/GISShapeList.h"
#include "platform/db/MemDS.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/vcl/Dialogs.h"

namespace {

// Restores the link's guard however the code inside ends.
class TGuardOff {
public:
  TGuardOff(bool& Guard) : FGuard(Guard), FWas(Guard) { FGuard = false; }
  ~TGuardOff() { FGuard = FWas; }
  TGuardOff(const TGuardOff&) = delete;
  TGuardOff& operator=(const TGuardOff&) = delete;

private:
  bool& FGuard;
  bool FWas;
};

bool LinkDateType(TFieldType T) { return T == ftDate || T == ftTime || T == ftDateTime; }
bool LinkIntegerType(TFieldType T) {
  return T == ftSmallint || T == ftInteger || T == ftWord || T == ftAutoInc || T == ftLargeint;
}

}  // namespace

TSVODataSetLink::TSVODataSetLink(TComponent* AOwner) : TComponent(AOwner) {}

TSVODataSetLink::~TSVODataSetLink() {
  // The records and the list keep nothing of the link.
  if (FDataFields && FDataFields->Records()) {
    TSVORecords* r = FDataFields->Records();
    if (r->OnAddRecord == TSVORecordEvent(this, &TSVODataSetLink::RecordAdded)) r->OnAddRecord = nullptr;
    if (r->OnChange == TSVORecordEvent(this, &TSVODataSetLink::RecordChanged)) r->OnChange = nullptr;
  }
  if (FShapeList && FShapeList->DataSetLink() == this) FShapeList->SetDataSetLink(nullptr);
  if (FDataSet) {
    UnhookEvents(FDataSet);
    FDataSet->RemoveFreeNotification(this);
  }
  if (FSecondDataSet) {
    UnhookEvents(FSecondDataSet);
    FSecondDataSet->RemoveFreeNotification(this);
  }
}

void TSVODataSetLink::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FDataSet) FDataSet = nullptr;
  if (AComponent == FSecondDataSet) FSecondDataSet = nullptr;
}

void TSVODataSetLink::SetDataSet(TDataSet* Value) {
  if (Value == FDataSet) return;
  if (FDataSet) {
    UnhookEvents(FDataSet);
    FDataSet->RemoveFreeNotification(this);
  }
  FDataSet = Value;
  FOccupied = 0;
  if (FDataSet) FDataSet->FreeNotification(this);
}

void TSVODataSetLink::SetSecondDataSet(TDataSet* Value) {
  if (Value == FSecondDataSet) return;
  if (FSecondDataSet) {
    UnhookEvents(FSecondDataSet);
    FSecondDataSet->RemoveFreeNotification(this);
  }
  FSecondDataSet = Value;
  FOccupiedSecond = 0;
  if (FSecondDataSet) FSecondDataSet->FreeNotification(this);
}

uint16_t TSVODataSetLink::OccupiedEvents(const TDataSet* DataSet) const {
  return DataSet && DataSet == FSecondDataSet && DataSet != FDataSet ? FOccupiedSecond : FOccupied;
}

TSVORecords* TSVODataSetLink::Records() const { return FDataFields ? FDataFields->Records() : nullptr; }

TSVODataFields* TSVODataSetLink::GetDataFields() {
  if (!FDataFields) ShowMessage("Property DataFields not assigned.");
  return FDataFields;
}

void TSVODataSetLink::SetShapeList(TSVOShapeList* List) {
  if (List == FShapeList && (List || !FDataFields)) return;
  if (List) {
    SetDataFields(List->DataFields());
    FShapeList = List;
    List->SetDataSetLink(this);
    return;
  }
  SetDataFields(nullptr);
  for (TDataSet* ds : {FSecondDataSet, FDataSet}) {
    if (!ds) continue;
    ds->Close();
    ds->FieldDefs()->Clear();
  }
}

void TSVODataSetLink::ShapeListDestroyed(TSVOShapeList* List) {
  if (List != FShapeList) return;
  FShapeList = nullptr;
  SetShapeList(nullptr);
}

void TSVODataSetLink::SetDataFields(TSVODataFields* Fields) {
  if (Fields == FDataFields) return;
  if (FShapeList && FShapeList->DataSetLink() == this) FShapeList->SetDataSetLink(nullptr);
  FShapeList = nullptr;
  if (TSVORecords* old = Records()) {
    if (old->OnAddRecord == TSVORecordEvent(this, &TSVODataSetLink::RecordAdded)) old->OnAddRecord = nullptr;
    if (old->OnChange == TSVORecordEvent(this, &TSVODataSetLink::RecordChanged)) old->OnChange = nullptr;
  }
  FDataFields = Fields;
  FByNumberRecords = nullptr;
  FPendingRecord = nullptr;
  if (!FDataFields) return;
  TSVORecords* r = FDataFields->Records();
  r->OnAddRecord = TSVORecordEvent(this, &TSVODataSetLink::RecordAdded);
  r->OnChange = TSVORecordEvent(this, &TSVODataSetLink::RecordChanged);
  if (TSVOShapeList* list = FDataFields->ShapeList()) FShapeList = list;
  if (!FDataSet) return;
  if (FDataSet->Active()) FDataSet->Close();
  BuildFieldDefs();
  Populate();
  if (!FDataSet->Active()) FDataSet->Open();
  if (FGoFirst) FDataSet->First();
}

void TSVODataSetLink::RebindFields() {
  TSVODataFields* fields = FDataFields;
  TSVOShapeList* list = FShapeList;
  SetDataFields(nullptr);
  if (list) SetShapeList(list);
  else SetDataFields(fields);
}

void TSVODataSetLink::BuildFieldDefs() {
  if (!FDataSet || !FDataFields) return;
  if (FDataSet->Active()) FDataSet->Close();
  // A memory data set keeps its rows over a close: the rows of the old columns go.
  if (auto* memory = dynamic_cast<TMemoryDataSet*>(FDataSet)) memory->EmptyDataSet();
  while (FDataSet->Fields()->Count() > 0) delete FDataSet->Fields()->Fields(FDataSet->Fields()->Count() - 1);
  FDataSet->FieldDefs()->Clear();
  for (int i = 0; i < FDataFields->Count(); ++i) {
    TSVODataField* f = FDataFields->Fields(i);
    TFieldDef* def = FDataSet->FieldDefs()->Add(f->Name(), f->DataType(),
                                                f->DataType() == ftString ? Integer(f->Width()) : 0);
    TField* field = def->CreateField(FDataSet);
    field->SetDataSet(FDataSet);
    field->SetDisplayLabel(f->Name());
    field->SetReadOnly(false);
    field->SetVisible(true);
    field->SetDisplayWidth(Integer(f->Name().size()) + 6);
    if (auto* real = dynamic_cast<TFloatField*>(field))
      real->SetDisplayFormat("0." + String(size_t(std::max(0, f->Decimals())), '0'));
  }
  TFieldDef* key = FDataSet->FieldDefs()->Add(FKeyField, ftInteger);
  TField* keyField = key->CreateField(FDataSet);
  keyField->SetDataSet(FDataSet);
  keyField->SetVisible(false);
  FFieldMissing = false;
}

void TSVODataSetLink::HookEvents(TDataSet* DataSet) {
  if (!DataSet) return;
  uint16_t occupied = 0;
  const auto hook = [&](TDataSetNotifyEvent& Slot, uint16_t Bit, void (TSVODataSetLink::*Handler)(TDataSet*)) {
    if (Slot) occupied |= Bit;
    else Slot = TDataSetNotifyEvent(this, Handler);
  };
  hook(DataSet->AfterCancel, evAfterCancel, &TSVODataSetLink::DoAfterCancel);
  hook(DataSet->AfterDelete, evAfterDelete, &TSVODataSetLink::DoAfterDelete);
  hook(DataSet->AfterScroll, evAfterScroll, &TSVODataSetLink::DoAfterScroll);
  hook(DataSet->AfterPost, evAfterPost, &TSVODataSetLink::DoAfterPost);
  hook(DataSet->AfterInsert, evAfterInsert, &TSVODataSetLink::DoAfterInsert);
  hook(DataSet->BeforeCancel, evBeforeCancel, &TSVODataSetLink::DoBeforeCancel);
  hook(DataSet->BeforeDelete, evBeforeDelete, &TSVODataSetLink::DoBeforeDelete);
  hook(DataSet->BeforePost, evBeforePost, &TSVODataSetLink::DoBeforePost);
  if (DataSet->OnFilterRecord) occupied |= evFilterRecord;
  else DataSet->OnFilterRecord = TFilterRecordEvent(this, &TSVODataSetLink::DoFilterRecord);
  if (DataSet == FSecondDataSet && DataSet != FDataSet) FOccupiedSecond = occupied;
  else FOccupied = occupied;
}

void TSVODataSetLink::UnhookEvents(TDataSet* DataSet) {
  if (!DataSet) return;
  // Only the link's own handlers leave; a handler the data set had before stays.
  const auto unhook = [&](TDataSetNotifyEvent& Slot, void (TSVODataSetLink::*Handler)(TDataSet*)) {
    if (Slot == TDataSetNotifyEvent(this, Handler)) Slot = nullptr;
  };
  unhook(DataSet->AfterCancel, &TSVODataSetLink::DoAfterCancel);
  unhook(DataSet->AfterDelete, &TSVODataSetLink::DoAfterDelete);
  unhook(DataSet->AfterScroll, &TSVODataSetLink::DoAfterScroll);
  unhook(DataSet->AfterPost, &TSVODataSetLink::DoAfterPost);
  unhook(DataSet->AfterInsert, &TSVODataSetLink::DoAfterInsert);
  unhook(DataSet->BeforeCancel, &TSVODataSetLink::DoBeforeCancel);
  unhook(DataSet->BeforeDelete, &TSVODataSetLink::DoBeforeDelete);
  unhook(DataSet->BeforePost, &TSVODataSetLink::DoBeforePost);
  if (DataSet->OnFilterRecord == TFilterRecordEvent(this, &TSVODataSetLink::DoFilterRecord))
    DataSet->OnFilterRecord = nullptr;
}

void TSVODataSetLink::SetRowKey(TDataSet* DataSet, Int64 Number) {
  if (Number > std::numeric_limits<int32_t>::max() || Number < std::numeric_limits<int32_t>::min())
    throw ERangeError("Range check error");
  if (TField* key = DataSet->FindField(FKeyField)) key->SetAsInteger(Integer(Number));
}

Int64 TSVODataSetLink::RowKey(TDataSet* DataSet) const {
  TField* key = DataSet ? DataSet->FindField(FKeyField) : nullptr;
  if (!key || key->IsNull()) return 0;
  return key->AsInteger();
}

void TSVODataSetLink::Populate() {
  if (!FDataSet || !GetDataFields()) return;
  TSVORecords* records = FDataFields->Records();
  UnhookEvents(FDataSet);
  records->First();
  FDataSet->DisableControls();
  try {
    OnBeforePopulate(FDataSet);
    if (!FDataSet->Active()) FDataSet->Open();
    for (TSVODataRecord* r = records->CurrentRecord(); r && !records->Eof(); r = records->Next()) {
      FDataSet->Append();
      for (int i = 0; i < FDataFields->Count(); ++i) {
        TSVODataField* f = FDataFields->Fields(i);
        TField* column = FDataSet->FindField(f->Name());
        if (!column) continue;
        try {
          const Variant v = records->ValueOf(r, i);
          if (LinkDateType(f->DataType())) column->SetAsFloat(v.IsNull() || v.IsEmpty() ? 0.0 : double(v));
          else if (LinkIntegerType(f->DataType())) column->SetAsInteger(v.IsNull() || v.IsEmpty() ? 0 : Integer(v));
          else column->SetAsString(records->DisplayTextOf(r, i));
        } catch (const Exception&) {
          // A column that cannot take the value stays empty; the others are written.
        }
      }
      SetRowKey(FDataSet, r->RecNo());
      FDataSet->Post();
    }
  } catch (...) {
    if (FDataSet->State() == dsInsert || FDataSet->State() == dsEdit) FDataSet->Cancel();
    HookEvents(FDataSet);
    FDataSet->EnableControls();
    throw;
  }
  HookEvents(FDataSet);
  FDataSet->EnableControls();
  OnAfterPopulate(FDataSet);
}

TSVODataRecord* TSVODataSetLink::RecordByNumber(Int64 Number) {
  TSVORecords* records = Records();
  if (!records) return nullptr;
  if (FByNumberRecords != records || FByNumberStamp != records->Stamp()) {
    FByNumber.clear();
    FByNumber.reserve(size_t(records->TotalCount()));
    for (int i = 0; i < records->TotalCount(); ++i) FByNumber.emplace(records->AllRecords(i)->RecNo(), records->AllRecords(i));
    FByNumberRecords = records;
    FByNumberStamp = records->Stamp();
  }
  const auto it = FByNumber.find(Number);
  return it == FByNumber.end() ? nullptr : it->second;
}

TSVODataRecord* TSVODataSetLink::RecordOfCurrentRow() {
  TSVORecords* records = Records();
  if (!records || !FDataSet) return nullptr;
  const Int64 key = RowKey(FDataSet);
  TSVODataRecord* current = records->CurrentRecord();
  if (key <= 0 || !current) return nullptr;
  if (current->RecNo() == key) return current;
  return RecordByNumber(key);
}

TSVOShapeObject* TSVODataSetLink::ShapeOfCurrentRow() {
  TSVODataRecord* r = RecordOfCurrentRow();
  return r ? r->Shape() : nullptr;
}

void TSVODataSetLink::WriteRecordIntoRow(TDataSet* DataSet, TSVODataRecord* Record) {
  TSVORecords* records = Records();
  for (int i = 0; i < FDataFields->Count(); ++i) {
    TField* column = DataSet->FindField(FDataFields->Fields(i)->Name());
    if (!column) continue;
    const String text = records->DisplayTextOf(Record, i);
    if (column->AsString() != text) column->SetAsString(text);
  }
}

// ---- records to the data set ---------------------------------------------------------------------

void TSVODataSetLink::RecordAdded(TObject*, TSVODataRecord* Record) {
  bool handled = false;
  OnRecordAdded(this, Record, handled);
  if (handled || !FDataSet || !FDataSet->Active() || !FDataFields) return;
  if (!FSyncing) {
    if (FDataSet->State() == dsInsert || FDataSet->State() == dsEdit) SetRowKey(FDataSet, Record->RecNo());
    return;
  }
  TGuardOff guard(FSyncing);
  if (FDataSet->State() == dsInsert || FDataSet->State() == dsEdit) FDataSet->Post();
  FDataSet->Append();
  FAppending = true;
  WriteRecordIntoRow(FDataSet, Record);
  SetRowKey(FDataSet, Record->RecNo());
  if (FDataSet->State() == dsInsert) FDataSet->Post();
  FAppending = false;
}

void TSVODataSetLink::RecordChanged(TObject*, TSVODataRecord* Record) {
  if (FPostingFromDataSet || !FDataSet || !FDataSet->Active() || !Record || !FDataFields) return;
  const Int64 number = Record->RecNo();
  TGuardOff guard(FSyncing);
  if (RowKey(FDataSet) != number) {
    // Found by its key (the scroll it takes is the link's own: the guard is off, so the
    // collection's current record stays); a row that is not there (filtered out) leaves the
    // data set where it was.
    const TBookmarkStr at = FDataSet->Bookmark();
    if (!FDataSet->Locate(FKeyField, Variant(Integer(number)), TLocateOptions{})) {
      if (FDataSet->BookmarkValid(at)) FDataSet->GotoBookmark(at);
      return;
    }
  }
  if (FDataSet->State() != dsEdit && FDataSet->State() != dsInsert) FDataSet->Edit();
  WriteRecordIntoRow(FDataSet, Record);
  FDataSet->Post();
}

// ---- the data set to the records -----------------------------------------------------------------

void TSVODataSetLink::DoAfterPost(TDataSet* DataSet) {
  if (FSyncing && FDataFields) {
    TComponentWatch self(this);
    bool rebind = false;
    {
      TGuardOff guard(FSyncing);
      FPostingFromDataSet = true;
      TSVORecords* records = FDataFields->Records();
      if (TSVODataRecord* r = RecordOfCurrentRow()) records->GoTo(r);
      if (records->CurrentRecord()) {
        for (int i = 0; i < FDataFields->Count(); ++i) {
          TSVODataField* f = FDataFields->Fields(i);
          TField* column = Served(DataSet)->FindField(f->Name());
          if (!column) {
            FFieldMissing = true;
            continue;
          }
          try {
            records->SetValueByName(f->Name(), column->AsString());
          } catch (const EConvertError&) {
            // A text the field cannot hold keeps the record's value.
          }
        }
        if (FShapeList && FShapeList->ShapeType() == stPoint)
          if (auto* point = dynamic_cast<TSVOPointShape*>(records->CurrentRecord()->Shape())) point->LoadFromData();
      }
      FPostingFromDataSet = false;
      rebind = FFieldMissing;
    }
    if (rebind) RebindFields();
    if (!self) return;
  }
  OnAfterPost(DataSet);
}

void TSVODataSetLink::DoAfterInsert(TDataSet* DataSet) {
  TDataSet* ds = Served(DataSet);
  if (FSyncing && FDataFields) {
    TGuardOff guard(FSyncing);
    if (ds->State() == dsInsert) {
      TSVODataRecord* made = nullptr;
      if (FShapeList && FShapeList->ShapeType() == stPoint) {
        auto* point = new TSVOPointShape(FShapeList);
        made = point->DataRecord();
      } else {
        made = FDataFields->Records()->NewRecord();
      }
      if (made) SetRowKey(ds, made->RecNo());
    } else if (TSVODataRecord* r = RecordOfCurrentRow()) {
      SetRowKey(ds, r->RecNo());
    }
  }
  FAppending = false;
  OnAfterInsert(DataSet);
}

void TSVODataSetLink::DoBeforePost(TDataSet* DataSet) {
  TComponentWatch self(this);
  OnBeforePost(DataSet);
  if (!self) return;
  if (FAppending && FSyncing && FDataFields) {
    if (TSVODataRecord* r = RecordOfCurrentRow()) {
      if (auto* point = dynamic_cast<TSVOPointShape*>(r->Shape())) point->SaveToData();
      WriteRecordIntoRow(Served(DataSet), r);
    }
  }
  FAppending = false;
}

void TSVODataSetLink::DoBeforeCancel(TDataSet* DataSet) {
  TComponentWatch self(this);
  OnBeforeCancel(DataSet);
  if (!self) return;
  FPendingRecord = nullptr;
  if (Served(DataSet)->State() == dsInsert && !(OccupiedEvents(Served(DataSet)) & evAfterCancel))
    FPendingRecord = RecordOfCurrentRow();
}

void TSVODataSetLink::DoBeforeDelete(TDataSet* DataSet) {
  TComponentWatch self(this);
  OnBeforeDelete(DataSet);
  if (!self) return;
  FPendingRecord = !(OccupiedEvents(Served(DataSet)) & evAfterDelete) ? RecordOfCurrentRow() : nullptr;
}

void TSVODataSetLink::RemovePending() {
  TSVODataRecord* pending = FPendingRecord;
  FPendingRecord = nullptr;
  // The record may have gone meanwhile: it is taken only while the collection still holds it.
  if (!pending || RecordByNumber(pending->RecNo()) != pending) return;
  TSVORecords* records = Records();
  if (FShapeList && pending->Shape()) FShapeList->Remove(pending->Shape());
  else records->RemoveAndFree(pending);
}

void TSVODataSetLink::DoAfterCancel(TDataSet* DataSet) {
  TComponentWatch self(this);
  {
    TGuardOff guard(FSyncing);
    RemovePending();
  }
  if (!self) return;
  OnAfterCancel(DataSet);
}

void TSVODataSetLink::DoAfterDelete(TDataSet* DataSet) {
  TComponentWatch self(this);
  {
    TGuardOff guard(FSyncing);
    RemovePending();
  }
  if (!self) return;
  OnAfterDelete(DataSet);
}

void TSVODataSetLink::DoAfterScroll(TDataSet* DataSet) {
  // The link's own moves (looking for a record's row) leave the collection where it is.
  if (!FSyncing) return;
  if (TSVORecords* records = Records())
    if (TSVODataRecord* r = RecordOfCurrentRow()) records->GoTo(r);
  OnAfterScroll(DataSet);
}

void TSVODataSetLink::DoFilterRecord(TDataSet* DataSet, bool& Accept) {
  TSVORecords* records = Records();
  if (!records) return;
  String text = Served(DataSet)->Filter();
  text.erase(std::remove(text.begin(), text.end(), '\''), text.end());
  if (!(SameText(text, records->FilterText()) && records->Filtered())) {
    records->SetFiltered(false);
    records->SetFilterText(text);
    records->SetFiltered(true);
  }
  TSVODataRecord* r = RecordByNumber(RowKey(Served(DataSet)));
  Accept = r && !r->FilteredOut();
}
