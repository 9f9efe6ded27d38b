#pragma once
// The data controller over a data set: its records come from a data set reached through a
// data source (all records loaded, or in grid mode only the window of records the data set
// shows), its fields are bound to the data set's fields by name, and it navigates by key.
//
// The pieces: TcxDBDataModeController (how the controller works), TcxDBDataLink (the data set's
// notifications), TcxDBDataProvider (the data set as the controller's record source),
// TcxDBDataField (a field bound by name), TcxValueDefDBReader (reads the current data-set
// record into a storage record) and TcxDBDataController.
//
// Key navigation keeps a map from key values to records while keys are used, so that finding a
// record by key, following the data set's current record and posting cost no walk over the
// records.

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/db/DB.h"
#include "ui/data/cxCustomData.h"
#include "ui/data/cxCustomDataFilter.h"
#include "ui/data/cxCustomDataProvider.h"
#include "ui/data/cxCustomDataRelations.h"
#include "ui/data/cxCustomDataRows.h"
#include "ui/data/cxDBData.h"
#include "ui/data/cxDataStorage.h"

class TcxDBDataController;
class TcxDBDataProvider;

using TcxDBDataModeControllerDetailFirstEvent =
    Event<void(TObject* Sender, TDataSet* ADataSet, const String& AMasterDetailKeyFieldNames,
               const Variant& AMasterDetailKeyValues, bool& AReopened)>;
using TcxDBDataModeControllerDetailIsCurrentQueryEvent =
    Event<bool(TObject* Sender, TDataSet* ADataSet, const String& AMasterDetailKeyFieldNames,
               const Variant& AMasterDetailKeyValues)>;

// How the data-set controller works.
class TcxDBDataModeController : public TPersistent {
  BX_CLASS(TcxDBDataModeController, TPersistent)
public:
  static void PublishProperties(TPublisher<TcxDBDataModeController>& P);
  explicit TcxDBDataModeController(TcxDBDataController* ADataController);

  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;
  TcxDBDataController* DataController() const { return FDataController; }

  bool DetailInSQLMode() const { return FDetailInSQLMode; }
  void SetDetailInSQLMode(bool AValue) { FDetailInSQLMode = AValue; }
  bool DetailSynchronized() const { return FDetailSynchronized; }
  void SetDetailSynchronized(bool AValue) { FDetailSynchronized = AValue; }
  bool GridMode() const { return FGridMode; }
  void SetGridMode(bool AValue);
  // 0 asks the controller's default (100).
  Integer GridModeBufferCount() const { return FGridModeBufferCount; }
  void SetGridModeBufferCount(Integer AValue);
  bool SmartRefresh() const { return FSmartRefresh; }
  void SetSmartRefresh(bool AValue);
  bool InsertSynchronized() const { return FInsertSynchronized; }
  void SetInsertSynchronized(bool AValue) { FInsertSynchronized = AValue; }
  bool SyncMode() const { return FSyncMode; }
  void SetSyncMode(bool AValue);

  TcxDBDataModeControllerDetailFirstEvent OnDetailFirst;
  TcxDBDataModeControllerDetailIsCurrentQueryEvent OnDetailIsCurrentQuery;

  virtual bool IsCurrentQuery(const String& AMasterDetailKeyFieldNames, const Variant& AMasterDetailKeyValues);
  virtual void DetailFirst(const String& AMasterDetailKeyFieldNames, const Variant& AMasterDetailKeyValues,
                           bool& AReopened);

private:
  TcxDBDataController* FDataController;
  bool FDetailInSQLMode = false;
  bool FDetailSynchronized = true;
  bool FGridMode = false;
  Integer FGridModeBufferCount = 0;
  bool FSmartRefresh = false;
  bool FInsertSynchronized = true;
  bool FSyncMode = true;
};

