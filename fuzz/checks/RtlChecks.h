#pragma once
// Checks of the run-time library's text parsers: INI text, and number and date parsing and
// formatting.

#include <cmath>
#include <cstring>
#include <string>

#include "checks/FuzzCheck.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

namespace fuzzcheck {

// INI text of any bytes: reading never fails, the text is written back exactly as it was (its
// lines and their line ends), and after a change the other lines stay and the change reads
// back from the written text.
inline std::string CheckIni(const uint8_t* Data, size_t Size) {
  const std::string text = Bytes(Data, Size);
  TMemIniFile ini("/nonexistent/brelvox-fuzz.ini");
  ini.SetText(text);
  if (ini.GetText() != text) return "INI text is not written back as it was read";
  for (const String& section : ini.SectionNames())
    for (const auto& [key, value] : ini.SectionValues(section))
      if (ini.ReadString(section, key, "\x01") != value) return "a listed value does not read back";
  ini.WriteString("Fuzz", "Added", "v w");
  const String written = ini.GetText();
  TMemIniFile again("/nonexistent/brelvox-fuzz.ini");
  again.SetText(written);
  if (again.GetText() != written) return "INI text written after a change reads back differently";
  if (again.ReadString("fuzz", "added", "") != "v w") return "a written value does not read back";
  again.DeleteKey("Fuzz", "Added");
  const String after = again.GetText();
  for (size_t start = 0, pos = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    pos = after.find(text.substr(start, end - start), pos);
    if (pos == std::string::npos) return "a line was lost";
    start = end + 1;
  }
  return "";
}

// The input as a number, a date and a format picture: a parser accepts the text or raises
// EConvertError, what it accepts is finite and reads back from its own formatted text, and
// the formatters take any picture.
inline std::string CheckFormats(const uint8_t* Data, size_t Size) {
  const String s = Bytes(Data, Size);
  if (s.size() > 256) return "";  // longer pictures only repeat what shorter ones reach
  TTestClock clock(EncodeDate(2026, 6, 15) + 0.5);
  TClockScope scope(clock);

  double d = 0;
  if (TryStrToFloat(s, d)) {
    if (!std::isfinite(d)) return "a parsed number is not finite";
    const double back = StrToFloat(FloatToStr(d));
    if (!(back == d || std::fabs(back - d) <= std::fabs(d) * 1e-14)) return "a number does not read back";
  } else {
    try {
      StrToFloat(s);
      return "StrToFloat takes what TryStrToFloat refuses";
    } catch (const EConvertError&) {
    }
  }
  Currency c;
  if (TryStrToCurr(s, c) && StrToCurr(CurrToStr(c)) != c) return "a currency does not read back";
  Int64 n = 0;
  if (TryStrToInt64(s, n) && StrToInt64(IntToStr(n)) != n) return "an integer does not read back";

  TDateTime dt = 0;
  if (TryStrToDateTime(s, dt)) {
    if (!std::isfinite(dt)) return "a parsed date is not finite";
    TDateTime back = 0;
    if (!TryStrToDateTime(FormatDateTime("yyyy/mm/dd hh:nn:ss.zzz", dt), back) || !SameDateTime(back, dt))
      return "a date does not read back";
  }
  (void)StrToDateDef(s, 0);
  (void)StrToTimeDef(s, 0);

  const double values[] = {0.0, -1234.5678, 1e300, 5e-324, std::nan(""), HUGE_VAL, 40000.75};
  for (double v : values) {
    if (FormatFloat(s, v).size() > 4000) return "FormatFloat grew without bound";
    if (FormatDateTime(s, v).size() > 20000) return "FormatDateTime grew without bound";
  }
  return "";
}

}  // namespace fuzzcheck
