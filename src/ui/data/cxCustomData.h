#pragma once
// The data controller's companions: data fields and the field list, summaries, group access,
// incremental search, locate objects, value-definition readers, change notices and the
// notifier; and the data controller itself (its row model, provider, filter, relations and
// stream live in the cxCustomData* units it includes or uses).

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/Variants.h"
#include "ui/data/cxCustomDataProvider.h"
#include "ui/data/cxCustomDataRows.h"
#include "ui/data/cxDataStorage.h"

BX_DECLARE_EXCEPTION(EcxInvalidDataControllerOperation, Exception)

inline constexpr const char* cxSDataItemIndexError = "ItemIndex out of range";
inline constexpr const char* cxSDataRecordIndexError = "RecordIndex out of range";
inline constexpr const char* cxSDataRowIndexError = "RowIndex out of range";
inline constexpr const char* cxSDataItemExistError = "Item already exists";
inline constexpr const char* cxSDataInvalidStreamFormat = "Invalid stream format";
inline constexpr const char* cxSDataProviderModeError = "This operation is not supported in provider mode";
inline constexpr const char* cxSDBKeyFieldNotFound = "Key Field not found";
inline constexpr const char* cxSDataDetailFilterControllerNotFound = "DetailFilterController not found";
inline constexpr const char* cxSDataNotInGridMode = "DataController not in GridMode";

class TcxCustomDataController;
class TcxCustomDataFieldList;
class TcxDataSummary;
class TcxDataSummaryItem;
class TcxDataControllerSearch;
class TcxDataControllerGroups;
class TcxDataControllerNotifier;

// ---- data fields --------------------------------------------------------------------------------

class TcxCustomDataField;

class TcxCustomDataFieldList : public TObject {
  BX_CLASS(TcxCustomDataFieldList, TObject)
public:
  explicit TcxCustomDataFieldList(TcxCustomDataController* ADataController);
  ~TcxCustomDataFieldList() override;

  virtual void ComponentRemoved(TComponent* AComponent);

  void Add(TcxCustomDataField* AField);
  void Remove(TcxCustomDataField* AField);
  void Clear();
  TcxCustomDataField* FindByItem(TObject* AItem) const;
  void UnlinkReferences(TcxCustomDataField* AField);
  Integer Count() const { return Integer(FItems.size()); }
  TcxCustomDataField* Items(Integer AIndex) const;
  Integer IndexOf(const TcxCustomDataField* AField) const;
  Integer ItemCount() const { return Count() - FInternalCount; }
  void RecountInternal();
  TcxCustomDataController* DataController() const { return FDataController; }
  bool FieldDestroyed = false;

private:
  friend class TcxCustomDataField;
  // A field of the list took another item.
  void ItemChanged(TcxCustomDataField* AField, TObject* AOldItem);
  void MapItem(TcxCustomDataField* AField);
  void UnmapItem(TcxCustomDataField* AField);
  // The fields from AIndex on may carry an old index.
  void MarkIndexesStale(Integer AIndex) const { FFirstStaleIndex = std::min(FFirstStaleIndex, AIndex); }

  TcxCustomDataController* FDataController;
  Integer FInternalCount = 0;
  std::vector<TcxCustomDataField*> FItems;
  mutable Integer FFirstStaleIndex = 0;
  // The field of each item, while no two fields of the list share one (then the list is
  // searched, as rarely happens).
  std::unordered_map<const TObject*, TcxCustomDataField*> FByItem;
  bool FItemsShared = false;
};

class TcxCustomDataField : public TObject {
  BX_CLASS(TcxCustomDataField, TObject)
public:
  using TOwnerType = TcxCustomDataFieldList;
  explicit TcxCustomDataField(TcxCustomDataFieldList* AFieldList);
  // Leaves the field list (Remove), then frees its value definition.
  ~TcxCustomDataField() override;

  virtual void TakeOverData(TcxCustomDataField* ASource);
  virtual void ComponentRemoved(TComponent* AComponent);
  virtual bool CanEditValue(Integer AEditValueSource) const;
  virtual bool IsUnbound() const;
  virtual bool IsInternalForReading() const;

  TcxCustomDataFieldList* FieldList() const { return FFieldList; }
  TcxCustomDataController* DataController() const;
  Integer Index() const;
  TComponent* Notifier() const;
  bool IsInternal() const { return FIsInternal; }
  void SetInternal(bool Value);
  TObject* Item() const { return FItem; }
  void SetItem(TObject* Value);
  TcxCustomDataField* ReferenceField() const { return FReferenceField; }
  TcxValueDef* ValueDef() const { return FValueDef; }
  TcxValueTypeClass ValueTypeClass() const { return FValueTypeClass; }
  bool TextStored() const { return FTextStored; }
  TcxValueDef* EffectiveValueDef() const;
  TcxValueTypeClass EffectiveValueType() const;
  bool EffectiveTextStored() const;
  void MoveTo(Integer AIndex);
  // Shares the data of another field (the end of its reference chain); nil drops the
  // reference.
  void LinkTo(TcxCustomDataField* AField);
  void ChangeTextStored(bool Value);
  void ChangeValueType(TcxValueTypeClass Value);
  void LockValueDef();
  void UnlockValueDef();
  void BuildValueDef();
  void FreeValueDef();
  void NotifyLayoutChanged();

  // Used by the controller while sorting and while it updates all fields.
  Word SortConversionMarker = 0;
  Word UpdatedInPass = 0;

private:
  friend class TcxCustomDataFieldList;
  TcxCustomDataFieldList* FFieldList;
  bool FIsInternal = false;
  TObject* FItem = nullptr;
  Integer FRecreateDataLockCount = 0;
  TcxCustomDataField* FReferenceField = nullptr;
  // How many fields name this one as their reference (none: removing it looks at no other).
  Integer FReferrerCount = 0;
  // Place in the list, valid below the list's first stale index; -1 outside the list.
  Integer FListIndex = -1;
  bool FTextStored = false;
  TcxValueDef* FValueDef = nullptr;
  TcxValueTypeClass FValueTypeClass = nullptr;
};

// ---- change notices ------------------------------------------------------------------------------

class TcxUpdateControlInfo : public TObject {
  BX_CLASS(TcxUpdateControlInfo, TObject)
};

class TcxFocusedRecordChangedInfo : public TcxUpdateControlInfo {
  BX_CLASS(TcxFocusedRecordChangedInfo, TcxUpdateControlInfo)
public:
  TcxFocusedRecordChangedInfo(Integer APrevFocusedRecordIndex, Integer AFocusedRecordIndex,
                              Integer APrevFocusedRowIndex, Integer AFocusedRowIndex,
                              bool ANewItemRowFocusingChanged)
      : FocusedRecordIndex(AFocusedRecordIndex), NewItemRowFocusingChanged(ANewItemRowFocusingChanged),
        FocusedRowIndex(AFocusedRowIndex), PrevFocusedRowIndex(APrevFocusedRowIndex),
        PrevFocusedRecordIndex(APrevFocusedRecordIndex) {}
  Integer FocusedRecordIndex;
  bool NewItemRowFocusingChanged;
  Integer FocusedRowIndex;
  Integer PrevFocusedRowIndex;
  Integer PrevFocusedRecordIndex;
};

class TcxFocusedRowChangedInfo : public TcxUpdateControlInfo {
  BX_CLASS(TcxFocusedRowChangedInfo, TcxUpdateControlInfo)
public:
  TcxFocusedRowChangedInfo(Integer APrevFocusedRowIndex, Integer AFocusedRowIndex)
      : PrevFocusedRowIndex(APrevFocusedRowIndex), FocusedRowIndex(AFocusedRowIndex) {}
  Integer PrevFocusedRowIndex;
  Integer FocusedRowIndex;
};

class TcxLayoutChangedInfo : public TcxUpdateControlInfo {
  BX_CLASS(TcxLayoutChangedInfo, TcxUpdateControlInfo)
};

class TcxUpdateRecordInfo : public TcxUpdateControlInfo {
  BX_CLASS(TcxUpdateRecordInfo, TcxUpdateControlInfo)
public:
  explicit TcxUpdateRecordInfo(Integer ARecordIndex) : RecordIndex(ARecordIndex) {}
  Integer RecordIndex;
};

