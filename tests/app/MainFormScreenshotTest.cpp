// The main window's three pages on the headless screen, with the sample project in one fixed
// folder (paths show in the window), compared with reference images: the project list, the
// KML tree with a red row and the properties of a library object; the build options; the tags.

#include <gtest/gtest.h>

#include <filesystem>

#include "MainFormTestUtil.h"
#include "app/uQor_XMLTreelist.h"
#include "platform/win/ScreenReference.h"
#include "ui/grids/cxTL.h"
#include "ui/grids/cxVGrid.h"

namespace {

using apptest::MainFormTest;

// The fixed folder of the sample project (its paths are part of the pictures).
const char* const kShotProject = "/tmp/brelvox-screenshots/project";

// The sample project written into the fixed folder and listed in the settings file.
void WriteShotProject() {
  std::filesystem::remove_all(kShotProject);
  std::filesystem::create_directories(kShotProject);
  for (const char* Name : {"Lakeside.kml", "Airfield.kml"})
    WriteFileText(std::string(kShotProject) + "/" + Name, ReadFileText(apptest::SamplePath(std::string("project/") + Name)));
  const std::string Settings = ResolveConfigFileName("Brelvox.INI");
  ForceDirectories(ExtractFileDir(Settings));
  WriteFileText(Settings, std::string("[Options]\nOutputFolder=/tmp/brelvox-screenshots/out\nRunSDKTools=0\n"
                                      "[KMLFiles]\nKMLFILE_001=") +
                              kShotProject + "/Lakeside.kml\nKMLFILE_002=" + kShotProject + "/Airfield.kml\n");
}

// On the Project page: the meadow of the first file tagged as a library object and focused
// (its properties in the grid), and the untagged point at the bottom in red.
void TagAndFocusTheMeadow(TMainForm* F) {
  TcxTreeList* Kml = F->tlKML1->TreeList();
  TcxTreeListNode* Meadow = Kml->FindNodeByText("Wiese", Kml->GetColumn(0));
  ASSERT_NE(Meadow, nullptr);
  Meadow->SetFocused(true);
  bool Allow = false;
  Kml->OnEditing(Kml, Kml->GetColumn(1), Allow);
  Meadow->SetValue(1, Variant(String("Poplar")));
  Kml->OnEdited(Kml, Kml->GetColumn(1));
  ASSERT_NE(F->vgProperties->GetRowByCaption("Pitch"), nullptr);
  EXPECT_FALSE(F->IsTagResolved(Kml->FindNodeByText("Aussichtspunkt", Kml->GetColumn(0))));
}

// Each page in both looks: the classic one (visual styles off) and the themed one the program
// shows by default.
TEST_F(MainFormTest, ThreePagesWithTheSampleProject) {
  CopySample("brelvox_tags.xml");
  WriteShotProject();
  const struct {
    TAppLook Look;
    const char* Suffix;
  } Looks[] = {{TAppLook::Classic, ""}, {TAppLook::Themed, "Themed"}};
  for (const auto& L : Looks) {
    SCOPED_TRACE(L.Suffix);
    TMainForm* F = Start(L.Look);
    TagAndFocusTheMeadow(F);
    struct {
      TcxTabSheet* Page;
      const char* Name;
    } Pages[] = {{F->tsProject, "MainFormProject"}, {F->tsBuild, "MainFormBuild"}, {F->tsOptions, "MainFormTags"}};
    for (const auto& P : Pages) {
      F->ShowPage(P.Page);
      Pump();
      ExpectScreenMatchesReference("tests/app/reference", "app", std::string(P.Name) + L.Suffix);
    }
    // The next start finds the project as it was written (the tag change is not saved).
    Stop();
    WriteShotProject();
  }
}

}  // namespace
