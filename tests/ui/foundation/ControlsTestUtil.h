#pragma once
// A fresh headless screen for the tests of the suite's controls, with the suite's process-wide
// windows, timers and popups let go after each test.

#include "platform/controls/NativeControls.h"
#include "platform/vcl/VclTestUtil.h"
#include "ui/foundation/cxContainer.h"

namespace cxtest {

class ControlsTest : public VclTest {
protected:
  void SetUp() override {
    VclTest::SetUp();
    InitNativeControls();
  }
  void TearDown() override {
    FForms.clear();
    cxFinalizeContainer();
    cxFinalizeControls();
    cxSetUser32EntriesAvailable(true);
    VclTest::TearDown();
  }
  // Advances the test clock in steps of AStep and handles what became due.
  void Wait(int AMilliseconds, int AStep = 10) {
    for (int T = 0; T < AMilliseconds; T += AStep) {
      FClock.Advance(UInt64(std::min(AStep, AMilliseconds - T)));
      ProcessMessages();
    }
  }
};

}  // namespace cxtest