// The default way a detail data set is limited to one master record: through the data set's
// published "Params" (re-run with the key values), or by locating the first matching record.
class TcxDBProviderDetailFilterAdapter : public TcxDBAdapterItem {
  BX_CLASS(TcxDBProviderDetailFilterAdapter, TcxDBAdapterItem)
public:
  using TOwnerType = TcxDBAdapterList;
  explicit TcxDBProviderDetailFilterAdapter(TcxDBAdapterList* AList) : TcxDBAdapterItem(AList) {}
  virtual bool IsCurrentParams(TDataSet* ADataSet, const String& AKeyFieldNames, const Variant& AKeyValues);
  virtual void ReopenWithParams(TDataSet* ADataSet, const String& AKeyFieldNames, bool& AReopened,
                                const Variant& AKeyValues);
  virtual void MoveToFirstDetail(TDataSet* ADataSet, const String& AKeyFieldNames, bool& AReopened, bool ASQLMode,
                                 const Variant& AKeyValues);
};

TcxDBAdapterList* DetailFilterAdapters();

// The fields the system itself filled in a new record.
class TcxDBDataAssignedFields : public TObject {
  BX_CLASS(TcxDBDataAssignedFields, TObject)
public:
  void AddField(TField* AField);
  void AddFields(const std::vector<TField*>& AFields);
  void AddFieldsByName(TDataSet* ADataSet, const String& AFieldNames);
  void ClearFields() { FFields.clear(); }
  bool IsEmpty() const { return FFields.empty(); }
  bool Contains(TField* AField) const;

private:
  std::vector<TField*> FFields;
};

class TcxDBDataLink : public TDataLink {
  BX_CLASS(TcxDBDataLink, TDataLink)
public:
  explicit TcxDBDataLink(TcxDBDataProvider* AProvider);
  TcxDBDataProvider* Provider() const { return FProvider; }
  bool PreventLayoutChanged = false;
  // The data set changed while another provider held it: the change reaches this link now.
  void NotifyDataSetChanged() { DataSetChanged(); }
  // The controls' pending values are written into the data set.
  void PostEditorData() { UpdateData(); }

protected:
  void ActiveChanged() override;
  void DataEvent(TDataEvent AEvent, NativeInt AInfo) override;
  void DataSetChanged() override;
  void DataSetScrolled(Integer ADistance) override;
  void EditingChanged() override;
  void FocusControl(TField** AField) override;
  void LayoutChanged() override;
  void RecordChanged(TField* AField) override;
  void UpdateData() override;

private:
  TcxDBDataProvider* FProvider;
  bool FLayoutChanged = false;
};

class TcxDBDataProvider : public TcxCustomDataProvider {
  BX_CLASS(TcxDBDataProvider, TcxCustomDataProvider)
public:
  using TOwnerType = TcxCustomDataController;
  explicit TcxDBDataProvider(TcxCustomDataController* AOwner);
  ~TcxDBDataProvider() override;

  TcxDBDataController* DBController() const;
  TcxDBDataLink* DataLink() const { return FDataLink.get(); }
  TDataSet* DataSet() const { return FDataLink->DataSet(); }
  TDataSource* DataSource() const { return FDataLink->DataSource(); }
  void SetDataSource(TDataSource* AValue);
  TcxDBDataAssignedFields* AssignedFields() const { return FAssignedFields.get(); }

  bool AcceptsRecordSource() const override { return false; }
  bool IsGridMode() const override;
  bool HasExternalEditBuffer() const override;
  bool KeepsSavedCopy() const override;
  bool IsSyncMode() const override;
  bool IsActive() const override;
  bool HasSourceFields() const override;
  bool IsBof() const override;
  bool IsEof() const override;
  void MoveFirst() override;
  void MovePrior() override;
  void MoveNext() override;
  void MoveLast() override;
  void MoveBy(Integer ADistance) override;
  void ScrollBy(Integer ADistance) override;
  void SavePosition() override;
  void RestorePosition() override;
  void BeginLock() override;
  void EndLock() override;
  String GetBufferDisplayText(Integer ARecordIndex, TcxCustomDataField* AField) override;
  Variant GetBufferValue(Integer ARecordIndex, TcxCustomDataField* AField) override;
  Integer GetSyncRecordIndex() const override;
  TClass ReaderClass() const override;
  std::unique_ptr<TcxValueDefReader> CreateReader() override;
  void LoadBuffer() override;
  void SourceScrolled(Integer ADistance) override;
  void SourceLayoutChanged(Integer AKind) override;
  // Another locked provider on the same data set belongs to a detail controller.
  bool IsOtherDetailLocked() const;
  // Every data-set provider, in order of creation.
  static const std::vector<TcxDBDataProvider*>& DBProviders();

