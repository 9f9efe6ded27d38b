// Drawing primitives: pixels, lines, polygons, rectangles, ellipses, arcs, rectangle fills,
// focus rectangles and gradients.

#include <algorithm>
#include <cmath>

#include "platform/gdi/Internal.h"
#include "platform/gdi/Paths.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"

using namespace bx_gdi;

namespace bx_gdi {

namespace {
constexpr double kShapesPi = 3.14159265358979323846;
}

void DrawShape(DCObj* dc, Target& t, std::vector<Span>* fill, StrokeSpans& stroke) {
  uint8_t rop = Rop2ToRop3(dc->s.rop2);
  Rgn on = RegionFromSpans(stroke.on);
  Rgn gap = RegionFromSpans(stroke.gap);
  if (fill && !fill->empty()) {
    Paint brush = ResolveBrush(dc, dc->s.brush, t);
    if (!brush.null) {
      Rgn f = RegionFromSpans(*fill);
      f.Subtract(on);
      f.Subtract(gap);
      FillRegion(t, f, brush, rop);
    }
  }
  PenInfo pen = CurrentPen(dc);
  if (!pen.null) {
    FillRegion(t, on, SolidPaint(QuantizeFor(*t.surface, pen.colour)), rop);
    if (dc->s.bkMode == OPAQUE && !gap.Empty())
      FillRegion(t, gap, SolidPaint(QuantizeFor(*t.surface, ToPixel(dc->s.bkColor))), rop);
  }
}

namespace {
// The parameters (or angles) of the chords' ends between a and b in n even steps (a excluded, b
// included); with fine ends, the first and last steps are halved again and again towards a and
// b until they span a sixteenth of a pixel (each step about `step` pixels long).
void ChordParameters(double a, double b, int n, double step, bool fineEnds, std::vector<double>& out) {
  out.clear();
  int halvings = 0;
  if (fineEnds && n > 1 && step > 1.0 / 16) halvings = std::min(30, int(std::ceil(std::log2(step * 16))));
  const double d = (b - a) / n;
  for (int k = halvings; k >= 1; --k) out.push_back(a + std::ldexp(d, -k));
  for (int i = 1; i < n; ++i) out.push_back(a + d * i);
  for (int k = 1; k <= halvings; ++k) out.push_back(b - std::ldexp(d, -k));
  out.push_back(b);
}
}  // namespace

void FlattenBezier(const FPoint& p0, const FPoint& c1, const FPoint& c2, const FPoint& p3, std::vector<FPoint>& out,
                   const CurveFlattening& how) {
  double len = std::hypot(c1.x - p0.x, c1.y - p0.y) + std::hypot(c2.x - c1.x, c2.y - c1.y) +
               std::hypot(p3.x - c2.x, p3.y - c2.y);
  int n = std::clamp(int(len / 2), 2, 512);
  if (how.tolerance <= 0) {
    for (int i = 1; i <= n; ++i) {
      double t = double(i) / n, u = 1 - t;
      double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      out.push_back({a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y});
    }
    return;
  }
  // Evenly spaced parameters: the chords keep within (1/8) max|B''| / n^2 of the curve, and
  // |B''| is at most six times the larger second difference of the control points.
  const double m = std::max(std::hypot(p0.x - 2 * c1.x + c2.x, p0.y - 2 * c1.y + c2.y),
                            std::hypot(c1.x - 2 * c2.x + p3.x, c1.y - 2 * c2.y + p3.y));
  const double enough = std::ceil(std::sqrt(0.75 * m / how.tolerance));
  n = std::max(1, int(std::min(double(n), enough)));
  std::vector<double> ts;
  ChordParameters(0, 1, n, len / n, how.fineEnds, ts);
  for (double t : ts) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    out.push_back({a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y});
  }
}

void ArcPoints(int l, int t, int r, int b, double xs, double ys, double xe, double ye, std::vector<FPoint>& out,
               const CurveFlattening& how) {
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  double cx = (l + r - 1) / 2.0, cy = (t + b - 1) / 2.0;
  double rx = (r - l - 1) / 2.0, ry = (b - t - 1) / 2.0;
  if (rx < 0) rx = 0;
  if (ry < 0) ry = 0;
  double a0 = std::atan2(-(ys - cy) * (rx > 0 ? rx : 1), (xs - cx) * (ry > 0 ? ry : 1));
  double a1 = std::atan2(-(ye - cy) * (rx > 0 ? rx : 1), (xe - cx) * (ry > 0 ? ry : 1));
  if (a1 <= a0) a1 += 2 * kShapesPi;
  double sweep = a1 - a0;
  int n = std::clamp(int((rx + ry) * sweep / 2), 4, 2048);
  if (how.tolerance <= 0) {
    for (int i = 0; i <= n; ++i) {
      double a = a0 + sweep * i / n;
      out.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
    }
    return;
  }
  // A step of s in the angle keeps the chord within s^2 / 8 times the larger radius.
  const double enough = std::ceil(sweep * std::sqrt(std::max(rx, ry) / (8 * how.tolerance)));
  n = std::max(4, int(std::min(double(n), enough)));
  std::vector<double> as;
  ChordParameters(a0, a1, n, std::max(rx, ry) * sweep / n, how.fineEnds, as);
  out.push_back({cx + rx * std::cos(a0), cy - ry * std::sin(a0)});
  for (double a : as) out.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
}

