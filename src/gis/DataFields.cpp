#include "gis/DataFields.h"

#include <algorithm>
#include <cmath>

#include "gis/GISShape.h"
#include "gis/GISShapeList.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/vcl/Dialogs.h"

// ---- conversions ----------------------------------------------------------------------------

void RaiseFieldTypeError(const String& FieldName, const String& TypeText) {
  throw EConvertError(Format("Field \"%s\" not of type %s", {FieldName, TypeText}));
}

String DataTypeText(TFieldType Type) {
  switch (Type) {
    case ftUnknown: return "Unknown";
    case ftString: return "Text";
    case ftSmallint:
    case ftInteger:
    case ftWord: return "int";
    case ftBoolean: return "True/False";
    case ftFloat: return "Float";
    case ftCurrency: return "Currency";
    case ftBCD: return "Binary Coded Decimal";
    case ftDate: return "Date";
    case ftTime: return "Time";
    case ftDateTime: return "DateTime";
    case ftBlob: return "Uknown Object";
    case ftMemo:
    case ftFmtMemo: return "Memo";
    case ftGraphic: return "Graphic";
    default: return "";
  }
}

namespace {

bool IsIntegerType(TFieldType t) { return t == ftSmallint || t == ftInteger || t == ftWord; }
bool IsFloatType(TFieldType t) { return t == ftFloat || t == ftCurrency || t == ftBCD; }
bool IsDateType(TFieldType t) { return t == ftDate || t == ftTime || t == ftDateTime; }
bool IsTextType(TFieldType t) {
  return t == ftString || t == ftMemo || t == ftGraphic || t == ftFmtMemo;
}

}  // namespace

// Numbers in cells may use either separator: the first foreign one becomes the locale's.
bool CellTextToFloat(const String& Text, double& Value) {
  String t = Trim(Text);
  const char sep = FormatSettings().DecimalSeparator;
  const char foreign = sep == ',' ? '.' : sep == '.' ? ',' : 0;
  if (foreign) {
    const size_t at = t.find(foreign);
    if (at != String::npos) t[at] = sep;
  }
  return TryStrToFloat(t, Value, FormatSettings());
}

