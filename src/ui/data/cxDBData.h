#pragma once
// Adapters keyed by data-set class: a registry that answers, for a data-set class, the
// adapter registered for it or for its nearest registered ancestor.

#include <memory>
#include <vector>

#include "platform/rtl/System.h"

class TcxDBAdapterItem;
class TStrings;
class TField;
class TDataSet;
class Variant;

// Field-name lists: names separated by semicolons (blanks around a name do not count).
// The routines over the data set's field objects themselves come with the data-set layer.

// The next name of a list is ExtractFieldName of the data-set layer (platform/db/DB.h).
// Encloses the name in "[" and "]" unless it is a valid identifier.
void QuoteFieldName(String& AName);
// Equal names whatever their case (locale-aware upper case).
bool SameFieldName(const String& AName1, const String& AName2);
Integer FieldNameCount(const String& AFieldNames);
void SplitFieldNames(const String& AFieldNames, TStrings* AList);

// ---- field routines --------------------------------------------------------------------------

// Field types whose values are blocks of data rather than scalars.
bool IsBlobLikeFieldType(Integer AFieldType);
// An aggregate field's value; Null for a null field; a wide-string field's text as a wide
// string; otherwise the field's value.
Variant GetDataSetFieldValue(TField* AField);
// No field: Null; one: its value; more: a variant array 0 .. count-1 of the values.
Variant GetDataSetFieldValues(TDataSet* ADataSet, const std::vector<TField*>& AFields);
// A date-time field given a double takes it as a date; otherwise the value as it is.
void SetDataSetFieldValue(TField* AField, const Variant& AValue);
// One field takes the value; several take the elements of an array in order, counted from its
// low bound. A value that is no array of that many elements raises
// EcxInvalidDataControllerOperation before any field changes.
void SetDataSetFieldValues(TDataSet* ADataSet, const std::vector<TField*>& AFields, const Variant& AValue);
// The name a field carries in a filter text: its Origin (unless ignored), else its name quoted
// by QuoteFieldName; empty without field.
String GetFilterFieldName(TField* AField, bool AIgnoreOrigin);
// A lookup field's key fields exist and can all be modified.
bool IsLookupKeyModifiable(TField* AField);
// The field can be modified; by text, a blob-like field only through its OnSetText.
bool CanModifyField(TField* AField, bool AByValue);
// Whether display texts are kept beside the field's values (formats, masks, text handlers,
// currency); ABlobAndBoolean answers for blob-like and Boolean fields.
bool FieldHasTextFormat(TField* AField, bool ABlobAndBoolean);
// A float or BCD field shown as currency without a format or text handler of its own.
bool IsPlainCurrencyField(TField* AField);

class TcxDBAdapterList : public TObject {
  BX_CLASS(TcxDBAdapterList, TObject)
public:
  TcxDBAdapterList() = default;
  ~TcxDBAdapterList() override;

  // True with AIndex the most specific adapter for the class; false with AIndex the lowest
  // position of an adapter registered for a descendant (left as given when there is none).
  virtual bool FindAdapter(TClass ADataSetClass, Integer& AIndex) const;
  // AAdapterClass: a creatable descendant of TcxDBAdapterItem. A later registration of the
  // same class wins.
  virtual void RegisterAdapter(TClass ADataSetClass, TClass AAdapterClass);
  virtual void UnregisterAdapter(TClass ADataSetClass, TClass AAdapterClass);

  void ClearAdapters();
  Integer Count() const { return Integer(FItems.size()); }
  TcxDBAdapterItem* GetAdapter(Integer AIndex) const;
  // The adapter for a data-set class (or its nearest registered ancestor); nil when none.
  TcxDBAdapterItem* AdapterOf(TClass ADataSetClass) const;

private:
  std::vector<std::unique_ptr<TcxDBAdapterItem>> FItems;
};

class TcxDBAdapterItem : public TObject {
  BX_CLASS(TcxDBAdapterItem, TObject)
public:
  using TOwnerType = TcxDBAdapterList;
  explicit TcxDBAdapterItem(TcxDBAdapterList* AList) : FList(AList) {}
  // The data-set class this adapter serves.
  TClass DataSetClass() const { return FDataSetClass; }
  TcxDBAdapterList* List() const { return FList; }

private:
  friend class TcxDBAdapterList;
  TcxDBAdapterList* FList;
  TClass FDataSetClass = nullptr;
};
