// Dragging links while customizing: the press that becomes a drag, the drop places the bar
// windows answer, the insertion mark, and the manager's modal drag loop with its drop rules.

#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "ui/bars/dxBarDragLinks.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/SysColors.h"
#include "platform/vcl/Forms.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarCustomizingPopup.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarPopupMenu.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxGeometry.h"

namespace {

// A reference that turns null when its object goes.
class TDragWeakRef {
public:
  TDragWeakRef() = default;
  ~TDragWeakRef() { ReleaseObjectLink(FLink); }
  TDragWeakRef(const TDragWeakRef&) = delete;
  TDragWeakRef& operator=(const TDragWeakRef&) = delete;
  void Set(TObject* AObject) {
    if (Get<TObject>() == AObject) return;
    ReleaseObjectLink(FLink);
    if (AObject) FLink = CreateObjectLink(AObject);
  }
  template <class T>
  T* Get() const {
    return FLink && FLink->Target ? dynamic_cast<T*>(FLink->Target) : nullptr;
  }

private:
  TcxObjectLink* FLink = nullptr;
};

TdxBarCustomizingFormWindowQuery GFormWindowQuery = nullptr;

// The insertion mark shown now.
struct TInsertionMark {
  TDragWeakRef Bar;
  TRect Strokes[6]{};
  bool Shown = false;
};
TInsertionMark& InsertionMark() {
  static TInsertionMark mark;
  return mark;
}

void InvertStrokes(HDC DC, const TRect (&AStrokes)[6]) {
  for (const TRect& r : AStrokes)
    if (r.right > r.left && r.bottom > r.top) PatBlt(DC, r.left, r.top, r.right - r.left, r.bottom - r.top, DSTINVERT);
}

// A left press on a link while customizing, waiting to become a drag.
struct TPendingLinkDrag {
  TDragWeakRef Bar;
  TPoint DownPos{};        // client coordinates of the bar
  TPoint ScreenDownPos{};  // the grab point of the drag that follows
  bool Pending = false;
};
TPendingLinkDrag& PendingLinkDrag() {
  static TPendingLinkDrag pending;
  return pending;
}
// The press point handed from a pending press to the drag it starts.
bool GHaveGrabPoint = false;
TPoint GGrabPoint{};


TdxBarItemLink* VisibleNeighbour(TdxBarItemLink* ALink, int AStep) {
  TdxBarItemLinks* links = ALink ? ALink->Links() : nullptr;
  const int at = ALink ? ALink->VisibleIndex() : -1;
  if (!links || at < 0) return nullptr;
  const int i = at + AStep;
  return i >= 0 && i < links->VisibleItemCount() ? links->VisibleItems(i) : nullptr;
}

// The bar window a window belongs to (the window itself or the bar hosting it), null for none.
TCustomdxBarControl* BarControlOfWindow(HWND AWnd) {
  if (!AWnd) return nullptr;
  for (TCustomdxBarControl* c : BarControlList())
    if (IsLiveBarControl(c) && c->HandleAllocated() && !c->IsDestroying() &&
        (c->Handle() == AWnd || IsChildWindowOf(AWnd, c->Handle())))
      return c;
  return nullptr;
}

// Whether the window lies inside the customize dialog of the manager.
bool OverCustomizingForm(TdxBarManager* AManager, HWND AWnd) {
  HWND form = dxBarCustomizingFormWindow(AManager);
  return form && AWnd && (AWnd == form || IsChildWindowOf(AWnd, form));
}

// The links a drop on the bar goes to may take the item (a sub-item never goes into its own
// menu, at any depth).
bool AcceptsItem(TCustomdxBarControl* ABar, TdxBarItem* AItem) {
  TdxBarItemLinks* links = ABar ? ABar->ItemLinks() : nullptr;
  return links && AItem && TdxBarItem::CanAddToLinks(links->Owner(), AItem);
}

}  // namespace

// ---- Drop places of the bar windows ---------------------------------------------------------------------

bool TCustomdxBarControl::IsCustomizable() const { return IsCustomizing(); }

TdxBarItemControl* TCustomdxBarControl::GetDropTarget(const TPoint& AClientPoint, bool& AInSeparator, bool& AVertical,
                                                      bool& ABefore) const {
  AVertical = IsMenuLike() || IsVertical();
  AInSeparator = false;
  ABefore = false;
  if (!FItemLinks || !HandleAllocated()) return nullptr;
  // Only the links round the point are asked (with room for a separator in front of them).
  constexpr int kReach = 16;
  const auto [from, to] = LinksInArea(
      TRect{AClientPoint.x - kReach, AClientPoint.y - kReach, AClientPoint.x + kReach, AClientPoint.y + kReach});
  for (int i = from; i < to; ++i) {
    TdxBarItemLink* link = FItemLinks->VisibleItems(i);
    const TRect r = link->ItemRect();
    if (RectIsEmpty(r)) break;
    TdxBarItemControl* control = link->Control();
    if (!control || control->BarManager() != FBarManager) continue;
    TRect area = r;
    if (!PtInRect(&r, AClientPoint)) {
      const TRect separator = SeparatorRect(control);
      if (RectIsEmpty(separator) || !PtInRect(&separator, AClientPoint)) continue;
      area = separator;
      AInSeparator = true;
    }
    const bool alongY = AVertical || (AInSeparator && AClientPoint.y < r.top);
    ABefore = alongY ? AClientPoint.y - area.top < area.bottom - AClientPoint.y
                     : AClientPoint.x - area.left < area.right - AClientPoint.x;
    return control;
  }
  return nullptr;
}

