// The data-set controller's editing side and master-detail synchronisation: details that ask
// the data set for their records, new detail records, cancelled inserts, the master posted
// before a detail moves, the masters following a detail data set moved by other code, and
// details in SQL mode running their query again.

#include <gtest/gtest.h>

#include <memory>

#include "platform/db/MemDS.h"
#include "platform/rtl/SysUtils.h"
#include "ui/data/cxCustomDataRelations.h"
#include "ui/data/cxDBDataController.h"

namespace {

class TMDItem : public TObject {
  BX_CLASS(TMDItem, TObject)
};

// Orders 1..4 with 2, 0, 3 and 1 lines; the lines are kept in order of OrderId;LineNo, in a
// table and in a query selecting one order's lines by its parameter.
struct TMDData {
  TMemoryDataSet orders{nullptr};
  TMemoryDataSet lines{nullptr};
  TMemoryQuery query{nullptr};
  TDataSource ordersSource{nullptr}, linesSource{nullptr}, querySource{nullptr};
  TMDData() {
    orders.FieldDefs()->Add("Id", ftAutoInc);
    orders.FieldDefs()->Add("Customer", ftString, 20);
    orders.AddRecords({{Null(), Variant("Ada")}, {Null(), Variant("Bob")}, {Null(), Variant("Cy")}, {Null(), Variant("Di")}});
    const std::vector<std::vector<Variant>> rows = {
        {Variant(1), Variant(1), Variant("nut")},  {Variant(1), Variant(2), Variant("pin")},
        {Variant(3), Variant(1), Variant("bolt")}, {Variant(3), Variant(2), Variant("gear")},
        {Variant(3), Variant(3), Variant("cog")},  {Variant(4), Variant(1), Variant("axle")}};
    for (TMemoryDataSet* ds : {&lines, static_cast<TMemoryDataSet*>(&query)}) {
      ds->FieldDefs()->Add("OrderId", ftInteger);
      ds->FieldDefs()->Add("LineNo", ftInteger);
      ds->FieldDefs()->Add("Part", ftString, 20);
      ds->AddRecords(rows);
    }
    lines.SetIndexFieldNames("OrderId;LineNo");
    query.SetIndexFieldNames("LineNo");
    query.Params()->CreateParam(ftInteger, "OrderId")->SetValue(Variant(1));
    orders.Open();
    lines.Open();
    query.Open();
    ordersSource.SetDataSet(&orders);
    linesSource.SetDataSet(&lines);
    querySource.SetDataSet(&query);
  }
};

// A master making its detail controllers from the level's pattern, as a grid does.
class TMDMaster : public TcxDBDataController {
  BX_CLASS(TMDMaster, TcxDBDataController)
public:
  TMDMaster() : TcxDBDataController(nullptr) {}
  TcxDBDataController* Pattern = nullptr;
  TMDItem PartItem;
  Integer DetailsMade = 0;

protected:
  TObject* CreateDetailLinkObject(TcxCustomDataRelation* ARelation, Integer ARecordIndex) override {
    ++DetailsMade;
    auto* detail = new TcxDBDataController(nullptr);
    detail->AddItemField(&PartItem);
    detail->SetItemFieldName(0, "Part");
    detail->SetKeyFieldNames(Pattern->KeyFieldNames());
    detail->SetDetailKeyNames(Pattern->DetailKeyNames());
    detail->SetMasterKeyNames(Pattern->MasterKeyNames());
    detail->ModeSettings()->Assign(Pattern->ModeSettings());
    detail->SetMasterRelation(ARelation, ARecordIndex);
    detail->SetDataSource(Pattern->DataSource());
    return detail;
  }
  TcxCustomDataController* GetDetailDataControllerOf(TObject* ALinkObject) override {
    return dynamic_cast<TcxCustomDataController*>(ALinkObject);
  }
};

// A keyed master over the orders with a pattern over the lines (keyed by OrderId;LineNo).
struct TMDFixture {
  TMDData data;
  TMDMaster master;
  TcxDBDataController pattern{nullptr};
  TMDItem customer, relationItem, patternPart;
  TcxCustomDataRelation* relation = nullptr;
  explicit TMDFixture(bool ASQLMode = false) {
    master.AddItemField(&customer);
    master.SetItemFieldName(0, "Customer");
    master.SetKeyFieldNames("Id");
    master.Pattern = &pattern;
    pattern.AddItemField(&patternPart);
    pattern.SetItemFieldName(0, "Part");
    pattern.SetKeyFieldNames("OrderId;LineNo");
    pattern.SetDetailKeyNames("OrderId");
    pattern.ModeSettings()->SetDetailInSQLMode(ASQLMode);
    pattern.SetDataSource(ASQLMode ? &data.querySource : &data.linesSource);
    relation = master.Relations()->Add(&relationItem);
    pattern.SetMasterRelation(relation, -1);
    pattern.SetMasterKeyNames("Id");
    master.SetDataSource(&data.ordersSource);
  }
  ~TMDFixture() { master.Relations()->Clear(); }
  TcxDBDataController* Detail(Integer AOrderRecord) {
    return static_cast<TcxDBDataController*>(master.GetDetailDataController(AOrderRecord, 0));
  }
  TDataSet* Lines() { return pattern.GetDataSet(); }
  String CurrentPart() { return Lines()->FieldByName("Part")->AsString(); }
};

std::vector<String> MDParts(TcxCustomDataController* AController) {
  std::vector<String> parts;
  for (Integer r = 0; r < AController->GetRecordCount(); ++r) parts.push_back(VarToStr(AController->GetValue(r, 0)));
  return parts;
}

struct TMDHasRecordsProbe {
  Integer Calls = 0;
  Variant Keys;
  String Names;
  void Handle(TcxDBDataController*, Integer ARecordIndex, bool& AHasRecords, const Variant& AKeys,
              const String& ANames, Integer) {
    ++Calls;
    Keys = AKeys;
    Names = ANames;
    AHasRecords = ARecordIndex != 0;
  }
};

TEST(cxDBDataMasterDetail, HasDetailRecordsAsksTheDetailDataSetOrTheEvent) {
  TMDFixture f;
  ASSERT_EQ(f.master.GetRecordCount(), 4);
  f.data.lines.First();
  f.data.lines.Next();  // "pin"
  const Integer made = f.master.DetailsMade;
  const std::vector<bool> expected = {true, false, true, true};
  TcxCustomDataProvider* provider = f.master.Provider();
  for (Integer r = 0; r < 4; ++r) EXPECT_EQ(provider->HasDetailRecords(r, 0), expected[size_t(r)]) << "order " << r + 1;
  EXPECT_EQ(f.CurrentPart(), "pin") << "the detail data set returns where it was";
  EXPECT_EQ(f.master.DetailsMade, made) << "no detail controller is made to answer";

  TMDHasRecordsProbe probe;
  f.master.OnDetailHasRecords = TcxDBDataControllerDetailHasRecordsEvent(&probe, &TMDHasRecordsProbe::Handle);
  EXPECT_FALSE(provider->HasDetailRecords(0, 0));
  EXPECT_TRUE(provider->HasDetailRecords(1, 0)) << "the event decides, not the data set";
  EXPECT_EQ(probe.Calls, 2);
  EXPECT_EQ(probe.Keys.AsInteger(), 2);
  EXPECT_EQ(probe.Names, "OrderId");
}

TEST(cxDBDataMasterDetail, NewDetailRecordsTakeTheMasterKeys) {
  TMDFixture f;
  TcxDBDataController* empty = f.Detail(1);  // order 2, no lines
  ASSERT_NE(empty, nullptr);
  ASSERT_EQ(empty->GetRecordCount(), 0);
  const Integer lineCount = f.data.lines.RecordCount();

  // Only the master key in it: not the user's record, posting cancels it.
  empty->Append();
  ASSERT_EQ(f.data.lines.State(), dsInsert);
  EXPECT_EQ(f.data.lines.FieldByName("OrderId")->AsInteger(), 2);
  EXPECT_FALSE(empty->DBProvider()->IsUserModified());
  EXPECT_EQ(empty->GetRecordCount(), 1) << "the insert has its record in the detail";
  empty->Post();
  EXPECT_EQ(f.data.lines.State(), dsBrowse);
  EXPECT_EQ(f.data.lines.RecordCount(), lineCount);
  EXPECT_EQ(empty->GetRecordCount(), 0);

  // A part typed in: the line is the master's.
  empty->Append();
  ASSERT_TRUE(empty->SetEditValue(0, Variant("axle"), evkValue));
  EXPECT_TRUE(empty->DBProvider()->IsUserModified());
  EXPECT_EQ(VarToStr(empty->GetValue(0, 0)), "axle") << "the new record shows what was typed";
  empty->Post();
  EXPECT_EQ(f.data.lines.RecordCount(), lineCount + 1);
  EXPECT_EQ(f.data.lines.FieldByName("OrderId")->AsInteger(), 2);
  EXPECT_EQ(MDParts(empty), std::vector<String>{"axle"});

  // Without the option the new line belongs to no order.
  TcxDBDataController* other = f.Detail(3);
  other->SetOptions(other->GetOptions() & ~dcoAssignMasterKeysOnInsert);
  other->Append();
  EXPECT_TRUE(f.data.lines.FieldByName("OrderId")->IsNull());
  other->Cancel();
  EXPECT_EQ(f.data.lines.State(), dsBrowse);
}

TEST(cxDBDataMasterDetail, CancelledNewLastDetailRecordReturnsToTheDetail) {
  TMDFixture f;
  TcxDBDataController* detail = f.Detail(2);  // order 3: bolt, gear, cog
  ASSERT_EQ(MDParts(detail), (std::vector<String>{"bolt", "gear", "cog"}));
  TcxDBDataController* first = f.Detail(0);
  ASSERT_EQ(MDParts(first), (std::vector<String>{"nut", "pin"}));
  f.data.lines.First();  // "nut", a line of order 1
  detail->Append();
  ASSERT_EQ(f.data.lines.State(), dsInsert);
  detail->Cancel();
  EXPECT_EQ(f.data.lines.State(), dsBrowse);
  EXPECT_EQ(f.data.lines.FieldByName("OrderId")->AsInteger(), 3) << "the data set stays on the detail's records";
  EXPECT_EQ(f.CurrentPart(), "cog");
  EXPECT_EQ(MDParts(detail), (std::vector<String>{"bolt", "gear", "cog"}));
  EXPECT_EQ(MDParts(first), (std::vector<String>{"nut", "pin"}));
  // An insert in the middle of the detail is cancelled where it is.
  f.data.lines.First();
  detail->FocusRecord(1);
  ASSERT_EQ(f.CurrentPart(), "gear");
  detail->Insert();
  detail->Cancel();
  EXPECT_EQ(f.CurrentPart(), "gear");
}

TEST(cxDBDataMasterDetail, DetailMovesOnlyAfterTheMasterIsPosted) {
  TMDFixture f;
  // With smart refresh the master's post keeps its details (a reload would make them anew).
  f.master.ModeSettings()->SetSmartRefresh(true);
  f.master.FocusRecord(2);
  TcxDBDataController* detail = f.Detail(2);
  detail->FocusRecord(0);
  f.data.orders.Edit();
  f.data.orders.FieldByName("Customer")->SetAsString("Cyd");
  detail->FocusRecord(2);
  EXPECT_EQ(f.data.orders.State(), dsBrowse) << "the master's edit is posted first";
  EXPECT_EQ(VarToStr(f.master.GetValue(2, 0)), "Cyd");
  EXPECT_EQ(f.CurrentPart(), "cog");
  EXPECT_EQ(detail->GetFocusedRecordIndex(), 2);
}

TEST(cxDBDataMasterDetail, MastersFollowTheDetailDataSet) {
  TMDFixture f;
  f.master.FocusRecord(0);
  ASSERT_EQ(f.master.GetFocusedRecordIndex(), 0);
  // Other code moves the lines to a line of order 3: the master follows, the record's detail
  // is expanded and focuses the line.
  ASSERT_TRUE(f.data.lines.Locate("Part", Variant("gear"), {}));
  EXPECT_EQ(f.master.GetFocusedRecordIndex(), 2);
  EXPECT_EQ(f.data.orders.FieldByName("Id")->AsInteger(), 3);
  EXPECT_TRUE(f.master.IsDetailExpanded(2));
  TcxDBDataController* detail = f.Detail(2);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->GetFocusedRecordIndex(), 1);
  EXPECT_EQ(f.CurrentPart(), "gear");
  // Within the same order the master stays and the detail's focus follows.
  f.data.lines.Next();
  EXPECT_EQ(f.master.GetFocusedRecordIndex(), 2);
  EXPECT_EQ(detail->GetFocusedRecordIndex(), 2);
  // A step into the next order moves the master again.
  f.data.lines.Next();
  EXPECT_EQ(f.CurrentPart(), "axle");
  EXPECT_EQ(f.master.GetFocusedRecordIndex(), 3);
  EXPECT_TRUE(f.master.IsDetailExpanded(3));
}

