#include "ui/data/cxFilter.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"
#include "ui/data/cxFilterConsts.h"
#include "ui/data/cxVariants.h"

namespace {

[[noreturn]] void FormatError() { throw EReadError("Invalid stream format"); }

class TcxFilterUpdateGuard {
public:
  explicit TcxFilterUpdateGuard(TcxFilterCriteria* ACriteria) : FCriteria(ACriteria) {
    if (FCriteria) FCriteria->BeginUpdate();
  }
  ~TcxFilterUpdateGuard() {
    if (FCriteria) FCriteria->EndUpdate();
  }

private:
  TcxFilterCriteria* FCriteria;
};

}  // namespace

// ---- nodes ------------------------------------------------------------------------------------

TcxCustomFilterCriteriaItem::~TcxCustomFilterCriteriaItem() {
  if (FParent) FParent->RemoveChild(this);
}

void TcxCustomFilterCriteriaItem::NotifyChanged() {
  if (TcxFilterCriteria* criteria = Criteria()) criteria->Changed();
}

TcxFilterCriteria* TcxCustomFilterCriteriaItem::Criteria() const {
  return FParent ? FParent->Criteria() : nullptr;
}

void TcxCustomFilterCriteriaItem::ReadExtra(TStream&) {}

void TcxCustomFilterCriteriaItem::WriteTo(TStream& Stream) { Stream.WriteByte(IsItemList() ? 1 : 0); }

TcxFilterCriteriaItemList::TcxFilterCriteriaItemList(TcxFilterCriteriaItemList* AParent,
                                                     TcxFilterBoolOperatorKind ABoolOperatorKind)
    : TcxCustomFilterCriteriaItem(AParent), FBoolOperatorKind(ABoolOperatorKind) {}

TcxFilterCriteriaItemList::~TcxFilterCriteriaItemList() {
  std::vector<TcxCustomFilterCriteriaItem*> items;
  items.swap(FItems);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    (*it)->FParent = nullptr;
    delete *it;
  }
}

TcxFilterCriteria* TcxFilterCriteriaItemList::Criteria() const {
  if (FCriteria) return FCriteria;
  return TcxCustomFilterCriteriaItem::Criteria();
}

void TcxFilterCriteriaItemList::WriteTo(TStream& Stream) {
  TcxCustomFilterCriteriaItem::WriteTo(Stream);
  Stream.WriteByte(FBoolOperatorKind);
  Stream.WriteInteger(Count());
  for (TcxCustomFilterCriteriaItem* item : FItems) item->WriteTo(Stream);
}

void TcxFilterCriteriaItemList::RemoveChild(TcxCustomFilterCriteriaItem* AItem) {
  for (auto it = FItems.begin(); it != FItems.end(); ++it)
    if (*it == AItem) {
      FItems.erase(it);
      AItem->FParent = nullptr;
      NotifyChanged();
      return;
    }
}

void TcxFilterCriteriaItemList::Append(TcxCustomFilterCriteriaItem* AItem) {
  AItem->FParent = this;
  FItems.push_back(AItem);
  NotifyChanged();
}

TcxFilterCriteriaItemList* TcxFilterCriteriaItemList::AddList(TcxFilterBoolOperatorKind ABoolOperatorKind) {
  auto* list = new TcxFilterCriteriaItemList(this, ABoolOperatorKind);
  Append(list);
  return list;
}

TcxFilterCriteriaItem* TcxFilterCriteriaItemList::AddItem(TObject* AItemLink, TcxFilterOperatorKind AOperatorKind,
                                                          const Variant& AValue, const String& ADisplayValue) {
  TcxFilterCriteria* criteria = Criteria();
  if (!criteria) throw EInvalidOperation("The filter list belongs to no criteria");
  return criteria->AddItem(this, AItemLink, AOperatorKind, AValue, ADisplayValue);
}

void TcxFilterCriteriaItemList::ClearChildren() {
  TcxFilterUpdateGuard guard(Criteria());
  while (!FItems.empty()) delete FItems.back();
}

TcxCustomFilterCriteriaItem* TcxFilterCriteriaItemList::Items(Integer Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FItems[size_t(Index)];
}

void TcxFilterCriteriaItemList::SetBoolOperatorKind(TcxFilterBoolOperatorKind Value) {
  if (FBoolOperatorKind == Value) return;
  FBoolOperatorKind = Value;
  NotifyChanged();
}