bool TdxBarControl::IsCustomizable() const {
  return TCustomdxBarControl::IsCustomizable() && FBar && FBar->AllowCustomizing();
}

TRect TdxBarControl::SeparatorRect(TdxBarItemControl* AControl) const {
  TdxBarItemLink* link = AControl ? AControl->Link() : nullptr;
  if (!link || !link->EffectiveBeginGroup()) return TRect{};
  TdxBarItemLink* previous = VisibleNeighbour(link, -1);
  if (!previous) return TRect{};
  const TRect r = link->ItemRect();
  const TRect p = previous->ItemRect();
  const bool vertical = IsVertical();
  // A group that starts a new line shows no separator.
  if (vertical ? p.left != r.left : p.top != r.top) return TRect{};
  const int separator = Painter()->GetToolbarSeparatorSize();
  return vertical ? TRect{r.left, r.top - separator, r.right, r.top} : TRect{r.left - separator, r.top, r.left, r.bottom};
}

TdxBarItemControl* TdxBarControl::GetDropTarget(const TPoint& AClientPoint, bool& AInSeparator, bool& AVertical,
                                                bool& ABefore) const {
  if (TdxBarItemControl* control = TCustomdxBarControl::GetDropTarget(AClientPoint, AInSeparator, AVertical, ABefore))
    return control;
  if (!FItemLinks || !HandleAllocated()) return nullptr;
  RECT client;
  GetClientRect(FHandle, &client);
  if (!PtInRect(&client, AClientPoint)) return nullptr;
  AInSeparator = false;
  ABefore = false;
  // Beside the links of a line: the line's last link decides.
  const bool vertical = AVertical;
  const TRect line = vertical ? TRect{AClientPoint.x, client.top, AClientPoint.x + 1, client.bottom}
                              : TRect{client.left, AClientPoint.y, client.right, AClientPoint.y + 1};
  const auto [from, to] = LinksInArea(line);
  auto across = [&](const TRect& r) {
    return vertical ? AClientPoint.x >= r.left && AClientPoint.x < r.right
                    : AClientPoint.y >= r.top && AClientPoint.y < r.bottom;
  };
  auto along = [&](const TRect& r, bool AStart) {
    return vertical ? (AStart ? r.top : r.bottom) : (AStart ? r.left : r.right);
  };
  const int at = vertical ? AClientPoint.y : AClientPoint.x;
  for (int i = from; i < to; ++i) {
    TdxBarItemLink* link = FItemLinks->VisibleItems(i);
    const TRect r = link->ItemRect();
    if (RectIsEmpty(r)) break;
    TdxBarItemControl* control = link->Control();
    if (!control || !control->EndsRow() || control->BarManager() != FBarManager || !across(r)) continue;
    if (at >= along(r, true)) return control;
    ABefore = true;
    const TdxBarItemAlign align = link->Item() ? link->Item()->Align() : iaLeft;
    if (align == iaCenter || align == iaRight) return control;
    // A gap in front of a line's last link: the drop goes in front of the first link of the
    // line that ends past the point.
    for (int j = from; j < i; ++j) {
      TdxBarItemLink* before = FItemLinks->VisibleItems(j);
      const TRect b = before->ItemRect();
      if (before->Control() && across(b) && along(b, false) > at) return before->Control();
    }
    return control;
  }
  return nullptr;
}

bool TdxBarSubMenuControl::IsCustomizing() const {
  if (FParentBar && IsLiveBarControl(FParentBar) && FParentBar->IsMenuLike() && !FParentBar->IsCustomizing())
    return false;
  return TCustomdxBarControl::IsCustomizing();
}

bool TdxBarSubMenuControl::IsCustomizable() const {
  if (!TCustomdxBarControl::IsCustomizable() || IsQuickCustomizationMenu() || IsA<TdxBarQuickControl>(this))
    return false;
  TObject* owner = FItemLinks ? FItemLinks->Owner() : nullptr;
  if (IsA<TdxBarPopupMenu>(owner)) return true;
  auto* sub = dynamic_cast<TdxBarSubItem*>(owner);
  return sub && sub->AllowCustomizing();
}

TRect TdxBarSubMenuControl::SeparatorRect(TdxBarItemControl* AControl) const {
  TdxBarItemLink* link = AControl ? AControl->Link() : nullptr;
  if (!link || !link->EffectiveBeginGroup() || link->VisibleIndex() <= FTopIndex) return TRect{};
  const TRect r = link->ItemRect();
  return TRect{r.left, r.top - Painter()->GetMenuSeparatorHeight(), r.right, r.top};
}

