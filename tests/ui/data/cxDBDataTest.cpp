#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/Lists.h"
#include "platform/db/DB.h"
#include "platform/db/MemDS.h"
#include "ui/data/cxDBData.h"
#include "ui/data/cxDBFilter.h"
#include "ui/data/cxCustomData.h"

namespace {

class TBaseSet : public TDataSet {
  BX_CLASS(TBaseSet, TDataSet)
public:
  using TDataSet::TDataSet;
};
class TDerivedSet : public TBaseSet {
  BX_CLASS(TDerivedSet, TBaseSet)
public:
  using TBaseSet::TBaseSet;
};
class TFurtherSet : public TDerivedSet {
  BX_CLASS(TFurtherSet, TDerivedSet)
public:
  using TDerivedSet::TDerivedSet;
};
class TOtherSet : public TMemoryDataSet {
  BX_CLASS(TOtherSet, TMemoryDataSet)
public:
  using TMemoryDataSet::TMemoryDataSet;
};
class TMyQuery : public TMemoryDataSet {
  BX_CLASS(TMyQuery, TMemoryDataSet)
public:
  using TMemoryDataSet::TMemoryDataSet;
};

class TAdapterA : public TcxDBAdapterItem {
  BX_CLASS(TAdapterA, TcxDBAdapterItem)
public:
  using TOwnerType = TcxDBAdapterList;
  using TcxDBAdapterItem::TcxDBAdapterItem;
};
class TAdapterB : public TcxDBAdapterItem {
  BX_CLASS(TAdapterB, TcxDBAdapterItem)
public:
  using TOwnerType = TcxDBAdapterList;
  using TcxDBAdapterItem::TcxDBAdapterItem;
};

TClass AdapterClassFor(const TcxDBAdapterList& AList, TClass ADataSet) {
  TcxDBAdapterItem* item = AList.AdapterOf(ADataSet);
  return item ? item->ClassType() : nullptr;
}

}  // namespace

TEST(cxDBAdapterList, MostSpecificWinsInEitherOrder) {
  for (bool baseFirst : {true, false}) {
    TcxDBAdapterList list;
    if (baseFirst) {
      list.RegisterAdapter(TBaseSet::StaticClass(), TAdapterA::StaticClass());
      list.RegisterAdapter(TDerivedSet::StaticClass(), TAdapterB::StaticClass());
    } else {
      list.RegisterAdapter(TDerivedSet::StaticClass(), TAdapterB::StaticClass());
      list.RegisterAdapter(TBaseSet::StaticClass(), TAdapterA::StaticClass());
    }
    EXPECT_EQ(AdapterClassFor(list, TFurtherSet::StaticClass()), TAdapterB::StaticClass()) << baseFirst;
    EXPECT_EQ(AdapterClassFor(list, TDerivedSet::StaticClass()), TAdapterB::StaticClass()) << baseFirst;
    EXPECT_EQ(AdapterClassFor(list, TBaseSet::StaticClass()), TAdapterA::StaticClass()) << baseFirst;
    EXPECT_EQ(AdapterClassFor(list, TOtherSet::StaticClass()), nullptr) << baseFirst;
  }
}

TEST(cxDBAdapterList, LaterRegistrationWinsAndUnregister) {
  TcxDBAdapterList list;
  list.RegisterAdapter(TBaseSet::StaticClass(), TAdapterA::StaticClass());
  list.RegisterAdapter(TBaseSet::StaticClass(), TAdapterB::StaticClass());
  EXPECT_EQ(AdapterClassFor(list, TDerivedSet::StaticClass()), TAdapterB::StaticClass());
  list.UnregisterAdapter(TBaseSet::StaticClass(), TAdapterB::StaticClass());
  EXPECT_EQ(AdapterClassFor(list, TDerivedSet::StaticClass()), TAdapterA::StaticClass());
  EXPECT_THROW(list.RegisterAdapter(TBaseSet::StaticClass(), TDataSet::StaticClass()), EInvalidOperation);
  list.ClearAdapters();
  EXPECT_EQ(list.Count(), 0);
}

