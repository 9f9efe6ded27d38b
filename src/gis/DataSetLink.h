#pragma once
// The data-set link keeps the attribute records of a shape list (or of any attribute fields)
// and a data set in step both ways: it builds the data set's columns from the attribute
// fields, copies every record into a row, and from then on mirrors inserts, edits, deletions,
// cancellations, scrolling and filtering between the two. Every row carries a hidden integer
// key column with its record's number.
//
// The link watches both data sets (they may be freed first) and finds a row's record, and a
// record's row, through the record number: a map on the records' side, the data set's Locate
// on the other; nothing walks all rows per scroll or change.

#include <cstdint>
#include <unordered_map>

#include "gis/DataFields.h"
#include "platform/db/DB.h"

class TSVOShapeList;
class TSVOShapeObject;

using TRecordAddedEvent = Event<void(TObject* Sender, TSVODataRecord* Record, bool& Handled)>;

class TSVODataSetLink : public TComponent {
  BX_CLASS(TSVODataSetLink, TComponent)
public:
  // The bits of the data-set events the link serves (set: the event had a handler of its own).
  enum : uint16_t {
    evAfterCancel = 1, evAfterDelete = 2, evAfterScroll = 4, evAfterPost = 8, evAfterInsert = 16,
    evBeforeCancel = 32, evBeforeDelete = 64, evBeforePost = 128, evFilterRecord = 256
  };

  explicit TSVODataSetLink(TComponent* AOwner);
  ~TSVODataSetLink() override;

  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* Value);
  TDataSet* SecondDataSet() const { return FSecondDataSet; }
  void SetSecondDataSet(TDataSet* Value);
  const String& KeyField() const { return FKeyField; }
  void SetKeyField(const String& Value) { FKeyField = Value; }
  bool GoFirst() const { return FGoFirst; }
  void SetGoFirst(bool Value) { FGoFirst = Value; }
  bool Syncing() const { return FSyncing; }
  bool FieldMissing() const { return FFieldMissing; }

  TSVOShapeList* ShapeList() const { return FShapeList; }
  void SetShapeList(TSVOShapeList* List);
  void SetDataFields(TSVODataFields* Fields);
  // The fields, or "Property DataFields not assigned." shown and nil.
  TSVODataFields* GetDataFields();
  TSVODataFields* DataFields() const { return FDataFields; }
  TSVORecords* Records() const;
  // The record of the data set's current row (by its key), or nil.
  TSVODataRecord* RecordOfCurrentRow();
  TSVOShapeObject* ShapeOfCurrentRow();
  uint16_t OccupiedEvents(const TDataSet* DataSet) const;

  void BuildFieldDefs();
  void Populate();
  void HookEvents(TDataSet* DataSet);
  void UnhookEvents(TDataSet* DataSet);
  void RebindFields();
  // The shape list that named this link is going.
  void ShapeListDestroyed(TSVOShapeList* List);

  TDataSetNotifyEvent OnAfterCancel, OnAfterPopulate, OnAfterPost, OnAfterDelete, OnAfterScroll, OnAfterInsert;
  TDataSetNotifyEvent OnBeforePopulate, OnBeforeDelete, OnBeforePost, OnBeforeCancel;
  TRecordAddedEvent OnRecordAdded;

  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  // Data-set events.
  void DoAfterCancel(TDataSet* DataSet);
  void DoAfterDelete(TDataSet* DataSet);
  void DoAfterScroll(TDataSet* DataSet);
  void DoAfterPost(TDataSet* DataSet);
  void DoAfterInsert(TDataSet* DataSet);
  void DoBeforeCancel(TDataSet* DataSet);
  void DoBeforeDelete(TDataSet* DataSet);
  void DoBeforePost(TDataSet* DataSet);
  void DoFilterRecord(TDataSet* DataSet, bool& Accept);
  // Record events.
  void RecordAdded(TObject* Sender, TSVODataRecord* Record);
  void RecordChanged(TObject* Sender, TSVODataRecord* Record);

  TSVODataRecord* RecordByNumber(Int64 Number);
  Int64 RowKey(TDataSet* DataSet) const;
  void SetRowKey(TDataSet* DataSet, Int64 Number);
  void WriteRecordIntoRow(TDataSet* DataSet, TSVODataRecord* Record);
  void RemovePending();
  TDataSet* Served(TDataSet* DataSet) const { return DataSet ? DataSet : FDataSet; }

  String FKeyField = "SVO_RecNo";
  TSVODataRecord* FPendingRecord = nullptr;
  bool FFieldMissing = false;
  bool FGoFirst = false;
  bool FSyncing = true;
  bool FAppending = false;
  TDataSet* FSecondDataSet = nullptr;
  TDataSet* FDataSet = nullptr;
  TSVODataFields* FDataFields = nullptr;
  bool FPostingFromDataSet = false;
  TSVOShapeList* FShapeList = nullptr;
  uint16_t FOccupiedSecond = 0, FOccupied = 0;
  // Record number -> record, rebuilt when the collection's stamp moved.
  std::unordered_map<Int64, TSVODataRecord*> FByNumber;
  int FByNumberStamp = -1;
  TSVORecords* FByNumberRecords = nullptr;
};
