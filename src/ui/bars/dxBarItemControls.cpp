// Item controls: the state they report and the click sequence they run.

#include "ui/bars/dxBarItemControls.h"

#include "platform/win/Keys.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarPopupMenu.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxClasses.h"

namespace {

bool FBarManager_IsCustomizing(TdxBarManager* M) { return M && M->IsCustomizing(); }

}  // namespace

TdxBarItemControl::TdxBarItemControl(TdxBarItemLink* ALink) : FLink(ALink), FBar(ALink ? ALink->BarControl() : nullptr) {}

TdxBarItemControl::~TdxBarItemControl() {
  TdxBarManager* manager = BarManager();
  if (FLink) FLink->ControlDestroyed(this);
  if (IsLiveBarControl(FBar) && FBar->SelectedControl() == this) FBar->ForgetSelection();
  if (manager) manager->ForgetItemControl(this);
  ClearObjectLinks(this);
}

TdxBarItem* TdxBarItemControl::Item() const { return FLink ? FLink->Item() : nullptr; }

TdxBarManager* TdxBarItemControl::BarManager() const { return FLink ? FLink->BarManager() : nullptr; }

TdxBarItemControlPainterClass TdxBarItemControl::Painter() const {
  TdxBarManager* manager = BarManager();
  return manager ? manager->PainterClass() : nullptr;
}

int TdxBarItemControl::SubMenuRaise() const {
  // Only a menu opened from an entry of another menu rises above the entry.
  const TdxBarItemControlPainterClass painter = Painter();
  return painter && FBar && FBar->IsMenuLike() ? painter->GetSubMenuRaise() : 0;
}

String TdxBarItemControl::GetCaption() const { return FLink ? FLink->Caption() : String(); }

TBitmap* TdxBarItemControl::GetGlyph() const { return FLink ? FLink->Glyph() : nullptr; }

int TdxBarItemControl::GetImageIndex() const { return Item() ? Item()->ImageIndex() : -1; }

String TdxBarItemControl::GetHint() const { return Item() ? Item()->Hint() : String(); }

TShortCut TdxBarItemControl::GetShortCut() const { return Item() ? Item()->ShortCut() : 0; }

bool TdxBarItemControl::IsEnabled() const { return Item() && Item()->GetEnabled(); }

void TdxBarItemControl::ControlActivate() { FActive = true; }

void TdxBarItemControl::ControlInactivate() { FActive = false; }

void TdxBarItemControl::Repaint() {
  if (IsLiveBarControl(FBar) && !FBar->IsDestroying()) FBar->RepaintItem(this);
}

void TdxBarItemControl::Changed() {
  if (IsLiveBarControl(FBar) && !FBar->IsDestroying()) FBar->Rebuild();
}

void TdxBarItemControl::Click(bool) { RunClick(false); }

void TdxBarItemControl::RunClick(bool AToggleDown) {
  if (!IsEnabled()) return;
  TcxObjectLinkScope alive(this);
  TdxBarItemLink* link = FLink;
  TdxBarItem* item = Item();
  TcxObjectLinkScope itemAlive(item);
  if (FBar && FBar->IsMenuLike() && IsA<TdxBarButtonControl>(this)) PlayMenuSound(1);
  // The link reported is the one a generated link stands for.
  TdxBarItemLink* real = link->GetRealItemLink();
  try {
    real->RegisterUse(true);
    if (real != link) link->RegisterUse(true);
  } catch (...) {
  }
  // The menus close before the item runs; this control may go with them.
  if (IsLiveBarControl(FBar)) FBar->CloseChain();
  if (!itemAlive.Alive()) return;
  if (auto* button = dynamic_cast<TdxBarButton*>(item); AToggleDown && button) {
    button->SetDown(!button->Down());
    if (!itemAlive.Alive()) return;
  }
  item->SetClickItemLink(alive.Alive() ? link : nullptr);
  item->Click();
  if (itemAlive.Alive()) item->SetClickItemLink(nullptr);
}

void TdxBarSubItemControl::Click(bool AKeyboard) {
  if (!IsEnabled() || !IsLiveBarControl(FBar)) return;
  if (auto* toolbar = dynamic_cast<TdxBarControl*>(FBar); toolbar && !toolbar->IsActive()) toolbar->EnterMenuMode(this);
  DropDown(!AKeyboard);
}

void TdxBarSubItemControl::DropDown(bool AByMouse) {
  auto* sub = dynamic_cast<TCustomdxBarSubItem*>(Item());
  if (!sub || !IsLiveBarControl(FBar)) return;
  TdxBarItemLinks* links = sub->ItemLinks();
  if (links->BarControl()) return;
  TcxObjectLinkScope alive(this);
  sub->DoPopup();
  if (!alive.Alive() || !IsLiveBarControl(FBar)) return;
  FBar->SelectItem(this);
  ControlActivate();
  // A container fills its own links with what it produces (a list item: its buttons).
  if (auto* container = dynamic_cast<TCustomdxBarContainerItem*>(sub)) {
    if (FBarManager_IsCustomizing(BarManager())) return;
    container->AddListedItemLinks(links, 0, FLink, true);
    if (!alive.Alive() || !IsLiveBarControl(FBar)) return;
  }
  auto* menu = dynamic_cast<TdxBarSubMenuControl*>(links->CreateBarControl());
  if (!menu) return;
  menu->SetParentBar(FBar);
  FBar->SetChildMenu(menu);
  const TRect r = FLink->ItemRect();
  // Beside the item in a menu, on a vertical bar and on the quick drop-down; else below it.
  const bool side = FBar->IsMenuLike() || FBar->IsVertical() || IsA<TdxBarQuickControl>(FBar);
  menu->SetPosition(FBar->ClientToScreen(side ? TPoint{r.right, r.top - SubMenuRaise()} : TPoint{r.left, r.bottom}));
  menu->ExclusionRect = TRect{FBar->ClientToScreen(TPoint{r.left, r.top}).x, FBar->ClientToScreen(TPoint{r.left, r.top}).y,
                              FBar->ClientToScreen(TPoint{r.right, r.bottom}).x,
                              FBar->ClientToScreen(TPoint{r.right, r.bottom}).y};
  menu->ParentItemRect = menu->ExclusionRect;
  if (side) menu->OpenerWidth = r.right - r.left;
  else menu->OpenerHeight = r.bottom - r.top;
  OpenedByKeyboard = !AByMouse;
  OpenedByMouse = AByMouse;
  menu->ShowAnimated();
  if (!AByMouse && IsLiveBarControl(menu))
    if (TdxBarItemLink* first = links->First()) menu->SelectItem(first->Control());
}

