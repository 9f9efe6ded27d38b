#pragma once
// Floating-point text conversions and rounding.
//
// Without a settings argument every function here uses the neutral settings: "." as decimal
// separator and "," as thousand separator, whatever the current locale. Pass FormatSettings()
// (or any settings object) for locale text.

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/System.h"

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// ---- to text ------------------------------------------------------------------------------

// General format with 15 significant digits: shortest fixed form without trailing zeros
// ("47.1", "-0.5", "0", "0.00001", "100000000000000"); exponent form when the exponent is
// below -5 or the number needs more than 15 integer digits ("1E-6", "1E15", "1.5E-7").
// NaN and infinities give "NAN", "INF", "-INF".
String FloatToStr(double value);
String FloatToStr(double value, const TFormatSettings& settings);

// ffGeneral: as FloatToStr with `precision` significant digits (Digits = minimum exponent
//   digits in the exponent form).
// ffExponent: "d.dddE+xxxx": precision significant digits, at least `digits` (0..4) exponent
//   digits.
// ffFixed: `digits` decimals (0..18), no thousand separators; exponent form when the value
//   has more integer digits than `precision`.
// ffNumber: as ffFixed with thousand separators.
// ffCurrency: CurrencyString/CurrencyFormat/NegCurrFormat of the settings, `digits` decimals.
// Precision is limited to 1..18; digits beyond the 17th significant one are the exact binary
// value's decimal expansion rounded to 18 digits, as the original platform prints.
String FloatToStrF(double value, TFloatFormat format, Integer precision, Integer digits);
String FloatToStrF(double value, TFloatFormat format, Integer precision, Integer digits,
                   const TFormatSettings& settings);

// Picture formats: up to three sections separated by ";" for positive, negative and zero
// values (empty sections fall back to the first). "0" digit or zero, "#" digit or nothing,
// "." decimal point (first one), "," thousand separators (anywhere in the integer part),
// "E+" "E-" "e+" "e-" exponent with the count of following "0" as minimum exponent digits,
// "..." and '...' literal text, other characters copied. An empty format gives the
// general format. The negative section prints no minus sign of its own.
String FormatFloat(const String& format, double value);
String FormatFloat(const String& format, double value, const TFormatSettings& settings);

// ---- from text ----------------------------------------------------------------------------

// Accepts leading/trailing blanks, sign, digits with the decimal separator, exponent
// "E[+-]nnn". Rejects empty text, thousand separators, hex, "INF"/"NAN" and values outside
// the range of the double: overflow, and nonzero values that round below the smallest
// denormal (5e-324), e.g. "1e-330". Zero in any form ("0", "0e-999") is accepted.
bool TryStrToFloat(const String& s, double& value);
bool TryStrToFloat(const String& s, double& value, const TFormatSettings& settings);
// The same into the extended type (long double), whose range is far wider: "1e-330" and "1e400"
// read as themselves; only values beyond the extended range fail. Callers that need the double
// range check the magnitude themselves.
bool TryStrToFloat(const String& s, Extended& value);
bool TryStrToFloat(const String& s, Extended& value, const TFormatSettings& settings);
// Raise EConvertError "'x' is not a valid floating point value".
double StrToFloat(const String& s);
double StrToFloat(const String& s, const TFormatSettings& settings);
double StrToFloatDef(const String& s, double def);
double StrToFloatDef(const String& s, double def, const TFormatSettings& settings);
// The run-time library's number reading: leading blanks, an optional sign, digits with "." as
// the decimal separator and an optional exponent "E[+-]nnn", nothing after. Code is 0 for a
// complete parse (value set), else the 1-based position of the first character that does not
// fit (the length plus one when the text ends too early); value is then 0.
void Val(const String& s, double& value, int& code);

// ---- rounding ---------------------------------------------------------------------------

// Nearest integer, ties to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Raises EInvalidOp for NaN,
// infinities and values outside the Int64 range.
Int64 Round(double value);
// Towards zero, with the same range check.
Int64 Trunc(double value);
// Integer part (as a double) and fractional part (same sign as the value).
double Int(double value);
double Frac(double value);
Int64 Ceil(double value);
Int64 Floor(double value);

// Rounds to a power of ten: digit -2 = hundredths, 2 = hundreds. RoundTo rounds the scaled
// value ties to even; SimpleRoundTo adds 0.5 to the scaled magnitude and truncates (halves of
// the scaled value go away from zero).
using TRoundToRange = Integer;
double RoundTo(double value, TRoundToRange digit);
double SimpleRoundTo(double value, TRoundToRange digit = -2);

// Compare with a tolerance (epsilon 0 = scaled to the magnitudes, 1e-12 relative).
bool SameValue(double a, double b, double epsilon = 0);
bool IsZero(double value, double epsilon = 0);
bool IsNan(double value);
bool IsInfinite(double value);

// ---- building blocks, shared with the currency and variant conversions -------------------

// Decimal digits of a double: Digits holds at most `precision` (1..18) significant digits and
// at most `decimals` digits after the decimal point, without trailing zeros, rounded from the
// exact binary value (exact halves away from zero). Exponent: the value is
// 0.D1D2D3... * 10^Exponent. A value that rounds to zero gives empty Digits, Exponent 0 and
// Negative false. Special: 0 finite, 1 +INF, 2 -INF, 3 NAN.
struct TFloatRec {
  Smallint Exponent = 0;
  bool Negative = false;
  Byte Special = 0;
  String Digits;
};
void FloatToDecimal(TFloatRec& result, double value, Integer precision, Integer decimals);

// Composes a number from its decimal digits as ffFixed, ffNumber and ffCurrency write it:
// integer digits (with thousand separators for ffNumber and ffCurrency), the decimal separator
// and the fraction digits when there are any, then the sign ("-" in front) or, for
// ffCurrency, the CurrencyString placed by CurrencyFormat/NegCurrFormat. An empty
// integerDigits is written as "0".
String ComposeFixedNumber(bool negative, const String& integerDigits,
                          const String& fractionDigits, TFloatFormat format,
                          const TFormatSettings& settings);
