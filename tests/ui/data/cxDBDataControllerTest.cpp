// The data controller bound to a data set: loaded mode following the data set, keys, changes
// made by other code, grid mode over a window of the data set.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/db/MemDS.h"
#include "platform/rtl/SysUtils.h"
#include "ui/data/cxDBDataController.h"

namespace {

class TDBTestItem : public TObject {
  BX_CLASS(TDBTestItem, TObject)
};

// Id (auto-increment), Name "N<i>", Amount i * 1.5, Group i % 3.
std::unique_ptr<TMemoryDataSet> MakeOrdersLike(Integer ACount) {
  auto ds = std::make_unique<TMemoryDataSet>(nullptr);
  ds->FieldDefs()->Add("Id", ftAutoInc);
  ds->FieldDefs()->Add("Name", ftString, 20);
  ds->FieldDefs()->Add("Amount", ftFloat);
  ds->FieldDefs()->Add("Group", ftInteger);
  std::vector<std::vector<Variant>> rows;
  for (Integer i = 1; i <= ACount; ++i)
    rows.push_back({Null(), Variant(String("N").append(IntToStr(i))), Variant(i * 1.5), Variant(i % 3)});
  ds->AddRecords(std::move(rows));
  ds->Open();
  return ds;
}

struct TDBControllerFixture {
  std::unique_ptr<TMemoryDataSet> ds;
  TDataSource source{nullptr};
  TcxDBDataController dc{nullptr};
  std::vector<std::unique_ptr<TDBTestItem>> items;
  Integer name = -1, amount = -1;
  explicit TDBControllerFixture(Integer ACount, bool AGridMode = false, Integer ABuffer = 0) : ds(MakeOrdersLike(ACount)) {
    source.SetDataSet(ds.get());
    name = AddItem("Name");
    amount = AddItem("Amount");
    dc.ModeSettings()->SetGridModeBufferCount(ABuffer);
    dc.ModeSettings()->SetGridMode(AGridMode);
    dc.SetDataSource(&source);
  }
  Integer AddItem(const String& AFieldName) {
    items.push_back(std::make_unique<TDBTestItem>());
    dc.AddItemField(items.back().get());
    const Integer index = dc.GetItemCount() - 1;
    dc.SetItemFieldName(index, AFieldName);
    return index;
  }
  String FocusedName() { return VarToStr(dc.GetValue(dc.GetFocusedRecordIndex(), name)); }
};

TEST(cxDBDataController, LoadedModeReadsEveryRecordAndFollowsTheDataSet) {
  TDBControllerFixture f(20);
  ASSERT_EQ(f.dc.GetRecordCount(), 20);
  EXPECT_EQ(VarToStr(f.dc.GetValue(4, f.name)), "N5");
  EXPECT_DOUBLE_EQ(f.dc.GetValue(4, f.amount).AsDouble(), 7.5);
  EXPECT_EQ(f.dc.GetItemFieldName(f.name), "Name");
  EXPECT_EQ(f.dc.GetItemDataSetField(f.name), f.ds->FieldByName("Name"));
  EXPECT_EQ(f.dc.GetItemValueTypeClass(f.amount), TcxFloatValueType::Class());
  EXPECT_EQ(f.dc.GetDataSetRecordCount(), 20);
  EXPECT_EQ(f.dc.GetFocusedRecordIndex(), 0);
  f.ds->MoveBy(6);
  EXPECT_EQ(f.dc.GetFocusedRecordIndex(), 6);
  f.ds->Prior();
  EXPECT_EQ(f.FocusedName(), "N6");
  f.dc.FocusRecord(12);
  EXPECT_EQ(f.ds->RecNo(), 13);
  EXPECT_EQ(f.dc.GetDataSetRecNo(), 13);
  f.dc.SetDataSetRecNo(3);
  EXPECT_EQ(f.dc.GetFocusedRecordIndex(), 2);
  f.ds->Close();
  EXPECT_EQ(f.dc.GetRecordCount(), 0);
  EXPECT_EQ(f.dc.GetDataSetRecordCount(), 0);
  f.ds->Open();
  EXPECT_EQ(f.dc.GetRecordCount(), 20);
}

TEST(cxDBDataController, KeysFindAndLocateRecords) {
  TDBControllerFixture f(30);
  f.dc.SetKeyFieldNames("Id");
  EXPECT_TRUE(f.dc.HasRecordKeys());
  EXPECT_EQ(f.dc.GetRecordId(3).AsInteger(), 4);
  EXPECT_EQ(f.dc.FindRecordIndexByKey(Variant(7)), 6);
  EXPECT_EQ(f.dc.FindRecordIndexByKey(Variant(70)), -1);
  ASSERT_TRUE(f.dc.LocateByKey(Variant(15)));
  EXPECT_EQ(f.dc.GetFocusedRecordIndex(), 14);
  EXPECT_EQ(f.ds->RecNo(), 15);
  // The data set moves by other code: the focus follows by key.
  f.ds->Locate("Name", Variant("N22"), {});
  EXPECT_EQ(f.FocusedName(), "N22");

  f.dc.SetKeyFieldNames("Group;Id");
  Variant id = f.dc.GetRecordId(4);
  ASSERT_TRUE(VarIsArray(id));
  EXPECT_EQ(id.ElementCount(), 2);
  EXPECT_EQ(f.dc.FindRecordIndexByKey(Variant(5)), -1) << "a scalar for two key fields finds nothing";
  EXPECT_EQ(f.dc.FindRecordIndexByKey(VarArrayOf({Variant(2), Variant(5)})), 4);
  // An array counted from 1 is read from its low bound.
  Variant fromOne = VarArrayCreate({1, 2}, varVariant);
  fromOne.PutElement(1, Variant(0));
  fromOne.PutElement(2, Variant(9));
  EXPECT_EQ(f.dc.FindRecordIndexByKey(fromOne), 8);
  EXPECT_EQ(f.dc.FindRecordIndexByKey(VarArrayOf({Variant(0), Variant(9), Variant(1)})), -1);

  f.dc.SetKeyFieldNames("Nope");
  EXPECT_THROW(f.dc.GetDataSetKeyValues(), EcxInvalidDataControllerOperation);
  f.dc.SetKeyFieldNames("");
  EXPECT_FALSE(f.dc.HasRecordKeys());
  EXPECT_EQ(f.dc.FindRecordIndexByKey(Variant(1)), -1);
}

// One key field takes its value alone or as an array of one (counted from any low bound); an
// array of another count, or holding arrays, is no key at all: not found, never an error. A
// value is taken as the field holds it, as the data set's Locate takes it: the text "7" is the
// integer key 7. The same in grid mode, where the data set locates what the window does not hold.
TEST(cxDBDataController, KeyArraysOfTheWrongCountAreNotFound) {
  Variant fromOne = VarArrayCreate({1, 1}, varVariant);
  fromOne.PutElement(1, Variant(7));
  const struct {
    const char* name;
    Variant key;
    bool found;
  } cases[] = {
      {"scalar", Variant(7), true},
      {"array of one", VarArrayOf({Variant(7)}), true},
      {"array of one from 1", fromOne, true},
      {"array of two", VarArrayOf({Variant(7), Variant(8)}), false},
      {"empty array", VarArrayOf({}), false},
      {"array in an array", VarArrayOf({VarArrayOf({Variant(7)})}), false},
      {"text", Variant("7"), true},
      {"array of a text", VarArrayOf({Variant("7")}), true},
      {"text of no integer", Variant("seven"), false},
  };
  for (bool grid : {false, true}) {
    TDBControllerFixture f(30, grid, 10);
    f.dc.SetKeyFieldNames("Id");
    for (const auto& c : cases) {
      f.dc.GotoFirst();
      Integer r = -2;
      ASSERT_NO_THROW(r = f.dc.FindRecordIndexByKey(c.key)) << c.name;
      if (!grid) {
        EXPECT_EQ(r, c.found ? 6 : -1) << c.name;
      }
      bool located = false;
      ASSERT_NO_THROW(located = f.dc.LocateByKey(c.key)) << c.name;
      EXPECT_EQ(located, c.found) << c.name << (grid ? " in grid mode" : "");
      if (c.found) {
        EXPECT_EQ(f.FocusedName(), "N7") << c.name;
      }
    }
  }
  // Two key fields: an element that is itself an array matches nothing.
  TDBControllerFixture f(30);
  f.dc.SetKeyFieldNames("Group;Id");
  EXPECT_EQ(f.dc.FindRecordIndexByKey(VarArrayOf({Variant(1), Variant(7)})), 6);
  EXPECT_EQ(f.dc.FindRecordIndexByKey(VarArrayOf({Variant(1), VarArrayOf({Variant(7)})})), -1);
  EXPECT_EQ(f.dc.FindRecordIndexByKey(VarArrayOf({Variant("1"), Variant("7")})), 6);
  EXPECT_FALSE(f.dc.LocateByKey(VarArrayOf({Variant(1)})));
}

TEST(cxDBDataController, ChangesByOtherCodeShowInTheController) {
  TDBControllerFixture f(10);
  f.dc.SetKeyFieldNames("Id");
  f.ds->SetRecNo(4);
  f.ds->Edit();
  f.ds->FieldByName("Name")->SetAsString("Four");
  f.ds->Post();
  EXPECT_EQ(VarToStr(f.dc.GetValue(3, f.name)), "Four");
  f.ds->Delete();
  EXPECT_EQ(f.dc.GetRecordCount(), 9);
  EXPECT_EQ(f.FocusedName(), "N5") << "the next record is current after a delete";
  EXPECT_EQ(f.dc.FindRecordIndexByKey(Variant(5)), 3) << "the key map follows the reload";
  f.ds->Append();
  f.ds->FieldByName("Name")->SetAsString("New");
  f.ds->Post();
  EXPECT_EQ(f.dc.GetRecordCount(), 10);
  EXPECT_EQ(f.FocusedName(), "New");
  EXPECT_EQ(f.dc.FindRecordIndexByKey(Variant(11)), 9);
  // Edits through the controller reach the data set.
  f.dc.FocusRecord(0);
  f.dc.Edit();
  f.dc.SetEditValue(f.name, Variant("First"), evkValue);
  f.dc.Post();
  EXPECT_EQ(f.ds->State(), dsBrowse);
  f.ds->First();
  EXPECT_EQ(f.ds->FieldByName("Name")->AsString(), "First");
}

TEST(cxDBDataController, GridModeHoldsTheWindowOfTheDataSet) {
  TDBControllerFixture f(1000, true, 10);
  ASSERT_TRUE(f.dc.IsGridMode());
  EXPECT_EQ(f.dc.GetRecordCount(), 10);
  EXPECT_EQ(VarToStr(f.dc.GetValue(9, f.name)), "N10");
  for (Integer i = 0; i < 12; ++i) f.dc.GotoNext();
  EXPECT_EQ(f.ds->RecNo(), 13);
  EXPECT_EQ(f.dc.GetRecordCount(), 10);
  EXPECT_EQ(f.dc.GetFocusedRecordIndex(), 9);
  EXPECT_EQ(VarToStr(f.dc.GetValue(0, f.name)), "N4");
  EXPECT_EQ(f.FocusedName(), "N13");
  f.dc.GotoLast();
  EXPECT_EQ(f.ds->RecNo(), 1000);
  EXPECT_EQ(VarToStr(f.dc.GetValue(0, f.name)), "N991");
  f.dc.Scroll(-10);
  EXPECT_EQ(f.ds->RecNo(), 981);
  f.dc.FocusRecord(5);
  EXPECT_EQ(f.ds->RecNo(), 986);
  f.dc.SetKeyFieldNames("Id");
  EXPECT_FALSE(f.dc.HasRecordKeys()) << "grid mode navigates on the data set, not by key";
  ASSERT_TRUE(f.dc.LocateByKey(Variant(500)));
  EXPECT_EQ(f.ds->RecNo(), 500);
  EXPECT_EQ(f.FocusedName(), "N500");
  f.dc.GotoFirst();
  EXPECT_EQ(f.FocusedName(), "N1");
}

TEST(cxDBDataController, AutoDataSetFilterFiltersInTheDataSet) {
  TDBControllerFixture f(20);
  auto* criteria = dynamic_cast<TcxDBDataFilterCriteria*>(f.dc.Filter());
  ASSERT_NE(criteria, nullptr);
  criteria->SetAutoDataSetFilter(true);
  criteria->SetActive(true);
  criteria->AddItem(nullptr, f.items[size_t(f.name)].get(), foLike, Variant("N1%"), "N1%");
  EXPECT_TRUE(f.ds->Filtered());
  EXPECT_EQ(f.ds->Filter(), "(Name LIKE 'N1%')");
  EXPECT_EQ(f.ds->RecordCount(), 11);
  EXPECT_EQ(f.dc.GetRecordCount(), 11) << "the controller holds what the data set lets through";
  EXPECT_FALSE(criteria->IsFiltering());
  EXPECT_FALSE(f.dc.IsFilterActive());
  criteria->SetActive(false);
  EXPECT_FALSE(f.ds->Filtered());
  EXPECT_EQ(f.dc.GetRecordCount(), 20);
  // Without AutoDataSetFilter the controller filters in memory and the data set keeps all.
  criteria->SetAutoDataSetFilter(false);
  criteria->SetActive(true);
  EXPECT_TRUE(criteria->IsFiltering());
  EXPECT_EQ(f.dc.GetRowCount(), 11);
  EXPECT_EQ(f.ds->RecordCount(), 20);
}

// The criteria shows the same rows whether the data set filters by its text or the controller
// filters in memory: a trailing "*" is no wildcard of "=", and records without a value order
// before every value, as the controller's comparisons have them, with each operator, with
// case-insensitivity and the translated forms of BETWEEN and IN. Options the text cannot carry
// (blanks ignored, empty texts as blanks) keep the filter in memory; switching the data set's
// filter off takes its text off the data set.
TEST(cxDBDataController, AutoDataSetFilterShowsTheRowsTheMemoryFilterShows) {
  auto ds = std::make_unique<TMemoryDataSet>(nullptr);
  ds->FieldDefs()->Add("Id", ftAutoInc);
  ds->FieldDefs()->Add("Name", ftString, 20);
  ds->FieldDefs()->Add("Amount", ftFloat);
  ds->FieldDefs()->Add("Group", ftInteger);
  ds->AddRecords({{Null(), Variant("N*"), Variant(1.5), Variant(1)},
                  {Null(), Variant("N1"), Variant(3.0), Variant(2)},
                  {Null(), Variant("N2"), Null(), Variant(0)},
                  {Null(), Null(), Variant(6.0), Null()},
                  {Null(), Variant("n3"), Variant(7.5), Variant(1)},
                  {Null(), Variant("Z"), Null(), Null()},
                  {Null(), Variant(""), Variant(-2.0), Variant(2)}});
  ds->Open();
  TDataSource source(nullptr);
  source.SetDataSet(ds.get());
  TcxDBDataController dc(nullptr);
  std::vector<std::unique_ptr<TDBTestItem>> items;
  for (const char* name : {"Id", "Name", "Amount", "Group"}) {
    items.push_back(std::make_unique<TDBTestItem>());
    dc.AddItemField(items.back().get());
    dc.SetItemFieldName(dc.GetItemCount() - 1, name);
  }
  dc.SetDataSource(&source);
  TDBTestItem* name = items[1].get();
  TDBTestItem* amount = items[2].get();
  TDBTestItem* group = items[3].get();
  auto* criteria = dynamic_cast<TcxDBDataFilterCriteria*>(dc.Filter());
  ASSERT_NE(criteria, nullptr);
  const Variant between = VarArrayOf({Variant(1.0), Variant(6.0)});
  const Variant list = VarArrayOf({Variant(0), Variant(1)});
  const struct {
    const char* name;
    TObject* item;
    TcxFilterOperatorKind kind;
    Variant value;
  } cases[] = {
      {"= N*", name, foEqual, Variant("N*")},
      {"<> N*", name, foNotEqual, Variant("N*")},
      {"= N1", name, foEqual, Variant("N1")},
      {"<> Z", name, foNotEqual, Variant("Z")},
      {"< N2", name, foLess, Variant("N2")},
      {"<= N2", name, foLessEqual, Variant("N2")},
      {"> N1", name, foGreater, Variant("N1")},
      {">= N1", name, foGreaterEqual, Variant("N1")},
      {"= empty text", name, foEqual, Variant("")},
      {"LIKE N%", name, foLike, Variant("N%")},
      {"NOT LIKE N%", name, foNotLike, Variant("N%")},
      {"amount < 5", amount, foLess, Variant(5.0)},
      {"amount >= 3", amount, foGreaterEqual, Variant(3.0)},
      {"amount BETWEEN 1 AND 6", amount, foBetween, between},
      {"amount NOT BETWEEN 1 AND 6", amount, foNotBetween, between},
      {"group IN (0, 1)", group, foInList, list},
      {"group NOT IN (0, 1)", group, foNotInList, list},
      {"name is blank", name, foEqual, Null()},
      {"name is not blank", name, foNotEqual, Null()},
  };
  auto rows = [&] {
    std::vector<Integer> ids;
    for (Integer row = 0; row < dc.GetRowCount(); ++row)
      ids.push_back(dc.GetValue(dc.GetRowInfo(row).RecordIndex, 0).AsInteger());
    std::sort(ids.begin(), ids.end());
    return ids;
  };
  const TcxFilterCriteriaOptions optionSets[] = {{}, {fcoCaseInsensitive}, {fcoIgnoreNull}, {fcoSoftNull}};
  for (const TcxFilterCriteriaOptions& options : optionSets)
    for (bool translate : {false, true})
      for (const auto& c : cases) {
        std::vector<Integer> shown[2];
        for (bool byDataSet : {false, true}) {
          criteria->BeginUpdate();
          criteria->Clear();
          criteria->SetOptions(options);
          criteria->TranslateBetween = translate;
          criteria->TranslateIn = translate;
          criteria->SetAutoDataSetFilter(byDataSet);
          criteria->SetActive(true);
          criteria->AddItem(nullptr, c.item, c.kind, c.value, VarIsArray(c.value) ? String() : VarToStr(c.value));
          criteria->EndUpdate();
          // Options the filter text cannot carry keep the filter in memory.
          const bool inDataSet = byDataSet && !options.Contains(fcoIgnoreNull) && !options.Contains(fcoSoftNull);
          ASSERT_EQ(ds->Filtered(), inDataSet) << c.name;
          ASSERT_EQ(criteria->IsFiltering(), !inDataSet) << c.name;
          shown[byDataSet] = rows();
        }
        EXPECT_EQ(shown[1], shown[0]) << c.name << ", options " << options.Bits()
                                      << (translate ? ", translated" : "") << ": data-set filter "
                                      << ds->Filter();
      }
  criteria->SetActive(false);
}

TEST(cxDBDataController, GridModeSelectsByBookmarks) {
  TDBControllerFixture f(1000, true, 10);
  f.dc.SetMultiSelect(true);
  f.dc.GotoNext();  // buffer rows hold N1..N10, N2 current
  f.dc.SetSelectionAnchor(1);
  f.dc.SelectFromAnchor(5, false);
  ASSERT_EQ(f.dc.GetSelectedCount(), 5);
  EXPECT_TRUE(f.dc.IsRowSelected(3));
  EXPECT_FALSE(f.dc.IsRowSelected(6));
  // One row further and back again: the range grows and shrinks at its end.
  f.dc.SelectFromAnchor(6, false);
  EXPECT_EQ(f.dc.GetSelectedCount(), 6);
  f.dc.SelectFromAnchor(5, false);
  EXPECT_EQ(f.dc.GetSelectedCount(), 5);
  f.dc.SelectFromAnchor(1, false);
  EXPECT_EQ(f.dc.GetSelectedCount(), 1) << "anchor to itself: one record";
  // Upwards from the anchor and keeping what is selected: only the missing ones join.
  f.dc.SetSelectionAnchor(8);
  f.dc.SelectFromAnchor(6, true);
  EXPECT_EQ(f.dc.GetSelectedCount(), 4);
  EXPECT_EQ(f.dc.GetSelectedBookmark(0), f.dc.DBSelection()->GetRowBookmark(1));
  // Selected records scrolled out of the window have no row.
  for (Integer i = 0; i < 30; ++i) f.dc.GotoNext();
  EXPECT_EQ(f.dc.GetSelectedRowIndex(0), -1);
  f.dc.SelectAll();
  EXPECT_EQ(f.dc.GetSelectedCount(), 1000);
  EXPECT_EQ(f.ds->RecNo(), 32) << "select all walks the data set and comes back";
  // Deleting the selection deletes in the data set.
  f.dc.GotoFirst();
  f.dc.SetSelectionAnchor(2);
  f.dc.SelectFromAnchor(4, false);
  f.dc.DeleteSelection();
  EXPECT_EQ(f.ds->RecordCount(), 997);
  f.ds->First();
  f.ds->MoveBy(2);
  EXPECT_EQ(f.ds->FieldByName("Name")->AsString(), "N6");
  // Records deleted by other code leave the selection at the next data-set change.
  f.dc.SetSelectionAnchor(0);
  f.dc.SelectFromAnchor(3, false);
  ASSERT_EQ(f.dc.GetSelectedCount(), 4);
  f.ds->First();
  f.ds->Delete();
  EXPECT_EQ(f.dc.GetSelectedCount(), 3);
  EXPECT_THROW(
      {
        TDBControllerFixture loaded(3);
        loaded.dc.GetAnchorBookmark();
      },
      EcxInvalidDataControllerOperation);
}

// A controller on the fixture's data source that counts the data set's resynchronisations and
// may run a hook there.
class TWatchedController : public TcxDBDataController {
  BX_CLASS(TWatchedController, TcxDBDataController)
public:
  explicit TWatchedController(TDataSource* ASource) : TcxDBDataController(nullptr) {
    AddItemField(&FItem);
    SetItemFieldName(0, "Name");
    SetKeyFieldNames("Id");
    SetDataSource(ASource);
  }
  Integer Scrolls = 0;
  std::function<void()> OnScrolled;
  void DoDataScrolled() override {
    TcxDBDataController::DoDataScrolled();
    ++Scrolls;
    if (OnScrolled) OnScrolled();
  }

private:
  TDBTestItem FItem;
};

TEST(cxDBDataController, ProvidersOnOneDataSetWaitForEachOther) {
  TDBControllerFixture f(5);
  auto third = std::make_unique<TWatchedController>(&f.source);
  TWatchedController second(&f.source);
  ASSERT_EQ(second.GetRecordCount(), 5);
  // While the first controller holds the data set, the others wait for it instead of
  // reading the data set it moves.
  f.dc.DBProvider()->BeginLock();
  f.ds->Last();
  f.dc.DBProvider()->EndLock();
  EXPECT_EQ(f.dc.DBProvider()->ListenerCount(), 2);
  second.Scrolls = 0;
  // The second hears first (the last to wait) and frees the third meanwhile: the third, no
  // longer registered, is skipped.
  second.OnScrolled = [&third] { third.reset(); };
  f.dc.AfterStorageLoad();
  EXPECT_EQ(second.Scrolls, 1);
  EXPECT_EQ(third, nullptr);
  EXPECT_EQ(f.dc.DBProvider()->ListenerCount(), 0);
  EXPECT_EQ(second.GetFocusedRecordIndex(), 4) << "the waiting controller follows the data set by key";
}

class TNoBookmarkDataSet : public TMemoryDataSet {
  BX_CLASS(TNoBookmarkDataSet, TMemoryDataSet)
public:
  using TMemoryDataSet::TMemoryDataSet;

protected:
  bool BookmarksSupported() const override { return false; }
};

TEST(cxDBDataController, GridModeIncrementalSearchWalksTheDataSetOnce) {
  TDBControllerFixture f(200, true, 10);
  ASSERT_TRUE(f.dc.Search()->Locate(f.name, "n19"));
  EXPECT_EQ(f.FocusedName(), "N19");
  ASSERT_TRUE(f.dc.Search()->LocateNext(true));
  EXPECT_EQ(f.FocusedName(), "N190");
  f.ds->Last();  // N200
  EXPECT_FALSE(f.dc.Search()->LocateNext(true)) << "search-next stops at the end";
  EXPECT_EQ(f.ds->RecNo(), 200);
  // From the middle the search wraps to the first record and stops where it began.
  f.dc.SetDataSetRecNo(150);
  ASSERT_TRUE(f.dc.Search()->Locate(f.name, "N3"));
  EXPECT_EQ(f.FocusedName(), "N3") << "wrapped past the end";
  f.dc.SetDataSetRecNo(150);
  EXPECT_FALSE(f.dc.Search()->Locate(f.name, "X"));
  EXPECT_EQ(f.ds->RecNo(), 150);

  // A data set without bookmarks: the start has no mark to stop at, the search still ends.
  TNoBookmarkDataSet plain(nullptr);
  plain.FieldDefs()->Add("Name", ftString, 10);
  plain.AddRecords({{Variant("a")}, {Variant("b")}, {Variant("c")}});
  plain.Open();
  TDataSource source(nullptr);
  source.SetDataSet(&plain);
  TcxDBDataController dc(nullptr);
  TDBTestItem item;
  dc.AddItemField(&item);
  dc.SetItemFieldName(0, "Name");
  dc.ModeSettings()->SetGridMode(true);
  dc.SetDataSource(&source);
  plain.Next();
  EXPECT_FALSE(dc.Search()->Locate(0, "zz"));
  plain.Close();
}

// ---- orders and lines ------------------------------------------------------------------------------------------

// Orders 1..3 with 2, 0 and 3 lines; the lines are kept in order of OrderId (contiguous).
struct TOrdersAndLines {
  TMemoryDataSet orders{nullptr};
  TMemoryDataSet lines{nullptr};
  TMemoryQuery linesQuery{nullptr};
  TDataSource ordersSource{nullptr}, linesSource{nullptr}, querySource{nullptr};
  TOrdersAndLines() {
    orders.FieldDefs()->Add("Id", ftAutoInc);
    orders.FieldDefs()->Add("Customer", ftString, 20);
    orders.AddRecords({{Null(), Variant("Ada")}, {Null(), Variant("Bob")}, {Null(), Variant("Cy")}});
    std::vector<std::vector<Variant>> rows = {{Variant(3), Variant(1), Variant("bolt")},
                                              {Variant(1), Variant(1), Variant("nut")},
                                              {Variant(3), Variant(2), Variant("gear")},
                                              {Variant(1), Variant(2), Variant("pin")},
                                              {Variant(3), Variant(3), Variant("cog")}};
    for (TMemoryDataSet* ds : {&lines, static_cast<TMemoryDataSet*>(&linesQuery)}) {
      ds->FieldDefs()->Add("OrderId", ftInteger);
      ds->FieldDefs()->Add("LineNo", ftInteger);
      ds->FieldDefs()->Add("Part", ftString, 20);
      ds->AddRecords(rows);
    }
    lines.SetIndexFieldNames("OrderId;LineNo");
    linesQuery.SetIndexFieldNames("LineNo");
    linesQuery.Params()->CreateParam(ftInteger, "OrderId")->SetValue(Variant(1));
    orders.Open();
    lines.Open();
    linesQuery.Open();
    ordersSource.SetDataSet(&orders);
    linesSource.SetDataSet(&lines);
    querySource.SetDataSet(&linesQuery);
  }
};

// The master of the test: it makes a detail controller for a master record the way a grid
// does, from its pattern's settings.
class TOrdersController : public TcxDBDataController {
  BX_CLASS(TOrdersController, TcxDBDataController)
public:
  TOrdersController() : TcxDBDataController(nullptr) {}
  TcxDBDataController* Pattern = nullptr;
  TDBTestItem PartItem;

protected:
  TObject* CreateDetailLinkObject(TcxCustomDataRelation* ARelation, Integer ARecordIndex) override {
    auto* detail = new TcxDBDataController(nullptr);
    detail->AddItemField(&PartItem);
    detail->SetItemFieldName(0, "Part");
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

std::vector<String> DetailParts(TcxCustomDataController* ADetail) {
  std::vector<String> parts;
  for (Integer r = 0; r < ADetail->GetRecordCount(); ++r) parts.push_back(VarToStr(ADetail->GetValue(r, 0)));
  return parts;
}

TEST(cxDBDataController, OrdersAndLinesTheDetailFollowsTheMaster) {
  for (bool sqlMode : {false, true}) {
    TOrdersAndLines data;
    TOrdersController master;
    TDBTestItem customer, relationItem;
    master.AddItemField(&customer);
    master.SetItemFieldName(0, "Customer");
    master.SetKeyFieldNames("Id");
    TcxDBDataController pattern(nullptr);
    master.Pattern = &pattern;
    pattern.SetDetailKeyNames("OrderId");
    pattern.ModeSettings()->SetDetailInSQLMode(sqlMode);
    pattern.SetDataSource(sqlMode ? &data.querySource : &data.linesSource);
    TcxCustomDataRelation* relation = master.Relations()->Add(&relationItem);
    ASSERT_TRUE(dynamic_cast<TcxDBDataRelation*>(relation));
    pattern.SetMasterRelation(relation, -1);
    pattern.SetMasterKeyNames("Id");
    master.SetDataSource(&data.ordersSource);
    ASSERT_EQ(master.GetRecordCount(), 3);
    EXPECT_EQ(static_cast<TcxDBDataRelation*>(relation)->MasterKeyValues(2).AsInteger(), 3);

    const struct {
      Integer order;
      std::vector<String> parts;
    } cases[] = {{0, {"nut", "pin"}}, {1, {}}, {2, {"bolt", "gear", "cog"}}, {0, {"nut", "pin"}}};
    for (const auto& c : cases) {
      master.FocusRecord(c.order);
      TcxCustomDataController* detail = master.GetDetailDataController(c.order, 0);
      ASSERT_NE(detail, nullptr);
      EXPECT_EQ(detail->GetDetailMode(), 2);
      EXPECT_EQ(DetailParts(detail), c.parts) << (sqlMode ? "SQL mode, order " : "locate, order ") << c.order + 1;
    }
    // An edit of a line on the data-set side shows in the detail (the query still holds the
    // lines of order 3, the last it was run for).
    TDataSet* lines = sqlMode ? static_cast<TDataSet*>(&data.linesQuery) : &data.lines;
    TcxCustomDataController* detail = master.GetDetailDataController(2, 0);
    ASSERT_TRUE(lines->Locate("Part", Variant("gear"), {})) << sqlMode;
    lines->Edit();
    lines->FieldByName("Part")->SetAsString("wheel");
    lines->Post();
    EXPECT_EQ(DetailParts(detail), (std::vector<String>{"bolt", "wheel", "cog"})) << sqlMode;
    // The master's own edits show in the master.
    data.orders.First();
    data.orders.Edit();
    data.orders.FieldByName("Customer")->SetAsString("Ann");
    data.orders.Post();
    EXPECT_EQ(VarToStr(master.GetValue(0, 0)), "Ann");
    master.Relations()->Clear();
  }
}

// ---- mode settings, detail filter adapter, positions --------------------------------------------------------------

TEST(cxDBDataModeController, SettingsAndTheDetailFilterAdapter) {
  TDBControllerFixture f(300, true, 0);
  TcxDBDataModeController* mode = f.dc.ModeSettings();
  mode->SetGridModeBufferCount(-5);
  EXPECT_EQ(mode->GridModeBufferCount(), 0);
  EXPECT_EQ(f.dc.DBProvider()->DataLink()->BufferCount(), 100) << "0 asks the controller's default";
  EXPECT_TRUE(mode->InsertSynchronized());
  EXPECT_TRUE(mode->DetailSynchronized());
  TcxDBDataModeController copy(nullptr);
  copy.Assign(mode);
  EXPECT_TRUE(copy.GridMode());

  auto* adapter = static_cast<TcxDBProviderDetailFilterAdapter*>(
      DetailFilterAdapters()->AdapterOf(TMemoryQuery::StaticClass()));
  ASSERT_NE(adapter, nullptr);
  TMemoryQuery q(nullptr);
  q.FieldDefs()->Add("OrderId", ftInteger);
  q.AddRecords({{Variant(1)}, {Variant(2)}, {Variant(2)}});
  q.Params()->CreateParam(ftInteger, "OrderId")->SetValue(Variant(2));
  q.Open();
  struct TOpenCounter {
    Integer Count = 0;
    void Opened(TDataSet*) { ++Count; }
  } opens;
  q.AfterOpen = TDataSetNotifyEvent(&opens, &TOpenCounter::Opened);
  bool reopened = false;
  EXPECT_TRUE(adapter->IsCurrentParams(&q, "OrderId", Variant(2)));
  adapter->ReopenWithParams(&q, "OrderId", reopened, Variant(2));
  EXPECT_FALSE(reopened) << "equal parameters: no reopen";
  EXPECT_EQ(opens.Count, 0);
  adapter->ReopenWithParams(&q, "OrderId", reopened, Variant(1));
  EXPECT_TRUE(reopened);
  EXPECT_EQ(opens.Count, 1);
  EXPECT_EQ(q.RecordCount(), 1);
  EXPECT_FALSE(q.ControlsDisabled());
  // A data set without "Params": not current, and nothing happens.
  reopened = false;
  EXPECT_FALSE(adapter->IsCurrentParams(f.ds.get(), "Group", Variant(1)));
  adapter->ReopenWithParams(f.ds.get(), "Group", reopened, Variant(1));
  EXPECT_FALSE(reopened);
  q.Close();
}

TEST(cxDBDataProvider, PositionsReturnToTheirWindowRow) {
  TDBControllerFixture f(1000, true, 100);
  TcxDBDataProvider* p = f.dc.DBProvider();
  f.dc.SetDataSetRecNo(500);
  f.ds->MoveBy(40 - p->DataLink()->ActiveRecord());
  ASSERT_EQ(p->DataLink()->ActiveRecord(), 40);
  const Integer recNo = f.ds->RecNo();
  p->SavePosition();
  f.ds->Last();
  p->RestorePosition();
  EXPECT_EQ(f.ds->RecNo(), recNo);
  EXPECT_EQ(p->DataLink()->ActiveRecord(), 40);
  f.ds->First();
  p->RestorePosition();
  EXPECT_EQ(p->DataLink()->ActiveRecord(), 40);
  // Scrolling by one from the last window row moves one record past the window.
  f.ds->MoveBy(99 - p->DataLink()->ActiveRecord());
  const Integer last = f.ds->RecNo();
  f.dc.Scroll(1);
  EXPECT_EQ(f.ds->RecNo(), last + 1);
  // A lock cancels an edit of the data set.
  f.ds->Edit();
  p->BeginLock();
  EXPECT_EQ(f.ds->State(), dsBrowse);
  p->EndLock();
}

}  // namespace

// ---- edge cases of the bound fields, the mode settings and editing ------------------------------------------------

namespace {

// Value type, kept texts and the currency flag each bound field takes from its data-set field.
TEST(cxDBDataFields, ValueTypeTextsAndCurrencyComeFromTheField) {
  TMemoryDataSet ds(nullptr);
  ds.FieldDefs()->Add("Plain", ftString, 10);
  ds.FieldDefs()->Add("Fixed", ftFixedChar, 4);
  ds.FieldDefs()->Add("Money", ftFloat);
  ds.FieldDefs()->Add("Shown", ftFloat);
  ds.FieldDefs()->Add("Count", ftInteger);
  ds.AddRecords({{Variant("a"), Variant("abcd"), Variant(1.5), Variant(2.5), Variant(3)}});
  ds.Open();
  EXPECT_EQ(ds.FieldByName("Fixed")->DataType(), ftFixedChar);
  static_cast<TFloatField*>(ds.FieldByName("Money"))->SetCurrency(true);
  static_cast<TFloatField*>(ds.FieldByName("Shown"))->SetCurrency(true);
  static_cast<TFloatField*>(ds.FieldByName("Shown"))->SetDisplayFormat("0.0");
  TDataSource source(nullptr);
  source.SetDataSet(&ds);
  TcxDBDataController dc(nullptr);
  const struct {
    const char* name;
    TcxValueTypeClass type;
    bool currency;
    bool textStored;
    const char* text;
  } cases[] = {
      {"Plain", TcxStringValueType::Class(), false, false, "a"},
      {"Fixed", TcxVariantValueType::Class(), false, false, "abcd"},
      {"Money", TcxFloatValueType::Class(), true, true, "1.5"},
      {"Shown", TcxFloatValueType::Class(), false, true, "2.5"},
      {"Count", TcxIntegerValueType::Class(), false, false, "3"},
  };
  std::vector<std::unique_ptr<TDBTestItem>> items;
  for (const auto& c : cases) {
    items.push_back(std::make_unique<TDBTestItem>());
    dc.AddItemField(items.back().get());
    dc.SetItemFieldName(dc.GetItemCount() - 1, c.name);
  }
  dc.SetDataSource(&source);
  ASSERT_EQ(dc.GetRecordCount(), 1);
  for (Integer i = 0; i < Integer(std::size(cases)); ++i) {
    const auto& c = cases[i];
    auto* field = static_cast<TcxDBDataField*>(dc.GetItemField(i));
    EXPECT_EQ(dc.GetItemValueTypeClass(i), c.type) << c.name;
    EXPECT_EQ(field->IsCurrency(), c.currency) << c.name;
    EXPECT_EQ(field->TextStored(), c.textStored) << c.name;
    EXPECT_EQ(VarToStr(dc.GetValue(0, i)), c.text) << c.name;
  }
  // A display format given later drops the currency flag; the controller hears of it through
  // the data set and shows the new texts.
  static_cast<TFloatField*>(ds.FieldByName("Money"))->SetDisplayFormat("0.00");
  auto* money = static_cast<TcxDBDataField*>(dc.GetItemField(2));
  EXPECT_FALSE(money->IsCurrency());
  EXPECT_TRUE(money->TextStored());
  EXPECT_EQ(dc.GetDisplayText(0, 2), "1.50");
  ds.Close();
}

TEST(cxDBDataModeController, GridModeWhileGroupedChangesOnlyTheProperty) {
  TDBControllerFixture f(50);
  f.dc.ChangeGroupIndex(f.name, 0);
  ASSERT_EQ(f.dc.GetRecordCount(), 50);
  f.dc.FocusRecord(7);
  f.dc.ModeSettings()->SetGridMode(true);
  EXPECT_TRUE(f.dc.ModeSettings()->GridMode());
  EXPECT_FALSE(f.dc.IsGridMode()) << "grouping needs every record";
  EXPECT_EQ(f.dc.GetRecordCount(), 50);
  EXPECT_EQ(f.dc.GetFocusedRecordIndex(), 7) << "the controller was not started over";
  f.dc.ChangeGroupIndex(f.name, -1);
  f.dc.ModeSettings()->SetGridMode(false);
  f.dc.ModeSettings()->SetGridMode(true);
  EXPECT_TRUE(f.dc.IsGridMode());
  EXPECT_EQ(f.dc.GetRecordCount(), 50) << "a window of the default 100 rows holds all 50";
}

TEST(cxDBDataEditing, AReadOnlyDataSetLeavesUnboundColumnsEditable) {
  TDBControllerFixture f(5);
  f.dc.SetKeyFieldNames("Id");
  TDBTestItem unboundItem;
  f.dc.AddItemField(&unboundItem);
  const Integer unbound = f.dc.GetItemCount() - 1;
  f.dc.SetItemValueTypeClass(unbound, TcxStringValueType::Class());
  f.ds->SetReadOnly(true);
  ASSERT_TRUE(f.dc.GetItemField(unbound)->IsUnbound());
  f.dc.FocusRecord(2);
  f.dc.Edit();
  EXPECT_EQ(f.ds->State(), dsBrowse) << "the data set cannot be edited";
  ASSERT_TRUE(f.dc.SetEditValue(unbound, Variant("note"), evkValue));
  EXPECT_EQ(VarToStr(f.dc.GetEditValue(unbound, evkValue)), "note");
  f.dc.Cancel();
  EXPECT_TRUE(f.dc.GetValue(2, unbound).IsNull()) << "cancelled";
  f.dc.Edit();
  f.dc.SetEditValue(unbound, Variant("kept"), evkValue);
  f.dc.Post();
  EXPECT_EQ(VarToStr(f.dc.GetValue(2, unbound)), "kept");
  EXPECT_EQ(f.FocusedName(), "N3");
}

TEST(cxDBDataController, SmartRefreshFiltersInMemoryEvenWithAutoDataSetFilter) {
  TDBControllerFixture f(20);
  f.dc.ModeSettings()->SetSmartRefresh(true);
  f.dc.SetKeyFieldNames("Id");
  auto* criteria = static_cast<TcxDBDataFilterCriteria*>(f.dc.Filter());
  criteria->SetAutoDataSetFilter(true);
  criteria->SetOptions(criteria->Options() + fcoCaseInsensitive);
  criteria->AddItem(nullptr, f.items[size_t(f.name)].get(), foLike, Variant("n1%"), "n1%");
  criteria->SetActive(true);
  EXPECT_FALSE(f.ds->Filtered()) << "the controller keeps copies: it filters them itself";
  EXPECT_TRUE(criteria->IsFiltering());
  EXPECT_EQ(f.dc.GetRowCount(), 11);
  // Without smart refresh the data set takes the text and the options.
  f.dc.ModeSettings()->SetSmartRefresh(false);
  criteria->Changed();
  EXPECT_TRUE(f.ds->Filtered());
  EXPECT_TRUE(f.ds->FilterOptions().Contains(foCaseInsensitive));
  EXPECT_EQ(f.ds->RecordCount(), 11);
  EXPECT_FALSE(criteria->IsFiltering());
}

}  // namespace

namespace {

// An unbound column's value typed into a record of the data set comes back as it was when the
// edit is cancelled, with and without smart refresh.
TEST(cxDBDataEditing, CancelBringsBackTheUnboundValues) {
  for (bool smart : {false, true}) {
    TDBControllerFixture f(5);
    f.dc.SetKeyFieldNames("Id");
    f.dc.ModeSettings()->SetSmartRefresh(smart);
    TDBTestItem unboundItem;
    f.dc.AddItemField(&unboundItem);
    const Integer unbound = f.dc.GetItemCount() - 1;
    f.dc.SetItemValueTypeClass(unbound, TcxStringValueType::Class());
    f.dc.SetValue(1, unbound, Variant("before"));
    f.dc.FocusRecord(1);
    f.dc.Edit();
    ASSERT_EQ(f.ds->State(), dsEdit) << smart;
    f.dc.SetEditValue(unbound, Variant("typed"), evkValue);
    f.dc.SetEditValue(f.name, Variant("renamed"), evkValue);
    f.dc.Cancel();
    EXPECT_EQ(f.ds->State(), dsBrowse) << smart;
    EXPECT_EQ(f.FocusedName(), "N2") << smart;
    if (smart) {
      EXPECT_EQ(VarToStr(f.dc.GetValue(1, unbound)), "before") << "the controller's copy stands";
    }
    EXPECT_EQ(f.ds->FieldByName("Name")->AsString(), "N2") << smart;
  }
}

}  // namespace

namespace {

// Columns added while the key fields (internal fields, kept behind the columns) exist move
// those fields one place on: each is still found, changed and freed as itself.
TEST(cxDBDataFields, ColumnsAddedAfterTheKeyFieldsLeaveThemFindable) {
  for (const char* keys : {"Id", "Group;Id"}) {
    auto f = std::make_unique<TDBControllerFixture>(10);
    f->dc.SetKeyFieldNames(keys);
    TcxCustomDataFieldList* fields = f->dc.Fields();
    TDBTestItem column;
    f->dc.AddItemField(&column);
    // The key fields go first (freed while the list still numbers them where they were).
    f->dc.SetKeyFieldNames("Id");
    for (Integer i = 0; i < fields->Count(); ++i) EXPECT_EQ(fields->IndexOf(fields->Items(i)), i) << keys << " " << i;
    EXPECT_EQ(f->dc.FindRecordIndexByKey(Variant(7)), 6) << keys;
    f->dc.SetItemFieldName(f->dc.GetItemCount() - 1, "Group");
    EXPECT_EQ(f->dc.GetValue(4, f->dc.GetItemCount() - 1).AsInteger(), 2) << keys;
    f.reset();
  }
}

}  // namespace

namespace {

// Two detail keys: the parameters are compared and set from an array counted from any bound;
// an array of another length neither matches nor reopens.
TEST(cxDBDataModeController, TheDetailFilterAdapterTakesSeveralKeys) {
  auto* adapter = static_cast<TcxDBProviderDetailFilterAdapter*>(
      DetailFilterAdapters()->AdapterOf(TMemoryQuery::StaticClass()));
  ASSERT_NE(adapter, nullptr);
  TMemoryQuery q(nullptr);
  q.FieldDefs()->Add("OrderId", ftInteger);
  q.FieldDefs()->Add("Line", ftInteger);
  q.AddRecords({{Variant(1), Variant(1)}, {Variant(1), Variant(2)}, {Variant(2), Variant(1)}});
  q.Params()->CreateParam(ftInteger, "OrderId")->SetValue(Variant(1));
  q.Params()->CreateParam(ftInteger, "Line")->SetValue(Variant(1));
  q.Open();
  Variant fromOne = VarArrayCreate({1, 2}, varVariant);
  fromOne.PutElement(1, Variant(1));
  fromOne.PutElement(2, Variant(2));
  EXPECT_FALSE(adapter->IsCurrentParams(&q, "OrderId;Line", fromOne));
  bool reopened = false;
  adapter->ReopenWithParams(&q, "OrderId;Line", reopened, fromOne);
  EXPECT_TRUE(reopened);
  EXPECT_EQ(q.Params()->ParamByName("Line")->Value().AsInteger(), 2);
  EXPECT_TRUE(adapter->IsCurrentParams(&q, "OrderId;Line", fromOne));
  EXPECT_EQ(q.RecordCount(), 1);
  const Variant wrong = VarArrayOf({Variant(2), Variant(1), Variant(9)});
  EXPECT_FALSE(adapter->IsCurrentParams(&q, "OrderId;Line", wrong));
  EXPECT_FALSE(adapter->IsCurrentParams(&q, "OrderId;Line", Variant(2)));
  reopened = false;
  EXPECT_ANY_THROW(adapter->ReopenWithParams(&q, "OrderId;Line", reopened, wrong));
  EXPECT_FALSE(q.ControlsDisabled());
  EXPECT_TRUE(q.Active()) << "refused before the query closed";
  EXPECT_FALSE(reopened);
  EXPECT_EQ(q.Params()->ParamByName("OrderId")->Value().AsInteger(), 1) << "nothing written";
  // Locating the first detail by two keys from a shifted array.
  TMemoryDataSet table(nullptr);
  table.FieldDefs()->Add("OrderId", ftInteger);
  table.FieldDefs()->Add("Line", ftInteger);
  table.AddRecords({{Variant(1), Variant(1)}, {Variant(2), Variant(1)}, {Variant(2), Variant(2)}});
  table.Open();
  Variant fromFive = VarArrayCreate({5, 6}, varVariant);
  fromFive.PutElement(5, Variant(2));
  fromFive.PutElement(6, Variant(2));
  reopened = false;
  adapter->MoveToFirstDetail(&table, "OrderId;Line", reopened, false, fromFive);
  EXPECT_EQ(table.RecNo(), 3);
  q.Close();
}

}  // namespace

namespace {

// In grid mode keys are looked up in the window: an array counted from 1 finds its record too.
TEST(cxDBDataController, GridModeKeysReadAnArrayFromItsLowBound) {
  TDBControllerFixture f(30, true, 10);
  f.dc.SetKeyFieldNames("Group;Id");
  Variant fromOne = VarArrayCreate({1, 2}, varVariant);
  fromOne.PutElement(1, Variant(1));
  fromOne.PutElement(2, Variant(4));
  EXPECT_EQ(f.dc.FindRecordIndexByKey(fromOne), 3);
  EXPECT_EQ(f.dc.FindRecordIndexByKey(VarArrayOf({Variant(1), Variant(4)})), 3);
  EXPECT_EQ(f.dc.FindRecordIndexByKey(VarArrayOf({Variant(2), Variant(4)})), -1);
}

}  // namespace
