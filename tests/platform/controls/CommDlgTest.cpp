#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/controls/CommDlg.h"

namespace fs = std::filesystem;

TEST(CommDlg, FiltersAndMasks) {
  auto f = ParseFileFilter("KML files|*.KML|All files|*.*");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].Description, "KML files");
  EXPECT_EQ(f[0].Masks, (std::vector<std::string>{"*.KML"}));
  EXPECT_TRUE(MatchesFileFilter("track.kml", f[0]));  // case does not matter
  EXPECT_FALSE(MatchesFileFilter("track.kmz", f[0]));
  EXPECT_TRUE(MatchesFileFilter("README", f[1]));     // "*.*" takes names without extension
  auto g = ParseFileFilter("Images (*.png;*.jpg)| *.png ; *.jpg |Bare||");
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].Masks, (std::vector<std::string>{"*.png", "*.jpg"}));
  EXPECT_EQ(g[1].Masks, (std::vector<std::string>{"*"}));
  EXPECT_TRUE(ParseFileFilter("").empty());

  struct TCase {
    const char* name;
    const char* mask;
    bool match;
  } cases[] = {
      {"a.txt", "?.txt", true},   {"ab.txt", "?.txt", false},      {"x.tar.gz", "*.gz", true},
      {"\xC3\x89T\xC3\x89.KML", "\xC3\xA9t\xC3\xA9.kml", true},  {"abc", "a*c*", true},
      {"abd", "a*c", false},      {"aaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false},
  };
  for (const TCase& c : cases) EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST(CommDlg, NamesDefaultExtensionAndChecks) {
  EXPECT_EQ(SplitFileNames("  one.kml "), (std::vector<std::string>{"one.kml"}));
  EXPECT_EQ(SplitFileNames("\"a b.kml\" \"c.kml\""), (std::vector<std::string>{"a b.kml", "c.kml"}));
  EXPECT_EQ(SplitFileNames("\"a.kml\" plain \"\""), (std::vector<std::string>{"a.kml", "plain"}));
  EXPECT_TRUE(SplitFileNames("   ").empty());

  EXPECT_EQ(CompleteFileName("/data", "project", "brelvox"), "/data/project.brelvox");
  EXPECT_EQ(CompleteFileName("/data", "project.xml", "brelvox"), "/data/project.xml");
  EXPECT_EQ(CompleteFileName("/data", "/other/p", ".brelvox"), "/other/p.brelvox");
  EXPECT_EQ(CompleteFileName("/data", "sub/../p", ""), "/data/p");
  TFileFilter kml{"KML", {"*.kml"}};
  EXPECT_EQ(CompleteFileName("/data", "t", "", &kml), "/data/t.kml");
  TFileFilter all{"All", {"*.*"}};
  EXPECT_EQ(CompleteFileName("/data", "t", "", &all), "/data/t");
  EXPECT_EQ(CompleteFileName("/data", "  ", "x"), "");

  const fs::path dir = fs::path(BX_TEST_OUTPUT_DIR) / "controls" / "commdlg";
  fs::remove_all(dir);
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "exists.brelvox") << "x";
  const std::string exists = (dir / "exists.brelvox").string();
  const std::string missing = (dir / "missing.brelvox").string();
  const std::string noFolder = (dir / "nofolder" / "x.brelvox").string();
  EXPECT_EQ(CheckFileName(exists, OFN_OVERWRITEPROMPT, true), TFileCheck::ConfirmOverwrite);
  EXPECT_EQ(CheckFileName(missing, OFN_OVERWRITEPROMPT, true), TFileCheck::Ok);
  EXPECT_EQ(CheckFileName(missing, OFN_FILEMUSTEXIST, false), TFileCheck::FileMissing);
  EXPECT_EQ(CheckFileName(exists, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, false), TFileCheck::Ok);
  EXPECT_EQ(CheckFileName(noFolder, OFN_PATHMUSTEXIST, true), TFileCheck::PathMissing);
  EXPECT_EQ(CheckFileName(missing, OFN_CREATEPROMPT, false), TFileCheck::ConfirmCreate);
  EXPECT_EQ(CheckFileName((dir / "sub").string(), 0, false), TFileCheck::Invalid);
  EXPECT_EQ(CheckFileName("", 0, true), TFileCheck::Invalid);
  EXPECT_NE(FileCheckMessage(TFileCheck::ConfirmOverwrite, exists).find(exists), std::string::npos);
}

TEST(CommDlg, FolderListing) {
  const fs::path dir = fs::path(BX_TEST_OUTPUT_DIR) / "controls" / "listing";
  fs::remove_all(dir);
  fs::create_directories(dir / "Zeta");
  fs::create_directories(dir / "alpha");
  fs::create_directories(dir / ".hidden");
  for (const char* n : {"b.KML", "a.kml", "c.txt", ".secret.kml"}) std::ofstream(dir / n) << "data";
  TFileFilter kml{"KML", {"*.kml"}};
  auto list = ListFolderForDialog(dir.string(), &kml, false);
  std::vector<std::string> names;
  for (const TFileEntry& e : list) names.push_back(e.Name + (e.Folder ? "/" : ""));
  EXPECT_EQ(names, (std::vector<std::string>{"alpha/", "Zeta/", "a.kml", "b.KML"}));
  EXPECT_EQ(list[2].Size, 4);
  EXPECT_EQ(ListFolderForDialog(dir.string(), nullptr, true).size(), 7u);  // three folders, four files
  EXPECT_TRUE(ListFolderForDialog((dir / "nothing").string(), nullptr, false).empty());
}
