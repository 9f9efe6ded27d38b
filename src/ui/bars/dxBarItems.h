#pragma once
// The command items of the bar manager: TdxBarItem (a caption, hint, glyph, shortcut, enabled
// state, visibility and click handler that never draws itself), the push, check and drop-down
// button, the window items (edit, combos), the sub-menu items and the container items. Each
// placement of an item is a link (dxBarItemLinks.h); each shown link owns one item control
// (dxBarItemControls.h) of the class the registry gives for the item's class.
//
// What the bar system's other parts rely on is here with its behaviour: registration with the
// manager, the links, the effective enabled and visible state, the click chain, shortcuts,
// accelerators, the check state of buttons and the containment check of sub-items.

#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/Lists.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Windows.h"
#include "ui/bars/dxBarTypes.h"

class TBitmap;
class TCustomImageList;
class TdxBarItemActionLink;

class TdxBarItem : public TComponent {
  BX_CLASS(TdxBarItem, TComponent)
public:
  static void PublishProperties(TPublisher<TdxBarItem>& P);
  // Binds the item to the manager of its owner form, else to the first manager there is.
  explicit TdxBarItem(TComponent* AOwner);
  ~TdxBarItem() override;

  TdxBarManager* BarManager() const { return FBarManager; }
  // Moves the item to another manager's item list.
  void SetBarManager(TdxBarManager* Value);
  // The item's position in its manager's item list (kept by the manager).
  int IndexInManager() const { return FIndexInManager; }