bool TSystemMenuSubItemControl::CanClick() const {
  TdxBarManager* manager = BarManager();
  return manager && !manager->IsCustomizingOrDesigning();
}

bool TdxBarButtonControl::IsDropDownStyle() const {
  auto* button = dynamic_cast<TdxBarButton*>(Item());
  return button && button->ButtonStyle() == bsDropDown;
}

int TdxBarButtonControl::GetArrowWidth() const {
  if (!IsDropDownStyle() || !IsLiveBarControl(FBar)) return 0;
  // In a menu the arrow column is the menu's; on a toolbar the manager's arrow width.
  if (auto* menu = dynamic_cast<TdxBarSubMenuControl*>(FBar)) return menu->ArrowColumnWidth();
  TdxBarManager* manager = BarManager();
  return manager ? manager->ArrowWidth() : 0;
}

bool TdxBarButtonControl::IsOnArrow(const TPoint& AClientPoint) const {
  const int arrow = GetArrowWidth();
  if (arrow <= 0 || !FLink) return false;
  const TRect r = FLink->ItemRect();
  return AClientPoint.x >= r.right - arrow && AClientPoint.x < r.right && AClientPoint.y >= r.top &&
         AClientPoint.y < r.bottom;
}

bool TdxBarButtonControl::WantsKey(UINT AKey) const {
  if (!IsDropDownStyle() || !IsLiveBarControl(FBar)) return false;
  return FBar->IsMenuLike() ? AKey == VK_RIGHT : AKey == VK_UP || AKey == VK_DOWN;
}

void TdxBarButtonControl::KeyDown(UINT AKey) {
  if (AKey == VK_UP || AKey == VK_RIGHT || AKey == VK_DOWN) DropDown(false);
}

void TdxBarButtonControl::ControlInactivate() {
  TdxBarItemControl::ControlInactivate();
  auto* button = dynamic_cast<TdxBarButton*>(Item());
  if (!DroppedDown || !IsDropDownStyle() || !button->DropDownMenu()) return;
  if (TdxBarSubMenuControl* menu = button->DropDownMenu()->MenuWindow(); menu && IsLiveBarControl(menu)) {
    TcxObjectLinkScope alive(this);
    FInactivating = true;
    menu->CloseMenu();
    if (alive.Alive()) FInactivating = false;
  }
}

void TdxBarButtonControl::DropDown(bool AByMouse) {
  auto* button = dynamic_cast<TdxBarButton*>(Item());
  if (DroppedDown || !IsEnabled() || !button || !button->DropDownEnabled() || !button->DropDownMenu() ||
      !IsLiveBarControl(FBar))
    return;
  DroppedDown = true;
  if (!FActive) ControlActivate();
  Repaint();
  const TRect r = FLink->ItemRect();
  // Beside the item in a menu, on a vertical bar and on the quick drop-down; else below it.
  const bool side = FBar->IsMenuLike() || FBar->IsVertical() || IsA<TdxBarQuickControl>(FBar);
  const TPoint anchor = FBar->ClientToScreen(side ? TPoint{r.right, r.top - SubMenuRaise()} : TPoint{r.left, r.bottom});
  TcxObjectLinkScope alive(this);
  button->DropDown(this, anchor.x, anchor.y, AByMouse);
  if (alive.Alive()) Repaint();
}

void TdxBarButtonControl::CloseUp() {
  if (!DroppedDown) return;
  DroppedDown = false;
  TdxBarItemControl::ControlInactivate();
  Repaint();
}

void TdxBarButtonControl::DropDownClosed() {
  CloseUp();
  if (FInactivating || !IsLiveBarControl(FBar) || !FLink) return;
  POINT cursor;
  GetCursorPos(&cursor);
  const TPoint p = FBar->ScreenToClient(TPoint{cursor.x, cursor.y});
  const TRect r = FLink->ItemRect();
  const bool inside = p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
  const bool pressedInside = inside && IsEnabled() && GetAsyncKeyState(VK_LBUTTON) < 0;
  if (pressedInside) {
    if (IsOnArrow(p)) FBar->IgnoreButtonUp = true;
    if (!FBar->IsMenuLike()) FBar->CloseChain();
  } else if (GetAsyncKeyState(VK_ESCAPE) >= 0 && GetAsyncKeyState(VK_LEFT) >= 0 && GetAsyncKeyState(VK_RIGHT) >= 0) {
    FBar->CloseChain();
  }
}

void TdxBarButtonControl::Click(bool) {
  if (!IsEnabled() || DroppedDown) return;
  auto* button = dynamic_cast<TdxBarButton*>(Item());
  RunClick(button && button->ButtonStyle() == bsChecked);
}
