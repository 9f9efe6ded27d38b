#pragma once
// The data provider: the record source behind every data controller, with its edit state
// (the edited record, its neighbours, a saved copy for cancelling) and the insert, edit,
// post, cancel and delete sequences.

#include <memory>
#include <vector>

#include "platform/rtl/System.h"
#include "platform/rtl/Variants.h"

class TcxCustomDataController;
class TcxCustomDataField;
class TcxCustomDataProvider;
class TcxValueDefReader;

// Marks the absence of an edited record or of a neighbour (neither -1 nor the lowest integer).
inline constexpr Integer NoRecordIndex = -2147483647;

// What an edit value is: a value, a display text typed by the user, the key values of a lookup.
enum TcxEditValueKind : Byte { evkValue = 0, evkText = 1, evkKeys = 2 };

// Records supplied by an application object, reached by 32-bit handles.
class TcxCustomRecordSource : public TObject {
  BX_CLASS(TcxCustomRecordSource, TObject)
public:
  TcxCustomRecordSource() = default;
  ~TcxCustomRecordSource() override;

  virtual Integer AppendHandle() { return 0; }
  virtual void SortHandles() {}
  virtual void RemoveHandle(Integer) {}
  virtual bool RecordHasDetails(Integer, Integer) { return false; }
  virtual String GetItemText(Integer, Integer) { return String(); }
  virtual bool GetCompareValue(Integer AHandle, Integer AItemHandle, Variant& AValue);
  virtual Integer GetItemHandle(Integer AItemIndex) { return AItemIndex; }
  virtual bool CanInsertAt() { return false; }
  virtual Variant GetHandleId(Integer) { return Null(); }
  virtual Variant GetItemValue(Integer, Integer) { return Null(); }
  virtual Integer InsertHandle(Integer) { return 0; }
  virtual bool IsSorting() { return false; }
  virtual bool CanCompare() { return false; }
  virtual bool HasHandleIds() { return false; }
  virtual void LoadHandles() {}
  virtual Integer CompareHandles(Integer, Integer, Integer) { return 0; }
  virtual void SetHandleCount(Integer) {}
  virtual void SetItemValue(Integer, Integer, const Variant&) {}

  TcxCustomDataProvider* GetProvider() const { return FCurrentProvider ? FCurrentProvider : FProvider; }
  TcxCustomDataController* GetDataController() const;
  void AddProvider(TcxCustomDataProvider* AProvider);
  void RemoveProvider(TcxCustomDataProvider* AProvider);
  void SetCurrentProvider(TcxCustomDataProvider* AProvider) { FCurrentProvider = AProvider; }

private:
  TcxCustomDataProvider* FCurrentProvider = nullptr;
  TcxCustomDataProvider* FProvider = nullptr;
  std::vector<TcxCustomDataProvider*> FProviders;
};

class TcxCustomDataProvider : public TObject {
  BX_CLASS(TcxCustomDataProvider, TObject)
public:
  explicit TcxCustomDataProvider(TcxCustomDataController* AOwner);
  ~TcxCustomDataProvider() override;

