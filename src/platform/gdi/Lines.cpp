// Pens: cosmetic lines by Bresenham (end point excluded, dash styles, background in the gaps),
// wide pens as filled outlines with caps and joins.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/gdi/Internal.h"

namespace bx_gdi {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

const std::vector<int>& DashPattern(UINT style) {
  static const std::vector<int> solid;
  static const std::vector<int> dash{18, 6};
  static const std::vector<int> dot{3, 3};
  static const std::vector<int> dashDot{9, 6, 3, 6};
  static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
  static const std::vector<int> alternate{1, 1};
  switch (style & PS_STYLE_MASK) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    case PS_ALTERNATE: return alternate;
    default: return solid;
  }
}

PenInfo CurrentPen(DCObj* dc) {
  PenInfo info;
  PenObj* p = GetPen(dc->s.pen);
  if (!p) p = LookupAs<PenObj>(dc->s.pen, OBJ_EXTPEN);
  if (!p || p->dashStyle() == PS_NULL) return info;
  info.null = false;
  info.obj = p;
  info.style = p->style;
  // Wider than 2^30 draws the same pixels as 2^30 (half of it reaches past every coordinate a
  // target can have), and keeps the box arithmetic of the shapes inside int.
  info.width = std::clamp(p->width, 1, 1 << 30);
  if (!p->geometric() && p->extended) info.width = 1;
  COLORREF c = p->isDCPen ? dc->s.dcPenColor : p->colour;
  info.colour = ToPixel(c);
  info.insideFrame = p->dashStyle() == PS_INSIDEFRAME;
  return info;
}

namespace {

struct SpanSink {
  std::vector<Span>* out;
  int y = 0, x0 = 0, x1 = 0;
  bool open = false;
  void Add(int x, int yy) {
    if (open && yy == y && x == x1) {
      ++x1;
      return;
    }
    if (open && yy == y && x == x0 - 1) {
      --x0;
      return;
    }
    Flush();
    y = yy;
    x0 = x;
    x1 = x + 1;
    open = true;
  }
  void Flush() {
    if (open) out->push_back({y, x0, x1});
    open = false;
  }
};

// The dash state carried along a polyline.
struct DashState {
  const std::vector<int>* pattern = nullptr;
  size_t index = 0;
  int left = 0;
  bool On() const { return !pattern || pattern->empty() || (index % 2) == 0; }
  void Step() {
    if (!pattern || pattern->empty()) return;
    if (--left <= 0) {
      index = (index + 1) % pattern->size();
      left = (*pattern)[index];
    }
  }
  // n steps at once (the pattern repeats, so whole periods are skipped).
  void Advance(int64_t n) {
    if (!pattern || pattern->empty() || n <= 0) return;
    int64_t period = 0;
    for (int v : *pattern) period += v;
    n %= period;
    while (n-- > 0) Step();
  }
};

// Bresenham from (x0, y0) towards (x1, y1), the end point excluded. Only the steps whose
// pixels can lie inside the bounds are walked; the dash pattern still advances over the others.
// After i steps along the major axis the minor axis has stepped
//   k(i) = floor((2 * minor * i + major - 1 + tie) / (2 * major))
// times, which lets the walk start anywhere.
void CosmeticLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const Bounds& bd, DashState& dash, SpanSink& on,
                  SpanSink& gap) {
  int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = y1 > y0 ? y1 - y0 : y0 - y1;
  int64_t sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
  bool xMajor = dx >= dy;
  int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  int64_t smaj = xMajor ? sx : sy, smin = xMajor ? sy : sx;
  int64_t p0 = xMajor ? x0 : y0, q0 = xMajor ? y0 : x0;
  int64_t lo = xMajor ? bd.x0 : bd.y0, hi = xMajor ? bd.x1 : bd.y1;
  int64_t qlo = xMajor ? bd.y0 : bd.x0, qhi = xMajor ? bd.y1 : bd.x1;
  // A tie (the true line exactly between two pixels) takes the pixel with the smaller minor
  // coordinate, whichever way the line runs, so both directions give the same pixels.
  int tie = smin < 0 ? 1 : 0;
  if (major == 0) return;
  // Steps i in [0, major) with p0 + smaj * i inside [lo - 1, hi + 1].
  int64_t a, b;
  if (smaj > 0) {
    a = lo - 1 - p0;
    b = hi + 1 - p0;
  } else {
    a = p0 - (hi + 1);
    b = p0 - (lo - 1);
  }
  a = std::max<int64_t>(a, 0);
  b = std::min<int64_t>(b + 1, major);
  auto k = [&](int64_t i) { return (2 * minor * i + major - 1 + tie) / (2 * major); };
  // The minor axis must be inside too; it is monotonic in i, so trim both ends by bisection.
  auto minorAt = [&](int64_t i) { return q0 + smin * k(i); };
  auto inMinor = [&](int64_t i) { int64_t q = minorAt(i); return q >= qlo - 1 && q <= qhi + 1; };
  auto before = [&](int64_t i) {  // the minor coordinate has not reached the bounds yet at i
    int64_t q = minorAt(i);
    return smin > 0 ? q < qlo - 1 : q > qhi + 1;
  };
  if (a < b && !inMinor(a)) {
    int64_t l = a, h = b;
    while (l < h) {
      int64_t m = l + (h - l) / 2;
      if (before(m)) l = m + 1; else h = m;
    }
    a = l;
  }
  if (a < b && !inMinor(b - 1)) {
    int64_t l = a, h = b;
    while (l < h) {
      int64_t m = l + (h - l) / 2;
      if (inMinor(m)) l = m + 1; else h = m;
    }
    b = l;
  }
  if (a >= b) {
    dash.Advance(major);
    return;
  }
  dash.Advance(a);
  int64_t kk = k(a);
  int64_t err = 2 * minor - major + 2 * minor * a - 2 * major * kk;
  int64_t p = p0 + smaj * a, q = q0 + smin * kk;
  for (int64_t i = a; i < b; ++i, p += smaj) {
    int px = int(xMajor ? p : q), py = int(xMajor ? q : p);
    if (dash.On())
      on.Add(px, py);
    else
      gap.Add(px, py);
    dash.Step();
    if (err > 0 || (err == 0 && tie)) {
      q += smin;
      err -= 2 * major;
    }
    err += 2 * minor;
  }
  dash.Advance(major - b);
}

