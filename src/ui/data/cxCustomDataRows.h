#pragma once
// The row model of a data controller: sort and grouping field lists, the record list (the
// records that pass the filters, in sort order), the groups over it with their row
// arithmetic, the focused row and record, the selection and the memory of expanded groups.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/System.h"
#include "platform/rtl/Variants.h"
#include "ui/data/cxCustomDataSortKeys.h"

class TcxCustomDataController;
class TcxCustomDataField;

enum TcxDataSortOrder : Byte { soNone, soAscending, soDescending };

// Options of a data controller (a 16-bit set; the default is 28).
using TcxDataControllerOptions = Word;
enum : Word {
  dcoAnsiSort = 0x0001,
  dcoCaseInsensitive = 0x0002,
  dcoAssignGroupValuesOnInsert = 0x0004,
  dcoAssignMasterKeysOnInsert = 0x0008,
  dcoKeepGroupExpansion = 0x0010,
  dcoSortByDisplayText = 0x0020,
  dcoFocusFirstRowOnResort = 0x0040,
  dcoAllGroupsExpanded = 0x0080,
  dcoPostEachEditValue = 0x0100,
  dcoInsertOnNewItemRowFocus = 0x0200,
};
inline constexpr TcxDataControllerOptions cxDataControllerDefaultOptions = 28;

// Notice bits of a data controller.
enum : Word {
  ncLayout = 0x0001,
  ncData = 0x0002,
  ncFocus = 0x0004,
  ncSelection = 0x0008,
  ncDetail = 0x0010,
  ncSummary = 0x0020,
  ncSearch = 0x0040,
  ncSorting = 0x0080,
  ncGrouping = 0x0100,
  ncMasterFocus = 0x0200,
  ncBookmark = 0x0400,
  ncRecord = 0x0800,
};

// The data layer's order of variants made total: values that cannot be compared order by
// their kind, then by their text, instead of raising.
Integer cxCompareVariantsTotal(const Variant& A, const Variant& B);

// ---- the sort routine ----------------------------------------------------------------------------
//
// A bottom-up merge sort of an index array. It needs no recursion, never reads outside the
// array and ends after n log n comparisons whatever the comparison answers, so an inconsistent
// user comparison can only give an odd order, never a crash or a hang. Equal elements keep
// their relative order.
template <class T, class Compare>
void cxSortItems(std::vector<T>& AList, Compare ACompare) {
  const size_t n = AList.size();
  if (n < 2) return;
  std::vector<T> buffer(n);
  T* src = AList.data();
  T* dst = buffer.data();
  // Runs of 16 by insertion sort first.
  constexpr size_t kRun = 16;
  for (size_t lo = 0; lo < n; lo += kRun) {
    const size_t hi = lo + kRun < n ? lo + kRun : n;
    for (size_t i = lo + 1; i < hi; ++i) {
      if (!(ACompare(src[i], src[i - 1]) < 0)) continue;
      T v = std::move(src[i]);
      size_t j = i;
      while (j > lo && ACompare(v, src[j - 1]) < 0) {
        src[j] = std::move(src[j - 1]);
        --j;
      }
      src[j] = std::move(v);
    }
  }
  for (size_t width = kRun; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      const size_t mid = lo + width < n ? lo + width : n;
      const size_t hi = lo + 2 * width < n ? lo + 2 * width : n;
      size_t i = lo, j = mid, k = lo;
      if (mid >= hi || !(ACompare(src[mid], src[mid - 1]) < 0)) {
        for (; k < hi; ++k) dst[k] = std::move(src[k]);  // already in order
        continue;
      }
      while (i < mid && j < hi) dst[k++] = ACompare(src[j], src[i]) < 0 ? std::move(src[j++]) : std::move(src[i++]);
      while (i < mid) dst[k++] = std::move(src[i++]);
      while (j < hi) dst[k++] = std::move(src[j++]);
    }
    std::swap(src, dst);
  }
  if (src != AList.data())
    for (size_t i = 0; i < n; ++i) AList[i] = std::move(src[i]);
}

template <class Compare>
void cxSortIndexes(std::vector<Integer>& AList, Compare ACompare) {
  cxSortItems(AList, ACompare);
}

// ---- sort and grouping field lists ---------------------------------------------------------------

struct TcxDataSortInfo {
  TcxCustomDataField* Field = nullptr;
  TcxDataSortOrder SortOrder = soNone;
};

class TcxSortingFieldList : public TObject {
  BX_CLASS(TcxSortingFieldList, TObject)
public:
  TcxSortingFieldList() = default;
  virtual void SetFieldOrder(TcxCustomDataField* AField, TcxDataSortOrder AOrder);

