#pragma once
// The data-set class library: field types, field objects, field definitions, the data set with
// its states, navigation, bookmarks, editing, filter and events, the data source that joins
// a data set to its data links, and query parameters.
//
// A data set shows its records in one current order (its index and filter applied); positions
// in that order, RecNo and bookmarks cost O(log n). A descendant supplies only the record
// cursor (the protected "Cursor" operations): how many records the order holds, the record at
// a position, the position of a record, the values of a record, and inserting, changing and
// deleting records. TMemoryDataSet (MemDS.h) is the in-memory descendant.
//
// Data links see the data set through windows: every link has its own BufferCount rows around
// the current record. The data set keeps the largest BufferCount of its links. A move inside a
// link's window only changes its ActiveRecord; a move past an end scrolls the window just far
// enough to keep the record at that end, and DataSetScrolled receives the shift; First and Last
// use the first and last row; any other jump refills the window around the record. Setting a
// link's ActiveRecord makes the fields read that row until it is set back.
//
// Notifications: while controls are disabled no event reaches a link. The last EnableControls
// sends the state change (when the state differs from the one at DisableControls), then
// deDisabledStateChange with info 0 only when the data set was reopened or its fields changed
// meanwhile, then one deDataSetChange.

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variants.h"

namespace bx_db {
class TOrderTree;
class TFilterExpression;
using TRecordId = Int64;
}  // namespace bx_db

// The kinds of data a field holds, in the platform's order: stored files and the default
// editor registry key by the ordinal, so the order never changes.
enum TFieldType {
  ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate,
  ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle,
  ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, ftReference,
  ftDataSet, ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd,
  ftFixedWideChar, ftWideMemo, ftOraTimeStamp, ftOraInterval
};
BX_ENUM_NAMES(TFieldType, "ftUnknown", "ftString", "ftSmallint", "ftInteger", "ftWord", "ftBoolean", "ftFloat",
              "ftCurrency", "ftBCD", "ftDate", "ftTime", "ftDateTime", "ftBytes", "ftVarBytes", "ftAutoInc", "ftBlob",
              "ftMemo", "ftGraphic", "ftFmtMemo", "ftParadoxOle", "ftDBaseOle", "ftTypedBinary", "ftCursor",
              "ftFixedChar", "ftWideString", "ftLargeint", "ftADT", "ftArray", "ftReference", "ftDataSet",
              "ftOraBlob", "ftOraClob", "ftVariant", "ftInterface", "ftIDispatch", "ftGuid", "ftTimeStamp",
              "ftFMTBcd", "ftFixedWideChar", "ftWideMemo", "ftOraTimeStamp", "ftOraInterval")

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };
BX_ENUM_NAMES(TFieldKind, "fkData", "fkCalculated", "fkLookup", "fkInternalCalc", "fkAggregate")

enum TDataSetState {
  dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue, dsOldValue,
  dsCurValue, dsBlockRead, dsInternalCalc, dsOpening
};
BX_ENUM_NAMES(TDataSetState, "dsInactive", "dsBrowse", "dsEdit", "dsInsert", "dsSetKey", "dsCalcFields",
              "dsFilter", "dsNewValue", "dsOldValue", "dsCurValue", "dsBlockRead", "dsInternalCalc", "dsOpening")

// Events a data set sends its links; the ordinals are fixed (links test for 14, the change of
// the disabled state).
enum TDataEvent {
  deFieldChange, deRecordChange, deDataSetChange, deDataSetScroll, deLayoutChange, deUpdateRecord,
  deUpdateState, deCheckBrowseMode, dePropertyChange, deFieldListChange, deFocusControl, deParentScroll,
  deConnectChange, deReconcileError, deDisabledStateChange
};

enum TLocateOption { loCaseInsensitive, loPartialKey };
BX_ENUM_NAMES(TLocateOption, "loCaseInsensitive", "loPartialKey")
using TLocateOptions = TSet<TLocateOption>;

enum TFilterOption { foCaseInsensitive, foNoPartialCompare };
BX_ENUM_NAMES(TFilterOption, "foCaseInsensitive", "foNoPartialCompare")
using TFilterOptions = TSet<TFilterOption>;

enum TGetMode { gmCurrent, gmNext, gmPrior };

BX_DECLARE_EXCEPTION(EDatabaseError, Exception)

// A bookmark: the data set's own token for one record (empty = none).
using TBookmarkStr = String;

class TField;
class TFields;
class TFieldDef;
class TFieldDefs;
class TDataSet;
class TDataSource;
class TDataLink;
class TDataSetField;
class TParams;
class TList;

using TFieldNotifyEvent = Event<void(TField* Sender)>;
using TFieldGetTextEvent = Event<void(TField* Sender, String& Text, bool DisplayText)>;
using TFieldSetTextEvent = Event<void(TField* Sender, const String& Text)>;
using TDataSetNotifyEvent = Event<void(TDataSet* DataSet)>;
using TFilterRecordEvent = Event<void(TDataSet* DataSet, bool& Accept)>;
using TDataChangeEvent = Event<void(TObject* Sender, TField* Field)>;
using TNotifyEventDB = Event<void(TObject* Sender)>;

