#include <gtest/gtest.h>

#include <random>

#include "platform/rtl/Streams.h"
#include "ui/data/cxCustomData.h"
#include "ui/data/cxCustomDataFilter.h"
#include "ui/data/cxCustomDataProvider.h"
#include "ui/data/cxCustomDataRelations.h"
#include "ui/data/cxCustomDataRows.h"
#include "ui/data/cxData.h"
#include "ui/data/cxVariants.h"

namespace {

class TTestItem : public TObject {
  BX_CLASS(TTestItem, TObject)
};

// Records every notice the controller hands to its control.
struct TNoticeLog {
  std::vector<std::string> Kinds;
  std::vector<TcxDataChangeKind> DataKinds;
  std::vector<Integer> DataItems, DataRecords;
  std::vector<std::pair<Integer, Integer>> SelectionRows;
  void Handle(TcxUpdateControlInfo* AInfo) {
    Kinds.push_back(AInfo->ClassType()->ClassName());
    if (auto* d = dynamic_cast<TcxDataChangedInfo*>(AInfo)) {
      DataKinds.push_back(d->Kind);
      DataItems.push_back(d->ItemIndex);
      DataRecords.push_back(d->RecordIndex);
    }
    if (auto* s = dynamic_cast<TcxSelectionChangedInfo*>(AInfo))
      SelectionRows.push_back({s->GetCount() > 0 ? s->GetRowIndex(0) : -1, s->GetCount() > 1 ? s->GetRowIndex(1) : -1});
  }
  Integer Count(const std::string& AKind) const { return Integer(std::count(Kinds.begin(), Kinds.end(), AKind)); }
  void Clear() { *this = TNoticeLog(); }
};

struct TFixture {
  TcxDataController DC{nullptr};
  std::vector<std::unique_ptr<TTestItem>> Items;
  TNoticeLog Log;
  TFixture() { DC.OnUpdateControl = Event<void(TcxUpdateControlInfo*)>(&Log, &TNoticeLog::Handle); }
  Integer AddItem(TcxValueTypeClass AType) {
    Items.push_back(std::make_unique<TTestItem>());
    DC.AddItemField(Items.back().get())->ChangeValueType(AType);
    return DC.GetItemCount() - 1;
  }
  // Rows of one column; every value a record.
  void Fill(Integer AItem, std::initializer_list<Variant> AValues) {
    DC.BeginUpdate();
    if (DC.GetRecordCount() < Integer(AValues.size())) DC.SetRecordCount(Integer(AValues.size()));
    Integer r = 0;
    for (const Variant& v : AValues) DC.SetValue(r++, AItem, v);
    DC.EndUpdate();
  }
  std::vector<Integer> RowRecords() {
    std::vector<Integer> result;
    for (Integer row = 0; row < DC.GetRowCount(); ++row) result.push_back(DC.GetRowInfo(row).RecordIndex);
    return result;
  }
};

std::string ErrorOf(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const EcxInvalidDataControllerOperation& e) {
    return e.Message();
  } catch (const Exception& e) {
    return std::string("other: ") + e.Message();
  }
  return "none";
}

}  // namespace

// ---- core ------------------------------------------------------------------------------------------

TEST(cxDataControllerCore, NewControllerDefaults) {
  TFixture f;
  EXPECT_EQ(f.DC.GetOptions(), 28);
  EXPECT_EQ(f.DC.GetRecordCount(), 0);
  EXPECT_EQ(f.DC.GetItemCount(), 0);
  EXPECT_EQ(f.DC.GetRowCount(), 0);
  EXPECT_TRUE(f.DC.IsSingleSelect());
  EXPECT_FALSE(f.DC.IsBookmarkAvailable());
  EXPECT_EQ(f.DC.GetFocusedRowIndex(), -1);
  EXPECT_TRUE(f.DC.IsBOF());
  EXPECT_TRUE(f.DC.IsEOF());
  EXPECT_EQ(f.DC.GetSelectedCount(), 0);
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {1, 2});
  f.DC.FocusRow(1);
  EXPECT_EQ(f.DC.GetSelectedCount(), 1);  // the focused row counts as selected
  f.DC.SetFocusedSelected(false);
  EXPECT_EQ(f.DC.GetSelectedCount(), 0);
}

TEST(cxDataControllerCore, IndexErrors) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {1, 2, 3});
  struct Case {
    const char* Name;
    std::function<void()> Action;
    const char* Text;
  } cases[] = {
      {"item too big", [&] { f.DC.GetValue(0, 1); }, "ItemIndex out of range"},
      {"item negative", [&] { f.DC.SetValue(0, -1, 1); }, "ItemIndex out of range"},
      {"record too big", [&] { f.DC.GetValue(3, a); }, "RecordIndex out of range"},
      {"record negative", [&] { f.DC.GetDisplayText(-1, a); }, "RecordIndex out of range"},
      {"insert beyond end", [&] { f.DC.InsertRecord(4); }, "RecordIndex out of range"},
      {"delete beyond end", [&] { f.DC.DeleteRecord(3); }, "RecordIndex out of range"},
      {"row", [&] { f.DC.GetRowInfo(3); }, "RowIndex out of range"},
      {"anchor row", [&] { f.DC.SetSelectionAnchor(-1); }, "RowIndex out of range"},
      {"item exists", [&] { f.DC.AddItemField(f.Items[0].get()); }, "Item already exists"},
      {"sort item", [&] { f.DC.ChangeSortOrder(7, soAscending); }, "ItemIndex out of range"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.Action), c.Text) << c.Name;
  EXPECT_EQ(f.DC.GetRecordCount(), 3);
}

TEST(cxDataControllerCore, RecordCountInsertAndValues) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.DC.SetRecordCount(2);
  EXPECT_TRUE(f.DC.GetValue(0, a).IsNull());
  f.Log.Clear();
  f.DC.SetRecordCount(2);  // same count: nothing reported
  EXPECT_TRUE(f.Log.Kinds.empty());
  f.DC.InsertRecord(2);  // at the count: appends
  EXPECT_EQ(f.DC.GetRecordCount(), 3);
  ASSERT_FALSE(f.Log.DataKinds.empty());
  EXPECT_EQ(f.Log.DataKinds.back(), dckInsert);
  f.DC.SetRecordCount(1);
  EXPECT_EQ(f.Log.DataKinds.back(), dckDelete);
  TcxCustomDataField* bare = f.DC.AddField();  // a field without value definition
  (void)bare;
}

TEST(cxDataControllerCore, AssignCopiesCompareNotRecordFilter) {
  TFixture f, g;
  auto compare = [](TcxCustomDataController*, Integer, Integer, Integer, const Variant&, const Variant&, Integer& c) {
    c = 0;
  };
  auto filter = [](TcxCustomDataController*, Integer, bool&) {};
  f.DC.OnCompare = TcxDataControllerCompareEvent(+compare);
  f.DC.OnRecordFilter = TcxDataControllerAllowEvent(+filter);
  f.DC.SetOptions(28 | dcoAnsiSort);
  g.DC.Assign(&f.DC);
  EXPECT_TRUE(g.DC.OnCompare.Assigned());
  EXPECT_FALSE(g.DC.OnRecordFilter.Assigned());
  EXPECT_EQ(g.DC.GetOptions(), 28 | dcoAnsiSort);
}

// ---- update cycle ------------------------------------------------------------------------------------

TEST(cxDataControllerNotices, MergedDataChanges) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  const Integer b = f.AddItem(TcxStringValueType::Class());
  f.DC.SetRecordCount(3);
  struct Case {
    const char* Name;
    std::vector<std::pair<Integer, Integer>> Changes;  // record, item
    TcxDataChangeKind Kind;
    Integer Item, Record;
  } cases[] = {
      {"one value", {{1, a}}, dckValue, a, 1},
      {"same item twice", {{1, a}, {1, a}}, dckValue, a, 1},
      {"two items of one record", {{1, a}, {1, b}}, dckRecord, -1, 1},
      {"three changes of one record", {{1, a}, {1, b}, {1, a}}, dckRecord, -1, 1},
      {"two records", {{0, a}, {2, a}}, dckAll, -1, -1},
  };
  for (const Case& c : cases) {
    f.Log.Clear();
    f.DC.BeginUpdate();
    for (auto [record, item] : c.Changes) f.DC.SetValue(record, item, item == a ? Variant(5) : Variant("x"));
    EXPECT_TRUE(f.Log.Kinds.empty()) << c.Name;  // nothing while locked
    f.DC.EndUpdate();
    ASSERT_EQ(f.Log.DataKinds.size(), 1u) << c.Name;
    EXPECT_EQ(f.Log.DataKinds[0], c.Kind) << c.Name;
    EXPECT_EQ(f.Log.DataItems[0], c.Item) << c.Name;
    if (c.Kind != dckAll) {
      EXPECT_EQ(f.Log.DataRecords[0], c.Record) << c.Name;
    }
  }
}

TEST(cxDataControllerNotices, FocusNoticesAndListeners) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {1, 2});
  f.Log.Clear();
  f.DC.FocusRow(0);
  EXPECT_EQ(f.Log.Count("TcxFocusedRowChangedInfo"), 1);
  EXPECT_EQ(f.Log.Count("TcxFocusedRecordChangedInfo"), 1);

  struct TListener {
    Integer Calls = 0;
    void Changed(TcxCustomDataController*) { ++Calls; }
  } listener;
  TObject owner;
  TcxDataControllerNotifyEvent handler(&listener, &TListener::Changed);
  f.DC.AddDataChangedListener(&owner, handler);
  f.DC.AddDataChangedListener(&owner, handler);
  f.DC.SetValue(0, a, 7);
  EXPECT_EQ(listener.Calls, 2);  // registered twice, called twice
  f.DC.RemoveDataChangedListener(&owner, handler);
  f.DC.SetValue(0, a, 8);
  EXPECT_EQ(listener.Calls, 3);
}

// ---- sorting ------------------------------------------------------------------------------------------

TEST(cxDataControllerSort, TiesNullsAndDirections) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {2, Null(), 1, 2, Null(), 1});
  f.DC.ChangeSortOrder(a, soAscending);
  EXPECT_EQ(f.RowRecords(), (std::vector<Integer>{1, 4, 2, 5, 0, 3}));
  f.DC.ChangeSortOrder(a, soDescending);
  EXPECT_EQ(f.RowRecords(), (std::vector<Integer>{0, 3, 2, 5, 1, 4}));  // ties still by record
  f.DC.ClearSorting(false);
  EXPECT_EQ(f.RowRecords(), (std::vector<Integer>{0, 1, 2, 3, 4, 5}));
}

TEST(cxDataControllerSort, TextOptions) {
  TFixture f;
  const Integer a = f.AddItem(TcxStringValueType::Class());
  f.Fill(a, {"b", "ABC", "abc", "a"});
  f.DC.ChangeSortOrder(a, soAscending);
  EXPECT_EQ(f.RowRecords(), (std::vector<Integer>{1, 3, 2, 0}));  // by character codes
  f.DC.SetOptions(28 | dcoCaseInsensitive);
  EXPECT_EQ(f.RowRecords(), (std::vector<Integer>{3, 1, 2, 0}));  // abc = ABC: record order
}

