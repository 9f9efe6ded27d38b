#pragma once
// The combo box: a drop-down editor whose popup is a list of strings tied to the text through the
// text editor's lookup data. The list style decides what typing may do: lsEditList any text (the
// list offers values), lsEditFixedList typing that must end on an item, lsFixedList no free typing
// (keys search the list, a click in the text opens it). The list measures its widest row once per
// change of the items or the font, and shows whole rows when the user sizes it.

#include "ui/editorset/cxDropDownEdit.h"

class TcxCustomComboBox;

enum TcxEditDropDownListStyle { lsEditFixedList, lsEditList, lsFixedList };
BX_ENUM_NAMES(TcxEditDropDownListStyle, "lsEditFixedList", "lsEditList", "lsFixedList")

using TcxEditDrawItemEvent = Event<void(TcxCustomComboBox* AControl, TcxCanvas* ACanvas, int AIndex,
                                        const TRect& ARect, TOwnerDrawState AState)>;
using TcxEditMeasureItemEvent =
    Event<void(TcxCustomComboBox* AControl, int AIndex, TcxCanvas* ACanvas, int& AHeight)>;
// A grid cell's custom drawing of a fixed-list text area (no control).
using TcxComboBoxCellDrawEvent =
    Event<void(TcxCanvas* ACanvas, int AIndex, const TRect& ARect, TOwnerDrawState AState)>;

// ---- Settings --------------------------------------------------------------------------------------------

class TcxCustomComboBoxProperties : public TcxCustomDropDownEditProperties {
  BX_CLASS(TcxCustomComboBoxProperties, TcxCustomDropDownEditProperties)
public:
  explicit TcxCustomComboBoxProperties(TPersistent* AOwner);

  TcxEditDropDownListStyle DropDownListStyle() const { return FDropDownListStyle; }
  void SetDropDownListStyle(TcxEditDropDownListStyle Value);
  // A value below 1 is ignored.
  int DropDownRows() const { return FDropDownRows; }
  void SetDropDownRows(int Value);
  // 0 or less: the height of "Wg" in the list's font.
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value);
  bool Revertable() const { return FRevertable; }
  void SetRevertable(bool Value) { FRevertable = Value; }
  bool DropDownAutoWidth() const { return PopupAutoSize(); }
  void SetDropDownAutoWidth(bool Value) { SetPopupAutoSize(Value); }
  bool DropDownSizeable() const { return PopupSizeable(); }
  void SetDropDownSizeable(bool Value) { SetPopupSizeable(Value); }
  int DropDownWidth() const { return PopupWidth(); }
  void SetDropDownWidth(int Value) { SetPopupWidth(Value); }
  TStringList* Items() const { return LookupItems(); }
  void SetItems(TStrings* Value) { SetLookupItems(Value); }
  bool Sorted() const { return LookupItemsSorted(); }
  void SetSorted(bool Value) { SetLookupItemsSorted(Value); }

  TcxEditDrawItemEvent OnDrawItem;
  TcxEditMeasureItemEvent OnMeasureItem;
  // Draws the fixed-list text area of a grid cell (the grid's custom-draw callback).
  TcxComboBoxCellDrawEvent OnDrawCell;

  void Assign(TPersistent* Source) override;
  int GetEditingStyle() override;
  int GetLookupPageSize() override { return FDropDownRows; }
  TLookupDataFactory GetLookupDataClass() override;
  bool OpensPopupOnClick() override { return FDropDownListStyle == lsFixedList; }
  TPopupWindowFactory GetPopupWindowClass() override;
  TClass GetContainerClass() override;
  TcxCustomEditViewDataClass GetViewDataClass() override;
  TClass GetViewInfoClass() override;

private:
  TcxEditDropDownListStyle FDropDownListStyle = lsEditList;
  int FDropDownRows = 8;
  int FItemHeight = 0;
  bool FRevertable = false;
};

class TcxComboBoxProperties : public TcxCustomComboBoxProperties {
  BX_CLASS(TcxComboBoxProperties, TcxCustomComboBoxProperties)
public:
  static void PublishProperties(TPublisher<TcxComboBoxProperties>& P);
  using TcxCustomComboBoxProperties::TcxCustomComboBoxProperties;
};

// ---- The list -------------------------------------------------------------------------------------------

class TcxCustomComboBoxListBox : public TcxCustomEditListBox {
  BX_CLASS(TcxCustomComboBoxListBox, TcxCustomEditListBox)
public:
  explicit TcxCustomComboBoxListBox(TComponent* AOwner);
  TcxCustomComboBox* ComboBox() const;
  // The row height: ItemHeight when positive, else the measured one; OnMeasureItem may change
  // it for a real row.
  int MeasureItemHeight(int AIndex) override;
  int GetItemsHeight(int ACount) override;
  bool CustomDrawItem(TCanvas* ACanvas, int AIndex, const TRect& R, TOwnerDrawState AState) override;
  // The drawing mode follows the settings at every preparation.
  void AfterPrepare() override;
  void SetItemIndexAndNotify(int AIndex) override;

protected:
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Resize() override;
};

class TcxComboBoxListBox : public TcxCustomComboBoxListBox {
  BX_CLASS(TcxComboBoxListBox, TcxCustomComboBoxListBox)
public:
  using TcxCustomComboBoxListBox::TcxCustomComboBoxListBox;
};

// ---- Lookup data ----------------------------------------------------------------------------------------

class TcxComboBoxLookupData : public TcxCustomTextEditLookupData {
  BX_CLASS(TcxComboBoxLookupData, TcxCustomTextEditLookupData)
public:
  using TcxCustomTextEditLookupData::TcxCustomTextEditLookupData;

