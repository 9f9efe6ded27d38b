// Paths of a device context: recording figures between BeginPath and EndPath, and stroking,
// filling, widening and turning them into regions.

#include "platform/gdi/Paths.h"

#include <cmath>

#include "platform/gdi/Internal.h"
#include "platform/gdi/Regions.h"

using namespace bx_gdi;

namespace bx_gdi {

bool PathActive(DCObj* dc) { return dc->inPath; }

void PathMoveTo(DCObj* dc, double x, double y) {
  auto& pts = dc->path.points;
  // A move right after a move replaces it.
  if (!pts.empty() && pts.back().type == PT_MOVETO) pts.pop_back();
  pts.push_back({x, y, PT_MOVETO});
  dc->path.figureOpen = true;
}

namespace {
void EnsureFigure(DCObj* dc) {
  if (dc->path.figureOpen) return;
  POINT p = LogToDev(dc, dc->s.current.x, dc->s.current.y);
  if (!dc->path.points.empty() && !(dc->path.points.back().type & PT_CLOSEFIGURE)) {
    // Continue from the last point of the previous figure.
    const PathPoint& last = dc->path.points.back();
    dc->path.points.push_back({last.x, last.y, PT_MOVETO});
  } else {
    dc->path.points.push_back({double(p.x), double(p.y), PT_MOVETO});
  }
  dc->path.figureOpen = true;
}
}  // namespace

void PathLineTo(DCObj* dc, double x, double y) {
  EnsureFigure(dc);
  dc->path.points.push_back({x, y, PT_LINETO});
}

void PathBezierTo(DCObj* dc, const FPoint& c1, const FPoint& c2, const FPoint& e) {
  EnsureFigure(dc);
  dc->path.points.push_back({c1.x, c1.y, PT_BEZIERTO});
  dc->path.points.push_back({c2.x, c2.y, PT_BEZIERTO});
  dc->path.points.push_back({e.x, e.y, PT_BEZIERTO});
}

void PathClose(DCObj* dc) {
  auto& pts = dc->path.points;
  if (!dc->path.figureOpen || pts.empty()) return;
  pts.back().type |= PT_CLOSEFIGURE;
  dc->path.figureOpen = false;
}

void PathAddPolygon(DCObj* dc, const std::vector<FPoint>& pts) {
  if (pts.empty()) return;
  PathMoveTo(dc, pts[0].x, pts[0].y);
  for (size_t i = 1; i < pts.size(); ++i) PathLineTo(dc, pts[i].x, pts[i].y);
  PathClose(dc);
}

}  // namespace bx_gdi

namespace {

struct Figure {
  std::vector<FPoint> pts;
  std::vector<uint8_t> smooth;  // the points inside a curve
  bool closed = false;
};

// The path's figures with curves flattened (as a pen takes them, see CurveFlatteningFor), moved
// by (dx, dy).
std::vector<Figure> Figures(const Path& path, double dx, double dy, const CurveFlattening& how = {}) {
  std::vector<Figure> out;
  const auto& p = path.points;
  for (size_t i = 0; i < p.size(); ++i) {
    BYTE type = p[i].type & ~PT_CLOSEFIGURE;
    if (type == PT_MOVETO || out.empty()) {
      out.push_back({});
      out.back().pts.push_back({p[i].x + dx, p[i].y + dy});
    } else if (type == PT_LINETO) {
      out.back().pts.push_back({p[i].x + dx, p[i].y + dy});
    } else if (type == PT_BEZIERTO && i + 2 < p.size()) {
      Figure& f = out.back();
      FPoint start = f.pts.back();
      const size_t from = f.pts.size();
      FlattenBezier(start, {p[i].x + dx, p[i].y + dy}, {p[i + 1].x + dx, p[i + 1].y + dy},
                    {p[i + 2].x + dx, p[i + 2].y + dy}, f.pts, how);
      MarkCurve(f.smooth, from, f.pts.size());
      i += 2;
    }
    if (p[i].type & PT_CLOSEFIGURE) out.back().closed = true;
  }
  for (Figure& f : out) f.smooth.resize(f.pts.size(), 0);
  return out;
}

// The closed path waiting for a path call, or nullptr.
DCObj* ReadyDC(HDC dc) {
  DCObj* d = GetDC(dc);
  if (!d || d->inPath || !d->pathReady) return nullptr;
  return d;
}

void Discard(DCObj* d) {
  d->path = Path{};
  d->pathReady = false;
}

std::vector<Span> FillSpansOf(const std::vector<Figure>& figs, int mode, const Bounds& bounds = Bounds{}) {
  std::vector<std::vector<FPoint>> polys;
  for (const auto& f : figs) polys.push_back(f.pts);
  std::vector<Span> spans;
  PolygonSpans(polys, mode, spans, bounds);
  return spans;
}

}  // namespace

