// Field objects: values of the data set's active row, texts per field class, field lists,
// field definitions and query parameters.

#include <algorithm>
#include <cmath>

#include "platform/db/DB.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FMTBcd.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SqlTimSt.h"
#include "platform/rtl/SysUtils.h"

String ExtractFieldName(const String& AFields, size_t& APos) {
  const size_t start = std::min(APos, AFields.size());
  size_t end = start;
  while (end < AFields.size() && AFields[end] != ';') ++end;
  String name = Trim(AFields.substr(start, end - start));
  APos = end < AFields.size() ? end + 1 : end;
  return name;
}

String FieldTypeName(TFieldType AType) {
  String name = GetEnumName(EnumTypeInfo<TFieldType>(), Integer(AType));
  return name.size() > 2 ? name.substr(2) : name;
}

// ---- TField -------------------------------------------------------------------------------------

void TField::PublishProperties(TPublisher<TField>& P) {
  P.Property("FieldName", &TField::FieldName, &TField::SetFieldName);
  P.Property("Required", &TField::Required, &TField::SetRequired).Default(false);
  P.Property("ReadOnly", &TField::ReadOnly, &TField::SetReadOnly).Default(false);
  P.Property("Visible", &TField::Visible, &TField::SetVisible).Default(true);
  P.Property("DisplayWidth", &TField::DisplayWidth, &TField::SetDisplayWidth);
  P.Property("EditMask", &TField::EditMask, &TField::SetEditMask);
  P.Property("Origin", &TField::Origin, &TField::SetOrigin);
  P.Property("KeyFields", &TField::KeyFields, &TField::SetKeyFields);
  P.Property("LookupKeyFields", &TField::LookupKeyFields, &TField::SetLookupKeyFields);
  P.Property("LookupResultField", &TField::LookupResultField, &TField::SetLookupResultField);
  P.Property("LookupDataSet", &TField::LookupDataSet, &TField::SetLookupDataSet);
  P.Property("Lookup", &TField::Lookup, &TField::SetLookup).Default(false);
}

TField::TField(TComponent* AOwner) : TComponent(AOwner) {}

TField::~TField() {
  if (FDataSet) {
    if (FFieldKind == fkAggregate)
      FDataSet->AggFields()->Remove(this);
    else
      FDataSet->Fields()->Remove(this);
    FDataSet = nullptr;
  }
}

void TField::SetDataSet(TDataSet* ADataSet) {
  if (ADataSet == FDataSet) return;
  if (FDataSet) FDataSet->CheckInactive();
  if (ADataSet) ADataSet->CheckInactive();
  if (FDataSet) (FFieldKind == fkAggregate ? FDataSet->AggFields() : FDataSet->Fields())->Remove(this);
  FDataSet = ADataSet;
  if (FDataSet) (FFieldKind == fkAggregate ? FDataSet->AggFields() : FDataSet->Fields())->Add(this);
}

void TField::SetFieldName(const String& AValue) {
  if (FDataSet) FDataSet->CheckInactive();
  FFieldName = AValue;
}

void TField::SetFieldKind(TFieldKind AValue) {
  if (FFieldKind == AValue) return;
  if (FDataSet) FDataSet->CheckInactive();
  FFieldKind = AValue;
}

Integer TField::Index() const {
  if (!FDataSet) return -1;
  return (FFieldKind == fkAggregate ? FDataSet->AggFields() : FDataSet->Fields())->IndexOf(this);
}

Integer TField::DisplayWidth() const {
  if (FDisplayWidth > 0) return FDisplayWidth;
  switch (FDataType) {
    case ftString: case ftWideString: case ftFixedChar: case ftFixedWideChar: case ftGuid:
      return FSize > 0 ? FSize : 20;
    default:
      return 10;
  }
}

void TField::SetLookupDataSet(TDataSet* AValue) {
  if (AValue == FLookupDataSet) return;
  if (FLookupDataSet) FLookupDataSet->RemoveFreeNotification(this);
  FLookupDataSet = AValue;
  if (FLookupDataSet) FLookupDataSet->FreeNotification(this);
}

