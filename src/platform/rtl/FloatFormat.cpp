#include "platform/rtl/FloatFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace {

constexpr int MaxPrecision = 18;

// Exact-enough decimal digits of |value| (finite, nonzero): `count` significant digits as
// printed by the C library (correctly rounded), and the exponent such that
// |value| = 0.D1D2... * 10^exponent.
void PrintDigits(double value, int count, String& digits, int& exponent) {
  std::vector<char> buffer(size_t(count) + 32);
  int n = std::snprintf(buffer.data(), buffer.size(), "%.*e", count - 1, std::fabs(value));
  digits.clear();
  const char* p = buffer.data();
  const char* end = p + (n > 0 ? n : 0);
  while (p < end && *p != 'e') {
    if (*p >= '0' && *p <= '9') digits += *p;
    ++p;
  }
  int e = 0;
  if (p < end) e = std::atoi(p + 1);
  exponent = e + 1;
}

// True when `rest` (the digits after the rounding position) may stand for a value other than
// what it shows at this length: a run of zeros after a 5, or a run of nines after a 4.
bool AmbiguousRest(const String& rest) {
  if (rest.empty()) return false;
  char first = rest[0];
  if (first != '5' && first != '4') return false;
  char fill = first == '5' ? '0' : '9';
  for (size_t i = 1; i < rest.size(); ++i)
    if (rest[i] != fill) return false;
  return true;
}

String ApplySeparators(const String& integerDigits, char thousandSeparator) {
  if (!thousandSeparator || integerDigits.size() <= 3) return integerDigits;
  String out;
  size_t n = integerDigits.size();
  for (size_t i = 0; i < n; ++i) {
    out += integerDigits[i];
    size_t left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out += thousandSeparator;
  }
  return out;
}

String Special(const TFloatRec& rec) {
  switch (rec.Special) {
    case 1: return "INF";
    case 2: return "-INF";
    default: return "NAN";
  }
}

String ExponentText(int exponent, int minDigits, bool alwaysSign) {
  String out;
  if (exponent < 0)
    out += '-';
  else if (alwaysSign)
    out += '+';
  String digits = std::to_string(exponent < 0 ? -exponent : exponent);
  if (minDigits > 4) minDigits = 4;
  while (int(digits.size()) < minDigits) digits.insert(digits.begin(), '0');
  return out + digits;
}

// Fixed notation of a decimal record: integer digits and exactly `decimals` fraction digits.
void SplitFixed(const TFloatRec& rec, int decimals, String& integerDigits, String& fraction) {
  integerDigits.clear();
  fraction.clear();
  int e = rec.Exponent;
  const String& d = rec.Digits;
  if (!d.empty() && e > 0) {
    for (int i = 0; i < e; ++i) integerDigits += i < int(d.size()) ? d[size_t(i)] : '0';
  }
  for (int i = 0; i < decimals; ++i) {
    int index = e + i;  // index into d of the i-th decimal
    fraction += (!d.empty() && index >= 0 && index < int(d.size())) ? d[size_t(index)] : '0';
  }
}

