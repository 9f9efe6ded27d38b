// The list box, the image combo box, the MRU editor and the calculator at 10 000 and 100 000:
// - list box: adding the items inside an update, the integral height, scrolling a page and
//   painting the rows on screen;
// - image combo box: opening the list, finding the last item by its value and by its text, and
//   laying out and painting a cell whose value is the last item's;
// - MRU editor: commits of new and known texts with MaxItemCount 1 000;
// - calculator: key presses (10 000 and 100 000 presses of a repeating sequence).
//
// Each benchmark reports "ns_per_op"; the table at the end gives the growth of the time per
// operation from 10 000 to 100 000 (1 means it does not grow with the count).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "BenchGrowth.h"
#include "platform/controls/NativeControls.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Variants.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Keys.h"
#include "platform/win/Screen.h"
#include "ui/editors/cxEdit.h"
#include "ui/editorset/cxCalc.h"
#include "ui/editorset/cxImageComboBox.h"
#include "ui/editorset/cxListBox.h"
#include "ui/editorset/cxMRUEdit.h"

using benchgrowth::Report;
using benchgrowth::Since;

namespace {

struct TBenchScreen {
  TTestClock Clock;
  TClockScope ClockScope{Clock};
  std::unique_ptr<TForm> Form;
  TBenchScreen() {
    InitScreen(800, 600);
    InitNativeControls();
    Form = std::make_unique<TForm>(nullptr, 0);
    Form->SetBounds(0, 0, 500, 500);
    Form->Show();
    ProcessMessages();
  }
  ~TBenchScreen() {
    Form.reset();
    cxFinalizeEdit();
    cxFinalizeContainer();
    cxFinalizeControls();
    ShutdownScreen();
  }
};

// ---- List box ---------------------------------------------------------------------------------------------------

void BM_ListBox(benchmark::State& state) {
  const int64_t N = state.range(0);
  for (auto _ : state) {
    TBenchScreen S;
    auto* L = new TcxListBox(S.Form.get());
    L->SetParent(S.Form.get());
    L->SetBounds(10, 10, 200, 300);
    auto Start = std::chrono::steady_clock::now();
    TStrings* Items = L->GetInnerListBox()->Items();
    Items->BeginUpdate();
    for (int64_t I = 0; I < N; ++I) Items->Add("item " + std::to_string(I));
    Items->EndUpdate();
    Report(state, "list box: add in an update, per item", Since(Start) / double(N));
    constexpr int Repeats = 100;
    Start = std::chrono::steady_clock::now();
    for (int I = 0; I < Repeats; ++I) {
      L->SetIntegralHeight(false);
      L->SetBounds(10, 10, 200, 301 + I % 7);
      L->SetIntegralHeight(true);
    }
    Report(state, "list box: integral height", Since(Start) / Repeats);
    TWinControl* Inner = L->GetInnerListBox();
    Start = std::chrono::steady_clock::now();
    for (int I = 0; I < Repeats; ++I) {
      SendMessage(Inner->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
      UpdateWindow(Inner->Handle());
    }
    Report(state, "list box: page down and paint the rows", Since(Start) / Repeats);
  }
}

// ---- Image combo box ----------------------------------------------------------------------------------------

void FillImageCombo(TcxCustomImageComboBoxProperties* P, int64_t N) {
  P->Items()->BeginUpdate();
  for (int64_t I = 0; I < N; ++I) {
    TcxImageComboBoxItem* Item = P->Items()->Add();
    Item->SetDescription("Item " + std::to_string(I));
    Item->SetValue(Variant(int(I)));
  }
  P->Items()->EndUpdate();
}

void BM_ImageCombo(benchmark::State& state) {
  const int64_t N = state.range(0);
  for (auto _ : state) {
    TBenchScreen S;
    auto* E = new TcxImageComboBox(S.Form.get());
    E->SetParent(S.Form.get());
    E->SetBounds(10, 10, 160, 21);
    FillImageCombo(E->Properties(), N);
    E->SetEditValue(Variant(int(N - 1)));
    E->SetFocus();
    ProcessMessages();
    auto Start = std::chrono::steady_clock::now();
    E->SetDroppedDown(true);
    ProcessMessages();
    Report(state, "image combo: open the list", Since(Start));
    E->SetDroppedDown(false);
    ProcessMessages();
    // Again: the widest description and the rows were measured at the first opening.
    Start = std::chrono::steady_clock::now();
    E->SetDroppedDown(true);
    ProcessMessages();
    Report(state, "image combo: open the list again", Since(Start));
    E->SetDroppedDown(false);
    ProcessMessages();
    TcxCustomImageComboBoxProperties* P = E->Properties();
    constexpr int Repeats = 1000;
    const Variant Last(int(N - 1));
    const String LastText = "Item " + std::to_string(N - 1);
    // The first lookups build the indexes (once per change of the items): not timed here.
    int Found = P->FindItemByValue(Last) + P->FindItemByText(LastText);
    Start = std::chrono::steady_clock::now();
    for (int I = 0; I < Repeats; ++I) Found += P->FindItemByValue(Last);
    Report(state, "image combo: find the last by value", Since(Start) / Repeats);
    Start = std::chrono::steady_clock::now();
    for (int I = 0; I < Repeats; ++I) Found += P->FindItemByText(LastText);
    Report(state, "image combo: find the last by text", Since(Start) / Repeats);
    // Typing its description searches the list from the current item.
    E->SetFocus();
    E->SetEditValue(Variant(0));
    ProcessMessages();
    Start = std::chrono::steady_clock::now();
    String Text = LastText, Tail;
    E->LookupData()->LocateText(Text, Tail, false, false);
    Report(state, "image combo: locate the last by typed text", Since(Start));
    // The prefix index alone: a prefix all items share, searched from the last item on.
    Start = std::chrono::steady_clock::now();
    for (int I = 0; I < Repeats; ++I) Found += P->FindItemByPrefix("item", int(N - 1));
    Report(state, "image combo: find the last by a shared prefix", Since(Start) / Repeats);
    benchmark::DoNotOptimize(Found);
  }
}

void BM_ImageComboCells(benchmark::State& state) {
  const int64_t N = state.range(0);
  TTestClock Clock;
  TClockScope ClockScope(Clock);
  InitScreen(800, 600);
  {
    TcxImageComboBoxProperties P(nullptr);
    FillImageCombo(&P, N);
    TBitmap Target(240, 600);
    TcxCanvas Canvas(Target.Canvas());
    TcxEditStyle Style(nullptr, false);
    std::unique_ptr<TcxCustomEditViewData> Data = P.CreateViewData(&Style, true);
    TcxImageComboBoxViewInfo View;
    constexpr int Cells = 100000;
    for (auto _ : state) {
      const auto Start = std::chrono::steady_clock::now();
      for (int I = 0; I < Cells; ++I) {
        const int Y = (I % 33) * 18;
        Data->EditValueToDrawValue(Canvas, Variant(int(N - 1 - I % 17)), &View);
        Data->CalculateAtOrigin(Canvas, TRect{0, Y, 120, Y + 18}, false, &View);
        View.PaintAtOrigin(Canvas);
      }
      Report(state, "image combo: lay out and paint a cell", Since(Start) / Cells);
    }
  }
  ShutdownScreen();
}

// ---- MRU editor ------------------------------------------------------------------------------------------------

void BM_MRUCommits(benchmark::State& state) {
  const int64_t N = state.range(0);
  for (auto _ : state) {
    TBenchScreen S;
    auto* E = new TcxMRUEdit(S.Form.get());
    E->SetParent(S.Form.get());
    E->SetBounds(10, 10, 160, 21);
    E->Properties()->SetMaxItemCount(1000);
    const auto Start = std::chrono::steady_clock::now();
    // Two of three commits are new texts, one a known text from the list.
    for (int64_t I = 0; I < N; ++I) E->AddMRUItem("text " + std::to_string(I % 3 == 2 ? I - 500 : I));
    Report(state, "MRU: commit at MaxItemCount 1 000", Since(Start) / double(N));
  }
}

// ---- Calculator ------------------------------------------------------------------------------------------------

void BM_CalculatorPresses(benchmark::State& state) {
  const int64_t N = state.range(0);
  const int Keys[] = {cbNum0 + 2, cbNum0, cbNum0, cbAdd, cbNum0 + 1, cbNum0, cbPercent, cbMS, cbClear, cbMR,
                      cbMul,      cbNum0 + 3, cbEqual, cbSqrt, cbRev, cbSign, cbBack, cbCancelEntry};
  for (auto _ : state) {
    TcxCalculatorEngine E;
    E.SetBeepOnError(false);
    const auto Start = std::chrono::steady_clock::now();
    for (int64_t I = 0; I < N; ++I) E.PressButton(Keys[I % int64_t(std::size(Keys))]);
    Report(state, "calculator: a key press", Since(Start) / double(N));
    benchmark::DoNotOptimize(E.Memory());
  }
}

void Args(benchmark::internal::Benchmark* B) { B->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1); }
void PressArgs(benchmark::internal::Benchmark* B) {
  B->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(BM_ListBox)->Apply(Args);
BENCHMARK(BM_ImageCombo)->Apply(Args);
BENCHMARK(BM_ImageComboCells)->Apply(Args);
BENCHMARK(BM_MRUCommits)->Apply(Args);
BENCHMARK(BM_CalculatorPresses)->Apply(PressArgs);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchgrowth::PrintGrowthTable("10 000 (presses 100 000)", "100 000 (presses 1 000 000)");
  benchmark::Shutdown();
  return 0;
}
