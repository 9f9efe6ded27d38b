// The scenery build end to end on a generated project, next to GDAL's ogr2ogr converting the
// same KML files to shapefiles.
//
// The project (generated once in a temporary folder, removed at exit): 100 KML files, each with
// a folder of roads (1 million road vertices in all), a folder of water polygons with two holes
// each (as hole placemarks after their lake), and a folder of land-class and water-class
// polygons, coordinates written as a globe viewer writes them.
//
//   BM_Build             the whole build: shapefiles with metadata, class rasters with control
//                        files, batch file
//   BM_BuildVector       the vector part only: the same files with a tag table that knows no
//                        class tags, so the class polygons are passed over
//   BM_Ogr2ogr           ogr2ogr -f "ESRI Shapefile" of every file, one process a file
//   BM_Ogr2ogrStartUp    ogr2ogr of a one-placemark file 100 times: the share of process
//                        start-up and driver set-up in the above
//
// Counters: "Vertices/s" (all vertices of the project per second of wall time), "PeakRSS_MB"
// (the peak resident memory of this process, or of the largest ogr2ogr child).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scenery/uBuild.h"
#include "scenery/uBuildClassRasters.h"
#include "platform/rtl/Processes.h"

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

class TProject {
public:
  TProject() {
    std::string Tmpl = (fs::temp_directory_path() / "bench_build.XXXXXX").string();
    if (!::mkdtemp(Tmpl.data())) std::abort();
    FDir = Tmpl;
    fs::create_directories(FDir / "kml");
    for (int F = 0; F < kFiles; ++F) Generate(F);
  }
  ~TProject() {
    std::error_code Ec;
    fs::remove_all(FDir, Ec);
  }
  const fs::path& Dir() const { return FDir; }
  const std::vector<std::string>& Files() const { return FFiles; }
  long long Vertices() const { return FVertices; }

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

  fs::path FDir;
  std::vector<std::string> FFiles;
  long long FVertices = 0;
};

TProject& Project() {
  static TProject P;
  return P;
}

TTagRow Tag(const char* Name, const char* Feature, const char* Guid) {
  return {Variant(std::string(Name)), Variant(std::string()), Variant(std::string(Feature)), Variant(std::string(Guid))};
}

class TBenchHost : public IBuildHost {
public:
  TBenchHost(std::string Out, bool WithClasses) : FOut(std::move(Out)) {
    FTags = {Tag("Road_2Lane", "Road", "{B5A3E1C0-0001-4000-8000-000000000001}"),
             Tag("Lake", "Waterpoly", "{B5A3E1C0-0001-4000-8000-000000000004}")};
    if (WithClasses) {
      FTags.push_back(Tag("Forest", "LandClass", "{12}"));
      FTags.push_back(Tag("Marsh", "WaterClass", "{3}"));
    }
  }
  std::vector<std::string> ProjectFiles() override { return Project().Files(); }
  std::string OutputFolder() override { return FOut; }
  std::string TerrainSDKFolder() override { return "C:\\TerrainSDK"; }
  std::string BGLCompSDKFolder() override { return "C:\\BGLComp"; }
  std::string FWToolsFolder() override { return "C:\\FWTools"; }
  std::string FSXFolder() override { return "C:\\FSX"; }
  bool RunSDKTools() override { return false; }
  bool CopyToFSX() override { return false; }
  bool AutoReverse() override { return true; }
  const TTagTable& Tags() override { return FTags; }
  void ClearLog() override { Log.clear(); }
  void AddLogLine(const std::string& Line) override { Log.push_back(Line); }
  void SetProgress(double) override {}
  void SetBusyCursor(bool) override {}
  void SetWindowEnabled(bool) override {}
  void ShowSummary(const std::string&) override {}
  bool RunBatchFile(const std::string&, const std::string&) override { return true; }
  std::vector<std::string> Log;

private:
  std::string FOut;
  TTagTable FTags;
};

double PeakRssMB(int Who) {
  rusage U{};
  getrusage(Who, &U);
  return double(U.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void RunBuildBench(benchmark::State& State, bool WithClasses) {
  TProject& P = Project();
  const fs::path Out = P.Dir() / (WithClasses ? "out-build" : "out-vector");
  fs::create_directories(Out);
  TBenchHost Host(Out.string(), WithClasses);
  int Errors = 0;
  for (auto _ : State) Errors += RunBuild(Host);
  if (Errors) State.SkipWithError("the build reported errors");
  State.counters["Vertices/s"] = benchmark::Counter(double(P.Vertices()), benchmark::Counter::kIsIterationInvariantRate);
  State.counters["PeakRSS_MB"] = PeakRssMB(RUSAGE_SELF);
  State.counters["Files"] = kFiles;
}

void BM_Build(benchmark::State& State) { RunBuildBench(State, true); }
void BM_BuildVector(benchmark::State& State) { RunBuildBench(State, false); }

void BM_Ogr2ogr(benchmark::State& State) {
  TProject& P = Project();
  const fs::path Out = P.Dir() / "out-ogr2ogr";
  for (auto _ : State) {
    State.PauseTiming();
    fs::remove_all(Out);
    fs::create_directories(Out);
    State.ResumeTiming();
    for (size_t i = 0; i < P.Files().size(); ++i) {
      const std::string Target = (Out / std::to_string(i)).string();
      if (ExecuteAndWait({"ogr2ogr", "-q", "--config", "CPL_LOG", "/dev/null", "-f", "ESRI Shapefile", Target, P.Files()[i]}) != 0) {
        State.SkipWithError("ogr2ogr failed");
        return;
      }
    }
  }
  State.counters["Vertices/s"] = benchmark::Counter(double(P.Vertices()), benchmark::Counter::kIsIterationInvariantRate);
  State.counters["PeakRSS_MB"] = PeakRssMB(RUSAGE_CHILDREN);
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

BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BuildVector)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Ogr2ogr)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Ogr2ogrStartUp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
