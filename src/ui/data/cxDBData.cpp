// Field-name lists and adapters keyed by data-set class.

#include "ui/data/cxDBData.h"

#include "platform/db/DB.h"
#include "ui/data/cxCustomData.h"

#include "platform/classes/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"
#include "ui/data/cxFilter.h"

// ---- field-name lists ----------------------------------------------------------------------------

bool HasSeveralFieldNames(const String& AFieldNames) {
  size_t position = 0;
  ExtractFieldName(AFieldNames, position);
  return position < AFieldNames.size();
}

void QuoteFieldName(String& AName) {
  if (!IsValidIdent(AName)) AName = "[" + AName + "]";
}

bool SameFieldName(const String& AName1, const String& AName2) { return AnsiUpperCase(AName1) == AnsiUpperCase(AName2); }

Integer FieldNameCount(const String& AFieldNames) {
  Integer count = 0;
  size_t position = 0;
  while (position < AFieldNames.size()) {
    ExtractFieldName(AFieldNames, position);
    ++count;
  }
  return count;
}

void SplitFieldNames(const String& AFieldNames, TStrings* AList) {
  AList->Clear();
  size_t position = 0;
  while (position < AFieldNames.size()) AList->Add(ExtractFieldName(AFieldNames, position));
}

// ---- field routines --------------------------------------------------------------------------

bool IsBlobLikeFieldType(Integer AFieldType) {
  switch (TFieldType(AFieldType)) {
    case ftBytes: case ftVarBytes: case ftBlob: case ftMemo: case ftGraphic: case ftFmtMemo: case ftParadoxOle:
    case ftDBaseOle: case ftTypedBinary: case ftCursor: case ftADT: case ftArray: case ftReference: case ftDataSet:
      return true;
    default:
      return false;
  }
}

Variant GetDataSetFieldValue(TField* AField) {
  if (!AField) return Null();
  if (IsA<TAggregateField>(AField)) return AField->Value();
  if (AField->IsNull()) return Null();
  if (IsA<TWideStringField>(AField)) return Variant::FromOleStr(AField->AsWideString());
  return AField->Value();
}

Variant GetDataSetFieldValues(TDataSet*, const std::vector<TField*>& AFields) {
  if (AFields.empty()) return Null();
  if (AFields.size() == 1) return AFields[0]->Value();
  Variant result = VarArrayCreate({0, Integer(AFields.size()) - 1}, varVariant);
  for (size_t i = 0; i < AFields.size(); ++i) result.PutElement(Integer(i), AFields[i]->Value());
  return result;
}

void SetDataSetFieldValue(TField* AField, const Variant& AValue) {
  if (IsA<TDateTimeField>(AField) && (AValue.VarType() == varDouble || AValue.VarType() == varSingle))
    AField->SetAsDateTime(TDateTime(AValue.AsDouble()));
  else
    AField->SetValue(AValue);
}

void SetDataSetFieldValues(TDataSet*, const std::vector<TField*>& AFields, const Variant& AValue) {
  if (AFields.empty()) return;
  if (AFields.size() == 1) {
    AFields[0]->SetValue(AValue);
    return;
  }
  if (!VarIsArray(AValue) || AValue.ElementCount() != Integer(AFields.size()))
    throw EcxInvalidDataControllerOperation("The values do not match the " + IntToStr(Int64(AFields.size())) +
                                            " fields");
  const Integer low = VarArrayLowBound(AValue, 1);
  for (size_t i = 0; i < AFields.size(); ++i) AFields[i]->SetValue(AValue[low + Integer(i)]);
}

String GetFilterFieldName(TField* AField, bool AIgnoreOrigin) {
  if (!AField) return String();
  String name = AIgnoreOrigin ? String() : AField->Origin();
  if (name.empty()) {
    name = AField->FieldName();
    QuoteFieldName(name);
  }
  return name;
}

bool IsLookupKeyModifiable(TField* AField) {
  if (!AField || !AField->DataSet()) return false;
  std::vector<TField*> keys;
  try {
    AField->DataSet()->GetFieldList(keys, AField->KeyFields());
  } catch (const EDatabaseError&) {
    return false;
  }
  if (keys.empty()) return false;
  for (TField* key : keys)
    if (!key->CanModify()) return false;
  return true;
}

