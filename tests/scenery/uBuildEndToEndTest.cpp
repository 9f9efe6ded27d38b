// The whole build driven through its host interface: the sample project and the scenarios of
// the build page, with exact log lines, batch files and scenery files.
#include <gtest/gtest.h>

#include <shapefil.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>

#include "KmlTestHost.h"
#include "scenery/uBuild.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "qor/uQor_Variant.h"
#include "qor/uQor_XML.h"

using namespace kmltest;

namespace {

const fs::path kSamples = fs::path(BX_SOURCE_DIR) / "samples";

std::string Join(const std::vector<std::string>& Lines) {
  std::string S;
  for (const std::string& L : Lines) S += L + "\n";
  return S;
}

// The text of a golden file with "{OUT}" standing for the output prefix.
std::string Golden(const std::string& Name, const std::string& Out) {
  std::string S = ReadText(fs::path(BX_SOURCE_DIR) / "tests" / "scenery" / "data" / Name);
  for (size_t P; (P = S.find("{OUT}")) != std::string::npos;) S.replace(P, 5, Out);
  return S;
}

struct TShapeInfo {
  int Type = 0, Records = 0;
  std::vector<int> Parts, Vertices;
};

TShapeInfo ReadShapes(const fs::path& Base) {
  TShapeInfo I;
  SHPHandle H = SHPOpen(Base.string().c_str(), "rb");
  if (!H) return I;
  SHPGetInfo(H, &I.Records, &I.Type, nullptr, nullptr);
  for (int R = 0; R < I.Records; ++R) {
    SHPObject* O = SHPReadObject(H, R);
    I.Parts.push_back(O->nParts);
    I.Vertices.push_back(O->nVertices);
    SHPDestroyObject(O);
  }
  SHPClose(H);
  return I;
}

std::vector<std::string> ReadStringField(const fs::path& Base, int F) {
  std::vector<std::string> V;
  DBFHandle H = DBFOpen(Base.string().c_str(), "rb");
  if (!H) return V;
  for (int R = 0; F >= 0 && R < DBFGetRecordCount(H); ++R)
    V.push_back(DBFReadStringAttribute(H, R, F));
  DBFClose(H);
  return V;
}

class BuildEndToEnd : public ::testing::Test {
protected:
  fs::path Dir = Folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path OutDir = Dir / "out";
  std::string Out;
  TTestBuildHost Host;

  void SetUp() override {
    fs::create_directories(OutDir);
    Host.Output = OutDir.string();
    Out = Host.Output + "/";
    Host.TagRows = ReadTagsFile(kSamples / "brelvox_tags.xml");
  }
  std::string AddKml(const std::string& Name, const std::string& Text) {
    fs::path F = Dir / Name;
    WriteText(F, Text);
    Host.Files.push_back(F.string());
    return F.string();
  }
  std::string Batch() { return ReadText(OutDir / "Run_SDK_Tools.bat"); }
};

// A long, thin lake of 3000 vertices: out along one shore, back along the other.
std::string ThinLakeCoordinates() {
  std::string Lake;
  for (int I = 0; I < 3000; ++I)
    Lake += std::to_string(1 + (I < 1500 ? I : 2999 - I) * 1e-5) + (I < 1500 ? ",1," : ",1.01,") + std::to_string(I % 7) + " ";
  return Lake;
}

}  // namespace

