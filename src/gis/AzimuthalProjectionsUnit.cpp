// Lambert azimuthal equal-area, stereographic, Albers equal-area conic and Lambert conformal
// conic.

#include "gis/AzimuthalProjectionsUnit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double AzimuthalHalfPi = 1.5707963267948966;
constexpr double AzimuthalQuarterPi = 0.7853981633974483;

template <class T>
TCustomProjection::TProjectionStep AzimuthalStep(void (T::*Step)()) {
  return static_cast<TCustomProjection::TProjectionStep>(Step);
}

// The aspect of an azimuthal projection from its central latitude.
TAzimuthalMode AspectOf(double Phi0, bool EquatorInclusive) {
  if (std::fabs(std::fabs(Phi0) - AzimuthalHalfPi) < 1e-10) return Phi0 >= 0 ? amNorthPolar : amSouthPolar;
  const bool equatorial = EquatorInclusive ? std::fabs(Phi0) <= 1e-10 : std::fabs(Phi0) < 1e-10;
  return equatorial ? amEquatorial : amOblique;
}

// An arc sine whose argument may pass 1 by rounding; false when it is really outside.
bool SafeAsin(double V, double& Result) {
  if (!(std::fabs(V) <= 1 + 1e-12)) return false;
  Result = std::asin(std::clamp(V, -1.0, 1.0));
  return true;
}

}  // namespace

// ---- Lambert azimuthal equal-area ---------------------------------------------------------

void TLambertEqualArea::Setup() {
  InstallSteps(nullptr, nullptr);
  GuardedSetup([this] {
    RequireParameters(true, false);
    const double phi0 = FCentralLatitude;
    FMode = AspectOf(phi0, false);
    if (FEs == 0) {
      if (FMode == amOblique) {
        FSinb1 = std::sin(phi0);
        FCosb1 = std::cos(phi0);
      }
      InstallSteps(AzimuthalStep(&TLambertEqualArea::SphereForward), AzimuthalStep(&TLambertEqualArea::SphereInverse));
      return;
    }
    SetEccentricity(std::sqrt(FEs));
    FQp = Checked(AuthalicQ(1.0));
    switch (FMode) {
      case amNorthPolar:
      case amSouthPolar:
        FDd = 1;
        break;
      case amEquatorial:
        FRq = std::sqrt(0.5 * FQp);
        FDd = CheckedDivide(1, FRq);
        FXmf = 1;
        FYmf = 0.5 * FQp;
        break;
      case amOblique: {
        FRq = std::sqrt(0.5 * FQp);
        const double s0 = std::sin(phi0);
        FSinb1 = CheckedDivide(AuthalicQ(s0), FQp);
        FCosb1 = std::sqrt(1 - FSinb1 * FSinb1);
        FDd = CheckedDivide(std::cos(phi0), std::sqrt(1 - FEs * s0 * s0) * FRq * FCosb1);
        FXmf = FRq * FDd;
        FYmf = CheckedDivide(FRq, FDd);
        break;
      }
    }
    InstallSteps(AzimuthalStep(&TLambertEqualArea::EllipsoidForward),
                 AzimuthalStep(&TLambertEqualArea::EllipsoidInverse));
  });
}

void TLambertEqualArea::SphereForward() {
  if (!BeginForward()) return;
  const double phi = FLatitude, lam = FLambda;
  const double s = std::sin(phi), c = std::cos(phi), cl = std::cos(lam);
  if (FMode == amNorthPolar || FMode == amSouthPolar) {
    if (std::fabs(phi + FCentralLatitude) < 1e-10) return FailForward(peUnshownPole);
    // 2·sin(π/4 - φ/2) from the north pole, 2·cos(π/4 - φ/2) = 2·sin(π/4 + φ/2) from the
    // south one: written as sines, each pole is exactly 0 from the centre.
    const double r = FMode == amNorthPolar ? 2 * std::sin(AzimuthalQuarterPi - phi / 2)
                                           : 2 * std::sin(AzimuthalQuarterPi + phi / 2);
    FX = r * std::sin(lam);
    FY = FMode == amNorthPolar ? -r * cl : r * cl;
  } else {
    double k = FMode == amOblique ? 1 + FSinb1 * s + FCosb1 * c * cl : 1 + c * cl;
    // The antipode of the centre spreads over the whole rim: no single point.
    if (!(k > 1e-10)) return FailForward(peNoForward);
    k = std::sqrt(2 / k);
    FX = k * c * std::sin(lam);
    FY = FMode == amOblique ? k * (FCosb1 * s - FSinb1 * c * cl) : k * s;
  }
  EndForward();
}

