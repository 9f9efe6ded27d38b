#include "platform/rtl/DateTime.h"

#include <cmath>

#include "platform/rtl/Exceptions.h"

Int64 DaysFromCivil(Int64 y, unsigned m, unsigned d) {
  y -= m <= 2;
  const Int64 era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + Int64(doe) - 719468;
}

void CivilFromDays(Int64 z, Int64& y, unsigned& m, unsigned& d) {
  z += 719468;
  const Int64 era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = Int64(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

namespace {

// The value of a date (whole days, any sign) with a time of day (0 <= time < 1).
TDateTime Compose(double days, double time) { return days < 0 ? days - time : days + time; }

Int64 RoundHalfEven(double x) {
  double floor = std::floor(x);
  double diff = x - floor;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0)) floor += 1;
  return Int64(floor);
}

// Values beyond any date the calendar functions handle decode as "no date".
bool InRange(double value) { return std::isfinite(value) && std::fabs(value) < 1.0e7; }

String Pad(Int64 value, int digits) {
  String s = std::to_string(value < 0 ? -value : value);
  if (int(s.size()) < digits) s.insert(0, size_t(digits - int(s.size())), '0');
  return value < 0 ? "-" + s : s;
}

[[noreturn]] void DateEncodeError() {
  throw EConvertError("Invalid argument to date encode");
}

}  // namespace

// ---- encode / decode ---------------------------------------------------------------------

bool IsLeapYear(Word year) {
  return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0);
}

Word MonthDays(bool leapYear, Word month) {
  static const Word days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return Word(days[month - 1] + (month == 2 && leapYear ? 1 : 0));
}

Word DaysInAMonth(Word year, Word month) { return MonthDays(IsLeapYear(year), month); }

bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInAMonth(year, month))
    return false;
  date = double(DaysFromCivil(year, month, day) + UnixDateDelta);
  return true;
}

bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& time) {
  if (hour >= HoursPerDay || min >= MinsPerHour || sec >= SecsPerMin || msec >= MSecsPerSec)
    return false;
  time = double((Integer(hour) * 3600 + Integer(min) * 60 + sec) * 1000 + msec) / MSecsPerDay;
  return true;
}

TDateTime EncodeDate(Word year, Word month, Word day) {
  TDateTime result = 0;
  if (!TryEncodeDate(year, month, day, result)) DateEncodeError();
  return result;
}

TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec) {
  TDateTime result = 0;
  if (!TryEncodeTime(hour, min, sec, msec, result))
    throw EConvertError("Invalid argument to time encode");
  return result;
}

TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec,
                         Word msec) {
  return Compose(EncodeDate(year, month, day), EncodeTime(hour, min, sec, msec));
}

TTimeStamp DateTimeToTimeStamp(TDateTime value) {
  TTimeStamp result;
  if (!InRange(value)) return result;
  double days = std::trunc(value);
  Int64 ms = RoundHalfEven(std::fabs(value - days) * MSecsPerDay);
  Int64 day = Int64(days);
  if (ms >= MSecsPerDay) {  // rounds up to midnight: the next calendar day
    ms -= MSecsPerDay;
    day += 1;
  }
  result.Date = Integer(day + DateDelta);
  result.Time = Integer(ms);
  return result;
}

TDateTime TimeStampToDateTime(const TTimeStamp& stamp) {
  return Compose(double(stamp.Date - DateDelta), double(stamp.Time) / MSecsPerDay);
}

double TimeStampToMSecs(const TTimeStamp& stamp) {
  return double(stamp.Date) * MSecsPerDay + stamp.Time;
}

TTimeStamp MSecsToTimeStamp(double msecs) {
  TTimeStamp result;
  if (!std::isfinite(msecs) || std::fabs(msecs) > 1.0e7 * MSecsPerDay) return result;
  double days = std::floor(msecs / MSecsPerDay);
  result.Date = Integer(days);
  result.Time = Integer(msecs - days * MSecsPerDay);
  return result;
}

