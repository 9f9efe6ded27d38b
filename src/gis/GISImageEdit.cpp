// The map control's editing modes: picking and moving shapes, adding, dragging and deleting
// vertices, cutting lines, sketching rectangles, ellipses, lines, polygons and points, the
// vertex and segment hit tests and the undo log. They run inside the press, move and release
// frame of GISImageTools.cpp. Rubber bands are XOR-drawn on the control and erased before the
// result goes into the bitmap.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gis/DataFields.h"
#include "gis/GISImage.h"
#include "gis/GISShapeFunctions.h"
#include "gis/GISShapeList.h"
#include "platform/rtl/SysUtils.h"

namespace {

bool IsRing(const TSVOShapeObject* Shape, TSVOShapePointArray* Part) {
  return Shape->ShapeType() == stPolygon && Part->Count() > 1 && Part->IsClosed();
}

// Stores a measure in the shape's record when its collection has the field.
void StoreMeasure(TSVOShapeObject* Shape, const char* Name, double Value) {
  TSVORecords* records = Shape->Records();
  if (!records || !Shape->DataRecord() || !records->Fields()->FieldByName(Name)) return;
  if (!records->GoTo(Shape->DataRecord())) return;
  records->SetValueByName(Name, FloatToStr(Value));
}

}  // namespace

// ---- helpers ------------------------------------------------------------------------------

TPoint TSVOGISImage::PixelOf(double X, double Y) const {
  if (FView.ScaleX == 0 || FView.ScaleY == 0) return TPoint{0, 0};
  const TDoublePoint p = FView.Project(X, Y);
  const auto clampPixel = [](double v) { return int(std::nearbyint(std::clamp(v, -1e9, 1e9))); };
  return TPoint{clampPixel(p.X), clampPixel(p.Y)};
}

TSVOShapeObject* TSVOGISImage::LiveSelected() { return FSelectedShape; }

TCanvas* TSVOGISImage::XorCanvas() {
  if (!HandleAllocated()) return nullptr;
  TCanvas* c = Canvas();
  c->Pen()->SetColor(Color() == 0 ? clWhite : Color());
  c->Pen()->SetMode(pmXor);
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetWidth(1);
  c->Brush()->SetStyle(bsClear);
  return c;
}

// The sketch rubber band from the anchor to To: a rectangle, an ellipse or a line.
void TSVOGISImage::DrawSketchBand(const TPoint& To) {
  if (FAnchor.x < 0 || To.x < 0) return;
  TCanvas* c = XorCanvas();
  if (!c) return;
  switch (FMode) {
    case moNewRect: c->Rectangle(FAnchor.x, FAnchor.y, To.x, To.y); break;
    case moNewEllipse: {
      const int rx = std::abs(To.x - FAnchor.x), ry = std::abs(To.y - FAnchor.y);
      c->Ellipse(FAnchor.x - rx, FAnchor.y - ry, FAnchor.x + rx, FAnchor.y + ry);
      break;
    }
    case moNewLine:
    case moNewPolygon:
      if (FSketching) {
        c->MoveTo(FAnchor.x, FAnchor.y);
        c->LineTo(To.x, To.y);
      }
      break;
    default: break;
  }
}

void TSVOGISImage::DrawVertexBand() {
  TCanvas* c = XorCanvas();
  if (!c) return;
  c->MoveTo(FVertexBand[0].x, FVertexBand[0].y);
  c->LineTo(FVertexBand[1].x, FVertexBand[1].y);
  c->LineTo(FVertexBand[2].x, FVertexBand[2].y);
}

