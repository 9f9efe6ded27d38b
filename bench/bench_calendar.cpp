// The date editor's settings as a grid column uses them, at 10 000 and 100 000 dates: display
// texts of date values and values of typed texts; and the calendar stepping a month and
// repainting, 1 000 times.
//
// Each benchmark reports "ns_per_op"; the table at the end gives the growth of the time per
// operation from 10 000 to 100 000 (1 means it does not grow with the count).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "BenchGrowth.h"
#include "BenchScreen.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variants.h"
#include "platform/vcl/Forms.h"
#include "ui/editorset/cxCalendar.h"

namespace {

using benchgrowth::Report;
using benchgrowth::Since;

std::vector<TDateTime> SomeDates(int64_t ACount) {
  std::vector<TDateTime> Dates;
  Dates.reserve(size_t(ACount));
  const TDateTime First = EncodeDate(1990, 1, 1);
  for (int64_t I = 0; I < ACount; ++I) Dates.push_back(First + double(I % 20000) + (I % 3) * 0.25);
  return Dates;
}

void BM_DisplayTexts(benchmark::State& state) {
  benchscreen::TScreenScope Screen;
  TcxDateEditProperties P(nullptr);
  const std::vector<TDateTime> Dates = SomeDates(state.range(0));
  std::vector<Variant> Values;
  for (TDateTime D : Dates) Values.push_back(VarFromDateTime(D));
  for (auto _ : state) {
    const auto Start = std::chrono::steady_clock::now();
    size_t Length = 0;
    for (const Variant& V : Values) Length += P.FormatDateValue(V, false).size();
    benchmark::DoNotOptimize(Length);
    Report(state, "display text of a date value", Since(Start) / double(Values.size()));
  }
}

void BM_TextToValue(benchmark::State& state) {
  benchscreen::TScreenScope Screen;
  TcxDateEditProperties P(nullptr);
  std::vector<String> Texts;
  for (TDateTime D : SomeDates(state.range(0))) Texts.push_back(P.FormatDateValue(VarFromDateTime(D), true));
  for (auto _ : state) {
    const auto Start = std::chrono::steady_clock::now();
    double Sum = 0;
    for (const String& T : Texts) Sum += P.TextToDateValue(T).AsDouble();
    benchmark::DoNotOptimize(Sum);
    Report(state, "value of a typed date text", Since(Start) / double(Texts.size()));
  }
}

void BM_MonthSteps(benchmark::State& state) {
  benchscreen::TScreenScope Screen;
  auto Form = std::make_unique<TForm>(nullptr, 0);
  Form->SetBounds(0, 0, 400, 300);
  auto* C = new TcxCustomCalendar(Form.get());
  C->SetParent(Form.get());
  Form->Show();
  C->HandleNeeded();
  UpdateWindow(C->Handle());
  const int64_t Steps = state.range(0);
  for (auto _ : state) {
    const auto Start = std::chrono::steady_clock::now();
    for (int64_t I = 0; I < Steps; ++I) {
      C->StepPeriod(I % 24 < 12 ? 1 : 0);
      UpdateWindow(C->Handle());
    }
    Report(state, "step a month and repaint", Since(Start) / double(Steps));
  }
}

void Args(benchmark::internal::Benchmark* B) { B->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2); }

BENCHMARK(BM_DisplayTexts)->Apply(Args);
BENCHMARK(BM_TextToValue)->Apply(Args);
BENCHMARK(BM_MonthSteps)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchgrowth::PrintGrowthTable("10 000", "100 000");
  benchmark::Shutdown();
  return 0;
}
