#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "ui/data/cxCustomData.h"
#include "ui/data/cxCustomDataRows.h"
#include "ui/data/cxCustomDataSortKeys.h"
#include "ui/data/cxData.h"

// The row model sorts and groups by stored values in linear time. These tests check its order
// against a plain comparison of the same values: column by column, nulls first (last when
// descending), ties in record order.

namespace {

class TColumnItem : public TObject {
  BX_CLASS(TColumnItem, TObject)
};

enum TKind { kInt, kFloat, kText, kDate, kLarge, kBool };

struct TCell {
  bool Null = true;
  double Number = 0;
  std::string Text;
};

struct TTable {
  TcxDataController DC{nullptr};
  std::vector<std::unique_ptr<TColumnItem>> Items;
  std::vector<TKind> Kinds;
  std::vector<std::vector<TCell>> Cells;  // [record][column]

  TTable(std::vector<TKind> AKinds, Integer ARecords, unsigned ASeed) : Kinds(std::move(AKinds)) {
    for (TKind k : Kinds) {
      Items.push_back(std::make_unique<TColumnItem>());
      TcxValueTypeClass type = k == kInt     ? TcxIntegerValueType::Class()
                               : k == kFloat ? TcxFloatValueType::Class()
                               : k == kText  ? TcxStringValueType::Class()
                               : k == kDate  ? TcxDateTimeValueType::Class()
                               : k == kLarge ? TcxLargeIntValueType::Class()
                                             : TcxBooleanValueType::Class();
      DC.AddItemField(Items.back().get())->ChangeValueType(type);
    }
    std::mt19937 random(ASeed);
    // Few distinct values so that ties and groups are common; signs, zeros of both signs and
    // texts that share prefixes or differ only in case.
    const double numbers[] = {-1e300, -7.5, -1, -0.0, 0.0, 0.25, 1, 3, 1e15, 1e300};
    const long long larges[] = {INT64_MIN, -5000000000LL, -1, 0, 1, 4294967296LL, INT64_MAX};
    const char* texts[] = {"", "a", "A", "ab", "abc", "b", "name 1", "name 10", "name 2", "\xc3\xa9t\xc3\xa9", "zz"};
    DC.BeginUpdate();
    DC.SetRecordCount(ARecords);
    Cells.assign(size_t(ARecords), std::vector<TCell>(Kinds.size()));
    for (Integer r = 0; r < ARecords; ++r)
      for (size_t c = 0; c < Kinds.size(); ++c) {
        TCell& cell = Cells[size_t(r)][c];
        if (random() % 8 == 0) continue;  // null
        cell.Null = false;
        Variant v;
        switch (Kinds[c]) {
          case kInt: cell.Number = double(Integer(random() % 21) - 10); v = Integer(cell.Number); break;
          case kFloat: cell.Number = numbers[random() % 10]; v = cell.Number; break;
          case kDate: cell.Number = 45000.0 + double(random() % 5) - 0.5; v = Variant::FromDateTime(cell.Number); break;
          case kLarge: {
            const long long x = larges[random() % 7];
            cell.Number = double(x);
            cell.Text = std::to_string(x);  // exact order for the oracle
            v = Variant(x);
            break;
          }
          case kBool: cell.Number = double(random() % 2); v = cell.Number != 0; break;
          case kText: cell.Text = texts[random() % 11]; v = cell.Text; break;
        }
        DC.SetValue(r, Integer(c), v);
      }
    DC.EndUpdate();
  }

  int CompareCells(size_t AColumn, const TCell& a, const TCell& b) const {
    if (a.Null || b.Null) return a.Null == b.Null ? 0 : (a.Null ? -1 : 1);
    if (Kinds[AColumn] == kText) return a.Text < b.Text ? -1 : (b.Text < a.Text ? 1 : 0);
    if (Kinds[AColumn] == kLarge) {
      const long long x = std::stoll(a.Text), y = std::stoll(b.Text);
      return x < y ? -1 : (y < x ? 1 : 0);
    }
    return a.Number < b.Number ? -1 : (b.Number < a.Number ? 1 : 0);
  }

