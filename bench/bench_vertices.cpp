// The main window's Vertices and Shape tabs and the vertex editor with a polygon of 10 000 and
// 100 000 vertices (a ring of radius 0.05 degrees around Zurich written with 6 decimals, as a
// globe viewer writes it: the cost of showing the numbers depends on their digits): loading the
// Vertices tab, Page Down and Ctrl+End in its list, opening the editor, Reverse, Set Elevation,
// Change to, saving, and the Shape tab's preview painted. Then files of 10 000 and 100 000
// placemarks as the main window's benchmark makes them: the Shape tab after Ctrl+A, and a focus
// move with the Shape tab shown.
//
// Loading the Vertices tab and opening the editor are held against a bound of 0.3 s of the
// process's processor time (median of three; "CPU_s", "Bound_s", "CPU/Bound", and a table at
// the end).
//
// At the end a table gives, per operation, time(100 000) / time(10 000): about 10 for the work
// that must see every vertex (loading, opening the editor, Reverse, Set Elevation, saving,
// drawing the polygon) or every placemark (Ctrl+A); near 1 for the keys in the list and the
// focus move, which cost what is on screen. "Change to" adds or removes one row per click; what
// grows there is the grid renumbering its rows after a row came or went.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchGrowthReporter.h"
#include "BenchKmlFiles.h"
#include "app/BrelvoxApp.h"
#include "app/uMainForm.h"
#include "app/uQor_XMLTreelist.h"
#include "app/uVerticesForm.h"
#include "gis/GISImage.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/win/Keys.h"
#include "platform/win/Screen.h"
#include "qor/uQor_XML.h"
#include "ui/grids/cxTL.h"
#include "ui/grids/cxTLViewInfo.h"

namespace {

const std::string& VerticesBenchFolder() {
  static const std::string Folder = [] {
    std::string F = std::filesystem::temp_directory_path().string() + "/brelvox-bench-vertices";
    std::filesystem::remove_all(F);
    std::filesystem::create_directories(F + "/config");
    WriteFileText(F + "/brelvox_tags.xml",
                  ReadFileText(std::string(BX_SOURCE_DIR_FOR_BENCH) + "/samples/brelvox_tags.xml"));
    return F;
  }();
  return Folder;
}

// A file with one lake of AVertices vertices on a ring (closed), then a road.
std::string MakeRingKml(int AVertices) {
  const std::string File = VerticesBenchFolder() + "/ring_" + std::to_string(AVertices) + ".kml";
  if (!FileExists(File)) WriteFileText(File, benchkml::RingKml(AVertices));
  return File;
}

// A file of APlacemarks polygons, lines and points in folders of 100, tagged with the sample
// tags.
std::string MakeManyKml(int APlacemarks) {
  const std::string File = VerticesBenchFolder() + "/many_" + std::to_string(APlacemarks) + ".kml";
  if (!FileExists(File))
    WriteFileText(File, benchkml::PlacemarksKml(APlacemarks, benchkml::TagsOfFile(ReadFileText(
                                                                 VerticesBenchFolder() + "/brelvox_tags.xml"))));
  return File;
}

// The window with a file open and one tab of the placemark pages shown.
struct TVerticesBenchWindow {
  TTestClock Clock;
  TClockScope ClockScope{Clock};
  TUserConfigDirScope Config{VerticesBenchFolder() + "/config"};
  std::unique_ptr<TBrelvoxApplication> App;
  TMainForm* Form = nullptr;
  explicit TVerticesBenchWindow(const std::string& AKml) {
    SetCurrentDir(VerticesBenchFolder());
    InitScreen(kAppScreenWidth, kAppScreenHeight);
    DeleteFile(VerticesBenchFolder() + "/config/Brelvox.INI");
    App = std::make_unique<TBrelvoxApplication>();
    Form = App->CreateMainForm();
    Form->AddProjectFile(AKml, true);
    Paint();
  }
  ~TVerticesBenchWindow() {
    Form->XML_KML1->SetActive(false);
    App.reset();
    ShutdownScreen();
  }
  TcxTreeList* Tree() const { return Form->tlKML1->TreeList(); }
  void Paint() { App->PaintFirstFrame(); }
  void FocusRow(int AIndex) {
    Tree()->GetItem(AIndex)->SetFocused(true);
    Paint();
  }
};

void BM_VerticesTabLoad(benchmark::State& state) {
  TVerticesBenchWindow W(MakeRingKml(int(state.range(0))));
  W.Form->ShowPage(W.Form->tsVertices);
  std::vector<double> Cpu;
  for (auto _ : state) {
    W.FocusRow(1);
    const double Start = benchkml::ProcessCpuSeconds();
    W.FocusRow(0);  // the ring's vertices loaded through the posted message, painted
    Cpu.push_back(benchkml::ProcessCpuSeconds() - Start);
    if (W.Form->tlVertices->GetCount() != state.range(0)) {
      state.SkipWithError("the ring was not listed");
      return;
    }
  }
  benchkml::ReportAgainstBound(state, "VerticesTabLoad", Cpu, 0.3);
}

void BM_VerticesPageDownAndCtrlEnd(benchmark::State& state) {
  TVerticesBenchWindow W(MakeRingKml(int(state.range(0))));
  W.Form->ShowPage(W.Form->tsVertices);
  W.FocusRow(0);
  TcxTreeList* List = W.Form->tlVertices;
  for (auto _ : state) {
    List->GetItem(0)->SetFocused(true);
    uint16_t PageDown = VK_NEXT, End = VK_END;
    List->Controller()->KeyDown(PageDown, {});
    W.Paint();
    List->Controller()->KeyDown(End, TShiftState{ssCtrl});
    W.Paint();
  }
}

void BM_VerticesEditorOpen(benchmark::State& state) {
  TVerticesBenchWindow W(MakeRingKml(int(state.range(0))));
  W.FocusRow(0);
  std::vector<double> Cpu;
  for (auto _ : state) {
    const double Start = benchkml::ProcessCpuSeconds();
    std::unique_ptr<TVerticesForm> Editor(W.Form->CreateVerticesForm());
    Editor->Show();
    W.Paint();
    Cpu.push_back(benchkml::ProcessCpuSeconds() - Start);
    if (Editor->tlVertices->GetCount() != state.range(0)) {
      state.SkipWithError("the ring was not listed");
      return;
    }
    state.PauseTiming();
    Editor.reset();
    W.Paint();
    state.ResumeTiming();
  }
  benchkml::ReportAgainstBound(state, "VerticesEditorOpen", Cpu, 0.3);
}

// One edit of the editor, measured alone: the editor is made and filled outside the timing.
template <class TEdit>
void MeasureEditorEdit(benchmark::State& state, TEdit AEdit) {
  TVerticesBenchWindow W(MakeRingKml(int(state.range(0))));
  W.FocusRow(0);
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TVerticesForm> Editor(W.Form->CreateVerticesForm());
    Editor->Show();
    W.Paint();
    state.ResumeTiming();
    AEdit(*Editor);
    W.Paint();
    state.PauseTiming();
    Editor.reset();
    W.Form->XML_KML1->Reload();
    W.FocusRow(0);
    state.ResumeTiming();
  }
}

