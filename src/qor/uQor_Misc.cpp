#include "qor/uQor_Misc.h"

#include <sys/stat.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Processes.h"

namespace {

// The start failure of a program as the launch reports it, or empty when it looks startable.
std::string StartProblem(const std::string& Program) {
  if (Program.empty()) return "File not found";
  if (IsBatchFile(Program) && FindProgram("wine").empty()) return "Invalid EXE";
  if (Program.find('/') != std::string::npos) {
    std::string folder = ExtractFileDir(Program);
    if (!folder.empty() && !DirectoryExists(folder)) return "Path not found";
    struct stat info {};
    if (stat(Program.c_str(), &info) != 0) return "File not found";
    if (!S_ISREG(info.st_mode)) return "Invalid EXE";
    if (!IsBatchFile(Program) && FindProgram(Program).empty()) return "Invalid EXE";
    return {};
  }
  if (IsBatchFile(Program)) return FileExists(Program) ? std::string() : "File not found";
  return FindProgram(Program).empty() ? "File not found" : std::string();
}

}  // namespace

std::string qorCommandLineText(const std::vector<std::string>& Argv) {
  std::string text;
  for (const std::string& arg : Argv) {
    if (!text.empty()) text += ' ';
    if (arg.empty() || arg.find_first_of(" \t\"") != std::string::npos) {
      text += '"';
      for (char c : arg) {
        if (c == '"') text += '\\';
        text += c;
      }
      text += '"';
    } else {
      text += arg;
    }
  }
  return text;
}

void qorExecute(const std::vector<std::string>& Argv, bool Wait, const TQorWaitPump& Pump) {
  const std::string commandLine = qorCommandLineText(Argv);
  if (Wait) {
    if (!qorExecuteAndWait(Argv, {}, Pump)) throw Exception("Error running program: " + commandLine);
    return;
  }
  std::string problem = StartProblem(Argv.empty() ? std::string() : Argv.front());
  if (problem.empty()) {
    try {
      ExecuteNoWait(Argv);
      return;
    } catch (const EOSError&) {
      problem = "Out of memory or resources";
    }
  }
  throw Exception(problem + "\r\n\r\n" + commandLine);
}

bool qorExecuteAndWait(const std::vector<std::string>& Argv, const std::string& WorkingDir,
                       const TQorWaitPump& Pump) {
  TProcessOptions options;
  options.WorkingDir = WorkingDir;
  options.Wait = true;
  if (Pump) options.Pump = Pump;
  try {
    ExecuteProcess(Argv, options);
  } catch (const EOSError&) {
    return false;
  } catch (const EInOutError&) {
    return false;
  }
  return true;
}