TdxBarItemControl* TdxBarSubMenuControl::GetDropTarget(const TPoint& AClientPoint, bool& AInSeparator, bool& AVertical,
                                                       bool& ABefore) const {
  AVertical = true;
  AInSeparator = false;
  ABefore = false;
  if (ScrollArrowAt(AClientPoint) != 0) return nullptr;
  if (HasExpandButton()) {
    const TRect expand = GetExpandButtonRect();
    if (PtInRect(&expand, AClientPoint)) return nullptr;
  }
  return TCustomdxBarControl::GetDropTarget(AClientPoint, AInSeparator, AVertical, ABefore);
}

// ---- The insertion mark ------------------------------------------------------------------------------------

bool dxBarInsertionMarkShown(TdxBarItemLink* ADraggedLink, bool ACopy, const TdxBarDropPlace& APlace) {
  if (!APlace.Control) return false;
  if (!ADraggedLink || ACopy) return true;
  TdxBarItemLink* target = APlace.Control->Link();
  if (!target) return false;
  const bool boundaryBefore = APlace.AtGroupBoundary && APlace.Before;
  if (target == ADraggedLink) return boundaryBefore;
  if (target->Links() != ADraggedLink->Links()) return true;
  // Behind the link just in front, or in front of the link just behind: the link stays put.
  if (target == VisibleNeighbour(ADraggedLink, -1) && !APlace.AtGroupBoundary && !APlace.Before &&
      !ADraggedLink->BeginGroup())
    return false;
  if (target == VisibleNeighbour(ADraggedLink, 1) &&
      (boundaryBefore || (APlace.Before && !APlace.AtGroupBoundary && !target->BeginGroup())))
    return false;
  return true;
}

void dxBarInsertionMarkStrokes(const TdxBarDropPlace& APlace, TRect AStrokes[6]) {
  for (int i = 0; i < 6; ++i) AStrokes[i] = TRect{};
  TdxBarItemLink* target = APlace.Control ? APlace.Control->Link() : nullptr;
  if (!target) return;
  // The edge the mark stands at: the leading or the trailing edge of one control.
  TRect r = target->ItemRect();
  bool leading = true;
  TdxBarItemLink* next = VisibleNeighbour(target, 1);
  if (next && RectIsEmpty(next->ItemRect())) next = nullptr;
  if (!APlace.AtGroupBoundary) {
    if (!APlace.Before) {
      if (!next || APlace.Control->EndsRow() || next->BeginGroup()) leading = false;
      else r = next->ItemRect();
    }
  } else if (APlace.Before) {
    if (TdxBarItemLink* previous = VisibleNeighbour(target, -1); previous && !RectIsEmpty(previous->ItemRect())) {
      r = previous->ItemRect();
      leading = false;
    }
  }
  constexpr int kSize = 6;
  if (!APlace.VerticalList) {
    const int x = leading ? r.left : r.right - kSize;
    AStrokes[0] = TRect{x, r.top, x + kSize, r.top + 1};
    AStrokes[1] = TRect{x + 1, r.top + 1, x + kSize - 1, r.top + 2};
    AStrokes[2] = TRect{x + 1, r.bottom - 2, x + kSize - 1, r.bottom - 1};
    AStrokes[3] = TRect{x, r.bottom - 1, x + kSize, r.bottom};
    AStrokes[4] = TRect{x + 2, r.top + 2, x + 3, r.bottom - 2};
    AStrokes[5] = TRect{x + 3, r.top + 2, x + 4, r.bottom - 2};
  } else {
    const int y = leading ? r.top : r.bottom - kSize;
    AStrokes[0] = TRect{r.left, y, r.left + 1, y + kSize};
    AStrokes[1] = TRect{r.left + 1, y + 1, r.left + 2, y + kSize - 1};
    AStrokes[2] = TRect{r.right - 2, y + 1, r.right - 1, y + kSize - 1};
    AStrokes[3] = TRect{r.right - 1, y, r.right, y + kSize};
    AStrokes[4] = TRect{r.left + 2, y + 2, r.right - 2, y + 3};
    AStrokes[5] = TRect{r.left + 2, y + 3, r.right - 2, y + 4};
  }
}

void dxBarShowInsertionMark(TCustomdxBarControl* ABar, const TdxBarDropPlace& APlace) {
  dxBarHideInsertionMark();
  if (!ABar || !IsLiveBarControl(ABar) || !ABar->HandleAllocated() || !APlace.Control) return;
  TInsertionMark& mark = InsertionMark();
  dxBarInsertionMarkStrokes(APlace, mark.Strokes);
  mark.Bar.Set(ABar);
  mark.Shown = true;
  HDC dc = GetDC(ABar->Handle());
  InvertStrokes(dc, mark.Strokes);
  ReleaseDC(ABar->Handle(), dc);
}

