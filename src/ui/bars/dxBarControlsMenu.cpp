// The window of a drop-down or popup menu: its layout, position, painting, keys and the
// delayed opening of sub-menus.

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "platform/rtl/Clock.h"
#include "platform/vcl/Forms.h"
#include "platform/win/SystemInfo.h"
#include "ui/bars/dxBarAnimation.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarInternal.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarPainters.h"
#include "ui/bars/dxBarPopupMenu.h"
#include "ui/bars/dxBarQuickCustomize.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxControls.h"

namespace {

constexpr UINT_PTR kScrollTimerId = 1;
constexpr UINT_PTR kOpenTimerId = 2;
constexpr UINT_PTR kExpandTimerId = 3;

}  // namespace

TdxBarSubMenuControl::TdxBarSubMenuControl(TdxBarManager* ABarManager) : TCustomdxBarControl(ABarManager) {}

TdxBarSubMenuControl::~TdxBarSubMenuControl() {
  bx_ui_bars::FinishMenuAnimation(this, false);
  if (FItemLinks && FItemLinks->BarControl() == this) CollapseContainerItems();
  // Links that went before the menu leave only their watches to let go.
  for (TExpandedContainer& expanded : FContainerLinks) {
    for (TcxObjectLink*& produced : expanded.Produced) ReleaseObjectLink(produced);
    ReleaseObjectLink(expanded.Link);
  }
  FContainerLinks.clear();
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
  Params.WindowClassStyle = CS_SAVEBITS | CS_OWNDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  TCustomForm* form = FBarManager->OwnerForm();
  Params.WndParent = form && form->HandleAllocated() ? form->Handle() : nullptr;
}

int TdxBarSubMenuControl::ItemHeight() const { return Painter()->GetMenuItemHeight(ItemTextHeight()); }

int TdxBarSubMenuControl::ExpandRowHeight() const {
  return Painter()->GetMenuExpandRowHeight(ItemTextHeight());
}

int TdxBarSubMenuControl::GlyphColumnWidth() const { return Painter()->AdjustMenuGlyphSize(ItemTextHeight()); }

int TdxBarSubMenuControl::LinkHeight(TdxBarItemLink* ALink) const {
  TdxBarItem* item = ALink->Item();
  if (dynamic_cast<TdxBarEdit*>(item))
    return std::max(ItemHeight(), bx_ui_bars::EditLinkSize(const_cast<TdxBarSubMenuControl*>(this), ALink).cy);
  if (dynamic_cast<TCustomdxBarSubItem*>(item)) return Painter()->GetSubItemMenuHeight(ItemHeight());
  // A button: the text height as the painter adjusts it for the image column, whatever the
  // size of its image; a lowered one adds its frame.
  int h = GlyphColumnWidth();
  if (auto* button = dynamic_cast<TdxBarButton*>(item); button && button->Lowered())
    h += 2 * Painter()->GetButtonFrameWidth();
  return h;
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
  if (dynamic_cast<TdxBarEdit*>(ALink->Item()))
    return bx_ui_bars::EditLinkSize(const_cast<TdxBarSubMenuControl*>(this), ALink).cx;
  return Painter()->AdjustMenuButtonWidth(w) + QuickCheckColumnWidth(this);
}

TSize TdxBarSubMenuControl::CalcMenuSize() {
  FItemTextHeight = 0;
  const TdxBarItemControlPainter* painter = Painter();
  const TSize extra = painter->GetMenuFrameExtra();
  const TRect work = GetWorkAreaAtPoint(FPosition);
  const int limit = work.bottom - work.top;
  int w = 0, h = 0;
  for (int i = FTopIndex; FItemLinks && i < FItemLinks->VisibleItemCount() && h + extra.cy <= limit; ++i) {
    TdxBarItemLink* link = FItemLinks->VisibleItems(i);
    w = std::max(w, LinkWidth(link));
    if (i > FTopIndex && link->EffectiveBeginGroup()) h += painter->GetMenuSeparatorHeight();
    h += LinkHeight(link);
  }
  if (HasExpandButton()) h += ExpandRowHeight();
  h += DetachOffset();
  if (w == 0) return TSize{100, std::max(h, ItemHeight()) + extra.cy};
  return TSize{w + GetBarSize() + extra.cx, h + extra.cy};
}

void TdxBarSubMenuControl::LayoutMenu() {
  if (!FItemLinks || !HandleAllocated()) return;
  const TdxBarItemControlPainter* painter = Painter();
  const TRect margins = painter->GetMenuItemsMargins();
  RECT client;
  GetClientRect(FHandle, &client);
  const int count = FItemLinks->VisibleItemCount();
  FTopIndex = std::clamp(FTopIndex, 0, std::max(0, count - 1));
  const int h = ItemHeight();
  // The arrows take an item's height each, at the top while links lie above and at the
  // bottom while links lie below.
  int y = margins.top + DetachOffset() + (FTopIndex > 0 ? h : 0);
  int bottom = client.bottom - margins.bottom - (HasExpandButton() ? ExpandRowHeight() : 0);
  FCanScrollDown = false;
  for (int pass = 0; pass < 2; ++pass) {
    int at = y;
    int last = FTopIndex;
    for (; last < count; ++last) {
      TdxBarItemLink* link = FItemLinks->VisibleItems(last);
      if (last > FTopIndex && link->EffectiveBeginGroup()) at += painter->GetMenuSeparatorHeight();
      at += LinkHeight(link);
      if (at > bottom) break;
    }
    if (last >= count || FCanScrollDown) break;
    FCanScrollDown = true;
    bottom -= h;
  }
  // Only the links from the top index to the bottom get places (and item controls).
  FItemLinks->ClearItemRects();
  for (int i = FTopIndex; i < count; ++i) {
    TdxBarItemLink* link = FItemLinks->VisibleItems(i);
    if (i > FTopIndex && link->EffectiveBeginGroup()) y += painter->GetMenuSeparatorHeight();
    const int lh = LinkHeight(link);
    if (y + lh > bottom) break;
    link->CreateControl();
    link->SetItemRect(TRect{margins.left + GetBarSize(), y, client.right - margins.right, y + lh});
    link->SetLineSize(lh);
    y += lh;
  }
}

