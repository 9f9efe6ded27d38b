// The bar windows: the chain of active bar controls, selection, the simple item layout and
// painting of toolbars and menus, docking state, and the menu windows' showing and closing.

#include "ui/bars/dxBarControls.h"

#include <algorithm>

#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/Forms.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarDockControl.h"
#include "ui/bars/dxBarInternal.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarPainters.h"
#include "ui/bars/dxBarPopupMenu.h"
#include "ui/bars/dxBarDragLinks.h"
#include "ui/bars/dxBarQuickCustomize.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/bars/dxBarShadow.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxClasses.h"
#include "platform/vcl/Menus.h"

namespace {

TCustomdxBarControl* GActiveBarControl = nullptr;
TdxBarControlFactory GBarControlFactory;
TdxBarSubMenuControlFactory GSubMenuControlFactory;

// Menu windows that closed are freed from a hidden window once their own messages have
// returned (a posted message names the control; one freed meanwhile is skipped).
constexpr UINT WM_DXBAR_RELEASE = WM_USER + 2;
HWND GReleaseWindow = nullptr;

struct TReleaser {
  void WndProc(TMessage& Message) {
    if (Message.Msg == WM_DXBAR_RELEASE) {
      auto* control = reinterpret_cast<TCustomdxBarControl*>(Message.LParam);
      if (IsLiveBarControl(control) && !control->IsDestroying()) delete control;
      return;
    }
    Message.Result = DefWindowProc(GReleaseWindow, Message.Msg, Message.WParam, Message.LParam);
  }
} GReleaser;

}  // namespace

void bx_ui_bars::ReleaseLater(TCustomdxBarControl* AControl) {
  if (!GReleaseWindow) GReleaseWindow = AllocateHWnd(TWndMethod(&GReleaser, &TReleaser::WndProc));
  PostMessage(GReleaseWindow, WM_DXBAR_RELEASE, 0, reinterpret_cast<LPARAM>(AControl));
}

int bx_ui_bars::BarTextWidth(HFONT AFont, const String& AText) {
  HDC dc = GetDC(nullptr);
  SIZE s{0, 0};
  {
    TSelectObject font(dc, AFont);
    GetTextExtentPoint32(dc, AText, &s);
  }
  ReleaseDC(nullptr, dc);
  return int(s.cx);
}

TCustomdxBarControl* ActiveBarControl() { return GActiveBarControl; }

void bx_ui_bars::SetActiveBarControl(TCustomdxBarControl* AControl) { GActiveBarControl = AControl; }

void SetBarControlFactory(TdxBarControlFactory AFactory) { GBarControlFactory = std::move(AFactory); }

void SetSubMenuControlFactory(TdxBarSubMenuControlFactory AFactory) { GSubMenuControlFactory = std::move(AFactory); }

TdxBarControl* MakeBarControl(TdxBarManager* ABarManager, TdxBar* ABar) {
  return GBarControlFactory ? GBarControlFactory(ABarManager, ABar) : new TdxBarControl(ABarManager, ABar);
}

TdxBarSubMenuControl* MakeSubMenuControl(TdxBarManager* ABarManager) {
  return GSubMenuControlFactory ? GSubMenuControlFactory(ABarManager) : new TdxBarSubMenuControl(ABarManager);
}

TCustomdxBarControl* RootBarControl(TCustomdxBarControl* AControl) {
  TCustomdxBarControl* c = AControl;
  for (int guard = 0; c && guard < 64; ++guard) {
    if (c->IsDestroying() || !c->IsMenuLike()) return c;
    if (c->ParentBar()) {
      c = c->ParentBar();
      continue;
    }
    // A root popup menu: the bar of the drop-down button's link that opened it, if any.
    auto* menu = c->ItemLinks() ? dynamic_cast<TdxBarPopupMenu*>(c->ItemLinks()->Owner()) : nullptr;
    TdxBarItemLink* opener = menu ? menu->DropDownLink() : nullptr;
    if (!opener || !opener->BarControl()) return c;
    c = opener->BarControl();
  }
  return c;
}

TdxBarControl* RootToolbarControl(TCustomdxBarControl* AControl) {
  return dynamic_cast<TdxBarControl*>(RootBarControl(AControl));
}

TCustomdxBarControl* ItemControlRootBar(TdxBarItemControl* AItemControl) {
  return AItemControl ? RootBarControl(AItemControl->Bar()) : nullptr;
}