// The picked shape's outline, shifted by the drag offset.
void TSVOGISImage::DrawPickOutline() {
  TSVOShapeObject* shape = LiveSelected();
  TCanvas* c = XorCanvas();
  if (!shape || !c) return;
  if (auto* many = dynamic_cast<TSVOManyPointsShape*>(shape)) {
    for (int i = 0; i < many->Parts()->Count(); ++i) {
      TSVOShapePointArray* part = many->Parts()->Part(i);
      std::vector<TPoint> pts;
      pts.reserve(size_t(part->Count()));
      for (int k = 0; k < part->Count(); ++k) {
        const TPoint p = PixelOf(part->At(k).X, part->At(k).Y);
        pts.push_back(TPoint{p.x + FDragOffset.x, p.y + FDragOffset.y});
      }
      if (pts.size() < 2) continue;
      c->MoveTo(pts[0].x, pts[0].y);
      for (size_t k = 1; k < pts.size(); ++k) c->LineTo(pts[k].x, pts[k].y);
    }
  } else if (auto* point = dynamic_cast<TSVOPointShape*>(shape)) {
    const TPoint p = PixelOf(point->Position().X, point->Position().Y);
    const int r = std::max<int>(FPickNodeRadius, 2);
    c->Rectangle(p.x + FDragOffset.x - r, p.y + FDragOffset.y - r, p.x + FDragOffset.x + r + 1,
                 p.y + FDragOffset.y + r + 1);
  }
}

// ---- hit tests ----------------------------------------------------------------------------

// A grid over the shape's extent; each cell lists the segments (part, first vertex) whose box
// touches it. A part of one point is listed as its vertex alone.
struct TSVOGISImage::TSegmentBuckets {
  const TSVOShapeObject* Shape = nullptr;
  std::shared_ptr<const bool> Alive;
  TSVOExtent Extent{};
  int Points = -1;
  int NX = 1, NY = 1;
  double CellW = 1, CellH = 1;
  std::vector<std::vector<std::pair<int, int>>> Cells;

  static int Cell(double V, int N) {
    if (!(V >= 1)) return 0;  // NaN too
    return V >= N - 1 ? N - 1 : int(V);
  }
  int Column(double X) const { return Cell(std::floor((X - Extent.minX) / CellW), NX); }
  int Row(double Y) const { return Cell(std::floor((Y - Extent.minY) / CellH), NY); }
  // Calls Visit with every entry of the cells touching the box (an entry may come more than
  // once: callers keep the least hit).
  template <class F>
  void Visit(double MinX, double MinY, double MaxX, double MaxY, F&& Visit) const {
    if (MaxX < Extent.minX || MinX > Extent.maxX || MaxY < Extent.minY || MinY > Extent.maxY) return;
    for (int r = Row(MinY); r <= Row(MaxY); ++r)
      for (int c = Column(MinX); c <= Column(MaxX); ++c)
        for (const auto& e : Cells[size_t(r) * size_t(NX) + size_t(c)]) Visit(e.first, e.second);
  }
};

TSVOGISImage::TSegmentBuckets* TSVOGISImage::Buckets(TSVOManyPointsShape* Shape) {
  if (FBuckets && FBuckets->Shape == Shape && FBuckets->Alive && *FBuckets->Alive &&
      FBuckets->Points == Shape->NumPoints() && FBuckets->Extent.minX == Shape->ExtentRef().minX &&
      FBuckets->Extent.maxX == Shape->ExtentRef().maxX && FBuckets->Extent.minY == Shape->ExtentRef().minY &&
      FBuckets->Extent.maxY == Shape->ExtentRef().maxY)
    return FBuckets.get();
  auto b = std::make_shared<TSegmentBuckets>();
  b->Shape = Shape;
  b->Alive = Shape->AliveLink();
  b->Points = Shape->NumPoints();
  b->Extent = Shape->ExtentRef();
  const int n = std::max(Shape->NumPoints(), 1);
  const int side = std::clamp(int(std::sqrt(double(n))), 1, 512);
  b->NX = b->NY = side;
  b->CellW = std::max((b->Extent.maxX - b->Extent.minX) / side, 1e-12);
  b->CellH = std::max((b->Extent.maxY - b->Extent.minY) / side, 1e-12);
  b->Cells.assign(size_t(side) * size_t(side), {});
  for (int i = 0; i < Shape->Parts()->Count(); ++i) {
    TSVOShapePointArray* part = Shape->Parts()->Part(i);
    const int count = part->Count();
    for (int k = 0; k < count; ++k) {
      if (k + 1 == count && count > 1) break;
      const TShapePoint& p = part->At(k);
      const TShapePoint& q = count > 1 ? part->At(k + 1) : p;
      // Row by row, only the columns the segment crosses in that row (one more each side for
      // rounding): a long slanted segment does not fill its whole box.
      const double y0 = std::min(p.Y, q.Y), y1 = std::max(p.Y, q.Y);
      const int r0 = b->Row(y0), r1 = b->Row(y1);
      for (int r = r0; r <= r1; ++r) {
        const double lo = r == r0 ? y0 : std::max(y0, b->Extent.minY + r * b->CellH);
        const double hi = r == r1 ? y1 : std::min(y1, b->Extent.minY + (r + 1) * b->CellH);
        double xa = std::min(p.X, q.X), xb = std::max(p.X, q.X);
        if (q.Y != p.Y) {
          const double ta = (lo - p.Y) / (q.Y - p.Y), tb = (hi - p.Y) / (q.Y - p.Y);
          xa = p.X + ta * (q.X - p.X);
          xb = p.X + tb * (q.X - p.X);
          if (xb < xa) std::swap(xa, xb);
        }
        const int c0 = std::max(b->Column(xa) - 1, 0), c1 = std::min(b->Column(xb) + 1, side - 1);
        for (int c = c0; c <= c1; ++c) b->Cells[size_t(r) * size_t(side) + size_t(c)].emplace_back(i, k);
      }
    }
  }
  FBuckets = std::move(b);
  return FBuckets.get();
}

