// Three-dimensional edges and the classic frame controls, drawn in the system colours.

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/gdi/Internal.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/SysColors.h"

using namespace bx_gdi;

namespace {

void Fill(HDC dc, int l, int t, int r, int b, COLORREF c) {
  if (r <= l || b <= t) return;
  DC_FillSolidRect(dc, {l, t, r, b}, c);
}

void Pixel(HDC dc, int x, int y, COLORREF c) { Fill(dc, x, y, x + 1, y + 1, c); }

struct EdgeColours {
  COLORREF lt, rb;
};

EdgeColours OuterColours(UINT edge, UINT flags) {
  if (flags & BF_MONO) return {GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME)};
  if (flags & BF_FLAT) return {GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW)};
  bool soft = flags & BF_SOFT;
  if (edge & BDR_RAISEDOUTER)
    return {GetSysColor(soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW)};
  return {GetSysColor(soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT)};
}

EdgeColours InnerColours(UINT edge, UINT flags) {
  if (flags & BF_MONO) return {GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW)};
  if (flags & BF_FLAT) return {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE)};
  bool soft = flags & BF_SOFT;
  if (edge & BDR_RAISEDINNER)
    return {GetSysColor(soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW)};
  return {GetSysColor(soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT)};
}

// One ring: left and top in the light colour, then right and bottom (full length, so that the
// top-right and bottom-left corners take it) in the dark colour.
void Ring(HDC dc, RECT& r, EdgeColours c, UINT flags) {
  if (flags & BF_TOP) Fill(dc, r.left, r.top, r.right, r.top + 1, c.lt);
  if (flags & BF_LEFT) Fill(dc, r.left, r.top, r.left + 1, r.bottom, c.lt);
  if (flags & BF_BOTTOM) Fill(dc, r.left, r.bottom - 1, r.right, r.bottom, c.rb);
  if (flags & BF_RIGHT) Fill(dc, r.right - 1, r.top, r.right, r.bottom, c.rb);
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_RIGHT) --r.right;
  if (flags & BF_BOTTOM) --r.bottom;
}

void DiagonalLine(HDC dc, int x0, int y0, int x1, int y1, COLORREF c) {
  int dx = x1 > x0 ? 1 : -1, dy = y1 > y0 ? 1 : -1;
  int n = std::min(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i < n; ++i) Pixel(dc, x0 + i * dx, y0 + i * dy, c);
}

BOOL DiagonalEdge(HDC dc, RECT* rc, UINT edge, UINT flags) {
  RECT r = *rc;
  int w = r.right - r.left, h = r.bottom - r.top;
  int n = std::min(w, h);
  if (n <= 0) return TRUE;
  // The line runs from the start corner to the end corner named by the flags.
  bool endTop = flags & BF_TOP, endRight = flags & BF_RIGHT;
  int x0 = endRight ? r.left : r.right - 1;
  int y0 = endTop ? r.bottom - 1 : r.top;
  int x1 = endRight ? r.left + n : r.right - 1 - n;
  int y1 = endTop ? r.bottom - 1 - n : r.top + n;
  // Lines rising to the right face the top-left light; falling ones the bottom-right shadow.
  bool light = (endTop && endRight) || (!endTop && !endRight);
  if (edge & BDR_OUTER) {
    EdgeColours c = OuterColours(edge, flags);
    DiagonalLine(dc, x0, y0, x1, y1, light ? c.lt : c.rb);
  }
  if (edge & BDR_INNER) {
    EdgeColours c = InnerColours(edge, flags);
    int ox = endRight ? 1 : -1;
    DiagonalLine(dc, x0 + ox, y0, x1 + ox, y1, light ? c.lt : c.rb);
  }
  return TRUE;
}

// Draws a set pixel mask (rows of '#') with its top-left at (x, y).
void Glyph(HDC dc, int x, int y, const char* const* rows, int n, COLORREF c) {
  for (int j = 0; j < n; ++j)
    for (int i = 0; rows[j][i]; ++i)
      if (rows[j][i] == '#') Pixel(dc, x + i, y + j, c);
}

void FillEllipseRegion(HDC dc, int l, int t, int r, int b, COLORREF c, int half = 0, int diag = 0) {
  // half: 0 whole, 1 the top-left half (x + y < diag), 2 the bottom-right half.
  HRGN rg = CreateEllipticRgn(l, t, r, b);
  if (half) {
    POINT tri1[3] = {{l - 1, t - 1}, {l + diag + 1, t - 1}, {l - 1, t + diag + 1}};
    HRGN tri = CreatePolygonRgn(tri1, 3, ALTERNATE);
    CombineRgn(rg, rg, tri, half == 1 ? RGN_AND : RGN_DIFF);
    DeleteObject(tri);
  }
  HBRUSH br = CreateSolidBrush(c);
  FillRgn(dc, rg, br);
  DeleteObject(br);
  DeleteObject(rg);
}

