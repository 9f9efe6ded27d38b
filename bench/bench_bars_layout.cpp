// A bar of 10 000 and 100 000 links saved to and loaded from the settings store and an INI
// file, and a new item named among as many items. Each walks the links or items once (the
// stores find keys, sections and items through indexes), so the time grows by about 10 from
// 10 000 to 100 000.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BenchGrowthReporter.h"

#include "platform/controls/NativeControls.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Screen.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarNameDialogs.h"
#include "ui/bars/dxBarUnit.h"

namespace {

const char* const kPath = "Software\\Brelvox\\LayoutBench";
const char* const kIni = "layout-bench.ini";

struct TLayoutFixture {
  std::unique_ptr<TUserConfigDirScope> Config;
  std::unique_ptr<TForm> Form;
  TdxBarManager* Manager = nullptr;
  TdxBar* Bar = nullptr;

  explicit TLayoutFixture(int ACount) {
    static bool Started = false;
    if (!Started) {
      InitScreen(1024, 768);
      InitNativeControls();
      Started = true;
    }
    const std::string dir = std::filesystem::temp_directory_path().string() + "/brelvox-bench-layout";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Config = std::make_unique<TUserConfigDirScope>(dir);
    Form = std::make_unique<TForm>(nullptr, 0);
    Form->SetName("BenchForm");
    Manager = new TdxBarManager(Form.get());
    Manager->SetName("dxBarManager1");
    Bar = Manager->Bars()->Add();
    Bar->SetCaption("Big");
    TdxBarItemLinks* links = Bar->ItemLinks();
    links->BeginUpdate();
    for (int i = 0; i < ACount; ++i) {
      // Items without an owner join the manager (an owner form would tell every sibling of each new one).
      auto* b = new TdxBarButton(nullptr);
      b->SetName("dxBarButton" + std::to_string(i + 1));
      links->AddItem(b);
    }
    links->EndUpdate();
  }
  ~TLayoutFixture() {
    Form.reset();
    Config.reset();
  }
};

void BM_SaveToRegistry(benchmark::State& state) {
  TLayoutFixture F(int(state.range(0)));
  for (auto _ : state) F.Manager->SaveLayoutToRegistry(kPath);
}

void BM_LoadFromRegistry(benchmark::State& state) {
  TLayoutFixture F(int(state.range(0)));
  F.Manager->SaveLayoutToRegistry(kPath);
  for (auto _ : state) F.Manager->LoadLayoutFromRegistry(kPath);
}

void BM_SaveToIniFile(benchmark::State& state) {
  TLayoutFixture F(int(state.range(0)));
  for (auto _ : state) F.Manager->SaveLayoutToIniFile(kIni);
}

void BM_LoadFromIniFile(benchmark::State& state) {
  TLayoutFixture F(int(state.range(0)));
  F.Manager->SaveLayoutToIniFile(kIni);
  for (auto _ : state) F.Manager->LoadLayoutFromIniFile(kIni);
}

void BM_NewItemName(benchmark::State& state) {
  TLayoutFixture F(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(dxBarNewItemName(F.Manager, "TdxBarButton"));
}

BENCHMARK(BM_SaveToRegistry)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromRegistry)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveToIniFile)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromIniFile)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewItemName)->Arg(10000)->Arg(100000)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TBenchGrowthReporter Reporter("10000", "100000", "time(100 000 links) / time(10 000 links)");
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  dxBarFinalize();
  benchmark::Shutdown();
  return 0;
}