  // Editing through the data set.
  bool IsEditing() const override;
  bool IsInserting() const override;
  bool CanModify() const override;
  void Edit() override;
  void Post() override;
  void Cancel() override;
  void Insert() override;
  void Append() override;
  void DeleteFocused() override;
  void DeleteSelected() override;
  Variant GetEditValue(Integer ARecordIndex, TcxCustomDataField* AField, TcxEditValueKind AKind) override;
  bool SetEditValue(Integer ARecordIndex, TcxCustomDataField* AField, TcxEditValueKind AKind,
                    const Variant& AValue) override;
  bool IsModified() const override;
  bool CanDelete() const override;
  bool BeginChangeRecord(Integer ARecordIndex) override;
  void DeleteRecordList(std::vector<Integer>& AList) override;
  void PostEditorData() override;
  void EndDelete() override;
  void LockLocate() override;
  void SetInitialValue(Integer ARecordIndex, TcxCustomDataField* AField, const Variant& AValue) override;
  void InitNewRecord(Integer ARecordIndex, const std::vector<Variant>& AGroupValues) override;
  bool IsOtherProviderInserting() const override;
  // Whether the master record has detail records in the detail data set (a detail by Locate
  // asks the data set; the controller's OnDetailHasRecords may decide instead).
  bool HasDetailRecords(Integer ARecordIndex, Integer ARelationIndex) override;

  // The data set's record was changed by the user: fields the system filled in a new record
  // (master keys, group values, initial values) do not count.
  virtual bool IsUserModified() const;
  // Cancels the data set's edit; a detail cancelling a new record at its end goes back to its
  // last record, so that the data set stays on a record of the detail's master.
  virtual void CancelDataSet();
  // The data set's current record changed while it is edited.
  virtual void RecordChanged(TField* AField);
  // Starts an insert (or append) in the data set, finishing an edit first.
  void InsertInDataSet(bool AAppend);
  // Smart refresh: the controller's copy of the posted record is read again (or dropped when
  // the data set moved elsewhere) instead of reloading every record.
  void ApplyPostedRecord();
  void ForgetUpdatingRecord();
  Integer UpdatingRecordIndex() const { return FUpdatingRecordIndex; }
  bool IsSmartRefresh() const;
  // The data set holds this detail's records and stands on one of them (details of several
  // master records share a data set).
  void SetDataSetCurrent(bool AValue);
  bool IsDataSetCurrent() const;
  void MarkPostLocate();
  void ClearPostLocate() { FPostLocate = false; }
  bool IsCanInitEditingAnywhere() const;

  virtual bool BookmarkValid(const TBookmarkStr& ABookmark) const;
  virtual Integer CompareBookmarks(const TBookmarkStr& A, const TBookmarkStr& B) const;

