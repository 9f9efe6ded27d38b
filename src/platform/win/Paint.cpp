// Painting: visible regions, window and screen device contexts, update regions and WM_PAINT,
// scrolling, layered windows composed over the screen.

#include <algorithm>
#include <cstring>

#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/Regions.h"
#include "platform/win/Internal.h"

namespace bx_win {

static HRGN EmptyRgn() { return CreateRectRgn(0, 0, 0, 0); }
static HRGN RectRgn(const RECT& r) { return CreateRectRgn(r.left, r.top, r.right, r.bottom); }

void MarkDirty(const RECT& r) {
  State& s = S();
  if (r.right <= r.left || r.bottom <= r.top) return;
  if (s.dirty.right <= s.dirty.left || s.dirty.bottom <= s.dirty.top)
    s.dirty = r;
  else
    UnionRect(&s.dirty, &s.dirty, &r);
}

static bool IsLayeredTop(const Wnd* w) { return IsTopLevel(w) && (w->exStyle & WS_EX_LAYERED); }

// The shape of a window in screen coordinates (its rectangle cut by its window region).
static HRGN ShapeRgn(const Wnd* w) {
  RECT r = WindowScreenRect(w);
  HRGN rgn = RectRgn(r);
  if (w->windowRgn) {
    HRGN t = EmptyRgn();
    CombineRgn(t, w->windowRgn, nullptr, RGN_COPY);
    OffsetRgn(t, r.left, r.top);
    CombineRgn(rgn, rgn, t, RGN_AND);
    DeleteObject(t);
  }
  return rgn;
}

HRGN VisibleRegion(Wnd* w, bool clientOnly, bool clipChildren) {
  State& s = S();
  if (!IsOnScreen(w) || !VisibleChain(w)) return EmptyRgn();
  HRGN rgn = RectRgn(clientOnly ? ClientScreenRect(w) : WindowScreenRect(w));
  HRGN shape = ShapeRgn(w);
  CombineRgn(rgn, rgn, shape, RGN_AND);
  DeleteObject(shape);
  HRGN screen = CreateRectRgn(0, 0, s.screen->Width(), s.screen->Height());
  CombineRgn(rgn, rgn, screen, RGN_AND);
  DeleteObject(screen);
  for (Wnd* a = w;;) {
    Wnd* p = Parent(a);
    if (!p) break;
    if (p->handle != s.desktop) {
      HRGN pc = RectRgn(ClientScreenRect(p));
      CombineRgn(rgn, rgn, pc, RGN_AND);
      DeleteObject(pc);
      if (p->windowRgn) {
        HRGN ps = ShapeRgn(p);
        CombineRgn(rgn, rgn, ps, RGN_AND);
        DeleteObject(ps);
      }
    }
    bool layeredHere = IsLayeredTop(a);
    // Top-level windows always clip each other; a child is clipped by the siblings above it
    // only with WS_CLIPSIBLINGS (without it, it draws over them, as a control inside a group
    // box that was made before it does).
    bool clipSiblings = p->handle == s.desktop || p->handle == s.messageRoot || (a->style & WS_CLIPSIBLINGS);
    if (!layeredHere && clipSiblings) {
      for (HWND sh : p->children) {
        if (sh == a->handle) break;
        Wnd* o = W(sh);
        if (!o || !(o->style & WS_VISIBLE) || IsLayeredTop(o)) continue;
        HRGN os = ShapeRgn(o);
        CombineRgn(rgn, rgn, os, RGN_DIFF);
        DeleteObject(os);
      }
    }
    if (p->handle == s.desktop || layeredHere) break;
    a = p;
  }
  if (clipChildren) {
    for (HWND c : w->children) {
      Wnd* o = W(c);
      // A layered window is composed over the screen and covers nothing of it: the desktop still
      // paints beneath one (a shadow), or what lay there before stays in the screen.
      if (!o || !(o->style & WS_VISIBLE) || IsLayeredTop(o)) continue;
      HRGN os = ShapeRgn(o);
      CombineRgn(rgn, rgn, os, RGN_DIFF);
      DeleteObject(os);
    }
  }
  return rgn;
}

void MoveDCsToSurface(const Surface* from, Surface* to) {
  for (const auto& [dc, hwnd] : S().dcs)
    if (DC_GetSurface(dc) == from) DC_SetSurface(dc, to);
}

Surface* TargetSurface(Wnd* w, POINT* off) {
  State& s = S();
  Wnd* top = Root(w);
  *off = POINT{0, 0};
  if (top && IsLayeredTop(top)) {
    RECT r = WindowScreenRect(top);
    int cw = std::max(1, int(r.right - r.left)), ch = std::max(1, int(r.bottom - r.top));
    if (!top->layer || top->layer->Width() != cw || top->layer->Height() != ch) {
      if (!Surface::SizeAllowed(cw, ch)) return s.screen.get();
      auto layer = std::make_unique<Surface>(cw, ch, 32);
      if (top->layer) MoveDCsToSurface(top->layer.get(), layer.get());
      top->layer = std::move(layer);
    }
    *off = POINT{-r.left, -r.top};
    return top->layer.get();
  }
  return s.screen.get();
}

static void AddUpdate(Wnd* w, HRGN clientRgn, bool erase) {
  RECT cr{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  HRGN t = RectRgn(cr);
  CombineRgn(t, t, clientRgn, RGN_AND);
  RECT box;
  if (GetRgnBox(t, &box) == NULLREGION) {
    DeleteObject(t);
    return;
  }
  if (w->update) {
    CombineRgn(w->update, w->update, t, RGN_OR);
    DeleteObject(t);
  } else {
    w->update = t;
  }
  if (erase) w->erase = true;
}

static void SubUpdate(Wnd* w, HRGN clientRgn) {
  if (!w->update) return;
  if (!clientRgn) {
    DeleteObject(w->update);
    w->update = nullptr;
    w->erase = false;
    return;
  }
  RECT box;
  if (CombineRgn(w->update, w->update, clientRgn, RGN_DIFF) == NULLREGION || GetRgnBox(w->update, &box) == NULLREGION) {
    DeleteObject(w->update);
    w->update = nullptr;
    w->erase = false;
  }
}

static void InvalidateIn(Wnd* w, HRGN screenRgn) {
  if (!(w->style & WS_VISIBLE)) return;
  RECT wr = WindowScreenRect(w);
  if (!RectInRegion(screenRgn, &wr)) return;
  RECT cr = ClientScreenRect(w);
  if (!EqualRect(&wr, &cr)) {
    HRGN t = RectRgn(wr);
    HRGN c = RectRgn(cr);
    CombineRgn(t, t, c, RGN_DIFF);
    if (CombineRgn(t, t, screenRgn, RGN_AND) != NULLREGION) w->ncPaint = true;
    DeleteObject(t);
    DeleteObject(c);
  }
  HRGN t = RectRgn(cr);
  if (CombineRgn(t, t, screenRgn, RGN_AND) != NULLREGION) {
    OffsetRgn(t, -cr.left, -cr.top);
    AddUpdate(w, t, true);
  }
  DeleteObject(t);
  for (HWND c : w->children)
    if (Wnd* cw = W(c)) InvalidateIn(cw, screenRgn);
}

void InvalidateScreenRegion(HRGN screenRgn, Wnd* except) {
  State& s = S();
  Wnd* d = W(s.desktop);
  if (!d) return;
  RECT box;
  GetRgnBox(screenRgn, &box);
  MarkDirty(box);
  InvalidateIn(d, screenRgn);
  (void)except;
}

void InvalidateWhole(Wnd* w, bool children) {
  RECT cr{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  HRGN r = RectRgn(cr);
  AddUpdate(w, r, true);
  DeleteObject(r);
  w->ncPaint = true;
  if (children)
    for (HWND c : w->children)
      if (Wnd* cw = W(c)) InvalidateWhole(cw, true);
}

void FreeWindowPaintState(Wnd* w) {
  if (w->update) DeleteObject(w->update);
  w->update = nullptr;
  if (w->windowRgn) DeleteObject(w->windowRgn);
  w->windowRgn = nullptr;
  w->layer.reset();
}

// The children of w that the invalidation reaches: all of them with allChildren, none with
// noChildren, else those of a parent without WS_CLIPCHILDREN.
static void Invalidate(Wnd* w, HRGN clientRgn /* nullptr = all */, bool erase, bool frame, bool allChildren,
                       bool noChildren) {
  RECT cr{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  HRGN rgn = clientRgn ? EmptyRgn() : RectRgn(cr);
  if (clientRgn) CombineRgn(rgn, clientRgn, nullptr, RGN_COPY);
  AddUpdate(w, rgn, erase);
  if (frame) w->ncPaint = true;
  bool kids = !noChildren && (allChildren || !(w->style & WS_CLIPCHILDREN));
  if (kids) {
    for (HWND c : w->children) {
      Wnd* cw = W(c);
      if (!cw || !(cw->style & WS_VISIBLE)) continue;
      HRGN cr2 = EmptyRgn();
      CombineRgn(cr2, rgn, nullptr, RGN_COPY);
      OffsetRgn(cr2, -(cw->rect.left + cw->client.left), -(cw->rect.top + cw->client.top));
      RECT wrel{cw->rect.left, cw->rect.top, cw->rect.right, cw->rect.bottom};
      if (RectInRegion(rgn, &wrel)) {
        bool hasFrame = cw->client.left || cw->client.top || cw->client.right != cw->rect.right - cw->rect.left ||
                        cw->client.bottom != cw->rect.bottom - cw->rect.top;
        if (hasFrame) cw->ncPaint = true;
        Invalidate(cw, cr2, erase, false, allChildren, false);
      }
      DeleteObject(cr2);
    }
  }
  DeleteObject(rgn);
  if (VisibleChain(w)) {
    RECT sr = WindowScreenRect(w);
    MarkDirty(sr);
  }
}

static void Validate(Wnd* w, HRGN clientRgn, bool allChildren) {
  SubUpdate(w, clientRgn);
  if (!clientRgn) w->internalPaint = false;
  if (allChildren)
    for (HWND c : w->children)
      if (Wnd* cw = W(c)) Validate(cw, nullptr, true);
}

struct DCInfo {
  HWND hwnd = nullptr;
  bool paint = false;
};
static std::map<HDC, DCInfo>& DCs() {
  static auto* m = new std::map<HDC, DCInfo>();
  return *m;
}

static HDC MakeDC(Wnd* w, bool client, HRGN extraScreenClip, bool intersect, bool allowLocked = false) {
  State& s = S();
  POINT off;
  Surface* surf = TargetSurface(w, &off);
  RECT base = client ? ClientScreenRect(w) : WindowScreenRect(w);
  HDC dc = CreateSurfaceDC(surf, base.left + off.x, base.top + off.y);
  if (!dc) return nullptr;
  HRGN vis = VisibleRegion(w, client, true);
  if (!allowLocked) {
    for (Wnd* a = w; a; a = Parent(a)) {
      if (a->handle == s.lockedWindow) {
        SetRectRgn(vis, 0, 0, 0, 0);
        break;
      }
    }
  }
  if (extraScreenClip) CombineRgn(vis, vis, extraScreenClip, intersect ? RGN_AND : RGN_DIFF);
  RECT box;
  if (GetRgnBox(vis, &box) != NULLREGION && surf == s.screen.get()) MarkDirty(box);
  if (surf != s.screen.get()) MarkDirty(WindowScreenRect(Root(w)));
  OffsetRgn(vis, -base.left, -base.top);
  DC_SetVisibleRegion(dc, vis);
  DeleteObject(vis);
  s.dcs[dc] = w->handle;
  DCs()[dc] = DCInfo{w->handle, false};
  return dc;
}

void CaretHideForPaint(Wnd* w, bool hide) {
  State& s = S();
  if (s.caret.hwnd != w->handle) return;
  if (hide) HideCaret(w->handle);
  else ShowCaret(w->handle);
}

}  // namespace bx_win

using namespace bx_win;

HDC GetDC(HWND hwnd) {
  CheckInit();
  State& s = S();
  if (!hwnd || hwnd == s.desktop) {
    HDC dc = CreateSurfaceDC(s.screen.get(), 0, 0);
    if (dc) {
      s.dcs[dc] = nullptr;
      DCs()[dc] = DCInfo{};
      MarkDirty(RECT{0, 0, s.screen->Width(), s.screen->Height()});
    }
    return dc;
  }
  Wnd* w = W(hwnd);
  return w ? MakeDC(w, true, nullptr, true) : nullptr;
}

HDC GetWindowDC(HWND hwnd) {
  CheckInit();
  if (!hwnd || hwnd == S().desktop) return GetDC(nullptr);
  Wnd* w = W(hwnd);
  return w ? MakeDC(w, false, nullptr, true) : nullptr;
}

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
  CheckInit();
  if (!hwnd || hwnd == S().desktop) return GetDC(nullptr);  // the screen, over every window
  Wnd* w = W(hwnd);
  if (!w) return nullptr;
  HRGN extra = nullptr;
  bool intersect = true;
  if (clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
    extra = clip;
    intersect = (flags & DCX_INTERSECTRGN) != 0;
  }
  return MakeDC(w, !(flags & DCX_WINDOW), extra, intersect, (flags & DCX_LOCKWINDOWUPDATE) != 0);
}

int ReleaseDC(HWND, HDC dc) {
  State& s = S();
  auto it = s.dcs.find(dc);
  if (it == s.dcs.end()) return 0;
  s.dcs.erase(it);
  DCs().erase(dc);
  DeleteDC(dc);
  return 1;
}

HWND WindowFromDC(HDC dc) {
  auto it = S().dcs.find(dc);
  return it == S().dcs.end() ? nullptr : it->second;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  Wnd* w = W(hwnd);
  if (!w || !ps) return nullptr;
  auto keep = WRef(hwnd);
  CaretHideForPaint(w, true);
  if (w->ncPaint) {
    w->ncPaint = false;
    Send(hwnd, WM_NCPAINT, 1, 0);
    if (w->destroyed) return nullptr;
  }
  HRGN upd = w->update;
  w->update = nullptr;
  w->internalPaint = false;
  bool erase = w->erase;
  w->erase = false;
  RECT cs = ClientScreenRect(w);
  HRGN screenClip = nullptr;
  if (upd) {
    screenClip = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(screenClip, upd, nullptr, RGN_COPY);
    OffsetRgn(screenClip, cs.left, cs.top);
  } else {
    screenClip = CreateRectRgn(0, 0, 0, 0);
  }
  HDC dc = MakeDC(w, true, screenClip, true);
  RECT box{};
  if (upd) GetRgnBox(upd, &box);
  RECT cr{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  IntersectRect(&box, &box, &cr);
  if (upd) DeleteObject(upd);
  DeleteObject(screenClip);
  *ps = PAINTSTRUCT{};
  ps->hdc = dc;
  ps->rcPaint = box;
  ps->fErase = FALSE;
  if (erase && dc) ps->fErase = Send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  if (dc) DCs()[dc].paint = true;
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  ReleaseDC(hwnd, ps->hdc);
  if (Wnd* w = W(hwnd)) CaretHideForPaint(w, false);
  return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  CheckInit();
  State& s = S();
  if (!hwnd) {
    for (HWND h : W(s.desktop)->children)
      if (Wnd* w = W(h)) InvalidateWhole(w, true);
    if (Wnd* d = W(s.desktop)) Invalidate(d, nullptr, true, false, false, true);
    return TRUE;
  }
  Wnd* w = W(hwnd);
  if (!w) return FALSE;
  HRGN r = rect ? CreateRectRgnIndirect(rect) : nullptr;
  Invalidate(w, r, erase != FALSE, false, false, false);
  if (r) DeleteObject(r);
  return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  Wnd* w = W(hwnd);
  if (!w) return FALSE;
  Invalidate(w, region, erase != FALSE, false, false, false);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Wnd* w = W(hwnd);
  if (!w) return FALSE;
  HRGN r = rect ? CreateRectRgnIndirect(rect) : nullptr;
  // The whole window: its frame is taken as painted too, so no WM_PAINT comes for it any more.
  if (!rect) w->ncPaint = false;
  Validate(w, r, false);
  if (r) DeleteObject(r);
  return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN region) {
  Wnd* w = W(hwnd);
  if (!w) return FALSE;
  Validate(w, region, false);
  return TRUE;
}

static void PaintNow(HWND hwnd, bool children) {
  Wnd* w = W(hwnd);
  if (!w || !VisibleChain(w)) return;
  if (w->update || w->ncPaint || w->internalPaint) Send(hwnd, WM_PAINT, 0, 0);
  if (!children) return;
  w = W(hwnd);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) PaintNow(c, true);
}

BOOL UpdateWindow(HWND hwnd) {
  if (!W(hwnd)) return FALSE;
  PaintNow(hwnd, true);
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
  CheckInit();
  if (!hwnd) hwnd = S().desktop;
  Wnd* w = W(hwnd);
  if (!w) return FALSE;
  HRGN r = nullptr;
  if (region) {
    r = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(r, region, nullptr, RGN_COPY);
  } else if (rect) {
    r = CreateRectRgnIndirect(rect);
  }
  bool all = flags & RDW_ALLCHILDREN, none = flags & RDW_NOCHILDREN;
  if (flags & RDW_INVALIDATE) {
    Invalidate(w, r, (flags & RDW_ERASE) != 0, (flags & RDW_FRAME) != 0, all, none);
    if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
  }
  if (flags & RDW_VALIDATE) {
    Validate(w, r, all);
    if (flags & RDW_NOFRAME) w->ncPaint = false;
    if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
  }
  if (flags & RDW_NOERASE) w->erase = false;
  if (r) DeleteObject(r);
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) PaintNow(hwnd, !none);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
  Wnd* w = W(hwnd);
  if (!w) return FALSE;
  RECT box{};
  if (w->update) GetRgnBox(w->update, &box);
  if (rect) *rect = box;
  if (erase && w->update && w->erase) {
    HDC dc = GetDC(hwnd);
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(clip, w->update, nullptr, RGN_COPY);
    SelectClipRgn(dc, clip);
    DeleteObject(clip);
    w->erase = Send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? false : true;
    ReleaseDC(hwnd, dc);
  }
  return (box.right > box.left && box.bottom > box.top) ? TRUE : FALSE;
}

int ExcludeUpdateRgn(HDC dc, HWND hwnd) {
  Wnd* w = W(hwnd);
  if (!w || !dc) return ERROR;
  if (w->update) ExtSelectClipRgn(dc, w->update, RGN_DIFF);
  RECT box;
  return GetClipBox(dc, &box);
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase) {
  Wnd* w = W(hwnd);
  if (!w || !region) return ERROR;
  if (!w->update) {
    SetRectRgn(region, 0, 0, 0, 0);
    return NULLREGION;
  }
  GetUpdateRect(hwnd, nullptr, erase);
  w = W(hwnd);
  if (!w || !w->update) {
    SetRectRgn(region, 0, 0, 0, 0);
    return NULLREGION;
  }
  return CombineRgn(region, w->update, nullptr, RGN_COPY);
}

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect,
                   UINT flags) {
  Wnd* w = W(hwnd);
  if (!w) return ERROR;
  RECT cr{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  RECT area = scroll ? *scroll : cr;
  IntersectRect(&area, &area, &cr);
  RECT clipR = clip ? *clip : cr;
  IntersectRect(&clipR, &clipR, &cr);
  RECT cs = ClientScreenRect(w);
  // What can be copied: visible both before and after the shift.
  HRGN vis = VisibleRegion(w, true, true);
  OffsetRgn(vis, -cs.left, -cs.top);
  HRGN src = CreateRectRgnIndirect(&area);
  CombineRgn(src, src, vis, RGN_AND);
  HRGN dst = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(dst, src, nullptr, RGN_COPY);
  OffsetRgn(dst, dx, dy);
  CombineRgn(dst, dst, vis, RGN_AND);
  HRGN clipRgn = CreateRectRgnIndirect(&clipR);
  CombineRgn(dst, dst, clipRgn, RGN_AND);
  if (w->update) {
    // Pending invalid parts move with the content.
    HRGN moved = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(moved, w->update, nullptr, RGN_COPY);
    OffsetRgn(moved, dx, dy);
    CombineRgn(w->update, w->update, moved, RGN_OR);
    DeleteObject(moved);
  }
  {
    HDC dc = GetDC(hwnd);
    SelectClipRgn(dc, dst);
    RECT b;
    GetRgnBox(src, &b);
    int bw = b.right - b.left, bh = b.bottom - b.top;
    if (bw > 0 && bh > 0) {
      HDC mem = CreateCompatibleDC(dc);
      HBITMAP bmp = CreateCompatibleBitmap(dc, bw, bh);
      HGDIOBJ old = SelectObject(mem, bmp);
      BitBlt(mem, 0, 0, bw, bh, dc, b.left, b.top, SRCCOPY);
      BitBlt(dc, b.left + dx, b.top + dy, bw, bh, mem, 0, 0, SRCCOPY);
      SelectObject(mem, old);
      DeleteObject(bmp);
      DeleteDC(mem);
    }
    ReleaseDC(hwnd, dc);
  }
  HRGN inval = CreateRectRgnIndirect(&area);
  CombineRgn(inval, inval, clipRgn, RGN_AND);
  CombineRgn(inval, inval, dst, RGN_DIFF);
  if (flags & SW_SCROLLCHILDREN) {
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
      Wnd* cw = W(c);
      if (!cw) continue;
      RECT r = cw->rect;
      RECT inter;
      if (!scroll || IntersectRect(&inter, &r, &area))
        SetWindowPos(c, nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
  }
  int kind = ERROR;
  RECT box{};
  kind = GetRgnBox(inval, &box);
  if (update) CombineRgn(update, inval, nullptr, RGN_COPY);
  if (updateRect) *updateRect = box;
  if (flags & SW_INVALIDATE) {
    if (Wnd* ww = W(hwnd)) Invalidate(ww, inval, (flags & SW_ERASE) != 0, false, (flags & SW_SCROLLCHILDREN) != 0, false);
  }
  DeleteObject(vis);
  DeleteObject(src);
  DeleteObject(dst);
  DeleteObject(clipRgn);
  DeleteObject(inval);
  return kind;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  return ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr, nullptr,
                        SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN)) != ERROR;
}

