// Value arithmetic of the spin editor: steps that saturate instead of overflowing, clamping
// and wrapping at the bounds.
#include <cmath>
#include <limits>

#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/SysUtils.h"
#include "ui/editors/cxSpinEdit.h"

namespace {

constexpr Int64 kSpinInt64Min = std::numeric_limits<Int64>::min();
constexpr Int64 kSpinInt64Max = std::numeric_limits<Int64>::max();

Int64 SpinSaturatedSub(Int64 a, Int64 b) {
  Int64 r;
  if (!__builtin_sub_overflow(a, b, &r)) return r;
  return b < 0 ? kSpinInt64Max : kSpinInt64Min;
}

Int64 SpinSaturatedAdd(Int64 a, Int64 b) {
  Int64 r;
  if (!__builtin_add_overflow(a, b, &r)) return r;
  return b > 0 ? kSpinInt64Max : kSpinInt64Min;
}

Int64 SpinClamp128(__int128 v) {
  if (v < kSpinInt64Min) return kSpinInt64Min;
  if (v > kSpinInt64Max) return kSpinInt64Max;
  return Int64(v);
}

bool SpinIsUp(TcxSpinDirection d) { return d == sdUp || d == sdFastUp; }

template <class T>
bool SpinStep(T current, T minValue, T maxValue, T step, Integer mode, T& result) {
  T roomBelow, roomAbove;
  if constexpr (std::is_same_v<T, Int64>) {
    roomBelow = SpinSaturatedSub(minValue, current);
    roomAbove = SpinSaturatedSub(maxValue, current);
  } else {
    roomBelow = minValue - current;
    roomAbove = maxValue - current;
  }
  if (step >= roomBelow && step <= roomAbove) {
    if constexpr (std::is_same_v<T, Int64>) result = SpinSaturatedAdd(current, step);
    else result = current + step;
    return true;
  }
  if (mode == 0) return false;
  if (step < roomBelow) {
    if (mode == 2) {
      if constexpr (std::is_same_v<T, Int64>)
        result = SpinClamp128(__int128(maxValue) + 1 + step - roomBelow);
      else
        result = maxValue + 1 + step - roomBelow;
    } else {
      result = minValue;
    }
    return true;
  }
  if (mode == 2) {
    if constexpr (std::is_same_v<T, Int64>)
      result = SpinClamp128(__int128(minValue) + step - 1 - roomAbove);
    else
      result = minValue + step - 1 - roomAbove;
  } else {
    result = maxValue;
  }
  return true;
}

// From outside the bounds a step towards them lands on the nearer bound (wrapping mode: the
// direction's end); away from them it does nothing.
template <class T>
bool SpinNext(T current, T minValue, T maxValue, T step, bool up, Integer mode, T& result) {
  if (current < minValue || current > maxValue) {
    if (up != (current < minValue) && mode != 2) return false;
    result = up ? minValue : maxValue;
    return true;
  }
  return SpinStep<T>(current, minValue, maxValue, step, mode, result);
}

}  // namespace

Variant cxSpinConvertToValueType(const Variant& AValue, TcxSpinEditValueType AValueType) {
  if (!VarIsNumeric(AValue) && !VarIsType(AValue, varDate)) return AValue;
  if (AValueType == vtFloat) return Variant(AValue.AsDouble());
  if (VarIsOrdinal(AValue)) return Variant(static_cast<long long>(AValue.AsInt64()));
  const double d = std::nearbyint(AValue.AsDouble());
  if (!(d >= -9223372036854775808.0)) return Variant(static_cast<long long>(kSpinInt64Min));
  if (d >= 9223372036854775808.0) return Variant(static_cast<long long>(kSpinInt64Max));
  return Variant(static_cast<long long>(d));
}

bool cxSpinParseValueText(const String& AText, TcxSpinEditValueType AValueType, Variant& AValue) {
  if (AValueType == vtFloat) {
    double d;
    if (!TryStrToFloat(Trim(AText), d) || !(d >= -1.7e308 && d <= 1.7e308)) return false;
    AValue = Variant(d);
    return true;
  }
  Int64 i;
  if (!TryStrToInt64(Trim(AText), i)) return false;
  AValue = Variant(static_cast<long long>(i));
  return true;
}

bool cxSpinNextValue(const Variant& ACurrent, TcxSpinDirection ADirection, const TcxSpinStepRules& ARules,
                     Variant& AResult) {
  const bool up = SpinIsUp(ADirection);
  const Variant current = cxSpinConvertToValueType(VarIsNumeric(ACurrent) ? ACurrent : Variant(0), ARules.ValueType);
  const Variant minValue = cxSpinConvertToValueType(ARules.MinValue, ARules.ValueType);
  const Variant maxValue = cxSpinConvertToValueType(ARules.MaxValue, ARules.ValueType);
  const double increment = (ADirection == sdDown || ADirection == sdUp) ? ARules.Increment : ARules.LargeIncrement;
  if (ARules.ValueType == vtInt) {
    Int64 step = cxSpinConvertToValueType(Variant(increment), vtInt).AsInt64();
    if (!up) step = step == kSpinInt64Min ? kSpinInt64Max : -step;
    Int64 result;
    if (!SpinNext<Int64>(current.AsInt64(), minValue.AsInt64(), maxValue.AsInt64(), step, up, ARules.CircularMode, result))
      return false;
    AResult = Variant(static_cast<long long>(result));
    return true;
  }
  double result;
  if (!SpinNext<double>(current.AsDouble(), minValue.AsDouble(), maxValue.AsDouble(), up ? increment : -increment, up,
                        ARules.CircularMode, result))
    return false;
  AResult = Variant(result);
  return true;
}
