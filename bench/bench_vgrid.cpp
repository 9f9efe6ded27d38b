// The vertical property grid at 10 000 and 100 000 editor rows in categories of 100: filling
// the rows inside one update (per row), a layout, scrolling by a line, by a page and to the end,
// painting one screen, a focus move by the Down key, collapsing and expanding a category,
// finding the last row by its caption, clearing the rows (per row), and scrolling the bands
// layout by a band.
//
// At the end a table gives, per operation, time(100 000) / time(10 000): about 1 for what works
// on the rows on screen or per row, for finding by caption (the row list keeps the captions
// indexed), for collapsing and expanding (the shown list takes or gives up the category's rows
// in one splice) and for scrolling the bands (a scroll keeps the split into bands). With the
// customizing window shown and every tenth row hidden: refilling its lists (one walk over the
// rows, so reported per row) and scrolling by a page (the lists are not touched).

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "BenchGrowth.h"
#include "BenchGrowthReporter.h"
#include "platform/controls/NativeControls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Keys.h"
#include "platform/win/Screen.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/grids/cxVGridController.h"

namespace {

constexpr int CategorySize = 100;

struct TVGridFixture {
  std::unique_ptr<TForm> Form;
  std::unique_ptr<TcxVerticalGrid> OwnGrid;
  TcxVerticalGrid* Grid = nullptr;
  std::vector<TcxCategoryRow*> Categories;
  TcxEditorRow* LastRow = nullptr;
  double FillNs = 0;

  explicit TVGridFixture(int ARows, bool ABands = false) {
    static bool Started = false;
    if (!Started) {
      InitScreen(1024, 900);
      Started = true;
    }
    Form = std::make_unique<TForm>(nullptr, 0);
    Form->SetBounds(0, 0, 420, 640);
    // Without an owner: the rows take the grid's owner, and every component an owner takes
    // tells all the others (the class library's notification), which is the owner's cost, not
    // the grid's.
    OwnGrid = std::make_unique<TcxVerticalGrid>(nullptr);
    Grid = OwnGrid.get();
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 400, 600);
    Form->Show();
    ProcessMessages();
    const auto Start = std::chrono::steady_clock::now();
    Fill(ARows);
    FillNs = benchgrowth::Since(Start) / ARows;
    if (ABands) {
      Grid->SetLayoutStyle(ulsBandsView);
      Grid->OptionsView()->SetAutoScaleBands(false);
      Grid->OptionsView()->SetRowHeaderWidth(80);
      Grid->OptionsView()->SetValueWidth(80);
    }
    Grid->SetFocus();
    ProcessMessages();
    UpdateScreen();
  }
  ~TVGridFixture() {
    OwnGrid.reset();
    Form.reset();
  }
  void Fill(int ARows) {
    Grid->BeginUpdate();
    TcxCategoryRow* Cat = nullptr;
    for (int I = 0; I < ARows; ++I) {
      if (I % CategorySize == 0) {
        Cat = Grid->Add<TcxCategoryRow>();
        Cat->Properties()->SetCaption("Category " + std::to_string(I / CategorySize));
        Categories.push_back(Cat);
      }
      auto* R = Grid->AddChild<TcxEditorRow>(Cat);
      R->Properties()->SetCaption("Row " + std::to_string(I));
      R->Properties()->SetEditPropertiesClass(TcxTextEditProperties::StaticClass());
      LastRow = R;
    }
    Grid->EndUpdate();
  }
};

void BM_FillInOneUpdate(benchmark::State& state) {
  for (auto _ : state) {
    TVGridFixture F(int(state.range(0)));
    benchgrowth::Report(state, "fill (per row)", F.FillNs);
  }
}

void BM_ClearRows(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TVGridFixture F(int(state.range(0)));
    state.ResumeTiming();
    const auto Start = std::chrono::steady_clock::now();
    F.Grid->ClearRows();
    benchgrowth::Report(state, "ClearRows (per row)", benchgrowth::Since(Start) / double(state.range(0)));
  }
}

// One grid per size, filled once and shared by the measurements that leave it as they found it.
std::map<int, std::unique_ptr<TVGridFixture>>& SharedFixtures() {
  static std::map<int, std::unique_ptr<TVGridFixture>> M;
  return M;
}

TVGridFixture& Shared(int ARows) {
  auto& F = SharedFixtures()[ARows];
  if (!F) F = std::make_unique<TVGridFixture>(ARows);
  // Both sizes' forms lie at one place: the one measured comes to the front, or its paint is
  // clipped away under the other.
  F->Form->BringToFront();
  ProcessMessages();
  UpdateScreen();
  F->Grid->SetTopVisibleRowIndex(0);
  return *F;
}

template <class F>
void Measure(benchmark::State& state, const char* AName, TVGridFixture& AFixture, F AOperation) {
  int N = 0;
  const auto Start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    AOperation();
    ++N;
  }
  if (N > 0) benchgrowth::Report(state, AName, benchgrowth::Since(Start) / N);
}

void BM_Layout(benchmark::State& state) {
  TVGridFixture& F = Shared(int(state.range(0)));
  Measure(state, "layout", F, [&] { F.Grid->LayoutChanged(); });
}

void BM_ScrollByLine(benchmark::State& state) {
  TVGridFixture& F = Shared(int(state.range(0)));
  int Step = 0;
  Measure(state, "scroll by line", F, [&] {
    int Pos = 0;
    F.Grid->HandleScroll(sbVertical, (Step++ / 50) % 2 == 0 ? scLineDown : scLineUp, Pos);
  });
}