TEST(cxDataControllerSort, ChangeWithSameOrderDoesNothing) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {3, 1, 2});
  f.DC.ChangeSortOrder(a, soAscending);
  f.Log.Clear();
  f.DC.ChangeSortOrder(a, soAscending);
  EXPECT_TRUE(f.Log.Kinds.empty());
}

TEST(cxDataControllerSort, InconsistentUserCompareStaysSafe) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  const Integer n = 500;
  f.DC.SetRecordCount(n);
  for (Integer r = 0; r < n; ++r) f.DC.SetValue(r, a, r % 7);
  std::mt19937 rng(12345);
  struct TRandomCompare {
    std::mt19937* Rng;
    void Compare(TcxCustomDataController*, Integer, Integer, Integer, const Variant&, const Variant&, Integer& c) {
      c = Integer((*Rng)() % 3) - 1;  // answers at random
    }
  } cmp{&rng};
  f.DC.OnCompare = TcxDataControllerCompareEvent(&cmp, &TRandomCompare::Compare);
  f.DC.ChangeSortOrder(a, soAscending);
  std::vector<Integer> rows = f.RowRecords();
  std::sort(rows.begin(), rows.end());
  std::vector<Integer> expected(static_cast<size_t>(n));
  for (Integer i = 0; i < n; ++i) expected[size_t(i)] = i;
  EXPECT_EQ(rows, expected);  // still every record exactly once
}

TEST(cxDataControllerSort, IncomparableVariantsFallBackToKindAndText) {
  TFixture f;
  const Integer a = f.AddItem(TcxVariantValueType::Class());
  f.Fill(a, {Variant("x"), VarArrayOf({1, 2}), Variant(3), Variant("a")});
  f.DC.SetOptions(28 | dcoCaseInsensitive);  // compares through variants
  EXPECT_NO_THROW(f.DC.ChangeSortOrder(a, soAscending));
  EXPECT_EQ(f.DC.GetRowCount(), 4);
  std::vector<Integer> rows = f.RowRecords();
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<Integer>{0, 1, 2, 3}));
}

TEST(cxDataControllerSort, EditedRecordStaysInPlace) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {10, 20, 30});
  f.DC.ChangeSortOrder(a, soAscending);
  f.DC.FocusRow(0);
  ASSERT_TRUE(f.DC.SetEditValue(a, 99, evkValue));
  EXPECT_EQ(f.RowRecords(), (std::vector<Integer>{0, 1, 2}));  // still before its old neighbour
  f.DC.Post();
  EXPECT_EQ(f.RowRecords(), (std::vector<Integer>{1, 2, 0}));
  EXPECT_EQ(f.DC.GetFocusedRecordIndex(), 0);  // the focus follows its record
}

// ---- row model and focus ------------------------------------------------------------------------------

TEST(cxDataControllerRows, FocusFollowsRecordThroughResortAndFilter) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {3, 1, 2});
  f.DC.FocusRecord(0);
  f.DC.ChangeSortOrder(a, soAscending);
  EXPECT_EQ(f.DC.GetFocusedRecordIndex(), 0);
  EXPECT_EQ(f.DC.GetFocusedRowIndex(), 2);
  // A filter that keeps the focused record: it stays focused.
  f.DC.Filter()->AddItem(nullptr, f.Items[0].get(), foGreater, 1, "1");
  f.DC.Filter()->SetActive(true);
  EXPECT_EQ(f.RowRecords(), (std::vector<Integer>{2, 0}));
  EXPECT_EQ(f.DC.GetFocusedRecordIndex(), 0);
  // Filtering the focused record away focuses the top row.
  f.DC.Filter()->Clear();
  f.DC.Filter()->AddItem(nullptr, f.Items[0].get(), foLess, 3, "3");
  EXPECT_EQ(f.RowRecords(), (std::vector<Integer>{1, 2}));
  EXPECT_EQ(f.DC.GetFocusedRowIndex(), 0);
  EXPECT_EQ(f.DC.GetFocusedRecordIndex(), 1);
}

TEST(cxDataControllerRows, NavigationEdges) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {1, 2, 3, 4});
  f.DC.FocusRow(0);
  f.DC.GotoPrev();
  EXPECT_EQ(f.DC.GetFocusedRowIndex(), 0);
  f.DC.FocusRow(2);
  f.DC.MoveBy(-5);
  EXPECT_EQ(f.DC.GetFocusedRowIndex(), 0);
  f.DC.GotoLast();
  EXPECT_TRUE(f.DC.IsEOF());
  f.DC.FocusRow(99);  // clamped
  EXPECT_EQ(f.DC.GetFocusedRowIndex(), 3);
}

TEST(cxDataControllerRows, IncrementalFilterAndTextSearch) {
  TFixture f;
  const Integer a = f.AddItem(TcxStringValueType::Class());
  f.Fill(a, {"apple", "Banana", "avocado", "cherry", "banana split"});
  EXPECT_EQ(f.DC.SetIncrementalFilter(a, "zz"), -1);
  EXPECT_EQ(f.DC.GetRowCount(), 0);
  EXPECT_EQ(f.DC.SetIncrementalFilter(a, "ban"), 1);
  EXPECT_EQ(f.RowRecords(), (std::vector<Integer>{1, 4}));
  f.DC.ResetIncrementalFilter();
  EXPECT_EQ(f.DC.GetRowCount(), 5);
  // Forward from position 3 with wrap finds position 1 after the end.
  EXPECT_EQ(f.DC.FindRecordByDisplayText(3, a, true, true, false, "BANANA"), 1);
  EXPECT_EQ(f.DC.FindRecordByDisplayText(3, a, true, false, false, "BANANA"), -1);
  EXPECT_EQ(f.DC.FindRecordByDisplayText(4, a, false, false, true, "av"), 2);
}

// ---- editing ------------------------------------------------------------------------------------------------

TEST(cxDataControllerEditing, AppendCancelAndUnmodifiedPost) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {1, 2, 3});
  f.DC.FocusRow(1);
  f.DC.Append();
  EXPECT_EQ(f.DC.GetRecordCount(), 4);
  EXPECT_EQ(f.DC.GetFocusedRecordIndex(), 3);
  f.DC.Append();  // untouched new record: reused
  EXPECT_EQ(f.DC.GetRecordCount(), 4);
  f.DC.Cancel();
  EXPECT_EQ(f.DC.GetRecordCount(), 3);
  EXPECT_EQ(f.DC.GetFocusedRecordIndex(), 2);  // the record that was last before the append

  f.DC.Append();
  f.Log.Clear();
  f.DC.Post();  // never modified: a cancel
  EXPECT_EQ(f.DC.GetRecordCount(), 3);
  ASSERT_FALSE(f.Log.DataKinds.empty());

  f.DC.Append();
  f.DC.SetEditValue(a, 42, evkValue);
  f.DC.Post();
  EXPECT_EQ(f.DC.GetRecordCount(), 4);
  EXPECT_EQ(f.DC.GetValue(3, a).AsInteger(), 42);
}

TEST(cxDataControllerEditing, CancelRestoresSavedCopy) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  const Integer b = f.AddItem(TcxStringValueType::Class());
  f.Fill(a, {1, 2});
  f.Fill(b, {"x", "y"});
  f.DC.FocusRow(1);
  f.DC.SetEditValue(a, 20, evkValue);
  f.DC.SetEditValue(b, "changed", evkValue);
  EXPECT_EQ(f.DC.GetEditState() & 3, 2);
  f.DC.Cancel();
  EXPECT_EQ(f.DC.GetValue(1, a).AsInteger(), 2);
  EXPECT_EQ(f.DC.GetValue(1, b).AsString(), "y");
  f.DC.SetEditValue(a, 30, evkValue);  // a second edit saves anew
  f.DC.Cancel();
  EXPECT_EQ(f.DC.GetValue(1, a).AsInteger(), 2);
  EXPECT_EQ(ErrorOf([&] { f.DC.Provider()->GetEditValue(NoRecordIndex, f.DC.GetItemField(a), evkValue); }),
            "RecordIndex out of range");
}

TEST(cxDataControllerEditing, DeletionKeepsNearest) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {0, 1, 2, 3, 4, 5, 6, 7});
  f.DC.FocusRow(2);
  f.DC.DeleteFocused();
  EXPECT_EQ(f.DC.GetRecordCount(), 7);
  EXPECT_EQ(f.DC.GetValue(f.DC.GetFocusedRecordIndex(), a).AsInteger(), 3);  // the next row
  f.DC.GotoLast();
  f.DC.DeleteFocused();
  EXPECT_EQ(f.DC.GetValue(f.DC.GetFocusedRecordIndex(), a).AsInteger(), 6);  // the previous row

  // Deleting records 3 and 5 while the nearest record is 6 leaves it at 4.
  TFixture g;
  const Integer b = g.AddItem(TcxIntegerValueType::Class());
  g.Fill(b, {0, 1, 2, 3, 4, 5, 6, 7});
  g.DC.SetMultiSelect(true);
  g.DC.FocusRow(6);
  g.DC.ChangeRowSelection(3, true);
  g.DC.ChangeRowSelection(5, true);
  g.DC.DeleteSelection();
  EXPECT_EQ(g.DC.GetRecordCount(), 6);
  EXPECT_EQ(g.DC.GetValue(g.DC.GetFocusedRecordIndex(), b).AsInteger(), 6);  // the focused row's record
}

// ---- grouping ---------------------------------------------------------------------------------------------

TEST(cxDataControllerGroups, RowArithmeticAndExpansionKept) {
  TFixture f;
  const Integer g = f.AddItem(TcxStringValueType::Class());
  const Integer v = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(g, {"A", "B", "A"});
  f.Fill(v, {1, 2, 3});
  f.DC.ChangeGroupIndex(g, 0);
  ASSERT_EQ(f.DC.GetRowCount(), 2);  // two collapsed groups
  EXPECT_EQ(f.DC.GetRowInfo(0).Level, 0);
  EXPECT_FALSE(f.DC.GetRowInfo(0).Expanded);
  EXPECT_EQ(f.DC.GetRowInfo(1).RecordIndex, 1);
  f.DC.ChangeExpanding(0, true, false);
  ASSERT_EQ(f.DC.GetRowCount(), 4);  // A, 0, 2, B
  EXPECT_EQ(f.DC.GetRowInfo(1).Level, 1);
  EXPECT_EQ(f.DC.GetRowInfo(1).RecordIndex, 0);
  EXPECT_EQ(f.DC.GetRowInfo(2).RecordIndex, 2);
  EXPECT_EQ(f.DC.GetRowInfo(3).Level, 0);
  EXPECT_EQ(f.DC.NearestRowIndex(1), 2);
  // A data change keeps group A expanded.
  f.DC.SetValue(1, v, 20);
  EXPECT_EQ(f.DC.GetRowCount(), 4);
  EXPECT_TRUE(f.DC.GetRowInfo(0).Expanded);
  // Focusing a record inside a collapsed group expands it.
  f.DC.FocusRecord(1);
  EXPECT_EQ(f.DC.GetRowCount(), 5);
  EXPECT_EQ(f.DC.GetFocusedRowIndex(), 4);
  // Deleting a group row deletes its records.
  f.DC.FocusRow(0);
  f.DC.DeleteFocused();
  EXPECT_EQ(f.DC.GetRecordCount(), 1);
  EXPECT_EQ(f.DC.GetValue(0, g).AsString(), "B");
}

