#include "platform/rtl/Currency.h"

#include <cmath>

#include "platform/rtl/Exceptions.h"

namespace {

[[noreturn]] void Overflow() { throw EOverflow("Floating point overflow"); }

// Nearest integer of a double, ties to even; false when outside the Int64 range.
bool RoundToInt64(double x, Int64& result) {
  if (!std::isfinite(x)) return false;
  double floor = std::floor(x);
  double diff = x - floor;
  double r = floor;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0)) r = floor + 1;
  if (r >= 9223372036854775808.0 || r < -9223372036854775808.0) return false;
  result = Int64(r);
  return true;
}

// a / b rounded to the nearest integer, ties to even (b != 0).
bool DivRound(__int128 a, __int128 b, Int64& result) {
  if (b < 0) {
    a = -a;
    b = -b;
  }
  __int128 q = a / b;
  __int128 r = a % b;
  if (r < 0) {  // make the remainder non-negative (floor division)
    q -= 1;
    r += b;
  }
  __int128 twice = r * 2;
  if (twice > b || (twice == b && (q & 1) != 0)) q += 1;
  if (q > INT64_MAX || q < INT64_MIN) return false;
  result = Int64(q);
  return true;
}

String Digits(UInt64 value) { return std::to_string(value); }

}  // namespace

Currency::Currency(double value) {
  if (!RoundToInt64(value * double(Scale), FValue)) Overflow();
}

void Currency::RaiseOverflow() { Overflow(); }

Currency Currency::operator-() const {
  if (FValue == INT64_MIN) Overflow();
  return FromRaw(-FValue);
}

Currency& Currency::operator+=(Currency other) {
  if (__builtin_add_overflow(FValue, other.FValue, &FValue)) Overflow();
  return *this;
}

Currency& Currency::operator-=(Currency other) {
  if (__builtin_sub_overflow(FValue, other.FValue, &FValue)) Overflow();
  return *this;
}

Currency& Currency::operator*=(Currency other) {
  Int64 result = 0;
  if (!DivRound(__int128(FValue) * other.FValue, Scale, result)) Overflow();
  FValue = result;
  return *this;
}

Currency& Currency::operator/=(Currency other) {
  if (other.FValue == 0) throw EZeroDivide("Floating point division by zero");
  Int64 result = 0;
  if (!DivRound(__int128(FValue) * Scale, other.FValue, result)) Overflow();
  FValue = result;
  return *this;
}

Currency operator*(Currency a, Int64 b) {
  Int64 result = 0;
  if (__builtin_mul_overflow(a.Raw(), b, &result)) Overflow();
  return Currency::FromRaw(result);
}

Currency operator/(Currency a, Int64 b) {
  if (b == 0) throw EZeroDivide("Floating point division by zero");
  Int64 result = 0;
  if (!DivRound(a.Raw(), b, result)) Overflow();
  return Currency::FromRaw(result);
}

bool TryFloatToCurr(double value, Currency& result) {
  Int64 raw = 0;
  if (!RoundToInt64(value * double(Currency::Scale), raw)) return false;
  result = Currency::FromRaw(raw);
  return true;
}

Currency FloatToCurr(double value) {
  Currency result;
  if (!TryFloatToCurr(value, result))
    throw EConvertError(FloatToStr(value) + " is not a valid currency value");
  return result;
}

double CurrToFloat(Currency value) { return value.ToDouble(); }

// ---- text ---------------------------------------------------------------------------------

namespace {

// Splits |raw| into integer digits and exactly four fraction digits.
void SplitCurrency(Int64 raw, bool& negative, String& integerDigits, String& fraction) {
  negative = raw < 0;
  UInt64 magnitude = negative ? UInt64(0) - UInt64(raw) : UInt64(raw);
  integerDigits = Digits(magnitude / 10000);
  fraction = Digits(magnitude % 10000);
  if (fraction.size() < 4) fraction.insert(0, 4 - fraction.size(), '0');
}

}  // namespace

String CurrToStr(Currency value) { return CurrToStr(value, NeutralFormatSettings()); }

String CurrToStr(Currency value, const TFormatSettings& settings) {
  bool negative = false;
  String integerDigits, fraction;
  SplitCurrency(value.Raw(), negative, integerDigits, fraction);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  String out = negative ? "-" : "";
  out += integerDigits;
  if (!fraction.empty()) {
    out += settings.DecimalSeparator;
    out += fraction;
  }
  return out;
}

