// KML as other programs write it: inner rings, MultiGeometry, documents inside documents,
// prefixed KML elements and numbers in exponent form, each built into shapefiles that hold every
// ring and vertex of the file, and a log line for whatever an output cannot hold.
#include <gtest/gtest.h>

#include <shapefil.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "KmlTestHost.h"
#include "ShapesTestTools.h"
#include "scenery/uBuild.h"

using namespace kmltest;

namespace {

// The parts of every record of one shapefile, each part its vertices.
using TRecordParts = std::vector<std::vector<std::array<double, 3>>>;

std::vector<TRecordParts> ReadRecords(const fs::path& Base) {
  std::vector<TRecordParts> Records;
  SHPHandle H = SHPOpen(Base.string().c_str(), "rb");
  if (!H) return Records;
  int Count = 0, Type = 0;
  SHPGetInfo(H, &Count, &Type, nullptr, nullptr);
  for (int R = 0; R < Count; ++R) {
    SHPObject* O = SHPReadObject(H, R);
    TRecordParts Parts;
    for (int P = 0; P < O->nParts; ++P) {
      const int End = P + 1 < O->nParts ? O->panPartStart[P + 1] : O->nVertices;
      Parts.emplace_back();
      for (int V = O->panPartStart[P]; V < End; ++V) Parts.back().push_back({O->padfX[V], O->padfY[V], O->padfZ[V]});
    }
    SHPDestroyObject(O);
    Records.push_back(std::move(Parts));
  }
  SHPClose(H);
  return Records;
}

// A ring or line as its vertices, written in the plain form, then reversed when asked (a hole).
std::vector<std::array<double, 3>> Ring(std::initializer_list<std::array<double, 3>> V, bool Reversed = false) {
  std::vector<std::array<double, 3>> R(V);
  if (Reversed) std::reverse(R.begin(), R.end());
  return R;
}

const auto kOuter = Ring({{8.5, 47.3, 0}, {8.6, 47.3, 0}, {8.6, 47.4, 0}, {8.5, 47.4, 0}, {8.5, 47.3, 0}});
// The same ring wound clockwise from the same first vertex, as a polygon record's outer ring.
const auto kOuterClockwise = Ring({{8.5, 47.3, 0}, {8.5, 47.4, 0}, {8.6, 47.4, 0}, {8.6, 47.3, 0}, {8.5, 47.3, 0}});
const auto kInner = Ring({{8.52, 47.32, 0}, {8.54, 47.32, 0}, {8.54, 47.34, 0}, {8.52, 47.34, 0}, {8.52, 47.32, 0}});
const char* const kOuterText = "8.5,47.3,0 8.6,47.3,0 8.6,47.4,0 8.5,47.4,0 8.5,47.3,0";
const char* const kInnerText = "8.52,47.32,0 8.54,47.32,0 8.54,47.34,0 8.52,47.34,0 8.52,47.32,0";

std::string PolygonWithHole(const std::string& P = "") {
  return "<" + P + "Polygon><" + P + "outerBoundaryIs><" + P + "LinearRing><" + P + "coordinates>" + kOuterText + "</" + P +
         "coordinates></" + P + "LinearRing></" + P + "outerBoundaryIs><" + P + "innerBoundaryIs><" + P + "LinearRing><" + P +
         "coordinates>" + kInnerText + "</" + P + "coordinates></" + P + "LinearRing></" + P + "innerBoundaryIs></" + P +
         "Polygon>";
}

struct TWriterCase {
  const char* Shape;
  std::string Kml;  // the whole file
  std::map<std::string, std::vector<TRecordParts>> Records;  // by shapefile prefix
  std::vector<std::string> Notes;  // log lines about placemarks, in order
};

std::vector<TWriterCase> WriterCases() {
  std::vector<TWriterCase> Cases;
  // A lake with an island: a hole of its record, the outer ring wound clockwise and the island,
  // drawn counter-clockwise, kept so; a road drawn as a polygon with a hole keeps its outline as
  // drawn, and the log says the ring was left out.
  Cases.push_back({"inner ring",
                   Kml(Placemark("lake", "Lake", PolygonWithHole()) + Placemark("ring road", "Road_2Lane", PolygonWithHole())),
                   {{"HPX", {{kOuterClockwise, kInner}}}, {"RDX", {{kOuter}}}},
                   {"    Left out of ring road: an inner ring, as the output has no holes (Road)"}});
  // A point is no geometry the build reads: a tagged one is logged as a point in a MultiGeometry
  // is; a LinearRing without its Polygon too. An untagged one gets its usual line; one whose tag
  // builds nothing gets none.
  const std::string Point = "<Point><coordinates>8.54,47.37,0</coordinates></Point>";
  Cases.push_back({"Point",
                   Kml(Placemark("Zurich", "Tree", Point) + Placemark("pond", "Lake", Point) +
                       Placemark("ring", "Lake", std::string("<LinearRing><coordinates>") + kOuterText +
                                                    "</coordinates></LinearRing>") +
                       Placemark("odd", "Odd", Point) + Placemark("untagged", "Nothing", Point)),
                   {},
                   {"    Left out of Zurich: a Point, as the feature is built from Polygon and LineString "
                    "(SceneryObject_LibraryObject)",
                    "    Left out of pond: a Point, as the feature is built from Polygon (Waterpoly)",
                    "    Left out of ring: a LinearRing, as the feature is built from Polygon (Waterpoly)",
                    "    Invalid tag for untagged"}});
  // Every line of a MultiGeometry (nested ones too) is a record with the road's properties; a
  // point and a polygon cannot be roads and are logged.
  Cases.push_back({"MultiGeometry",
                   Kml(Placemark("split road", "Road_2Lane",
                                 "<MultiGeometry><LineString><coordinates>1,1,0 2,2,0</coordinates></LineString>"
                                 "<Point><coordinates>5,5,0</coordinates></Point>"
                                 "<MultiGeometry><LineString><coordinates>3,3,0 4,4,0</coordinates></LineString>" +
                                     Polygon(kOuterText) + "</MultiGeometry>"
                                 "<LineString><coordinates>6,6,0 7,7,0</coordinates></LineString></MultiGeometry>")),
                   {{"RDX",
                     {{Ring({{1, 1, 0}, {2, 2, 0}})}, {Ring({{3, 3, 0}, {4, 4, 0}})}, {Ring({{6, 6, 0}, {7, 7, 0}})}}}},
                   {"    Left out of split road: a Point in its MultiGeometry, as the feature is built from LineString (Road)",
                    "    Left out of split road: a Polygon in its MultiGeometry, as the feature is built from LineString (Road)"}});
  // A document inside the document, as layers are written, at any depth.
  Cases.push_back({"nested Document",
                   Kml("<Document><name>layer</name>" + Placemark("r1", "Road_2Lane", Line("1,1,0 2,2,0")) +
                       "<Document><Folder>" + Placemark("r2", "Road_2Lane", Line("3,3,0 4,4,0")) + "</Folder></Document></Document>"),
                   {{"RDX", {{Ring({{1, 1, 0}, {2, 2, 0}})}, {Ring({{3, 3, 0}, {4, 4, 0}})}}}},
                   {}});
  // Prefixed elements of the KML namespace, beside elements of another namespace.
  Cases.push_back({"prefixed",
                   "<?xml version=\"1.0\"?>\n<kml:kml xmlns:kml=\"http://www.opengis.net/kml/2.2\" "
                   "xmlns:gx=\"http://www.google.com/kml/ext/2.2\"><kml:Document><kml:Placemark><kml:name>r</kml:name>"
                   "<kml:description>Road_2Lane</kml:description><gx:balloonVisibility>1</gx:balloonVisibility>"
                   "<kml:LineString><kml:coordinates>1,1,0 2,2,0</kml:coordinates></kml:LineString></kml:Placemark>"
                   "</kml:Document></kml:kml>\n",
                   {{"RDX", {{Ring({{1, 1, 0}, {2, 2, 0}})}}}},
                   {}});
  // Numbers in every form a float reader takes.
  Cases.push_back({"exponent numbers",
                   Kml(Placemark("r", "Road_2Lane", Line("-1.2345678901e-05,+47.3,0 .5,4.73E1,1e1 5.,-.5,0"))),
                   {{"RDX", {{Ring({{-1.2345678901e-05, 47.3, 0}, {0.5, 47.3, 10}, {5, -0.5, 0}})}}}},
                   {}});
  // All at once: a nested document holding a prefixed MultiGeometry of a polygon with an inner
  // ring and a line the lake cannot use.
  Cases.push_back({"combination",
                   "<?xml version=\"1.0\"?>\n<k:kml xmlns:k=\"http://earth.google.com/kml/2.1\"><k:Document><k:Document>"
                   "<k:Placemark><k:name>lake</k:name><k:description>Lake</k:description><k:MultiGeometry>" +
                       PolygonWithHole("k:") +
                       "<k:LineString><k:coordinates>1,1 2,2</k:coordinates></k:LineString></k:MultiGeometry></k:Placemark>"
                       "</k:Document></k:Document></k:kml>\n",
                   {{"HPX", {{kOuterClockwise, kInner}}}},
                   {"    Left out of lake: a LineString in its MultiGeometry, as the feature is built from Polygon (Waterpoly)"}});
  return Cases;
}

}  // namespace

