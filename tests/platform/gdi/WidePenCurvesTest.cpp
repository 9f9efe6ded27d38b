// Curves and arcs drawn, stroked and widened with pens of every width: the pixels the pen covers
// are painted and no others, measured against the true curve; and the outline a wide pen makes
// along a flattened curve is one loop whose edges the rasterizer meets a few times a row, however
// wide the pen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GdiTestUtil.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Internal.h"
#include "platform/gdi/Paths.h"

namespace {
constexpr int kCurveW = 128, kCurveH = 96;
constexpr COLORREF kCurveInk = RGB(0, 0, 255);
constexpr COLORREF kCurvePaper = RGB(255, 255, 255);
constexpr double kCurvePi = 3.14159265358979323846;

// The figures a drawing should cover, as polylines with a vertex every pixel or so (a chord
// strays from the curve by a hundredth of a pixel or less), with the vertices where the pen's cap
// or join decides what is painted (ends, corners) flagged.
struct TrueFigure {
  std::vector<bx_gdi::FPoint> pts;
  std::vector<bool> corner;
};

struct TrueShape {
  std::vector<TrueFigure> figures;
  void Start(double x, double y) { figures.push_back({{{x, y}}, {true}}); }
  void Line(double x, double y) {
    figures.back().pts.push_back({x, y});
    figures.back().corner.push_back(true);
  }
  void Bezier(const POINT& c1, const POINT& c2, const POINT& e) {
    TrueFigure& f = figures.back();
    const bx_gdi::FPoint p0 = f.pts.back();
    const int n = 8 + int(std::hypot(c1.x - p0.x, c1.y - p0.y) + std::hypot(c2.x - c1.x, c2.y - c1.y) +
                          std::hypot(e.x - c2.x, e.y - c2.y));
    for (int i = 1; i <= n; ++i) {
      const double t = double(i) / n, u = 1 - t;
      f.pts.push_back({u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * e.x,
                       u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * e.y});
      f.corner.push_back(i == n);
    }
  }
  // The arc of the ellipse in the box (pixel-centre geometry, as the drawing calls take it),
  // counter-clockwise from the radial through (xs, ys) to the radial through (xe, ye).
  void Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye, bool startFigure) {
    const double cx = (l + r - 1) / 2.0, cy = (t + b - 1) / 2.0, rx = (r - l - 1) / 2.0, ry = (b - t - 1) / 2.0;
    const double a0 = std::atan2(-(ys - cy) * rx, (xs - cx) * ry);
    double a1 = std::atan2(-(ye - cy) * rx, (xe - cx) * ry);
    if (a1 <= a0) a1 += 2 * kCurvePi;
    const double x0 = cx + rx * std::cos(a0), y0 = cy - ry * std::sin(a0);
    if (startFigure)
      Start(x0, y0);
    else
      Line(x0, y0);
    TrueFigure& f = figures.back();
    const int n = int((rx + ry) * (a1 - a0)) + 8;
    for (int i = 1; i <= n; ++i) {
      const double a = a0 + (a1 - a0) * i / n;
      f.pts.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
      f.corner.push_back(i == n);
    }
  }
  void Close() {
    const bx_gdi::FPoint a = figures.back().pts.front();
    Line(a.x, a.y);
  }