bool CanModifyField(TField* AField, bool AByValue) {
  if (!AField || !AField->CanModify()) return false;
  if (AByValue) return true;
  if (IsBlobLikeFieldType(AField->DataType())) return AField->OnSetText.Assigned();
  return true;
}

namespace {
bool FieldCurrencyFlag(TField* AField, bool& AIsFloatKind) {
  AIsFloatKind = true;
  if (auto* f = dynamic_cast<TFloatField*>(AField)) return f->GetCurrency();
  if (auto* f = dynamic_cast<TBCDField*>(AField)) return f->GetCurrency();
  if (auto* f = dynamic_cast<TFMTBCDField*>(AField)) return f->GetCurrency();
  AIsFloatKind = false;
  return false;
}
}  // namespace

bool FieldHasTextFormat(TField* AField, bool ABlobAndBoolean) {
  if (!AField) return false;
  if (AField->OnGetText.Assigned() || !AField->EditMask().empty()) return true;
  if (IsBlobLikeFieldType(AField->DataType()) || IsA<TBooleanField>(AField)) return ABlobAndBoolean;
  if (auto* numeric = dynamic_cast<TNumericField*>(AField)) {
    if (!numeric->DisplayFormat().empty() || !numeric->EditFormat().empty()) return true;
    bool floatKind;
    return FieldCurrencyFlag(AField, floatKind);
  }
  if (auto* dt = dynamic_cast<TDateTimeField*>(AField)) return !dt->DisplayFormat().empty();
  if (auto* ts = dynamic_cast<TSQLTimeStampField*>(AField)) return !ts->DisplayFormat().empty();
  if (auto* agg = dynamic_cast<TAggregateField*>(AField)) return !agg->DisplayFormat().empty() || agg->GetCurrency();
  return false;
}

bool IsPlainCurrencyField(TField* AField) {
  bool floatKind;
  if (!AField || !FieldCurrencyFlag(AField, floatKind)) return false;
  return static_cast<TNumericField*>(AField)->DisplayFormat().empty() && !AField->OnGetText.Assigned();
}

// ---- adapter list ----------------------------------------------------------------------------------

TcxDBAdapterList::~TcxDBAdapterList() { ClearAdapters(); }

void TcxDBAdapterList::ClearAdapters() { FItems.clear(); }

TcxDBAdapterItem* TcxDBAdapterList::GetAdapter(Integer AIndex) const { return FItems.at(size_t(AIndex)).get(); }

bool TcxDBAdapterList::FindAdapter(TClass ADataSetClass, Integer& AIndex) const {
  if (!ADataSetClass) return false;
  for (Integer i = Count() - 1; i >= 0; --i) {
    TClass itemClass = FItems[size_t(i)]->DataSetClass();
    if (ADataSetClass->InheritsFrom(itemClass)) {
      AIndex = i;
      return true;
    }
    if (itemClass && itemClass->InheritsFrom(ADataSetClass)) AIndex = i;
  }
  return false;
}

void TcxDBAdapterList::RegisterAdapter(TClass ADataSetClass, TClass AAdapterClass) {
  if (!AAdapterClass || !AAdapterClass->InheritsFrom(TcxDBAdapterItem::StaticClass()))
    throw EInvalidOperation("Invalid adapter class");
  std::unique_ptr<TcxDBAdapterItem> item(static_cast<TcxDBAdapterItem*>(AAdapterClass->CreateInstance(this)));
  item->FDataSetClass = ADataSetClass;
  Integer index = -1;
  if (FindAdapter(ADataSetClass, index))
    FItems.insert(FItems.begin() + index + 1, std::move(item));
  else if (index >= 0)
    FItems.insert(FItems.begin() + index, std::move(item));
  else
    FItems.push_back(std::move(item));
}

void TcxDBAdapterList::UnregisterAdapter(TClass ADataSetClass, TClass AAdapterClass) {
  for (Integer i = Count() - 1; i >= 0; --i) {
    TcxDBAdapterItem* item = FItems[size_t(i)].get();
    if (item->DataSetClass() == ADataSetClass && item->ClassType() == AAdapterClass) FItems.erase(FItems.begin() + i);
  }
}

TcxDBAdapterItem* TcxDBAdapterList::AdapterOf(TClass ADataSetClass) const {
  Integer index = -1;
  return FindAdapter(ADataSetClass, index) ? GetAdapter(index) : nullptr;
}
