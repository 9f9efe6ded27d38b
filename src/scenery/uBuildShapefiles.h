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

// Whether the features of Type are written as polygon records (AirportBounds, Exclusion,
// LandClassPoly, Waterpoly, WaterpolyGPS), whose rings the format wants closed and wound one way:
// outer rings clockwise, holes counter-clockwise.
bool ShapefileHasRings(TFeatureType Type);
// Makes Ring a ring of a polygon record: an open ring is closed by repeating its first vertex
// (true is returned then); with Orient, a ring that winds against the format's rule for its role
// (IsHole) is reversed, its first vertex kept first. A ring without area stays as drawn.
bool PrepareRecordRing(TPoints& Ring, bool IsHole, bool Orient);
// The fewest points a ring of a polygon record has, its closing point included: fewer than three
// corners enclose nothing.
constexpr size_t cMinRecordRingPoints = 4;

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
