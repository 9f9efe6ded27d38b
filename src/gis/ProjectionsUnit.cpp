// Reference ellipsoids, the shared projection steps and series, the projection object, the
// builder and the transform between projections through WGS 84.

#include "gis/ProjectionsUnit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gis/AzimuthalProjectionsUnit.h"
#include "gis/TransverseProjectionsUnit.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/SysUtils.h"

namespace {

constexpr double HalfPi = 1.5707963267948966;
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double DegToRad = 0.017453292519943295;
constexpr double RadToDeg = 57.29577951308232;

struct TNamedEllipsoid {
  const char* Name;
  double A;
  double F;
};

// The named ellipsoids; "IUGG 1975" is given by its axes and handled apart.
constexpr TNamedEllipsoid NamedEllipsoids[] = {
    {"Airy 1830", 6377563.396, 0.0033408506414970775},
    {"Modified Airy", 6377340.189, 0.0033408506414970775},
    {"Australian National", 6378160.0, 0.003352891869237217},
    {"Bessel Namibia 1841", 6377483.865, 0.003342773182174806},
    {"Bessel 1841", 6377397.155, 0.003342773182174806},
    {"Clarke 1866", 6378206.4, 0.0033900753040885176},
    {"Clarke 1880", 6378249.145, 0.003407561378699334},
    {"Everest India 1830", 6377276.345, 0.0033244492966628845},
    {"Everest Sabah Sarawak", 6377298.556, 0.0033244492966628845},
    {"Everest India 1956", 6377301.243, 0.0033244492966628845},
    {"Everest Malaysia 1969", 6377295.664, 0.0033244492966628845},
    {"Everest Malay", 6377304.063, 0.0033244492966628845},
    {"Everest Pakistan", 6377309.613, 0.0033244492966628845},
    {"Modified Fischer 1960", 6378155.0, 0.003352329869259135},
    {"Helmert 1906", 6378200.0, 0.003352329869259135},
    {"Hough 1960", 6378270.0, 0.003367003367003367},
    {"Indonesian 1974", 6378160.0, 0.0033529255952281165},
    {"International 1924", 6378388.0, 0.003367003367003367},
    {"Krassovsky 1940", 6378245.0, 0.003352329869259135},
    {"GRS 80", 6378137.0, 0.003352810681182319},
    {"South American 1969", 6378160.0, 0.003352891869237217},
    {"WGS 72", 6378135.0, 0.003352779454167505},
    {"WGS 84", 6378137.0, 0.003352810664747481},
};

constexpr double Iugg1975MajorAxis = 6378140.0;
constexpr double Iugg1975MinorAxis = 6356755.0;

}  // namespace

// ---- TCustomEllipsoid ---------------------------------------------------------------------