TEST_F(BuildEndToEnd, SampleProject) {
  Host.Copy = true;
  for (const char* F : {"Lakeside.kml", "Airfield.kml"})
    Host.Files.push_back((kSamples / "project" / F).string());
  EXPECT_EQ(RunBuild(Host), 0);

  const std::string P = (kSamples / "project").string() + "/";
  EXPECT_EQ(Join(Host.Log),
            Join({"Brelvox 1.10 (Beta)", "Build started", "Processing " + P + "Lakeside.kml",
                  "    Invalid tag for Aussichtspunkt",
                  "  Writing Shapefile " + Out + "RDXLAKESIDE",
                  "  Writing Shp2Vec XML file - " + Out + "RDXLAKESIDE.XML",
                  "  Writing Shapefile " + Out + "FWXLAKESIDE",
                  "  Writing Shp2Vec XML file - " + Out + "FWXLAKESIDE.XML",
                  "  Writing Shapefile " + Out + "HPXLAKESIDE",
                  "  Writing Shp2Vec XML file - " + Out + "HPXLAKESIDE.XML",
                  "  Writing RESAMPLE file " + Out + "LAKESIDE_LandClass",
                  "Processing " + P + "Airfield.kml",
                  "  Writing Shapefile " + Out + "FLXAIRFIELD",
                  "  Writing Shp2Vec XML file - " + Out + "FLXAIRFIELD.XML",
                  "  Writing scenery file " + Out + "AIRFIELD_Scenery",
                  "  Writing RESAMPLE file " + Out + "AIRFIELD_WaterClass", "Build completed"}));
  EXPECT_EQ(Batch(),
            "@echo off\r\n"
            "\"C:\\TerrainSDK\\Shp2Vec\" \".\" \"LAKESIDE\" -ADDTOCELLS\r\n"
            "copy \"cvxLAKESIDE.BGL\" \"C:\\FSX\\Addon Scenery\\Scenery\"\r\n"
            "call \"C:\\FWTools\\setfw.bat\"\r\n"
            "gdal_translate -a_srs \"+proj=latlong +datum=WGS84\" -of GTiff -co "
            "\"INTERLEAVE=PIXEL\" -a_ullr 8.550000000000001 47.320000000000000 "
            "8.580000000000000 47.299999999999997 \"LAKESIDE_LandClass.tif\" "
            "\"LAKESIDE_LandClass_2.tif\"\r\n"
            "\"C:\\TerrainSDK\\Resample\" \"LAKESIDE_LandClass.INF\"\r\n"
            "del \"LAKESIDE_LandClass_2.tif\"\r\n"
            "copy \"LAKESIDE_LandClass.BGL\" \"C:\\FSX\\Addon Scenery\\scenery\"\r\n"
            "\"C:\\TerrainSDK\\Shp2Vec\" \".\" \"AIRFIELD\" -ADDTOCELLS\r\n"
            "copy \"cvxAIRFIELD.BGL\" \"C:\\FSX\\Addon Scenery\\Scenery\"\r\n"
            "\"C:\\BGLComp\\BGLComp\" \"AIRFIELD_Scenery.XML\"\r\n"
            "copy \"AIRFIELD_Scenery.BGL\" \"C:\\FSX\\Addon Scenery\\Scenery\"\r\n"
            "call \"C:\\FWTools\\setfw.bat\"\r\n"
            "gdal_translate -a_srs \"+proj=latlong +datum=WGS84\" -of GTiff -co "
            "\"INTERLEAVE=PIXEL\" -a_ullr 8.529999999999999 47.219999999999999 "
            "8.550000000000001 47.200000000000003 \"AIRFIELD_WaterClass.tif\" "
            "\"AIRFIELD_WaterClass_2.tif\"\r\n"
            "\"C:\\TerrainSDK\\Resample\" \"AIRFIELD_WaterClass.INF\"\r\n"
            "del \"AIRFIELD_WaterClass_2.tif\"\r\n"
            "copy \"AIRFIELD_WaterClass.BGL\" \"C:\\FSX\\Addon Scenery\\scenery\"\r\n"
            "pause");

  // Exclusion rectangles with both attribute sets, library objects along a line with track
  // headings, a bridge of three vertices.
  EXPECT_EQ(ReadText(OutDir / "AIRFIELD_Scenery.XML"), Golden("AIRFIELD_Scenery.XML", Out));
  ExpectWellFormedXml(OutDir / "AIRFIELD_Scenery.XML");

  // The lake: one record of three parts (the hole before the lake is dropped; the one in the
  // subfolder joins it); the two-way freeway: two one-way records.
  TShapeInfo Lake = ReadShapes(OutDir / "HPXLAKESIDE");
  EXPECT_EQ(Lake.Type, SHPT_POLYGONZ);
  EXPECT_EQ(Lake.Parts, std::vector<int>{3});
  EXPECT_EQ(Lake.Vertices, std::vector<int>{14});
  TShapeInfo Freeway = ReadShapes(OutDir / "FWXLAKESIDE");
  EXPECT_EQ(Freeway.Type, SHPT_ARCZ);
  EXPECT_EQ(Freeway.Vertices, (std::vector<int>{3, 3, 2}));
  EXPECT_EQ(ReadStringField(OutDir / "FWXLAKESIDE", 1 /* TrafficDirection */),
            (std::vector<std::string>{"F", "F", "F"}));
  EXPECT_EQ(ReadShapes(OutDir / "RDXLAKESIDE").Records, 2);

  EXPECT_EQ(Host.Events, (std::vector<std::string>{"ask", "busy", "normal", "summary"}));
  EXPECT_EQ(Host.Summary, "Build completed");
  ASSERT_EQ(Host.Progress.size(), 4u);
  for (int I = 0; I < 4; ++I) EXPECT_NEAR(Host.Progress[I], I * 100.0 / 3, 1e-9);
}

