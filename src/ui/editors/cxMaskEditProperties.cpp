// The mask editor's settings: the mask and its kind, the formatting of display values through a
// cached mode without editor, and the validation of texts against the mask and the bounds.

#include "platform/rtl/SysUtils.h"
#include "ui/editors/cxMaskEdit.h"
#include "ui/foundation/cxClasses.h"

TcxCustomMaskEditProperties::TcxCustomMaskEditProperties(TPersistent* AOwner)
    : TcxCustomTextEditProperties(AOwner) {
  FValidateOnEnter = true;
}

TcxCustomMaskEditProperties::~TcxCustomMaskEditProperties() = default;

String TcxCustomMaskEditProperties::EditMask() {
  if (FMaskKind == emkStandard && cxIsBlankMask(FEditMask))
    return FDefaultValuesProvider ? FDefaultValuesProvider->GetDefaultEditMask() : String();
  return FEditMask;
}

void TcxCustomMaskEditProperties::SetEditMask(const String& Value) {
  if (Value == EditMask()) {
    FEditMask = Value;
    return;
  }
  // A mask that does not compile raises here and is not stored.
  std::unique_ptr<TcxMaskEditCustomMode> Probe = ModeClassForKind(FMaskKind)->Create(nullptr, this);
  Probe->CompileMask(Value);
  FEditMask = Value;
  Changed();
}

void TcxCustomMaskEditProperties::SetMaskKind(TcxEditMaskKind Value) {
  if (Value == FMaskKind) return;
  FMaskKind = Value;
  Changed();
}

void TcxCustomMaskEditProperties::SetAlwaysShowBlanksAndLiterals(bool Value) {
  if (Value == FAlwaysShowBlanksAndLiterals) return;
  FAlwaysShowBlanksAndLiterals = Value;
  Changed();
}

void TcxCustomMaskEditProperties::SetCaseInsensitive(bool Value) {
  // Upper and lower case make the case irrelevant.
  FCaseInsensitive = FCharCase != ecNormal ? true : Value;
  Changed();
}

void TcxCustomMaskEditProperties::SetIgnoreMaskBlank(bool Value) {
  if (Value == FIgnoreMaskBlank) return;
  FIgnoreMaskBlank = Value;
  Changed();
}

void TcxCustomMaskEditProperties::SetCharCase(TEditCharCase Value) {
  if (Value != ecNormal) FCaseInsensitive = true;
  TcxCustomTextEditProperties::SetCharCase(Value);
}

void TcxCustomMaskEditProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomMaskEditProperties*>(Source);
  if (!S) {
    TcxCustomTextEditProperties::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    TcxCustomTextEditProperties::Assign(Source);
    SetMaskKind(S->FMaskKind);
    SetEditMask(S->FEditMask);
    SetCaseInsensitive(S->FCaseInsensitive);
    SetIgnoreMaskBlank(S->FIgnoreMaskBlank);
    SetAlwaysShowBlanksAndLiterals(S->FAlwaysShowBlanksAndLiterals);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxCustomMaskEditProperties::Changed() {
  FFormattingMode.reset();
  TcxCustomTextEditProperties::Changed();
}

void TcxCustomMaskEditProperties::MaxLengthChanged() {
  if (!MaskInEffect()) {
    TcxCustomTextEditProperties::MaxLengthChanged();
    return;
  }
  // A mask decides the length itself.
  if (FMaxLengthGuard) return;
  FMaxLengthGuard = true;
  BeginUpdate();
  try {
    SetMaxLength(0);
  } catch (...) {
    FMaxLengthGuard = false;
    EndUpdate();
    throw;
  }
  FMaxLengthGuard = false;
  EndUpdate();
}

int TcxCustomMaskEditProperties::GetFormatOptions() {
  return MaskInEffect() ? 0 : TcxCustomTextEditProperties::GetFormatOptions();
}

TClass TcxCustomMaskEditProperties::GetContainerClass() { return TcxMaskEdit::StaticClass(); }

bool TcxCustomMaskEditProperties::AcceptsEditValue(const Variant& AValue) {
  return MaskInEffect() || TcxCustomTextEditProperties::AcceptsEditValue(AValue);
}

TcxCustomTextEditProperties::TLookupDataFactory TcxCustomMaskEditProperties::GetLookupDataClass() {
  return MaskInEffect() ? nullptr : TcxCustomTextEditProperties::GetLookupDataClass();
}

TcxMaskEditModeClass TcxCustomMaskEditProperties::ModeClassForKind(TcxEditMaskKind AKind) {
  switch (AKind) {
    case emkRegExpr: return cxMaskEditModeClass<TcxMaskEditRegExprMode>();
    case emkRegExprEx: return cxMaskEditModeClass<TcxMaskEditRegExprExMode>();
    default: return cxMaskEditModeClass<TcxMaskEditStandardMode>();
  }
}

TcxMaskEditCustomMode* TcxCustomMaskEditProperties::FormattingMode() {
  const String Mask = EditMask();
  const TcxMaskEditModeClass ModeClass = ModeClassForKind(FMaskKind);
  if (FFormattingMode && FFormattingMode->ClassType() == ModeClass->Class && FFormattingMode->MaskText() == Mask)
    return FFormattingMode.get();
  FFormattingMode = ModeClass->Create(nullptr, this);
  try {
    FFormattingMode->CompileMask(Mask);
  } catch (const EcxMaskEditError&) {
    // A stored mask that does not compile formats nothing (cells show their values as they are).
  }
  return FFormattingMode.get();
}

void TcxCustomMaskEditProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue,
                                                      bool AEditing) {
  if (!MaskInEffect() || (!AEditing && HasDataDisplayFormat(false))) {
    TcxCustomTextEditProperties::PrepareDisplayValue(AEditValue, ADisplayValue, AEditing);
    return;
  }
  String Text;
  try {
    Text = VarToStr(AEditValue);
  } catch (const EVariantError&) {
    Text.clear();
  }
  TcxMaskEditCustomMode* Mode = FormattingMode();
  if (Mode->Kind() != emkStandard) {
    // A stored value is shown as it is: skipping the characters the expression refuses would
    // show another value (123.45 as 12345 under an integer mask).
    ADisplayValue = Variant(Mode->ConformValueText(Text, false));
    return;
  }
  if (AEditing || FAlwaysShowBlanksAndLiterals)
    ADisplayValue = Variant(Mode->ConformText(Text, false));
  else
    ADisplayValue = Variant(Mode->DisplayTextToValue(Text, false));
}

String TcxCustomMaskEditProperties::FormatMaskedValue(const Variant& AEditValue, bool AEditFocused) {
  Variant Display;
  PrepareDisplayValue(AEditValue, Display, AEditFocused);
  String Text = VarToStr(Display);
  if (AEditFocused && MaskInEffect()) {
    TcxMaskEditCustomMode* Mode = FormattingMode();
    if (Mode->Kind() != emkStandard) Text = Mode->ConformValueText(Text, true);
  }
  return Text;
}

void TcxCustomMaskEditProperties::ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError,
                                                       TcxCustomEdit* AEdit) {
  if (!AError && MaskInEffect()) {
    auto* MaskEdit = dynamic_cast<TcxCustomMaskEdit*>(AEdit);
    TcxMaskEditCustomMode* Mode = MaskEdit && MaskEdit->Mode() ? MaskEdit->Mode() : FormattingMode();
    String Text;
    try {
      Text = VarToStr(ADisplayValue);
    } catch (const EVariantError&) {
      Text.clear();
    }
    if (!Mode->AcceptsText(Text)) {
      AError = true;
      AErrorText = TranslateResourceText(scxMaskEditInvalidEditValue);
    }
  }
  // A number outside MinValue..MaxValue is refused by the bounds rules of numeric editors; other
  // texts are not checked (numeric settings check their bounds themselves).
  if (!AError && !IsNumericValueMode() && HasValueBounds()) CheckValueBounds(ADisplayValue, AErrorText, AEdit, AError);
  TcxCustomTextEditProperties::ValidateDisplayValue(ADisplayValue, AErrorText, AError, AEdit);
}

