// The time editor: settings with the time format and 12/24 hours, the display texts of
// date-time values, and the editor reading seconds from its text, keeping the date part of its
// value and stepping the item under the caret.

#include "ui/editors/cxTimeEdit.h"

#include <cmath>

#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/SysUtils.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/foundation/cxClasses.h"

namespace {

String TimeEditTrimRight(String AText) {
  while (!AText.empty() && AText.back() == ' ') AText.pop_back();
  return AText;
}

double TimeEditSign(double ADatePart) { return ADatePart < 0 ? -1.0 : 1.0; }

// Runs a step inside one update of the settings: they notify once, at the end.
template <class TStep>
void TimeEditWithinUpdate(TcxCustomEditProperties& AProperties, TStep&& AStep) {
  AProperties.BeginUpdate();
  try {
    AStep();
  } catch (...) {
    AProperties.EndUpdate();
    throw;
  }
  AProperties.EndUpdate();
}

}  // namespace

TFormatSettings cxTimeEditFormatSettings() {
  TFormatSettings Settings = FormatSettings();
  cxTimeEditDesignators(Settings.TimeAMString, Settings.TimePMString);
  return Settings;
}

// ---- Settings ------------------------------------------------------------------------------------------------

TcxCustomTimeEditProperties::TcxCustomTimeEditProperties(TPersistent* AOwner) : TcxCustomSpinEditProperties(AOwner) {
  FValueType = vtFloat;
  FValueTypeAssigned = true;
  FIgnoreMaskBlank = true;
  FAlwaysShowBlanksAndLiterals = true;
  FIncrement = 1;
  SetMinValue(0);
  SetMaxValue(86399);
  ApplyTimeMask();
}

void TcxCustomTimeEditProperties::ApplyTimeMask() { SetEditMask(cxTimeEditMask(FTimeFormat, FUse24HourFormat)); }

void TcxCustomTimeEditProperties::SetShowDate(bool Value) {
  if (Value == FShowDate) return;
  FShowDate = Value;
  Changed();
}

void TcxCustomTimeEditProperties::SetTimeFormat(TcxTimeEditTimeFormat Value) {
  if (Value == FTimeFormat) return;
  FTimeFormat = Value;
  TimeEditWithinUpdate(*this, [&] {
    ApplyTimeMask();
    Changed();
  });
}

void TcxCustomTimeEditProperties::SetUse24HourFormat(bool Value) {
  if (Value == FUse24HourFormat) return;
  FUse24HourFormat = Value;
  TimeEditWithinUpdate(*this, [&] {
    ApplyTimeMask();
    Changed();
  });
}

void TcxCustomTimeEditProperties::SetUseTimeFormatWhenUnfocused(bool Value) {
  if (Value == FUseTimeFormatWhenUnfocused) return;
  FUseTimeFormatWhenUnfocused = Value;
  Changed();
}

// A new locale may bring new designators (the 12-hour masks follow them) and new separators.
void TcxCustomTimeEditProperties::FormatChanged() {
  FFormatChanging = true;
  try {
    TimeEditWithinUpdate(*this, [&] {
      ApplyTimeMask();
      Changed();
    });
  } catch (...) {
    FFormatChanging = false;
    throw;
  }
  FFormatChanging = false;
}

String TcxCustomTimeEditProperties::FormatTime(TDateTime AValue) {
  return TimeEditTrimRight(
      FormatDateTime(cxTimeEditDisplayFormat(FTimeFormat, FUse24HourFormat), AValue, cxTimeEditFormatSettings()));
}

TDateTime TcxCustomTimeEditProperties::TextToDateTime(const String& AText, double ADatePart) {
  const Integer Digits = cxTimeEditDigitsLength(FTimeFormat);
  String Text = FUse24HourFormat ? AText : Utf8Copy(AText, 0, size_t(Digits));
  if (Utf8Length(Text) == 2) Text += ":00";
  if (!FUse24HourFormat) {
    String AM, PM;
    cxTimeEditDesignators(AM, PM);
    const String Rest = Utf8Copy(AText, size_t(Digits), String::npos);
    Text += " " + (Rest.find(AM) != String::npos ? AM : PM);
  }
  TDateTime Time = 0;
  if (!TryStrToTime(Text, Time, cxTimeEditFormatSettings())) Time = 0;
  return ADatePart + TimeEditSign(ADatePart) * Time;
}

