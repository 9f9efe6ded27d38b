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
#include <string>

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
  std::string shot;
  vcldemo::TDemoOptions opt;
  if (!vcldemo::ParseDemoOptions(argc, argv, opt, {{"--headless", "FILE.png", [&](const char* v) { shot = v; }}}))
    return 2;
  return vcldemo::RunDemo("vcl_demo", [&] {
    vcldemo::TDemoScreen screen;
    if (!screen.Open("Brelvox class library", ScreenWidth, ScreenHeight, opt.Scale, !shot.empty(),
                     "use --headless FILE.png"))
      return 1;
    std::unique_ptr<TForm> form = vcldemo::BuildDemoForm();
    TDemoHandlers handlers{form.get()};
    if (auto* exitItem = dynamic_cast<TMenuItem*>(form->FindComponent("ExitItem")))
      exitItem->OnClick = TNotifyEvent(&handlers, &TDemoHandlers::Exit);
    form->Show();
    Application().ProcessMessages();
    UpdateScreen();
    if (!shot.empty()) {
      if (!vcldemo::SaveDemoScreen(shot)) return 1;
    } else {
      vcldemo::RunMainForm(form.get(), opt.Seconds, opt.Report);
    }
    vcldemo::SaveDemoScreen(opt.Save);
    if (opt.Report)
      if (auto* edit = dynamic_cast<TEdit*>(form->FindComponent("NameEdit")))
        std::printf("edit: %s\n", edit->Text().c_str());
    return 0;
  });
}