void TdxBarSubMenuControl::SetTopIndex(int Value) {
  const int count = FItemLinks ? FItemLinks->VisibleItemCount() : 0;
  Value = std::clamp(Value, 0, std::max(0, count - 1));
  if (Value == FTopIndex) return;
  FTopIndex = Value;
  LayoutMenu();
  Invalidate();
}

void TdxBarSubMenuControl::MakeVisible(TdxBarItemLink* ALink) {
  if (!ALink || !FItemLinks || ALink->Links() != FItemLinks) return;
  const int index = ALink->VisibleIndex();
  if (index < 0) return;
  if (index < FTopIndex) {
    SetTopIndex(index);
    return;
  }
  const TRect r = ALink->ItemRect();
  if (r.bottom > r.top) return;
  // Below: the top index that puts the link on the last line, found from the link upwards.
  const TdxBarItemControlPainter* painter = Painter();
  const TRect margins = painter->GetMenuItemsMargins();
  RECT client;
  GetClientRect(FHandle, &client);
  const int h = ItemHeight();
  const int count = FItemLinks->VisibleItemCount();
  int room = client.bottom - margins.top - margins.bottom - h - (index < count - 1 ? h : 0);
  int top = index;
  room -= LinkHeight(ALink);
  while (top > 0) {
    TdxBarItemLink* above = FItemLinks->VisibleItems(top - 1);
    const int need = LinkHeight(above) + (FItemLinks->VisibleItems(top)->EffectiveBeginGroup() ? painter->GetMenuSeparatorHeight() : 0);
    if (need > room) break;
    room -= need;
    --top;
  }
  SetTopIndex(top);
}

void TdxBarSubMenuControl::SelectItem(TdxBarItemControl* AControl) {
  if (AControl && AControl->Link() && AControl->Link()->ItemRect().bottom <= AControl->Link()->ItemRect().top)
    MakeVisible(AControl->Link());
  TCustomdxBarControl::SelectItem(AControl);
}

int TdxBarSubMenuControl::ScrollArrowAt(const TPoint& AClientPoint) const {
  const TRect margins = Painter()->GetMenuItemsMargins();
  const int h = ItemHeight();
  RECT client;
  GetClientRect(FHandle, &client);
  if (CanScrollUp() && AClientPoint.y >= margins.top && AClientPoint.y < margins.top + h) return -1;
  const int bottom = client.bottom - margins.bottom - (HasExpandButton() ? ExpandRowHeight() : 0);
  if (FCanScrollDown && AClientPoint.y >= bottom - h && AClientPoint.y < bottom) return 1;
  return 0;
}

void TdxBarSubMenuControl::CalcPosition(TSize& ASize, TPoint& APos) const {
  const TRect m = GetWorkAreaAtPoint(APos);
  int left = APos.x, top = APos.y;
  const int w = ASize.cx;
  int h = ASize.cy;
  bool flippedUp = false;
  // Past the right edge: a menu beside its opener flips to the opener's left while more room
  // lies there; any other menu moves left.
  if (left + w > m.right) {
    if (!OpenerWidth) left = m.right - w;
    else if (m.right - left < left - OpenerWidth - m.left) left -= OpenerWidth + w;
  }
  if (left < m.left) {
    if (!OpenerWidth) left = m.left;
    else if (!PreferRight && left + w - m.left < m.right - (left + w + OpenerWidth)) left += w + OpenerWidth;
  }
  left = std::max(std::min(left, int(m.right) - w), int(m.left));
  // Past the bottom: a menu below its opener flips above it while more room lies there, else
  // it gets shorter; a popup menu opens upward from its point when it fits there.
  if (top + h > m.bottom) {
    if (OpenerHeight) {
      if (m.bottom - top < top - OpenerHeight - m.top) {
        top -= OpenerHeight + h;
        flippedUp = true;
      } else {
        h = m.bottom - top;
      }
    } else if (OpenerWidth || top - h < m.top) {
      top = m.bottom - h;
    } else {
      top -= h;
    }
  }
  if (top < m.top) {
    if (PreferDown) {
      if (flippedUp) h -= m.top - top;
      top = m.top;
    } else if (OpenerHeight && top + h - m.top < m.bottom - (top + h + OpenerHeight)) {
      top += h + OpenerHeight;
    }
    h = std::min(h, int(m.bottom) - std::max(top, int(m.top)));
    top = std::max(top, int(m.top));
  }
  APos = TPoint{left, top};
  ASize.cy = h;
}

void TdxBarSubMenuControl::ShowAnimated() {
  if (FShown) return;
  TcxObjectLinkScope opening(this);
  TdxBarControl* root = RootToolbarControl(this);
  TdxBarManager* manager = root && root->BarManager() ? root->BarManager() : FBarManager;
  FAnimationKind = manager->MenuAnimations();
  if (FAnimationKind == maRandom) FAnimationKind = RandomAnimationKind(Random(100));
  HandleNeeded();
  ExpandContainerItems();
  if (!opening.Alive()) return;
  UpdateVisibleCount();
  // Frames only for a menu with links to show, outside customizing.
  Animate = Animate && FAnimationKind != maNone && FAnimationKind != maFade && FItemLinks &&
            FItemLinks->VisibleItemCount() > 0 && !manager->IsCustomizing();
  PlaceMenu();
  TcxObjectLinkScope alive(this);
  FShown = true;
  SetActive(true);
  if (!alive.Alive()) return;
  if (HasExpandButton() && FBarManager->ShowFullMenusAfterDelay()) StartExpandTimer(ExpandDelay, 1);
  if (AllowAnimation && FAnimationKind == maFade && dxBarUser32().AnimateWindow && !IsWin9x()) {
    DispatchPaintMessages();
    if (!alive.Alive()) return;
    dxBarUser32().AnimateWindow(FHandle, 150, AW_BLEND);
  }
  // Unfolding and sliding: the window stays hidden until the first frame shows it; it grows
  // from the side it opened towards.
  if (Animate && AllowAnimation && !IsWindowVisible(FHandle)) {
    RECT wr;
    GetWindowRect(FHandle, &wr);
    bx_ui_bars::StartMenuAnimation(this, wr.left < FPosition.x, wr.top < FPosition.y);
    if (!alive.Alive()) return;
  }
  if (bx_ui_bars::AnimatedMenu() != this) {
    Animate = false;
    if (!IsWindowVisible(FHandle)) ShowWindow(FHandle, SW_SHOWNOACTIVATE);
  }
  PlayMenuSound(0);
  // A popup menu tells its OnPopup once the window shows.
  if (alive.Alive() && OnPopupCallback) OnPopupCallback();
}