TEST(cxDBFilter, QueryDataSetsTakeSqlNullTests) {
  TMyQuery query(nullptr);
  TOtherSet other(nullptr);
  EXPECT_EQ(FindFilterOperatorAdapter(nullptr), nullptr);
  TcxDBFilterOperatorAdapter* adapter = FindFilterOperatorAdapter(&query);
  ASSERT_NE(adapter, nullptr);
  struct Case {
    TDataSet* DataSet;
    TcxFilterOperatorClass In, Out;
  } cases[] = {
      {&query, TcxFilterNullOperator::StaticClass(), TcxFilterSQLNullOperator::StaticClass()},
      {&query, TcxFilterNotNullOperator::StaticClass(), TcxFilterSQLNotNullOperator::StaticClass()},
      {&query, TcxFilterEqualOperator::StaticClass(), TcxFilterEqualOperator::StaticClass()},
      {&other, TcxFilterNullOperator::StaticClass(), TcxFilterNullOperator::StaticClass()},
  };
  for (const Case& c : cases) {
    TcxFilterOperatorClass cls = c.In;
    adapter->PrepareOperatorClass(nullptr, c.DataSet, cls);
    EXPECT_EQ(cls, c.Out) << c.In->ClassName();
  }
  TcxFilterSQLNullOperator isNull(nullptr);
  TcxFilterSQLNotNullOperator isNotNull(nullptr);
  EXPECT_EQ(isNull.OperatorSymbol(), "IS");
  EXPECT_EQ(isNotNull.OperatorSymbol(), "IS NOT");
}

