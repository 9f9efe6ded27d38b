#pragma once
// Helpers shared by the build tests: a folder per test, reading and writing files, KML text,
// tag rows and the tags file, vertex lists, and the independent command-line tools that check
// what the build wrote. The tools are always installed by the test script; a missing one fails
// the test.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "scenery/uBuildTypes.h"
#include "platform/rtl/Processes.h"
#include "qor/uQor_XML.h"

namespace buildtest {

namespace fs = std::filesystem;

// A fresh folder for one test's files under Group, kept after the run for inspection.
inline fs::path TestFolder(const std::string& Group, const std::string& Name) {
  fs::path Dir = fs::path(BX_TEST_OUTPUT_DIR) / "scenery" / Group / Name;
  fs::remove_all(Dir);
  fs::create_directories(Dir);
  return Dir;
}

inline void WriteText(const fs::path& File, const std::string& Text) {
  std::ofstream Out(File, std::ios::binary);
  Out << Text;
}

inline std::string ReadText(const fs::path& File) {
  std::ifstream In(File, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

inline std::string Placemark(const std::string& Name, const std::string& Description,
                             const std::string& Geometry) {
  std::string S = "<Placemark><name>" + Name + "</name>";
  if (!Description.empty()) S += "<description>" + Description + "</description>";
  return S + Geometry + "</Placemark>\n";
}

inline std::string Polygon(const std::string& Coords) {
  return "<Polygon><outerBoundaryIs><LinearRing><coordinates>" + Coords +
         "</coordinates></LinearRing></outerBoundaryIs></Polygon>";
}

inline std::string Line(const std::string& Coords) {
  return "<LineString><coordinates>" + Coords + "</coordinates></LineString>";
}

// A row of the tag table with an empty description.
inline TTagRow TagRow(const char* Tag, const char* Feature, const char* Guid) {
  return TTagRow{Variant(std::string(Tag)), Variant(std::string()), Variant(std::string(Feature)),
                 Variant(std::string(Guid))};
}

// The tags file as the main window's tags view holds it: rows in file order.
inline TTagTable ReadTagsFile(const fs::path& File) {
  TQor_XML X(nullptr);
  X.SetFilename(File.string());
  X.SetActive(true);
  X.SelectChildren("Tag");
  TTagTable Rows;
  for (; !X.Eof(); X.Next())
    Rows.push_back({X.GetValue("tag"), X.GetValue("description"), X.GetValue("Feature"),
                    X.GetValue("guid")});
  return Rows;
}

inline TPoints Pts(std::initializer_list<std::array<double, 3>> Vertices) {
  TPoints P;
  for (const auto& V : Vertices) {
    P.Longitudes.push_back(V[0]);
    P.Latitudes.push_back(V[1]);
    P.Altitudes.push_back(V[2]);
  }
  return P;
}

struct TToolResult {
  int ExitCode = -1;
  std::string Output;  // standard output and standard error, interleaved
};

// Runs a tool from its argument vector (no shell) in WorkingDir and collects its output. A tool
// that is not installed is a failure of the test, never a silent skip.
inline TToolResult RunTool(const std::vector<std::string>& Argv, const std::string& WorkingDir = {}) {
  TToolResult R;
  if (FindProgram(Argv.at(0)).empty()) {
    ADD_FAILURE() << "the tool " << Argv[0] << " is not installed (scripts/packages.txt lists its package)";
    return R;
  }
  int Pipe[2];
  if (pipe(Pipe) != 0) {
    ADD_FAILURE() << "pipe failed";
    return R;
  }
  pid_t Pid = fork();
  if (Pid == 0) {
    dup2(Pipe[1], 1);
    dup2(Pipe[1], 2);
    close(Pipe[0]);
    close(Pipe[1]);
    if (!WorkingDir.empty() && chdir(WorkingDir.c_str()) != 0) _exit(126);
    std::vector<char*> Args;
    for (const std::string& A : Argv) Args.push_back(const_cast<char*>(A.c_str()));
    Args.push_back(nullptr);
    execvp(Args[0], Args.data());
    _exit(127);
  }
  close(Pipe[1]);
  char Buf[4096];
  ssize_t N;
  while ((N = read(Pipe[0], Buf, sizeof Buf)) > 0) R.Output.append(Buf, size_t(N));
  close(Pipe[0]);
  int Status = 0;
  waitpid(Pid, &Status, 0);
  R.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  return R;
}

// Output of a tool that must succeed.
inline std::string ToolOutput(const std::vector<std::string>& Argv, const std::string& WorkingDir = {}) {
  TToolResult R = RunTool(Argv, WorkingDir);
  EXPECT_EQ(R.ExitCode, 0) << Argv[0] << " failed:\n" << R.Output;
  return R.Output;
}

// xmllint accepts the file as well-formed XML.
inline void ExpectWellFormedXml(const fs::path& File) {
  TToolResult R = RunTool({"xmllint", "--noout", File.string()});
  EXPECT_EQ(R.ExitCode, 0) << File << ":\n" << R.Output;
}

}  // namespace buildtest
