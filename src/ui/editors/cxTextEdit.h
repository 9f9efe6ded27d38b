#pragma once
// The text editor: the first concrete editor and the base of every text-based one (mask, spin,
// memo, combo and lookup editors).
//
// - TcxCustomTextEditProperties: the text settings (character case, password echo, maximum
//   length, display and edit formats with numeric bounds, lookup items with incremental search)
//   and the conversion of a value to its display or edit text. The editing style decides what
//   typing may do: 0 free edit, 1 edit with list, 2 fixed list, 3 no edit.
// - TcxCustomInnerTextEdit: the native single-line edit inside the editor. It does the typing,
//   caret and selection and hands every key, character, clipboard command and focus change to its
//   editor first; the editor reaches it through IcxInnerTextEdit.
// - TcxCustomTextEditLookupData: the item list behind completion and stepping (by default the
//   properties' LookupItems), with the current key, incremental search by prefix and the moves of
//   the navigation keys; the drop-down editors add a list window (TcxCustomEditListBox).
// - TcxCustomTextEditViewData / TcxCustomTextEditViewInfo: layout and painting of the text where
//   the native edit is not shown (unfocused aligned editors, grid cells).
// - TcxCustomTextEdit / TcxTextEdit: the editor control.
//
// Lengths, selections and MaxLength count characters (code points), as the native edit does.

#include <memory>

#include "platform/vcl/StdCtrls.h"
#include "ui/editors/cxEdit.h"
#include "ui/editors/cxEditTextUtils.h"
#include "ui/editors/cxFormats.h"

class TcxCustomTextEdit;
class TcxCustomTextEditLookupData;
class TcxCustomEditListBox;
class TcxCustomDataController;
namespace bx_ui_editors {
class TLookupItemsIndex;
}

// ---- Vocabulary --------------------------------------------------------------------------------------------

enum TcxEditEchoMode { eemNormal, eemPassword };
BX_ENUM_NAMES(TcxEditEchoMode, "eemNormal", "eemPassword")
enum TcxTextEditViewStyle { vsNormal, vsHideCursor, vsButtonsOnly, vsButtonsAutoWidth };
BX_ENUM_NAMES(TcxTextEditViewStyle, "vsNormal", "vsHideCursor", "vsButtonsOnly", "vsButtonsAutoWidth")

// Editing styles (GetEditingStyle).
enum TcxEditEditingStyle { esEdit = 0, esEditList = 1, esFixedList = 2, esNoEdit = 3 };

// Directions of IcxTextEditLookupData::MoveCurrentKey.
enum TcxLookupMove { lmFirst = 0, lmLast = 1, lmNext = 2, lmPrev = 3, lmPageUp = 4, lmPageDown = 5 };

using TcxNewLookupDisplayTextEvent = Event<void(TObject* Sender, const String& AText)>;
using TcxTextEditCustomDrawEvent = Event<void(TObject* Sender, TcxCanvas* ACanvas, const TRect& ARect)>;

// ---- Number text routines ----------------------------------------------------------------------------------

bool IsDigitChar(char32_t C);
// The text without the locale's thousand separators.
String RemoveThousandSeparators(const String& AText);
// Splits a number text at its first "E" or "e": the mantissa stays in AText, the exponent part
// (with the "E") goes to AExponent.
void SplitOffExponent(String& AText, String& AExponent);
// Leading and trailing blanks and the exponent stay apart; the locale's thousand separator goes
// before every third digit leftwards from the decimal separator (or the end), up to the first
// non-digit.
String AddThousandSeparators(const String& AText);

// ---- Properties ----------------------------------------------------------------------------------------------

class TcxTextEditPropertiesValues : public TcxCustomEditPropertiesValues {
  BX_CLASS(TcxTextEditPropertiesValues, TcxCustomEditPropertiesValues)
public:
  static void PublishProperties(TPublisher<TcxTextEditPropertiesValues>& P);
  using TcxCustomEditPropertiesValues::TcxCustomEditPropertiesValues;

  bool DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(bool Value);
  bool EditFormat() const { return FEditFormat; }
  void SetEditFormat(bool Value);
  bool MaxLength() const { return FMaxLength; }
  void SetMaxLength(bool Value);
  bool MaxValue() const { return FMaxValue; }
  void SetMaxValue(bool Value);
  bool MinValue() const { return FMinValue; }
  void SetMinValue(bool Value);

  void RestoreDefaults() override;
  void Assign(TPersistent* Source) override;
  void DefineProperties(TFiler* Filer) override;

  // Streaming rules of the flags (the owner's value must be empty or 0 and published).
  bool IsDisplayFormatStored();
  bool IsEditFormatStored();
  bool IsMaxValueStored();
  bool IsMinValueStored();

private:
  class TcxCustomTextEditProperties* TextProperties() const;
  bool FDisplayFormat = false, FEditFormat = false, FMaxLength = false, FMaxValue = false, FMinValue = false;
};

class TcxCustomTextEditProperties : public TcxCustomEditProperties, public IcxFormatChangeListener {
  BX_CLASS(TcxCustomTextEditProperties, TcxCustomEditProperties)
public:
  explicit TcxCustomTextEditProperties(TPersistent* AOwner);
  ~TcxCustomTextEditProperties() override;

  TcxTextEditPropertiesValues* AssignedValues() const {
    return static_cast<TcxTextEditPropertiesValues*>(TcxCustomEditProperties::AssignedValues());
  }