void TLambertEqualArea::SphereInverse() {
  if (!BeginInverse()) return;
  double x = FWorkX, y = FWorkY;
  const double rho = std::hypot(x, y);
  double phi;
  if (!SafeAsin(rho / 2, phi)) return FailInverse(peNoInverse);
  phi *= 2;
  if (FMode == amSouthPolar) {
    phi -= AzimuthalHalfPi;
  } else if (FMode == amNorthPolar) {
    y = -y;
    phi = AzimuthalHalfPi - phi;
  } else {
    const double sz = std::sin(phi), cz = std::cos(phi);
    if (FMode == amOblique) {
      if (std::fabs(rho) <= 1e-10) phi = FCentralLatitude;
      else if (!SafeAsin(cz * FSinb1 + y * sz * FCosb1 / rho, phi)) return FailInverse(peNoInverse);
      x *= sz * FCosb1;
      y = (cz - std::sin(phi) * FSinb1) * rho;
    } else {
      if (std::fabs(rho) <= 1e-10) phi = 0;
      else if (!SafeAsin(y * sz / rho, phi)) return FailInverse(peNoInverse);
      x *= sz;
      y = cz * rho;
    }
  }
  FLatitude = phi;
  FLongitude = (FMode == amOblique || FMode == amEquatorial) && y == 0 ? 0 : std::atan2(x, y);
  EndInverse();
}

void TLambertEqualArea::EllipsoidForward() {
  if (!BeginForward()) return;
  const double phi = FLatitude, lam = FLambda;
  const double cl = std::cos(lam), sl = std::sin(lam);
  double q = AuthalicQ(std::sin(phi));
  double sinb = 0, cosb = 0, b = 0;
  switch (FMode) {
    case amOblique:
    case amEquatorial:
      sinb = q / FQp;
      cosb = std::sqrt(std::max(0.0, 1 - sinb * sinb));
      b = FMode == amOblique ? 1 + FSinb1 * sinb + FCosb1 * cosb * cl : 1 + cosb * cl;
      break;
    case amNorthPolar:
      b = phi + AzimuthalHalfPi;
      q = AuthalicGapToPole(phi);
      break;
    case amSouthPolar:
      // qp + q(sin φ) = qp - q(sin(-φ)), q being odd: the same gap, mirrored.
      b = phi - AzimuthalHalfPi;
      q = AuthalicGapToPole(-phi);
      break;
  }
  if (std::fabs(b) < 1e-10) return FailForward(peNoForward);
  switch (FMode) {
    case amOblique: {
      const double k = std::sqrt(2 / b);
      FY = FYmf * k * (FCosb1 * sinb - FSinb1 * cosb * cl);
      FX = FXmf * k * cosb * sl;
      break;
    }
    case amEquatorial: {
      const double k = std::sqrt(2 / (1 + cosb * cl));
      FY = k * sinb * FYmf;
      FX = FXmf * k * cosb * sl;
      break;
    }
    case amNorthPolar:
    case amSouthPolar:
      if (q >= 0) {
        const double r = std::sqrt(q);
        FX = r * sl;
        FY = FMode == amNorthPolar ? -r * cl : r * cl;
      } else {
        FX = FY = 0;
      }
      break;
  }
  EndForward();
}

