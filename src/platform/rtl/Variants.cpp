// Variant: storage, copying, kind tests, conversions and arrays. Comparison and arithmetic are
// in VariantsOps.cpp.

#include "platform/rtl/Variants.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <utility>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FMTBcd.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/SqlTimSt.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/VariantsImpl.h"

// ---- errors ----------------------------------------------------------------------------------

void VarCastError(TVarType source, TVarType dest) {
  throw EVariantTypeCastError("Could not convert variant of type (" + VarTypeAsText(source) +
                              ") into type (" + VarTypeAsText(dest) + ")");
}

void VarInvalidOp() { throw EVariantInvalidOpError("Invalid variant operation"); }

void VarOverflowError() { throw EVariantOverflowError("Variant overflow"); }

namespace bx_rtl {

[[noreturn]] void InvalidCast() {
  throw EVariantTypeCastError("Invalid variant type conversion");
}
[[noreturn]] void BadIndex() {
  throw EVariantBadIndexError("Variant or safe array index out of bounds");
}
[[noreturn]] void NotArray() { throw EVariantNotArrayError("Variant is not an array"); }
[[noreturn]] void ArrayCreateError() {
  throw EVariantArrayCreateError("Error creating variant or safe array");
}

bool IsIntKind(TVarType t) {
  switch (t) {
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord:
    case varLongWord: case varInt64:
      return true;
    default:
      return false;
  }
}

bool IsStrKind(TVarType t) { return t == varString || t == varOleStr || t == varUString; }

bool IsCustomKind(TVarType t) {
  return (t & varArray) == 0 && FindCustomVariantType(t) != nullptr;
}

// Range of each fixed-size integer kind.
bool IntFits(Int64 v, TVarType t) {
  switch (t) {
    case varShortInt: return v >= INT8_MIN && v <= INT8_MAX;
    case varByte: return v >= 0 && v <= UINT8_MAX;
    case varSmallint: return v >= INT16_MIN && v <= INT16_MAX;
    case varWord: return v >= 0 && v <= UINT16_MAX;
    case varInteger: return v >= INT32_MIN && v <= INT32_MAX;
    case varLongWord: return v >= 0 && v <= Int64(UINT32_MAX);
    case varInt64: return true;
    default: return false;
  }
}

// Strict decimal integer: blanks around, optional sign, digits.
bool ParseDecimalInt(const String& s, Int64& value) {
  size_t i = 0, n = s.size();
  while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
  while (n > i && (s[n - 1] == ' ' || s[n - 1] == '\t')) --n;
  if (i >= n) return false;
  bool neg = false;
  if (s[i] == '+' || s[i] == '-') {
    neg = s[i] == '-';
    ++i;
  }
  if (i >= n) return false;
  UInt64 acc = 0;
  const UInt64 limit = neg ? UInt64(INT64_MAX) + 1 : UInt64(INT64_MAX);
  for (; i < n; ++i) {
    char c = s[i];
    if (c < '0' || c > '9') return false;
    UInt64 d = UInt64(c - '0');
    if (acc > (limit - d) / 10) return false;
    acc = acc * 10 + d;
  }
  value = neg ? Int64(0 - acc) : Int64(acc);
  return true;
}

// Double to Int64, rounded ties to even; overflow outside the range.
Int64 DoubleToInt64(double d) {
  if (!std::isfinite(d)) VarOverflowError();
  double r = std::nearbyint(d);  // default rounding mode: ties to even
  if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) VarOverflowError();
  return Int64(r);
}

Int64 CurrencyToInt64(Int64 raw) {
  // Rounded ties to even.
  Int64 q = raw / Currency::Scale, r = raw % Currency::Scale;
  Int64 ar = r < 0 ? -r : r;
  if (ar > Currency::Scale / 2 || (ar == Currency::Scale / 2 && (q & 1) != 0)) q += r < 0 ? -1 : 1;
  return q;
}

String SingleToStr(float f) { return FloatToStrF(double(f), ffGeneral, 7, 0); }

}  // namespace bx_rtl

