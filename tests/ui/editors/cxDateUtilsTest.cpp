#include <gtest/gtest.h>

#include <optional>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variants.h"
#include "ui/editors/cxDateUtils.h"
#include "ui/editors/cxFormats.h"
#include "ui/editors/cxRegExpr.h"
#include "ui/foundation/cxClasses.h"

namespace {

// Neutral settings (M/d/yyyy) with a chosen first day of the week, a clock stopped at a chosen
// moment, and the format controller refreshed for both.
class SmartDateTest : public ::testing::Test {
protected:
  void Use(TFormatSettings settings, TDateTime now) {
    FClock.SetNow(now);
    FClockScope.emplace(FClock);
    FSettings.reset();
    FSettings.emplace(settings);
    GetFormatController().RefreshFormats();
  }
  void TearDown() override {
    FSettings.reset();
    FClockScope.reset();
    GetFormatController().SetUsePlatformDateTimeFormats(false);
    GetFormatController().RefreshFormats();
  }
  static TFormatSettings WithFirstDay(Byte firstDayOfWeek) {
    TFormatSettings s = NeutralFormatSettings();
    s.FirstDayOfWeek = firstDayOfWeek;
    return s;
  }

  TTestClock FClock;
  std::optional<TClockScope> FClockScope;
  std::optional<TFormatSettingsScope> FSettings;
};

constexpr Byte kMondayFirst = 0;  // as the platform reports the first day of the week
constexpr Byte kSundayFirst = 6;

TEST_F(SmartDateTest, KeywordsAndOffsetsOnAReplacedClock) {
  const TDateTime saturday = EncodeDate(2026, 12, 12);
  ASSERT_EQ(DayOfWeek(saturday), 7);
  const TDateTime fridayNext = EncodeDate(2026, 12, 18);
  struct Case {
    Byte FirstDay;
    TDateTime Today;
    const char* Text;
    TDateTime Expected;
  } cases[] = {
      {kSundayFirst, saturday, "today", saturday},
      {kSundayFirst, saturday, "TODAY", saturday},
      {kSundayFirst, saturday, "  today  ", saturday},
      {kSundayFirst, saturday, "today+5", saturday + 5},
      {kSundayFirst, saturday, "today - 2", saturday - 2},
      {kSundayFirst, saturday, "today+", saturday},
      {kSundayFirst, saturday, "today x", saturday},
      {kSundayFirst, saturday, "today+99999999999", saturday},  // no 32-bit number: ignored
      {kSundayFirst, saturday, "yesterday", saturday - 1},
      {kSundayFirst, saturday, "Tomorrow", saturday + 1},
      {kSundayFirst, saturday, "Friday", fridayNext},           // six days on
      {kSundayFirst, saturday - 1, "friday", saturday - 1},     // a Friday: today
      {kSundayFirst, saturday, "Saturday", saturday},
      {kSundayFirst, saturday, "sunday+1", saturday + 2},
      {kMondayFirst, saturday, "first", EncodeDate(2026, 12, 7)},
      {kMondayFirst, saturday + 1, "first", EncodeDate(2026, 12, 7)},  // a Sunday: six days back
      {kSundayFirst, saturday, "first", EncodeDate(2026, 12, 6)},
      {kSundayFirst, saturday, "seventh", saturday},
      {kMondayFirst, saturday, "third", EncodeDate(2026, 12, 9)},
      {kSundayFirst, saturday, "bom", EncodeDate(2026, 12, 1)},
      {kSundayFirst, saturday, "eom", EncodeDate(2026, 12, 31)},
      {kSundayFirst, EncodeDate(2000, 2, 10), "eom", EncodeDate(2000, 2, 29)},
      {kSundayFirst, EncodeDate(1900, 2, 10), "eom", EncodeDate(1900, 2, 28)},
      {kSundayFirst, EncodeDate(2000, 2, 10), "eom+1", EncodeDate(2000, 3, 1)},
  };
  for (const Case& c : cases) {
    Use(WithFirstDay(c.FirstDay), c.Today + 0.25);
    TDateTime value = 0;
    EXPECT_TRUE(ParseDateText(c.Text, value)) << c.Text;
    EXPECT_EQ(value, c.Expected) << c.Text << " on " << DateToStr(c.Today);
  }
}

TEST_F(SmartDateTest, NowCarriesTheTimeOfDay) {
  const TDateTime moment = EncodeDate(2026, 12, 12) + EncodeTime(14, 30, 0, 0);
  Use(NeutralFormatSettings(), moment);
  TDateTime value = 0;
  ASSERT_TRUE(ParseDateText("now", value));
  EXPECT_DOUBLE_EQ(value, moment);
  ASSERT_TRUE(ParseDateText("Now+1", value));
  EXPECT_DOUBLE_EQ(value, moment + 1);
}

TEST_F(SmartDateTest, PlainTextsRangeAndFailures) {
  Use(NeutralFormatSettings(), EncodeDate(2026, 12, 12));
  TDateTime value = 123;
  EXPECT_FALSE(ParseDateText("   ", value));
  EXPECT_EQ(value, 123) << "a blank text leaves the value alone";

  EXPECT_TRUE(ParseDateText("2/29/2000", value));
  EXPECT_EQ(value, EncodeDate(2000, 2, 29));
  EXPECT_TRUE(ParseDateText("2 28 2000", value)) << "locale mode: a blank for the separator";
  EXPECT_EQ(value, EncodeDate(2000, 2, 28));

  for (const char* bad : {"1/1/10000", "2/30/2001", "hello", "today+3000000"}) {
    value = 123;
    EXPECT_FALSE(ParseDateText(bad, value)) << bad;
    EXPECT_EQ(value, NullDate) << bad;
  }
  EXPECT_TRUE(ConvertTextToDate("3/4/2005", false, value));
  EXPECT_EQ(value, EncodeDate(2005, 3, 4));
  EXPECT_FALSE(ConvertTextToDate("today", true, value)) << "no keywords";
  EXPECT_EQ(value, NullDate);
}

TEST_F(SmartDateTest, OffsetsSurviveADashDateSeparator) {
  // A locale that writes 12-11-2026: the "-" of an offset stays a sign.
  TFormatSettings s = NeutralFormatSettings();
  s.ShortDateFormat = "dd/MM/yyyy";
  s.DateSeparator = '-';
  const TDateTime today = EncodeDate(2026, 12, 12);
  Use(s, today);
  TDateTime value = 0;
  ASSERT_TRUE(ParseDateText("today-5", value));
  EXPECT_EQ(value, today - 5);
  ASSERT_TRUE(ParseDateText("11-12-2026", value));
  EXPECT_EQ(value, today - 1);
  ASSERT_TRUE(ParseDateText("11 12 2026", value));
  EXPECT_EQ(value, today - 1);
}

TEST_F(SmartDateTest, HookAnswersTextsWithoutKeyword) {
  Use(NeutralFormatSettings(), EncodeDate(2026, 12, 12));
  SmartDateTextHook = [](const String& text, TDateTime& date) {
    if (text != "xmas") return false;
    date = EncodeDate(2026, 12, 25);
    return true;
  };
  TDateTime value = 0;
  EXPECT_TRUE(ParseDateText("xmas", value));
  EXPECT_EQ(value, EncodeDate(2026, 12, 25));
  EXPECT_TRUE(ParseDateText("12/24/2026", value)) << "a refused text goes on to the conversion";
  SmartDateTextHook = nullptr;
}

TEST_F(SmartDateTest, ReplacedKeywordTextsTakeEffectAtOnce) {
  const TDateTime today = EncodeDate(2026, 12, 12);
  Use(NeutralFormatSettings(), today);
  TStringList originals, replacements;
  originals.Add("today");
  replacements.Add("heute");
  ResourceTextOriginals = &originals;
  ResourceTextReplacements = &replacements;
  TDateTime value = 0;
  const bool parsedReplacement = ParseDateText("Heute+1", value);
  const TDateTime replacementValue = value;
  const bool parsedOriginal = ParseDateText("today", value);
  String expr = "x";
  AddSmartDateKeywordsToRegExpr(expr, false);
  ResourceTextOriginals = nullptr;
  ResourceTextReplacements = nullptr;

  EXPECT_TRUE(parsedReplacement);
  EXPECT_EQ(replacementValue, today + 1);
  EXPECT_FALSE(parsedOriginal);
  EXPECT_EQ(expr.rfind("(x)|('heute'|'yesterday'", 0), 0u) << expr;
}

TEST(DateUtils, MonthArithmetic) {
  struct Case {
    Word Year, Month;
    Integer Count;
    Word ExpYear, ExpMonth;
    Integer ExpResult;
  } cases[] = {
      {2000, 3, -5, 1999, 10, 0},  {2000, 3, -14, 1999, 1, -1}, {2000, 3, 10, 2001, 1, 0},
      {2000, 3, -15, 1998, 12, -1}, {2000, 3, -24, 1998, 3, -2}, {2000, 12, 1, 2001, 1, 0},
      {2000, 1, -1, 1999, 12, 0},  {2000, 3, 0, 2000, 3, 0},    {2000, 3, 25, 2002, 4, 2},
  };
  for (const Case& c : cases) {
    Word y = c.Year, m = c.Month;
    EXPECT_EQ(ShiftMonths(y, m, c.Count), c.ExpResult) << c.Count;
    EXPECT_EQ(y, c.ExpYear) << c.Count;
    EXPECT_EQ(m, c.ExpMonth) << c.Count;
  }
  Word y = 2000, m = 1;
  StepToPreviousMonth(y, m);
  EXPECT_EQ(y * 100 + m, 199912);
  StepToNextMonth(y, m);
  EXPECT_EQ(y * 100 + m, 200001);

  EXPECT_EQ(MonthDayCount(2000, 2), 29);
  EXPECT_EQ(MonthDayCount(1900, 2), 28);
  EXPECT_EQ(MonthDayCount(2024, 2), 29);
  EXPECT_EQ(MonthDayCount(2023, 4), 30);
  EXPECT_EQ(MonthDayCount(2023, 13), 0);
  EXPECT_EQ(ClampDayToMonth(2023, 2, 31), 28);
  EXPECT_EQ(ClampDayToMonth(2023, 2, -3), 1);
  EXPECT_EQ(ClampDayToMonth(2023, 2, 14), 14);

  const TDateTime d = EncodeDate(1999, 10, 7) + 0.75;
  EXPECT_EQ(DatePartOf(dpYear, d), 1999);
  EXPECT_EQ(DatePartOf(dpMonth, d), 10);
  EXPECT_EQ(DatePartOf(dpDay, d), 7);
  EXPECT_DOUBLE_EQ(TimePartOf(d), 0.75);
  EXPECT_EQ(DateOnlyOf(d), EncodeDate(1999, 10, 7));
  EXPECT_EQ(DateOnlyOf(-1.5), -1);
  EXPECT_EQ(GetMinDateValue(), EncodeDate(100, 1, 1));
}

TEST(DateUtils, RangeCheckedEncodingAndTheTimeSign) {
  const TDateTime first = EncodeDate(100, 1, 1);
  struct Case {
    TDateTime Date;
    bool InRange;
  } ranges[] = {{first, true},          {first - 0.5, false}, {NullDate, false},      {-699999, false},
                {2958465.99999, true}, {2958466, false},      {0, true},               {-1.25, true}};
  for (const Case& c : ranges) EXPECT_EQ(IsDateInRange(c.Date), c.InRange) << c.Date;

  struct Encoding {
    Integer Year, Month, Day;
    TDateTime Expected;
  } encodings[] = {{2026, 12, 13, EncodeDate(2026, 12, 13)}, {100, 1, 1, first},
                   {9999, 12, 31, 2958465},                   {10000, 1, 1, -699999},
                   {99, 12, 31, -699999},                     {2026, 2, 29, -699999},
                   {2026, 13, 1, -699999},                    {2026, 0, 1, -699999}};
  for (const Encoding& e : encodings) EXPECT_EQ(EncodeDateChecked(e.Year, e.Month, e.Day), e.Expected) << e.Year;
  // The refused result is neither the null date nor a date in range.
  EXPECT_NE(EncodeDateChecked(10000, 1, 1), NullDate);
  EXPECT_FALSE(IsDateInRange(EncodeDateChecked(10000, 1, 1)));

  EXPECT_EQ(DateTimeSign(0), 1);
  EXPECT_EQ(DateTimeSign(12.5), 1);
  EXPECT_EQ(DateTimeSign(-0.25), -1);
  EXPECT_EQ(DateTimeSign(NullDate), -1);
}

TEST(DateUtils, NullDateVariantsAndText) {
  EXPECT_TRUE(VarIsNullDate(Variant(-700000.0)));
  EXPECT_TRUE(VarIsNullDate(Variant(-700000)));
  EXPECT_TRUE(VarIsNullDate(Variant::FromDateTime(NullDate)));
  EXPECT_FALSE(VarIsNullDate(Variant("-700000")));
  EXPECT_FALSE(VarIsNullDate(Variant(5.0)));
  EXPECT_FALSE(VarIsNullDate(Null()));

  String text = "x";
  DateValueToText(false, false, false, text, NullDate);
  EXPECT_EQ(text, "");
  DateValueToText(true, true, true, text, NullDate);
  EXPECT_EQ(text, "");
}

TEST_F(SmartDateTest, DateValueToTextForms) {
  TFormatSettings s = NeutralFormatSettings();
  s.ShortDateFormat = "dd/MM/yy";
  Use(s, EncodeDate(2026, 12, 12));
  const TDateTime d = EncodeDate(2026, 3, 4);
  String text;
  DateValueToText(false, false, false, text, d);
  EXPECT_EQ(text, "04/03/26");
  DateValueToText(false, false, true, text, d);
  EXPECT_EQ(text, "04/03/2026");
  DateValueToText(false, false, true, text, d + EncodeTime(13, 5, 0, 0));
  EXPECT_EQ(text, "04/03/2026 1:05:00 PM");
  DateValueToText(true, false, false, text, d + 0.5);
  EXPECT_EQ(text, "04/03/26") << "masked date format, whole day";
  DateValueToText(true, true, false, text, d + EncodeTime(13, 5, 0, 0));
  EXPECT_EQ(text, "04/03/26 01:05:00 PM");

  GetFormatController().SetUsePlatformDateTimeFormats(true);
  DateValueToText(false, false, true, text, d + EncodeTime(13, 5, 0, 0));
  EXPECT_EQ(text, "04/03/2026 1:05:00 PM");
  EXPECT_EQ(GetDisplayDateFormat(true, true), "dd/MM/yyyy h:mm:ss AMPM");
  EXPECT_EQ(GetDisplayDateFormat(true, false), "dd/MM/yyyy");
  TDateTime value;
  EXPECT_TRUE(ParseDateText("04/03/26", value));
  EXPECT_EQ(value, d);
}

TEST(DateUtils, KeywordMaskExtension) {
  EXPECT_EQ(QuoteRegExprLiteral("today"), "'today'");
  EXPECT_EQ(QuoteRegExprLiteral("l'an"), "'l'\\''an'");
  EXPECT_EQ(QuoteRegExprLiteral("'"), "\\'");
  EXPECT_EQ(QuoteRegExprLiteral(""), "");

  String expr = "\\d";
  AddSmartDateKeywordsToRegExpr(expr, false);
  EXPECT_EQ(expr.rfind("(\\d)|('today'|'yesterday'|", 0), 0u) << expr;
  const String tail = "'eom')((\\+|-)\\d(\\d(\\d\\d?)?)?)?";
  EXPECT_EQ(expr.substr(expr.size() - tail.size()), tail);
  EXPECT_EQ(expr.find("'now'"), String::npos);

  String withNow = "\\d";
  AddSmartDateKeywordsToRegExpr(withNow, true);
  EXPECT_NE(withNow.find("|'eom'|'now')((\\+|-)"), String::npos);

  // The extended mask compiles and takes keywords with offsets of one to four digits.
  TcxRegExpr re;
  re.Compile(withNow);
  for (const char* accepted : {"today+1234", "now-5", "7", "Friday"}) {
    re.Rewind();
    EXPECT_EQ(re.Consume(accepted), accepted);
    EXPECT_TRUE(re.AtFinal()) << accepted;
  }
  re.Rewind();
  EXPECT_EQ(re.Consume("today+12345"), "today+1234");
}

}  // namespace