TEST(cxDataControllerGroups, TwoLevelsAndFullExpand) {
  TFixture f;
  const Integer g1 = f.AddItem(TcxStringValueType::Class());
  const Integer g2 = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(g1, {"A", "A", "B", "A"});
  f.Fill(g2, {1, 2, 1, 1});
  f.DC.ChangeGroupIndex(g1, 0);
  f.DC.ChangeGroupIndex(g2, 1);
  EXPECT_EQ(f.DC.GetRowCount(), 2);
  f.DC.FullExpand();
  // A, A1, 0, 3, A2, 1, B, B1, 2
  EXPECT_EQ(f.DC.GetRowCount(), 9);
  EXPECT_EQ(f.RowRecords(), (std::vector<Integer>{0, 0, 0, 3, 1, 1, 2, 2, 2}));
  EXPECT_EQ(f.DC.GetRowInfo(1).Level, 1);
  EXPECT_EQ(f.DC.GetRowInfo(3).Level, 2);
  f.DC.FullCollapse();
  EXPECT_EQ(f.DC.GetRowCount(), 2);
}

// ---- selection --------------------------------------------------------------------------------------------

TEST(cxDataControllerSelection, AnchorRangesBothWaysAndResort) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {7, 6, 5, 4, 3, 2, 1, 0});
  f.DC.SetMultiSelect(true);
  f.DC.SetSelectionAnchor(5);
  f.DC.SelectFromAnchor(2, false);
  EXPECT_EQ(f.DC.GetSelectedCount(), 4);
  EXPECT_EQ(f.DC.GetSelectedRowIndex(0), 2);
  EXPECT_EQ(f.DC.GetSelectedRowIndex(3), 5);
  f.DC.SelectFromAnchor(7, false);
  EXPECT_EQ(f.DC.GetSelectedCount(), 3);
  f.DC.SelectFromAnchor(4, true);
  EXPECT_EQ(f.DC.GetSelectedCount(), 4);
  // Deleting the anchor row's entry clears the anchor.
  f.DC.ChangeRowSelection(5, false);
  EXPECT_FALSE(f.DC.IsSelectionAnchorSet());
  f.DC.ChangeRowSelection(5, true);
  // Records keep their selection across a resort.
  f.DC.ChangeSortOrder(a, soAscending);
  EXPECT_EQ(f.DC.GetSelectedCount(), 4);
  for (Integer record : {4, 5, 6, 7}) EXPECT_TRUE(f.DC.IsRecordSelected(record)) << record;
  EXPECT_TRUE(f.DC.IsRowSelected(0));  // record 7 is now first
  EXPECT_FALSE(f.DC.IsRowSelected(4));
}

TEST(cxDataControllerSelection, FilteredOutRecordsLeaveTheSelection) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {0, 1, 2, 3, 4, 5, 6, 7});
  f.DC.SetMultiSelect(true);
  f.DC.SetSelectionAnchor(6);
  f.DC.SelectFromAnchor(2, false);  // records 2..6
  ASSERT_EQ(f.DC.GetSelectedCount(), 5);
  f.DC.BeginUpdate();
  f.DC.Filter()->AddItem(nullptr, f.Items[size_t(a)].get(), foLess, Variant(4), "");
  f.DC.Filter()->SetActive(true);
  f.DC.EndUpdate();
  EXPECT_EQ(f.DC.GetSelectedCount(), 2);
  for (Integer record : {2, 3}) EXPECT_TRUE(f.DC.IsRecordSelected(record)) << record;
  for (Integer record : {4, 5, 6}) EXPECT_FALSE(f.DC.IsRecordSelected(record)) << record;
  EXPECT_FALSE(f.DC.IsSelectionAnchorSet());  // its record went
}

TEST(cxDataControllerSelection, SingleSelectNotice) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {1, 2});
  f.DC.FocusRow(1);
  f.Log.Clear();
  f.DC.SetFocusedSelected(false);
  ASSERT_EQ(f.Log.SelectionRows.size(), 1u);
  EXPECT_EQ(f.Log.SelectionRows[0].first, 1);
}

TEST(cxDataControllerSelection, KeyedUpdateWithoutKeys) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {1, 2, 3, 4});
  f.DC.SetMultiSelect(true);
  f.DC.SelectRows(1, 3);
  f.DC.BeginKeyedUpdate();
  f.DC.SetRecordCount(3);
  f.DC.EndKeyedUpdate();
  EXPECT_EQ(f.DC.GetSelectedCount(), 2);  // record 3 is gone, 1 and 2 stay
  EXPECT_TRUE(f.DC.IsRecordSelected(1));
  EXPECT_TRUE(f.DC.IsRecordSelected(2));
}

// ---- bookmarks ----------------------------------------------------------------------------------------------

TEST(cxDataControllerBookmarks, SaveTwiceOneNotice) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {1, 2, 3});
  f.DC.FocusRow(1);
  f.Log.Clear();
  f.DC.SaveBookmark();
  f.DC.SaveBookmark();
  EXPECT_EQ(f.Log.Count("TcxBookmarkChangedInfo"), 1);
  f.DC.FocusRow(0);
  EXPECT_TRUE(f.DC.GotoBookmark());
  EXPECT_EQ(f.DC.GetFocusedRecordIndex(), 1);
  f.DC.DeleteRecord(1);
  EXPECT_FALSE(f.DC.IsBookmarkAvailable());
}

// ---- stream -------------------------------------------------------------------------------------------------

namespace {
std::string StreamOf(TcxCustomDataController& ADC) {
  TMemoryStream stream;
  ADC.SaveToStream(stream);
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  stream.ReadBuffer(bytes.data(), Integer(bytes.size()));
  return bytes;
}

void LoadBytes(TcxCustomDataController& ADC, const std::string& ABytes) {
  TMemoryStream stream;
  stream.WriteBuffer(ABytes.data(), Integer(ABytes.size()));
  stream.SetPosition(0);
  ADC.LoadFromStream(stream);
}
}  // namespace

TEST(cxDataControllerStream, RoundTrip) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  const Integer b = f.AddItem(TcxStringValueType::Class());
  f.Fill(a, {1, Null(), 3});
  f.Fill(b, {"one", "two", Null()});
  f.DC.SetRecordCount(4);  // record 3 never gets a buffer
  const std::string bytes = StreamOf(f.DC);
  EXPECT_EQ(bytes.substr(4, 15), "DataController1");

  TFixture g;
  g.AddItem(TcxIntegerValueType::Class());
  g.AddItem(TcxStringValueType::Class());
  g.Fill(0, {9});
  LoadBytes(g.DC, bytes);
  ASSERT_EQ(g.DC.GetRecordCount(), 4);
  EXPECT_EQ(g.DC.GetValue(0, 0).AsInteger(), 1);
  EXPECT_TRUE(g.DC.GetValue(1, 0).IsNull());
  EXPECT_EQ(g.DC.GetValue(1, 1).AsString(), "two");
  EXPECT_TRUE(g.DC.GetValue(3, 1).IsNull());
  EXPECT_EQ(StreamOf(g.DC), bytes);
}

TEST(cxDataControllerStream, RejectionsLeaveRecordsUntouched) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  const Integer b = f.AddItem(TcxStringValueType::Class());
  f.Fill(a, {1, 2, 3});
  f.Fill(b, {"x", "y", "z"});
  const std::string good = StreamOf(f.DC);

  TFixture typesDiffer;
  typesDiffer.AddItem(TcxStringValueType::Class());
  typesDiffer.AddItem(TcxStringValueType::Class());
  TFixture countDiffers;
  countDiffers.AddItem(TcxIntegerValueType::Class());

  std::string badSignature = good;
  badSignature[4] = 'd';
  std::string hugeCount = good;
  const size_t countAt = 4 + 15 + 4 + (4 + 19) + (4 + 18);
  hugeCount[countAt + 3] = 0x7f;

  struct Case {
    const char* Name;
    TFixture* Target;
    std::string Bytes;
    std::string Error;
  } cases[] = {
      {"signature", &f, badSignature, "Invalid stream format"},
      {"field types", &typesDiffer, good, "Invalid stream format"},
      {"field count", &countDiffers, good, "Invalid stream format"},
      {"truncated", &f, good.substr(0, good.size() - 3), "other: Stream read error"},
      {"empty", &f, std::string(), "other: Stream read error"},
      {"huge record count", &f, hugeCount, "other: Stream read error"},
  };
  for (Case& c : cases) {
    TFixture& t = *c.Target;
    t.Fill(0, {Variant(t.DC.GetItemField(0)->ValueTypeClass() == TcxIntegerValueType::Class() ? Variant(5) : Variant("k"))});
    const Integer count = t.DC.GetRecordCount();
    const Variant first = t.DC.GetValue(0, 0);
    EXPECT_EQ(ErrorOf([&] { LoadBytes(t.DC, c.Bytes); }), c.Error) << c.Name;
    EXPECT_EQ(t.DC.GetRecordCount(), count) << c.Name;
    EXPECT_TRUE(SameVariantValue(t.DC.GetValue(0, 0), first)) << c.Name;
  }
  // Damage inside the records (an impossible null flag) is refused before anything changes.
  std::string badFlag = good;
  badFlag[countAt + 4 + 1] = 7;
  const Integer before = f.DC.GetRecordCount();
  EXPECT_NE(ErrorOf([&] { LoadBytes(f.DC, badFlag); }), "none");
  EXPECT_EQ(f.DC.GetRecordCount(), before);
  EXPECT_EQ(f.DC.GetValue(1, a).AsInteger(), 2);
}

TEST(cxDataControllerStream, InternalFieldsAreNotStored) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.DC.AddInternalField()->ChangeValueType(TcxStringValueType::Class());
  f.Fill(a, {4, 5});
  TFixture g;
  g.AddItem(TcxIntegerValueType::Class());
  LoadBytes(g.DC, StreamOf(f.DC));
  EXPECT_EQ(g.DC.GetRecordCount(), 2);
  EXPECT_EQ(g.DC.GetValue(1, 0).AsInteger(), 5);
}

// ---- filter value list ---------------------------------------------------------------------------------------

TEST(cxDataControllerFilter, ValueListAndEmptyCriteria) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {3, 1, 3, 2});
  f.DC.Filter()->SetActive(true);  // empty: nothing filtered
  EXPECT_EQ(f.DC.GetRowCount(), 4);
  TcxDataFilterValueList list(f.DC.Filter());
  list.FillForItem(a);
  ASSERT_EQ(list.Count(), 5);  // (All), (Custom...), 1, 2, 3
  EXPECT_EQ(list.Items(2).Value.AsInteger(), 1);
  EXPECT_EQ(list.Items(4).Value.AsInteger(), 3);
  EXPECT_EQ(list.IndexOfKind(fviBlanks), -1);
  f.DC.SetValue(1, a, Null());
  list.FillForItem(a);
  EXPECT_NE(list.IndexOfKind(fviBlanks), -1);
  EXPECT_NE(list.IndexOfKind(fviNonBlanks), -1);
}

namespace {
class TPlainCompareController : public TcxDataController {
  BX_CLASS(TPlainCompareController, TcxDataController)
public:
  using TcxDataController::TcxDataController;
  bool CanSortByStoredValues() const override { return false; }
};
}  // namespace

