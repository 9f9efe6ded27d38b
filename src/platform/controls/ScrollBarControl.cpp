// The scroll bar control (class "ScrollBar"): range, page, position and track position through
// the SBM_ messages; the user's arrow, page and thumb actions go to the parent as WM_HSCROLL /
// WM_VSCROLL with the control's window, repeating while the button is held. As on the classic
// platform, the control does not move its own position: the parent does (SBM_SETPOS...).

#include <algorithm>

#include "platform/controls/ControlsInternal.h"
#include "platform/controls/UxTheme.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/SysColors.h"

namespace bx_controls {
namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstDelay = 400;
constexpr UINT kRepeatDelay = 50;
constexpr int kMinThumb = 8;

enum TPart { ptNone, ptFirstArrow, ptPageBefore, ptThumb, ptPageAfter, ptSecondArrow };

struct ScrollBarState final : ControlState {
  using ControlState::ControlState;

  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void EnableChanged(bool) override { InvalidateRect(hwnd, nullptr, FALSE); }
  void ThemeChanged() override { InvalidateRect(hwnd, nullptr, FALSE); }
  LRESULT DialogCode(WPARAM, LPARAM) override { return kDlgWantArrows; }

  int min = 0, max = 100, pos = 0, trackPos = 0;
  UINT page = 0;
  UINT disabledArrows = ESB_ENABLE_BOTH;
  TPart pressed = ptNone;
  TPart hot = ptNone;
  bool tracking = false;     // thumb dragged
  int trackOffset = 0;       // press point within the thumb
  POINT lastPoint;

  bool Vertical() const { return Style(hwnd) & SBS_VERT; }
  RECT Client() const {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
  }
  int Length() const { const RECT c = Client(); return Vertical() ? c.bottom : c.right; }
  int Breadth() const { const RECT c = Client(); return Vertical() ? c.right : c.bottom; }
  int Arrow() const { return std::min(Breadth(), Length() / 2); }
  int MaxPos() const { return std::max(min, max - std::max(int(page) - 1, 0)); }

  // Thumb start and length along the bar (0 length: no thumb).
  void Thumb(int& start, int& length) const {
    const int track = Length() - 2 * Arrow();
    const int range = max - min + 1;
    start = Arrow();
    length = 0;
    if (track < kMinThumb || max <= min || !IsWindowEnabled(hwnd)) return;
    length = page ? std::max(kMinThumb, int(int64_t(track) * int(page) / range)) : std::min(track, Breadth());
    length = std::min(length, track);
    const int span = MaxPos() - min;
    const int p = tracking ? trackPos : pos;
    start = Arrow() + (span > 0 ? int(int64_t(track - length) * (p - min) / span) : 0);
  }

  RECT PartRect(TPart part) const {
    const int a = Arrow(), len = Length(), br = Breadth();
    int ts = 0, tl = 0;
    Thumb(ts, tl);
    int s = 0, e = 0;
    switch (part) {
      case ptFirstArrow: s = 0; e = a; break;
      case ptSecondArrow: s = len - a; e = len; break;
      case ptThumb: s = ts; e = ts + tl; break;
      case ptPageBefore: s = a; e = tl ? ts : a; break;
      case ptPageAfter: s = tl ? ts + tl : a; e = len - a; break;
      default: break;
    }
    return Vertical() ? RECT{0, s, br, e} : RECT{s, 0, e, br};
  }

  TPart HitTest(POINT p) const {
    for (TPart part : {ptFirstArrow, ptSecondArrow, ptThumb, ptPageBefore, ptPageAfter}) {
      RECT r = PartRect(part);
      if (PtInRect(&r, p)) return part;
    }
    return ptNone;
  }

