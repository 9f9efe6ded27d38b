// Footer and group summaries of the data controller.
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "ui/data/cxCustomData.h"
#include "ui/data/cxDataUtils.h"
#include "ui/data/cxVariants.h"

// ---- items ----------------------------------------------------------------------------------------

TcxCustomDataSummaryItem::~TcxCustomDataSummaryItem() = default;

void TcxCustomDataSummaryItem::BeforeFieldChange(TcxCustomDataField*) {}

void TcxCustomDataSummaryItem::SetField(TcxCustomDataField* AField) {
  if (FField == AField) return;
  TCollection* collection = Collection();
  if (collection) collection->BeginUpdate();
  try {
    BeforeFieldChange(AField);
    FField = AField;
    Changed(false);
  } catch (...) {
    if (collection) collection->EndUpdate();
    throw;
  }
  if (collection) collection->EndUpdate();
}

TObject* TcxCustomDataSummaryItem::ItemLink() const { return FField ? FField->Item() : nullptr; }

void TcxCustomDataSummaryItem::SetItemLink(TObject* Value) {
  TcxCustomDataController* controller = DataController();
  SetField(controller && Value ? controller->Fields()->FindByItem(Value) : nullptr);
}

void TcxCustomDataSummaryItem::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TcxCustomDataSummaryItem*>(Source)) {
    SetItemLink(source->ItemLink());
    return;
  }
  TCollectionItem::Assign(Source);
}

void TcxDataSummaryItem::PublishProperties(TPublisher<TcxDataSummaryItem>& P) {
  P.Property("Format", &TcxDataSummaryItem::Format, &TcxDataSummaryItem::SetFormat);
  P.Property("Kind", &TcxDataSummaryItem::Kind, &TcxDataSummaryItem::SetKind).Default(skNone);
  P.Property("Position", &TcxDataSummaryItem::Position, &TcxDataSummaryItem::SetPosition)
      .Stored(&TcxDataSummaryItem::IsPositionStored);
  P.Property("OnGetText", &TcxDataSummaryItem::OnGetText, &TcxDataSummaryItem::OnGetText);
}

TcxDataSummaryItem::~TcxDataSummaryItem() {
  TcxDataSummaryItems* items = SummaryItems();
  if (items && items->Summary() && !items->Summary()->Destroying())
    if (TcxCustomDataController* controller = items->Summary()->DataController()) controller->SummaryItemRemoved(this);
}

TcxDataSummaryItems* TcxDataSummaryItem::SummaryItems() const {
  return dynamic_cast<TcxDataSummaryItems*>(Collection());
}

TcxCustomDataController* TcxDataSummaryItem::DataController() const {
  TcxDataSummaryItems* items = SummaryItems();
  return items && items->Summary() ? items->Summary()->DataController() : nullptr;
}

bool TcxDataSummaryItem::IsCurrencyType(TVarType AVarType) const { return IsCurrencyVarType(AVarType); }

bool TcxDataSummaryItem::IsActive() const {
  return FField != nullptr || (FKind == skCount && Position() == spGroup);
}

bool TcxDataSummaryItem::IsPositionStored() const {
  TcxDataSummaryItems* items = SummaryItems();
  return items ? items->IsItemPositionStored(this) : true;
}

TcxSummaryPosition TcxDataSummaryItem::Position() const {
  TcxDataSummaryItems* items = SummaryItems();
  return items ? items->ItemPosition(this) : FPosition;
}

void TcxDataSummaryItem::SetFormat(const String& Value) {
  if (FFormat == Value) return;
  FFormat = Value;
  if (TcxCustomDataController* controller = DataController()) controller->DoSummaryChanged(true);
}

void TcxDataSummaryItem::SetKind(TcxSummaryKind Value) {
  if (FKind == Value) return;
  FKind = Value;
  Changed(false);
}

