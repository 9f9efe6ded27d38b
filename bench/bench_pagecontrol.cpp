// The tab control (Slanted style) at 1 000 and 10 000 tabs: a full relayout in one row and in
// several rows, scrolling the row to its end with the arrow (per step), scrolling the last tab
// into view by selecting it, painting, a hit test and Clear. Then, per style (Tabs, Buttons,
// FlatButtons, ExtraFlat, UltraFlat, Flat, Office11, and Tabs natively themed): a paint and a hit
// test in one row, a relayout and a paint in several rows.
//
// At the end a table gives, per operation, time(10 000) / time(1 000): about 10 for the work
// that must see every tab (relayout, Clear), about 1 for what costs only the tabs on screen.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchGrowthReporter.h"
#include "platform/controls/UxTheme.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Screen.h"
#include "ui/foundation/dxUxThemePlatform.h"
#include "ui/pagecontrol/cxPC.h"
#include "ui/pagecontrol/cxPCPainters.h"

namespace {

struct TFixture {
  std::unique_ptr<TForm> Form;
  TcxCustomTabControl* TC = nullptr;

  explicit TFixture(int ACount, bool AMultiLine = false, int AStyle = 9, bool ANative = false) {
    static bool Started = false;
    if (!Started) {
      InitScreen(1024, 768);
      cxInitializePCPainters();
      Started = true;
    }
    // The native case draws through the platform's visual styles, for this run only.
    UxTheme::SetVisualStylesEnabledForSession(ANative);
    if (ANative) dxInstallPlatformThemeProvider();
    else dxSetThemeProvider(nullptr);
    Form = std::make_unique<TForm>(nullptr, 0);
    Form->SetBounds(0, 0, 700, 500);
    TC = new TcxCustomTabControl(Form.get());
    TC->SetParent(Form.get());
    TC->LookAndFeel()->SetNativeStyle(ANative);
    TC->SetStyle(AStyle);
    TC->SetBounds(0, 0, 640, 440);
    TC->SetMultiLine(AMultiLine);
    Fill(ACount);
    Form->Show();
    ProcessMessages();
  }
  void Fill(int ACount) {
    TC->Tabs()->BeginUpdate();
    for (int I = 0; I < ACount; ++I) TC->Tabs()->Add("Tab " + std::to_string(I));
    TC->Tabs()->EndUpdate();
  }
};

void BM_RelayoutSingleLine(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  for (auto _ : state) F.TC->Relayout();
}

void BM_RelayoutMultiLine(benchmark::State& state) {
  TFixture F(int(state.range(0)), true);
  for (auto _ : state) F.TC->Relayout();
}

// One step of the arrow, averaged over a whole scroll from the start to the end.
void BM_ScrollStepByArrow(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  int Steps = 0;
  for (auto _ : state) {
    if (!F.TC->CanEnableNavigatorButton(nbBottomRight)) {
      state.PauseTiming();
      F.TC->SetTabIndex(0);
      F.TC->SetTabIndex(1);
      F.TC->SetTabIndex(0);
      state.ResumeTiming();
    }
    F.TC->ScrollTabs(nbBottomRight);
    ++Steps;
  }
  state.counters["steps"] = Steps;
}

void BM_MakeLastTabVisible(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  const int Last = F.TC->Tabs()->Count() - 1;
  bool AtEnd = false;
  for (auto _ : state) {
    F.TC->SetTabIndex(AtEnd ? 0 : Last);
    AtEnd = !AtEnd;
  }
}

void BM_Paint(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  F.TC->SetTabIndex(int(state.range(0)) / 2);
  for (auto _ : state) {
    F.TC->Invalidate();
    F.TC->Update();
  }
}

void BM_HitTest(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  F.TC->SetTabIndex(int(state.range(0)) / 2);
  const TRect R = F.TC->VisibleTabList()->GetTab(F.TC->LastVisibleTab())->GetVisibleBounds();
  int Found = 0;
  for (auto _ : state) Found += F.TC->VisibleIndexOfTabAt((R.left + R.right) / 2, (R.top + R.bottom) / 2) >= 0;
  benchmark::DoNotOptimize(Found);
}

void BM_Clear(benchmark::State& state) {
  TFixture F(0);
  for (auto _ : state) {
    state.PauseTiming();
    F.Fill(int(state.range(0)));
    state.ResumeTiming();
    F.TC->Tabs()->Clear();
  }
}

// ---- Per style ---------------------------------------------------------------------------------------

struct TStyleCase {
  const char* Name;
  int Style;
  bool Native;
};
const TStyleCase StyleCases[] = {{"Tabs", 1, false},      {"Buttons", 2, false},  {"FlatButtons", 3, false},
                                 {"ExtraFlat", 5, false}, {"UltraFlat", 6, false}, {"Flat", 7, false},
                                 {"Office11", 8, false},  {"TabsNative", 1, true}};

void StylePaint(benchmark::State& state, TStyleCase C, bool AMultiLine) {
  TFixture F(int(state.range(0)), AMultiLine, C.Style, C.Native);
  F.TC->SetTabIndex(int(state.range(0)) / 2);
  for (auto _ : state) {
    F.TC->Invalidate();
    F.TC->Update();
  }
}

void StyleHitTest(benchmark::State& state, TStyleCase C) {
  TFixture F(int(state.range(0)), false, C.Style, C.Native);
  F.TC->SetTabIndex(int(state.range(0)) / 2);
  const TRect R = F.TC->VisibleTabList()->GetTab(F.TC->LastVisibleTab())->GetVisibleBounds();
  int Found = 0;
  for (auto _ : state) Found += F.TC->VisibleIndexOfTabAt((R.left + R.right) / 2, (R.top + R.bottom) / 2) >= 0;
  benchmark::DoNotOptimize(Found);
}

void StyleRelayoutMultiLine(benchmark::State& state, TStyleCase C) {
  TFixture F(int(state.range(0)), true, C.Style, C.Native);
  for (auto _ : state) F.TC->Relayout();
}

void RegisterStyleBenchmarks() {
  for (const TStyleCase& C : StyleCases) {
    const std::string N = C.Name;
    benchmark::RegisterBenchmark(("BM_PaintSingleLine_" + N).c_str(), StylePaint, C, false)
        ->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_HitTest_" + N).c_str(), StyleHitTest, C)
        ->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_RelayoutMultiLine_" + N).c_str(), StyleRelayoutMultiLine, C)
        ->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_PaintMultiLine_" + N).c_str(), StylePaint, C, true)
        ->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
  }
}

#define BX_PC_BENCH(Name) BENCHMARK(Name)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)
BX_PC_BENCH(BM_RelayoutSingleLine);
BX_PC_BENCH(BM_RelayoutMultiLine);
BX_PC_BENCH(BM_ScrollStepByArrow);
BX_PC_BENCH(BM_MakeLastTabVisible);
BX_PC_BENCH(BM_Paint);
BX_PC_BENCH(BM_HitTest);
BENCHMARK(BM_Clear)->Arg(1000)->Arg(10000)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RegisterStyleBenchmarks();
  TBenchGrowthReporter Reporter("1000", "10000", "time(10 000 tabs) / time(1 000 tabs)");
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  return 0;
}
