// The program started as a user starts it, on an X server of the benchmark's own (Xvfb: a
// display without a GPU): the time from starting `brelvox --report` to its first frame on the
// display (it prints "shown" then), the processor time it took to get there, and its resident
// memory once idle (VmRSS a second after the first frame, and the peak VmHWM). Each figure is
// the median of three starts, printed against its bound: the first frame within 0.3 s, at
// most 60 MB resident when idle.
//
// Three starts are measured: a first start (no settings, the sample tags file), a start with the
// sample project in its settings, and, for comparison, the same start with the window's surface
// made by SDL through a renderer (SDL_FRAMEBUFFER_ACCELERATION=1: on this display the software
// OpenGL renderer), the path the program no longer takes by itself.
//
// And the program at rest: the main window with the sample project open, the pointer resting
// over it (Xvfb puts it in the middle of the display), nothing happening. Over 10 s, measured
// after it settled, the processor time of all its threads (the scheduler's account of each,
// /proc/PID/task/*/schedstat, finer than the ticks of utime + stime) and the times its threads
// woke up (their voluntary context switches, /proc/PID/task/*/status); the bound is 20 ms of
// processor time in 10 s.
//
// Skipped (with a message) when Xvfb is not installed.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kFirstFrameBoundSeconds = 0.3;
constexpr double kIdleResidentBoundMB = 60;
constexpr double kRestSeconds = 10;
constexpr double kRestCpuBoundMs = 20;

namespace fs = std::filesystem;

const std::string& WorkFolder() {
  static const std::string Folder = [] {
    const std::string F = fs::temp_directory_path().string() + "/brelvox-bench-startup";
    fs::remove_all(F);
    fs::create_directories(F + "/data");
    for (const char* Name : {"brelvox_tags.xml", "project/Lakeside.kml", "project/Airfield.kml"})
      fs::copy_file(std::string(BX_SOURCE_DIR_FOR_BENCH) + "/samples/" + Name,
                    F + "/data/" + fs::path(Name).filename().string(), fs::copy_options::overwrite_existing);
    return F;
  }();
  return Folder;
}

