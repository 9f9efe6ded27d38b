#pragma once
// Helpers of the shapefile and class raster tests: a folder per test, the readings of the
// independent command-line tools (GDAL, shapelib, libtiff) that check what the build wrote, a
// file size limit, and the writers' fixture.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "BuildTestTools.h"
#include "scenery/uBuildTypes.h"
#include "platform/rtl/Processes.h"

namespace shapestest {

using namespace buildtest;

// A fresh folder for one test's files, kept after the run for inspection.
inline fs::path ShapesFolder(const std::string& Name) { return TestFolder("shapes", Name); }

// The band values GDAL reads at pixel (X, Y) of a raster, as printed ("12 0 0").
inline std::string PixelAt(const fs::path& File, int X, int Y) {
  std::string Out = ToolOutput({"gdallocationinfo", "-valonly", File.string(), std::to_string(X), std::to_string(Y)});
  std::string Joined;
  std::istringstream In(Out);
  for (std::string V; In >> V;) Joined += (Joined.empty() ? "" : " ") + V;
  return Joined;
}

// The numbers after every occurrence of Key in Text, such as the "nVertices=" of shpdump.
inline std::vector<std::string> ValuesAfter(const std::string& Text, const std::string& Key) {
  std::vector<std::string> Values;
  for (size_t At = Text.find(Key); At != std::string::npos; At = Text.find(Key, At + 1)) {
    size_t From = At + Key.size();
    while (From < Text.size() && Text[From] == ' ') ++From;
    size_t To = From;
    while (To < Text.size() && Text[To] != ' ' && Text[To] != ',' && Text[To] != '\n' && Text[To] != ')') ++To;
    Values.push_back(Text.substr(From, To - From));
  }
  return Values;
}

// What GDAL finds wrong with the records of a shapefile: every warning or error it prints while
// reading it, and every record its geometry engine calls invalid (ST_IsValid of its SQLite
// dialect: a ring of fewer than four points or without area, a line of one point or of one
// place), as "record N: WKT". Empty when every record is a geometry GDAL accepts.
inline std::vector<std::string> OgrInvalidRecords(const fs::path& Shp) {
  const std::string Layer = Shp.stem().string();
  const std::string Out = ToolOutput({"ogrinfo", "-ro", "-q", "-dialect", "sqlite", "-sql",
                                      "SELECT ST_IsValid(geometry) AS valid, ST_AsText(geometry) AS wkt FROM \"" +
                                          Layer + "\"",
                                      Shp.string()});
  std::vector<std::string> Problems;
  std::istringstream In(Out);
  int Record = -1;
  std::string Valid;
  for (std::string Line; std::getline(In, Line);) {
    if (Line.find("Warning") != std::string::npos || Line.find("ERROR") != std::string::npos) Problems.push_back(Line);
    if (Line.rfind("OGRFeature(", 0) == 0) ++Record;
    if (Line.rfind("  valid (Integer) = ", 0) == 0) Valid = Line.substr(20);
    if (Line.rfind("  wkt (String) = ", 0) == 0 && Valid != "1")
      Problems.push_back("record " + std::to_string(Record) + ": " + Line.substr(17));
  }
  if (Record < 0) Problems.push_back("no record read: " + Out);
  return Problems;
}

// Runs Body in a child process whose files may not grow beyond Limit bytes (writes beyond it
// fail with EFBIG, as on a full disk), and returns what it reports: the message of the
// exception it raised, "no error" when it raised none, or "crashed" when the child died.
inline std::string RunWithFileSizeLimit(rlim_t Limit, const std::function<void()>& Body) {
  int Pipe[2];
  if (pipe(Pipe) != 0) return "pipe failed";
  pid_t Pid = fork();
  if (Pid == 0) {
    close(Pipe[0]);
    signal(SIGXFSZ, SIG_IGN);
    rlimit L{Limit, Limit};
    setrlimit(RLIMIT_FSIZE, &L);
    std::string Result = "no error";
    try {
      Body();
    } catch (const std::exception& E) {
      Result = E.what();
    }
    (void)!write(Pipe[1], Result.data(), Result.size());
    _exit(0);
  }
  close(Pipe[1]);
  std::string Result;
  char Buf[1024];
  ssize_t N;
  while ((N = read(Pipe[0], Buf, sizeof Buf)) > 0) Result.append(Buf, size_t(N));
  close(Pipe[0]);
  int Status = 0;
  waitpid(Pid, &Status, 0);
  if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) return "crashed";
  return Result;
}

// A build host for the writers' tests: inputs as plain values, outputs recorded.
class TShapesTestHost : public IBuildHost {
public:
  std::vector<std::string> Files;
  std::string Output;
  bool Copy = false;
  TTagTable TagRows;
  std::vector<std::string> Log;

  std::vector<std::string> ProjectFiles() override { return Files; }
  std::string OutputFolder() override { return Output; }
  std::string TerrainSDKFolder() override { return "C:\\Terrain SDK"; }
  std::string BGLCompSDKFolder() override { return "C:\\BGLComp SDK"; }
  std::string FWToolsFolder() override { return "C:\\FWTools"; }
  std::string FSXFolder() override { return "C:\\FSX"; }
  bool RunSDKTools() override { return false; }
  bool CopyToFSX() override { return Copy; }
  bool AutoReverse() override { return true; }
  const TTagTable& Tags() override { return TagRows; }
  void ClearLog() override { Log.clear(); }
  void AddLogLine(const std::string& Line) override { Log.push_back(Line); }
  void SetProgress(double) override {}
  void SetBusyCursor(bool) override {}
  void SetWindowEnabled(bool) override {}
  void ShowSummary(const std::string&) override {}
  bool RunBatchFile(const std::string&, const std::string&) override { return true; }
};

// A build context writing into Dir (as the driver sets it up).
inline void SetUpContext(TBuildContext& Ctx, const fs::path& Dir, bool CopyToFsx = false) {
  Ctx.OutputPrefix = Dir.string() + "/";
  Ctx.TerrainSdkFolder = "C:\\Terrain SDK";
  Ctx.BglCompSdkFolder = "C:\\BGLComp SDK";
  Ctx.FwToolsFolder = "C:\\FWTools";
  Ctx.FsxFolder = "C:\\FSX";
  Ctx.CopyToFsx = CopyToFsx;
}

// The fixture of the writers' tests: a host, a build context and one KML file's features,
// with the output going to a fresh folder per test.
class TWriterTest : public ::testing::Test {
protected:
  TShapesTestHost Host;
  TBuildContext Ctx{Host};
  TKmlFileContext File;
  fs::path Dir;

  void Prepare(const std::string& Name) {
    Dir = ShapesFolder(Name);
    SetUpContext(Ctx, Dir);
    File.BaseName = "AREA";
    File.Features.reserve(32);  // the tests keep references to the features they add
  }
  fs::path Out(const std::string& Name) const { return Dir / Name; }
};

// Appends a feature to File with the next UUID of the file, as the collection does.
inline TFeature& AddFeature(TKmlFileContext& File, TFeatureType Type, const std::string& Name, TPoints Points,
                            const std::string& Guid = "{AAAAAAAA-0000-0000-0000-000000000001}") {
  TFeature F;
  F.FeatureType = Type;
  F.ShapeKind = skPolygon;
  F.Name = Name;
  F.Points = std::move(Points);
  F.Guid = Guid;
  char Uuid[64];
  std::snprintf(Uuid, sizeof Uuid, "{00000000-0000-0000-0000-%012d}", ++File.UuidCounter);
  F.Uuid = Uuid;
  File.Features.push_back(std::move(F));
  return File.Features.back();
}

}  // namespace shapestest
