#pragma once
// Helpers shared by the build tests: a folder per test, reading and writing files, KML text,
// tag rows and the tags file, and vertex lists.
#include <array>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "build/uBuildTypes.h"
#include "qor/uQor_XML.h"

namespace buildtest {

namespace fs = std::filesystem;

// A fresh folder for one test's files under Group, kept after the run for inspection.
inline fs::path TestFolder(const std::string& Group, const std::string& Name) {
  fs::path Dir = fs::path(BX_TEST_OUTPUT_DIR) / "build" / Group / Name;
  fs::remove_all(Dir);
  fs::create_directories(Dir);
  return Dir;
}

inline void WriteText(const fs::path& File, const std::string& Text) {
  std::ofstream Out(File, std::ios::binary);
  Out << Text;
}

inline std::string ReadText(const fs::path& File) {
  std::ifstream In(File, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

inline std::string Placemark(const std::string& Name, const std::string& Description,
                             const std::string& Geometry) {
  std::string S = "<Placemark><name>" + Name + "</name>";
  if (!Description.empty()) S += "<description>" + Description + "</description>";
  return S + Geometry + "</Placemark>\n";
}

inline std::string Polygon(const std::string& Coords) {
  return "<Polygon><outerBoundaryIs><LinearRing><coordinates>" + Coords +
         "</coordinates></LinearRing></outerBoundaryIs></Polygon>";
}

inline std::string Line(const std::string& Coords) {
  return "<LineString><coordinates>" + Coords + "</coordinates></LineString>";
}

// A row of the tag table with an empty description.
inline TTagRow TagRow(const char* Tag, const char* Feature, const char* Guid) {
  return TTagRow{Variant(std::string(Tag)), Variant(std::string()), Variant(std::string(Feature)),
                 Variant(std::string(Guid))};
}

// The tags file as the main window's tags view holds it: rows in file order.
inline TTagTable ReadTagsFile(const fs::path& File) {
  TQor_XML X(nullptr);
  X.SetFilename(File.string());
  X.SetActive(true);
  X.SelectChildren("Tag");
  TTagTable Rows;
  for (; !X.Eof(); X.Next())
    Rows.push_back({X.GetValue("tag"), X.GetValue("description"), X.GetValue("Feature"),
                    X.GetValue("guid")});
  return Rows;
}

inline TPoints Pts(std::initializer_list<std::array<double, 3>> Vertices) {
  TPoints P;
  for (const auto& V : Vertices) {
    P.Longitudes.push_back(V[0]);
    P.Latitudes.push_back(V[1]);
    P.Altitudes.push_back(V[2]);
  }
  return P;
}

}  // namespace buildtest