void TdxBarSubMenuControl::PlaceMenu() {
  TSize size = CalcMenuSize();
  const TRect work = GetWorkAreaAtPoint(FPosition);
  size.cy = std::min<int>(size.cy, work.bottom - work.top);
  TPoint pos = FPosition;
  if (AlignToOpenerRight && ExclusionRect.right > ExclusionRect.left) pos.x = ExclusionRect.right - size.cx;
  CalcPosition(size, pos);
  SetWindowPos(FHandle, HWND_TOPMOST, pos.x, pos.y, size.cx, size.cy, SWP_NOACTIVATE);
  LayoutMenu();
}

void TdxBarSubMenuControl::Rebuild() { RebuildMenu(false); }

void TdxBarSubMenuControl::ContainersChanged() { RebuildMenu(true); }

void TdxBarSubMenuControl::RebuildMenu(bool ARefreshContainers) {
  if (!FItemLinks || !HandleAllocated() || !FShown || FClosing || FLocked || FContainerItemsExpanding) return;
  TcxObjectLinkScope alive(this);
  // The selection is kept by its link; when that link goes, the link now at its place (or the
  // last one) takes it.
  TdxBarItemLink* selected = FSelectedControl ? FSelectedControl->Link() : nullptr;
  const int selectedIndex = FSelectedControl ? FSelectedIndex : -1;
  TcxObjectLinkScope selectedAlive(selected);
  if (ARefreshContainers) {
    // A sub-menu opened from a produced link loses its opener: it closes first.
    if (selected && selected->SourceLink() && FChildMenu) {
      CloseChildMenu();
      if (!alive.Alive() || !FShown || !FItemLinks) return;
    }
    // The links are changed under the guard, so the changes rebuild nothing meanwhile.
    FContainerItemsExpanding = true;
    // The menu of a list's own links (opened from a toolbar) shows nothing but produced links.
    auto* owner = dynamic_cast<TCustomdxBarContainerItem*>(FItemLinks->Owner());
    TcxObjectLinkScope ownerAlive(owner);
    TdxBarItemLink* source = nullptr;
    for (int i = 0; owner && i < FItemLinks->Count() && !source; ++i) source = FItemLinks->Items(i)->SourceLink();
    TcxObjectLinkScope sourceAlive(source);
    if (owner) {
      for (int i = FItemLinks->Count() - 1; i >= 0; --i)
        if (FItemLinks->Items(i)->SourceLink()) delete FItemLinks->Items(i);
      owner->MarkNeedsClear();
    }
    CollapseContainerItems();
    if (owner && ownerAlive.Alive()) owner->AddListedItemLinks(FItemLinks, 0, sourceAlive.Alive() ? source : nullptr, false);
    if (!alive.Alive()) return;
    FContainerItemsExpanding = false;
    if (!FItemLinks) return;
    ExpandContainerItems(false);
    if (!alive.Alive() || !FItemLinks) return;
  }
  UpdateVisibleCount();
  // Placed again from the point it was asked for; a menu scrolled down keeps its place only
  // while the links from the first do not fit, and scrolls back as long as the last still shows.
  const int top = FTopIndex;
  FTopIndex = 0;
  PlaceMenu();
  if (top > 0 && FCanScrollDown) {
    FTopIndex = top;
    LayoutMenu();
    while (FTopIndex > 0 && !FCanScrollDown) {
      --FTopIndex;
      LayoutMenu();
      if (FCanScrollDown) {
        ++FTopIndex;
        LayoutMenu();
        break;
      }
    }
  }
  const int count = FItemLinks->VisibleItemCount();
  TdxBarItemLink* next = nullptr;
  if (selected && selectedAlive.Alive() && selected->Links() == FItemLinks && selected->VisibleIndex() >= 0)
    next = selected;
  else if (selectedIndex >= 0 && count > 0)
    next = FItemLinks->VisibleItems(std::min(selectedIndex, count - 1));
  if (next && !next->Control()) next->CreateControl();
  TdxBarItemControl* control = next ? next->Control() : nullptr;
  if (control && control->CanSelect()) {
    if (control != FSelectedControl) SelectItem(control);
  } else if (FSelectedControl) {
    SelectItem(nullptr);
  }
  if (!alive.Alive()) return;
  Invalidate();
}

void TdxBarSubMenuControl::CloseMenu() {
  if (!FShown || FClosing) return;
  FClosing = true;
  TcxObjectLinkScope alive(this);
  if (FOpenTimer && HandleAllocated()) KillTimer(FHandle, kOpenTimerId);
  FOpenTimer = 0;
  StopExpandTimer();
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
  if (auto* sub = FItemLinks ? dynamic_cast<TCustomdxBarSubItem*>(FItemLinks->Owner()) : nullptr) {
    sub->DoCloseUp();
    if (!alive.Alive()) return;
  }
  FClosing = false;
  Release();
}

void TdxBarSubMenuControl::Release() {
  // The links no longer show this window; it frees itself once its messages have returned.
  if (FItemLinks && FItemLinks->BarControl() == this) {
    if (FItemLinks->RecentItemCount() != -1) FItemLinks->SetRecentItemCount(-1);
    DestroyControls();
    CollapseContainerItems();
    // A container's produced links go with its menu; it makes them afresh next time.
    if (auto* container = dynamic_cast<TCustomdxBarContainerItem*>(FItemLinks->Owner())) {
      container->DeleteListedItemLinks(FItemLinks, 0);
      container->MarkNeedsClear();
    }
    FItemLinks->SetBarControl(nullptr);
    FItemLinks = nullptr;
  }
  bx_ui_bars::ReleaseLater(this);
}

