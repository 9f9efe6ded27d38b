#pragma once
// Helpers of the projection tests: one point projected or unprojected after a fresh set-up.

#include "gis/ProjectionsUnit.h"

namespace projtest {

// Forward of (lon, lat) in degrees after a fresh set-up.
inline void ProjectDeg(TSVOProjection& P, double Lon, double Lat) {
  constexpr double Rad = 0.017453292519943295;
  P.SetErrorFlags(0);
  P.SetLongitude(Lon * Rad);
  P.SetLatitude(Lat * Rad);
  P.Setup();
  P.Forward();
}

// Inverse of (X, Y) after a fresh set-up.
inline void Unproject(TSVOProjection& P, double X, double Y) {
  P.SetErrorFlags(0);
  P.SetX(X);
  P.SetY(Y);
  P.Setup();
  P.Inverse();
}

}  // namespace projtest
