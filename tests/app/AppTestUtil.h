#pragma once
// Helpers of the application's tests: a fresh configuration folder and current folder per
// test, under the test output folder, and small file helpers.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Unwritable.h"
#include "platform/rtl/Files.h"

namespace apptest {

// A test's own folder (emptied), made the current folder and holding the configuration
// folder "config"; both put back when the test ends.
class TAppFolders {
public:
  TAppFolders() {
    const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string Name = std::string(Info->test_suite_name()) + "." + Info->name();
    for (char& C : Name)
      if (C == '/') C = '_';
    FRoot = std::string(BX_TEST_OUTPUT_DIR) + "/app/" + Name;
    UnlockLeftovers(FRoot);
    std::filesystem::remove_all(FRoot);
    std::filesystem::create_directories(FRoot);
    FPreviousDir = GetCurrentDir();
    SetCurrentDir(FRoot);
    FConfig = std::make_unique<TUserConfigDirScope>(FRoot + "/config");
  }
  ~TAppFolders() {
    FConfig.reset();
    SetCurrentDir(FPreviousDir);
  }
  TAppFolders(const TAppFolders&) = delete;
  TAppFolders& operator=(const TAppFolders&) = delete;

  const std::string& Root() const { return FRoot; }
  std::string Path(const std::string& Name) const { return FRoot + "/" + Name; }
  std::string ConfigFile(const std::string& Name) const { return FRoot + "/config/" + Name; }

private:
  std::string FRoot, FPreviousDir;
  std::unique_ptr<TUserConfigDirScope> FConfig;
};

inline std::string SamplePath(const std::string& Name) {
  return std::string(BX_SOURCE_DIR) + "/samples/" + Name;
}

}  // namespace apptest