void TcxDataSummaryItem::SetPosition(TcxSummaryPosition Value) {
  if (FPosition == Value) return;
  FPosition = Value;
  if (TcxCustomDataController* controller = DataController()) controller->DoSummaryChanged(true);
}

void TcxDataSummaryItem::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TcxDataSummaryItem*>(Source)) {
    TCollection* collection = Collection();
    if (collection) collection->BeginUpdate();
    FFormat = source->FFormat;
    FKind = source->FKind;
    FPosition = source->FPosition;
    OnGetText = source->OnGetText;
    SortGroups = source->SortGroups;
    TcxCustomDataSummaryItem::Assign(Source);
    Changed(false);
    if (collection) collection->EndUpdate();
    return;
  }
  TcxCustomDataSummaryItem::Assign(Source);
}

String TcxDataSummaryItem::FormatValue(const Variant& AValue, bool AIsFooter) {
  String text;
  if (AValue.IsNull() || AValue.IsEmpty()) {
    text.clear();
  } else if (FKind == skNone) {
    text = VarToStr(AValue);
  } else {
    String format = FFormat;
    // An item may count its values as currency whatever their variant type (a float field
    // marked as currency).
    const TVarType type = IsCurrencyType(AValue.VarType()) ? TVarType(varCurrency) : AValue.VarType();
    if (format.empty() && SummaryItems()) format = SummaryItems()->DefaultFormat(type, FKind, AIsFooter);
    if (AValue.VarType() == varDate && FKind != skCount) {
      const TDateTime value = AValue.AsDateTime();
      if (TimePart(value) == 0)
        text = format + DateToStr(value);
      else if (DatePart(value) != 0)
        text = format + DateTimeToStr(value);
      else
        text = format + TimeToStr(value);
    } else {
      text = FormatFloat(format, AValue.AsDouble(), FormatSettings());
    }
  }
  OnGetText(this, AValue, text, AIsFooter);
  return text;
}

// ---- item collections ---------------------------------------------------------------------------------

void TcxDataSummaryItems::PublishProperties(TPublisher<TcxDataSummaryItems>& P) {
  P.Property("OnSummary", &TcxDataSummaryItems::OnSummary, &TcxDataSummaryItems::OnSummary);
}

TcxDataSummaryItems::TcxDataSummaryItems(TcxDataSummary* ASummary, TClass AItemClass)
    : TCollection(AItemClass), FSummary(ASummary) {}

TcxSummaryPosition TcxDataSummaryItems::ItemPosition(const TcxDataSummaryItem* AItem) const {
  return AItem->FPosition;
}

bool TcxDataSummaryItems::IsItemPositionStored(const TcxDataSummaryItem* AItem) const {
  return AItem->FPosition != spGroup;
}

TcxDataSummaryItem* TcxDataSummaryItems::ItemOfField(Integer AItemIndex, TcxSummaryPosition APosition) {
  TcxCustomDataController* controller = FSummary->DataController();
  TcxCustomDataField* field = controller->GetItemField(AItemIndex);  // validates the index
  for (Integer i = 0; i < Count(); ++i)
    if (GetItem(i)->Field() == field && GetItem(i)->Position() == APosition) return GetItem(i);
  return nullptr;
}

bool TcxDataSummaryItems::CountsRecord(TcxSummaryOptions AOptions, bool AIsNull, bool AIsExcluded) const {
  const bool nullIgnored = AOptions.Contains(soNullIgnore) && AIsNull;
  if (AOptions.Contains(soSelectedRecords)) return !AIsExcluded && !nullIgnored;
  return !nullIgnored;
}

void TcxDataSummaryItems::AssignEvents(TPersistent* Source) {
  if (auto* source = dynamic_cast<TcxDataSummaryItems*>(Source)) OnSummary = source->OnSummary;
}