void Orient(std::vector<FPoint>& poly) {
  double a = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const FPoint& p = poly[i];
    const FPoint& q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  if (a < 0) std::reverse(poly.begin(), poly.end());
}

// Whether a piece with this box can paint a pixel inside the bounds. A closed outline that lies
// wholly beyond them winds around no pixel inside, so it can be left out or drawn coarser.
bool PieceMeets(const Bounds& b, double x0, double y0, double x1, double y1) {
  return x1 >= b.x0 - 1 && x0 <= b.x1 + 1 && y1 >= b.y0 - 1 && y0 <= b.y1 + 1;
}

void AddPiece(std::vector<FPoint> poly, const Bounds& near, std::vector<std::vector<FPoint>>& out) {
  double x0 = poly[0].x, y0 = poly[0].y, x1 = x0, y1 = y0;
  for (const FPoint& p : poly) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  if (!PieceMeets(near, x0, y0, x1, y1)) return;
  Orient(poly);
  out.push_back(std::move(poly));
}

// Round caps and joins. A circle up to kEvenCircleRadius is divided evenly, four chords a pixel
// of radius (at most 256), which keeps every chord within a hundredth of a pixel of the circle.
// A larger circle is divided by halving the turn from eight pieces: a piece whose surroundings
// (the triangle of its chord and its tangents, which holds the arc and any finer division of it)
// meet the bounds is halved down to 1/256 of the turn and then until its chord strays at most
// kCircleTolerance pixels from the circle; a piece beyond the bounds stays one chord. The
// vertices near the bounds are thus the same whatever the bounds are, so a stroke or a widened
// path cut to a window onto a picture has the picture's pixels there; and a pen of any width
// costs only the chords near the bounds (a whole circle would take about pi * sqrt(r / (2 *
// tolerance))) and a few dozen elsewhere.
constexpr double kEvenCircleRadius = 64;
constexpr double kCircleTolerance = 0.25;
constexpr int kCircleStartLevel = 3;   // 8 pieces
constexpr int kCircleEvenLevel = 8;    // 256 pieces
constexpr int kCircleDeepestLevel = 40;

// Whether the piece of the circle from the angle a0 to a1, at the level of halving whose
// pieces are n to the turn, is halved again (see above).
bool SplitsCirclePiece(double cx, double cy, double r, int level, double n, double a0, double a1,
                       const Bounds& near) {
  if (level >= kCircleDeepestLevel) return false;
  const double half = kPi / n;  // half the piece's turn
  const double sag = r * (1 - std::cos(half));
  if (level >= kCircleEvenLevel && sag <= kCircleTolerance) return false;
  const FPoint a{cx + r * std::cos(a0), cy + r * std::sin(a0)};
  const FPoint b{cx + r * std::cos(a1), cy + r * std::sin(a1)};
  const double tr = r / std::cos(half), am = (a0 + a1) / 2;
  const FPoint t{cx + tr * std::cos(am), cy + tr * std::sin(am)};
  return PieceMeets(near, std::min({a.x, b.x, t.x}), std::min({a.y, b.y, t.y}), std::max({a.x, b.x, t.x}),
                    std::max({a.y, b.y, t.y}));
}