TcxFilterCriteriaItem::TcxFilterCriteriaItem(TcxFilterCriteriaItemList* AParent)
    : TcxCustomFilterCriteriaItem(AParent) {}

TcxFilterCriteriaItem::~TcxFilterCriteriaItem() = default;

void TcxFilterCriteriaItem::WriteTo(TStream& Stream) {
  TcxCustomFilterCriteriaItem::WriteTo(Stream);
  Stream.WriteByte(FOperatorKind);
  WriteStringProc(Stream, FDisplayValue);
  TcxFilterCriteria* criteria = Criteria();
  Stream.WriteInteger(criteria ? criteria->ItemLinkId(FItemLink) : -1);
  WriteVariantValue(Stream, FValue);
}

String TcxFilterCriteriaItem::DisplayValueText() {
  String text = FDisplayValue;
  if (FOperator) FOperator->AdjustDisplayValue(text);
  return text;
}

String TcxFilterCriteriaItem::ValueText(bool ADisplay) {
  if (ADisplay) return DisplayValueText();
  return FOperator ? FOperator->ValueLiteral(FValue) : String();
}

TcxFilterOperatorClass TcxFilterCriteriaItem::OperatorClass() {
  switch (FOperatorKind) {
    case foEqual: case foLike:
      if (IsNullValue(FValue)) return TcxFilterNullOperator::StaticClass();
      break;
    case foNotEqual: case foNotLike:
      if (IsNullValue(FValue)) return TcxFilterNotNullOperator::StaticClass();
      break;
    default:
      break;
  }
  return cxFilterOperatorClassOfKind(FOperatorKind);
}

TObject* TcxFilterCriteriaItem::ItemLink() const { return FItemLink; }

void TcxFilterCriteriaItem::RecreateOperator() {
  FOperator.reset();
  TcxFilterOperatorClass operatorClass = OperatorClass();
  if (!operatorClass) throw EInvalidOperation("Invalid filter operator");
  FOperator.reset(static_cast<TcxFilterOperator*>(operatorClass->CreateInstance(this)));
  FOperator->UpdateBounds();
  NotifyChanged();
}

void TcxFilterCriteriaItem::Initialize(TObject* AItemLink, TcxFilterOperatorKind AOperatorKind,
                                       const Variant& AValue, const String& ADisplayValue) {
  FItemLink = AItemLink;
  FOperatorKind = AOperatorKind;
  FValue = AValue;
  FDisplayValue = ADisplayValue;
  TcxFilterOperatorClass operatorClass = OperatorClass();
  if (!operatorClass) throw EInvalidOperation("Invalid filter operator");
  FOperator.reset(static_cast<TcxFilterOperator*>(operatorClass->CreateInstance(this)));
  if (FOperator->IsNullTest() && FDisplayValue.empty()) FDisplayValue = cxGetFilterText(cxSFilterBlankCaption);
  FOperator->UpdateBounds();
}

bool TcxFilterCriteriaItem::IsNullValue(const Variant& AValue) {
  TcxFilterCriteria* criteria = Criteria();
  return criteria ? criteria->IsNullValue(AValue) : AValue.IsNull();
}

void TcxFilterCriteriaItem::SetDisplayValue(const String& Value) {
  if (FDisplayValue == Value) return;
  FDisplayValue = Value;
  NotifyChanged();
}

void TcxFilterCriteriaItem::SetOperatorKind(TcxFilterOperatorKind Value) {
  if (FOperatorKind == Value) return;
  if (!cxFilterOperatorClassOfKind(Value)) throw EInvalidOperation("Invalid filter operator");
  FOperatorKind = Value;
  RecreateOperator();
}

void TcxFilterCriteriaItem::SetValue(const Variant& Value) {
  FValue = Value;
  RecreateOperator();  // the null tests depend on the value
}

// ---- the criteria ---------------------------------------------------------------------------------

