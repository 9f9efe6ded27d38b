// Editor defaults from a data-set field, the registry of repository items by key and its
// data-set variant that picks the item for a field.

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "platform/db/MemDS.h"
#include "ui/editors/cxDBEdit.h"
#include "ui/editors/cxDBEditRepository.h"

namespace {

std::unique_ptr<TMemoryDataSet> MakeDefaultsSet() {
  auto ds = std::make_unique<TMemoryDataSet>(nullptr);
  ds->FieldDefs()->Add("Name", ftString, 12);
  ds->FieldDefs()->Add("Price", ftFloat);
  ds->FieldDefs()->Add("Fixed", ftBCD);
  ds->FieldDefs()->Add("Notes", ftMemo);
  ds->FieldDefs()->Add("Picture", ftGraphic);
  ds->FieldDefs()->Add("Count", ftInteger);
  ds->Open();
  return ds;
}

TEST(cxDBEditDefaults, WithoutFieldTheNeutralDefaults) {
  TcxCustomDBEditDefaultValuesProvider provider;
  TcxCustomEditDefaultValuesProvider neutral;
  EXPECT_EQ(provider.GetDefaultBlobKind(), 0);
  EXPECT_NE(neutral.GetDefaultBlobKind(), 0);
  EXPECT_TRUE(provider.IsBoundToDataSet());
  EXPECT_FALSE(provider.IsDataAvailable());
  EXPECT_FALSE(provider.CanModify());
  EXPECT_EQ(provider.GetDefaultAlignment(), neutral.GetDefaultAlignment());
  EXPECT_EQ(provider.GetDefaultMaxLength(), neutral.GetDefaultMaxLength());
  EXPECT_EQ(provider.GetDefaultPrecision(), 15);
  EXPECT_FALSE(provider.IsDisplayFormatDefined(true));
}

TEST(cxDBEditDefaults, AnswersFromTheField) {
  auto ds = MakeDefaultsSet();
  TcxCustomDBEditDefaultValuesProvider provider;
  auto* price = static_cast<TFloatField*>(ds->FieldByName("Price"));
  price->SetMaxValue(1.23456789);
  price->SetMinValue(-9.87654);
  price->SetPrecision(3);
  provider.SetField(price);
  EXPECT_DOUBLE_EQ(provider.GetDefaultMaxValue(), 1.23);
  EXPECT_DOUBLE_EQ(provider.GetDefaultMinValue(), -9.88);
  EXPECT_EQ(provider.GetDefaultPrecision(), 3);
  EXPECT_TRUE(provider.GetDefaultIsFloat());
  EXPECT_EQ(provider.GetDefaultAlignment(), taRightJustify);
  EXPECT_FALSE(provider.IsDisplayFormatDefined(true));
  price->SetCurrency(true);
  EXPECT_TRUE(provider.GetDefaultIsCurrency());
  EXPECT_TRUE(provider.IsDisplayFormatDefined(true));
  EXPECT_FALSE(provider.IsDisplayFormatDefined(false));
  price->SetDisplayFormat("0.00");
  EXPECT_EQ(provider.GetDefaultDisplayFormat(), "0.00");
  EXPECT_FALSE(provider.IsDisplayTextHandlerDefined());
  EXPECT_TRUE(provider.CheckValidChar('.'));
  EXPECT_FALSE(provider.CheckValidChar('x'));

  auto* fixed = static_cast<TBCDField*>(ds->FieldByName("Fixed"));
  fixed->SetMaxValue(Currency::FromRaw(123457));  // 12.3457
  provider.SetField(fixed);
  EXPECT_DOUBLE_EQ(provider.GetDefaultMaxValue(), 12.3457);
  EXPECT_TRUE(provider.GetDefaultIsFloat());

  const struct {
    const char* field;
    int blobKind;
    bool fieldFlag;
    int maxLength;
  } kinds[] = {{"Notes", 3, true, 0}, {"Picture", 2, true, 0}, {"Name", 0, false, 12}, {"Count", 0, false, 0}};
  for (const auto& k : kinds) {
    provider.SetField(ds->FieldByName(k.field));
    EXPECT_EQ(provider.GetDefaultBlobKind(), k.blobKind) << k.field;
    EXPECT_EQ(provider.GetDefaultFieldFlag(), k.fieldFlag) << k.field;
    EXPECT_EQ(provider.GetDefaultMaxLength(), k.maxLength) << k.field;
  }
  TField* name = ds->FieldByName("Name");
  provider.SetField(name);
  EXPECT_TRUE(provider.CanModify());
  name->SetReadOnly(true);
  name->SetRequired(true);
  name->SetEditMask("LLL");
  EXPECT_TRUE(provider.GetDefaultReadOnly());
  EXPECT_TRUE(provider.GetDefaultRequired());
  EXPECT_FALSE(provider.CanModify());
  EXPECT_EQ(provider.GetDefaultEditMask(), "LLL");
}

TEST(cxDBEditDefaults, ClosedDataSetAndFreedField) {
  auto ds = MakeDefaultsSet();
  TMemoryDataSet persistent(nullptr);
  persistent.FieldDefs()->Add("Value", ftFloat);
  auto* field = new TFloatField(&persistent);
  field->SetFieldName("Value");
  field->SetPrecision(4);
  field->SetCurrency(true);
  field->SetDataSet(&persistent);
  TcxCustomDBEditDefaultValuesProvider provider;
  provider.SetField(field);
  EXPECT_FALSE(provider.IsDataAvailable());
  EXPECT_FALSE(provider.GetDefaultIsCurrency());
  EXPECT_EQ(provider.GetDefaultAlignment(), taLeftJustify);
  EXPECT_EQ(provider.GetDefaultPrecision(), 4) << "the precision comes from the field also without data";
  persistent.Open();
  EXPECT_TRUE(provider.GetDefaultIsCurrency());
  persistent.Close();
  delete field;
  EXPECT_EQ(provider.Field(), nullptr);
}

// ---- registries -----------------------------------------------------------------------------------

struct TRegistryFixture {
  TcxEditRepository repository{nullptr};
  TcxEditDBRegisteredRepositoryItems registry;
  TcxEditRepositoryItem* mask = repository.CreateItem(TcxEditRepositoryMaskItem::StaticClass());
  TcxEditRepositoryItem* currency = repository.CreateItem(TcxEditRepositoryTextItem::StaticClass());
  TcxEditRepositoryItem* lookup = repository.CreateItem(TcxEditRepositorySpinItem::StaticClass());
  TcxEditRepositoryItem* check = repository.CreateItem(TcxEditRepositoryTextItem::StaticClass());
  TcxEditRepositoryItem* memo = repository.CreateItem(TcxEditRepositoryMemoItem::StaticClass());
  TcxEditRepositoryItem* blob = repository.CreateItem(TcxEditRepositoryTextItem::StaticClass());
  TRegistryFixture() {
    registry.SetFallbackItem(-1, mask);
    registry.AddCurrencyEntry(-1, currency);
    registry.AddLookupEntry(-1, lookup);
    registry.AddTypeEntry(ftBoolean, -1, check);
    registry.AddTypeEntry(ftMemo, -1, memo);
    registry.AddTypeEntry(ftFmtMemo, -1, blob);
  }
};

TEST(cxEditDBRegisteredRepositoryItems, ItemForEachKindOfField) {
  TRegistryFixture f;
  TMemoryDataSet ds(nullptr);
  ds.FieldDefs()->Add("S", ftString, 5);
  ds.FieldDefs()->Add("I", ftInteger);
  ds.FieldDefs()->Add("F", ftFloat);
  ds.FieldDefs()->Add("B", ftBCD);
  ds.FieldDefs()->Add("Flag", ftBoolean);
  ds.FieldDefs()->Add("M", ftMemo);
  ds.FieldDefs()->Add("FM", ftFmtMemo);
  for (Integer i = 0; i < ds.FieldDefs()->Count(); ++i) ds.FieldDefs()->Items(i)->CreateField(&ds)->SetDataSet(&ds);
  static_cast<TFloatField*>(ds.FieldByName("F"))->SetCurrency(true);
  static_cast<TBCDField*>(ds.FieldByName("B"))->SetCurrency(true);
  auto* lookupFlag = new TBooleanField(&ds);
  lookupFlag->SetFieldName("LookupFlag");
  lookupFlag->SetFieldKind(fkLookup);
  lookupFlag->SetDataSet(&ds);
  ds.Open();
  const struct {
    const char* field;
    TcxEditRepositoryItem* item;
  } cases[] = {{"S", f.mask},        {"I", f.mask},   {"F", f.currency}, {"B", f.currency},
               {"Flag", f.check},    {"M", f.memo},   {"FM", f.blob},    {"LookupFlag", f.lookup}};
  for (const auto& c : cases) EXPECT_EQ(f.registry.GetItemForField(ds.FieldByName(c.field)), c.item) << c.field;
  EXPECT_EQ(f.registry.GetItemForField(nullptr), f.mask);
  EXPECT_EQ(f.registry.EntryItemOfType(ftUnknown), f.mask);
  // The lookup item goes away: lookup fields fall back to the default item.
  delete f.lookup;
  EXPECT_EQ(f.registry.GetItemForField(lookupFlag), f.mask);
  ds.Close();
}

TEST(cxEditDBRegisteredRepositoryItems, EditorUnitsRegisterAndRemoveTheirEntries) {
  // What an editor unit does at start-up and shut-down: one item per field type, entries
  // removed by type and version, the rest cleared.
  TRegistryFixture f;
  TcxEditRepositoryItem* date = f.repository.CreateItem(TcxEditRepositoryTextItem::StaticClass());
  TcxEditRepositoryItem* stamp = f.repository.CreateItem(TcxEditRepositoryTextItem::StaticClass());
  f.registry.AddTypeEntry(ftDate, -1, date);
  f.registry.AddTypeEntry(ftTimeStamp, -1, stamp);
  EXPECT_EQ(f.registry.EntryItemOfType(ftDate), date);
  EXPECT_EQ(f.registry.EntryItemOfType(ftTimeStamp), stamp);
  EXPECT_EQ(f.registry.EntryItemOfType(ftDateTime), f.mask) << "a type without entry gets the default";
  f.registry.RemoveTypeEntry(ftDate, 5);
  EXPECT_EQ(f.registry.EntryItemOfType(ftDate), date) << "another version removes nothing";
  f.registry.RemoveTypeEntry(ftDate, -1);
  EXPECT_EQ(f.registry.EntryItemOfType(ftDate), f.mask);
  f.registry.RemoveCurrencyEntry(-1);
  EXPECT_EQ(f.registry.GetCurrencyEntryItem(), f.mask);
  f.registry.ClearAllEntries();
  EXPECT_EQ(f.registry.GetLookupEntryItem(), nullptr) << "nothing left, not even the default";
  EXPECT_EQ(f.registry.EntryItemOfType(ftTimeStamp), nullptr);
  // Items freed after the entries went leave nothing dangling.
  delete stamp;
  delete f.lookup;
  EXPECT_EQ(f.registry.EntryItemOfType(ftBoolean), nullptr);
}

TEST(cxEditRegisteredRepositoryItems, EntriesKeepTheirOrderAndFollowTheirItems) {
  TcxEditRepository repository(nullptr);
  TcxEditRegisteredRepositoryItems registry;
  auto* a = repository.CreateItem(TcxEditRepositoryTextItem::StaticClass());
  auto* b = repository.CreateItem(TcxEditRepositoryTextItem::StaticClass());
  auto* fallback = repository.CreateItem(TcxEditRepositoryMaskItem::StaticClass());
  registry.SetFallbackItem(-1, fallback);
  registry.SetItemForKey(7, 1, a);
  registry.SetItemForKey(7, 1, b);  // same key and version: the first stays
  registry.SetItemForKey(3, 2, b);
  registry.SetItemForKey(7, -4, b);
  EXPECT_EQ(registry.GetItemForKey(0), fallback);
  EXPECT_EQ(registry.GetItemForKey(5), fallback);
  ASSERT_EQ(registry.KeyedEntries().size(), 3u);
  EXPECT_EQ(registry.KeyedEntries()[0].Key, 3);
  EXPECT_EQ(registry.KeyedEntries()[1].Version, -4);
  EXPECT_EQ(registry.KeyedEntries()[2].Item, a);
  EXPECT_EQ(registry.GetItemForKey(7), b) << "any version: the first entry of the key";
  registry.RemoveItemForKey(7, -4);
  EXPECT_EQ(registry.GetItemForKey(7), a);
  // b is still held by key 3 after its key-7 entry went: its end must still reach the
  // registry, or the entry would outlive the item.
  delete b;
  EXPECT_EQ(registry.GetItemForKey(3), fallback);
  EXPECT_EQ(registry.KeyedEntries().size(), 1u);
  delete fallback;
  EXPECT_EQ(registry.GetItemForKey(9), nullptr);
}

TEST(cxEditRegisteredRepositoryItems, KeysAndVersionsAtTheEndsOfTheirRanges) {
  // Ordering by differences overflows here (keys of opposite sign as wide as a pointer, versions
  // -1 against 2147483647): the bisection then misses entries and inserts out of order.
  TcxEditRepository repository(nullptr);
  TcxEditRegisteredRepositoryItems registry;
  using TKey = TcxEditRegisteredRepositoryItems::TKey;
  const TKey keys[] = {std::numeric_limits<TKey>::max(), std::numeric_limits<TKey>::min(), -5, 5,
                       std::numeric_limits<TKey>::min() + 1, 1, -1};
  std::vector<TcxEditRepositoryItem*> items;
  for (TKey key : keys) {
    items.push_back(repository.CreateItem(TcxEditRepositoryTextItem::StaticClass()));
    registry.SetItemForKey(key, -1, items.back());
  }
  for (size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(registry.GetItemForKey(keys[i]), items[i]) << keys[i];
  const auto& entries = registry.KeyedEntries();
  for (size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].Key, entries[i].Key);
  // Versions at both ends of one key: each found and removed exactly.
  auto* high = repository.CreateItem(TcxEditRepositoryTextItem::StaticClass());
  auto* low = repository.CreateItem(TcxEditRepositoryTextItem::StaticClass());
  registry.SetItemForKey(40, 2147483647, high);
  registry.SetItemForKey(40, -1, low);
  registry.SetItemForKey(40, -2147483647 - 1, low);
  EXPECT_EQ(registry.GetItemForKey(40), low) << "any version: the lowest first";
  registry.RemoveItemForKey(40, -1);
  registry.RemoveItemForKey(40, -2147483647 - 1);
  EXPECT_EQ(registry.GetItemForKey(40), high);
  EXPECT_EQ(low->ListenerCount(), 0);
  // A class reference keeps its full width as a key: two keys that share their low 32 bits differ.
  const TKey wide = TKey(uintptr_t(1) << 40) | 7;
  registry.SetItemForKey(wide, -1, low);
  EXPECT_EQ(registry.GetItemForKey(7), registry.GetFallbackItem());
  EXPECT_EQ(registry.GetItemForKey(wide), low);
}

TEST(cxEditRegisteredRepositoryItems, TheRegistryLeavesItsItemsWhenItGoes) {
  TcxEditRepository repository(nullptr);
  auto* a = repository.CreateItem(TcxEditRepositoryTextItem::StaticClass());
  auto* b = repository.CreateItem(TcxEditRepositoryTextItem::StaticClass());
  {
    TcxEditRegisteredRepositoryItems registry;
    registry.SetFallbackItem(-1, a);
    registry.SetItemForKey(3, -1, b);
    registry.SetItemForKey(4, -1, a);
    EXPECT_EQ(a->ListenerCount(), 1);
    EXPECT_EQ(b->ListenerCount(), 1);
  }
  // No listener left to call into a freed registry.
  EXPECT_EQ(a->ListenerCount(), 0);
  EXPECT_EQ(b->ListenerCount(), 0);
  delete a;
}

TEST(cxEditDBRegisteredRepositoryItems, TheGlobalRegistryHoldsThisFolderEditors) {
  TcxEditDBRegisteredRepositoryItems* registry = GetDefaultEditDBRepositoryItems();
  EXPECT_EQ(registry, GetDefaultEditDBRepositoryItems());
  ASSERT_NE(registry->GetFallbackItem(), nullptr);
  EXPECT_TRUE(IsA<TcxEditRepositoryMaskItem>(registry->EntryItemOfType(ftString)));
  EXPECT_TRUE(IsA<TcxEditRepositoryMaskItem>(registry->EntryItemOfType(ftInteger)));
  EXPECT_TRUE(IsA<TcxEditRepositoryTimeItem>(registry->EntryItemOfType(ftTime)));
  EXPECT_TRUE(IsA<TcxEditRepositoryMemoItem>(registry->EntryItemOfType(ftMemo)));
  EXPECT_TRUE(IsA<TcxEditRepositoryCurrencyItem>(registry->GetCurrencyEntryItem()));
  cxFinalizeDBEditRepository();
  EXPECT_NE(GetDefaultEditDBRepositoryItems(), nullptr);
  cxFinalizeDBEditRepository();
}

}  // namespace