  void Send(int code, int position = 0) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    SendMessage(parent, Vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, position),
                reinterpret_cast<LPARAM>(hwnd));
  }

  bool ArrowEnabled(TPart part) const {
    if (!IsWindowEnabled(hwnd)) return false;
    if (part == ptFirstArrow) return !(disabledArrows & ESB_DISABLE_LTUP);
    if (part == ptSecondArrow) return !(disabledArrows & ESB_DISABLE_RTDN);
    return true;
  }

  void Act(TPart part) {
    switch (part) {
      case ptFirstArrow: if (ArrowEnabled(part)) Send(SB_LINEUP); break;
      case ptSecondArrow: if (ArrowEnabled(part)) Send(SB_LINEDOWN); break;
      case ptPageBefore: Send(SB_PAGEUP); break;
      case ptPageAfter: Send(SB_PAGEDOWN); break;
      default: break;
    }
  }

  int PosFromThumb(int thumbStart) const {
    int ts = 0, tl = 0;
    Thumb(ts, tl);
    const int track = Length() - 2 * Arrow() - tl;
    if (track <= 0) return min;
    const int rel = std::clamp(thumbStart - Arrow(), 0, track);
    return min + int((int64_t(rel) * (MaxPos() - min) + track / 2) / track);
  }

  void SetInfo(const SCROLLINFO& si, bool redraw) {
    if (si.fMask & SIF_RANGE) {
      min = si.nMin;
      max = std::max(si.nMin, si.nMax);
    }
    if (si.fMask & SIF_PAGE) page = std::min<UINT>(si.nPage, UINT(std::max(0, max - min + 1)));
    if (si.fMask & SIF_POS) pos = si.nPos;
    pos = std::clamp(pos, min, MaxPos());
    if (redraw) InvalidateRect(hwnd, nullptr, FALSE);
  }

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    const bool vert = Vertical();
    const bool enabled = IsWindowEnabled(hwnd);
    UxTheme::HTHEME theme = UxTheme::OpenThemeData(hwnd, "ScrollBar");
    auto state = [&](TPart part) {
      if (!enabled || ((part == ptFirstArrow || part == ptSecondArrow) && !ArrowEnabled(part))) return 4;
      if (pressed == part) return 3;
      if (hot == part) return 2;
      return 1;
    };
    RECT first = PartRect(ptFirstArrow), second = PartRect(ptSecondArrow), thumb = PartRect(ptThumb);
    RECT before = PartRect(ptPageBefore), after = PartRect(ptPageAfter);
    if (theme) {
      using namespace UxTheme;
      const int dirFirst = vert ? 0 : 2, dirSecond = vert ? 1 : 3;
      DrawThemeBackground(theme, dc, SBP_ARROWBTN, dirFirst * 4 + state(ptFirstArrow), &first, nullptr);
      DrawThemeBackground(theme, dc, SBP_ARROWBTN, dirSecond * 4 + state(ptSecondArrow), &second, nullptr);
      DrawThemeBackground(theme, dc, vert ? SBP_UPPERTRACKVERT : SBP_UPPERTRACKHORZ, state(ptPageBefore), &before,
                          nullptr);
      DrawThemeBackground(theme, dc, vert ? SBP_LOWERTRACKVERT : SBP_LOWERTRACKHORZ, state(ptPageAfter), &after,
                          nullptr);
      if (thumb.right > thumb.left && thumb.bottom > thumb.top) {
        DrawThemeBackground(theme, dc, vert ? SBP_THUMBBTNVERT : SBP_THUMBBTNHORZ, state(ptThumb), &thumb, nullptr);
        DrawThemeBackground(theme, dc, vert ? SBP_GRIPPERVERT : SBP_GRIPPERHORZ, state(ptThumb), &thumb, nullptr);
      }
      CloseThemeData(theme);
    } else {
      // The parent may give a brush; the classic track is a checker of face and highlight.
      TGdiObject<HBRUSH> checker;
      HBRUSH track = ControlColours(hwnd, dc, WM_CTLCOLORSCROLLBAR, COLOR_BTNTEXT, COLOR_SCROLLBAR);
      if (track == GetSysColorBrush(COLOR_SCROLLBAR)) {
        checker.Reset(CreateScrollTrackBrush());
        track = checker;
      }
      FillRect(dc, &before, pressed == ptPageBefore ? GetSysColorBrush(COLOR_3DDKSHADOW) : track);
      FillRect(dc, &after, pressed == ptPageAfter ? GetSysColorBrush(COLOR_3DDKSHADOW) : track);
      auto arrow = [&](RECT r, UINT kind, TPart part) {
        UINT s = kind;
        if (pressed == part) s |= DFCS_PUSHED | DFCS_FLAT;
        if (!ArrowEnabled(part)) s |= DFCS_INACTIVE;
        DrawFrameControl(dc, &r, DFC_SCROLL, s);
      };
      arrow(first, vert ? DFCS_SCROLLUP : DFCS_SCROLLLEFT, ptFirstArrow);
      arrow(second, vert ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT, ptSecondArrow);
      if (thumb.right > thumb.left && thumb.bottom > thumb.top) {
        FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
        RECT e = thumb;
        DrawEdge(dc, &e, EDGE_RAISED, BF_RECT);
      }
    }
    EndPaint(hwnd, &ps);
  }
};

