// The circular-link test and the key text cache of the data-set lookup editors.

#include "ui/editorset/cxDBLookupEditLinks.h"

#include <unordered_set>

#include "platform/db/DB.h"
#include "ui/data/cxVariants.h"

void cxCheckCircularDataLink(TField* ABoundField, TDataSet* AListDataSet) {
  if (!ABoundField || !AListDataSet) return;
  // An explicit walk over the masters; a data set met twice closes a loop of masters.
  std::unordered_set<TDataSet*> Met;
  for (TDataSet* DataSet = ABoundField->DataSet(); DataSet;) {
    if (!Met.insert(DataSet).second) throw EDatabaseError(cxSCircularDataLink);
    if (DataSet == AListDataSet) throw EDatabaseError(cxSCircularDataLink);
    if (TDataSetField* Parent = DataSet->DataSetField(); Parent && Parent->DataSet() == AListDataSet)
      throw EDatabaseError(cxSCircularDataLink);
    TDataSource* Master = DataSet->DataSource();
    DataSet = Master ? Master->DataSet() : nullptr;
  }
}

bool TcxDBLookupKeyCache::TKeyLess::operator()(const Variant& A, const Variant& B) const {
  return CompareVariantValues(A, B) < 0;
}

bool TcxDBLookupKeyCache::Find(const Variant& AKey, String& AText) const {
  const auto It = FItems.find(AKey);
  if (It == FItems.end()) return false;
  AText = It->second;
  return true;
}

void TcxDBLookupKeyCache::Add(const Variant& AKey, const String& AText) { FItems.emplace(AKey, AText); }
