#include "gis/GISShapePoints.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "gis/GISShape.h"
#include "gis/GISShapeFunctions.h"
#include "gis/GISShapeList.h"

TSVOShapePointArray::TSVOShapePointArray(int Count) : TSVOCustomArray(32) { SetCount(Count); }

void TSVOShapePointArray::ItemsChanged() {
  FAreaValid = false;
  FLengthValid = false;
  FLabelValid = false;
  FExtentDirty = true;
}

void TSVOShapePointArray::GetItem(int Index, TShapePoint& Point) const {
  CheckRead(Index);
  std::memcpy(&Point, ItemPtr(Index), sizeof Point);
}

TDoublePoint TSVOShapePointArray::GetPoint(int Index) const {
  TShapePoint p;
  GetItem(Index, p);
  return TDoublePoint{p.X, p.Y};
}

void TSVOShapePointArray::SetItem(int Index, const TShapePoint& Point) {
  PrepareWrite(Index);
  std::memcpy(ItemPtr(Index), &Point, sizeof Point);
  ItemsChanged();
}

void TSVOShapePointArray::SetPoint(int Index, const TDoublePoint& P) {
  PrepareWrite(Index);
  auto* item = reinterpret_cast<TShapePoint*>(ItemPtr(Index));
  item->X = P.X;
  item->Y = P.Y;
  ItemsChanged();
}

void TSVOShapePointArray::Insert(int Index) {
  TSVOCustomArray::Insert(Index);
  ItemsChanged();
}

int TSVOShapePointArray::Insert(int Index, const TShapePoint& Point) {
  CheckArrayIndex(Index);
  if (Index <= Count()) {
    TSVOCustomArray::Insert(Index);
    std::memcpy(ItemPtr(Index), &Point, sizeof Point);
    ItemsChanged();
  } else {
    SetItem(Index, Point);
  }
  return Count();
}

int TSVOShapePointArray::InsertPoint(int Index, const TDoublePoint& P) {
  return Insert(Index, TShapePoint{P.X, P.Y, 0, 0});
}

void TSVOShapePointArray::Append(const TShapePoint& Point) {
  const int n = Count();
  const bool extentKept = !FExtentDirty && n > 0;
  const bool lengthKept = FLengthValid;
  TShapePoint last{};
  if (n > 0) last = At(n - 1);
  SetCount(n + 1);  // clears the caches
  std::memcpy(ItemPtr(n), &Point, sizeof Point);
  if (extentKept && !std::isnan(Point.X) && !std::isnan(Point.Y)) {
    FExtent.minX = std::min(FExtent.minX, Point.X);
    FExtent.minY = std::min(FExtent.minY, Point.Y);
    FExtent.maxX = std::max(FExtent.maxX, Point.X);
    FExtent.maxY = std::max(FExtent.maxY, Point.Y);
    FExtentDirty = false;
  }
  if (lengthKept) {
    // The running sum goes on in the order a full walk adds the segments.
    if (n > 0) FLength += std::hypot(Point.X - last.X, Point.Y - last.Y);
    FLengthValid = true;
  }
}

const TSVOExtent& TSVOShapePointArray::GetExtent() {
  if (FExtentDirty) {
    const int n = Count();
    if (n == 0) {
      FExtent = EmptyExtent;
    } else {
      // A point with a NaN coordinate (from a damaged stream or file) has no place and takes
      // no part: the extent is that of the other points, empty when there are none.
      const TShapePoint* p = Points();
      FExtent = EmptyExtent;
      for (int i = 0; i < n; ++i) {
        if (std::isnan(p[i].X) || std::isnan(p[i].Y)) continue;
        FExtent.minX = std::min(FExtent.minX, p[i].X);
        FExtent.minY = std::min(FExtent.minY, p[i].Y);
        FExtent.maxX = std::max(FExtent.maxX, p[i].X);
        FExtent.maxY = std::max(FExtent.maxY, p[i].Y);
      }
    }
    FExtentDirty = false;
  }
  return FExtent;
}

bool TSVOShapePointArray::SameExtent(const TSVOExtent& E) {
  const TSVOExtent& m = GetExtent();
  return std::fabs(m.minX - E.minX) < GeoTolerance && std::fabs(m.minY - E.minY) < GeoTolerance &&
         std::fabs(m.maxX - E.maxX) < GeoTolerance && std::fabs(m.maxY - E.maxY) < GeoTolerance;
}

bool TSVOShapePointArray::IsClosed() const {
  const int n = Count();
  if (n == 0) return false;
  return std::fabs(At(0).X - At(n - 1).X) < GeoTolerance && std::fabs(At(0).Y - At(n - 1).Y) < GeoTolerance;
}

double TSVOShapePointArray::Area() {
  if (FAreaValid) return FArea;
  const int n = Count();
  if (n == 0 || !IsClosed()) return 0;  // an open ring: no walk, nothing cached
  const TShapePoint* p = Points();
  double sum = 0;
  for (int i = 0; i + 1 < n; ++i) sum += p[i].X * p[i + 1].Y - p[i + 1].X * p[i].Y;
  FArea = sum / 2;
  FAreaValid = true;
  return FArea;
}

