// A whole build (the sample project and a file with every vector type and both class rasters),
// every output read back with the independent tools: ogrinfo, shpdump and dbfdump for the
// shapefiles, xmllint for the XML files, tiffinfo and gdallocationinfo for the rasters, and the
// batch file's own gdal_translate lines run with Debian's GDAL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "ShapesTestTools.h"
#include "scenery/uBuild.h"
#include "scenery/uBuildClassRasters.h"
#include "platform/rtl/Processes.h"
#include "qor/uQor_XML.h"

using namespace shapestest;

namespace {

const fs::path cSamples = fs::path(BX_SOURCE_DIR) / "samples";

// A clockwise rectangle as KML coordinates.
std::string RectCoords(double W, double S, double E, double N) {
  char B[512];
  std::snprintf(B, sizeof B, "%.10f,%.10f,0 %.10f,%.10f,0 %.10f,%.10f,0 %.10f,%.10f,0 %.10f,%.10f,0", W, S, W, N, E, N,
                E, S, W, S);
  return B;
}

// One placemark of every vector type, a water polygon with a hole, a two-way freeway, and a
// land-class and a water-class polygon (the latter with a hole, which the raster ignores).
std::string CoverageKml() {
  const double C = cClassRasterCellSize;
  std::string B;
  B += Placemark("airport", "AirportBoundary", Polygon(RectCoords(10, 50, 10.01, 50.01)));
  B += Placemark("exclusion", "ExclusionPoly", Polygon(RectCoords(10.02, 50, 10.03, 50.01)));
  B += Placemark("park", "OldPark", Polygon(RectCoords(10.04, 50, 10.05, 50.01)));
  B += Placemark("rail", "Railway", Line("10,50.02,0 10.01,50.02,0 10.02,50.03,0"));
  B += Placemark("road", "Road_2Lane", Line("10,50.03,0 10.01,50.03,0"));
  B += Placemark("shore", "Shore", Line("10,50.04,0 10.01,50.04,0 10.01,50.05,0 10.02,50.05,0"));
  B += Placemark("stream", "Creek", Line("10,50.06,0 10.01,50.06,0"));
  B += Placemark("freeway", "Freeway\nNumberOfLanes=4\nTrafficDirection=B", Line("10,50.07,0 10.01,50.07,0 10.02,50.08,0"));
  B += Placemark("power", "PowerLine", Line("10,50.09,0 10.01,50.09,0 10.02,50.09,0"));
  B += Placemark("lake", "Lake\nSlopeX=2\nSlopeY=1", Polygon(RectCoords(10.1, 50.1, 10.2, 50.2)));
  B += Placemark("island", "PolygonHole", Polygon(RectCoords(10.12, 50.12, 10.13, 50.13)));
  B += Placemark("gps", "GpsWater", Polygon(RectCoords(10.3, 50.1, 10.31, 50.11)));
  B += Placemark("forest", "Forest", Polygon(RectCoords(11, 51, 11 + 10 * C, 51 + 5 * C)));
  B += Placemark("marsh", "Marsh", Polygon(RectCoords(12, 52, 12 + 20 * C, 52 + 20 * C)));
  B += Placemark("dry", "PolygonHole", Polygon(RectCoords(12 + 5 * C, 52 + 5 * C, 12 + 10 * C, 52 + 10 * C)));
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n" +
         B + "</Document>\n</kml>\n";
}

// What each prefix's shapefile must be: geometry as ogrinfo names it and the table's fields.
const std::map<std::string, std::pair<std::string, std::string>> cSetKinds = {
    {"FLX", {"3D Polygon", "Guid Uuid"}},
    {"EXX", {"3D Polygon", "Guid Uuid"}},
    {"PKX", {"3D Polygon", "Guid Uuid"}},
    {"RRX", {"3D Line String", "Guid Uuid"}},
    {"RDX", {"3D Line String", "Guid Uuid"}},
    {"HLX", {"3D Line String", "Guid Uuid"}},
    {"STX", {"3D Line String", "Guid Uuid"}},
    {"FWX", {"3D Line String", "NumberOfLa TrafficDir Uuid"}},
    {"UTX", {"3D Line String", "Guid Uuid"}},
    {"HPX", {"3D Polygon", "SlopeX SlopeY Guid Uuid"}},
    {"HGX", {"3D Polygon", "Uuid"}},
};

// The coverage file's sets: records, then parts and vertices per record as shpdump lists them.
struct TSetExpectation {
  int Records;
  std::vector<std::string> Parts, Vertices;
};
const std::map<std::string, TSetExpectation> cCoverageSets = {
    {"FLX", {1, {"1"}, {"5"}}},          {"EXX", {1, {"1"}, {"5"}}},
    {"PKX", {1, {"1"}, {"5"}}},          {"RRX", {1, {"1"}, {"3"}}},
    {"RDX", {1, {"1"}, {"2"}}},          {"HLX", {1, {"1"}, {"4"}}},
    {"STX", {1, {"1"}, {"2"}}},          {"FWX", {2, {"1", "1"}, {"3", "3"}}},
    {"UTX", {1, {"1"}, {"3"}}},          {"HPX", {1, {"2"}, {"10"}}},
    {"HGX", {1, {"1"}, {"5"}}},
};

std::map<std::string, double> ReadInfBounds(const fs::path& Inf) {
  std::map<std::string, double> B;
  std::istringstream Lines(ReadText(Inf));
  for (std::string L; std::getline(Lines, L);) {
    size_t Eq = L.find(" = ");
    if (Eq == std::string::npos) continue;
    std::string Key = L.substr(0, Eq);
    if (Key == "NorthLat" || Key == "WestLon" || Key == "SouthLat" || Key == "EastLon") B[Key] = std::stod(L.substr(Eq + 3));
  }
  return B;
}

std::pair<double, double> Corner(const std::string& Info, const std::string& Name) {
  size_t At = Info.find(Name);
  if (At == std::string::npos) return {NAN, NAN};
  size_t Open = Info.find('(', At);
  return {std::stod(Info.substr(Open + 1)), std::stod(Info.substr(Info.find(',', Open) + 1))};
}

}  // namespace

