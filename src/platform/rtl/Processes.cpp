#include "platform/rtl/Processes.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"

extern char** environ;

namespace {

constexpr int kPollIntervalMs = 100;

bool IsExecutableFile(const String& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool EndsWithNoCase(const String& s, const char* suffix) {
  const size_t n = std::char_traits<char>::length(suffix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = s[s.size() - n + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

// The name wine's cmd understands for a batch file: absolute paths go through the Z: drive,
// which wine maps to the file-system root; relative names only get backslashes.
String WinePathOf(const String& path) {
  String result = path;
  for (char& c : result)
    if (c == '/') c = '\\';
  if (!path.empty() && path[0] == '/') result = "Z:" + result;
  return result;
}

// Reaps a child we no longer wait for, so it never lingers as a zombie.
void ReapInBackground(pid_t pid) {
  try {
    std::thread([pid] {
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the child still runs; it stays a zombie after its end, which is
    // better than reporting a started program as failed.
  }
}

void FillExit(int status, TProcessResult& result) {
  result.Finished = true;
  if (WIFEXITED(status)) {
    result.ExitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.Signaled = true;
    result.Signal = WTERMSIG(status);
    result.ExitCode = 128 + result.Signal;
  }
}

// Checks without blocking whether the child ended; fills Result when it did.
bool TryReap(pid_t pid, TProcessResult& result) {
  int status = 0;
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      FillExit(status, result);
      return true;
    }
    if (r == 0) return false;
    if (errno == EINTR) continue;
    // Not our child any more (SIGCHLD ignored by someone): it is gone.
    result.Finished = true;
    return true;
  }
}

// Waits up to Ms milliseconds for the child to end (pidfd when available, else short sleeps).
void WaitSome(int pidfd, pid_t pid, int ms) {
  if (pidfd >= 0) {
    struct pollfd p{pidfd, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return;
      const int r = ::poll(&p, 1, static_cast<int>(left.count()));
      if (r >= 0 || errno != EINTR) return;
    }
  }
  // No pidfd (old kernel): look at the child without reaping it, in short sleeps.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < deadline) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid)
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

class TSpawnResources {
public:
  TSpawnResources() {
    ::posix_spawn_file_actions_init(&Actions);
    ::posix_spawnattr_init(&Attr);
  }
  ~TSpawnResources() {
    ::posix_spawn_file_actions_destroy(&Actions);
    ::posix_spawnattr_destroy(&Attr);
  }
  TSpawnResources(const TSpawnResources&) = delete;
  TSpawnResources& operator=(const TSpawnResources&) = delete;
  posix_spawn_file_actions_t Actions;
  posix_spawnattr_t Attr;
};

[[noreturn]] void RaiseStart(const String& program, const String& reason) {
  throw EOSError("Cannot run \"" + program + "\": " + reason);
}

}  // namespace

String FindProgram(const String& Name) {
  if (Name.empty()) return String();
  if (Name.find('/') != String::npos) return IsExecutableFile(Name) ? Name : String();
  const char* path = std::getenv("PATH");
  const String dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t i = 0;
  while (i <= dirs.size()) {
    size_t j = dirs.find(PathSep, i);
    if (j == String::npos) j = dirs.size();
    const String dir = j > i ? dirs.substr(i, j - i) : String(".");
    const String candidate = CombinePath(dir, Name);
    if (IsExecutableFile(candidate)) return candidate;
    i = j + 1;
  }
  return String();
}

bool IsBatchFile(const String& FileName) {
  return EndsWithNoCase(FileName, ".bat") || EndsWithNoCase(FileName, ".cmd");
}

std::vector<String> ResolveCommand(const std::vector<String>& Argv) {
  if (Argv.empty() || Argv[0].empty()) throw EInOutError("No program to run");
  if (!IsBatchFile(Argv[0])) return Argv;
  const String wine = FindProgram("wine");
  if (wine.empty())
    RaiseStart(Argv[0], "Windows batch files need wine to run, and wine is not installed");
  std::vector<String> result{"wine", "cmd", "/c", WinePathOf(Argv[0])};
  result.insert(result.end(), Argv.begin() + 1, Argv.end());
  return result;
}

TProcessResult ExecuteProcess(const std::vector<String>& Argv, const TProcessOptions& Options) {
  std::vector<String> argv = Argv;
  // A relative path names a file from the caller's current folder, whatever folder the child
  // starts in (a bare name is looked up in $PATH, or by cmd in the child's folder).
  if (!argv.empty() && argv[0].find('/') != String::npos && argv[0][0] != '/') argv[0] = ExpandFileName(argv[0]);
  argv = ResolveCommand(argv);
  const String& program = argv[0];
  String path = FindProgram(program);
  if (path.empty()) {
    if (program.find('/') != String::npos) {
      struct stat st{};
      if (::stat(program.c_str(), &st) != 0) RaiseStart(program, SysErrorMessage(errno));
      RaiseStart(program, S_ISDIR(st.st_mode) ? String("it is a folder") : String("the file is not executable"));
    }
    RaiseStart(program, "program not found");
  }
  if (!Options.WorkingDir.empty() && !DirectoryExists(Options.WorkingDir))
    RaiseStart(program, "the working folder \"" + Options.WorkingDir + "\" does not exist");

  TSpawnResources res;
  if (!Options.WorkingDir.empty())
    ::posix_spawn_file_actions_addchdir_np(&res.Actions, Options.WorkingDir.c_str());
  // The child gets none of our descriptors beyond the standard three, default signal
  // handling and an empty signal mask.
  ::posix_spawn_file_actions_addclosefrom_np(&res.Actions, 3);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  ::posix_spawnattr_setsigdefault(&res.Attr, &all);
  ::posix_spawnattr_setsigmask(&res.Attr, &none);
  ::posix_spawnattr_setflags(&res.Attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<char*> cargv;
  cargv.reserve(argv.size() + 1);
  for (const auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
  cargv.push_back(nullptr);

  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, path.c_str(), &res.Actions, &res.Attr, cargv.data(), environ);
  if (rc != 0) RaiseStart(program, SysErrorMessage(rc));

  TProcessResult result;
  result.Pid = pid;
  if (!Options.Wait) {
    ReapInBackground(pid);
    return result;
  }

#ifdef SYS_pidfd_open
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  const int pidfd = -1;
#endif
  struct TPidFd {
    int Fd;
    ~TPidFd() {
      if (Fd >= 0) ::close(Fd);
    }
  } guard{pidfd};
  bool handedOver = false;
  try {
    while (!TryReap(pid, result)) {
      WaitSome(pidfd, pid, kPollIntervalMs);
      if (TryReap(pid, result)) break;
      if (Options.Pump && !Options.Pump()) {
        ReapInBackground(pid);
        handedOver = true;
        break;
      }
    }
  } catch (...) {
    if (!handedOver) ReapInBackground(pid);
    throw;
  }
  return result;
}

Integer ExecuteAndWait(const std::vector<String>& Argv, const String& WorkingDir, const TProcessPump& Pump) {
  TProcessOptions options;
  options.WorkingDir = WorkingDir;
  options.Wait = true;
  options.Pump = Pump;
  const TProcessResult r = ExecuteProcess(Argv, options);
  return r.Finished ? r.ExitCode : -1;
}

Integer ExecuteNoWait(const std::vector<String>& Argv, const String& WorkingDir) {
  TProcessOptions options;
  options.WorkingDir = WorkingDir;
  options.Wait = false;
  return ExecuteProcess(Argv, options).Pid;
}

void ShellOpen(const String& Target) {
  if (Target.empty()) throw EInOutError("Nothing to open");
  if (FindProgram("xdg-open").empty())
    throw EOSError("Cannot open \"" + Target + "\": xdg-open is not installed");
  // A relative name starting with "-" would read as an option of xdg-open.
  const String arg = Target[0] == '-' ? "./" + Target : Target;
  ExecuteNoWait({"xdg-open", arg});
}

std::vector<String> SplitCommandLine(const String& CommandLine) {
  std::vector<String> result;
  size_t i = 0;
  const size_t n = CommandLine.size();
  for (;;) {
    while (i < n && (CommandLine[i] == ' ' || CommandLine[i] == '\t')) ++i;
    if (i >= n) break;
    String arg;
    bool inQuotes = false;
    while (i < n) {
      const char c = CommandLine[i];
      if (!inQuotes && (c == ' ' || c == '\t')) break;
      if (c == '\\') {
        size_t slashes = 0;
        while (i < n && CommandLine[i] == '\\') {
          ++slashes;
          ++i;
        }
        if (i < n && CommandLine[i] == '"') {
          arg.append(slashes / 2, '\\');
          if (slashes % 2 == 1) {
            arg += '"';
            ++i;
          }
          // An even count leaves the quote for the next round, which toggles grouping.
        } else {
          arg.append(slashes, '\\');
        }
        continue;
      }
      if (c == '"') {
        inQuotes = !inQuotes;
        ++i;
        continue;
      }
      arg += c;
      ++i;
    }
    result.push_back(std::move(arg));
  }
  return result;
}