void TField::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FLookupDataSet) FLookupDataSet = nullptr;
}

Variant TField::GetValue() const { return FDataSet ? FDataSet->FieldValue(this) : Null(); }

bool TField::IsNull() const {
  Variant v = GetValue();
  return v.IsNull() || v.IsEmpty();
}

void TField::SetValue(const Variant& AValue) {
  if (!FDataSet) throw EDatabaseError("Field '" + DisplayName() + "' has no dataset");
  FDataSet->SetFieldValue(this, AValue);
}

void TField::ConvertError(const String& AText) const {
  throw EDatabaseError("'" + AText + "' is not a valid value for field '" + DisplayName() + "'");
}

String TField::GetAsString() const { return GetText(false); }

void TField::SetAsStringImpl(const String& AValue) {
  if (AValue.empty() && FDataType != ftString && FDataType != ftWideString && FDataType != ftFixedChar &&
      FDataType != ftMemo) {
    SetValue(Null());
    return;
  }
  SetValue(Variant(AValue));
}

Integer TField::AsInteger() const {
  Variant v = GetValue();
  if (v.IsNull() || v.IsEmpty()) return 0;
  try {
    return v.AsInteger();
  } catch (const EVariantError&) {
    throw EDatabaseError("Field '" + DisplayName() + "' cannot be read as an integer");
  }
}

double TField::AsFloat() const {
  Variant v = GetValue();
  if (v.IsNull() || v.IsEmpty()) return 0;
  try {
    return v.AsDouble();
  } catch (const EVariantError&) {
    throw EDatabaseError("Field '" + DisplayName() + "' cannot be read as a number");
  }
}

bool TField::AsBoolean() const {
  Variant v = GetValue();
  if (v.IsNull() || v.IsEmpty()) return false;
  try {
    return v.AsBoolean();
  } catch (const EVariantError&) {
    throw EDatabaseError("Field '" + DisplayName() + "' cannot be read as a Boolean");
  }
}

TDateTime TField::AsDateTime() const {
  Variant v = GetValue();
  if (v.IsNull() || v.IsEmpty()) return TDateTime(0);
  try {
    return v.AsDateTime();
  } catch (const EVariantError&) {
    throw EDatabaseError("Field '" + DisplayName() + "' cannot be read as a date");
  }
}

Currency TField::AsCurrency() const {
  Variant v = GetValue();
  if (v.IsNull() || v.IsEmpty()) return Currency();
  try {
    return v.AsCurrency();
  } catch (const EVariantError&) {
    throw EDatabaseError("Field '" + DisplayName() + "' cannot be read as a currency value");
  }
}

String TField::GetText(bool) const { return VarToStr(GetValue()); }

void TField::PropertyChanged() {
  if (FDataSet && FDataSet->Active()) FDataSet->DataEvent(deLayoutChange, 0);
}

String TField::GetTextFor(bool ADisplayText) const {
  if (OnGetText) {
    String text;
    OnGetText(const_cast<TField*>(this), text, ADisplayText);
    return text;
  }
  return GetText(ADisplayText);
}

void TField::SetText(const String& AValue) {
  if (OnSetText)
    OnSetText(this, AValue);
  else
    SetAsStringImpl(AValue);
}

bool TField::CanModify() const {
  if (FReadOnly || FFieldKind == fkCalculated || FFieldKind == fkAggregate) return false;
  if (!FDataSet) return true;
  if (FFieldKind == fkLookup) return false;
  return FDataSet->CanModify();
}

bool TField::IsValidChar(char32_t AChar) const { return AChar >= 0x20 || AChar == '\t'; }

void TField::FocusControl() {
  if (!FDataSet || !FDataSet->Active()) return;
  TField* field = this;
  FDataSet->DataEvent(deFocusControl, NativeInt(&field));
}

// ---- field classes --------------------------------------------------------------------------------

TStringField::TStringField(TComponent* AOwner) : TField(AOwner) {
  SetDataType(ftString);
  SetSize(20);
}

