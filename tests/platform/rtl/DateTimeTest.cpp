#include <gtest/gtest.h>

#include <cmath>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

namespace {

TEST(DateTime, EncodeDecodeTable) {
  struct Case {
    Word y, m, d;
    double value;
    Word dow;  // 1 = Sunday
  } cases[] = {
      {1899, 12, 30, 0, 7},      {1899, 12, 31, 1, 1},  {1900, 1, 1, 2, 2},
      {1899, 12, 29, -1, 6},     {1900, 3, 1, 61, 5},   {2000, 2, 29, 36585, 3},
      {2026, 12, 12, 46368, 7},  {1, 1, 1, -693593, 2}, {9999, 12, 31, 2958465, 6},
      {100, 1, 1, -657434, 6},   {1752, 9, 14, -53797, 5},
  };
  for (const Case& c : cases) {
    TDateTime v = EncodeDate(c.y, c.m, c.d);
    EXPECT_EQ(v, c.value) << c.y << "-" << c.m << "-" << c.d;
    Word y, m, d, dow;
    DecodeDateFully(v, y, m, d, dow);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(d, c.d);
    EXPECT_EQ(dow, c.dow);
    EXPECT_EQ(DayOfWeek(v), c.dow);
  }
  TDateTime v;
  EXPECT_FALSE(TryEncodeDate(1900, 2, 29, v));
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, v));
  EXPECT_FALSE(TryEncodeDate(2000, 13, 1, v));
  EXPECT_THROW(EncodeDate(2001, 2, 29), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_EQ(DaysInAMonth(2024, 2), 29);
}

TEST(DateTime, NegativeDatesKeepTheTimeAsUnsignedFraction) {
  // -1.25 is 29 Dec 1899 06:00; -0.5 is 30 Dec 1899 12:00.
  Word y, m, d, h, n, s, ms;
  DecodeDateTime(-1.25, y, m, d, h, n, s, ms);
  EXPECT_EQ(y, 1899);
  EXPECT_EQ(m, 12);
  EXPECT_EQ(d, 29);
  EXPECT_EQ(h, 6);
  DecodeDateTime(-0.5, y, m, d, h, n, s, ms);
  EXPECT_EQ(d, 30);
  EXPECT_EQ(h, 12);
  EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
  EXPECT_DOUBLE_EQ(EncodeDateTime(1850, 6, 1, 18, 0, 0, 0), EncodeDate(1850, 6, 1) - 0.75);
  EXPECT_DOUBLE_EQ(TimeOf(-1.25), 0.25);
  EXPECT_DOUBLE_EQ(DateOf(-1.25), -1);
  TDateTime v = -1.25;
  ReplaceTime(v, EncodeTime(18, 0, 0, 0));
  EXPECT_DOUBLE_EQ(v, -1.75);
  ReplaceDate(v, 3);
  EXPECT_DOUBLE_EQ(v, 3.75);
  EXPECT_DOUBLE_EQ(IncDay(-1.25, 2), 1.25);
  EXPECT_DOUBLE_EQ(IncHour(-1.25, 24), 0.25);  // 30 Dec 1899 06:00
  EXPECT_EQ(DayOfWeek(-1.25), 6);
}

TEST(DateTime, TimeRoundingCarriesIntoTheNextDay) {
  Word y, m, d, h, n, s, ms;
  DecodeDateTime(EncodeDate(2020, 12, 31) + 0.9999999999, y, m, d, h, n, s, ms);
  EXPECT_EQ(y, 2021);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(h, 0);
  DecodeTime(EncodeTime(13, 45, 30, 250), h, n, s, ms);
  EXPECT_EQ(h, 13);
  EXPECT_EQ(n, 45);
  EXPECT_EQ(s, 30);
  EXPECT_EQ(ms, 250);
  // Garbage values decode as no date instead of failing.
  DecodeDate(std::nan(""), y, m, d);
  EXPECT_EQ(y, 0);
  DecodeDate(1e300, y, m, d);
  EXPECT_EQ(y, 0);
}