TcxTimeEditItemKind TcxCustomTimeEditProperties::ItemAtCaret(Integer ASelStart) {
  const Integer Position = ASelStart + 1;
  if (!FUse24HourFormat && Position > cxTimeEditDigitsLength(FTimeFormat)) return tikDesignator;
  const String Format = UpperCase(cxTimeEditDisplayFormat(FTimeFormat, FUse24HourFormat));
  // Past the digits the last item counts (a caret at the end of "07" steps the hours).
  size_t At = size_t(std::clamp<Integer>(Position, 1, cxTimeEditDigitsLength(FTimeFormat))) - 1;
  if (Format[At] == ':' && At + 1 < Format.size()) ++At;
  if (Format[At] == 'H') return tikHour;
  if (Format[At] == 'N') return tikMinute;
  return tikSecond;
}

bool TcxCustomTimeEditProperties::HasDataDisplayFormat(bool AEditing) {
  return TcxCustomMaskEditProperties::HasDataDisplayFormat(AEditing);
}

bool TcxCustomTimeEditProperties::AcceptsEditValue(const Variant& AValue) {
  if (VarIsNull(AValue) || VarIsEmpty(AValue) || AValue.VarType() == varDate || VarIsNumeric(AValue)) return true;
  if (!VarIsStr(AValue)) return false;
  TDateTime Value;
  return TryStrToDateTime(VarToStr(AValue), Value, cxTimeEditFormatSettings());
}

void TcxCustomTimeEditProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue,
                                                      bool AEditing) {
  if (VarIsNull(AEditValue) || VarIsEmpty(AEditValue)) {
    ADisplayValue = Variant(AEditing ? FormatTime(0) : String());
    return;
  }
  if (AEditValue.VarType() != varDate && !VarIsNumeric(AEditValue) && !VarIsStr(AEditValue))
    throw EConvertError(TranslateResourceText(cxSEditTimeConvertError));
  const TFormatSettings Settings = cxTimeEditFormatSettings();
  auto Text = [&](TDateTime AValue) {
    const double DatePart = Int(AValue);
    if (AEditing || (FUseTimeFormatWhenUnfocused && (!FShowDate || DatePart == 0))) return FormatTime(AValue);
    return TimeEditTrimRight(FShowDate && DatePart != 0 ? DateTimeToStr(AValue, Settings) : TimeToStr(AValue, Settings));
  };
  TDateTime Value = 0;
  bool Failed = false;
  if (VarIsStr(AEditValue))
    Failed = !TryStrToDateTime(VarToStr(AEditValue), Value, Settings);
  else
    Value = AEditValue.AsDouble();
  String Shown;
  if (!Failed) {
    try {
      Shown = Text(Value);
    } catch (const Exception&) {
      Failed = true;
    }
  }
  // A text that reads as no date and time shows the present moment.
  if (Failed) Shown = Text(Now());
  ADisplayValue = Variant(Shown);
}

// Typed text is not held against the bounds and reads as midnight when it is no time.
void TcxCustomTimeEditProperties::ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError,
                                                       TcxCustomEdit* AEdit) {
  if (AErrorText.empty()) AErrorText = TranslateResourceText(cxSEditTimeConvertError);
  TcxCustomMaskEditProperties::ValidateDisplayValue(ADisplayValue, AErrorText, AError, AEdit);
}

void TcxCustomTimeEditProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomTimeEditProperties*>(Source);
  if (!S) {
    TcxCustomSpinEditProperties::Assign(Source);
    return;
  }
  TimeEditWithinUpdate(*this, [&] {
    TcxCustomSpinEditProperties::Assign(Source);
    FAutoCorrectHours = S->FAutoCorrectHours;
    SetShowDate(S->FShowDate);
    SetTimeFormat(S->FTimeFormat);
    SetUse24HourFormat(S->FUse24HourFormat);
    SetUseTimeFormatWhenUnfocused(S->FUseTimeFormatWhenUnfocused);
  });
}

