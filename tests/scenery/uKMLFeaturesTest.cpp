#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "KmlTestHost.h"
#include "scenery/uKMLFeatures.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Exceptions.h"
#include "qor/uQor_String.h"
#include "qor/uQor_XML.h"

using namespace kmltest;

TEST(KMLFeatures, ParseCoordinatesSeparatorsAndMissingParts) {
  struct Case {
    const char* Text;
    TPoints Expected;
  };
  const Case Cases[] = {
      {"", Pts({})},
      {"   ", Pts({})},
      {"\n\t\r\n", Pts({})},
      {"1,2,3", Pts({{1, 2, 3}})},
      {"1.5,2.25", Pts({{1.5, 2.25, 0}})},
      {"1,2,3 4,5,6", Pts({{1, 2, 3}, {4, 5, 6}})},
      // doubled blanks and empty lines make no (0,0,0) vertex
      {"  1,2,3    4,5,6  ", Pts({{1, 2, 3}, {4, 5, 6}})},
      // tuples separated by line breaks or tabs alone stay apart
      {"1,2,3\n4,5,6\r\n7,8,9\t10,11,12", Pts({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}})},
      {"\n\t\t-122.08,37.42,0\n\t\t-122.09,37.43,0\n\t", Pts({{-122.08, 37.42, 0}, {-122.09, 37.43, 0}})},
      {"-0.5,+1", Pts({{-0.5, 1, 0}})},
      // white space next to a comma continues the tuple
      {"8.5, 47.2, 0   8.52 ,47.2,0", Pts({{8.5, 47.2, 0}, {8.52, 47.2, 0}})},
      {"1 , 2 ,\n 3\t4,5", Pts({{1, 2, 3}, {4, 5, 0}})},
      {"1,2,", Pts({{1, 2, 0}})},
      // every form a standard float reader takes
      {"-1.2345678901e-05,5E1,1e3", Pts({{-1.2345678901e-05, 50, 1000}})},
      {"+.5,-5.,+0", Pts({{0.5, -5, 0}})},
      {"180,-90 -180,90,1e300", Pts({{180, -90, 0}, {-180, 90, 1e300}})},
      {"1e-400,0", Pts({{0, 0, 0}})},
      // parts after the third are ignored
      {"1,2,3,x", Pts({{1, 2, 3}})},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Text);
    EXPECT_EQ(ParseCoordinates(C.Text), C.Expected);
  }
}