  // The distance from the point to the figures, and whether the nearest point lies within a
  // pixel of a flagged vertex (where a flat cap or a bevel cuts across).
  double Distance(double x, double y, bool* atCorner) const {
    double best = 1e300;
    bx_gdi::FPoint nearest{0, 0};
    for (const TrueFigure& f : figures)
      for (size_t i = 0; i + 1 < f.pts.size(); ++i) {
        const bx_gdi::FPoint& a = f.pts[i];
        const bx_gdi::FPoint& b = f.pts[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
        const double px = a.x + dx * t, py = a.y + dy * t, d = (px - x) * (px - x) + (py - y) * (py - y);
        if (d < best) {
          best = d;
          nearest = {px, py};
        }
      }
    *atCorner = false;
    for (const TrueFigure& f : figures)
      for (size_t i = 0; i < f.pts.size(); ++i)
        if (f.corner[i] && std::hypot(f.pts[i].x - nearest.x, f.pts[i].y - nearest.y) <= 1) *atCorner = true;
    return std::sqrt(best);
  }
};

// A curve of three Bezier segments across the picture with a tight loop and sharp bends, where
// a wide pen's inner side turns faster than the pen can follow.
const POINT kCurvePoints[] = {{6, 88}, {30, -30}, {70, 150}, {64, 48}, {58, 0}, {130, 20}, {108, 60},
                              {90, 92}, {20, 70}, {40, 30}};

void CurveFigure(HDC dc) {
  PolyBezier(dc, kCurvePoints, 10);
}
TrueShape CurveShape(bool closed) {
  TrueShape s;
  s.Start(kCurvePoints[0].x, kCurvePoints[0].y);
  for (int i = 1; i + 2 < 10; i += 3) s.Bezier(kCurvePoints[i], kCurvePoints[i + 1], kCurvePoints[i + 2]);
  if (closed) s.Close();
  return s;
}

struct CurveDrawing {
  const char* name;
  std::function<void(HDC)> draw;
  TrueShape shape;
};

std::vector<CurveDrawing> CurveDrawings() {
  std::vector<CurveDrawing> d;
  d.push_back({"PolyBezier", [](HDC dc) { CurveFigure(dc); }, CurveShape(false)});
  d.push_back({"StrokePath",
               [](HDC dc) {
                 BeginPath(dc);
                 CurveFigure(dc);
                 EndPath(dc);
                 StrokePath(dc);
               },
               CurveShape(false)});
  d.push_back({"WidenPath and FillPath",
               [](HDC dc) {
                 BeginPath(dc);
                 CurveFigure(dc);
                 EndPath(dc);
                 WidenPath(dc);
                 TGdiObject<HBRUSH> ink(CreateSolidBrush(kCurveInk));
                 TSelectObject brush(dc, ink.Get());
                 SetPolyFillMode(dc, WINDING);
                 FillPath(dc);
               },
               CurveShape(false)});
  d.push_back({"StrokeAndFillPath closed",
               [](HDC dc) {
                 BeginPath(dc);
                 CurveFigure(dc);
                 CloseFigure(dc);
                 EndPath(dc);
                 StrokeAndFillPath(dc);
               },
               CurveShape(true)});
  TrueShape arc;
  arc.Arc(20, 10, 100, 90, 100, 10, 20, 30, true);
  d.push_back({"Arc", [](HDC dc) { Arc(dc, 20, 10, 100, 90, 100, 10, 20, 30); }, arc});
  TrueShape arcTo;
  arcTo.Start(4, 90);
  arcTo.Arc(30, 20, 120, 70, 40, 80, 120, 20, false);
  d.push_back({"ArcTo",
               [](HDC dc) {
                 MoveToEx(dc, 4, 90, nullptr);
                 ArcTo(dc, 30, 20, 120, 70, 40, 80, 120, 20);
               },
               arcTo});
  TrueShape chord;
  chord.Arc(10, 20, 110, 80, 110, 30, 10, 30, true);
  chord.Close();
  d.push_back({"Chord", [](HDC dc) { Chord(dc, 10, 20, 110, 80, 110, 30, 10, 30); }, chord});
  TrueShape pie;
  pie.Arc(24, 8, 104, 88, 104, 70, 100, 8, true);
  pie.Line(63.5, 47.5);
  pie.Close();
  d.push_back({"Pie", [](HDC dc) { Pie(dc, 24, 8, 104, 88, 104, 70, 100, 8); }, pie});
  return d;
}

struct CurvePen {
  const char* name;
  int width;
  std::function<HPEN(int)> make;
  bool roundEnds;  // round caps and joins: every point within half the width is painted
};

std::vector<CurvePen> CurvePens() {
  auto plain = [](int w) { return CreatePen(PS_SOLID, w, kCurveInk); };
  auto flatBevel = [](int w) {
    LOGBRUSH lb{BS_SOLID, kCurveInk, 0};
    return ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_BEVEL, DWORD(w), &lb, 0, nullptr);
  };
  auto geometricRound = [](int w) {
    LOGBRUSH lb{BS_SOLID, kCurveInk, 0};
    return ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND, DWORD(w), &lb, 0, nullptr);
  };
  return {{"5", 5, plain, true},           {"24", 24, plain, true},        {"61", 61, plain, true},
          {"150", 150, plain, true},       {"301", 301, plain, true},      {"1000", 1000, plain, true},
          {"10000", 10000, plain, true},   {"geometric round 180", 180, geometricRound, true},
          {"flat bevel 9", 9, flatBevel, false}, {"flat bevel 150", 150, flatBevel, false}};
}
}  // namespace

