// The class library's demonstration program: one form with a main menu, panels, an edit and a
// drawing area, shown in a desktop window through SDL2, or built in memory with --headless.
//
//   vcl_demo [--headless FILE.png] [--seconds N] [--scale N] [--report] [--save FILE.png]
//
// --headless paints the form on the in-memory screen and writes the screen as PNG;
// --seconds ends the SDL loop after N seconds (0 = run until the form is closed);
// --scale shows each screen pixel as N x N desktop pixels (default: BRELVOX_SCALE, the
// settings, the desktop's scale); --report prints "shown" once the form is on the screen and
// "edit: " with the edit's text when the program ends; --save writes the screen as PNG when it
// ends.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/demo/DemoForm.h"
#include "platform/vcl/demo/DemoRun.h"
#include "platform/win/Screen.h"

namespace {

constexpr int ScreenWidth = 520, ScreenHeight = 380;

struct TDemoHandlers {
  TForm* Form;
  void Exit(TObject*) { Form->Close(); }
};

}  // namespace

int main(int argc, char** argv) {
  std::string shot, save;
  int seconds = 0, scale = 0;
  bool report = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--headless") && i + 1 < argc) shot = argv[++i];
    else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--scale") && i + 1 < argc) scale = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--report")) report = true;
    else if (!std::strcmp(argv[i], "--save") && i + 1 < argc) save = argv[++i];
    else {
      std::fprintf(stderr, "usage: %s [--headless FILE.png] [--seconds N] [--scale N] [--report] [--save FILE.png]\n",
                   argv[0]);
      return 2;
    }
  }
  if (scale < 0 || scale > 8) {
    std::fprintf(stderr, "--scale takes a whole number from 1 to 8\n");
    return 2;
  }
  try {
    std::unique_ptr<TDisplayBackend> backend;
    if (shot.empty()) {
      backend = CreateSdlBackend("Brelvox class library", ScreenWidth, ScreenHeight, scale);
      if (!backend) {
        std::fprintf(stderr, "no display available; use --headless FILE.png\n");
        return 1;
      }
    }
    InitScreen(ScreenWidth, ScreenHeight, std::move(backend));
    {
      std::unique_ptr<TForm> form = vcldemo::BuildDemoForm();
      TDemoHandlers handlers{form.get()};
      if (auto* exitItem = dynamic_cast<TMenuItem*>(form->FindComponent("ExitItem")))
        exitItem->OnClick = TNotifyEvent(&handlers, &TDemoHandlers::Exit);
      form->Show();
      Application().ProcessMessages();
      UpdateScreen();
      if (!shot.empty()) {
        if (!SaveScreenPng(shot)) {
          std::fprintf(stderr, "cannot write %s\n", shot.c_str());
          return 1;
        }
      } else {
        vcldemo::RunMainForm(form.get(), seconds, report);
      }
      if (!save.empty() && !SaveScreenPng(save)) std::fprintf(stderr, "cannot write %s\n", save.c_str());
      if (report)
        if (auto* edit = dynamic_cast<TEdit*>(form->FindComponent("NameEdit")))
          std::printf("edit: %s\n", edit->Text().c_str());
    }
    ShutdownScreen();
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "vcl_demo: %s\n", e.Message().c_str());
    return 1;
  }
}