TdxBarControl* ItemControlRootToolbar(TdxBarItemControl* AItemControl) {
  return AItemControl ? RootToolbarControl(AItemControl->Bar()) : nullptr;
}

bool IsVerticalBar(TCustomdxBarControl* AControl) {
  return dynamic_cast<TdxBarControl*>(AControl) && AControl->IsVertical();
}

bool IsRotatedBar(TCustomdxBarControl* AControl) {
  auto* control = dynamic_cast<TdxBarControl*>(AControl);
  return control && control->IsVertical() && control->Bar() && control->Bar()->RotateWhenVertical();
}

bool AnyPopupMenuShown() {
  for (TCustomdxBarControl* c : BarControlList())
    if (auto* menu = dynamic_cast<TdxBarSubMenuControl*>(c);
        menu && menu->IsShown() && menu->ItemLinks() && dynamic_cast<TdxBarPopupMenu*>(menu->ItemLinks()->Owner()))
      return true;
  return false;
}

// ---- TCustomdxBarControl ------------------------------------------------------------------------

TCustomdxBarControl::TCustomdxBarControl(TdxBarManager* ABarManager)
    : TCustomControl(ABarManager), FBarManager(ABarManager) {
  AddBarControl(this);
  TControlStyle style = ControlStyle();
  style.Exclude(csCaptureMouse);
  if (ABarManager->GetRealStyle() != bmsStandard || ABarManager->IsCustomizingOrDesigning()) style.Include(csDoubleClicks);
  SetControlStyle(style);
  SetColor(clBtnFace);
  SetVisible(false);
  FShadow = std::make_unique<TdxBarShadow>(this);
}

TCustomdxBarControl::~TCustomdxBarControl() {
  if (FActive) SetActive(false);
  // A control in the middle of the chain leaves it too.
  for (TCustomdxBarControl* c = GActiveBarControl; c; c = c->FNextActive)
    if (c->FNextActive == this) c->FNextActive = FNextActive;
  if (GActiveBarControl == this) GActiveBarControl = FNextActive;
  if (FBarManager->KeyboardMenuBarControl() == this) FBarManager->SetKeyboardMenuBarControl(nullptr);
  for (TCustomdxBarControl* c : BarControlList()) {
    if (c->FParentBar == this) c->FParentBar = nullptr;
    if (c->FChildMenu == this) c->FChildMenu = nullptr;
  }
  bx_ui_bars::ForgetMouseTracking(FHandle);
  FShadow.reset();
  DestroyControls();
  if (FItemLinks && FItemLinks->BarControl() == this) FItemLinks->SetBarControl(nullptr);
  FItemLinks = nullptr;
  RemoveBarControl(this);
  ClearObjectLinks(this);
}

TdxBarItemControlPainterClass TCustomdxBarControl::Painter() const { return FBarManager->PainterClass(); }

HFONT TCustomdxBarControl::BarFontHandle() const { return FBarManager->BarFontHandle(); }

bool TCustomdxBarControl::IsDestroying() const { return ComponentState().Contains(csDestroying); }

bool TCustomdxBarControl::IsCustomizing() const { return FBarManager->IsCustomizingOrDesigning(); }

bool TCustomdxBarControl::IsQuickCustomizationMenu() const {
  return FItemLinks && dynamic_cast<TdxBarQuickSubItem*>(FItemLinks->Owner()) != nullptr;
}

void TCustomdxBarControl::SetItemLinks(TdxBarItemLinks* Value) {
  if (FItemLinks == Value) return;
  DestroyControls();
  FItemLinks = Value;
  if (Value && HandleAllocated()) CreateControls();
}

void TCustomdxBarControl::SetActive(bool Value) {
  FBarManager->RequestHint(false);
  if (FActive == Value) return;
  if (Value) {
    FNextActive = GActiveBarControl;
    GActiveBarControl = this;
    FActive = true;
    if (!IsCustomizing() && FItemLinks) FItemLinks->UpdateActions();
    return;
  }
  FActive = false;
  if (!IsMenuLike()) MenusExpanded = false;
  TcxObjectLinkScope alive(this);
  if (IsCustomizing()) FSelectedControl = nullptr;
  else SelectItem(nullptr);
  if (!alive.Alive()) return;
  if (GActiveBarControl == this) {
    TCustomdxBarControl* next = FNextActive;
    GActiveBarControl = next && IsLiveBarControl(next) && next->FActive ? next : nullptr;
  }
  FNextActive = nullptr;
}