// Every pixel nearer the curve than half the pen's width (less a tolerance for the flattening of
// the curve and of the pen's round ends) is painted, and none farther than half the width and
// the tolerance. A pen with flat caps and bevelled joins paints within the same distance, and
// everything near the curve away from its ends and corners.
TEST(WidePenCurves, PaintWhatThePenCoversAtEveryWidth) {
  constexpr double kTolerance = 0.75;
  const std::vector<CurvePen> pens = CurvePens();
  for (const CurveDrawing& d : CurveDrawings()) {
    // The distances, once for the drawing.
    std::vector<double> dist(size_t(kCurveW * kCurveH));
    std::vector<char> atCorner(dist.size());
    for (int y = 0; y < kCurveH; ++y)
      for (int x = 0; x < kCurveW; ++x) {
        bool corner = false;
        dist[size_t(y * kCurveW + x)] = d.shape.Distance(x, y, &corner);
        atCorner[size_t(y * kCurveW + x)] = corner;
      }
    for (const CurvePen& p : pens) {
      TestCanvas cv(kCurveW, kCurveH, kCurvePaper);
      {
        TGdiObject<HPEN> pen(p.make(p.width));
        TSelectObject penSel(cv.dc, pen.Get());
        TSelectObject brushSel(cv.dc, GetStockObject(NULL_BRUSH));
        d.draw(cv.dc);
      }
      const double h = p.width / 2.0;
      int wrong = 0;
      std::string first;
      for (int y = 0; y < kCurveH; ++y)
        for (int x = 0; x < kCurveW; ++x) {
          const size_t i = size_t(y * kCurveW + x);
          const bool painted = cv.At(x, y) != kCurvePaper;
          const bool mustPaint = dist[i] < h - kTolerance && (p.roundEnds || !atCorner[i]);
          const bool mustNot = dist[i] > h + kTolerance;
          if ((mustPaint && !painted) || (mustNot && painted)) {
            if (wrong++ == 0)
              first = std::to_string(x) + "," + std::to_string(y) + (painted ? " painted" : " left") +
                      " at distance " + std::to_string(dist[i]);
          }
        }
      EXPECT_EQ(wrong, 0) << d.name << " with pen " << p.name << ": first " << first;
    }
  }
}

namespace {
// How many times the rows of the box meet the edges of the outlines: the work of the winding
// rasterizer that paints them.
long RowCrossings(const std::vector<std::vector<bx_gdi::FPoint>>& polys, const bx_gdi::Bounds& b) {
  long n = 0;
  for (const auto& poly : polys)
    for (size_t i = 0; i < poly.size(); ++i) {
      const bx_gdi::FPoint& p = poly[i];
      const bx_gdi::FPoint& q = poly[(i + 1) % poly.size()];
      const double lo = std::max(std::ceil(std::min(p.y, q.y)), double(b.y0));
      const double hi = std::min(std::ceil(std::max(p.y, q.y)), double(b.y1));
      if (hi > lo) n += long(hi - lo);
    }
  return n;
}
}  // namespace