// The next name of a ';'-separated list from APos (0-based); APos moves past the separator.
// Blanks around a name do not count.
String ExtractFieldName(const String& AFields, size_t& APos);

// Field-type names as field texts show them ("String", "Integer", ...).
String FieldTypeName(TFieldType AType);

// ---- fields -----------------------------------------------------------------------------------

class TField : public TComponent {
  BX_CLASS(TField, TComponent)
public:
  static void PublishProperties(TPublisher<TField>& P);
  explicit TField(TComponent* AOwner);
  ~TField() override;

  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* ADataSet);
  const String& FieldName() const { return FFieldName; }
  void SetFieldName(const String& AValue);
  TFieldType DataType() const { return FDataType; }
  TFieldKind FieldKind() const { return FFieldKind; }
  void SetFieldKind(TFieldKind AValue);
  // 1-based number of the field's definition; 0 for fields without storage.
  Integer FieldNo() const { return FFieldNo; }
  // Position in the data set's Fields (-1 without data set).
  Integer Index() const;
  Integer Size() const { return FSize; }
  void SetSize(Integer AValue) { FSize = AValue; }
  bool Required() const { return FRequired; }
  void SetRequired(bool AValue) { FRequired = AValue; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AValue) { FReadOnly = AValue; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool AValue) { ChangeProperty(FVisible, AValue); }
  String DisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
  void SetDisplayLabel(const String& AValue) { ChangeProperty(FDisplayLabel, AValue); }
  String DisplayName() const { return DisplayLabel(); }
  // Characters wide in a grid; 0 asks the field's default (its size for text, 10 otherwise).
  Integer DisplayWidth() const;
  void SetDisplayWidth(Integer AValue) { ChangeProperty(FDisplayWidth, AValue); }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue) { ChangeProperty(FAlignment, AValue); }
  const String& EditMask() const { return FEditMask; }
  void SetEditMask(const String& AValue) { ChangeProperty(FEditMask, AValue); }
  const String& Origin() const { return FOrigin; }
  void SetOrigin(const String& AValue) { FOrigin = AValue; }

  // Lookup definition: KeyFields of this data set name the values looked up among
  // LookupKeyFields of LookupDataSet; the field shows LookupResultField of the record found.
  bool Lookup() const { return FFieldKind == fkLookup; }
  void SetLookup(bool AValue) { SetFieldKind(AValue ? fkLookup : fkData); }
  const String& KeyFields() const { return FKeyFields; }
  void SetKeyFields(const String& AValue) { FKeyFields = AValue; }
  TDataSet* LookupDataSet() const { return FLookupDataSet; }
  void SetLookupDataSet(TDataSet* AValue);
  const String& LookupKeyFields() const { return FLookupKeyFields; }
  void SetLookupKeyFields(const String& AValue) { FLookupKeyFields = AValue; }
  const String& LookupResultField() const { return FLookupResultField; }
  void SetLookupResultField(const String& AValue) { FLookupResultField = AValue; }

  // Values of the record the data set's current row (or a link's active row) shows.
  Variant Value() const { return GetValue(); }
  void SetValue(const Variant& AValue);
  bool IsNull() const;
  void Clear() { SetValue(Null()); }
  String AsString() const { return GetAsString(); }
  void SetAsString(const String& AValue) { SetAsStringImpl(AValue); }
  Integer AsInteger() const;
  void SetAsInteger(Integer AValue) { SetValue(Variant(AValue)); }
  double AsFloat() const;
  void SetAsFloat(double AValue) { SetValue(Variant(AValue)); }
  bool AsBoolean() const;
  void SetAsBoolean(bool AValue) { SetValue(Variant(AValue)); }
  TDateTime AsDateTime() const;
  void SetAsDateTime(TDateTime AValue) { SetValue(Variant::FromDateTime(AValue)); }
  Currency AsCurrency() const;
  void SetAsCurrency(Currency AValue) { SetValue(Variant(AValue)); }
  Variant AsVariant() const { return GetValue(); }
  void SetAsVariant(const Variant& AValue) { SetValue(AValue); }
  String AsWideString() const { return GetAsString(); }
  void SetAsWideString(const String& AValue) { SetAsStringImpl(AValue); }

  // The text for display and the text for editing (OnGetText decides when assigned).
  String DisplayText() const { return GetTextFor(true); }
  String Text() const { return GetTextFor(false); }
  // Through OnSetText when assigned, else the field's own conversion of the text.
  void SetText(const String& AValue);

  bool CanModify() const;
  virtual bool IsBlob() const { return false; }
  // Whether a typed character suits the field.
  virtual bool IsValidChar(char32_t AChar) const;
  void FocusControl();

  TFieldGetTextEvent OnGetText;
  TFieldSetTextEvent OnSetText;
  TFieldNotifyEvent OnChange;
  TFieldNotifyEvent OnValidate;

  void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
  virtual Variant GetValue() const;
  virtual String GetAsString() const;
  virtual void SetAsStringImpl(const String& AValue);
  // The field's own text (without OnGetText).
  virtual String GetText(bool ADisplayText) const;
  // The value converted to the field's kind; raises EDatabaseError when it cannot be.
  virtual Variant Convert(const Variant& AValue) const { return AValue; }
  void SetDataType(TFieldType AType) { FDataType = AType; }
  // A property that changes how the field shows: the links of an open data set hear of a layout
  // change, so that controls bound to the field show it anew.
  void PropertyChanged();
  template <class T, class V>
  void ChangeProperty(T& AField, const V& AValue) {
    if (AField == AValue) return;
    AField = AValue;
    PropertyChanged();
  }
  [[noreturn]] void ConvertError(const String& AText) const;