// The kind of a data change (set by the controller's update cycle).
enum TcxDataChangeKind { dckValue, dckRecord, dckInsert, dckDelete, dckAll };

class TcxDataChangedInfo : public TcxUpdateControlInfo {
  BX_CLASS(TcxDataChangedInfo, TcxUpdateControlInfo)
public:
  TcxDataChangedInfo() = default;
  TcxDataChangedInfo(TcxDataChangeKind AKind, Integer AItemIndex, Integer ARecordIndex)
      : Kind(AKind), ItemIndex(AItemIndex), RecordIndex(ARecordIndex) {}
  TcxDataChangeKind Kind = dckAll;
  Integer ItemIndex = -1;
  Integer RecordIndex = -1;
};

class TcxBookmarkChangedInfo : public TcxUpdateControlInfo {
  BX_CLASS(TcxBookmarkChangedInfo, TcxUpdateControlInfo)
};

class TcxSelectionChangedInfo : public TcxUpdateControlInfo {
  BX_CLASS(TcxSelectionChangedInfo, TcxUpdateControlInfo)
public:
  TcxSelectionChangedInfo() = default;
  // Up to two rows: the first unless -1, the second unless -1 or equal to the first.
  TcxSelectionChangedInfo(Integer ARowIndex1, Integer ARowIndex2 = -1);
  Integer GetCount() const { return Integer(FRowIndexes.size()); }
  Integer GetRowIndex(Integer AIndex) const { return FRowIndexes.at(size_t(AIndex)); }
  void AddRowIndex(Integer ARowIndex) { FRowIndexes.push_back(ARowIndex); }

private:
  std::vector<Integer> FRowIndexes;
};

class TcxSearchChangedInfo : public TcxUpdateControlInfo {
  BX_CLASS(TcxSearchChangedInfo, TcxUpdateControlInfo)
};

// ---- value-definition readers ------------------------------------------------------------------

// Values given one by one (the key values of a locate).
class TcxValueDefUnboundReader : public TcxValueDefReader {
  BX_CLASS(TcxValueDefUnboundReader, TcxValueDefReader)
public:
  TcxValueDefUnboundReader() = default;
  Variant ReaderValue(TcxValueDef* ADef) override;
  bool ReaderSkips(TcxValueDef* ADef) override;
  void SetValue(TcxValueDef* ADef, const Variant& AValue);
  void Truncate(Integer ACount);
  void Clear() { Truncate(0); }
  Integer Count() const { return Integer(FDefs.size()); }

private:
  std::vector<TcxValueDef*> FDefs;
  std::vector<std::unique_ptr<Variant>> FValues;
};

// The values of one record of a controller.
class TcxValueDefRecordReader : public TcxValueDefReader {
  BX_CLASS(TcxValueDefRecordReader, TcxValueDefReader)
public:
  TcxValueDefRecordReader(TcxCustomDataController* ADataController, Integer ARecordIndex)
      : FDataController(ADataController), FRecordIndex(ARecordIndex) {}
  String ReaderDisplayText(TcxValueDef* ADef) override;
  Variant ReaderValue(TcxValueDef* ADef) override;
  bool ReaderSkips(TcxValueDef* ADef) override;

private:
  TcxCustomDataController* FDataController;
  Integer FRecordIndex;
};

// ---- group access ----------------------------------------------------------------------------------

// One group of the controller's group list (kept in tree order, parents before children).
struct TcxDataGroupInfo {
  Integer Level = 0;
  Integer RowIndex = -1;             // the group's own row
  Integer FirstRecordListIndex = 0;  // its records in the filtered record list
  Integer LastRecordListIndex = -1;
  bool Expanded = false;
  Variant SummaryValues;             // one element per group summary item of its level
};
using TcxDataGroups = std::vector<TcxDataGroupInfo>;

class TcxDataControllerGroups : public TObject {
  BX_CLASS(TcxDataControllerGroups, TObject)
public:
  explicit TcxDataControllerGroups(TcxCustomDataController* ADataController) : FDataController(ADataController) {}

  Integer ChildCount(Integer AGroupIndex) const;
  Integer ChildGroupIndex(Integer AGroupIndex, Integer AChildIndex) const;
  // The record index of the child row; -1 when the child is not a row.
  Integer ChildRecordIndex(Integer AGroupIndex, Integer AChildIndex) const;
  Integer GroupIndexOfRow(Integer ARowIndex) const;
  Integer LevelCount() const;
  Integer LevelItemIndex(Integer ALevel) const;
  Integer GroupLevel(Integer AGroupIndex) const;
  void CollectRecordIndexes(std::vector<Integer>& AList, Integer AGroupIndex) const;
  void CollectRecordIndexesOfRow(std::vector<Integer>& AList, Integer ARowIndex) const;
  TcxCustomDataController* DataController() const { return FDataController; }

private:
  const TcxDataGroupInfo& Group(Integer AGroupIndex) const;
  TcxCustomDataController* FDataController;
};

// ---- incremental search ------------------------------------------------------------------------------

class TcxDataControllerSearch : public TObject {
  BX_CLASS(TcxDataControllerSearch, TObject)
public:
  explicit TcxDataControllerSearch(TcxCustomDataController* ADataController) : FDataController(ADataController) {}

  virtual void FocusFoundRow(Integer ARowIndex);
  // The first row from AFromRow toward AToRow (-1: the last row forwards, row 0 backwards)
  // whose display text begins with the text; -1 when none.
  virtual Integer ScanRows(Integer AFromRow, Integer AToRow, bool AForward, const String& AText);
  virtual bool Locate(Integer AItemIndex, const String& AText);
  virtual bool LocateNext(bool AForward);
  virtual void LockSearch() { FLocked = true; }
  virtual void UnlockSearch() { FLocked = false; }

  void Cancel();
  Integer GetItemIndex() const;
  Integer ItemIndex() const { return GetItemIndex(); }
  bool GetSearching() const;
  bool Searching() const { return GetSearching(); }
  String GetSearchText() const;
  String SearchText() const { return GetSearchText(); }
  bool Locked() const { return FLocked; }
  TcxCustomDataController* DataController() const { return FDataController; }

private:
  TcxCustomDataController* FDataController;
  bool FLocked = false;
};

// ---- locate objects ------------------------------------------------------------------------------------

class TcxDataControllerLocateObject : public TObject {
  BX_CLASS(TcxDataControllerLocateObject, TObject)
public:
  explicit TcxDataControllerLocateObject(TcxCustomDataController* ADataController);
  ~TcxDataControllerLocateObject() override;

  virtual void ReleaseKey();
  virtual Integer FindRecordIndex() = 0;
  // Fills the internal record (allocated on first use) from the reader.
  void ReadKey(TcxValueDefReader& AReader);
  Integer RecordIndex() const { return FRecordIndex; }
  TcxCustomDataController* DataController() const { return FDataController; }

protected:
  TcxCustomDataController* FDataController;
  Integer FRecordIndex = 0;  // the internal record, 0 while none
};

class TcxDataControllerKeyLocateObject : public TcxDataControllerLocateObject {
  BX_CLASS(TcxDataControllerKeyLocateObject, TcxDataControllerLocateObject)
public:
  using TcxDataControllerLocateObject::TcxDataControllerLocateObject;
  Integer FindRecordIndex() override;
  std::vector<TcxCustomDataField*>& KeyFields() { return FKeyFields; }

private:
  std::vector<TcxCustomDataField*> FKeyFields;
};

class TcxDataControllerGroupLocateObject : public TcxDataControllerLocateObject {
  BX_CLASS(TcxDataControllerGroupLocateObject, TcxDataControllerLocateObject)
public:
  explicit TcxDataControllerGroupLocateObject(TcxCustomDataController* ADataController);
  Integer FindRecordIndex() override;
  Integer Level() const { return FLevel; }
  void SetLevel(Integer Value);
  bool SearchesGroupRecords() const { return FSearchesGroupRecords; }

private:
  void UpdateSearchFields();
  std::vector<TcxCustomDataField*> FGroupFields;
  std::vector<TcxCustomDataField*> FSearchFields;
  bool FSearchesGroupRecords = true;
  Integer FLevel = 0;
};

