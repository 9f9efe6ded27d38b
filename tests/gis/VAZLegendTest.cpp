// The legend of the map control.

#include <filesystem>
#include <functional>

#include "GisTestUtil.h"
#include "gis/DrawMarkUnit.h"
#include "gis/GISImage.h"
#include "gis/GISShapeList.h"
#include "gis/GraphicStylesDialogs.h"
#include "gis/VAZLegend.h"
#include "platform/controls/NativeControls.h"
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
