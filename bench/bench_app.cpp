// The main window: start to the first frame (without settings, and with the sample project),
// and opening a KML file of 10 000 and 100 000 placemarks (folders of 100, a Style per
// placemark in the document, indented) through the project list, painted.
//
// At the end a table gives, per operation, time(100 000) / time(10 000): about 10 for opening,
// which must read every placemark.

#include <benchmark/benchmark.h>

#include <cstdio>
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
#include "qor/uQor_XML.h"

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

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TBenchGrowthReporter Reporter("10000", "100000", "Growth from 10 000 to 100 000 placemarks:");
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(BenchFolder());
  return 0;
}
