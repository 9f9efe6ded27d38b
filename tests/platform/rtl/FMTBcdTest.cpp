#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/rtl/FMTBcd.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SqlTimSt.h"

namespace {

TBcd B(const char* s) { return StrToBcd(s); }

TEST(FMTBcd, TextRoundTrip) {
  struct Case {
    const char* In;
    const char* Out;
  };
  const Case cases[] = {
      {"123.45", "123.45"},
      {"-0.5", "-0.5"},
      {"0", "0"},
      {"-0", "0"},
      {"0.000", "0"},
      {"1000", "1000"},
      {"00012.3400", "12.34"},
      {"  +7  ", "7"},
      {".5", "0.5"},
      {"5.", "5"},
      {"1e3", "1000"},
      {"1.5E-3", "0.0015"},
      {"-12.5e+1", "-125"},
      {"1234567890123456789012345678901234567890123456789012345678901234",
       "1234567890123456789012345678901234567890123456789012345678901234"},
      {"0.000000000000000000000000000001", "0.000000000000000000000000000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.In);
    TBcd b;
    ASSERT_TRUE(TryStrToBcd(c.In, b));
    EXPECT_EQ(BcdToStr(b), c.Out);
  }
  for (const char* bad : {"", " ", "abc", "1.2.3", "1,5", "--1", "1e", "1e+", "0x10", "1 2"}) {
    TBcd b;
    EXPECT_FALSE(TryStrToBcd(bad, b)) << bad;
  }
  EXPECT_THROW(StrToBcd("abc"), EBcdException);
  // 65 digits before the point do not fit.
  EXPECT_THROW(StrToBcd(std::string(65, '9')), EBcdOverflowException);
  TBcd b;
  EXPECT_FALSE(TryStrToBcd(std::string(65, '9'), b));
}

TEST(FMTBcd, LocaleSeparatorOnlyWhenAsked) {
  TFormatSettings german = NeutralFormatSettings();
  german.DecimalSeparator = ',';
  TFormatSettingsScope scope(german);
  EXPECT_EQ(BcdToStr(B("1.5")), "1.5");
  EXPECT_EQ(BcdToStr(B("1.5"), german), "1,5");
  EXPECT_EQ(BcdToStr(StrToBcd("2,25", german)), "2.25");
}

TEST(FMTBcd, PackedLayout) {
  TBcd b = B("123.45");
  EXPECT_EQ(b.Precision, 5);
  EXPECT_EQ(b.SignSpecialPlaces, 2);
  EXPECT_EQ(b.Fraction[0], 0x12);
  EXPECT_EQ(b.Fraction[1], 0x34);
  EXPECT_EQ(b.Fraction[2], 0x50);
  TBcd n = B("-0.05");
  EXPECT_EQ(n.Precision, 2);
  EXPECT_EQ(n.SignSpecialPlaces, 0x80 | 2);
  EXPECT_EQ(n.Fraction[0], 0x05);
  EXPECT_TRUE(IsBcdNegative(n));
  EXPECT_EQ(BcdScale(n), 2);
  EXPECT_EQ(BcdPrecision(B("123.45")), 5);
  EXPECT_FALSE(IsBcdNegative(B("-0")));

  // A hand-made value with padding zeros reads as the number it holds.
  TBcd h{};
  h.Precision = 6;
  h.SignSpecialPlaces = 3;
  h.Fraction[0] = 0x00;
  h.Fraction[1] = 0x12;
  h.Fraction[2] = 0x50;
  EXPECT_EQ(BcdToStr(h), "1.25");
}

TEST(FMTBcd, Compare) {
  struct Case {
    const char *A, *B;
    int Expected;
  };
  const Case cases[] = {
      {"1.50", "1.5", 0},   {"-0", "0", 0},      {"-2", "1", -1},     {"0.001", "0.01", -1},
      {"10", "9.99", 1},    {"-10", "-9.99", -1}, {"123", "123.0001", -1},
      {"99999999999999999999999999", "99999999999999999999999998", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.A) + " vs " + c.B);
    EXPECT_EQ(BcdCompare(B(c.A), B(c.B)), c.Expected);
    EXPECT_EQ(BcdCompare(B(c.B), B(c.A)), -c.Expected);
  }
  EXPECT_TRUE(B("2.0") == B("2"));
  EXPECT_TRUE(B("-3") < B("2"));
}

TEST(FMTBcd, Arithmetic) {
  EXPECT_EQ(BcdToStr(B("0.1") + B("0.2")), "0.3");
  EXPECT_EQ(BcdToStr(B("1") - B("1.25")), "-0.25");
  EXPECT_EQ(BcdToStr(B("123.45") * B("-2")), "-246.9");
  EXPECT_EQ(BcdToStr(B("1") / B("4")), "0.25");
  EXPECT_EQ(BcdToStr(B("1") / B("3")), "0.33333333333333333333");
  EXPECT_EQ(BcdToStr(B("-2") / B("3")), "-0.66666666666666666666");
  EXPECT_EQ(BcdToStr(B("1000000") / B("0.001")), "1000000000");
  EXPECT_EQ(BcdToStr(-B("5")), "-5");
  EXPECT_EQ(BcdToStr(B("99999999999999999999") + B("1")), "100000000000000000000");
  EXPECT_THROW(B("1") / B("0"), EZeroDivide);
  TBcd big = StrToBcd(std::string(40, '9'));
  EXPECT_THROW(big * big, EBcdOverflowException);
  // Digits after the point give way before digits before it.
  TBcd r = B("12345678901234567890.1234567890") * B("12345678901234567890.1234567890");
  EXPECT_EQ(BcdToStr(r).substr(0, 20), "15241578753238836750");
}

TEST(FMTBcd, Normalize) {
  TBcd out;
  ASSERT_TRUE(NormalizeBcd(B("1.255"), out, 5, 2));
  EXPECT_EQ(BcdToStr(out), "1.26");
  EXPECT_EQ(out.Precision, 5);
  EXPECT_EQ(BcdScale(out), 2);
  ASSERT_TRUE(NormalizeBcd(B("-1.245"), out, 5, 2));
  EXPECT_EQ(BcdToStr(out), "-1.25");
  ASSERT_TRUE(NormalizeBcd(B("7"), out, 10, 4));
  EXPECT_EQ(BcdToStr(out), "7");
  EXPECT_EQ(BcdScale(out), 4);
  TBcd keep = B("9");
  EXPECT_FALSE(NormalizeBcd(B("123456"), keep, 5, 2));
  EXPECT_EQ(BcdToStr(keep), "9");
  EXPECT_FALSE(NormalizeBcd(B("1"), keep, 2, 3));
}

TEST(FMTBcd, NumberConversions) {
  EXPECT_EQ(BcdToStr(DoubleToBcd(0.1)), "0.1");
  EXPECT_EQ(BcdToStr(DoubleToBcd(-1234.5)), "-1234.5");
  EXPECT_EQ(BcdToStr(DoubleToBcd(1e-6)), "0.000001");
  EXPECT_EQ(BcdToStr(DoubleToBcd(1e20)), "100000000000000000000");
  EXPECT_THROW(DoubleToBcd(std::nan("")), EBcdException);
  EXPECT_EQ(BcdToDouble(B("0.1")), 0.1);
  EXPECT_EQ(BcdToDouble(B("-1234.5")), -1234.5);
  EXPECT_EQ(BcdToInteger(B("2.5")), 2);
  EXPECT_EQ(BcdToInteger(B("3.5")), 4);
  EXPECT_EQ(BcdToInteger(B("-3.7"), true), -3);
  EXPECT_EQ(BcdToInt64(B("-9223372036854775808")), INT64_MIN);
  EXPECT_THROW(BcdToInt64(B("9223372036854775808")), EBcdOverflowException);
  EXPECT_THROW(BcdToInteger(B("2147483648")), EBcdOverflowException);
  EXPECT_EQ(BcdToStr(IntegerToBcd(-42)), "-42");
  EXPECT_EQ(BcdToStr(Int64ToBcd(INT64_MIN)), "-9223372036854775808");
  // Currency is exact both ways; to currency rounds ties to even at the fourth place.
  EXPECT_EQ(BcdToStr(CurrencyToBcd(Currency::FromRaw(-12345))), "-1.2345");
  EXPECT_EQ(BcdToCurrency(B("1.23455")), Currency::FromRaw(12346));
  EXPECT_EQ(BcdToCurrency(B("1.23445")), Currency::FromRaw(12344));
  Currency c;
  EXPECT_FALSE(BCDToCurr(B("1e20"), c));
  EXPECT_THROW(BcdToCurrency(B("1e20")), EBcdOverflowException);
}

// ---- the variant kind ------------------------------------------------------------------------

TEST(FMTBcdVariant, KindAndText) {
  Variant v = VarFMTBcdCreate(B("123.45"));
  EXPECT_TRUE(VarIsFMTBcd(v));
  EXPECT_EQ(VarType(v), VarFMTBcd());
  EXPECT_TRUE(VarIsCustom(v));
  EXPECT_FALSE(VarIsNumeric(v));  // as on the original: only the built-in kinds
  EXPECT_EQ(VarTypeAsText(VarFMTBcd()), "FMTBcd");
  EXPECT_EQ(VarToStr(v), "123.45");
  EXPECT_EQ(VarToStr(VarFMTBcdCreate("1.5", 10, 2)), "1.5");
  EXPECT_EQ(BcdScale(VarToBcd(VarFMTBcdCreate("1.5", 10, 2))), 2);
  EXPECT_EQ(VarToStr(VarFMTBcdCreate(2.675, 18, 2)), "2.68");
  EXPECT_THROW(VarFMTBcdCreate("123456", 4, 2), EBcdOverflowException);

  Variant copy = v;
  EXPECT_EQ(VarToStr(copy), "123.45");
  Variant moved = std::move(copy);
  EXPECT_TRUE(VarIsEmpty(copy));  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(VarToStr(moved), "123.45");
}

TEST(FMTBcdVariant, Conversions) {
  Variant v = VarFMTBcdCreate(B("-2.5"));
  EXPECT_EQ(v.AsInteger(), -2);
  EXPECT_EQ(v.AsDouble(), -2.5);
  EXPECT_EQ(v.AsCurrency(), Currency(-2.5));
  EXPECT_TRUE(v.AsBoolean());
  EXPECT_EQ(VarAsType(v, varOleStr).VarType(), varOleStr);
  EXPECT_EQ(VarAsType(v, varSmallint).VarType(), varSmallint);
  EXPECT_THROW(VarAsType(VarFMTBcdCreate(B("70000")), varSmallint), EVariantOverflowError);

  struct Case {
    Variant From;
    const char* Text;
  };
  const Case cases[] = {
      {Variant("12.5"), "12.5"},  {Variant(7), "7"},     {Variant(INT64_MAX), "9223372036854775807"},
      {Variant(true), "-1"},      {Variant(0.25), "0.25"}, {Variant(Currency(1.5)), "1.5"},
      {Variant(), "0"},
  };
  for (const Case& c : cases) {
    Variant b = VarAsType(c.From, VarFMTBcd());
    EXPECT_TRUE(VarIsFMTBcd(b));
    EXPECT_EQ(VarToStr(b), c.Text);
  }
  EXPECT_EQ(VarAsType(v, VarFMTBcd()).VarType(), VarFMTBcd());
  EXPECT_THROW(VarAsType(Variant("abc"), VarFMTBcd()), EVariantTypeCastError);
  EXPECT_THROW(VarAsType(Null(), VarFMTBcd()), EVariantTypeCastError);
  EXPECT_THROW(VarToBcd(Variant("x")), EVariantTypeCastError);
}

TEST(FMTBcdVariant, CompareAndArithmetic) {
  Variant v = VarFMTBcdCreate(B("1.5"));
  EXPECT_EQ(VarCompareValue(v, Variant(1.5)), vrEqual);
  EXPECT_EQ(VarCompareValue(v, Variant(2)), vrLessThan);
  EXPECT_EQ(VarCompareValue(Variant(2), v), vrGreaterThan);
  EXPECT_EQ(VarCompareValue(v, Variant("1.50")), vrEqual);
  EXPECT_EQ(VarCompareValue(v, VarFMTBcdCreate(B("1.4999"))), vrGreaterThan);
  EXPECT_EQ(VarCompareValue(v, Null()), vrNotEqual);
  EXPECT_TRUE(Null() < v);
  EXPECT_TRUE(v == Variant(Currency(1.5)));
  EXPECT_THROW(VarCompareValue(v, Variant("abc")), EVariantTypeCastError);

  Variant sum = v + Variant(1);
  EXPECT_TRUE(VarIsFMTBcd(sum));
  EXPECT_EQ(VarToStr(sum), "2.5");
  EXPECT_EQ(VarToStr(Variant(1) - v), "-0.5");
  EXPECT_EQ(VarToStr(v * Variant("2")), "3");
  EXPECT_EQ(VarToStr(Variant(1) / VarFMTBcdCreate(B("8"))), "0.125");
  EXPECT_EQ(VarToStr(-v), "-1.5");
  EXPECT_TRUE(VarIsNull(v + Null()));
  EXPECT_EQ(VarToStr(Unassigned() + v), "1.5");
  EXPECT_THROW(v / VarFMTBcdCreate(B("0")), EZeroDivide);
  EXPECT_THROW(v + Variant("abc"), EVariantTypeCastError);
  // Summing decimals stays exact.
  Variant acc = VarFMTBcdCreate(B("0"));
  for (int i = 0; i < 10; ++i) acc += VarFMTBcdCreate(B("0.1"));
  EXPECT_EQ(VarToStr(acc), "1");
}

}  // namespace