void MarkCurve(std::vector<uint8_t>& smooth, size_t from, size_t size) {
  smooth.resize(size, 0);
  for (size_t i = from; i + 1 < size; ++i) smooth[i] = 1;
}

}  // namespace bx_gdi

namespace {

std::vector<FPoint> ToSurface(const Target& t, const POINT* pts, size_t n) {
  std::vector<FPoint> out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) out.push_back({double(LC(pts[i].x)) + t.ox, double(LC(pts[i].y)) + t.oy});
  return out;
}

void ToPath(DCObj* d, const POINT* pts, size_t n, bool closed) {
  for (size_t i = 0; i < n; ++i) {
    POINT p = LogToDev(d, pts[i].x, pts[i].y);
    if (i == 0)
      PathMoveTo(d, p.x, p.y);
    else
      PathLineTo(d, p.x, p.y);
  }
  if (closed) PathClose(d);
}

RECT NormalShapeRect(int l, int t, int r, int b) {
  return LCRect(l, t, r, b);
}

// The box a shape's pen outline runs on: a wide pen is centred on the box edges, an inside-frame
// pen stays inside the box.
struct ShapeBoxes {
  RECT outer;  // extent of the outline
  int penW = 0;
  bool pen = false;
};

ShapeBoxes Boxes(DCObj* d, const RECT& rc) {
  ShapeBoxes sb;
  PenInfo pen = CurrentPen(d);
  sb.outer = rc;
  sb.pen = !pen.null;
  sb.penW = pen.null ? 0 : pen.width;
  if (sb.pen && sb.penW > 1 && !pen.insideFrame) {
    int lo = (sb.penW - 1) / 2, hi = sb.penW - 1 - lo;
    sb.outer = {rc.left - lo, rc.top - lo, rc.right + hi, rc.bottom + hi};
  }
  return sb;
}

// The ring between an outer shape and the same shape shrunk by the pen width, for shapes whose
// spans come from a box (ellipse, rounded rectangle).
template <class F>
void BoxShape(DCObj* d, Target& t, const RECT& rc, F spansOf) {
  ShapeBoxes sb = Boxes(d, rc);
  Bounds bounds = DrawBounds(t);
  std::vector<Span> outer;
  spansOf(sb.outer, 0, outer, bounds);
  StrokeSpans stroke;
  std::vector<Span> fill;
  if (!sb.pen) {
    DrawShape(d, t, &outer, stroke);
    return;
  }
  if (sb.penW <= 1) {
    // One-pixel outline: the shape's pixels that touch the outside. The shapes give one span per
    // row, top to bottom.
    if (outer.empty()) return;
    int top = outer.front().y, rows = outer.back().y - top + 1;
    std::vector<std::pair<int, int>> row(size_t(rows), {0, 0});
    for (const Span& s : outer) row[size_t(s.y - top)] = {s.x0, s.x1};
    for (const Span& s : outer) {
      int k = s.y - top;
      std::pair<int, int> above = k > 0 ? row[size_t(k - 1)] : std::pair<int, int>{0, 0};
      std::pair<int, int> below = k + 1 < rows ? row[size_t(k + 1)] : std::pair<int, int>{0, 0};
      int in0 = std::max({s.x0 + 1, above.first, below.first});
      int in1 = std::min({s.x1 - 1, above.second, below.second});
      if (in1 <= in0) {
        stroke.on.push_back(s);
        continue;
      }
      stroke.on.push_back({s.y, s.x0, in0});
      stroke.on.push_back({s.y, in1, s.x1});
      fill.push_back({s.y, in0, in1});
    }
  } else {
    RECT in{sb.outer.left + sb.penW, sb.outer.top + sb.penW, sb.outer.right - sb.penW, sb.outer.bottom - sb.penW};
    std::vector<Span> inner;
    if (in.right > in.left && in.bottom > in.top) spansOf(in, sb.penW, inner, bounds);
    Rgn ring = RegionFromSpans(outer);
    Rgn innerR = RegionFromSpans(inner);
    ring.Subtract(innerR);
    int n = 0;
    const pixman_box32_t* b = ring.Boxes(&n);
    for (int i = 0; i < n; ++i)
      for (int y = b[i].y1; y < b[i].y2; ++y) stroke.on.push_back({y, b[i].x1, b[i].x2});
    fill = inner;
  }
  DrawShape(d, t, &fill, stroke);
}

}  // namespace

