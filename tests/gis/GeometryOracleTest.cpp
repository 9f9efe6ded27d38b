// The library's geometry against an independent one (GEOS), on seeded random cases whose
// vertices lie on an integer grid, so that many share the query's x: areas and orientation of
// rings with holes, lengths, point in ring, segment intersections, point-segment distances and
// rubber-band hits.

#include <gtest/gtest.h>

#include <geos_c.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "GisTestUtil.h"
#include "gis/GISShapeFunctions.h"
#include "gis/GISShapeList.h"
#include "gis/GISShapeOverlap.h"

using namespace gistest;

namespace {

struct TGeos {
  GEOSContextHandle_t H = GEOS_init_r();
  ~TGeos() { GEOS_finish_r(H); }
};

struct TGeom {
  GEOSContextHandle_t H;
  GEOSGeometry* G;
  TGeom(GEOSContextHandle_t h, GEOSGeometry* g) : H(h), G(g) {}
  TGeom(const TGeom&) = delete;
  ~TGeom() {
    if (G) GEOSGeom_destroy_r(H, G);
  }
};

using TPts = std::vector<TDoublePoint>;

GEOSCoordSequence* Seq(GEOSContextHandle_t h, const TPts& pts) {
  GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, unsigned(pts.size()), 2);
  for (size_t i = 0; i < pts.size(); ++i) GEOSCoordSeq_setXY_r(h, s, unsigned(i), pts[i].X, pts[i].Y);
  return s;
}

GEOSGeometry* PolygonOf(GEOSContextHandle_t h, const TPts& outer, const TPts* hole) {
  GEOSGeometry* shell = GEOSGeom_createLinearRing_r(h, Seq(h, outer));
  GEOSGeometry* holes[1];
  unsigned n = 0;
  if (hole) holes[n++] = GEOSGeom_createLinearRing_r(h, Seq(h, *hole));
  return GEOSGeom_createPolygon_r(h, shell, holes, n);
}

std::unique_ptr<TSVOShapePointArray> Part(const TPts& pts) {
  auto a = std::make_unique<TSVOShapePointArray>();
  for (int i = 0; i < int(pts.size()); ++i) a->SetPoint(i, pts[size_t(i)]);
  return a;
}

std::unique_ptr<TDoublePointArray> Array(const TPts& pts) {
  auto a = std::make_unique<TDoublePointArray>();
  for (int i = 0; i < int(pts.size()); ++i) a->SetPoint(i, pts[size_t(i)]);
  return a;
}

// A closed star-shaped ring on the grid around (cx, cy), radii between rMin and rMax.
TPts Star(std::mt19937& rng, double cx, double cy, double rMin, double rMax, bool ccw) {
  std::uniform_real_distribution<double> r(rMin, rMax);
  std::uniform_int_distribution<int> count(4, 12);
  const int n = count(rng);
  TPts pts;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * (ccw ? i : n - i) / n;
    const double radius = r(rng);
    pts.push_back({std::round(cx + radius * std::cos(a)), std::round(cy + radius * std::sin(a))});
  }
  pts.push_back(pts.front());
  return pts;
}

class Oracle : public ::testing::Test {
protected:
  TGeos FGeos;
  std::mt19937 FRng{20240611};
  TRandomGenerator FRandom{5};
  TRandomScope FScope{FRandom};
  TScriptedResponder FResponder;
  TModalResponderScope FResponderScope{FResponder};
};