String GeneralText(const TFloatRec& rec, int precision, int digits, const TFormatSettings& fs) {
  if (rec.Special) return Special(rec);
  if (rec.Digits.empty()) return "0";
  String out;
  if (rec.Negative) out += '-';
  const String& d = rec.Digits;
  int e = rec.Exponent;
  if (e > precision || e < -4) {
    out += d[0];
    if (d.size() > 1) {
      out += fs.DecimalSeparator;
      out.append(d, 1, String::npos);
    }
    out += 'E';
    out += ExponentText(e - 1, digits, false);
    return out;
  }
  if (e <= 0) {
    out += '0';
    out += fs.DecimalSeparator;
    out.append(size_t(-e), '0');
    out += d;
    return out;
  }
  for (int i = 0; i < e; ++i) out += i < int(d.size()) ? d[size_t(i)] : '0';
  if (int(d.size()) > e) {
    out += fs.DecimalSeparator;
    out.append(d, size_t(e), String::npos);
  }
  return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// ---- decimal digits ------------------------------------------------------------------------

void FloatToDecimal(TFloatRec& result, double value, Integer precision, Integer decimals) {
  result = TFloatRec{};
  if (std::isnan(value)) {
    result.Special = 3;
    return;
  }
  if (std::isinf(value)) {
    result.Special = value > 0 ? 1 : 2;
    result.Negative = value < 0;
    return;
  }
  if (value == 0) return;
  if (precision < 1) precision = 1;
  if (precision > MaxPrecision) precision = MaxPrecision;
  if (decimals > 9999) decimals = 9999;
  if (decimals < -9999) decimals = -9999;

  String digits;
  int exponent = 0;
  const int printed = MaxPrecision + 24;
  PrintDigits(value, printed, digits, exponent);
  int keep = precision;
  if (exponent + decimals < keep) keep = exponent + decimals;
  if (keep < 0) return;  // rounds to zero
  String rest = digits.substr(size_t(keep));
  if (AmbiguousRest(rest)) {
    // Print the exact expansion (a double never needs more than 767 significant digits).
    PrintDigits(value, 800, digits, exponent);
    rest = digits.substr(size_t(keep));
  }
  String kept = digits.substr(0, size_t(keep));
  bool up = !rest.empty() && rest[0] >= '5';
  if (up) {
    int i = int(kept.size()) - 1;
    while (i >= 0 && kept[size_t(i)] == '9') {
      kept[size_t(i)] = '0';
      --i;
    }
    if (i >= 0) {
      kept[size_t(i)]++;
    } else {
      kept.insert(kept.begin(), '1');
      kept.pop_back();  // the carried digit replaces the last (now zero) one
      if (kept.empty()) kept = "1";
      ++exponent;
    }
  }
  while (!kept.empty() && kept.back() == '0') kept.pop_back();
  if (kept.empty()) return;
  result.Digits = kept;
  result.Exponent = Smallint(exponent);
  result.Negative = value < 0;
}

String ComposeFixedNumber(bool negative, const String& integerDigits,
                          const String& fractionDigits, TFloatFormat format,
                          const TFormatSettings& settings) {
  String number = integerDigits.empty() ? String("0") : integerDigits;
  if (format == ffNumber || format == ffCurrency)
    number = ApplySeparators(number, settings.ThousandSeparator);
  if (!fractionDigits.empty()) {
    number += settings.DecimalSeparator;
    number += fractionDigits;
  }
  if (format != ffCurrency) return negative ? "-" + number : number;

  const String& c = settings.CurrencyString;
  if (!negative) {
    switch (settings.CurrencyFormat) {
      case 1: return number + c;
      case 2: return c + " " + number;
      case 3: return number + " " + c;
      default: return c + number;
    }
  }
  switch (settings.NegCurrFormat) {
    case 1: return "-" + c + number;
    case 2: return c + "-" + number;
    case 3: return c + number + "-";
    case 4: return "(" + number + c + ")";
    case 5: return "-" + number + c;
    case 6: return number + "-" + c;
    case 7: return number + c + "-";
    case 8: return "-" + number + " " + c;
    case 9: return "-" + c + " " + number;
    case 10: return number + " " + c + "-";
    case 11: return c + " " + number + "-";
    case 12: return c + " -" + number;
    case 13: return number + "- " + c;
    case 14: return "(" + c + " " + number + ")";
    case 15: return "(" + number + " " + c + ")";
    default: return "(" + c + number + ")";
  }
}

// ---- to text ------------------------------------------------------------------------------

String FloatToStr(double value) { return FloatToStr(value, NeutralFormatSettings()); }

String FloatToStr(double value, const TFormatSettings& settings) {
  return FloatToStrF(value, ffGeneral, 15, 0, settings);
}

String FloatToStrF(double value, TFloatFormat format, Integer precision, Integer digits) {
  return FloatToStrF(value, format, precision, digits, NeutralFormatSettings());
}

String FloatToStrF(double value, TFloatFormat format, Integer precision, Integer digits,
                   const TFormatSettings& settings) {
  if (precision < 1) precision = 1;
  if (precision > MaxPrecision) precision = MaxPrecision;
  if (digits < 0) digits = 0;
  TFloatRec rec;
  switch (format) {
    case ffExponent: {
      FloatToDecimal(rec, value, precision, 9999);
      if (rec.Special) return Special(rec);
      String out;
      if (rec.Negative) out += '-';
      String d = rec.Digits;
      d.resize(size_t(precision), '0');
      out += d[0];
      if (precision > 1) {
        out += settings.DecimalSeparator;
        out.append(d, 1, String::npos);
      }
      out += 'E';
      out += ExponentText(rec.Digits.empty() ? 0 : rec.Exponent - 1, digits, true);
      return out;
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
      if (digits > MaxPrecision) digits = MaxPrecision;
      FloatToDecimal(rec, value, precision, digits);
      if (rec.Special) return Special(rec);
      if (rec.Exponent > precision) return GeneralText(rec, precision, 0, settings);
      String integerDigits, fraction;
      SplitFixed(rec, digits, integerDigits, fraction);
      return ComposeFixedNumber(rec.Negative, integerDigits, fraction, format, settings);
    }
    case ffGeneral:
    default:
      FloatToDecimal(rec, value, precision, 9999);
      return GeneralText(rec, precision, digits, settings);
  }
}

// ---- picture formats ----------------------------------------------------------------------

namespace {

struct TPictureInfo {
  int IntegerPlaces = 0;     // "0" and "#" before the decimal point (or exponent)
  int IntegerZeros = 0;      // placeholders from the first "0" to the decimal point
  int DecimalPlaces = 0;     // placeholders after the decimal point
  int DecimalZeros = 0;      // position of the last "0" after the decimal point (1-based)
  bool HasPoint = false;
  bool Thousands = false;
  bool Scientific = false;
  bool ExponentSign = false;  // "E+": always a sign
  int ExponentDigits = 0;
  bool Any = false;           // any placeholder at all
};

// Splits a picture into its sections, honouring quoted text.
std::vector<String> SplitSections(const String& format) {
  std::vector<String> sections(1);
  char quote = 0;
  for (char c : format) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      if (sections.size() == 3) break;
      sections.emplace_back();
      continue;
    }
    sections.back() += c;
  }
  return sections;
}

