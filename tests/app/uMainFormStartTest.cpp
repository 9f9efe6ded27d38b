// Start-up and the settings file as a user meets them: a project file that fails to open, values
// an INI line cannot hold, folder names that are no UTF-8, the settings written at every change
// (an abrupt end loses nothing), one settings file shared with the window's place, an empty KML
// file, the temporary files of a save that was cut off, and a start whose tags file is missing.

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "MainFormTestUtil.h"
#include "UserAtScreen.h"
#include "app/ovcstate.h"
#include "app/uMainFormBuildHost.h"
#include "app/uMainFormSettings.h"
#include "app/uQor_XMLTreelist.h"
#include "platform/rtl/IniFiles.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/vcl/StdCtrls.h"
#include "qor/uQor_XML.h"
#include "ui/bars/dxBarItems.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/editorset/cxButtons.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/editorset/cxDropDownEditComboBox.h"
#include "ui/grids/cxTL.h"
#include "ui/grids/cxTLViewInfo.h"
#include "platform/win/Screen.h"

namespace {

using apptest::MainFormTest;
using U = apptest::TUserAtScreen;

std::string StartSettingsFile() { return ResolveConfigFileName("Brelvox.INI"); }

void WriteStartSettings(const std::string& AText) {
  ForceDirectories(ExtractFileDir(StartSettingsFile()));
  WriteFileText(StartSettingsFile(), AText);
}

class MainFormStartTest : public MainFormTest {
protected:
  // Answers the next file dialog with these files.
  void ChooseFiles(std::vector<std::string> AFiles) {
    TFileDialogAnswer A;
    A.Ok = true;
    A.Files = std::move(AFiles);
    FAnswers.FileAnswers.push_back(A);
  }
  // A KML file cut off in the middle of a placemark.
  std::string CutShortKml(const std::string& AName) {
    const std::string File = FFolders->Path(AName);
    const std::string Whole = ReadFileText(apptest::SamplePath("project/Lakeside.kml"));
    WriteFileText(File, Whole.substr(0, Whole.size() / 2));
    return File;
  }
  // Shows the window and clicks a control of it with the mouse.
  void ClickOn(TControl* AControl) {
    Pump();
    U::ClickControl(AControl);
    Pump();
  }
  std::vector<String> StoredRows() {
    TMemIniFile Ini("Brelvox.INI");
    std::vector<String> Rows;
    for (const String& Key : Ini.SectionKeys("KMLFiles")) Rows.push_back(Ini.ReadString("KMLFiles", Key, ""));
    return Rows;
  }
};

// A project whose first file cannot be read: the error names the file, the row stays, the
// other rows, the folders and the tags load, the file buttons work, and the close keeps all.
TEST_F(MainFormStartTest, AFirstFileThatFailsToOpenIsShownAndTheStartGoesOn) {
  CopySample("brelvox_tags.xml");
  const std::string Bad = CutShortKml("bad.kml");
  const std::string Lakeside = CopySample("project/Lakeside.kml");
  const std::string Airfield = CopySample("project/Airfield.kml");
  WriteStartSettings("[KMLFiles]\nKMLFILE_001=" + Bad + "\nKMLFILE_002=" + Lakeside + "\nKMLFILE_003=" + Airfield +
                     "\n[Options]\nOutputFolder=/home/u/out\nRunSDKTools=0\n");
  TMainForm* F = Start();
  EXPECT_EQ(F->ProjectFiles(), (std::vector<String>{Bad, Lakeside, Airfield}));
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find(Bad), std::string::npos) << Shown()[0];
  EXPECT_EQ(F->eOutputFolder->Text(), "/home/u/out");
  EXPECT_FALSE(F->cbRunSDKTools->Checked());
  // The tags were read and the tag features set up.
  EXPECT_TRUE(F->XML_Tags1->GetActive());
  EXPECT_TRUE(F->tlKML1->TreeList()->OnCustomDrawCell);
  for (TControl* C : std::initializer_list<TControl*>{F->butRemoveKML, F->butKMLSave, F->butKMLReload, F->butBuild})
    EXPECT_TRUE(C->Enabled()) << C->Name();
  // The next row opens.
  F->FocusProjectRow(1);
  EXPECT_TRUE(F->XML_KML1->GetActive());
  EXPECT_GT(F->tlKML1->TreeList()->GetCount(), 0);
  EXPECT_TRUE(F->CloseQuery());
  Stop();
  EXPECT_EQ(StoredRows(), (std::vector<String>{Bad, Lakeside, Airfield}));
}

