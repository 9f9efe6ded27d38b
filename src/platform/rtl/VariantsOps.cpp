// Variant comparison and arithmetic (the rules are listed in Variants.h).

#include <cmath>
#include <climits>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/rtl/VariantsImpl.h"

using namespace bx_rtl;

namespace {

[[noreturn]] void DivByZero() { throw EDivByZero("Division by zero"); }
[[noreturn]] void FloatZeroDivide() { throw EZeroDivide("Floating point division by zero"); }
[[noreturn]] void FloatInvalid() { throw EInvalidOp("Invalid floating point operation"); }
[[noreturn]] void FloatOverflow() { throw EOverflow("Floating point overflow"); }

template <class T>
TVariantRelationship Rel(T a, T b) {
  if (a < b) return vrLessThan;
  if (b < a) return vrGreaterThan;
  return vrEqual;
}

bool IsIntOrBool(TVarType t) { return IsIntKind(t) || t == varBoolean; }
bool IsFloatKind(TVarType t) { return t == varSingle || t == varDouble; }

const TCustomVariantType* CustomOf(const Variant& a, const Variant& b) {
  if (const TCustomVariantType* ct = FindCustomVariantType(a.VarType())) return ct;
  return FindCustomVariantType(b.VarType());
}

// Both non-Null scalars.
TVariantRelationship CompareScalars(const Variant& a, const Variant& b) {
  if (a.IsArray() || b.IsArray()) VarInvalidOp();
  if (const TCustomVariantType* ct = CustomOf(a, b)) {
    if (a.IsEmpty()) return ct->Compare(VarAsType(a, ct->VarType()), b);
    if (b.IsEmpty()) return ct->Compare(a, VarAsType(b, ct->VarType()));
    return ct->Compare(a, b);
  }
  TVarType ta = a.VarType(), tb = b.VarType();
  if (ta == varEmpty && tb == varEmpty) return vrEqual;
  if (ta == varEmpty || tb == varEmpty) {
    // Empty counts as the zero of the other side: "" for text, 0 for the rest.
    const Variant& other = ta == varEmpty ? b : a;
    Variant zero = IsStrKind(other.VarType()) ? Variant(String()) : Variant(0);
    return ta == varEmpty ? CompareScalars(zero, b) : CompareScalars(a, zero);
  }
  bool sa = IsStrKind(ta), sb = IsStrKind(tb);
  if (sa && sb) {
    Integer c = AnsiCompareStr(VariantAccess::Str(a), VariantAccess::Str(b));
    return c < 0 ? vrLessThan : c > 0 ? vrGreaterThan : vrEqual;
  }
  if (sa || sb) {
    const Variant& other = sa ? b : a;
    TVarType to = other.VarType();
    if (to == varBoolean)
      return Rel(ToBool(a, varBoolean) ? -1 : 0, ToBool(b, varBoolean) ? -1 : 0);
    if (to == varDate) return Rel(ToDate(a, varDate), ToDate(b, varDate));
    if (IsIntKind(to)) {
      Int64 i;
      const String& s = VariantAccess::Str(sa ? a : b);
      if (ParseDecimalInt(s, i))
        return sa ? Rel(i, VariantAccess::Int(b)) : Rel(VariantAccess::Int(a), i);
    }
    return Rel(ToDouble(a, varDouble), ToDouble(b, varDouble));
  }
  if (IsIntOrBool(ta) && IsIntOrBool(tb)) return Rel(ToInt64(a, varInt64), ToInt64(b, varInt64));
  if ((ta == varCurrency || IsIntOrBool(ta)) && (tb == varCurrency || IsIntOrBool(tb))) {
    // Exact: both as ten-thousandths.
    auto scaled = [](const Variant& v) -> __int128 {
      if (v.VarType() == varCurrency) return VariantAccess::Int(v);
      return __int128(ToInt64(v, varCurrency)) * Currency::Scale;
    };
    return Rel(scaled(a), scaled(b));
  }
  return Rel(ToDouble(a, varDouble), ToDouble(b, varDouble));
}

bool ArraysEqual(const Variant& a, const Variant& b);

bool Equal(const Variant& a, const Variant& b) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
  if (a.IsArray() || b.IsArray()) return a.IsArray() && b.IsArray() && ArraysEqual(a, b);
  return CompareScalars(a, b) == vrEqual;
}

