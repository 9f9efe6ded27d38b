// The "More Buttons" mark at the far end of a docked bar or in a floating bar's caption: its
// place, its hit code, its hot and pressed states with the hint (a floating bar's hot mark
// watched by a timer), and the drop-down of the links the bar has no room for.

#include <algorithm>

#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarInternal.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarPainters.h"
#include "ui/bars/dxBarQuickCustomize.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxClasses.h"

namespace {

bool Contains(const TRect& R, const TPoint& P) { return P.x >= R.left && P.x < R.right && P.y >= R.top && P.y < R.bottom; }

bool HasPlace(const TRect& R) { return R.right > R.left && R.bottom > R.top; }

}  // namespace

namespace {

constexpr UINT_PTR kMarkTimerId = 0xDB50;

}  // namespace

TRect TdxBarControl::GetMarkRect() const {
  if (!HandleAllocated() || !HasMark()) return TRect{};
  if (FDockingStyle == dsNone) {
    // At the right of the caption (as wide as the look makes it), left of the close button's
    // square when the bar has one, never left of the caption's start.
    const TRect caption = GetCaptionClientRect();
    const int side = caption.bottom - caption.top;
    const int right = caption.right - (CanClose() ? side : 0);
    const int width = Painter()->GetFloatingMarkWidth(side);
    return TRect{std::max(int(caption.left), right - width), caption.top, right, caption.bottom};
  }
  const TRect insets = FrameInsets();
  RECT client;
  GetClientRect(FHandle, &client);
  const TRect inner{insets.left, insets.top, int(client.right) - insets.right, int(client.bottom) - insets.bottom};
  return Painter()->CalcMarkButtonBounds(inner, IsVertical());
}

TRect TdxBarControl::GetMarkScreenRect() const {
  const TRect r = GetMarkRect();
  if (!HasPlace(r)) return r;
  POINT tl{r.left, r.top};
  ::ClientToScreen(FHandle, &tl);
  return TRect{int(tl.x), int(tl.y), int(tl.x) + r.right - r.left, int(tl.y) + r.bottom - r.top};
}

int TdxBarControl::DockedHitTest(const TPoint& AClientPoint) const {
  if (TdxBarItemControl* control = ItemControlAt(AClientPoint); control && (control->CanSelect() || IsCustomizing()))
    return HTCLIENT;
  if (Contains(GetMarkRect(), AClientPoint) || CaptionButtonAt(AClientPoint) >= 0) return 0;
  return HTCAPTION;
}

void TdxBarControl::InvalidateMark() {
  const TRect r = GetMarkRect();
  if (!HasPlace(r)) return;
  RECT w = r;
  InvalidateRect(FHandle, &w, FALSE);
}

void TdxBarControl::StopMarkTimer() {
  if (FMarkTimer && HandleAllocated()) KillTimer(FHandle, kMarkTimerId);
  FMarkTimer = false;
}

void TdxBarControl::MarkTimerTick() {
  POINT p;
  GetCursorPos(&p);
  if (HandleAllocated() && IsWindowVisible(FHandle) && Contains(GetMarkScreenRect(), TPoint{p.x, p.y})) return;
  StopMarkTimer();
  if (FMarkState == 1) SetMarkState(0);
}

void TdxBarControl::SetMarkState(int AState) {
  if (IsCustomizing() || AState == FMarkState) return;
  StopMarkTimer();
  TcxObjectLinkScope alive(this);
  if (AState == 2) {
    FMarkState = 2;
    InvalidateMark();
    FBarManager->RequestHint(false);
    if (!FItemLinks || !alive.Alive()) return;
    // The drop-down lists copies of the links that have no place on the bar, each standing
    // for its own link, then "Add or Remove Buttons".
    auto* quick = new TdxBarQuickControl(FBarManager, this);
    TcxObjectLinkScope quickAlive(quick);
    if (quick->ItemLinks() && quick->ItemLinks()->VisibleItemCount() > 0) {
      FQuickControl = quick;
      quick->ShowAt(GetMarkScreenRect());
      if (!alive.Alive()) return;
      if (quickAlive.Alive() && quick->IsShown()) return;
      if (FQuickControl == quick) FQuickControl = nullptr;
    }
    if (quickAlive.Alive() && !quick->IsShown()) delete quick;
    if (!alive.Alive()) return;
    // Nothing to list: the mark stays hot.
    FMarkState = 1;
    InvalidateMark();
    return;
  }
  FMarkState = AState;
  if (TdxBarQuickControl* quick = FQuickControl) {
    FQuickControl = nullptr;
    quick->DetachOwner();
    if (IsLiveBarControl(quick)) quick->CloseMenu();
    if (!alive.Alive()) return;
  }
  if (AState == 1 && FDockingStyle == dsNone && HandleAllocated()) FMarkTimer = SetTimer(FHandle, kMarkTimerId, 50, nullptr) != 0;
  if (AState == 1) FBarManager->RequestHint(true, TranslateResourceText("More Buttons"));
  else if (!FSelectedControl) FBarManager->RequestHint(false);
  InvalidateMark();
}

void TdxBarControl::QuickControlClosed(TdxBarQuickControl* AControl, bool APressOnMark) {
  if (AControl != FQuickControl) return;
  FQuickControl = nullptr;
  FIgnoreMarkPress = APressOnMark;
  POINT p;
  GetCursorPos(&p);
  FMarkState = Contains(GetMarkScreenRect(), TPoint{p.x, p.y}) ? 1 : 0;
  // Back in this bar's keyboard menu mode, the mark is selected again.
  FMarkSelected = FActive && !APressOnMark;
  InvalidateMark();
}