Variant TStringField::Convert(const Variant& AValue) const {
  if (AValue.IsNull() || AValue.IsEmpty()) return Null();
  String text = VarToStr(AValue);
  return Variant(text);
}

TWideStringField::TWideStringField(TComponent* AOwner) : TStringField(AOwner) { SetDataType(ftWideString); }

TGuidField::TGuidField(TComponent* AOwner) : TStringField(AOwner) {
  SetDataType(ftGuid);
  SetSize(38);
}

TNumericField::TNumericField(TComponent* AOwner) : TField(AOwner) { SetAlignment(taRightJustify); }

bool TNumericField::IsValidChar(char32_t AChar) const {
  return (AChar >= '0' && AChar <= '9') || AChar == '+' || AChar == '-';
}

TIntegerField::TIntegerField(TComponent* AOwner) : TNumericField(AOwner) { SetDataType(ftInteger); }

Int64 TIntegerField::LowLimit() const { return INT32_MIN; }
Int64 TIntegerField::HighLimit() const { return INT32_MAX; }

String TIntegerField::GetText(bool ADisplayText) const {
  Variant v = GetValue();
  if (v.IsNull() || v.IsEmpty()) return "";
  const String& format = ADisplayText || EditFormat().empty() ? DisplayFormat() : EditFormat();
  if (!format.empty()) return FormatFloat(format, v.AsDouble(), FormatSettings());
  return IntToStr(v.AsInt64());
}

Variant TIntegerField::Convert(const Variant& AValue) const {
  if (AValue.IsNull() || AValue.IsEmpty()) return Null();
  Int64 n;
  try {
    if (AValue.IsString()) {
      if (!TryStrToInt64(Trim(AValue.AsString()), n)) ConvertError(AValue.AsString());
    } else {
      n = AValue.AsInt64();
    }
  } catch (const EVariantError&) {
    ConvertError(VarToStr(AValue));
  }
  if (n < LowLimit() || n > HighLimit() || ((MinValue() != 0 || MaxValue() != 0) && (n < MinValue() || n > MaxValue())))
    throw EDatabaseError(IntToStr(n) + " is not a valid value for field '" + DisplayName() + "'");
  return Variant(Integer(n));
}

TSmallintField::TSmallintField(TComponent* AOwner) : TIntegerField(AOwner) { SetDataType(ftSmallint); }

TWordField::TWordField(TComponent* AOwner) : TIntegerField(AOwner) { SetDataType(ftWord); }

bool TWordField::IsValidChar(char32_t AChar) const { return (AChar >= '0' && AChar <= '9') || AChar == '+'; }

TAutoIncField::TAutoIncField(TComponent* AOwner) : TIntegerField(AOwner) { SetDataType(ftAutoInc); }

TLargeintField::TLargeintField(TComponent* AOwner) : TNumericField(AOwner) { SetDataType(ftLargeint); }

String TLargeintField::GetText(bool ADisplayText) const {
  Variant v = GetValue();
  if (v.IsNull() || v.IsEmpty()) return "";
  const String& format = ADisplayText || EditFormat().empty() ? DisplayFormat() : EditFormat();
  if (!format.empty()) return FormatFloat(format, v.AsDouble(), FormatSettings());
  return IntToStr(v.AsInt64());
}

Variant TLargeintField::Convert(const Variant& AValue) const {
  if (AValue.IsNull() || AValue.IsEmpty()) return Null();
  try {
    if (AValue.IsString()) {
      Int64 n;
      if (!TryStrToInt64(Trim(AValue.AsString()), n)) ConvertError(AValue.AsString());
      return Variant(n);
    }
    return Variant(AValue.AsInt64());
  } catch (const EVariantError&) {
    ConvertError(VarToStr(AValue));
  }
}

void TFloatField::PublishProperties(TPublisher<TFloatField>& P) {
  P.Property("currency", &TFloatField::GetCurrency, &TFloatField::SetCurrency).Default(false);
  P.Property("Precision", &TFloatField::Precision, &TFloatField::SetPrecision).Default(15);
}

