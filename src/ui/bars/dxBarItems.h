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
#include "platform/vcl/Menus.h"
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

  // ---- Refreshes pushed to the controls of the links ----
  virtual void CaptionChanged();
  // The collections holding the item's links look them up again (caption, shortcut, action or
  // drop-down changed).
  void InvalidateLinkIndexes();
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
  void SetCaption(const String& Value) override;
  void SetChecked(bool Value) override;
  void SetEnabled(bool Value) override;
  void SetHint(const String& Value) override;
  void SetImageIndex(int Value) override;
  void SetShortCut(TShortCut Value) override;
  void SetVisible(bool Value) override;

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

// An item that shows a window of its own in its control (edits, combos).
class TdxBarWindowItem : public TdxBarItem {
  BX_CLASS(TdxBarWindowItem, TdxBarItem)
public:
  explicit TdxBarWindowItem(TComponent* AOwner) : TdxBarItem(AOwner) {}
  bool IsShortCutClickable() const override { return false; }
  const String& Text() const { return FText; }
  virtual void SetText(const String& Value) { FText = Value; }
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  // The user confirmed the text (Sender, Text).
  Event<void(TObject* Sender, const String& AText)> OnAcceptText;

protected:
  String FText;
  int FWidth = 100;
};

class TdxBarEdit : public TdxBarWindowItem {
  BX_CLASS(TdxBarEdit, TdxBarWindowItem)
public:
  static void PublishProperties(TPublisher<TdxBarEdit>& P);
  explicit TdxBarEdit(TComponent* AOwner) : TdxBarWindowItem(AOwner) {}
};

class TdxBarCustomCombo : public TdxBarEdit {
  BX_CLASS(TdxBarCustomCombo, TdxBarEdit)
public:
  explicit TdxBarCustomCombo(TComponent* AOwner) : TdxBarEdit(AOwner) {}
  // Its list window is open.
  bool IsDroppedDown() const { return FDroppedDown; }
  void SetDroppedDown(bool Value) { FDroppedDown = Value; }

protected:
  bool FDroppedDown = false;
};

class TCustomdxBarCombo : public TdxBarCustomCombo {
  BX_CLASS(TCustomdxBarCombo, TdxBarCustomCombo)
public:
  explicit TCustomdxBarCombo(TComponent* AOwner);
  ~TCustomdxBarCombo() override;
  TStrings* ComboItems() const { return FItems.get(); }
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);

private:
  std::unique_ptr<TStrings> FItems;
  int FItemIndex = -1;
};

class TdxBarCombo : public TCustomdxBarCombo {
  BX_CLASS(TdxBarCombo, TCustomdxBarCombo)
public:
  static void PublishProperties(TPublisher<TdxBarCombo>& P);
  explicit TdxBarCombo(TComponent* AOwner) : TCustomdxBarCombo(AOwner) {}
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
  TNotifyEvent OnPopup;
  TNotifyEvent OnCloseUp;

protected:
  std::unique_ptr<TdxBarItemLinks> FItemLinks;
  TdxBar* FDetachingBar = nullptr;
};

class TdxBarSubItem : public TCustomdxBarSubItem {
  BX_CLASS(TdxBarSubItem, TCustomdxBarSubItem)
public:
  static void PublishProperties(TPublisher<TdxBarSubItem>& P);
  explicit TdxBarSubItem(TComponent* AOwner) : TCustomdxBarSubItem(AOwner) {}
};

// Items whose links are made from other content (a list of strings, another item's links).
class TdxBarContainerItem : public TCustomdxBarSubItem {
  BX_CLASS(TdxBarContainerItem, TCustomdxBarSubItem)
public:
  explicit TdxBarContainerItem(TComponent* AOwner) : TCustomdxBarSubItem(AOwner) {}
};

class TdxBarListItem : public TdxBarContainerItem {
  BX_CLASS(TdxBarListItem, TdxBarContainerItem)
public:
  explicit TdxBarListItem(TComponent* AOwner) : TdxBarContainerItem(AOwner) {}
};

// The items of the quick-customization menus and of an MDI child's system menu (made by the
// bar system itself, never offered to the user).
class TdxBarQuickCustExtButton : public TdxBarButton {
  BX_CLASS(TdxBarQuickCustExtButton, TdxBarButton)
public:
  explicit TdxBarQuickCustExtButton(TComponent* AOwner) : TdxBarButton(AOwner) {}
};

class TdxBarQuickCustItem : public TdxBarButton {
  BX_CLASS(TdxBarQuickCustItem, TdxBarButton)
public:
  explicit TdxBarQuickCustItem(TComponent* AOwner) : TdxBarButton(AOwner) {}
};

class TdxBarQuickSubItem : public TdxBarSubItem {
  BX_CLASS(TdxBarQuickSubItem, TdxBarSubItem)
public:
  explicit TdxBarQuickSubItem(TComponent* AOwner) : TdxBarSubItem(AOwner) {}
};

class TSystemMenuSubItem : public TCustomdxBarSubItem {
  BX_CLASS(TSystemMenuSubItem, TCustomdxBarSubItem)
public:
  explicit TSystemMenuSubItem(TComponent* AOwner) : TCustomdxBarSubItem(AOwner) {}
  // The MDI child window whose system menu the item stands for.
  HWND ChildWindow() const { return FChildWindow; }
  void SetChildWindow(HWND Value) { FChildWindow = Value; }

private:
  HWND FChildWindow = nullptr;
};
