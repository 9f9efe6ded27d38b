// The window manager's part: non-client layout, hit testing and frames (captions with their
// buttons, borders, edges), the standard scroll bars of windows, moving and sizing with the
// mouse, and the default window procedure.

#include <algorithm>
#include <cstring>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/win/Internal.h"

namespace bx_win {

static bool HasCaption(const Wnd* w) { return (w->style & WS_CAPTION) == WS_CAPTION; }

bool HasBar(const Wnd* w, int bar) { return (w->style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0; }

NcLayout ComputeNcLayout(const Wnd* w, const RECT& wr) {
  NcLayout L;
  int width = wr.right - wr.left, height = wr.bottom - wr.top;
  L.toolWindow = (w->exStyle & WS_EX_TOOLWINDOW) != 0;
  if (w->style & WS_THICKFRAME) L.border = GetSystemMetrics(SM_CXFRAME);
  else if ((w->style & WS_DLGFRAME) || (w->exStyle & WS_EX_DLGMODALFRAME)) L.border = GetSystemMetrics(SM_CXDLGFRAME);
  else if (w->style & WS_BORDER) L.border = 1;
  if (w->style & WS_MINIMIZE) L.border = std::min(L.border, 3);
  if (w->exStyle & WS_EX_CLIENTEDGE) L.edge += 2;
  if (w->exStyle & WS_EX_STATICEDGE) L.edge += 1;
  if (HasCaption(w)) L.caption = L.toolWindow ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
  int b = L.border;
  L.captionRect = RECT{b, b, width - b, b + L.caption - (L.caption ? 1 : 0)};
  if (L.caption) {
    int bh = L.captionRect.bottom - L.captionRect.top - 4;
    int bw = bh + 2;
    int x = L.captionRect.right - 2;
    int top = L.captionRect.top + 2;
    if (w->style & WS_SYSMENU) {
      L.closeBtn = RECT{x - bw, top, x, top + bh};
      x -= bw + 2;
      if (!L.toolWindow && (w->style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX))) {
        L.maxBtn = RECT{x - bw, top, x, top + bh};
        x -= bw;
        L.minBtn = RECT{x - bw, top, x, top + bh};
      }
      if (!L.toolWindow && !(w->exStyle & WS_EX_DLGMODALFRAME))
        L.sysMenu = RECT{L.captionRect.left + 2, top, L.captionRect.left + 2 + bh, top + bh};
    }
  }
  RECT inner{b + L.edge, b + L.caption + L.edge, width - b - L.edge, height - b - L.edge};
  int sv = GetSystemMetrics(SM_CXVSCROLL), sh = GetSystemMetrics(SM_CYHSCROLL);
  bool v = HasBar(w, SB_VERT) && inner.right - inner.left >= sv;
  bool h = HasBar(w, SB_HORZ) && inner.bottom - inner.top >= sh;
  if (v) L.vscroll = RECT{inner.right - sv, inner.top, inner.right, inner.bottom - (h ? sh : 0)};
  if (h) L.hscroll = RECT{inner.left, inner.bottom - sh, inner.right - (v ? sv : 0), inner.bottom};
  if (v && h) L.grip = RECT{inner.right - sv, inner.bottom - sh, inner.right, inner.bottom};
  return L;
}

RECT DefaultClientRect(const Wnd* w, const RECT& wr) {
  NcLayout L = ComputeNcLayout(w, wr);
  int width = wr.right - wr.left, height = wr.bottom - wr.top;
  RECT c{L.border + L.edge, L.border + L.caption + L.edge, width - L.border - L.edge, height - L.border - L.edge};
  if (L.vscroll.right > L.vscroll.left) c.right -= GetSystemMetrics(SM_CXVSCROLL);
  if (L.hscroll.bottom > L.hscroll.top) c.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  if (c.right < c.left) c.right = c.left;
  if (c.bottom < c.top) c.bottom = c.top;
  OffsetRect(&c, wr.left, wr.top);
  return c;
}

int DefaultHitTest(Wnd* w, POINT p) {
  RECT wr = WindowScreenRect(w);
  if (!PtInRect(&wr, p)) return HTNOWHERE;
  if (w->windowRgn && !PtInRegion(w->windowRgn, p.x - wr.left, p.y - wr.top)) return HTNOWHERE;
  RECT cr = ClientScreenRect(w);
  if (PtInRect(&cr, p)) return HTCLIENT;
  NcLayout L = ComputeNcLayout(w, wr);
  POINT q{p.x - wr.left, p.y - wr.top};
  int width = wr.right - wr.left, height = wr.bottom - wr.top;
  if ((w->style & WS_THICKFRAME) && !(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) {
    int b = L.border;
    int corner = GetSystemMetrics(SM_CYCAPTION) + b;
    bool left = q.x < b, right = q.x >= width - b, top = q.y < b, bottom = q.y >= height - b;
    if (left || right || top || bottom) {
      bool nearLeft = q.x < corner, nearRight = q.x >= width - corner;
      bool nearTop = q.y < corner, nearBottom = q.y >= height - corner;
      if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
      if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
      if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
      if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
      if (left) return HTLEFT;
      if (right) return HTRIGHT;
      if (top) return HTTOP;
      return HTBOTTOM;
    }
  }
  if (L.caption && q.y >= L.border && q.y < L.border + L.caption && q.x >= L.border && q.x < width - L.border) {
    if (PtInRect(&L.closeBtn, q)) return HTCLOSE;
    if (PtInRect(&L.maxBtn, q)) return HTMAXBUTTON;
    if (PtInRect(&L.minBtn, q)) return HTMINBUTTON;
    if (PtInRect(&L.sysMenu, q)) return HTSYSMENU;
    return HTCAPTION;
  }
  if (PtInRect(&L.grip, q)) return HTGROWBOX;
  if (PtInRect(&L.vscroll, q)) return HTVSCROLL;
  if (PtInRect(&L.hscroll, q)) return HTHSCROLL;
  return HTBORDER;
}

// ---- Scroll bar geometry -----------------------------------------------------------------------

void ScrollBarGeometry(const Wnd* w, int bar, RECT* barRect, int* arrow, int* thumbTop, int* thumbBottom) {
  RECT wr = WindowScreenRect(w);
  NcLayout L = ComputeNcLayout(w, wr);
  RECT r = bar == SB_VERT ? L.vscroll : L.hscroll;
  *barRect = r;
  int len = bar == SB_VERT ? r.bottom - r.top : r.right - r.left;
  int thick = bar == SB_VERT ? r.right - r.left : r.bottom - r.top;
  int a = std::min(thick, len / 2);
  *arrow = a;
  const ScrollBar& sb = w->bars[bar];
  int track = len - 2 * a;
  int range = sb.max - sb.min + 1;
  if (track <= 0 || range <= 0 || (sb.page && int(sb.page) >= range) || sb.disabledArrows == ESB_DISABLE_BOTH) {
    *thumbTop = *thumbBottom = 0;
    return;
  }
  int minThumb = std::min(track, 8);
  int thumb = sb.page ? std::max(minThumb, int(int64_t(track) * sb.page / range)) : std::min(track, thick);
  int maxPos = sb.max - std::max<int>(int(sb.page) - 1, 0);
  int pos = std::clamp(sb.tracking ? sb.trackPos : sb.pos, sb.min, std::max(sb.min, maxPos));
  int span = maxPos - sb.min;
  int off = span > 0 ? int(int64_t(track - thumb) * (pos - sb.min) / span) : 0;
  *thumbTop = a + off;
  *thumbBottom = a + off + thumb;
}

static void DrawScrollBar(HDC dc, Wnd* w, int bar, const RECT& wr) {
  RECT r;
  int arrow, t0, t1;
  ScrollBarGeometry(w, bar, &r, &arrow, &t0, &t1);
  if (r.right <= r.left || r.bottom <= r.top) return;
  const ScrollBar& sb = w->bars[bar];
  bool vert = bar == SB_VERT;
  RECT a1 = vert ? RECT{r.left, r.top, r.right, r.top + arrow} : RECT{r.left, r.top, r.left + arrow, r.bottom};
  RECT a2 = vert ? RECT{r.left, r.bottom - arrow, r.right, r.bottom} : RECT{r.right - arrow, r.top, r.right, r.bottom};
  UINT dis1 = (sb.disabledArrows & ESB_DISABLE_LTUP) ? DFCS_INACTIVE : 0;
  UINT dis2 = (sb.disabledArrows & ESB_DISABLE_RTDN) ? DFCS_INACTIVE : 0;
  DrawFrameControl(dc, &a1, DFC_SCROLL, (vert ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | dis1);
  DrawFrameControl(dc, &a2, DFC_SCROLL, (vert ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | dis2);
  RECT track = vert ? RECT{r.left, a1.bottom, r.right, a2.top} : RECT{a1.right, r.top, a2.left, r.bottom};
  {
    TGdiObject<HBRUSH> checker(CreateScrollTrackBrush());
    FillRect(dc, &track, checker);
  }
  if (t1 > t0) {
    RECT th = vert ? RECT{r.left, r.top + t0, r.right, r.top + t1} : RECT{r.left + t0, r.top, r.left + t1, r.bottom};
    FillRect(dc, &th, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &th, EDGE_RAISED, BF_RECT);
  }
  (void)wr;
}

void DrawNonClient(Wnd* w, HDC given) {
  HWND hwnd = w->handle;
  RECT wr = WindowScreenRect(w);
  NcLayout L = ComputeNcLayout(w, wr);
  HDC dc = given ? given : GetWindowDC(hwnd);
  if (!dc) return;
  int saved = given ? SaveDC(dc) : 0;
  int width = wr.right - wr.left, height = wr.bottom - wr.top;
  RECT all{0, 0, width, height};
  // Keep the client area out of the frame drawing.
  RECT cr = w->client;
  ExcludeClipRect(dc, cr.left, cr.top, cr.right, cr.bottom);
  RECT r = all;
  if (w->style & WS_THICKFRAME || (w->style & WS_DLGFRAME) || (w->exStyle & WS_EX_DLGMODALFRAME)) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
  } else if (w->style & WS_BORDER) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
  }
  if (L.caption) {
    bool active = w->ncActive;
    RECT c = L.captionRect;
    FillRect(dc, &c, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    RECT line{c.left, c.bottom, c.right, c.bottom + 1};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNFACE));
    LOGFONT lf;
    lf.lfHeight = -(c.bottom - c.top - 6);
    lf.lfWeight = FW_BOLD;
    SetLogFontFaceName(lf, "Tahoma");
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    RECT tr = c;
    tr.left += (L.sysMenu.right > L.sysMenu.left ? L.sysMenu.right : c.left) + 3 - c.left + c.left;
    int right = c.right;
    for (const RECT* b : {&L.minBtn, &L.maxBtn, &L.closeBtn})
      if (b->right > b->left) right = std::min<int>(right, b->left);
    tr.right = right - 2;
    DrawText(dc, w->text, &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    if (L.sysMenu.right > L.sysMenu.left) {
      // The window's small icon (else its big one, else its class's); a plain box without any.
      HICON icon = w->iconSmall ? w->iconSmall : w->icon ? w->icon : w->cls->icon;
      RECT ic = L.sysMenu;
      if (!icon || !DrawIconEx(dc, ic.left, ic.top, icon, ic.right - ic.left, ic.bottom - ic.top, 0, nullptr, DI_NORMAL)) {
        InflateRect(&ic, -2, -2);
        FillRect(dc, &ic, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &ic, BDR_RAISEDINNER, BF_RECT);
      }
    }
    if (L.closeBtn.right > L.closeBtn.left) {
      RECT b = L.closeBtn;
      DrawFrameControl(dc, &b, DFC_CAPTION, DFCS_CAPTIONCLOSE);
    }
    if (L.maxBtn.right > L.maxBtn.left) {
      RECT b = L.maxBtn;
      UINT st = (w->style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX;
      if (!(w->style & WS_MAXIMIZEBOX)) st |= DFCS_INACTIVE;
      DrawFrameControl(dc, &b, DFC_CAPTION, st);
    }
    if (L.minBtn.right > L.minBtn.left) {
      RECT b = L.minBtn;
      UINT st = (w->style & WS_MINIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN;
      if (!(w->style & WS_MINIMIZEBOX)) st |= DFCS_INACTIVE;
      DrawFrameControl(dc, &b, DFC_CAPTION, st);
    }
  }
  if (L.edge) {
    RECT e{L.border, L.border + L.caption, width - L.border, height - L.border};
    if (w->exStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (w->exStyle & WS_EX_STATICEDGE) DrawEdge(dc, &e, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  }
  if (L.vscroll.right > L.vscroll.left) DrawScrollBar(dc, w, SB_VERT, wr);
  if (L.hscroll.bottom > L.hscroll.top) DrawScrollBar(dc, w, SB_HORZ, wr);
  if (L.grip.right > L.grip.left) FillRect(dc, &L.grip, GetSysColorBrush(COLOR_BTNFACE));
  if (given)
    RestoreDC(dc, saved);
  else
    ReleaseDC(hwnd, dc);
}

// ---- Mouse loops of the window manager ----------------------------------------------------------------

// Runs a loop on the window's mouse input until the left button is released (or capture is
// lost); onMove gets screen points.
template <class F>
static void MouseLoop(HWND hwnd, F onMove) {
  SetCapture(hwnd);
  for (;;) {
    if (!IsWindow(hwnd) || GetCapture() != hwnd) break;
    MSG m;
    if (PeekMessage(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
      if (m.message == WM_LBUTTONUP) {
        onMove(m.pt, true);
        break;
      }
      if (m.message == WM_MOUSEMOVE) onMove(m.pt, false);
      continue;
    }
    if (PeekMessage(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
      if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) break;
      continue;
    }
    if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        PostQuitMessage(int(m.wParam));
        break;
      }
      TranslateMessage(&m);
      DispatchMessage(&m);
      continue;
    }
    // Headless without an idle handler: no more input can come while we wait.
    if (!InputPending() && !S().backend && !S().idleHandler) break;
    WaitMessage();
  }
  if (GetCapture() == hwnd) ReleaseCapture();
}

void TrackNcButton(Wnd* w, int hit) {
  HWND hwnd = w->handle;
  bool inside = true;
  MouseLoop(hwnd, [&](POINT p, bool up) {
    Wnd* x = W(hwnd);
    if (!x) return;
    inside = DefaultHitTest(x, p) == hit;
    if (up && inside) {
      UINT cmd = hit == HTCLOSE ? SC_CLOSE
                 : hit == HTMINBUTTON ? SC_MINIMIZE
                 : (x->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
      PostMessage(hwnd, WM_SYSCOMMAND, cmd, MAKELPARAM(p.x, p.y));
    }
  });
}

void MoveSizeLoop(Wnd* w, UINT command, POINT start) {
  HWND hwnd = w->handle;
  bool move = (command & 0xFFF0) == SC_MOVE;
  UINT edge = command & 0x000F;
  RECT orig = w->rect;
  Send(hwnd, WM_ENTERSIZEMOVE);
  MouseLoop(hwnd, [&](POINT p, bool) {
    Wnd* x = W(hwnd);
    if (!x) return;
    int dx = p.x - start.x, dy = p.y - start.y;
    RECT r = orig;
    if (move) {
      OffsetRect(&r, dx, dy);
      Send(hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
    } else {
      if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT) r.left += dx;
      if (edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT) r.right += dx;
      if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT) r.top += dy;
      if (edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT) r.bottom += dy;
      MINMAXINFO mmi;
      mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
      mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
      mmi.ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
      Send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
      Send(hwnd, WM_SIZING, edge, reinterpret_cast<LPARAM>(&r));
      int cw = std::clamp<int>(r.right - r.left, mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
      int ch = std::clamp<int>(r.bottom - r.top, mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
      if (r.left != orig.left) r.left = r.right - cw;
      else r.right = r.left + cw;
      if (r.top != orig.top) r.top = r.bottom - ch;
      else r.bottom = r.top + ch;
    }
    if (W(hwnd))
      SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  });
  if (W(hwnd)) Send(hwnd, WM_EXITSIZEMOVE);
}

void TrackScrollBar(Wnd* w, int bar, POINT p) {
  HWND hwnd = w->handle;
  UINT msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  RECT r;
  int arrow, t0, t1;
  ScrollBarGeometry(w, bar, &r, &arrow, &t0, &t1);
  RECT wr = WindowScreenRect(w);
  int along = bar == SB_VERT ? p.y - wr.top - r.top : p.x - wr.left - r.left;
  int len = bar == SB_VERT ? r.bottom - r.top : r.right - r.left;
  if (w->bars[bar].disabledArrows == ESB_DISABLE_BOTH) return;
  if (along < arrow) {
    Send(hwnd, msg, SB_LINEUP, 0);
  } else if (along >= len - arrow) {
    Send(hwnd, msg, SB_LINEDOWN, 0);
  } else if (t1 > t0 && along < t0) {
    Send(hwnd, msg, SB_PAGEUP, 0);
  } else if (t1 > t0 && along >= t1) {
    Send(hwnd, msg, SB_PAGEDOWN, 0);
  } else if (t1 > t0) {
    // Thumb drag
    int grab = along - t0;
    ScrollBar& sb = w->bars[bar];
    sb.tracking = true;
    sb.trackPos = sb.pos;
    MouseLoop(hwnd, [&](POINT q, bool up) {
      Wnd* x = W(hwnd);
      if (!x) return;
      ScrollBar& b = x->bars[bar];
      RECT wr2 = WindowScreenRect(x);
      int a2 = bar == SB_VERT ? q.y - wr2.top - r.top : q.x - wr2.left - r.left;
      int track = len - 2 * arrow - (t1 - t0);
      int maxPos = b.max - std::max<int>(int(b.page) - 1, 0);
      int pos = track > 0 ? b.min + int(int64_t(a2 - grab - arrow) * (maxPos - b.min) / track) : b.min;
      pos = std::clamp(pos, b.min, std::max(b.min, maxPos));
      b.trackPos = pos;
      Send(hwnd, msg, MAKEWPARAM(up ? SB_THUMBPOSITION : SB_THUMBTRACK, pos), 0);
    });
    if (Wnd* x = W(hwnd)) x->bars[bar].tracking = false;
  }
  if (W(hwnd)) Send(hwnd, msg, SB_ENDSCROLL, 0);
}

static HBRUSH ClassBrush(Wnd* w) {
  HBRUSH b = w->cls->background;
  uintptr_t v = reinterpret_cast<uintptr_t>(b);
  if (v > 0 && v <= uintptr_t(SYS_COLOR_COUNT)) return GetSysColorBrush(int(v - 1));
  return b;
}

static int SizeCursorFor(int hit) {
  switch (hit) {
    case HTLEFT:
    case HTRIGHT: return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return IDC_SIZENESW;
    case HTGROWBOX: return IDC_SIZENWSE;
  }
  return IDC_ARROW;
}

}  // namespace bx_win

using namespace bx_win;

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Wnd* w = W(hwnd);
  if (!w) return 0;
  State& s = S();
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      if (cs && cs->lpszName) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      // Both forms start with the proposed window rectangle.
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r) *r = DefaultClientRect(w, *r);
      return 0;
    }
    case WM_NCHITTEST: return DefaultHitTest(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT: DrawNonClient(w); return 0;
    case WM_NCACTIVATE:
      w->ncActive = wParam != 0;
      if (VisibleChain(w) && (HasCaption(w) || (w->style & (WS_BORDER | WS_THICKFRAME)))) DrawNonClient(w);
      return TRUE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) SetFocus(hwnd);
      return 0;
    case WM_MOUSEACTIVATE:
      if ((w->style & WS_CHILD) && w->parent != s.desktop) {
        LRESULT r = Send(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_SETCURSOR: {
      if ((w->style & WS_CHILD) && w->parent != s.desktop && W(w->parent)) {
        if (Send(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      }
      int hit = SHORT(LOWORD(uintptr_t(lParam)));
      if (hit == HTERROR) {
        UINT m = HIWORD(uintptr_t(lParam));
        if (m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN) MessageBeep(0);
        return FALSE;
      }
      if (hit == HTCLIENT) {
        if (w->cls->cursor) SetCursor(w->cls->cursor);
        return FALSE;
      }
      SetCursor(LoadCursor(nullptr, SizeCursorFor(hit)));
      return FALSE;
    }
    case WM_ERASEBKGND: {
      HBRUSH b = ClassBrush(w);
      if (!b) return 0;
      RECT r;
      GetClipBox(reinterpret_cast<HDC>(wParam), &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, b);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: return 0;
    case WM_PRINT: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      if (!dc) return 0;
      if ((lParam & PRF_CHECKVISIBLE) && !IsWindowVisible(hwnd)) return 0;
      if (lParam & PRF_NONCLIENT) DrawNonClient(w, dc);
      int saved = SaveDC(dc);
      OffsetViewportOrgEx(dc, w->client.left, w->client.top, nullptr);
      IntersectClipRect(dc, 0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top);
      if (lParam & PRF_ERASEBKGND) Send(hwnd, WM_ERASEBKGND, wParam, 0);
      if (lParam & PRF_CLIENT) Send(hwnd, WM_PRINTCLIENT, wParam, lParam);
      if ((lParam & PRF_CHILDREN) && W(hwnd)) {
        std::vector<HWND> kids = W(hwnd)->children;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
          Wnd* c = W(*it);
          if (!c || !(c->style & WS_VISIBLE)) continue;
          int inner = SaveDC(dc);
          OffsetViewportOrgEx(dc, c->rect.left, c->rect.top, nullptr);
          Send(*it, WM_PRINT, wParam, lParam | PRF_NONCLIENT);
          RestoreDC(dc, inner);
        }
      }
      RestoreDC(dc, saved);
      return 0;
    }
    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      if (HasCaption(w) && VisibleChain(w)) DrawNonClient(w);
      return TRUE;
    case WM_GETTEXT: {
      char* buf = reinterpret_cast<char*>(lParam);
      if (!buf || wParam == 0) return 0;
      size_t n = std::min(w->text.size(), size_t(wParam) - 1);
      while (n > 0 && n < w->text.size() && (static_cast<unsigned char>(w->text[n]) & 0xC0) == 0x80) --n;
      std::memcpy(buf, w->text.data(), n);
      buf[n] = 0;
      return LRESULT(n);
    }
    case WM_GETTEXTLENGTH: return LRESULT(w->text.size());
    case WM_SETICON: {
      HICON& slot = wParam == ICON_BIG ? w->icon : w->iconSmall;
      HICON old = slot;
      slot = reinterpret_cast<HICON>(lParam);
      if (old != slot && HasCaption(w) && VisibleChain(w)) DrawNonClient(w);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
      if (wParam == ICON_BIG) return reinterpret_cast<LRESULT>(w->icon);
      if (wParam == ICON_SMALL) return reinterpret_cast<LRESULT>(w->iconSmall);
      return reinterpret_cast<LRESULT>(w->iconSmall ? w->iconSmall : w->icon);
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_SETREDRAW:
      w->redraw = wParam != 0;
      return 0;
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      if (!wp) return 0;
      if (!(wp->flags & SWP_NOMOVE))
        Send(hwnd, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
      if ((w = W(hwnd)) && !(wp->flags & SWP_NOSIZE)) {
        UINT kind = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        Send(hwnd, WM_SIZE, kind, MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
      }
      return 0;
    }
    case WM_CANCELMODE:
      if (s.capture == hwnd) ReleaseCapture();
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_CONTEXTMENU:
      if ((w->style & WS_CHILD) && w->parent != s.desktop && W(w->parent)) return Send(w->parent, msg, wParam, lParam);
      return 0;
    case WM_RBUTTONUP: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(hwnd, &p);
      Send(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(p.x, p.y));
      return 0;
    }
    case WM_NCLBUTTONDOWN: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      int hit = int(wParam);
      switch (hit) {
        case HTCAPTION:
          if (!(w->style & WS_MAXIMIZE)) Send(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
          return 0;
        case HTLEFT: Send(hwnd, WM_SYSCOMMAND, SC_SIZE + WMSZ_LEFT, lParam); return 0;
        case HTRIGHT: Send(hwnd, WM_SYSCOMMAND, SC_SIZE + WMSZ_RIGHT, lParam); return 0;
        case HTTOP: Send(hwnd, WM_SYSCOMMAND, SC_SIZE + WMSZ_TOP, lParam); return 0;
        case HTBOTTOM: Send(hwnd, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOM, lParam); return 0;
        case HTTOPLEFT: Send(hwnd, WM_SYSCOMMAND, SC_SIZE + WMSZ_TOPLEFT, lParam); return 0;
        case HTTOPRIGHT: Send(hwnd, WM_SYSCOMMAND, SC_SIZE + WMSZ_TOPRIGHT, lParam); return 0;
        case HTBOTTOMLEFT: Send(hwnd, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMLEFT, lParam); return 0;
        case HTBOTTOMRIGHT:
        case HTGROWBOX: Send(hwnd, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, lParam); return 0;
        case HTCLOSE:
        case HTMINBUTTON:
        case HTMAXBUTTON: TrackNcButton(w, hit); return 0;
        case HTVSCROLL: Send(hwnd, WM_SYSCOMMAND, SC_VSCROLL + HTVSCROLL, lParam); return 0;
        case HTHSCROLL: Send(hwnd, WM_SYSCOMMAND, SC_HSCROLL + HTHSCROLL, lParam); return 0;
      }
      (void)p;
      return 0;
    }
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
        Send(hwnd, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      else if (wParam == HTSYSMENU)
        Send(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
      return 0;
    case WM_SYSCOMMAND: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          if (!(w->cls->style & CS_NOCLOSE)) Send(hwnd, WM_CLOSE);
          return 0;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
        case SC_MOVE:
        case SC_SIZE: MoveSizeLoop(w, UINT(wParam), p); return 0;
        case SC_VSCROLL: TrackScrollBar(w, SB_VERT, p); return 0;
        case SC_HSCROLL: TrackScrollBar(w, SB_HORZ, p); return 0;
      }
      return 0;
    }
    case WM_IME_CHAR: return Send(hwnd, WM_CHAR, wParam, lParam);
    case WM_IME_COMPOSITION: return 0;
    case WM_KEYUP:
      if (wParam == VK_APPS) Send(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_F1 && !(GetKeyState(VK_SHIFT) & 0x8000) && !(GetKeyState(VK_CONTROL) & 0x8000) &&
          !(GetKeyState(VK_MENU) & 0x8000)) {
        HELPINFO info;
        info.iCtrlId = int(w->id);
        info.hItemHandle = hwnd;
        GetCursorPos(&info.MousePos);
        Send(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
      }
      return 0;
    case WM_HELP:
      if ((w->style & WS_CHILD) && w->parent != s.desktop && W(w->parent)) return Send(w->parent, msg, wParam, lParam);
      return TRUE;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)) {
        Send(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
        return 0;
      }
      if (wParam == VK_F4 && (lParam & (LPARAM(1) << 29))) {
        Wnd* top = Root(w);
        if (top) Send(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_GETMINMAXINFO:
    case WM_SHOWWINDOW:
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_CREATE:
    case WM_SIZE:
    case WM_MOVE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return 0;
  }
  return 0;
}

// ---- Scroll bars -----------------------------------------------------------------------------------------

static void RedrawFrame(Wnd* w) {
  if (VisibleChain(w) && IsOnScreen(w)) DrawNonClient(w);
}

BOOL AnimateWindow(HWND hwnd, DWORD, DWORD flags) {
  Wnd* w = W(hwnd);
  if (!w) return FALSE;
  bool visible = (w->style & WS_VISIBLE) != 0;
  if (flags & AW_HIDE) {
    if (!visible) return FALSE;
    ShowWindow(hwnd, SW_HIDE);
  } else {
    if (visible) return FALSE;
    ShowWindow(hwnd, (flags & AW_ACTIVATE) ? SW_SHOW : SW_SHOWNA);
  }
  return TRUE;
}

static void SetBarVisible(HWND hwnd, int bar, bool show) {
  Wnd* w = W(hwnd);
  if (!w) return;
  DWORD flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  bool has = (w->style & flag) != 0;
  if (has == show) return;
  if (show) w->style |= flag;
  else w->style &= ~flag;
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Scroll bar controls (SB_CTL) keep their own state: the calls ask the control window itself
// with the scroll bar messages, as the classic platform does.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
  if (bar == SB_CTL)
    return W(hwnd) && info ? int(Send(hwnd, SBM_SETSCROLLINFO, WPARAM(redraw != FALSE), reinterpret_cast<LPARAM>(info)))
                           : 0;
  Wnd* w = W(hwnd);
  if (!w || !info || (bar != SB_HORZ && bar != SB_VERT)) return 0;
  ScrollBar& sb = w->bars[bar];
  if (info->fMask & SIF_RANGE) {
    sb.min = info->nMin;
    sb.max = std::max(info->nMin, info->nMax);
  }
  if (info->fMask & SIF_PAGE) sb.page = std::min<UINT>(info->nPage, UINT(std::max(0, sb.max - sb.min + 1)));
  if (info->fMask & SIF_POS) sb.pos = info->nPos;
  int maxPos = sb.max - std::max<int>(int(sb.page) - 1, 0);
  sb.pos = std::clamp(sb.pos, sb.min, std::max(sb.min, maxPos));
  if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
    bool needed = sb.max > sb.min && (sb.page == 0 || int(sb.page) <= sb.max - sb.min);
    if (info->fMask & SIF_DISABLENOSCROLL) {
      sb.disabledArrows = needed ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
      if (!(w->style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) SetBarVisible(hwnd, bar, true);
    } else {
      SetBarVisible(hwnd, bar, needed);
    }
  }
  if ((w = W(hwnd)) && redraw) RedrawFrame(w);
  return w ? w->bars[bar].pos : 0;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
  if (bar == SB_CTL)
    return W(hwnd) && info && Send(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
  Wnd* w = W(hwnd);
  if (!w || !info || (bar != SB_HORZ && bar != SB_VERT)) return FALSE;
  const ScrollBar& sb = w->bars[bar];
  if (info->fMask & SIF_RANGE) {
    info->nMin = sb.min;
    info->nMax = sb.max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = sb.page;
  if (info->fMask & SIF_POS) info->nPos = sb.pos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = sb.tracking ? sb.trackPos : sb.pos;
  return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  if (bar == SB_CTL) return W(hwnd) ? int(Send(hwnd, SBM_SETPOS, WPARAM(pos), LPARAM(redraw != FALSE))) : 0;
  Wnd* w = W(hwnd);
  if (!w || (bar != SB_HORZ && bar != SB_VERT)) return 0;
  int old = w->bars[bar].pos;
  SCROLLINFO si;
  si.fMask = SIF_POS;
  si.nPos = pos;
  SetScrollInfo(hwnd, bar, &si, redraw);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  if (bar == SB_CTL) return W(hwnd) ? int(Send(hwnd, SBM_GETPOS)) : 0;
  Wnd* w = W(hwnd);
  return (w && (bar == SB_HORZ || bar == SB_VERT)) ? w->bars[bar].pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  if (bar == SB_CTL) {
    if (!W(hwnd)) return FALSE;
    Send(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, WPARAM(minPos), LPARAM(maxPos));
    return TRUE;
  }
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  si.nMin = minPos;
  si.nMax = maxPos;
  return W(hwnd) && SetScrollInfo(hwnd, bar, &si, redraw) >= 0;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
  if (bar == SB_CTL) {
    if (!W(hwnd)) return FALSE;
    int lo = 0, hi = 0;
    Send(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
    if (minPos) *minPos = lo;
    if (maxPos) *maxPos = hi;
    return TRUE;
  }
  Wnd* w = W(hwnd);
  if (!w || (bar != SB_HORZ && bar != SB_VERT)) return FALSE;
  if (minPos) *minPos = w->bars[bar].min;
  if (maxPos) *maxPos = w->bars[bar].max;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (!W(hwnd)) return FALSE;
  if (bar == SB_CTL) {  // the control window itself
    ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  if (bar == SB_HORZ || bar == SB_BOTH) SetBarVisible(hwnd, SB_HORZ, show != FALSE);
  if (bar == SB_VERT || bar == SB_BOTH) SetBarVisible(hwnd, SB_VERT, show != FALSE);
  return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
  Wnd* w = W(hwnd);
  if (!w) return FALSE;
  if (bar == UINT(SB_CTL)) return Send(hwnd, SBM_ENABLE_ARROWS, WPARAM(arrows)) ? TRUE : FALSE;
  if (bar == UINT(SB_HORZ) || bar == UINT(SB_BOTH)) w->bars[SB_HORZ].disabledArrows = arrows;
  if (bar == UINT(SB_VERT) || bar == UINT(SB_BOTH)) w->bars[SB_VERT].disabledArrows = arrows;
  RedrawFrame(w);
  return TRUE;
}

BOOL GetScrollBarInfo(HWND hwnd, LONG object, SCROLLBARINFO* info) {
  if (object == OBJID_CLIENT)  // a scroll bar control
    return W(hwnd) && info && Send(hwnd, SBM_GETSCROLLBARINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
  Wnd* w = W(hwnd);
  if (!w || !info || (object != OBJID_HSCROLL && object != OBJID_VSCROLL)) return FALSE;
  int bar = object == OBJID_VSCROLL ? SB_VERT : SB_HORZ;
  RECT r;
  int arrow, t0, t1;
  ScrollBarGeometry(w, bar, &r, &arrow, &t0, &t1);
  RECT wr = WindowScreenRect(w);
  OffsetRect(&r, wr.left, wr.top);
  *info = SCROLLBARINFO{};
  info->rcScrollBar = r;
  info->dxyLineButton = arrow;
  info->xyThumbTop = t0;
  info->xyThumbBottom = t1;
  bool visible = HasBar(w, bar) && r.right > r.left && r.bottom > r.top;
  if (!visible) info->rgstate[0] |= STATE_SYSTEM_INVISIBLE;
  const ScrollBar& sb = w->bars[bar];
  if (sb.disabledArrows == ESB_DISABLE_BOTH) info->rgstate[0] |= STATE_SYSTEM_UNAVAILABLE;
  if (sb.disabledArrows & ESB_DISABLE_LTUP) info->rgstate[1] |= STATE_SYSTEM_UNAVAILABLE;
  if (sb.disabledArrows & ESB_DISABLE_RTDN) info->rgstate[5] |= STATE_SYSTEM_UNAVAILABLE;
  if (t1 <= t0) info->rgstate[3] |= STATE_SYSTEM_INVISIBLE;
  return TRUE;
}