void TCustomdxBarControl::CloseChain() {
  TcxObjectLinkScope alive(this);
  SetActive(false);
  if (!alive.Alive()) return;
  if (FParentBar && IsLiveBarControl(FParentBar)) FParentBar->CloseChain();
}

void TCustomdxBarControl::SetSelectedControl(TdxBarItemControl* AControl) {
  if (FSelectedControl == AControl) return;
  TdxBarItemControl* old = FSelectedControl;
  FSelectedControl = AControl;
  if (IsCustomizing()) FBarManager->SetSelectedItemControl(AControl);
  else FBarManager->SetSelectedItemControl(AControl);
  if (old && ContainsControl(old)) RepaintItem(old);
  if (AControl) RepaintItem(AControl);
  if (AControl) QuickDropDownSelectionChanged(this);
  // The hint starts again for the new selection; none hides it and opens the grace time.
  if (AControl || IsMenuLike() || FMarkState == 0) FBarManager->RequestHint(true);
}

void TCustomdxBarControl::SelectItem(TdxBarItemControl* AControl) {
  TcxObjectLinkScope alive(this);
  if (FSelectedControl && FSelectedControl->Active() && FSelectedControl != AControl)
    FSelectedControl->ControlInactivate();
  if (!alive.Alive()) return;
  if (auto* sub = dynamic_cast<TdxBarSubItemControl*>(AControl)) sub->OpenedByMouse = false;
  SetSelectedControl(AControl);
}

void TCustomdxBarControl::SelectAndOpen(TdxBarItemControl* AControl) {
  SetSelectedControl(AControl);
  if (auto* sub = dynamic_cast<TdxBarSubItemControl*>(AControl)) sub->DropDown(false);
}

void TCustomdxBarControl::HotItemChanged(TdxBarItemControl* AControl) {
  if (!HandleAllocated() || FSelectedControl == AControl) return;
  if (FSelectedControl && FSelectedControl->IsEditing()) return;
  // A button whose drop-down is open stays hot while the cursor is on its menu; in a menu,
  // another item under the cursor takes over and the drop-down closes.
  if (auto* button = dynamic_cast<TdxBarButtonControl*>(FSelectedControl);
      button && button->DroppedDown && (!IsMenuLike() || !AControl))
    return;
  TcxObjectLinkScope alive(this);
  if (FSelectedControl && FSelectedControl->Active()) FSelectedControl->ControlInactivate();
  if (!alive.Alive()) return;
  SetSelectedControl(AControl);
  if (alive.Alive() && FSelectedControl) FSelectedControl->ControlActivate();
}

void TCustomdxBarControl::ForgetSelection() {
  TdxBarItemControl* old = FSelectedControl;
  FSelectedControl = nullptr;
  if (old) FBarManager->ForgetItemControl(old);
}

void TCustomdxBarControl::CreateControls() {
  if (!FItemLinks) return;
  for (int i = 0; i < FItemLinks->AvailableItemCount(); ++i) FItemLinks->AvailableItems(i)->CreateControl();
}

void TCustomdxBarControl::DestroyControls() {
  if (!FItemLinks) return;
  FLocked = true;
  FSelectedControl = nullptr;
  for (TdxBarItemLink* link : std::vector<TdxBarItemLink*>(FItemLinks->LinksWithControls())) link->DestroyControl();
  FLocked = false;
}

void TCustomdxBarControl::Rebuild() {}

std::pair<int, int> TCustomdxBarControl::LinksInArea(const TRect&) const {
  return {FirstShownIndex(), FItemLinks ? FItemLinks->VisibleItemCount() : 0};
}

TdxBarItemControl* TCustomdxBarControl::ItemControlAt(const TPoint& AClientPoint) const {
  if (!FItemLinks) return nullptr;
  // The laid-out links lie together: the walk ends at the first link without a place.
  const auto [from, to] = LinksInArea(TRect{AClientPoint.x, AClientPoint.y, AClientPoint.x + 1, AClientPoint.y + 1});
  for (int i = from; i < to; ++i) {
    TdxBarItemLink* link = FItemLinks->VisibleItems(i);
    const TRect& r = link->ItemRect();
    if (r.right <= r.left || r.bottom <= r.top) break;
    if (AClientPoint.x >= r.left && AClientPoint.x < r.right && AClientPoint.y >= r.top && AClientPoint.y < r.bottom)
      return link->Control();
  }
  return nullptr;
}

