// Ellipsoids, the shared projection steps, the eight projections' own rules, the builder, the
// storage formats and the transform. The projections' numbers are compared with PROJ in
// ProjectionsOracleTest.cpp.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "gis/AzimuthalProjectionsUnit.h"
#include "gis/ProjectionsUnit.h"
#include "gis/TransverseProjectionsUnit.h"
#include "ProjectionTestUtil.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;
const double kInf = std::numeric_limits<double>::infinity();

std::unique_ptr<TSVOProjection> Build(const char* Name) {
  TSVOProjectionBuilder builder;
  return builder.BuildProjection(Name);
}

using projtest::ProjectDeg;
using projtest::Unproject;

}  // namespace

TEST(EllipsoidTest, EveryNamedEllipsoidLoadsItsAxisAndFlattening) {
  struct Row {
    const char* Name;
    double A, InvF;
  };
  const Row rows[] = {
      {"Airy 1830", 6377563.396, 299.3249646},        {"Modified Airy", 6377340.189, 299.3249646},
      {"Australian National", 6378160.0, 298.25},     {"Bessel Namibia 1841", 6377483.865, 299.1528128},
      {"Bessel 1841", 6377397.155, 299.1528128},      {"Clarke 1866", 6378206.4, 294.9786982},
      {"Clarke 1880", 6378249.145, 293.465},          {"Everest India 1830", 6377276.345, 300.8017},
      {"Everest Sabah Sarawak", 6377298.556, 300.8017}, {"Everest India 1956", 6377301.243, 300.8017},
      {"Everest Malaysia 1969", 6377295.664, 300.8017}, {"Everest Malay", 6377304.063, 300.8017},
      {"Everest Pakistan", 6377309.613, 300.8017},    {"Modified Fischer 1960", 6378155.0, 298.3},
      {"Helmert 1906", 6378200.0, 298.3},             {"Hough 1960", 6378270.0, 297.0},
      {"Indonesian 1974", 6378160.0, 298.247},        {"International 1924", 6378388.0, 297.0},
      {"Krassovsky 1940", 6378245.0, 298.3},          {"GRS 80", 6378137.0, 298.257222101},
      {"South American 1969", 6378160.0, 298.25},     {"WGS 72", 6378135.0, 298.26},
      {"WGS 84", 6378137.0, 298.257223563},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    TLatLongProjection e;
    e.SetEllipsoid("User Defined");
    e.SetMajorAxis(1);
    e.SetEllipsoid(r.Name);
    const double f = 1 / r.InvF;
    EXPECT_TRUE(e.KnownEllipsoid());
    EXPECT_EQ(e.MajorAxis(), r.A);
    EXPECT_NEAR(e.Flattening(), f, 1e-15);
    EXPECT_NEAR(e.MinorAxis(), r.A * (1 - f), 1e-6);
    EXPECT_NEAR(e.Es(), f * (2 - f), 1e-15);
    EXPECT_NEAR(e.Eccentricity(), std::sqrt(f * (2 - f)), 1e-15);
    EXPECT_NEAR(e.RecipMajorAxis(), 1 / r.A, 1e-22);
  }
}

TEST(EllipsoidTest, NamesOutsideTheTableKeepTheEllipsoidAndIUGG1975FollowsItsAxes) {
  TLatLongProjection e;
  e.SetEllipsoid("Clarke 1866");
  e.SetEllipsoid("User Defined");
  EXPECT_FALSE(e.KnownEllipsoid());
  EXPECT_EQ(e.MajorAxis(), 6378206.4);
  EXPECT_NEAR(e.Flattening(), 1 / 294.9786982, 1e-15);
  e.SetEllipsoid("wgs 84");  // the name is matched exactly
  EXPECT_FALSE(e.KnownEllipsoid());
  EXPECT_EQ(e.MajorAxis(), 6378206.4);
  EXPECT_EQ(e.Ellipsoid(), "wgs 84");

  // IUGG 1975 is given by its axes: its flattening and e² come from them, not from the
  // ellipsoid chosen before.
  e.SetEllipsoid("IUGG 1975");
  EXPECT_TRUE(e.KnownEllipsoid());
  EXPECT_EQ(e.MajorAxis(), 6378140.0);
  EXPECT_EQ(e.MinorAxis(), 6356755.0);
  const double f = 1 - 6356755.0 / 6378140.0;
  EXPECT_NEAR(e.Flattening(), f, 1e-15);
  EXPECT_NEAR(e.Es(), f * (2 - f), 1e-15);
}

