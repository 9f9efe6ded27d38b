// The bar manager's categories at 10 000 and 100 000 items, each item in a category of its own:
// inserting a category at the front and deleting it again (every item's category number moves
// by one each time), and moving the first category to the end and back; and listing a category
// that holds them all. Each operation walks
// the items once, so its time grows by about 10 from 10 000 to 100 000 (it was the number of
// categories times the number of items before).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchGrowthReporter.h"

#include "platform/controls/NativeControls.h"
#include "platform/rtl/Lists.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Screen.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarUnit.h"

namespace {

struct TCategoriesFixture {
  std::unique_ptr<TForm> Form;
  TdxBarManager* Manager = nullptr;

  explicit TCategoriesFixture(int ACount) {
    static bool Started = false;
    if (!Started) {
      InitScreen(1024, 768);
      InitNativeControls();
      Started = true;
    }
    Form = std::make_unique<TForm>(nullptr, 0);
    Manager = new TdxBarManager(Form.get());
    TdxBarManagerCategories* list = Manager->CategoriesList();
    list->BeginUpdate();
    for (int i = 1; i < ACount; ++i) list->Add("Category " + std::to_string(i));
    list->EndUpdate();
    // Items without an owner join the first manager, which frees them.
    for (int i = 0; i < ACount; ++i) {
      auto* b = new TdxBarButton(nullptr);
      b->SetCategory(i);
    }
  }
};

void BM_CategoryInsertDelete(benchmark::State& state) {
  TCategoriesFixture F(int(state.range(0)));
  TdxBarManagerCategories* list = F.Manager->CategoriesList();
  for (auto _ : state) {
    list->Insert(0, "New");
    list->Delete(0);
  }
}

void BM_CategoryMove(benchmark::State& state) {
  TCategoriesFixture F(int(state.range(0)));
  TdxBarManagerCategories* list = F.Manager->CategoriesList();
  const int last = list->Count() - 1;
  for (auto _ : state) {
    list->Move(0, last);
    list->Move(last, 0);
  }
}

// One category holding every item: listing it (all items, and the visible ones) walks the
// items once.
void BM_CategoryListItems(benchmark::State& state) {
  const int count = int(state.range(0));
  TCategoriesFixture F(1);
  TdxBarManager* manager = F.Manager;
  manager->CategoriesList()->Add("Tools");
  for (int i = 0; i < count; ++i) {
    auto* b = new TdxBarButton(nullptr);
    b->SetCategory(1);
    if (i % 2) b->SetVisible(ivNever);
  }
  TList list;
  for (auto _ : state) {
    manager->CategoryItems(1, &list);
    benchmark::DoNotOptimize(list.Count());
    manager->VisibleCategoryItems(1, &list);
    benchmark::DoNotOptimize(list.Count());
  }
  if (list.Count() != count / 2) state.SkipWithError("wrong number of visible items");
}

BENCHMARK(BM_CategoryInsertDelete)->Arg(10000)->Arg(100000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoryMove)->Arg(10000)->Arg(100000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoryListItems)->Arg(10000)->Arg(100000)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TBenchGrowthReporter Reporter("10000", "100000", "time(100 000 items) / time(10 000 items)");
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  dxBarFinalize();
  benchmark::Shutdown();
  return 0;
}