void CirclePieces(double cx, double cy, double r, int64_t index, int level, const Bounds& near,
                  std::vector<FPoint>& out) {
  const double n = std::ldexp(1.0, level);
  const double a0 = 2 * kPi * double(index) / n, a1 = 2 * kPi * double(index + 1) / n;
  if (!SplitsCirclePiece(cx, cy, r, level, n, a0, a1, near)) {
    out.push_back({cx + r * std::cos(a0), cy + r * std::sin(a0)});
    return;
  }
  CirclePieces(cx, cy, r, index * 2, level + 1, near, out);
  CirclePieces(cx, cy, r, index * 2 + 1, level + 1, near, out);
}

void AddCircle(double cx, double cy, double r, const Bounds& near, std::vector<std::vector<FPoint>>& out) {
  if (!PieceMeets(near, cx - r, cy - r, cx + r, cy + r)) return;
  std::vector<FPoint> c;
  if (r < kEvenCircleRadius) {
    int n = std::max(8, int(r * 4));
    c.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
      double a = 2 * kPi * i / n;
      c.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
  } else {
    for (int64_t i = 0; i < (int64_t(1) << kCircleStartLevel); ++i)
      CirclePieces(cx, cy, r, i, kCircleStartLevel, near, c);
  }
  Orient(c);
  out.push_back(std::move(c));
}

// The vertices of the circle's outline, as AddCircle makes it, that lie strictly between the
// angle `from` and `from + sweep` (either sign, at most half a turn), in the order of the sweep.
// A round join or cap takes the part of the circle it needs, with the circle's own vertices, so
// that it paints what the whole circle painted there.
void CircleArcPieces(double cx, double cy, double r, int64_t index, int level, const Bounds& near, double lo,
                     double hi, std::vector<FPoint>& out) {
  const double n = std::ldexp(1.0, level);
  const double a0 = 2 * kPi * double(index) / n, a1 = 2 * kPi * double(index + 1) / n;
  if (a1 <= lo || a0 >= hi) return;
  if (!SplitsCirclePiece(cx, cy, r, level, n, a0, a1, near)) {
    if (a0 > lo && a0 < hi) out.push_back({cx + r * std::cos(a0), cy + r * std::sin(a0)});
    return;
  }
  CircleArcPieces(cx, cy, r, index * 2, level + 1, near, lo, hi, out);
  CircleArcPieces(cx, cy, r, index * 2 + 1, level + 1, near, lo, hi, out);
}