TSVOGISImage::TVertexHit TSVOGISImage::HitVertex(int X, int Y) {
  TVertexHit hit;
  TSVOShapeObject* shape = LiveSelected();
  if (!shape) return hit;
  const int r = FPickNodeRadius;
  const auto near = [&](const TPoint& p) { return std::abs(p.x - X) < r && std::abs(p.y - Y) < r; };
  if (auto* point = dynamic_cast<TSVOPointShape*>(shape)) {
    if (near(PixelOf(point->Position().X, point->Position().Y))) hit = TVertexHit{0, 0};
    return hit;
  }
  auto* many = dynamic_cast<TSVOManyPointsShape*>(shape);
  if (!many || FView.ScaleX == 0 || FView.ScaleY == 0) return hit;
  // Only vertices of segments in the buckets around the mouse can be within the radius.
  const TDoublePoint w = ScreenToWorldPlain(X, Y);
  const double rx = (r + 1) * FView.ScaleX, ry = (r + 1) * FView.ScaleY;
  Buckets(many)->Visit(w.X - rx, w.Y - ry, w.X + rx, w.Y + ry, [&](int i, int k) {
    TSVOShapePointArray* part = many->Parts()->Part(i);
    for (int v = k; v <= std::min(k + 1, part->Count() - 1); ++v) {
      const TVertexHit h{i, v};
      if ((hit.Part < 0 || h.Part < hit.Part || (h.Part == hit.Part && h.Point < hit.Point)) &&
          near(PixelOf(part->At(v).X, part->At(v).Y)))
        hit = h;
    }
  });
  return hit;
}

TSVOGISImage::TSegmentHit TSVOGISImage::HitSegment(int X, int Y) { return FindSegment(X, Y, true); }

TSVOGISImage::TSegmentHit TSVOGISImage::FindSegment(int X, int Y, bool WantInside) {
  TSegmentHit hit;
  auto* many = dynamic_cast<TSVOManyPointsShape*>(LiveSelected());
  if (!many || FView.ScaleX == 0) return hit;
  const double tol = FPickNodeRadius * FView.ScaleX;
  const TDoublePoint w = ScreenToWorldPlain(X, Y);
  // The extent is widened by the tolerance: a level line has an extent of no height.
  const TSVOExtent& e = many->ExtentRef();
  if (!(w.X > e.minX - tol && w.X < e.maxX + tol && w.Y > e.minY - tol && w.Y < e.maxY + tol)) return hit;
  Buckets(many)->Visit(w.X - tol, w.Y - tol, w.X + tol, w.Y + tol, [&](int i, int k) {
    if (hit.Part >= 0 && (i > hit.Part || (i == hit.Part && k >= hit.Segment))) return;
    TSVOShapePointArray* part = many->Parts()->Part(i);
    if (k + 1 >= part->Count()) return;
    const TDoublePoint a{part->At(k).X, part->At(k).Y}, b{part->At(k + 1).X, part->At(k + 1).Y};
    if (TSVOShapeFunctions::IsNearSegment(a, b, w.X, w.Y, tol)) hit = TSegmentHit{i, k, true, false};
  });
  if (hit.Part >= 0) return hit;
  if (!WantInside || many->ShapeType() != stPolygon) return hit;
  for (int i = 0; i < many->Parts()->Count(); ++i) {
    TSVOShapePointArray* part = many->Parts()->Part(i);
    if (part->Count() > 2 && TSVOCommonFunctions::ContainsPointInRing(nullptr, *part, w.X, w.Y))
      return TSegmentHit{i, -1, false, true};
  }
  return hit;
}

