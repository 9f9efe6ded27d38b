#pragma once
// The currency editor: a text editor for a money amount held as a double, shown in the locale's
// currency format, typed with a limited number of decimals; an empty text is Null (or 0).

#include "ui/editors/cxTextEdit.h"

// The amount in a text: thousand separators removed, read as an extended number; only 0 or a
// magnitude inside the double range (5e-324 .. 1.7e308) is an amount. False (AValue 0) otherwise.
bool ParseCurrencyText(const String& AText, double& AValue);

class TcxCustomCurrencyEditProperties : public TcxCustomTextEditProperties {
  BX_CLASS(TcxCustomCurrencyEditProperties, TcxCustomTextEditProperties)
public:
  explicit TcxCustomCurrencyEditProperties(TPersistent* AOwner);

  // The most decimals accepted while typing; writing it does not notify.
  int DecimalPlaces() const { return FDecimalPlaces; }
  void SetDecimalPlaces(int Value) { FDecimalPlaces = Value; }
  bool Nullable() const { return FNullable; }
  void SetNullable(bool Value);
  const String& NullString() const { return FNullString; }
  void SetNullString(const String& Value);
  bool UseThousandSeparator() const { return FUseThousandSeparator; }
  void SetUseThousandSeparator(bool Value);

  // The typing rule: the decimals after the separator at most DecimalPlaces, and an amount.
  bool IsValidText(const String& AText);
  // While editing: any text when an edit format is in effect, else an amount.
  bool IsEditingTextValid(const String& AText);
  // The edit value of a text: the amount, else Null (Nullable) or 0.
  Variant TextToEditValue(const String& AText);

  void Assign(TPersistent* Source) override;
  TClass GetContainerClass() override;
  String GetClassDisplayFormat() override;
  int GetFormatOptions() override { return efoDisplayFormat | efoCurrency; }
  bool IsNumericValueMode() override { return true; }
  // A text the editor may hold: empty, the NullString, or one the editing check passes.
  bool AcceptTextValue(Variant& AValue) override;
  bool UsesThousandSeparators(bool AEditing) override { return FUseThousandSeparator && !AEditing; }
  void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditing) override;

private:
  int FDecimalPlaces = 2;
  bool FNullable = true;
  String FNullString;
  bool FUseThousandSeparator = false;
};

class TcxCurrencyEditProperties : public TcxCustomCurrencyEditProperties {
  BX_CLASS(TcxCurrencyEditProperties, TcxCustomCurrencyEditProperties)
public:
  static void PublishProperties(TPublisher<TcxCurrencyEditProperties>& P);
  using TcxCustomCurrencyEditProperties::TcxCustomCurrencyEditProperties;
};

class TcxCustomCurrencyEdit : public TcxCustomTextEdit {
  BX_CLASS(TcxCustomCurrencyEdit, TcxCustomTextEdit)
public:
  explicit TcxCustomCurrencyEdit(TComponent* AOwner);
  TcxCustomCurrencyEdit(TComponent* AOwner, bool AIsInplace);

  TcxCustomCurrencyEditProperties* Properties() const {
    return static_cast<TcxCustomCurrencyEditProperties*>(TcxCustomEdit::Properties());
  }
  TcxCustomCurrencyEditProperties* ActiveProperties() {
    return static_cast<TcxCustomCurrencyEditProperties*>(GetEffectiveProperties());
  }
  // The amount: 0 for Null (and for a text that reads 0); writing keeps the bounds in force.
  double Value();
  void SetValue(double Value);
  // Whether typing AChar over the selection keeps an acceptable text.
  bool AcceptsTypedChar(char32_t AChar);

  TClass GetPropertiesClass() override { return TcxCustomCurrencyEditProperties::StaticClass(); }
  bool IsValidChar(char32_t AChar) override;
  void HandleEditKeyPress(char32_t& Key) override;
  void PrepareValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) override;
  void PasteFromClipboard() override;
  void DoEnter() override;
  void DoExit() override;
  void SynchronizeDisplayValue() override;
  // The text made again from the value: the editing form, or (not focused) the display form
  // with the NullString or the currency format.
  void RefreshTextFromValue(bool AEditing);

private:
  void InitializeCurrencyEdit();
};

class TcxCurrencyEdit : public TcxCustomCurrencyEdit {
  BX_CLASS(TcxCurrencyEdit, TcxCustomCurrencyEdit)
public:
  static void PublishProperties(TPublisher<TcxCurrencyEdit>& P);
  explicit TcxCurrencyEdit(TComponent* AOwner);
  TcxCurrencyEditProperties* Properties() const {
    return static_cast<TcxCurrencyEditProperties*>(TcxCustomEdit::Properties());
  }
  void SetProperties(TcxCurrencyEditProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
  TClass GetPropertiesClass() override { return TcxCurrencyEditProperties::StaticClass(); }
};

// The editor kind "CurrencyEdit" (left to the start-up registrations to call).
void cxCurrencyEditRegister();
void cxCurrencyEditUnregister();
