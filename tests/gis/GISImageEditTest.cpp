// The map control's editing modes through mouse input on the headless screen: sketching
// rectangles, ellipses, lines and polygons, picking and moving shapes, adding, dragging and
// deleting vertices, cutting lines, and the undo log.

#include <gtest/gtest.h>

#include <cmath>

#include "GisTestUtil.h"
#include "gis/DataFields.h"
#include "gis/GISImage.h"
#include "gis/GISShapeFunctions.h"
#include "gis/GISShapeList.h"
#include "platform/rtl/Variants.h"
#include "platform/win/ScreenReference.h"

using namespace gistest;

namespace {

class MapEdit : public GisScreenTest {
protected:
  TSVOGISImage* MakeMap() {
    auto* map = new TSVOGISImage(Form());
    map->SetParent(Form());
    map->SetBounds(10, 10, 347, 283);
    map->HandleNeeded();
    return map;
  }
  // An attached list showing the world square 0..400; Type sets the kind of an empty list.
  TSVOShapeList* AttachList(TSVOGISImage* Map, TSVOShapeType Type) {
    auto* list = new TSVOShapeList();
    FLists.emplace_back(list);
    list->TakeShapeType(Type);
    Map->AddShapeList(list);
    Map->SetActiveShapeList(list);
    Map->SetMapExtent(TSVOExtent{0, 400, 400, 0});
    Map->RedrawMap();
    Pump();
    return list;
  }
  void AddFields(TSVOShapeList* List) {
    for (const char* name : {"AREA", "PERIMETER"}) {
      TSVODataField* f = List->DataFields()->NewField();
      f->SetName(name);
      f->SetDataType(ftFloat);
    }
  }
  static double FieldValue(TSVOShapeObject* Shape, const char* Name) {
    TSVORecords* r = Shape->Records();
    r->GoTo(Shape->DataRecord());
    return double(r->GetValueByName(Name));
  }
  void Press(TSVOGISImage* M, TPoint P) {
    const TPoint p = M->ClientToScreen(P);
    InjectMouseMove(p.x, p.y);
    InjectMouseButton(0, true);
    Pump();
  }
  void MoveTo(TSVOGISImage* M, TPoint P) {
    const TPoint p = M->ClientToScreen(P);
    InjectMouseMove(p.x, p.y);
    Pump();
  }
  void Release(TSVOGISImage* M, TPoint P) {
    MoveTo(M, P);
    InjectMouseButton(0, false);
    Pump();
  }
  void Click(TSVOGISImage* M, TPoint P) {
    Press(M, P);
    Release(M, P);
  }
  void Drag(TSVOGISImage* M, TPoint A, TPoint B) {
    Press(M, A);
    MoveTo(M, TPoint{(A.x + B.x) / 2, (A.y + B.y) / 2});
    Release(M, B);
  }
  // Lets the double-click time pass so that the next click is a single one.
  void Wait() { FClock.Advance(2000); }
  void TearDown() override {
    FForm.reset();
    FLists.clear();
    GisScreenTest::TearDown();
  }
  std::vector<std::unique_ptr<TSVOShapeList>> FLists;
};

TSVOManyPointsShape* EditShape(TSVOShapeList* List, int I) { return dynamic_cast<TSVOManyPointsShape*>(List->Shapes(I)); }

void ExpectEditPoint(const TShapePoint& P, const TDoublePoint& Q) {
  EXPECT_NEAR(P.X, Q.X, 1e-9);
  EXPECT_NEAR(P.Y, Q.Y, 1e-9);
}

std::vector<TDoublePoint> EditPartPoints(TSVOManyPointsShape* S, int Part = 0) {
  std::vector<TDoublePoint> out;
  TSVOShapePointArray* p = S->Parts()->Part(Part);
  for (int i = 0; i < p->Count(); ++i) out.push_back(TDoublePoint{p->At(i).X, p->At(i).Y});
  return out;
}

TEST_F(MapEdit, ADrawnRectangleIsAClosedRingOfFivePoints) {
  TSVOGISImage* map = MakeMap();
  TSVOShapeList* list = AttachList(map, stPolygon);
  map->SetMode(moNewRect);
  Drag(map, TPoint{50, 60}, TPoint{150, 120});
  ASSERT_EQ(list->Count(), 1);
  TSVOManyPointsShape* s = EditShape(list, 0);
  ASSERT_EQ(s->NumPoints(), 5);
  const TDoublePoint a = map->ScreenToWorldPlain(50, 60), b = map->ScreenToWorldPlain(150, 120);
  const TDoublePoint want[] = {a, {b.X, a.Y}, b, {a.X, b.Y}, a};
  for (int i = 0; i < 5; ++i) ExpectEditPoint(s->Parts()->Part(0)->At(i), want[i]);
  EXPECT_NEAR(s->ExtentRef().minX, a.X, 1e-9);
  EXPECT_NEAR(s->ExtentRef().maxY, a.Y, 1e-9);
}

TEST_F(MapEdit, ADrawnEllipseHasNinetyOneEllipsePointsClosed) {
  TSVOGISImage* map = MakeMap();
  TSVOShapeList* list = AttachList(map, stPolygon);
  map->SetMode(moNewEllipse);
  Drag(map, TPoint{150, 140}, TPoint{200, 170});
  ASSERT_EQ(list->Count(), 1);
  TSVOManyPointsShape* s = EditShape(list, 0);
  ASSERT_EQ(s->NumPoints(), 91);
  const TDoublePoint c = map->ScreenToWorldPlain(150, 140), m = map->ScreenToWorldPlain(200, 170);
  const double ra = m.X - c.X, rb = m.Y - c.Y;
  TSVOShapePointArray* p = s->Parts()->Part(0);
  for (int k : {0, 10, 45, 89}) {
    const double t = 4.0 * k * std::acos(-1.0) / 180;
    ExpectEditPoint(p->At(k), TDoublePoint{c.X + ra * std::cos(t), c.Y + rb * std::sin(t)});
  }
  ExpectEditPoint(p->At(90), TDoublePoint{p->At(0).X, p->At(0).Y});
}

TEST_F(MapEdit, APolygonSketchedByClicksClosesOnADoubleClickAndStoresItsArea) {
  TSVOGISImage* map = MakeMap();
  TSVOShapeList* list = AttachList(map, stPolygon);
  AddFields(list);
  map->SetMode(moNewPolygon);
  const TPoint a{60, 200}, b{200, 200}, c{200, 80};
  // Each click redraws the map, which may refit the view: world points are taken at once.
  const TDoublePoint wa = map->ScreenToWorldPlain(a.x, a.y);
  Click(map, a);
  Wait();
  const TDoublePoint wb = map->ScreenToWorldPlain(b.x, b.y);
  Click(map, b);
  Wait();
  const TDoublePoint wc = map->ScreenToWorldPlain(c.x, c.y);
  Click(map, c);
  EXPECT_TRUE(map->SketchInProgress());
  Click(map, c);  // the second click of a double click
  EXPECT_FALSE(map->SketchInProgress());
  ASSERT_EQ(list->Count(), 1);
  auto* s = dynamic_cast<TSVOPolygonShape*>(list->Shapes(0));
  ASSERT_NE(s, nullptr);
  const std::vector<TDoublePoint> got = EditPartPoints(s);
  ASSERT_EQ(got.size(), 4u);
  const TDoublePoint want[] = {wa, wb, wc, wa};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(got[i].X, want[i].X, 1e-9);
    EXPECT_NEAR(got[i].Y, want[i].Y, 1e-9);
  }
  const double area = std::fabs((wb.X - wa.X) * (wc.Y - wb.Y)) / 2;
  const double perimeter = std::fabs(wb.X - wa.X) + std::fabs(wc.Y - wb.Y) + std::hypot(wb.X - wa.X, wc.Y - wb.Y);
  EXPECT_NEAR(FieldValue(s, "AREA"), area, 1e-6 * area);
  EXPECT_NEAR(FieldValue(s, "PERIMETER"), perimeter, 1e-6 * perimeter);
  // The map's extent takes the new shape in.
  EXPECT_TRUE(map->ExtentOverlapsMap(s->ExtentRef()));
}