TFloatField::TFloatField(TComponent* AOwner) : TNumericField(AOwner) { SetDataType(ftFloat); }

namespace {
// A number's neutral text ("." as decimal point, no thousand separators) in the user's settings.
String LocalDecimalText(String AText) {
  const char separator = FormatSettings().DecimalSeparator;
  if (separator != '.')
    for (char& c : AText)
      if (c == '.') c = separator;
  return AText;
}

bool FloatFieldCharValid(char32_t AChar) {
  return (AChar >= '0' && AChar <= '9') || AChar == '+' || AChar == '-' || AChar == 'e' || AChar == 'E' ||
         AChar == '.' || AChar == char32_t(FormatSettings().DecimalSeparator);
}

String FloatFieldText(double AValue, bool ADisplayText, const String& ADisplayFormat, const String& AEditFormat,
                      bool ACurrency, Integer APrecision) {
  const String& format = ADisplayText || AEditFormat.empty() ? ADisplayFormat : AEditFormat;
  if (!format.empty()) return FormatFloat(format, AValue, FormatSettings());
  if (ACurrency)
    return FloatToStrF(AValue, ADisplayText ? ffCurrency : ffFixed, 15, FormatSettings().CurrencyDecimals,
                       FormatSettings());
  return FloatToStrF(AValue, ffGeneral, APrecision, 0, FormatSettings());
}
}  // namespace

bool TFloatField::IsValidChar(char32_t AChar) const { return FloatFieldCharValid(AChar); }
bool TBCDField::IsValidChar(char32_t AChar) const { return FloatFieldCharValid(AChar); }
bool TFMTBCDField::IsValidChar(char32_t AChar) const { return FloatFieldCharValid(AChar); }

String TFloatField::GetText(bool ADisplayText) const {
  Variant v = GetValue();
  if (v.IsNull() || v.IsEmpty()) return "";
  return FloatFieldText(v.AsDouble(), ADisplayText, DisplayFormat(), EditFormat(), FCurrency, FPrecision);
}

Variant TFloatField::Convert(const Variant& AValue) const {
  if (AValue.IsNull() || AValue.IsEmpty()) return Null();
  double d;
  if (AValue.IsString()) {
    if (!TryStrToFloat(Trim(AValue.AsString()), d, FormatSettings()) && !TryStrToFloat(Trim(AValue.AsString()), d))
      ConvertError(AValue.AsString());
  } else {
    try {
      d = AValue.AsDouble();
    } catch (const EVariantError&) {
      ConvertError(VarToStr(AValue));
    }
  }
  if ((FMinValue != 0 || FMaxValue != 0) && (d < FMinValue || d > FMaxValue))
    throw EDatabaseError(FloatToStr(d) + " is not a valid value for field '" + DisplayName() +
                         "'. The allowed range is " + FloatToStr(FMinValue) + " to " + FloatToStr(FMaxValue));
  return Variant(d);
}

TCurrencyField::TCurrencyField(TComponent* AOwner) : TFloatField(AOwner) {
  SetDataType(ftCurrency);
  SetCurrency(true);
}

void TBCDField::PublishProperties(TPublisher<TBCDField>& P) {
  P.Property("currency", &TBCDField::GetCurrency, &TBCDField::SetCurrency).Default(false);
  P.Property("Precision", &TBCDField::Precision, &TBCDField::SetPrecision).Default(0);
}

TBCDField::TBCDField(TComponent* AOwner) : TNumericField(AOwner) {
  SetDataType(ftBCD);
  SetSize(4);
}

String TBCDField::GetText(bool ADisplayText) const {
  Variant v = GetValue();
  if (v.IsNull() || v.IsEmpty()) return "";
  const String& format = ADisplayText || EditFormat().empty() ? DisplayFormat() : EditFormat();
  if (!format.empty()) return FormatFloat(format, v.AsDouble(), FormatSettings());
  if (FCurrency)
    return CurrToStrF(v.AsCurrency(), ADisplayText ? ffCurrency : ffFixed, FormatSettings().CurrencyDecimals,
                      FormatSettings());
  return CurrToStr(v.AsCurrency(), FormatSettings());
}

