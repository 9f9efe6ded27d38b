#pragma once
// The message loop of a demonstration program, as every demo program runs it.

#include <cstdio>
#include <memory>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

namespace vcldemo {

// Makes AForm the application's main form and runs the message loop until the form closes or,
// with ASeconds > 0, until that many seconds have passed. With AReport, "shown" is printed when
// the loop starts (a desktop test waits for it before it clicks).
inline void RunMainForm(TForm* AForm, int ASeconds, bool AReport) {
  struct TStop {
    void Fire(TObject*) { Application().Terminate(); }
  } Stopper;
  std::unique_ptr<TTimer> Stop;
  if (ASeconds > 0) {
    Stop = std::make_unique<TTimer>(nullptr);
    Stop->SetInterval(unsigned(ASeconds) * 1000u);
    Stop->SetOnTimer(TNotifyEvent(&Stopper, &TStop::Fire));
    Stop->SetEnabled(true);
  }
  Application().SetMainForm(AForm);
  if (AReport) {
    std::printf("shown\n");
    std::fflush(stdout);
  }
  Application().Run();
  Application().SetMainForm(nullptr);
}

}  // namespace vcldemo