double TSVOShapePointArray::Length() {
  if (FLengthValid) return FLength;
  const int n = Count();
  const TShapePoint* p = Points();
  double c = 0;
  for (int i = 0; i + 1 < n; ++i) c += std::hypot(p[i + 1].X - p[i].X, p[i + 1].Y - p[i].Y);
  FLength = c;
  FLengthValid = true;
  return FLength;
}

void TSVOShapePointArray::ComputeLabel() {
  FLabelPoint = TDoublePoint{0, 0};
  FLabelAngle = 0;
  FLabelValid = true;
  const int n = Count();
  if (n == 0) return;
  const TShapePoint* p = Points();
  if (IsClosed()) {
    // The centroid by a fan of triangles from point 0.
    const double area = Area();
    if (std::fabs(area) > 0) {
      double sx = 0, sy = 0;
      for (int i = 1; i <= n - 3; ++i) {
        const TShapePoint &a = p[0], &b = p[i], &c = p[i + 1];
        const double t = ((a.X * b.Y - b.X * a.Y) + (b.X * c.Y - c.X * b.Y) + (c.X * a.Y - a.X * c.Y)) / 2;
        sx += t * (a.X + b.X + c.X) / 3;
        sy += t * (a.Y + b.Y + c.Y) / 3;
      }
      FLabelPoint = TDoublePoint{sx / area, sy / area};
    }
    return;
  }
  // An open line: the middle of the segment where half the length is reached, at or after
  // the middle segment.
  const int segments = n - 1;
  FLabelPoint = TDoublePoint{p[0].X, p[0].Y};
  const double half = Length() / 2;
  const int m = (segments - 1) / 2;
  double c = 0;
  int k = -1;
  for (int i = 0; i < segments; ++i) {
    c += std::hypot(p[i + 1].X - p[i].X, p[i + 1].Y - p[i].Y);
    if (i >= m && c > half) {
      k = i;
      break;
    }
  }
  if (k < 0) k = segments - 1;
  const TShapePoint &P = p[k], &Q = p[k + 1];
  FLabelPoint = TDoublePoint{P.X + (Q.X - P.X) / 2, P.Y + (Q.Y - P.Y) / 2};
  double angle = std::atan2(P.Y - Q.Y, P.X - Q.X);
  // Turned by half a circle when it would read upside down (kept within a half turn of 0).
  if (std::fabs(angle) > std::numbers::pi / 2) angle += std::numbers::pi;
  if (angle > std::numbers::pi) angle -= 2 * std::numbers::pi;
  FLabelAngle = angle * 57.29577951308232;
}

TDoublePoint TSVOShapePointArray::LabelPoint() {
  if (!FLabelValid) ComputeLabel();
  return FLabelPoint;
}

double TSVOShapePointArray::LabelAngle() {
  if (!FLabelValid) ComputeLabel();
  return FLabelAngle;
}

Byte TSVOShapePointArray::CheckInside(TSVOShapeObject* Shape) {
  if (FPartRole == 2) return 2;
  if (FPartRole == 0) FPartRole = 1;
  auto* many = dynamic_cast<TSVOManyPointsShape*>(Shape);
  if (!many || Count() == 0) return FPartRole;
  const TSVOExtent mine = GetExtent();
  for (int j = 0; j < many->Parts()->Count(); ++j) {
    TSVOShapePointArray* other = many->Parts()->Part(j);
    if (other == this || other->Count() == 0) continue;
    // Part extents first: a part outside another's extent cannot lie in it.
    const TSVOExtent& oe = other->GetExtent();
    if (mine.minX < oe.minX || mine.maxX > oe.maxX || mine.minY < oe.minY || mine.maxY > oe.maxY) continue;
    bool all = true;
    for (int i = 0; i < Count() && all; ++i)
      all = TSVOCommonFunctions::ContainsPointInRing(Shape, *other, At(i).X, At(i).Y);
    if (all) {
      FPartRole = 2;
      break;
    }
  }
  return FPartRole;
}

Byte TSVOShapePointArray::CheckInsideList(TSVOShapeList* List) {
  if (!List || List->ShapeType() != stPolygon) return 0;
  Byte result = 0;
  for (int i = 0; i < List->Count(); ++i) {
    if (TSVOShapeObject* s = List->Shapes(i)) result = CheckInside(s);
    if (result == 2) break;
  }
  return result;
}

// ---- part list ----------------------------------------------------------------------------

int TSVOShapePointArrayList::AddArray(TSVOCustomArray* Array) {
  if (auto* part = dynamic_cast<TSVOShapePointArray*>(Array)) return Add(part);
  if (auto* points = dynamic_cast<TDoublePointArray*>(Array)) {
    auto* part = new TSVOShapePointArray(points->Count());
    for (int i = 0; i < points->Count(); ++i) {
      const TDoublePoint p = points->Point(i);
      std::memcpy(part->ItemPtr(i), &p, sizeof p);  // Z and Reserved stay 0
    }
    return Add(part);
  }
  return -1;
}

TSVOShapePointArray* TSVOShapePointArrayList::GetArray(int Index) const {
  CheckArrayIndex(Index);
  if (Index >= Count()) RaiseArrayBoundsError();
  return Part(Index);
}

void TSVOShapePointArrayList::FreeArrays() {
  for (int i = Count() - 1; i >= 0; --i) delete Items(i);
  Clear();
}