void TdxBarSubMenuControl::ExpandContainerItems(bool AGetData) {
  if (!FItemLinks || FContainerItemsExpanding || !FContainerLinks.empty() || IsCustomizing()) return;
  const std::vector<TdxBarItemLink*> containers = FItemLinks->ContainerItemLinks();
  if (containers.empty()) return;
  TcxObjectLinkScope alive(this);
  FContainerItemsExpanding = true;
  for (TdxBarItemLink* link : containers) {
    TcxObjectLinkScope linkAlive(link);
    auto* container = dynamic_cast<TCustomdxBarContainerItem*>(link->Item());
    if (!container) continue;
    // The container asks for its data (user code) and puts its links right after its own.
    container->AddListedItemLinks(FItemLinks, link->Index() + 1, link, AGetData);
    if (!alive.Alive()) return;
    if (!linkAlive.Alive() || link->Links() != FItemLinks) continue;
    TExpandedContainer expanded;
    expanded.Link = CreateObjectLink(link);
    for (int i = link->Index() + 1; i < FItemLinks->Count() && FItemLinks->Items(i)->SourceLink() == link; ++i)
      expanded.Produced.push_back(CreateObjectLink(FItemLinks->Items(i)));
    FContainerLinks.push_back(std::move(expanded));
    if (container->ReplacesLinkInMenus()) link->SetReplacedInMenu(true);
  }
  FContainerItemsExpanding = false;
}

void TdxBarSubMenuControl::CollapseContainerItems() {
  // From the last container to the first: each takes its links out and gets its place back.
  while (!FContainerLinks.empty()) {
    TExpandedContainer expanded = std::move(FContainerLinks.back());
    FContainerLinks.pop_back();
    auto* link = static_cast<TdxBarItemLink*>(expanded.Link->Target);
    if (link && FItemLinks && link->Links() == FItemLinks) {
      if (auto* container = dynamic_cast<TCustomdxBarContainerItem*>(link->Item())) {
        container->DeleteListedItemLinks(FItemLinks, link->Index() + 1);
        container->MarkNeedsClear();
      }
      link->SetReplacedInMenu(false);
    }
    // Whatever the container left behind goes too: the menu's own links stay as they were.
    for (TcxObjectLink* produced : expanded.Produced) {
      delete static_cast<TdxBarItemLink*>(produced->Target);
      ReleaseObjectLink(produced);
    }
    ReleaseObjectLink(expanded.Link);
  }
}

void TdxBarSubMenuControl::CloseChain() {
  TcxObjectLinkScope alive(this);
  TCustomdxBarControl* parent = FParentBar;
  TcxObjectLinkScope parentAlive(parent);
  CloseMenu();
  if (parent && parentAlive.Alive() && IsLiveBarControl(parent)) parent->CloseChain();
  DispatchPaintMessages();
}

namespace {

// A solid triangle of half-width AHalf centred in R, pointing up or down.
void DrawMenuScrollArrow(HDC DC, const TRect& R, int AHalf, bool AUp) {
  TGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT)));
  TSelectObject sel(DC, pen);
  const int cx = (R.left + R.right) / 2, cy = (R.top + R.bottom) / 2 - AHalf / 2;
  for (int i = 0; i <= AHalf; ++i) {
    const int y = AUp ? cy + i : cy + AHalf - i;
    MoveToEx(DC, cx - i, y, nullptr);
    LineTo(DC, cx + i + 1, y);
  }
}

}  // namespace

void TdxBarSubMenuControl::StopAnimation() { bx_ui_bars::FinishMenuAnimation(this); }

void TdxBarSubMenuControl::PaintInto(HDC DC) {
  TSelectObject font(DC, BarFontHandle());
  PaintBar(DC);
}