BOOL LockWindowUpdate(HWND hwnd) {
  State& s = S();
  if (hwnd) {
    if (!W(hwnd) || (s.lockedWindow && s.lockedWindow != hwnd)) return FALSE;
    s.lockedWindow = hwnd;
    return TRUE;
  }
  HWND old = s.lockedWindow;
  s.lockedWindow = nullptr;
  if (Wnd* w = W(old)) {
    if (VisibleChain(w) && IsOnScreen(w)) {
      RECT wr = WindowScreenRect(w);
      HRGN area = CreateRectRgnIndirect(&wr);
      InvalidateScreenRegion(area, nullptr);
      DeleteObject(area);
    }
  }
  return TRUE;
}

// ---- Layered windows --------------------------------------------------------------------------------------

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
  Wnd* w = W(hwnd);
  if (!w || !(w->exStyle & WS_EX_LAYERED) || !IsTopLevel(w)) return FALSE;
  bool wasPerPixel = w->contentGiven;
  w->colorKey = key;
  w->alpha = alpha;
  w->layeredFlags = flags | 0x80000000u;  // set through the attributes: the window paints itself
  w->perPixelAlpha = false;
  w->contentGiven = false;
  if (wasPerPixel || !w->layer) InvalidateWhole(w, true);
  MarkDirty(WindowScreenRect(w));
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) {
  Wnd* w = W(hwnd);
  if (!w || !(w->exStyle & WS_EX_LAYERED) || !(w->layeredFlags & 0x80000000u)) return FALSE;
  if (key) *key = w->colorKey;
  if (alpha) *alpha = w->alpha;
  if (flags) *flags = w->layeredFlags & 0x7FFFFFFFu;
  return TRUE;
}

