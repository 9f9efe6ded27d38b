// brelvox's command line in the usual conventions: --help and --version answer on standard
// output with 0, before anything of the window system starts; an option it does not know, or
// an argument, is refused with the usage on standard error and 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppTestUtil.h"
#include "ProgramRun.h"
#include "app/uMainForm.h"
#include "scenery/uBuild.h"

TEST(BrelvoxCommandLine, HelpVersionAndRefusals) {
  apptest::TAppFolders Folders;
  const std::string Dir = Folders.Path("run");
  std::filesystem::create_directories(Dir);
  const std::string Usage =
      "usage: brelvox [--classic] [--headless FILE.png] [--report]\n"
      "       brelvox --help | --version\n";
  struct Case {
    std::vector<std::string> Args;
    int Status;
    std::string Out;  // the start of standard output
    std::string Err;  // all of standard error
  };
  // Each start of the program costs seconds in the test build: the parser's every case is
  // tested on its own (CommandLine tests); here the program's answers.
  const Case Cases[] = {
      {{"--help"}, 0, Usage + "\nShows the main window of Brelvox", ""},
      {{"-h"}, 0, Usage, ""},
      {{"--version"}, 0, "Brelvox 1.10 (Beta)\n", ""},
      {{"--frobnicate"}, 2, "", "brelvox: unknown option '--frobnicate'\n" + Usage},
      {{"--headless"}, 2, "", "brelvox: option '--headless' needs a value\n" + Usage},
      {{"project.kml"}, 2, "", "brelvox: unexpected argument 'project.kml'\n" + Usage},
      {{"--", "--help"}, 2, "", "brelvox: unexpected argument '--help'\n" + Usage},
  };
  std::string Help;
  for (const Case& C : Cases) {
    std::string Shown;
    for (const std::string& A : C.Args) Shown += "[" + A + "]";
    SCOPED_TRACE(Shown);
    const programtest::TProgramRun R = programtest::RunProgram(programtest::BuiltProgram("brelvox"), C.Args, Dir);
    EXPECT_EQ(R.Status, C.Status);
    EXPECT_EQ(R.Out.substr(0, C.Out.size()), C.Out);
    if (C.Out.empty()) {
      EXPECT_EQ(R.Out, "");
    }
    EXPECT_EQ(R.Err, C.Err);
    if (C.Args == std::vector<std::string>{"--help"}) Help = R.Out;
  }
  // The help names every option.
  for (const char* Option : {"--classic", "--headless FILE.png", "--report", "-h, --help", "--version"})
    EXPECT_NE(Help.find(Option), std::string::npos) << Option;
}

// The version the command line, the build log, the caption and the about box show is one (the
// caption's and the about box's are tested with the window).
TEST(BrelvoxCommandLine, OneVersion) { EXPECT_EQ(BuildVersionLine(), "Brelvox 1.10 (Beta)"); }
