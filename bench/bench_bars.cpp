// The bar manager's windows at 10 000 and 100 000 links: a bar and a sub-item with that many
// buttons. The links themselves are measured in bench_bars_links.
//
// Work that must see every link: making the controls (a toolbar's window makes one for every
// available link) and the layout of a multi-line toolbar (it measures and places every link).
// Both are linear in the links they touch; their time grows by more than 10 because at 100 000
// the links and controls no longer stay in the processor's caches (bench_bars_links shows the
// same for a plain walk of every link). Neither runs for a key, a hover, a scroll or a paint:
// only a Rebuild, a resize or a change of the links lays a bar out.
//
// Work that costs what is on screen: the single-line layout, opening the sub-menu (again, after
// an edit of its last link, while it shows only its most used links, and after a use, collapsed
// and expanded: the recent split and each shown link's place in the recent order come from a
// tree kept as links are used), End in the menu, painting the menu and the toolbar, hovering
// over the toolbar (one line and many lines) and the menu, and Right and Left in menu mode on
// the toolbar (one line and many lines).
//
// At the end a table gives, per operation, time(100 000) / time(10 000): about 10 or more for
// the work that must see every link, about 1 for what costs only what is on screen.

#include <benchmark/benchmark.h>


#include "BenchBarsFixture.h"
#include "BenchGrowthReporter.h"

#include "platform/vcl/Menus.h"
#include "platform/win/Screen.h"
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
  // The first opening after the links were made sorts them into the tree over the recent order
  // once (a walk of every link, as making them was); the openings measured are the later ones.
  {
    auto* menu = static_cast<TdxBarSubMenuControl*>(F.Sub->ItemLinks()->CreateBarControl());
    menu->SetParentBar(bar);
    menu->ShowAnimated();
    menu->CloseMenu();
    ProcessMessages();
  }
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

// Opens and closes the sub-item's menu once: the first opening makes what the menu keeps over
// its links (the lookup index, the tree over the recent order).
void OpenOnce(TFixture& F) {
  auto* menu = static_cast<TdxBarSubMenuControl*>(F.Links()->CreateBarControl());
  menu->SetParentBar(F.Bar->Control());
  menu->ShowAnimated();
  menu->CloseMenu();
  ProcessMessages();
}

// A real use of a link (front of the recent order, one more use) before each opening: the
// opening measures the recent split again, which the tree over the recent order answers in a
// descent. A different link each time, spread over the list.
void OpenAfterUses(benchmark::State& state, bool AExpanded) {
  TFixture F(int(state.range(0)));
  TdxBarControl* bar = F.Bar->Control();
  TdxBarItemLinks* links = F.Sub->ItemLinks();
  F.Manager->SetMenusShowRecentItemsFirst(true);
  // Twenty links used far more than the rest: the split shows them, the rest is rarely used.
  for (int i = 0; i < 20; ++i) {
    TdxBarItemLink* link = links->Items(i * (links->Count() / 20));
    link->RegisterUse(true);
    link->SetUseCount(1000);
  }
  OpenOnce(F);
  int next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    next = (next + 7919) % links->Count();
    links->Items(next)->RegisterUse(true);
    state.ResumeTiming();
    auto* menu = static_cast<TdxBarSubMenuControl*>(links->CreateBarControl());
    menu->SetParentBar(bar);
    // Expanded, the menu shows every link and draws those past the split as rarely used.
    menu->MenusExpanded = AExpanded;
    menu->ShowAnimated();
    menu->Update();
    state.PauseTiming();
    menu->CloseMenu();
    ProcessMessages();
    state.ResumeTiming();
  }
}

void BM_OpenMenuAfterUse(benchmark::State& state) { OpenAfterUses(state, false); }
void BM_OpenExpandedMenuAfterUse(benchmark::State& state) { OpenAfterUses(state, true); }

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