TEST(cxDataControllerSort, CopiedKeysSortLikeRecordComparisons) {
  // The same random table sorted through copied keys and through record comparisons.
  TcxDataController fast(nullptr);
  TPlainCompareController plain(nullptr);
  TTestItem items[3];
  std::mt19937 rng(7);
  for (TcxCustomDataController* dc : {static_cast<TcxCustomDataController*>(&fast), static_cast<TcxCustomDataController*>(&plain)}) {
    dc->AddItemField(&items[0])->ChangeValueType(TcxStringValueType::Class());
    dc->AddItemField(&items[1])->ChangeValueType(TcxIntegerValueType::Class());
    dc->AddItemField(&items[2])->ChangeValueType(TcxFloatValueType::Class());
    dc->SetRecordCount(300);
  }
  for (Integer r = 0; r < 300; ++r) {
    const Integer v = Integer(rng() % 40);
    const Variant text = v % 9 == 0 ? Null() : Variant(std::string("k").append(std::to_string(v % 13)));
    const Variant number = v % 7 == 0 ? Null() : Variant(v % 5);
    const Variant real = Variant(double(rng() % 100) / 4);
    for (TcxCustomDataController* dc : {static_cast<TcxCustomDataController*>(&fast), static_cast<TcxCustomDataController*>(&plain)}) {
      dc->SetValue(r, 0, text);
      dc->SetValue(r, 1, number);
      dc->SetValue(r, 2, real);
    }
  }
  auto rows = [](TcxCustomDataController& dc) {
    std::vector<Integer> result;
    for (Integer row = 0; row < dc.GetRowCount(); ++row) result.push_back(dc.GetRowInfo(row).RecordIndex);
    return result;
  };
  const std::vector<std::vector<std::pair<Integer, TcxDataSortOrder>>> orders = {
      {{0, soAscending}},
      {{1, soDescending}},
      {{2, soAscending}, {0, soDescending}},
      {{0, soAscending}, {1, soDescending}, {2, soAscending}},
  };
  for (const auto& order : orders) {
    for (TcxCustomDataController* dc : {static_cast<TcxCustomDataController*>(&fast), static_cast<TcxCustomDataController*>(&plain)}) {
      dc->BeginUpdate();
      dc->ClearSorting(false);
      for (auto [item, direction] : order) dc->ChangeSortOrder(item, direction);
      dc->EndUpdate();
    }
    EXPECT_EQ(rows(fast), rows(plain)) << order.size();
  }
}

// ---- master-detail relations -----------------------------------------------------------------------------

TEST(cxDataControllerRelations, DetailFieldAndDetailObjects) {
  TFixture master;
  const Integer a = master.AddItem(TcxIntegerValueType::Class());
  master.Fill(a, {1, 2, 3});
  const Integer fieldsBefore = master.DC.Fields()->Count();
  TcxCustomDataRelationList* relations = master.DC.Relations();
  TTestItem level1, level2, level3;
  TcxCustomDataRelation* r1 = relations->Add(&level1);
  EXPECT_EQ(master.DC.Fields()->Count(), fieldsBefore + 1);  // one internal field of object values
  ASSERT_NE(relations->DetailField(), nullptr);
  EXPECT_EQ(relations->DetailField()->ValueTypeClass(), TcxObjectValueType::Class());
  EXPECT_EQ(master.DC.GetItemCount(), 1);

  // Without detail controllers a record has no detail object.
  EXPECT_EQ(relations->GetDetailObject(0), nullptr);
  TcxCustomDataRelation* r2 = relations->Add(&level2);
  TcxCustomDataRelation* r3 = relations->Add(&level3);
  TcxDataController detail(nullptr);
  r3->SetDetailDataController(&detail);
  TcxDetailObject* d = relations->GetDetailObject(1);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->ActiveRelationIndex, 2);  // the relation at 0 has no detail controller
  EXPECT_FALSE(master.DC.IsDetailExpanded(1));
  EXPECT_TRUE(master.DC.ChangeDetailExpanding(1, true));
  EXPECT_TRUE(master.DC.IsDetailExpanded(1));
  EXPECT_EQ(ErrorOf([&] { relations->GetDetailObject(5); }), "RecordIndex out of range");

  // Detail objects travel with their records and go with them.
  master.DC.ChangeSortOrder(a, soDescending);
  EXPECT_TRUE(master.DC.IsDetailExpanded(1));
  master.DC.DeleteRecord(1);
  EXPECT_FALSE(master.DC.IsDetailExpanded(1));

  r3->SetDetailDataController(nullptr);
  EXPECT_EQ(relations->GetDetailObject(0), nullptr);  // details disabled: freed
  delete r1;
  delete r2;
  delete r3;
  EXPECT_EQ(relations->DetailField(), nullptr);
  EXPECT_EQ(master.DC.Fields()->Count(), fieldsBefore);
}

TEST(cxDataControllerGroups, GroupsOrderedBySummary) {
  TFixture f;
  const Integer g = f.AddItem(TcxStringValueType::Class());
  const Integer v = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(g, {"A", "B", "C", "A", "B"});
  f.Fill(v, {1, 10, 5, 2, 20});
  TcxDataSummaryItem* sum = f.DC.Summary()->DefaultGroupSummaryItems()->Add(f.Items[1].get(), spGroup, skSum);
  f.DC.ChangeGroupIndex(g, 0);
  auto groupRecords = [&] {
    std::vector<std::string> names;
    for (Integer row = 0; row < f.DC.GetRowCount(); ++row)
      if (f.DC.GetRowInfo(row).Level == 0) names.push_back(f.DC.GetValue(f.DC.GetRowInfo(row).RecordIndex, g).AsString());
    return names;
  };
  EXPECT_EQ(groupRecords(), (std::vector<std::string>{"A", "B", "C"}));
  sum->SortGroups = 1;
  f.DC.Refresh();
  EXPECT_EQ(groupRecords(), (std::vector<std::string>{"A", "C", "B"}));  // sums 3, 5, 30
  f.DC.ChangeSortOrder(g, soDescending);
  EXPECT_EQ(groupRecords(), (std::vector<std::string>{"B", "C", "A"}));
  f.DC.FullExpand();
  // Rows: B, 1, 4, C, 2, A, 0, 3 — the records follow their groups.
  std::vector<Integer> expected{1, 1, 4, 2, 2, 0, 0, 3};
  EXPECT_EQ(f.RowRecords(), expected);
  EXPECT_EQ(f.DC.GetRowIndexByRecordIndex(3), 7);
}

// ---- record source ---------------------------------------------------------------------------------------

namespace {
// Three records by handle; item 0 answers the handle times ten.
class TTestSource : public TcxCustomRecordSource {
  BX_CLASS(TTestSource, TcxCustomRecordSource)
public:
  std::vector<Integer> Handles{100, 200, 300};
  void LoadHandles() override {
    for (Integer h : Handles) GetProvider()->AddHandleRecord(h);
  }
  Variant GetItemValue(Integer AHandle, Integer) override { return Variant(AHandle * 10); }
  bool HasHandleIds() override { return true; }
  Variant GetHandleId(Integer AHandle) override { return Variant(AHandle); }
};
}  // namespace

TEST(cxDataControllerProvider, RecordSourceHandles) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  TTestSource source;
  f.DC.Provider()->SetRecordSource(&source);
  EXPECT_TRUE(f.DC.IsProviderMode());
  ASSERT_EQ(f.DC.GetRecordCount(), 3);
  EXPECT_EQ(f.DC.GetItemCount(), 1);  // the record-handles field is internal
  for (Integer r = 0; r < 3; ++r) {
    EXPECT_EQ(f.DC.RecordOfHandle(f.DC.HandleOfRecord(r)), r);
    EXPECT_EQ(f.DC.GetValue(r, a).AsInteger(), source.Handles[size_t(r)] * 10);
  }
  EXPECT_EQ(f.DC.RecordOfHandle(999), -1);
  EXPECT_EQ(f.DC.GetRecordId(1).AsInteger(), 200);
  EXPECT_EQ(ErrorOf([&] {
              TMemoryStream stream;
              f.DC.LoadFromStream(stream);
            }),
            "This operation is not supported in provider mode");
  f.DC.Provider()->SetRecordSource(nullptr);
  EXPECT_FALSE(f.DC.IsProviderMode());
}

namespace {
// Records the binary properties an object defines, and round-trips them.
class TRecordingFiler : public TFiler {
  BX_CLASS(TRecordingFiler, TFiler)
public:
  TRecordingFiler() : TFiler(nullptr) {}
  void DefineProperty(const String&, TReaderProc, TWriterProc, bool) override {}
  void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData, bool HasData) override {
    Names.push_back(Name);
    Stored.push_back(HasData);
    Reader = ReadData;
    Writer = WriteData;
  }
  std::vector<String> Names;
  std::vector<bool> Stored;
  TStreamProc Reader, Writer;
};
}  // namespace

TEST(cxDataControllerFilter, CriteriaPropertyStoredWithContent) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {1, 2, 3});
  TcxDataFilterCriteria* filter = f.DC.Filter();
  struct Case {
    const char* Name;
    std::function<void()> Setup;
    bool Stored;
  } cases[] = {
      {"empty AND root", [&] { filter->Clear(); }, false},
      {"empty NOT AND root", [&] { filter->Root()->SetBoolOperatorKind(fboNotAnd); }, true},
      {"one leaf", [&] {
         filter->Root()->SetBoolOperatorKind(fboAnd);
         filter->AddItem(nullptr, f.Items[0].get(), foGreater, 1, "1");
       },
       true},
  };
  for (const Case& c : cases) {
    c.Setup();
    TRecordingFiler filer;
    filter->DefineProperties(&filer);
    ASSERT_EQ(filer.Names.size(), 1u) << c.Name;
    EXPECT_EQ(filer.Names[0], "Criteria");
    EXPECT_EQ(filer.Stored[0], c.Stored) << c.Name;
  }
  // The property reads back what it wrote.
  TRecordingFiler filer;
  filter->DefineProperties(&filer);
  TMemoryStream stream;
  filer.Writer(&stream);
  TFixture g;
  g.AddItem(TcxIntegerValueType::Class());
  TRecordingFiler reader;
  g.DC.Filter()->DefineProperties(&reader);
  stream.SetPosition(0);
  reader.Reader(&stream);
  EXPECT_EQ(g.DC.Filter()->Root()->Count(), 1);
}

TEST(cxDataControllerProvider, KeyedRestoreFollowsRecordIds) {
  TFixture f;
  f.AddItem(TcxIntegerValueType::Class());
  TTestSource source;
  source.Handles = {10, 20, 30, 40, 50};
  f.DC.Provider()->SetRecordSource(&source);
  ASSERT_TRUE(f.DC.HasRecordKeys());
  f.DC.SetMultiSelect(true);
  f.DC.ChangeRowSelection(1, true);  // id 20
  f.DC.ChangeRowSelection(3, true);  // id 40
  f.DC.BeginKeyedUpdate();
  // The source reloads in another order, without id 40.
  source.Handles = {50, 20, 10, 30};
  f.DC.RefreshFieldsAndData(true);
  f.DC.EndKeyedUpdate();
  ASSERT_EQ(f.DC.GetRecordCount(), 4);
  EXPECT_EQ(f.DC.GetSelectedCount(), 1);
  EXPECT_TRUE(f.DC.IsRecordSelected(1));  // id 20 is now record 1
  EXPECT_FALSE(f.DC.IsRecordSelected(3));
}

