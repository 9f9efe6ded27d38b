// The data controller's items (one field each) at 10 000 and 100 000: adding them one by one
// with their value types while one record takes a value for each (as a property grid fills
// its rows), finding an item's field, and removing the items from the last and from the first.
//
// At the end a table gives, per operation, time(100 000) / time(10 000): about 1 means an
// operation costs the same however many items there are.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "BenchGrowth.h"
#include "ui/data/cxCustomData.h"
#include "ui/data/cxData.h"

namespace {

class TBenchItem : public TObject {
  BX_CLASS(TBenchItem, TObject)
};

struct TItemsFixture {
  TcxDataController DC{nullptr};
  std::vector<std::unique_ptr<TBenchItem>> Items;
  double AddNs = 0;

  explicit TItemsFixture(int ACount) {
    DC.SetRecordCount(1);
    for (int I = 0; I < ACount; ++I) Items.push_back(std::make_unique<TBenchItem>());
    const auto Start = std::chrono::steady_clock::now();
    DC.BeginUpdate();
    for (int I = 0; I < ACount; ++I) {
      TcxCustomDataField* Field = DC.AddItemField(Items[size_t(I)].get());
      Field->ChangeValueType(I % 2 ? TcxIntegerValueType::Class() : TcxStringValueType::Class());
      DC.SetValue(0, Field->Index(), I % 2 ? Variant(I) : Variant("value"));
    }
    DC.EndUpdate();
    AddNs = benchgrowth::Since(Start) / ACount;
  }
};

void BM_AddItems(benchmark::State& state) {
  for (auto _ : state) {
    TItemsFixture F(int(state.range(0)));
    benchgrowth::Report(state, "add an item with its value (per item)", F.AddNs);
  }
}

void BM_FindItem(benchmark::State& state) {
  TItemsFixture F(int(state.range(0)));  // made before the timed loop
  TObject* Last = F.Items.back().get();
  int N = 0;
  const auto Start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(F.DC.GetItemFieldIndex(Last));
    ++N;
  }
  if (N > 0) benchgrowth::Report(state, "field index of the last item", benchgrowth::Since(Start) / N);
}

void RemoveItems(benchmark::State& state, bool AFromTheFirst, const char* AName) {
  for (auto _ : state) {
    state.PauseTiming();
    TItemsFixture F(int(state.range(0)));
    state.ResumeTiming();
    const auto Start = std::chrono::steady_clock::now();
    F.DC.BeginUpdate();
    const int Count = int(F.Items.size());
    for (int I = 0; I < Count; ++I) F.DC.RemoveItem(F.Items[size_t(AFromTheFirst ? I : Count - 1 - I)].get());
    F.DC.EndUpdate();
    benchgrowth::Report(state, AName, benchgrowth::Since(Start) / Count);
  }
}

void BM_RemoveFromTheLast(benchmark::State& state) { RemoveItems(state, false, "remove from the last (per item)"); }
void BM_RemoveFromTheFirst(benchmark::State& state) { RemoveItems(state, true, "remove from the first (per item)"); }

}  // namespace

BENCHMARK(BM_AddItems)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindItem)->Arg(10000)->Arg(100000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_RemoveFromTheLast)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveFromTheFirst)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  benchgrowth::PrintGrowthTable("10 000", "100 000");
  return 0;
}
