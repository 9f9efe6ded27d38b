// Shapefiles, attribute tables and metadata files of the vector feature types, checked with
// shapelib's and GDAL's own tools.
#include "scenery/uBuildShapefiles.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "ShapesTestTools.h"
#include "scenery/uBuildCollect.h"
#include "platform/rtl/Exceptions.h"

using namespace shapestest;

namespace {

const std::string cGuid = "{AAAAAAAA-0000-0000-0000-000000000001}";

struct TTypeCase {
  TFeatureType Type;
  const char* Prefix;
  const char* OgrGeometry;  // as ogrinfo names the layer's geometry
  const char* Fields;       // the table's fields as stored (dBASE keeps 10 characters of a name)
};

const TTypeCase cTypes[] = {
    {ftAirportBounds, "FLX", "3D Polygon", "Guid Uuid"},
    {ftExclusion, "EXX", "3D Polygon", "Guid Uuid"},
    {ftLandClassPoly, "PKX", "3D Polygon", "Guid Uuid"},
    {ftRailroad, "RRX", "3D Line String", "Guid Uuid"},
    {ftRoad, "RDX", "3D Line String", "Guid Uuid"},
    {ftShoreline, "HLX", "3D Line String", "Guid Uuid"},
    {ftStream, "STX", "3D Line String", "Guid Uuid"},
    {ftFreewayTraffic, "FWX", "3D Line String", "NumberOfLa TrafficDir Uuid"},
    {ftUtility, "UTX", "3D Line String", "Guid Uuid"},
    {ftWaterpoly, "HPX", "3D Polygon", "SlopeX SlopeY Guid Uuid"},
    {ftWaterpolyGPS, "HGX", "3D Polygon", "Uuid"},
};

TPoints Square(double Lon, double Lat, double Size, double Alt = 0) {
  return Pts({{Lon, Lat, Alt}, {Lon + Size, Lat, Alt}, {Lon + Size, Lat + Size, Alt}, {Lon, Lat + Size, Alt}, {Lon, Lat, Alt}});
}

// The "Field" values of dbfdump -m for record R ("Guid: {...}").
std::string DbfRecords(const fs::path& Dbf) { return ToolOutput({"dbfdump", "-m", Dbf.string()}); }

using ShapefilesTest = TWriterTest;

}  // namespace

// Every vector type once, read back by ogrinfo (geometry type, fields), shpdump (parts and
// vertices) and dbfdump (attribute values); the metadata files pass xmllint.
TEST_F(ShapefilesTest, EveryTypeReadsBackWithTheIndependentTools) {
  Prepare("every_type");
  for (const TTypeCase& C : cTypes) {
    TFeature& F = AddFeature(File, C.Type, std::string("pm ") + C.Prefix, Square(-122.5, 47.25, 0.01, 12.5), cGuid);
    if (C.Type == ftFreewayTraffic) {
      F.ShapeKind = skPolyline;
      F.FreewayTraffic = {4, "F"};
    }
    if (C.Type == ftWaterpoly) {
      F.SlopeX = 3;
      F.SlopeY = 0;
    }
  }
  WriteShapefiles(Ctx, File);

  std::vector<std::string> ExpectedLog;
  for (const TTypeCase& C : cTypes) {
    SCOPED_TRACE(C.Prefix);
    const std::string Set = Ctx.OutputPrefix + C.Prefix + "AREA";
    ExpectedLog.push_back("  Writing Shapefile " + Set);
    ExpectedLog.push_back("  Writing Shp2Vec XML file - " + Set + ".XML");
    const fs::path Shp = Out(std::string(C.Prefix) + "AREA.shp");
    ASSERT_TRUE(fs::exists(Shp));
    EXPECT_TRUE(fs::exists(Out(std::string(C.Prefix) + "AREA.shx")));

    std::string Ogr = ToolOutput({"ogrinfo", "-ro", "-al", Shp.string()});
    EXPECT_NE(Ogr.find(std::string("Geometry: ") + C.OgrGeometry), std::string::npos) << Ogr;
    EXPECT_NE(Ogr.find("Feature Count: 1"), std::string::npos) << Ogr;
    EXPECT_NE(Ogr.find("-122.5 47.25 12.5"), std::string::npos) << Ogr;

    std::string Dump = ToolOutput({"shpdump", Shp.string()});
    EXPECT_EQ(ValuesAfter(Dump, "nVertices="), std::vector<std::string>{"5"}) << Dump;
    EXPECT_EQ(ValuesAfter(Dump, "nParts="), std::vector<std::string>{"1"}) << Dump;

    std::string Header = ToolOutput({"dbfdump", "-h", Out(std::string(C.Prefix) + "AREA.dbf").string()});
    std::istringstream Names(C.Fields);
    for (std::string Name; Names >> Name;) EXPECT_NE(Header.find(Name), std::string::npos) << Header;
    std::string Rows = DbfRecords(Out(std::string(C.Prefix) + "AREA.dbf"));
    if (std::string(C.Fields).find("Guid") != std::string::npos) {
      EXPECT_NE(Rows.find("Guid: " + cGuid), std::string::npos) << Rows;
    }
    EXPECT_NE(Rows.find("Uuid: " + File.Features[&C - cTypes].Uuid), std::string::npos) << Rows;

    ExpectWellFormedXml(Out(std::string(C.Prefix) + "AREA.XML"));
    EXPECT_EQ(ReadText(Out(std::string(C.Prefix) + "AREA.XML")), DefaultMetadataTemplate(C.Prefix));
  }
  EXPECT_EQ(Host.Log, ExpectedLog);
  EXPECT_EQ(Ctx.BatchText, "\"C:\\Terrain SDK\\Shp2Vec\" \".\" \"AREA\" -ADDTOCELLS");

  std::string Fwx = DbfRecords(Out("FWXAREA.dbf"));
  EXPECT_NE(Fwx.find("NumberOfLa: 4"), std::string::npos) << Fwx;
  EXPECT_NE(Fwx.find("TrafficDir: F"), std::string::npos) << Fwx;
  std::string Hpx = DbfRecords(Out("HPXAREA.dbf"));
  EXPECT_NE(Hpx.find("SlopeX: 3"), std::string::npos) << Hpx;
  EXPECT_NE(Hpx.find("SlopeY: 0"), std::string::npos) << Hpx;
}

