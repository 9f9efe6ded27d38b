// Shape lists: type rules, extent, clearing, selection, drawing order, progressive copies,
// finding shapes, child lists.

#include <gtest/gtest.h>

#include <vector>

#include "GisTestUtil.h"
#include "gis/DataFields.h"
#include "gis/GISImage.h"
#include "gis/GISShapeList.h"

using namespace gistest;

namespace {

class ShapeLists : public GisScreenTest {};

TEST_F(ShapeLists, TypeRulesExtentAndClear) {
  TSVOShapeList list;
  TSVOExtent e;
  list.GetExtent(e);
  EXPECT_EQ(e.minX, EmptyExtent.minX);
  auto* line = new TSVOLineShape(nullptr, Points({{0, 0}, {4, 2}}).get());
  EXPECT_EQ(list.Add(line), 0);
  EXPECT_EQ(list.ShapeType(), stLine);
  EXPECT_EQ(line->ShapeList(), &list);
  TSVOPolygonShape polygon(nullptr, Points({{0, 0}, {1, 0}, {1, 1}, {0, 0}}).get());
  EXPECT_EQ(list.Add(&polygon), -1);
  EXPECT_EQ(list.Count(), 1);
  new TSVOLineShape(&list, Points({{-3, 1}, {1, 9}}).get());
  list.GetExtent(e);
  EXPECT_EQ(e.minX, -3);
  EXPECT_EQ(e.maxY, 9);
  EXPECT_EQ(list.Add(nullptr), 2);  // an untyped, hidden shape
  EXPECT_FALSE(list.Shapes(2)->Visible());
  EXPECT_THROW(list.Shapes(3), Exception);
  EXPECT_THROW(list.Shapes(-1), Exception);

  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.ShapeType(), stLine);
  list.GetExtent(e);
  EXPECT_EQ(e.minX, EmptyExtent.minX);
  EXPECT_EQ(e.maxX, EmptyExtent.maxX);
  EXPECT_EQ(dynamic_cast<TSVOLineShape*>(list.NewShape())->ShapeList(), &list);
}

// Restyling a layer reaches the shapes its filter hides as well.
TEST_F(ShapeLists, ShapesHiddenByTheFilterTakeTheListsStyleToo) {
  TSVOShapeList list;
  list.TakeShapeType(stPolygon);
  TSVODataField* f = list.DataFields()->NewField();
  f->SetName("AREA");
  f->SetDataType(ftFloat);
  std::vector<TSVOShapeObject*> shapes;
  for (int i = 0; i < 2; ++i) {
    shapes.push_back(new TSVOPolygonShape(&list, Points({{0, 0}, {1, 0}, {1, 1}, {0, 0}}).get()));
    list.Records()->GoTo(shapes.back()->DataRecord());
    list.Records()->SetValueByName("AREA", i == 0 ? "5" : "15");
  }
  list.Records()->SetFilterText("area > 10");
  list.Records()->SetFiltered(true);
  ASSERT_FALSE(shapes[0]->Visible());
  for (auto apply : {&TSVOShapeList::ResetShapes, &TSVOShapeList::ApplyStylesToShapes}) {
    const int fill = apply == &TSVOShapeList::ResetShapes ? 9 : 12;
    list.Styles()->Brush()->SetFillStyle(fill);
    (list.*apply)();
    for (TSVOShapeObject* s : shapes) EXPECT_EQ(s->Styles()->Brush()->FillStyle(), fill);
  }
}

TEST_F(ShapeLists, SelectionKeepsItsOrderAndFollowsShapes) {
  TSVOShapeList list;
  std::vector<TSVOShapeObject*> s;
  for (int i = 0; i < 5; ++i) s.push_back(new TSVOLineShape(&list, Points({{0, 0}, {1.0 + i, 1}}).get()));
  EXPECT_EQ(list.Select(3), 3);
  EXPECT_EQ(list.Select(1), 1);
  EXPECT_EQ(list.Select(3), 3);  // already selected
  EXPECT_EQ(list.Select(9), -1);
  EXPECT_EQ(list.LastSelected(), s[1]);
  EXPECT_EQ(s[3]->DataRecord()->Color(), clYellow);
  delete s[1];  // leaves the selection with its record
  EXPECT_EQ(list.SelectionCount(), 1);
  EXPECT_EQ(list.LastSelected(), s[3]);
  EXPECT_TRUE(list.DeselectShape(s[3]));
  EXPECT_FALSE(list.DeselectShape(s[3]));
  EXPECT_EQ(s[3]->DataRecord()->Color(), clWindow);
  EXPECT_EQ(list.LastSelected(), nullptr);
  for (int i = 0; i < 4; ++i) list.Select(i);
  const TColor text = s[0]->DataRecord()->TextColor();
  list.ResetShapes();
  EXPECT_FALSE(s[0]->Selected());
  EXPECT_EQ(s[0]->DataRecord()->TextColor(), text ^ 0xFF0000);
}