// ---- notifier ------------------------------------------------------------------------------------------

class TcxDataControllerNotifier : public TComponent {
  BX_CLASS(TcxDataControllerNotifier, TComponent)
public:
  TcxDataControllerNotifier(TComponent* AOwner, TcxCustomDataController* ADataController = nullptr)
      : TComponent(AOwner), FDataController(ADataController) {}
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TcxCustomDataController* DataController() const { return FDataController; }

private:
  TcxCustomDataController* FDataController;
};

// ---- summaries -------------------------------------------------------------------------------------------

enum TcxSummaryKind { skNone, skSum, skMin, skMax, skCount, skAverage };
BX_ENUM_NAMES(TcxSummaryKind, "skNone", "skSum", "skMin", "skMax", "skCount", "skAverage")
enum TcxSummaryPosition { spGroup, spFooter };
BX_ENUM_NAMES(TcxSummaryPosition, "spGroup", "spFooter")
enum TcxSummaryOption { soNullIgnore, soSelectedRecords };
BX_ENUM_NAMES(TcxSummaryOption, "soNullIgnore", "soSelectedRecords")
using TcxSummaryOptions = TSet<TcxSummaryOption>;

struct TcxSummaryEventArguments {
  Integer RecordIndex = -1;
  TcxDataSummaryItem* SummaryItem = nullptr;
};
struct TcxSummaryEventOutArguments {
  Variant Value;
  Variant SummaryValue;
  Integer Count = 0;
  bool Done = false;
};
using TcxSummaryEvent = Event<void(TObject* ASender, const TcxSummaryEventArguments& Arguments,
                                   TcxSummaryEventOutArguments& OutArguments)>;
using TcxDataSummaryItemGetTextEvent =
    Event<void(TObject* Sender, const Variant& AValue, String& AText, bool AIsFooter)>;
using TcxAfterSummaryEvent = Event<void(TObject* ASender)>;
using TcxDataSummaryValues = std::vector<Variant>;
using TcxDataSummaryCountValues = std::vector<Integer>;

class TcxCustomDataSummaryItem : public TCollectionItem {
  BX_CLASS(TcxCustomDataSummaryItem, TCollectionItem)
public:
  explicit TcxCustomDataSummaryItem(TCollection* ACollection) : TCollectionItem(ACollection) {}
  ~TcxCustomDataSummaryItem() override;

  virtual TcxCustomDataController* DataController() const = 0;
  virtual void BeforeFieldChange(TcxCustomDataField* ANewField);
  void Assign(TPersistent* Source) override;

  TcxCustomDataField* Field() const { return FField; }
  void SetField(TcxCustomDataField* AField);
  TObject* ItemLink() const;
  void SetItemLink(TObject* Value);

protected:
  TcxCustomDataField* FField = nullptr;
};

class TcxDataSummaryItems;

class TcxDataSummaryItem : public TcxCustomDataSummaryItem {
  BX_CLASS(TcxDataSummaryItem, TcxCustomDataSummaryItem)
  friend class TcxDataSummaryItems;

public:
  static void PublishProperties(TPublisher<TcxDataSummaryItem>& P);
  explicit TcxDataSummaryItem(TCollection* ACollection) : TcxCustomDataSummaryItem(ACollection) {}
  ~TcxDataSummaryItem() override;

  TcxCustomDataController* DataController() const override;
  virtual bool IsCurrencyType(TVarType AVarType) const;
  virtual bool IsActive() const;
  virtual bool IsPositionStored() const;
  virtual TcxCustomDataField* DataField() const { return FField; }
  virtual String FormatValue(const Variant& AValue, bool AIsFooter);
  void Assign(TPersistent* Source) override;

  TcxDataSummaryItems* SummaryItems() const;
  const String& Format() const { return FFormat; }
  void SetFormat(const String& Value);
  TcxSummaryKind Kind() const { return FKind; }
  void SetKind(TcxSummaryKind Value);
  TcxSummaryPosition Position() const;
  void SetPosition(TcxSummaryPosition Value);
  TcxDataSummaryItemGetTextEvent OnGetText;
  Byte SortGroups = 0;

private:
  String FFormat;
  TcxSummaryKind FKind = skNone;
  TcxSummaryPosition FPosition = spGroup;
};

class TcxDataSummaryItems : public TCollection {
  BX_CLASS(TcxDataSummaryItems, TCollection)
public:
  static void PublishProperties(TPublisher<TcxDataSummaryItems>& P);
  TcxDataSummaryItems(TcxDataSummary* ASummary, TClass AItemClass);

  virtual TcxSummaryPosition ItemPosition(const TcxDataSummaryItem* AItem) const;
  virtual bool IsItemPositionStored(const TcxDataSummaryItem* AItem) const;
  virtual TcxDataSummaryItem* ItemOfField(Integer AItemIndex, TcxSummaryPosition APosition);
  virtual bool CountsRecord(TcxSummaryOptions AOptions, bool AIsNull, bool AIsExcluded) const;
  virtual void AssignEvents(TPersistent* Source);
  virtual String DefaultFormat(TVarType AValueType, TcxSummaryKind AKind, bool AIsFooter);
  virtual String GroupText(const Variant& AValues);

  TcxDataSummaryItem* Add();
  TcxDataSummaryItem* Add(TObject* AItemLink, TcxSummaryPosition APosition, TcxSummaryKind AKind,
                          const String& AFormat = String());
  Integer IndexOfItemLink(TObject* AItemLink) const;
  TcxDataSummaryItem* ItemOfItemLink(TObject* AItemLink) const;
  Integer IndexOfField(const TcxCustomDataField* AField) const;
  TcxDataSummaryItem* ItemByField(const TcxCustomDataField* AField) const;
  TcxDataSummaryItem* GetItem(Integer AIndex) const { return ItemsAs<TcxDataSummaryItem>(AIndex); }
  TcxDataSummary* Summary() const { return FSummary; }
  void Assign(TPersistent* Source) override;
  TcxSummaryEvent OnSummary;

protected:
  void Update(TCollectionItem* Item) override;
  TcxDataSummary* FSummary;
};

class TcxDataFooterSummaryItems : public TcxDataSummaryItems {
  BX_CLASS(TcxDataFooterSummaryItems, TcxDataSummaryItems)
public:
  using TcxDataSummaryItems::TcxDataSummaryItems;
  TcxSummaryPosition ItemPosition(const TcxDataSummaryItem* AItem) const override;
  bool IsItemPositionStored(const TcxDataSummaryItem* AItem) const override;
};

class TcxDataGroupSummaryItems : public TcxDataSummaryItems {
  BX_CLASS(TcxDataGroupSummaryItems, TcxDataSummaryItems)
public:
  static void PublishProperties(TPublisher<TcxDataGroupSummaryItems>& P);
  TcxDataGroupSummaryItems(TcxDataSummary* ASummary, TClass AItemClass, TPersistent* AOwner)
      : TcxDataSummaryItems(ASummary, AItemClass), FOwner(AOwner) {}
  String GroupText(const Variant& AValues) override;
  TPersistent* GetOwner() const override { return FOwner; }
  void Assign(TPersistent* Source) override;

  const String& BeginText() const { return FBeginText; }
  void SetBeginText(const String& Value);
  const String& EndText() const { return FEndText; }
  void SetEndText(const String& Value);
  const String& Separator() const { return FSeparator; }
  void SetSeparator(const String& Value);
  bool IsBeginTextStored() const { return FBeginText != "("; }
  bool IsEndTextStored() const { return FEndText != ")"; }
  bool IsSeparatorStored() const { return FSeparator != ","; }

private:
  void TextChanged();
  TPersistent* FOwner;
  String FBeginText = "(";
  String FEndText = ")";
  String FSeparator = ",";
};

class TcxDataSummaryGroup;

class TcxDataSummaryGroupItemLink : public TcxCustomDataSummaryItem {
  BX_CLASS(TcxDataSummaryGroupItemLink, TcxCustomDataSummaryItem)
public:
  explicit TcxDataSummaryGroupItemLink(TCollection* ACollection) : TcxCustomDataSummaryItem(ACollection) {}
  TcxCustomDataController* DataController() const override;
  void BeforeFieldChange(TcxCustomDataField* ANewField) override;
  TcxDataSummaryGroup* SummaryGroup() const;
};

