// Popup menus, the links that attach them to controls, and the bar backgrounds.

#include "ui/bars/dxBarPopupMenu.h"

#include "platform/gdi/Objects.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Keys.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxClasses.h"

// ---- TdxBarPopupMenu -----------------------------------------------------------------------------------

TdxBarPopupMenu::TdxBarPopupMenu(TComponent* AOwner) : TComponent(AOwner) {
  TdxBarManagerList* list = BarManagerList();
  if (!list || list->Count() == 0) throw Exception(TranslateResourceText("There are no TdxBarManagers available"));
  TdxBarManager* manager = nullptr;
  if (auto* form = dynamic_cast<TCustomForm*>(AOwner)) manager = ManagerOfForm(form);
  if (!manager) manager = list->Items(0);
  FFont = std::make_unique<TFont>();
  FFont->Assign(manager->Font());
  FFont->OnChange = TNotifyEvent(this, &TdxBarPopupMenu::FontChanged);
  FBackgroundBitmap = std::make_unique<TBitmap>();
  FItemLinks = std::make_unique<TdxBarItemLinks>(manager, this);
  FItemLinks->SetUseRecentItems(false);
  SetBarManager(manager);
}

TdxBarPopupMenu::~TdxBarPopupMenu() {
  Destroying();
  if (TCustomdxBarControl* window = FItemLinks ? FItemLinks->BarControl() : nullptr) {
    FItemLinks->SetBarControl(nullptr);
    window->SetItemLinks(nullptr);
    delete window;
  }
  ClearObjectLinks(this);
  ReleaseObjectLink(FDropDownLink);
  FItemLinks.reset();
  if (FFont) FFont->OnChange = nullptr;
  FFont.reset();
  if (FRotatedFont) DeleteObject(FRotatedFont);
  if (FBarManager) FBarManager->RemovePopupMenu(this);
  FBackgroundBitmap.reset();
}

void TdxBarPopupMenu::PublishProperties(TPublisher<TdxBarPopupMenu>& P) {
  using M = TdxBarPopupMenu;
  P.Property("BarManager", &M::BarManager, &M::SetBarManager);
  P.Property("BarSize", &M::BarSize, &M::SetBarSize).Default(0);
  P.Property("Font", &M::Font, &M::SetFont);
  P.Property("ItemLinks", &M::ItemLinks, &M::SetItemLinks);
  P.Property("UseOwnFont", &M::UseOwnFont, &M::SetUseOwnFont);
  P.Property("UseRecentItems", &M::UseRecentItems, &M::SetUseRecentItems).Default(false);
  P.Property("BackgroundBitmap", &M::BackgroundBitmap, &M::SetBackgroundBitmap);
}

TdxBarItemLink* TdxBarPopupMenu::DropDownLink() const {
  return FDropDownLink ? static_cast<TdxBarItemLink*>(FDropDownLink->Target) : nullptr;
}

void TdxBarPopupMenu::SetDropDownLink(TdxBarItemLink* Value) {
  ReleaseObjectLink(FDropDownLink);
  if (Value) FDropDownLink = CreateObjectLink(Value);
}

void TdxBarPopupMenu::SetBarManager(TdxBarManager* Value) {
  if (!Value && !ComponentState().Contains(csDestroying)) return;
  if (FBarManager == Value) return;
  if (FBarManager) FBarManager->RemovePopupMenu(this);
  FBarManager = Value;
  if (Value) Value->AddPopupMenu(this);
  if (FItemLinks) FItemLinks->SetBarManager(Value);
}

void TdxBarPopupMenu::SetItemLinks(TdxBarItemLinks* Value) { FItemLinks->Assign(Value); }

void TdxBarPopupMenu::SetFont(TFont* Value) { FFont->Assign(Value); }

void TdxBarPopupMenu::FontChanged(TObject*) {
  if (FFontGuard) return;
  FUseOwnFont = true;
  BuildRotatedFont();
}

void TdxBarPopupMenu::BuildRotatedFont() {
  if (FRotatedFont) DeleteObject(FRotatedFont);
  FRotatedFont = nullptr;
  if (!FUseOwnFont) return;
  LOGFONT lf{};
  GetObject(FFont->Handle(), sizeof(lf), &lf);
  lf.lfEscapement = lf.lfOrientation = 900;
  FRotatedFont = CreateFontIndirect(&lf);
}