String TcxDataSummaryItems::DefaultFormat(TVarType AValueType, TcxSummaryKind AKind, bool AIsFooter) {
  if (AKind == skNone) return String();
  if (AKind == skCount) return AIsFooter ? "0" : "COUNT=0";
  if (IsCurrencyVarType(AValueType)) {
    String format;
    switch (AKind) {
      case skSum: format = AIsFooter ? "%s;-%s" : "SUM=%s;SUM=-%s"; break;
      case skMin: format = "MIN=%s;MIN=-%s"; break;
      case skMax: format = "MAX=%s;MAX=-%s"; break;
      default: format = "AVG=%s;AVG=-%s"; break;
    }
    return StringReplace(format, "%s", CurrencyDisplayFormat(), rfReplaceAll);
  }
  if (AValueType == varDate) {
    switch (AKind) {
      case skSum: return AIsFooter ? "" : "SUM=";
      case skMin: return "MIN=";
      case skMax: return "MAX=";
      default: return "AVG=";
    }
  }
  switch (AKind) {
    case skSum: return AIsFooter ? "0.00;-0.00" : "SUM=0.00;SUM=-0.00";
    case skMin: return "MIN=0.00;MIN=-0.00";
    case skMax: return "MAX=0.00;MAX=-0.00";
    default: return "AVG=0.00;AVG=-0.00";
  }
}

String TcxDataSummaryItems::GroupText(const Variant&) { return String(); }

TcxDataSummaryItem* TcxDataSummaryItems::Add() { return static_cast<TcxDataSummaryItem*>(TCollection::Add()); }

TcxDataSummaryItem* TcxDataSummaryItems::Add(TObject* AItemLink, TcxSummaryPosition APosition,
                                             TcxSummaryKind AKind, const String& AFormat) {
  BeginUpdate();
  TcxDataSummaryItem* item;
  try {
    item = Add();
    item->SetItemLink(AItemLink);
    item->SetPosition(APosition);
    item->SetKind(AKind);
    item->SetFormat(AFormat);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  return item;
}

Integer TcxDataSummaryItems::IndexOfItemLink(TObject* AItemLink) const {
  for (Integer i = 0; i < Count(); ++i)
    if (GetItem(i)->ItemLink() == AItemLink) return i;
  return -1;
}

TcxDataSummaryItem* TcxDataSummaryItems::ItemOfItemLink(TObject* AItemLink) const {
  const Integer i = IndexOfItemLink(AItemLink);
  return i < 0 ? nullptr : GetItem(i);
}

Integer TcxDataSummaryItems::IndexOfField(const TcxCustomDataField* AField) const {
  for (Integer i = 0; i < Count(); ++i)
    if (GetItem(i)->Field() == AField) return i;
  return -1;
}

TcxDataSummaryItem* TcxDataSummaryItems::ItemByField(const TcxCustomDataField* AField) const {
  const Integer i = IndexOfField(AField);
  return i < 0 ? nullptr : GetItem(i);
}

void TcxDataSummaryItems::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TcxDataSummaryItems*>(Source)) {
    TCollection::Assign(Source);
    AssignEvents(source);
    return;
  }
  TCollection::Assign(Source);
}

void TcxDataSummaryItems::Update(TCollectionItem* Item) {
  if (FSummary) FSummary->Update(Item != nullptr);
}

TcxSummaryPosition TcxDataFooterSummaryItems::ItemPosition(const TcxDataSummaryItem*) const { return spFooter; }
bool TcxDataFooterSummaryItems::IsItemPositionStored(const TcxDataSummaryItem*) const { return false; }

void TcxDataGroupSummaryItems::PublishProperties(TPublisher<TcxDataGroupSummaryItems>& P) {
  P.Property("BeginText", &TcxDataGroupSummaryItems::BeginText, &TcxDataGroupSummaryItems::SetBeginText)
      .Stored(&TcxDataGroupSummaryItems::IsBeginTextStored);
  P.Property("EndText", &TcxDataGroupSummaryItems::EndText, &TcxDataGroupSummaryItems::SetEndText)
      .Stored(&TcxDataGroupSummaryItems::IsEndTextStored);
  P.Property("Separator", &TcxDataGroupSummaryItems::Separator, &TcxDataGroupSummaryItems::SetSeparator)
      .Stored(&TcxDataGroupSummaryItems::IsSeparatorStored);
}

