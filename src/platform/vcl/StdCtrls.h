#pragma once
// The standard controls of the class library: the label (a graphic control drawing its caption),
// and the windowed controls over the native window classes (edit, memo, push button, check box,
// radio button, list box). The native control's notifications come back reflected from the
// parent as CN_COMMAND / CN_DRAWITEM and become the control's events.

#include <memory>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"  // TBorderStyle

class TStrings;

enum TTextLayout { tlTop, tlCenter, tlBottom };
BX_ENUM_NAMES(TTextLayout, "tlTop", "tlCenter", "tlBottom")

// ---- Label ----------------------------------------------------------------------------------------
class TCustomLabel : public TGraphicControl {
  BX_CLASS(TCustomLabel, TGraphicControl)
public:
  static void PublishProperties(TPublisher<TCustomLabel>& P);
  explicit TCustomLabel(TComponent* AOwner);

  // Fits the size to the caption (the width too, unless WordWrap) whenever something changes.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // Transparent: the parent's background shows through (no fill).
  bool Transparent() const { return !FControlStyle.Contains(csOpaque); }
  void SetTransparent(bool Value);
  // "&x" underlines x and Alt+x focuses FocusControl (when ShowAccelChar).
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);

  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Dispatch(TMessage& Message) override;
  void Loaded() override;
  // The DrawText flags the caption is drawn with.
  unsigned DrawTextFlags() const;

protected:
  void Paint() override;
  virtual void AdjustBounds();
  void DoDrawText(TRect& Rect, unsigned Flags);

private:
  void CMDialogChar(TMessage& Message);
  bool FAutoSize = true;
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false, FShowAccelChar = true;
  TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
  BX_CLASS(TLabel, TCustomLabel)
public:
  explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
};

// ---- Edit -------------------------------------------------------------------------------------------
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
BX_ENUM_NAMES(TEditCharCase, "ecNormal", "ecUpperCase", "ecLowerCase")
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
BX_ENUM_NAMES(TScrollStyle, "ssNone", "ssHorizontal", "ssVertical", "ssBoth")

class TCustomEdit : public TWinControl {
  BX_CLASS(TCustomEdit, TWinControl)
public:
  static void PublishProperties(TPublisher<TCustomEdit>& P);
  explicit TCustomEdit(TComponent* AOwner);
  ~TCustomEdit() override;

  // The live text of the native control (or the kept one without a window).
  String GetText() const override;
  void SetText(const String& Value) override;
  String Text() const { return GetText(); }

  int MaxLength() const { return FMaxLength; }  // code points; 0: no limit
  void SetMaxLength(int Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  uint32_t PasswordChar() const { return FPasswordChar; }  // a code point; 0: none
  void SetPasswordChar(uint32_t Value);
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase Value);
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool Value) { FAutoSelect = Value; }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  // Characters typed pass the OEM code page and back (ES_OEMCONVERT); a change makes the window anew.
  bool OEMConvert() const { return FOEMConvert; }
  void SetOEMConvert(bool Value);

  // Selection in code points.
  int SelStart();
  void SetSelStart(int Value);
  int SelLength();
  void SetSelLength(int Value);
  String SelText();
  void SetSelText(const String& Value);
  void SelectAll();
  void ClearSelection() { SetSelText(""); }
  void Clear() { SetText(""); }
  bool Modified();
  void SetModified(bool Value);
  bool CanUndo();
  void Undo();
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();

  TNotifyEvent OnChange;
  void Dispatch(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  virtual void Change();
  void CMTextChanged(TMessage& Message) override;
  void CMEnter(TMessage& Message);
  bool FCreating = false;

private:
  int FMaxLength = 0;
  bool FReadOnly = false, FAutoSelect = true, FHideSelection = true, FOEMConvert = false;
  bool FModified = false;
  int FSavedStart = 0, FSavedLength = 0;
  uint32_t FPasswordChar = 0;
  TEditCharCase FCharCase = ecNormal;
  TBorderStyle FBorderStyle = bsSingle;
};

class TEdit : public TCustomEdit {
  BX_CLASS(TEdit, TCustomEdit)
public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

// ---- Memo -------------------------------------------------------------------------------------------
class TCustomMemo : public TCustomEdit {
  BX_CLASS(TCustomMemo, TCustomEdit)
public:
  static void PublishProperties(TPublisher<TCustomMemo>& P);
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;
  // The lines of the text (a live view: changing it changes the control).
  TStrings* Lines() const { return FLines.get(); }
  void SetLines(TStrings* Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool Value) { FWantReturns = Value; }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool Value) { FWantTabs = Value; }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  void Dispatch(TMessage& Message) override;
  // Without WantReturns a typed Enter is no line break (Ctrl+Enter still is).
  void KeyPress(uint32_t& Key) override;
  // The caret's line and column.
  TPoint CaretPos();

protected:
  void CreateParams(TCreateParams& Params) override;

private:
  std::unique_ptr<TStrings> FLines;
  bool FWordWrap = true, FWantReturns = true, FWantTabs = false;
  TScrollStyle FScrollBars = ssNone;
  TAlignment FAlignment = taLeftJustify;
};

