#pragma once
// Radio buttons in the suite's look: the platform radio button drawn by the look-and-feel painters
// (classic, flat, ultra-flat, Office 11) or by the visual style, with hot and pressed looks,
// transparency and a popup menu that may be a suite popup component. The radio group: a group box
// showing its items as radio buttons in columns, one child button per item, whose edit value
// selects one item.
//
// Costs: a change of the items or settings re-places the children once; arrows move between
// neighbouring children without a walk over the items.

#include <memory>

#include <vector>

#include "platform/vcl/StdCtrls.h"
#include "ui/editorset/cxGroupBox.h"
#include "ui/foundation/cxControls.h"
#include "ui/foundation/cxGraphics.h"
#include "ui/foundation/cxLookAndFeels.h"

// The interaction state of a radio button.
enum TcxRadioButtonState { rbsDisabled, rbsHot, rbsNormal, rbsPressed };

// The width and height of the unthemed radio glyph (measured once from the system's radio).
TSize RadioGlyphSize();

class TcxRadioButton : public TRadioButton, public IcxMouseTrackingCaller, public IcxLookAndFeelHolder {
  BX_CLASS(TcxRadioButton, TRadioButton)
public:
  static void PublishProperties(TPublisher<TcxRadioButton>& P);
  explicit TcxRadioButton(TComponent* AOwner);
  ~TcxRadioButton() override;

  TcxLookAndFeel* LookAndFeel() const { return FLookAndFeel.get(); }
  void SetLookAndFeel(TcxLookAndFeel* Value);
  // A platform popup menu or a suite popup component; anything else is refused (stored as none).
  TComponent* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TComponent* Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  TcxRadioButtonState State() const { return FState; }
  // The glyph's rectangle of the last paint.
  TRect GlyphRect() const { return FGlyphRect; }

  // IcxMouseTrackingCaller
  void MouseLeave() override;
  // IcxLookAndFeelHolder
  TcxLookAndFeel* GetLookAndFeel() override { return FLookAndFeel.get(); }

  bool Focused() const override;
  void Invalidate() override;
  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // The layout: where the glyph and the caption go for a glyph of a size (client coordinates).
  TRect CalculateGlyphRect(const TSize& AGlyphSize, bool ANative);
  TRect CalculateTextRect(const TRect& AGlyphRect, bool ANative);
  // The text flags of the caption.
  int TextFlags() const;
  // The focus rectangle for a caption rectangle (empty when nothing is focused or no caption).
  TRect CalculateFocusRect(TcxCanvas& ACanvas, const TRect& ATextRect, const TRect& AGlyphRect);
  // Paints the whole button on a canvas (the draw-item notification's device context).
  virtual void Paint(TcxCanvas& ACanvas);

  virtual bool IsInplace() { return false; }
  virtual bool UsesParentThemedBackground();
  virtual bool IsNativeStyle();
  virtual bool IsTransparent();
  bool ShowsParentBackground();

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DoEnter() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DoContextPopup(TPoint MousePos, bool& Handled) override;
  // A radio group child answers for its group (the view state and look).
  virtual bool IsGroupChild() { return false; }
  virtual void AdjustTextRect(TRect& R, bool ANative);
  virtual bool ShowPopupMenu(TComponent* AMenu, int X, int Y);
  virtual void EraseBackground(TcxCanvas& ACanvas);
  // What shows behind a button that lets its background through: the parent's themed background.
  virtual void PaintParentBackground(TcxCanvas& ACanvas);
  virtual void LookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues);
  virtual void RecalcState(int AButton, TShiftState AShift, const TPoint& P);
  void SetState(TcxRadioButtonState Value);
  void DrawCaption(TcxCanvas& ACanvas, const TRect& AGlyphRect, bool ANative);

private:
  void WMContextMenu(TMessage& Message);
  void PaintTo(HDC DC);
  std::unique_ptr<TControlCanvas> FControlCanvas;
  std::unique_ptr<TcxCanvas> FCanvas;
  std::unique_ptr<TcxLookAndFeel> FLookAndFeel;
  TComponent* FPopupMenu = nullptr;
  bool FTransparent = false, FWordWrap = false;
  TcxRadioButtonState FState = rbsNormal;
  TRect FGlyphRect{};
};

