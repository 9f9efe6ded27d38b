#pragma once
// Conversions of the loosely typed values that flow between XML elements, grid cells and
// placemark property lines into plain strings, booleans, integers and doubles, and the blank
// trims and numeric tests those conversions use. "Blank" is the space character only.

#include <string>

#include "platform/rtl/Variants.h"

std::string qorTrimLeftBlanks(const std::string& S);
std::string qorTrimRightBlanks(const std::string& S);
std::string qorTrimBlanks(const std::string& S);
// Only digits, "+", "-" and "."; an empty text passes.
bool qorIsNumericStr(const std::string& S);
// Only digits, "+" and "-"; an empty text passes.
bool qorIsInteger(const std::string& S);
bool qorEndsWith(const std::string& S, const std::string& Suffix);
int qorStrToIntDef(const std::string& S, int Default);
// "." is the decimal separator whatever the locale; text that is no number gives 0.
double qorStrToFloatOrZero(const std::string& S);

std::string qorVarToStr(const Variant& V);
bool qorVarToBool(const Variant& V);
int qorVarToInt(const Variant& V, int Default);
double Qor_VarToDouble(const Variant& V);