class TMemo : public TCustomMemo {
  BX_CLASS(TMemo, TCustomMemo)
public:
  explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
};

// ---- Buttons ----------------------------------------------------------------------------------------
class TButtonControl : public TWinControl {
  BX_CLASS(TButtonControl, TWinControl)
public:
  explicit TButtonControl(TComponent* AOwner);
  void Dispatch(TMessage& Message) override;

protected:
  // Called for BN_CLICKED.
  virtual void ButtonClicked() { Click(); }
  void CMDialogChar(TMessage& Message) override;
  bool FClicksDisabled = false;
};

class TButton : public TButtonControl {
  BX_CLASS(TButton, TButtonControl)
public:
  static void PublishProperties(TPublisher<TButton>& P);
  explicit TButton(TComponent* AOwner);
  // Enter on the form clicks the default button (unless the focused control wants Enter or is
  // another button); Esc clicks the cancel button.
  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
  // Set as the form's ModalResult on a click (closing a modal form).
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int Value) { FModalResult = Value; }
  // The caption wraps onto several lines (BS_MULTILINE); a change recreates the window.
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  void Click() override;
  void Dispatch(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  // Called whenever the focus moves on the form, telling whether this button is now the one
  // Enter clicks. The native look follows through BM_SETSTYLE, which replaces the button type:
  // a button that draws itself overrides this to keep its own style.
  virtual void SetButtonStyle(bool ADefault);
  bool FActive = false;  // the style last given to the window was the default one

private:
  void CMDialogKey(TMessage& Message) override;
  void UpdateDefaultLook();
  bool FDefault = false, FCancel = false, FWordWrap = false;
  int FModalResult = 0;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
BX_ENUM_NAMES(TCheckBoxState, "cbUnchecked", "cbChecked", "cbGrayed")

class TCustomCheckBox : public TButtonControl {
  BX_CLASS(TCustomCheckBox, TButtonControl)
public:
  static void PublishProperties(TPublisher<TCustomCheckBox>& P);
  explicit TCustomCheckBox(TComponent* AOwner);
  TCheckBoxState State() const { return FState; }
  void SetState(TCheckBoxState Value);
  bool Checked() const { return FState == cbChecked; }
  void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
  // A click cycles unchecked -> checked -> grayed when AllowGrayed.
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
  TAlignment Alignment() const { return FAlignment; }  // taRightJustify: text right of the box
  void SetAlignment(TAlignment Value);

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void ButtonClicked() override;
  virtual void Toggle();

private:
  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
  TAlignment FAlignment = taRightJustify;
};

class TCheckBox : public TCustomCheckBox {
  BX_CLASS(TCheckBox, TCustomCheckBox)
public:
  explicit TCheckBox(TComponent* AOwner) : TCustomCheckBox(AOwner) {}
};

// Checking a radio button unchecks the other radio buttons of the same parent.
class TRadioButton : public TButtonControl {
  BX_CLASS(TRadioButton, TButtonControl)
public:
  static void PublishProperties(TPublisher<TRadioButton>& P);
  explicit TRadioButton(TComponent* AOwner);
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void ButtonClicked() override;

private:
  bool FChecked = false;
  TAlignment FAlignment = taRightJustify;
};

// A frame with a caption that holds other controls (radio buttons in it form their own group).
class TCustomGroupBox : public TWinControl {
  BX_CLASS(TCustomGroupBox, TWinControl)
public:
  explicit TCustomGroupBox(TComponent* AOwner);
  void AdjustClientRect(TRect& Rect) override;
  void Dispatch(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
};

class TGroupBox : public TCustomGroupBox {
  BX_CLASS(TGroupBox, TCustomGroupBox)
public:
  explicit TGroupBox(TComponent* AOwner) : TCustomGroupBox(AOwner) {}
};

// ---- List box ---------------------------------------------------------------------------------------
enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw };
BX_ENUM_NAMES(TListBoxStyle, "lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable", "lbVirtual",
              "lbVirtualOwnerDraw")
// Each item stands at the bit position of its ODS_ flag in DRAWITEMSTRUCT::itemState, so the
// state converts bit for bit (odComboBoxEdit: the edit part of a combo box is drawn).
enum TOwnerDrawStateItem {
  odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, odInactive, odNoAccel,
  odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit
};
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;
// The owner-draw state of an item state of WM_DRAWITEM.
TOwnerDrawState OwnerDrawStateOf(unsigned ItemState);
using TDrawItemEvent = Event<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = Event<void(TWinControl* Control, int Index, int& Height)>;
// Virtual list boxes ask for their items: the text, the object, the index of a text.
using TLBGetDataEvent = Event<void(TWinControl* Control, int Index, String& Data)>;
using TLBGetDataObjectEvent = Event<void(TWinControl* Control, int Index, TObject*& DataObject)>;
using TLBFindDataEvent = Event<int(TWinControl* Control, String FindString)>;

class TCustomListBox : public TWinControl {
  BX_CLASS(TCustomListBox, TWinControl)
public:
  static void PublishProperties(TPublisher<TCustomListBox>& P);
  explicit TCustomListBox(TComponent* AOwner);
  ~TCustomListBox() override;

  // The items (a live view of the native list; kept while there is no window). A virtual list
  // (lbVirtual, lbVirtualOwnerDraw) holds only Count: its texts and objects come from OnData and
  // OnDataObject, and adding to Items does nothing.
  TStrings* Items() const { return FItems.get(); }
  void SetItems(TStrings* Value);
  int Count() const;
  void SetCount(int Value);
  bool IsVirtual() const { return FStyle == lbVirtual || FStyle == lbVirtualOwnerDraw; }
  // Typing selects the first item starting with the typed text; a pause of AutoCompleteDelay
  // milliseconds starts a new text, Backspace takes back the last character.
  bool AutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool Value) { FAutoComplete = Value; }
  int AutoCompleteDelay() const { return FAutoCompleteDelay; }
  void SetAutoCompleteDelay(int Value) { FAutoCompleteDelay = Value < 0 ? 0 : Value; }
  int ItemIndex();
  void SetItemIndex(int Value);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool Value);
  bool ExtendedSelect() const { return FExtendedSelect; }
  void SetExtendedSelect(bool Value);
  bool Selected(int Index);
  void SetSelected(int Index, bool Value);
  int SelCount();
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  TListBoxStyle Style() const { return FStyle; }
  void SetStyle(TListBoxStyle Value);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value);
  int TopIndex();
  void SetTopIndex(int Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  // Columns above 0 lay the items out in that many columns across the client width, running
  // down each column and on into the next; the columns scroll sideways.
  int Columns() const { return FColumns; }
  void SetColumns(int Value);
  // The width the items may take (pixels): beyond the client width a horizontal scroll bar
  // appears. 0: none.
  int ScrollWidth();
  void SetScrollWidth(int Value);
  // Above 0: tab characters in the items' texts align to stops every TabWidth dialog units.
  int TabWidth() const { return FTabWidth; }
  void SetTabWidth(int Value);
  TRect ItemRect(int Index);
  // The item at a client point; -1 when none (or past the last item unless Existing is false).
  int ItemAtPos(const TPoint& Pos, bool Existing);
  void Clear();
  TCanvas* Canvas() const { return FCanvas.get(); }

  TNotifyEvent OnSelChange;  // the user changed the selection
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;
  TLBGetDataEvent OnData;
  TLBGetDataObjectEvent OnDataObject;
  TLBFindDataEvent OnDataFind;
  void Dispatch(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void KeyPress(uint32_t& Key) override;
  virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);
  virtual void MeasureItem(int Index, int& Height);
  virtual String DoGetData(int Index);
  virtual TObject* DoGetDataObject(int Index);
  virtual int DoFindData(const String& Data);

private:
  friend class TListBoxStrings;
  std::unique_ptr<TStrings> FItems;
  std::unique_ptr<TStrings> FSaveItems;  // the items while there is no window
  std::unique_ptr<TControlCanvas> FCanvas;
  std::vector<int> FSaveSelection;
  int FSaveItemIndex = -1, FSaveTopIndex = 0;
  bool FMultiSelect = false, FExtendedSelect = true, FSorted = false;
  TListBoxStyle FStyle = lbStandard;
  int FItemHeight = 16;
  TBorderStyle FBorderStyle = bsSingle;
  int FSaveCount = 0;  // a virtual list's count while there is no window
  int FColumns = 0, FScrollWidth = 0, FTabWidth = 0;
  void SetColumnWidth();
  bool FAutoComplete = true;
  int FAutoCompleteDelay = 500;
  String FFilter;
  DWORD FLastTime = 0;
};