  // ---- Published ----
  TBasicAction* Action() const;
  void SetAction(TBasicAction* Value);
  TdxBarItemAlign Align() const { return FAlign; }
  void SetAlign(TdxBarItemAlign Value);
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  int Category() const { return FCategory; }
  void SetCategory(int Value);
  const String& Description() const { return FDescription; }
  void SetDescription(const String& Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value);
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int Value) { FHelpContext = Value; }
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value) { FHint = Value; }
  int ImageIndex() const { return FImageIndex; }
  virtual void SetImageIndex(int Value);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value);
  TdxBarItemVisible Visible() const { return FVisible; }
  void SetVisible(TdxBarItemVisible Value);
  TdxBarItemVisible LoadedVisible() const { return FLoadedVisible; }
  // The manager's Loaded: the Visible read from the form takes effect. The manager finishes
  // loading before its items do, so this must not wait for the item's own loading to end.
  void ApplyLoadedVisible();
  TNotifyEvent OnClick;
  TNotifyEvent OnDestroy;

  // ---- State the other parts ask ----
  // Enabled, or any item with a category while the manager customizes at run time.
  bool GetEnabled() const;
  // Visible ivAlways (with content, or while customizing), or ivInCustomizing while customizing.
  bool IsVisible() const;
  bool IsAvailable() const { return IsVisible(); }
  // Some link has an item control.
  bool HasControls() const;
  int LinkCount() const { return int(FLinks.size()); }
  TdxBarItemLink* Links(int Index) const { return FLinks[size_t(Index)]; }
  // The first link whose control is selected in its bar (a sub-item: the link whose menu is open).
  virtual TdxBarItemLink* SelectedLink() const;
  // The link whose control runs Click (null otherwise).
  TdxBarItemLink* ClickItemLink() const { return FClickItemLink; }
  void SetClickItemLink(TdxBarItemLink* Value) { FClickItemLink = Value; }

  // ---- Overridable answers ----
  virtual void BarManagerChanged() {}
  // Whether a shortcut may run the item now (window items and sub-menus answer False).
  virtual bool IsShortCutClickable() const { return true; }
  // Whether the item's accelerator may select the link (the item is enabled).
  virtual bool CanSelectByAccelerator(TdxBarItemLink* ALink) const { return GetEnabled(); }
  virtual bool HasContent() const { return true; }
  virtual void BarRemoved(TdxBar* ABar) {}
  virtual bool UsesHotImage() const;
  virtual bool UsesLargeImage() const;
  virtual TCustomImageList* GetImages() const;
  // False when AItem is a sub-item that is AOwner or holds it in its links (at any depth), or a
  // button whose drop-down menu's links hold AOwner.
  static bool CanAddToLinks(TObject* AOwner, TdxBarItem* AItem);

  // The caption without its first "&" and then its first "...".
  String GetHintCaption() const;
  // The short part of the hint (before "|") is the hint caption.
  bool IsHintFromCaption() const;
  TdxBarItemActionLink* ActionLink() const { return FActionLink.get(); }
  // The image index the action compares with (the item's own here).
  virtual int GetActionImageIndex() const { return FImageIndex; }
  virtual void SetActionImageIndex(int Value) { SetImageIndex(Value); }
  // Whether a published value is written to the form: not while the action link supplies it.
  bool IsCaptionStored() const;
  bool IsEnabledStored() const;
  bool IsHelpContextStored() const;
  bool IsHintStored() const;
  bool IsVisibleStored() const;
  bool IsImageIndexStored() const;
  bool IsShortCutStored() const;
  bool IsOnClickStored() const;

  // ---- Refreshes pushed to the controls of the links ----
  virtual void CaptionChanged();
  // The collections holding the item's links look them up again (caption, shortcut, action or
  // drop-down changed).
  void InvalidateLinkIndexes();
  // The item follows an action now, or no longer.
  void ActionLinkChanged();
  virtual void EnabledChanged();
  virtual void GlyphChanged();
  virtual void ShortCutChanged();
  virtual void VisibleChanged();
  void ImageChanged() { GlyphChanged(); }
  void HotImageChanged() { GlyphChanged(); }
  void LargeImageChanged() { GlyphChanged(); }

  // ---- The click chain ----
  // Nothing while disabled; else the manager's OnClickItem, then DoClick, with exceptions
  // handed to the application's handler.
  virtual void Click();
  virtual void DoClick();
  // A shortcut found the item.
  virtual void ShortCutClick();

  // ---- TComponent ----
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void ReadState(TReader* Reader) override;
  bool HasParent() const override { return FCategory >= 0; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void AssignTo(TPersistent* Dest) override;
  void ActionChange(TObject* Sender, bool CheckDefaults);

protected:
  friend class TdxBarItemLink;
  friend class TdxBarManager;
  friend class TdxBarManagerCategories;
  friend class TdxBarItemLinks;
  void AddLink(TdxBarItemLink* ALink);
  void RemoveLink(TdxBarItemLink* ALink);
  void UnbindManager();
  void DoActionChange(TObject* Sender);

  TdxBarManager* FBarManager = nullptr;
  int FIndexInManager = -1;
  std::unique_ptr<TdxBarItemActionLink> FActionLink;
  TdxBarItemAlign FAlign = iaLeft;
  String FCaption, FDescription, FHint;
  int FCategory = -1;
  TdxBarItemLink* FClickItemLink = nullptr;
  bool FEnabled = true;
  std::unique_ptr<TBitmap> FGlyph;
  int FHelpContext = 0;
  int FImageIndex = -1;
  std::vector<TdxBarItemLink*> FLinks;
  TShortCut FShortCut = 0;
  TdxBarItemVisible FVisible = ivAlways, FLoadedVisible = ivAlways;
  bool FLoadedVisiblePending = false;  // a Visible read from the form waits for the manager
  bool FActionChanging = false;

private:
  void GlyphBitmapChanged(TObject* Sender);
};

// Copies an action's caption, check state, enabled state, hint, image, shortcut, visibility and
// execution into its item.
class TdxBarItemActionLink : public TActionLink {
  BX_CLASS(TdxBarItemActionLink, TActionLink)
public:
  explicit TdxBarItemActionLink(TObject* AClient) : TActionLink(AClient) { AssignClient(AClient); }
  TdxBarItem* Client() const { return FClient; }
  // An aspect is linked while the item's value still equals the action's (the hint also while
  // it follows the caption; the checked state only on buttons).
  bool IsCaptionLinked() const override;
  bool IsCheckedLinked() const override;
  bool IsEnabledLinked() const override;
  bool IsHelpContextLinked() const override;
  bool IsHintLinked() const override;
  bool IsImageIndexLinked() const override;
  bool IsShortCutLinked() const override;
  bool IsVisibleLinked() const override;
  bool IsOnExecuteLinked() const override;
  // Each setter changes the item only while the aspect is linked.
  void SetCaption(const String& Value) override;
  void SetChecked(bool Value) override;
  void SetEnabled(bool Value) override;
  void SetHelpContext(int Value) override;
  void SetHint(const String& Value) override;
  void SetImageIndex(int Value) override;
  void SetShortCut(TShortCut Value) override;
  void SetVisible(bool Value) override;
  void SetOnExecute(TNotifyEvent Value) override;

protected:
  void AssignClient(TObject* AClient) override;

private:
  TdxBarItem* FClient = nullptr;
};

