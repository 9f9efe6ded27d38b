#include <gtest/gtest.h>

#include "platform/rtl/Clock.h"

namespace {

TEST(Clock, TestClockReplacesTicksAndWallClock) {
  TTestClock clock(45000.25, 5000);
  {
    TClockScope scope(clock);
    EXPECT_EQ(GetTickCount(), 5000u);
    EXPECT_DOUBLE_EQ(ClockNow(), 45000.25);
    clock.Advance(1500);
    EXPECT_EQ(GetTickCount64(), 6500u);
    EXPECT_DOUBLE_EQ(ClockNow(), 45000.25 + 1500.0 / 86400000.0);
    TTestClock inner(1.0, 1);
    {
      TClockScope nested(inner);
      EXPECT_EQ(GetTickCount(), 1u);
    }
    EXPECT_EQ(GetTickCount(), 6500u);
    clock.SetTickCount(0x100000005ull);
    EXPECT_EQ(GetTickCount(), 5u);  // wraps at 2^32 as on the original platform
  }
  EXPECT_NE(&Clock(), static_cast<TClock*>(&clock));
  UInt64 first = GetTickCount64();
  EXPECT_GE(GetTickCount64(), first);
  EXPECT_GT(ClockNow(), 40000.0);  // the real clock is after 2009
}

TEST(Clock, SleepWaitsOnTheCurrentClock) {
  // The real clock really waits; a test clock moves on by the time instead.
  const UInt64 before = GetTickCount64();
  Sleep(20);
  EXPECT_GE(GetTickCount64() - before, 20u);
  TTestClock clock(45000.0, 100);
  TClockScope scope(clock);
  Sleep(150);
  EXPECT_EQ(GetTickCount64(), 250u);
}

TEST(Clock, LinearCongruentialSequence) {
  TRandomGenerator generator(12345);
  TRandomScope scope(generator);
  Integer expected[] = {385, 289, 79, 553, 633};
  for (Integer e : expected) EXPECT_EQ(Random(1000), e);
  EXPECT_EQ(GetRandSeed(), -1573353766);
  SetRandSeed(0);
  EXPECT_DOUBLE_EQ(Random(), 1.0 / 4294967296.0);
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);
  SetRandSeed(7);
  for (int i = 0; i < 1000; ++i) {
    Integer r = Random(10);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 10);
    Integer rr = RandomRange(20, 10);
    ASSERT_GE(rr, 10);
    ASSERT_LT(rr, 20);
  }
}

TEST(Clock, RandomizeSeedsFromTheClock) {
  TTestClock clock(45000.5, 1234);
  TClockScope clockScope(clock);
  TRandomGenerator a, b;
  a.Randomize();
  b.Randomize();
  EXPECT_EQ(a.Seed(), b.Seed());  // same clock, same seed: tests stay deterministic
  clock.Advance(1);
  b.Randomize();
  EXPECT_NE(a.Seed(), b.Seed());
}

}  // namespace

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"

namespace {

TEST(FormatSettings, NeutralDefaultAndScopedReplacement) {
  const TFormatSettings& neutral = NeutralFormatSettings();
  EXPECT_EQ(neutral.DecimalSeparator, '.');
  EXPECT_EQ(neutral.ThousandSeparator, ',');
  EXPECT_EQ(neutral.ShortDateFormat, "M/d/yyyy");
  EXPECT_EQ(neutral.ShortTimeFormat, "h:mm AMPM");
  EXPECT_EQ(neutral.LongMonthNames[11], "December");
  EXPECT_EQ(neutral.ShortDayNames[0], "Sun");
  EXPECT_EQ(FormatSettings(), neutral);
  TFormatSettings german;
  german.DecimalSeparator = ',';
  german.ShortDateFormat = "dd.MM.yyyy";
  {
    TFormatSettingsScope outer(german);
    EXPECT_EQ(FormatSettings().ShortDateFormat, "dd.MM.yyyy");
    {
      TFormatSettings other;
      other.DateSeparator = '-';
      TFormatSettingsScope inner(other);
      EXPECT_EQ(DateToStr(EncodeDate(2026, 1, 2)), "1-2-2026");
    }
    EXPECT_EQ(DateToStr(EncodeDate(2026, 1, 2)), "02.01.2026");
  }
  EXPECT_EQ(FormatSettings(), neutral);
}

TEST(FormatSettings, LoadsAnInstalledLocaleWithoutTouchingTheProcessLocale) {
  TFormatSettings fs;
  ASSERT_TRUE(LoadLocaleFormatSettings("C", fs));
  EXPECT_EQ(fs.DecimalSeparator, '.');
  EXPECT_EQ(fs.ShortDateFormat, "MM/dd/yyyy");
  EXPECT_EQ(fs.DateSeparator, '/');
  EXPECT_EQ(fs.LongTimeFormat, "hh:nn:ss");
  EXPECT_EQ(fs.ShortTimeFormat, "hh:nn");
  EXPECT_EQ(fs.LongMonthNames[0], "January");
  EXPECT_EQ(fs.ShortDayNames[6], "Sat");
  TDateTime v = EncodeDateTime(2026, 3, 5, 14, 7, 9, 0);
  EXPECT_EQ(DateTimeToStr(v, fs), "03/05/2026 14:07:09");
  EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(v, fs), fs), v);

  TFormatSettings untouched;
  EXPECT_FALSE(LoadLocaleFormatSettings("xx_NOWHERE.UTF-8", untouched));
  EXPECT_EQ(untouched, NeutralFormatSettings());
}

}  // namespace
