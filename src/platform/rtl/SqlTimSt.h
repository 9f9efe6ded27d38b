#pragma once
// SQL time stamps: a date and time held field by field, and the variant kind
// VarSQLTimeStamp() that carries one.
//
// Fractions are milliseconds (0..999). The time stamp with every field 0 is the empty time
// stamp (NullSQLTimeStamp); it converts to the date-time 0.
//
// The variant kind: converts to and from dates, numbers (days as a date-time) and texts
// (DateTimeToStr / StrToDateTime of the current settings); compares with dates, numbers,
// texts and time stamps as a date-time; time stamp + number and - number give a time stamp,
// time stamp - time stamp (or date) gives a Double.

#include "platform/rtl/Clock.h"  // TDateTime
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/System.h"
#include "platform/rtl/Variants.h"

struct TSQLTimeStamp {
  Smallint Year = 0;
  Word Month = 0;
  Word Day = 0;
  Word Hour = 0;
  Word Minute = 0;
  Word Second = 0;
  LongWord Fractions = 0;

  bool operator==(const TSQLTimeStamp&) const = default;
};
static_assert(sizeof(TSQLTimeStamp) == 16, "TSQLTimeStamp must stay 16 bytes");

inline constexpr TSQLTimeStamp NullSQLTimeStamp{};

// Field by field in the order Year, Month, Day, Hour, Minute, Second, Fractions: -1, 0, 1.
Integer CompareSQLTimeStamps(const TSQLTimeStamp& a, const TSQLTimeStamp& b);

// Raises EConvertError "Invalid SQL date/time values" unless the fields form a valid date
// (years 1..9999) and time (Fractions below 1000), or the time stamp is the empty one.
void CheckSqlTimeStamp(const TSQLTimeStamp& ts);
bool IsValidSQLTimeStamp(const TSQLTimeStamp& ts);

// Rounds to the millisecond.
TSQLTimeStamp DateTimeToSQLTimeStamp(TDateTime value);
// CheckSqlTimeStamp first.
TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp& ts);

// Text with FormatDateTime's letters; an empty format gives ShortDateFormat, then " " and
// LongTimeFormat (the time is always shown).
String SQLTimeStampToStr(const String& format, const TSQLTimeStamp& ts);
String SQLTimeStampToStr(const String& format, const TSQLTimeStamp& ts,
                         const TFormatSettings& settings);
// Parses with StrToDateTime of the current settings. EConvertError on bad text.
TSQLTimeStamp StrToSQLTimeStamp(const String& s);
bool TryStrToSQLTimeStamp(const String& s, TSQLTimeStamp& ts);

// ---- the variant kind ------------------------------------------------------------------------

// Kind code of time-stamp variants (registered on first use).
TVarType VarSQLTimeStamp();
Variant VarSQLTimeStampCreate();  // the empty time stamp
Variant VarSQLTimeStampCreate(const TSQLTimeStamp& ts);
Variant VarSQLTimeStampCreate(TDateTime value);
Variant VarSQLTimeStampCreate(const String& value);
bool VarIsSQLTimeStamp(const Variant& v);
// The time stamp of a time-stamp, date, number or text variant (EVariantError otherwise).
TSQLTimeStamp VarToSQLTimeStamp(const Variant& v);