TEST(ShapefileMetadata, TemplatesAreTheCompilersTextsByteForByte) {
  const std::string Hpx =
      "<?xml version=\"1.0\"?>\r\n"
      "<metadata xml:lang=\"en\">\r\n"
      "    <FlightSim>\r\n"
      "        <Geometry clipLevel=\"11\"></Geometry>\r\n"
      "        <AttributeSet>\r\n"
      "            <AttributeBlock name=\"Slope\" guid=\"{CEB07D86-3605-44BE-B48A-97F8D01B74DE}\">\r\n"
      "                <Field name=\"SlopeX\" type=\"FLOAT32\" />\r\n"
      "                <Field name=\"SlopeY\" type=\"FLOAT32\" />\r\n"
      "            </AttributeBlock>\r\n"
      "            <AttributeBlock name=\"Texture\" guid=\"{1B6A15BB-05FB-4401-A8D1-BB520E84904C}\">\r\n"
      "                <Field name=\"Guid\" type=\"GUID\" />\r\n"
      "            </AttributeBlock>\r\n"
      "            <AttributeBlock name=\"WaterPolys\" guid=\"{956A42AD-EC8A-41BE-B7CB-C68B5FF1727E}\">\r\n"
      "                <Field name=\"Uuid\" type=\"GUID\" />\r\n"
      "            </AttributeBlock>\r\n"
      "        </AttributeSet>\r\n"
      "    </FlightSim>\r\n"
      "</metadata>\r\n";
  EXPECT_EQ(DefaultMetadataTemplate("HPX"), Hpx);
  const std::string Fwx =
      "<?xml version=\"1.0\"?>\r\n"
      "<metadata xml:lang=\"en\">\r\n"
      "    <FlightSim>\r\n"
      "        <Geometry clipLevel=\"15\"></Geometry>\r\n"
      "        <AttributeSet>\r\n"
      "            <AttributeBlock name=\"FreewayTrafficRoads\" guid=\"{54B91ED8-BC02-41B7-8C3B-2B8449FF85EC}\">\r\n"
      "                <Field name=\"NumberOfLanes\" type=\"UINT8\" />\r\n"
      "                <Field name=\"TrafficDirection\" type=\"CHAR\" />\r\n"
      "                <Field name=\"Uuid\" type=\"GUID\" />\r\n"
      "            </AttributeBlock>\r\n"
      "        </AttributeSet>\r\n"
      "    </FlightSim>\r\n"
      "</metadata>\r\n"
      "\r\n";
  EXPECT_EQ(DefaultMetadataTemplate("FWX"), Fwx);
  const std::string Utx = DefaultMetadataTemplate("UTX");
  EXPECT_LT(Utx.find("name=\"Texture\""), Utx.find("name=\"Utilities\" guid=\"{C7ACE4AE-871D-4938-8BDC-BB29C4BBF4E3}\""));

  // Which templates end with an empty line, and which blocks they hold.
  const std::pair<const char*, const char*> Ends[] = {
      {"HPX", "</AttributeBlock>\r\n        </AttributeSet>\r\n    </FlightSim>\r\n</metadata>\r\n"},
      {"PKX", "\"Parks\" guid=\"{91CB4A9B-9398-48E6-81DA-70AEA3295914}\""},
      {"FLX", "\"AirportBounds\" guid=\"{359C73E8-06BE-4FB2-ABCB-EC942F7761D0}\""},
      {"EXX", "\"Exclusions\" guid=\"{AC39CDCB-DB78-4628-9A7C-051DA7AC864A}\""},
      {"RRX", "\"Railways\" guid=\"{33239EB4-D2B8-46F5-98AB-47B3D0922E2A}\""},
      {"RDX", "\"Roads\" guid=\"{560FA8E6-723D-407D-B730-AE08039102A5}\""},
      {"HLX", "\"Shorelines\" guid=\"{0CBC8FAD-DF73-40A1-AD2B-FE62F8004F6F}\""},
      {"STX", "\"Streams\" guid=\"{714BF912-F9DF-467E-80AE-28EB27374DBD}\""},
      {"HGX", "\"WaterPolysGPS\" guid=\"{EA0C44F7-01DE-4D10-97EB-FB5510EB7B72}\""},
  };
  for (const auto& [Prefix, Text] : Ends) EXPECT_NE(DefaultMetadataTemplate(Prefix).find(Text), std::string::npos) << Prefix;
  for (const char* Prefix : {"HPX", "PKX", "FLX", "EXX"}) {
    std::string T = DefaultMetadataTemplate(Prefix);
    EXPECT_TRUE(T.ends_with("</metadata>\r\n") && !T.ends_with("\r\n\r\n")) << Prefix;
  }
  for (const char* Prefix : {"RRX", "RDX", "HLX", "STX", "FWX", "UTX", "HGX"})
    EXPECT_TRUE(DefaultMetadataTemplate(Prefix).ends_with("</metadata>\r\n\r\n")) << Prefix;
  for (const char* Prefix : {"PKX", "FLX", "EXX", "RRX", "RDX", "HLX", "STX"})
    EXPECT_NE(DefaultMetadataTemplate(Prefix).find("\"Texture\" guid=\"{1B6A15BB-05FB-4401-A8D1-BB520E84904C}\""),
              std::string::npos)
        << Prefix;
  EXPECT_EQ(DefaultMetadataTemplate("XYZ"), "");
}