bool TCustomdxBarControl::GetItemRect(TdxBarItemControl* AControl, TRect& R) const {
  R = AControl && AControl->Link() ? AControl->Link()->ItemRect() : TRect{};
  return AControl != nullptr;
}

bool TCustomdxBarControl::ContainsControl(TdxBarItemControl* AControl) const {
  if (!AControl || !FItemLinks) return false;
  TdxBarItemLink* link = AControl->Link();
  return link && link->Links() == FItemLinks && link->Control() == AControl;
}

bool TCustomdxBarControl::IsCursorOver() const {
  if (!FHandle) return false;
  POINT p;
  GetCursorPos(&p);
  HWND w = WindowAtScreenPoint(p);
  return w == FHandle || IsChildWindowOf(w, FHandle);
}

void TCustomdxBarControl::RepaintItem(TdxBarItemControl* AControl) {
  if (FLocked || !HandleAllocated() || !AControl || !AControl->Link()) return;
  RECT r = AControl->Link()->ItemRect();
  InvalidateRect(FHandle, &r, TRUE);
}

void TCustomdxBarControl::SetDockControl(TdxDockControl* Value) { FDockControl = Value; }

void TCustomdxBarControl::FrameChanged() {
  if (HandleAllocated())
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TCustomdxBarControl::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.WindowClassStyle |= CS_DBLCLKS;
}

void TCustomdxBarControl::CreateWnd() {
  TCustomControl::CreateWnd();
  CreateControls();
  UpdateFont();
}

void TCustomdxBarControl::DestroyWnd() {
  bx_ui_bars::ForgetMouseTracking(FHandle);
  // The strips are owned windows of this one: they go first.
  if (FShadow) FShadow->SetVisible(false);
  TCustomControl::DestroyWnd();
}

int TCustomdxBarControl::ItemTextHeight() const {
  if (FItemTextHeight == 0) FItemTextHeight = TdxBarItemControlPainter::ItemTextHeight(BarFontHandle());
  return FItemTextHeight;
}

TdxBarItemControlPainter::TItemState TCustomdxBarControl::ItemState(TdxBarItemLink* ALink) const {
  TdxBarItemControlPainter::TItemState S;
  TdxBarItemControl* control = ALink->Control();
  S.R = ALink->ItemRect();
  S.Caption = ALink->Caption();
  S.Enabled = control && control->IsEnabled();
  S.Selected = control && control == FSelectedControl;
  S.InMenu = IsMenuLike();
  if (auto* toolbar = dynamic_cast<const TdxBarControl*>(this)) S.MainMenu = toolbar->Bar() && toolbar->Bar()->IsMainMenu();
  S.Rotated = IsRotatedBar(const_cast<TCustomdxBarControl*>(this));
  if (auto* button = dynamic_cast<TdxBarButton*>(ALink->Item())) {
    S.Down = button->ButtonStyle() == bsChecked && button->Down();
    S.Lowered = button->Lowered();
  }
  if (auto* button = dynamic_cast<TdxBarButtonControl*>(control)) {
    S.Pressed = button->MousePressed && S.Selected;
    if (auto* item = dynamic_cast<TdxBarButton*>(ALink->Item()); item && item->ButtonStyle() == bsDropDown) {
      S.ArrowWidth = button->GetArrowWidth();
      S.ArrowEnabled = item->DropDownEnabled() && item->DropDownMenu();
      S.DroppedDown = button->DroppedDown;
    }
  }
  if (auto* sub = dynamic_cast<TCustomdxBarSubItem*>(ALink->Item())) {
    S.SubItem = true;
    S.DroppedDown = sub->ItemLinks()->BarControl() != nullptr && FChildMenu == sub->ItemLinks()->BarControl();
  }
  if (auto* menu = dynamic_cast<const TdxBarSubMenuControl*>(this)) {
    S.RarelyUsed = menu->IsRarelyUsed(ALink);
    S.Column = menu->GlyphColumnWidth();
  }
  S.Glyph = ALink->Glyph();
  if (auto* button = dynamic_cast<TdxBarButton*>(ALink->Item()); button && !S.InMenu) {
    // A standard button without an image shows its caption; a caption-only one no image.
    const TdxBarPaintStyle style = ALink->PaintStyle();
    const bool listImage = button->ImageIndex() >= 0 && FBarManager->Images();
    const bool hasImage = (S.Glyph && !S.Glyph->Empty()) || listImage;
    S.ShowsImage = hasImage && style != psCaption;
    S.ShowsCaption = !hasImage || style == psCaption || style == psCaptionGlyph;
    S.ImageArea = S.Rotated ? FBarManager->ButtonHeight() : FBarManager->ButtonWidth();
    if (listImage) {
      S.Images = FBarManager->Images();
      S.ImageIndex = button->ImageIndex();
    }
  }
  if (S.InMenu && control && !S.SubItem)
    if (TShortCut sc = control->GetShortCut()) S.ShortCutText = ShortCutToText(sc);
  return S;
}