TEST(BuildOutputs, EveryOutputOfAProjectPassesTheIndependentTools) {
  fs::path Dir = ShapesFolder("whole_build");
  fs::path OutDir = Dir / "out";
  fs::create_directories(OutDir);
  WriteText(Dir / "Coverage.kml", CoverageKml());

  TShapesTestHost Host;
  Host.Output = OutDir.string();
  Host.TagRows = ReadTagsFile(cSamples / "brelvox_tags.xml");
  for (TTagRow R : {TagRow("ExclusionPoly", "Exclusion", "{C0000000-0000-0000-0000-000000000001}"),
                    TagRow("OldPark", "Park", "{C0000000-0000-0000-0000-000000000002}"),
                    TagRow("Shore", "Shoreline", "{C0000000-0000-0000-0000-000000000003}"),
                    TagRow("Creek", "Stream", "{C0000000-0000-0000-0000-000000000004}"),
                    TagRow("PowerLine", "Utility", "{C0000000-0000-0000-0000-000000000005}"),
                    TagRow("GpsWater", "WaterpolyGPS", "{C0000000-0000-0000-0000-000000000006}")})
    Host.TagRows.push_back(R);
  Host.Files = {(cSamples / "project" / "Lakeside.kml").string(), (cSamples / "project" / "Airfield.kml").string(),
                (Dir / "Coverage.kml").string()};
  ASSERT_EQ(RunBuild(Host), 0);

  std::vector<fs::path> Outputs;
  for (const auto& E : fs::directory_iterator(OutDir)) Outputs.push_back(E.path());
  std::sort(Outputs.begin(), Outputs.end());
  int Shapefiles = 0, Rasters = 0, XmlFiles = 0;
  for (const fs::path& P : Outputs) {
    const std::string Name = P.filename().string();
    SCOPED_TRACE(Name);
    const std::string Ext = P.extension().string();
    if (Ext == ".shp") {
      ++Shapefiles;
      const std::string Prefix = Name.substr(0, 3);
      ASSERT_TRUE(cSetKinds.count(Prefix));
      const auto& [Geometry, Fields] = cSetKinds.at(Prefix);
      std::string Ogr = ToolOutput({"ogrinfo", "-ro", "-al", "-so", P.string()});
      EXPECT_NE(Ogr.find("Geometry: " + Geometry), std::string::npos) << Ogr;
      std::string Dump = ToolOutput({"shpdump", P.string()});
      std::vector<std::string> Parts = ValuesAfter(Dump, "nParts="), Vertices = ValuesAfter(Dump, "nVertices=");
      EXPECT_NE(Ogr.find("Feature Count: " + std::to_string(Parts.size())), std::string::npos) << Ogr;
      fs::path Dbf = P;
      Dbf.replace_extension(".dbf");
      std::string Header = ToolOutput({"dbfdump", "-h", Dbf.string()});
      std::istringstream Names(Fields);
      int FieldCount = 0;
      for (std::string F; Names >> F; ++FieldCount) EXPECT_NE(Header.find("Title=`" + F + "'"), std::string::npos) << Header;
      EXPECT_EQ(ValuesAfter(Header, "Field ").size(), size_t(FieldCount)) << Header;
      std::string Rows = ToolOutput({"dbfdump", "-m", Dbf.string()});
      EXPECT_EQ(ValuesAfter(Rows, "Record:").size(), Parts.size()) << Rows;
      // Every record carries a generated UUID of its file.
      for (const std::string& U : ValuesAfter(Rows, "Uuid:")) EXPECT_TRUE(U.starts_with("{00000000-0000-0000-0000-")) << U;
      // GDAL reads a polygon record as one polygon whose rings are the record's parts (its outer
      // ring and all its holes), every ring closed, with no warning.
      if (Geometry == "3D Polygon") {
        const std::string Read = ToolOutput({"ogrinfo", "-ro", "-al", "-q", P.string()});
        EXPECT_EQ(Read.find("Warning"), std::string::npos) << Read;
        std::vector<std::string> Rings;
        std::istringstream Lines(Read);
        for (std::string L; std::getline(Lines, L);)
          if (L.find("POLYGON") != std::string::npos) {
            EXPECT_TRUE(L.starts_with("  POLYGON Z ((")) << L;
            Rings.push_back(std::to_string(ValuesAfter(L, "),(").size() + 1));
          }
        EXPECT_EQ(Rings, Parts) << Read;
      }
      fs::path Shx = P;
      EXPECT_TRUE(fs::exists(Shx.replace_extension(".shx")));
      fs::path Xml = P;
      EXPECT_TRUE(fs::exists(Xml.replace_extension(".XML")));

      if (Name.ends_with("COVERAGE.shp")) {
        const TSetExpectation& X = cCoverageSets.at(Prefix);
        EXPECT_EQ(int(Parts.size()), X.Records);
        EXPECT_EQ(Parts, X.Parts) << Dump;
        EXPECT_EQ(Vertices, X.Vertices) << Dump;
        if (Prefix != "HGX" && Prefix != "FWX") {
          EXPECT_NE(Rows.find("Guid: {"), std::string::npos) << Rows;
        }
        if (Prefix == "FWX") {
          EXPECT_EQ(ValuesAfter(Rows, "NumberOfLa:"), (std::vector<std::string>{"4", "4"})) << Rows;
          EXPECT_EQ(ValuesAfter(Rows, "TrafficDir:"), (std::vector<std::string>{"F", "F"})) << Rows;
        }
        if (Prefix == "HPX") {
          EXPECT_EQ(ValuesAfter(Rows, "SlopeX:"), std::vector<std::string>{"2"}) << Rows;
          EXPECT_EQ(ValuesAfter(Rows, "SlopeY:"), std::vector<std::string>{"1"}) << Rows;
        }
      }
    } else if (Ext == ".XML") {
      ++XmlFiles;
      ExpectWellFormedXml(P);
    } else if (Ext == ".tif") {
      ++Rasters;
      fs::path Inf = P;
      std::map<std::string, double> B = ReadInfBounds(Inf.replace_extension(".INF"));
      ASSERT_EQ(B.size(), 4u);
      const int W = int(std::nearbyint((B["EastLon"] - B["WestLon"]) / cClassRasterCellSize));
      const int H = int(std::nearbyint((B["NorthLat"] - B["SouthLat"]) / cClassRasterCellSize));
      std::string Info = ToolOutput({"tiffinfo", P.string()});
      EXPECT_NE(Info.find("Image Width: " + std::to_string(W) + " Image Length: " + std::to_string(H)), std::string::npos)
          << Info;
      EXPECT_NE(Info.find("Samples/Pixel: 3"), std::string::npos) << Info;
      std::string Gdal = ToolOutput({"gdalinfo", P.string()});
      EXPECT_NE(Gdal.find("Band 3 Block="), std::string::npos) << Gdal;
    }
  }
  EXPECT_EQ(Shapefiles, 4 + 11);  // RDX, FWX, HPX of the lake side, FLX of the airfield, all of the coverage
  EXPECT_EQ(Rasters, 4);          // land class of the lake side, water class of the airfield, both of the coverage
  EXPECT_EQ(XmlFiles, Shapefiles + 1);

  // The coverage rasters: the forest fills its 10 x 5 pixels with class 12; the marsh fills
  // its 20 x 20, its hole included, with class 3.
  EXPECT_EQ(PixelAt(OutDir / "COVERAGE_LandClass.tif", 0, 0), "12 0 0");
  EXPECT_EQ(PixelAt(OutDir / "COVERAGE_LandClass.tif", 9, 4), "12 0 0");
  EXPECT_EQ(PixelAt(OutDir / "COVERAGE_WaterClass.tif", 7, 12), "3 0 0");
  EXPECT_EQ(PixelAt(OutDir / "COVERAGE_WaterClass.tif", 19, 19), "3 0 0");

  // Every gdal_translate line of the batch file, run with Debian's GDAL in the output folder,
  // puts the raster's corners on the control file's bounds.
  std::istringstream Batch(ReadText(OutDir / "Run_SDK_Tools.bat"));
  int Translated = 0;
  for (std::string L; std::getline(Batch, L);) {
    if (!L.starts_with("gdal_translate")) continue;
    if (L.ends_with("\r")) L.pop_back();
    std::vector<std::string> Argv = SplitCommandLine(L);
    const std::string Target = Argv.back();
    SCOPED_TRACE(Target);
    ToolOutput(Argv, OutDir.string());
    std::string Info = ToolOutput({"gdalinfo", (OutDir / Target).string()});
    std::string Source = Argv[Argv.size() - 2];
    std::map<std::string, double> B = ReadInfBounds(OutDir / (Source.substr(0, Source.size() - 4) + ".INF"));
    auto [UlX, UlY] = Corner(Info, "Upper Left");
    auto [LrX, LrY] = Corner(Info, "Lower Right");
    EXPECT_NEAR(UlX, B["WestLon"], 1e-7) << Info;
    EXPECT_NEAR(UlY, B["NorthLat"], 1e-7) << Info;
    EXPECT_NEAR(LrX, B["EastLon"], 1e-7) << Info;
    EXPECT_NEAR(LrY, B["SouthLat"], 1e-7) << Info;
    ++Translated;
  }
  EXPECT_EQ(Translated, Rasters);
}