void TdxBarSubMenuControl::PaintBar(HDC DC) {
  // While the window grows, it shows its part of the finished image.
  if (bx_ui_bars::PaintAnimationFrame(this, DC)) return;
  const TdxBarItemControlPainter* painter = Painter();
  const TRect client = ClientRect();
  const TRect margins = painter->GetMenuItemsMargins();
  const int h = ItemHeight();
  const int barSize = GetBarSize();
  const TRect items{client.left + margins.left + barSize, client.top + margins.top, client.right - margins.right,
                    client.bottom - margins.bottom};
  const int column = GlyphColumnWidth();
  // The background reaches the one-pixel border on every side, also where the painter keeps
  // a wider margin round the items; an image-column band stays where the items have it.
  const TRect inside{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
  const int itemsFrom = barSize > 0 ? items.left : inside.left;
  if (barSize > 0) painter->DrawMenuBackground(this, DC, TRect{inside.left, inside.top, items.left, inside.bottom}, 0);
  painter->DrawMenuBackground(this, DC, TRect{itemsFrom, inside.top, inside.right, inside.bottom},
                              column + items.left - itemsFrom);
  if (IsDetachable()) painter->DrawMenuDetachCaption(this, DC, GetDetachBarRect(), FDetachBarHot);
  if (FItemLinks) {
    const int separator = painter->GetMenuSeparatorHeight();
    // In the menu of "Add or Remove Buttons" the image column lies right of the check column;
    // the looks that draw that column as a band keep it unbroken beside the separator.
    const int check = dynamic_cast<const TdxBarItemControlFlatPainter*>(painter) ? QuickCheckColumnWidth(this) : 0;
    for (int i = FTopIndex; i < FItemLinks->VisibleItemCount(); ++i) {
      TdxBarItemLink* link = FItemLinks->VisibleItems(i);
      const TRect r = link->ItemRect();
      if (r.bottom <= r.top) break;  // the rest lies below the menu
      if (!RectVisible(DC, &r)) continue;
      if (i > FTopIndex && link->EffectiveBeginGroup())
        painter->DrawMenuSeparator(this, DC, TRect{r.left + check, r.top - separator, r.right, r.top}, column);
      TdxBarItemControl* control = link->Control();
      TdxBarItemControlPainter::TItemState state = ItemState(link);
      if (control && control->PaintsItself()) {
        control->PaintItem(DC, state);
      } else if (dynamic_cast<TdxBarButtonControl*>(control)) {
        // A lowered button sits inside its frame.
        if (state.Lowered) painter->DrawSunkenFrame(DC, state.R);
        painter->DrawMenuButtonItem(this, DC, state);
        if (state.ArrowWidth > 0) painter->DrawDropDownPart(this, DC, state);
      } else {
        painter->DrawMenuItem(this, DC, state);
        if (state.ArrowWidth > 0) painter->DrawDropDownPart(this, DC, state);
      }
    }
  }
  // Runs of rarely used entries, once every entry is painted (a run's line lies on the entry
  // above it): only the shown entries.
  if (FItemLinks && FRecentSplit >= 0) {
    const int last = FItemLinks->VisibleItemCount() - 1;
    for (int i = FTopIndex; i <= last; ++i) {
      TdxBarItemLink* link = FItemLinks->VisibleItems(i);
      const TRect r = link->ItemRect();
      if (r.bottom <= r.top) break;
      const bool rare = IsRarelyUsed(link);
      const bool beginsRun = i > FTopIndex && rare != IsRarelyUsed(FItemLinks->VisibleItems(i - 1));
      painter->DrawMenuGroupSeparatorExtra(this, DC, r, rare, beginsRun, i == last ? client.bottom : r.bottom);
    }
  }
  const int half = std::max(2, h / 3 - 2);
  if (CanScrollUp())
    DrawMenuScrollArrow(DC, TRect{items.left, items.top, items.right, items.top + h}, half, true);
  const int arrowBottom = items.bottom - (HasExpandButton() ? ExpandRowHeight() : 0);
  if (FCanScrollDown)
    DrawMenuScrollArrow(DC, TRect{items.left, arrowBottom - h, items.right, arrowBottom}, half, false);
  if (HasExpandButton()) painter->DrawMenuExpandButton(this, DC, GetExpandButtonRect(), FMarkState);
  painter->DrawMenuBorder(this, DC, client);
  if (barSize > 0) PaintSideBar(DC, TRect{client.left + 1, client.top + 1, client.left + 1 + barSize, client.bottom - 1});
}

TBitmap* TdxBarSubMenuControl::PopupBackgroundBitmap() const {
  auto* popup = FItemLinks ? dynamic_cast<TdxBarPopupMenu*>(FItemLinks->Owner()) : nullptr;
  return popup ? popup->BackgroundBitmap() : nullptr;
}

int TdxBarSubMenuControl::GetBarSize() const {
  TObject* owner = FItemLinks ? FItemLinks->Owner() : nullptr;
  if (auto* popup = dynamic_cast<TdxBarPopupMenu*>(owner)) return popup->BarSize();
  if (auto* sub = dynamic_cast<TCustomdxBarSubItem*>(owner)) return sub->BarSize();
  return 0;
}

void TdxBarSubMenuControl::PaintSideBar(HDC DC, const TRect& R) {
  // While customizing a gradient from black at the top to blue at the bottom stands for it.
  if (IsCustomizing()) {
    const int h = R.bottom - R.top;
    for (int i = 0; i < 256; ++i) {
      const TRect band{R.left, R.top + h * i / 256, R.right, R.top + h * (i + 1) / 256};
      if (band.bottom <= band.top) continue;
      TGdiObject<HBRUSH> brush(CreateSolidBrush(RGB(0, 0, i)));
      RECT r = band;
      FillRect(DC, &r, brush.Get());
    }
    return;
  }
  TObject* owner = FItemLinks ? FItemLinks->Owner() : nullptr;
  const int saved = SaveDC(DC);
  TCanvas canvas;
  canvas.SetHandle(DC);
  // The owner's handler may free this menu: nothing of it is used afterwards.
  if (auto* popup = dynamic_cast<TdxBarPopupMenu*>(owner)) popup->DoPaintBar(&canvas, R);
  else if (auto* sub = dynamic_cast<TCustomdxBarSubItem*>(owner)) sub->DoPaintBar(&canvas, R);
  canvas.SetHandle(nullptr);
  RestoreDC(DC, saved);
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
  if (AKey == VK_TAB && GetKeyState(VK_CONTROL) < 0) {
    SwitchToNextBar(GetKeyState(VK_SHIFT) >= 0);
    return true;
  }
  if (HasExpandButton()) {
    const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0, alt = GetKeyState(VK_MENU) < 0;
    // Ctrl+Down shows the rest; Down or Tab on the last shown link shows it and moves on.
    if (AKey == VK_DOWN && ctrl && !shift && !alt) {
      Expand();
      return true;
    }
    if ((AKey == VK_DOWN || AKey == VK_TAB) && !ctrl && !shift && !alt && ASelected &&
        ASelected == FItemLinks->Last()) {
      Expand();
      if (!alive.Alive()) return true;
    }
  }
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
      // The bar the chain hangs from moves on to its next item (on a vertical bar Right is
      // turned into Down: the item below).
      if (root && root != static_cast<TCustomdxBarControl*>(this)) moveOnRoot(true);
      return true;
    case VK_LEFT: {
      // Under a menu, or hanging from a vertical toolbar, Left closes this menu; under a
      // horizontal one it moves to the previous menu.
      const bool underVerticalBar = root && !rootHorizontal && root != static_cast<TCustomdxBarControl*>(this);
      if ((FParentBar && FParentBar->IsMenuLike()) || underVerticalBar) {
        CloseMenu();
        return true;
      }
      if (rootHorizontal) moveOnRoot(false);
      return true;
    }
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

void TdxBarSubMenuControl::CancelSubMenuDelay() {
  if (FOpenTimer && HandleAllocated()) KillTimer(FHandle, kOpenTimerId);
  FOpenTimer = 0;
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

int TdxBarSubMenuControl::DetachOffset() const {
  if (!IsDetachable()) return 0;
  const TRect inner = Painter()->InflateMenuDetachBounds(TRect{0, 0, 100, 100});
  return std::max(0, inner.top + GetDetachBarHeight() - Painter()->GetMenuItemsMargins().top + 1);
}

bool TdxBarSubMenuControl::AllowsRightClick() const {
  if (!OpenerWidth && !OpenerHeight) return true;
  auto* parent = dynamic_cast<TdxBarSubMenuControl*>(FParentBar);
  return parent && IsLiveBarControl(parent) && parent->AllowsRightClick();
}

void TdxBarSubMenuControl::KeepOpenerSelected() {
  TCustomdxBarControl* parent = FParentBar;
  TCustomdxBarSubItem* sub = OwnerSubItem();
  if (!sub || !parent || !IsLiveBarControl(parent) || parent->ChildMenu() != this || !parent->ItemLinks()) return;
  TdxBarItemControl* selected = parent->SelectedControl();
  if (selected && selected->Item() == sub) return;
  for (TdxBarItemLink* link : parent->ItemLinks()->LinksWithControls())
    if (link->Item() == sub && IsA<TdxBarSubItemControl>(link->Control())) {
      // The delay that would close this menu goes with the entry the cursor crossed.
      if (auto* menu = dynamic_cast<TdxBarSubMenuControl*>(parent)) menu->CancelSubMenuDelay();
      parent->HotItemChanged(link->Control());
      return;
    }
}

void TdxBarSubMenuControl::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_TIMER && Message.WParam == bx_ui_bars::kMenuAnimationTimerId) {
    bx_ui_bars::MenuAnimationTick(this);
    return;
  }
  // No input reaches a growing menu: a key press, a button press or a move finishes the
  // animation first (the releases of the keystroke that opened it do not).
  if (bx_ui_bars::AnimatedMenu() == this &&
      (Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN || Message.Msg == WM_MOUSEMOVE ||
       Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_RBUTTONDOWN || Message.Msg == WM_MBUTTONDOWN ||
       Message.Msg == WM_LBUTTONDBLCLK || Message.Msg == WM_DESTROY)) {
    TcxObjectLinkScope alive(this);
    StopAnimation();
    if (!alive.Alive()) return;
  }
  // While customizing the right button opens a link's customizing popup.
  if ((Message.Msg == WM_RBUTTONDOWN || Message.Msg == WM_RBUTTONDBLCLK || Message.Msg == WM_RBUTTONUP) &&
      IsCustomizing()) {
    TCustomdxBarControl::Dispatch(Message);
    return;
  }
  // The right button acts as the left one where the menu allows it.
  if ((Message.Msg == WM_RBUTTONDOWN || Message.Msg == WM_RBUTTONDBLCLK || Message.Msg == WM_RBUTTONUP) &&
      AllowsRightClick()) {
    TMessage left = Message;
    left.Msg = Message.Msg == WM_RBUTTONUP ? WM_LBUTTONUP : Message.Msg == WM_RBUTTONDOWN ? WM_LBUTTONDOWN : WM_LBUTTONDBLCLK;
    Dispatch(left);
    Message.Result = left.Result;
    return;
  }
  if (Message.Msg == WM_MOUSEMOVE) {
    TcxObjectLinkScope alive(this);
    KeepOpenerSelected();
    if (!alive.Alive()) return;
  }
  if (IsDetachable() &&
      (Message.Msg == WM_MOUSEMOVE || Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK)) {
    const TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    const TRect r = GetDetachBarRect();
    const bool over = p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
    if (Message.Msg != WM_MOUSEMOVE && over && FDetachBarHot) {
      DetachMenu();
      return;
    }
    if (Message.Msg == WM_MOUSEMOVE) {
      SetDetachBarHot(over);
      if (over) {
        ::SetCursor(LoadCursor(nullptr, IDC_SIZEALL));
        BeginMouseTracking(FHandle);
        return;
      }
    }
  }
  if (Message.Msg == WM_MOUSELEAVE) SetDetachBarHot(false);
  if (Message.Msg == WM_TIMER && Message.WParam == kExpandTimerId) {
    const int kind = FExpandTimerKind;
    StopExpandTimer();
    if (kind == 1) SetMarkState(2);
    else if (!FChildMenu) SetMarkState(1);
    return;
  }
  if (HasExpandButton() && (Message.Msg == WM_MOUSEMOVE || Message.Msg == WM_LBUTTONDOWN)) {
    const TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    const TRect r = GetExpandButtonRect();
    const bool over = p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
    if (Message.Msg == WM_LBUTTONDOWN && over) {
      // A press on the lit button expands; on a normal one it clears the selection and lights it.
      if (FMarkState != 0) {
        SetMarkState(2);
      } else {
        TcxObjectLinkScope alive(this);
        SetSelectedControl(nullptr);
        if (alive.Alive()) SetMarkState(1);
      }
      return;
    }
    if (Message.Msg == WM_MOUSEMOVE) {
      if (over && FMarkState == 0) {
        BeginMouseTracking(FHandle);
        SetMarkState(1);
        return;
      }
      if (!over && FMarkState == 1) SetMarkState(0);
      if (over) return;
    }
  }
  if (Message.Msg == WM_MOUSELEAVE && FMarkState == 1) SetMarkState(0);
  if (Message.Msg == WM_MOUSEMOVE) {
    const int arrow = ScrollArrowAt(TPoint{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)});
    if (arrow != FScrollDirection) {
      FScrollDirection = arrow;
      if (arrow) {
        SetSelectedControl(nullptr);
        SetTimer(FHandle, kScrollTimerId, ScrollInterval, nullptr);
      } else {
        KillTimer(FHandle, kScrollTimerId);
      }
    }
    if (arrow) return;
  }
  if (Message.Msg == WM_MOUSELEAVE && FScrollDirection) {
    FScrollDirection = 0;
    KillTimer(FHandle, kScrollTimerId);
  }
  if (Message.Msg == WM_TIMER && Message.WParam == kScrollTimerId) {
    if (FScrollDirection < 0 && CanScrollUp()) SetTopIndex(FTopIndex - 1);
    else if (FScrollDirection > 0 && FCanScrollDown) SetTopIndex(FTopIndex + 1);
    else {
      KillTimer(FHandle, kScrollTimerId);
      FScrollDirection = 0;
      // The arrow went from under the cursor: the link now there becomes hot.
      POINT p;
      GetCursorPos(&p);
      const TPoint c = ScreenToClient(TPoint{p.x, p.y});
      FLastMouse = TPoint{-1, -1};
      SendMessage(FHandle, WM_MOUSEMOVE, 0, MAKELPARAM(c.x, c.y));
    }
    return;
  }
  if (Message.Msg == WM_TIMER && Message.WParam == kOpenTimerId) {
    KillTimer(FHandle, kOpenTimerId);
    FOpenTimer = 0;
    if (FSelectedControl && IsA<TdxBarSubItemControl>(FSelectedControl)) {
      // The menu of another sub-item still open gives way (OpenSubMenu closes it first).
      auto* sub = dynamic_cast<TCustomdxBarSubItem*>(FSelectedControl->Item());
      if (FChildMenu && sub && sub->ItemLinks()->BarControl() == FChildMenu) return;
      if (FSelectedControl->IsEnabled()) OpenSubMenu(FSelectedControl, true);
      else CloseChildMenu();
    } else {
      CloseChildMenu();
    }
    return;
  }
  TCustomdxBarControl::Dispatch(Message);
}