void TCustomdxBarControl::Paint() {
  HDC dc = Canvas()->Handle();
  TSelectObject font(dc, BarFontHandle());
  PaintBar(dc);
  bx_ui_bars::PaintCustomizingMarks(this, dc);
}

void TCustomdxBarControl::PaintBar(HDC DC) {}

void TCustomdxBarControl::KeyDownMessage(TMessage& Message) {
  const UINT key = UINT(Message.WParam);
  if (!FActive || !FItemLinks) return;
  TdxBarItemLink* selected = FSelectedControl ? FSelectedControl->Link() : nullptr;
  TcxObjectLinkScope alive(this);
  if (key == VK_F1) {
    // Help for the open menus goes to the owner form, where the manager answers it.
    TCustomForm* form = FBarManager->OwnerForm();
    if (!form || !form->HandleAllocated()) return;
    HELPINFO info;
    info.hItemHandle = FHandle;
    GetCursorPos(&info.MousePos);
    SendMessage(form->Handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    return;
  }
  // The selection may take the key itself (a drop-down button its arrows); a vertical toolbar
  // hands the arrows on turned.
  if (FSelectedControl && FSelectedControl->IsEnabled()) {
    UINT turned = key;
    if (IsVerticalBar(this)) {
      switch (key) {
        case VK_LEFT: turned = VK_UP; break;
        case VK_UP: turned = VK_LEFT; break;
        case VK_RIGHT: turned = VK_DOWN; break;
        case VK_DOWN: turned = VK_RIGHT; break;
      }
    }
    if (FSelectedControl->WantsKey(turned)) {
      FSelectedControl->KeyDown(turned);
      return;
    }
  }
  if (HandleNavigationKey(key, selected) || !alive.Alive()) return;
  const bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
  if (!letter) return;
  TShiftState shift;
  if (GetKeyState(VK_SHIFT) < 0) shift.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) shift.Include(ssCtrl);
  TdxBarItemLink* found = FItemLinks->FindAccel(uint16_t(key), shift, selected);
  if (found) found->CreateControl();
  if (!found || !found->Item() || !found->Item()->GetEnabled() || !found->Control()) return;
  // A unique accelerator clicks its item; a repeated one only moves the selection on.
  const bool unique = FItemLinks->FindAccel(uint16_t(key), shift, found) == found;
  // A collapsed menu whose letter leads to a link it hides shows all its links first, so that
  // the selection never rests on a link that is not on the screen. The walk over the matches
  // stops at the first hidden one: it passes over shown links only.
  if (auto* menu = dynamic_cast<TdxBarSubMenuControl*>(this); menu && menu->HasExpandButton()) {
    bool hidden = found->VisibleIndex() < 0;
    for (TdxBarItemLink* l = FItemLinks->FindAccel(uint16_t(key), shift, found); !hidden && l && l != found;
         l = FItemLinks->FindAccel(uint16_t(key), shift, l))
      hidden = l->VisibleIndex() < 0;
    if (hidden && (!unique || !found->Control()->CloseMenusOnClick())) {
      menu->SetMarkState(2);
      if (!alive.Alive()) return;
      found->CreateControl();
      if (!found->Control()) return;
    }
  }
  SelectItem(found->Control());
  if (!alive.Alive() || !unique || !found->Control()->CanClickByAccel()) return;
  if (auto* sub = dynamic_cast<TdxBarSubItemControl*>(found->Control())) {
    sub->DropDown(false);
    return;
  }
  found->Control()->Click(true);
}

bool TCustomdxBarControl::HandleNavigationKey(UINT AKey, TdxBarItemLink* ASelected) { return false; }