// ---- Button group and radio group ----------------------------------------------------------------

class TcxButtonGroupItem : public TCollectionItem {
  BX_CLASS(TcxButtonGroupItem, TCollectionItem)
public:
  static void PublishProperties(TPublisher<TcxButtonGroupItem>& P);
  explicit TcxButtonGroupItem(TCollection* ACollection) : TCollectionItem(ACollection) {}
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  Integer Tag() const { return FTag; }
  void SetTag(Integer Value) { FTag = Value; }
  void Assign(TPersistent* Source) override;

protected:
  // Reports a change of this item to the collection as a single-item change.
  void ItemChanged();

private:
  String FCaption;
  bool FEnabled = true;
  Integer FTag = 0;
};

class TcxRadioGroupItem : public TcxButtonGroupItem {
  BX_CLASS(TcxRadioGroupItem, TcxButtonGroupItem)
public:
  static void PublishProperties(TPublisher<TcxRadioGroupItem>& P);
  explicit TcxRadioGroupItem(TCollection* ACollection) : TcxButtonGroupItem(ACollection) {}
  const Variant& Value() const { return FValue; }
  void SetValue(const Variant& Value);
  void Assign(TPersistent* Source) override;

private:
  Variant FValue = Null();
};

// Kinds of a single-item change.
enum TcxButtonGroupItemChange { bgicAdded, bgicRemoved, bgicChanged };

class TcxCustomButtonGroupProperties;

class TcxButtonGroupItems : public TOwnedCollection {
  BX_CLASS(TcxButtonGroupItems, TOwnedCollection)
public:
  TcxButtonGroupItems(TPersistent* AOwner, TClass AItemClass);
  TcxButtonGroupItem* Items(int AIndex) const { return ItemsAs<TcxButtonGroupItem>(AIndex); }
  TcxButtonGroupItem* Add() { return static_cast<TcxButtonGroupItem*>(TOwnedCollection::Add()); }
  // While a single item's change is reported: its index and kind (index -1: a whole change).
  int ChangedItemIndex() const { return FChangedIndex; }
  TcxButtonGroupItemChange ChangedItemKind() const { return FChangedKind; }
  void ReportItemChange(int AIndex, TcxButtonGroupItemChange AKind);

protected:
  void Update(TCollectionItem* AItem) override;
  void Notify(TCollectionItem* AItem, TCollectionNotification AAction) override;

private:
  int FChangedIndex = -1;
  TcxButtonGroupItemChange FChangedKind = bgicChanged;
};

class TcxRadioGroupItems : public TcxButtonGroupItems {
  BX_CLASS(TcxRadioGroupItems, TcxButtonGroupItems)
public:
  explicit TcxRadioGroupItems(TPersistent* AOwner) : TcxButtonGroupItems(AOwner, TcxRadioGroupItem::StaticClass()) {}
  TcxRadioGroupItem* Items(int AIndex) const { return ItemsAs<TcxRadioGroupItem>(AIndex); }
  TcxRadioGroupItem* Add() { return static_cast<TcxRadioGroupItem*>(TOwnedCollection::Add()); }
};

// Where the items go: columns and rows, and the item rectangles inside a client area. No items:
// no columns, no rows, no rectangles.
struct TcxButtonGroupLayout {
  int Columns = 0, Rows = 0;
  std::vector<TRect> ItemRects;
  int ColumnOf(int AIndex) const { return Rows > 0 ? AIndex / Rows : 0; }
  int RowOf(int AIndex) const { return Rows > 0 ? AIndex % Rows : 0; }
};
// The columns and rows of ACount items in AColumns columns; AFillColumns: no column stays empty
// (the button group's rule), else the radio group's (4 in 3 give 2, 2 and 0).
void CalculateButtonGroupGrid(int ACount, int AColumns, bool AFillColumns, int& AColumnCount, int& ARowCount);
// The item rectangles for a group of ABounds with the client extents and the metrics.
TcxButtonGroupLayout CalculateButtonGroupLayout(int ACount, int AColumns, bool AFillColumns, const TRect& ABounds,
                                                const TRect& AExtents, int ALeftOffset, int AWidthCorrection,
                                                int AColumnSpacing);

