#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

namespace {

TFormatSettings CommaSettings() {
  TFormatSettings fs;
  fs.DecimalSeparator = ',';
  fs.ThousandSeparator = '.';
  return fs;
}

TEST(FloatFormat, GeneralFormatTable) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {1, "1"},
      {47.1, "47.1"},
      {-0.5, "-0.5"},
      {1e-5, "0.00001"},
      {-1.5e-5, "-0.000015"},
      {1e-6, "1E-6"},
      {1.5e-7, "1.5E-7"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1E15"},
      {-1.25e20, "-1.25E20"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {123456.789, "123456.789"},
      {9.9999999999999999e14, "1E15"},
      {5e-324, "4.94065645841247E-324"},
      {1.7976931348623157e308, "1.79769313486232E308"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
      {std::nan(""), "NAN"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << c.text;
}

TEST(FloatFormat, NeutralFunctionsIgnoreTheCurrentLocale) {
  TFormatSettingsScope scope(CommaSettings());
  EXPECT_EQ(FloatToStr(47.1), "47.1");
  EXPECT_EQ(FloatToStrF(1234.5, ffNumber, 15, 2), "1,234.50");
  EXPECT_EQ(FormatFloat("0.00", 2.5), "2.50");
  EXPECT_EQ(Format("%.2f", {2.5}), "2.50");
  EXPECT_EQ(StrToFloat("2.5"), 2.5);
  double v = 0;
  EXPECT_FALSE(TryStrToFloat("2,5", v));
  // With the settings passed explicitly the locale's separators apply.
  EXPECT_EQ(FloatToStr(47.1, FormatSettings()), "47,1");
  EXPECT_EQ(FloatToStrF(1234.5, ffNumber, 15, 2, FormatSettings()), "1.234,50");
  EXPECT_EQ(StrToFloat("2,5", FormatSettings()), 2.5);
  EXPECT_FALSE(TryStrToFloat("2.5", v, FormatSettings()));
}

TEST(FloatFormat, FloatToStrFFormats) {
  struct Case {
    double value;
    TFloatFormat format;
    int precision, digits;
    const char* text;
  } cases[] = {
      {1.0, ffExponent, 15, 3, "1.00000000000000E+000"},
      {-1234.5, ffExponent, 4, 2, "-1.235E+03"},
      {0.0, ffExponent, 3, 0, "0.00E+0"},
      {1.5e-10, ffExponent, 2, 1, "1.5E-10"},
      {47.1, ffFixed, 15, 2, "47.10"},
      {47.1, ffFixed, 18, 15, "47.100000000000001"},
      {47.1, ffFixed, 15, 15, "47.100000000000000"},
      {0.125, ffFixed, 15, 2, "0.13"},
      {-0.125, ffFixed, 15, 2, "-0.13"},
      {2.5, ffFixed, 15, 0, "3"},
      {-0.001, ffFixed, 15, 2, "0.00"},
      {0.996, ffFixed, 15, 2, "1.00"},
      {1e20, ffFixed, 15, 2, "1E20"},
      {1234567.891, ffNumber, 15, 2, "1,234,567.89"},
      {-999.5, ffNumber, 15, 0, "-1,000"},
      {1234.5, ffCurrency, 15, 2, "$1,234.50"},
      {-1234.5, ffCurrency, 15, 2, "($1,234.50)"},
      {1.0 / 3, ffGeneral, 4, 0, "0.3333"},
      {123456.0, ffGeneral, 4, 0, "1.235E5"},
      {123456.0, ffGeneral, 4, 2, "1.235E05"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.text) << c.text;
}

TEST(FloatFormat, CurrencyPatterns) {
  TFormatSettings fs;
  fs.CurrencyString = "EUR";
  fs.CurrencyFormat = 3;
  fs.NegCurrFormat = 8;
  EXPECT_EQ(FloatToStrF(5, ffCurrency, 15, 2, fs), "5.00 EUR");
  EXPECT_EQ(FloatToStrF(-5, ffCurrency, 15, 2, fs), "-5.00 EUR");
  const char* negative[16] = {"($5)",  "-$5",  "$-5",  "$5-",  "(5$)",   "-5$",
                              "5-$",   "5$-",  "-5 $", "-$ 5", "5 $-",   "$ 5-",
                              "$ -5",  "5- $", "($ 5)", "(5 $)"};
  fs.CurrencyString = "$";
  for (int i = 0; i < 16; ++i) {
    fs.NegCurrFormat = Byte(i);
    EXPECT_EQ(FloatToStrF(-5, ffCurrency, 15, 0, fs), negative[i]) << i;
  }
}

TEST(FloatFormat, FormatFloatPictures) {
  struct Case {
    const char* format;
    double value;
    const char* text;
  } cases[] = {
      {"0.00", 3.14159, "3.14"},
      {"0.00", -3.14159, "-3.14"},
      {"#.##", 0.5, ".5"},
      {"0.##", 1, "1"},
      {"0.0#", 1.5, "1.5"},
      {"0.0#", 1.456, "1.46"},
      {"000", 7, "007"},
      {"#,##0.00", 1234567.891, "1,234,567.89"},
      {"#,##0", -1234, "-1,234"},
      {"0", 2.5, "3"},
      {"0", 1e20, "1E20"},
      {"0.00E+00", 1234, "1.23E+03"},
      {"0.00E-00", 1234, "1.23E03"},
      {"0.00e-0", 0.00012, "1.20e-4"},
      {"00.0E+0", 1234, "12.3E+2"},
      {"0.0;(0.0)", -2.5, "(2.5)"},
      {"0.0;(0.0);\"zero\"", 0, "zero"},
      {"0.0;(0.0);\"zero\"", 0.01, "zero"},
      {"0.0;(0.0)", -0.01, "0.0"},
      {"0.00;;\"nil\"", -1.5, "-1.50"},
      {"\"Total: \"0.00' kg'", 12.345, "Total: 12.35 kg"},
      {"$#,##0.00", 1500, "$1,500.00"},
      {"00-00", 1234, "12-34"},
      {"", 47.1, "47.1"},
      {"0.00", std::numeric_limits<double>::infinity(), "INF"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.format, c.value), c.text) << c.format;
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, CommaSettings()), "1.234,50");
}

TEST(FloatFormat, StrToFloatAcceptsAndRejects) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"0", true, 0},
      {"0e-999", true, 0},
      {"-0.000", true, 0},
      {"12.5", true, 12.5},
      {"  12.5  ", true, 12.5},
      {"+1e3", true, 1000},
      {"1E-3", true, 0.001},
      {".5", true, 0.5},
      {"5.", true, 5},
      {"4.9e-324", true, 4.9e-324},
      {"1e-320", true, 1e-320},
      {"1.7976931348623157e308", true, 1.7976931348623157e308},
      {"1e-330", false, 0},
      {"1e309", false, 0},
      {"", false, 0},
      {"  ", false, 0},
      {".", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"1,5", false, 0},
      {"1,000", false, 0},
      {"1.2.3", false, 0},
      {"+-1", false, 0},
      {"0x10", false, 0},
      {"INF", false, 0},
      {"NAN", false, 0},
      {"12abc", false, 0},
  };
  for (const Case& c : cases) {
    double v = -1;
    EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_THROW(StrToFloat("1e-330"), EConvertError);
  try {
    StrToFloat("abc");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
  }
  EXPECT_EQ(StrToFloatDef("x", 7.5), 7.5);
}

TEST(FloatFormat, GeneralFormatRoundTrips) {
  for (double v : {47.1, -0.5, 1e-5, 1e-6, 123456.789, 3.25e100, 0.1, 1.0 / 7}) {
    double back = StrToFloat(FloatToStr(v));
    EXPECT_EQ(StrToFloat(FloatToStr(back)), back);
    EXPECT_NEAR(back, v, std::fabs(v) * 1e-14);
  }
}

TEST(FloatFormat, RoundTiesToEven) {
  struct Case {
    double value;
    Int64 rounded;
  } cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},  {-0.5, 0}, {-1.5, -2},
               {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {1e15 + 0.5, 1000000000000000}};
  for (const Case& c : cases) EXPECT_EQ(Round(c.value), c.rounded) << c.value;
  EXPECT_THROW(Round(1e19), EInvalidOp);
  EXPECT_THROW(Round(std::nan("")), EInvalidOp);
  EXPECT_EQ(Trunc(-2.7), -2);
  EXPECT_EQ(Int(-2.7), -2.0);
  EXPECT_DOUBLE_EQ(Frac(-2.75), -0.75);
  EXPECT_EQ(Ceil(1.1), 2);
  EXPECT_EQ(Floor(-1.1), -2);
  EXPECT_DOUBLE_EQ(RoundTo(1.245, -1), 1.2);
  EXPECT_DOUBLE_EQ(RoundTo(2.5, 0), 2.0);
  EXPECT_DOUBLE_EQ(RoundTo(1250, 2), 1200);
  EXPECT_DOUBLE_EQ(SimpleRoundTo(2.5, 0), 3.0);
  EXPECT_DOUBLE_EQ(SimpleRoundTo(-2.5, 0), -3.0);
  EXPECT_DOUBLE_EQ(SimpleRoundTo(1.2345), 1.23);
}