TEST_F(MapEdit, ALineSketchEndsOnADoubleClickWithItsLength) {
  TSVOGISImage* map = MakeMap();
  TSVOShapeList* list = AttachList(map, stLine);
  AddFields(list);
  map->SetMode(moNewLine);
  Click(map, TPoint{40, 40});
  Wait();
  Click(map, TPoint{140, 40});
  Click(map, TPoint{140, 40});
  ASSERT_EQ(list->Count(), 1);
  auto* s = dynamic_cast<TSVOLineShape*>(list->Shapes(0));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->NumPoints(), 2);
  const double len = map->ScreenToWorldPlain(140, 40).X - map->ScreenToWorldPlain(40, 40).X;
  EXPECT_NEAR(FieldValue(s, "PERIMETER"), len, 1e-6 * len);
  EXPECT_FALSE(map->SketchInProgress());
}

TEST_F(MapEdit, AHandledAddShapeEventAddsNothing) {
  TSVOGISImage* map = MakeMap();
  TSVOShapeList* list = AttachList(map, stPolygon);
  struct THandler {
    int N = 0;
    void Add(TObject*, TMouseButton, TShiftState, int, int, bool& Handled) {
      ++N;
      Handled = true;
    }
  } h;
  map->OnAddShape = TGISMouseEvent(&h, &THandler::Add);
  map->SetMode(moNewRect);
  Drag(map, TPoint{50, 60}, TPoint{150, 120});
  EXPECT_EQ(h.N, 1);
  EXPECT_EQ(list->Count(), 0);
}

