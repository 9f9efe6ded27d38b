// The editing frame under a small grid of 20 columns and 40 visible rows, at 10 000 and
// 100 000 records: a layout with a paint, mouse moves with hot tracking, showing and hiding the
// in-place editor, and moving the focus by key.
//
// At the end a table gives, per operation, the best pass at 10 000 and 100 000 and their ratio:
// about 1 everywhere, since the frame only works on the cells on screen.
//
// The tree list follows, at 10 000 and 100 000 nodes (see its section).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "BenchGrowth.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Keys.h"
#include "platform/win/Screen.h"
#include "platform/rtl/Streams.h"
#include "ui/grids/cxInplaceContainer.h"
#include "ui/grids/cxTL.h"
#include "ui/grids/cxTLViewInfo.h"

namespace {

// Times one pass of a loop body; the growth table keeps the best pass per operation (the least
// disturbed by other work on the machine).
template <class F>
void Timed(benchmark::State& state, const char* AName, F ABody) {
  const auto Start = std::chrono::steady_clock::now();
  ABody();
  benchgrowth::Report(state, AName, benchgrowth::Since(Start));
}

constexpr int RowHeight = 20, ColumnWidth = 40, Columns = 20, VisibleRows = 40;

class TBenchGrid;

class TBenchCell : public TcxEditCellViewInfo {
  BX_CLASS(TBenchCell, TcxEditCellViewInfo)
public:
  using TOwnerType = TObject;
  explicit TBenchCell(TObject* AOwner) : TcxEditCellViewInfo(AOwner) {}
  int RecordIndex = 0;
  int GetRecordIndex() override { return RecordIndex; }
};

class TBenchViewInfo : public TcxCustomControlViewInfo {
  BX_CLASS(TBenchViewInfo, TcxCustomControlViewInfo)
public:
  using TOwnerType = TcxEditingControl;
  explicit TBenchViewInfo(TcxEditingControl* AOwner) : TcxCustomControlViewInfo(AOwner) {}
  int Top = 0;
  std::vector<TBenchCell*> Pool;
  int Rows = 0;
  void DoCalculate() override {
    const int Count = Control()->DataController()->GetRecordCount();
    const int Want = std::max(0, std::min(VisibleRows, Count - Top));
    if (Want != Rows || int(Pool.size()) != Want * Control()->ItemCount()) {
      for (TBenchCell* C : Pool) RemoveCell(C);
      Pool.clear();
      for (int R = 0; R < Want; ++R)
        for (int C = 0; C < Control()->ItemCount(); ++C)
          Pool.push_back(static_cast<TBenchCell*>(AddCell(TBenchCell::StaticClass(), Control()->Items(C))));
      Rows = Want;
    }
    for (int R = 0; R < Rows; ++R)
      for (int C = 0; C < Control()->ItemCount(); ++C) {
        TBenchCell* Cell = Pool[size_t(R * Control()->ItemCount() + C)];
        Cell->RecordIndex = Top + R;
        Cell->SetBounds(TRect{C * ColumnWidth, R * RowHeight, (C + 1) * ColumnWidth, (R + 1) * RowHeight}, ClientRect());
      }
    TcxCustomControlViewInfo::DoCalculate();
  }
  TBenchCell* CellAt(int ARecord, int AColumn) {
    const int R = ARecord - Top;
    if (R < 0 || R >= Rows || AColumn < 0 || AColumn >= Control()->ItemCount()) return nullptr;
    return Pool[size_t(R * Control()->ItemCount() + AColumn)];
  }
};

class TBenchController : public TcxCustomControlController {
  BX_CLASS(TBenchController, TcxCustomControlController)
public:
  using TOwnerType = TcxEditingControl;
  explicit TBenchController(TcxEditingControl* AOwner) : TcxCustomControlController(AOwner) {}
  TBenchViewInfo* VI() { return static_cast<TBenchViewInfo*>(EditingControl()->ViewInfo()); }
  TcxEditCellViewInfo* GetFocusedCellViewInfo(TcxCustomInplaceEditContainer* AItem) override {
    return AItem ? VI()->CellAt(GetFocusedRecordIndex(), AItem->ItemIndex()) : nullptr;
  }
  void MakeFocusedItemVisible() override {}
  void MakeFocusedRecordVisible() override {
    const int R = GetFocusedRecordIndex();
    int Top = VI()->Top;
    if (R < Top) Top = R;
    if (R >= Top + VisibleRows) Top = R - VisibleRows + 1;
    if (Top != VI()->Top) {
      VI()->Top = Top;
      EditingControl()->LayoutChanged();
    }
  }
  TClass GetNavigatorClass() override;
};

class TBenchNavigator : public TcxCustomCellNavigator {
  BX_CLASS(TBenchNavigator, TcxCustomCellNavigator)
public:
  using TOwnerType = TcxCustomControlController;
  explicit TBenchNavigator(TcxCustomControlController* AOwner) : TcxCustomCellNavigator(AOwner) {}
  TcxEditingControl* C() { return Controller()->EditingControl(); }
  void CalcNextRow(bool AForward, int& ARow, int&) override {
    ARow = std::max(0, std::min(C()->DataController()->GetRecordCount() - 1, ARow + (AForward ? 1 : -1)));
  }
  TcxCustomInplaceEditContainer* GetItem(int, int ACol) override {
    return ACol >= 0 && ACol < C()->ItemCount() ? C()->Items(ACol) : nullptr;
  }
  int GetCount(int) override { return C()->ItemCount(); }
  void Init(int& ARow, int& ACol, int& ARowCount) override {
    ARow = C()->DataController()->GetFocusedRecordIndex();
    ACol = Controller()->FocusedItem() ? Controller()->FocusedItem()->ItemIndex() : 0;
    ARowCount = C()->DataController()->GetRecordCount();
  }
  void SetFocusedCell(int ARow, int ACol, TShiftState) override {
    Controller()->SetFocusedRecordItem(ARow, GetItem(ARow, ACol));
  }
};

TClass TBenchController::GetNavigatorClass() { return TBenchNavigator::StaticClass(); }

class TBenchPainter : public TcxCustomControlPainter {
  BX_CLASS(TBenchPainter, TcxCustomControlPainter)
public:
  using TOwnerType = TcxEditingControl;
  explicit TBenchPainter(TcxEditingControl* AOwner) : TcxCustomControlPainter(AOwner) {}
  void DoPaint() override {
    TcxCustomControlPainter::DoPaint();
    for (TcxEditCellViewInfo* Cell : GetViewInfo()->CellsList())
      if (Cell->Visible) DrawCell(Cell, false);
  }
};

class TBenchGrid : public TcxExtEditingControl {
  BX_CLASS(TBenchGrid, TcxExtEditingControl)
public:
  explicit TBenchGrid(TComponent* AOwner) : TcxExtEditingControl(AOwner) { RecreateSubClasses(); }
  TClass GetControllerClass() override { return TBenchController::StaticClass(); }
  TClass GetViewInfoClass() override { return TBenchViewInfo::StaticClass(); }
  TClass GetPainterClass() override { return TBenchPainter::StaticClass(); }
};

struct TFixture {
  std::unique_ptr<TForm> Form;
  TBenchGrid* Grid = nullptr;