// ---- Pixels ---------------------------------------------------------------------------------------

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
  DCObj* d = GetDC(dc);
  if (!d) return CLR_INVALID;
  Target t = MakeTarget(d);
  if (!t.Ok()) return CLR_INVALID;
  int sx = LC(x) + t.ox, sy = LC(y) + t.oy;
  if (!t.clip.Contains(sx, sy)) return CLR_INVALID;
  uint32_t px = QuantizeFor(*t.surface, ToPixel(colour));
  t.surface->SetPixel32(sx, sy, px);
  return ToColorRef(px);
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF colour) {
  return SetPixel(dc, x, y, colour) != CLR_INVALID ? TRUE : FALSE;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  DCObj* d = GetDC(dc);
  if (!d) return CLR_INVALID;
  Target t = MakeTarget(d);
  if (!t.Ok()) return CLR_INVALID;
  int sx = LC(x) + t.ox, sy = LC(y) + t.oy;
  if (!t.clip.Contains(sx, sy)) return CLR_INVALID;
  return ToColorRef(t.surface->GetPixel32(sx, sy) & 0xFFFFFF);
}

// ---- Lines ------------------------------------------------------------------------------------------

BOOL LineTo(HDC dc, int x, int y) {
  DCObj* d = GetDC(dc);
  if (!d) return FALSE;
  if (PathActive(d)) {
    POINT p = LogToDev(d, x, y);
    PathLineTo(d, p.x, p.y);
    d->s.current = {x, y};
    return TRUE;
  }
  Target t = MakeTarget(d);
  if (t.Ok()) {
    POINT pts[2] = {d->s.current, {x, y}};
    StrokePolyline(d, t, ToSurface(t, pts, 2), false);
  }
  d->s.current = {x, y};
  return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  DCObj* d = GetDC(dc);
  if (!d || !points || count < 2) return FALSE;
  if (PathActive(d)) {
    ToPath(d, points, size_t(count), false);
    return TRUE;
  }
  Target t = MakeTarget(d);
  if (t.Ok()) StrokePolyline(d, t, ToSurface(t, points, size_t(count)), false);
  return TRUE;
}

BOOL PolylineTo(HDC dc, const POINT* points, DWORD count) {
  DCObj* d = GetDC(dc);
  if (!d || !points) return FALSE;
  if (count == 0) return TRUE;
  std::vector<POINT> pts;
  pts.push_back(d->s.current);
  pts.insert(pts.end(), points, points + count);
  if (PathActive(d)) {
    for (DWORD i = 0; i < count; ++i) {
      POINT p = LogToDev(d, points[i].x, points[i].y);
      PathLineTo(d, p.x, p.y);
    }
  } else {
    Target t = MakeTarget(d);
    if (t.Ok()) StrokePolyline(d, t, ToSurface(t, pts.data(), pts.size()), false);
  }
  d->s.current = points[count - 1];
  return TRUE;
}

BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines) {
  if (!points || !counts) return FALSE;
  size_t at = 0;
  for (DWORD i = 0; i < polylines; ++i) {
    if (counts[i] < 2) return FALSE;
    if (!Polyline(dc, points + at, int(counts[i]))) return FALSE;
    at += counts[i];
  }
  return TRUE;
}

BOOL PolyBezier(HDC dc, const POINT* points, DWORD count) {
  DCObj* d = GetDC(dc);
  if (!d || !points || count < 4 || (count - 1) % 3 != 0) return FALSE;
  if (PathActive(d)) {
    POINT p = LogToDev(d, points[0].x, points[0].y);
    PathMoveTo(d, p.x, p.y);
    for (DWORD i = 1; i + 2 < count; i += 3) {
      POINT a = LogToDev(d, points[i].x, points[i].y), b = LogToDev(d, points[i + 1].x, points[i + 1].y),
            c = LogToDev(d, points[i + 2].x, points[i + 2].y);
      PathBezierTo(d, {double(a.x), double(a.y)}, {double(b.x), double(b.y)}, {double(c.x), double(c.y)});
    }
    return TRUE;
  }
  Target t = MakeTarget(d);
  if (!t.Ok()) return TRUE;
  auto sp = ToSurface(t, points, count);
  const CurveFlattening how = CurveFlatteningFor(CurrentPen(d));
  std::vector<FPoint> flat{sp[0]};
  std::vector<uint8_t> smooth;
  for (size_t i = 1; i + 2 < sp.size(); i += 3) {
    const size_t from = flat.size();
    FlattenBezier(sp[i - 1], sp[i], sp[i + 1], sp[i + 2], flat, how);
    MarkCurve(smooth, from, flat.size());
  }
  StrokePolyline(d, t, flat, false, &smooth);
  return TRUE;
}

