// The scenery build end to end on a generated project, next to GDAL's ogr2ogr converting the
// same KML files to shapefiles.
//
// The project: 100 KML files, each with a folder of roads (1 million road vertices in all), a
// folder of water polygons with two holes each (as hole placemarks after their lake), and a
// folder of land-class and water-class polygons, coordinates written as a globe viewer writes
// them; and one more KML file holding a single water polygon of 1 million vertices. They are
// generated once, on the ordinary disk (the build's outputs are flushed to disk, which a memory
// file system would make free): in $BX_BENCH_DIR when set, else beside this program; a memory
// file system there is refused. The folder is removed at exit (kept, to look at the outputs,
// when $BX_BENCH_KEEP is set).
//
//   BM_Build/N           the whole build of the first N files: shapefiles with metadata, class
//                        rasters with control files, batch file
//   BM_BuildVector/100   the vector part only: the same files with a tag table that knows no
//                        class tags, so the class polygons are passed over
//   BM_OnePolygon        the build of the one file with the 1-million-vertex polygon
//   BM_Ogr2ogr           ogr2ogr -f "ESRI Shapefile" of every file, one process a file
//   BM_Ogr2ogrStartUp    ogr2ogr of a one-placemark file 100 times: the share of process
//                        start-up and driver set-up in the above
//
// Each build runs in a child process of its own, so that its figures are its own:
//   Wall_s, CPU_s        wall time and processor time (user and system) of one build
//   Wall/CPU             where above 1, the build waited: for the disk, or for a processor
//   Syncs, Sync_s        the flushes to disk the build made (one an output file, one an output
//                        folder) and the time they took
//   CPUWait_s            the time the build was ready to run but waited for a processor (on a
//                        machine busy with other work)
//   (Wall-Sync)/CPU, (Wall-CPUWait)/CPU   the ratio without either
//   PeakRSS_MB           the child's peak resident memory; BuildRSS_MB that above an idle child's
//   Vertices/s           vertices of the project per second of wall time
// BM_OnePolygon adds the file's size (File_MB) and the peaks as multiples of it.
//
//   BM_BuildPlacemarks/N one KML file of N placemarks as a designer's project holds them
//                        (Document > folders of 100; polygons of 20 vertices, lines of 8 and
//                        points in turn; 6 decimals; tags cycling through the sample tags file),
//                        built by scenery_headless --tags with the sample tags file (the
//                        program's build), next to a bare SAX pass over the same file in the same run
//                        (expat when installed, else pugixml's parse): User_s, Sys_s, CPU_s and
//                        Wall_s of the build, Bound_CPU_s of the pass, CPU/Bound the ratio,
//                        PeakRSS_MB (the build's VmHWM), File_MB; Fixed_CPU_s is the program's
//                        run over a file without placemarks (start-up, tags, batch file), and
//                        (CPU-Fixed)/Bound the ratio without it. Figures are medians of the runs;
//                        Worst_CPU/Bound is the worst run against the pass of its own round, and
//                        Sys_max_s its longest time in the system.
//                        $BX_BENCH_HEADLESS names another build of scenery_headless to measure.
//   BM_BuildStyledPlacemarks/N  the same with a style and schema data in every placemark, as a
//                        GIS layer converted by a globe viewer or GDAL has them.
//   BM_SampleProjectBesideUnwrittenData/0, /1  the sample project with the sample tags, alone
//                        and while another program has $BX_BENCH_UNWRITTEN_MB (2048) megabytes
//                        of unwritten data on the same disk: Wall_s (median), Wall_max_s, Sync_s,
//                        Syncs, Dirty_MB (the system's unwritten data as the build starts).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchKmlFiles.h"
#include "scenery/uBuild.h"
#include "scenery/uBuildClassRasters.h"
#include "scenery/uKMLFeatures.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Processes.h"

#if BX_BENCH_EXPAT
#include <expat.h>
#else
#include <pugixml.hpp>
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 100;
constexpr int kRoadsPerFile = 20;
constexpr int kVerticesPerRoad = 500;  // 100 x 20 x 500 = 1 000 000 road vertices
constexpr int kLakesPerFile = 5;
constexpr int kLakeVertices = 200;
constexpr int kHoleVertices = 40;
constexpr int kClassPolygonsPerFile = 3;
constexpr int kClassVertices = 60;

constexpr int kBigPolygonVertices = 1000000;