BOOL BeginPath(HDC dc) {
  DCObj* d = GetDC(dc);
  if (!d) return FALSE;
  d->path = Path{};
  d->inPath = true;
  d->pathReady = false;
  return TRUE;
}

BOOL EndPath(HDC dc) {
  DCObj* d = GetDC(dc);
  if (!d || !d->inPath) return FALSE;
  d->inPath = false;
  d->pathReady = true;
  d->path.figureOpen = false;
  return TRUE;
}

BOOL AbortPath(HDC dc) {
  DCObj* d = GetDC(dc);
  if (!d) return FALSE;
  d->inPath = false;
  Discard(d);
  return TRUE;
}

BOOL CloseFigure(HDC dc) {
  DCObj* d = GetDC(dc);
  if (!d || !d->inPath || !d->path.figureOpen) return FALSE;
  PathClose(d);
  return TRUE;
}

BOOL FillPath(HDC dc) {
  DCObj* d = ReadyDC(dc);
  if (!d) return FALSE;
  Target t = MakeTarget(d);
  if (t.Ok()) {
    auto spans = FillSpansOf(Figures(d->path, t.dx, t.dy), d->s.fillMode, DrawBounds(t));
    Paint brush = ResolveBrush(d, d->s.brush, t);
    FillSpans(t, spans, brush, Rop2ToRop3(d->s.rop2));
  }
  Discard(d);
  return TRUE;
}

BOOL StrokePath(HDC dc) {
  DCObj* d = ReadyDC(dc);
  if (!d) return FALSE;
  Target t = MakeTarget(d);
  if (t.Ok()) {
    StrokeSpans stroke;
    PenInfo pen = CurrentPen(d);
    stroke.limit = DrawBounds(t);
    for (const auto& f : Figures(d->path, t.dx, t.dy, CurveFlatteningFor(pen)))
      StrokeToSpans(d, pen, f.pts, f.closed, stroke, &f.smooth);
    DrawShape(d, t, nullptr, stroke);
  }
  Discard(d);
  return TRUE;
}

BOOL StrokeAndFillPath(HDC dc) {
  DCObj* d = ReadyDC(dc);
  if (!d) return FALSE;
  Target t = MakeTarget(d);
  if (t.Ok()) {
    PenInfo pen = CurrentPen(d);
    auto fill = FillSpansOf(Figures(d->path, t.dx, t.dy), d->s.fillMode, DrawBounds(t));
    StrokeSpans stroke;
    stroke.limit = DrawBounds(t);
    // Filling closes every figure, and so does the outline.
    for (const auto& f : Figures(d->path, t.dx, t.dy, CurveFlatteningFor(pen)))
      StrokeToSpans(d, pen, f.pts, true, stroke, &f.smooth);
    DrawShape(d, t, &fill, stroke);
  }
  Discard(d);
  return TRUE;
}

BOOL FlattenPath(HDC dc) {
  DCObj* d = ReadyDC(dc);
  if (!d) return FALSE;
  auto figs = Figures(d->path, 0, 0);
  d->path = Path{};
  for (const auto& f : figs) {
    PathMoveTo(d, f.pts[0].x, f.pts[0].y);
    for (size_t i = 1; i < f.pts.size(); ++i) PathLineTo(d, f.pts[i].x, f.pts[i].y);
    if (f.closed) PathClose(d);
  }
  d->path.figureOpen = false;
  return TRUE;
}

namespace {
// How far beyond what the DC shows a widened path or a clip path reaches: a widened outline is
// cut there, so that a pen of up to about twenty pixels that strokes the outline afterwards (the
// casing of a cased line) leaves the cut out of sight.
constexpr int kShownMargin = 16;

// A memory DC still holding its stock one-pixel bitmap shows nothing of its own: an outline or a
// region made there is made to be read back or hit-tested, and is kept whole (within the
// rasterizer's own bounds).
bool ShowsNothing(DCObj* d) { return !DCSurface(d) || (d->memDC && d->s.bitmap == DefaultMonoBitmap()); }

// The device area a widened path is made for: what the DC can show (its surface within its
// visible region and clip) grown by the margin.
Bounds WidenBounds(DCObj* d) {
  Target t = MakeTarget(d);
  if (!t.Ok() || ShowsNothing(d)) return Bounds{};
  Bounds b = DrawBounds(t, kShownMargin);
  b.x0 -= t.dx;
  b.x1 -= t.dx;
  b.y0 -= t.dy;
  b.y1 -= t.dy;
  return b;
}

HRGN PathRegion(DCObj* d, const Bounds& bounds) {
  auto spans = FillSpansOf(Figures(d->path, 0, 0), d->s.fillMode, bounds);
  Discard(d);
  auto o = std::make_unique<RegionObj>();
  o->rgn = RegionFromSpans(spans);
  return static_cast<HRGN>(AddObject(std::move(o)));
}
}  // namespace