// ---- undo log -----------------------------------------------------------------------------

void TSVOGISImage::SaveUndo() {
  std::erase_if(FUndoLog, [](const TUndoRecord& R) { return !R.Alive || !*R.Alive; });
  TSVOShapeObject* shape = LiveSelected();
  if (!shape) return;
  TUndoRecord rec;
  rec.List = shape->ShapeList();
  rec.Shape = shape;
  rec.Alive = shape->AliveLink();
  if (auto* point = dynamic_cast<TSVOPointShape*>(shape)) {
    rec.Kind = 1;
    rec.Position = TDoublePoint{point->Position().X, point->Position().Y};
  } else if (auto* many = dynamic_cast<TSVOManyPointsShape*>(shape);
             many && (shape->ShapeType() == stLine || shape->ShapeType() == stPolygon)) {
    rec.Kind = shape->ShapeType() == stLine ? 2 : 5;
    for (int i = 0; i < many->Parts()->Count(); ++i) {
      TSVOShapePointArray* part = many->Parts()->Part(i);
      rec.Parts.emplace_back(part->Points(), part->Points() + part->Count());
    }
  } else {
    return;
  }
  const size_t limit = size_t(std::max<Integer>(FUndoLimit, 0));
  if (limit == 0) return;
  while (FUndoLog.size() >= limit) FUndoLog.erase(FUndoLog.begin());
  FUndoLog.push_back(std::move(rec));
}

// ---- sketch end ---------------------------------------------------------------------------

void TSVOGISImage::FinishSketch() {
  TSVOShapeObject* shape = nullptr;
  if (FSketchShape && FSketchAlive && *FSketchAlive) shape = FSketchShape;
  if (!shape && FActiveList && FActiveList->Count() > 0) shape = FActiveList->Shapes(FActiveList->Count() - 1);
  auto alive = AliveLink();
  TSVOShapeList* list = shape ? shape->ShapeList() : FActiveList;
  if (auto* poly = dynamic_cast<TSVOPolygonShape*>(shape)) {
    TSVOShapePointArray* part = poly->NumParts() > 0 ? poly->Parts()->Part(0) : nullptr;
    if (part && part->Count() > 0 && !(part->Count() > 1 && part->IsClosed())) {
      const TShapePoint first = part->At(0);  // Append may move the points
      part->Append(first);
    }
    ShapePointsEdited(poly);
    StoreMeasure(poly, "AREA", poly->Area());
    StoreMeasure(poly, "PERIMETER", poly->Perimeter());
  } else if (auto* line = dynamic_cast<TSVOLineShape*>(shape)) {
    ShapePointsEdited(line);
    StoreMeasure(line, "PERIMETER", line->Length());
  }
  if (!*alive) return;
  FAnchor = TPoint{-1, -1};
  FSketching = false;
  FSketchShape = nullptr;
  FSketchAlive.reset();
  if (list) {
    TSVOExtent e;
    list->GetExtent(e);
    SetViewExtent(e);
  }
  RedrawMap();
  if (!*alive) return;
  CopyBitmapToScreen();
  if (FCrossHairShown && FShowCrossHairs) {
    DrawCrossHair(FLastMouse);
    DrawCrossHair(FLastMouse);
    CopyBitmapToScreen();
  }
}

