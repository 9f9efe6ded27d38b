#pragma once
// Popup menus of the bar manager: a context menu made of item links and shown by the manager's
// menu window; the links that attach such menus to ordinary controls of the form (right click,
// Apps, Shift+F10 and the menu items' shortcuts); and the two background bitmaps of the bars
// and sub-menus.

#include <memory>

#include "platform/classes/Classes.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Windows.h"
#include "platform/vcl/Graphics.h"
#include "ui/bars/dxBarTypes.h"

class TcxObjectLink;

class TWinControl;
struct TMessage;

class TdxBarPopupMenu : public TComponent {
  BX_CLASS(TdxBarPopupMenu, TComponent)
public:
  static void PublishProperties(TPublisher<TdxBarPopupMenu>& P);
  // Raises Exception "There are no TdxBarManagers available" when no manager lives; takes the
  // manager of its owner form, else the first manager.
  explicit TdxBarPopupMenu(TComponent* AOwner);
  ~TdxBarPopupMenu() override;

  TdxBarManager* BarManager() const { return FBarManager; }
  // An empty value is ignored (unless the menu is being destroyed).
  void SetBarManager(TdxBarManager* Value);
  TdxBarItemLinks* ItemLinks() const { return FItemLinks.get(); }
  void SetItemLinks(TdxBarItemLinks* Value);
  int BarSize() const { return FBarSize; }
  void SetBarSize(int Value) { FBarSize = Value < 0 ? 0 : Value; }
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value);
  bool UseOwnFont() const { return FUseOwnFont; }
  void SetUseOwnFont(bool Value);
  bool UseRecentItems() const { return FUseRecentItems; }
  void SetUseRecentItems(bool Value);
  TBitmap* BackgroundBitmap() const { return FBackgroundBitmap.get(); }
  void SetBackgroundBitmap(TBitmap* Value);
  TNotifyEvent OnCloseUp;
  TNotifyEvent OnPopup;
  TdxBarPaintSubMenuBarEvent OnPaintBar;

  // Shows the menu at the screen point; outside drop-down mode it returns once the menu closed.
  // A handler that frees the menu (or its manager) ends the wait quietly.
  void Popup(int X, int Y);
  void PopupEx(int X, int Y, const TRect* AExcludeRect, bool AAllowAnimation, int AButtonHeight, int AButtonWidth);
  // Drop-down mode: set by a drop-down button while it opens the menu (Popup returns at once).
  void SetDropDownMode(bool Value) { FDropDownMode = Value; }
  // The link of the drop-down button that opened the menu (null otherwise).
  // The link of the drop-down button this menu drops from, while it is open (null once that
  // link is gone).
  TdxBarItemLink* DropDownLink() const;
  void SetDropDownLink(TdxBarItemLink* Value);
  void SetParentBarControl(TCustomdxBarControl* Value) { FParentBarControl = Value; }
  bool FindShortCut(TShortCut AShortCut);
  // The key message's shortcut (Shift and Ctrl from the key state, Alt from the context bit).
  bool IsShortCutKey(const TMessage& AMessage);
  bool IsShown() const { return FPoppedUp; }
  TdxBarSubMenuControl* MenuWindow() const;
  void ManagerFontChanged();
  virtual void DoPaintBar(TCanvas* ACanvas, const TRect& R);

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  void FontChanged(TObject* Sender);
  void BuildRotatedFont();
  bool FDropDownMode = false;
  std::unique_ptr<TBitmap> FBackgroundBitmap;
  TdxBarManager* FBarManager = nullptr;
  int FBarSize = 0;
  HFONT FRotatedFont = nullptr;
  std::unique_ptr<TFont> FFont;
  bool FFontGuard = false;
  std::unique_ptr<TdxBarItemLinks> FItemLinks;
  TRect FExcludeRect{};
  bool FHasExcludeRect = false;
  TCustomdxBarControl* FParentBarControl = nullptr;
  TcxObjectLink* FDropDownLink = nullptr;
  int FButtonWidth = 0, FButtonHeight = 0;
  bool FPoppedUp = false;
  bool FAllowAnimation = true;
  bool FUseOwnFont = false;
  bool FUseRecentItems = false;
};

class TdxBarPopupMenuLink : public TCollectionItem {
  BX_CLASS(TdxBarPopupMenuLink, TCollectionItem)
public:
  static void PublishProperties(TPublisher<TdxBarPopupMenuLink>& P);
  explicit TdxBarPopupMenuLink(TCollection* Collection) : TCollectionItem(Collection) {}
  void Assign(TPersistent* Source) override;
  TdxBarManager* BarManager() const;

  TWinControl* Control() const { return FControl; }
  // A control of a form that has another manager is refused (the link keeps none).
  void SetControl(TWinControl* Value);
  void ClearControl() { FControl = nullptr; }
  TdxBarPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TdxBarPopupMenu* Value);
  void ClearPopupMenu() { FPopupMenu = nullptr; }
  bool ProcessChildren() const { return FProcessChildren; }
  void SetProcessChildren(bool Value) { FProcessChildren = Value; }
  TdxBarPopupMenuLinkActionEvent OnAction;

  // Shows the menu for a window of the control at a screen point (X = -1: the keyboard's
  // request, at the caret or the window's origin); true when shown or handled by the control.
  bool ShowForWindow(HWND AWnd, TPoint APoint);
  // Runs the menu's item with the shortcut; true when one ran.
  bool RunShortCut(TShortCut AShortCut);

private:
  TWinControl* FControl = nullptr;
  TdxBarPopupMenu* FPopupMenu = nullptr;
  bool FProcessChildren = true;
};

class TdxBarPopupMenuLinks : public TCollection {
  BX_CLASS(TdxBarPopupMenuLinks, TCollection)
public:
  explicit TdxBarPopupMenuLinks(TdxBarManager* ABarManager);
  TdxBarPopupMenuLink* Items(int Index) const { return ItemsAs<TdxBarPopupMenuLink>(Index); }
  TdxBarPopupMenuLink* Add() { return static_cast<TdxBarPopupMenuLink*>(TCollection::Add()); }
  TPersistent* GetOwner() const override;
  TdxBarManager* BarManager() const { return FBarManager; }
  // The control's own links first, then its parents' links with ProcessChildren; the first
  // that shows ends the search (nothing at design time).
  bool LinkForControl(TWinControl* AControl, HWND AWnd, TPoint APoint);
  bool LinkForShortCut(TWinControl* AFocusedControl, TShortCut AShortCut);

private:
  TdxBarManager* FBarManager;
};

class TdxBarBackgrounds : public TPersistent {
  BX_CLASS(TdxBarBackgrounds, TPersistent)
public:
  static void PublishProperties(TPublisher<TdxBarBackgrounds>& P);
  explicit TdxBarBackgrounds(TdxBarManager* ABarManager);
  ~TdxBarBackgrounds() override;
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;
  TBitmap* Bar() const { return FBar.get(); }
  // A change of the bars' background applies the manager's style again.
  void SetBar(TBitmap* Value);
  TBitmap* SubMenu() const { return FSubMenu.get(); }
  void SetSubMenu(TBitmap* Value);

private:
  void BarChanged(TObject* Sender);
  std::unique_ptr<TBitmap> FBar, FSubMenu;
  TdxBarManager* FBarManager;
};