void TcxDataGroupSummaryItems::TextChanged() {
  if (Count() > 0) Update(GetItem(0));
}

void TcxDataGroupSummaryItems::SetBeginText(const String& Value) {
  if (FBeginText == Value) return;
  FBeginText = Value;
  TextChanged();
}

void TcxDataGroupSummaryItems::SetEndText(const String& Value) {
  if (FEndText == Value) return;
  FEndText = Value;
  TextChanged();
}

void TcxDataGroupSummaryItems::SetSeparator(const String& Value) {
  if (FSeparator == Value) return;
  FSeparator = Value;
  TextChanged();
}

void TcxDataGroupSummaryItems::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TcxDataGroupSummaryItems*>(Source)) {
    BeginUpdate();
    FBeginText = source->FBeginText;
    FEndText = source->FEndText;
    FSeparator = source->FSeparator;
    TcxDataSummaryItems::Assign(Source);
    EndUpdate();
    return;
  }
  TcxDataSummaryItems::Assign(Source);
}

String TcxDataGroupSummaryItems::GroupText(const Variant& AValues) {
  String text;
  bool first = true;
  for (Integer i = 0; i < Count(); ++i) {
    TcxDataSummaryItem* item = GetItem(i);
    if (item->Position() != spGroup) continue;
    const Variant value = FSummary && FSummary->HasSummaryValueAt(AValues, i) ? AValues[i] : Null();
    if (!first) text += FSeparator + " ";
    text += item->FormatValue(value, false);
    first = false;
  }
  if (!text.empty()) text = FBeginText + text + FEndText;
  return text;
}

// ---- summary groups ---------------------------------------------------------------------------------------

TcxDataSummaryGroup* TcxDataSummaryGroupItemLink::SummaryGroup() const {
  auto* links = dynamic_cast<TcxDataSummaryGroupItemLinks*>(Collection());
  return links ? links->SummaryGroup() : nullptr;
}

TcxCustomDataController* TcxDataSummaryGroupItemLink::DataController() const {
  TcxDataSummaryGroup* group = SummaryGroup();
  return group && group->Summary() ? group->Summary()->DataController() : nullptr;
}

void TcxDataSummaryGroupItemLink::BeforeFieldChange(TcxCustomDataField* ANewField) {
  TcxDataSummaryGroup* own = SummaryGroup();
  if (!ANewField || !own || !own->Summary()) return;
  // A field belongs to at most one summary group.
  TcxDataSummaryGroups* groups = own->Summary()->SummaryGroups();
  for (Integer g = 0; g < groups->Count(); ++g) {
    TcxDataSummaryGroupItemLinks* links = groups->GetItem(g)->Links();
    for (Integer i = 0; i < links->Count(); ++i) {
      TcxDataSummaryGroupItemLink* link = links->GetItem(i);
      if (link != this && link->FField == ANewField) link->FField = nullptr;
    }
  }
}

Integer TcxDataSummaryGroupItemLinks::IndexOfItemLink(TObject* AItemLink) const {
  for (Integer i = 0; i < Count(); ++i)
    if (GetItem(i)->ItemLink() == AItemLink) return i;
  return -1;
}

Integer TcxDataSummaryGroupItemLinks::IndexOfField(const TcxCustomDataField* AField) const {
  for (Integer i = 0; i < Count(); ++i)
    if (GetItem(i)->Field() == AField) return i;
  return -1;
}