void CircleArc(double cx, double cy, double r, double from, double sweep, const Bounds& near,
               std::vector<FPoint>& out) {
  const double turn = 2 * kPi;
  double lo = sweep >= 0 ? from : from + sweep;
  lo = std::fmod(lo, turn);
  if (lo < 0) lo += turn;
  const double hi = lo + std::abs(sweep);
  const size_t first = out.size();
  if (!PieceMeets(near, cx - r, cy - r, cx + r, cy + r)) return;  // the outline stays beyond near
  if (r < kEvenCircleRadius) {
    const int n = std::max(8, int(r * 4));
    for (int64_t k = int64_t(std::floor(lo * n / turn)); double(k) * turn / n < hi; ++k) {
      const double at = turn * double(k) / n;
      if (at <= lo) continue;
      const int i = int(k % n);
      const double a = 2 * kPi * i / n;
      out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
  } else {
    // The angles past a whole turn are those from 0 on.
    for (int pass = 0; pass < 2; ++pass) {
      const double plo = pass ? lo - turn : lo, phi = pass ? hi - turn : std::min(hi, turn);
      if (phi <= std::max(plo, 0.0) && pass) break;
      for (int64_t i = 0; i < (int64_t(1) << kCircleStartLevel); ++i)
        CircleArcPieces(cx, cy, r, i, kCircleStartLevel, near, plo, phi, out);
    }
  }
  if (sweep < 0) std::reverse(out.begin() + std::ptrdiff_t(first), out.end());
}

// A wide pen along a polyline as one outline, the way it is painted: the union of a rectangle
// along each segment, the joins, and the caps. Walking the rectangles' sides in turn, one side
// forward and the other back, gives a loop that winds round every point as often as all the
// rectangles together; where two segments meet, the loop goes to the vertex and out again on
// both sides. On the outer side of a turn the join takes the place of that detour (a round
// join the arc of its circle, a mitre its corner, a bevel the straight edge). On the inner side
// the detour is left out (one edge from one rectangle's corner to the next) where the triangle
// it closes lies in both rectangles: there they wind twice, and once is enough. A curve flattened
// into segments shorter than the pen is wide keeps its detours on the inner side, which turns
// faster than its own width can follow. The loop winds the same way round every point the pen
// paints, so the winding fill gives the union; its edges number a few for each vertex, however
// wide the pen, where a circle and a rectangle for each vertex crossed every row of the pen.
// Vertices flagged smooth lie inside a flattened curve, which the pen sweeps across without a
// corner: outside the turn they are joined round whatever the pen's join. Returns true when one
// piece of the pen holds the whole of near, which then stands for all.
struct WideSegment {
  FPoint a, b;   // from and to, a square cap's reach included
  double dx, dy; // unit direction
  double len;
  double nx, ny; // the left normal, half the pen's width long
};

bool WidenFigure(UINT cap, UINT join, double h, const std::vector<FPoint>& in, const std::vector<uint8_t>* inSmooth,
                 bool closed, const Bounds& near, std::vector<std::vector<FPoint>>& out) {
  std::vector<FPoint> p;
  std::vector<uint8_t> smooth;
  p.reserve(in.size());
  smooth.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const bool sm = inSmooth && i < inSmooth->size() && (*inSmooth)[i];
    if (!p.empty() && p.back().x == in[i].x && p.back().y == in[i].y) {
      if (!sm) smooth.back() = 0;
      continue;
    }
    p.push_back(in[i]);
    smooth.push_back(sm ? 1 : 0);
  }
  if (closed)
    while (p.size() > 1 && p.back().x == p.front().x && p.back().y == p.front().y) {
      if (!smooth.back()) smooth.front() = 0;
      p.pop_back();
      smooth.pop_back();
    }
  const size_t n = p.size();
  const double x0 = near.x0 - 1.0, y0 = near.y0 - 1.0, x1 = near.x1 + 1.0, y1 = near.y1 + 1.0;
  const FPoint corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  auto diskHolds = [&](const FPoint& c, double r) {
    for (const FPoint& q : corners)
      if ((q.x - c.x) * (q.x - c.x) + (q.y - c.y) * (q.y - c.y) >= r * r) return false;
    return true;
  };
  if (n == 0) return false;
  if (n == 1) {
    if (cap == PS_ENDCAP_ROUND) {
      if (h > 0.5 && diskHolds(p[0], h - 0.5)) return true;
      AddCircle(p[0].x, p[0].y, h, near, out);
    } else if (cap == PS_ENDCAP_SQUARE) {
      if (p[0].x - h < x0 && p[0].x + h > x1 && p[0].y - h < y0 && p[0].y + h > y1) return true;
      AddPiece({{p[0].x - h, p[0].y - h}, {p[0].x + h, p[0].y - h}, {p[0].x + h, p[0].y + h}, {p[0].x - h, p[0].y + h}},
               near, out);
    }
    return false;
  }
  const size_t segs = closed ? n : n - 1;
  std::vector<WideSegment> sg(segs);
  for (size_t i = 0; i < segs; ++i) {
    WideSegment& g = sg[i];
    g.a = p[i];
    g.b = p[(i + 1) % n];
    const double dx = g.b.x - g.a.x, dy = g.b.y - g.a.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    g.dx = dx / len;
    g.dy = dy / len;
    g.nx = -g.dy * h;
    g.ny = g.dx * h;
    g.len = len;
  }
  if (!closed && cap == PS_ENDCAP_SQUARE) {
    sg.front().a = {sg.front().a.x - sg.front().dx * h, sg.front().a.y - sg.front().dy * h};
    sg.front().len += h;
    sg.back().b = {sg.back().b.x + sg.back().dx * h, sg.back().b.y + sg.back().dy * h};
    sg.back().len += h;
  }
  // A rectangle holding the whole of near, or a vertex whose whole circle the pen paints (see
  // below) holding it.
  for (const WideSegment& g : sg) {
    bool all = true;
    for (const FPoint& q : corners) {
      const double u = (q.x - g.a.x) * g.dx + (q.y - g.a.y) * g.dy;
      const double w = (q.x - g.a.x) * g.nx + (q.y - g.a.y) * g.ny;
      if (!(u > 0 && u < g.len && std::abs(w) < h * h)) {
        all = false;
        break;
      }
    }
    if (all) return true;
  }
  // Whether every join is round (or smooth) and every end round: then the loop below paints all
  // the pen does (see there), and every vertex's circle is the pen's.
  bool allRound = closed || cap == PS_ENDCAP_ROUND;
  for (size_t k = closed ? 0 : 1; allRound && k < (closed ? n : n - 1); ++k)
    allRound = join == PS_JOIN_ROUND || smooth[k];
  if (h > 0.5)
    for (size_t k = 0; k < n; ++k) {
      const bool end = !closed && (k == 0 || k + 1 == n);
      const bool circle = allRound || (end ? cap == PS_ENDCAP_ROUND : join == PS_JOIN_ROUND && !smooth[k]);
      if (circle && diskHolds(p[k], h - 0.5)) return true;
    }
  // The points of the outline at vertex k (between segments in and on) on one side (+1 the left
  // normal's, -1 the other), in the order of the polyline or backwards.
  std::vector<FPoint> jp;
  auto addJoin = [&](std::vector<FPoint>& loop, size_t k, size_t in, size_t on, int side, bool forward,
                     bool keepDetour) {
    const WideSegment& a = sg[in];
    const WideSegment& b = sg[on];
    const FPoint v = p[k];
    const double cross = a.dx * b.dy - a.dy * b.dx, dot = a.dx * b.dx + a.dy * b.dy;
    // The way the polyline turns here: +1 towards the left normal, -1 away, 0 straight on.
    const int turn = cross > 0 ? 1 : cross < 0 ? -1 : (dot < 0 ? 1 : 0);
    const FPoint tipIn{v.x + side * a.nx, v.y + side * a.ny}, tipOut{v.x + side * b.nx, v.y + side * b.ny};
    jp.clear();
    jp.push_back(tipIn);
    if (turn != 0 && turn != side) {
      // The outer side.
      if (join == PS_JOIN_ROUND || smooth[k]) {
        const double sweep = std::atan2(std::abs(cross), dot) * turn;
        CircleArc(v.x, v.y, h, std::atan2(side * a.ny, side * a.nx), sweep, near, jp);
      } else if (join == PS_JOIN_MITER && std::abs(cross) > 1e-9) {
        // The corner where the two offset edges meet, within a miter limit of 10.
        const double t = ((tipOut.x - tipIn.x) * b.dy - (tipOut.y - tipIn.y) * b.dx) / cross;
        const FPoint m{tipIn.x + a.dx * t, tipIn.y + a.dy * t};
        if (std::hypot(m.x - v.x, m.y - v.y) <= 10 * h) jp.push_back(m);
      }
    } else if (turn != 0) {
      // The inner side: the triangle of the vertex and both corners lies in both rectangles when
      // each reaches past the other's corner.
      const double reach = h * std::abs(cross) * (1 + 1e-9) + 1e-9;
      if (keepDetour || a.len < reach || b.len < reach) jp.push_back(v);
    }
    jp.push_back(tipOut);
    if (forward)
      loop.insert(loop.end(), jp.begin(), jp.end());
    else
      loop.insert(loop.end(), jp.rbegin(), jp.rend());
  };

  // The loops are cut to the box round near, one side after the other: what lies beyond a side
  // is replaced by a run along it, which winds round no point inside; runs along one side keep
  // only their ends.
  std::vector<FPoint> cut;
  auto clip = [&](std::vector<FPoint>& poly, int axis, double limit, bool below) {
    auto coord = [axis](const FPoint& q) { return axis ? q.y : q.x; };
    auto inside = [&](const FPoint& q) { return below ? coord(q) <= limit : coord(q) >= limit; };
    cut.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
      const FPoint& a = poly[(i + poly.size() - 1) % poly.size()];
      const FPoint& b = poly[i];
      const bool ia = inside(a), ib = inside(b);
      if (ia != ib) {
        const double t = (limit - coord(a)) / (coord(b) - coord(a));
        cut.push_back(axis ? FPoint{a.x + (b.x - a.x) * t, limit} : FPoint{limit, a.y + (b.y - a.y) * t});
      }
      if (ib) cut.push_back(b);
    }
    poly.swap(cut);
  };
  auto emit = [&](std::vector<FPoint>& loop) {
    clip(loop, 0, x0, false);
    clip(loop, 0, x1, true);
    clip(loop, 1, y0, false);
    clip(loop, 1, y1, true);
    auto sameEdge = [&](const FPoint& a, const FPoint& b, const FPoint& c) {
      return (a.x == x0 && b.x == x0 && c.x == x0) || (a.x == x1 && b.x == x1 && c.x == x1) ||
             (a.y == y0 && b.y == y0 && c.y == y0) || (a.y == y1 && b.y == y1 && c.y == y1);
    };
    std::vector<FPoint> q;
    q.reserve(loop.size());
    // Walked backwards: the loops are built the other way round from what Orient gives.
    for (auto it = loop.rbegin(); it != loop.rend(); ++it) {
      if (!q.empty() && q.back().x == it->x && q.back().y == it->y) continue;
      while (q.size() >= 2 && sameEdge(q[q.size() - 2], q.back(), *it)) q.pop_back();
      q.push_back(*it);
    }
    if (q.size() >= 3) out.push_back(std::move(q));
  };

  // The loop paints the rectangles and the outer part of every join, and leaves out no point
  // that lies in both rectangles next to a vertex. A join paints inside the turn too: the
  // triangle of the vertex and its rectangles' corners there (a smooth vertex, whose pen sweeps
  // across, a bevel or a mitre), or the whole circle (a round join). Where every join and end is
  // round these lie in the loop: a point within the pen's reach of a vertex has a nearest point
  // on the polyline inside a segment, or at a vertex it lies beyond on the outer side, or at a
  // round end. Otherwise the triangles that reach out of the rectangles are added, the circles of
  // round joins next to segments shorter than the pen's half width, and the circles of round
  // ends on such segments.
  auto addInnerParts = [&]() {
    if (allRound) return;
    for (size_t k = closed ? 0 : 1; k < (closed ? n : n - 1); ++k) {
      const WideSegment& a = sg[(k + segs - 1) % segs];
      const WideSegment& b = sg[k % segs];
      if (join == PS_JOIN_ROUND && !smooth[k]) {
        if (a.len < h || b.len < h) AddCircle(p[k].x, p[k].y, h, near, out);
        continue;
      }
      const double cross = a.dx * b.dy - a.dy * b.dx;
      const double reach = h * std::abs(cross) * (1 + 1e-9) + 1e-9;
      if (cross == 0 || (a.len >= reach && b.len >= reach)) continue;
      const int side = cross > 0 ? 1 : -1;
      AddPiece({p[k], {p[k].x + side * a.nx, p[k].y + side * a.ny}, {p[k].x + side * b.nx, p[k].y + side * b.ny}}, near,
               out);
    }
    if (!closed && cap == PS_ENDCAP_ROUND) {
      if (sg.front().len < h) AddCircle(p[0].x, p[0].y, h, near, out);
      if (sg.back().len < h) AddCircle(p[n - 1].x, p[n - 1].y, h, near, out);
    }
  };

  std::vector<FPoint> loop;
  if (closed) {
    // The left sides round one way, the other sides round the other; one detour is kept at the
    // first vertex, so that no point lies in every triangle left out.
    for (size_t k = 0; k < n; ++k) addJoin(loop, k, (k + n - 1) % n, k, 1, true, k == 0);
    emit(loop);
    loop.clear();
    for (size_t k = n; k-- > 0;) addJoin(loop, k, (k + n - 1) % n, k, -1, false, k == 0);
    emit(loop);
    addInnerParts();
    return false;
  }
  const WideSegment& f = sg.front();
  const WideSegment& l = sg.back();
  loop.push_back({f.a.x - f.nx, f.a.y - f.ny});
  if (cap == PS_ENDCAP_ROUND) CircleArc(f.a.x, f.a.y, h, std::atan2(-f.ny, -f.nx), -kPi, near, loop);
  loop.push_back({f.a.x + f.nx, f.a.y + f.ny});
  for (size_t k = 1; k + 1 < n; ++k) addJoin(loop, k, k - 1, k, 1, true, false);
  loop.push_back({l.b.x + l.nx, l.b.y + l.ny});
  if (cap == PS_ENDCAP_ROUND) CircleArc(l.b.x, l.b.y, h, std::atan2(l.ny, l.nx), -kPi, near, loop);
  loop.push_back({l.b.x - l.nx, l.b.y - l.ny});
  for (size_t k = n - 1; k-- > 1;) addJoin(loop, k, k - 1, k, -1, false, false);
  emit(loop);
  addInnerParts();
  return false;
}

