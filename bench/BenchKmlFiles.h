#pragma once
// KML files for the main window's benchmarks, written as a globe viewer saves them (indented
// with tabs, a style per placemark, coordinates with 6 decimals) and with real-looking
// coordinates: the cost of reading, showing and formatting numbers depends on their digits, so
// a benchmark of round or nearly equal values would measure too little.
//
// Also the process's own processor time and its peak resident memory, the figures the
// benchmarks report besides their bound.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

namespace benchkml {

// A small deterministic generator (the same file on every run).
class TBenchRandom {
public:
  explicit TBenchRandom(uint32_t ASeed) : FState(ASeed) {}
  // 0 .. 1
  double Next() {
    FState = FState * 1664525u + 1013904223u;
    return double(FState >> 8) / double(1u << 24);
  }

private:
  uint32_t FState;
};

// A vertex as "lon,lat,0 ", after AIndent (a line break and tabs) when one is given.
inline void AppendCoordinate(std::string& AText, double ALongitude, double ALatitude, const char* AIndent = "") {
  char Tuple[64];
  std::snprintf(Tuple, sizeof Tuple, "%s%.6f,%.6f,0 ", AIndent, ALongitude, ALatitude);
  AText += Tuple;
}

// The "tag" texts of a tags file, in file order.
inline std::vector<std::string> TagsOfFile(const std::string& ATagsText) {
  std::vector<std::string> Tags;
  for (size_t At = ATagsText.find("<tag>"); At != std::string::npos; At = ATagsText.find("<tag>", At)) {
    At += 5;
    const size_t End = ATagsText.find("</tag>", At);
    if (End == std::string::npos) break;
    Tags.push_back(ATagsText.substr(At, End - At));
  }
  return Tags;
}

// The schema of the attributes a GIS program exports with every placemark (see
// AppendPlacemarkStyle), as it declares it at the top of the document.
inline void AppendPlacemarkSchema(std::string& AText, const char* AIndent) {
  AText += std::string(AIndent) + "<Schema name=\"placemarks\" id=\"placemarks\">\n";
  for (const char* Field : {"<SimpleField name=\"osm_id\" type=\"int\"></SimpleField>",
                            "<SimpleField name=\"fclass\" type=\"string\"></SimpleField>",
                            "<SimpleField name=\"area_m2\" type=\"float\"></SimpleField>"})
    AText += std::string(AIndent) + "\t" + Field + "\n";
  AText += std::string(AIndent) + "</Schema>\n";
}

// A placemark's own style and its attributes, as a globe viewer and GDAL's KML driver write
// them into each placemark of a file converted from a GIS layer: a line colour and width, a
// polygon drawn unfilled, and the layer's fields as schema data. AIndent is the indentation of
// the placemark's children; AIndex numbers the placemark (its colour and values vary with it).
inline void AppendPlacemarkStyle(std::string& AText, int AIndex, const char* AIndent, double AArea) {
  static const char* const kColours[] = {"ff0000ff", "ff00ff00", "ffff0000", "ff00ffff", "ff7f7f7f"};
  static const char* const kClasses[] = {"forest", "water", "residential", "farmland", "track", "meadow"};
  const std::string I = AIndent;
  char Line[160];
  AText += I + "<Style>\n" + I + "\t<LineStyle>\n" + I + "\t\t<color>" + kColours[AIndex % 5] + "</color>\n" + I +
           "\t\t<width>2</width>\n" + I + "\t</LineStyle>\n" + I + "\t<PolyStyle>\n" + I + "\t\t<fill>0</fill>\n" + I +
           "\t</PolyStyle>\n" + I + "</Style>\n";
  AText += I + "<ExtendedData>\n" + I + "\t<SchemaData schemaUrl=\"#placemarks\">\n";
  std::snprintf(Line, sizeof Line, "\t\t<SimpleData name=\"osm_id\">%d</SimpleData>\n", 24000000 + AIndex * 7);
  AText += I + Line;
  AText += I + "\t\t<SimpleData name=\"fclass\">" + kClasses[AIndex % 6] + "</SimpleData>\n";
  std::snprintf(Line, sizeof Line, "\t\t<SimpleData name=\"area_m2\">%.1f</SimpleData>\n", AArea);
  AText += I + Line;
  AText += I + "\t</SchemaData>\n" + I + "</ExtendedData>\n";
}

// A document of APlacemarks placemarks in folders of 100 (Document > Folder > Placemark):
// polygons of 20 vertices, lines of 8 vertices and points in turn, spread over the country
// around Zurich, a vertex a line; their descriptions cycle through ATags. 100 000 placemarks
// make about 51 MB. AStyled gives each placemark a style and attributes of its own
// (AppendPlacemarkStyle), as a file converted from a GIS layer has them: about 88 MB.
inline std::string PlacemarksKml(int APlacemarks, const std::vector<std::string>& ATags, bool AStyled = false) {
  TBenchRandom Random(20240601u);
  std::string T;
  T.reserve(size_t(APlacemarks) * (AStyled ? 940 : 560) + 4096);
  T += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:gx=\"http://www.google.com/kml/ext/2.2\" "
       "xmlns:kml=\"http://www.opengis.net/kml/2.2\" xmlns:atom=\"http://www.w3.org/2005/Atom\">\n<Document>\n"
       "\t<name>Placemarks.kml</name>\n"
       "\t<Style id=\"s_ylw-pushpin\">\n\t\t<LineStyle>\n\t\t\t<color>ff00ffff</color>\n\t\t\t<width>2</width>\n"
       "\t\t</LineStyle>\n\t</Style>\n";
  if (AStyled) AppendPlacemarkSchema(T, "\t");
  for (int I = 0; I < APlacemarks; ++I) {
    if (I % 100 == 0)
      T += "\t<Folder>\n\t\t<name>Area " + std::to_string(I / 100 + 1) + "</name>\n\t\t<open>1</open>\n";
    // Each placemark a few hundred metres across, on a grid of 0.0025 degrees.
    const double X = 7.9 + 0.0025 * (I % 480) + 0.001 * Random.Next();
    const double Y = 46.9 + 0.0025 * (I / 480) + 0.001 * Random.Next();
    T += "\t\t<Placemark>\n\t\t\t<name>Placemark " + std::to_string(I + 1) + "</name>\n";
    if (!ATags.empty()) T += "\t\t\t<description>" + ATags[size_t(I) % ATags.size()] + "</description>\n";
    if (AStyled) AppendPlacemarkStyle(T, I, "\t\t\t", 2000.0 + 30000.0 * Random.Next());
    else T += "\t\t\t<styleUrl>#s_ylw-pushpin</styleUrl>\n";
    switch (I % 3) {
      case 0: {
        T += "\t\t\t<Polygon>\n\t\t\t\t<tessellate>1</tessellate>\n\t\t\t\t<outerBoundaryIs>\n\t\t\t\t\t<LinearRing>\n"
             "\t\t\t\t\t\t<coordinates>";
        double FirstX = 0, FirstY = 0;
        for (int V = 0; V < 19; ++V) {
          const double A = 6.283185307179586 * V / 19, R = 0.0006 + 0.0003 * Random.Next();
          const double Vx = X + R * std::cos(A) * 1.47, Vy = Y + R * std::sin(A);
          if (V == 0) FirstX = Vx, FirstY = Vy;
          AppendCoordinate(T, Vx, Vy, "\n\t\t\t\t\t\t\t");
        }
        AppendCoordinate(T, FirstX, FirstY, "\n\t\t\t\t\t\t\t");
        T += "\n\t\t\t\t\t\t</coordinates>\n\t\t\t\t\t</LinearRing>\n\t\t\t\t</outerBoundaryIs>\n\t\t\t</Polygon>\n";
        break;
      }
      case 1: {
        T += "\t\t\t<LineString>\n\t\t\t\t<tessellate>1</tessellate>\n\t\t\t\t<coordinates>";
        double Vx = X, Vy = Y;
        for (int V = 0; V < 8; ++V) {
          AppendCoordinate(T, Vx, Vy, "\n\t\t\t\t\t");
          Vx += 0.0002 + 0.0004 * Random.Next();
          Vy += 0.0003 * (Random.Next() - 0.5);
        }
        T += "\n\t\t\t\t</coordinates>\n\t\t\t</LineString>\n";
        break;
      }
      default:
        T += "\t\t\t<Point>\n\t\t\t\t<coordinates>";
        AppendCoordinate(T, X, Y);
        T.back() = '<';
        T += "/coordinates>\n\t\t\t</Point>\n";
        break;
    }
    T += "\t\t</Placemark>\n";
    if (I % 100 == 99 || I + 1 == APlacemarks) T += "\t</Folder>\n";
  }
  T += "</Document>\n</kml>\n";
  return T;
}

// A document with one lake whose outer ring has AVertices vertices (the last repeating the
// first) on a circle of radius 0.05 degrees around Zurich, written with 6 decimals and an
// elevation, one vertex a line as a globe viewer writes a long ring; then a road.
inline std::string RingKml(int AVertices) {
  std::string T;
  T.reserve(size_t(AVertices) * 32 + 1024);
  T += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n"
       "\t<Placemark>\n\t\t<name>Ring</name>\n\t\t<description>Lake</description>\n\t\t<Polygon>\n"
       "\t\t\t<outerBoundaryIs>\n\t\t\t\t<LinearRing>\n\t\t\t\t\t<coordinates>\n";
  char Tuple[96];
  const double Cx = 8.541694, Cy = 47.376887;
  for (int I = 0; I < AVertices; ++I) {
    const double A = I == AVertices - 1 ? 0 : 6.283185307179586 * I / (AVertices - 1);
    std::snprintf(Tuple, sizeof Tuple, "\t\t\t\t\t\t%.6f,%.6f,%d\n", Cx + 0.05 * std::cos(A), Cy + 0.05 * std::sin(A),
                  400 + I % 97);
    T += Tuple;
  }
  T += "\t\t\t\t\t</coordinates>\n\t\t\t\t</LinearRing>\n\t\t\t</outerBoundaryIs>\n\t\t</Polygon>\n\t</Placemark>\n"
       "\t<Placemark>\n\t\t<name>Road</name>\n\t\t<LineString>\n\t\t\t<coordinates>8.491694,47.326887,0 "
       "8.591694,47.426887,0</coordinates>\n\t\t</LineString>\n\t</Placemark>\n</Document>\n</kml>\n";
  return T;
}

// The processor time (user and system) the process has used so far, in seconds.
inline double ProcessCpuSeconds() {
  timespec Time{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Time);
  return double(Time.tv_sec) + double(Time.tv_nsec) * 1e-9;
}

// The page faults the process has taken so far (minor and major): where memory is new to a
// process, each costs a trap, which on some virtual machines is dear.
inline long ProcessPageFaults() {
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  return Usage.ru_minflt + Usage.ru_majflt;
}

// A line of /proc/self/status ("VmHWM", "VmRSS") in MB.
inline double ProcessStatusMB(const char* AKey) {
  std::FILE* Status = std::fopen("/proc/self/status", "r");
  if (!Status) return 0;
  char Line[256];
  double MB = 0;
  const size_t Length = std::strlen(AKey);
  while (std::fgets(Line, sizeof Line, Status))
    if (std::strncmp(Line, AKey, Length) == 0 && Line[Length] == ':') MB = std::strtod(Line + Length + 1, nullptr) / 1024.0;
  std::fclose(Status);
  return MB;
}

// Starts the peak resident memory (VmHWM) anew from what is resident now.
inline void ResetPeakMemory() {
  if (std::FILE* Refs = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", Refs);
    std::fclose(Refs);
  }
}

// The middle one of a few samples.
inline double Median(std::vector<double> ASamples) {
  if (ASamples.empty()) return 0;
  std::sort(ASamples.begin(), ASamples.end());
  return ASamples[ASamples.size() / 2];
}

// Figures held against a bound: per operation and count, the median processor time of the
// runs, printed at the end as a table with the bound and the ratio.
struct TBoundFigure {
  double CpuSeconds = 0, BoundSeconds = 0;
};
inline std::map<std::string, std::map<int64_t, TBoundFigure>>& BoundFigures() {
  static std::map<std::string, std::map<int64_t, TBoundFigure>> Figures;
  return Figures;
}

// Reports the median of ACpuSeconds against ABoundSeconds as the counters CPU_s, Bound_s and
// CPU/Bound, and keeps them for the closing table.
inline void ReportAgainstBound(benchmark::State& AState, const std::string& AName,
                               const std::vector<double>& ACpuSeconds, double ABoundSeconds) {
  const double Cpu = Median(ACpuSeconds);
  AState.counters["CPU_s"] = Cpu;
  AState.counters["Bound_s"] = ABoundSeconds;
  AState.counters["CPU/Bound"] = Cpu / ABoundSeconds;
  BoundFigures()[AName][AState.range(0)] = {Cpu, ABoundSeconds};
}

// Memory held against a bound of so many times the file: per operation and count, the rise of
// the resident memory and the file's size, printed at the end beside the bound.
struct TMemoryFigure {
  double RiseMB = 0, FileMB = 0, BoundRatio = 0;
};
inline std::map<std::string, std::map<int64_t, TMemoryFigure>>& MemoryFigures() {
  static std::map<std::string, std::map<int64_t, TMemoryFigure>> Figures;
  return Figures;
}

// Keeps ARiseMB (the rise of the resident memory while a file of AFileMB was opened) against
// ABoundRatio times the file, for the closing table.
inline void ReportMemoryAgainstBound(benchmark::State& AState, const std::string& AName, double ARiseMB,
                                     double AFileMB, double ABoundRatio) {
  MemoryFigures()[AName][AState.range(0)] = {ARiseMB, AFileMB, ABoundRatio};
}

inline void PrintMemoryTable() {
  if (MemoryFigures().empty()) return;
  std::printf("\nResident memory added against the file's size (median of the runs):\n");
  std::printf("%-40s %8s %10s %10s %10s %8s\n", "operation", "count", "added MB", "file MB", "added/file", "bound");
  for (const auto& [Name, ByCount] : MemoryFigures())
    for (const auto& [Count, Figure] : ByCount)
      std::printf("%-40s %8lld %10.1f %10.1f %10.2f %8.2f\n", Name.c_str(), static_cast<long long>(Count),
                  Figure.RiseMB, Figure.FileMB, Figure.FileMB > 0 ? Figure.RiseMB / Figure.FileMB : 0.0,
                  Figure.BoundRatio);
}

inline void PrintBoundTable() {
  PrintMemoryTable();
  if (BoundFigures().empty()) return;
  std::printf("\nProcessor time against the bound (median of the runs):\n");
  std::printf("%-40s %8s %10s %10s %8s\n", "operation", "count", "CPU s", "bound s", "ratio");
  for (const auto& [Name, ByCount] : BoundFigures())
    for (const auto& [Count, Figure] : ByCount)
      std::printf("%-40s %8lld %10.3f %10.3f %8.2f\n", Name.c_str(), static_cast<long long>(Count), Figure.CpuSeconds,
                  Figure.BoundSeconds, Figure.CpuSeconds / Figure.BoundSeconds);
}

}  // namespace benchkml