// Add KML of a file that fails to open: the error is shown, the row stays, and the file
// buttons follow the rows as after any other Add KML.
TEST_F(MainFormStartTest, AddKmlThatFailsToOpenStillEnablesTheFileButtons) {
  CopySample("brelvox_tags.xml");
  const std::string Bad = CutShortKml("Broken.kml");
  TMainForm* F = Start();
  ChooseFiles({Bad});
  ClickOn(F->butAddKML);
  EXPECT_EQ(F->ProjectFiles(), (std::vector<String>{Bad}));
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find(Bad), std::string::npos) << Shown()[0];
  for (TControl* C : std::initializer_list<TControl*>{F->butRemoveKML, F->butKMLSave, F->butKMLReload, F->butKMLGE,
                                                      F->butKMLNotepad, F->butBuild})
    EXPECT_TRUE(C->Enabled()) << C->Name();
  // Remove KML takes the row away again.
  ClickOn(F->butRemoveKML);
  EXPECT_TRUE(F->ProjectFiles().empty());
  EXPECT_FALSE(F->butRemoveKML->Enabled());
}

// The settings file is written when a row, a folder or an option changes: a program killed
// after Add KML lists the file at its next start. The file holds the keys of a close.
TEST_F(MainFormStartTest, SettingsAreWrittenAtEveryChangeSoAnAbruptEndLosesNothing) {
  CopySample("brelvox_tags.xml");
  const std::string Lakeside = CopySample("project/Lakeside.kml");
  const std::string Airfield = CopySample("project/Airfield.kml");
  TMainForm* F = Start();
  EXPECT_FALSE(FileExists(StartSettingsFile()));
  ChooseFiles({Lakeside, Airfield});
  ClickOn(F->butAddKML);
  ASSERT_TRUE(Shown().empty()) << Shown()[0];
  EXPECT_EQ(StoredRows(), (std::vector<String>{Lakeside, Airfield}));
  // An option box by the mouse, on the Build page.
  F->ShowPage(F->tsBuild);
  ClickOn(F->cbRunSDKTools);
  ASSERT_FALSE(F->cbRunSDKTools->Checked());
  EXPECT_EQ(TMemIniFile("Brelvox.INI").ReadString("Options", "RunSDKTools", ""), "0");
  EXPECT_EQ(TMemIniFile("Brelvox.INI").ReadString("Options", "CopySceneryToFSXAddonFolder", ""), "0");
  ClickOn(F->cbAutoReverse);
  EXPECT_EQ(TMemIniFile("Brelvox.INI").ReadString("Options", "AutoReversePolygonHolePoints", ""), "0");
  // Remove KML of the focused (first) row.
  F->ShowPage(F->tsProject);
  ClickOn(F->butRemoveKML);
  EXPECT_EQ(StoredRows(), (std::vector<String>{Airfield}));
  const std::string Written = ReadFileText(StartSettingsFile());
  // Ended without the close (as a kill would): the next start has it all.
  Stop();
  TMainForm* Again = Start();
  EXPECT_EQ(Again->ProjectFiles(), (std::vector<String>{Airfield}));
  EXPECT_FALSE(Again->cbRunSDKTools->Checked());
  EXPECT_FALSE(Again->cbAutoReverse->Checked());
  // What a close writes of the same settings is the same text.
  EXPECT_TRUE(Again->CloseQuery());
  Stop();
  TMemIniFile Closed("Brelvox.INI");
  Closed.EraseSection("MainForm");
  TMemIniFile Changed("Brelvox.INI");
  Changed.SetText(Written);
  EXPECT_EQ(Closed.GetText(), Changed.GetText());
}