class TdxBarButton : public TdxBarItem {
  BX_CLASS(TdxBarButton, TdxBarItem)
public:
  static void PublishProperties(TPublisher<TdxBarButton>& P);
  explicit TdxBarButton(TComponent* AOwner);
  // Down is written to the form unless the action's checked state supplies it.
  bool IsDownStored() const;

  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value);
  TdxBarButtonStyle ButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(TdxBarButtonStyle Value);
  bool CloseSubMenuOnClick() const { return FCloseSubMenuOnClick; }
  void SetCloseSubMenuOnClick(bool Value) { FCloseSubMenuOnClick = Value; }
  // Only a bsChecked button goes down; in a group the last down button stays down unless
  // AllowAllUp, and a button going down releases the group's other one.
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  bool DropDownEnabled() const { return FDropDownEnabled; }
  void SetDropDownEnabled(bool Value);
  TdxBarPopupMenu* DropDownMenu() const { return FDropDownMenu; }
  void SetDropDownMenu(TdxBarPopupMenu* Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  bool Lowered() const { return FLowered; }
  void SetLowered(bool Value) { FLowered = Value; }
  TdxBarPaintStyle PaintStyle() const { return FPaintStyle; }
  void SetPaintStyle(TdxBarPaintStyle Value);
  bool UnclickAfterDoing() const { return FUnclickAfterDoing; }
  void SetUnclickAfterDoing(bool Value) { FUnclickAfterDoing = Value; }
  // Whether the button may show its own paint style (True for buttons).
  bool AllowsOwnPaintStyle() const { return true; }
  virtual void DownChanged();
  // Pops the drop-down menu up at the screen point for the button's control: below it, or
  // beside it from a menu or a vertical toolbar, keeping clear of the control's rectangle.
  void DropDown(TdxBarItemControl* AControl, int X, int Y, bool AByMouse);

  void ShortCutClick() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  bool FAllowAllUp = false;
  TdxBarButtonStyle FButtonStyle = bsDefault;
  bool FCloseSubMenuOnClick = true;
  bool FDown = false;
  bool FDropDownEnabled = true;
  TdxBarPopupMenu* FDropDownMenu = nullptr;
  int FGroupIndex = 0;
  bool FLowered = false;
  TdxBarPaintStyle FPaintStyle = psStandard;
  bool FUnclickAfterDoing = true;
};

// ---- Window items: an editor in a toolbar or menu -----------------------------------------------------
// The text value lives in the item; each link's control hosts a native editor window that shows
// only while the link is being edited (the painter draws the value otherwise).
class TdxBarWinControl;
class TdxBarCustomCombo;
class TdxBarComboControl;
class TdxBarDropDownListBox;

class TdxBarWindowItem : public TdxBarItem {
  BX_CLASS(TdxBarWindowItem, TdxBarItem)
public:
  static void PublishProperties(TPublisher<TdxBarWindowItem>& P);
  explicit TdxBarWindowItem(TComponent* AOwner) : TdxBarItem(AOwner) {}
  bool IsShortCutClickable() const override { return false; }
  // True: the value is shown but cannot be edited in place.
  bool HideEditor() const { return FHideEditor; }
  const String& Text() const { return FText; }
  // Stores the committed value; OnChange fires between two refreshes of the controls.
  virtual void SetText(const String& Value);
  // The editor's text while a link edits, else Text.
  String GetCurText() const;
  // The active link while its control edits, else null.
  TdxBarItemLink* EditingLink() const;
  // The link whose control shows or last showed the editor (the selected link of a bar).
  TdxBarItemLink* ActiveLink() const { return SelectedLink(); }
  // Opens the editor of the first link on a toolbar (only on visible bars when AOnlyVisible).
  virtual void ShowEditor(bool AOnlyVisible);

