// The bar manager's windows at 10 000 and 100 000 links: a bar and a sub-item with that many
// buttons. Making the controls, the single-line and multi-line layout of the toolbar, opening the
// sub-menu (again, after an edit of its last link, again while it shows only its most used
// links, and after a use changed the recent split), End in it, painting the menu and the
// toolbar. The links themselves are measured in bench_bars_links.
//
// At the end a table gives, per operation, time(100 000) / time(10 000): about 10 for the work
// that must see every link, about 1 for what costs only what is on screen.

#include <benchmark/benchmark.h>


#include "BenchBarsFixture.h"
#include "BenchGrowthReporter.h"

#include "platform/vcl/Menus.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarUnit.h"

namespace {

using benchbars::TFixture;

void BM_MakeControls(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  TdxBarControl* c = F.Bar->Control();
  for (auto _ : state) {
    c->DestroyControls();
    c->CreateControls();
  }
}

void BM_LayoutSingleLine(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  for (auto _ : state) F.Bar->Control()->Rebuild();
}

void BM_LayoutMultiLine(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  F.Bar->SetMultiLine(true);
  for (auto _ : state) F.Bar->Control()->Rebuild();
}

void BM_OpenMenu(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  TdxBarControl* bar = F.Bar->Control();
  for (auto _ : state) {
    auto* menu = static_cast<TdxBarSubMenuControl*>(F.Sub->ItemLinks()->CreateBarControl());
    menu->SetParentBar(bar);
    menu->ShowAnimated();
    state.PauseTiming();
    menu->CloseMenu();
    ProcessMessages();
    state.ResumeTiming();
  }
}

// An edit of the last link before each opening: the opening finds the menu's containers and
// the links that follow actions without walking the other links.
void BM_OpenMenuAfterEdit(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  TdxBarControl* bar = F.Bar->Control();
  TdxBarItemLink* last = F.Last();
  for (auto _ : state) {
    state.PauseTiming();
    last->SetBeginGroup(!last->StoredBeginGroup());
    state.ResumeTiming();
    auto* menu = static_cast<TdxBarSubMenuControl*>(F.Links()->CreateBarControl());
    menu->SetParentBar(bar);
    menu->ShowAnimated();
    state.PauseTiming();
    menu->CloseMenu();
    ProcessMessages();
    state.ResumeTiming();
  }
}

// A use of a link changes the recent split: the next opening measures the use counts again.
void BM_OpenMenuAfterUse(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  TdxBarControl* bar = F.Bar->Control();
  TdxBarItemLinks* links = F.Sub->ItemLinks();
  for (auto _ : state) {
    state.PauseTiming();
    links->Items(links->Count() / 2)->SetUseCount(links->Items(links->Count() / 2)->UseCount());
    state.ResumeTiming();
    auto* menu = static_cast<TdxBarSubMenuControl*>(links->CreateBarControl());
    menu->SetParentBar(bar);
    menu->ShowAnimated();
    state.PauseTiming();
    menu->CloseMenu();
    ProcessMessages();
    state.ResumeTiming();
  }
}

// A personalized menu that shows only its most used links: opening and closing it again, with
// the uses unchanged, costs what it shows.
void BM_OpenCollapsedMenu(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  TdxBarControl* bar = F.Bar->Control();
  TdxBarItemLinks* links = F.Sub->ItemLinks();
  F.Manager->SetMenusShowRecentItemsFirst(true);
  for (int i = 0; i < 20; ++i) {
    TdxBarItemLink* link = links->Items(i * (links->Count() / 20));
    link->RegisterUse(true);
    link->SetUseCount(100);
  }
  for (auto _ : state) {
    auto* menu = static_cast<TdxBarSubMenuControl*>(links->CreateBarControl());
    menu->SetParentBar(bar);
    menu->ShowAnimated();
    if (links->VisibleItemCount() != 20) state.SkipWithError("the menu is not collapsed");
    menu->CloseMenu();
    state.PauseTiming();
    ProcessMessages();
    state.ResumeTiming();
  }
}

void BM_MenuEnd(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  auto* menu = static_cast<TdxBarSubMenuControl*>(F.Sub->ItemLinks()->CreateBarControl());
  menu->ShowAnimated();
  for (auto _ : state) {
    SendMessage(menu->Handle(), WM_KEYDOWN, VK_END, 0);
    SendMessage(menu->Handle(), WM_KEYDOWN, VK_HOME, 0);
  }
  menu->CloseMenu();
}

void BM_PaintMenu(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  auto* menu = static_cast<TdxBarSubMenuControl*>(F.Sub->ItemLinks()->CreateBarControl());
  menu->ShowAnimated();
  for (auto _ : state) {
    menu->Invalidate();
    menu->Update();
  }
  menu->CloseMenu();
}

void BM_PaintToolbar(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  for (auto _ : state) {
    F.Bar->Control()->Invalidate();
    F.Bar->Control()->Update();
  }
}

#define BX_BARS_BENCH(Name) BENCHMARK(Name)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_MakeControls)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutSingleLine)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutMultiLine)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMenu)->Arg(10000)->Arg(100000)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMenuAfterEdit)->Arg(10000)->Arg(100000)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMenuAfterUse)->Arg(10000)->Arg(100000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCollapsedMenu)->Arg(10000)->Arg(100000)->Iterations(300)->Unit(benchmark::kMillisecond);
BX_BARS_BENCH(BM_MenuEnd);
BX_BARS_BENCH(BM_PaintMenu);
BX_BARS_BENCH(BM_PaintToolbar);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TBenchGrowthReporter Reporter("10000", "100000", "time(100 000 links) / time(10 000 links)");
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  dxBarFinalize();
  benchmark::Shutdown();
  return 0;
}