// Values no INI line can hold (a line break, a NUL byte): cut there when read, the rest
// named in a warning, and the window closes, writing what it shows.
TEST_F(MainFormStartTest, ValuesWithLineBreaksOrNulBytesAreCutAtLoadAndTheWindowStillCloses) {
  CopySample("brelvox_tags.xml");
  const std::string Lakeside = CopySample("project/Lakeside.kml");
  WriteStartSettings(std::string("[Options]\nFSXFolder=a\rb\nOutputFolder=/out\n[KMLFiles]\nKMLFILE_001=") + Lakeside +
                     std::string("\0\rx", 3) + "\n");
  TMainForm* F = Start();
  EXPECT_EQ(F->eFSXFolder->Text(), "a");
  EXPECT_EQ(F->ProjectFiles(), (std::vector<String>{Lakeside}));
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(FAnswers.Requests[0].Flags & MB_ICONMASK, UINT(MB_ICONWARNING));
  EXPECT_NE(Shown()[0].find("\"FSXFolder\" in section \"Options\" holds a line break"), std::string::npos)
      << Shown()[0];
  EXPECT_NE(Shown()[0].find("the rest \"\\rb\" was dropped"), std::string::npos) << Shown()[0];
  EXPECT_NE(Shown()[0].find("\"KMLFILE_001\" in section \"KMLFiles\" holds a NUL byte"), std::string::npos)
      << Shown()[0];
  EXPECT_TRUE(F->CloseQuery());
  Stop();
  TMemIniFile Ini("Brelvox.INI");
  EXPECT_EQ(Ini.ReadString("Options", "FSXFolder", ""), "a");
  EXPECT_EQ(Ini.ReadString("Options", "OutputFolder", ""), "/out");
  EXPECT_EQ(Ini.ReadString("KMLFiles", "KMLFILE_001", ""), Lakeside);
  // The next start reads it without a word.
  Start();
  EXPECT_EQ(Shown().size(), 1u);
}

// A file or folder whose name holds a line break is refused where it comes in, so the
// settings can always be written.
TEST_F(MainFormStartTest, AFileNameWithALineBreakIsRefusedAtAddKml) {
  CopySample("brelvox_tags.xml");
  const std::string Odd = FFolders->Path("two\nlines.kml");
  WriteFileText(Odd, ReadFileText(apptest::SamplePath("project/Lakeside.kml")));
  TMainForm* F = Start();
  ChooseFiles({Odd});
  ClickOn(F->butAddKML);
  EXPECT_TRUE(F->ProjectFiles().empty());
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find("holds a line break"), std::string::npos) << Shown()[0];
  EXPECT_TRUE(F->CloseQuery());
}