class TcxCustomButtonGroupProperties : public TcxCustomGroupBoxProperties {
  BX_CLASS(TcxCustomButtonGroupProperties, TcxCustomGroupBoxProperties)
public:
  explicit TcxCustomButtonGroupProperties(TPersistent* AOwner);
  ~TcxCustomButtonGroupProperties() override;
  int Columns() const { return FColumns; }
  void SetColumns(int Value);
  TcxButtonGroupItems* Items() const { return FItems.get(); }
  void SetItems(TcxButtonGroupItems* Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // The effective number of columns for the items (at least 1).
  virtual int GetButtonGroupColumnCount();
  int GetFeatureFlags() override { return TcxCustomGroupBoxProperties::GetFeatureFlags() | 2; }
  int GetOperationFlags() override { return FItems->Count() > 0 ? 1455 : 1423; }
  void Assign(TPersistent* Source) override;

protected:
  virtual std::unique_ptr<TcxButtonGroupItems> CreateItems();
  void InitItems() { FItems = CreateItems(); }

private:
  int FColumns = 1;
  std::unique_ptr<TcxButtonGroupItems> FItems;
  bool FWordWrap = false;
};

class TcxCustomRadioGroupProperties : public TcxCustomButtonGroupProperties {
  BX_CLASS(TcxCustomRadioGroupProperties, TcxCustomButtonGroupProperties)
public:
  explicit TcxCustomRadioGroupProperties(TPersistent* AOwner);
  TcxRadioGroupItems* Items() const { return static_cast<TcxRadioGroupItems*>(TcxCustomButtonGroupProperties::Items()); }
  void SetItems(TcxRadioGroupItems* Value) { TcxCustomButtonGroupProperties::SetItems(Value); }
  const String& DefaultCaption() const { return FDefaultCaption; }
  void SetDefaultCaption(const String& Value);
  const Variant& DefaultValue() const { return FDefaultValue; }
  void SetDefaultValue(const Variant& Value);
  // The first item whose Value (or, for a Null value, whose caption) is the edit value; -1 none.
  int GetItemIndexByValue(const Variant& AEditValue);
  // The edit value of an item (its Value, else its caption; DefaultValue for -1).
  Variant GetEditValueByIndex(int AIndex);

  bool HasOwnChangeEvent() override { return true; }
  bool CanCompareEditValue() override { return true; }
  bool KeepsEntryValue() override { return true; }
  bool CompareDisplayValues(const Variant& AValue1, const Variant& AValue2) override;
  int GetOperationFlags() override { return TcxCustomButtonGroupProperties::GetOperationFlags() | 0x210; }
  void GetValueDisplayText(const Variant& AEditValue, String& AText) override;
  void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditing) override;
  TClass GetContainerClass() override;
  TcxCustomEditViewDataClass GetViewDataClass() override;
  TClass GetViewInfoClass() override;
  void Assign(TPersistent* Source) override;

protected:
  std::unique_ptr<TcxButtonGroupItems> CreateItems() override;

private:
  String FDefaultCaption;
  Variant FDefaultValue = Null();
};

// ---- Painted view (cells and printouts: no child windows) --------------------------------------------------

// One item as painted: bounds, place, caption, button style, state, look.
struct TcxRadioGroupButtonViewInfo {
  TRect Bounds{};
  int Column = 0, Row = 0;
  String Caption;
  TcxEditButtonStyle ButtonStyle = bts3D;
  TcxButtonState State = cxbsNormal;
  bool Native = false, Transparent = false;
  int ThemePart = 2, ThemeState = 1;
};

