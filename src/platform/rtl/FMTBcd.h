#pragma once
// Binary-coded decimals: TBcd holds up to 64 decimal digits, packed two to a byte, with a sign
// and the number of digits after the decimal point; the variant kind VarFMTBcd() carries one.
//
// Layout (34 bytes, kept exactly since record buffers hold it): Precision = number of digits
// held (1..64); SignSpecialPlaces = bit 7 sign (1 = negative), bit 6 special, bits 0..5 the
// number of digits after the point (0..63, at most Precision); Fraction = the digits,
// most significant first, the high nibble of each byte first.
//
// Text: "." is the decimal separator whatever the locale unless settings are passed; the
// general text has no exponent, no leading zeros before the point, no trailing zeros after it
// ("123.45", "-0.5", "0", "1000").
//
// The variant kind: converts to and from every numeric kind, texts and booleans; compares
// with every numeric or text value as a decimal; + - * / with a decimal on either side give a
// decimal.

#include <compare>

#include "platform/rtl/Currency.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/System.h"
#include "platform/rtl/Variants.h"

BX_DECLARE_EXCEPTION(EBcdException, Exception)
BX_DECLARE_EXCEPTION(EBcdOverflowException, EBcdException)

inline constexpr Integer MaxFMTBcdFractionSize = 64;
// Digits after the point kept by a division that does not come out exactly.
inline constexpr Integer MaxFMTBcdDivideScale = 20;

struct TBcd {
  Byte Precision = 1;
  Byte SignSpecialPlaces = 0;
  Byte Fraction[32] = {};
};
static_assert(sizeof(TBcd) == 34, "TBcd must stay 34 bytes");

// Zero (precision 1, no places).
TBcd NullBcd();

// ---- text ----------------------------------------------------------------------------------

// Accepts blanks around, a sign, digits with one decimal separator, an optional exponent
// "E[+-]n". Leading zeros are dropped, at most 64 significant digits. "" is rejected.
bool TryStrToBcd(const String& s, TBcd& bcd);
bool TryStrToBcd(const String& s, TBcd& bcd, const TFormatSettings& settings);
// EBcdException "'x' is not a valid BCD value"; EBcdOverflowException "BCD overflow" for more
// than 64 significant digits.
TBcd StrToBcd(const String& s);
TBcd StrToBcd(const String& s, const TFormatSettings& settings);
String BcdToStr(const TBcd& bcd);
String BcdToStr(const TBcd& bcd, const TFormatSettings& settings);

// ---- numbers -------------------------------------------------------------------------------

TBcd IntegerToBcd(Integer value);
TBcd Int64ToBcd(Int64 value);
// The value's 15 significant digits (as FloatToStr shows it). NaN and infinities raise
// EBcdException.
TBcd DoubleToBcd(double value);
double BcdToDouble(const TBcd& bcd);
// Rounded ties to even (truncated when truncate is set); EBcdOverflowException out of range.
Integer BcdToInteger(const TBcd& bcd, bool truncate = false);
Int64 BcdToInt64(const TBcd& bcd, bool truncate = false);
// Currency is exact; to currency rounds to four decimals ties to even, false when out of
// range.
bool CurrToBCD(Currency value, TBcd& bcd, Integer precision = 32, Integer decimals = 4);
bool BCDToCurr(const TBcd& bcd, Currency& value);
TBcd CurrencyToBcd(Currency value);
Currency BcdToCurrency(const TBcd& bcd);  // EBcdOverflowException out of range

// ---- arithmetic and comparison ---------------------------------------------------------------

// -1, 0, 1 by value (so 1.50 equals 1.5, -0 equals 0).
Integer BcdCompare(const TBcd& a, const TBcd& b);
// Results are exact up to 64 significant digits (EBcdOverflowException beyond that before the
// point; digits after the point are dropped first). Division keeps up to MaxFMTBcdDivideScale
// digits after the point and raises EZeroDivide "Division by zero" for a zero divisor.
void BcdAdd(const TBcd& a, const TBcd& b, TBcd& result);
void BcdSubtract(const TBcd& a, const TBcd& b, TBcd& result);
void BcdMultiply(const TBcd& a, const TBcd& b, TBcd& result);
void BcdDivide(const TBcd& a, const TBcd& b, TBcd& result);
TBcd BcdNegate(const TBcd& a);
// Rounds (ties away from zero) or pads the value to `places` digits after the point and
// checks it fits `precision` digits; false when it does not (out unchanged then).
bool NormalizeBcd(const TBcd& in, TBcd& out, Integer precision, Integer places);

// Significant digits before the point plus the places (as held: BcdScale = places).
Word BcdPrecision(const TBcd& bcd);
Word BcdScale(const TBcd& bcd);
bool IsBcdNegative(const TBcd& bcd);
bool IsBcdZero(const TBcd& bcd);

inline bool operator==(const TBcd& a, const TBcd& b) { return BcdCompare(a, b) == 0; }
inline std::strong_ordering operator<=>(const TBcd& a, const TBcd& b) {
  return BcdCompare(a, b) <=> 0;
}
TBcd operator+(const TBcd& a, const TBcd& b);
TBcd operator-(const TBcd& a, const TBcd& b);
TBcd operator*(const TBcd& a, const TBcd& b);
TBcd operator/(const TBcd& a, const TBcd& b);
TBcd operator-(const TBcd& a);

// ---- the variant kind ------------------------------------------------------------------------

// Kind code of decimal variants (registered on first use).
TVarType VarFMTBcd();
Variant VarFMTBcdCreate(const TBcd& bcd);
// From text (EBcdException when it is not a number), normalized to precision and scale.
Variant VarFMTBcdCreate(const String& value, Word precision, Word scale);
Variant VarFMTBcdCreate(double value, Word precision = 18, Word scale = 4);
bool VarIsFMTBcd(const Variant& v);
// The decimal of any numeric or text variant (EVariantError when it cannot be converted).
TBcd VarToBcd(const Variant& v);
