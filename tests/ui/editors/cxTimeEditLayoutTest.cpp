#include <gtest/gtest.h>

#include "MaskModeFake.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "ui/editors/cxTimeEdit.h"

namespace {

std::u32string TimeText(const char* s) {
  std::u32string r;
  for (const char* p = s; *p; ++p) r.push_back(char32_t(*p));
  return r;
}

String TimeString(const std::u32string& s) { return bx_ui_editors::MaskTextEncode(s); }

}  // namespace

TEST(cxTimeEditLayout, MasksFollowTheLocale) {
  EXPECT_EQ(cxTimeEditMask(tfHourMinSec, true), "00:00:00;1;0");
  EXPECT_EQ(cxTimeEditMask(tfHour, true), "00;1;0");
  EXPECT_EQ(cxTimeEditMask(tfHourMinSec, false), "00:00:00 cc;1;0");
  EXPECT_EQ(cxTimeEditMask(tfHourMin, false), "00:00 cc;1;0");
  EXPECT_EQ(cxTimeEditDisplayFormat(tfHourMin, false), "hh:nn ampm");

  TFormatSettings settings = FormatSettings();
  settings.TimeAMString = "a.m.";
  settings.TimePMString = "p. m.";
  {
    TFormatSettingsScope scope(settings);
    EXPECT_EQ(cxTimeEditMask(tfHour, false), "00 cc cc;1;0");  // blanks stay blanks
  }
  // Empty or equal designators cannot tell the halves of the day apart: AM and PM then.
  const std::pair<const char*, const char*> unusable[] = {{"", ""}, {"x", ""}, {"", "x"}, {"h", "H"}};
  for (const auto& [am, pm] : unusable) {
    settings.TimeAMString = am;
    settings.TimePMString = pm;
    TFormatSettingsScope scope(settings);
    String a, p;
    cxTimeEditDesignators(a, p);
    EXPECT_EQ(a, "AM");
    EXPECT_EQ(p, "PM");
    EXPECT_EQ(cxTimeEditMask(tfHourMinSec, false), "00:00:00 cc;1;0");
    EXPECT_EQ(cxTimeEditTextToSeconds("10:00:00 AM", tfHourMinSec, false), 36000);
    EXPECT_EQ(cxTimeEditTextToSeconds("10:00:00 PM", tfHourMinSec, false), 36000 + 43200);
  }
}

TEST(cxTimeEditLayout, SecondsOfTheText) {
  struct Case {
    const char* text;
    TcxTimeEditTimeFormat format;
    bool use24;
    Integer seconds;
  };
  const Case cases[] = {
      {"07", tfHour, true, 7 * 3600},
      {"23:59:30", tfHourMinSec, true, 86370},
      {"12:30", tfHourMin, false, 30 * 60},
      {"12:30 PM", tfHourMin, false, 12 * 3600 + 30 * 60},
      {"11:59:00 AM", tfHourMinSec, false, 11 * 3600 + 59 * 60},
  };
  for (const Case& c : cases) EXPECT_EQ(cxTimeEditTextToSeconds(c.text, c.format, c.use24), c.seconds) << c.text;
}

TEST(cxTimeEditLayout, TypingIntoTheItems) {
  struct Case {
    const char* text;
    Integer position;  // 1-based
    char ch;
    bool use24;
    bool taken;
    const char* written;  // the text after the mask wrote the answered character at the caret
  };
  const Case cases[] = {
      {"00:00:00", 1, '7', true, true, "07:00:00"},
      {"29:00:00", 1, '3', true, true, "03:00:00"},
      {"29:00:00", 1, '2', true, true, "20:00:00"},
      {"29:00:00", 1, '1', true, true, "19:00:00"},   // in range: as typed
      {"20:00:00", 2, '5', true, true, "05:00:00"},
      {"10:00:00", 4, '7', true, true, "10:07:00"},
      {"10:00:00 AM", 2, '0', false, true, "10:00:00 AM"},
      {"00:00:00 AM", 2, '0', false, false, "00:00:00 AM"},  // hour 00 in 12-hour mode
      {"10:00:00 AM", 10, 'p', false, true, "10:00:00 PM"},
      {"10:00:00 PM", 10, 'a', false, true, "10:00:00 AM"},
      {"10:00:00 PM", 10, 'x', false, false, "10:00:00 PM"},
      {"10:00:00 PM", 11, 'm', false, true, "10:00:00 PM"},
      {"10:00:00 PM", 1, 'x', false, false, "10:00:00 PM"},
  };
  for (const Case& c : cases) {
    std::u32string text = TimeText(c.text);
    Integer caret = c.position - 1;
    char32_t ch = char32_t(c.ch);
    const bool taken = cxTimeEditAcceptChar(text, caret, ch, c.position, tfHourMinSec, c.use24);
    EXPECT_EQ(taken, c.taken) << c.text << " @" << c.position << " " << c.ch;
    if (taken && ch != 0 && caret < Integer(text.size())) text[size_t(caret)] = ch;
    EXPECT_EQ(TimeString(text), c.written) << c.text << " @" << c.position << " " << c.ch;
  }
}

TEST(cxTimeEditLayout, ClearedDigitsBecomeZeroAndTheDesignatorStays) {
  masktest::FakeMaskEditor e;
  e.Use<TcxTimeEditMaskMode>(cxTimeEditMask(tfHourMinSec, false));
  e.Show("12:34:56 PM", 0);
  e.Select(0, 11);
  e.Press(VK_DELETE);
  EXPECT_EQ(e.Text(), "00:00:00 PM");
}