BOOL PolyBezierTo(HDC dc, const POINT* points, DWORD count) {
  DCObj* d = GetDC(dc);
  if (!d || !points || count < 3 || count % 3 != 0) return FALSE;
  std::vector<POINT> pts;
  pts.push_back(d->s.current);
  pts.insert(pts.end(), points, points + count);
  if (PathActive(d)) {
    for (DWORD i = 0; i + 2 < count; i += 3) {
      POINT a = LogToDev(d, points[i].x, points[i].y), b = LogToDev(d, points[i + 1].x, points[i + 1].y),
            c = LogToDev(d, points[i + 2].x, points[i + 2].y);
      PathBezierTo(d, {double(a.x), double(a.y)}, {double(b.x), double(b.y)}, {double(c.x), double(c.y)});
    }
  } else {
    PolyBezier(dc, pts.data(), DWORD(pts.size()));
  }
  d->s.current = points[count - 1];
  return TRUE;
}

// ---- Polygons ---------------------------------------------------------------------------------------

BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons) {
  DCObj* d = GetDC(dc);
  if (!d || !points || !counts || polygons <= 0) return FALSE;
  for (int i = 0; i < polygons; ++i)
    if (counts[i] < 2) return FALSE;
  if (PathActive(d)) {
    size_t at = 0;
    for (int i = 0; i < polygons; ++i) {
      ToPath(d, points + at, size_t(counts[i]), true);
      at += size_t(counts[i]);
    }
    return TRUE;
  }
  Target t = MakeTarget(d);
  if (!t.Ok()) return TRUE;
  std::vector<std::vector<FPoint>> polys;
  size_t at = 0;
  for (int i = 0; i < polygons; ++i) {
    polys.push_back(ToSurface(t, points + at, size_t(counts[i])));
    at += size_t(counts[i]);
  }
  PenInfo pen = CurrentPen(d);
  Bounds lim = DrawBounds(t);
  std::vector<Span> fill;
  PolygonSpans(polys, d->s.fillMode, fill, lim);
  StrokeSpans stroke;
  stroke.limit = lim;
  for (const auto& poly : polys) StrokeToSpans(d, pen, poly, true, stroke);
  DrawShape(d, t, &fill, stroke);
  return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  return PolyPolygon(dc, points, &count, 1);
}

