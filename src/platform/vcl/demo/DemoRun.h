#pragma once
// How every demonstration program starts and runs: its command line, its desktop window and
// screen, its message loop and its last words on an error.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/controls/NativeControls.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Screen.h"

namespace vcldemo {

// The options every demo takes:
//   --seconds N      end after N seconds (0 = run until the form is closed)
//   --scale N        show each screen pixel as N x N desktop pixels, 1 to 8 (default: BRELVOX_SCALE,
//                    the settings, the desktop's scale)
//   --report         print "shown" once the form is on the screen, and what the demo reports
//   --save FILE.png  write the screen as PNG when the program ends
struct TDemoOptions {
  int Seconds = 0;
  int Scale = 0;
  bool Report = false;
  std::string Save;
};

// One option of a demo's own: its name, the name of its value in the usage line (nullptr for a
// switch) and what taking it does (given the value, or nullptr for a switch).
struct TDemoOption {
  const char* Name;
  const char* Value;
  std::function<void(const char*)> Take;
};

// Reads the command line into AOptions and the demo's own options. An unknown option, a missing
// value or a scale outside 1 to 8 prints the usage line and gives false (the program ends with 2).
inline bool ParseDemoOptions(int argc, char** argv, TDemoOptions& AOptions,
                             std::initializer_list<TDemoOption> AOwn = {}) {
  auto usage = [&] {
    std::string line = std::string("usage: ") + argv[0] + " [--seconds N] [--scale N] [--report] [--save FILE.png]";
    for (const TDemoOption& o : AOwn) line += std::string(" [") + o.Name + (o.Value ? std::string(" ") + o.Value : "") + "]";
    std::fprintf(stderr, "%s\n", line.c_str());
    return false;
  };
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(a, "--seconds") && hasValue) AOptions.Seconds = std::atoi(argv[++i]);
    else if (!std::strcmp(a, "--scale") && hasValue) AOptions.Scale = std::atoi(argv[++i]);
    else if (!std::strcmp(a, "--report")) AOptions.Report = true;
    else if (!std::strcmp(a, "--save") && hasValue) AOptions.Save = argv[++i];
    else {
      const TDemoOption* own = nullptr;
      for (const TDemoOption& o : AOwn)
        if (!std::strcmp(a, o.Name)) own = &o;
      if (!own || (own->Value && !hasValue)) return usage();
      own->Take(own->Value ? argv[++i] : nullptr);
    }
  }
  if (AOptions.Scale < 0 || AOptions.Scale > 8) {
    std::fprintf(stderr, "--scale takes a whole number from 1 to 8\n");
    return false;
  }
  return true;
}

// The demo's screen. Open shows it in a desktop window through SDL2 (or, headless, in memory
// only) and starts the native controls; the screen and every window on it go when this does.
class TDemoScreen {
public:
  TDemoScreen() = default;
  TDemoScreen(const TDemoScreen&) = delete;
  TDemoScreen& operator=(const TDemoScreen&) = delete;
  ~TDemoScreen() {
    if (FOpen) ShutdownScreen();
  }

  // False, after saying so, when there is no display (AHint tells what to use instead).
  bool Open(const char* ATitle, int AWidth, int AHeight, int AScale, bool AHeadless = false,
            const char* AHint = nullptr) {
    std::unique_ptr<TDisplayBackend> backend;
    if (!AHeadless) {
      backend = CreateSdlBackend(ATitle, AWidth, AHeight, AScale);
      if (!backend) {
        std::fprintf(stderr, "no display available%s%s\n", AHint ? "; " : "", AHint ? AHint : "");
        return false;
      }
    }
    InitScreen(AWidth, AHeight, std::move(backend));
    FOpen = true;
    InitNativeControls();
    return true;
  }

private:
  bool FOpen = false;
};

// Writes the screen as PNG when a file is named; false (after saying so) when it cannot.
inline bool SaveDemoScreen(const std::string& AFile) {
  if (AFile.empty() || SaveScreenPng(AFile)) return true;
  std::fprintf(stderr, "cannot write %s\n", AFile.c_str());
  return false;
}

// Runs a demo's body; an exception that escapes it is printed as "<name>: <message>" and ends
// the program with 1.
inline int RunDemo(const char* AName, const std::function<int()>& ABody) {
  try {
    return ABody();
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s: %s\n", AName, e.Message().c_str());
    return 1;
  }
}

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