BOOL WidenPath(HDC dc) {
  DCObj* d = ReadyDC(dc);
  if (!d) return FALSE;
  PenInfo pen = CurrentPen(d);
  if (pen.null || !pen.obj) return FALSE;
  auto figs = Figures(d->path, 0, 0, CurveFlatteningFor(pen));
  // Widened as a stroke into this DC would paint: only what can show is made, with curves as
  // fine as the DC's pixels, so the work follows the DC's size, not the pen's.
  const Bounds bounds = WidenBounds(d);
  std::vector<std::vector<FPoint>> polys;
  for (const auto& f : figs) WidePenPolygons(*pen.obj, pen.width, f.pts, f.closed, bounds, polys, &f.smooth);
  d->path = Path{};
  // The widened outline: the contours of the union of the pen's pieces, so that filling gives the
  // painted pixels and stroking draws only the outer edge.
  std::vector<Span> spans;
  PolygonSpans(polys, WINDING, spans, bounds);
  std::vector<std::vector<FPoint>> loops;
  RegionContours(RegionFromSpans(spans), loops);
  for (const auto& loop : loops) PathAddPolygon(d, loop);
  d->path.figureOpen = false;
  return TRUE;
}

HRGN PathToRegion(HDC dc) {
  DCObj* d = ReadyDC(dc);
  if (!d) return nullptr;
  return PathRegion(d, Bounds{});
}

BOOL SelectClipPath(HDC dc, int mode) {
  DCObj* d = ReadyDC(dc);
  if (!d) return FALSE;
  // A clip counts only where the DC has pixels: the path's region is made within its surface (a
  // margin beyond), whatever the present clip, so that every mode combines it as the whole.
  Bounds bounds;
  if (!ShowsNothing(d)) {
    const RECT r = DeviceBounds(d);
    bounds = Bounds{r.left - kShownMargin, r.top - kShownMargin, r.right + kShownMargin, r.bottom + kShownMargin};
  }
  HRGN r = PathRegion(d, bounds);
  int k = ExtSelectClipRgn(dc, r, mode);
  DeleteObject(r);
  return k != ERROR ? TRUE : FALSE;
}

int GetPath(HDC dc, POINT* points, BYTE* types, int count) {
  DCObj* d = GetDC(dc);
  if (!d || d->inPath) return -1;
  int n = int(d->path.points.size());
  if (count == 0) return n;
  if (count < n || !points || !types) return -1;
  int ox = d->s.windowOrg.x - d->s.viewportOrg.x, oy = d->s.windowOrg.y - d->s.viewportOrg.y;
  for (int i = 0; i < n; ++i) {
    const PathPoint& p = d->path.points[size_t(i)];
    points[i] = {LONG(std::lround(p.x)) + ox, LONG(std::lround(p.y)) + oy};
    types[i] = p.type;
  }
  return n;
}

bool DC_InPath(HDC dc) {
  DCObj* d = GetDC(dc);
  return d && d->inPath;
}

namespace {
BOOL AppendOutline(HDC dc, const POINT* points, const BYTE* types, int count, double scale) {
  DCObj* d = GetDC(dc);
  if (!d || !d->inPath || !points || !types || count < 0) return FALSE;
  // Validate first so that a bad list adds nothing.
  for (int i = 0; i < count; ++i) {
    BYTE t = types[i] & ~PT_CLOSEFIGURE;
    if (t != PT_MOVETO && t != PT_LINETO && t != PT_BEZIERTO) return FALSE;
    if (t == PT_BEZIERTO) {
      if (i + 2 >= count || (types[i + 1] & ~PT_CLOSEFIGURE) != PT_BEZIERTO ||
          (types[i + 2] & ~PT_CLOSEFIGURE) != PT_BEZIERTO)
        return FALSE;
      i += 2;
    }
  }
  double ox = d->s.viewportOrg.x - d->s.windowOrg.x, oy = d->s.viewportOrg.y - d->s.windowOrg.y;
  auto dev = [&](int i) { return FPoint{points[i].x * scale + ox, points[i].y * scale + oy}; };
  for (int i = 0; i < count; ++i) {
    BYTE t = types[i] & ~PT_CLOSEFIGURE;
    FPoint p = dev(i);
    if (t == PT_MOVETO) {
      PathMoveTo(d, p.x, p.y);
    } else if (t == PT_LINETO) {
      PathLineTo(d, p.x, p.y);
    } else {
      PathBezierTo(d, p, dev(i + 1), dev(i + 2));
      i += 2;
    }
    if (types[i] & PT_CLOSEFIGURE) PathClose(d);
  }
  return TRUE;
}
}  // namespace

BOOL DC_AppendPathOutline(HDC dc, const POINT* points, const BYTE* types, int count) {
  return AppendOutline(dc, points, types, count, 1.0);
}

BOOL DC_AppendPathOutline64(HDC dc, const POINT* points64, const BYTE* types, int count) {
  return AppendOutline(dc, points64, types, count, 1.0 / 64.0);
}