// A polygon list holding the pentagon (0,0) (100,0) (100,100) (50,150) (0,100), closed.
class MapVertices : public MapEdit {
protected:
  void SetUp() override {
    MapEdit::SetUp();
    map = MakeMap();
    list = AttachList(map, stPolygon);
    auto pts = Points({{100, 100}, {200, 100}, {200, 200}, {150, 250}, {100, 200}, {100, 100}});
    poly = new TSVOPolygonShape(list, pts.get());
    map->RedrawMap();
    Pump();
  }
  TPoint Px(double X, double Y) { return map->WorldToScreen(TDoublePoint{X, Y}); }
  // Selects the polygon by a click inside it in moPick.
  void Select(TMode Mode) {
    map->SetMode(Mode);
    Click(map, Px(130, 140));
    Wait();
    ASSERT_EQ(map->SelectedShape(), poly);
  }
  TSVOGISImage* map = nullptr;
  TSVOShapeList* list = nullptr;
  TSVOPolygonShape* poly = nullptr;
};

TEST_F(MapVertices, DeletingAVertexTakesTheVertexUnderTheMouseAndShrinksTheExtent) {
  Select(moNodeDelete);
  Click(map, Px(150, 250));
  const std::vector<TDoublePoint> got = EditPartPoints(poly);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(poly->NumPoints(), 5);
  EXPECT_DOUBLE_EQ(got[2].X, 200);
  EXPECT_DOUBLE_EQ(got[3].X, 100);
  EXPECT_DOUBLE_EQ(got[3].Y, 200);
  EXPECT_DOUBLE_EQ(poly->ExtentRef().maxY, 200);
  TSVOExtent e;
  list->GetExtent(e);
  EXPECT_DOUBLE_EQ(e.maxY, 200);
}

TEST_F(MapVertices, DeletingTheFirstVertexMovesTheClosingOneAndARingKeepsFourPoints) {
  Select(moNodeDelete);
  Click(map, Px(100, 100));
  Wait();
  std::vector<TDoublePoint> got = EditPartPoints(poly);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_DOUBLE_EQ(got[0].X, 200);
  EXPECT_DOUBLE_EQ(got[0].Y, 100);
  EXPECT_DOUBLE_EQ(got[4].X, 200);
  EXPECT_DOUBLE_EQ(got[4].Y, 100);
  Click(map, Px(150, 250));
  Wait();
  EXPECT_EQ(EditPartPoints(poly).size(), 4u);
  Click(map, Px(200, 200));  // a triangle keeps its corners
  EXPECT_EQ(EditPartPoints(poly).size(), 4u);
  EXPECT_TRUE(poly->Parts()->Part(0)->IsClosed());
}

