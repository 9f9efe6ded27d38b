// Brelvox: the program. Shows the main window in a desktop window through SDL2 (a screen of
// 1024 x 768, smaller when the desktop is), or paints its first frame on the in-memory screen.
//
//   brelvox [--classic] [--headless FILE.png] [--report]
//   brelvox --help | --version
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
//
// --help prints the usage and --version the version, both to standard output, and end with 0; an
// option the program does not know, or an argument, is refused with the usage on standard error
// and status 2.

#include <cstdio>
#include <memory>
#include <string>

#include "app/ovcstate.h"
#include "app/uMainForm.h"
#include "app/BrelvoxApp.h"
#include "platform/rtl/CommandLine.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/win/Screen.h"
#include "scenery/uBuild.h"

namespace {

void PrintUsage(std::FILE* to, const std::string& program) {
  std::fprintf(to, "usage: %s [--classic] [--headless FILE.png] [--report]\n", program.c_str());
  std::fprintf(to, "       %s --help | --version\n", program.c_str());
}

void PrintHelp(const std::string& program) {
  PrintUsage(stdout, program);
  std::printf(
      "\n"
      "Shows the main window of Brelvox, where KML placemarks are tagged as scenery and built\n"
      "into the sources of the simulator SDK's compilers.\n"
      "\n"
      "  --classic            draw the classic look for this run, not the visual style\n"
      "  --headless FILE.png  paint the first frame into FILE.png and end, without a display\n"
      "  --report             print \"shown\" once the first frame is on the display\n"
      "  -h, --help           show this help and end\n"
      "  --version            show the version and end\n");
}

int Refuse(const std::string& program, const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), why.c_str());
  PrintUsage(stderr, program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string program = argc > 0 && argv[0] ? ExtractFileName(argv[0]) : std::string();
  if (program.empty()) program = "brelvox";
  const TCommandLine command = ParseCommandLine(
      argc, argv, {{"--help", 'h'}, {"--version"}, {"--classic"}, {"--headless", 0, true}, {"--report"}});
  if (!command.Error.empty()) return Refuse(program, command.Error);
  if (!command.Arguments.empty()) return Refuse(program, "unexpected argument '" + command.Arguments[0] + "'");
  if (command.Has("--help")) {
    PrintHelp(program);
    return 0;
  }
  if (command.Has("--version")) {
    std::printf("Brelvox %s\n", kBrelvoxVersion);
    return 0;
  }
  const std::string shot = command.Value("--headless");
  if (command.Has("--headless") && shot.empty()) return Refuse(program, "option '--headless' needs a file name");
  const TAppLook look = command.Has("--classic") ? TAppLook::Classic : TAppLook::Setting;
  const bool report = command.Has("--report");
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
