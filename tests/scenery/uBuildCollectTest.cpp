#include <gtest/gtest.h>

#include "KmlTestHost.h"
#include "scenery/uBuildCollect.h"
#include "platform/rtl/Exceptions.h"
#include "qor/uQor_XML.h"

using namespace kmltest;

namespace {

class BuildCollect : public ::testing::Test {
protected:
  fs::path Dir = Folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
  TTestBuildHost Host;
  TBuildContext Ctx{Host};
  TKmlFileContext File;

  void Collect(const std::string& Text, const std::string& Name = "c.kml") {
    fs::path F = Dir / Name;
    WriteText(F, Text);
    Ctx.ReverseHoles = Host.Reverse;
    OpenKmlFile(File, F.string());
    CollectKmlFeatures(Ctx, File);
  }
};

const std::string kSquare = "0,0,0 1,0,0 1,1,0 0,1,0 0,0,0";
const std::string kHole = "0.2,0.2,0 0.4,0.2,0 0.4,0.4,0 0.2,0.2,0";

}  // namespace

TEST(BuildCollectNames, MakeBaseName) {
  const std::pair<const char*, const char*> Cases[] = {
      {"area.kml", "AREA"},
      {"a.b.KML", "A_B"},
      {"C:\\Scenery\\my.area.kml", "MY_AREA"},
      {"/home/u/scenery/Lake Geneva.kml", "LAKE GENEVA"},
      {"/x/a&del x|y.kml", "A_DEL X_Y"},
      {"q\"%!^<>.kml", "Q______"},
      {"tab\there\r.kml", "TAB_HERE_"},
      {"z\xC3\xBCrich.kml", "Z\xC3\x9CRICH"},
      {"noext", "NOEXT"},
  };
  for (auto& [In, Out] : Cases) EXPECT_EQ(MakeBaseName(In), Out) << In;
}

TEST_F(BuildCollect, HolesAttachToTheLastPolygonBeforeThem) {
  Host.Reverse = false;
  Collect(Kml("<Folder><name>water</name>" +
              Placemark("early hole", "PolygonHole", Polygon(kHole)) +
              Placemark("lake 1", "Lake", Polygon(kSquare)) +
              Placemark("lake 2", "Lake\nSlopeX=3\nSlopeY=-2", Polygon(kSquare)) +
              Placemark("hole a", "PolygonHole", Polygon(kHole)) +
              Placemark("line hole", "PolygonHole", Line("1,1 2,2")) +
              "<Folder><name>islands</name>" +
              Placemark("hole b", "polygonhole", Polygon("5,5 6,5 6,6 5,5")) + "</Folder>" +
              "</Folder>"));
  ASSERT_EQ(File.Features.size(), 2u);
  EXPECT_TRUE(File.Features[0].Islands.empty());
  const TFeature& Lake = File.Features[1];
  EXPECT_EQ(Lake.Name, "lake 2");
  EXPECT_EQ(Lake.SlopeX, 3);
  EXPECT_EQ(Lake.SlopeY, -2);
  ASSERT_EQ(Lake.Islands.size(), 2u);
  EXPECT_EQ(Lake.Islands[0], ParseCoordinates(kHole));
  EXPECT_EQ(Lake.Islands[1], ParseCoordinates("5,5 6,5 6,6 5,5"));
  EXPECT_EQ(Lake.Uuid, "{00000000-0000-0000-0000-000000000002}");  // holes take no number
  EXPECT_EQ(Lake.ShapeKind, skPolygon);
}

