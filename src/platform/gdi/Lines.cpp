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

void CirclePieces(double cx, double cy, double r, int64_t index, int level, const Bounds& near,
                  std::vector<FPoint>& out) {
  const double n = std::ldexp(1.0, level);
  const double a0 = 2 * kPi * double(index) / n, a1 = 2 * kPi * double(index + 1) / n;
  const FPoint a{cx + r * std::cos(a0), cy + r * std::sin(a0)};
  bool split = false;
  if (level < kCircleDeepestLevel) {
    const double half = kPi / n;  // half the piece's turn
    const double sag = r * (1 - std::cos(half));
    if (level < kCircleEvenLevel || sag > kCircleTolerance) {
      const FPoint b{cx + r * std::cos(a1), cy + r * std::sin(a1)};
      const double tr = r / std::cos(half), am = (a0 + a1) / 2;
      const FPoint t{cx + tr * std::cos(am), cy + tr * std::sin(am)};
      split = PieceMeets(near, std::min({a.x, b.x, t.x}), std::min({a.y, b.y, t.y}), std::max({a.x, b.x, t.x}),
                         std::max({a.y, b.y, t.y}));
    }
  }
  if (!split) {
    out.push_back(a);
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

void WidenOpen(UINT cap, UINT join, double h, const std::vector<FPoint>& pts, bool closed, const Bounds& near,
               std::vector<std::vector<FPoint>>& out) {
  size_t n = pts.size();
  if (n == 0) return;
  if (n == 1 || (n == 2 && pts[0].x == pts[1].x && pts[0].y == pts[1].y)) {
    if (cap == PS_ENDCAP_ROUND) AddCircle(pts[0].x, pts[0].y, h, near, out);
    else if (cap == PS_ENDCAP_SQUARE)
      AddPiece({{pts[0].x - h, pts[0].y - h}, {pts[0].x + h, pts[0].y - h}, {pts[0].x + h, pts[0].y + h},
                {pts[0].x - h, pts[0].y + h}},
               near, out);
    return;
  }
  size_t segs = closed ? n : n - 1;
  for (size_t i = 0; i < segs; ++i) {
    FPoint a = pts[i], b = pts[(i + 1) % n];
    double dx = b.x - a.x, dy = b.y - a.y;
    double len = std::sqrt(dx * dx + dy * dy);
    if (len == 0) continue;
    double ux = dx / len, uy = dy / len;
    double nx = -uy * h, ny = ux * h;
    FPoint s = a, e = b;
    if (!closed && cap == PS_ENDCAP_SQUARE) {
      if (i == 0) s = {a.x - ux * h, a.y - uy * h};
      if (i == segs - 1) e = {b.x + ux * h, b.y + uy * h};
    }
    AddPiece({{s.x + nx, s.y + ny}, {e.x + nx, e.y + ny}, {e.x - nx, e.y - ny}, {s.x - nx, s.y - ny}}, near, out);
  }
  // Caps.
  if (!closed && cap == PS_ENDCAP_ROUND) {
    AddCircle(pts[0].x, pts[0].y, h, near, out);
    AddCircle(pts[n - 1].x, pts[n - 1].y, h, near, out);
  }
  // Joins.
  size_t first = closed ? 0 : 1, last = closed ? n : n - 1;
  for (size_t i = first; i < last; ++i) {
    FPoint v = pts[i];
    FPoint p = pts[(i + n - 1) % n], q = pts[(i + 1) % n];
    if (join == PS_JOIN_ROUND) {
      AddCircle(v.x, v.y, h, near, out);
      continue;
    }
    double d1x = v.x - p.x, d1y = v.y - p.y, d2x = q.x - v.x, d2y = q.y - v.y;
    double l1 = std::sqrt(d1x * d1x + d1y * d1y), l2 = std::sqrt(d2x * d2x + d2y * d2y);
    if (l1 == 0 || l2 == 0) continue;
    d1x /= l1;
    d1y /= l1;
    d2x /= l2;
    d2y /= l2;
    for (int side = -1; side <= 1; side += 2) {
      FPoint a{v.x - d1y * h * side, v.y + d1x * h * side};
      FPoint b{v.x - d2y * h * side, v.y + d2x * h * side};
      std::vector<FPoint> tri{v, a, b};
      if (join == PS_JOIN_MITER) {
        // The corner where the two offset edges meet, within a miter limit of 10.
        double cross = d1x * d2y - d1y * d2x;
        if (std::abs(cross) > 1e-9) {
          double t = ((b.x - a.x) * d2y - (b.y - a.y) * d2x) / cross;
          FPoint m{a.x + d1x * t, a.y + d1y * t};
          double mx = m.x - v.x, my = m.y - v.y;
          if (std::sqrt(mx * mx + my * my) <= 10 * h) tri = {v, a, m, b};
        }
      }
      AddPiece(std::move(tri), near, out);
    }
  }
}

// Splits a polyline into the "on" pieces of a dash pattern (lengths in pixels). Only the stretch
// of each segment within reach of near is walked dash by dash; the pattern is carried over the
// rest in one step, and a piece that runs out of reach ends there (whatever the pen paints around
// such an end stays beyond near). A long line through a small target costs the target's dashes.
void DashPieces(const std::vector<FPoint>& pts, bool closed, const std::vector<double>& pattern, const Bounds& near,
                double reach, std::vector<std::vector<FPoint>>& pieces) {
  std::vector<FPoint> p = pts;
  if (closed && !p.empty()) p.push_back(p.front());
  double period = 0;
  for (double v : pattern) period += v;
  size_t idx = 0;
  double left = pattern[0];
  bool on = true;
  std::vector<FPoint> cur;
  if (!p.empty()) cur.push_back(p[0]);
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
        if (cur.size() > 1) pieces.push_back(cur);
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
      cur.push_back(until < len ? at(until) : b);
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
        pieces.push_back(cur);
      }
      cur.clear();
      cur.push_back(m);
      on = !on;
      idx = (idx + 1) % pattern.size();
      left = pattern[idx];
    }
    left -= to - pos;
    pos = to;
    if (to < len)
      skip(len);
    else
      cur.push_back(b);
  }
  if (on && cur.size() > 1) pieces.push_back(cur);
}

