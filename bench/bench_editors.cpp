// The editor framework at 10 000 and 100 000: cells of a column laid out with one view info
// (CalculateAtOrigin) and painted at their origins (PaintAtOrigin), the size editors need for
// that many values (MeasureEditSize through one view data), settings objects created and freed
// with their default values providers (each its own, and one shared by all), and the solid brush
// cache asked for 100 and for 1 000 colours in turn (more colours than it keeps).
//
// Each benchmark reports "ns_per_op"; the table at the end gives the growth of the time per
// operation from the smaller count to the larger (1 means it does not grow with the count).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchGrowth.h"
#include "BenchScreen.h"
#include "platform/vcl/Graphics.h"
#include "ui/editors/cxEdit.h"
#include "ui/editors/cxEditPaintUtils.h"
#include "ui/editors/cxEditUtils.h"

namespace {

using benchgrowth::Report;
using benchgrowth::Since;

// The screen, and the editors' shared objects let go before the suite's.
struct TScreenScope : benchscreen::TScreenScope {
  ~TScreenScope() {
    cxFinalizeEdit();
    cxFinalizeEditPaintUtils();
    cxFinalizeEditUtils();
  }
};

// A view data whose content is its value's text, as a text editor's is.
class TTextViewData : public TcxCustomEditViewData {
public:
  using TcxCustomEditViewData::TcxCustomEditViewData;
  void EditValueToDisplayText(const Variant& AEditValue, String& AText) override { AText = VarToStr(AEditValue); }
  void GetContentSize(TcxCanvas& ACanvas, const Variant& AEditValue, TSize& ASize,
                      const TcxEditSizeProperties&) override {
    const String Text = ValueToDisplayText(AEditValue);
    ASize = TSize{ACanvas.TextWidth(Text), ACanvas.TextHeight("Zg")};
  }
};

class TTextProperties : public TcxCustomEditProperties {
  BX_CLASS(TTextProperties, TcxCustomEditProperties)
public:
  explicit TTextProperties(TPersistent* AOwner) : TcxCustomEditProperties(AOwner) {}
  TcxCustomEditViewDataClass GetViewDataClass() override { return cxEditViewDataClass<TTextViewData>(); }
};

// A column's settings: a frame and an ellipsis button, as the property grid's editors have.
struct TColumn {
  TScreenScope Screen;
  TTextProperties Properties{nullptr};
  TcxEditStyle Style{nullptr, false};
  std::unique_ptr<TcxCustomEditViewData> Data;
  TcxCustomEditViewInfo ViewInfo;
  explicit TColumn(bool AInplace) {
    Properties.Buttons()->Add()->SetKind(bkEllipsis);
    Style.SetBorderStyle(ebsSingle);
    Style.SetTransparentBorder(false);
    Data = Properties.CreateViewData(&Style, AInplace);
  }
};

constexpr int CellW = 100, CellH = 20, Columns = 8, Rows = 30;

TRect CellRect(int64_t I) {
  const int Col = int(I % Columns), Row = int(I / Columns % Rows);
  return TRect{Col * CellW, Row * CellH, (Col + 1) * CellW, (Row + 1) * CellH};
}

void BM_CalculateAtOrigin(benchmark::State& state) {
  const int64_t N = state.range(0);
  TColumn C(true);
  TcxCanvas& Canvas = GetContainerScreenCanvas();
  for (auto _ : state) {
    const auto Start = std::chrono::steady_clock::now();
    for (int64_t I = 0; I < N; ++I) C.Data->CalculateAtOrigin(Canvas, CellRect(I), false, &C.ViewInfo);
    Report(state, "view info: calculate one cell at its origin", Since(Start) / double(N));
  }
}

void BM_PaintAtOrigin(benchmark::State& state) {
  const int64_t N = state.range(0);
  TColumn C(true);
  TBitmap Bitmap(Columns * CellW, Rows * CellH);
  TcxCanvas Canvas(Bitmap.Canvas());
  for (auto _ : state) {
    const auto Start = std::chrono::steady_clock::now();
    for (int64_t I = 0; I < N; ++I) {
      C.Data->CalculateAtOrigin(Canvas, CellRect(I), false, &C.ViewInfo);
      C.ViewInfo.PaintAtOrigin(Canvas);
    }
    Report(state, "view info: calculate and paint one cell", Since(Start) / double(N));
  }
}

void BM_MeasureEditSize(benchmark::State& state) {
  const int64_t N = state.range(0);
  TColumn C(false);
  std::vector<Variant> Values;
  Values.reserve(size_t(N));
  for (int64_t I = 0; I < N; ++I) Values.emplace_back("value " + std::to_string(I));
  TcxCanvas& Canvas = GetContainerScreenCanvas();
  TcxEditSizeProperties Limit;
  Limit.Width = 150;
  for (auto _ : state) {
    TSize Size{0, 0};
    const auto Start = std::chrono::steady_clock::now();
    for (const Variant& V : Values) {
      C.Data->MeasureEditSize(Canvas, V, Size, Limit);
      benchmark::DoNotOptimize(Size);
    }
    Report(state, "view data: measure one value", Since(Start) / double(N));
  }
}

// AShared: one provider for all settings objects instead of one each. The objects are freed in
// the order they were made.
void BM_PropertiesLifetime(benchmark::State& state, bool AShared) {
  const int64_t N = state.range(0);
  TScreenScope Screen;
  for (auto _ : state) {
    std::vector<std::unique_ptr<TcxCustomEditDefaultValuesProvider>> Providers;
    std::vector<std::unique_ptr<TTextProperties>> Properties;
    Providers.reserve(size_t(N));
    Properties.reserve(size_t(N));
    const auto Start = std::chrono::steady_clock::now();
    if (AShared) Providers.push_back(std::make_unique<TcxCustomEditDefaultValuesProvider>());
    for (int64_t I = 0; I < N; ++I) {
      if (!AShared) Providers.push_back(std::make_unique<TcxCustomEditDefaultValuesProvider>());
      Properties.push_back(std::make_unique<TTextProperties>(nullptr));
      Properties.back()->AssignDefaultValuesProvider(Providers.back().get());
    }
    for (auto It = Properties.rbegin(); It != Properties.rend(); ++It) It->reset();
    Providers.clear();
    Report(state,
           AShared ? "settings: create and free one, a shared provider" : "settings: create and free one, own provider",
           Since(Start) / double(N));
  }
}

// Asks the cache for 100 000 brushes of AColors colours in turn.
void BM_BrushCache(benchmark::State& state) {
  const int64_t Colours = state.range(0);
  TScreenScope Screen;
  constexpr int Lookups = 100000;
  for (auto _ : state) {
    const auto Start = std::chrono::steady_clock::now();
    for (int I = 0; I < Lookups; ++I) benchmark::DoNotOptimize(GetSolidBrush(TColor(0x010203 * (I % Colours) + 64)));
    Report(state, "brush cache: one lookup (100 / 1 000 colours)", Since(Start) / Lookups);
  }
}

void Args(benchmark::internal::Benchmark* B) { B->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3); }

BENCHMARK(BM_CalculateAtOrigin)->Apply(Args);
BENCHMARK(BM_PaintAtOrigin)->Apply(Args);
BENCHMARK(BM_MeasureEditSize)->Apply(Args);
BENCHMARK_CAPTURE(BM_PropertiesLifetime, own, false)->Apply(Args);
BENCHMARK_CAPTURE(BM_PropertiesLifetime, shared, true)->Apply(Args);
BENCHMARK(BM_BrushCache)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchgrowth::PrintGrowthTable("smaller", "larger");
  benchmark::Shutdown();
  return 0;
}
