#pragma once
// The lookup editors' abstract part: a combo box whose list is a lookup grid over a data
// controller and whose edit value is a key. The settings own no grid and no data here: every
// operation that needs them is a virtual operation answering nothing, filled in by the
// concrete lookup combo boxes. The lookup data itself is the text editor's lookup data of the
// lookup editors (TcxCustomLookupEditLookupData), which asks these settings through
// IcxLookupEditSettings.

#include "ui/editorset/cxDropDownEditComboBox.h"

class TcxCustomLookupEdit;

class TcxCustomLookupEditProperties : public TcxCustomComboBoxProperties, public IcxLookupEditSettings {
  BX_CLASS(TcxCustomLookupEditProperties, TcxCustomComboBoxProperties)
public:
  explicit TcxCustomLookupEditProperties(TPersistent* AOwner);
  ~TcxCustomLookupEditProperties() override;

  bool DropDownAutoSize() const { return PopupAutoSize(); }
  void SetDropDownAutoSize(bool Value) { SetPopupAutoSize(Value); }
  int DropDownHeight() const { return PopupHeight(); }
  void SetDropDownHeight(int Value) { SetPopupHeight(Value); }
  bool IncrementalFiltering() const { return FIncrementalFiltering; }
  void SetIncrementalFiltering(bool Value) { FIncrementalFiltering = Value; }
  // The display column setting (the value behind ListFieldIndex).
  int ListFieldIndex() const { return FDisplayColumnIndex; }
  void SetListFieldIndex(int Value) { SetDisplayColumnIndex(Value); }
  int LockCount() const { return FLockCount; }
  bool IsInDataChange() const { return FInDataChange; }
  TNotifyEvent OnKeyChange;   // kept for the interface; never raised
  TNotifyEvent OnItemChosen;  // a row was chosen

  // Whether a key goes to the open list: PgUp, PgDn, Up and Down unless Alt is held, Home and
  // End only with Ctrl.
  bool IsListChar(uint16_t Key, TShiftState Shift) override;

  // IcxLookupEditSettings: the list side answers nothing here.
  TWinControl* GetPopupListControl() override { return GetLookupGrid(); }
  bool SnapsPopupHeight() override { return true; }
  int GetListColumnCount() override { return 0; }
  TWinControl* GetLookupGrid() override { return nullptr; }
  TcxCustomDataController* GetListDataController() override { return nullptr; }
  int GetListColumnsWidth() override { return 0; }
  int SnapPopupHeight(int AHeight) override { return AHeight; }
  int GetPopupHeightForRows(int ARowCount) override { return 0; }
  bool IsPointOverListRow(const TPoint& P) override { return false; }
  void StopListeningToListData() override;
  int FindRecordByText(int AColumnIndex, const String& AText, bool APartial) override;
  int GetDisplayColumnSetting() override { return FDisplayColumnIndex; }
  void GetKeyDisplayText(const Variant& AKey, String& AText) override { AText.clear(); }
  bool IsIncrementalFilteringActive() override { return FIncrementalFiltering; }
  int GetDisplayColumnIndex() override;
  void GetEmptyKey(Variant& AKey) override { AKey = Null(); }
  void ListDataChanged() override;
  void StartListeningToListData() override;
  bool IsLookupLocked() override { return FLockCount > 0; }
  bool IsListDataLocked() override;
  bool KeyIsListText() override { return false; }
  void LockListData() override;
  void UnlockListData() override;
  void SetDisplayColumnIndex(int AIndex) override;
  void DetachLookupGrid() override;
  bool IsDefinedByLookupField() override { return HasLookupField(); }
  bool HasLookupField() override { return false; }
  // The key of a record is its index here.
  Variant GetRecordKey(int ARecordIndex) override { return Variant(ARecordIndex); }
  int FindRecordByKey(const Variant& AKey) override;
  int GetDropDownRows() override { return DropDownRows(); }
  bool IsEditListStyle() override { return DropDownListStyle() == lsEditList; }
  void LockLookup() override { ++FLockCount; }
  void UnlockLookup() override {
    if (FLockCount > 0) --FLockCount;
  }
  bool IsInListDataChange() override { return FInDataChange; }
  void StyleListFor(TcxCustomTextEdit* AEdit) override;
  bool IsPopupShowingFor(TcxCustomTextEdit* AEdit) override;
  void ClosePopupFor(TcxCustomTextEdit* AEdit, int AReason) override;
  void RefitPopupFor(TcxCustomTextEdit* AEdit) override;
  // The list's look and feel, colour and font while it is shown (nothing here).
  virtual void StyleList(TcxLookAndFeel* ALookAndFeel, TColor AColor, TFont* AFont) {}

  // Editor settings.
  TLookupDataFactory GetLookupDataClass() override;
  TClass GetContainerClass() override;
  int GetEditValueSource(bool AEditFocused) override { return KeyIsListText() ? 1 : 0; }
  int GetOperationFlags() override;
  bool AcceptsEditValue(const Variant&) override { return true; }
  void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditing) override;
  void Assign(TPersistent* Source) override;

protected:
  void ListDataChangedHandler(TcxCustomDataController* Sender);

private:
  int FDisplayColumnIndex = 0;
  int FLockCount = 0;
  bool FInDataChange = false;
  bool FIncrementalFiltering = true;
  TcxCustomDataController* FListeningTo = nullptr;
};

class TcxCustomLookupEdit : public TcxCustomComboBox {
  BX_CLASS(TcxCustomLookupEdit, TcxCustomComboBox)
public:
  explicit TcxCustomLookupEdit(TComponent* AOwner);
  TcxCustomLookupEdit(TComponent* AOwner, bool AIsInplace);

  TcxCustomLookupEditProperties* Properties() const {
    return static_cast<TcxCustomLookupEditProperties*>(TcxCustomEdit::Properties());
  }
  TcxCustomLookupEditProperties* ActiveProperties() {
    return dynamic_cast<TcxCustomLookupEditProperties*>(GetEffectiveProperties());
  }
  TcxCustomLookupEditLookupData* LookupEditData() const {
    return dynamic_cast<TcxCustomLookupEditLookupData*>(LookupData());
  }

  void ConvertDisplayToEditValue(const Variant& ADisplayValue, Variant& AEditValue);
  void BeginValuePosting() override;
  void EndValuePosting() override;
  void OpenPopup() override;
  TSize GetPopupContentSize() override;
  TClass GetPropertiesClass() override;
  void KeyToEditValue(const Variant& AKey, Variant& AEditValue) override;
  void PrepareValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) override;

  // The text follows the value; while the popup is open the list follows the key.
  void SynchronizeDisplayValue() override;
  // The settings in effect give their grid and the list data lock up before they change.
  void BeforeRepositoryItemChange() override;
  // The text is compared with the list only after the user changed it: the key of an
  // unchanged text stays, whatever the list holds now.
  bool ComparesUnchangedTextWithList() override { return false; }

private:
  void InitLookupEdit();
  int FPostingLocks = 0;
};

inline constexpr char cxSLookupComboBoxRegistration[] = "LookupComboBox|Represents a lookup combo box control";

// Registers the lookup editors' settings hook the repository uses (the concrete lookup combo
// box's registration calls it with its settings class).
void cxLookupEditRegister(TClass APropertiesClass);
void cxLookupEditUnregister(TClass APropertiesClass);