  TNotifyEvent OnChange;     // the committed value changed
  TNotifyEvent OnCurChange;  // the editor's text changed while typing
  TNotifyEvent OnEnter, OnExit;
  TKeyEvent OnKeyDown, OnKeyUp;
  TKeyPressEvent OnKeyPress;

  virtual void DoChange();
  virtual void DoCurChange();
  void DoEnter();
  void DoExit();
  void DoKeyDown(uint16_t& Key, TShiftState Shift);
  void DoKeyUp(uint16_t& Key, TShiftState Shift);
  void DoKeyPress(uint32_t& Key);
  // The controls of the links repaint (the value or the editor's text changed).
  void TextChanged();

protected:
  // Stores the value and notifies, changed or not.
  void ApplyText(const String& Value);
  bool FHideEditor = false;
  String FText;
};

class TdxBarEdit : public TdxBarWindowItem {
  BX_CLASS(TdxBarEdit, TdxBarWindowItem)
public:
  static void PublishProperties(TPublisher<TdxBarEdit>& P);
  explicit TdxBarEdit(TComponent* AOwner) : TdxBarWindowItem(AOwner) {}
  // 0: no limit; negative values are stored as 0 (applies to editors made afterwards).
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Value) { FMaxLength = Value < 0 ? 0 : Value; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  // The caption beside the editor on toolbars (menus always show it).
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool Value);
  // The editor's width; at least 20.
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  bool CanSelectByAccelerator(TdxBarItemLink* ALink) const override;
  // The combo control of the active link is dropped down.
  bool IsDroppedDown() const;
  // Draws the value into R of a bar (the painter's combo-list-item drawing).
  virtual void DrawValue(TCanvas* ACanvas, TdxBarItemControl* AControl, const TRect& R);
  // The bars of the links sized by the item rebuild.
  virtual void WidthChanged();

protected:
  int FMaxLength = 0;
  bool FReadOnly = false;
  bool FShowCaption = false;
  int FWidth = 100;
};

using TdxBarCheckKeyForDropDownWindowEvent =
    Event<void(TObject* Sender, uint16_t Key, TShiftState Shift, bool& AIsDropDownKey)>;
using TdxBarGetDropDownWindowEvent = Event<void(TObject* Sender, HWND& AWindow)>;
using TdxBarDrawItemEvent = Event<void(TdxBarCustomCombo* Sender, TCanvas* ACanvas, int AIndex, TRect ARect,
                                       TOwnerDrawState AState)>;
using TdxBarMeasureItemEvent = Event<void(TdxBarCustomCombo* Sender, int AIndex, int& AHeight)>;

class TCustomdxBarCombo : public TdxBarEdit {
  BX_CLASS(TCustomdxBarCombo, TdxBarEdit)
public:
  explicit TCustomdxBarCombo(TComponent* AOwner) : TdxBarEdit(AOwner) {}
  bool ShowEditor() const { return !FHideEditor; }
  void SetShowEditor(bool Value) { FHideEditor = !Value; }
  using TdxBarWindowItem::ShowEditor;
  // Whether a key goes to the open drop-down window: all but Tab, Enter and Esc.
  virtual bool IsDropDownKey(uint16_t Key, TShiftState Shift);
  // OnGetDropDownWindow's window (null: nothing drops down).
  virtual HWND GetDropDownWindow();
  virtual void InitDropDownWindow() {}
  // Shows the drop-down window at the screen point (X, Y), kept inside the work area.
  virtual void DropDown(int X, int Y);
  void AdjustDropDownPosition(int& X, int& Y);
  virtual void DropDownShown() {}
  virtual void CloseUp();

  TdxBarCheckKeyForDropDownWindowEvent OnCheckKeyForDropDownWindow;
  TNotifyEvent OnCloseUp, OnDropDown;
  TdxBarGetDropDownWindowEvent OnGetDropDownWindow;
};