bool ArraysEqual(const Variant& a, const Variant& b) {
  const Variant::TArrayData* x = VariantAccess::Array(a);
  const Variant::TArrayData* y = VariantAccess::Array(b);
  if (x->Bounds != y->Bounds) return false;
  for (size_t i = 0; i < x->Elements.size(); ++i)
    if (!Equal(x->Elements[i], y->Elements[i])) return false;
  return true;
}

// -1, 0, 1 with Null lowest; arrays cannot be ordered.
int Order(const Variant& a, const Variant& b) {
  if (a.IsArray() || b.IsArray()) VarInvalidOp();
  if (a.IsNull()) return b.IsNull() ? 0 : -1;
  if (b.IsNull()) return 1;
  switch (CompareScalars(a, b)) {
    case vrLessThan: return -1;
    case vrGreaterThan: return 1;
    default: return 0;
  }
}

// ---- arithmetic --------------------------------------------------------------------------

// An integer result: Integer when it fits and neither operand was an Int64.
Variant IntResult(Int64 r, bool wide) {
  if (!wide && r >= INT32_MIN && r <= INT32_MAX) return Variant(Integer(r));
  return Variant(r);
}

double FloatOp(double x, double y, TVarOp op) {
  double r;
  switch (op) {
    case opAdd: r = x + y; break;
    case opSubtract: r = x - y; break;
    case opMultiply: r = x * y; break;
    case opDivide:
      if (y == 0) {
        if (x == 0 || std::isnan(x)) FloatInvalid();
        FloatZeroDivide();
      }
      r = x / y;
      break;
    default: VarInvalidOp();
  }
  if (std::isfinite(x) && std::isfinite(y)) {
    if (std::isinf(r)) FloatOverflow();
    if (std::isnan(r)) FloatInvalid();
  }
  return r;
}

Variant IntOp(Int64 x, Int64 y, TVarOp op, bool wide) {
  Int64 r;
  switch (op) {
    case opAdd:
      if (__builtin_add_overflow(x, y, &r)) return Variant(double(x) + double(y));
      return IntResult(r, wide);
    case opSubtract:
      if (__builtin_sub_overflow(x, y, &r)) return Variant(double(x) - double(y));
      return IntResult(r, wide);
    case opMultiply:
      if (__builtin_mul_overflow(x, y, &r)) return Variant(double(x) * double(y));
      return IntResult(r, wide);
    case opDivide: return Variant(FloatOp(double(x), double(y), opDivide));
    case opIntDivide:
      if (y == 0) DivByZero();
      if (x == INT64_MIN && y == -1) return Variant(-double(x));
      return IntResult(x / y, wide);
    case opModulus:
      if (y == 0) DivByZero();
      if (y == -1) return IntResult(0, wide);
      return IntResult(x % y, wide);
    case opAnd: return IntResult(x & y, wide);
    case opOr: return IntResult(x | y, wide);
    case opXor: return IntResult(x ^ y, wide);
    default: VarInvalidOp();
  }
}

Variant CurrencyOp(const Variant& a, const Variant& b, TVarOp op) {
  TVarType ta = a.VarType(), tb = b.VarType();
  Int64 r;
  if (op == opAdd || op == opSubtract) {
    Int64 x = ToCurrency(a, varCurrency).Raw(), y = ToCurrency(b, varCurrency).Raw();
    bool over = op == opAdd ? __builtin_add_overflow(x, y, &r) : __builtin_sub_overflow(x, y, &r);
    if (over) VarOverflowError();
    return Variant(Currency::FromRaw(r));
  }
  if (op == opMultiply) {
    if (ta == varCurrency && tb == varCurrency) {
      try {
        return Variant(ToCurrency(a, varCurrency) * ToCurrency(b, varCurrency));
      } catch (const EOverflow&) {
        VarOverflowError();
      }
    }
    Int64 c = ta == varCurrency ? VariantAccess::Int(a) : VariantAccess::Int(b);
    Int64 i = ToInt64(ta == varCurrency ? b : a, varInt64);
    if (__builtin_mul_overflow(c, i, &r)) VarOverflowError();
    return Variant(Currency::FromRaw(r));
  }
  if (op == opDivide) {
    if (ta == varCurrency && tb != varCurrency) {
      Int64 d = ToInt64(b, varInt64);
      if (d == 0) {
        if (VariantAccess::Int(a) == 0) FloatInvalid();
        FloatZeroDivide();
      }
      try {
        return Variant(Currency::FromRaw(VariantAccess::Int(a)) / d);
      } catch (const EOverflow&) {
        VarOverflowError();
      }
    }
    return Variant(FloatOp(ToDouble(a, varDouble), ToDouble(b, varDouble), opDivide));
  }
  return IntOp(ToInt64(a, varInt64), ToInt64(b, varInt64), op, true);
}

