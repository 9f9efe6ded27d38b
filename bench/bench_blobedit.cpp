// The blob editor's display texts: the first line of memo values of 1 KB (10 000 and 100 000 of
// them, as a grid column shows them), and of one value of 10 MB whose first line is short. The
// text is taken up to the first line break only, so a value costs its first line, not its size.
//
// Each benchmark reports "ns_per_op" (per value); the table at the end gives the growth from
// 10 000 to 100 000 values (1 means it does not grow with the count).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "BenchGrowth.h"
#include "platform/rtl/Variants.h"
#include "ui/editorset/cxBlobEdit.h"

using benchgrowth::Report;
using benchgrowth::Since;

namespace {

// A memo of about ASize bytes: a 60-character first line, then lines of 70.
String MemoText(size_t ASize, int ASeed) {
  String text = "Apron " + std::to_string(ASeed) + " ";
  text.resize(60, 'a');
  while (text.size() < ASize) {
    text += "\r\n";
    text.append(70, char('a' + (text.size() % 26)));
  }
  text.resize(ASize);
  return text;
}

void BM_MemoDisplayTexts(benchmark::State& state) {
  const int n = int(state.range(0));
  std::vector<Variant> values;
  values.reserve(size_t(n));
  for (int i = 0; i < n; ++i) values.emplace_back(MemoText(1024, i));
  TcxBlobEditProperties properties(nullptr);
  properties.SetBlobEditKind(bekMemo);
  properties.SetBlobPaintStyle(bpsText);
  for (auto _ : state) {
    size_t total = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const Variant& v : values) total += GetBlobDisplayText(v, &properties, false).size();
    Report(state, "memo display text (1 KB values)", Since(start) / double(n));
    const auto start2 = std::chrono::steady_clock::now();
    for (const Variant& v : values) total += properties.GetDisplayText(v).size();
    Report(state, "properties' display text (1 KB values)", Since(start2) / double(n));
    benchmark::DoNotOptimize(total);
  }
}

void BM_HugeMemoDisplayText(benchmark::State& state) {
  const Variant value(MemoText(10 * 1024 * 1024, 1));
  TcxBlobEditProperties properties(nullptr);
  properties.SetBlobEditKind(bekMemo);
  properties.SetBlobPaintStyle(bpsText);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const String text = GetBlobDisplayText(value, &properties, false);
    state.counters["ns_per_op"] = Since(start);
    benchmark::DoNotOptimize(text);
  }
}

BENCHMARK(BM_MemoDisplayTexts)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HugeMemoDisplayText)->Unit(benchmark::kMicrosecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchgrowth::PrintGrowthTable("10 000", "100 000");
  benchmark::Shutdown();
  return 0;
}