class TdxBarCustomCombo : public TCustomdxBarCombo {
  BX_CLASS(TdxBarCustomCombo, TCustomdxBarCombo)
public:
  explicit TdxBarCustomCombo(TComponent* AOwner);
  ~TdxBarCustomCombo() override;
  void SetText(const String& Value) override;

  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int Value) { FDropDownCount = Value; }
  // 0 or less: as wide as the link (less the caption), at least the widest string.
  int DropDownWidth() const { return FDropDownWidth; }
  void SetDropDownWidth(int Value) { FDropDownWidth = Value; }
  // 0: the text height.
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value) { FItemHeight = Value; }
  int ItemIndex() const { return FItemIndex; }
  // Out of range gives -1 and an empty text; a new index fires OnChange even when its string
  // equals Text.
  virtual void SetItemIndex(int Value);
  TStrings* Items() const { return FItems.get(); }
  void SetItems(TStrings* Value);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  // True while the item draws its value in a bar.
  bool PaintingValue() const { return FPaintingValue; }
  TdxBarDropDownListBox* ListBox() const { return FListBox.get(); }

  TdxBarDrawItemEvent OnDrawItem;
  TdxBarMeasureItemEvent OnMeasureItem;

  virtual void DrawItem(int Index, const TRect& R, TOwnerDrawState State);
  virtual TCanvas* GetCanvas() const;
  virtual int GetDropDownWidth();
  virtual void MeasureItem(int Index, int& Height);
  virtual void GetItemWidth(int Index, int& Width);
  void DrawValue(TCanvas* ACanvas, TdxBarItemControl* AControl, const TRect& R) override;
  HWND GetDropDownWindow() override;
  void InitDropDownWindow() override;
  bool IsDropDownKey(uint16_t Key, TShiftState Shift) override;
  void DropDown(int X, int Y) override;
  void DropDownShown() override;
  void CloseUp() override;
  void DoCurChange() override;
  // The editing control's current string follows the typed text (a prefix match ignoring case).
  void SyncListWithText();
  // The first string sharing the longest prefix with AText (ignoring case); -1 for none.
  int FindPrefix(const String& AText) const;
  // The widest string, measured once per change of the strings or the font.
  int WidestItem();
  // The font the drop-down list measures and draws in.
  HFONT ListFontHandle() const;

protected:
  void ItemsChanged(TObject* Sender);
  int FDropDownCount = 8;
  int FDropDownWidth = 0;
  bool FPaintingValue = false;
  int FItemHeight = 0;
  int FItemIndex = -1;
  std::unique_ptr<TStringList> FItems;
  std::unique_ptr<TdxBarDropDownListBox> FListBox;
  bool FSorted = false;
  TCanvas* FDrawCanvas = nullptr;
  int FWidestItem = -1;
  HFONT FWidestFont = nullptr;
};

class TdxBarCombo : public TdxBarCustomCombo {
  BX_CLASS(TdxBarCombo, TdxBarCustomCombo)
public:
  static void PublishProperties(TPublisher<TdxBarCombo>& P);
  explicit TdxBarCombo(TComponent* AOwner) : TdxBarCustomCombo(AOwner) {}
};

// An item that opens a menu of its own links.
class TCustomdxBarSubItem : public TdxBarItem {
  BX_CLASS(TCustomdxBarSubItem, TdxBarItem)
public:
  explicit TCustomdxBarSubItem(TComponent* AOwner);
  ~TCustomdxBarSubItem() override;
  TdxBarItemLinks* ItemLinks() const { return FItemLinks.get(); }
  void SetItemLinks(TdxBarItemLinks* Value);
  bool IsShortCutClickable() const override { return false; }
  void BarManagerChanged() override;
  void Loaded() override;
  TdxBarItemLink* SelectedLink() const override;
  // Searches the sub-item's own links.
  bool FindShortCut(TShortCut AShortCut);
  // Sub-items register with the bar that serves as their detaching bar.
  void SetDetachingBar(TdxBar* ABar);
  TdxBar* DetachingBar() const { return FDetachingBar; }
  void BarRemoved(TdxBar* ABar) override;
  // A container regenerates the links it shows (nothing for plain sub-items).
  virtual void RefreshLinks() {}
  // Fired before the sub-menu opens; the system-menu item extends it.
  virtual void DoPopup();
  void DoCloseUp();
  void DoDetaching();
  // The sub-menu can be torn off into its DetachingBar.
  bool Detachable() const { return FDetachable; }
  void SetDetachable(bool Value) { FDetachable = Value; }
  // The detaching bar by its index in the manager's bars (-1: none; invalid values give -1).
  int DetachingBarIndex() const;
  void SetDetachingBarIndex(int Value);
  // The width of the side bar the sub-menu shows at its left (never negative), painted by
  // OnPaintBar.
  int BarSize() const { return FBarSize; }
  void SetBarSize(int Value) { FBarSize = Value < 0 ? 0 : Value; }
  virtual void DoPaintBar(TCanvas* ACanvas, const TRect& R);
  TNotifyEvent OnPopup;
  TNotifyEvent OnCloseUp;
  TNotifyEvent OnDetaching;
  TdxBarPaintSubMenuBarEvent OnPaintBar;

protected:
  std::unique_ptr<TdxBarItemLinks> FItemLinks;
  TdxBar* FDetachingBar = nullptr;
  bool FDetachable = false;
  int FBarSize = 0;
};