// ---- Boxes ----------------------------------------------------------------------------------------------

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  DCObj* d = GetDC(dc);
  if (!d) return FALSE;
  RECT rc = NormalShapeRect(left, top, right, bottom);
  if (PathActive(d)) {
    POINT pts[4] = {{rc.left, rc.top}, {rc.right - 1, rc.top}, {rc.right - 1, rc.bottom - 1}, {rc.left, rc.bottom - 1}};
    ToPath(d, pts, 4, true);
    return TRUE;
  }
  Target t = MakeTarget(d);
  if (!t.Ok()) return TRUE;
  rc = {rc.left + t.ox, rc.top + t.oy, rc.right + t.ox, rc.bottom + t.oy};
  PenInfo pen = CurrentPen(d);
  StrokeSpans stroke;
  Bounds lim = DrawBounds(t);
  stroke.limit = lim;
  std::vector<Span> fill;
  std::vector<FPoint> box{{double(rc.left), double(rc.top)},
                          {double(rc.right - 1), double(rc.top)},
                          {double(rc.right - 1), double(rc.bottom - 1)},
                          {double(rc.left), double(rc.bottom - 1)}};
  auto fillBox = [&](int l, int t2, int r, int b) {
    l = std::max(l, lim.x0);
    r = std::min(r, lim.x1);
    for (int y = std::max(t2, lim.y0); y < std::min(b, lim.y1); ++y)
      if (r > l) fill.push_back({y, l, r});
  };
  if (pen.null) {
    // Without a pen the brush covers one pixel less to the right and bottom.
    fillBox(rc.left, rc.top, rc.right - 1, rc.bottom - 1);
  } else if (pen.width <= 1) {
    StrokeToSpans(d, pen, box, true, stroke);
    fillBox(rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1);
  } else if (pen.insideFrame) {
    int w = pen.width;
    int l = std::max<int>(rc.left, lim.x0), r = std::min<int>(rc.right, lim.x1);
    for (int y = std::max<int>(rc.top, lim.y0); y < std::min<int>(rc.bottom, lim.y1); ++y) {
      if (r <= l) break;
      if (y < rc.top + w || y >= rc.bottom - w || rc.right - rc.left <= 2 * w) {
        stroke.on.push_back({y, l, r});
      } else {
        if (std::min<int>(rc.left + w, r) > l) stroke.on.push_back({y, l, std::min<int>(rc.left + w, r)});
        if (r > std::max<int>(rc.right - w, l)) stroke.on.push_back({y, std::max<int>(rc.right - w, l), r});
      }
    }
    fillBox(rc.left + w, rc.top + w, rc.right - w, rc.bottom - w);
  } else {
    StrokeToSpans(d, pen, box, true, stroke);
    fillBox(rc.left, rc.top, rc.right - 1, rc.bottom - 1);
  }
  DrawShape(d, t, &fill, stroke);
  return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  DCObj* d = GetDC(dc);
  if (!d) return FALSE;
  RECT rc = NormalShapeRect(left, top, right, bottom);
  if (PathActive(d)) {
    // Four Bezier quarters on the pixel-centre ellipse.
    POINT o = LogToDev(d, 0, 0);
    double cx = (rc.left + rc.right - 1) / 2.0 + o.x, cy = (rc.top + rc.bottom - 1) / 2.0 + o.y;
    double rx = (rc.right - rc.left - 1) / 2.0, ry = (rc.bottom - rc.top - 1) / 2.0;
    const double k = 0.5522847498;
    PathMoveTo(d, cx + rx, cy);
    PathBezierTo(d, {cx + rx, cy - ry * k}, {cx + rx * k, cy - ry}, {cx, cy - ry});
    PathBezierTo(d, {cx - rx * k, cy - ry}, {cx - rx, cy - ry * k}, {cx - rx, cy});
    PathBezierTo(d, {cx - rx, cy + ry * k}, {cx - rx * k, cy + ry}, {cx, cy + ry});
    PathBezierTo(d, {cx + rx * k, cy + ry}, {cx + rx, cy + ry * k}, {cx + rx, cy});
    PathClose(d);
    return TRUE;
  }
  Target t = MakeTarget(d);
  if (!t.Ok()) return TRUE;
  rc = {rc.left + t.ox, rc.top + t.oy, rc.right + t.ox, rc.bottom + t.oy};
  BoxShape(d, t, rc, [](const RECT& r, int, std::vector<Span>& out, const Bounds& b) {
    EllipseSpans(r.left, r.top, r.right, r.bottom, out, b);
  });
  return TRUE;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ew, int eh) {
  DCObj* d = GetDC(dc);
  if (!d) return FALSE;
  RECT rc = NormalShapeRect(left, top, right, bottom);
  if (PathActive(d)) {
    int w = std::min(std::abs(ew), int(rc.right - rc.left)), h = std::min(std::abs(eh), int(rc.bottom - rc.top));
    std::vector<FPoint> all;
    auto corner = [&](int l, int t2, double a0, double a1) {
      double cx = l + (w - 1) / 2.0, cy = t2 + (h - 1) / 2.0, rx = (w - 1) / 2.0, ry = (h - 1) / 2.0;
      for (int i = 0; i <= 8; ++i) {
        double a = a0 + (a1 - a0) * i / 8;
        all.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
      }
    };
    corner(rc.right - w, rc.top, 0, kShapesPi / 2);
    corner(rc.left, rc.top, kShapesPi / 2, kShapesPi);
    corner(rc.left, rc.bottom - h, kShapesPi, 1.5 * kShapesPi);
    corner(rc.right - w, rc.bottom - h, 1.5 * kShapesPi, 2 * kShapesPi);
    POINT o = LogToDev(d, 0, 0);
    for (size_t i = 0; i < all.size(); ++i) {
      if (i == 0)
        PathMoveTo(d, all[i].x + o.x, all[i].y + o.y);
      else
        PathLineTo(d, all[i].x + o.x, all[i].y + o.y);
    }
    PathClose(d);
    return TRUE;
  }
  Target t = MakeTarget(d);
  if (!t.Ok()) return TRUE;
  rc = {rc.left + t.ox, rc.top + t.oy, rc.right + t.ox, rc.bottom + t.oy};
  int cw = std::min(std::abs(LC(ew)), kCoordLimit), ch = std::min(std::abs(LC(eh)), kCoordLimit);
  BoxShape(d, t, rc, [cw, ch](const RECT& r, int shrink, std::vector<Span>& out, const Bounds& b) {
    RoundRectSpans(r.left, r.top, r.right, r.bottom, cw - 2 * shrink, ch - 2 * shrink, out, b);
  });
  return TRUE;
}