void TCustomEllipsoid::PublishProperties(TPublisher<TCustomEllipsoid>& P) {
  P.Property("MajorAxis", &TCustomEllipsoid::MajorAxis, &TCustomEllipsoid::SetMajorAxis);
  P.Property("MinorAxis", &TCustomEllipsoid::MinorAxis, &TCustomEllipsoid::SetMinorAxis);
  P.Property("Flattening", &TCustomEllipsoid::Flattening, &TCustomEllipsoid::SetFlattening);
  P.Property("Eccentricity", &TCustomEllipsoid::Eccentricity, &TCustomEllipsoid::SetEccentricity);
  P.Property("Ellipsoid", &TCustomEllipsoid::Ellipsoid, &TCustomEllipsoid::SetEllipsoid);
  P.Property("ScaleFactor", &TCustomEllipsoid::ScaleFactor, &TCustomEllipsoid::SetScaleFactor);
  P.Property("CentralMeridian", &TCustomEllipsoid::CentralMeridian, &TCustomEllipsoid::SetCentralMeridian);
  P.Property("CentralLatitude", &TCustomEllipsoid::CentralLatitude, &TCustomEllipsoid::SetCentralLatitude);
  P.Property("StandardParallel_1", &TCustomEllipsoid::StandardParallel_1, &TCustomEllipsoid::SetStandardParallel_1);
  P.Property("StandardParallel_2", &TCustomEllipsoid::StandardParallel_2, &TCustomEllipsoid::SetStandardParallel_2);
  P.Property("FalseEasting", &TCustomEllipsoid::FalseEasting, &TCustomEllipsoid::SetFalseEasting);
  P.Property("FalseNorthing", &TCustomEllipsoid::FalseNorthing, &TCustomEllipsoid::SetFalseNorthing);
  // Always stored: reading FalseNorthing sets it, and a stored false must win over that.
  P.Property("EquatorFixed", &TCustomEllipsoid::EquatorFixed, &TCustomEllipsoid::SetEquatorFixed).NoDefault();
  P.Property("Pole", &TCustomEllipsoid::Pole, &TCustomEllipsoid::SetPole).Default(poNorthing);
  P.Property("Hemisphere", &TCustomEllipsoid::Hemisphere, &TCustomEllipsoid::SetHemisphere).Default(hsEasting);
  P.Property("UTMZone", &TCustomEllipsoid::UTMZone, &TCustomEllipsoid::SetUTMZone).Default(1);
  P.Property("UTMZoneFixed", &TCustomEllipsoid::UTMZoneFixed, &TCustomEllipsoid::SetUTMZoneFixed).Default(false);
  P.Property("ReraiseException", &TCustomEllipsoid::ReraiseException, &TCustomEllipsoid::SetReraiseException)
      .Default(false);
}

TCustomEllipsoid::TCustomEllipsoid() { SetEllipsoid("WGS 84"); }

void TCustomEllipsoid::SetMajorAxis(double Value) {
  FMajorAxis = Value;
  FRecipMajorAxis = Value != 0 ? 1.0 / Value : 0.0;
}

void TCustomEllipsoid::SetFlattening(double Value) {
  FFlattening = Value;
  FMinorAxis = std::sqrt(FMajorAxis * FMajorAxis * (Value - 1) * (Value - 1));
  ApplyEs(Value * (2 - Value));
  // Inside 0 .. 1 the flattening that e² gives back is the one set. Outside it is not (1.5
  // would come back as 0.5): keep the one set, so that the set-up sees it and refuses it.
  if (!(Value >= 0 && Value < 1)) {
    FFlattening = Value;
    FMinorAxis = std::sqrt(FMajorAxis * FMajorAxis * (Value - 1) * (Value - 1));
  }
}

void TCustomEllipsoid::SetEccentricity(double Value) { ApplyEs(Value * Value); }

void TCustomEllipsoid::ApplyEs(double Value) {
  FEs = Value;
  // A negative e² (a flattening outside 0 .. 2) has no real eccentricity: e stays 0 and the
  // projections that need e² report it.
  FEccentricity = Value > 0 ? std::sqrt(Value) : 0.0;
  FFlattening = Value <= 1 ? 1 - std::sqrt(1 - Value) : FFlattening;
  FMinorAxis = std::sqrt(FMajorAxis * FMajorAxis * (FFlattening - 1) * (FFlattening - 1));
  FOneMinusEs = 1 - Value;
  FRecipOneMinusEs = FOneMinusEs != 0 ? 1 / FOneMinusEs : Infinity;
}

void TCustomEllipsoid::SetEllipsoid(const String& Value) {
  FEllipsoid = Value;
  if (Value == "IUGG 1975") {
    // Given by its two axes: the flattening and what follows from it come from them.
    SetMajorAxis(Iugg1975MajorAxis);
    SetFlattening(1 - Iugg1975MinorAxis / Iugg1975MajorAxis);
    FMinorAxis = Iugg1975MinorAxis;
    FKnownEllipsoid = true;
    return;
  }
  for (const TNamedEllipsoid& E : NamedEllipsoids) {
    if (Value == E.Name) {
      SetMajorAxis(E.A);
      SetFlattening(E.F);
      FKnownEllipsoid = true;
      return;
    }
  }
  FKnownEllipsoid = false;
}