TEST_F(MapVertices, DraggingTheFirstVertexMovesTheClosingOneAndWidensTheListExtent) {
  Select(moPick);
  const TPoint v0 = Px(100, 100), to{v0.x - 30, v0.y + 20};
  MoveTo(map, v0);
  EXPECT_EQ(map->Mode(), moNodePick);
  Press(map, v0);
  MoveTo(map, TPoint{v0.x - 15, v0.y + 10});
  const TDoublePoint w = map->ScreenToWorldPlain(to.x, to.y);
  Release(map, to);
  const std::vector<TDoublePoint> got = EditPartPoints(poly);
  ASSERT_EQ(got.size(), 6u);
  EXPECT_NEAR(got[0].X, w.X, 1e-9);
  EXPECT_NEAR(got[5].X, w.X, 1e-9);
  EXPECT_NEAR(got[5].Y, w.Y, 1e-9);
  EXPECT_NEAR(poly->ExtentRef().minX, w.X, 1e-9);
  TSVOExtent e;
  list->GetExtent(e);
  EXPECT_NEAR(e.minY, w.Y, 1e-9);
  EXPECT_EQ(map->UndoCount(), 1);
}

TEST_F(MapVertices, PickingMovesTheWholeShape) {
  Select(moPick);
  const TPoint from = Px(130, 140), to{from.x + 20, from.y - 10};
  Drag(map, from, to);
  const TDoublePoint a = map->ScreenToWorldPlain(from.x, from.y), b = map->ScreenToWorldPlain(to.x, to.y);
  const std::vector<TDoublePoint> got = EditPartPoints(poly);
  EXPECT_NEAR(got[3].X, 150 + b.X - a.X, 1e-9);
  EXPECT_NEAR(got[3].Y, 250 + b.Y - a.Y, 1e-9);
  EXPECT_NEAR(poly->ExtentRef().maxY, 250 + b.Y - a.Y, 1e-9);
}

TEST_F(MapVertices, AHandledPickLeavesTheShapeWhereItWas) {
  Select(moPick);
  struct THandler {
    void Pick(TObject*, TMouseButton, TShiftState, int, int, bool& Handled) { Handled = true; }
  } h;
  map->OnPick = TGISMouseEvent(&h, &THandler::Pick);
  const TPoint from = Px(130, 140);
  Drag(map, from, TPoint{from.x + 20, from.y - 10});
  EXPECT_DOUBLE_EQ(EditPartPoints(poly)[3].Y, 250);
}

TEST_F(MapVertices, TheUndoLogKeepsItsLimitAndForgetsFreedShapes) {
  map->SetUndoLimit(3);
  Select(moNodeAdd);
  for (int i = 0; i < 5; ++i) {
    Click(map, Px(110 + 10 * i, 100));
    Wait();
  }
  EXPECT_EQ(poly->NumPoints(), 11);
  EXPECT_EQ(map->UndoCount(), 3);
  list->Delete(0);
  map->SaveUndo();
  EXPECT_EQ(map->UndoCount(), 0);
}

TEST_F(MapEdit, AddingAVertexOnTheSegmentFromTwoToThreeMakesItVertexThree) {
  TSVOGISImage* map = MakeMap();
  TSVOShapeList* list = AttachList(map, stLine);
  auto pts = Points({{50, 200}, {100, 200}, {150, 200}, {250, 200}, {300, 200}});
  auto* line = new TSVOLineShape(list, pts.get());
  map->RedrawMap();
  Pump();
  map->SetMode(moNodeAdd);
  Click(map, map->WorldToScreen(TDoublePoint{75, 200}));  // selects the line
  Wait();
  ASSERT_EQ(map->SelectedShape(), line);
  const TPoint at = map->WorldToScreen(TDoublePoint{200, 200});
  Click(map, at);
  ASSERT_EQ(line->NumPoints(), 6);
  const std::vector<TDoublePoint> got = EditPartPoints(line);
  EXPECT_NEAR(got[3].X, map->ScreenToWorldPlain(at.x, at.y).X, 1e-9);
  EXPECT_DOUBLE_EQ(got[4].X, 250);
}

