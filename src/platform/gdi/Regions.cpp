// Region objects over pixman regions, and drawing them.

#include "platform/gdi/Regions.h"

#include <algorithm>

#include "platform/gdi/Internal.h"
#include "platform/gdi/Primitives.h"

using namespace gdi_impl;

namespace {

HRGN NewRegion(Rgn r) {
  auto o = std::make_unique<RegionObj>();
  o->rgn = std::move(r);
  return static_cast<HRGN>(AddObject(std::move(o)));
}

RECT Normal(int l, int t, int r, int b) {
  return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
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
  RoundRectSpans(rc.left, rc.top, rc.right, rc.bottom, ew, eh, spans);
  return NewRegion(RegionFromSpans(spans));
}

HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode) {
  if (!points || !counts || polygons <= 0 || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
  std::vector<std::vector<FPoint>> polys;
  size_t at = 0;
  for (int i = 0; i < polygons; ++i) {
    if (counts[i] < 0) return nullptr;
    std::vector<FPoint> poly;
    for (int k = 0; k < counts[i]; ++k) poly.push_back({double(points[at + size_t(k)].x), double(points[at + size_t(k)].y)});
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
  r->rgn.Translate(dx, dy);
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
  r.Translate(t.ox, t.oy);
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
  // The frame is the region minus the region eroded by width x height: a pixel stays inside
  // the eroded region when the region covers the pixels width to the left and right and
  // height above and below it.
  Rgn eroded = r->rgn;
  for (int dx = -width; dx <= width; dx += (width ? width : 1)) {
    Rgn s = r->rgn;
    s.Translate(dx, 0);
    eroded.Intersect(s);
    if (!width) break;
  }
  for (int dy = -height; dy <= height; dy += (height ? height : 1)) {
    Rgn s = r->rgn;
    s.Translate(0, dy);
    eroded.Intersect(s);
    if (!height) break;
  }
  // Thin parts narrower than the frame: erode by each step between as well.
  for (int k = 1; k < width; ++k) {
    Rgn a = r->rgn, b = r->rgn;
    a.Translate(k, 0);
    b.Translate(-k, 0);
    eroded.Intersect(a);
    eroded.Intersect(b);
  }
  for (int k = 1; k < height; ++k) {
    Rgn a = r->rgn, b = r->rgn;
    a.Translate(0, k);
    b.Translate(0, -k);
    eroded.Intersect(a);
    eroded.Intersect(b);
  }
  Rgn frame = r->rgn;
  frame.Subtract(eroded);
  return DrawRegion(dc, frame, brush, 0xF0) ? TRUE : FALSE;
}
