#include <gtest/gtest.h>
#include <algorithm>

#include <random>

#include "platform/rtl/FMTBcd.h"
#include "platform/rtl/SqlTimSt.h"
#include "platform/rtl/Streams.h"
#include "ui/data/cxDataStorage.h"
#include "ui/data/cxVariants.h"

namespace {

class TTracked : public TObject {
  BX_CLASS(TTracked, TObject)
public:
  explicit TTracked(int* counter) : FCounter(counter) {}
  ~TTracked() override { ++*FCounter; }

private:
  int* FCounter;
};

Variant ObjectVariant(TObject* O) { return Variant(static_cast<long long>(reinterpret_cast<NativeInt>(O))); }

}  // namespace

TEST(cxValueTypes, CaptionsAndRegistry) {
  struct { TcxValueTypeClass type; const char* caption; } cases[] = {
      {TcxStringValueType::Class(), "String"}, {TcxWideStringValueType::Class(), "WideString"},
      {TcxSmallintValueType::Class(), "Smallint"}, {TcxIntegerValueType::Class(), "Integer"},
      {TcxWordValueType::Class(), "Word"}, {TcxBooleanValueType::Class(), "Boolean"},
      {TcxFloatValueType::Class(), "Float"}, {TcxCurrencyValueType::Class(), "Currency"},
      {TcxDateTimeValueType::Class(), "DateTime"}, {TcxLargeIntValueType::Class(), "LargeInt"},
      {TcxFMTBcdValueType::Class(), "FMTBcd"}, {TcxSQLTimeStampValueType::Class(), "SQLTimeStamp"},
      {TcxVariantValueType::Class(), "Variant"}, {TcxObjectValueType::Class(), "Object"}};
  TcxValueTypeClassList& list = cxValueTypeClassList();
  ASSERT_EQ(list.Count(), 14);
  for (Integer i = 0; i < 14; ++i) {
    EXPECT_EQ(list.Items(i), cases[i].type);
    EXPECT_EQ(cases[i].type->Caption(), cases[i].caption);
  }
  EXPECT_STREQ(TcxStringValueType::Class()->ClassName(), "TcxStringValueType");
  EXPECT_EQ(list.ItemByClassName("TcxFloatValueType"), TcxFloatValueType::Class());
  RegisterValueType(TcxFloatValueType::Class());
  EXPECT_EQ(list.Count(), 14);
  EXPECT_TRUE(TcxStringValueType::Class()->IsTextType());
  EXPECT_TRUE(TcxWideStringValueType::Class()->IsTextType());
  EXPECT_FALSE(TcxIntegerValueType::Class()->IsTextType());
}

TEST(cxValueTypes, CoerceValue) {
  Variant v("12");
  EXPECT_TRUE(TcxIntegerValueType::Class()->CoerceValue(v));
  EXPECT_EQ(v.VarType(), varInteger);
  v = Variant("abc");
  EXPECT_FALSE(TcxIntegerValueType::Class()->CoerceValue(v));
  v = Null();
  EXPECT_TRUE(TcxIntegerValueType::Class()->CoerceValue(v));
  v = Variant("abc");
  EXPECT_TRUE(TcxVariantValueType::Class()->CoerceValue(v));
}

