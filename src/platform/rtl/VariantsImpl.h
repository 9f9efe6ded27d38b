#pragma once
// Inside of the variant implementation, shared by Variants*.cpp, FMTBcd.cpp and SqlTimSt.cpp.
// Not for use elsewhere.

#include <utility>
#include <vector>

#include "platform/rtl/Variants.h"

struct Variant::TArrayData {
  std::vector<std::pair<Integer, Integer>> Bounds;  // low, high per dimension
  TVarType ElementType = varVariant;
  std::vector<Variant> Elements;  // first index fastest
};

struct VariantAccess {
  static Int64 Int(const Variant& v) { return v.FInt; }
  static double Dbl(const Variant& v) { return v.FDouble; }
  static float Single(const Variant& v) { return v.FSingle; }
  static const String& Str(const Variant& v) { return v.FLong ? v.FLongText->Text : v.FStr; }
  static const Variant::TArrayData* Array(const Variant& v) { return v.FArray.get(); }
  static Variant::TArrayData* Array(Variant& v) { return v.FArray.get(); }
  static void SetType(Variant& v, TVarType t) { v.FVType = t; }
  static void SetArray(Variant& v, TVarType t, std::unique_ptr<Variant::TArrayData> data) {
    v.Clear();
    v.FVType = t;
    v.FArray = std::move(data);
  }
};

namespace bx_rtl {

[[noreturn]] void InvalidCast();
[[noreturn]] void BadIndex();
[[noreturn]] void NotArray();
[[noreturn]] void ArrayCreateError();

bool IsIntKind(TVarType t);
bool IsStrKind(TVarType t);
bool IsCustomKind(TVarType t);
bool IntFits(Int64 v, TVarType t);
bool ParseDecimalInt(const String& s, Int64& value);
Int64 DoubleToInt64(double d);

// Conversions of a non-Null scalar; `target` names the kind in error messages.
Int64 ToInt64(const Variant& v, TVarType target);
double ToDouble(const Variant& v, TVarType target);
Currency ToCurrency(const Variant& v, TVarType target);
TDateTime ToDate(const Variant& v, TVarType target);
bool ToBool(const Variant& v, TVarType target);
String ToStr(const Variant& v, TVarType target);

}  // namespace bx_rtl
