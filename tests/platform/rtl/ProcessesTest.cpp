#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "RtlTestTools.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Processes.h"

namespace {

// Puts Dir in front of $PATH (or makes it the whole $PATH) for the scope.
class TPathScope {
public:
  TPathScope(const std::string& dir, bool only) {
    const char* p = std::getenv("PATH");
    FHad = p != nullptr;
    FOld = p ? p : "";
    const std::string value = only ? dir : dir + ":" + FOld;
    ::setenv("PATH", value.c_str(), 1);
  }
  ~TPathScope() {
    if (FHad)
      ::setenv("PATH", FOld.c_str(), 1);
    else
      ::unsetenv("PATH");
  }

private:
  bool FHad;
  std::string FOld;
};

// A shell script that writes its arguments, one a line, into the file ArgsFile.
void WriteArgRecorder(const std::string& path, const std::string& argsFile) {
  WriteFileText(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + argsFile + "'\n");
  ::chmod(path.c_str(), 0755);
}

bool WaitForFile(const std::string& path) {
  for (int i = 0; i < 500 && !FileExists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return FileExists(path);
}

TEST(Processes, ExitCodes) {
  struct Case {
    std::vector<String> argv;
    int exitCode;
  } cases[] = {
      {{"true"}, 0},
      {{"false"}, 1},
      {{"sh", "-c", "exit 42"}, 42},
      {{"/bin/sh", "-c", "exit 255"}, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argv.back());
    EXPECT_EQ(ExecuteAndWait(c.argv), c.exitCode);
  }
  const TProcessResult killed = ExecuteProcess({"sh", "-c", "kill -TERM $$"});
  EXPECT_TRUE(killed.Finished);
  EXPECT_TRUE(killed.Signaled);
  EXPECT_EQ(killed.Signal, SIGTERM);
  EXPECT_EQ(killed.ExitCode, 128 + SIGTERM);
}

TEST(Processes, StartFailuresAreClearErrors) {
  const std::string dir = SysTestDir();
  struct Case {
    std::vector<String> argv;
    String workDir;
    const char* expected;
  } cases[] = {
      {{"no-such-program-brelvox"}, "", "Cannot run \"no-such-program-brelvox\": program not found"},
      {{dir + "/missing"}, "", "No such file or directory"},
      {{dir}, "", "it is a folder"},
      {{"true"}, dir + "/nowhere", "the working folder"},
  };
  for (const auto& c : cases) {
    try {
      ExecuteAndWait(c.argv, c.workDir);
      ADD_FAILURE() << c.expected;
    } catch (const EOSError& e) {
      EXPECT_NE(e.Message().find(c.expected), std::string::npos) << e.Message();
    }
  }
  WriteFileText(dir + "/plain.txt", "not a program");
  EXPECT_THROW(ExecuteNoWait({dir + "/plain.txt"}), EOSError);
  EXPECT_THROW(ExecuteAndWait({}), EInOutError);
}

TEST(Processes, WaitPumpsAtLeastEveryHundredMilliseconds) {
  int pumps = 0;
  const int code = ExecuteAndWait({"sleep", "0.35"}, "", [&] {
    ++pumps;
    return true;
  });
  EXPECT_EQ(code, 0);
  EXPECT_GE(pumps, 3);
  EXPECT_LE(pumps, 40);
}

TEST(Processes, PumpCanStopWaitingAndChildKeepsRunning) {
  int pumps = 0;
  TProcessOptions options;
  options.Pump = [&] { return ++pumps < 2; };
  const TProcessResult r = ExecuteProcess({"sleep", "30"}, options);
  EXPECT_FALSE(r.Finished);
  EXPECT_EQ(pumps, 2);
  ASSERT_GT(r.Pid, 0);
  EXPECT_EQ(::kill(r.Pid, 0), 0);   // still running
  ::kill(r.Pid, SIGKILL);

  // An exception from the pump propagates.
  TProcessOptions throwing;
  throwing.Pump = []() -> bool { throw EAbort("stop"); };
  TProcessResult started;
  EXPECT_THROW(started = ExecuteProcess({"sleep", "0.3"}, throwing), EAbort);
}

TEST(Processes, ArgumentsReachTheChildUntouched) {
  const std::string dir = SysTestDir();
  const std::vector<String> args = {"$(touch x); echo", "a b", "*", "\"quoted\"", "semi;colon", "`id`", ""};
  std::vector<String> argv = {"sh", "-c", "printf '%s\\n' \"$@\" > out.txt", "sh"};
  argv.insert(argv.end(), args.begin(), args.end());
  EXPECT_EQ(ExecuteAndWait(argv, dir), 0);   // runs in Dir: out.txt lands there
  std::string expected;
  for (const auto& a : args) expected += a + "\n";
  EXPECT_EQ(ReadFileText(dir + "/out.txt"), expected);
  EXPECT_FALSE(FileExists(dir + "/x"));   // nothing was interpreted
}

TEST(Processes, RelativeProgramPathIsTheCallersNotTheChilds) {
  const std::string dir = SysTestDir();
  ForceDirectories(dir + "/tools");
  ForceDirectories(dir + "/work");
  WriteArgRecorder(dir + "/tools/rec.sh", dir + "/rec-args.txt");
  const std::string before = GetCurrentDir();
  ASSERT_TRUE(SetCurrentDir(dir));
  int code = -1;
  EXPECT_NO_THROW(code = ExecuteAndWait({"tools/rec.sh", "x"}, dir + "/work"));
  SetCurrentDir(before);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFileText(dir + "/rec-args.txt"), "x\n");
}

TEST(Processes, StartWithoutWaiting) {
  const std::string dir = SysTestDir();
  const Integer pid = ExecuteNoWait({"sh", "-c", "echo done > marker.txt"}, dir);
  EXPECT_GT(pid, 0);
  EXPECT_TRUE(WaitForFile(dir + "/marker.txt"));
}

TEST(Processes, BatchFileNeedsWine) {
  const std::string dir = SysTestDir();
  WriteFileText(dir + "/Run_SDK_Tools.bat", "@echo off\r\npause");
  EXPECT_TRUE(IsBatchFile("Run_SDK_Tools.bat"));
  EXPECT_TRUE(IsBatchFile("/x/RUN.CMD"));
  EXPECT_FALSE(IsBatchFile("/x/run.sh"));
  EXPECT_FALSE(IsBatchFile("bat"));
  {
    // No wine on the search path: a clear error, nothing started.
    TPathScope noWine(dir + "/empty-bin", true);
    try {
      ExecuteAndWait({dir + "/Run_SDK_Tools.bat"}, dir);
      ADD_FAILURE();
    } catch (const EOSError& e) {
      EXPECT_NE(e.Message().find("Run_SDK_Tools.bat"), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find("wine"), std::string::npos) << e.Message();
    }
  }
  // With a wine on the path, the batch goes to "wine cmd /c <file>" with its arguments.
  ForceDirectories(dir + "/bin");
  WriteArgRecorder(dir + "/bin/wine", dir + "/wine-args.txt");
  TPathScope withWine(dir + "/bin", false);
  EXPECT_EQ(ResolveCommand({"/out/Run_SDK_Tools.bat", "a b"}),
            (std::vector<String>{"wine", "cmd", "/c", "Z:\\out\\Run_SDK_Tools.bat", "a b"}));
  EXPECT_EQ(ExecuteAndWait({"Run_SDK_Tools.bat"}, dir), 0);
  EXPECT_EQ(ReadFileText(dir + "/wine-args.txt"), "cmd\n/c\nRun_SDK_Tools.bat\n");
}

TEST(Processes, ShellOpenPassesTheTargetAsOneArgument) {
  const std::string dir = SysTestDir();
  {
    TPathScope none(dir + "/empty-bin", true);
    EXPECT_THROW(ShellOpen("http://example.com/a b"), EOSError);
  }
  ForceDirectories(dir + "/bin");
  WriteArgRecorder(dir + "/bin/xdg-open", dir + "/open-args.txt");
  TPathScope withOpen(dir + "/bin", false);
  ShellOpen("/some folder/$(x) 'q'.kml");
  ASSERT_TRUE(WaitForFile(dir + "/open-args.txt"));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(ReadFileText(dir + "/open-args.txt"), "/some folder/$(x) 'q'.kml\n");
  DeleteFile(dir + "/open-args.txt");
  ShellOpen("-v");   // never taken for an option
  ASSERT_TRUE(WaitForFile(dir + "/open-args.txt"));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(ReadFileText(dir + "/open-args.txt"), "./-v\n");
}

TEST(Processes, FindProgram) {
  EXPECT_EQ(FindProgram("sh").empty(), false);
  EXPECT_EQ(FindProgram("/bin/sh"), "/bin/sh");
  EXPECT_EQ(FindProgram("no-such-program-brelvox"), "");
  EXPECT_EQ(FindProgram(""), "");
}

TEST(Processes, SplitCommandLine) {
  struct Case {
    const char* line;
    std::vector<String> args;
  } cases[] = {
      {"notepad C:\\KML\\area.kml", {"notepad", "C:\\KML\\area.kml"}},
      {"  a   b\tc  ", {"a", "b", "c"}},
      {"\"C:\\Program Files\\x.exe\" \"a b\" c", {"C:\\Program Files\\x.exe", "a b", "c"}},
      {"a\\\\\"b c\"", {"a\\b c"}},
      {"a\\\"b", {"a\"b"}},
      {"\"\"", {""}},
      {"$(rm -rf x);echo", {"$(rm", "-rf", "x);echo"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}

}  // namespace