  TEditCharCase CharCase() const { return FCharCase; }
  virtual void SetCharCase(TEditCharCase Value);
  String DisplayFormat();
  void SetDisplayFormat(const String& Value);
  bool IsDisplayFormatStored() { return AssignedValues()->DisplayFormat(); }
  TcxEditEchoMode EchoMode() const { return FEchoMode; }
  void SetEchoMode(TcxEditEchoMode Value);
  String EditFormat();
  void SetEditFormat(const String& Value);
  bool IsEditFormatStored() { return AssignedValues()->EditFormat(); }
  bool FixedListSelection() const { return FFixedListSelection; }
  void SetFixedListSelection(bool Value);
  bool IsFormatChanging() const { return FFormatChanging; }
  bool HideCursor() const { return FHideCursor; }
  void SetHideCursor(bool Value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  TImeMode ImeMode() const { return FImeMode; }
  void SetImeMode(TImeMode Value);
  const TImeName& ImeName() const { return FImeName; }
  void SetImeName(const TImeName& Value);
  bool ImmediateUpdateText() const { return FImmediateUpdateText; }
  void SetImmediateUpdateText(bool Value) { FImmediateUpdateText = Value; }
  bool IncrementalSearch() const { return FIncrementalSearch; }
  void SetIncrementalSearch(bool Value);
  TStringList* LookupItems() const { return FLookupItems.get(); }
  void SetLookupItems(TStrings* Value) {
    if (Value) FLookupItems->Assign(*Value);
  }
  bool LookupItemsSorted() const { return FLookupItems->Sorted(); }
  void SetLookupItemsSorted(bool Value) { FLookupItems->SetSorted(Value); }
  int MaxLength();
  void SetMaxLength(int Value);
  bool IsMaxLengthStored() { return AssignedValues()->MaxLength(); }
  double MaxValue();
  void SetMaxValue(double Value);
  bool IsMaxValueStored() { return AssignedValues()->MaxValue(); }
  double MinValue();
  void SetMinValue(double Value);
  bool IsMinValueStored() { return AssignedValues()->MinValue(); }
  bool WholeTextLookup() const { return FWholeTextLookup; }
  void SetWholeTextLookup(bool Value);
  bool OEMConvert() const { return FOEMConvert; }
  void SetOEMConvert(bool Value);
  char32_t PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char32_t Value);
  bool UseDisplayFormatWhenEditing() const { return FUseDisplayFormatWhenEditing; }
  void SetUseDisplayFormatWhenEditing(bool Value);
  TcxTextEditViewStyle ViewStyle();
  void SetViewStyle(TcxTextEditViewStyle Value);

  TcxNewLookupDisplayTextEvent OnNewLookupDisplayText;

  // Whether the text, without the locale's thousand separators, converts to a float (the text
  // editor's own test; the extended editors have one of that name without separators).
  static bool IsFloatText(const String& AText);
  // Free-edit style with IncrementalSearch, or a list style.
  bool TypingSearchesList();
  void FormatEditValue(const Variant& AValue, bool AEditMode, Variant& ATextValue);
  // The display text of a value: AFullText has no effect here; with AIsInplace off and
  // separate display texts off the edit text.
  String GetValueDisplayText(const Variant& AEditValue, bool AFullText, bool AIsInplace);
  // "Value out of bounds" for kind 1, else the base text.
  String GetInvalidInputTextOf(int AKind);
  // The characters every descendant accepts whatever its format (none here).
  virtual bool IsAlwaysValidChar(char32_t AChar) { return false; }

  // Overrides of the base.
  void DefineProperties(TFiler* Filer) override;
  void Assign(TPersistent* Source) override;
  void AlignmentChanged(TObject* Sender) override;
  void SetAlignment(TcxEditAlignment* Value) override;
  bool CanValidate() override { return true; }
  TClass GetAssignedValuesClass() override { return TcxTextEditPropertiesValues::StaticClass(); }
  int GetFormatOptions() override { return efoDisplayFormat; }
  String GetInvalidInputText() override { return TcxCustomEditProperties::GetInvalidInputText(); }
  TcxCustomEditViewDataClass GetViewDataClass() override;
  bool HasOwnChangeEvent() override { return true; }
  bool CanCompareEditValue() override { return true; }
  TClass GetContainerClass() override;
  TClass GetViewInfoClass() override;
  bool CompareDisplayValues(const Variant& AValue1, const Variant& AValue2) override;
  void GetValueDisplayText(const Variant& AEditValue, String& AText) override {
    AText = GetValueDisplayText(AEditValue, false, false);
  }
  int GetOperationFlags() override { return TcxCustomEditProperties::GetOperationFlags() | 0x15E; }
  bool AcceptsEditValue(const Variant& AValue) override;
  bool KeepsEntryValue() override { return GetEditingStyle() != esNoEdit; }
  void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditing) override;
  void ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError, TcxCustomEdit* AEdit) override;
  int GetEditValueSource(bool AEditFocused) override { return evsText; }

  // IcxFormatChangeListener
  void FormatChanged() override;

  // New virtual operations.
  virtual void CheckValueBounds(Variant& ADisplayValue, String& AErrorText, TcxCustomEdit* AEdit, bool& AError);
  virtual Variant GetEmptyEditValue() { return Variant(String()); }
  virtual bool IsLookupItem(const String& AText);
  // Searches of the lookup items in about log² n (through an index made on the first search after
  // a change; while the items are inside an update bracket, by a walk over them).
  // The first item equal to AText case-insensitively, -1 when none.
  Integer FindLookupItem(const String& AText);
  // The first item from AStart on whose first characters equal APrefix case-insensitively; an
  // empty prefix finds nothing.
  Integer FindLookupPrefix(const String& APrefix, Integer AStart);
  virtual String GetClassDisplayFormat() { return String(); }
  virtual int DefaultMaxLength();
  virtual int GetLookupPageSize() { return 8; }
  virtual int GetEditingStyle() { return FHideCursor ? esNoEdit : esEdit; }
  // The class of lookup data an editor makes for these settings (null: none).
  using TLookupDataFactory = TcxCustomTextEditLookupData* (*)(TcxCustomTextEdit* AEdit);
  virtual TLookupDataFactory GetLookupDataClass();
  virtual bool UsesThousandSeparators(bool AEditing) { return false; }
  virtual void GetEditFormatInfo(bool& AIsCurrency, bool& AIsDataText, String& AFormat, TcxCustomEdit* AEdit);
  virtual bool IsNumericValueMode() { return false; }
  virtual bool IsLookupListPopup() { return false; }
  virtual bool DrawsMultiLineText() { return false; }
  virtual bool IsListChar(uint16_t AKey, TShiftState AShift) { return false; }
  virtual bool IsValueBoundChecked(int AKind);
  virtual bool HasValueBounds();
  virtual void NotifyChangedHook() { Changed(); }
  virtual void MaxLengthChanged() { Changed(); }
  bool HasLookupData() { return GetLookupDataClass() != nullptr; }
  virtual void TransformDisplayText(String& AText);
  virtual bool AcceptTextValue(Variant& AValue);

