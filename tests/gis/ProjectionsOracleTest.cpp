// The eight projections and the transform compared with PROJ on seeded random points over
// each projection's domain: our forward against PROJ's forward, our inverse of PROJ's
// projected point against PROJ's inverse, and our own round trip. A failing case can be
// reproduced by hand with PROJ's `cct`, e.g.
//   echo 3 45 0 0 | cct -d 9 +proj=utm +zone=31 +approx +a=6378137 +rf=298.257223563 +over
// (cct takes degrees and prints metres).

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "gis/ProjectionsUnit.h"

namespace {

constexpr double kRad = 0.017453292519943295;

struct TEllipsoidCase {
  const char* Proj;  // PROJ's ellipsoid parameters
  double A, InvF;    // InvF 0: a sphere
};

const TEllipsoidCase kEllipsoids[] = {
    {"+a=6378137 +rf=298.257223563", 6378137, 298.257223563},
    {"+a=6378206.4 +rf=294.9786982", 6378206.4, 294.9786982},
    {"+a=6378388 +rf=297", 6378388, 297},
    {"+a=6377563.396 +rf=299.3249646", 6377563.396, 299.3249646},
    {"+R=6378137", 6378137, 0},
};

void SetEllipsoid(TSVOProjection& P, const TEllipsoidCase& E) {
  P.SetEllipsoid("User Defined");
  P.SetMajorAxis(E.A);
  if (E.InvF != 0)
    P.SetFlattening(1 / E.InvF);
  else
    P.SetEccentricity(0);
}

// One PROJ operation, freed with the test.
class ProjOperation {
public:
  explicit ProjOperation(const std::string& Definition) {
    FContext = proj_context_create();
    FOperation = proj_create(FContext, Definition.c_str());
  }
  ~ProjOperation() {
    if (FOperation) proj_destroy(FOperation);
    proj_context_destroy(FContext);
  }
  bool Valid() const { return FOperation != nullptr; }
  // Longitude and latitude in radians to metres, and back; false where PROJ has no answer.
  bool Forward(double Lon, double Lat, double& X, double& Y) const { return Run(PJ_FWD, Lon, Lat, X, Y); }
  bool Inverse(double X, double Y, double& Lon, double& Lat) const { return Run(PJ_INV, X, Y, Lon, Lat); }

private:
  bool Run(PJ_DIRECTION Dir, double A, double B, double& OutA, double& OutB) const {
    proj_errno_reset(FOperation);
    PJ_COORD c = proj_coord(A, B, 0, 0);
    c = proj_trans(FOperation, Dir, c);
    OutA = c.xy.x;
    OutB = c.xy.y;
    return proj_errno(FOperation) == 0 && std::isfinite(OutA) && std::isfinite(OutB) && OutA != HUGE_VAL;
  }
  PJ_CONTEXT* FContext = nullptr;
  PJ* FOperation = nullptr;
};

struct TDomain {
  double Lon0, LonHalf;  // longitudes Lon0 ± LonHalf (degrees)
  double LatMin, LatMax;
  // Within this angle (degrees) of (Lon0, Lat0) only, when above 0.
  double Lat0 = 0, Reach = 0;
};

double Angle(double Lon1, double Lat1, double Lon2, double Lat2) {
  const double a = std::sin(Lat1 * kRad) * std::sin(Lat2 * kRad) +
                   std::cos(Lat1 * kRad) * std::cos(Lat2 * kRad) * std::cos((Lon1 - Lon2) * kRad);
  return std::acos(std::max(-1.0, std::min(1.0, a))) / kRad;
}

struct TWorst {
  double Forward = 0, Inverse = 0, RoundTrip = 0;
  std::string ForwardAt, InverseAt, RoundTripAt;
  int Compared = 0;
};

std::string At(double Lon, double Lat) {
  std::ostringstream s;
  s.precision(17);
  s << "(" << Lon << ", " << Lat << ")";
  return s.str();
}

// Compares ours with PROJ at Count random points of the domain.
TWorst Compare(TSVOProjection& Ours, const ProjOperation& Proj, const TDomain& D, int Count, uint64_t Seed) {
  std::mt19937_64 random(Seed);
  std::uniform_real_distribution<double> lon(D.Lon0 - D.LonHalf, D.Lon0 + D.LonHalf), lat(D.LatMin, D.LatMax);
  TWorst w;
  for (int i = 0; i < Count; ++i) {
    const double lo = lon(random), la = lat(random);
    if (D.Reach > 0 && Angle(lo, la, D.Lon0, D.Lat0) > D.Reach) continue;
    double px, py;
    if (!Proj.Forward(lo * kRad, la * kRad, px, py)) continue;
    ++w.Compared;
    Ours.SetErrorFlags(0);
    Ours.SetLongitude(lo * kRad);
    Ours.SetLatitude(la * kRad);
    Ours.Setup();
    Ours.Forward();
    const double ox = Ours.X(), oy = Ours.Y();
    const double df = std::max(std::fabs(ox - px), std::fabs(oy - py));
    if (!(df <= w.Forward)) {
      w.Forward = std::isfinite(df) ? df : 1e300;
      w.ForwardAt = At(lo, la);
    }
    double plon, plat;
    if (Proj.Inverse(px, py, plon, plat)) {
      Ours.SetErrorFlags(0);
      Ours.SetX(px);
      Ours.SetY(py);
      Ours.Setup();
      Ours.Inverse();
      const double di = std::max(std::fabs(Ours.Longitude() - plon), std::fabs(Ours.Latitude() - plat));
      if (!(di <= w.Inverse)) {
        w.Inverse = std::isfinite(di) ? di : 1e300;
        w.InverseAt = At(lo, la);
      }
    }
    Ours.SetErrorFlags(0);
    Ours.SetX(ox);
    Ours.SetY(oy);
    Ours.Setup();
    Ours.Inverse();
    const double dr = std::max(std::fabs(Ours.Longitude() - lo * kRad), std::fabs(Ours.Latitude() - la * kRad));
    if (!(dr <= w.RoundTrip)) {
      w.RoundTrip = std::isfinite(dr) ? dr : 1e300;
      w.RoundTripAt = At(lo, la);
    }
  }
  return w;
}

struct TOracleCase {
  std::string Name;
  std::function<void(TSVOProjection&)> Configure;
  std::string Proj;  // without the ellipsoid and "+over"
  TDomain Domain;
  double InverseTolerance = 1e-11;
  bool Sphere = true;  // also on the sphere
  double ForwardTolerance = 1e-6;
  double RoundTripTolerance = 0;  // 0: the inverse tolerance
};

void RunCase(const TOracleCase& C) {
  for (const TEllipsoidCase& e : kEllipsoids) {
    if (e.InvF == 0 && !C.Sphere) continue;
    const std::string def = C.Proj + " " + e.Proj + " +over";
    SCOPED_TRACE(def);
    ProjOperation proj(def);
    ASSERT_TRUE(proj.Valid());
    TSVOProjectionBuilder builder;
    std::unique_ptr<TSVOProjection> ours = builder.BuildProjection(C.Name);
    SetEllipsoid(*ours, e);
    C.Configure(*ours);
    const TWorst w = Compare(*ours, proj, C.Domain, 1500, 20261213);
    EXPECT_GT(w.Compared, 300);
    EXPECT_LE(w.Forward, C.ForwardTolerance) << "forward at " << w.ForwardAt;
    EXPECT_LE(w.Inverse, C.InverseTolerance) << "inverse at " << w.InverseAt;
    EXPECT_LE(w.RoundTrip, C.RoundTripTolerance > 0 ? C.RoundTripTolerance : C.InverseTolerance)
        << "round trip at " << w.RoundTripAt;
  }
}

}  // namespace