namespace {
enum class ArcKind { Arc, ArcTo, Pie, Chord };

BOOL ArcShape(HDC dc, ArcKind kind, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  DCObj* d = GetDC(dc);
  if (!d) return FALSE;
  RECT rc = NormalShapeRect(left, top, right, bottom);
  if (rc.right - rc.left < 1 || rc.bottom - rc.top < 1) return FALSE;
  std::vector<FPoint> arc;
  // A path keeps the arc's points as lines, made as fine as ever; a stroke flattens it for its pen.
  const CurveFlattening how = PathActive(d) ? CurveFlattening{} : CurveFlatteningFor(CurrentPen(d));
  if (d->s.arcDirection == AD_CLOCKWISE) {
    // Clockwise from start to end is counter-clockwise from end to start, walked backwards.
    ArcPoints(rc.left, rc.top, rc.right, rc.bottom, LC(xe), LC(ye), LC(xs), LC(ys), arc, how);
    std::reverse(arc.begin(), arc.end());
  } else {
    ArcPoints(rc.left, rc.top, rc.right, rc.bottom, LC(xs), LC(ys), LC(xe), LC(ye), arc, how);
  }
  // The arc's inner points are smooth; its ends (and a pie's centre) are corners.
  std::vector<uint8_t> smooth(arc.size(), 1);
  smooth.front() = 0;
  smooth.back() = 0;
  double cx = (rc.left + rc.right - 1) / 2.0, cy = (rc.top + rc.bottom - 1) / 2.0;
  std::vector<FPoint> shape = arc;
  if (kind == ArcKind::Pie) {
    shape.push_back({cx, cy});
    smooth.push_back(0);
  }
  if (PathActive(d)) {
    POINT o = LogToDev(d, 0, 0);
    if (kind == ArcKind::ArcTo) {
      POINT c = LogToDev(d, d->s.current.x, d->s.current.y);
      PathLineTo(d, c.x, c.y);
      PathLineTo(d, arc[0].x + o.x, arc[0].y + o.y);
    } else {
      PathMoveTo(d, shape[0].x + o.x, shape[0].y + o.y);
    }
    for (size_t i = 1; i < shape.size(); ++i) PathLineTo(d, shape[i].x + o.x, shape[i].y + o.y);
    if (kind == ArcKind::Pie || kind == ArcKind::Chord) PathClose(d);
    if (kind == ArcKind::ArcTo) d->s.current = {LONG(std::lround(arc.back().x)), LONG(std::lround(arc.back().y))};
    return TRUE;
  }
  Target t = MakeTarget(d);
  if (kind == ArcKind::ArcTo) {
    std::vector<FPoint> line{{double(d->s.current.x), double(d->s.current.y)}, arc[0]};
    if (t.Ok()) {
      for (auto& p : line) p = {p.x + t.ox, p.y + t.oy};
      StrokePolyline(d, t, line, false);
    }
    d->s.current = {LONG(std::lround(arc.back().x)), LONG(std::lround(arc.back().y))};
  }
  if (!t.Ok()) return TRUE;
  for (auto& p : shape) p = {p.x + t.ox, p.y + t.oy};
  if (kind == ArcKind::Arc || kind == ArcKind::ArcTo) {
    StrokePolyline(d, t, shape, false, &smooth);
    return TRUE;
  }
  PenInfo pen = CurrentPen(d);
  Bounds lim = DrawBounds(t);
  std::vector<Span> fill;
  PolygonSpans({shape}, ALTERNATE, fill, lim);
  StrokeSpans stroke;
  stroke.limit = lim;
  StrokeToSpans(d, pen, shape, true, stroke, &smooth);
  DrawShape(d, t, &fill, stroke);
  return TRUE;
}
}  // namespace

BOOL Arc(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(dc, ArcKind::Arc, l, t, r, b, xs, ys, xe, ye);
}
BOOL ArcTo(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(dc, ArcKind::ArcTo, l, t, r, b, xs, ys, xe, ye);
}
BOOL Pie(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(dc, ArcKind::Pie, l, t, r, b, xs, ys, xe, ye);
}
BOOL Chord(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(dc, ArcKind::Chord, l, t, r, b, xs, ys, xe, ye);
}

// ---- Rectangle fills ---------------------------------------------------------------------------------

