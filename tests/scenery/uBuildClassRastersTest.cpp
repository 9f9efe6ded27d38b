// Land-class and water-class rasters, their resampler control files and batch blocks, checked
// with libtiff's and GDAL's tools; the batch's gdal_translate line is run with Debian's GDAL.
#include "scenery/uBuildClassRasters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "ShapesTestTools.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Processes.h"
#include "platform/rtl/SysUtils.h"

using namespace shapestest;

namespace {

TPoints Rect(double West, double South, double East, double North) {
  return Pts({{West, South, 0}, {East, South, 0}, {East, North, 0}, {West, North, 0}, {West, South, 0}});
}

// A rectangle exactly Cols x Rows pixels wide, with its south-west corner at pixel offsets
// (Col, Row) from (West, South) of the raster.
double Cells(double N) { return N * cClassRasterCellSize; }

class ClassRastersTest : public TWriterTest {
protected:
  std::vector<std::string> Files() const {
    std::vector<std::string> Names;
    for (const auto& E : fs::directory_iterator(Dir)) Names.push_back(E.path().filename().string());
    std::sort(Names.begin(), Names.end());
    return Names;
  }
};

// Size and depth as tiffinfo reports them.
void ExpectTiff(const fs::path& Tif, int Width, int Height) {
  std::string Info = ToolOutput({"tiffinfo", Tif.string()});
  EXPECT_NE(Info.find("Image Width: " + std::to_string(Width) + " Image Length: " + std::to_string(Height)),
            std::string::npos)
      << Info;
  EXPECT_NE(Info.find("Bits/Sample: 8"), std::string::npos) << Info;
  EXPECT_NE(Info.find("Samples/Pixel: 3"), std::string::npos) << Info;
}

}  // namespace

// Land-class polygons only: one raster spanning both polygons, white between them, each
// polygon in its class number; the control file and the batch block byte for byte; no
// water-class files; no temporary bitmap in the output folder.
TEST_F(ClassRastersTest, LandClassRasterControlFileAndBatchBlock) {
  Prepare("land");
  const double W = -122.5, S = 47.25;
  // Two rectangles far apart on one row: 10 x 8 pixels at the west edge, 6 x 8 at the east.
  AddFeature(File, ftLandClass, "forest", Rect(W, S, W + Cells(10), S + Cells(8)), "{12}");
  AddFeature(File, ftLandClass, "town", Rect(W + Cells(30), S, W + Cells(36), S + Cells(8)), "{201}");
  WriteClassRasters(Ctx, File);

  EXPECT_EQ(Files(), (std::vector<std::string>{"AREA_LandClass.INF", "AREA_LandClass.tif"}));
  EXPECT_EQ(Host.Log, std::vector<std::string>{"  Writing RESAMPLE file " + Ctx.OutputPrefix + "AREA_LandClass"});
  const fs::path Tif = Out("AREA_LandClass.tif");
  ExpectTiff(Tif, 36, 8);
  // Inside each polygon its class in red, green and blue 0; between them white.
  EXPECT_EQ(PixelAt(Tif, 0, 0), "12 0 0");
  EXPECT_EQ(PixelAt(Tif, 9, 7), "12 0 0");
  EXPECT_EQ(PixelAt(Tif, 10, 4), "12 0 0");  // the one-pixel outline on the east edge
  EXPECT_EQ(PixelAt(Tif, 11, 4), "255 255 255");
  EXPECT_EQ(PixelAt(Tif, 20, 4), "255 255 255");
  EXPECT_EQ(PixelAt(Tif, 30, 3), "201 0 0");
  EXPECT_EQ(PixelAt(Tif, 35, 7), "201 0 0");

  const double E = W + Cells(36), N = S + Cells(8);
  const std::string Inf = "[Source]\r\nType = Tiff\r\nLayer = LandClass\r\nSourceDir = \".\"\r\n"
                          "SourceFile = \"AREA_LandClass_2.tif\"\r\nNullValue = 255\r\n[Destination]\r\n"
                          "DestFileType = BGL\r\nDestDir = \".\"\r\nDestBaseFileName = \"AREA_LandClass\"\r\n"
                          "NorthLat = " + FloatToStr(N) + "\r\nWestLon = -122.5\r\nSouthLat = 47.25\r\n"
                          "EastLon = " + FloatToStr(E);
  EXPECT_EQ(ReadText(Out("AREA_LandClass.INF")), Inf);
  char Gdal[512];
  std::snprintf(Gdal, sizeof Gdal,
                "gdal_translate -a_srs \"+proj=latlong +datum=WGS84\" -of GTiff -co \"INTERLEAVE=PIXEL\" -a_ullr "
                "%.15f %.15f %.15f %.15f \"AREA_LandClass.tif\" \"AREA_LandClass_2.tif\"",
                W, N, E, S);
  EXPECT_EQ(Ctx.BatchText, "call \"C:\\FWTools\\setfw.bat\"\r\n" + std::string(Gdal) +
                               "\r\n\"C:\\Terrain SDK\\Resample\" \"AREA_LandClass.INF\"\r\n"
                               "del \"AREA_LandClass_2.tif\"");
}