protected:
  void HandleLookupItemsChange(TObject* Sender);

  TEditCharCase FCharCase = ecNormal;
  String FDisplayFormat;
  TcxEditEchoMode FEchoMode = eemNormal;
  String FEditFormat;
  bool FFixedListSelection = true;
  bool FFormatChanging = false;
  bool FHideCursor = false;
  bool FHideSelection = true;
  TImeMode FImeMode = imDontCare;
  TImeName FImeName;
  bool FImmediateUpdateText = false;
  bool FIncrementalSearch = true;
  std::unique_ptr<TStringList> FLookupItems;
  std::unique_ptr<bx_ui_editors::TLookupItemsIndex> FLookupIndex;  // none until a search, dropped by changes
  int FMaxLength = 0;
  double FMaxValue = 0, FMinValue = 0;
  bool FWholeTextLookup = false;
  bool FOEMConvert = false;
  char32_t FPasswordChar = 0;
  bool FUseDisplayFormatWhenEditing = false;
};

class TcxTextEditProperties : public TcxCustomTextEditProperties {
  BX_CLASS(TcxTextEditProperties, TcxCustomTextEditProperties)
public:
  static void PublishProperties(TPublisher<TcxTextEditProperties>& P);
  using TcxCustomTextEditProperties::TcxCustomTextEditProperties;
  // Publishing flags the stored rules of the assigned values ask for.
  static bool PublishesDisplayFormat() { return false; }
};

// Adds the text editor to the registry of settings classes (done at start; again after the
// registry was freed).
void cxRegisterTextEditProperties();

// ---- Inner edit ------------------------------------------------------------------------------------------------

class TcxCustomInnerTextEdit;

// What a text editor asks of its inner edit ({263EBB8D-1EA9-4CAC-8367-ADD74D2A9651}).
class IcxInnerTextEdit : public IcxCustomInnerEdit {
public:
  virtual void ClearSelection() = 0;
  virtual void CopyToClipboard() = 0;
  virtual void SelectAll() = 0;
  virtual TAlignment GetAlignment() = 0;
  virtual void SetAlignment(TAlignment Value) = 0;
  virtual bool GetAutoSelect() = 0;
  virtual void SetAutoSelect(bool Value) = 0;
  virtual TEditCharCase GetCharCase() = 0;
  virtual void SetCharCase(TEditCharCase Value) = 0;
  virtual TcxEditEchoMode GetEchoMode() = 0;
  virtual void SetEchoMode(TcxEditEchoMode Value) = 0;
  virtual bool GetHideSelection() = 0;
  virtual void SetHideSelection(bool Value) = 0;
  virtual TImeMode GetImeMode() = 0;
  virtual void SetImeMode(TImeMode Value) = 0;
  virtual TImeName GetImeName() = 0;
  virtual void SetImeName(const TImeName& Value) = 0;
  virtual char32_t GetPendingImeTrailByte() = 0;
  virtual bool GetKeyConsumed() = 0;
  virtual void SetKeyConsumed(bool Value) = 0;
  virtual int GetMaxLength() = 0;
  virtual void SetMaxLength(int Value) = 0;
  virtual bool GetOEMConvert() = 0;
  virtual void SetOEMConvert(bool Value) = 0;
  virtual TNotifyEvent GetOnSelectionSet() = 0;
  virtual void SetOnSelectionSet(const TNotifyEvent& Value) = 0;
  virtual char32_t GetPasswordChar() = 0;
  virtual void SetPasswordChar(char32_t Value) = 0;
  virtual bool IsMultiLine() = 0;
  virtual int GetSelLength() = 0;
  virtual void SetSelLength(int Value) = 0;
  virtual int GetSelStart() = 0;
  virtual void SetSelStart(int Value) = 0;
  virtual String GetSelText() = 0;
  virtual void SetSelText(const String& Value) = 0;

protected:
  ~IcxInnerTextEdit() = default;
};

// The companion object that answers the inner edit's interfaces.
class TcxCustomInnerTextEditHelper : public TcxInterfacedPersistent, public IcxInnerTextEdit {
  BX_CLASS(TcxCustomInnerTextEditHelper, TcxInterfacedPersistent)
public:
  explicit TcxCustomInnerTextEditHelper(TcxCustomInnerTextEdit* AEdit);
  TcxCustomInnerTextEdit* Edit() const { return FEdit; }

  // IcxContainerInnerControl
  TWinControl* GetControl() override;
  TcxContainer* GetControlContainer() override;
  // IcxCustomInnerEdit
  LRESULT CallNativeWindowProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;
  Variant GetEditValue() override;
  void SetEditValue(const Variant& Value) override;
  TNotifyEvent GetOnChange() override;
  void SetOnChange(const TNotifyEvent& Value) override;
  bool GetReadOnly() override;
  void SetReadOnly(bool Value) override;
  void FreezeBounds(bool AFreeze) override;
  void FocusWithoutAutoSelect() override;
  void SetParent(TWinControl* Value) override;
  // IcxInnerTextEdit
  void ClearSelection() override;
  void CopyToClipboard() override;
  void SelectAll() override;
  TAlignment GetAlignment() override;
  void SetAlignment(TAlignment Value) override;
  bool GetAutoSelect() override;
  void SetAutoSelect(bool Value) override;
  TEditCharCase GetCharCase() override;
  void SetCharCase(TEditCharCase Value) override;
  TcxEditEchoMode GetEchoMode() override;
  void SetEchoMode(TcxEditEchoMode Value) override;
  bool GetHideSelection() override;
  void SetHideSelection(bool Value) override;
  TImeMode GetImeMode() override;
  void SetImeMode(TImeMode Value) override;
  TImeName GetImeName() override;
  void SetImeName(const TImeName& Value) override;
  char32_t GetPendingImeTrailByte() override;
  bool GetKeyConsumed() override;
  void SetKeyConsumed(bool Value) override;
  int GetMaxLength() override;
  void SetMaxLength(int Value) override;
  bool GetOEMConvert() override;
  void SetOEMConvert(bool Value) override;
  TNotifyEvent GetOnSelectionSet() override;
  void SetOnSelectionSet(const TNotifyEvent& Value) override;
  char32_t GetPasswordChar() override;
  void SetPasswordChar(char32_t Value) override;
  bool IsMultiLine() override { return false; }
  int GetSelLength() override;
  void SetSelLength(int Value) override;
  int GetSelStart() override;
  void SetSelStart(int Value) override;
  String GetSelText() override;
  void SetSelText(const String& Value) override;

