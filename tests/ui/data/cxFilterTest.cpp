#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Streams.h"
#include "ui/data/cxDataUtils.h"
#include "ui/data/cxFilter.h"
#include "ui/data/cxFilterConsts.h"
#include "ui/data/cxLike.h"
#include "ui/data/cxVariants.h"

namespace {

// A column of the test table: an item link with a name and an ID.
class TColumn : public TObject {
  BX_CLASS(TColumn, TObject)
public:
  TColumn(Integer AId, String AName) : Id(AId), Name(std::move(AName)) {}
  Integer Id;
  String Name;
};

struct TFilterTable {
  std::vector<std::unique_ptr<TColumn>> Columns;
  std::vector<std::vector<Variant>> Rows;
  TColumn* Add(const String& Name) {
    Columns.push_back(std::make_unique<TColumn>(Integer(Columns.size()), Name));
    return Columns.back().get();
  }
};

TFilterTable* GTable = nullptr;

class TTestFilterItem : public TcxFilterCriteriaItem {
  BX_CLASS(TTestFilterItem, TcxFilterCriteriaItem)
public:
  using TcxFilterCriteriaItem::TcxFilterCriteriaItem;
  Variant RecordValue(Integer ARecordIndex) override {
    auto* column = static_cast<TColumn*>(ItemLink());
    if (!column || !GTable) return Null();
    return GTable->Rows[size_t(ARecordIndex)][size_t(column->Id)];
  }
  String FieldCaption() override { return ItemLink() ? static_cast<TColumn*>(ItemLink())->Name : String(); }
  String FieldExpressionName() override { return FieldCaption(); }
};

class TTestCriteria : public TcxFilterCriteria {
  BX_CLASS(TTestCriteria, TcxFilterCriteria)
public:
  explicit TTestCriteria(TFilterTable* ATable) : FTable(ATable) {}
  Integer ItemLinkId(TObject* AItemLink) override {
    return AItemLink ? static_cast<TColumn*>(AItemLink)->Id : -1;
  }
  TObject* ItemLinkById(Integer AId) override {
    return AId >= 0 && AId < Integer(FTable->Columns.size()) ? FTable->Columns[size_t(AId)].get() : nullptr;
  }
  TClass ItemClass() const override { return TTestFilterItem::StaticClass(); }

private:
  TFilterTable* FTable;
};

struct TTableScope {
  explicit TTableScope(TFilterTable* T) { GTable = T; }
  ~TTableScope() { GTable = nullptr; }
};

// Straightforward recursive LIKE with the same rules, to check the fast matcher against.
bool NaiveLike(const String& t, size_t i, const String& p, size_t j) {
  if (j == p.size()) return i == t.size();
  if (p[j] == '%') {
    if (j == p.size() - 1) return true;
    for (size_t k = i; k < t.size(); ++k)
      if (NaiveLike(t, k, p, j + 1)) return true;
    return false;
  }
  if (i == t.size()) return false;
  if (p[j] != '_' && p[j] != t[i]) return false;
  return NaiveLike(t, i + 1, p, j + 1);
}

}  // namespace