TEST(EllipsoidTest, SettersDeriveWhatFollowsFromThem) {
  TLatLongProjection e;
  e.SetMajorAxis(2);
  EXPECT_EQ(e.RecipMajorAxis(), 0.5);
  e.SetFlattening(0.5);
  EXPECT_EQ(e.MinorAxis(), 1);
  EXPECT_EQ(e.Es(), 0.75);
  EXPECT_EQ(e.OneMinusEs(), 0.25);
  EXPECT_EQ(e.RecipOneMinusEs(), 4);
  e.SetEccentricity(0.6);
  EXPECT_NEAR(e.Es(), 0.36, 1e-15);
  EXPECT_NEAR(e.Flattening(), 0.2, 1e-15);
  EXPECT_NEAR(e.MinorAxis(), 1.6, 1e-15);
  e.SetMinorAxis(7);  // written as it is
  EXPECT_EQ(e.MinorAxis(), 7);
  EXPECT_NEAR(e.Flattening(), 0.2, 1e-15);

  e.SetFalseNorthing(10000000);
  EXPECT_TRUE(e.EquatorFixed());
  e.SetFalseNorthing(0);
  EXPECT_FALSE(e.EquatorFixed());

  e.SetNorth(false);
  EXPECT_EQ(e.Pole(), poSouthing);
  e.SetPole(poNorthing);
  EXPECT_TRUE(e.IsNorth());
  e.SetHemisphere(hsWesting);
  EXPECT_FALSE(e.IsEast());

  TLatLongProjection fresh;
  EXPECT_EQ(fresh.Ellipsoid(), "WGS 84");
  EXPECT_EQ(fresh.ScaleFactor(), 0.9996);
  EXPECT_EQ(fresh.UTMZone(), 1);
  EXPECT_EQ(fresh.UTMZoneWidth(), 6);
  EXPECT_EQ(fresh.DatumName(), "WGS 1984");
  EXPECT_EQ(fresh.Units(), "Meter");
  EXPECT_EQ(fresh.Pole(), poNorthing);
  EXPECT_EQ(fresh.Hemisphere(), hsEasting);
}

TEST(EllipsoidTest, UnitsGiveTheDivisorOfFeetOnly) {
  TLatLongProjection p;
  const std::pair<const char*, double> rows[] = {{"Feet", 0.3048}, {"feet", 0.3048}, {"FEET", 0.3048},
                                                 {"Meter", 1.0},   {"Yard", 1.0},     {"", 1.0}};
  for (const auto& [units, divisor] : rows) {
    p.SetUnits(units);
    EXPECT_EQ(p.UnitDivisor(), divisor) << units;
  }
}

TEST(ProjectionBaseTest, SharedSeries) {
  TUTMProjection p;
  TMeridianCoefficients en;
  ASSERT_TRUE(p.MeridianCoefficients(p.Es(), en));
  EXPECT_EQ(TCustomProjection::MeridianDistance(0, 0, 1, en), 0);
  for (double deg = -89.5; deg < 90; deg += 0.5) {
    const double phi = deg * kDeg;
    const double m = TCustomProjection::MeridianDistance(phi, std::sin(phi), std::cos(phi), en);
    EXPECT_NEAR(TCustomProjection::InverseMeridianDistance(m, p.Es(), en), phi, 1e-11) << deg;
  }
  for (double phi : {-1.2, 0.0, 0.3, 1.5}) EXPECT_DOUBLE_EQ(p.AuthalicQ(1, 0, std::sin(phi)), 2 * std::sin(phi));
  // The authalic latitude of the series' inverse comes back to the geodetic one.
  for (double deg = -80; deg <= 80; deg += 10) {
    const double phi = deg * kDeg, q = p.AuthalicQ(std::sin(phi)), qp = p.AuthalicQ(1.0);
    EXPECT_NEAR(p.AuthalicToGeodetic(std::asin(q / qp)), phi, 1e-9) << deg;
  }
}

