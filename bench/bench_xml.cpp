// Loading and walking a large KML file through the XML document model, next to plain
// pugixml on the same file, so that the model's overhead in time and memory is visible.
//
// The file (about 50 MB: nested folders of placemarks with names, descriptions, polygons and
// lines, indented as Google Earth writes them) is generated once in a temporary folder and
// removed at exit. Every benchmark reports the throughput in MB/s and the peak resident memory
// of the process while it ran (VmHWM, reset before each benchmark through
// /proc/self/clear_refs), as "PeakRSS_MB", and that peak above the memory in use before the
// run as "PeakOverBase_MB", and the resident memory above that base with the document loaded
// as "LoadedOverBase_MB".

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/xml/XMLDoc.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kTargetBytes = 50u * 1000u * 1000u;

class TKmlFile {
public:
  TKmlFile() {
    std::string tmpl = (fs::temp_directory_path() / "bench_xml.XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    FDir = tmpl;
    FPath = FDir + "/big.kml";
    Generate();
    FSize = fs::file_size(FPath);
  }
  ~TKmlFile() {
    std::error_code ec;
    fs::remove_all(FDir, ec);
  }
  const std::string& Path() const { return FPath; }
  const std::string& Dir() const { return FDir; }
  size_t Size() const { return FSize; }

private:
  void Generate() {
    std::ofstream out(FPath, std::ios::binary);
    std::string buf;
    buf.reserve(1 << 20);
    buf += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    buf += "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\n";
    buf += "<Document>\n\t<name>big.kml</name>\n\t<Style id=\"poly\"><LineStyle><color>ff0000ff</color></LineStyle></Style>\n";
    size_t written = 0;
    unsigned seed = 12345;
    auto next = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 8) & 0xFFFF;
    };
    char num[64];
    for (int folder = 0; written + buf.size() < kTargetBytes; ++folder) {
      buf += "\t<Folder>\n\t\t<name>Area " + std::to_string(folder) + "</name>\n\t\t<open>1</open>\n";
      for (int sub = 0; sub < 4; ++sub) {
        buf += "\t\t<Folder>\n\t\t\t<name>Block " + std::to_string(sub) + "</name>\n";
        if (sub == 3) buf += "\t\t\t<description>Waterpoly</description>\n";
        for (int pm = 0; pm < 25; ++pm) {
          bool line = pm % 3 == 0;
          buf += "\t\t\t<Placemark>\n\t\t\t\t<name>Item " + std::to_string(pm) + "</name>\n";
          if (pm % 5 == 0) buf += "\t\t\t\t<description><![CDATA[Road_2Lane\nNumberOfLanes=2]]></description>\n";
          else if (sub != 3) buf += "\t\t\t\t<description>Park\nwidth=3</description>\n";
          buf += "\t\t\t\t<styleUrl>#poly</styleUrl>\n";
          buf += line ? "\t\t\t\t<LineString>\n\t\t\t\t\t<tessellate>1</tessellate>\n\t\t\t\t\t<coordinates>\n\t\t\t\t\t\t"
                      : "\t\t\t\t<Polygon>\n\t\t\t\t\t<outerBoundaryIs>\n\t\t\t\t\t\t<LinearRing>\n\t\t\t\t\t\t\t<coordinates>\n\t\t\t\t\t\t\t\t";
          int points = 8 + int(next() % 24);
          for (int p = 0; p < points; ++p) {
            std::snprintf(num, sizeof num, "%.12f,%.12f,0 ", 7.0 + next() / 65536.0, 46.0 + next() / 65536.0);
            buf += num;
          }
          buf += line ? "\n\t\t\t\t\t</coordinates>\n\t\t\t\t</LineString>\n"
                      : "\n\t\t\t\t\t\t\t</coordinates>\n\t\t\t\t\t\t</LinearRing>\n\t\t\t\t\t</outerBoundaryIs>\n\t\t\t\t</Polygon>\n";
          buf += "\t\t\t</Placemark>\n";
        }
        buf += "\t\t</Folder>\n";
      }
      buf += "\t</Folder>\n";
      if (buf.size() > (1 << 19)) {
        out << buf;
        written += buf.size();
        buf.clear();
      }
    }
    buf += "</Document>\n</kml>\n";
    out << buf;
  }

  std::string FDir, FPath;
  size_t FSize = 0;
};

const TKmlFile& File() {
  static TKmlFile file;
  return file;
}

double ReadStatusMB(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  size_t len = std::strlen(key);
  while (std::getline(status, line))
    if (line.compare(0, len, key) == 0) return std::strtod(line.c_str() + len + 1, nullptr) / 1024.0;
  return 0;
}

// Resets the peak resident memory of the process to its current size.
void ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

struct TWalkStats {
  size_t placemarks = 0, folders = 0, textBytes = 0;
  double loadedRssMB = 0;  // resident memory with the document loaded
};