TEST_F(Oracle, AreasOrientationAndPointInRing) {
  const auto h = FGeos.H;
  int polygons = 0, points = 0;
  for (int round = 0; round < 300; ++round) {
    const bool ccw = round % 2 == 0;
    const TPts outer = Star(FRng, 0, 0, 12, 30, ccw);
    const TPts hole = Star(FRng, 0, 0, 3, 8, !ccw);
    TGeom shell(h, PolygonOf(h, outer, nullptr));
    TGeom full(h, PolygonOf(h, outer, &hole));
    if (!GEOSisValid_r(h, shell.G) || !GEOSisValid_r(h, full.G)) continue;  // rounding made it self-touching
    ++polygons;
    double want;
    GEOSArea_r(h, full.G, &want);
    TSVOPolygonShape shape(nullptr, Array(outer).get());
    shape.AddPart(Array(hole).get());
    EXPECT_NEAR(shape.Area(), want, 1e-9) << round;
    double perimeter;
    GEOSLength_r(h, full.G, &perimeter);
    EXPECT_NEAR(shape.Perimeter(), perimeter, 1e-9) << round;

    auto ring = Part(outer);
    auto normal = Part(outer);
    TSVOShapeConstructor::RemoveDuplicatePoints(*normal);  // as normalising does first
    GEOSCoordSequence* s = Seq(h, outer);
    char isCcw = 0;
    GEOSCoordSeq_isCCW_r(h, s, &isCcw);
    GEOSCoordSeq_destroy_r(h, s);
    EXPECT_EQ(TSVOShapeConstructor::IsCounterClockwise(*normal), isCcw != 0) << round;
    EXPECT_EQ(ring->Area() > 0, isCcw != 0) << round;

    // Grid points of the ring's box: covered (inside or on the boundary) or not. A grid point
    // lies on an edge of grid vertices or at least 1/85 away from it, never within the
    // tolerance of it without being on it.
    const GEOSPreparedGeometry* prepared = GEOSPrepare_r(h, shell.G);
    for (int y = -31; y <= 31; ++y)
      for (int x = -31; x <= 31; ++x) {
        TGeom p(h, GEOSGeom_createPointFromXY_r(h, x, y));
        const bool covered = GEOSPreparedCovers_r(h, prepared, p.G) == 1;
        ASSERT_EQ(TSVOCommonFunctions::ContainsPointInRing(nullptr, *ring, x, y), covered)
            << "round " << round << " point " << x << "," << y;
        ++points;
      }
    GEOSPreparedGeom_destroy_r(h, prepared);
  }
  EXPECT_GT(polygons, 200);
  EXPECT_GT(points, 800000);
}

TEST_F(Oracle, LengthsIntersectionsAndDistances) {
  const auto h = FGeos.H;
  std::uniform_int_distribution<int> coord(-20, 20);
  auto pt = [&] { return TDoublePoint{double(coord(FRng)), double(coord(FRng))}; };
  int crossings = 0;
  for (int round = 0; round < 3000; ++round) {
    const TPts a{pt(), pt()}, b{pt(), pt()};
    if (TSVOCommonFunctions::SamePoint(a[0], a[1]) || TSVOCommonFunctions::SamePoint(b[0], b[1])) continue;
    TGeom la(h, GEOSGeom_createLineString_r(h, Seq(h, a)));
    TGeom lb(h, GEOSGeom_createLineString_r(h, Seq(h, b)));
    // Lengths of a three-point line.
    const TPts line{a[0], a[1], b[0]};
    TGeom l3(h, GEOSGeom_createLineString_r(h, Seq(h, line)));
    double len;
    GEOSLength_r(h, l3.G, &len);
    EXPECT_NEAR(Part(line)->Length(), len, 1e-9);
    // Distance from a point to a segment.
    const TDoublePoint q = pt();
    TGeom gq(h, GEOSGeom_createPointFromXY_r(h, q.X, q.Y));
    double d;
    GEOSDistance_r(h, gq.G, la.G, &d);
    EXPECT_NEAR(TSVOShapeFunctions::DistanceToSegment(a[0], a[1], q.X, q.Y), d, 1e-9) << round;
    // Intersection points: GEOS gives a point, nothing, or a shared piece (collinear: skipped).
    TGeom x(h, GEOSIntersection_r(h, la.G, lb.G));
    const int type = GEOSGeomTypeId_r(h, x.G);
    TSVOSegment sa, sb;
    TSVOCommonFunctions::MakeSegment(a[0], a[1], sa);
    TSVOCommonFunctions::MakeSegment(b[0], b[1], sb);
    TDoublePoint p{};
    const bool ours = TSVOCommonFunctions::SegmentIntersection(p, sa, sb);
    if (GEOSisEmpty_r(h, x.G)) {
      double gap;
      GEOSDistance_r(h, la.G, lb.G, &gap);
      if (gap > 1e-6) {
        EXPECT_FALSE(ours) << round;
      }
    } else if (type == GEOS_POINT) {
      double gx, gy;
      GEOSGeomGetX_r(h, x.G, &gx);
      GEOSGeomGetY_r(h, x.G, &gy);
      const bool parallel = std::fabs((a[1].X - a[0].X) * (b[1].Y - b[0].Y) - (a[1].Y - a[0].Y) * (b[1].X - b[0].X)) < 1e-9;
      if (parallel) continue;  // collinear segments meeting end to end
      ASSERT_TRUE(ours) << round;
      EXPECT_NEAR(p.X, gx, 1e-6) << round;
      EXPECT_NEAR(p.Y, gy, 1e-6) << round;
      ++crossings;
    }
  }
  EXPECT_GT(crossings, 300);
}