void dxBarHideInsertionMark() {
  TInsertionMark& mark = InsertionMark();
  if (!mark.Shown) return;
  mark.Shown = false;
  // A bar that went took its mark with it: nothing is drawn on a dead window.
  auto* bar = mark.Bar.Get<TCustomdxBarControl>();
  mark.Bar.Set(nullptr);
  if (!bar || !IsLiveBarControl(bar) || bar->IsDestroying() || !bar->HandleAllocated()) return;
  HDC dc = GetDC(bar->Handle());
  InvertStrokes(dc, mark.Strokes);
  ReleaseDC(bar->Handle(), dc);
}

bool dxBarInsertionMarkVisible() {
  TInsertionMark& mark = InsertionMark();
  return mark.Shown && mark.Bar.Get<TCustomdxBarControl>() != nullptr;
}

void bx_ui_bars::PaintCustomizingMarks(TCustomdxBarControl* ABar, HDC DC) {
  TdxBarManager* manager = ABar->BarManager();
  if (ABar->IsCustomizing() && manager) {
    // The customizing selection (or, while a link is dragged, the dragged link's control) is
    // framed: two nested frames in the window-text colour, an inverted outline for a sub-item
    // in a menu.
    TdxBarItemControl* framed = nullptr;
    if (manager->IsDragging()) {
      if (TdxBarItemLink* dragged = manager->DraggingItemLink(); dragged && dragged->Control() &&
                                                                  ABar->ContainsControl(dragged->Control()))
        framed = dragged->Control();
    } else if (ABar->SelectedControl() && ABar->SelectedControl() == manager->SelectedItemControl()) {
      framed = ABar->SelectedControl();
    }
    if (framed && framed->Link() && !RectIsEmpty(framed->Link()->ItemRect())) {
      const TRect r = framed->Link()->ItemRect();
      if (ABar->IsMenuLike() && IsA<TdxBarSubItemControl>(framed)) {
        const TRect outline[4] = {{r.left, r.top, r.right, r.top + 2},
                                  {r.left, r.bottom - 2, r.right, r.bottom},
                                  {r.left, r.top + 2, r.left + 2, r.bottom - 2},
                                  {r.right - 2, r.top + 2, r.right, r.bottom - 2}};
        for (const TRect& o : outline) PatBlt(DC, o.left, o.top, o.right - o.left, o.bottom - o.top, DSTINVERT);
      } else {
        HBRUSH brush = GetSysColorBrush(COLOR_WINDOWTEXT);
        RECT outer = r;
        RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        FrameRect(DC, &outer, brush);
        FrameRect(DC, &inner, brush);
      }
    }
  }
  TInsertionMark& mark = InsertionMark();
  if (mark.Shown && mark.Bar.Get<TCustomdxBarControl>() == ABar) InvertStrokes(DC, mark.Strokes);
}

// ---- The press that becomes a drag ---------------------------------------------------------------------

namespace {

void EndPendingDrag(bool AClearManager) {
  TPendingLinkDrag& pending = PendingLinkDrag();
  auto* bar = pending.Bar.Get<TCustomdxBarControl>();
  pending.Pending = false;
  pending.Bar.Set(nullptr);
  if (AClearManager && bar && bar->BarManager() && !bar->BarManager()->IsDestroying())
    bar->BarManager()->SetDragging(nullptr, nullptr);
}

void CustomizingLeftPress(TCustomdxBarControl* ABar, const TPoint& P) {
  if (!ABar->IsCustomizable()) return;
  TdxBarManager* manager = ABar->BarManager();
  RECT client;
  GetClientRect(ABar->Handle(), &client);
  const bool inClient = PtInRect(&client, P);
  TdxBarItemControl* control = inClient ? ABar->ItemControlAt(P) : nullptr;
  if (control && control->BarManager() != manager) return;
  TcxObjectLinkScope alive(ABar);
  auto* sub = dynamic_cast<TCustomdxBarSubItem*>(control ? control->Item() : nullptr);
  auto* subMenu = sub ? dynamic_cast<TdxBarSubMenuControl*>(sub->ItemLinks()->BarControl()) : nullptr;
  const bool subOpen = subMenu && IsLiveBarControl(subMenu) && subMenu->IsShown();
  if (control && control == ABar->SelectedControl() && control == manager->SelectedItemControl()) {
    // A press on the selection again switches its active state (a sub-item's menu opens or
    // closes with it).
    TcxObjectLinkScope controlAlive(control);
    if (control->Active()) control->ControlInactivate();
    else control->ControlActivate();
    if (!alive.Alive() || !controlAlive.Alive()) return;
    if (sub && subOpen) ABar->CloseChildMenu();
    else if (sub) ABar->OpenSubMenu(control, true);
    if (!alive.Alive() || !controlAlive.Alive()) return;
    ABar->RepaintItem(control);
  } else if (control || !inClient) {
    ABar->HotItemChanged(control);
    if (!alive.Alive()) return;
    // A sub-item's menu opens at once, so that links can be dragged into and out of it.
    if (sub && !subOpen && ABar->ContainsControl(control)) ABar->OpenSubMenu(control, true);
    if (!alive.Alive()) return;
  }
  if (!control || !ABar->ContainsControl(control) || !control->Link()) return;
  TPendingLinkDrag& pending = PendingLinkDrag();
  pending.Bar.Set(ABar);
  pending.DownPos = P;
  pending.ScreenDownPos = ABar->ClientToScreen(P);
  pending.Pending = true;
  manager->SetDragging(control->Item(), control->Link());
  SetCapture(ABar->Handle());
}

void CustomizingRightPress(TCustomdxBarControl* ABar, const TPoint& P) {
  if (!ABar->IsCustomizable()) return;
  TdxBarManager* manager = ABar->BarManager();
  TcxObjectLinkScope alive(ABar);
  TcxObjectLinkScope managerAlive(manager);
  if (TdxBarItemControl* selected = ABar->SelectedControl(); selected && selected->Active()) {
    selected->ControlInactivate();
    if (!alive.Alive()) return;
  }
  TdxBarItemControl* control = ABar->ItemControlAt(P);
  if (control && control->BarManager() != manager) control = nullptr;
  if (control && control == ABar->SelectedControl()) {
    manager->SetSelectedItemControl(control);
    ABar->RepaintItem(control);
  } else if (control) {
    ABar->SelectItem(control);
    if (!alive.Alive()) return;
  }
  // At run time only a link has a popup (its entries act on the link); while designing the
  // bar itself has one too.
  if (!control && !manager->IsDesigning()) return;
  if (control && !ABar->ContainsControl(control)) return;
  POINT cursor;
  GetCursorPos(&cursor);
  ShowCustomizingPopup(ABar, control ? control->Link() : nullptr, TPoint{cursor.x, cursor.y});
}

}  // namespace