// Splits a polyline into the "on" pieces of a dash pattern (lengths in pixels). Only the stretch
// of each segment within reach of near is walked dash by dash; the pattern is carried over the
// rest in one step, and a piece that runs out of reach ends there (whatever the pen paints around
// such an end stays beyond near). A long line through a small target costs the target's dashes.
// A piece's vertices carry the polyline's smooth flags (the ends it was cut at have none).
void DashPieces(const std::vector<FPoint>& pts, const std::vector<uint8_t>* smooth, bool closed,
                const std::vector<double>& pattern, const Bounds& near, double reach,
                std::vector<std::vector<FPoint>>& pieces, std::vector<std::vector<uint8_t>>& pieceSmooth) {
  std::vector<FPoint> p = pts;
  if (closed && !p.empty()) p.push_back(p.front());
  auto smoothAt = [&](size_t i) -> uint8_t {
    if (!smooth) return 0;
    i %= pts.size();
    return i < smooth->size() ? (*smooth)[i] : 0;
  };
  std::vector<uint8_t> curS;
  auto finish = [&](std::vector<FPoint>& cur) {
    curS.resize(cur.size(), 0);
    pieces.push_back(cur);
    pieceSmooth.push_back(curS);
  };
  double period = 0;
  for (double v : pattern) period += v;
  size_t idx = 0;
  double left = pattern[0];
  bool on = true;
  std::vector<FPoint> cur;
  if (!p.empty()) cur.push_back(p[0]);
  curS.assign(cur.size(), 0);
  const double bx0 = near.x0 - reach, by0 = near.y0 - reach, bx1 = near.x1 + reach, by1 = near.y1 + reach;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    FPoint a = p[i], b = p[i + 1];
    double dx = b.x - a.x, dy = b.y - a.y;
    double len = std::sqrt(dx * dx + dy * dy);
    auto at = [&](double pos) { return FPoint{a.x + dx * pos / len, a.y + dy * pos / len}; };
    // The stretch [t0, t1] of the segment inside the bounds grown by the reach.
    double t0 = 0, t1 = 1;
    auto within = [&](double q, double r) {  // keeps the t with q * t <= r
      if (q == 0) return r >= 0;
      if (q > 0)
        t1 = std::min(t1, r / q);
      else
        t0 = std::max(t0, r / q);
      return t0 <= t1;
    };
    const bool meets =
        within(-dx, a.x - bx0) && within(dx, bx1 - a.x) && within(-dy, a.y - by0) && within(dy, by1 - a.y);
    const double from = t0 * len, to = t1 * len;
    double pos = 0;
    // Ends the open piece at pos and carries the pattern on to the given place.
    auto skip = [&](double until) {
      if (on) {
        if (pos > 0) cur.push_back(at(pos));
        if (cur.size() > 1) finish(cur);
      }
      double d = until - pos;
      if (d < left) {
        left -= d;
      } else {
        d -= left;
        idx = (idx + 1) % pattern.size();
        d = std::fmod(d, period);
        while (d >= pattern[idx]) {
          d -= pattern[idx];
          idx = (idx + 1) % pattern.size();
        }
        left = pattern[idx] - d;
        on = idx % 2 == 0;
      }
      pos = until;
      cur.clear();
      curS.clear();
      cur.push_back(until < len ? at(until) : b);
      curS.push_back(0);
    };
    if (!meets) {
      skip(len);
      continue;
    }
    if (from > 0) skip(from);
    while (to - pos > left) {
      pos += left;
      FPoint m = at(pos);
      if (on) {
        cur.push_back(m);
        finish(cur);
      }
      cur.clear();
      curS.clear();
      cur.push_back(m);
      curS.push_back(0);
      on = !on;
      idx = (idx + 1) % pattern.size();
      left = pattern[idx];
    }
    left -= to - pos;
    pos = to;
    if (to < len) {
      skip(len);
    } else {
      cur.push_back(b);
      curS.push_back(smoothAt(i + 1));
    }
  }
  if (on && cur.size() > 1) finish(cur);
}

}  // namespace