TEST_F(BuildEndToEnd, ThreeFilesOneFailing) {
  AddKml("one.kml", Kml(Placemark("r", "Road_2Lane", Line("1,1 2,2"))));
  AddKml("two.kml", Kml(Placemark("ok bridge", "Footbridge", Line("1,1 2,2")) +
                        Placemark("short bridge", "Footbridge", Line("1,1"))));
  AddKml("three.kml", Kml(Placemark("r", "Road_2Lane", Line("3,3 4,4"))));
  EXPECT_EQ(RunBuild(Host), 1);
  const std::string D = Dir.string() + "/";
  EXPECT_EQ(Join(Host.Log),
            Join({"Brelvox 1.10 (Beta)", "Build started", "Processing " + D + "one.kml",
                  "  Writing Shapefile " + Out + "RDXONE",
                  "  Writing Shp2Vec XML file - " + Out + "RDXONE.XML",
                  "Processing " + D + "two.kml", "  Writing scenery file " + Out + "TWO_Scenery",
                  "  *** Error: Placemark \"short bridge\", coordinates: ExtrusionBridge must have 2 or more vertices",
                  "Processing " + D + "three.kml", "  Writing Shapefile " + Out + "RDXTHREE",
                  "  Writing Shp2Vec XML file - " + Out + "RDXTHREE.XML",
                  "Build completed with 1 error(s)"}));
  EXPECT_EQ(Host.Summary, "Build completed with 1 error(s)");
  EXPECT_FALSE(fs::exists(OutDir / "TWO_Scenery.XML"));
  EXPECT_EQ(Batch(),
            "@echo off\r\n\"C:\\TerrainSDK\\Shp2Vec\" \".\" \"ONE\" -ADDTOCELLS\r\n"
            "\"C:\\TerrainSDK\\Shp2Vec\" \".\" \"THREE\" -ADDTOCELLS\r\npause");
  EXPECT_EQ(Host.Progress, (std::vector<double>{0, 25, 50, 75, 100}));
}

TEST_F(BuildEndToEnd, FilesThatCannotBeReadFailAlone) {
  AddKml("missing.kml", "");
  fs::remove(Dir / "missing.kml");
  AddKml("broken.kml", "<kml><Document><Placemark>");
  AddKml("nopolygonlevel.kml", Kml(Placemark("lake", "Lake", "<Polygon></Polygon>")));
  EXPECT_EQ(RunBuild(Host), 3);
  int Errors = 0;
  for (const std::string& L : Host.Log) Errors += L.rfind("  *** Error: ", 0) == 0;
  EXPECT_EQ(Errors, 3);
  EXPECT_EQ(Host.Log.back(), "Build completed with 3 error(s)");
  EXPECT_EQ(Batch(), "@echo off\r\npause");
}

TEST_F(BuildEndToEnd, EmptyProject) {
  EXPECT_EQ(RunBuild(Host), 0);
  EXPECT_EQ(Batch(), "@echo off\r\npause");
  EXPECT_EQ(Host.Log, (std::vector<std::string>{"Brelvox 1.10 (Beta)", "Build started",
                                                "Build completed"}));
  EXPECT_EQ(Host.Progress, (std::vector<double>{0, 100}));
  EXPECT_EQ(Host.Summary, "Build completed");
}