// The folder the project is generated in: on the ordinary disk, never a memory file system.
fs::path BenchFolder() {
  const char* Env = std::getenv("BX_BENCH_DIR");
  fs::path Base = Env && *Env ? fs::path(Env) : fs::path(GetExeFileName()).parent_path();
  struct statfs Fs{};
  if (statfs(Base.c_str(), &Fs) != 0) {
    std::fprintf(stderr, "bench_build: cannot examine %s\n", Base.c_str());
    std::exit(1);
  }
  constexpr long kTmpfs = 0x01021994, kRamfs = 0x858458f6;
  if (long(Fs.f_type) == kTmpfs || long(Fs.f_type) == kRamfs) {
    std::fprintf(stderr, "bench_build: %s is a memory file system; set BX_BENCH_DIR to a folder on disk\n", Base.c_str());
    std::exit(1);
  }
  std::string Tmpl = (Base / "bench_build.XXXXXX").string();
  if (!::mkdtemp(Tmpl.data())) std::abort();
  std::fprintf(stderr, "bench_build: project in %s (file system type 0x%lx)\n", Tmpl.c_str(), long(Fs.f_type));
  return Tmpl;
}

class TProject {
public:
  TProject() {
    FDir = BenchFolder();
    fs::create_directories(FDir / "kml");
    for (int F = 0; F < kFiles; ++F) Generate(F);
    GenerateBigPolygon();
    ::sync();        // the builds flush their own outputs, not the generated project
    malloc_trim(0);  // the children start from a small parent
  }
  ~TProject() {
    if (const char* Keep = std::getenv("BX_BENCH_KEEP"); Keep && *Keep) return;
    std::error_code Ec;
    fs::remove_all(FDir, Ec);
  }
  const fs::path& Dir() const { return FDir; }
  const std::vector<std::string>& Files() const { return FFiles; }
  long long Vertices() const { return FVertices; }
  const std::string& BigPolygonFile() const { return FBigPolygon; }

private:
  unsigned FSeed = 12345;
  double Next() {  // 0..1, deterministic
    FSeed = FSeed * 1103515245u + 12345u;
    return double((FSeed >> 8) & 0xFFFFFF) / double(0xFFFFFF);
  }
  void Coord(std::string& S, double Lon, double Lat) {
    char B[96];
    std::snprintf(B, sizeof B, "%.14f,%.14f,0.00 ", Lon, Lat);
    S += B;
    ++FVertices;
  }
  void Ring(std::string& S, double CLon, double CLat, double R, int N) {
    for (int i = 0; i < N; ++i) {
      double A = 2 * M_PI * i / (N - 1);
      Coord(S, CLon + R * std::cos(A), CLat + R * std::sin(A));  // the last closes the ring
    }
  }
  static void Placemark(std::string& S, const std::string& Name, const std::string& Tag, const std::string& Geometry) {
    S += "\t\t<Placemark>\n\t\t\t<name>" + Name + "</name>\n\t\t\t<description>" + Tag + "</description>\n\t\t\t" +
         Geometry + "\n\t\t</Placemark>\n";
  }
  static std::string Polygon(const std::string& Coords) {
    return "<Polygon><outerBoundaryIs><LinearRing><coordinates>" + Coords +
           "</coordinates></LinearRing></outerBoundaryIs></Polygon>";
  }
  void Generate(int F) {
    const double Lon0 = 5 + (F % 10) * 0.6, Lat0 = 45 + (F / 10) * 0.6;
    std::string S = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n";
    S += "\t<name>area" + std::to_string(F) + ".kml</name>\n\t<Folder>\n\t\t<name>Roads</name>\n";
    for (int R = 0; R < kRoadsPerFile; ++R) {
      std::string C;
      double Lon = Lon0 + Next() * 0.5, Lat = Lat0 + Next() * 0.5;
      for (int V = 0; V < kVerticesPerRoad; ++V) {
        Coord(C, Lon, Lat);
        Lon += (Next() - 0.5) * 0.001;
        Lat += (Next() - 0.5) * 0.001;
      }
      Placemark(S, "road " + std::to_string(R), "Road_2Lane", "<LineString><coordinates>" + C + "</coordinates></LineString>");
    }
    S += "\t</Folder>\n\t<Folder>\n\t\t<name>Water</name>\n";
    for (int L = 0; L < kLakesPerFile; ++L) {
      const double CLon = Lon0 + 0.05 + L * 0.08, CLat = Lat0 + 0.05;
      std::string C;
      Ring(C, CLon, CLat, 0.03, kLakeVertices);
      Placemark(S, "lake " + std::to_string(L), "Lake", Polygon(C));
      for (int H = 0; H < 2; ++H) {
        std::string HC;
        Ring(HC, CLon + (H ? 0.01 : -0.01), CLat, 0.005, kHoleVertices);
        Placemark(S, "island " + std::to_string(H), "PolygonHole", Polygon(HC));
      }
    }
    S += "\t</Folder>\n\t<Folder>\n\t\t<name>Classes</name>\n";
    for (int K = 0; K < kClassPolygonsPerFile; ++K) {
      std::string C;
      Ring(C, Lon0 + 0.1 + K * 0.1, Lat0 + 0.3, 0.04, kClassVertices);
      Placemark(S, "class " + std::to_string(K), K < 2 ? "Forest" : "Marsh", Polygon(C));
    }
    S += "\t</Folder>\n</Document>\n</kml>\n";
    fs::path P = FDir / "kml" / ("area" + std::to_string(F) + ".kml");
    std::ofstream(P, std::ios::binary) << S;
    FFiles.push_back(P.string());
  }