TPictureInfo Analyze(const String& section) {
  TPictureInfo info;
  bool afterPoint = false;
  bool inExponent = false;
  int firstIntegerZero = -1;
  for (size_t i = 0; i < section.size(); ++i) {
    char c = section[i];
    if (c == '"' || c == '\'') {
      size_t close = section.find(c, i + 1);
      i = close == String::npos ? section.size() : close;
      continue;
    }
    if (inExponent) continue;
    if (c == '0' || c == '#') {
      info.Any = true;
      if (afterPoint) {
        info.DecimalPlaces++;
        if (c == '0') info.DecimalZeros = info.DecimalPlaces;
      } else {
        if (c == '0' && firstIntegerZero < 0) firstIntegerZero = info.IntegerPlaces;
        info.IntegerPlaces++;
      }
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
      info.HasPoint = true;
    } else if (c == ',' && !afterPoint) {
      info.Thousands = true;
    } else if ((c == 'E' || c == 'e') && i + 1 < section.size() &&
               (section[i + 1] == '+' || section[i + 1] == '-') && info.Any) {
      info.Scientific = true;
      info.ExponentSign = section[i + 1] == '+';
      size_t j = i + 2;
      while (j < section.size() && section[j] == '0') {
        info.ExponentDigits++;
        ++j;
      }
      inExponent = true;
      i = j - 1;
    }
  }
  if (firstIntegerZero >= 0) info.IntegerZeros = info.IntegerPlaces - firstIntegerZero;
  return info;
}

