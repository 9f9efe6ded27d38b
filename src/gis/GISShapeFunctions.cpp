#include "gis/GISShapeFunctions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/rtl/Lists.h"

const TPoint ClipRing[5] = {{-ClipBoxSize, -ClipBoxSize},
                            {ClipBoxSize, -ClipBoxSize},
                            {ClipBoxSize, ClipBoxSize},
                            {-ClipBoxSize, ClipBoxSize},
                            {-ClipBoxSize, -ClipBoxSize}};

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

bool Vertical(const TSVOSegment& s) { return std::fabs(s.x1 - s.x2) < GeoTolerance; }
bool Horizontal(const TSVOSegment& s) { return std::fabs(s.y1 - s.y2) < GeoTolerance; }

int RoundPixel(double v) { return int(std::nearbyint(v)); }  // ties to even

bool InClipBox(const TDoublePoint& p) {
  return p.X >= -ClipBoxSize && p.X <= ClipBoxSize && p.Y >= -ClipBoxSize && p.Y <= ClipBoxSize;
}

}  // namespace

// ---- extents and points -------------------------------------------------------------------

void TSVOCommonFunctions::UnionExtent(const TSVOExtent& A, const TSVOExtent& B, TSVOExtent& Result) {
  // A NaN side (a damaged stream's extent) gives way to the other extent's side.
  auto low = [](double a, double b) { return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b); };
  auto high = [](double a, double b) { return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b); };
  Result = TSVOExtent{low(A.minX, B.minX), low(A.minY, B.minY), high(A.maxX, B.maxX), high(A.maxY, B.maxY)};
}

void TSVOCommonFunctions::PointArrayExtent(TSVOShapePointArray& Array, TSVOExtent& Extent) {
  Extent = Array.GetExtent();
}

bool TSVOCommonFunctions::SamePoint(const TDoublePoint& P, const TDoublePoint& Q) {
  return std::fabs(P.X - Q.X) < GeoTolerance && std::fabs(P.Y - Q.Y) < GeoTolerance;
}

void TSVOCommonFunctions::MakeSegment(const TDoublePoint& P, const TDoublePoint& Q, TSVOSegment& Segment) {
  Segment = TSVOSegment{P.X, P.Y, Q.X, Q.Y};
}

TDoublePoint TSVOCommonFunctions::SegmentMidpoint(const TSVOSegment& S) {
  return TDoublePoint{S.x1 + (S.x2 - S.x1) / 2, S.y1 + (S.y2 - S.y1) / 2};
}

void TSVOCommonFunctions::LineThrough(double x1, double y1, double x2, double y2, TSVOLine& Line) {
  if (std::fabs(x1 - x2) < GeoTolerance) {
    Line.m = Inf;  // the intercept stays as it was
    return;
  }
  Line.m = (y1 - y2) / (x1 - x2);
  if (Line.m == 0)
    Line.c = y1;
  else if (std::isfinite(Line.m))
    Line.c = y1 - Line.m * x1;
  else
    Line.c = Inf;
}

bool TSVOCommonFunctions::LineIntersection(TDoublePoint& P, const TSVOSegment& A, const TSVOSegment& B) {
  TSVOLine la, lb;
  LineThrough(A.x1, A.y1, A.x2, A.y2, la);
  LineThrough(B.x1, B.y1, B.x2, B.y2, lb);
  const bool av = Vertical(A), bv = Vertical(B), ah = Horizontal(A), bh = Horizontal(B);
  if (av) {
    if (bv) return false;
    P.X = A.x1;
    P.Y = lb.m * P.X + lb.c;
    return true;
  }
  if (bv) {
    P.X = B.x1;
    P.Y = la.m * P.X + la.c;
    return true;
  }
  if (ah && bh) {
    P.Y = A.y1;
    if (SamePoint({A.x1, A.y1}, {B.x2, B.y2}))
      P.X = A.x1;
    else if (SamePoint({A.x2, A.y2}, {B.x1, B.y1}))
      P.X = A.x2;
    else
      return false;
    return true;
  }
  if (ah) {
    P.Y = A.y1;
    P.X = (P.Y - lb.c) / lb.m;
    return true;
  }
  if (bh) {
    P.Y = B.y1;
    P.X = (P.Y - la.c) / la.m;
    return true;
  }
  if (std::fabs(la.m - lb.m) < GeoTolerance) return false;
  P.X = (lb.c - la.c) / (la.m - lb.m);
  P.Y = la.m * P.X + la.c;
  return true;
}

bool TSVOCommonFunctions::PointInSegmentBox(const TDoublePoint& P, const TSVOSegment& S) {
  const bool inX = S.x2 >= S.x1 ? (S.x1 - GeoTolerance <= P.X && P.X <= S.x2 + GeoTolerance)
                                : (S.x2 - GeoTolerance <= P.X && P.X <= S.x1 + GeoTolerance);
  const bool inY = S.y2 >= S.y1 ? (S.y1 - GeoTolerance <= P.Y && P.Y <= S.y2 + GeoTolerance)
                                : (S.y2 - GeoTolerance <= P.Y && P.Y <= S.y1 + GeoTolerance);
  return inX && inY;
}