// A folder stored in a Windows code page keeps its bytes through the window and back into
// the file; the build gets the stored folder too.
TEST_F(MainFormStartTest, FolderBytesThatAreNoUtf8AreKeptThroughLoadAndSave) {
  CopySample("brelvox_tags.xml");
  const std::string Latin1 = "C:\\Donn\xE9" "es";
  // A project file whose name is no UTF-8 either.
  const std::string Kml = FFolders->Path("Donn\xE9" "es.kml");
  WriteFileText(Kml, ReadFileText(apptest::SamplePath("project/Lakeside.kml")));
  WriteStartSettings("[Options]\nFSXFolder=" + Latin1 + "\nOutputFolder=/out/\xE9t\xE9\n[KMLFiles]\nKMLFILE_001=" +
                     Kml + "\n");
  TMainForm* F = Start();
  EXPECT_TRUE(Shown().empty()) << Shown()[0];
  EXPECT_EQ(F->ProjectFiles(), (std::vector<String>{Kml}));
  EXPECT_TRUE(F->XML_KML1->GetActive());
  TMainFormBuildHost Host(*F);
  EXPECT_EQ(Host.FSXFolder(), Latin1);
  EXPECT_EQ(Host.OutputFolder(), "/out/\xE9t\xE9");
  EXPECT_TRUE(F->CloseQuery());
  Stop();
  const std::string Text = ReadFileText(StartSettingsFile());
  EXPECT_NE(Text.find("FSXFolder=" + Latin1 + "\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("OutputFolder=/out/\xE9t\xE9\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("KMLFILE_001=" + Kml + "\n"), std::string::npos) << Text;
  // A folder the user changes is the new text.
  F = Start();
  F->eOutputFolder->SetText("/elsewhere");
  EXPECT_EQ(F->CurrentSettings().OutputFolder, "/elsewhere");
  EXPECT_EQ(F->CurrentSettings().FSXFolder, Latin1);
}

// The window's place and the settings share "Brelvox.INI"; each writer keeps the other's
// sections, and the place file of old ("brelvox.INI") is merged once and removed.
TEST_F(MainFormStartTest, TheWindowsPlaceLivesInTheSettingsFileAndTheOldFileIsMergedOnce) {
  CopySample("brelvox_tags.xml");
  const std::string Old = ResolveConfigFileName("brelvox.INI");
  ForceDirectories(ExtractFileDir(Old));
  WriteFileText(Old, "[MainForm]\nFlags=0\nShowCmd=1\nNormalPos=30,40,730,540\nPixelsPerInch=96\n"
                     "[VerticesForm]\nNormalPos=1,2,503,404\n");
  WriteStartSettings("[Options]\nOutputFolder=/out\n[MainForm]\nColor=-2147483633\n");
  TMainForm* F = Start();
  EXPECT_FALSE(FileExists(Old));
  EXPECT_EQ(F->BoundsRect(), (TRect{30, 40, 730, 540}));
  EXPECT_EQ(F->eOutputFolder->Text(), "/out");
  {
    TMemIniFile Ini("Brelvox.INI");
    EXPECT_EQ(Ini.ReadString("MainForm", "NormalPos", ""), "30,40,730,540");
    EXPECT_EQ(Ini.ReadString("MainForm", "Color", ""), "-2147483633");  // the newer file's key stays
    EXPECT_EQ(Ini.ReadString("VerticesForm", "NormalPos", ""), "1,2,503,404");
  }
  F->SetBounds(50, 60, 700, 500);
  Pump();
  EXPECT_TRUE(F->CloseQuery());
  Stop();
  TMemIniFile Ini("Brelvox.INI");
  EXPECT_EQ(Ini.ReadString("MainForm", "NormalPos", ""), "50,60,750,560");
  EXPECT_EQ(Ini.ReadString("VerticesForm", "NormalPos", ""), "1,2,503,404");
  EXPECT_EQ(Ini.ReadString("Options", "OutputFolder", ""), "/out");
  EXPECT_FALSE(FileExists(Old));
}

// On a file system that ignores letter case both names are one file: nothing is merged and
// nothing removed (a second link to the file stands in for it here).
TEST_F(MainFormStartTest, TheOldPlaceFileIsNeverMergedIntoItself) {
  WriteStartSettings("[Options]\nOutputFolder=/out\n[MainForm]\nNormalPos=30,40,830,640\n");
  const std::string Old = ResolveConfigFileName("brelvox.INI");
  ASSERT_EQ(::link(StartSettingsFile().c_str(), Old.c_str()), 0);
  EXPECT_FALSE(MergeLegacyStoreFile());
  EXPECT_TRUE(FileExists(Old));
  EXPECT_NE(ReadFileText(StartSettingsFile()).find("NormalPos=30,40,830,640"), std::string::npos);
  // An old file that cannot be read stays too.
  ::unlink(Old.c_str());
  WriteFileText(Old, "[MainForm]\nFlags=1\n");
  ::chmod(Old.c_str(), 0);
  if (::access(Old.c_str(), R_OK) != 0) {  // (the superuser reads it all the same)
    EXPECT_FALSE(MergeLegacyStoreFile());
    EXPECT_TRUE(FileExists(Old));
  }
  ::chmod(Old.c_str(), 0644);
}

// An empty KML file opens unchanged (nothing to save, nothing asked at close) and the user
// is told it is empty.
TEST_F(MainFormStartTest, AnEmptyKmlOpensUnchangedAndIsNamedAsEmpty) {
  CopySample("brelvox_tags.xml");
  const std::string Empty = FFolders->Path("Empty.kml");
  WriteFileText(Empty, "");
  TMainForm* F = Start();
  ChooseFiles({Empty});
  ClickOn(F->butAddKML);
  EXPECT_TRUE(F->XML_KML1->GetActive());
  EXPECT_FALSE(F->IsKmlModified());
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "The file " + Empty + " is empty: it holds no folders or placemarks yet.");
  EXPECT_EQ(FAnswers.Requests[0].Flags & MB_ICONMASK, UINT(MB_ICONINFORMATION));
  EXPECT_TRUE(F->CloseQuery());
  EXPECT_EQ(Shown().size(), 1u);
  EXPECT_EQ(ReadFileText(Empty), "");
}

