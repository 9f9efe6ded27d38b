#pragma once
// The shell controls' tests: the headless screen of the suite's tests over a temporary tree that
// the shell namespace takes as this user's world, with the drawn icons.

#include <chrono>
#include <thread>

#include "platform/controls/ShellTestTree.h"
#include "ui/foundation/ControlsTestUtil.h"
#include "ui/shell/cxShellCommon.h"

namespace shelltest {

class ShellTest : public cxtest::ControlsTest {
protected:
  void SetUp() override {
    cxtest::ControlsTest::SetUp();
    ShellUseThemeIcons(false);
    FTree = std::make_unique<TShellTestTree>();
    cxShellRefillSpecialFolderTable();
  }
  void TearDown() override {
    cxtest::ControlsTest::TearDown();
    FTree.reset();
    cxShellRefillSpecialFolderTable();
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
};

}  // namespace shelltest