  TcxCustomComboBox* ComboBox() const;
  TcxCustomComboBoxProperties* ComboProperties();
  TListFactory GetListClass() override;
  // The width offered for the list, set before the preferred size is asked.
  int OfferedWidth = 0;
  // The widest row text plus 4, measured once per change of the items or the list font.
  int GetWidestItemWidth();

  // A sorted list (ordered without letter case) is searched by halving, not row by row.
  bool LocateText(String& AText, String& ATail, bool AWholeText, bool AFromCurrent) override;
  int FindItemIndex(const String& AText) override;
  TSize GetListPreferredSize() override;
  bool AllowsListResize(TSize& ASize, int& AMaxHeight) override;
  void PrepareList(TWinControl* AParent) override;
  void HandleItemsChanged() override;

private:
  TStringList* SearchableItems();
  int FWidestItemWidth = -1;
  String FWidestFont;
};

// ---- Popup window -----------------------------------------------------------------------------------------

class TcxComboBoxPopupWindow : public TcxCustomEditPopupWindow {
  BX_CLASS(TcxComboBoxPopupWindow, TcxCustomEditPopupWindow)
public:
  using TcxCustomEditPopupWindow::TcxCustomEditPopupWindow;
  void CalculateSize() override;
};

// ---- View ---------------------------------------------------------------------------------------------------

class TcxCustomComboBoxViewInfo : public TcxCustomTextEditViewInfo {
  BX_CLASS(TcxCustomComboBoxViewInfo, TcxCustomTextEditViewInfo)
public:
  explicit TcxCustomComboBoxViewInfo(TObject* AOwner = nullptr) : TcxCustomTextEditViewInfo(AOwner) {}
  // The row the text area draws itself (-1: the text editor's drawing).
  int ItemIndex = -1;
  TcxCustomComboBoxProperties* ComboProperties = nullptr;  // not owned
  void DrawEditText(TcxCanvas& ACanvas) override;
};

class TcxCustomComboBoxViewData : public TcxCustomDropDownEditViewData {
  BX_CLASS(TcxCustomComboBoxViewData, TcxCustomDropDownEditViewData)
public:
  using TcxCustomDropDownEditViewData::TcxCustomDropDownEditViewData;
  void EditValueToDrawValue(TcxCanvas& ACanvas, const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) override;
  void CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent, TcxCustomEditViewInfo* AViewInfo,
                         TShiftState AShift, int AButton, const TPoint& P) override;
};

// ---- The editor -----------------------------------------------------------------------------------------------

// A release of the mouse on the text is no click of the combo box: its clicks come from item
// changes only.
class TcxCustomComboBoxInnerEdit : public TcxCustomDropDownInnerEdit {
  BX_CLASS(TcxCustomComboBoxInnerEdit, TcxCustomDropDownInnerEdit)
public:
  using TcxCustomDropDownInnerEdit::TcxCustomDropDownInnerEdit;
  void Click() override { TCustomEdit::Click(); }
};

class TcxCustomComboBox : public TcxCustomDropDownEdit {
  BX_CLASS(TcxCustomComboBox, TcxCustomDropDownEdit)
public:
  explicit TcxCustomComboBox(TComponent* AOwner);
  TcxCustomComboBox(TComponent* AOwner, bool AIsInplace);

  TcxCustomComboBoxProperties* Properties() const {
    return static_cast<TcxCustomComboBoxProperties*>(TcxCustomEdit::Properties());
  }
  TcxCustomComboBoxProperties* ActiveProperties() {
    return static_cast<TcxCustomComboBoxProperties*>(GetEffectiveProperties());
  }
  TcxComboBoxLookupData* ComboLookupData() const { return dynamic_cast<TcxComboBoxLookupData*>(LookupData()); }
  TcxCustomComboBoxListBox* ListBox() const;
  bool SkipNextListMouseMove = false;

  bool HasDrawItemHandler();
  bool HasMeasureItemHandler();
  void FireDrawItem(TcxCanvas* ACanvas, int AIndex, const TRect& ARect, TOwnerDrawState AState);
  void FireMeasureItem(int AIndex, TcxCanvas* ACanvas, int& AHeight);
  // Forgets the list height the user gave it.
  void ResetPopupHeight();

  bool CanOpenPopup() override;
  TSize GetPopupContentSize() override;
  void ConfigurePopupWindow() override;
  void HandlePopupShown(TObject* Sender) override;
  void HandleFocusStateChange() override;
  void ActivateInplace(TcxCustomEditData*& AEditData) override;
  void DblClick() override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void PopupLookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) override;
  TClass GetPropertiesClass() override;
  TClass GetInnerEditClass() override { return TcxCustomComboBoxInnerEdit::StaticClass(); }
  void Dispatch(TMessage& Message) override;
};

class TcxComboBox : public TcxCustomComboBox {
  BX_CLASS(TcxComboBox, TcxCustomComboBox)
public:
  static void PublishProperties(TPublisher<TcxComboBox>& P);
  explicit TcxComboBox(TComponent* AOwner) : TcxCustomComboBox(AOwner) {}
  TcxComboBox(TComponent* AOwner, bool AIsInplace) : TcxCustomComboBox(AOwner, AIsInplace) {}
  TcxComboBoxProperties* Properties() const {
    return static_cast<TcxComboBoxProperties*>(TcxCustomEdit::Properties());
  }
  void SetProperties(TcxComboBoxProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
  TClass GetPropertiesClass() override { return TcxComboBoxProperties::StaticClass(); }
};

// Registers the combo box and popup editor settings among the editor kinds; the other removes them.
void cxDropDownEditRegister();
void cxDropDownEditUnregister();