  // One water polygon of a million vertices, the coordinates on one line as a globe viewer
  // writes a long ring.
  void GenerateBigPolygon() {
    std::string C;
    C.reserve(size_t(kBigPolygonVertices) * 42);
    const long long Before = FVertices;
    Ring(C, 8.0, 46.5, 0.2, kBigPolygonVertices);
    FVertices = Before;  // not part of the project's count
    std::string S = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n";
    Placemark(S, "big lake", "Lake", Polygon(C));
    S += "</Document>\n</kml>\n";
    FBigPolygon = (FDir / "big.kml").string();
    std::ofstream(FBigPolygon, std::ios::binary) << S;
  }

  fs::path FDir;
  std::vector<std::string> FFiles;
  std::string FBigPolygon;
  long long FVertices = 0;
};

TProject& Project() {
  static TProject P;
  return P;
}

TTagRow Tag(const char* Name, const char* Feature, const char* Guid) {
  return {Variant(std::string(Name)), Variant(std::string()), Variant(std::string(Feature)), Variant(std::string(Guid))};
}

class TBenchHost : public TPlainBuildHost {
public:
  TBenchHost(std::vector<std::string> AFiles, std::string Out, bool WithClasses) {
    Files = std::move(AFiles);
    Output = std::move(Out);
    TerrainSDK = "C:\\TerrainSDK";
    BGLCompSDK = "C:\\BGLComp";
    FWTools = "C:\\FWTools";
    FSX = "C:\\FSX";
    TagRows = {Tag("Road_2Lane", "Road", "{B5A3E1C0-0001-4000-8000-000000000001}"),
               Tag("Lake", "Waterpoly", "{B5A3E1C0-0001-4000-8000-000000000004}")};
    if (WithClasses) {
      TagRows.push_back(Tag("Forest", "LandClass", "{12}"));
      TagRows.push_back(Tag("Marsh", "WaterClass", "{3}"));
    }
  }
  void ShowSummary(const std::string&) override {}
  bool RunBatchFile(const std::string&, const std::string&) override { return true; }
};

double Seconds(const timeval& T) { return double(T.tv_sec) + double(T.tv_usec) / 1e6; }

// What one build in a child process cost.
struct TRunFigures {
  double Wall = 0, Cpu = 0, User = 0, Sys = 0, PeakMB = 0, SyncSeconds = 0, RunQueueSeconds = 0;
  long long Syncs = 0;
  int Errors = -1;
};

// The time this thread has spent ready to run but waiting for a processor (the machine busy
// with other work), from the scheduler's statistics.
long long RunQueueMicroseconds() {
  unsigned long long OnCpu = 0, Waiting = 0;
  FILE* F = std::fopen("/proc/thread-self/schedstat", "r");
  if (!F) return 0;
  if (std::fscanf(F, "%llu %llu", &OnCpu, &Waiting) != 2) Waiting = 0;
  std::fclose(F);
  return (long long)(Waiting / 1000);
}

// Runs Body in a child process and measures it; Body's result (three numbers) and the child's
// time waiting for a processor come back through a pipe.
template <typename Body>
TRunFigures InChild(Body&& Run) {
  TRunFigures R;
  int Pipe[2];
  if (pipe(Pipe) != 0) std::abort();
  const auto Start = std::chrono::steady_clock::now();
  const pid_t Pid = fork();
  if (Pid == 0) {
    close(Pipe[0]);
    long long Result[4] = {-1, 0, 0, 0};
    Run(Result);
    Result[3] = RunQueueMicroseconds();
    (void)!write(Pipe[1], Result, sizeof Result);
    _exit(0);
  }
  close(Pipe[1]);
  long long Result[4] = {-1, 0, 0, 0};
  (void)!read(Pipe[0], Result, sizeof Result);
  close(Pipe[0]);
  int Status = 0;
  rusage U{};
  wait4(Pid, &Status, 0, &U);
  R.Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  R.User = Seconds(U.ru_utime);
  R.Sys = Seconds(U.ru_stime);
  R.Cpu = R.User + R.Sys;
  R.PeakMB = double(U.ru_maxrss) / 1024.0;  // kilobytes on Linux
  R.Errors = WIFEXITED(Status) && WEXITSTATUS(Status) == 0 ? int(Result[0]) : -1;
  R.Syncs = Result[1];
  R.SyncSeconds = double(Result[2]) / 1e6;
  R.RunQueueSeconds = double(Result[3]) / 1e6;
  return R;
}

