#pragma once
// The overlap engine of a shape list: tests the list's shapes against another shape, finds the
// crossings of their boundaries, and either selects the shapes that meet it or builds new
// shapes from the pieces in a result list under the source list. The map control's rubber
// band uses it in mode 1, selecting only. Its base joins line pieces end to end into closed,
// counter-clockwise rings and makes polygons of them.
//
// The shapes tested are never changed: the search works on normalised copies of their parts.

#include <memory>
#include <vector>

#include "gis/GISShapeFunctions.h"

class TSVOShapeList;
class TSVOShapeObject;
class TGraphicStyles;

class TSVOShapeConstructor : public TSVOCommonFunctions {
  BX_CLASS(TSVOShapeConstructor, TSVOCommonFunctions)
public:
  bool JoinByAngle = false;

  // More than 3 points, first and last within 1e-7.
  static bool IsClosedRing(const TSVOShapePointArray& Ring);
  static void RemoveDuplicatePoints(TSVOShapePointArray& Ring);
  // The lowest of the points with the smallest x (ties keep the earlier index).
  static int LeftmostVertex(const TSVOShapePointArray& Ring);
  static bool IsCounterClockwise(const TSVOShapePointArray& Ring);
  // Drops repeated points and makes the ring counter-clockwise.
  static void NormalizeRing(TSVOShapePointArray& Ring);
  // Appends the first Count points of Source to Dest from DestCount on, skipping a point equal
  // to its predecessor in Source.
  static void AppendPoints(TSVOShapePointArray& Dest, const TSVOShapePointArray& Source, int Count,
                           int& DestCount);
  static double TurnAngle(const TDoublePoint& A, const TDoublePoint& B);

  // One line per piece on List (each with a copy of Styles); true when one was made.
  bool BuildLines(TSVOShapeList* List, TSVOShapePointArrayList& Pieces, TGraphicStyles* Styles,
                  std::vector<TSVOShapeObject*>* Made = nullptr);
  // Joins the pieces into closed rings and makes polygons of them; true when one was made.
  bool BuildPolygons(TSVOShapeList* List, TSVOShapePointArrayList& Pieces, TGraphicStyles* Styles,
                     std::vector<TSVOShapeObject*>* Made = nullptr);
};

// One boundary crossing (a value).
struct TIntersectGroup {
  int PartA = 0;    // part of the shape being cut
  int PartB = 0;    // part of the other shape
  int Segment = 0;  // segment of part A (point Segment to Segment + 1)
  TDoublePoint Crossing;
  TDoublePoint SegmentStart;
  TDoublePoint SegmentEnd;
};

class TSVOShapeOverlap : public TSVOShapeConstructor {
  BX_CLASS(TSVOShapeOverlap, TSVOShapeConstructor)
public:
  explicit TSVOShapeOverlap(TSVOShapeList* List);
  ~TSVOShapeOverlap() override;

  bool CreateResult() const { return FCreateResult; }
  bool SelectOnly() const { return FSelectOnly; }
  void SetSelectOnly(bool Value) { SetResultMode(!Value); }
  bool ResultMode() const { return FResultMode; }
  void SetResultMode(bool Value);
  TSVOShapeList* ShapeList() const { return FShapeList; }
  TSVOShapeList* OverlayList() const { return FOverlayList; }
  void SetOverlayList(TSVOShapeList* Value) { FOverlayList = Value; }
  // 0 pieces inside, 1 whole shapes that meet, 2 shapes apart, 3 parts inside, 5 pieces
  // outside, 6 pieces outside and shapes apart, 4 and 7+ as 1.
  Byte Mode() const { return FMode; }
  void SetMode(Byte Value) { FMode = Value; }

  // Every shape of the list against the world rectangle (x1, y1, x2, y2). Pending window
  // messages are processed between shapes; when the list goes or changes meanwhile, the
  // search ends.
  bool ShapesInRect(const TSVOExtent& Rect);
  bool OverlapShapes(TSVOShapeObject* S, TSVOShapeObject* O);
  bool CutShape(TSVOShapeObject* S, TSVOShapeObject* O);
  // Pieces may be nil (nothing is collected then).
  bool FindCrossings(TSVOShapeObject* A, TSVOShapeObject* B, TSVOShapePointArrayList* Pieces);
  // Cuts the parts of A (normalised) at the sorted crossings into pieces.
  void ExtractPieces(std::vector<TIntersectGroup>& Crossings, const std::vector<std::unique_ptr<TSVOShapePointArray>>& A,
                     TSVOShapePointArrayList* Pieces, TSVOShapeObject* B);

private:
  bool OverlayChecked();
  TSVOShapeList* ResultList() const;
  void Take(TSVOShapeObject* S);  // select or copy S
  bool FCreateResult = true;
  bool FSelectOnly = false;
  TSVOShapeList* FShapeList;
  TSVOShapeList* FOverlayList = nullptr;
  Byte FMode = 0;
  bool FResultMode = true;
};
