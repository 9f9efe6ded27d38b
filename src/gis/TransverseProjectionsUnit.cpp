// Cassini, latitude/longitude, UTM and the equatorial Mercator.

#include "gis/TransverseProjectionsUnit.h"

#include <cmath>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

namespace {

constexpr double TransverseHalfPi = 1.5707963267948966;
constexpr double TransversePi = 3.141592653589793;

template <class T>
TCustomProjection::TProjectionStep TransverseStep(void (T::*Step)()) {
  return static_cast<TCustomProjection::TProjectionStep>(Step);
}

}  // namespace

// ---- Cassini ------------------------------------------------------------------------------

void TCassiniProjection::Setup() {
  InstallSteps(nullptr, nullptr);
  GuardedSetup([this] {
    if (FEs != 0) {
      if (!MeridianCoefficients(FEs, FEn)) {
        FErrorFlags |= peCassiniCoefficients;
        return;
      }
      RequireParameters(true, false);
      FM0 = Checked(MeridianDistance(FCentralLatitude, std::sin(FCentralLatitude), std::cos(FCentralLatitude), FEn));
      InstallSteps(TransverseStep(&TCassiniProjection::EllipsoidForward),
                   TransverseStep(&TCassiniProjection::EllipsoidInverse));
    } else {
      RequireParameters(true, false);
      InstallSteps(TransverseStep(&TCassiniProjection::SphereForward),
                   TransverseStep(&TCassiniProjection::SphereInverse));
    }
  });
}

void TCassiniProjection::SphereForward() {
  if (!BeginForward()) return;
  const double phi = FLatitude, lam = FLambda;
  FX = std::asin(std::cos(phi) * std::sin(lam));
  FY = std::atan2(std::tan(phi), std::cos(lam)) - FCentralLatitude;
  EndForward();
}

void TCassiniProjection::SphereInverse() {
  if (!BeginInverse()) return;
  const double x = FWorkX, d = FWorkY + FCentralLatitude;
  FLatitude = std::asin(std::sin(d) * std::cos(x));
  FLongitude = std::atan2(std::tan(x), std::cos(d));
  EndInverse();
}

void TCassiniProjection::EllipsoidForward() {
  if (!BeginForward()) return;
  const double phi = FLatitude, s = std::sin(phi), c = std::cos(phi);
  const double M = MeridianDistance(phi, s, c, FEn);
  const double N = 1 / std::sqrt(1 - FEs * s * s);
  const double t = std::tan(phi), T = t * t;
  const double A = FLambda * c;
  const double C = FEs * c * c / (1 - FEs);
  const double A2 = A * A;
  FX = N * A * (1 - A2 * T * (1.0 / 6 + (8 - T + 8 * C) * A2 / 120));
  FY = M - FM0 + N * t * A2 * (0.5 + (5 - T + 6 * C) * A2 / 24);
  EndForward();
}

void TCassiniProjection::EllipsoidInverse() {
  if (!BeginInverse()) return;
  const double x = FWorkX, y = FWorkY;
  const double phi1 = InverseMeridianDistance(FM0 + y, FEs, FEn);
  const double t = std::tan(phi1), T = t * t;
  const double s1 = std::sin(phi1);
  double r = 1 / (1 - FEs * s1 * s1);
  const double n = std::sqrt(r);
  r = r * (1 - FEs) * n;
  const double D = x / n, D2 = D * D;
  FLatitude = phi1 - (n * t / r) * D2 * (0.5 - (1 + 3 * T) * D2 / 24);
  FLongitude = D * (1 + T * D2 * (-1.0 / 3 + (1 + 3 * T) * D2 / 15)) / std::cos(phi1);
  EndInverse();
}

// ---- latitude/longitude -------------------------------------------------------------------

void TLatLongProjection::Setup() {
  InstallSteps(nullptr, nullptr);
  SetFalseEasting(0);
  SetFalseNorthing(0);
  GuardedSetup([this] {
    // The central latitude moves no point here, yet one beyond the pole is refused as by the
    // other projections.
    RequireParameters(true, false);
    InstallSteps(TransverseStep(&TLatLongProjection::PassForward), TransverseStep(&TLatLongProjection::PassInverse));
  });
}

