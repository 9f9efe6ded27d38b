// The data set: windows of its links, event order, disabled controls, bookmarks, locating,
// filtering, editing rules and field texts.

#include <gtest/gtest.h>

#include "platform/classes/TypInfo.h"
#include "platform/db/DBTestUtil.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Lists.h"

using namespace dbtest;

namespace {

TEST(DBFieldTypes, KeepTheirOrdinalsAndNames) {
  const TEnumInfo* info = EnumTypeInfo<TFieldType>();
  EXPECT_EQ(info->MaxValue() + 1, 42);
  const struct {
    TFieldType type;
    int ordinal;
    const char* name;
  } cases[] = {{ftUnknown, 0, "ftUnknown"},       {ftString, 1, "ftString"},      {ftBoolean, 5, "ftBoolean"},
               {ftBCD, 8, "ftBCD"},               {ftDateTime, 11, "ftDateTime"}, {ftAutoInc, 14, "ftAutoInc"},
               {ftBlob, 15, "ftBlob"},            {ftFmtMemo, 18, "ftFmtMemo"},   {ftWideString, 24, "ftWideString"},
               {ftTimeStamp, 36, "ftTimeStamp"},  {ftFMTBcd, 37, "ftFMTBcd"},     {ftWideMemo, 39, "ftWideMemo"},
               {ftOraInterval, 41, "ftOraInterval"}};
  for (const auto& c : cases) {
    EXPECT_EQ(int(c.type), c.ordinal) << c.name;
    EXPECT_EQ(GetEnumName(info, c.ordinal), c.name);
  }
  EXPECT_EQ(int(deDisabledStateChange), 14);
}

TEST(DBFieldNames, ExtractFieldNameWalksTheList) {
  String list = " A ; B;;C";
  size_t pos = 0;
  std::vector<String> names;
  while (pos < list.size()) names.push_back(ExtractFieldName(list, pos));
  EXPECT_EQ(names, (std::vector<String>{"A", "B", "", "C"}));
}

// ---- windows ---------------------------------------------------------------------------------

struct TWindowFixture {
  std::unique_ptr<TMemoryDataSet> ds;
  TDataSource source{nullptr};
  TRecordingLink link;
  explicit TWindowFixture(Integer ACount, Integer ABuffer) : ds(MakeNumbered(ACount)) {
    link.SetBufferCount(ABuffer);
    source.SetDataSet(ds.get());
    link.SetDataSource(&source);
    link.Log.clear();
  }
  String ActiveName() { return ds->FieldByName("Name")->AsString(); }
};

TEST(DBWindow, MovesInsideScrollPastEndsAndJumpsRefill) {
  TWindowFixture f(1000, 10);
  EXPECT_EQ(f.link.RecordCount(), 10);
  EXPECT_EQ(f.link.ActiveRecord(), 0);
  const struct {
    const char* what;
    std::function<void(TDataSet*)> move;
    Integer active;
    const char* log;
    Integer recNo;
  } steps[] = {
      {"inside", [](TDataSet* d) { d->MoveBy(5); }, 5, "scrolled(0)", 6},
      {"to the last row", [](TDataSet* d) { d->MoveBy(4); }, 9, "scrolled(0)", 10},
      {"past the end by one", [](TDataSet* d) { d->Next(); }, 9, "scrolled(1)", 11},
      {"past the end by three", [](TDataSet* d) { d->MoveBy(3); }, 9, "scrolled(3)", 14},
      {"back inside", [](TDataSet* d) { d->MoveBy(-9); }, 0, "scrolled(0)", 5},
      {"past the start", [](TDataSet* d) { d->MoveBy(-2); }, 0, "scrolled(-2)", 3},
      {"last", [](TDataSet* d) { d->Last(); }, 9, "scrolled(988)", 1000},
      {"first", [](TDataSet* d) { d->First(); }, 0, "scrolled(-990)", 1},
      {"jump", [](TDataSet* d) { d->SetRecNo(500); }, 4, "changed", 500},
      {"locate", [](TDataSet* d) { d->Locate("Name", Variant("N3"), {}); }, 2, "changed", 3},
  };
  for (const auto& s : steps) {
    f.link.Log.clear();
    s.move(f.ds.get());
    EXPECT_EQ(f.link.ActiveRecord(), s.active) << s.what;
    EXPECT_EQ(Joined(f.link.Log), s.log) << s.what;
    EXPECT_EQ(f.ds->RecNo(), s.recNo) << s.what;
    EXPECT_EQ(f.link.RecordCount(), 10) << s.what;
  }
}

TEST(DBWindow, EachLinkHasItsOwnWindowAndFillsOnlyRowsThatExist) {
  auto ds = MakeNumbered(50);
  TDataSource source(nullptr);
  source.SetDataSet(ds.get());
  TRecordingLink one, hundred;
  one.SetDataSource(&source);
  hundred.SetBufferCount(100);
  hundred.SetDataSource(&source);
  EXPECT_EQ(one.RecordCount(), 1);
  EXPECT_EQ(hundred.RecordCount(), 50);
  ds->MoveBy(20);
  EXPECT_EQ(one.ActiveRecord(), 0);
  EXPECT_EQ(hundred.ActiveRecord(), 20);
  EXPECT_EQ(one.Log.back(), "scrolled(20)");
  EXPECT_EQ(hundred.Log.back(), "scrolled(0)");
}

TEST(DBWindow, ActiveRecordMakesFieldsReadThatRow) {
  TWindowFixture f(30, 10);
  f.ds->MoveBy(3);
  f.link.SetActiveRecord(7);
  EXPECT_EQ(f.ActiveName(), "N8");
  EXPECT_EQ(f.ds->CompareBookmarks(f.ds->Bookmark(), f.ds->Bookmark()), 0);
  f.link.SetActiveRecord(3);
  EXPECT_EQ(f.ActiveName(), "N4");
  EXPECT_EQ(f.ds->RecNo(), 4);
}

// ---- events ------------------------------------------------------------------------------------

struct TEventFixture {
  std::unique_ptr<TMemoryDataSet> ds;
  TDataSource source{nullptr};
  TRecordingLink link;
  std::vector<std::string>& log = link.Log;
  TEventFixture() : ds(MakeNumbered(5)) {
    source.SetDataSet(ds.get());
    link.SetDataSource(&source);
    Bind(ds->BeforeEdit, "BeforeEdit");
    Bind(ds->AfterEdit, "AfterEdit");
    Bind(ds->BeforePost, "BeforePost");
    Bind(ds->AfterPost, "AfterPost");
    Bind(ds->BeforeInsert, "BeforeInsert");
    Bind(ds->AfterInsert, "AfterInsert");
    Bind(ds->BeforeCancel, "BeforeCancel");
    Bind(ds->AfterCancel, "AfterCancel");
    Bind(ds->BeforeDelete, "BeforeDelete");
    Bind(ds->AfterDelete, "AfterDelete");
    Bind(ds->BeforeScroll, "BeforeScroll");
    Bind(ds->AfterScroll, "AfterScroll");
    Bind(ds->OnNewRecord, "OnNewRecord");
    log.clear();
  }
  // Events are bound to members; a small table of recorders keeps one per name.
  struct TRecorder {
    std::vector<std::string>* Log;
    std::string Name;
    void Fire(TDataSet*) { Log->push_back(Name); }
  };
  std::vector<std::unique_ptr<TRecorder>> recorders;
  void Bind(TDataSetNotifyEvent& AEvent, const char* AName) {
    recorders.push_back(std::make_unique<TRecorder>(TRecorder{&log, AName}));
    AEvent = TDataSetNotifyEvent(recorders.back().get(), &TRecorder::Fire);
  }
};

TEST(DBEvents, OrderPerOperation) {
  const struct {
    const char* what;
    std::function<void(TDataSet*)> op;
    const char* log;
  } cases[] = {
      {"edit", [](TDataSet* d) { d->Edit(); }, "BeforeEdit editing record AfterEdit"},
      {"set a value", [](TDataSet* d) { d->FieldByName("Name")->SetAsString("x"); }, "record(Name)"},
      {"post", [](TDataSet* d) { d->Post(); }, "update-data BeforePost not-editing changed AfterPost"},
      {"next", [](TDataSet* d) { d->Next(); }, "BeforeScroll scrolled(1) AfterScroll"},
      {"insert", [](TDataSet* d) { d->Insert(); },
       "BeforeInsert BeforeScroll editing OnNewRecord changed AfterInsert AfterScroll"},
      {"cancel", [](TDataSet* d) { d->Cancel(); }, "BeforeCancel not-editing changed AfterCancel"},
      {"delete", [](TDataSet* d) { d->Delete(); }, "BeforeDelete BeforeScroll changed AfterDelete AfterScroll"},
  };
  TEventFixture f;
  for (const auto& c : cases) {
    f.log.clear();
    c.op(f.ds.get());
    EXPECT_EQ(Joined(f.log), c.log) << c.what;
  }
}

TEST(DBEvents, DisabledControlsReachNoLinkAndEnableSendsOneChange) {
  TEventFixture f;
  f.ds->DisableControls();
  f.ds->Next();
  f.ds->Edit();
  f.ds->FieldByName("Name")->SetAsString("y");
  f.log.clear();
  f.ds->EnableControls();
  // The data set is still editing: the state changed since DisableControls.
  EXPECT_EQ(Joined(f.log), "editing changed");
  f.ds->Cancel();

  // Moves and locates while disabled: one data-set change, no disabled-state event.
  f.ds->DisableControls();
  f.ds->Locate("Name", Variant("N4"), {});
  f.ds->First();
  f.log.clear();
  f.ds->EnableControls();
  EXPECT_EQ(Joined(f.log), "changed");

  // Reopened meanwhile: the disabled-state change (info 0) comes before the data-set change.
  f.log.clear();
  f.ds->DisableControls();
  f.ds->Close();
  f.ds->Open();
  EXPECT_EQ(Joined(f.log), "AfterScroll") << "the data set's own events still run";
  f.log.clear();
  f.ds->EnableControls();
  EXPECT_EQ(Joined(f.log), "disabled-state(0) changed");

  // Nested: only the last EnableControls speaks.
  f.ds->DisableControls();
  f.ds->DisableControls();
  f.ds->Next();
  f.log.clear();
  f.ds->EnableControls();
  EXPECT_TRUE(f.log.empty());
  f.ds->EnableControls();
  EXPECT_EQ(Joined(f.log), "changed");
}

TEST(DBEvents, AHandlerThatFreesTheDataSetEndsTheOperationQuietly) {
  auto ds = MakeNumbered(3);
  struct TFreer {
    std::unique_ptr<TMemoryDataSet>* Owner;
    void Free(TDataSet*) { Owner->reset(); }
  } freer{&ds};
  ds->AfterScroll = TDataSetNotifyEvent(&freer, &TFreer::Free);
  ds->BeforeScroll = TDataSetNotifyEvent();
  TMemoryDataSet* raw = ds.get();
  raw->Next();
  EXPECT_EQ(ds, nullptr);
}

// ---- bookmarks ---------------------------------------------------------------------------------------

TEST(DBBookmarks, SurviveInsertDeleteReorderAndFilter) {
  auto ds = MakeNumbered(10);
  ds->SetRecNo(4);
  const TBookmarkStr b4 = ds->Bookmark();
  ds->SetRecNo(8);
  const TBookmarkStr b8 = ds->Bookmark();
  EXPECT_LT(ds->CompareBookmarks(b4, b8), 0);
  auto expectAt = [&](const TBookmarkStr& b, const char* name, const char* what) {
    ds->SetBookmark(b);
    EXPECT_EQ(ds->FieldByName("Name")->AsString(), name) << what;
  };
  ds->First();
  ds->Insert();
  ds->FieldByName("Name")->SetAsString("new");
  ds->Post();
  expectAt(b4, "N4", "insert");
  EXPECT_EQ(ds->RecNo(), 5);
  ds->SetRecNo(2);
  ds->Delete();
  expectAt(b8, "N8", "delete");
  ds->SetIndexFieldNames("Amount");
  ds->SetIndexFieldNames("Name");
  expectAt(b4, "N4", "reorder");
  // In the current order (by name), "N8" still follows "N4"; reversed by a descending key.
  EXPECT_LT(ds->CompareBookmarks(b4, b8), 0);
  ds->SetFilter("Group <> 1");
  ds->SetFiltered(true);
  EXPECT_FALSE(ds->BookmarkValid(b4));  // N4 is in group 1
  EXPECT_THROW(ds->SetBookmark(b4), EDatabaseError);
  expectAt(b8, "N8", "filter");
  ds->SetFiltered(false);
  expectAt(b4, "N4", "filter off");
  EXPECT_EQ(ds->CompareBookmarks("", b4), -1);
  EXPECT_EQ(ds->CompareBookmarks(b4, ""), 1);
  EXPECT_FALSE(ds->BookmarkValid("garbage"));
}

TEST(DBBookmarks, DeleteLeavesTheNextRecordCurrent) {
  auto ds = MakeNumbered(3);
  ds->SetRecNo(2);
  ds->Delete();
  EXPECT_EQ(ds->FieldByName("Name")->AsString(), "N3");
  ds->Delete();  // the last: the new last becomes current
  EXPECT_EQ(ds->FieldByName("Name")->AsString(), "N1");
  ds->Delete();
  EXPECT_TRUE(ds->IsEmpty());
  EXPECT_TRUE(ds->Eof());
  EXPECT_THROW(ds->Delete(), EDatabaseError);
}

// ---- locating --------------------------------------------------------------------------------------------

TEST(DBLocate, OptionsAndKinds) {
  auto ds = MakeNumbered(20);
  const struct {
    const char* fields;
    Variant values;
    TLocateOptions options;
    const char* found;  // nullptr: not found
  } cases[] = {
      {"Name", Variant("N12"), {}, "N12"},
      {"Name", Variant("n12"), {}, nullptr},
      {"Name", Variant("n12"), {loCaseInsensitive}, "N12"},
      {"Name", Variant("N1"), {loPartialKey}, "N1"},
      {"Name", Variant("n2"), {loCaseInsensitive, loPartialKey}, "N2"},
      {"Id", Variant("7"), {}, "N7"},
      {"Id", Variant(7.0), {}, "N7"},
      {"Id", Variant("seven"), {}, nullptr},
      {"Amount", Variant(4.5), {}, "N3"},
      {"Group;Amount", VarArrayOf({Variant(0), Variant(9.0)}), {}, "N6"},
      {"Group;Amount", VarArrayOf({Variant(1), Variant(9.0)}), {}, nullptr},
      {"Group;Amount", Variant(0), {}, nullptr},
      // One field takes an array of one value; an array of another count, or one value that is
      // an array, is no key of it (never an error).
      {"Name", VarArrayOf({Variant("N12")}), {}, "N12"},
      {"Id", VarArrayOf({Variant("7")}), {}, "N7"},
      {"Name", VarArrayOf({Variant("N12"), Variant("N13")}), {}, nullptr},
      {"Id", VarArrayOf({Variant(7), Variant(8)}), {}, nullptr},
      {"Name", VarArrayOf({VarArrayOf({Variant("N12")})}), {}, nullptr},
      {"Group;Amount", VarArrayOf({Variant(0), VarArrayOf({Variant(9.0)})}), {}, nullptr},
  };
  for (const auto& c : cases) {
    ds->First();
    bool found = ds->Locate(c.fields, c.values, c.options);
    EXPECT_EQ(found, c.found != nullptr) << c.fields << " " << (VarIsArray(c.values) ? "array" : VarToStr(c.values));
    if (c.found) {
      EXPECT_EQ(ds->FieldByName("Name")->AsString(), c.found) << c.fields;
    } else {
      EXPECT_EQ(ds->RecNo(), 1) << "a failed locate keeps the position";
    }
  }
  EXPECT_THROW(ds->Locate("Nope", Variant(1), {}), EDatabaseError);
}

TEST(DBLocate, TheValueIndexFollowsPostsAndDeletes) {
  auto ds = MakeNumbered(100);
  ASSERT_TRUE(ds->Locate("Name", Variant("N50"), {}));
  ds->Edit();
  ds->FieldByName("Name")->SetAsString("Fifty");
  ds->Post();
  EXPECT_FALSE(ds->Locate("Name", Variant("N50"), {}));
  EXPECT_TRUE(ds->Locate("Name", Variant("Fifty"), {}));
  ds->Delete();
  EXPECT_FALSE(ds->Locate("Name", Variant("Fifty"), {}));
  ds->Append();
  ds->FieldByName("Name")->SetAsString("N7");
  ds->Post();
  ds->Last();
  // Two records hold "N7": the first in the current order wins, also after a reorder.
  ASSERT_TRUE(ds->Locate("Name", Variant("N7"), {}));
  EXPECT_EQ(ds->RecNo(), 7);
  ds->SetIndexFieldNames("Id");
  ASSERT_TRUE(ds->Locate("Name", Variant("N7"), {}));
  EXPECT_EQ(ds->FieldByName("Id")->AsInteger(), 7);
}

TEST(DBLocate, LookupFieldsReadThroughTheKeyMap) {
  auto customers = std::make_unique<TMemoryDataSet>(nullptr);
  customers->FieldDefs()->Add("CustId", ftInteger);
  customers->FieldDefs()->Add("CustName", ftString, 30);
  customers->AddRecords({{Variant(1), Variant("Ada")}, {Variant(2), Variant("Bob")}});
  customers->Open();
  TMemoryDataSet orders(nullptr);
  orders.FieldDefs()->Add("OrderId", ftInteger);
  orders.FieldDefs()->Add("CustId", ftInteger);
  TField* id = orders.FieldDefs()->Items(0)->CreateField(&orders);
  id->SetDataSet(&orders);
  TField* cust = orders.FieldDefs()->Items(1)->CreateField(&orders);
  cust->SetDataSet(&orders);
  auto* name = new TStringField(&orders);
  name->SetFieldName("Customer");
  name->SetFieldKind(fkLookup);
  name->SetKeyFields("CustId");
  name->SetLookupDataSet(customers.get());
  name->SetLookupKeyFields("CustId");
  name->SetLookupResultField("CustName");
  name->SetDataSet(&orders);
  orders.AddRecords({{Variant(10), Variant(2)}, {Variant(11), Variant(3)}});
  orders.Open();
  EXPECT_FALSE(orders.DefaultFields());
  EXPECT_EQ(name->AsString(), "Bob");
  orders.Next();
  EXPECT_TRUE(name->IsNull());
  EXPECT_FALSE(name->CanModify());
  customers.reset();  // the lookup data set goes: the field forgets it
  EXPECT_EQ(name->LookupDataSet(), nullptr);
  EXPECT_TRUE(name->IsNull());
  orders.Close();
}

// Master and detail: the detail shows the records of the master's current record, follows its
// moves and names the master through DataSource; a nested set knows its parent field.
TEST(DBMasterDetail, DetailFollowsTheMasterAndNestedSetsKnowTheirParent) {
  auto master = dbtest::MakeNumbered(3);  // Id 1..3
  TDataSource masterSource(nullptr);
  masterSource.SetDataSet(master.get());
  TMemoryDataSet detail(nullptr);
  detail.FieldDefs()->Add("Line", ftInteger);
  detail.FieldDefs()->Add("Owner", ftInteger);
  detail.AddRecords({{Variant(1), Variant(1)}, {Variant(2), Variant(2)}, {Variant(3), Variant(1)}, {Variant(4), Null()}});
  EXPECT_EQ(detail.DataSource(), nullptr);
  detail.SetIndexFieldNames("Owner");
  detail.SetMasterFields("Id");
  detail.SetMasterSource(&masterSource);
  EXPECT_EQ(detail.DataSource(), &masterSource);
  detail.Open();
  auto lines = [&] {
    std::string s;
    for (detail.First(); !detail.Eof(); detail.Next()) s += detail.FieldByName("Line")->AsString().c_str();
    return s;
  };
  EXPECT_EQ(lines(), "13");
  master->Next();
  EXPECT_EQ(lines(), "2");
  master->Next();
  EXPECT_EQ(lines(), "");
  master->First();
  EXPECT_EQ(detail.RecordCount(), 2);
  master->Close();  // no master record: no details
  EXPECT_EQ(detail.RecordCount(), 0);
  master->Open();
  EXPECT_EQ(lines(), "13");
  detail.SetMasterSource(nullptr);
  EXPECT_EQ(detail.RecordCount(), 4);
  TDataSource own(nullptr);
  own.SetDataSet(&detail);
  EXPECT_THROW(detail.SetMasterSource(&own), EDatabaseError);
  // A chain of masters coming back to the detail is refused too (it would notify for ever).
  detail.SetMasterSource(&masterSource);
  TMemoryDataSet top(nullptr);
  TDataSource topSource(nullptr);
  topSource.SetDataSet(&top);
  master->SetMasterSource(&topSource);
  EXPECT_THROW(top.SetMasterSource(&own), EDatabaseError);
  EXPECT_EQ(top.MasterSource(), nullptr);
  master->SetMasterSource(nullptr);
  detail.SetMasterSource(nullptr);

  // Nested: the field and the set know each other until either goes.
  auto* parentField = new TDataSetField(master.get());
  parentField->SetFieldName("Lines");
  TMemoryDataSet nested(nullptr);
  nested.SetDataSetField(parentField);
  EXPECT_EQ(nested.DataSetField(), parentField);
  EXPECT_EQ(parentField->NestedDataSet(), &nested);
  EXPECT_EQ(parentField->DataType(), ftDataSet);
  {
    TMemoryDataSet other(nullptr);
    other.SetDataSetField(parentField);  // a field holds one nested set
    EXPECT_EQ(nested.DataSetField(), nullptr);
    EXPECT_EQ(parentField->NestedDataSet(), &other);
  }
  EXPECT_EQ(parentField->NestedDataSet(), nullptr);
  nested.SetDataSetField(parentField);
  delete parentField;
  EXPECT_EQ(nested.DataSetField(), nullptr);
}

// ---- filter ------------------------------------------------------------------------------------------------

TEST(DBFilter, EveryFormTheCriteriaWrite) {
  auto ds = MakeNumbered(12);
  const struct {
    const char* filter;
    Integer count;
  } cases[] = {
      {"(Group = 1)", 4},
      {"(Group <> 1)", 8},
      {"(Amount < 3)", 1},
      {"(Amount <= 3)", 2},
      {"(Amount > 15)", 2},
      {"(Amount >= 15)", 3},
      {"(Name LIKE 'N1%')", 4},
      {"(Name NOT LIKE 'N1%')", 8},
      {"(Name LIKE 'N_')", 9},
      {"(Amount BETWEEN 3 AND 6)", 3},
      {"(Amount NOT BETWEEN 3 AND 6)", 9},
      {"(Group IN (0, 2))", 8},
      {"(Group NOT IN (0, 2))", 4},
      {"(Name = NULL)", 0},
      {"(Name <> NULL)", 12},
      {"(Name IS NULL)", 0},
      {"(Name IS NOT NULL)", 12},
      {"(Group = 1) AND (Amount > 5)", 3},
      {"(Group = 1) OR (Group = 2)", 8},
      {"NOT ((Group = 1) OR (Group = 2))", 4},
      {"(Group = 0) OR (Group = 1) AND (Amount > 10)", 6},
      {"((((Name = 'N5'))))", 1},
      {"[Name] = 'N1*'", 4},
      {"(Name = 'It''s')", 0},
  };
  for (const auto& c : cases) {
    ds->SetFiltered(false);
    ds->SetFilter(c.filter);
    ds->SetFiltered(true);
    EXPECT_EQ(ds->RecordCount(), c.count) << c.filter;
  }
}

// A field without a value orders before every value, as the data layer's filters compare in
// memory: it passes <>, <, <=, NOT BETWEEN and NOT IN, equals only NULL (in a list too), and
// fails LIKE and NOT LIKE alike.
TEST(DBFilter, RecordsWithoutAValueOrderFirst) {
  TMemoryDataSet ds(nullptr);
  ds.FieldDefs()->Add("Name", ftString, 10);
  ds.FieldDefs()->Add("Amount", ftFloat);
  ds.AddRecords({{Variant("a"), Variant(1.0)}, {Null(), Null()}, {Variant("c"), Variant(3.0)}});
  ds.Open();
  const struct {
    const char* filter;
    Integer count;
  } cases[] = {
      {"Name = 'c'", 1},        {"Name <> 'c'", 2},          {"Name < 'b'", 2},
      {"Name <= 'a'", 2},       {"Name > 'a'", 1},           {"Name >= 'a'", 2},
      {"Amount < 2", 2},        {"Amount > 0", 2},           {"Amount BETWEEN 0 AND 5", 2},
      {"Amount NOT BETWEEN 0 AND 5", 1}, {"Amount IN (1, 3)", 2}, {"Amount NOT IN (1, 3)", 1},
      {"Name IN ('a', NULL)", 2}, {"Name LIKE '%'", 2},      {"Name NOT LIKE 'a%'", 1},
      {"Name IS NULL", 1},      {"Name <> NULL", 2},
  };
  for (const auto& c : cases) {
    ds.SetFiltered(false);
    ds.SetFilter(c.filter);
    ds.SetFiltered(true);
    EXPECT_EQ(ds.RecordCount(), c.count) << c.filter;
  }
}

TEST(DBFilter, OptionsAndErrors) {
  auto ds = MakeNumbered(12);
  ds->SetFilter("Name = 'n1'");
  ds->SetFiltered(true);
  EXPECT_EQ(ds->RecordCount(), 0);
  ds->SetFilterOptions({foCaseInsensitive});
  EXPECT_EQ(ds->RecordCount(), 1);
  ds->SetFilter("Name = 'N1*'");
  EXPECT_EQ(ds->RecordCount(), 4);
  ds->SetFilterOptions({foNoPartialCompare});
  EXPECT_EQ(ds->RecordCount(), 0);
  ds->SetFilterOptions({});
  const char* broken[] = {"Name =", "(Name = 'a'", "Name = 'a')", "Name ~ 1", "Name = 'open", "AND",
                          "Name BETWEEN 1", "Group IN (1 2)", "Nope = 1", "Amount = 'abc'", ""};
  for (const char* text : broken) {
    if (!*text) continue;
    EXPECT_THROW(ds->SetFilter(text), EDatabaseError) << text;
    EXPECT_EQ(ds->Filter(), "Name = 'N1*'") << "a refused filter keeps the one in effect: " << text;
    EXPECT_EQ(ds->RecordCount(), 4) << text;
  }
  // A field that is missing fails when the filter is applied, never passes all records.
  ds->SetFiltered(false);
  ds->SetFilter("Nope = 1");
  EXPECT_THROW(ds->SetFiltered(true), EDatabaseError);
  EXPECT_FALSE(ds->Filtered());
}

TEST(DBFilter, DeepParenthesesNeedNoRecursion) {
  auto ds = MakeNumbered(3);
  String text(20000, '(');
  text += "Group = 1";
  text += String(20000, ')');
  ds->SetFilter(text);
  ds->SetFiltered(true);
  EXPECT_EQ(ds->RecordCount(), 1);
}

// ---- editing rules ---------------------------------------------------------------------------------------------

TEST(DBEditing, RequiredReadOnlyAndStateErrors) {
  auto ds = MakeNumbered(2, false);
  ds->FieldDefs()->Items(1)->SetRequired(true);
  ds->Open();
  EXPECT_THROW(ds->FieldByName("Name")->SetAsString("x"), EDatabaseError);  // not editing
  ds->Append();
  ds->FieldByName("Amount")->SetAsFloat(1);
  EXPECT_THROW(ds->Post(), EDatabaseError);
  EXPECT_EQ(ds->State(), dsInsert) << "a refused post keeps the record being edited";
  EXPECT_EQ(ds->FieldByName("Amount")->AsFloat(), 1.0);
  ds->FieldByName("Name")->SetAsString("ok");
  ds->Post();
  EXPECT_EQ(ds->RecordCount(), 3);
  EXPECT_EQ(ds->FieldByName("Id")->AsInteger(), 3) << "the auto-increment key is numbered at post";
  ds->FieldByName("Amount")->SetReadOnly(true);
  ds->Edit();
  EXPECT_THROW(ds->FieldByName("Amount")->SetAsFloat(2), EDatabaseError);
  EXPECT_THROW(ds->FieldByName("Group")->SetAsString("abc"), EDatabaseError);
  ds->Cancel();
  ds->SetReadOnly(true);
  EXPECT_THROW(ds->Edit(), EDatabaseError);
}

TEST(DBEditing, CheckBrowseModePostsModifiedAndCancelsUnmodified) {
  auto ds = MakeNumbered(2);
  ds->Append();
  ds->CheckBrowseMode();
  EXPECT_EQ(ds->RecordCount(), 2);
  ds->Edit();
  ds->FieldByName("Name")->SetAsString("changed");
  ds->CheckBrowseMode();
  EXPECT_EQ(ds->State(), dsBrowse);
  ds->Locate("Name", Variant("changed"), {});
  EXPECT_EQ(ds->RecNo(), 1);
}

TEST(DBEditing, AnAppendEndedStandsOnARecordNotPastTheEnd) {
  auto ds = MakeNumbered(3);
  ds->First();
  ds->Append();
  EXPECT_TRUE(ds->Eof()) << "while appending the data set is past its end";
  ds->FieldByName("Name")->SetAsString("added");
  ds->Post();
  EXPECT_FALSE(ds->Eof());
  EXPECT_FALSE(ds->Bof());
  EXPECT_EQ(ds->FieldByName("Name")->AsString(), "added");
  ds->First();
  ds->Append();
  ds->Cancel();
  EXPECT_FALSE(ds->Eof());
  EXPECT_EQ(ds->RecNo(), 1) << "back on the record it stood on";
  ds->Next();
  EXPECT_EQ(ds->RecNo(), 2);
}

// Qty * Price into the calculated field Total; counts the handler's calls.
struct TCalcTotals {
  Integer Calls = 0;
  TDataSetState SeenState = dsInactive;
  void Calc(TDataSet* ADataSet) {
    ++Calls;
    SeenState = ADataSet->State();
    ADataSet->FieldByName("Total")->SetAsFloat(ADataSet->FieldByName("Qty")->AsFloat() *
                                              ADataSet->FieldByName("Price")->AsFloat());
    // A field the handler set reads back while it runs.
    ADataSet->FieldByName("Total")->SetAsFloat(ADataSet->FieldByName("Total")->AsFloat() + 0.0);
  }
  void WritesData(TDataSet* ADataSet) { ADataSet->FieldByName("Qty")->SetAsInteger(1); }
};

TEST(DBEditing, CalculatedFieldsComeFromOnCalcFields) {
  TMemoryDataSet ds(nullptr);
  ds.FieldDefs()->Add("Qty", ftInteger);
  ds.FieldDefs()->Add("Price", ftFloat);
  for (Integer i = 0; i < 2; ++i) ds.FieldDefs()->Items(i)->CreateField(&ds)->SetDataSet(&ds);
  auto* total = new TFloatField(&ds);
  total->SetFieldName("Total");
  total->SetFieldKind(fkCalculated);
  total->SetDataSet(&ds);
  ds.AddRecords({{Variant(2), Variant(1.5)}, {Variant(4), Variant(0.25)}});
  ds.Open();
  EXPECT_TRUE(total->IsNull()) << "no handler: no value";
  TCalcTotals calc;
  ds.OnCalcFields = TDataSetNotifyEvent(&calc, &TCalcTotals::Calc);
  EXPECT_DOUBLE_EQ(total->AsFloat(), 3.0);
  EXPECT_EQ(calc.SeenState, dsCalcFields);
  EXPECT_EQ(ds.State(), dsBrowse);
  ds.Next();
  EXPECT_DOUBLE_EQ(total->AsFloat(), 1.0);
  // The edited values count while the record is edited.
  ds.Edit();
  ds.FieldByName("Qty")->SetAsInteger(8);
  EXPECT_DOUBLE_EQ(total->AsFloat(), 2.0);
  ds.Cancel();
  EXPECT_DOUBLE_EQ(total->AsFloat(), 1.0);
  EXPECT_FALSE(total->CanModify());
  EXPECT_THROW(total->SetAsFloat(5), EDatabaseError) << "only the handler sets calculated fields";
  // The handler cannot change the data.
  ds.OnCalcFields = TDataSetNotifyEvent(&calc, &TCalcTotals::WritesData);
  EXPECT_THROW(total->AsFloat(), EDatabaseError);
  EXPECT_EQ(ds.State(), dsBrowse);
  EXPECT_EQ(ds.FieldByName("Qty")->AsInteger(), 4);
  ds.Close();
}

TEST(DBEditing, FieldValuesBySemicolonListCheckTheCountFirst) {
  auto ds = MakeNumbered(2);
  Variant v = ds->FieldValues("Name;Group");
  ASSERT_TRUE(VarIsArray(v));
  EXPECT_EQ(VarArrayLowBound(v, 1), 0);
  EXPECT_EQ(VarToStr(v[0]), "N1");
  ds->Edit();
  // An array whose bounds do not start at 0 is read from its low bound.
  Variant shifted = VarArrayCreate({5, 6}, varVariant);
  shifted.PutElement(5, Variant("Five"));
  shifted.PutElement(6, Variant(2));
  ds->SetFieldValues("Name;Group", shifted);
  EXPECT_EQ(ds->FieldByName("Name")->AsString(), "Five");
  EXPECT_EQ(ds->FieldByName("Group")->AsInteger(), 2);
  EXPECT_THROW(ds->SetFieldValues("Name;Group;Amount", shifted), EDatabaseError);
  EXPECT_EQ(ds->FieldByName("Name")->AsString(), "Five") << "nothing written before the count check";
  EXPECT_THROW(ds->SetFieldValues("Name;Group", Variant("x")), EDatabaseError);
}

TEST(DBEditing, DefaultFieldsAreFreedAtClose) {
  auto ds = MakeNumbered(2);
  EXPECT_TRUE(ds->DefaultFields());
  EXPECT_EQ(ds->FieldCount(), 4);
  TField* name = ds->FieldByName("Name");
  EXPECT_EQ(name->Owner(), ds.get());
  ds->Close();
  EXPECT_EQ(ds->FieldCount(), 0);
  EXPECT_FALSE(ds->DefaultFields());
  ds->Open();
  EXPECT_EQ(ds->RecordCount(), 2) << "the records stay with the data set";
}

// ---- field texts -----------------------------------------------------------------------------------------------

TEST(DBFieldTexts, PerClass) {
  TFormatSettings saved = FormatSettings();
  FormatSettings().CurrencyString = "$";
  FormatSettings().CurrencyFormat = 0;
  FormatSettings().CurrencyDecimals = 2;
  FormatSettings().DecimalSeparator = '.';
  FormatSettings().ThousandSeparator = ',';
  TMemoryDataSet ds(nullptr);
  ds.FieldDefs()->Add("S", ftString, 10);
  ds.FieldDefs()->Add("I", ftInteger);
  ds.FieldDefs()->Add("F", ftFloat);
  ds.FieldDefs()->Add("C", ftCurrency);
  ds.FieldDefs()->Add("B", ftBoolean);
  ds.FieldDefs()->Add("M", ftMemo);
  ds.FieldDefs()->Add("D", ftDate);
  ds.FieldDefs()->Add("BCD", ftBCD);
  ds.AddRecords({{Variant("abc"), Variant(1234), Variant(2.5), Variant(3.0), Variant(true), Variant("memo"),
                  Variant::FromDateTime(EncodeDate(2024, 3, 5)), Variant(Currency::FromRaw(12345))}});
  ds.Open();
  auto* f = static_cast<TFloatField*>(ds.FieldByName("F"));
  auto* i = static_cast<TIntegerField*>(ds.FieldByName("I"));
  auto* bcd = static_cast<TBCDField*>(ds.FieldByName("BCD"));
  EXPECT_EQ(ds.FieldByName("S")->DisplayText(), "abc");
  EXPECT_EQ(i->DisplayText(), "1234");
  i->SetDisplayFormat("#,##0");
  EXPECT_EQ(i->DisplayText(), "1,234");
  EXPECT_EQ(i->Text(), "1,234");
  i->SetEditFormat("0");
  EXPECT_EQ(i->Text(), "1234");
  EXPECT_EQ(f->DisplayText(), "2.5");
  f->SetCurrency(true);
  EXPECT_EQ(f->DisplayText(), "$2.50");
  EXPECT_EQ(f->Text(), "2.50");
  f->SetDisplayFormat("0.000");
  EXPECT_EQ(f->DisplayText(), "2.500");
  EXPECT_EQ(ds.FieldByName("C")->DisplayText(), "$3.00");
  EXPECT_EQ(ds.FieldByName("B")->DisplayText(), "True");
  static_cast<TBooleanField*>(ds.FieldByName("B"))->SetDisplayValues("Yes;No");
  EXPECT_EQ(ds.FieldByName("B")->DisplayText(), "Yes");
  EXPECT_EQ(ds.FieldByName("M")->DisplayText(), "(MEMO)");
  EXPECT_EQ(ds.FieldByName("M")->Text(), "memo");
  EXPECT_EQ(ds.FieldByName("M")->IsBlob(), true);
  static_cast<TDateTimeField*>(ds.FieldByName("D"))->SetDisplayFormat("yyyy-mm-dd");
  EXPECT_EQ(ds.FieldByName("D")->DisplayText(), "2024-03-05");
  EXPECT_EQ(bcd->DisplayText(), "1.2345");
  bcd->SetCurrency(true);
  EXPECT_EQ(bcd->DisplayText(), "$1.23");

  struct THandlers {
    void GetText(TField*, String& AText, bool ADisplay) { AText = ADisplay ? "shown" : "edited"; }
    void SetText(TField* AField, const String& AText) { AField->SetValue(Variant("[" + AText + "]")); }
  } handlers;
  TField* s = ds.FieldByName("S");
  s->OnGetText = TFieldGetTextEvent(&handlers, &THandlers::GetText);
  s->OnSetText = TFieldSetTextEvent(&handlers, &THandlers::SetText);
  EXPECT_EQ(s->DisplayText(), "shown");
  EXPECT_EQ(s->Text(), "edited");
  ds.Edit();
  s->SetText("typed");
  EXPECT_EQ(VarToStr(s->Value()), "[typed]");
  ds.Cancel();

  EXPECT_TRUE(i->IsValidChar('5'));
  EXPECT_TRUE(i->IsValidChar('-'));
  EXPECT_FALSE(i->IsValidChar('.'));
  EXPECT_TRUE(f->IsValidChar('.'));
  EXPECT_TRUE(f->IsValidChar('E'));
  EXPECT_FALSE(f->IsValidChar('x'));
  EXPECT_TRUE(s->IsValidChar('x'));
  EXPECT_EQ(i->Alignment(), taRightJustify);
  EXPECT_EQ(s->Alignment(), taLeftJustify);
  // "currency" is published on the float kinds, not on integers.
  EXPECT_TRUE(IsPublishedProp(f, "currency"));
  EXPECT_TRUE(IsPublishedProp(bcd, "currency"));
  EXPECT_FALSE(IsPublishedProp(i, "currency"));
  ds.Close();
  FormatSettings() = saved;
}

// ---- queries and parameters -------------------------------------------------------------------------------------

TEST(DBQuery, KeepsTheRowsItsParamsMatchAtOpen) {
  TMemoryQuery q(nullptr);
  q.FieldDefs()->Add("OrderId", ftInteger);
  q.FieldDefs()->Add("Line", ftInteger);
  q.AddRecords({{Variant(1), Variant(1)}, {Variant(2), Variant(1)}, {Variant(1), Variant(2)}});
  q.Params()->CreateParam(ftInteger, "OrderId")->SetValue(Variant(1));
  EXPECT_TRUE(IsPublishedProp(&q, "Params"));
  EXPECT_EQ(GetObjectProp(&q, "Params"), q.Params());
  q.Open();
  EXPECT_EQ(q.RecordCount(), 2);
  q.Close();
  q.Params()->SetParamValues("OrderId", Variant(2));
  q.Open();
  EXPECT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(VarToStr(q.Params()->ParamValues("OrderId")), "2");
  EXPECT_THROW(q.Params()->ParamByName("Nope"), EDatabaseError);
  q.Close();
}

}  // namespace

