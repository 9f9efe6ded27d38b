// The check list box at 10 000 and 100 000 items: adding inside an update bracket (unsorted and
// sorted), adding one by one, encoding and decoding the states in each format, toggling the last
// item, and paging through the list painting the rows on screen.
//
// Each benchmark reports "ns_per_op"; the table at the end gives the growth of the time per
// operation from 10 000 to 100 000 (1 means it does not grow with the count).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchGrowth.h"
#include "platform/controls/NativeControls.h"
#include "platform/rtl/Clock.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Keys.h"
#include "platform/win/Screen.h"
#include "ui/editors/cxEdit.h"
#include "ui/editorset/cxCheckListBox.h"

using benchgrowth::Report;
using benchgrowth::Since;

namespace {

struct TListScreen {
  TTestClock Clock;
  TClockScope ClockScope{Clock};
  std::unique_ptr<TForm> Form;
  TcxCheckListBox* List = nullptr;
  TListScreen() {
    InitScreen(800, 600);
    InitNativeControls();
    Form = std::make_unique<TForm>(nullptr, 0);
    Form->SetBounds(0, 0, 400, 400);
    List = new TcxCheckListBox(Form.get());
    List->SetParent(Form.get());
    List->SetBounds(10, 10, 200, 300);
    Form->Show();
    ProcessMessages();
  }
  ~TListScreen() {
    Form.reset();
    cxFinalizeEdit();
    cxFinalizeContainer();
    cxFinalizeControls();
    ShutdownScreen();
  }
  void Fill(int64_t ACount, bool ASorted) {
    List->SetSorted(ASorted);
    TcxCheckListBoxItems* Items = List->Items();
    Items->BeginUpdate();
    for (int64_t I = 0; I < ACount; ++I) Items->Add()->SetText("item " + std::to_string((I * 7919) % ACount));
    Items->EndUpdate();
  }
};

void BM_AddInBracket(benchmark::State& state, bool ASorted, const char* AName) {
  const int64_t N = state.range(0);
  for (auto _ : state) {
    TListScreen S;
    const auto Start = std::chrono::steady_clock::now();
    S.Fill(N, ASorted);
    Report(state, AName, Since(Start) / double(N));
  }
}

void BM_AddOneByOne(benchmark::State& state) {
  const int64_t N = state.range(0);
  for (auto _ : state) {
    TListScreen S;
    const auto Start = std::chrono::steady_clock::now();
    for (int64_t I = 0; I < N; ++I) S.List->Items()->Add()->SetText("item " + std::to_string(I));
    Report(state, "add one item", Since(Start) / double(N));
  }
}

void BM_EncodeDecode(benchmark::State& state, TcxCheckStatesValueFormat AFormat, const char* AName) {
  const int64_t N = state.range(0);
  TListScreen S;
  S.Fill(N, false);
  S.List->SetEditValueFormat(AFormat);
  for (int64_t I = 0; I < N; I += 3) S.List->Items()->Items(int(I))->SetState(cbsChecked);
  for (auto _ : state) {
    const auto Start = std::chrono::steady_clock::now();
    // A state change, the value read (encoded), then written back (decoded).
    S.List->Items()->Items(0)->SetState(S.List->Items()->Items(0)->State() == cbsChecked ? cbsUnchecked : cbsChecked);
    const Variant Value = S.List->EditValue();
    S.List->SetEditValue(Value);
    Report(state, AName, Since(Start) / double(N));
  }
}

void BM_ToggleLast(benchmark::State& state) {
  const int64_t N = state.range(0);
  TListScreen S;
  S.Fill(N, false);
  TcxCustomInnerCheckListBox* Inner = S.List->InnerCheckListBox();
  constexpr int Repeats = 200;
  for (auto _ : state) {
    const auto Start = std::chrono::steady_clock::now();
    for (int I = 0; I < Repeats; ++I) Inner->ToggleItem(int(N - 1));
    Report(state, "toggle the last item", Since(Start) / Repeats);
  }
}

void BM_PageThrough(benchmark::State& state) {
  const int64_t N = state.range(0);
  TListScreen S;
  S.Fill(N, false);
  TcxCustomInnerCheckListBox* Inner = S.List->InnerCheckListBox();
  constexpr int Pages = 100;
  for (auto _ : state) {
    Inner->SetTopIndex(0);
    const auto Start = std::chrono::steady_clock::now();
    for (int I = 0; I < Pages; ++I) {
      SendMessage(Inner->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
      UpdateWindow(Inner->Handle());
    }
    Report(state, "page down and paint the rows", Since(Start) / Pages);
  }
}

void Args(benchmark::internal::Benchmark* B) { B->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2); }

BENCHMARK_CAPTURE(BM_AddInBracket, unsorted, false, "add in a bracket, per item")->Apply(Args);
BENCHMARK_CAPTURE(BM_AddInBracket, sorted, true, "add in a bracket sorted, per item")->Apply(Args);
BENCHMARK(BM_AddOneByOne)->Apply(Args);
BENCHMARK_CAPTURE(BM_EncodeDecode, integer, cvfInteger, "encode and decode integer, per item")->Apply(Args);
BENCHMARK_CAPTURE(BM_EncodeDecode, captions, cvfCaptions, "encode and decode captions, per item")->Apply(Args);
BENCHMARK_CAPTURE(BM_EncodeDecode, indices, cvfIndices, "encode and decode indices, per item")->Apply(Args);
BENCHMARK_CAPTURE(BM_EncodeDecode, states, cvfStatesString, "encode and decode states, per item")->Apply(Args);
BENCHMARK(BM_ToggleLast)->Apply(Args);
BENCHMARK(BM_PageThrough)->Apply(Args);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchgrowth::PrintGrowthTable("10 000", "100 000");
  benchmark::Shutdown();
  return 0;
}
