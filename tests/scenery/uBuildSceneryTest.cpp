#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "KmlTestHost.h"
#include "scenery/uBuildScenery.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"

using namespace kmltest;

namespace {

// A generator whose Random(n) answers from a script (n - 1 when the script is empty).
class TScriptedRandom : public TRandomGenerator {
public:
  std::vector<int> Answers;
  std::vector<int> Ranges;
  Integer Random(Integer Range) override {
    Ranges.push_back(Range);
    if (Range <= 0) return 0;
    if (Answers.empty()) return Range - 1;
    int A = Answers.front();
    Answers.erase(Answers.begin());
    return A;
  }
  using TRandomGenerator::Random;
};

TFeature Feature(TFeatureType Type, const std::string& Coords, const std::string& Name = "p") {
  TFeature F;
  F.FeatureType = Type;
  F.ShapeKind = skPolyline;
  F.Points = ParseCoordinates(Coords);
  F.Name = Name;
  return F;
}

class BuildScenery : public ::testing::Test {
protected:
  fs::path Dir = Folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
  TTestBuildHost Host;
  TBuildContext Ctx{Host};
  TKmlFileContext File;

  void SetUp() override {
    Ctx.OutputPrefix = (Dir / "").string();
    Ctx.BglCompSdkFolder = "C:\\BGLComp";
    Ctx.FsxFolder = "C:\\FSX";
    File.BaseName = "AREA";
  }
  std::string Output() { return ReadText(Dir / "AREA_Scenery.XML"); }
};

}  // namespace

TEST(BuildSceneryMath, BearingBetween) {
  struct Case {
    double FLat, FLon, TLat, TLon, Deg;
  };
  const Case Cases[] = {
      {0, 0, 1, 0, 0},      {0, 0, -1, 0, 180},   {0, 0, 0, 1, 90},    {0, 0, 0, -1, 270},
      {0, 0, 0, 0, 0},      {0, 0, 1, 1, 45},     {0, 0, -1, 1, 135},  {0, 0, -1, -1, 225},
      {0, 0, 1, -1, 315},   {10, 20, 11, 20.5, 26.57}, {0, 0, 1, -1e-9, 0},
  };
  for (const Case& C : Cases)
    EXPECT_DOUBLE_EQ(BearingBetween(C.FLat, C.FLon, C.TLat, C.TLon), C.Deg)
        << C.TLat << "," << C.TLon;
}

TEST(BuildSceneryMath, TrackHeadingUsesThePreviousSegmentAtTheEnd) {
  TFeature F = Feature(ftSceneryObject_LibraryObject, "0,0 0,1 1,1");
  EXPECT_EQ(TrackHeading(F, 0), 0);
  EXPECT_EQ(TrackHeading(F, 1), 90);
  EXPECT_EQ(TrackHeading(F, 2), 90);
  EXPECT_EQ(TrackHeading(Feature(14, "5,5"), 0), 0);
}

TEST(BuildSceneryMath, RandomVariation) {
  TScriptedRandom R;
  EXPECT_EQ(VaryInteger(R, 100, 0), 100);
  EXPECT_EQ(VaryInteger(R, 100, -5), 100);  // negative: none
  EXPECT_TRUE(R.Ranges.empty());
  R.Answers = {0};
  EXPECT_EQ(VaryInteger(R, 3, 10), 0);  // 3 + 0 - 10 < 0
  R.Answers = {15};
  EXPECT_EQ(VaryInteger(R, 3, 10), 8);
  R.Ranges.clear();
  VaryInteger(R, 0, 2147483647);  // clamped: no overflow in 2 * V
  EXPECT_EQ(R.Ranges.back(), 2000000);

  EXPECT_EQ(VaryAngle(R, 0, 12.345), 12.345);  // not rounded without variance
  R.Answers = {0};
  EXPECT_EQ(VaryAngle(R, 10, 5), 355);
  R.Answers = {19};
  EXPECT_EQ(VaryAngle(R, 10, 355.125), 4.12);  // wrapped, halfway to the even hundredth
  VaryAngle(R, 100000, 0);
  EXPECT_EQ(R.Ranges.back(), 720);

  EXPECT_EQ(VaryScale(R, 0, 1.5), 1.5);
  EXPECT_EQ(VaryScale(R, -1, 1.5), 1.5);
  R.Answers = {0};
  EXPECT_EQ(VaryScale(R, 0.5, 1), 0.5);  // offset from -V upward
  R.Answers = {49};
  EXPECT_EQ(VaryScale(R, 0.5, 1), 1.48);
  R.Answers = {0};
  EXPECT_EQ(VaryScale(R, 2, 1), 0);  // never below 0
  R.Ranges.clear();
  EXPECT_EQ(VaryScale(R, 0.001, 1), 1);  // Random(0) is 0: 1 - 0.001, rounded
  EXPECT_EQ(R.Ranges.back(), 0);
  VaryScale(R, 1e12, 1);
  EXPECT_EQ(R.Ranges.back(), 10000);
}