RECT Square(const RECT& r) {
  int w = r.right - r.left, h = r.bottom - r.top;
  int s = std::min(w, h);
  int l = r.left + (w - s) / 2, t = r.top + (h - s) / 2;
  return {l, t, l + s, t + s};
}

void DrawCheck(HDC dc, const RECT& rc, UINT state) {
  RECT r = Square(rc);
  RECT e = r;
  DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT | BF_ADJUST | ((state & DFCS_FLAT) ? BF_FLAT : 0) | ((state & DFCS_MONO) ? BF_MONO : 0));
  bool grey = (state & (DFCS_PUSHED | DFCS_INACTIVE | DFCS_BUTTON3STATE)) != 0;
  Fill(dc, e.left, e.top, e.right, e.bottom, GetSysColor(grey ? COLOR_BTNFACE : COLOR_WINDOW));
  if (state & (DFCS_CHECKED | DFCS_BUTTON3STATE)) {
    static const char* const mark[7] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};
    COLORREF c = GetSysColor((state & DFCS_INACTIVE) || (state & DFCS_BUTTON3STATE) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
    if (state & DFCS_CHECKED) {
      int cx = e.left + (e.right - e.left - 7) / 2, cy = e.top + (e.bottom - e.top - 7) / 2;
      Glyph(dc, cx, cy, mark, 7, c);
    }
  }
}