TEST_F(MapEdit, CuttingALineStartsTheNewPartAtTheCutVertex) {
  TSVOGISImage* map = MakeMap();
  TSVOShapeList* list = AttachList(map, stLine);
  auto pts = Points({{50, 200}, {100, 200}, {150, 200}, {250, 200}, {300, 250}});
  auto* line = new TSVOLineShape(list, pts.get());
  map->RedrawMap();
  Pump();
  map->SetMode(moPick);
  Click(map, map->WorldToScreen(TDoublePoint{75, 200}));
  Wait();
  ASSERT_EQ(map->SelectedShape(), line);
  map->SetMode(moCut);
  Click(map, map->WorldToScreen(TDoublePoint{50, 200}));  // an end vertex cuts nothing
  Wait();
  EXPECT_EQ(line->NumParts(), 1);
  Click(map, map->WorldToScreen(TDoublePoint{150, 200}));
  ASSERT_EQ(line->NumParts(), 2);
  EXPECT_EQ(line->NumPoints(), 6);
  const std::vector<TDoublePoint> first = EditPartPoints(line, 0), second = EditPartPoints(line, 1);
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 3u);
  EXPECT_DOUBLE_EQ(first[2].X, 150);
  EXPECT_DOUBLE_EQ(second[0].X, 150);
  EXPECT_DOUBLE_EQ(second[2].Y, 250);
  EXPECT_DOUBLE_EQ(line->ExtentRef().maxY, 250);
}

TEST_F(MapVertices, HitTestsFollowTheShapeAfterItMoves) {
  Select(moPick);
  EXPECT_EQ(map->HitVertex(Px(200, 200).x, Px(200, 200).y).Point, 2);
  const TPoint from = Px(130, 140), to{from.x + 25, from.y + 15};
  Drag(map, from, to);
  const TPoint moved = map->WorldToScreen(TDoublePoint{EditPartPoints(poly)[2].X, EditPartPoints(poly)[2].Y});
  EXPECT_NEAR(moved.x, Px(200, 200).x, 27);
  EXPECT_GT(moved.x, Px(200, 200).x);
  const TSVOGISImage::TVertexHit hit = map->HitVertex(moved.x, moved.y);
  EXPECT_EQ(hit.Part, 0);
  EXPECT_EQ(hit.Point, 2);
  EXPECT_EQ(map->HitVertex(Px(200, 200).x, Px(200, 200).y).Part, -1);
  const TSVOGISImage::TSegmentHit seg = map->HitSegment(moved.x, moved.y + 5);
  EXPECT_EQ(seg.Segment, 1);
  EXPECT_TRUE(seg.OnSegment);
}

