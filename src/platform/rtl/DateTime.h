#pragma once
// TDateTime: days since 30 Dec 1899 (day 0) plus the fraction of the day. For dates before
// day 0 the time is the unsigned fraction: -1.25 is 29 Dec 1899 06:00.
//
// Text conversions without a settings argument use the current settings (FormatSettings()).

#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/System.h"

// using TDateTime = double;  (declared in Clock.h)
// A date-time that holds a date only, or a time of day only (the fraction).
using TDate = TDateTime;
using TTime = TDateTime;

inline constexpr Integer HoursPerDay = 24;
inline constexpr Integer MinsPerHour = 60;
inline constexpr Integer SecsPerMin = 60;
inline constexpr Integer MSecsPerSec = 1000;
inline constexpr Integer MinsPerDay = HoursPerDay * MinsPerHour;
inline constexpr Integer SecsPerDay = MinsPerDay * SecsPerMin;
inline constexpr Integer MSecsPerDay = SecsPerDay * MSecsPerSec;
// Days from 1 Jan 0001 (day 1) to 30 Dec 1899.
inline constexpr Integer DateDelta = 693594;
// Days from 30 Dec 1899 to 1 Jan 1970.
inline constexpr Integer UnixDateDelta = 25569;
// 1 Jan 100 and 31 Dec 9999: the range of valid dates.
inline constexpr double MinDateTime = -657434.0;
inline constexpr double MaxDateTime = 2958465.99999;

// Date (days since 1 Jan 0001, counted from 1) and time (ms since midnight).
struct TTimeStamp {
  Integer Time = 0;
  Integer Date = 0;
};

// Days since 1 Jan 1970 of a proleptic Gregorian date (any year), and back.
Int64 DaysFromCivil(Int64 y, unsigned m, unsigned d);
void CivilFromDays(Int64 z, Int64& y, unsigned& m, unsigned& d);

// ---- encode / decode ---------------------------------------------------------------------

bool IsLeapYear(Word year);
// Days of a month (1..12) of a year; 0 for an invalid month.
Word DaysInAMonth(Word year, Word month);
Word MonthDays(bool leapYear, Word month);

bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date);
bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& time);
// Raise EConvertError "Invalid argument to date encode" / "... time encode".
TDateTime EncodeDate(Word year, Word month, Word day);
TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec);
TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec,
                         Word msec);

// Dates outside 1..9999 decode as 0/0/0.
void DecodeDate(TDateTime date, Word& year, Word& month, Word& day);
// dow: 1 = Sunday .. 7 = Saturday. Returns whether the year is a leap year.
bool DecodeDateFully(TDateTime date, Word& year, Word& month, Word& day, Word& dow);
void DecodeTime(TDateTime time, Word& hour, Word& min, Word& sec, Word& msec);
void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& min,
                    Word& sec, Word& msec);

// 1 = Sunday .. 7 = Saturday.
Word DayOfWeek(TDateTime date);
// ISO: 1 = Monday .. 7 = Sunday.
Word DayOfTheWeek(TDateTime date);

TTimeStamp DateTimeToTimeStamp(TDateTime value);
TDateTime TimeStampToDateTime(const TTimeStamp& stamp);
double TimeStampToMSecs(const TTimeStamp& stamp);
TTimeStamp MSecsToTimeStamp(double msecs);

// Seconds since 1 Jan 1970 (no time-zone shift) and back.
TDateTime UnixToDateTime(Int64 seconds);
Int64 DateTimeToUnix(TDateTime value);

// ---- arithmetic --------------------------------------------------------------------------

TDateTime DateOf(TDateTime value);  // the date part, time 0
TDateTime TimeOf(TDateTime value);  // the time part (unsigned fraction)
// Date of newDate with the time of value kept, and the reverse.
void ReplaceDate(TDateTime& value, TDateTime newDate);
void ReplaceTime(TDateTime& value, TDateTime newTime);
// Adds months, clamping the day to the length of the target month; the time is kept.
TDateTime IncMonth(TDateTime value, Integer months = 1);
TDateTime IncYear(TDateTime value, Integer years = 1);
TDateTime IncDay(TDateTime value, Integer days = 1);
TDateTime IncHour(TDateTime value, Int64 hours = 1);
TDateTime IncMinute(TDateTime value, Int64 minutes = 1);
TDateTime IncSecond(TDateTime value, Int64 seconds = 1);
TDateTime IncMilliSecond(TDateTime value, Int64 msecs = 1);
void IncAMonth(Word& year, Word& month, Word& day, Integer months = 1);

