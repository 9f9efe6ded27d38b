#pragma once
// Currency: a fixed-point number held as a 64-bit integer scaled by 10000 (four decimals).
// Conversions from floating point round ties to even. Overflow raises EOverflow, division by
// zero EZeroDivide.
//
// Text conversions without a settings argument use the neutral settings ("." decimal).

#include <compare>
#include <type_traits>

#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/System.h"

class Currency {
public:
  static constexpr Int64 Scale = 10000;

  constexpr Currency() = default;
  // Whole units, from any integer type; EOverflow beyond +-922337203685477.
  template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
  constexpr Currency(T units) : FValue(ScaleUnits(units)) {}
  // Raises EOverflow when out of range (also for NaN/infinity).
  Currency(double value);
  // The scaled integer itself (1.2345 <-> 12345).
  static constexpr Currency FromRaw(Int64 raw) {
    Currency c;
    c.FValue = raw;
    return c;
  }
  constexpr Int64 Raw() const { return FValue; }

  double ToDouble() const { return double(FValue) / double(Scale); }
  explicit operator double() const { return ToDouble(); }

  Currency operator-() const;
  Currency& operator+=(Currency other);
  Currency& operator-=(Currency other);
  Currency& operator*=(Currency other);
  Currency& operator/=(Currency other);

  friend Currency operator+(Currency a, Currency b) { return a += b; }
  friend Currency operator-(Currency a, Currency b) { return a -= b; }
  // Products and quotients are rounded to four decimals, ties to even.
  friend Currency operator*(Currency a, Currency b) { return a *= b; }
  friend Currency operator/(Currency a, Currency b) { return a /= b; }
  friend Currency operator*(Currency a, Int64 b);
  friend Currency operator*(Int64 a, Currency b) { return b * a; }
  friend Currency operator/(Currency a, Int64 b);

  friend constexpr bool operator==(Currency a, Currency b) { return a.FValue == b.FValue; }
  friend constexpr std::strong_ordering operator<=>(Currency a, Currency b) {
    return a.FValue <=> b.FValue;
  }

private:
  [[noreturn]] static void RaiseOverflow();
  template <typename T>
  static constexpr Int64 ScaleUnits(T units) {
    constexpr Int64 limit = INT64_MAX / Scale;
    if constexpr (std::is_signed_v<T>) {
      if (Int64(units) > limit || Int64(units) < -limit - 1) RaiseOverflow();
    } else {
      if (UInt64(units) > UInt64(limit)) RaiseOverflow();
    }
    return Int64(units) * Scale;
  }

  Int64 FValue = 0;
};

inline constexpr Currency MinCurrency = Currency::FromRaw(INT64_MIN);
inline constexpr Currency MaxCurrency = Currency::FromRaw(INT64_MAX);

// Banker's rounding to four decimals; false (value unchanged) out of range.
bool TryFloatToCurr(double value, Currency& result);
Currency FloatToCurr(double value);  // EConvertError when out of range
double CurrToFloat(Currency value);

// General format: as many decimals as needed, no trailing zeros ("1.5", "-0.0001", "100").
String CurrToStr(Currency value);
String CurrToStr(Currency value, const TFormatSettings& settings);
// As FloatToStrF, exact for the whole range (fewer than four digits round as FloatToStrF does,
// halves away from zero; more decimals are zeros).
String CurrToStrF(Currency value, TFloatFormat format, Integer digits);
String CurrToStrF(Currency value, TFloatFormat format, Integer digits,
                  const TFormatSettings& settings);

// Decimal text with up to four decimals exactly (more decimals are rounded ties to even),
// optional exponent. EConvertError "'x' is not a valid floating point value".
bool TryStrToCurr(const String& s, Currency& value);
bool TryStrToCurr(const String& s, Currency& value, const TFormatSettings& settings);
Currency StrToCurr(const String& s);
Currency StrToCurr(const String& s, const TFormatSettings& settings);
Currency StrToCurrDef(const String& s, Currency def);