TEST(DateTime, MonthArithmetic) {
  EXPECT_EQ(IncMonth(EncodeDate(2000, 1, 31), 1), EncodeDate(2000, 2, 29));
  EXPECT_EQ(IncMonth(EncodeDate(2000, 3, 15), -5), EncodeDate(1999, 10, 15));
  EXPECT_EQ(IncMonth(EncodeDate(2000, 3, 15), -14), EncodeDate(1999, 1, 15));
  EXPECT_EQ(IncMonth(EncodeDate(2000, 3, 15), 10), EncodeDate(2001, 1, 15));
  EXPECT_DOUBLE_EQ(IncMonth(EncodeDate(2000, 3, 15) + 0.5, 1), EncodeDate(2000, 4, 15) + 0.5);
  EXPECT_EQ(IncYear(EncodeDate(2000, 2, 29), 1), EncodeDate(2001, 2, 28));
  EXPECT_THROW(IncMonth(EncodeDate(9999, 12, 1), 1), EConvertError);
  EXPECT_EQ(StartOfTheMonth(EncodeDate(2024, 2, 17)), EncodeDate(2024, 2, 1));
  EXPECT_EQ(DateTimeToTimeStamp(EndOfTheMonth(EncodeDate(2024, 2, 17))).Time, MSecsPerDay - 1);
  EXPECT_EQ(DaysBetween(EncodeDate(2024, 1, 1), EncodeDate(2024, 3, 1)), 60);
  EXPECT_EQ(UnixToDateTime(0), 25569);
  EXPECT_EQ(DateTimeToUnix(EncodeDateTime(1970, 1, 2, 0, 0, 1, 0)), 86401);
  EXPECT_EQ(DateTimeToUnix(UnixToDateTime(-2500000000LL)), -2500000000LL);
  EXPECT_EQ(DayOfTheWeek(EncodeDate(2026, 12, 13)), 7);  // a Sunday
}

TEST(DateTime, FormatDateTimeLetters) {
  const TDateTime v = EncodeDateTime(2026, 3, 5, 14, 7, 9, 45);  // a Thursday
  struct Case {
    const char* format;
    const char* text;
  } cases[] = {
      {"d dd ddd dddd", "5 05 Thu Thursday"},
      {"m mm mmm mmmm", "3 03 Mar March"},
      {"yy yyyy y yyy", "26 2026 26 2026"},
      {"h hh n nn s ss z zzz", "14 14 7 07 9 09 45 045"},
      {"hh:mm:ss", "14:07:09"},
      {"h:mm am/pm", "2:07 pm"},
      {"h:mm AM/PM", "2:07 PM"},
      {"h:mm a/p", "2:07 p"},
      {"hh:nn ampm", "02:07 PM"},
      {"yyyymmdd_hhnnss", "20260305_140709"},
      {"dd/mm/yyyy", "05/03/2026"},
      {"ddddd", "3/5/2026"},
      {"dddddd", "Thursday, March 5, 2026"},
      {"t", "2:07 PM"},
      {"tt", "2:07:09 PM"},
      {"c", "3/5/2026 2:07:09 PM"},
      {"", "3/5/2026 2:07:09 PM"},
      {"\"Day\" d 'of' mmmm", "Day 5 of March"},
      {"e", "2026"},
      {"gg yyyy", " 2026"},
      {"aaaa", "Thursday"},
      {"mm 'x' mm", "03 x 03"},
      {"h 'x' m", "14 x 7"},
      {"'unterminated", "unterminated"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.format, v), c.text) << c.format;
  EXPECT_EQ(FormatDateTime("c", EncodeDate(2026, 3, 5)), "3/5/2026");
  EXPECT_EQ(FormatDateTime("h am/pm", EncodeTime(0, 30, 0, 0)), "12 am");
  EXPECT_EQ(FormatDateTime("h am/pm", EncodeTime(12, 30, 0, 0)), "12 pm");
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", -1.25), "1899-12-29 06:00");

  TFormatSettings fs;
  fs.DateSeparator = '.';
  fs.TimeSeparator = '.';
  fs.ShortDateFormat = "dd/MM/yyyy";
  fs.LongTimeFormat = "hh:nn:ss";
  fs.LongMonthNames[2] = "März";
  EXPECT_EQ(FormatDateTime("c", v, fs), "05.03.2026 14.07.09");
  EXPECT_EQ(FormatDateTime("d. mmmm", v, fs), "5. März");
  // Self-referencing formats stop expanding instead of recursing forever.
  fs.ShortDateFormat = "c ddddd";
  EXPECT_NO_THROW(FormatDateTime("c", v, fs));
}

TEST(DateTime, StrToDateTimeRoundTrips) {
  TTestClock clock(EncodeDate(2026, 6, 15));
  TClockScope clockScope(clock);
  const TDateTime values[] = {
      EncodeDateTime(2026, 3, 5, 14, 7, 9, 0), EncodeDate(1999, 12, 31),
      EncodeDateTime(1850, 1, 2, 0, 0, 1, 0), EncodeDateTime(2000, 2, 29, 23, 59, 59, 0),
      EncodeDateTime(1999, 1, 1, 12, 0, 0, 0), EncodeDateTime(1999, 1, 1, 0, 30, 0, 0)};
  TFormatSettings german;
  german.DateSeparator = '.';
  german.ShortDateFormat = "dd.MM.yyyy";
  german.LongTimeFormat = "hh:nn:ss";
  TFormatSettings iso;
  iso.DateSeparator = '-';
  iso.ShortDateFormat = "yyyy-MM-dd";
  iso.LongTimeFormat = "hh:nn:ss.zzz";
  for (const TFormatSettings* fs : {&NeutralFormatSettings(), (const TFormatSettings*)&german,
                                    (const TFormatSettings*)&iso}) {
    for (TDateTime v : values) {
      String text = DateTimeToStr(v, *fs);
      TDateTime back = 0;
      ASSERT_TRUE(TryStrToDateTime(text, back, *fs)) << text;
      EXPECT_DOUBLE_EQ(back, v) << text;
    }
  }
  EXPECT_DOUBLE_EQ(StrToDateTime("2026-03-05 14:07:09.5", iso),
                   EncodeDateTime(2026, 3, 5, 14, 7, 9, 500));
}