TEST(FloatFormat, FloatToDecimalDigits) {
  TFloatRec rec;
  FloatToDecimal(rec, 47.1, 18, 9999);
  EXPECT_EQ(rec.Digits, "471000000000000014");
  EXPECT_EQ(rec.Exponent, 2);
  FloatToDecimal(rec, -0.006, 15, 2);
  EXPECT_EQ(rec.Digits, "1");
  EXPECT_EQ(rec.Exponent, -1);
  EXPECT_TRUE(rec.Negative);
  FloatToDecimal(rec, 0.004, 15, 2);
  EXPECT_TRUE(rec.Digits.empty());
  EXPECT_FALSE(rec.Negative);
  FloatToDecimal(rec, 9.96, 2, 9999);
  EXPECT_EQ(rec.Digits, "1");
  EXPECT_EQ(rec.Exponent, 2);
}

}  // namespace

TEST(FloatFormat, ValReadsWholeNumbersAndReportsWhereItStopped) {
  struct TCase {
    const char* Text;
    int Code;
    double Value;
  };
  const TCase Cases[] = {
      {"12.5", 0, 12.5}, {"  -3", 0, -3},    {"1e3", 0, 1000},  {".5", 0, 0.5},  {"7.", 0, 7},
      {"12,5", 3, 0},    {"12.5 ", 5, 0},    {"", 1, 0},        {"-", 2, 0},     {"1e", 3, 0},
      {"abc", 1, 0},     {"1e999", 6, 0},    {"+.", 3, 0},
  };
  TFormatSettings Comma = NeutralFormatSettings();
  Comma.DecimalSeparator = ',';
  TFormatSettingsScope Scope(Comma);  // the point is the separator whatever the locale
  for (const TCase& C : Cases) {
    double V = -1;
    int Code = -1;
    Val(C.Text, V, Code);
    EXPECT_EQ(Code, C.Code) << C.Text;
    EXPECT_EQ(V, C.Value) << C.Text;
  }
}