void TSVOGISImage::DblClick() {
  auto alive = AliveLink();
  TSVOCustomGISCanvas::DblClick();
  if (!*alive) return;
  if ((FMode == moNewLine || FMode == moNewPolygon) && FSketching) {
    FinishSketch();
    if (!*alive) return;
    FSketchDoubleClicked = true;
  }
}

// ---- press --------------------------------------------------------------------------------

void TSVOGISImage::EditMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button != mbLeft) return;
  auto alive = AliveLink();
  switch (FMode) {
    case moCut: Screen().SetCursor(crCutLine); break;
    case moPick:
    case moNodeAdd:
    case moNodeDelete: {
      if (FNodeHot && FMode != moPick) break;
      bool handled = false;
      OnPick(this, Button, Shift, X, Y, handled);
      if (!*alive || handled) break;
      FAnchor = TPoint{X, Y};
      ClearSelection(Shift);
      bool hit = FActiveList && PickShape(true, X, FActiveList, Y) >= 0;
      for (int i = ShapeListCount() - 1; !hit && i >= 0; --i)
        if (FShapeLists[size_t(i)] != FActiveList) hit = PickShape(true, X, FShapeLists[size_t(i)], Y) >= 0;
      if (!*alive) return;
      if (!hit) {
        FSelectedShape = nullptr;
        FActiveList = nullptr;
        SetMode(moPick);
      }
      FDragOffset = TPoint{0, 0};
      FPickedMoved = false;
      break;
    }
    case moNodePick: {
      bool handled = false;
      OnNodePick(this, Button, Shift, X, Y, handled);
      if (!*alive || handled) break;
      TSVOShapeObject* shape = LiveSelected();
      if (!shape) break;
      SaveUndo();
      FVertexBandShown = false;
      FVertexHit = HitVertex(X, Y);
      if (dynamic_cast<TSVOPointShape*>(shape)) {
        FDragOffset = TPoint{0, 0};
        DrawPickOutline();
        break;
      }
      auto* many = dynamic_cast<TSVOManyPointsShape*>(shape);
      if (!many || FVertexHit.Part < 0) break;
      TSVOShapePointArray* part = many->Parts()->Part(FVertexHit.Part);
      const int n = part->Count(), k = FVertexHit.Point;
      int prev = k - 1, next = k + 1;
      if (IsRing(shape, part) && k == 0) {
        prev = n - 2;
        next = 1;
      }
      if (prev < 0) prev = next;
      if (next >= n) next = prev;
      prev = std::clamp(prev, 0, n - 1);
      next = std::clamp(next, 0, n - 1);
      FVertexBand[0] = PixelOf(part->At(prev).X, part->At(prev).Y);
      FVertexBand[1] = PixelOf(part->At(k).X, part->At(k).Y);
      FVertexBand[2] = PixelOf(part->At(next).X, part->At(next).Y);
      DrawVertexBand();
      FVertexBandShown = true;
      break;
    }
    case moNewRect:
    case moNewEllipse:
      FAnchor = TPoint{X, Y};
      DrawSketchBand(TPoint{X, Y});
      break;
    case moNewLine:
    case moNewPolygon:
      if (FSketchDoubleClicked) break;
      if (FSketching)
        DrawSketchBand(TPoint{X, Y});
      else
        FAnchor = TPoint{X, Y};
      break;
    default: break;
  }
}

// ---- move ---------------------------------------------------------------------------------

