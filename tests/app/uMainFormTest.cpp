// The main window: start without and with settings, the option boxes, closing (questions and
// the settings written once), the desktop's close request, the Backups check, the build host
// and the folder buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "MainFormTestUtil.h"
#include "app/uMainFormBuildHost.h"
#include "app/uMainFormSettings.h"
#include "platform/rtl/IniFiles.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Screen.h"
#include "platform/win/ShellApi.h"
#include "qor/uQor_XML.h"
#include "scenery/uBuild.h"
#include "scenery/uBuildShapefiles.h"
#include "scenery/uKMLFeatures.h"
#include "ui/bars/dxBarItems.h"
#include "ui/editors/cxMemo.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/editorset/cxButtons.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/editorset/cxProgressBar.h"
#include "ui/shell/cxShellBrowser.h"
#include "ui/shell/cxShellBrowserDialog.h"
#include "platform/win/Keys.h"

namespace {

using apptest::MainFormTest;

void WriteSettings(const std::string& AText) {
  const std::string File = ResolveConfigFileName("Brelvox.INI");
  ForceDirectories(ExtractFileDir(File));
  WriteFileText(File, AText);
}

TEST_F(MainFormTest, StartWithoutSettingsShowsTheDefaultsWithTheFileButtonsOff) {
  CopySample("brelvox_tags.xml");
  TMainForm* F = Start();
  EXPECT_EQ(F->Caption(), "Brelvox 1.10 (Beta)");
  EXPECT_EQ(F->eFSXFolder->Text(), "C:\\Program Files\\Microsoft Games\\Microsoft Flight Simulator X");
  EXPECT_EQ(F->eFWToolsFolder->Text(), "C:\\Program Files\\FWTools");
  EXPECT_EQ(F->eOutputFolder->Text(), "");
  EXPECT_TRUE(F->cbAutoReverse->Checked() && F->cbRunSDKTools->Checked() && F->cbCopyToFSX->Checked());
  EXPECT_TRUE(F->miSaveWindowPositionAndSize->Down());
  EXPECT_TRUE(F->miSaveBackups->Down());
  EXPECT_TRUE(F->butAddKML->Enabled());
  for (TControl* C : std::initializer_list<TControl*>{F->butBuild, F->butRemoveKML, F->butKMLSave, F->butKMLGE,
                                                      F->butKMLNotepad, F->butKMLReload})
    EXPECT_FALSE(C->Enabled()) << C->Name();
  EXPECT_TRUE(F->ProjectFiles().empty());
  EXPECT_TRUE(F->XML_Tags1->GetActive());
  EXPECT_TRUE(Shown().empty());
  // Nothing written until the window closes.
  EXPECT_FALSE(FileExists(ResolveConfigFileName("Brelvox.INI")));
}

TEST_F(MainFormTest, StoredOptionsAreShownWithTheCopyBoxFollowingRunTools) {
  CopySample("brelvox_tags.xml");
  const std::string Lakeside = CopySample("project/Lakeside.kml");
  WriteSettings("[Options]\r\nOutputFolder=/tmp/out\r\nRunSDKTools=0\r\nCopySceneryToFSXAddonFolder=1\r\n"
                "RememberWindowPositionAndSize=0\r\n[KMLFiles]\r\nKMLFILE_001=/no/such/file.kml\r\n"
                "KMLFILE_002=" + Lakeside + "\r\n");
  TMainForm* F = Start();
  EXPECT_EQ(F->eOutputFolder->Text(), "/tmp/out");
  EXPECT_FALSE(F->cbRunSDKTools->Checked());
  // Set after the run box disabled it: ticked, but disabled.
  EXPECT_TRUE(F->cbCopyToFSX->Checked());
  EXPECT_FALSE(F->cbCopyToFSX->Enabled());
  EXPECT_FALSE(F->miSaveWindowPositionAndSize->Down());
  // The missing file is skipped.
  EXPECT_EQ(F->ProjectFiles(), (std::vector<String>{Lakeside}));
  EXPECT_TRUE(F->butBuild->Enabled());
  EXPECT_TRUE(F->butKMLSave->Enabled());
}

TEST_F(MainFormTest, RunToolsOffClearsAndDisablesCopyAndOnEnablesItLeavingItOff) {
  CopySample("brelvox_tags.xml");
  TMainForm* F = Start();
  F->cbRunSDKTools->SetChecked(false);
  EXPECT_FALSE(F->cbCopyToFSX->Checked());
  EXPECT_FALSE(F->cbCopyToFSX->Enabled());
  F->cbRunSDKTools->SetChecked(true);
  EXPECT_TRUE(F->cbCopyToFSX->Enabled());
  EXPECT_FALSE(F->cbCopyToFSX->Checked());
  // The auto-reverse box runs the same handler, which looks at the run box only.
  F->cbAutoReverse->SetChecked(false);
  EXPECT_TRUE(F->cbCopyToFSX->Enabled());
}

TEST_F(MainFormTest, ClosingWritesTheSettingsOnceAndTheyComeBackAtTheNextStart) {
  CopySample("brelvox_tags.xml");
  const std::string Lakeside = CopySample("project/Lakeside.kml");
  const std::string Airfield = CopySample("project/Airfield.kml");
  TMainForm* F = Start();
  F->AddProjectFile(Lakeside, true);
  F->AddProjectFile(Airfield, false);
  F->eOutputFolder->SetText(FFolders->Path("out"));
  F->cbRunSDKTools->SetChecked(false);
  const Int64 SyncsBefore = FileSyncCount();
  // The questions and the settings of closing (Close would also end the test's application).
  EXPECT_TRUE(F->CloseQuery());
  // One whole write (file and folder) of the settings, and one of the window's place.
  EXPECT_LE(FileSyncCount() - SyncsBefore, 4);
  Stop();
  TMemIniFile Ini("Brelvox.INI");
  EXPECT_EQ(Ini.ReadString("KMLFiles", "KMLFILE_001", ""), Lakeside);
  EXPECT_EQ(Ini.ReadString("KMLFiles", "KMLFILE_002", ""), Airfield);
  EXPECT_EQ(Ini.ReadString("Options", "RunSDKTools", ""), "0");
  EXPECT_EQ(Ini.ReadString("Options", "CopySceneryToFSXAddonFolder", ""), "0");
  EXPECT_EQ(Ini.ReadString("Options", "AutoReversePolygonHolePoints", ""), "1");

  TMainForm* Again = Start();
  EXPECT_EQ(Again->ProjectFiles(), (std::vector<String>{Lakeside, Airfield}));
  EXPECT_EQ(Again->eOutputFolder->Text(), FFolders->Path("out"));
  EXPECT_FALSE(Again->cbRunSDKTools->Checked());
}

TEST_F(MainFormTest, AddingAPathThatOnlyContainsAListedOneAddsIt) {
  CopySample("brelvox_tags.xml");
  TMainForm* F = Start();
  EXPECT_TRUE(F->AddProjectFile("/mnt/home/u/a.kml", false));
  EXPECT_TRUE(F->AddProjectFile("/home/u/a.kml", false));  // a part of the first path
  EXPECT_TRUE(F->AddProjectFile("/home/u/A.kml", false));  // letter case counts
  EXPECT_FALSE(F->AddProjectFile("/home/u/a.kml", false));
  EXPECT_EQ(F->ProjectFiles().size(), 3u);
}

TEST_F(MainFormTest, DesktopCloseRequestSendsTheWindowItsCloseUnlessItIsDisabled) {
  CopySample("brelvox_tags.xml");
  TMainForm* F = Start();
  // The close waiting for the window (taken off the queue: handling it would end the test's
  // application).
  auto TakeClose = [F] {
    MSG M;
    return PeekMessage(&M, F->Handle(), WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0;
  };
  F->SetEnabled(false);
  InjectDesktopClose();
  EXPECT_FALSE(TakeClose());
  F->SetEnabled(true);
  InjectDesktopClose();
  InjectDesktopClose();  // a second request while the first waits adds nothing
  EXPECT_TRUE(TakeClose());
  EXPECT_FALSE(TakeClose());
}

TEST_F(MainFormTest, ClosingWithAModifiedTagsFileAsksAndNoStillCloses) {
  CopySample("brelvox_tags.xml");
  TMainForm* F = Start();
  F->XML_Tags1->SelectRoot();
  F->XML_Tags1->SetValue("Extra", Variant("1"));
  FAnswers.Answers = {mrNo};
  EXPECT_TRUE(F->CloseQuery());
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "The file brelvox_tags.xml has changed. \r\nDo you wish to save changes?");
  EXPECT_EQ(FAnswers.Requests[0].DefaultAnswer(), IDNO);
  EXPECT_EQ(ReadFileText(FFolders->Path("brelvox_tags.xml")), ReadFileText(apptest::SamplePath("brelvox_tags.xml")));
  EXPECT_TRUE(FileExists(ResolveConfigFileName("Brelvox.INI")));
}

TEST_F(MainFormTest, MissingTagsFileIsShownAndTheButtonsStillFollowTheProject) {
  const std::string Lakeside = CopySample("project/Lakeside.kml");
  WriteSettings("[KMLFiles]\r\nKMLFILE_001=" + Lakeside + "\r\n");
  TMainForm* F = Start();
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find("brelvox_tags.xml"), std::string::npos) << Shown()[0];
  EXPECT_FALSE(F->XML_Tags1->GetActive());
  EXPECT_TRUE(F->butBuild->Enabled());
  EXPECT_TRUE(F->butKMLSave->Enabled());
}

