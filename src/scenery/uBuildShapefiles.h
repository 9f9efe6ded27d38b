#pragma once
// Shapefiles with their attribute tables and the vector compiler's metadata XML, one set per
// vector feature type (2..12) of a KML file, and the compiler's batch lines.
#include <string>
#include <vector>
#include "scenery/uBuildTypes.h"

// Writes the shapefile set and metadata file of every vector type the file has, then the
// batch lines. Each set is written under temporary names and put in place when all of it is
// complete, so the vector compiler never sees a broken set. Failures raise (the KML file then
// fails).
void WriteShapefiles(TBuildContext& Ctx, TKmlFileContext& File);

// The built-in metadata template of a prefix (lines each followed by CR LF); empty for an
// unknown prefix.
std::string DefaultMetadataTemplate(const std::string& Prefix);

// The shapefile prefix of a vector feature type ("FLX" for 2 ... "HGX" for 12); empty for any
// other type.
std::string ShapefilePrefix(TFeatureType Type);

// Every file name the shapefile sets of Base may have on disk: the geometry, index and table
// files with the lower-case extensions shapelib writes and the upper-case ones of older builds,
// and the metadata file with ".XML", for all eleven prefixes. OutputPrefix is the output folder with its
// separator, or empty.
std::vector<std::string> ShapefileOutputNames(const std::string& OutputPrefix,
                                              const std::string& Base);
// Deletes those files, ignoring failures (files that are not there).
void DeleteOldShapefiles(const std::string& OutputPrefix, const std::string& Base);
