#pragma once
// A fresh headless screen for the tests of the suite's controls, with the suite's process-wide
// windows, timers and popups let go after each test.

#include <functional>
#include <vector>

#include "platform/controls/NativeControls.h"
#include "platform/vcl/VclTestUtil.h"
#include "ui/foundation/cxContainer.h"

namespace cxtest {

using TSteps = std::vector<std::function<void()>>;

// Runs one step each time a loop waits for input (a modal loop of the control under test),
// from its construction to its end.
class TIdleScript {
public:
  explicit TIdleScript(TSteps ASteps) : FSteps(std::move(ASteps)) { Install(); }
  // The steps of the parts one after another.
  explicit TIdleScript(const std::vector<TSteps>& AParts) {
    for (const TSteps& Part : AParts) FSteps.insert(FSteps.end(), Part.begin(), Part.end());
    Install();
  }
  ~TIdleScript() { SetIdleHandler(nullptr); }
  bool Done() const { return FNext >= FSteps.size(); }

private:
  void Install() {
    SetIdleHandler([this] {
      if (FNext < FSteps.size()) FSteps[FNext++]();
    });
  }
  TSteps FSteps;
  size_t FNext = 0;
};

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
