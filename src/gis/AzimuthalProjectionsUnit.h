#pragma once
// Lambert azimuthal equal-area, stereographic, Albers equal-area conic and Lambert conformal
// conic. The azimuthal ones take one of four aspects from the central latitude: south polar,
// north polar, oblique or equatorial.

#include "gis/ProjectionsUnit.h"

enum TAzimuthalMode { amSouthPolar, amNorthPolar, amOblique, amEquatorial };

class TLambertEqualArea : public TSVOProjection {
  BX_CLASS(TLambertEqualArea, TSVOProjection)
public:
  void Setup() override;
  TProjectionType ProjectionType() const override { return projLambertEqualArea; }
  TAzimuthalMode Mode() const { return FMode; }

private:
  void SphereForward();
  void SphereInverse();
  void EllipsoidForward();
  void EllipsoidInverse();
  // qp - q(sin Phi), the squared distance (in the authalic measure) of a point from the north
  // pole, kept precise near the pole.
  double AuthalicGapToPole(double Phi) const;

  TAzimuthalMode FMode = amEquatorial;
  double FSinb1 = 0, FCosb1 = 0, FQp = 0, FRq = 0, FDd = 0, FXmf = 0, FYmf = 0;
};

class TStereographicProjection : public TSVOProjection {
  BX_CLASS(TStereographicProjection, TSVOProjection)
public:
  void Setup() override;
  TProjectionType ProjectionType() const override { return projStereographic; }
  TAzimuthalMode Mode() const { return FMode; }

private:
  void StereoForward();
  void StereoInverse();
  double Ssfn(double Phi, double S) const;

  TAzimuthalMode FMode = amEquatorial;
  double FAkm1 = 0, FSinX1 = 0, FCosX1 = 1;
};

class TAlbersProjection : public TSVOProjection {
  BX_CLASS(TAlbersProjection, TSVOProjection)
public:
  void Setup() override;
  TProjectionType ProjectionType() const override { return projAlbersEqualArea; }

private:
  void AlbersForward();
  void AlbersInverse();
  double Phi1(double Q) const;

  double FN = 0, FC = 0, FDd = 0, FRho0 = 0, FEc = 0;
  TMeridianCoefficients FEn;
  bool FEllipsoidal = false;
};

class TLambertConformalProjection : public TSVOProjection {
  BX_CLASS(TLambertConformalProjection, TSVOProjection)
public:
  void Setup() override;
  TProjectionType ProjectionType() const override { return projLambertConformal; }

private:
  void ConformalForward();
  void ConformalInverse();

  double FN = 0, FC = 0, FRho0 = 0;
  bool FEllipsoidal = false;
};
