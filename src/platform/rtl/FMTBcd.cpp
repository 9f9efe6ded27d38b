// Binary-coded decimals: arithmetic on decimal digit strings, the packed TBcd form, text, and
// the decimal variant kind.

#include "platform/rtl/FMTBcd.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/VariantsImpl.h"

namespace {

// A decimal: Digits (ASCII, most significant first) * 10^-Scale, with a sign.
struct TDec {
  bool Neg = false;
  std::string Digits;  // magnitude; may have leading zeros
  int Scale = 0;
};

[[noreturn]] void BcdOverflow() { throw EBcdOverflowException("BCD overflow"); }

std::string StripLeading(const std::string& s) {
  size_t i = s.find_first_not_of('0');
  return i == std::string::npos ? std::string() : s.substr(i);
}

bool IsZeroMag(const std::string& s) { return s.find_first_not_of('0') == std::string::npos; }

// Magnitude comparison of digit strings (leading zeros allowed).
int CmpMag(const std::string& a0, const std::string& b0) {
  std::string a = StripLeading(a0), b = StripLeading(b0);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

std::string AddMag(const std::string& a, const std::string& b) {
  std::string r;
  int carry = 0;
  for (size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
    int d = carry;
    if (i < a.size()) d += a[a.size() - 1 - i] - '0';
    if (i < b.size()) d += b[b.size() - 1 - i] - '0';
    r.push_back(char('0' + d % 10));
    carry = d / 10;
  }
  std::reverse(r.begin(), r.end());
  return StripLeading(r);
}

// a - b for a >= b.
std::string SubMag(const std::string& a, const std::string& b) {
  std::string r;
  int borrow = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int d = (a[a.size() - 1 - i] - '0') - borrow;
    if (i < b.size()) d -= b[b.size() - 1 - i] - '0';
    borrow = d < 0;
    if (d < 0) d += 10;
    r.push_back(char('0' + d));
  }
  std::reverse(r.begin(), r.end());
  return StripLeading(r);
}

std::string MulMag(const std::string& a, const std::string& b) {
  if (IsZeroMag(a) || IsZeroMag(b)) return std::string();
  std::vector<int> acc(a.size() + b.size(), 0);
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j)
      acc[i + j + 1] += (a[i] - '0') * (b[j] - '0');
  for (size_t k = acc.size() - 1; k > 0; --k) {
    acc[k - 1] += acc[k] / 10;
    acc[k] %= 10;
  }
  std::string r;
  for (int d : acc) r.push_back(char('0' + d));
  return StripLeading(r);
}

// Long division: quotient of a / b (b not zero), truncated.
std::string DivMag(const std::string& a, const std::string& b) {
  std::string q, rem;
  std::string bb = StripLeading(b);
  for (char c : a) {
    rem.push_back(c);
    rem = StripLeading(rem);
    int d = 0;
    while (CmpMag(rem, bb) >= 0) {
      rem = SubMag(rem, bb);
      ++d;
    }
    q.push_back(char('0' + d));
  }
  return StripLeading(q);
}

// Brings a to scale `scale` (>= a.Scale) by appending zeros.
TDec Rescale(TDec a, int scale) {
  if (scale > a.Scale) {
    a.Digits.append(size_t(scale - a.Scale), '0');
    a.Scale = scale;
  }
  return a;
}

bool IsZero(const TDec& a) { return IsZeroMag(a.Digits); }

int Compare(const TDec& a0, const TDec& b0) {
  bool za = IsZero(a0), zb = IsZero(b0);
  int sa = za ? 0 : a0.Neg ? -1 : 1, sb = zb ? 0 : b0.Neg ? -1 : 1;
  if (sa != sb) return sa < sb ? -1 : 1;
  if (sa == 0) return 0;
  int s = std::max(a0.Scale, b0.Scale);
  int c = CmpMag(Rescale(a0, s).Digits, Rescale(b0, s).Digits);
  return sa < 0 ? -c : c;
}

