// Typed growable arrays and the array list: index rules, growth, moving items.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "gis/DynamicArrayUnit.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"

namespace {

std::vector<int> Values(const TIntegerArray& a) {
  std::vector<int> v;
  for (int i = 0; i < a.Count(); ++i) v.push_back(a.Values(i));
  return v;
}

std::unique_ptr<TIntegerArray> Make(std::initializer_list<int> values) {
  auto a = std::make_unique<TIntegerArray>();
  for (int v : values) a->Add(v);
  return a;
}

void ExpectMessage(const std::function<void()>& f, const char* text) {
  try {
    f();
    ADD_FAILURE() << "no exception, expected " << text;
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), text);
  }
}

TEST(DynamicArrays, CreateGrowAndIndexRules) {
  EXPECT_EQ(TIntegerArray(-3).Count(), 0);
  EXPECT_EQ(Values(TIntegerArray(5)), std::vector<int>(5, 0));
  EXPECT_EQ(TDoubleArray(-1).Count(), 0);

  TDoubleArray d(2);
  d.SetValues(d.Count() + 5, 7.0);  // grows by 6, the gap is zero
  ASSERT_EQ(d.Count(), 8);
  for (int i = 2; i < 7; ++i) EXPECT_EQ(d.Values(i), 0.0);
  EXPECT_EQ(d.Values(7), 7.0);

  const char* range = "Array size out of allowed range of 0 to 1.6 x 10^7";
  const char* bounds = "Requested item exceeds array bounds.";
  ExpectMessage([&] { d.Values(d.Count()); }, bounds);
  ExpectMessage([&] { d.Values(-1); }, range);
  ExpectMessage([&] { d.SetValues(-1, 1); }, range);
  ExpectMessage([&] { TIntegerArray(1).Values(1); }, bounds);
  TDoublePointArray p(1);
  TDoublePoint q;
  ExpectMessage([&] { p.GetPoint(1, q); }, bounds);
  ExpectMessage([&] { p.SetPoint(-1, q); }, range);
  EXPECT_EQ(d.Count(), 8);  // failures change nothing
}

TEST(DynamicArrays, NanReadsAsZeroButItsBytesStay) {
  TDoubleArray d(3);
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  d.SetValues(0, nan);
  d.SetValues(1, inf);
  EXPECT_EQ(d.Values(0), 0.0);
  EXPECT_EQ(d.Values(1), inf);
  double raw;
  d.ReadItem(0, &raw);
  EXPECT_EQ(std::memcmp(&raw, &nan, sizeof raw), 0);
}

TEST(DynamicArrays, InsertDeleteExchangeReverse) {
  auto a = Make({1, 2});
  a->Insert(0);  // the opened item keeps the bytes of the one that moved up
  EXPECT_EQ(Values(*a), (std::vector<int>{1, 1, 2}));

  auto b = Make({0, 1, 2, 3, 4, 5, 6, 7});
  b->DeleteRange(5, 2);
  EXPECT_EQ(Values(*b), (std::vector<int>{0, 1, 6, 7}));
  b->DeleteRange(2, b->Count() + 10);
  EXPECT_EQ(Values(*b), (std::vector<int>{0, 1}));

  auto c = Make({1, 2, 3});
  c->Exchange(1, 1);
  EXPECT_EQ(Values(*c), (std::vector<int>{1, 2, 3}));
  c->Reverse();
  EXPECT_EQ(Values(*c), (std::vector<int>{3, 2, 1}));
  auto odd = Make({1, 2, 3, 4, 5});
  odd->Reverse();
  EXPECT_EQ(Values(*odd), (std::vector<int>{5, 4, 3, 2, 1}));

  // Points move as whole items.
  TDoublePointArray p;
  for (int i = 0; i < 4; ++i) p.SetPoint(i, DoublePoint(i, 10 * i));
  p.Reverse();
  EXPECT_EQ(p.Point(0).X, 3);
  EXPECT_EQ(p.Point(0).Y, 30);
  p.Delete(0);
  EXPECT_EQ(p.Count(), 3);
  EXPECT_EQ(p.Point(0).Y, 20);

  TIntegerArray copy;
  EXPECT_EQ(copy.CopyArray(*c), 12);
  EXPECT_EQ(Values(copy), Values(*c));
}

TEST(ArrayList, EntriesAreNotOwnedAndMoveClamps) {
  TArrayList list;
  EXPECT_EQ(list.First(), nullptr);
  TIntegerArray a, b, c;
  list.Add(&a);
  list.Add(&b);
  list.Add(&c);
  list.Move(0, 99);
  EXPECT_EQ(list.Items(2), &a);
  EXPECT_EQ(list.Items(0), &b);
  list.DeleteAndFree(3);  // outside: nothing
  EXPECT_EQ(list.Count(), 3);
  list.Sort([](void* x, void* y) { return x < y ? -1 : x > y ? 1 : 0; });
  EXPECT_TRUE(list.Sorted());
  list.Shuffle();
  EXPECT_TRUE(list.Sorted());  // a shuffle leaves the flag alone
  list.Remove(&b);
  EXPECT_FALSE(list.Sorted());
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
  EXPECT_EQ(Values(a).size(), 0u);  // the arrays live on

  auto* owned = new TIntegerArray(1);
  list.Add(owned);
  list.RemoveAndFree(owned);  // freed (the sanitizer sees a leak otherwise)
  EXPECT_EQ(list.Count(), 0);
}

TEST(ArrayList, ShuffleExchangesWithDrawsFromTheRest) {
  // A generator that always draws 0: entry i is exchanged with the last one.
  struct TZero : TRandomGenerator {
    int Random(int) override { return 0; }
  } zero;
  TRandomScope scope(zero);
  TArrayList list;
  TIntegerArray a, b, c;
  for (TIntegerArray* x : {&a, &b, &c}) list.Add(x);
  list.Shuffle();
  EXPECT_EQ(list.Items(0), &c);
  EXPECT_EQ(list.Items(1), &a);
  EXPECT_EQ(list.Items(2), &b);
}

}  // namespace