void TCustomdxBarControl::OpenSubMenu(TdxBarItemControl* AControl, bool AByMouse) {
  auto* sub = dynamic_cast<TdxBarSubItemControl*>(AControl);
  if (!sub || !sub->IsEnabled()) return;
  TcxObjectLinkScope alive(this);
  CloseChildMenu();
  if (alive.Alive()) sub->DropDown(AByMouse);
}

void TCustomdxBarControl::ChooseSelected() {
  if (!FSelectedControl) return;
  if (IsA<TdxBarSubItemControl>(FSelectedControl)) OpenSubMenu(FSelectedControl, false);
  else FSelectedControl->Click(true);
}

void TCustomdxBarControl::SwitchToNextBar(bool AForward) {
  TdxBarControl* root = RootToolbarControl(this);
  if (!root || !root->Bar()) return;
  TdxBars* bars = FBarManager->Bars();
  const int count = bars->Count(), start = root->Bar()->Index();
  for (int step = 1; step < count; ++step) {
    TdxBar* bar = bars->Items(((start + (AForward ? step : -step)) % count + count) % count);
    TdxBarControl* next = bar->Control();
    if (!next || !next->HandleAllocated() || !IsWindowVisible(next->Handle()) || !next->ItemLinks()) continue;
    TdxBarItemLink* first = next->ItemLinks()->First();
    if (!first || !first->Control()) continue;
    TcxObjectLinkScope nextAlive(next);
    root->CloseChain();
    if (nextAlive.Alive()) next->EnterMenuMode(first->Control());
    return;
  }
}

void TCustomdxBarControl::CloseChildMenu() {
  if (auto* child = dynamic_cast<TdxBarSubMenuControl*>(FChildMenu); child && IsLiveBarControl(child)) child->CloseMenu();
  FChildMenu = nullptr;
}

void TCustomdxBarControl::RefreshShadow() {
  if (FShadow) FShadow->Refresh();
}

bool TCustomdxBarControl::ShadowWanted() const {
  return Painter()->HasShadow() && HandleAllocated() && IsWindowVisible(FHandle);
}

bool TCustomdxBarControl::IsParentItemAdjacent() const {
  const TRect& p = ParentItemRect;
  if (p.right <= p.left || p.bottom <= p.top || !HandleAllocated()) return false;
  RECT w;
  GetWindowRect(FHandle, &w);
  const bool overlapX = p.left < w.right && w.left < p.right;
  const bool overlapY = p.top < w.bottom && w.top < p.bottom;
  return ((p.bottom == w.top || p.top == w.bottom) && overlapX) || ((p.right == w.left || p.left == w.right) && overlapY);
}

void TCustomdxBarControl::UpdateShadow() {
  if (!FShadow || !HandleAllocated()) return;
  RECT w;
  GetWindowRect(FHandle, &w);
  FShadow->SetRects(IsParentItemAdjacent() ? ParentItemRect : TRect{}, w);
}