LRESULT ScrollBarState::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  ScrollBarState& b = *this;
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: b.Paint(); return 0;
    case WM_SIZE: InvalidateRect(hwnd, nullptr, FALSE); return 0;

    case SBM_SETPOS: {
      const int old = b.pos;
      b.pos = std::clamp(int(wParam), b.min, b.MaxPos());
      if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
      return old;
    }
    case SBM_GETPOS: return b.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      const int old = b.pos;
      SCROLLINFO si;
      si.fMask = SIF_RANGE;
      si.nMin = int(wParam);
      si.nMax = int(lParam);
      b.SetInfo(si, msg == SBM_SETRANGEREDRAW);
      return old;
    }
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<int*>(wParam) = b.min;
      if (lParam) *reinterpret_cast<int*>(lParam) = b.max;
      return 0;
    case SBM_ENABLE_ARROWS:
      b.disabledArrows = UINT(wParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    case SBM_SETSCROLLINFO: {
      const SCROLLINFO* si = reinterpret_cast<const SCROLLINFO*>(lParam);
      if (si) b.SetInfo(*si, wParam != 0);
      return b.pos;
    }
    case SBM_GETSCROLLINFO: {
      SCROLLINFO* si = reinterpret_cast<SCROLLINFO*>(lParam);
      if (!si) return FALSE;
      if (si->fMask & SIF_RANGE) {
        si->nMin = b.min;
        si->nMax = b.max;
      }
      if (si->fMask & SIF_PAGE) si->nPage = b.page;
      if (si->fMask & SIF_POS) si->nPos = b.pos;
      if (si->fMask & SIF_TRACKPOS) si->nTrackPos = b.tracking ? b.trackPos : b.pos;
      return TRUE;
    }

    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      b.pressed = b.HitTest(p);
      if (b.pressed == ptNone || !IsWindowEnabled(hwnd)) return 0;
      b.lastPoint = p;
      SetCapture(hwnd);
      if (b.pressed == ptThumb) {
        RECT t = b.PartRect(ptThumb);
        b.tracking = true;
        b.trackPos = b.pos;
        b.trackOffset = b.Vertical() ? p.y - t.top : p.x - t.left;
      } else {
        b.Act(b.pressed);
        SetTimer(hwnd, kRepeatTimer, kFirstDelay, nullptr);
      }
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_MOUSEMOVE: {
      const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      b.lastPoint = p;
      if (b.tracking) {
        const int np = b.PosFromThumb((b.Vertical() ? p.y : p.x) - b.trackOffset);
        if (np != b.trackPos) {
          b.trackPos = np;
          InvalidateRect(hwnd, nullptr, FALSE);
          b.Send(SB_THUMBTRACK, np);
        }
      } else if (GetCapture() != hwnd) {
        const TPart h = b.HitTest(p);
        if (h != b.hot) {
          b.hot = h;
          TRACKMOUSEEVENT tme;
          tme.dwFlags = TME_LEAVE;
          tme.hwndTrack = hwnd;
          TrackMouseEvent(&tme);
          InvalidateRect(hwnd, nullptr, FALSE);
        }
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      b.hot = ptNone;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer && b.pressed != ptNone && b.pressed != ptThumb) {
        SetTimer(hwnd, kRepeatTimer, kRepeatDelay, nullptr);
        // Page actions repeat only while the pointer stays on the page area.
        if (b.HitTest(b.lastPoint) == b.pressed) b.Act(b.pressed);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
      if (b.pressed == ptNone) return 0;
      KillTimer(hwnd, kRepeatTimer);
      const bool wasTracking = b.tracking;
      const int final = b.trackPos;
      b.pressed = ptNone;
      b.tracking = false;
      if (msg == WM_LBUTTONUP && GetCapture() == hwnd) ReleaseCapture();
      if (wasTracking) b.Send(SB_THUMBPOSITION, final);
      b.Send(SB_ENDSCROLL);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_KEYDOWN: {
      int code = -1;
      const bool vert = b.Vertical();
      switch (wParam) {
        case VK_UP: code = vert ? SB_LINEUP : -1; break;
        case VK_LEFT: code = vert ? -1 : SB_LINEUP; break;
        case VK_DOWN: code = vert ? SB_LINEDOWN : -1; break;
        case VK_RIGHT: code = vert ? -1 : SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
      }
      if (code >= 0) {
        b.Send(code);
        b.Send(SB_ENDSCROLL);
      }
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterScrollBarClass() {
  RegisterControlClass(WC_SCROLLBAR, ControlProc<ScrollBarState>, CS_DBLCLKS | CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace bx_controls
