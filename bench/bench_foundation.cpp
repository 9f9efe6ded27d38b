// The control foundation at 10 000 and 100 000 items: an inner list box in its container
// (adding the items one by one, scrolling by line and by page through the painted bar, typing
// the last item's text for the incremental search), ResolveViewParams through a chain of style
// sheets for that many cells, and messages through the popup-closing hooks with no popup open
// and with one open.
//
// Each benchmark reports "ns_per_op"; the table at the end gives the growth of the time per
// operation from 10 000 to 100 000 (1 means it does not grow with the count).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "BenchGrowth.h"
#include "BenchScreen.h"
#include "ui/foundation/cxContainer.h"
#include "ui/foundation/cxStyles.h"

namespace {

using benchgrowth::Report;
using benchgrowth::Since;

using benchscreen::TScreenScope;

class TListContainer : public TcxContainer {
  BX_CLASS(TListContainer, TcxContainer)
public:
  explicit TListContainer(TComponent* AOwner) : TcxContainer(AOwner) {
    List = new TcxCustomInnerListBox(this);
    List->SetContainer(this);
    List->SetParent(this);
    SetInnerControl(List);
  }
  TcxCustomInnerListBox* List;
};

struct TListFixture {
  TScreenScope Screen;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr, 0);
  TListContainer* C;
  explicit TListFixture(int64_t ACount, bool AFill = true) {
    Form->SetBounds(0, 0, 400, 400);
    C = new TListContainer(Form.get());
    C->SetParent(Form.get());
    C->SetBounds(10, 10, 200, 300);
    Form->Show();
    ProcessMessages();
    if (AFill) Fill(ACount);
  }
  void Fill(int64_t ACount) {
    for (int64_t I = 0; I < ACount; ++I) C->List->Items()->Add("item " + std::to_string(I));
  }
};

void BM_ListBoxAdd(benchmark::State& state) {
  const int64_t N = state.range(0);
  for (auto _ : state) {
    TListFixture F(N, false);
    const auto Start = std::chrono::steady_clock::now();
    F.Fill(N);  // each add goes through the bars' mirroring
    Report(state, "list box: add one item", Since(Start) / double(N));
  }
}

// Line or page down through the list box's bar (ACode), from the top.
void BM_ListBoxScroll(benchmark::State& state, TScrollCode ACode, const char* AName) {
  TListFixture F(state.range(0));
  TcxScrollBar* Bar = F.C->List->VScrollBar();
  constexpr int Steps = 200;
  for (auto _ : state) {
    F.C->List->SetTopIndex(0);
    const auto Start = std::chrono::steady_clock::now();
    for (int I = 0; I < Steps; ++I) Bar->ScrollByCode(ACode);
    Report(state, AName, Since(Start) / Steps);
  }
}

void BM_ListBoxSearchLast(benchmark::State& state) {
  const int64_t N = state.range(0);
  TListFixture F(N);
  const std::string Last = "item " + std::to_string(N - 1);
  for (auto _ : state) {
    F.Screen.Clock.Advance(1000);  // a new search
    const auto Start = std::chrono::steady_clock::now();
    for (char Ch : Last) {
      uint32_t Key = static_cast<unsigned char>(Ch);
      F.C->List->SearchIncrementally(Key);
    }
    Report(state, "list box: type the last item", Since(Start) / double(Last.size()));
  }
}

// After a change of the items: the first key walks, the second builds the search index once.
void BM_ListBoxSearchAfterChange(benchmark::State& state) {
  TListFixture F(state.range(0));
  for (auto _ : state) {
    F.C->List->Items()->Delete(0);
    F.C->List->Items()->Insert(0, "item 0");
    F.Screen.Clock.Advance(1000);
    const auto Start = std::chrono::steady_clock::now();
    for (char Ch : std::string("it")) {
      uint32_t Key = static_cast<unsigned char>(Ch);
      F.C->List->SearchIncrementally(Key);
    }
    Report(state, "list box: two keys after a change", Since(Start) / 2);
  }
}

class TChainStyles : public TcxStyles {
  BX_CLASS(TChainStyles, TcxStyles)
public:
  using TOwnerType = TPersistent;
  explicit TChainStyles(TPersistent* AOwner) : TcxStyles(AOwner) {}
  TFont DefaultFont;
  void GetDefaultStyleValues(int AIndex, TObject* AData, TcxViewParams& AParams) override {
    TcxStyles::GetDefaultStyleValues(AIndex, AData, AParams);
    AParams.Color = clWindow;
    AParams.TextColor = clWindowText;
    AParams.Font = &DefaultFont;
  }
};