// One storage with a field of every type; compare, text and stream forms per type.
TEST(cxDataStorage, EveryTypeStoresComparesShowsAndStreams) {
  struct Case {
    TcxValueTypeClass type;
    Variant low, high;
    const char* highText;
    TVarType loadKind;
  } cases[] = {
      {TcxStringValueType::Class(), Variant("B"), Variant("a"), "a", varString},
      {TcxWideStringValueType::Class(), Variant::FromOleStr("B"), Variant::FromOleStr("\xC3\xA9"), "\xC3\xA9", varOleStr},
      {TcxSmallintValueType::Class(), Variant(Smallint(-5)), Variant(Smallint(300)), "300", varSmallint},
      {TcxIntegerValueType::Class(), Variant(INT32_MIN), Variant(INT32_MAX), "2147483647", varInteger},
      {TcxWordValueType::Class(), Variant(Word(1)), Variant(Word(65535)), "65535", varWord},
      {TcxBooleanValueType::Class(), Variant(false), Variant(true), "True", varBoolean},
      {TcxFloatValueType::Class(), Variant(-1.5), Variant(2.25), "2.25", varDouble},
      {TcxCurrencyValueType::Class(), Variant(Currency::FromRaw(-1)), Variant(Currency::FromRaw(15000)), "1.5", varCurrency},
      {TcxDateTimeValueType::Class(), Variant::FromDateTime(1.0), Variant::FromDateTime(2.0), "1/1/1900", varDate},
      {TcxLargeIntValueType::Class(), Variant(static_cast<long long>(-(1LL << 40))), Variant(static_cast<long long>(1LL << 40)), "1099511627776", varInt64},
      {TcxFMTBcdValueType::Class(), VarFMTBcdCreate(StrToBcd("-1.5")), VarFMTBcdCreate(StrToBcd("12.25")), "12.25", VarFMTBcd()},
      {TcxSQLTimeStampValueType::Class(), VarSQLTimeStampCreate(2.0), VarSQLTimeStampCreate(3.5), "1/2/1900 12:00:00 PM", varDate},
      {TcxVariantValueType::Class(), Variant("a"), Variant("b"), "b", varString},
  };
  TcxDataStorage storage;
  std::vector<TcxValueDef*> defs;
  for (const Case& c : cases) defs.push_back(storage.ValueDefs()->AddDefinition(c.type, true, nullptr));
  storage.SetRecordCount(3);  // record 2 never gets a value
  for (size_t i = 0; i < defs.size(); ++i) {
    SCOPED_TRACE(cases[i].type->Caption());
    storage.PutValue(0, defs[i], cases[i].low);
    storage.PutValue(1, defs[i], cases[i].high);
    EXPECT_LT(storage.CompareRecordValues(0, 1, defs[i]), 0);
    EXPECT_GT(storage.CompareRecordValues(1, 0, defs[i]), 0);
    EXPECT_EQ(storage.CompareRecordValues(1, 1, defs[i]), 0);
    EXPECT_LT(storage.CompareRecordValues(2, 0, defs[i]), 0);  // null first
    EXPECT_EQ(storage.DisplayTextOf(1, defs[i]), cases[i].highText);
    Variant v = storage.ValueOf(1, defs[i]);
    EXPECT_EQ(v.VarType(), cases[i].loadKind);
    EXPECT_TRUE(storage.ValueOf(2, defs[i]).IsNull());
  }
  // Save the records and load them into a second storage of the same shape.
  TMemoryStream s;
  for (Integer r = 0; r < 3; ++r) storage.SaveRecord(r, s);
  TcxDataStorage copy;
  std::vector<TcxValueDef*> copyDefs;
  for (const Case& c : cases) copyDefs.push_back(copy.ValueDefs()->AddDefinition(c.type, true, nullptr));
  copy.SetRecordCount(3);
  s.SetPosition(0);
  for (Integer r = 0; r < 3; ++r) copy.LoadRecord(r, s);
  EXPECT_EQ(s.Remaining(), 0);
  for (size_t i = 0; i < defs.size(); ++i) {
    SCOPED_TRACE(cases[i].type->Caption());
    for (Integer r = 0; r < 2; ++r)
      EXPECT_EQ(CompareVariantValues(copy.ValueOf(r, copyDefs[i]), storage.ValueOf(r, defs[i])), 0);
  }
  EXPECT_FALSE(copy.HasBuffer(2));
}

TEST(cxDataStorage, TextHolders) {
  TcxDataStorage storage;
  TcxValueDef* def = storage.ValueDefs()->AddDefinition(TcxStringValueType::Class(), true, nullptr);
  storage.SetRecordCount(2);
  storage.PutValue(0, def, Variant(""));
  EXPECT_EQ(storage.ValueOf(0, def).VarType(), varString);  // present, empty
  EXPECT_TRUE(storage.ValueOf(1, def).IsNull());
  storage.PutValue(1, def, Variant(""));
  storage.PutValue(1, def, Null());
  EXPECT_TRUE(storage.ValueOf(1, def).IsNull());
}

