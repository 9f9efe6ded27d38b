// The filter of a data controller and the value lists of its drop-downs.

#include "ui/data/cxCustomDataFilter.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "ui/data/cxCustomData.h"
#include "ui/data/cxCustomDataProvider.h"
#include "ui/data/cxCustomDataRows.h"
#include "ui/data/cxFilterConsts.h"

// ---- criteria -----------------------------------------------------------------------------------

TcxDataFilterCriteria::TcxDataFilterCriteria(TcxCustomDataController* ADataController)
    : FDataController(ADataController) {}

TcxDataFilterCriteria::~TcxDataFilterCriteria() {
  FDestroying = true;
  if (FDataController && FAdditional) FDataController->RemoveFilter(this);
  FActive = false;
}

TObject* TcxDataFilterCriteria::FieldOf(TObject* AItemLink) const {
  if (!AItemLink || dynamic_cast<TcxCustomDataField*>(AItemLink)) return AItemLink;
  TcxCustomDataField* field = FDataController->Fields()->FindByItem(AItemLink);
  return field ? field : AItemLink;
}

Integer TcxDataFilterCriteria::ItemLinkId(TObject* AItemLink) { return FDataController->GetItemID(AItemLink); }

TClass TcxDataFilterCriteria::ItemClass() const { return TcxDataFilterCriteriaItem::StaticClass(); }

TObject* TcxDataFilterCriteria::ItemLinkById(Integer AId) { return FDataController->GetItemByID(AId); }

TClass TcxDataFilterCriteria::ValueListClass() const { return TcxDataFilterValueList::StaticClass(); }

void TcxDataFilterCriteria::DoChanged() {
  if (FAdditional || FDestroying || !FDataController || FDataController->IsDestroying() ||
      FDataController->IsLoading())
    return;
  FDataController->DoFilterChanged();
  TcxFilterCriteria::DoChanged();
}

void TcxDataFilterCriteria::AssignEvents(TPersistent* Source) {
  TcxFilterCriteria::AssignEvents(Source);
  if (auto* source = dynamic_cast<TcxDataFilterCriteria*>(Source)) OnGetValueList = source->OnGetValueList;
}

TcxFilterCriteriaItem* TcxDataFilterCriteria::AddItem(TcxFilterCriteriaItemList* AParent, TObject* AItemLink,
                                                      TcxFilterOperatorKind AOperatorKind, const Variant& AValue,
                                                      const String& ADisplayValue) {
  return TcxFilterCriteria::AddItem(AParent, FieldOf(AItemLink), AOperatorKind, AValue, ADisplayValue);
}

namespace {
// The first leaf, depth first, whose stored link is the field.
TcxFilterCriteriaItem* FindLeafOfField(TcxFilterCriteriaItemList* AList, TObject* AField) {
  for (Integer i = 0; i < AList->Count(); ++i) {
    TcxCustomFilterCriteriaItem* item = AList->Items(i);
    if (item->IsItemList()) {
      if (TcxFilterCriteriaItem* found = FindLeafOfField(static_cast<TcxFilterCriteriaItemList*>(item), AField))
        return found;
    } else if (static_cast<TcxFilterCriteriaItem*>(item)->StoredItemLink() == AField) {
      return static_cast<TcxFilterCriteriaItem*>(item);
    }
  }
  return nullptr;
}
}  // namespace

TcxFilterCriteriaItem* TcxDataFilterCriteria::FindItemByItemLink(TObject* AItemLink) {
  // Leaves keep the data field (their ItemLink answers the field's item): the search compares
  // what they keep, so that a field's leaves are found (and removed with the field).
  if (!AItemLink) return nullptr;
  return FindLeafOfField(Root(), FieldOf(AItemLink));
}