// The hover tests on a shape of many vertices give what a walk over every vertex and segment
// gives.
TEST_F(MapEdit, HitTestsOnAManyVertexShapeAgreeWithAFullWalk) {
  TSVOGISImage* map = MakeMap();
  TSVOShapeList* list = AttachList(map, stPolygon);
  // A wavy ring of short segments, and a zigzag ring of long slanted ones.
  auto wavy = std::make_unique<TDoublePointArray>();
  const int n = 1500;
  for (int i = 0; i <= n; ++i) {
    const double t = 2 * std::acos(-1.0) * (i % n) / n, r = 150 + 40 * std::sin(7 * t);
    wavy->SetPoint(i, DoublePoint(200 + r * std::cos(t), 200 + r * std::sin(t)));
  }
  auto zigzag = std::make_unique<TDoublePointArray>();
  int z = 0;
  for (int i = 0; i <= 300; ++i) zigzag->SetPoint(z++, DoublePoint(20 + i * 1.2, i % 2 ? 380 : 200));
  zigzag->SetPoint(z++, DoublePoint(380, 20));
  zigzag->SetPoint(z++, DoublePoint(20, 20));
  zigzag->SetPoint(z++, DoublePoint(20, 200));
  for (TDoublePointArray* ring : {wavy.get(), zigzag.get()}) {
    list->Clear();
    auto* poly = new TSVOPolygonShape(list, ring);
    map->RedrawMap();
    Pump();
    map->SetMode(moPick);
    map->ClearSelection(TShiftState{});
    map->PickShape(true, map->WorldToScreen(TDoublePoint{200, 100}).x, list, map->WorldToScreen(TDoublePoint{200, 100}).y);
    ASSERT_EQ(map->SelectedShape(), poly);
    TSVOShapePointArray* part = poly->Parts()->Part(0);
    const double tol = map->PickNodeRadius() * map->View().ScaleX;
    int vertexHits = 0, segmentHits = 0;
    for (int y = 1; y < 279; y += 6)
      for (int x = 1; x < 343; x += 6) {
        int want = -1;
        for (int k = 0; k < part->Count() && want < 0; ++k) {
          const TPoint p = map->WorldToScreen(TDoublePoint{part->At(k).X, part->At(k).Y});
          if (std::abs(p.x - x) < map->PickNodeRadius() && std::abs(p.y - y) < map->PickNodeRadius()) want = k;
        }
        ASSERT_EQ(map->HitVertex(x, y).Point, want) << x << "," << y;
        vertexHits += want >= 0;
        const TDoublePoint w = map->ScreenToWorldPlain(x, y);
        int wantSeg = -1;
        for (int k = 0; k + 1 < part->Count() && wantSeg < 0; ++k)
          if (TSVOShapeFunctions::IsNearSegment(TDoublePoint{part->At(k).X, part->At(k).Y},
                                                TDoublePoint{part->At(k + 1).X, part->At(k + 1).Y}, w.X, w.Y, tol))
            wantSeg = k;
        ASSERT_EQ(map->HitSegment(x, y).Segment, wantSeg) << x << "," << y;
        segmentHits += wantSeg >= 0;
      }
    EXPECT_GT(vertexHits, 3);
    EXPECT_GT(segmentHits, 20);
  }
}

TEST_F(MapEdit, DeletingLineVerticesStopsAtTwoPoints) {
  TSVOGISImage* map = MakeMap();
  TSVOShapeList* list = AttachList(map, stLine);
  auto pts = Points({{50, 200}, {150, 200}, {250, 200}});
  auto* line = new TSVOLineShape(list, pts.get());
  map->RedrawMap();
  Pump();
  map->SetMode(moNodeDelete);
  Click(map, map->WorldToScreen(TDoublePoint{100, 200}));
  Wait();
  ASSERT_EQ(map->SelectedShape(), line);
  Click(map, map->WorldToScreen(TDoublePoint{50, 200}));  // vertex 0 itself
  Wait();
  std::vector<TDoublePoint> got = EditPartPoints(line);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_DOUBLE_EQ(got[0].X, 150);
  EXPECT_DOUBLE_EQ(line->ExtentRef().minX, 150);
  Click(map, map->WorldToScreen(TDoublePoint{250, 200}));
  EXPECT_EQ(EditPartPoints(line).size(), 2u);
}

TEST_F(MapEdit, AClickInPointModeAddsAPointAndACutDeletesIt) {
  TSVOGISImage* map = MakeMap();
  TSVOShapeList* list = AttachList(map, stPoint);
  map->SetMode(moNewPoint);
  const TDoublePoint w = map->ScreenToWorldPlain(120, 90);
  Click(map, TPoint{120, 90});
  ASSERT_EQ(list->Count(), 1);
  auto* point = dynamic_cast<TSVOPointShape*>(list->Shapes(0));
  ASSERT_NE(point, nullptr);
  EXPECT_NEAR(point->Position().X, w.X, 1e-9);
  EXPECT_NEAR(point->Position().Y, w.Y, 1e-9);
  Wait();
  map->SetMode(moPick);
  const TPoint at = map->WorldToScreen(TDoublePoint{point->Position().X, point->Position().Y});
  Click(map, at);
  Wait();
  ASSERT_EQ(map->SelectedShape(), point);
  map->SetMode(moCut);
  Click(map, at);
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(map->SelectedShape(), nullptr);
}