void DecodeDate(TDateTime date, Word& year, Word& month, Word& day) {
  Word dow = 0;
  DecodeDateFully(date, year, month, day, dow);
}

bool DecodeDateFully(TDateTime date, Word& year, Word& month, Word& day, Word& dow) {
  year = month = day = dow = 0;
  TTimeStamp ts = DateTimeToTimeStamp(date);
  if (ts.Date <= 0) return false;
  Int64 y = 0;
  unsigned m = 0, d = 0;
  CivilFromDays(Int64(ts.Date) - DateDelta - UnixDateDelta, y, m, d);
  if (y < 1 || y > 9999) return false;
  year = Word(y);
  month = Word(m);
  day = Word(d);
  dow = Word(ts.Date % 7 + 1);
  return IsLeapYear(year);
}

void DecodeTime(TDateTime time, Word& hour, Word& min, Word& sec, Word& msec) {
  Integer ms = DateTimeToTimeStamp(time).Time;
  hour = Word(ms / 3600000);
  min = Word(ms / 60000 % 60);
  sec = Word(ms / 1000 % 60);
  msec = Word(ms % 1000);
}

void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& min,
                    Word& sec, Word& msec) {
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, min, sec, msec);
}

Word DayOfWeek(TDateTime date) {
  TTimeStamp ts = DateTimeToTimeStamp(date);
  return Word((ts.Date % 7 + 7) % 7 + 1);
}

Word DayOfTheWeek(TDateTime date) {
  Word d = DayOfWeek(date);
  return d == 1 ? 7 : Word(d - 1);
}

TDateTime UnixToDateTime(Int64 seconds) {
  Int64 days = seconds / SecsPerDay;
  Int64 rest = seconds % SecsPerDay;
  if (rest < 0) {
    rest += SecsPerDay;
    --days;
  }
  return Compose(double(days + UnixDateDelta), double(rest) / SecsPerDay);
}

Int64 DateTimeToUnix(TDateTime value) {
  TTimeStamp ts = DateTimeToTimeStamp(value);
  Int64 days = Int64(ts.Date) - DateDelta - UnixDateDelta;
  return days * SecsPerDay + ts.Time / 1000;
}

// ---- arithmetic --------------------------------------------------------------------------

TDateTime DateOf(TDateTime value) {
  TTimeStamp ts = DateTimeToTimeStamp(value);
  return double(ts.Date - DateDelta);
}

TDateTime TimeOf(TDateTime value) {
  return double(DateTimeToTimeStamp(value).Time) / MSecsPerDay;
}

void ReplaceDate(TDateTime& value, TDateTime newDate) {
  value = Compose(std::trunc(newDate), TimeOf(value));
}

void ReplaceTime(TDateTime& value, TDateTime newTime) {
  value = Compose(std::trunc(value), TimeOf(newTime));
}

void IncAMonth(Word& year, Word& month, Word& day, Integer months) {
  Int64 total = Int64(year) * 12 + (month - 1) + months;
  Int64 y = total >= 0 ? total / 12 : -((-total + 11) / 12);
  Int64 m = total - y * 12 + 1;
  if (y < 1) y = 1, m = 1;
  if (y > 9999) y = 9999, m = 12;
  year = Word(y);
  month = Word(m);
  Word last = DaysInAMonth(year, month);
  if (day > last) day = last;
}

TDateTime IncMonth(TDateTime value, Integer months) {
  Word y, m, d;
  DecodeDate(value, y, m, d);
  if (y == 0) DateEncodeError();
  Int64 total = Int64(y) * 12 + (m - 1) + months;
  if (total < 12 || total > Int64(9999) * 12 + 11) DateEncodeError();
  IncAMonth(y, m, d, months);
  return Compose(EncodeDate(y, m, d), TimeOf(value));
}

TDateTime IncYear(TDateTime value, Integer years) {
  if (years > 10000 || years < -10000) DateEncodeError();
  return IncMonth(value, years * 12);
}

TDateTime IncDay(TDateTime value, Integer days) {
  TTimeStamp ts = DateTimeToTimeStamp(value);
  ts.Date += days;
  return TimeStampToDateTime(ts);
}

