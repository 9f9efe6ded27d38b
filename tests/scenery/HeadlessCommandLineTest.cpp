// scenery_headless's command line in the usual conventions: --help and --version answer on
// standard output with 0; an option it does not know, or a call without output folder, is
// refused with the usage on standard error and 2; options may stand after the arguments, and
// "--" ends them, so that a folder named "-x" can be given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildTestTools.h"
#include "ProgramRun.h"

using namespace buildtest;

TEST(HeadlessCommandLine, HelpVersionAndRefusals) {
  const fs::path Dir = TestFolder("headless", "command_line");
  const std::string Usage =
      "usage: scenery_headless [--tags TAGS.xml] [--] OUTPUT_FOLDER FILE.kml...\n"
      "       scenery_headless --help | --version\n";
  struct Case {
    std::vector<std::string> Args;
    int Status;
    std::string Out;  // the start of standard output
    std::string Err;  // all of standard error
  };
  const Case Cases[] = {
      {{"--help"}, 0, Usage + "\nBuilds the KML files into OUTPUT_FOLDER", ""},
      {{"-h"}, 0, Usage + "\n", ""},
      {{"out", "--help"}, 0, Usage, ""},
      {{"--version"}, 0, "scenery_headless (Brelvox) 1.10 (Beta)\n", ""},
      {{"--frobnicate"}, 2, "", "scenery_headless: unknown option '--frobnicate'\n" + Usage},
      {{"out", "-x.kml"}, 2, "", "scenery_headless: unknown option '-x.kml'\n" + Usage},
      {{"--help=yes"}, 2, "", "scenery_headless: option '--help' takes no value\n" + Usage},
      {{"out", "--tags"}, 2, "", "scenery_headless: option '--tags' needs a value\n" + Usage},
      {{"--tags="}, 2, "", "scenery_headless: option '--tags' needs a file name\n" + Usage},
      {{}, 2, "", "scenery_headless: no output folder given\n" + Usage},
      {{"--", "--help"}, 0, "Brelvox 1.10 (Beta)\nBuild started\nBuild completed\n", ""},
  };
  fs::create_directories(Dir / "--help");
  std::string Help;
  for (const Case& C : Cases) {
    std::string Shown;
    for (const std::string& A : C.Args) Shown += "[" + A + "]";
    SCOPED_TRACE(Shown);
    const programtest::TProgramRun R =
        programtest::RunProgram(programtest::BuiltProgram("scenery_headless"), C.Args, Dir.string());
    EXPECT_EQ(R.Status, C.Status);
    EXPECT_EQ(R.Out.substr(0, C.Out.size()), C.Out);
    if (C.Out.empty()) {
      EXPECT_EQ(R.Out, "");
    }
    EXPECT_EQ(R.Err, C.Err);
    if (C.Args == std::vector<std::string>{"--help"}) Help = R.Out;
  }
  // The help names every option.
  for (const char* Option : {"--tags TAGS.xml", "-h, --help", "--version", "--  "})
    EXPECT_NE(Help.find(Option), std::string::npos) << Option;
}

// Folders and files whose names start with "-" follow "--" (a lone "-" is a name anyway); the
// options may follow the arguments.
TEST(HeadlessCommandLine, NamesThatLookLikeOptions) {
  const fs::path Dir = TestFolder("headless", "dash_names");
  const std::string Road =
      "<kml><Document><Placemark><name>r</name><description>Road_2Lane</description>"
      "<LineString><coordinates>8.5,47.3 8.6,47.4</coordinates></LineString></Placemark></Document></kml>";
  WriteText(Dir / "-road.kml", Road);
  WriteText(Dir / "road.kml", Road);
  const std::string Tags = (fs::path(BX_SOURCE_DIR) / "samples" / "brelvox_tags.xml").string();
  const std::string Program = programtest::BuiltProgram("scenery_headless");
  for (const char* Folder : {"-out", "-"}) {
    SCOPED_TRACE(Folder);
    fs::create_directories(Dir / Folder);
    const programtest::TProgramRun R =
        programtest::RunProgram(Program, {"--tags", Tags, "--", Folder, "-road.kml", "road.kml"}, Dir.string());
    EXPECT_EQ(R.Status, 0) << R.Out << R.Err;
    EXPECT_NE(R.Out.find("Processing -road.kml\n  Writing Shapefile " + std::string(Folder) + "/RDX-ROAD\n"),
              std::string::npos)
        << R.Out;
    EXPECT_TRUE(fs::exists(Dir / Folder / "RDXROAD.shp"));
    EXPECT_TRUE(fs::exists(Dir / Folder / "Run_SDK_Tools.bat"));
  }
  fs::create_directories(Dir / "out");
  const programtest::TProgramRun After = programtest::RunProgram(Program, {"out", "road.kml", "--tags", Tags}, Dir.string());
  EXPECT_EQ(After.Status, 0) << After.Out << After.Err;
  EXPECT_EQ(After.Out.find("Invalid tag"), std::string::npos) << After.Out;  // tagged from the file
  EXPECT_NE(After.Out.find("Processing road.kml"), std::string::npos) << After.Out;
}