TEST_F(MainFormTest, SaveBackupsCheckReachesBothDocuments) {
  CopySample("brelvox_tags.xml");
  TMainForm* F = Start();
  F->miSaveBackups->SetDown(false);
  F->miSaveBackups->OnClick(F->miSaveBackups);
  EXPECT_FALSE(F->XML_KML1->SaveBackups());
  EXPECT_FALSE(F->XML_Tags1->SaveBackups());
  F->miSaveBackups->SetDown(true);
  F->miSaveBackups->OnClick(F->miSaveBackups);
  EXPECT_TRUE(F->XML_KML1->SaveBackups());
  EXPECT_TRUE(F->XML_Tags1->SaveBackups());
}

TEST_F(MainFormTest, BuildHostReadsTheWindowAndItsTemplatesAreTheBuilds) {
  CopySample("brelvox_tags.xml");
  const std::string Lakeside = CopySample("project/Lakeside.kml");
  TMainForm* F = Start();
  F->AddProjectFile(Lakeside, true);
  F->eOutputFolder->SetText("/out");
  F->cbAutoReverse->SetChecked(false);
  TMainFormBuildHost Host(*F);
  EXPECT_EQ(Host.ProjectFiles(), (std::vector<std::string>{Lakeside}));
  EXPECT_EQ(Host.OutputFolder(), "/out");
  EXPECT_EQ(Host.FSXFolder(), F->eFSXFolder->Text());
  EXPECT_FALSE(Host.AutoReverse());
  EXPECT_TRUE(Host.RunSDKTools());
  for (const char* Prefix : {"FLX", "EXX", "PKX", "RRX", "RDX", "HLX", "STX", "FWX", "UTX", "HPX", "HGX"}) {
    EXPECT_EQ(Host.MetadataTemplate(Prefix), DefaultMetadataTemplate(Prefix)) << Prefix;
    EXPECT_FALSE(F->TemplateMemo(Prefix)->Visible());
  }
  // The memos of the line features end with one more, empty line.
  EXPECT_EQ(F->memINF_RDX->Lines()->Strings(F->memINF_RDX->Lines()->Count() - 1), "");
  EXPECT_EQ(F->memINF_FLX->Lines()->Strings(F->memINF_FLX->Lines()->Count() - 1), "</metadata>");
  // The tag rows as the tags view shows them, in file order.
  const TTagTable& Tags = Host.Tags();
  ASSERT_GT(Tags.size(), 2u);
  EXPECT_EQ(Tags[0].Tag.AsString(), "Road_2Lane");
  EXPECT_EQ(Tags[0].Feature.AsString(), "Road");
  EXPECT_TRUE(LookupTag(Tags, "freeway").Found);
  Host.SetWindowEnabled(false);
  EXPECT_FALSE(F->Enabled());
  Host.SetWindowEnabled(true);
  Host.SetProgress(42.5);
  EXPECT_DOUBLE_EQ(F->ProgressBar->Position(), 42.5);
}

