// The data-set controller's editing side and master-detail synchronisation: details that ask
// the data set for their records, new detail records, cancelled inserts, the master posted
// before a detail moves, the masters following a detail data set moved by other code, and
// details in SQL mode running their query again.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/db/MemDS.h"
#include "platform/rtl/SysUtils.h"
#include "ui/data/cxCustomDataRelations.h"
#include "ui/data/cxDBDataController.h"
#include "ui/data/cxDataUtils.h"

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
  explicit TMDFixture(bool ASQLMode = false, const String& ADetailKeys = "OrderId;LineNo") {
    master.AddItemField(&customer);
    master.SetItemFieldName(0, "Customer");
    master.SetKeyFieldNames("Id");
    master.Pattern = &pattern;
    pattern.AddItemField(&patternPart);
    pattern.SetItemFieldName(0, "Part");
    pattern.SetKeyFieldNames(ADetailKeys);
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

// A detail that locates its records without key fields cannot tell which line of the shared
// data set one of its rows is: appending, inserting, editing and deleting are refused with a
// clear error, and the lines stay exactly as they were. It still shows its records.
TEST(cxDBDataMasterDetail, ADetailWithoutKeyFieldsRefusesToChangeRecords) {
  TMDFixture f(false, "");
  TcxDBDataController* empty = f.Detail(1);     // order 2, no lines
  TcxDBDataController* detail = f.Detail(2);    // order 3: bolt, gear, cog
  ASSERT_EQ(MDParts(detail), (std::vector<String>{"bolt", "gear", "cog"}));
  ASSERT_EQ(empty->GetRecordCount(), 0);
  detail->FocusRecord(1);
  f.data.lines.First();
  const struct {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"append into an empty detail", [&] { empty->Append(); }},
      {"insert", [&] { detail->Insert(); }},
      {"edit", [&] { detail->Edit(); }},
      {"set a value", [&] { detail->SetEditValue(0, Variant("wheel"), evkValue); }},
      {"delete the focused record", [&] { detail->DeleteFocused(); }},
      {"delete the selection", [&] {
         detail->ChangeRowSelection(1, true);
         detail->DeleteSelection();
       }},
  };
  for (const auto& c : cases) {
    try {
      c.change();
      ADD_FAILURE() << c.name << ": not refused";
    } catch (const EcxInvalidDataControllerOperation& e) {
      EXPECT_NE(String(e.what()).find("key fields"), String::npos) << c.name << ": " << e.what();
    }
    EXPECT_EQ(f.data.lines.State(), dsBrowse) << c.name;
    EXPECT_EQ(f.data.lines.RecordCount(), 6) << c.name;
    EXPECT_EQ(f.CurrentPart(), "nut") << c.name << ": the data set did not move";
    EXPECT_EQ(MDParts(detail), (std::vector<String>{"bolt", "gear", "cog"})) << c.name;
    EXPECT_EQ(empty->GetRecordCount(), 0) << c.name;
  }
  std::vector<String> all;
  for (f.data.lines.First(); !f.data.lines.Eof(); f.data.lines.Next()) all.push_back(f.CurrentPart());
  EXPECT_EQ(all, (std::vector<String>{"nut", "pin", "bolt", "gear", "cog", "axle"}));
  // The same detail with key fields changes its records.
  TMDFixture keyed(false);
  TcxDBDataController* lines = keyed.Detail(2);
  lines->FocusRecord(1);
  lines->DeleteFocused();
  EXPECT_EQ(MDParts(lines), (std::vector<String>{"bolt", "cog"}));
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
  // The provider's cancel, as when the detail leaves its edit state while another row takes
  // the focus (the controller's own Cancel focuses its row again, which moves the data set).
  detail->DBProvider()->Cancel();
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

// ---- smart refresh and inserts begun in the data set ------------------------------------------------------------

namespace {

// Counts the controller's full loads.
class TSRController : public TcxDBDataController {
  BX_CLASS(TSRController, TcxDBDataController)
public:
  TSRController() : TcxDBDataController(nullptr) {}
  Integer Loads = 0;
  void LoadStorage() override {
    ++Loads;
    TcxDBDataController::LoadStorage();
  }
};

// Id (auto-increment), Name "N<i>", Group i % 3; the controller shows Name and Group, keyed by Id.
struct TSRFixture {
  TMemoryDataSet ds{nullptr};
  TDataSource source{nullptr};
  TSRController dc;
  TMDItem nameItem, groupItem;
  TSRFixture(Integer ACount, bool ASmartRefresh) {
    ds.FieldDefs()->Add("Id", ftAutoInc);
    ds.FieldDefs()->Add("Name", ftString, 20);
    ds.FieldDefs()->Add("Group", ftInteger);
    std::vector<std::vector<Variant>> rows;
    for (Integer i = 1; i <= ACount; ++i) rows.push_back({Null(), Variant(String("N").append(IntToStr(i))), Variant(i % 3)});
    ds.AddRecords(std::move(rows));
    ds.Open();
    source.SetDataSet(&ds);
    dc.AddItemField(&nameItem);
    dc.SetItemFieldName(0, "Name");
    dc.AddItemField(&groupItem);
    dc.SetItemFieldName(1, "Group");
    dc.SetKeyFieldNames("Id");
    dc.ModeSettings()->SetSmartRefresh(ASmartRefresh);
    dc.SetDataSource(&source);
  }
  String Name(Integer ARecord) { return VarToStr(dc.GetValue(ARecord, 0)); }
};

}  // namespace

TEST(cxDBDataSmartRefresh, PostsUpdateTheControllersCopyWithoutAReload) {
  for (bool smart : {false, true}) {
    TSRFixture f(10, smart);
    ASSERT_EQ(f.dc.IsSmartRefresh(), smart);
    const Integer loads = f.dc.Loads;
    f.dc.FocusRecord(3);
    ASSERT_TRUE(f.dc.SetEditValue(0, Variant("four"), evkValue));
    f.dc.Post();
    EXPECT_EQ(f.ds.State(), dsBrowse);
    EXPECT_EQ(f.Name(3), "four") << smart;
    EXPECT_EQ(f.dc.Loads, smart ? loads : loads + 1) << "smart refresh reads back the one record";
    // Other code edits the current record.
    f.ds.SetRecNo(7);
    f.ds.Edit();
    f.ds.FieldByName("Name")->SetAsString("seven");
    f.ds.Post();
    EXPECT_EQ(f.Name(6), "seven") << smart;
    EXPECT_EQ(f.dc.GetFocusedRecordIndex(), 6);
  }
  TSRFixture f(10, true);
  const Integer loads = f.dc.Loads;
  // A new record gets its auto-increment key from the data set and stays.
  f.dc.Append();
  ASSERT_EQ(f.dc.GetRecordCount(), 11) << "the append has its record at once";
  f.dc.SetEditValue(0, Variant("new"), evkValue);
  f.dc.Post();
  EXPECT_EQ(f.dc.GetRecordCount(), 11);
  EXPECT_EQ(f.dc.GetRecordId(10).AsInteger(), 11);
  EXPECT_EQ(f.dc.FindRecordIndexByKey(Variant(11)), 10);
  EXPECT_EQ(f.Name(10), "new");
  EXPECT_EQ(f.dc.GetFocusedRecordIndex(), 10);
  // A new record nobody typed into is cancelled by the post.
  f.dc.Append();
  f.dc.Post();
  EXPECT_EQ(f.dc.GetRecordCount(), 11);
  EXPECT_EQ(f.ds.RecordCount(), 11);
  EXPECT_EQ(f.dc.Loads, loads);
}

TEST(cxDBDataSmartRefresh, APostedRecordTheDataSetLeftGoesFromTheController) {
  TSRFixture f(9, true);
  f.ds.SetFilter("Group <> 2");
  f.ds.SetFiltered(true);
  ASSERT_EQ(f.dc.GetRecordCount(), 6);
  const Integer loads = f.dc.Loads;
  f.dc.FocusRecord(1);  // N3, group 0
  ASSERT_EQ(f.Name(1), "N3");
  f.dc.SetEditValue(1, Variant(2), evkValue);
  f.dc.Post();
  EXPECT_EQ(f.ds.RecordCount(), 5) << "the data set no longer shows the record";
  EXPECT_EQ(f.dc.GetRecordCount(), 5);
  EXPECT_EQ(f.dc.FindRecordIndexByKey(Variant(3)), -1);
  EXPECT_EQ(f.dc.Loads, loads);
  EXPECT_EQ(VarToStr(f.dc.GetValue(f.dc.GetFocusedRecordIndex(), 0)), f.ds.FieldByName("Name")->AsString());
  f.ds.SetFiltered(false);
  EXPECT_EQ(f.dc.GetRecordCount(), 9) << "a reload brings it back";
}

TEST(cxDBDataSmartRefresh, InsertsBegunByOtherCodeGetTheirRecord) {
  struct TCase {
    bool smart;
    bool append;
    bool post;
  } cases[] = {{false, true, true}, {false, false, false}, {true, true, true}, {true, false, true}, {true, false, false}};
  for (const TCase& c : cases) {
    const String label = String(c.smart ? "smart " : "plain ") + (c.append ? "append " : "insert ") + (c.post ? "post" : "cancel");
    TSRFixture f(6, c.smart);
    f.ds.SetRecNo(3);
    ASSERT_EQ(f.dc.GetFocusedRecordIndex(), 2);
    if (c.append)
      f.ds.Append();
    else
      f.ds.Insert();
    ASSERT_EQ(f.dc.GetRecordCount(), 7) << label;
    const Integer editing = f.dc.GetEditingRecordIndex();
    EXPECT_EQ(editing, c.append ? 6 : 2) << label << ": at the end, or before the focused record";
    EXPECT_EQ(f.dc.GetFocusedRecordIndex(), editing) << label;
    f.ds.FieldByName("Name")->SetAsString("X");
    EXPECT_EQ(f.Name(editing), "X") << label << ": the new record shows the typed value";
    if (c.post)
      f.ds.Post();
    else
      f.ds.Cancel();
    EXPECT_EQ(f.dc.GetRecordCount(), c.post ? 7 : 6) << label;
    if (c.post) {
      const Integer r = f.dc.FindRecordIndexByKey(Variant(7));
      ASSERT_GE(r, 0) << label;
      EXPECT_EQ(f.Name(r), "X") << label;
    }
    EXPECT_EQ(f.ds.State(), dsBrowse);
  }
  // With insert synchronisation off the controller waits for the post.
  TSRFixture f(3, false);
  f.dc.ModeSettings()->SetInsertSynchronized(false);
  f.ds.Append();
  EXPECT_EQ(f.dc.GetRecordCount(), 3);
  f.ds.Cancel();
}

TEST(cxDBDataDeleting, ASelectionDeletesExactlyItsRecords) {
  struct TCase {
    const char* keys;
    bool smart;
  } cases[] = {{"Id", false}, {"Id", true}, {"", false}};
  const std::vector<String> left = {"N1", "N2", "N3", "N5", "N6", "N7", "N9"};
  for (const TCase& c : cases) {
    TSRFixture f(10, c.smart);
    f.dc.SetKeyFieldNames(c.keys);
    f.dc.SetMultiSelect(true);
    const Integer loads = f.dc.Loads;
    f.dc.FocusRecord(5);
    for (Integer r : {3, 7, 9}) f.dc.ChangeRecordSelection(r, true);
    ASSERT_EQ(f.dc.GetSelectedCount(), 3);
    f.dc.DeleteSelection();
    std::vector<String> names;
    for (f.ds.First(); !f.ds.Eof(); f.ds.Next()) names.push_back(f.ds.FieldByName("Name")->AsString());
    EXPECT_EQ(names, left) << "keys '" << c.keys << "', smart " << c.smart;
    std::vector<String> shown;
    for (Integer r = 0; r < f.dc.GetRecordCount(); ++r) shown.push_back(f.Name(r));
    EXPECT_EQ(shown, left) << "keys '" << c.keys << "', smart " << c.smart;
    if (c.smart) {
      EXPECT_EQ(f.dc.Loads, loads) << "smart refresh deletes its copies without a reload";
    }
  }
}

// ---- summary items bound by field name -----------------------------------------------------------------------------

TEST(cxDBDataSummaryItems, BoundByFieldNameAndCurrencyFromTheField) {
  for (bool currency : {true, false}) {
    TMemoryDataSet ds(nullptr);
    ds.FieldDefs()->Add("Name", ftString, 10);
    ds.FieldDefs()->Add("Amount", ftFloat);
    ds.AddRecords({{Variant("a"), Variant(1.5)}, {Variant("b"), Variant(3.0)}, {Variant("c"), Variant(10.5)}});
    ds.Open();
    static_cast<TFloatField*>(ds.FieldByName("Amount"))->SetCurrency(currency);
    TDataSource source(nullptr);
    source.SetDataSet(&ds);
    TcxDBDataController dc(nullptr);
    TMDItem nameItem;
    dc.AddItemField(&nameItem);
    dc.SetItemFieldName(0, "Name");
    dc.SetDataSource(&source);
    auto* item = dynamic_cast<TcxDBDataSummaryItem*>(dc.Summary()->FooterSummaryItems()->Add());
    ASSERT_NE(item, nullptr) << "the controller's summary items are bound by field name";
    item->SetKind(skSum);
    item->SetFieldName("Amount");
    ASSERT_NE(item->DataField(), nullptr);
    EXPECT_EQ(dc.GetItemCount(), 1) << "the field is the controller's own, no item";
    EXPECT_DOUBLE_EQ(dc.Summary()->FooterSummaryValues()[0].AsDouble(), 15.0);
    EXPECT_EQ(item->IsCurrencyType(varDouble), currency);
    const String money = FormatFloat(StringReplace("%s;-%s", "%s", CurrencyDisplayFormat(), rfReplaceAll), 15.0,
                                     FormatSettings());
    EXPECT_EQ(dc.Summary()->GetFooterSummaryText(0) == money, currency) << dc.Summary()->GetFooterSummaryText(0);
    // A new value in the data set reaches the sum.
    ds.Last();
    ds.Edit();
    ds.FieldByName("Amount")->SetAsFloat(20.5);
    ds.Post();
    EXPECT_DOUBLE_EQ(dc.Summary()->FooterSummaryValues()[0].AsDouble(), 25.0);
    item->SetFieldName("");
    EXPECT_EQ(item->DataField(), nullptr);
  }
}

// ---- lookup fields and fields bound to several names --------------------------------------------------------------

TEST(cxDBDataFields, LookupFieldsSplitIntoTheirKeyFields) {
  TMemoryDataSet customers(nullptr);
  customers.FieldDefs()->Add("A", ftInteger);
  customers.FieldDefs()->Add("B", ftInteger);
  customers.FieldDefs()->Add("Name", ftString, 20);
  customers.AddRecords({{Variant(1), Variant(1), Variant("Ada")}, {Variant(1), Variant(2), Variant("Bob")}});
  customers.Open();
  TMemoryDataSet orders(nullptr);
  orders.FieldDefs()->Add("Id", ftInteger);
  orders.FieldDefs()->Add("CustA", ftInteger);
  orders.FieldDefs()->Add("CustB", ftInteger);
  for (Integer i = 0; i < 3; ++i) orders.FieldDefs()->Items(i)->CreateField(&orders)->SetDataSet(&orders);
  auto* lookup = new TStringField(&orders);
  lookup->SetFieldName("Customer");
  lookup->SetFieldKind(fkLookup);
  lookup->SetKeyFields("CustA;CustB");
  lookup->SetLookupDataSet(&customers);
  lookup->SetLookupKeyFields("A;B");
  lookup->SetLookupResultField("Name");
  lookup->SetDataSet(&orders);
  orders.AddRecords({{Variant(10), Variant(1), Variant(2)}, {Variant(11), Variant(1), Variant(1)}});
  orders.Open();
  TDataSource source(nullptr);
  source.SetDataSet(&orders);
  TcxDBDataController dc(nullptr);
  TMDItem customerItem, pairItem;
  dc.AddItemField(&customerItem);
  dc.SetItemFieldName(0, "Customer");
  dc.AddItemField(&pairItem);
  dc.SetItemFieldName(1, "CustA;CustB");
  dc.SetDataSource(&source);
  ASSERT_EQ(dc.GetRecordCount(), 2);

  auto* field = static_cast<TcxDBDataField*>(dc.GetItemField(0));
  ASSERT_TRUE(field->IsLookup());
  ASSERT_EQ(field->SubFieldCount(), 2);
  EXPECT_EQ(field->GetSubField(1)->FieldName(), "CustB");
  EXPECT_EQ(field->GetSubField(1)->DataSetField(), orders.FieldByName("CustB"));
  EXPECT_EQ(VarToStr(dc.GetValue(0, 0)), "Bob");
  EXPECT_TRUE(field->CanEditValue(evkKeys)) << "a lookup is edited by its keys";
  EXPECT_FALSE(field->CanEditValue(evkValue));
  EXPECT_FALSE(field->CanEditValue(evkText));
  const Variant keys = dc.GetFilterValue(1, field);
  ASSERT_TRUE(VarIsArray(keys));
  EXPECT_EQ(keys[VarArrayLowBound(keys, 1)].AsInteger(), 1);
  EXPECT_EQ(keys[VarArrayLowBound(keys, 1) + 1].AsInteger(), 1);
  EXPECT_EQ(dc.GetItemFilterFieldName(0), "CustA;CustB");

  // Bound again (a layout change): the same sub-fields stay.
  TcxDBDataField* first = field->GetSubField(0);
  dc.UpdateFields();
  ASSERT_EQ(field->SubFieldCount(), 2);
  EXPECT_EQ(field->GetSubField(0), first);

  // A field bound to two names is made of two sub-fields.
  auto* pair = static_cast<TcxDBDataField*>(dc.GetItemField(1));
  ASSERT_EQ(pair->SubFieldCount(), 2);
  EXPECT_EQ(pair->GetSubField(0)->DataSetField(), orders.FieldByName("CustA"));
  // A sub-field belongs to one field only.
  EXPECT_THROW(pair->AddSubField(first), EcxInvalidDataControllerOperation);
  dc.SetItemFieldName(1, "Id");
  EXPECT_EQ(pair->SubFieldCount(), 0);
  EXPECT_EQ(pair->DataSetField(), orders.FieldByName("Id"));
  orders.Close();
}

TEST(cxDBDataSmartRefresh, GridModeInsertsShowInTheWindow) {
  TMemoryDataSet ds(nullptr);
  ds.FieldDefs()->Add("Id", ftAutoInc);
  ds.FieldDefs()->Add("Name", ftString, 20);
  std::vector<std::vector<Variant>> rows;
  for (Integer i = 1; i <= 50; ++i) rows.push_back({Null(), Variant(String("N").append(IntToStr(i)))});
  ds.AddRecords(std::move(rows));
  ds.Open();
  TDataSource source(nullptr);
  source.SetDataSet(&ds);
  TcxDBDataController dc(nullptr);
  TMDItem nameItem;
  dc.AddItemField(&nameItem);
  dc.SetItemFieldName(0, "Name");
  dc.ModeSettings()->SetGridModeBufferCount(10);
  dc.ModeSettings()->SetGridMode(true);
  dc.SetDataSource(&source);
  ASSERT_TRUE(dc.IsGridMode());
  for (bool byController : {true, false}) {
    dc.GotoFirst();
    dc.GotoNext();
    dc.GotoNext();
    if (byController)
      dc.Insert();
    else
      ds.Insert();
    ASSERT_EQ(ds.State(), dsInsert) << byController;
    EXPECT_TRUE(dc.DBProvider()->IsEditing());
    const Integer editing = dc.GetEditingRecordIndex();
    ASSERT_GE(editing, 0) << byController;
    ds.FieldByName("Name")->SetAsString(byController ? "mine" : "theirs");
    EXPECT_EQ(VarToStr(dc.GetValue(dc.GetFocusedRecordIndex(), 0)), byController ? "mine" : "theirs") << byController;
    ds.Post();
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(ds.FieldByName("Name")->AsString(), byController ? "mine" : "theirs");
    EXPECT_EQ(VarToStr(dc.GetValue(dc.GetFocusedRecordIndex(), 0)), byController ? "mine" : "theirs") << byController;
    EXPECT_EQ(dc.GetRecordCount(), 10);
  }
  EXPECT_EQ(ds.RecordCount(), 52);
}

namespace {
struct TMDCalc {
  void Calc(TDataSet* ADataSet) {
    ADataSet->FieldByName("Twice")->SetAsInteger(ADataSet->FieldByName("N")->AsInteger() * 2);
  }
};
}  // namespace

TEST(cxDBDataFields, CalculatedFieldsShowTheirValues) {
  TMemoryDataSet ds(nullptr);
  ds.FieldDefs()->Add("N", ftInteger);
  ds.FieldDefs()->Items(0)->CreateField(&ds)->SetDataSet(&ds);
  auto* twice = new TIntegerField(&ds);
  twice->SetFieldName("Twice");
  twice->SetFieldKind(fkCalculated);
  twice->SetDataSet(&ds);
  TMDCalc calc;
  ds.OnCalcFields = TDataSetNotifyEvent(&calc, &TMDCalc::Calc);
  ds.AddRecords({{Variant(1)}, {Variant(5)}, {Variant(7)}});
  ds.Open();
  TDataSource source(nullptr);
  source.SetDataSet(&ds);
  TcxDBDataController dc(nullptr);
  TMDItem item;
  dc.AddItemField(&item);
  dc.SetItemFieldName(0, "Twice");
  dc.SetDataSource(&source);
  ASSERT_EQ(dc.GetRecordCount(), 3);
  EXPECT_EQ(dc.GetValue(1, 0).AsInteger(), 10);
  EXPECT_EQ(dc.GetValue(2, 0).AsInteger(), 14);
  ds.Close();
}

TEST(cxDBDataMasterDetail, AssignCopiesTheDataSetSettings) {
  TMDFixture f(true);
  TMDHasRecordsProbe probe;
  f.pattern.OnDetailHasRecords = TcxDBDataControllerDetailHasRecordsEvent(&probe, &TMDHasRecordsProbe::Handle);
  f.pattern.ModeSettings()->SetSmartRefresh(true);
  TcxDBDataController copy(nullptr);
  copy.Assign(&f.pattern);
  EXPECT_EQ(copy.DataSource(), &f.data.querySource);
  EXPECT_EQ(copy.KeyFieldNames(), "OrderId;LineNo");
  EXPECT_EQ(copy.DetailKeyNames(), "OrderId");
  EXPECT_EQ(copy.MasterKeyNames(), "Id");
  EXPECT_TRUE(copy.ModeSettings()->DetailInSQLMode());
  EXPECT_TRUE(copy.ModeSettings()->SmartRefresh());
  EXPECT_TRUE(copy.OnDetailHasRecords.Assigned());
}

TEST(cxDBDataDeleting, TheFocusedRecordGoesFromBothSides) {
  for (bool smart : {false, true}) {
    TSRFixture f(10, smart);
    const Integer loads = f.dc.Loads;
    f.dc.FocusRecord(4);  // N5
    f.dc.DeleteFocused();
    EXPECT_EQ(f.ds.RecordCount(), 9) << smart;
    EXPECT_EQ(f.dc.GetRecordCount(), 9) << smart;
    EXPECT_EQ(f.dc.FindRecordIndexByKey(Variant(5)), -1) << smart;
    EXPECT_EQ(f.Name(f.dc.GetFocusedRecordIndex()), "N6") << smart;
    EXPECT_EQ(f.ds.FieldByName("Name")->AsString(), "N6") << smart;
    if (smart) {
      EXPECT_EQ(f.dc.Loads, loads) << "smart refresh deletes its copy without a reload";
    }
    // The last record: the new last one is focused.
    f.dc.FocusRecord(8);
    f.dc.DeleteFocused();
    EXPECT_EQ(f.dc.GetRecordCount(), 8);
    EXPECT_EQ(f.Name(f.dc.GetFocusedRecordIndex()), "N9") << smart;
    EXPECT_EQ(f.ds.FieldByName("Name")->AsString(), "N9") << smart;
  }
}

namespace {

// Frees the controller from one of its insert events.
struct TDBFreeingInsertHandler {
  TcxDBDataController* Controller = nullptr;
  std::string FreeOn;
  std::string Heard;
  void Free(const char* AEvent) {
    Heard += (Heard.empty() ? "" : " ") + std::string(AEvent);
    if (FreeOn == AEvent && Controller) {
      delete Controller;
      Controller = nullptr;
    }
  }
  void Inserting(TcxCustomDataController*) { Free("inserting"); }
  void Created(TcxCustomDataController*, Integer) { Free("created"); }
  void Inserted(TcxCustomDataController*) { Free("inserted"); }
};

}  // namespace

TEST(cxDBDataInsert, AHandlerThatFreesTheControllerEndsTheInsert) {
  // By the controller or by other code on the data set, loaded and in grid mode: the data set
  // goes on with its insert, the freed controller is never touched again.
  for (const char* freeOn : {"inserting", "created", "inserted"})
    for (bool gridMode : {false, true})
      for (int how = 0; how < 3; ++how) {  // controller Append, controller Insert, data set Append
        TMemoryDataSet ds(nullptr);
        ds.FieldDefs()->Add("Id", ftAutoInc);
        ds.FieldDefs()->Add("Name", ftString, 20);
        ds.AddRecords({{Null(), Variant("a")}, {Null(), Variant("b")}, {Null(), Variant("c")}});
        ds.Open();
        TDataSource source(nullptr);
        source.SetDataSet(&ds);
        TMDItem nameItem;
        TDBFreeingInsertHandler handler;
        handler.FreeOn = freeOn;
        handler.Controller = new TcxDBDataController(nullptr);
        TcxDBDataController* dc = handler.Controller;
        dc->AddItemField(&nameItem);
        dc->SetItemFieldName(0, "Name");
        dc->ModeSettings()->SetGridModeBufferCount(2);
        dc->ModeSettings()->SetGridMode(gridMode);
        dc->SetDataSource(&source);
        dc->OnRecordInserting = TcxDataControllerNotifyEvent(&handler, &TDBFreeingInsertHandler::Inserting);
        dc->OnRecordCreated = TcxDataControllerRecordEvent(&handler, &TDBFreeingInsertHandler::Created);
        dc->OnRecordInserted = TcxDataControllerNotifyEvent(&handler, &TDBFreeingInsertHandler::Inserted);
        const std::string what = std::string(freeOn) + (gridMode ? " grid" : " loaded") + " way " + std::to_string(how);
        if (how == 0)
          dc->Append();
        else if (how == 1)
          dc->Insert();
        else
          ds.Append();
        // A record begun by other code is made by the data set: no "created" for it.
        const bool heard = handler.Heard.find(freeOn) != std::string::npos;
        EXPECT_EQ(heard, how < 2 || std::string(freeOn) != "created") << what << " heard: " << handler.Heard;
        EXPECT_EQ(handler.Controller == nullptr, heard) << what << " heard: " << handler.Heard;
        // The data set lives on and takes the record or drops it.
        if (ds.State() == dsInsert) {
          ds.FieldByName("Name")->SetAsString("new");
          ds.Post();
        }
        EXPECT_EQ(ds.State(), dsBrowse) << what;
        delete handler.Controller;
      }
}

// ---- master and detail from either side -------------------------------------------------------------------------

TEST(cxDBDataMasterDetail, ChangesOnTheDataSetSideShowInTheDetail) {
  TMDFixture f;
  TcxDBDataController* third = f.Detail(2);  // bolt, gear, cog
  ASSERT_EQ(MDParts(third), (std::vector<String>{"bolt", "gear", "cog"}));
  TDataSet& lines = f.data.lines;
  // A line of order 3 added by other code, then one cancelled, then one of another order.
  lines.Append();
  lines.FieldByName("OrderId")->SetAsInteger(3);
  lines.FieldByName("LineNo")->SetAsInteger(4);
  lines.FieldByName("Part")->SetAsString("spring");
  lines.Post();
  EXPECT_EQ(MDParts(f.Detail(2)), (std::vector<String>{"bolt", "gear", "cog", "spring"}));
  lines.Append();
  lines.FieldByName("OrderId")->SetAsInteger(3);
  lines.FieldByName("Part")->SetAsString("dropped");
  lines.Cancel();
  EXPECT_EQ(MDParts(f.Detail(2)), (std::vector<String>{"bolt", "gear", "cog", "spring"}));
  lines.Append();
  lines.FieldByName("OrderId")->SetAsInteger(1);
  lines.FieldByName("LineNo")->SetAsInteger(3);
  lines.FieldByName("Part")->SetAsString("washer");
  lines.Post();
  EXPECT_EQ(MDParts(f.Detail(0)), (std::vector<String>{"nut", "pin", "washer"}));
  EXPECT_EQ(MDParts(f.Detail(2)), (std::vector<String>{"bolt", "gear", "cog", "spring"}));
  // A line deleted by other code leaves its detail.
  ASSERT_TRUE(lines.Locate("Part", Variant("gear"), {}));
  lines.Delete();
  EXPECT_EQ(MDParts(f.Detail(2)), (std::vector<String>{"bolt", "cog", "spring"}));
  // An edit through the detail controller reaches the data set; a cancelled one does not.
  TcxDBDataController* detail = f.Detail(2);
  detail->FocusRecord(0);
  detail->Edit();
  detail->SetEditValue(0, Variant("BOLT"), evkValue);
  detail->Post();
  ASSERT_TRUE(lines.Locate("Part", Variant("BOLT"), {}));
  EXPECT_EQ(lines.FieldByName("OrderId")->AsInteger(), 3);
  detail->FocusRecord(1);
  detail->Edit();
  detail->SetEditValue(0, Variant("nothing"), evkValue);
  detail->Cancel();
  EXPECT_FALSE(lines.Locate("Part", Variant("nothing"), {}));
  EXPECT_EQ(MDParts(f.Detail(2)), (std::vector<String>{"BOLT", "cog", "spring"}));
}

TEST(cxDBDataMasterDetail, LeavingARecordPostsItOrCancelsWhatTheSystemFilled) {
  TMDFixture f;
  TcxDBDataController* first = f.Detail(0);  // nut, pin
  first->FocusRecord(0);
  first->Edit();
  first->SetEditValue(0, Variant("nut2"), evkValue);
  first->FocusRecord(1);
  EXPECT_EQ(f.data.lines.State(), dsBrowse) << "leaving a modified record posts it";
  EXPECT_EQ(MDParts(f.Detail(0)), (std::vector<String>{"nut2", "pin"}));
  const Integer count = f.data.lines.RecordCount();
  f.Detail(0)->Append();
  ASSERT_EQ(f.data.lines.State(), dsInsert);
  f.Detail(0)->FocusRecord(0);
  EXPECT_EQ(f.data.lines.State(), dsBrowse);
  EXPECT_EQ(f.data.lines.RecordCount(), count) << "a record with only the master key is dropped";
  EXPECT_EQ(MDParts(f.Detail(0)), (std::vector<String>{"nut2", "pin"}));
}
// Other code moving the master data set (a step or a scroll: a jump reloads the master and
// makes its details anew) takes the synchronised detail of the new master record to its first
// line (also when that detail has another row or its first row focused);
// a record without lines, a detail that is not synchronised and a record without detail leave
// the lines where they are. The master's own focus moves leave the details' focus alone.
TEST(cxDBDataMasterDetail, MovingTheMasterDataSetTakesTheDetailToItsFirstRecord) {
  TMDFixture f;
  TDataSet& orders = f.data.orders;
  auto moveTo = [&](Integer AId) { orders.MoveBy(AId - orders.FieldByName("Id")->AsInteger()); };
  TcxDBDataController* third = f.Detail(2);   // bolt, gear, cog
  TcxDBDataController* second = f.Detail(1);  // no lines
  ASSERT_NE(third, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_FALSE(f.master.HasDetailLinkObject(3, 0));
  const struct {
    Integer orderId;
    Integer detailFocus;  // row the detail of order 3 focuses first, -1: leave it
    bool synchronized;
    String part;  // the line the lines data set stands on afterwards
  } cases[] = {
      {3, -1, true, "bolt"},  // nothing focused yet
      {1, -1, true, "nut"},   // the detail of order 1, made before the moves
      {3, 2, true, "bolt"},   // another row focused
      {1, -1, true, "nut"},
      {3, 0, true, "bolt"},   // the first row focused already, the lines elsewhere
      {2, -1, true, "bolt"},  // order 2 has no lines
      {4, -1, true, "bolt"},  // order 4 has a line but no detail made
      {1, -1, true, "nut"},
      {3, 2, false, "nut"},   // a detail that does not follow
  };
  ASSERT_NE(f.Detail(0), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orderId);
    third->ModeSettings()->SetDetailSynchronized(true);
    if (c.detailFocus >= 0) {
      f.master.FocusRecord(2);
      third->FocusRecord(c.detailFocus);
      moveTo(1);
      ASSERT_EQ(f.CurrentPart(), "nut");
    }
    third->ModeSettings()->SetDetailSynchronized(c.synchronized);
    moveTo(c.orderId);
    ASSERT_TRUE(f.master.HasDetailLinkObject(2, 0)) << "the master was not reloaded";
    EXPECT_EQ(f.master.GetFocusedRecordIndex(), c.orderId - 1);
    EXPECT_EQ(orders.FieldByName("Id")->AsInteger(), c.orderId) << "the master data set stays where it was moved";
    EXPECT_EQ(f.CurrentPart(), c.part);
    if (c.orderId == 3 && c.synchronized) {
      EXPECT_EQ(third->GetFocusedRecordIndex(), 0);
    }
  }
  EXPECT_EQ(second->GetRecordCount(), 0);
  EXPECT_FALSE(f.master.HasDetailLinkObject(3, 0)) << "no detail is made for a record without one";
  // The master focused through the controller: the detail keeps its focused row.
  third->ModeSettings()->SetDetailSynchronized(true);
  f.master.FocusRecord(2);
  third->FocusRecord(2);
  f.master.FocusRecord(0);
  f.master.FocusRecord(2);
  EXPECT_EQ(third->GetFocusedRecordIndex(), 2);
}

// A detail controller that goes (its relation cleared) lets go of the shared data set quietly:
// it neither reloads nor moves its master to the record that data set stands on (it did, and
// the details it made on the way were never freed).
TEST(cxDBDataMasterDetail, ADetailThatGoesLeavesItsMasterWhereItIs) {
  TMDFixture f;
  ASSERT_NE(f.Detail(2), nullptr);
  ASSERT_TRUE(f.data.orders.Locate("Id", Variant(3), {}));
  ASSERT_EQ(f.master.GetFocusedRecordIndex(), 2);
  ASSERT_EQ(f.CurrentPart(), "nut") << "the lines stand on a line of order 1";
  f.master.Relations()->Clear();
  EXPECT_EQ(f.master.GetFocusedRecordIndex(), 2);
  EXPECT_EQ(f.data.orders.FieldByName("Id")->AsInteger(), 3) << "the master data set stays";
  EXPECT_EQ(f.CurrentPart(), "nut");
}

// A master whose focus moves first posts what its details were editing, also details of
// records far from the focused one; details freed meanwhile are skipped.
TEST(cxDBDataMasterDetail, AMasterMovingPostsItsDetailsEdits) {
  TMDFixture f;
  TcxDBDataController* third = f.Detail(2);  // bolt, gear, cog
  ASSERT_NE(f.Detail(0), nullptr);
  f.master.FocusRecord(2);
  third->FocusRecord(1);
  third->Edit();
  third->SetEditValue(0, Variant("gear2"), evkValue);
  ASSERT_EQ(f.data.lines.State(), dsEdit);
  f.master.FocusRecord(0);
  EXPECT_EQ(f.data.lines.State(), dsBrowse);
  EXPECT_EQ(f.master.GetFocusedRecordIndex(), 0);
  EXPECT_EQ(f.data.orders.FieldByName("Id")->AsInteger(), 1);
  EXPECT_EQ(MDParts(f.Detail(2)), (std::vector<String>{"bolt", "gear2", "cog"})) << "the detail's edit was posted";
}