TEST(cxLike, Table) {
  struct { const char* text; const char* pattern; bool match; } cases[] = {
      {"abc", "a%", true},     {"abc", "_b_", true},   {"abc", "%c", true},
      {"ab", "ab%c", false},   {"abc", "abc%%", false}, {"abc", "abc%", true},
      {"abc", "%", true},      {"", "%", true},         {"", "", true},
      {"", "_", false},        {"abc", "%b%", true},    {"abc", "a_c", true},
      {"abc", "ABC", false},   {"abcb", "%b", true},    {"\xC3\xA9t\xC3\xA9", "_t_", true},
      {"x%y", "x%y", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchesLikePattern(c.text, c.pattern), c.match) << c.text << " LIKE " << c.pattern;
  // Escapes.
  EXPECT_TRUE(LikeMatch("a%", 2, "a\\%", '\\', '_', '%', 3));
  EXPECT_FALSE(LikeMatch("ab", 2, "a\\%", '\\', '_', '%', 3));
  EXPECT_TRUE(LikeMatch("a_", 2, "a\\_", '\\', '_', '%', 3));
  EXPECT_FALSE(LikeMatch("ab", 2, "a\\_", '\\', '_', '%', 3));
}

TEST(cxLike, AgreesWithTheDefinitionOnRandomInput) {
  std::mt19937 rng(7);
  const char alphabet[] = "ab%_";
  for (int round = 0; round < 20000; ++round) {
    String t, p;
    for (size_t n = rng() % 7; n > 0; --n) t.push_back("ab"[rng() % 2]);
    for (size_t n = rng() % 7; n > 0; --n) p.push_back(alphabet[rng() % 4]);
    ASSERT_EQ(MatchesLikePattern(t, p), NaiveLike(t, 0, p, 0)) << t << " LIKE " << p;
  }
}

TEST(cxLike, NoExponentialBacktracking) {
  const String text(200000, 'a');
  EXPECT_FALSE(MatchesLikePattern(text, "%a%a%a%a%a%a%b"));
  EXPECT_TRUE(MatchesLikePattern(text + "b", "%a%a%a%a%a%a%b"));
}

TEST(cxLike, WildcardEnds) {
  struct { const char* text; Integer code; const char* rest; } cases[] = {
      {"abc%", 1, "abc"}, {"%abc", 2, "abc"}, {"%%abc%", 3, "abc"}, {"abc", 0, "abc"},
      {"%", 0, "%"}, {"%%", 0, "%"}, {"a", 0, "a"}};
  for (const auto& c : cases) {
    String s = c.text;
    EXPECT_EQ(StripWildcardEnds(s, '%'), c.code) << c.text;
    EXPECT_EQ(s, c.rest) << c.text;
  }
  String s = "a%%%b%%";
  CollapseDoubledChar(s, '%');
  EXPECT_EQ(s, "a%b%");
}

TEST(cxDataUtils, Routines) {
  EXPECT_TRUE(SameTextOrStartsWith("Berry", "be", true));
  EXPECT_FALSE(SameTextOrStartsWith("Be", "berry", true));
  EXPECT_TRUE(SameTextOrStartsWith("", "", false));
  EXPECT_FALSE(SameTextOrStartsWith("a", "", true));
  EXPECT_TRUE(SameTextOrStartsWith("\xC3\xA9t\xC3\xA9", "\xC3\x89T", true));
  EXPECT_FALSE(SameTextOrStartsWith("Berry", "be", false));
  EXPECT_EQ(DatePart(45000.75), 45000.0);
  EXPECT_EQ(TimePart(45000.75), 0.75);

  TFormatSettings fs = NeutralFormatSettings();
  {
    TFormatSettingsScope scope(fs);
    EXPECT_EQ(CurrencyDisplayFormat(), "$,0.00");
  }
  fs.CurrencyString = "kr.";
  fs.CurrencyFormat = 3;
  {
    TFormatSettingsScope scope(fs);
    EXPECT_EQ(CurrencyDisplayFormat(), ",0.00 kr'.'");
  }
  fs.CurrencyDecimals = 0;
  fs.CurrencyFormat = 1;
  {
    TFormatSettingsScope scope(fs);
    EXPECT_EQ(CurrencyDisplayFormat(), ",0.kr'.'");
  }

  const TDateTime sunday = EncodeDate(2026, 12, 13);
  fs.FirstDayOfWeek = 0;  // Monday
  {
    TFormatSettingsScope scope(fs);
    EXPECT_EQ(FirstDayOfWeek(), 1);
    EXPECT_EQ(StartOfWeek(sunday + 0.5), sunday - 6);
  }
  fs.FirstDayOfWeek = 6;  // Sunday
  {
    TFormatSettingsScope scope(fs);
    EXPECT_EQ(FirstDayOfWeek(), 0);
    EXPECT_EQ(StartOfWeek(sunday + 0.5), sunday);
    EXPECT_EQ(StartOfWeek(sunday + 3), sunday);
  }
}

TEST(cxDataUtils, DataBinding) {
  TcxCustomDataBinding binding(nullptr, nullptr);
  EXPECT_TRUE(binding.CanModify());
  binding.SetReadOnly(true);
  EXPECT_FALSE(binding.CanModify());
  EXPECT_FALSE(binding.AllowsKeyEdit());
  EXPECT_TRUE(binding.StoredValue().IsNull());
  EXPECT_TRUE(binding.HasData());
  int calls = 0;
  struct THandler {
    int* Calls;
    void Changed(Integer, Integer) { ++*Calls; }
  } handler{&calls};
  binding.OnDataChange = TcxDataBindingNotify(&handler, &THandler::Changed);
  binding.ReloadControl();
  binding.StoreControlValue();  // no handler: nothing
  EXPECT_EQ(calls, 1);
}

// ---- operators and criteria --------------------------------------------------------------------

class cxFilterTest : public ::testing::Test {
protected:
  cxFilterTest() : Criteria(&Table), Scope(&Table) {
    A = Table.Add("A");
    B = Table.Add("B");
    Table.Rows = {{Variant(1), Variant("abc")},
                  {Variant(5), Variant("ABC")},
                  {Null(), Variant("")},
                  {Variant(3), Null()}};
  }
  std::vector<Integer> Passing() {
    std::vector<Integer> rows;
    for (Integer r = 0; r < Integer(Table.Rows.size()); ++r)
      if (Criteria.IsRecordMatch(r)) rows.push_back(r);
    return rows;
  }
  TFilterTable Table;
  TTestCriteria Criteria;
  TTableScope Scope;
  TColumn* A = nullptr;
  TColumn* B = nullptr;
};

TEST_F(cxFilterTest, OperatorTable) {
  using V = std::vector<Integer>;
  struct Case { TcxFilterOperatorKind kind; bool onA; Variant value; V rows; };
  const Case cases[] = {
      {foEqual, true, Variant(5), V{1}},
      {foNotEqual, true, Variant(5), V{0, 2, 3}},
      {foLess, true, Variant(3), V{0, 2}},  // null sorts first
      {foLessEqual, true, Variant(3), V{0, 2, 3}},
      {foGreater, true, Variant(1), V{1, 3}},
      {foGreaterEqual, true, Variant(1), V{0, 1, 3}},
      {foLike, false, Variant("a%"), V{0}},
      {foNotLike, false, Variant("a%"), V{1, 2}},  // null text cannot be converted: false
      {foBetween, true, MakeVariantPair(Variant(2), Variant(5)), V{1, 3}},
      {foNotBetween, true, MakeVariantPair(Variant(2), Variant(5)), V{0, 2}},
      {foInList, true, VarArrayOf({Variant(1), Variant(3)}), V{0, 3}},
      {foNotInList, true, VarArrayOf({Variant(1), Variant(3)}), V{1, 2}},
      {foEqual, true, Null(), V{2}},     // the null test
      {foNotEqual, true, Null(), V{0, 1, 3}},
  };
  for (const Case& c : cases) {
    Criteria.Clear();
    Criteria.AddItem(nullptr, c.onA ? A : B, c.kind, c.value, "");
    EXPECT_EQ(Passing(), c.rows) << int(c.kind);
  }
}

TEST_F(cxFilterTest, Lists) {
  EXPECT_EQ(Passing().size(), 4u);  // empty criteria passes everything
  Criteria.Root()->SetBoolOperatorKind(fboNotAnd);
  EXPECT_EQ(Passing().size(), 4u);  // so does an empty NOT AND root
  Criteria.Clear();
  TcxFilterCriteriaItemList* list = Criteria.Root()->AddList(fboNotOr);
  list->AddItem(A, foEqual, Variant(1), "1");
  list->AddItem(A, foEqual, Variant(5), "5");
  EXPECT_EQ(Passing(), (std::vector<Integer>{2, 3}));
  list->SetBoolOperatorKind(fboOr);
  EXPECT_EQ(Passing(), (std::vector<Integer>{0, 1}));
  list->SetBoolOperatorKind(fboNotAnd);
  EXPECT_EQ(Passing().size(), 4u);
  Criteria.Root()->AddItem(B, foEqual, Variant("abc"), "abc");
  EXPECT_EQ(Passing(), (std::vector<Integer>{0}));
}

TEST_F(cxFilterTest, Options) {
  Criteria.AddItem(nullptr, B, foEqual, Variant("abc"), "abc");
  EXPECT_EQ(Passing(), (std::vector<Integer>{0}));
  Criteria.SetOptions(TcxFilterCriteriaOptions{fcoCaseInsensitive});
  EXPECT_EQ(Passing(), (std::vector<Integer>{0, 1}));
  Criteria.Clear();
  Criteria.AddItem(nullptr, B, foLike, Variant("a%"), "a%");
  EXPECT_EQ(Passing(), (std::vector<Integer>{0, 1}));

  Criteria.Clear();
  Criteria.SetOptions(TcxFilterCriteriaOptions{});
  Criteria.AddItem(nullptr, A, foLess, Variant(4), "4");
  EXPECT_EQ(Passing(), (std::vector<Integer>{0, 2, 3}));
  Criteria.SetOptions(TcxFilterCriteriaOptions{fcoIgnoreNull});
  EXPECT_EQ(Passing(), (std::vector<Integer>{0, 3}));
  Criteria.Clear();
  Criteria.AddItem(nullptr, A, foEqual, Null(), "");  // "is blank" still sees the null
  EXPECT_EQ(Passing(), (std::vector<Integer>{2}));

  Criteria.Clear();
  Criteria.SetOptions(TcxFilterCriteriaOptions{fcoSoftNull});
  TcxFilterCriteriaItem* item = Criteria.AddItem(nullptr, B, foEqual, Variant(""), "");
  EXPECT_TRUE(item->Operator()->IsNullTest());
  EXPECT_EQ(item->DisplayValue(), "blank");
  EXPECT_EQ(Passing(), (std::vector<Integer>{2, 3}));

  // Values that cannot be compared fail the leaf, with or without soft comparing.
  Criteria.Clear();
  Criteria.SetOptions(TcxFilterCriteriaOptions{});
  Table.Rows[0][0] = Variant("not a number");
  Criteria.AddItem(nullptr, A, foInList, VarArrayOf({Variant(1), Variant(5)}), "");
  EXPECT_NO_THROW(Criteria.IsRecordMatch(0));
  EXPECT_FALSE(Criteria.IsRecordMatch(0));
  EXPECT_TRUE(Criteria.IsRecordMatch(1));
  Criteria.SetOptions(TcxFilterCriteriaOptions{fcoSoftCompare});
  EXPECT_FALSE(Criteria.IsRecordMatch(0));
}

TEST_F(cxFilterTest, CaptionsAndExpressions) {
  Criteria.Root()->SetBoolOperatorKind(fboOr);
  Criteria.AddItem(nullptr, A, foEqual, Variant(1), "1");
  Criteria.AddItem(nullptr, B, foEqual, Variant(2), "2");
  EXPECT_EQ(Criteria.FilterCaption(), "(A = 1) or (B = 2)");
  EXPECT_EQ(Criteria.FilterText(), "(A = 1) OR (B = 2)");
  Criteria.SetOptions(TcxFilterCriteriaOptions{fcoShowOperatorDescription});
  EXPECT_EQ(Criteria.FilterCaption(), "(A equals 1) or (B equals 2)");
  Criteria.Root()->SetBoolOperatorKind(fboNotAnd);
  EXPECT_EQ(Criteria.FilterText(), "NOT ((A = 1) AND (B = 2))");
  EXPECT_EQ(Criteria.FilterCaption(), "not ((A equals 1) and (B equals 2))");

  struct Case { TcxFilterOperatorKind kind; Variant value; const char* display; const char* caption; const char* text; };
  const Case cases[] = {
      {foEqual, Variant("O'Neil"), "O'Neil", "B = O'Neil", "B = 'O''Neil'"},
      {foLike, Variant("%%abc%"), "%%abc%", "B LIKE %%abc%", "B LIKE '%%abc%'"},
      {foBetween, MakeVariantPair(Variant(1), Variant(5)), "1;5", "B between 1 and 5", "B BETWEEN 1 AND 5"},
      {foInList, VarArrayOf({Variant("a"), Variant("b"), Variant("c")}), "a;b;c", "B in (a, b, c)",
       "B IN ('a', 'b', 'c')"},
      {foEqual, Null(), "", "B = blank", "B = NULL"},
      {foNotEqual, Null(), "", "B <> blank", "B <> NULL"},
      {foGreater, Variant(true), "yes", "B > yes", "B > True"},
  };
  Criteria.SetOptions(TcxFilterCriteriaOptions{});
  for (const Case& c : cases) {
    Criteria.Clear();
    Criteria.AddItem(nullptr, B, c.kind, c.value, c.display);
    EXPECT_EQ(Criteria.FilterCaption(), String("(") + c.caption + ")");
    EXPECT_EQ(Criteria.FilterText(), String("(") + c.text + ")");
  }

  // Captions of LIKE follow the wildcards (doubled ones collapse first).
  struct { const char* pattern; const char* like; const char* notLike; } likes[] = {
      {"%%abc%", "contains", "does not contain"}, {"abc%", "begins with", "does not begin with"},
      {"%abc", "ends with", "does not end with"}, {"%", "like", "not like"}, {"a_c", "like", "not like"}};
  for (const auto& l : likes) {
    Criteria.Clear();
    TcxFilterCriteriaItem* like = Criteria.AddItem(nullptr, B, foLike, Variant(l.pattern), l.pattern);
    TcxFilterCriteriaItem* notLike = Criteria.AddItem(nullptr, B, foNotLike, Variant(l.pattern), l.pattern);
    EXPECT_EQ(like->Operator()->OperatorCaption(), l.like);
    EXPECT_EQ(notLike->Operator()->OperatorCaption(), l.notLike);
  }
  Criteria.Clear();
  Criteria.SetOptions(TcxFilterCriteriaOptions{fcoShowOperatorDescription});
  Criteria.AddItem(nullptr, B, foLike, Variant("%ab%"), "%ab%");
  EXPECT_EQ(Criteria.FilterCaption(), "(B contains ab)");
  Criteria.Clear();
  Criteria.AddItem(nullptr, B, foEqual, Null(), "");
  EXPECT_EQ(Criteria.FilterCaption(), "(B is blank)");

  // Expanded expressions.
  Criteria.SetOptions(TcxFilterCriteriaOptions{});
  Criteria.TranslateIn = true;
  Criteria.TranslateBetween = true;
  Criteria.Clear();
  Criteria.AddItem(nullptr, B, foInList, VarArrayOf({Variant("a"), Variant("b"), Variant("c")}), "a;b;c");
  EXPECT_EQ(Criteria.FilterText(), "((B = 'a') OR (B = 'b') OR (B = 'c'))");
  Criteria.Clear();
  Criteria.AddItem(nullptr, B, foNotBetween, MakeVariantPair(Variant(1), Variant(5)), "1;5");
  EXPECT_EQ(Criteria.FilterText(), "(NOT ((B >= 1) AND (B <= 5)))");
  Criteria.Clear();
  Table.Columns[1]->Name = "F1; F2";
  Criteria.AddItem(nullptr, B, foEqual, MakeVariantPair(Variant(1), Variant("x")), "");
  EXPECT_EQ(Criteria.FilterText(), "((F1 = 1) AND (F2 = 'x'))");
  EXPECT_TRUE(HasSeveralFieldNames("F1; F2"));
  EXPECT_FALSE(HasSeveralFieldNames("F1"));
}

TEST_F(cxFilterTest, TranslatedCaptions) {
  FilterCaptionTranslator = [](const String& s) { return s == "and" ? String("und") : s; };
  Criteria.AddItem(nullptr, A, foEqual, Variant(1), "1");
  Criteria.AddItem(nullptr, B, foEqual, Variant(2), "2");
  EXPECT_EQ(Criteria.FilterCaption(), "(A = 1) und (B = 2)");
  FilterCaptionTranslator = nullptr;
}

TEST_F(cxFilterTest, DateRanges) {
  TFormatSettings fs = NeutralFormatSettings();
  fs.FirstDayOfWeek = 0;  // Monday
  TFormatSettingsScope locale(fs);
  struct Case { TDateTime today; TcxFilterOperatorKind kind; TDateTime start, finish; };
  const TDateTime jan31 = EncodeDate(2027, 1, 31), jan15 = EncodeDate(2027, 1, 15);
  const TDateTime dec10 = EncodeDate(2026, 12, 10), nov10 = EncodeDate(2026, 11, 10);
  const Case cases[] = {
      {jan31, foThisMonth, EncodeDate(2027, 1, 1), EncodeDate(2027, 2, 1)},
      {jan15, foLastMonth, EncodeDate(2026, 12, 1), EncodeDate(2027, 1, 1)},
      {dec10, foNextMonth, EncodeDate(2027, 1, 1), EncodeDate(2027, 2, 1)},
      {nov10, foNextMonth, EncodeDate(2026, 12, 1), EncodeDate(2027, 1, 1)},
      {dec10, foThisMonth, EncodeDate(2026, 12, 1), EncodeDate(2027, 1, 1)},
      {dec10, foYesterday, dec10 - 1, dec10},
      {dec10, foToday, dec10, dec10 + 1},
      {dec10, foTomorrow, dec10 + 1, dec10 + 2},
      {dec10, foThisWeek, EncodeDate(2026, 12, 7), EncodeDate(2026, 12, 14)},  // Monday first
      {dec10, foLastWeek, EncodeDate(2026, 11, 30), EncodeDate(2026, 12, 7)},
      {dec10, foNextWeek, EncodeDate(2026, 12, 14), EncodeDate(2026, 12, 21)},
      {dec10, foLastYear, EncodeDate(2025, 1, 1), EncodeDate(2026, 1, 1)},
      {dec10, foThisYear, EncodeDate(2026, 1, 1), EncodeDate(2027, 1, 1)},
      {dec10, foNextYear, EncodeDate(2027, 1, 1), EncodeDate(2028, 1, 1)},
  };
  for (const Case& c : cases) {
    TTestClock clock(c.today + 0.75);
    TClockScope scope(clock);
    Criteria.Clear();
    TcxFilterCriteriaItem* item = Criteria.AddItem(nullptr, A, c.kind, Null(), "ignored");
    auto* op = dynamic_cast<TcxFilterDateOperator*>(item->Operator());
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->Start(), c.start) << int(c.kind);
    EXPECT_EQ(op->Finish(), c.finish) << int(c.kind);
    EXPECT_EQ(item->DisplayValueText(), "");
    Table.Rows = {{Variant::FromDateTime(c.start), Null()},
                  {Variant::FromDateTime(c.finish - 0.001), Null()},
                  {Variant::FromDateTime(c.finish), Null()},
                  {Null(), Null()}};
    EXPECT_EQ(Passing(), (std::vector<Integer>{0, 1})) << int(c.kind);
  }
  TTestClock clock(dec10);
  TClockScope scope(clock);
  Criteria.Clear();
  Criteria.AddItem(nullptr, A, foToday, Null(), "");
  EXPECT_EQ(Criteria.FilterCaption(), "(A is today)");
  EXPECT_EQ(Criteria.FilterText(), "((A >= '12/10/2026') AND (A < '12/11/2026'))");
  Criteria.SetDateTimeFormat("yyyy-mm-dd");
  EXPECT_EQ(Criteria.FilterText(), "((A >= '2026-12-10') AND (A < '2026-12-11'))");
}