String TCustomEllipsoid::EllipsoidFault() const {
  if (!FKnownEllipsoid && FEllipsoid != "User Defined")
    return "Ellipsoid \"" + FEllipsoid + "\" is not known; choose one of the table or \"User Defined\"";
  if (!(std::isnormal(FMajorAxis) && FMajorAxis > 0))
    return "The semi-major axis " + FloatToStr(FMajorAxis) + " is not a positive length";
  if (!(FFlattening >= 0 && FFlattening < 1 && FEs >= 0 && FEs < 1))
    return "No ellipsoid has the flattening " + FloatToStr(FFlattening) + " and e\xC2\xB2 " + FloatToStr(FEs) +
           ": both lie in 0 .. 1";
  return String();
}

void TCustomEllipsoid::SetFalseNorthing(double Value) {
  FFalseNorthing = Value;
  FEquatorFixed = Value != 0;
}

void TCustomEllipsoid::SetPole(TPole Value) {
  FPole = Value;
  FIsNorth = Value == poNorthing;
}

void TCustomEllipsoid::SetNorth(bool Value) {
  if (Value == FIsNorth) return;
  FIsNorth = Value;
  FPole = Value ? poNorthing : poSouthing;
}

void TCustomEllipsoid::SetHemisphere(THemisphere Value) {
  FHemisphere = Value;
  FIsEast = Value == hsEasting;
}

void TCustomEllipsoid::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TCustomEllipsoid*>(Source);
  if (!S) {
    TPersistent::Assign(Source);
    return;
  }
  FMajorAxis = S->FMajorAxis;
  FRecipMajorAxis = S->FRecipMajorAxis;
  FMinorAxis = S->FMinorAxis;
  FFlattening = S->FFlattening;
  FEccentricity = S->FEccentricity;
  FEs = S->FEs;
  FOneMinusEs = S->FOneMinusEs;
  FRecipOneMinusEs = S->FRecipOneMinusEs;
  FEllipsoid = S->FEllipsoid;
  FKnownEllipsoid = S->FKnownEllipsoid;
  FScaleFactor = S->FScaleFactor;
  FCentralMeridian = S->FCentralMeridian;
  FCentralLatitude = S->FCentralLatitude;
  FStandardParallel1 = S->FStandardParallel1;
  FStandardParallel2 = S->FStandardParallel2;
  FFalseEasting = S->FFalseEasting;
  FFalseNorthing = S->FFalseNorthing;
  FEquatorFixed = S->FEquatorFixed;
  FPole = S->FPole;
  FHemisphere = S->FHemisphere;
  FUTMZone = S->FUTMZone;
  FUTMZoneFixed = S->FUTMZoneFixed;
  FReraiseException = S->FReraiseException;
  FIsNorth = S->FIsNorth;
  FIsEast = S->FIsEast;
  FDatumShiftX = S->FDatumShiftX;
  FDatumShiftY = S->FDatumShiftY;
  FDatumShiftZ = S->FDatumShiftZ;
}

// ---- TCustomProjection: steps -------------------------------------------------------------

void TCustomProjection::Forward() {
  if (!FForward) {
    FX = FY = Infinity;
    return;
  }
  (this->*FForward)();
}

void TCustomProjection::Inverse() {
  if (!FInverse) {
    FLongitude = FLatitude = Infinity;
    return;
  }
  (this->*FInverse)();
}