TDec Add(const TDec& a0, const TDec& b0) {
  int s = std::max(a0.Scale, b0.Scale);
  TDec a = Rescale(a0, s), b = Rescale(b0, s), r;
  r.Scale = s;
  if (a.Neg == b.Neg) {
    r.Digits = AddMag(a.Digits, b.Digits);
    r.Neg = a.Neg;
  } else if (CmpMag(a.Digits, b.Digits) >= 0) {
    r.Digits = SubMag(a.Digits, b.Digits);
    r.Neg = a.Neg;
  } else {
    r.Digits = SubMag(b.Digits, a.Digits);
    r.Neg = b.Neg;
  }
  return r;
}

TDec Negate(TDec a) {
  a.Neg = !a.Neg;
  return a;
}

TDec Mul(const TDec& a, const TDec& b) {
  TDec r;
  r.Digits = MulMag(a.Digits, b.Digits);
  r.Scale = a.Scale + b.Scale;
  r.Neg = a.Neg != b.Neg;
  return r;
}

TDec Div(const TDec& a, const TDec& b) {
  if (IsZero(b)) throw EZeroDivide("Division by zero");
  // a/b = (A / B) * 10^(sb - sa); the quotient is computed to MaxFMTBcdDivideScale places.
  int shift = MaxFMTBcdDivideScale + b.Scale - a.Scale;
  std::string num = a.Digits, den = b.Digits;
  if (shift >= 0)
    num.append(size_t(shift), '0');
  else
    den.append(size_t(-shift), '0');
  TDec r;
  r.Digits = DivMag(num, den);
  r.Scale = MaxFMTBcdDivideScale;
  r.Neg = a.Neg != b.Neg;
  return r;
}

// Rounds to `places` digits after the point: ties to even or away from zero; or truncates.
enum class TRound { Truncate, HalfEven, HalfAway };
TDec RoundTo(TDec a, int places, TRound mode) {
  if (a.Scale <= places) return Rescale(a, places);
  size_t drop = size_t(a.Scale - places);
  std::string kept = a.Digits.size() > drop ? a.Digits.substr(0, a.Digits.size() - drop) : "";
  std::string gone = a.Digits.size() > drop ? a.Digits.substr(a.Digits.size() - drop)
                                            : std::string(drop - a.Digits.size(), '0') + a.Digits;
  bool up = false;
  if (mode != TRound::Truncate && !gone.empty()) {
    char first = gone[0];
    bool restZero = IsZeroMag(gone.substr(1));
    if (first > '5' || (first == '5' && !restZero))
      up = true;
    else if (first == '5') {
      int last = kept.empty() ? 0 : kept.back() - '0';
      up = mode == TRound::HalfAway || (last % 2) == 1;
    }
  }
  if (up) kept = AddMag(kept, "1");
  a.Digits = kept;
  a.Scale = places;
  return a;
}

TDec FromBcd(const TBcd& bcd) {
  TDec r;
  int prec = std::min<int>(bcd.Precision, MaxFMTBcdFractionSize);
  for (int i = 0; i < prec; ++i) {
    Byte b = bcd.Fraction[i / 2];
    int nib = (i % 2 == 0) ? (b >> 4) : (b & 0x0F);
    r.Digits.push_back(char('0' + (nib > 9 ? 0 : nib)));
  }
  r.Scale = bcd.SignSpecialPlaces & 0x3F;
  r.Neg = (bcd.SignSpecialPlaces & 0x80) != 0;
  return r;
}

// Packs exactly the digits given (digits.size() <= 64, scale <= 63, scale <= size).
TBcd Pack(const std::string& digits, int scale, bool neg) {
  TBcd r;
  r.Precision = Byte(digits.size());
  r.SignSpecialPlaces = Byte(scale & 0x3F);
  if (neg && !IsZeroMag(digits)) r.SignSpecialPlaces |= 0x80;
  for (size_t i = 0; i < digits.size(); ++i) {
    int nib = digits[i] - '0';
    if (i % 2 == 0)
      r.Fraction[i / 2] = Byte(nib << 4);
    else
      r.Fraction[i / 2] |= Byte(nib);
  }
  return r;
}