void TdxBarPopupMenu::SetUseOwnFont(bool Value) {
  if (FUseOwnFont == Value) return;
  FUseOwnFont = Value;
  if (Value) {
    BuildRotatedFont();
    return;
  }
  ManagerFontChanged();
  if (FRotatedFont) DeleteObject(FRotatedFont);
  FRotatedFont = nullptr;
}

void TdxBarPopupMenu::ManagerFontChanged() {
  if (FUseOwnFont) {
    BuildRotatedFont();
    return;
  }
  if (!FBarManager) return;
  FFontGuard = true;
  FFont->Assign(FBarManager->Font());
  FFontGuard = false;
}

void TdxBarPopupMenu::SetUseRecentItems(bool Value) {
  FUseRecentItems = Value;
  FItemLinks->SetUseRecentItems(Value);
}

void TdxBarPopupMenu::SetBackgroundBitmap(TBitmap* Value) { FBackgroundBitmap->Assign(Value); }

void TdxBarPopupMenu::DoPaintBar(TCanvas* ACanvas, const TRect& R) {
  if (OnPaintBar) OnPaintBar(this, ACanvas, R);
}

TdxBarSubMenuControl* TdxBarPopupMenu::MenuWindow() const {
  return dynamic_cast<TdxBarSubMenuControl*>(FItemLinks->BarControl());
}

bool TdxBarPopupMenu::FindShortCut(TShortCut AShortCut) { return FItemLinks->FindShortCut(AShortCut); }

bool TdxBarPopupMenu::IsShortCutKey(const TMessage& AMessage) {
  if (AMessage.WParam == 0) return false;
  TShortCut shortcut = TShortCut(AMessage.WParam & 0xFF);
  if (GetKeyState(VK_SHIFT) < 0) shortcut |= scShift;
  if (GetKeyState(VK_CONTROL) < 0) shortcut |= scCtrl;
  if (AMessage.LParam & 0x20000000) shortcut |= scAlt;
  return FindShortCut(shortcut);
}

void TdxBarPopupMenu::PopupEx(int X, int Y, const TRect* AExcludeRect, bool AAllowAnimation, int AButtonHeight,
                              int AButtonWidth) {
  FHasExcludeRect = AExcludeRect != nullptr;
  if (AExcludeRect) FExcludeRect = *AExcludeRect;
  FAllowAnimation = AAllowAnimation;
  FButtonHeight = AButtonHeight;
  FButtonWidth = AButtonWidth;
  TcxObjectLinkScope alive(this);
  Popup(X, Y);
  if (!alive.Alive()) return;
  FButtonHeight = FButtonWidth = 0;
  FHasExcludeRect = false;
  FAllowAnimation = true;
}

void TdxBarPopupMenu::Popup(int X, int Y) {
  if (!FBarManager || FItemLinks->BarControl()) return;
  // The owner form leaves its modes; a window holding the capture lets it go.
  auto* form = dynamic_cast<TCustomForm*>(Owner());
  if (!form) form = FBarManager->OwnerForm();
  if (form && form->HandleAllocated()) SendMessage(form->Handle(), WM_CANCELMODE, 0, 0);
  if (HWND capture = GetCapture()) {
    SendMessage(capture, CM_CANCELMODE, 0, 0);
    ReleaseCapture();
  }
  auto* menu = dynamic_cast<TdxBarSubMenuControl*>(FItemLinks->CreateBarControl());
  if (!menu) return;
  TcxObjectLinkScope alive(this);
  TcxObjectLinkScope menuAlive(menu);
  menu->SetPosition(TPoint{X, Y});
  menu->ExclusionRect = FHasExcludeRect ? FExcludeRect : TRect{};
  menu->SetParentBar(FParentBarControl);
  menu->ButtonWidth = FButtonWidth;
  menu->ButtonHeight = FButtonHeight;
  menu->OpenerWidth = FButtonWidth;
  menu->OpenerHeight = FButtonHeight;
  if (auto* control = dynamic_cast<TWinControl*>(Owner()); control && control->HandleAllocated())
    menu->OwnerWindow = control->Handle();
  menu->AllowAnimation = FAllowAnimation;
  menu->OnPopupCallback = [this] {
    FPoppedUp = true;
    if (OnPopup) OnPopup(this);
  };
  menu->OnCloseUpCallback = [this] {
    FPoppedUp = false;
    if (TdxBarItemLink* link = DropDownLink()) {
      SetDropDownLink(nullptr);
      if (auto* button = dynamic_cast<TdxBarButtonControl*>(link->Control())) button->DropDownClosed();
    }
    if (OnCloseUp) OnCloseUp(this);
  };
  try {
    menu->ShowAnimated();
  } catch (...) {
    if (menuAlive.Alive()) menu->CloseMenu();
    throw;
  }
  if (!alive.Alive() || FDropDownMode) return;
  // The local loop: a handler that frees the menu (or the manager) ends it quietly.
  MSG msg;
  while (alive.Alive() && FPoppedUp) {
    const int got = GetMessage(&msg, nullptr, 0, 0);
    if (got < 0) break;
    if (got == 0) {
      PostQuitMessage(int(msg.wParam));
      break;
    }
    if (!alive.Alive() || !FPoppedUp) {
      PostMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
      break;
    }
    if (msg.message == WM_COMMAND) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

void TdxBarPopupMenu::Loaded() {
  TComponent::Loaded();
  FItemLinks->ApplyLoadedState(true);
}

void TdxBarPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FBarManager) FBarManager = nullptr;
}