BOOL UpdateLayeredWindow(HWND hwnd, HDC, const POINT* position, const SIZE* size, HDC source,
                         const POINT* sourcePoint, COLORREF key, const BLENDFUNCTION* blend, DWORD flags) {
  Wnd* w = W(hwnd);
  if (!w || !(w->exStyle & WS_EX_LAYERED) || !IsTopLevel(w)) return FALSE;
  UINT swp = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;
  RECT r = w->rect;
  int x = position ? position->x : r.left, y = position ? position->y : r.top;
  int cx = size ? size->cx : r.right - r.left, cy = size ? size->cy : r.bottom - r.top;
  if (cx <= 0 || cy <= 0 || !Surface::SizeAllowed(cx, cy)) return FALSE;
  MarkDirty(WindowScreenRect(w));
  SetWindowPos(hwnd, nullptr, x, y, cx, cy, swp);
  if (!(w = W(hwnd))) return FALSE;
  if (source) {
    Surface* src = DC_GetSurface(source);
    if (!src) return FALSE;
    POINT sp = sourcePoint ? *sourcePoint : POINT{0, 0};
    POINT org = DC_GetSurfaceOrigin(source);
    auto layer = std::make_unique<Surface>(cx, cy, 32);
    std::vector<uint32_t> row(size_t(cx), 0);
    for (int yy = 0; yy < cy; ++yy) {
      int sy = sp.y + org.y + yy;
      std::fill(row.begin(), row.end(), 0u);
      if (sy >= 0 && sy < src->Height()) {
        int sx0 = sp.x + org.x;
        int a = std::max(0, sx0), b = std::min(src->Width(), sx0 + cx);
        if (a < b) src->ReadRow(sy, a, b, row.data() + (a - sx0));
      }
      layer->WriteRow(yy, 0, cx, row.data());
    }
    w->layer = std::move(layer);
  }
  w->perPixelAlpha = (flags & ULW_ALPHA) != 0;
  w->contentGiven = true;
  w->alpha = blend ? blend->SourceConstantAlpha : 255;
  w->colorKey = key;
  w->layeredFlags = (flags & ULW_COLORKEY) ? LWA_COLORKEY : 0;
  if (flags & ULW_ALPHA) w->layeredFlags |= LWA_ALPHA;
  // Content given here: nothing to paint.
  Validate(w, nullptr, true);
  w->ncPaint = false;
  MarkDirty(WindowScreenRect(w));
  return TRUE;
}