double TLambertEqualArea::AuthalicGapToPole(double Phi) const {
  // With u = 1 - s taken as 2·sin²(π/4 - φ/2) the difference is written without subtracting
  // near-equal numbers:
  //   qp - q = (1 - e²)·(u·(1 + e²·s) / ((1 - e²)·(1 - (e·s)²))
  //                      - (0.5/e)·ln(1 - 2e·u / ((1 + e)·(1 - e·s)))).
  // Taken as qp - q it loses its digits near the pole (the south pole came out 13 cm from
  // the centre).
  const double s = std::sin(Phi), h = std::sin(AzimuthalQuarterPi - Phi / 2), u = 2 * h * h;
  const double e = FEccentricity;
  if (e < 1e-7) return 2 * u;
  const double es = e * s;
  return FOneMinusEs * (u * (1 + FEs * s) / (FOneMinusEs * (1 - es * es)) -
                        (0.5 / e) * std::log1p(-2 * e * u / ((1 + e) * (1 - es))));
}

void TLambertEqualArea::EllipsoidInverse() {
  if (!BeginInverse()) return;
  double x = FWorkX, y = FWorkY, ab;
  if (FMode == amOblique || FMode == amEquatorial) {
    x /= FDd;
    y *= FDd;
    const double rho = std::hypot(x, y);
    if (rho < 1e-10) {
      FLongitude = 0;
      FLatitude = FCentralLatitude;
      return EndInverse();
    }
    double sCe;
    // Outside the disc the map covers there is no point.
    if (!SafeAsin(0.5 * rho / FRq, sCe)) return FailInverse(peNoInverse);
    sCe *= 2;
    const double cCe = std::cos(sCe);
    sCe = std::sin(sCe);
    x *= sCe;
    if (FMode == amOblique) {
      ab = cCe * FSinb1 + y * sCe * FCosb1 / rho;
      y = rho * FCosb1 * cCe - y * FSinb1 * sCe;
    } else {
      ab = y * sCe / rho;
      y = rho * cCe;
    }
  } else {
    if (FMode == amNorthPolar) y = -y;
    const double q = x * x + y * y;
    if (q == 0) {
      FLongitude = 0;
      FLatitude = FCentralLatitude;
      return EndInverse();
    }
    ab = 1 - q / FQp;
    if (FMode == amSouthPolar) ab = -ab;
  }
  double beta;
  if (!SafeAsin(ab, beta)) return FailInverse(peNoInverse);
  FLongitude = std::atan2(x, y);
  FLatitude = AuthalicToGeodetic(beta);
  EndInverse();
}

// ---- stereographic ------------------------------------------------------------------------

double TStereographicProjection::Ssfn(double Phi, double S) const {
  const double es = FEccentricity * S;
  return std::tan(0.5 * (AzimuthalHalfPi + Phi)) * std::pow((1 - es) / (1 + es), 0.5 * FEccentricity);
}

void TStereographicProjection::Setup() {
  InstallSteps(nullptr, nullptr);
  GuardedSetup([this] {
    RequireParameters(true, true);
    const double phi0 = FCentralLatitude, e = FEccentricity, k0 = FScaleFactor;
    FMode = AspectOf(phi0, true);
    FSinX1 = 0;
    FCosX1 = 1;
    switch (FMode) {
      case amNorthPolar:
      case amSouthPolar:
        FAkm1 = CheckedDivide(2 * k0, std::sqrt(std::pow(1 + e, 1 + e) * std::pow(1 - e, 1 - e)));
        break;
      case amOblique: {
        const double s0 = std::sin(phi0);
        const double X1 = 2 * std::atan(Ssfn(phi0, s0)) - AzimuthalHalfPi;
        FAkm1 = CheckedDivide(2 * k0 * std::cos(phi0), std::sqrt(1 - (e * s0) * (e * s0)));
        FSinX1 = std::sin(X1);
        FCosX1 = std::cos(X1);
        break;
      }
      case amEquatorial:
        FAkm1 = 2 * k0;
        break;
    }
    CheckedDivide(1, FAkm1);
    InstallSteps(AzimuthalStep(&TStereographicProjection::StereoForward),
                 AzimuthalStep(&TStereographicProjection::StereoInverse));
  });
}