// The shortest TBcd of a decimal: no leading zeros, digits after the point dropped when more
// than 64 digits (or 63 places) would be needed; overflow when the integer part alone is too
// long.
TBcd ToBcd(TDec a) {
  a.Digits = StripLeading(a.Digits);
  // Trailing zeros after the point go first when room is short.
  while (a.Scale > 0 && !a.Digits.empty() && a.Digits.back() == '0' &&
         (a.Scale > 63 || int(std::max<size_t>(a.Digits.size(), size_t(a.Scale))) > 64)) {
    a.Digits.pop_back();
    --a.Scale;
  }
  int intDigits = int(a.Digits.size()) - a.Scale;
  if (intDigits > MaxFMTBcdFractionSize) BcdOverflow();
  int maxScale = std::min(63, MaxFMTBcdFractionSize - std::max(intDigits, 0));
  if (a.Scale > maxScale) a = RoundTo(a, maxScale, TRound::Truncate);
  a.Digits = StripLeading(a.Digits);
  if (int(a.Digits.size()) - a.Scale > MaxFMTBcdFractionSize) BcdOverflow();
  if (int(a.Digits.size()) < a.Scale)
    a.Digits.insert(0, size_t(a.Scale - int(a.Digits.size())), '0');
  if (a.Digits.empty()) a.Digits = "0";
  return Pack(a.Digits, a.Scale, a.Neg);
}

String DecToStr(const TDec& a, char sep) {
  std::string d = a.Digits;
  if (int(d.size()) <= a.Scale) d.insert(0, size_t(a.Scale - int(d.size()) + 1), '0');
  std::string ip = d.substr(0, d.size() - size_t(a.Scale));
  std::string fp = d.substr(d.size() - size_t(a.Scale));
  ip = StripLeading(ip);
  if (ip.empty()) ip = "0";
  while (!fp.empty() && fp.back() == '0') fp.pop_back();
  String s = ip;
  if (!fp.empty()) s += sep + fp;
  if (a.Neg && s != "0") s.insert(0, "-");
  return s;
}

bool ParseDec(const String& text, char sep, TDec& out) {
  size_t i = 0, n = text.size();
  while (i < n && (unsigned char)text[i] <= ' ') ++i;
  while (n > i && (unsigned char)text[n - 1] <= ' ') --n;
  TDec r;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    r.Neg = text[i] == '-';
    ++i;
  }
  bool any = false, point = false;
  for (; i < n; ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      r.Digits.push_back(c);
      if (point) ++r.Scale;
      any = true;
    } else if (c == sep && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!any) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool eneg = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      eneg = text[i] == '-';
      ++i;
    }
    if (i >= n) return false;
    long exp = 0;
    for (; i < n; ++i) {
      char c = text[i];
      if (c < '0' || c > '9') return false;
      exp = exp * 10 + (c - '0');
      if (exp > 10000) return false;
    }
    r.Scale += eneg ? int(exp) : -int(exp);
  }
  if (i != n) return false;
  if (r.Scale < 0) {
    r.Digits.append(size_t(-r.Scale), '0');
    r.Scale = 0;
  }
  out = r;
  return true;
}

TDec DecOf(const TBcd& b) { return FromBcd(b); }

}  // namespace

// ---- TBcd functions ----------------------------------------------------------------------------

TBcd NullBcd() { return TBcd(); }

bool TryStrToBcd(const String& s, TBcd& bcd) { return TryStrToBcd(s, bcd, NeutralFormatSettings()); }

bool TryStrToBcd(const String& s, TBcd& bcd, const TFormatSettings& settings) {
  TDec d;
  if (!ParseDec(s, settings.DecimalSeparator, d)) return false;
  try {
    bcd = ToBcd(d);
  } catch (const EBcdOverflowException&) {
    return false;
  }
  return true;
}

