#pragma once
// Checks of the KML feature model: coordinate text and the collection of a file's tagged
// placemarks.

#include <cmath>
#include <string>
#include <vector>

#include "checks/QorChecks.h"
#include "platform/rtl/Exceptions.h"
#include "scenery/uBuildCollect.h"
#include "scenery/uBuildShapefiles.h"
#include "scenery/uKMLFeatures.h"

namespace fuzzcheck {

// The inputs of a build, with the sample project's tags; the outputs go nowhere.
class TFuzzBuildHost : public TPlainBuildHost {
public:
  TFuzzBuildHost() {
    const char* rows[][3] = {
        {"Road_2Lane", "Road", "{B5A3E1C0-0001-4000-8000-000000000001}"},
        {"Freeway", "FreewayTraffic", "{B5A3E1C0-0001-4000-8000-000000000002}"},
        {"Railway", "Railroad", "{B5A3E1C0-0001-4000-8000-000000000003}"},
        {"Lake", "Waterpoly", "{B5A3E1C0-0001-4000-8000-000000000004}"},
        {"AirportBoundary", "AirportBounds", "{B5A3E1C0-0001-4000-8000-000000000005}"},
        {"Exclude", "ExclusionRectangle", ""},
        {"Poplar", "SceneryObject_LibraryObject", "{B5A3E1C0-0001-4000-8000-000000000006}"},
        {"Footbridge", "ExtrusionBridge", "{B5A3E1C0-0001-4000-8000-000000000007}"},
        {"Forest", "LandClass", "{12}"},
        {"Marsh", "WaterClass", "{3}"},
    };
    for (const auto& row : rows)
      TagRows.push_back(TTagRow{Variant(std::string(row[0])), Variant(std::string()), Variant(std::string(row[1])),
                                Variant(std::string(row[2]))});
  }
};

// Coordinates written for a vertex list read back as the same text.
inline std::string CheckCoordinates(const TPoints& Points) {
  if (Points.Latitudes.size() != Points.Count() || Points.Altitudes.size() != Points.Count())
    return "a vertex list has arrays of different lengths";
  const std::string text = FormatCoordinates(Points);
  if (FormatCoordinates(ParseCoordinates(text)) != text) return "written coordinates read back differently";
  return "";
}

// A collected feature's shape is one its outputs can hold: an area (a polygon record, a class
// raster) of three corners or more and an area, its holes too; a line record of two vertices or
// more.
inline std::string CheckShapeFitsItsOutput(const TFeature& F) {
  auto IsArea = [](const TPoints& Ring) {
    return Ring.Count() + (RingIsClosed(Ring) ? 0 : 1) >= cMinRecordRingPoints && RingWinding(Ring) != 0;
  };
  if (ShapefileHasRings(F.FeatureType) || F.FeatureType == ftLandClass || F.FeatureType == ftWaterClass) {
    if (!IsArea(F.Points)) return "a polygon without area was collected";
    for (const TPoints& Hole : F.Islands)
      if (!IsArea(Hole)) return "a hole without area was collected";
  } else if (!ShapefilePrefix(F.FeatureType).empty()) {
    if (F.Points.Count() < 2) return "a line of fewer than 2 vertices was collected";
  }
  return "";
}

// The input as coordinate text (vertices, or EConvertError), and as a KML file whose tagged
// placemarks are collected: a file that cannot be read is an error the build logs (an
// Exception); the features of one that can have vertex lists that write and read back alike,
// and shapes their outputs can hold.
inline std::string CheckKml(const uint8_t* Data, size_t Size) {
  const std::string input = Bytes(Data, Size);
  std::string broken;
  try {
    broken = CheckCoordinates(ParseCoordinates(input));
  } catch (const EConvertError&) {  // number characters that make no number
  }
  if (!broken.empty()) return broken;

  const std::string file = ScratchFolder() + "/collect.kml";
  WriteFile(file, input);
  TFuzzBuildHost host;
  TBuildContext ctx(host);
  ctx.ReverseHoles = true;
  TKmlFileContext kml;
  try {
    OpenKmlFile(kml, file);
    CollectKmlFeatures(ctx, kml);
  } catch (const Exception&) {
    return "";
  }
  for (const TFeature& f : kml.Features) {
    if (f.FeatureType == ftNone || f.FeatureType > ftLast) return "a feature without a feature type";
    broken = CheckCoordinates(f.Points);
    for (const TPoints& island : f.Islands)
      if (broken.empty()) broken = CheckCoordinates(island);
    if (broken.empty()) broken = CheckShapeFitsItsOutput(f);
    if (!broken.empty()) return broken;
  }
  return "";
}

}  // namespace fuzzcheck