class TdxBarSubItem : public TCustomdxBarSubItem {
  BX_CLASS(TdxBarSubItem, TCustomdxBarSubItem)
public:
  static void PublishProperties(TPublisher<TdxBarSubItem>& P);
  explicit TdxBarSubItem(TComponent* AOwner) : TCustomdxBarSubItem(AOwner) {}
  // Links may be dragged into and out of its menu while customizing.
  bool AllowCustomizing() const { return FAllowCustomizing; }
  void SetAllowCustomizing(bool Value) { FAllowCustomizing = Value; }

private:
  bool FAllowCustomizing = true;
};

// Items whose links are made from other content when their menu opens (a list of strings,
// another item's links); the produced links stand for the container's own link.
class TCustomdxBarContainerItem : public TCustomdxBarSubItem {
  BX_CLASS(TCustomdxBarContainerItem, TCustomdxBarSubItem)
public:
  explicit TCustomdxBarContainerItem(TComponent* AOwner) : TCustomdxBarSubItem(AOwner) {}
  ~TCustomdxBarContainerItem() override;
  bool HasContent() const override { return bool(OnGetData); }
  // Adds the produced links to ALinks from position AIndex on, standing for ALink; AGetData
  // fires OnGetData first (with InGetData set, so filling the content updates nothing).
  virtual void AddListedItemLinks(TdxBarItemLinks* ALinks, int AIndex, TdxBarItemLink* ALink, bool AGetData);
  virtual void DeleteListedItemLinks(TdxBarItemLinks* ALinks, int AIndex) {}
  virtual void ClearData() { FNeedsClear = false; }
  virtual bool ReplacesLinkInMenus() const { return true; }
  virtual void ItemLinksChanged();
  // The content changed (outside OnGetData): the links are rebuilt, and every open menu that
  // shows links produced from the content makes them again.
  void ContentChanged();
  void MarkNeedsClear() { FNeedsClear = true; }
  bool NeedsClear() const { return FNeedsClear; }
  bool InGetData() const { return FInGetData; }
  TNotifyEvent OnGetData;

protected:
  bool FInGetData = false;
  bool FNeedsClear = false;
};

class TdxBarContainerItem : public TCustomdxBarContainerItem {
  BX_CLASS(TdxBarContainerItem, TCustomdxBarContainerItem)
public:
  explicit TdxBarContainerItem(TComponent* AOwner) : TCustomdxBarContainerItem(AOwner) {}
  bool HasContent() const override;
  void AddListedItemLinks(TdxBarItemLinks* ALinks, int AIndex, TdxBarItemLink* ALink, bool AGetData) override;
  void DeleteListedItemLinks(TdxBarItemLinks* ALinks, int AIndex) override;
  // No links: False; links without items: True; else some linked item is visible.
  bool HasVisibleLinks() const;
  // Its own links changed.
  void RefreshLinks() override { ItemLinksChanged(); }
};