  // The data set is busy with an operation of a provider (this or another on the same set).
  bool IsBusy() const;
  // Another provider on the same data set holds it (locked, or locating while this one
  // navigates by key): this provider then waits among its listeners.
  bool IsOtherProviderLocked();
  // Grid-mode incremental search on the data set: the next record (forward or back) whose display
  // text of AField begins with the text; ANext starts after the current record and stops at the
  // end, otherwise the search wraps and stops where it began. Every search ends after one pass.
  bool FindByText(const String& AText, TField* AField, bool AForward, bool ANext);
  // Tells the providers that waited for this one, the last first; each leaves the list.
  void NotifyListeners();
  bool IsNotifying() const { return FInNotify; }
  Integer ListenerCount() const { return Integer(FListeners.size()); }
  bool IsKeyNavigation() const;
  Integer BufferCount() const;
  void UpdateGridMode();
  Integer CurrentRecordIndex() const { return FCurrentRecordIndex; }
  void SetCurrentRecordIndex(Integer AValue) { FCurrentRecordIndex = AValue; }

private:
  friend class TcxDBDataLink;
  friend class TcxDBDataController;
  void InsertSynchronize();
  struct TSavePosition {
    TBookmarkStr Bookmark;
    bool Bof = false;
    bool Eof = false;
    Integer ActiveRecord = 0;
  };
  std::unique_ptr<TcxDBDataAssignedFields> FAssignedFields;
  std::unique_ptr<TcxDBDataLink> FDataLink;
  Integer FCurrentRecordIndex = -1;
  TSavePosition FSavePos;
  bool FUpdatingGridMode = false;
  bool FInInsert = false;
  bool FInNotify = false;
  bool FInCanInitEditing = false;
  bool FInSetDataSource = false;
  bool FInsertOperation = false;
  bool FDataSetCurrent = false;
  bool FPostLocate = false;
  bool FInOwnDelete = false;
  Integer FUpdatingPrevFocusedRecordIndex = -1;
  Integer FUpdatingRecordIndex = NoRecordIndex;
  bool FUpdatingRecordIsInserting = false;
  Integer FUpdatingNewRecordIndex = -1;
  std::vector<TcxDBDataProvider*> FListeners;
};

// A controller field bound by name to a field object of the data set.
class TcxDBDataField : public TcxCustomDataField {
  BX_CLASS(TcxDBDataField, TcxCustomDataField)
public:
  using TOwnerType = TcxCustomDataFieldList;
  explicit TcxDBDataField(TcxCustomDataFieldList* AFieldList) : TcxCustomDataField(AFieldList) {}
  ~TcxDBDataField() override;

  void ComponentRemoved(TComponent* AComponent) override;
  bool CanEditValue(Integer AEditValueSource) const override;
  bool IsUnbound() const override;
  bool IsInternalForReading() const override;

  // The bound field (following the reference chain).
  TField* DataSetField() const;
  void SetDataSetField(TField* AValue);
  const String& FieldName() const { return FFieldName; }
  void SetFieldName(const String& AValue) { FFieldName = AValue; }
  bool IsCurrency() const { return FIsCurrency; }
  bool IsLookup() const;
  // Takes value type, text keeping and currency from the bound field.
  void UpdateFromDataSetField();

  // Sub-fields: one per key field of a lookup field, or per name of a field bound to several
  // names (following the reference chain).
  Integer SubFieldCount() const;
  TcxDBDataField* GetSubField(Integer AIndex) const;
  TcxDBDataField* ParentField() const { return FParentField; }
  void AddSubField(TcxDBDataField* ASubField);
  void FreeSubFields();
  // The field's sub-fields, or the field itself when it has none.
  static void ExpandField(TcxDBDataField* AField, std::vector<TcxDBDataField*>& AList);

private:
  const std::vector<TcxDBDataField*>& SubFields() const;
  TField* FField = nullptr;
  String FFieldName;
  std::vector<TcxDBDataField*> FSubFields;
  TcxDBDataField* FParentField = nullptr;
  bool FIsCurrency = false;
};

// The value type that holds a field's values.
TcxValueTypeClass ValueTypeOfField(TField* AField);

// Whether two key values are the same: two single values, or two arrays of as many elements,
// each read from its own low bound.
bool SameDBKeyValues(const Variant& A, const Variant& B);

