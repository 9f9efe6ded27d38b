// The main window's three pages on the headless screen, with the sample project in one fixed
// folder (paths show in the window), compared with reference images.

#include <gtest/gtest.h>

#include <filesystem>

#include "MainFormTestUtil.h"
#include "platform/win/ScreenReference.h"

namespace {

using apptest::MainFormTest;

// The fixed folder of the sample project (its paths are part of the pictures).
const char* const kShotProject = "/tmp/brelvox-screenshots/project";

TEST_F(MainFormTest, ThreePagesWithTheSampleProject) {
  CopySample("brelvox_tags.xml");
  std::filesystem::remove_all(kShotProject);
  std::filesystem::create_directories(kShotProject);
  for (const char* Name : {"Lakeside.kml", "Airfield.kml"})
    WriteFileText(std::string(kShotProject) + "/" + Name, ReadFileText(apptest::SamplePath(std::string("project/") + Name)));
  const std::string Settings = ResolveConfigFileName("Brelvox.INI");
  ForceDirectories(ExtractFileDir(Settings));
  WriteFileText(Settings, std::string("[Options]\nOutputFolder=/tmp/brelvox-screenshots/out\nRunSDKTools=0\n"
                                      "[KMLFiles]\nKMLFILE_001=") +
                              kShotProject + "/Lakeside.kml\nKMLFILE_002=" + kShotProject + "/Airfield.kml\n");
  TMainForm* F = Start();
  struct {
    TcxTabSheet* Page;
    const char* Name;
  } Pages[] = {{F->tsProject, "MainFormProject"}, {F->tsBuild, "MainFormBuild"}, {F->tsOptions, "MainFormTags"}};
  for (const auto& P : Pages) {
    F->ShowPage(P.Page);
    Pump();
    ExpectScreenMatchesReference("tests/app/reference", "app", P.Name);
  }
}

}  // namespace
