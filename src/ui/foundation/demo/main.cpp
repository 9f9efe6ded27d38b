// The control foundation's demonstration program: a scrolling custom-drawn view (wheel, painted
// bars, middle-button panning) and a drop-down whose popup holds a list, in a desktop window
// through SDL2.
//
//   foundation_demo [--seconds N] [--scale N] [--report] [--save FILE.png]
//
// --seconds ends the program after N seconds (0 = until the form is closed); --report prints
// "shown" once the form is on the screen and, at the end, the view's top row and the list's
// choice; --save writes the screen as PNG when the program ends.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/controls/NativeControls.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/demo/DemoRun.h"
#include "platform/win/Screen.h"
#include "ui/foundation/demo/FoundationDemo.h"

namespace {

constexpr int ScreenWidth = 520, ScreenHeight = 380;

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
    auto backend = CreateSdlBackend("Brelvox control foundation", ScreenWidth, ScreenHeight, scale);
    if (!backend) {
      std::fprintf(stderr, "no display available\n");
      return 1;
    }
    InitScreen(ScreenWidth, ScreenHeight, std::move(backend));
    InitNativeControls();
    {
      auto form = std::make_unique<TForm>(nullptr, 0);
      form->SetBounds(0, 0, ScreenWidth, ScreenHeight);
      form->SetCaption("Control foundation");
      auto* view = new fdemo::TRowsView(form.get());
      view->SetParent(form.get());
      view->SetBounds(10, 10, 260, 300);
      auto* drop = new fdemo::TDropDown(form.get());
      drop->SetParent(form.get());
      drop->SetBounds(300, 10, 180, 22);
      form->Show();
      Application().ProcessMessages();
      UpdateScreen();
      vcldemo::RunMainForm(form.get(), seconds, report);
      if (!save.empty() && !SaveScreenPng(save)) std::fprintf(stderr, "cannot write %s\n", save.c_str());
      if (report) {
        const int I = drop->List->ItemIndex();
        std::printf("top row: %d\nchoice: %s\n", view->TopRow, I >= 0 ? drop->List->Items()->Get(I).c_str() : "");
        std::fflush(stdout);
      }
      cxFinalizeContainer();
      cxFinalizeControls();
    }
    ShutdownScreen();
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "foundation_demo: %s\n", e.Message().c_str());
    return 1;
  }
}
