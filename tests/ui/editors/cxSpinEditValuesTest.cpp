#include <gtest/gtest.h>

#include "ui/editors/cxSpinEdit.h"

namespace {

TcxSpinStepRules SpinRules(TcxSpinEditValueType type, double minValue, double maxValue, Integer mode,
                           double increment = 1, double large = 10) {
  TcxSpinStepRules r;
  r.ValueType = type;
  r.MinValue = Variant(minValue);
  r.MaxValue = Variant(maxValue);
  r.CircularMode = mode;
  r.Increment = increment;
  r.LargeIncrement = large;
  return r;
}

}  // namespace

TEST(cxSpinEditValues, StepsClampAndWrap) {
  struct Case {
    TcxSpinEditValueType type;
    double minValue, maxValue;
    Integer mode;
    double increment, large;
    double current;
    TcxSpinDirection direction;
    bool moves;
    double expected;
  };
  const Case cases[] = {
      {vtInt, 0, 100, 1, 2.5, 10, 10, sdUp, true, 12},     // 2.5 becomes 2
      {vtInt, 0, 100, 1, 3.5, 10, 10, sdUp, true, 14},     // 3.5 becomes 4
      {vtInt, 0, 9, 2, 1, 10, 9, sdUp, true, 0},           // wraps
      {vtInt, 0, 9, 2, 1, 10, 0, sdDown, true, 9},
      {vtInt, 0, 9, 2, 1, 3, 8, sdFastUp, true, 1},
      {vtInt, 0, 9, 2, 1, 3, 1, sdFastDown, true, 8},
      {vtInt, 0, 9, 1, 1, 10, 9, sdUp, true, 9},           // clamped: the same value
      {vtInt, 0, 9, 1, 1, 10, 15, sdDown, true, 9},        // from outside, towards the range
      {vtInt, 0, 9, 1, 1, 10, 15, sdUp, false, 0},         // from outside, away: nothing
      {vtInt, 0, 9, 1, 1, 10, -3, sdDown, false, 0},
      {vtInt, 0, 9, 2, 1, 10, -3, sdDown, true, 9},
      {vtInt, 0, 9, 0, 1, 10, 9, sdUp, false, 0},          // no step past a bound
      {vtFloat, 0, 1, 1, 0.25, 10, 0.5, sdUp, true, 0.75},
      {vtFloat, 0, 1, 1, 0.25, 10, 0.5, sdFastDown, true, 0},
      {vtFloat, 0, 86399, 2, 60, 600, 86370, sdUp, true, 30},
  };
  for (const Case& c : cases) {
    Variant result;
    const bool moved =
        cxSpinNextValue(Variant(c.current), c.direction, SpinRules(c.type, c.minValue, c.maxValue, c.mode, c.increment, c.large), result);
    EXPECT_EQ(moved, c.moves) << c.current << " dir " << c.direction << " mode " << c.mode;
    if (moved && c.moves) {
      EXPECT_DOUBLE_EQ(result.AsDouble(), c.expected) << c.current << " dir " << c.direction;
      EXPECT_EQ(VarIsType(result, c.type == vtInt ? varInt64 : varDouble), true);
    }
  }
}

TEST(cxSpinEditValues, IntegerExtremesSaturate) {
  // Without bounds the integer type's extremes are the bounds: no overflow.
  TcxSpinStepRules r;
  r.ValueType = vtInt;
  r.MinValue = Variant(static_cast<long long>(INT64_MIN));
  r.MaxValue = Variant(static_cast<long long>(INT64_MAX));
  Variant result;
  ASSERT_TRUE(cxSpinNextValue(Variant(static_cast<long long>(INT64_MAX - 1)), sdFastUp, r, result));
  EXPECT_EQ(result.AsInt64(), INT64_MAX);
  ASSERT_TRUE(cxSpinNextValue(Variant(static_cast<long long>(INT64_MIN)), sdDown, r, result));
  EXPECT_EQ(result.AsInt64(), INT64_MIN);
  r.CircularMode = 2;
  ASSERT_TRUE(cxSpinNextValue(Variant(static_cast<long long>(INT64_MAX)), sdUp, r, result));
  EXPECT_EQ(result.AsInt64(), INT64_MIN);
}

TEST(cxSpinEditValues, ParsingByValueType) {
  struct Case {
    const char* text;
    TcxSpinEditValueType type;
    bool parses;
    double value;
  };
  const Case cases[] = {
      {"3", vtInt, true, 3},       {"2.5", vtInt, false, 0},  {" -7 ", vtInt, true, -7},
      {"2.5", vtFloat, true, 2.5}, {"1e309", vtFloat, false, 0}, {"abc", vtFloat, false, 0},
      {"9223372036854775807", vtInt, true, 9223372036854775807.0},
      {"9223372036854775808", vtInt, false, 0},
  };
  for (const Case& c : cases) {
    Variant v;
    EXPECT_EQ(cxSpinParseValueText(c.text, c.type, v), c.parses) << c.text;
    if (c.parses) {
      EXPECT_DOUBLE_EQ(v.AsDouble(), c.value) << c.text;
    }
  }
}