  // The expected record order for columns with their directions.
  std::vector<Integer> Expected(const std::vector<std::pair<Integer, bool>>& AColumns) const {
    std::vector<Integer> order(Cells.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = Integer(i);
    std::sort(order.begin(), order.end(), [&](Integer a, Integer b) {
      for (const auto& [column, descending] : AColumns) {
        int r = CompareCells(size_t(column), Cells[size_t(a)][size_t(column)], Cells[size_t(b)][size_t(column)]);
        if (descending) r = -r;
        if (r != 0) return r < 0;
      }
      return a < b;
    });
    return order;
  }

  std::vector<Integer> DataRows() {
    std::vector<Integer> result;
    for (Integer row = 0; row < DC.GetRowCount(); ++row) {
      const TcxRowInfo info = DC.GetRowInfo(row);
      if (info.Level == DC.GetGroupingFieldCount()) result.push_back(info.RecordIndex);
    }
    return result;
  }
};

}  // namespace

TEST(cxDataControllerSortKeys, OrderMatchesValueComparison) {
  struct TCase {
    std::vector<TKind> Kinds;
    std::vector<std::pair<Integer, bool>> Sort;  // column, descending
  };
  const TCase cases[] = {
      {{kInt}, {{0, false}}},
      {{kInt}, {{0, true}}},
      {{kFloat}, {{0, false}}},
      {{kFloat}, {{0, true}}},
      {{kText}, {{0, false}}},
      {{kText}, {{0, true}}},
      {{kDate, kLarge}, {{1, false}, {0, true}}},
      {{kText, kInt, kFloat}, {{0, true}, {1, false}, {2, true}}},
      {{kBool, kText}, {{0, false}, {1, false}}},
  };
  unsigned seed = 1;
  for (const TCase& c : cases) {
    for (const Integer count : {1, 2, 17, 700}) {
      TTable t(c.Kinds, count, seed++);
      t.DC.BeginUpdate();
      for (const auto& [column, descending] : c.Sort) t.DC.ChangeSortOrder(column, descending ? soDescending : soAscending);
      t.DC.EndUpdate();
      EXPECT_EQ(t.DataRows(), t.Expected(c.Sort)) << "seed " << seed - 1 << ", " << count << " records";
    }
  }
}

TEST(cxDataControllerSortKeys, GroupsBreakWhereValuesChange) {
  TTable t({kText, kFloat, kInt}, 400, 99);
  t.DC.BeginUpdate();
  t.DC.ChangeGroupIndex(0, 0);
  t.DC.ChangeGroupIndex(1, 1);
  t.DC.ChangeSortOrder(2, soDescending);
  t.DC.EndUpdate();
  t.DC.FullExpand();
  const std::vector<Integer> expected = t.Expected({{0, false}, {1, false}, {2, true}});
  EXPECT_EQ(t.DataRows(), expected);
  // Before each data row come group rows for every level from the first one whose value differs
  // from the previous record's (-0 and +0 are one group).
  std::vector<Integer> levels;
  for (size_t i = 0; i < expected.size(); ++i) {
    Integer from = 0;
    if (i > 0) {
      from = 2;
      for (Integer c = 0; c < 2 && from == 2; ++c)
        if (t.CompareCells(size_t(c), t.Cells[size_t(expected[i - 1])][size_t(c)], t.Cells[size_t(expected[i])][size_t(c)]) != 0)
          from = c;
    }
    for (Integer level = from; level < 2; ++level) levels.push_back(level);
    levels.push_back(2);
  }
  std::vector<Integer> actual;
  for (Integer row = 0; row < t.DC.GetRowCount(); ++row) actual.push_back(t.DC.GetRowInfo(row).Level);
  EXPECT_EQ(actual, levels);
}

TEST(cxDataControllerSortKeys, SorterRefusesListsItCannotOrder) {
  TTable t({kInt}, 5, 7);
  TcxOrderKeySorter sorter;
  TcxValueDef* def = t.DC.Fields()->Items(0)->EffectiveValueDef();
  const std::vector<TcxOrderKeyColumn> columns{{def->ValueTypeClass(), def->Offset(), false}};
  for (std::vector<Integer> list : {std::vector<Integer>{0, 1, 1}, std::vector<Integer>{0, 5}, std::vector<Integer>{-1, 2}}) {
    const std::vector<Integer> before = list;
    EXPECT_FALSE(sorter.Sort(list, *t.DC.DataStorage(), columns));
    EXPECT_EQ(list, before);
  }
  // A type without order keys is left to the comparison sort.
  EXPECT_FALSE(cxCanSortByOrderKeys({{TcxVariantValueType::Class(), def->Offset(), false}}));
  // The floating record (one being edited) goes before the first record it compares less than.
  const Integer values[] = {50, 40, 30, 20, 10};
  for (Integer r = 0; r < 5; ++r) t.DC.SetValue(r, 0, values[r]);
  auto placed = [&](Integer AAs) {
    std::vector<Integer> list{0, 1, 2, 3, 4};
    EXPECT_TRUE(sorter.Sort(list, *t.DC.DataStorage(), columns, 2,
                            [&](Integer, Integer b) { return AAs < values[b] ? -1 : 1; }));
    return list;
  };
  EXPECT_EQ(placed(15), (std::vector<Integer>{4, 2, 3, 1, 0}));
  EXPECT_EQ(placed(5), (std::vector<Integer>{2, 4, 3, 1, 0}));
  EXPECT_EQ(placed(99), (std::vector<Integer>{4, 3, 1, 0, 2}));
}