  // The selection saved while an input-method character is pending.
  int SavedSelStart = 0, SavedSelLength = 0;

private:
  TcxCustomInnerTextEdit* FEdit;
};

// The native single-line edit of a text editor (owned by it).
class TcxCustomInnerTextEdit : public TCustomEdit, public IcxInnerEditHelper {
  BX_CLASS(TcxCustomInnerTextEdit, TCustomEdit)
public:
  explicit TcxCustomInnerTextEdit(TComponent* AOwner);
  ~TcxCustomInnerTextEdit() override;

  TcxCustomTextEdit* Container() const;
  TcxCustomInnerTextEditHelper* Helper() const { return FHelper.get(); }
  IcxCustomInnerEdit* GetHelper() override;

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TcxEditEchoMode EchoMode() const { return FEchoMode; }
  void SetEchoMode(TcxEditEchoMode Value);
  char32_t InnerPasswordChar() const { return FPasswordChar; }
  void SetInnerPasswordChar(char32_t Value);
  bool KeyConsumed() const { return FKeyConsumed; }
  void SetKeyConsumed(bool Value) { FKeyConsumed = Value; }
  int ImeCharCount() const { return FImeCharCount; }
  char32_t PendingImeChar() const { return FImeCharCount == 2 ? FImeLastChar : 0; }
  int BoundsLockCount() const { return FBoundsLockCount; }
  void LockBounds(bool ALock) {
    if (ALock)
      ++FBoundsLockCount;
    else if (FBoundsLockCount > 0)
      --FBoundsLockCount;
  }
  // Calls the native edit's window procedure directly.
  LRESULT CallNative(UINT AMsg, WPARAM AWParam, LPARAM ALParam);

  TNotifyEvent OnSelectionSet;

  virtual void SetEditMargins();
  virtual void HandleMouseEnter(TControl* AControl);
  virtual void HandleMouseLeave(TControl* AControl);

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void WndProc(TMessage& Message) override;
  void Click() override;
  void DblClick() override;
  bool CanFocus() override;
  // Actions the edit does not take are the editor's.
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;
  void DragDrop(TObject* Source, int X, int Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(uint32_t& Key) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override { return false; }
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;

private:
  struct TPrevState {
    bool TextSaved = false;
    String Text;
    int SelLength = 0, SelStart = 0;
  };
  TPrevState SaveState();
  bool StateChanged(const TPrevState& AState);
  void HandleChar(TMessage& Message);
  void HandleKeyDown(TMessage& Message);
  void HandleClipboard(TMessage& Message);

  TAlignment FAlignment = taLeftJustify;
  TcxEditEchoMode FEchoMode = eemNormal;
  std::unique_ptr<TcxCustomInnerTextEditHelper> FHelper;
  int FImeCharCount = 0;
  char32_t FImeLastChar = 0;
  bool FKeyConsumed = false;
  bool FInnerCreating = false;
  int FBoundsLockCount = 0;
  char32_t FPasswordChar = 0;
};

// ---- Lookup data -----------------------------------------------------------------------------------------------

using TcxLookupEvent = TNotifyEvent;

// What a text editor asks of its item list ({F49C5F08-7758-4362-A360-1DF02354E708}).
class IcxTextEditLookupData {
public:
  virtual bool AllowsListResize(TSize& ASize, int& AMaxHeight) = 0;
  // Highlights the current key's item in the list.
  virtual void HandlePopupFinalize() = 0;
  virtual void HandleEditorDestroying() = 0;
  virtual void HandlePopupInit() = 0;
  virtual void HandleTextChanged(const String& AText) = 0;
  virtual bool IsItemText(const String& AText) = 0;
  virtual TWinControl* GetListControl() = 0;
  virtual Variant KeyAsVariant() = 0;
  virtual void GetDisplayTextOfKey(const Variant& AKey, String& AText) = 0;
  virtual TcxLookupEvent GetOnLookupKeyChanged() = 0;
  virtual TcxLookupEvent GetOnLookupItemChosen() = 0;
  virtual TSize GetListPreferredSize() = 0;
  virtual void MoveCurrentKey(int ADirection, bool ACyclic) = 0;
  virtual void PrepareList(TWinControl* AParent) = 0;
  virtual bool IsEmpty() = 0;
  virtual bool IsPointInList(const TPoint& P) = 0;
  virtual bool LocatePrefix(String& AText, String& ATail, bool AFromCurrent) = 0;
  virtual void SetListBounds(const TRect& R) = 0;
  virtual void RefreshList() = 0;
  virtual void CommitListSelection() = 0;
  virtual void SetCurrentKey(const Variant& AKey) = 0;
  virtual void SetOnLookupKeyChanged(const TcxLookupEvent& Value) = 0;
  virtual void SetOnLookupItemChosen(const TcxLookupEvent& Value) = 0;
  virtual void SyncListWithText() = 0;

protected:
  ~IcxTextEditLookupData() = default;
};

class TcxCustomTextEditLookupData : public TcxInterfacedPersistent, public IcxTextEditLookupData {
  BX_CLASS(TcxCustomTextEditLookupData, TcxInterfacedPersistent)
public:
  explicit TcxCustomTextEditLookupData(TcxCustomTextEdit* AOwner);
  ~TcxCustomTextEditLookupData() override;

  TcxCustomTextEdit* Edit() const { return FOwner; }
  int CurrentKey() const { return FCurrentKey; }
  int ListItemIndex() const { return FListItemIndex; }
  TcxCustomEditListBox* List() const { return FList; }

