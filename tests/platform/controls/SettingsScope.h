#pragma once
// A settings store of the test's own, for the tests of the native controls and of the class
// library over them.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/controls/UxTheme.h"
#include "platform/rtl/Files.h"

// A fresh, empty settings store in dir for the time of the scope (so the visual-styles setting
// starts at its default: styles on); the setting is read again on entering and on leaving.
class TFreshSettingsScope {
public:
  explicit TFreshSettingsScope(const std::string& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    FScope = std::make_unique<TUserConfigDirScope>(dir);
    UxTheme::ReloadVisualStylesSetting();
  }
  ~TFreshSettingsScope() {
    FScope.reset();
    UxTheme::ReloadVisualStylesSetting();
  }
  TFreshSettingsScope(const TFreshSettingsScope&) = delete;
  TFreshSettingsScope& operator=(const TFreshSettingsScope&) = delete;

private:
  std::unique_ptr<TUserConfigDirScope> FScope;
};