void ReverseVertices(TVerticesForm& E) {
  TScriptedResponder Yes;
  Yes.Answers = {IDYES};
  TModalResponderScope Scope(Yes);
  E.butReversePoints->Click();
}
void BM_VerticesReverse(benchmark::State& state) { MeasureEditorEdit(state, ReverseVertices); }
void BM_VerticesSetElevation(benchmark::State& state) {
  MeasureEditorEdit(state, [](TVerticesForm& E) { E.SetElevation("12.5"); });
}
// "Change to" back and forth in one editor: from polygon the last row goes, from polyline a copy
// of the first comes back; each click costs what the screen shows, whatever the count.
void BM_VerticesChangeTo(benchmark::State& state) {
  TVerticesBenchWindow W(MakeRingKml(int(state.range(0))));
  W.FocusRow(0);
  std::unique_ptr<TVerticesForm> Editor(W.Form->CreateVerticesForm());
  Editor->Show();
  W.Paint();
  TScriptedResponder Yes;
  TModalResponderScope Scope(Yes);
  for (auto _ : state) {
    Yes.Answers = {IDYES};
    Editor->butChangeType->Click();
    W.Paint();
  }
}
void BM_VerticesSave(benchmark::State& state) {
  MeasureEditorEdit(state, [](TVerticesForm& E) { E.SaveVertices(); });
}

void BM_ShapePreviewOfTheRing(benchmark::State& state) {
  TVerticesBenchWindow W(MakeRingKml(int(state.range(0))));
  W.Form->ShowPage(W.Form->tsShape);
  for (auto _ : state) {
    W.FocusRow(1);
    W.FocusRow(0);  // the ring rebuilt through the posted message and painted
  }
}

void BM_ShapeTabAfterCtrlA(benchmark::State& state) {
  TVerticesBenchWindow W(MakeManyKml(int(state.range(0))));
  W.Form->ShowPage(W.Form->tsShape);
  W.Tree()->GetItem(0)->GetFirstChild()->SetFocused(true);
  W.Paint();
  for (auto _ : state) {
    state.PauseTiming();
    W.Tree()->ClearSelection();
    W.Paint();
    state.ResumeTiming();
    uint16_t A = 'A';
    W.Tree()->OnKeyDown(W.Tree(), A, TShiftState{ssCtrl});
    W.Paint();
  }
}

void BM_ShapeTabFocusMove(benchmark::State& state) {
  TVerticesBenchWindow W(MakeManyKml(int(state.range(0))));
  W.Form->ShowPage(W.Form->tsShape);
  TcxTreeListNode* First = W.Tree()->GetItem(0)->GetFirstChild();
  TcxTreeListNode* Second = First->GetNextSibling();
  for (auto _ : state) {
    First->SetFocused(true);
    W.Paint();
    Second->SetFocused(true);
    W.Paint();
  }
}

#define BX_VERTICES_BENCH(Name) \
  BENCHMARK(Name)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond)
BX_VERTICES_BENCH(BM_VerticesTabLoad);
BX_VERTICES_BENCH(BM_VerticesPageDownAndCtrlEnd);
BX_VERTICES_BENCH(BM_VerticesEditorOpen);
BX_VERTICES_BENCH(BM_VerticesReverse);
BX_VERTICES_BENCH(BM_VerticesSetElevation);
BENCHMARK(BM_VerticesChangeTo)->Arg(10000)->Arg(100000)->Iterations(40)->Unit(benchmark::kMillisecond);
BX_VERTICES_BENCH(BM_VerticesSave);
BX_VERTICES_BENCH(BM_ShapePreviewOfTheRing);
BX_VERTICES_BENCH(BM_ShapeTabAfterCtrlA);
BX_VERTICES_BENCH(BM_ShapeTabFocusMove);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TBenchGrowthReporter Reporter("10000", "100000", "Growth from 10 000 to 100 000 vertices or placemarks:");
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchkml::PrintBoundTable();
  benchmark::Shutdown();
  std::filesystem::remove_all(VerticesBenchFolder());
  return 0;
}
