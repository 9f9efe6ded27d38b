#include <gtest/gtest.h>

#include <optional>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/win/Locale.h"
#include "platform/win/Screen.h"
#include "platform/win/Windows.h"
#include "ui/editors/cxDateUtils.h"
#include "ui/editors/cxFormats.h"
#include "ui/editors/cxRegExpr.h"

namespace {

using Items = std::vector<TcxDateTimeFormatItem>;

// Runs with chosen locale settings and the controller refreshed for them.
class FormatControllerTest : public ::testing::Test {
protected:
  TcxFormatController& Use(const TFormatSettings& settings) {
    FScope.reset();
    FScope.emplace(settings);
    GetFormatController().RefreshFormats();
    return GetFormatController();
  }
  void TearDown() override {
    FScope.reset();
    GetFormatController().RefreshFormats();
  }

  static TFormatSettings German() {
    TFormatSettings s = NeutralFormatSettings();
    s.ShortDateFormat = "dd/MM/yyyy";  // "/" is the locale's separator
    s.DateSeparator = '.';
    s.LongTimeFormat = "HH:mm:ss";
    s.ShortTimeFormat = "HH:mm";
    s.TimeAMString = "";
    s.TimePMString = "";
    s.LongMonthNames = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                        "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    s.FirstDayOfWeek = 0;
    return s;
  }