// A file that holds no placemark says so in the log, as opening it in the program does; it is
// no error of the build.
TEST_F(BuildEndToEnd, FilesWithoutPlacemarksSaySo) {
  const std::string Empty = AddKml("empty.kml", "");
  const std::string Blank = AddKml("blank.kml", "  \r\n\t\n");
  const std::string Bare = AddKml("bare.kml", Kml("<Folder><name>roads</name></Folder>"));
  const std::string Road = AddKml("road.kml", Kml(Placemark("r", "Road_2Lane", Line("1,1 2,2"))));
  EXPECT_EQ(RunBuild(Host), 0);
  EXPECT_EQ(Join(Host.Log),
            Join({"Brelvox 1.10 (Beta)", "Build started", "Processing " + Empty,
                  "  The file " + Empty + " is empty: it holds no folders or placemarks yet.", "Processing " + Blank,
                  "  The file " + Blank + " holds no placemarks.", "Processing " + Bare,
                  "  The file " + Bare + " holds no placemarks.", "Processing " + Road,
                  "  Writing Shapefile " + Out + "RDXROAD", "  Writing Shp2Vec XML file - " + Out + "RDXROAD.XML",
                  "Build completed"}));
  EXPECT_EQ(Host.Summary, "Build completed");
  EXPECT_EQ(ReadText(Empty), "");  // read, never written
}

// A vertex a rounding error beyond the globe's edge (as Natural Earth's Russia has three) is on
// the edge: the file builds, and the record ends at 180.
TEST_F(BuildEndToEnd, AVertexARoundingErrorBeyondTheEdgeBuilds) {
  AddKml("russia.kml", Kml(Placemark("Chukotka", "Lake",
                                     Polygon("179.5,65.0 180.00000000000006,65.0 180.00000000000006,66.0 179.5,66.0 179.5,65.0"))));
  EXPECT_EQ(RunBuild(Host), 0) << Join(Host.Log);
  SHPHandle H = SHPOpen((OutDir / "HPXRUSSIA").string().c_str(), "rb");
  ASSERT_NE(H, nullptr);
  int Records = 0, Type = 0;
  double Min[4] = {}, Max[4] = {};
  SHPGetInfo(H, &Records, &Type, Min, Max);
  SHPClose(H);
  EXPECT_EQ(Records, 1);
  EXPECT_EQ(Max[0], 180);
  EXPECT_EQ(Min[0], 179.5);
}

TEST_F(BuildEndToEnd, ALaterBuildClearsTheLogAndRemovesStaleOutputs) {
  std::string F = AddKml("area.kml", Kml(Placemark("r", "Road_2Lane", Line("1,1 2,2")) +
                                         Placemark("x", "Exclude", Polygon("1,1 2,1 2,2 1,1"))));
  RunBuild(Host);
  ASSERT_TRUE(fs::exists(OutDir / "AREA_Scenery.XML"));
  WriteText(F, Kml(Placemark("r", "Road_2Lane", Line("1,1 2,2"))));
  RunBuild(Host);
  EXPECT_FALSE(fs::exists(OutDir / "AREA_Scenery.XML"));
  EXPECT_EQ(Host.Log.front(), "Brelvox 1.10 (Beta)");
  EXPECT_EQ(Host.Log.size(), 6u);
}

TEST_F(BuildEndToEnd, FileNamesCannotInjectBatchCommands) {
  AddKml("a\" & del x & \".kml", Kml(Placemark("x", "Exclude", Polygon("1,1 2,1 2,2 1,1"))));
  RunBuild(Host);
  EXPECT_EQ(Batch(), "@echo off\r\n\"C:\\BGLComp\\BGLComp\" \"A_ _ DEL X _ __Scenery.XML\"\r\npause");
  EXPECT_TRUE(fs::exists(OutDir / "A_ _ DEL X _ __Scenery.XML"));
}