// A summary item bound by name to a field of the data set (through an internal field of the
// controller that reads the field's values).
class TcxDBDataSummaryItem : public TcxDataSummaryItem {
  BX_CLASS(TcxDBDataSummaryItem, TcxDataSummaryItem)
public:
  static void PublishProperties(TPublisher<TcxDBDataSummaryItem>& P);
  explicit TcxDBDataSummaryItem(TCollection* ACollection) : TcxDataSummaryItem(ACollection) {}
  ~TcxDBDataSummaryItem() override;
  const String& FieldName() const { return FFieldName; }
  void SetFieldName(const String& AValue);
  TcxCustomDataField* DataField() const override;
  bool IsCurrencyType(TVarType AVarType) const override;
  void Assign(TPersistent* Source) override;

private:
  String FFieldName;
  TcxCustomDataField* FDataField = nullptr;
};

class TcxValueDefDBReader : public TcxValueDefReader {
  BX_CLASS(TcxValueDefDBReader, TcxValueDefReader)
public:
  String ReaderDisplayText(TcxValueDef* ADef) override;
  Variant ReaderValue(TcxValueDef* ADef) override;
  bool ReaderSkips(TcxValueDef* ADef) override;
};

// The selection in grid mode: bookmarks of the data set, in the data set's order, one per
// selection entry; outside grid mode the plain selection.
class TcxDBDataSelection : public TcxDataSelection {
  BX_CLASS(TcxDBDataSelection, TcxDataSelection)
public:
  using TOwnerType = TcxCustomDataController;
  explicit TcxDBDataSelection(TcxCustomDataController* ADataController) : TcxDataSelection(ADataController) {}

  void ClearAnchor() override;
  void InternalAdd(Integer AIndex, Integer ARowIndex, Integer ARecordIndex, Integer ALevel) override;
  void InternalClear() override;
  void InternalDelete(Integer AIndex) override;
  bool FindByRow(Integer ARowIndex, Integer& AIndex) const override;

  TBookmarkStr GetRowBookmark(Integer ARowIndex) const;
  bool FindBookmark(const TBookmarkStr& ABookmark, Integer& AIndex) const;
  void SelectAllRecords();
  void SelectRange(const TBookmarkStr& ABookmark, bool AKeepSelection);
  // Drops the entries whose bookmark is empty or no longer valid, in one pass; true when any
  // went.
  bool DropInvalidBookmarks();
  void SyncEntryCount();
  const std::vector<TBookmarkStr>& Bookmarks() const { return FBookmarks; }
  const TBookmarkStr& AnchorBookmark() const { return FAnchorBookmark; }
  void SetAnchorBookmark(const TBookmarkStr& AValue) { FAnchorBookmark = AValue; }

private:
  TcxDBDataController* DBController() const;
  bool IsGridMode() const;
  bool FastExtend(const TBookmarkStr& AFrom, const TBookmarkStr& ATo, bool AForward, bool AKeep);
  void FullRange(const TBookmarkStr& AFrom, const TBookmarkStr& ATo, bool AKeep);
  std::vector<TBookmarkStr> FBookmarks;
  TBookmarkStr FAnchorBookmark;
  bool FInBulk = false;
};

// A master-detail relation of a data-set controller: it holds the master key fields (internal
// fields of the master controller bound to the detail's MasterKeyNames), whose values in a
// master record are the key values the detail shows.
class TcxDBDataRelation : public TcxCustomDataRelation {
  BX_CLASS(TcxDBDataRelation, TcxCustomDataRelation)
public:
  TcxDBDataRelation(TcxCustomDataRelationList* ARelationList, TObject* AItem)
      : TcxCustomDataRelation(ARelationList, AItem) {}
  ~TcxDBDataRelation() override;
  void FieldRemoved(TcxCustomDataField* AField) override;
  // Binds the master key fields to the names (';'-separated) of the master's data set.
  void BindMasterKeyFields(const String& AMasterKeyNames);
  // A master key field exists and the detail names its detail key fields.
  virtual bool IsLinked() const;
  // The master key values of a master record: one value, or an array for several fields.
  Variant MasterKeyValues(Integer AMasterRecordIndex) const;
  String GetDetailKeyNames() const;
  String GetMasterKeyNames() const;

private:
  std::vector<TcxDBDataField*> FMasterKeyFields;
};