TClass TcxCustomTimeEditProperties::GetContainerClass() { return TcxTimeEdit::StaticClass(); }

TcxMaskEditModeClass TcxCustomTimeEditProperties::ModeClassForKind(TcxEditMaskKind) {
  return cxMaskEditModeClass<TcxTimeEditMaskMode>();
}

void TcxTimeEditProperties::PublishProperties(TPublisher<TcxTimeEditProperties>& P) {
  using T = TcxTimeEditProperties;
  P.Property("Alignment", &T::GetAlignment, &T::SetAlignment).Stored(&T::StoresAlignment);
  P.Property("AssignedValues", &T::AssignedValues, [](T& O, TcxTextEditPropertiesValues* V) { O.SetAssignedValues(V); });
  P.Property("AutoCorrectHours", &T::AutoCorrectHours, &T::SetAutoCorrectHours).Default(true);
  P.Property("AutoSelect", &T::AutoSelect, &T::SetAutoSelect).Default(true);
  P.Property("BeepOnError", &T::BeepOnError, &T::SetBeepOnError).Default(false);
  P.Property("Circular", &T::Circular, &T::SetCircular).Default(false);
  P.Property("ClearKey", &T::ClearKey, &T::SetClearKey).Default(0);
  P.Property("HideSelection", &T::HideSelection, &T::SetHideSelection).Default(true);
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Property("ImmediatePost", &T::ImmediatePost, &T::SetImmediatePost).Default(false);
  P.Property("ReadOnly", &T::GetReadOnly, &T::SetReadOnly).Stored(&T::IsReadOnlyStored);
  P.Property("ShowDate", &T::ShowDate, &T::SetShowDate).Default(false);
  P.Property("TimeFormat", &T::TimeFormat, &T::SetTimeFormat).Default(tfHourMinSec);
  P.Property("UseCtrlIncrement", &T::UseCtrlIncrement, &T::SetUseCtrlIncrement).Default(false);
  P.Property("UseLeftAlignmentOnEditing", &T::UseLeftAlignmentOnEditing, &T::SetUseLeftAlignmentOnEditing)
      .Stored(&T::IsUseLeftAlignmentOnEditingStored);
  P.Property("Use24HourFormat", &T::Use24HourFormat, &T::SetUse24HourFormat).Default(true);
  P.Property("UseTimeFormatWhenUnfocused", &T::UseTimeFormatWhenUnfocused, &T::SetUseTimeFormatWhenUnfocused)
      .Default(true);
  P.Property("ValidateOnEnter", &T::ValidateOnEnter, &T::SetValidateOnEnter).Default(true);
  P.Field("OnChange", &T::OnChange);
  P.Field("OnEditValueChanged", &T::OnEditValueChanged);
  P.Field("OnValidate", &T::OnValidate);
}

void cxRegisterTimeEditProperties() {
  TcxRegisteredClasses* Registry = GetEditPropertiesRegistry();
  if (Registry->GetIndexByClass(TcxTimeEditProperties::StaticClass()) < 0)
    Registry->Register(TcxTimeEditProperties::StaticClass(), "TimeEdit|Represents an editor displaying time values");
}


// ---- The editor --------------------------------------------------------------------------------------------------

TcxCustomTimeEdit::TcxCustomTimeEdit(TComponent* AOwner) : TcxCustomSpinEdit(AOwner) { InitializeTimeEdit(); }

TcxCustomTimeEdit::TcxCustomTimeEdit(TComponent* AOwner, bool AIsInplace) : TcxCustomSpinEdit(AOwner, AIsInplace) {
  InitializeTimeEdit();
}

// The settings are of this class only now: the mode follows them.
void TcxCustomTimeEdit::InitializeTimeEdit() {
  UpdateEditorClasses();
  RecreateMode(emkStandard);
}

