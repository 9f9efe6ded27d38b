// The shell tree over a folder of 10 000 and 100 000 subfolders: expanding it (enumerating,
// sorting, testing each subfolder for sub-items, making the nodes), scrolling to its end, the
// rebuild of a change notice with it expanded, the refresh after one folder was added, and
// resolving the path of the last subfolder. The shell list over a folder of as many empty files:
// a refill to its first paint, a page per style, 1 000 Page Down (turning to Page Up at the
// end, so that every step moves) and a thumb drag to the end in
// report style while the worker's pass runs (rows fetched per step counted), and F5 on the last
// item, one change notice, a burst of 1 000, cancelling the queue of every item. The combo box
// resolving a typed relative path.
//
// At the end a table gives, per operation, time(100 000) / time(10 000): about 10 for work that
// must see every item (expanding, rebuilding, refreshing), about 1 for what costs what is on
// screen.

#include <benchmark/benchmark.h>

#include "BenchGrowthReporter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "platform/controls/ListView.h"
#include "platform/controls/NativeControls.h"
#include "platform/controls/ShlObj.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Screen.h"
#include "ui/shell/cxShellComboBox.h"
#include "ui/shell/cxShellControls.h"
#include "ui/shell/cxShellListView.h"

namespace {

namespace fs = std::filesystem;

// The folder "<tmp>/bx-bench-shell/<count>/big" with its subfolders, made once.
std::string BigFolderParent(int ACount) {
  fs::path Parent = fs::temp_directory_path() / "bx-bench-shell" / std::to_string(ACount);
  fs::path Big = Parent / "big";
  fs::path Done = Parent / ".complete";
  if (!fs::exists(Done)) {
    fs::remove_all(Parent);
    fs::create_directories(Big);
    char Name[32];
    for (int I = 0; I < ACount; ++I) {
      std::snprintf(Name, sizeof Name, "folder%06d", I);
      fs::create_directory(Big / Name);
    }
    std::ofstream(Done.string()) << "done";
  }
  return Parent.string();
}

struct TFixture {
  std::unique_ptr<TForm> Form;
  TcxInnerShellTreeView* Tree = nullptr;
  std::string Parent;

  explicit TFixture(int ACount) : Parent(BigFolderParent(ACount)) {
    static bool Started = false;
    if (!Started) {
      InitScreen(1024, 768);
      ShellUseThemeIcons(false);
      Started = true;
    }
    Form = std::make_unique<TForm>(nullptr, 0);
    Form->SetBounds(0, 0, 400, 600);
    Tree = new TcxInnerShellTreeView(Form.get());
    Tree->SetBounds(0, 0, 380, 580);
    Tree->Options()->SetShowNonFolders(false);
    Tree->Options()->SetTrackShellChanges(false);
    Tree->Root()->SetCustomPath(Parent);
    Tree->Root()->SetBrowseFolder(bfCustomPath);
    Tree->SetParent(Form.get());
    Form->Show();
    ProcessMessages();
  }
  TTreeNode* Big() { return Tree->Items()->GetFirstNode()->GetFirstChild(); }
  void Expand() {
    Big()->Expand(false);
    ProcessMessages();
  }
};

void BM_Expand(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    F.Tree->BuildTree(nullptr);
    state.ResumeTiming();
    F.Expand();
  }
}

void BM_ScrollToEnd(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  F.Expand();
  for (auto _ : state) {
    F.Tree->SetTopItem(F.Big()->GetFirstChild());
    F.Big()->GetLastChild()->MakeVisible();
    ProcessMessages();
  }
}

void BM_NoticeRebuild(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  F.Expand();
  for (auto _ : state) {
    SendMessage(F.Tree->Handle(), SHM_SHELLNOTIFY, WPARAM(F.Tree->Root()->Pidl()), 0);
    ProcessMessages();
  }
}

void BM_RefreshOneAdded(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  F.Expand();
  const fs::path Added = fs::path(F.Parent) / "big" / "added";
  for (auto _ : state) {
    state.PauseTiming();
    fs::create_directory(Added);
    state.ResumeTiming();
    F.Tree->RefreshNodeItems(F.Tree->ProducerOf(F.Big()));
    state.PauseTiming();
    fs::remove(Added);
    F.Tree->RefreshNodeItems(F.Tree->ProducerOf(F.Big()));
    state.ResumeTiming();
  }
}

