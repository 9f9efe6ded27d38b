#pragma once
// The spin editor: a number in a masked editor with two or four spin buttons. The value moves
// by Increment or LargeIncrement through the buttons, the arrow and page keys and the wheel,
// stays inside MinValue..MaxValue or wraps around (Circular).
//
// This part holds the value arithmetic that the editor and the time editor share.

#include "platform/classes/TypInfo.h"
#include "platform/rtl/Variants.h"

enum TcxSpinEditButtonsPosition { sbpHorzLeftRight, sbpHorzRight, sbpVert };
BX_ENUM_NAMES(TcxSpinEditButtonsPosition, "sbpHorzLeftRight", "sbpHorzRight", "sbpVert")
enum TcxSpinEditValueType { vtInt, vtFloat };
BX_ENUM_NAMES(TcxSpinEditValueType, "vtInt", "vtFloat")
// The four spin buttons sit in the editor's button list in this order, so that a button's
// index is its direction.
enum TcxSpinDirection { sdDown = 0, sdUp = 1, sdFastDown = 2, sdFastUp = 3 };

inline constexpr char cxSEditNumericValueConvertError[] = "Invalid numeric value";

// What a step depends on. Circular mode: 0 no step past a bound, 1 clamp at the bound,
// 2 wrap around.
struct TcxSpinStepRules {
  TcxSpinEditValueType ValueType = vtFloat;
  double Increment = 1;
  double LargeIncrement = 10;
  Variant MinValue;  // of the value type
  Variant MaxValue;
  Integer CircularMode = 1;
};

// The value one step from ACurrent in a direction; false when the step does nothing.
bool cxSpinNextValue(const Variant& ACurrent, TcxSpinDirection ADirection, const TcxSpinStepRules& ARules,
                     Variant& AResult);
// A numeric variant as a double (vtFloat) or a 64-bit integer (vtInt); others unchanged.
Variant cxSpinConvertToValueType(const Variant& AValue, TcxSpinEditValueType AValueType);
// Parses a number of the value type: vtFloat within -1.7e308..1.7e308, vtInt as a 64-bit
// integer.
bool cxSpinParseValueText(const String& AText, TcxSpinEditValueType AValueType, Variant& AValue);