TEST(BuildSceneryMath, Latin1AndFloats) {
  std::string L;
  EXPECT_TRUE(Utf8ToLatin1("Z\xC3\xBCrich \xC2\xA9", L));
  EXPECT_EQ(L, "Z\xFCrich \xA9");
  EXPECT_FALSE(Utf8ToLatin1("\xE2\x82\xAC", L));  // euro sign
  EXPECT_FALSE(Utf8ToLatin1("\xFC", L));          // not UTF-8
  EXPECT_FALSE(Utf8ToLatin1("\xC3", L));
  EXPECT_EQ(SceneryFloat(0), "0");
  EXPECT_EQ(SceneryFloat(-122.084), "-122.084");
  EXPECT_EQ(SceneryFloat(1e-6), "1E-6");
  EXPECT_EQ(SceneryFloat(0.1 + 0.2), "0.3");
}

// The scenery file writes its numbers as the general float format does, digit for digit: the
// fast path (shortest digits, or a correct 15-digit rounding) and the general format agree on
// every value, halfway values included, where the general format rounds away from zero.
TEST(BuildSceneryMath, FloatsAsTheGeneralFormatWritesThem) {
  const double Cases[] = {
      0.0, -0.0, 1, -1, 0.5, 47.570856, -122.084, 8.409431, 359.99, 0.01, 1234.5, 100, -100, 0.05,
      0.0001, 0.0005, -0.00012, 0.000999, 0.001, 0.00009999, 123456.000001, 100000000.5, 999999999.999999,
      1000000000.000001, -0.000001, 0.0000015,
      1e-5, 0.00001234, 9.99999e-6, 1e-6, 1.5e-7, -3.25e-12, 1e15, 999999999999999, 1e16, 123456789012345678.0,
      0.1 + 0.2, 1.0 / 3, 2.0 / 3, -2.0 / 3, 12.35 * 1.0000000000000002, 100 * 1.1,
      // exactly halfway between two 15-digit numbers: 2^-22, 2^-23, 5^-1 scaled, and such
      std::ldexp(1.0, -22), -std::ldexp(1.0, -22), std::ldexp(1.0, -23), std::ldexp(1.0, -25), 0.1015625e-6,
      1000000000000000.5, 100000000000000.25, 10000000000000.125, std::ldexp(1.0, 60), std::ldexp(1.0, -1070),
      4.9406564584124654e-324, 1.7976931348623157e308, -2.2250738585072014e-308,
      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN()};
  for (double X : Cases) EXPECT_EQ(SceneryFloat(X), FloatToStr(X, NeutralFormatSettings())) << X;
  // Coordinates and angles as the build writes them, and doubles of every exponent.
  TRandomGenerator Rng(4711);
  std::uint64_t Bits = 0x9E3779B97F4A7C15u;
  for (int I = 0; I < 20000; ++I) {
    const double Coordinate = std::round((Rng.Random() * 360 - 180) * 1e6) / 1e6;
    const double Angle = std::round(Rng.Random() * 36000) / 100;
    Bits = Bits * 6364136223846793005u + 1442695040888963407u;
    double Any;
    std::memcpy(&Any, &Bits, sizeof Any);
    for (double X : {Coordinate, Angle, Coordinate * 1.0000000000000002, Any}) {
      ASSERT_EQ(SceneryFloat(X), FloatToStr(X, NeutralFormatSettings())) << std::hexfloat << X;
    }
  }
}

