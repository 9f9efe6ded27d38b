#pragma once
// The SQL form of the null tests ("IS NULL", "IS NOT NULL") and the filter-operator adapter
// that picks it for query data sets.

#include "ui/data/cxDBData.h"
#include "ui/data/cxFilter.h"

class TDataSet;

class TcxFilterSQLNullOperator : public TcxFilterNullOperator {
  BX_CLASS(TcxFilterSQLNullOperator, TcxFilterNullOperator)
public:
  using TcxFilterNullOperator::TcxFilterNullOperator;
  String OperatorSymbol() override;
};

class TcxFilterSQLNotNullOperator : public TcxFilterNotNullOperator {
  BX_CLASS(TcxFilterSQLNotNullOperator, TcxFilterNotNullOperator)
public:
  using TcxFilterNotNullOperator::TcxFilterNotNullOperator;
  String OperatorSymbol() override;
};

class TcxDBFilterOperatorAdapter : public TcxDBAdapterItem {
  BX_CLASS(TcxDBFilterOperatorAdapter, TcxDBAdapterItem)
public:
  using TOwnerType = TcxDBAdapterList;
  explicit TcxDBFilterOperatorAdapter(TcxDBAdapterList* AList) : TcxDBAdapterItem(AList) {}
  // The null tests of a data set whose class name contains "QUERY" (any case) take their SQL
  // form; other operator classes stay.
  virtual void PrepareOperatorClass(TObject* ASender, TDataSet* ADataSet, TcxFilterOperatorClass& AOperatorClass);
};

// The adapters registered by data-set class (TDataSet gets TcxDBFilterOperatorAdapter).
TcxDBAdapterList* FilterOperatorAdapters();
TcxDBFilterOperatorAdapter* FindFilterOperatorAdapter(TDataSet* ADataSet);
