// The overlap engine: rubber-band selection, pieces of lines inside a polygon, joining pieces
// into rings, ring orientation, and the shapes themselves left untouched.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GisTestUtil.h"
#include "gis/GISShapeList.h"
#include "gis/GISShapeOverlap.h"

using namespace gistest;

namespace {

class Overlap : public GisScreenTest {
protected:
  TSVOShapeObject* Polygon(TSVOShapeList& L, std::initializer_list<TXY> xy) {
    return new TSVOPolygonShape(&L, Points(xy).get());
  }
  TSVOShapeObject* Line(TSVOShapeList& L, std::initializer_list<TXY> xy) {
    return new TSVOLineShape(&L, Points(xy).get());
  }
};

TEST_F(Overlap, RubberBandSelectsWhatMeetsTheRectangle) {
  TSVOShapeList list;
  auto* crossed = Polygon(list, {{8, 8}, {14, 8}, {14, 14}, {8, 14}, {8, 8}});
  auto* inside = Polygon(list, {{2, 2}, {4, 2}, {4, 4}, {2, 2}});
  auto* around = Polygon(list, {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}, {-50, -50}});
  auto* apart = Polygon(list, {{20, 20}, {30, 20}, {30, 30}, {20, 20}});
  auto* nearBox = Polygon(list, {{9, -3}, {13, -3}, {13, 1}, {9, -3}});  // extents meet, shapes not
  list.Overlap()->SetSelectOnly(true);
  EXPECT_TRUE(list.Overlap()->ShapesInRect(TSVOExtent{0, 0, 10, 10}));
  EXPECT_TRUE(crossed->Selected());
  EXPECT_TRUE(inside->Selected());
  EXPECT_TRUE(around->Selected());
  EXPECT_FALSE(apart->Selected());
  EXPECT_FALSE(nearBox->Selected());
  EXPECT_EQ(list.SelectionCount(), 3);
  EXPECT_EQ(list.SubLists()->Count(), 0);  // selecting makes no result list

  TSVOShapeList lines;
  auto* touching = Line(lines, {{10, 10}, {20, 25}});  // shares the rectangle's corner only
  auto* through = Line(lines, {{-5, 5}, {15, 5}});
  auto* within = Line(lines, {{1, 1}, {3, 4}});
  lines.Overlap()->SetSelectOnly(true);
  lines.Overlap()->ShapesInRect(TSVOExtent{0, 0, 10, 10});
  EXPECT_FALSE(touching->Selected());
  EXPECT_TRUE(through->Selected());
  EXPECT_TRUE(within->Selected());
}

TEST_F(Overlap, SelectionLeavesTheShapesAsTheyWere) {
  // A clockwise ring with a repeated point: normalising it in place would reverse it and drop
  // the point.
  TSVOShapeList list;
  auto* shape = static_cast<TSVOPolygonShape*>(
      Polygon(list, {{0, 0}, {0, 6}, {0, 6}, {6, 6}, {6, 0}, {0, 0}}));
  TSVOShapePointArray* part = shape->Parts()->Part(0);
  const double area = shape->Area();
  std::vector<Byte> before(static_cast<const Byte*>(part->Memory()),
                           static_cast<const Byte*>(part->Memory()) + part->Size());
  list.Overlap()->SetSelectOnly(true);
  list.Overlap()->ShapesInRect(TSVOExtent{-1, -1, 1, 1});
  EXPECT_TRUE(shape->Selected());
  ASSERT_EQ(part->Size(), Int64(before.size()));
  EXPECT_EQ(std::memcmp(part->Memory(), before.data(), before.size()), 0);
  EXPECT_EQ(shape->Area(), area);
  EXPECT_EQ(part->LabelPoint().X, 3);
}