// ---- Personalized menus ----------------------------------------------------------------------------

bool TdxBarSubMenuControl::RecentMode() const { return FBarManager->ShowsRecentItemsFirst(); }

bool TdxBarSubMenuControl::IsExpanded() const {
  TCustomdxBarControl* root = RootBarControl(const_cast<TdxBarSubMenuControl*>(this));
  return (root && root->MenusExpanded) || MenusExpanded;
}

bool TdxBarSubMenuControl::HasExpandButton() const {
  return RecentMode() && FItemLinks && FItemLinks->VisibleItemCount() < FItemLinks->CanVisibleItemCount();
}

TRect TdxBarSubMenuControl::GetExpandButtonRect() const {
  if (!HandleAllocated()) return TRect{};
  RECT client;
  GetClientRect(FHandle, &client);
  const TRect margins = Painter()->GetMenuItemsMargins();
  return TRect{client.left + margins.left + GetBarSize(), client.bottom - margins.bottom - ExpandRowHeight(),
               client.right - margins.right, client.bottom - margins.bottom};
}

void TdxBarSubMenuControl::UpdateVisibleCount() {
  FRecentSplit = -1;
  if (!FItemLinks) return;
  int count = -1;
  if (RecentMode()) {
    const int split = FItemLinks->CalcRecentItemCount();
    if (!IsExpanded()) count = split;
    // Expanded: the split is remembered, the links after it are drawn as rarely used.
    else if (split > 0) FRecentSplit = split;
  }
  if (FItemLinks->RecentItemCount() != count) FItemLinks->SetRecentItemCount(count);
}