Word YearOf(TDateTime value);
Word MonthOf(TDateTime value);
Word DayOf(TDateTime value);
Word HourOf(TDateTime value);
Word MinuteOf(TDateTime value);
Word SecondOf(TDateTime value);
Word MilliSecondOf(TDateTime value);
TDateTime StartOfTheMonth(TDateTime value);
TDateTime EndOfTheMonth(TDateTime value);  // last day, 23:59:59.999

// -1, 0, 1 comparing to the millisecond.
Integer CompareDateTime(TDateTime a, TDateTime b);
bool SameDateTime(TDateTime a, TDateTime b);
bool SameDate(TDateTime a, TDateTime b);
bool SameTime(TDateTime a, TDateTime b);
Integer DaysBetween(TDateTime a, TDateTime b);

// ---- current time (from the clock of Clock.h) --------------------------------------------

TDateTime Now();
TDateTime Date();
TDateTime Time();

// ---- text ---------------------------------------------------------------------------------

// Format letters (case-insensitive unless said):
//   c      ShortDateFormat, then " " and LongTimeFormat unless the time is 0
//   d dd   day; ddd dddd short/long day name; ddddd ShortDateFormat; dddddd LongDateFormat
//   e ee   year in the era (= year here); g gg era name (empty here)
//   m mm   month (minute right after h/hh); mmm mmmm short/long month name
//   yy yyyy  two/four-digit year (y: two, yyy+: four)
//   h hh   hour (12-hour form when an am/pm item follows); n nn minute; s ss second
//   z zzz  millisecond; t ShortTimeFormat; tt LongTimeFormat
//   am/pm a/p (case kept as written); ampm TimeAMString/TimePMString
//   /  DateSeparator;  :  TimeSeparator;  "xx" 'xx'  literal text
String FormatDateTime(const String& format, TDateTime value);
String FormatDateTime(const String& format, TDateTime value, const TFormatSettings& settings);
void DateTimeToString(String& result, const String& format, TDateTime value,
                      const TFormatSettings& settings);

String DateToStr(TDateTime value);
String DateToStr(TDateTime value, const TFormatSettings& settings);
String TimeToStr(TDateTime value);
String TimeToStr(TDateTime value, const TFormatSettings& settings);
String DateTimeToStr(TDateTime value);
String DateTimeToStr(TDateTime value, const TFormatSettings& settings);

// Parsing: dates are two or three numbers in the order of ShortDateFormat (its first d, M or
// y letter; a leading number of three or more digits is always the year), separated by
// DateSeparator or by blanks; two numbers are day and month of the current year. Two-digit
// years follow TwoDigitYearCenturyWindow. Times are hours[:minutes[:seconds[.fraction]]] with
// TimeSeparator and DecimalSeparator (".5" is 500 ms) and an optional AM/PM designator
// before or after (TimeAMString/TimePMString or "AM"/"PM"). A date and time is a date, a
// time, or a date followed by a time. Errors raise EConvertError "'x' is not a valid date" /
// "... time" / "... date and time".
bool TryStrToDate(const String& s, TDateTime& value);
bool TryStrToDate(const String& s, TDateTime& value, const TFormatSettings& settings);
bool TryStrToTime(const String& s, TDateTime& value);
bool TryStrToTime(const String& s, TDateTime& value, const TFormatSettings& settings);
bool TryStrToDateTime(const String& s, TDateTime& value);
bool TryStrToDateTime(const String& s, TDateTime& value, const TFormatSettings& settings);
TDateTime StrToDate(const String& s);
TDateTime StrToDate(const String& s, const TFormatSettings& settings);
TDateTime StrToTime(const String& s);
TDateTime StrToTime(const String& s, const TFormatSettings& settings);
TDateTime StrToDateTime(const String& s);
TDateTime StrToDateTime(const String& s, const TFormatSettings& settings);
TDateTime StrToDateDef(const String& s, TDateTime def);
TDateTime StrToTimeDef(const String& s, TDateTime def);
TDateTime StrToDateTimeDef(const String& s, TDateTime def);