// Formats |value| with one section. Returns false when the number is too large for a picture
// (then the general format is used).
String ApplyPicture(const String& section, const TPictureInfo& info, const TFloatRec& rec,
                    bool negative, int exponent, const TFormatSettings& fs) {
  // Integer and fraction digit strings.
  String integerDigits, fraction;
  if (info.Scientific) {
    const String& d = rec.Digits;
    for (int i = 0; i < info.IntegerPlaces; ++i)
      integerDigits += i < int(d.size()) ? d[size_t(i)] : '0';
    for (size_t i = size_t(info.IntegerPlaces); i < d.size(); ++i) fraction += d[i];
    if (int(fraction.size()) < info.DecimalPlaces) fraction.resize(size_t(info.DecimalPlaces), '0');
    // Leading zeros of the integer part are dropped down to the "0" placeholders.
    size_t strip = 0;
    while (strip + 1 < integerDigits.size() && integerDigits[strip] == '0' &&
           int(integerDigits.size() - strip) > info.IntegerZeros)
      ++strip;
    integerDigits.erase(0, strip);
    if (integerDigits == "0" && info.IntegerZeros == 0) integerDigits.clear();
  } else {
    SplitFixed(rec, info.DecimalPlaces, integerDigits, fraction);
  }
  while (int(fraction.size()) > info.DecimalZeros && !fraction.empty() && fraction.back() == '0')
    fraction.pop_back();
  if (int(integerDigits.size()) < info.IntegerZeros)
    integerDigits.insert(0, size_t(info.IntegerZeros - int(integerDigits.size())), '0');
  if (int(fraction.size()) > info.DecimalPlaces) fraction.resize(size_t(info.DecimalPlaces));

  String out;
  if (negative) out += '-';
  int integerIndex = 0;  // placeholder counter in the integer part
  int decimalIndex = 0;
  bool afterPoint = false;
  const int n = int(integerDigits.size());
  auto emitIntegerDigit = [&](int position) {  // position counted from the right, 0-based
    if (position >= n) return;
    out += integerDigits[size_t(n - 1 - position)];
    if (info.Thousands && position > 0 && position % 3 == 0 && fs.ThousandSeparator)
      out += fs.ThousandSeparator;
  };
  for (size_t i = 0; i < section.size(); ++i) {
    char c = section[i];
    if (c == '"' || c == '\'') {
      size_t close = section.find(c, i + 1);
      size_t end = close == String::npos ? section.size() : close;
      out.append(section, i + 1, end - i - 1);
      i = end;
      continue;
    }
    if (c == '0' || c == '#') {
      if (!afterPoint) {
        int position = info.IntegerPlaces - 1 - integerIndex;
        if (integerIndex == 0)
          for (int p = n - 1; p > position; --p) emitIntegerDigit(p);
        emitIntegerDigit(position);
        ++integerIndex;
      } else {
        if (decimalIndex < int(fraction.size())) out += fraction[size_t(decimalIndex)];
        ++decimalIndex;
      }
      continue;
    }
    if (c == '.' && !afterPoint) {
      afterPoint = true;
      if (integerIndex == 0 && info.IntegerPlaces == 0)
        for (int p = n - 1; p >= 0; --p) emitIntegerDigit(p);
      if (!fraction.empty()) out += fs.DecimalSeparator;
      continue;
    }
    if (c == ',' && !afterPoint) continue;
    if ((c == 'E' || c == 'e') && info.Scientific && i + 1 < section.size() &&
        (section[i + 1] == '+' || section[i + 1] == '-')) {
      out += c;
      out += ExponentText(exponent, info.ExponentDigits, info.ExponentSign);
      size_t j = i + 2;
      while (j < section.size() && section[j] == '0') ++j;
      i = j - 1;
      // Anything after the exponent is literal text.
      for (size_t k = j; k < section.size(); ++k) {
        char l = section[k];
        if (l == '"' || l == '\'') {
          size_t close = section.find(l, k + 1);
          size_t end = close == String::npos ? section.size() : close;
          out.append(section, k + 1, end - k - 1);
          k = end;
        } else {
          out += l;
        }
      }
      break;
    }
    out += c;
  }
  return out;
}

}  // namespace

String FormatFloat(const String& format, double value) {
  return FormatFloat(format, value, NeutralFormatSettings());
}