TEST_F(cxFilterTest, ChangeNotificationAndRemoval) {
  int changes = 0;
  struct THandler {
    int* Count;
    void Changed(TObject*) { ++*Count; }
  } handler{&changes};
  Criteria.OnChanged = TNotifyEvent(&handler, &THandler::Changed);
  Criteria.BeginUpdate();
  TcxFilterCriteriaItemList* list = Criteria.Root()->AddList(fboOr);
  list->AddItem(A, foEqual, Variant(1), "1");
  list->AddItem(B, foEqual, Variant("x"), "x");
  TcxFilterCriteriaItemList* inner = list->AddList(fboAnd);
  inner->AddItem(A, foEqual, Variant(3), "3");
  Criteria.AddItem(nullptr, B, foLike, Variant("a%"), "a%");
  EXPECT_EQ(changes, 0);
  Criteria.EndUpdate();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Criteria.FindItemByItemLink(B), list->Items(1));
  Criteria.RemoveItemByItemLink(A);
  EXPECT_EQ(changes, 2);
  // The inner list emptied and went; the OR list kept one child, which moved up.
  ASSERT_EQ(Criteria.Root()->Count(), 2);
  EXPECT_FALSE(Criteria.Root()->Items(0)->IsItemList());
  EXPECT_EQ(Criteria.FilterText(), "(B LIKE 'a%') AND (B = 'x')");
  Criteria.RemoveItemByItemLink(A);  // nothing left to remove: no notice
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(Criteria.HasContent());
  Criteria.Clear();
  EXPECT_FALSE(Criteria.HasContent());
  Criteria.Root()->SetBoolOperatorKind(fboNotAnd);
  EXPECT_TRUE(Criteria.HasContent());
}