class TcxDataSummaryGroupItemLinks : public TCollection {
  BX_CLASS(TcxDataSummaryGroupItemLinks, TCollection)
public:
  TcxDataSummaryGroupItemLinks(TcxDataSummaryGroup* AGroup, TClass ALinkClass)
      : TCollection(ALinkClass), FSummaryGroup(AGroup) {}
  TcxDataSummaryGroupItemLink* Add() { return static_cast<TcxDataSummaryGroupItemLink*>(TCollection::Add()); }
  Integer IndexOfItemLink(TObject* AItemLink) const;
  Integer IndexOfField(const TcxCustomDataField* AField) const;
  TcxDataSummaryGroupItemLink* ItemByField(const TcxCustomDataField* AField) const;
  TcxDataSummaryGroupItemLink* GetItem(Integer AIndex) const {
    return ItemsAs<TcxDataSummaryGroupItemLink>(AIndex);
  }
  TcxDataSummaryGroup* SummaryGroup() const { return FSummaryGroup; }
  TPersistent* GetOwner() const override;

protected:
  void Update(TCollectionItem* Item) override;

private:
  TcxDataSummaryGroup* FSummaryGroup;
};

class TcxDataSummaryGroups;

class TcxDataSummaryGroup : public TCollectionItem {
  BX_CLASS(TcxDataSummaryGroup, TCollectionItem)
public:
  static void PublishProperties(TPublisher<TcxDataSummaryGroup>& P);
  explicit TcxDataSummaryGroup(TCollection* ACollection);
  ~TcxDataSummaryGroup() override;
  void Assign(TPersistent* Source) override;

  TcxDataSummaryGroupItemLinks* Links() const;
  TcxDataGroupSummaryItems* SummaryItems() const { return FSummaryItems.get(); }
  TcxDataSummary* Summary() const;

private:
  mutable std::unique_ptr<TcxDataSummaryGroupItemLinks> FLinks;
  std::unique_ptr<TcxDataGroupSummaryItems> FSummaryItems;
};

class TcxDataSummaryGroups : public TCollection {
  BX_CLASS(TcxDataSummaryGroups, TCollection)
public:
  explicit TcxDataSummaryGroups(TcxDataSummary* ASummary)
      : TCollection(TcxDataSummaryGroup::StaticClass()), FSummary(ASummary) {}
  TcxDataSummaryGroup* Add() { return static_cast<TcxDataSummaryGroup*>(TCollection::Add()); }
  TcxDataSummaryGroup* FindGroupByItemLink(TObject* AItemLink) const;
  TcxDataSummaryGroup* GetItem(Integer AIndex) const { return ItemsAs<TcxDataSummaryGroup>(AIndex); }
  TcxDataSummary* Summary() const { return FSummary; }
  TPersistent* GetOwner() const override;

protected:
  void Update(TCollectionItem* Item) override;

private:
  TcxDataSummary* FSummary;
};

class TcxDataSummary : public TPersistent {
  BX_CLASS(TcxDataSummary, TPersistent)
public:
  static void PublishProperties(TPublisher<TcxDataSummary>& P);
  explicit TcxDataSummary(TcxCustomDataController* ADataController);
  ~TcxDataSummary() override;

  // The steps of computing the summaries and the classes they use, which descendants may replace.
  virtual void PrepareAccumulators(TcxDataSummaryItems* AItems, TcxDataSummaryCountValues& ACounts,
                                   TcxDataSummaryValues& AValues);
  virtual void AccumulateRows(TcxDataSummaryItems* AItems, Integer AFirstRow, TcxDataSummaryValues& AValues,
                              TcxDataSummaryCountValues& ACounts, Integer ALastRow);
  virtual void Update(bool AResync = false);
  virtual void DoAfterSummary();
  virtual void FinishValue(TcxDataSummaryItem* AItem, Variant& AValue, Integer ACount);
  virtual void AccumulateRecord(TcxDataSummaryItem* AItem, Integer ARecordIndex, Integer& ACount, Variant& AValue);
  virtual void StoreValues(TcxDataSummaryItems* AItems, TcxDataSummaryCountValues& ACounts, Variant& ADest,
                           TcxDataSummaryValues& AValues);
  virtual Integer RowRecordIndex(Integer ARowIndex);
  virtual TClass LinkClass() const;
  virtual TClass ItemClass() const;
  virtual bool HasSummaryValueAt(const Variant& AValues, Integer AIndex) const;
  virtual void NotifyController(bool AResync);
  virtual void AssignEvents(TPersistent* Source);
  virtual void BeginCalculate();
  virtual void EndCalculate();
  virtual void Calculate();
  virtual void CalculateFooterSummary();
  virtual void CalculateGroupSummaries();

  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;
  void BeginUpdate();
  void EndUpdate();
  void CancelUpdate();
  Variant FooterValue(Integer AIndex) const;
  const Variant& FooterSummaryValues() const { return FFooterValues; }
  String GetFooterSummaryText(Integer AIndex);
  TcxDataGroupSummaryItems* GroupSummaryItemsOfLevel(Integer ALevel);
  TcxDataSummaryItem* SortItemOfLevel(TcxDataSummaryItems* AItems);
  void RemoveItemByField(TcxCustomDataField* AField);

  TcxCustomDataController* DataController() const { return FDataController; }
  TcxDataGroupSummaryItems* DefaultGroupSummaryItems() const { return FDefaultGroupSummaryItems.get(); }
  TcxDataFooterSummaryItems* FooterSummaryItems() const { return FFooterSummaryItems.get(); }
  TcxDataSummaryGroups* SummaryGroups() const { return FSummaryGroups.get(); }
  TcxSummaryOptions Options() const { return FOptions; }
  void SetOptions(TcxSummaryOptions Value);
  TcxAfterSummaryEvent OnAfterSummary;
  bool Destroying() const { return FDestroying; }
  Integer LockCount() const { return FLockCount; }

private:
  TcxCustomDataController* FDataController;
  std::unique_ptr<TcxDataGroupSummaryItems> FDefaultGroupSummaryItems;
  std::unique_ptr<TcxDataFooterSummaryItems> FFooterSummaryItems;
  std::unique_ptr<TcxDataSummaryGroups> FSummaryGroups;
  TcxSummaryOptions FOptions;
  Variant FFooterValues = Null();
  Integer FLockCount = 0;
  bool FInAfterSummary = false;
  bool FDestroying = false;
};

// ---- the data controller -------------------------------------------------------------------------
//
// The row model, provider, sorting, grouping, selection, editing, update cycle and stream of
// the controller are implemented in the cxCustomDataController*.cpp, cxCustomDataRows.cpp and
// cxCustomDataProvider.cpp files.

class TcxCustomDataControllerInfo;
class TcxCustomDataProvider;
class TcxDataFilterCriteria;
class TcxDataFilterList;
class TcxCustomDataRelationList;
class TcxCustomDataRelation;
class TcxDataListenerLink;
class TcxSaveObject;
class TBasicAction;
struct TcxDataSortInfo;
struct TcxRowInfo;

using TcxDataControllerNotifyEvent = Event<void(TcxCustomDataController* ADataController)>;
using TcxDataControllerRecordEvent = Event<void(TcxCustomDataController* ADataController, Integer ARecordIndex)>;
using TcxDataControllerAllowEvent =
    Event<void(TcxCustomDataController* ADataController, Integer ARecordIndex, bool& AAllow)>;
using TcxDataControllerRecordChangeEvent =
    Event<void(TcxCustomDataController* ADataController, Integer ARecordIndex, Integer AItemIndex)>;
using TcxDataControllerCompareEvent =
    Event<void(TcxCustomDataController* ADataController, Integer ARecordIndex1, Integer ARecordIndex2,
               Integer AItemIndex, const Variant& V1, const Variant& V2, Integer& Compare)>;
using TcxDataControllerEachRowProc = std::function<void(void* AData, Integer ARowIndex, const TcxRowInfo& AInfo)>;
using TcxDataControllerEachDetailProc = std::function<void(TcxCustomDataController* ADataController, void* AData)>;

