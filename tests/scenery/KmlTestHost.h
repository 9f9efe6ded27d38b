#pragma once
// A build host for the tests: inputs set as plain values, outputs recorded.
#include <string>
#include <vector>

#include "BuildTestTools.h"
#include "scenery/uBuildTypes.h"
#include "platform/rtl/Clock.h"

namespace kmltest {

using namespace buildtest;

// A fresh folder for one test's files, kept after the run for inspection.
inline fs::path Folder(const std::string& Name) { return TestFolder("kml", Name); }

// A KML document around Body (folders and placemarks).
inline std::string Kml(const std::string& Body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n<name>test</name>\n" +
         Body + "</Document>\n</kml>\n";
}

inline TTagTable SampleTags() {
  return {TagRow("Road_2Lane", "Road", "{AAAAAAAA-0000-0000-0000-000000000001}"),
          TagRow("Freeway", "FreewayTraffic", "{AAAAAAAA-0000-0000-0000-000000000002}"),
          TagRow("Lake", "Waterpoly", "{AAAAAAAA-0000-0000-0000-000000000003}"),
          TagRow("Exclude", "ExclusionRectangle", ""),
          TagRow("Tree", "SceneryObject_LibraryObject", "{AAAAAAAA-0000-0000-0000-000000000004}"),
          TagRow("Bridge", "ExtrusionBridge", "{AAAAAAAA-0000-0000-0000-000000000005}"),
          TagRow("Forest", "LandClass", "12"),
          TagRow("Swamp", "WaterClass", "{3}"),
          TagRow("Odd", "road", "{AAAAAAAA-0000-0000-0000-000000000006}")};
}

class TTestBuildHost : public IBuildHost {
public:
  // inputs
  std::vector<std::string> Files;
  std::string Output, TerrainSDK = "C:\\TerrainSDK", BGLCompSDK = "C:\\BGLComp",
                      FWTools = "C:\\FWTools", FSX = "C:\\FSX";
  bool Run = false, Copy = false, Reverse = true;
  TTagTable TagRows = SampleTags();
  TRandomGenerator Rng{12345};
  bool BatchStarts = true;

  // outputs
  std::vector<std::string> Log;
  std::vector<double> Progress;
  std::vector<std::string> Events;  // cursor, window, summary, batch, ask in order
  std::string Summary;

  void AskSaveKml() override { Events.push_back("ask"); }
  std::vector<std::string> ProjectFiles() override { return Files; }
  std::string OutputFolder() override { return Output; }
  std::string TerrainSDKFolder() override { return TerrainSDK; }
  std::string BGLCompSDKFolder() override { return BGLCompSDK; }
  std::string FWToolsFolder() override { return FWTools; }
  std::string FSXFolder() override { return FSX; }
  bool RunSDKTools() override { return Run; }
  bool CopyToFSX() override { return Copy; }
  bool AutoReverse() override { return Reverse; }
  const TTagTable& Tags() override { return TagRows; }
  TRandomGenerator& RandomGenerator() override { return Rng; }
  void ClearLog() override { Log.clear(); }
  void AddLogLine(const std::string& Line) override { Log.push_back(Line); }
  void SetProgress(double Percent) override { Progress.push_back(Percent); }
  void SetBusyCursor(bool Busy) override { Events.push_back(Busy ? "busy" : "normal"); }
  void SetWindowEnabled(bool Enabled) override {
    Events.push_back(Enabled ? "enabled" : "disabled");
  }
  void ShowSummary(const std::string& Text) override {
    Summary = Text;
    Events.push_back("summary");
  }
  bool RunBatchFile(const std::string& BatchFile, const std::string& WorkingDir) override {
    Events.push_back("run " + BatchFile + " in " + WorkingDir);
    return BatchStarts;
  }
};

}  // namespace kmltest