TcxDataSummaryGroupItemLink* TcxDataSummaryGroupItemLinks::ItemByField(const TcxCustomDataField* AField) const {
  const Integer i = IndexOfField(AField);
  return i < 0 ? nullptr : GetItem(i);
}

TPersistent* TcxDataSummaryGroupItemLinks::GetOwner() const { return FSummaryGroup; }

void TcxDataSummaryGroupItemLinks::Update(TCollectionItem*) {
  if (FSummaryGroup && FSummaryGroup->Summary()) FSummaryGroup->Summary()->Update();
}

void TcxDataSummaryGroup::PublishProperties(TPublisher<TcxDataSummaryGroup>& P) {
  P.Property("Links", &TcxDataSummaryGroup::Links, nullptr);
  P.Property("SummaryItems", &TcxDataSummaryGroup::SummaryItems, nullptr);
}

TcxDataSummaryGroup::TcxDataSummaryGroup(TCollection* ACollection) : TCollectionItem(ACollection) {
  TcxDataSummary* summary = Summary();
  FSummaryItems = std::make_unique<TcxDataGroupSummaryItems>(
      summary, summary ? summary->ItemClass() : TcxDataSummaryItem::StaticClass(), this);
}

TcxDataSummaryGroup::~TcxDataSummaryGroup() {
  FSummaryItems.reset();
  FLinks.reset();
}

TcxDataSummary* TcxDataSummaryGroup::Summary() const {
  auto* groups = dynamic_cast<TcxDataSummaryGroups*>(Collection());
  return groups ? groups->Summary() : nullptr;
}

TcxDataSummaryGroupItemLinks* TcxDataSummaryGroup::Links() const {
  if (!FLinks) {
    TcxDataSummary* summary = Summary();
    FLinks = std::make_unique<TcxDataSummaryGroupItemLinks>(
        const_cast<TcxDataSummaryGroup*>(this),
        summary ? summary->LinkClass() : TcxDataSummaryGroupItemLink::StaticClass());
  }
  return FLinks.get();
}

void TcxDataSummaryGroup::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TcxDataSummaryGroup*>(Source)) {
    Links()->Assign(source->Links());
    FSummaryItems->Assign(source->SummaryItems());
    return;
  }
  TCollectionItem::Assign(Source);
}

TcxDataSummaryGroup* TcxDataSummaryGroups::FindGroupByItemLink(TObject* AItemLink) const {
  for (Integer i = 0; i < Count(); ++i)
    if (GetItem(i)->Links()->IndexOfItemLink(AItemLink) >= 0) return GetItem(i);
  return nullptr;
}

TPersistent* TcxDataSummaryGroups::GetOwner() const { return FSummary; }

void TcxDataSummaryGroups::Update(TCollectionItem*) {
  if (FSummary) FSummary->Update();
}

// ---- the summary --------------------------------------------------------------------------------------------

void TcxDataSummary::PublishProperties(TPublisher<TcxDataSummary>& P) {
  P.Property("DefaultGroupSummaryItems", &TcxDataSummary::DefaultGroupSummaryItems, nullptr);
  P.Property("FooterSummaryItems", &TcxDataSummary::FooterSummaryItems, nullptr);
  P.Property("SummaryGroups", &TcxDataSummary::SummaryGroups, nullptr);
  P.Property("Options", &TcxDataSummary::Options, &TcxDataSummary::SetOptions).Default(0);
  P.Property("OnAfterSummary", &TcxDataSummary::OnAfterSummary, &TcxDataSummary::OnAfterSummary);
}

TcxDataSummary::TcxDataSummary(TcxCustomDataController* ADataController) : FDataController(ADataController) {
  FDefaultGroupSummaryItems = std::make_unique<TcxDataGroupSummaryItems>(this, ItemClass(), this);
  FFooterSummaryItems = std::make_unique<TcxDataFooterSummaryItems>(this, ItemClass());
  FSummaryGroups = std::make_unique<TcxDataSummaryGroups>(this);
}