TEST_F(BuildScenery, NoSceneryFeaturesNoFileNoBatchLine) {
  File.Features.push_back(Feature(ftRoad, "0,0 1,1"));
  Ctx.BatchText = "@echo off";
  WriteSceneryFile(Ctx, File);
  EXPECT_FALSE(fs::exists(Dir / "AREA_Scenery.XML"));
  EXPECT_EQ(Ctx.BatchText, "@echo off");
  EXPECT_TRUE(Host.Log.empty());
}

TEST_F(BuildScenery, ExactFileForAllThreeKinds) {
  TFeature Ex1 = Feature(ftExclusionRectangle, "1,2 1.5,2 1.5,2.5 1,2.5 1,2");
  Ex1.ExclusionRectangle.excludeAllObjects = true;
  TFeature Ex2 = Feature(ftExclusionRectangle, "1.5,2.5 1,2.5 1,2 1.5,2");
  Ex2.ExclusionRectangle.excludeLibraryObjects = true;
  TFeature Lib = Feature(ftSceneryObject_LibraryObject, "10,50,12.7 10,50.001,-3.2");
  Lib.Guid = "{AAAAAAAA-0000-0000-0000-000000000004}";
  Lib.LibraryObject = {true, 0, 5, 33, "SPARSE", 1.25, "TRACK", 0, 0, 0, 0, 0};
  TFeature Br = Feature(ftExtrusionBridge, "7,8,1 7.1,8,2.5");
  Br.Uuid = "{00000000-0000-0000-0000-000000000009}";
  Br.ExtrusionBridge = {0.5, true, "NORMAL", 10, "{P}", "{M}"};
  // written by type: exclusions, library objects, bridges
  File.Features = {Br, Lib, Ex1, Ex2};
  Ctx.BatchText = "@echo off";
  Ctx.CopyToFsx = true;
  WriteSceneryFile(Ctx, File);
  const std::string Attrs13 =
      "  excludeBeaconObjects=\"FALSE\"\r\n  excludeEffectObjects=\"FALSE\"\r\n"
      "  excludeExtrusionBridgeObjects=\"FALSE\"\r\n"
      "  excludeGenericBuildingObjects=\"FALSE\"\r\n  excludeLibraryObjects=\"TRUE\"\r\n"
      "  excludeTaxiwaySignObjects=\"FALSE\"\r\n  excludeTriggerObjects=\"FALSE\"\r\n"
      "  excludeWindsockObjects=\"FALSE\"\r\n";
  const std::string Rect =
      "<ExclusionRectangle\r\n  latitudeMinimum=\"2\"\r\n  latitudeMaximum=\"2.5\"\r\n"
      "  longitudeMinimum=\"1\"\r\n  longitudeMaximum=\"1.5\"\r\n";
  auto Object = [](const char* Lat, const char* Alt, const char* Heading) {
    return std::string("<SceneryObject\r\n  lat=\"") + Lat + "\"\r\n  lon=\"10\"\r\n  alt=\"" +
           Alt + "\"\r\n  altitudeIsAgl=\"TRUE\"\r\n  pitch=\"0\"\r\n  bank=\"5\"\r\n  heading=\"" +
           Heading +
           "\"\r\n  imageComplexity=\"SPARSE\"\r\n>\r\n<LibraryObject\r\n"
           "  name=\"{AAAAAAAA-0000-0000-0000-000000000004}\"\r\n  scale=\"1.25\"\r\n/>\r\n"
           "</SceneryObject>\r\n";
  };
  const std::string Expected =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<FSData\r\nversion='9.0'\r\n"
      "xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'\r\n"
      "xsi:noNamespaceSchemaLocation=\"bglcomp.xsd\" >\r\n" +
      Rect + "  excludeAllObjects=\"TRUE\"\r\n/>\r\n" + Rect +
      "  excludeAllObjects=\"FALSE\"\r\n" + Attrs13 + "/>\r\n" + Object("50", "12", "0") +
      Object("50.001", "-3", "0") +
      "<ExtrusionBridge\r\n  instanceId=\"{00000000-0000-0000-0000-000000000009}\"\r\n"
      "  probability=\"0.5\"\r\n  suppressPlatform=\"TRUE\"\r\n  imageComplexity=\"NORMAL\"\r\n"
      "  roadWidth=\"10\"\r\n  extrusionProfile=\"{P}\"\r\n  materialSet=\"{M}\"\r\n>\r\n"
      "<AltitudeSampleLocationList>\r\n<AltitudeSampleLocation\r\n  lat=\"8\"\r\n  lon=\"7\"\r\n"
      "/>\r\n<AltitudeSampleLocation\r\n  lat=\"8\"\r\n  lon=\"7.1\"\r\n/>\r\n"
      "</AltitudeSampleLocationList>\r\n<PolylinePointList>\r\n<PolylinePoint\r\n"
      "  latitude=\"8\"\r\n  longitude=\"7\"\r\n  altitude=\"1\"\r\n/>\r\n<PolylinePoint\r\n"
      "  latitude=\"8\"\r\n  longitude=\"7.1\"\r\n  altitude=\"2.5\"\r\n/>\r\n"
      "</PolylinePointList>\r\n<PolylineObjectPlacementList>\r\n"
      "<PolylineObjectPlacement id=\"{F5F032A5-6334-4A0B-A854-DB0F676E86B3}\"/>\r\n"
      "</PolylineObjectPlacementList>\r\n</ExtrusionBridge>\r\n</FSData>\r\n";
  EXPECT_EQ(Output(), Expected);
  EXPECT_EQ(Ctx.BatchText,
            "@echo off\r\n\"C:\\BGLComp\\BGLComp\" \"AREA_Scenery.XML\"\r\n"
            "copy \"AREA_Scenery.BGL\" \"C:\\FSX\\Addon Scenery\\Scenery\"");
  EXPECT_EQ(Host.Log, std::vector<std::string>{"  Writing scenery file " + Ctx.OutputPrefix +
                                               "AREA_Scenery"});
}