  void Add(TcxCustomDataField* AField, TcxDataSortOrder AOrder);
  void Insert(Integer AIndex, TcxCustomDataField* AField, TcxDataSortOrder AOrder);
  void Delete(Integer AIndex);
  void Remove(TcxCustomDataField* AField);
  void Move(Integer AFrom, Integer ATo);
  void Clear();
  Integer IndexOfField(const TcxCustomDataField* AField) const;
  TcxDataSortOrder OrderOfField(const TcxCustomDataField* AField) const;
  void SetOrderAt(Integer AIndex, TcxDataSortOrder AOrder);
  void NotifyIfContains(const TcxCustomDataField* AField);
  void AddMissing(const TcxSortingFieldList& AList);
  Integer Count() const { return Integer(FItems.size()); }
  const TcxDataSortInfo& Items(Integer AIndex) const { return FItems.at(size_t(AIndex)); }
  std::function<void()> OnChanged;

protected:
  void Changed() {
    if (OnChanged) OnChanged();
  }
  std::vector<TcxDataSortInfo> FItems;
};

class TcxGroupingFieldList : public TcxSortingFieldList {
  BX_CLASS(TcxGroupingFieldList, TcxSortingFieldList)
public:
  TcxGroupingFieldList() = default;
  void SetFieldOrder(TcxCustomDataField* AField, TcxDataSortOrder AOrder) override;
  void SetFieldLevel(TcxCustomDataField* AField, Integer ALevel);
  void TakeOrdersFrom(const TcxSortingFieldList& ASortingList);
};

// ---- selection -----------------------------------------------------------------------------------

struct TcxDataSelectionInfo {
  Integer Level = 0;        // -1 for a group row
  Integer RecordIndex = -1; // the record, or the group's position for a group row
  Integer RowIndex = -1;
};

// ---- keys: finding records again after a reload ------------------------------------------------------

class TcxSaveObject;

class TcxKeyInfo : public TObject {
  BX_CLASS(TcxKeyInfo, TObject)
public:
  TcxKeyInfo() = default;
  Variant KeyValue;
};

class TcxSelectedKeyInfo : public TcxKeyInfo {
  BX_CLASS(TcxSelectedKeyInfo, TcxKeyInfo)
public:
  TcxSelectedKeyInfo() = default;
  Integer SelectionPosition = -1;
};

class TcxDetailKeyInfo : public TcxKeyInfo {
  BX_CLASS(TcxDetailKeyInfo, TcxKeyInfo)
public:
  TcxDetailKeyInfo();
  ~TcxDetailKeyInfo() override;
  Integer RelationIndex = -1;
  std::unique_ptr<TcxSaveObject> DetailState;
};

// Key values of some records of a controller, sorted by key so that a restore finds a
// record's info in log time. Each saved info is matched by one record at most.
class TcxKeys : public TObject {
  BX_CLASS(TcxKeys, TObject)
public:
  TcxKeys() = default;
  ~TcxKeys() override;
  virtual void RestoreKeys() {}
  virtual void SaveKeys() {}
  virtual void FreeKeyInfo(size_t AIndex);
  virtual void Clear();
  // Clear; take the controller and its key fields; SaveKeys; sort by key.
  void Save(TcxCustomDataController* ADataController);
  Integer Count() const { return Integer(FItems.size()); }
  TcxKeyInfo* Items(size_t AIndex) const { return FItems[AIndex].get(); }
  TcxCustomDataController* DataController() const { return FDataController; }
  const std::vector<TcxCustomDataField*>& KeyFields() const { return FKeyFields; }

protected:
  Variant KeyOf(Integer ARecordIndex) const;
  void AddInfo(TcxKeyInfo* AInfo);
  // The first saved, not yet matched info whose key equals the record's (-1: none); marks it matched.
  Integer TakeInfo(Integer ARecordIndex);
  std::vector<std::unique_ptr<TcxKeyInfo>> FItems;
  std::vector<bool> FMatched;
  TcxCustomDataController* FDataController = nullptr;
  std::vector<TcxCustomDataField*> FKeyFields;
};

// The selected records by key.
class TcxSelectedKeys : public TcxKeys {
  BX_CLASS(TcxSelectedKeys, TcxKeys)
public:
  TcxSelectedKeys() = default;
  void RestoreKeys() override;
  void SaveKeys() override;
};

// The records with expanded details, with their active relation and the state of their
// detail controllers.
class TcxDetailKeys : public TcxKeys {
  BX_CLASS(TcxDetailKeys, TcxKeys)
public:
  TcxDetailKeys() = default;
  void RestoreKeys() override;
  void SaveKeys() override;
};

