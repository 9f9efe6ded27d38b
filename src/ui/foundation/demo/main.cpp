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
#include <string>

#include "platform/controls/NativeControls.h"
#include "platform/vcl/demo/DemoRun.h"
#include "platform/win/Screen.h"
#include "ui/foundation/demo/FoundationDemo.h"

namespace {

constexpr int ScreenWidth = 520, ScreenHeight = 380;

}  // namespace

int main(int argc, char** argv) {
  vcldemo::TDemoOptions opt;
  if (!vcldemo::ParseDemoOptions(argc, argv, opt)) return 2;
  return vcldemo::RunDemo("foundation_demo", [&] {
    vcldemo::TDemoScreen screen;
    if (!screen.Open("Brelvox control foundation", ScreenWidth, ScreenHeight, opt.Scale)) return 1;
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
      vcldemo::RunMainForm(form.get(), opt.Seconds, opt.Report);
      vcldemo::SaveDemoScreen(opt.Save);
      if (opt.Report) {
        const int I = drop->List->ItemIndex();
        std::printf("top row: %d\nchoice: %s\n", view->TopRow, I >= 0 ? drop->List->Items()->Get(I).c_str() : "");
        std::fflush(stdout);
      }
      cxFinalizeContainer();
      cxFinalizeControls();
    }
    return 0;
  });
}