TEST(cxDataStorage, FailedStoreLeavesTheSlot) {
  TcxDataStorage storage;
  TcxValueDef* i = storage.ValueDefs()->AddDefinition(TcxIntegerValueType::Class(), true, nullptr);
  storage.SetRecordCount(2);
  storage.PutValue(0, i, Variant(42));
  EXPECT_THROW(storage.PutValue(0, i, Variant("not a number")), EVariantError);
  EXPECT_EQ(storage.ValueOf(0, i).AsInteger(), 42);
  EXPECT_THROW(storage.PutValue(1, i, Variant("x")), EVariantError);
  EXPECT_TRUE(storage.ValueOf(1, i).IsNull());
}

TEST(cxDataStorage, ObjectValuesArePointerSizedAndOwned) {
  int freed = 0;
  {
    TcxDataStorage storage;
    TcxValueDef* def = storage.ValueDefs()->AddDefinition(TcxObjectValueType::Class(), true, nullptr);
    EXPECT_EQ(def->DataSize(), Integer(sizeof(void*)));
    storage.SetRecordCount(3);
    auto* a = new TTracked(&freed);
    storage.PutValue(0, def, ObjectVariant(a));
    storage.PutValue(1, def, ObjectVariant(new TTracked(&freed)));
    EXPECT_EQ(reinterpret_cast<TObject*>(NativeInt(storage.ValueOf(0, def).AsInt64())), a);
    storage.RemoveRecord(1);
    EXPECT_EQ(freed, 1);
    // Objects are not streamed: a record that held one reads back as a present 0.
    TMemoryStream s;
    storage.SaveRecord(0, s);
    EXPECT_EQ(s.Size(), 2);
    s.SetPosition(0);
    storage.PutValue(1, def, Null());
    storage.LoadRecord(1, s);
    EXPECT_EQ(storage.ValueOf(1, def).AsInt64(), 0);
  }
  EXPECT_EQ(freed, 2);
}

TEST(cxDataStorage, LayoutWithRecordIds) {
  TcxDataStorage storage;
  storage.SetRecordIdsOn(true);
  EXPECT_EQ(storage.RecordOffset(), 5);
  TcxValueDef* b = storage.ValueDefs()->AddDefinition(TcxBooleanValueType::Class(), true, nullptr);
  EXPECT_EQ(b->Offset(), 5);
  EXPECT_EQ(b->SlotSize(), 2);
  EXPECT_EQ(storage.AddRecord(), 0);
  EXPECT_EQ(storage.AddRecord(), 1);
  EXPECT_EQ(storage.RecordIdOf(0), 1);
  EXPECT_EQ(storage.RecordIdOf(1), 2);
  storage.PutValue(1, b, Variant(true));
  TMemoryStream s;
  storage.SaveRecord(1, s);
  EXPECT_EQ(s.Size(), 1 + 4 + 1 + 1);
  storage.RemoveRecord(1);
  storage.RemoveRecord(0);
  EXPECT_EQ(storage.AddRecord(), 0);
  EXPECT_EQ(storage.RecordIdOf(0), 1);  // the counter starts again
  s.SetPosition(0);
  storage.LoadRecord(0, s);
  EXPECT_EQ(storage.RecordIdOf(0), 2);
  EXPECT_EQ(storage.AddRecord(), 1);
  EXPECT_EQ(storage.RecordIdOf(1), 3);
}