TEST_F(ShapeLists, FindShapeByType) {
  TSVOShapeList empty;
  int index = 7;
  EXPECT_EQ(empty.FindShape(index, 0, 0), -1);
  EXPECT_EQ(index, -1);

  TSVOShapeList lines;
  new TSVOLineShape(&lines, Points({{0, 0}, {10, 0}}).get());
  new TSVOLineShape(&lines, Points({{0, 5}, {10, 5}, {10, 50}}).get());
  new TSVOLineShape(&lines, Points({{100, 100}, {200, 100}}).get());
  EXPECT_DOUBLE_EQ(lines.FindShape(index, 5, 4), 1);
  EXPECT_EQ(index, 1);
  EXPECT_DOUBLE_EQ(lines.FindShape(index, 5, 2.5), 2.5);  // equal distances: the first wins
  EXPECT_EQ(index, 0);
  lines.Shapes(1)->SetVisible(false);
  lines.FindShape(index, 5, 4);
  EXPECT_EQ(index, 0);

  TSVOShapeList pts;
  for (double x : {0.0, 5.0, 9.0}) {
    auto* p = new TSVOPointShape(&pts);
    p->MoveTo(DoublePoint(x, 0));
  }
  EXPECT_DOUBLE_EQ(pts.FindShape(index, 6, 0), 1);
  EXPECT_EQ(index, 1);

  TSVOShapeList polygons;
  new TSVOPolygonShape(&polygons, Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}).get());
  new TSVOPolygonShape(&polygons, Points({{5, 5}, {20, 5}, {20, 20}, {5, 20}, {5, 5}}).get());
  EXPECT_EQ(polygons.FindShape(index, 7, 7), -1);
  EXPECT_EQ(index, 0);
  polygons.FindShape(index, 15, 15);
  EXPECT_EQ(index, 1);
  polygons.FindShape(index, 50, 50);
  EXPECT_EQ(index, -1);
}

// Records the order in which shapes are drawn, through their owner-draw hook.
struct TDrawLog {
  std::vector<TObject*> Order;
  void Drawn(TObject* Sender, TCanvas*, bool& Handled, const TSVOViewParams&) {
    Order.push_back(Sender);
    Handled = true;
  }
};

TEST_F(ShapeLists, DrawOrderAndProgressiveCopies) {
  auto* map = new TSVOGISImage(Form());
  map->SetParent(Form());
  map->SetBounds(0, 0, 200, 200);
  TSVOShapeList list;
  TDrawLog log;
  std::vector<TSVOShapeObject*> s;
  for (int i = 0; i < 8; ++i) {
    s.push_back(new TSVOLineShape(&list, Points({{0, 0}, {1.0 + i, 1}}).get()));
    s.back()->OnDraw = TShapeDrawEvent(&log, &TDrawLog::Drawn);
  }
  map->AddShapeList(&list);
  list.Select(0);  // drawn last although it comes first
  log.Order.clear();
  EXPECT_TRUE(list.Draw());
  ASSERT_EQ(log.Order.size(), 8u);
  EXPECT_EQ(log.Order.back(), s[0]);
  EXPECT_EQ(log.Order.front(), s[1]);

  // Progressive drawing copies the picture to the screen after every round(8 * 25 / 100) = 2
  // shapes drawn beyond the step; with 0 percent there is no intermediate copy.
  int copies = 0;
  struct TCounter {
    int* N;
    void Changed(TObject*) { ++*N; }
  } counter{&copies};
  map->Canvas()->OnChange = TNotifyEvent(&counter, &TCounter::Changed);
  list.Draw();
  EXPECT_EQ(copies, 0);
  list.SetDisplayPercent(25);
  list.Draw();
  EXPECT_EQ(copies, 2);
  map->Canvas()->OnChange = nullptr;
  map->RemoveShapeList(&list);
  EXPECT_FALSE(list.Draw());  // no map: nothing drawn
}

TEST_F(ShapeLists, ChildListsAndTheirParent) {
  auto parent = std::make_unique<TSVOShapeList>();
  auto* child = new TSVOShapeList();
  child->SetParentList(parent.get());
  EXPECT_EQ(parent->SubLists()->Count(), 1);
  EXPECT_EQ(child->SubListKind(), 1);
  EXPECT_TRUE(child->HasParent());
  child->SetParentList(nullptr);
  EXPECT_EQ(parent->SubLists()->Count(), 0);
  EXPECT_EQ(child->SubListKind(), 0);
  parent->SubLists()->Add(child);
  EXPECT_EQ(child->ParentList(), parent.get());
  parent.reset();  // frees its children
}

}  // namespace
