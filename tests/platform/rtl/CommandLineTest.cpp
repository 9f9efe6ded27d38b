#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/CommandLine.h"

namespace {

// The command line parsed, written out: the options as "name=value" (or "name"), then "|", then
// the arguments; or "error: " and the error.
std::string ParsedText(const std::vector<std::string>& Args) {
  static const std::vector<TCommandLineOption> Known = {
      {"--help", 'h'}, {"--version"}, {"--tags", 0, true}, {"--classic"}};
  std::vector<const char*> Argv = {"program"};
  for (const std::string& A : Args) Argv.push_back(A.c_str());
  const TCommandLine C = ParseCommandLine(int(Argv.size()), Argv.data(), Known);
  if (!C.Error.empty()) return "error: " + C.Error;
  std::string S;
  for (const auto& [Name, Value] : C.Options) S += Name + (Value.empty() ? "" : "=" + Value) + " ";
  S += "|";
  for (const std::string& A : C.Arguments) S += " " + A;
  return S;
}

}  // namespace

// Options anywhere before "--", in the long, the "=" and the short form; arguments in order; a
// lone "-" and everything after "--" are arguments; an unknown option, a missing value and a
// value to an option without one are errors.
TEST(CommandLine, OptionsArgumentsAndErrors) {
  const std::pair<std::vector<std::string>, std::string> Cases[] = {
      {{}, "|"},
      {{"out", "a.kml"}, "| out a.kml"},
      {{"--help"}, "--help |"},
      {{"-h"}, "--help |"},
      {{"--version"}, "--version |"},
      {{"--tags", "t.xml", "out"}, "--tags=t.xml | out"},
      {{"--tags=t.xml", "out"}, "--tags=t.xml | out"},
      {{"--tags="}, "--tags |"},
      {{"out", "--tags", "t.xml", "a.kml"}, "--tags=t.xml | out a.kml"},
      {{"--tags", "--help"}, "--tags=--help |"},  // a value is the next argument, whatever it is
      {{"-", "a.kml"}, "| - a.kml"},
      {{"--", "-x", "--help"}, "| -x --help"},
      {{"out", "--", "--"}, "| out --"},
      {{"--classic", "--classic"}, "--classic --classic |"},
      {{"--frobnicate"}, "error: unknown option '--frobnicate'"},
      {{"out", "-x"}, "error: unknown option '-x'"},
      {{"-hv"}, "error: unknown option '-hv'"},
      {{"--he"}, "error: unknown option '--he'"},
      {{"--help=yes"}, "error: option '--help' takes no value"},
      {{"out", "--tags"}, "error: option '--tags' needs a value"},
  };
  for (const auto& [Args, Expected] : Cases) {
    std::string Shown;
    for (const std::string& A : Args) Shown += "[" + A + "]";
    EXPECT_EQ(ParsedText(Args), Expected) << Shown;
  }
}

TEST(CommandLine, ValueOfTheLastOccurrence) {
  const char* Argv[] = {"program", "--tags", "a.xml", "--tags=b.xml"};
  const TCommandLine C = ParseCommandLine(4, Argv, {{"--tags", 0, true}});
  EXPECT_TRUE(C.Has("--tags"));
  EXPECT_EQ(C.Value("--tags"), "b.xml");
  EXPECT_FALSE(C.Has("--help"));
  EXPECT_EQ(C.Value("--help"), "");
}