void TStereographicProjection::StereoForward() {
  if (!BeginForward()) return;
  double phi = FLatitude, s = std::sin(phi), cl = std::cos(FLambda);
  const double sl = std::sin(FLambda);
  if (FMode == amSouthPolar) {
    phi = -phi;
    s = -s;
    cl = -cl;
  }
  if (FMode == amOblique || FMode == amEquatorial) {
    const double X = 2 * std::atan(Ssfn(phi, s)) - AzimuthalHalfPi;
    const double sinX = std::sin(X), cosX = std::cos(X);
    if (FMode == amOblique) {
      const double d = FCosX1 * (1 + FSinX1 * sinX + FCosX1 * cosX * cl);
      if (std::fabs(d) < 1e-10) return FailForward(peNoForward);
      const double A = FAkm1 / d;
      FY = A * (FCosX1 * sinX - FSinX1 * cosX * cl);
      FX = A * cosX;
    } else {
      // True to the oblique formulas as the centre approaches the equator: centre scale k0.
      const double d = 1 + cosX * cl;
      if (std::fabs(d) < 1e-10) return FailForward(peNoForward);
      const double A = FAkm1 / d;
      FY = A * sinX;
      FX = A * cosX;
    }
  } else {
    FX = FAkm1 * ConformalT(phi, s, FEccentricity);
    FY = -FX * cl;
  }
  FX *= sl;
  EndForward();
}

void TStereographicProjection::StereoInverse() {
  if (!BeginInverse()) return;
  double x = FWorkX, y = FWorkY;
  const double rho = std::hypot(x, y);
  const double e = FEccentricity;
  double tp, phil, h, he;
  if (FMode == amOblique || FMode == amEquatorial) {
    tp = 2 * std::atan2(rho * FCosX1, FAkm1);
    const double cosphi = std::cos(tp), sinphi = std::sin(tp);
    double arg = cosphi * FSinX1;
    if (rho != 0) arg += y * sinphi * FCosX1 / rho;
    if (!SafeAsin(arg, phil)) return FailInverse(peNoInverse);
    tp = std::tan(0.5 * (AzimuthalHalfPi + phil));
    x *= sinphi;
    y = rho * FCosX1 * cosphi - y * FSinX1 * sinphi;
    h = AzimuthalHalfPi;
    he = 0.5 * e;
  } else {
    if (FMode == amNorthPolar) y = -y;
    tp = -rho / FAkm1;
    phil = AzimuthalHalfPi - 2 * std::atan(tp);
    h = -AzimuthalHalfPi;
    he = -0.5 * e;
  }
  double phi = phil;
  bool converged = false;
  for (int i = 0; i < 16; ++i) {
    const double es = e * std::sin(phil);
    phi = 2 * std::atan(tp * std::pow((1 + es) / (1 - es), he)) - h;
    if (std::fabs(phil - phi) < 1e-10) {
      converged = true;
      break;
    }
    phil = phi;
  }
  if (!converged) return FailInverse(peNoInverse | peNoConvergence);
  if (FMode == amSouthPolar) phi = -phi;
  FLatitude = phi;
  FLongitude = x == 0 && y == 0 ? 0 : std::atan2(x, y);
  EndInverse();
}

// ---- Albers equal-area conic --------------------------------------------------------------

