// Bounded, deterministic randomized checks: arbitrary text fed to the parsers and formatters
// must give a result or a clean EConvertError, never a crash (run under the sanitizers).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/SysUtils.h"

namespace {

class TTextSource {
public:
  explicit TTextSource(unsigned seed) : FRandom(seed) {}

  String Next(const char* alphabet, size_t maxLength) {
    size_t length = Pick(maxLength + 1);
    size_t alphabetSize = std::strlen(alphabet);
    String s;
    for (size_t i = 0; i < length; ++i) {
      if (Pick(10) == 0)
        s += char(Pick(256));  // any byte, invalid UTF-8 included
      else
        s += alphabet[Pick(alphabetSize)];
    }
    return s;
  }
  size_t Pick(size_t n) { return n ? size_t(FRandom() % n) : 0; }
  double Double() {
    switch (Pick(4)) {
      case 0: return double(Int64(FRandom())) / double(1 + Pick(1000000));
      case 1: return std::ldexp(double(FRandom()) - 2e9, int(Pick(2100)) - 1075);
      case 2: return double(Int64(Pick(2000001)) - 1000000) / 100.0;
      default: {
        UInt64 bits = (UInt64(FRandom()) << 32) | FRandom();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;  // NaN and infinities included
      }
    }
  }

private:
  std::mt19937 FRandom;
};

TEST(FmtFuzz, NumberParsersNeverCrash) {
  TTextSource source(20261212);
  for (int i = 0; i < 20000; ++i) {
    String s = source.Next("0123456789.,eE+- $xX\t", 40);
    double d = 0;
    if (TryStrToFloat(s, d)) {
      ASSERT_TRUE(std::isfinite(d)) << s;
      double back = StrToFloat(FloatToStr(d));
      ASSERT_TRUE(back == d || std::fabs(back - d) <= std::fabs(d) * 1e-14) << s;
    } else {
      ASSERT_THROW(StrToFloat(s), EConvertError) << s;
    }
    Currency c;
    if (TryStrToCurr(s, c)) {
      ASSERT_EQ(StrToCurr(CurrToStr(c)), c) << s;
    }
    Int64 n = 0;
    if (TryStrToInt64(s, n)) {
      ASSERT_EQ(StrToInt64(IntToStr(n)), n) << s;
    }
    (void)StrToIntDef(s, 0);
  }
}

TEST(FmtFuzz, DateParsersNeverCrash) {
  TTestClock clock(EncodeDate(2026, 6, 15));
  TClockScope scope(clock);
  TTextSource source(4711);
  for (int i = 0; i < 20000; ++i) {
    String s = source.Next("0123456789/:. apmAPM", 30);
    TDateTime v = 0;
    if (TryStrToDateTime(s, v)) {
      ASSERT_TRUE(std::isfinite(v)) << s;
      TDateTime back = 0;
      ASSERT_TRUE(TryStrToDateTime(FormatDateTime("yyyy/mm/dd hh:nn:ss.zzz", v), back)) << s;
      ASSERT_TRUE(SameDateTime(back, v)) << s;
    } else {
      ASSERT_THROW(StrToDateTime(s), EConvertError) << s;
    }
    (void)StrToDateDef(s, 0);
    (void)StrToTimeDef(s, 0);
  }
}

TEST(FmtFuzz, FormattersNeverCrash) {
  TTextSource source(99);
  const TVarRec args[] = {TVarRec(42), TVarRec(-7.25), TVarRec("text"), TVarRec('c'),
                          TVarRec(Currency::FromRaw(-12345)), TVarRec(3u),
                          TVarRec((const void*)nullptr), TVarRec(true)};
  for (int i = 0; i < 20000; ++i) {
    String picture = source.Next("0#.,;E+-e\"'xz ", 24);
    double value = source.Double();
    String text = FormatFloat(picture, value);
    ASSERT_LT(text.size(), 2000u) << picture;

    String format = source.Next("%%%*.-:0123456789dsfgenmuxp ", 20);
    try {
      (void)Format(format, args, sizeof args / sizeof args[0]);
    } catch (const EConvertError&) {
    }

    String dateFormat = source.Next("dmyhnszaptc/:\"' AMP", 20);
    ASSERT_LT(FormatDateTime(dateFormat, value).size(), 4000u) << dateFormat;

    for (TFloatFormat ff : {ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency})
      (void)FloatToStrF(value, ff, Integer(source.Pick(25)) - 2, Integer(source.Pick(25)) - 2);
  }
}

TEST(FmtFuzz, CaseMappingAndComparisonAreConsistent) {
  TTextSource source(2024);
  for (int i = 0; i < 5000; ++i) {
    String a = source.Next("aAzZ\xc3\xa4\xc3\x84\xce\xa3\xcf\x82\xd0\x96\xd0\xb6 ", 12);
    String b = source.Next("aAzZ\xc3\xa4\xc3\x84\xce\xa3\xcf\x82\xd0\x96\xd0\xb6 ", 12);
    Integer ab = AnsiCompareStr(a, b);
    ASSERT_EQ(ab, -AnsiCompareStr(b, a));
    ASSERT_EQ(ab == 0, a == b);
    ASSERT_EQ(AnsiCompareText(a, b), -AnsiCompareText(b, a));
    ASSERT_EQ(AnsiCompareText(AnsiUpperCase(a), AnsiLowerCase(a)), 0) << a;
    ASSERT_EQ(Utf8Length(AnsiUpperCase(a)), Utf8Length(a));
    (void)StringReplace(a, b, "x", rfReplaceAll | rfIgnoreCase);
  }
}

}  // namespace
