// A lookup combo box over a plain data controller of 10 000 and 100 000 rows (the key of a row
// is its record index): opening the drop-down, typing the last name letter by letter with
// incremental filtering on and off, Page Down in the list from the first row to the last,
// scrolling by line and by page to the end with a paint after each step, a header sort, and the
// display texts of 10 000 keys.
//
// The data-set half does the same with the data-set lookup combo box over an in-memory data set
// (key = an integer field), with grid mode off (every record loaded into the list) and on (a
// window of records read around the data set's cursor; key texts looked up in the data set,
// then cached). In grid mode there is no incremental filtering, and the steps are the data set's.
//
// Each benchmark reports "ns_per_op"; the table at the end gives the growth of the time per
// operation from 10 000 to 100 000 (1 means it does not grow with the count). Filtering and
// sorting touch every row by nature (one pass per keystroke, n log n per sort); everything else
// costs what the list shows.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "BenchGrowth.h"
#include "platform/controls/NativeControls.h"
#include "platform/rtl/Clock.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Keys.h"
#include "platform/win/Screen.h"
#include "platform/win/Windows.h"
#include "platform/db/MemDS.h"
#include "ui/data/cxDataStorage.h"
#include "ui/editorset/cxDBLookupComboBox.h"
#include "ui/editorset/cxLookupEdit.h"
#include "ui/editorset/cxLookupGrid.h"
#include "ui/foundation/cxContainer.h"