void DrawRadio(HDC dc, const RECT& rc, UINT state) {
  RECT r = Square(rc);
  int l = r.left, t = r.top, s = r.right - r.left;
  if (s > 4 && (s & 1)) --s;  // an odd square (the classic 13) holds a 12-pixel button at its top-left
  if (s < 4) return;
  std::vector<Span> spans;
  EllipseSpans(0, 0, s, s, spans);
  // Pixel classes of the button: 1 outer ring, 2 inner ring, 3 inside.
  std::vector<int> cls(size_t(s * s), 0);
  for (const Span& sp : spans)
    for (int x = sp.x0; x < sp.x1; ++x) cls[size_t(sp.y * s + x)] = 3;
  for (int ring = 1; ring <= 2; ++ring) {
    std::vector<int> next = cls;
    for (int y = 0; y < s; ++y)
      for (int x = 0; x < s; ++x) {
        if (cls[size_t(y * s + x)] != 3) continue;
        auto out = [&](int xx, int yy) {
          return xx < 0 || yy < 0 || xx >= s || yy >= s || cls[size_t(yy * s + xx)] != 3;
        };
        if (out(x - 1, y) || out(x + 1, y) || out(x, y - 1) || out(x, y + 1)) next[size_t(y * s + x)] = ring;
      }
    cls = next;
  }
  if ((state & DFCS_BUTTONRADIOMASK) && !(state & DFCS_BUTTONRADIO)) {
    // The mask: black where the button is, white around it.
    Fill(dc, rc.left, rc.top, rc.right, rc.bottom, RGB(255, 255, 255));
    for (int y = 0; y < s; ++y)
      for (int x = 0; x < s; ++x)
        if (cls[size_t(y * s + x)]) Pixel(dc, l + x, t + y, RGB(0, 0, 0));
    return;
  }
  bool mono = state & DFCS_MONO, flat = state & DFCS_FLAT;
  bool grey = (state & (DFCS_PUSHED | DFCS_INACTIVE)) != 0;
  COLORREF outerLT = GetSysColor(mono ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW);
  COLORREF outerRB = GetSysColor(mono ? COLOR_WINDOWFRAME : flat ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
  COLORREF innerLT = GetSysColor(mono || flat ? (grey ? COLOR_BTNFACE : COLOR_WINDOW) : COLOR_3DDKSHADOW);
  COLORREF innerRB = GetSysColor(mono || flat ? (grey ? COLOR_BTNFACE : COLOR_WINDOW) : COLOR_3DLIGHT);
  COLORREF inside = GetSysColor(grey ? COLOR_BTNFACE : COLOR_WINDOW);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      int c = cls[size_t(y * s + x)];
      if (!c) continue;
      bool lt = x + y < s - 1;  // the upper-left half takes the shadow side
      COLORREF col = c == 1 ? (lt ? outerLT : outerRB) : c == 2 ? (lt ? innerLT : innerRB) : inside;
      Pixel(dc, l + x, t + y, col);
    }
  if (state & DFCS_CHECKED) {
    int d = std::max(2, s / 3);
    int o = (s - d) / 2;
    std::vector<Span> dot;
    EllipseSpans(l + o, t + o, l + o + d, t + o + d, dot);
    COLORREF c = GetSysColor((state & DFCS_INACTIVE) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
    for (const Span& sp : dot) Fill(dc, sp.x0, sp.y, sp.x1, sp.y + 1, c);
  }
}

// A button face: raised edge (sunken or flat when pushed) and face colour; returns the inside.
RECT ButtonFace(HDC dc, const RECT& rc, UINT state) {
  RECT r = rc;
  UINT flags = BF_RECT | BF_ADJUST | BF_MIDDLE | BF_SOFT;
  if (state & DFCS_FLAT) flags |= BF_FLAT;
  if (state & DFCS_MONO) flags |= BF_MONO;
  DrawEdge(dc, &r, (state & DFCS_PUSHED) ? ((state & DFCS_FLAT) ? BDR_SUNKENOUTER : EDGE_SUNKEN) : EDGE_RAISED, flags);
  return r;
}

// A solid triangle pointing in the direction (0 up, 1 down, 2 left, 3 right) centred in r.
void Arrow(HDC dc, const RECT& r, int dir, COLORREF c, int dx = 0) {
  int w = r.right - r.left, h = r.bottom - r.top;
  int size = std::max(1, (std::min(w, h) - 2) / 3);  // height of the triangle
  int cx = r.left + (w - 1) / 2 + dx, cy = r.top + (h - 1) / 2 + dx;
  for (int i = 0; i < size + 1; ++i) {
    int half = i;
    switch (dir) {
      case 0: Fill(dc, cx - half, cy - size / 2 + i, cx + half + 1, cy - size / 2 + i + 1, c); break;
      case 1: Fill(dc, cx - half, cy + size / 2 - i, cx + half + 1, cy + size / 2 - i + 1, c); break;
      case 2: Fill(dc, cx - size / 2 + i, cy - half, cx - size / 2 + i + 1, cy + half + 1, c); break;
      default: Fill(dc, cx + size / 2 - i, cy - half, cx + size / 2 - i + 1, cy + half + 1, c); break;
    }
  }
}

void DrawScroll(HDC dc, const RECT& rc, UINT state) {
  UINT kind = state & 0xFF;
  if (kind == DFCS_SCROLLSIZEGRIP || kind == DFCS_SCROLLSIZEGRIPRIGHT) {
    Fill(dc, rc.left, rc.top, rc.right, rc.bottom, GetSysColor(COLOR_BTNFACE));
    int s = std::min(rc.right - rc.left, rc.bottom - rc.top);
    // Three pairs of diagonal lines, shadow over highlight, in the bottom-right corner.
    for (int k = 0; k < 3; ++k) {
      int off = 4 * k + 1;
      for (int j = 0; j < 2; ++j) {
        int o = off + j;
        if (o >= s) break;
        COLORREF c = GetSysColor(j == 0 ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
        DiagonalLine(dc, rc.right - 1, rc.bottom - 1 - o, rc.right - 1 - o, rc.bottom - 1, c);
      }
      if (off + 2 < s) DiagonalLine(dc, rc.right - 1, rc.bottom - 1 - (off + 2), rc.right - 1 - (off + 2), rc.bottom - 1, GetSysColor(COLOR_BTNSHADOW));
    }
    return;
  }
  RECT in = ButtonFace(dc, rc, state);
  int dir = kind == DFCS_SCROLLUP ? 0 : kind == DFCS_SCROLLLEFT ? 2 : kind == DFCS_SCROLLRIGHT ? 3 : 1;
  int shift = (state & DFCS_PUSHED) ? 1 : 0;
  if (state & DFCS_INACTIVE) {
    Arrow(dc, in, dir, GetSysColor(COLOR_BTNHIGHLIGHT), 1);
    Arrow(dc, in, dir, GetSysColor(COLOR_BTNSHADOW));
  } else {
    Arrow(dc, in, dir, GetSysColor(COLOR_BTNTEXT), shift);
  }
}

void DrawCaption(HDC dc, const RECT& rc, UINT state) {
  RECT in = ButtonFace(dc, rc, state);
  int shift = (state & DFCS_PUSHED) ? 1 : 0;
  int w = in.right - in.left, h = in.bottom - in.top;
  int s = std::max(2, std::min(w, h) - 4);
  int l = in.left + (w - s) / 2 + shift, t = in.top + (h - s) / 2 + shift;
  auto draw = [&](COLORREF c, int o) {
    switch (state & 0xFF) {
      case DFCS_CAPTIONCLOSE:
        for (int i = 0; i < s; ++i) {
          Fill(dc, l + o + i, t + o + i, l + o + i + 2, t + o + i + 1, c);
          Fill(dc, l + o + s - 1 - i - 1, t + o + i, l + o + s - i, t + o + i + 1, c);
        }
        break;
      case DFCS_CAPTIONMIN:
        Fill(dc, l + o + 1, t + o + s - 2, l + o + s - 2, t + o + s, c);
        break;
      case DFCS_CAPTIONMAX:
        Fill(dc, l + o, t + o, l + o + s, t + o + 2, c);
        Fill(dc, l + o, t + o, l + o + 1, t + o + s, c);
        Fill(dc, l + o + s - 1, t + o, l + o + s, t + o + s, c);
        Fill(dc, l + o, t + o + s - 1, l + o + s, t + o + s, c);
        break;
      case DFCS_CAPTIONRESTORE: {
        int b = s * 2 / 3;
        auto box = [&](int x, int y) {
          Fill(dc, x, y, x + b, y + 2, c);
          Fill(dc, x, y, x + 1, y + b, c);
          Fill(dc, x + b - 1, y, x + b, y + b, c);
          Fill(dc, x, y + b - 1, x + b, y + b, c);
        };
        box(l + o + s - b, t + o);
        Fill(dc, l + o, t + o + s - b, l + o + b, t + o + s, GetSysColor(COLOR_BTNFACE));
        box(l + o, t + o + s - b);
        break;
      }
      default: {  // help: a question mark
        static const char* const q[7] = {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."};
        Glyph(dc, l + o + (s - 5) / 2, t + o + (s - 7) / 2, q, 7, c);
        break;
      }
    }
  };
  if (state & DFCS_INACTIVE) {
    draw(GetSysColor(COLOR_BTNHIGHLIGHT), 1);
    draw(GetSysColor(COLOR_BTNSHADOW), 0);
  } else {
    draw(GetSysColor(COLOR_BTNTEXT), 0);
  }
}

void DrawMenuGlyph(HDC dc, const RECT& rc, UINT state) {
  // Menu glyphs are masks: black on white.
  Fill(dc, rc.left, rc.top, rc.right, rc.bottom, RGB(255, 255, 255));
  switch (state & 0xFF) {
    case DFCS_MENUARROW: Arrow(dc, rc, 3, RGB(0, 0, 0)); break;
    case DFCS_MENUCHECK: {
      static const char* const mark[7] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};
      Glyph(dc, rc.left + (rc.right - rc.left - 7) / 2, rc.top + (rc.bottom - rc.top - 7) / 2, mark, 7, RGB(0, 0, 0));
      break;
    }
    default: {
      int w = rc.right - rc.left, h = rc.bottom - rc.top;
      int d = std::max(2, std::min(w, h) / 3);
      FillEllipseRegion(dc, rc.left + (w - d) / 2, rc.top + (h - d) / 2, rc.left + (w - d) / 2 + d,
                        rc.top + (h - d) / 2 + d, RGB(0, 0, 0));
    }
  }
}

}  // namespace

BOOL DrawEdge(HDC dc, RECT* rc, UINT edge, UINT flags) {
  if (!GetDC(dc) || !rc) return FALSE;
  *rc = {LC(rc->left), LC(rc->top), LC(rc->right), LC(rc->bottom)};
  if (flags & BF_DIAGONAL) {
    // Diagonals are drawn pixel by pixel: only sizes a screen can show.
    if (rc->right - rc->left > 0x7FFF || rc->bottom - rc->top > 0x7FFF) return FALSE;
    return DiagonalEdge(dc, rc, edge, flags);
  }
  RECT r = *rc;
  if (edge & BDR_OUTER) Ring(dc, r, OuterColours(edge, flags), flags);
  if (edge & BDR_INNER) Ring(dc, r, InnerColours(edge, flags), flags);
  if (flags & BF_MIDDLE) Fill(dc, r.left, r.top, r.right, r.bottom, GetSysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
  if (flags & BF_ADJUST) *rc = r;
  return TRUE;
}

BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state) {
  if (!GetDC(dc) || !rect) return FALSE;
  // Frame controls are glyph-sized; larger boxes than a screen are refused.
  if (int64_t(rect->right) - rect->left > 0x7FFF || int64_t(rect->bottom) - rect->top > 0x7FFF) return FALSE;
  if (int64_t(rect->right) - rect->left < -0x7FFF || int64_t(rect->bottom) - rect->top < -0x7FFF) return FALSE;
  *rect = {LC(rect->left), LC(rect->top), LC(rect->right), LC(rect->bottom)};
  switch (type) {
    case DFC_BUTTON:
      if (state & DFCS_BUTTONPUSH) {
        RECT in = ButtonFace(dc, *rect, state);
        if (state & DFCS_ADJUSTRECT) *rect = in;
        return TRUE;
      }
      if (state & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOMASK | DFCS_BUTTONRADIOIMAGE))
        DrawRadio(dc, *rect, state);
      else
        DrawCheck(dc, *rect, state);
      return TRUE;
    case DFC_SCROLL: DrawScroll(dc, *rect, state); return TRUE;
    case DFC_CAPTION: DrawCaption(dc, *rect, state); return TRUE;
    case DFC_MENU: DrawMenuGlyph(dc, *rect, state); return TRUE;
    default: return FALSE;
  }
}
