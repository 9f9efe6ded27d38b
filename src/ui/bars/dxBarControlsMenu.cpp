// The window of a drop-down or popup menu: its layout, position, painting, keys and the
// delayed opening of sub-menus.

#include <algorithm>

#include "platform/gdi/GdiScope.h"
#include "platform/vcl/Forms.h"
#include "platform/win/SystemInfo.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarInternal.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarPainters.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxControls.h"

namespace {

constexpr UINT_PTR kOpenTimerId = 2;

}  // namespace

TdxBarSubMenuControl::TdxBarSubMenuControl(TdxBarManager* ABarManager) : TCustomdxBarControl(ABarManager) {}

TdxBarSubMenuControl::~TdxBarSubMenuControl() {
  if (FShown) {
    FShown = false;
    if (OnCloseUpCallback) OnCloseUpCallback();
  }
}

void TdxBarSubMenuControl::CreateParams(TCreateParams& Params) {
  TCustomdxBarControl::CreateParams(Params);
  // The painter draws the border.
  Params.Style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  TCustomForm* form = FBarManager->OwnerForm();
  Params.WndParent = form && form->HandleAllocated() ? form->Handle() : nullptr;
}

int TdxBarSubMenuControl::ItemHeight() const { return Painter()->GetMenuItemHeight(ItemTextHeight()); }

int TdxBarSubMenuControl::LinkHeight(TdxBarItemLink* ALink) const {
  if (dynamic_cast<TdxBarWindowItem*>(ALink->Item())) return std::max(ItemHeight(), FBarManager->ButtonHeight());
  return ItemHeight();
}

int TdxBarSubMenuControl::LinkWidth(TdxBarItemLink* ALink) const {
  const HFONT font = FBarManager->BarFontHandle();
  const int ith = ItemTextHeight();
  const int h = ItemHeight();
  const int caption = bx_ui_bars::BarTextWidth(font, StripAmpersands(ALink->Caption()));
  if (dynamic_cast<TCustomdxBarSubItem*>(ALink->Item())) return Painter()->AdjustMenuButtonWidth(caption + 2 * h + 3);
  int w = caption + 2 * ith + 6;
  if (ALink->Item())
    if (TShortCut sc = ALink->Item()->ShortCut()) w += bx_ui_bars::BarTextWidth(font, ShortCutToText(sc)) + ith - 6;
  if (auto* window = dynamic_cast<TdxBarWindowItem*>(ALink->Item())) w = caption + 2 * ith + window->Width();
  return Painter()->AdjustMenuButtonWidth(w);
}

TSize TdxBarSubMenuControl::CalcMenuSize() {
  FItemTextHeight = 0;
  const TdxBarItemControlPainter* painter = Painter();
  const TSize extra = painter->GetMenuFrameExtra();
  int w = 0, h = 0;
  for (int i = 0; FItemLinks && i < FItemLinks->VisibleItemCount(); ++i) {
    TdxBarItemLink* link = FItemLinks->VisibleItems(i);
    w = std::max(w, LinkWidth(link));
    if (i > 0 && link->EffectiveBeginGroup()) h += painter->GetMenuSeparatorHeight();
    h += LinkHeight(link);
  }
  if (w == 0) return TSize{100, std::max(h, ItemHeight()) + extra.cy};
  return TSize{w + extra.cx, h + extra.cy};
}

void TdxBarSubMenuControl::LayoutMenu() {
  if (!FItemLinks || !HandleAllocated()) return;
  const TdxBarItemControlPainter* painter = Painter();
  const TRect margins = painter->GetMenuItemsMargins();
  RECT client;
  GetClientRect(FHandle, &client);
  FItemLinks->ClearItemRects();
  int y = margins.top;
  for (int i = 0; i < FItemLinks->VisibleItemCount(); ++i) {
    TdxBarItemLink* link = FItemLinks->VisibleItems(i);
    link->CreateControl();
    if (i > 0 && link->EffectiveBeginGroup()) y += painter->GetMenuSeparatorHeight();
    const int h = LinkHeight(link);
    // Items past the bottom are not shown.
    if (y + h > client.bottom - margins.bottom) break;
    link->SetItemRect(TRect{margins.left, y, client.right - margins.right, y + h});
    link->SetLineSize(h);
    y += h;
  }
}