TEST_F(MainFormTest, OpenFolderHandsTheFieldToTheDesktopAsOneTarget) {
  CopySample("brelvox_tags.xml");
  TMainForm* F = Start();
  std::vector<TShellExecuteRequest> Launched;
  TShellLauncher Previous = SetShellLauncher([&Launched](const TShellExecuteRequest& R) {
    Launched.push_back(R);
    return true;
  });
  F->eOutputFolder->SetText("/home/u/my scenery; rm -rf ~");
  F->butOpenOutputFolder->Click();
  F->butOpenFSXFolder->Click();
  SetShellLauncher(Previous);
  ASSERT_EQ(Launched.size(), 2u);
  EXPECT_EQ(Launched[0].Operation, "open");
  EXPECT_EQ(Launched[0].File, "/home/u/my scenery; rm -rf ~");
  EXPECT_EQ(Launched[0].ShowCommand, SW_SHOWNORMAL);
  EXPECT_EQ(Launched[1].File, F->eFSXFolder->Text());
}

TEST_F(MainFormTest, MenuAndToolbarTextsAndHints) {
  CopySample("brelvox_tags.xml");
  TMainForm* F = Start();
  struct {
    TdxBarItem* Item;
    const char* Caption;
    const char* Hint;
    TdxBarItemVisible Visible;
  } Items[] = {
      {F->miFileNewProject, "&New Project", "New Project", ivNever},
      {F->miExit, "&Exit", "Exit", ivAlways},
      {F->miSaveBackups, "Save &Backups", "Save Backups", ivAlways},
      {F->miSaveWindowPositionAndSize, "Remember &Window Position and Size", "Remember Window Position and Size",
       ivAlways},
      {F->miHelpForum, "Brelvox Forum", "Brelvox Forum", ivAlways},
      {F->miCheckForUpdate, "&Check for Update", "Check for Update", ivNever},
      {F->miDebug, "Debug", "Debug", ivNever},
  };
  for (const auto& I : Items) {
    EXPECT_EQ(I.Item->Caption(), I.Caption);
    EXPECT_EQ(I.Item->Hint(), I.Hint);
    EXPECT_EQ(I.Item->Visible(), I.Visible) << I.Caption;
  }
  EXPECT_EQ(F->miFileOpenProject->ShortCut(), TShortCut(scCtrl | 'O'));
  EXPECT_EQ(F->ToolBar2->ButtonCount(), 9);
  EXPECT_EQ(F->butKMLGE->Hint(), "Open KML File in Google Earth");
  EXPECT_EQ(F->butBuild->Hint(), "Build FSX scenery");
  EXPECT_EQ(F->cbCopyToFSX->Hint(), "Copy scenery from output folder to the FSX addon scenery folder");
  EXPECT_FALSE(F->butSearch->Visible());
}

}  // namespace

