// The text editor at 10 000 and 100 000: lookup items (locating the last item's prefix, Page Down
// from the first item to the last, preparing the list window), grid cells calculated and painted
// through one view info (single-line and wrapping), and text settings objects made and freed
// (each one registers with the format controller).
//
// Each benchmark reports "ns_per_op"; the table at the end gives the growth of the time per
// operation from 10 000 to 100 000 (1 means it does not grow with the count).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/NativeControls.h"
#include "platform/rtl/Clock.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Screen.h"
#include "ui/editors/cxTextEdit.h"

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

double Since(std::chrono::steady_clock::time_point AStart) {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - AStart).count();
}

struct TTextScreenScope {
  TTestClock Clock;
  TClockScope ClockScope{Clock};
  TTextScreenScope() {
    InitScreen(800, 600);
    InitNativeControls();
  }
  ~TTextScreenScope() {
    cxFinalizeEdit();
    cxFinalizeContainer();
    cxFinalizeControls();
    ShutdownScreen();
  }
};

// A list editor with its list window, as the drop-down editors have.
class TBenchListData : public TcxCustomTextEditLookupData {
  BX_CLASS(TBenchListData, TcxCustomTextEditLookupData)
public:
  using TcxCustomTextEditLookupData::TcxCustomTextEditLookupData;
  TListFactory GetListClass() override {
    return [](TComponent* AOwner) -> TcxCustomEditListBox* { return new TcxCustomEditListBox(AOwner); };
  }
};

class TBenchListProperties : public TcxTextEditProperties {
  BX_CLASS(TBenchListProperties, TcxTextEditProperties)
public:
  using TcxTextEditProperties::TcxTextEditProperties;
  TLookupDataFactory GetLookupDataClass() override {
    return [](TcxCustomTextEdit* AEdit) -> TcxCustomTextEditLookupData* { return new TBenchListData(AEdit); };
  }
};

class TBenchListEdit : public TcxTextEdit {
  BX_CLASS(TBenchListEdit, TcxTextEdit)
public:
  explicit TBenchListEdit(TComponent* AOwner) : TcxTextEdit(AOwner) {
    UpdateEditorClasses();
    HandlePropertiesChanged(Properties());
  }
  TClass GetPropertiesClass() override { return TBenchListProperties::StaticClass(); }
  bool CanChangeValueByLookup(bool) override { return true; }
};

struct TLookupFixture {
  TTextScreenScope Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr, 0);
  TBenchListEdit* Edit;
  explicit TLookupFixture(int64_t ACount) {
    Form->SetBounds(0, 0, 400, 400);
    Edit = new TBenchListEdit(Form.get());
    Edit->SetParent(Form.get());
    Form->Show();
    ProcessMessages();
    TStringList* Items = Edit->Properties()->LookupItems();
    Items->BeginUpdate();
    for (int64_t I = 0; I < ACount; ++I) Items->Add("item " + std::to_string(I));
    Items->EndUpdate();
  }
};

void BM_LocateLastPrefix(benchmark::State& state) {
  const int64_t N = state.range(0);
  TLookupFixture F(N);
  TcxCustomTextEditLookupData* L = F.Edit->LookupData();
  const String Last = "item " + std::to_string(N - 1);
  constexpr int Repeats = 20;
  for (auto _ : state) {
    const auto Start = std::chrono::steady_clock::now();
    for (int I = 0; I < Repeats; ++I) {
      String Text = Last, Tail;
      L->LocatePrefix(Text, Tail, false);
    }
    Report(state, "lookup: locate the last item's prefix", Since(Start) / Repeats);
  }
}

void BM_PageDownToTheEnd(benchmark::State& state) {
  const int64_t N = state.range(0);
  TLookupFixture F(N);
  TcxCustomTextEditLookupData* L = F.Edit->LookupData();
  for (auto _ : state) {
    L->SetKeyIndex(0);
    int64_t Steps = 0;
    const auto Start = std::chrono::steady_clock::now();
    while (L->CurrentKey() < N - 1) {
      L->MoveCurrentKey(lmPageDown, false);
      ++Steps;
    }
    Report(state, "lookup: one Page Down", Since(Start) / double(Steps));
  }
}

void BM_PrepareList(benchmark::State& state) {
  const int64_t N = state.range(0);
  for (auto _ : state) {
    TLookupFixture F(N);
    const auto Start = std::chrono::steady_clock::now();
    F.Edit->LookupData()->PrepareList(F.Form.get());
    Report(state, "lookup: prepare the list, per item", Since(Start) / double(N));
  }
}

// Cells of a grid column: one view info, calculated at each cell's rectangle and painted there.
void BM_PaintCells(benchmark::State& state, bool AWrapping, const char* AName) {
  const int64_t N = state.range(0);
  TTextScreenScope Screen;
  TBitmap Bitmap(200, 400);
  TcxCanvas Canvas(Bitmap.Canvas());
  TcxTextEditProperties Column(nullptr);
  TcxEditStyle Style(nullptr, false);
  std::unique_ptr<TcxCustomEditViewData> Data = Column.CreateViewData(&Style, true);
  Data->PaintOptions = AWrapping ? epoAutoHeight : epoShowEndEllipsis;
  TcxCustomTextEditViewInfo View;
  const int Height = AWrapping ? 40 : 18;
  for (auto _ : state) {
    const auto Start = std::chrono::steady_clock::now();
    for (int64_t I = 0; I < N; ++I) {
      const int Top = int(I % 8) * Height;
      Data->EditValueToDrawValue(Canvas, Variant("cell text number " + std::to_string(I) + " of the column"), &View);
      Data->CalculateAtOrigin(Canvas, TRect{0, Top, 120, Top + Height}, false, &View);
      View.PaintAtOrigin(Canvas);
    }
    Report(state, AName, Since(Start) / double(N));
  }
}

void BM_PropertiesLife(benchmark::State& state) {
  const int64_t N = state.range(0);
  TTextScreenScope Screen;
  for (auto _ : state) {
    std::vector<std::unique_ptr<TcxTextEditProperties>> All;
    All.reserve(size_t(N));
    const auto Start = std::chrono::steady_clock::now();
    for (int64_t I = 0; I < N; ++I) All.push_back(std::make_unique<TcxTextEditProperties>(nullptr));
    // Freed in creation order: each leaves the format controller's list from its front.
    for (auto& P : All) P.reset();
    Report(state, "properties: make and free one", Since(Start) / double(N));
  }
}

void Args(benchmark::internal::Benchmark* B) { B->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3); }

BENCHMARK(BM_LocateLastPrefix)->Apply(Args);
BENCHMARK(BM_PageDownToTheEnd)->Apply(Args);
BENCHMARK(BM_PrepareList)->Apply(Args);
BENCHMARK_CAPTURE(BM_PaintCells, single, false, "cells: calculate and paint a single-line cell")->Apply(Args);
BENCHMARK_CAPTURE(BM_PaintCells, wrapping, true, "cells: calculate and paint a wrapping cell")->Apply(Args);
BENCHMARK(BM_PropertiesLife)->Apply(Args);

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