  explicit TFixture(int ARecords) {
    static bool Started = false;
    if (!Started) {
      InitScreen(1024, 900);
      Started = true;
    }
    Form = std::make_unique<TForm>(nullptr, 0);
    Form->SetBounds(0, 0, Columns * ColumnWidth + 40, VisibleRows * RowHeight + 60);
    Grid = new TBenchGrid(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, Columns * ColumnWidth + 4, VisibleRows * RowHeight + 4);
    Grid->SetScrollBars(ssNone);
    Grid->BeginUpdate();
    for (int C = 0; C < Columns; ++C) {
      auto* Item = new TcxCustomInplaceEditContainer(Form.get());
      Item->SetPropertiesClass(TcxCustomEditProperties::StaticClass());
      Item->SetEditingControl(Grid);
    }
    Grid->DataController()->SetRecordCount(ARecords);
    for (int C = 0; C < Columns; ++C) Grid->DataController()->SetValue(0, C, Variant(String("value")));
    Grid->EndUpdate();
    Form->Show();
    Grid->SetFocus();
    ProcessMessages();
    UpdateScreen();
  }
};

void BM_LayoutAndPaint(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  for (auto _ : state) {
    Timed(state, "LayoutAndPaint", [&] {
      F.Grid->LayoutChanged();
      F.Grid->Repaint();
    });
  }
}

void BM_MouseMovesWithHotTracking(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  int I = 0;
  for (auto _ : state) {
    Timed(state, "MouseMovesWithHotTracking", [&] {
      const int X = (I * 37) % (Columns * ColumnWidth), Y = (I * 53) % (VisibleRows * RowHeight);
      F.Grid->Controller()->HitTestController()->HitTestAt(X, Y, {});
      ++I;
    });
  }
}

void BM_EditorShowHide(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  TcxEditingController* EC = F.Grid->Controller()->EditingController();
  F.Grid->Controller()->SetFocusedRecordItem(5, F.Grid->Items(3));
  for (auto _ : state) {
    Timed(state, "EditorShowHide", [&] {
      EC->ShowEdit(F.Grid->Items(3));
      EC->HideEdit(false);
    });
  }
}

void BM_FocusMoveByKey(benchmark::State& state) {
  TFixture F(int(state.range(0)));
  F.Grid->Controller()->SetFocusedRecordItem(0, F.Grid->Items(0));
  bool Down = true;
  int Steps = 0;
  for (auto _ : state) {
    Timed(state, "FocusMoveByKey", [&] {
      uint16_t Key = Down ? VK_DOWN : VK_UP;
      F.Grid->Controller()->KeyDown(Key, {});
      if (++Steps == 100) {
        Steps = 0;
        Down = !Down;
      }
    });
  }
}

#define BX_GRID_BENCH(Name) BENCHMARK(Name)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)
BX_GRID_BENCH(BM_LayoutAndPaint);
BX_GRID_BENCH(BM_MouseMovesWithHotTracking);
BX_GRID_BENCH(BM_EditorShowHide);
BX_GRID_BENCH(BM_FocusMoveByKey);


// ---- The tree list -------------------------------------------------------------------------------------------
//
// Folders of placemarks (100 per folder) in two text columns: loading in one update, expanding and
// collapsing all, scrolling, painting, keys, selecting, deleting (in folders and in one flat list),
// sorting, the node stream, searching the last node and best fit of a vertex list. Paint, keys and
// scrolling cost the rows on screen (growth about 1); loading, expanding, searching, selecting,
// deleting and the stream are linear (about 10); sorting is n log n (about 12.5).
//
// A plain walk over all nodes comes first as the floor of the linear work: the nodes of 10 000
// fit the processor's caches and those of 100 000 mostly do not, so on a busy machine the walk
// itself can grow 20 or more, and the operations that walk every node grow with it.

struct TTreeFixture {
  std::unique_ptr<TForm> Form;
  TcxTreeList* Tree = nullptr;
  int Count = 0;