bool TCustomProjection::BeginForward() {
  if (!std::isfinite(FLongitude) || !std::isfinite(FLatitude)) {
    FailForward(peOutOfRange);
    return false;
  }
  const double t = std::fabs(FLatitude) - HalfPi;
  if (t > 1e-11 || std::fabs(FLongitude) > 10) {
    FailForward(peOutOfRange);
    return false;
  }
  FErrorFlags = 0;
  if (std::fabs(t) <= 1e-11) FLatitude = FLatitude >= 0 ? HalfPi : -HalfPi;
  FLambda = FLongitude - FCentralMeridian;
  return true;
}

void TCustomProjection::EndForward() {
  if (FErrorFlags & (peNoForward | peNoInverse)) {
    FX = FY = Infinity;
    return;
  }
  FX = FMajorAxis * FX + FFalseEasting;
  FY = FMajorAxis * FY + FFalseNorthing;
  if (!std::isfinite(FX) || !std::isfinite(FY)) FailForward(peNoForward);
}

bool TCustomProjection::BeginInverse() {
  if (FX == Infinity || FY == Infinity) {
    FLongitude = FLatitude = Infinity;
    return false;
  }
  if (!std::isfinite(FX) || !std::isfinite(FY)) {
    FailInverse(peOutOfRange);
    return false;
  }
  FErrorFlags = 0;
  FWorkX = (FX - FFalseEasting) * FRecipMajorAxis;
  FWorkY = (FY - FFalseNorthing) * FRecipMajorAxis;
  return true;
}

void TCustomProjection::EndInverse() {
  if (FErrorFlags & peNoInverse) {
    FLongitude = FLatitude = Infinity;
    return;
  }
  FLongitude += FCentralMeridian;
  if (!std::isfinite(FLongitude) || !std::isfinite(FLatitude)) return FailInverse(peNoInverse);
  // A series taken far beyond its reach (Cassini or UTM thousands of kilometres from the
  // central meridian) gives latitudes past the pole: that is no point.
  const double t = std::fabs(FLatitude) - HalfPi;
  if (t > 1e-11) return FailInverse(peNoInverse);
  if (t > 0) FLatitude = FLatitude > 0 ? HalfPi : -HalfPi;
}

void TCustomProjection::FailForward(uint16_t Bit) {
  FErrorFlags |= Bit;
  FX = FY = Infinity;
}

void TCustomProjection::FailInverse(uint16_t Bit) {
  FErrorFlags |= Bit;
  FLongitude = FLatitude = Infinity;
}

void TCustomProjection::RecordSetupFailure(const char* Message) {
  FErrorFlags |= peSetupException;
  FLastError = Message;
  FForward = FInverse = nullptr;
}

double TCustomProjection::CheckedDivide(double A, double B) {
  if (B == 0) throw EZeroDivide("Floating point division by zero");
  return Checked(A / B);
}

double TCustomProjection::Checked(double Value) {
  if (!std::isfinite(Value)) throw EInvalidOp("Invalid floating point operation");
  return Value;
}

bool TCustomProjection::CheckEllipsoid() {
  bool usable = false;
  GuardedSetup([this, &usable] {
    RequireEllipsoid();
    usable = true;
  });
  return usable;
}

void TCustomProjection::RequireEllipsoid() const {
  const String fault = EllipsoidFault();
  if (!fault.empty()) throw Exception(fault);
}

void TCustomProjection::RequireFinite(const char* Name, double Value) {
  if (!std::isfinite(Value)) throw Exception(String("The ") + Name + " " + FloatToStr(Value) + " is not a number");
}

void TCustomProjection::RequireLatitude(const char* Name, double Value, bool PoleAllowed) {
  RequireFinite(Name, Value);
  const double t = std::fabs(Value) - HalfPi;
  if (PoleAllowed ? t > 1e-11 : t > -1e-10)
    throw Exception(String("The ") + Name + " " + FloatToStr(Value * RadToDeg) + "\xC2\xB0 lies " +
                    (PoleAllowed ? "beyond the pole" : "at or beyond the pole"));
}