TEST_F(BuildEndToEnd, RunningTheBatchFile) {
  Host.Run = true;
  RunBuild(Host);
  const std::string Bat = (OutDir / "Run_SDK_Tools.bat").string();
  EXPECT_EQ(Host.Events, (std::vector<std::string>{"ask", "busy", "disabled",
                                                   "run " + Bat + " in " + OutDir.string(),
                                                   "enabled", "normal", "summary"}));
  EXPECT_EQ(Host.Log[Host.Log.size() - 2], "Running Run_SDK_Tools.bat");
}

TEST_F(BuildEndToEnd, ABatchFileThatCannotStartEndsTheBuild) {
  Host.Run = true;
  Host.BatchStarts = false;
  const std::string Bat = (OutDir / "Run_SDK_Tools.bat").string();
  try {
    RunBuild(Host);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message().rfind("Error running program: " + Bat, 0), 0u) << E.Message();
  }
  EXPECT_EQ(Host.Events, (std::vector<std::string>{"ask", "busy", "disabled",
                                                   "run " + Bat + " in " + OutDir.string(),
                                                   "enabled", "normal"}));
  // The log still says how the build ended.
  ASSERT_GE(Host.Log.size(), 3u);
  EXPECT_EQ(Host.Log[Host.Log.size() - 3], "Running Run_SDK_Tools.bat");
  EXPECT_EQ(Host.Log[Host.Log.size() - 2].rfind("  *** Error: Error running program: " + Bat, 0), 0u)
      << Host.Log[Host.Log.size() - 2];
  EXPECT_EQ(Host.Log.back(), "Build failed with 1 error(s)");
  EXPECT_EQ(Host.Summary, "");
  EXPECT_EQ(Host.Progress, (std::vector<double>{0, 100}));
}

TEST_F(BuildEndToEnd, WithoutOutputFolderTheCurrentFolderIsUsedAndKept) {
  const std::string Previous = GetCurrentDir();
  ASSERT_TRUE(SetCurrentDir(OutDir.string()));
  Host.Output.clear();
  Host.Run = true;
  AddKml("here.kml", Kml(Placemark("x", "Exclude", Polygon("1,1 2,1 2,2 1,1"))));
  RunBuild(Host);
  const std::string Now = GetCurrentDir();
  ASSERT_TRUE(SetCurrentDir(Previous));
  EXPECT_EQ(Now, OutDir.string());
  EXPECT_TRUE(fs::exists(OutDir / "HERE_Scenery.XML"));
  EXPECT_EQ(Host.Events[3], "run " + (OutDir / "Run_SDK_Tools.bat").string() + " in " +
                                OutDir.string());
}

TEST_F(BuildEndToEnd, ABatchFileThatCannotBeWrittenEndsTheBuild) {
  Host.Output = (Dir / "no" / "such" / "folder").string();
  EXPECT_THROW(RunBuild(Host), Exception);
  EXPECT_EQ(Host.Events, (std::vector<std::string>{"ask", "busy", "normal"}));
  ASSERT_FALSE(Host.Log.empty());
  EXPECT_EQ(Host.Log.back(), "Build failed with 1 error(s)");
}

TEST_F(BuildEndToEnd, TheDefaultLaunchRunsTheFileAsOneArgumentInItsFolder) {
  // A script stands in for the batch file: it records its arguments and working folder.
  fs::path Folder = Dir / "with blank & amp";
  fs::create_directories(Folder);
  fs::path Script = Folder / "run me.sh";
  WriteText(Script, "#!/bin/sh\necho \"$#:$(pwd)\" > result.txt\n");
  fs::permissions(Script, fs::perms::owner_all);
  const std::string Previous = GetCurrentDir();
  IBuildHost& Default = Host;
  EXPECT_TRUE(Default.IBuildHost::RunBatchFile(Script.string(), Folder.string()));
  EXPECT_EQ(GetCurrentDir(), Previous);
  EXPECT_EQ(ReadText(Folder / "result.txt"), "0:" + Folder.string() + "\n");
}