Variant TBCDField::Convert(const Variant& AValue) const {
  if (AValue.IsNull() || AValue.IsEmpty()) return Null();
  Currency c;
  try {
    if (AValue.IsString()) {
      double d;
      if (!TryStrToFloat(Trim(AValue.AsString()), d, FormatSettings()) && !TryStrToFloat(Trim(AValue.AsString()), d))
        ConvertError(AValue.AsString());
      c = Variant(d).AsCurrency();
    } else {
      c = AValue.AsCurrency();
    }
  } catch (const EVariantError&) {
    ConvertError(VarToStr(AValue));
  }
  if ((FMinValue != Currency() || FMaxValue != Currency()) && (c < FMinValue || c > FMaxValue))
    throw EDatabaseError(CurrToStr(c) + " is not a valid value for field '" + DisplayName() + "'");
  return Variant(c);
}

void TFMTBCDField::PublishProperties(TPublisher<TFMTBCDField>& P) {
  P.Property("currency", &TFMTBCDField::GetCurrency, &TFMTBCDField::SetCurrency).Default(false);
  P.Property("Precision", &TFMTBCDField::Precision, &TFMTBCDField::SetPrecision).Default(15);
}

TFMTBCDField::TFMTBCDField(TComponent* AOwner) : TNumericField(AOwner) {
  SetDataType(ftFMTBcd);
  SetSize(8);
}

String TFMTBCDField::GetText(bool ADisplayText) const {
  Variant v = GetValue();
  if (v.IsNull() || v.IsEmpty()) return "";
  const String& format = ADisplayText || EditFormat().empty() ? DisplayFormat() : EditFormat();
  if (!format.empty()) return FormatFloat(format, v.AsDouble(), FormatSettings());
  if (FCurrency)
    return FloatToStrF(v.AsDouble(), ADisplayText ? ffCurrency : ffFixed, 15, FormatSettings().CurrencyDecimals,
                       FormatSettings());
  return LocalDecimalText(VarToStr(v));
}

TBooleanField::TBooleanField(TComponent* AOwner) : TField(AOwner) { SetDataType(ftBoolean); }

namespace {
void SplitBooleanTexts(const String& ADisplayValues, String& ATrue, String& AFalse) {
  size_t sep = ADisplayValues.find(';');
  ATrue = sep == String::npos ? ADisplayValues : ADisplayValues.substr(0, sep);
  AFalse = sep == String::npos ? String() : ADisplayValues.substr(sep + 1);
}
}  // namespace

String TBooleanField::GetText(bool) const {
  Variant v = GetValue();
  if (v.IsNull() || v.IsEmpty()) return "";
  String t, f;
  SplitBooleanTexts(FDisplayValues, t, f);
  return v.AsBoolean() ? t : f;
}

void TBooleanField::SetAsStringImpl(const String& AValue) {
  String t, f;
  SplitBooleanTexts(FDisplayValues, t, f);
  String text = Trim(AValue);
  if (text.empty()) {
    SetValue(Null());
  } else if (AnsiCompareText(text, t) == 0 || (!t.empty() && AnsiCompareText(text, t.substr(0, text.size())) == 0))
    SetValue(Variant(true));
  else if (AnsiCompareText(text, f) == 0 || (!f.empty() && AnsiCompareText(text, f.substr(0, text.size())) == 0))
    SetValue(Variant(false));
  else
    ConvertError(AValue);
}

Variant TBooleanField::Convert(const Variant& AValue) const {
  if (AValue.IsNull() || AValue.IsEmpty()) return Null();
  try {
    return Variant(AValue.AsBoolean());
  } catch (const EVariantError&) {
    ConvertError(VarToStr(AValue));
  }
}

TDateTimeField::TDateTimeField(TComponent* AOwner) : TField(AOwner) { SetDataType(ftDateTime); }

