#pragma once
// The parts of shapes: TShapePoint (X, Y, Z and a reserved double: 32 bytes), the part array
// TSVOShapePointArray with its cached extent, area, length and label anchor, and the part list.
//
// Caches: every change of the points clears them (the extent is re-measured, the measures
// recomputed when next read); appending a point (Append) widens the extent and extends the
// length without a walk, and an open ring's area is 0 without one.

#include "gis/DynamicArrayUnit.h"

class TSVOShapeObject;
class TSVOShapeList;

struct TShapePoint {
  double X = 0;
  double Y = 0;
  double Z = 0;
  double Reserved = 0;
};
static_assert(sizeof(TShapePoint) == 32);

class TSVOShapePointArray : public TSVOCustomArray {
  BX_CLASS(TSVOShapePointArray, TSVOCustomArray)
public:
  explicit TSVOShapePointArray(int Count = 0);

  // Reads raise the array range error (index below 0) or bounds error (at or past Count).
  void GetItem(int Index, TShapePoint& Point) const;
  TDoublePoint GetPoint(int Index) const;
  // Writes grow the array (zero records between) and clear the caches.
  void SetItem(int Index, const TShapePoint& Point);
  // Replaces X and Y, keeping Z and Reserved.
  void SetPoint(int Index, const TDoublePoint& P);
  using TSVOCustomArray::Insert;
  void Insert(int Index) override;
  // Inserts (Index at most Count) or writes past the end; returns the new count.
  int Insert(int Index, const TShapePoint& Point);
  int InsertPoint(int Index, const TDoublePoint& P);
  // Appends a point, keeping the extent and length caches (see above).
  void Append(const TShapePoint& Point);

  // Unchecked access to all points.
  const TShapePoint* Points() const { return static_cast<const TShapePoint*>(Memory()); }
  const TShapePoint& At(int Index) const { return Points()[Index]; }

  // The extent of the points (the array must not be empty).
  const TSVOExtent& GetExtent();
  // All four values within 1e-7 of the array's extent.
  bool SameExtent(const TSVOExtent& Extent);
  // First and last point within 1e-7 in x and in y.
  bool IsClosed() const;
  // Signed area of a closed ring (positive counter-clockwise, y up); 0 for an open one.
  double Area();
  // Length of the points as a line.
  double Length();
  // The label anchor: the centroid of a closed ring, else the middle of the line's middle
  // segment; (0, 0) when there is none.
  TDoublePoint LabelPoint();
  // The angle (degrees) of a line's label, kept readable (never upside down).
  double LabelAngle();

  // 0 not yet known, 1 lies in no other part of its shape, 2 lies inside another part.
  Byte PartRole() const { return FPartRole; }
  virtual Byte CheckInside(TSVOShapeObject* Shape);
  virtual Byte CheckInsideList(TSVOShapeList* List);

protected:
  void ItemsChanged() override;

private:
  void ComputeLabel();
  double FArea = 0;
  TSVOExtent FExtent{};
  TDoublePoint FLabelPoint{};
  double FLabelAngle = 0;
  double FLength = 0;
  bool FAreaValid = false;
  bool FExtentDirty = true;
  bool FLengthValid = false;
  bool FLabelValid = false;
  Byte FPartRole = 0;
};

// The parts of one multi-part shape, in order. The list does not free its arrays by itself:
// the shape (or whoever fills it) calls FreeArrays.
class TSVOShapePointArrayList : public TArrayList {
  BX_CLASS(TSVOShapePointArrayList, TArrayList)
public:
  // Adds a part array itself, or a point-by-point copy of a TDoublePointArray; other
  // classes add nothing (-1). Returns the index of the new part.
  int AddArray(TSVOCustomArray* Array);
  // Checked like GetItem.
  TSVOShapePointArray* GetArray(int Index) const;
  // Unchecked.
  TSVOShapePointArray* Part(int Index) const { return static_cast<TSVOShapePointArray*>(Items(Index)); }
  void FreeArrays();
};
