// The data storage and the filter over one million records of four types (integer, float,
// text, date-time): storing, reading back, and evaluating a three-leaf filter. Every benchmark
// reports records per second ("items_per_second"); the storing benchmark also reports the
// bytes one record costs ("BytesPerRecord": its buffer plus the heap text holder).

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/data/cxDataStorage.h"
#include "ui/data/cxFilter.h"

namespace {

constexpr Integer kRecords = 1000000;

struct TTable {
  TcxDataStorage Storage;
  std::vector<TcxValueDef*> Defs;
  TTable() {
    Defs.push_back(Storage.ValueDefs()->AddDefinition(TcxIntegerValueType::Class(), true, nullptr));
    Defs.push_back(Storage.ValueDefs()->AddDefinition(TcxFloatValueType::Class(), true, nullptr));
    Defs.push_back(Storage.ValueDefs()->AddDefinition(TcxStringValueType::Class(), true, nullptr));
    Defs.push_back(Storage.ValueDefs()->AddDefinition(TcxDateTimeValueType::Class(), true, nullptr));
  }
  void Fill() {
    Storage.SetRecordCount(kRecords);
    for (Integer r = 0; r < kRecords; ++r) {
      Storage.PutValue(r, Defs[0], Variant(r));
      Storage.PutValue(r, Defs[1], Variant(r * 0.5));
      Storage.PutValue(r, Defs[2], Variant("name " + std::to_string(r % 1000)));
      Storage.PutValue(r, Defs[3], Variant::FromDateTime(45000.0 + r % 3650));
    }
  }
};

size_t HeapInUse() {
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void BM_StoreRecords(benchmark::State& state) {
  double bytesPerRecord = 0;
  for (auto _ : state) {
    const size_t before = HeapInUse();
    auto table = std::make_unique<TTable>();
    table->Fill();
    bytesPerRecord = double(HeapInUse() - before) / kRecords;
    state.PauseTiming();
    table.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.counters["BytesPerRecord"] = bytesPerRecord;
}
BENCHMARK(BM_StoreRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadRecords(benchmark::State& state) {
  TTable table;
  table.Fill();
  for (auto _ : state) {
    double sum = 0;
    size_t chars = 0;
    for (Integer r = 0; r < kRecords; ++r) {
      sum += table.Storage.ValueOf(r, table.Defs[0]).AsDouble();
      sum += table.Storage.ValueOf(r, table.Defs[1]).AsDouble();
      chars += table.Storage.ValueOf(r, table.Defs[2]).AsString().size();
      sum += table.Storage.ValueOf(r, table.Defs[3]).AsDateTime();
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(chars);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ReadRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

// Filter leaves read their values straight from the storage.
TTable* GTable = nullptr;

class TDefLink : public TObject {
  BX_CLASS(TDefLink, TObject)
public:
  explicit TDefLink(Integer AIndex) : Index(AIndex) {}
  Integer Index;
};

class TBenchItem : public TcxFilterCriteriaItem {
  BX_CLASS(TBenchItem, TcxFilterCriteriaItem)
public:
  using TcxFilterCriteriaItem::TcxFilterCriteriaItem;
  Variant RecordValue(Integer ARecordIndex) override {
    return GTable->Storage.ValueOf(ARecordIndex, GTable->Defs[size_t(static_cast<TDefLink*>(ItemLink())->Index)]);
  }
  String FieldCaption() override { return "F"; }
  String FieldExpressionName() override { return "F"; }
};

class TBenchCriteria : public TcxFilterCriteria {
  BX_CLASS(TBenchCriteria, TcxFilterCriteria)
public:
  Integer ItemLinkId(TObject* AItemLink) override { return static_cast<TDefLink*>(AItemLink)->Index; }
  TObject* ItemLinkById(Integer) override { return nullptr; }
  TClass ItemClass() const override { return TBenchItem::StaticClass(); }
};

void BM_EvaluateFilter(benchmark::State& state) {
  TTable table;
  table.Fill();
  GTable = &table;
  TDefLink integer(0), text(2), date(3);
  TBenchCriteria criteria;
  criteria.AddItem(nullptr, &integer, foGreaterEqual, Variant(1000), "1000");
  criteria.AddItem(nullptr, &text, foLike, Variant("name 1%"), "name 1%");
  criteria.AddItem(nullptr, &date, foBetween,
                   VarArrayOf({Variant::FromDateTime(45100.0), Variant::FromDateTime(46000.0)}), "");
  Integer passed = 0;
  for (auto _ : state) {
    passed = 0;
    for (Integer r = 0; r < kRecords; ++r)
      if (criteria.IsRecordMatch(r)) ++passed;
    benchmark::DoNotOptimize(passed);
  }
  GTable = nullptr;
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.counters["Passed"] = passed;
}
BENCHMARK(BM_EvaluateFilter)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
