// The saved inputs of the settings file and window-position targets, each replayed through the
// check its target makes: the real main window reads, shows and writes back the settings; a
// form's restored place lies on the work area and saves and restores to itself.

#include <gtest/gtest.h>

#include "checks/SettingsChecks.h"

namespace {

const std::string kSettingsInputs = std::string(BX_SOURCE_DIR) + "/tests/app/data/fuzz";

TEST(SettingsFuzzInputs, SavedInputsKeepTheirPromises) {
  fuzzcheck::ScratchRoot() = std::string(BX_TEST_OUTPUT_DIR) + "/app/fuzz-settings";
  const std::pair<const char*, fuzzcheck::TCheck> targets[] = {
      {"app_settings", fuzzcheck::CheckAppSettings},
      {"form_state", fuzzcheck::CheckFormState},
  };
  for (const auto& [target, check] : targets)
    EXPECT_EQ(fuzzcheck::Replay(kSettingsInputs, target, check), "") << target;
  fuzzcheck::ScratchRoot().clear();
}

}  // namespace