// Whether the convex outline (wound as Orient leaves it) holds the point strictly inside.
bool ConvexHolds(const std::vector<FPoint>& poly, double x, double y) {
  const size_t n = poly.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i) {
    const FPoint& a = poly[i];
    const FPoint& b = poly[(i + 1) % n];
    if ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) <= 0) return false;
  }
  return true;
}

// The pieces of a pen are convex and all wound one way, so their union holds every pixel inside
// near as soon as one piece holds the whole of near: the box then stands for all of them, and a
// pen far wider than the target costs one rectangle instead of the crossings of every piece on
// every row.
void CoverWhenOnePieceHoldsAll(const Bounds& near, size_t first, std::vector<std::vector<FPoint>>& out) {
  const double x0 = near.x0 - 1.0, y0 = near.y0 - 1.0, x1 = near.x1 + 1.0, y1 = near.y1 + 1.0;
  for (size_t i = first; i < out.size(); ++i) {
    const auto& p = out[i];
    if (ConvexHolds(p, x0, y0) && ConvexHolds(p, x1, y0) && ConvexHolds(p, x1, y1) && ConvexHolds(p, x0, y1)) {
      std::vector<FPoint> box{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
      Orient(box);
      out.clear();
      out.push_back(std::move(box));
      return;
    }
  }
}

}  // namespace

void WidePenPolygons(const PenObj& pen, int width, const std::vector<FPoint>& pts, bool closed, const Bounds& near,
                     std::vector<std::vector<FPoint>>& out) {
  UINT cap = pen.extended && pen.geometric() ? (pen.style & PS_ENDCAP_MASK) : PS_ENDCAP_ROUND;
  UINT join = pen.extended && pen.geometric() ? (pen.style & PS_JOIN_MASK) : PS_JOIN_ROUND;
  double h = width / 2.0;
  const size_t first = out.size();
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
    DashPieces(pts, closed, pattern, near, reach, pieces);
    for (const auto& piece : pieces) WidenOpen(cap, join, h, piece, false, near, out);
  } else {
    WidenOpen(cap, join, h, pts, closed, near, out);
  }
  CoverWhenOnePieceHoldsAll(near, first, out);
}

void StrokeToSpans(DCObj* dc, const PenInfo& pen, const std::vector<FPoint>& pts, bool closed, StrokeSpans& out) {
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
  WidePenPolygons(*pen.obj, pen.width, pts, closed, out.limit, polys);
  PolygonSpans(polys, WINDING, out.on, out.limit);
}

void StrokePolyline(DCObj* dc, Target& t, const std::vector<FPoint>& pts, bool closed) {
  PenInfo pen = CurrentPen(dc);
  if (pen.null || !t.Ok()) return;
  StrokeSpans spans;
  spans.limit = DrawBounds(t);
  StrokeToSpans(dc, pen, pts, closed, spans);
  uint8_t rop = Rop2ToRop3(dc->s.rop2);
  FillSpans(t, spans.on, SolidPaint(QuantizeFor(*t.surface, pen.colour)), rop);
  if (dc->s.bkMode == OPAQUE && !spans.gap.empty())
    FillSpans(t, spans.gap, SolidPaint(QuantizeFor(*t.surface, ToPixel(dc->s.bkColor))), rop);
}

}  // namespace bx_gdi