TEST(KmlWriters, EveryRingMemberAndVertexIsBuiltOrLogged) {
  for (const TWriterCase& C : WriterCases()) {
    SCOPED_TRACE(C.Shape);
    std::string Name = C.Shape;
    for (char& Ch : Name)
      if (Ch == ' ') Ch = '_';
    const fs::path Dir = TestFolder("writers", Name);
    const fs::path Out = Dir / "out";
    fs::create_directories(Out);
    WriteText(Dir / "w.kml", C.Kml);
    TTestBuildHost Host;
    Host.Files = {(Dir / "w.kml").string()};
    Host.Output = Out.string();
    ASSERT_EQ(RunBuild(Host), 0) << ::testing::PrintToString(Host.Log);
    std::vector<std::string> Notes;
    for (const std::string& L : Host.Log)
      if (L.rfind("    ", 0) == 0) Notes.push_back(L);
    EXPECT_EQ(Notes, C.Notes);
    for (const char* Prefix : {"HPX", "RDX", "PKX", "FLX", "EXX", "HGX", "RRX", "HLX", "STX", "UTX", "FWX"}) {
      SCOPED_TRACE(Prefix);
      const auto Expected = C.Records.find(Prefix);
      const std::vector<TRecordParts> Got = ReadRecords(Out / (std::string(Prefix) + "W"));
      if (Expected == C.Records.end()) {
        EXPECT_TRUE(Got.empty());
        continue;
      }
      ASSERT_EQ(Got.size(), Expected->second.size());
      for (size_t R = 0; R < Got.size(); ++R) {
        ASSERT_EQ(Got[R].size(), Expected->second[R].size()) << "record " << R;
        for (size_t P = 0; P < Got[R].size(); ++P) {
          ASSERT_EQ(Got[R][P].size(), Expected->second[R][P].size()) << "record " << R << " part " << P;
          for (size_t V = 0; V < Got[R][P].size(); ++V)
            for (int K = 0; K < 3; ++K)
              EXPECT_NEAR(Got[R][P][V][K], Expected->second[R][P][V][K], 1e-9)
                  << "record " << R << " part " << P << " vertex " << V;
        }
      }
    }
  }
}