bool TdxBarSubMenuControl::IsRarelyUsed(TdxBarItemLink* ALink) const {
  if (FRecentSplit <= 0 || !IsExpanded() || !FItemLinks) return false;
  // Asked per shown link: the position comes from the tree over the recent order.
  const int position = FItemLinks->RecentCanVisiblePosition(ALink);
  return position < 0 || position >= FRecentSplit;
}

void TdxBarSubMenuControl::Expand() {
  if (!HasExpandButton() || !HandleAllocated()) return;
  StopExpandTimer();
  if (TCustomdxBarControl* root = RootBarControl(this)) root->MenusExpanded = true;
  MenusExpanded = true;
  FMarkState = 0;
  UpdateVisibleCount();
  // Placed again from the point it was asked for, with every link.
  TSize size = CalcMenuSize();
  const TRect work = GetWorkAreaAtPoint(FPosition);
  size.cy = std::min<int>(size.cy, work.bottom - work.top);
  TPoint pos = FPosition;
  CalcPosition(size, pos);
  SetWindowPos(FHandle, HWND_TOPMOST, pos.x, pos.y, size.cx, size.cy, SWP_NOACTIVATE);
  LayoutMenu();
  Invalidate();
}

void TdxBarSubMenuControl::SetMarkState(int AState) {
  if (IsCustomizing() || !RecentMode()) return;
  if (AState == 1 && FSelectedControl && FSelectedControl->IsEditing()) AState = 0;
  if (AState == FMarkState) return;
  FMarkState = AState;
  TcxObjectLinkScope alive(this);
  if (AState == 2) {
    Expand();
  } else if (HandleAllocated()) {
    RECT r = GetExpandButtonRect();
    InvalidateRect(FHandle, &r, FALSE);
  }
  if (!alive.Alive()) return;
  if (FBarManager->ShowFullMenusAfterDelay()) {
    StopExpandTimer();
    if (FMarkState == 1 && HasExpandButton()) {
      POINT p;
      GetCursorPos(&p);
      const TPoint c = ScreenToClient(TPoint{p.x, p.y});
      const TRect r = GetExpandButtonRect();
      if (c.x >= r.left && c.x < r.right && c.y >= r.top && c.y < r.bottom) StartExpandTimer(ExpandHoverDelay, 1);
    }
  } else if (FMarkState == 1) {
    FBarManager->RequestHint(true, TranslateResourceText("Expand (Ctrl-Down)"));
  } else {
    FBarManager->RequestHint(false);
  }
}

void TdxBarSubMenuControl::SetSelectedControl(TdxBarItemControl* AControl) {
  const bool changed = AControl != FSelectedControl;
  FSelectedIndex = AControl && AControl->Link() ? AControl->Link()->VisibleIndex() : -1;
  // The first selection of a menu just opened keeps the wait that the opening started.
  const bool first = !FSelectedControl && FExpandTimerKind == 1;
  TCustomdxBarControl::SetSelectedControl(AControl);
  if (!changed || first || FMarkState != 0 || !FShown || !HasExpandButton()) return;
  // A new selection while the button is normal starts the wait again; it then lights the button.
  StopExpandTimer();
  if (FBarManager->ShowFullMenusAfterDelay() && !IsExpanded()) StartExpandTimer(ExpandDelay, 0);
}

void TdxBarSubMenuControl::StartExpandTimer(int AInterval, int AKind) {
  if (!HandleAllocated()) return;
  SetTimer(FHandle, kExpandTimerId, UINT(AInterval), nullptr);
  FExpandTimerKind = AKind;
}

void TdxBarSubMenuControl::StopExpandTimer() {
  if (FExpandTimerKind < 0) return;
  if (HandleAllocated()) KillTimer(FHandle, kExpandTimerId);
  FExpandTimerKind = -1;
}

// ---- Tearing off ---------------------------------------------------------------------------------------

TCustomdxBarSubItem* TdxBarSubMenuControl::OwnerSubItem() const {
  return FItemLinks ? dynamic_cast<TCustomdxBarSubItem*>(FItemLinks->Owner()) : nullptr;
}

bool TdxBarSubMenuControl::IsDetachable() const {
  TCustomdxBarSubItem* sub = OwnerSubItem();
  return sub && sub->Detachable();
}

