// The tab control (Slanted style) at 1 000 and 10 000 tabs: a full relayout in one row and in
// several rows, scrolling the row to its end with the arrow (per step), scrolling the last tab
// into view by selecting it, painting, a hit test and Clear.
//
// At the end a table gives, per operation, time(10 000) / time(1 000): about 10 for the work
// that must see every tab (relayout, Clear), about 1 for what costs only the tabs on screen.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchGrowthReporter.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Screen.h"
#include "ui/pagecontrol/cxPC.h"
#include "ui/pagecontrol/cxPCPainters.h"

namespace {

struct TFixture {
  std::unique_ptr<TForm> Form;
  TcxCustomTabControl* TC = nullptr;

  explicit TFixture(int ACount, bool AMultiLine = false) {
    static bool Started = false;
    if (!Started) {
      InitScreen(1024, 768);
      cxInitializePCPainters();
      Started = true;
    }
    Form = std::make_unique<TForm>(nullptr, 0);
    Form->SetBounds(0, 0, 700, 500);
    TC = new TcxCustomTabControl(Form.get());
    TC->SetParent(Form.get());
    TC->SetStyle(9);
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
  TBenchGrowthReporter Reporter("1000", "10000", "time(10 000 tabs) / time(1 000 tabs)");
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  return 0;
}