bool TSVOCommonFunctions::SegmentIntersection(TDoublePoint& P, const TSVOSegment& A, const TSVOSegment& B) {
  return LineIntersection(P, A, B) && PointInSegmentBox(P, A) && PointInSegmentBox(P, B);
}

// ---- point in ring ----------------------------------------------------------------------------
// A vertical ray through the point counts the edges below and above it. An edge counts when it
// runs from one side of the ray to the other, the side being x <= X: every vertex the ray meets
// belongs to exactly one side, so a vertex where the ring only touches the ray is counted twice
// or not at all, and one where it passes through once. A ring whose last point does not repeat
// the first exactly is counted as closed.

bool TSVOCommonFunctions::ContainsPointInRing(TSVOShapeObject*, const TSVOShapePointArray& Ring, double X, double Y) {
  const int n = Ring.Count();
  if (n == 0) return false;
  const TShapePoint* p = Ring.Points();
  int below = 0, above = 0;
  auto count = [&](const TShapePoint& a, const TShapePoint& b) {
    if ((a.X <= X) == (b.X <= X)) return false;
    const double yE = a.Y + (X - a.X) * (b.Y - a.Y) / (b.X - a.X);
    if (std::fabs(yE - Y) < GeoTolerance) return true;
    if (yE < Y)
      ++below;
    else
      ++above;
    return false;
  };
  if (SamePoint({p[0].X, p[0].Y}, {X, Y})) return true;
  for (int k = 1; k < n; ++k) {
    const TShapePoint& a = p[k - 1];
    const TShapePoint& b = p[k];
    if (SamePoint({b.X, b.Y}, {X, Y})) return true;
    if (!SamePoint({a.X, a.Y}, {b.X, b.Y}) && std::fabs(a.X - b.X) < GeoTolerance &&
        std::fabs(a.X - X) < GeoTolerance && Y > std::min(a.Y, b.Y) && Y < std::max(a.Y, b.Y))
      return true;  // on a vertical edge
    if (count(a, b)) return true;
  }
  const TShapePoint& last = p[n - 1];
  if ((last.X != p[0].X || last.Y != p[0].Y) && count(last, p[0])) return true;
  return below % 2 == 1 && above % 2 == 1;
}

// ---- screen clipping ----------------------------------------------------------------------

int TSVOCommonFunctions::ClampToBox(double V) {
  if (V > ClipBoxSize - 1) return ClipBoxSize;
  if (V < -(ClipBoxSize - 1)) return -ClipBoxSize;
  return RoundPixel(V);
}

int TSVOCommonFunctions::SegmentBoxCrossings(const TPoint* Box, int EdgeCount, const TDoublePoint& From,
                                             TPoint Crossings[2], const TDoublePoint& To) {
  TSVOSegment seg;
  MakeSegment(From, To, seg);
  int n = 0;
  for (int i = 0; i < EdgeCount && n < 2; ++i) {
    const TSVOSegment edge{double(Box[i].x), double(Box[i].y), double(Box[i + 1].x), double(Box[i + 1].y)};
    TDoublePoint p;
    if (SegmentIntersection(p, edge, seg)) Crossings[n++] = TPoint{RoundPixel(p.X), RoundPixel(p.Y)};
  }
  return n;
}

bool TSVOCommonFunctions::ClipPolylineToScreen(bool& PrevInside, int Index, std::vector<TPoint>& Points,
                                               const TDoublePoint& Pt, TDoublePoint& PrevPt, TPoint& Out) {
  const bool inside = InClipBox(Pt);
  if (Index == 0) PrevInside = inside;
  if (inside && PrevInside) {
    PrevPt = Pt;
    Out = TPoint{RoundPixel(Pt.X), RoundPixel(Pt.Y)};
    return true;
  }
  const TPoint clamped{ClampToBox(Pt.X), ClampToBox(Pt.Y)};
  if (Index == 0) {
    PrevPt = Pt;
    Out = clamped;
    return false;
  }
  TPoint cross[2];
  const int n = SegmentBoxCrossings(ClipRing, 4, PrevPt, cross, Pt);
  PrevPt = Pt;
  auto replaceLast = [&Points](const TPoint& p) {
    if (Points.empty())
      Points.push_back(p);
    else
      Points.back() = p;
  };
  if (n == 1 && PrevInside) {
    Out = cross[0];  // leaving
  } else if (n == 1) {
    replaceLast(cross[0]);  // entering
    Out = clamped;
  } else if (n == 2) {
    replaceLast(cross[0]);  // passing through
    Out = cross[1];
  } else {
    Out = clamped;
  }
  PrevInside = inside;
  return true;
}