namespace {

// The Build button with the sample project, the tools not run: the outputs are written into
// the output folder, the log tells of each file, the progress ends at 100 and the window is
// enabled again.
TEST_F(MainFormTest, BuildWritesTheSampleProjectsOutputsAndItsLog) {
  CopySample("brelvox_tags.xml");
  const std::string Lakeside = CopySample("project/Lakeside.kml");
  const std::string Airfield = CopySample("project/Airfield.kml");
  TMainForm* F = Start();
  F->AddProjectFile(Lakeside, true);
  F->AddProjectFile(Airfield, false);
  F->UpdateButtons();
  const std::string Out = FFolders->Path("out");
  ForceDirectories(Out);
  F->eOutputFolder->SetText(Out);
  F->cbRunSDKTools->SetChecked(false);
  ASSERT_TRUE(F->butBuild->Enabled());
  F->butBuild->Click();
  EXPECT_TRUE(F->Enabled());
  EXPECT_DOUBLE_EQ(F->ProgressBar->Position(), 100);
  EXPECT_TRUE(FileExists(Out + "/AIRFIELD_Scenery.XML"));
  EXPECT_TRUE(FileExists(Out + "/Run_SDK_Tools.bat"));
  std::string Log;
  for (const String& L : F->BuildLog()) Log += L + "\n";
  EXPECT_NE(Log.find("Processing " + Lakeside), std::string::npos) << Log;
  EXPECT_NE(Log.find("Processing " + Airfield), std::string::npos) << Log;
  // The summary box came last.
  ASSERT_FALSE(Shown().empty());
  EXPECT_NE(Shown().back().find("Build"), std::string::npos) << Shown().back();
}

// The headless program's build (scenery_headless --tags) is the window's: its tag table, read
// from the tags file, holds the cells of the window's tags view, and with the window's options
// it writes the same outputs byte for byte (the batch file aside, which names the window's
// tool folders).
TEST_F(MainFormTest, TheHeadlessBuildWithTheTagsFileIsTheWindowsBuild) {
  const std::string Tags = CopySample("brelvox_tags.xml");
  const std::string Lakeside = CopySample("project/Lakeside.kml");
  const std::string Airfield = CopySample("project/Airfield.kml");
  TMainForm* F = Start();
  F->AddProjectFile(Lakeside, true);
  F->AddProjectFile(Airfield, false);
  F->UpdateButtons();
  const std::string WindowOut = FFolders->Path("window"), HeadlessOut = FFolders->Path("headless");
  ForceDirectories(WindowOut);
  ForceDirectories(HeadlessOut);
  F->eOutputFolder->SetText(WindowOut);
  F->cbRunSDKTools->SetChecked(false);
  F->butBuild->Click();

  TPlainBuildHost Headless;
  Headless.TagRows = ReadTagFile(Tags);
  Headless.Files = {Lakeside, Airfield};
  Headless.Output = HeadlessOut;
  Headless.Reverse = F->cbAutoReverse->Checked();
  EXPECT_EQ(RunBuild(Headless), 0);

  const TTagTable Window = F->TagTable();
  ASSERT_EQ(Window.size(), Headless.TagRows.size());
  for (size_t I = 0; I < Window.size(); ++I) {
    const TTagRow &W = Window[I], &H = Headless.TagRows[I];
    EXPECT_EQ(VarToStr(W.Tag), VarToStr(H.Tag)) << I;
    EXPECT_EQ(VarToStr(W.Description), VarToStr(H.Description)) << I;
    EXPECT_EQ(VarToStr(W.Feature), VarToStr(H.Feature)) << I;
    EXPECT_EQ(VarToStr(W.Guid), VarToStr(H.Guid)) << I;
  }
  std::vector<std::string> Outputs;
  for (const auto& E : std::filesystem::directory_iterator(WindowOut)) Outputs.push_back(E.path().filename().string());
  std::sort(Outputs.begin(), Outputs.end());
  ASSERT_GT(Outputs.size(), 20u);
  for (const std::string& Name : Outputs) {
    if (Name == "Run_SDK_Tools.bat") continue;
    EXPECT_EQ(ReadFileText(WindowOut + "/" + Name), ReadFileText(HeadlessOut + "/" + Name)) << Name;
  }
}

// The build moves the progress bar in thirds (33.3, 66.7, 100) as it goes through the sample
// project.
TEST_F(MainFormTest, TheBuildMovesTheProgressBarOncePerFile) {
  CopySample("brelvox_tags.xml");
  const std::string Lakeside = CopySample("project/Lakeside.kml");
  const std::string Airfield = CopySample("project/Airfield.kml");
  TMainForm* F = Start();
  F->AddProjectFile(Lakeside, true);
  F->AddProjectFile(Airfield, false);
  F->UpdateButtons();
  const std::string Out = FFolders->Path("out");
  ForceDirectories(Out);
  F->eOutputFolder->SetText(Out);
  F->cbRunSDKTools->SetChecked(false);
  struct TSteps {
    TcxProgressBar* Bar;
    std::vector<double> Positions;
    void Changed(TObject*) { Positions.push_back(Bar->Position()); }
  } Steps{F->ProgressBar, {}};
  F->ProgressBar->Properties()->OnEditValueChanged = TNotifyEvent(&Steps, &TSteps::Changed);
  F->butBuild->Click();
  F->ProgressBar->Properties()->OnEditValueChanged = TNotifyEvent();
  ASSERT_GE(Steps.Positions.size(), 3u);
  const size_t N = Steps.Positions.size();
  EXPECT_NEAR(Steps.Positions[N - 3], 33.3, 0.05);
  EXPECT_NEAR(Steps.Positions[N - 2], 66.7, 0.05);
  EXPECT_DOUBLE_EQ(Steps.Positions[N - 1], 100);
}

// The build log after lines a little wider than itself (a deep output folder) and the short
// last line of every build: it shows that line from the first column, not scrolled by what the
// wide lines stuck out. The lines come as the build writes them, through its host.
TEST_F(MainFormTest, TheBuildLogShowsItsLastLineFromItsFirstColumn) {
  CopySample("brelvox_tags.xml");
  TMainForm* F = Start();
  F->ShowPage(F->tsBuild);
  Pump();
  TMainFormBuildHost Host(*F);
  const HWND Memo = F->memLog->InnerMemo()->Handle();
  auto Overflow = [&] {
    SCROLLINFO Info;
    Info.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(Memo, SB_HORZ, &Info);
    return Info.nMax + 1 - int(Info.nPage);
  };
  // The shortest line of the build's kind that sticks out of the log.
  String Wide = "  Writing Shapefile /home/designer/scenery/";
  for (;;) {
    Host.ClearLog();
    Host.AddLogLine(Wide + "RDXLAKESIDE");
    if (Overflow() > 0) break;
    Wide += "o";
    ASSERT_LT(Wide.size(), 1000u);
  }
  Host.ClearLog();
  for (const char* Suffix : {"RDXLAKESIDE", "FWXLAKESIDE", "HPXLAKESIDE"}) Host.AddLogLine(Wide + Suffix);
  Host.AddLogLine("Build completed");
  Pump();
  EXPECT_EQ(GetScrollPos(Memo, SB_HORZ), 0);
  // The last line is in view, at the left edge.
  RECT Text;
  SendMessage(Memo, EM_GETRECT, 0, LPARAM(&Text));
  const int Rows = int(SendMessage(Memo, EM_GETLINECOUNT, 0, 0));
  const LRESULT At = SendMessage(Memo, EM_POSFROMCHAR, WPARAM(SendMessage(Memo, EM_LINEINDEX, WPARAM(Rows - 1), 0)), 0);
  EXPECT_EQ(short(LOWORD(At)), Text.left);
  EXPECT_GE(short(HIWORD(At)), Text.top);
  EXPECT_LT(short(HIWORD(At)), Text.bottom);
}

}  // namespace