TTime TcxCustomTimeEdit::Time() {
  TcxCustomTimeEditProperties* P = ActiveProperties();
  TDateTime Value = 0;
  if (Focused()) {
    Value = P->TextToDateTime(GetEditingText(), 0);
  } else {
    const Variant V = GetEditValue();
    if (VarIsStr(V)) {
      if (!TryStrToDateTime(VarToStr(V), Value, cxTimeEditFormatSettings())) Value = 0;
    } else if (V.VarType() == varDate || VarIsNumeric(V)) {
      Value = V.AsDouble();
    }
  }
  return std::fabs(Frac(Value));
}

void TcxCustomTimeEdit::SetTime(TTime Value) {
  SetEditValue(VarFromDateTime(FDatePart + TimeEditSign(FDatePart) * std::fabs(Frac(Value))));
}

Variant TcxCustomTimeEdit::GetValue() {
  TcxCustomTimeEditProperties* P = ActiveProperties();
  if (Focused()) return Variant(double(cxTimeEditTextToSeconds(GetEditingText(), P->TimeFormat(), P->Use24HourFormat())));
  return Variant(double(std::llround(Time() * 86400) % 86400));
}

void TcxCustomTimeEdit::SetValue(const Variant& Value) {
  if (!VarIsNumeric(Value)) return;
  SetTime(Value.AsDouble() / 86400);
}

// The item under the caret moves: hours by 3600 seconds, minutes by 60 (600 fast), seconds by 1
// (10 fast); the designator toggles between the halves of the day in either direction.
bool TcxCustomTimeEdit::NextValue(TcxSpinDirection ADirection, Variant& AValue) {
  TcxCustomTimeEditProperties* P = ActiveProperties();
  const Int64 Seconds = Int64(std::llround(GetValue().AsDouble()));
  const TcxTimeEditItemKind Item = P->ItemAtCaret(GetSelectionStart());
  const bool Fast = ADirection == sdFastDown || ADirection == sdFastUp;
  bool Up = ADirection == sdUp || ADirection == sdFastUp;
  FPMBeforeSpin = Seconds >= 43200;
  double Step = 1;
  switch (Item) {
    case tikHour: Step = 3600; break;
    case tikMinute: Step = Fast ? 600 : 60; break;
    case tikSecond: Step = Fast ? 10 : 1; break;
    case tikDesignator:
      Step = 43200;
      Up = !FPMBeforeSpin;
      break;
  }
  TcxSpinStepRules Rules;
  Rules.ValueType = vtInt;
  Rules.Increment = Rules.LargeIncrement = Step;
  Rules.MinValue = Variant(Int64(0));
  Rules.MaxValue = Variant(Int64(86399));
  Rules.CircularMode = P->GetCircularMode();
  Variant Next;
  if (!cxSpinNextValue(Variant(Seconds), Up ? sdUp : sdDown, Rules, Next)) return false;
  AValue = VarFromDateTime(FDatePart + TimeEditSign(FDatePart) * double(Next.AsInt64()) / 86400);
  return true;
}

// The designator is selected whole; on the digits the second digit of the stepped item.
void TcxCustomTimeEdit::PlaceSelectionAfterSpin(int AStart, int ALength) {
  TcxCustomTimeEditProperties* P = ActiveProperties();
  if (P->ItemAtCaret(AStart) == tikDesignator) {
    String AM, PM;
    cxTimeEditDesignators(AM, PM);
    const String& Shown = FPMBeforeSpin ? AM : PM;
    SetSelection(cxTimeEditDigitsLength(P->TimeFormat()) + 1, int(Utf8Length(Shown)));
    return;
  }
  (void)ALength;
  SetSelection(AStart < 2 ? 1 : AStart <= 4 ? 4 : 7, 1);
}