// A class raster leaves a polygon's inner ring unfilled; a hole placemark still does not.
TEST(KmlWriters, ClassRasterLeavesInnerRingsUnfilled) {
  const fs::path Dir = TestFolder("writers", "raster");
  const fs::path Out = Dir / "out";
  fs::create_directories(Out);
  WriteText(Dir / "r.kml", Kml(Placemark("forest", "Forest", PolygonWithHole())));
  TTestBuildHost Host;
  Host.Files = {(Dir / "r.kml").string()};
  Host.Output = Out.string();
  ASSERT_EQ(RunBuild(Host), 0) << ::testing::PrintToString(Host.Log);
  const fs::path Tif = Out / "R_LandClass.tif";
  ASSERT_TRUE(fs::exists(Tif));
  // 0.1 degrees is 9 pixels: the island's centre (8.53, 47.33) is at x 3, y 6 from the north-west.
  EXPECT_EQ(shapestest::PixelAt(Tif, 3, 6), "255 255 255");
  EXPECT_EQ(shapestest::PixelAt(Tif, 7, 2), "12 0 0");
}

// A file whose root element is not KML is refused and counted; the next file still builds.
TEST(KmlWriters, ARootThatIsNotKmlFailsItsFile) {
  const fs::path Dir = TestFolder("writers", "not_kml");
  const fs::path Out = Dir / "out";
  fs::create_directories(Out);
  WriteText(Dir / "svg.kml", "<svg xmlns=\"http://www.w3.org/2000/svg\"><Placemark/></svg>");
  WriteText(Dir / "other.kml", "<o:kml xmlns:o=\"urn:not-kml\"><o:Document/></o:kml>");
  WriteText(Dir / "good.kml", Kml(Placemark("r", "Road_2Lane", Line("1,1 2,2"))));
  TTestBuildHost Host;
  Host.Files = {(Dir / "svg.kml").string(), (Dir / "other.kml").string(), (Dir / "good.kml").string()};
  Host.Output = Out.string();
  EXPECT_EQ(RunBuild(Host), 2);
  std::vector<std::string> Errors;
  for (const std::string& L : Host.Log)
    if (L.rfind("  *** Error: ", 0) == 0) Errors.push_back(L);
  ASSERT_EQ(Errors.size(), 2u);
  EXPECT_EQ(Errors[0], "  *** Error: " + (Dir / "svg.kml").string() +
                           " is not a KML file: its root element is <svg>, where KML has <kml> (or <Document>) in the KML namespace");
  EXPECT_NE(Errors[1].find("its root element is <o:kml>"), std::string::npos);
  EXPECT_TRUE(fs::exists(Out / "RDXGOOD.shp"));
}

// A coordinate that is no position fails its file with the placemark and the file named.
TEST(KmlWriters, ACoordinateThatIsNoPositionFailsItsFile) {
  const fs::path Dir = TestFolder("writers", "bad_number");
  const fs::path Out = Dir / "out";
  fs::create_directories(Out);
  WriteText(Dir / "bad.kml", Kml(Placemark("Forest edge", "Forest", Polygon("8.5,47.2,0 NaN,47.3,0 8.6,47.4,0 8.5,47.2,0"))));
  WriteText(Dir / "spaced.kml", Kml(Placemark("spaced", "Forest", Polygon("8.5, 47.2, 0   8.52 ,47.2,0 8.52,47.22,0 8.5,47.2,0"))));
  TTestBuildHost Host;
  Host.Files = {(Dir / "bad.kml").string(), (Dir / "spaced.kml").string()};
  Host.Output = Out.string();
  EXPECT_EQ(RunBuild(Host), 1);
  EXPECT_NE(std::find(Host.Log.begin(), Host.Log.end(),
                      "  *** Error: Placemark \"Forest edge\" in " + (Dir / "bad.kml").string() +
                          ", coordinates: vertex 2: the longitude 'NaN' is not a finite number"),
            Host.Log.end())
      << ::testing::PrintToString(Host.Log);
  EXPECT_FALSE(fs::exists(Out / "BAD_LandClass.tif"));
  // White space after a comma continues the tuple: a raster of about 0.02 degrees, 2 x 2 pixels.
  EXPECT_EQ(ReadText(Out / "SPACED_LandClass.INF").find("NorthLat = 47.22\r\nWestLon = 8.5\r\nSouthLat = 47.2\r\nEastLon = 8.52"),
            ReadText(Out / "SPACED_LandClass.INF").find("NorthLat"));
}