// Two-way traffic becomes two one-way records, the second along the reversed line; any other
// direction text (even "b") is one record as it stands.
TEST_F(ShapefilesTest, FreewayBothWaysIsTwoRecordsOfOppositeDirection) {
  Prepare("freeway");
  TFeature& Both = AddFeature(File, ftFreewayTraffic, "both", Pts({{1, 2, 0}, {1.5, 2, 0}, {2, 2.5, 0}}));
  Both.FreewayTraffic = {3, "B"};
  TFeature& Lower = AddFeature(File, ftFreewayTraffic, "lower", Pts({{5, 6, 0}, {5.5, 6, 0}}));
  Lower.FreewayTraffic = {2, "b"};
  WriteShapefiles(Ctx, File);

  std::string Ogr = ToolOutput({"ogrinfo", "-ro", "-al", Out("FWXAREA.shp").string()});
  EXPECT_NE(Ogr.find("Feature Count: 3"), std::string::npos) << Ogr;
  EXPECT_NE(Ogr.find("LINESTRING Z (1 2 0,1.5 2.0 0,2.0 2.5 0)"), std::string::npos) << Ogr;
  EXPECT_NE(Ogr.find("LINESTRING Z (2.0 2.5 0,1.5 2.0 0,1 2 0)"), std::string::npos) << Ogr;
  std::string Rows = DbfRecords(Out("FWXAREA.dbf"));
  EXPECT_EQ(ValuesAfter(Rows, "TrafficDir:"), (std::vector<std::string>{"F", "F", "b"})) << Rows;
  EXPECT_EQ(ValuesAfter(Rows, "NumberOfLa:"), (std::vector<std::string>{"3", "3", "2"})) << Rows;
  EXPECT_EQ(ValuesAfter(Rows, "Uuid:"), (std::vector<std::string>{Both.Uuid, Both.Uuid, Lower.Uuid})) << Rows;
}