// Coordinates in the form files nearly always hold are read by a shortcut; every number must
// come out as the general reader gives it, bit for bit, in that form and next to it.
TEST(KMLFeatures, CoordinatesReadAsTheGeneralReaderReadsThem) {
  const char* const Parts[] = {
      "0", "-0", "+0", "0.0", "-0.000000", "5.", ".5", "-.5", "+5.25", "47.570856", "-122.084000", "8.409431",
      "180", "-180", "90.000000", "179.999999999999999", "0.1", "0.30000000000000004", "123456789012345678",
      "1234567890123456789", "9007199254740992", "9007199254740993", "0.9007199254740993", "1.0000000000000000000001",
      "0.0000000000000000000001", "0.00000000000000000000001", "00000000000000000000000047.5", "4.7E1", "1e-3"};
  auto General = [](const std::string& Text) {
    double X = 0;
    EXPECT_TRUE(qorTryReadFloat(Text, X)) << Text;
    return X;
  };
  for (const char* Part : Parts) {
    SCOPED_TRACE(Part);
    const double Want = General(Part);
    // As altitude, longitude and latitude, at the end of the text, before white space and
    // before a comma.
    const bool OnGlobe = std::fabs(Want) <= 90;
    const std::string Text = std::string("1,1,") + Part + " " + (OnGlobe ? Part : "0") + ",0.5 ," + Part + "\n\t0, " +
                             (OnGlobe ? Part : "0");
    const TPoints P = ParseCoordinates(Text);
    ASSERT_EQ(P.Count(), 3u);
    EXPECT_EQ(P.Altitudes[0], Want);
    EXPECT_EQ(std::signbit(P.Altitudes[0]), std::signbit(Want));
    EXPECT_EQ(P.Altitudes[1], Want);
    if (OnGlobe) {
      EXPECT_EQ(P.Longitudes[1], Want);
      EXPECT_EQ(std::signbit(P.Longitudes[1]), std::signbit(Want));
      EXPECT_EQ(P.Latitudes[2], Want);
    }
  }
  // A long text (a large ring) gives the vertices its pieces give.
  std::string Long;
  TPoints Pieces;
  for (int I = 0; I < 3000; ++I) {
    const std::string Tuple = std::to_string(8 + I * 1e-5) + "," + std::to_string(47 - I * 1e-5) + "," + std::to_string(I % 9);
    const TPoints One = ParseCoordinates(Tuple);
    for (auto [From, To] : {std::pair{&One.Longitudes, &Pieces.Longitudes}, {&One.Latitudes, &Pieces.Latitudes},
                            {&One.Altitudes, &Pieces.Altitudes}})
      To->insert(To->end(), From->begin(), From->end());
    Long += Tuple + (I % 2 ? "\n\t" : " ");
  }
  ASSERT_GT(Long.size(), 60000u);
  EXPECT_EQ(ParseCoordinates(Long), Pieces);
  TRandomGenerator Rng(11);
  for (int I = 0; I < 20000; ++I) {
    char Text[96];
    const int Decimals = Rng.Random(16);
    std::snprintf(Text, sizeof Text, "%.*f,%.*f,%.*f", Decimals, Rng.Random() * 360 - 180, Decimals,
                  Rng.Random() * 180 - 90, Rng.Random(4), Rng.Random() * 9000 - 500);
    const TPoints P = ParseCoordinates(Text);
    ASSERT_EQ(P.Count(), 1u) << Text;
    const std::string Lon(Text, std::strchr(Text, ',')), Rest(std::strchr(Text, ',') + 1);
    ASSERT_EQ(P.Longitudes[0], General(Lon)) << Text;
    ASSERT_EQ(P.Latitudes[0], General(Rest.substr(0, Rest.find(',')))) << Text;
    ASSERT_EQ(P.Altitudes[0], General(Rest.substr(Rest.find(',') + 1))) << Text;
  }
}

// A longitude or latitude a rounding error beyond the globe's edge (as a writer that prints
// every digit of a computed value leaves it) is read as the edge; one truly beyond it fails.
TEST(KMLFeatures, CoordinatesARoundingErrorBeyondTheEdgeAreTheEdge) {
  struct Case {
    const char* Text;
    double Longitude, Latitude;  // NaN: refused
  };
  const double Refused = std::nan("");
  const Case Cases[] = {
      {"180.00000000000006,65.5", 180, 65.5},
      {"-180.00000000000006,65.5", -180, 65.5},
      {"179.99999999999997,-90.0000000001", 179.99999999999997, -90},
      {"-180.0000000005,90.00000000000001", -180, 90},
      {"8.5,47.2 180.00000000000006,70", 180, 70},  // the second vertex, past the shortcut
      {"180.001,0", Refused, 0},
      {"180.000000002,0", Refused, 0},
      {"0,-90.00001", 0, Refused},
      {"-180.01,0", Refused, 0},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Text);
    if (std::isnan(C.Longitude) || std::isnan(C.Latitude)) {
      EXPECT_THROW(ParseCoordinates(C.Text), EConvertError);
      continue;
    }
    const TPoints P = ParseCoordinates(C.Text);
    ASSERT_FALSE(P.Longitudes.empty());
    EXPECT_EQ(P.Longitudes.back(), C.Longitude);
    EXPECT_EQ(P.Latitudes.back(), C.Latitude);
  }
  // What is written back is the edge itself.
  EXPECT_EQ(FormatCoordinates(ParseCoordinates("180.00000000000006,-90.0000000001,12")),
            "180.00000000000000,-90.00000000000000,12.00 ");
}