void TCustomdxBarControl::Dispatch(TMessage& Message) {
  // While customizing, presses on links drag them or open their customizing popup.
  if (((Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST) || Message.Msg == WM_CAPTURECHANGED) &&
      bx_ui_bars::CustomizingMouseMessage(this, Message))
    return;
  switch (Message.Msg) {
    case WM_WINDOWPOSCHANGED: {
      TCustomControl::Dispatch(Message);
      if (IsDestroying() || !FShadow) return;
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
      if (!pos || !(pos->flags & SWP_NOMOVE) || !(pos->flags & SWP_NOSIZE)) UpdateShadow();
      FShadow->SetVisible(ShadowWanted());
      return;
    }
    case WM_DXBAR_RECALC:
      Rebuild();
      return;
    case WM_MOUSEACTIVATE:
      Message.Result = MA_NOACTIVATE;
      return;
    case WM_ERASEBKGND:
      Message.Result = 1;
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      KeyDownMessage(Message);
      return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return;
    case WM_MOUSEMOVE: {
      if (FLocked) break;
      const TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
      if (p.x == FLastMouse.x && p.y == FLastMouse.y) break;
      FLastMouse = p;
      TdxBarItemControl* control = ItemControlAt(p);
      if (control && !control->CanSelect()) control = nullptr;
      BeginMouseTracking(FHandle);
      MouseMoveOver(control);
      break;
    }
    case WM_MOUSELEAVE:
      FLastMouse = TPoint{-1, -1};
      if (FMarkState == 1) FMarkState = 0;
      if (!FChildMenu && !IsCustomizing() && !FActive) HotItemChanged(nullptr);
      // A window item being edited keeps the selection: the cursor went over its own editor.
      if (!FChildMenu && IsMenuLike() && FSelectedControl && !IsA<TdxBarSubItemControl>(FSelectedControl) &&
          !FSelectedControl->IsEditing())
        SetSelectedControl(nullptr);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (IgnoreButtonUp) return;
      const TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
      TdxBarItemControl* control = ItemControlAt(p);
      if (control && control->IsWindowControl()) bx_ui_bars::PressWindowControl(this, control, p);
      else if (auto* button = dynamic_cast<TdxBarButtonControl*>(control);
               button && button->IsEnabled() && button->IsOnArrow(p)) {
        // The arrow part opens the drop-down; the release that follows runs nothing.
        TcxObjectLinkScope alive(button);
        SelectItem(button);
        if (alive.Alive()) button->DropDown(true);
      } else {
        MousePress(control);
      }
      return;
    }
    case WM_GETDLGCODE:
      // Keys for an editor in the bar are its own: the form does not move the focus with them.
      if (FSelectedControl && FSelectedControl->IsWindowControl() && FSelectedControl->IsEditing()) {
        Message.Result = DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
        return;
      }
      break;
    case WM_COMMAND:
      // Notifications of a hosted editor go to its item control.
      if (TdxBarWinControl* host = TdxBarWinControl::FromWindow(reinterpret_cast<HWND>(Message.LParam))) {
        host->WndProc(Message);
        return;
      }
      break;
    case WM_LBUTTONUP: {
      if (IgnoreButtonUp) {
        IgnoreButtonUp = false;
        return;
      }
      const TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
      MouseRelease(ItemControlAt(p));
      return;
    }
  }
  TCustomControl::Dispatch(Message);
}

void TCustomdxBarControl::MouseMoveOver(TdxBarItemControl* AControl) {
  if (!(FActive && !AControl)) HotItemChanged(AControl);
}

void TCustomdxBarControl::MousePress(TdxBarItemControl* AControl) {
  if (!AControl || !AControl->IsEnabled()) return;
  TcxObjectLinkScope alive(this);
  if (IsA<TdxBarSubItemControl>(AControl)) {
    // The press acts at once: a hover delay still running would undo it.
    if (auto* menu = dynamic_cast<TdxBarSubMenuControl*>(this)) menu->CancelSubMenuDelay();
    // A second press on the opened item: on a toolbar it ends menu mode; inside a menu its
    // sub-menu closes at once only in the standard style (or while customizing) and otherwise
    // stays open, the menus around it too.
    if (FChildMenu && FSelectedControl == AControl) {
      if (!IsMenuLike()) {
        CloseChain();
      } else if (TdxBarManager* manager = BarManager();
                 manager && (manager->GetRealStyle() == bmsStandard || manager->IsCustomizingOrDesigning())) {
        CloseChildMenu();
        if (alive.Alive()) RepaintItem(AControl);
      }
      return;
    }
    // A bar enters menu mode with the menu it opens.
    if (auto* toolbar = dynamic_cast<TdxBarControl*>(this); toolbar && !FActive) toolbar->EnterMenuMode(AControl);
    else SelectItem(AControl);
    if (alive.Alive()) OpenSubMenu(AControl, true);
    return;
  }
  SelectItem(AControl);
  if (!alive.Alive()) return;
  if (auto* button = dynamic_cast<TdxBarButtonControl*>(AControl)) {
    button->MousePressed = true;
    RepaintItem(button);
  }
}

void TCustomdxBarControl::MouseRelease(TdxBarItemControl* AControl) {
  auto* button = dynamic_cast<TdxBarButtonControl*>(FSelectedControl);
  const bool pressed = button && button->MousePressed;
  if (button) button->MousePressed = false;
  if (!AControl || AControl != FSelectedControl || !AControl->IsEnabled() || IsA<TdxBarSubItemControl>(AControl)) {
    if (button) RepaintItem(button);
    return;
  }
  // Menus click on any release over the item; toolbars only after a press on it.
  if (pressed || IsMenuLike()) AControl->Click(false);
}

void bx_ui_bars::FreeReleaseWindow() {
  if (GReleaseWindow) DeallocateHWnd(GReleaseWindow);
  GReleaseWindow = nullptr;
  GActiveBarControl = nullptr;
}