bool IsLogical(TVarOp op) { return op == opAnd || op == opOr || op == opXor; }

Variant BinaryOp(const Variant& a, const Variant& b, TVarOp op) {
  if (op == opNegate || op == opNot) VarInvalidOp();
  if (a.IsArray() || b.IsArray()) VarInvalidOp();
  if (a.IsNull() || b.IsNull()) return Null();
  if (const TCustomVariantType* ct = CustomOf(a, b)) return ct->BinaryOp(a, b, op);

  TVarType ta = a.VarType(), tb = b.VarType();
  bool sa = IsStrKind(ta), sb = IsStrKind(tb);
  if (op == opAdd && (sa || sb) && (sa || ta == varEmpty) && (sb || tb == varEmpty)) {
    // Text + text (or Empty) concatenates; the result is 8-bit text only when both are.
    if (!sa) return b;
    if (!sb) return a;
    String s = VariantAccess::Str(a) + VariantAccess::Str(b);
    if (ta == varUString || tb == varUString) return Variant::FromUString(std::move(s));
    if (ta == varOleStr || tb == varOleStr) return Variant::FromOleStr(std::move(s));
    return Variant(std::move(s));
  }
  if (sa || sb) {
    if (IsLogical(op) && (ta == varBoolean || tb == varBoolean))
      return BinaryOp(Variant(ToBool(a, varBoolean)), Variant(ToBool(b, varBoolean)), op);
    // Text in arithmetic is a number.
    return BinaryOp(sa ? Variant(ToDouble(a, varDouble)) : a,
                    sb ? Variant(ToDouble(b, varDouble)) : b, op);
  }

  if (IsLogical(op)) {
    if (ta == varBoolean && tb == varBoolean) {
      bool x = VariantAccess::Int(a) != 0, y = VariantAccess::Int(b) != 0;
      return Variant(op == opAnd ? (x && y) : op == opOr ? (x || y) : (x != y));
    }
    return IntOp(ToInt64(a, varInt64), ToInt64(b, varInt64), op,
                 ta == varInt64 || tb == varInt64);
  }
  if (op == opIntDivide || op == opModulus)
    return IntOp(ToInt64(a, varInt64), ToInt64(b, varInt64), op,
                 ta == varInt64 || tb == varInt64);

  if (ta == varDate || tb == varDate) {
    double r = FloatOp(ToDouble(a, varDate), ToDouble(b, varDate), op);
    bool date = (op == opAdd) || (op == opSubtract && ta == varDate && tb != varDate);
    return date ? Variant::FromDateTime(r) : Variant(r);
  }
  if (IsFloatKind(ta) || IsFloatKind(tb)) {
    double r = FloatOp(ToDouble(a, varDouble), ToDouble(b, varDouble), op);
    if (ta == varSingle && tb == varSingle && std::fabs(r) <= 3.4028234663852886e38)
      return Variant(float(r));
    return Variant(r);
  }
  if (ta == varCurrency || tb == varCurrency) return CurrencyOp(a, b, op);
  return IntOp(ToInt64(a, varInt64), ToInt64(b, varInt64), op, ta == varInt64 || tb == varInt64);
}