TcxDataSummary::~TcxDataSummary() {
  FDestroying = true;
  FSummaryGroups.reset();
  FFooterSummaryItems.reset();
  FDefaultGroupSummaryItems.reset();
}

TPersistent* TcxDataSummary::GetOwner() const { return FDataController; }

void TcxDataSummary::PrepareAccumulators(TcxDataSummaryItems* AItems, TcxDataSummaryCountValues& ACounts,
                                         TcxDataSummaryValues& AValues) {
  ACounts.assign(size_t(AItems->Count()), 0);
  AValues.assign(size_t(AItems->Count()), Variant());
}

void TcxDataSummary::AccumulateRows(TcxDataSummaryItems* AItems, Integer AFirstRow, TcxDataSummaryValues& AValues,
                                    TcxDataSummaryCountValues& ACounts, Integer ALastRow) {
  for (Integer row = AFirstRow; row <= ALastRow; ++row) {
    const Integer record = RowRecordIndex(row);
    if (record < 0) continue;
    for (Integer i = 0; i < AItems->Count() && size_t(i) < AValues.size(); ++i) {
      TcxDataSummaryItem* item = AItems->GetItem(i);
      if (item->IsActive()) AccumulateRecord(item, record, ACounts[size_t(i)], AValues[size_t(i)]);
    }
  }
}

void TcxDataSummary::Update(bool AResync) {
  if (FInAfterSummary || FLockCount > 0) return;
  NotifyController(AResync);
}

void TcxDataSummary::DoAfterSummary() {
  if (!OnAfterSummary) return;
  if (FDataController->IsLoading()) {
    FDataController->AfterSummaryPending = true;
    return;
  }
  FDataController->AfterSummaryPending = false;
  FInAfterSummary = true;
  try {
    if (!FDataController->IsAfterSummarySkipped()) OnAfterSummary(this);
  } catch (...) {
    FInAfterSummary = false;
    throw;
  }
  FInAfterSummary = false;
}

void TcxDataSummary::FinishValue(TcxDataSummaryItem* AItem, Variant& AValue, Integer ACount) {
  if (!AItem->IsActive()) return;
  if (AValue.IsEmpty()) AValue = Null();
  if (AItem->Kind() == skCount) {
    AValue = Variant(ACount);
  } else if (AItem->Kind() == skAverage && ACount > 0 && !AValue.IsNull()) {
    const bool isDate = AValue.VarType() == varDate;
    Variant average = AValue / Variant(ACount);
    AValue = isDate ? Variant::FromDateTime(average.AsDouble()) : average;
  }
}

void TcxDataSummary::AccumulateRecord(TcxDataSummaryItem* AItem, Integer ARecordIndex, Integer& ACount,
                                      Variant& AValue) {
  if (!AItem->IsActive()) return;
  Variant value = AItem->Field() ? FDataController->GetSummaryValue(ARecordIndex, AItem->Field()) : Null();
  bool done = false;
  TcxDataSummaryItems* items = AItem->SummaryItems();
  if (items && items->OnSummary) {
    TcxSummaryEventArguments arguments{ARecordIndex, AItem};
    TcxSummaryEventOutArguments out{value, AValue, ACount, false};
    items->OnSummary(items, arguments, out);
    value = out.Value;
    AValue = out.SummaryValue;
    ACount = out.Count;
    done = out.Done;
  }
  const TcxSummaryKind kind = AItem->Kind();
  if (done || kind == skNone || (FOptions.Contains(soNullIgnore) && value.IsNull())) return;
  if (AValue.IsEmpty()) {
    if (kind == skCount) {
    } else if ((kind == skMin || kind == skMax) && value.IsNull()) {
    } else {
      AValue = value;
      if (AValue.IsNull() && (kind == skSum || kind == skAverage)) AValue = Variant(0);
    }
  } else if (!value.IsNull() && !AValue.IsNull()) {
    switch (kind) {
      case skSum:
      case skAverage: AValue = AValue + value; break;
      case skMin:
        if (value < AValue) AValue = value;
        break;
      case skMax:
        if (value > AValue) AValue = value;
        break;
      default: break;
    }
  }
  ++ACount;
}

