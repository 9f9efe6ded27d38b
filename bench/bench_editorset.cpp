// Label, progress, check-box and combo-box cells as a grid paints them, at 10 000 and 100 000 cells: laying out one
// cell (CalculateAtOrigin with its value) and painting it (PaintAtOrigin) into a screen-sized
// bitmap. The cost per cell must not grow with the number of cells.
//
// Each benchmark reports "ns_per_op"; the table at the end gives the growth of the time per
// operation from 10 000 to 100 000 (1 means it does not grow with the count).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "BenchGrowth.h"
#include "platform/rtl/Clock.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Screen.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/editorset/cxDropDownEditComboBox.h"
#include "ui/editorset/cxLabel.h"
#include "ui/editorset/cxProgressBar.h"

using benchgrowth::Report;
using benchgrowth::Since;

namespace {

// Cells of 120 x 18 in a column; the rows wrap around a 600-pixel bitmap.
template <class TProperties, class TViewInfo>
void RunCells(benchmark::State& state, const std::string& AName, TProperties& AProperties,
              Variant (*AValue)(int64_t)) {
  const int64_t n = state.range(0);
  TBitmap Target(240, 600);
  TcxCanvas Canvas(Target.Canvas());
  TcxEditStyle Style(nullptr, false);
  std::unique_ptr<TcxCustomEditViewData> Data = AProperties.CreateViewData(&Style, true);
  TViewInfo View;
  for (auto _ : state) {
    double Calculate = 0, Paint = 0;
    for (int64_t I = 0; I < n; ++I) {
      const int Y = int(I % 33) * 18;
      const TRect Cell{0, Y, 120, Y + 18};
      auto Start = std::chrono::steady_clock::now();
      Data->CalculateAtOrigin(Canvas, Cell, false, &View);
      Data->EditValueToDrawValue(Canvas, AValue(I), &View);
      Calculate += Since(Start);
      Start = std::chrono::steady_clock::now();
      View.PaintAtOrigin(Canvas);
      Paint += Since(Start);
    }
    Report(state, AName + ": CalculateAtOrigin per cell", Calculate / double(n));
    Report(state, AName + ": PaintAtOrigin per cell", Paint / double(n));
  }
}

void BM_LabelCells(benchmark::State& state) {
  TTestClock clock;
  TClockScope clockScope(clock);
  InitScreen(800, 600);
  {
    TcxLabelProperties Properties(nullptr);
    RunCells<TcxLabelProperties, TcxCustomLabelViewInfo>(
        state, "label", Properties, [](int64_t I) { return Variant("Row " + std::to_string(I)); });
  }
  ShutdownScreen();
}

void BM_ProgressCells(benchmark::State& state) {
  TTestClock clock;
  TClockScope clockScope(clock);
  InitScreen(800, 600);
  {
    TcxProgressBarProperties Properties(nullptr);
    Properties.SetBarStyle(cxbsLEDs);
    RunCells<TcxProgressBarProperties, TcxCustomProgressBarViewInfo>(
        state, "progress", Properties, [](int64_t I) { return Variant(double(I % 101)); });
  }
  ShutdownScreen();
}

void BM_CheckBoxCells(benchmark::State& state) {
  TTestClock clock;
  TClockScope clockScope(clock);
  InitScreen(800, 600);
  {
    TcxCheckBoxProperties Properties(nullptr);
    Properties.SetNullStyle(nssInactive);
    RunCells<TcxCheckBoxProperties, TcxCustomCheckBoxViewInfo>(state, "check box", Properties, [](int64_t I) {
      return I % 3 == 0 ? Variant(true) : I % 3 == 1 ? Variant(false) : Null();
    });
  }
  ShutdownScreen();
}

void BM_ComboBoxCells(benchmark::State& state) {
  TTestClock clock;
  TClockScope clockScope(clock);
  InitScreen(800, 600);
  {
    TcxComboBoxProperties Properties(nullptr);
    Properties.SetDropDownListStyle(lsFixedList);
    for (int I = 0; I < 17; ++I) Properties.Items()->Add("Feature " + std::to_string(I));
    RunCells<TcxComboBoxProperties, TcxCustomComboBoxViewInfo>(
        state, "combo box", Properties, [](int64_t I) { return Variant("Feature " + std::to_string(I % 17)); });
  }
  ShutdownScreen();
}

void Args(benchmark::internal::Benchmark* B) { B->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1); }

BENCHMARK(BM_LabelCells)->Apply(Args);
BENCHMARK(BM_ProgressCells)->Apply(Args);
BENCHMARK(BM_CheckBoxCells)->Apply(Args);
BENCHMARK(BM_ComboBoxCells)->Apply(Args);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchgrowth::PrintGrowthTable("10 000", "100 000");
  benchmark::Shutdown();
  return 0;
}