// Blends a layered window over the screen where it is not covered by an ordinary window above
// it in the z-order (those are on the screen surface already).
static void ComposeWindow(Surface& out, Wnd* w, HRGN coveredAbove) {
  if (!w->layer) return;
  RECT r = WindowScreenRect(w);
  HRGN area = ShapeRgn(w);
  HRGN bounds = CreateRectRgn(0, 0, out.Width(), out.Height());
  CombineRgn(area, area, bounds, RGN_AND);
  CombineRgn(area, area, coveredAbove, RGN_DIFF);
  std::vector<RECT> rects;
  GetRegionRects(area, rects);
  DeleteObject(area);
  DeleteObject(bounds);
  const Surface& L = *w->layer;
  int a = (w->layeredFlags & (LWA_ALPHA)) || w->perPixelAlpha ? w->alpha : 255;
  bool key = (w->layeredFlags & LWA_COLORKEY) != 0;
  uint32_t keyArgb = (GetRValue(w->colorKey) << 16) | (GetGValue(w->colorKey) << 8) | GetBValue(w->colorKey);
  std::vector<uint32_t> src, dst;
  for (const RECT& rc : rects) {
    int x0 = std::max<int>(rc.left, r.left), x1 = std::min<int>(rc.right, r.left + L.Width());
    if (x0 >= x1) continue;
    src.resize(size_t(x1 - x0));
    dst.resize(size_t(x1 - x0));
    for (int sy = rc.top; sy < rc.bottom; ++sy) {
      int y = sy - r.top;
      if (y < 0 || y >= L.Height()) continue;
      L.ReadRow(y, x0 - r.left, x1 - r.left, src.data());
      out.ReadRow(sy, x0, x1, dst.data());
      for (size_t i = 0; i < src.size(); ++i) {
        uint32_t sp = src[i], d = dst[i];
        if (key && (sp & 0xFFFFFF) == keyArgb) continue;
        uint32_t res = 0;
        if (w->perPixelAlpha) {
          // Premultiplied source: dst = src * ca + dst * (1 - srcAlpha * ca).
          uint32_t sa = ((sp >> 24) * uint32_t(a) + 127) / 255;
          for (int sh = 0; sh < 24; sh += 8) {
            uint32_t sc = ((sp >> sh) & 0xFF) * uint32_t(a) / 255, dc = (d >> sh) & 0xFF;
            res |= std::min<uint32_t>(sc + dc * (255 - sa) / 255, 255) << sh;
          }
        } else {
          for (int sh = 0; sh < 24; sh += 8) {
            uint32_t sc = (sp >> sh) & 0xFF, dc = (d >> sh) & 0xFF;
            res |= ((sc * uint32_t(a) + dc * uint32_t(255 - a) + 127) / 255) << sh;
          }
        }
        dst[i] = res | 0xFF000000u;
      }
      out.WriteRow(sy, x0, x1, dst.data());
    }
  }
}