class TcxSaveObject : public TObject {
  BX_CLASS(TcxSaveObject, TObject)
public:
  TcxSaveObject();
  ~TcxSaveObject() override;
  void Save(TcxCustomDataController* ADataController);
  void Restore(TcxCustomDataController* ADataController);
  TcxDetailKeys* DetailKeys() const { return FDetailKeys.get(); }
  TcxSelectedKeys* SelectedKeys() const { return FSelectedKeys.get(); }

private:
  std::unique_ptr<TcxDetailKeys> FDetailKeys;
  std::unique_ptr<TcxSelectedKeys> FSelectedKeys;
};

class TcxDataSelection : public TObject {
  BX_CLASS(TcxDataSelection, TObject)
public:
  explicit TcxDataSelection(TcxCustomDataController* ADataController) : FDataController(ADataController) {}

  virtual void ClearAnchor() { FAnchorRowIndex = -1; }
  virtual void InternalAdd(Integer AIndex, Integer ARowIndex, Integer ARecordIndex, Integer ALevel);
  virtual void InternalClear() { FItems.clear(); }
  virtual void InternalDelete(Integer AIndex);
  virtual void ResizeEntries(Integer ACount);
  void Add(Integer AIndex, Integer ARowIndex, Integer ARecordIndex, Integer ALevel);
  // Binary search by row; a miss answers false with the insertion position.
  virtual bool FindByRow(Integer ARowIndex, Integer& AIndex) const;
  void Clear();
  void ClearWithAnchor();
  void Delete(Integer AIndex);
  Integer FindGroup(Integer AGroupIndex) const;
  Integer FindRecord(Integer ARecordIndex) const;
  bool IsRecordSelected(Integer ARecordIndex) const { return FindRecord(ARecordIndex) != -1; }
  bool IsRowSelected(Integer ARowIndex) const;
  void SortByRow();
  // After filtering: the data entries whose record is no longer in ARecordList (records of a
  // storage of ARecordCount) leave the selection, and the anchor with them. True when any left.
  bool DropMissingRecords(const std::vector<Integer>& ARecordList, Integer ARecordCount);
  Integer Count() const { return Integer(FItems.size()); }
  const TcxDataSelectionInfo& Items(Integer AIndex) const { return FItems.at(size_t(AIndex)); }
  std::vector<TcxDataSelectionInfo>& Entries() { return FItems; }
  Integer AnchorRowIndex() const { return FAnchorRowIndex; }
  void SetAnchorRowIndex(Integer Value) { FAnchorRowIndex = Value; }
  TcxCustomDataController* DataController() const { return FDataController; }
  std::function<void()> OnChanged;

protected:
  void Changed() {
    if (OnChanged) OnChanged();
  }
  TcxCustomDataController* FDataController;
  std::vector<TcxDataSelectionInfo> FItems;
  Integer FAnchorRowIndex = -1;
};

// ---- focus -----------------------------------------------------------------------------------------

struct TcxDataFocusingInfo {
  Integer RowIndex = -1;
  Integer Level = -1;
  Integer RecordIndex = -1;
  Integer PrevRecordIndex = -1;
  bool Changed = false;
  bool PrevNewItemRowFocused = false;
  void Assign(const TcxDataFocusingInfo& A) {
    RowIndex = A.RowIndex;
    Level = A.Level;
    RecordIndex = A.RecordIndex;
    PrevRecordIndex = A.PrevRecordIndex;
    Changed = false;
    PrevNewItemRowFocused = false;
  }
  void Clear() { RowIndex = Level = RecordIndex = -1; }
};

struct TcxRowInfo {
  bool Expanded = false;
  Integer Level = 0;
  Integer RecordIndex = -1;
  Integer RecordListIndex = -1;
};

// ---- expansion memory --------------------------------------------------------------------------------

struct TcxDataExpandingInfo {
  Integer Level = 0;
  Variant Value;
  Byte State = 0;  // bit 0 expanded, bit 1 selected
};