TEST(cxDBFieldNames, ListsQuotingAndComparison) {
  struct Case {
    const char* Names;
    bool Several;
    Integer Count;
    std::vector<std::string> Split;
  } cases[] = {
      {"", false, 0, {}},
      {"ID", false, 1, {"ID"}},
      {"ID;", false, 1, {"ID"}},
      {"ID; Name", true, 2, {"ID", "Name"}},
      {" A ;B;C ", true, 3, {"A", "B", "C"}},
      {"A;;B", true, 3, {"A", "", "B"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasSeveralFieldNames(c.Names), c.Several) << c.Names;
    EXPECT_EQ(FieldNameCount(c.Names), c.Count) << c.Names;
    TStringList list;
    list.Add("old");
    SplitFieldNames(c.Names, &list);
    std::vector<std::string> split;
    for (Integer i = 0; i < list.Count(); ++i) split.push_back(list[i]);
    EXPECT_EQ(split, c.Split) << c.Names;
  }
  String name = "Order Date";
  QuoteFieldName(name);
  EXPECT_EQ(name, "[Order Date]");
  name = "OrderDate";
  QuoteFieldName(name);
  EXPECT_EQ(name, "OrderDate");
  EXPECT_TRUE(SameFieldName("Größe", "grÖße"));  // upper case by the locale, not only ASCII
  EXPECT_TRUE(SameFieldName("Name", "nAME"));
  EXPECT_FALSE(SameFieldName("Name", "Names"));
}

namespace {

// A data set with one field of each kind the routines look at.
std::unique_ptr<TMemoryDataSet> MakeFieldRoutineSet() {
  auto ds = std::make_unique<TMemoryDataSet>(nullptr);
  ds->FieldDefs()->Add("Id", ftInteger);
  ds->FieldDefs()->Add("My Name", ftString, 10);
  ds->FieldDefs()->Add("Wide", ftWideString, 10);
  ds->FieldDefs()->Add("Price", ftFloat);
  ds->FieldDefs()->Add("Notes", ftMemo);
  ds->FieldDefs()->Add("Flag", ftBoolean);
  ds->FieldDefs()->Add("When", ftDateTime);
  ds->FieldDefs()->Add("Fixed", ftBCD);
  ds->AddRecords({{Variant(1), Variant("a"), Variant("w"), Variant(2.5), Variant("m"), Variant(true), Null(),
                   Variant(Currency::FromRaw(10000))}});
  ds->Open();
  return ds;
}

struct TTextHandlers {
  void SetText(TField*, const String&) {}
  void GetText(TField*, String& AText, bool) { AText.assign(1, 't'); }
};

}  // namespace

TEST(cxDBFieldRoutines, ValuesOfOneOrSeveralFields) {
  auto ds = MakeFieldRoutineSet();
  std::vector<TField*> fields;
  ds->GetFieldList(fields, "Id;My Name");
  Variant v = GetDataSetFieldValues(ds.get(), fields);
  ASSERT_TRUE(VarIsArray(v));
  EXPECT_EQ(VarArrayLowBound(v, 1), 0);
  EXPECT_EQ(VarArrayHighBound(v, 1), 1);
  EXPECT_EQ(VarToStr(v[1]), "a");
  EXPECT_TRUE(GetDataSetFieldValues(ds.get(), {}).IsNull());
  EXPECT_EQ(GetDataSetFieldValue(ds->FieldByName("Wide")).VarType(), varOleStr);
  EXPECT_TRUE(GetDataSetFieldValue(ds->FieldByName("When")).IsNull());

  ds->Edit();
  SetDataSetFieldValue(ds->FieldByName("When"), Variant(45000.5));
  EXPECT_EQ(ds->FieldByName("When")->Value().VarType(), varDate);
  // An array whose bounds start at 1 is read from its low bound.
  Variant fromOne = VarArrayCreate({1, 2}, varVariant);
  fromOne.PutElement(1, Variant(7));
  fromOne.PutElement(2, Variant("b"));
  SetDataSetFieldValues(ds.get(), fields, fromOne);
  EXPECT_EQ(ds->FieldByName("Id")->AsInteger(), 7);
  EXPECT_EQ(ds->FieldByName("My Name")->AsString(), "b");
  // A value that does not fit the field list changes nothing.
  Variant three = VarArrayOf({Variant(8), Variant("c"), Variant(1)});
  EXPECT_THROW(SetDataSetFieldValues(ds.get(), fields, three), EcxInvalidDataControllerOperation);
  EXPECT_THROW(SetDataSetFieldValues(ds.get(), fields, Variant(8)), EcxInvalidDataControllerOperation);
  EXPECT_EQ(ds->FieldByName("Id")->AsInteger(), 7);
  ds->Cancel();
}

TEST(cxDBFieldRoutines, FilterNamesAndModifiability) {
  auto ds = MakeFieldRoutineSet();
  EXPECT_EQ(GetFilterFieldName(ds->FieldByName("My Name"), true), "[My Name]");
  EXPECT_EQ(GetFilterFieldName(ds->FieldByName("Id"), false), "Id");
  ds->FieldByName("Id")->SetOrigin("T.ID");
  EXPECT_EQ(GetFilterFieldName(ds->FieldByName("Id"), false), "T.ID");
  EXPECT_EQ(GetFilterFieldName(ds->FieldByName("Id"), true), "Id");
  EXPECT_EQ(GetFilterFieldName(nullptr, false), "");

  TField* notes = ds->FieldByName("Notes");
  EXPECT_TRUE(CanModifyField(notes, true));
  EXPECT_FALSE(CanModifyField(notes, false));
  TTextHandlers handlers;
  notes->OnSetText = TFieldSetTextEvent(&handlers, &TTextHandlers::SetText);
  EXPECT_TRUE(CanModifyField(notes, false));
  ds->FieldByName("Id")->SetReadOnly(true);
  EXPECT_FALSE(CanModifyField(ds->FieldByName("Id"), true));
  EXPECT_FALSE(IsLookupKeyModifiable(ds->FieldByName("Price")));  // no key fields
  ds->FieldByName("Price")->SetKeyFields("My Name");
  EXPECT_TRUE(IsLookupKeyModifiable(ds->FieldByName("Price")));
  ds->FieldByName("Price")->SetKeyFields("My Name;Id");
  EXPECT_FALSE(IsLookupKeyModifiable(ds->FieldByName("Price")));
}

TEST(cxDBFieldRoutines, TextFormatsAndPlainCurrency) {
  auto ds = MakeFieldRoutineSet();
  auto* price = static_cast<TFloatField*>(ds->FieldByName("Price"));
  auto* fixed = static_cast<TBCDField*>(ds->FieldByName("Fixed"));
  TTextHandlers handlers;
  const struct {
    const char* what;
    std::function<void()> setup;
    TField* field;
    bool flag;
    bool hasTextFormat;
    bool plainCurrency;
  } cases[] = {
      {"plain float", [] {}, price, false, false, false},
      {"memo with flag", [] {}, ds->FieldByName("Notes"), true, true, false},
      {"boolean without flag", [] {}, ds->FieldByName("Flag"), false, false, false},
      {"date without format", [] {}, ds->FieldByName("When"), false, false, false},
      {"currency float", [&] { price->SetCurrency(true); }, price, false, true, true},
      {"currency BCD", [&] { fixed->SetCurrency(true); }, fixed, false, true, true},
      {"currency with a format", [&] { price->SetDisplayFormat("0.0"); }, price, false, true, false},
      {"edit mask", [&] { ds->FieldByName("My Name")->SetEditMask("000"); }, ds->FieldByName("My Name"), false, true,
       false},
      {"text handler", [&] { fixed->OnGetText = TFieldGetTextEvent(&handlers, &TTextHandlers::GetText); }, fixed, false,
       true, false},
      {"date with format", [&] { static_cast<TDateTimeField*>(ds->FieldByName("When"))->SetDisplayFormat("yyyy"); },
       ds->FieldByName("When"), false, true, false},
  };
  for (const auto& c : cases) {
    c.setup();
    EXPECT_EQ(FieldHasTextFormat(c.field, c.flag), c.hasTextFormat) << c.what;
    EXPECT_EQ(IsPlainCurrencyField(c.field), c.plainCurrency) << c.what;
  }
}
