#pragma once
// Locale settings: separators, date/time formats, names, currency. One object holds them all;
// the process has one current object (FormatSettings()) that starts as the neutral settings
// and that tests replace for a scope with TFormatSettingsScope.
//
// Conventions of the run-time:
// - Number conversions (FloatToStr, StrToFloat, FormatFloat, Format, CurrToStr...) called
//   WITHOUT a settings argument use the neutral settings, so numbers are always written and
//   read with "." whatever the locale. Pass FormatSettings() to get the user's separators.
// - Date/time conversions called without a settings argument use the current settings.

#include <array>

#include "platform/rtl/System.h"

struct TFormatSettings {
  // Currency: CurrencyFormat 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $";
  // NegCurrFormat 0..15 as on the original platform (0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-",
  // 4 "(1$)", 5 "-1$", 6 "1-$", 7 "1$-", 8 "-1 $", 9 "-$ 1", 10 "1 $-", 11 "$ 1-",
  // 12 "$ -1", 13 "1- $", 14 "($ 1)", 15 "(1 $)").
  Byte CurrencyFormat = 0;
  Byte NegCurrFormat = 0;
  Byte CurrencyDecimals = 2;
  String CurrencyString = "$";

  char ThousandSeparator = ',';
  char DecimalSeparator = '.';
  char DateSeparator = '/';
  char TimeSeparator = ':';
  char ListSeparator = ',';

  String ShortDateFormat = "M/d/yyyy";
  String LongDateFormat = "dddd, MMMM d, yyyy";
  String ShortTimeFormat = "h:mm AMPM";
  String LongTimeFormat = "h:mm:ss AMPM";
  String TimeAMString = "AM";
  String TimePMString = "PM";

  std::array<String, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<String, 12> LongMonthNames{"January", "February", "March",     "April",
                                        "May",     "June",     "July",      "August",
                                        "September", "October", "November", "December"};
  // Index 0 = Sunday.
  std::array<String, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<String, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

  // Two-digit years: 0 = taken in the current century; N > 0 = within the N years before now
  // and the (100 - N) years after it.
  Word TwoDigitYearCenturyWindow = 50;

  // The locale's first day of the week as the platform reports it: 0 = Monday .. 6 = Sunday.
  Byte FirstDayOfWeek = 6;

  bool operator==(const TFormatSettings&) const = default;
};

// The neutral settings: English names, "." decimal, "," thousands, "M/d/yyyy", "h:mm AMPM".
const TFormatSettings& NeutralFormatSettings();

// The process-wide current settings (the user's locale). Starts equal to the neutral settings;
// may be changed in place by the program.
TFormatSettings& FormatSettings();

// Reads the settings of an installed system locale (such as "de_DE.UTF-8"; "" = the locale
// that the environment names through LC_ALL/LC_* /LANG) into `settings`: separators, date and
// time formats (translated into the format letters of FormatDateTime, with "/" and ":" standing
// for the separators), AM/PM, month and day names, currency and first day of the week. Texts
// that are not valid UTF-8 and separators longer than one byte leave the field unchanged
// (a multi-byte thousand separator becomes a blank). The process's C locale is not touched.
// Returns false, leaving `settings` unchanged, when the locale is not installed.
bool LoadLocaleFormatSettings(const String& localeName, TFormatSettings& settings);

// Installs a settings object as the current one for its lifetime and restores the previous
// current settings when it ends (scopes nest).
class TFormatSettingsScope {
public:
  explicit TFormatSettingsScope(const TFormatSettings& settings);
  ~TFormatSettingsScope();
  TFormatSettingsScope(const TFormatSettingsScope&) = delete;
  TFormatSettingsScope& operator=(const TFormatSettingsScope&) = delete;

private:
  TFormatSettings FSaved;
};