class TcxDataExpandingInfos : public TObject {
  BX_CLASS(TcxDataExpandingInfos, TObject)
public:
  TcxDataExpandingInfos() = default;
  void AddField(TcxCustomDataField* AField);
  void AddItem(Integer ALevel, const Variant& AValue, Byte AState);
  void FieldRemoved(TcxCustomDataField* AField);
  void ForgetAll();
  void ClearItems() { FItems.clear(); FSorted = false; }
  Integer FieldCount() const { return Integer(FFields.size()); }
  Integer ItemCount() const { return Integer(FItems.size()); }
  TcxCustomDataField* Fields(Integer AIndex) const { return FFields.at(size_t(AIndex)); }
  const TcxDataExpandingInfo& Items(Integer AIndex) const { return FItems.at(size_t(AIndex)); }
  // The saved state of a group of that level and value, 0 when none (binary search).
  Byte Find(Integer ALevel, const Variant& AValue);
  Byte SaveStates = 0;

private:
  std::vector<TcxCustomDataField*> FFields;
  std::vector<TcxDataExpandingInfo> FItems;
  bool FSorted = false;
};

// ---- the row model ---------------------------------------------------------------------------------

// Change bits of the row model.
enum : Word {
  dcRecords = 0x0001,
  dcGrouping = 0x0002,
  dcSorting = 0x0004,
  dcFocusedRow = 0x0008,
  dcField = 0x0010,
  dcExpanding = 0x0020,
  dcFocusedRecord = 0x0040,
  dcSelection = 0x0080,
  dcSummary = 0x0100,
  dcPrevFocus = 0x0200,
};

class TcxCustomDataControllerInfo : public TObject {
  BX_CLASS(TcxCustomDataControllerInfo, TObject)
public:
  explicit TcxCustomDataControllerInfo(TcxCustomDataController* ADataController);
  ~TcxCustomDataControllerInfo() override;

  // What a descendant may replace: the selection check and the update of the row information.
  virtual void CheckSelection();
  virtual void Update();

  // Change intake.
  void BeginUpdate() { ++FLockCount; }
  void EndUpdate();
  bool IsLocked() const { return FLockCount > 0; }
  void CheckChanges();
  void DataChanged();
  void FocusedRecordFromController();
  void SummaryChanged(bool ADisplayOnly);
  void ExpandingChanged();
  void MarkPreviousFocusChanged(bool AFlag);
  void FieldRemoved(TcxCustomDataField* AField);
  void FieldChanged(TcxCustomDataField* AField);
  void ChangeFieldSorting(TcxCustomDataField* AField, TcxDataSortOrder AOrder);
  void AddChanges(Word ABits) { FChanges |= ABits; }
  Word Changes() const { return FChanges; }

  // Rows.
  void CheckRowIndex(Integer ARowIndex) const;
  Integer RowCount() const;
  bool IsGrouped() const { return FLevelCount > 0 && !FGroupInfos.empty(); }
  TcxRowInfo GetRowInfo(Integer ARowIndex) const;
  Integer RowIndexByRecordIndex(Integer ARecordIndex, bool AExpand);
  Integer NearestRowIndex(Integer ARowIndex) const;
  Integer FocusedRowIndex() const { return FFocusingInfo.RowIndex; }
  Integer FocusedRecordIndex() const;
  const TcxDataFocusingInfo& FocusingInfo() const { return FFocusingInfo; }
  TcxDataFocusingInfo& PrevFocusingInfo() { return FPrevFocusingInfo; }
  bool CanFocusRow(Integer ARowIndex);
  void ChangeFocusedRow(Integer ARowIndex, bool AForce);
  void ResetFocusedRow(Integer ARowIndex);
  void FocusRowInUpdate(Integer ARowIndex);
  bool InCanFocus() const { return FInCanFocus; }
  // True while the focused row is being changed.
  bool IsFocusing() const { return FFocusing; }
  bool InCalculation() const { return FInCalculation; }

  // Record list.
  Integer RecordListCount() const { return Integer(FRecordList.size()); }
  Integer RecordListItem(Integer AIndex) const { return FRecordList.at(size_t(AIndex)); }
  // Position of a record in the record list, -1 when it is filtered out (constant time).
  Integer RecordListPosition(Integer ARecordIndex) const;
  const std::vector<Integer>& RecordList() const { return FRecordList; }

  // Sorting.
  TcxSortingFieldList& SortingList() { return FSortingList; }
  TcxGroupingFieldList& GroupingList() { return FGroupingList; }
  TcxSortingFieldList& TotalList() { return FTotalList; }
  void SortRecordList();
  Integer CompareRecords(Integer A, Integer B);
  Integer CompareRecordsForGrouping(Integer A, Integer B, Integer ALevel);
  Integer FindRecordBySortedValues(Integer ARecordIndex, Integer AFieldCount);
  bool HasSortingBySummary() const;
  void SortGroupsBySummary();
  // Compare modes of the fields during a sort: 0 outside, -1 stored values, 1 variants, 2 texts.
  Integer CompareModeOf(const TcxCustomDataField* AField) const;
  void PrepareCompareModes();
  void ResetCompareModes();