// A water polygon with two holes is one record of three parts: the outer ring, then the holes
// in the order they were attached.
TEST_F(ShapefilesTest, PolygonWithHolesIsOneRecordOfSeveralParts) {
  Prepare("holes");
  // Outer ring clockwise, holes counter-clockwise: the orientation readers of shapefiles take.
  TFeature& Lake =
      AddFeature(File, ftWaterpoly, "lake", Pts({{10, 50, 0}, {10, 51, 0}, {11, 51, 0}, {11, 50, 0}, {10, 50, 0}}));
  Lake.Islands.push_back(Pts({{10.1, 50.1, 0}, {10.2, 50.1, 0}, {10.2, 50.2, 0}, {10.1, 50.1, 0}}));
  Lake.Islands.push_back(Pts({{10.5, 50.5, 0}, {10.6, 50.5, 0}, {10.6, 50.6, 0}, {10.5, 50.6, 0}, {10.5, 50.5, 0}}));
  AddFeature(File, ftWaterpoly, "pond", Square(12, 50, 0.5));
  WriteShapefiles(Ctx, File);

  std::string Dump = ToolOutput({"shpdump", Out("HPXAREA.shp").string()});
  EXPECT_EQ(ValuesAfter(Dump, "nVertices="), (std::vector<std::string>{"14", "5"})) << Dump;
  EXPECT_EQ(ValuesAfter(Dump, "nParts="), (std::vector<std::string>{"3", "1"})) << Dump;
  std::string Ogr = ToolOutput({"ogrinfo", "-ro", "-al", Out("HPXAREA.shp").string()});
  EXPECT_NE(Ogr.find("Feature Count: 2"), std::string::npos) << Ogr;
  // GDAL sees the holes as the inner rings of one polygon.
  size_t At = Ogr.find("  POLYGON Z ((10 50 0,");
  ASSERT_NE(At, std::string::npos) << Ogr;
  std::string Wkt = Ogr.substr(At, Ogr.find('\n', At) - At);
  EXPECT_EQ(ValuesAfter(Wkt, "),(").size(), 2u) << Wkt;
  EXPECT_NE(Wkt.find("(10.1 50.1 0,10.2 50.1 0,10.2 50.2 0,10.1 50.1 0)"), std::string::npos) << Wkt;
}

// A value that does not fit its field fails the KML file with a message naming the placemark,
// the field and the value; the half-written set is removed, sets written before it stay.
TEST_F(ShapefilesTest, ValueThatDoesNotFitItsFieldFailsTheFile) {
  struct TCase {
    const char* Name;
    TFeatureType Type;
    std::function<void(TFeature&)> Set;
    const char* Message;
  };
  const TCase Cases[] = {
      {"slope_negative", ftWaterpoly, [](TFeature& F) { F.SlopeX = -2; },
       "Placemark \"bad\": the value -2 does not fit the field SlopeX (1 character)"},
      {"slope_ten", ftWaterpoly, [](TFeature& F) { F.SlopeY = 10; },
       "Placemark \"bad\": the value 10 does not fit the field SlopeY (1 character)"},
      {"lanes", ftFreewayTraffic, [](TFeature& F) { F.FreewayTraffic = {12, "F"}; },
       "Placemark \"bad\": the value 12 does not fit the field NumberOfLanes (1 character)"},
      {"direction", ftFreewayTraffic, [](TFeature& F) { F.FreewayTraffic = {2, "FB"}; },
       "Placemark \"bad\": the value FB does not fit the field TrafficDirection (1 character)"},
      {"guid", ftRoad, [](TFeature& F) { F.Guid = "{AAAAAAAA-0000-0000-0000-0000000000011}"; },
       "Placemark \"bad\": the value {AAAAAAAA-0000-0000-0000-0000000000011} does not fit the field Guid (38 "
       "characters)"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TKmlFileContext Fresh;
    Fresh.BaseName = "AREA";
    Fresh.Features.reserve(8);
    Dir = ShapesFolder(std::string("does_not_fit/") + C.Name);
    SetUpContext(Ctx, Dir);
    Ctx.BatchText.clear();
    AddFeature(Fresh, ftAirportBounds, "first", Square(1, 1, 1));  // type 2: written before
    TFeature& Good = AddFeature(Fresh, C.Type, "good", Square(1, 1, 1));
    Good.FreewayTraffic = {1, "F"};
    TFeature& Bad = AddFeature(Fresh, C.Type, "bad", Square(2, 2, 1));
    Bad.FreewayTraffic = {1, "F"};
    C.Set(Bad);
    try {
      WriteShapefiles(Ctx, Fresh);
      ADD_FAILURE() << "no error";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), C.Message);
    }
    const std::string Prefix = ShapefilePrefix(C.Type);
    for (const char* Ext : {".shp", ".shx", ".dbf", ".XML"}) EXPECT_FALSE(fs::exists(Out(Prefix + "AREA" + Ext))) << Ext;
    EXPECT_TRUE(fs::exists(Out("FLXAREA.shp")));
    EXPECT_TRUE(fs::exists(Out("FLXAREA.XML")));
    EXPECT_EQ(Ctx.BatchText, "");
  }
}

