#pragma once
// Two-pass filtered resampling of a 24-bit bitmap to the size of another, with seven
// reconstruction filters. The map's image layers scale their pictures with it.

#include "platform/classes/TypInfo.h"

class TBitmap;

enum TStrechMethod { stBox, stTriangle, stHermite, stBell, stSpline, stLanczos3, stMitchell };
BX_ENUM_NAMES(TStrechMethod, "stBox", "stTriangle", "stHermite", "stBell", "stSpline", "stLanczos3", "stMitchell")

using TFilterProc = float (*)(float Value);

struct TResampleFilter {
  const char* Name;
  TFilterProc Filter;
  float Support;
};

// Indexed by TStrechMethod: "Box", "Triangle", "Hermite", "Bell", "B-Spline", "Lanczos3",
// "Mitchell".
extern const TResampleFilter ResampleFilters[7];

// Resamples Src into Dst, whose size the caller has set. Src becomes 24 bits per pixel if it
// was not, and Dst takes its pixel format. A source without pixels raises "Source bitmap too
// small" and changes nothing. Each pixel's weights add up to 1, so flat areas stay flat.
void Stretch(TBitmap* Src, TBitmap* Dst, TFilterProc Filter, float Support);