bool TcxCustomTimeEdit::AcceptCharAt(char32_t& Ch, Integer APosition) {
  TcxCustomTimeEditProperties* P = ActiveProperties();
  const String Before = InnerText();
  std::u32string Text = bx_ui_editors::MaskTextDecode(Before);
  Integer Caret = GetSelectionStart();
  const Integer CaretBefore = Caret;
  if (!cxTimeEditAcceptChar(Text, Caret, Ch, APosition, P->TimeFormat(), P->Use24HourFormat())) return false;
  const String After = bx_ui_editors::MaskTextEncode(Text);
  if (After != Before) SetInnerValue(After);
  if (After != Before || Caret != CaretBefore) {
    SetSelStartQuietly(Caret);
    SetSelLengthQuietly(1);
  }
  return true;
}

// The mask decides what may be typed.
bool TcxCustomTimeEdit::IsValidChar(char32_t) { return true; }

void TcxCustomTimeEdit::PrepareValue(const Variant& ADisplayValue, Variant& AEditValue, bool) {
  String Text;
  try {
    Text = VarToStr(ADisplayValue);
  } catch (const EVariantError&) {
    Text.clear();
  }
  const TDateTime Value = ActiveProperties()->TextToDateTime(Text, FDatePart);
  AEditValue = Value != 0 ? VarFromDateTime(Value) : Variant(0.0);
}

Variant TcxCustomTimeEdit::GetEditingValue() {
  Variant Value;
  PrepareValue(Variant(GetEditingText()), Value, true);
  return Value;
}

void TcxCustomTimeEdit::ApplyEditValue(const Variant& Value, bool AIsUserAction) {
  FDatePart = 0;
  if (!VarIsNull(Value) && ActiveProperties()->AcceptsEditValue(Value)) {
    TDateTime DateTime = 0;
    if (VarIsStr(Value)) {
      if (!TryStrToDateTime(VarToStr(Value), DateTime, cxTimeEditFormatSettings())) DateTime = 0;
    } else if (!VarIsEmpty(Value)) {
      DateTime = Value.AsDouble();
    }
    FDatePart = Int(DateTime);
  }
  TcxCustomSpinEdit::ApplyEditValue(Value, AIsUserAction);
}

// In 12-hour form an empty text goes straight into the inner edit: the mask would turn it into
// a designator-less time.
void TcxCustomTimeEdit::SetInnerEditValue(const Variant& Value) {
  if (!ActiveProperties()->Use24HourFormat() && !VarIsNull(Value)) {
    String Text;
    try {
      Text = VarToStr(Value);
    } catch (const EVariantError&) {
      Text = "?";
    }
    if (Text.empty()) {
      TcxCustomTextEdit::SetInnerEditValue(Value);
      return;
    }
  }
  TcxCustomSpinEdit::SetInnerEditValue(Value);
}

void TcxCustomTimeEdit::ClearEditValue() { SetTime(0); }

// ---- The published editor ------------------------------------------------------------------------------------

TcxTimeEdit::TcxTimeEdit(TComponent* AOwner) : TcxCustomTimeEdit(AOwner) {
  UpdateEditorClasses();
  RecreateMode(emkStandard);
  HandlePropertiesChanged(Properties());
}

void TcxTimeEdit::PublishProperties(TPublisher<TcxTimeEdit>& P) {
  using T = TcxTimeEdit;
  P.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
  P.Property("BeepOnEnter", &T::BeepOnEnter, &T::SetBeepOnEnter).Default(true);
  P.Property("EditValue", [](const T& E) { return const_cast<T&>(E).GetEditValue(); }, [](T& E, Variant V) { E.SetEditValue(V); });
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Property("Properties", &T::Properties, &T::SetProperties);
  P.Property("Style", &T::Style, &T::SetStyle);
  P.Property("StyleDisabled", &T::StyleDisabled, &T::SetStyleDisabled);
  P.Property("StyleFocused", &T::StyleFocused, &T::SetStyleFocused);
  P.Property("StyleHot", &T::StyleHot, &T::SetStyleHot);
  P.Property("Time", [](const T& E) { return double(const_cast<T&>(E).Time()); }, [](T& E, double V) { E.SetTime(V); })
      .Stored(false);
}