private:
  friend class TDataSet;
  friend class TFields;
  friend class TFieldDef;
  String GetTextFor(bool ADisplayText) const;

  TDataSet* FDataSet = nullptr;
  String FFieldName;
  TFieldType FDataType = ftUnknown;
  TFieldKind FFieldKind = fkData;
  Integer FFieldNo = 0;
  Integer FSize = 0;
  bool FRequired = false;
  bool FReadOnly = false;
  bool FVisible = true;
  bool FDefaultField = false;
  String FDisplayLabel;
  Integer FDisplayWidth = 0;
  TAlignment FAlignment = taLeftJustify;
  String FEditMask;
  String FOrigin;
  String FKeyFields;
  TDataSet* FLookupDataSet = nullptr;
  String FLookupKeyFields;
  String FLookupResultField;
};

class TStringField : public TField {
  BX_CLASS(TStringField, TField)
public:
  explicit TStringField(TComponent* AOwner);
protected:
  Variant Convert(const Variant& AValue) const override;
};

class TWideStringField : public TStringField {
  BX_CLASS(TWideStringField, TStringField)
public:
  explicit TWideStringField(TComponent* AOwner);
};

class TGuidField : public TStringField {
  BX_CLASS(TGuidField, TStringField)
public:
  explicit TGuidField(TComponent* AOwner);
};

// Numbers: DisplayFormat and EditFormat are FormatFloat patterns.
class TNumericField : public TField {
  BX_CLASS(TNumericField, TField)
public:
  explicit TNumericField(TComponent* AOwner);
  const String& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const String& AValue) { ChangeProperty(FDisplayFormat, AValue); }
  const String& EditFormat() const { return FEditFormat; }
  void SetEditFormat(const String& AValue) { ChangeProperty(FEditFormat, AValue); }
  bool IsValidChar(char32_t AChar) const override;

private:
  String FDisplayFormat;
  String FEditFormat;
};

class TIntegerField : public TNumericField {
  BX_CLASS(TIntegerField, TNumericField)
public:
  explicit TIntegerField(TComponent* AOwner);
  Integer MinValue() const { return FMinValue; }
  void SetMinValue(Integer AValue) { FMinValue = AValue; }
  Integer MaxValue() const { return FMaxValue; }
  void SetMaxValue(Integer AValue) { FMaxValue = AValue; }

protected:
  String GetText(bool ADisplayText) const override;
  Variant Convert(const Variant& AValue) const override;
  virtual Int64 LowLimit() const;
  virtual Int64 HighLimit() const;

private:
  Integer FMinValue = 0;
  Integer FMaxValue = 0;
};

class TSmallintField : public TIntegerField {
  BX_CLASS(TSmallintField, TIntegerField)
public:
  explicit TSmallintField(TComponent* AOwner);
protected:
  Int64 LowLimit() const override { return -32768; }
  Int64 HighLimit() const override { return 32767; }
};

class TWordField : public TIntegerField {
  BX_CLASS(TWordField, TIntegerField)
public:
  explicit TWordField(TComponent* AOwner);
  bool IsValidChar(char32_t AChar) const override;
protected:
  Int64 LowLimit() const override { return 0; }
  Int64 HighLimit() const override { return 65535; }
};

class TAutoIncField : public TIntegerField {
  BX_CLASS(TAutoIncField, TIntegerField)
public:
  explicit TAutoIncField(TComponent* AOwner);
};

class TLargeintField : public TNumericField {
  BX_CLASS(TLargeintField, TNumericField)
public:
  explicit TLargeintField(TComponent* AOwner);
protected:
  String GetText(bool ADisplayText) const override;
  Variant Convert(const Variant& AValue) const override;
};

class TFloatField : public TNumericField {
  BX_CLASS(TFloatField, TNumericField)
public:
  static void PublishProperties(TPublisher<TFloatField>& P);
  explicit TFloatField(TComponent* AOwner);
  bool GetCurrency() const { return FCurrency; }
  void SetCurrency(bool AValue) { ChangeProperty(FCurrency, AValue); }
  double MinValue() const { return FMinValue; }
  void SetMinValue(double AValue) { FMinValue = AValue; }
  double MaxValue() const { return FMaxValue; }
  void SetMaxValue(double AValue) { FMaxValue = AValue; }
  // Significant digits of the general format (15 by default).
  Integer Precision() const { return FPrecision; }
  void SetPrecision(Integer AValue) { ChangeProperty(FPrecision, AValue < 2 ? 2 : AValue > 15 ? 15 : AValue); }

  bool IsValidChar(char32_t AChar) const override;

protected:
  String GetText(bool ADisplayText) const override;
  Variant Convert(const Variant& AValue) const override;

private:
  bool FCurrency = false;
  double FMinValue = 0;
  double FMaxValue = 0;
  Integer FPrecision = 15;
};

