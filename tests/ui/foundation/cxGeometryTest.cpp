#include <gtest/gtest.h>

#include <vector>

#include "ui/foundation/cxGeometry.h"

TEST(cxGeometry, IntersectAndUnion) {
  TRect r;
  // Rectangles that only touch have no common part.
  EXPECT_FALSE(IntersectRects(r, MakeRect(0, 0, 10, 10), MakeRect(10, 0, 20, 10)));
  EXPECT_EQ(r, cxEmptyRect);
  EXPECT_TRUE(IntersectRects(r, MakeRect(0, 0, 10, 10), MakeRect(5, -5, 20, 7)));
  EXPECT_EQ(r, MakeRect(5, 0, 10, 7));
  EXPECT_TRUE(RectsIntersect(MakeRect(0, 0, 2, 2), MakeRect(1, 1, 3, 3)));
  EXPECT_FALSE(RectsIntersect(MakeRect(0, 0, 2, 2), MakeRect(0, 2, 2, 4)));

  // A second rectangle without area leaves the first as it is, even an empty first one.
  EXPECT_EQ(UnionRects(MakeRect(5, 5, 5, 5), MakeRect(0, 0, 0, 10)), MakeRect(5, 5, 5, 5));
  EXPECT_EQ(UnionRects(MakeRect(1, 2, 3, 4), MakeRect(0, 0, 10, 0)), MakeRect(1, 2, 3, 4));
  // An empty first rectangle is not skipped.
  EXPECT_EQ(UnionRects(MakeRect(0, 0, 0, 0), MakeRect(5, 5, 6, 6)), MakeRect(0, 0, 6, 6));
}

TEST(cxGeometry, ValueFunctions) {
  const TRect r = MakeRect(10, 20, 40, 60);
  EXPECT_EQ(RectWidth(r), 30);
  EXPECT_EQ(RectHeight(r), 40);
  EXPECT_EQ(RectSize(r), (TSize{30, 40}));
  EXPECT_TRUE(RectIsEmpty(MakeRect(5, 0, 5, 10)));
  EXPECT_TRUE(RectIsEmpty(MakeRect(0, 3, 10, 2)));
  EXPECT_FALSE(RectIsEmpty(r));
  EXPECT_EQ(InflateRectBy(r, 2, 3), MakeRect(8, 17, 42, 63));
  EXPECT_EQ(InflateRectSides(r, 1, 2, 3, 4), MakeRect(9, 18, 43, 64));
  EXPECT_EQ(OffsetRectBy(r, -10, 5), MakeRect(0, 25, 30, 65));
  const std::vector<TPoint> pts{{1, 2}, {3, 4}};
  EXPECT_EQ(OffsetRectByPointSum(r, pts), MakeRect(14, 26, 44, 66));
  EXPECT_EQ(MakeBoundsRect(1, 2, 3, 4), MakeRect(1, 2, 4, 6));
  EXPECT_EQ(RectSetHorzPlacement(r, 0, 5), MakeRect(0, 20, 5, 60));
  EXPECT_EQ(RectSetVertPlacement(r, 0, 5), MakeRect(10, 0, 40, 5));
  EXPECT_EQ(RectMoveToY(r, 100), MakeRect(10, 100, 40, 140));
  EXPECT_EQ(RectSetSize(r, 1, 2), MakeRect(10, 20, 11, 22));
  EXPECT_TRUE(RectContainsXY(r, 10, 20));
  EXPECT_FALSE(RectContainsXY(r, 40, 20));
  EXPECT_FALSE(RectContainsPoint(r, {10, 60}));
  TRect m = r;
  EXPECT_EQ(DeflateRectByMargins(m, MakeRect(1, 2, 3, 4)), MakeRect(11, 22, 37, 56));
  EXPECT_EQ(m, MakeRect(11, 22, 37, 56));
}

TEST(cxGeometry, HalvesTruncateTowardZero) {
  EXPECT_EQ(RectCenterPoint(MakeRect(-3, 0, 0, 0)).x, -1);
  EXPECT_EQ(RectCenterPoint(MakeRect(0, 0, 5, 7)), (TPoint{2, 3}));
  EXPECT_EQ(CenterRectIn(MakeRect(0, 0, 10, 10), 3, 3), MakeRect(3, 3, 6, 6));
  EXPECT_EQ(CenterRectIn(MakeRect(-10, -10, 0, 0), 3, 3), MakeRect(-6, -6, -3, -3));
}

TEST(cxGeometry, PointsAndRanges) {
  EXPECT_EQ(SumOfPoints({}), cxNullPoint);
  const std::vector<TPoint> pts{{1, 2}, {3, 4}, {-10, 1}};
  EXPECT_EQ(SumOfPoints(pts), (TPoint{-6, 7}));
  EXPECT_EQ(OffsetPointByPointSum({1, 1}, pts), (TPoint{-5, 8}));
  EXPECT_EQ(NegatePoint({3, -4}), (TPoint{-3, 4}));
  EXPECT_EQ(MakeExtent(3, 4), (TcxExtent{3, 4}));
  TcxVerticalRange range;
  ResetVerticalRange(range);
  EXPECT_EQ(range.MaxBottom, -1);
  ExtendVerticalRange(range, MakeRect(0, 10, 5, 20));
  ExtendVerticalRange(range, MakeRect(0, 5, 5, 15));
  EXPECT_EQ(range.MinTop, 5);
  EXPECT_EQ(range.MaxBottom, 20);
}

TEST(cxGeometry, MulDivRoundsAndSurvivesZeroDivisor) {
  EXPECT_EQ(cxMulDiv(10, 3, 4), 8);  // 7.5 rounds up
  EXPECT_EQ(cxMulDiv(-10, 3, 4), -8);
  EXPECT_EQ(cxMulDiv(10, 1, 3), 3);
  EXPECT_EQ(cxMulDiv(7, 5, 0), 0);
  EXPECT_EQ(cxMulDiv(100000, 100000, 1), INT32_MAX);
}