using namespace bx_rtl;

// ---- the custom kinds' registry ----------------------------------------------------------------

namespace {
std::map<TVarType, const TCustomVariantType*>& CustomRegistry() {
  static std::map<TVarType, const TCustomVariantType*> registry;
  return registry;
}
}  // namespace

TCustomVariantType::TCustomVariantType(TVarType varType, String name)
    : FVarType(varType), FName(std::move(name)) {
  auto& reg = CustomRegistry();
  if (varType < varFirstCustom || (varType & ~varTypeMask) != 0 || reg.count(varType) != 0)
    throw EVariantBadVarTypeError("Invalid variant type");
  reg[varType] = this;
}

TCustomVariantType::~TCustomVariantType() {
  auto& reg = CustomRegistry();
  auto it = reg.find(FVarType);
  if (it != reg.end() && it->second == this) reg.erase(it);
}

TVariantRelationship TCustomVariantType::Compare(const Variant&, const Variant&) const {
  VarInvalidOp();
}

Variant TCustomVariantType::BinaryOp(const Variant&, const Variant&, TVarOp) const {
  VarInvalidOp();
}

Variant TCustomVariantType::UnaryOp(const Variant&, TVarOp) const { VarInvalidOp(); }

const TCustomVariantType* FindCustomVariantType(TVarType varType) {
  if (varType < varFirstCustom || (varType & ~varTypeMask) != 0) return nullptr;
  // The run-time's own custom kinds are known by their codes from the start.
  static const bool builtIns = (VarSQLTimeStamp(), VarFMTBcd(), true);
  (void)builtIns;
  auto& reg = CustomRegistry();
  auto it = reg.find(varType);
  return it == reg.end() ? nullptr : it->second;
}

// ---- storage -------------------------------------------------------------------------------

Variant::Variant() noexcept = default;

Variant::Variant(const Variant& other) : FVType(other.FVType), FLong(other.FLong), FInt(other.FInt), FStr(other.FStr) {
  if (FLong) FLongText->Refs.fetch_add(1, std::memory_order_relaxed);
  if (other.FArray) FArray = std::make_unique<TArrayData>(*other.FArray);
  if (other.FCustom) FCustom = other.FCustom->Clone();
}

Variant::Variant(Variant&& other) noexcept
    : FVType(other.FVType),
      FLong(other.FLong),
      FInt(other.FInt),
      FStr(std::move(other.FStr)),
      FArray(std::move(other.FArray)),
      FCustom(std::move(other.FCustom)) {
  other.FVType = varEmpty;
  other.FLong = false;
  other.FInt = 0;
  other.FStr.clear();
}