// Along a flattened curve a wide pen makes one outline (two for a closed figure), not a piece for
// every chord, and its edges cross the rows of the target a few hundred times a row at most,
// whether the pen is narrower than the curve's bends or far wider (a circle and a rectangle for
// every chord crossed them thousands of times): painting it costs the target's rows.
TEST(WidePenCurves, OutlineOfACurveIsOneLoopWhateverThePensWidth) {
  using namespace bx_gdi;
  const Bounds near{0, 0, 1000, 750};
  // A river of 40 Bezier segments across the target with hairpin bends, and an arc as a pie or
  // chord closes it.
  struct Case {
    const char* name;
    int width;
    bool closed;
  } cases[] = {{"river, pen 100", 100, false}, {"river, pen 300", 300, false}, {"river, pen 1000", 1000, false},
               {"arc, pen 100", 100, true},    {"arc, pen 300", 300, true},    {"arc, pen 1000", 1000, true}};
  for (const Case& c : cases) {
    PenObj pen;
    pen.width = c.width;
    PenInfo info;
    info.null = false;
    info.width = c.width;
    info.obj = &pen;
    std::vector<FPoint> pts;
    std::vector<uint8_t> smooth;
    if (c.closed) {
      ArcPoints(100, 100, 900, 650, 900, 375, 100, 600, pts, CurveFlatteningFor(info));
      MarkCurve(smooth, 1, pts.size());
    } else {
      // Flattened for the pen, as a stroke or a widened path does.
      pts = {{0, 375}};
      for (int k = 0; k < 40; ++k) {
        const double x = 25.0 * k, dy = (k % 2 ? 1 : -1) * 160.0;
        const size_t from = pts.size();
        const FPoint start = pts.back();
        FlattenBezier(start, {x + 8, 375 + dy}, {x + 17, 375 + dy}, {x + 25, 375}, pts, CurveFlatteningFor(info));
        MarkCurve(smooth, from, pts.size());
      }
    }
    std::vector<std::vector<FPoint>> polys;
    WidePenPolygons(pen, c.width, pts, c.closed, near, polys, &smooth);
    EXPECT_EQ(polys.size(), c.closed ? 2u : 1u) << c.name;
    EXPECT_LE(RowCrossings(polys, near), 256L * (near.y1 - near.y0)) << c.name << ", " << pts.size() << " points";
  }
}

namespace {
// The pieces a geometric pen with flat caps paints along a polyline: a rectangle for each
// segment and at each vertex the triangle inside the turn and, outside it, the mitre (within the
// limit of ten half widths) or the bevel. All convex, wound one way.
std::vector<std::vector<bx_gdi::FPoint>> FlatCapPieces(const std::vector<bx_gdi::FPoint>& pts, bool closed, double h,
                                                       bool mitre) {
  using bx_gdi::FPoint;
  std::vector<std::vector<FPoint>> out;
  const size_t n = pts.size(), segs = closed ? n : n - 1;
  auto unit = [&](size_t i) {
    const FPoint a = pts[i], b = pts[(i + 1) % n];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    return FPoint{(b.x - a.x) / len, (b.y - a.y) / len};
  };
  for (size_t i = 0; i < segs; ++i) {
    const FPoint a = pts[i], b = pts[(i + 1) % n], d = unit(i);
    out.push_back({{a.x - d.y * h, a.y + d.x * h}, {b.x - d.y * h, b.y + d.x * h}, {b.x + d.y * h, b.y - d.x * h},
                   {a.x + d.y * h, a.y - d.x * h}});
  }
  for (size_t k = closed ? 0 : 1; k < (closed ? n : n - 1); ++k) {
    const FPoint v = pts[k], d1 = unit((k + n - 1) % n), d2 = unit(k);
    const double cross = d1.x * d2.y - d1.y * d2.x;
    if (cross == 0) continue;
    for (int side = -1; side <= 1; side += 2) {
      const FPoint a{v.x - d1.y * h * side, v.y + d1.x * h * side}, b{v.x - d2.y * h * side, v.y + d2.x * h * side};
      const bool outer = (cross > 0) != (side > 0);
      const double t = ((b.x - a.x) * d2.y - (b.y - a.y) * d2.x) / cross;
      const FPoint m{a.x + d1.x * t, a.y + d1.y * t};
      if (outer && mitre && std::hypot(m.x - v.x, m.y - v.y) <= 10 * h)
        out.push_back({v, a, m, b});
      else
        out.push_back({v, a, b});
    }
  }
  for (auto& p : out) {
    double area = 0;
    for (size_t i = 0; i < p.size(); ++i)
      area += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    if (area < 0) std::reverse(p.begin(), p.end());
  }
  return out;
}

// Whether the point lies inside the convex piece by at least the margin (a negative margin: no
// farther outside than that).
bool InsideBy(const std::vector<bx_gdi::FPoint>& piece, double x, double y, double margin) {
  for (size_t i = 0; i < piece.size(); ++i) {
    const bx_gdi::FPoint& a = piece[i];
    const bx_gdi::FPoint& b = piece[(i + 1) % piece.size()];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len == 0) continue;
    if (((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) / len < margin) return false;
  }
  return true;
}
}  // namespace

