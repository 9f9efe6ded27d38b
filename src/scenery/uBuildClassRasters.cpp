#include "scenery/uBuildClassRasters.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Surface.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/SysUtils.h"
#include "qor/uQor_String.h"

namespace {

constexpr double cUnset = -999999.0;

// ---- Drawing ---------------------------------------------------------------------------------

// A pen or brush made and selected into a DC for one polygon; the guards select the previous
// object back and delete the new one however the drawing ends.
template <class H>
void CheckSelected(const TGdiObject<H>& Object, const TSelectObject& Selected) {
  if (!Object) throw EOutOfMemory("PaintClassPolygon - cannot create a pen or brush");
  if (!Selected.Selected()) throw Exception("PaintClassPolygon - cannot select a pen or brush");
}

// Round to the nearest integer, halves to even (the default rounding mode).
double RoundEven(double X) { return std::nearbyint(X); }

struct TClassRaster {
  TFeatureType Type;
  std::string Name;   // Base + "_LandClass" / "_WaterClass"
  std::string Layer;  // "LandClass" / "WaterClass"
  double North = cUnset, West = cUnset, East = cUnset, South = cUnset;
  int Width = 0, Height = 0;
};

void ComputeClassExtent(const TKmlFileContext& File, TClassRaster& R) {
  for (const TFeature& F : File.Features) {
    if (F.FeatureType != R.Type || F.Points.Count() == 0) continue;
    for (size_t i = 0; i < F.Points.Count(); ++i)
      if (!std::isfinite(F.Points.Longitudes[i]) || !std::isfinite(F.Points.Latitudes[i]))
        throw Exception("WriteClassRaster - placemark \"" + F.Name + "\" has a coordinate that is not a finite number");
    double MaxLat = 0, MinLon = 0, MaxLon = 0, MinLat = 0;
    GetPointsExtent(F.Points, MaxLat, MinLon, MaxLon, MinLat);
    R.North = R.North == cUnset ? MaxLat : std::max(R.North, MaxLat);
    R.West = R.West == cUnset ? MinLon : std::min(R.West, MinLon);
    R.East = R.East == cUnset ? MaxLon : std::max(R.East, MaxLon);
    R.South = R.South == cUnset ? MinLat : std::min(R.South, MinLat);
  }
}

// The raster's size from its extent; a raster of no pixels, or one too large to draw, fails the
// file instead of being handed to the tools.
void ComputeClassSize(TClassRaster& R) {
  const std::string What = "WriteClassRaster - the raster " + R.Name;
  if (R.North == cUnset || R.West == cUnset || R.East == cUnset || R.South == cUnset)
    throw Exception(What + " has no coordinates");
  const double W = RoundEven((R.East - R.West) / cClassRasterCellSize);
  const double H = RoundEven((R.North - R.South) / cClassRasterCellSize);
  if (!std::isfinite(W) || !std::isfinite(H))
    throw Exception(What + " has coordinates that are not numbers");
  auto Size = [&] { return FloatToStr(W) + " x " + FloatToStr(H) + " pixels"; };
  if (W < 1 || H < 1)
    throw Exception(What + " would be " + Size() + ": its polygons span less than one pixel (" +
                    FloatToStr(cClassRasterCellSize) + " degrees) in width or height");
  if (W > cClassRasterMaxSide || H > cClassRasterMaxSide || W * H > double(cClassRasterMaxPixels))
    throw Exception(What + " would be " + Size() + ", larger than the " + std::to_string(cClassRasterMaxSide) +
                    " pixels a side and " + std::to_string(cClassRasterMaxPixels) + " pixels in all that a class raster may have");
  R.Width = int(W);
  R.Height = int(H);
}

LONG ClassPixelX(const TClassRaster& R, double Longitude) {
  return LONG(R.Width - RoundEven((R.East - Longitude) / cClassRasterCellSize));
}

LONG ClassPixelY(const TClassRaster& R, double Latitude) {
  return LONG(RoundEven((R.North - Latitude) / cClassRasterCellSize));
}

void PaintClassPolygon(HDC DC, const TClassRaster& R, const TFeature& F) {
  const size_t N = F.Points.Count();
  if (N < 2) return;  // the platform draws no polygon of fewer than two points
  // The outer ring, then the polygon's own inner rings, which the alternate fill leaves
  // unfilled; holes attached from hole placemarks are not painted.
  std::vector<POINT> Pts;
  std::vector<INT> Counts;
  auto AddRing = [&](const TPoints& Ring) {
    if (Ring.Count() < 2) return;
    for (size_t i = 0; i < Ring.Count(); ++i) {
      // The east edge anchors x, the north edge y; every vertex of an outer ring lies inside the
      // extent, so the positions stay within 0..Width and 0..Height.
      const double Lon = std::clamp(Ring.Longitudes[i], R.West, R.East);
      const double Lat = std::clamp(Ring.Latitudes[i], R.South, R.North);
      Pts.push_back(POINT{ClassPixelX(R, Lon), ClassPixelY(R, Lat)});
    }
    Counts.push_back(INT(Ring.Count()));
  };
  AddRing(F.Points);
  for (size_t h = 0; h < F.RingHoles && h < F.Islands.size(); ++h) AddRing(F.Islands[h]);
  const COLORREF Colour = COLORREF(std::uint32_t(GuidToClassNumber(F.Guid)) & 0x00FFFFFFu);
  TGdiObject<HBRUSH> Brush(CreateSolidBrush(Colour));
  TSelectObject BrushSelected(DC, Brush);
  CheckSelected(Brush, BrushSelected);
  TGdiObject<HPEN> Pen(CreatePen(PS_SOLID, 1, Colour));
  TSelectObject PenSelected(DC, Pen);
  CheckSelected(Pen, PenSelected);
  const BOOL Painted = Counts.size() == 1 ? Polygon(DC, Pts.data(), int(N)) : PolyPolygon(DC, Pts.data(), Counts.data(), int(Counts.size()));
  if (!Painted) throw Exception("PaintClassPolygon - cannot draw the polygon of placemark \"" + F.Name + "\"");
}

// Draws every polygon of the type into a white 24-bit image and saves it as TIFF.
void WriteClassTiff(TBuildContext& Ctx, const TKmlFileContext& File, const TClassRaster& R,
                    const std::string& TiffName) {
  TClassRasterImage Image(R.Width, R.Height);
  {
    // The image's rows are bottom-up, blue-green-red: the layout of a bottom-up 24-bit surface.
    Surface Pixels(R.Width, R.Height, 24, Image.Bits(), Image.Pitch(), true);
    TOwnedDC DC(CreateSurfaceDC(&Pixels));
    if (!DC) throw Exception("WriteClassRaster - cannot draw the raster " + R.Name);
    SetPolyFillMode(DC, ALTERNATE);
    for (const TFeature& F : File.Features)
      if (F.FeatureType == R.Type) PaintClassPolygon(DC, R, F);  // later ones paint over
  }
  Image.Save(TiffName, &Ctx.Outputs);
}

std::string ResampleInf(const TClassRaster& R) {
  const std::string Lines[] = {
      "[Source]",
      "Type = Tiff",
      "Layer = " + R.Layer,
      "SourceDir = \".\"",
      "SourceFile = \"" + R.Name + "_2.tif\"",
      "NullValue = 255",
      "[Destination]",
      "DestFileType = BGL",
      "DestDir = \".\"",
      "DestBaseFileName = \"" + R.Name + "\"",
      "NorthLat = " + FloatToStr(R.North),
      "WestLon = " + FloatToStr(R.West),
      "SouthLat = " + FloatToStr(R.South),
      "EastLon = " + FloatToStr(R.East),
  };
  std::string S;
  for (const std::string& L : Lines) S = qorJoin(S, "\r\n", L, false);
  return S;
}

std::string ResampleBatchBlock(const TBuildContext& Ctx, const TClassRaster& R) {
  std::string B = "call \"" + Ctx.FwToolsFolder + "\\setfw.bat\"";
  B += "\r\n" + Format("%s -a_srs \"+proj=latlong +datum=WGS84\" -of GTiff -co \"INTERLEAVE=PIXEL\" -a_ullr "
                       "%.15f %.15f %.15f %.15f \"%s.tif\" \"%s_2.tif\"",
                       {"gdal_translate", R.West, R.North, R.East, R.South, R.Name, R.Name});
  B += "\r\n\"" + Ctx.TerrainSdkFolder + "\\Resample\" \"" + R.Name + ".INF\"";
  B += "\r\ndel \"" + R.Name + "_2.tif\"";
  if (Ctx.CopyToFsx) B += "\r\ncopy \"" + R.Name + ".BGL\" \"" + Ctx.FsxFolder + "\\Addon Scenery\\scenery\"";
  return B;
}

void WriteClassRaster(TBuildContext& Ctx, const TKmlFileContext& File, TFeatureType Type, const char* Layer) {
  if (File.CountFeaturesOfType(Type) == 0) return;
  TClassRaster R{Type, File.BaseName + "_" + Layer, Layer};
  const std::string Out = Ctx.OutputPrefix + R.Name;
  Ctx.WriteLog("  Writing RESAMPLE file " + Out);
  try {
    ComputeClassExtent(File, R);
    ComputeClassSize(R);
    WriteClassTiff(Ctx, File, R, Out + ".tif");
    // The control file before the batch lines that use it: a raster the resampler cannot
    // read is never called for.
    WriteFileText(Out + ".INF", ResampleInf(R), &Ctx.Outputs);
  } catch (...) {
    // A raster that failed leaves nothing behind, not even an earlier build's TIFF.
    DeleteFile(Out + ".tif");
    DeleteFile(Out + ".INF");
    throw;
  }
  Ctx.AddBatchLine(ResampleBatchBlock(Ctx, R));
}

}  // namespace

void WriteClassRasters(TBuildContext& Ctx, TKmlFileContext& File) {
  WriteClassRaster(Ctx, File, ftLandClass, "LandClass");
  WriteClassRaster(Ctx, File, ftWaterClass, "WaterClass");
}