void TcxDataSummary::StoreValues(TcxDataSummaryItems* AItems, TcxDataSummaryCountValues& ACounts, Variant& ADest,
                                 TcxDataSummaryValues& AValues) {
  for (Integer i = 0; i < AItems->Count() && size_t(i) < AValues.size(); ++i) {
    FinishValue(AItems->GetItem(i), AValues[size_t(i)], ACounts[size_t(i)]);
    if (AValues[size_t(i)].IsEmpty()) AValues[size_t(i)] = Null();
  }
  ADest = AItems->Count() > 0 ? VarArrayOf(AValues) : Null();
}

Integer TcxDataSummary::RowRecordIndex(Integer ARowIndex) {
  const Integer record = FDataController->GetFilteredRecordIndex(ARowIndex);
  if (record < 0 || !FOptions.Contains(soSelectedRecords)) return record;
  if (FDataController->GetMultiSelect()) return FDataController->IsRecordSelected(record) ? record : -1;
  return record == FDataController->GetFocusedRecordIndex() ? record : -1;
}

TClass TcxDataSummary::LinkClass() const {
  return FDataController ? FDataController->GetSummaryGroupItemLinkClass()
                         : TcxDataSummaryGroupItemLink::StaticClass();
}

TClass TcxDataSummary::ItemClass() const {
  return FDataController ? FDataController->GetSummaryItemClass() : TcxDataSummaryItem::StaticClass();
}

bool TcxDataSummary::HasSummaryValueAt(const Variant& AValues, Integer AIndex) const {
  return AValues.IsArray() && AIndex >= VarArrayLowBound(AValues, 1) && AIndex <= VarArrayHighBound(AValues, 1);
}

void TcxDataSummary::NotifyController(bool AResync) {
  if (!FDestroying && FDataController) FDataController->SummaryChanged(AResync);
}

void TcxDataSummary::AssignEvents(TPersistent* Source) {
  if (auto* source = dynamic_cast<TcxDataSummary*>(Source)) OnAfterSummary = source->OnAfterSummary;
}

void TcxDataSummary::BeginCalculate() { CalculateFooterSummary(); }

void TcxDataSummary::EndCalculate() {
  CalculateGroupSummaries();
  DoAfterSummary();
}

void TcxDataSummary::Calculate() {
  BeginCalculate();
  EndCalculate();
}

void TcxDataSummary::CalculateFooterSummary() {
  TcxDataSummaryItems* items = FFooterSummaryItems.get();
  TcxDataSummaryCountValues counts;
  TcxDataSummaryValues values;
  PrepareAccumulators(items, counts, values);
  if (!FDataController->IsGridMode())
    AccumulateRows(items, 0, values, counts, FDataController->GetFilteredRecordCount() - 1);
  StoreValues(items, counts, FFooterValues, values);
}

void TcxDataSummary::CalculateGroupSummaries() {
  TcxDataGroups& groups = FDataController->GroupList();
  const Integer levelCount = FDataController->GetGroupingFieldCount();
  const Integer deepest = levelCount - 1;
  for (Integer level = 0; level < levelCount; ++level) {
    TcxDataSummaryItems* items = GroupSummaryItemsOfLevel(level);
    if (!items) continue;
    TcxDataSummaryCountValues counts;
    TcxDataSummaryValues values;
    Integer current = -1;
    for (size_t g = 0; g < groups.size(); ++g) {
      if (groups[g].Level == level) {
        if (current >= 0) StoreValues(items, counts, groups[size_t(current)].SummaryValues, values);
        PrepareAccumulators(items, counts, values);
        current = Integer(g);
      }
      if (groups[g].Level == deepest && current >= 0)
        AccumulateRows(items, groups[g].FirstRecordListIndex, values, counts, groups[g].LastRecordListIndex);
    }
    if (current >= 0) StoreValues(items, counts, groups[size_t(current)].SummaryValues, values);
  }
}

