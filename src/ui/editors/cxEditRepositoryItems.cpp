#include "ui/editors/cxEditRepositoryItems.h"

#include <algorithm>

#define BX_REPOSITORY_ITEM_PUBLISH(ItemClass)                                 \
  void ItemClass::PublishProperties(TPublisher<ItemClass>& P) {               \
    P.Property("Properties", &ItemClass::Properties, &ItemClass::SetProperties); \
  }

BX_REPOSITORY_ITEM_PUBLISH(TcxEditRepositoryTextItem)
BX_REPOSITORY_ITEM_PUBLISH(TcxEditRepositoryButtonItem)
BX_REPOSITORY_ITEM_PUBLISH(TcxEditRepositoryCurrencyItem)
BX_REPOSITORY_ITEM_PUBLISH(TcxEditRepositoryMaskItem)
BX_REPOSITORY_ITEM_PUBLISH(TcxEditRepositorySpinItem)
BX_REPOSITORY_ITEM_PUBLISH(TcxEditRepositoryMemoItem)
BX_REPOSITORY_ITEM_PUBLISH(TcxEditRepositoryTimeItem)
BX_REPOSITORY_ITEM_PUBLISH(TcxEditRepositoryHyperLinkItem)

TcxEditRegisteredRepositoryItems::TcxEditRegisteredRepositoryItems(TPersistent* AOwner)
    : TcxInterfacedPersistent(AOwner) {}

TcxEditRegisteredRepositoryItems::~TcxEditRegisteredRepositoryItems() {
  FDestroying = true;
  ClearEntries();
}

bool TcxEditRegisteredRepositoryItems::FindEntry(const TEntries& AEntries, TKey AKey, Integer AVersion,
                                                 Integer& AIndex) const {
  Integer low = 0, high = Integer(AEntries.size()) - 1;
  bool found = false;
  auto order = [](auto A, auto B) { return A < B ? -1 : (B < A ? 1 : 0); };
  while (low <= high) {
    const Integer middle = low + (high - low) / 2;
    const TEntry& e = AEntries[size_t(middle)];
    int c = order(e.Key, AKey);
    if (c == 0 && AVersion != AnyVersion) c = order(e.Version, AVersion);
    if (c < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (c == 0) {
        found = true;
        AIndex = middle;
      }
    }
  }
  if (!found) AIndex = low;
  return found;
}

Integer TcxEditRegisteredRepositoryItems::AddEntry(TEntries& AEntries, TKey AKey, TcxEditRepositoryItem* AItem,
                                                   Integer AVersion) {
  Integer index;
  if (FindEntry(AEntries, AKey, AVersion, index)) return index;
  AEntries.insert(AEntries.begin() + index, TEntry{AKey, AVersion, AItem});
  if (AItem) AItem->AddListener(this);
  EntriesChanged();
  return index;
}

void TcxEditRegisteredRepositoryItems::RemoveEntryAt(TEntries& AEntries, Integer AIndex) {
  if (AIndex < 0 || AIndex >= Integer(AEntries.size())) return;
  TcxEditRepositoryItem* item = AEntries[size_t(AIndex)].Item;
  AEntries.erase(AEntries.begin() + AIndex);
  // Another entry may hold the same item: the registry listens as long as one does, so that
  // the item's end still reaches it.
  if (item && !HoldsItem(item)) item->RemoveListener(this);
  EntriesChanged();
}

bool TcxEditRegisteredRepositoryItems::HoldsItem(const TcxEditRepositoryItem* AItem) const {
  auto holds = [AItem](const TEntries& entries) {
    return std::any_of(entries.begin(), entries.end(), [AItem](const TEntry& e) { return e.Item == AItem; });
  };
  return holds(FFallbackEntries) || holds(FKeyedEntries);
}

void TcxEditRegisteredRepositoryItems::SetItemForKey(TKey AKey, Integer AVersion, TcxEditRepositoryItem* AItem) {
  AddEntry(FKeyedEntries, AKey, AItem, AVersion);
}

void TcxEditRegisteredRepositoryItems::RemoveItemForKey(TKey AKey, Integer AVersion) {
  Integer index;
  if (FindEntry(FKeyedEntries, AKey, AVersion, index)) RemoveEntryAt(FKeyedEntries, index);
}

void TcxEditRegisteredRepositoryItems::SetFallbackItem(Integer AVersion, TcxEditRepositoryItem* AItem) {
  AddEntry(FFallbackEntries, 0, AItem, AVersion);
}

void TcxEditRegisteredRepositoryItems::RemoveFallbackItem(Integer AVersion) {
  Integer index;
  if (FindEntry(FFallbackEntries, 0, AVersion, index)) RemoveEntryAt(FFallbackEntries, index);
}

TcxEditRepositoryItem* TcxEditRegisteredRepositoryItems::GetFallbackItem() const {
  return FFallbackEntries.empty() ? nullptr : FFallbackEntries.front().Item;
}

TcxEditRepositoryItem* TcxEditRegisteredRepositoryItems::GetItemForKey(TKey AKey) const {
  Integer index;
  if (AKey != 0 && FindEntry(FKeyedEntries, AKey, AnyVersion, index)) return FKeyedEntries[size_t(index)].Item;
  return GetFallbackItem();
}

void TcxEditRegisteredRepositoryItems::RemoveEntriesOf(TcxEditRegisteredRepositoryItems* ARegistry,
                                                       TEntries& AEntries, TcxEditRepositoryItem* AItem) {
  for (Integer i = Integer(AEntries.size()) - 1; i >= 0; --i)
    if (AEntries[size_t(i)].Item == AItem) ARegistry->RemoveEntryAt(AEntries, i);
}

void TcxEditRegisteredRepositoryItems::RepositoryItemRemoved(TcxEditRepositoryItem* AItem) {
  RemoveEntriesOf(this, FFallbackEntries, AItem);
  RemoveEntriesOf(this, FKeyedEntries, AItem);
}

void TcxEditRegisteredRepositoryItems::ClearEntries() {
  while (!FFallbackEntries.empty()) RemoveEntryAt(FFallbackEntries, Integer(FFallbackEntries.size()) - 1);
  while (!FKeyedEntries.empty()) RemoveEntryAt(FKeyedEntries, Integer(FKeyedEntries.size()) - 1);
}