namespace {

bool TextToFloat(const String& Text, double& Value) { return CellTextToFloat(Text, Value); }

String FloatText(double Value) { return FloatToStr(Value, FormatSettings()); }

// A time cell: a time text when it holds the time separator, else a number of days.
bool TextToTime(const String& Text, double& Value) {
  const String t = Trim(Text);
  if (t.find(FormatSettings().TimeSeparator) != String::npos) {
    TDateTime v;
    if (!TryStrToTime(t, v, FormatSettings())) return false;
    Value = v;
    return true;
  }
  return TextToFloat(t, Value);
}

bool TryParseDateTime(const String& Text, double& Value) {
  try {
    Value = ParseDateTime(Text);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

}  // namespace

double ParseDateTime(const String& Text) {
  TFormatSettings fs = FormatSettings();
  if (fs.DateSeparator == 0) fs.DateSeparator = '/';
  const String t = Trim(Text);
  const size_t space = t.find(' ');
  const String datePart = space == String::npos ? t : t.substr(0, space);
  const String timePart = space == String::npos ? String("0") : Trim(t.substr(space + 1));
  if (std::count(datePart.begin(), datePart.end(), fs.DateSeparator) == 2) {
    double time = 0;
    if (timePart != "0") time = StrToTime(timePart, fs);
    return StrToDate(datePart, fs) + time;
  }
  double v;
  if (!TextToFloat(t, v)) throw EConvertError(Format("'%s' is not a valid date and time", {Text}));
  return v;
}

// ---- fields ---------------------------------------------------------------------------------

std::unique_ptr<TStringList> TSVODataField::MakeDistinct() {
  auto l = std::make_unique<TStringList>();
  l->SetSorted(true);
  l->SetDuplicates(dupIgnore);
  return l;
}

void TSVODataField::Assign(TPersistent* Source) {
  auto* f = dynamic_cast<TSVODataField*>(Source);
  if (!f) {
    TPersistent::Assign(Source);
    return;
  }
  std::copy(std::begin(f->DisplayFlags), std::end(f->DisplayFlags), DisplayFlags);
  FWidth = f->FWidth;
  FDataType = f->FDataType;
  SubType = f->SubType;
  FDecimals = f->FDecimals;
  FValueListMode = f->FValueListMode;
  ValueListFlag = f->ValueListFlag;
  Settings[0] = f->Settings[0];
  Settings[1] = f->Settings[1];
  FRaiseErrors = f->FRaiseErrors;
  Setting3 = f->Setting3;
  Setting4 = f->Setting4;
}

void TSVODataField::SetName(const String& Value) {
  FName = Value;
  FNamed = true;
  if (FOwner) FOwner->NamesChanged();
}

void TSVODataField::SetWidth(Smallint Value) {
  if (FDataType == ftString && Value > 254) Value = 254;
  FWidth = Value;
}

String TSVODataField::DataTypeName() const { return DataTypeText(FDataType); }

TSVOCellData* TSVODataField::Cell() const {
  if (!FOwner) return nullptr;
  TSVODataRecord* r = FOwner->Records()->CurrentRecord();
  return r ? r->Cells(FIndex) : nullptr;
}

String TSVODataField::CellText() const {
  TSVOCellData* c = Cell();
  return c ? Trim(c->Text) : String();
}

String TSVODataField::AsString() const {
  const String t = CellText();
  if (!IsDateType(FDataType)) return t;
  double v = 0;
  if (t.empty()) {
    v = FDataType == ftDate ? Date() : FDataType == ftTime ? Time() : Now();
  } else if (!(FDataType == ftTime ? TextToTime(t, v) : TryParseDateTime(t, v))) {
    if (FRaiseErrors) RaiseFieldTypeError(FName, "DateTime");
    return t;
  }
  return FDataType == ftTime ? TimeToStr(v, FormatSettings()) : DateTimeToStr(v, FormatSettings());
}

double TSVODataField::AsDateTime() const {
  const String cell = CellText();
  static const String zero = "0";
  const String& t = cell.empty() ? zero : cell;  // an empty cell reads as 0
  double v = 0;
  bool ok;
  if (FDataType == ftTime) {
    ok = TextToTime(t, v);
  } else if (FDataType == ftString || IsIntegerType(FDataType) || FDataType == ftFloat || FDataType == ftBCD ||
             FDataType == ftDate || FDataType == ftDateTime) {
    ok = TryParseDateTime(t, v);
  } else {
    ok = TextToFloat(t, v);
  }
  if (!ok && FRaiseErrors) RaiseFieldTypeError(FName, "DateTime");
  return ok ? v : 0.0;
}

double TSVODataField::AsFloat() const {
  const String t = CellText();
  double v = 0;
  bool ok;
  if (FDataType == ftDate || FDataType == ftDateTime)
    ok = TryParseDateTime(t, v);
  else if (FDataType == ftTime)
    ok = TextToTime(t, v);
  else if (FDataType == ftString)
    ok = TextToFloat(t, v) || TryParseDateTime(t, v);
  else
    ok = TextToFloat(t, v);
  if (!ok && FRaiseErrors) RaiseFieldTypeError(FName, "Decimal");
  return ok ? v : 0.0;
}

int TSVODataField::AsInteger() const {
  const String t = CellText();
  double v = 0;
  if (FDataType == ftDate || FDataType == ftDateTime || FDataType == ftTime || FDataType == ftFloat ||
      FDataType == ftBCD) {
    const bool ok = FDataType == ftTime ? TextToTime(t, v) : IsDateType(FDataType) ? TryParseDateTime(t, v) : TextToFloat(t, v);
    if (!ok) {
      if (FRaiseErrors) RaiseFieldTypeError(FName, "int");
      return 0;
    }
    return int(Round(v));
  }
  int i;
  if (TryStrToInt(t, i)) return i;
  if (TextToFloat(t, v) && std::fabs(v) < 2147483647.0) return int(Round(v));
  return 0;
}

Variant TSVODataField::AsVariant() const {
  if (!FOwner || !FOwner->Records()->CurrentRecord()) return Variant();
  return FOwner->Records()->GetValue(FOwner->IndexOfField(this));
}

void TSVODataField::SetAsString(const String& Value) {
  if (IsDateType(FDataType)) {
    SetAsVariant(Variant(Value));
    return;
  }
  switch (FDataType) {
    case ftString: case ftSmallint: case ftInteger: case ftWord: case ftBoolean: case ftFloat:
    case ftCurrency: case ftBytes: case ftVarBytes: case ftBlob: case ftMemo: case ftGraphic:
    case ftFmtMemo:
      if (TSVOCellData* c = Cell()) c->Text = Value;
      return;
    default:
      if (FRaiseErrors) RaiseFieldTypeError(FName, "String");
  }
}

void TSVODataField::SetAsFloat(double Value) {
  if (FDataType != ftString && FDataType != ftFloat) {
    if (FRaiseErrors) RaiseFieldTypeError(FName, "Double");
    return;
  }
  SetAsVariant(Variant(Value));
}

void TSVODataField::SetAsVariant(const Variant& Value) {
  TSVOCellData* c = Cell();
  if (!c) return;
  if (Value.IsEmpty() || Value.IsNull()) {
    c->Text.clear();
    return;
  }
  try {
    if (IsDateType(FDataType)) {
      double v;
      if (Value.IsString()) {
        const String t = Trim(Value.AsString());
        if (t.empty())
          v = 0;
        else if (!(FDataType == ftTime ? TextToTime(t, v) : TryParseDateTime(t, v)))
          throw EConvertError(t);
      } else {
        v = Value.AsDouble();
      }
      c->Text = FloatText(v);
    } else if (Value.VarType() == varDouble || Value.VarType() == varSingle) {
      c->Text = FloatText(Value.AsDouble());
    } else {
      c->Text = Value.AsString();
    }
  } catch (const Exception&) {
    if (FRaiseErrors) RaiseFieldTypeError(FName, DataTypeName());
  }
}

// ---- link -----------------------------------------------------------------------------------

TSVOLink::TSVOLink(TSVODataFields* Fields)
    : FLeft(std::make_unique<TSVODataFields>()), FRight(std::make_unique<TSVODataFields>()), FFields(Fields) {}

TSVOLink::~TSVOLink() = default;

// ---- records --------------------------------------------------------------------------------

TSVODataRecord::TSVODataRecord(TSVORecords* Owner) {
  if (Owner) Owner->AddRecord(this);
}

TSVODataRecord::~TSVODataRecord() {
  if (FOwner) FOwner->Detach(this);
}

void TSVODataRecord::SetTag(int Value) {
  FTag = Value;
  for (auto& c : FCells) c->Tag = Value;
}

void TSVODataRecord::SetColor(TColor Value) {
  FColor = Value;
  for (auto& c : FCells) c->Colour = Value;
}

TSVOCellData* TSVODataRecord::Cells(int Index) const {
  return Index >= 0 && Index < CellCount() ? FCells[size_t(Index)].get() : nullptr;
}

TSVORecords::TSVORecords(TSVODataFields* Fields)
    : FFields(Fields), FSortValues(std::make_unique<TSortValues>()), FFilter(std::make_unique<TSVOFilter>()) {}

TSVORecords::~TSVORecords() { Clear(); }

void TSVORecords::Renumber(size_t From) {
  for (size_t i = From; i < FAll.size(); ++i) FAll[i]->FIndex = int(i);
}

void TSVORecords::RenumberFiltered(size_t From) {
  for (size_t i = From; i < FFilteredList.size(); ++i) FFilteredList[i]->FFilteredIndex = int(i);
}

int TSVORecords::AddRecord(TSVODataRecord* Record) {
  if (!Record) return FCurrent;
  if (Record->FOwner == this) {
    GoTo(Record);
    return FCurrent;
  }
  // A record of another collection brings its values by field name.
  std::vector<std::pair<String, String>> values;
  if (TSVORecords* other = Record->FOwner) {
    for (int i = 0; i < other->FFields->Count(); ++i) {
      TSVODataField* f = other->FFields->Fields(i);
      TSVOCellData* c = Record->Cells(f->Index());
      values.emplace_back(f->Name(), c ? c->Text : String());
    }
    other->Remove(Record);
  }
  Record->FOwner = this;
  Record->FCells.clear();
  for (int i = 0; i < FFields->Count(); ++i) {
    auto cell = std::make_unique<TSVOCellData>();
    cell->Colour = Record->FColor;
    cell->Tag = Record->FTag;
    Record->FCells.push_back(std::move(cell));
  }
  Record->FRecNo = FNextRecNo++;
  ++FStamp;
  Record->FIndex = int(FAll.size());
  Record->FFilteredIndex = -1;
  Record->FFilteredOut = false;
  FAll.push_back(Record);
  // While filtered, the new record is shown (first) until its values are in and the filter
  // has been asked about it alone.
  if (FFiltered) {
    Record->FFilteredIndex = int(FFilteredList.size());
    FFilteredList.push_back(Record);
  }
  FBof = FEof = false;
  if (TSVOShapeObject* shape = Record->FShape) shape->LinkRecords(this, FFields->ShapeList());
  FCurrent = IndexOf(Record);
  for (const auto& [name, text] : values) {
    if (!FFields->FieldByName(name)) FFields->NewField()->SetName(name);
    FFields->FieldByName(name)->SetAsString(text);
  }
  if (FFiltered) {
    bool match = false;
    auto hide = [this, Record] {
      FFilteredList.pop_back();
      Record->FFilteredIndex = -1;
      Record->FFilteredOut = true;
      FCurrent = std::min(FCurrent, Count() - 1);
    };
    try {
      match = !FFilter || FFilter->Matches(Record);
    } catch (...) {
      hide();
      throw;
    }
    if (!match) hide();
    FCurrent = match ? IndexOf(Record) : std::min(FCurrent, Count() - 1);
  }
  OnAddRecord(this, Record);
  return FCurrent;
}

TSVODataRecord* TSVORecords::NewRecord() {
  auto* r = new TSVODataRecord(this);
  r->FRecNo = FNextRecNo++;  // numbered once more: it keeps the second number
  return r;
}

int TSVORecords::Count() const { return int(Active().size()); }

TSVODataRecord* TSVORecords::Records(int Index) const {
  const auto& a = Active();
  if (Index < 0 || Index >= int(a.size())) return nullptr;
  return FFiltered ? a[a.size() - 1 - size_t(Index)] : a[size_t(Index)];
}

int TSVORecords::IndexOf(const TSVODataRecord* Record) const {
  if (!Record || Record->FOwner != this) return -1;
  if (!FFiltered) return Record->FIndex;
  return Record->FFilteredIndex < 0 ? -1 : int(FFilteredList.size()) - 1 - Record->FFilteredIndex;
}

TSVODataRecord* TSVORecords::First() {
  if (Count() == 0) {
    FCurrent = -1;
    FBof = false;
    FEof = true;
    return nullptr;
  }
  FCurrent = 0;
  FBof = true;
  FEof = false;
  return CurrentRecord();
}

TSVODataRecord* TSVORecords::Next() {
  const int old = FCurrent;
  FCurrent = old + 1;
  FBof = old == -1;
  FEof = FCurrent >= Count();
  if (FEof) {
    FCurrent = Count() - 1;
    return nullptr;
  }
  return CurrentRecord();
}

TSVODataRecord* TSVORecords::Last() {
  FCurrent = Count() - 1;
  FBof = FEof = false;
  return CurrentRecord();
}

TSVODataRecord* TSVORecords::LastRecord() const { return Records(Count() - 1); }

bool TSVORecords::GoTo(const TSVODataRecord* Record) {
  const int i = IndexOf(Record);
  if (i < 0) return false;
  FCurrent = i;
  return true;
}

void TSVORecords::SetCurrentIndex(int Index) {
  FCurrent = Count() == 0 ? -1 : std::clamp(Index, 0, Count() - 1);
}

void TSVORecords::Detach(TSVODataRecord* Record) {
  ++FStamp;
  const bool wasCurrentBefore = IndexOf(Record) >= 0 && IndexOf(Record) < FCurrent;
  if (Record->FFilteredIndex >= 0) {
    const size_t at = size_t(Record->FFilteredIndex);
    FFilteredList.erase(FFilteredList.begin() + std::ptrdiff_t(at));
    RenumberFiltered(at);
  }
  const size_t at = size_t(Record->FIndex);
  FAll.erase(FAll.begin() + std::ptrdiff_t(at));
  Renumber(at);
  Record->FOwner = nullptr;
  Record->FIndex = Record->FFilteredIndex = -1;
  if (wasCurrentBefore) --FCurrent;
  if (FCurrent >= Count()) FCurrent = Count() - 1;
}

bool TSVORecords::Remove(TSVODataRecord* Record) {
  if (!Record || Record->FOwner != this) return false;
  Detach(Record);
  return true;
}

void TSVORecords::RemoveAndFree(TSVODataRecord* Record) {
  if (!Record || Record->FOwner != this) return;
  if (TSVOShapeObject* shape = Record->FShape)
    delete shape;  // a shape's record goes with its shape
  else
    delete Record;
}

int TSVORecords::DeleteRecord(int Index) {
  TSVODataRecord* r = Records(Index);
  if (!r) return -1;
  RemoveAndFree(r);
  return Count();
}

void TSVORecords::Clear() {
  while (!FAll.empty()) {
    TSVODataRecord* r = FAll.back();
    Detach(r);
    if (TSVOShapeObject* shape = r->FShape)
      shape->LinkRecords(nullptr, nullptr);  // the shape keeps its record
    else
      delete r;
  }
  FFilteredList.clear();
  FCurrent = -1;
}

void TSVORecords::FreeAll() {
  while (!FAll.empty()) RemoveAndFree(FAll.back());
  FCurrent = -1;
}

void TSVORecords::Shuffle() {
  ++FStamp;
  auto& a = FFiltered ? FFilteredList : FAll;
  const int n = int(a.size());
  // The filtered list is kept last shown first: position i of the order is a[n - 1 - i].
  auto at = [&](int i) -> TSVODataRecord*& { return a[size_t(FFiltered ? n - 1 - i : i)]; };
  for (int i = 0; i < n; ++i) std::swap(at(i), at((n - 1) - Random(n - i)));
  if (FFiltered)
    RenumberFiltered(0);
  else
    Renumber(0);
}

void TSVORecords::SetFilter(std::unique_ptr<TSVOFilter> Value) { FFilter = std::move(Value); }

void TSVORecords::SetFiltered(bool Value) {
  ++FStamp;
  if (Value) {
    // A formula that does not parse or fails on a record leaves the collection as it was.
    if (FFilter) FFilter->Compile(FFilterText);
    const bool wasFiltered = FFiltered;
    const int wasCurrent = FCurrent;
    FFiltered = true;
    FCurrent = 0;
    try {
      ApplyFilter();
    } catch (...) {
      FFiltered = wasFiltered;
      FCurrent = wasCurrent;
      throw;
    }
  } else {
    for (TSVODataRecord* r : FAll) {
      r->FFilteredOut = false;
      r->FFilteredIndex = -1;
    }
    FFilteredList.clear();
    FFiltered = false;
  }
}

void TSVORecords::ApplyFilter() {
  // Every record is asked first: a formula that fails on one record leaves the collection
  // as it was, not half filtered.
  std::vector<char> matches(FAll.size(), 1);
  if (FFilter)
    for (size_t i = FAll.size(); i-- > 0;) matches[i] = FFilter->Matches(FAll[i]) ? 1 : 0;
  ++FStamp;
  for (TSVODataRecord* r : FFilteredList) r->FFilteredIndex = -1;
  FFilteredList.clear();
  // Shown from the last record to the first; kept in record order, so that a record added
  // later goes to the end of the list and the front of the order.
  for (size_t i = 0; i < FAll.size(); ++i) {
    TSVODataRecord* r = FAll[i];
    const bool match = matches[i] != 0;
    r->FFilteredOut = !match;
    if (match) {
      r->FFilteredIndex = int(FFilteredList.size());
      FFilteredList.push_back(r);
    }
  }
  if (FCurrent >= Count()) FCurrent = Count() - 1;
}

String TSVORecords::DisplayText(int FieldIndex) const { return DisplayTextOf(CurrentRecord(), FieldIndex); }

String TSVORecords::DisplayTextOf(const TSVODataRecord* r, int FieldIndex) const {
  TSVODataField* f = FFields->Fields(FieldIndex);
  TSVOCellData* c = r ? r->Cells(f->Index()) : nullptr;
  if (!c) return "";
  const String t = Trim(c->Text);
  if (t.empty()) return "";
  const TFieldType type = f->DataType();
  if (IsTextType(type) || IsIntegerType(type)) return t;
  if (type == ftBoolean) return String("0F,FALSE,NO").find(UpperCase(t)) != String::npos ? "0" : "1";
  double v;
  if (IsFloatType(type)) {
    if (!TextToFloat(t, v)) return "";
    return FloatToStrF(v, ffFixed, f->Width(), f->Decimals(), FormatSettings());
  }
  if (IsDateType(type)) {
    if (!TextToFloat(t, v)) return "";
    if (type == ftDate) return DateToStr(v, FormatSettings());
    if (type == ftTime) return TimeToStr(v, FormatSettings());
    return DateTimeToStr(v, FormatSettings());
  }
  return "";
}

Variant TSVORecords::GetValue(int FieldIndex) const { return ValueOf(CurrentRecord(), FieldIndex); }

Variant TSVORecords::ValueOf(const TSVODataRecord* Record, int FieldIndex) const {
  const String display = DisplayTextOf(Record, FieldIndex);
  if (display.empty()) return Variant();
  TSVODataField* f = FFields->Fields(FieldIndex);
  const String t = Trim(Record->Cells(f->Index())->Text);
  const TFieldType type = f->DataType();
  double v;
  if (IsTextType(type)) return Variant(t);
  if (IsIntegerType(type)) {
    int i;
    if (TryStrToInt(t, i)) return Variant(i);
    if (TextToFloat(t, v) && std::fabs(v) < 2147483647.0) return Variant(int(Round(v)));
    return Variant();
  }
  if (type == ftBoolean) return Variant(display == "1" ? "T" : "F");
  if (IsFloatType(type)) return TextToFloat(t, v) ? Variant(v) : Variant();
  if (IsDateType(type)) {
    if (TextToFloat(t, v) || TryParseDateTime(t, v)) return VarFromDateTime(v);
    return Variant(t);
  }
  return Variant();
}

Variant TSVORecords::GetValueByName(const String& Name) const {
  TSVODataField* f = FFields->FieldByName(Name);
  return f ? GetValue(FFields->IndexOfField(f)) : Variant();
}

bool TSVORecords::SetValue(int FieldIndex, const Variant& Value) {
  TSVODataField* f = FFields->Fields(FieldIndex);
  const String text = Value.IsEmpty() || Value.IsNull() ? String() : VarToStr(Value);
  return SetValueByName(f->Name(), text);
}

bool TSVORecords::SetValueByName(const String& Name, const String& Text) {
  TSVODataRecord* r = CurrentRecord();
  if (!r) return false;
  TSVODataField* f = FFields->FieldByName(Name);
  if (!f) throw EConvertError(Format("Field name \"%s\" does not exist.", {Name}));
  TSVOCellData* c = r->Cells(f->Index());
  try {
    if (!c) throw Exception("no cell");
    const String t = Trim(Text);
    const TFieldType type = f->DataType();
    String stored = Text;
    double v = 0;
    if (type == ftUnknown) {
      stored.clear();
    } else if (!t.empty()) {
      if (IsIntegerType(type)) {
        int i;
        if (!TryStrToInt(t, i)) throw EConvertError(Format("'%s' is not a valid integer value", {t}));
      } else if (IsFloatType(type)) {
        if (!TextToFloat(t, v)) throw EConvertError(Format("'%s' is not a valid floating point value", {t}));
      } else if (type == ftDate) {
        stored = FloatText(Int(ParseDateTime(Text)));
      } else if (type == ftTime) {
        stored = TextToTime(t, v) ? FloatText(Frac(v)) : String("0");
      } else if (type == ftDateTime) {
        stored = FloatText(ParseDateTime(Text));
      }
    }
    c->Text = stored;
    if (f->ValueListMode() == 2 && !t.empty()) {
      String value = t;
      if (type == ftFloat || type == ftBCD || type == ftCurrency) {
        // "%<width>.<decimals>f", or "m" for money.
        value = Trim(Format(type == ftCurrency ? "%*.*m" : "%*.*f", {Integer(f->Width()), f->Decimals(), v},
                            FormatSettings()));
      }
      f->DistinctValues()->Add(value);
    }
    OnChange(this, r);
    return true;
  } catch (const EConvertError&) {
    throw;
  } catch (const Exception&) {
    ShowMessage("Error storing value " + Text + " in record " + IntToStr(Count() - 1));
    return false;
  }
}

void TSVORecords::CopyValuesFrom(TSVODataRecord* Record) {
  if (!Record || !Record->FOwner) return;
  TSVORecords* other = Record->FOwner;
  other->GoTo(Record);
  for (int i = 0; i < other->FFields->Count(); ++i) {
    TSVODataField* f = other->FFields->Fields(i);
    TSVODataField* mine = FFields->FieldByName(f->Name());
    if (!mine) {
      mine = FFields->NewField();
      mine->Assign(f);
      mine->SetName(f->Name());
    }
    mine->SetAsString(f->AsString());
  }
  if (FFiltered) ApplyFilter();
}

// ---- field set ------------------------------------------------------------------------------

TSVODataFields::TSVODataFields(TObject* Owner) : FOwner(Owner), FRecords(std::make_unique<TSVORecords>(this)) {
  if (Owner) FLink = std::make_unique<TSVOLink>(this);
}

TSVODataFields::~TSVODataFields() {
  if (FGrid && FGrid->FFields == this) {
    FGrid->FFields = nullptr;  // the grid shows nothing until it is bound again
    FGrid->FSelectedField = nullptr;
    FGrid->FSelectedRecords.clear();
  }
  FRecords.reset();  // records of shapes stay with their shapes
}

TSVOShapeList* TSVODataFields::ShapeList() const { return dynamic_cast<TSVOShapeList*>(FOwner); }

TSVODataField* TSVODataFields::Fields(int I) const {
  CheckArrayIndex(I);
  if (I >= Count()) RaiseArrayBoundsError();
  return FFields[size_t(I)].get();
}

TSVODataField* TSVODataFields::FieldByName(const String& Name) const {
  for (const auto& f : FFields)
    if (SameText(f->FName, Name)) return f.get();
  return nullptr;
}

TStringList* TSVODataFields::FieldNames() {
  if (!FNames) FNames = std::make_unique<TStringList>();
  if (FNamesDirty) {
    FNames->Clear();
    for (const auto& f : FFields) FNames->AddObject(f->FName, f.get());
    FNamesDirty = false;
  }
  return FNames.get();
}

int TSVODataFields::AddField(TSVODataField* Field) {
  std::unique_ptr<TSVODataField> owned(Field);
  const int position = Count();
  if (Field->FName.empty()) Field->FName = "Field " + IntToStr(position + 1);
  Field->FNamed = true;
  Field->FOwner = this;
  Field->FIndex = position;  // every record has one cell per field
  for (TSVODataRecord* r : FRecords->FAll) {
    auto cell = std::make_unique<TSVOCellData>();
    cell->Colour = r->FColor;
    cell->Tag = r->FTag;
    r->FCells.push_back(std::move(cell));
  }
  FFields.push_back(std::move(owned));
  FLastAddCount = Count();
  NamesChanged();
  return position;
}

TSVODataField* TSVODataFields::NewField() {
  auto* f = new TSVODataField();
  AddField(f);
  return f;
}

int TSVODataFields::InsertField(int Index, TSVODataField* Field) {
  const int at = AddField(Field);
  MoveField(at, std::clamp(Index, 0, at));
  return IndexOfField(Field);
}

void TSVODataFields::DeleteField(int I) {
  TSVODataField* f = Fields(I);
  const int cell = f->FIndex;
  for (TSVODataRecord* r : FRecords->FAll)
    if (cell < r->CellCount()) r->FCells.erase(r->FCells.begin() + cell);
  for (const auto& other : FFields)
    if (other->FIndex > cell) --other->FIndex;
  FFields.erase(FFields.begin() + I);
  NamesChanged();
}

int TSVODataFields::RemoveField(TSVODataField* Field) {
  const int i = IndexOfField(Field);
  if (i < 0) return -1;
  FFields[size_t(i)].release();
  FFields.erase(FFields.begin() + i);
  Field->FOwner = nullptr;
  NamesChanged();
  return i;
}

void TSVODataFields::MoveField(int A, int B) {
  Fields(A);
  Fields(B);
  auto f = std::move(FFields[size_t(A)]);
  FFields.erase(FFields.begin() + A);
  FFields.insert(FFields.begin() + B, std::move(f));
  NamesChanged();
}

void TSVODataFields::ExchangeFields(int A, int B) {
  Fields(A);
  Fields(B);
  std::swap(FFields[size_t(A)], FFields[size_t(B)]);
  NamesChanged();
}

void TSVODataFields::ShuffleFields() {
  const int n = Count();
  for (int i = 0; i < n; ++i) std::swap(FFields[size_t(i)], FFields[size_t(n - 1 - Random(n - i))]);
  NamesChanged();
}

void TSVODataFields::SortFields() {
  std::stable_sort(FFields.begin(), FFields.end(),
                   [](const auto& a, const auto& b) { return AnsiCompareText(a->FName, b->FName) < 0; });
  NamesChanged();
}

void TSVODataFields::EnsureFieldCount(int N) {
  while (Count() < N) NewField();
}

void TSVODataFields::AssignFields(TSVODataFields* Other) {
  if (!Other || Other == this) return;
  for (const auto& f : Other->FFields) {
    TSVODataField* mine = FieldByName(f->FName);
    if (!mine) {
      mine = NewField();
      mine->SetName(f->FName);
    }
    mine->Assign(f.get());
  }
}

int TSVODataFields::IndexOfField(const TSVODataField* Field) const {
  for (size_t i = 0; i < FFields.size(); ++i)
    if (FFields[i].get() == Field) return int(i);
  return -1;
}

String TSVODataFields::FirstFieldName() const { return FFields.empty() ? String() : FFields[0]->FName; }

TSVODataField* TSVODataFields::LastField() const { return FFields.empty() ? nullptr : FFields.back().get(); }

int TSVODataFields::DeleteRecord(int I) { return DeleteRecordOf(FRecords->Records(I)); }

int TSVODataFields::DeleteRecordOf(TSVODataRecord* Record) {
  const int i = FRecords->IndexOf(Record);
  if (!Record || Record->FOwner != FRecords.get()) return -1;
  OnDeleteRecord(this, Record);
  FRecords->Remove(Record);
  return i;
}

void TSVODataFields::Clear() {
  while (!FFields.empty()) DeleteField(Count() - 1);
}

// ---- data grid binding ----------------------------------------------------------------------

TSVOCustomDataGrid::TSVOCustomDataGrid() { RegisterDataGridCursors(); }

TSVOCustomDataGrid::~TSVOCustomDataGrid() {
  if (FFields && FFields->FGrid == this) FFields->FGrid = nullptr;
  if (FFields && FFields != FOwnFields.get()) {
    if (FFields->OnDeleteRecord == TSVORecordEvent(this, &TSVOCustomDataGrid::RecordDeleted))
      FFields->OnDeleteRecord = nullptr;
    if (TSVOShapeList* list = FFields->ShapeList())
      if (list->DataGrid() == this) list->SetDataGrid(nullptr);
  }
}

void TSVOCustomDataGrid::SetDataFields(TSVODataFields* Fields) {
  if (ResetsColumnWidth()) SetDefaultColWidth(40);
  const TSVORecordEvent handler(this, &TSVOCustomDataGrid::RecordDeleted);
  if (TSVODataFields* old = FFields) {
    if (old->OnDeleteRecord == handler) old->OnDeleteRecord = nullptr;
    if (old->FGrid == this) old->FGrid = nullptr;
    FFields = nullptr;
    if (old == FOwnFields.get()) {
      FOwnFields.reset();
    } else if (TSVOShapeList* list = old->ShapeList()) {
      if (list->DataGrid() == this) list->ForgetDataGrid();
    }
  }
  FSelectedField = nullptr;
  FSelectedRecords.clear();
  if (Fields) {
    FFields = Fields;
    Fields->FGrid = this;
    Fields->OnDeleteRecord = handler;
    if (TSVOShapeList* list = Fields->ShapeList()) list->LearnDataGrid(this);
    if (Fields->Count() == 0) {
      Fields->NewField();
      SetColCount(FixedCols() + 1);
    } else {
      SetColCount(Fields->Count() + FixedCols());
    }
    FSelectedField = Fields->Fields(0);
    SetTopRow(FixedRows());
    const int records = Fields->Records()->Count();
    SetRowCount(records > 0 ? records + FixedRows() : FixedRows() + 1);
  } else {
    FOwnFields = std::make_unique<TSVODataFields>(this);
    FFields = FOwnFields.get();
    FFields->FGrid = this;
    SetColCount(FixedCols() + 1);
    SetRowCount(FixedRows() + 1);
  }
  Invalidate();
}

void TSVOCustomDataGrid::SelectField(TSVODataField* Field) {
  if (!FFields) return;
  const int i = FFields->IndexOfField(Field);
  if (i < 0) return;
  FSelectedField = Field;
  SelectColumn(i + FixedCols());
}

void TSVOCustomDataGrid::RecordDeleted(TObject* Sender, TSVODataRecord* Record) {
  std::erase(FSelectedRecords, Record);
  SetRowCount(std::max(RowCount() - 1, FixedRows() + 1));
}
