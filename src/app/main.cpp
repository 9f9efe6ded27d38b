// Brelvox: the program. Shows the main window in a desktop window through SDL2 (a screen of
// 1024 x 768, smaller when the desktop is), or paints its first frame on the in-memory screen.
//
//   brelvox [--classic] [--headless FILE.png] [--report]
//
// The program draws in the platform's visual style unless the setting "VisualStyles" of
// "\Software\Brelvox\Appearance" is 0; --classic draws the classic look for this run.
//
// --headless paints the main window on the in-memory screen, writes the screen as PNG and ends
// (without the closing questions and without writing the settings). The program reads its tags
// file "brelvox_tags.xml" from the current folder (scripts/run.sh starts it in its data folder).
//
// --report prints "shown" once the first frame is on the display (a benchmark or a test waits
// for it). Without a display (and without --headless) the program says so and ends with 1.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/ovcstate.h"
#include "app/uMainForm.h"
#include "app/BrelvoxApp.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/Screen.h"

int main(int argc, char** argv) {
  std::string shot;
  TAppLook look = TAppLook::Setting;
  bool report = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--headless") && i + 1 < argc) shot = argv[++i];
    else if (!std::strcmp(argv[i], "--classic")) look = TAppLook::Classic;
    else if (!std::strcmp(argv[i], "--report")) report = true;
    else {
      std::fprintf(stderr, "usage: %s [--classic] [--headless FILE.png] [--report]\n", argv[0]);
      return 2;
    }
  }
  try {
    int width = kAppScreenWidth, height = kAppScreenHeight;
    std::unique_ptr<TDisplayBackend> backend;
    if (shot.empty()) {
      backend = CreateFittedSdlBackend("Brelvox", width, height);
      if (!backend) {
        std::fprintf(stderr, "brelvox: no display available; use --headless FILE.png to paint the window into a file\n");
        return 1;
      }
    }
    InitScreen(width, height, std::move(backend));
    int result = 0;
    {
      // With a display, messages of the start (a tags file that cannot be read) are dialogs too.
      TBrelvoxApplication app(shot.empty(), look);
      TMainForm* form = app.CreateMainForm();
      if (!shot.empty()) {
        // A picture only: the window's place (kept in the settings file) is not written back.
        if (form->OvcFormState1) form->OvcFormState1->SetActive(false);
        app.PaintFirstFrame();
        if (!SaveScreenPng(shot)) {
          std::fprintf(stderr, "brelvox: cannot write %s\n", shot.c_str());
          result = 1;
        }
      } else {
        if (report) {
          app.PaintFirstFrame();
          std::printf("shown\n");
          std::fflush(stdout);
        }
        app.Run();
      }
    }
    ShutdownScreen();
    return result;
  } catch (const Exception& e) {
    std::fprintf(stderr, "brelvox: %s\n", e.Message().c_str());
    return 1;
  }
}
