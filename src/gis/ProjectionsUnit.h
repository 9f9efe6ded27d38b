#pragma once
// Reference ellipsoids and map projections.
//
// TCustomEllipsoid holds the ellipsoid (a, f, b, e, e²) and the parameters every projection
// reads; TCustomProjection adds the working values of one point and the steps and series all
// projections share; TSVOProjection adds a name, units, a coordinate storage format and the
// UTM zone width. The eight projections (TransverseProjectionsUnit, AzimuthalProjectionsUnit)
// supply Setup, which computes their constants and installs a forward and an inverse step.
// TSVOProjectionBuilder makes a projection from its name; TSVOTransformProjections converts a
// point from a source projection to a target one through WGS 84.
//
// Angles inside a projection are radians; lengths are in units of the semi-major axis until
// the shared end step scales them. Projections report failure through ErrorFlags and infinite
// coordinates, never through exceptions and never with NaN: only a set-up can raise, and only
// when ReraiseException is set.

#include <cstdint>
#include <memory>

#include "platform/classes/Classes.h"
#include "platform/classes/TypInfo.h"

enum TPole { poNorthing, poSouthing };
BX_ENUM_NAMES(TPole, "poNorthing", "poSouthing")
enum THemisphere { hsEasting, hsWesting };
BX_ENUM_NAMES(THemisphere, "hsEasting", "hsWesting")
enum TLatLongStorageType { stDecimalDeg, stDecimalMin, stDecimalSec, stNMEA };
BX_ENUM_NAMES(TLatLongStorageType, "stDecimalDeg", "stDecimalMin", "stDecimalSec", "stNMEA")
enum TProjectionType {
  projLatLon, projUTM, projAlbersEqualArea, projLambertConformal, projLambertEqualArea, projCassini,
  projEquatorialMercator, projStereographic
};
BX_ENUM_NAMES(TProjectionType, "projLatLon", "projUTM", "projAlbersEqualArea", "projLambertConformal",
              "projLambertEqualArea", "projCassini", "projEquatorialMercator", "projStereographic")

// Error bits of a projection step or set-up.
enum : uint16_t {
  peCassiniCoefficients = 0x0001,  // Cassini: the meridian coefficients could not be made
  peNoForward = 0x0002,            // a forward formula has no result for the point
  peNoInverse = 0x0004,            // an inverse formula has no result for the point
  peNoConvergence = 0x0008,        // an iteration did not converge (or UTM coefficients failed)
  peSymmetricParallels = 0x0010,   // the two standard parallels mirror each other
  peAlbersCoefficients = 0x0020,   // Albers: the meridian coefficients could not be made
  peOutOfRange = 0x0040,           // latitude or longitude outside the domain, or not finite
  peNegativeEs = 0x0080,           // UTM: negative squared eccentricity
  peUnshownPole = 0x0100,          // the pole the projection cannot show
  peSetupException = 0x0800        // the set-up raised; the message is in LastError
};

// The five coefficients of the meridian arc length series.
struct TMeridianCoefficients {
  double En[5] = {0, 0, 0, 0, 0};
};

class TCustomEllipsoid : public TPersistent {
  BX_CLASS(TCustomEllipsoid, TPersistent)
public:
  static void PublishProperties(TPublisher<TCustomEllipsoid>& P);

  TCustomEllipsoid();

  // The ellipsoid. Setting a also sets 1/a; setting f derives b, e² and e; setting e derives
  // e², f and b; b is written as it is. A name from the table loads a and f; any other name
  // ("User Defined") changes nothing but the name.
  double MajorAxis() const { return FMajorAxis; }
  void SetMajorAxis(double Value);
  double MinorAxis() const { return FMinorAxis; }
  void SetMinorAxis(double Value) { FMinorAxis = Value; }
  double Flattening() const { return FFlattening; }
  void SetFlattening(double Value);
  double Eccentricity() const { return FEccentricity; }
  void SetEccentricity(double Value);
  const String& Ellipsoid() const { return FEllipsoid; }
  void SetEllipsoid(const String& Value);
  bool KnownEllipsoid() const { return FKnownEllipsoid; }
  double Es() const { return FEs; }
  double OneMinusEs() const { return FOneMinusEs; }
  double RecipOneMinusEs() const { return FRecipOneMinusEs; }
  double RecipMajorAxis() const { return FRecipMajorAxis; }
  // Why the ellipsoid cannot be projected on ("" when it can): a semi-major axis that is not a
  // positive normal number, a flattening or e² outside 0 .. 1 (1 excluded), or a name that is
  // neither in the table nor "User Defined".
  String EllipsoidFault() const;