class TCurrencyField : public TFloatField {
  BX_CLASS(TCurrencyField, TFloatField)
public:
  explicit TCurrencyField(TComponent* AOwner);
};

class TBCDField : public TNumericField {
  BX_CLASS(TBCDField, TNumericField)
public:
  static void PublishProperties(TPublisher<TBCDField>& P);
  explicit TBCDField(TComponent* AOwner);
  bool GetCurrency() const { return FCurrency; }
  void SetCurrency(bool AValue) { ChangeProperty(FCurrency, AValue); }
  Currency MinValue() const { return FMinValue; }
  void SetMinValue(Currency AValue) { FMinValue = AValue; }
  Currency MaxValue() const { return FMaxValue; }
  void SetMaxValue(Currency AValue) { FMaxValue = AValue; }
  Integer Precision() const { return FPrecision; }
  void SetPrecision(Integer AValue) { ChangeProperty(FPrecision, AValue); }

  bool IsValidChar(char32_t AChar) const override;

protected:
  String GetText(bool ADisplayText) const override;
  Variant Convert(const Variant& AValue) const override;

private:
  bool FCurrency = false;
  Currency FMinValue;
  Currency FMaxValue;
  Integer FPrecision = 0;
};

class TFMTBCDField : public TNumericField {
  BX_CLASS(TFMTBCDField, TNumericField)
public:
  static void PublishProperties(TPublisher<TFMTBCDField>& P);
  explicit TFMTBCDField(TComponent* AOwner);
  bool GetCurrency() const { return FCurrency; }
  void SetCurrency(bool AValue) { ChangeProperty(FCurrency, AValue); }
  Integer Precision() const { return FPrecision; }
  void SetPrecision(Integer AValue) { ChangeProperty(FPrecision, AValue); }

  bool IsValidChar(char32_t AChar) const override;

protected:
  String GetText(bool ADisplayText) const override;

private:
  bool FCurrency = false;
  Integer FPrecision = 15;
};

class TBooleanField : public TField {
  BX_CLASS(TBooleanField, TField)
public:
  explicit TBooleanField(TComponent* AOwner);
  // "True;False" by default: the texts for true and false.
  const String& DisplayValues() const { return FDisplayValues; }
  void SetDisplayValues(const String& AValue) { ChangeProperty(FDisplayValues, AValue); }

protected:
  String GetText(bool ADisplayText) const override;
  void SetAsStringImpl(const String& AValue) override;
  Variant Convert(const Variant& AValue) const override;

private:
  String FDisplayValues = "True;False";
};

class TDateTimeField : public TField {
  BX_CLASS(TDateTimeField, TField)
public:
  explicit TDateTimeField(TComponent* AOwner);
  const String& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const String& AValue) { ChangeProperty(FDisplayFormat, AValue); }

protected:
  String GetText(bool ADisplayText) const override;
  void SetAsStringImpl(const String& AValue) override;
  Variant Convert(const Variant& AValue) const override;

private:
  String FDisplayFormat;
};

class TDateField : public TDateTimeField {
  BX_CLASS(TDateField, TDateTimeField)
public:
  explicit TDateField(TComponent* AOwner);
};

class TTimeField : public TDateTimeField {
  BX_CLASS(TTimeField, TDateTimeField)
public:
  explicit TTimeField(TComponent* AOwner);
};

class TSQLTimeStampField : public TField {
  BX_CLASS(TSQLTimeStampField, TField)
public:
  explicit TSQLTimeStampField(TComponent* AOwner);
  const String& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const String& AValue) { ChangeProperty(FDisplayFormat, AValue); }

protected:
  String GetText(bool ADisplayText) const override;

private:
  String FDisplayFormat;
};

class TBinaryField : public TField {
  BX_CLASS(TBinaryField, TField)
public:
  explicit TBinaryField(TComponent* AOwner);
protected:
  String GetText(bool ADisplayText) const override;
};

class TBytesField : public TBinaryField {
  BX_CLASS(TBytesField, TBinaryField)
public:
  explicit TBytesField(TComponent* AOwner);
};

class TVarBytesField : public TBytesField {
  BX_CLASS(TVarBytesField, TBytesField)
public:
  explicit TVarBytesField(TComponent* AOwner);
};

class TBlobField : public TField {
  BX_CLASS(TBlobField, TField)
public:
  explicit TBlobField(TComponent* AOwner);
  bool IsBlob() const override { return true; }
  // The field type of a blob field can be any of the blob kinds.
  void SetBlobType(TFieldType AType) { SetDataType(AType); }
protected:
  String GetText(bool ADisplayText) const override;
};

class TMemoField : public TBlobField {
  BX_CLASS(TMemoField, TBlobField)
public:
  explicit TMemoField(TComponent* AOwner);
};

class TGraphicField : public TBlobField {
  BX_CLASS(TGraphicField, TBlobField)
public:
  explicit TGraphicField(TComponent* AOwner);
};

class TVariantField : public TField {
  BX_CLASS(TVariantField, TField)
public:
  explicit TVariantField(TComponent* AOwner);
};

