// The link between a shape list's attribute records and a data set.

#include <memory>

#include "GisTestUtil.h"
#include "gis/DataSetLink.h"
#include "gis/GISShape.h"
#include "gis/GISShapeList.h"
#include "platform/db/MemDS.h"

namespace {

using gistest::Points;

class DataSetLinkTest : public gistest::GisScreenTest {
protected:
  void SetUp() override {
    gistest::GisScreenTest::SetUp();
    list = std::make_unique<TSVOShapeList>();
    list->TakeShapeType(stPolygon);
    const struct {
      const char* Name;
      TFieldType Type;
      int Width, Decimals;
    } fields[] = {{"NAME", ftString, 20, 0}, {"AREA", ftFloat, 12, 2}, {"COUNT", ftInteger, 8, 0}};
    for (const auto& d : fields) {
      TSVODataField* f = list->DataFields()->NewField();
      f->SetName(d.Name);
      f->SetDataType(d.Type);
      f->SetWidth(Smallint(d.Width));
      f->SetDecimals(d.Decimals);
    }
    const char* names[] = {"north", "south", "east"};
    for (int i = 0; i < 3; ++i) {
      auto pts = Points({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
      auto* shape = new TSVOPolygonShape(list.get(), pts.get());
      Records()->GoTo(shape->DataRecord());
      Records()->SetValueByName("NAME", names[i]);
      Records()->SetValueByName("AREA", std::to_string(1.5 * (i + 1)));
      Records()->SetValueByName("COUNT", std::to_string(10 * (i + 1)));
    }
    data = std::make_unique<TMemoryDataSet>(nullptr);
    link = std::make_unique<TSVODataSetLink>(nullptr);
    link->SetDataSet(data.get());
  }
  void TearDown() override {
    link.reset();
    list.reset();
    data.reset();
    gistest::GisScreenTest::TearDown();
  }
  TSVORecords* Records() { return list->Records(); }
  String Text(TSVODataRecord* R, const char* Field) {
    return Records()->DisplayTextOf(R, list->DataFields()->FieldByName(Field)->Index());
  }

  std::unique_ptr<TSVOShapeList> list;
  std::unique_ptr<TMemoryDataSet> data;
  std::unique_ptr<TSVODataSetLink> link;
};

TEST_F(DataSetLinkTest, BindingBuildsTheColumnsAndCopiesEveryRecord) {
  link->SetShapeList(list.get());
  EXPECT_EQ(list->DataSetLink(), link.get());
  ASSERT_TRUE(data->Active());
  ASSERT_EQ(data->FieldCount(), 4);
  EXPECT_EQ(data->Fields()->Fields(0)->FieldName(), "NAME");
  EXPECT_EQ(data->Fields()->Fields(0)->Size(), 20);
  EXPECT_EQ(data->Fields()->Fields(0)->DisplayWidth(), 4 + 6);
  EXPECT_EQ(static_cast<TFloatField*>(data->FieldByName("AREA"))->DisplayFormat(), "0.00");
  TField* key = data->FieldByName(link->KeyField());
  EXPECT_FALSE(key->Visible());
  EXPECT_EQ(data->RecordCount(), 3);
  data->First();
  EXPECT_EQ(data->FieldByName("NAME")->AsString(), "north");
  EXPECT_EQ(data->FieldByName("COUNT")->AsInteger(), 10);
  EXPECT_EQ(key->AsInteger(), Records()->Records(0)->RecNo());
  // The data set's events carry the link's handlers now; a handler it had stays.
  EXPECT_TRUE(bool(data->AfterPost));
  EXPECT_EQ(link->OccupiedEvents(data.get()), 0);
  // Without fields: the message, nothing.
  TSVODataSetLink bare(nullptr);
  EXPECT_EQ(bare.GetDataFields(), nullptr);
  ASSERT_FALSE(FResponder.Requests.empty());
  EXPECT_EQ(FResponder.Requests.back().Text, "Property DataFields not assigned.");
}

TEST_F(DataSetLinkTest, EditsScrollsInsertsAndDeletesGoBothWays) {
  link->SetShapeList(list.get());
  // Scrolling the data set moves the collection's current record.
  data->Last();
  EXPECT_EQ(Records()->CurrentRecord(), Records()->Records(2));
  // An edit of a row reaches its record.
  data->First();
  data->Edit();
  data->FieldByName("NAME")->SetAsString("north-west");
  data->Post();
  EXPECT_EQ(Text(Records()->Records(0), "NAME"), "north-west");
  // A change of a record reaches its row.
  Records()->GoTo(Records()->Records(1));
  Records()->SetValueByName("NAME", "far south");
  ASSERT_TRUE(data->Locate(link->KeyField(), Variant(Integer(Records()->Records(1)->RecNo())), TLocateOptions{}));
  EXPECT_EQ(data->FieldByName("NAME")->AsString(), "far south");
  // A row appended in the data set makes a record; cancelling the insert takes it away again.
  const int before = Records()->Count();
  data->Append();
  EXPECT_EQ(Records()->Count(), before + 1);
  data->Cancel();
  EXPECT_EQ(Records()->Count(), before);
  data->Append();
  data->FieldByName("NAME")->SetAsString("added");
  data->Post();
  ASSERT_EQ(Records()->Count(), before + 1);
  EXPECT_EQ(Text(Records()->Records(before), "NAME"), "added");
  // A record added to the collection appends a row.
  TSVODataRecord* r = Records()->NewRecord();
  ASSERT_TRUE(r);
  EXPECT_EQ(data->RecordCount(), before + 2);
  // Deleting a row deletes its shape and record.
  data->First();
  TSVODataRecord* firstRecord = link->RecordOfCurrentRow();
  ASSERT_TRUE(firstRecord && firstRecord->Shape());
  const Int64 firstNumber = firstRecord->RecNo();
  data->Delete();
  EXPECT_EQ(Records()->Count(), before + 1);
  for (int i = 0; i < Records()->Count(); ++i) EXPECT_NE(Records()->Records(i)->RecNo(), firstNumber);
}

TEST_F(DataSetLinkTest, FindingAChangedRecordsRowLeavesTheCollectionAlone) {
  link->SetShapeList(list.get());
  // The second record's row is gone from the data set (deleted behind the link's back).
  TSVODataRecord* gone = Records()->Records(1);
  link->UnhookEvents(data.get());
  ASSERT_TRUE(data->Locate(link->KeyField(), Variant(Integer(gone->RecNo())), TLocateOptions{}));
  data->Delete();
  link->HookEvents(data.get());
  data->First();
  TSVODataRecord* second = Records()->Records(1);
  Records()->GoTo(second);
  Records()->SetValueByName("COUNT", "99");
  // The search for the missing row neither moved the collection nor left the data set elsewhere.
  EXPECT_EQ(Records()->CurrentRecord(), second);
  EXPECT_EQ(data->FieldByName("NAME")->AsString(), "north");
}

TEST_F(DataSetLinkTest, TheDataSetsFilterFiltersTheRecords) {
  link->SetShapeList(list.get());
  data->SetFilter("COUNT > 15");
  data->SetFiltered(true);
  // The collection filters with the same text (quotes taken out) and the rows follow it.
  EXPECT_TRUE(Records()->Filtered());
  EXPECT_EQ(Records()->FilterText(), "COUNT > 15");
  EXPECT_EQ(Records()->Count(), 2);
  EXPECT_EQ(data->RecordCount(), 2);
}

TEST_F(DataSetLinkTest, EitherSideMayGoFirst) {
  link->SetShapeList(list.get());
  data.reset();
  EXPECT_EQ(link->DataSet(), nullptr);
  Records()->GoTo(Records()->Records(0));
  Records()->SetValueByName("NAME", "alone");  // no data set: nothing to follow
  list.reset();
  EXPECT_EQ(link->ShapeList(), nullptr);
  EXPECT_EQ(link->DataFields(), nullptr);
}

}  // namespace
