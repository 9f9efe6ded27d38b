// The map control: view fitting, the pixel transform, layer order, property checks, zoom and
// pan sequences with the zoom history, scroll buttons, and click and rubber-band selection.

#include <gtest/gtest.h>

#include <cmath>

#include "GisTestUtil.h"
#include "gis/GISImage.h"
#include "gis/GISShapeFunctions.h"
#include "gis/GISShapeList.h"
#include "gis/TransverseProjectionsUnit.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/Screen.h"

using namespace gistest;

namespace {

class Map : public GisScreenTest {
protected:
  // A map on the form whose client area is W x H (the border takes 2 pixels a side).
  TSVOGISImage* MakeMap(int W = 343, int H = 279) {
    auto* map = new TSVOGISImage(Form());
    map->SetParent(Form());
    map->SetBounds(10, 10, W + 4, H + 4);
    map->HandleNeeded();
    return map;
  }
  TSVOShapeList* List(std::initializer_list<TXY> ring, TColor Colour = clNavy) {
    auto* list = new TSVOShapeList();
    FLists.emplace_back(list);
    auto* s = new TSVOPolygonShape(list, Points(ring).get());
    s->Styles()->Brush()->SetColor(Colour);
    return list;
  }
  // Mouse input at a client point of the map.
  void Press(TSVOGISImage* M, int X, int Y) {
    const TPoint p = M->ClientToScreen(TPoint{X, Y});
    InjectMouseMove(p.x, p.y);
    InjectMouseButton(0, true);
    Pump();
  }
  void MoveTo(TSVOGISImage* M, int X, int Y) {
    const TPoint p = M->ClientToScreen(TPoint{X, Y});
    InjectMouseMove(p.x, p.y);
    Pump();
  }
  void Release(TSVOGISImage* M, int X, int Y) {
    MoveTo(M, X, Y);
    InjectMouseButton(0, false);
    Pump();
  }
  void Click(TSVOGISImage* M, int X, int Y) {
    Press(M, X, Y);
    Release(M, X, Y);
  }
  void Drag(TSVOGISImage* M, int X1, int Y1, int X2, int Y2) {
    Press(M, X1, Y1);
    MoveTo(M, (X1 + X2) / 2, (Y1 + Y2) / 2);
    Release(M, X2, Y2);
  }
  void TearDown() override {
    FForm.reset();  // the map goes first: it lets go of the lists
    FLists.clear();
    GisScreenTest::TearDown();
  }
  std::vector<std::unique_ptr<TSVOShapeList>> FLists;
};

void ExpectExtent(const TSVOExtent& E, double minX, double minY, double maxX, double maxY, double tol = 1e-9) {
  EXPECT_NEAR(E.minX, minX, tol);
  EXPECT_NEAR(E.minY, minY, tol);
  EXPECT_NEAR(E.maxX, maxX, tol);
  EXPECT_NEAR(E.maxY, maxY, tol);
}

TEST_F(Map, AFreshMapFitsTheWorldAndPaintsItsColour) {
  TSVOGISImage* map = MakeMap();
  map->SetColor(clSilver);
  map->RedrawMap();
  const TSVOViewParams& v = map->View();
  const double W = 343, H = 279;
  ExpectExtent(v.Extent, -198, -198 * H / W, 198, 198 * H / W, 1e-9);
  EXPECT_NEAR(v.ScaleX, 396 / W, 1e-12);
  EXPECT_NEAR(v.ScaleY, 396 / W, 1e-12);
  for (int y = 0; y < 279; y += 31)
    for (int x = 0; x < 343; x += 37) ASSERT_EQ(map->Bitmap()->Canvas()->Pixels(x, y), clSilver);
  EXPECT_EQ(map->Mode(), moDefault);
  EXPECT_EQ(map->Cursor(), crCross);
  EXPECT_TRUE(map->Ctl3D());
  map->SetFlat(true);
  EXPECT_FALSE(map->Ctl3D());
}

TEST_F(Map, TheFirstListSetsTheMapExtentAndItStaysAfterRemoval) {
  TSVOGISImage* map = MakeMap(340, 280);
  TSVOShapeList* list = List({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  EXPECT_EQ(map->AddShapeList(list), 0);
  ExpectExtent(map->MapExtent(), 0, 0, 10, 10);
  // A square on 340 x 280 widens in x about its centre, then grows by 5 % a side.
  const double h = 10.0 * 340 / 280 / 2;
  ExpectExtent(map->View().Extent, 5 - h * 1.1, -0.5, 5 + h * 1.1, 10.5, 1e-9);
  EXPECT_NEAR(map->View().ScaleX, map->View().ScaleY, 1e-12);
  EXPECT_TRUE(map->RemoveShapeList(list));
  EXPECT_FALSE(map->RemoveShapeList(list));
  EXPECT_EQ(list->Image(), nullptr);
  EXPECT_EQ(list->Canvas(), nullptr);
  EXPECT_FALSE(list->OnDraw.Assigned());
  map->RedrawMap();
  ExpectExtent(map->MapExtent(), 0, 0, 10, 10);
}

// Lists added one by one: each add fits the map to all of them, as if fitted from scratch,
// also when an attached list's extent grew or shrank since and after a list went; the
// picture is drawn once it is wanted (read, painted) and shows every list.
TEST_F(Map, ListsAddedOneByOneFitToAllOfThemAndShowWhenWanted) {
  TSVOGISImage* map = MakeMap(340, 280);
  const TColor colours[] = {clNavy, clMaroon, clGreen, clPurple};
  std::vector<TSVOShapeList*> lists;
  auto expectFittedToAll = [&](const char* When) {
    SCOPED_TRACE(When);
    TSVOExtent all = EmptyExtent;
    for (TSVOShapeList* l : lists) {
      TSVOExtent e;
      l->GetExtent(e);
      TSVOCommonFunctions::UnionExtent(all, e, all);
    }
    ExpectExtent(map->MapExtent(), all.minX, all.minY, all.maxX, all.maxY);
    const TSVOViewParams v = map->ComputeView(map->BufferWidth(), map->BufferHeight(), all, 0.05);
    ExpectExtent(map->View().Extent, v.Extent.minX, v.Extent.minY, v.Extent.maxX, v.Extent.maxY);
  };
  auto add = [&](double X, double Y, double Side) {
    TSVOShapeList* l = List({{X, Y}, {X + Side, Y}, {X + Side, Y + Side}, {X, Y + Side}, {X, Y}},
                            colours[lists.size() % 4]);
    lists.push_back(l);
    EXPECT_EQ(map->AddShapeList(l), 0);
    return l;
  };
  for (int i = 0; i < 200; ++i) add((i % 20) * 10, (i / 20) * 10, 6);
  expectFittedToAll("200 lists");

  // An attached list grows by a new shape far out: the next add takes it in.
  auto far = Points({{-500, -300}, {-490, -300}, {-490, -290}, {-500, -300}});
  auto* farShape = new TSVOPolygonShape(lists[3], far.get());
  add(300, 300, 6);
  expectFittedToAll("a list grown");
  // ...and shrinks again when the shape goes.
  lists[3]->Remove(farShape);
  add(-20, -20, 6);
  expectFittedToAll("a list shrunk");
  // A list that went takes no part.
  map->RemoveShapeList(lists[201]);
  lists.erase(lists.begin() + 201);
  add(50, 50, 30);
  expectFittedToAll("a list removed");

  // Read, the picture shows the lists, the last added on top.
  const TPoint top = map->WorldToScreen(DoublePoint(65, 65));
  const TPoint first = map->WorldToScreen(DoublePoint(3, 3));
  EXPECT_EQ(map->Bitmap()->Canvas()->Pixels(top.x, top.y), colours[(lists.size() - 1) % 4]);
  EXPECT_EQ(map->Bitmap()->Canvas()->Pixels(first.x, first.y), colours[0]);
  // Painted, so does the screen.
  add(100, 150, 8);
  Pump();
  const TPoint last = map->ClientToScreen(map->WorldToScreen(DoublePoint(104, 154)));
  const TColor c = colours[(lists.size() - 1) % 4];
  EXPECT_EQ(ScreenPixel(last.x, last.y), uint32_t((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF)));
}

TEST_F(Map, WorldToScreenRoundsTiesToEven) {
  TSVOGISImage* map = MakeMap(100, 100);
  map->SetEdgeBuffer(0);
  map->AddShapeList(List({{0, 0}, {100, 0}, {100, 100}, {0, 0}}));
  ExpectExtent(map->View().Extent, 0, 0, 100, 100);
  const TPoint origin = map->WorldToScreen(DoublePoint(0, 100));
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
  EXPECT_EQ(map->WorldToScreen(DoublePoint(2.5, 96.5)).x, 2);
  EXPECT_EQ(map->WorldToScreen(DoublePoint(3.5, 96.5)).x, 4);
  EXPECT_EQ(map->WorldToScreen(DoublePoint(2.5, 96.5)).y, 4);
  EXPECT_THROW(map->WorldToScreen(DoublePoint(1e12, 0)), ERangeError);
  const TDoublePoint w = map->ScreenToWorld(25, 75);
  EXPECT_DOUBLE_EQ(w.X, 25);
  EXPECT_DOUBLE_EQ(w.Y, 25);
}

TEST_F(Map, LayerOrderAndChildPositions) {
  TSVOGISImage* map = MakeMap(100, 100);
  TSVOShapeList* below = List({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, clRed);
  TSVOShapeList* above = List({{5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}}, clBlue);
  map->AddShapeList(below);
  map->AddShapeList(above);  // the later list is drawn on top
  EXPECT_EQ(map->ShapeLists(0), above);
  const TPoint overlap = map->WorldToScreen(DoublePoint(7.5, 7.5));
  EXPECT_EQ(map->Bitmap()->Canvas()->Pixels(overlap.x, overlap.y), clBlue);
  EXPECT_EQ(map->ShapeLists(5), nullptr);

  TSVOShapeList* parent = List({{0, 0}, {1, 1}, {1, 0}, {0, 0}});
  map->RemoveShapeList(below);
  map->RemoveShapeList(above);
  map->AddShapeList(parent);
  map->AddShapeList(below);
  map->AddShapeList(above);
  ASSERT_EQ(map->ShapeLists(2), parent);
  auto* child = new TSVOShapeList();
  child->SetParentList(parent);  // the parent frees it
  EXPECT_EQ(map->AddShapeList(child), 3);
}

TEST_F(Map, PercentPropertiesRefuseValuesOutOfRange) {
  TSVOGISImage* map = MakeMap();
  map->SetDisplayPercent(150);
  EXPECT_EQ(map->DisplayPercent(), 0);
  map->SetScrollPercent(-1);
  EXPECT_EQ(map->ScrollPercent(), 0);
  ASSERT_EQ(FResponder.Requests.size(), 2u);
  EXPECT_EQ(FResponder.Requests[0].Text, "Valid integer range is 0 to 100");
  EXPECT_EQ(FResponder.Requests[1].Text, "Scroll percent must be between 0 and 100");
  map->SetDisplayPercent(30);
  TSVOShapeList* list = List({{0, 0}, {1, 1}, {1, 0}, {0, 0}});
  map->AddShapeList(list);
  EXPECT_TRUE(list->Progressive());
}

TEST_F(Map, ModesSetTheirCursors) {
  TSVOGISImage* map = MakeMap();
  const struct {
    TMode mode;
    TCursor cursor;
  } cases[] = {{moZoomIn, crZoomIn},       {moZoomOut, crZoomOut},     {moPan, crOpenHand},
               {moCloseHand, crCloseHand}, {moIDShape, crIDShape},     {moDistance, crDistance},
               {moNodeAdd, crNodeAdd},     {moNewRect, crNewRect},     {moCut, crCutLine},
               {moNone, crCross},          {moDefault, crCross}};
  for (const auto& c : cases) {
    map->SetMode(c.mode);
    EXPECT_EQ(map->Cursor(), c.cursor) << int(c.mode);
    if (c.cursor != crCross) {
      EXPECT_NE(Screen().Cursors(c.cursor), Screen().Cursors(crArrow)) << int(c.mode);
    }
  }
  map->SetModeCursorOff(true);
  map->SetMode(moZoomIn);
  EXPECT_EQ(map->Cursor(), crCross);
}

TEST_F(Map, ClickZoomHalvesTheViewAboutTheClick) {
  TSVOGISImage* map = MakeMap();
  map->AddShapeList(List({{0, 0}, {100, 0}, {100, 80}, {0, 80}, {0, 0}}));
  map->SetMode(moZoomIn);
  const TSVOExtent view = map->View().Extent;
  const TDoublePoint at = map->ScreenToWorldPlain(100, 120);
  Click(map, 100, 120);
  EXPECT_EQ(map->ZoomLevel(), 1);
  const TSVOExtent m = map->MapExtent();
  EXPECT_NEAR(m.maxX - m.minX, (view.maxX - view.minX) / 2, 1e-9);
  EXPECT_NEAR(m.maxY - m.minY, (view.maxY - view.minY) / 2, 1e-9);
  EXPECT_NEAR((m.minX + m.maxX) / 2, at.X, 1e-9);
  EXPECT_NEAR((m.minY + m.maxY) / 2, at.Y, 1e-9);

  // A view at the smallest zoom size does not zoom further.
  TSVOGISImage* tiny = MakeMap(100, 100);
  tiny->AddShapeList(List({{0, 0}, {0.001, 0}, {0.001, 0.001}, {0, 0}}));
  tiny->SetMode(moZoomIn);
  const TSVOExtent before = tiny->MapExtent();
  Click(tiny, 50, 50);
  EXPECT_EQ(tiny->ZoomLevel(), 0);
  ExpectExtent(tiny->MapExtent(), before.minX, before.minY, before.maxX, before.maxY);
}

TEST_F(Map, DragZoomIgnoresTheDirection) {
  TSVOGISImage* map = MakeMap();
  map->AddShapeList(List({{0, 0}, {100, 0}, {100, 80}, {0, 80}, {0, 0}}));
  map->SetMode(moZoomIn);
  Drag(map, 50, 200, 200, 50);  // bottom-left to top-right
  const TSVOExtent a = map->MapExtent();
  map->ZoomOut();
  Drag(map, 50, 50, 200, 200);  // top-left to bottom-right
  ExpectExtent(map->MapExtent(), a.minX, a.minY, a.maxX, a.maxY);
  EXPECT_EQ(map->ZoomLevel(), 1);
}

TEST_F(Map, ZoomHistoryWalksBackAndThenWidens) {
  TSVOGISImage* map = MakeMap();
  map->AddShapeList(List({{0, 0}, {100, 0}, {100, 80}, {0, 80}, {0, 0}}));
  const TSVOExtent m0 = map->MapExtent();
  map->ZoomToRect(TSVOExtent{10, 10, 60, 50});
  const TSVOExtent m1 = map->MapExtent();
  map->ZoomToRect(TSVOExtent{20, 20, 40, 30});
  map->ZoomOut();
  ExpectExtent(map->MapExtent(), m1.minX, m1.minY, m1.maxX, m1.maxY);
  map->ZoomOut();
  ExpectExtent(map->MapExtent(), m0.minX, m0.minY, m0.maxX, m0.maxY);
  EXPECT_EQ(map->ZoomLevel(), 0);
  // A third step out widens the view by a quarter of the control on each side.
  const TSVOViewParams v = map->View();
  const double w = std::nearbyint(map->Width() / 4.0), h = std::nearbyint(map->Height() / 4.0);
  map->ZoomOut();
  ExpectExtent(map->MapExtent(), v.Extent.minX - w * v.ScaleX, v.Extent.maxY - (map->Height() + h) * v.ScaleY,
               v.Extent.minX + (map->Width() + w) * v.ScaleX, v.Extent.maxY + h * v.ScaleY, 1e-9);
}

TEST_F(Map, TheHundredAndFirstZoomFailsAndChangesNothing) {
  TSVOGISImage* map = MakeMap(100, 100);
  map->AddShapeList(List({{0, 0}, {100, 0}, {100, 100}, {0, 0}}));
  map->SetRedrawEnabled(false);
  for (int i = 0; i < 100; ++i) map->ZoomToRect(TSVOExtent{10, 10, 60, 60 + i * 0.001});
  EXPECT_EQ(map->ZoomLevel(), 100);
  const TSVOExtent m = map->MapExtent();
  EXPECT_THROW(map->ZoomToRect(TSVOExtent{20, 20, 30, 30}), ERangeError);
  EXPECT_EQ(map->ZoomLevel(), 100);
  ExpectExtent(map->MapExtent(), m.minX, m.minY, m.maxX, m.maxY);
  EXPECT_THROW(map->ZoomToRect(TSVOExtent{20, 20, 30, 30}), ERangeError);
  map->ZoomOut();  // and zooming out walks back
  EXPECT_EQ(map->ZoomLevel(), 99);
  ExpectExtent(map->MapExtent(), 10, 10, 60, 60.099);
}

TEST_F(Map, PanMovesTheMapByTheDrag) {
  TSVOGISImage* map = MakeMap();
  map->AddShapeList(List({{0, 0}, {100, 0}, {100, 80}, {0, 80}, {0, 0}}));
  map->SetMode(moPan);
  const TSVOExtent m = map->MapExtent();
  Click(map, 100, 100);
  EXPECT_EQ(map->Mode(), moOpenHand);
  ExpectExtent(map->MapExtent(), m.minX, m.minY, m.maxX, m.maxY);
  const TSVOViewParams v = map->View();
  Press(map, 100, 100);
  EXPECT_EQ(map->Mode(), moCloseHand);
  MoveTo(map, 110, 100);
  Release(map, 130, 110);
  EXPECT_EQ(map->Mode(), moOpenHand);
  ExpectExtent(map->MapExtent(), m.minX - 30 * v.ScaleX, m.minY + 10 * v.ScaleY, m.maxX - 30 * v.ScaleX,
               m.maxY + 10 * v.ScaleY, 1e-9);
}

TEST_F(Map, ScrollButtonsStepTheMap) {
  TSVOGISImage* map = MakeMap();
  map->AddShapeList(List({{0, 0}, {100, 0}, {100, 80}, {0, 80}, {0, 0}}));
  map->SetScrollable(true);
  map->SetScrollPercent(10);
  map->ZoomToRect(TSVOExtent{10, 10, 60, 50});
  Pump();
  // The up button in the top-right corner is drawn.
  EXPECT_NE(ScreenPixel(map->ClientToScreen(TPoint{335, 7}).x, map->ClientToScreen(TPoint{335, 7}).y), 0xFFFFFFu);
  const TSVOExtent m = map->MapExtent();
  Click(map, 343 - 22, 279 - 7);  // the right button
  ExpectExtent(map->MapExtent(), m.minX + (m.maxX - m.minX) / 10, m.minY, m.maxX + (m.maxX - m.minX) / 10, m.maxY);
}

TEST_F(Map, ClickAndRubberBandSelection) {
  TSVOGISImage* map = MakeMap();
  auto* list = new TSVOShapeList();
  FLists.emplace_back(list);
  auto* a = new TSVOPolygonShape(list, Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}).get());
  auto* b = new TSVOPolygonShape(list, Points({{20, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 0}}).get());
  auto* c = new TSVOPolygonShape(list, Points({{40, 40}, {50, 40}, {50, 50}, {40, 50}, {40, 40}}).get());
  map->AddShapeList(list);
  const TPoint inA = map->WorldToScreen(DoublePoint(5, 5));
  Click(map, inA.x, inA.y);
  EXPECT_TRUE(a->Selected());
  EXPECT_EQ(map->SelectedShape(), a);
  const TPoint nothing = map->WorldToScreen(DoublePoint(35, 30));
  Click(map, nothing.x, nothing.y);
  EXPECT_FALSE(a->Selected());
  EXPECT_EQ(map->SelectedShape(), nullptr);

  const TPoint from = map->WorldToScreen(DoublePoint(5, 15)), to = map->WorldToScreen(DoublePoint(25, 5));
  Drag(map, from.x, from.y, to.x, to.y);
  EXPECT_TRUE(a->Selected());
  EXPECT_TRUE(b->Selected());
  EXPECT_FALSE(c->Selected());
  EXPECT_EQ(map->SelectedShape(), b);
  // The hits are outlined in the selection colour on the screen and in the bitmap.
  Pump();
  const TPoint corner = map->WorldToScreen(DoublePoint(30, 10));
  EXPECT_EQ(map->Bitmap()->Canvas()->Pixels(corner.x - 1, corner.y), clYellow);
  const TPoint s = map->ClientToScreen(TPoint{corner.x - 1, corner.y});
  EXPECT_EQ(ScreenPixel(s.x, s.y), 0xFFFF00u);
  // The rubber band was erased: the screen shows the bitmap.
  for (int y = 0; y < 279; y += 3)
    for (int x = 0; x < 343; x += 3) {
      const TColor c = map->Bitmap()->Canvas()->Pixels(x, y);
      const TPoint p = map->ClientToScreen(TPoint{x, y});
      const uint32_t rgb = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
      ASSERT_EQ(ScreenPixel(p.x, p.y), rgb) << x << "," << y;
    }
}

}  // namespace

TEST_F(Map, AClickReportsMetresPlainAndDegreesThroughTheProjection) {
  TSVOGISImage* map = MakeMap(200, 200);
  map->SetEdgeBuffer(0);
  // A square of UTM zone 31 metres around 3°E 45°N.
  map->AddShapeList(List({{490000, 4980000}, {510000, 4980000}, {510000, 5000000}, {490000, 5000000},
                          {490000, 4980000}}));
  map->SetProjectionFrom(projUTM);
  map->ProjectionFromParams()->SetUTMZone(31);
  map->ProjectionFromParams()->SetUTMZoneFixed(true);
  map->SetProjectionActive(true);
  Click(map, 100, 100);
  const TDoublePoint plain = map->WorldPosPlain(), projected = map->WorldPos();
  EXPECT_NEAR(plain.X, 500000, 200);
  EXPECT_NEAR(plain.Y, 4990000, 200);
  EXPECT_NEAR(projected.X, 3, 0.01);
  EXPECT_NEAR(projected.Y, 45.07, 0.01);
  // The plain position projected by hand gives the same degrees.
  double P[2];
  map->Transform().Transform(P, plain.X, plain.Y);
  EXPECT_DOUBLE_EQ(P[0], projected.X);
  EXPECT_DOUBLE_EQ(P[1], projected.Y);

  // A point no projection can take is the failure pair.
  map->ProjectionToParams()->SetHemisphere(hsEasting);
  map->SetProjectionTo(projAlbersEqualArea);
  map->ProjectionToParams()->SetStandardParallel_1(0.3);
  map->ProjectionToParams()->SetStandardParallel_2(-0.3);
  const TDoublePoint failed = map->ScreenToWorld(100, 100);
  EXPECT_EQ(failed.X, ClearedExtentValue);
  EXPECT_EQ(failed.Y, ClearedExtentValue);
}

TEST_F(Map, TheProjectionPropertiesGoThroughAFormText) {
  TSVOGISImage* map = MakeMap(200, 200);
  map->SetName("Map1");
  map->SetProjectionActive(true);
  map->SetProjectionFrom(projUTM);
  map->ProjectionFromParams()->SetEllipsoid("Clarke 1866");
  map->ProjectionFromParams()->SetUTMZone(17);
  map->ProjectionFromParams()->SetPole(poSouthing);
  map->SetProjectionTo(projLambertConformal);
  map->ProjectionToParams()->SetStandardParallel_1(0.6);
  map->ProjectionToParams()->SetStandardParallel_2(0.8);
  map->ProjectionToParams()->SetLatLongStorage(stDecimalSec);
  map->ProjectionToParams()->SetUnits("Feet");
  const String text = ComponentToText(map);
  EXPECT_NE(text.find("ProjectionFrom = projUTM"), String::npos) << text;
  EXPECT_NE(text.find("ProjectionToParams.StandardParallel_2 = 0.8"), String::npos) << text;

  auto copy = std::make_unique<TSVOGISImage>(nullptr);
  TextToComponent(text, copy.get());
  EXPECT_TRUE(copy->ProjectionActive());
  EXPECT_EQ(copy->ProjectionFrom(), projUTM);
  EXPECT_EQ(copy->ProjectionTo(), projLambertConformal);
  EXPECT_EQ(copy->ProjectionFromParams()->ClassType(), TUTMProjection::StaticClass());
  EXPECT_EQ(copy->ProjectionFromParams()->Ellipsoid(), "Clarke 1866");
  EXPECT_EQ(copy->ProjectionFromParams()->MajorAxis(), 6378206.4);
  EXPECT_EQ(copy->ProjectionFromParams()->UTMZone(), 17);
  EXPECT_EQ(copy->ProjectionFromParams()->Pole(), poSouthing);
  EXPECT_EQ(copy->ProjectionToParams()->StandardParallel_1(), 0.6);
  EXPECT_EQ(copy->ProjectionToParams()->StandardParallel_2(), 0.8);
  EXPECT_EQ(copy->ProjectionToParams()->LatLongStorage(), stDecimalSec);
  EXPECT_EQ(copy->ProjectionToParams()->UnitDivisor(), 0.3048);
}
