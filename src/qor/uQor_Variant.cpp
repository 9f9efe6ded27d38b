#include "qor/uQor_Variant.h"

#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/SysUtils.h"
#include "qor/uQor_String.h"

std::string qorTrimLeftBlanks(const std::string& S) { return qorTrimLeft(S); }
std::string qorTrimRightBlanks(const std::string& S) { return qorTrimRight(S); }
std::string qorTrimBlanks(const std::string& S) { return qorTrim(S); }
bool qorIsNumericStr(const std::string& S) { return qorIsNumeric(S); }

bool qorIsInteger(const std::string& S) {
  for (char c : S)
    if (!((c >= '0' && c <= '9') || c == '+' || c == '-')) return false;
  return true;
}

bool qorEndsWith(const std::string& S, const std::string& Suffix) {
  return S.size() >= Suffix.size() && S.compare(S.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
}

int qorStrToIntDef(const std::string& S, int Default) {
  std::string text = qorTrimBlanks(S);
  if (text.empty() || !qorIsNumericStr(text)) return Default;
  return StrToInt(text);
}

double qorStrToFloatOrZero(const std::string& S) {
  std::string text = qorTrimBlanks(S);
  if (text.empty() || !qorIsNumericStr(text)) return 0;
  return StrToFloat(text);  // the neutral conversion: "." whatever the locale
}

std::string qorVarToStr(const Variant& V) {
  if (V.IsEmpty() || V.IsNull()) return std::string();
  return VarToStr(V);
}

bool qorVarToBool(const Variant& V) {
  switch (V.VarType()) {
    case varEmpty:
    case varNull: return false;
    case varBoolean: return V.AsBoolean();
    case varString: {
      std::string text = UpperCase(V.AsString());
      for (const char* yes : {"T", "TRUE", "Y", "YES", "1", "ON"})
        if (text == yes) return true;
      return false;
    }
    default: throw Exception("qorVarToBool - Invalid variant type conversion");
  }
}

int qorVarToInt(const Variant& V, int Default) {
  switch (V.VarType()) {
    case varEmpty:
    case varNull: return Default;
    case varString: return qorStrToIntDef(V.AsString(), Default);
    default: return V.AsInteger();
  }
}

double Qor_VarToDouble(const Variant& V) {
  switch (V.VarType()) {
    case varEmpty:
    case varNull: return 0;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varDouble:
    case varCurrency:
    case varDate: return V.AsDouble();
    case varString: return qorStrToFloatOrZero(V.AsString());
    default: throw Exception("Qor_VarToDouble - Invalid variant type conversion");
  }
}