class TcxCustomRadioGroupViewInfo : public TcxGroupBoxViewInfo {
  BX_CLASS(TcxCustomRadioGroupViewInfo, TcxGroupBoxViewInfo)
public:
  explicit TcxCustomRadioGroupViewInfo(TObject* AOwner = nullptr) : TcxGroupBoxViewInfo(AOwner) {}
  std::vector<TcxRadioGroupButtonViewInfo> Items;
  int ItemIndex = -1;  // the checked item
  // Left, vertically centred, prefix shown, single line; the word-wrap set after width-limited
  // measuring with WordWrap.
  int CaptionFlags = 0;
  TSize GlyphSize{};
  bool PaintsItems = true;  // false where child windows show the items
  bool ItemsDesigning = false;

  void PaintFrameAndBackground(TcxCanvas& ACanvas) override;
  void Offset(int DX, int DY) override;
  // The glyph rectangle of an item.
  TRect GlyphRectOf(int AIndex) const;
  void PaintItem(TcxCanvas& ACanvas, int AIndex);
};

class TcxCustomRadioGroupViewData : public TcxGroupBoxViewData {
  BX_CLASS(TcxCustomRadioGroupViewData, TcxGroupBoxViewData)
public:
  using TcxGroupBoxViewData::TcxGroupBoxViewData;
  // Set by width-limited measuring with WordWrap: the view's captions wrap.
  bool WordWrapCaptions = false;
  void EditValueToDrawValue(TcxCanvas& ACanvas, const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) override;
  void CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent, TcxCustomEditViewInfo* AViewInfo,
                         TShiftState AShift, int AButton, const TPoint& P) override;
  void GetContentSize(TcxCanvas& ACanvas, const Variant& AEditValue, TSize& ASize,
                      const TcxEditSizeProperties& AEditSizeProperties) override;
  // The button style of the items: in place by the look and feel, standalone by the border.
  TcxEditButtonStyle ItemButtonStyle();

private:
  int FCheckedIndex = -1;
  bool FHasValue = false;
};

class TcxRadioGroupProperties : public TcxCustomRadioGroupProperties {
  BX_CLASS(TcxRadioGroupProperties, TcxCustomRadioGroupProperties)
public:
  static void PublishProperties(TPublisher<TcxRadioGroupProperties>& P);
  explicit TcxRadioGroupProperties(TPersistent* AOwner) : TcxCustomRadioGroupProperties(AOwner) {}
};

class TcxCustomRadioGroup;

// A radio group's child button: in place, native look and transparency are the group's; its
// focus and clicks select the group's item.
class TcxCustomRadioGroupButton : public TcxRadioButton, public IcxContainerInnerControl {
  BX_CLASS(TcxCustomRadioGroupButton, TcxRadioButton)
public:
  TcxCustomRadioGroupButton(TComponent* AOwner, TcxCustomRadioGroup* AGroup);
  ~TcxCustomRadioGroupButton() override;
  TcxCustomRadioGroup* Group() const { return FGroup; }
  int Column() const { return FColumn; }
  int Row() const { return FRow; }
  void SetColumnAndRow(int AColumn, int ARow) {
    FColumn = AColumn;
    FRow = ARow;
  }
  bool IsInplace() override;
  bool IsNativeStyle() override;
  bool IsTransparent() override;
  bool UsesParentThemedBackground() override;
  bool CanFocus() override;
  void Dispatch(TMessage& Message) override;
  // A left press or double click on a child of a group in automatic drag mode drags the group.
  void WndProc(TMessage& Message) override;
  void Click() override;
  // Actions the button does not handle itself go to the group's data binding.
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;
  // IcxContainerInnerControl
  TWinControl* GetControl() override { return this; }
  TcxContainer* GetControlContainer() override;

protected:
  bool IsGroupChild() override { return true; }
  // The group's own background, drawn with the origin moved to this button's place.
  void PaintParentBackground(TcxCanvas& ACanvas) override;
  void DoEnter() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(uint32_t& Key) override;
  // The mouse and dragging over a child reach the group too, in the group's coordinates.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, int X, int Y) override;

private:
  friend class TcxCustomRadioGroup;
  TcxCustomRadioGroup* FGroup;
  int FColumn = 0, FRow = 0;
};