// With "Automatically reverse" the rings of a polygon record wind as shapefile readers tell them
// apart: the outer ring clockwise, every hole counter-clockwise; a ring that winds the other way
// is reversed with its first vertex kept first, one that already winds so stays as drawn. Without
// the option every ring stays as drawn. Outputs that are no polygon records (a road drawn as a
// polygon, a class raster, library objects) keep their vertices as drawn either way.
TEST_F(BuildCollect, HolesAreReversedOnRequest) {
  const std::string Ccw = kSquare;                                  // counter-clockwise
  const std::string Cw = "0,0,0 0,1,0 1,1,0 1,0,0 0,0,0";           // the same, clockwise
  const std::string HoleCcw = kHole;
  const std::string HoleCw = "0.2,0.2,0 0.4,0.4,0 0.4,0.2,0 0.2,0.2,0";
  const std::string Inner = "<innerBoundaryIs><LinearRing><coordinates>" + HoleCw +
                            "</coordinates></LinearRing></innerBoundaryIs>";
  auto WithInner = [&](const std::string& Outer) {
    return "<Polygon><outerBoundaryIs><LinearRing><coordinates>" + Outer +
           "</coordinates></LinearRing></outerBoundaryIs>" + Inner + "</Polygon>";
  };
  for (const bool Reverse : {true, false}) {
    SCOPED_TRACE(Reverse ? "reversed" : "as drawn");
    Host.Reverse = Reverse;
    File.Features.clear();
    Collect(Kml("<Folder>" + Placemark("lake", "Lake", WithInner(Ccw)) +
                Placemark("hole ccw", "PolygonHole", Polygon(HoleCcw)) +
                Placemark("hole cw", "PolygonHole", Polygon(HoleCw)) + "</Folder>" +
                Placemark("road", "Road_2Lane", Polygon(Ccw)) + Placemark("forest", "Forest", WithInner(Ccw)) +
                Placemark("trees", "Tree", Polygon(Ccw))),
            Reverse ? "on.kml" : "off.kml");
    ASSERT_EQ(File.Features.size(), 4u);
    const TFeature& Lake = File.Features[0];
    ASSERT_EQ(Lake.Islands.size(), 3u);
    EXPECT_EQ(Lake.Points, ParseCoordinates(Reverse ? Cw : Ccw));
    EXPECT_EQ(Lake.Islands[0], ParseCoordinates(Reverse ? HoleCcw : HoleCw));  // the inner ring
    EXPECT_EQ(Lake.Islands[1], ParseCoordinates(HoleCcw));
    EXPECT_EQ(Lake.Islands[2], ParseCoordinates(Reverse ? HoleCcw : HoleCw));
    for (size_t I = 1; I < 4; ++I) EXPECT_EQ(File.Features[I].Points, ParseCoordinates(Ccw)) << File.Features[I].Name;
    EXPECT_EQ(File.Features[2].Islands, TIslands{ParseCoordinates(HoleCw)});
  }
}