// A lake with islands is one record: its outer ring first, then every island in document order,
// whether the island is an inner ring of the lake's polygon (as other programs write it, any
// number of rings in a boundary) or a hole placemark after the lake, or both; each vertex as
// the file gives it, the islands reversed when "Automatically reverse" is on.
TEST(KmlWriters, OuterRingFirstThenEveryIslandInDocumentOrder) {
  const char* const Outer = "8.5,47.3,1 8.5,47.4,2 8.6,47.4,3 8.6,47.3,4 8.5,47.3,1";  // clockwise
  const char* const IslandA = "8.52,47.32,5 8.52,47.34,6 8.54,47.34,7 8.52,47.32,5";
  const char* const IslandB = "8.56,47.32,0 8.56,47.33,0 8.57,47.33,0 8.57,47.32,0 8.56,47.32,0";
  const char* const IslandC = "8.55,47.36,9 8.55,47.37,9 8.56,47.37,9 8.55,47.36,9";
  auto Vertices = [](const std::string& Text, bool Reversed) {
    std::vector<std::array<double, 3>> R;
    std::istringstream In(Text);
    for (std::string Tuple; In >> Tuple;) {
      std::array<double, 3> V{};
      std::sscanf(Tuple.c_str(), "%lf,%lf,%lf", &V[0], &V[1], &V[2]);
      R.push_back(V);
    }
    if (Reversed) std::reverse(R.begin(), R.end());
    return R;
  };
  auto Ring = [](const char* Coords) {
    return std::string("<LinearRing><coordinates>") + Coords + "</coordinates></LinearRing>";
  };
  auto LakePolygon = [&](const std::string& Inner) {
    return "<Polygon><outerBoundaryIs>" + Ring(Outer) + "</outerBoundaryIs>" + Inner + "</Polygon>";
  };
  auto Inner = [&](const std::string& Rings) { return "<innerBoundaryIs>" + Rings + "</innerBoundaryIs>"; };
  auto Hole = [&](const char* Name, const char* Coords) { return Placemark(Name, "PolygonHole", Polygon(Coords)); };
  struct TCase {
    const char* Name;
    std::string Body;
    std::vector<const char*> Islands;  // in the order the record must hold them
  };
  const TCase Cases[] = {
      {"inner_ring", Placemark("lake", "Lake", LakePolygon(Inner(Ring(IslandA)))), {IslandA}},
      {"hole_placemark", Placemark("lake", "Lake", LakePolygon("")) + Hole("a", IslandA), {IslandA}},
      {"ring_then_placemarks",
       Hole("before", IslandC) + Placemark("lake", "Lake", LakePolygon(Inner(Ring(IslandA)))) + Hole("b", IslandB) +
           Hole("c", IslandC),
       {IslandA, IslandB, IslandC}},
      {"rings_in_boundaries",
       Placemark("lake", "Lake", LakePolygon(Inner(Ring(IslandA) + Ring(IslandB)) + Inner(Ring(IslandC)))),
       {IslandA, IslandB, IslandC}},
  };
  for (const bool Reverse : {true, false})
    for (const TCase& C : Cases) {
      SCOPED_TRACE(std::string(C.Name) + (Reverse ? " reversed" : " as drawn"));
      const fs::path Dir = TestFolder("islands", std::string(C.Name) + (Reverse ? "_reversed" : "_as_drawn"));
      const fs::path Out = Dir / "out";
      fs::create_directories(Out);
      WriteText(Dir / "lake.kml", Kml("<Folder><name>water</name>" + C.Body + "</Folder>"));
      TTestBuildHost Host;
      Host.Files = {(Dir / "lake.kml").string()};
      Host.Output = Out.string();
      Host.Reverse = Reverse;
      ASSERT_EQ(RunBuild(Host), 0) << ::testing::PrintToString(Host.Log);
      TRecordParts Expected = {Vertices(Outer, false)};
      for (const char* Island : C.Islands) Expected.push_back(Vertices(Island, Reverse));
      const std::vector<TRecordParts> Records = ReadRecords(Out / "HPXLAKE");
      ASSERT_EQ(Records.size(), 1u);
      EXPECT_EQ(Records[0], Expected);
      // GDAL reads the parts by their orientation: a lake drawn clockwise with islands drawn
      // the same way and reversed is the lake with its islands as holes, outer ring first.
      if (Reverse) {
        const std::string Ogr = ToolOutput({"ogrinfo", "-ro", "-al", "-q", (Out / "HPXLAKE.shp").string()});
        const size_t At = Ogr.find("POLYGON Z ((8.5 47.3 1,8.5 47.4 2,8.6 47.4 3,8.6 47.3 4,8.5 47.3 1),(");
        EXPECT_NE(At, std::string::npos) << Ogr;
        EXPECT_EQ(shapestest::ValuesAfter(Ogr, "),(").size(), C.Islands.size()) << Ogr;
      }
    }
}

namespace {

// The vertices of a KML coordinate text; a missing altitude reads as 0.
std::vector<std::array<double, 3>> RingFromText(const std::string& Text) {
  std::vector<std::array<double, 3>> R;
  std::istringstream In(Text);
  for (std::string Tuple; In >> Tuple;) {
    std::array<double, 3> V{};
    std::sscanf(Tuple.c_str(), "%lf,%lf,%lf", &V[0], &V[1], &V[2]);
    R.push_back(V);
  }
  return R;
}

// The ring with its first vertex repeated at the end, as a closed ring.
std::vector<std::array<double, 3>> WithClosingVertex(std::vector<std::array<double, 3>> R) {
  R.push_back(R.front());
  return R;
}

// The ring run the other way from the same first vertex.
std::vector<std::array<double, 3>> RunBackwardsFromFirst(std::vector<std::array<double, 3>> R) {
  if (R.size() > 2) std::reverse(R.begin() + 1, R.end() - 1);
  return R;
}

// The signed area of a part by the shoelace formula, x = longitude and y = latitude: below 0 for
// a clockwise ring (an outer ring of the shapefile format), above 0 for a counter-clockwise one
// (a hole).
double ShoelaceArea(const std::vector<std::array<double, 3>>& P) {
  double Sum = 0;
  for (size_t I = 0; I < P.size(); ++I) {
    const auto& A = P[I];
    const auto& B = P[(I + 1) % P.size()];
    Sum += A[0] * B[1] - B[0] * A[1];
  }
  return Sum / 2;
}

std::string LinearRingElement(const std::string& Coords) {
  return "<LinearRing><coordinates>" + Coords + "</coordinates></LinearRing>";
}

// A Polygon of an outer ring and inner boundaries, each holding the LinearRing elements given.
std::string PolygonElement(const std::string& Outer, const std::vector<std::string>& InnerBoundaries = {}) {
  std::string S = "<Polygon><outerBoundaryIs>" + LinearRingElement(Outer) + "</outerBoundaryIs>";
  for (const std::string& B : InnerBoundaries) S += "<innerBoundaryIs>" + B + "</innerBoundaryIs>";
  return S + "</Polygon>";
}

// What GDAL reads of a shapefile: its whole output (warnings included) and the geometry of
// every feature as well-known text.
struct TOgrPolygonReading {
  std::string Output;
  std::vector<std::string> Geometries;
};

TOgrPolygonReading ReadWithOgr(const fs::path& Shp) {
  TOgrPolygonReading R;
  R.Output = ToolOutput({"ogrinfo", "-ro", "-al", "-q", Shp.string()});
  std::istringstream In(R.Output);
  for (std::string Line; std::getline(In, Line);) {
    const size_t Start = Line.find_first_not_of(' ');
    if (Start == std::string::npos) continue;
    for (const char* Kind : {"POLYGON", "MULTIPOLYGON", "GEOMETRYCOLLECTION", "LINESTRING", "MULTILINESTRING", "POINT"})
      if (Line.compare(Start, std::strlen(Kind), Kind) == 0 && Line[Start + std::strlen(Kind)] == ' ') {
        R.Geometries.push_back(Line.substr(Start));
        break;
      }
  }
  return R;
}

// The number of rings of a polygon's well-known text.
size_t WktRingCount(const std::string& Wkt) { return shapestest::ValuesAfter(Wkt, "),(").size() + 1; }

// GDAL reads every record of the polygon shapefile as one polygon of as many rings as the record
// has parts (its outer ring and all its holes), without a warning.
void ExpectOnePolygonPerRecord(const fs::path& Shp, const std::vector<TRecordParts>& Records) {
  const TOgrPolygonReading Ogr = ReadWithOgr(Shp);
  EXPECT_EQ(Ogr.Output.find("Warning"), std::string::npos) << Ogr.Output;
  EXPECT_EQ(Ogr.Output.find("ERROR"), std::string::npos) << Ogr.Output;
  ASSERT_EQ(Ogr.Geometries.size(), Records.size()) << Ogr.Output;
  for (size_t R = 0; R < Records.size(); ++R) {
    EXPECT_EQ(Ogr.Geometries[R].rfind("POLYGON Z ((", 0), 0u) << "record " << R << ": " << Ogr.Geometries[R];
    EXPECT_EQ(WktRingCount(Ogr.Geometries[R]), Records[R].size()) << "record " << R << ": " << Ogr.Geometries[R];
  }
}

// Builds the KML text Body in a folder of its own under Group/Name with "Automatically reverse"
// on or off; the log lines about placemarks come back in Notes.
fs::path BuildFolderBody(const std::string& Group, const std::string& Name, const std::string& Body, bool Reverse,
                         std::vector<std::string>& Notes) {
  const fs::path Dir = TestFolder(Group, Name + (Reverse ? "_reversed" : "_as_drawn"));
  const fs::path Out = Dir / "out";
  fs::create_directories(Out);
  WriteText(Dir / "lake.kml", Kml("<Folder><name>water</name>" + Body + "</Folder>"));
  TTestBuildHost Host;
  Host.Files = {(Dir / "lake.kml").string()};
  Host.Output = Out.string();
  Host.Reverse = Reverse;
  EXPECT_EQ(RunBuild(Host), 0) << ::testing::PrintToString(Host.Log);
  Notes.clear();
  for (const std::string& L : Host.Log)
    if (L.rfind("    ", 0) == 0) Notes.push_back(L);
  return Out;
}

}  // namespace