// The value of an aggregate over the data set; computed by the data set's owner (the value
// is set from outside, never stored in a record).
class TAggregateField : public TField {
  BX_CLASS(TAggregateField, TField)
public:
  static void PublishProperties(TPublisher<TAggregateField>& P);
  explicit TAggregateField(TComponent* AOwner);
  const String& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const String& AValue) { ChangeProperty(FDisplayFormat, AValue); }
  bool GetCurrency() const { return FCurrency; }
  void SetCurrency(bool AValue) { ChangeProperty(FCurrency, AValue); }
  Integer Precision() const { return FPrecision; }
  void SetPrecision(Integer AValue) { ChangeProperty(FPrecision, AValue); }
  void SetAggregateValue(const Variant& AValue) { FAggValue = AValue; }

protected:
  Variant GetValue() const override { return FAggValue; }
  String GetText(bool ADisplayText) const override;

private:
  String FDisplayFormat;
  bool FCurrency = false;
  Integer FPrecision = 15;
  Variant FAggValue = Null();
};

// A field of a parent data set whose value is a nested data set (ftDataSet).
class TDataSetField : public TField {
  BX_CLASS(TDataSetField, TField)
public:
  explicit TDataSetField(TComponent* AOwner);
  ~TDataSetField() override;
  TDataSet* NestedDataSet() const { return FNestedDataSet; }

private:
  friend class TDataSet;
  TDataSet* FNestedDataSet = nullptr;
};

// The field class that holds a field type's values (null for types without one).
TClass DefaultFieldClass(TFieldType AType);

// The field objects of a data set, in order. The list does not own them: persistent fields
// belong to their owner component, default fields to the data set.
class TFields : public TObject {
  BX_CLASS(TFields, TObject)
public:
  explicit TFields(TDataSet* ADataSet) : FDataSet(ADataSet) {}
  Integer Count() const { return Integer(FList.size()); }
  TField* Fields(Integer AIndex) const;
  TField* operator[](Integer AIndex) const { return Fields(AIndex); }
  TField* FindField(const String& AName) const;
  TField* FieldByName(const String& AName) const;
  Integer IndexOf(const TField* AField) const;
  TDataSet* DataSet() const { return FDataSet; }

private:
  friend class TDataSet;
  friend class TField;
  void Add(TField* AField);
  void Remove(TField* AField);
  TDataSet* FDataSet;
  std::vector<TField*> FList;
};

// The stored columns of a data set.
class TFieldDef : public TCollectionItem {
  BX_CLASS(TFieldDef, TCollectionItem)
public:
  using TOwnerType = TCollection;
  explicit TFieldDef(TCollection* ACollection) : TCollectionItem(ACollection) {}
  const String& Name() const { return FName; }
  void SetName(const String& AValue) { FName = AValue; }
  TFieldType DataType() const { return FDataType; }
  void SetDataType(TFieldType AValue) { FDataType = AValue; }
  Integer Size() const { return FSize; }
  void SetSize(Integer AValue) { FSize = AValue; }
  bool Required() const { return FRequired; }
  void SetRequired(bool AValue) { FRequired = AValue; }
  Integer FieldNo() const { return Index() + 1; }
  String GetDisplayName() const override { return FName; }
  // A field object of the definition's class for the data set, owned by AOwner.
  TField* CreateField(TComponent* AOwner);

private:
  String FName;
  TFieldType FDataType = ftUnknown;
  Integer FSize = 0;
  bool FRequired = false;
};

class TFieldDefs : public TOwnedCollection {
  BX_CLASS(TFieldDefs, TOwnedCollection)
public:
  explicit TFieldDefs(TDataSet* ADataSet);
  TFieldDef* Add(const String& AName, TFieldType ADataType, Integer ASize = 0, bool ARequired = false);
  TFieldDef* AddFieldDef() { return static_cast<TFieldDef*>(TCollection::Add()); }
  TFieldDef* Items(Integer AIndex) const { return ItemsAs<TFieldDef>(AIndex); }
  TFieldDef* Find(const String& AName) const;
  Integer IndexOf(const String& AName) const;

protected:
  void Update(TCollectionItem* Item) override;
};

// ---- query parameters --------------------------------------------------------------------------

class TParam : public TCollectionItem {
  BX_CLASS(TParam, TCollectionItem)
public:
  using TOwnerType = TCollection;
  explicit TParam(TCollection* ACollection) : TCollectionItem(ACollection) {}
  const String& Name() const { return FName; }
  void SetName(const String& AValue) { FName = AValue; }
  TFieldType DataType() const { return FDataType; }
  void SetDataType(TFieldType AValue) { FDataType = AValue; }
  const Variant& Value() const { return FValue; }
  void SetValue(const Variant& AValue);
  bool IsNull() const { return FValue.IsNull() || FValue.IsEmpty(); }
  void Clear() { FValue = Null(); }
  String GetDisplayName() const override { return FName; }

private:
  String FName;
  TFieldType FDataType = ftUnknown;
  Variant FValue = Null();
};

