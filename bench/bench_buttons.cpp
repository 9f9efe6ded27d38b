// Push-button glyphs at 10 000 and 100 000 buttons: making the 8 x 8 image of each button (all
// of them land in the one shared list of that size) and releasing them again.
//
// Each benchmark reports "ns_per_op"; the table at the end gives the growth of the time per
// operation from 10 000 to 100 000 (1 means it does not grow with the count).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "BenchGrowth.h"
#include "platform/rtl/Clock.h"
#include "platform/win/Screen.h"
#include "ui/editorset/cxButtons.h"

namespace {

using benchgrowth::Report;
using benchgrowth::Since;

void BM_GlyphMakeAndRelease(benchmark::State& state) {
  TTestClock clock;
  TClockScope clockScope(clock);
  InitScreen(800, 600);
  const int64_t n = state.range(0);
  TBitmap source(8, 8);
  source.Canvas()->Brush()->SetColor(clWhite);
  source.Canvas()->FillRect(Rect(0, 0, 8, 8));
  source.Canvas()->Brush()->SetColor(clRed);
  source.Canvas()->FillRect(Rect(2, 2, 6, 6));
  for (auto _ : state) {
    std::vector<std::unique_ptr<TcxButtonGlyph>> glyphs;
    glyphs.reserve(size_t(n));
    for (int64_t i = 0; i < n; ++i) {
      glyphs.push_back(std::make_unique<TcxButtonGlyph>());
      glyphs.back()->SetGlyph(&source);
    }
    auto start = std::chrono::steady_clock::now();
    for (auto& g : glyphs) g->GetStateImageIndex(cxbsNormal);
    Report(state, "glyph: make the image of one button", Since(start) / double(n));
    start = std::chrono::steady_clock::now();
    for (auto& g : glyphs) g->ReleaseImages();
    Report(state, "glyph: release the image of one button", Since(start) / double(n));
    // Made again: every slot is a freed one now.
    start = std::chrono::steady_clock::now();
    for (auto& g : glyphs) g->GetStateImageIndex(cxbsNormal);
    Report(state, "glyph: make again into freed slots", Since(start) / double(n));
    glyphs.clear();
  }
  ShutdownScreen();
}

void Args(benchmark::internal::Benchmark* B) { B->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1); }

BENCHMARK(BM_GlyphMakeAndRelease)->Apply(Args);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchgrowth::PrintGrowthTable("10 000", "100 000");
  benchmark::Shutdown();
  return 0;
}