// A save that was cut off left its temporary file beside the KML file: the next save of the
// file removes exactly those, nothing else.
TEST_F(MainFormStartTest, TheNextSaveRemovesTheTemporaryFilesOfASaveThatWasCutOff) {
  CopySample("brelvox_tags.xml");
  const std::string Lakeside = CopySample("project/Lakeside.kml");
  const std::vector<std::string> Stale = {".Lakeside.kml.0123abcd", ".Lakeside.kml.ffffffff"};
  const std::vector<std::string> Kept = {".Lakeside.kml.0123ABCD", ".Lakeside.kml.0123abc", ".Lakeside.kml.0123abcde",
                                         "Lakeside.kml.0123abcd", ".Airfield.kml.0123abcd", ".Lakeside.kml.0123abcd.x"};
  for (const std::string& Name : Stale) WriteFileText(FFolders->Path(Name), "<kml>half");
  for (const std::string& Name : Kept) WriteFileText(FFolders->Path(Name), "mine");
  // A folder with such a name is no temporary file either.
  ForceDirectories(FFolders->Path(".Lakeside.kml.00000000"));
  TMainForm* F = Start();
  ChooseFiles({Lakeside});
  ClickOn(F->butAddKML);
  ClickOn(F->butKMLSave);
  for (const std::string& Name : Stale) EXPECT_FALSE(FileExists(FFolders->Path(Name))) << Name;
  for (const std::string& Name : Kept) EXPECT_TRUE(FileExists(FFolders->Path(Name))) << Name;
  EXPECT_TRUE(DirectoryExists(FFolders->Path(".Lakeside.kml.00000000")));
}