class TParams : public TOwnedCollection {
  BX_CLASS(TParams, TOwnedCollection)
public:
  explicit TParams(TPersistent* AOwner = nullptr);
  TParam* CreateParam(TFieldType ADataType, const String& AName);
  TParam* Items(Integer AIndex) const { return ItemsAs<TParam>(AIndex); }
  TParam* FindParam(const String& AName) const;
  // Raises EDatabaseError "Parameter 'x' not found".
  TParam* ParamByName(const String& AName) const;
  // Values by a ';'-separated list of names: one name gives its value, several a variant
  // array indexed from 0.
  Variant ParamValues(const String& ANames) const;
  // One name takes the value; several take the elements of an array in order, counted from
  // its low bound. A count that differs raises before any parameter changes.
  void SetParamValues(const String& ANames, const Variant& AValue);
  // Notified after each change of a value.
  TNotifyEventDB OnChange;
};

// ---- data set --------------------------------------------------------------------------------

class TDataSet : public TComponent {
  BX_CLASS(TDataSet, TComponent)
public:
  static void PublishProperties(TPublisher<TDataSet>& P);
  using TOwnerType = TComponent;
  explicit TDataSet(TComponent* AOwner);
  ~TDataSet() override;

  // State
  bool Active() const { return FState != dsInactive; }
  void SetActive(bool AValue);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  // dsCalcFields while OnCalcFields runs.
  TDataSetState State() const { return FCalculating ? dsCalcFields : FState; }
  bool Bof() const { return FBof; }
  bool Eof() const { return FEof; }
  bool IsEmpty() const;
  bool Modified() const { return FModified; }
  bool CanModify() const { return GetCanModify(); }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AValue) { FReadOnly = AValue; }
  virtual bool IsUniDirectional() const { return false; }
  virtual bool IsSequenced() const { return true; }

  // The source of the master data set of a detail set (none here; a descendant with a master
  // answers it).
  TDataSource* DataSource() const { return GetDataSource(); }
  virtual TDataSource* GetDataSource() const { return nullptr; }
  // The field of the parent data set whose value this nested data set is (none when not
  // nested). Either side going ends the link.
  TDataSetField* DataSetField() const { return FDataSetField; }
  void SetDataSetField(TDataSetField* AValue);

  // Navigation
  void First();
  void Last();
  void Next() { MoveBy(1); }
  void Prior() { MoveBy(-1); }
  Integer MoveBy(Integer ADistance);
  // Records in the current order (index and filter applied); 0 while closed.
  Integer RecordCount() const;
  // 1-based number of the current record; -1 while closed or without record.
  Integer RecNo() const;
  void SetRecNo(Integer AValue);

  // Bookmarks: valid for a record that still exists and passes the filter.
  TBookmarkStr Bookmark() const;
  void SetBookmark(const TBookmarkStr& AValue);
  void GotoBookmark(const TBookmarkStr& AValue) { SetBookmark(AValue); }
  bool BookmarkValid(const TBookmarkStr& AValue) const;
  // Negative, zero, positive by the records' places in the current order; an empty bookmark
  // comes before every other.
  Integer CompareBookmarks(const TBookmarkStr& A, const TBookmarkStr& B) const;

  // Moves to the first record (in the current order) whose fields hold the values; false
  // leaves the position.
  bool Locate(const String& AKeyFields, const Variant& AKeyValues, TLocateOptions AOptions);
  // The result fields' values of the first record holding the key values (Null when none);
  // the position does not move.
  Variant Lookup(const String& AKeyFields, const Variant& AKeyValues, const String& AResultFields);
  // The key values as Locate and Lookup compare them with the fields: one field takes a single
  // value or an array of one, several fields an array of exactly as many single values (read
  // from its low bound); each value converted to its field's kind (a text kept as it is for a
  // partial key). False when the values fit no key of these fields or a field cannot hold its
  // value: such a key is in no record.
  static bool KeyValuesOf(const std::vector<TField*>& AFields, const Variant& AKeyValues,
                          std::vector<Variant>& AValues, TLocateOptions AOptions = {});

  // Fields
  TFields* Fields() const { return FFields.get(); }
  TFields* AggFields() const { return FAggFields.get(); }
  TFieldDefs* FieldDefs() const { return FFieldDefs.get(); }
  void SetFieldDefs(TFieldDefs* AValue);
  Integer FieldCount() const { return FFields->Count(); }
  TField* FindField(const String& AName) const { return FFields->FindField(AName); }
  TField* FieldByName(const String& AName) const { return FFields->FieldByName(AName); }
  // The fields a ';'-separated list names, in order; raises for a name the data set lacks.
  void GetFieldList(std::vector<TField*>& AList, const String& AFieldNames) const;
  void GetFieldList(TList* AList, const String& AFieldNames) const;
  // Values by a ';'-separated list: one name gives its value, several a variant array from 0.
  Variant FieldValues(const String& AFieldNames) const;
  // Several names take the elements of an array from its low bound; a count that differs
  // raises before any field changes.
  void SetFieldValues(const String& AFieldNames, const Variant& AValue);
  // True while the fields are the data set's own, made at open from the definitions.
  bool DefaultFields() const { return FDefaultFields; }

  // Editing
  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  // Posts a modified record, cancels an unmodified one; nothing in browse state.
  void CheckBrowseMode();
  // Asks the links to write their pending values (deUpdateRecord).
  void UpdateRecord();
  void Refresh();
  void ClearFields();

  // Filter: a text of conditions "(Field op value)" joined with AND, OR and NOT, as the data
  // layer's filter criteria write it. A text the data set cannot read raises EDatabaseError.
  const String& Filter() const { return FFilterText; }
  void SetFilter(const String& AValue);
  bool Filtered() const { return FFiltered; }
  void SetFiltered(bool AValue);
  TFilterOptions FilterOptions() const { return FFilterOptions; }
  void SetFilterOptions(TFilterOptions AValue);

  // Raise EDatabaseError when the data set is closed (resp. open).
  void CheckActive() const;
  void CheckInactive() const;

  // Controls
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return FDisableCount > 0; }

  // Events
  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  TDataSetNotifyEvent BeforeRefresh, AfterRefresh, OnNewRecord, OnCalcFields;
  TFilterRecordEvent OnFilterRecord;

  // Links
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Sends an event to every data source of the data set (and on to their links).
  void DataEvent(TDataEvent AEvent, NativeInt AInfo);

  // Cursor state a data link reads: the row a link's window starts at, the rows that exist.
  Integer CurrentRow() const;
  Integer RowCount() const;