void BM_ResolveLast(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  char Name[32];
  std::snprintf(Name, sizeof Name, "folder%06d", int(state.range(0)) - 1);
  const std::string Last = F.Parent + "/big/" + Name;
  for (auto _ : state) {
    LPITEMIDLIST P = ResolvePath(Last, F.Tree->Root(), cxEnumFolders | cxEnumHidden, true);
    benchmark::DoNotOptimize(P);
    FreePidl(P);
  }
}

// The folder "<tmp>/bx-bench-shell/files-<count>" with its empty files, made once.
std::string FilesFolder(int ACount) {
  fs::path Folder = fs::temp_directory_path() / "bx-bench-shell" / ("files-" + std::to_string(ACount));
  fs::path Done = Folder / ".complete";
  if (!fs::exists(Done)) {
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    char Name[32];
    for (int I = 0; I < ACount; ++I) {
      std::snprintf(Name, sizeof Name, "file%06d.txt", I);
      std::ofstream(Folder / Name);
    }
    std::ofstream(Done.string()) << "done";
  }
  return Folder.string();
}

// Counts the rows the list asks for.
class TCountingShellList : public TcxInnerShellListView {
public:
  using TcxInnerShellListView::TcxInnerShellListView;
  long Fetches = 0;

protected:
  bool OwnerDataFetch(TListItem* Item) override {
    ++Fetches;
    return TcxInnerShellListView::OwnerDataFetch(Item);
  }
};

struct TListFixture {
  std::unique_ptr<TForm> Form;
  TCountingShellList* List = nullptr;

  explicit TListFixture(int ACount, TViewStyle AStyle = vsReport) {
    const std::string Folder = FilesFolder(ACount);
    static bool Started = false;
    if (!Started) {
      InitScreen(1024, 768);
      ShellUseThemeIcons(false);
      Started = true;
    }
    Form = std::make_unique<TForm>(nullptr, 0);
    Form->SetBounds(0, 0, 600, 600);
    List = new TCountingShellList(Form.get());
    List->SetBounds(0, 0, 580, 580);
    List->SetViewStyle(AStyle);
    List->Options()->SetTrackShellChanges(false);
    List->Root()->SetCustomPath(Folder);
    List->Root()->SetBrowseFolder(bfCustomPath);
    List->SetParent(Form.get());
    Form->Show();
    ProcessMessages();
  }
  void Paint() {
    List->Repaint();
    ProcessMessages();
  }
};

void BM_ListRefillToFirstPaint(benchmark::State& state) {
  TListFixture F(int(state.range(0)));
  for (auto _ : state) {
    F.List->Refill();
    F.Paint();
  }
}

void BM_ListPagePerStyle(benchmark::State& state) {
  TListFixture F(int(state.range(0)));
  long Fetches = 0, Pages = 0;
  for (auto _ : state)
    for (TViewStyle Style : {vsIcon, vsSmallIcon, vsList, vsReport}) {
      F.List->SetViewStyle(Style);
      const long Before = F.List->Fetches;
      F.Paint();
      Fetches += F.List->Fetches - Before;
      ++Pages;
    }
  state.counters["fetches_per_page"] = double(Fetches) / double(std::max(1L, Pages));
}

// Every step moves a page: at the end the keys turn to Page Up (10 000 rows are only some 300
// pages, and a Page Down at the end moves nothing, which made the small folder's run cheaper per
// step and its growth ratio look like 2.7).
void BM_ListPageDown1000(benchmark::State& state) {
  TListFixture F(int(state.range(0)));
  long Fetches = 0, Still = 0;
  for (auto _ : state) {
    F.List->SetItemIndex(0);
    const long Before = F.List->Fetches;
    WPARAM Key = VK_NEXT;
    for (int I = 0; I < 1000; ++I) {
      const int Focus = ListView_GetNextItem(F.List->Handle(), -1, LVNI_FOCUSED);
      SendMessage(F.List->Handle(), WM_KEYDOWN, Key, 0);
      F.Paint();
      if (ListView_GetNextItem(F.List->Handle(), -1, LVNI_FOCUSED) == Focus) {
        ++Still;
        Key = Key == VK_NEXT ? VK_PRIOR : VK_NEXT;
      }
    }
    Fetches += F.List->Fetches - Before;
  }
  state.counters["fetches_per_step"] = double(Fetches) / double(state.iterations()) / 1000.0;
  state.counters["steps_not_moving"] = double(Still) / double(state.iterations());
}