TEST_F(BuildScenery, HeadingTypesAndVariation) {
  TScriptedRandom R;
  struct Host2 : TTestBuildHost {
    TScriptedRandom* Gen = nullptr;
    TRandomGenerator& RandomGenerator() override { return *Gen; }
  } H;
  H.Gen = &R;
  TBuildContext C(H);
  C.OutputPrefix = Ctx.OutputPrefix;
  TFeature Lib = Feature(ftSceneryObject_LibraryObject, "0,0,135");
  Lib.LibraryObject = {false, 0, 0, 42, "NORMAL", 1, "ELEVATION", 0, 0, 0, 0, 0};
  TFeature Fixed = Lib;
  Fixed.LibraryObject.headingtype = "FIXED";
  Fixed.LibraryObject.headingVariance = 10;
  Fixed.LibraryObject.altitudeVariance = 5;
  TFeature Random = Lib;
  Random.LibraryObject.headingtype = "RANDOM";
  File.Features = {Lib, Fixed, Random};
  R.Answers = {7 /*alt*/, 3 /*heading*/, 200 /*random heading*/};
  WriteSceneryFile(C, File);
  const std::string Text = Output();
  // ELEVATION: alt 0, heading the vertex altitude
  EXPECT_NE(Text.find("  alt=\"0\"\r\n  altitudeIsAgl=\"FALSE\"\r\n  pitch=\"0\"\r\n"
                      "  bank=\"0\"\r\n  heading=\"135\""),
            std::string::npos);
  // FIXED: the heading property, varied; altitude 135 + 7 - 5
  EXPECT_NE(Text.find("  alt=\"137\""), std::string::npos);
  EXPECT_NE(Text.find("  heading=\"35\""), std::string::npos);
  EXPECT_NE(Text.find("  heading=\"200\""), std::string::npos);
  EXPECT_EQ(R.Ranges, (std::vector<int>{10, 20, 360}));
}