namespace {
// A brush handle, or a system colour index + 1 given in its place (as the classic call allows).
HBRUSH RealBrush(HBRUSH brush) {
  uintptr_t v = reinterpret_cast<uintptr_t>(brush);
  if (v >= 1 && v <= uintptr_t(SYS_COLOR_COUNT)) return GetSysColorBrush(int(v) - 1);
  return brush;
}

bool FillLogicalRect(HDC dc, const RECT& r, HBRUSH brush, uint8_t rop3) {
  DCObj* d = GetDC(dc);
  if (!d) return false;
  Target t = MakeTarget(d);
  if (!t.Ok()) return false;
  Paint p;
  if (RopUsesPattern(rop3)) {
    if (!GetBrush(brush)) return false;
    p = ResolveBrush(d, brush, t);
  }
  RECT rc = NormalShapeRect(r.left, r.top, r.right, r.bottom);
  rc = {rc.left + t.ox, rc.top + t.oy, rc.right + t.ox, rc.bottom + t.oy};
  FillBox(t, rc, p, rop3);
  return true;
}
}  // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (!rect) return 0;
  brush = RealBrush(brush);
  if (rect->right <= rect->left || rect->bottom <= rect->top) return GetDC(dc) && GetBrush(brush) ? 1 : 0;
  return FillLogicalRect(dc, *rect, brush, 0xF0) ? 1 : 0;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (!rect) return 0;
  brush = RealBrush(brush);
  if (!GetDC(dc) || !GetBrush(brush)) return 0;
  const RECT r{LC(rect->left), LC(rect->top), LC(rect->right), LC(rect->bottom)};
  if (r.right <= r.left || r.bottom <= r.top) return 1;
  FillLogicalRect(dc, {r.left, r.top, r.right, r.top + 1}, brush, 0xF0);
  if (r.bottom - r.top > 1) FillLogicalRect(dc, {r.left, r.bottom - 1, r.right, r.bottom}, brush, 0xF0);
  FillLogicalRect(dc, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, brush, 0xF0);
  if (r.right - r.left > 1) FillLogicalRect(dc, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, brush, 0xF0);
  return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
  if (!rect) return FALSE;
  return FillLogicalRect(dc, *rect, nullptr, 0x55) ? TRUE : FALSE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  DCObj* d = GetDC(dc);
  if (!d || !rect) return FALSE;
  Target t = MakeTarget(d);
  if (!t.Ok()) return FALSE;
  RECT rc = NormalShapeRect(rect->left, rect->top, rect->right, rect->bottom);
  if (rc.right <= rc.left || rc.bottom <= rc.top) return TRUE;
  rc = {rc.left + t.ox, rc.top + t.oy, rc.right + t.ox, rc.bottom + t.oy};
  // The one-pixel frame is XORed with a one-pixel checkerboard aligned with the brush origin:
  // its set squares take the background colour and the others the text colour (white and
  // black by default, so every other pixel is inverted). Drawing it twice restores the pixels.
  Paint p;
  p.null = false;
  p.solid = false;
  p.w = p.h = 2;
  uint32_t bk = QuantizeFor(*t.surface, ToPixel(d->s.bkColor));
  uint32_t fg = QuantizeFor(*t.surface, ToPixel(d->s.textColor));
  p.pix = {bk, fg, fg, bk};
  p.orgX = d->s.brushOrg.x + t.dx;
  p.orgY = d->s.brushOrg.y + t.dy;
  Rgn frame(rc);
  Rgn inner(RECT{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1});
  frame.Subtract(inner);
  FillRegion(t, frame, p, 0x5A);
  return TRUE;
}

// ---- Gradients -------------------------------------------------------------------------------------------

BOOL GradientFill(HDC dc, const TRIVERTEX* v, ULONG vertexCount, const GRADIENT_RECT* rects, ULONG rectCount,
                  ULONG mode) {
  DCObj* d = GetDC(dc);
  if (!d || !v || !rects) return FALSE;
  if (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V) return FALSE;
  Target t = MakeTarget(d);
  if (!t.Ok()) return FALSE;
  for (ULONG i = 0; i < rectCount; ++i) {
    if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) return FALSE;
    TRIVERTEX a = v[rects[i].UpperLeft], b = v[rects[i].LowerRight];
    a.x = LC(a.x), a.y = LC(a.y), b.x = LC(b.x), b.y = LC(b.y);
    if (a.x > b.x) std::swap(a.x, b.x);
    if (a.y > b.y) std::swap(a.y, b.y);
    RECT rc{a.x + t.ox, a.y + t.oy, b.x + t.ox, b.y + t.oy};
    bool horz = mode == GRADIENT_FILL_RECT_H;
    int len = horz ? rc.right - rc.left : rc.bottom - rc.top;
    if (len <= 0 || rc.right <= rc.left || rc.bottom <= rc.top) continue;
    // Colours of the two ends, in the order of the given vertices.
    const TRIVERTEX& c0 = v[rects[i].UpperLeft];
    const TRIVERTEX& c1 = v[rects[i].LowerRight];
    bool flip = horz ? (c0.x > c1.x) : (c0.y > c1.y);
    RECT cb = t.clip.Box();
    int kFrom = std::max(0, horz ? int(cb.left - rc.left) : int(cb.top - rc.top));
    int kTo = std::min(len, horz ? int(cb.right - rc.left) : int(cb.bottom - rc.top));
    for (int k = kFrom; k < kTo; ++k) {
      int64_t num = flip ? len - 1 - k : k;
      auto ch = [&](COLOR16 p, COLOR16 q) {
        int64_t s = p, e = q;
        return uint32_t((s + (e - s) * num / len) >> 8) & 0xFF;
      };
      uint32_t px = (ch(c0.Red, c1.Red) << 16) | (ch(c0.Green, c1.Green) << 8) | ch(c0.Blue, c1.Blue);
      px = QuantizeFor(*t.surface, px);
      RECT line = horz ? RECT{rc.left + k, rc.top, rc.left + k + 1, rc.bottom}
                       : RECT{rc.left, rc.top + k, rc.right, rc.top + k + 1};
      FillBox(t, line, SolidPaint(px), 0xF0);
    }
  }
  return TRUE;
}