TEST(cxDataControllerRelations, PatternAndRootMaster) {
  TFixture master;
  master.AddItem(TcxIntegerValueType::Class());
  TTestItem level;
  TcxCustomDataRelation* relation = master.DC.Relations()->Add(&level);
  TcxDataController pattern(nullptr);
  pattern.SetPatternRelation(relation, true);
  EXPECT_EQ(relation->DetailDataController(), &pattern);
  EXPECT_EQ(pattern.GetDetailMode(), 1);
  EXPECT_EQ(pattern.GetMasterDataController(), &master.DC);
  EXPECT_EQ(pattern.GetRootMasterController(), &master.DC);
  EXPECT_EQ(pattern.GetPatternController(), &pattern);
  pattern.SetMasterRelation(nullptr, -1);
  EXPECT_EQ(relation->DetailDataController(), nullptr);
  EXPECT_EQ(pattern.GetDetailMode(), 0);
  {
    TcxDataController shortLived(nullptr);
    shortLived.SetPatternRelation(relation, true);
  }
  EXPECT_EQ(relation->DetailDataController(), nullptr);  // a freed detail leaves its relation
}

TEST(cxDataControllerSort, FindRecordByFieldValues) {
  TFixture f;
  const Integer a = f.AddItem(TcxStringValueType::Class());
  const Integer b = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {"x", "y", "y", "x"});
  f.Fill(b, {1, 2, 3, 2});
  std::vector<TcxCustomDataField*> both{f.DC.GetItemField(a), f.DC.GetItemField(b)};
  EXPECT_EQ(f.DC.FindRecordByFieldValues(3, both), 3);
  EXPECT_EQ(f.DC.FindRecordByFieldValues(2, {f.DC.GetItemField(a)}), 1);
  EXPECT_EQ(f.DC.FindRecordByFieldValues(3, {f.DC.GetItemField(b)}), 1);
  EXPECT_EQ(f.DC.FindRecordByFieldValues(0, {}), -1);
}

TEST(cxDataControllerSort, EditedRecordRulesWithCopiedKeys) {
  // The edited record keeps its place the same way whichever sort runs.
  TcxDataController fast(nullptr);
  TPlainCompareController plain(nullptr);
  TTestItem item;
  for (TcxCustomDataController* dc : {static_cast<TcxCustomDataController*>(&fast), static_cast<TcxCustomDataController*>(&plain)}) {
    dc->AddItemField(&item)->ChangeValueType(TcxIntegerValueType::Class());
    dc->SetRecordCount(6);
    for (Integer r = 0; r < 6; ++r) dc->SetValue(r, 0, Variant((r * 7) % 6));
    dc->ChangeSortOrder(0, soAscending);
  }
  for (Integer row : {0, 3, 5}) {
    std::vector<Integer> results[2];
    Integer k = 0;
    for (TcxCustomDataController* dc : {static_cast<TcxCustomDataController*>(&fast), static_cast<TcxCustomDataController*>(&plain)}) {
      dc->FocusRow(row);
      dc->SetEditValue(0, Variant(100), evkValue);
      for (Integer i = 0; i < dc->GetRowCount(); ++i) results[k].push_back(dc->GetRowInfo(i).RecordIndex);
      dc->Cancel();
      ++k;
    }
    EXPECT_EQ(results[0], results[1]) << row;
  }
}

TEST(cxDataControllerRows, EditedRecordStaysVisibleUnderFilter) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {5, 6, 7});
  f.DC.Filter()->AddItem(nullptr, f.Items[0].get(), foGreater, 4, "4");
  f.DC.Filter()->SetActive(true);
  f.DC.FocusRow(1);
  ASSERT_TRUE(f.DC.SetEditValue(a, 0, evkValue));  // no longer matches
  EXPECT_EQ(f.DC.GetRowCount(), 3);
  EXPECT_EQ(f.DC.GetFocusedRecordIndex(), 1);
  f.DC.Post();  // now filtered out: the top row takes the focus
  EXPECT_EQ(f.RowRecords(), (std::vector<Integer>{0, 2}));
  EXPECT_EQ(f.DC.GetFocusedRowIndex(), 0);
}

TEST(cxDataControllerSelection, SelectedGroupRowSurvivesRegrouping) {
  TFixture f;
  const Integer g = f.AddItem(TcxStringValueType::Class());
  const Integer v = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(g, {"A", "B", "A"});
  f.Fill(v, {1, 2, 3});
  f.DC.ChangeGroupIndex(g, 0);
  f.DC.SetMultiSelect(true);
  f.DC.ChangeRowSelection(1, true);  // group B
  ASSERT_EQ(f.DC.GetSelectedCount(), 1);
  // A data change regroups the same levels: B is still selected.
  f.DC.SetValue(0, g, "C");
  ASSERT_EQ(f.DC.GetRowCount(), 3);  // A, B, C
  EXPECT_EQ(f.DC.GetSelectedCount(), 1);
  EXPECT_TRUE(f.DC.IsRowSelected(1));
  EXPECT_EQ(f.DC.GetValue(f.DC.GetRowInfo(1).RecordIndex, g).AsString(), "B");
}

// ---- detail controllers ----------------------------------------------------------------------------

namespace {

class TDetailHolder : public TObject {
  BX_CLASS(TDetailHolder, TObject)
public:
  std::unique_ptr<TcxCustomDataController> Detail;
};

class TSyncProvider : public TcxCustomDataProvider {
public:
  using TcxCustomDataProvider::TcxCustomDataProvider;
  bool IsSyncMode() const override { return Sync; }
  bool Sync = false;
};

// A controller that makes a detail controller (with two records) for each master record asked.
class TMasterController : public TcxCustomDataController {
public:
  explicit TMasterController(TObject* AChildLevel = nullptr)
      : TcxCustomDataController(nullptr), FChildLevel(AChildLevel) {
    SetActive(true);  // after construction, so that the provider is ours
    AddItemField(&FItem)->ChangeValueType(TcxIntegerValueType::Class());
  }
  TObject* CreateDetailLinkObject(TcxCustomDataRelation* ARelation, Integer ARecordIndex) override {
    auto holder = std::make_unique<TDetailHolder>();
    auto* detail = new TMasterController();
    holder->Detail.reset(detail);
    detail->SetMasterRelation(ARelation, ARecordIndex);
    detail->SetRecordCount(2);
    if (FChildLevel) detail->Relations()->Add(FChildLevel);
    return holder.release();
  }
  TcxCustomDataController* GetDetailDataControllerOf(TObject* AObject) override {
    auto* holder = dynamic_cast<TDetailHolder*>(AObject);
    return holder ? holder->Detail.get() : nullptr;
  }
  void LeaveEditState() override {
    ++Leaves;
    if (SyncProbe) SawSync = SyncProbe->IsDetailSyncing();
  }
  bool FocusesDetailsWithMaster() const override { return SyncDetails; }
  TSyncProvider* SyncProvider() { return static_cast<TSyncProvider*>(Provider()); }
  Integer Leaves = 0;
  bool SyncDetails = false;
  TcxCustomDataController* SyncProbe = nullptr;
  bool SawSync = false;

protected:
  TcxCustomDataProvider* CreateProvider() override { return new TSyncProvider(this); }

private:
  TTestItem FItem;
  TObject* FChildLevel;
};

}  // namespace

TEST(cxDataControllerRelations, DetailsLeaveEditAndFollowMasterFocus) {
  TMasterController master;
  master.SetRecordCount(3);
  TTestItem level;
  TcxCustomDataRelation* relation = master.Relations()->Add(&level);
  TMasterController pattern;
  pattern.SetPatternRelation(relation, true);
  auto* d0 = static_cast<TMasterController*>(master.GetDetailDataController(0, 0));
  auto* d1 = static_cast<TMasterController*>(master.GetDetailDataController(1, 0));
  ASSERT_NE(d0, nullptr);
  ASSERT_NE(d1, nullptr);
  EXPECT_EQ(d1->GetMasterRecordIndex(), 1);
  EXPECT_EQ(d1->GetDetailMode(), 2);

  // Moving the master's focus closes the edits of every existing detail.
  master.FocusRow(0);
  const Integer before0 = d0->Leaves, before1 = d1->Leaves;
  master.FocusRow(0);  // no move: nothing
  EXPECT_EQ(d0->Leaves, before0);
  master.FocusRow(2);
  EXPECT_EQ(d0->Leaves, before0 + 1);
  EXPECT_EQ(d1->Leaves, before1 + 1);

  // Outside sync mode the detail's focus is left alone.
  ASSERT_EQ(d1->GetFocusedRowIndex(), -1);
  master.FocusRow(1);
  EXPECT_EQ(d1->GetFocusedRowIndex(), -1);

  // In sync mode, a detail of the newly focused record without focus takes its first row, with
  // the master's detail-sync flag set meanwhile.
  master.SyncProvider()->Sync = true;
  master.SyncDetails = true;
  master.FocusRow(0);
  d1->SyncProbe = &master;
  d1->Leaves = 0;
  master.FocusRow(1);
  EXPECT_EQ(d1->GetFocusedRowIndex(), 0);
  EXPECT_FALSE(master.IsDetailSyncing());
  // A detail that has a focused row keeps it.
  d1->FocusRow(1);
  master.FocusRow(0);
  master.FocusRow(1);
  EXPECT_EQ(d1->GetFocusedRowIndex(), 1);
  EXPECT_EQ(d0->GetFocusedRowIndex(), 0);
}

TEST(cxDataControllerRelations, ForEachDetailControllerWalksTheRelationPath) {
  TTestItem level1, level2;
  TMasterController master(&level2);
  master.SetRecordCount(3);
  TcxCustomDataRelation* rel1 = master.Relations()->Add(&level1);
  TMasterController pattern1;
  pattern1.SetPatternRelation(rel1, true);
  TcxCustomDataRelation* rel2 = pattern1.Relations()->Add(&level2);
  TMasterController pattern2;
  pattern2.SetPatternRelation(rel2, true);

  TcxCustomDataController* d0 = master.GetDetailDataController(0, 0);
  TcxCustomDataController* d2 = master.GetDetailDataController(2, 0);
  ASSERT_TRUE(d0 && d2);
  ASSERT_EQ(d0->Relations()->Count(), 1);
  ASSERT_EQ(d0->GetPatternController(), &pattern1);
  ASSERT_NE(d0->Relations()->GetDetailObject(0), nullptr);
  ASSERT_NE(d0->GetDetailLinkObject(0, 0), nullptr);
  TcxCustomDataController* dd00 = d0->GetDetailDataController(0, 0);
  TcxCustomDataController* dd01 = d0->GetDetailDataController(1, 0);
  TcxCustomDataController* dd21 = d2->GetDetailDataController(1, 0);
  ASSERT_TRUE(dd00 && dd01 && dd21);
  EXPECT_EQ(dd21->GetRootMasterController(), &master);

  auto collect = [](TcxCustomDataController* AFrom, TcxCustomDataRelation* ARelation) {
    std::vector<TcxCustomDataController*> found;
    Integer tag = 7;
    AFrom->ForEachDetailController(
        ARelation,
        [&](TcxCustomDataController* ADetail, void* AData) {
          EXPECT_EQ(*static_cast<Integer*>(AData), 7);
          found.push_back(ADetail);
        },
        &tag);
    return found;
  };
  EXPECT_EQ(collect(&master, rel1), (std::vector<TcxCustomDataController*>{d0, d2}));
  // From any controller the walk starts at the root master.
  EXPECT_EQ(collect(dd01, rel2), (std::vector<TcxCustomDataController*>{dd00, dd01, dd21}));
  EXPECT_EQ(collect(&pattern2, rel2), (std::vector<TcxCustomDataController*>{dd00, dd01, dd21}));
  EXPECT_TRUE(collect(&master, nullptr).empty());
}