TEST(DateTime, StrToDateAndTimeCases) {
  TDateTime v0 = 0;
  TTestClock clock(EncodeDate(2026, 6, 15));
  TClockScope clockScope(clock);
  struct Case {
    const char* text;
    bool ok;
    double value;
  } dates[] = {
      {"3/5/2026", true, EncodeDate(2026, 3, 5)},
      {" 3 / 5 / 2026 ", true, EncodeDate(2026, 3, 5)},
      {"12/31", true, EncodeDate(2026, 12, 31)},
      {"1/2/30", true, EncodeDate(2030, 1, 2)},
      {"1/2/80", true, EncodeDate(1980, 1, 2)},
      {"2026/3/5", true, EncodeDate(2026, 3, 5)},
      {"2/30/2026", false, 0},
      {"13/1/2026", false, 0},
      {"3/5/2026x", false, 0},
      {"3", false, 0},
      {"", false, 0},
      {"3/5/12345", false, 0},
      {"3-5-2026", false, 0},
      {"3 5 2026", true, EncodeDate(2026, 3, 5)},
      {"3 5", true, EncodeDate(2026, 3, 5)},
  };
  for (const Case& c : dates) {
    TDateTime v = -7;
    EXPECT_EQ(TryStrToDate(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  Case times[] = {
      {"14:07", true, EncodeTime(14, 7, 0, 0)},
      {"2:07 PM", true, EncodeTime(14, 7, 0, 0)},
      {"12:00 am", true, 0},
      {"12:00 PM", true, 0.5},
      {"PM 3:15", true, EncodeTime(15, 15, 0, 0)},
      {"5 pm", true, EncodeTime(17, 0, 0, 0)},
      {"23:59:59.999", true, EncodeTime(23, 59, 59, 999)},
      {"1:2:3.04", true, EncodeTime(1, 2, 3, 40)},
      {"24:00", false, 0},
      {"13:00 PM", false, 0},
      {"12:60", false, 0},
      {"1:", false, 0},
      {"abc", false, 0},
  };
  for (const Case& c : times) {
    TDateTime v = -7;
    EXPECT_EQ(TryStrToTime(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_DOUBLE_EQ(StrToDateTime("14:30"), EncodeTime(14, 30, 0, 0));
  EXPECT_DOUBLE_EQ(StrToDateTime("3/5/2026"), EncodeDate(2026, 3, 5));
  // Blanks may stand for the date separator; a number before the time separator is an hour.
  EXPECT_DOUBLE_EQ(StrToDateTime("3 5 2026 14:30"), EncodeDateTime(2026, 3, 5, 14, 30, 0, 0));
  EXPECT_DOUBLE_EQ(StrToDateTime("3 5 14:30"), EncodeDateTime(2026, 3, 5, 14, 30, 0, 0));
  EXPECT_FALSE(TryStrToDate("3 14:30", v0));
  TFormatSettings dots;  // the same character separates dates and times
  dots.DateSeparator = '.';
  dots.TimeSeparator = '.';
  dots.ShortDateFormat = "d.M.yyyy";
  EXPECT_DOUBLE_EQ(StrToDateTime("5.3.2026 14.30", dots),
                   EncodeDateTime(2026, 3, 5, 14, 30, 0, 0));
  EXPECT_DOUBLE_EQ(StrToDateTime("5 3 2026 14.30", dots),
                   EncodeDateTime(2026, 3, 5, 14, 30, 0, 0));
  try {
    StrToDateTime("nonsense");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'nonsense' is not a valid date and time");
  }
  EXPECT_THROW(StrToDate("x"), EConvertError);
  EXPECT_THROW(StrToTime("x"), EConvertError);
  EXPECT_EQ(StrToDateDef("x", 5), 5);
}

TEST(DateTime, NowAndDateComeFromTheClock) {
  TTestClock clock(EncodeDateTime(2026, 12, 12, 13, 0, 0, 0));
  TClockScope scope(clock);
  EXPECT_DOUBLE_EQ(Now(), EncodeDateTime(2026, 12, 12, 13, 0, 0, 0));
  EXPECT_EQ(Date(), EncodeDate(2026, 12, 12));
  clock.Advance(90 * 60 * 1000);
  EXPECT_EQ(FormatDateTime("hh:nn", Now()), "14:30");
  EXPECT_DOUBLE_EQ(Time(), EncodeTime(14, 30, 0, 0));
}

}  // namespace