class TcxCustomDataController : public TPersistent {
  BX_CLASS(TcxCustomDataController, TPersistent)
  friend class TcxCustomDataControllerInfo;
  friend class TcxCustomDataProvider;
  friend class TcxDataListenerLink;

public:
  explicit TcxCustomDataController(TComponent* AOwner);
  ~TcxCustomDataController() override;

  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override { return FOwner; }
  TComponent* Owner() const { return FOwner; }
  TcxDataStorage* DataStorage() const { return FDataStorage.get(); }
  TcxCustomDataFieldList* Fields() const { return FFields.get(); }
  TcxDataSummary* Summary() const;
  TcxDataControllerSearch* Search() const;
  TcxDataControllerGroups* Groups() const { return FGroups.get(); }
  TcxDataControllerNotifier* Notifier() const { return FNotifier.get(); }
  TcxCustomDataProvider* Provider() const;
  TcxCustomDataControllerInfo* DataControllerInfo() const { return FInfo.get(); }
  TcxDataFilterCriteria* Filter() const;
  TcxCustomDataRelationList* Relations();

  // The classes of the parts the controller makes for itself. The provider, filter, search and
  // summary are made on first use (after construction), so that a descendant's classes count.
  // A descendant part class is made from its class when it declares
  // `using TOwnerType = TcxCustomDataController;` and a constructor taking the controller.
  virtual TClass GetProviderClass() const;
  virtual TClass GetSelectionClass() const;
  virtual TClass GetFilterCriteriaClass() const;
  virtual TClass GetSearchClass() const;
  virtual TClass GetSummaryClass() const;

  // Interface queries: the controller implements an interface by deriving from it and answers
  // from its own classes. It is not reference counted (its owner frees it): the counts are -1.
  template <class I>
  bool QueryInterface(I*& AObj) {
    AObj = dynamic_cast<I*>(this);
    return AObj != nullptr;
  }
  Integer _AddRef() { return -1; }
  Integer _Release() { return -1; }

  // Actions aimed at the controller (a navigator's or a data action's): the base class handles
  // none; descendants answer true for the actions they execute or update.
  virtual bool ExecuteAction(TBasicAction*) { return false; }
  virtual bool UpdateAction(TBasicAction*) { return false; }

  // Active state (the plain controller becomes active when created).
  bool Active() const { return FActive; }
  void SetActive(bool Value);
  virtual void ActiveChanged(bool AActive);

  // Options.
  TcxDataControllerOptions GetOptions() const { return FOptions; }
  void SetOptions(TcxDataControllerOptions Value);