TDateTime IncMilliSecond(TDateTime value, Int64 msecs) {
  TTimeStamp ts = DateTimeToTimeStamp(value);
  double total = TimeStampToMSecs(ts) + double(msecs);
  return TimeStampToDateTime(MSecsToTimeStamp(total));
}

TDateTime IncHour(TDateTime value, Int64 hours) { return IncMilliSecond(value, hours * 3600000); }

TDateTime IncMinute(TDateTime value, Int64 minutes) {
  return IncMilliSecond(value, minutes * 60000);
}

TDateTime IncSecond(TDateTime value, Int64 seconds) {
  return IncMilliSecond(value, seconds * 1000);
}

Word YearOf(TDateTime value) {
  Word y, m, d;
  DecodeDate(value, y, m, d);
  return y;
}

Word MonthOf(TDateTime value) {
  Word y, m, d;
  DecodeDate(value, y, m, d);
  return m;
}

Word DayOf(TDateTime value) {
  Word y, m, d;
  DecodeDate(value, y, m, d);
  return d;
}

Word HourOf(TDateTime value) { return Word(DateTimeToTimeStamp(value).Time / 3600000); }

Word MinuteOf(TDateTime value) { return Word(DateTimeToTimeStamp(value).Time / 60000 % 60); }

Word SecondOf(TDateTime value) { return Word(DateTimeToTimeStamp(value).Time / 1000 % 60); }

Word MilliSecondOf(TDateTime value) { return Word(DateTimeToTimeStamp(value).Time % 1000); }

TDateTime StartOfTheMonth(TDateTime value) {
  Word y, m, d;
  DecodeDate(value, y, m, d);
  return EncodeDate(y, m, 1);
}

TDateTime EndOfTheMonth(TDateTime value) {
  Word y, m, d;
  DecodeDate(value, y, m, d);
  return Compose(EncodeDate(y, m, DaysInAMonth(y, m)), EncodeTime(23, 59, 59, 999));
}

Integer CompareDateTime(TDateTime a, TDateTime b) {
  double x = TimeStampToMSecs(DateTimeToTimeStamp(a));
  double y = TimeStampToMSecs(DateTimeToTimeStamp(b));
  return x < y ? -1 : (x > y ? 1 : 0);
}

bool SameDateTime(TDateTime a, TDateTime b) { return CompareDateTime(a, b) == 0; }

bool SameDate(TDateTime a, TDateTime b) {
  return DateTimeToTimeStamp(a).Date == DateTimeToTimeStamp(b).Date;
}

bool SameTime(TDateTime a, TDateTime b) {
  return DateTimeToTimeStamp(a).Time == DateTimeToTimeStamp(b).Time;
}

Integer DaysBetween(TDateTime a, TDateTime b) {
  double x = TimeStampToMSecs(DateTimeToTimeStamp(a));
  double y = TimeStampToMSecs(DateTimeToTimeStamp(b));
  return Integer(std::fabs(x - y) / MSecsPerDay);
}

// ---- current time -------------------------------------------------------------------------

TDateTime Now() { return ClockNow(); }

TDateTime Date() { return DateOf(ClockNow()); }

TDateTime Time() { return TimeOf(ClockNow()); }

// ---- formatting ------------------------------------------------------------------------------

namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 0x20) : c; }

bool StartsNoCase(const String& s, size_t pos, const char* word) {
  for (size_t k = 0; word[k]; ++k)
    if (pos + k >= s.size() || Upper(s[pos + k]) != Upper(word[k])) return false;
  return true;
}

class TDateFormatter {
public:
  TDateFormatter(TDateTime value, const TFormatSettings& fs) : FValue(value), FSettings(fs) {
    DecodeDateFully(value, FYear, FMonth, FDay, FDayOfWeek);
    DecodeTime(value, FHour, FMinute, FSecond, FMSec);
  }