TEST(ProjectionBaseTest, BeginForwardSnapsThePoleAndRefusesWhatLiesOutside) {
  auto p = Build("LatLon");
  ProjectDeg(*p, 10, 0);
  p->SetLatitude(kPi / 2 + 1e-12);
  p->Forward();
  EXPECT_EQ(p->ErrorFlags(), 0);
  EXPECT_EQ(p->Latitude(), kPi / 2);
  EXPECT_EQ(p->Y(), kPi / 2);

  const double outside[][2] = {{0, 1.6}, {10.5, 0}, {std::nan(""), 0}, {0, kInf}, {-kInf, 0}};
  for (const auto& pt : outside) {
    p->SetErrorFlags(0);
    p->SetLongitude(pt[0]);
    p->SetLatitude(pt[1]);
    p->Forward();
    EXPECT_EQ(p->X(), kInf);
    EXPECT_EQ(p->Y(), kInf);
    EXPECT_TRUE(p->ErrorFlags() & peOutOfRange);
  }

  // An inverse of +infinity ends at once; NaN is refused.
  Unproject(*p, kInf, 0);
  EXPECT_EQ(p->Longitude(), kInf);
  Unproject(*p, std::nan(""), 0);
  EXPECT_EQ(p->Latitude(), kInf);
  EXPECT_TRUE(p->ErrorFlags() & peOutOfRange);
}

TEST(ProjectionBaseTest, EachErrorBit) {
  const double nan = std::nan("");
  {  // Cassini and UTM: no meridian coefficients for an e² that is not a number
    auto p = Build("Cassini");
    p->SetEccentricity(nan);
    ProjectDeg(*p, 1, 1);
    EXPECT_EQ(p->ErrorFlags(), peCassiniCoefficients);
    EXPECT_FALSE(p->HasSteps());
    auto u = Build("UTM");
    u->SetEccentricity(nan);
    ProjectDeg(*u, 1, 1);
    EXPECT_EQ(u->ErrorFlags(), peNoConvergence);
  }
  {  // Lambert azimuthal ellipsoid: the antipode of the centre
    auto p = Build("Lambert Equal Area");
    ProjectDeg(*p, 180, 0);
    EXPECT_EQ(p->ErrorFlags(), peNoForward);
    EXPECT_EQ(p->X(), kInf);
  }
  {  // Lambert azimuthal sphere: outside the disc
    auto p = Build("Lambert Equal Area");
    p->SetEccentricity(0);
    Unproject(*p, 2.5 * p->MajorAxis(), 0);
    EXPECT_EQ(p->ErrorFlags(), peNoInverse);
    EXPECT_EQ(p->Longitude(), kInf);
  }
  {  // Albers: parallels mirrored about the equator; the cone constant 0 fails the set-up
    auto p = Build("Albers Equal Area");
    p->SetStandardParallel_1(30 * kDeg);
    p->SetStandardParallel_2(-30 * kDeg);
    ProjectDeg(*p, 1, 1);
    EXPECT_EQ(p->ErrorFlags(), peSymmetricParallels | peSetupException);
    EXPECT_EQ(p->LastError(), "Floating point division by zero");
    EXPECT_FALSE(p->HasSteps());
    p->Forward();
    EXPECT_EQ(p->X(), kInf);
    p->SetReraiseException(true);
    EXPECT_THROW(p->Setup(), EZeroDivide);
    auto l = Build("Lambert Conformal Conic");
    l->SetStandardParallel_1(30 * kDeg);
    l->SetStandardParallel_2(-30 * kDeg);
    ProjectDeg(*l, 1, 1);
    EXPECT_EQ(l->ErrorFlags(), peSymmetricParallels | peSetupException);
    EXPECT_FALSE(l->HasSteps());
  }
  {  // Albers: no coefficients
    auto p = Build("Albers Equal Area");
    p->SetStandardParallel_1(30 * kDeg);
    p->SetStandardParallel_2(60 * kDeg);
    p->SetEccentricity(nan);
    ProjectDeg(*p, 1, 1);
    EXPECT_TRUE(p->ErrorFlags() & peAlbersCoefficients);
  }
  {  // UTM: negative e²
    auto p = Build("UTM");
    p->SetFlattening(-0.1);
    ProjectDeg(*p, 1, 1);
    EXPECT_EQ(p->ErrorFlags(), peNegativeEs);
  }
  {  // the poles a projection cannot show
    auto m = Build("Mercator");
    ProjectDeg(*m, 1, 90);
    EXPECT_EQ(m->ErrorFlags(), peUnshownPole);
    EXPECT_EQ(m->X(), kInf);
    auto l = Build("Lambert Equal Area");
    l->SetEccentricity(0);
    l->SetCentralLatitude(kPi / 2);
    ProjectDeg(*l, 1, -90);
    EXPECT_EQ(l->ErrorFlags(), peUnshownPole);
    auto c = Build("Lambert Conformal Conic");
    c->SetStandardParallel_1(40 * kDeg);
    c->SetStandardParallel_2(50 * kDeg);
    ProjectDeg(*c, 1, -90);
    EXPECT_EQ(c->ErrorFlags(), peUnshownPole);
    EXPECT_EQ(c->X(), kInf);  // not drawn at the apex
    ProjectDeg(*c, 1, 90);  // the pole on the cone's side is the apex
    EXPECT_EQ(c->ErrorFlags(), 0);
    EXPECT_NEAR(c->X(), 0, 1e-6);
  }
}