// An X server of our own, on a display number it chooses; stopped at the end.
class TXServer {
public:
  TXServer() {
    int Fds[2];
    if (pipe(Fds) != 0) return;
    FPid = fork();
    if (FPid == 0) {
      close(Fds[0]);
      const int Null = open("/dev/null", O_WRONLY);
      dup2(Null, 1);
      dup2(Null, 2);
      const std::string Fd = std::to_string(Fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", Fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(Fds[1]);
    std::string Number;
    char C;
    pollfd P{Fds[0], POLLIN, 0};
    while (poll(&P, 1, 10000) > 0 && read(Fds[0], &C, 1) == 1 && C != '\n') Number += C;
    close(Fds[0]);
    if (!Number.empty()) FDisplay = ":" + Number;
  }
  ~TXServer() {
    if (FPid <= 0) return;
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
  }
  const std::string& Display() const { return FDisplay; }

private:
  pid_t FPid = -1;
  std::string FDisplay;
};

TXServer& XServer() {
  static TXServer Server;
  return Server;
}

// A value of /proc/PID/status in MB ("VmRSS", "VmHWM"); -1 when missing.
double StatusMB(pid_t APid, const std::string& AKey) {
  std::ifstream Status("/proc/" + std::to_string(APid) + "/status");
  std::string Line;
  while (std::getline(Status, Line))
    if (Line.rfind(AKey + ":", 0) == 0) return std::strtod(Line.c_str() + AKey.size() + 1, nullptr) / 1024.0;
  return -1;
}

// The processor time (user and system) the process has used so far, in seconds.
double CpuSeconds(pid_t APid) {
  std::ifstream Stat("/proc/" + std::to_string(APid) + "/stat");
  std::string Text((std::istreambuf_iterator<char>(Stat)), std::istreambuf_iterator<char>());
  const size_t Close = Text.rfind(')');
  if (Close == std::string::npos) return -1;
  std::istringstream Fields(Text.substr(Close + 2));
  std::string Field;
  double Ticks = 0;
  for (int I = 3; I <= 15 && Fields >> Field; ++I)
    if (I == 14 || I == 15) Ticks += std::strtod(Field.c_str(), nullptr);
  return Ticks / double(sysconf(_SC_CLK_TCK));
}

// The processor time of the threads of the process so far, in seconds, to the nanosecond (the
// scheduler's own account, /proc/PID/task/*/schedstat); the ticks of CpuSeconds when the kernel
// keeps no such account.
double RunSeconds(pid_t APid) {
  double Sum = 0;
  bool Any = false;
  std::error_code Error;
  for (const auto& Task : fs::directory_iterator("/proc/" + std::to_string(APid) + "/task", Error)) {
    std::ifstream Stat(Task.path() / "schedstat");
    double Ns = 0;
    if (Stat >> Ns) {
      Sum += Ns / 1e9;
      Any = true;
    }
  }
  return Any ? Sum : CpuSeconds(APid);
}

// The voluntary context switches of all threads of the process so far: each is a sleep, so the
// count is the times they went to sleep and were woken again.
long VoluntarySwitches(pid_t APid) {
  long Sum = 0;
  std::error_code Error;
  for (const auto& Task : fs::directory_iterator("/proc/" + std::to_string(APid) + "/task", Error)) {
    std::ifstream Status(Task.path() / "status");
    std::string Line;
    while (std::getline(Status, Line))
      if (Line.rfind("voluntary_ctxt_switches:", 0) == 0) Sum += std::strtol(Line.c_str() + 24, nullptr, 10);
  }
  return Sum;
}

struct TStart {
  double FirstFrame = -1;  // seconds from starting the program to "shown"
  double Cpu = -1;         // its processor time by then
  double IdleRss = -1, Hwm = -1;  // MB, a second after the first frame
  double RestCpuMs = -1;   // processor time over kRestSeconds at rest
  double RestWakeUps = -1;  // the threads' wake-ups over kRestSeconds at rest
};

// Starts the program once and measures it; the program is ended (killed) afterwards. With
// ARest, it is also measured at rest: after the idle figures, two more seconds to settle, then
// kRestSeconds of nothing happening.
TStart StartOnce(bool AWithProject, bool AThroughRenderer, bool ARest, std::string& AError) {
  const std::string Config = WorkFolder() + "/config";
  fs::remove_all(Config);
  fs::create_directories(Config + "/brelvox");
  if (AWithProject) {
    std::ofstream(Config + "/brelvox/Brelvox.INI")
        << "[Options]\r\nRunSDKTools=0\r\n[KMLFiles]\r\nKMLFILE_001=" << WorkFolder() << "/data/Lakeside.kml\r\n"
        << "KMLFILE_002=" << WorkFolder() << "/data/Airfield.kml\r\n";
  }
  int Out[2];
  if (pipe(Out) != 0) {
    AError = "no pipe";
    return {};
  }
  const auto Begin = std::chrono::steady_clock::now();
  const pid_t Pid = fork();
  if (Pid == 0) {
    close(Out[0]);
    dup2(Out[1], 1);
    const int Null = open("/dev/null", O_WRONLY);
    dup2(Null, 2);
    if (chdir((WorkFolder() + "/data").c_str()) != 0) _exit(126);
    setenv("DISPLAY", XServer().Display().c_str(), 1);
    setenv("XDG_CONFIG_HOME", Config.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("BRELVOX_SCALE");
    if (AThroughRenderer) setenv("SDL_FRAMEBUFFER_ACCELERATION", "1", 1);
    else unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    execl(BX_BRELVOX_FOR_BENCH, BX_BRELVOX_FOR_BENCH, "--report", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(Out[1]);
  TStart R;
  std::string Said;
  pollfd P{Out[0], POLLIN, 0};
  while (Said.find("shown\n") == std::string::npos && poll(&P, 1, 30000) > 0) {
    char Buffer[256];
    const ssize_t N = read(Out[0], Buffer, sizeof Buffer);
    if (N <= 0) break;
    Said.append(Buffer, size_t(N));
  }
  if (Said.find("shown\n") != std::string::npos) {
    R.FirstFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - Begin).count();
    R.Cpu = CpuSeconds(Pid);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    R.IdleRss = StatusMB(Pid, "VmRSS");
    R.Hwm = StatusMB(Pid, "VmHWM");
    if (ARest) {
      std::this_thread::sleep_for(std::chrono::seconds(2));
      const double Cpu0 = RunSeconds(Pid);
      const long Switches0 = VoluntarySwitches(Pid);
      std::this_thread::sleep_for(std::chrono::duration<double>(kRestSeconds));
      R.RestCpuMs = (RunSeconds(Pid) - Cpu0) * 1000;
      R.RestWakeUps = double(VoluntarySwitches(Pid) - Switches0);
    }
  } else {
    AError = "the program did not show its first frame";
  }
  close(Out[0]);
  kill(Pid, SIGKILL);
  waitpid(Pid, nullptr, 0);
  return R;
}

double Median(std::vector<double> AValues) {
  if (AValues.empty()) return -1;
  std::sort(AValues.begin(), AValues.end());
  return AValues[AValues.size() / 2];
}

// The starts of each benchmark, for the summary at the end.
std::map<std::string, std::vector<TStart>>& Starts() {
  static std::map<std::string, std::vector<TStart>> All;
  return All;
}

void MeasureStarts(benchmark::State& state, const std::string& AName, bool AWithProject, bool AThroughRenderer,
                   bool ARest = false) {
  if (XServer().Display().empty()) {
    state.SkipWithError("Xvfb is not installed or did not start");
    return;
  }
  for (auto _ : state) {
    std::string Error;
    const TStart S = StartOnce(AWithProject, AThroughRenderer, ARest, Error);
    if (!Error.empty()) {
      state.SkipWithError(Error.c_str());
      return;
    }
    state.SetIterationTime(S.FirstFrame);
    Starts()[AName].push_back(S);
  }
  const std::vector<TStart>& All = Starts()[AName];
  auto MedianOf = [&](double TStart::*AField) {
    std::vector<double> V;
    for (const TStart& S : All) V.push_back(S.*AField);
    return Median(V);
  };
  state.counters["cpu_s"] = MedianOf(&TStart::Cpu);
  state.counters["idle_rss_MB"] = MedianOf(&TStart::IdleRss);
  state.counters["hwm_MB"] = MedianOf(&TStart::Hwm);
  if (ARest) {
    state.counters["rest_cpu_ms"] = MedianOf(&TStart::RestCpuMs);
    state.counters["rest_wakeups"] = MedianOf(&TStart::RestWakeUps);
  }
}

void BM_FirstStart(benchmark::State& state) { MeasureStarts(state, "first start", false, false); }
void BM_StartWithSampleProject(benchmark::State& state) {
  MeasureStarts(state, "start with the sample project", true, false);
}
void BM_StartWithSampleProjectThroughRenderer(benchmark::State& state) {
  MeasureStarts(state, "the same through SDL's renderer", true, true);
}
void BM_AtRestWithSampleProject(benchmark::State& state) {
  MeasureStarts(state, "at rest with the sample project", true, false, true);
}
BENCHMARK(BM_FirstStart)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartWithSampleProject)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartWithSampleProjectThroughRenderer)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtRestWithSampleProject)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  if (Starts().empty()) {
    benchmark::Shutdown();
    return 0;
  }
  std::printf("\nMedian of 3 starts on %s (Xvfb, no GPU):\n", XServer().Display().c_str());
  std::printf("%-34s %12s %10s %14s %10s\n", "", "first frame", "cpu", "idle resident", "peak");
  for (const auto& [Name, All] : Starts()) {
    std::vector<double> Frame, Cpu, Rss, Hwm;
    for (const TStart& S : All) {
      Frame.push_back(S.FirstFrame);
      Cpu.push_back(S.Cpu);
      Rss.push_back(S.IdleRss);
      Hwm.push_back(S.Hwm);
    }
    std::printf("%-34s %10.3f s %8.3f s %11.1f MB %7.1f MB\n", Name.c_str(), Median(Frame), Median(Cpu), Median(Rss),
                Median(Hwm));
  }
  std::printf("%-34s %10.3f s %10s %11.1f MB\n", "bound", kFirstFrameBoundSeconds, "", kIdleResidentBoundMB);
  for (const auto& [Name, All] : Starts()) {
    std::vector<double> Frame, Rss;
    for (const TStart& S : All) {
      Frame.push_back(S.FirstFrame);
      Rss.push_back(S.IdleRss);
    }
    std::printf("%-34s %10.2fx %10s %11.2fx of the bound\n", Name.c_str(), Median(Frame) / kFirstFrameBoundSeconds,
                "", Median(Rss) / kIdleResidentBoundMB);
  }
  if (Starts().count("at rest with the sample project")) {
    std::vector<double> Cpu, WakeUps;
    for (const TStart& S : Starts()["at rest with the sample project"]) {
      Cpu.push_back(S.RestCpuMs);
      WakeUps.push_back(S.RestWakeUps);
    }
    std::printf("\nAt rest with the sample project, over %.0f s (median of %zu runs):\n", kRestSeconds, Cpu.size());
    std::printf("%-34s %8.1f ms (bound %.0f ms: %.2fx)\n", "processor time", Median(Cpu), kRestCpuBoundMs,
                Median(Cpu) / kRestCpuBoundMs);
    std::printf("%-34s %8.0f (%.1f a second)\n", "wake-ups of its threads", Median(WakeUps),
                Median(WakeUps) / kRestSeconds);
  }
  benchmark::Shutdown();
  fs::remove_all(WorkFolder());
  return 0;
}
