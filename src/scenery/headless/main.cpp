// scenery_headless: builds the KML files named on its command line into an output folder,
// without a window system: the log goes to standard output, the summary too.
//
//   scenery_headless OUTPUT_FOLDER FILE.kml...
//
// It carries no tag table, so every placemark is logged as untagged; what it proves is that
// the scenery build links and runs with no window system (the build links it against
// bx_scenery alone, and a test checks that no display library came along).

#include <cstdio>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "scenery/uBuild.h"

namespace {

class TConsoleBuildHost final : public TPlainBuildHost {
public:
  TConsoleBuildHost(std::string AOutput, std::vector<std::string> AFiles) {
    Output = std::move(AOutput);
    Files = std::move(AFiles);
  }
  void AddLogLine(const std::string& Line) override { std::printf("%s\n", Line.c_str()); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER FILE.kml...\n", argv[0]);
    return 2;
  }
  TConsoleBuildHost Host(argv[1], std::vector<std::string>(argv + 2, argv + argc));
  try {
    return RunBuild(Host) == 0 ? 0 : 1;
  } catch (const Exception& E) {
    std::fprintf(stderr, "%s\n", E.Message().c_str());
    return 1;
  }
}
