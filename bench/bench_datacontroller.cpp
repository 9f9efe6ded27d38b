// The data controller at 100 thousand and 1 million records of four columns (integer, text,
// float, date-time): loading inside one update, sorting by each column and by two, grouping
// at one and two levels and expanding all, filtering (between, LIKE, in-list), locating,
// posting one value into a sorted controller, saving and loading the stream and deleting
// 10% of the records.
//
// Every benchmark reports "ns_per_nlogn" (mean) and "best_ns_per_nlogn" (best of three runs),
// its time divided by n log2 n. At the end a table
// gives, per operation, the growth from 100 thousand to 1 million records divided by the
// growth of n log n (10 * log(1e6) / log(1e5) = 12): a ratio of 1 or less means the
// operation grows no faster than n log n.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Streams.h"
#include "ui/data/cxCustomData.h"
#include "ui/data/cxCustomDataFilter.h"
#include "ui/data/cxData.h"

namespace {

class TColumn : public TObject {
  BX_CLASS(TColumn, TObject)
};

enum { cInt, cText, cFloat, cDate };

struct TTable {
  TcxDataController DC{nullptr};
  TColumn Columns[4];
  explicit TTable(Integer ACount) {
    DC.AddItemField(&Columns[cInt])->ChangeValueType(TcxIntegerValueType::Class());
    DC.AddItemField(&Columns[cText])->ChangeValueType(TcxStringValueType::Class());
    DC.AddItemField(&Columns[cFloat])->ChangeValueType(TcxFloatValueType::Class());
    DC.AddItemField(&Columns[cDate])->ChangeValueType(TcxDateTimeValueType::Class());
    Load(ACount);
  }
  void Load(Integer ACount) {
    DC.BeginUpdate();
    DC.SetRecordCount(ACount);
    uint32_t x = 12345;
    for (Integer r = 0; r < ACount; ++r) {
      x = x * 1103515245u + 12345u;
      const Integer v = Integer((x >> 8) % 1000000u);
      DC.SetValue(r, cInt, v);
      DC.SetValue(r, cText, Variant("name " + std::to_string(v % 5000)));
      DC.SetValue(r, cFloat, Variant(v * 0.25));
      DC.SetValue(r, cDate, Variant::FromDateTime(45000.0 + v % 3650));
    }
    DC.EndUpdate();
  }
};

double NLogN(double n) { return n * std::log2(n); }

// Runs AOperation once per iteration; APrepare runs untimed before it. Reports the mean time
// and the best one ("best_ns_per_nlogn"): on a busy machine, or when the first run pays for
// fresh memory pages, the best run shows how the operation itself grows.
template <class Prepare, class Operation>
void Measure(benchmark::State& state, Prepare APrepare, Operation AOperation) {
  const Integer n = Integer(state.range(0));
  TTable table(n);
  double total = 0, best = 0;
  for (auto _ : state) {
    state.PauseTiming();
    APrepare(table);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    AOperation(table);
    const double t = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    total += t;
    if (best == 0 || t < best) best = t;
  }
  state.counters["ns_per_nlogn"] = total / double(state.iterations()) / NLogN(double(n));
  state.counters["best_ns_per_nlogn"] = best / NLogN(double(n));
  state.SetItemsProcessed(state.iterations() * n);
}

void Nothing(TTable&) {}

void Reset(TTable& t) {
  t.DC.BeginUpdate();
  t.DC.ClearSorting(false);
  t.DC.ClearGrouping();
  t.DC.Filter()->Clear();
  t.DC.Filter()->SetActive(false);
  t.DC.EndUpdate();
}

void BM_Load(benchmark::State& state) {
  Measure(state, Nothing, [&](TTable& t) { t.Load(Integer(state.range(0))); });
}

void SortBy(benchmark::State& state, std::vector<Integer> AColumns) {
  Measure(state, Reset, [&](TTable& t) {
    t.DC.BeginUpdate();
    for (Integer c : AColumns) t.DC.ChangeSortOrder(c, soAscending);
    t.DC.EndUpdate();
  });
}
void BM_SortInt(benchmark::State& state) { SortBy(state, {cInt}); }
void BM_SortText(benchmark::State& state) { SortBy(state, {cText}); }
void BM_SortFloat(benchmark::State& state) { SortBy(state, {cFloat}); }
void BM_SortDate(benchmark::State& state) { SortBy(state, {cDate}); }
void BM_SortTextInt(benchmark::State& state) { SortBy(state, {cText, cInt}); }

void BM_GroupOneLevel(benchmark::State& state) {
  Measure(state, Reset, [](TTable& t) { t.DC.ChangeGroupIndex(cText, 0); });
}

void BM_GroupTwoLevels(benchmark::State& state) {
  Measure(state, Reset, [](TTable& t) {
    t.DC.BeginUpdate();
    t.DC.ChangeGroupIndex(cText, 0);
    t.DC.ChangeGroupIndex(cDate, 1);
    t.DC.EndUpdate();
  });
}

void BM_ExpandAll(benchmark::State& state) {
  Measure(
      state,
      [](TTable& t) {
        if (t.DC.GetGroupingFieldCount() == 0) {
          t.DC.BeginUpdate();
          t.DC.ChangeGroupIndex(cText, 0);
          t.DC.ChangeGroupIndex(cDate, 1);
          t.DC.EndUpdate();
        }
        t.DC.FullCollapse();
      },
      [](TTable& t) { t.DC.FullExpand(); });
}

void FilterBy(benchmark::State& state, TcxFilterOperatorKind AKind, Integer AColumn, Variant AValue) {
  Measure(state, Reset, [&](TTable& t) {
    t.DC.BeginUpdate();
    t.DC.Filter()->AddItem(nullptr, &t.Columns[AColumn], AKind, AValue, "");
    t.DC.Filter()->SetActive(true);
    t.DC.EndUpdate();
  });
}
void BM_FilterBetween(benchmark::State& state) { FilterBy(state, foBetween, cInt, VarArrayOf({100000, 300000})); }
void BM_FilterLike(benchmark::State& state) { FilterBy(state, foLike, cText, Variant("name 1%")); }
void BM_FilterInList(benchmark::State& state) {
  FilterBy(state, foInList, cInt, VarArrayOf({5, 500, 5000, 50000, 500000}));
}

void BM_Locate(benchmark::State& state) {
  Measure(state, Nothing, [](TTable& t) {
    benchmark::DoNotOptimize(t.DC.FindRecordByDisplayText(0, cText, true, false, false, "no such name"));
  });
}

void BM_PostIntoSorted(benchmark::State& state) {
  Integer value = 0;
  Measure(
      state,
      [](TTable& t) {
        if (t.DC.GetSortingItemCount() == 0) t.DC.ChangeSortOrder(cInt, soAscending);
        t.DC.FocusRow(t.DC.GetRowCount() / 2);
      },
      [&](TTable& t) {
        t.DC.SetEditValue(cInt, Variant(++value * 7919 % 1000000), evkValue);
        t.DC.Post();
      });
}

void BM_SaveStream(benchmark::State& state) {
  Measure(state, Nothing, [](TTable& t) {
    TMemoryStream stream;
    t.DC.SaveToStream(stream);
    benchmark::DoNotOptimize(stream.Size());
  });
}

void BM_LoadStream(benchmark::State& state) {
  TMemoryStream stream;
  Measure(
      state,
      [&](TTable& t) {
        if (stream.Size() == 0) t.DC.SaveToStream(stream);
        stream.SetPosition(0);
      },
      [&](TTable& t) { t.DC.LoadFromStream(stream); });
}

void BM_DeleteTenthPercent(benchmark::State& state) {
  Measure(
      state, [&](TTable& t) { t.Load(Integer(state.range(0))); },
      [](TTable& t) {
        std::vector<Integer> list;
        for (Integer r = 0; r < t.DC.GetRecordCount(); r += 10) list.push_back(r);
        t.DC.DeleteRecordList(list);
      });
}

#define BX_DC_BENCH(Name) BENCHMARK(Name)->Arg(100000)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond)
BX_DC_BENCH(BM_Load);
BX_DC_BENCH(BM_SortInt);
BX_DC_BENCH(BM_SortText);
BX_DC_BENCH(BM_SortFloat);
BX_DC_BENCH(BM_SortDate);
BX_DC_BENCH(BM_SortTextInt);
BX_DC_BENCH(BM_GroupOneLevel);
BX_DC_BENCH(BM_GroupTwoLevels);
BX_DC_BENCH(BM_ExpandAll);
BX_DC_BENCH(BM_FilterBetween);
BX_DC_BENCH(BM_FilterLike);
BX_DC_BENCH(BM_FilterInList);
BX_DC_BENCH(BM_Locate);
BX_DC_BENCH(BM_PostIntoSorted);
BX_DC_BENCH(BM_SaveStream);
BX_DC_BENCH(BM_LoadStream);
BX_DC_BENCH(BM_DeleteTenthPercent);

// Collects the normalised times and prints the growth table after the console report.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      const std::string name = run.benchmark_name();
      const size_t slash = name.find('/');
      if (slash == std::string::npos) continue;
      const std::string op = name.substr(0, slash);
      const std::string arg = name.substr(slash + 1, name.find('/', slash + 1) - slash - 1);
      for (const char* counter : {"ns_per_nlogn", "best_ns_per_nlogn"}) {
        auto it = run.counters.find(counter);
        if (it != run.counters.end()) Values[op][arg][counter] = it->second.value;
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\ntime(1M)/time(100k) divided by the n log n growth (<= 1: n log n or better)\n");
    std::printf("%-24s %8s %8s\n", "operation", "mean", "best");
    for (const auto& [op, byArg] : Values) {
      auto small = byArg.find("100000"), big = byArg.find("1000000");
      if (small == byArg.end() || big == byArg.end()) continue;
      auto ratio = [&](const char* counter) {
        auto s = small->second.find(counter), b = big->second.find(counter);
        return s == small->second.end() || b == big->second.end() || s->second <= 0 ? 0.0 : b->second / s->second;
      };
      std::printf("%-24s %8.2f %8.2f\n", op.c_str(), ratio("ns_per_nlogn"), ratio("best_ns_per_nlogn"));
    }
  }
  std::map<std::string, std::map<std::string, std::map<std::string, double>>> Values;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