  // Virtual operations.
  virtual String GetItemText(int AIndex);
  virtual int GetItemCount();
  // The list window's class for the drop-down editors (null here: no list).
  using TListFactory = TcxCustomEditListBox* (*)(TComponent* AOwner);
  virtual TListFactory GetListClass() { return nullptr; }
  virtual void HandleListSelection(TObject* Sender);
  virtual bool LocateText(String& AText, String& ATail, bool AWholeText, bool AFromCurrent);
  virtual void HandleItemsChanged();
  // The first item whose text equals AText case-insensitively, -1 when none.
  virtual int FindItemIndex(const String& AText);
  // The first item from AStart on whose text starts with APrefix (compared case-insensitively by
  // characters), -1 when none or when the prefix is empty. Both searches use the properties'
  // index of the lookup items: a descendant that answers GetItemText from elsewhere answers
  // these two as well.
  virtual int FindPrefixItem(const String& APrefix, int AStart);

  // IcxTextEditLookupData
  bool AllowsListResize(TSize& ASize, int& AMaxHeight) override { return true; }
  void HandlePopupFinalize() override { SelectListItem(FCurrentKey); }
  void HandleEditorDestroying() override {}
  void HandlePopupInit() override {}
  void HandleTextChanged(const String& AText) override {}
  bool IsItemText(const String& AText) override { return FindItemIndex(AText) >= 0; }
  TWinControl* GetListControl() override;
  Variant KeyAsVariant() override { return Variant(FCurrentKey); }
  void GetDisplayTextOfKey(const Variant& AKey, String& AText) override;
  TcxLookupEvent GetOnLookupKeyChanged() override { return FOnLookupKeyChanged; }
  TcxLookupEvent GetOnLookupItemChosen() override { return FOnLookupItemChosen; }
  TSize GetListPreferredSize() override { return TSize{0, 0}; }
  void MoveCurrentKey(int ADirection, bool ACyclic) override;
  void PrepareList(TWinControl* AParent) override;
  bool IsEmpty() override { return GetItemCount() == 0; }
  bool IsPointInList(const TPoint& P) override;
  bool LocatePrefix(String& AText, String& ATail, bool AFromCurrent) override {
    return LocateText(AText, ATail, false, AFromCurrent);
  }
  void SetListBounds(const TRect& R) override;
  void RefreshList() override { HandleItemsChanged(); }
  void CommitListSelection() override;
  void SetCurrentKey(const Variant& AKey) override;
  void SetOnLookupKeyChanged(const TcxLookupEvent& Value) override { FOnLookupKeyChanged = Value; }
  void SetOnLookupItemChosen(const TcxLookupEvent& Value) override { FOnLookupItemChosen = Value; }
  void SyncListWithText() override;

  // Accepted from -1 to the item count - 1: the current key, shown in the list.
  void SetKeyIndex(int AIndex);
  void SelectListItem(int AIndex);
  // Whether the list window is shown (a drop-down is open).
  bool IsListShown();
  TcxCustomTextEditProperties* Properties();

protected:
  int FCurrentKey = -1;
  int FListItemIndex = -1;
  TcxCustomEditListBox* FList = nullptr;
  TcxCustomTextEdit* FOwner;
  TcxLookupEvent FOnLookupKeyChanged, FOnLookupItemChosen;
};

// The list window of the drop-down editors: a borderless inner list box that reports its
// selection to the lookup data.
class TcxCustomEditListBox : public TcxCustomInnerListBox {
  BX_CLASS(TcxCustomEditListBox, TcxCustomInnerListBox)
public:
  explicit TcxCustomEditListBox(TComponent* AOwner);
  ~TcxCustomEditListBox() override;

  bool HotTrack = true;  // a mouse move selects the item under the mouse
  TcxCustomTextEditLookupData* LookupData = nullptr;
  TNotifyEvent OnSelectItem;
  TcxCustomTextEdit* Edit() const;

  virtual void SetItemIndexAndNotify(int AIndex);
  virtual bool CustomDrawItem(TCanvas* ACanvas, int AIndex, const TRect& R, TOwnerDrawState AState) { return false; }
  virtual String GetItemText(int AIndex);
  virtual void AfterPrepare() {}
  virtual int GetItemsHeight(int ACount);
  virtual int MeasureItemHeight(int AIndex);
  virtual int GetItemWidth(int AIndex);
  // Makes the item count equal to ACount (empty entries added or the last ones deleted).
  void SetItemCount(int ACount);
  bool NeedsFocusRect() override;