void TcxFilterCriteria::PublishProperties(TPublisher<TcxFilterCriteria>& P) {
  P.Property("MaxValueListCount", &TcxFilterCriteria::MaxValueListCount,
             &TcxFilterCriteria::SetMaxValueListCount)
      .Default(0);
  P.Property("Options", &TcxFilterCriteria::Options, &TcxFilterCriteria::SetOptions).Default(0);
  P.Property("PercentWildcard", &TcxFilterCriteria::PercentWildcard, &TcxFilterCriteria::SetPercentWildcard)
      .Default('%');
  P.Property("UnderscoreWildcard", &TcxFilterCriteria::UnderscoreWildcard,
             &TcxFilterCriteria::SetUnderscoreWildcard)
      .Default('_');
  P.Property("OnChanged", &TcxFilterCriteria::OnChanged, &TcxFilterCriteria::OnChanged);
}

TcxFilterCriteria::TcxFilterCriteria() {
  FRoot = std::make_unique<TcxFilterCriteriaItemList>(nullptr, fboAnd);
  FRoot->FCriteria = this;
}

TcxFilterCriteria::~TcxFilterCriteria() {
  FLockCount = 1;  // no notices while the tree goes
  FRoot.reset();
}

void TcxFilterCriteria::CheckChanges() {
  if (!FChanged || FLockCount > 0) return;
  FChanged = false;
  PrepareOperators();
  DoChanged();
}

String TcxFilterCriteria::BooleanText(const Variant& AValue) { return VarToStr(AValue); }

String TcxFilterCriteria::DateText(const Variant& AValue) {
  if (!FDateTimeFormat.empty()) return FormatDateTime(FDateTimeFormat, AValue.AsDateTime());
  return VarToStr(AValue);
}

void TcxFilterCriteria::ExpressionValueHook(TcxFilterCriteriaItem*, const Variant&, String&) {}

String TcxFilterCriteria::FilterCaption() { return BuildText(true); }
String TcxFilterCriteria::BuildText(bool ADisplay) { return ListText(FRoot.get(), ADisplay); }
String TcxFilterCriteria::FilterText() { return BuildText(false); }

String TcxFilterCriteria::ListText(TcxFilterCriteriaItemList* AList, bool ADisplay) {
  if (AList->Count() == 0) return String();
  const bool isAnd = AList->BoolOperatorKind() == fboAnd || AList->BoolOperatorKind() == fboNotAnd;
  const String word = ADisplay ? cxGetFilterText(isAnd ? cxSFilterAndCaption : cxSFilterOrCaption)
                               : String(isAnd ? "AND" : "OR");
  String text;
  for (Integer i = 0; i < AList->Count(); ++i) {
    TcxCustomFilterCriteriaItem* child = AList->Items(i);
    if (i > 0) {
      text += ' ';
      text += word;
      text += ' ';
    }
    text += '(';
    text += child->IsItemList() ? ListText(static_cast<TcxFilterCriteriaItemList*>(child), ADisplay)
                                : ItemText(static_cast<TcxFilterCriteriaItem*>(child), ADisplay);
    text += ')';
  }
  if (AList->BoolOperatorKind() == fboNotAnd || AList->BoolOperatorKind() == fboNotOr)
    text = (ADisplay ? cxGetFilterText(cxSFilterNotCaption) : String("NOT")) + " (" + text + ")";
  return text;
}

String TcxFilterCriteria::ItemText(TcxFilterCriteriaItem* AItem, bool ADisplay) {
  TcxFilterOperator* op = AItem->Operator();
  if (!ADisplay && op && op->UsesExpandedExpression()) return op->ExpandedExpression(AItem->Value());
  String text = ItemFieldText(AItem, ADisplay) + " " + ItemOperatorText(AItem, ADisplay);
  const String value = ItemValueText(AItem, ADisplay);
  if (!value.empty()) text += " " + value;
  return text;
}

String TcxFilterCriteria::ItemFieldText(TcxFilterCriteriaItem* AItem, bool ADisplay) {
  return ADisplay ? AItem->FieldCaption() : AItem->FieldExpressionName();
}

String TcxFilterCriteria::ItemOperatorText(TcxFilterCriteriaItem* AItem, bool ADisplay) {
  TcxFilterOperator* op = AItem->Operator();
  if (!op) return String();
  if (ADisplay && (op->TakesValueList() || FOptions.Contains(fcoShowOperatorDescription)))
    return op->OperatorCaption();
  return op->OperatorSymbol();
}

String TcxFilterCriteria::ItemValueText(TcxFilterCriteriaItem* AItem, bool ADisplay) {
  return AItem->ValueText(ADisplay);
}