void TLatLongProjection::PassForward() {
  if (!BeginForward()) return;
  FX = FLambda * FRecipMajorAxis;
  FY = FLatitude * FRecipMajorAxis;
  EndForward();
}

void TLatLongProjection::PassInverse() {
  if (!BeginInverse()) return;
  FLongitude = FWorkX * FMajorAxis;
  FLatitude = FWorkY * FMajorAxis;
  EndInverse();
}

// ---- UTM ----------------------------------------------------------------------------------

void TUTMProjection::Setup() {
  InstallSteps(nullptr, nullptr);
  GuardedSetup([this] {
    if (!MeridianCoefficients(FEs, FEn)) {
      FErrorFlags |= peNoConvergence;
      return;
    }
    // The meridian distance is counted from the equator.
    FM0 = 0;
    if (FEs < 0) {
      FErrorFlags |= peNegativeEs;
      return;
    }
    RequireEllipsoid();
    // The zone puts the origin on the equator, but a central latitude beyond the pole is no
    // latitude at all: refused as by every other projection.
    RequireLatitude("central latitude", FCentralLatitude);
    RequireScale(FScaleFactor);
    RequireFinite("false easting", FFalseEasting);
    if (FEquatorFixed) RequireFinite("false northing", FFalseNorthing);
    // There is no zone 0 nor one past the last: such a zone is refused, not moved.
    const Integer zones = UTMZoneCount();
    if (zones == 0) throw Exception("The UTM zone width " + IntToStr(UTMZoneWidth()) + " is not a number of degrees");
    if (FUTMZone < 1 || FUTMZone > zones)
      throw Exception("The UTM zone " + IntToStr(FUTMZone) + " lies outside 1 .. " + IntToStr(zones));
    FEsp = CheckedDivide(FEs, 1 - FEs);
    if (!FEquatorFixed) {
      SetFalseNorthing(FPole == poSouthing ? 10000000 : 0);
      FEquatorFixed = false;
    }
    // The middle of the zone; for 6° zones (zone - 30.5)·6°.
    FCentralMeridian = (-180 + (FUTMZone - 0.5) * UTMZoneWidth()) * TransversePi / 180;
    FCentralLatitude = 0;
    InstallSteps(TransverseStep(&TUTMProjection::UTMForward), TransverseStep(&TUTMProjection::UTMInverse));
  });
}

void TUTMProjection::UTMForward() {
  if (!BeginForward()) return;
  const double phi = FLatitude, s = std::sin(phi), c = std::cos(phi);
  const double width = UTMZoneWidth();
  const double lam =
      (FLongitude * 180 / TransversePi + 180 - (FUTMZone - 1) * width - width / 2) * TransversePi / 180;
  // A quarter of the globe away from the zone's meridian the series has long lost the map.
  if (std::fabs(lam) > TransverseHalfPi) return FailForward(peNoForward);
  const double t = std::fabs(c) <= 1e-10 ? 0 : std::tan(phi);
  const double T = t * t;
  const double A = c * lam, A2 = A * A;
  const double Al = A / std::sqrt(1 - FEs * s * s);
  const double n = FEsp * c * c;
  const double k0 = FScaleFactor;
  FX = k0 * Al *
       (1 + A2 / 6 *
                (1 - T + n +
                 A2 * 0.05 *
                     (5 + T * (T - 18) + n * (14 - 58 * T) +
                      A2 * 0.023809523809523808 * (61 + T * (T * (179 - T) - 479)))));
  FY = k0 * (MeridianDistance(phi, s, c, FEn) - FM0 +
             s * Al * lam * 0.5 *
                 (1 + A2 * 0.08333333333333333 *
                          (5 - T + n * (9 + 4 * n) +
                           A2 * 0.03333333333333333 *
                               (61 + T * (T - 58) + n * (270 - 330 * T) +
                                A2 * 0.017857142857142856 * (1385 + T * (T * (543 - T) - 3111))))));
  EndForward();
  // Eastings keep their sign: a point west of the false origin stays west of it.
  FX += 500000;
}