String TDateTimeField::GetText(bool ADisplayText) const {
  Variant v = GetValue();
  if (v.IsNull() || v.IsEmpty()) return "";
  TDateTime d = v.AsDateTime();
  if (ADisplayText && !FDisplayFormat.empty()) return FormatDateTime(FDisplayFormat, d);
  switch (DataType()) {
    case ftDate:
      return DateToStr(d);
    case ftTime:
      return TimeToStr(d);
    default:
      return DateTimeToStr(d);
  }
}

void TDateTimeField::SetAsStringImpl(const String& AValue) {
  String text = Trim(AValue);
  if (text.empty()) {
    SetValue(Null());
    return;
  }
  TDateTime d;
  if (!TryStrToDateTime(text, d)) ConvertError(AValue);
  SetValue(Variant::FromDateTime(d));
}

Variant TDateTimeField::Convert(const Variant& AValue) const {
  if (AValue.IsNull() || AValue.IsEmpty()) return Null();
  try {
    TDateTime d = AValue.AsDateTime();
    if (DataType() == ftDate) d = DateOf(d);
    if (DataType() == ftTime) d = TimeOf(d);
    return Variant::FromDateTime(d);
  } catch (const EVariantError&) {
    ConvertError(VarToStr(AValue));
  }
}

TDateField::TDateField(TComponent* AOwner) : TDateTimeField(AOwner) { SetDataType(ftDate); }

TTimeField::TTimeField(TComponent* AOwner) : TDateTimeField(AOwner) { SetDataType(ftTime); }

TSQLTimeStampField::TSQLTimeStampField(TComponent* AOwner) : TField(AOwner) { SetDataType(ftTimeStamp); }

String TSQLTimeStampField::GetText(bool ADisplayText) const {
  Variant v = GetValue();
  if (v.IsNull() || v.IsEmpty()) return "";
  if (ADisplayText && !FDisplayFormat.empty()) return FormatDateTime(FDisplayFormat, v.AsDateTime());
  return VarToStr(v);
}

TBinaryField::TBinaryField(TComponent* AOwner) : TField(AOwner) { SetDataType(ftBytes); }

String TBinaryField::GetText(bool) const { return "(" + FieldTypeName(DataType()) + ")"; }

TBytesField::TBytesField(TComponent* AOwner) : TBinaryField(AOwner) { SetDataType(ftBytes); }

TVarBytesField::TVarBytesField(TComponent* AOwner) : TBytesField(AOwner) { SetDataType(ftVarBytes); }

TBlobField::TBlobField(TComponent* AOwner) : TField(AOwner) { SetDataType(ftBlob); }

String TBlobField::GetText(bool ADisplayText) const {
  if (!ADisplayText && (DataType() == ftMemo || DataType() == ftFmtMemo || DataType() == ftWideMemo))
    return VarToStr(GetValue());
  // "(MEMO)" for a value, "(Memo)" for none.
  String name = FieldTypeName(DataType());
  if (DataType() == ftFmtMemo) name = "Memo";
  return "(" + (IsNull() ? name : UpperCase(name)) + ")";
}

TMemoField::TMemoField(TComponent* AOwner) : TBlobField(AOwner) { SetDataType(ftMemo); }

TGraphicField::TGraphicField(TComponent* AOwner) : TBlobField(AOwner) { SetDataType(ftGraphic); }

TVariantField::TVariantField(TComponent* AOwner) : TField(AOwner) { SetDataType(ftVariant); }

TDataSetField::TDataSetField(TComponent* AOwner) : TField(AOwner) { SetDataType(ftDataSet); }

TDataSetField::~TDataSetField() {
  if (FNestedDataSet) FNestedDataSet->FDataSetField = nullptr;
}

void TAggregateField::PublishProperties(TPublisher<TAggregateField>& P) {
  P.Property("currency", &TAggregateField::GetCurrency, &TAggregateField::SetCurrency).Default(false);
}

TAggregateField::TAggregateField(TComponent* AOwner) : TField(AOwner) {
  SetDataType(ftUnknown);
  SetFieldKind(fkAggregate);
}

