// KML as other programs write it: inner rings, MultiGeometry, documents inside documents,
// prefixed KML elements and numbers in exponent form, each built into shapefiles that hold every
// ring and vertex of the file, and a log line for whatever an output cannot hold.
#include <gtest/gtest.h>

#include <shapefil.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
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
  const auto Hole = Ring({{8.52, 47.32, 0}, {8.54, 47.32, 0}, {8.54, 47.34, 0}, {8.52, 47.34, 0}, {8.52, 47.32, 0}}, true);
  std::vector<TWriterCase> Cases;
  // A lake with an island: a hole of its record, reversed as hole placemarks are; a road drawn
  // as a polygon with a hole keeps its outline, and the log says the ring was left out.
  Cases.push_back({"inner ring",
                   Kml(Placemark("lake", "Lake", PolygonWithHole()) + Placemark("ring road", "Road_2Lane", PolygonWithHole())),
                   {{"HPX", {{kOuter, Hole}}}, {"RDX", {{kOuter}}}},
                   {"    Left out of ring road: an inner ring, as the output has no holes (Road)"}});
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
                   {{"HPX", {{kOuter, Hole}}}},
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
