#include <gtest/gtest.h>

#include "platform/rtl/Lists.h"
#include "platform/db/DB.h"
#include "platform/db/MemDS.h"
#include "ui/data/cxDBData.h"
#include "ui/data/cxDBFilter.h"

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