void TSVOGISImage::EditMouseMove(TShiftState Shift, int X, int Y, bool Dragging) {
  auto alive = AliveLink();
  const TPoint mouse{X, Y};
  if (!Dragging) {
    if (Shift.Contains(ssLeft) || Shift.Contains(ssRight) || Shift.Contains(ssMiddle)) return;
    if ((FMode == moPick || FMode == moNodePick) && LiveSelected()) {
      const bool over = HitVertex(X, Y).Part >= 0;
      if (over && FMode == moPick) {
        SetMode(moNodePick);
        SetCursor(crNodePick);
      } else if (!over && FMode == moNodePick) {
        SetMode(moPick);
        SetCursor(crPick);
      }
    } else if (FMode == moNodeDelete) {
      FNodeHot = HitVertex(X, Y).Part >= 0;
      SetCursor(FNodeHot ? crNodeDeleteHot : crNodeDelete);
    } else if (FMode == moNodeAdd) {
      FNodeHot = FindSegment(X, Y, false).OnSegment;
      SetCursor(FNodeHot ? crNodeAddHot : crNodeAdd);
    }
    return;
  }
  bool handled = false;
  switch (FMode) {
    case moPick:
      if (!LiveSelected() || (X == FLastMouse.x && Y == FLastMouse.y)) break;
      DrawPickOutline();
      FDragOffset.x += X - FLastMouse.x;
      FDragOffset.y += Y - FLastMouse.y;
      DrawPickOutline();
      FPickedMoved = true;
      break;
    case moNodePick:
      if (dynamic_cast<TSVOPointShape*>(LiveSelected())) {
        DrawPickOutline();
        FDragOffset.x += X - FLastMouse.x;
        FDragOffset.y += Y - FLastMouse.y;
        DrawPickOutline();
      } else if (FVertexBandShown) {
        DrawVertexBand();
        FVertexBand[1] = mouse;
        DrawVertexBand();
      }
      break;
    case moNewRect:
    case moNewEllipse:
    case moNewLine:
    case moNewPolygon:
      DrawSketchBand(FLastMouse);
      DrawSketchBand(mouse);
      OnDistance(this, mbLeft, Shift, X, Y, handled);
      break;
    default: break;
  }
}

// ---- release ------------------------------------------------------------------------------

void TSVOGISImage::EditMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button != mbLeft) return;
  if (IsDrawingMode(FMode))
    SketchRelease(Button, Shift, X, Y);
  else
    EditRelease(Button, Shift, X, Y);
}

