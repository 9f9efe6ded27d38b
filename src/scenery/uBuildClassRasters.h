#pragma once
// Land-class and water-class rasters (TIFF) with the resampler's control files and their batch
// blocks.
#include <cstdint>
#include <string>
#include "scenery/uBuildTypes.h"

// The size of one raster pixel in degrees, both axes.
constexpr double cClassRasterCellSize = 0.01094358;
// The largest raster the build draws: each side, and in all (three bytes a pixel).
constexpr int cClassRasterMaxSide = 32768;
constexpr std::int64_t cClassRasterMaxPixels = std::int64_t(1) << 26;

// WriteLandClassRaster, then WriteWaterClassRaster. Failures raise (the KML file then fails); a
// raster that could not be written leaves no TIFF, control file or batch lines behind.
void WriteClassRasters(TBuildContext& Ctx, TKmlFileContext& File);

// The image of one class raster while it is drawn and saved: 24 bits a pixel, rows bottom-up,
// blue-green-red (what loading a Windows bitmap of those pixels gives), white at first.
class TClassRasterImage {
public:
  TClassRasterImage(int Width, int Height);  // EOutOfMemory when it cannot be allocated
  ~TClassRasterImage();
  TClassRasterImage(const TClassRasterImage&) = delete;
  TClassRasterImage& operator=(const TClassRasterImage&) = delete;

  std::uint8_t* Bits();
  int Pitch() const;  // bytes a row
  // Saves the image in the format of FileName's extension (TIFF for ".tif"), default options;
  // the file is written whole or not at all and flushed, its folder flushed by Deferred (none:
  // at once).
  // Raises on failure.
  void Save(const std::string& FileName, TDeferredSync* Deferred = nullptr) const;

private:
  void* FImage = nullptr;
};