TEST(cxDataControllerRelations, UpdateDetailMarkers) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {1, 2, 3});
  TTestItem level;
  TcxCustomDataRelation* relation = f.DC.Relations()->Add(&level);
  TcxDataController pattern(nullptr);
  pattern.SetPatternRelation(relation, true);
  f.DC.UpdateDetailMarkers();
  TcxDetailObject* d = f.DC.Relations()->GetDetailObject(2);
  ASSERT_NE(d, nullptr);
  d->SetLinkObject(0, new TObject);
  f.Log.Clear();
  f.DC.UpdateDetailMarkers();
  EXPECT_EQ(f.Log.Count("TcxLayoutChangedInfo"), 0);  // nothing marked
  d->GetInfo(0)->Changed = true;
  f.DC.UpdateDetailMarkers();
  EXPECT_EQ(f.Log.Count("TcxLayoutChangedInfo"), 1);
  EXPECT_FALSE(d->GetInfo(0)->Changed);
  f.DC.UpdateDetailMarkers();
  EXPECT_EQ(f.Log.Count("TcxLayoutChangedInfo"), 1);
}

TEST(cxDataControllerRelations, KeyedUpdateKeepsExpandedDetailsByKey) {
  TMasterController master;
  TTestSource source;
  source.Handles = {10, 20, 30, 40, 50};
  master.Provider()->SetRecordSource(&source);
  ASSERT_TRUE(master.HasRecordKeys());
  TTestItem level1, level2;
  TcxCustomDataRelation* rel1 = master.Relations()->Add(&level1);
  TcxCustomDataRelation* rel2 = master.Relations()->Add(&level2);
  TMasterController pattern1, pattern2;
  pattern1.SetPatternRelation(rel1, true);
  pattern2.SetPatternRelation(rel2, true);
  ASSERT_TRUE(master.ChangeDetailExpanding(1, true));  // id 20
  ASSERT_TRUE(master.ChangeDetailExpanding(3, true));  // id 40
  master.ChangeDetailActiveRelationIndex(3, 1);
  ASSERT_NE(master.GetDetailDataController(3, 1), nullptr);
  master.SetMultiSelect(true);
  master.ChangeRowSelection(3, true);

  master.BeginKeyedUpdate();
  source.Handles = {50, 40, 10, 30};  // id 20 has gone, id 40 is now record 1
  master.RefreshFieldsAndData(true);
  master.EndKeyedUpdate();

  ASSERT_EQ(master.GetRecordCount(), 4);
  std::vector<bool> expanded;
  for (Integer r = 0; r < 4; ++r) expanded.push_back(master.IsDetailExpanded(r));
  EXPECT_EQ(expanded, (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(master.GetDetailActiveRelationIndex(1), 1);
  EXPECT_TRUE(master.IsRecordSelected(1));
  EXPECT_EQ(master.GetSelectedCount(), 1);
}

TEST(cxDataControllerSelection, SaveObjectSavesNothingWithoutRecordKeys) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {1, 2, 3});
  f.DC.SetMultiSelect(true);
  f.DC.ChangeRowSelection(2, true);
  TcxSaveObject saved;
  saved.Save(&f.DC);
  EXPECT_EQ(saved.SelectedKeys()->Count(), 0);
  EXPECT_EQ(saved.DetailKeys()->Count(), 0);
  f.DC.SetRecordCount(2);  // the selected record goes
  saved.Restore(&f.DC);
  EXPECT_EQ(f.DC.GetSelectedCount(), 0);
}

// ---- interface and actions ---------------------------------------------------------------------------

namespace {
struct IcxTestNavigatorSource {
  virtual ~IcxTestNavigatorSource() = default;
  virtual Integer RecordCountForNavigator() = 0;
};

class TNavigableController : public TcxDataController, public IcxTestNavigatorSource {
public:
  TNavigableController() : TcxDataController(nullptr) {}
  Integer RecordCountForNavigator() override { return GetRecordCount(); }
  bool ExecuteAction(TBasicAction* AAction) override {
    Executed.push_back(AAction);
    return true;
  }
  std::vector<TBasicAction*> Executed;
};
}  // namespace

TEST(cxDataControllerCore, InterfaceQueriesAndActions) {
  TcxDataController plain(nullptr);
  IcxTestNavigatorSource* source = nullptr;
  EXPECT_FALSE(plain.QueryInterface(source));
  EXPECT_EQ(source, nullptr);
  // Not reference counted: any number of releases leaves it alive.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(plain._AddRef(), -1);
    EXPECT_EQ(plain._Release(), -1);
  }
  EXPECT_EQ(plain._Release(), -1);
  EXPECT_EQ(plain.GetRecordCount(), 0);
  EXPECT_FALSE(plain.ExecuteAction(nullptr));
  EXPECT_FALSE(plain.UpdateAction(nullptr));

  TNavigableController navigable;
  navigable.SetRecordCount(4);
  TcxCustomDataController* base = &navigable;
  ASSERT_TRUE(base->QueryInterface(source));
  EXPECT_EQ(source->RecordCountForNavigator(), 4);
  EXPECT_TRUE(base->ExecuteAction(nullptr));
  EXPECT_FALSE(base->UpdateAction(nullptr));
  EXPECT_EQ(navigable.Executed.size(), 1u);
}

TEST(cxDataControllerProvider, KeyedReloadKeepsGroupExpansionByValue) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  TTestSource source;
  source.Handles = {10, 20, 30, 40};
  f.DC.Provider()->SetRecordSource(&source);
  f.DC.SetOptions(f.DC.GetOptions() | dcoKeepGroupExpansion);
  f.DC.ChangeGroupIndex(a, 0);
  f.DC.FullCollapse();
  ASSERT_EQ(f.DC.GetRowCount(), 4);
  ASSERT_TRUE(f.DC.ChangeExpanding(1, true, false));  // the group of 200
  f.DC.SetMultiSelect(true);
  f.DC.ChangeRowSelection(2, true);  // its record
  f.DC.BeginKeyedUpdate();
  source.Handles = {40, 20, 30, 10};
  f.DC.RefreshFieldsAndData(true);
  f.DC.EndKeyedUpdate();
  ASSERT_EQ(f.DC.GetRowCount(), 5);
  // Groups sort by value: 100, 200 (expanded, with its record), 300, 400.
  EXPECT_EQ(f.DC.GetValue(f.DC.GetRowInfo(1).RecordIndex, a).AsInteger(), 200);
  EXPECT_EQ(f.DC.GetRowInfo(2).Level, 1);
  EXPECT_EQ(f.DC.GetRowInfo(2).RecordIndex, 1);
  EXPECT_TRUE(f.DC.IsRecordSelected(1));
}

namespace {
// Makes nothing on its first attempt, then a plain link object; reports what the probe knew.
class TSecondTryController : public TcxDataController {
public:
  TSecondTryController() : TcxDataController(nullptr) {}
  TObject* CreateDetailLinkObject(TcxCustomDataRelation*, Integer) override {
    ++Attempts;
    ProbeKnew = Probe && Probe->IsCreatingLinkObject();
    return Attempts == 1 ? nullptr : new TObject;
  }
  Integer Attempts = 0;
  TcxCustomDataController* Probe = nullptr;
  bool ProbeKnew = false;
};
}  // namespace

TEST(cxDataControllerRelations, LinkObjectIsTriedOnceMore) {
  // master -> level 1 (pattern1) -> level 2 (pattern2); the detail of master record 0 makes
  // the link objects of level 2.
  TcxDataController master(nullptr);
  master.SetRecordCount(1);
  TTestItem level1, level2;
  TcxCustomDataRelation* rel1 = master.Relations()->Add(&level1);
  TcxDataController pattern1(nullptr), pattern2(nullptr);
  pattern1.SetPatternRelation(rel1, true);
  pattern2.SetPatternRelation(pattern1.Relations()->Add(&level2), true);
  TSecondTryController detail;
  detail.SetMasterRelation(rel1, 0);
  detail.SetRecordCount(2);
  detail.Relations()->Add(&level2);
  ASSERT_EQ(detail.GetPatternController(), &pattern1);
  detail.Probe = &pattern1;
  TObject* link = detail.GetDetailLinkObject(1, 0);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(detail.Attempts, 2);
  EXPECT_TRUE(detail.ProbeKnew);  // the level's pattern knew a detail was being made
  EXPECT_FALSE(pattern1.IsCreatingLinkObject());
  EXPECT_FALSE(detail.IsCreatingLinkObject());
  EXPECT_EQ(detail.GetDetailLinkObject(1, 0), link);  // stored: made once
  EXPECT_EQ(detail.Attempts, 2);
}

TEST(cxDataControllerRelations, RecordDetailReadsThePatternsSource) {
  TcxDataController master(nullptr);
  master.SetRecordCount(2);
  TTestItem level, column;
  TcxCustomDataRelation* relation = master.Relations()->Add(&level);
  TcxDataController pattern(nullptr);
  pattern.AddItemField(&column)->ChangeValueType(TcxIntegerValueType::Class());
  TTestSource source;
  pattern.Provider()->SetRecordSource(&source);
  pattern.SetPatternRelation(relation, true);
  EXPECT_EQ(pattern.Provider()->RecordSource(), &source);  // the template keeps its source
  {
    TcxDataController detail(nullptr);
    detail.AddItemField(&column)->ChangeValueType(TcxIntegerValueType::Class());
    detail.SetMasterRelation(relation, 1);
    EXPECT_EQ(detail.Provider()->RecordSource(), &source);
    EXPECT_EQ(detail.GetRecordCount(), 3);
    detail.SetMasterRelation(nullptr, -1);
    EXPECT_EQ(detail.Provider()->RecordSource(), nullptr);
    detail.SetMasterRelation(relation, 0);
  }  // a freed detail leaves the source and the relation
  EXPECT_EQ(pattern.Provider()->RecordSource(), &source);
}

// ---- parts, services and loading through the provider ------------------------------------------------

namespace {

class TPartsProvider : public TcxCustomDataProvider {
  BX_CLASS(TPartsProvider, TcxCustomDataProvider)
public:
  using TOwnerType = TcxCustomDataController;
  explicit TPartsProvider(TcxCustomDataController* AController) : TcxCustomDataProvider(AController) {}
};

class TPartsSearch : public TcxDataControllerSearch {
  BX_CLASS(TPartsSearch, TcxDataControllerSearch)
public:
  using TOwnerType = TcxCustomDataController;
  explicit TPartsSearch(TcxCustomDataController* AController) : TcxDataControllerSearch(AController) {}
};

// Active from its (base) constructor; its parts are still made from its own classes.
class TPartsController : public TcxDataController {
public:
  TPartsController() : TcxDataController(nullptr) {}
  TClass GetProviderClass() const override { return TPartsProvider::StaticClass(); }
  TClass GetSearchClass() const override { return TPartsSearch::StaticClass(); }
  void DoUpdateData() override { ++EditorValuesPulled; }
  Integer EditorValuesPulled = 0;
};

Integer SortingHookCalls = 0;

}  // namespace

