// The main window: start to the first frame (without settings, and with the sample project),
// and opening a KML file of 10 000 and 100 000 placemarks through the project list, painted.
// The files are written as a globe viewer saves them (folders of 100 placemarks: polygons of 20
// vertices, lines of 8 and points in turn, coordinates with 6 decimals around Zurich, tags
// cycling through the sample tags file; 100 000 placemarks are about 51 MB).
//
// Against a bound, with the processor time of the process (user and system, median of three
// runs; "CPU_s", "Bound_s", "CPU/Bound", and a table at the end):
//   BM_AddKmlUntilIdle        Add KML with the file chosen in the file dialog, until every
//                             waiting message is handled and the screen painted: 1 s; also the
//                             peak resident memory it adds, and what stays of it, against the
//                             file's size (at most 2.5 times, "PeakRise/File", "Rise/File")
//   BM_AddStyledKmlUntilIdle  the same with a file whose placemarks each have a style and schema
//                             data of their own, as a GIS layer converted by a globe viewer or
//                             GDAL's KML driver (100 000 placemarks are about 86 MB)
//   BM_FirstTagChangeOnAllRows  Ctrl+A and a tag chosen for every row, the first change after the
//                             program started: 0.3 s
//   BM_KmlSelectAllAndTagChange the same again and again: 0.3 s
//
// With such a file open: 1 000 Down keys in the KML tree, Page Down and Ctrl+End, the wheel,
// a tag chosen for one row.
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
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchGrowthReporter.h"
#include "BenchKmlFiles.h"
#include "app/BrelvoxApp.h"
#include "app/uMainForm.h"
#include "platform/rtl/Clock.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/vcl/DialogsFile.h"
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

// The folder of the generated files; a child run (below) works in its parent's folder.
const char* const kChildFolderVariable = "BX_BENCH_APP_CHILD_FOLDER";
const std::string& BenchFolder() {
  static const std::string Folder = [] {
    if (const char* Parent = std::getenv(kChildFolderVariable); Parent && *Parent) return std::string(Parent);
    std::string F = std::filesystem::temp_directory_path().string() + "/brelvox-bench-app";
    std::filesystem::remove_all(F);
    std::filesystem::create_directories(F + "/config");
    // The program starts with the sample tags in its folder, as it is installed.
    WriteFileText(F + "/brelvox_tags.xml",
                  ReadFileText(std::string(BX_SOURCE_DIR_FOR_BENCH) + "/samples/brelvox_tags.xml"));
    return F;
  }();
  return Folder;
}

const std::string& SampleTagsText() {
  static const std::string Text = ReadFileText(std::string(BX_SOURCE_DIR_FOR_BENCH) + "/samples/brelvox_tags.xml");
  return Text;
}

// A KML file of APlacemarks placemarks (see above), written once; AStyled gives every placemark
// a style and attributes of its own, as a file converted from a GIS layer has them.
std::string MakeKml(int APlacemarks, bool AStyled = false) {
  const std::string File =
      BenchFolder() + "/bench_" + std::to_string(APlacemarks) + (AStyled ? "_styled" : "") + ".kml";
  if (!FileExists(File))
    WriteFileText(File, benchkml::PlacemarksKml(APlacemarks, benchkml::TagsOfFile(SampleTagsText()), AStyled));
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
  // Ctrl+A in the tree, a tag chosen for every row, painted.
  void SelectAllAndChooseTag(const char* ATag) {
    Tree()->SetFocus();
    uint16_t A = 'A';
    Tree()->OnKeyDown(Tree(), A, TShiftState{ssCtrl});
    ChooseTag(ATag);
    App.PaintFirstFrame();
  }
};

// ---- Runs in a process of their own --------------------------------------------------------
//
// What a user meets after starting the program is measured in a fresh process: the benchmark
// starts itself again with "--child <what> <count>", and the child prints its figures as
// "name=value" pairs on one line.