class TcxDBDataFilterCriteria;
using TcxDBDataFilterBeforeChangeEvent =
    Event<void(TcxDBDataFilterCriteria* Sender, TDataSet* ADataSet, const String& AFilterText)>;
using TcxDBDataFilterFormatFilterTextValueEvent =
    Event<void(TcxDBDataFilterCriteria* Sender, const Variant& AValue, String& ADisplayValue)>;

// The controller's filter; with AutoDataSetFilter the data set filters by the criteria's text
// instead of the controller in memory (unless smart refresh keeps copies of the records).
class TcxDBDataFilterCriteria : public TcxDataFilterCriteria {
  BX_CLASS(TcxDBDataFilterCriteria, TcxDataFilterCriteria)
public:
  using TOwnerType = TcxCustomDataController;
  explicit TcxDBDataFilterCriteria(TcxCustomDataController* ADataController);

  bool AutoDataSetFilter() const { return FAutoDataSetFilter; }
  void SetAutoDataSetFilter(bool AValue);
  bool IgnoreOrigin() const { return FIgnoreOrigin; }
  void SetIgnoreOrigin(bool AValue);
  TcxDBDataFilterBeforeChangeEvent OnBeforeChange;
  TcxDBDataFilterFormatFilterTextValueEvent OnFormatFilterTextValue;

  bool IsFiltering() const override;
  void DoChanged() override;
  void Assign(TPersistent* Source) override;
  void AssignEvents(TPersistent* Source) override;
  // The data set filters: AutoDataSetFilter is set, the controller keeps no copies and the
  // options hold nothing the data set's filter text cannot follow (fcoIgnoreNull, fcoSoftNull).
  // The data set's filter compares as the memory filter does (no partial compare), so the
  // same rows show either way.
  bool IsDataSetFilterInEffect() const;

private:
  // The data set's filter as this criteria set it, so that it is taken off again when the
  // controller filters in memory instead (never a filter the application set).
  void SetDataSetFilter(TDataSet* ADataSet, const String& AText, TFilterOptions AOptions, bool AFiltered);
  bool FAutoDataSetFilter = false;
  bool FIgnoreOrigin = true;
  bool FDataSetFiltered = false;
  String FDataSetFilterText;
};

// Asked whether a master record has detail records (AHasRecords starts true).
using TcxDBDataControllerDetailHasRecordsEvent =
    Event<void(TcxDBDataController* Sender, Integer ARecordIndex, bool& AHasRecords,
               const Variant& AMasterDetailKeyValues, const String& ADetailKeyFieldNames, Integer ARelationIndex)>;

class TcxDBDataController : public TcxCustomDataController {
  BX_CLASS(TcxDBDataController, TcxCustomDataController)
public:
  explicit TcxDBDataController(TComponent* AOwner);
  ~TcxDBDataController() override;
  // From another data-set controller also its mode settings, data source, key names and
  // OnDetailHasRecords.
  void Assign(TPersistent* Source) override;

  TClass GetProviderClass() const override;
  TClass GetFieldClass() const override;
  TClass GetFilterCriteriaClass() const override;
  TClass GetSelectionClass() const override;
  TcxCustomDataRelation* NewRelation(TcxCustomDataRelationList* AList, TObject* AItem) override;
  String GetItemFilterFieldName(Integer AItemIndex) const override;

