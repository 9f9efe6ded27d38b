#pragma once
// Land-class and water-class rasters (TIFF) with the resampler's control files and their batch
// blocks.
#include "build/uBuildTypes.h"

// WriteLandClassRaster, then WriteWaterClassRaster. Failures raise (the KML file then fails).
void WriteClassRasters(TBuildContext& Ctx, TKmlFileContext& File);