const Surface& ComposeScreen() {
  CheckInit();
  State& s = S();
  std::vector<Wnd*> layered;
  Wnd* d = W(s.desktop);
  for (auto it = d->children.rbegin(); it != d->children.rend(); ++it) {
    Wnd* w = W(*it);
    if (w && (w->style & WS_VISIBLE) && (w->exStyle & WS_EX_LAYERED) && w->layer) layered.push_back(w);
  }
  if (layered.empty()) return *s.screen;
  if (!s.composed || s.composed->Width() != s.screen->Width() || s.composed->Height() != s.screen->Height())
    s.composed = std::make_unique<Surface>(s.screen->Width(), s.screen->Height(), 32);
  std::memcpy(s.composed->Bits(), s.screen->Bits(), s.screen->ByteSize());
  for (Wnd* w : layered) {
    HRGN covered = CreateRectRgn(0, 0, 0, 0);
    for (HWND h : d->children) {
      if (h == w->handle) break;
      Wnd* o = W(h);
      if (!o || !(o->style & WS_VISIBLE) || (o->exStyle & WS_EX_LAYERED)) continue;
      HRGN os = ShapeRgn(o);
      CombineRgn(covered, covered, os, RGN_OR);
      DeleteObject(os);
    }
    ComposeWindow(*s.composed, w, covered);
    DeleteObject(covered);
  }
  return *s.composed;
}