  void Click() override;
  void Dispatch(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
  void MeasureItem(int Index, int& Height) override;

private:
  int FMeasuredHeight = -1;  // of "Wg" in the list font, measured once per font
  String FMeasuredFont;
};

// ---- Lookup editors' lookup data ------------------------------------------------------------------------------

// A close-up report of a lookup list: accepted or not.
using TcxLookupListCloseUpEvent = Event<void(TObject* Sender, bool AAccept)>;

// What the lookup data of the lookup editors asks of their settings: the list, its data and the
// editor's drop-down. The lookup editors' settings implement it (they own the grid); the
// answers of a plain implementation are none, 0 or false.
class IcxLookupEditSettings {
public:
  // The list side.
  virtual TWinControl* GetPopupListControl() { return nullptr; }
  virtual bool SnapsPopupHeight() { return false; }
  virtual int GetListColumnCount() { return 0; }
  virtual TWinControl* GetLookupGrid() { return nullptr; }
  virtual TcxCustomDataController* GetListDataController() { return nullptr; }
  virtual int GetListColumnsWidth() { return 0; }
  virtual int SnapPopupHeight(int AHeight) { return AHeight; }
  virtual int GetPopupHeightForRows(int ARowCount) { return 0; }
  virtual bool IsPointOverListRow(const TPoint& P) { return false; }
  virtual void ListClosed() {}
  virtual void ListShown(const String& ATypedPrefix) {}
  virtual void HookListEvents(const TcxLookupListCloseUpEvent& ACloseUp, const TNotifyEvent& AOnClick,
                              const TNotifyEvent& AOnDataChanged) {}
  virtual void BeforeListShown() {}
  virtual void RememberListCursor() {}
  virtual void ShowFocusedListRow() {}
  virtual void ReleaseListCapture() {}
  virtual void StopListeningToListData() {}
  virtual int FindRecordByText(int AColumnIndex, const String& AText, bool APartial) { return -1; }
  virtual int GetDisplayColumnSetting() { return 0; }
  virtual void GetKeyDisplayText(const Variant& AKey, String& AText) { AText.clear(); }
  virtual bool IsIncrementalFilteringActive() { return false; }
  virtual int GetDisplayColumnIndex() { return -1; }
  virtual void GetEmptyKey(Variant& AKey) { AKey = Null(); }
  virtual void ListDataChanged() {}
  virtual void StartListeningToListData() {}
  virtual bool IsLookupLocked() { return false; }
  virtual bool IsListDataLocked() { return false; }
  virtual bool KeyIsListText() { return false; }
  virtual void LockListData() {}
  virtual void UnlockListData() {}
  virtual void SetDisplayColumnIndex(int AIndex) {}
  virtual void DetachLookupGrid() {}
  virtual bool IsDefinedByLookupField() { return false; }
  virtual bool HasLookupField() { return false; }
  // The key of a record (the record index for the plain settings) and the record of a key (-1
  // for none: a Null, non-integer or unknown key).
  virtual Variant GetRecordKey(int ARecordIndex) { return Variant(ARecordIndex); }
  virtual int FindRecordByKey(const Variant& AKey) { return -1; }
  // The settings' own state.
  virtual int GetDropDownRows() { return 8; }
  virtual bool IsEditListStyle() { return false; }
  virtual void LockLookup() {}
  virtual void UnlockLookup() {}
  virtual bool IsInListDataChange() { return false; }
  // The editor's drop-down, as the lookup data needs it.
  virtual void StyleListFor(TcxCustomTextEdit* AEdit) {}
  virtual bool IsPopupShowingFor(TcxCustomTextEdit* AEdit) { return false; }
  virtual void ClosePopupFor(TcxCustomTextEdit* AEdit, int AReason) {}
  virtual void RefitPopupFor(TcxCustomTextEdit* AEdit) {}

protected:
  ~IcxLookupEditSettings() = default;
};

// The lookup data of the lookup editors: the list is the lookup grid of the editor's effective
// settings, asked anew at every step; the key is a Variant.
class TcxCustomLookupEditLookupData : public TcxCustomTextEditLookupData {
  BX_CLASS(TcxCustomLookupEditLookupData, TcxCustomTextEditLookupData)
public:
  using TcxCustomTextEditLookupData::TcxCustomTextEditLookupData;
  ~TcxCustomLookupEditLookupData() override;

  // The effective settings as lookup settings (null when they are not).
  IcxLookupEditSettings* LookupProperties();
  const Variant& Key() const { return FKey; }
  bool IsListShownPhase() const { return FListShown; }
  // Fires OnLookupKeyChanged / OnLookupItemChosen with this object as the sender.
  void DoLookupKeyChanged() { FOnLookupKeyChanged(this); }
  void DoLookupItemChosen() { FOnLookupItemChosen(this); }
  // Focuses the record whose display text is the text (whole, ignoring case); true when found.
  bool FocusRecordByText(const String& AText);
  // Gives back the list data lock the open phase took (once; nothing when none is held).
  void ReleaseListDataLock();

  // IcxTextEditLookupData
  bool AllowsListResize(TSize& ASize, int& AMaxHeight) override;
  void HandlePopupFinalize() override;
  void HandleEditorDestroying() override;
  void HandlePopupInit() override;
  void HandleTextChanged(const String& AText) override;
  bool IsItemText(const String& AText) override;
  TWinControl* GetListControl() override;
  Variant KeyAsVariant() override { return FKey; }
  void GetDisplayTextOfKey(const Variant& AKey, String& AText) override;
  TSize GetListPreferredSize() override;
  void MoveCurrentKey(int ADirection, bool ACyclic) override;
  void PrepareList(TWinControl* AParent) override;
  bool IsEmpty() override;
  bool IsPointInList(const TPoint& P) override;
  bool LocatePrefix(String& AText, String& ATail, bool AFromCurrent) override;
  void SetListBounds(const TRect& R) override;
  void RefreshList() override {}
  void CommitListSelection() override;
  void SetCurrentKey(const Variant& AKey) override;
  void SyncListWithText() override;

protected:
  void ListCloseUp(TObject* Sender, bool AAccept);
  void SyncListWithKey();
  void ChooseRecord(int ARecordIndex);
  void ClearSelectionMark();
  void FitPopup();
  void FollowText(bool ACheckPopup);
  int FindByIncrementalFilter(const String& AText);

private:
  bool FListShown = false;
  bool FListDataLocked = false;  // the open phase's LockListData, released once
  IcxLookupEditSettings* FLockedSettings = nullptr;
  Variant FKey = Null();
};

// The lookup data class of the lookup editors' settings.
TcxCustomTextEditLookupData* cxMakeLookupEditLookupData(TcxCustomTextEdit* AEdit);

// ---- View data and view info -------------------------------------------------------------------------------

class TcxCustomTextEditViewInfo : public TcxCustomEditViewInfo {
  BX_CLASS(TcxCustomTextEditViewInfo, TcxCustomEditViewInfo)
public:
  explicit TcxCustomTextEditViewInfo(TObject* AOwner = nullptr);
  ~TcxCustomTextEditViewInfo() override;

  bool DrawSelectionBar = false;  // the whole text painted selected
  int TextFlags = 0;
  int EditingStyle = esEdit;
  bool IsPopupShown = false;
  bool IsInnerEditShown = false;
  bool HasCustomTextDraw = false;
  int MaxLineCount = 0;
  int SelStart = 0, SelLength = 0;
  TColor SelBackgroundColor = clHighlight, SelTextColor = clHighlightText;
  String Text;
  bool RowsPrepared = false;
  bool RowLimitCutText = false;
  TcxTextLayoutParams TextParams{};
  TRect TextRowsRect{};
  TcxTextRows TextRows;
  int TextRowCount = 0;
  bool NativeFrameMode = false;
  TRect TextRect{};
  TcxTextEditCustomDrawEvent OnCustomDrawText;