  std::optional<TFormatSettingsScope> FScope;
};

bool MaskAccepts(const String& mask, const String& text) {
  TcxRegExpr re;
  re.SetCaseInsensitive(true);
  re.Compile(mask);
  return re.Consume(text) == text && re.AtFinal();
}

TEST_F(FormatControllerTest, EnglishShortDate) {
  TcxFormatController& fc = Use(NeutralFormatSettings());  // M/d/yyyy, h:mm:ss AMPM
  EXPECT_EQ(fc.DateFormatInfo().Items, (Items{{dtikMonth, "M"},
                                              {dtikDateSeparator, ""},
                                              {dtikDay, "D"},
                                              {dtikDateSeparator, ""},
                                              {dtikYear, "YYYY"}}));
  EXPECT_EQ(fc.StandardDateEditMask(), "!99/99/9999;1; ");
  EXPECT_EQ(fc.MaskedDateDisplayFormat(), "mm/dd/yyyy");
  EXPECT_EQ(fc.DateEditFormat(), "MM/dd/yyyy");
  EXPECT_EQ(fc.GetFormatMaskLength(fc.DateFormatInfo()), 10);
  EXPECT_EQ(fc.FirstWeekDay(), 0);

  EXPECT_EQ(fc.TimeFormatInfo().Items, (Items{{dtikHour, "12H"},
                                              {dtikTimeSeparator, ""},
                                              {dtikMinute, "NN"},
                                              {dtikTimeSeparator, ""},
                                              {dtikSecond, "SS"},
                                              {dtikText, " "},
                                              {dtikAmPm, "AMPM"}}));
  EXPECT_EQ(TcxFormatController::BuildStandardMask(fc.TimeFormatInfo(), 1), "00:00:00\\ cc;1;0");
  EXPECT_EQ(fc.StandardDateTimeEditMask(), "!99/99/9999\\ 99:99:99\\ cc;1; ");
  EXPECT_EQ(fc.MaskedDateTimeDisplayFormat(), "mm/dd/yyyy' 'hh:nn:ss' 'ampm");
  EXPECT_EQ(TcxFormatController::BuildRegExprMask(fc.TimeFormatInfo(), 1),
            "(0?[1-9]|1[012])\\:[0-5]?\\d\\:[0-5]?\\d' '('AM'|'PM')?");

  const String date = "((0?[1-9]|1[012])|('Jan'|'Feb'|'Mar'|'Apr'|'May'|'Jun'|'Jul'|'Aug'|'Sep'|"
                      "'Oct'|'Nov'|'Dec'))\\/([012]?[1-9]|[123]0|31)\\/\\d\\d\\d\\d";
  EXPECT_EQ(fc.RegExprDateEditMask().rfind("(" + date + ")|('today'", 0), 0u) << fc.RegExprDateEditMask();
  EXPECT_EQ(fc.RegExprDateTimeEditMask().rfind("(" + date + "' '((0?[1-9]|1[012])\\:", 0), 0u);

  for (const char* text : {"12/31/2026", "Dec/5/2026", "1/1/2000", "eom-3"})
    EXPECT_TRUE(MaskAccepts(fc.RegExprDateEditMask(), text)) << text;
  EXPECT_FALSE(MaskAccepts(fc.RegExprDateEditMask(), "13/1/2000"));
  // The blank after the date belongs to the mask; the time after it is optional.
  for (const char* text : {"12/31/2026 11:59:59 PM", "12/31/2026 ", "12/31/2026 1:2:3 pm", "now+1"})
    EXPECT_TRUE(MaskAccepts(fc.RegExprDateTimeEditMask(), text)) << text;
}

TEST_F(FormatControllerTest, GermanDatesAnd24HourTimes) {
  TcxFormatController& fc = Use(German());
  EXPECT_EQ(fc.StandardDateEditMask(), "!99/99/9999;1; ");
  EXPECT_EQ(fc.MaskedDateDisplayFormat(), "dd/mm/yyyy");
  EXPECT_EQ(fc.DateEditFormat(), "dd/MM/yyyy");
  EXPECT_EQ(fc.FirstWeekDay(), 1);
  EXPECT_EQ(fc.TimeFormatInfo().Items, (Items{{dtikHour, "24HH"},
                                              {dtikTimeSeparator, ""},
                                              {dtikMinute, "NN"},
                                              {dtikTimeSeparator, ""},
                                              {dtikSecond, "SS"}}));
  EXPECT_EQ(TcxFormatController::BuildRegExprMask(fc.TimeFormatInfo(), 1),
            "([01]?\\d|2[0-3])\\:[0-5]?\\d\\:[0-5]?\\d");
  EXPECT_EQ(fc.StandardDateTimeEditMask(), "!99/99/9999\\ 99:99:99;1; ");
  EXPECT_NE(fc.RegExprDateEditMask().find("([012]?[1-9]|[123]0|31)\\.((0?[1-9]|1[012])|('Jan'"), String::npos);
  EXPECT_TRUE(MaskAccepts(fc.RegExprDateEditMask(), "24.12.2026"));
  EXPECT_TRUE(MaskAccepts(fc.RegExprDateTimeEditMask(), "24.12.2026 23:59:00"));
  EXPECT_FALSE(MaskAccepts(fc.RegExprDateTimeEditMask(), "24.12.2026 24:00:00"));

  // The same locale written with the dots as literal text.
  TFormatSettings literal = German();
  literal.ShortDateFormat = "dd.MM.yyyy";
  Use(literal);
  EXPECT_EQ(fc.DateFormatInfo().Items, (Items{{dtikDay, "DD"},
                                              {dtikText, "."},
                                              {dtikMonth, "MM"},
                                              {dtikText, "."},
                                              {dtikYear, "YYYY"}}));
  EXPECT_EQ(fc.StandardDateEditMask(), "!99\\.99\\.9999;1; ");
  EXPECT_EQ(fc.MaskedDateDisplayFormat(), "dd'.'mm'.'yyyy");
  EXPECT_EQ(fc.DateEditFormat(), "dd.MM.yyyy");
  EXPECT_EQ(FormatDateTime(fc.MaskedDateDisplayFormat(), EncodeDate(2026, 1, 2)), "02.01.2026");
  EXPECT_TRUE(MaskAccepts(fc.RegExprDateEditMask(), "02.01.2026"));
}

TEST_F(FormatControllerTest, LongMonthNamesWithBlankSeparators) {
  TFormatSettings s = German();
  s.ShortDateFormat = "dd MMMM yyyy";
  TcxFormatController& fc = Use(s);
  EXPECT_EQ(TcxFormatController::BuildRegExprMask(fc.DateFormatInfo(), 0),
            "([012]?[1-9]|[123]0|31)' '((0?[1-9]|1[012])|('Januar'|'Februar'|'März'|'April'|'Mai'|"
            "'Juni'|'Juli'|'August'|'September'|'Oktober'|'November'|'Dezember'))' '\\d\\d\\d\\d");
  EXPECT_EQ(fc.StandardDateEditMask(), "!99\\ lll\\ 9999;1; ");
  EXPECT_EQ(fc.DateEditFormat(), "dd MMMM yyyy");
  EXPECT_EQ(TcxFormatController::BuildDateEditFormat(true), "dd MMM yyyy");
  EXPECT_TRUE(MaskAccepts(fc.RegExprDateEditMask(), "1 März 2026"));
}

TEST_F(FormatControllerTest, LocaleTextsWithApostrophesAndSpecialCharacters) {
  TFormatSettings s = NeutralFormatSettings();
  s.ShortDateFormat = "d MMMM yyyy \"o'clock\"";
  s.LongMonthNames[7] = "d'août";
  s.LongMonthNames[8] = "(sept)|*";
  s.LongTimeFormat = "h:mm AMPM";
  s.TimeAMString = "a'm";
  s.TimePMString = "p.m.";
  s.DateSeparator = 'd';  // a letter: "\d" would be the digit class
  TcxFormatController& fc = Use(s);

  ASSERT_FALSE(fc.RegExprDateEditMask().empty());
  EXPECT_TRUE(MaskAccepts(fc.RegExprDateEditMask(), "5 d'août 2026 o'clock"));
  EXPECT_TRUE(MaskAccepts(fc.RegExprDateEditMask(), "5 (sept)|* 2026 o'clock"));
  EXPECT_FALSE(MaskAccepts(fc.RegExprDateEditMask(), "5 sept 2026 o'clock"));
  EXPECT_TRUE(MaskAccepts(fc.RegExprDateTimeEditMask(), "5 d'août 2026 o'clock 1:05 a'm"));
  EXPECT_TRUE(MaskAccepts(fc.RegExprDateTimeEditMask(), "5 d'août 2026 o'clock 1:05 p.m."));
  EXPECT_FALSE(MaskAccepts(fc.RegExprDateTimeEditMask(), "5 d'août 2026 o'clock 1:05 pxmx"));

  EXPECT_EQ(FormatDateTime(fc.MaskedDateDisplayFormat(), EncodeDate(2026, 8, 5)), "05 Aug 2026 o'clock");

  s.ShortDateFormat = "d/M/yyyy";
  Use(s);
  EXPECT_EQ(TcxFormatController::BuildRegExprMask(fc.DateFormatInfo(), 0).find("\\d\\/"), String::npos);
  EXPECT_TRUE(MaskAccepts(fc.RegExprDateEditMask(), "5d8d2026"));
  EXPECT_FALSE(MaskAccepts(fc.RegExprDateEditMask(), "5585d2026"));
}

TEST_F(FormatControllerTest, FormatParsingRules) {
  Use(NeutralFormatSettings());
  struct Case {
    const char* Format;
    Items Expected;
  } cases[] = {
      {"HH:nn", {{dtikHour, "24HH"}, {dtikTimeSeparator, ""}, {dtikMinute, "NN"}}},
      {"hh:mm a/p", {{dtikHour, "12HH"}, {dtikTimeSeparator, ""}, {dtikMinute, "NN"}, {dtikText, " "},
                     {dtikAmPm, "a/p"}}},
      {"h AM/PM", {{dtikHour, "12H"}, {dtikText, " "}, {dtikAmPm, "AM/PM"}}},
      {"mm AMPM", {{dtikMonth, "MM"}, {dtikText, " "}}},  // AM/PM without an hour goes
      {"yy-mmm-dddd zzz", {{dtikYear, "YY"}, {dtikText, "-"}, {dtikMonth, "MMM"}, {dtikText, "-"},
                           {dtikDay, "DDDD"}, {dtikText, " "}, {dtikMillisecond, "ZZZ"}}},
      {"eeee aaaa 'x\"y' \"q\"", {{dtikYear, "YYYY"}, {dtikText, " "}, {dtikDay, "DDDD"},
                                  {dtikText, " x\"y q"}}},
      {"d d", {{dtikDay, "D"}, {dtikText, " "}}},  // a second day is ignored
      {"ddddd", {{dtikMonth, "M"}, {dtikDateSeparator, ""}, {dtikDay, "D"}, {dtikDateSeparator, ""},
                 {dtikYear, "YYYY"}}},
      {"t", {{dtikHour, "12H"}, {dtikTimeSeparator, ""}, {dtikMinute, "NN"}, {dtikText, " "},
             {dtikAmPm, "AMPM"}}},
      {"gg yyyy", {}},
      {"d/M/yyyy g", {}},
  };
  for (const Case& c : cases) {
    TcxDateTimeFormatInfo info;
    TcxFormatController::ParseDateTimeFormat(c.Format, info);
    EXPECT_EQ(info.Items, c.Expected) << c.Format;
  }
  TcxDateTimeFormatInfo info;
  TcxFormatController::ParseDateTimeFormat("", info);  // "C": date, blank, time
  EXPECT_EQ(info.Items.size(), 13u);
  EXPECT_TRUE(info.DefinedItems[dtikAmPm]);
}

TEST_F(FormatControllerTest, EraLetterGivesEmptyMasks) {
  TFormatSettings s = NeutralFormatSettings();
  s.ShortDateFormat = "gg y/M/d";
  TcxFormatController& fc = Use(s);
  EXPECT_TRUE(fc.DateFormatInfo().Items.empty());
  EXPECT_EQ(fc.StandardDateEditMask(), "");
  EXPECT_EQ(fc.RegExprDateEditMask(), "");
  EXPECT_EQ(fc.RegExprDateTimeEditMask(), "");
  EXPECT_EQ(fc.StandardDateTimeEditMask(), "");
  EXPECT_EQ(fc.MaskedDateDisplayFormat(), "");
}

TEST_F(FormatControllerTest, ItemsAtMaskPositions) {
  TcxFormatController& fc = Use(NeutralFormatSettings());
  struct Case {
    Integer Pos;
    TcxDateTimeFormatItemKind Kind;
    Integer Start, Length;
  } cases[] = {{1, dtikMonth, 1, 2}, {2, dtikMonth, 1, 2}, {3, dtikDateSeparator, 3, 1},
               {5, dtikDay, 4, 2},   {7, dtikYear, 7, 4},  {10, dtikYear, 7, 4}};
  for (const Case& c : cases) {
    TcxDateTimeFormatItemInfo info;
    ASSERT_TRUE(fc.FindFormatItemAtPos(fc.DateFormatInfo(), c.Pos, info)) << c.Pos;
    EXPECT_EQ(info.Kind, c.Kind) << c.Pos;
    EXPECT_EQ(info.ItemZoneStart, c.Start) << c.Pos;
    EXPECT_EQ(info.ItemZoneLength, c.Length) << c.Pos;
  }
  TcxDateTimeFormatItemInfo info;
  EXPECT_FALSE(fc.FindFormatItemAtPos(fc.DateFormatInfo(), 0, info));
  EXPECT_FALSE(fc.FindFormatItemAtPos(fc.DateFormatInfo(), 11, info));
  EXPECT_FALSE(fc.FindFormatItemAtPos(TcxDateTimeFormatInfo(), 1, info));
  // h:mm:ss AMPM: 2 + 1 + 2 + 1 + 2 + 1 + 2 ("AM"/"PM").
  ASSERT_TRUE(fc.FindFormatItemAtPos(fc.TimeFormatInfo(), 11, info));
  EXPECT_EQ(info.Kind, dtikAmPm);
  EXPECT_EQ(info.ItemZoneStart, 10);
  EXPECT_EQ(info.AmPmForm, apfkLocale);
}

TEST_F(FormatControllerTest, CurrencyFormats) {
  struct Case {
    const char* Symbol;
    Byte Positive, Negative, Decimals;
    const char* Expected;
    double Value;
    const char* Formatted;
  } cases[] = {
      {"$", 0, 0, 2, "$,0.00;($,0.00)", -1234.5, "($1,234.50)"},
      {"kr.", 3, 8, 2, ",0.00 kr'.';-,0.00 kr'.'", -1234.5, "-1,234.50 kr."},
      {"€", 1, 5, 2, ",0.00€;-,0.00€", 1234, "1,234.00€"},
      {"E", 0, 2, 2, "'E',0.00;'E'-,0.00", -5, "E-5.00"},
      {"l'x", 2, 12, 1, "l\"'\"x ,0.0;l\"'\"x -,0.0", -5, "l'x -5.0"},
      {"", 3, 15, 2, ",0.00;(,0.00)", -5, "(5.00)"},
  };
  for (const Case& c : cases) {
    TFormatSettings s = NeutralFormatSettings();
    s.CurrencyString = c.Symbol;
    s.CurrencyFormat = c.Positive;
    s.NegCurrFormat = c.Negative;
    s.CurrencyDecimals = c.Decimals;
    TcxFormatController& fc = Use(s);
    EXPECT_EQ(fc.CurrencyFormat(), c.Expected) << c.Symbol;
    EXPECT_EQ(FormatFloat(fc.CurrencyFormat(), c.Value), c.Formatted) << c.Symbol;
  }
}

// ---- listeners ---------------------------------------------------------------------------------

struct TFormatListener : IcxFormatChangeListener {
  int Changes = 0;
  std::function<void()> OnChange;
  void FormatChanged() override {
    ++Changes;
    if (OnChange) OnChange();
  }
};

struct TClockListener : TFormatListener, IcxTimeChangeListener {
  int TimeChanges = 0;
  void TimeChanged() override { ++TimeChanges; }
};

struct TCountedWindow : TcxFormatListenerWindow {
  explicit TCountedWindow(int& alive) : Alive(alive) { ++Alive; }
  ~TCountedWindow() override { --Alive; }
  int& Alive;
};

class FormatListenerTest : public FormatControllerTest {
protected:
  void SetUp() override {
    TcxFormatController::ListenerWindowFactory = [this](TcxFormatController&) {
      ++FMade;
      return std::make_unique<TCountedWindow>(FAlive);
    };
  }
  void TearDown() override {
    TcxFormatController::ListenerWindowFactory = nullptr;
    TcxFormatController::ReloadLocaleSettings = nullptr;
    TcxFormatController::ApplicationUpdatesFormatSettings = nullptr;
    FormatControllerTest::TearDown();
  }
  bool Send(Cardinal msg, NativeUInt wParam, const char* text) {
    NativeInt result = -1;
    const bool handled = GetFormatController().HandleListenerMessage(
        msg, wParam, reinterpret_cast<NativeInt>(text), result);
    if (handled) {
      EXPECT_EQ(result, 0);
    }
    return handled;
  }
  int FMade = 0;
  int FAlive = 0;
};

TEST_F(FormatListenerTest, RegistrationOwnsTheListenerWindow) {
  TcxFormatController& fc = GetFormatController();
  TFormatListener a, b;
  fc.AddListener(&a);
  fc.AddListener(&a);
  EXPECT_EQ(fc.ListenerCount(), 1);
  EXPECT_EQ(FMade, 1);
  fc.AddListener(&b);
  EXPECT_EQ(FMade, 1);
  fc.RemoveListener(&a);
  EXPECT_EQ(FAlive, 1);
  fc.RemoveListener(&b);
  EXPECT_EQ(FAlive, 0);
  EXPECT_EQ(fc.ListenerWindow(), nullptr);
  fc.AddListener(&b);
  EXPECT_EQ(FMade, 2);
  EXPECT_NE(fc.ListenerWindow(), nullptr);
  fc.RemoveListener(&b);
  fc.RemoveListener(&b);
  EXPECT_EQ(FAlive, 0);
}

TEST_F(FormatListenerTest, LocaleChangeRebuildsAndNotifies) {
  TcxFormatController& fc = Use(NeutralFormatSettings());
  TFormatListener a;
  TClockListener b;
  fc.AddListener(&a);
  fc.AddListener(&b);
  TcxFormatController::ReloadLocaleSettings = [] { FormatSettings() = TFormatSettings(); FormatSettings().ShortDateFormat = "yyyy/MM/dd"; };

  EXPECT_TRUE(Send(TcxFormatController::WM_WININICHANGE_, 0, "intl"));
  EXPECT_EQ(fc.DateEditFormat(), "yyyy/MM/dd");
  EXPECT_EQ(fc.StandardDateEditMask(), "!9999/99/99;1; ");
  EXPECT_EQ(a.Changes, 1);
  EXPECT_EQ(b.Changes, 1);

  EXPECT_FALSE(Send(TcxFormatController::WM_WININICHANGE_, 0, "windows"));
  EXPECT_FALSE(Send(TcxFormatController::WM_WININICHANGE_, 1, "intl"));
  EXPECT_FALSE(Send(TcxFormatController::WM_WININICHANGE_, 0, nullptr));
  EXPECT_FALSE(Send(0x0010, 0, nullptr));
  TcxFormatController::ApplicationUpdatesFormatSettings = [] { return false; };
  EXPECT_FALSE(Send(TcxFormatController::WM_WININICHANGE_, 0, "intl"));
  EXPECT_EQ(a.Changes, 1);

  EXPECT_TRUE(Send(TcxFormatController::WM_TIMECHANGE_, 0, nullptr));
  EXPECT_EQ(b.TimeChanges, 1);
  EXPECT_EQ(a.Changes, 1);
  fc.RemoveListener(&a);
  fc.RemoveListener(&b);
}

TEST_F(FormatListenerTest, ListenersMayLeaveWhileTold) {
  TcxFormatController& fc = GetFormatController();
  TFormatListener a, b, c;
  a.OnChange = [&] {
    fc.RemoveListener(&a);
    fc.RemoveListener(&b);  // b must not be told any more
    fc.AddListener(&c);     // c joins for the next notice
  };
  fc.AddListener(&a);
  fc.AddListener(&b);
  fc.NotifyFormatChanged();
  EXPECT_EQ(a.Changes, 1);
  EXPECT_EQ(b.Changes, 0);
  EXPECT_EQ(c.Changes, 0);
  fc.NotifyFormatChanged();
  EXPECT_EQ(c.Changes, 1);
  fc.RemoveListener(&c);
  EXPECT_EQ(fc.ListenerCount(), 0);
}

// Through the platform: the controller's own hidden window hears the user's locale change and
// the clock change as the window system broadcasts them.
TEST_F(FormatControllerTest, ThePlatformsLocaleAndClockBroadcastsReachTheController) {
  InitScreen(320, 240);
  TcxFormatController& fc = Use(NeutralFormatSettings());
  const TFormatSettings before = UserLocaleSettings();
  TClockListener listener;
  fc.AddListener(&listener);
  ChangeUserLocale(German());
  EXPECT_EQ(FormatSettings().ShortDateFormat, "dd/MM/yyyy");
  EXPECT_EQ(fc.DateEditFormat(), "dd/MM/yyyy");
  EXPECT_EQ(fc.StandardDateEditMask(), "!99/99/9999;1; ");
  EXPECT_EQ(listener.Changes, 1);
  SendMessage(HWND_BROADCAST, WM_TIMECHANGE, 0, 0);
  EXPECT_EQ(listener.TimeChanges, 1);
  // Without listeners the window is gone: nothing more arrives.
  fc.RemoveListener(&listener);
  ChangeUserLocale(before);
  EXPECT_EQ(fc.DateEditFormat(), "dd/MM/yyyy");
  EXPECT_EQ(listener.Changes, 1);
  ShutdownScreen();
}

}  // namespace