// An altitude beyond what the compiler takes is clamped, and the log says so once for the
// placemark, with the first value read and the value used.
TEST_F(BuildScenery, ClampedAltitudesAreLogged) {
  TFeature Row = Feature(ftSceneryObject_LibraryObject, "0,0,3000000000 1,1,5 2,2,-4000000000.5", "Tree_Row");
  Row.LibraryObject = {true, 0, 0, 0, "NORMAL", 1, "FIXED", 0, 0, 0, 0, 0};
  TFeature Fine = Row;
  Fine.Name = "Hedge";
  Fine.Points = ParseCoordinates("0,0,999999999 1,1,-1000000000");
  File.Features = {Row, Fine};
  WriteSceneryFile(Ctx, File);
  const std::string Text = Output();
  EXPECT_NE(Text.find("  alt=\"1000000000\""), std::string::npos);
  EXPECT_NE(Text.find("  alt=\"-1000000000\""), std::string::npos);
  EXPECT_EQ(Host.Log, (std::vector<std::string>{
                          "  Writing scenery file " + Ctx.OutputPrefix + "AREA_Scenery",
                          "    Placemark \"Tree_Row\": the vertex altitude 3000000000 is out of range; 1000000000 "
                          "was used in its place (2 vertices)"}));
}

TEST_F(BuildScenery, ValuesAreEscapedAndConvertedToLatin1) {
  TFeature Br = Feature(ftExtrusionBridge, "1,1 2,2");
  Br.ExtrusionBridge = {0.5, false, "a&b<\"c\">\t\xC3\xA9", 10, "true", "{M}"};
  File.Features = {Br};
  WriteSceneryFile(Ctx, File);
  const std::string Text = Output();
  EXPECT_NE(Text.find("  imageComplexity=\"a&amp;b&lt;&quot;c&quot;&gt;&#9;\xE9\"\r\n"),
            std::string::npos);
  EXPECT_NE(Text.find("  extrusionProfile=\"TRUE\"\r\n"), std::string::npos);
}

TEST_F(BuildScenery, FailuresLeaveNoFileAndNoBatchLine) {
  auto MessageOf = [&](TFeature F) {
    File.Features = {F};
    Ctx.BatchText = "@echo off";
    try {
      WriteSceneryFile(Ctx, File);
    } catch (const Exception& E) {
      EXPECT_FALSE(fs::exists(Dir / "AREA_Scenery.XML"));
      EXPECT_EQ(Ctx.BatchText, "@echo off");
      return E.Message();
    }
    return std::string("(no exception)");
  };
  EXPECT_EQ(MessageOf(Feature(ftExtrusionBridge, "1,1")),
            "Placemark \"p\", coordinates: ExtrusionBridge must have 2 or more vertices");
  TFeature Euro = Feature(ftExtrusionBridge, "1,1 2,2", "Pont");
  Euro.ExtrusionBridge.imageComplexity = "\xE2\x82\xAC";
  EXPECT_EQ(MessageOf(Euro),
            "Placemark \"Pont\": the value \"\xE2\x82\xAC\" of imageComplexity cannot be written "
            "to the scenery file: it has characters outside ISO-8859-1");
  TFeature Ctl = Feature(ftSceneryObject_LibraryObject, "1,1", "Tree");
  Ctl.Guid = "{\x01}";
  EXPECT_EQ(MessageOf(Ctl),
            "Placemark \"Tree\": the value of name holds a control character that XML cannot "
            "carry");
}