  void PaintFrameAndBackground(TcxCanvas& ACanvas) override;
  void Offset(int DX, int DY) override;
  bool NeedShowHintEx(TcxCanvas& ACanvas, const TPoint& P, String& AText, TRect& ATextRect) override;
  // Multi-line variant: also tells whether the hint wraps.
  bool NeedShowHintAt(TcxCanvas& ACanvas, const TPoint& P, const TRect& AArea, bool& AIsMultiLine, String& AText,
                      TRect& ATextRect);
  virtual void DrawEditText(TcxCanvas& ACanvas);

private:
  void PrepareRows(TcxCanvas& ACanvas);
};

class TcxCustomTextEditViewData : public TcxCustomEditViewData {
  BX_CLASS(TcxCustomTextEditViewData, TcxCustomEditViewData)
public:
  using TcxCustomEditViewData::TcxCustomEditViewData;
  static bool IsNativeStyleFor(TcxLookAndFeel* ALookAndFeel) {
    return TcxCustomEditViewData::IsNativeStyleFor(ALookAndFeel);
  }

  bool FormatsByProperties = false;  // the properties format the value themselves
  bool NoEmptyTextHeight = false;    // measuring an empty text gives no line height

  TcxCustomTextEditProperties* TextProperties() const {
    return static_cast<TcxCustomTextEditProperties*>(Properties);
  }

  void InitFromProperties() override;
  void EditValueToDisplayText(const Variant& AEditValue, String& AText) override;
  void GetContentSize(TcxCanvas& ACanvas, const Variant& AEditValue, TSize& ASize,
                      const TcxEditSizeProperties& AEditSizeProperties) override;
  void CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent, TcxCustomEditViewInfo* AViewInfo,
                         TShiftState AShift, int AButton, const TPoint& P) override;
  void EditValueToDrawValue(TcxCanvas& ACanvas, const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) override;
  void GetClientExtent(TcxCanvas& ACanvas, TcxCustomEditViewInfo* AViewInfo, TRect& R) override;

  virtual bool IsInnerEditShown();
  virtual int GetMaxLineCount() { return MaxLineCount; }
  virtual bool DrawsNativeDropDownFrame() { return false; }
  virtual void PrepareTextFlags(TcxCanvas& ACanvas, TcxCustomTextEditViewInfo* AViewInfo);
  virtual void DisplayValueToDrawText(const Variant& ADisplayValue, TcxCustomTextEditViewInfo* AViewInfo);
  virtual int GetTextFlags();
  virtual void GetTextMargins(TRect& R);
  // Sets the selection range and colours of the view info from this view data.
  void SetSelectionColors(TcxCustomTextEditViewInfo* AViewInfo);
};

// Margins of a text inside an editor's client rectangle: 1, 1, 1, 3 standalone, 1, 1, 1, 1 in place.
TRect GetDefaultTextMargins(bool AIsInplace);
TRect GetTextEditViewDataMargins(TcxCustomTextEditViewData* AViewData);
// The size a text needs in an editor (see the text editor's auto size and the grids' cells).
void MeasureEditText(TcxCanvas& ACanvas, TcxCustomTextEditViewData* AViewData, const String& AText, TSize& ASize,
                     bool AIncludeExtra, const TcxEditSizeProperties& AEditSizeProperties, int AFlags);

// ---- The editor control ----------------------------------------------------------------------------------------

class TcxCustomTextEdit : public TcxCustomEdit, public IcxFormatChangeListener {
  BX_CLASS(TcxCustomTextEdit, TcxCustomEdit)
public:
  explicit TcxCustomTextEdit(TComponent* AOwner);
  TcxCustomTextEdit(TComponent* AOwner, bool AIsInplace);
  ~TcxCustomTextEdit() override;

  TcxCustomTextEditProperties* Properties() const {
    return static_cast<TcxCustomTextEditProperties*>(TcxCustomEdit::Properties());
  }
  TcxCustomTextEditProperties* ActiveProperties() {
    return static_cast<TcxCustomTextEditProperties*>(GetEffectiveProperties());
  }
  // Null while the editor is being built (its view info is of the base class then).
  TcxCustomTextEditViewInfo* GetViewInfo() const { return dynamic_cast<TcxCustomTextEditViewInfo*>(ViewInfo()); }
  IcxInnerTextEdit* QueryInnerTextEdit() const { return dynamic_cast<IcxInnerTextEdit*>(InnerEdit()); }
  IcxTextEditLookupData* QueryLookupData() const { return FLookupData.get(); }
  TcxCustomTextEditLookupData* LookupData() const { return FLookupData.get(); }
  TcxCustomInnerTextEdit* InnerTextEdit() const { return dynamic_cast<TcxCustomInnerTextEdit*>(InnerControl()); }

  bool BeepOnEnter() const { return FBeepOnEnter; }
  void SetBeepOnEnter(bool Value) { FBeepOnEnter = Value; }
  // The control's text (and caption) is the editor's text: setting it sets the display value, as
  // WM_SETTEXT does.
  String Text() { return GetControlText(); }
  void SetText(const String& Value) override { SetControlText(Value); }
  int ItemIndex() { return GetItemIndex(); }
  void SetItemIndex(int Value);
  TImeMode ImeMode() const { return FImeMode; }
  void SetImeMode(TImeMode Value) { FImeMode = Value; }
  const TImeName& ImeName() const { return FImeName; }
  void SetImeName(const TImeName& Value) { FImeName = Value; }

  // Selection (characters).
  int GetSelectionStart();
  int GetSelectionLength();
  void SetSelectionStart(int Value);
  void SetSelectionLength(int Value);
  void SetSelection(int AStart, int ALength);
  String SelText();
  void SetSelText(const String& Value);
  int GetCaretCharIndex();

  // State (for descendants, the inner edit and the lookup data).
  bool IsSearchMatch() const { return FSearchMatch; }
  void SetSearchMatchState(bool AState);
  bool SearchMatchLocked() const { return FSearchMatchLock; }
  void SetSearchMatchLock(bool Value) { FSearchMatchLock = Value; }
  bool IsLookupChanging() const { return FLookupChanging; }
  void SetLookupChanging(bool Value) { FLookupChanging = Value; }
  bool IsSynchronizingDisplayValue() const { return FSynchronizingDisplayValue; }
  bool IsLookupNavigating() const { return FLookupNavigation; }
  bool SwallowRequested() const { return FSwallowRequest; }
  void SetSwallowRequest(bool Value) { FSwallowRequest = Value; }
  bool IsUserAction() const { return FUserAction; }
  void SetUserAction(bool Value) { FUserAction = Value; }
  bool IsEscHandled() const { return FEscHandled; }
  bool ForcePaintedText = false, ForceInnerEdit = false;
  // The text of the editor at destruction (WM_GETTEXT answers from it then).
  const String& TextAtDestruction() const { return FTextAtDestruction; }