TEST_F(cxFilterTest, BinaryRoundTripAndOlderFormat) {
  Criteria.Root()->SetBoolOperatorKind(fboOr);
  TcxFilterCriteriaItemList* list = Criteria.Root()->AddList(fboNotAnd);
  list->AddItem(A, foBetween, MakeVariantPair(Variant(1), Variant(5)), "1;5");
  list->AddItem(B, foLike, Variant("a%"), "a%");
  Criteria.AddItem(nullptr, B, foEqual, Null(), "");
  TMemoryStream s;
  Criteria.SaveToStream(s);
  TTestCriteria copy(&Table);
  s.SetPosition(0);
  copy.LoadFromStream(s);
  EXPECT_TRUE(copy.IsEqualTo(&Criteria));
  EXPECT_EQ(copy.FilterText(), Criteria.FilterText());
  EXPECT_EQ(copy.Root()->BoolOperatorKind(), fboOr);

  // The older form starts with the child count and keeps an AND root.
  TStringStream old;
  old.WriteInteger(1);
  old.WriteByte(0);
  old.WriteByte(foEqual);
  WriteStringProc(old, "5");
  old.WriteInteger(0);
  WriteVariantValue(old, Variant(5));
  old.SetPosition(0);
  copy.LoadFromStream(old);
  EXPECT_EQ(copy.Root()->BoolOperatorKind(), fboAnd);
  EXPECT_EQ(copy.FilterText(), "(A = 5)");

  // Assign copies settings and the tree.
  TTestCriteria assigned(&Table);
  Criteria.SetOptions(TcxFilterCriteriaOptions{fcoCaseInsensitive});
  Criteria.SetMaxValueListCount(7);
  assigned.Assign(&Criteria);
  EXPECT_TRUE(assigned.IsEqualTo(&Criteria));
  EXPECT_EQ(assigned.MaxValueListCount(), 7);
  EXPECT_TRUE(assigned.Options().Contains(fcoCaseInsensitive));
}

