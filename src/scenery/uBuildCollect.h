#pragma once
// Placemark collection: one KML file's tagged placemarks as feature records, with polygon holes
// attached to their polygons, the base name of the file's outputs and the removal of the
// outputs of an earlier build.
#include <string>
#include "scenery/uBuildTypes.h"

// Opens FileName as the file's document; the cursor goes to its "Document" element when the
// root has one, else stays on the root. Load errors raise.
void OpenKmlFile(TKmlFileContext& File, const std::string& FileName);
// Collects every tagged placemark below the cursor, in document order.
void CollectKmlFeatures(TBuildContext& Ctx, TKmlFileContext& File);
// The polygon feature a hole placemark whose parent is Element belongs to: the last polygon
// collected in Element, else the last one placed directly in Element's parent; -1 for none.
int FindHoleOwner(const TKmlFileContext& File, const IXMLNode& Element);
// "{00000000-0000-0000-0000-000000000001}" for the first feature of a file, and so on.
std::string NextFeatureUuid(TKmlFileContext& File);
// The file name without folder, upper-cased, every ".KML" removed, "." and every character a
// command interpreter treats specially (" % ! ^ & | < > and control characters) as "_".
std::string MakeBaseName(const std::string& FileName);
// Deletes the outputs an earlier build wrote for Base (failures ignored).
void DeleteOldOutputs(TBuildContext& Ctx, const std::string& Base);
