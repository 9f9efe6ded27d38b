#pragma once
// The data-set lookup editors: the lookup combo box whose list is a data-set lookup grid over a
// list data source. The key of a record is the value of its key field (a variant array for
// several key fields); the text is the display column's. An editor bound to a lookup field takes
// the list source, the key fields and the display column from the field's lookup definition.
// GridMode reads a window of records and looks up key texts in the data set, with a cache.

#include <memory>

#include "ui/editors/cxEditRepositoryItems.h"
#include "ui/editorset/cxDBLookupEditLinks.h"
#include "ui/editorset/cxFilterControlUtils.h"
#include "ui/editorset/cxLookupDBGrid.h"
#include "ui/editorset/cxLookupEdit.h"

class TcxFreeNotificator;

class TcxCustomDBLookupEditProperties : public TcxCustomLookupEditProperties {
  BX_CLASS(TcxCustomDBLookupEditProperties, TcxCustomLookupEditProperties)
public:
  explicit TcxCustomDBLookupEditProperties(TPersistent* AOwner);
  ~TcxCustomDBLookupEditProperties() override;

  bool GridMode() const { return FLookupCache != nullptr; }
  void SetGridMode(bool Value);
  String KeyFieldNames();
  // Refused with "Property already defined by lookup field" while a lookup field defines them.
  void SetKeyFieldNames(const String& Value);
  // The lookup field defining these settings (null when none).
  TField* LookupField() const { return FLookupField; }
  const TcxDBLookupKeyCache* LookupCache() const { return FLookupCache.get(); }

  // The list operations (nothing here; the lookup combo box answers them over its grid).
  virtual void BeginListUpdate() {}
  virtual void AddListFieldColumn(const String& AFieldName) {}
  virtual void SetListColumnsFieldNames(const String& AText) {}
  virtual void EndListUpdate() {}
  virtual TField* GetListColumnField(int AIndex) { return nullptr; }
  virtual void GetListColumnFieldName(int AIndex, String& AName) { AName.clear(); }
  virtual int IndexOfListColumn(const String& AFieldName) { return -1; }
  virtual TcxDBDataController* GetListDataSetController() { return nullptr; }
  virtual void InitLookupField();
  virtual void EnsureLookupResultColumn();
  virtual void LookupFieldFreed(TObject* Sender, TComponent* AComponent);

  void Changed() override;
  void DropDefaultValuesProvider() override;
  int GetDisplayColumnSetting() override;
  void SetDisplayColumnIndex(int AIndex) override;
  void GetKeyDisplayText(const Variant& AKey, String& AText) override;
  int FindRecordByText(int AColumnIndex, const String& AText, bool APartial) override;
  bool IsIncrementalFilteringActive() override;
  bool KeyIsListText() override;
  void GetEmptyKey(Variant& AKey) override;
  bool HasLookupField() override { return FLookupField != nullptr; }
  Variant GetRecordKey(int ARecordIndex) override;
  int FindRecordByKey(const Variant& AKey) override;
  void LockListData() override;
  void UnlockListData() override;
  int GetEditValueSource(bool AEditFocused) override;
  TClass GetContainerClass() override;
  void Assign(TPersistent* Source) override;

  // The bound field: the field of the data-set provider the editor's binding gives.
  TField* BoundField() const;
  TDataSet* ListDataSet();

protected:
  bool FSynchronizing = false;
  // Raises the lookup-field error unless synchronising.
  void CheckNotDefinedByLookupField();
  // Takes up the lookup definition of the bound field when it changed unannounced (the provider
  // of settings that no editor owns is assigned without a change notice).
  void FollowBoundField();

private:
  int FGridModeLockCount = 0;
  TField* FLookupField = nullptr;
  TComponent* FFreeingComponent = nullptr;
  std::unique_ptr<TcxDBLookupKeyCache> FLookupCache;
  std::unique_ptr<TDataSource> FOwnListSource;
  std::unique_ptr<TcxFreeNotificator> FLookupFieldNotificator;
  // A notificator let go while its own callback ran: freed at the next change or at the end.
  std::unique_ptr<TcxFreeNotificator> FRetiredNotificator;
};

class TcxLookupComboBoxProperties : public TcxCustomDBLookupEditProperties {
  BX_CLASS(TcxLookupComboBoxProperties, TcxCustomDBLookupEditProperties)
public:
  static void PublishProperties(TPublisher<TcxLookupComboBoxProperties>& P);
  explicit TcxLookupComboBoxProperties(TPersistent* AOwner);
  ~TcxLookupComboBoxProperties() override;

  TcxLookupDBGrid* Grid() const { return FGrid.get(); }
  TcxLookupDBGridColumns* ListColumns() const { return FGrid ? FGrid->Columns() : nullptr; }
  void SetListColumns(TcxLookupDBGridColumns* Value);
  String ListFieldNames() const;
  void SetListFieldNames(const String& Value);
  TcxLookupGridOptions* ListOptions() const { return FGrid ? FGrid->Options() : nullptr; }
  void SetListOptions(TcxLookupGridOptions* Value);
  // Null while a lookup field defines the settings.
  TDataSource* ListSource() const;
  void SetListSource(TDataSource* Value);
  bool DropDownSizeable() const { return PopupSizeable(); }
  void SetDropDownSizeable(bool Value) { SetPopupSizeable(Value); }
  int DropDownWidth() const { return PopupWidth(); }
  void SetDropDownWidth(int Value) { SetPopupWidth(Value); }
  // The list data controller's sorting notice.
  TcxDataControllerNotifyEvent OnSortingChanged() const;
  void SetOnSortingChanged(const TcxDataControllerNotifyEvent& Value);