void TcxDataFilterCriteria::Assign(TPersistent* Source) {
  BeginUpdate();
  try {
    TcxFilterCriteria::Assign(Source);
    if (auto* source = dynamic_cast<TcxDataFilterCriteria*>(Source)) SetActive(source->Active());
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxDataFilterCriteria::DefineProperties(TFiler* Filer) {
  TcxFilterCriteria::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "Criteria", [this](TStream* Stream) { LoadFromStream(*Stream); },
      [this](TStream* Stream) { SaveToStream(*Stream); }, HasContent());
}

void TcxDataFilterCriteria::RemoveItemByField(TcxCustomDataField* AField) { RemoveItemByItemLink(AField); }

bool TcxDataFilterCriteria::IsFiltering() const {
  return FActive && !IsEmpty() && !(FDataController && FDataController->Provider()->IsGridMode());
}

void TcxDataFilterCriteria::SetActive(bool Value) {
  if (FActive == Value) return;
  FActive = Value;
  Changed();
}

std::unique_ptr<TcxDataFilterValueList> TcxDataFilterCriteria::CreateDataValueList() {
  return std::make_unique<TcxDataFilterValueList>(this);
}

// ---- criteria items -----------------------------------------------------------------------------------

TcxDataFilterCriteria* TcxDataFilterCriteriaItem::DataCriteria() const {
  return dynamic_cast<TcxDataFilterCriteria*>(Criteria());
}

TcxCustomDataField* TcxDataFilterCriteriaItem::Field() const { return dynamic_cast<TcxCustomDataField*>(FItemLink); }

Variant TcxDataFilterCriteriaItem::RecordValue(Integer ARecordIndex) {
  TcxCustomDataField* field = Field();
  TcxDataFilterCriteria* criteria = DataCriteria();
  if (!field || !criteria) return Null();
  return criteria->DataController()->GetFilterValue(ARecordIndex, field);
}

String TcxDataFilterCriteriaItem::FieldCaption() {
  TcxCustomDataField* field = Field();
  TcxDataFilterCriteria* criteria = DataCriteria();
  if (!field || !field->Item() || !criteria) return String();
  TcxCustomDataController* dc = criteria->DataController();
  return dc->GetItemFilterCaption(dc->GetItemFieldIndex(field->Item()));
}

String TcxDataFilterCriteriaItem::FieldExpressionName() {
  TcxCustomDataField* field = Field();
  TcxDataFilterCriteria* criteria = DataCriteria();
  if (!field || !field->Item() || !criteria) return String();
  TcxCustomDataController* dc = criteria->DataController();
  return dc->GetItemFilterFieldName(dc->GetItemFieldIndex(field->Item()));
}

TObject* TcxDataFilterCriteriaItem::ItemLink() const {
  TcxCustomDataField* field = Field();
  return field ? field->Item() : nullptr;
}

// ---- value list ---------------------------------------------------------------------------------------

void TcxDataFilterValueList::FillForItem(Integer AItemIndex, bool ASetCompareMode) {
  auto* criteria = dynamic_cast<TcxDataFilterCriteria*>(FCriteria);
  if (!criteria) return;
  TcxCustomDataController* dc = criteria->DataController();
  TcxCustomDataField* field = dc->GetItemField(AItemIndex);
  ClearItems();
  if (ASetCompareMode) SetSortByDisplayText(dc->IsItemTextSorted(AItemIndex));
  AddValue(fviAll, Null(), cxSFilterBoxAllCaption);
  AddValue(fviCustom, Null(), cxSFilterBoxCustomCaption);
  bool blanks = false;
  if (dc->IsGridMode()) {
    blanks = true;
  } else {
    // Collect, sort and drop duplicates once (n log n), then append in order.
    struct Entry {
      Variant Value;
      String Text;
    };
    std::vector<Entry> entries;
    for (Integer r = 0; r < dc->GetRecordCount(); ++r) {
      Variant value = dc->GetFilterValue(r, field);
      if (criteria->IsNullValue(value)) {
        blanks = true;
        continue;
      }
      entries.push_back({std::move(value), dc->GetDisplayText(r, AItemIndex)});
    }
    const bool byText = SortByDisplayText();
    const bool insensitive = criteria->Options().Contains(fcoCaseInsensitive);
    auto compare = [&](const Entry& a, const Entry& b) -> Integer {
      if (byText)
        return insensitive ? AnsiCompareStr(AnsiUpperCase(a.Text), AnsiUpperCase(b.Text)) : AnsiCompareStr(a.Text, b.Text);
      return cxCompareVariantsTotal(criteria->PrepareValue(a.Value), criteria->PrepareValue(b.Value));
    };
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) { return compare(a, b) < 0; });
    const Integer max = MaxCount();
    Integer added = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (i > 0 && compare(entries[i - 1], entries[i]) == 0) continue;
      if (max != 0 && added >= max) break;
      AddValue(fviValue, entries[i].Value, entries[i].Text, true);
      ++added;
    }
  }
  if (blanks) {
    AddValue(fviBlanks, Null(), cxSFilterBoxBlanksCaption);
    AddValue(fviNonBlanks, Null(), cxSFilterBoxNonBlanksCaption);
  }
  criteria->OnGetValueList(criteria, AItemIndex, this);
}

// ---- the list of further filters ---------------------------------------------------------------

void TcxDataFilterList::Remove(TcxDataFilterCriteria* AFilter) {
  for (size_t i = FItems.size(); i-- > 0;)
    if (FItems[i] == AFilter) {
      FItems.erase(FItems.begin() + std::ptrdiff_t(i));
      return;
    }
}

void TcxDataFilterList::Clear() {
  // Each criteria takes itself out of the list when it is freed.
  while (!FItems.empty()) {
    TcxDataFilterCriteria* filter = FItems.back();
    const size_t count = FItems.size();
    delete filter;
    if (FItems.size() == count) FItems.pop_back();
  }
}

void TcxDataFilterList::RemoveItemByField(TcxCustomDataField* AField) {
  for (TcxDataFilterCriteria* filter : FItems) filter->RemoveItemByField(AField);
}