// The walk of the scenery build: folders and placemarks, with each placemark's name,
// description and coordinates read as text.
void WalkModel(const IXMLNode& container, TWalkStats& s) {
  IXMLNodeList kids = container.ChildNodes();
  for (Integer i = 0, n = kids.Count(); i < n; ++i) {
    IXMLNode c = kids[i];
    if (c.NodeType() != ntElement) continue;
    String name = c.NodeName();
    if (name == "Folder") {
      ++s.folders;
      WalkModel(c, s);
    } else if (name == "Placemark") {
      ++s.placemarks;
      IXMLNodeList pk = c.ChildNodes();
      s.textBytes += pk.FindNode("name").Text().size();
      if (IXMLNode d = pk.FindNode("description")) s.textBytes += d.Text().size();
      IXMLNode shape = pk.FindNode("Polygon");
      if (shape) shape = shape.ChildNodes().FindNode("outerBoundaryIs").ChildNodes().FindNode("LinearRing");
      else shape = pk.FindNode("LineString");
      if (shape) s.textBytes += shape.ChildNodes().FindNode("coordinates").Text().size();
    }
  }
}

void WalkPugi(pugi::xml_node container, TWalkStats& s) {
  for (pugi::xml_node c = container.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (std::strcmp(c.name(), "Folder") == 0) {
      ++s.folders;
      WalkPugi(c, s);
    } else if (std::strcmp(c.name(), "Placemark") == 0) {
      ++s.placemarks;
      s.textBytes += std::string(c.child("name").child_value()).size();
      if (pugi::xml_node d = c.child("description")) s.textBytes += std::string(d.child_value()).size();
      pugi::xml_node shape = c.child("Polygon");
      shape = shape ? shape.child("outerBoundaryIs").child("LinearRing") : c.child("LineString");
      if (shape) s.textBytes += std::string(shape.child("coordinates").child_value()).size();
    }
  }
}

template <class Body>
void Run(benchmark::State& state, Body body) {
  const TKmlFile& file = File();
  ::malloc_trim(0);  // memory freed by earlier benchmarks must not hide this one's peak
  double base = ReadStatusMB("VmRSS:");
  ResetPeak();
  TWalkStats stats;
  for (auto _ : state) {
    stats = TWalkStats();
    body(file, stats);
    benchmark::DoNotOptimize(stats);
  }
  double peak = ReadStatusMB("VmHWM:");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.Size()));
  state.counters["MB/s"] = benchmark::Counter(double(state.iterations()) * double(file.Size()) / 1e6,
                                              benchmark::Counter::kIsRate);
  state.counters["FileMB"] = double(file.Size()) / 1e6;
  state.counters["PeakRSS_MB"] = peak;
  state.counters["PeakOverBase_MB"] = peak - base;
  state.counters["LoadedOverBase_MB"] = stats.loadedRssMB - base;
  if (stats.placemarks) state.counters["Placemarks"] = double(stats.placemarks);
}

void BM_Model_Load(benchmark::State& state) {
  Run(state, [](const TKmlFile& file, TWalkStats& stats) {
    TXMLDocument doc;
    doc.LoadFromFile(file.Path());
    stats.loadedRssMB = ReadStatusMB("VmRSS:");
    benchmark::DoNotOptimize(doc.DocumentElement());
  });
}

void BM_Model_LoadWalk(benchmark::State& state) {
  Run(state, [](const TKmlFile& file, TWalkStats& stats) {
    TXMLDocument doc;
    doc.LoadFromFile(file.Path());
    stats.loadedRssMB = ReadStatusMB("VmRSS:");
    WalkModel(doc.DocumentElement().ChildNodes().FindNode("Document"), stats);
  });
}

void BM_Model_LoadWalkSave(benchmark::State& state) {
  Run(state, [](const TKmlFile& file, TWalkStats& stats) {
    TXMLDocument doc;
    doc.LoadFromFile(file.Path());
    stats.loadedRssMB = ReadStatusMB("VmRSS:");
    WalkModel(doc.DocumentElement().ChildNodes().FindNode("Document"), stats);
    doc.SaveToFile(file.Dir() + "/saved.kml");
  });
}

void BM_Pugi_Load(benchmark::State& state) {
  Run(state, [](const TKmlFile& file, TWalkStats& stats) {
    pugi::xml_document doc;
    if (!doc.load_file(file.Path().c_str())) std::abort();
    stats.loadedRssMB = ReadStatusMB("VmRSS:");
    benchmark::DoNotOptimize(doc.document_element());
  });
}

void BM_Pugi_LoadWalk(benchmark::State& state) {
  Run(state, [](const TKmlFile& file, TWalkStats& stats) {
    pugi::xml_document doc;
    if (!doc.load_file(file.Path().c_str())) std::abort();
    stats.loadedRssMB = ReadStatusMB("VmRSS:");
    WalkPugi(doc.document_element().child("Document"), stats);
  });
}

}  // namespace

BENCHMARK(BM_Pugi_Load)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Model_Load)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Pugi_LoadWalk)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Model_LoadWalk)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Model_LoadWalkSave)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
