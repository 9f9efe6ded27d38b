// The main window: start to the first frame (without settings, and with the sample project),
// and opening a KML file of 10 000 and 100 000 placemarks (folders of 100, a Style per
// placemark in the document, indented) through the project list, painted.
//
// With such a file open: 1 000 Down keys in the KML tree, Page Down and Ctrl+End, the wheel,
// a tag chosen for one row, and Ctrl+A with a tag chosen for every row.
//
// The resident memory of a 100 000-placemark file while open, and after a small file took its
// place, as counters; loading and saving the document alone, without the window.
//
// At the end a table gives, per operation, time(100 000) / time(10 000): about 10 for opening
// and for tagging every row, which must touch every placemark; near 1 for the others, which
// cost what is on screen.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchGrowthReporter.h"
#include "app/BrelvoxApp.h"
#include "app/uMainForm.h"
#include "platform/rtl/Clock.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/rtl/Files.h"
#include "platform/win/Screen.h"
#include "app/uQor_XMLTreelist.h"
#include "platform/win/Keys.h"
#include "platform/win/Messages.h"
#include "platform/xml/XMLDoc.h"
#include "qor/uQor_XML.h"
#include "ui/grids/cxTL.h"
#include "ui/grids/cxTLViewInfo.h"

namespace {

const std::string& BenchFolder() {
  static const std::string Folder = [] {
    std::string F = std::filesystem::temp_directory_path().string() + "/brelvox-bench-app";
    std::filesystem::remove_all(F);
    std::filesystem::create_directories(F + "/config");
    return F;
  }();
  return Folder;
}

// A KML file of APlacemarks tagged polygons in folders of 100, with one Style per placemark in
// the document, indented as a globe viewer saves it.
std::string MakeKml(int APlacemarks) {
  const std::string File = BenchFolder() + "/bench_" + std::to_string(APlacemarks) + ".kml";
  if (FileExists(File)) return File;
  std::string T = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n";
  T += "\t<name>bench.kml</name>\n";
  for (int I = 0; I < APlacemarks; ++I)
    T += "\t<Style id=\"s" + std::to_string(I) + "\">\n\t\t<LineStyle>\n\t\t\t<color>ff00ffff</color>\n\t\t</LineStyle>\n\t</Style>\n";
  for (int I = 0; I < APlacemarks; ++I) {
    if (I % 100 == 0) T += "\t<Folder>\n\t\t<name>Folder " + std::to_string(I / 100) + "</name>\n";
    T += "\t\t<Placemark>\n\t\t\t<name>P" + std::to_string(I) + "</name>\n\t\t\t<description>Lake</description>\n"
         "\t\t\t<styleUrl>#s" + std::to_string(I) + "</styleUrl>\n\t\t\t<Polygon><outerBoundaryIs><LinearRing>"
         "<coordinates>8.1,47.1,0 8.2,47.1,0 8.2,47.2,0 8.1,47.1,0</coordinates></LinearRing></outerBoundaryIs>"
         "</Polygon>\n\t\t</Placemark>\n";
    if (I % 100 == 99 || I + 1 == APlacemarks) T += "\t</Folder>\n";
  }
  T += "</Document>\n</kml>\n";
  WriteFileText(File, T);
  return File;
}

struct TAppScope {
  TTestClock Clock;
  TClockScope ClockScope{Clock};
  TUserConfigDirScope Config{BenchFolder() + "/config"};
  TAppScope() {
    SetCurrentDir(BenchFolder());
    InitScreen(kAppScreenWidth, kAppScreenHeight);
  }
  ~TAppScope() { ShutdownScreen(); }
};

void BM_StartToFirstFrame(benchmark::State& state) {
  TAppScope Scope;
  const bool WithProject = state.range(0) != 0;
  const std::string Settings = BenchFolder() + "/config/Brelvox.INI";
  if (WithProject) {
    for (const char* Name : {"Lakeside.kml", "Airfield.kml"})
      WriteFileText(BenchFolder() + "/" + Name,
                    ReadFileText(std::string(BX_SOURCE_DIR_FOR_BENCH) + "/samples/project/" + Name));
    WriteFileText(BenchFolder() + "/brelvox_tags.xml",
                  ReadFileText(std::string(BX_SOURCE_DIR_FOR_BENCH) + "/samples/brelvox_tags.xml"));
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (WithProject)
      WriteFileText(Settings, "[KMLFiles]\nKMLFILE_001=" + BenchFolder() + "/Lakeside.kml\nKMLFILE_002=" +
                                  BenchFolder() + "/Airfield.kml\n");
    else
      DeleteFile(Settings);
    state.ResumeTiming();
    {
      TBrelvoxApplication App;
      App.CreateMainForm();
      App.PaintFirstFrame();
    }
  }
}
BENCHMARK(BM_StartToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenKmlAndPaint(benchmark::State& state) {
  TAppScope Scope;
  const std::string Kml = MakeKml(int(state.range(0)));
  DeleteFile(BenchFolder() + "/config/Brelvox.INI");
  TBrelvoxApplication App;
  TMainForm* Form = App.CreateMainForm();
  App.PaintFirstFrame();
  for (auto _ : state) {
    Form->XML_KML1->SetActive(false);
    Form->AddProjectFile(Kml, true);
    App.PaintFirstFrame();
    state.PauseTiming();
    Form->butRemoveKML->Click();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenKmlAndPaint)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The heap in use (allocated and not freed), in MB.
double HeapInUseMB() {
  const struct mallinfo2 Info = mallinfo2();
  return double(Info.uordblks + Info.hblkhd) / (1024.0 * 1024.0);
}

double ResidentMB() {
  std::FILE* Status = std::fopen("/proc/self/status", "r");
  if (!Status) return 0;
  char Line[256];
  double MB = 0;
  while (std::fgets(Line, sizeof Line, Status))
    if (std::strncmp(Line, "VmRSS:", 6) == 0) MB = std::strtod(Line + 6, nullptr) / 1024.0;
  std::fclose(Status);
  return MB;
}

// The resident memory a file of 100 000 placemarks costs while it is open, against the file's
// size ("Open/File"), and what stays of it once a small file is opened in its place
// ("AfterSmall_MB", above the memory before the large one was opened).
void BM_OpenKmlMemory(benchmark::State& state) {
  TAppScope Scope;
  const std::string Kml = MakeKml(int(state.range(0)));
  const std::string Small = MakeKml(10);
  DeleteFile(BenchFolder() + "/config/Brelvox.INI");
  TBrelvoxApplication App;
  TMainForm* Form = App.CreateMainForm();
  Form->AddProjectFile(Small, true);
  App.PaintFirstFrame();
  const double FileMB = double(std::filesystem::file_size(Kml)) / (1024.0 * 1024.0);
  double Before = 0, Open = 0, After = 0, HeapBefore = 0, HeapOpen = 0, HeapAfter = 0;
  for (auto _ : state) {
    Form->tlProject->GetItem(0)->SetFocused(true);
    App.PaintFirstFrame();
    Before = ResidentMB();
    HeapBefore = HeapInUseMB();
    if (Form->tlProject->GetCount() < 2) Form->AddProjectFile(Kml, true);
    Form->tlProject->GetItem(1)->SetFocused(true);
    App.PaintFirstFrame();
    Open = ResidentMB();
    HeapOpen = HeapInUseMB();
    Form->tlProject->GetItem(0)->SetFocused(true);
    App.PaintFirstFrame();
    After = ResidentMB();
    HeapAfter = HeapInUseMB();
  }
  {
    // The document alone, without the window's rows.
    const double Heap = HeapInUseMB();
    TQor_XML Document(nullptr);
    Document.SetFilename(Kml);
    Document.SetActive(true);
    state.counters["Document/File"] = (HeapInUseMB() - Heap) / FileMB;
  }
  state.counters["HeapOpen_MB"] = HeapOpen - HeapBefore;
  state.counters["HeapAfter_MB"] = HeapAfter - HeapBefore;
  state.counters["File_MB"] = FileMB;
  state.counters["Open_MB"] = Open - Before;
  state.counters["Open/File"] = (Open - Before) / FileMB;
  state.counters["AfterSmall_MB"] = After - Before;
}
BENCHMARK(BM_OpenKmlMemory)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The document alone: the file loaded into the XML document model, and saved unchanged (the
// bytes of the file, indentation kept), without the window.
void BM_KmlDocumentLoad(benchmark::State& state) {
  TAppScope Scope;
  const std::string Kml = MakeKml(int(state.range(0)));
  for (auto _ : state) {
    TXMLDocument Document;
    Document.LoadFromFile(Kml);
    benchmark::DoNotOptimize(Document.DocumentElement());
  }
}
BENCHMARK(BM_KmlDocumentLoad)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_KmlDocumentSave(benchmark::State& state) {
  TAppScope Scope;
  const std::string Kml = MakeKml(int(state.range(0)));
  const std::string Saved = BenchFolder() + "/saved.kml";
  TXMLDocument Document;
  Document.LoadFromFile(Kml);
  for (auto _ : state) Document.SaveToFile(Saved);
  if (std::filesystem::file_size(Saved) != std::filesystem::file_size(Kml)) state.SkipWithError("saved bytes differ");
}
BENCHMARK(BM_KmlDocumentSave)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

// The window with a generated file open, expanded and painted.
struct TOpenKml {
  TAppScope Scope;
  TBrelvoxApplication App;
  TMainForm* Form = nullptr;
  explicit TOpenKml(int APlacemarks) {
    const std::string Kml = MakeKml(APlacemarks);
    DeleteFile(BenchFolder() + "/config/Brelvox.INI");
    WriteFileText(BenchFolder() + "/brelvox_tags.xml",
                  ReadFileText(std::string(BX_SOURCE_DIR_FOR_BENCH) + "/samples/brelvox_tags.xml"));
    Form = App.CreateMainForm();
    Form->AddProjectFile(Kml, true);
    App.PaintFirstFrame();
  }
  TcxTreeList* Tree() const { return Form->tlKML1->TreeList(); }
  void Key(uint16_t AKey, TShiftState AShift = {}) { Tree()->Controller()->KeyDown(AKey, AShift); }
  // A tag chosen in the focused row's description cell, written to every selected row.
  void ChooseTag(const char* ATag) {
    bool Allow = false;
    Tree()->OnEditing(Tree(), Tree()->GetColumn(1), Allow);
    Tree()->GetFocusedNode()->SetValue(1, Variant(String(ATag)));
    Tree()->OnEdited(Tree(), Tree()->GetColumn(1));
  }
};

void BM_KmlThousandDownKeys(benchmark::State& state) {
  TOpenKml K(int(state.range(0)));
  for (auto _ : state) {
    K.Tree()->GetItem(0)->SetFocused(true);
    for (int I = 0; I < 1000; ++I) K.Key(VK_DOWN);
    K.App.PaintFirstFrame();
  }
}

void BM_KmlPageDownAndCtrlEnd(benchmark::State& state) {
  TOpenKml K(int(state.range(0)));
  for (auto _ : state) {
    K.Tree()->GetItem(0)->SetFocused(true);
    K.Key(VK_NEXT);
    K.App.PaintFirstFrame();
    K.Key(VK_END, TShiftState{ssCtrl});
    K.App.PaintFirstFrame();
  }
}

void BM_KmlWheel(benchmark::State& state) {
  TOpenKml K(int(state.range(0)));
  const TPoint Centre = K.Tree()->ClientToScreen(TPoint{K.Tree()->Width() / 2, K.Tree()->Height() / 2});
  for (auto _ : state) {
    for (int I = 0; I < 10; ++I)
      SendMessage(K.Tree()->Handle(), WM_MOUSEWHEEL, WPARAM(uint32_t(uint16_t(-120)) << 16),
                  LPARAM((uint32_t(Centre.y) << 16) | uint16_t(Centre.x)));
    K.App.PaintFirstFrame();
    K.Tree()->GetItem(0)->SetFocused(true);
    K.Tree()->GetItem(0)->MakeVisible();
  }
}

void BM_KmlOneRowTagChange(benchmark::State& state) {
  TOpenKml K(int(state.range(0)));
  TcxTreeListNode* Row = K.Tree()->GetItem(0)->GetFirstChild();
  Row->SetFocused(true);
  bool Poplar = false;
  for (auto _ : state) {
    K.ChooseTag((Poplar = !Poplar) ? "Poplar" : "Lake");
    K.App.PaintFirstFrame();
  }
}

void BM_KmlSelectAllAndTagChange(benchmark::State& state) {
  TOpenKml K(int(state.range(0)));
  K.Tree()->GetItem(0)->GetFirstChild()->SetFocused(true);
  bool Poplar = false;
  for (auto _ : state) {
    K.Tree()->SetFocus();
    uint16_t A = 'A';
    K.Tree()->OnKeyDown(K.Tree(), A, TShiftState{ssCtrl});
    K.ChooseTag((Poplar = !Poplar) ? "Poplar" : "Lake");
    K.App.PaintFirstFrame();
  }
}

#define BX_APP_BENCH(Name) BENCHMARK(Name)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond)
BX_APP_BENCH(BM_KmlThousandDownKeys);
BX_APP_BENCH(BM_KmlPageDownAndCtrlEnd);
BX_APP_BENCH(BM_KmlWheel);
BX_APP_BENCH(BM_KmlOneRowTagChange);
BX_APP_BENCH(BM_KmlSelectAllAndTagChange);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TBenchGrowthReporter Reporter("10000", "100000", "Growth from 10 000 to 100 000 placemarks:");
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(BenchFolder());
  return 0;
}