TEST_F(BuildCollect, TagsPropertiesAndUuids) {
  Collect(Kml("<Folder><description>Road_2Lane</description>" +
              Placemark("r1", "", Line("1,2,3 4,5,6")) +
              Placemark("nothing", "Unknown tag", Line("1,2")) +
              Placemark("point", "Road_2Lane", "<Point><coordinates>1,2</coordinates></Point>") +
              Placemark("fw", "Freeway", Line("1,1 2,2")) +
              Placemark("fw2", "Freeway\nNumberOfLanes=4\ntrafficdirection=b", Line("1,1 2,2")) +
              Placemark("ex", "Exclude\nexcludeLibraryObjects=True\nexcludeAllObjects=no",
                        Polygon(kSquare)) +
              Placemark("lib", "Tree\npitch=x\nscale=\nheadingVariance=20", Line("1,1")) +
              Placemark("br", "Bridge\nroadWidth=12.5", Line("1,1 2,2")) +
              Placemark("odd", "Odd", Line("1,1 2,2")) + "</Folder>"));
  EXPECT_EQ(Host.Log, (std::vector<std::string>{"    Invalid tag for nothing",
                                                "    Left out of point: a Point, as the feature is built from LineString (Road)"}));
  ASSERT_EQ(File.Features.size(), 7u);
  const TFeature& R = File.Features[0];
  EXPECT_EQ(R.FeatureType, ftRoad);
  EXPECT_EQ(R.ShapeKind, skPolyline);
  EXPECT_EQ(R.Uuid, "{00000000-0000-0000-0000-000000000001}");
  EXPECT_EQ(R.Points, ParseCoordinates("1,2,3 4,5,6"));
  EXPECT_EQ(File.Features[1].FreewayTraffic.NumberOfLanes, 1);
  EXPECT_EQ(File.Features[1].FreewayTraffic.TrafficDirection, "B");
  EXPECT_EQ(File.Features[2].FreewayTraffic.NumberOfLanes, 4);
  EXPECT_EQ(File.Features[2].FreewayTraffic.TrafficDirection, "b");
  const auto& E = File.Features[3].ExclusionRectangle;
  EXPECT_FALSE(E.excludeAllObjects);
  EXPECT_TRUE(E.excludeLibraryObjects);
  EXPECT_FALSE(E.excludeBeaconObjects);
  const auto& L = File.Features[4].LibraryObject;
  EXPECT_EQ(L.pitch, 0);  // present but not a number
  EXPECT_EQ(L.scale, 1);  // empty: the default
  EXPECT_EQ(L.headingVariance, 20);
  EXPECT_TRUE(L.altitudeIsAgl);
  EXPECT_EQ(L.headingtype, "TRACK");
  EXPECT_EQ(L.imageComplexity, "NORMAL");
  const auto& B = File.Features[5].ExtrusionBridge;
  EXPECT_EQ(B.roadWidth, 12.5);
  EXPECT_EQ(B.probability, 0.5);
  EXPECT_EQ(B.extrusionProfile, "{DEE07112-C3E3-44E2-B68B-1311E8952444}");
  EXPECT_EQ(File.Features[6].FeatureType, ftNone);  // collected, never written
  EXPECT_EQ(File.Features[6].Uuid, "{00000000-0000-0000-0000-000000000007}");
  EXPECT_EQ(File.CountFeaturesOfType(ftFreewayTraffic), 2);

  TKmlFileContext Second;  // numbering restarts with every file
  EXPECT_EQ(NextFeatureUuid(Second), "{00000000-0000-0000-0000-000000000001}");
}

TEST_F(BuildCollect, FileWithoutDocumentElementIsWalkedFromItsRoot) {
  Collect("<kml><Folder>" + Placemark("r", "Road_2Lane", Line("1,2 3,4")) + "</Folder></kml>");
  ASSERT_EQ(File.Features.size(), 1u);
}

// The name only serves messages and the log: whatever its shape, it reads as the text of its
// text and CDATA parts, and the placemark is collected.
TEST_F(BuildCollect, AnyShapeOfNameIsRead) {
  const std::pair<const char*, const char*> Cases[] = {
      {"<name>Tree <![CDATA[Row]]></name>", "Tree Row"},
      {"<name>Tree<!-- planted 2009 -->_Row</name>", "Tree_Row"},
      {"<name><![CDATA[a < b]]></name>", "a < b"},
      {"<name><b/></name>", ""},
      {"<name>x<b>y</b>z</name>", "xz"},
      {"<name/>", ""},
      {"<NAME>upper</NAME>", "upper"},
      {"", ""},
  };
  std::string Body;
  for (auto& [Xml, Name] : Cases) {
    Body += std::string("<Placemark>") + Xml + "<description>Road_2Lane</description>" + Line("1,1 2,2") + "</Placemark>";
    Body += std::string("<Placemark>") + Xml + "<description>Unknown</description>" + Line("1,1 2,2") + "</Placemark>";
  }
  Collect(Kml(Body));
  ASSERT_EQ(File.Features.size(), std::size(Cases));
  ASSERT_EQ(Host.Log.size(), std::size(Cases));
  for (size_t I = 0; I < std::size(Cases); ++I) {
    EXPECT_EQ(File.Features[I].Name, Cases[I].second) << Cases[I].first;
    EXPECT_EQ(Host.Log[I], std::string("    Invalid tag for ") + Cases[I].second) << Cases[I].first;
  }
}