bool bx_ui_bars::CustomizingMouseMessage(TCustomdxBarControl* ABar, TMessage& Message) {
  TPendingLinkDrag& pending = PendingLinkDrag();
  const bool pendingHere = pending.Pending && pending.Bar.Get<TCustomdxBarControl>() == ABar;
  if (Message.Msg == WM_CAPTURECHANGED) {
    // Another window took the mouse: the press will not become a drag.
    if (pendingHere) EndPendingDrag(true);
    return false;
  }
  if (!ABar->IsCustomizing() || !ABar->HandleAllocated()) return false;
  const TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      CustomizingLeftPress(ABar, p);
      return true;
    case WM_MOUSEMOVE: {
      if (!pendingHere) return true;  // no hot tracking while customizing
      const int cx = std::max(1, GetSystemMetrics(SM_CXDRAG)), cy = std::max(1, GetSystemMetrics(SM_CYDRAG));
      const TRect dragRect{pending.DownPos.x - cx / 2, pending.DownPos.y - cy / 2, pending.DownPos.x + cx / 2,
                           pending.DownPos.y + cy / 2};
      if (PtInRect(&dragRect, p)) return true;
      TdxBarManager* manager = ABar->BarManager();
      TdxBarItem* item = manager->DraggingItem();
      TdxBarItemLink* link = manager->DraggingItemLink();
      GGrabPoint = pending.ScreenDownPos;
      GHaveGrabPoint = true;
      EndPendingDrag(false);
      if (GetCapture() == ABar->Handle()) ReleaseCapture();
      if (link && link->Control()) link->Control()->Repaint();
      if (item) manager->BarItemDragAndDrop(item, link);
      GHaveGrabPoint = false;
      return true;
    }
    case WM_LBUTTONUP:
      if (pendingHere) {
        EndPendingDrag(true);
        if (GetCapture() == ABar->Handle()) ReleaseCapture();
      }
      return true;  // nothing runs while customizing
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      CustomizingRightPress(ABar, p);
      return true;
    case WM_RBUTTONUP:
      return true;
  }
  return false;
}

// ---- The drag loop --------------------------------------------------------------------------------------

void SetCustomizingFormWindowQuery(TdxBarCustomizingFormWindowQuery AQuery) { GFormWindowQuery = AQuery; }
TdxBarCustomizingFormWindowQuery CustomizingFormWindowQuery() { return GFormWindowQuery; }

HWND dxBarCustomizingFormWindow(TdxBarManager* AManager) {
  return GFormWindowQuery && AManager && AManager->IsCustomizing() ? GFormWindowQuery(AManager) : nullptr;
}

HWND TdxBarManager::DragCaptureWindow() const {
  if (HWND form = dxBarCustomizingFormWindow(const_cast<TdxBarManager*>(this))) return form;
  if (HWND app = Application().Handle(); app && IsWindowVisible(app)) return app;
  return FOwnerForm && FOwnerForm->HandleAllocated() ? FOwnerForm->Handle() : nullptr;
}

void dxBarDragCommand(TdxBarManager* AManager, TdxBarItem* AItem) {
  if (AManager && AItem) AManager->BarItemDragAndDrop(AItem, nullptr);
}