TEST_F(Oracle, RubberBandHitsWhatIntersectsTheRectangle) {
  // A polygon is hit where its outer ring reaches (a hole is part of the polygon's extent of
  // selection); lines where they pass. Rectangles lie on half units, so nothing only touches.
  const auto h = FGeos.H;
  std::uniform_int_distribution<int> coord(-40, 40);
  std::uniform_int_distribution<int> size(1, 25);
  int hits = 0, misses = 0;
  for (int round = 0; round < 40; ++round) {
    TSVOShapeList polygons, lines;
    std::vector<std::unique_ptr<TGeom>> polygonGeoms, lineGeoms;
    for (int i = 0; i < 15; ++i) {
      const double cx = coord(FRng), cy = coord(FRng);
      const TPts outer = Star(FRng, cx, cy, 6, 14, true), hole = Star(FRng, cx, cy, 1, 4, false);
      auto g = std::make_unique<TGeom>(h, PolygonOf(h, outer, nullptr));
      if (!GEOSisValid_r(h, g->G)) continue;
      auto* s = new TSVOPolygonShape(&polygons, Array(outer).get());
      s->AddPart(Array(hole).get());
      polygonGeoms.push_back(std::move(g));
      TPts path;
      for (int k = 0; k < 4; ++k) path.push_back({double(coord(FRng)), double(coord(FRng))});
      new TSVOLineShape(&lines, Array(path).get());
      lineGeoms.push_back(std::make_unique<TGeom>(h, GEOSGeom_createLineString_r(h, Seq(h, path))));
    }
    const double x1 = coord(FRng) + 0.5, y1 = coord(FRng) + 0.5;
    const double x2 = x1 + size(FRng), y2 = y1 + size(FRng);
    TGeom rect(h, GEOSGeom_createRectangle_r(h, x1, y1, x2, y2));
    for (TSVOShapeList* list : {&polygons, &lines}) {
      list->Overlap()->SetSelectOnly(true);
      list->Overlap()->ShapesInRect(TSVOExtent{x1, y1, x2, y2});
      auto& geoms = list == &polygons ? polygonGeoms : lineGeoms;
      for (int i = 0; i < list->Count(); ++i) {
        const bool want = GEOSIntersects_r(h, rect.G, geoms[size_t(i)]->G) == 1;
        EXPECT_EQ(list->Shapes(i)->Selected(), want) << "round " << round << " shape " << i;
        (want ? hits : misses)++;
      }
    }
  }
  EXPECT_GT(hits, 100);
  EXPECT_GT(misses, 100);
}

}  // namespace