TEST(cxDBDataMasterDetail, SQLDetailRunsItsQueryAgainWhenFocused) {
  TMDFixture f(true);
  TcxDBDataController* first = f.Detail(0);
  TcxDBDataController* third = f.Detail(2);
  ASSERT_EQ(MDParts(first), (std::vector<String>{"nut", "pin"}));
  ASSERT_EQ(MDParts(third), (std::vector<String>{"bolt", "gear", "cog"}));
  ASSERT_EQ(f.data.query.Params()->ParamByName("OrderId")->Value().AsInteger(), 3) << "the query was last run for order 3";
  first->FocusRecord(1);
  EXPECT_EQ(f.data.query.Params()->ParamByName("OrderId")->Value().AsInteger(), 1);
  EXPECT_EQ(f.data.query.FieldByName("Part")->AsString(), "pin");
  EXPECT_EQ(MDParts(first), (std::vector<String>{"nut", "pin"}));
  EXPECT_EQ(MDParts(third), (std::vector<String>{"bolt", "gear", "cog"})) << "the other detail keeps its rows";
  // The other detail's position: its query runs again too.
  third->SyncDetailPosition();
  EXPECT_EQ(f.data.query.Params()->ParamByName("OrderId")->Value().AsInteger(), 3);
  EXPECT_EQ(f.data.query.RecordCount(), 3);
}

}  // namespace
