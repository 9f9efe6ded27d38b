#pragma once
// Running one of the programs the build makes (scenery_headless, brelvox) from a test: from an
// argument vector, no shell, its standard output and standard error caught apart.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace programtest {

// A program built beside the test executables (the build folder holds both).
inline std::string BuiltProgram(const char* Name) {
  return (std::filesystem::path(BX_TEST_OUTPUT_DIR).parent_path() / Name).string();
}

struct TProgramRun {
  int Status = -1;  // the exit status; -1 when it did not end normally
  std::string Out, Err;
};

// Runs Program with Args in Dir; what it writes goes through two files in Dir.
inline TProgramRun RunProgram(const std::string& Program, const std::vector<std::string>& Args, const std::string& Dir) {
  const std::string OutFile = Dir + "/.program-stdout", ErrFile = Dir + "/.program-stderr";
  TProgramRun R;
  const pid_t Pid = fork();
  if (Pid == 0) {
    const int Out = ::open(OutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int Err = ::open(ErrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (Out < 0 || Err < 0 || ::chdir(Dir.c_str()) != 0) _exit(126);
    ::dup2(Out, 1);
    ::dup2(Err, 2);
    std::vector<char*> Argv = {const_cast<char*>(Program.c_str())};
    for (const std::string& A : Args) Argv.push_back(const_cast<char*>(A.c_str()));
    Argv.push_back(nullptr);
    ::execv(Argv[0], Argv.data());
    _exit(127);
  }
  int Status = 0;
  ::waitpid(Pid, &Status, 0);
  R.Status = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  auto Read = [](const std::string& File) {
    std::ifstream In(File, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
  };
  R.Out = Read(OutFile);
  R.Err = Read(ErrFile);
  std::filesystem::remove(OutFile);
  std::filesystem::remove(ErrFile);
  return R;
}

}  // namespace programtest