Variant Negate(const Variant& a) {
  TVarType t = a.VarType();
  if (t == varNull || t == varEmpty) return a;
  if (a.IsArray()) VarInvalidOp();
  if (const TCustomVariantType* ct = FindCustomVariantType(t)) return ct->UnaryOp(a, opNegate);
  if (IsIntOrBool(t)) {
    Int64 v = ToInt64(a, varInt64);
    if (v == INT64_MIN) return Variant(-double(v));
    Int64 r = -v;
    bool keep = t == varSmallint || t == varInteger || t == varShortInt || t == varInt64;
    if (keep && IntFits(r, t)) return Variant::FromInt(r, t);
    return IntResult(r, t == varInt64);
  }
  switch (t) {
    case varSingle: return Variant(-VariantAccess::Single(a));
    case varDouble: return Variant(-VariantAccess::Dbl(a));
    case varDate: return Variant::FromDateTime(-VariantAccess::Dbl(a));
    case varCurrency:
      if (VariantAccess::Int(a) == INT64_MIN) VarOverflowError();
      return Variant(Currency::FromRaw(-VariantAccess::Int(a)));
    default: break;
  }
  if (IsStrKind(t)) return Variant(-ToDouble(a, varDouble));
  VarInvalidOp();
}

Variant Not(const Variant& a) {
  TVarType t = a.VarType();
  if (t == varNull) return a;
  if (a.IsArray()) VarInvalidOp();
  if (const TCustomVariantType* ct = FindCustomVariantType(t)) return ct->UnaryOp(a, opNot);
  if (t == varBoolean) return Variant(VariantAccess::Int(a) == 0);
  if (IsStrKind(t)) {
    String s = Trim(VariantAccess::Str(a));
    if (SameText(s, "True") || SameText(s, "False")) return Variant(!SameText(s, "True"));
  }
  if (IsIntKind(t)) {
    Int64 r = ~VariantAccess::Int(a);
    switch (t) {
      case varByte: r &= 0xFF; break;
      case varWord: r &= 0xFFFF; break;
      case varLongWord: r &= 0xFFFFFFFF; break;
      default: break;
    }
    return Variant::FromInt(r, t);
  }
  return IntResult(~ToInt64(a, varInt64), false);
}

}  // namespace

// ---- public entry points -----------------------------------------------------------------

Variant VarBinaryOp(const Variant& a, const Variant& b, TVarOp op) { return BinaryOp(a, b, op); }

Variant VarUnaryOp(const Variant& a, TVarOp op) {
  if (op == opNegate) return Negate(a);
  if (op == opNot) return Not(a);
  VarInvalidOp();
}

Variant operator+(const Variant& a, const Variant& b) { return BinaryOp(a, b, opAdd); }
Variant operator-(const Variant& a, const Variant& b) { return BinaryOp(a, b, opSubtract); }
Variant operator*(const Variant& a, const Variant& b) { return BinaryOp(a, b, opMultiply); }
Variant operator/(const Variant& a, const Variant& b) { return BinaryOp(a, b, opDivide); }
Variant operator-(const Variant& a) { return Negate(a); }

Variant& Variant::operator+=(const Variant& other) { return *this = *this + other; }
Variant& Variant::operator-=(const Variant& other) { return *this = *this - other; }
Variant& Variant::operator*=(const Variant& other) { return *this = *this * other; }
Variant& Variant::operator/=(const Variant& other) { return *this = *this / other; }

bool operator==(const Variant& a, const Variant& b) { return Equal(a, b); }
bool operator<(const Variant& a, const Variant& b) { return Order(a, b) < 0; }
bool operator<=(const Variant& a, const Variant& b) { return Order(a, b) <= 0; }
bool operator>(const Variant& a, const Variant& b) { return Order(a, b) > 0; }
bool operator>=(const Variant& a, const Variant& b) { return Order(a, b) >= 0; }

TVariantRelationship VarCompareValue(const Variant& a, const Variant& b) {
  if (a.IsEmpty()) return b.IsEmpty() ? vrEqual : vrNotEqual;
  if (a.IsNull()) return b.IsNull() ? vrEqual : vrNotEqual;
  if (b.IsEmpty() || b.IsNull()) return vrNotEqual;
  if (a.IsArray() || b.IsArray()) return Equal(a, b) ? vrEqual : vrNotEqual;
  return CompareScalars(a, b);
}

bool VarSameValue(const Variant& a, const Variant& b) {
  try {
    return VarCompareValue(a, b) == vrEqual;
  } catch (const EVariantError&) {
    return false;
  }
}
