// The class library's demonstration program: one form with a main menu, panels and a drawing
// area, shown in a desktop window through SDL2, or built in memory with --headless.
//
//   vcl_demo [--headless FILE.png] [--seconds N]
//
// --headless paints the form on the in-memory screen and writes the screen as PNG;
// --seconds ends the SDL loop after N seconds (0 = run until the form is closed).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/demo/DemoForm.h"
#include "platform/win/Screen.h"

namespace {

constexpr int ScreenWidth = 520, ScreenHeight = 380;

struct TDemoHandlers {
  TForm* Form;
  void Exit(TObject*) { Form->Close(); }
};

}  // namespace

int main(int argc, char** argv) {
  std::string shot;
  int seconds = 0;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--headless") && i + 1 < argc) shot = argv[++i];
    else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atoi(argv[++i]);
    else {
      std::fprintf(stderr, "usage: %s [--headless FILE.png] [--seconds N]\n", argv[0]);
      return 2;
    }
  }
  try {
    std::unique_ptr<TDisplayBackend> backend;
    if (shot.empty()) {
      backend = CreateSdlBackend("Brelvox class library", ScreenWidth, ScreenHeight);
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
        TTimer* stop = nullptr;
        struct TStop {
          void Fire(TObject*) { Application().Terminate(); }
        } stopper;
        if (seconds > 0) {
          stop = new TTimer(form.get());
          stop->SetInterval(unsigned(seconds) * 1000u);
          stop->SetOnTimer(TNotifyEvent(&stopper, &TStop::Fire));
          stop->SetEnabled(true);
        }
        Application().SetMainForm(form.get());
        Application().Run();
        Application().SetMainForm(nullptr);
      }
    }
    ShutdownScreen();
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "vcl_demo: %s\n", e.Message().c_str());
    return 1;
  }
}