  void BeginListUpdate() override;
  void AddListFieldColumn(const String& AFieldName) override;
  void SetListColumnsFieldNames(const String& AText) override;
  void EndListUpdate() override;
  TField* GetListColumnField(int AIndex) override;
  void GetListColumnFieldName(int AIndex, String& AName) override;
  int IndexOfListColumn(const String& AFieldName) override;
  TcxDBDataController* GetListDataSetController() override;

  TWinControl* GetLookupGrid() override { return FGrid.get(); }
  TcxCustomDataController* GetListDataController() override { return FGrid ? FGrid->DataController() : nullptr; }
  int GetListColumnCount() override { return FGrid ? FGrid->Columns()->Count() : 0; }
  int GetListColumnsWidth() override;
  int SnapPopupHeight(int AHeight) override { return FGrid ? FGrid->SnapHeightToRows(AHeight) : AHeight; }
  int GetPopupHeightForRows(int ARowCount) override { return FGrid ? FGrid->GetHeightForRows(ARowCount) : 0; }
  bool IsPointOverListRow(const TPoint& P) override { return FGrid && FGrid->IsPointOverRow(P); }
  void HookListEvents(const TcxLookupListCloseUpEvent& ACloseUp, const TNotifyEvent& AOnClick,
                      const TNotifyEvent& AOnChange) override;
  void RememberListCursor() override;
  void ShowFocusedListRow() override;
  void ReleaseListCapture() override;
  void StyleList(TcxLookAndFeel* ALookAndFeel, TColor AColor, TFont* AFont) override;
  void DetachLookupGrid() override;
  void Assign(TPersistent* Source) override;

private:
  void ListOptionsChanged(TObject* Sender) { Changed(); }
  // A display column setting beyond the columns goes to the last one.
  void ClampDisplayColumn();
  std::unique_ptr<TcxLookupDBGrid> FGrid;
};

class TcxCustomLookupComboBox : public TcxCustomLookupEdit {
  BX_CLASS(TcxCustomLookupComboBox, TcxCustomLookupEdit)
public:
  explicit TcxCustomLookupComboBox(TComponent* AOwner);
  TcxLookupComboBoxProperties* Properties() const {
    return static_cast<TcxLookupComboBoxProperties*>(TcxCustomEdit::Properties());
  }
  TClass GetPropertiesClass() override { return TcxLookupComboBoxProperties::StaticClass(); }
  // A typed character passes when the display field accepts it (any without a display field).
  bool IsValidChar(char32_t AChar) override;

protected:
  void KeyPress(uint32_t& Key) override;
};

class TcxLookupComboBox : public TcxCustomLookupComboBox {
  BX_CLASS(TcxLookupComboBox, TcxCustomLookupComboBox)
public:
  static void PublishProperties(TPublisher<TcxLookupComboBox>& P);
  using TcxCustomLookupComboBox::TcxCustomLookupComboBox;
  void SetProperties(TcxLookupComboBoxProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
};

// A repository item holding lookup combo box settings (form files name it once the lookup combo
// box's unit has started).
BX_REPOSITORY_ITEM_CLASS(TcxEditRepositoryLookupComboBoxItem, TcxLookupComboBoxProperties)

// The lookup combo box's filter value editor: a lookup combo box of the column's list.
class TcxFilterLookupComboBoxHelper : public TcxFilterComboBoxHelper {
  BX_CLASS(TcxFilterLookupComboBoxHelper, TcxFilterComboBoxHelper)
public:
  using TcxFilterComboBoxHelper::TcxFilterComboBoxHelper;
  TClass GetValueEditorClass() override { return TcxLookupComboBox::StaticClass(); }
  bool KeepsDefaultValuesProvider(TcxCustomEditProperties* ASource) override;
  void InitializeSettings(TcxCustomEditProperties* AProperties, TcxCustomEditProperties* ASource,
                          bool AKeepButtons) override;
  void ReadFilterValue(TcxCustomEdit* AValueEditor, TcxCustomEditProperties* ASource, String& ADisplayText,
                       Variant& AValue) override;
  bool AcceptsValue(TcxValueTypeClass AValueType, Variant& AValue) override { return true; }
  TcxFilterControlOperators GetOperatorSet(TcxCustomEditProperties* AProperties, TcxValueTypeClass AValueType,
                                           bool AExtended) override {
    return cxFilterOperator(fcoEqual) | cxFilterOperator(fcoNotEqual) | cxFilterOperator(fcoBlanks) |
           cxFilterOperator(fcoNonBlanks);
  }
};

// "LookupComboBox" among the editor kinds and its repository item among the classes form files
// name (for the start-up list; its filter value editor comes with the filter helpers' pairs).
void cxLookupComboBoxRegister();
void cxLookupComboBoxUnregister();