void BM_ScrollByPage(benchmark::State& state) {
  TVGridFixture& F = Shared(int(state.range(0)));
  int Step = 0;
  Measure(state, "scroll by page", F, [&] {
    int Pos = 0;
    F.Grid->HandleScroll(sbVertical, (Step++ / 20) % 2 == 0 ? scPageDown : scPageUp, Pos);
  });
}

void BM_ScrollToEnd(benchmark::State& state) {
  TVGridFixture& F = Shared(int(state.range(0)));
  bool End = true;
  Measure(state, "scroll to the end and back", F, [&] {
    int Pos = End ? 1 << 30 : 0;
    F.Grid->HandleScroll(sbVertical, scTrack, Pos);
    End = !End;
  });
}

void BM_PaintOneScreen(benchmark::State& state) {
  TVGridFixture& F = Shared(int(state.range(0)));
  Measure(state, "paint one screen", F, [&] { F.Grid->Repaint(); });
}

void BM_FocusDownKey(benchmark::State& state) {
  TVGridFixture& F = Shared(int(state.range(0)));
  F.Grid->SetFocusedRow(F.Grid->FirstRow());
  int Steps = 0;
  bool Down = true;
  Measure(state, "focus move by Down key", F, [&] {
    uint16_t Key = Down ? VK_DOWN : VK_UP;
    F.Grid->Controller()->KeyDown(Key, {});
    if (++Steps == 100) {
      Steps = 0;
      Down = !Down;
    }
  });
}

void BM_CollapseExpand(benchmark::State& state) {
  TVGridFixture& F = Shared(int(state.range(0)));
  TcxCategoryRow* C = F.Categories[F.Categories.size() / 2];
  F.Grid->SetTopVisibleRowIndex(C->VisibleIndex());
  Measure(state, "collapse and expand a category", F, [&] {
    C->SetExpanded(false);
    C->SetExpanded(true);
  });
}

// The bands layout: one band further to the right and back.
std::map<int, std::unique_ptr<TVGridFixture>>& BandsFixtures() {
  static std::map<int, std::unique_ptr<TVGridFixture>> M;
  return M;
}

void BM_BandsScrollByBand(benchmark::State& state) {
  auto& F = BandsFixtures()[int(state.range(0))];
  if (!F) F = std::make_unique<TVGridFixture>(int(state.range(0)), true);
  F->Form->BringToFront();
  ProcessMessages();
  int Step = 0;
  Measure(state, "bands: scroll by a band", *F, [&] {
    int Pos = 0;
    F->Grid->HandleScroll(sbHorizontal, (Step++ / 20) % 2 == 0 ? scLineDown : scLineUp, Pos);
  });
}

void BM_RowByCaption(benchmark::State& state) {
  TVGridFixture& F = Shared(int(state.range(0)));
  const String Caption = F.LastRow->Properties()->Caption();
  Measure(state, "GetRowByCaption of the last row", F, [&] {
    benchmark::DoNotOptimize(F.Grid->GetRowByCaption(Caption));
  });
}

// The grid with every tenth row hidden and its customizing window shown.
std::map<int, std::unique_ptr<TVGridFixture>>& CustomizingFixtures() {
  static std::map<int, std::unique_ptr<TVGridFixture>> M;
  return M;
}

TVGridFixture& WithCustomizing(int ARows) {
  auto& F = CustomizingFixtures()[ARows];
  if (!F) {
    InitNativeControls();  // the window's list boxes and page control
    F = std::make_unique<TVGridFixture>(ARows);
    F->Grid->BeginUpdate();
    for (int I = 0; I < F->Grid->Rows()->Count(); I += 10) F->Grid->Rows()->Items(I)->SetVisible(false);
    F->Grid->EndUpdate();
    F->Grid->Customizing()->SetVisible(true);
  }
  F->Form->BringToFront();
  ProcessMessages();
  UpdateScreen();
  return *F;
}

void BM_CustomizingRefreshLists(benchmark::State& state) {
  TVGridFixture& F = WithCustomizing(int(state.range(0)));
  int N = 0;
  const auto Start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    F.Grid->Customizing()->RefreshLists();
    ++N;
  }
  if (N > 0)
    benchgrowth::Report(state, "customizing: RefreshLists (per row)",
                        benchgrowth::Since(Start) / N / double(state.range(0)));
}

void BM_CustomizingScrollByPage(benchmark::State& state) {
  TVGridFixture& F = WithCustomizing(int(state.range(0)));
  int Step = 0;
  Measure(state, "customizing shown: scroll by page", F, [&] {
    int Pos = 0;
    F.Grid->HandleScroll(sbVertical, (Step++ / 20) % 2 == 0 ? scPageDown : scPageUp, Pos);
  });
}

#define BX_VGRID_BENCH(Name) BENCHMARK(Name)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_FillInOneUpdate)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearRows)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BX_VGRID_BENCH(BM_Layout);
BX_VGRID_BENCH(BM_ScrollByLine);
BX_VGRID_BENCH(BM_ScrollByPage);
BX_VGRID_BENCH(BM_ScrollToEnd);
BX_VGRID_BENCH(BM_PaintOneScreen);
BX_VGRID_BENCH(BM_FocusDownKey);
BX_VGRID_BENCH(BM_CollapseExpand);
BX_VGRID_BENCH(BM_RowByCaption);
BX_VGRID_BENCH(BM_BandsScrollByBand);
BX_VGRID_BENCH(BM_CustomizingRefreshLists);
BX_VGRID_BENCH(BM_CustomizingScrollByPage);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TBenchGrowthReporter Reporter("10000", "100000", "time(100 000 rows) / time(10 000 rows)");
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  // Per operation (fill and clear per row): the measured times and their growth.
  benchgrowth::PrintGrowthTable("10 000", "100 000");
  SharedFixtures().clear();
  BandsFixtures().clear();
  benchmark::Shutdown();
  return 0;
}
