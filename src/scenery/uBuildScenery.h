#pragma once
// The BGL compiler's scenery source ("_Scenery.XML", root FSData) for the exclusion
// rectangles, library objects and extrusion bridges of a KML file, and its batch lines.
#include <cstdint>
#include <string>
#include "scenery/uBuildTypes.h"

class TRandomGenerator;

// Writes Out + Base + "_Scenery.XML" when the file has features of types 13..15, then the
// compiler's batch lines. An extrusion bridge with fewer than 2 vertices, or text that cannot
// be written in ISO-8859-1, raises and leaves no file and no batch line.
void WriteSceneryFile(TBuildContext& Ctx, TKmlFileContext& File);

// Planar bearing in degrees (0 north, 90 east, below 360), rounded to 0.01.
double BearingBetween(double FromLat, double FromLon, double ToLat, double ToLon);
// The heading along the track at vertex I (the previous segment for the last vertex).
double TrackHeading(const TFeature& Feature, size_t I);

// Random variation; a negative variance means none, huge ones are clamped.
std::int64_t VaryInteger(TRandomGenerator& Rng, std::int64_t X, int Variance);
double VaryAngle(TRandomGenerator& Rng, int Variance, double Angle);
double VaryScale(TRandomGenerator& Rng, double Variance, double Scale);

// A double in the general format ("." separator, up to 15 significant digits), as FloatToStr
// writes it with the neutral format settings.
std::string SceneryFloat(double X);
// The same, appended to Out.
void AppendSceneryFloat(std::string& Out, double X);
// UTF-8 text as ISO-8859-1 bytes; false when a character has no ISO-8859-1 form or the text
// is not valid UTF-8.
bool Utf8ToLatin1(const std::string& Text, std::string& Latin1);
