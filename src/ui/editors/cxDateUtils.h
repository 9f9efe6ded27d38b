#pragma once
// Date routines of the editors: the null date, the year range, month arithmetic, text <-> date
// conversions and the smart-date keywords ("today", "eom+3", "Friday"...) that a user may
// type into a date editor.
//
// Two settings of the format controller (cxFormats.h) steer the text conversions:
// UsePlatformDateTimeFormats (false: locale mode, the date separator may be typed as a blank)
// and FirstWeekDay. Texts and formats come from the current locale settings (FormatSettings()).

#include <array>

#include "platform/rtl/Clock.h"  // TDateTime
#include "platform/rtl/System.h"

class Variant;

// "No date": what failed conversions store; formats as the empty text.
inline constexpr double NullDate = -700000;
// The smallest and the largest year that the editors accept.
inline constexpr Word MinYear = 100;
inline constexpr Word MaxYear = 9999;

// The smart-date keywords, in the order of their meanings:
//   0 today, 1 yesterday, 2 tomorrow, 3..9 Sunday..Saturday (the next such day, today
//   included), 10..16 first..seventh (day of the current week, counted from the locale's first
//   day of the week), 17 bom, 18 eom (first and last day of the month), 19 now.
inline constexpr int cxSmartDateKeywordCount = 20;
using TcxSmartDateKeywords = std::array<String, cxSmartDateKeywordCount>;
// The keyword texts as the editors use them now (reloaded from the resource texts on every
// parse and every mask extension).
TcxSmartDateKeywords GetSmartDateKeywords();

// Asked when a text starts with no keyword (nothing assigns it by default).
using TcxSmartDateTextHook = bool (*)(const String& AText, TDateTime& ADate);
extern TcxSmartDateTextHook SmartDateTextHook;

// ---- month arithmetic ------------------------------------------------------------------------

void StepToPreviousMonth(Word& AYear, Word& AMonth);
void StepToNextMonth(Word& AYear, Word& AMonth);
// Adds ACount months, carrying into the year; returns ACount div 12 (truncated).
Integer ShiftMonths(Word& AYear, Word& AMonth, Integer ACount);

enum TcxDatePart : Byte { dpYear = 0, dpMonth = 1, dpDay = 2 };
Word DatePartOf(TcxDatePart AKind, TDateTime ADate);
bool IsGregorianLeapYear(Word AYear);
// Days in the month (0 for a month outside 1..12).
Word MonthDayCount(Word AYear, Word AMonth);
// 1 for a day <= 0, the month's last day for a day past it, else the day.
Integer ClampDayToMonth(Word AYear, Word AMonth, Integer ADay);
// The fraction (time of day) and the whole-day part (truncated towards zero).
TDateTime TimePartOf(TDateTime ADate);
TDateTime DateOnlyOf(TDateTime ADate);
// 0..6: the weekday counted from the format controller's first day of the week.
Integer LocalWeekDayIndex(TDateTime ADate);
// 1 January of MinYear.
TDateTime GetMinDateValue();
// The largest date value: the end of 31 December 9999.
inline constexpr double MaxDateValue = 2958465.99999;
// 1 January 100 .. the end of 31 December 9999 (NullDate is outside).
bool IsDateInRange(TDateTime ADate);
// The date of a year, month and day; -699999 (neither NullDate nor in range) for a year
// outside MinYear..MaxYear or a day the month does not have.
TDateTime EncodeDateChecked(Integer AYear, Integer AMonth, Integer ADay);
// How a time of day joins a date: +1 for dates from 0 on, -1 before.
inline Integer DateTimeSign(TDateTime ADate) { return ADate < 0 ? -1 : 1; }

// ---- text ----------------------------------------------------------------------------------

// Text to date with the smart-date keywords. A blank text returns false and leaves ADate as it
// is; any other failure (no date, a date past MaxYear) stores NullDate and returns false.
bool ParseDateText(const String& AText, TDateTime& ADate);
// Plain conversion without keywords; in locale mode the date separator may be typed as a
// blank. Failure stores NullDate and returns false.
bool ConvertTextToDate(const String& AText, bool ALocaleMode, TDateTime& ADate);
// Date value to display text (AUseMaskFormat false) or to the text of the format
// controller's masked date (or date-time) format. NullDate gives "".
void DateValueToText(bool AUseMaskFormat, bool AWithTime, bool AFourDigitYear, String& AText,
                     TDateTime ADate);
// The date display format: the short date format (plus the long time format for a value with
// a time part in platform mode); with AFourDigitYear a two-digit year is widened to four.
String GetDisplayDateFormat(bool AFourDigitYear, bool AHasTime = false);
// A date or number variant equal to NullDate.
bool VarIsNullDate(const Variant& AValue);

// ---- masks -----------------------------------------------------------------------------------

// Literal text: every run of characters without an apostrophe in apostrophes, every
// apostrophe written as AApostrophe.
String QuoteLiteralRuns(const String& AText, const char* AApostrophe);
// Literal text for a regular-expression mask: every run of characters without an apostrophe
// in apostrophes, every apostrophe as \'. "today" -> "'today'"; "" -> "".
String QuoteRegExprLiteral(const String& AText);
// Extends a date mask so that it also accepts the keywords (19 "now" only with AWithNow),
// each optionally followed by a signed offset of one to four digits.
void AddSmartDateKeywordsToRegExpr(String& AExpr, bool AWithNow);