  void Append(const String& format, int depth, String& out) {
    if (depth > 2) return;
    char lastToken = ' ';
    const size_t n = format.size();
    size_t i = 0;
    auto runOf = [&](char letter) {  // length of the run of `letter` (either case) at i
      size_t count = 0;
      while (i + count < n && Upper(format[i + count]) == letter) ++count;
      return int(count);
    };
    while (i < n) {
      char c = format[i];
      char token = Upper(c);
      if (token >= 'A' && token <= 'Z') {
        if (token == 'M' && lastToken == 'H') token = 'N';
        lastToken = token;
      }
      switch (token) {
        case 'Y': {
          int count = runOf('Y');
          i += size_t(count);
          out += count <= 2 ? Pad(FYear % 100, 2) : Pad(FYear, 4);
          break;
        }
        case 'G': {
          i += size_t(runOf('G'));  // era name: none in the Gregorian calendar
          break;
        }
        case 'E': {
          int count = runOf('E');
          i += size_t(count);
          out += count == 1 ? std::to_string(FYear) : Pad(FYear, 2);
          break;
        }
        case 'M': {
          int count = runOf('M');
          i += size_t(count);
          if (count == 1)
            out += std::to_string(FMonth);
          else if (count == 2)
            out += Pad(FMonth, 2);
          else if (FMonth >= 1 && FMonth <= 12)
            out += count == 3 ? FSettings.ShortMonthNames[FMonth - 1U]
                              : FSettings.LongMonthNames[FMonth - 1U];
          break;
        }
        case 'D': {
          int count = runOf('D');
          i += size_t(count);
          if (count == 1)
            out += std::to_string(FDay);
          else if (count == 2)
            out += Pad(FDay, 2);
          else if (count == 3 || count == 4) {
            if (FDayOfWeek >= 1 && FDayOfWeek <= 7)
              out += count == 3 ? FSettings.ShortDayNames[FDayOfWeek - 1U]
                                : FSettings.LongDayNames[FDayOfWeek - 1U];
          } else if (count == 5)
            Append(FSettings.ShortDateFormat, depth + 1, out);
          else
            Append(FSettings.LongDateFormat, depth + 1, out);
          break;
        }
        case 'H': {
          int count = runOf('H');
          i += size_t(count);
          int hour = FHour;
          if (TwelveHourFrom(format, i)) {
            hour %= 12;
            if (hour == 0) hour = 12;
          }
          out += count == 1 ? std::to_string(hour) : Pad(hour, 2);
          break;
        }
        case 'N': {
          int count = runOf(Upper(c));  // "m" after "h" or "n"
          i += size_t(count);
          out += count == 1 ? std::to_string(FMinute) : Pad(FMinute, 2);
          break;
        }
        case 'S': {
          int count = runOf('S');
          i += size_t(count);
          out += count == 1 ? std::to_string(FSecond) : Pad(FSecond, 2);
          break;
        }
        case 'Z': {
          int count = runOf('Z');
          i += size_t(count);
          out += count == 1 ? std::to_string(FMSec) : Pad(FMSec, 3);
          break;
        }
        case 'T': {
          int count = runOf('T');
          i += size_t(count);
          Append(count == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, depth + 1,
                 out);
          break;
        }
        case 'C': {
          i += size_t(runOf('C'));
          Append(FSettings.ShortDateFormat, depth + 1, out);
          if (DateTimeToTimeStamp(FValue).Time != 0) {
            out += ' ';
            Append(FSettings.LongTimeFormat, depth + 1, out);
          }
          break;
        }
        case 'A': {
          bool pm = FHour >= 12;
          if (StartsNoCase(format, i, "AM/PM")) {
            out.append(format, i + (pm ? 3 : 0), 2);
            i += 5;
          } else if (StartsNoCase(format, i, "A/P")) {
            out += format[i + (pm ? 2 : 0)];
            i += 3;
          } else if (StartsNoCase(format, i, "AMPM")) {
            out += pm ? FSettings.TimePMString : FSettings.TimeAMString;
            i += 4;
          } else if (StartsNoCase(format, i, "AAAA")) {
            if (FDayOfWeek >= 1) out += FSettings.LongDayNames[FDayOfWeek - 1U];
            i += 4;
          } else if (StartsNoCase(format, i, "AAA")) {
            if (FDayOfWeek >= 1) out += FSettings.ShortDayNames[FDayOfWeek - 1U];
            i += 3;
          } else {
            out += c;
            ++i;
          }
          break;
        }
        default:
          if (c == '/') {
            if (FSettings.DateSeparator) out += FSettings.DateSeparator;
            ++i;
          } else if (c == ':') {
            if (FSettings.TimeSeparator) out += FSettings.TimeSeparator;
            ++i;
          } else if (c == '"' || c == '\'') {
            size_t close = format.find(c, i + 1);
            size_t end = close == String::npos ? n : close;
            out.append(format, i + 1, end - i - 1);
            i = close == String::npos ? n : close + 1;
          } else {
            out += c;
            ++i;
          }
      }
    }
  }

private:
  // A 12-hour clock applies when an am/pm item follows later in the format.
  static bool TwelveHourFrom(const String& format, size_t i) {
    while (i < format.size()) {
      char c = format[i];
      if (c == '"' || c == '\'') {
        size_t close = format.find(c, i + 1);
        if (close == String::npos) return false;
        i = close + 1;
        continue;
      }
      if (Upper(c) == 'A' && (StartsNoCase(format, i, "AM/PM") ||
                              StartsNoCase(format, i, "A/P") || StartsNoCase(format, i, "AMPM")))
        return true;
      ++i;
    }
    return false;
  }