TEST(ProjectionsOracleTest, Cassini) {
  RunCase({"Cassini",
           [](TSVOProjection& p) {
             p.SetCentralLatitude(40 * kRad);
             p.SetCentralMeridian(10 * kRad);
             p.SetFalseEasting(100000);
             p.SetFalseNorthing(200000);
           },
           "+proj=cass +lat_0=40 +lon_0=10 +x_0=100000 +y_0=200000", {10, 3, -70, 70}, 5e-9});
}

TEST(ProjectionsOracleTest, UTMNorthAndSouth) {
  // The spherical transverse Mercator of PROJ is exact, ours is the series: ellipsoids only.
  RunCase({"UTM",
           [](TSVOProjection& p) {
             p.SetUTMZone(31);
             p.SetUTMZoneFixed(true);
           },
           "+proj=utm +zone=31 +approx", {3, 3, 0, 84}, 1e-11, false});
  RunCase({"UTM",
           [](TSVOProjection& p) {
             p.SetUTMZone(17);
             p.SetUTMZoneFixed(true);
             p.SetPole(poSouthing);
           },
           "+proj=utm +zone=17 +south +approx", {-81, 3, -80, 0}, 1e-11, false});
}

TEST(ProjectionsOracleTest, Mercator) {
  RunCase({"Mercator",
           [](TSVOProjection& p) {
             p.SetCentralMeridian(-20 * kRad);
             p.SetFalseEasting(500);
             p.SetFalseNorthing(-300);
           },
           "+proj=merc +lon_0=-20 +x_0=500 +y_0=-300", {-20, 179, -85, 85}});
}