// The cursor goes from a button to the gap of the group separator before link 10 and back: each
// move finds the item under the cursor (none on the gap), changes the hot item and repaints it.
void HoverToolbar(benchmark::State& state, bool AMultiLine) {
  TFixture F(int(state.range(0)));
  if (AMultiLine) {
    F.Bar->SetMultiLine(true);
    ProcessMessages();
  }
  TdxBarControl* bar = F.Bar->Control();
  TdxBarItemLinks* links = F.Bar->ItemLinks();
  const TRect one = links->VisibleItems(1)->ItemRect(), ten = links->VisibleItems(10)->ItemRect();
  const TPoint onButton = bar->ClientToScreen(TPoint{(one.left + one.right) / 2, (one.top + one.bottom) / 2});
  const TPoint onGap = bar->ClientToScreen(TPoint{ten.left - 2, (ten.top + ten.bottom) / 2});
  for (auto _ : state) {
    InjectMouseMove(onButton.x, onButton.y);
    ProcessMessages();
    InjectMouseMove(onGap.x, onGap.y);
    ProcessMessages();
  }
  if (bar->SelectedControl() != nullptr) state.SkipWithError("the gap left an item hot");
}

void BM_HoverToolbar(benchmark::State& state) { HoverToolbar(state, false); }
void BM_HoverMultiLineToolbar(benchmark::State& state) { HoverToolbar(state, true); }

// Menu mode on the toolbar: Right and Left move the selection between its first buttons.
void ToolbarKeys(benchmark::State& state, bool AMultiLine) {
  TFixture F(int(state.range(0)));
  if (AMultiLine) {
    F.Bar->SetMultiLine(true);
    ProcessMessages();
  }
  TdxBarControl* bar = F.Bar->Control();
  bar->EnterMenuMode(F.Bar->ItemLinks()->VisibleItems(0)->Control());
  for (auto _ : state) {
    SendMessage(bar->Handle(), WM_KEYDOWN, VK_RIGHT, 0);
    SendMessage(bar->Handle(), WM_KEYDOWN, VK_LEFT, 0);
  }
  bar->CloseChain();
}

void BM_ToolbarKeys(benchmark::State& state) { ToolbarKeys(state, false); }
void BM_MultiLineToolbarKeys(benchmark::State& state) { ToolbarKeys(state, true); }

// The cursor goes between the second and the third link of the open menu.
void BM_HoverMenu(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  auto* menu = static_cast<TdxBarSubMenuControl*>(F.Sub->ItemLinks()->CreateBarControl());
  menu->ShowAnimated();
  ProcessMessages();
  auto centre = [&](int AIndex) {
    const TRect r = F.Links()->VisibleItems(AIndex)->ItemRect();
    return menu->ClientToScreen(TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  };
  const TPoint a = centre(1), b = centre(2);
  for (auto _ : state) {
    InjectMouseMove(a.x, a.y);
    ProcessMessages();
    InjectMouseMove(b.x, b.y);
    ProcessMessages();
  }
  menu->CloseMenu();
}

#define BX_BARS_BENCH(Name) BENCHMARK(Name)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_MakeControls)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutSingleLine)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutMultiLine)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMenu)->Arg(10000)->Arg(100000)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMenuAfterEdit)->Arg(10000)->Arg(100000)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMenuAfterUse)->Arg(10000)->Arg(100000)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenExpandedMenuAfterUse)->Arg(10000)->Arg(100000)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCollapsedMenu)->Arg(10000)->Arg(100000)->Iterations(300)->Unit(benchmark::kMillisecond);
BX_BARS_BENCH(BM_MenuEnd);
BX_BARS_BENCH(BM_PaintMenu);
BX_BARS_BENCH(BM_PaintToolbar);
BX_BARS_BENCH(BM_HoverToolbar);
BX_BARS_BENCH(BM_HoverMultiLineToolbar);
BX_BARS_BENCH(BM_ToolbarKeys);
BX_BARS_BENCH(BM_MultiLineToolbarKeys);
BX_BARS_BENCH(BM_HoverMenu);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TBenchGrowthReporter Reporter("10000", "100000", "time(100 000 links) / time(10 000 links)");
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  dxBarFinalize();
  benchmark::Shutdown();
  return 0;
}
