// The currency editor: the amount's text rule, the typing filter, the text-to-value step, the
// display of Null and the bounds of Value.

#include "ui/editors/cxCurrencyEdit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/win/Windows.h"
#include "ui/editors/cxFormats.h"
#include "ui/foundation/cxClasses.h"

// ---- The amount -------------------------------------------------------------------------------------------------

bool ParseCurrencyText(const String& AText, double& AValue) {
  AValue = 0;
  String Text;
  Text.reserve(AText.size());
  const char Thousand = FormatSettings().ThousandSeparator;
  for (char C : AText)
    if (C != Thousand) Text += C;
  Extended E = 0;
  if (!TryStrToFloat(Text, E, FormatSettings())) return false;
  const Extended M = std::fabs(E);
  if (E != 0 && (M < 5e-324L || M > 1.7e308L)) return false;
  AValue = double(E);
  return true;
}

// ---- Settings ---------------------------------------------------------------------------------------------------

TcxCustomCurrencyEditProperties::TcxCustomCurrencyEditProperties(TPersistent* AOwner)
    : TcxCustomTextEditProperties(AOwner) {
  SetValidateOnEnter(true);
}

void TcxCustomCurrencyEditProperties::SetNullable(bool Value) {
  if (Value == FNullable) return;
  FNullable = Value;
  Changed();
}

void TcxCustomCurrencyEditProperties::SetNullString(const String& Value) {
  if (Value == FNullString) return;
  FNullString = Value;
  Changed();
}

void TcxCustomCurrencyEditProperties::SetUseThousandSeparator(bool Value) {
  if (Value == FUseThousandSeparator) return;
  FUseThousandSeparator = Value;
  Changed();
}

void TcxCustomCurrencyEditProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomCurrencyEditProperties*>(Source);
  BeginUpdate();
  try {
    TcxCustomTextEditProperties::Assign(Source);
    if (S) {
      FDecimalPlaces = S->FDecimalPlaces;
      SetNullable(S->FNullable);
      SetNullString(S->FNullString);
      SetUseThousandSeparator(S->FUseThousandSeparator);
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

TClass TcxCustomCurrencyEditProperties::GetContainerClass() { return TcxCurrencyEdit::StaticClass(); }

String TcxCustomCurrencyEditProperties::GetClassDisplayFormat() { return GetFormatController().CurrencyFormat(); }

bool TcxCustomCurrencyEditProperties::IsValidText(const String& AText) {
  const char Decimal = FormatSettings().DecimalSeparator;
  const size_t Point = AText.find(Decimal);
  if (Point != String::npos) {
    size_t End = AText.find_first_of("eE", Point + 1);
    if (End == String::npos) End = AText.size();
    int Decimals = 0;
    for (size_t I = Point + 1; I < End; ++I)
      if (AText[I] >= '0' && AText[I] <= '9') ++Decimals;
    if (Decimals > FDecimalPlaces) return false;
  }
  double V;
  return ParseCurrencyText(AText, V);
}

bool TcxCustomCurrencyEditProperties::IsEditingTextValid(const String& AText) {
  bool IsCurrency, IsDataText;
  String Format;
  GetEditFormatInfo(IsCurrency, IsDataText, Format, nullptr);
  if (AssignedValues()->EditFormat() && !Format.empty()) return true;
  double V;
  return ParseCurrencyText(AText, V);
}

bool TcxCustomCurrencyEditProperties::AcceptTextValue(Variant& AValue) {
  if (!TcxCustomTextEditProperties::AcceptTextValue(AValue)) return false;
  String Text;
  try {
    Text = VarToStr(AValue);
  } catch (const EVariantError&) {
    return false;
  }
  return Text.empty() || Text == FNullString || IsEditingTextValid(Text);
}

Variant TcxCustomCurrencyEditProperties::TextToEditValue(const String& AText) {
  double V = 0;
  if (!AText.empty() && AText != FNullString && ParseCurrencyText(AText, V)) return Variant(V);
  return FNullable ? Null() : Variant(0.0);
}

void TcxCustomCurrencyEditProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue,
                                                          bool AEditing) {
  if (VarIsNull(AEditValue) || VarIsEmpty(AEditValue)) {
    if (AEditing) ADisplayValue = Variant(String());
    else if (FNullable) ADisplayValue = Variant(FNullString);
    else TcxCustomTextEditProperties::PrepareDisplayValue(Variant(0.0), ADisplayValue, false);
    return;
  }
  try {
    TcxCustomTextEditProperties::PrepareDisplayValue(AEditValue, ADisplayValue, AEditing);
  } catch (const EConvertError&) {
    ADisplayValue = AEditing ? Variant(VarToStr(AEditValue)) : Variant(String());
  } catch (const EVariantError&) {
    ADisplayValue = AEditing ? AEditValue : Variant(String());
  }
}

void TcxCurrencyEditProperties::PublishProperties(TPublisher<TcxCurrencyEditProperties>& P) {
  using T = TcxCurrencyEditProperties;
  P.Property("Alignment", &T::GetAlignment, &T::SetAlignment).Stored(&T::StoresAlignment);
  P.Property("AssignedValues", &T::AssignedValues, [](T& O, TcxTextEditPropertiesValues* V) { O.SetAssignedValues(V); });
  P.Property("AutoSelect", &T::AutoSelect, &T::SetAutoSelect).Default(true);
  P.Property("ClearKey", &T::ClearKey, &T::SetClearKey).Default(0);
  P.Property("DisplayFormat", &T::DisplayFormat, &T::SetDisplayFormat).Stored(&T::IsDisplayFormatStored);
  P.Property("EditFormat", &T::EditFormat, &T::SetEditFormat).Stored(&T::IsEditFormatStored);
  P.Property("EchoMode", &T::EchoMode, &T::SetEchoMode).Default(eemNormal);
  P.Property("HideSelection", &T::HideSelection, &T::SetHideSelection).Default(true);
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Property("MaxValue", &T::MaxValue, &T::SetMaxValue).Stored(&T::IsMaxValueStored);
  P.Property("MinValue", &T::MinValue, &T::SetMinValue).Stored(&T::IsMinValueStored);
  P.Property("PasswordChar", [](const T& O) { return Integer(O.PasswordChar()); },
             [](T& O, Integer V) { O.SetPasswordChar(char32_t(V)); })
      .Default(0);
  P.Property("ReadOnly", &T::GetReadOnly, &T::SetReadOnly).Stored(&T::IsReadOnlyStored);
  P.Property("UseLeftAlignmentOnEditing", &T::UseLeftAlignmentOnEditing, &T::SetUseLeftAlignmentOnEditing)
      .Stored(&T::IsUseLeftAlignmentOnEditingStored);
  P.Property("DecimalPlaces", &T::DecimalPlaces, &T::SetDecimalPlaces).Default(2);
  P.Property("Nullable", &T::Nullable, &T::SetNullable).Default(true);
  P.Property("NullString", &T::NullString, &T::SetNullString).StoredFunction([](const TObject* O) {
    return !static_cast<const T*>(O)->NullString().empty();
  });
  P.Property("UseThousandSeparator", &T::UseThousandSeparator, &T::SetUseThousandSeparator).Default(false);
  P.Property("UseDisplayFormatWhenEditing", &T::UseDisplayFormatWhenEditing, &T::SetUseDisplayFormatWhenEditing)
      .Default(false);
  P.Property("ValidateOnEnter", &T::ValidateOnEnter, &T::SetValidateOnEnter).Default(true);
  P.Field("OnChange", &T::OnChange);
  P.Field("OnEditValueChanged", &T::OnEditValueChanged);
  P.Field("OnValidate", &T::OnValidate);
}

// ---- The editor -------------------------------------------------------------------------------------------------

TcxCustomCurrencyEdit::TcxCustomCurrencyEdit(TComponent* AOwner) : TcxCustomTextEdit(AOwner) {
  InitializeCurrencyEdit();
}

TcxCustomCurrencyEdit::TcxCustomCurrencyEdit(TComponent* AOwner, bool AIsInplace)
    : TcxCustomTextEdit(AOwner, AIsInplace) {
  InitializeCurrencyEdit();
}

void TcxCustomCurrencyEdit::InitializeCurrencyEdit() {
  UpdateEditorClasses();
  TControlStyle S = ControlStyle();
  S.Exclude(csSetCaption);  // the caption never becomes the amount's text
  SetControlStyle(S);
}

double TcxCustomCurrencyEdit::Value() {
  const Variant V = EditValue();
  if (VarIsNull(V) || VarIsEmpty(V)) return 0;
  if (VarIsStr(V)) {
    double D = 0;
    return ParseCurrencyText(VarToStr(V), D) ? D : 0;
  }
  return V.AsDouble();
}

void TcxCustomCurrencyEdit::SetValue(double Value) {
  TcxCustomCurrencyEditProperties* P = ActiveProperties();
  if (P->IsValueBoundChecked(0) && Value < P->MinValue()) Value = P->MinValue();
  else if (P->IsValueBoundChecked(1) && Value > P->MaxValue()) Value = P->MaxValue();
  SetEditValue(Variant(Value));
}

bool TcxCustomCurrencyEdit::AcceptsTypedChar(char32_t AChar) {
  TcxCustomCurrencyEditProperties* P = ActiveProperties();
  const char32_t Decimal = char32_t(FormatSettings().DecimalSeparator);
  const char32_t Thousand = char32_t(FormatSettings().ThousandSeparator);
  const bool Candidate = (AChar >= U'0' && AChar <= U'9') || AChar == U'+' || AChar == U'-' || AChar == Decimal ||
                         AChar == U'e' || AChar == U'E' || (P->UseThousandSeparator() && AChar == Thousand);
  if (!Candidate) return false;
  const String Current = Text();
  bool IsCurrency, IsDataText;
  String Format;
  P->GetEditFormatInfo(IsCurrency, IsDataText, Format, this);
  if (P->AssignedValues()->EditFormat() && !Format.empty() && !P->IsValidText(Current)) return true;
  // The text as it would be: the character in place of the selection (positions count code points).
  const int Start = GetSelectionStart(), Length = GetSelectionLength();
  std::u32string Codes;
  for (size_t Pos = 0; Pos < Current.size();) Codes += Utf8DecodeReplacing(Current, Pos);
  const size_t From = std::min(size_t(std::max(0, Start)), Codes.size());
  const size_t Count = std::min(size_t(std::max(0, Length)), Codes.size() - From);
  Codes.replace(From, Count, 1, AChar);
  String Next;
  for (char32_t C : Codes) Next += Utf8Encode(C);
  if (AChar == U'-' && Next == "-") return true;
  return P->IsValidText(Next);
}

bool TcxCustomCurrencyEdit::IsValidChar(char32_t AChar) {
  if (AChar < 32) return true;
  return AcceptsTypedChar(AChar);
}

void TcxCustomCurrencyEdit::HandleEditKeyPress(char32_t& Key) {
  TcxCustomCurrencyEditProperties* P = ActiveProperties();
  const char32_t Thousand = char32_t(FormatSettings().ThousandSeparator);
  if (!(P->UseThousandSeparator() && Key == Thousand) && (Key == U'.' || Key == U','))
    Key = char32_t(FormatSettings().DecimalSeparator);
  if (Key >= 32 && !IsValidChar(Key)) {
    Key = 0;
    MessageBeep(0);
    return;
  }
  TcxCustomTextEdit::HandleEditKeyPress(Key);
}

void TcxCustomCurrencyEdit::PrepareValue(const Variant& ADisplayValue, Variant& AEditValue, bool) {
  String Text;
  try {
    Text = VarToStr(ADisplayValue);
  } catch (const EVariantError&) {
    Text.clear();
  }
  AEditValue = ActiveProperties()->TextToEditValue(Text);
}

void TcxCustomCurrencyEdit::RefreshTextFromValue(bool AEditing) {
  if (!InnerEdit()) return;
  Variant Display;
  ActiveProperties()->PrepareDisplayValue(GetEditValue(), Display, AEditing);
  String Text;
  try {
    Text = VarToStr(Display);
  } catch (const EVariantError&) {
    return;
  }
  if (Text == this->Text()) return;
  TcxObjectLinkScope Link(this);
  LockChangeEvents(true);
  try {
    SetInnerEditValue(Variant(Text));
  } catch (...) {
    if (Link.Alive()) LockChangeEvents(false);
    throw;
  }
  if (Link.Alive()) LockChangeEvents(false, false);
}

void TcxCustomCurrencyEdit::SynchronizeDisplayValue() {
  TcxObjectLinkScope Link(this);
  TcxCustomTextEdit::SynchronizeDisplayValue();
  if (Link.Alive() && !Focused() && !IsInplace()) RefreshTextFromValue(false);
}

void TcxCustomCurrencyEdit::DoEnter() {
  TcxObjectLinkScope Link(this);
  RefreshTextFromValue(true);
  if (Link.Alive()) TcxCustomTextEdit::DoEnter();
}

void TcxCustomCurrencyEdit::DoExit() {
  TcxObjectLinkScope Link(this);
  TcxCustomTextEdit::DoExit();
  if (Link.Alive() && !Focused() && !IsInplace()) RefreshTextFromValue(false);
}

void TcxCustomCurrencyEdit::PasteFromClipboard() {
  if (!CanModify()) return;
  TcxCustomTextEdit::PasteFromClipboard();
}

TcxCurrencyEdit::TcxCurrencyEdit(TComponent* AOwner) : TcxCustomCurrencyEdit(AOwner) {
  UpdateEditorClasses();
  HandlePropertiesChanged(Properties());
}

void TcxCurrencyEdit::PublishProperties(TPublisher<TcxCurrencyEdit>& P) {
  using T = TcxCurrencyEdit;
  P.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
  P.Property("BeepOnEnter", &T::BeepOnEnter, &T::SetBeepOnEnter).Default(true);
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Property("Properties", &T::Properties, &T::SetProperties);
  P.Property("Style", &T::Style, &T::SetStyle);
  P.Property("StyleDisabled", &T::StyleDisabled, &T::SetStyleDisabled);
  P.Property("StyleFocused", &T::StyleFocused, &T::SetStyleFocused);
  P.Property("StyleHot", &T::StyleHot, &T::SetStyleHot);
  P.Property("Value", &T::Value, &T::SetValue).Stored(false);
}

// ---- Registration -----------------------------------------------------------------------------------------------

void cxCurrencyEditRegister() {
  TcxRegisteredClasses* R = GetEditPropertiesRegistry();
  if (R->GetIndexByClass(TcxCurrencyEditProperties::StaticClass()) < 0)
    R->Register(TcxCurrencyEditProperties::StaticClass(),
                TranslateResourceText("CurrencyEdit|Represents an editor enabling editing currency data"));
}

void cxCurrencyEditUnregister() { GetEditPropertiesRegistry()->Unregister(TcxCurrencyEditProperties::StaticClass()); }