TEST_F(cxFilterTest, MalformedFilterStreams) {
  Criteria.AddItem(nullptr, A, foEqual, Variant(1), "1");
  const String before = Criteria.SaveToString();
  auto leaf = [](Byte kind) {
    TStringStream s;
    s.WriteInteger(1);
    s.WriteByte(0);
    s.WriteByte(kind);
    WriteStringProc(s, "");
    s.WriteInteger(0);
    WriteVariantValue(s, Variant(1));
    return s.DataString();
  };
  String deep;
  {
    TStringStream s;
    s.WriteInteger(-1);
    s.WriteByte(0);
    s.WriteInteger(1);
    for (int i = 0; i < 1000; ++i) {
      s.WriteByte(1);
      s.WriteByte(0);
      s.WriteInteger(1);
    }
    deep = s.DataString();
  }
  const String corpus[] = {
      String(),
      String("\xFF\xFF\xFF\xFF", 4),                        // marker, then nothing
      String("\xFF\xFF\xFF\xFF\x07\x00\x00\x00\x00", 9),    // bad root operator
      String("\xFF\xFF\xFF\xFF\x00\xFE\xFF\xFF\xFF", 9),    // negative child count
      String("\xFF\xFF\xFF\xFF\x00\xFF\xFF\xFF\x7F\x00", 10),  // huge child count
      String("\x01\x00\x00\x00\x05", 5),                    // bad node kind
      leaf(24), leaf(200),                                  // operator kinds outside the table
      leaf(0).substr(0, 12),                                // truncated leaf
      deep,
  };
  for (const String& data : corpus) {
    TStringStream s(data);
    EXPECT_THROW(Criteria.LoadFromStream(s), EReadError) << testing::PrintToString(data);
    EXPECT_EQ(Criteria.SaveToString(), before);  // nothing lost
  }
}

