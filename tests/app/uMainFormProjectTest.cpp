// The project list and the open KML file: opening by focus, adding from the file dialog,
// removing, saving, reloading, the viewer and editor launches, and bad files.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

#include "MainFormTestUtil.h"
#include "platform/win/ShellApi.h"
#include "qor/uQor_XML.h"
#include "ui/editorset/cxButtons.h"
#include "ui/editorset/cxGroupBox.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "ui/bars/dxBarItems.h"

namespace {

using apptest::MainFormTest;

class MainFormProjectTest : public MainFormTest {
protected:
  void SetUp() override {
    MainFormTest::SetUp();
    CopySample("brelvox_tags.xml");
    Lakeside = CopySample("project/Lakeside.kml");
    Airfield = CopySample("project/Airfield.kml");
  }
  // Answers the next file dialog with these files.
  void ChooseFiles(std::vector<std::string> AFiles) {
    TFileDialogAnswer A;
    A.Ok = true;
    A.Files = std::move(AFiles);
    FAnswers.FileAnswers.push_back(A);
  }
  // Changes the open document (a new child of its document element).
  void Modify(TMainForm* F) {
    TQor_XMLCursorGuard Guard(*F->XML_KML1);
    F->XML_KML1->SelectRoot();
    F->XML_KML1->SetValue("Changed", Variant("1"));
  }
  std::string Lakeside, Airfield;
};

TEST_F(MainFormProjectTest, AddingFilesOpensTheFirstChosenAndAddsTheRestInOrder) {
  TMainForm* F = Start();
  ChooseFiles({Lakeside, Airfield});
  F->butAddKML->Click();
  ASSERT_EQ(FAnswers.FileRequests.size(), 1u);
  EXPECT_TRUE(FAnswers.FileRequests[0].MultiSelect);
  EXPECT_EQ(FAnswers.FileRequests[0].Filter, "KML files|*.KML|All files|*.*");
  EXPECT_EQ(F->ProjectFiles(), (std::vector<String>{Lakeside, Airfield}));
  EXPECT_EQ(F->FocusedProjectRow(), 0);
  EXPECT_TRUE(F->XML_KML1->GetActive());
  EXPECT_EQ(F->XML_KML1->GetFilename(), Lakeside);
  EXPECT_EQ(F->gbKMLDetails->Caption(), Lakeside);
  EXPECT_TRUE(F->butBuild->Enabled());
  EXPECT_TRUE(F->butKMLReload->Enabled());
  // Adding a listed file again (with a new one) focuses nothing new and reads nothing again.
  const std::string Third = FFolders->Path("Third.kml");
  WriteFileText(Third, "<kml><Document/></kml>");
  Modify(F);
  ChooseFiles({Lakeside, Third});
  FAnswers.Answers = {mrNo};
  F->butAddKML->Click();
  EXPECT_EQ(F->ProjectFiles().size(), 3u);
  EXPECT_EQ(F->FocusedProjectRow(), 0);
  EXPECT_TRUE(F->IsKmlModified());  // the open document was not read again
  // The save question before the dialog, and again before the focused row's file is opened.
  EXPECT_EQ(Shown().size(), 2u);
}

TEST_F(MainFormProjectTest, FocusingAnotherFileAsksOnceAndNoDropsTheChangesInMemoryOnly) {
  TMainForm* F = Start();
  F->AddProjectFile(Lakeside, true);
  F->AddProjectFile(Airfield, false);
  Modify(F);
  FAnswers.Answers = {mrNo};
  F->FocusProjectRow(1);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "The file " + Lakeside + " has changed. \r\nDo you wish to save changes?");
  EXPECT_EQ(F->XML_KML1->GetFilename(), Airfield);
  EXPECT_FALSE(F->IsKmlModified());
  EXPECT_EQ(ReadFileText(Lakeside), ReadFileText(apptest::SamplePath("project/Lakeside.kml")));
  // Yes saves, with the backup copy.
  Modify(F);
  FAnswers.Answers = {mrYes};
  F->FocusProjectRow(0);
  EXPECT_NE(ReadFileText(Airfield).find("<Changed>1</Changed>"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(FFolders->Path("Backup")));
}

TEST_F(MainFormProjectTest, RemovingTheLastRowClosesTheDocument) {
  TMainForm* F = Start();
  F->AddProjectFile(Lakeside, true);
  F->AddProjectFile(Airfield, false);
  F->UpdateButtons();
  F->butRemoveKML->Click();
  EXPECT_EQ(F->ProjectFiles(), (std::vector<String>{Airfield}));
  EXPECT_EQ(F->XML_KML1->GetFilename(), Airfield);
  EXPECT_TRUE(F->XML_KML1->GetActive());
  F->butRemoveKML->Click();
  EXPECT_TRUE(F->ProjectFiles().empty());
  EXPECT_FALSE(F->XML_KML1->GetActive());
  EXPECT_EQ(F->gbKMLDetails->Caption(), "KML details");
  EXPECT_FALSE(F->butBuild->Enabled());
  EXPECT_FALSE(F->butKMLSave->Enabled());
}

TEST_F(MainFormProjectTest, ReloadAsksOnlyWhenModifiedAndNoKeepsTheChanges) {
  TMainForm* F = Start();
  F->AddProjectFile(Lakeside, true);
  F->UpdateButtons();
  F->butKMLReload->Click();
  EXPECT_TRUE(Shown().empty());
  Modify(F);
  FAnswers.Answers = {mrNo};
  F->butKMLReload->Click();
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "The file " + Lakeside +
                            " has changed.\r\n\r\nReloading the file from disk will result in your changes being "
                            "lost.\r\nDo you wish to continue?");
  EXPECT_TRUE(F->IsKmlModified());
  FAnswers.Answers = {mrYes};
  F->butKMLReload->Click();
  EXPECT_FALSE(F->IsKmlModified());
}

