// scenery_headless: builds the KML files named on its command line into an output folder,
// without a window system: the log goes to standard output, the summary too.
//
//   scenery_headless [--tags TAGS.xml] OUTPUT_FOLDER FILE.kml...
//
// With --tags, the placemarks are tagged from that tags file (as the main window's tags view
// holds it) and the build is the program's own: the same outputs, byte for byte, as a build
// from the window with the same tags, "Automatically reverse" on, the other two options off and
// no tool folders. Without it there is no tag table and every placemark is logged as untagged.
//
// It also proves that the scenery build links and runs with no window system: the build links
// it against bx_scenery alone, and a test checks that no display library came along.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "scenery/uBuild.h"

namespace {

class TConsoleBuildHost final : public TPlainBuildHost {
public:
  void AddLogLine(const std::string& Line) override { std::printf("%s\n", Line.c_str()); }
};

int Usage(const char* Program) {
  std::fprintf(stderr, "usage: %s [--tags TAGS.xml] OUTPUT_FOLDER FILE.kml...\n", Program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  TConsoleBuildHost Host;
  int Arg = 1;
  std::string TagsFile;
  if (Arg < argc && std::strcmp(argv[Arg], "--tags") == 0) {
    if (Arg + 1 >= argc) return Usage(argv[0]);
    TagsFile = argv[Arg + 1];
    Arg += 2;
  }
  if (Arg >= argc) return Usage(argv[0]);
  Host.Output = argv[Arg++];
  Host.Files.assign(argv + Arg, argv + argc);
  try {
    if (!TagsFile.empty()) Host.TagRows = ReadTagFile(TagsFile);
    return RunBuild(Host) == 0 ? 0 : 1;
  } catch (const Exception& E) {
    std::fprintf(stderr, "%s\n", E.Message().c_str());
    return 1;
  }
}
