// The data controller over an in-memory data set at 100 thousand and 1 million records of an
// auto-increment key, a text, a float and a date: filling and opening the data set, loading
// the controller, grid mode with a window of 100 rows (stepping and paging over 10 000 records
// from several places, going to the last record), locating 1 000 keys in both modes, sorting by
// the text and by the float, posting one value (loaded mode reloads, smart refresh reads back
// the one record, grid mode refills its window) and selecting all in grid mode.
//
// Each operation reports "ns_per_op" (the time of one operation: per record for fill, open,
// load, sort and select all; per step, page, locate or post otherwise). The table at the end
// gives, per operation, the time at both counts and their ratio: 10 means linear growth,
// about 12 n log n; grid-mode steps and pages, posting with smart refresh or in grid mode and
// an indexed locate should stay near 1. The first locate of a key list builds the data set's
// value index and the controller's key map (O(n) once); it runs before the timing.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchGrowth.h"
#include "platform/db/MemDS.h"
#include "ui/data/cxDBDataController.h"

namespace {

class TBenchColumn : public TObject {
  BX_CLASS(TBenchColumn, TObject)
};

std::unique_ptr<TMemoryDataSet> MakeBenchSet(Integer ACount) {
  auto ds = std::make_unique<TMemoryDataSet>(nullptr);
  ds->FieldDefs()->Add("Id", ftAutoInc);
  ds->FieldDefs()->Add("Name", ftString, 20);
  ds->FieldDefs()->Add("Price", ftFloat);
  ds->FieldDefs()->Add("Day", ftDate);
  std::vector<std::vector<Variant>> rows;
  rows.reserve(size_t(ACount));
  uint32_t x = 12345;
  for (Integer i = 0; i < ACount; ++i) {
    x = x * 1103515245u + 12345u;
    const Integer v = Integer((x >> 8) % 1000000u);
    rows.push_back({Null(), Variant("name " + std::to_string(v % 50000)), Variant(v * 0.25),
                    Variant::FromDateTime(45000.0 + v % 3650)});
  }
  ds->AddRecords(std::move(rows));
  return ds;
}

struct TBenchController {
  std::unique_ptr<TMemoryDataSet> ds;
  TDataSource source{nullptr};
  TcxDBDataController dc{nullptr};
  TBenchColumn columns[4];
  TBenchController(Integer ACount, bool AGridMode) : ds(MakeBenchSet(ACount)) {
    ds->Open();
    source.SetDataSet(ds.get());
    const char* names[] = {"Id", "Name", "Price", "Day"};
    for (Integer i = 0; i < 4; ++i) {
      dc.AddItemField(&columns[i]);
      dc.SetItemFieldName(i, names[i]);
    }
    dc.ModeSettings()->SetGridModeBufferCount(100);
    dc.ModeSettings()->SetGridMode(AGridMode);
    dc.SetKeyFieldNames("Id");
    dc.SetDataSource(&source);
  }
};

void BM_FillAndOpen(benchmark::State& state) {
  const Integer n = Integer(state.range(0));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto ds = MakeBenchSet(n);
    ds->Open();
    benchgrowth::Report(state, "fill and open (per record)", benchgrowth::Since(start) / n);
  }
}

void BM_Load(benchmark::State& state) {
  const Integer n = Integer(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto ds = MakeBenchSet(n);
    ds->Open();
    TDataSource source(nullptr);
    source.SetDataSet(ds.get());
    TcxDBDataController dc(nullptr);
    TBenchColumn columns[4];
    const char* names[] = {"Id", "Name", "Price", "Day"};
    for (Integer i = 0; i < 4; ++i) {
      dc.AddItemField(&columns[i]);
      dc.SetItemFieldName(i, names[i]);
    }
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    dc.SetDataSource(&source);
    benchgrowth::Report(state, "load (per record)", benchgrowth::Since(start) / n);
    benchmark::DoNotOptimize(dc.GetRecordCount());
  }
}

