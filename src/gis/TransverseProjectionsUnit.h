#pragma once
// Cassini, the latitude/longitude pass-through, UTM and the equatorial Mercator. Each Setup
// computes the projection's constants from the parameters and installs its forward and
// inverse steps; Cassini and the Mercator choose their spherical steps when e² is 0.

#include "gis/ProjectionsUnit.h"

class TCassiniProjection : public TSVOProjection {
  BX_CLASS(TCassiniProjection, TSVOProjection)
public:
  void Setup() override;
  TProjectionType ProjectionType() const override { return projCassini; }

private:
  void EllipsoidForward();
  void EllipsoidInverse();
  void SphereForward();
  void SphereInverse();

  TMeridianCoefficients FEn;
  double FM0 = 0;
};

class TLatLongProjection : public TSVOProjection {
  BX_CLASS(TLatLongProjection, TSVOProjection)
public:
  void Setup() override;
  TProjectionType ProjectionType() const override { return projLatLon; }

private:
  void PassForward();
  void PassInverse();
};

class TUTMProjection : public TSVOProjection {
  BX_CLASS(TUTMProjection, TSVOProjection)
public:
  void Setup() override;
  TProjectionType ProjectionType() const override { return projUTM; }

private:
  void UTMForward();
  void UTMInverse();

  TMeridianCoefficients FEn;
  double FM0 = 0;
  double FEsp = 0;
};

// The Mercator true to scale on the equator. After each step ScaleFactor holds the scale of
// the point's parallel (its radius in units of a).
class TMercatorProjection : public TSVOProjection {
  BX_CLASS(TMercatorProjection, TSVOProjection)
public:
  void Setup() override;
  TProjectionType ProjectionType() const override { return projEquatorialMercator; }

private:
  void EllipsoidForward();
  void EllipsoidInverse();
  void SphereForward();
  void SphereInverse();
};