// ---- Popup-menu links ----------------------------------------------------------------------------------

void TdxBarPopupMenuLink::PublishProperties(TPublisher<TdxBarPopupMenuLink>& P) {
  using L = TdxBarPopupMenuLink;
  P.Property("Control", &L::Control, &L::SetControl);
  P.Property("PopupMenu", &L::PopupMenu, &L::SetPopupMenu);
  P.Property("ProcessChildren", &L::ProcessChildren, &L::SetProcessChildren).Default(true);
}

TdxBarManager* TdxBarPopupMenuLink::BarManager() const {
  auto* links = static_cast<TdxBarPopupMenuLinks*>(Collection());
  return links ? links->BarManager() : nullptr;
}

void TdxBarPopupMenuLink::SetControl(TWinControl* Value) {
  if (FControl == Value) return;
  TdxBarManager* manager = BarManager();
  if (Value) {
    TCustomForm* form = GetParentForm(Value);
    if (TdxBarManager* other = form ? ManagerOfForm(form) : nullptr; other && other != manager) return;
  }
  FControl = Value;
  if (Value && manager) Value->FreeNotification(manager);
}

void TdxBarPopupMenuLink::SetPopupMenu(TdxBarPopupMenu* Value) {
  if (FPopupMenu == Value) return;
  FPopupMenu = Value;
  if (Value && BarManager()) Value->FreeNotification(BarManager());
}

void TdxBarPopupMenuLink::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TdxBarPopupMenuLink*>(Source);
  if (!src) {
    TCollectionItem::Assign(Source);
    return;
  }
  TdxBarManager* manager = BarManager();
  TComponent* root = manager ? manager->OwnerForm() : nullptr;
  auto byName = [&](TComponent* C) -> TComponent* { return C && root ? root->FindComponent(C->Name()) : nullptr; };
  SetControl(dynamic_cast<TWinControl*>(byName(src->FControl)));
  SetPopupMenu(dynamic_cast<TdxBarPopupMenu*>(byName(src->FPopupMenu)));
  FProcessChildren = src->FProcessChildren;
}

namespace {

// Reaches the protected context-popup handling of any control.
struct PopupLinkControlAccess : TControl {
  static void Run(TControl* AControl, TPoint APoint, bool& AHandled) {
    (AControl->*&PopupLinkControlAccess::DoContextPopup)(APoint, AHandled);
  }
};

}  // namespace

bool TdxBarPopupMenuLink::ShowForWindow(HWND AWnd, TPoint APoint) {
  if (!FControl) return false;
  MSG pending;
  while (PeekMessage(&pending, AWnd, WM_CONTEXTMENU, WM_CONTEXTMENU, PM_REMOVE)) {
  }
  const bool byMouse = APoint.x != -1;
  POINT p{0, 0};
  if (!byMouse) {
    POINT caret;
    if (HideCaret(AWnd)) {
      ShowCaret(AWnd);
      if (GetCaretPos(&caret)) p = caret;
    }
  } else {
    p = POINT{APoint.x, APoint.y};
    ScreenToClient(AWnd, &p);
  }
  // The point in the control's coordinates.
  POINT screen = p;
  ClientToScreen(AWnd, &screen);
  TPoint local = FControl->ScreenToClient(TPoint{screen.x, screen.y});
  bool handled = false;
  // The control's own context-popup handling comes first: its DoContextPopup, which controls
  // override (editor buttons, containers) and which fires OnContextPopup.
  TcxObjectLinkScope controlAlive(FControl);
  PopupLinkControlAccess::Run(FControl, local, handled);
  if (!controlAlive.Alive()) return true;
  if (handled) return true;
  bool allow = FPopupMenu != nullptr;
  int x = local.x, y = local.y;
  TcxObjectLinkScope alive(FControl);
  if (OnAction) OnAction(this, x, y, byMouse, allow);
  if (!alive.Alive()) return allow;
  if (allow && FPopupMenu) {
    if (IsWindowEnabled(AWnd)) SetFocus(AWnd);
    const TPoint at = FControl->ClientToScreen(TPoint{x, y});
    FPopupMenu->Popup(at.x, at.y);
  }
  return allow;
}

