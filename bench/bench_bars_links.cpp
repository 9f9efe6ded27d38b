// The bar manager's item links at 10 000 and 100 000: a bar and a sub-item with that many
// buttons, every caption with an accelerator ("&Button n") and every tenth link beginning a
// group.
//
// Work that costs what one change or one key touches: Rebuild after an edit of the last link,
// adding and deleting a last link, the recent split kept from the last question and the one
// measured after a use (the tree over the recent order answers it in a descent), a shortcut no
// item has, an accelerator no caption has, the next link with an accelerator many captions
// share (on a menu and on a toolbar), a use of the last link, and the keyboard hook for one key
// while no menu is open. Work that must see every link: the whole Rebuild and the effective
// group start of every link; beside them the plain walk that reads one field of every link, the
// floor any pass over all links stands on (at 100 000 it grows by far more than 10: the links
// no longer stay in the processor's caches).
//
// At the end a table gives, per operation, the best pass at 10 000 and 100 000 links and their
// ratio: about 1 for the first group, about 10 for the second.

#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchBarsFixture.h"
#include "BenchGrowth.h"

#include "platform/vcl/Menus.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarUnit.h"

namespace {

// Runs ABody AReps times as one pass and reports the time per call; the growth table keeps the
// best pass of each operation (the least disturbed by other work on the machine).
template <class F>
void TimedReps(benchmark::State& state, const char* AName, int AReps, F ABody) {
  const auto Start = std::chrono::steady_clock::now();
  for (int i = 0; i < AReps; ++i) ABody();
  benchgrowth::Report(state, AName, benchgrowth::Since(Start) / AReps);
}

// Every caption with an accelerator, the menu's links in groups as the toolbar's.
struct TLinksFixture : benchbars::TFixture {
  explicit TLinksFixture(int ACount) : TFixture(ACount, {"&Button ", true}) {}
};

void BM_Rebuild(benchmark::State& state) {
  TLinksFixture F(int(state.range(0)));
  for (auto _ : state) TimedReps(state, "Rebuild (whole)", 1, [&] { F.Links()->Rebuild(); });
}

// An edit of one link rebuilds the lists from that link on: at the end of the list it costs
// what follows it, nothing of the rest.
void BM_RebuildAfterEditOfLast(benchmark::State& state) {
  TLinksFixture F(int(state.range(0)));
  TdxBarItemLink* last = F.Last();
  for (auto _ : state)
    TimedReps(state, "Rebuild after an edit of the last link", 100,
              [&] { last->SetBeginGroup(!last->StoredBeginGroup()); });
}

void BM_AddAndDeleteLast(benchmark::State& state) {
  TLinksFixture F(int(state.range(0)));
  TdxBarItem* item = F.Links()->Items(0)->Item();
  for (auto _ : state) TimedReps(state, "Add and delete a last link", 100, [&] { delete F.Links()->AddItem(item); });
}

void BM_CalcRecentItemCountKept(benchmark::State& state) {
  TLinksFixture F(int(state.range(0)));
  int n = 0;
  for (auto _ : state)
    TimedReps(state, "CalcRecentItemCount, counts unchanged", 1000, [&] { n += F.Links()->CalcRecentItemCount(); });
  benchmark::DoNotOptimize(n);
}

// A use (front of the recent order, one more use) of a different link each time changes the
// counts and the order: the split is measured again from the tree over the recent order, made
// on the first question.
void BM_CalcRecentItemCountAfterUse(benchmark::State& state) {
  TLinksFixture F(int(state.range(0)));
  TdxBarItemLinks* links = F.Links();
  int n = links->CalcRecentItemCount(), next = 0;
  for (auto _ : state)
    TimedReps(state, "CalcRecentItemCount after a use", 100, [&] {
      next = (next + 7919) % links->Count();
      links->Items(next)->RegisterUse(true);
      n += links->CalcRecentItemCount();
    });
  benchmark::DoNotOptimize(n);
}

void BM_MissingShortCut(benchmark::State& state) {
  TLinksFixture F(int(state.range(0)));
  bool found = false;
  for (auto _ : state)
    TimedReps(state, "FindShortCut, no item has it", 1000, [&] { found |= F.Links()->FindShortCut(scCtrl | 'Q'); });
  benchmark::DoNotOptimize(found);
}

void BM_MissingAccel(benchmark::State& state) {
  TLinksFixture F(int(state.range(0)));
  TdxBarItemLink* found = nullptr;
  for (auto _ : state)
    TimedReps(state, "FindAccel, no caption has it", 1000, [&] { found = F.Links()->FindAccel('Q', TShiftState(), nullptr); });
  benchmark::DoNotOptimize(found);
}

// Every caption has "b": each key press goes to the link after the last one found.
void BM_SharedAccelOnMenu(benchmark::State& state) {
  TLinksFixture F(int(state.range(0)));
  TdxBarItemLink* at = nullptr;
  for (auto _ : state)
    TimedReps(state, "FindAccel, shared by all, menu", 1000, [&] { at = F.Links()->FindAccel('B', TShiftState(), at); });
  benchmark::DoNotOptimize(at);
}

void BM_SharedAccelOnToolbar(benchmark::State& state) {
  TLinksFixture F(int(state.range(0)));
  TdxBarItemLinks* links = F.Bar->ItemLinks();
  TdxBarItemLink* at = nullptr;
  for (auto _ : state)
    TimedReps(state, "FindAccel, shared by all, toolbar", 1000, [&] { at = links->FindAccel('B', TShiftState(), at); });
  benchmark::DoNotOptimize(at);
}

void BM_RegisterUseOfLast(benchmark::State& state) {
  TLinksFixture F(int(state.range(0)));
  TdxBarItemLink* last = F.Last();
  for (auto _ : state) TimedReps(state, "RegisterUse of the last link", 1000, [&] { last->RegisterUse(true); });
}

void BM_EffectiveBeginGroupOfAll(benchmark::State& state) {
  TLinksFixture F(int(state.range(0)));
  TdxBarItemLinks* links = F.Bar->ItemLinks();
  int groups = 0;
  for (auto _ : state)
    TimedReps(state, "Effective BeginGroup of every link", 1, [&] {
      for (int i = 0; i < links->Count(); ++i) groups += links->Items(i)->EffectiveBeginGroup();
    });
  benchmark::DoNotOptimize(groups);
}

// The floor for every pass over all links: reading one field of each link and nothing else.
// Links are objects of their own, so at 100 000 the pass waits on memory rather than computes.
void BM_WalkOfAllLinks(benchmark::State& state) {
  TLinksFixture F(int(state.range(0)));
  TdxBarItemLinks* links = F.Bar->ItemLinks();
  int uses = 0;
  for (auto _ : state)
    TimedReps(state, "Walk of every link (the floor)", 1, [&] {
      for (int i = 0; i < links->Count(); ++i) uses += links->Items(i)->UseCount();
    });
  benchmark::DoNotOptimize(uses);
}

void BM_KeyboardHookNoMenu(benchmark::State& state) {
  TLinksFixture F(int(state.range(0)));
  LRESULT r = 0;
  for (auto _ : state)
    TimedReps(state, "Keyboard hook, one key, no menu open", 1000, [&] { r += BarKeyboardHookDirect('Q', 0); });
  benchmark::DoNotOptimize(r);
}

#define BX_LINKS_BENCH(Name) BENCHMARK(Name)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)
BX_LINKS_BENCH(BM_Rebuild);
BX_LINKS_BENCH(BM_RebuildAfterEditOfLast);
BX_LINKS_BENCH(BM_AddAndDeleteLast);
BX_LINKS_BENCH(BM_CalcRecentItemCountKept);
BX_LINKS_BENCH(BM_CalcRecentItemCountAfterUse);
BX_LINKS_BENCH(BM_MissingShortCut);
BX_LINKS_BENCH(BM_MissingAccel);
BX_LINKS_BENCH(BM_SharedAccelOnMenu);
BX_LINKS_BENCH(BM_SharedAccelOnToolbar);
BX_LINKS_BENCH(BM_RegisterUseOfLast);
BX_LINKS_BENCH(BM_EffectiveBeginGroupOfAll);
BX_LINKS_BENCH(BM_KeyboardHookNoMenu);
BX_LINKS_BENCH(BM_WalkOfAllLinks);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // The best pass of each operation at 10 000 and 100 000 links, and the growth.
  benchgrowth::PrintGrowthTable("10 000", "100 000");
  dxBarFinalize();
  benchmark::Shutdown();
  return 0;
}