TRunFigures BuildInChild(const std::vector<std::string>& Files, const fs::path& Out, bool WithClasses) {
  return InChild([&](long long* Result) {
    TBenchHost Host(Files, Out.string(), WithClasses);
    const Int64 Before = FileSyncCount();
    const double BeforeSeconds = FileSyncSeconds();
    Result[0] = RunBuild(Host);
    Result[1] = FileSyncCount() - Before;
    Result[2] = (long long)((FileSyncSeconds() - BeforeSeconds) * 1e6);
  });
}

// The peak memory of a child that does nothing: what every child starts with.
double IdleChildMB() {
  static const double Idle = InChild([](long long* Result) { Result[0] = 0; }).PeakMB;
  return Idle;
}

void RunBuildBench(benchmark::State& State, const std::vector<std::string>& Files, const std::string& OutName,
                   bool WithClasses, long long Vertices) {
  TProject& P = Project();
  const fs::path Out = P.Dir() / OutName;
  fs::create_directories(Out);
  TRunFigures Sum, Peak;
  int Runs = 0;
  for (auto _ : State) {
    const TRunFigures R = BuildInChild(Files, Out, WithClasses);
    if (R.Errors != 0) {
      State.SkipWithError("the build reported errors");
      return;
    }
    State.SetIterationTime(R.Wall);
    Sum.Wall += R.Wall;
    Sum.Cpu += R.Cpu;
    Sum.SyncSeconds += R.SyncSeconds;
    Sum.RunQueueSeconds += R.RunQueueSeconds;
    Peak.PeakMB = std::max(Peak.PeakMB, R.PeakMB);
    Peak.Syncs = std::max(Peak.Syncs, R.Syncs);
    ++Runs;
  }
  State.counters["Wall_s"] = Sum.Wall / Runs;
  State.counters["CPU_s"] = Sum.Cpu / Runs;
  State.counters["Wall/CPU"] = Sum.Wall / Sum.Cpu;
  State.counters["Sync_s"] = Sum.SyncSeconds / Runs;
  State.counters["(Wall-Sync)/CPU"] = (Sum.Wall - Sum.SyncSeconds) / Sum.Cpu;
  State.counters["CPUWait_s"] = Sum.RunQueueSeconds / Runs;
  State.counters["(Wall-CPUWait)/CPU"] = (Sum.Wall - Sum.RunQueueSeconds) / Sum.Cpu;
  State.counters["PeakRSS_MB"] = Peak.PeakMB;
  State.counters["BuildRSS_MB"] = Peak.PeakMB - IdleChildMB();
  State.counters["Syncs"] = double(Peak.Syncs);
  State.counters["Files"] = double(Files.size());
  State.counters["Vertices/s"] = benchmark::Counter(double(Vertices), benchmark::Counter::kIsIterationInvariantRate);
}

std::vector<std::string> FirstFiles(int N) {
  const auto& All = Project().Files();
  return std::vector<std::string>(All.begin(), All.begin() + std::min<size_t>(size_t(N), All.size()));
}

void BM_Build(benchmark::State& State) {
  const int N = int(State.range(0));
  RunBuildBench(State, FirstFiles(N), "out-build-" + std::to_string(N), true,
                Project().Vertices() * N / kFiles);
}

void BM_BuildVector(benchmark::State& State) {
  const int N = int(State.range(0));
  RunBuildBench(State, FirstFiles(N), "out-vector", false, Project().Vertices() * N / kFiles);
}

void BM_OnePolygon(benchmark::State& State) {
  const std::string& File = Project().BigPolygonFile();
  RunBuildBench(State, {File}, "out-polygon", false, kBigPolygonVertices);
  const double FileMB = double(fs::file_size(File)) / (1024.0 * 1024.0);
  State.counters["File_MB"] = FileMB;
  State.counters["Peak/File"] = State.counters["PeakRSS_MB"] / FileMB;
  State.counters["BuildRSS/File"] = State.counters["BuildRSS_MB"] / FileMB;
}