int TSVOCommonFunctions::ClipRingToScreen(const std::vector<TDoublePoint>& Ring, std::vector<TPoint>& Points) {
  if (Ring.empty()) return 0;
  double minX = Ring[0].X, maxX = minX, minY = Ring[0].Y, maxY = minY;
  for (const auto& p : Ring) {
    minX = std::min(minX, p.X);
    maxX = std::max(maxX, p.X);
    minY = std::min(minY, p.Y);
    maxY = std::max(maxY, p.Y);
  }
  const double b = ClipBoxSize;
  if (maxX < -b || minX > b || maxY < -b || minY > b) return 0;
  const size_t start = Points.size();
  if (minX >= -b && maxX <= b && minY >= -b && maxY <= b) {
    for (const auto& p : Ring) Points.push_back(TPoint{RoundPixel(p.X), RoundPixel(p.Y)});
    return int(Points.size() - start);
  }
  // Each ring against the four sides of the box in turn: holes stay holes under the even-odd
  // fill, since clipping each ring clips their difference.
  std::vector<TDoublePoint> in = Ring, out;
  for (int side = 0; side < 4 && !in.empty(); ++side) {
    auto value = [side, b](const TDoublePoint& p) {
      switch (side) {
        case 0: return p.X + b;   // x >= -b
        case 1: return b - p.X;   // x <= b
        case 2: return p.Y + b;   // y >= -b
        default: return b - p.Y;  // y <= b
      }
    };
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
      const TDoublePoint& cur = in[i];
      const TDoublePoint& prev = in[(i + in.size() - 1) % in.size()];
      const double vc = value(cur), vp = value(prev);
      if ((vc >= 0) != (vp >= 0)) {
        const double t = vp / (vp - vc);
        TDoublePoint x{prev.X + t * (cur.X - prev.X), prev.Y + t * (cur.Y - prev.Y)};
        if (side < 2)
          x.X = side == 0 ? -b : b;
        else
          x.Y = side == 2 ? -b : b;
        out.push_back(x);
      }
      if (vc >= 0) out.push_back(cur);
    }
    std::swap(in, out);
  }
  for (const auto& p : in) Points.push_back(TPoint{RoundPixel(p.X), RoundPixel(p.Y)});
  return int(Points.size() - start);
}

void TSVOCommonFunctions::IntegerRectToExtent(const TPoint& A, const TPoint& B, TSVOExtent& Extent) {
  Extent = TSVOExtent{double(A.x), double(A.y), double(B.x), double(B.y)};
}

void TSVOCommonFunctions::SplitCommaList(const String& Text, TStrings& List) {
  size_t start = 0;
  for (;;) {
    const size_t comma = Text.find(',', start);
    List.Add(Text.substr(start, comma == String::npos ? String::npos : comma - start));
    if (comma == String::npos) break;
    start = comma + 1;
  }
}

// ---- distances ------------------------------------------------------------------------------

void TSVOShapeFunctions::PerpendicularFoot(const TDoublePoint& P1, const TDoublePoint& P2, TDoublePoint& F, double X,
                                           double Y) {
  TSVOLine l{};
  LineThrough(P2.X, P2.Y, P1.X, P1.Y, l);
  if (l.m == 0) {
    F = TDoublePoint{X, P1.Y};
  } else if (std::isinf(l.m)) {
    F = TDoublePoint{P1.X, Y};
  } else {
    const double p = -1 / l.m;
    F.X = ((Y - p * X) - l.c) / (l.m - p);
    F.Y = l.c + l.m * F.X;
  }
}

bool TSVOShapeFunctions::DistanceToLine(double& D, const TDoublePoint& P1, const TDoublePoint& P2, double X, double Y) {
  TDoublePoint f;
  PerpendicularFoot(P1, P2, f, X, Y);
  D = std::hypot(X - f.X, Y - f.Y);
  TSVOSegment s;
  MakeSegment(P1, P2, s);
  return PointInSegmentBox(f, s);
}

double TSVOShapeFunctions::DistanceToSegment(const TDoublePoint& P1, const TDoublePoint& P2, double X, double Y) {
  double d;
  if (DistanceToLine(d, P1, P2, X, Y)) return d;
  const double d1 = std::hypot(X - P1.X, Y - P1.Y), d2 = std::hypot(X - P2.X, Y - P2.Y);
  return d1 < d2 ? d1 : d2;
}

bool TSVOShapeFunctions::IsNearSegment(const TDoublePoint& P1, const TDoublePoint& P2, double X, double Y,
                                       double Tolerance) {
  return DistanceToSegment(P1, P2, X, Y) < Tolerance;
}

bool TSVOShapeFunctions::PointInBoxRing(const TPoint& P, const TPoint* Ring) {
  return Ring[0].x <= P.x && P.x <= Ring[1].x && Ring[1].y <= P.y && P.y <= Ring[2].y;
}