void WidePenPolygons(const PenObj& pen, int width, const std::vector<FPoint>& pts, bool closed, const Bounds& near,
                     std::vector<std::vector<FPoint>>& out, const std::vector<uint8_t>* smooth) {
  UINT cap = pen.extended && pen.geometric() ? (pen.style & PS_ENDCAP_MASK) : PS_ENDCAP_ROUND;
  UINT join = pen.extended && pen.geometric() ? (pen.style & PS_JOIN_MASK) : PS_JOIN_ROUND;
  double h = width / 2.0;
  bool covers = false;
  UINT dash = pen.dashStyle();
  if (pen.extended && pen.geometric() && dash != PS_SOLID && dash != PS_INSIDEFRAME && dash != PS_NULL) {
    std::vector<double> pattern;
    if (dash == PS_USERSTYLE) {
      for (DWORD v : pen.userStyle) pattern.push_back(std::max<double>(v, 1));
    } else {
      for (int v : DashPattern(dash)) pattern.push_back(v / 3.0 * width);
    }
    if (pattern.size() % 2) pattern.insert(pattern.end(), pattern.begin(), pattern.end());
    // How far from its line the pen paints: half its width, a square cap's corner, a mitre's tip.
    const double reach = (join == PS_JOIN_MITER ? 10 : 1.5) * h + 2;
    std::vector<std::vector<FPoint>> pieces;
    std::vector<std::vector<uint8_t>> pieceSmooth;
    DashPieces(pts, smooth, closed, pattern, near, reach, pieces, pieceSmooth);
    for (size_t i = 0; i < pieces.size() && !covers; ++i)
      covers = WidenFigure(cap, join, h, pieces[i], &pieceSmooth[i], false, near, out);
  } else {
    covers = WidenFigure(cap, join, h, pts, smooth, closed, near, out);
  }
  if (covers) {
    // One piece of the pen holds the whole of near: the box stands for everything.
    std::vector<FPoint> box{{near.x0 - 1.0, near.y0 - 1.0}, {near.x1 + 1.0, near.y0 - 1.0},
                            {near.x1 + 1.0, near.y1 + 1.0}, {near.x0 - 1.0, near.y1 + 1.0}};
    Orient(box);
    out.clear();
    out.push_back(std::move(box));
  }
}