TEST_F(BuildEndToEnd, RandomVariationIsReproducibleAndBounded) {
  AddKml("trees.kml",
         Kml(Placemark("row", "Poplar\nheadingtype=RANDOM\naltitudeVariance=-5\n"
                              "pitchVariance=99999999\nbankVariance=3\nscaleVariance=100000\n"
                              "headingVariance=10",
                       Line("1,1,100 1.001,1,100 1.002,1,100"))));
  auto BuildWithSeed = [&](int Seed) {
    Host.Rng.SetSeed(Seed);
    RunBuild(Host);
    return ReadText(OutDir / "TREES_Scenery.XML");
  };
  const std::string First = BuildWithSeed(99);
  EXPECT_EQ(BuildWithSeed(99), First);
  EXPECT_NE(BuildWithSeed(100), First);
  // a negative altitude variance means none; the others stay within their bounds
  size_t Count = 0;
  for (size_t P = 0; (P = First.find("  alt=\"", P)) != std::string::npos; ++P, ++Count)
    EXPECT_EQ(First.compare(P, 13, "  alt=\"100\"\r\n"), 0);
  EXPECT_EQ(Count, 3u);
  for (const char* Attr : {"  pitch=\"", "  heading=\"", "  bank=\"", "  scale=\""})
    for (size_t P = 0; (P = First.find(Attr, P)) != std::string::npos; ++P) {
      double V = std::stod(First.substr(P + std::strlen(Attr)));
      EXPECT_GE(V, 0);
      EXPECT_LT(V, 360);
    }
}

namespace {

// The files of a folder with their content, but for the batch file.
std::map<std::string, std::string> Outputs(const fs::path& Dir) {
  std::map<std::string, std::string> Files;
  for (const auto& E : fs::directory_iterator(Dir))
    if (E.path().filename() != "Run_SDK_Tools.bat") Files[E.path().filename().string()] = ReadText(E.path());
  return Files;
}

}  // namespace

// Two files whose outputs would have the same names: the later one fails before it writes
// anything, naming both files and the name; the earlier one's outputs are exactly what they
// are when it is built alone, and the batch file calls the compilers once.
TEST_F(BuildEndToEnd, EqualBaseNamesFailTheLaterFile) {
  const std::pair<std::string, std::string> Cases[] = {
      {"x.kml", "X.KML"}, {"x.kml", "x.kml.kml"}, {"x.kml", "x.KmL"}, {"a/roads.kml", "b/roads.kml"}};
  const std::string First = Kml(Placemark("r", "Road_2Lane", Line("1,1 2,2")) +
                                Placemark("x", "Exclude", Polygon("1,1 2,1 2,2 1,1")) +
                                Placemark("f", "Forest", Polygon("1,1 1.1,1 1.1,1.1 1,1.1 1,1")));
  const std::string Second = Kml(Placemark("other road", "Road_2Lane", Line("5,5 6,6 7,7")) +
                                 Placemark("y", "Exclude", Polygon("5,5 6,5 6,6 5,5")));
  int N = 0;
  for (const auto& [A, B] : Cases) {
    const fs::path Case = Dir / ("case" + std::to_string(++N));
    fs::create_directories(Case / "a");
    fs::create_directories(Case / "b");
    fs::remove_all(OutDir);
    fs::create_directories(OutDir);
    WriteText(Case / A, First);
    Host.Files = {(Case / A).string()};
    ASSERT_EQ(RunBuild(Host), 0);
    const auto Alone = Outputs(OutDir);
    const std::string AloneBatch = Batch();
    ASSERT_EQ(Alone.size(), 7u);  // road set and metadata, scenery file, raster and control file

    WriteText(Case / B, Second);
    Host.Files.push_back((Case / B).string());
    EXPECT_EQ(RunBuild(Host), 1);
    EXPECT_EQ(Outputs(OutDir), Alone) << A << " " << B;
    EXPECT_EQ(Batch(), AloneBatch);
    const std::string Base = A.find("roads") != std::string::npos ? "ROADS" : "X";
    EXPECT_EQ(Host.Log[Host.Log.size() - 2], "  *** Error: " + (Case / B).string() + " and " + (Case / A).string() +
                                                 ", built before it, have the same output name \"" + Base +
                                                 "\"; rename one of the two files");
    EXPECT_EQ(Host.Log[Host.Log.size() - 3], "Processing " + (Case / B).string());
  }
  // A name that gives no output name fails alone.
  const fs::path Nameless = Dir / ".kml";
  WriteText(Nameless, First);
  Host.Files = {Nameless.string()};
  EXPECT_EQ(RunBuild(Host), 1);
  EXPECT_EQ(Host.Log[3], "  *** Error: " + Nameless.string() + " gives no name to its outputs; rename the file");
  Host.Files = {(Dir / "case1" / "x.kml").string()};
  // The same file listed twice is built once.
  Host.Files = {Host.Files[0], Host.Files[0]};
  EXPECT_EQ(RunBuild(Host), 1);
  EXPECT_EQ(Host.Log[Host.Log.size() - 2],
            "  *** Error: " + Host.Files[0] + " is listed twice in the project; its outputs are written once, by the first");
}