TBcd StrToBcd(const String& s) { return StrToBcd(s, NeutralFormatSettings()); }

TBcd StrToBcd(const String& s, const TFormatSettings& settings) {
  TDec d;
  if (!ParseDec(s, settings.DecimalSeparator, d))
    throw EBcdException("'" + s + "' is not a valid BCD value");
  return ToBcd(d);
}

String BcdToStr(const TBcd& bcd) { return DecToStr(DecOf(bcd), '.'); }

String BcdToStr(const TBcd& bcd, const TFormatSettings& settings) {
  return DecToStr(DecOf(bcd), settings.DecimalSeparator);
}

TBcd IntegerToBcd(Integer value) { return Int64ToBcd(value); }

TBcd Int64ToBcd(Int64 value) {
  TDec d;
  d.Neg = value < 0;
  UInt64 mag = value < 0 ? UInt64(0) - UInt64(value) : UInt64(value);
  d.Digits = std::to_string(mag);
  return ToBcd(d);
}

TBcd DoubleToBcd(double value) {
  if (!std::isfinite(value)) throw EBcdException("'" + FloatToStr(value) + "' is not a valid BCD value");
  return StrToBcd(FloatToStr(value));
}

double BcdToDouble(const TBcd& bcd) {
  TDec d = DecOf(bcd);
  std::string s = (d.Neg ? "-" : "") + (d.Digits.empty() ? std::string("0") : d.Digits) + "e" +
                  std::to_string(-d.Scale);
  double r = 0;
  std::from_chars(s.data(), s.data() + s.size(), r);
  return r;
}

Int64 BcdToInt64(const TBcd& bcd, bool truncate) {
  TDec d = RoundTo(DecOf(bcd), 0, truncate ? TRound::Truncate : TRound::HalfEven);
  std::string mag = StripLeading(d.Digits);
  if (mag.size() > 19) BcdOverflow();
  UInt64 u = mag.empty() ? 0 : std::stoull(mag);
  if (d.Neg) {
    if (u > UInt64(INT64_MAX) + 1) BcdOverflow();
    return Int64(UInt64(0) - u);
  }
  if (u > UInt64(INT64_MAX)) BcdOverflow();
  return Int64(u);
}

Integer BcdToInteger(const TBcd& bcd, bool truncate) {
  Int64 v = BcdToInt64(bcd, truncate);
  if (v < INT32_MIN || v > INT32_MAX) BcdOverflow();
  return Integer(v);
}

bool CurrToBCD(Currency value, TBcd& bcd, Integer precision, Integer decimals) {
  TDec d;
  Int64 raw = value.Raw();
  d.Neg = raw < 0;
  d.Digits = std::to_string(raw < 0 ? UInt64(0) - UInt64(raw) : UInt64(raw));
  d.Scale = 4;
  return NormalizeBcd(ToBcd(d), bcd, precision, decimals);
}

bool BCDToCurr(const TBcd& bcd, Currency& value) {
  TDec d = RoundTo(DecOf(bcd), 4, TRound::HalfEven);
  std::string mag = StripLeading(d.Digits);
  if (mag.size() > 19) return false;
  UInt64 u = mag.empty() ? 0 : std::stoull(mag);
  if (d.Neg) {
    if (u > UInt64(INT64_MAX) + 1) return false;
    value = Currency::FromRaw(Int64(UInt64(0) - u));
  } else {
    if (u > UInt64(INT64_MAX)) return false;
    value = Currency::FromRaw(Int64(u));
  }
  return true;
}

TBcd CurrencyToBcd(Currency value) {
  TBcd r;
  CurrToBCD(value, r, 32, 4);
  return r;
}

Currency BcdToCurrency(const TBcd& bcd) {
  Currency c;
  if (!BCDToCurr(bcd, c)) BcdOverflow();
  return c;
}