void BM_ListThumbToEnd(benchmark::State& state) {
  TListFixture F(int(state.range(0)));
  long Fetches = 0;
  for (auto _ : state) {
    SendMessage(F.List->Handle(), LVM_SCROLL, 0, -(1 << 30));
    F.Paint();
    const long Before = F.List->Fetches;
    SendMessage(F.List->Handle(), LVM_SCROLL, 0, 1 << 30);
    F.Paint();
    Fetches += F.List->Fetches - Before;
  }
  state.counters["fetches_per_drag"] = double(Fetches) / double(state.iterations());
}

void BM_ListF5OnTheLast(benchmark::State& state) {
  TListFixture F(int(state.range(0)));
  for (auto _ : state) {
    F.List->SetItemIndex(F.List->Items()->Count() - 1);
    F.List->RefreshKeepingSelection();
    F.Paint();
  }
}

// A change notice: the folder listed again.
void BM_ListOneNotice(benchmark::State& state) {
  TListFixture F(int(state.range(0)));
  for (auto _ : state) {
    SendMessage(F.List->Handle(), SHM_REFRESHAFTERDROP, 0, 0);
    F.Paint();
  }
}

// A burst of 1 000 notices: the first refill drops the others still queued.
void BM_ListBurstOf1000Notices(benchmark::State& state) {
  TListFixture F(int(state.range(0)));
  for (auto _ : state) {
    for (int I = 0; I < 1000; ++I) PostMessage(F.List->Handle(), SHM_REFRESHAFTERDROP, 0, 0);
    F.Paint();
  }
}

// Cancelling the requests of every item (queued again, untimed, before each cancel).
void BM_ListCancelQueue(benchmark::State& state) {
  TListFixture F(int(state.range(0)));
  TcxShellListViewProducer* P = F.List->Producer();
  for (auto _ : state) {
    state.PauseTiming();
    // One pause of the worker around all the requests (each would wait for its own otherwise).
    F.List->ItemsInfoGatherer()->Pause();
    for (int I = 0; I < P->ItemCount(); ++I) P->RequestItemInfo(I, false);
    F.List->ItemsInfoGatherer()->Resume();
    state.ResumeTiming();
    P->CancelRequests();
  }
}

// One priority request from the window thread: its pause of the worker is acknowledged at once
// (the worker used to see it only at its next 10 ms round).
void BM_ListRequestOne(benchmark::State& state) {
  TListFixture F(int(state.range(0)));
  TcxShellListViewProducer* P = F.List->Producer();
  const int Last = P->ItemCount() - 1;
  for (auto _ : state) P->RequestItemInfo(Last, true);
}

// The combo box resolving typed text: the relative path of the last subfolder, then its name as
// a folder of the drop-down would not know it (found by the shell's parse, not by a walk).
void BM_ComboResolveTyped(benchmark::State& state) {
  const std::string Parent = BigFolderParent(int(state.range(0)));
  static bool Started = false;
  if (!Started) {
    InitScreen(1024, 768);
    InitNativeControls();
    ShellUseThemeIcons(false);
    Started = true;
  }
  auto Form = std::make_unique<TForm>(nullptr, 0);
  auto* Combo = new TcxShellComboBox(Form.get());
  Combo->Properties()->Root()->SetCustomPath(Parent);
  Combo->Properties()->Root()->SetBrowseFolder(bfCustomPath);
  Combo->SetParent(Form.get());
  Form->Show();
  ProcessMessages();
  char Name[48];
  std::snprintf(Name, sizeof Name, "big/folder%06d", int(state.range(0)) - 1);
  for (auto _ : state) {
    Combo->DisplayValueToEditValue(Variant(String(Name)));
    benchmark::DoNotOptimize(Combo->AbsolutePidl());
    Combo->DisplayValueToEditValue(Variant(String()));
  }
}

BENCHMARK(BM_ListRefillToFirstPaint)->Arg(10000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPagePerStyle)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPageDown1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListThumbToEnd)->Arg(10000)->Arg(100000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListF5OnTheLast)->Arg(10000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expand)->Arg(10000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollToEnd)->Arg(10000)->Arg(100000)->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoticeRebuild)->Arg(10000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshOneAdded)->Arg(10000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResolveLast)->Arg(10000)->Arg(100000)->Iterations(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListOneNotice)->Arg(10000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListBurstOf1000Notices)->Arg(10000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListCancelQueue)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListRequestOne)->Arg(10000)->Arg(100000)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComboResolveTyped)->Arg(10000)->Arg(100000)->Iterations(50)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TBenchGrowthReporter Reporter("10000", "100000", "time(100 000 subfolders) / time(10 000 subfolders)");
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  return 0;
}