String TAggregateField::GetText(bool ADisplayText) const {
  Variant v = GetValue();
  if (v.IsNull() || v.IsEmpty()) return "";
  if (!FDisplayFormat.empty()) {
    try {
      return FormatFloat(FDisplayFormat, v.AsDouble(), FormatSettings());
    } catch (const EVariantError&) {
      return VarToStr(v);
    }
  }
  if (FCurrency && VarIsNumeric(v))
    return FloatToStrF(v.AsDouble(), ffCurrency, 15, FormatSettings().CurrencyDecimals, FormatSettings());
  return VarToStr(v);
}

TClass DefaultFieldClass(TFieldType AType) {
  switch (AType) {
    case ftString: case ftFixedChar: return TStringField::StaticClass();
    case ftWideString: case ftFixedWideChar: return TWideStringField::StaticClass();
    case ftSmallint: return TSmallintField::StaticClass();
    case ftInteger: return TIntegerField::StaticClass();
    case ftWord: return TWordField::StaticClass();
    case ftAutoInc: return TAutoIncField::StaticClass();
    case ftLargeint: return TLargeintField::StaticClass();
    case ftBoolean: return TBooleanField::StaticClass();
    case ftFloat: return TFloatField::StaticClass();
    case ftCurrency: return TCurrencyField::StaticClass();
    case ftBCD: return TBCDField::StaticClass();
    case ftFMTBcd: return TFMTBCDField::StaticClass();
    case ftDate: return TDateField::StaticClass();
    case ftTime: return TTimeField::StaticClass();
    case ftDateTime: return TDateTimeField::StaticClass();
    case ftTimeStamp: case ftOraTimeStamp: return TSQLTimeStampField::StaticClass();
    case ftBytes: return TBytesField::StaticClass();
    case ftVarBytes: return TVarBytesField::StaticClass();
    case ftBlob: case ftTypedBinary: case ftParadoxOle: case ftDBaseOle: case ftOraBlob: case ftOraClob:
    case ftFmtMemo:
      return TBlobField::StaticClass();
    case ftMemo: case ftWideMemo: return TMemoField::StaticClass();
    case ftGraphic: return TGraphicField::StaticClass();
    case ftGuid: return TGuidField::StaticClass();
    case ftVariant: return TVariantField::StaticClass();
    default: return nullptr;
  }
}

// ---- TFields ------------------------------------------------------------------------------------------

TField* TFields::Fields(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw EListError("List index out of bounds (" + IntToStr(AIndex) + ")");
  return FList[size_t(AIndex)];
}

TField* TFields::FindField(const String& AName) const {
  for (TField* f : FList)
    if (AnsiCompareText(f->FieldName(), AName) == 0) return f;
  return nullptr;
}

TField* TFields::FieldByName(const String& AName) const {
  TField* f = FindField(AName);
  if (!f) throw EDatabaseError("Field '" + AName + "' not found");
  return f;
}

Integer TFields::IndexOf(const TField* AField) const {
  auto it = std::find(FList.begin(), FList.end(), AField);
  return it == FList.end() ? -1 : Integer(it - FList.begin());
}

void TFields::Add(TField* AField) {
  FList.push_back(AField);
  if (FDataSet) FDataSet->DataEvent(deFieldListChange, 0);
}

void TFields::Remove(TField* AField) {
  auto it = std::find(FList.begin(), FList.end(), AField);
  if (it == FList.end()) return;
  FList.erase(it);
  if (FDataSet && !FDataSet->ComponentState().Contains(csDestroying)) FDataSet->DataEvent(deFieldListChange, 0);
}

// ---- field definitions ----------------------------------------------------------------------------------