class TChainSheet : public TcxCustomStyleSheet {
  BX_CLASS(TChainSheet, TcxCustomStyleSheet)
public:
  using TOwnerType = TComponent;
  explicit TChainSheet(TComponent* AOwner) : TcxCustomStyleSheet(AOwner) {}
  TClass GetStylesClass() const override { return TChainStyles::StaticClass(); }
};

void BM_ResolveViewParams(benchmark::State& state) {
  const int64_t N = state.range(0);
  TcxStyleRepository Repository(nullptr);
  // Slots 0..3 come from the third sheet of the chain, reached through two others.
  auto* Deep = static_cast<TChainSheet*>(Repository.NewStyleSheet(TChainSheet::StaticClass()));
  auto* Middle = static_cast<TChainSheet*>(Repository.NewStyleSheet(TChainSheet::StaticClass()));
  auto* Top = static_cast<TChainSheet*>(Repository.NewStyleSheet(TChainSheet::StaticClass()));
  for (int Slot = 0; Slot < 4; ++Slot) {
    auto* S = static_cast<TcxStyle*>(Repository.NewStyle(TcxStyle::StaticClass()));
    S->SetColor(TColor(0x100000 * Slot));
    Deep->Styles()->SetSlotStyle(Slot, S);
  }
  Middle->Styles()->SetStyleSheet(Deep);
  Top->Styles()->SetStyleSheet(Middle);
  TChainStyles Styles(nullptr);
  Styles.SetStyleSheet(Top);
  TcxViewParams P;
  for (auto _ : state) {
    const auto Start = std::chrono::steady_clock::now();
    for (int64_t Cell = 0; Cell < N; ++Cell) {
      Styles.ResolveViewParams(int(Cell % 4), nullptr, nullptr, P);
      benchmark::DoNotOptimize(P);
    }
    Report(state, "styles: resolve one cell through three sheets", Since(Start) / double(N));
  }
}

// AState: 0 no hooks installed, 1 the hooks with no popup open, 2 one popup open.
void BM_HookedMessages(benchmark::State& state, int AState) {
  const bool AOpen = AState == 2;
  TListFixture F(10);
  std::unique_ptr<TcxCustomPopupWindow> Popup;
  if (AOpen) {
    Popup = std::make_unique<TcxCustomPopupWindow>(F.C);
    Popup->SetTakeFocus(false);
    Popup->SetSizeToContent(false);
    Popup->SetBounds(0, 0, 50, 50);
    Popup->SetAnchorParent(F.C);
    Popup->Popup(nullptr);
  } else if (AState == 1) {
    cxEnsurePopupHooks();
  }
  const int64_t N = state.range(0);
  const HWND Target = F.C->List->Handle();
  for (auto _ : state) {
    const auto Start = std::chrono::steady_clock::now();
    for (int64_t I = 0; I < N; ++I) {
      SendMessage(Target, WM_NULL, 0, 0);       // through the call-window hook
      PostMessage(Target, WM_NULL, 0, 0);       // through the get-message hook
      MSG M;
      while (PeekMessage(&M, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&M);
    }
    static const char* const Names[] = {"hooks: one message, no hooks installed", "hooks: one message, no popup",
                                        "hooks: one message, a popup open"};
    Report(state, Names[AState], Since(Start) / double(N));
  }
}

void Args(benchmark::internal::Benchmark* B) { B->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3); }

BENCHMARK(BM_ListBoxAdd)->Apply(Args);
BENCHMARK_CAPTURE(BM_ListBoxScroll, line, scLineDown, "list box: line down through the bar")->Apply(Args);
BENCHMARK_CAPTURE(BM_ListBoxScroll, page, scPageDown, "list box: page down through the bar")->Apply(Args);
BENCHMARK(BM_ListBoxSearchLast)->Apply(Args);
BENCHMARK(BM_ListBoxSearchAfterChange)->Apply(Args);
BENCHMARK(BM_ResolveViewParams)->Apply(Args);
BENCHMARK_CAPTURE(BM_HookedMessages, none, 0)->Apply(Args);
BENCHMARK_CAPTURE(BM_HookedMessages, closed, 1)->Apply(Args);
BENCHMARK_CAPTURE(BM_HookedMessages, open, 2)->Apply(Args);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchgrowth::PrintGrowthTable("10 000", "100 000");
  benchmark::Shutdown();
  return 0;
}