  // State and modes.
  virtual bool IsDestroying() const;
  virtual bool IsLoading() const;
  virtual bool IsProviderMode() const;
  virtual bool IsGridMode() const;
  virtual bool IsImmediatePost() const;
  virtual bool HasRecordKeys() const;
  virtual bool NeedsFieldRefresh() const;
  virtual bool CanUseRecordIds() const;
  virtual bool NeedsRecordIds() const { return false; }
  virtual bool AppendsThroughSource() const { return false; }
  virtual bool IsSmartRefresh() const { return false; }
  virtual bool DefersSummary() const;
  virtual Integer GetCurrentRecordIndex() const;
  virtual Integer GetActiveRecordIndex() const { return GetFocusedRecordIndex(); }
  bool GetMultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool Value);
  bool IsSingleSelect() const { return !FMultiSelect; }

  // Update cycle and notices.
  virtual void BeginUpdate();
  virtual void EndUpdate();
  Integer LockCount() const;
  void Change(Word ABits);
  void CheckNotify();
  virtual void DataChanged(TcxDataChangeKind AKind, Integer AItemIndex, Integer ARecordIndex);
  virtual void NotifyDataChange();
  virtual void FlushPendingNotices();
  virtual void DoBeforeNotify() {}
  void AddDataChangedListener(TObject* AOwner, TcxDataControllerNotifyEvent AHandler);
  void RemoveDataChangedListener(TObject* AOwner, TcxDataControllerNotifyEvent AHandler);
  void LockDataChanged() { ++FDataChangedLockCount; }
  void UnlockDataChanged() { --FDataChangedLockCount; }
  virtual bool IsDataChangeLocked() const { return FDataChangedLockCount > 0; }
  void LockForLocate();
  Integer GridModeNoticeLockCount() const { return FGridModeNoticeLockCount; }
  // The record a deletion leaves focused (-1: none yet).
  Integer NearestRecordIndex() const { return FNearestRecordIndex; }
  void UnlockAfterLocate();
  virtual void DoLayoutChanged(Integer AKind);
  virtual void DoDataScrolled();
  virtual void SyncFocusedRecord();
  virtual void DataSourceChanged();
  virtual void LoadStorage();
  virtual void UpdateFields();
  virtual void UpdateField(TcxCustomDataField*) {}
  virtual void DoStorageLoaded() {}
  virtual void AfterStorageLoad();
  virtual void BeginLoadRecords();
  virtual void EndLoadRecords();
  virtual Integer AddRecordFromReader(TcxValueDefReader& AReader);
  virtual void DoRecordLoaded(Integer) {}
  virtual void ResetStorage();
  // Appends one record read from the record source (provider mode: by its new handle; else
  // through the provider's reader) and reports an insert; answers the record index.
  virtual Integer AppendSourceRecord();
  virtual void SaveSourcePos();
  virtual void RestoreSourcePos();
  // Grouping needs every record: the provider is told so, and a change of its grid mode
  // resets the storage.
  void CheckGridMode();
  // Run by the control after it was loaded: held-back data and after-summary notices.
  void AfterLoad() { FlushPendingNotices(); }
  void RefreshLayout(bool AProviderActive);
  void RefreshFieldsAndData(bool AAll);
  // While the owning control has an editor open on the edited record, its pending value is
  // written through the provider (no post).
  void UpdateData();
  struct DataChangeRecord {
    TcxDataChangeKind Kind = dckAll;
    Integer ItemIndex = -1;
    Integer RecordIndex = -1;
  };
  const DataChangeRecord& DataChangeInfo() const { return FDataChangeInfo; }

  // Items and fields.
  virtual TcxCustomDataField* AddField();
  virtual TcxCustomDataField* AddInternalField();
  virtual TcxCustomDataField* AddItemField(TObject* AItem);
  TcxCustomDataField* AddItem(TObject* AItem) { return AddItemField(AItem); }
  virtual void RemoveItem(TObject* AItem);
  virtual void UpdateItemIndexes();
  virtual Integer GetItemCount() const;
  virtual TObject* GetItem(Integer AIndex) const;
  virtual Integer GetItemID(TObject*) const { return -1; }
  virtual TObject* GetItemByID(Integer AId) const;
  virtual TObject* GetEquivalentItem(TObject* AItem) const { return GetItemByID(GetItemID(AItem)); }
  TcxCustomDataField* GetItemField(Integer AItemIndex) const;
  Integer GetItemFieldIndex(TObject* AItem) const;
  virtual TcxValueTypeClass GetItemValueTypeClass(Integer AItemIndex) const;
  virtual void SetItemValueTypeClass(Integer AItemIndex, TcxValueTypeClass AValue);
  void ChangeValueTypeClass(Integer AItemIndex, TcxValueTypeClass AValue) { SetItemValueTypeClass(AItemIndex, AValue); }
  virtual bool GetItemTextStored(Integer AItemIndex) const;
  virtual void SetItemTextStored(Integer AItemIndex, bool AValue);
  virtual bool IsItemTextStored(Integer AItemIndex) const { return GetItemTextStored(AItemIndex); }
  virtual bool GetItemValueCompare(Integer AItemIndex) const;
  virtual void SetItemValueCompare(Integer AItemIndex, bool AValue);
  virtual bool GetItemSortByDisplayText(Integer, bool) const { return false; }
  virtual bool IsItemEditable(Integer) const { return true; }
  // Whether the item's value of the edited record may be changed (no edit is started).
  bool CanEditItem(Integer AItemIndex) const;
  virtual bool GetItemSkipsField(Integer) const { return false; }
  virtual String GetItemFilterCaption(Integer) const { return String(); }
  virtual String GetItemFilterFieldName(Integer AItemIndex) const { return GetItemFilterCaption(AItemIndex); }
  virtual bool IsSourceField(TcxCustomDataField* AField) const;
  void CheckItemRange(Integer AItemIndex) const;
  virtual bool RefreshIfSorted(Integer AItemIndex);
  virtual void DoValueTypeClassChanged(Integer) {}

  // Records and values.
  virtual Integer GetRecordCount() const;
  virtual void SetRecordCount(Integer Value);
  virtual Integer AppendRecord();
  virtual void InsertRecord(Integer ARecordIndex);
  virtual void DeleteRecord(Integer ARecordIndex);
  // Deletes the records of an ascending list without duplicates, in one pass over the storage.
  void DeleteRecordsSorted(const std::vector<Integer>& AList);
  // The storage's part of a deletion (the record and what refers to it by index).
  virtual void DeleteStoredRecord(Integer ARecordIndex);
  // Records at or after the index moved up (inserted) or one record went (deleted): references
  // by record index (bookmark, selection, detail controllers' master record) follow.
  virtual void DoRecordInserted(Integer ARecordIndex);
  virtual void DoRecordDeleted(Integer ARecordIndex);
  virtual void ValidateEditingRecord();
  virtual void CopyRecord(Integer AFromRecordIndex, Integer AToRecordIndex);
  // One value of a copied record written to the record source (provider mode).
  virtual void CopyValueToSource(Integer ARecordIndex, TcxCustomDataField* AField, const Variant& AValue);
  void CheckRecordRange(Integer ARecordIndex) const;
  virtual Variant GetRecordId(Integer ARecordIndex);
  virtual Variant GetGroupValue(Integer ARecordIndex, TcxCustomDataField* AField);
  virtual void GetGroupValues(Integer ARecordIndex, std::vector<Variant>& AValues);
  virtual void Refresh();
  virtual Variant GetValue(Integer ARecordIndex, Integer AItemIndex);
  virtual void SetValue(Integer ARecordIndex, Integer AItemIndex, const Variant& AValue);
  virtual String GetDisplayText(Integer ARecordIndex, Integer AItemIndex);
  virtual void SetDisplayText(Integer ARecordIndex, Integer AItemIndex, const String& AText);
  void StoreFieldValue(Integer ARecordIndex, TcxCustomDataField* AField, const Variant& AValue);
  virtual Variant GetFieldValue(Integer ARecordIndex, TcxCustomDataField* AField);
  virtual String GetDisplayTextOfField(Integer ARecordIndex, TcxCustomDataField* AField);
  virtual Variant GetFilterValue(Integer ARecordIndex, TcxCustomDataField* AField);
  virtual String GetSearchDisplayText(Integer ARecordIndex, Integer AItemIndex);
  virtual String GetFilterDisplayText(Integer ARecordIndex, Integer AItemIndex);
  virtual Variant GetSummaryValue(Integer ARecordIndex, TcxCustomDataField* AField);
  Integer HandleOfRecord(Integer ARecordIndex);
  Integer RecordOfHandle(Integer AHandle);
  Integer AppendHandleRecord(Integer AHandle);

  // Stream of the records ("DataController1").
  void SaveToStream(TStream& AStream);
  void LoadFromStream(TStream& AStream);

  // Rows.
  virtual Integer GetRowCount() const;
  virtual Integer GetRowRecordIndex(Integer ARowIndex) const;
  TcxRowInfo GetRowInfo(Integer ARowIndex) const;
  virtual Integer GetFilteredRecordCount() const;
  virtual Integer GetFilteredRecordIndex(Integer AIndex) const;
  virtual Integer GetRowIndexByRecordIndex(Integer ARecordIndex) const;
  Integer RowIndexByRecordIndex(Integer ARecordIndex, bool AExpand);
  Integer NearestRowIndex(Integer ARowIndex) const;
  void CheckRowRange(Integer ARowIndex) const;
  virtual void ForEachRow(bool ASelectedOnly, const TcxDataControllerEachRowProc& AProc, void* AData);

  // Sorting.
  void ChangeSortOrder(Integer AItemIndex, TcxDataSortOrder AOrder);
  void ClearSorting(bool AKeepGroupedItems);
  TcxDataSortOrder GetItemSortOrder(Integer AItemIndex) const;
  Integer GetSortingItemCount() const;
  void SetSortingBySummaryItemIndex(Integer AItemIndex);
  Integer GetSortingBySummaryItemIndex() const;
  TcxDataSortOrder GetSortingBySummaryOrder() const;
  // True when records sort by their stored values alone (no comparison override): the row
  // model then sorts copies of the values. A descendant that overrides the comparison
  // operations answers false.
  virtual bool CanSortByStoredValues() const { return true; }
  virtual Integer CompareRecordsByField(Integer ARecordIndex1, Integer ARecordIndex2, TcxCustomDataField* AField);
  virtual Integer CompareRecordIndexes(Integer ARecordIndex1, Integer ARecordIndex2) { return ARecordIndex1 - ARecordIndex2; }
  virtual Integer CompareRecordsBySortEntry(Integer ARecordIndex1, Integer ARecordIndex2, const TcxDataSortInfo& AEntry);
  Integer CompareBySortEntry(Integer ARecordIndex1, Integer ARecordIndex2, const TcxDataSortInfo& AEntry) {
    return CompareRecordsBySortEntry(ARecordIndex1, ARecordIndex2, AEntry);
  }
  virtual Variant GetSortValue(Integer ARecordIndex, TcxCustomDataField* AField);
  virtual bool UsesValueCompare(TcxCustomDataField* AField);
  virtual bool IsItemTextSorted(Integer AItemIndex);
  virtual bool NeedsTextConversion(TcxCustomDataField* AField);
  virtual bool SortsByDisplayText(TcxCustomDataField* AField);
  Integer CompareTextsByOptions(const String& A, const String& B) const;
  void PostPendingEdit();

  // Grouping.
  virtual Integer GetGroupingFieldCount() const;
  virtual TcxCustomDataField* GetGroupingField(Integer ALevel) const;
  void ChangeGroupIndex(Integer AItemIndex, Integer AGroupIndex);
  Integer GetItemGroupIndex(Integer AItemIndex) const;
  void ClearGrouping();
  bool ChangeExpanding(Integer ARowIndex, bool AExpanded, bool ARecursive);
  void FullExpand();
  void FullCollapse();
  TcxDataGroups& GroupList() { return FGroupList; }
  const TcxDataGroups& GroupList() const { return FGroupList; }
  virtual bool CanSearchByGroupRecord(TcxCustomDataField*) const { return true; }

  // Focus and navigation.
  Integer GetFocusedRecordIndex() const;
  Integer GetFocusedRowIndex() const;
  virtual void ChangeFocusedRecordIndex(Integer ARecordIndex);
  // Focuses the row that shows the record (expanding its groups); -1 removes the focus.
  void FocusRecord(Integer ARecordIndex);
  bool FocusRow(Integer ARowIndex);
  void GotoFirst();
  void GotoLast();
  void GotoNext();
  void GotoPrev();
  void MoveBy(Integer ADistance);
  void Scroll(Integer ADistance);
  bool IsBOF() const;
  bool IsEOF() const;
  virtual void MakeFocusedRowVisible() {}
  virtual bool CanFocusRecord(Integer ARecordIndex);
  virtual bool CanLeaveFocusedRow() { return true; }
  virtual void DoBeforeFocusedRowChange(Integer ARowIndex);
  virtual void DoFocusedRowChanging(Integer) {}
  virtual void DoFocusedRecordChanged() {}
  virtual bool FocusesDetailsWithMaster() const { return false; }
  void FocusNearestRecord();

  // Selection.
  virtual bool CanSelectRow(Integer) { return true; }
  Integer GetSelectedCount() const;
  virtual Integer GetSelectedRowIndex(Integer AIndex) const;
  virtual bool IsRowSelected(Integer ARowIndex) const;
  virtual bool IsRecordSelected(Integer ARecordIndex) const;
  void ChangeRowSelection(Integer ARowIndex, bool ASelect);
  virtual void ChangeRecordSelection(Integer ARecordIndex, bool ASelected);
  void SelectRows(Integer AFromRowIndex, Integer AToRowIndex);
  virtual void SelectAll();
  virtual void SelectFromAnchor(Integer ARowIndex, bool AKeepSelection);
  void SelectFocusedRow();
  virtual void ClearSelection();
  virtual void ResetSelectionToFocused();
  void ClearSelectionAnchor();
  virtual Integer GetSelectionAnchorRowIndex() const;
  virtual bool IsSelectionAnchorSet() const;
  virtual void SetSelectionAnchor(Integer ARowIndex);
  bool FocusSelectedRow(Integer AIndex);
  void SetFocusedSelected(bool ASelected);
  virtual Variant GetRowSelectionKey(Integer ARowIndex) { return Variant(ARowIndex); }
  void CheckSelection();
  void RefreshPrevSelection();
  // Around reloads and deletions: with record keys the selected records are found again by
  // their keys afterwards; without, the selection keeps its entries by record index.
  void BeginKeyedUpdate();
  void EndKeyedUpdate();
  virtual Variant GetKeyValues(Integer ARecordIndex, const std::vector<TcxCustomDataField*>& AFields);
  virtual void GetKeyFields(std::vector<TcxCustomDataField*>&) {}

  // Bookmarks.
  void SaveBookmark();
  bool GotoBookmark();
  void ClearBookmark();
  virtual bool IsBookmarkAvailable() const { return FBookmarkRecordIndex != -1; }
  virtual bool IsBookmarkRow(Integer ARowIndex) const;
  virtual void CheckBookmark(Integer ADeletedRecordIndex);
  virtual bool IsBookmarkInvalid(Integer ADeletedRecordIndex) const;
  virtual void ClearBookmarkValue() { FBookmarkRecordIndex = -1; }
  // Focuses the bookmarked record; true when the focus moved.
  virtual bool GotoBookmarkRecord();
  // Keeps the focused record as the bookmark; true when that changed it.
  virtual bool StoreBookmark();

  // Editing.
  virtual void Append();
  virtual void Insert();
  virtual void Edit();
  virtual void Post();
  virtual void Cancel();
  virtual void PostEditingData();
  virtual bool BeginItemEdit(Integer AItemIndex);
  virtual Variant GetEditValue(Integer AItemIndex, TcxEditValueKind AKind);
  virtual bool SetEditValue(Integer AItemIndex, const Variant& AValue, TcxEditValueKind AKind);
  virtual Integer GetEditingRecordIndex() const;
  virtual Integer GetRecordIndexToEdit() const;
  virtual Integer GetNewItemRecordIndex();
  Integer NewItemRecordIndexIfAny() const { return FNewItemRecordIndex; }
  bool IsNewItemRowShown() const { return FNewItemRowSupported; }
  void SetNewItemRowSupported(bool Value) { FNewItemRowSupported = Value; }
  bool IsNewItemRowFocused() const { return FNewItemRowFocused; }
  void SetNewItemRowFocused(bool AFocused);
  void LeaveNewItemRow();
  virtual void DeleteFocused();
  virtual void DeleteSelection();
  void DeleteRecordList(std::vector<Integer> AList);
  virtual Integer GetEditOperations() const;
  virtual Integer GetEditState() const;
  virtual void LeaveEditState() {}
  virtual void DoUpdateData() {}
  virtual void RefreshSource() {}
  Integer AppendRecordNoNotice();
  void SetFieldValueNotify(Integer ARecordIndex, TcxCustomDataField* AField, const Variant& AValue);
  void RecordSourceChanged();

  // Incremental filter and text search.
  Integer SetIncrementalFilter(Integer AItemIndex, const String& AText);
  bool ChangeIncrementalFilterText(const String& AText);
  void ResetIncrementalFilter();
  String GetIncrementalFilterText() const { return FIncrementalFilterText; }
  bool IsIncrementalFilter() const { return FIncrementalFilterField && !FIncrementalFilterText.empty(); }
  virtual bool MatchesIncrementalFilter(Integer ARecordIndex);
  Integer FindRecordByDisplayText(Integer AStartPosition, Integer AItemIndex, bool AForward, bool AWrap,
                                  bool APartial, const String& AText);

  // Filtering.
  bool IsFilterActive() const;
  bool FilterMatches(Integer ARecordIndex);
  virtual bool HasRecordFilter() const { return OnRecordFilter.Assigned(); }
  virtual bool FireRecordFilter(Integer ARecordIndex);
  TcxDataFilterCriteria* AddFilter();
  void RemoveFilter(TcxDataFilterCriteria* AFilter);
  TcxDataFilterList* Filters() const { return FFilters.get(); }
  virtual void DoFilterChanged();

  // Master-detail.
  TcxCustomDataController* GetMasterDataController() const;
  Integer GetMasterRecordIndex() const { return FMasterRecordIndex; }
  TcxCustomDataRelation* GetMasterRelation() const { return FMasterRelation; }
  bool IsDetailMode() const { return FMasterRelation != nullptr; }
  Integer GetDetailMode() const;
  virtual void SetMasterRelation(TcxCustomDataRelation* ARelation, Integer AMasterRecordIndex);
  bool IsDetailExpanded(Integer ARecordIndex);
  bool ChangeDetailExpanding(Integer ARecordIndex, bool AExpanded);
  Integer GetDetailActiveRelationIndex(Integer ARecordIndex);
  void ChangeDetailActiveRelationIndex(Integer ARecordIndex, Integer AIndex);
  TObject* GetDetailLinkObject(Integer ARecordIndex, Integer ARelationIndex);
  bool HasDetailLinkObject(Integer ARecordIndex, Integer ARelationIndex);
  // Frees the record's link object of the relation (-1: of every relation).
  void ReleaseDetailLinkObject(Integer ARecordIndex, Integer ARelationIndex);
  virtual Integer GetDefaultActiveRelationIndex() const { return 0; }
  virtual void SyncDetailPosition() {}
  TcxCustomDataController* GetDetailDataController(Integer ARecordIndex, Integer ARelationIndex);
  virtual TObject* CreateDetailLinkObject(TcxCustomDataRelation*, Integer) { return nullptr; }
  virtual TcxCustomDataController* GetDetailDataControllerOf(TObject*) { return nullptr; }
  virtual bool CanChangeDetailExpanding(Integer ARecordIndex, bool AExpanded);
  virtual TClass GetRelationClass() const;
  // A new relation of this controller's relation list (descendants make their own kind).
  virtual TcxCustomDataRelation* NewRelation(TcxCustomDataRelationList* AList, TObject* AItem);
  void ReleaseAllDetails();
  void CollapseAllDetails();
  void SetPatternRelation(TcxCustomDataRelation* ARelation, bool APattern);
  TcxCustomDataController* GetRootMasterController();
  TcxCustomDataController* GetPatternController();
  virtual void ResetDetailsOfRelation(TcxCustomDataRelation* ARelation);
  // Calls the procedure for every existing detail controller of the relation, whatever master
  // record (at any level above) it was made for.
  void ForEachDetailController(TcxCustomDataRelation* ARelation, const TcxDataControllerEachDetailProc& AProc,
                               void* AData);
  // Every record's detail object takes in the changes its detail controllers marked; a layout
  // notice follows when any was marked.
  void UpdateDetailMarkers();
  bool IsDetailSyncing() const { return FDetailSync; }
  bool IsCreatingLinkObject() const { return FCreatingLink; }
  // True when the controller has master-detail relations.
  bool HasDetails() const;
  // The detail controller already made for the record and relation (none is made here).
  TcxCustomDataController* ExistingDetailDataController(Integer ARecordIndex, Integer ARelationIndex);
  // The first record whose values equal the key record's in every field (-1: none).
  Integer FindRecordByFieldValues(Integer AKeyRecordIndex, const std::vector<TcxCustomDataField*>& AFields);

  // Search and locate.
  // A search run by the record source itself (a data set in grid mode); none in the base class.
  virtual bool SourceSearch(const String&, bool, bool) { return false; }
  virtual bool ProviderLocate(const String& AText, bool AForward, bool ANext) {
    return SourceSearch(AText, AForward, ANext);
  }
  virtual void SearchChanged();
  bool FSearching = false;
  String FSearchText;
  TcxCustomDataField* FSearchField = nullptr;
  virtual void BeginInternalRead() {}
  virtual void EndInternalRead() {}
  virtual Integer FindRecordIndexByFields(const std::vector<TcxCustomDataField*>& AFields, Integer AKeyRecordIndex);
  virtual Integer FindGroupRecordIndex(Integer ALevelCount, Integer AKeyRecordIndex);
  bool DetailExpanding = false;

  // Summaries.
  virtual void SummaryChanged(bool AResync);
  virtual void DoSummaryChanged(bool ADisplayOnly);
  virtual bool IsAfterSummarySkipped() const { return false; }
  virtual TcxCustomDataField* GetSortingBySummaryField() const { return FSortingBySummaryField; }
  virtual void SummaryItemRemoved(TcxDataSummaryItem*) {}
  virtual TClass GetSummaryItemClass() const;
  virtual TClass GetSummaryGroupItemLinkClass() const;
  bool AfterSummaryPending = false;

  // Fields coming and going.
  virtual void DoFieldRemoved(TcxCustomDataField* AField);
  virtual void FieldLayoutChanged(TcxCustomDataField*) {}
  virtual void ComponentRemoved(TComponent* AComponent);
  virtual void PassToFieldList(TComponent* AComponent);
  virtual void ClearInternalRecords();

  // Change notices to the owning control.
  Event<void(TcxUpdateControlInfo* AInfo)> OnUpdateControl;
  virtual void UpdateControl(TcxUpdateControlInfo* AInfo);

  // Hooks.
  TcxDataControllerNotifyEvent OnEditCancelled, OnRecordDeleted, OnRecordInserted, OnRecordPosted;
  TcxDataControllerNotifyEvent OnEditCancelling, OnRecordInserting, OnRecordPosting;
  TcxDataControllerRecordEvent OnRecordDeleting, OnRecordCreated;
  TcxDataControllerAllowEvent OnRecordFilter;
  TcxDataControllerCompareEvent OnCompare;
  TcxDataControllerNotifyEvent OnDataChange, OnGroupingChange, OnSortingChange;
  // The sorting hook under the name the controls use.
  TcxDataControllerNotifyEvent& OnSortingChanged = OnSortingChange;
  TcxDataControllerAllowEvent OnDetailCollapseQuery, OnDetailExpandQuery;
  TcxDataControllerRecordEvent OnDetailCollapse, OnDetailExpand;
  TcxDataControllerRecordChangeEvent OnRecordChange;

  virtual void FireEditCancelled() { OnEditCancelled(this); }
  virtual void FireRecordDeleted() { OnRecordDeleted(this); }
  virtual void FireRecordInserted() { OnRecordInserted(this); }
  virtual void FireRecordPosted() { OnRecordPosted(this); }
  virtual void FireEditCancelling() { OnEditCancelling(this); }
  virtual void FireRecordDeleting(Integer ARecordIndex) { OnRecordDeleting(this, ARecordIndex); }
  virtual void FireRecordInserting() { OnRecordInserting(this); }
  virtual void FireRecordPosting() { OnRecordPosting(this); }
  virtual void FireRecordCreated(Integer ARecordIndex) { OnRecordCreated(this, ARecordIndex); }
  virtual bool FireDetailExpandQuery(Integer ARecordIndex);
  virtual void FireDetailExpand(Integer ARecordIndex) { OnDetailExpand(this, ARecordIndex); }
  virtual bool FireDetailCollapseQuery(Integer ARecordIndex);
  virtual void FireDetailCollapse(Integer ARecordIndex) { OnDetailCollapse(this, ARecordIndex); }