// With "Automatically reverse" every polygon record is wound as the shapefile format defines it,
// whatever way the KML draws its rings: the outer ring clockwise, every hole (inner ring or hole
// placemark) counter-clockwise, a ring that winds the other way run backwards from its first
// vertex; GDAL then reads each record as one polygon with all its holes. Without the option
// every ring keeps its vertex order as drawn.
TEST(KmlWriters, HolesWindAgainstTheirOuterRing) {
  // A lake and its islands, each ring in both windings from the same first vertex.
  const std::string OuterCw = "8.5,47.3,1 8.5,47.4,2 8.6,47.4,3 8.6,47.3,4 8.5,47.3,1";
  const std::string OuterCcw = "8.5,47.3,1 8.6,47.3,4 8.6,47.4,3 8.5,47.4,2 8.5,47.3,1";
  const std::string ACw = "8.52,47.32,5 8.52,47.34,6 8.54,47.34,7 8.52,47.32,5";
  const std::string ACcw = "8.52,47.32,5 8.54,47.34,7 8.52,47.34,6 8.52,47.32,5";
  const std::string BCw = "8.56,47.32,0 8.56,47.33,0 8.57,47.33,0 8.57,47.32,0 8.56,47.32,0";
  const std::string BCcw = "8.56,47.32,0 8.57,47.32,0 8.57,47.33,0 8.56,47.33,0 8.56,47.32,0";
  // A second lake east of it, with its islands.
  const std::string FarCw = "8.7,47.3 8.7,47.4 8.8,47.4 8.8,47.3 8.7,47.3";
  const std::string FarACw = "8.72,47.32 8.72,47.34 8.74,47.34 8.72,47.32";
  const std::string FarBCcw = "8.76,47.32 8.77,47.32 8.77,47.33 8.76,47.32";
  const std::string FarCCw = "8.75,47.36 8.75,47.37 8.76,47.37 8.75,47.36";
  auto Lake = [](const std::string& Geometry) { return Placemark("lake", "Lake", Geometry); };
  auto Hole = [](const char* Name, const std::string& Coords) { return Placemark(Name, "PolygonHole", Polygon(Coords)); };
  struct TCase {
    const char* Name;
    std::string Body;
    std::vector<std::vector<std::string>> Records;  // the rings of each record as drawn
  };
  const TCase Cases[] = {
      {"drawn_clockwise", Lake(PolygonElement(OuterCw, {LinearRingElement(ACw)})), {{OuterCw, ACw}}},
      {"drawn_counter_clockwise", Lake(PolygonElement(OuterCcw, {LinearRingElement(ACcw)})), {{OuterCcw, ACcw}}},
      {"gis_outer_counter_clockwise_two_islands_in_one_boundary",
       Lake(PolygonElement(OuterCcw, {LinearRingElement(ACw) + LinearRingElement(BCw)})),
       {{OuterCcw, ACw, BCw}}},
      {"gis_outer_clockwise_two_islands_in_one_boundary",
       Lake(PolygonElement(OuterCw, {LinearRingElement(ACcw) + LinearRingElement(BCcw)})),
       {{OuterCw, ACcw, BCcw}}},
      {"hole_placemarks", Lake(PolygonElement(OuterCcw)) + Hole("a", ACcw) + Hole("b", BCw), {{OuterCcw, ACcw, BCw}}},
      {"inner_ring_and_hole_placemark", Lake(PolygonElement(OuterCw, {LinearRingElement(ACcw)})) + Hole("b", BCw),
       {{OuterCw, ACcw, BCw}}},
      {"multigeometry_of_polygons_with_holes",
       Lake("<MultiGeometry>" + PolygonElement(OuterCcw, {LinearRingElement(ACcw)}) +
            PolygonElement(FarCw, {LinearRingElement(FarACw), LinearRingElement(FarBCcw)}) + "</MultiGeometry>") +
           Hole("c", FarCCw),
       {{OuterCcw, ACcw}, {FarCw, FarACw, FarBCcw, FarCCw}}},
  };
  for (const bool Reverse : {true, false})
    for (const TCase& C : Cases) {
      SCOPED_TRACE(std::string(C.Name) + (Reverse ? " reversed" : " as drawn"));
      std::vector<std::string> Notes;
      const fs::path Out = BuildFolderBody("winding", C.Name, C.Body, Reverse, Notes);
      EXPECT_EQ(Notes, std::vector<std::string>{});
      const std::vector<TRecordParts> Records = ReadRecords(Out / "HPXLAKE");
      ASSERT_EQ(Records.size(), C.Records.size());
      for (size_t R = 0; R < Records.size(); ++R) {
        ASSERT_EQ(Records[R].size(), C.Records[R].size()) << "record " << R;
        for (size_t P = 0; P < Records[R].size(); ++P) {
          const auto& Got = Records[R][P];
          const auto Drawn = RingFromText(C.Records[R][P]);
          if (!Reverse) {
            EXPECT_EQ(Got, Drawn) << "record " << R << " part " << P;
            continue;
          }
          EXPECT_TRUE(Got == Drawn || Got == RunBackwardsFromFirst(Drawn)) << "record " << R << " part " << P;
          if (P == 0) EXPECT_LT(ShoelaceArea(Got), 0) << "record " << R << ": the outer ring winds counter-clockwise";
          else EXPECT_GT(ShoelaceArea(Got), 0) << "record " << R << " part " << P << ": the hole winds clockwise";
        }
      }
      if (Reverse) ExpectOnePolygonPerRecord(Out / "HPXLAKE.shp", Records);
    }
}

