#include "ui/editors/cxDBEditRepository.h"

#include <memory>

#include "platform/classes/TypInfo.h"
#include "platform/rtl/Variants.h"

namespace {
Integer FieldTypeKey(TFieldType AType) { return Integer(AType) & 127; }
}  // namespace

TcxEditDBRegisteredRepositoryItems::TcxEditDBRegisteredRepositoryItems(TPersistent* AOwner)
    : TcxEditRegisteredRepositoryItems(AOwner) {}

TcxEditDBRegisteredRepositoryItems::~TcxEditDBRegisteredRepositoryItems() {
  FDestroying = true;
  ClearAllEntries();
}

TcxEditRepositoryItem* TcxEditDBRegisteredRepositoryItems::GetCurrencyEntryItem() const {
  return FCurrencyEntries.empty() ? GetFallbackItem() : FCurrencyEntries.front().Item;
}

TcxEditRepositoryItem* TcxEditDBRegisteredRepositoryItems::GetLookupEntryItem() const {
  return FLookupEntries.empty() ? GetFallbackItem() : FLookupEntries.front().Item;
}

TcxEditRepositoryItem* TcxEditDBRegisteredRepositoryItems::EntryItemOfType(TFieldType AType) const {
  return GetItemForKey(FieldTypeKey(AType));
}

TcxEditRepositoryItem* TcxEditDBRegisteredRepositoryItems::GetItemForField(TField* AField) const {
  if (!AField) return GetFallbackItem();
  if (AField->Lookup()) return GetLookupEntryItem();
  if (IsA<TNumericField>(AField)) {
    if (IsPublishedProp(AField, "currency")) {
      Variant currency = GetPropValue(AField, "currency", false);
      if (currency.VarType() == varBoolean && currency.AsBoolean()) return GetCurrencyEntryItem();
    }
  }
  return EntryItemOfType(AField->DataType());
}

void TcxEditDBRegisteredRepositoryItems::AddTypeEntry(TFieldType AType, Integer AVersion, TcxEditRepositoryItem* AItem) {
  SetItemForKey(FieldTypeKey(AType), AVersion, AItem);
}

void TcxEditDBRegisteredRepositoryItems::RemoveTypeEntry(TFieldType AType, Integer AVersion) {
  RemoveItemForKey(FieldTypeKey(AType), AVersion);
}

void TcxEditDBRegisteredRepositoryItems::AddCurrencyEntry(Integer AVersion, TcxEditRepositoryItem* AItem) {
  AddEntry(FCurrencyEntries, 0, AItem, AVersion);
}

void TcxEditDBRegisteredRepositoryItems::AddLookupEntry(Integer AVersion, TcxEditRepositoryItem* AItem) {
  AddEntry(FLookupEntries, 0, AItem, AVersion);
}

void TcxEditDBRegisteredRepositoryItems::RemoveCurrencyEntry(Integer AVersion) {
  Integer index;
  if (FindEntry(FCurrencyEntries, 0, AVersion, index)) RemoveEntryAt(FCurrencyEntries, index);
}

void TcxEditDBRegisteredRepositoryItems::RemoveLookupEntry(Integer AVersion) {
  Integer index;
  if (FindEntry(FLookupEntries, 0, AVersion, index)) RemoveEntryAt(FLookupEntries, index);
}

void TcxEditDBRegisteredRepositoryItems::ClearAllEntries() {
  ClearEntries();
  while (!FLookupEntries.empty()) RemoveEntryAt(FLookupEntries, Integer(FLookupEntries.size()) - 1);
  while (!FCurrencyEntries.empty()) RemoveEntryAt(FCurrencyEntries, Integer(FCurrencyEntries.size()) - 1);
}

void TcxEditDBRegisteredRepositoryItems::RepositoryItemRemoved(TcxEditRepositoryItem* AItem) {
  TcxEditRegisteredRepositoryItems::RepositoryItemRemoved(AItem);
  RemoveEntriesOf(this, FLookupEntries, AItem);
  RemoveEntriesOf(this, FCurrencyEntries, AItem);
}

bool TcxEditDBRegisteredRepositoryItems::HoldsItem(const TcxEditRepositoryItem* AItem) const {
  if (TcxEditRegisteredRepositoryItems::HoldsItem(AItem)) return true;
  for (const TEntries* entries : {&FCurrencyEntries, &FLookupEntries})
    for (const TEntry& e : *entries)
      if (e.Item == AItem) return true;
  return false;
}

// ---- the global registry ----------------------------------------------------------------------

namespace {
std::unique_ptr<TcxEditDBRegisteredRepositoryItems>& DBEditRepositoryItemsInstance() {
  static std::unique_ptr<TcxEditDBRegisteredRepositoryItems> instance;
  return instance;
}

constexpr Integer StartUpVersion = -1;
}  // namespace

TcxEditDBRegisteredRepositoryItems* GetDefaultEditDBRepositoryItems() {
  auto& instance = DBEditRepositoryItemsInstance();
  if (!instance) {
    instance = std::make_unique<TcxEditDBRegisteredRepositoryItems>();
    TcxEditRepository* repository = GetDefaultEditRepository();
    instance->SetFallbackItem(StartUpVersion, repository->CreateItem(TcxEditRepositoryMaskItem::StaticClass()));
    instance->AddCurrencyEntry(StartUpVersion, repository->CreateItem(TcxEditRepositoryCurrencyItem::StaticClass()));
    instance->AddTypeEntry(ftTime, StartUpVersion, repository->CreateItem(TcxEditRepositoryTimeItem::StaticClass()));
    instance->AddTypeEntry(ftMemo, StartUpVersion, repository->CreateItem(TcxEditRepositoryMemoItem::StaticClass()));
  }
  return instance.get();
}

bool cxDBEditRepositoryExists() { return DBEditRepositoryItemsInstance() != nullptr; }

void cxFinalizeDBEditRepository() {
  auto& instance = DBEditRepositoryItemsInstance();
  if (!instance) return;
  instance->RemoveFallbackItem(StartUpVersion);
  instance->RemoveCurrencyEntry(StartUpVersion);
  instance->RemoveTypeEntry(ftTime, StartUpVersion);
  instance->RemoveTypeEntry(ftMemo, StartUpVersion);
  instance.reset();
}