TEST_F(cxFilterTest, RandomBytesNeverCrashTheFilterReader) {
  std::mt19937 rng(99);
  const String valid = [&] {
    Criteria.Root()->AddList(fboOr)->AddItem(A, foInList, VarArrayOf({Variant(1), Variant("x")}), "1;x");
    Criteria.AddItem(nullptr, B, foLike, Variant("a%"), "a%");
    return Criteria.SaveToString();
  }();
  for (int round = 0; round < 3000; ++round) {
    String data = valid;
    for (int k = rng() % 4; k >= 0; --k) data[rng() % data.size()] = char(rng() % 256);
    if (rng() % 3 == 0) data.resize(rng() % data.size());
    TStringStream s(data);
    try {
      Criteria.LoadFromStream(s);
    } catch (const EReadError&) {
      continue;
    }
    // Whatever loaded renders and evaluates without raising.
    EXPECT_NO_THROW({
      Criteria.FilterCaption();
      Criteria.FilterText();
      Criteria.IsRecordMatch(0);
    });
  }
}

TEST_F(cxFilterTest, ComponentStream) {
  Criteria.SetOptions(TcxFilterCriteriaOptions{fcoCaseInsensitive, fcoSoftNull});
  Criteria.SetPercentWildcard('*');
  Criteria.SetMaxValueListCount(12);
  TMemoryStream s;
  Criteria.WriteToComponentStream(s);
  TTestCriteria copy(&Table);
  s.SetPosition(0);
  copy.ReadFromComponentStream(s);
  EXPECT_EQ(copy.Options(), Criteria.Options());
  EXPECT_EQ(copy.PercentWildcard(), '*');
  EXPECT_EQ(copy.MaxValueListCount(), 12);
}