TEST_F(Overlap, LinePiecesInsideASquare) {
  TSVOShapeList lines;
  auto* line = Line(lines, {{-5, 5}, {15, 5}});
  TSVOShapeList squares;
  auto* square = Polygon(squares, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  TSVOShapeOverlap* o = lines.Overlap();
  o->SetOverlayList(&squares);
  o->SetMode(0);
  auto* result = new TSVOShapeList();
  result->SetParentList(&lines);
  EXPECT_TRUE(o->OverlapShapes(line, square));
  ASSERT_EQ(result->Count(), 1);
  auto* piece = static_cast<TSVOLineShape*>(result->Shapes(0));
  ASSERT_EQ(piece->Parts()->Count(), 1);
  EXPECT_EQ(piece->Parts()->Part(0)->Count(), 2);
  EXPECT_DOUBLE_EQ(piece->Length(), 10);
  const TSVOExtent e = piece->Extent();
  EXPECT_DOUBLE_EQ(e.minX, 0);
  EXPECT_DOUBLE_EQ(e.maxX, 10);
  // Mode 5: the pieces outside.
  auto* outside = new TSVOShapeList();
  outside->SetParentList(&lines);
  o->SetMode(5);
  o->OverlapShapes(line, square);
  ASSERT_EQ(outside->Count(), 2);
  EXPECT_DOUBLE_EQ(static_cast<TSVOLineShape*>(outside->Shapes(0))->Length() +
                       static_cast<TSVOLineShape*>(outside->Shapes(1))->Length(),
                   10);
}

TEST_F(Overlap, PiecesJoinIntoCounterClockwiseRings) {
  TSVOShapeList target;
  TSVOShapeConstructor c;
  TSVOShapePointArrayList pieces;
  pieces.Add(Ring({{0, 0}, {0, 4}, {4, 4}}).release());   // clockwise half
  pieces.Add(Ring({{0, 0}, {4, 0}, {4, 4}}).release());   // meets it end to end (reversed)
  pieces.Add(Ring({{50, 50}, {60, 50}}).release());       // never closes: dropped
  EXPECT_TRUE(c.BuildPolygons(&target, pieces, nullptr));
  pieces.FreeArrays();
  ASSERT_EQ(target.Count(), 1);
  auto* p = static_cast<TSVOPolygonShape*>(target.Shapes(0));
  ASSERT_EQ(p->Parts()->Count(), 1);
  TSVOShapePointArray* ring = p->Parts()->Part(0);
  EXPECT_TRUE(TSVOShapeConstructor::IsClosedRing(*ring));
  EXPECT_TRUE(TSVOShapeConstructor::IsCounterClockwise(*ring));
  EXPECT_GT(ring->Area(), 0);
  EXPECT_DOUBLE_EQ(p->Area(), 16);
}

TEST_F(Overlap, OrientationAtTheLowestLeftmostVertex) {
  // Counter-clockwise, starting in the middle of the left side: the first leftmost vertex has
  // both neighbours on its vertical.
  auto ring = Ring({{0, 5}, {0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}});
  EXPECT_EQ(TSVOShapeConstructor::LeftmostVertex(*ring), 1);
  EXPECT_TRUE(TSVOShapeConstructor::IsCounterClockwise(*ring));
  TSVOShapeConstructor::NormalizeRing(*ring);
  EXPECT_EQ(ring->At(1).Y, 0);  // not reversed
  ring->Reverse();
  EXPECT_FALSE(TSVOShapeConstructor::IsCounterClockwise(*ring));
  auto dup = Ring({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 0}});
  TSVOShapeConstructor::RemoveDuplicatePoints(*dup);
  EXPECT_EQ(dup->Count(), 4);
}

TEST_F(Overlap, AListChangedDuringTheSearchEndsIt) {
  auto list = std::make_unique<TSVOShapeList>();
  for (int i = 0; i < 20; ++i) Polygon(*list, {{0, 0}, {1, 0}, {1, 1}, {0, 0}});
  TSVOShapeList* raw = list.get();
  int pumps = 0;
  Application().OnProcessMessages = [&] {
    if (++pumps == 1) raw->Clear();  // a message handler empties the list
  };
  raw->Overlap()->SetSelectOnly(true);
  raw->Overlap()->ShapesInRect(TSVOExtent{-1, -1, 2, 2});
  Application().OnProcessMessages = nullptr;
  EXPECT_EQ(pumps, 1);
  EXPECT_EQ(raw->Count(), 0);
}

}  // namespace
