// The start script's data folder: made under XDG_DATA_HOME (or ~/.local/share when that is not
// an absolute path), the sample tags copied into it once, an existing tags file never replaced.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "AppTestUtil.h"

namespace {

// Runs the script with the given environment; its printed folder.
std::string RunDataFolderScript(const std::string& Env) {
  std::string Command = Env + " bash '" + std::string(BX_SOURCE_DIR) + "/scripts/data-folder.sh'";
  std::string Out;
  if (FILE* P = popen(Command.c_str(), "r")) {
    char Buffer[512];
    while (fgets(Buffer, sizeof Buffer, P)) Out += Buffer;
    EXPECT_EQ(pclose(P), 0);
  }
  if (!Out.empty() && Out.back() == '\n') Out.pop_back();
  return Out;
}

TEST(DataFolderScriptTest, MakesTheFolderAndCopiesTheSampleTagsWithoutOverwriting) {
  apptest::TAppFolders Folders;
  const std::string Data = Folders.Path("data/brelvox");
  EXPECT_EQ(RunDataFolderScript("XDG_DATA_HOME='" + Folders.Path("data") + "'"), Data);
  const std::string Tags = Data + "/brelvox_tags.xml";
  EXPECT_EQ(ReadFileText(Tags), ReadFileText(apptest::SamplePath("brelvox_tags.xml")));
  WriteFileText(Tags, "<Tags/>");
  EXPECT_EQ(RunDataFolderScript("XDG_DATA_HOME='" + Folders.Path("data") + "'"), Data);
  EXPECT_EQ(ReadFileText(Tags), "<Tags/>");
  // A relative XDG_DATA_HOME does not count: the home folder's.
  EXPECT_EQ(RunDataFolderScript("HOME='" + Folders.Path("home") + "' XDG_DATA_HOME=relative"),
            Folders.Path("home/.local/share/brelvox"));
  EXPECT_TRUE(FileExists(Folders.Path("home/.local/share/brelvox/brelvox_tags.xml")));
}

}  // namespace