// The extended reading keeps what the double range loses: tiny and huge values read as
// themselves; the locale's decimal separator; what no number is stays refused.
TEST(FloatFormatExtendedTest, TryStrToFloatIntoExtended) {
  struct Case {
    const char* text;
    bool ok;
    long double value;
  };
  const Case cases[] = {
      {"1.5", true, 1.5L},     {" -2.25 ", true, -2.25L}, {"1e-330", true, 1e-330L}, {"1e400", true, 1e400L},
      {"0e-999", true, 0.0L},  {"1e99999", false, 0},    {"", false, 0},            {"1,5", false, 0},
      {"1e", false, 0},        {"abc", false, 0},
  };
  for (const Case& c : cases) {
    Extended v = -1;
    EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  // Through double the same texts read 0 (refused) or overflow.
  double d = -1;
  EXPECT_FALSE(TryStrToFloat("1e-330", d));
  EXPECT_FALSE(TryStrToFloat("1e400", d));
  // Locale separators: a comma where the settings say so.
  TFormatSettings comma = NeutralFormatSettings();
  comma.DecimalSeparator = ',';
  Extended v = 0;
  EXPECT_TRUE(TryStrToFloat("2,5", v, comma));
  EXPECT_EQ(v, 2.5L);
  EXPECT_FALSE(TryStrToFloat("2.5", v, comma));
}