// Water classes: a guid that is not a number paints black (class 0), later polygons paint over
// earlier ones, holes are not painted, a line is closed into a polygon; the copy line ends the
// block on request. Both rasters of one file come land first, then water.
TEST_F(ClassRastersTest, WaterClassPaintingAndBothRastersInOrder) {
  Prepare("water");
  SetUpContext(Ctx, Dir, true);
  const double W = 8.0, S = 46.0;
  TFeature& Lake = AddFeature(File, ftWaterClass, "lake", Rect(W, S, W + Cells(20), S + Cells(20)), "{3}");
  Lake.Islands.push_back(Rect(W + Cells(5), S + Cells(5), W + Cells(10), S + Cells(10)));
  AddFeature(File, ftWaterClass, "odd", Rect(W + Cells(15), S + Cells(15), W + Cells(20), S + Cells(20)),
             "{4D3C2B1A-0000-0000-0000-000000000000}");
  TFeature& Line = AddFeature(File, ftWaterClass, "line",
                              Pts({{W, S + Cells(2), 0}, {W + Cells(4), S + Cells(2), 0}, {W + Cells(4), S, 0}}), "{7}");
  Line.ShapeKind = skPolyline;
  AddFeature(File, ftLandClass, "field", Rect(W, S, W + Cells(3), S + Cells(3)), "{300}");
  WriteClassRasters(Ctx, File);

  EXPECT_EQ(Files(), (std::vector<std::string>{"AREA_LandClass.INF", "AREA_LandClass.tif", "AREA_WaterClass.INF",
                                               "AREA_WaterClass.tif"}));
  EXPECT_EQ(Host.Log, (std::vector<std::string>{"  Writing RESAMPLE file " + Ctx.OutputPrefix + "AREA_LandClass",
                                               "  Writing RESAMPLE file " + Ctx.OutputPrefix + "AREA_WaterClass"}));
  const fs::path Tif = Out("AREA_WaterClass.tif");
  ExpectTiff(Tif, 20, 20);
  EXPECT_EQ(PixelAt(Tif, 12, 12), "3 0 0");
  EXPECT_EQ(PixelAt(Tif, 7, 12), "3 0 0");  // inside the hole: painted all the same
  EXPECT_EQ(PixelAt(Tif, 17, 2), "0 0 0");  // the guid that is no number, painted over the lake
  EXPECT_EQ(PixelAt(Tif, 3, 19), "7 0 0");  // the closed line, at the south-west corner
  // A class number above 255 spreads into green: 300 = 44 + 1 x 256.
  EXPECT_EQ(PixelAt(Out("AREA_LandClass.tif"), 1, 1), "44 1 0");
  EXPECT_NE(ReadText(Out("AREA_WaterClass.INF")).find("Layer = WaterClass"), std::string::npos);
  EXPECT_NE(Ctx.BatchText.find("del \"AREA_LandClass_2.tif\"\r\ncopy \"AREA_LandClass.BGL\" \"C:\\FSX\\Addon "
                               "Scenery\\scenery\"\r\ncall \"C:\\FWTools\\setfw.bat\""),
            std::string::npos)
      << Ctx.BatchText;
  EXPECT_TRUE(Ctx.BatchText.ends_with("copy \"AREA_WaterClass.BGL\" \"C:\\FSX\\Addon Scenery\\scenery\""));
}

