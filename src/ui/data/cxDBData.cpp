// Field-name lists and adapters keyed by data-set class.

#include "ui/data/cxDBData.h"

#include "platform/db/DB.h"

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