// A ring whose last vertex is not its first goes into a polygon record closed, its first vertex
// (with its altitude) repeated at the end, with or without "Automatically reverse", and the log
// names each placemark with open rings once. A polygon built as a line (a road) stays open.
TEST(KmlWriters, OpenRingsAreWrittenClosedWithOneLineAPlacemark) {
  const std::string LakeOuter = "8.5,47.3,1 8.5,47.4,2 8.6,47.4,3 8.6,47.3,4";
  const std::string LakeInner = "8.52,47.32,5 8.54,47.32,6 8.54,47.34,7";
  const std::string HoleRing = "8.56,47.32 8.57,47.32 8.57,47.33";  // no altitudes
  const std::string ClosedRing = "8.7,47.3 8.7,47.4 8.8,47.4 8.8,47.3 8.7,47.3";
  const std::string Shore = "8.9,47.3,3 8.9,47.4,3 9.0,47.4,3";
  const std::string TwinA = "9.1,47.3 9.1,47.4 9.2,47.4", TwinB = "9.3,47.3 9.3,47.4 9.4,47.4";
  const std::string RoadRing = "8.5,47.5 8.6,47.5 8.6,47.6";
  const std::string Body =
      Placemark("open lake", "Lake", PolygonElement(LakeOuter, {LinearRingElement(LakeInner)})) +
      Placemark("open hole", "PolygonHole", Polygon(HoleRing)) + Placemark("closed lake", "Lake", Polygon(ClosedRing)) +
      Placemark("shore lake", "Lake", Line(Shore)) +
      Placemark("twin lakes", "Lake", "<MultiGeometry>" + Polygon(TwinA) + Polygon(TwinB) + "</MultiGeometry>") +
      Placemark("open road", "Road_2Lane", Polygon(RoadRing));
  const std::vector<TRecordParts> Expected = {
      {WithClosingVertex(RingFromText(LakeOuter)), WithClosingVertex(RingFromText(LakeInner)), WithClosingVertex(RingFromText(HoleRing))},
      {RingFromText(ClosedRing)},
      {WithClosingVertex(RingFromText(Shore))},
      {WithClosingVertex(RingFromText(TwinA))},
      {WithClosingVertex(RingFromText(TwinB))}};
  for (const bool Reverse : {true, false}) {
    SCOPED_TRACE(Reverse ? "reversed" : "as drawn");
    std::vector<std::string> Notes;
    const fs::path Out = BuildFolderBody("open_rings", "lakes", Body, Reverse, Notes);
    EXPECT_EQ(Notes, (std::vector<std::string>{"    Closed 2 open rings of open lake", "    Closed the open ring of open hole",
                                               "    Closed the open ring of shore lake",
                                               "    Closed 2 open rings of twin lakes"}));
    // Every ring is wound as the format wants already, so both ways give the same records.
    EXPECT_EQ(ReadRecords(Out / "HPXLAKE"), Expected);
    ExpectOnePolygonPerRecord(Out / "HPXLAKE.shp", Expected);
    EXPECT_EQ(ReadRecords(Out / "RDXLAKE"), std::vector<TRecordParts>{{RingFromText(RoadRing)}});
  }
}

