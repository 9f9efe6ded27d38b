// The legend of the map control.

#include <cmath>
#include <filesystem>
#include <functional>

#include "GisTestUtil.h"
#include "gis/DataFields.h"
#include "gis/DrawMarkUnit.h"
#include "gis/GISImage.h"
#include "gis/GISShapeList.h"
#include "gis/GraphicStylesDialogs.h"
#include "gis/VAZLegend.h"
#include "platform/controls/NativeControls.h"
#include "platform/rtl/Variants.h"
#include "platform/controls/SettingsScope.h"
#include "platform/controls/UxTheme.h"
#include "platform/gdi/Text.h"
#include "platform/win/Keys.h"
#include "platform/win/ScreenReference.h"

namespace {

using gistest::Points;

constexpr const char* kLegendFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class Legend : public gistest::GisScreenTest {
protected:
  void SetUp() override {
    gistest::GisScreenTest::SetUp();
    if (std::filesystem::exists(kLegendFont)) SetTextFontFileOverride(kLegendFont);
    InitNativeControls();
    FSettings = std::make_unique<TFreshSettingsScope>(std::string(BX_TEST_OUTPUT_DIR) + "/gis/legend-config");
    UxTheme::SetVisualStylesEnabled(false);
    RegisterGraphicStylesDialogs();
    TForm* f = Form(560, 330);
    map = new TSVOGISImage(f);
    map->SetParent(f);
    map->SetBounds(8, 8, 300, 280);
    map->HandleNeeded();
    legend = new TSVOLegend(f);
    legend->SetParent(f);
    legend->SetBounds(316, 8, 200, 280);
    map->SetLegend(legend);
  }
  void TearDown() override {
    Application().OnIdle = nullptr;
    FForm.reset();
    FLists.clear();
    // The legend keeps its style windows for the program's life; the screen goes with the test.
    for (Integer i = Application().ComponentCount() - 1; i >= 0; --i) {
      TComponent* c = Application().Components(i);
      if (dynamic_cast<TGraphicStylesOnlyForm*>(c) || dynamic_cast<TPointTypeOnlyForm*>(c)) delete c;
    }
    gistest::GisScreenTest::TearDown();
    FSettings.reset();
    SetTextFontFileOverride("");
  }
  // A list of Type named Caption with one shape, attached under Parent (which owns it) or on top.
  TSVOShapeList* List(TSVOShapeType Type, const char* Caption, TSVOShapeList* Parent = nullptr,
                      TColor Fill = clSilver) {
    auto* list = new TSVOShapeList();
    if (!Parent) FLists.emplace_back(list);  // a sub-list goes with its parent
    list->TakeShapeType(Type);
    list->SetCaption(Caption);
    list->SetTitle(Caption);
    list->Styles()->Brush()->SetColor(Fill);
    list->Styles()->Pen()->SetColor(clNavy);
    if (Parent) list->SetParentList(Parent);
    if (Type == stPolygon) {
      auto pts = Points({{10, 10}, {90, 10}, {90, 90}, {10, 90}, {10, 10}});
      new TSVOPolygonShape(list, pts.get());
    } else if (Type == stLine) {
      auto pts = Points({{0, 0}, {100, 60}});
      new TSVOLineShape(list, pts.get());
    }
    map->AddShapeList(list);
    return list;
  }
  TPoint At(int Index, int X, int DY) {
    const TRect r = legend->PanelRect(Index);
    return legend->ClientToScreen(TPoint{r.left + X, r.top + DY});
  }
  void ClickPanel(int Index, int X, int DY) {
    const TPoint p = At(Index, X, DY);
    InjectClick(p.x, p.y);
    Pump();
  }
  // Mouse input on the map, in its client coordinates.
  void MapMove(TPoint P) {
    const TPoint p = map->ClientToScreen(P);
    InjectMouseMove(p.x, p.y);
    Pump();
  }
  void MapPress(TPoint P) {
    MapMove(P);
    InjectMouseButton(0, true);
    Pump();
  }
  void MapRelease(TPoint P) {
    MapMove(P);
    InjectMouseButton(0, false);
    Pump();
  }
  void MapClick(TPoint P) {
    MapPress(P);
    MapRelease(P);
  }
  int ShowModalStep(std::function<void()> Step, std::function<void()> Action) {
    struct TIdle {
      std::function<void()> Step;
      int Calls = 0;
      void Idle(TObject*, bool& Done) {
        Done = false;
        if (++Calls == 2 && Step) Step();
      }
    } idle{std::move(Step)};
    Application().OnIdle = TIdleEvent(&idle, &TIdle::Idle);
    Action();
    Application().OnIdle = nullptr;
    return idle.Calls;
  }

  TSVOGISImage* map = nullptr;
  TSVOLegend* legend = nullptr;
  std::vector<std::unique_ptr<TSVOShapeList>> FLists;
  std::unique_ptr<TFreshSettingsScope> FSettings;
};

TEST_F(Legend, DefaultLayoutAndPanelHeights) {
  EXPECT_EQ(legend->ItemHeight(), 25);
  EXPECT_EQ(legend->BoxRect(), (TRect{25, 5, 55, 20}));
  EXPECT_EQ(legend->CaptionLeft(), 60);
  EXPECT_EQ(legend->CheckZone(), (TRect{5, 5, 21, 21}));
  TSVOLegend loose(nullptr);
  EXPECT_EQ(loose.Width(), 121);
  EXPECT_EQ(loose.Height(), 97);
  // Below the caption: the mark moves down and the panels do not grow with it by themselves.
  legend->SetMarkLocation(mlBelow);
  EXPECT_EQ(legend->BoxRect(), (TRect{25, 25, 55, 40}));
  EXPECT_EQ(legend->ItemHeight(), 45);
  EXPECT_EQ(legend->CaptionLeft(), 25);
  legend->SetMarkLocation(mlInline);
  // A point list grows by twice its mark size less one.
  TSVOShapeList* points = List(stPoint, "Beacons");
  points->Styles()->SetPointSize(4);
  TSVOShapeList* area = List(stPolygon, "Area");
  const int pi = legend->IndexOfItem(points), ai = legend->IndexOfItem(area);
  EXPECT_EQ(legend->PanelHeight(pi), 25 + 2 * 3);
  EXPECT_EQ(legend->PanelHeight(ai), 25);
  // A kind outside Options takes no space and cannot be hit.
  legend->SetOptions(TSVOShapeTypeSet{stPolygon, stLine});
  EXPECT_EQ(legend->ItemCount(), 1);
  EXPECT_EQ(legend->Items(0), area);
  EXPECT_EQ(legend->ItemAt(TPoint{50, 2 + 25 + 5}), -1);
  EXPECT_EQ(legend->ItemAt(TPoint{50, 2 + 5}), 0);
}

// Lists added one by one on top of the map come first among the items without the items being
// gathered again; whatever way they came, the items, their indexes, the panels and the scroll
// range are those of the map's layers.
TEST_F(Legend, ItemsFollowTheLayersAddedOneByOne) {
  legend->SetOptions(TSVOShapeTypeSet{stPoint, stPolygon});  // lines take no panel
  auto expectItemsOfTheMap = [&](const char* When) {
    SCOPED_TRACE(When);
    std::vector<TSVOGISObject*> expected;
    for (int i = 0; i < map->ShapeListCount(); ++i)
      if (map->ShapeLists(i)->ShapeType() != stLine) expected.push_back(map->ShapeLists(i));
    ASSERT_EQ(legend->ItemCount(), int(expected.size()));
    int total = 0;
    for (int i = 0; i < int(expected.size()); ++i) {
      EXPECT_EQ(legend->Items(i), expected[size_t(i)]) << i;
      EXPECT_EQ(legend->IndexOfItem(expected[size_t(i)]), i);
      total += legend->PanelHeight(i);
    }
    EXPECT_EQ(legend->ScrollBar()->Max(), std::max(0, int(expected.size()) - 1));
    EXPECT_EQ(legend->ScrollBar()->Visible(), total > legend->ClientHeight());
  };
  Pump();
  std::vector<TSVOShapeList*> points;
  for (int i = 0; i < 120; ++i) {
    const TSVOShapeType type = i % 3 == 0 ? stPoint : i % 3 == 1 ? stPolygon : stLine;
    TSVOShapeList* l = List(type, "Layer");
    if (type == stPoint) {
      l->Styles()->SetPointSize(1 + i % 5);  // point panels grow with their marks
      points.push_back(l);
    }
    if (i % 40 == 0) Pump();  // painted now and then, gathered each time
  }
  Pump();
  expectItemsOfTheMap("120 on top");
  EXPECT_EQ(legend->Items(0), FLists[118].get());  // the last polygon list (a line list came after)
  EXPECT_EQ(legend->Items(1), points.back());
  // A sub-list goes below its parent; a list that goes leaves its place.
  TSVOShapeList* parent = FLists[4].get();
  TSVOShapeList* child = List(stPolygon, "Child", parent);
  Pump();
  expectItemsOfTheMap("a sub-list");
  EXPECT_EQ(legend->IndexOfItem(child), legend->IndexOfItem(parent) + 1);
  map->RemoveShapeList(FLists[7].get());
  for (int i = 0; i < 30; ++i) List(stPoint, "More");
  Pump();
  expectItemsOfTheMap("removed, then more on top");
  // The panels on screen are the first items'.
  EXPECT_EQ(legend->ItemAt(TPoint{50, 2 + 5}), 0);
}

TEST_F(Legend, ClicksToggleVisibilitySelectAndCollapse) {
  TSVOShapeList* roads = List(stLine, "Roads");
  TSVOShapeList* land = List(stPolygon, "Land");
  TSVOShapeList* parks = List(stPolygon, "Parks", land);
  map->RedrawMap();
  Pump();
  ASSERT_EQ(legend->ItemCount(), 3);
  const int li = legend->IndexOfItem(land);
  ASSERT_EQ(legend->IndexOfItem(parks), li + 1);
  struct TSink {
    std::vector<std::pair<String, bool>> Checks;
    std::vector<TlegendItem> Parts;
    void Check(TObject*, const String& Title, TSVOGISObject*, bool On) { Checks.push_back({Title, On}); }
    void Select(TObject*, TMouseButton, TShiftState, int, int, int, TSVOGISObject*, TlegendItem Part) {
      Parts.push_back(Part);
    }
  } sink;
  legend->OnCheck = TOnCheckEvent(&sink, &TSink::Check);
  legend->OnSelectItem = TOnSelectItem(&sink, &TSink::Select);
  // The check box hides the layer and tells OnCheck.
  ClickPanel(legend->IndexOfItem(roads), 10, 10);
  EXPECT_FALSE(roads->Visible());
  ASSERT_EQ(sink.Checks.size(), 1u);
  EXPECT_EQ(sink.Checks[0], std::make_pair(String("Roads"), false));
  EXPECT_EQ(legend->SelectedIndex(), legend->IndexOfItem(roads));
  EXPECT_EQ(map->ActiveShapeList(), roads);
  // A click on a caption selects; the map's active list follows, and the legend follows the map.
  ClickPanel(li, 90, 10);
  EXPECT_EQ(map->ActiveShapeList(), land);
  EXPECT_EQ(sink.Parts.back(), liCaption);
  map->SetActiveShapeList(roads);
  EXPECT_EQ(legend->SelectedIndex(), legend->IndexOfItem(roads));
  // The parent's expand button collapses it: its sub-list takes no space.
  const TRect r = legend->PanelRect(li);
  ClickPanel(li, r.right - r.left - 8, 8);
  EXPECT_FALSE(land->Expanded());
  EXPECT_EQ(sink.Parts.back(), liExpandButton);
  EXPECT_EQ(legend->PanelHeight(li + 1), 0);
  ClickPanel(li, r.right - r.left - 8, 8);
  EXPECT_TRUE(land->Expanded());
}

TEST_F(Legend, DraggingAPanelReordersTheMapsLayers) {
  TSVOShapeList* a = List(stPolygon, "A");
  TSVOShapeList* b = List(stPolygon, "B");
  TSVOShapeList* c = List(stLine, "C");
  TSVOShapeList* sub = List(stPolygon, "Sub", b);
  Pump();
  // On top: C, B (with its sub-list), A.
  ASSERT_EQ(map->ShapeLists(0), c);
  ASSERT_EQ(map->ShapeLists(1), b);
  ASSERT_EQ(map->ShapeLists(2), sub);
  ASSERT_EQ(map->ShapeLists(3), a);
  // B moves down past A, taking its sub-list along.
  const TPoint from = At(1, 90, 10), to = At(3, 90, 10);
  InjectMouseMove(from.x, from.y);
  InjectMouseButton(0, true);
  Pump();
  InjectMouseMove(to.x, to.y - 3);
  Pump();
  InjectMouseMove(to.x, to.y);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(map->ShapeLists(0), c);
  EXPECT_EQ(map->ShapeLists(1), a);
  EXPECT_EQ(map->ShapeLists(2), b);
  EXPECT_EQ(map->ShapeLists(3), sub);
  EXPECT_EQ(legend->SelectedIndex(), 2);
  // A sub-list cannot leave its parent: the message, and nothing moves.
  const TPoint s = At(3, 90, 10), t = At(0, 90, 10);
  InjectMouseMove(s.x, s.y);
  InjectMouseButton(0, true);
  Pump();
  InjectMouseMove(t.x, t.y);
  InjectMouseButton(0, false);
  Pump();
  ASSERT_FALSE(FResponder.Requests.empty());
  EXPECT_EQ(FResponder.Requests.back().Text, "Can not move a panel in or out of a subshape category.");
  EXPECT_EQ(map->ShapeLists(3), sub);
}

TEST_F(Legend, TheWheelScrollsByOneItemAndTheRangeFollowsCollapse) {
  std::vector<TSVOShapeList*> lists;
  TSVOShapeList* parent = List(stPolygon, "Parent");
  for (int i = 0; i < 20; ++i) lists.push_back(List(stPolygon, "Child", parent));
  Pump();
  EXPECT_TRUE(legend->ScrollBar()->Visible());
  legend->SetFocus();
  const TPoint inside = legend->ClientToScreen(TPoint{50, 50});
  InjectMouseMove(inside.x, inside.y);
  InjectMouseWheel(-120);
  Pump();
  EXPECT_EQ(legend->FirstShown(), 1);
  InjectMouseWheel(120);
  Pump();
  EXPECT_EQ(legend->FirstShown(), 0);
  // Collapsed, the parent alone fits: no scroll bar.
  parent->SetExpanded(false);
  legend->LayersChanged();
  Pump();
  EXPECT_FALSE(legend->ScrollBar()->Visible());
}

TEST_F(Legend, AMarkClickOpensTheStyleWindowAndOkCopiesTheStyleBack) {
  TSVOShapeList* land = List(stPolygon, "Land", nullptr, clLime);
  Pump();
  ClickPanel(0, 90, 10);  // selected first: the mark of the selected panel opens the window
  bool shown = false;
  ShowModalStep(
      [&] {
        auto* form = dynamic_cast<TGraphicStylesOnlyForm*>(Screen().ActiveForm());
        shown = form != nullptr;
        if (!form) return;
        form->Frame()->ListBoxFill()->SetItemIndex(12);
        form->Frame()->ListBoxFillClick(nullptr);
        form->SetModalResult(mrOk);
      },
      [&] { ClickPanel(0, 30, 10); });
  EXPECT_TRUE(shown);
  EXPECT_EQ(land->Styles()->Brush()->FillStyle(), 12);
  // Cancel leaves the style alone.
  ShowModalStep(
      [&] {
        if (auto* form = dynamic_cast<TGraphicStylesOnlyForm*>(Screen().ActiveForm())) {
          form->Frame()->ListBoxFill()->SetItemIndex(3);
          form->Frame()->ListBoxFillClick(nullptr);
          form->SetModalResult(mrCancel);
        }
      },
      [&] { ClickPanel(0, 30, 10); });
  EXPECT_EQ(land->Styles()->Brush()->FillStyle(), 12);
}

TEST_F(Legend, ChoosingAnotherListClearsEverySelection) {
  // The map looks at the lists' selections only while one has any: the count must follow
  // selections made in the lists, lists detached and attached with a selection, and clears.
  TSVOShapeList* a = List(stPolygon, "A");
  TSVOShapeList* b = List(stPolygon, "B");
  TSVOShapeList* c = List(stLine, "C");
  ASSERT_EQ(map->ActiveShapeList(), c);  // the last added
  a->Select(0);
  b->Select(0);
  map->SetActiveShapeList(a);
  EXPECT_EQ(a->SelectionCount(), 0);
  EXPECT_EQ(b->SelectionCount(), 0);
  a->Select(0);
  map->RemoveShapeList(a);
  map->AddShapeList(a);
  map->SetActiveShapeList(b);
  EXPECT_EQ(a->SelectionCount(), 0);
  b->Select(0);
  b->Clear();
  c->Select(0);
  map->SetActiveShapeList(c);
  map->SetActiveShapeList(a);
  EXPECT_EQ(c->SelectionCount(), 0);
}

TEST_F(Legend, FreeingEitherSideLeavesTheOtherWhole) {
  List(stPolygon, "Land");
  delete legend;
  EXPECT_EQ(map->Legend(), nullptr);
  map->RedrawMap();
  legend = new TSVOLegend(Form());
  legend->SetParent(Form());
  map->SetLegend(legend);
  EXPECT_EQ(legend->ItemCount(), 1);
  FLists.clear();  // the lists leave the map
  EXPECT_EQ(legend->ItemCount(), 0);
  delete map;
  EXPECT_EQ(legend->Map(), nullptr);
  Pump();  // paints only the bevel
}

// A designer's session on one map: a legend over a polygon list with a sub-list and a line
// list with records; a layer switched off, a panel dragged, a fill chosen through a mark, a
// filter, a sketched polygon, vertex edits and a cut line.
TEST_F(Legend, AMapSessionEndToEnd) {
  if (!std::filesystem::exists(kLegendFont)) GTEST_SKIP() << "test font missing";
  // Land: three squares whose AREA records say 5, 15 and 25; Parks below it; Roads on top.
  auto* land = new TSVOShapeList();
  FLists.emplace_back(land);
  land->TakeShapeType(stPolygon);
  land->SetCaption("Land");
  land->SetTitle("Land");
  land->Styles()->Brush()->SetColor(clOlive);
  for (const char* name : {"AREA", "PERIMETER"}) {
    TSVODataField* f = land->DataFields()->NewField();
    f->SetName(name);
    f->SetDataType(ftFloat);
  }
  std::vector<TSVOPolygonShape*> squares;
  for (int i = 0; i < 3; ++i) {
    const double x = 20 + 120.0 * i;
    auto pts = Points({{x, 240}, {x + 100, 240}, {x + 100, 340}, {x, 340}, {x, 240}});
    squares.push_back(new TSVOPolygonShape(land, pts.get()));
    land->Records()->GoTo(squares.back()->DataRecord());
    land->Records()->SetValueByName("AREA", std::to_string(5 + 10 * i));
  }
  map->AddShapeList(land);
  TSVOShapeList* parks = List(stPolygon, "Parks", land, clLime);
  auto* roads = new TSVOShapeList();
  FLists.emplace_back(roads);
  roads->TakeShapeType(stLine);
  roads->SetCaption("Roads");
  roads->SetTitle("Roads");
  roads->Styles()->Pen()->SetColor(clMaroon);
  auto road = Points({{20, 160}, {140, 170}, {260, 160}, {380, 170}});
  auto* line = new TSVOLineShape(roads, road.get());
  map->AddShapeList(roads);
  map->SetMapExtent(TSVOExtent{0, 0, 400, 400});
  map->RedrawMap();
  Pump();
  ASSERT_EQ(map->ShapeLists(0), roads);
  ASSERT_EQ(legend->ItemCount(), 3);

  // The roads' check box hides them.
  ClickPanel(legend->IndexOfItem(roads), 10, 10);
  EXPECT_FALSE(roads->Visible());
  // The roads' panel dragged below the land (with its parks): they now draw first.
  const TPoint from = At(legend->IndexOfItem(roads), 90, 10), to = At(legend->IndexOfItem(land), 90, 10);
  InjectMouseMove(from.x, from.y);
  InjectMouseButton(0, true);
  Pump();
  InjectMouseMove(to.x, to.y - 3);
  Pump();
  InjectMouseMove(to.x, to.y);
  InjectMouseButton(0, false);
  Pump();
  ASSERT_EQ(map->ShapeLists(0), land);
  ASSERT_EQ(map->ShapeLists(1), parks);
  ASSERT_EQ(map->ShapeLists(2), roads);
  // "Colors" from the land's mark: pattern 12, then OK applies it to the layer.
  const int li = legend->IndexOfItem(land);
  ClickPanel(li, 90, 10);
  bool shown = false;
  ShowModalStep(
      [&] {
        auto* form = dynamic_cast<TGraphicStylesOnlyForm*>(Screen().ActiveForm());
        shown = form != nullptr;
        if (!form) return;
        form->Frame()->ListBoxFill()->SetItemIndex(12);
        form->Frame()->ListBoxFillClick(nullptr);
        form->SetModalResult(mrOk);
      },
      [&] { ClickPanel(li, 30, 10); });
  ASSERT_TRUE(shown);
  EXPECT_EQ(land->Styles()->Brush()->FillStyle(), 12);
  map->RedrawMap();
  Pump();
  ExpectScreenMatchesReference("tests/gis/reference", "gis", "map-session-styled");

  // The filter keeps the square of AREA 15 alone.
  land->Records()->SetFilterText("area > 10 and area < 20");
  land->Records()->SetFiltered(true);
  map->RedrawMap();
  Pump();
  EXPECT_FALSE(squares[0]->Visible());
  EXPECT_TRUE(squares[1]->Visible());
  EXPECT_FALSE(squares[2]->Visible());
  // Drawn pixels (not the map's white) inside each square.
  auto inked = [&](double X) {
    const TPoint a = map->ClientToScreen(map->WorldToScreen(TDoublePoint{X + 10, 330}));
    const TPoint b = map->ClientToScreen(map->WorldToScreen(TDoublePoint{X + 90, 250}));
    int n = 0;
    for (int y = a.y; y <= b.y; ++y)
      for (int x = a.x; x <= b.x; ++x) n += ScreenPixel(x, y) != 0xFFFFFF;
    return n;
  };
  EXPECT_EQ(inked(20), 0);
  EXPECT_GT(inked(140), 0);
  EXPECT_EQ(inked(260), 0);
  land->Records()->SetFiltered(false);

  // A polygon sketched by clicks and a double click gets its AREA.
  map->SetActiveShapeList(land);
  map->SetMode(moNewPolygon);
  const TDoublePoint wa{40, 40}, wb{140, 40}, wc{140, 120};
  for (const TDoublePoint& w : {wa, wb}) {
    MapClick(map->WorldToScreen(w));
    FClock.Advance(2000);
  }
  MapClick(map->WorldToScreen(wc));
  MapClick(map->WorldToScreen(wc));  // the double click ends the sketch
  EXPECT_FALSE(map->SketchInProgress());
  ASSERT_EQ(land->Count(), 4);
  TSVOShapeObject* sketched = land->Shapes(3);
  ASSERT_EQ(sketched->Records(), land->Records());
  ASSERT_TRUE(land->Records()->GoTo(sketched->DataRecord()));
  // The clicked pixels' world points make a right triangle.
  auto world = [&](TDoublePoint W) {
    const TPoint p = map->WorldToScreen(W);
    return map->ScreenToWorldPlain(p.x, p.y);
  };
  const TDoublePoint pa = world(wa), pb = world(wb), pc = world(wc);
  const double area = std::fabs((pb.X - pa.X) * (pc.Y - pb.Y)) / 2;
  EXPECT_NEAR(double(land->Records()->GetValueByName("AREA")), area, 1e-6 * area);

  // The square of AREA 15: a vertex added on its top edge, dragged up, then deleted.
  TSVOPolygonShape* square = squares[1];
  map->SetMode(moNodeAdd);
  MapClick(map->WorldToScreen(TDoublePoint{170, 290}));  // selects it
  FClock.Advance(2000);
  ASSERT_EQ(map->SelectedShape(), square);
  MapClick(map->WorldToScreen(TDoublePoint{190, 340}));
  FClock.Advance(2000);
  ASSERT_EQ(square->NumPoints(), 6);
  map->SetMode(moPick);
  const TPoint v = map->WorldToScreen(TDoublePoint{190, 340});
  MapMove(v);
  EXPECT_EQ(map->Mode(), moNodePick);
  MapPress(v);
  MapMove(TPoint{v.x, v.y - 10});
  MapMove(TPoint{v.x, v.y - 20});
  MapRelease(TPoint{v.x, v.y - 20});
  FClock.Advance(2000);
  const double top = map->ScreenToWorldPlain(v.x, v.y - 20).Y;
  EXPECT_NEAR(square->ExtentRef().maxY, top, 1e-9);
  map->SetMode(moNodeDelete);
  MapClick(TPoint{v.x, v.y - 20});
  FClock.Advance(2000);
  EXPECT_EQ(square->NumPoints(), 5);
  EXPECT_DOUBLE_EQ(square->ExtentRef().maxY, 340);

  // The roads back on, their line cut at its second vertex.
  ClickPanel(legend->IndexOfItem(roads), 10, 10);
  EXPECT_TRUE(roads->Visible());
  map->SetActiveShapeList(roads);
  map->SetMode(moPick);
  MapClick(map->WorldToScreen(TDoublePoint{80, 165}));
  FClock.Advance(2000);
  ASSERT_EQ(map->SelectedShape(), line);
  map->SetMode(moCut);
  MapClick(map->WorldToScreen(TDoublePoint{140, 170}));
  EXPECT_EQ(line->NumParts(), 2);
  EXPECT_EQ(line->NumPoints(), 5);
}

TEST_F(Legend, DrawnLikeThis) {
  if (!std::filesystem::exists(kLegendFont)) GTEST_SKIP() << "test font missing";
  TSVOShapeList* roads = List(stLine, "Roads");
  TSVOShapeList* land = List(stPolygon, "Land", nullptr, clOlive);
  List(stPolygon, "Parks", land, clLime);
  TSVOShapeList* water = List(stPolygon, "Water", land, clAqua);
  water->Styles()->Brush()->SetFillStyle(12);
  TSVOShapeList* beacons = List(stPoint, "Beacons", nullptr, clRed);
  beacons->Styles()->SetPointSize(3);
  roads->SetVisible(false);
  map->RedrawMap();
  map->SetActiveShapeList(land);
  Pump();
  // Second legend: flat, red check boxes, the land collapsed.
  auto* flat = new TSVOLegend(Form());
  flat->SetParent(Form());
  flat->SetBounds(522, 8, 34, 280);
  Pump();
  ExpectScreenMatchesReference("tests/gis/reference", "gis", "legend");
  legend->SetFlat(true);
  legend->SetCheckMark(cmFlat);
  land->SetExpanded(false);
  legend->LayersChanged();
  Pump();
  ExpectScreenMatchesReference("tests/gis/reference", "gis", "legend-flat-collapsed");
}

}  // namespace