// The processor time, the page faults and the rise of the peak resident memory of one action,
// in the state the program is in (what its allocator holds free is not handed back first).
struct TActionFigures {
  double CpuSeconds = 0, PeakRiseMB = 0, RiseMB = 0;  // RiseMB: what stays resident after it
  long PageFaults = 0;
};
template <class TAction>
TActionFigures MeasureAction(TAction AAction) {
  const double Before = benchkml::ProcessStatusMB("VmRSS");
  benchkml::ResetPeakMemory();
  const long Faults = benchkml::ProcessPageFaults();
  const double Start = benchkml::ProcessCpuSeconds();
  AAction();
  TActionFigures F;
  F.CpuSeconds = benchkml::ProcessCpuSeconds() - Start;
  F.PageFaults = benchkml::ProcessPageFaults() - Faults;
  F.PeakRiseMB = benchkml::ProcessStatusMB("VmHWM") - Before;
  F.RiseMB = benchkml::ProcessStatusMB("VmRSS") - Before;
  return F;
}

// Add KML, the file chosen in the file dialog, until idle: every waiting message handled and
// the screen painted.
void ChildAddKml(int APlacemarks, bool AStyled) {
  const std::string Kml = MakeKml(APlacemarks, AStyled);
  TAppScope Scope;
  WriteFileText(BenchFolder() + "/brelvox_tags.xml", SampleTagsText());
  DeleteFile(BenchFolder() + "/config/Brelvox.INI");
  TScriptedFileResponder Answers;
  TModalResponderScope AnswersScope(Answers);
  TFileDialogAnswer Chosen;
  Chosen.Ok = true;
  Chosen.Files = {Kml};
  Answers.FileAnswers = {Chosen};
  TBrelvoxApplication App;
  TMainForm* Form = App.CreateMainForm();
  App.PaintFirstFrame();
  const TActionFigures F = MeasureAction([&] {
    Form->butAddKML->Click();
    App.PaintFirstFrame();
  });
  const bool Opened = Form->tlKML1->TreeList()->AbsoluteCount() > APlacemarks;
  std::printf("cpu=%.6f peak=%.3f rise=%.3f faults=%ld opened=%d\n", F.CpuSeconds, F.PeakRiseMB, F.RiseMB, F.PageFaults,
              Opened ? 1 : 0);
}

// The first tag change on every row after the program started, and the one after it.
void ChildFirstTagChange(int APlacemarks) {
  TOpenKml K(APlacemarks);
  K.Tree()->GetItem(0)->GetFirstChild()->SetFocused(true);
  K.App.PaintFirstFrame();
  const TActionFigures First = MeasureAction([&] { K.SelectAllAndChooseTag("Poplar"); });
  const TActionFigures Second = MeasureAction([&] { K.SelectAllAndChooseTag("Lake"); });
  std::printf("cpu=%.6f peak=%.3f faults=%ld cpu2=%.6f peak2=%.3f faults2=%ld\n", First.CpuSeconds, First.PeakRiseMB,
              First.PageFaults, Second.CpuSeconds, Second.PeakRiseMB, Second.PageFaults);
}

int RunChild(const std::string& AWhat, int ACount) {
  if (AWhat == "addkml") ChildAddKml(ACount, false);
  else if (AWhat == "addstyledkml") ChildAddKml(ACount, true);
  else if (AWhat == "firsttag") ChildFirstTagChange(ACount);
  else return 2;
  std::fflush(stdout);
  return 0;
}

