// The editor set's demonstration program: a panel beside a splitter with the simple hot zone,
// a "Paths" group of labels and a "Build Progress" group whose bar advances every second, in a
// desktop window through SDL2.
//
//   editorset_demo [--seconds N] [--scale N] [--report] [--save FILE.png]
//
// --seconds ends the program after N seconds (0 = until the form is closed); --report prints
// "shown" once the form is on the screen and, at the end, the panel's width, the splitter's
// state and the bar's position; --save writes the screen as PNG when the program ends.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/controls/NativeControls.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/demo/DemoRun.h"
#include "platform/win/Screen.h"
#include "ui/editorset/cxGroupBox.h"
#include "ui/editorset/cxLabel.h"
#include "ui/editorset/cxProgressBar.h"
#include "ui/editorset/cxSplitter.h"

namespace {

constexpr int ScreenWidth = 560, ScreenHeight = 360;

// Advances the bar by a third each second.
struct TStepper {
  TcxProgressBar* Bar;
  void Step(TObject*) {
    const double Next = Bar->Position() >= 100 ? 0 : Bar->Position() + 100.0 / 3;
    Bar->SetPosition(Next > 99.9 ? 100 : Next);
    Bar->Repaint();
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string save;
  int seconds = 0, scale = 0;
  bool report = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--scale") && i + 1 < argc) scale = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--report")) report = true;
    else if (!std::strcmp(argv[i], "--save") && i + 1 < argc) save = argv[++i];
    else {
      std::fprintf(stderr, "usage: %s [--seconds N] [--scale N] [--report] [--save FILE.png]\n", argv[0]);
      return 2;
    }
  }
  try {
    auto backend = CreateSdlBackend("Brelvox editor set", ScreenWidth, ScreenHeight, scale);
    if (!backend) {
      std::fprintf(stderr, "no display available\n");
      return 1;
    }
    InitScreen(ScreenWidth, ScreenHeight, std::move(backend));
    InitNativeControls();
    {
      auto form = std::make_unique<TForm>(nullptr, 0);
      form->SetBounds(0, 0, ScreenWidth, ScreenHeight);
      form->SetCaption("Editor set");
      auto* panel = new TPanel(form.get());
      panel->SetParent(form.get());
      panel->SetAlign(alLeft);
      panel->SetWidth(200);
      panel->SetCaption("KML Files");
      auto* splitter = new TcxSplitter(form.get());
      splitter->SetLeft(250);
      splitter->SetParent(form.get());
      splitter->SetHotZoneClassName("TcxSimpleStyle");
      splitter->SetAlignSplitter(salLeft);
      auto* rest = new TPanel(form.get());
      rest->SetParent(form.get());
      rest->SetAlign(alClient);
      splitter->SetControl(panel);
      auto* paths = new TcxGroupBox(form.get());
      paths->SetParent(rest);
      paths->SetCaption("Paths");
      paths->SetBounds(10, 10, 300, 130);
      const char* names[] = {"Scenery folder", "Texture folder", "Compiler", "Output", "Work folder"};
      for (int i = 0; i < 5; ++i) {
        auto* label = new TcxLabel(form.get());
        label->SetParent(paths);
        label->SetCaption(names[i]);
        label->SetBounds(10, 22 + i * 20, 200, 18);
      }
      auto* progress = new TcxGroupBox(form.get());
      progress->SetParent(rest);
      progress->SetCaption("Build Progress");
      progress->SetBounds(10, 150, 300, 60);
      auto* bar = new TcxProgressBar(form.get());
      bar->SetParent(progress);
      bar->Properties()->SetBarStyle(cxbsLEDs);
      bar->Properties()->SetPeakValue(50);
      bar->SetBounds(10, 22, 270, 24);
      TStepper stepper{bar};
      auto timer = std::make_unique<TTimer>(nullptr);
      timer->SetInterval(1000);
      timer->SetOnTimer(TNotifyEvent(&stepper, &TStepper::Step));
      form->Show();
      Application().ProcessMessages();
      UpdateScreen();
      vcldemo::RunMainForm(form.get(), seconds, report);
      if (!save.empty() && !SaveScreenPng(save)) std::fprintf(stderr, "cannot write %s\n", save.c_str());
      if (report) {
        std::printf("panel width: %d\nsplitter: %s\nposition: %g\n", panel->Width(),
                    splitter->State() == ssOpened ? "open" : "closed", bar->Position());
        std::fflush(stdout);
      }
      timer.reset();
      cxFinalizeContainer();
      cxFinalizeControls();
    }
    ShutdownScreen();
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "editorset_demo: %s\n", e.Message().c_str());
    return 1;
  }
}