TEST(ProjectionBuilderTest, NamesAndTheRefusal) {
  struct Row {
    const char* Name;
    TClass Class;
  };
  const Row rows[] = {
      {"UTM", TUTMProjection::StaticClass()},
      {"Albers Equal Area", TAlbersProjection::StaticClass()},
      {"lambert conformal conic", TLambertConformalProjection::StaticClass()},
      {"Lambert Equal Area", TLambertEqualArea::StaticClass()},
      {"CASSINI", TCassiniProjection::StaticClass()},
      {"Equatorial Mercator", TMercatorProjection::StaticClass()},
      {"Mercator", TMercatorProjection::StaticClass()},
      {"Stereographic", TStereographicProjection::StaticClass()},
      {"", TLatLongProjection::StaticClass()},
      {"LatLong", TLatLongProjection::StaticClass()},
      {"Lat/Lon", TLatLongProjection::StaticClass()},
      {"lat/long", TLatLongProjection::StaticClass()},
      {"LatLon", TLatLongProjection::StaticClass()},
  };
  for (const Row& r : rows) {
    auto p = Build(r.Name);
    EXPECT_EQ(p->ClassType(), r.Class) << r.Name;
    EXPECT_EQ(p->ProjectionName(), r.Name);
  }
  try {
    Build("Robinson");
    FAIL() << "no exception";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(),
              "Projection Robinson is not supported.\r\nSupported projections include: UTM, Albers Equal Area, "
              "Lambert Conformal Conic, Lambert Equal Area, Cassini, Equatorial Mercator, Stereographic, LatLon");
  }

  TSVOTransformProjections t;
  t.SetFromProjection("Mercator");
  TSVOProjection* mercator = t.FromProjection();
  EXPECT_EQ(mercator->ClassType(), TMercatorProjection::StaticClass());
  EXPECT_THROW(t.SetFromProjection("Robinson"), Exception);
  EXPECT_EQ(t.FromProjection(), mercator);
  t.SetFromProjection("Mercator");  // the same name builds nothing
  EXPECT_EQ(t.FromProjection(), mercator);
  t.SetToProjectionType(projCassini);
  EXPECT_EQ(t.ToProjection()->ClassType(), TCassiniProjection::StaticClass());
  EXPECT_THROW(t.SetWgs84Projection("Robinson"), Exception);
  ASSERT_NE(t.Wgs84Projection(), nullptr);  // a refused name leaves the old one
}