void TCustomProjection::RequireParameters(bool CentralLatitude, bool Scale) const {
  RequireEllipsoid();
  if (CentralLatitude) RequireLatitude("central latitude", FCentralLatitude);
  RequireFinite("central meridian", FCentralMeridian);
  RequireFinite("false easting", FFalseEasting);
  RequireFinite("false northing", FFalseNorthing);
  if (Scale) RequireScale(FScaleFactor);
}

void TCustomProjection::RequireScale(double Value) {
  RequireFinite("scale factor", Value);
  if (!(Value > 0)) throw Exception("The scale factor " + FloatToStr(Value) + " is not above 0");
}

// ---- TCustomProjection: series ------------------------------------------------------------

double TCustomProjection::AuthalicQ(double OneMinusEs, double E, double S) const {
  if (E < 1e-7) return 2 * S;
  const double es = E * S;
  return OneMinusEs * (S / (1 - es * es) - (0.5 / E) * std::log((1 - es) / (1 + es)));
}

bool TCustomProjection::MeridianCoefficients(double Es, TMeridianCoefficients& C) const {
  if (!std::isfinite(Es)) return false;
  double* En = C.En;
  En[0] = 1 - Es * (0.25 + Es * (0.046875 + Es * (0.01953125 + Es * 0.01068115234375)));
  En[1] = Es * (0.75 - Es * (0.046875 + Es * (0.01953125 + Es * 0.01068115234375)));
  double t = Es * Es;
  En[2] = t * (0.46875 - Es * (0.013020833333333334 + Es * 0.007120768229166667));
  t *= Es;
  En[3] = t * (0.3645833333333333 - Es * 0.005696614583333333);
  En[4] = t * Es * 0.3076171875;
  return true;
}

double TCustomProjection::ParallelRadius(double S, double C, double Es) const {
  return C / std::sqrt(1 - Es * S * S);
}

double TCustomProjection::MeridianDistance(double Phi, double S, double C, const TMeridianCoefficients& En) {
  const double s2 = S * S;
  return En.En[0] * Phi - S * C * (En.En[1] + s2 * (En.En[2] + s2 * (En.En[3] + s2 * En.En[4])));
}

double TCustomProjection::InverseMeridianDistance(double M, double Es, const TMeridianCoefficients& En) {
  const double k = 1 / (1 - Es);
  double phi = M;
  for (int i = 0; i < 17; ++i) {
    const double s = std::sin(phi);
    const double t = 1 - Es * s * s;
    const double d = (MeridianDistance(phi, s, std::cos(phi), En) - M) * t * std::sqrt(t) * k;
    phi -= d;
    if (std::fabs(d) < 1e-11) break;
  }
  return phi;
}

double TCustomProjection::ConformalT(double Phi, double S, double E) {
  const double es = E * S;
  return std::tan(0.5 * (HalfPi - Phi)) / std::pow((1 - es) / (1 + es), 0.5 * E);
}

double TCustomProjection::ConformalLatitude(double Ts, double E) {
  double phi = HalfPi - 2 * std::atan(Ts);
  for (int i = 0; i < 15; ++i) {
    const double c = E * std::sin(phi);
    const double d = HalfPi - 2 * std::atan(Ts * std::pow((1 - c) / (1 + c), 0.5 * E)) - phi;
    phi += d;
    if (std::fabs(d) <= 1e-10) return phi;
  }
  FErrorFlags |= peNoConvergence;
  return phi;
}

double TCustomProjection::AuthalicToGeodetic(double Beta) const {
  const double es = FEs, es2 = es * es, es3 = es2 * es;
  const double A0 = es * (1.0 / 3) + es2 * 0.17222222222222222 + es3 * 0.10257936507936508;
  const double A1 = es2 * 0.06388888888888888 + es3 * 0.0664021164021164;
  const double A2 = es3 * 0.016415012942191543;
  return Beta + A0 * std::sin(2 * Beta) + A1 * std::sin(4 * Beta) + A2 * std::sin(6 * Beta);
}

