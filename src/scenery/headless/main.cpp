// scenery_headless: builds the KML files named on its command line into an output folder,
// without a window system: the log goes to standard output, the summary too.
//
//   scenery_headless [--tags TAGS.xml] [--] OUTPUT_FOLDER FILE.kml...
//   scenery_headless --help | --version
//
// With --tags, the placemarks are tagged from that tags file (as the main window's tags view
// holds it) and the build is the program's own: the same outputs, byte for byte, as a build
// from the window with the same tags, "Automatically reverse" on, the other two options off and
// no tool folders. Without it there is no tag table and every placemark is logged as untagged.
// Options may stand anywhere before "--"; a folder or file whose name starts with "-" follows
// "--". It ends with 0 when the build succeeded, 1 when it failed, 2 when called wrongly.
//
// It also proves that the scenery build links and runs with no window system: the build links
// it against bx_scenery alone, and a test checks that no display library came along.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/rtl/CommandLine.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "scenery/uBuild.h"

namespace {

class TConsoleBuildHost final : public TPlainBuildHost {
public:
  void AddLogLine(const std::string& Line) override { std::printf("%s\n", Line.c_str()); }
};

void PrintUsage(std::FILE* To, const std::string& Program) {
  std::fprintf(To, "usage: %s [--tags TAGS.xml] [--] OUTPUT_FOLDER FILE.kml...\n", Program.c_str());
  std::fprintf(To, "       %s --help | --version\n", Program.c_str());
}

void PrintHelp(const std::string& Program) {
  PrintUsage(stdout, Program);
  std::printf(
      "\n"
      "Builds the KML files into OUTPUT_FOLDER as the Build button of Brelvox does, without a\n"
      "window: shapefiles, the BGL compiler's scenery file, class rasters and Run_SDK_Tools.bat.\n"
      "The build log goes to standard output.\n"
      "\n"
      "  --tags TAGS.xml  tag the placemarks from this tags file (the program's brelvox_tags.xml);\n"
      "                   without it every placemark is logged as untagged\n"
      "  -h, --help       show this help and end\n"
      "  --version        show the version and end\n"
      "  --               end of the options: a folder or file named \"-x\" may follow\n"
      "\n"
      "Ends with 0 when the build succeeded, 1 when it failed, 2 when called wrongly.\n");
}

int Refuse(const std::string& Program, const std::string& Why) {
  if (!Why.empty()) std::fprintf(stderr, "%s: %s\n", Program.c_str(), Why.c_str());
  PrintUsage(stderr, Program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string Program = argc > 0 && argv[0] ? ExtractFileName(argv[0]) : std::string();
  if (Program.empty()) Program = "scenery_headless";
  const TCommandLine Command =
      ParseCommandLine(argc, argv, {{"--help", 'h'}, {"--version"}, {"--tags", 0, true}});
  if (!Command.Error.empty()) return Refuse(Program, Command.Error);
  if (Command.Has("--help")) {
    PrintHelp(Program);
    return 0;
  }
  if (Command.Has("--version")) {
    std::printf("scenery_headless (Brelvox) %s\n", kBrelvoxVersion);
    return 0;
  }
  if (Command.Has("--tags") && Command.Value("--tags").empty()) return Refuse(Program, "option '--tags' needs a file name");
  if (Command.Arguments.empty()) return Refuse(Program, "no output folder given");
  TConsoleBuildHost Host;
  Host.Output = Command.Arguments[0];
  Host.Files.assign(Command.Arguments.begin() + 1, Command.Arguments.end());
  try {
    if (Command.Has("--tags")) Host.TagRows = ReadTagFile(Command.Value("--tags"));
    return RunBuild(Host) == 0 ? 0 : 1;
  } catch (const Exception& E) {
    std::fprintf(stderr, "%s\n", E.Message().c_str());
    return 1;
  }
}