// A class raster that cannot be made fails its KML file in the build: logged and counted, no
// control file, no TIFF and no batch lines for it; the next file is built.
TEST(BuildOutputs, ARasterThatCannotBeMadeFailsItsFileOnly) {
  fs::path Dir = ShapesFolder("raster_error");
  fs::path OutDir = Dir / "out";
  fs::create_directories(OutDir);
  WriteText(Dir / "Thin.kml",
            "<?xml version=\"1.0\"?>\n<kml><Document>" +
                Placemark("sliver", "Forest", Polygon("10,50,0 10.001,50,0 10.001,51,0 10,51,0 10,50,0")) +
                "</Document></kml>\n");
  WriteText(Dir / "Fine.kml", "<?xml version=\"1.0\"?>\n<kml><Document>" +
                                  Placemark("field", "Forest", Polygon(RectCoords(10, 50, 10.1, 50.1))) +
                                  "</Document></kml>\n");
  TShapesTestHost Host;
  Host.Output = OutDir.string();
  Host.TagRows = ReadTagsFile(cSamples / "brelvox_tags.xml");
  Host.Files = {(Dir / "Thin.kml").string(), (Dir / "Fine.kml").string()};
  EXPECT_EQ(RunBuild(Host), 1);

  const std::string Out = OutDir.string() + "/";
  std::vector<std::string> Expected = {
      "Brelvox 1.10 (Beta)",
      "Build started",
      "Processing " + (Dir / "Thin.kml").string(),
      "  Writing RESAMPLE file " + Out + "THIN_LandClass",
      "  *** Error: WriteClassRaster - the raster THIN_LandClass would be 0 x 91 pixels: its polygons span less than "
      "one pixel (0.01094358 degrees) in width or height",
      "Processing " + (Dir / "Fine.kml").string(),
      "  Writing RESAMPLE file " + Out + "FINE_LandClass",
      "Build completed with 1 error(s)"};
  EXPECT_EQ(Host.Log, Expected);
  EXPECT_FALSE(fs::exists(OutDir / "THIN_LandClass.tif"));
  EXPECT_FALSE(fs::exists(OutDir / "THIN_LandClass.INF"));
  const std::string Batch = ReadText(OutDir / "Run_SDK_Tools.bat");
  EXPECT_EQ(Batch.find("THIN"), std::string::npos) << Batch;
  EXPECT_NE(Batch.find("\"FINE_LandClass.INF\""), std::string::npos) << Batch;
}