void TSVOGISImage::EditRelease(TMouseButton Button, TShiftState Shift, int X, int Y) {
  auto alive = AliveLink();
  bool handled = false;
  const TDoublePoint world = ScreenToWorldPlain(X, Y);
  switch (FMode) {
    case moCut: {
      Screen().SetCursor(crDefault);
      TSVOShapeObject* shape = LiveSelected();
      if (!shape) break;
      const TVertexHit hit = HitVertex(X, Y);
      if (hit.Part < 0) break;
      if (shape->ShapeType() == stPoint) {
        TSVOShapeList* list = shape->ShapeList();
        const int index = list ? list->IndexOf(shape) : -1;
        if (index >= 0) list->Delete(index);
        if (!*alive) return;
        RedrawMap();
        break;
      }
      auto* line = dynamic_cast<TSVOLineShape*>(shape);
      if (!line) break;
      TSVOShapePointArray* part = line->Parts()->Part(hit.Part);
      const int n = part->Count(), k = hit.Point;
      if (k <= 0 || k >= n - 1) break;  // an end vertex splits nothing
      SaveUndo();
      // The cut vertex ends the old part and starts the new one.
      auto* tail = new TSVOShapePointArray();
      for (int i = k; i < n; ++i) tail->Append(part->At(i));
      part->DeleteRange(k + 1, n - 1);
      line->Parts()->Add(tail);
      ShapePointsEdited(line);
      if (!ShowShapeChange()) return;
      break;
    }
    case moPick: {
      OnPick(this, Button, Shift, X, Y, handled);
      if (!*alive || handled) break;
      TSVOShapeObject* shape = LiveSelected();
      if (!shape) break;
      if (FPickedMoved) {
        DrawPickOutline();  // erased
        SaveUndo();
        if (auto* point = dynamic_cast<TSVOPointShape*>(shape)) {
          point->SetPosition(world);
          SetMode(moNodePick);
        } else if (auto* many = dynamic_cast<TSVOManyPointsShape*>(shape)) {
          const TDoublePoint from = ScreenToWorldPlain(FAnchor.x, FAnchor.y);
          const double dx = world.X - from.X, dy = world.Y - from.Y;
          for (int i = 0; i < many->Parts()->Count(); ++i) {
            TSVOShapePointArray* part = many->Parts()->Part(i);
            for (int k = 0; k < part->Count(); ++k)
              part->SetPoint(k, TDoublePoint{part->At(k).X + dx, part->At(k).Y + dy});
          }
          ShapePointsEdited(many);
        }
        FDragOffset = TPoint{0, 0};
        if (!ShowShapeChange()) return;
      }
      FPickedMoved = false;
      break;
    }
    case moNodeAdd: {
      if (!FNodeHot) break;
      FNodeHot = false;
      SetCursor(crNodeAdd);
      auto* many = dynamic_cast<TSVOManyPointsShape*>(LiveSelected());
      const TSegmentHit hit = HitSegment(X, Y);
      if (!many || hit.Segment < 0) break;
      SaveUndo();
      many->Parts()->Part(hit.Part)->InsertPoint(hit.Segment + 1, world);
      ShapePointsEdited(many);
      if (!ShowShapeChange()) return;
      break;
    }
    case moNodeDelete: {
      if (!FNodeHot) break;
      FNodeHot = false;
      SetCursor(crNodeDelete);
      auto* many = dynamic_cast<TSVOManyPointsShape*>(LiveSelected());
      const TVertexHit hit = HitVertex(X, Y);
      if (!many || hit.Part < 0) break;
      TSVOShapePointArray* part = many->Parts()->Part(hit.Part);
      const bool ring = IsRing(many, part);
      const int n = part->Count();
      if (n - 1 < (ring ? 4 : 2)) break;  // a ring keeps three corners, a line two points
      SaveUndo();
      if (ring && (hit.Point == 0 || hit.Point == n - 1)) {
        part->Delete(0);
        const TShapePoint first = part->At(0);
        part->SetItem(n - 2, first);  // the closing vertex follows the new first one
      } else {
        part->Delete(hit.Point);
      }
      ShapePointsEdited(many);
      if (!ShowShapeChange()) return;
      break;
    }
    case moNodePick: {
      OnNodePick(this, Button, Shift, X, Y, handled);
      if (!*alive || handled) break;
      TSVOShapeObject* shape = LiveSelected();
      if (!shape) break;
      if (auto* point = dynamic_cast<TSVOPointShape*>(shape)) {
        DrawPickOutline();
        FDragOffset = TPoint{0, 0};
        if (HandleAllocated()) Canvas()->Pen()->SetMode(pmCopy);
        point->SetPosition(world);
      } else if (auto* many = dynamic_cast<TSVOManyPointsShape*>(shape); many && FVertexHit.Part >= 0) {
        if (FVertexBandShown) DrawVertexBand();
        FVertexBandShown = false;
        TSVOShapePointArray* part = many->Parts()->Part(FVertexHit.Part);
        const bool ring = IsRing(shape, part);
        part->SetPoint(FVertexHit.Point, world);
        if (ring && FVertexHit.Point == 0) part->SetPoint(part->Count() - 1, world);
        ShapePointsEdited(many);
      }
      FVertexHit = TVertexHit{};
      try {
        RedrawMap();
      } catch (...) {
        if (*alive) OnShapeChange(this);
        throw;
      }
      if (!*alive) return;
      CopyBitmapToScreen();
      OnShapeChange(this);
      if (!*alive) return;
      SetMode(moPick);
      OnEditShape(this);
      break;
    }
    default: break;
  }
}