TEST_F(cxFilterTest, ValueList) {
  std::unique_ptr<TcxFilterValueList> list = Criteria.CreateValueList();
  list->AddValue(fviAll, Null(), "(All)");
  list->AddValue(fviCustom, Null(), "(Custom...)");
  for (int v : {3, 1, 2, 1}) list->AddValue(fviValue, Variant(v), std::to_string(v));
  ASSERT_EQ(list->Count(), 5);
  EXPECT_EQ(list->Items(0).Kind, fviAll);
  EXPECT_EQ(list->Items(1).Kind, fviCustom);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list->Items(2 + i).Value.AsInteger(), i + 1);
  list->AddValue(fviBlanks, Null(), "(Blanks)");
  EXPECT_EQ(list->Items(2).Kind, fviBlanks);
  EXPECT_EQ(list->FirstValueIndex(), 3);

  // Mapping of existing conditions.
  TcxFilterCriteriaItem* eq = Criteria.AddItem(nullptr, A, foEqual, Variant(2), "2");
  EXPECT_EQ(list->IndexOfCriteriaItem(eq), 4);
  eq->SetValue(Variant(9));
  EXPECT_EQ(list->IndexOfCriteriaItem(eq), 0);  // not listed: "(All)"
  TcxFilterCriteriaItem* nested = Criteria.Root()->AddList(fboOr)->AddItem(A, foEqual, Variant(2), "2");
  EXPECT_EQ(list->IndexOfCriteriaItem(nested), 1);  // "(Custom...)"
  TcxFilterCriteriaItem* blank = Criteria.AddItem(nullptr, A, foEqual, Null(), "");
  EXPECT_EQ(list->IndexOfCriteriaItem(blank), 2);
  TcxFilterCriteriaItem* less = Criteria.AddItem(nullptr, A, foLess, Variant(2), "2");
  EXPECT_EQ(list->IndexOfCriteriaItem(less), 1);
  EXPECT_EQ(list->IndexOfCriteriaItem(nullptr), -1);

  // The limit counts every entry.
  list->ClearItems();
  Criteria.SetMaxValueListCount(4);
  list->AddValue(fviAll, Null(), "(All)");
  list->AddValue(fviCustom, Null(), "(Custom...)");
  for (int v : {5, 6, 7}) list->AddValue(fviValue, Variant(v), std::to_string(v));
  EXPECT_EQ(list->Count(), 4);

  // Leading values and their separator.
  list->ClearItems();
  list->AddValue(fviMRU, Variant(8), "8");
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Items(0).Kind, fviMRU);
  EXPECT_EQ(list->Items(1).Kind, fviMRUSeparator);
  EXPECT_EQ(list->SeparatorIndex(), 1);
  list->AddValue(fviMRU, Variant(9), "9");
  EXPECT_EQ(list->Items(1).Value.AsInteger(), 9);
  Integer index;
  EXPECT_TRUE(list->FindValue(Variant(8), "8", index));
  EXPECT_EQ(index, 0);

  // Compare by display text, case-insensitively.
  list->ClearItems();
  Criteria.SetMaxValueListCount(0);
  list->SetSortByDisplayText(true);
  Criteria.SetOptions(TcxFilterCriteriaOptions{fcoCaseInsensitive});
  list->AddValue(fviValue, Variant("abc"), "abc");
  list->AddValue(fviValue, Variant("ABC"), "ABC");
  list->AddValue(fviValue, Variant("b"), "b");
  EXPECT_EQ(list->Count(), 2);
}