// ---- TSVOProjection -----------------------------------------------------------------------

void TSVOProjection::PublishProperties(TPublisher<TSVOProjection>& P) {
  P.Property("LatLongStorage", &TSVOProjection::LatLongStorage, &TSVOProjection::SetLatLongStorage)
      .Default(stDecimalDeg);
  P.Property("Units", &TSVOProjection::Units, &TSVOProjection::SetUnits);
  P.Property("UnitDivisor", &TSVOProjection::UnitDivisor, &TSVOProjection::SetUnitDivisor);
  P.Property("UTMZoneWidth", &TSVOProjection::UTMZoneWidth, &TSVOProjection::SetUTMZoneWidth).Default(6);
}

TSVOProjection::TSVOProjection() {
  FUTMZoneWidth = 6;
  FDatumName = "WGS 1984";
  SetUnits("Meter");
}

void TSVOProjection::SetUnits(const String& Value) {
  FUnits = Value;
  FUnitDivisor = SameText(Value, "Feet") ? 0.3048 : 1.0;
}

void TSVOProjection::Assign(TPersistent* Source) {
  TCustomEllipsoid::Assign(Source);
  if (auto* S = dynamic_cast<TSVOProjection*>(Source)) {
    FLatLongStorage = S->FLatLongStorage;
    FUnits = S->FUnits;
    FUnitDivisor = S->FUnitDivisor;
    FUTMZoneWidth = S->FUTMZoneWidth;
    FDatumName = S->FDatumName;
  }
}

// ---- builder ------------------------------------------------------------------------------

std::unique_ptr<TSVOProjection> TSVOProjectionBuilder::BuildProjection(const String& Name) {
  const String n = LowerCase(Name);
  std::unique_ptr<TSVOProjection> p;
  if (n == "utm") p = std::make_unique<TUTMProjection>();
  else if (n == "albers equal area") p = std::make_unique<TAlbersProjection>();
  else if (n == "lambert conformal conic") p = std::make_unique<TLambertConformalProjection>();
  else if (n == "lambert equal area") p = std::make_unique<TLambertEqualArea>();
  else if (n == "cassini") p = std::make_unique<TCassiniProjection>();
  else if (n == "equatorial mercator" || n == "mercator") p = std::make_unique<TMercatorProjection>();
  else if (n == "stereographic") p = std::make_unique<TStereographicProjection>();
  else if (n.empty() || n == "latlong" || n == "lat/lon" || n == "lat/long" || n == "latlon")
    p = std::make_unique<TLatLongProjection>();
  else
    throw Exception("Projection " + Name +
                    " is not supported.\r\nSupported projections include: UTM, Albers Equal Area, Lambert "
                    "Conformal Conic, Lambert Equal Area, Cassini, Equatorial Mercator, Stereographic, LatLon");
  p->SetProjectionName(Name);
  return p;
}

String ProjectionTypeName(TProjectionType T) {
  switch (T) {
    case projLatLon: return "latlon";
    case projUTM: return "utm";
    case projAlbersEqualArea: return "albers equal area";
    case projLambertConformal: return "lambert conformal conic";
    case projLambertEqualArea: return "lambert equal area";
    case projCassini: return "cassini";
    case projEquatorialMercator: return "equatorial mercator";
    case projStereographic: return "stereographic";
  }
  return String();
}

// ---- storage formats ----------------------------------------------------------------------

namespace {

// The whole part of a value rounded to 1e-9 first, so that 45.30 (stored as 45.2999...)
// has 30 minutes, not 29 and 59.99... seconds. Only the truncation sees the rounding: the
// fraction is taken from the value itself.
double WholePart(double V) {
  const double r = std::nearbyint(V * 1e9) / 1e9;
  return std::trunc(std::isfinite(r) ? r : V);
}

}  // namespace

