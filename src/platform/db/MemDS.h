#pragma once
// An in-memory data set: the records live in the data set and survive Close and Open; define
// the columns with FieldDefs (or persistent fields over them) and open it.
//
// IndexFieldNames orders the records by fields (';'-separated, ascending, Null first; equal
// keys keep their order of entry), so the records of one key lie together. Positions, RecNo
// and bookmarks cost O(log n). An exact Locate (no options, or only loCaseInsensitive) is
// answered from a value index that is built at the first such search over a field list and
// kept current by every post and delete.
//
// TMemoryQuery publishes Params: at open it keeps only the records whose fields named like a
// parameter hold the parameter's value (a query over the records, re-run by reopening).

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/db/DB.h"
#include "platform/db/DBOrderTree.h"

class TMemoryDataSet : public TDataSet {
  BX_CLASS(TMemoryDataSet, TDataSet)
public:
  static void PublishProperties(TPublisher<TMemoryDataSet>& P);
  explicit TMemoryDataSet(TComponent* AOwner);
  ~TMemoryDataSet() override;

  const String& IndexFieldNames() const { return FIndexFieldNames; }
  void SetIndexFieldNames(const String& AValue);
  // Removes every record.
  void EmptyDataSet();
  // Appends a record through Append, the field values in field order, and Post.
  void AppendRecord(const std::vector<Variant>& AValues);
  // Adds records straight to the store, one value per field definition (auto-increment
  // fields left Null are numbered); for filling large sets quickly. The data set must be
  // closed.
  void AddRecords(std::vector<std::vector<Variant>> ARecords);
  // Records stored (whatever the filter).
  Integer StoredCount() const { return FStoredCount; }

  // Master and detail: with a master source, only the records whose index fields
  // (IndexFieldNames, in order) hold the values of the master's MasterFields at its current
  // record show; each move of the master shows its details from the first. No master record
  // (or a Null master value): no records.
  TDataSource* MasterSource() const;
  void SetMasterSource(TDataSource* AValue);
  const String& MasterFields() const { return FMasterFields; }
  void SetMasterFields(const String& AValue);
  TDataSource* GetDataSource() const override { return MasterSource(); }

protected:
  void InternalOpen() override;
  void InternalClose() override;
  Integer CursorCount() const override;
  bx_db::TRecordId CursorRecord(Integer APos) const override;
  Integer CursorPosition(bx_db::TRecordId AId) const override;
  const std::vector<Variant>& CursorValues(bx_db::TRecordId AId) const override;
  bx_db::TRecordId CursorInsert(Integer APos, std::vector<Variant> AValues) override;
  void CursorUpdate(bx_db::TRecordId AId, std::vector<Variant> AValues) override;
  void CursorDelete(bx_db::TRecordId AId) override;
  void CursorRefilter() override;
  bx_db::TRecordId CursorFind(const std::vector<Integer>& ADefs, const std::vector<Variant>& AValues,
                              TLocateOptions AOptions) const override;
  // Whether a stored record belongs to the current order (the filter, and a query's
  // parameters).
  virtual bool Accepts(const std::vector<Variant>& AValues) const {
    return FilterAccepts(AValues) && MasterAccepts(AValues);
  }
  bool MasterAccepts(const std::vector<Variant>& AValues) const;
  void RebuildView();

private:
  struct TRecord {
    std::vector<Variant> Values;
    bx_db::TOrderTree::Node* Natural = nullptr;
    bx_db::TOrderTree::Node* View = nullptr;
  };
  struct TValueIndex {
    std::vector<Integer> Defs;
    bool CaseInsensitive = false;
    std::unordered_map<String, std::vector<bx_db::TRecordId>> Map;
  };

  TRecord* Find(bx_db::TRecordId AId) const;
  bool ViewLess(bx_db::TRecordId A, bx_db::TRecordId B) const;
  Integer IndexCompare(const std::vector<Variant>& A, const std::vector<Variant>& B) const;
  void InsertIntoView(bx_db::TRecordId AId, Integer APos);
  void NumberAutoInc(std::vector<Variant>& AValues);
  void ParseIndexFields();
  String IndexKey(const TValueIndex& AIndex, const std::vector<Variant>& AValues) const;
  void IndexAdd(bx_db::TRecordId AId, const std::vector<Variant>& AValues);
  void IndexRemove(bx_db::TRecordId AId, const std::vector<Variant>& AValues);

  std::vector<std::unique_ptr<TRecord>> FRecords;  // by id; slot 0 unused
  Integer FStoredCount = 0;
  bx_db::TOrderTree FNatural;
  bx_db::TOrderTree FView;
  String FIndexFieldNames;
  std::vector<Integer> FIndexDefs;
  Int64 FAutoIncValue = 0;
  mutable std::vector<std::unique_ptr<TValueIndex>> FValueIndexes;
  friend class TMemoryMasterLink;
  void MasterChanged();
  void ReadMasterValues();
  std::unique_ptr<TDataLink> FMasterLink;
  String FMasterFields;
  bool FHasMasterRecord = false;
  std::vector<Variant> FMasterValues;
};

class TMemoryQuery : public TMemoryDataSet {
  BX_CLASS(TMemoryQuery, TMemoryDataSet)
public:
  static void PublishProperties(TPublisher<TMemoryQuery>& P);
  explicit TMemoryQuery(TComponent* AOwner);
  ~TMemoryQuery() override;
  TParams* Params() const { return FParams.get(); }
  void SetParams(TParams* AValue);

protected:
  bool Accepts(const std::vector<Variant>& AValues) const override;
  void InternalOpen() override;

private:
  std::unique_ptr<TParams> FParams;
  std::vector<std::pair<Integer, Variant>> FParamDefs;  // definition, converted value
};