TEST(ProjectionsOracleTest, LambertAzimuthalEqualAreaInFourAspects) {
  for (double lat0 : {52.0, 0.0, 90.0, -90.0}) {
    SCOPED_TRACE(lat0);
    std::ostringstream def;
    def << "+proj=laea +lat_0=" << lat0 << " +lon_0=10 +x_0=4321000 +y_0=3210000";
    RunCase({"Lambert Equal Area",
             [lat0](TSVOProjection& p) {
               p.SetCentralLatitude(lat0 * kRad);
               p.SetCentralMeridian(10 * kRad);
               p.SetFalseEasting(4321000);
               p.SetFalseNorthing(3210000);
             },
             // The inverse's three-term authalic series (PROJ's too) is off by up to 3.6e-10
             // rad from the true latitude; next to a polar centre the sum qp - q cancels
             // to about a micrometre in both.
             def.str(), {10, 180, -90, 90, lat0, 120}, 3e-10, true, 2e-6, 4e-10});
  }
}

TEST(ProjectionsOracleTest, StereographicInFourAspects) {
  for (double lat0 : {52.0, 0.0, 90.0, -90.0}) {
    SCOPED_TRACE(lat0);
    std::ostringstream def;
    def << "+proj=stere +lat_0=" << lat0 << " +lon_0=-30 +k_0=0.994 +x_0=2000000 +y_0=-1000000";
    RunCase({"Stereographic",
             [lat0](TSVOProjection& p) {
               p.SetCentralLatitude(lat0 * kRad);
               p.SetCentralMeridian(-30 * kRad);
               p.SetScaleFactor(0.994);
               p.SetFalseEasting(2000000);
               p.SetFalseNorthing(-1000000);
             },
             def.str(), {-30, 180, -90, 90, lat0, 80}});
  }
}

TEST(ProjectionsOracleTest, AlbersNorthSouthAndTangent) {
  const double cones[][3] = {{29.5, 45.5, 23}, {-20, -40, -30}, {40, 40, 40}};
  for (const auto& c : cones) {
    std::ostringstream def;
    def << "+proj=aea +lat_1=" << c[0] << " +lat_2=" << c[1] << " +lat_0=" << c[2]
        << " +lon_0=-96 +x_0=1000 +y_0=2000";
    RunCase({"Albers Equal Area",
             [c](TSVOProjection& p) {
               p.SetStandardParallel_1(c[0] * kRad);
               p.SetStandardParallel_2(c[1] * kRad);
               p.SetCentralLatitude(c[2] * kRad);
               p.SetCentralMeridian(-96 * kRad);
               p.SetFalseEasting(1000);
               p.SetFalseNorthing(2000);
             },
             def.str(), {-96, 179, -89, 89}});
  }
}

