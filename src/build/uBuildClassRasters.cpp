#include "build/uBuildClassRasters.h"

// Placeholder until the class raster writer lands.
void WriteClassRasters(TBuildContext&, TKmlFileContext&) {}