protected:
  // A descendant's destructor says so before it lets go of its source, so that what the
  // source tells on the way (no longer active) reloads and moves nothing.
  void MarkDestroying() { FDestroying = true; }
  // Set while this master makes a detail focus its first row (the master chain of a detail
  // level consults it).
  void SetDetailSyncing(bool AValue) { FDetailSync = AValue; }
  virtual TClass GetFieldClass() const;
  virtual TcxCustomDataProvider* CreateProvider();
  virtual TcxDataFilterCriteria* CreateFilterCriteria();

private:
  void DeliverNotices(Word ABits);
  void NotifySelectionChanged();
  void DeleteFocusedRecord();
  void LoadFromProvider();
  void MarkDetailChanged();
  void ShiftDetailMasterRecords(Integer ARecordIndex, Integer ADelta);
  void EnsureParts();
  void ForEachExistingDetail(const std::function<void(TcxCustomDataController*)>& AProc);
  void SyncDetailsFocus();

  TComponent* FOwner;
  std::unique_ptr<TcxDataStorage> FDataStorage;
  std::unique_ptr<TcxCustomDataFieldList> FFields;
  std::unique_ptr<TcxDataControllerGroups> FGroups;
  std::unique_ptr<TcxDataControllerSearch> FSearch;
  std::unique_ptr<TcxDataSummary> FSummary;
  std::unique_ptr<TcxDataControllerNotifier> FNotifier;
  std::unique_ptr<TcxCustomDataProvider> FProvider;
  std::unique_ptr<TcxCustomDataControllerInfo> FInfo;
  std::unique_ptr<TcxDataFilterCriteria> FFilter;
  std::unique_ptr<TcxDataFilterList> FFilters;
  std::unique_ptr<TcxCustomDataRelationList> FRelations;
  std::vector<TcxDataListenerLink*> FListenerLinks;
  std::unique_ptr<TcxSaveObject> FSaveObject;
  struct DataChangedListener {
    TObject* Owner;
    TcxDataControllerNotifyEvent Handler;
  };
  std::vector<DataChangedListener> FDataChangedListeners;
  TcxDataGroups FGroupList;
  DataChangeRecord FDataChangeInfo;
  TcxDataControllerOptions FOptions = 28;
  Word FNotices = 0;
  Integer FBookmarkRecordIndex = -1;
  Integer FNearestRecordIndex = -1;
  Integer FNewItemRecordIndex = 0;
  Integer FMasterRecordIndex = -1;
  TcxCustomDataRelation* FMasterRelation = nullptr;
  TcxCustomDataController* FCreatingController = nullptr;
  Integer FDataChangedLockCount = 0;
  Integer FGridModeNoticeLockCount = 0;
  Integer FUpdateFieldsLockCount = 0;
  Integer FKeyedUpdateCount = 0;
  Integer FDataChangeCount = 0;
  TcxCustomDataField* FIncrementalFilterField = nullptr;
  String FIncrementalFilterText;
  TcxCustomDataField* FSortingBySummaryField = nullptr;
  TcxCustomDataField* FRecordHandlesField = nullptr;
  struct SelectionNotice {
    Integer SelectedCount = 0;
    Integer RowIndex = -1;
  };
  SelectionNotice FPrevSelectionNotice, FSelectionNotice;
  bool FActive = false;
  bool FMultiSelect = false;
  bool FFocusedSelected = true;
  bool FDestroying = false;
  bool FAfterSummaryFlag = false;
  bool FDataChangedFlag = false;
  bool FCheckFocusAfterFilter = false;
  bool FCreatingLink = false;
  bool FRecreatingLink = false;
  bool FGroupingChanged = false;
  bool FStorageLoaded = false;
  bool FFilterChanged = false;
  bool FInCancel = false;
  bool FInNotifyControl = false;
  bool FInLoadStorage = false;
  bool FNoticeInProgress = false;
  bool FInSortingHook = false;
  bool FInLocate = false;
  bool FDetailChanging = false;
  bool FDetailSync = false;
  bool FPattern = false;
  bool FUpdateFieldsPending = false;
  bool FNewItemRowFocused = false;
  bool FNewItemRowSupported = false;
  bool FSortingBySummaryChanged = false;
  bool FSortingChanged = false;
  bool FLayoutChangePending = false;
  bool FFieldsNeedRefresh = false;
  bool FInRefreshLayout = false;
  bool FDeletingSelection = false;
  bool FSmartLoad = false;
  bool FInDeliver = false;
  bool FInGroupingHook = false;
  bool FInAppendSource = false;
};