// A value that does not convert, or a polygon without its levels, fails the file with the text
// of the failure after the placemark's name and the property; a value longer than 80 characters
// is shown cut.
TEST_F(BuildCollect, BadInputNamesThePlacemarkAndTheProperty) {
  const std::string Long(100, '7');
  const std::pair<std::string, std::string> Cases[] = {
      {Placemark("fw", "Freeway\nNumberOfLanes=2.5", Line("1,1 2,2")),
       "Placemark \"fw\", NumberOfLanes: '2.5' is not a valid integer value"},
      {Placemark("Tree_Row", "Tree\nheadingVariance=99999999999", Line("1,1")),
       "Placemark \"Tree_Row\", headingVariance: '99999999999' is not a valid integer value"},
      {Placemark("t", "Tree\nscale=1.2.3", Line("1,1")),
       "Placemark \"t\", scale: '1.2.3' is not a valid floating point value"},
      {Placemark("t", "Tree\npitchVariance=" + Long, Line("1,1")),
       "Placemark \"t\", pitchVariance: '" + Long.substr(0, 80) + "\u2026' is not a valid integer value"},
      {Placemark("r", "Road_2Lane", Line("1,1 2,1.2.3")),
       "Placemark \"r\" in " + (Dir / "bad5.kml").string() + ", coordinates: vertex 2: the latitude '1.2.3' is not a finite number"},
      {Placemark("lake", "Lake", "<Polygon><LinearRing/></Polygon>"),
       "Placemark \"lake\", outerBoundaryIs: TQor_XML.GetValue - End of iteration"},
      {Placemark("lake", "Lake", "<Polygon><outerBoundaryIs/></Polygon>"),
       "Placemark \"lake\", LinearRing: TQor_XML.GetValue - End of iteration"},
  };
  int N = 0;
  for (auto& [Body, Message] : Cases) {
    File.Document.reset();
    File.Features.clear();
    try {
      Collect(Kml(Body), "bad" + std::to_string(++N) + ".kml");
      ADD_FAILURE() << "no error: " << Body;
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), Message);
    }
  }
  File.Document.reset();
  EXPECT_THROW(Collect("<kml><Document>", "broken.kml"), Exception);
}

TEST_F(BuildCollect, DeleteOldOutputsRemovesBothCasesOfExtensions) {
  Ctx.OutputPrefix = (Dir / "").string();
  const char* Names[] = {"RDXAREA.shp", "RDXAREA.shx", "RDXAREA.dbf", "RDXAREA.XML",
                         "HPXAREA.SHP", "AREA_Scenery.XML", "AREA_LandClass.INF",
                         "AREA_WaterClass.INF"};
  for (const char* N : Names) WriteText(Dir / N, "x");
  WriteText(Dir / "AREA_LandClass.tif", "x");
  WriteText(Dir / "RDXOTHER.shp", "x");
  DeleteOldOutputs(Ctx, "AREA");
  for (const char* N : Names) EXPECT_FALSE(fs::exists(Dir / N)) << N;
  EXPECT_TRUE(fs::exists(Dir / "AREA_LandClass.tif"));
  EXPECT_TRUE(fs::exists(Dir / "RDXOTHER.shp"));
}

// Folders and documents are walked at any depth without using the stack per level.
TEST_F(BuildCollect, DeeplyNestedFoldersAreWalked) {
  const int Depth = 200000;
  std::string Deep;
  Deep.reserve(size_t(Depth) * 40);
  for (int I = 0; I < Depth; ++I) Deep += I % 2 ? "<Folder>" : "<Document>";
  Deep += Placemark("r", "Road_2Lane", Line("1,1 2,2"));
  for (int I = Depth - 1; I >= 0; --I) Deep += I % 2 ? "</Folder>" : "</Document>";
  Collect(Kml(Deep + Placemark("after", "Road_2Lane", Line("3,3 4,4"))));
  ASSERT_EQ(File.Features.size(), 2u);
  EXPECT_EQ(File.Features[0].Name, "r");
  EXPECT_EQ(File.Features[1].Name, "after");
}
