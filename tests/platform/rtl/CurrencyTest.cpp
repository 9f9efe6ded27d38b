#include <gtest/gtest.h>

#include <limits>

#include "platform/rtl/Currency.h"
#include "platform/rtl/Exceptions.h"

namespace {

Currency C(const char* text) { return StrToCurr(text); }

TEST(Currency, ArithmeticRoundsTiesToEven) {
  struct Case {
    Currency result;
    const char* expected;
  } cases[] = {
      {C("1.5") + C("2.25"), "3.75"},
      {C("1") - C("2.0001"), "-1.0001"},
      {C("1.5") * C("2"), "3"},
      {C("0.0001") * C("0.5"), "0"},       // 0.00005 -> even
      {C("0.0003") * C("0.5"), "0.0002"},  // 0.00015 -> even
      {C("-0.0003") * C("0.5"), "-0.0002"},
      {C("10") / C("3"), "3.3333"},
      {C("2") / C("3"), "0.6667"},
      {C("0.0001") / C("2"), "0"},
      {C("0.0003") / C("2"), "0.0002"},
      {C("-7") / C("2"), "-3.5"},
      {C("1.2345") * Int64(3), "3.7035"},
      {C("1") / Int64(8), "0.125"},
      {-C("5"), "-5"},
  };
  for (const Case& c : cases) EXPECT_EQ(CurrToStr(c.result), c.expected);
  EXPECT_LT(C("1.5"), C("1.5001"));
  EXPECT_EQ(C("2.50"), Currency(2.5));
  EXPECT_THROW(MaxCurrency + C("0.0001"), EOverflow);
  EXPECT_THROW(MinCurrency - C("0.0001"), EOverflow);
  EXPECT_THROW(-MinCurrency, EOverflow);
  EXPECT_THROW(MaxCurrency * C("2"), EOverflow);
  EXPECT_THROW(C("1") / C("0"), EZeroDivide);
}

TEST(Currency, FromDoubleRoundsTiesToEven) {
  EXPECT_EQ(Currency(0.00005).Raw(), 0);
  EXPECT_EQ(Currency(1.00025).Raw(), 10002);
  EXPECT_EQ(Currency(2.5).Raw(), 25000);
  EXPECT_EQ(FloatToCurr(-1.23456).Raw(), -12346);
  Currency c;
  EXPECT_FALSE(TryFloatToCurr(1e300, c));
  EXPECT_THROW(FloatToCurr(1e300), EConvertError);
  EXPECT_THROW((void)Currency(std::numeric_limits<double>::quiet_NaN()), EOverflow);
  EXPECT_DOUBLE_EQ(CurrToFloat(C("1.25")), 1.25);
}

TEST(Currency, TextConversions) {
  struct Case {
    const char* text;
    bool ok;
    Int64 raw;
  } cases[] = {
      {"0", true, 0},
      {"1.5", true, 15000},
      {"-0.0001", true, -1},
      {" 12.34567 ", true, 123457},
      {"0.00005", true, 0},
      {"0.00015", true, 2},
      {"0.000150001", true, 2},
      {"1.5e2", true, 1500000},
      {"15e-5", true, 2},
      {"922337203685477.5807", true, INT64_MAX},
      {"-922337203685477.5808", true, INT64_MIN},
      {"922337203685477.5808", false, 0},
      {"1e20", false, 0},
      {"", false, 0},
      {"abc", false, 0},
      {"1,5", false, 0},
  };
  for (const Case& c : cases) {
    Currency v;
    EXPECT_EQ(TryStrToCurr(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v.Raw(), c.raw) << c.text;
    }
  }
  EXPECT_THROW(StrToCurr("x"), EConvertError);
  EXPECT_EQ(CurrToStr(MaxCurrency), "922337203685477.5807");
  EXPECT_EQ(CurrToStr(MinCurrency), "-922337203685477.5808");
  EXPECT_EQ(CurrToStrF(C("1234.5"), ffCurrency, 2), "$1,234.50");
  EXPECT_EQ(CurrToStrF(C("-1234.5"), ffCurrency, 2), "($1,234.50)");
  EXPECT_EQ(CurrToStrF(C("1.125"), ffFixed, 2), "1.13");
  EXPECT_EQ(CurrToStrF(C("-0.004"), ffFixed, 2), "0.00");
  EXPECT_EQ(CurrToStrF(C("9.9999"), ffNumber, 0), "10");
  EXPECT_EQ(CurrToStrF(C("1234.5"), ffNumber, 6), "1,234.500000");
  EXPECT_EQ(CurrToStrF(C("1.5"), ffGeneral, 2), "1.5");
  TFormatSettings fs;
  fs.DecimalSeparator = ',';
  EXPECT_EQ(CurrToStr(C("1.5"), fs), "1,5");
  EXPECT_EQ(StrToCurr("1,5", fs).Raw(), 15000);
}

}  // namespace

namespace {

TEST(Currency, FromIntegers) {
  EXPECT_EQ(Currency(5).Raw(), 50000);
  EXPECT_EQ(Currency(Int64(-922337203685477LL)).Raw(), -9223372036854770000LL);
  EXPECT_EQ(Currency(7u).Raw(), 70000);
  EXPECT_THROW(Currency(Int64(922337203685478LL)), EOverflow);
  EXPECT_THROW(Currency(UInt64(1) << 60), EOverflow);
  constexpr Currency c = 3;
  static_assert(c.Raw() == 30000);
}

}  // namespace