void BM_GridModeSteps(benchmark::State& state) {
  const Integer n = Integer(state.range(0));
  TBenchController b(n, true);
  for (auto _ : state) {
    double stepNs = 0, pageNs = 0;
    Integer steps = 0, pages = 0;
    for (Integer place : {1, n / 2, n - 20000}) {
      b.dc.SetDataSetRecNo(place);
      auto start = std::chrono::steady_clock::now();
      for (Integer i = 0; i < 10000; ++i) b.dc.GotoNext();
      stepNs += benchgrowth::Since(start);
      steps += 10000;
      start = std::chrono::steady_clock::now();
      for (Integer i = 0; i < 100; ++i) b.dc.Scroll(100);
      for (Integer i = 0; i < 100; ++i) b.dc.Scroll(-100);
      pageNs += benchgrowth::Since(start);
      pages += 200;
    }
    benchgrowth::Report(state, "grid mode GotoNext", stepNs / steps);
    benchgrowth::Report(state, "grid mode page scroll", pageNs / pages);
    const auto start = std::chrono::steady_clock::now();
    b.dc.GotoLast();
    benchgrowth::Report(state, "grid mode GotoLast", benchgrowth::Since(start));
    b.dc.GotoFirst();
  }
}

void LocateKeys(benchmark::State& state, bool AGridMode, const char* AName) {
  const Integer n = Integer(state.range(0));
  TBenchController b(n, AGridMode);
  // The data set's value index and the controller's key map are built by the first search:
  // that one is not timed.
  b.dc.LocateByKey(Variant(Integer(n / 3)));
  for (auto _ : state) {
    uint32_t x = 777;
    const auto start = std::chrono::steady_clock::now();
    for (Integer i = 0; i < 1000; ++i) {
      x = x * 1103515245u + 12345u;
      benchmark::DoNotOptimize(b.dc.LocateByKey(Variant(Integer(1 + (x >> 4) % uint32_t(n)))));
    }
    benchgrowth::Report(state, AName, benchgrowth::Since(start) / 1000);
  }
}

void BM_LocateLoaded(benchmark::State& state) { LocateKeys(state, false, "LocateByKey loaded"); }
void BM_LocateGrid(benchmark::State& state) { LocateKeys(state, true, "LocateByKey grid mode"); }

void BM_Sort(benchmark::State& state) {
  const Integer n = Integer(state.range(0));
  TBenchController b(n, false);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    b.dc.ChangeSortOrder(1, soAscending);
    benchgrowth::Report(state, "sort by text (per record)", benchgrowth::Since(start) / n);
    b.dc.ClearSorting(false);
    start = std::chrono::steady_clock::now();
    b.dc.ChangeSortOrder(2, soAscending);
    benchgrowth::Report(state, "sort by float (per record)", benchgrowth::Since(start) / n);
    b.dc.ClearSorting(false);
  }
}

void PostOne(benchmark::State& state, bool AGridMode, const char* AName, bool ASmartRefresh = false) {
  const Integer n = Integer(state.range(0));
  TBenchController b(n, AGridMode);
  b.dc.ModeSettings()->SetSmartRefresh(ASmartRefresh);
  b.dc.SetDataSetRecNo(n / 2);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    b.ds->Edit();
    b.ds->FieldByName("Price")->SetAsFloat(1.5);
    b.ds->Post();
    benchgrowth::Report(state, AName, benchgrowth::Since(start));
  }
}

void BM_PostLoaded(benchmark::State& state) { PostOne(state, false, "post one value, loaded (reloads)"); }
void BM_PostSmart(benchmark::State& state) { PostOne(state, false, "post one value, smart refresh", true); }
void BM_PostGrid(benchmark::State& state) { PostOne(state, true, "post one value, grid mode"); }

void BM_GridSelectAll(benchmark::State& state) {
  const Integer n = Integer(state.range(0));
  TBenchController b(n, true);
  b.dc.SetMultiSelect(true);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    b.dc.SelectAll();
    benchgrowth::Report(state, "grid mode select all (per record)", benchgrowth::Since(start) / n);
    b.dc.ClearSelection();
  }
}

#define BX_DB_BENCH(F) BENCHMARK(F)->Arg(100000)->Arg(1000000)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)
BX_DB_BENCH(BM_FillAndOpen);
BX_DB_BENCH(BM_Load);
BX_DB_BENCH(BM_GridModeSteps);
BX_DB_BENCH(BM_LocateLoaded);
BX_DB_BENCH(BM_LocateGrid);
BX_DB_BENCH(BM_Sort);
BX_DB_BENCH(BM_PostLoaded);
BX_DB_BENCH(BM_PostSmart);
BX_DB_BENCH(BM_PostGrid);
BX_DB_BENCH(BM_GridSelectAll);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Growth 10 = linear in n, about 12 = n log n, about 1 = independent of n.
  benchgrowth::PrintGrowthTable("100 000", "1 000 000");
  return 0;
}