String FormatFloat(const String& format, double value, const TFormatSettings& settings) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  std::vector<String> sections = SplitSections(format);
  auto sectionAt = [&](size_t index) -> const String* {
    if (index < sections.size() && !sections[index].empty()) return &sections[index];
    return nullptr;
  };
  if (!sectionAt(0) && !sectionAt(1) && !sectionAt(2)) return FloatToStr(value, settings);

  auto formatWith = [&](const String& section, double v, bool printSign, bool& isZero) {
    TPictureInfo info = Analyze(section);
    TFloatRec rec;
    int exponent = 0;
    if (info.Scientific) {
      int precision = info.IntegerPlaces + info.DecimalPlaces;
      if (precision > MaxPrecision) precision = MaxPrecision;
      if (precision < 1) precision = 1;
      FloatToDecimal(rec, v, precision, 9999);
      if (!rec.Digits.empty()) exponent = rec.Exponent - info.IntegerPlaces;
    } else {
      FloatToDecimal(rec, v, MaxPrecision, info.DecimalPlaces > MaxPrecision ? MaxPrecision
                                                                            : info.DecimalPlaces);
      if (rec.Exponent > MaxPrecision) {  // too large for the picture
        isZero = false;
        return FloatToStr(v, settings);
      }
    }
    isZero = rec.Digits.empty();
    return ApplyPicture(section, info, rec, printSign && !isZero && v < 0, exponent, settings);
  };

  bool isZero = false;
  const String* positive = sectionAt(0) ? sectionAt(0) : &sections[0];
  if (value == 0) {
    if (const String* zero = sectionAt(2)) return formatWith(*zero, 0.0, false, isZero);
    return formatWith(*positive, 0.0, false, isZero);
  }
  String result;
  if (value < 0 && sectionAt(1)) {
    result = formatWith(*sectionAt(1), -value, false, isZero);
    if (isZero) result = formatWith(*positive, 0.0, false, isZero);
  } else {
    result = formatWith(*positive, value, true, isZero);
  }
  if (isZero) {
    if (const String* zero = sectionAt(2)) return formatWith(*zero, 0.0, false, isZero);
  }
  return result;
}

// ---- from text ----------------------------------------------------------------------------

bool TryStrToFloat(const String& s, double& value) {
  return TryStrToFloat(s, value, NeutralFormatSettings());
}

namespace {

// The text of a number in the form from_chars reads: [-]digits[.digits][e[-]digits], from the
// accepted input (blanks around, a sign, the settings' decimal separator, an exponent). False for
// anything else; Nonzero tells whether a digit other than 0 occurs in the mantissa.
bool NormalizeFloatText(const String& s, const TFormatSettings& settings, String& text, bool& nonzero) {
  size_t i = 0, n = s.size();
  while (i < n && IsBlank(s[i])) ++i;
  while (n > i && IsBlank(s[n - 1])) --n;
  if (i >= n) return false;
  text.clear();
  text.reserve(n - i + 2);
  if (s[i] == '+' || s[i] == '-') {
    if (s[i] == '-') text += '-';
    ++i;
  }
  bool anyDigit = false, point = false;
  nonzero = false;
  for (; i < n; ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      anyDigit = true;
      if (c != '0') nonzero = true;
      text += c;
    } else if (c == settings.DecimalSeparator && !point) {
      point = true;
      text += '.';
    } else {
      break;
    }
  }
  if (!anyDigit) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    text += 'e';
    if (i < n && (s[i] == '+' || s[i] == '-')) {
      if (s[i] == '-') text += '-';
      ++i;
    }
    bool expDigit = false;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
      expDigit = true;
      text += s[i];
    }
    if (!expDigit) return false;
  }
  return i == n;
}

template <class TFloat>
bool TryStrToFloatOf(const String& s, TFloat& value, const TFormatSettings& settings) {
  String text;
  bool nonzero = false;
  if (!NormalizeFloatText(s, settings, text, nonzero)) return false;
  if (!nonzero) {
    value = text[0] == '-' ? -TFloat(0) : TFloat(0);
    return true;
  }
  TFloat result = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(first, last, result);
  if (ec != std::errc() || ptr != last) return false;
  if (std::isinf(result) || result == 0) return false;
  value = result;
  return true;
}

}  // namespace

bool TryStrToFloat(const String& s, double& value, const TFormatSettings& settings) {
  return TryStrToFloatOf(s, value, settings);
}

bool TryStrToFloat(const String& s, Extended& value) { return TryStrToFloat(s, value, NeutralFormatSettings()); }

