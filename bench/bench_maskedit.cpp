// The masked editors at 10 000 and 100 000: vertex cells formatted through one cached
// regular-expression mode (as grid cells are, unfocused and focused), spin steps, and a memo
// given that many lines one by one and then scrolled to its end.
//
// Each benchmark reports "ns_per_op"; the table at the end gives the growth of the time per
// operation from 10 000 to 100 000 (1 means it does not grow with the count).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/controls/NativeControls.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Lists.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Screen.h"
#include "ui/editors/cxMaskEdit.h"
#include "ui/editors/cxMaskEditModes.h"
#include "ui/editors/cxMemo.h"
#include "ui/editors/cxSpinEdit.h"

namespace {

std::map<std::string, std::map<int64_t, double>>& Results() {
  static std::map<std::string, std::map<int64_t, double>> R;
  return R;
}

void Report(benchmark::State& state, const std::string& AName, double ANsPerOp) {
  state.counters["ns_per_op"] = ANsPerOp;
  auto& Best = Results()[AName][state.range(0)];
  if (Best == 0 || ANsPerOp < Best) Best = ANsPerOp;
}

double NsSince(std::chrono::steady_clock::time_point AStart) {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - AStart).count();
}

// A mode without editor: what the settings keep for grid cells.
class TCellSettings : public IcxMaskEditModeProperties {
public:
  Byte GetMaskCharCase() const override { return 0; }
  Byte GetMaskEchoMode() const override { return 0; }
  bool GetIgnoreMaskBlank() const override { return false; }
  bool GetCaseInsensitive() const override { return true; }
  bool GetMaskBeepOnError() const override { return false; }
  String FormatMaskedValue(const Variant& AEditValue, bool) override { return VarToStr(AEditValue); }
};

std::vector<String> VertexTexts(int64_t ACount) {
  std::mt19937 rng(7);
  std::vector<String> result;
  result.reserve(size_t(ACount));
  for (int64_t i = 0; i < ACount; ++i)
    result.push_back((rng() % 2 ? "-" : "") + std::to_string(rng() % 180) + "." + std::to_string(rng() % 10000000));
  return result;
}

void BM_FormatVertexCells(benchmark::State& state, bool AFocused, const char* AName) {
  const std::vector<String> texts = VertexTexts(state.range(0));
  TCellSettings settings;
  TcxMaskEditRegExprMode mode(nullptr, &settings);
  mode.CompileMask("[-]{0,1}[0-9]{0,3}[.]{0,1}[0-9]{0,13}");
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    size_t chars = 0;
    for (const String& t : texts) chars += mode.ConformValueText(t, AFocused).size();
    benchmark::DoNotOptimize(chars);
    Report(state, AName, NsSince(start) / double(texts.size()));
  }
}

void BM_SpinSteps(benchmark::State& state) {
  TcxSpinStepRules rules;
  rules.ValueType = vtFloat;
  rules.MinValue = Variant(0.0);
  rules.MaxValue = Variant(360.0);
  rules.CircularMode = 2;
  rules.Increment = 0.5;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Variant v(0.0);
    for (int64_t i = 0; i < state.range(0); ++i) cxSpinNextValue(v, i % 7 == 0 ? sdFastDown : sdUp, rules, v);
    benchmark::DoNotOptimize(v);
    Report(state, "spin: one step", NsSince(start) / double(state.range(0)));
  }
}

void BM_MemoLines(benchmark::State& state) {
  TTestClock clock;
  TClockScope clockScope(clock);
  InitScreen(800, 600);
  InitNativeControls();
  for (auto _ : state) {
    auto form = std::make_unique<TForm>(nullptr, 0);
    form->SetBounds(0, 0, 600, 400);
    auto* memo = new TMemo(form.get());
    memo->SetParent(form.get());
    memo->SetBounds(0, 0, 580, 380);
    memo->SetScrollBars(ssVertical);
    memo->SetReadOnly(true);
    form->Show();
    const auto start = std::chrono::steady_clock::now();
    for (int64_t i = 0; i < state.range(0); ++i)
      memo->Lines()->Add("Building tile " + std::to_string(i) + ": 1234 vertices written");
    Report(state, "memo: add a line", NsSince(start) / double(state.range(0)));
    const auto scrollStart = std::chrono::steady_clock::now();
    SendMessage(memo->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
    Application().ProcessMessages();
    Report(state, "memo: scroll to the end (whole)", NsSince(scrollStart));
    form.reset();
  }
  ShutdownScreen();
}

// The same through the mask editor's settings, as a grid asks them for its cells.
void BM_MaskPropertiesCells(benchmark::State& state) {
  const std::vector<String> texts = VertexTexts(state.range(0));
  TcxMaskEditProperties properties(nullptr);
  properties.SetMaskKind(emkRegExpr);
  properties.SetEditMask("[-]{0,1}[0-9]{0,3}[.]{0,1}[0-9]{0,13}");
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    size_t chars = 0;
    String text;
    for (const String& t : texts) {
      properties.GetValueDisplayText(Variant(t), text);
      chars += text.size();
    }
    benchmark::DoNotOptimize(chars);
    Report(state, "vertex cell: mask settings display text", NsSince(start) / double(texts.size()));
  }
}

// The memo editor given lines one by one (its value follows the text only when read), then read
// once and scrolled to its end.
void BM_CxMemoLines(benchmark::State& state) {
  TTestClock clock;
  TClockScope clockScope(clock);
  InitScreen(800, 600);
  InitNativeControls();
  for (auto _ : state) {
    auto form = std::make_unique<TForm>(nullptr, 0);
    form->SetBounds(0, 0, 600, 400);
    auto* memo = new TcxMemo(form.get());
    memo->SetParent(form.get());
    memo->SetBounds(0, 0, 580, 380);
    memo->Properties()->SetScrollBars(ssVertical);
    memo->Properties()->SetReadOnly(true);
    form->Show();
    const auto start = std::chrono::steady_clock::now();
    for (int64_t i = 0; i < state.range(0); ++i)
      memo->Lines()->Add("Building tile " + std::to_string(i) + ": 1234 vertices written");
    Report(state, "memo editor: add a line", NsSince(start) / double(state.range(0)));
    const auto readStart = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(VarToStr(memo->EditValue()).size());
    SendMessage(memo->InnerMemo()->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
    Application().ProcessMessages();
    Report(state, "memo editor: read the value, scroll to the end (whole)", NsSince(readStart));
    form.reset();
  }
  ShutdownScreen();
}

void Args(benchmark::internal::Benchmark* B) { B->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3); }

BENCHMARK_CAPTURE(BM_FormatVertexCells, unfocused, false, "vertex cell: format unfocused")->Apply(Args);
BENCHMARK_CAPTURE(BM_FormatVertexCells, focused, true, "vertex cell: format focused")->Apply(Args);
BENCHMARK(BM_SpinSteps)->Apply(Args);
BENCHMARK(BM_MemoLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MaskPropertiesCells)->Apply(Args);
BENCHMARK(BM_CxMemoLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\n%-50s %14s %14s %8s\n", "ns per operation", "10 000", "100 000", "growth");
  for (const auto& [Name, ByCount] : Results()) {
    const double A = ByCount.count(10000) ? ByCount.at(10000) : 0, B = ByCount.count(100000) ? ByCount.at(100000) : 0;
    std::printf("%-50s %14.1f %14.1f %8.2f\n", Name.c_str(), A, B, A > 0 ? B / A : 0.0);
  }
  benchmark::Shutdown();
  return 0;
}