// A part that is no finite number, or a position off the globe, is an error that says which
// vertex and which part, never a 0.
TEST(KMLFeatures, CoordinatesThatAreNoPositionFail) {
  const std::pair<const char*, const char*> Cases[] = {
      {"NaN,1", "vertex 1: the longitude 'NaN' is not a finite number"},
      {"1,2 inf,1", "vertex 2: the longitude 'inf' is not a finite number"},
      {"1,2,nan", "vertex 1: the altitude 'nan' is not a finite number"},
      {"1e308,2", "vertex 1: the longitude 1e308 lies outside -180 to 180"},
      {"1,-1e308", "vertex 1: the latitude -1e308 lies outside -90 to 90"},
      {"1,1e400", "vertex 1: the latitude '1e400' is not a finite number"},
      {"180.0001,0", "vertex 1: the longitude 180.0001 lies outside -180 to 180"},
      {"0,90.5", "vertex 1: the latitude 90.5 lies outside -90 to 90"},
      {"abc,2,x", "vertex 1: the longitude 'abc' is not a finite number"},
      {"1.2.3,4", "vertex 1: the longitude '1.2.3' is not a finite number"},
      {"-,1", "vertex 1: the longitude '-' is not a finite number"},
      {"1-2,1", "vertex 1: the longitude '1-2' is not a finite number"},
      {"0x10,1", "vertex 1: the longitude '0x10' is not a finite number"},
      {"1e,1", "vertex 1: the longitude '1e' is not a finite number"},
      {"1,2 3", "vertex 2: the latitude is missing"},
      {",2", "vertex 1: the longitude is missing"},
      {"1,,3", "vertex 1: the latitude is missing"},
  };
  for (auto& [Text, Message] : Cases) {
    try {
      ParseCoordinates(Text);
      ADD_FAILURE() << "no error: " << Text;
    } catch (const EConvertError& E) {
      EXPECT_EQ(E.Message(), Message) << Text;
    }
  }
  try {
    ParsePlacemarkCoordinates("8.5,47 8.6,NaN", "Pond", "area.kml");
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), "Placemark \"Pond\" in area.kml, coordinates: vertex 2: the latitude 'NaN' is not a finite number");
  }
}

TEST(KMLFeatures, FormatCoordinatesExactText) {
  EXPECT_EQ(FormatCoordinates(Pts({{-122.5, 37.25, 12.345}, {1, -2, 0}})),
            "-122.50000000000000,37.25000000000000,12.35 \r\n"
            "1.00000000000000,-2.00000000000000,0.00 ");
  EXPECT_EQ(FormatCoordinates(TPoints()), "");
}

TEST(KMLFeatures, CoordinatesRoundTripWhateverTheDecimalSeparator) {
  TRandomGenerator Rng(4711);
  TFormatSettings Comma = NeutralFormatSettings();
  Comma.DecimalSeparator = ',';
  Comma.ThousandSeparator = '.';
  TFormatSettingsScope Scope(Comma);
  for (int Round = 0; Round < 50; ++Round) {
    TPoints P;
    const int N = Rng.Random(20);
    for (int I = 0; I < N; ++I) {
      P.Longitudes.push_back(std::round((Rng.Random() * 360 - 180) * 1e14) / 1e14);
      P.Latitudes.push_back(std::round((Rng.Random() * 180 - 90) * 1e14) / 1e14);
      P.Altitudes.push_back(std::round((Rng.Random() * 9000 - 500) * 100) / 100);
    }
    const TPoints Back = ParseCoordinates(FormatCoordinates(P));
    ASSERT_EQ(Back.Count(), P.Count());
    for (size_t I = 0; I < P.Count(); ++I) {
      EXPECT_NEAR(Back.Longitudes[I], P.Longitudes[I], 1e-13);
      EXPECT_NEAR(Back.Latitudes[I], P.Latitudes[I], 1e-13);
      EXPECT_NEAR(Back.Altitudes[I], P.Altitudes[I], 1e-9);
    }
    EXPECT_EQ(FormatCoordinates(Back), FormatCoordinates(P));
  }
}

