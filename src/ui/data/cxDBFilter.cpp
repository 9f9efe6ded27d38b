#include "ui/data/cxDBFilter.h"

#include "platform/rtl/SysUtils.h"
#include "platform/db/DB.h"

String TcxFilterSQLNullOperator::OperatorSymbol() { return "IS"; }

String TcxFilterSQLNotNullOperator::OperatorSymbol() { return "IS NOT"; }

void TcxDBFilterOperatorAdapter::PrepareOperatorClass(TObject*, TDataSet* ADataSet,
                                                      TcxFilterOperatorClass& AOperatorClass) {
  if (!ADataSet || !AOperatorClass) return;
  const bool notNull = AOperatorClass->InheritsFrom(TcxFilterNotNullOperator::StaticClass());
  const bool null = AOperatorClass->InheritsFrom(TcxFilterNullOperator::StaticClass());
  if (!notNull && !null) return;
  if (AnsiUpperCase(ADataSet->ClassType()->ClassName()).find("QUERY") == String::npos) return;
  AOperatorClass = notNull ? TcxFilterSQLNotNullOperator::StaticClass() : TcxFilterSQLNullOperator::StaticClass();
}

TcxDBAdapterList* FilterOperatorAdapters() {
  static TcxDBAdapterList* list = [] {
    static TcxDBAdapterList instance;
    instance.RegisterAdapter(TDataSet::StaticClass(), TcxDBFilterOperatorAdapter::StaticClass());
    return &instance;
  }();
  return list;
}

TcxDBFilterOperatorAdapter* FindFilterOperatorAdapter(TDataSet* ADataSet) {
  if (!ADataSet) return nullptr;
  return static_cast<TcxDBFilterOperatorAdapter*>(FilterOperatorAdapters()->AdapterOf(ADataSet->ClassType()));
}