void TcxDataSummary::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TcxDataSummary*>(Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    FDefaultGroupSummaryItems->Assign(source->FDefaultGroupSummaryItems.get());
    FFooterSummaryItems->Assign(source->FFooterSummaryItems.get());
    FSummaryGroups->Assign(source->FSummaryGroups.get());
    FOptions = source->FOptions;
    AssignEvents(source);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxDataSummary::BeginUpdate() {
  FDataController->BeginUpdate();
  ++FLockCount;
}

void TcxDataSummary::EndUpdate() {
  if (FLockCount > 0) --FLockCount;
  FDataController->EndUpdate();
  Update(false);
}

void TcxDataSummary::CancelUpdate() {
  if (FLockCount > 0) --FLockCount;
  FDataController->EndUpdate();
}

Variant TcxDataSummary::FooterValue(Integer AIndex) const {
  if (!HasSummaryValueAt(FFooterValues, AIndex)) return Null();
  return FFooterValues[AIndex];
}

String TcxDataSummary::GetFooterSummaryText(Integer AIndex) {
  if (AIndex < 0 || AIndex >= FFooterSummaryItems->Count()) return String();
  return FFooterSummaryItems->GetItem(AIndex)->FormatValue(FooterValue(AIndex), true);
}

TcxDataGroupSummaryItems* TcxDataSummary::GroupSummaryItemsOfLevel(Integer ALevel) {
  if (ALevel < 0 || ALevel >= FDataController->GetGroupingFieldCount()) return nullptr;
  TcxCustomDataField* field = FDataController->GetGroupingField(ALevel);
  TcxDataSummaryGroup* group = field ? FSummaryGroups->FindGroupByItemLink(field->Item()) : nullptr;
  return group ? group->SummaryItems() : FDefaultGroupSummaryItems.get();
}

TcxDataSummaryItem* TcxDataSummary::SortItemOfLevel(TcxDataSummaryItems* AItems) {
  if (!AItems) return nullptr;
  if (TcxCustomDataField* field = FDataController->GetSortingBySummaryField())
    return AItems->ItemOfItemLink(field->Item());
  for (Integer i = 0; i < AItems->Count(); ++i)
    if (AItems->GetItem(i)->SortGroups) return AItems->GetItem(i);
  return nullptr;
}

void TcxDataSummary::RemoveItemByField(TcxCustomDataField* AField) {
  if (!AField) return;
  BeginUpdate();
  bool changed = false;
  auto clear = [&](TcxDataSummaryItems* items) {
    for (Integer i = 0; i < items->Count(); ++i)
      if (items->GetItem(i)->Field() == AField) {
        items->GetItem(i)->SetField(nullptr);
        changed = true;
      }
  };
  try {
    clear(FFooterSummaryItems.get());
    clear(FDefaultGroupSummaryItems.get());
    for (Integer g = 0; g < FSummaryGroups->Count(); ++g) {
      TcxDataSummaryGroup* group = FSummaryGroups->GetItem(g);
      clear(group->SummaryItems());
      TcxDataSummaryGroupItemLinks* links = group->Links();
      for (Integer i = 0; i < links->Count(); ++i)
        if (links->GetItem(i)->Field() == AField) {
          links->GetItem(i)->SetField(nullptr);
          changed = true;
        }
    }
  } catch (...) {
    CancelUpdate();
    throw;
  }
  if (changed)
    EndUpdate();
  else
    CancelUpdate();
}

void TcxDataSummary::SetOptions(TcxSummaryOptions Value) {
  if (FOptions == Value) return;
  FOptions = Value;
  Update();
}