TEST(cxDataStorage, AddingAndRemovingFieldsWithRecords) {
  TcxDataStorage storage;
  TcxValueDef* a = storage.ValueDefs()->AddDefinition(TcxIntegerValueType::Class(), true, nullptr);
  TcxValueDef* t = storage.ValueDefs()->AddDefinition(TcxStringValueType::Class(), true, nullptr, true);
  storage.SetRecordCount(3);
  for (Integer r = 0; r < 3; ++r) {
    storage.PutValue(r, a, Variant(r * 10));
    storage.PutValue(r, t, Variant(std::string("t").append(std::to_string(r))));
    storage.PutDisplayText(r, t, std::string("shown ").append(std::to_string(r)));
  }
  TcxValueDef* c = storage.ValueDefs()->AddDefinition(TcxFloatValueType::Class(), true, nullptr);
  for (Integer r = 0; r < 3; ++r) {
    EXPECT_EQ(storage.ValueOf(r, a).AsInteger(), r * 10);
    EXPECT_EQ(storage.ValueOf(r, t).AsString(), std::string("t").append(std::to_string(r)));
    EXPECT_EQ(storage.DisplayTextOf(r, t), std::string("shown ").append(std::to_string(r)));
    EXPECT_TRUE(storage.ValueOf(r, c).IsNull());
  }
  storage.PutValue(2, c, Variant(1.5));
  delete t;  // the middle slot goes; the others move down
  for (Integer r = 0; r < 3; ++r) EXPECT_EQ(storage.ValueOf(r, a).AsInteger(), r * 10);
  EXPECT_EQ(storage.ValueOf(2, c).AsDouble(), 1.5);
  EXPECT_EQ(storage.InternalValueDefs()->Count(), 2);
  delete a;
  delete c;  // the last field with a slot: every buffer goes, the records stay
  EXPECT_EQ(storage.RecordCount(), 3);
  EXPECT_FALSE(storage.HasBuffer(0));
  TStringStream s;
  storage.SaveRecord(0, s);
  EXPECT_EQ(s.DataString(), String(1, '\x01'));
}

TEST(cxDataStorage, ScratchRecords) {
  TcxDataStorage storage;
  TcxValueDef* a = storage.ValueDefs()->AddDefinition(TcxIntegerValueType::Class(), true, nullptr);
  int cleared = 0;
  storage.OnClearInternalRecords = [&](TcxDataStorage*) { ++cleared; };
  EXPECT_EQ(storage.NewScratchRecord(), -1);
  EXPECT_EQ(storage.NewScratchRecord(), -2);
  storage.PutValue(-1, a, Variant(5));  // the ordinary definition maps to its mirror
  EXPECT_EQ(storage.ValueOf(-1, a).AsInteger(), 5);
  storage.RemoveRecord(-1);
  EXPECT_EQ(storage.NewScratchRecord(), -1);
  EXPECT_TRUE(storage.ValueOf(-1, a).IsNull());
  storage.ClearAll(false);
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(storage.InternalRecordCount(), 0);
}

TEST(cxDataStorage, MalformedRecordStreams) {
  TcxDataStorage storage;
  TcxValueDef* t = storage.ValueDefs()->AddDefinition(TcxStringValueType::Class(), true, nullptr);
  storage.ValueDefs()->AddDefinition(TcxWideStringValueType::Class(), true, nullptr);
  storage.SetRecordCount(1);
  const String corpus[] = {String(), String("\x02", 1), String("\x00", 1), String("\x00\x07", 2),
                           String("\x00\x00\xFF\xFF\xFF\x7F", 6), String("\x00\x00\xFF\xFF\xFF\xFF", 6),
                           String("\x00\x01\x00\x00\x00\x00\x40", 7)};
  for (const String& data : corpus) {
    TStringStream s(data);
    EXPECT_THROW(storage.LoadRecord(0, s), EReadError);
  }
  storage.PutValue(0, t, Variant("kept"));
  EXPECT_EQ(storage.ValueOf(0, t).AsString(), "kept");
}

TEST(cxLookupList, FindAndInsert) {
  TcxLookupList list;
  Integer index = -1;
  EXPECT_FALSE(list.Find(Variant(5), index));
  EXPECT_EQ(index, 0);
  for (int k : {5, 1, 9, 3}) {
    ASSERT_FALSE(list.Find(Variant(k), index));
    list.Insert(index, Variant(k), std::string("v").append(std::to_string(k)));
  }
  ASSERT_TRUE(list.Find(Variant(9), index));
  EXPECT_EQ(index, 3);
  EXPECT_EQ(list.GetItem(index).DisplayText, "v9");
  EXPECT_EQ(list.GetItem(0).KeyValue.AsInteger(), 1);
  EXPECT_FALSE(list.Find(Variant(4), index));
  EXPECT_EQ(index, 2);
}