  explicit TTreeFixture(int ANodes, bool AExpanded = true) : Count(ANodes) {
    static bool Started = false;
    if (!Started) {
      InitScreen(1024, 900);
      Started = true;
    }
    Form = std::make_unique<TForm>(nullptr, 0);
    Form->SetBounds(0, 0, 640, 700);
    Tree = new TcxTreeList(Form.get());
    Tree->SetParent(Form.get());
    Tree->SetBounds(0, 0, 600, 640);
    Tree->CreateColumn()->Caption()->SetText("name");
    Tree->CreateColumn()->Caption()->SetText("description");
    Tree->OptionsSelection()->SetMultiSelect(true);
    Tree->OptionsBehavior()->SetShowHourGlass(false);
    Tree->OptionsBehavior()->SetConfirmDelete(false);
    Load();
    if (AExpanded) Tree->FullExpand();
    Form->Show();
    Tree->SetFocus();
    ProcessMessages();
    UpdateScreen();
  }
  void Load() {
    Tree->BeginUpdate();
    TcxTreeListNode* Folder = nullptr;
    for (int I = 0; I < Count; ++I) {
      TcxTreeListNode* N;
      if (I % 100 == 0) {
        Folder = Tree->Add();
        N = Folder;
      } else {
        N = Folder->AddChild();
      }
      N->SetValue(0, Variant(String("Placemark ") + std::to_string((int64_t(I) * 7919) % Count)));
      N->SetValue(1, Variant(String("Road")));
    }
    Tree->EndUpdate();
  }
};

// The floor of every linear operation: one pass over all nodes in tree order, reading each
// node's links. Once the nodes no longer fit the processor's caches each step waits for memory,
// so this pass grows faster than the count, and the linear operations above it grow with it.
void BM_TreeWalkAllNodes(benchmark::State& state) {
  TTreeFixture F(int(state.range(0)));
  for (auto _ : state) {
    Timed(state, "TreeWalkAllNodes", [&] {
      int Count = 0;
      for (TcxTreeListNode* N = F.Tree->Nodes()->Root()->GetFirstChild(); N; N = N->GetNext()) ++Count;
      benchmark::DoNotOptimize(Count);
    });
  }
}

void BM_TreeLoadInOneUpdate(benchmark::State& state) {
  TTreeFixture F(100, false);
  F.Count = int(state.range(0));
  for (auto _ : state) {
    Timed(state, "TreeLoadInOneUpdate", [&] {
      F.Tree->Clear();
      F.Load();
    });
  }
}

void BM_TreeExpandAllCollapseAll(benchmark::State& state) {
  TTreeFixture F(int(state.range(0)), false);
  for (auto _ : state) {
    Timed(state, "TreeExpandAllCollapseAll", [&] {
      F.Tree->FullExpand();
      F.Tree->LayoutChanged();
      F.Tree->FullCollapse();
      F.Tree->LayoutChanged();
    });
  }
}

void BM_TreeScrollByLine(benchmark::State& state) {
  TTreeFixture F(int(state.range(0)));
  int Pos = 0;
  for (auto _ : state) {
    Timed(state, "TreeScrollByLine", [&] {
      F.Tree->Controller()->Scroll(sbVertical, (Pos++ / 50) % 2 ? scLineUp : scLineDown, Pos);
    });
  }
}

void BM_TreeScrollByPage(benchmark::State& state) {
  TTreeFixture F(int(state.range(0)));
  int I = 0, Pos = 0;
  for (auto _ : state)
    Timed(state, "TreeScrollByPage",
          [&] { F.Tree->Controller()->Scroll(sbVertical, (I++ / 20) % 2 ? scPageUp : scPageDown, Pos); });
}

void BM_TreeScrollByThumb(benchmark::State& state) {
  TTreeFixture F(int(state.range(0)));
  int I = 0;
  for (auto _ : state) {
    Timed(state, "TreeScrollByThumb", [&] {
      int Pos = (I++ * 7907) % F.Count;
      F.Tree->Controller()->Scroll(sbVertical, scPosition, Pos);
    });
  }
}

void BM_TreePaint(benchmark::State& state) {
  TTreeFixture F(int(state.range(0)));
  for (auto _ : state) {
    Timed(state, "TreePaint", [&] {
      F.Tree->Invalidate();
      F.Tree->Update();
    });
  }
}

void BM_TreeSortBothWays(benchmark::State& state) {
  TTreeFixture F(int(state.range(0)));
  bool Up = true;
  for (auto _ : state) {
    Timed(state, "TreeSortBothWays", [&] {
      F.Tree->GetColumn(0)->SetSortOrder(Up ? soAscending : soDescending);
      Up = !Up;
    });
  }
}

void BM_TreeThousandDownKeys(benchmark::State& state) {
  TTreeFixture F(int(state.range(0)));
  for (auto _ : state) {
    Timed(state, "TreeThousandDownKeys", [&] {
      F.Tree->GetItem(0)->SetFocused(true);
      for (int I = 0; I < 1000; ++I) {
        uint16_t Key = VK_DOWN;
        F.Tree->Controller()->KeyDown(Key, {});
      }
    });
  }
}

void BM_TreePageDownAndCtrlEnd(benchmark::State& state) {
  TTreeFixture F(int(state.range(0)));
  for (auto _ : state) {
    Timed(state, "TreePageDownAndCtrlEnd", [&] {
      F.Tree->GetItem(0)->SetFocused(true);
      uint16_t Key = VK_NEXT;
      F.Tree->Controller()->KeyDown(Key, {});
      Key = VK_END;
      F.Tree->Controller()->KeyDown(Key, TShiftState{ssCtrl});
    });
  }
}

void BM_TreeSelectAll(benchmark::State& state) {
  TTreeFixture F(int(state.range(0)));
  for (auto _ : state) {
    Timed(state, "TreeSelectAll", [&] {
      F.Tree->SelectAll();
      F.Tree->ClearSelection();
    });
  }
}

void BM_TreeDeleteTenPercentSelected(benchmark::State& state) {
  TTreeFixture F(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    F.Tree->Clear();
    F.Load();
    F.Tree->FullExpand();
    F.Tree->BeginUpdate();
    F.Tree->ClearSelection();
    int I = 0;
    for (int R = 0; R < F.Tree->AbsoluteCount(); ++R)
      if (TcxTreeListNode* N = F.Tree->AbsoluteItem(R); N->Count() == 0 && I++ % 9 == 0) F.Tree->AddToSelection(N);
    F.Tree->EndUpdate();
    state.ResumeTiming();
    Timed(state, "TreeDeleteTenPercentSelected", [&] { F.Tree->DeleteSelection(); });
  }
}

// One sibling list of all the nodes (a vertex list), every tenth selected.
void BM_TreeDeleteTenPercentOfAFlatList(benchmark::State& state) {
  TTreeFixture F(100, false);
  const int Count = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    F.Tree->Clear();
    F.Tree->BeginUpdate();
    for (int I = 0; I < Count; ++I) {
      TcxTreeListNode* N = F.Tree->Add();
      N->SetValue(0, Variant(Integer(I)));
      if (I % 10 == 5) F.Tree->AddToSelection(N);
    }
    F.Tree->EndUpdate();
    state.ResumeTiming();
    Timed(state, "TreeDeleteTenPercentOfAFlatList", [&] { F.Tree->DeleteSelection(); });
  }
}