TEST(ProjectionsOracleTest, LambertConformalNorthSouthAndTangent) {
  struct Cone {
    double Lat1, Lat2, Lat0, K0, LatMin, LatMax;
  };
  const Cone cones[] = {{33, 45, 23, 1, -60, 89}, {-20, -40, -30, 1, -89, 60}, {40, 40, 40, 0.99987742, -60, 89}};
  for (const Cone& c : cones) {
    std::ostringstream def;
    def.precision(17);
    def << "+proj=lcc +lat_1=" << c.Lat1 << " +lat_2=" << c.Lat2 << " +lat_0=" << c.Lat0 << " +lon_0=4 +k_0=" << c.K0
        << " +x_0=600000 +y_0=200000";
    RunCase({"Lambert Conformal Conic",
             [c](TSVOProjection& p) {
               p.SetStandardParallel_1(c.Lat1 * kRad);
               p.SetStandardParallel_2(c.Lat2 * kRad);
               p.SetCentralLatitude(c.Lat0 * kRad);
               p.SetCentralMeridian(4 * kRad);
               p.SetScaleFactor(c.K0);
               p.SetFalseEasting(600000);
               p.SetFalseNorthing(200000);
             },
             def.str(), {4, 179, c.LatMin, c.LatMax}});
  }
}

// Source projection to WGS 84 by the abridged Molodensky shift of the source datum, then to
// the target datum and projection: PROJ's pipeline of the same steps.
TEST(ProjectionsOracleTest, TransformThroughWGS84WithDatumShifts) {
  struct TShift {
    int X, Y, Z;
  };
  const TShift shifts[][2] = {{{-8, 160, 176}, {-87, -98, -121}}, {{0, 0, 0}, {0, 0, 0}}};
  const double a84 = 6378137, f84 = 1 / 298.257223563;
  const double aSrc = 6378206.4, fSrc = 1 / 294.9786982, aDst = 6378388, fDst = 1.0 / 297;
  for (const auto& sh : shifts) {
    std::ostringstream def;
    def.precision(17);
    const std::string src = "+a=6378206.4 +rf=294.9786982", dst = "+a=6378388 +rf=297";
    def << "+proj=pipeline +step +inv +proj=utm +zone=31 +approx " << src << " +over"
        << " +step +proj=molodensky +abridged " << src << " +dx=" << sh[0].X << " +dy=" << sh[0].Y
        << " +dz=" << sh[0].Z << " +da=" << a84 - aSrc << " +df=" << f84 - fSrc << " +step +inv +proj=molodensky +abridged "
        << dst << " +dx=" << sh[1].X << " +dy=" << sh[1].Y << " +dz=" << sh[1].Z << " +da=" << a84 - aDst
        << " +df=" << f84 - fDst << " +step +proj=lcc +lat_1=40 +lat_2=50 +lat_0=45 +lon_0=5 +x_0=700000 +y_0=6600000 "
        << dst << " +over";
    SCOPED_TRACE(def.str());
    ProjOperation proj(def.str());
    ASSERT_TRUE(proj.Valid());

    TSVOTransformProjections t;
    t.SetFromProjection("UTM");
    TSVOProjection& from = *t.FromProjection();
    from.SetEllipsoid("Clarke 1866");
    from.SetUTMZone(31);
    from.SetUTMZoneFixed(true);
    from.SetDatumShiftX(sh[0].X);
    from.SetDatumShiftY(sh[0].Y);
    from.SetDatumShiftZ(sh[0].Z);
    t.SetToProjection("Lambert Conformal Conic");
    TSVOProjection& to = *t.ToProjection();
    to.SetEllipsoid("International 1924");
    to.SetStandardParallel_1(40 * kRad);
    to.SetStandardParallel_2(50 * kRad);
    to.SetCentralLatitude(45 * kRad);
    to.SetCentralMeridian(5 * kRad);
    to.SetScaleFactor(1);
    to.SetFalseEasting(700000);
    to.SetFalseNorthing(6600000);
    to.SetDatumShiftX(sh[1].X);
    to.SetDatumShiftY(sh[1].Y);
    to.SetDatumShiftZ(sh[1].Z);

    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> east(300000, 700000), north(4000000, 6000000);
    double worst = 0;
    std::string worstAt;
    for (int i = 0; i < 500; ++i) {
      const double x = east(random), y = north(random);
      double px, py, P[2];
      ASSERT_TRUE(proj.Forward(x, y, px, py));
      t.Transform(P, x, y);
      const double d = std::max(std::fabs(P[0] - px), std::fabs(P[1] - py));
      if (!(d <= worst)) {
        worst = d;
        worstAt = At(x, y);
      }
    }
    EXPECT_LE(worst, 1e-6) << "at " << worstAt;
  }
}