// A file cut off half-way fails with a message that says so, and where.
TEST_F(BuildEndToEnd, ACutOffFileSaysItEndsEarly) {
  const std::string F = AddKml("cut.kml", Kml(Placemark("r", "Road_2Lane", Line("1,1 2,2 3,3"))).substr(0, 150));
  EXPECT_EQ(RunBuild(Host), 1);
  EXPECT_EQ(Host.Log[3], "  *** Error: " + F + ", line 5, column 38: The file ends early");
}

// The build flushes each output it writes once, and the output folder once at the end: never a
// flush for each write, never one of the whole disk. A flush that fails is an error of the build.
TEST_F(BuildEndToEnd, EachOutputAndTheFolderAreFlushedOnce) {
  auto SyncsOfBuild = [&](int Files) {
    Host.Files.clear();
    for (int I = 0; I < Files; ++I)
      AddKml("f" + std::to_string(I) + ".kml", Kml(Placemark("r", "Road_2Lane", Line("1,1 2,2")) +
                                                   Placemark("x", "Exclude", Polygon("1,1 2,1 2,2 1,1"))));
    fs::remove_all(OutDir);
    fs::create_directories(OutDir);
    const Int64 Before = FileSyncCount();
    EXPECT_EQ(RunBuild(Host), 0);
    return FileSyncCount() - Before;
  };
  auto OutputFiles = [&] {
    return std::distance(fs::directory_iterator(OutDir), fs::directory_iterator());
  };
  EXPECT_EQ(SyncsOfBuild(1), 1 + 6);  // four files of the road set, the scenery file, the batch file
  EXPECT_EQ(OutputFiles(), 6);
  EXPECT_EQ(SyncsOfBuild(6), 1 + 6 * 5 + 1);
  EXPECT_EQ(OutputFiles(), 6 * 5 + 1);

  TBuildContext Ctx(Host);
  Host.Log.clear();
  WriteText(Dir / "plain.txt", "not a folder");
  Ctx.Outputs.AddFolder((Dir / "plain.txt").string());
  Ctx.SyncOutputs();
  EXPECT_EQ(Ctx.ErrorCount, 1);
  EXPECT_EQ(Host.Log, (std::vector<std::string>{"  *** Error: Cannot flush the files written to disk: \"" +
                                                (Dir / "plain.txt").string() + "\": Not a directory"}));
}