void BM_TreeStreamSaveAndLoad(benchmark::State& state) {
  TTreeFixture F(int(state.range(0)));
  for (auto _ : state) {
    Timed(state, "TreeStreamSaveAndLoad", [&] {
      TMemoryStream S;
      F.Tree->SaveToStream(S);
      S.SetPosition(0);
      F.Tree->LoadFromStream(S);
    });
  }
}

void BM_TreeSearchTheLastNode(benchmark::State& state) {
  TTreeFixture F(int(state.range(0)));
  TcxTreeListNode* Last = F.Tree->GetLastNode();
  Last->SetValue(1, Variant(String("Shoreline")));
  for (auto _ : state)
    Timed(state, "TreeSearchTheLastNode",
          [&] { benchmark::DoNotOptimize(F.Tree->FindNodeByText("Shore", F.Tree->GetColumn(1))); });
}

void BM_VertexListBestFit(benchmark::State& state) {
  TTreeFixture F(100, false);
  F.Tree->DeleteAllColumns();
  F.Tree->Clear();
  F.Tree->OptionsView()->SetShowRoot(false);
  for (const char* C : {"#", "Longitude", "Latitude", "Altitude"}) F.Tree->CreateColumn()->Caption()->SetText(C);
  const int Count = int(state.range(0));
  F.Tree->BeginUpdate();
  for (int I = 0; I < Count; ++I) {
    TcxTreeListNode* N = F.Tree->Add();
    N->SetValue(0, Variant(Integer(I)));
    N->SetValue(1, Variant(-122.1234567 + I * 1e-6));
    N->SetValue(2, Variant(47.1234567 + I * 1e-6));
    N->SetValue(3, Variant(double(I % 100)));
  }
  F.Tree->EndUpdate();
  for (auto _ : state) Timed(state, "VertexListBestFit", [&] { F.Tree->ApplyBestFit(); });
}