Integer BcdCompare(const TBcd& a, const TBcd& b) { return Compare(DecOf(a), DecOf(b)); }

void BcdAdd(const TBcd& a, const TBcd& b, TBcd& result) { result = ToBcd(Add(DecOf(a), DecOf(b))); }

void BcdSubtract(const TBcd& a, const TBcd& b, TBcd& result) {
  result = ToBcd(Add(DecOf(a), Negate(DecOf(b))));
}

void BcdMultiply(const TBcd& a, const TBcd& b, TBcd& result) {
  result = ToBcd(Mul(DecOf(a), DecOf(b)));
}

void BcdDivide(const TBcd& a, const TBcd& b, TBcd& result) {
  TDec q = Div(DecOf(a), DecOf(b));
  // An exact quotient keeps no padding zeros.
  while (q.Scale > 0 && !q.Digits.empty() && q.Digits.back() == '0') {
    q.Digits.pop_back();
    --q.Scale;
  }
  result = ToBcd(q);
}

TBcd BcdNegate(const TBcd& a) { return ToBcd(Negate(DecOf(a))); }

bool NormalizeBcd(const TBcd& in, TBcd& out, Integer precision, Integer places) {
  if (precision < 1 || precision > MaxFMTBcdFractionSize || places < 0 || places > 63 ||
      places > precision)
    return false;
  TDec d = RoundTo(DecOf(in), places, TRound::HalfAway);
  std::string mag = StripLeading(d.Digits);
  if (int(mag.size()) > precision) return false;
  mag.insert(0, size_t(precision - int(mag.size())), '0');
  out = Pack(mag, places, d.Neg);
  return true;
}

Word BcdPrecision(const TBcd& bcd) {
  TDec d = DecOf(bcd);
  int intDigits = int(StripLeading(d.Digits).size()) - d.Scale;
  return Word(std::max(intDigits, 0) + d.Scale);
}

Word BcdScale(const TBcd& bcd) { return Word(bcd.SignSpecialPlaces & 0x3F); }

bool IsBcdNegative(const TBcd& bcd) {
  return (bcd.SignSpecialPlaces & 0x80) != 0 && !IsBcdZero(bcd);
}

bool IsBcdZero(const TBcd& bcd) { return IsZero(DecOf(bcd)); }

TBcd operator+(const TBcd& a, const TBcd& b) {
  TBcd r;
  BcdAdd(a, b, r);
  return r;
}
TBcd operator-(const TBcd& a, const TBcd& b) {
  TBcd r;
  BcdSubtract(a, b, r);
  return r;
}
TBcd operator*(const TBcd& a, const TBcd& b) {
  TBcd r;
  BcdMultiply(a, b, r);
  return r;
}
TBcd operator/(const TBcd& a, const TBcd& b) {
  TBcd r;
  BcdDivide(a, b, r);
  return r;
}
TBcd operator-(const TBcd& a) { return BcdNegate(a); }

// ---- the variant kind ------------------------------------------------------------------------

namespace {

class TFMTBcdData : public TCustomVarData {
public:
  explicit TFMTBcdData(const TBcd& value) : Value(value) {}
  std::unique_ptr<TCustomVarData> Clone() const override {
    return std::make_unique<TFMTBcdData>(Value);
  }
  TBcd Value;
};

const TBcd& BcdOf(const Variant& v) {
  return static_cast<const TFMTBcdData*>(v.CustomData())->Value;
}

class TFMTBcdVariantType : public TCustomVariantType {
public:
  TFMTBcdVariantType() : TCustomVariantType(varFirstCustom + 1, "FMTBcd") {}