void TAlbersProjection::Setup() {
  InstallSteps(nullptr, nullptr);
  GuardedSetup([this] {
    const double phi1 = FStandardParallel1, phi2 = FStandardParallel2, phi0 = FCentralLatitude;
    if (std::fabs(phi1 + phi2) < 1e-10) FErrorFlags |= peSymmetricParallels;
    double n = std::sin(phi1);
    const bool secant = std::fabs(phi1 - phi2) >= 1e-10;
    FEllipsoidal = FEs != 0;
    if (FEllipsoidal) {
      if (!MeridianCoefficients(FEs, FEn)) {
        FErrorFlags |= peAlbersCoefficients;
        return;
      }
      RequireParameters(true, false);
      RequireLatitude("first standard parallel", phi1);
      RequireLatitude("second standard parallel", phi2);
      const double e = FEccentricity;
      const double m1 = ParallelRadius(std::sin(phi1), std::cos(phi1));
      const double ml1 = AuthalicQ(std::sin(phi1));
      if (secant) {
        const double m2 = ParallelRadius(std::sin(phi2), std::cos(phi2));
        const double ml2 = AuthalicQ(std::sin(phi2));
        n = CheckedDivide(m1 * m1 - m2 * m2, ml2 - ml1);
      }
      FEc = Checked(1 - 0.5 * (1 - FEs) * std::log((1 - e) / (1 + e)) / e);
      FC = m1 * m1 + n * ml1;
      FDd = CheckedDivide(1, n);
      FRho0 = Checked(FDd * std::sqrt(FC - n * AuthalicQ(std::sin(phi0))));
    } else {
      RequireParameters(true, false);
      RequireLatitude("first standard parallel", phi1);
      RequireLatitude("second standard parallel", phi2);
      if (secant) n = 0.5 * (n + std::sin(phi2));
      FC = std::cos(phi1) * std::cos(phi1) + 2 * n * std::sin(phi1);
      FDd = CheckedDivide(1, n);
      FRho0 = Checked(FDd * std::sqrt(FC - 2 * n * std::sin(phi0)));
    }
    FN = n;
    InstallSteps(AzimuthalStep(&TAlbersProjection::AlbersForward), AzimuthalStep(&TAlbersProjection::AlbersInverse));
  });
}

void TAlbersProjection::AlbersForward() {
  if (!BeginForward()) return;
  const double s = std::sin(FLatitude);
  double rho = FEllipsoidal ? FC - FN * AuthalicQ(s) : FC - 2 * FN * s;
  if (rho < 0) return FailForward(peNoForward);
  rho = FDd * std::sqrt(rho);
  const double theta = FLambda * FN;
  FX = rho * std::sin(theta);
  FY = FRho0 - rho * std::cos(theta);
  EndForward();
}

double TAlbersProjection::Phi1(double Q) const {
  double phi = std::asin(std::clamp(0.5 * Q, -1.0, 1.0));
  const double e = FEccentricity;
  if (e < 1e-7) return phi;
  for (int i = 0; i < 15; ++i) {
    const double s = std::sin(phi), con = e * s, com = 1 - con * con;
    const double d =
        0.5 * com * com / std::cos(phi) * (Q / (1 - FEs) - s / com + 0.5 / e * std::log((1 - con) / (1 + con)));
    phi += d;
    if (std::fabs(d) <= 1e-10) return phi;
  }
  return std::numeric_limits<double>::infinity();
}

void TAlbersProjection::AlbersInverse() {
  if (!BeginInverse()) return;
  double x = FWorkX, y = FRho0 - FWorkY;
  double rho = std::hypot(x, y);
  if (rho != 0) {
    if (FN < 0) {
      rho = -rho;
      x = -x;
      y = -y;
    }
    double q = rho / FDd;
    if (FEllipsoidal) {
      q = (FC - q * q) / FN;
      if (std::fabs(FEc - std::fabs(q)) > 1e-7) {
        const double phi = Phi1(q);
        if (!std::isfinite(phi)) return FailInverse(peNoConvergence);
        FLatitude = phi;
      } else {
        FLatitude = q < 0 ? -AzimuthalHalfPi : AzimuthalHalfPi;
      }
    } else {
      q = (FC - q * q) / (2 * FN);
      FLatitude = std::fabs(q) <= 1 ? std::asin(q) : (q < 0 ? -AzimuthalHalfPi : AzimuthalHalfPi);
    }
    FLongitude = std::atan2(x, y) / FN;
  } else {
    FLongitude = 0;
    FLatitude = FN > 0 ? AzimuthalHalfPi : -AzimuthalHalfPi;
  }
  EndInverse();
}

// ---- Lambert conformal conic --------------------------------------------------------------