// Starts this program as a child for AWhat and reads its figures; empty when it failed.
std::map<std::string, double> ChildFigures(const std::string& AWhat, int64_t ACount) {
  int Pipe[2];
  if (pipe(Pipe) != 0) return {};
  const pid_t Child = fork();
  if (Child == 0) {
    dup2(Pipe[1], STDOUT_FILENO);
    close(Pipe[0]);
    close(Pipe[1]);
    setenv(kChildFolderVariable, BenchFolder().c_str(), 1);
    const std::string Count = std::to_string(ACount);
    execl("/proc/self/exe", "bench_app", "--child", AWhat.c_str(), Count.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(Pipe[1]);
  std::string Output;
  char Buffer[512];
  for (ssize_t N; (N = read(Pipe[0], Buffer, sizeof Buffer)) > 0;) Output.append(Buffer, size_t(N));
  close(Pipe[0]);
  int Status = 0;
  waitpid(Child, &Status, 0);
  std::map<std::string, double> Figures;
  if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) return Figures;
  std::istringstream Pairs(Output);
  for (std::string Pair; Pairs >> Pair;)
    if (const size_t Equals = Pair.find('='); Equals != std::string::npos)
      Figures[Pair.substr(0, Equals)] = std::strtod(Pair.c_str() + Equals + 1, nullptr);
  return Figures;
}

void AddKmlUntilIdle(benchmark::State& state, bool AStyled) {
  const double FileMB =
      double(std::filesystem::file_size(MakeKml(int(state.range(0)), AStyled))) / (1024.0 * 1024.0);
  std::vector<double> Cpu, Peak, Rise, Faults;
  for (auto _ : state) {
    const std::map<std::string, double> F = ChildFigures(AStyled ? "addstyledkml" : "addkml", state.range(0));
    if (F.empty() || F.count("opened") == 0 || F.at("opened") != 1) {
      state.SkipWithError("the child run failed");
      return;
    }
    Cpu.push_back(F.at("cpu"));
    Peak.push_back(F.at("peak"));
    Rise.push_back(F.at("rise"));
    Faults.push_back(F.at("faults"));
    state.SetIterationTime(F.at("cpu"));
  }
  benchkml::ReportAgainstBound(state, AStyled ? "AddStyledKmlUntilIdle" : "AddKmlUntilIdle", Cpu, 1.0);
  state.counters["PageFaults"] = benchkml::Median(Faults);
  state.counters["File_MB"] = FileMB;
  state.counters["PeakRise_MB"] = benchkml::Median(Peak);
  state.counters["PeakRise/File"] = benchkml::Median(Peak) / FileMB;
  state.counters["Rise/File"] = benchkml::Median(Rise) / FileMB;
  benchkml::ReportMemoryAgainstBound(state, AStyled ? "AddStyledKmlUntilIdle" : "AddKmlUntilIdle",
                                     benchkml::Median(Peak), FileMB, 2.5);
}
void BM_AddKmlUntilIdle(benchmark::State& state) { AddKmlUntilIdle(state, false); }
void BM_AddStyledKmlUntilIdle(benchmark::State& state) { AddKmlUntilIdle(state, true); }
BENCHMARK(BM_AddKmlUntilIdle)->Arg(10000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddStyledKmlUntilIdle)->Arg(10000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstTagChangeOnAllRows(benchmark::State& state) {
  MakeKml(int(state.range(0)));
  std::vector<double> Cpu, Peak, Cpu2, Peak2, Faults;
  for (auto _ : state) {
    const std::map<std::string, double> F = ChildFigures("firsttag", state.range(0));
    if (F.size() < 6) {
      state.SkipWithError("the child run failed");
      return;
    }
    Cpu.push_back(F.at("cpu"));
    Peak.push_back(F.at("peak"));
    Cpu2.push_back(F.at("cpu2"));
    Peak2.push_back(F.at("peak2"));
    Faults.push_back(F.at("faults"));
    state.SetIterationTime(F.at("cpu"));
  }
  benchkml::ReportAgainstBound(state, "FirstTagChangeOnAllRows", Cpu, 0.3);
  state.counters["PeakRise_MB"] = benchkml::Median(Peak);
  state.counters["PageFaults"] = benchkml::Median(Faults);
  state.counters["Second_CPU_s"] = benchkml::Median(Cpu2);
  state.counters["Second_PeakRise_MB"] = benchkml::Median(Peak2);
}
BENCHMARK(BM_FirstTagChangeOnAllRows)->Arg(10000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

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
  K.SelectAllAndChooseTag("Lake");  // the first change, measured above, comes before
  bool Poplar = false;
  std::vector<double> Cpu;
  for (auto _ : state) {
    const double Start = benchkml::ProcessCpuSeconds();
    K.SelectAllAndChooseTag((Poplar = !Poplar) ? "Poplar" : "Lake");
    Cpu.push_back(benchkml::ProcessCpuSeconds() - Start);
  }
  benchkml::ReportAgainstBound(state, "SelectAllAndTagChange", Cpu, 0.3);
}

#define BX_APP_BENCH(Name) BENCHMARK(Name)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond)
BX_APP_BENCH(BM_KmlThousandDownKeys);
BX_APP_BENCH(BM_KmlPageDownAndCtrlEnd);
BX_APP_BENCH(BM_KmlWheel);
BX_APP_BENCH(BM_KmlOneRowTagChange);
BX_APP_BENCH(BM_KmlSelectAllAndTagChange);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return RunChild(argv[2], std::atoi(argv[3]));
  benchmark::Initialize(&argc, argv);
  TBenchGrowthReporter Reporter("10000", "100000", "Growth from 10 000 to 100 000 placemarks:");
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchkml::PrintBoundTable();
  benchmark::Shutdown();
  std::filesystem::remove_all(BenchFolder());
  return 0;
}
