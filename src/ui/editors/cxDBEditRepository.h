#pragma once
// The repository item that fits a data-set field when a data-set-bound column has no editor of
// its own: lookup fields a lookup entry, currency fields a currency entry, some field types an
// entry of their own, everything else the default (the masked text editor's item).
//
// The global registry is made on first request. This folder registers the default item and
// the items of its own editors (currency, time, memo); the editor set's start-up registers the
// rest (check box, date, blob; lookup combo box and image when their units are there) through
// AddLookupEntry and AddTypeEntry, and until it does those fields get the default item.

#include "platform/db/DB.h"
#include "ui/editors/cxEditRepositoryItems.h"

class TcxEditDBRegisteredRepositoryItems : public TcxEditRegisteredRepositoryItems {
  BX_CLASS(TcxEditDBRegisteredRepositoryItems, TcxEditRegisteredRepositoryItems)
public:
  explicit TcxEditDBRegisteredRepositoryItems(TPersistent* AOwner = nullptr);
  ~TcxEditDBRegisteredRepositoryItems() override;

  TcxEditRepositoryItem* GetItemForField(TField* AField) const;
  TcxEditRepositoryItem* GetCurrencyEntryItem() const;
  TcxEditRepositoryItem* GetLookupEntryItem() const;
  // Keyed by the type's ordinal masked with 127.
  TcxEditRepositoryItem* EntryItemOfType(TFieldType AType) const;
  void AddTypeEntry(TFieldType AType, Integer AVersion, TcxEditRepositoryItem* AItem);
  void RemoveTypeEntry(TFieldType AType, Integer AVersion);
  void AddCurrencyEntry(Integer AVersion, TcxEditRepositoryItem* AItem);
  void AddLookupEntry(Integer AVersion, TcxEditRepositoryItem* AItem);
  void RemoveCurrencyEntry(Integer AVersion);
  void RemoveLookupEntry(Integer AVersion);
  void ClearAllEntries();

protected:
  void RepositoryItemRemoved(TcxEditRepositoryItem* AItem) override;
  bool HoldsItem(const TcxEditRepositoryItem* AItem) const override;

private:
  TEntries FCurrencyEntries;
  TEntries FLookupEntries;
};

// The global registry, filled at its first request with the items of this folder's editors
// (made in the default edit repository).
TcxEditDBRegisteredRepositoryItems* GetDefaultEditDBRepositoryItems();
bool cxDBEditRepositoryExists();
// Removes the start-up entries and frees the registry (the next request makes it anew).
void cxFinalizeDBEditRepository();