  // Projection parameters (angles in radians).
  double ScaleFactor() const { return FScaleFactor; }
  void SetScaleFactor(double Value) { FScaleFactor = Value; }
  double CentralMeridian() const { return FCentralMeridian; }
  void SetCentralMeridian(double Value) { FCentralMeridian = Value; }
  double CentralLatitude() const { return FCentralLatitude; }
  void SetCentralLatitude(double Value) { FCentralLatitude = Value; }
  double StandardParallel_1() const { return FStandardParallel1; }
  void SetStandardParallel_1(double Value) { FStandardParallel1 = Value; }
  double StandardParallel_2() const { return FStandardParallel2; }
  void SetStandardParallel_2(double Value) { FStandardParallel2 = Value; }
  double FalseEasting() const { return FFalseEasting; }
  void SetFalseEasting(double Value) { FFalseEasting = Value; }
  // Also marks the false northing as the user's (EquatorFixed) when it is not 0.
  double FalseNorthing() const { return FFalseNorthing; }
  void SetFalseNorthing(double Value);
  bool EquatorFixed() const { return FEquatorFixed; }
  void SetEquatorFixed(bool Value) { FEquatorFixed = Value; }
  TPole Pole() const { return FPole; }
  void SetPole(TPole Value);
  THemisphere Hemisphere() const { return FHemisphere; }
  void SetHemisphere(THemisphere Value);
  Integer UTMZone() const { return FUTMZone; }
  void SetUTMZone(Integer Value) { FUTMZone = Value; }
  bool UTMZoneFixed() const { return FUTMZoneFixed; }
  void SetUTMZoneFixed(bool Value) { FUTMZoneFixed = Value; }
  bool ReraiseException() const { return FReraiseException; }
  void SetReraiseException(bool Value) { FReraiseException = Value; }

  bool IsNorth() const { return FIsNorth; }
  void SetNorth(bool Value);
  bool IsEast() const { return FIsEast; }

  // Translation of this ellipsoid's datum to WGS 84 in metres (0 unless set).
  Integer DatumShiftX() const { return FDatumShiftX; }
  void SetDatumShiftX(Integer Value) { FDatumShiftX = Value; }
  Integer DatumShiftY() const { return FDatumShiftY; }
  void SetDatumShiftY(Integer Value) { FDatumShiftY = Value; }
  Integer DatumShiftZ() const { return FDatumShiftZ; }
  void SetDatumShiftZ(Integer Value) { FDatumShiftZ = Value; }

  double PointScale() const { return FPointScale; }
  void SetPointScale(double Value) { FPointScale = Value; }
  double Lambda() const { return FLambda; }
  double WorkX() const { return FWorkX; }
  double WorkY() const { return FWorkY; }

  const String& LastError() const { return FLastError; }
  uint16_t ErrorFlags() const { return FErrorFlags; }
  void SetErrorFlags(uint16_t Value) { FErrorFlags = Value; }

  void Assign(TPersistent* Source) override;

protected:
  // Stores e² and everything derived from it.
  void ApplyEs(double Value);

  double FMajorAxis = 0, FRecipMajorAxis = 0, FMinorAxis = 0, FFlattening = 0, FEccentricity = 0;
  double FEs = 0, FOneMinusEs = 0, FRecipOneMinusEs = 0;
  String FEllipsoid;
  bool FKnownEllipsoid = false;
  double FScaleFactor = 0.9996;
  double FCentralMeridian = 0, FCentralLatitude = 0, FStandardParallel1 = 0, FStandardParallel2 = 0;
  double FFalseEasting = 0, FFalseNorthing = 0;
  bool FEquatorFixed = false;
  TPole FPole = poNorthing;
  THemisphere FHemisphere = hsEasting;
  Integer FUTMZone = 1;
  bool FUTMZoneFixed = false;
  bool FReraiseException = false;
  bool FIsNorth = true, FIsEast = true;
  Integer FDatumShiftX = 0, FDatumShiftY = 0, FDatumShiftZ = 0;
  double FPointScale = 0;
  double FLambda = 0, FWorkX = 0, FWorkY = 0;
  String FLastError;
  uint16_t FErrorFlags = 0;
};