// Rings that enclose nothing: a hole of fewer than three vertices is no ring a polygon record may
// hold (GDAL takes the record for something else than a polygon), so it is left out with a log
// line; so is an outer ring without area (its vertices on one line), and the polygon with it, its
// hole placemark too (which would otherwise attach to the polygon before it).
TEST(KmlWriters, RingsThatEncloseNothing) {
  const std::string OuterCcw = "8.5,47.3,1 8.6,47.3,4 8.6,47.4,3 8.5,47.4,2 8.5,47.3,1";
  const std::string ACw = "8.52,47.32,5 8.52,47.34,6 8.54,47.34,7 8.52,47.32,5";
  const std::string Flat = "8.7,47.3 8.8,47.4 8.9,47.5 8.7,47.3";
  const std::string Body =
      Placemark("lake", "Lake", PolygonElement(OuterCcw, {LinearRingElement("8.52,47.32 8.53,47.33") + LinearRingElement(ACw)})) +
      Placemark("dot", "PolygonHole", Polygon("8.55,47.35")) +
      Placemark("dash", "PolygonHole", Polygon("8.55,47.35 8.56,47.36 8.55,47.35")) +
      Placemark("flat", "Lake", Polygon(Flat)) + Placemark("flat hole", "PolygonHole", Polygon("8.8,47.4 8.85,47.45 8.8,47.4 8.8,47.4"));
  std::vector<std::string> Notes;
  const fs::path Out = BuildFolderBody("enclose_nothing", "lakes", Body, true, Notes);
  EXPECT_EQ(Notes, (std::vector<std::string>{
                       "    Left out of lake: an inner ring of fewer than 3 vertices, which encloses nothing (Waterpoly)",
                       "    Left out of dot: a hole of fewer than 3 vertices, which encloses nothing (PolygonHole)",
                       "    Left out of dash: a hole of fewer than 3 vertices, which encloses nothing (PolygonHole)",
                       "    Left out of flat: a Polygon without area, which encloses nothing (Waterpoly)",
                       "    Left out of flat hole: a hole of \"flat\", which is left out (PolygonHole)"}));
  const std::vector<TRecordParts> Records = ReadRecords(Out / "HPXLAKE");
  const std::vector<TRecordParts> Expected = {{RunBackwardsFromFirst(RingFromText(OuterCcw)), RunBackwardsFromFirst(RingFromText(ACw))}};
  EXPECT_EQ(Records, Expected);
  ExpectOnePolygonPerRecord(Out / "HPXLAKE.shp", Expected);
  EXPECT_EQ(shapestest::OgrInvalidRecords(Out / "HPXLAKE.shp"), std::vector<std::string>{});
}