  // The inner edit hands its mouse on (positions in the editor's coordinates).
  void InnerMouseMove(TShiftState Shift, int X, int Y) { MouseMove(Shift, X, Y); }
  void InnerMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) { MouseUp(Button, Shift, X, Y); }
  void InnerDragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    DragOver(Source, X, Y, State, Accept);
  }

  // Overrides of the editor.
  void Loaded() override;
  void GetInnerControlVisibleArea(const TRect& R, TWinControl* AControl,
                                  TcxContainerInnerControlVisibleArea& AArea) override;
  void PositionInnerControl() override;
  bool IsValueChangingKey(uint16_t Key, TShiftState Shift) override;
  bool IsValueChangingChar(char32_t Key) override;
  void ContentChanged(TObject* Sender) override;
  void HandleEditKeyDown(uint16_t& Key, TShiftState Shift) override;
  void HandleEditKeyPress(char32_t& Key) override;
  TcxEditSizeProperties GetEditSizeProperties() override;
  String GetEditingText() override;
  TClass GetInnerEditClass() override;
  TClass GetPropertiesClass() override { return TcxCustomTextEditProperties::StaticClass(); }
  bool CanStartEditing() override;
  Variant GetEditingValue() override { return Variant(GetControlText()); }
  void DisplayValueToEditValue(const Variant& ADisplayValue) override;
  void ApplyDisplayValue(const Variant& ADisplayValue) override;
  bool IsValidChar(char32_t AChar) override;
  void HandlePropertiesChanged(TObject* Sender) override;
  // Returns acceptance (the framework's hook has no result).
  void ApplyEditingText(const String& AText) override { TryApplyEditingText(AText); }
  bool TryApplyEditingText(const String& AText);
  void SetInnerEditValue(const Variant& Value) override;
  void SynchronizeDisplayValue() override;
  void SynchronizeEditValue() override;
  void HandleFocusStateChange() override;
  bool HandlesNavigationKeys() override { return true; }
  void InnerWindowProc(TMessage& Message) override;
  void RestoreInnerWindow() override;
  void ActivateInplace(TcxCustomEditData*& AEditData) override;
  void CopyToClipboard() override;
  void CutToClipboard() override;
  bool IsInnerEditShown() override;
  void PasteFromClipboard() override;
  void PrepareValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) override {
    AEditValue = ADisplayValue;
  }
  void SelectAll() override;
  void KeyPress(uint32_t& Key) override;
  void DoExit() override;
  void Dispatch(TMessage& Message) override;
  void AdjustInnerControl() override;
  void RefreshContainer(const TPoint& P, int AButton, TShiftState AShift, bool AIsMouseEvent) override;

  // IcxFormatChangeListener
  void FormatChanged() override;

  // New virtual operations.
  virtual void ApplyInnerEditStyle();
  virtual bool CanInsertText(const String& AText, String& ANewText, int& ACaret);
  virtual void ApplyValueBounds();
  virtual void HandleValueBoundsChanged() {}
  virtual void FireNewLookupDisplayText(const String& AText);
  virtual int GetInnerEditHeight();
  virtual int GetItemIndex();
  virtual bool CanChangeValueByLookup(bool AWheel) { return false; }
  virtual void ApplyLookupSelection(TObject* Sender);
  virtual String GetControlText();
  virtual bool SetControlText(const String& AText);
  virtual void IndexToKey(int AIndex, Variant& AKey) { AKey = Variant(AIndex); }
  virtual void KeyToEditValue(const Variant& AKey, Variant& AEditValue);
  virtual int KeyToIndex(const Variant& AKey);
  virtual bool IsUnboundStandalone();
  // Whether the text is compared with the list again although the user did not change it
  // (here: for an editor neither in place nor bound to a data set).
  virtual bool ComparesUnchangedTextWithList() { return IsUnboundStandalone(); }
  virtual void ResetSearchMatchIfLookup();
  virtual void HandleInnerSelectionSet(TObject* Sender) {}
  virtual void SetTextAsUserEdit(const String& AText);
  virtual void ReplaceSelection(const String& AText);
  virtual void ValidateListText();
  virtual void DeleteSelection();
  virtual void RevertToEntryValue() { RestoreEntryValue(); }

protected:
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void RefreshViewInfoText();
  // Steps the lookup key for a navigation key (Up, Down, Page Up and Down, Home, End).
  void NavigateLookup(uint16_t Key, TShiftState Shift);
  void NavigateLookupBy(int ADirection);
  bool TryLookupCompletion(String& AText);
  bool ShouldCompleteOnChar();
  int EditingStyle() { return ActiveProperties()->GetEditingStyle(); }

  bool FBeepOnEnter = true;
  bool FSearchMatchLock = false;
  bool FSearchMatch = false;
  bool FSetTextGuard = false;
  bool FSynchronizingDisplayValue = false;
  bool FLookupNavigation = false;
  String FTextAtDestruction;
  bool FPositioning = false;
  bool FSwallowRequest = false;
  std::unique_ptr<TcxCustomTextEditLookupData> FLookupData;
  bool FLookupChanging = false;
  bool FHeldSetFocus = false;
  TImeMode FImeMode = imDontCare;
  TImeName FImeName;

private:
  void InitializeTextEdit();
  void RebuildLookupData();
  void RegroupThousandSeparators();
};

class TcxTextEdit : public TcxCustomTextEdit {
  BX_CLASS(TcxTextEdit, TcxCustomTextEdit)
public:
  static void PublishProperties(TPublisher<TcxTextEdit>& P);
  explicit TcxTextEdit(TComponent* AOwner);

  TcxTextEditProperties* Properties() const {
    return static_cast<TcxTextEditProperties*>(TcxCustomEdit::Properties());
  }
  void SetProperties(TcxTextEditProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
  TcxTextEditProperties* ActiveProperties() {
    return static_cast<TcxTextEditProperties*>(GetEffectiveProperties());
  }
  TClass GetPropertiesClass() override { return TcxTextEditProperties::StaticClass(); }
};