TClass TcxFilterCriteria::ValueListClass() const { return TcxFilterValueList::StaticClass(); }

namespace {
void ForEachLeaf(TcxFilterCriteriaItemList* AList, const std::function<void(TcxFilterCriteriaItem*)>& AProc) {
  for (Integer i = 0; i < AList->Count(); ++i) {
    TcxCustomFilterCriteriaItem* child = AList->Items(i);
    if (child->IsItemList())
      ForEachLeaf(static_cast<TcxFilterCriteriaItemList*>(child), AProc);
    else
      AProc(static_cast<TcxFilterCriteriaItem*>(child));
  }
}
}  // namespace

void TcxFilterCriteria::PrepareOperators() {
  ForEachLeaf(FRoot.get(), [](TcxFilterCriteriaItem* item) {
    if (item->Operator()) item->Operator()->UpdateBounds();
  });
}

Variant TcxFilterCriteria::PrepareValue(const Variant& AValue) {
  if (AValue.IsArray()) {
    Variant result = AValue;
    for (Integer i = VarArrayLowBound(AValue, 1); i <= VarArrayHighBound(AValue, 1); ++i)
      result.PutElement(i, PrepareValue(AValue[i]));
    return result;
  }
  if (AValue.VarType() == varCurrency) return Variant(AValue.AsDouble());
  if (AValue.IsString() && FOptions.Contains(fcoCaseInsensitive)) return Variant(AnsiUpperCase(AValue.AsString()));
  return AValue;
}

void TcxFilterCriteria::DoChanged() { OnChanged(this); }

void TcxFilterCriteria::AssignEvents(TPersistent* Source) {
  if (auto* source = dynamic_cast<TcxFilterCriteria*>(Source)) OnChanged = source->OnChanged;
}