void TLambertConformalProjection::Setup() {
  InstallSteps(nullptr, nullptr);
  GuardedSetup([this] {
    const double phi1 = FStandardParallel1, phi2 = FStandardParallel2, phi0 = FCentralLatitude;
    // Parallels mirrored about the equator make a cylinder, not a cone: the cone constant
    // is 0 and the set-up below fails on it.
    if (std::fabs(phi1 + phi2) < 1e-10) FErrorFlags |= peSymmetricParallels;
    double n = std::sin(phi1);
    const bool secant = std::fabs(phi1 - phi2) >= 1e-10;
    const bool polar0 = std::fabs(std::fabs(phi0) - AzimuthalHalfPi) < 1e-10;
    // A cone touching or cutting at a pole has no opening.
    RequireParameters(true, true);
    RequireLatitude("first standard parallel", phi1, false);
    RequireLatitude("second standard parallel", phi2, false);
    FEllipsoidal = FEs != 0;
    if (FEllipsoidal) {
      const double e = FEccentricity;
      const double m1 = ParallelRadius(std::sin(phi1), std::cos(phi1));
      const double ml1 = ConformalT(phi1, std::sin(phi1), e);
      if (secant) {
        const double m2 = ParallelRadius(std::sin(phi2), std::cos(phi2));
        const double ml2 = ConformalT(phi2, std::sin(phi2), e);
        n = CheckedDivide(std::log(m1 / m2), std::log(ml1 / ml2));
      }
      FC = CheckedDivide(m1 * std::pow(ml1, -n), n);
      FRho0 = polar0 ? 0 : Checked(FC * std::pow(ConformalT(phi0, std::sin(phi0), e), n));
    } else {
      if (secant)
        n = CheckedDivide(std::log(std::cos(phi1) / std::cos(phi2)),
                          std::log(std::tan(AzimuthalQuarterPi + phi2 / 2) / std::tan(AzimuthalQuarterPi + phi1 / 2)));
      FC = CheckedDivide(std::cos(phi1) * std::pow(std::tan(AzimuthalQuarterPi + phi1 / 2), n), n);
      FRho0 = polar0 ? 0 : Checked(FC * std::pow(std::tan(AzimuthalQuarterPi + phi0 / 2), -n));
    }
    FN = n;
    InstallSteps(AzimuthalStep(&TLambertConformalProjection::ConformalForward),
                 AzimuthalStep(&TLambertConformalProjection::ConformalInverse));
  });
}

void TLambertConformalProjection::ConformalForward() {
  if (!BeginForward()) return;
  const double phi = FLatitude, s = std::sin(phi), c = std::cos(phi);
  double rho;
  if (std::fabs(std::fabs(phi) - AzimuthalHalfPi) < 1e-10) {
    // The pole away from the cone lies at infinity.
    if (phi * FN <= 0) return FailForward(peUnshownPole);
    rho = 0;
  } else {
    rho = FEllipsoidal ? FC * std::pow(ConformalT(phi, s, FEccentricity), FN)
                       : FC * std::pow(std::tan(AzimuthalQuarterPi + phi / 2), -FN);
  }
  const double theta = FLambda * FN, k0 = FScaleFactor;
  FX = k0 * rho * std::sin(theta);
  FY = k0 * (FRho0 - rho * std::cos(theta));
  const double scale = k0 * FN * rho / ParallelRadius(s, c, FEs);
  if (std::isfinite(scale)) FPointScale = scale;
  EndForward();
}

void TLambertConformalProjection::ConformalInverse() {
  if (!BeginInverse()) return;
  const double k0 = FScaleFactor;
  double x = FWorkX / k0, y = FRho0 - FWorkY / k0;
  double rho = std::hypot(x, y);
  if (rho != 0) {
    if (FN < 0) {
      rho = -rho;
      x = -x;
      y = -y;
    }
    double phi;
    if (FEllipsoidal) {
      phi = ConformalLatitude(std::pow(rho / FC, 1 / FN), FEccentricity);
      if (!std::isfinite(phi)) return FailInverse(peOutOfRange);
    } else {
      phi = 2 * std::atan(std::pow(FC / rho, 1 / FN)) - AzimuthalHalfPi;
    }
    FLatitude = phi;
    FLongitude = std::atan2(x, y) / FN;
  } else {
    FLongitude = 0;
    FLatitude = FN > 0 ? AzimuthalHalfPi : -AzimuthalHalfPi;
  }
  EndInverse();
}
