#pragma once
// Shapefiles with their attribute tables and the vector compiler's metadata XML, one set per
// vector feature type (2..12) of a KML file, and the compiler's batch lines.
#include <string>
#include "build/uBuildTypes.h"

// Writes the shapefile set and metadata file of every vector type the file has, then the
// batch lines. Failures raise (the KML file then fails).
void WriteShapefiles(TBuildContext& Ctx, TKmlFileContext& File);
// The built-in metadata template of a prefix (lines each followed by CR LF); empty for an
// unknown prefix.
std::string DefaultMetadataTemplate(const std::string& Prefix);