  // What a provider may replace: its state (sorting, grid mode, editing, position) and the moves
  // and edits over its record source.
  virtual void SortBySource();
  virtual bool AcceptsRecordSource() const { return true; }
  virtual bool IsSourceSorting();
  virtual bool IsGridMode() const { return false; }
  virtual bool HasExternalEditBuffer() const { return false; }
  // The provider keeps a copy of an edited record for cancelling although the values live in
  // an edit buffer of their own (values that buffer does not hold come back from the copy).
  virtual bool KeepsSavedCopy() const { return false; }
  virtual bool IsOtherProviderInserting() const { return false; }
  virtual bool HasSourceRecordIds();
  virtual bool IsSyncMode() const { return false; }
  virtual bool IsActive() const { return FRecordSource != nullptr; }
  virtual bool HasSourceFields() const { return false; }
  virtual bool IsBof() const { return true; }
  virtual bool IsChanging() const { return FChanging; }
  virtual bool IsEditing() const { return FEditingRecordIndex != NoRecordIndex; }
  virtual bool IsEof() const { return true; }
  virtual bool IsUpdatingGridMode() const { return false; }
  virtual bool IsInserting() const { return IsEditing() && FInserting; }
  virtual bool IsModified() const { return FModified; }
  virtual bool IsReadOnly() const { return !CanModify(); }
  virtual void RecordLoaded(Integer) {}
  virtual void MoveFirst() { FRecreatedFieldsAfterFirst = false; }
  virtual void MovePrior() {}
  virtual void MoveNext() {}
  virtual void MoveLast() {}
  virtual void MoveBy(Integer) {}
  virtual void ScrollBy(Integer) {}
  virtual void SavePosition() {}
  virtual void RestorePosition() {}
  virtual bool CanAppend() const { return CanModify(); }
  virtual bool CanDelete() const;
  virtual bool BeginChangeRecord(Integer ARecordIndex);
  virtual bool CanInsert() const { return CanModify(); }
  virtual bool CanModify() const { return true; }
  virtual void Append();
  virtual void Cancel();
  virtual void UpdateEditorData();
  virtual void DeleteFocused();
  virtual void DeleteRecordList(std::vector<Integer>& AList);
  virtual void DeleteSelected();
  virtual void Edit();
  virtual Variant GetEditValue(Integer ARecordIndex, TcxCustomDataField* AField, TcxEditValueKind AKind);
  virtual void Insert();
  virtual void Post();
  virtual void PostEditorData();
  virtual bool SetEditValue(Integer ARecordIndex, TcxCustomDataField* AField, TcxEditValueKind AKind,
                            const Variant& AValue);
  virtual void BeginDelete();
  virtual void EndDelete();
  virtual void SetInitialValue(Integer ARecordIndex, TcxCustomDataField* AField, const Variant& AValue);
  virtual void InitNewRecord(Integer ARecordIndex, const std::vector<Variant>& AGroupValues);
  virtual void BeginEditing();
  virtual void InsertRecordCore(bool AAppend);
  virtual void EndChanging() { FChanging = false; }
  virtual void ResetEditing();
  virtual void ClearModified() { FModified = false; }
  virtual void BeginChanging() { FChanging = true; }
  virtual void EditCore() { BeginEditing(); }
  virtual void MarkModified() { FModified = true; }
  virtual void LockLocate() { ++FLocateCount; }
  virtual void UnlockLocate() { --FLocateCount; }
  virtual void BeginLock() { ++FLockCount; }
  virtual void EndLock() { --FLockCount; }
  virtual Integer AddSourceRecord();
  virtual void DeleteSourceRecord(Integer ARecordIndex);
  virtual bool HasDetailRecords(Integer ARecordIndex, Integer ARelationIndex);
  virtual String GetSourceDisplayText(Integer ARecordIndex, TcxCustomDataField* AField);
  virtual String GetBufferDisplayText(Integer, TcxCustomDataField*) { return String(); }
  virtual Variant GetBufferValue(Integer, TcxCustomDataField*) { return Null(); }
  virtual Variant GetSourceRecordId(Integer ARecordIndex);
  virtual Integer GetSyncRecordIndex() const { return -1; }
  virtual Variant GetSourceValue(Integer ARecordIndex, TcxCustomDataField* AField);
  virtual Integer InsertSourceRecord(Integer ARecordIndex);
  // The reader class through which records are read from the provider (a data set's current
  // record), and one reader of it for a load.
  virtual TClass ReaderClass() const;
  virtual std::unique_ptr<TcxValueDefReader> CreateReader();
  virtual void LoadBuffer() {}
  virtual Integer CompareRecords(Integer ARecordIndex1, Integer ARecordIndex2, TcxCustomDataField* AField);
  virtual Integer CompareSourceRecords(Integer ARecordIndex1, Integer ARecordIndex2, TcxCustomDataField* AField);
  virtual void SetSourceDisplayText(Integer, TcxCustomDataField*, const String&) {}
  virtual void SetSourceRecordCount(Integer ACount);
  virtual void SetSourceValue(Integer ARecordIndex, TcxCustomDataField* AField, const Variant& AValue);
  virtual void SourceActiveChanged(bool AActive);
  virtual void SourceDataChanged(Integer AKind, Integer AItemIndex, Integer ARecordIndex);
  virtual void SourceScrolled(Integer ADistance);
  virtual void SourceLayoutChanged(Integer AKind);

  void SetRecordSource(TcxCustomRecordSource* ASource);
  void LoadSourceRecords();
  Integer AddHandleRecord(Integer AHandle);
  void SaveCopy(Integer ARecordIndex);
  void DiscardSavedCopy();
  // The storage dropped its internal records: the saved copy is gone with them.
  void ForgetInternalRecords() { FSavedRecordIndex = 0; }
  Integer HandleOfRecord(Integer ARecordIndex);
  Integer RecordOfHandle(Integer AHandle);

  TcxCustomDataController* DataController() const { return FDataController; }
  TcxCustomRecordSource* RecordSource() const { return FRecordSource; }
  Integer EditingRecordIndex() const { return FEditingRecordIndex; }
  Integer PrevNeighbourIndex() const { return FPrevNeighbour; }
  Integer NextNeighbourIndex() const { return FNextNeighbour; }
  Integer SavedRecordIndex() const { return FSavedRecordIndex; }
  Integer InsertedRecordIndex() const { return FInsertedRecordIndex; }
  void SetInsertedRecordIndex(Integer Value) { FInsertedRecordIndex = Value; }
  bool IsLocating() const { return FLocateCount > 0; }
  // The data set's field objects were made anew while it moved to its first record.
  bool RecreatedFieldsAfterFirst() const { return FRecreatedFieldsAfterFirst; }
  Integer LockCount() const { return FLockCount; }
  bool ActiveChanging = false;
  bool DataChangedLocked = false;
  bool InsertingInProgress = false;
  bool LoadAllNeeded = false;

protected:
  void CallSource() const;
  TcxCustomDataController* FDataController;
  TcxCustomRecordSource* FRecordSource = nullptr;
  Integer FEditingRecordIndex = NoRecordIndex;
  Integer FPrevNeighbour = NoRecordIndex;
  Integer FNextNeighbour = NoRecordIndex;
  Integer FInsertedRecordIndex = -1;
  Integer FLocateCount = 0;
  Integer FLockCount = 0;
  Integer FSavedRecordIndex = 0;
  bool FChanging = false;
  bool FUpdatingEditorData = false;
  bool FModified = false;
  bool FRecreatedFieldsAfterFirst = false;
  bool FInserting = false;

protected:
  // False once the provider is gone: code that called a handler (which may free the controller
  // and with it the provider) checks it before going on.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

using TcxCustomDataProviderClass = TClass;
