#pragma once
// A settings store of the test's own, for the tests of the native controls and of the class
// library over them.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/controls/UxTheme.h"
#include "platform/rtl/Files.h"

// A fresh, empty folder of this run's own for the time of the scope: the name given with the
// process id appended, so that two runs of one test program at once never share it (nor empty
// each other's); removed when the scope ends.
class TRunFolderScope {
public:
  explicit TRunFolderScope(const std::string& dir) : FPath(dir + "-" + std::to_string(::getpid())) {
    std::filesystem::remove_all(FPath);
    std::filesystem::create_directories(FPath);
  }
  ~TRunFolderScope() {
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
  }
  TRunFolderScope(const TRunFolderScope&) = delete;
  TRunFolderScope& operator=(const TRunFolderScope&) = delete;
  const std::string& Path() const { return FPath; }

private:
  std::string FPath;
};

// A fresh, empty settings store in a folder of this run's own named after dir (so the
// visual-styles setting starts at its default: styles on); the setting is read again on entering
// and on leaving.
class TFreshSettingsScope {
public:
  explicit TFreshSettingsScope(const std::string& dir) : FFolder(dir) {
    FScope = std::make_unique<TUserConfigDirScope>(FFolder.Path());
    UxTheme::ReloadVisualStylesSetting();
  }
  ~TFreshSettingsScope() {
    FScope.reset();
    UxTheme::ReloadVisualStylesSetting();
  }
  TFreshSettingsScope(const TFreshSettingsScope&) = delete;
  TFreshSettingsScope& operator=(const TFreshSettingsScope&) = delete;

private:
  TRunFolderScope FFolder;
  std::unique_ptr<TUserConfigDirScope> FScope;
};