void BM_Ogr2ogr(benchmark::State& State) {
  TProject& P = Project();
  const fs::path Out = P.Dir() / "out-ogr2ogr";
  double PeakMB = 0;
  for (auto _ : State) {
    fs::remove_all(Out);
    fs::create_directories(Out);
    // In a child of its own, whose children are the ogr2ogr processes: the largest of them is
    // its peak.
    const TRunFigures R = InChild([&](long long* Result) {
      Result[0] = 0;
      for (size_t i = 0; i < P.Files().size(); ++i)
        if (ExecuteAndWait({"ogr2ogr", "-q", "--config", "CPL_LOG", "/dev/null", "-f", "ESRI Shapefile",
                            (Out / std::to_string(i)).string(), P.Files()[i]}) != 0)
          Result[0] = 1;
      rusage U{};
      getrusage(RUSAGE_CHILDREN, &U);
      Result[1] = U.ru_maxrss;
    });
    if (R.Errors != 0) {
      State.SkipWithError("ogr2ogr failed");
      return;
    }
    State.SetIterationTime(R.Wall);
    PeakMB = std::max(PeakMB, double(R.Syncs) / 1024.0);
  }
  State.counters["Vertices/s"] = benchmark::Counter(double(P.Vertices()), benchmark::Counter::kIsIterationInvariantRate);
  State.counters["PeakRSS_MB"] = PeakMB;
  State.counters["Files"] = kFiles;
}