// ---- Arc direction and flood fill ---------------------------------------------------------------

int SetArcDirection(HDC dc, int direction) {
  DCObj* d = GetDC(dc);
  if (!d || (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE)) return 0;
  std::swap(d->s.arcDirection, direction);
  return direction;
}

int GetArcDirection(HDC dc) {
  DCObj* d = GetDC(dc);
  return d ? d->s.arcDirection : 0;
}

BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF colour, UINT type) {
  DCObj* d = GetDC(dc);
  if (!d || (type != FLOODFILLBORDER && type != FLOODFILLSURFACE)) return FALSE;
  Target t = MakeTarget(d);
  if (!t.Ok()) return FALSE;
  int sx = LC(x) + t.ox, sy = LC(y) + t.oy;
  if (!t.clip.Contains(sx, sy)) return FALSE;
  Surface& s = *t.surface;
  uint32_t key = QuantizeFor(s, ToPixel(colour)) & 0xFFFFFF;
  RECT box = t.clip.Box();
  int bw = box.right - box.left, bh = box.bottom - box.top;
  std::vector<uint32_t> pixels(size_t(bw) * size_t(bh));
  for (int yy = 0; yy < bh; ++yy) s.ReadRow(box.top + yy, box.left, box.right, pixels.data() + size_t(yy) * size_t(bw));
  auto inside = [&](int px, int py) {
    if (!t.clip.Contains(px, py)) return false;
    uint32_t c = pixels[size_t(py - box.top) * size_t(bw) + size_t(px - box.left)] & 0xFFFFFF;
    return type == FLOODFILLSURFACE ? c == key : c != key;
  };
  if (!inside(sx, sy)) return FALSE;
  std::vector<uint8_t> seen(size_t(bw) * size_t(bh), 0);
  std::vector<POINT> stack{{sx, sy}};
  std::vector<Span> spans;
  while (!stack.empty()) {
    POINT p = stack.back();
    stack.pop_back();
    if (seen[size_t(p.y - box.top) * size_t(bw) + size_t(p.x - box.left)] || !inside(p.x, p.y)) continue;
    int l = p.x, r = p.x;
    while (l - 1 >= box.left && inside(l - 1, p.y) && !seen[size_t(p.y - box.top) * size_t(bw) + size_t(l - 1 - box.left)]) --l;
    while (r + 1 < box.right && inside(r + 1, p.y) && !seen[size_t(p.y - box.top) * size_t(bw) + size_t(r + 1 - box.left)]) ++r;
    for (int xx = l; xx <= r; ++xx) seen[size_t(p.y - box.top) * size_t(bw) + size_t(xx - box.left)] = 1;
    spans.push_back({p.y, l, r + 1});
    for (int ny : {p.y - 1, p.y + 1}) {
      if (ny < box.top || ny >= box.bottom) continue;
      for (int xx = l; xx <= r; ++xx)
        if (inside(xx, ny) && !seen[size_t(ny - box.top) * size_t(bw) + size_t(xx - box.left)] &&
            (xx == l || !inside(xx - 1, ny)))
          stack.push_back({xx, ny});
    }
  }
  FillSpans(t, spans, ResolveBrush(d, d->s.brush, t), 0xF0);
  return TRUE;
}

BOOL FloodFill(HDC dc, int x, int y, COLORREF border) {
  return ExtFloodFill(dc, x, y, border, FLOODFILLBORDER);
}
