// The text editor's settings: text behaviour, display and edit formats with numeric bounds, the
// lookup items, the editing style, the conversion of a value to its display or edit text, and
// the number text routines.

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FMTBcd.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/editors/cxTextEditInternal.h"

namespace {

// Runs a step inside one update of the settings: they notify once, at the end.
template <class TStep>
void WithinUpdate(TcxCustomEditProperties& AProperties, TStep&& AStep) {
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

// ---- Number text routines ----------------------------------------------------------------------------------

bool IsDigitChar(char32_t C) { return C >= U'0' && C <= U'9'; }

String RemoveThousandSeparators(const String& AText) {
  const char Separator = FormatSettings().ThousandSeparator;
  String Result;
  Result.reserve(AText.size());
  for (char C : AText)
    if (C != Separator || Separator == 0) Result += C;
  return Result;
}

void SplitOffExponent(String& AText, String& AExponent) {
  const size_t P = AText.find_first_of("Ee");
  if (P == String::npos) {
    AExponent.clear();
    return;
  }
  AExponent = AText.substr(P);
  AText.erase(P);
}

String AddThousandSeparators(const String& AText) {
  const size_t First = AText.find_first_not_of(' ');
  if (First == String::npos) return AText;
  const size_t Last = AText.find_last_not_of(' ');
  const String Leading = AText.substr(0, First), Trailing = AText.substr(Last + 1);
  String Number = AText.substr(First, Last - First + 1), Exponent;
  SplitOffExponent(Number, Exponent);
  Number = RemoveThousandSeparators(Number);
  const char Separator = FormatSettings().ThousandSeparator;
  size_t End = Number.find(FormatSettings().DecimalSeparator);
  if (End == String::npos) End = Number.size();
  // Walk leftwards from the decimal separator through the digits.
  String Grouped;
  int Digits = 0;
  size_t I = End;
  while (I > 0 && IsDigitChar(char32_t(Number[I - 1]))) {
    if (Digits > 0 && Digits % 3 == 0 && Separator) Grouped.insert(Grouped.begin(), Separator);
    Grouped.insert(Grouped.begin(), Number[I - 1]);
    ++Digits;
    --I;
  }
  return Leading + Number.substr(0, I) + Grouped + Number.substr(End) + Exponent + Trailing;
}

bool TcxCustomTextEditProperties::IsFloatText(const String& AText) {
  double Value;
  return TryStrToFloat(RemoveThousandSeparators(AText), Value, FormatSettings());
}

// ---- Assigned values -----------------------------------------------------------------------------------------

void TcxTextEditPropertiesValues::PublishProperties(TPublisher<TcxTextEditPropertiesValues>& P) {
  using T = TcxTextEditPropertiesValues;
  P.Property("DisplayFormat", &T::DisplayFormat, &T::SetDisplayFormat).Stored(&T::IsDisplayFormatStored);
  P.Property("EditFormat", &T::EditFormat, &T::SetEditFormat).Stored(&T::IsEditFormatStored);
  P.Property("MaxLength", &T::MaxLength, &T::SetMaxLength).Stored(false);
  P.Property("MaxValue", &T::MaxValue, &T::SetMaxValue).Stored(&T::IsMaxValueStored);
  P.Property("MinValue", &T::MinValue, &T::SetMinValue).Stored(&T::IsMinValueStored);
}

TcxCustomTextEditProperties* TcxTextEditPropertiesValues::TextProperties() const {
  return dynamic_cast<TcxCustomTextEditProperties*>(FOwner);
}

void TcxTextEditPropertiesValues::SetDisplayFormat(bool Value) {
  if (FDisplayFormat == Value) return;
  FDisplayFormat = Value;
  Changed();
}

void TcxTextEditPropertiesValues::SetEditFormat(bool Value) {
  if (FEditFormat == Value) return;
  FEditFormat = Value;
  Changed();
}

void TcxTextEditPropertiesValues::SetMaxLength(bool Value) {
  if (FMaxLength == Value) return;
  FMaxLength = Value;
  if (TcxCustomTextEditProperties* P = TextProperties()) P->MaxLengthChanged();
}

void TcxTextEditPropertiesValues::SetMaxValue(bool Value) {
  if (FMaxValue == Value) return;
  FMaxValue = Value;
  Changed();
}

void TcxTextEditPropertiesValues::SetMinValue(bool Value) {
  if (FMinValue == Value) return;
  FMinValue = Value;
  Changed();
}

void TcxTextEditPropertiesValues::RestoreDefaults() {
  BeginUpdate();
  try {
    TcxCustomEditPropertiesValues::RestoreDefaults();
    SetDisplayFormat(false);
    SetEditFormat(false);
    SetMaxLength(false);
    SetMaxValue(false);
    SetMinValue(false);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxTextEditPropertiesValues::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxTextEditPropertiesValues*>(Source);
  if (!S) {
    TcxCustomEditPropertiesValues::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    TcxCustomEditPropertiesValues::Assign(Source);
    SetDisplayFormat(S->FDisplayFormat);
    SetEditFormat(S->FEditFormat);
    SetMaxLength(S->FMaxLength);
    SetMaxValue(S->FMaxValue);
    SetMinValue(S->FMinValue);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxTextEditPropertiesValues::DefineProperties(TFiler* Filer) {
  TcxCustomEditPropertiesValues::DefineProperties(Filer);
}

// A flag is stored only where the owner's value cannot tell it: the value equals its unset
// state and the owner publishes the property.
bool TcxTextEditPropertiesValues::IsDisplayFormatStored() {
  TcxCustomTextEditProperties* P = TextProperties();
  return FDisplayFormat && P && P->IsDisplayFormatStored() && P->DisplayFormat().empty() &&
         GetPropInfo(P, "DisplayFormat") != nullptr;
}

bool TcxTextEditPropertiesValues::IsEditFormatStored() {
  TcxCustomTextEditProperties* P = TextProperties();
  return FEditFormat && P && P->EditFormat().empty() && GetPropInfo(P, "EditFormat") != nullptr;
}

bool TcxTextEditPropertiesValues::IsMaxValueStored() {
  TcxCustomTextEditProperties* P = TextProperties();
  return FMaxValue && P && P->MaxValue() == 0 && GetPropInfo(P, "MaxValue") != nullptr;
}

bool TcxTextEditPropertiesValues::IsMinValueStored() {
  TcxCustomTextEditProperties* P = TextProperties();
  return FMinValue && P && P->MinValue() == 0 && GetPropInfo(P, "MinValue") != nullptr;
}

// ---- TcxCustomTextEditProperties --------------------------------------------------------------------------------

TcxCustomTextEditProperties::TcxCustomTextEditProperties(TPersistent* AOwner) : TcxCustomEditProperties(AOwner) {
  FAssignedValues.reset(static_cast<TcxCustomEditPropertiesValues*>(GetAssignedValuesClass()->CreateInstance(this)));
  FLookupItems = std::make_unique<TStringList>();
  FLookupItems->SetOnChange(TNotifyEvent(this, &TcxCustomTextEditProperties::HandleLookupItemsChange));
  GetFormatController().AddListener(this);
  cxRegisterTextEditProperties();
}

TcxCustomTextEditProperties::~TcxCustomTextEditProperties() {
  // A controller already stopped is not made again only to forget this one.
  if (TcxFormatController* Formats = FindFormatController()) Formats->RemoveListener(this);
  FLookupItems->SetOnChange(TNotifyEvent());
  FLookupItems.reset();
}

void TcxCustomTextEditProperties::DefineProperties(TFiler* Filer) {
  TcxCustomEditProperties::DefineProperties(Filer);
  // Older form data told an assigned display format this way.
  Filer->DefineProperty(
      "IsDisplayFormatAssigned", [this](TReader* R) { AssignedValues()->SetDisplayFormat(R->ReadBoolean()); },
      nullptr, false);
}

void TcxCustomTextEditProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomTextEditProperties*>(Source);
  if (!S) {
    TcxCustomEditProperties::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    TcxCustomEditProperties::Assign(Source);
    SetCharCase(S->FCharCase);
    SetEchoMode(S->FEchoMode);
    FFixedListSelection = S->FFixedListSelection;
    SetHideCursor(S->FHideCursor);
    SetHideSelection(S->FHideSelection);
    SetImmediateUpdateText(S->FImmediateUpdateText);
    SetIncrementalSearch(S->FIncrementalSearch);
    SetWholeTextLookup(S->FWholeTextLookup);
    FLookupItems->SetSorted(false);
    FLookupItems->Assign(*S->FLookupItems);
    FLookupItems->SetSorted(S->FLookupItems->Sorted());
    TcxTextEditPropertiesValues* Own = AssignedValues();
    TcxTextEditPropertiesValues* Theirs = S->AssignedValues();
    Own->SetDisplayFormat(false);
    if (Theirs->DisplayFormat()) SetDisplayFormat(S->FDisplayFormat);
    Own->SetEditFormat(false);
    if (Theirs->EditFormat()) SetEditFormat(S->FEditFormat);
    Own->SetMaxLength(false);
    if (Theirs->MaxLength()) SetMaxLength(S->FMaxLength);
    Own->SetMaxValue(false);
    if (Theirs->MaxValue()) SetMaxValue(S->FMaxValue);
    Own->SetMinValue(false);
    if (Theirs->MinValue()) SetMinValue(S->FMinValue);
    SetOEMConvert(S->FOEMConvert);
    SetImeMode(S->FImeMode);
    SetImeName(S->FImeName);
    SetPasswordChar(S->FPasswordChar);
    SetUseDisplayFormatWhenEditing(S->FUseDisplayFormatWhenEditing);
    OnNewLookupDisplayText = S->OnNewLookupDisplayText;
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxCustomTextEditProperties::AlignmentChanged(TObject* Sender) {
  WithinUpdate(*this, [&] { TcxCustomEditProperties::AlignmentChanged(Sender); });
}

void TcxCustomTextEditProperties::SetAlignment(TcxEditAlignment* Value) {
  WithinUpdate(*this, [&] { TcxCustomEditProperties::SetAlignment(Value); });
}

TcxCustomEditViewDataClass TcxCustomTextEditProperties::GetViewDataClass() {
  return cxEditViewDataClass<TcxCustomTextEditViewData>();
}

TClass TcxCustomTextEditProperties::GetContainerClass() { return TcxTextEdit::StaticClass(); }
TClass TcxCustomTextEditProperties::GetViewInfoClass() { return TcxCustomTextEditViewInfo::StaticClass(); }

String TcxCustomTextEditProperties::GetInvalidInputTextOf(int AKind) {
  if (AKind == 1) return TranslateResourceText("Value out of bounds");
  return GetInvalidInputText();
}

bool TcxCustomTextEditProperties::CompareDisplayValues(const Variant& AValue1, const Variant& AValue2) {
  return GetValueDisplayText(AValue1, true, true) == GetValueDisplayText(AValue2, true, true);
}

// ---- Writers and readers ---------------------------------------------------------------------------------------

void TcxCustomTextEditProperties::SetCharCase(TEditCharCase Value) {
  if (FCharCase == Value) return;
  FCharCase = Value;
  Changed();
}

void TcxCustomTextEditProperties::SetEchoMode(TcxEditEchoMode Value) {
  if (FEchoMode == Value) return;
  FEchoMode = Value;
  Changed();
}

void TcxCustomTextEditProperties::SetFixedListSelection(bool Value) {
  if (FFixedListSelection == Value) return;
  FFixedListSelection = Value;
  if (GetEditingStyle() == esFixedList) Changed();
}

void TcxCustomTextEditProperties::SetHideCursor(bool Value) {
  if (FHideCursor == Value) return;
  FHideCursor = Value;
  Changed();
}

void TcxCustomTextEditProperties::SetHideSelection(bool Value) {
  if (FHideSelection == Value) return;
  FHideSelection = Value;
  Changed();
}

void TcxCustomTextEditProperties::SetImeMode(TImeMode Value) {
  if (FImeMode == Value) return;
  FImeMode = Value;
  Changed();
}

void TcxCustomTextEditProperties::SetImeName(const TImeName& Value) {
  if (FImeName == Value) return;
  FImeName = Value;
  Changed();
}

void TcxCustomTextEditProperties::SetIncrementalSearch(bool Value) {
  if (FIncrementalSearch == Value) return;
  FIncrementalSearch = Value;
  Changed();
}

void TcxCustomTextEditProperties::SetWholeTextLookup(bool Value) {
  if (FWholeTextLookup == Value) return;
  FWholeTextLookup = Value;
  Changed();
}

void TcxCustomTextEditProperties::SetOEMConvert(bool Value) {
  if (FOEMConvert == Value) return;
  FOEMConvert = Value;
  Changed();
}

void TcxCustomTextEditProperties::SetPasswordChar(char32_t Value) {
  if (FPasswordChar == Value) return;
  FPasswordChar = Value;
  Changed();
}

void TcxCustomTextEditProperties::SetUseDisplayFormatWhenEditing(bool Value) {
  if (FUseDisplayFormatWhenEditing == Value) return;
  FUseDisplayFormatWhenEditing = Value;
  Changed();
}

String TcxCustomTextEditProperties::DisplayFormat() {
  if (AssignedValues()->DisplayFormat()) return FDisplayFormat;
  if (FDefaultValuesProvider) {
    const String S = FDefaultValuesProvider->GetDefaultDisplayFormat();
    if (!S.empty()) return S;
  }
  return GetClassDisplayFormat();
}

void TcxCustomTextEditProperties::SetDisplayFormat(const String& Value) {
  if (AssignedValues()->DisplayFormat() && Value == FDisplayFormat) return;
  WithinUpdate(*this, [&] {
    AssignedValues()->SetDisplayFormat(true);
    FDisplayFormat = Value;
  });
}

String TcxCustomTextEditProperties::EditFormat() {
  bool IsCurrency, IsDataText;
  String Format;
  GetEditFormatInfo(IsCurrency, IsDataText, Format, nullptr);
  return Format;
}

void TcxCustomTextEditProperties::SetEditFormat(const String& Value) {
  if (AssignedValues()->EditFormat() && Value == FEditFormat) return;
  WithinUpdate(*this, [&] {
    AssignedValues()->SetEditFormat(true);
    FEditFormat = Value;
  });
}

int TcxCustomTextEditProperties::MaxLength() {
  return AssignedValues()->MaxLength() ? FMaxLength : DefaultMaxLength();
}

void TcxCustomTextEditProperties::SetMaxLength(int Value) {
  if (Value < 0) Value = 0;
  if (AssignedValues()->MaxLength() && Value == FMaxLength) return;
  // The flag first, so that its notice already sees the new length.
  FMaxLength = Value;
  if (AssignedValues()->MaxLength())
    MaxLengthChanged();
  else
    AssignedValues()->SetMaxLength(true);
}

int TcxCustomTextEditProperties::DefaultMaxLength() {
  return FDefaultValuesProvider ? FDefaultValuesProvider->GetDefaultMaxLength() : 0;
}

double TcxCustomTextEditProperties::MaxValue() {
  if (AssignedValues()->MaxValue()) return FMaxValue;
  return FDefaultValuesProvider ? FDefaultValuesProvider->GetDefaultMaxValue() : 0.0;
}

void TcxCustomTextEditProperties::SetMaxValue(double Value) {
  if (AssignedValues()->MaxValue() && Value == FMaxValue) return;
  WithinUpdate(*this, [&] {
    AssignedValues()->SetMaxValue(true);
    FMaxValue = Value;
  });
}

double TcxCustomTextEditProperties::MinValue() {
  if (AssignedValues()->MinValue()) return FMinValue;
  return FDefaultValuesProvider ? FDefaultValuesProvider->GetDefaultMinValue() : 0.0;
}

void TcxCustomTextEditProperties::SetMinValue(double Value) {
  if (AssignedValues()->MinValue() && Value == FMinValue) return;
  WithinUpdate(*this, [&] {
    AssignedValues()->SetMinValue(true);
    FMinValue = Value;
  });
}

TcxTextEditViewStyle TcxCustomTextEditProperties::ViewStyle() {
  if (FButtonsViewStyle == bvsButtonsOnly) return vsButtonsOnly;
  if (FButtonsViewStyle == bvsButtonsAutoWidth) return vsButtonsAutoWidth;
  return FHideCursor ? vsHideCursor : vsNormal;
}

void TcxCustomTextEditProperties::SetViewStyle(TcxTextEditViewStyle Value) {
  static const TcxEditButtonsViewStyle Buttons[] = {bvsNormal, bvsNormal, bvsButtonsOnly, bvsButtonsAutoWidth};
  WithinUpdate(*this, [&] {
    SetButtonsViewStyle(Buttons[Value]);
    SetHideCursor(Value != vsNormal);
  });
}

bool TcxCustomTextEditProperties::TypingSearchesList() {
  const int Style = GetEditingStyle();
  return (Style == esEdit && FIncrementalSearch) || Style == esEditList || Style == esFixedList;
}

// ---- Values and texts --------------------------------------------------------------------------------------------

void TcxCustomTextEditProperties::FormatChanged() {
  FFormatChanging = true;
  try {
    Changed();
  } catch (...) {
    FFormatChanging = false;
    throw;
  }
  FFormatChanging = false;
}

void TcxCustomTextEditProperties::FormatEditValue(const Variant& AValue, bool AEditMode, Variant& ATextValue) {
  if (AcceptsEditValue(AValue)) {
    PrepareDisplayValue(AValue, ATextValue, AEditMode);
  } else if (AValue.VarType() == varDate) {
    ATextValue = Variant(DateTimeToStr(VarToDateTime(AValue)));
  } else {
    ATextValue = Variant(VarToStr(AValue));
  }
}

String TcxCustomTextEditProperties::GetValueDisplayText(const Variant& AEditValue, bool, bool AIsInplace) {
  String Text;
  if (IsDataDisplayTextMode()) {
    Text = VarToStr(AEditValue);
  } else {
    const bool EditMode = !AIsInplace && !HasSeparateDisplayText();
    Variant Value;
    FormatEditValue(AEditValue, EditMode, Value);
    Text = VarToStr(Value);
  }
  TransformDisplayText(Text);
  return Text;
}

bool TcxCustomTextEditProperties::AcceptsEditValue(const Variant& AValue) {
  if (VarIsNull(AValue) || !VarIsStr(AValue)) return true;
  Variant Value = AValue;
  return AcceptTextValue(Value);
}

void TcxCustomTextEditProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue,
                                                      bool AEditing) {
  if (!IsNumericValueMode()) {
    if (AEditValue.VarType() == varString) ADisplayValue = AEditValue;  // one copy of a long text, not two
    else ADisplayValue = Variant(VarToStr(AEditValue));
    return;
  }
  if (VarIsNull(AEditValue) || VarIsEmpty(AEditValue) || (VarIsStr(AEditValue) && VarToStr(AEditValue).empty())) {
    ADisplayValue = Variant(String());
    return;
  }
  if (!VarIsNumeric(AEditValue) && !VarIsStr(AEditValue))
    throw EConvertError(TranslateResourceText("Could not convert to numeric value"));
  auto AsDouble = [&]() -> double {
    if (!VarIsStr(AEditValue)) return AEditValue.AsDouble();
    double D;
    if (!TryStrToFloat(RemoveThousandSeparators(VarToStr(AEditValue)), D, FormatSettings()))
      throw EConvertError(TranslateResourceText("Could not convert to numeric value"));
    return D;
  };
  if (!AEditing) {
    const String Format = DisplayFormat();
    ADisplayValue = Variant(Format.empty() ? VarToStr(AEditValue) : FormatFloat(Format, AsDouble(), FormatSettings()));
    return;
  }
  bool IsCurrency, IsDataText;
  String Format;
  GetEditFormatInfo(IsCurrency, IsDataText, Format, nullptr);
  const int Precision = FDefaultValuesProvider ? FDefaultValuesProvider->GetDefaultPrecision() : 15;
  const String Text = VarToStr(AEditValue);
  TBcd Bcd;
  if (IsCurrency) {
    if (!TryStrToBcd(RemoveThousandSeparators(Text), Bcd, FormatSettings())) {
      ADisplayValue = Variant(Text);
      return;
    }
    ADisplayValue = Variant(FloatToStrF(BcdToDouble(Bcd), ffFixed, Precision, FormatSettings().CurrencyDecimals,
                                        FormatSettings()));
    return;
  }
  if (!Format.empty()) {
    ADisplayValue = Variant(FormatFloat(Format, AsDouble(), FormatSettings()));
    return;
  }
  String Result = TryStrToBcd(RemoveThousandSeparators(Text), Bcd, FormatSettings())
                      ? FloatToStrF(BcdToDouble(Bcd), ffGeneral, Precision, 0, FormatSettings())
                      : FloatToStrF(AsDouble(), ffGeneral, Precision, 0, FormatSettings());
  if (UsesThousandSeparators(true)) Result = AddThousandSeparators(Result);
  ADisplayValue = Variant(Result);
}

void TcxCustomTextEditProperties::ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError,
                                                       TcxCustomEdit* AEdit) {
  if (IsNumericValueMode() && HasValueBounds()) CheckValueBounds(ADisplayValue, AErrorText, AEdit, AError);
  TcxCustomEditProperties::ValidateDisplayValue(ADisplayValue, AErrorText, AError, AEdit);
}

bool TcxCustomTextEditProperties::IsValueBoundChecked(int AKind) {
  const double Max = MaxValue(), Min = MinValue();
  if (Max > Min) return true;
  if (Max < Min) {
    const bool MinAssigned = AssignedValues()->MinValue(), MaxAssigned = AssignedValues()->MaxValue();
    if (MinAssigned != MaxAssigned) return AKind == 0 ? MinAssigned : MaxAssigned;
  }
  return false;
}

bool TcxCustomTextEditProperties::HasValueBounds() {
  const double Max = MaxValue(), Min = MinValue();
  if (Max > Min) return true;
  return Max < Min && AssignedValues()->MinValue() != AssignedValues()->MaxValue();
}

void TcxCustomTextEditProperties::CheckValueBounds(Variant& ADisplayValue, String& AErrorText, TcxCustomEdit* AEdit,
                                                   bool& AError) {
  Variant Value = ADisplayValue;
  if (AEdit) AEdit->PrepareValue(ADisplayValue, Value, AEdit->Focused());
  double D;
  if (VarIsNumeric(Value) || Value.VarType() == varDate) {
    D = Value.AsDouble();
  } else if (VarIsStr(Value)) {
    if (!TryStrToFloat(RemoveThousandSeparators(VarToStr(Value)), D, FormatSettings())) return;
  } else {
    return;
  }
  if ((IsValueBoundChecked(0) && D < MinValue()) || (IsValueBoundChecked(1) && D > MaxValue())) {
    AError = true;
    AErrorText = GetInvalidInputTextOf(1);
  }
}

void TcxCustomTextEditProperties::HandleLookupItemsChange(TObject*) {
  FLookupIndex.reset();
  Changed();
}

bool TcxCustomTextEditProperties::IsLookupItem(const String& AText) { return FindLookupItem(AText) >= 0; }

Integer TcxCustomTextEditProperties::FindLookupItem(const String& AText) {
  if (FLookupItems->UpdateCount() > 0) {
    // Changes inside an update bracket are told only at its end: no index meanwhile.
    for (Integer I = 0; I < FLookupItems->Count(); ++I)
      if (AnsiSameText(FLookupItems->Get(I), AText)) return I;
    return -1;
  }
  if (!FLookupIndex) FLookupIndex = std::make_unique<bx_ui_editors::TLookupItemsIndex>(*FLookupItems);
  return FLookupIndex->FindText(AText);
}

Integer TcxCustomTextEditProperties::FindLookupPrefix(const String& APrefix, Integer AStart) {
  if (FLookupItems->UpdateCount() > 0) {
    const size_t Count = Utf8Length(APrefix);
    if (Count == 0) return -1;
    for (Integer I = std::max<Integer>(AStart, 0); I < FLookupItems->Count(); ++I) {
      const String Item = FLookupItems->Get(I);
      if (AnsiSameText(Item.substr(0, Utf8ByteOffset(Item, Count)), APrefix) && Utf8Length(Item) >= Count) return I;
    }
    return -1;
  }
  if (!FLookupIndex) FLookupIndex = std::make_unique<bx_ui_editors::TLookupItemsIndex>(*FLookupItems);
  return FLookupIndex->FindPrefix(APrefix, AStart);
}

namespace {
TcxCustomTextEditLookupData* MakeTextEditLookupData(TcxCustomTextEdit* AEdit) {
  return new TcxCustomTextEditLookupData(AEdit);
}
}  // namespace

TcxCustomTextEditProperties::TLookupDataFactory TcxCustomTextEditProperties::GetLookupDataClass() {
  return &MakeTextEditLookupData;
}

void TcxCustomTextEditProperties::GetEditFormatInfo(bool& AIsCurrency, bool& AIsDataText, String& AFormat,
                                                    TcxCustomEdit*) {
  AIsCurrency = AIsDataText = false;
  AFormat.clear();
  if (AssignedValues()->EditFormat()) {
    AFormat = FEditFormat;
    return;
  }
  IcxEditDefaultValuesProvider* Provider = FDefaultValuesProvider;
  if (Provider && Provider->IsDisplayTextHandlerDefined()) {
    AIsDataText = true;
    return;
  }
  if (Provider) {
    const String S = Provider->GetDefaultEditFormat();
    if (!S.empty()) {
      AFormat = S;
      return;
    }
  }
  if (AssignedValues()->DisplayFormat())
    AFormat = FDisplayFormat;
  else if (Provider)
    AFormat = Provider->GetDefaultDisplayFormat();
  if (AFormat.empty()) AIsCurrency = !(GetFormatOptions() & efoCurrency) && Provider && Provider->GetDefaultIsCurrency();
  if (!FUseDisplayFormatWhenEditing) AFormat.clear();
}

void TcxCustomTextEditProperties::TransformDisplayText(String& AText) {
  if (FEchoMode == eemPassword) {
    String Echo;
    const String C = Utf8Encode(FPasswordChar ? FPasswordChar : U'*');
    for (size_t N = Utf8Length(AText); N > 0; --N) Echo += C;
    AText = Echo;
  } else if (FCharCase == ecUpperCase) {
    AText = AnsiUpperCase(AText);
  } else if (FCharCase == ecLowerCase) {
    AText = AnsiLowerCase(AText);
  }
}

bool TcxCustomTextEditProperties::AcceptTextValue(Variant& AValue) {
  // A text value is read where it is: a long text is copied only when the case changes it.
  const bool Plain = AValue.VarType() == varString;
  const String Converted = Plain ? String() : VarToStr(AValue);
  const String& Text = Plain ? AValue.StringRef() : Converted;
  if (Text.empty()) return true;
  const int Style = GetEditingStyle();
  if ((Style == esEditList || Style == esFixedList) && HasLookupData() && !IsLookupItem(Text)) return false;
  if (FCharCase == ecUpperCase)
    AValue = Variant(AnsiUpperCase(Text));
  else if (FCharCase == ecLowerCase)
    AValue = Variant(AnsiLowerCase(Text));
  else if (!Plain)
    AValue = Variant(Text);
  return true;
}

// ---- Published settings ------------------------------------------------------------------------------------------

void TcxTextEditProperties::PublishProperties(TPublisher<TcxTextEditProperties>& P) {
  using T = TcxTextEditProperties;
  P.Property("Alignment", &T::GetAlignment, &T::SetAlignment).Stored(&T::StoresAlignment);
  P.Property("AssignedValues", &T::AssignedValues, [](T& O, TcxTextEditPropertiesValues* V) { O.SetAssignedValues(V); });
  P.Property("AutoSelect", &T::AutoSelect, &T::SetAutoSelect).Default(true);
  P.Property("BeepOnError", &T::BeepOnError, &T::SetBeepOnError).Default(false);
  P.Property("CharCase", &T::CharCase, &T::SetCharCase).Default(ecNormal);
  P.Property("ClearKey", &T::ClearKey, &T::SetClearKey).Default(0);
  P.Property("EchoMode", &T::EchoMode, &T::SetEchoMode).Default(eemNormal);
  P.Property("HideSelection", &T::HideSelection, &T::SetHideSelection).Default(true);
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Property("IncrementalSearch", &T::IncrementalSearch, &T::SetIncrementalSearch).Default(true);
  P.Property("LookupItems", &T::LookupItems, [](T& O, TStringList* V) { O.SetLookupItems(V); });
  P.Property("LookupItemsSorted", &T::LookupItemsSorted, &T::SetLookupItemsSorted).Default(false);
  P.Property("MaxLength", &T::MaxLength, &T::SetMaxLength).Stored(&T::IsMaxLengthStored);
  P.Property("OEMConvert", &T::OEMConvert, &T::SetOEMConvert).Default(false);
  P.Property("PasswordChar", [](const T& O) { return Integer(O.PasswordChar()); },
             [](T& O, Integer V) { O.SetPasswordChar(char32_t(V)); })
      .Default(0);
  P.Property("ReadOnly", &T::GetReadOnly, &T::SetReadOnly).Stored(&T::IsReadOnlyStored);
  P.Property("UseLeftAlignmentOnEditing", &T::UseLeftAlignmentOnEditing, &T::SetUseLeftAlignmentOnEditing)
      .Stored(&T::IsUseLeftAlignmentOnEditingStored);
  P.Property("ValidateOnEnter", &T::ValidateOnEnter, &T::SetValidateOnEnter).Default(false);
  P.Field("OnChange", &T::OnChange);
  P.Field("OnEditValueChanged", &T::OnEditValueChanged);
  P.Field("OnNewLookupDisplayText", &T::OnNewLookupDisplayText);
  P.Field("OnValidate", &T::OnValidate);
}

void cxRegisterTextEditProperties() {
  TcxRegisteredClasses* Registry = GetEditPropertiesRegistry();
  if (Registry->GetIndexByClass(TcxTextEditProperties::StaticClass()) < 0)
    Registry->Register(TcxTextEditProperties::StaticClass(), "TextEdit|Represents a single line text editor");
}

