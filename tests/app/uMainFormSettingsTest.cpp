// The settings file: defaults, the key names and their order, the project list's limits and
// gaps, an older file from the other platform, one whole write and its failure.

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "AppTestUtil.h"
#include "app/uMainFormSettings.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"

namespace {

using apptest::TAppFolders;

TEST(MainFormSettingsTest, MissingFileGivesTheDefaultsAndTheFileIsMadeAtTheFirstWrite) {
  TAppFolders Folders;
  TMainFormSettings S = LoadSettingsFile();
  EXPECT_EQ(S.FSXFolder, "C:\\Program Files\\Microsoft Games\\Microsoft Flight Simulator X");
  EXPECT_EQ(S.FWToolsFolder, "C:\\Program Files\\FWTools");
  EXPECT_EQ(S.OutputFolder, "");
  EXPECT_TRUE(S.AutoReverse && S.RunSDKTools && S.CopyToFSX && S.RememberWindowPositionAndSize);
  EXPECT_TRUE(S.KmlFiles.empty());
  EXPECT_FALSE(std::filesystem::exists(Folders.Root() + "/config"));
  SaveSettingsFile(S);
  EXPECT_TRUE(FileExists(Folders.ConfigFile("Brelvox.INI")));
  // Not beside the program, not in the current folder.
  EXPECT_FALSE(FileExists(Folders.Path("Brelvox.INI")));
}

TEST(MainFormSettingsTest, KeysAreWrittenInTheirOrderWithBooleansAsOneAndZero) {
  TAppFolders Folders;
  TMainFormSettings S = DefaultMainFormSettings();
  S.OutputFolder = "/home/u/out";
  S.RunSDKTools = false;
  S.CopyToFSX = false;
  S.KmlFiles = {"/a/one.kml", "/b/two.kml"};
  SaveSettingsFile(S);
  const std::string Text = ReadFileText(Folders.ConfigFile("Brelvox.INI"));
  const char* Order[] = {"[KMLFiles]", "KMLFILE_001=/a/one.kml", "KMLFILE_002=/b/two.kml", "[Options]",
                         "FSXFolder=", "TerrainSDKFolder=", "BGLCompSDKFolder=", "FWToolsFolder=",
                         "OutputFolder=/home/u/out", "AutoReversePolygonHolePoints=1", "RunSDKTools=0",
                         "CopySceneryToFSXAddonFolder=0", "RememberWindowPositionAndSize=1"};
  size_t At = 0;
  for (const char* Piece : Order) {
    size_t Found = Text.find(Piece, At);
    ASSERT_NE(Found, std::string::npos) << Piece << " after offset " << At << " in\n" << Text;
    At = Found;
  }
  TMainFormSettings Back = LoadSettingsFile();
  EXPECT_EQ(Back.KmlFiles, S.KmlFiles);
  EXPECT_FALSE(Back.RunSDKTools);
  EXPECT_EQ(Back.OutputFolder, "/home/u/out");
}

TEST(MainFormSettingsTest, ProjectListStopsAtAGapAndReadsAtMost999Rows) {
  TAppFolders Folders;
  {
    TMemIniFile Ini("Brelvox.INI");
    Ini.WriteString("KMLFiles", "KMLFILE_001", "/one.kml");
    Ini.WriteString("KMLFiles", "KMLFILE_003", "/three.kml");
    Ini.UpdateFile();
  }
  EXPECT_EQ(LoadSettingsFile().KmlFiles, (std::vector<String>{"/one.kml"}));

  TMainFormSettings S = DefaultMainFormSettings();
  for (int I = 1; I <= 1000; ++I) S.KmlFiles.push_back("/f" + std::to_string(I) + ".kml");
  SaveSettingsFile(S);
  TMemIniFile Ini("Brelvox.INI");
  EXPECT_EQ(Ini.ReadString("KMLFiles", "KMLFILE_999", ""), "/f999.kml");
  EXPECT_EQ(Ini.ReadString("KMLFiles", "KMLFILE_1000", ""), "/f1000.kml");
  EXPECT_EQ(Ini.SectionKeys("KMLFiles").size(), 1000u);
  EXPECT_EQ(LoadSettingsFile().KmlFiles.size(), 999u);
  // A shorter list drops the old keys.
  S.KmlFiles.resize(2);
  SaveSettingsFile(S);
  TMemIniFile Again("Brelvox.INI");
  EXPECT_EQ(Again.SectionKeys("KMLFiles").size(), 2u);
}

TEST(MainFormSettingsTest, KeyNumbersArePaddedToThreeDigits) {
  const std::pair<int, const char*> Cases[] = {{1, "KMLFILE_001"}, {42, "KMLFILE_042"}, {999, "KMLFILE_999"},
                                               {1000, "KMLFILE_1000"}};
  for (auto [Row, Key] : Cases) EXPECT_EQ(KmlFileKey(Row), Key);
}

TEST(MainFormSettingsTest, AnOlderFileWithCrLfAndWindowsPathsIsReadAsItIs) {
  TAppFolders Folders;
  std::filesystem::create_directories(Folders.Root() + "/config");
  WriteFileText(Folders.ConfigFile("Brelvox.INI"),
                "[options]\r\nfsxfolder=D:\\FSX\r\nRunSDKTools=0\r\nCopySceneryToFSXAddonFolder=7\r\n"
                "OutputFolder=C:\\Out\\\r\n[KMLFiles]\r\nKMLFILE_001=C:\\kml\\a.kml\r\n");
  TMainFormSettings S = LoadSettingsFile();
  EXPECT_EQ(S.FSXFolder, "D:\\FSX");
  EXPECT_EQ(S.OutputFolder, "C:\\Out\\");  // as stored, the separator kept
  EXPECT_FALSE(S.RunSDKTools);
  EXPECT_TRUE(S.CopyToFSX);  // any value but 0
  EXPECT_EQ(S.KmlFiles, (std::vector<String>{"C:\\kml\\a.kml"}));
}

TEST(MainFormSettingsTest, AFileThatCannotBeWrittenRaisesAndStaysAsItWas) {
  TAppFolders Folders;
  SaveSettingsFile(DefaultMainFormSettings());
  const std::string Config = Folders.Root() + "/config", File = Folders.ConfigFile("Brelvox.INI");
  const std::string Before = ReadFileText(File);
  TMainFormSettings S = DefaultMainFormSettings();
  S.OutputFolder = "/changed";
  {
    // The folder and the file locked (for the superuser too).
    apptest::TUnwritable FolderLocked(Config, true), FileLocked(File, false);
    ASSERT_FALSE(apptest::CanWriteInto(Config)) << "the folder stays writable here";
    try {
      SaveSettingsFile(S);
      ADD_FAILURE() << "no error";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), "Unable to write to " + File);
    }
  }
  EXPECT_EQ(ReadFileText(File), Before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Config), std::filesystem::directory_iterator()), 1);
}

}  // namespace