class TListBox : public TCustomListBox {
  BX_CLASS(TListBox, TCustomListBox)
public:
  explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
};

// ---- Combo box --------------------------------------------------------------------------------------
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
BX_ENUM_NAMES(TComboBoxStyle, "csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable")

// A combo box over the native "ComboBox" class. csDropDown and csSimple let the user type the
// text; the other styles choose one of the items (the owner-drawn ones draw it through
// OnDrawItem / DrawItem, the field with odComboBoxEdit in the state). A choice by the user
// raises OnSelect (or, without a handler, OnChange); typing raises OnChange.
class TCustomComboBox : public TWinControl {
  BX_CLASS(TCustomComboBox, TWinControl)
public:
  static void PublishProperties(TPublisher<TCustomComboBox>& P);
  explicit TCustomComboBox(TComponent* AOwner);
  ~TCustomComboBox() override;

  // The items (a live view of the native list; kept while there is no window).
  TStrings* Items() const { return FItems.get(); }
  void SetItems(TStrings* Value);
  int ItemIndex();
  void SetItemIndex(int Value);
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle Value);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value);
  // How many items the open list shows before it scrolls.
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int Value);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  bool DroppedDown();
  void SetDroppedDown(bool Value);
  String GetText() const override;
  void SetText(const String& Value) override;
  String Text() const { return GetText(); }
  void Clear();
  TCanvas* Canvas() const { return FCanvas.get(); }

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;
  void Dispatch(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  virtual void Change();
  virtual void Select();
  virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);
  virtual void MeasureItem(int Index, int& Height);
  bool IsOwnerDraw() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }

private:
  friend class TComboBoxStrings;
  std::unique_ptr<TStrings> FItems;
  std::unique_ptr<TStrings> FSaveItems;  // the items while there is no window
  std::unique_ptr<TControlCanvas> FCanvas;
  TComboBoxStyle FStyle = csDropDown;
  int FItemHeight = 16;
  int FDropDownCount = 8;
  bool FSorted = false;
  int FSaveItemIndex = -1;
};

class TComboBox : public TCustomComboBox {
  BX_CLASS(TComboBox, TCustomComboBox)
public:
  explicit TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}
};

// ---- Scroll bar -------------------------------------------------------------------------------------
enum TScrollBarKind { sbHorizontal, sbVertical };
BX_ENUM_NAMES(TScrollBarKind, "sbHorizontal", "sbVertical")
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
BX_ENUM_NAMES(TScrollCode, "scLineUp", "scLineDown", "scPageUp", "scPageDown", "scPosition", "scTrack", "scTop",
              "scBottom", "scEndScroll")
using TScrollEvent = Event<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;
// The step of a scroll bar's arrow and page clicks (1..32767).
using TScrollBarInc = int16_t;

// A scroll bar control over the native "ScrollBar" class. The user's arrows, page clicks,
// thumb drags and keys come back as CN_HSCROLL / CN_VSCROLL; each becomes OnScroll (with the
// scroll code and the proposed position, which the handler may change) and then the new
// Position (OnChange when it changed). Position stays within Min..Max - PageSize + 1.
class TScrollBar : public TWinControl {
  BX_CLASS(TScrollBar, TWinControl)
public:
  static void PublishProperties(TPublisher<TScrollBar>& P);
  explicit TScrollBar(TComponent* AOwner);

  TScrollBarKind Kind() const { return FKind; }
  void SetKind(TScrollBarKind Value);
  int Min() const { return FMin; }
  void SetMin(int Value) { SetParams(FPosition, Value, FMax); }
  int Max() const { return FMax; }
  void SetMax(int Value) { SetParams(FPosition, FMin, Value); }
  int Position() const { return FPosition; }
  void SetPosition(int Value) { SetParams(Value, FMin, FMax); }
  int PageSize() const { return FPageSize; }
  void SetPageSize(int Value);
  TScrollBarInc SmallChange() const { return FSmallChange; }
  void SetSmallChange(TScrollBarInc Value) { FSmallChange = Value; }
  TScrollBarInc LargeChange() const { return FLargeChange; }
  void SetLargeChange(TScrollBarInc Value) { FLargeChange = Value; }
  // Sets the range and the position at once; raises EInvalidOperation when Min > Max.
  void SetParams(int APosition, int AMin, int AMax);

  TNotifyEvent OnChange;
  TScrollEvent OnScroll;
  void Dispatch(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  virtual void Change();
  virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);

private:
  void DoScroll(TMessage& Message);
  void UpdateNative();
  int LastPosition() const;
  TScrollBarKind FKind = sbHorizontal;
  int FMin = 0, FMax = 100, FPosition = 0, FPageSize = 0;
  TScrollBarInc FSmallChange = 1, FLargeChange = 1;
};

// Registers the standard controls for form streaming (done once when the program loads).
void RegisterStdCtrls();