  Variant CastFrom(const Variant& source) const override {
    using namespace bx_rtl;
    TVarType t = source.VarType();
    if (t == VarType()) return source;
    if (t == varNull || source.IsArray()) VarCastError(t, VarType());
    try {
      if (t == varEmpty) return VarFMTBcdCreate(NullBcd());
      if (IsStrKind(t)) {
        TBcd b;
        if (!TryStrToBcd(source.AsString(), b)) VarCastError(t, VarType());
        return VarFMTBcdCreate(b);
      }
      if (IsIntKind(t) || t == varBoolean) return VarFMTBcdCreate(Int64ToBcd(source.AsInt64()));
      if (t == varCurrency) return VarFMTBcdCreate(CurrencyToBcd(source.AsCurrency()));
      return VarFMTBcdCreate(DoubleToBcd(source.AsDouble()));
    } catch (const EBcdException&) {
      VarCastError(t, VarType());
    }
  }

  Variant CastTo(const Variant& source, TVarType varType) const override {
    using namespace bx_rtl;
    const TBcd& b = BcdOf(source);
    try {
      if (IsStrKind(varType)) return VarAsType(Variant(BcdToStr(b)), varType);
      if (IsIntKind(varType)) return VarAsType(Variant(BcdToInt64(b)), varType);
      if (varType == varBoolean) return Variant(!IsBcdZero(b));
      if (varType == varCurrency) return Variant(BcdToCurrency(b));
      if (varType == varSingle || varType == varDouble || varType == varDate)
        return VarAsType(Variant(BcdToDouble(b)), varType);
    } catch (const EBcdOverflowException&) {
      VarOverflowError();
    }
    VarCastError(VarType(), varType);
  }

  TVariantRelationship Compare(const Variant& left, const Variant& right) const override {
    Integer c = BcdCompare(VarToBcd(left), VarToBcd(right));
    return c < 0 ? vrLessThan : c > 0 ? vrGreaterThan : vrEqual;
  }

  Variant BinaryOp(const Variant& left, const Variant& right, TVarOp op) const override {
    switch (op) {
      case opAdd:
      case opSubtract:
      case opMultiply:
      case opDivide: {
        TBcd a = VarToBcd(left), b = VarToBcd(right), r;
        try {
          if (op == opAdd) BcdAdd(a, b, r);
          else if (op == opSubtract) BcdSubtract(a, b, r);
          else if (op == opMultiply) BcdMultiply(a, b, r);
          else BcdDivide(a, b, r);
        } catch (const EBcdOverflowException&) {
          VarOverflowError();
        }
        return VarFMTBcdCreate(r);
      }
      case opIntDivide:
      case opModulus:
        return VarBinaryOp(Variant(VarAsType(left, varInt64)), Variant(VarAsType(right, varInt64)),
                           op);
      default:
        VarInvalidOp();
    }
  }

  Variant UnaryOp(const Variant& value, TVarOp op) const override {
    if (op != opNegate) VarInvalidOp();
    return VarFMTBcdCreate(BcdNegate(BcdOf(value)));
  }
};

const TFMTBcdVariantType& BcdType() {
  static const TFMTBcdVariantType type;
  return type;
}

}  // namespace

TVarType VarFMTBcd() { return BcdType().VarType(); }

Variant VarFMTBcdCreate(const TBcd& bcd) {
  return Variant::FromCustom(VarFMTBcd(), std::make_unique<TFMTBcdData>(bcd));
}

Variant VarFMTBcdCreate(const String& value, Word precision, Word scale) {
  TBcd b = StrToBcd(value), n;
  if (!NormalizeBcd(b, n, precision, scale)) BcdOverflow();
  return VarFMTBcdCreate(n);
}

Variant VarFMTBcdCreate(double value, Word precision, Word scale) {
  TBcd b = DoubleToBcd(value), n;
  if (!NormalizeBcd(b, n, precision, scale)) BcdOverflow();
  return VarFMTBcdCreate(n);
}

bool VarIsFMTBcd(const Variant& v) { return v.VarType() == VarFMTBcd(); }

TBcd VarToBcd(const Variant& v) {
  if (VarIsFMTBcd(v)) return BcdOf(v);
  return BcdOf(BcdType().CastFrom(v));
}