// A list of strings shown as generated buttons, numbered "&1 " .. "&9 ", then "&A " on, with a
// check on the current string; a string "-" starts a group.
class TdxBarListItem : public TCustomdxBarContainerItem {
  BX_CLASS(TdxBarListItem, TCustomdxBarContainerItem)
public:
  static void PublishProperties(TPublisher<TdxBarListItem>& P);
  explicit TdxBarListItem(TComponent* AOwner);
  ~TdxBarListItem() override;
  bool HasContent() const override;
  // The index into Items (separators included).
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value) { FItemIndex = Value; }
  // The index among the strings that are not separators (-1 outside Items).
  int DataIndex() const;
  void SetDataIndex(int Value);
  TStrings* Items() const { return FItems.get(); }
  void SetItems(TStrings* Value);
  bool ShowCheck() const { return FShowCheck; }
  void SetShowCheck(bool Value) { FShowCheck = Value; }
  bool ShowNumbers() const { return FShowNumbers; }
  void SetShowNumbers(bool Value) { FShowNumbers = Value; }
  int ButtonCount() const { return int(FButtons.size()); }
  TdxBarButton* Buttons(int Index) const { return FButtons[size_t(Index)]; }
  virtual void GetDisplayText(const String& S, String& AText) { AText = S; }
  // The caption of the N-th entry (from 0) for a string.
  String EntryCaption(int N, const String& S);
  void AddListedItemLinks(TdxBarItemLinks* ALinks, int AIndex, TdxBarItemLink* ALink, bool AGetData) override;
  void DeleteListedItemLinks(TdxBarItemLinks* ALinks, int AIndex) override;
  void ClearData() override;
  void Click() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  void ItemsChanged(TObject* Sender);
  void ButtonClick(TObject* Sender);
  int NonSeparatorCount() const;
  int FItemIndex = -1;
  std::vector<TdxBarButton*> FButtons;
  std::unique_ptr<TStringList> FItems;
  bool FShowCheck = false;
  bool FShowNumbers = true;
};

// The items of the quick-customization menus and of an MDI child's system menu (made by the
// bar system itself, never offered to the user).
class TdxBarQuickCustExtButton : public TdxBarButton {
  BX_CLASS(TdxBarQuickCustExtButton, TdxBarButton)
public:
  explicit TdxBarQuickCustExtButton(TComponent* AOwner) : TdxBarButton(AOwner) {}
};

// One shared item lists every link of a toolbar in "Add or Remove Buttons": each of its links
// stands for a toolbar link (its source), and a click shows or hides that link.
class TdxBarQuickCustItem : public TdxBarButton {
  BX_CLASS(TdxBarQuickCustItem, TdxBarButton)
public:
  explicit TdxBarQuickCustItem(TComponent* AOwner) : TdxBarButton(AOwner) {}
  // The toolbar link ALink stands for (null for another item's link, or when it is gone).
  static TdxBarItemLink* SourceOf(const TdxBarItemLink* ALink);
  void Click() override;
};

class TcxObjectLink;
class TdxBarControl;

// "Add or Remove Buttons" of a toolbar's quick drop-down: opening it lists the toolbar's links.
class TdxBarQuickSubItem : public TdxBarSubItem {
  BX_CLASS(TdxBarQuickSubItem, TdxBarSubItem)
public:
  explicit TdxBarQuickSubItem(TComponent* AOwner) : TdxBarSubItem(AOwner) {}
  ~TdxBarQuickSubItem() override;
  // The toolbar whose links the menu lists (null once it is gone).
  TdxBarControl* OwnerBar() const;
  void SetOwnerBar(TdxBarControl* Value);
  void DoPopup() override;

private:
  friend class TdxBarQuickCustItem;
  void ResetClick(TObject* Sender);
  void ReleaseSources();
  TcxObjectLink* FOwnerBar = nullptr;
  // Weak links to the listed toolbar links (a listed link's Data points at its entry).
  std::vector<TcxObjectLink*> FSources;
};

class TSystemMenuSubItem : public TCustomdxBarSubItem {
  BX_CLASS(TSystemMenuSubItem, TCustomdxBarSubItem)
public:
  explicit TSystemMenuSubItem(TComponent* AOwner) : TCustomdxBarSubItem(AOwner) {}
  // The MDI child window whose system menu the item stands for.
  HWND ChildWindow() const { return FChildWindow; }
  void SetChildWindow(HWND Value) { FChildWindow = Value; }
  // Before the sub-menu opens its links are made again from the child's window menu: a
  // button per entry (the text after a tab its shortcut), a sub-item made the same way per
  // entry with a sub-menu, a separator starting a group.
  void DoPopup() override;

private:
  // A button of the menu: the child gets WM_SYSCOMMAND with the button's Tag.
  void EntryClick(TObject* Sender);
  HWND FChildWindow = nullptr;
};