// One degree of longitude is 91 pixels (91.38 rounded); the raster is stretched over the
// polygons' exact extent: running the batch's own gdal_translate line with Debian's GDAL gives
// corners equal to the control file's bounds.
TEST_F(ClassRastersTest, GdalTranslateLineGivesTheControlFileBounds) {
  Prepare("georeference");
  AddFeature(File, ftLandClass, "degree", Rect(-71.3, 42.1, -70.3, 42.6), "{9}");
  WriteClassRasters(Ctx, File);
  ExpectTiff(Out("AREA_LandClass.tif"), 91, 46);

  std::string GdalLine;
  std::istringstream Lines(Ctx.BatchText);
  for (std::string L; std::getline(Lines, L);)
    if (L.starts_with("gdal_translate")) GdalLine = L.substr(0, L.find_last_not_of('\r') + 1);
  ASSERT_FALSE(GdalLine.empty()) << Ctx.BatchText;
  ToolOutput(SplitCommandLine(GdalLine), Dir.string());
  std::string Info = ToolOutput({"gdalinfo", Out("AREA_LandClass_2.tif").string()});

  // The bounds as the control file states them.
  std::map<std::string, double> Inf;
  std::istringstream InfLines(ReadText(Out("AREA_LandClass.INF")));
  for (std::string L; std::getline(InfLines, L);) {
    size_t Eq = L.find(" = ");
    if (Eq != std::string::npos && L.find("Lat") != std::string::npos) Inf[L.substr(0, Eq)] = std::stod(L.substr(Eq + 3));
    if (Eq != std::string::npos && L.find("Lon") != std::string::npos) Inf[L.substr(0, Eq)] = std::stod(L.substr(Eq + 3));
  }
  ASSERT_EQ(Inf.size(), 4u);
  // "Upper Left  ( -71.3000000,  42.6000000) ..." in decimal degrees.
  auto Corner = [&](const std::string& Name) {
    size_t At = Info.find(Name);
    EXPECT_NE(At, std::string::npos) << Info;
    size_t Open = Info.find('(', At);
    double X = std::stod(Info.substr(Open + 1));
    double Y = std::stod(Info.substr(Info.find(',', Open) + 1));
    return std::pair{X, Y};
  };
  auto [UlX, UlY] = Corner("Upper Left");
  auto [LrX, LrY] = Corner("Lower Right");
  EXPECT_NEAR(UlX, Inf["WestLon"], 1e-7);
  EXPECT_NEAR(UlY, Inf["NorthLat"], 1e-7);
  EXPECT_NEAR(LrX, Inf["EastLon"], 1e-7);
  EXPECT_NEAR(LrY, Inf["SouthLat"], 1e-7);
  EXPECT_NE(Info.find("Size is 91, 46"), std::string::npos) << Info;
  EXPECT_EQ(Inf["WestLon"], -71.3);
  EXPECT_EQ(Inf["NorthLat"], 42.6);
}