  // Groups.
  Integer LevelCount() const { return FLevelCount; }
  TcxCustomDataField* GroupField(Integer ALevel) const { return FGroupFields.at(size_t(ALevel)); }
  Integer GroupCount() const { return Integer(FGroupInfos.size()); }
  // Position of the group shown on the row, -1 for a data row (then ANearest is its group).
  Integer FindGroupByRow(Integer ARowIndex, Integer& ANearest) const;
  Integer GroupIndexOfRow(Integer ARowIndex, Integer ALevel) const;
  Integer ParentGroup(Integer AGroupIndex) const;
  Integer DeepestGroupOfListPos(Integer APosition) const;
  bool IsGroupVisible(Integer AGroupIndex) const;
  bool ExpandToGroup(Integer AGroupIndex, bool AExpandSelf);
  void SetAllExpanded(bool AValue);
  bool ChangeExpanding(Integer ARowIndex, bool AExpanded, bool ARecursive);
  void RecalcRowIndexes();
  Integer GroupRowAtLevel(Integer AGroupIndex, Integer ALevel);
  Integer RowOfRecordInGroup(Integer AGroupIndex, Integer APosition, bool AExpand);
  TcxDataExpandingInfos& ExpandingInfos() { return FExpandingInfos; }

  // Selection.
  TcxDataSelection* Selection() const { return FSelection.get(); }
  // Makes the selection anew from the controller's selection class (a descendant controller
  // calls it from its constructor, once its own class answers).
  void RecreateSelection();
  void ChangeRowSelection(Integer ARowIndex, bool ASelect);
  void RecalcSelectionRows();
  TcxCustomDataController* DataController() const { return FDataController; }

  // Remembers the groups' expansion and selection now (before a reload inside a keyed update),
  // so that the next rebuild finds them again by their values.
  void SaveExpansionAndSelection() { SaveExpanding(3); }

private:
  void FilterRecordList();
  bool SortByStoredKeys();
  // The first ACount entries of the total list as columns of stored values (with their slot sizes
  // when asked); false when one of them is not compared by its stored value.
  bool StoredValueColumns(Integer ACount, std::vector<TcxOrderKeyColumn>& AColumns, std::vector<Integer>* ASlotSizes);
  // The same, false also when a column's type has no order keys.
  bool OrderKeyColumns(Integer ACount, std::vector<TcxOrderKeyColumn>& AColumns);
  void CreateGroups();
  void PublishGroups();
  void ResetFocusAfterResort();
  void CheckFocusedRow();
  Integer FocusedRowFromRecord();
  void SaveExpanding(Byte AStates);
  void RestoreExpanding();
  void NotifyChanges();
  void RebuildPositions();
  void TakeLevelAndRecord(TcxDataFocusingInfo& AInfo, Integer ARowIndex);
  bool IsFocusingEqual() const;

  TcxCustomDataController* FDataController;
  Word FChanges = 0;
  Integer FLockCount = 0;
  bool FExpanding = false;
  bool FFocusing = false;
  bool FInCanFocus = false;
  bool FInCalculation = false;
  TcxDataFocusingInfo FFocusingInfo;
  TcxDataFocusingInfo FPrevFocusingInfo;
  std::vector<Integer> FRecordList;
  std::vector<Integer> FRecordPositions;  // record index -> list position, -1 filtered out
  TcxSortingFieldList FSortingList;
  TcxGroupingFieldList FGroupingList;
  TcxSortingFieldList FTotalList;
  std::vector<Integer> FTotalModes;
  TcxOrderKeySorter FSorter;
  std::unique_ptr<TcxDataSelection> FSelection;
  TcxDataExpandingInfos FExpandingInfos;

  // Groups: depth-first, each group followed by its descendants.
  struct GroupInfo {
    Integer Level = 0;
    Integer RowIndex = 0;
    Integer FirstPos = 0;   // first record-list position of its records
    Integer LastPos = -1;   // last record-list position of its records
    Integer LastDescendant = 0;  // position of its last descendant group (itself when deepest)
    Integer Parent = -1;
    bool Expanded = false;
  };
  std::vector<GroupInfo> FGroupInfos;
  std::vector<Integer> FDeepestGroups;  // positions of the deepest-level groups, in order
  std::vector<Integer> FRestoredGroupSelection;  // groups found selected again by their values
  std::vector<TcxCustomDataField*> FGroupFields;
  Integer FLevelCount = 0;
  Integer FRowCount = 0;
};