bool TdxBarSubMenuControl::CanDetach() const {
  TCustomdxBarSubItem* sub = OwnerSubItem();
  if (!IsDetachable() || !sub->DetachingBar()) return false;
  TdxBarControl* root = RootToolbarControl(const_cast<TdxBarSubMenuControl*>(this));
  return !(root && root->Bar() == sub->DetachingBar());
}

int TdxBarSubMenuControl::GetDetachBarHeight() const {
  // Half the text height, odd; the look's caption area around it is taller.
  if (!IsDetachable()) return 0;
  const int half = (ItemTextHeight() - 6) / 2;
  return half % 2 == 0 ? half + 1 : half;
}

TRect TdxBarSubMenuControl::GetDetachBarRect() const {
  if (!IsDetachable()) return TRect{};
  RECT client{0, 0, 0, 0};
  if (HandleAllocated()) GetClientRect(FHandle, &client);
  const TRect inner = Painter()->InflateMenuDetachBounds(TRect{client.left, client.top, client.right, client.bottom});
  return TRect{inner.left, inner.top, inner.right, inner.top + GetDetachBarHeight()};
}

void TdxBarSubMenuControl::SetDetachBarHot(bool Value) {
  if (FDetachBarHot == Value) return;
  FDetachBarHot = Value;
  if (HandleAllocated()) {
    RECT r = GetDetachBarRect();
    InvalidateRect(FHandle, &r, FALSE);
  }
  if (Value) {
    SetSelectedControl(nullptr);
    FBarManager->RequestHint(true, "Drag to make this menu float");
  } else {
    FBarManager->RequestHint(false);
  }
}

void TdxBarSubMenuControl::DetachMenu() {
  TCustomdxBarSubItem* sub = OwnerSubItem();
  if (!sub) return;
  TcxObjectLinkScope alive(this), subAlive(sub);
  sub->DoDetaching();
  if (!alive.Alive() || !subAlive.Alive() || !CanDetach()) return;
  TdxBar* bar = sub->DetachingBar();
  TdxBarManager* manager = FBarManager;
  TCustomdxBarControl* parent = FParentBar;
  if (!parent || !IsLiveBarControl(parent) || !parent->HandleAllocated()) return;
  TcxObjectLinkScope managerAlive(manager), barAlive(bar), parentAlive(parent);
  const TRect detach = GetDetachBarRect();
  const TPoint a = ClientToScreen(TPoint{detach.left, detach.top});
  const TPoint b = ClientToScreen(TPoint{detach.right, detach.bottom});
  const TRect zone{a.x - DetachZone, a.y - DetachZone, b.x + DetachZone, b.y + DetachZone};
  const int captionHeight = Painter()->GetSmallCaptionHeight(manager);
  SetDetachBarHot(false);
  // From here on the menu closes and opens again through the item that opened it, so this
  // window may go while the loop runs: only what was taken above is used.
  auto inZone = [&](const POINT& p) { return p.x >= zone.left && p.x < zone.right && p.y >= zone.top && p.y < zone.bottom; };
  auto opener = [&]() -> TdxBarItemControl* {
    if (!parentAlive.Alive() || !IsLiveBarControl(parent) || !parent->ItemLinks()) return nullptr;
    TdxBarItemControl* selected = parent->SelectedControl();
    if (IsA<TdxBarSubItemControl>(selected) && selected->Item() == sub) return selected;
    for (TdxBarItemLink* link : parent->ItemLinks()->LinksWithControls())
      if (link->Item() == sub && IsA<TdxBarSubItemControl>(link->Control())) return link->Control();
    return nullptr;
  };
  auto closeMenu = [&] {
    if (!subAlive.Alive()) return;
    auto* menu = dynamic_cast<TdxBarSubMenuControl*>(sub->ItemLinks()->BarControl());
    if (menu && IsLiveBarControl(menu)) menu->CloseMenu();
  };
  auto reopenMenu = [&] {
    if (!subAlive.Alive() || sub->ItemLinks()->BarControl()) return;
    if (TdxBarItemControl* control = opener()) parent->OpenSubMenu(control, true);
  };
  auto placeBar = [&](const POINT& p) {
    TdxBarControl* window = barAlive.Alive() ? bar->Control() : nullptr;
    if (!window || !window->HandleAllocated()) return;
    RECT w;
    GetWindowRect(window->Handle(), &w);
    SetWindowPos(window->Handle(), nullptr, p.x - (w.right - w.left) / 2, p.y - captionHeight / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  manager->SetDetachingMenu(true);
  HWND captureWindow = parent->Handle();
  SetCapture(captureWindow);
  bool torn = false, dropped = false;
  POINT last;
  GetCursorPos(&last);
  MSG msg;
  while (managerAlive.Alive() && barAlive.Alive() && GetCapture() == captureWindow) {
    const int got = GetMessage(&msg, nullptr, 0, 0);
    if (got < 0) break;
    if (got == 0) {
      PostQuitMessage(int(msg.wParam));
      break;
    }
    if (msg.message == WM_MOUSEMOVE) {
      POINT p;
      GetCursorPos(&p);
      if (p.x == last.x && p.y == last.y) continue;
      last = p;
      if (!torn && !inZone(p)) {
        torn = true;
        closeMenu();
        if (!barAlive.Alive()) break;
        if (bar->DockingStyle() != dsNone) {
          bar->SetVisible(false);
          bar->SetDockingStyle(dsNone);
        }
        if (!bar->Visible()) {
          bar->SetFloatLeft(p.x - 100);
          bar->SetFloatTop(p.y - captionHeight / 2);
          bar->SetVisible(true);
        }
        placeBar(p);
      } else if (torn && inZone(p)) {
        bar->SetVisible(false);
        torn = false;
        reopenMenu();
        break;
      } else if (torn) {
        placeBar(p);
      }
      continue;
    }
    if (msg.message == WM_LBUTTONUP) {
      dropped = torn;
      break;
    }
    if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) {
      if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
        if (torn) {
          bar->SetVisible(false);
          torn = false;
          reopenMenu();
        }
        break;
      }
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (GetCapture() == captureWindow) ReleaseCapture();
  if (!managerAlive.Alive()) return;
  // Dropped: the floating bar stays and menu mode ends; otherwise the bar hides again.
  if (torn && !dropped && barAlive.Alive()) bar->SetVisible(false);
  manager->SetDetachingMenu(false);
  if (dropped) manager->CloseAllMenus();
}