double LatLongToDegrees(double Value, TLatLongStorageType Storage) {
  switch (Storage) {
    case stDecimalDeg:
      return Value;
    case stDecimalMin: {
      const double d = WholePart(Value);
      return d + (Value - d) * 100 / 60;
    }
    case stDecimalSec: {
      const double d = WholePart(Value);
      const double m = (Value - d) * 100, mi = WholePart(m);
      return d + (mi + (m - mi) * 100 / 60) / 60;
    }
    case stNMEA: {
      const double w = Value / 100, d = WholePart(w);
      return d + (w - d) * 100 / 60;
    }
  }
  return Value;
}

double DegreesToLatLong(double Degrees, TLatLongStorageType Storage) {
  switch (Storage) {
    case stDecimalDeg:
      return Degrees;
    case stDecimalMin: {
      const double d = WholePart(Degrees);
      return d + (Degrees - d) * 60 / 100;
    }
    case stDecimalSec: {
      const double d = WholePart(Degrees);
      const double m = (Degrees - d) * 60, mi = WholePart(m);
      // Seconds or minutes that round to 60 carry into the next field.
      const double sign = Degrees < 0 ? -1.0 : 1.0;
      double degrees = d, minutes = mi, s = (m - mi) * 60;
      if (std::fabs(std::nearbyint(s * 1e9) / 1e9) >= 60) {
        s -= 60 * sign;
        minutes += sign;
      }
      if (std::fabs(minutes) >= 60) {
        minutes -= 60 * sign;
        degrees += sign;
      }
      return degrees + minutes / 100 + s / 10000;
    }
    case stNMEA: {
      const double d = WholePart(Degrees);
      return d * 100 + (Degrees - d) * 60;
    }
  }
  return Degrees;
}

// ---- transform ----------------------------------------------------------------------------

namespace {

// Moves a point (degrees) between the datum of E and WGS 84, by the abridged Molodensky
// formulas; Towards false runs them backwards (shifts and differences negated). The height
// above the ellipsoid is taken as 0.
void ShiftDatum(double& Lon, double& Lat, const TCustomEllipsoid& E, const TCustomEllipsoid& Wgs84, bool Towards) {
  const double sign = Towards ? 1.0 : -1.0;
  const double a = E.MajorAxis(), f = E.Flattening(), es = E.Es();
  const double dX = sign * E.DatumShiftX(), dY = sign * E.DatumShiftY(), dZ = sign * E.DatumShiftZ();
  const double da = sign * (Wgs84.MajorAxis() - a), df = sign * (Wgs84.Flattening() - f);
  if (dX == 0 && dY == 0 && dZ == 0 && da == 0 && df == 0) return;
  const double phi = Lat * DegToRad, lam = Lon * DegToRad;
  const double s = std::sin(phi), c = std::cos(phi), sl = std::sin(lam), cl = std::cos(lam);
  const double w = 1 - es * s * s;
  const double Rn = a / std::sqrt(w);
  const double Rm = a * (1 - es) / (w * std::sqrt(w));
  const double dphi = (std::sin(2 * phi) * (a * df + f * da) + c * dZ - s * cl * dX - s * sl * dY) / Rm;
  const double dlam = (-sl * dX + cl * dY) / (c * Rn);
  if (std::isfinite(dphi)) Lat += dphi * RadToDeg;
  if (std::isfinite(dlam)) Lon += dlam * RadToDeg;
}

// The UTM zone of a longitude for a zone width, one of the zones there are (-180° itself
// falls in the first, a longitude past 180° in the last); a width or longitude that gives no
// number leaves the zone as it is.
void UpdateUTMZone(TSVOProjection& P, double Longitude) {
  const Integer count = P.UTMZoneCount();
  if (P.UTMZoneFixed() || count == 0) return;
  const double z = std::ceil((Longitude + 180) / P.UTMZoneWidth());
  if (!std::isfinite(z)) return;
  P.SetUTMZone(Integer(std::clamp(z, 1.0, double(count))));
}

bool IsLatLong(const TSVOProjection& P) { return P.ProjectionType() == projLatLon; }

}  // namespace

