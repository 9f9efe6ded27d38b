#include "platform/rtl/FormatSettings.h"

namespace {
TFormatSettings& Current() {
  static TFormatSettings current;
  return current;
}
}  // namespace

const TFormatSettings& NeutralFormatSettings() {
  static const TFormatSettings neutral;
  return neutral;
}

TFormatSettings& FormatSettings() { return Current(); }

TFormatSettingsScope::TFormatSettingsScope(const TFormatSettings& settings)
    : FSaved(Current()) {
  Current() = settings;
}

TFormatSettingsScope::~TFormatSettingsScope() { Current() = FSaved; }

// ---- system locale ----------------------------------------------------------------------

#include <langinfo.h>
#include <locale.h>

#include <climits>

#include "platform/rtl/SysUtils.h"

namespace {

// The strftime format of the locale in our letters. Literal text is quoted; the first
// separator character between date (time) fields becomes "/" (":") and is reported.
String TranslateStrftime(const String& format, char& dateSeparator, char& timeSeparator) {
  String out;
  String literal;
  auto flushLiteral = [&]() {
    if (literal.empty()) return;
    if (literal.size() == 1 && (literal[0] == '/' || literal[0] == ':' || literal[0] == ' ' ||
                                literal[0] == ',' || literal[0] == '-' || literal[0] == '.')) {
      out += literal;
    } else {
      out += '"';
      out += literal;
      out += '"';
    }
    literal.clear();
  };
  bool lastDate = false, lastTime = false;
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c != '%') {
      // A single punctuation character between fields is a separator.
      bool single = i + 1 < format.size() && format[i + 1] == '%' && literal.empty();
      if (single && lastDate && (c == '.' || c == '/' || c == '-')) {
        if (!dateSeparator) dateSeparator = c;
        if (c == dateSeparator) {
          out += '/';
          continue;
        }
      }
      if (single && lastTime && (c == ':' || c == '.')) {
        if (!timeSeparator) timeSeparator = c;
        if (c == timeSeparator) {
          out += ':';
          continue;
        }
      }
      literal += c;
      continue;
    }
    if (++i >= format.size()) break;
    char f = format[i];
    while ((f == 'E' || f == 'O' || f == '-' || f == '_' || f == '0' || f == '^' || f == '#') &&
           i + 1 < format.size())
      f = format[++i];
    flushLiteral();
    const char* piece = nullptr;
    bool isDate = false, isTime = false;
    switch (f) {
      case 'd': piece = "dd"; isDate = true; break;
      case 'e': piece = "d"; isDate = true; break;
      case 'm': piece = "MM"; isDate = true; break;
      case 'y': piece = "yy"; isDate = true; break;
      case 'Y': case 'G': piece = "yyyy"; isDate = true; break;
      case 'b': case 'h': piece = "MMM"; isDate = true; break;
      case 'B': piece = "MMMM"; isDate = true; break;
      case 'a': piece = "ddd"; isDate = true; break;
      case 'A': piece = "dddd"; isDate = true; break;
      case 'H': case 'I': piece = "hh"; isTime = true; break;
      case 'k': case 'l': piece = "h"; isTime = true; break;
      case 'M': piece = "nn"; isTime = true; break;
      case 'S': piece = "ss"; isTime = true; break;
      case 'p': case 'P': piece = "AMPM"; break;
      case 'T': piece = "hh:nn:ss"; isTime = true; if (!timeSeparator) timeSeparator = ':'; break;
      case 'R': piece = "hh:nn"; isTime = true; if (!timeSeparator) timeSeparator = ':'; break;
      case 'r': piece = "hh:nn:ss AMPM"; isTime = true; if (!timeSeparator) timeSeparator = ':'; break;
      case 'D': piece = "MM/dd/yy"; isDate = true; if (!dateSeparator) dateSeparator = '/'; break;
      case 'F': piece = "yyyy/MM/dd"; isDate = true; if (!dateSeparator) dateSeparator = '-'; break;
      case 'n': case 't': piece = " "; break;
      case '%': literal += '%'; break;
      default: break;  // time zones, week numbers and the like are left out
    }
    if (piece) out += piece;
    lastDate = isDate;
    lastTime = isTime;
  }
  flushLiteral();
  return out;
}

String LocaleText(nl_item item, locale_t locale) {
  const char* text = nl_langinfo_l(item, locale);
  String s = text ? text : "";
  return IsValidUtf8(s) ? s : String();
}

int LocaleNumber(nl_item item, locale_t locale) {
  const char* text = nl_langinfo_l(item, locale);
  if (!text) return -1;
  int value = static_cast<unsigned char>(text[0]);
  return value >= CHAR_MAX ? -1 : value;  // CHAR_MAX (or its unsigned form): not given
}

Byte NegativeCurrencyFormat(int precedes, int separated, int signPosition) {
  static const Byte before[5][2] = {{0, 14}, {1, 9}, {3, 11}, {1, 9}, {2, 12}};
  static const Byte after[5][2] = {{4, 15}, {5, 8}, {7, 10}, {6, 13}, {7, 10}};
  if (signPosition < 0 || signPosition > 4) signPosition = 1;
  int sep = separated == 1 || separated == 2 ? 1 : 0;
  return precedes == 1 ? before[signPosition][sep] : after[signPosition][sep];
}

}  // namespace

