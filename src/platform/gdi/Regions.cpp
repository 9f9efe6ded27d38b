// Region objects over pixman regions, and drawing them.

#include "platform/gdi/Regions.h"

#include <algorithm>

#include "platform/gdi/Internal.h"
#include "platform/gdi/Primitives.h"

using namespace bx_gdi;

namespace {

HRGN NewRegion(Rgn r) {
  auto o = std::make_unique<RegionObj>();
  o->rgn = std::move(r);
  return static_cast<HRGN>(AddObject(std::move(o)));
}

RECT Normal(int l, int t, int r, int b) {
  return LCRect(l, t, r, b);
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return NewRegion(Rgn(Normal(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) return nullptr;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  RECT rc = Normal(left, top, right, bottom);
  std::vector<Span> spans;
  EllipseSpans(rc.left, rc.top, rc.right, rc.bottom, spans);
  return NewRegion(RegionFromSpans(spans));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
  if (!rect) return nullptr;
  return CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ew, int eh) {
  RECT rc = Normal(left, top, right, bottom);
  std::vector<Span> spans;
  RoundRectSpans(rc.left, rc.top, rc.right, rc.bottom, LC(ew), LC(eh), spans);
  return NewRegion(RegionFromSpans(spans));
}

HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode) {
  if (!points || !counts || polygons <= 0 || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
  std::vector<std::vector<FPoint>> polys;
  size_t at = 0;
  for (int i = 0; i < polygons; ++i) {
    if (counts[i] < 0) return nullptr;
    std::vector<FPoint> poly;
    for (int k = 0; k < counts[i]; ++k)
      poly.push_back({double(LC(points[at + size_t(k)].x)), double(LC(points[at + size_t(k)].y))});
    at += size_t(counts[i]);
    polys.push_back(std::move(poly));
  }
  std::vector<Span> spans;
  PolygonSpans(polys, fillMode, spans);
  return NewRegion(RegionFromSpans(spans));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  return CreatePolyPolygonRgn(points, &count, 1, fillMode);
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
  RegionObj* d = GetRegion(dest);
  RegionObj* a = GetRegion(src1);
  if (!d || !a) return ERROR;
  if (mode == RGN_COPY) {
    d->rgn = a->rgn;
    return d->rgn.Kind();
  }
  RegionObj* b = GetRegion(src2);
  if (!b) return ERROR;
  Rgn out;
  switch (mode) {
    case RGN_AND: pixman_region32_intersect(out.get(), a->rgn.mut(), b->rgn.mut()); break;
    case RGN_OR: pixman_region32_union(out.get(), a->rgn.mut(), b->rgn.mut()); break;
    case RGN_DIFF: pixman_region32_subtract(out.get(), a->rgn.mut(), b->rgn.mut()); break;
    case RGN_XOR: {
      Rgn x, y;
      pixman_region32_subtract(x.get(), a->rgn.mut(), b->rgn.mut());
      pixman_region32_subtract(y.get(), b->rgn.mut(), a->rgn.mut());
      pixman_region32_union(out.get(), x.get(), y.get());
      break;
    }
    default: return ERROR;
  }
  d->rgn = out;
  return d->rgn.Kind();
}

int OffsetRgn(HRGN region, int dx, int dy) {
  RegionObj* r = GetRegion(region);
  if (!r) return ERROR;
  r->rgn.Translate(LC(dx), LC(dy));
  return r->rgn.Kind();
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  RegionObj* r = GetRegion(region);
  if (!r) return FALSE;
  r->rgn.SetRect(Normal(left, top, right, bottom));
  return TRUE;
}

int GetRgnBox(HRGN region, RECT* rect) {
  RegionObj* r = GetRegion(region);
  if (!r || !rect) return ERROR;
  *rect = r->rgn.Box();
  return r->rgn.Kind();
}

BOOL PtInRegion(HRGN region, int x, int y) {
  RegionObj* r = GetRegion(region);
  return r && r->rgn.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
  RegionObj* r = GetRegion(region);
  if (!r || !rect) return FALSE;
  Rgn x = r->rgn;
  x.IntersectRect(Normal(rect->left, rect->top, rect->right, rect->bottom));
  return x.Empty() ? FALSE : TRUE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
  RegionObj* x = GetRegion(a);
  RegionObj* y = GetRegion(b);
  if (!x || !y) return FALSE;
  return pixman_region32_equal(x->rgn.mut(), y->rgn.mut()) ? TRUE : FALSE;
}

int GetRegionRects(HRGN region, std::vector<RECT>& rects) {
  RegionObj* r = GetRegion(region);
  rects.clear();
  if (!r) return ERROR;
  int n = 0;
  const pixman_box32_t* b = r->rgn.Boxes(&n);
  for (int i = 0; i < n; ++i) rects.push_back({b[i].x1, b[i].y1, b[i].x2, b[i].y2});
  return r->rgn.Kind();
}

HRGN CreateRegionFromRects(const std::vector<RECT>& rects) {
  Rgn r;
  for (const RECT& rc : rects) r.UnionRect(LCRect(rc.left, rc.top, rc.right, rc.bottom));
  return NewRegion(r);
}

// ---- Drawing regions -------------------------------------------------------------------------------

namespace {
bool DrawRegion(HDC dc, const Rgn& logical, HBRUSH brush, uint8_t rop3) {
  DCObj* d = GetDC(dc);
  if (!d) return false;
  Target t = MakeTarget(d);
  if (!t.Ok()) return false;
  Paint p;
  if (RopUsesPattern(rop3)) {
    if (!GetBrush(brush)) return false;
    p = ResolveBrush(d, brush, t);
  }
  Rgn r = logical;
  r.Translate(t.ox, t.oy);  // regions hold clamped coordinates, so this cannot overflow
  FillRegion(t, r, p, rop3);
  return true;
}
}  // namespace

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) {
  RegionObj* r = GetRegion(region);
  if (!r || !GetBrush(brush)) return FALSE;
  return DrawRegion(dc, r->rgn, brush, 0xF0) ? TRUE : FALSE;
}

BOOL PaintRgn(HDC dc, HRGN region) {
  DCObj* d = GetDC(dc);
  RegionObj* r = GetRegion(region);
  if (!d || !r) return FALSE;
  return DrawRegion(dc, r->rgn, d->s.brush, Rop2ToRop3(d->s.rop2)) ? TRUE : FALSE;
}

BOOL InvertRgn(HDC dc, HRGN region) {
  RegionObj* r = GetRegion(region);
  if (!r) return FALSE;
  return DrawRegion(dc, r->rgn, nullptr, 0x55) ? TRUE : FALSE;
}

BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height) {
  RegionObj* r = GetRegion(region);
  if (!r || !GetBrush(brush) || width < 0 || height < 0) return FALSE;
  // A frame wider than the region covers all of it.
  RECT box = r->rgn.Box();
  width = std::min(width, int(box.right - box.left));
  height = std::min(height, int(box.bottom - box.top));
  // The frame is the region minus the region eroded by width x height: a pixel stays inside
  // the eroded region when the region covers the pixels up to width to its left and right and
  // height above and below it. Eroding by s more is intersecting with the region moved by +-s,
  // so doubling steps need only logarithmically many region operations.
  auto erode = [](Rgn cur, int amount, bool horizontal) {
    int step = 1;
    while (amount > 0) {
      int s = std::min(step, amount);
      Rgn a = cur, b = cur;
      a.Translate(horizontal ? s : 0, horizontal ? 0 : s);
      b.Translate(horizontal ? -s : 0, horizontal ? 0 : -s);
      cur.Intersect(a);
      cur.Intersect(b);
      amount -= s;
      step *= 2;
    }
    return cur;
  };
  Rgn eroded = erode(erode(r->rgn, width, true), height, false);
  Rgn frame = r->rgn;
  frame.Subtract(eroded);
  return DrawRegion(dc, frame, brush, 0xF0) ? TRUE : FALSE;
}
