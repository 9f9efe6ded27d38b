// Plane geometry: intersections, the point-in-ring test, distances and the clipping of
// projected polylines and rings to the screen box.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GisTestUtil.h"
#include "gis/GISShapeFunctions.h"

using namespace gistest;

namespace {

using F = TSVOShapeFunctions;

TSVOSegment Seg(double x1, double y1, double x2, double y2) { return TSVOSegment{x1, y1, x2, y2}; }

TEST(Geometry, LineIntersectionCases) {
  struct Case {
    const char* name;
    TSVOSegment a, b;
    bool found;
    double x, y;
  } cases[] = {
      {"oblique", Seg(0, 0, 10, 10), Seg(0, 10, 10, 0), true, 5, 5},
      {"vertical and oblique", Seg(2, -5, 2, 5), Seg(0, 0, 4, 4), true, 2, 2},
      {"oblique and vertical", Seg(0, 0, 4, 4), Seg(3, -5, 3, 5), true, 3, 3},
      {"both vertical", Seg(1, 0, 1, 5), Seg(2, 0, 2, 5), false, 0, 0},
      {"horizontal and oblique", Seg(0, 3, 10, 3), Seg(0, 0, 6, 6), true, 3, 3},
      {"oblique and horizontal", Seg(0, 0, 6, 6), Seg(0, 4, 10, 4), true, 4, 4},
      {"parallel", Seg(0, 0, 4, 4), Seg(0, 1, 4, 5), false, 0, 0},
      {"collinear horizontals apart", Seg(0, 0, 2, 0), Seg(5, 0, 9, 0), false, 0, 0},
      {"horizontals sharing a's first point", Seg(0, 0, 2, 0), Seg(-3, 0, 0, 0), true, 0, 0},
      {"horizontals sharing a's second point", Seg(0, 0, 2, 0), Seg(2, 0, 7, 0), true, 2, 0},
      {"lines meet beyond the segments", Seg(0, 0, 1, 1), Seg(5, 0, 4, 1), true, 2.5, 2.5},
  };
  for (const Case& c : cases) {
    TDoublePoint p{};
    EXPECT_EQ(TSVOCommonFunctions::LineIntersection(p, c.a, c.b), c.found) << c.name;
    if (c.found) {
      EXPECT_NEAR(p.X, c.x, 1e-9) << c.name;
      EXPECT_NEAR(p.Y, c.y, 1e-9) << c.name;
    }
  }
  TDoublePoint p;
  EXPECT_FALSE(TSVOCommonFunctions::SegmentIntersection(p, Seg(0, 0, 1, 1), Seg(5, 0, 4, 1)));
  EXPECT_TRUE(TSVOCommonFunctions::SegmentIntersection(p, Seg(0, 0, 10, 10), Seg(0, 10, 10, 0)));
}

TEST(Geometry, PointInRing) {
  auto square = Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  struct Case {
    double x, y;
    bool inside;
  } cases[] = {{5, 5, true},   {10, 5, true},  {5, 0, true},  {0, 0, true},   {10, 10, true},
               {-1, 5, false}, {11, 5, false}, {5, 11, false}, {5, -1, false}, {0, 5, true}};
  for (const Case& c : cases)
    EXPECT_EQ(F::ContainsPointInRing(nullptr, *square, c.x, c.y), c.inside) << c.x << "," << c.y;

  // Vertices on the query's vertical where the ring only touches it, or runs along it: each
  // counts as the ring's side requires.
  auto notch = Ring({{0, 0}, {4, 0}, {4, 4}, {2, 2}, {0, 4}, {0, 0}});  // V notch, apex at x = 2
  EXPECT_TRUE(F::ContainsPointInRing(nullptr, *notch, 2, 1));
  EXPECT_FALSE(F::ContainsPointInRing(nullptr, *notch, 2, 3));
  auto spike = Ring({{0, 0}, {4, 0}, {4, 2}, {2, 6}, {0, 2}, {0, 0}});  // apex above at x = 2
  EXPECT_TRUE(F::ContainsPointInRing(nullptr, *spike, 2, 3));
  EXPECT_FALSE(F::ContainsPointInRing(nullptr, *spike, 2, 7));
  EXPECT_FALSE(F::ContainsPointInRing(nullptr, *spike, 2, -1));
  // A vertical edge followed by an edge from the same x: the point below must still see it.
  auto step = Ring({{0, 0}, {6, 0}, {6, 2}, {3, 2}, {3, 4}, {0, 4}, {0, 0}});
  EXPECT_TRUE(F::ContainsPointInRing(nullptr, *step, 3, 1));
  EXPECT_FALSE(F::ContainsPointInRing(nullptr, *step, 3, 5));
  EXPECT_TRUE(F::ContainsPointInRing(nullptr, *step, 3, 3));  // on the vertical edge
  EXPECT_FALSE(F::ContainsPointInRing(nullptr, *step, 4, 3));
  // A ring whose last point does not repeat the first is taken as closed.
  auto open = Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  EXPECT_TRUE(F::ContainsPointInRing(nullptr, *open, 5, 5));
}

TEST(Geometry, DistancesAndBoxes) {
  EXPECT_DOUBLE_EQ(F::DistanceToSegment({0, 0}, {10, 0}, 5, 3), 3);
  EXPECT_DOUBLE_EQ(F::DistanceToSegment({0, 0}, {10, 0}, 15, 4), std::sqrt(41.0));
  EXPECT_DOUBLE_EQ(F::DistanceToSegment({2, 0}, {2, 10}, 5, 5), 3);
  EXPECT_NEAR(F::DistanceToSegment({0, 0}, {4, 4}, 0, 4), std::sqrt(8.0), 1e-12);
  TDoublePoint foot;
  F::PerpendicularFoot({0, 0}, {10, 0}, foot, 5, 3);
  EXPECT_EQ(foot.X, 5);
  EXPECT_EQ(foot.Y, 0);
  EXPECT_FALSE(F::IsNearSegment({0, 0}, {10, 0}, 5, 3, 3));  // exactly the tolerance
  EXPECT_TRUE(F::IsNearSegment({0, 0}, {10, 0}, 5, 3, 3.0001));
  EXPECT_TRUE(F::PointInBoxRing({15000, 0}, ClipRing));
  EXPECT_FALSE(F::PointInBoxRing({15001, 0}, ClipRing));

  TSVOExtent u;
  F::UnionExtent(EmptyExtent, TSVOExtent{1, 2, 3, 4}, u);
  EXPECT_EQ(u.minX, 1);
  EXPECT_EQ(u.maxY, 4);
  TStringList parts;
  F::SplitCommaList("a,,b", parts);
  ASSERT_EQ(parts.Count(), 3);
  EXPECT_EQ(parts.Get(1), "");
}

// Runs a polyline through the clipping as the line drawing does.
std::vector<TPoint> Clip(std::initializer_list<TXY> pts) {
  std::vector<TPoint> stored;
  bool prevInside = false;
  TDoublePoint prev{};
  int i = 0;
  for (const auto& [x, y] : pts) {
    TPoint out;
    if (F::ClipPolylineToScreen(prevInside, i++, stored, TDoublePoint{x, y}, prev, out)) stored.push_back(out);
  }
  return stored;
}

std::string Str(const std::vector<TPoint>& v) {
  std::string s;
  for (const TPoint& p : v) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  return s;
}

TEST(Geometry, ClipPolylineSequences) {
  struct Case {
    const char* name;
    std::vector<TXY> points;
    const char* stored;
  } cases[] = {
      {"inside", {{10, 10}, {20.5, 30}, {21.5, 0}}, "(10,10)(20,30)(22,0)"},
      {"first vertex far left, then inside", {{-100000, 0}, {100, 0}}, "(-15000,0)(100,0)"},
      {"leaving", {{0, 0}, {30000, 0}}, "(0,0)(15000,0)"},
      {"leaving and coming back", {{0, 0}, {30000, 0}, {30000, 100}, {0, 100}},
       "(0,0)(15000,0)(15000,100)(0,100)"},
      // Crossings come in the order of the box's edges, not along the segment.
      {"passing through", {{-30000, 10}, {30000, 10}}, "(15000,10)(-15000,10)"},
      {"outside along the clamped border", {{-20000, -20000}, {-30000, 40000}, {-25000, 20000}},
       "(-15000,15000)(-15000,15000)"},
      {"deep zoom beyond 32 bits", {{-5e12, 1.5}, {5e12, 2.5}}, "(15000,2)(-15000,2)"},
  };
  for (const Case& c : cases) {
    std::vector<TPoint> stored;
    bool prevInside = false;
    TDoublePoint prev{};
    int i = 0;
    for (const auto& [x, y] : c.points) {
      TPoint out;
      if (F::ClipPolylineToScreen(prevInside, i++, stored, TDoublePoint{x, y}, prev, out)) stored.push_back(out);
    }
    EXPECT_EQ(Str(stored), c.stored) << c.name;
    for (const TPoint& p : stored) {
      EXPECT_LE(std::abs(p.x), 15000) << c.name;
      EXPECT_LE(std::abs(p.y), 15000) << c.name;
    }
  }
  // Crossings are rounded ties to even.
  TPoint cross[2];
  EXPECT_EQ(F::SegmentBoxCrossings(ClipRing, 4, {0, 2.5}, cross, {30000, 2.5}), 1);
  EXPECT_EQ(cross[0].y, 2);
  EXPECT_EQ(Str(Clip({{0, 0}})), "(0,0)");
}

TEST(Geometry, ClipRingKeepsTheInsideOfEachRing) {
  // A huge square around the screen box becomes the box; one inside stays as it is.
  std::vector<TPoint> out;
  const int n = F::ClipRingToScreen({{-1e9, -1e9}, {1e9, -1e9}, {1e9, 1e9}, {-1e9, 1e9}, {-1e9, -1e9}}, out);
  ASSERT_GT(n, 0);
  for (const TPoint& p : out) {
    EXPECT_EQ(std::abs(p.x), 15000);
    EXPECT_EQ(std::abs(p.y), 15000);
  }
  out.clear();
  EXPECT_EQ(F::ClipRingToScreen({{1, 1}, {5.5, 1}, {5, 6}, {1, 1}}, out), 4);
  EXPECT_EQ(Str(out), "(1,1)(6,1)(5,6)(1,1)");
  out.clear();
  EXPECT_EQ(F::ClipRingToScreen({{20000, 0}, {30000, 0}, {30000, 10}, {20000, 0}}, out), 0);
}

}  // namespace