class TCustomProjection : public TCustomEllipsoid {
  BX_CLASS(TCustomProjection, TCustomEllipsoid)
public:
  using TProjectionStep = void (TCustomProjection::*)();

  TCustomProjection() = default;

  // The point: input longitude and latitude (radians) and output X and Y.
  double Longitude() const { return FLongitude; }
  void SetLongitude(double Value) { FLongitude = Value; }
  double Latitude() const { return FLatitude; }
  void SetLatitude(double Value) { FLatitude = Value; }
  double X() const { return FX; }
  void SetX(double Value) { FX = Value; }
  double Y() const { return FY; }
  void SetY(double Value) { FY = Value; }

  // Computes the projection's constants and installs its steps.
  virtual void Setup() = 0;
  // Runs the installed step; without one the result is +infinity.
  void Forward();
  void Inverse();
  bool HasSteps() const { return FForward && FInverse; }
  // The ellipsoid check of every set-up on its own, for a caller that uses the ellipsoid
  // without a set-up (the transform's lat/long ends and datum shifts): a fault is recorded as a
  // set-up failure (peSetupException, LastError) and raised again when ReraiseException is
  // set. True when the ellipsoid is usable.
  bool CheckEllipsoid();

  // Shared series (s = sin φ, c = cos φ).
  virtual double AuthalicQ(double OneMinusEs, double E, double S) const;
  double AuthalicQ(double S) const { return AuthalicQ(FOneMinusEs, FEccentricity, S); }
  virtual bool MeridianCoefficients(double Es, TMeridianCoefficients& En) const;
  virtual double ParallelRadius(double S, double C, double Es) const;
  double ParallelRadius(double S, double C) const { return ParallelRadius(S, C, FEs); }
  static double MeridianDistance(double Phi, double S, double C, const TMeridianCoefficients& En);
  static double InverseMeridianDistance(double M, double Es, const TMeridianCoefficients& En);
  static double ConformalT(double Phi, double S, double E);
  double ConformalLatitude(double Ts, double E);
  double AuthalicToGeodetic(double Beta) const;

protected:
  // The steps every forward and inverse computation begins and ends with. BeginForward and
  // BeginInverse answer false when the point ends there (the result is already set).
  bool BeginForward();
  void EndForward();
  bool BeginInverse();
  void EndInverse();
  // Ends a failing step: sets Bit and the result +infinity.
  void FailForward(uint16_t Bit);
  void FailInverse(uint16_t Bit);
  void InstallSteps(TProjectionStep AForward, TProjectionStep AInverse) {
    FForward = AForward;
    FInverse = AInverse;
  }
  // Runs a set-up body: a failure inside (a division by zero, a constant that is not finite,
  // an exception) sets peSetupException, keeps its message in LastError, removes the steps and
  // is raised again when ReraiseException is set.
  template <class F>
  void GuardedSetup(F&& Body);
  // Raises the set-up failure for a divisor of 0 or a result that is not finite.
  static double CheckedDivide(double A, double B);
  static double Checked(double Value);
  // Parameter checks of the set-ups; each raises the set-up failure with a message that names
  // the parameter. A latitude may reach the pole unless PoleAllowed is false; a scale factor
  // must be above 0.
  void RequireEllipsoid() const;
  static void RequireFinite(const char* Name, double Value);
  static void RequireLatitude(const char* Name, double Value, bool PoleAllowed = true);
  static void RequireScale(double Value);
  // The checks most set-ups share: the ellipsoid and a finite central meridian, false easting
  // and northing; with CentralLatitude the central latitude, with Scale the scale factor.
  void RequireParameters(bool CentralLatitude, bool Scale) const;