// Every shape an output cannot hold is left out with one log line, whatever output it was meant
// for, and the placemarks beside it are built: polygon records get rings of three corners or more
// with an area, line records two vertices or more at two places at least, the scenery file and
// the class rasters no shape without a vertex or an area. The build reports no error.
TEST(KmlWriters, ShapesTheOutputsCannotHoldAreLeftOut) {
  const std::string Square = "8.5,47.3 8.6,47.3 8.6,47.4 8.5,47.4 8.5,47.3";
  const std::string Island = "8.52,47.32 8.54,47.32 8.54,47.34 8.52,47.32";
  struct Case {
    const char* Name;
    const char* Tag;
    std::string Geometry;
    const char* Note;  // nullptr: built
  };
  const Case Cases[] = {
      {"lake dot", "Lake", Polygon("8.5,47.2,0"), "a Polygon of fewer than 3 vertices, which encloses nothing (Waterpoly)"},
      {"lake dash", "Lake", Polygon("8.5,47.2 8.6,47.2"), "a Polygon of fewer than 3 vertices, which encloses nothing (Waterpoly)"},
      {"lake there and back", "Lake", Polygon("8.5,47.2 8.6,47.2 8.5,47.2"),
       "a Polygon of fewer than 3 vertices, which encloses nothing (Waterpoly)"},
      {"lake on a line", "Lake", Polygon("8.5,47.2 8.6,47.3 8.7,47.4"), "a Polygon without area, which encloses nothing (Waterpoly)"},
      {"lake of one place", "Lake", Polygon("8.5,47.2,1 8.5,47.2,2 8.5,47.2,3 8.5,47.2,1"),
       "a Polygon without area, which encloses nothing (Waterpoly)"},
      {"lake without coordinates", "Lake", Polygon(""), "a Polygon without coordinates (Waterpoly)"},
      {"hole of nothing", "PolygonHole", Polygon(Island), "a hole of \"lake without coordinates\", which is left out (PolygonHole)"},
      {"lake", "Lake", PolygonElement(Square, {LinearRingElement("8.55,47.35 8.55,47.35 8.55,47.35 8.55,47.35") +
                                               LinearRingElement(Island)}),
       "an inner ring without area, which encloses nothing (Waterpoly)"},
      {"hole of one place", "PolygonHole", Polygon("8.57,47.37 8.57,47.37 8.57,47.37"),
       "a hole of fewer than 3 vertices, which encloses nothing (PolygonHole)"},
      {"hole on a line", "PolygonHole", Polygon("8.51,47.31 8.52,47.32 8.53,47.33 8.51,47.31"),
       "a hole without area, which encloses nothing (PolygonHole)"},
      {"hole", "PolygonHole", Polygon("8.56,47.36 8.58,47.36 8.58,47.38 8.56,47.36"), nullptr},
      {"split lake", "Lake", "<MultiGeometry>" + Polygon("8.7,47.3") + Polygon(Square) + "</MultiGeometry>",
       "a Polygon of fewer than 3 vertices, which encloses nothing (Waterpoly)"},
      {"road dot", "Road_2Lane", Line("8.5,47.2"), "a LineString of fewer than 2 vertices, which has no length (Road)"},
      {"road standing still", "Road_2Lane", Line("8.5,47.2,0 8.5,47.2,10"),
       "a LineString whose vertices all lie at one place, which has no length (Road)"},
      {"road without coordinates", "Road_2Lane", Line(""), "a LineString without coordinates (Road)"},
      {"ring road dot", "Road_2Lane", Polygon("8.5,47.2"), "a Polygon of fewer than 2 vertices, which has no length (Road)"},
      {"road", "Road_2Lane", Line("8.5,47.2 8.6,47.3"), nullptr},
      {"road there and back", "Road_2Lane", Line("8.5,47.2 8.6,47.3 8.5,47.2"), nullptr},
      {"two-way dot", "Freeway", Line("8.5,47.2"), "a LineString of fewer than 2 vertices, which has no length (FreewayTraffic)"},
      {"exclusion without coordinates", "Exclude", Polygon(""), "a Polygon without coordinates (ExclusionRectangle)"},
      {"exclusion", "Exclude", Polygon(Square), nullptr},
      {"tree without coordinates", "Tree", Line(""), "a LineString without coordinates (SceneryObject_LibraryObject)"},
      {"tree", "Tree", Line("8.5,47.2"), nullptr},
      {"forest on a line", "Forest", Polygon("8.0,47.0 8.5,47.5 9.0,48.0 8.0,47.0"),
       "a Polygon without area, which encloses nothing (LandClass)"},
      {"forest", "Forest", Polygon(Square), nullptr},
      {"swamp dot", "Swamp", Polygon("8.5,47.2"), "a Polygon of fewer than 3 vertices, which encloses nothing (WaterClass)"},
  };
  std::string Body;
  std::vector<std::string> Expected;
  for (const Case& C : Cases) {
    Body += Placemark(C.Name, C.Tag, C.Geometry);
    if (C.Note) Expected.push_back(std::string("    Left out of ") + C.Name + ": " + C.Note);
  }
  std::vector<std::string> Notes;
  const fs::path Out = BuildFolderBody("left_out", "shapes", Body, true, Notes);
  EXPECT_EQ(Notes, Expected);
  // The lake with its island and the hole placemark, and the square of the split lake; the two roads.
  const std::vector<TRecordParts> Lakes = ReadRecords(Out / "HPXLAKE");
  ASSERT_EQ(Lakes.size(), 2u);
  EXPECT_EQ(Lakes[0].size(), 3u);
  EXPECT_EQ(Lakes[1].size(), 1u);
  for (const TRecordParts& Record : Lakes)
    for (const auto& Part : Record) {
      EXPECT_GE(Part.size(), 4u);
      EXPECT_NE(ShoelaceArea(Part), 0);
    }
  EXPECT_EQ(ReadRecords(Out / "RDXLAKE").size(), 2u);
  for (const char* Shp : {"HPXLAKE.shp", "RDXLAKE.shp"}) {
    SCOPED_TRACE(Shp);
    EXPECT_EQ(shapestest::OgrInvalidRecords(Out / Shp), std::vector<std::string>{});
  }
  EXPECT_FALSE(fs::exists(Out / "FWXLAKE.shp"));
  // One rectangle and one object; one land-class raster, spanning the forest that has an area.
  const std::string Scenery = ReadText(Out / "LAKE_Scenery.XML");
  EXPECT_EQ(shapestest::ValuesAfter(Scenery, "<ExclusionRectangle").size(), 1u);
  EXPECT_EQ(shapestest::ValuesAfter(Scenery, "<SceneryObject").size(), 1u);
  EXPECT_NE(Scenery.find("latitudeMinimum=\"47.3\""), std::string::npos) << Scenery;
  EXPECT_NE(ReadText(Out / "LAKE_LandClass.INF").find("NorthLat = 47.4\r\nWestLon = 8.5\r\nSouthLat = 47.3\r\nEastLon = 8.6"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(Out / "LAKE_WaterClass.INF"));
  EXPECT_FALSE(fs::exists(Out / "LAKE_WaterClass.tif"));
}

// KML as GIS programs write it (GDAL's KML and LIBKML drivers, from polygons wound either way:
// a country with an enclave and a lake as holes, the enclave itself, islands of which one has a
// lagoon), tagged through the tags file as the headless build takes it: every record reads back
// as one polygon with all its holes, each ring closed and wound as the format defines.
TEST(KmlWriters, GisWrittenCountriesReadBackWithTheirHoles) {
  const fs::path Data = fs::path(BX_SOURCE_DIR) / "tests" / "scenery" / "data" / "gis";
  for (const char* Fixture : {"countries_kml_driver", "countries_libkml_driver_cw"}) {
    SCOPED_TRACE(Fixture);
    const fs::path Dir = TestFolder("gis", Fixture);
    const fs::path Out = Dir / "out";
    fs::create_directories(Out);
    fs::copy_file(Data / (std::string(Fixture) + ".kml"), Dir / "countries.kml");
    TTestBuildHost Host;
    Host.TagRows = ReadTagFile((fs::path(BX_SOURCE_DIR) / "samples" / "brelvox_tags.xml").string());
    Host.Files = {(Dir / "countries.kml").string()};
    Host.Output = Out.string();
    ASSERT_EQ(RunBuild(Host), 0) << ::testing::PrintToString(Host.Log);
    for (const std::string& L : Host.Log) EXPECT_NE(L.rfind("    ", 0), 0u) << L;
    const std::vector<TRecordParts> Records = ReadRecords(Out / "HPXCOUNTRIES");
    // The country with its enclave and lake, the enclave, the islands (the first with a lagoon).
    const std::vector<std::vector<size_t>> Sizes = {{8, 5, 5}, {5}, {5, 5}, {5}};
    ASSERT_EQ(Records.size(), Sizes.size());
    for (size_t R = 0; R < Records.size(); ++R) {
      ASSERT_EQ(Records[R].size(), Sizes[R].size()) << "record " << R;
      for (size_t P = 0; P < Records[R].size(); ++P) {
        EXPECT_EQ(Records[R][P].size(), Sizes[R][P]) << "record " << R << " part " << P;
        EXPECT_EQ(Records[R][P].front(), Records[R][P].back()) << "record " << R << " part " << P;
        if (P == 0) EXPECT_LT(ShoelaceArea(Records[R][P]), 0) << "record " << R;
        else EXPECT_GT(ShoelaceArea(Records[R][P]), 0) << "record " << R << " part " << P;
      }
    }
    ExpectOnePolygonPerRecord(Out / "HPXCOUNTRIES.shp", Records);
  }
}
