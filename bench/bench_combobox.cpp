// A combo box of 10 000 and 100 000 items: opening its list, typing the last item (the search
// and completion in a sorted list), Page Down to the end of the list, and closing it. The first
// opening after a change of the items measures the widest row (once per change); later openings
// and the keys cost what the list shows.
//
// Each benchmark reports "ns_per_op"; the table at the end gives the growth of the time per
// operation from 10 000 to 100 000 (1 means it does not grow with the count).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "BenchGrowth.h"
#include "platform/controls/NativeControls.h"
#include "platform/rtl/Clock.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Keys.h"
#include "platform/win/Screen.h"
#include "ui/editorset/cxDropDownEditComboBox.h"
#include "ui/foundation/cxContainer.h"

namespace {

using benchgrowth::Report;
using benchgrowth::Since;

void ComboPump() {
  Application().ProcessMessages();
  UpdateScreen();
  Application().ProcessMessages();
}

void BM_ComboBoxList(benchmark::State& state) {
  const int64_t n = state.range(0);
  TTestClock clock;
  TClockScope clockScope(clock);
  InitScreen(800, 600);
  InitNativeControls();
  {
    auto Form = std::make_unique<TForm>(nullptr, 0);
    Form->SetBounds(0, 0, 400, 300);
    Form->Show();
    auto* Combo = new TcxComboBox(Form.get());
    Combo->SetParent(Form.get());
    Combo->SetBounds(10, 10, 150, 21);
    Combo->Properties()->SetDropDownRows(20);
    // Sorted, as the main window's tag and feature lists are.
    Combo->Properties()->SetSorted(true);
    TStringList* Items = Combo->Properties()->Items();
    Items->BeginUpdate();
    for (int64_t I = 0; I < n; ++I) Items->Add("Item " + std::to_string(1000000 + I));
    Items->EndUpdate();
    const std::string Last = "Item " + std::to_string(1000000 + n - 1);
    Combo->SetFocus();
    ComboPump();
    for (auto _ : state) {
      auto Start = std::chrono::steady_clock::now();
      Combo->SetDroppedDown(true);
      ComboPump();
      Report(state, "combo: open the list (first after a change)", Since(Start));
      Combo->SetDroppedDown(false);
      ComboPump();
      Start = std::chrono::steady_clock::now();
      Combo->SetDroppedDown(true);
      ComboPump();
      Report(state, "combo: open the list again", Since(Start));

      Start = std::chrono::steady_clock::now();
      InjectText(Last);
      ComboPump();
      Report(state, "combo: type the last item (per character)", Since(Start) / double(Last.size()));

      Combo->SetItemIndex(0);
      const int Presses = 50;
      Start = std::chrono::steady_clock::now();
      for (int I = 0; I < Presses; ++I) {
        InjectKeyPress(VK_NEXT);
        ComboPump();
      }
      Report(state, "combo: Page Down (per press)", Since(Start) / Presses);
      Start = std::chrono::steady_clock::now();
      InjectKey(VK_CONTROL, true);
      InjectKeyPress(VK_NEXT);
      InjectKey(VK_CONTROL, false);
      ComboPump();
      Report(state, "combo: Ctrl+Page Down to the end", Since(Start));

      Start = std::chrono::steady_clock::now();
      Combo->SetDroppedDown(false);
      ComboPump();
      Report(state, "combo: close the list", Since(Start));
    }
    Form.reset();
  }
  cxFinalizeContainer();
  ShutdownScreen();
}

void Args(benchmark::internal::Benchmark* B) { B->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1); }

BENCHMARK(BM_ComboBoxList)->Apply(Args);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchgrowth::PrintGrowthTable("10 000", "100 000");
  benchmark::Shutdown();
  return 0;
}