TEST(cxDataControllerCore, PartsMadeFromTheirClasses) {
  TPartsController dc;
  EXPECT_TRUE(dc.Active());
  EXPECT_EQ(dc.Provider()->ClassType(), TPartsProvider::StaticClass());
  EXPECT_EQ(dc.Search()->ClassType(), TPartsSearch::StaticClass());
  EXPECT_EQ(dc.Summary()->ClassType(), TcxDataSummary::StaticClass());
  EXPECT_EQ(dc.Filter()->ClassType(), TcxDataFilterCriteria::StaticClass());
  EXPECT_EQ(dc.GetSelectionClass(), TcxDataSelection::StaticClass());

  // UpdateData pulls a pending editor value only while a value of the edited record changes.
  TTestItem item;
  dc.AddItemField(&item)->ChangeValueType(TcxIntegerValueType::Class());
  dc.SetRecordCount(2);
  dc.UpdateData();
  EXPECT_EQ(dc.EditorValuesPulled, 0);
  dc.FocusRow(0);
  ASSERT_TRUE(dc.BeginItemEdit(0));
  dc.UpdateData();
  EXPECT_EQ(dc.EditorValuesPulled, 1);
  EXPECT_EQ(dc.GetEditState() & 3, 2);  // editing, nothing posted
}

TEST(cxDataControllerCore, ServicesUnderTheControlsNames) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  const Integer b = f.AddItem(TcxStringValueType::Class());
  const Integer c = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {3, 1, 2});
  f.Fill(b, {"x", "", "xy"});

  // FocusRecord (-1) removes the focus; other records are validated.
  f.DC.FocusRow(1);
  f.DC.FocusRecord(-1);
  EXPECT_EQ(f.DC.GetFocusedRowIndex(), -1);
  EXPECT_EQ(ErrorOf([&] { f.DC.FocusRecord(-2); }), "RecordIndex out of range");
  EXPECT_EQ(ErrorOf([&] { f.DC.FocusRecord(3); }), "RecordIndex out of range");

  // CanEditItem asks without starting an edit.
  EXPECT_TRUE(f.DC.CanEditItem(a));
  EXPECT_EQ(f.DC.GetEditState(), 0);
  EXPECT_EQ(ErrorOf([&] { f.DC.CanEditItem(3); }), "ItemIndex out of range");

  f.DC.ChangeValueTypeClass(c, TcxStringValueType::Class());
  EXPECT_EQ(f.DC.GetItemValueTypeClass(c), TcxStringValueType::Class());

  SortingHookCalls = 0;
  f.DC.OnSortingChanged = TcxDataControllerNotifyEvent(+[](TcxCustomDataController*) { ++SortingHookCalls; });
  EXPECT_TRUE(f.DC.OnSortingChange.Assigned());
  f.DC.ChangeSortOrder(a, soAscending);
  EXPECT_EQ(SortingHookCalls, 1);

  const TcxDataSortInfo descending{f.DC.GetItemField(a), soDescending};
  EXPECT_GT(f.DC.CompareBySortEntry(1, 0, descending), 0);  // 1 before 3, reversed
  EXPECT_EQ(f.DC.CompareBySortEntry(1, 1, descending), 0);

  // Text search: an empty text matches only an empty display text, also in a partial search.
  struct Case {
    const char* Text;
    bool Partial;
    Integer Record;
  } cases[] = {{"", true, 1}, {"", false, 1}, {"X", true, 2}, {"x", false, 0}, {"z", true, -1}};
  for (const Case& k : cases)  // rows by a: records 1, 2, 0
    EXPECT_EQ(f.DC.FindRecordByDisplayText(0, b, true, false, k.Partial, k.Text), k.Record) << k.Text << k.Partial;
}

TEST(cxDataControllerEditing, NewItemRecordIsNotSharedAfterACancel) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {1, 2});
  f.DC.SetNewItemRowSupported(true);
  f.DC.SetNewItemRowFocused(true);
  ASSERT_TRUE(f.DC.SetEditValue(a, 5, evkValue));  // an insert in the new-item row
  ASSERT_TRUE(f.DC.Provider()->IsInserting());
  f.DC.Cancel();
  EXPECT_EQ(f.DC.GetRecordCount(), 2);
  // Editing a real record makes a saved copy: the new-item record must not be that copy.
  f.DC.FocusRow(0);
  ASSERT_TRUE(f.DC.SetEditValue(a, 9, evkValue));
  const Integer saved = f.DC.Provider()->SavedRecordIndex();
  ASSERT_NE(saved, 0);
  EXPECT_NE(f.DC.GetNewItemRecordIndex(), saved);
  f.DC.Cancel();
  EXPECT_EQ(f.DC.GetValue(f.DC.GetRowInfo(0).RecordIndex, a).AsInteger(), 1);  // restored from the copy
}

namespace {

// A provider over rows kept in memory, moving like a data set: a current row, first/next and
// an end test, a reader of the current row and, in grid mode, a window of the first rows.
class TRowsProvider : public TcxCustomDataProvider {
public:
  using TcxCustomDataProvider::TcxCustomDataProvider;
  class TRowReader : public TcxValueDefReader {
  public:
    explicit TRowReader(TRowsProvider* AProvider) : FProvider(AProvider) {}
    Variant ReaderValue(TcxValueDef* ADef) override {
      auto* field = dynamic_cast<TcxCustomDataField*>(ADef->FieldLink());
      return field && field->Index() < 2 ? FProvider->Rows[FProvider->Pos][size_t(field->Index())] : Null();
    }

  private:
    TRowsProvider* FProvider;
  };
  bool IsActive() const override { return Open; }
  bool IsGridMode() const override { return Grid && !LoadAllNeeded; }
  bool IsEof() const override { return Pos >= Rows.size(); }
  void MoveFirst() override {
    TcxCustomDataProvider::MoveFirst();
    Pos = 0;
  }
  void MoveNext() override { ++Pos; }
  void SavePosition() override { FSaved = Pos; }
  void RestorePosition() override { Pos = FSaved; }
  std::unique_ptr<TcxValueDefReader> CreateReader() override { return std::make_unique<TRowReader>(this); }
  void LoadBuffer() override {
    for (size_t i = 0; i < Window && i < Rows.size(); ++i) DataController()->AppendRecordNoNotice();
  }
  Variant GetBufferValue(Integer ARecordIndex, TcxCustomDataField* AField) override {
    return Rows.at(size_t(ARecordIndex)).at(size_t(AField->Index()));
  }
  std::vector<std::vector<Variant>> Rows;
  size_t Pos = 0;
  size_t Window = 2;
  bool Open = true;
  bool Grid = false;

private:
  size_t FSaved = 0;
};

class TRowsController : public TcxCustomDataController {
public:
  TRowsController() : TcxCustomDataController(nullptr) {
    OnUpdateControl = Event<void(TcxUpdateControlInfo*)>(&Log, &TNoticeLog::Handle);
    for (TTestItem& item : FItems) AddItemField(&item);
    GetItemField(0)->ChangeValueType(TcxIntegerValueType::Class());
    GetItemField(1)->ChangeValueType(TcxStringValueType::Class());
  }
  TRowsProvider* Rows() { return static_cast<TRowsProvider*>(Provider()); }
  // The data set was opened anew: the fields and records are read again.
  void Reload() {
    ResetStorage();
    DoLayoutChanged(2);
  }
  bool AppendsThroughSource() const override { return ThroughSource; }
  bool ThroughSource = false;
  std::vector<Integer> Column0() {
    std::vector<Integer> result;
    for (Integer r = 0; r < GetRecordCount(); ++r) result.push_back(GetValue(r, 0).AsInteger());
    return result;
  }
  TNoticeLog Log;

protected:
  TcxCustomDataProvider* CreateProvider() override { return new TRowsProvider(this); }

private:
  TTestItem FItems[2];
};

}  // namespace

TEST(cxDataControllerUpdate, LoadsThroughTheProvidersReader) {
  TRowsController dc;
  dc.Rows()->Rows = {{Variant(1), Variant("a")}, {Variant(2), Variant("b")}, {Variant(3), Variant("a")}};
  dc.Rows()->Pos = 1;
  dc.Reload();
  EXPECT_EQ(dc.Column0(), (std::vector<Integer>{1, 2, 3}));
  EXPECT_EQ(dc.GetValue(1, 1).AsString(), "b");
  EXPECT_EQ(dc.Rows()->Pos, 1u);  // the data set's position is restored
  EXPECT_EQ(dc.GetRowCount(), 3);
  EXPECT_GE(dc.Log.Count("TcxDataChangedInfo"), 1);

  // One more record read at the data set's current row.
  dc.Rows()->Rows.push_back({Variant(4), Variant("c")});
  dc.Rows()->Pos = 3;
  dc.Log.Clear();
  EXPECT_EQ(dc.AppendSourceRecord(), 3);
  EXPECT_EQ(dc.Column0(), (std::vector<Integer>{1, 2, 3, 4}));
  ASSERT_EQ(dc.Log.DataKinds.size(), 1u);
  EXPECT_EQ(dc.Log.DataKinds[0], dckInsert);

  // Appending through the source reads the current row too.
  dc.ThroughSource = true;
  dc.Rows()->Pos = 0;
  EXPECT_EQ(dc.AppendRecord(), 4);
  EXPECT_EQ(dc.GetValue(4, 1).AsString(), "a");
  dc.ThroughSource = false;

  // A closed data set gives no records.
  dc.Rows()->Open = false;
  dc.Reload();
  EXPECT_EQ(dc.GetRecordCount(), 0);
  EXPECT_EQ(dc.GetRowCount(), 0);
}

TEST(cxDataControllerUpdate, GridModeWindowAndGroupingLoadsAll) {
  TRowsController dc;
  dc.Rows()->Rows = {{Variant(1), Variant("b")}, {Variant(2), Variant("a")}, {Variant(3), Variant("b")},
                     {Variant(4), Variant("a")}, {Variant(5), Variant("c")}};
  dc.Rows()->Grid = true;
  dc.Reload();
  ASSERT_TRUE(dc.IsGridMode());
  EXPECT_EQ(dc.Column0(), (std::vector<Integer>{1, 2}));  // the window only
  // An insert in grid mode edits the buffer's active record; the window keeps its size.
  dc.FocusRow(1);
  dc.Insert();
  EXPECT_TRUE(dc.Provider()->IsInserting());
  EXPECT_EQ(dc.Provider()->EditingRecordIndex(), 1);
  EXPECT_EQ(dc.GetRecordCount(), 2);
  dc.Provider()->ResetEditing();
  // Grouping needs every record: grid mode ends and the whole data set is read.
  dc.ChangeGroupIndex(1, 0);
  EXPECT_FALSE(dc.IsGridMode());
  EXPECT_EQ(dc.Column0(), (std::vector<Integer>{1, 2, 3, 4, 5}));
  EXPECT_EQ(dc.GetRowCount(), 3);  // groups a, b, c
  dc.ChangeGroupIndex(1, -1);
  EXPECT_TRUE(dc.IsGridMode());
  EXPECT_EQ(dc.Column0(), (std::vector<Integer>{1, 2}));
  EXPECT_EQ(dc.GetRowCount(), 2);
}

