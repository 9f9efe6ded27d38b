// The frame of a floating bar: its caption with the close button, and sizing by the edges, where
// the items decide the size: a wider bar wraps into fewer lines, a taller one into more.

#include <algorithm>
#include <climits>

#include "platform/vcl/Forms.h"
#include "platform/win/Windows.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarDockControl.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarPainters.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxControls.h"

namespace {

// The client rectangle of a window (the class library's answer is not const).
TRect FloatingClientRect(HWND AWindow) {
  RECT r{};
  GetClientRect(AWindow, &r);
  return r;
}

bool FloatingPointIn(const TRect& R, const TPoint& P) {
  return P.x >= R.left && P.x < R.right && P.y >= R.top && P.y < R.bottom;
}

// The client point of a mouse message.
TPoint MessagePoint(const MSG& AMsg) { return TPoint{GET_X_LPARAM(AMsg.lParam), GET_Y_LPARAM(AMsg.lParam)}; }

// Runs AOnMessage for every message until the capture leaves AWindow or AOnMessage answers
// false; a quit message is posted again and ends the loop. Messages AOnMessage leaves alone
// (answering true without taking them) are dispatched.
template <class TOnMessage>
void RunCaptureLoop(HWND AWindow, const TcxObjectLinkScope& AAlive, TOnMessage AOnMessage) {
  MSG msg;
  while (AAlive.Alive() && GetCapture() == AWindow) {
    const int got = GetMessage(&msg, nullptr, 0, 0);
    if (got < 0) break;
    if (got == 0) {
      PostQuitMessage(int(msg.wParam));
      break;
    }
    bool taken = false;
    if (!AOnMessage(msg, taken)) break;
    if (taken) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

}  // namespace

bool TdxBarControl::CanClose() const {
  return FDockingStyle == dsNone && FBar && FBar->AllowClose() && !FBar->IsMainMenu() && CloseButtonAllowed();
}

TRect TdxBarControl::GetCaptionClientRect() const {
  if (FDockingStyle != dsNone || !HandleAllocated()) return TRect{};
  const TdxBarItemControlPainter* painter = Painter();
  const int f = painter->GetFloatingFrameWidth(FBarManager), fh = painter->GetFloatingFrameHeight(FBarManager);
  const TRect client = FloatingClientRect(FHandle);
  return TRect{client.left + f, client.top + fh, client.right - f,
               client.top + fh + Painter()->GetSmallCaptionHeight(FBarManager)};
}

TRect TdxBarControl::GetCloseButtonRect() const {
  if (!CanClose()) return TRect{};
  const TRect caption = GetCaptionClientRect();
  const int side = caption.bottom - caption.top;
  const TSize size = Painter()->GetCloseButtonSize(FBarManager);
  const int left = caption.right - side + (side - size.cx) / 2, top = caption.top + (side - size.cy) / 2;
  return TRect{left, top, left + size.cx, top + size.cy};
}

int TdxBarControl::FloatingHitTest(const TPoint& AClientPoint) const {
  if (FDockingStyle != dsNone) return HTCLIENT;
  const TdxBarItemControlPainter* painter = Painter();
  const int f = painter->GetFloatingFrameWidth(FBarManager), fh = painter->GetFloatingFrameHeight(FBarManager);
  if (!HandleAllocated()) return HTNOWHERE;
  const TRect client = FloatingClientRect(FHandle);
  if (!FloatingPointIn(client, AClientPoint)) return HTNOWHERE;
  if (AClientPoint.y < client.top + fh) return HTTOP;
  if (AClientPoint.y >= client.bottom - fh) return HTBOTTOM;
  if (AClientPoint.x < client.left + f) return HTLEFT;
  if (AClientPoint.x >= client.right - f) return HTRIGHT;
  if (FloatingPointIn(GetCloseButtonRect(), AClientPoint)) return HTCLOSE;
  if (!IsCustomizing() && FloatingPointIn(GetMarkRect(), AClientPoint)) return HTCLIENT;
  if (FloatingPointIn(GetCaptionClientRect(), AClientPoint)) return HTCAPTION;
  return ItemControlAt(AClientPoint) ? HTCLIENT : HTCAPTION;
}

void TdxBarControl::SetCloseButtonState(int AState) {
  if (FCloseButtonState == AState) return;
  FCloseButtonState = AState;
  if (!HandleAllocated()) return;
  RECT r = GetCloseButtonRect();
  InvalidateRect(FHandle, &r, FALSE);
}

void TdxBarControl::TrackCloseButton() {
  TcxObjectLinkScope alive(this);
  // A press on the frame ends menu mode first.
  CloseChain();
  if (!alive.Alive() || !CanClose()) return;
  TdxBarManager* manager = FBarManager;
  TdxBar* bar = FBar;
  if (TCustomForm* form = manager->OwnerForm();
      form && form->HandleAllocated() && !manager->HideFloatingBarsWhenInactive())
    SetActiveWindow(form->Handle());
  if (!alive.Alive()) return;
  SetCloseButtonState(2);
  SetCapture(FHandle);
  bool inside = true;
  RunCaptureLoop(FHandle, alive, [&](const MSG& AMsg, bool& ATaken) {
    if ((AMsg.message == WM_MOUSEMOVE || AMsg.message == WM_LBUTTONUP) && AMsg.hwnd == FHandle) {
      inside = FloatingPointIn(GetCloseButtonRect(), MessagePoint(AMsg));
      if (AMsg.message == WM_LBUTTONUP) return false;
      SetCloseButtonState(inside ? 2 : 1);
      ATaken = true;
    }
    return true;
  });
  if (!alive.Alive()) return;
  if (GetCapture() == FHandle) ReleaseCapture();
  SetCloseButtonState(0);
  if (!inside) return;
  // Hiding the bar may free this window: only the bar and the manager are used from here.
  TcxObjectLinkScope barAlive(bar), managerAlive(manager);
  bar->SetVisible(false);
  if (!managerAlive.Alive()) return;
  manager->DesignerModified();
  if (barAlive.Alive() && manager->OnBarClose) manager->OnBarClose(manager, bar);
}

int TdxBarControl::WrapExtent(int ALength, int& ALongest) {
  const int separator = Painter()->GetToolbarSeparatorSize();
  int pos = 0, line = 0, lineThick = 0;
  ALongest = 0;
  for (int i = 0; FItemLinks && i < FItemLinks->VisibleItemCount(); ++i) {
    TdxBarItemLink* link = FItemLinks->VisibleItems(i);
    const TSize s = LinkSize(link, false);
    int gap = link->EffectiveBeginGroup() && pos > 0 ? separator : 0;
    if (pos > 0 && pos + gap + s.cx > ALength) {
      ALongest = std::max(ALongest, pos);
      line += lineThick;
      lineThick = 0;
      pos = 0;
      gap = 0;
    }
    pos += gap + s.cx;
    lineThick = std::max(lineThick, int(s.cy));
  }
  ALongest = std::max(ALongest, pos);
  return line + lineThick;
}

TSize TdxBarControl::CalcFloatingSizeForHeight(int AHeight) {
  const int minWidth = GetMinWidth(dsNone);
  int longest = 0;
  const int single = std::max(GetSingleLineWidth(dsNone), minWidth);
  const int singleHeight = WrapExtent(single, longest);
  TSize best{std::max(longest, minWidth), singleHeight};
  // The wrap changes only where the length drops below the longest line: those lengths are
  // tried, narrower each time, while the items still fit the height.
  while (longest > minWidth) {
    int nextLongest = 0;
    const int height = WrapExtent(longest - 1, nextLongest);
    if (height > AHeight || nextLongest >= longest) break;
    best = TSize{std::max(nextLongest, minWidth), height};
    longest = nextLongest;
  }
  best.cy = std::max(int(best.cy), GetMinHeight(dsNone));
  return best;
}

void TdxBarControl::TrackFloatingSize(int AHitCode, const TPoint& AScreenPoint) {
  if (!FBar || FDockingStyle != dsNone) return;
  TcxObjectLinkScope alive(this);
  CloseChain();
  if (!alive.Alive()) return;
  RECT start;
  GetWindowRect(FHandle, &start);
  const POINT origin{AScreenPoint.x, AScreenPoint.y};
  const int ncw = FBar->GetNonClientWidth(dsNone), nch = FBar->GetNonClientHeight(dsNone);
  auto resize = [&](const POINT& P) {
    TRect r = start;
    TSize s;
    if (AHitCode == HTLEFT || AHitCode == HTRIGHT) {
      const int dx = AHitCode == HTRIGHT ? P.x - origin.x : origin.x - P.x;
      CalcSizeForWidth(dsNone, std::max(1, int(start.right - start.left) - ncw + dx), s);
    } else {
      const int dy = AHitCode == HTBOTTOM ? P.y - origin.y : origin.y - P.y;
      s = CalcFloatingSizeForHeight(std::max(1, int(start.bottom - start.top) - nch + dy));
    }
    const int w = s.cx + ncw, h = s.cy + nch;
    // The edge held stays where it was.
    if (AHitCode == HTLEFT) r.left = r.right - w;
    else r.right = r.left + w;
    if (AHitCode == HTTOP) r.top = r.bottom - h;
    else r.bottom = r.top + h;
    if (r.top < -15) r.top = -15;
    SetWindowPos(FHandle, nullptr, r.left, r.top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  };
  SetCapture(FHandle);
  bool cancelled = false;
  RunCaptureLoop(FHandle, alive, [&](const MSG& AMsg, bool& ATaken) {
    if (AMsg.message == WM_KEYDOWN && AMsg.wParam == VK_ESCAPE) {
      cancelled = true;
      return false;
    }
    if (AMsg.message == WM_LBUTTONUP) return false;
    if (AMsg.message == WM_MOUSEMOVE && AMsg.hwnd == FHandle) {
      const TPoint p = ClientToScreen(MessagePoint(AMsg));
      resize(POINT{p.x, p.y});
      ATaken = true;
    }
    return true;
  });
  if (!alive.Alive()) return;
  if (GetCapture() == FHandle) ReleaseCapture();
  if (cancelled)
    SetWindowPos(FHandle, nullptr, start.left, start.top, start.right - start.left, start.bottom - start.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  StoreBarPosition();
}

void TdxBarControl::KeepFloatingOnScreen(WINDOWPOS& APos) {
  if ((APos.flags & SWP_NOMOVE) && (APos.flags & SWP_NOSIZE)) return;
  RECT now{};
  if (HandleAllocated()) GetWindowRect(FHandle, &now);
  // Places and sizes may come from a stored layout at the ends of the integer range: the edges
  // are worked out wide and brought back into it.
  const long long x = (APos.flags & SWP_NOMOVE) ? now.left : APos.x, y = (APos.flags & SWP_NOMOVE) ? now.top : APos.y;
  const long long w = (APos.flags & SWP_NOSIZE) ? (long long)now.right - now.left : APos.cx;
  const long long h = (APos.flags & SWP_NOSIZE) ? (long long)now.bottom - now.top : APos.cy;
  const auto narrow = [](long long V) { return int(std::clamp<long long>(V, INT_MIN, INT_MAX)); };
  const RECT r{narrow(x), narrow(y), narrow(x + w), narrow(y + h)};
  if (MonitorFromRect(&r, MONITOR_DEFAULTTONULL)) return;
  POINT cursor;
  GetCursorPos(&cursor);
  const TRect work = GetWorkAreaAtPoint(TPoint{cursor.x, cursor.y});
  // Each rule keeps the other coordinate; a later rule wins over an earlier one.
  long long nx = x, ny = y;
  if (x + w <= work.left) nx = work.left;
  if (y + h <= work.top) ny = work.top;
  if (x >= work.right) nx = work.right - w;
  if (y >= work.bottom) ny = work.bottom - h;
  APos.x = narrow(nx);
  APos.y = narrow(ny);
  APos.flags &= ~UINT(SWP_NOMOVE);
  if (APos.flags & SWP_NOSIZE) {
    APos.cx = narrow(w);
    APos.cy = narrow(h);
  }
}

void TdxBarControl::ToggleDocking() {
  if (!FBar || IsCustomizing() || IsDestroying()) return;
  TdxBar* bar = FBar;
  TdxBarDockingStyle style = dsNone;
  TdxDockControl* site = nullptr;
  bool newRow = false;
  if (FDockingStyle == dsNone) {
    // Back where it was docked last, else at the top.
    style = bar->DockedDockingStyle();
    site = bar->DockedDockControl();
    if (style == dsNone) {
      style = dsTop;
      site = nullptr;
      newRow = true;
    }
    if (!site && bar->Bars()) site = bar->Bars()->DockControls(style);
    newRow = newRow || (site && bar->Row() >= site->RowCount());
  } else {
    StoreBarPosition();
  }
  if (!FBarManager->CanDock(bar, style, site)) return;
  // A bar coming to a side where it has no row gets a row of its own after the others.
  if (site && newRow) {
    bar->SetOneOnRow(true);
    bar->SetRow(site->RowCount());
  }
  bar->ChangeDockingState(style, site);
}