// A build that dies half-way through writing a file's outputs (here killed by the file-size
// limit, as a crash or power loss would stop it) leaves no part of a file under an output
// name: the sets written before are complete, the one being written is not there at all.
TEST_F(BuildEndToEnd, ACrashBetweenOutputsLeavesNoPartialFile) {
  const std::string Lake = ThinLakeCoordinates();
  AddKml("area.kml", Kml(Placemark("r", "Road_2Lane", Line("1,1 2,2")) + Placemark("lake", "Lake", Polygon(Lake))));
  const pid_t Pid = fork();
  if (Pid == 0) {
    rlimit NoCore{0, 0}, Limit{32 * 1024, 32 * 1024};
    setrlimit(RLIMIT_CORE, &NoCore);
    signal(SIGXFSZ, SIG_DFL);
    setrlimit(RLIMIT_FSIZE, &Limit);
    RunBuild(Host);
    _exit(0);
  }
  int Status = 0;
  waitpid(Pid, &Status, 0);
  ASSERT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGXFSZ) << Status;
  std::vector<std::string> Named;
  for (const auto& E : fs::directory_iterator(OutDir))
    if (E.path().filename().string()[0] != '.') Named.push_back(E.path().filename().string());
  std::sort(Named.begin(), Named.end());
  EXPECT_EQ(Named, (std::vector<std::string>{"RDXAREA.XML", "RDXAREA.dbf", "RDXAREA.shp", "RDXAREA.shx"}));
  const TShapeInfo Roads = ReadShapes(OutDir / "RDXAREA");
  EXPECT_EQ(Roads.Records, 1);
  EXPECT_EQ(ReadStringField(OutDir / "RDXAREA", 1), std::vector<std::string>{"{00000000-0000-0000-0000-000000000001}"});
  EXPECT_EQ(ReadText(OutDir / "RDXAREA.XML"), Host.MetadataTemplate("RDX"));
}

// A shapefile set that cannot be written whole (here the file-size limit refuses its writes, as
// a full disk would) fails its KML file with the reason, and no file of the set is left under an
// output name; the set written before it is complete, and the next KML file is built.
TEST_F(BuildEndToEnd, AShapefileWriteThatFailsFailsTheFileAndLeavesNoPartOfTheSet) {
  const std::string Lake = ThinLakeCoordinates();
  AddKml("area.kml", Kml(Placemark("r", "Road_2Lane", Line("1,1 2,2")) + Placemark("lake", "Lake", Polygon(Lake))));
  AddKml("next.kml", Kml(Placemark("r", "Road_2Lane", Line("1,1 2,2"))));
  const fs::path LogFile = Dir / "log.txt";
  const pid_t Pid = fork();
  if (Pid == 0) {
    rlimit Limit{32 * 1024, 32 * 1024};
    signal(SIGXFSZ, SIG_IGN);  // writes past the limit fail with EFBIG
    setrlimit(RLIMIT_FSIZE, &Limit);
    const int Errors = RunBuild(Host);
    std::ofstream(LogFile) << Join(Host.Log);
    _exit(Errors);
  }
  int Status = 0;
  waitpid(Pid, &Status, 0);
  ASSERT_TRUE(WIFEXITED(Status)) << Status;
  EXPECT_EQ(WEXITSTATUS(Status), 1);
  const std::string Log = ReadText(LogFile);
  const size_t Error = Log.find("  *** Error: ");
  ASSERT_NE(Error, std::string::npos) << Log;
  EXPECT_NE(Log.find((OutDir / "HPXAREA").string() + ": write error: File too large\n", Error), std::string::npos) << Log;
  std::vector<std::string> Named;
  for (const auto& E : fs::directory_iterator(OutDir)) Named.push_back(E.path().filename().string());
  std::sort(Named.begin(), Named.end());
  EXPECT_EQ(Named, (std::vector<std::string>{"RDXAREA.XML", "RDXAREA.dbf", "RDXAREA.shp", "RDXAREA.shx", "RDXNEXT.XML",
                                             "RDXNEXT.dbf", "RDXNEXT.shp", "RDXNEXT.shx", "Run_SDK_Tools.bat"}));
  EXPECT_EQ(ReadShapes(OutDir / "RDXAREA").Records, 1);
  EXPECT_EQ(ReadShapes(OutDir / "RDXNEXT").Records, 1);
}

TEST(BuildHost, TheDefaultsNeedNoWindowSystem) {
  // The summary is the log's last line; a host with a window shows it in a box. The default
  // metadata templates are the built-in ones.
  TTestBuildHost Host;
  IBuildHost& Default = Host;
  Default.IBuildHost::ShowSummary("Build completed with 2 error(s)");
  EXPECT_EQ(Default.IBuildHost::MetadataTemplate("FWX").substr(0, 23), "<?xml version=\"1.0\"?>\r\n");
}