namespace {

using benchgrowth::Report;
using benchgrowth::Since;

// Settings owning a lookup grid over a plain data controller.
class TBenchLookupProperties : public TcxCustomLookupEditProperties {
  BX_CLASS(TBenchLookupProperties, TcxCustomLookupEditProperties)
public:
  explicit TBenchLookupProperties(TPersistent* AOwner) : TcxCustomLookupEditProperties(AOwner) {
    FGrid = std::make_unique<TcxLookupGrid>(nullptr);
    FGrid->SetPopupMode(true);
  }
  ~TBenchLookupProperties() override { FGrid.reset(); }
  TcxLookupGrid* Grid() const { return FGrid.get(); }
  TWinControl* GetLookupGrid() override { return FGrid.get(); }
  TcxCustomDataController* GetListDataController() override { return FGrid ? FGrid->DataController() : nullptr; }
  int GetListColumnCount() override { return FGrid ? FGrid->Columns()->Count() : 0; }
  int GetListColumnsWidth() override { return 200; }
  int SnapPopupHeight(int AHeight) override { return FGrid->SnapHeightToRows(AHeight); }
  int GetPopupHeightForRows(int ARowCount) override { return FGrid->GetHeightForRows(ARowCount); }
  bool IsPointOverListRow(const TPoint& P) override { return FGrid->IsPointOverRow(P); }
  void HookListEvents(const TcxLookupListCloseUpEvent& ACloseUp, const TNotifyEvent&, const TNotifyEvent&) override {
    FGrid->OnCloseUpNotify = ACloseUp;
  }
  void RememberListCursor() override { FGrid->RememberCursorPos(); }
  void ShowFocusedListRow() override { FGrid->MakeFocusedRowVisible(); }
  void GetKeyDisplayText(const Variant& AKey, String& AText) override {
    AText.clear();
    const int Record = FindRecordByKey(AKey);
    if (Record >= 0) AText = GetListDataController()->GetDisplayText(Record, 0);
  }

private:
  std::unique_ptr<TcxLookupGrid> FGrid;
};

class TBenchLookupEdit : public TcxCustomLookupEdit {
  BX_CLASS(TBenchLookupEdit, TcxCustomLookupEdit)
public:
  explicit TBenchLookupEdit(TComponent* AOwner) : TcxCustomLookupEdit(AOwner) { UpdateEditorClasses(); }
  TClass GetPropertiesClass() override { return TBenchLookupProperties::StaticClass(); }
  TBenchLookupProperties* Bench() const { return static_cast<TBenchLookupProperties*>(Properties()); }
};

void LookupPump() {
  Application().ProcessMessages();
  UpdateScreen();
  Application().ProcessMessages();
}

std::string NameOf(int64_t I) { return "Name " + std::to_string(1000000 + I); }

void Fill(TcxLookupGrid* G, int64_t n) {
  G->BeginUpdate();
  for (const char* Caption : {"Name", "Feature"}) {
    TcxLookupGridColumn* C = G->Columns()->Add();
    C->SetCaption(Caption);
    C->SetValueTypeClass(TcxStringValueType::Class());
  }
  TcxCustomDataController* DC = G->DataController();
  DC->BeginUpdate();
  DC->SetRecordCount(int(n));
  for (int64_t I = 0; I < n; ++I) {
    DC->SetValue(int(I), 0, Variant(NameOf(I)));
    DC->SetValue(int(I), 1, Variant("F" + std::to_string(I % 13)));
  }
  DC->EndUpdate();
  G->EndUpdate();
}

void BM_LookupComboPlain(benchmark::State& state) {
  const int64_t n = state.range(0);
  TTestClock clock;
  TClockScope clockScope(clock);
  InitScreen(800, 600);
  InitNativeControls();
  {
    auto Form = std::make_unique<TForm>(nullptr, 0);
    Form->SetBounds(0, 0, 500, 400);
    Form->Show();
    auto* Edit = new TBenchLookupEdit(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetBounds(10, 10, 200, 21);
    Edit->Properties()->SetDropDownRows(8);
    Edit->Properties()->SetDropDownListStyle(lsEditList);
    TcxLookupGrid* Grid = Edit->Bench()->Grid();
    Fill(Grid, n);
    const std::string Last = NameOf(n - 1);
    Edit->SetFocus();
    LookupPump();
    for (auto _ : state) {
      for (const bool Filtering : {true, false}) {
        Edit->Properties()->SetIncrementalFiltering(Filtering);
        Edit->SetEditValue(Variant(0));
        LookupPump();
        auto Start = std::chrono::steady_clock::now();
        Edit->SetDroppedDown(true);
        LookupPump();
        Report(state, Filtering ? "lookup: open the drop-down" : "lookup: open the drop-down (no filtering)",
               Since(Start));
        Edit->SelectAll();
        Start = std::chrono::steady_clock::now();
        for (char Ch : Last) {
          InjectText(std::string(1, Ch));
          LookupPump();
        }
        Report(state,
               Filtering ? "lookup: type the last name (per letter, filtering)"
                         : "lookup: type the last name (per letter, no filtering)",
               Since(Start) / double(Last.size()));
        Edit->SetDroppedDown(false);
        LookupPump();
      }

      // Page Down in the open list from the first row to the last, painting each step.
      Edit->SetEditValue(Variant(0));
      Edit->SetDroppedDown(true);
      LookupPump();
      Grid->DataController()->FocusRow(0);
      int Presses = 0;
      auto Start = std::chrono::steady_clock::now();
      while (Grid->FocusedRowIndex() < Grid->RowCount() - 1 && Presses < 200000) {
        SendMessage(Grid->Handle(), WM_KEYDOWN, VK_NEXT, 0);
        Grid->Update();
        ++Presses;
      }
      Report(state, "lookup: Page Down to the last row (per press)", Since(Start) / Presses);
      Edit->SetDroppedDown(false);
      LookupPump();

      // The grid on its own: scrolling by line and by page, painting each step.
      Grid->SetParent(Form.get());
      Grid->SetPopupMode(false);
      Grid->SetBounds(220, 10, 250, 200);
      Grid->Show();
      Grid->SetTopRowIndex(0);
      LookupPump();
      const int LineSteps = 5000;
      int Position = 0;
      Start = std::chrono::steady_clock::now();
      for (int I = 0; I < LineSteps; ++I) {
        Grid->HandleScroll(sbVertical, scLineDown, Position);
        Grid->Update();
      }
      Grid->SetTopRowIndex(Grid->RowCount() - LineSteps - Grid->VisibleRowCount());
      for (int I = 0; I < LineSteps; ++I) {
        Grid->HandleScroll(sbVertical, scLineDown, Position);
        Grid->Update();
      }
      Report(state, "lookup grid: scroll by line, painted (per step)", Since(Start) / (2.0 * LineSteps));
      Grid->SetTopRowIndex(0);
      int Pages = 0;
      Start = std::chrono::steady_clock::now();
      while (Grid->TopRowIndex() < Grid->RowCount() - Grid->VisibleRowCount() && Pages < 200000) {
        Grid->HandleScroll(sbVertical, scPageDown, Position);
        Grid->Update();
        ++Pages;
      }
      Report(state, "lookup grid: scroll by page to the end, painted (per step)", Since(Start) / Pages);

      // A header sort (n log n by nature) and the display texts of 10 000 keys.
      for (int Click = 0; Click < 3; ++Click) {  // ascending, descending, ascending: the best of three
        Start = std::chrono::steady_clock::now();
        Grid->HeaderMouseDown(0, TShiftState());
        Grid->Update();
        Report(state, "lookup grid: header sort", Since(Start));
      }
      Grid->HeaderMouseDown(0, TShiftState{ssCtrl});
      String Text;
      size_t Total = 0;
      Start = std::chrono::steady_clock::now();
      for (int64_t I = 0; I < 10000; ++I) {
        Edit->Bench()->GetKeyDisplayText(Variant(int((I * 7919) % n)), Text);
        Total += Text.size();
      }
      Report(state, "lookup: display texts of 10 000 keys", Since(Start));
      benchmark::DoNotOptimize(Total);
      Grid->SetParent(nullptr);
      Grid->SetPopupMode(true);
    }
    Form.reset();
  }
  cxFinalizeContainer();
  ShutdownScreen();
}

// ---- The data-set half

std::unique_ptr<TMemoryDataSet> MakeNames(int64_t n) {
  auto DS = std::make_unique<TMemoryDataSet>(nullptr);
  DS->FieldDefs()->Add("Id", ftInteger);
  DS->FieldDefs()->Add("Name", ftString, 20);
  DS->FieldDefs()->Add("Feature", ftString, 8);
  std::vector<std::vector<Variant>> Rows;
  Rows.reserve(size_t(n));
  for (int64_t I = 0; I < n; ++I)
    Rows.push_back({Variant(int(I)), Variant(NameOf(I)), Variant("F" + std::to_string(I % 13))});
  DS->AddRecords(std::move(Rows));
  DS->Open();
  return DS;
}

void BM_LookupComboDataSet(benchmark::State& state) {
  const int64_t n = state.range(0);
  const bool GridMode = state.range(1) != 0;
  const std::string Mode = GridMode ? "data set, grid mode: " : "data set: ";
  TTestClock clock;
  TClockScope clockScope(clock);
  InitScreen(800, 600);
  InitNativeControls();
  {
    auto Names = MakeNames(n);
    auto Source = std::make_unique<TDataSource>(nullptr);
    Source->SetDataSet(Names.get());
    auto Form = std::make_unique<TForm>(nullptr, 0);
    Form->SetBounds(0, 0, 500, 400);
    Form->Show();
    auto* Edit = new TcxLookupComboBox(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetBounds(10, 10, 200, 21);
    TcxLookupComboBoxProperties* P = Edit->Properties();
    P->SetDropDownRows(8);
    P->SetDropDownListStyle(lsEditList);
    P->SetListSource(Source.get());
    P->SetKeyFieldNames("Id");
    P->SetListFieldNames("Name;Feature");
    P->SetGridMode(GridMode);
    TcxLookupDBGrid* Grid = P->Grid();
    const std::string Last = NameOf(n - 1);
    Edit->SetFocus();
    LookupPump();
    // The list is at its last record: the data set's in grid mode, the grid's row otherwise.
    auto AtLastRecord = [&] {
      return GridMode ? Names->RecNo() >= Names->RecordCount() : Grid->FocusedRowIndex() >= Grid->RowCount() - 1;
    };
    for (auto _ : state) {
      for (const bool Filtering : {true, false}) {
        if (GridMode && Filtering) continue;  // no filtering in grid mode
        P->SetIncrementalFiltering(Filtering);
        Edit->SetEditValue(Variant(0));
        LookupPump();
        auto Start = std::chrono::steady_clock::now();
        Edit->SetDroppedDown(true);
        LookupPump();
        Report(state, Mode + (Filtering ? "open the drop-down" : "open the drop-down (no filtering)"), Since(Start));
        Edit->SelectAll();
        Start = std::chrono::steady_clock::now();
        for (char Ch : Last) {
          InjectText(std::string(1, Ch));
          LookupPump();
        }
        Report(state,
               Mode + (Filtering ? "type the last name (per letter, filtering)"
                                 : "type the last name (per letter, no filtering)"),
               Since(Start) / double(Last.size()));
        Edit->SetDroppedDown(false);
        LookupPump();
      }

      // In the open list: Page Down from the first record to the last, then scrolling by line
      // and by page to the end, painting each step (in grid mode the steps move the data set).
      P->SetIncrementalFiltering(false);
      Edit->SetEditValue(Variant(0));
      Edit->SetDroppedDown(true);
      LookupPump();
      auto ToFirst = [&] {
        Names->First();
        Grid->SetTopRowIndex(0);
        Grid->DataController()->FocusRow(0);
        Grid->Update();
      };
      ToFirst();
      int Presses = 0;
      auto Start = std::chrono::steady_clock::now();
      while (!AtLastRecord() && Presses < int(n)) {
        SendMessage(Grid->Handle(), WM_KEYDOWN, VK_NEXT, 0);
        Grid->Update();
        ++Presses;
      }
      Report(state, Mode + "Page Down to the last row (per press)", Since(Start) / std::max(Presses, 1));
      ToFirst();
      const int LineSteps = 5000;
      int Position = 0;
      Start = std::chrono::steady_clock::now();
      for (int I = 0; I < LineSteps; ++I) {
        Grid->HandleScroll(sbVertical, scLineDown, Position);
        Grid->Update();
      }
      if (GridMode) {
        Position = int(n) - LineSteps - 1;
        Grid->HandleScroll(sbVertical, scPosition, Position);
      } else {
        Grid->SetTopRowIndex(Grid->RowCount() - LineSteps - Grid->VisibleRowCount());
      }
      for (int I = 0; I < LineSteps; ++I) {
        Grid->HandleScroll(sbVertical, scLineDown, Position);
        Grid->Update();
      }
      Report(state, Mode + "scroll by line, painted (per step)", Since(Start) / (2.0 * LineSteps));
      ToFirst();
      int Pages = 0;
      Start = std::chrono::steady_clock::now();
      while ((GridMode ? !AtLastRecord() : Grid->TopRowIndex() < Grid->RowCount() - Grid->VisibleRowCount()) &&
             Pages < int(n)) {
        Grid->HandleScroll(sbVertical, scPageDown, Position);
        Grid->Update();
        ++Pages;
      }
      Report(state, Mode + "scroll by page to the end, painted (per step)", Since(Start) / std::max(Pages, 1));
      state.counters["presses"] = Presses;
      state.counters["pages"] = Pages;

      // A header sort and the display texts of 10 000 keys.
      for (int Click = 0; Click < 3; ++Click) {  // ascending, descending, ascending: the best of three
        Start = std::chrono::steady_clock::now();
        Grid->HeaderMouseDown(0, TShiftState());
        Grid->Update();
        Report(state, Mode + "header sort", Since(Start));
      }
      Grid->HeaderMouseDown(0, TShiftState{ssCtrl});
      Edit->SetDroppedDown(false);
      LookupPump();
      String Text;
      size_t Total = 0;
      Start = std::chrono::steady_clock::now();
      for (int64_t I = 0; I < 10000; ++I) {
        P->GetKeyDisplayText(Variant(int((I * 7919) % n)), Text);
        Total += Text.size();
      }
      Report(state, Mode + "display texts of 10 000 keys", Since(Start));
      benchmark::DoNotOptimize(Total);
    }
    Form.reset();
    Source.reset();
    Names.reset();
  }
  cxFinalizeContainer();
  ShutdownScreen();
}

void Args(benchmark::internal::Benchmark* B) { B->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1); }

BENCHMARK(BM_LookupComboPlain)->Apply(Args);
BENCHMARK(BM_LookupComboDataSet)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchgrowth::PrintGrowthTable("10 000", "100 000");
  benchmark::Shutdown();
  return 0;
}