  TDateTime FValue;
  const TFormatSettings& FSettings;
  Word FYear = 0, FMonth = 0, FDay = 0, FDayOfWeek = 0;
  Word FHour = 0, FMinute = 0, FSecond = 0, FMSec = 0;
};

}  // namespace

void DateTimeToString(String& result, const String& format, TDateTime value,
                      const TFormatSettings& settings) {
  result.clear();
  TDateFormatter formatter(value, settings);
  formatter.Append(format.empty() ? String("c") : format, 0, result);
}

String FormatDateTime(const String& format, TDateTime value) {
  return FormatDateTime(format, value, FormatSettings());
}

String FormatDateTime(const String& format, TDateTime value, const TFormatSettings& settings) {
  String result;
  DateTimeToString(result, format, value, settings);
  return result;
}

String DateToStr(TDateTime value) { return DateToStr(value, FormatSettings()); }

String DateToStr(TDateTime value, const TFormatSettings& settings) {
  return FormatDateTime("ddddd", value, settings);
}

String TimeToStr(TDateTime value) { return TimeToStr(value, FormatSettings()); }

String TimeToStr(TDateTime value, const TFormatSettings& settings) {
  return FormatDateTime("tt", value, settings);
}

String DateTimeToStr(TDateTime value) { return DateTimeToStr(value, FormatSettings()); }

String DateTimeToStr(TDateTime value, const TFormatSettings& settings) {
  return FormatDateTime("c", value, settings);
}

// ---- parsing -----------------------------------------------------------------------------

namespace {

class TDateScanner {
public:
  TDateScanner(const String& s, const TFormatSettings& fs) : FText(s), FSettings(fs) {}

  size_t Pos = 0;

  void Blanks() {
    while (Pos < FText.size() && (FText[Pos] == ' ' || FText[Pos] == '\t')) ++Pos;
  }
  bool AtEnd() {
    Blanks();
    return Pos >= FText.size();
  }
  bool Number(int maxDigits, Integer& value, int& digits) {
    Blanks();
    value = 0;
    digits = 0;
    while (Pos < FText.size() && FText[Pos] >= '0' && FText[Pos] <= '9') {
      if (digits == maxDigits) return false;
      value = value * 10 + (FText[Pos] - '0');
      ++digits;
      ++Pos;
    }
    return digits > 0;
  }
  bool Char(char c) {
    if (c == ' ' || c == 0) {  // a blank separator: at least one blank
      size_t before = Pos;
      Blanks();
      return Pos > before || c == 0;
    }
    Blanks();
    if (Pos < FText.size() && FText[Pos] == c) {
      ++Pos;
      return true;
    }
    return false;
  }
  bool Text(const String& word) {
    Blanks();
    if (word.empty() || Pos + word.size() > FText.size()) return false;
    for (size_t k = 0; k < word.size(); ++k)
      if (Upper(FText[Pos + k]) != Upper(word[k])) return false;
    Pos += word.size();
    return true;
  }