// ---- Published settings -------------------------------------------------------------------------------------

void TcxMaskEditProperties::PublishProperties(TPublisher<TcxMaskEditProperties>& P) {
  using T = TcxMaskEditProperties;
  P.Property("Alignment", &T::GetAlignment, &T::SetAlignment).Stored(&T::StoresAlignment);
  P.Property("AlwaysShowBlanksAndLiterals", &T::AlwaysShowBlanksAndLiterals, &T::SetAlwaysShowBlanksAndLiterals)
      .Default(false);
  P.Property("AssignedValues", &T::AssignedValues, [](T& O, TcxTextEditPropertiesValues* V) { O.SetAssignedValues(V); });
  P.Property("AutoSelect", &T::AutoSelect, &T::SetAutoSelect).Default(true);
  P.Property("BeepOnError", &T::BeepOnError, &T::SetBeepOnError).Default(false);
  P.Property("CaseInsensitive", &T::CaseInsensitive, &T::SetCaseInsensitive).Default(true);
  P.Property("CharCase", &T::CharCase, &T::SetCharCase).Default(ecNormal);
  P.Property("ClearKey", &T::ClearKey, &T::SetClearKey).Default(0);
  P.Property("EchoMode", &T::EchoMode, &T::SetEchoMode).Default(eemNormal);
  P.Property("EditMask", &T::StoredEditMask, &T::SetEditMask);
  P.Property("HideSelection", &T::HideSelection, &T::SetHideSelection).Default(true);
  P.Property("IgnoreMaskBlank", &T::IgnoreMaskBlank, &T::SetIgnoreMaskBlank).Default(false);
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Property("IncrementalSearch", &T::IncrementalSearch, &T::SetIncrementalSearch).Default(true);
  P.Property("LookupItems", &T::LookupItems, [](T& O, TStringList* V) { O.SetLookupItems(V); });
  P.Property("LookupItemsSorted", &T::LookupItemsSorted, &T::SetLookupItemsSorted).Default(false);
  P.Property("MaskKind", &T::MaskKind, &T::SetMaskKind).Default(emkStandard);
  P.Property("MaxLength", &T::MaxLength, &T::SetMaxLength).Stored(&T::IsMaxLengthStored);
  P.Property("OEMConvert", &T::OEMConvert, &T::SetOEMConvert).Default(false);
  P.Property("PasswordChar", [](const T& O) { return Integer(O.PasswordChar()); },
             [](T& O, Integer V) { O.SetPasswordChar(char32_t(V)); })
      .Default(0);
  P.Property("ReadOnly", &T::GetReadOnly, &T::SetReadOnly).Stored(&T::IsReadOnlyStored);
  P.Property("UseLeftAlignmentOnEditing", &T::UseLeftAlignmentOnEditing, &T::SetUseLeftAlignmentOnEditing)
      .Stored(&T::IsUseLeftAlignmentOnEditingStored);
  P.Property("ValidateOnEnter", &T::ValidateOnEnter, &T::SetValidateOnEnter).Default(true);
  P.Field("OnChange", &T::OnChange);
  P.Field("OnEditValueChanged", &T::OnEditValueChanged);
  P.Field("OnNewLookupDisplayText", &T::OnNewLookupDisplayText);
  P.Field("OnValidate", &T::OnValidate);
}

void cxRegisterMaskEditProperties() {
  TcxRegisteredClasses* Registry = GetEditPropertiesRegistry();
  if (Registry->GetIndexByClass(TcxMaskEditProperties::StaticClass()) < 0)
    Registry->Register(TcxMaskEditProperties::StaticClass(), "MaskEdit|Represents a generic masked edit control.");
}

