#include "build/uBuildShapefiles.h"

// Placeholder until the shapefile writer lands.
void WriteShapefiles(TBuildContext&, TKmlFileContext&) {}

std::string DefaultMetadataTemplate(const std::string&) { return {}; }