// A mitre or a bevel joins two segments on the outer side of their turn; inside it the segments'
// own rectangles meet. Next to a segment shorter than the pen is wide, no mitre reaches out on
// the inner side (one painted a wedge there, a pen's width beyond the line).
TEST(WidePenCurves, PolylineJoinsPaintOnlyThePensPieces) {
  using bx_gdi::FPoint;
  const struct {
    const char* name;
    std::vector<FPoint> pts;
    bool closed;
    int width;
    UINT join;
  } cases[] = {
      {"mitres by a short segment", {{30, 85}, {130, 60}, {131, 61}, {150, 40}}, false, 100, PS_JOIN_MITER},
      {"bevels by a short segment", {{30, 85}, {130, 60}, {131, 61}, {150, 40}}, false, 60, PS_JOIN_BEVEL},
      {"mitred star", {{90, 2}, {104, 40}, {72, 16}, {110, 16}, {78, 40}}, true, 30, PS_JOIN_MITER},
      {"bevelled zigzag", {{5, 10}, {40, 60}, {44, 12}, {48, 70}, {120, 20}}, false, 41, PS_JOIN_BEVEL},
  };
  for (const auto& c : cases) {
    TestCanvas cv(kCurveW + 32, kCurveH + 48, kCurvePaper);
    {
      LOGBRUSH lb{BS_SOLID, kCurveInk, 0};
      TGdiObject<HPEN> pen(
          ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | c.join, DWORD(c.width), &lb, 0, nullptr));
      TSelectObject penSel(cv.dc, pen.Get());
      TSelectObject brushSel(cv.dc, GetStockObject(NULL_BRUSH));
      std::vector<POINT> pts;
      for (const FPoint& p : c.pts) pts.push_back({LONG(p.x), LONG(p.y)});
      if (c.closed)
        Polygon(cv.dc, pts.data(), int(pts.size()));
      else
        Polyline(cv.dc, pts.data(), int(pts.size()));
    }
    const auto pieces = FlatCapPieces(c.pts, c.closed, c.width / 2.0, c.join == PS_JOIN_MITER);
    int wrong = 0;
    std::string first;
    for (int y = 0; y < cv.h; ++y)
      for (int x = 0; x < cv.w; ++x) {
        bool surely = false, maybe = false;
        for (const auto& p : pieces) {
          surely = surely || InsideBy(p, x, y, 0.5);
          maybe = maybe || InsideBy(p, x, y, -0.5);
        }
        const bool painted = cv.At(x, y) != kCurvePaper;
        if ((surely && !painted) || (!maybe && painted))
          if (wrong++ == 0) first = std::to_string(x) + "," + std::to_string(y) + (painted ? " painted" : " left");
      }
    EXPECT_EQ(wrong, 0) << c.name << ": first " << first;
  }
}