  bool ScanDate(TDateTime& date);
  bool ScanTime(TDateTime& time);

private:
  const String& FText;
  const TFormatSettings& FSettings;
};

enum TDateOrder { doMDY, doDMY, doYMD };

TDateOrder DateOrder(const String& format) {
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '"' || c == '\'') {
      size_t close = format.find(c, i + 1);
      if (close == String::npos) break;
      i = close;
      continue;
    }
    switch (Upper(c)) {
      case 'D': return doDMY;
      case 'Y': return doYMD;
      case 'M': return doMDY;
      default: break;
    }
  }
  return doMDY;
}

bool TDateScanner::ScanDate(TDateTime& date) {
  Integer n[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int count = 0;
  const char separator = FSettings.DateSeparator;
  // Between date numbers: the date separator, or blanks alone (the form that text with its
  // separators replaced by blanks takes). After blanks, a number followed by the time
  // separator is the hour of a time, not part of the date.
  auto nextNumber = [&](Integer& value, int& length) {
    size_t save = Pos;
    bool byBlanks = false;
    bool separated = Char(separator);
    if (!separated) {
      Pos = save;
      separated = byBlanks = Char(' ');
    }
    if (separated && Number(4, value, length)) {
      size_t after = Pos;
      if (!byBlanks || !Char(FSettings.TimeSeparator)) {
        Pos = after;
        return true;
      }
    }
    Pos = save;
    return false;
  };
  if (!Number(4, n[0], digits[0])) return false;
  count = 1;
  if (nextNumber(n[1], digits[1])) {
    count = 2;
    if (nextNumber(n[2], digits[2])) count = 3;
  }
  if (count < 2) return false;
  Integer year = 0, month = 0, day = 0;
  int yearDigits = 4;
  TDateOrder order = DateOrder(FSettings.ShortDateFormat);
  if (count == 3) {
    if (digits[0] > 2) order = doYMD;  // a leading four-digit year reads year first
    switch (order) {
      case doMDY: month = n[0], day = n[1], year = n[2], yearDigits = digits[2]; break;
      case doDMY: day = n[0], month = n[1], year = n[2], yearDigits = digits[2]; break;
      case doYMD: year = n[0], month = n[1], day = n[2], yearDigits = digits[0]; break;
    }
  } else {
    year = YearOf(ClockNow());
    if (order == doDMY)
      day = n[0], month = n[1];
    else
      month = n[0], day = n[1];
  }
  if (yearDigits <= 2) {
    Integer current = YearOf(ClockNow());
    if (current == 0) current = 2000;
    Integer window = FSettings.TwoDigitYearCenturyWindow;
    if (window > 0) {
      Integer pivot = current - window;
      year += pivot / 100 * 100;
      if (year < pivot) year += 100;
    } else {
      year += current / 100 * 100;
    }
  }
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  return TryEncodeDate(::Word(year), ::Word(month), ::Word(day), date);
}

bool TDateScanner::ScanTime(TDateTime& time) {
  int base = -1;
  auto designator = [&]() {
    if (Text(FSettings.TimeAMString) || Text("AM")) return 0;
    if (Text(FSettings.TimePMString) || Text("PM")) return 12;
    return -1;
  };
  base = designator();
  Integer hour = 0, minute = 0, second = 0, msec = 0;
  int digits = 0;
  if (!Number(2, hour, digits)) return false;
  if (Char(FSettings.TimeSeparator)) {
    if (!Number(2, minute, digits)) return false;
    if (Char(FSettings.TimeSeparator)) {
      if (!Number(2, second, digits)) return false;
      if (Pos < FText.size() && FText[Pos] == FSettings.DecimalSeparator) {
        ++Pos;
        // Fraction of a second: ".5" is 500 ms, ".123456" is 123 ms.
        Integer fraction = 0;
        int fractionDigits = 0;
        while (Pos < FText.size() && FText[Pos] >= '0' && FText[Pos] <= '9') {
          if (fractionDigits == 9) return false;
          if (fractionDigits < 3) fraction = fraction * 10 + (FText[Pos] - '0');
          ++fractionDigits;
          ++Pos;
        }
        if (fractionDigits == 0) return false;
        for (int k = fractionDigits; k < 3; ++k) fraction *= 10;
        msec = fraction;
      }
    }
  }
  if (base < 0) base = designator();
  if (base >= 0) {
    if (hour == 0 || hour > 12) return false;
    if (hour == 12) hour = 0;
    hour += base;
  }
  return TryEncodeTime(::Word(hour), ::Word(minute), ::Word(second), ::Word(msec), time);
}

}  // namespace