bool LoadLocaleFormatSettings(const String& localeName, TFormatSettings& settings) {
  locale_t locale = newlocale(LC_ALL_MASK, localeName.c_str(), locale_t(0));
  if (!locale) return false;
  TFormatSettings fs = settings;

  String decimal = LocaleText(RADIXCHAR, locale);
  if (decimal.size() == 1) fs.DecimalSeparator = decimal[0];
  String thousands = LocaleText(THOUSEP, locale);
  if (thousands.size() == 1)
    fs.ThousandSeparator = thousands[0];
  else if (thousands.empty())
    fs.ThousandSeparator = 0;
  else
    fs.ThousandSeparator = ' ';

  char dateSeparator = 0, timeSeparator = 0;
  String shortDate = TranslateStrftime(LocaleText(D_FMT, locale), dateSeparator, timeSeparator);
  String longTime = TranslateStrftime(LocaleText(T_FMT, locale), dateSeparator, timeSeparator);
  String timeAmPm = TranslateStrftime(LocaleText(T_FMT_AMPM, locale), dateSeparator,
                                      timeSeparator);
  if (!shortDate.empty()) {
    // Four-digit years read back unambiguously.
    size_t yy = shortDate.find("yy");
    if (yy != String::npos && shortDate.find("yyyy") == String::npos) shortDate.insert(yy, "yy");
    fs.ShortDateFormat = shortDate;
    fs.LongDateFormat = "dddd, " + shortDate;
  }
  if (dateSeparator) fs.DateSeparator = dateSeparator;
  if (timeSeparator) fs.TimeSeparator = timeSeparator;
  String am = LocaleText(AM_STR, locale), pm = LocaleText(PM_STR, locale);
  fs.TimeAMString = am;
  fs.TimePMString = pm;
  bool twelveHour = !am.empty() && LocaleText(T_FMT, locale).find("%p") != String::npos;
  if (!longTime.empty()) {
    fs.LongTimeFormat = longTime;
    String shortTime = longTime;
    size_t seconds = shortTime.find(":ss");
    if (seconds != String::npos) shortTime.erase(seconds, 3);
    fs.ShortTimeFormat = shortTime;
  }
  if (twelveHour && !timeAmPm.empty()) fs.LongTimeFormat = timeAmPm;
  for (int i = 0; i < 12; ++i) {
    String shortName = LocaleText(nl_item(ABMON_1 + i), locale);
    String longName = LocaleText(nl_item(MON_1 + i), locale);
    if (!shortName.empty()) fs.ShortMonthNames[size_t(i)] = shortName;
    if (!longName.empty()) fs.LongMonthNames[size_t(i)] = longName;
  }
  for (int i = 0; i < 7; ++i) {
    String shortName = LocaleText(nl_item(ABDAY_1 + i), locale);
    String longName = LocaleText(nl_item(DAY_1 + i), locale);
    if (!shortName.empty()) fs.ShortDayNames[size_t(i)] = shortName;
    if (!longName.empty()) fs.LongDayNames[size_t(i)] = longName;
  }

  fs.CurrencyString = LocaleText(CURRENCY_SYMBOL, locale);
  int digits = LocaleNumber(FRAC_DIGITS, locale);
  if (digits >= 0 && digits <= 18) fs.CurrencyDecimals = Byte(digits);
  int pPrecedes = LocaleNumber(P_CS_PRECEDES, locale);
  int pSeparated = LocaleNumber(P_SEP_BY_SPACE, locale);
  if (pPrecedes >= 0)
    fs.CurrencyFormat = Byte((pPrecedes == 1 ? 0 : 1) + (pSeparated == 1 || pSeparated == 2 ? 2 : 0));
  int nPrecedes = LocaleNumber(N_CS_PRECEDES, locale);
  if (nPrecedes >= 0)
    fs.NegCurrFormat = NegativeCurrencyFormat(nPrecedes, LocaleNumber(N_SEP_BY_SPACE, locale),
                                              LocaleNumber(N_SIGN_POSN, locale));
#ifdef __GLIBC__
  {
    // glibc: the week's first day is FIRST_WEEKDAY (1-based) counted from the day that
    // WEEK_1STDAY names as a date (19971130 is a Sunday).
    const char* first = nl_langinfo_l(_NL_TIME_FIRST_WEEKDAY, locale);
    long base = long(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_TIME_WEEK_1STDAY, locale)));
    if (first && first[0] >= 1 && first[0] <= 7) {
      int baseDay = base == 19971201 ? 1 : 0;            // 0 = Sunday
      int sunday0 = (baseDay + first[0] - 1) % 7;         // 0 = Sunday .. 6 = Saturday
      fs.FirstDayOfWeek = Byte((sunday0 + 6) % 7);        // 0 = Monday .. 6 = Sunday
    }
  }
#endif
  freelocale(locale);
  settings = fs;
  return true;
}
