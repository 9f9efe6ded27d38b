#pragma once
// Plane geometry in world coordinates shared by the shapes, the overlap engine and the map
// control: extents, equality of points (absolute tolerance 1e-7), lines through two points,
// intersections of lines and segments, the point-in-ring test, distances from points to lines
// and segments, and the clipping of projected polylines and polygon rings to the screen box
// (-15000 .. 15000 pixels on both axes), so that no zoom hands the drawing functions
// coordinates outside a safe range.

#include <vector>

#include "gis/GISShapePoints.h"
#include "platform/vcl/Graphics.h"

constexpr double GeoTolerance = 1e-7;

// The screen box: as a closed ring of five integer points and as a rectangle.
constexpr int ClipBoxSize = 15000;
extern const TPoint ClipRing[5];
constexpr TRect ClipRect{-ClipBoxSize, ClipBoxSize, ClipBoxSize, -ClipBoxSize};

struct TSVOSegment {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// y = m * x + c; a vertical line has slope +infinity.
struct TSVOLine {
  double m = 0;
  double c = 0;
};

class TSVOCommonFunctions : public TObject {
  BX_CLASS(TSVOCommonFunctions, TObject)
public:
  // The empty extent is neutral.
  static void UnionExtent(const TSVOExtent& A, const TSVOExtent& B, TSVOExtent& Result);
  static void PointArrayExtent(TSVOShapePointArray& Array, TSVOExtent& Extent);
  static bool SamePoint(const TDoublePoint& P, const TDoublePoint& Q);
  static void MakeSegment(const TDoublePoint& P, const TDoublePoint& Q, TSVOSegment& Segment);
  static TDoublePoint SegmentMidpoint(const TSVOSegment& Segment);
  static void LineThrough(double x1, double y1, double x2, double y2, TSVOLine& Line);
  // The intersection of the lines carrying two segments; false for parallel lines (and for
  // collinear horizontal ones that share no end point the right way round).
  static bool LineIntersection(TDoublePoint& P, const TSVOSegment& A, const TSVOSegment& B);
  static bool PointInSegmentBox(const TDoublePoint& P, const TSVOSegment& Segment);
  static bool SegmentIntersection(TDoublePoint& P, const TSVOSegment& A, const TSVOSegment& B);
  // Whether (X, Y) lies in the ring (first point repeated at the end); a point on a vertex or
  // an edge counts as inside. Shape is not used.
  static bool ContainsPointInRing(TSVOShapeObject* Shape, const TSVOShapePointArray& Ring, double X, double Y);
  // The crossings (rounded to pixels, ties to even) of the segment From-To with the edges of a
  // box ring, in ring order; at most two. Returns their number.
  static int SegmentBoxCrossings(const TPoint* Box, int EdgeCount, const TDoublePoint& From, TPoint Crossings[2],
                                 const TDoublePoint& To);
  // One step of clipping a projected polyline to the screen box, called for every vertex of a
  // part in order with its unrounded screen offset Pt. Points holds what was stored so far (the
  // step may replace its last point or store the first); PrevInside and PrevPt carry the state.
  // Returns whether Out (Pt clipped and rounded) is to be stored next.
  static bool ClipPolylineToScreen(bool& PrevInside, int Index, std::vector<TPoint>& Points,
                                   const TDoublePoint& Pt, TDoublePoint& PrevPt, TPoint& Out);
  // Clips one projected ring to the screen box and appends it rounded to Points; returns the
  // number of points appended (0 when nothing of it lies in the box).
  static int ClipRingToScreen(const std::vector<TDoublePoint>& Ring, std::vector<TPoint>& Points);
  static void IntegerRectToExtent(const TPoint& A, const TPoint& B, TSVOExtent& Extent);
  static void SplitCommaList(const String& Text, TStrings& List);
  // The screen box clamp of one coordinate (past +-14999 to +-15000), rounded ties to even.
  static int ClampToBox(double V);
  static bool ExtentsMeet(const TSVOExtent& A, const TSVOExtent& B) {
    return A.maxX >= B.minX && A.minX <= B.maxX && A.maxY >= B.minY && A.minY <= B.maxY;
  }
};

class TSVOShapeFunctions : public TSVOCommonFunctions {
  BX_CLASS(TSVOShapeFunctions, TSVOCommonFunctions)
public:
  // The foot of the perpendicular from (X, Y) to the line through P1 and P2.
  static void PerpendicularFoot(const TDoublePoint& P1, const TDoublePoint& P2, TDoublePoint& F, double X, double Y);
  // D: the distance to the foot; true when the foot lies within the segment's box.
  static bool DistanceToLine(double& D, const TDoublePoint& P1, const TDoublePoint& P2, double X, double Y);
  static double DistanceToSegment(const TDoublePoint& P1, const TDoublePoint& P2, double X, double Y);
  static bool IsNearSegment(const TDoublePoint& P1, const TDoublePoint& P2, double X, double Y, double Tolerance);
  // Border inclusive; Ring lists an axis-aligned box from its corner of smallest coordinates.
  static bool PointInBoxRing(const TPoint& P, const TPoint* Ring);
};