// The cache of a grid-mode lookup grows by one key per miss: the list answers as a sorted vector
// would, for keys met in random order, repeated keys and text keys.
TEST(cxLookupList, AnswersAsASortedVector) {
  std::mt19937 random(11);
  TcxLookupList list;
  std::vector<std::pair<int, std::string>> model;
  for (int step = 0; step < 3000; ++step) {
    const int key = int(random() % 2000);
    Integer index = -1;
    const auto it = std::lower_bound(model.begin(), model.end(), key,
                                     [](const std::pair<int, std::string>& a, int k) { return a.first < k; });
    const bool inModel = it != model.end() && it->first == key;
    ASSERT_EQ(list.Find(Variant(key), index), inModel) << step;
    ASSERT_EQ(index, Integer(it - model.begin())) << step;
    if (!inModel) {
      list.Insert(index, Variant(key), std::to_string(key));
      model.insert(it, {key, std::to_string(key)});
    }
  }
  ASSERT_EQ(list.Count(), Integer(model.size()));
  for (size_t i = 0; i < model.size(); ++i) {
    EXPECT_EQ(list.GetItem(Integer(i)).KeyValue.AsInteger(), model[i].first);
    EXPECT_EQ(list.GetItem(Integer(i)).DisplayText, model[i].second);
  }
  EXPECT_THROW(list.GetItem(list.Count()), Exception);
  EXPECT_THROW(list.Insert(list.Count() + 1, Variant(1), "x"), Exception);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  Integer index = -1;
  EXPECT_FALSE(list.Find(Variant("a"), index));
  list.Insert(0, Variant("b"), "B");
  list.Insert(0, Variant("a"), "A");
  ASSERT_TRUE(list.Find(Variant("b"), index));
  EXPECT_EQ(index, 1);
}

TEST(cxDataStorage, ChangingSlotShapesKeepsValues) {
  TcxDataStorage storage;
  TcxValueDef* a = storage.ValueDefs()->AddDefinition(TcxStringValueType::Class(), true, nullptr);
  TcxValueDef* b = storage.ValueDefs()->AddDefinition(TcxIntegerValueType::Class(), false, nullptr);
  storage.SetRecordCount(2);
  storage.PutValue(0, a, Variant("one"));
  storage.PutValue(1, b, Variant(2));
  a->SetKeepsDisplayText(true);
  EXPECT_EQ(b->Offset(), a->Offset() + 1 + Integer(sizeof(void*)) * 2);
  EXPECT_EQ(storage.ValueOf(0, a).AsString(), "one");
  EXPECT_EQ(storage.ValueOf(1, b).AsInteger(), 2);
  storage.PutDisplayText(0, a, "One");
  EXPECT_EQ(storage.InternalValueDefs()->FindMirror(a)->KeepsDisplayText(), true);
  a->SetKeepsDisplayText(false);  // the kept text is released
  EXPECT_EQ(storage.DisplayTextOf(0, a), "one");
  EXPECT_EQ(storage.ValueOf(1, b).AsInteger(), 2);

  // With slots for stored definitions only, a definition outside the record has no slot.
  storage.SetSlotsForStoredOnly(true);  // frees the buffers, by design
  EXPECT_FALSE(b->HasSlot());
  storage.PutValue(0, a, Variant("kept"));
  storage.PutValue(0, b, Variant(5));  // ignored: no slot
  EXPECT_TRUE(storage.ValueOf(0, b).IsNull());
  b->SetInRecord(true);
  EXPECT_TRUE(b->HasSlot());
  EXPECT_EQ(storage.ValueOf(0, a).AsString(), "kept");
  storage.PutValue(0, b, Variant(6));
  a->SetInRecord(false);
  EXPECT_TRUE(storage.ValueOf(0, a).IsNull());
  EXPECT_EQ(storage.ValueOf(0, b).AsInteger(), 6);
}

TEST(cxDataStorage, StreamOrder) {
  TcxDataStorage storage;
  TcxValueDef* a = storage.ValueDefs()->AddDefinition(TcxIntegerValueType::Class(), true, nullptr);
  TcxValueDef* b = storage.ValueDefs()->AddDefinition(TcxBooleanValueType::Class(), true, nullptr);
  storage.SetRecordCount(1);
  storage.PutValue(0, a, Variant(7));
  storage.PutValue(0, b, Variant(true));
  storage.SetStreamOrder([](TcxValueDef* x, TcxValueDef* y) { return y->Index() - x->Index(); });
  EXPECT_EQ(storage.ValueDefs()->Items(0), b);
  TStringStream s;
  storage.SaveRecord(0, s);
  EXPECT_EQ(s.DataString(), String("\x00\x00\x01\x00\x07\x00\x00\x00", 8));
  b->SetInStream(false);
  delete b;  // a definition that goes ends the streaming order
  EXPECT_FALSE(storage.HasStreamOrder());
  EXPECT_EQ(storage.ValueDefs()->Items(0), a);
}