TSVOTransformProjections::TSVOTransformProjections() {
  FWgs84Projection = CreateProjection("LatLon");
  FToProjection = CreateProjection("LatLon");
  FFromProjection = CreateProjection("LatLon");
}

TSVOTransformProjections::~TSVOTransformProjections() = default;

std::unique_ptr<TSVOProjection> TSVOTransformProjections::CreateProjection(const String& Name) {
  TSVOProjectionBuilder builder;
  return builder.BuildProjection(Name);
}

void TSVOTransformProjections::Replace(std::unique_ptr<TSVOProjection>& Slot, const String& Name) {
  if (Slot && Name == Slot->ProjectionName()) return;
  // Built first: a name the builder refuses leaves the old projection in place.
  std::unique_ptr<TSVOProjection> p = CreateProjection(Name);
  Slot = std::move(p);
}

void TSVOTransformProjections::SetFromProjection(const String& Name) { Replace(FFromProjection, Name); }
void TSVOTransformProjections::SetToProjection(const String& Name) { Replace(FToProjection, Name); }

void TSVOTransformProjections::SetWgs84Projection(const String& Name) {
  FWgs84Projection = CreateProjection(Name);
}

void TSVOTransformProjections::SetFromProjectionType(TProjectionType T) {
  const String n = ProjectionTypeName(T);
  if (!n.empty()) SetFromProjection(n);
}

void TSVOTransformProjections::SetToProjectionType(TProjectionType T) {
  const String n = ProjectionTypeName(T);
  if (!n.empty()) SetToProjection(n);
}

void TSVOTransformProjections::Transform(double P[2], double X, double Y) {
  TSVOProjection& from = *FFromProjection;
  TSVOProjection& to = *FToProjection;
  auto fail = [P] { P[0] = P[1] = std::numeric_limits<double>::infinity(); };

  // The lat/long ends run no set-up, yet their ellipsoids enter the datum shifts.
  auto usable = [](TSVOProjection& E) {
    E.SetErrorFlags(0);
    return E.CheckEllipsoid();
  };
  if (!usable(*FWgs84Projection)) return fail();
  if (IsLatLong(from) && !usable(from)) return fail();
  if (IsLatLong(to) && !usable(to)) return fail();

  double lon, lat;
  if (!IsLatLong(from)) {
    from.SetErrorFlags(0);
    from.SetX(X);
    from.SetY(Y);
    from.Setup();
    if (from.ErrorFlags() != 0) return fail();
    from.Inverse();
    lon = from.Longitude() * RadToDeg;
    lat = from.Latitude() * RadToDeg;
    if (!std::isfinite(lon) || !std::isfinite(lat)) return fail();
  } else {
    lon = LatLongToDegrees(X, from.LatLongStorage());
    lat = LatLongToDegrees(Y, from.LatLongStorage());
    UpdateUTMZone(from, lon);
  }

  ShiftDatum(lon, lat, from, *FWgs84Projection, true);
  ShiftDatum(lon, lat, to, *FWgs84Projection, false);

  to.SetNorth(lat > 0);
  if (to.Hemisphere() == hsWesting && lon > 0) lon = -lon;
  if (!IsLatLong(to)) {
    UpdateUTMZone(to, lon);
    to.SetErrorFlags(0);
    to.SetLongitude(lon * DegToRad);
    to.SetLatitude(lat * DegToRad);
    to.Setup();
    if (to.ErrorFlags() != 0) return fail();
    to.Forward();
    P[0] = to.X();
    P[1] = to.Y();
  } else {
    P[0] = DegreesToLatLong(lon, to.LatLongStorage());
    P[1] = DegreesToLatLong(lat, to.LatLongStorage());
    UpdateUTMZone(to, P[0]);
  }
}