// Sets of an earlier build go, under the names shapelib gave them, before anything is written;
// a file without vector features writes nothing and adds no batch line.
TEST_F(ShapefilesTest, StaleSetsAreDeletedAndNothingIsWrittenWithoutVectorFeatures) {
  Prepare("stale");
  for (const std::string& Name : ShapefileOutputNames(Ctx.OutputPrefix, "AREA")) WriteText(Name, "old");
  WriteText(Out("RDXOTHER.shp"), "another file's");
  AddFeature(File, ftExclusionRectangle, "rect", Square(1, 1, 1));
  AddFeature(File, ftLandClass, "forest", Square(1, 1, 1));
  DeleteOldOutputs(Ctx, "AREA");
  WriteShapefiles(Ctx, File);
  std::vector<std::string> Left;
  for (const auto& E : fs::directory_iterator(Dir)) Left.push_back(E.path().filename().string());
  EXPECT_EQ(Left, std::vector<std::string>{"RDXOTHER.shp"});
  EXPECT_EQ(Ctx.BatchText, "");
  EXPECT_TRUE(Host.Log.empty());
  EXPECT_EQ(ShapefileOutputNames("", "B").size(), 77u);
}

TEST_F(ShapefilesTest, CopyLineFollowsTheCompilerLineOnRequest) {
  Prepare("copy");
  SetUpContext(Ctx, Dir, true);
  Ctx.BatchText = "@echo off";
  AddFeature(File, ftRoad, "road", Pts({{1, 1, 0}, {2, 2, 0}}));
  WriteShapefiles(Ctx, File);
  EXPECT_EQ(Ctx.BatchText,
            "@echo off\r\n\"C:\\Terrain SDK\\Shp2Vec\" \".\" \"AREA\" -ADDTOCELLS\r\n"
            "copy \"cvxAREA.BGL\" \"C:\\FSX\\Addon Scenery\\Scenery\"");
}

// Failures of the file system and of the input end the KML file with a clear message, never
// a crash or a record written through a missing handle.
TEST_F(ShapefilesTest, UnwritableFolderAndMissingCoordinatesFailTheFile) {
  Prepare("failures");
  Ctx.OutputPrefix = (Dir / "missing" / "").string();
  AddFeature(File, ftRoad, "road", Pts({{1, 1, 0}, {2, 2, 0}}));
  try {
    WriteShapefiles(Ctx, File);
    ADD_FAILURE() << "no error";
  } catch (const Exception& E) {
    EXPECT_NE(E.Message().find("WriteHeader - cannot create the shapefile " + Ctx.OutputPrefix + "RDXAREA.shp"),
              std::string::npos)
        << E.Message();
    EXPECT_NE(E.Message().find("No such file or directory"), std::string::npos) << E.Message();
  }

  SetUpContext(Ctx, Dir);
  File.Features.clear();
  AddFeature(File, ftStream, "dry", TPoints{});
  try {
    WriteShapefiles(Ctx, File);
    ADD_FAILURE() << "no error";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "Placemark \"dry\" has no coordinates");
  }
  EXPECT_FALSE(fs::exists(Out("STXAREA.shp")));
  EXPECT_EQ(Ctx.BatchText, "");
}

// A write that fails half-way (the disk full, here a file-size limit) fails the KML file with
// the reason; the broken set is removed; nothing crashes.
TEST_F(ShapefilesTest, FailedWriteFailsTheFileAndRemovesTheSet) {
  Prepare("disk_full");
  TPoints Long;
  for (int i = 0; i < 2000; ++i) {
    Long.Longitudes.push_back(1 + i * 1e-4);
    Long.Latitudes.push_back(2);
    Long.Altitudes.push_back(0);
  }
  AddFeature(File, ftRoad, "long road", Long);
  const std::string Message = RunWithFileSizeLimit(16 * 1024, [&] { WriteShapefiles(Ctx, File); });
  EXPECT_NE(Message.find(Ctx.OutputPrefix + "RDXAREA"), std::string::npos) << Message;
  EXPECT_NE(Message.find("File too large"), std::string::npos) << Message;
  for (const char* Ext : {".shp", ".shx", ".dbf", ".XML"}) EXPECT_FALSE(fs::exists(Out(std::string("RDXAREA") + Ext))) << Ext;
}