bool TdxBarPopupMenuLink::RunShortCut(TShortCut AShortCut) {
  bool allow = FPopupMenu != nullptr;
  int x = -1, y = -1;
  if (OnAction) OnAction(this, x, y, false, allow);
  return allow && FPopupMenu && FPopupMenu->FindShortCut(AShortCut);
}

TdxBarPopupMenuLinks::TdxBarPopupMenuLinks(TdxBarManager* ABarManager)
    : TCollection(TdxBarPopupMenuLink::StaticClass()), FBarManager(ABarManager) {}

TPersistent* TdxBarPopupMenuLinks::GetOwner() const { return FBarManager; }

bool TdxBarPopupMenuLinks::LinkForControl(TWinControl* AControl, HWND AWnd, TPoint APoint) {
  if (!AControl || FBarManager->IsDesigning()) return false;
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Control() == AControl && Items(i)->ShowForWindow(AWnd, APoint)) return true;
  for (TWinControl* parent = AControl->Parent(); parent; parent = parent->Parent())
    for (int i = 0; i < Count(); ++i)
      if (Items(i)->Control() == parent && Items(i)->ProcessChildren() && Items(i)->ShowForWindow(AWnd, APoint))
        return true;
  return false;
}

bool TdxBarPopupMenuLinks::LinkForShortCut(TWinControl* AFocusedControl, TShortCut AShortCut) {
  if (!AFocusedControl) return false;
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Control() == AFocusedControl && Items(i)->RunShortCut(AShortCut)) return true;
  for (TWinControl* parent = AFocusedControl->Parent(); parent; parent = parent->Parent())
    for (int i = 0; i < Count(); ++i)
      if (Items(i)->Control() == parent && Items(i)->ProcessChildren() && Items(i)->RunShortCut(AShortCut)) return true;
  return false;
}

// ---- Backgrounds ------------------------------------------------------------------------------------------

TdxBarBackgrounds::TdxBarBackgrounds(TdxBarManager* ABarManager) : FBarManager(ABarManager) {
  FBar = std::make_unique<TBitmap>();
  FBar->OnChange = TNotifyEvent(this, &TdxBarBackgrounds::BarChanged);
  FSubMenu = std::make_unique<TBitmap>();
}

TdxBarBackgrounds::~TdxBarBackgrounds() {
  if (FBar) FBar->OnChange = nullptr;
}

void TdxBarBackgrounds::PublishProperties(TPublisher<TdxBarBackgrounds>& P) {
  using B = TdxBarBackgrounds;
  P.Property("Bar", &B::Bar, &B::SetBar);
  P.Property("SubMenu", &B::SubMenu, &B::SetSubMenu);
}

TPersistent* TdxBarBackgrounds::GetOwner() const { return FBarManager; }

void TdxBarBackgrounds::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TdxBarBackgrounds*>(Source)) {
    SetBar(src->FBar.get());
    SetSubMenu(src->FSubMenu.get());
    return;
  }
  TPersistent::Assign(Source);
}

void TdxBarBackgrounds::SetBar(TBitmap* Value) {
  const bool wasEmpty = FBar->Empty();
  FBar->OnChange = nullptr;
  FBar->Assign(Value);
  FBar->OnChange = TNotifyEvent(this, &TdxBarBackgrounds::BarChanged);
  if ((Value && !Value->Empty()) || !wasEmpty) BarChanged(nullptr);
}

void TdxBarBackgrounds::SetSubMenu(TBitmap* Value) { FSubMenu->Assign(Value); }

void TdxBarBackgrounds::BarChanged(TObject*) {
  if (FBarManager && !FBarManager->IsDestroying()) FBarManager->StyleChanged();
}