bool TryStrToFloat(const String& s, Extended& value, const TFormatSettings& settings) {
  return TryStrToFloatOf(s, value, settings);
}

double StrToFloat(const String& s) { return StrToFloat(s, NeutralFormatSettings()); }

double StrToFloat(const String& s, const TFormatSettings& settings) {
  double value = 0;
  if (!TryStrToFloat(s, value, settings))
    throw EConvertError("'" + s + "' is not a valid floating point value");
  return value;
}

double StrToFloatDef(const String& s, double def) {
  return StrToFloatDef(s, def, NeutralFormatSettings());
}

double StrToFloatDef(const String& s, double def, const TFormatSettings& settings) {
  double value = 0;
  return TryStrToFloat(s, value, settings) ? value : def;
}

// ---- rounding ---------------------------------------------------------------------------

namespace {
void CheckInt64Range(double value) {
  // 2^63 is exactly representable; valid results lie in [-2^63, 2^63).
  if (!std::isfinite(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0)
    throw EInvalidOp("Invalid floating point operation");
}

double RoundHalfEvenFloat(double x) {
  double floor = std::floor(x);
  double diff = x - floor;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0)) return floor + 1;
  return floor;
}
}  // namespace

Int64 Round(double value) {
  if (!std::isfinite(value)) throw EInvalidOp("Invalid floating point operation");
  double result = RoundHalfEvenFloat(value);
  CheckInt64Range(result);
  return Int64(result);
}

Int64 Trunc(double value) {
  double t = std::trunc(value);
  CheckInt64Range(t);
  return Int64(t);
}

double Int(double value) { return std::trunc(value); }

double Frac(double value) { return value - std::trunc(value); }

Int64 Ceil(double value) {
  double t = std::ceil(value);
  CheckInt64Range(t);
  return Int64(t);
}

Int64 Floor(double value) {
  double t = std::floor(value);
  CheckInt64Range(t);
  return Int64(t);
}

namespace {
double PowerOfTen(int digit) {
  return std::pow(10.0, double(digit));
}
}  // namespace

double RoundTo(double value, TRoundToRange digit) {
  if (!std::isfinite(value)) return value;
  if (digit < -37) digit = -37;
  if (digit > 37) digit = 37;
  double factor = PowerOfTen(digit);
  return RoundHalfEvenFloat(value / factor) * factor;
}

double SimpleRoundTo(double value, TRoundToRange digit) {
  if (!std::isfinite(value)) return value;
  if (digit < -37) digit = -37;
  if (digit > 37) digit = 37;
  double factor = PowerOfTen(digit);
  if (value < 0) return std::trunc(value / factor - 0.5) * factor;
  return std::trunc(value / factor + 0.5) * factor;
}

bool SameValue(double a, double b, double epsilon) {
  if (epsilon == 0) {
    double m = std::fmax(std::fabs(a), std::fabs(b));
    epsilon = m * 1e-12;
    if (epsilon == 0) return a == b;
  }
  return std::fabs(a - b) <= epsilon;
}

bool IsZero(double value, double epsilon) {
  if (epsilon == 0) epsilon = 1e-12;
  return std::fabs(value) <= epsilon;
}

bool IsNan(double value) { return std::isnan(value); }

bool IsInfinite(double value) { return std::isinf(value); }

void Val(const String& s, double& value, int& code) {
  value = 0;
  const size_t n = s.size();
  size_t i = 0;
  while (i < n && s[i] == ' ') ++i;
  const size_t start = i;
  auto digits = [&] {
    const size_t from = i;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
    return i > from;
  };
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  bool any = digits();
  if (i < n && s[i] == '.') {
    ++i;
    any = digits() || any;
  }
  if (!any) {
    code = int(i) + 1;
    return;
  }
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    if (!digits()) {
      code = int(i) + 1;
      return;
    }
  }
  if (i < n) {
    code = int(i) + 1;
    return;
  }
  double v = 0;
  if (!TryStrToFloat(s.substr(start), v, NeutralFormatSettings())) {
    // Out of the range of the double.
    code = int(n) + 1;
    return;
  }
  value = v;
  code = 0;
}