TEST(StorageFormatTest, DegreesMinutesSecondsAndNMEA) {
  EXPECT_NEAR(LatLongToDegrees(45.30, stDecimalMin), 45.5, 1e-12);
  EXPECT_NEAR(LatLongToDegrees(45.30, stDecimalSec), 45.5, 1e-12);
  EXPECT_NEAR(LatLongToDegrees(45.3030, stDecimalSec), 45 + 30.5 / 60, 1e-12);
  EXPECT_NEAR(LatLongToDegrees(4530.5, stNMEA), 45 + 30.5 / 60, 1e-12);
  EXPECT_NEAR(LatLongToDegrees(-45.3030, stDecimalSec), -(45 + 30.5 / 60), 1e-12);
  EXPECT_NEAR(DegreesToLatLong(10.1, stDecimalSec), 10.06, 1e-12);  // 10° 06' 00", not 05' 60"
  EXPECT_NEAR(DegreesToLatLong(45.5, stDecimalMin), 45.30, 1e-12);
  EXPECT_NEAR(DegreesToLatLong(45 + 30.5 / 60, stNMEA), 4530.5, 1e-9);

  // Every whole second of ±89° writes as its degrees, minutes and seconds and reads back.
  int wrong = 0;
  for (int sign : {1, -1})
    for (int d = 0; d < 90 && wrong < 5; ++d)
      for (int m = 0; m < 60; ++m)
        for (int s = 0; s < 60; ++s) {
          const double deg = sign * (d + m / 60.0 + s / 3600.0);
          const double stored = DegreesToLatLong(deg, stDecimalSec);
          const double expected = sign * (d + m / 100.0 + s / 10000.0);
          const double back = LatLongToDegrees(stored, stDecimalSec);
          if (std::fabs(stored - expected) > 1e-12 || std::fabs(back - deg) > 1e-12) {
            ADD_FAILURE() << deg << " stored " << stored << " read " << back;
            ++wrong;
          }
        }
  for (int d = 0; d < 90; ++d)
    for (int m = 0; m < 60; ++m) {
      const double deg = d + m / 60.0;
      EXPECT_NEAR(LatLongToDegrees(DegreesToLatLong(deg, stDecimalMin), stDecimalMin), deg, 1e-12);
      EXPECT_NEAR(LatLongToDegrees(DegreesToLatLong(deg, stNMEA), stNMEA), deg, 1e-12);
    }
}

