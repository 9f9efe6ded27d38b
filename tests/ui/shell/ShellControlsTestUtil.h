#pragma once
// The shell controls' tests: the headless screen of the suite's tests over a temporary tree that
// the shell namespace takes as this user's world, with the drawn icons.

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/controls/SettingsScope.h"
#include "platform/controls/ShellTestTree.h"
#include "ui/foundation/ControlsTestUtil.h"
#include "ui/shell/cxShellCommon.h"

namespace shelltest {

class ShellTest : public cxtest::ControlsTest {
protected:
  void SetUp() override {
    cxtest::ControlsTest::SetUp();
    // A settings store of the tests' own: switching the visual styles must not reach the
    // user's settings.
    FSettings = std::make_unique<TFreshSettingsScope>(std::string(BX_TEST_OUTPUT_DIR) + "/ui_shell/config");
    ShellUseThemeIcons(false);
    FTree = std::make_unique<TShellTestTree>();
    cxShellRefillSpecialFolderTable();
  }
  void TearDown() override {
    cxtest::ControlsTest::TearDown();
    FTree.reset();
    cxShellRefillSpecialFolderTable();
    FSettings.reset();
  }
  // Handles messages for up to AMilliseconds of real time (other threads post meanwhile) until
  // ADone says so.
  template <class F>
  bool PumpUntil(F ADone, int AMilliseconds = 3000) {
    auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMilliseconds);
    for (;;) {
      ProcessMessages();
      if (ADone()) return true;
      if (std::chrono::steady_clock::now() > Until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  std::unique_ptr<TShellTestTree> FTree;
  std::unique_ptr<TFreshSettingsScope> FSettings;
};

}  // namespace shelltest
