// The minimize, restore and close buttons a main menu shows for a maximized MDI child (or the
// main menu's lone close button): their place, state and clicks.

#include <algorithm>

#include "platform/controls/NativeMenus.h"
#include "platform/win/Messages.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarInternal.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarPainters.h"
#include "ui/foundation/cxClasses.h"

namespace {

bool PointIn(const TRect& R, const TPoint& P) { return P.x >= R.left && P.x < R.right && P.y >= R.top && P.y < R.bottom; }

constexpr UINT kCaptionCommands[] = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE};

}  // namespace

bool TdxBarControl::HasMDIButtons() const {
  if (!FBar || !FBar->IsMainMenu() || !FBarManager->IsMDIChildMaximized()) return false;
  HWND child = FBarManager->ActiveMDIChild();
  return child && GetSystemMenu(child, FALSE);
}

bool TdxBarControl::HasCaptionButtons() const {
  return HasMDIButtons() || (FBar && FBar->IsMainMenu() && FBarManager->ShowCloseButton());
}

TSize TdxBarControl::CaptionButtonSize() const {
  return TSize{GetSystemMetrics(SM_CXMENUSIZE) - 2, GetSystemMetrics(SM_CYMENUSIZE) - 4};
}

int TdxBarControl::CaptionButtonsWidth() const {
  const TSize b = CaptionButtonSize();
  return HasMDIButtons() && !IsVertical() ? 3 * b.cx + 2 : b.cx;
}

int TdxBarControl::CaptionButtonsHeight() const {
  const TSize b = CaptionButtonSize();
  return HasMDIButtons() && IsVertical() ? 3 * b.cy + 2 : b.cy;
}

TRect TdxBarControl::GetCaptionButtonRect(int AIndex) const {
  if (AIndex < 0 || AIndex > 2 || !HandleAllocated() || !HasCaptionButtons()) return TRect{};
  const bool mdi = HasMDIButtons();
  if (!mdi && AIndex != 2) return TRect{};
  const bool vertical = IsVertical();
  const TRect insets = FrameInsets();
  RECT client;
  GetClientRect(FHandle, &client);
  const TRect inner{insets.left, insets.top, int(client.right) - insets.right, int(client.bottom) - insets.bottom};
  // Worked out along and across the bar, then turned for a vertical one.
  const TSize b = CaptionButtonSize();
  const int w = vertical ? b.cy : b.cx, h = vertical ? b.cx : b.cy;
  int end = vertical ? inner.bottom : inner.right;
  if (FDockingStyle != dsNone && HasMark()) end -= 11;
  const int thickness = vertical ? inner.right - inner.left : inner.bottom - inner.top;
  const int across = (vertical ? inner.left : inner.top) + (thickness - h) / 2;
  const int length = vertical ? CaptionButtonsHeight() : CaptionButtonsWidth();
  int along = mdi ? end + AIndex * w - length : end - w;
  if (mdi && AIndex == 2) along += 2;
  return vertical ? TRect{across, along, across + h, along + w} : TRect{along, across, along + w, across + h};
}

bool TdxBarControl::IsCaptionButtonEnabled(int AIndex, UINT AMask) const {
  if (AIndex == 1) return true;
  if (!HasMDIButtons()) return AIndex == 2;
  HMENU menu = GetSystemMenu(FBarManager->ActiveMDIChild(), FALSE);
  const UINT state = menu ? GetMenuState(menu, kCaptionCommands[AIndex], MF_BYCOMMAND) : UINT(-1);
  return state != UINT(-1) && !(state & AMask);
}

int TdxBarControl::CaptionButtonAt(const TPoint& AClientPoint) const {
  for (int i = 0; i < 3; ++i)
    if (PointIn(GetCaptionButtonRect(i), AClientPoint)) return i;
  return -1;
}

void TdxBarControl::InvalidateCaptionButtons() {
  if (!HandleAllocated()) return;
  for (int i = 0; i < 3; ++i) {
    RECT r = GetCaptionButtonRect(i);
    if (r.right > r.left) InvalidateRect(FHandle, &r, FALSE);
  }
}

bool TdxBarControl::CaptionButtonsMouse(TMessage& Message) {
  const TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (IsCustomizing() || !HasCaptionButtons()) return false;
      const int i = CaptionButtonAt(p);
      if (i < 0) return false;
      // A disabled button takes the press and does nothing.
      if (!IsCaptionButtonEnabled(i, 3)) return true;
      FPressedCaptionButton = i;
      FCaptionButtonInside = true;
      bx_ui_bars::SetCaptionButtonTracker(this);
      SetCapture(FHandle);
      InvalidateCaptionButtons();
      return true;
    }
    case WM_MOUSEMOVE: {
      if (FPressedCaptionButton >= 0) {
        const bool inside = CaptionButtonAt(p) == FPressedCaptionButton;
        if (inside != FCaptionButtonInside) {
          FCaptionButtonInside = inside;
          InvalidateCaptionButtons();
        }
        return true;
      }
      int hot = HasCaptionButtons() ? CaptionButtonAt(p) : -1;
      if (hot >= 0 && !IsCaptionButtonEnabled(hot, 1)) hot = -1;
      if (hot != FHotCaptionButton) {
        FHotCaptionButton = hot;
        InvalidateCaptionButtons();
      }
      return false;
    }
    case WM_LBUTTONUP: {
      if (FPressedCaptionButton < 0) return false;
      const int i = FPressedCaptionButton;
      const bool inside = CaptionButtonAt(p) == i;
      FPressedCaptionButton = -1;
      bx_ui_bars::SetCaptionButtonTracker(nullptr);
      if (GetCapture() == FHandle) ReleaseCapture();
      InvalidateCaptionButtons();
      if (!inside) return true;
      // The command may close the child and rebuild this bar: nothing of it is used after.
      if (HasMDIButtons()) {
        if (HWND child = FBarManager->ActiveMDIChild()) SendMessage(child, WM_SYSCOMMAND, kCaptionCommands[i], 0);
      } else if (FBarManager->OnCloseButtonClick) {
        FBarManager->OnCloseButtonClick(FBarManager);
      }
      return true;
    }
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      if (FPressedCaptionButton >= 0) {
        FPressedCaptionButton = -1;
        bx_ui_bars::SetCaptionButtonTracker(nullptr);
        InvalidateCaptionButtons();
      }
      return false;
    case WM_MOUSELEAVE:
      if (FHotCaptionButton >= 0) {
        FHotCaptionButton = -1;
        InvalidateCaptionButtons();
      }
      return false;
  }
  return false;
}
