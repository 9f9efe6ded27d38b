#include "ui/data/cxDataUtils.h"

#include <cmath>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

String CurrencyDisplayFormat() {
  const TFormatSettings& fs = FormatSettings();
  String number = ",0.";
  number.append(size_t(fs.CurrencyDecimals), '0');
  String symbol;
  for (char c : fs.CurrencyString) {
    if (c == ',' || c == '.') {
      symbol += '\'';
      symbol += c;
      symbol += '\'';
    } else {
      symbol += c;
    }
  }
  switch (fs.CurrencyFormat) {
    case 1: return number + symbol;
    case 2: return symbol + " " + number;
    case 3: return number + " " + symbol;
    default: return symbol + number;
  }
}

TDateTime DatePart(TDateTime Value) { return std::trunc(Value); }
TDateTime TimePart(TDateTime Value) { return Value - std::trunc(Value); }

Integer FirstDayOfWeek() {
  // The locale reports 0 = Monday .. 6 = Sunday.
  const Integer locale = FormatSettings().FirstDayOfWeek;
  return (locale + 1) % 7;
}

TDateTime StartOfWeek(TDateTime Value) {
  const Integer f = FirstDayOfWeek();
  const Integer d = Integer(DayOfWeek(Value)) - 1;  // 0 = Sunday
  const TDateTime date = DatePart(Value);
  return d >= f ? date - (d - f) : date - 7 + (f - d);
}

bool SameTextOrStartsWith(const String& AText, const String& APattern, bool APartial) {
  const String text = AnsiUpperCase(AText), pattern = AnsiUpperCase(APattern);
  if (pattern.empty()) return text.empty();
  if (!APartial) return text == pattern;
  return text.compare(0, pattern.size(), pattern) == 0;
}

// ---- TcxCustomDataBinding ----------------------------------------------------------------------

TcxCustomDataBinding::TcxCustomDataBinding(TComponent* AOwner, TComponent* ADataComponent)
    : FOwner(AOwner), FDataComponent(ADataComponent) {}

void TcxCustomDataBinding::ReloadControl() { OnDataChange(0, 0); }
void TcxCustomDataBinding::NotifyControl() { OnDataSetChange(0, 0); }
bool TcxCustomDataBinding::IsRefreshDisabled() const { return false; }
bool TcxCustomDataBinding::ReadOnlyFlag() const { return FReadOnly; }
void TcxCustomDataBinding::SetReadOnlyFlag(bool Value) { FReadOnly = Value; }
void TcxCustomDataBinding::StoreControlValue() { OnUpdateData(0, 0); }
void TcxCustomDataBinding::VisualControlChanged() {}
bool TcxCustomDataBinding::AllowsEditing() const { return !ReadOnlyFlag(); }
bool TcxCustomDataBinding::ExecuteAction(TObject*) { return false; }
Variant TcxCustomDataBinding::StoredValue() const { return Null(); }
bool TcxCustomDataBinding::HasData() const { return true; }
bool TcxCustomDataBinding::IsInnerControlHaveToBeReadOnly() const { return false; }
void TcxCustomDataBinding::ResetFromData() {}
bool TcxCustomDataBinding::AllowsKeyEdit() const { return AllowsEditing(); }
void TcxCustomDataBinding::DoUpdateDataHook() {}
bool TcxCustomDataBinding::UpdateAction(TObject*) { return false; }
void TcxCustomDataBinding::CommitOnExit() {}

void TcxCustomDataBinding::SetVisualControl(TComponent* Value) {
  if (FVisualControl == Value) return;
  FVisualControl = Value;
  VisualControlChanged();
}