CurveFlattening CurveFlatteningFor(const PenInfo& pen) {
  CurveFlattening how;
  if (pen.null || !pen.obj || pen.width / 2.0 < kEvenCircleRadius) return how;
  how.tolerance = kCircleTolerance;
  const PenObj& p = *pen.obj;
  how.fineEnds = p.extended && p.geometric() &&
                 ((p.style & PS_ENDCAP_MASK) != PS_ENDCAP_ROUND || (p.style & PS_JOIN_MASK) != PS_JOIN_ROUND);
  return how;
}

void StrokeToSpans(DCObj* dc, const PenInfo& pen, const std::vector<FPoint>& pts, bool closed, StrokeSpans& out,
                   const std::vector<uint8_t>* smooth) {
  if (pen.null || pts.empty()) return;
  bool wide = pen.width > 1 || (pen.obj && pen.obj->geometric() && pen.obj->extended && pen.width > 1);
  if (!wide) {
    UINT dashStyle = pen.style & PS_STYLE_MASK;
    DashState dash;
    std::vector<int> user;
    if (dashStyle == PS_USERSTYLE && pen.obj) {
      for (DWORD v : pen.obj->userStyle) user.push_back(int(std::max<DWORD>(v, 1)));
      if (user.size() % 2) user.insert(user.end(), user.begin(), user.end());
      dash.pattern = &user;
    } else if (!DashPattern(dashStyle).empty()) {
      dash.pattern = &DashPattern(dashStyle);
    }
    if (dash.pattern) dash.left = (*dash.pattern)[0];
    SpanSink on{&out.on}, gap{&out.gap};
    size_t n = pts.size();
    size_t segs = closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
      const FPoint& a = pts[i];
      const FPoint& b = pts[(i + 1) % n];
      CosmeticLine(std::llround(a.x), std::llround(a.y), std::llround(b.x), std::llround(b.y), out.limit, dash, on,
                   gap);
    }
    on.Flush();
    gap.Flush();
    return;
  }
  std::vector<std::vector<FPoint>> polys;
  WidePenPolygons(*pen.obj, pen.width, pts, closed, out.limit, polys, smooth);
  PolygonSpans(polys, WINDING, out.on, out.limit);
}

void StrokePolyline(DCObj* dc, Target& t, const std::vector<FPoint>& pts, bool closed,
                    const std::vector<uint8_t>* smooth) {
  PenInfo pen = CurrentPen(dc);
  if (pen.null || !t.Ok()) return;
  StrokeSpans spans;
  spans.limit = DrawBounds(t);
  StrokeToSpans(dc, pen, pts, closed, spans, smooth);
  uint8_t rop = Rop2ToRop3(dc->s.rop2);
  FillSpans(t, spans.on, SolidPaint(QuantizeFor(*t.surface, pen.colour)), rop);
  if (dc->s.bkMode == OPAQUE && !spans.gap.empty())
    FillSpans(t, spans.gap, SolidPaint(QuantizeFor(*t.surface, ToPixel(dc->s.bkColor))), rop);
}

}  // namespace bx_gdi