namespace {

// Choose Folder opens the folder dialog on the field's folder: OK takes the dialog's folder,
// Cancel leaves the field as it was.
TEST_F(MainFormTest, ChooseFolderRunsTheFolderDialogOnTheFieldsFolder) {
  CopySample("brelvox_tags.xml");
  TMainForm* F = Start();
  const std::string Out = FFolders->Path("out");
  ForceDirectories(Out + "/inner");
  F->eOutputFolder->SetText(Out);
  // Answers the dialog with a key once it is on the screen.
  bool Shown = false;
  auto AnswerWith = [&](UINT AKey) {
    bool Answered = false;
    SetIdleHandler([&, AKey] {
      if (Answered || !F->sbOutputFolder->DialogForm() || !F->sbOutputFolder->DialogForm()->Visible()) return;
      Shown = Answered = true;
      InjectKeyPress(AKey);
    });
    F->butChooseOutputFolder->Click();
    SetIdleHandler(nullptr);
  };
  AnswerWith(VK_ESCAPE);
  EXPECT_TRUE(Shown);
  EXPECT_EQ(F->eOutputFolder->Text(), Out);
  Shown = false;
  AnswerWith(VK_RETURN);
  EXPECT_TRUE(Shown);
  EXPECT_EQ(F->sbOutputFolder->Path(), Out);
  EXPECT_EQ(F->eOutputFolder->Text(), Out);
}

// OK with no folder chosen (the field's folder does not resolve here, as the Windows defaults do
// not, so the dialog's tree selects nothing) keeps each of the five fields as it was, and so
// does the settings file written on every change.
TEST_F(MainFormTest, OkWithNoFolderChosenKeepsTheFolderField) {
  CopySample("brelvox_tags.xml");
  TMainForm* F = Start();
  F->eOutputFolder->SetText("/no/such/output");
  const struct {
    TcxButton* Choose;
    TcxTextEdit* Field;
    TcxShellBrowserDialog* Dialog;
    const char* Key;
  } Cases[] = {
      {F->butChooseFSXFolder, F->eFSXFolder, F->sbFSXFolder, "FSXFolder"},
      {F->butChooseTerrainSDKFolder, F->eTerrainSDKFolder, F->sbTerrainSDKFolder, "TerrainSDKFolder"},
      {F->butChooseBGLCompSDKFolder, F->eBGLCompSDKFolder, F->sbBGLCompSDKFolder, "BGLCompSDKFolder"},
      {F->butChooseFWToolsFolder, F->eFWToolsFolder, F->sbFWToolsFolder, "FWToolsFolder"},
      {F->butChooseOutputFolder, F->eOutputFolder, F->sbOutputFolder, "OutputFolder"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Key);
    const String Before = C.Field->Text();
    ASSERT_FALSE(Before.empty());
    bool Answered = false;
    SetIdleHandler([&] {
      if (Answered || !C.Dialog->DialogForm() || !C.Dialog->DialogForm()->Visible()) return;
      Answered = true;
      InjectKeyPress(VK_RETURN);
    });
    C.Choose->Click();
    SetIdleHandler(nullptr);
    EXPECT_TRUE(Answered);
    EXPECT_EQ(C.Dialog->Path(), "");  // OK, with nothing chosen
    EXPECT_EQ(C.Field->Text(), Before);
    TMemIniFile Ini("Brelvox.INI");
    EXPECT_EQ(Ini.ReadString("Options", C.Key, Before), Before);
  }
}

}  // namespace