TEST(UTMTest, ZonesFalseNorthingAndEastingSign) {
  TSVOTransformProjections t;
  t.SetToProjection("UTM");
  double P[2];
  t.Transform(P, 3.5, 10);
  EXPECT_EQ(t.ToProjection()->UTMZone(), 31);
  t.Transform(P, -180, 10);
  EXPECT_EQ(t.ToProjection()->UTMZone(), 1);  // never zone 0 (central meridian -183°)
  EXPECT_NE(P[0], kInf);
  t.Transform(P, 181, 10);
  EXPECT_EQ(t.ToProjection()->UTMZone(), 60);  // nor zone 61
  EXPECT_NE(P[0], kInf);
  t.Transform(P, 3, -10);
  EXPECT_EQ(t.ToProjection()->FalseNorthing(), 10000000);
  EXPECT_GT(P[1], 8000000);

  auto u = Build("UTM");
  u->SetUTMZone(31);
  ProjectDeg(*u, 3, 0);
  EXPECT_NEAR(u->X(), 500000, 1e-6);
  EXPECT_NEAR(u->Y(), 0, 1e-6);
  EXPECT_NEAR(u->CentralMeridian(), 3 * kDeg, 1e-15);
  // A zone that does not exist is refused, not moved to the nearest one.
  for (Integer zone : {75, 61, 0, -4}) {
    u->SetUTMZone(zone);
    ProjectDeg(*u, 3, 0);
    EXPECT_EQ(u->UTMZone(), zone);
    EXPECT_EQ(u->ErrorFlags(), peSetupException) << zone;
    EXPECT_EQ(u->LastError(), "The UTM zone " + IntToStr(zone) + " lies outside 1 .. 60");
    EXPECT_EQ(u->X(), kInf);
  }
  // Zones 3° wide: 120 of them, each centred on its own meridian, both ways.
  u->SetUTMZoneWidth(3);
  u->SetUTMZone(62);
  ProjectDeg(*u, 4.5, 10);
  EXPECT_EQ(u->ErrorFlags(), 0);
  EXPECT_NEAR(u->X(), 500000, 1e-6);
  EXPECT_NEAR(u->CentralMeridian(), 4.5 * kDeg, 1e-15);
  ProjectDeg(*u, 5.5, 10);
  Unproject(*u, u->X(), u->Y());
  EXPECT_NEAR(u->Longitude(), 5.5 * kDeg, 1e-11);
  u->SetUTMZone(120);
  ProjectDeg(*u, 178, 10);
  EXPECT_EQ(u->ErrorFlags(), 0);
  u->SetUTMZone(121);
  ProjectDeg(*u, 178, 10);
  EXPECT_EQ(u->ErrorFlags(), peSetupException);
  u->SetUTMZoneWidth(6);

  // West of the false origin the easting stays negative, and comes back.
  u->SetUTMZone(31);
  ProjectDeg(*u, -3.5, 10);
  EXPECT_LT(u->X(), 0);
  const double x = u->X(), y = u->Y();
  Unproject(*u, x, y);
  EXPECT_NEAR(u->Longitude(), -3.5 * kDeg, 1e-7);

  // The meridian distance starts at the equator for the first point as for the rest.
  auto fresh = Build("UTM");
  fresh->SetUTMZone(31);
  fresh->SetCentralLatitude(0.7);
  ProjectDeg(*fresh, 4, 45);
  const double first = fresh->Y();
  ProjectDeg(*fresh, 4, 45);
  EXPECT_EQ(fresh->Y(), first);
  u->SetPole(poSouthing);
  u->SetEquatorFixed(false);
  ProjectDeg(*u, 4, 45);
  EXPECT_EQ(u->FalseNorthing(), 10000000);
  EXPECT_FALSE(u->EquatorFixed());
}

TEST(MercatorTest, TrueToScaleOnTheEquatorAndInvertible) {
  for (const char* ellipsoid : {"WGS 84", "sphere"}) {
    SCOPED_TRACE(ellipsoid);
    auto m = Build("Mercator");
    if (std::string(ellipsoid) == "sphere") m->SetEccentricity(0);
    double lastY = -kInf;
    for (double lat = -85; lat <= 85; lat += 5) {
      ProjectDeg(*m, 7, lat);
      const double x = m->X(), y = m->Y();
      EXPECT_NEAR(x, 7 * kDeg * m->MajorAxis(), 1e-6);  // meridians stay straight
      EXPECT_GT(y, lastY);                              // and parallels in order
      lastY = y;
      const double s = std::sin(lat * kDeg), c = std::cos(lat * kDeg);
      EXPECT_NEAR(m->ScaleFactor(), c / std::sqrt(1 - m->Es() * s * s), 1e-15);
      Unproject(*m, x, y);
      EXPECT_NEAR(m->Latitude(), lat * kDeg, 1e-11);
      EXPECT_NEAR(m->Longitude(), 7 * kDeg, 1e-11);
    }
  }
}

TEST(StereographicTest, EquatorialCentreScaleIsK0) {
  auto s = Build("Stereographic");
  s->SetScaleFactor(1);
  s->SetEccentricity(0);
  for (double lon : {10.0, 45.0, 80.0}) {
    ProjectDeg(*s, lon, 0);
    EXPECT_NEAR(s->X(), 2 * std::tan(lon * kDeg / 2) * s->MajorAxis(), 1e-6) << lon;
    const double x = s->X(), y = s->Y();
    Unproject(*s, x, y);
    EXPECT_NEAR(s->Longitude(), lon * kDeg, 1e-11);
    EXPECT_NEAR(s->Latitude(), 0, 1e-11);
  }
  // North polar: the inverse gives the longitude back, not its mirror.
  s->SetCentralLatitude(kPi / 2);
  ProjectDeg(*s, 30, 60);
  const double x = s->X(), y = s->Y();
  Unproject(*s, x, y);
  EXPECT_NEAR(s->Longitude(), 30 * kDeg, 1e-11);
}