// ---- further tables: windows of 1 and 100 rows, handlers freeing the data set, parameters, texts ----------------

namespace {

TEST(DBWindow, LinksOfOneAndOfAHundredRows) {
  struct TStep {
    const char* what;
    std::function<void(TDataSet*)> move;
    Integer active;
    const char* log;
    Integer recNo;
  };
  const std::vector<TStep> one = {
      {"one: by five", [](TDataSet* d) { d->MoveBy(5); }, 0, "scrolled(5)", 6},
      {"one: next", [](TDataSet* d) { d->Next(); }, 0, "scrolled(1)", 7},
      {"one: back three", [](TDataSet* d) { d->MoveBy(-3); }, 0, "scrolled(-3)", 4},
      {"one: last", [](TDataSet* d) { d->Last(); }, 0, "scrolled(996)", 1000},
      {"one: past the end", [](TDataSet* d) { d->Next(); }, 0, "", 1000},
      {"one: first", [](TDataSet* d) { d->First(); }, 0, "scrolled(-999)", 1},
      {"one: before the start", [](TDataSet* d) { d->Prior(); }, 0, "", 1},
      {"one: jump", [](TDataSet* d) { d->SetRecNo(500); }, 0, "changed", 500},
  };
  const std::vector<TStep> hundred = {
      {"hundred: inside", [](TDataSet* d) { d->MoveBy(50); }, 50, "scrolled(0)", 51},
      {"hundred: to the last row", [](TDataSet* d) { d->MoveBy(49); }, 99, "scrolled(0)", 100},
      {"hundred: past the end by one", [](TDataSet* d) { d->Next(); }, 99, "scrolled(1)", 101},
      {"hundred: back to the first row", [](TDataSet* d) { d->MoveBy(-99); }, 0, "scrolled(0)", 2},
      {"hundred: past the start", [](TDataSet* d) { d->Prior(); }, 0, "scrolled(-1)", 1},
      {"hundred: last", [](TDataSet* d) { d->Last(); }, 99, "scrolled(900)", 1000},
      {"hundred: first", [](TDataSet* d) { d->First(); }, 0, "scrolled(-900)", 1},
      {"hundred: a page past the end", [](TDataSet* d) { d->MoveBy(150); }, 99, "scrolled(51)", 151},
  };
  for (const auto& [buffer, steps] : {std::pair{Integer(1), one}, std::pair{Integer(100), hundred}}) {
    TWindowFixture f(1000, buffer);
    for (const auto& s : steps) {
      f.link.Log.clear();
      s.move(f.ds.get());
      EXPECT_EQ(f.link.ActiveRecord(), s.active) << s.what;
      EXPECT_EQ(Joined(f.link.Log), s.log) << s.what;
      EXPECT_EQ(f.ds->RecNo(), s.recNo) << s.what;
      EXPECT_EQ(f.link.RecordCount(), buffer) << s.what;
      EXPECT_EQ(f.ActiveName(), "N" + IntToStr(s.recNo)) << s.what;
    }
  }
}

// A handler of every event of every operation frees the data set: the operation stops there,
// touches nothing of the freed set and leaves the link alone.
TEST(DBEvents, EveryHandlerMayFreeTheDataSet) {
  const struct {
    const char* op;
    std::function<void(TDataSet*)> prepare;
    std::function<void(TDataSet*)> run;
    std::vector<TDataSetNotifyEvent TDataSet::*> events;
  } cases[] = {
      {"edit", [](TDataSet*) {}, [](TDataSet* d) { d->Edit(); }, {&TDataSet::BeforeEdit, &TDataSet::AfterEdit}},
      {"post",
       [](TDataSet* d) {
         d->Edit();
         d->FieldByName("Name")->SetAsString("x");
       },
       [](TDataSet* d) { d->Post(); },
       {&TDataSet::BeforePost, &TDataSet::AfterPost}},
      {"cancel", [](TDataSet* d) { d->Edit(); }, [](TDataSet* d) { d->Cancel(); },
       {&TDataSet::BeforeCancel, &TDataSet::AfterCancel}},
      {"insert", [](TDataSet*) {}, [](TDataSet* d) { d->Insert(); },
       {&TDataSet::BeforeInsert, &TDataSet::OnNewRecord, &TDataSet::AfterInsert, &TDataSet::BeforeScroll,
        &TDataSet::AfterScroll}},
      {"append", [](TDataSet*) {}, [](TDataSet* d) { d->Append(); },
       {&TDataSet::BeforeInsert, &TDataSet::OnNewRecord, &TDataSet::AfterInsert}},
      {"delete", [](TDataSet*) {}, [](TDataSet* d) { d->Delete(); },
       {&TDataSet::BeforeDelete, &TDataSet::AfterDelete, &TDataSet::BeforeScroll, &TDataSet::AfterScroll}},
      {"next", [](TDataSet*) {}, [](TDataSet* d) { d->Next(); }, {&TDataSet::BeforeScroll, &TDataSet::AfterScroll}},
      {"last", [](TDataSet*) {}, [](TDataSet* d) { d->Last(); }, {&TDataSet::BeforeScroll, &TDataSet::AfterScroll}},
      {"locate", [](TDataSet*) {}, [](TDataSet* d) { d->Locate("Name", Variant("N3"), {}); },
       {&TDataSet::BeforeScroll, &TDataSet::AfterScroll}},
      {"close", [](TDataSet*) {}, [](TDataSet* d) { d->Close(); }, {&TDataSet::BeforeClose, &TDataSet::AfterClose}},
      {"open", [](TDataSet* d) { d->Close(); }, [](TDataSet* d) { d->Open(); },
       {&TDataSet::BeforeOpen, &TDataSet::AfterOpen, &TDataSet::AfterScroll}},
  };
  struct TFreer {
    std::unique_ptr<TMemoryDataSet>* Owner;
    void Free(TDataSet*) { Owner->reset(); }
  };
  for (const auto& c : cases)
    for (auto event : c.events) {
      auto ds = MakeNumbered(5);
      TDataSource source(nullptr);
      source.SetDataSet(ds.get());
      TRecordingLink link;
      link.SetBufferCount(3);
      link.SetDataSource(&source);
      c.prepare(ds.get());
      TFreer freer{&ds};
      (ds.get()->*event) = TDataSetNotifyEvent(&freer, &TFreer::Free);
      TMemoryDataSet* raw = ds.get();
      try {
        c.run(raw);
      } catch (const EDatabaseError&) {
        // A refused operation is fine; touching the freed set is not.
      }
      EXPECT_EQ(ds, nullptr) << c.op << ": the handler ran";
      EXPECT_EQ(link.DataSet(), nullptr) << c.op;
      EXPECT_FALSE(link.Active()) << c.op;
    }
}

TEST(DBQuery, SeveralParamsTakeAnArrayFromItsLowBoundAndCheckTheCountFirst) {
  TMemoryQuery q(nullptr);
  q.FieldDefs()->Add("OrderId", ftInteger);
  q.FieldDefs()->Add("Line", ftInteger);
  q.AddRecords({{Variant(1), Variant(1)}, {Variant(2), Variant(1)}, {Variant(1), Variant(2)}});
  q.Params()->CreateParam(ftInteger, "OrderId")->SetValue(Variant(1));
  q.Params()->CreateParam(ftInteger, "Line")->SetValue(Variant(1));
  Variant fromFive = VarArrayCreate({5, 6}, varVariant);
  fromFive.PutElement(5, Variant(1));
  fromFive.PutElement(6, Variant(2));
  q.Params()->SetParamValues("OrderId;Line", fromFive);
  EXPECT_EQ(q.Params()->ParamByName("OrderId")->Value().AsInteger(), 1);
  EXPECT_EQ(q.Params()->ParamByName("Line")->Value().AsInteger(), 2);
  q.Open();
  EXPECT_EQ(q.RecordCount(), 1);
  q.Close();
  const Variant wrong[] = {VarArrayOf({Variant(2)}), VarArrayOf({Variant(2), Variant(1), Variant(3)}), Variant(2),
                           Null()};
  for (const Variant& v : wrong) {
    EXPECT_THROW(q.Params()->SetParamValues("OrderId;Line", v), EDatabaseError) << VarToStr(v);
    EXPECT_EQ(q.Params()->ParamByName("OrderId")->Value().AsInteger(), 1) << "nothing written: " << VarToStr(v);
    EXPECT_EQ(q.Params()->ParamByName("Line")->Value().AsInteger(), 2) << "nothing written: " << VarToStr(v);
  }
  const Variant read = q.Params()->ParamValues("OrderId;Line");
  ASSERT_TRUE(VarIsArray(read));
  EXPECT_EQ(VarArrayLowBound(read, 1), 0);
  EXPECT_EQ(read[1].AsInteger(), 2);
}

// The texts of the field classes the first table leaves out, with a value and without one.
TEST(DBFieldTexts, TheOtherClasses) {
  TFormatSettings saved = FormatSettings();
  FormatSettings().CurrencyString = "$";
  FormatSettings().CurrencyFormat = 0;
  FormatSettings().CurrencyDecimals = 2;
  FormatSettings().DecimalSeparator = '.';
  FormatSettings().ShortDateFormat = "yyyy-mm-dd";
  FormatSettings().DateSeparator = '-';
  FormatSettings().NegCurrFormat = 1;
  FormatSettings().LongTimeFormat = "hh:nn:ss";
  FormatSettings().TimeSeparator = ':';
  TMemoryDataSet ds(nullptr);
  const struct {
    const char* name;
    TFieldType type;
    Integer size;
  } defs[] = {{"W", ftWideString, 10}, {"Small", ftSmallint, 0}, {"Word", ftWord, 0},     {"Large", ftLargeint, 0},
              {"T", ftTime, 0},        {"DT", ftDateTime, 0},    {"FMT", ftFMTBcd, 0},    {"Guid", ftGuid, 38},
              {"Bytes", ftBytes, 4},   {"Blob", ftBlob, 0},      {"Pic", ftGraphic, 0},   {"FMemo", ftFmtMemo, 0},
              {"Cur", ftCurrency, 0}};
  for (const auto& d : defs) ds.FieldDefs()->Add(d.name, d.type, d.size);
  const TDateTime when = EncodeDate(2024, 3, 5) + EncodeTime(14, 30, 15, 0);
  ds.AddRecords({{Variant("wide"), Variant(-12), Variant(65535), Variant(Int64(9000000000)),
                  Variant::FromDateTime(EncodeTime(14, 30, 15, 0)), Variant::FromDateTime(when), Variant(2.25),
                  Variant("{00000000-0000-0000-0000-000000000001}"), Variant("ab"), Variant("xyz"), Variant("img"),
                  Variant("rich"), Variant(-4.5)},
                 std::vector<Variant>(std::size(defs), Null())});
  ds.Open();
  const struct {
    const char* field;
    const char* display;
    const char* edit;
    const char* displayNull;
    TAlignment alignment;
  } cases[] = {
      {"W", "wide", "wide", "", taLeftJustify},
      {"Small", "-12", "-12", "", taRightJustify},
      {"Word", "65535", "65535", "", taRightJustify},
      {"Large", "9000000000", "9000000000", "", taRightJustify},
      {"T", "14:30:15", "14:30:15", "", taLeftJustify},
      {"DT", "2024-03-05 14:30:15", "2024-03-05 14:30:15", "", taLeftJustify},
      {"FMT", "2.25", "2.25", "", taRightJustify},
      {"Guid", "{00000000-0000-0000-0000-000000000001}", "{00000000-0000-0000-0000-000000000001}", "", taLeftJustify},
      {"Bytes", "(Bytes)", "(Bytes)", "(Bytes)", taLeftJustify},
      {"Blob", "(BLOB)", "(BLOB)", "(Blob)", taLeftJustify},
      {"Pic", "(GRAPHIC)", "(GRAPHIC)", "(Graphic)", taLeftJustify},
      {"FMemo", "(MEMO)", "rich", "(Memo)", taLeftJustify},
      {"Cur", "-$4.50", "-4.50", "", taRightJustify},
  };
  for (const auto& c : cases) {
    ds.First();
    TField* f = ds.FieldByName(c.field);
    EXPECT_EQ(f->DisplayText(), c.display) << c.field;
    EXPECT_EQ(f->Text(), c.edit) << c.field;
    EXPECT_EQ(f->Alignment(), c.alignment) << c.field;
    ds.Next();
    EXPECT_EQ(f->DisplayText(), c.displayNull) << c.field << " without a value";
  }
  // Values out of a class's range are refused, the record keeps its value.
  ds.First();
  ds.Edit();
  const struct {
    const char* field;
    const char* text;
  } refused[] = {{"Small", "40000"}, {"Word", "-1"}, {"Large", "1e40"}, {"DT", "not a date"}, {"Small", "1.5"}};
  for (const auto& r : refused) {
    const String before = ds.FieldByName(r.field)->Text();
    EXPECT_THROW(ds.FieldByName(r.field)->SetAsString(r.text), EDatabaseError) << r.field << " " << r.text;
    EXPECT_EQ(ds.FieldByName(r.field)->Text(), before) << r.field;
  }
  ds.Cancel();
  TAggregateField total(nullptr);
  total.SetAggregateValue(Variant(1234.5));
  EXPECT_EQ(total.DisplayText(), "1234.5");
  total.SetDisplayFormat("#,##0.00");
  EXPECT_EQ(total.DisplayText(), "1,234.50");
  EXPECT_TRUE(IsPublishedProp(&total, "currency"));
  ds.Close();
  FormatSettings() = saved;
}

}  // namespace