TEST_F(MapVertices, AHandledNodePickLeavesTheVertex) {
  Select(moPick);
  struct THandler {
    int N = 0;
    void Pick(TObject*, TMouseButton, TShiftState, int, int, bool& Handled) {
      ++N;
      Handled = true;
    }
  } h;
  map->OnNodePick = TGISMouseEvent(&h, &THandler::Pick);
  const TPoint v = Px(200, 200);
  MoveTo(map, v);
  ASSERT_EQ(map->Mode(), moNodePick);
  Drag(map, v, TPoint{v.x + 20, v.y});
  EXPECT_EQ(h.N, 2);
  EXPECT_DOUBLE_EQ(EditPartPoints(poly)[2].X, 200);
  EXPECT_EQ(map->UndoCount(), 0);
}


// An edit sequence as the user sees it: a square gets a vertex on its top edge, the vertex is
// dragged up, a corner is deleted and a line is cut and its first half moved.
class MapEditPicture : public MapEdit {
protected:
  MapEditPicture() {
    FScreenWidth = 240;
    FScreenHeight = 200;
  }
  void SetUp() override {
    MapEdit::SetUp();
    FForm = std::make_unique<TForm>(nullptr, 0);
    FForm->SetBorderStyle(bsNone);
    FForm->SetBounds(0, 0, 240, 200);
    FForm->SetColor(clBtnFace);
    FForm->Show();
  }
};

TEST_F(MapEditPicture, AnEditSequence) {
  auto* map = new TSVOGISImage(FForm.get());
  map->SetParent(FForm.get());
  map->SetBounds(10, 10, 220, 180);
  map->HandleNeeded();
  TSVOShapeList* polys = AttachList(map, stPolygon);
  auto square = Points({{100, 100}, {300, 100}, {300, 300}, {100, 300}, {100, 100}});
  auto* poly = new TSVOPolygonShape(polys, square.get());
  poly->Styles()->Brush()->SetColor(clNavy);
  auto* lines = new TSVOShapeList();
  FLists.emplace_back(lines);
  lines->TakeShapeType(stLine);
  auto path = Points({{40, 360}, {120, 360}, {200, 360}, {280, 360}, {360, 360}});
  auto* line = new TSVOLineShape(lines, path.get());
  line->Styles()->Pen()->SetColor(clMaroon);
  map->AddShapeList(lines);
  map->SetActiveShapeList(polys);
  map->SetMapExtent(TSVOExtent{0, 400, 400, 0});
  map->RedrawMap();
  Pump();
  const auto px = [&](double X, double Y) { return map->WorldToScreen(TDoublePoint{X, Y}); };

  map->SetMode(moNodeAdd);
  Click(map, px(200, 200));  // selects the square
  Wait();
  ASSERT_EQ(map->SelectedShape(), poly);
  Click(map, px(200, 300));  // a vertex on the top edge
  Wait();
  ASSERT_EQ(poly->NumPoints(), 6);
  map->SetMode(moPick);
  const TPoint top = px(200, 300);
  MoveTo(map, top);
  ASSERT_EQ(map->Mode(), moNodePick);
  Press(map, top);
  MoveTo(map, TPoint{top.x, top.y - 10});
  Release(map, TPoint{top.x, top.y - 20});
  Wait();
  map->SetMode(moNodeDelete);
  Click(map, px(300, 100));  // the lower right corner goes
  Wait();
  ASSERT_EQ(poly->NumPoints(), 5);

  map->SetMode(moPick);
  Click(map, px(80, 360));  // selects the line
  Wait();
  ASSERT_EQ(map->SelectedShape(), line);
  map->SetMode(moCut);
  Click(map, px(200, 360));
  Wait();
  ASSERT_EQ(line->NumParts(), 2);
  map->SetMode(moPick);
  Drag(map, px(80, 360), px(80, 340));
  Pump();
  ExpectScreenMatchesReference("tests/gis/reference", "gis", "map-edit-sequence");
}

}  // namespace