namespace {

// One drag of a link or a command: where the cursor points, what a drop there would do.
class TLinkDrag {
public:
  TLinkDrag(TdxBarManager* AManager, TdxBarItem* AItem, TdxBarItemLink* ALink) : FManager(AManager) {
    FManagerRef.Set(AManager);
    FItemRef.Set(AItem);
    FLinkRef.Set(ALink);
    FHadLink = ALink != nullptr;
  }

  void Run() {
    TdxBarManager* manager = FManager;
    // However the drag ends the dragged item and link are let go and the link repaints.
    struct TDragEnd {
      TLinkDrag* Drag;
      ~TDragEnd() {
        if (!Drag->FManagerRef.Get<TdxBarManager>()) return;
        Drag->FManager->SetDragging(nullptr, nullptr);
        if (auto* link = Drag->FLinkRef.Get<TdxBarItemLink>(); link && link->Control()) link->Control()->Repaint();
        // The selection the drag made was painted without its frame (the dragged link had it).
        TdxBarItemControl* selected = Drag->FManager->SelectedItemControl();
        TCustomdxBarControl* bar = selected ? selected->Bar() : nullptr;
        if (bar && IsLiveBarControl(bar) && !bar->IsDestroying() && bar->ContainsControl(selected)) selected->Repaint();
      }
    } dragEnd{this};
    manager->SetDragging(FItemRef.Get<TdxBarItem>(), FLinkRef.Get<TdxBarItemLink>());
    POINT cursor;
    GetCursorPos(&cursor);
    FGrab = FHadLink && GHaveGrabPoint ? GGrabPoint : TPoint{cursor.x, cursor.y};
    GHaveGrabPoint = false;
    FCopy = GetKeyState(VK_CONTROL) < 0;
    bool dropped = false;
    {
      const HCURSOR savedCursor = GetCursor();
      HWND capture = manager->DragCaptureWindow();
      if (capture) SetCapture(capture);
      // The mark goes, the mouse and the cursor come back, however the loop ends.
      struct TLoopEnd {
        HWND Capture;
        HCURSOR Cursor;
        ~TLoopEnd() {
          dxBarHideInsertionMark();
          if (Capture && GetCapture() == Capture) ReleaseCapture();
          SetCursor(Cursor);
        }
      } loopEnd{capture, savedCursor};
      Track();
      MSG msg;
      while (FManagerRef.Get<TdxBarManager>() && capture && GetCapture() == capture) {
        const int got = GetMessage(&msg, nullptr, 0, 0);
        if (got < 0) break;
        if (got == 0) {
          PostQuitMessage(int(msg.wParam));
          break;
        }
        if (!FManagerRef.Get<TdxBarManager>()) {
          TranslateMessage(&msg);
          DispatchMessage(&msg);
          break;
        }
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
          if (msg.wParam == VK_CONTROL && msg.message != WM_CHAR) {
            FCopy = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
            Track();
            continue;
          }
          if (msg.wParam == VK_ESCAPE && (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)) break;
          continue;
        }
        if (msg.message == WM_MOUSEMOVE) {
          Track();
          continue;
        }
        if (msg.message == WM_LBUTTONUP) {
          // The place is found again where the button went up: the menus of the last move
          // may have closed meanwhile.
          Track();
          dropped = true;
          break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
    if (dropped && FMoved && FManagerRef.Get<TdxBarManager>() && FItemRef.Get<TdxBarItem>()) Drop();
  }

private:
  // The cursor moved (or Ctrl changed): the target, the cursor and the mark follow.
  void Track() {
    POINT pt;
    GetCursorPos(&pt);
    FPoint = TPoint{pt.x, pt.y};
    if (FPoint.x != FGrab.x || FPoint.y != FGrab.y) FMoved = true;
    TdxBarItem* item = FItemRef.Get<TdxBarItem>();
    TdxBarItemLink* link = FLinkRef.Get<TdxBarItemLink>();
    HWND under = WindowAtScreenPoint(pt);
    TCustomdxBarControl* bar = BarControlOfWindow(under);
    if (bar && bar->BarManager() != FManager) bar = nullptr;  // another manager's bar is nothing
    if (!bar && !OverCustomizingForm(FManager, under)) {
      TdxBars* bars = FManager->Bars();
      for (int i = 0; bars && i < bars->Count(); ++i) {
        TdxBarControl* control = bars->Items(i)->Control();
        if (!control || !control->HandleAllocated() || !IsWindowVisible(control->Handle())) continue;
        RECT w;
        GetWindowRect(control->Handle(), &w);
        if (PtInRect(&w, FPoint)) {
          bar = control;
          break;
        }
      }
    }
    if (bar && !bar->IsCustomizable()) bar = nullptr;
    TdxBarDropPlace place;
    const bool refused = bar && !AcceptsItem(bar, item);
    if (bar && !refused) {
      place.Control =
          bar->GetDropTarget(bar->ScreenToClient(FPoint), place.AtGroupBoundary, place.VerticalList, place.Before);
    }
    int cursor = crdxBarDragCopy;
    if (!bar || refused || (!place.Control && bar->ItemLinks() && bar->ItemLinks()->VisibleItemCount() > 0))
      cursor = crdxBarDragNoDrop;
    else if (link && !FCopy)
      cursor = crdxBarDrag;
    SetCursor(Screen().Cursors(cursor));
    const bool changed = bar != FTargetBar.Get<TCustomdxBarControl>() || place.Control != FPlace.Control ||
                         place.AtGroupBoundary != FPlace.AtGroupBoundary || place.Before != FPlace.Before ||
                         FCopy != FMarkCopy || refused != FRefused;
    if (changed) {
      dxBarHideInsertionMark();
      FTargetBar.Set(bar);
      FTargetControl.Set(place.Control);
      FPlace = place;
      FRefused = refused;
      FMarkCopy = FCopy;
      if (bar && place.Control) Select(bar, place.Control, item);
      bar = FTargetBar.Get<TCustomdxBarControl>();
      TdxBarItemControl* control = FTargetControl.Get<TdxBarItemControl>();
      if (bar && control && IsLiveBarControl(bar) && bar->ContainsControl(control)) {
        FPlace.Control = control;
        if (dxBarInsertionMarkShown(FLinkRef.Get<TdxBarItemLink>(), FCopy, FPlace)) dxBarShowInsertionMark(bar, FPlace);
      }
    }
    // A menu under the cursor follows the mouse itself (its scroll arrows, its sub-menus).
    bar = FTargetBar.Get<TCustomdxBarControl>();
    if (bar && bar->IsMenuLike() && IsLiveBarControl(bar) && bar->HandleAllocated()) {
      const TPoint c = bar->ScreenToClient(FPoint);
      SendMessage(bar->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(c.x, c.y));
    }
    // A menu that closed meanwhile is no target any more.
    bar = FTargetBar.Get<TCustomdxBarControl>();
    if (!bar || !IsLiveBarControl(bar) || bar->IsDestroying() || !bar->HandleAllocated() ||
        !IsWindowVisible(bar->Handle())) {
      if (bar || FPlace.Control) {
        dxBarHideInsertionMark();
        FTargetBar.Set(nullptr);
        FTargetControl.Set(nullptr);
        FPlace = TdxBarDropPlace{};
        FTargetLost = true;
      }
    } else {
      FTargetLost = false;
    }
  }

  // The control under the cursor becomes the selection; a sub-item opens its menu (unless the
  // dragged item may not go there).
  void Select(TCustomdxBarControl* ABar, TdxBarItemControl* AControl, TdxBarItem* AItem) {
    TcxObjectLinkScope alive(ABar);
    if (IsA<TdxBarSubItemControl>(AControl)) {
      auto* sub = dynamic_cast<TCustomdxBarSubItem*>(AControl->Item());
      if (ABar->SelectedControl() != AControl) ABar->SetSelectedControl(AControl);
      if (!alive.Alive() || !ABar->ContainsControl(AControl)) return;
      auto* menu = sub ? dynamic_cast<TdxBarSubMenuControl*>(sub->ItemLinks()->BarControl()) : nullptr;
      const bool open = menu && IsLiveBarControl(menu) && menu->IsShown();
      if (!open && sub && AItem && TdxBarItem::CanAddToLinks(sub, AItem)) {
        // Another menu of the bar closes first: one open menu per bar.
        if (ABar->ChildMenu()) ABar->CloseChildMenu();
        if (!alive.Alive() || !ABar->ContainsControl(AControl)) return;
        ABar->SelectAndOpen(AControl);
      }
      return;
    }
    if (ABar->ChildMenu()) ABar->CloseChildMenu();
    if (!alive.Alive()) return;
    ABar->SetSelectedControl(AControl);
  }

  void Drop() {
    TdxBarItem* item = FItemRef.Get<TdxBarItem>();
    TdxBarItemLink* link = FLinkRef.Get<TdxBarItemLink>();
    // The dragged link went while the drag ran: it is not moved (nor made again).
    if (FHadLink && !link) return;
    TCustomdxBarControl* bar = FTargetBar.Get<TCustomdxBarControl>();
    if (bar && (!IsLiveBarControl(bar) || bar->IsDestroying())) bar = nullptr;
    TdxBarItemControl* control = FTargetControl.Get<TdxBarItemControl>();
    if (control && (!bar || !bar->ContainsControl(control))) control = nullptr;
    if (FTargetLost || FRefused) return;  // a drop that cannot be done changes nothing
    if (!bar) {
      // Outside every bar: a moved link goes; whatever the drag selected on its way is let go.
      TCustomdxBarControl* source = link ? link->BarControl() : nullptr;
      TcxObjectLinkScope sourceAlive(source);
      if (link && !FCopy) {
        delete link;
        FManager->DesignerModified();
      }
      DropSelection();
      if (source && sourceAlive.Alive() && IsLiveBarControl(source) && !source->IsDestroying()) source->Rebuild();
      return;
    }
    TdxBarItemLinks* links = bar->ItemLinks();
    if (!links) return;
    FPlace.Control = control;
    const bool emptyList = links->VisibleItemCount() == 0;
    if ((control && dxBarInsertionMarkShown(link, FCopy, FPlace)) || (!control && emptyList)) {
      Insert(bar, links, control, item, link);
      return;
    }
    if (control && link && !FCopy && !(FPlace.AtGroupBoundary && FPlace.Before)) {
      // A small sideways drag onto itself gives the link a separator or takes it away.
      const int moved = FPlace.VerticalList ? FPoint.y - FGrab.y : FPoint.x - FGrab.x;
      const bool beginGroup = moved > 3 ? true : moved < -3 ? false : link->BeginGroup();
      if (beginGroup != link->BeginGroup()) {
        link->SetBeginGroup(beginGroup);
        FManager->DesignerModified();
      } else if (link->Control() && link->BarControl()) {
        link->BarControl()->SetSelectedControl(link->Control());
      }
      return;
    }
    FManager->SetSelectedItemControl(nullptr);
  }

  // The manager's selected item control is dropped, and its bar shows no selection.
  void DropSelection() {
    TdxBarItemControl* selected = FManager->SelectedItemControl();
    TCustomdxBarControl* owner = selected ? selected->Bar() : nullptr;
    TcxObjectLinkScope ownerAlive(owner);
    FManager->SetSelectedItemControl(nullptr);
    if (owner && ownerAlive.Alive() && IsLiveBarControl(owner) && owner->SelectedControl() == selected)
      owner->SetSelectedControl(nullptr);
  }

  void Insert(TCustomdxBarControl* ABar, TdxBarItemLinks* ALinks, TdxBarItemControl* AControl, TdxBarItem* AItem,
              TdxBarItemLink* ALink) {
    TcxObjectLinkScope barAlive(ABar);
    TdxBarItemLink* target = AControl ? AControl->Link() : nullptr;
    // The manager's link events (user code) run as the link is made and may free the dragged
    // link or the target's.
    TDragWeakRef made, targetRef, sourceRef;
    targetRef.Set(target);
    sourceRef.Set(ALink);
    {
      TdxBarItemLink* link = ALinks->Add();
      made.Set(link);
      target = targetRef.Get<TdxBarItemLink>();
      ALink = sourceRef.Get<TdxBarItemLink>();
      if (FHadLink && !ALink) {
        // The dragged link went: there is nothing to copy or move.
        if (auto* l = made.Get<TdxBarItemLink>()) delete l;
        return;
      }
      try {
        if (ALink) link->Assign(ALink);
        else link->SetItem(AItem);
      } catch (...) {
        if (auto* l = made.Get<TdxBarItemLink>()) delete l;
        throw;
      }
    }
    auto* link = made.Get<TdxBarItemLink>();
    if (!link) return;
    if (target) {
      const bool behind = !FPlace.AtGroupBoundary && !FPlace.Before;
      const bool takesGroup = (FPlace.AtGroupBoundary && !FPlace.Before) ||
                              (FPlace.Before && !FPlace.AtGroupBoundary && target->BeginGroup());
      link->SetIndex(target->Index() + (behind ? 1 : 0));
      if (takesGroup) {
        link->SetBeginGroup(true);
        target->SetBeginGroup(false);
      } else if (FPlace.AtGroupBoundary && FPlace.Before) {
        link->SetBeginGroup(false);
      }
    }
    link->CreateControl();
    ALink = sourceRef.Get<TdxBarItemLink>();
    if (ALink && !FCopy) {
      TCustomdxBarControl* source = ALink->BarControl();
      TcxObjectLinkScope sourceAlive(source);
      delete ALink;
      if (source && source != ABar && sourceAlive.Alive() && IsLiveBarControl(source) && !source->IsDestroying())
        source->Rebuild();
    }
    FManager->DesignerModified();
    if (!barAlive.Alive() || !IsLiveBarControl(ABar)) return;
    ABar->Rebuild();
    // Dropped on a toolbar while a menu of another bar was open: the menus close.
    if (TCustomdxBarControl* active = ActiveBarControl();
        active && active->IsMenuLike() && !ABar->IsMenuLike() && RootBarControl(active) != ABar) {
      active->CloseChain();
      if (!barAlive.Alive()) return;
    }
    link = made.Get<TdxBarItemLink>();
    if (link && link->Control() && ABar->ContainsControl(link->Control())) ABar->SetSelectedControl(link->Control());
  }

  TdxBarManager* FManager;
  TDragWeakRef FManagerRef, FItemRef, FLinkRef, FTargetBar, FTargetControl;
  bool FHadLink = false;
  bool FCopy = false, FMarkCopy = false;
  bool FMoved = false;
  bool FRefused = false;
  bool FTargetLost = false;
  TPoint FGrab{}, FPoint{};
  TdxBarDropPlace FPlace;
};

}  // namespace

void TdxBarManager::BarItemDragAndDrop(TdxBarItem* AItem, TdxBarItemLink* ALink) {
  if (!AItem || (IsDragging() && DraggingItem() != AItem)) return;
  TLinkDrag drag(this, AItem, ALink);
  drag.Run();
}
