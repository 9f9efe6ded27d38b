#pragma once
// The headless screen of a benchmark of the suite's controls, with a test clock, and the suite's
// process-wide windows let go at the end.

#include "platform/controls/NativeControls.h"
#include "platform/rtl/Clock.h"
#include "platform/win/Screen.h"
#include "ui/foundation/cxContainer.h"

namespace benchscreen {

struct TScreenScope {
  TTestClock Clock;
  TClockScope ClockScope{Clock};
  TScreenScope() {
    InitScreen(800, 600);
    InitNativeControls();
  }
  ~TScreenScope() {
    cxFinalizeContainer();
    cxFinalizeControls();
    ShutdownScreen();
  }
};

}  // namespace benchscreen