// Definitions added one by one and removed in a shuffled order, with values in two records and
// a scratch record all along: every value stays with its definition, the numbers follow the
// list and the slots lie one after the other.
TEST(cxDataStorage, ManyDefinitionsComeAndGoKeepingValues) {
  TcxDataStorage storage;
  storage.SetRecordCount(2);
  const Integer scratch = storage.NewScratchRecord();
  std::vector<TcxValueDef*> defs;
  std::vector<Integer> keys;
  auto valueOf = [](Integer AKey, Integer ARecord) { return AKey * 10 + ARecord + 1; };
  auto put = [&](TcxValueDef* ADef, Integer AKey) {
    const bool text = ADef->ValueTypeClass() == TcxStringValueType::Class();
    for (Integer r : {Integer(0), Integer(1), scratch}) {
      const Integer v = valueOf(AKey, r < 0 ? 2 : r);
      storage.PutValue(r, ADef, text ? Variant(std::to_string(v)) : Variant(v));
    }
    if (ADef->KeepsDisplayText()) storage.PutDisplayText(1, ADef, std::string("k").append(std::to_string(AKey)));
  };
  auto check = [&](const char* AWhen) {
    SCOPED_TRACE(AWhen);
    ASSERT_EQ(storage.ValueDefs()->Count(), Integer(defs.size()));
    ASSERT_EQ(storage.InternalValueDefs()->Count(), Integer(defs.size()));
    Integer offset = storage.RecordOffset();
    for (size_t i = 0; i < defs.size(); ++i) {
      TcxValueDef* def = defs[i];
      ASSERT_EQ(def->Index(), Integer(i));
      ASSERT_EQ(storage.ValueDefs()->Items(Integer(i)), def);
      ASSERT_EQ(def->Offset(), offset);
      offset += def->SlotSize();
      TcxInternalValueDef* mirror = storage.InternalValueDefs()->FindMirror(def);
      ASSERT_NE(mirror, nullptr);
      ASSERT_EQ(mirror->OrdinaryDef(), def);
      ASSERT_EQ(mirror->Index(), Integer(i));
      for (Integer r : {Integer(0), Integer(1), scratch})
        ASSERT_EQ(storage.ValueOf(r, def).AsString(), std::to_string(valueOf(keys[i], r < 0 ? 2 : r)));
      if (def->KeepsDisplayText()) {
        ASSERT_EQ(storage.DisplayTextOf(1, def), "k" + std::to_string(keys[i]));
      }
    }
    ASSERT_EQ(storage.ValueDefs()->RecordSize(), offset);
  };
  for (Integer k = 0; k < 300; ++k) {
    const bool text = k % 3 == 0;
    TcxValueDef* def = storage.ValueDefs()->AddDefinition(
        text ? TcxStringValueType::Class() : TcxIntegerValueType::Class(), true, nullptr, k % 7 == 0);
    defs.push_back(def);
    keys.push_back(k);
    put(def, k);
    if (k % 50 == 49) check("while adding");
  }
  check("all added");
  std::mt19937 random(7);
  bool addedAgain = false;
  while (!defs.empty()) {
    const size_t i = random() % defs.size();
    delete defs[i];
    defs.erase(defs.begin() + std::ptrdiff_t(i));
    keys.erase(keys.begin() + std::ptrdiff_t(i));
    if (defs.size() % 40 == 0) check("while removing");
    if (defs.size() == 150 && !addedAgain) {
      // Half gone: new ones take the room at the end.
      addedAgain = true;
      for (Integer k = 1000; k < 1020; ++k) {
        defs.push_back(storage.ValueDefs()->AddDefinition(TcxIntegerValueType::Class(), true, nullptr));
        keys.push_back(k);
        put(defs.back(), k);
      }
      check("added again");
    }
  }
  EXPECT_FALSE(storage.HasBuffer(0));
  EXPECT_EQ(storage.InternalValueDefs()->Count(), 0);
}