void TUTMProjection::UTMInverse() {
  FX -= 500000;
  const double givenY = FY;
  if (!BeginInverse()) return;
  const double k0 = FScaleFactor;
  const double x = FWorkX, y = FWorkY;
  const double phi1 = InverseMeridianDistance(y / k0 + FM0, FEs, FEn);
  if (std::fabs(phi1) >= TransverseHalfPi) {
    FLatitude = givenY >= 0 ? TransverseHalfPi : -TransverseHalfPi;
    FLongitude = 0;
    EndInverse();
    return;
  }
  const double s1 = std::sin(phi1), c1 = std::cos(phi1);
  const double t = std::fabs(c1) <= 1e-10 ? 0 : std::tan(phi1);
  const double n = FEsp * c1 * c1;
  double con = 1 - FEs * s1 * s1;
  const double d = x * std::sqrt(con) / k0;
  con *= t;
  const double T = t * t, D2 = d * d;
  FLatitude =
      phi1 - (con * D2 / (1 - FEs)) * 0.5 *
                 (1 - D2 / 12 *
                          (5 + T * (3 - 9 * n) + n * (1 - 4 * n) -
                           D2 / 30 *
                               (61 + T * (90 - 252 * n + 45 * T) + 46 * n -
                                D2 * 0.017857142857142856 * (1385 + T * (3633 + T * (4095 + 1574 * T))))));
  FLongitude = d *
               (1 - D2 / 6 *
                        (1 + 2 * T + n -
                         D2 * 0.05 *
                             (5 + T * (28 + 24 * T + 8 * n) + 6 * n -
                              D2 * 0.023809523809523808 * (61 + T * (662 + T * (1320 + 720 * T)))))) /
               c1;
  // What the forward refuses (more than a quarter of the globe from the zone's meridian) no
  // inverse gives.
  if (!(std::fabs(FLongitude) <= TransverseHalfPi)) return FailInverse(peNoInverse);
  EndInverse();
}

// ---- equatorial Mercator ------------------------------------------------------------------

void TMercatorProjection::Setup() {
  InstallSteps(nullptr, nullptr);
  // The pole has no place on the map. Only a real latitude counts: an inverse that failed
  // before leaves +infinity there, which must not block the next point.
  if (std::isfinite(FLatitude) && std::fabs(FLatitude) >= TransverseHalfPi) {
    FErrorFlags |= peUnshownPole;
    return;
  }
  GuardedSetup([this] {
    // The map is always centred on the equator; a central latitude beyond the pole is refused
    // all the same, as by the other projections.
    RequireParameters(true, false);
    if (FEs > 0)
      InstallSteps(TransverseStep(&TMercatorProjection::EllipsoidForward),
                   TransverseStep(&TMercatorProjection::EllipsoidInverse));
    else
      InstallSteps(TransverseStep(&TMercatorProjection::SphereForward),
                   TransverseStep(&TMercatorProjection::SphereInverse));
  });
}

void TMercatorProjection::EllipsoidForward() {
  if (!BeginForward()) return;
  const double phi = FLatitude;
  if (std::fabs(std::fabs(phi) - TransverseHalfPi) <= 1e-10) return FailForward(peUnshownPole);
  const double s = std::sin(phi), c = std::cos(phi);
  FX = FLambda;
  FY = -std::log(ConformalT(phi, s, FEccentricity));
  FScaleFactor = ParallelRadius(s, c, FEs);
  EndForward();
}

void TMercatorProjection::SphereForward() {
  if (!BeginForward()) return;
  const double phi = FLatitude;
  if (std::fabs(std::fabs(phi) - TransverseHalfPi) <= 1e-10) return FailForward(peUnshownPole);
  FX = FLambda;
  FY = std::log(std::tan(TransverseHalfPi / 2 + phi / 2));
  FScaleFactor = std::cos(phi);
  EndForward();
}

void TMercatorProjection::EllipsoidInverse() {
  if (!BeginInverse()) return;
  const double phi = ConformalLatitude(std::exp(-FWorkY), FEccentricity);
  if (!std::isfinite(phi)) return FailInverse(peNoInverse);
  FLatitude = phi;
  FLongitude = FWorkX;
  FScaleFactor = ParallelRadius(std::sin(phi), std::cos(phi), FEs);
  EndInverse();
}

void TMercatorProjection::SphereInverse() {
  if (!BeginInverse()) return;
  const double phi = TransverseHalfPi - 2 * std::atan(std::exp(-FWorkY));
  FLatitude = phi;
  FLongitude = FWorkX;
  FScaleFactor = std::cos(phi);
  EndInverse();
}