void BM_Ogr2ogrStartUp(benchmark::State& State) {
  TProject& P = Project();
  const fs::path Tiny = P.Dir() / "tiny.kml";
  std::ofstream(Tiny, std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>"
         "<Placemark><name>r</name><LineString><coordinates>5,45,0 5.1,45.1,0</coordinates></LineString>"
         "</Placemark></Document>\n</kml>\n";
  const fs::path Out = P.Dir() / "out-tiny";
  for (auto _ : State) {
    State.PauseTiming();
    fs::remove_all(Out);
    fs::create_directories(Out);
    State.ResumeTiming();
    for (int i = 0; i < kFiles; ++i)
      ExecuteAndWait({"ogr2ogr", "-q", "--config", "CPL_LOG", "/dev/null", "-f", "ESRI Shapefile", (Out / std::to_string(i)).string(), Tiny.string()});
  }
  State.counters["Files"] = kFiles;
}

// ---- One file of many placemarks, against the parse bound ---------------------------------------

constexpr int kPlacemarksPerFolder = 100;

// Writes the KML file of N placemarks: folders of 100, a polygon of 20 vertices (the ring closed
// by its first vertex), a line of 8 vertices and a point in turn, each near a random place of a
// degree square by the lake of Zurich, coordinates with 6 decimals, a vertex a line, the
// placemark's tag (the first line of its description) the next tag of Tags in turn. Styled: each
// placemark has a style and schema data of its own (benchkml::AppendPlacemarkStyle) in place of
// the shared style's link, as in a GIS layer converted by a globe viewer or GDAL.
void WritePlacemarkFile(const fs::path& File, int N, const TTagTable& Tags, bool Styled = false) {
  std::string S;
  S.reserve(size_t(N) * (Styled ? 940 : 560));
  S += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
       "xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\n<Document>\n\t<name>placemarks.kml</name>\n";
  if (Styled) benchkml::AppendPlacemarkSchema(S, "\t");
  unsigned Seed = 4711;
  auto Next = [&Seed] {  // 0..1, deterministic
    Seed = Seed * 1103515245u + 12345u;
    return double((Seed >> 8) & 0xFFFFFF) / double(0xFFFFFF);
  };
  auto Coord = [&S](double Lon, double Lat) {
    char B[64];
    std::snprintf(B, sizeof B, "%.6f,%.6f,0 ", Lon, Lat);
    S += B;
  };
  for (int I = 0; I < N; ++I) {
    if (I % kPlacemarksPerFolder == 0) {
      if (I > 0) S += "\t</Folder>\n";
      S += "\t<Folder>\n\t\t<name>Folder " + std::to_string(I / kPlacemarksPerFolder + 1) + "</name>\n\t\t<open>1</open>\n";
    }
    const double Lon = 8.0 + Next(), Lat = 47.0 + Next();
    S += "\t\t<Placemark>\n\t\t\t<name>Placemark " + std::to_string(I + 1) + "</name>\n\t\t\t<description>" +
         VarToStr(Tags[size_t(I) % Tags.size()].Tag) + "</description>\n";
    if (Styled) benchkml::AppendPlacemarkStyle(S, I, "\t\t\t", 2000.0 + 30000.0 * Next());
    else S += "\t\t\t<styleUrl>#m_ylw-pushpin</styleUrl>\n";
    switch (I % 3) {
      case 0:
        S += "\t\t\t<Polygon>\n\t\t\t\t<tessellate>1</tessellate>\n\t\t\t\t<outerBoundaryIs>\n\t\t\t\t\t<LinearRing>\n"
             "\t\t\t\t\t\t<coordinates>";
        for (int V = 0; V < 20; ++V) {
          const double A = 2 * M_PI * (V % 19) / 19;
          S += "\n\t\t\t\t\t\t\t";
          Coord(Lon + 0.002 * std::cos(A), Lat + 0.0015 * std::sin(A));
        }
        S += "\n\t\t\t\t\t\t</coordinates>\n\t\t\t\t\t</LinearRing>\n\t\t\t\t</outerBoundaryIs>\n\t\t\t</Polygon>\n";
        break;
      case 1:
        S += "\t\t\t<LineString>\n\t\t\t\t<tessellate>1</tessellate>\n\t\t\t\t<coordinates>";
        for (int V = 0; V < 8; ++V) {
          S += "\n\t\t\t\t\t";
          Coord(Lon + 0.0007 * V + 0.0002 * Next(), Lat + 0.0004 * V * Next());
        }
        S += "\n\t\t\t\t</coordinates>\n\t\t\t</LineString>\n";
        break;
      default:
        S += "\t\t\t<Point>\n\t\t\t\t<coordinates>";
        Coord(Lon, Lat);
        S.back() = '<';
        S += "/coordinates>\n\t\t\t</Point>\n";
        break;
    }
    S += "\t\t</Placemark>\n";
  }
  if (N > 0) S += "\t</Folder>\n";
  S += "</Document>\n</kml>\n";
  std::ofstream(File, std::ios::binary) << S;
}

std::string SampleTagsFile() { return std::string(BX_SOURCE_DIR_FOR_BENCH) + "/samples/brelvox_tags.xml"; }

// The generated files, by placemark count, in a folder of their own removed at exit.
class TPlacemarkFiles {
public:
  ~TPlacemarkFiles() {
    if (FDir.empty()) return;
    if (const char* Keep = std::getenv("BX_BENCH_KEEP"); Keep && *Keep) return;
    std::error_code Ec;
    fs::remove_all(FDir, Ec);
  }
  const fs::path& Dir() {
    if (FDir.empty()) FDir = BenchFolder();
    return FDir;
  }
  std::string File(int N, bool Styled = false) {
    const fs::path P = Dir() / ("placemarks" + std::to_string(N) + (Styled ? "_styled" : "") + ".kml");
    if (!fs::exists(P)) {
      WritePlacemarkFile(P, N, ReadTagFile(SampleTagsFile()), Styled);
      ::sync();
    }
    return P.string();
  }

private:
  fs::path FDir;
};

TPlacemarkFiles& PlacemarkFiles() {
  static TPlacemarkFiles F;
  return F;
}

// A bare pass over the file, in the build's place: read in large blocks and parsed, every
// element and text seen by a handler that does nothing with it (expat), or the file parsed into
// pugixml's tree.
TRunFigures ParseBoundInChild(const std::string& File) {
  return InChild([&](long long* Result) {
    long long Elements = 0;
#if BX_BENCH_EXPAT
    XML_Parser P = XML_ParserCreate(nullptr);
    XML_SetUserData(P, &Elements);
    XML_SetElementHandler(
        P, [](void* Count, const XML_Char*, const XML_Char**) { ++*static_cast<long long*>(Count); },
        [](void*, const XML_Char*) {});
    XML_SetCharacterDataHandler(P, [](void*, const XML_Char*, int) {});
    FILE* F = std::fopen(File.c_str(), "rb");
    bool Ok = F != nullptr;
    std::vector<char> Block(1 << 20);
    for (bool Done = !Ok; !Done;) {
      const size_t Got = std::fread(Block.data(), 1, Block.size(), F);
      Done = Got < Block.size();
      if (XML_Parse(P, Block.data(), int(Got), Done) == XML_STATUS_ERROR) Ok = false, Done = true;
    }
    if (F) std::fclose(F);
    XML_ParserFree(P);
#else
    pugi::xml_document Doc;
    const bool Ok = bool(Doc.load_file(File.c_str()));
#endif
    Result[0] = Ok ? 0 : 1;
    Result[1] = Elements;
  });
}

// Runs a program (its output to /dev/null) and measures it as InChild does; Errors is its exit
// code.
TRunFigures RunProgram(const std::vector<std::string>& Argv) {
  TRunFigures R;
  const auto Start = std::chrono::steady_clock::now();
  const pid_t Pid = fork();
  if (Pid == 0) {
    if (FILE* Null = std::freopen("/dev/null", "w", stdout); !Null) _exit(126);
    std::vector<char*> Args;
    for (const std::string& A : Argv) Args.push_back(const_cast<char*>(A.c_str()));
    Args.push_back(nullptr);
    execv(Args[0], Args.data());
    _exit(127);
  }
  int Status = 0;
  rusage U{};
  wait4(Pid, &Status, 0, &U);
  R.Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  R.User = Seconds(U.ru_utime);
  R.Sys = Seconds(U.ru_stime);
  R.Cpu = R.User + R.Sys;
  R.PeakMB = double(U.ru_maxrss) / 1024.0;
  R.Errors = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  return R;
}

// The headless program built beside this benchmark, or the one $BX_BENCH_HEADLESS names (another
// build of it, to compare).
std::string HeadlessProgram() {
  const char* Other = std::getenv("BX_BENCH_HEADLESS");
  return Other && *Other ? Other : BX_SCENERY_HEADLESS;
}

double Median(std::vector<double> V) {
  if (V.empty()) return 0;
  std::sort(V.begin(), V.end());
  return V.size() % 2 ? V[V.size() / 2] : (V[V.size() / 2 - 1] + V[V.size() / 2]) / 2;
}

void BuildPlacemarks(benchmark::State& State, bool Styled) {
  const int N = int(State.range(0));
  const std::string File = PlacemarkFiles().File(N, Styled);
  const fs::path Out = PlacemarkFiles().Dir() / ("out-" + std::to_string(N));
  fs::create_directories(Out);
  // The program's fixed cost: a run over a file without placemarks (start-up with its shared
  // libraries, the tags file, the batch file and its flush).
  const fs::path Empty = PlacemarkFiles().Dir() / "placemarks0.kml";
  if (!fs::exists(Empty)) WritePlacemarkFile(Empty, 0, ReadTagFile(SampleTagsFile()));
  std::vector<double> User, Sys, Cpu, Wall, Peak, Bound, Fixed, Ratio;
  for (auto _ : State) {
    const TRunFigures E = RunProgram({HeadlessProgram(), "--tags", SampleTagsFile(), Out.string(), Empty.string()});
    Fixed.push_back(E.Cpu);
    const TRunFigures B = ParseBoundInChild(File);
    if (B.Errors != 0) {
      State.SkipWithError("the parse pass failed");
      return;
    }
    // The program's build, as a process of its own: scenery_headless with the sample tags.
    const TRunFigures R = RunProgram({HeadlessProgram(), "--tags", SampleTagsFile(), Out.string(), File});
    if (R.Errors != 0) {
      State.SkipWithError("the build reported errors");
      return;
    }
    State.SetIterationTime(R.Wall);
    User.push_back(R.User);
    Sys.push_back(R.Sys);
    Cpu.push_back(R.Cpu);
    Wall.push_back(R.Wall);
    Peak.push_back(R.PeakMB);
    Bound.push_back(B.Cpu);
    Ratio.push_back(R.Cpu / B.Cpu);
  }
  State.counters["User_s"] = Median(User);
  State.counters["Sys_s"] = Median(Sys);
  State.counters["CPU_s"] = Median(Cpu);
  State.counters["Wall_s"] = Median(Wall);
  State.counters["Bound_CPU_s"] = Median(Bound);
  State.counters["CPU/Bound"] = Median(Cpu) / Median(Bound);
  // The worst run against the pass of its own round: the build's time in the system (mapping
  // fresh memory) varies with what the machine does meanwhile, the pass's hardly at all.
  State.counters["Worst_CPU/Bound"] = *std::max_element(Ratio.begin(), Ratio.end());
  State.counters["Sys_max_s"] = *std::max_element(Sys.begin(), Sys.end());
  State.counters["Fixed_CPU_s"] = Median(Fixed);
  State.counters["(CPU-Fixed)/Bound"] = (Median(Cpu) - Median(Fixed)) / Median(Bound);
  State.counters["PeakRSS_MB"] = Median(Peak);
  State.counters["File_MB"] = double(fs::file_size(File)) / (1024.0 * 1024.0);
#if BX_BENCH_EXPAT
  State.SetLabel("bound: expat SAX pass");
#else
  State.SetLabel("bound: pugixml parse");
#endif
}

// ---- Beside another program's unwritten data ---------------------------------------------------

// The megabytes the other program writes ($BX_BENCH_UNWRITTEN_MB, else 2048).
long long UnwrittenMegabytes() {
  const char* Env = std::getenv("BX_BENCH_UNWRITTEN_MB");
  return Env && *Env ? std::atoll(Env) : 2048;
}

// The data of the page cache not yet written to disk, from the kernel's memory statistics.
double DirtyMegabytes() {
  FILE* F = std::fopen("/proc/meminfo", "r");
  if (!F) return 0;
  char Line[256];
  double Kb = 0;
  while (std::fgets(Line, sizeof Line, F))
    if (std::sscanf(Line, "Dirty: %lf kB", &Kb) == 1) break;
  std::fclose(F);
  return Kb / 1024;
}

// Another program copying a large file onto the same disk: a child that writes Megabytes of data
// into File without flushing it and then waits to be ended. Made once the writes are done (or
// the kernel holds the writer back, its dirty data at the system's limit); ended, it removes the
// file.
class TUnwrittenWriter {
public:
  TUnwrittenWriter(const fs::path& AFile, long long Megabytes) : FFile(AFile) {
    FPid = fork();
    if (FPid == 0) {
      const int Fd = ::open(FFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (Fd < 0) _exit(1);
      std::vector<char> Block(1 << 20);
      for (size_t I = 0; I < Block.size(); ++I) Block[I] = char(I * 2654435761u >> 24);  // not all zero
      for (long long M = 0; M < Megabytes; ++M)
        if (::write(Fd, Block.data(), Block.size()) != ssize_t(Block.size())) _exit(1);
      for (;;) ::pause();
    }
    // Started when the writes are done, or stand still for a second (the writer held back).
    std::uintmax_t Last = 0;
    for (int Still = 0; Still < 100;) {
      ::usleep(10000);
      std::error_code Ec;
      const std::uintmax_t Size = fs::file_size(FFile, Ec);
      if (!Ec && Size >= std::uintmax_t(Megabytes) << 20) break;
      Still = !Ec && Size == Last ? Still + 1 : 0;
      Last = Ec ? 0 : Size;
    }
  }
  ~TUnwrittenWriter() {
    ::kill(FPid, SIGKILL);
    ::waitpid(FPid, nullptr, 0);
    std::error_code Ec;
    fs::remove(FFile, Ec);  // its pages go without being written
  }
  TUnwrittenWriter(const TUnwrittenWriter&) = delete;
  TUnwrittenWriter& operator=(const TUnwrittenWriter&) = delete;

private:
  fs::path FFile;
  pid_t FPid = -1;
};

// The sample project (samples/project) built with the sample tags, alone (0) and while another
// program has gigabytes of unwritten data on the same disk (1): a build flushes its own outputs
// and folder, so it takes as long beside the other program's data as alone; a flush of the whole
// file system (syncfs) waits until all of that data is on disk. Wall_s, Sync_s and Syncs as
// above; Dirty_MB the unwritten data of the system when the build starts. Where the other data
// reaches the system's limit of unwritten data (vm.dirty_ratio of the memory), the kernel holds
// the writer back and writes at the disk's full speed: every flush then waits in the disk's
// queue, the build's own too.
void BM_SampleProjectBesideUnwrittenData(benchmark::State& State) {
  const bool Beside = State.range(0) != 0;
  const fs::path Dir = PlacemarkFiles().Dir() / "sample";
  const fs::path Out = Dir / (Beside ? "out-beside" : "out-alone");
  fs::create_directories(Out);
  std::vector<std::string> Files;
  for (const char* Name : {"Lakeside.kml", "Airfield.kml"}) {
    const fs::path Kml = Dir / Name;
    if (!fs::exists(Kml)) fs::copy_file(fs::path(BX_SOURCE_DIR_FOR_BENCH) / "samples" / "project" / Name, Kml);
    Files.push_back(Kml.string());
  }
  const TTagTable Tags = ReadTagFile(SampleTagsFile());
  ::sync();  // the project's own files are on disk before the first build
  std::vector<double> Wall, SyncSeconds, Dirty;
  long long Syncs = 0;
  for (auto _ : State) {
    std::unique_ptr<TUnwrittenWriter> Writer;
    if (Beside) Writer = std::make_unique<TUnwrittenWriter>(Dir / "unwritten.bin", UnwrittenMegabytes());
    Dirty.push_back(DirtyMegabytes());
    const TRunFigures R = InChild([&](long long* Result) {
      TPlainBuildHost Host;
      Host.Files = Files;
      Host.Output = Out.string();
      Host.TagRows = Tags;
      const Int64 Before = FileSyncCount();
      const double BeforeSeconds = FileSyncSeconds();
      Result[0] = RunBuild(Host);
      Result[1] = FileSyncCount() - Before;
      Result[2] = (long long)((FileSyncSeconds() - BeforeSeconds) * 1e6);
    });
    if (R.Errors != 0) {
      State.SkipWithError("the build reported errors");
      return;
    }
    State.SetIterationTime(R.Wall);
    Wall.push_back(R.Wall);
    SyncSeconds.push_back(R.SyncSeconds);
    Syncs = R.Syncs;
  }
  State.counters["Wall_s"] = Median(Wall);
  State.counters["Wall_max_s"] = *std::max_element(Wall.begin(), Wall.end());
  State.counters["Sync_s"] = Median(SyncSeconds);
  State.counters["Syncs"] = double(Syncs);
  State.counters["Dirty_MB"] = Median(Dirty);
  State.SetLabel(Beside ? "beside " + std::to_string(UnwrittenMegabytes()) + " MB of unwritten data" : "alone");
}

void BM_BuildPlacemarks(benchmark::State& State) { BuildPlacemarks(State, false); }
void BM_BuildStyledPlacemarks(benchmark::State& State) { BuildPlacemarks(State, true); }

BENCHMARK(BM_BuildPlacemarks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_BuildStyledPlacemarks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_SampleProjectBesideUnwrittenData)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_Build)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_BuildVector)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_OnePolygon)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Ogr2ogr)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Ogr2ogrStartUp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
