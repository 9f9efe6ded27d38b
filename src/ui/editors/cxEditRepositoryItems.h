#pragma once
// Repository items of the editors of this folder (each holds the settings object of its editor
// kind), and the registry that chooses a repository item by a key: keyed entries and fallback
// entries, each kept in ascending order of key, then version. Keys are as wide as a pointer, so a
// class reference can be a key.

#include <vector>

#include "ui/editors/cxButtonEdit.h"
#include "ui/editors/cxCurrencyEdit.h"
#include "ui/editors/cxEdit.h"
#include "ui/editors/cxHyperLinkEdit.h"
#include "ui/editors/cxMaskEdit.h"
#include "ui/editors/cxMemo.h"
#include "ui/editors/cxSpinEdit.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/editors/cxTimeEdit.h"

// One item class per settings class; Properties is the item's settings object typed as it.
#define BX_REPOSITORY_ITEM_CLASS(ItemClass, PropertiesClass)                                    \
  class ItemClass : public TcxEditRepositoryItem {                                              \
    BX_CLASS(ItemClass, TcxEditRepositoryItem)                                                  \
  public:                                                                                       \
    static void PublishProperties(TPublisher<ItemClass>& P);                                   \
    explicit ItemClass(TComponent* AOwner) : TcxEditRepositoryItem(AOwner) { RecreateProperties(); } \
    TClass GetEditPropertiesClass() override { return PropertiesClass::StaticClass(); }         \
    PropertiesClass* Properties() const {                                                       \
      return static_cast<PropertiesClass*>(TcxEditRepositoryItem::Properties());                \
    }                                                                                           \
    void SetProperties(PropertiesClass* Value) { TcxEditRepositoryItem::SetProperties(Value); } \
  };

BX_REPOSITORY_ITEM_CLASS(TcxEditRepositoryTextItem, TcxTextEditProperties)
BX_REPOSITORY_ITEM_CLASS(TcxEditRepositoryButtonItem, TcxButtonEditProperties)
BX_REPOSITORY_ITEM_CLASS(TcxEditRepositoryCurrencyItem, TcxCurrencyEditProperties)
BX_REPOSITORY_ITEM_CLASS(TcxEditRepositoryMaskItem, TcxMaskEditProperties)
BX_REPOSITORY_ITEM_CLASS(TcxEditRepositorySpinItem, TcxSpinEditProperties)
BX_REPOSITORY_ITEM_CLASS(TcxEditRepositoryMemoItem, TcxMemoProperties)
BX_REPOSITORY_ITEM_CLASS(TcxEditRepositoryTimeItem, TcxTimeEditProperties)
BX_REPOSITORY_ITEM_CLASS(TcxEditRepositoryHyperLinkItem, TcxHyperLinkEditProperties)

// Chooses a repository item by a key. Each entry holds a key, a version and an item; the
// registry listens to every item it holds, and an item that goes away leaves every entry.
class TcxEditRegisteredRepositoryItems : public TcxInterfacedPersistent, public IcxEditRepositoryItemListener {
  BX_CLASS(TcxEditRegisteredRepositoryItems, TcxInterfacedPersistent)
public:
  using TKey = NativeInt;
  struct TEntry {
    TKey Key;
    Integer Version;
    TcxEditRepositoryItem* Item;
  };
  using TEntries = std::vector<TEntry>;
  // A version that matches every version of a key.
  static constexpr Integer AnyVersion = 2147483647;

  explicit TcxEditRegisteredRepositoryItems(TPersistent* AOwner = nullptr);
  ~TcxEditRegisteredRepositoryItems() override;

  // Bisection by key, then version (values compared, never their differences); false with the
  // insertion index when absent.
  bool FindEntry(const TEntries& AEntries, TKey AKey, Integer AVersion, Integer& AIndex) const;
  // An entry of that key and version stays as it is (its index is returned); otherwise the new
  // one goes to its sorted place and the registry listens to its item.
  virtual Integer AddEntry(TEntries& AEntries, TKey AKey, TcxEditRepositoryItem* AItem, Integer AVersion);
  void RemoveEntryAt(TEntries& AEntries, Integer AIndex);

  void SetItemForKey(TKey AKey, Integer AVersion, TcxEditRepositoryItem* AItem);
  void RemoveItemForKey(TKey AKey, Integer AVersion);
  void SetFallbackItem(Integer AVersion, TcxEditRepositoryItem* AItem);
  void RemoveFallbackItem(Integer AVersion);
  // The first fallback entry's item; none when there is none.
  virtual TcxEditRepositoryItem* GetFallbackItem() const;
  // A non-zero key with an entry of any version gives that entry's item; otherwise the
  // fallback item.
  TcxEditRepositoryItem* GetItemForKey(TKey AKey) const;
  // Removes every fallback entry, then every keyed entry, each from the last.
  void ClearEntries();

  const TEntries& FallbackEntries() const { return FFallbackEntries; }
  const TEntries& KeyedEntries() const { return FKeyedEntries; }
  bool Destroying() const { return FDestroying; }

  // Listener operations.
  void ItemRemoved(TcxEditRepositoryItem* Sender) override { RepositoryItemRemoved(Sender); }
  void ItemPropertiesChanged(TcxEditRepositoryItem* Sender) override { EntriesChanged(); }

protected:
  // Removes every entry holding the item (each array from its last entry).
  virtual void RepositoryItemRemoved(TcxEditRepositoryItem* AItem);
  // Runs after each change of the entries.
  virtual void EntriesChanged() {}
  // Whether some entry still holds the item (the registry keeps listening while one does).
  virtual bool HoldsItem(const TcxEditRepositoryItem* AItem) const;
  static void RemoveEntriesOf(TcxEditRegisteredRepositoryItems* ARegistry, TEntries& AEntries,
                              TcxEditRepositoryItem* AItem);
  bool FDestroying = false;

private:
  TEntries FFallbackEntries;
  TEntries FKeyedEntries;
};

// The default repository item of each data value type, keyed by the value-type class itself.
// The editors' start-up fills the global instance (EditDataRepositoryItemsRegistry()): the text
// item for every type without an entry, the check box for Boolean values, and so on.
class TcxEditDataRegisteredRepositoryItems : public TcxEditRegisteredRepositoryItems {
  BX_CLASS(TcxEditDataRegisteredRepositoryItems, TcxEditRegisteredRepositoryItems)
public:
  using TcxEditRegisteredRepositoryItems::TcxEditRegisteredRepositoryItems;
  static TKey KeyOf(TcxValueTypeClass AValueTypeClass) { return reinterpret_cast<TKey>(AValueTypeClass); }
  TcxEditRepositoryItem* GetItemForValueType(TcxValueTypeClass AValueTypeClass) const {
    return GetItemForKey(KeyOf(AValueTypeClass));
  }
  void SetItemForValueType(TcxValueTypeClass AValueTypeClass, Integer AVersion, TcxEditRepositoryItem* AItem) {
    SetItemForKey(KeyOf(AValueTypeClass), AVersion, AItem);
  }
  void RemoveItemForValueType(TcxValueTypeClass AValueTypeClass, Integer AVersion) {
    RemoveItemForKey(KeyOf(AValueTypeClass), AVersion);
  }
};
// Frees the global instance of the data-type registry (its entries end with it); the next
// request makes an empty one.
void cxFreeEditDataRepositoryItemsRegistry();
bool cxEditDataRepositoryItemsRegistryExists();