namespace {

// Numbers show in the user's settings, as dates already do: separators, currency string and
// its place; typed text in those settings is read back.
TEST(DBFieldTexts, NumbersFollowTheUsersSettings) {
  TFormatSettings saved = FormatSettings();
  FormatSettings().DecimalSeparator = ',';
  FormatSettings().ThousandSeparator = '.';
  FormatSettings().CurrencyString = "EUR";
  FormatSettings().CurrencyFormat = 3;  // "1,00 EUR"
  FormatSettings().NegCurrFormat = 8;   // "-1,00 EUR"
  FormatSettings().CurrencyDecimals = 2;
  TMemoryDataSet ds(nullptr);
  ds.FieldDefs()->Add("F", ftFloat);
  ds.FieldDefs()->Add("C", ftCurrency);
  ds.FieldDefs()->Add("BCD", ftBCD);
  ds.FieldDefs()->Add("FMT", ftFMTBcd);
  ds.FieldDefs()->Add("I", ftInteger);
  ds.AddRecords({{Variant(2.5), Variant(-1234.5), Variant(Currency::FromRaw(12345)), Variant(2.25), Variant(1234)}});
  ds.Open();
  auto* f = static_cast<TFloatField*>(ds.FieldByName("F"));
  auto* bcd = static_cast<TBCDField*>(ds.FieldByName("BCD"));
  auto* fmt = static_cast<TFMTBCDField*>(ds.FieldByName("FMT"));
  auto* i = static_cast<TIntegerField*>(ds.FieldByName("I"));
  struct TCase {
    const char* what;
    std::function<String()> text;
    const char* expected;
  };
  const TCase cases[] = {
      {"float", [&] { return f->DisplayText(); }, "2,5"},
      {"float to edit", [&] { return f->Text(); }, "2,5"},
      {"currency", [&] { return ds.FieldByName("C")->DisplayText(); }, "-1.234,50 EUR"},
      {"currency to edit", [&] { return ds.FieldByName("C")->Text(); }, "-1234,50"},
      {"BCD", [&] { return bcd->DisplayText(); }, "1,2345"},
      {"FMTBcd", [&] { return fmt->DisplayText(); }, "2,25"},
      {"integer format", [&] {
         i->SetDisplayFormat("#,##0.0");
         return i->DisplayText();
       }, "1.234,0"},
      {"float format", [&] {
         f->SetDisplayFormat("0.00");
         return f->DisplayText();
       }, "2,50"},
      {"BCD currency", [&] {
         bcd->SetCurrency(true);
         return bcd->DisplayText();
       }, "1,23 EUR"},
      {"FMTBcd currency", [&] {
         fmt->SetCurrency(true);
         return fmt->DisplayText();
       }, "2,25 EUR"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text(), c.expected) << c.what;
  TAggregateField total(nullptr);
  total.SetAggregateValue(Variant(1234.5));
  total.SetCurrency(true);
  EXPECT_EQ(total.DisplayText(), "1.234,50 EUR");
  // What the field shows for editing reads back.
  ds.Edit();
  f->SetAsString("3,75");
  EXPECT_DOUBLE_EQ(f->AsFloat(), 3.75);
  ds.FieldByName("C")->SetAsString(ds.FieldByName("C")->Text());
  EXPECT_DOUBLE_EQ(ds.FieldByName("C")->AsFloat(), -1234.5);
  ds.Cancel();
  ds.Close();
  FormatSettings() = saved;
}

}  // namespace

namespace {

// Properties that change how a field shows tell the links of an open data set.
TEST(DBFieldTexts, DisplayPropertiesTellTheLinks) {
  TWindowFixture f(3, 1);
  auto* amount = static_cast<TFloatField*>(f.ds->FieldByName("Amount"));
  auto* group = static_cast<TIntegerField*>(f.ds->FieldByName("Group"));
  const struct {
    const char* what;
    std::function<void()> change;
    const char* log;
  } cases[] = {
      {"display format", [&] { amount->SetDisplayFormat("0.00"); }, "layout"},
      {"the same format", [&] { amount->SetDisplayFormat("0.00"); }, ""},
      {"currency", [&] { amount->SetCurrency(true); }, "layout"},
      {"edit format", [&] { group->SetEditFormat("0"); }, "layout"},
      {"display label", [&] { group->SetDisplayLabel("Kind"); }, "layout"},
      {"visible", [&] { group->SetVisible(false); }, "layout"},
      {"alignment", [&] { group->SetAlignment(taCenter); }, "layout"},
      {"precision", [&] { amount->SetPrecision(4); }, "layout"},
  };
  for (const auto& c : cases) {
    f.link.Log.clear();
    c.change();
    EXPECT_EQ(Joined(f.link.Log), c.log) << c.what;
  }
  EXPECT_EQ(amount->DisplayText(), "1.50");
  // Disabled controls hear of it when enabled again, a closed data set tells nobody.
  f.ds->DisableControls();
  amount->SetDisplayFormat("0.0");
  f.link.Log.clear();
  f.ds->EnableControls();
  EXPECT_EQ(Joined(f.link.Log), "disabled-state(0) changed");
  TStringField loose(nullptr);
  loose.SetDisplayLabel("free");
  EXPECT_EQ(loose.DisplayLabel(), "free");
}

}  // namespace