bool TryStrToDate(const String& s, TDateTime& value) {
  return TryStrToDate(s, value, FormatSettings());
}

bool TryStrToDate(const String& s, TDateTime& value, const TFormatSettings& settings) {
  TDateScanner scanner(s, settings);
  TDateTime date = 0;
  if (!scanner.ScanDate(date) || !scanner.AtEnd()) return false;
  value = date;
  return true;
}

bool TryStrToTime(const String& s, TDateTime& value) {
  return TryStrToTime(s, value, FormatSettings());
}

bool TryStrToTime(const String& s, TDateTime& value, const TFormatSettings& settings) {
  TDateScanner scanner(s, settings);
  TDateTime time = 0;
  if (!scanner.ScanTime(time) || !scanner.AtEnd()) return false;
  value = time;
  return true;
}

bool TryStrToDateTime(const String& s, TDateTime& value) {
  return TryStrToDateTime(s, value, FormatSettings());
}

bool TryStrToDateTime(const String& s, TDateTime& value, const TFormatSettings& settings) {
  TDateScanner scanner(s, settings);
  TDateTime date = 0, time = 0;
  if (scanner.ScanDate(date)) {
    if (scanner.AtEnd()) {
      value = date;
      return true;
    }
    if (scanner.ScanTime(time) && scanner.AtEnd()) {
      value = Compose(date, time);
      return true;
    }
  }
  return TryStrToTime(s, value, settings);
}

TDateTime StrToDate(const String& s) { return StrToDate(s, FormatSettings()); }

TDateTime StrToDate(const String& s, const TFormatSettings& settings) {
  TDateTime value = 0;
  if (!TryStrToDate(s, value, settings)) throw EConvertError("'" + s + "' is not a valid date");
  return value;
}

TDateTime StrToTime(const String& s) { return StrToTime(s, FormatSettings()); }

TDateTime StrToTime(const String& s, const TFormatSettings& settings) {
  TDateTime value = 0;
  if (!TryStrToTime(s, value, settings)) throw EConvertError("'" + s + "' is not a valid time");
  return value;
}

TDateTime StrToDateTime(const String& s) { return StrToDateTime(s, FormatSettings()); }

TDateTime StrToDateTime(const String& s, const TFormatSettings& settings) {
  TDateTime value = 0;
  if (!TryStrToDateTime(s, value, settings))
    throw EConvertError("'" + s + "' is not a valid date and time");
  return value;
}

TDateTime StrToDateDef(const String& s, TDateTime def) {
  TDateTime value = 0;
  return TryStrToDate(s, value) ? value : def;
}

TDateTime StrToTimeDef(const String& s, TDateTime def) {
  TDateTime value = 0;
  return TryStrToTime(s, value) ? value : def;
}

TDateTime StrToDateTimeDef(const String& s, TDateTime def) {
  TDateTime value = 0;
  return TryStrToDateTime(s, value) ? value : def;
}
