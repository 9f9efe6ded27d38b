// The test settings folders: two runs of one test program at once each have their own, so a run
// that starts meanwhile leaves the other's settings alone; each goes when its scope ends.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/controls/SettingsScope.h"
#include "platform/rtl/Files.h"

namespace {

TEST(SettingsScopeTest, EachRunHasASettingsFolderOfItsOwn) {
  const std::string Name = std::string(BX_TEST_OUTPUT_DIR) + "/controls/run-folder-config";
  std::string Folder;
  {
    TFreshSettingsScope Scope(Name);
    Folder = GetUserConfigDir();
    WriteFileText(Folder + "/mine.ini", "[Run]\nOwn=1\n");
    // Another run of the program starts with the same scope while this one holds it.
    const pid_t Other = fork();
    ASSERT_GE(Other, 0);
    if (Other == 0) {
      int Code = 0;
      {
        TFreshSettingsScope OtherScope(Name);
        if (GetUserConfigDir() == Folder) Code = 3;
        WriteFileText(GetUserConfigDir() + "/mine.ini", "[Run]\nOwn=2\n");
      }
      _exit(Code);
    }
    int Status = 0;
    ASSERT_EQ(waitpid(Other, &Status, 0), Other);
    EXPECT_TRUE(WIFEXITED(Status));
    EXPECT_EQ(WEXITSTATUS(Status), 0);
    EXPECT_EQ(ReadFileText(Folder + "/mine.ini"), "[Run]\nOwn=1\n");
  }
  EXPECT_FALSE(std::filesystem::exists(Folder));
}

}  // namespace