void TdxBarSubMenuControl::CalcPosition(TSize ASize, TPoint& APos) const {
  const TRect work = GetWorkAreaAtPoint(APos);
  const TRect& ex = ExclusionRect;
  const bool hasOpener = ex.right > ex.left && ex.bottom > ex.top;
  const bool beside = hasOpener && APos.x >= ex.right;
  if (APos.x + ASize.cx > work.right) {
    // A side menu flips to the left of its opener; a drop-down moves left.
    APos.x = beside ? ex.left - ASize.cx : work.right - ASize.cx;
  }
  if (APos.y + ASize.cy > work.bottom) {
    if (hasOpener && !beside && ex.top - ASize.cy >= work.top) APos.y = ex.top - ASize.cy;
    else APos.y = work.bottom - ASize.cy;
  }
  APos.x = std::max(APos.x, int(work.left));
  APos.y = std::max(APos.y, int(work.top));
}

void TdxBarSubMenuControl::ShowAnimated() {
  if (FShown) return;
  HandleNeeded();
  TSize size = CalcMenuSize();
  const TRect work = GetWorkAreaAtPoint(FPosition);
  size.cy = std::min<int>(size.cy, work.bottom - work.top);
  TPoint pos = FPosition;
  CalcPosition(size, pos);
  SetWindowPos(FHandle, HWND_TOPMOST, pos.x, pos.y, size.cx, size.cy, SWP_NOACTIVATE);
  LayoutMenu();
  TcxObjectLinkScope alive(this);
  FShown = true;
  SetActive(true);
  if (!alive.Alive()) return;
  if (AllowAnimation && FBarManager->MenuAnimations() == maFade && dxBarUser32().AnimateWindow)
    dxBarUser32().AnimateWindow(FHandle, 150, AW_BLEND);
  ShowWindow(FHandle, SW_SHOWNOACTIVATE);
  PlayMenuSound(0);
  if (alive.Alive() && OnPopupCallback) OnPopupCallback();
}

void TdxBarSubMenuControl::CloseMenu() {
  if (!FShown || FClosing) return;
  FClosing = true;
  TcxObjectLinkScope alive(this);
  if (FOpenTimer && HandleAllocated()) KillTimer(FHandle, kOpenTimerId);
  FOpenTimer = 0;
  if (FChildMenu && IsLiveBarControl(FChildMenu))
    if (auto* child = dynamic_cast<TdxBarSubMenuControl*>(FChildMenu)) child->CloseMenu();
  if (!alive.Alive()) return;
  FShown = false;
  if (HandleAllocated()) ShowWindow(FHandle, SW_HIDE);
  SetActive(false);
  if (!alive.Alive()) return;
  if (FParentBar && IsLiveBarControl(FParentBar)) {
    if (FParentBar->ChildMenu() == this) FParentBar->SetChildMenu(nullptr);
    if (TdxBarItemControl* opener = FParentBar->SelectedControl()) {
      if (opener->Active()) opener->ControlInactivate();
      FParentBar->RepaintItem(opener);
    }
  }
  if (OnCloseUpCallback) OnCloseUpCallback();
  if (!alive.Alive()) return;
  FClosing = false;
  Release();
}

void TdxBarSubMenuControl::Release() {
  // The links no longer show this window; it frees itself once its messages have returned.
  if (FItemLinks && FItemLinks->BarControl() == this) {
    DestroyControls();
    FItemLinks->SetBarControl(nullptr);
    FItemLinks = nullptr;
  }
  bx_ui_bars::ReleaseLater(this);
}

void TdxBarSubMenuControl::CloseChain() {
  TcxObjectLinkScope alive(this);
  TCustomdxBarControl* parent = FParentBar;
  TcxObjectLinkScope parentAlive(parent);
  CloseMenu();
  if (parent && parentAlive.Alive() && IsLiveBarControl(parent)) parent->CloseChain();
  DispatchPaintMessages();
}

void TdxBarSubMenuControl::PaintBar(HDC DC) {
  const TdxBarItemControlPainter* painter = Painter();
  const TRect client = ClientRect();
  const TRect margins = painter->GetMenuItemsMargins();
  const int h = ItemHeight();
  const TRect items{client.left + margins.left, client.top + margins.top, client.right - margins.right,
                    client.bottom - margins.bottom};
  painter->DrawMenuBackground(this, DC, items, h);
  if (FItemLinks) {
    const int separator = painter->GetMenuSeparatorHeight();
    for (int i = 0; i < FItemLinks->VisibleItemCount(); ++i) {
      TdxBarItemLink* link = FItemLinks->VisibleItems(i);
      const TRect r = link->ItemRect();
      if (r.bottom <= r.top) continue;
      if (i > 0 && link->EffectiveBeginGroup())
        painter->DrawMenuSeparator(this, DC, TRect{r.left, r.top - separator, r.right, r.top}, h);
      painter->DrawMenuItem(this, DC, ItemState(link));
    }
  }
  painter->DrawMenuBorder(this, DC, client);
}

