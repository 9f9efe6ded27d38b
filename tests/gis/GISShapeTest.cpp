// The shape model: measures, label anchors, building by points, type rules, attribute values and
// the stream form with damaged streams.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "GisTestUtil.h"
#include "gis/DataFields.h"
#include "gis/GISShape.h"
#include "gis/GISShapeList.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Variants.h"

using namespace gistest;

namespace {

class Shapes : public ::testing::Test {
protected:
  TRandomGenerator FRandom{99};
  TRandomScope FScope{FRandom};
  TScriptedResponder FResponder;
  TModalResponderScope FResponderScope{FResponder};
};

TEST_F(Shapes, AreasWithHolesAndOrientation) {
  auto ccw = Ring({{0, 0}, {4, 0}, {0, 3}, {0, 0}});
  auto cw = Ring({{0, 0}, {0, 3}, {4, 0}, {0, 0}});
  EXPECT_DOUBLE_EQ(ccw->Area(), 6);
  EXPECT_DOUBLE_EQ(cw->Area(), -6);
  TSVOPolygonShape tri(nullptr, cw.release());  // a part array is taken over
  EXPECT_DOUBLE_EQ(tri.Area(), 6);                // the absolute value

  auto outer = Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  auto hole = Points({{2, 2}, {2, 5}, {5, 5}, {5, 2}, {2, 2}});  // the other way round
  TSVOPolygonShape square(nullptr, outer.get());
  square.AddPart(hole.get());
  EXPECT_DOUBLE_EQ(square.Area(), 91);
  EXPECT_DOUBLE_EQ(square.Perimeter(), 52);
  EXPECT_EQ(square.NumParts(), 2);
  EXPECT_EQ(square.NumPoints(), 10);
  EXPECT_TRUE(square.ContainsPoint(1, 1));
  EXPECT_FALSE(square.ContainsPoint(11, 1));

  // The hole lies inside the other part.
  EXPECT_EQ(square.Parts()->Part(1)->CheckInside(&square), 2);
  EXPECT_EQ(square.Parts()->Part(0)->CheckInside(&square), 1);

  // An open ring has no area; its label point comes from the line.
  auto open = Ring({{0, 0}, {4, 0}, {4, 4}});
  EXPECT_EQ(open->Area(), 0);
  EXPECT_DOUBLE_EQ(open->LabelPoint().X, 4);
  EXPECT_DOUBLE_EQ(open->LabelPoint().Y, 2);
}

TEST_F(Shapes, LabelAnchorsAndLengths) {
  auto square = Ring({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
  EXPECT_DOUBLE_EQ(square->LabelPoint().X, 2);
  EXPECT_DOUBLE_EQ(square->LabelPoint().Y, 2);

  for (bool leftToRight : {true, false}) {
    auto line = leftToRight ? Ring({{0, 0}, {10, 0}}) : Ring({{10, 0}, {0, 0}});
    EXPECT_DOUBLE_EQ(line->LabelPoint().X, 5);
    EXPECT_DOUBLE_EQ(line->LabelAngle(), 0) << leftToRight;  // turned to read left to right
  }
  // The segment where half the length is reached, at or after the middle one.
  auto bent = Ring({{0, 0}, {1, 0}, {1, 1}, {1, 10}});
  EXPECT_DOUBLE_EQ(bent->Length(), 11);
  EXPECT_DOUBLE_EQ(bent->LabelPoint().X, 1);
  EXPECT_DOUBLE_EQ(bent->LabelPoint().Y, 5.5);
  EXPECT_DOUBLE_EQ(std::fabs(bent->LabelAngle()), 90);
  // Changing a point moves the anchor.
  bent->SetPoint(3, DoublePoint(1, 2));
  EXPECT_DOUBLE_EQ(bent->Length(), 3);
  EXPECT_DOUBLE_EQ(bent->LabelPoint().Y, 0.5);

  auto a = Points({{0, 0}, {3, 4}});
  auto b = Points({{10, 0}, {10, 2}});
  TSVOLineShape line(nullptr, a.get());
  line.AddPart(b.get());
  EXPECT_DOUBLE_EQ(line.Length(), 7);
  const TDoublePoint centre = line.Centre();
  EXPECT_DOUBLE_EQ(centre.X, (1.5 + 10) / 2);

  TSVOShapePointArray grown;
  grown.SetPoint(1, DoublePoint(1, 1));
  grown.SetPoint(5, DoublePoint(2, 3));
  ASSERT_EQ(grown.Count(), 6);
  TShapePoint p;
  grown.GetItem(3, p);
  EXPECT_EQ(p.X, 0);
  EXPECT_EQ(p.Z, 0);
}

TEST_F(Shapes, BuildingByPointsKeepsTheMeasuresOfAFullWalk) {
  TSVOLineShape line(nullptr);
  TSVOPolygonShape polygon(nullptr);
  double x = 0, y = 0;
  for (int i = 0; i < 500; ++i) {
    x += std::sin(i * 0.37) * 3.1;
    y += std::cos(i * 0.21) * 1.7;
    line.AddPoint(0, x, y);
    polygon.AddPoint(0, x, y);
  }
  polygon.AddPoint(0, polygon.Parts()->Part(0)->At(0).X, polygon.Parts()->Part(0)->At(0).Y);
  line.AddPoint(1, 100, 100);  // a new part
  line.AddPoint(1, 100, 103);
  line.AddPoint(5, 0, 0);      // beyond the next part: a message, nothing else
  ASSERT_EQ(FResponder.Requests.size(), 1u);
  EXPECT_EQ(FResponder.Requests[0].Text, "Requested shape parts array exceeds allowed range.");
  EXPECT_EQ(line.NumParts(), 2);
  EXPECT_EQ(line.NumPoints(), 502);

  // The same points measured from scratch: equal to the last bit.
  auto copy = std::make_unique<TSVOShapePointArray>();
  copy->CopyArray(*line.Parts()->Part(0));
  const double walked = copy->Length();
  EXPECT_EQ(line.Parts()->Part(0)->Length(), walked);
  EXPECT_EQ(line.Length(), walked + 3);
  TSVOExtent e = line.Extent(), fresh = copy->GetExtent();
  EXPECT_EQ(e.minX, std::min(fresh.minX, 100.0));
  EXPECT_EQ(e.maxY, std::max(fresh.maxY, 103.0));
  auto ring = std::make_unique<TSVOShapePointArray>();
  ring->CopyArray(*polygon.Parts()->Part(0));
  EXPECT_EQ(polygon.Area(), std::fabs(ring->Area()));
}

TEST_F(Shapes, TypeRulesAndMessages) {
  TSVOShapeList lines;
  auto pts = Points({{0, 0}, {1, 1}});
  new TSVOLineShape(&lines, pts.get());
  EXPECT_EQ(lines.ShapeType(), stLine);
  try {
    new TSVOPolygonShape(&lines, pts.get());
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Can not add a Polygon shape type to a Lines shape list");
  }
  EXPECT_EQ(lines.Count(), 1);  // the refused shape left nothing behind
  TSVOPointShape point(nullptr);
  try {
    point.SetShapeType(stLine);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Can not add a point shape type to a Lines shape list");
  }
  EXPECT_EQ(ListTypeName(stImage), "Image");
  EXPECT_EQ(ShapeTypeName(stImage), "");
  EXPECT_EQ(ListTypeName(stOther), "Unknown");
}

TEST_F(Shapes, AttributeValuesAndMeasureFields) {
  TSVOShapeList list;
  TSVODataFields* fields = list.DataFields();
  const struct {
    const char* name;
    TFieldType type;
  } defs[] = {{"NAME", ftString}, {"LANES", ftInteger}, {"WIDTH", ftFloat}, {"OPENED", ftDate}, {"AREA", ftFloat}};
  for (const auto& d : defs) {
    TSVODataField* f = fields->NewField();
    f->SetName(d.name);
    f->SetDataType(d.type);
  }
  auto pts = Points({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}});
  auto* poly = new TSVOPolygonShape(&list, pts.get());
  TSVORecords* records = list.Records();
  records->GoTo(poly->DataRecord());
  records->SetValueByName("NAME", "Lake");
  records->SetValueByName("LANES", "3");
  records->SetValueByName("WIDTH", "2.5");
  records->SetValueByName("OPENED", "40000");
  Variant v;
  poly->GetValue(0, v);
  EXPECT_EQ(v.AsString(), "Lake");
  poly->GetValue(1, v);
  EXPECT_EQ(v.VarType(), varInteger);
  EXPECT_EQ(v.AsInteger(), 3);
  poly->GetValue(2, v);
  EXPECT_DOUBLE_EQ(v.AsDouble(), 2.5);
  poly->GetValue(3, v);
  EXPECT_EQ(v.VarType(), varDate);
  EXPECT_DOUBLE_EQ(v.AsDouble(), 40000);
  poly->GetValue(4, v);
  EXPECT_TRUE(v.IsEmpty());
  // The area lands in the record's "AREA" field; a line without a "LENGTH" field just measures.
  EXPECT_DOUBLE_EQ(poly->Area(), 4);
  EXPECT_EQ(records->DisplayText(4), "4");
  TSVOShapeList lines;
  auto* line = new TSVOLineShape(&lines, pts.get());
  EXPECT_DOUBLE_EQ(line->Length(), 8);
  try {
    poly->SetValue(5, Variant(1));
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Item index exceeds record range");
  }
}

std::unique_ptr<TSVOPolygonShape> Sample() {
  auto outer = Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  auto hole = Points({{2, 2}, {2, 5}, {5, 5}, {2, 2}});
  auto s = std::make_unique<TSVOPolygonShape>(nullptr, outer.get());
  s->AddPart(hole.get());
  s->Parts()->Add(new TSVOShapePointArray());  // an empty part is stored as its count alone
  s->Styles()->Brush()->SetColor(0x102030);
  s->Styles()->Pen()->SetLineStyle(8);
  return s;
}

TEST_F(Shapes, StreamRoundTrip) {
  auto s = Sample();
  TMemoryStream m;
  s->SaveToStream(m);
  EXPECT_EQ(m.Size(), 4 + 17 + 4 + 32 + 8 + 3 * 4 + 9 * 32);
  TSVOPolygonShape back(nullptr);
  back.LoadFromStream(m);
  EXPECT_EQ(back.NumParts(), 3);
  EXPECT_EQ(back.NumPoints(), 9);
  ASSERT_EQ(back.Parts()->Count(), 3);
  EXPECT_EQ(back.Parts()->Part(2)->Count(), 0);
  EXPECT_EQ(std::memcmp(back.Parts()->Part(1)->Memory(), s->Parts()->Part(1)->Memory(), 4 * 32), 0);
  EXPECT_EQ(back.Extent().maxX, 10);
  EXPECT_EQ(back.Styles()->Brush()->Color(), 0x102030);
  EXPECT_EQ(back.Styles()->Pen()->LineStyle(), 8);
  EXPECT_DOUBLE_EQ(back.Area(), s->Area());

  // Version 99 carries no style.
  TMemoryStream old;
  old.WriteInteger(99);
  old.WriteInteger(3);
  for (double d : {1.0, 2.0, 3.0, 4.0}) old.WriteDouble(d);
  old.WriteInteger(1);
  old.WriteInteger(2);
  old.WriteInteger(2);
  for (double d : {1.0, 2.0, 0.0, 0.0, 3.0, 4.0, 0.0, 0.0}) old.WriteDouble(d);
  TSVOLineShape line(nullptr);
  const TColor colour = line.Styles()->Brush()->Color();
  line.LoadFromStream(old);
  EXPECT_EQ(line.Version(), 99);
  EXPECT_EQ(line.NumPoints(), 2);
  EXPECT_EQ(line.Styles()->Brush()->Color(), colour);
  EXPECT_DOUBLE_EQ(line.Length(), std::hypot(2, 2));

  TSVOPointShape point(nullptr);
  point.MoveTo(DoublePoint(7, 8));
  TMemoryStream pm;
  point.SaveToStream(pm);
  TSVOPointShape point2(nullptr);
  point2.LoadFromStream(pm);
  EXPECT_EQ(point2.Position().X, 7);
  EXPECT_EQ(point2.Extent().maxY, 8);
}

TEST_F(Shapes, DamagedStreamsRaiseAndChangeNothing) {
  auto s = Sample();
  TMemoryStream good;
  s->SaveToStream(good);
  const int numPartsAt = 4 + 17 + 4 + 32;
  const int firstCountAt = numPartsAt + 8;
  auto damaged = [&](int at, int value, Int64 size) {
    auto m = std::make_unique<TMemoryStream>();
    m->WriteBuffer(good.Memory(), good.Size());
    if (at >= 0) std::memcpy(static_cast<Byte*>(m->Memory()) + at, &value, 4);
    if (size >= 0) m->SetSize(size);
    return m;
  };
  struct Case {
    const char* name;
    int at;
    int value;
    Int64 size;
  } cases[] = {
      {"part count beyond the bytes", numPartsAt, 1000000000, -1},
      {"negative part count", numPartsAt, -1, -1},
      {"point count beyond the bytes", firstCountAt, 200000000, -1},
      {"negative point count", firstCountAt, -5, -1},
      {"cut inside the points", -1, 0, good.Size() - 40},
      {"cut inside the style", -1, 0, 10},
  };
  for (const Case& c : cases) {
    TSVOPolygonShape target(nullptr, Points({{5, 5}, {6, 5}, {6, 6}, {5, 5}}).get());
    const TColor colour = target.Styles()->Brush()->Color();
    auto m = damaged(c.at, c.value, c.size);
    EXPECT_THROW(target.LoadFromStream(*m), EReadError) << c.name;
    EXPECT_EQ(target.NumParts(), 1) << c.name;
    EXPECT_EQ(target.Parts()->Count(), 1) << c.name;
    EXPECT_EQ(target.Extent().minX, 5) << c.name;
    EXPECT_EQ(target.Styles()->Brush()->Color(), colour) << c.name;
    EXPECT_EQ(target.Version(), 100) << c.name;
  }
}

TEST_F(Shapes, AssignCopiesGeometryAndStyle) {
  auto s = Sample();
  TSVOPolygonShape copy(nullptr, Points({{50, 50}, {60, 50}, {60, 60}, {50, 50}}).get());
  copy.Assign(s.get());
  EXPECT_EQ(copy.Parts()->Count(), 3);
  EXPECT_EQ(copy.NumPoints(), 9);
  EXPECT_EQ(copy.Extent().minX, 0);
  EXPECT_EQ(copy.Styles()->Brush()->Color(), 0x102030);
  EXPECT_DOUBLE_EQ(copy.Area(), s->Area());
  // The copy owns its own points.
  s->Parts()->Part(0)->SetPoint(0, DoublePoint(-100, -100));
  EXPECT_EQ(copy.Parts()->Part(0)->At(0).X, 0);
}

}  // namespace