  double FLongitude = 0, FLatitude = 0, FX = 0, FY = 0;
  TProjectionStep FForward = nullptr, FInverse = nullptr;

private:
  void RecordSetupFailure(const char* Message);
};

class TSVOProjection : public TCustomProjection {
  BX_CLASS(TSVOProjection, TCustomProjection)
public:
  static void PublishProperties(TPublisher<TSVOProjection>& P);

  TSVOProjection();

  // The kind of projection, whatever name it was built by.
  virtual TProjectionType ProjectionType() const = 0;

  TLatLongStorageType LatLongStorage() const { return FLatLongStorage; }
  void SetLatLongStorage(TLatLongStorageType Value) { FLatLongStorage = Value; }
  const String& Units() const { return FUnits; }
  void SetUnits(const String& Value);
  double UnitDivisor() const { return FUnitDivisor; }
  void SetUnitDivisor(double Value) { FUnitDivisor = Value; }
  Integer UTMZoneWidth() const { return FUTMZoneWidth; }
  void SetUTMZoneWidth(Integer Value) { FUTMZoneWidth = Value; }
  // How many zones of UTMZoneWidth degrees go round the globe (60 for 6°; 0 for a width
  // below 1): the UTM zones are 1 .. that number.
  Integer UTMZoneCount() const { return FUTMZoneWidth >= 1 ? 360 / FUTMZoneWidth + (360 % FUTMZoneWidth != 0) : 0; }
  const String& DatumName() const { return FDatumName; }
  void SetDatumName(const String& Value) { FDatumName = Value; }
  const String& ProjectionName() const { return FProjectionName; }
  void SetProjectionName(const String& Value) { FProjectionName = Value; }

  void Assign(TPersistent* Source) override;

private:
  TLatLongStorageType FLatLongStorage = stDecimalDeg;
  String FUnits;
  double FUnitDivisor = 1.0;
  Integer FUTMZoneWidth = 6;
  String FDatumName;
  String FProjectionName;
};

class TSVOProjectionBuilder : public TObject {
  BX_CLASS(TSVOProjectionBuilder, TObject)
public:
  // Makes the projection named Name (letter case ignored; kept in ProjectionName) and hands it
  // to the caller. A name outside the list raises "Projection <Name> is not supported." with
  // the list of supported projections.
  std::unique_ptr<TSVOProjection> BuildProjection(const String& Name);
};

// The name the builder knows a projection kind by ("" for a kind it does not know).
String ProjectionTypeName(TProjectionType T);

// Geographic coordinates to and from decimal degrees in a storage format.
double LatLongToDegrees(double Value, TLatLongStorageType Storage);
double DegreesToLatLong(double Degrees, TLatLongStorageType Storage);

class TSVOTransformProjections : public TObject {
  BX_CLASS(TSVOTransformProjections, TObject)
public:
  TSVOTransformProjections();
  ~TSVOTransformProjections() override;

  TSVOProjection* FromProjection() const { return FFromProjection.get(); }
  TSVOProjection* ToProjection() const { return FToProjection.get(); }
  TSVOProjection* Wgs84Projection() const { return FWgs84Projection.get(); }
  void SetFromProjection(const String& Name);
  void SetToProjection(const String& Name);
  void SetWgs84Projection(const String& Name);
  void SetFromProjectionType(TProjectionType T);
  void SetToProjectionType(TProjectionType T);
  static std::unique_ptr<TSVOProjection> CreateProjection(const String& Name);

  // P receives the target coordinates of the source point (X, Y), x or longitude first; a
  // point the projections cannot take gives (+infinity, +infinity).
  void Transform(double P[2], double X, double Y);

private:
  static void Replace(std::unique_ptr<TSVOProjection>& Slot, const String& Name);

  std::unique_ptr<TSVOProjection> FFromProjection, FWgs84Projection, FToProjection;
};

// ---- template definitions -----------------------------------------------------------------

template <class F>
void TCustomProjection::GuardedSetup(F&& Body) {
  try {
    Body();
  } catch (const Exception& E) {
    RecordSetupFailure(E.Message().c_str());
    if (FReraiseException) throw;
  }
}