protected:
  // ---- the record cursor a descendant supplies --------------------------------------------
  // Prepares the records (the filter and FilterAccepts are in effect); the fields exist.
  virtual void InternalOpen() = 0;
  virtual void InternalClose() = 0;
  // Fills FieldDefs when the descendant defines them itself (called at open).
  virtual void InternalInitFieldDefs() {}
  virtual Integer CursorCount() const = 0;
  virtual bx_db::TRecordId CursorRecord(Integer APos) const = 0;
  // -1 when the record does not exist or is not in the current order.
  virtual Integer CursorPosition(bx_db::TRecordId AId) const = 0;
  // Values of a record, one per field definition.
  virtual const std::vector<Variant>& CursorValues(bx_db::TRecordId AId) const = 0;
  // Stores a new record; APos is where the user inserted it (CursorCount() = at the end), which
  // an ordered cursor may ignore. Gives its id.
  virtual bx_db::TRecordId CursorInsert(Integer APos, std::vector<Variant> AValues) = 0;
  virtual void CursorUpdate(bx_db::TRecordId AId, std::vector<Variant> AValues) = 0;
  virtual void CursorDelete(bx_db::TRecordId AId) = 0;
  // The filter changed: the cursor rebuilds its order with FilterAccepts.
  virtual void CursorRefilter() = 0;
  // The first record (in the current order) whose definitions ADefs hold AValues (already
  // converted to the fields' kinds); the base walks the records.
  virtual bx_db::TRecordId CursorFind(const std::vector<Integer>& ADefs, const std::vector<Variant>& AValues,
                                      TLocateOptions AOptions) const;
  virtual bool GetCanModify() const { return !FReadOnly; }
  // Whether the cursor hands out bookmarks (without them Bookmark is empty).
  virtual bool BookmarksSupported() const { return true; }
  // New values of a record being inserted (auto-increment keys and defaults).
  virtual void InitRecordValues(std::vector<Variant>& AValues) {}

  // Whether a record's values pass the data set's filter (text and OnFilterRecord).
  bool FilterAccepts(const std::vector<Variant>& AValues) const;
  // The cursor changed its order (index or data): windows refill around the current record.
  void CursorOrderChanged();
  static TBookmarkStr EncodeBookmark(bx_db::TRecordId AId);
  static bx_db::TRecordId DecodeBookmark(const TBookmarkStr& ABookmark);
  // Whether a value matches a field definition's kind ("1" for an integer is converted).
  Variant ConvertForDef(Integer ADef, const Variant& AValue) const;
  void SetState(TDataSetState AValue);
  // The records a descendant accepts changed (a master moved): the order is rebuilt and the
  // data set goes to its first record.
  void ReapplyFilter();