String CurrToStrF(Currency value, TFloatFormat format, Integer digits) {
  return CurrToStrF(value, format, digits, NeutralFormatSettings());
}

String CurrToStrF(Currency value, TFloatFormat format, Integer digits,
                  const TFormatSettings& settings) {
  if (format == ffGeneral) return CurrToStr(value, settings);
  if (format == ffExponent) return FloatToStrF(value.ToDouble(), ffExponent, 18, digits, settings);
  if (digits < 0) digits = 0;
  if (digits > 18) digits = 18;
  bool negative = false;
  String integerDigits, fraction;
  SplitCurrency(value.Raw(), negative, integerDigits, fraction);
  if (digits < 4) {
    // Round halves away from zero at `digits` decimals, carrying into the integer part.
    String all = integerDigits + fraction;
    size_t keep = integerDigits.size() + size_t(digits);
    bool up = all[keep] >= '5';
    all.resize(keep);
    if (up) {
      int i = int(all.size()) - 1;
      while (i >= 0 && all[size_t(i)] == '9') {
        all[size_t(i)] = '0';
        --i;
      }
      if (i >= 0)
        all[size_t(i)]++;
      else
        all.insert(0, "1");
    }
    size_t integerLength = all.size() - size_t(digits);
    integerDigits = all.substr(0, integerLength);
    fraction = all.substr(integerLength);
  } else {
    fraction.resize(size_t(digits), '0');
  }
  bool zero = integerDigits.find_first_not_of('0') == String::npos &&
              fraction.find_first_not_of('0') == String::npos;
  return ComposeFixedNumber(negative && !zero, integerDigits, fraction, format, settings);
}

bool TryStrToCurr(const String& s, Currency& value) {
  return TryStrToCurr(s, value, NeutralFormatSettings());
}

bool TryStrToCurr(const String& s, Currency& value, const TFormatSettings& settings) {
  // Validate with the float grammar first, then convert the digits exactly.
  double check = 0;
  if (!TryStrToFloat(s, check, settings)) {
    // "0" forms are accepted by TryStrToFloat; anything else that fails is no number.
    return false;
  }
  size_t i = 0, n = s.size();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (i < n && blank(s[i])) ++i;
  while (n > i && blank(s[n - 1])) --n;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  String digits;  // all mantissa digits
  int pointPosition = -1;
  for (; i < n; ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9')
      digits += c;
    else if (c == settings.DecimalSeparator && pointPosition < 0)
      pointPosition = int(digits.size());
    else
      break;
  }
  if (pointPosition < 0) pointPosition = int(digits.size());
  long long exponent = 0;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (s[i] == '+' || s[i] == '-') expNegative = s[i++] == '-';
    for (; i < n; ++i) {
      if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
    }
    if (expNegative) exponent = -exponent;
  }
  // value = 0.digits * 10^(pointPosition + exponent); scaled by 10^4.
  size_t first = digits.find_first_not_of('0');
  if (first == String::npos) {
    value = Currency();
    return true;
  }
  long long integerLength = pointPosition + exponent + 4;  // digits before the scaled point
  if (integerLength - (long long)first > 19) return false;  // certainly out of range
  __int128 raw = 0;
  bool up = false;
  for (long long k = 0; k < integerLength; ++k) {
    char c = k < (long long)digits.size() ? digits[size_t(k)] : '0';
    raw = raw * 10 + (c - '0');
    if (raw > (__int128)INT64_MAX + 1) return false;
  }
  if (integerLength >= 0 && integerLength < (long long)digits.size()) {
    // Ties to even on the exact remaining digits.
    char next = digits[size_t(integerLength)];
    bool restNonzero =
        digits.find_first_not_of('0', size_t(integerLength) + 1) != String::npos;
    up = next > '5' || (next == '5' && (restNonzero || (raw & 1) != 0));
  }
  if (up) raw += 1;
  if (negative) raw = -raw;
  if (raw > INT64_MAX || raw < INT64_MIN) return false;
  value = Currency::FromRaw(Int64(raw));
  return true;
}

Currency StrToCurr(const String& s) { return StrToCurr(s, NeutralFormatSettings()); }

Currency StrToCurr(const String& s, const TFormatSettings& settings) {
  Currency value;
  if (!TryStrToCurr(s, value, settings))
    throw EConvertError("'" + s + "' is not a valid floating point value");
  return value;
}

Currency StrToCurrDef(const String& s, Currency def) {
  Currency value;
  return TryStrToCurr(s, value) ? value : def;
}