bool TdxBarSubMenuControl::HandleNavigationKey(UINT AKey, TdxBarItemLink* ASelected) {
  auto select = [&](TdxBarItemLink* ALink) {
    if (ALink) SelectItem(ALink->Control());
  };
  TcxObjectLinkScope alive(this);
  // The bar this menu chain hangs from, when it lies horizontally (Left and Right move on it).
  auto* root = dynamic_cast<TdxBarControl*>(RootBarControl(this));
  const bool rootHorizontal = root && !root->IsVertical() && root != static_cast<TCustomdxBarControl*>(this);
  auto moveOnRoot = [&](bool AForward) {
    TdxBarItemControl* current = root->SelectedControl();
    TdxBarItemLink* link = current ? current->Link() : nullptr;
    TdxBarItemLink* target = AForward ? root->ItemLinks()->Next(link) : root->ItemLinks()->Prev(link);
    TcxObjectLinkScope rootAlive(root);
    root->CloseChildMenu();
    if (!rootAlive.Alive() || !target) return;
    root->SelectItem(target->Control());
    if (rootAlive.Alive() && IsA<TdxBarSubItemControl>(target->Control())) root->OpenSubMenu(target->Control(), false);
  };
  switch (AKey) {
    case VK_DOWN:
    case VK_TAB:
      if (AKey == VK_TAB && GetKeyState(VK_SHIFT) < 0) select(FItemLinks->Prev(ASelected));
      else select(FItemLinks->Next(ASelected));
      return true;
    case VK_UP: select(FItemLinks->Prev(ASelected)); return true;
    case VK_HOME: select(FItemLinks->First()); return true;
    case VK_END: select(FItemLinks->Last()); return true;
    case VK_RIGHT:
      if (FSelectedControl && IsA<TdxBarSubItemControl>(FSelectedControl) && FSelectedControl->IsEnabled()) {
        OpenSubMenu(FSelectedControl, false);
        return true;
      }
      if (rootHorizontal) moveOnRoot(true);
      return true;
    case VK_LEFT:
      if (FParentBar && FParentBar->IsMenuLike()) {
        CloseMenu();
        return true;
      }
      if (rootHorizontal) moveOnRoot(false);
      return true;
    case VK_ESCAPE:
      // Only this menu closes; its opener stays selected.
      CloseMenu();
      return true;
    case VK_MENU:
      CloseChain();
      return true;
    case VK_F10:
      if (FBarManager->UseF10ForMenu()) CloseChain();
      return true;
    case VK_RETURN:
      ChooseSelected();
      return true;
  }
  return false;
}

void TdxBarSubMenuControl::MouseMoveOver(TdxBarItemControl* AControl) {
  if (AControl == FSelectedControl) return;
  TcxObjectLinkScope alive(this);
  if (FOpenTimer) KillTimer(FHandle, kOpenTimerId);
  FOpenTimer = 0;
  HotItemChanged(AControl);
  if (!alive.Alive()) return;
  // A hot sub-item opens its menu after a delay; another item closes the open one after it.
  if (AControl && IsA<TdxBarSubItemControl>(AControl)) FOpenTimer = SetTimer(FHandle, kOpenTimerId, SubMenuDelay, nullptr);
  else if (FChildMenu) FOpenTimer = SetTimer(FHandle, kOpenTimerId, SubMenuDelay, nullptr);
}

void TdxBarSubMenuControl::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_TIMER && Message.WParam == kOpenTimerId) {
    KillTimer(FHandle, kOpenTimerId);
    FOpenTimer = 0;
    if (FSelectedControl && IsA<TdxBarSubItemControl>(FSelectedControl)) {
      if (!FChildMenu) OpenSubMenu(FSelectedControl, true);
    } else {
      CloseChildMenu();
    }
    return;
  }
  TCustomdxBarControl::Dispatch(Message);
}