#define BX_TREE_BENCH(Name) BENCHMARK(Name)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5)
BX_TREE_BENCH(BM_TreeWalkAllNodes);
BX_TREE_BENCH(BM_TreeLoadInOneUpdate);
BX_TREE_BENCH(BM_TreeExpandAllCollapseAll);
BX_GRID_BENCH(BM_TreeScrollByLine);
BX_GRID_BENCH(BM_TreeScrollByPage);
BX_GRID_BENCH(BM_TreeScrollByThumb);
BX_GRID_BENCH(BM_TreePaint);
BX_TREE_BENCH(BM_TreeSortBothWays);
BX_GRID_BENCH(BM_TreeThousandDownKeys);
BX_GRID_BENCH(BM_TreePageDownAndCtrlEnd);
BX_TREE_BENCH(BM_TreeSelectAll);
BX_TREE_BENCH(BM_TreeDeleteTenPercentSelected);
BX_TREE_BENCH(BM_TreeDeleteTenPercentOfAFlatList);
BX_TREE_BENCH(BM_TreeStreamSaveAndLoad);
BX_TREE_BENCH(BM_TreeSearchTheLastNode);
BX_TREE_BENCH(BM_VertexListBestFit);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // The best pass of each operation at 10 000 and 100 000 records or nodes, and the growth.
  benchgrowth::PrintGrowthTable("10 000", "100 000");
  benchmark::Shutdown();
  return 0;
}