void TcxFilterCriteria::AssignItems(TcxFilterCriteria* Source) {
  const String data = Source->SaveToString();
  if (data == SaveToString()) return;
  BeginUpdate();
  try {
    Clear();
    TStringStream s(data);
    LoadFromStream(s);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

TcxFilterCriteriaItem* TcxFilterCriteria::AddItem(TcxFilterCriteriaItemList* AParent, TObject* AItemLink,
                                                  TcxFilterOperatorKind AOperatorKind, const Variant& AValue,
                                                  const String& ADisplayValue) {
  TcxFilterUpdateGuard guard(this);
  if (!AParent) AParent = FRoot.get();
  std::unique_ptr<TcxFilterCriteriaItem> item(
      static_cast<TcxFilterCriteriaItem*>(ItemClass()->CreateInstance(AParent)));
  // The item knows its parent (and so the criteria) while it initializes, but joins the list
  // only when complete.
  item->Initialize(AItemLink, AOperatorKind, AValue, ADisplayValue);
  AParent->Append(item.get());
  return item.release();
}

void TcxFilterCriteria::Changed() {
  FChanged = true;
  CheckChanges();
}

TcxFilterCriteriaItem* TcxFilterCriteria::FindItemByItemLink(TObject* AItemLink) {
  TcxFilterCriteriaItem* found = nullptr;
  ForEachLeaf(FRoot.get(), [&](TcxFilterCriteriaItem* item) {
    if (!found && item->ItemLink() == AItemLink) found = item;
  });
  return found;
}

bool TcxFilterCriteria::IsEmpty() const { return FRoot->Count() == 0; }

void TcxFilterCriteria::ReadFromComponentStream(TStream& Stream) {
  TcxFilterUpdateGuard guard(this);
  TFilterWrapper wrapper(nullptr);
  wrapper.SetFilter(this);
  ReadComponent(Stream, &wrapper);
}

void TcxFilterCriteria::WriteToComponentStream(TStream& Stream) {
  TFilterWrapper wrapper(nullptr);
  wrapper.SetFilter(this);
  WriteComponent(Stream, &wrapper);
}

void TcxFilterCriteria::RestoreDefaults() {
  TcxFilterUpdateGuard guard(this);
  SetOptions(TcxFilterCriteriaOptions());
  SetPercentWildcard('%');
  SetUnderscoreWildcard('_');
  SupportedLike = true;
  TranslateBetween = false;
  TranslateIn = false;
}

bool TcxFilterCriteria::IsNullValue(const Variant& AValue) {
  return FOptions.Contains(fcoSoftNull) ? IsNullOrEmptyTextVariant(AValue) : AValue.IsNull();
}

void TcxFilterCriteria::SaveToStream(TStream& Stream) {
  Stream.WriteInteger(-1);
  Stream.WriteByte(FRoot->BoolOperatorKind());
  Stream.WriteInteger(FRoot->Count());
  for (Integer i = 0; i < FRoot->Count(); ++i) FRoot->Items(i)->WriteTo(Stream);
}

String TcxFilterCriteria::SaveToString() {
  TStringStream s;
  SaveToStream(s);
  return s.DataString();
}

void TcxFilterCriteria::ReadChildren(TStream& Stream, TcxFilterCriteriaItemList* AList, Integer ACount,
                                     Integer ADepth) {
  // Every child takes at least one byte: a count beyond the rest of the stream is damage.
  if (ACount < 0 || Int64(ACount) > Stream.Remaining()) FormatError();
  for (Integer i = 0; i < ACount; ++i) {
    const Byte nodeKind = Stream.ReadByte();
    if (nodeKind == 1) {
      if (ADepth + 1 > cxMaxFilterNesting) FormatError();
      const Byte boolKind = Stream.ReadByte();
      if (boolKind > fboNotOr) FormatError();
      TcxFilterCriteriaItemList* list = AList->AddList(TcxFilterBoolOperatorKind(boolKind));
      ReadChildren(Stream, list, Stream.ReadInteger(), ADepth + 1);
      list->ReadExtra(Stream);
    } else if (nodeKind == 0) {
      const Byte operatorKind = Stream.ReadByte();
      if (operatorKind >= cxFilterOperatorKindCount) FormatError();
      const String displayValue = ReadStringFunc(Stream);
      const Integer id = Stream.ReadInteger();
      const Variant value = ReadVariantValue(Stream);
      TcxFilterCriteriaItem* item =
          AddItem(AList, ItemLinkById(id), TcxFilterOperatorKind(operatorKind), value, displayValue);
      item->ReadExtra(Stream);
    } else {
      FormatError();
    }
  }
}

void TcxFilterCriteria::LoadFromStream(TStream& Stream) {
  const String previous = SaveToString();
  const bool previousChanged = FChanged;
  BeginUpdate();
  try {
    Clear();
    Integer count = Stream.ReadInteger();
    if (count == -1) {
      const Byte boolKind = Stream.ReadByte();
      if (boolKind > fboNotOr) FormatError();
      FRoot->SetBoolOperatorKind(TcxFilterBoolOperatorKind(boolKind));
      count = Stream.ReadInteger();
    }
    ReadChildren(Stream, FRoot.get(), count, 0);
  } catch (...) {
    // A damaged stream leaves the filter as it was.
    Clear();
    TStringStream s(previous);
    s.ReadInteger();
    FRoot->SetBoolOperatorKind(TcxFilterBoolOperatorKind(s.ReadByte()));
    ReadChildren(s, FRoot.get(), s.ReadInteger(), 0);
    FChanged = previousChanged;
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxFilterCriteria::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TcxFilterCriteria*>(Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  TcxFilterUpdateGuard guard(this);
  SetDateTimeFormat(source->FDateTimeFormat);
  FMaxValueListCount = source->FMaxValueListCount;
  SetOptions(source->FOptions);
  SetPercentWildcard(source->FPercentWildcard);
  TranslateBetween = source->TranslateBetween;
  TranslateIn = source->TranslateIn;
  SupportedLike = source->SupportedLike;
  SetUnderscoreWildcard(source->FUnderscoreWildcard);
  AssignItems(source);
  AssignEvents(source);
}

void TcxFilterCriteria::BeginUpdate() { ++FLockCount; }

void TcxFilterCriteria::EndUpdate() {
  if (FLockCount > 0) --FLockCount;
  CheckChanges();
}

void TcxFilterCriteria::CancelUpdate() {
  if (FLockCount > 0) --FLockCount;
}

void TcxFilterCriteria::Clear() {
  TcxFilterUpdateGuard guard(this);
  FRoot->ClearChildren();
  FRoot->SetBoolOperatorKind(fboAnd);
}

bool TcxFilterCriteria::IsEqualTo(TcxFilterCriteria* ACriteria) {
  return ACriteria && SaveToString() == ACriteria->SaveToString();
}

bool TcxFilterCriteria::IsRecordMatch(Integer ARecordIndex) { return EvaluateList(FRoot.get(), ARecordIndex); }

bool TcxFilterCriteria::EvaluateList(TcxFilterCriteriaItemList* AList, Integer ARecordIndex) {
  bool result = true;
  const TcxFilterBoolOperatorKind kind = AList->BoolOperatorKind();
  for (Integer i = 0; i < AList->Count(); ++i) {
    TcxCustomFilterCriteriaItem* child = AList->Items(i);
    const bool r = child->IsItemList()
                       ? EvaluateList(static_cast<TcxFilterCriteriaItemList*>(child), ARecordIndex)
                       : EvaluateItem(static_cast<TcxFilterCriteriaItem*>(child), ARecordIndex);
    if (i == 0) {
      result = (kind == fboAnd || kind == fboOr) ? r : !r;
      continue;
    }
    switch (kind) {
      case fboAnd: result = result && r; break;
      case fboOr: result = result || r; break;
      case fboNotAnd: result = result || !r; break;
      case fboNotOr: result = result && !r; break;
    }
  }
  return result;
}

bool TcxFilterCriteria::EvaluateItem(TcxFilterCriteriaItem* AItem, Integer ARecordIndex) {
  TcxFilterOperator* op = AItem->Operator();
  if (!op) return false;
  try {
    const Variant v = PrepareValue(AItem->RecordValue(ARecordIndex));
    const Variant w = PrepareValue(AItem->Value());
    if (FOptions.Contains(fcoIgnoreNull) && !op->IsNullTest() && IsNullValue(v)) return false;
    return op->Matches(v, w);
  } catch (const EVariantError&) {
    // Values that cannot be compared or converted fail the condition.
    return false;
  } catch (const EConvertError&) {
    return false;
  }
}

void TcxFilterCriteria::RemoveItemByItemLink(TObject* AItemLink) {
  BeginUpdate();
  bool removed = false;
  try {
    while (TcxFilterCriteriaItem* item = FindItemByItemLink(AItemLink)) {
      TcxFilterCriteriaItemList* list = item->Parent();
      delete item;
      removed = true;
      while (list && list != FRoot.get()) {
        TcxFilterCriteriaItemList* parent = list->Parent();
        if (list->Count() == 0) {
          delete list;
          list = parent;
          continue;
        }
        if (list->Count() == 1) {
          TcxCustomFilterCriteriaItem* child = list->Items(0);
          list->FItems.clear();
          child->FParent = nullptr;
          parent->Append(child);
          delete list;
        }
        break;
      }
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  if (removed)
    EndUpdate();
  else
    CancelUpdate();
}

bool TcxFilterCriteria::HasContent() const { return FRoot->BoolOperatorKind() != fboAnd || FRoot->Count() > 0; }

std::unique_ptr<TcxFilterValueList> TcxFilterCriteria::CreateValueList() {
  return std::make_unique<TcxFilterValueList>(this);
}

void TcxFilterCriteria::SetDateTimeFormat(const String& Value) {
  if (FDateTimeFormat == Value) return;
  FDateTimeFormat = Value;
  Changed();
}

void TcxFilterCriteria::SetOptions(TcxFilterCriteriaOptions Value) {
  if (FOptions == Value) return;
  FOptions = Value;
  Changed();
}

void TcxFilterCriteria::SetPercentWildcard(char Value) {
  if (FPercentWildcard == Value) return;
  FPercentWildcard = Value;
  Changed();
}

void TcxFilterCriteria::SetUnderscoreWildcard(char Value) {
  if (FUnderscoreWildcard == Value) return;
  FUnderscoreWildcard = Value;
  Changed();
}

void TFilterWrapper::PublishProperties(TPublisher<TFilterWrapper>& P) {
  P.Property("Filter", &TFilterWrapper::Filter, &TFilterWrapper::SetFilter);
}

void TFilterWrapper::SetFilter(TcxFilterCriteria* Value) { FFilter = Value; }

// ---- value list ------------------------------------------------------------------------------------

TcxFilterValueList::TcxFilterValueList(TcxFilterCriteria* ACriteria) : FCriteria(ACriteria) {}

TcxFilterValueList::~TcxFilterValueList() { ClearItems(); }

Integer TcxFilterValueList::CompareItem(Integer AIndex, const Variant& AValue, const String& ADisplayText) {
  const TcxFilterValueItem& item = FItems[size_t(AIndex)];
  if (FSortByDisplayText) {
    if (FCriteria && FCriteria->Options().Contains(fcoCaseInsensitive))
      return AnsiCompareStr(AnsiUpperCase(item.DisplayText), AnsiUpperCase(ADisplayText));
    return AnsiCompareStr(item.DisplayText, ADisplayText);
  }
  if (!FCriteria) return CompareVariantValues(item.Value, AValue);
  return CompareVariantValues(FCriteria->PrepareValue(item.Value), FCriteria->PrepareValue(AValue));
}

void TcxFilterValueList::AddValue(TcxFilterValueItemKind AKind, const Variant& AValue,
                                  const String& ADisplayText, bool AAppend) {
  TcxFilterValueItem item{AKind, AValue, ADisplayText};
  if (AKind == fviMRU) {
    Integer separator = SeparatorIndex();
    if (separator < 0) {
      FItems.insert(FItems.begin(), TcxFilterValueItem{fviMRUSeparator, Null(), String()});
      separator = 0;
    }
    FItems.insert(FItems.begin() + separator, std::move(item));
    return;
  }
  if (AKind != fviValue) {
    FItems.insert(FItems.begin() + FirstValueIndex(), std::move(item));
    return;
  }
  if (AAppend) {
    FItems.push_back(std::move(item));
    return;
  }
  if (MaxCount() != 0 && Count() >= MaxCount()) return;
  Integer index;
  if (FindValue(AValue, ADisplayText, index)) return;
  FItems.insert(FItems.begin() + index, std::move(item));
}

void TcxFilterValueList::ClearItems() { FItems.clear(); }

bool TcxFilterValueList::FindValue(const Variant& AValue, const String& ADisplayText, Integer& AIndex) {
  const Integer separator = SeparatorIndex();
  for (Integer i = 0; i < separator; ++i)
    if (CompareItem(i, AValue, ADisplayText) == 0) {
      AIndex = i;
      return true;
    }
  Integer low = FirstValueIndex(), high = Count() - 1;
  bool found = false;
  while (low <= high) {
    const Integer mid = (low + high) / 2;
    const Integer r = CompareItem(mid, AValue, ADisplayText);
    if (r < 0) {
      low = mid + 1;
    } else {
      if (r == 0) {
        found = true;
        low = mid;
      }
      high = mid - 1;
    }
  }
  AIndex = low;
  return found;
}

Integer TcxFilterValueList::IndexOfCriteriaItem(TcxFilterCriteriaItem* AItem) {
  if (!AItem) return -1;
  if (AItem->IsNullValue(AItem->Value()) &&
      (AItem->OperatorKind() == foEqual || AItem->OperatorKind() == foNotEqual))
    return IndexOfKind(AItem->OperatorKind() == foEqual ? fviBlanks : fviNonBlanks);
  if (!FCriteria || AItem->Parent() != FCriteria->Root() || AItem->OperatorKind() != foEqual)
    return IndexOfKind(fviCustom);
  Integer index;
  if (FindValue(AItem->Value(), AItem->DisplayValue(), index)) return index;
  return IndexOfKind(fviAll);
}

const TcxFilterValueItem& TcxFilterValueList::Items(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) TList::Error("List index out of bounds (%d)", AIndex);
  return FItems[size_t(AIndex)];
}

Integer TcxFilterValueList::IndexOfKind(TcxFilterValueItemKind AKind) const {
  for (Integer i = 0; i < Count(); ++i)
    if (FItems[size_t(i)].Kind == AKind) return i;
  return -1;
}

Integer TcxFilterValueList::FirstValueIndex() const {
  const Integer i = IndexOfKind(fviValue);
  return i < 0 ? Count() : i;
}

Integer TcxFilterValueList::SeparatorIndex() const {
  for (Integer i = 0; i < Count(); ++i) {
    const TcxFilterValueItemKind kind = FItems[size_t(i)].Kind;
    if (kind == fviMRUSeparator) return i;
    if (kind != fviMRU) break;
  }
  return -1;
}

Integer TcxFilterValueList::MaxCount() const { return FCriteria ? FCriteria->MaxValueListCount() : 0; }