// A start whose tags file is missing: the error comes up as a dialog on the screen (before the
// message loop runs it used to reach standard error only). Reload on the tags page, once the
// file is back, reads it and brings the tag features: the tag drop-down of the KML tree, bold
// folders and red rows.
TEST_F(MainFormStartTest, AMissingTagsFileIsADialogAtStartAndReloadBringsTheTagFeaturesBack) {
  const std::string Lakeside = CopySample("project/Lakeside.kml");
  WriteStartSettings("[KMLFiles]\nKMLFILE_001=" + Lakeside + "\n");
  U User(FClock);
  User.When("error dialog", [] {
    TCustomForm* A = Screen().ActiveForm();
    return A && A->Visible() && A->Caption() == "Brelvox";
  }, [] { U::Key(VK_RETURN); });
  User.Start();
  FApp = std::make_unique<TBrelvoxApplication>(true);
  TMainForm* F = FApp->CreateMainForm();
  SetIdleHandler(nullptr);
  Pump();
  EXPECT_TRUE(User.Finished()) << "no dialog on the screen";
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(F->XML_Tags1->GetActive());
  EXPECT_FALSE(F->tlKML1->TreeList()->OnCustomDrawCell);
  EXPECT_GT(F->tlKML1->TreeList()->GetCount(), 0);
  EXPECT_TRUE(F->butBuild->Enabled());

  CopySample("brelvox_tags.xml");
  F->ShowPage(F->tsOptions);
  ClickOn(F->butTagsReload);
  EXPECT_TRUE(Shown().empty());
  ASSERT_TRUE(F->XML_Tags1->GetActive());
  EXPECT_GT(F->tlTags1->TreeList()->GetCount(), 2);
  EXPECT_TRUE(F->tlKML1->TreeList()->OnCustomDrawCell);
  auto* Tags = dynamic_cast<TcxComboBoxProperties*>(F->tlKML1->TreeList()->GetColumn(1)->Properties());
  ASSERT_TRUE(Tags);
  EXPECT_GE(Tags->Items()->IndexOf("Road_2Lane"), 0);
  // The untagged point is drawn red.
  F->ShowPage(F->tsProject);
  Pump();
  TcxTreeList* Tree = F->tlKML1->TreeList();
  TcxTreeListNode* Point = Tree->FindNodeByText("Aussichtspunkt", Tree->GetColumn(0));
  ASSERT_TRUE(Point);
  EXPECT_FALSE(F->IsTagResolved(Point));
  Point->MakeVisible();
  Pump();
  TcxTreeListNodeViewInfo* Row = Tree->ViewInfo()->NodesViewInfo()->RowOf(Point);
  ASSERT_TRUE(Row);
  const TRect Cell = Row->Cells[0]->DisplayRect;
  int RedPixels = 0;
  for (int Y = Cell.top; Y < Cell.bottom; ++Y)
    for (int X = Cell.left; X < Cell.right; ++X) {
      const TPoint P = Tree->ClientToScreen(TPoint{X, Y});
      const uint32_t C = ScreenPixel(P.x, P.y);
      if (((C >> 16) & 0xFF) > 200 && ((C >> 8) & 0xFF) < 80 && (C & 0xFF) < 80) ++RedPixels;
    }
  EXPECT_GT(RedPixels, 5);
}

// The tags file is read from the folder the program runs in: when it is missing, the message at
// the start, and Reload's while it is still missing, name its whole path.
TEST_F(MainFormStartTest, AMissingTagsFileIsNamedByItsWholePath) {
  TMainForm* F = Start();
  const std::string Message =
      "Cannot open file \"" + FFolders->Path("brelvox_tags.xml") + "\". No such file or directory.";
  ASSERT_EQ(FFolders->Path("brelvox_tags.xml").front(), '/');
  EXPECT_EQ(Shown(), std::vector<std::string>{Message});
  F->ShowPage(F->tsOptions);
  ClickOn(F->butTagsReload);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Message, Message}));
}

// A start that fails (here at the tags file) neither restores the window's place nor saves it
// at the close: the stored place stays as it was.
TEST_F(MainFormStartTest, AFailedStartNeitherRestoresNorSavesTheWindowsPlace) {
  WriteStartSettings("[MainForm]\nFlags=0\nShowCmd=1\nNormalPos=30,40,730,540\nPixelsPerInch=96\n");
  TMainForm* F = Start();
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find("brelvox_tags.xml"), std::string::npos) << Shown()[0];
  EXPECT_NE(F->BoundsRect(), (TRect{30, 40, 730, 540}));
  EXPECT_FALSE(F->OvcFormState1->Restored());
  F->SetBounds(100, 100, 600, 400);
  EXPECT_TRUE(F->CloseQuery());
  Stop();
  EXPECT_EQ(TMemIniFile("Brelvox.INI").ReadString("MainForm", "NormalPos", ""), "30,40,730,540");
}

}  // namespace