private:
  friend class TField;
  friend class TDataSetField;
  TDataSetField* FDataSetField = nullptr;
  friend class TDataLink;
  friend class TDataSource;

  enum TWindowMove { wmKeep, wmFirst, wmLast, wmJump };
  Variant FieldValue(const TField* AField) const;
  // A calculated field's value: OnCalcFields runs for the record the fields read.
  Variant CalculatedFieldValue(const TField* AField) const;
  void SetFieldValue(TField* AField, const Variant& AValue);
  const std::vector<Variant>* ActiveValues() const;
  Variant LookupFieldValue(const TField* AField) const;
  bx_db::TRecordId RowRecord(Integer ARow) const;  // 0 for the pending new row and outside
  Integer RowOfRecord(bx_db::TRecordId AId) const;
  void DoOpen();
  void DoClose();
  void CreateDefaultFields();
  void DestroyDefaultFields();
  void BindFields();
  void BindFilter();
  void BeginInsertAppend(bool AAppend);
  // Calls a Before/After event; false when the handler freed the data set.
  bool CallEvent(const TDataSetNotifyEvent& AEvent);
  void JumpTo(bx_db::TRecordId AId);
  void CheckRequiredFields();
  void UpdateWindows(TWindowMove AMove);
  void PlaceWindow(TDataLink* ALink, TWindowMove AMove) const;
  void ApplyFilterChange();
  // Rebuilds the order under the filter in effect after a refused change.
  void RestoreFilterView();
  bool RecordMatches(bx_db::TRecordId AId, const std::vector<TField*>& AFields, const std::vector<Variant>& AValues,
                     TLocateOptions AOptions) const;
  bx_db::TRecordId FindRecord(const std::vector<TField*>& AFields, const Variant& AKeyValues,
                              TLocateOptions AOptions) const;

  std::unique_ptr<TFields> FFields;
  std::unique_ptr<TFields> FAggFields;
  std::unique_ptr<TFieldDefs> FFieldDefs;
  std::vector<TDataSource*> FDataSources;
  TDataSetState FState = dsInactive;
  bool FBof = true;
  bool FEof = true;
  bool FModified = false;
  bool FReadOnly = false;
  bool FDefaultFields = false;
  bool FInternalChange = false;
  bx_db::TRecordId FCurrent = 0;     // the current record (0: none)
  Integer FActiveRow = -1;           // a row a link made active (-1: the current one)
  std::vector<Variant> FEditValues;  // the record being edited or inserted
  bx_db::TRecordId FEditId = 0;
  Integer FInsertRow = -1;           // where the pending new record shows (-1: none)
  String FFilterText;
  bool FFiltered = false;
  TFilterOptions FFilterOptions;
  std::unique_ptr<bx_db::TFilterExpression> FFilterExpr;
  Integer FDisableCount = 0;
  TDataSetState FDisableState = dsInactive;
  bool FDisabledLayoutChanged = false;
  bool FDisabledChanged = false;
  mutable const std::vector<Variant>* FFilterValues = nullptr;
  // The values OnCalcFields gave the calculated fields of the record being read.
  mutable bool FCalculating = false;
  mutable std::vector<std::pair<const TField*, Variant>> FCalcValues;
  std::shared_ptr<bool> FAlive;
};

// ---- data source and data link ---------------------------------------------------------------

class TDataSource : public TComponent {
  BX_CLASS(TDataSource, TComponent)
public:
  static void PublishProperties(TPublisher<TDataSource>& P);
  explicit TDataSource(TComponent* AOwner);
  ~TDataSource() override;

  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* AValue);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  bool AutoEdit() const { return FAutoEdit; }
  void SetAutoEdit(bool AValue) { FAutoEdit = AValue; }
  TDataSetState State() const { return FState; }
  // Puts the data set into edit state when AutoEdit allows and it is in browse state.
  void Edit();
  bool IsLinkedTo(TDataSet* ADataSet) const;
  Integer LinkCount() const { return Integer(FLinks.size()); }

  TNotifyEventDB OnStateChange;
  TDataChangeEvent OnDataChange;
  TNotifyEventDB OnUpdateData;

  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  friend class TDataSet;
  friend class TDataLink;
  void AddLink(TDataLink* ALink);
  void RemoveLink(TDataLink* ALink);
  void DataEvent(TDataEvent AEvent, NativeInt AInfo);
  void NotifyLinks(TDataEvent AEvent, NativeInt AInfo);

  TDataSet* FDataSet = nullptr;
  bool FEnabled = true;
  bool FAutoEdit = true;
  TDataSetState FState = dsInactive;
  std::vector<TDataLink*> FLinks;
  std::shared_ptr<bool> FAlive;
};

class TDataLink : public TPersistent {
  BX_CLASS(TDataLink, TPersistent)
public:
  TDataLink();
  ~TDataLink() override;

  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* AValue);
  TDataSet* DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }
  bool Active() const { return FActive; }
  bool Editing() const { return FEditing; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AValue);
  bool VisualControl() const { return FVisualControl; }
  void SetVisualControl(bool AValue) { FVisualControl = AValue; }

  // The link's window: its row of the current record, the rows that hold records.
  Integer ActiveRecord() const;
  void SetActiveRecord(Integer AValue);
  Integer RecordCount() const;
  Integer BufferCount() const { return FBufferCount; }
  void SetBufferCount(Integer AValue);

  // Puts the data set into edit state (through the data source); true when it is editing.
  bool Edit();
  // Makes the links write their pending values (UpdateData of every link but this one too).
  void UpdateRecord();
  virtual bool ExecuteAction(TObject* AAction) { return false; }
  virtual bool UpdateAction(TObject* AAction) { return false; }

protected:
  virtual void ActiveChanged() {}
  virtual void CheckBrowseMode() {}
  virtual void DataEvent(TDataEvent AEvent, NativeInt AInfo);
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  virtual void DataSetScrolled(Integer ADistance) { DataSetChanged(); }
  virtual void EditingChanged() {}
  virtual void FocusControl(TField** AField) {}
  virtual void LayoutChanged() { DataSetChanged(); }
  virtual void RecordChanged(TField* AField) {}
  virtual void UpdateData() {}

private:
  friend class TDataSource;
  friend class TDataSet;
  void UpdateState();
  void SetActive(bool AValue);
  void SetEditing(bool AValue);

  TDataSource* FDataSource = nullptr;
  bool FActive = false;
  bool FEditing = false;
  bool FReadOnly = false;
  bool FUpdating = false;
  bool FVisualControl = false;
  Integer FBufferCount = 1;
  Integer FFirstRow = 0;  // the window's first row in the data set's order
  Integer FPendingShift = 0;  // how far the last move scrolled the window
  std::shared_ptr<bool> FAlive;
};