class TcxCustomRadioGroup : public TcxCustomGroupBox {
  BX_CLASS(TcxCustomRadioGroup, TcxCustomGroupBox)
public:
  explicit TcxCustomRadioGroup(TComponent* AOwner);
  ~TcxCustomRadioGroup() override;

  TcxCustomRadioGroupProperties* Properties() const {
    return static_cast<TcxCustomRadioGroupProperties*>(TcxCustomEdit::Properties());
  }
  TcxCustomRadioGroupProperties* ActiveProperties() {
    return static_cast<TcxCustomRadioGroupProperties*>(GetEffectiveProperties());
  }
  int ItemIndex();
  void SetItemIndex(int Value);
  int ButtonCount() const { return int(FButtons.size()); }
  TcxCustomRadioGroupButton* Buttons(int AIndex) const { return FButtons[size_t(AIndex)]; }
  // The layout of the children for the current size.
  TcxButtonGroupLayout CalculateLayout();
  // Brings the children in step with the items and places them.
  void UpdateButtons();
  void PlaceButtons();

  TClass GetPropertiesClass() override { return TcxRadioGroupProperties::StaticClass(); }
  void ApplyEditValue(const Variant& Value, bool AIsUserAction) override;
  void ClearEditValue() override { SetItemIndex(-1); }
  // A click that activates the group in a cell goes on to the child under it.
  void ActivateInplaceByMouse(TShiftState AShift, int X, int Y, TcxCustomEditData*& AEditData) override;
  bool Focused() const override;
  // The group's focus is a button's: the checked one's or, with nothing chosen, the first
  // enabled one's (which so chooses its item, as any button does that takes the focus). The
  // group window itself shows no focus mark, and its arrows would lead out of the group.
  void SetFocus() override;
  void Loaded() override;
  void Dispatch(TMessage& Message) override;
  // The child buttons are the group's own parts, never written to form data.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  // Without TabStop the group leaves the tab order; with an item chosen (or a child focused
  // while none is) its enabled children stand in it, in item order, and when the checked one is
  // enabled (or nothing is chosen) they stand for the group.
  void GetTabOrderList(std::vector<TWinControl*>& List) override;
  // Every child drags and docks as the group does.
  void SetDragMode(TDragMode Value) override;
  void SetDragKind(TDragKind Value) override;

protected:
  friend class TcxCustomRadioGroupButton;
  void ApplyEditValueWithIndex(const Variant& Value, int AIndex, bool AIsUserAction);
  void HandlePropertiesChanged(TObject* Sender) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void Resize() override;
  // The children stay where the columns put them.
  void FlipOwnChildren() override {}
  void SyncButtonCount();
  // A child entered while unchecked: its item is chosen as the user's edit.
  void ButtonEntered(TcxCustomRadioGroupButton* AButton);
  // Whether a click on a child may go through to it.
  bool MayClickButton(TcxCustomRadioGroupButton* AButton);
  void ButtonClicked(TcxCustomRadioGroupButton* AButton);
  // Arrow navigation between the children; true when the focus moved.
  bool MoveFocus(uint16_t Key);
  // The button that takes the group's focus (see SetFocus); none when the checked one is disabled.
  TcxCustomRadioGroupButton* FocusButton();

private:
  std::vector<TcxCustomRadioGroupButton*> FButtons;
  int FLoadedItemIndex = -1;
  bool FUpdatingButtons = false;
  bool FClickingButton = false;
};

class TcxRadioGroup : public TcxCustomRadioGroup {
  BX_CLASS(TcxRadioGroup, TcxCustomRadioGroup)
public:
  static void PublishProperties(TPublisher<TcxRadioGroup>& P);
  explicit TcxRadioGroup(TComponent* AOwner) : TcxCustomRadioGroup(AOwner) {}
  TcxRadioGroupProperties* Properties() const {
    return static_cast<TcxRadioGroupProperties*>(TcxCustomEdit::Properties());
  }
  void SetProperties(TcxRadioGroupProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
};

// The editor kind "RadioGroup" in the registry of editor kinds (left to the start-up
// registrations to call).
void cxRadioGroupRegister();
void cxRadioGroupUnregister();