  TcxDBDataProvider* DBProvider() const { return static_cast<TcxDBDataProvider*>(Provider()); }
  TcxDBDataModeController* ModeSettings() const { return FModeSettings.get(); }
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* AValue);
  TDataSet* GetDataSet() const;
  const String& KeyFieldNames() const { return FKeyFieldNames; }
  void SetKeyFieldNames(const String& AValue);
  virtual void DoDataSourceChanged() {}
  // Master-detail: the detail's fields that hold the master's key, and the master's key fields.
  const String& DetailKeyNames() const { return FDetailKeyNames; }
  void SetDetailKeyNames(const String& AValue);
  const String& MasterKeyNames() const { return FMasterKeyNames; }
  void SetMasterKeyNames(const String& AValue);
  // The master record's key values this detail shows (Unassigned outside a detail).
  const Variant& MasterDetailKeyValues() const { return FMasterDetailKeyValues; }
  void SetMasterRelation(TcxCustomDataRelation* ARelation, Integer AMasterRecordIndex) override;
  // A detail in SQL mode whose data set holds another master's records (its query was run for
  // another detail): a change of the data set is not its own.
  bool IsSQLDetailPending() const;
  virtual Integer GetDefaultBufferCount() const { return 100; }

  // Items: the controller's columns, each bound to a data-set field by name.
  String GetItemFieldName(Integer AItemIndex) const;
  void SetItemFieldName(Integer AItemIndex, const String& AValue);
  TField* GetItemDataSetField(Integer AItemIndex) const;

  bool IsDataSetSequenced() const;
  Integer GetDataSetRecNo() const;
  void SetDataSetRecNo(Integer AValue);
  Integer GetDataSetRecordCount() const;

  // Keys.
  void GetKeyDataSetFields(std::vector<TField*>& AList) const;
  Variant GetDataSetKeyValues() const;
  // The record holding the key values (an array for several key fields); -1 when none.
  Integer FindRecordIndexByKey(const Variant& AKeyValues);
  // Focuses the record of the key (grid mode: outside the window the data set locates it).
  bool LocateByKey(const Variant& AKeyValues);
  Integer FindBufferRecordByKey(const Variant& AKeyValues);
  // The key values as the key fields take them: one field a single value or an array of one
  // (its element), several an array of exactly as many single values, read from its low
  // bound; with the data set's fields at hand each value converted to its field's kind, as the
  // data set's Locate does. False for anything else, which no record's key can equal.
  bool FitKeyValues(const Variant& AKeyValues, Variant& AKey) const;
  Variant GetRecordId(Integer ARecordIndex) override;

  // Overrides of the base controller.
  bool IsGridMode() const override;
  bool IsSmartRefresh() const override;
  bool HasRecordKeys() const override;
  bool NeedsFieldRefresh() const override { return true; }
  bool CanFocusRecord(Integer ARecordIndex) override;
  void GetKeyFields(std::vector<TcxCustomDataField*>& AList) override;
  void UpdateField(TcxCustomDataField* AField) override;
  void LoadStorage() override;
  void SyncFocusedRecord() override;
  void DeleteStoredRecord(Integer ARecordIndex) override;
  void DoStorageLoaded() override;
  bool SourceSearch(const String& AText, bool AForward, bool ANext) override;
  bool IsDataChangeLocked() const override;
  bool IsSourceField(TcxCustomDataField* AField) const override;
  Integer GetActiveRecordIndex() const override;
  void ResetStorage() override;
  TcxCustomDataField* AddItemField(TObject* AItem) override;

  // Selection: in grid mode over the data set's bookmarks.
  void SelectAll() override;
  void SelectFromAnchor(Integer ARowIndex, bool AKeepSelection) override;
  void SetSelectionAnchor(Integer ARowIndex) override;
  Integer GetSelectionAnchorRowIndex() const override;
  bool IsSelectionAnchorSet() const override;
  Integer GetSelectedRowIndex(Integer AIndex) const override;
  TBookmarkStr GetSelectedBookmark(Integer AIndex) const;
  TBookmarkStr GetAnchorBookmark() const;
  TcxDBDataSelection* DBSelection() const;

  virtual bool SyncDataSetPos(Integer ARecordIndex);
  void LeaveEditState() override;
  void SyncFocusWithDataSet();
  // The focus followed this data set to another record: the synchronised detail that record
  // already has focuses its first row and takes the detail data set there.
  void MoveSynchronizedDetailToFirst();

  // Master-detail.
  TcxDBDataControllerDetailHasRecordsEvent OnDetailHasRecords;
  bool CanLeaveFocusedRow() override;
  void DoFocusedRecordChanged() override;
  void SyncDetailPosition() override;
  // A detail in SQL mode whose data set holds another master record's rows runs its query
  // again for its own master record.
  void CheckCurrentQuery();
  // The data set of a detail level moved (by other code): the masters above locate the master
  // records of its current record, expand them and answer the detail controller that shows
  // the record (this controller when there is none).
  TcxDBDataController* SyncMasterChain();
  virtual void DoDataSetCurrentChanged(bool) {}
  virtual void DoNewRecordInit(Integer) {}

  // Editing with the data set.
  // A detail that locates its records in a data set it shares with other master records,
  // without key fields, cannot tell which data-set record one of its rows is: it shows its
  // records but cannot change them. These raise EcxInvalidDataControllerOperation for it
  // rather than do nothing, or write into the wrong record.
  bool ChangesNeedKeyFields() const;
  void Append() override;
  void Insert() override;
  void Edit() override;
  bool SetEditValue(Integer AItemIndex, const Variant& AValue, TcxEditValueKind AKind) override;
  void DeleteFocused() override;
  void DeleteSelection() override;
  // The storage record is filled from the data set's current record.
  void ReadRecordFromDataSet(Integer ARecordIndex);
  // While editing, the edited record is read again from the data set and remembered for the
  // smart refresh after the post.
  void RememberUpdatingRecord();
  void DoRecordDeleted(Integer ARecordIndex) override;
  void DoRecordInserted(Integer ARecordIndex) override;
  void DoRecordLoaded(Integer ARecordIndex) override;
  TClass GetSummaryItemClass() const override;
  // Binds a field to ';'-separated data-set field names: several names, or ASub (a lookup
  // field's key fields), make one internal sub-field per name.
  void SetFieldNames(TcxDBDataField* AField, const String& ANames, bool ASub);
  Variant GetGroupValue(Integer ARecordIndex, TcxCustomDataField* AField) override;
  Variant GetFilterValue(Integer ARecordIndex, TcxCustomDataField* AField) override;
  void BeginInternalRead() override { FUnboundCopy = true; }
  void EndInternalRead() override { FUnboundCopy = false; }
  bool IsUnboundCopy() const { return FUnboundCopy; }

private:
  friend class TcxDBDataProvider;
  friend class TcxDBDataLink;
  TcxDBDataField* KeyField() const { return FKeyField; }
  void InvalidateKeyMap() { FKeyMapValid = false; }
  // The key of record r changed from AOldKey (the map follows without a rebuild).
  void KeyMapRecordRead(Integer ARecordIndex, const String& AOldKeyText);
  String RecordKeyText(Integer ARecordIndex);
  bool CanFollowMasterChain();
  void BuildKeyMap();
  String KeyTextOf(const Variant& AKeyValues) const;

  std::unique_ptr<TcxDBDataModeController> FModeSettings;
  String FKeyFieldNames;
  TcxDBDataField* FKeyField = nullptr;
  std::vector<TcxDBDataField*> FKeySubFields;
  std::unordered_map<String, Integer> FKeyMap;
  bool FKeyMapValid = false;
  bool FInLeaveEditState = false;
  bool FInCheckCurrentQuery = false;
  bool FInResetDataSetCurrent = false;
  bool FUnboundCopy = false;
  bool FUpdateDataSetPos = false;
  bool FInSyncMasterChain = false;
  String FDetailKeyNames;
  String FMasterKeyNames;
  Variant FMasterDetailKeyValues;
};