TEST_F(MainFormProjectTest, ViewerAndEditorGetThePathAsOneArgumentAfterTheSaveQuestion) {
  const std::string Bin = FFolders->Path("bin");
  std::filesystem::create_directories(Bin);
  // Each launch records its arguments in a file of its own, written whole and then renamed,
  // so that two launches running at once never mix their lines.
  const std::string Launches = FFolders->Path("launches");
  std::filesystem::create_directories(Launches);
  WriteFileText(Bin + "/xdg-open", "#!/bin/sh\nf='" + Launches + "/'$$\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$f.tmp\"\n"
                                   "mv \"$f.tmp\" \"$f.txt\"\n");
  chmod((Bin + "/xdg-open").c_str(), 0755);
  const std::string OldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (Bin + ":" + OldPath).c_str(), 1);
  const std::string Spaced = FFolders->Path("my lake; x.kml");
  WriteFileText(Spaced, ReadFileText(Lakeside));
  TMainForm* F = Start();
  F->AddProjectFile(Spaced, true);
  F->UpdateButtons();
  std::vector<TShellExecuteRequest> Opened;
  TShellLauncher Previous = SetShellLauncher([&Opened](const TShellExecuteRequest& R) {
    Opened.push_back(R);
    return true;
  });
  Modify(F);
  FAnswers.Answers = {mrNo};
  F->butKMLGE->Click();
  EXPECT_EQ(Shown().size(), 1u);
  ASSERT_EQ(Opened.size(), 1u);
  EXPECT_EQ(Opened[0].File, Spaced);
  EXPECT_EQ(Opened[0].ShowCommand, SW_HIDE);
  SetShellLauncher(Previous);
  FAnswers.Answers = {mrNo};
  F->butKMLNotepad->Click();
  F->butTagsNotepad->Click();
  EXPECT_EQ(Shown().size(), 2u);
  // The launches run on their own: wait for both records.
  auto Recorded = [&Launches] {
    std::vector<std::string> Lines;
    for (const auto& E : std::filesystem::directory_iterator(Launches))
      if (E.path().extension() == ".txt") Lines.push_back(ReadFileText(E.path().string()));
    std::sort(Lines.begin(), Lines.end());
    return Lines;
  };
  for (int I = 0; I < 1000 && Recorded().size() < 2; ++I) usleep(20000);
  setenv("PATH", OldPath.c_str(), 1);
  std::vector<std::string> Want{"[" + Spaced + "]", "[brelvox_tags.xml]"};
  std::sort(Want.begin(), Want.end());
  EXPECT_EQ(Recorded(), Want);
}

TEST_F(MainFormProjectTest, AMalformedKmlIsReportedAndLeftAsItWas) {
  const std::string Bad = FFolders->Path("Bad.kml");
  WriteFileText(Bad, "<kml><Document><Placemark></Document>");
  TMainForm* F = Start();
  EXPECT_THROW(F->AddProjectFile(Bad, true), Exception);
  EXPECT_FALSE(F->XML_KML1->GetActive());
  EXPECT_EQ(ReadFileText(Bad), "<kml><Document><Placemark></Document>");
  // Through the dialog the error reaches the message loop's box; the row stays listed.
  ChooseFiles({Bad});
  EXPECT_THROW(F->butAddKML->Click(), Exception);
  EXPECT_EQ(F->ProjectFiles(), (std::vector<String>{Bad}));
}

TEST_F(MainFormProjectTest, SavingAReadOnlyFileFailsAndKeepsTheChanges) {
  TMainForm* F = Start();
  F->AddProjectFile(Lakeside, true);
  Modify(F);
  F->miSaveBackups->SetDown(false);
  F->miSaveBackups->OnClick(F->miSaveBackups);
  {
    // The file and its folder locked (for the superuser too).
    apptest::TUnwritable FileLocked(Lakeside, false), FolderLocked(FFolders->Root(), true);
    ASSERT_FALSE(apptest::CanWriteInto(FFolders->Root())) << "the folder stays writable here";
    EXPECT_THROW(F->butKMLSave->Click(), Exception);
  }
  EXPECT_TRUE(F->IsKmlModified());
  EXPECT_EQ(ReadFileText(Lakeside), ReadFileText(apptest::SamplePath("project/Lakeside.kml")));
}

}  // namespace