Variant& Variant::operator=(const Variant& other) {
  if (this != &other) {
    Variant copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
  if (this != &other) {
    ReleaseText();
    FVType = other.FVType;
    FLong = other.FLong;
    FInt = other.FInt;
    FStr = std::move(other.FStr);
    FArray = std::move(other.FArray);
    FCustom = std::move(other.FCustom);
    other.FVType = varEmpty;
    other.FLong = false;
    other.FInt = 0;
    other.FStr.clear();
  }
  return *this;
}

Variant::~Variant() { ReleaseText(); }

void Variant::Clear() noexcept {
  ReleaseText();
  FVType = varEmpty;
  FInt = 0;
  FStr.clear();
  FArray.reset();
  FCustom.reset();
}

void Variant::SetText(String&& value) {
  if (value.size() < kSharedTextSize) {
    FStr = std::move(value);
    return;
  }
  auto* shared = new TSharedText;
  shared->Text = std::move(value);
  FLongText = shared;
  FLong = true;
}

void Variant::ReleaseText() noexcept {
  if (!FLong) return;
  if (FLongText->Refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete FLongText;
  FLong = false;
  FInt = 0;
}

Variant::Variant(bool value) : FVType(varBoolean), FInt(value ? 1 : 0) {}
Variant::Variant(signed char value) : FVType(varShortInt), FInt(value) {}
Variant::Variant(unsigned char value) : FVType(varByte), FInt(value) {}
Variant::Variant(short value) : FVType(varSmallint), FInt(value) {}
Variant::Variant(unsigned short value) : FVType(varWord), FInt(value) {}
Variant::Variant(int value) : FVType(varInteger), FInt(value) {}
Variant::Variant(unsigned int value) : FVType(varLongWord), FInt(value) {}
Variant::Variant(long value) : FVType(varInt64), FInt(value) {}
Variant::Variant(long long value) : FVType(varInt64), FInt(value) {}
Variant::Variant(unsigned long value) : Variant((unsigned long long)value) {}
Variant::Variant(unsigned long long value) {
  if (value <= (unsigned long long)INT64_MAX) {
    FVType = varInt64;
    FInt = Int64(value);
  } else {
    FVType = varDouble;
    FDouble = double(value);
  }
}
Variant::Variant(float value) : FVType(varSingle) {
  FInt = 0;
  FSingle = value;
}
Variant::Variant(double value) : FVType(varDouble) { FDouble = value; }
Variant::Variant(long double value) : FVType(varDouble) { FDouble = double(value); }
Variant::Variant(Currency value) : FVType(varCurrency), FInt(value.Raw()) {}
Variant::Variant(const char* value) : FVType(varString) { SetText(String(value ? value : "")); }
Variant::Variant(std::string_view value) : FVType(varString) { SetText(String(value)); }
Variant::Variant(const String& value) : FVType(varString) { SetText(String(value)); }
Variant::Variant(String&& value) : FVType(varString) { SetText(std::move(value)); }

Variant Variant::FromDateTime(TDateTime value) {
  Variant v;
  v.FVType = varDate;
  v.FDouble = value;
  return v;
}

Variant Variant::FromOleStr(String value) {
  Variant v(std::move(value));
  v.FVType = varOleStr;
  return v;
}

Variant Variant::FromUString(String value) {
  Variant v(std::move(value));
  v.FVType = varUString;
  return v;
}

Variant Variant::FromCustom(TVarType varType, std::unique_ptr<TCustomVarData> data) {
  if (!data || FindCustomVariantType(varType) == nullptr)
    throw EVariantBadVarTypeError("Invalid variant type");
  Variant v;
  v.FVType = varType;
  v.FCustom = std::move(data);
  return v;
}

Variant Variant::FromInt(Int64 value, TVarType varType) {
  if (varType == varBoolean) return Variant(value != 0);
  if (!IsIntKind(varType)) InvalidCast();
  if (!IntFits(value, varType)) VarOverflowError();
  Variant v;
  v.FVType = varType;
  v.FInt = value;
  return v;
}

bool Variant::IsString() const noexcept { return IsStrKind(FVType); }

// ---- kind tests ----------------------------------------------------------------------------

Variant Null() {
  Variant v;
  VariantAccess::SetType(v, varNull);
  return v;
}

Variant Unassigned() { return Variant(); }

void VarClear(Variant& v) { v.Clear(); }

TVarType VarType(const Variant& v) { return v.VarType(); }

bool VarIsType(const Variant& v, TVarType varType) { return v.VarType() == varType; }

bool VarIsType(const Variant& v, std::initializer_list<TVarType> varTypes) {
  for (TVarType t : varTypes)
    if (v.VarType() == t) return true;
  return false;
}

bool VarIsNull(const Variant& v) { return v.IsNull(); }
bool VarIsEmpty(const Variant& v) { return v.IsEmpty(); }
bool VarIsClear(const Variant& v) { return v.IsEmpty(); }
bool VarIsStr(const Variant& v) { return IsStrKind(v.VarType()); }

bool VarIsOrdinal(const Variant& v) {
  return IsIntKind(v.VarType()) || v.VarType() == varBoolean;
}

bool VarIsFloat(const Variant& v) {
  TVarType t = v.VarType();
  return t == varSingle || t == varDouble || t == varCurrency;
}

bool VarIsNumeric(const Variant& v) { return VarIsOrdinal(v) || VarIsFloat(v); }

bool VarIsCustom(const Variant& v) { return IsCustomKind(v.VarType()); }

String VarTypeAsText(TVarType varType) {
  if (varType & varArray) return "Array " + VarTypeAsText(TVarType(varType & varTypeMask));
  if (varType & varByRef) return VarTypeAsText(TVarType(varType & varTypeMask));
  switch (varType) {
    case varEmpty: return "Empty";
    case varNull: return "Null";
    case varSmallint: return "Smallint";
    case varInteger: return "Integer";
    case varSingle: return "Single";
    case varDouble: return "Double";
    case varCurrency: return "Currency";
    case varDate: return "Date";
    case varOleStr: return "OleStr";
    case varDispatch: return "Dispatch";
    case varError: return "Error";
    case varBoolean: return "Boolean";
    case varVariant: return "Variant";
    case varUnknown: return "Unknown";
    case varShortInt: return "ShortInt";
    case varByte: return "Byte";
    case varWord: return "Word";
    case varLongWord: return "LongWord";
    case varInt64: return "Int64";
    case varString: return "String";
    case varAny: return "Any";
    case varUString: return "UnicodeString";
    default:
      break;
  }
  if (const TCustomVariantType* ct = FindCustomVariantType(varType)) return ct->Name();
  String name = IntToHex(varType, 4);
  name.insert(0, 1, '$');
  return name;
}

// ---- conversions to C++ values -------------------------------------------------------------

namespace bx_rtl {

Int64 ToInt64(const Variant& v, TVarType target) {
  TVarType t = v.VarType();
  if (IsIntKind(t)) return VariantAccess::Int(v);
  switch (t) {
    case varEmpty: return 0;
    case varBoolean: return VariantAccess::Int(v) ? -1 : 0;
    case varSingle: return DoubleToInt64(double(VariantAccess::Single(v)));
    case varDouble:
    case varDate: return DoubleToInt64(VariantAccess::Dbl(v));
    case varCurrency: return CurrencyToInt64(VariantAccess::Int(v));
    default: break;
  }
  if (IsStrKind(t)) {
    const String& s = VariantAccess::Str(v);
    Int64 i;
    if (ParseDecimalInt(s, i)) return i;
    double d;
    if (TryStrToFloat(s, d)) return DoubleToInt64(d);
    VarCastError(t, target);
  }
  if (IsCustomKind(t)) return ToInt64(FindCustomVariantType(t)->CastTo(v, varInt64), target);
  if (t & varArray) InvalidCast();
  VarCastError(t, target);
}

double ToDouble(const Variant& v, TVarType target) {
  TVarType t = v.VarType();
  if (IsIntKind(t)) return double(VariantAccess::Int(v));
  switch (t) {
    case varEmpty: return 0;
    case varBoolean: return VariantAccess::Int(v) ? -1 : 0;
    case varSingle: return VariantAccess::Single(v);
    case varDouble:
    case varDate: return VariantAccess::Dbl(v);
    case varCurrency: return double(VariantAccess::Int(v)) / double(Currency::Scale);
    default: break;
  }
  if (IsStrKind(t)) {
    double d;
    if (TryStrToFloat(VariantAccess::Str(v), d)) return d;
    VarCastError(t, target);
  }
  if (IsCustomKind(t)) return ToDouble(FindCustomVariantType(t)->CastTo(v, varDouble), target);
  if (t & varArray) InvalidCast();
  VarCastError(t, target);
}

Currency ToCurrency(const Variant& v, TVarType target) {
  TVarType t = v.VarType();
  if (t == varCurrency) return Currency::FromRaw(VariantAccess::Int(v));
  if (IsIntKind(t) || t == varBoolean || t == varEmpty) {
    Int64 i = ToInt64(v, target);
    if (i > INT64_MAX / Currency::Scale || i < INT64_MIN / Currency::Scale) VarOverflowError();
    return Currency::FromRaw(i * Currency::Scale);
  }
  if (IsStrKind(t)) {
    Currency c;
    if (TryStrToCurr(VariantAccess::Str(v), c)) return c;
    double d;
    if (TryStrToFloat(VariantAccess::Str(v), d)) VarOverflowError();  // a number, too large
    VarCastError(t, target);
  }
  if (IsCustomKind(t)) return ToCurrency(FindCustomVariantType(t)->CastTo(v, varCurrency), target);
  double d = ToDouble(v, target);
  Currency c;
  if (!TryFloatToCurr(d, c)) VarOverflowError();
  return c;
}

TDateTime ToDate(const Variant& v, TVarType target) {
  TVarType t = v.VarType();
  if (IsStrKind(t)) {
    const String& s = VariantAccess::Str(v);
    TDateTime dt;
    if (TryStrToDateTime(Trim(s), dt)) return dt;
    double d;
    if (TryStrToFloat(s, d)) return d;
    VarCastError(t, target);
  }
  if (IsCustomKind(t)) return ToDate(FindCustomVariantType(t)->CastTo(v, varDate), target);
  double d = ToDouble(v, target);
  if (!std::isfinite(d)) VarOverflowError();
  return d;
}

bool ToBool(const Variant& v, TVarType target) {
  TVarType t = v.VarType();
  if (IsIntKind(t) || t == varBoolean || t == varCurrency) return VariantAccess::Int(v) != 0;
  switch (t) {
    case varEmpty: return false;
    case varSingle: return VariantAccess::Single(v) != 0;
    case varDouble:
    case varDate: return VariantAccess::Dbl(v) != 0;
    default: break;
  }
  if (IsStrKind(t)) {
    String s = Trim(VariantAccess::Str(v));
    if (SameText(s, "True")) return true;
    if (SameText(s, "False")) return false;
    double d;
    if (TryStrToFloat(s, d)) return d != 0;
    VarCastError(t, target);
  }
  if (IsCustomKind(t)) return ToBool(FindCustomVariantType(t)->CastTo(v, varBoolean), target);
  if (t & varArray) InvalidCast();
  VarCastError(t, target);
}

String ToStr(const Variant& v, TVarType target) {
  TVarType t = v.VarType();
  if (IsStrKind(t)) return VariantAccess::Str(v);
  if (IsIntKind(t)) return IntToStr(VariantAccess::Int(v));
  switch (t) {
    case varEmpty: return String();
    case varBoolean: return VariantAccess::Int(v) ? "True" : "False";
    case varSingle: return SingleToStr(VariantAccess::Single(v));
    case varDouble: return FloatToStr(VariantAccess::Dbl(v));
    case varDate: return DateTimeToStr(VariantAccess::Dbl(v));
    case varCurrency: return CurrToStr(Currency::FromRaw(VariantAccess::Int(v)));
    default: break;
  }
  if (IsCustomKind(t)) return FindCustomVariantType(t)->CastTo(v, varString).AsString();
  if (t & varArray) InvalidCast();
  VarCastError(t, target);
}

}  // namespace bx_rtl

namespace {
Int64 ToIntKind(const Variant& v, TVarType kind) {
  Int64 i = ToInt64(v, kind);
  if (!IntFits(i, kind)) VarOverflowError();
  return i;
}
}  // namespace

bool Variant::AsBoolean() const { return ToBool(*this, varBoolean); }
ShortInt Variant::AsShortInt() const { return ShortInt(ToIntKind(*this, varShortInt)); }
Byte Variant::AsByte() const { return Byte(ToIntKind(*this, varByte)); }
Smallint Variant::AsSmallint() const { return Smallint(ToIntKind(*this, varSmallint)); }
Word Variant::AsWord() const { return Word(ToIntKind(*this, varWord)); }
Integer Variant::AsInteger() const { return Integer(ToIntKind(*this, varInteger)); }
LongWord Variant::AsLongWord() const { return LongWord(ToIntKind(*this, varLongWord)); }
Int64 Variant::AsInt64() const { return ToInt64(*this, varInt64); }

float Variant::AsSingle() const {
  double d = ToDouble(*this, varSingle);
  if (std::isfinite(d) && std::fabs(d) > double(FLT_MAX)) VarOverflowError();
  return float(d);
}

double Variant::AsDouble() const { return ToDouble(*this, varDouble); }
Currency Variant::AsCurrency() const { return ToCurrency(*this, varCurrency); }
TDateTime Variant::AsDateTime() const { return ToDate(*this, varDate); }
String Variant::AsString() const { return ToStr(*this, varString); }

// ---- VarAsType ---------------------------------------------------------------------------

Variant VarAsType(const Variant& v, TVarType varType) {
  TVarType t = v.VarType();
  if (varType == varVariant || varType == t) return v;
  if (varType == varEmpty) return Variant();
  if (varType == varNull) return Null();
  if ((t & varArray) || (varType & varArray)) InvalidCast();
  if (t == varNull) VarCastError(t, varType);
  if (const TCustomVariantType* target = FindCustomVariantType(varType))
    return target->CastFrom(v);
  if (IsIntKind(varType)) return Variant::FromInt(ToIntKind(v, varType), varType);
  switch (varType) {
    case varBoolean: return Variant(ToBool(v, varType));
    case varSingle: {
      double d = ToDouble(v, varType);
      if (std::isfinite(d) && std::fabs(d) > double(FLT_MAX)) VarOverflowError();
      return Variant(float(d));
    }
    case varDouble: return Variant(ToDouble(v, varType));
    case varCurrency: return Variant(ToCurrency(v, varType));
    case varDate: return Variant::FromDateTime(ToDate(v, varType));
    case varString: return Variant(ToStr(v, varType));
    case varOleStr: return Variant::FromOleStr(ToStr(v, varType));
    case varUString: return Variant::FromUString(ToStr(v, varType));
    default: break;
  }
  InvalidCast();
}

void VarCast(Variant& dest, const Variant& source, TVarType varType) {
  dest = VarAsType(source, varType);
}

String VarToStr(const Variant& v) { return v.IsNull() ? String() : v.AsString(); }

String VarToStrDef(const Variant& v, const String& defaultValue) {
  return v.IsNull() ? defaultValue : v.AsString();
}

TDateTime VarToDateTime(const Variant& v) { return v.AsDateTime(); }

Variant VarFromDateTime(TDateTime value) { return Variant::FromDateTime(value); }

// ---- arrays ----------------------------------------------------------------------------------

namespace {

constexpr Int64 MaxArrayElements = Int64(1) << 28;

bool ValidElementType(TVarType t) {
  return t == varVariant || t == varBoolean || IsIntKind(t) || IsStrKind(t) || t == varSingle ||
         t == varDouble || t == varCurrency || t == varDate || IsCustomKind(t);
}

const Variant::TArrayData& ArrayOf(const Variant& v) {
  const Variant::TArrayData* a = VariantAccess::Array(v);
  if (!a) NotArray();
  return *a;
}

Variant::TArrayData& ArrayOf(Variant& v) {
  Variant::TArrayData* a = VariantAccess::Array(v);
  if (!a) NotArray();
  return *a;
}

// Position in the element vector; the first index runs fastest, so that changing the last
// dimension keeps the elements in place.
size_t ElementPos(const Variant::TArrayData& a, const Integer* indices, size_t count) {
  if (count != a.Bounds.size()) BadIndex();
  size_t pos = 0, stride = 1;
  for (size_t d = 0; d < count; ++d) {
    auto [lo, hi] = a.Bounds[d];
    if (indices[d] < lo || indices[d] > hi) BadIndex();
    pos += size_t(Int64(indices[d]) - lo) * stride;
    stride *= size_t(Int64(hi) - lo + 1);
  }
  return pos;
}

}  // namespace

Variant VarArrayCreate(const std::vector<Integer>& bounds, TVarType elementType) {
  if (bounds.empty() || bounds.size() % 2 != 0 || !ValidElementType(elementType))
    ArrayCreateError();
  auto data = std::make_unique<Variant::TArrayData>();
  data->ElementType = elementType;
  Int64 total = 1;
  for (size_t i = 0; i < bounds.size(); i += 2) {
    Int64 lo = bounds[i], hi = bounds[i + 1];
    if (hi < lo - 1) ArrayCreateError();
    total *= hi - lo + 1;
    if (total > MaxArrayElements) ArrayCreateError();
    data->Bounds.emplace_back(Integer(lo), Integer(hi));
  }
  Variant init = elementType == varVariant ? Variant() : VarAsType(Variant(), elementType);
  data->Elements.assign(size_t(total), init);
  Variant v;
  VariantAccess::SetArray(v, TVarType(varArray | elementType), std::move(data));
  return v;
}

Variant VarArrayCreate(std::initializer_list<Integer> bounds, TVarType elementType) {
  return VarArrayCreate(std::vector<Integer>(bounds), elementType);
}

Variant VarArrayOf(const std::vector<Variant>& values) {
  if (values.size() > size_t(MaxArrayElements)) ArrayCreateError();
  auto data = std::make_unique<Variant::TArrayData>();
  data->ElementType = varVariant;
  data->Bounds.emplace_back(0, Integer(values.size()) - 1);
  data->Elements = values;
  Variant v;
  VariantAccess::SetArray(v, TVarType(varArray | varVariant), std::move(data));
  return v;
}

Variant VarArrayOf(std::initializer_list<Variant> values) {
  return VarArrayOf(std::vector<Variant>(values));
}

bool VarIsArray(const Variant& v) { return v.IsArray(); }

Integer VarArrayDimCount(const Variant& v) {
  const Variant::TArrayData* a = VariantAccess::Array(v);
  return a ? Integer(a->Bounds.size()) : 0;
}

Integer VarArrayLowBound(const Variant& v, Integer dim) {
  const Variant::TArrayData& a = ArrayOf(v);
  if (dim < 1 || size_t(dim) > a.Bounds.size()) BadIndex();
  return a.Bounds[size_t(dim - 1)].first;
}

Integer VarArrayHighBound(const Variant& v, Integer dim) {
  const Variant::TArrayData& a = ArrayOf(v);
  if (dim < 1 || size_t(dim) > a.Bounds.size()) BadIndex();
  return a.Bounds[size_t(dim - 1)].second;
}

Variant VarArrayGet(const Variant& a, std::initializer_list<Integer> indices) {
  const Variant::TArrayData& d = ArrayOf(a);
  return d.Elements[ElementPos(d, indices.begin(), indices.size())];
}

void VarArrayPut(Variant& a, const Variant& value, std::initializer_list<Integer> indices) {
  Variant::TArrayData& d = ArrayOf(a);
  size_t pos = ElementPos(d, indices.begin(), indices.size());
  d.Elements[pos] = d.ElementType == varVariant ? value : VarAsType(value, d.ElementType);
}

void VarArrayRedim(Variant& a, Integer highBound) {
  Variant::TArrayData& d = ArrayOf(a);
  auto& last = d.Bounds.back();
  if (Int64(highBound) < Int64(last.first) - 1) BadIndex();
  Int64 inner = 1;
  for (size_t i = 0; i + 1 < d.Bounds.size(); ++i)
    inner *= Int64(d.Bounds[i].second) - d.Bounds[i].first + 1;
  Int64 total = inner * (Int64(highBound) - last.first + 1);
  if (total > MaxArrayElements) ArrayCreateError();
  Variant init = d.ElementType == varVariant ? Variant() : VarAsType(Variant(), d.ElementType);
  d.Elements.resize(size_t(total), init);
  last.second = highBound;
}

const Variant& Variant::operator[](Integer index) const {
  const TArrayData& d = ArrayOf(*this);
  return d.Elements[ElementPos(d, &index, 1)];
}

void Variant::PutElement(Integer index, const Variant& value) {
  TArrayData& d = ArrayOf(*this);
  size_t pos = ElementPos(d, &index, 1);
  d.Elements[pos] = d.ElementType == varVariant ? value : VarAsType(value, d.ElementType);
}

Integer Variant::ElementCount() const {
  return FArray ? Integer(FArray->Elements.size()) : 0;
}