// A raster of no pixels, one too large to draw, or one without coordinates fails the KML file
// with its reason; it leaves no TIFF (not even an earlier build's), no control file and no
// batch lines. A land-class failure stops before the water-class raster.
TEST_F(ClassRastersTest, RasterThatCannotBeDrawnFailsTheFileAndLeavesNothing) {
  struct TCase {
    const char* Name;
    TPoints Points;
    const char* Message;
  };
  const TCase Cases[] = {
      {"narrow", Rect(10, 10, 10 + Cells(0.4), 11),
       "WriteClassRaster - the raster AREA_LandClass would be 0 x 91 pixels: its polygons span less than one pixel "
       "(0.01094358 degrees) in width or height"},
      {"point", Pts({{10, 10, 0}}),
       "WriteClassRaster - the raster AREA_LandClass would be 0 x 0 pixels: its polygons span less than one pixel "
       "(0.01094358 degrees) in width or height"},
      {"world", Rect(-180, -85, 180, 85),
       "WriteClassRaster - the raster AREA_LandClass would be 32896 x 15534 pixels, larger than the 32768 pixels a "
       "side and 67108864 pixels in all that a class raster may have"},
      {"empty", TPoints{}, "WriteClassRaster - the raster AREA_LandClass has no coordinates"},
      {"not_a_number", Rect(10, 10, std::nan(""), 11),
       "WriteClassRaster - placemark \"bad\" has a coordinate that is not a finite number"},
      {"infinite", Rect(10, 10, 11, HUGE_VAL),
       "WriteClassRaster - placemark \"bad\" has a coordinate that is not a finite number"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TKmlFileContext Fresh;
    Fresh.BaseName = "AREA";
    Dir = ShapesFolder(std::string("cannot_draw/") + C.Name);
    SetUpContext(Ctx, Dir);
    Ctx.BatchText.clear();
    WriteText(Out("AREA_LandClass.tif"), "an earlier build's raster");
    AddFeature(Fresh, ftLandClass, "bad", C.Points, "{5}");
    AddFeature(Fresh, ftWaterClass, "fine", Rect(10, 10, 11, 11), "{5}");
    try {
      WriteClassRasters(Ctx, Fresh);
      ADD_FAILURE() << "no error";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), C.Message);
    }
    EXPECT_EQ(Files(), std::vector<std::string>{});
    EXPECT_EQ(Ctx.BatchText, "");
  }
}

// Without class features nothing is written and no batch line is added.
TEST_F(ClassRastersTest, NothingWithoutClassFeatures) {
  Prepare("none");
  AddFeature(File, ftRoad, "road", Rect(1, 1, 2, 2));
  WriteClassRasters(Ctx, File);
  EXPECT_EQ(Files(), std::vector<std::string>{});
  EXPECT_EQ(Ctx.BatchText, "");
  EXPECT_TRUE(Host.Log.empty());
}

// An output folder that cannot be written fails the file after drawing, with the reason.
TEST_F(ClassRastersTest, UnwritableFolderFailsTheFile) {
  Prepare("unwritable");
  Ctx.OutputPrefix = (Dir / "missing" / "").string();
  AddFeature(File, ftLandClass, "forest", Rect(1, 1, 1.1, 1.1), "{1}");
  EXPECT_THROW(WriteClassRasters(Ctx, File), Exception);
  EXPECT_EQ(Ctx.BatchText, "");
}

// A TIFF that cannot be written whole (a file-size limit standing for a full disk) fails the
// KML file and leaves no broken TIFF, no control file and no batch lines.
TEST_F(ClassRastersTest, FailedTiffWriteLeavesNothing) {
  Prepare("disk_full");
  AddFeature(File, ftLandClass, "big", Rect(1, 1, 3, 3), "{1}");  // 183 x 183 pixels
  const std::string Message = RunWithFileSizeLimit(100, [&] {
    WriteClassRasters(Ctx, File);
    if (!Ctx.BatchText.empty()) throw Exception("batch lines were added");
  });
  EXPECT_NE(Message.find("AREA_LandClass.tif"), std::string::npos) << Message;
  EXPECT_EQ(Files(), std::vector<std::string>{});
}