TEST(LambertAzimuthalTest, NearThePoleOutsideTheDiscAndTheAntipode) {
  auto l = Build("Lambert Equal Area");
  l->SetCentralLatitude(kPi / 2);
  // 10 m from the pole is 10 m from the pole, not the pole itself.
  ProjectDeg(*l, 20, 89.9999);
  const double x = l->X(), y = l->Y();
  EXPECT_GT(std::hypot(x, y), 5);
  Unproject(*l, x, y);
  // (the arc sine of nearly 1 leaves about 1e-10 of precision there)
  EXPECT_NEAR(l->Latitude(), 89.9999 * kDeg, 1e-9);
  EXPECT_NEAR(l->Longitude(), 20 * kDeg, 1e-9);

  // Outside the disc the ellipsoid inverse has no point: +infinity, never NaN.
  l->SetCentralLatitude(0.5);
  Unproject(*l, 3 * l->MajorAxis(), 0);
  EXPECT_EQ(l->Latitude(), kInf);
  EXPECT_TRUE(l->ErrorFlags() & peNoInverse);

  // The sphere's antipode has no single place on the map.
  l->SetEccentricity(0);
  l->SetCentralLatitude(0);
  ProjectDeg(*l, 180, 0);
  EXPECT_EQ(l->X(), kInf);
  EXPECT_EQ(l->ErrorFlags(), peNoForward);
  ProjectDeg(*l, 90, 0);  // the rim of the equatorial aspect
  EXPECT_NEAR(l->X(), std::sqrt(2.0) * l->MajorAxis(), 1e-6);
  EXPECT_NEAR(l->Y(), 0, 1e-6);
}

TEST(ProjectionTransformTest, PassThroughFailuresAndDatumShiftWithoutHeight) {
  TSVOTransformProjections t;
  double P[2];
  t.Transform(P, 12.5, -33.25);
  EXPECT_EQ(P[0], 12.5);
  EXPECT_EQ(P[1], -33.25);

  // A target that cannot set up gives +infinity, not the degrees as if projected.
  t.SetToProjection("Albers Equal Area");
  t.ToProjection()->SetStandardParallel_1(20 * kDeg);
  t.ToProjection()->SetStandardParallel_2(-20 * kDeg);
  t.Transform(P, 12.5, -33.25);
  EXPECT_EQ(P[0], kInf);
  EXPECT_EQ(P[1], kInf);

  // A source that cannot set up gives +infinity too, not the caller's old values.
  TSVOTransformProjections s;
  s.SetFromProjection("Lambert Conformal Conic");
  s.FromProjection()->SetStandardParallel_1(20 * kDeg);
  s.FromProjection()->SetStandardParallel_2(-20 * kDeg);
  P[0] = 1;
  P[1] = 2;
  s.Transform(P, 1000, 1000);
  EXPECT_EQ(P[0], kInf);

  // With a datum shift each point depends on itself alone, not on the one before.
  TSVOTransformProjections d;
  d.SetToProjection("Lambert Conformal Conic");
  TSVOProjection& to = *d.ToProjection();
  to.SetEllipsoid("International 1924");
  to.SetDatumShiftX(-87);
  to.SetDatumShiftY(-98);
  to.SetDatumShiftZ(-121);
  to.SetStandardParallel_1(40 * kDeg);
  to.SetStandardParallel_2(50 * kDeg);
  to.SetCentralMeridian(5 * kDeg);
  double first[2], again[2];
  d.Transform(first, 6, 45);
  d.Transform(P, -60, 80);
  d.Transform(again, 6, 45);
  EXPECT_EQ(first[0], again[0]);
  EXPECT_EQ(first[1], again[1]);
}