// Rings: their winding by the signed area, a reversal that keeps the first vertex first, closing.
TEST(KMLFeatures, RingWindingReversalAndClosing) {
  const TPoints Cw = Pts({{0, 0, 1}, {0, 2, 2}, {3, 2, 3}, {3, 0, 4}, {0, 0, 1}});
  const TPoints Ccw = Pts({{0, 0, 1}, {3, 0, 4}, {3, 2, 3}, {0, 2, 2}, {0, 0, 1}});
  struct TCase {
    const char* Name;
    TPoints Ring;
    double Area;
    int Winding;
  };
  const TCase Areas[] = {
      {"clockwise", Cw, -6, -1},
      {"counter-clockwise", Ccw, 6, 1},
      {"open counter-clockwise", Pts({{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {0, 2, 0}}), 6, 1},
      {"a small ring far from the origin", Pts({{179.5, 89.5, 0}, {179.5001, 89.5, 0}, {179.5001, 89.5001, 0}}), 0.5e-8, 1},
      {"two vertices", Pts({{1, 1, 0}, {2, 2, 0}, {1, 1, 0}}), 0, 0},
      {"on one line", Pts({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {0, 0, 0}}), 0, 0},
      // on one line but for the rounding of the decimals
      {"on one line, rounded", Pts({{8.7, 47.3, 0}, {8.8, 47.4, 0}, {8.9, 47.5, 0}, {8.7, 47.3, 0}}), 0, 0},
      {"on one line, its decimals rounded off it", Pts({{8.5, 47.2, 0}, {8.6, 47.3, 0}, {8.7, 47.4, 0}}), 3.6e-16, 0},
      {"a ring a millionth of a degree wide", Pts({{8.5, 47.2, 0}, {8.6, 47.3, 0}, {8.6, 47.300001, 0}}), 5e-8, 1},
      {"one vertex", Pts({{1, 1, 0}}), 0, 0},
      {"none", TPoints(), 0, 0},
  };
  for (const TCase& C : Areas) {
    EXPECT_NEAR(RingSignedArea(C.Ring), C.Area, 1e-15) << C.Name;
    EXPECT_EQ(RingWinding(C.Ring), C.Winding) << C.Name;
  }

  TPoints R = Cw;
  ReverseRing(R);  // closed: v0, v3, v2, v1, v0
  EXPECT_EQ(R, Ccw);
  ReverseRing(R);
  EXPECT_EQ(R, Cw);
  TPoints Open = Pts({{0, 0, 1}, {0, 2, 2}, {3, 2, 3}, {3, 0, 4}});
  ReverseRing(Open);  // open: v0, v3, v2, v1
  EXPECT_EQ(Open, Pts({{0, 0, 1}, {3, 0, 4}, {3, 2, 3}, {0, 2, 2}}));
  for (TPoints Short : {TPoints(), Pts({{1, 1, 0}}), Pts({{1, 1, 0}, {2, 2, 0}})}) {
    const TPoints Before = Short;
    ReverseRing(Short);
    EXPECT_EQ(Short, Before);
  }

  EXPECT_TRUE(RingIsClosed(Cw));
  EXPECT_TRUE(RingIsClosed(TPoints()));
  EXPECT_TRUE(RingIsClosed(Pts({{1, 1, 5}})));
  EXPECT_FALSE(RingIsClosed(Pts({{1, 1, 5}, {2, 2, 0}})));
  EXPECT_FALSE(RingIsClosed(Pts({{1, 1, 5}, {2, 2, 0}, {3, 1, 0}, {1, 1, 6}})));  // the altitude differs
  TPoints C = Pts({{1, 1, 5}, {2, 2, 0}, {3, 1, 0}});
  EXPECT_TRUE(CloseRing(C));
  EXPECT_EQ(C, Pts({{1, 1, 5}, {2, 2, 0}, {3, 1, 0}, {1, 1, 5}}));
  EXPECT_FALSE(CloseRing(C));
  EXPECT_EQ(C.Count(), 4u);
}

TEST(KMLFeatures, ReverseCopyAndBounds) {
  TPoints P = Pts({{1, 10, 100}, {3, -5, 200}, {-2, 7, 300}});
  TPoints R = P;
  ReversePoints(R);
  EXPECT_EQ(R, Pts({{-2, 7, 300}, {3, -5, 200}, {1, 10, 100}}));
  TPoints C;
  CopyPoints(P, C);
  EXPECT_EQ(C, P);

  double MinLat, MinLon, MaxLon, MaxLat;
  GetOrderedBounds(P, MinLat, MinLon, MaxLon, MaxLat);
  EXPECT_EQ((std::array{MinLat, MinLon, MaxLon, MaxLat}), (std::array{-5.0, -2.0, 3.0, 10.0}));
  GetOrderedBounds(R, MinLat, MinLon, MaxLon, MaxLat);  // drawn the other way round: same
  EXPECT_EQ((std::array{MinLat, MinLon, MaxLon, MaxLat}), (std::array{-5.0, -2.0, 3.0, 10.0}));
  GetOrderedBounds(Pts({{4, 5, 0}}), MinLat, MinLon, MaxLon, MaxLat);
  EXPECT_EQ((std::array{MinLat, MinLon, MaxLon, MaxLat}), (std::array{5.0, 4.0, 4.0, 5.0}));
  GetOrderedBounds(TPoints(), MinLat, MinLon, MaxLon, MaxLat);
  EXPECT_EQ((std::array{MinLat, MinLon, MaxLon, MaxLat}), (std::array{0.0, 0.0, 0.0, 0.0}));

  double A = 9, B = 9, Cc = 9, D = 9;  // no vertices: untouched
  GetPointsExtent(TPoints(), A, B, Cc, D);
  EXPECT_EQ((std::array{A, B, Cc, D}), (std::array{9.0, 9.0, 9.0, 9.0}));
}

TEST(KMLFeatures, FeatureTypeNames) {
  EXPECT_EQ(FeatureTypeFromName("Park"), 4);
  EXPECT_EQ(FeatureTypeFromName("LandClassPoly"), 4);
  EXPECT_EQ(FeatureTypeFromName("WaterClass"), 17);
  EXPECT_EQ(FeatureTypeFromName("road"), 0);
  EXPECT_EQ(FeatureTypeFromName(""), 0);
  for (TFeatureType T = 1; T <= ftLast; ++T) EXPECT_EQ(FeatureTypeFromName(FeatureTypeName(T)), T);
}

TEST(KMLFeatures, LookupTag) {
  const TTagTable Tags = SampleTags();
  TTagLookup R = LookupTag(Tags, " polygonhole \r\nx=1");
  EXPECT_TRUE(R.Found);
  EXPECT_EQ(R.Type, ftPolygonHole);
  EXPECT_EQ(R.FeatureName, "PolygonHole");
  EXPECT_EQ(R.Guid, "");

  R = LookupTag(Tags, "ROAD_2LANE\nNumberOfLanes=2");
  EXPECT_TRUE(R.Found);
  EXPECT_EQ(R.Type, ftRoad);
  EXPECT_EQ(R.Guid, "{AAAAAAAA-0000-0000-0000-000000000001}");

  R = LookupTag(Tags, "odd");  // feature names are case-sensitive
  EXPECT_TRUE(R.Found);
  EXPECT_EQ(R.Type, ftNone);

  R = LookupTag(Tags, "Forest");
  EXPECT_EQ(R.Guid, "{12}");
  EXPECT_EQ(GuidToClassNumber(R.Guid), 12);
  EXPECT_EQ(LookupTag(Tags, "Exclude").Guid, "{}");
  EXPECT_EQ(GuidToClassNumber("{AAAAAAAA-0000-0000-0000-000000000001}"), 0);

  EXPECT_FALSE(LookupTag(Tags, "Nothing").Found);
  EXPECT_FALSE(LookupTag(Tags, "").Found);
  TTagTable WithEmpty = Tags;
  WithEmpty.push_back(TTagRow{Variant(), Variant(), Variant(std::string("Road")), Variant()});
  EXPECT_TRUE(LookupTag(WithEmpty, "").Found);
}

// The resolver the build looks tags up with answers as LookupTag over the same table: the first
// row of a tag wins, tags match ignoring case on both sides, "PolygonHole" needs no row.
TEST(KMLFeatures, TagResolverAnswersAsLookupTag) {
  TTagTable Tags = SampleTags();
  Tags.push_back(TagRow("road_2lane", "Railroad", "{AAAAAAAA-0000-0000-0000-000000000009}"));  // a later row
  Tags.push_back(TagRow(" Spaced ", "Road", "1"));
  Tags.push_back(TagRow("Stra\xC3\x9F" "e", "Road", "2"));
  Tags.push_back(TTagRow{Variant(), Variant(), Variant(std::string("Stream")), Variant()});
  const TTagResolver Resolver(Tags);
  for (const char* Description :
       {"Road_2Lane", "ROAD_2LANE\r\nNumberOfLanes=2", "  road_2lane  \nx", "Forest", "Exclude", "Odd", "PolygonHole",
        " polygonhole ", "Spaced", " Spaced ", "STRA\xC3\x9F" "E", "stra\xC3\x9F" "e", "", "\r\nRoad_2Lane", "Nothing",
        "Swamp\n"}) {
    SCOPED_TRACE(Description);
    const TTagLookup Want = LookupTag(Tags, Description), Got = Resolver.Lookup(Description);
    EXPECT_EQ(Got.Found, Want.Found);
    EXPECT_EQ(Got.Type, Want.Type);
    EXPECT_EQ(Got.FeatureName, Want.FeatureName);
    EXPECT_EQ(Got.Guid, Want.Guid);
    EXPECT_EQ(Resolver.Find(Description) != nullptr, Want.Found);
  }
}

// A tags file read as the main window's tags view shows it: every "Tag" element (in any letter
// case, at any depth below the root) a row in file order, its cells the first lines of its
// children, trimmed; a missing or empty child gives an empty cell.
TEST(KMLFeatures, ReadTagFileGivesTheRowsOfTheTagsView) {
  const fs::path File = Folder("tagfile") / "tags.xml";
  WriteText(File,
            "<?xml version=\"1.0\"?>\n<Tags>\n"
            "  <Tag><tag>Road_2Lane</tag><description>Two lanes\nsecond line</description><Feature>Road</Feature>"
            "<guid>{B5A3E1C0-0001-4000-8000-000000000001}</guid></Tag>\n"
            "  <!-- a comment -->\n"
            "  <TAG><TAG> Lake </TAG><FEATURE>Waterpoly</FEATURE><GUID>  4 </GUID></TAG>\n"
            "  <Group><tag><tag>Forest</tag><feature>LandClass</feature><guid>{12}</guid><Tag><tag>inner</tag></Tag></tag></Group>\n"
            "  <Tag><tag></tag><Feature>Road</Feature></Tag>\n"
            "</Tags>\n");
  const TTagTable Rows = ReadTagFile(File.string());
  ASSERT_EQ(Rows.size(), 4u);
  auto Cells = [](const TTagRow& R) {
    std::vector<std::string> C;
    for (const Variant* V : {&R.Tag, &R.Description, &R.Feature, &R.Guid}) C.push_back(V->IsNull() ? "<null>" : VarToStr(*V));
    return C;
  };
  EXPECT_EQ(Cells(Rows[0]), (std::vector<std::string>{"Road_2Lane", "Two lanes", "Road", "{B5A3E1C0-0001-4000-8000-000000000001}"}));
  EXPECT_EQ(Cells(Rows[1]), (std::vector<std::string>{"Lake", "<null>", "Waterpoly", "4"}));
  EXPECT_EQ(Cells(Rows[2]), (std::vector<std::string>{"Forest", "<null>", "LandClass", "{12}"}));
  EXPECT_EQ(Cells(Rows[3]), (std::vector<std::string>{"<null>", "<null>", "Road", "<null>"}));
  // The sample tags file gives the rows the tests read it into.
  const TTagTable Sample = ReadTagFile((fs::path(BX_SOURCE_DIR) / "samples" / "brelvox_tags.xml").string());
  const TTagTable Expected = ReadTagsFile(fs::path(BX_SOURCE_DIR) / "samples" / "brelvox_tags.xml");
  ASSERT_EQ(Sample.size(), Expected.size());
  for (size_t I = 0; I < Sample.size(); ++I) EXPECT_EQ(Cells(Sample[I]), Cells(Expected[I])) << I;
  EXPECT_THROW(ReadTagFile((Folder("tagfile") / "missing.xml").string()), Exception);
}

class KMLDescription : public ::testing::Test {
protected:
  fs::path Dir = Folder("description");
  TQor_XML X{nullptr};

  void Open(const std::string& Body) {
    fs::path F = Dir / "d.kml";
    WriteText(F, Kml(Body));
    X.SetFilename(F.string());
    X.SetActive(true);
    X.SelectChildren("Document");
  }
  // Cursor to the first placemark of the first folder.
  void ToPlacemark() {
    X.SelectChildren("Folder");
    X.SelectChildren("Placemark");
  }
};

TEST_F(KMLDescription, OwnOrParentDescription) {
  Open("<Folder><description>Lake</description>" + Placemark("a", "", Line("1,2")) +
       "</Folder>");
  ToPlacemark();
  EXPECT_EQ(GetPlacemarkDescription(X), "Lake");
  EXPECT_EQ(X.NodeName(), "Placemark");  // the cursor stays
  EXPECT_EQ(GetProperty(X, "Tag", Variant(std::string("none"))).AsString(), "none");
}

TEST_F(KMLDescription, GetAndSetProperty) {
  Open("<Folder>" + Placemark("a", "TAG\r\nnumberoflanes=3\nEmpty=\nx=a=b", Line("1,2")) +
       "</Folder>");
  ToPlacemark();
  EXPECT_EQ(GetPlacemarkDescription(X), "TAG\r\nnumberoflanes=3\nEmpty=\nx=a=b");
  EXPECT_EQ(GetProperty(X, "NumberOfLanes", Variant(1)).AsString(), "3");
  Variant D = GetProperty(X, "Empty", Variant(7));
  EXPECT_EQ(D.AsInteger(), 7);
  EXPECT_EQ(GetProperty(X, "X", Variant()).AsString(), "a=b");
  EXPECT_EQ(GetProperty(X, "Tag", Variant()).AsString(), "TAG");
  EXPECT_TRUE(GetProperty(X, "Missing", Null()).IsNull());

  SetProperty(X, "NUMBEROFLANES", Variant(std::string("  4 ")));
  SetProperty(X, "TrafficDirection", Variant(std::string("F")));
  EXPECT_EQ(GetPlacemarkDescription(X),
            "TAG\r\nNUMBEROFLANES=4\r\nEmpty=\r\nx=a=b\r\nTrafficDirection=F\r\n");
}

TEST_F(KMLDescription, SetPropertyOnEmptyDescriptionAndTagWithEquals) {
  Open("<Folder>" + Placemark("a", "", Line("1,2")) + Placemark("b", "a=1", Line("1,2")) +
       "</Folder>");
  ToPlacemark();
  SetProperty(X, "SlopeX", Variant(2));
  EXPECT_EQ(GetPlacemarkDescription(X), "SlopeX=2\r\n");
  X.Next();
  EXPECT_EQ(GetProperty(X, "Tag", Variant(std::string("def"))).AsString(), "def");
}