TEST(cxDataControllerRelations, DetailLinksMarkersAndMasterRecords) {
  TMasterController master;
  master.SetRecordCount(3);
  TNoticeLog log;
  master.OnUpdateControl = Event<void(TcxUpdateControlInfo*)>(&log, &TNoticeLog::Handle);
  TTestItem level;
  TcxCustomDataRelation* relation = master.Relations()->Add(&level);
  TMasterController pattern;
  pattern.SetPatternRelation(relation, true);
  TcxCustomDataController* d1 = master.GetDetailDataController(1, 0);
  ASSERT_NE(d1, nullptr);
  EXPECT_TRUE(master.HasDetailLinkObject(1, 0));
  EXPECT_FALSE(master.HasDetailLinkObject(0, 0));
  EXPECT_EQ(ErrorOf([&] { master.HasDetailLinkObject(3, 0); }), "RecordIndex out of range");

  // A change of the detail's records marks its master record: the master's layout is redrawn,
  // but not while the detail edits a record.
  log.Clear();
  d1->SetValue(0, 0, 5);
  EXPECT_EQ(log.Count("TcxLayoutChangedInfo"), 1);
  d1->FocusRow(0);
  d1->Edit();
  log.Clear();
  d1->SetValue(1, 0, 6);
  EXPECT_EQ(log.Count("TcxLayoutChangedInfo"), 0);
  d1->Cancel();

  // The detail's master record follows insertions and deletions before it.
  master.InsertRecord(0);
  EXPECT_EQ(d1->GetMasterRecordIndex(), 2);
  EXPECT_TRUE(master.HasDetailLinkObject(2, 0));
  master.DeleteRecord(0);
  EXPECT_EQ(d1->GetMasterRecordIndex(), 1);
  master.InsertRecord(0);
  master.DeleteRecordList({0, 3});
  EXPECT_EQ(d1->GetMasterRecordIndex(), 1);
  EXPECT_EQ(master.GetDetailDataController(1, 0), d1);

  log.Clear();
  master.ReleaseDetailLinkObject(1, 0);  // frees d1
  EXPECT_FALSE(master.HasDetailLinkObject(1, 0));
  EXPECT_EQ(log.Count("TcxLayoutChangedInfo"), 1);
  log.Clear();
  master.ReleaseDetailLinkObject(1, 0);  // nothing to release: no notice
  EXPECT_EQ(log.Count("TcxLayoutChangedInfo"), 0);

  // A level's pattern whose data source changed drops the details made from it.
  ASSERT_NE(master.GetDetailDataController(0, 0), nullptr);
  ASSERT_TRUE(master.HasDetailLinkObject(0, 0));
  pattern.DataSourceChanged();
  EXPECT_FALSE(master.HasDetailLinkObject(0, 0));
}

namespace {
// Follows a data set's current record in sync mode.
class TSyncIndexProvider : public TcxCustomDataProvider {
public:
  using TcxCustomDataProvider::TcxCustomDataProvider;
  bool IsSyncMode() const override { return true; }
  bool IsActive() const override { return true; }
  Integer GetSyncRecordIndex() const override { return Current; }
  Integer Current = -1;
};

class TSyncIndexController : public TcxCustomDataController {
public:
  TSyncIndexController() : TcxCustomDataController(nullptr) {}

protected:
  TcxCustomDataProvider* CreateProvider() override { return new TSyncIndexProvider(this); }
};

// Removes a handle and tells its provider that everything changed (the records are read again).
class TRemovingSource : public TTestSource {
public:
  void RemoveHandle(Integer AHandle) override {
    std::erase(Handles, AHandle);
    GetProvider()->SourceDataChanged(dckAll, -1, -1);
  }
};
}  // namespace

TEST(cxDataControllerUpdate, ScrolledDataSetMovesTheFocusInSyncMode) {
  TSyncIndexController dc;
  TTestItem item;
  dc.AddItemField(&item)->ChangeValueType(TcxIntegerValueType::Class());
  dc.SetRecordCount(3);
  auto* provider = static_cast<TSyncIndexProvider*>(dc.Provider());
  EXPECT_EQ(dc.GetCurrentRecordIndex(), -1);
  provider->Current = 2;
  dc.DoDataScrolled();
  EXPECT_EQ(dc.GetFocusedRecordIndex(), 2);
  provider->Current = 1;
  dc.DoDataScrolled();
  EXPECT_EQ(dc.GetFocusedRecordIndex(), 1);
  EXPECT_EQ(dc.GetFocusedRowIndex(), 1);
}

TEST(cxDataControllerProvider, SourceDeletionKeepsExpandedDetailsByKey) {
  TFixture f;
  f.AddItem(TcxIntegerValueType::Class());
  TRemovingSource source;
  source.Handles = {10, 20, 30, 40};
  f.DC.Provider()->SetRecordSource(&source);
  TTestItem level;
  TcxCustomDataRelation* relation = f.DC.Relations()->Add(&level);
  TcxDataController pattern(nullptr);
  pattern.SetPatternRelation(relation, true);
  ASSERT_TRUE(f.DC.ChangeDetailExpanding(3, true));  // id 40
  f.DC.FocusRow(0);                                  // id 10
  f.DC.DeleteFocused();                              // the source reads its records again
  ASSERT_EQ(f.DC.GetRecordCount(), 3);
  EXPECT_EQ(f.DC.GetRecordId(2).AsInteger(), 40);
  EXPECT_TRUE(f.DC.IsDetailExpanded(2));
  EXPECT_FALSE(f.DC.IsDetailExpanded(0));
}

namespace {
Integer DataChangeCalls = 0;
}  // namespace

TEST(cxDataControllerNotices, HeldBackWhileLoadingAndOptionsUnchanged) {
  TComponent owner(nullptr);
  TcxDataController dc(&owner);
  TTestItem item;
  dc.AddItemField(&item)->ChangeValueType(TcxIntegerValueType::Class());
  dc.SetRecordCount(2);
  DataChangeCalls = 0;
  dc.OnDataChange = TcxDataControllerNotifyEvent(+[](TcxCustomDataController*) { ++DataChangeCalls; });
  owner.IncludeState(csLoading);
  dc.SetValue(0, 0, 5);
  EXPECT_EQ(DataChangeCalls, 0);  // held back while the owner reads its form
  owner.ExcludeState(csLoading);
  dc.AfterLoad();
  EXPECT_EQ(DataChangeCalls, 1);
  dc.AfterLoad();  // nothing more held back
  EXPECT_EQ(DataChangeCalls, 1);

  TNoticeLog log;
  dc.OnUpdateControl = Event<void(TcxUpdateControlInfo*)>(&log, &TNoticeLog::Handle);
  dc.SetOptions(dc.GetOptions());
  EXPECT_TRUE(log.Kinds.empty());
  dc.SetOptions(dc.GetOptions() | dcoCaseInsensitive);  // another set rebuilds the rows
  EXPECT_EQ(log.Count("TcxDataChangedInfo"), 1);
}

TEST(cxDataControllerFilter, FurtherFiltersLeaveTheirListAndDropRemovedFields) {
  TFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(a, {1, 2, 3});
  TcxDataFilterCriteria* first = f.DC.AddFilter();
  TcxDataFilterCriteria* second = f.DC.AddFilter();
  ASSERT_EQ(f.DC.Filters()->Count(), 2);
  EXPECT_EQ(f.DC.Filters()->Items(1), second);
  // A further filter does not filter the rows.
  second->AddItem(nullptr, f.Items[0].get(), foEqual, 2, "2");
  second->SetActive(true);
  EXPECT_EQ(f.DC.GetRowCount(), 3);
  EXPECT_TRUE(second->IsRecordMatch(1));
  EXPECT_FALSE(second->IsRecordMatch(0));
  delete first;  // a freed filter leaves the list
  ASSERT_EQ(f.DC.Filters()->Count(), 1);
  f.DC.Filter()->AddItem(nullptr, f.Items[0].get(), foEqual, 2, "2");
  f.DC.Filter()->SetActive(true);
  EXPECT_EQ(f.DC.GetRowCount(), 1);
  EXPECT_NE(f.DC.Filter()->FindItemByItemLink(f.Items[0].get()), nullptr);
  f.DC.RemoveItem(f.Items[0].get());  // the leaves of every filter go with the field
  EXPECT_TRUE(second->IsEmpty());
  EXPECT_TRUE(f.DC.Filter()->IsEmpty());
  EXPECT_EQ(f.DC.GetRowCount(), 3);
  f.DC.Filters()->Clear();
  EXPECT_EQ(f.DC.Filters()->Count(), 0);
}

namespace {

// A handler of the insert's events that frees the controller: the insert stops quietly.
struct TFreeingInsertHandler {
  TcxDataController* Controller = nullptr;
  std::string FreeOn;
  std::vector<std::string> Heard;
  void Free(const char* AEvent) {
    Heard.push_back(AEvent);
    if (FreeOn == AEvent && Controller) {
      delete Controller;
      Controller = nullptr;
    }
  }
  void Inserting(TcxCustomDataController*) { Free("inserting"); }
  void Created(TcxCustomDataController*, Integer) { Free("created"); }
  void Inserted(TcxCustomDataController*) { Free("inserted"); }
};

TEST(cxDataControllerInsert, AHandlerThatFreesTheControllerEndsTheInsert) {
  const struct {
    const char* FreeOn;
    bool Append;
    const char* Heard;
  } cases[] = {{"inserting", true, "inserting"},           {"created", true, "inserting created"},
               {"inserted", true, "inserting created inserted"}, {"inserting", false, "inserting"},
               {"created", false, "inserting created"},     {"inserted", false, "inserting created inserted"}};
  for (const auto& c : cases) {
    TTestItem item;
    TFreeingInsertHandler handler;
    handler.FreeOn = c.FreeOn;
    handler.Controller = new TcxDataController(nullptr);
    handler.Controller->AddItemField(&item)->ChangeValueType(TcxStringValueType::Class());
    handler.Controller->SetRecordCount(2);
    handler.Controller->OnRecordInserting = TcxDataControllerNotifyEvent(&handler, &TFreeingInsertHandler::Inserting);
    handler.Controller->OnRecordCreated = TcxDataControllerRecordEvent(&handler, &TFreeingInsertHandler::Created);
    handler.Controller->OnRecordInserted = TcxDataControllerNotifyEvent(&handler, &TFreeingInsertHandler::Inserted);
    if (c.Append)
      handler.Controller->Append();
    else
      handler.Controller->Insert();
    std::string heard;
    for (const std::string& h : handler.Heard) heard += (heard.empty() ? "" : " ") + h;
    EXPECT_EQ(heard, c.Heard) << c.FreeOn << (c.Append ? " append" : " insert");
    EXPECT_EQ(handler.Controller, nullptr);
    delete handler.Controller;
  }
}

}  // namespace