void TSVOGISImage::SketchRelease(TMouseButton Button, TShiftState Shift, int X, int Y) {
  auto alive = AliveLink();
  bool handled = false;
  const TPoint release{X, Y};
  const TDoublePoint world = ScreenToWorldPlain(X, Y);
  if (FMode == moNewRect || FMode == moNewEllipse) {
    DrawSketchBand(FLastMouse);  // erased
    OnAddShape(this, Button, Shift, X, Y, handled);
    if (!*alive || handled || !FActiveList || FAnchor.x < 0) return;
    if (FActiveList->ShapeType() != stPolygon && FActiveList->ShapeType() != stNull) return;
    const TDoublePoint a = ScreenToWorldPlain(FAnchor.x, FAnchor.y);
    auto* ring = new TSVOShapePointArray();
    if (FMode == moNewRect) {
      for (const TDoublePoint& p : {a, TDoublePoint{world.X, a.Y}, world, TDoublePoint{a.X, world.Y}, a})
        ring->Append(TShapePoint{p.X, p.Y, 0, 0});
    } else {
      const double ra = world.X - a.X, rb = world.Y - a.Y;
      constexpr int n = 360 / 4;
      for (int k = 0; k <= n; ++k) {
        const double t = 4.0 * k * std::numbers::pi / 180;
        ring->Append(TShapePoint{a.X + ra * std::cos(t), a.Y + rb * std::sin(t), 0, 0});
      }
      const TShapePoint first = ring->At(0);
      ring->SetItem(n, first);
    }
    new TSVOPolygonShape(FActiveList, ring);  // the list relays OnAfterShapeAdded
    if (!*alive) return;
    FAnchor = TPoint{-1, -1};
    RedrawMap();
    if (!*alive) return;
    CopyBitmapToScreen();
    OnDistance(this, Button, Shift, X, Y, handled);
    return;
  }
  // Lines, polygons and points.
  if (FCrossHairShown && FShowCrossHairs) {
    DrawCrossHair(FLastMouse);
    FCrossHairShown = false;
    CopyBitmapToScreen();
  }
  if (FSketching) DrawSketchBand(FLastMouse);  // erased
  FLastMouse = release;
  OnAddShape(this, Button, Shift, X, Y, handled);
  if (!*alive) return;
  if (FSketchDoubleClicked) {
    FSketchDoubleClicked = false;
    return;
  }
  if (handled || !FActiveList) return;
  TSVOShapeList* list = FActiveList;
  TSVOShapeObject* added = nullptr;
  switch (list->ShapeType()) {
    case stPoint: {
      auto* point = new TSVOPointShape(list);
      if (!*alive) return;
      point->SetPosition(world);
      SetViewExtent(point->Extent());
      RedrawMap();
      if (!*alive) return;
      CopyBitmapToScreen();
      break;
    }
    case stLine:
    case stPolygon: {
      auto* sketch = FSketching && FSketchAlive && *FSketchAlive
                         ? dynamic_cast<TSVOManyPointsShape*>(FSketchShape)
                         : nullptr;
      if (sketch && sketch->ShapeList() == list && sketch->NumParts() > 0) {
        sketch->Parts()->Part(sketch->Parts()->Count() - 1)->Append(TShapePoint{world.X, world.Y, 0, 0});
        ShapePointsEdited(sketch);
        added = sketch;
      } else {
        auto* part = new TSVOShapePointArray();
        const TDoublePoint a = FAnchor.x >= 0 ? ScreenToWorldPlain(FAnchor.x, FAnchor.y) : world;
        part->Append(TShapePoint{a.X, a.Y, 0, 0});
        if (FAnchor.x != release.x || FAnchor.y != release.y) part->Append(TShapePoint{world.X, world.Y, 0, 0});
        TSVOManyPointsShape* shape;
        if (list->ShapeType() == stLine)
          shape = new TSVOLineShape(list, part);
        else
          shape = new TSVOPolygonShape(list, part);
        if (!*alive) return;
        FSketchShape = shape;
        FSketchAlive = shape->AliveLink();
      }
      FSketching = true;
      FAnchor = release;
      RedrawMap();
      if (!*alive) return;
      CopyBitmapToScreen();
      break;
    }
    default: return;
  }
  OnDistance(this, Button, Shift, X, Y, handled);
  if (!*alive) return;
  if (added) OnAfterShapeAdded(list, added);
}

void TSVOGISImage::ShapePointsEdited(TSVOManyPointsShape* Shape) {
  Shape->PointsEdited();
  FBuckets.reset();
}

bool TSVOGISImage::ShowShapeChange() {
  auto alive = AliveLink();
  RedrawMap();
  if (!*alive) return false;
  CopyBitmapToScreen();
  OnShapeChange(this);
  return *alive;
}
