// The calculator editor: a number text box whose popup is its own calculator working on the
// text; the number formats of the text, the typing filter, and the published editor.

#include <cmath>

#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/win/Windows.h"
#include "ui/editors/cxFormats.h"
#include "ui/editorset/cxCalc.h"
#include "ui/foundation/cxClasses.h"

// ---- Assigned values ---------------------------------------------------------------------------------------------

void TcxCalcEditPropertiesValues::PublishProperties(TPublisher<TcxCalcEditPropertiesValues>& P) {
  using T = TcxCalcEditPropertiesValues;
  P.Property("Precision", &T::Precision, &T::SetPrecision).Default(false);
}

void TcxCalcEditPropertiesValues::SetPrecision(bool Value) {
  if (Value == FPrecision) return;
  FPrecision = Value;
  Changed();
}

void TcxCalcEditPropertiesValues::RestoreDefaults() {
  BeginUpdate();
  try {
    TcxTextEditPropertiesValues::RestoreDefaults();
    SetPrecision(false);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxCalcEditPropertiesValues::Assign(TPersistent* Source) {
  BeginUpdate();
  try {
    TcxTextEditPropertiesValues::Assign(Source);
    if (auto* S = dynamic_cast<TcxCalcEditPropertiesValues*>(Source)) SetPrecision(S->FPrecision);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// ---- Settings ----------------------------------------------------------------------------------------------------

TcxCustomCalcEditProperties::TcxCustomCalcEditProperties(TPersistent* AOwner) : TcxCustomPopupEditProperties(AOwner) {
  FAssignedValues.reset(static_cast<TcxCustomEditPropertiesValues*>(GetAssignedValuesClass()->CreateInstance(this)));
  BeginUpdate();
  SetPopupSizeable(false);
  SetImmediateDropDown(false);
  EndUpdate(false);
}

TClass TcxCustomCalcEditProperties::GetContainerClass() { return TcxCalcEdit::StaticClass(); }

void TcxCustomCalcEditProperties::SetBeepOnError(bool Value) {
  if (Value == FBeepOnError) return;
  FBeepOnError = Value;
  Changed();
}

int TcxCustomCalcEditProperties::Precision() {
  if (AssignedValues()->Precision()) return std::min(FPrecision, 15);
  if (IcxEditDefaultValuesProvider* P = GetDefaultValuesProvider()) return std::min(P->GetDefaultPrecision(), 15);
  return 15;
}

void TcxCustomCalcEditProperties::SetPrecision(int Value) {
  Value = std::clamp(Value, 0, 255);
  if (AssignedValues()->Precision() && Value == FPrecision) return;
  FPrecision = Value;
  AssignedValues()->SetPrecision(true);
  Changed();
}

void TcxCustomCalcEditProperties::SetQuickClose(bool Value) {
  if (Value == FQuickClose) return;
  FQuickClose = Value;
  Changed();
}

void TcxCustomCalcEditProperties::SetScientificFormat(bool Value) {
  if (Value == FScientificFormat) return;
  FScientificFormat = Value;
  Changed();
}

void TcxCustomCalcEditProperties::SetUseThousandSeparator(bool Value) {
  if (Value == FUseThousandSeparator) return;
  FUseThousandSeparator = Value;
  Changed();
}

void TcxCustomCalcEditProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomCalcEditProperties*>(Source);
  BeginUpdate();
  try {
    TcxCustomPopupEditProperties::Assign(Source);
    if (S) {
      SetBeepOnError(S->FBeepOnError);
      AssignedValues()->SetPrecision(false);
      if (S->AssignedValues()->Precision()) SetPrecision(S->FPrecision);
      SetQuickClose(S->FQuickClose);
      SetScientificFormat(S->FScientificFormat);
      SetUseThousandSeparator(S->FUseThousandSeparator);
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

bool TcxCustomCalcEditProperties::IsValidNumberText(const String& AText) {
  Extended E = 0;
  if (!TryStrToFloat(RemoveThousandSeparators(AText), E, FormatSettings())) return false;
  const Extended M = std::fabs(E);
  return E == 0 || (M >= 5e-324L && M <= 1.7e308L);
}

String TcxCustomCalcEditProperties::FormatDisplayValue(const Variant& AValue, bool AEditing) {
  if (VarIsNull(AValue) || VarIsEmpty(AValue)) return String();
  double V = 0;
  if (VarIsStr(AValue)) {
    const String S = VarToStr(AValue);
    if (S.empty()) return String();
    const Variant Number = TextToValue(S);
    if (VarIsNull(Number)) return S;
    V = Number.AsDouble();
  } else {
    try {
      V = AValue.AsDouble();
    } catch (const std::exception&) {
      return VarToStr(AValue);
    }
  }
  if (!AEditing && AssignedValues()->DisplayFormat()) return FormatFloat(DisplayFormat(), V);
  const TFormatSettings& F = FormatSettings();
  String Text = FloatToStrF(V, FScientificFormat ? ffExponent : ffGeneral, Precision(), 0, F);
  if (FScientificFormat) {
    const size_t E = Text.find_first_of("eE");
    String Mantissa = Text.substr(0, E), Exponent = E == String::npos ? String() : Text.substr(E);
    if (Mantissa.find(F.DecimalSeparator) != String::npos) {
      while (!Mantissa.empty() && Mantissa.back() == '0') Mantissa.pop_back();
      if (!Mantissa.empty() && Mantissa.back() == F.DecimalSeparator) Mantissa.pop_back();
    }
    Text = Mantissa + Exponent;
  } else if (FUseThousandSeparator) {
    Text = AddThousandSeparators(Text);
  }
  return Text;
}

Variant TcxCustomCalcEditProperties::TextToValue(const String& AText) {
  String Text = AText;
  if (!FScientificFormat && FUseThousandSeparator) Text = RemoveThousandSeparators(Text);
  if (Trim(Text).empty()) return Null();
  Extended E = 0;
  if (!TryStrToFloat(Trim(Text), E, FormatSettings())) return Null();
  // Beyond the double range a number is no value (it would be stored as infinity).
  if (!std::isfinite(double(E))) return Null();
  return Variant(double(E));
}

bool TcxCustomCalcEditProperties::AcceptsEditValue(const Variant& AValue) {
  if (VarIsNull(AValue) || VarIsEmpty(AValue) || VarIsNumeric(AValue)) return true;
  if (!VarIsStr(AValue)) return false;
  const String S = VarToStr(AValue);
  return S.empty() || !VarIsNull(TextToValue(S));
}

void TcxCustomCalcEditProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue,
                                                      bool AEditing) {
  ADisplayValue = Variant(FormatDisplayValue(AEditValue, AEditing));
}

void TcxCalcEditProperties::PublishProperties(TPublisher<TcxCalcEditProperties>& P) {
  using T = TcxCalcEditProperties;
  P.Property("Alignment", &T::GetAlignment, &T::SetAlignment).Stored(&T::StoresAlignment);
  P.Property("AssignedValues", [](const T& O) { return O.AssignedValues(); },
             [](T& O, TcxCalcEditPropertiesValues* V) { O.SetAssignedValues(V); });
  P.Property("AutoSelect", &T::AutoSelect, &T::SetAutoSelect).Default(true);
  P.Property("BeepOnError", &T::BeepOnError, &T::SetBeepOnError).Default(true);
  P.Property("ButtonGlyph", &T::ButtonGlyph, &T::SetButtonGlyph).Stored(&T::IsButtonGlyphStored);
  P.Property("ClearKey", &T::ClearKey, &T::SetClearKey).Default(0);
  P.Property("DisplayFormat", &T::DisplayFormat, &T::SetDisplayFormat).Stored(&T::IsDisplayFormatStored);
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Property("ImmediatePost", &T::ImmediatePost, &T::SetImmediatePost).Default(false);
  P.Property("Precision", [](const T& O) { return const_cast<T&>(O).Precision(); }, &T::SetPrecision)
      .Stored(&T::IsPrecisionStored);
  P.Property("ReadOnly", &T::GetReadOnly, &T::SetReadOnly).Stored(&T::IsReadOnlyStored);
  P.Property("QuickClose", &T::QuickClose, &T::SetQuickClose).Default(false);
  P.Property("ScientificFormat", &T::ScientificFormat, &T::SetScientificFormat).Default(false);
  P.Property("UseLeftAlignmentOnEditing", &T::UseLeftAlignmentOnEditing, &T::SetUseLeftAlignmentOnEditing)
      .Stored(&T::IsUseLeftAlignmentOnEditingStored);
  P.Property("UseThousandSeparator", &T::UseThousandSeparator, &T::SetUseThousandSeparator).Default(false);
  P.Property("ValidateOnEnter", &T::ValidateOnEnter, &T::SetValidateOnEnter).Default(false);
  P.Field("OnChange", &T::OnChange);
  P.Field("OnCloseUp", &T::OnCloseUp);
  P.Field("OnEditValueChanged", &T::OnEditValueChanged);
  P.Field("OnInitPopup", &T::OnInitPopup);
  P.Field("OnPopup", &T::OnPopup);
  P.Field("OnValidate", &T::OnValidate);
}

// ---- The editor --------------------------------------------------------------------------------------------------

TcxCustomCalcEdit::TcxCustomCalcEdit(TComponent* AOwner) : TcxCustomPopupEdit(AOwner) { InitializeCalcEdit(); }

TcxCustomCalcEdit::TcxCustomCalcEdit(TComponent* AOwner, bool AIsInplace) : TcxCustomPopupEdit(AOwner, AIsInplace) {
  InitializeCalcEdit();
}

void TcxCustomCalcEdit::InitializeCalcEdit() {
  UpdateEditorClasses();
  RecreatePopupWindow();
  SetControlStyle(ControlStyle() - csSetCaption);
  FCalculator = new TcxPopupCalculator(this);
  FCalculator->SetEdit(this);
  FCalculator->SetAutoFontSize(false);
  if (PopupWindow()) FCalculator->SetParent(PopupWindow());
  FCalculator->SetVisible(false);
  FCalculator->OnCloseRequest =
      Event<void(TObject*, TcxEditCloseUpReason)>(this, &TcxCustomCalcEdit::CalculatorCloseRequest);
  Properties()->SetPopupControl(FCalculator);
  HandlePropertiesChanged(Properties());
  SetValue(0);
}

TcxCustomCalcEdit::~TcxCustomCalcEdit() {
  if (FCalculator) {
    TcxPopupCalculator* C = FCalculator;
    FCalculator = nullptr;
    C->OnCloseRequest = Event<void(TObject*, TcxEditCloseUpReason)>();
    C->SetEdit(nullptr);
    delete C;
  }
}

void TcxCustomCalcEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TcxCustomPopupEdit::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FCalculator) FCalculator = nullptr;
}

void TcxCustomCalcEdit::CalculatorCloseRequest(TObject*, TcxEditCloseUpReason AReason) { PostClosePopup(AReason); }

double TcxCustomCalcEdit::Value() {
  const Variant V = GetEditValue();
  if (VarIsNull(V) || VarIsEmpty(V)) return 0;
  if (VarIsStr(V)) {
    const Variant N = ActiveProperties()->TextToValue(VarToStr(V));
    return VarIsNull(N) ? 0 : N.AsDouble();
  }
  try {
    return V.AsDouble();
  } catch (const std::exception&) {
    return 0;
  }
}

void TcxCustomCalcEdit::SetValue(double Value) { SetEditValue(Variant(Value)); }

Variant TcxCustomCalcEdit::CurrentTextValue() {
  Variant V;
  PrepareValue(Variant(GetEditingText()), V, true);
  return V;
}

void TcxCustomCalcEdit::PrepareValue(const Variant& ADisplayValue, Variant& AEditValue, bool) {
  String Text;
  try {
    Text = VarToStr(ADisplayValue);
  } catch (const EVariantError&) {
    Text.clear();
  }
  AEditValue = ActiveProperties()->TextToValue(Text);
}

bool TcxCustomCalcEdit::CanOpenPopup() {
  return FCalculator && !ActiveProperties()->GetReadOnly() && DataBinding()->IsDataAvailable();
}

void TcxCustomCalcEdit::CreatePopupWindow() {
  TcxCustomPopupEdit::CreatePopupWindow();
  if (FPopupWindow) FPopupWindow->SetModal(false);
}

void TcxCustomCalcEdit::OpenPopup() {
  if (FCalculator) {
    Properties()->SetPopupControl(FCalculator);
    ActiveProperties()->SetPopupControl(FCalculator);
  }
  TcxCustomPopupEdit::OpenPopup();
}

void TcxCustomCalcEdit::ConfigurePopupWindow() {
  TcxCustomPopupEdit::ConfigurePopupWindow();
  if (!FCalculator || !PopupWindow()) return;
  TcxPopupCalculator* C = FCalculator;
  if (C->Parent() != PopupWindow()) C->SetParent(PopupWindow());
  C->HandleNeeded();
  C->Font()->Assign(GetCurrentStateStyle()->GetEffectiveFont());
  // The keys follow the font (twice the height of its text); the layout resets the engine.
  C->UpdateLayout();
}

void TcxCustomCalcEdit::HandlePopupShown(TObject* Sender) {
  TcxObjectLinkScope Link(this);
  TcxCustomPopupEdit::HandlePopupShown(Sender);
  if (Link.Alive() && FCalculator) FCalculator->ResetPressedKey();
}

void TcxCustomCalcEdit::HandlePopupClosed(TObject* Sender) {
  TcxObjectLinkScope Link(this);
  if (Text() == TranslateResourceText("Error")) {
    SetEditValue(Variant(0.0));
    if (!Link.Alive()) return;
  }
  if (ActiveProperties()->AutoSelect()) SelectAll();
  else SetSelection(Utf8Length(Text()), 0);
  TcxCustomPopupEdit::HandlePopupClosed(Sender);
}

void TcxCustomCalcEdit::HandlePropertiesChanged(TObject* Sender) {
  TcxCustomPopupEdit::HandlePropertiesChanged(Sender);
  if (!InnerEdit() || !FCalculator) return;
  TcxCustomCalcEditProperties* P = ActiveProperties();
  // A change of the system's number formats changes no calculator setting.
  if (P->IsFormatChanging() || Properties()->IsFormatChanging()) return;
  FCalculator->SetBeepOnError(P->BeepOnError());
  FCalculator->SetPrecision(P->Precision());
  if (Properties()->PopupControl() != FCalculator) {
    Properties()->BeginUpdate();
    Properties()->SetPopupControl(FCalculator);
    Properties()->EndUpdate(false);
  }
}

void TcxCustomCalcEdit::RefreshTextFromValue(bool AEditing) {
  if (!InnerEdit()) return;
  const Variant V = GetEditValue();
  if (!ActiveProperties()->AcceptsEditValue(V)) return;
  const String Text = ActiveProperties()->FormatDisplayValue(V, AEditing);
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

void TcxCustomCalcEdit::SynchronizeDisplayValue() {
  TcxObjectLinkScope Link(this);
  TcxCustomPopupEdit::SynchronizeDisplayValue();
  if (Link.Alive() && !Focused() && !IsInplace()) RefreshTextFromValue(false);
}

void TcxCustomCalcEdit::DoEnter() {
  TcxObjectLinkScope Link(this);
  RefreshTextFromValue(true);
  if (Link.Alive()) TcxCustomPopupEdit::DoEnter();
}

void TcxCustomCalcEdit::DoExit() {
  TcxObjectLinkScope Link(this);
  TcxCustomPopupEdit::DoExit();
  if (Link.Alive() && !Focused()) RefreshTextFromValue(false);
}

void TcxCustomCalcEdit::PasteFromClipboard() {
  if (!FCalculator || !CanModify()) return;
  FCalculator->PasteFromClipboard();
}

bool TcxCustomCalcEdit::AcceptsTypedChar(char32_t AChar) {
  const char32_t Decimal = char32_t(FormatSettings().DecimalSeparator);
  const bool Numeric = (AChar >= U'0' && AChar <= U'9') || AChar == U'+' || AChar == U'-' || AChar == Decimal ||
                       AChar == U'e' || AChar == U'E';
  if (!Numeric) return false;
  const String Current = Text();
  const int Start = GetSelectionStart(), Length = GetSelectionLength();
  std::u32string Codes;
  for (size_t Pos = 0; Pos < Current.size();) Codes += Utf8DecodeReplacing(Current, Pos);
  const size_t From = std::min(size_t(std::max(0, Start)), Codes.size());
  const size_t Count = std::min(size_t(std::max(0, Length)), Codes.size() - From);
  Codes.replace(From, Count, 1, AChar);
  String Next;
  for (char32_t C : Codes) Next += Utf8Encode(C);
  if (AChar == U'-' && Next == "-") return true;
  return TcxCustomCalcEditProperties::IsValidNumberText(Next);
}

bool TcxCustomCalcEdit::IsValidChar(char32_t AChar) { return AChar < 32 || AcceptsTypedChar(AChar); }

void TcxCustomCalcEdit::HandleEditKeyPress(char32_t& Key) {
  if (Key == U'.' || Key == U',') Key = char32_t(FormatSettings().DecimalSeparator);
  if (Key >= 32 && !AcceptsTypedChar(Key)) {
    Key = 0;
    if (ActiveProperties()->BeepOnError()) MessageBeep(0);
    return;
  }
  TcxCustomPopupEdit::HandleEditKeyPress(Key);
}

// ---- The published editor ---------------------------------------------------------------------------------------

TcxCalcEdit::TcxCalcEdit(TComponent* AOwner) : TcxCustomCalcEdit(AOwner) {
  UpdateEditorClasses();
  if (Calculator()) Properties()->SetPopupControl(Calculator());
  HandlePropertiesChanged(Properties());
}

void TcxCalcEdit::PublishProperties(TPublisher<TcxCalcEdit>& P) {
  using T = TcxCalcEdit;
  P.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
  P.Property("BeepOnEnter", &T::BeepOnEnter, &T::SetBeepOnEnter).Default(true);
  P.Property("EditValue", [](const T& E) { return const_cast<T&>(E).GetEditValue(); },
             [](T& E, Variant V) { E.SetEditValue(V); });
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Property("Properties", &T::Properties, &T::SetProperties);
  P.Property("Style", &T::Style, &T::SetStyle);
  P.Property("StyleDisabled", &T::StyleDisabled, &T::SetStyleDisabled);
  P.Property("StyleFocused", &T::StyleFocused, &T::SetStyleFocused);
  P.Property("StyleHot", &T::StyleHot, &T::SetStyleHot);
  P.Property("Value", [](const T& E) { return const_cast<T&>(E).Value(); }, &T::SetValue).Stored(false);
}

// ---- Registration -----------------------------------------------------------------------------------------------

void cxCalcEditRegister() {
  TcxRegisteredClasses* R = GetEditPropertiesRegistry();
  if (R->GetIndexByClass(TcxCalcEditProperties::StaticClass()) < 0)
    R->Register(TcxCalcEditProperties::StaticClass(), TranslateResourceText(cxSCalcEditRegistration));
}

void cxCalcEditUnregister() { GetEditPropertiesRegistry()->Unregister(TcxCalcEditProperties::StaticClass()); }