TField* TFieldDef::CreateField(TComponent* AOwner) {
  TClass cls = DefaultFieldClass(FDataType);
  if (!cls) throw EDatabaseError("Field '" + FName + "' is of an unknown type");
  std::unique_ptr<TField> field(static_cast<TField*>(cls->CreateInstance(AOwner)));
  field->SetFieldName(FName);
  if (FDataType == ftFmtMemo || FDataType == ftTypedBinary || FDataType == ftParadoxOle || FDataType == ftDBaseOle ||
      FDataType == ftOraBlob || FDataType == ftOraClob || FDataType == ftWideMemo)
    field->SetDataType(FDataType);
  if (FDataType == ftFixedChar || FDataType == ftFixedWideChar) field->SetDataType(FDataType);
  if (FSize > 0) field->SetSize(FSize);
  field->SetRequired(FRequired && FDataType != ftAutoInc);
  field->FFieldNo = FieldNo();
  return field.release();
}

TFieldDefs::TFieldDefs(TDataSet* ADataSet) : TOwnedCollection(ADataSet, TFieldDef::StaticClass()) {}

TFieldDef* TFieldDefs::Add(const String& AName, TFieldType ADataType, Integer ASize, bool ARequired) {
  if (AName.empty()) throw EDatabaseError("Field name missing");
  if (Find(AName)) throw EDatabaseError("Duplicate field name '" + AName + "'");
  TFieldDef* def = AddFieldDef();
  def->SetName(AName);
  def->SetDataType(ADataType);
  def->SetSize(ASize);
  def->SetRequired(ARequired);
  return def;
}

TFieldDef* TFieldDefs::Find(const String& AName) const {
  Integer i = IndexOf(AName);
  return i >= 0 ? Items(i) : nullptr;
}

Integer TFieldDefs::IndexOf(const String& AName) const {
  for (Integer i = 0; i < Count(); ++i)
    if (AnsiCompareText(Items(i)->Name(), AName) == 0) return i;
  return -1;
}

void TFieldDefs::Update(TCollectionItem*) {
  auto* ds = static_cast<TDataSet*>(Owner());
  if (ds) ds->CheckInactive();
}

// ---- parameters ------------------------------------------------------------------------------------------

void TParam::SetValue(const Variant& AValue) {
  FValue = AValue;
  auto* params = static_cast<TParams*>(Collection());
  if (params) params->OnChange(params);
}

TParams::TParams(TPersistent* AOwner) : TOwnedCollection(AOwner, TParam::StaticClass()) {}

TParam* TParams::CreateParam(TFieldType ADataType, const String& AName) {
  auto* p = static_cast<TParam*>(Add());
  p->SetName(AName);
  p->SetDataType(ADataType);
  return p;
}

TParam* TParams::FindParam(const String& AName) const {
  for (Integer i = 0; i < Count(); ++i)
    if (AnsiCompareText(Items(i)->Name(), AName) == 0) return Items(i);
  return nullptr;
}

TParam* TParams::ParamByName(const String& AName) const {
  TParam* p = FindParam(AName);
  if (!p) throw EDatabaseError("Parameter '" + AName + "' not found");
  return p;
}

Variant TParams::ParamValues(const String& ANames) const {
  std::vector<TParam*> list;
  size_t pos = 0;
  while (pos < ANames.size()) list.push_back(ParamByName(ExtractFieldName(ANames, pos)));
  if (list.empty()) return Null();
  if (list.size() == 1) return list[0]->Value();
  Variant result = VarArrayCreate({0, Integer(list.size()) - 1}, varVariant);
  for (size_t i = 0; i < list.size(); ++i) result.PutElement(Integer(i), list[i]->Value());
  return result;
}

void TParams::SetParamValues(const String& ANames, const Variant& AValue) {
  std::vector<TParam*> list;
  size_t pos = 0;
  while (pos < ANames.size()) list.push_back(ParamByName(ExtractFieldName(ANames, pos)));
  if (list.size() == 1) {
    list[0]->SetValue(AValue);
    return;
  }
  if (list.empty()) return;
  if (!VarIsArray(AValue) || AValue.ElementCount() != Integer(list.size()))
    throw EDatabaseError("The values do not match the " + IntToStr(Int64(list.size())) + " parameters");
  const Integer low = VarArrayLowBound(AValue, 1);
  for (size_t i = 0; i < list.size(); ++i) list[i]->SetValue(AValue[low + Integer(i)]);
}
