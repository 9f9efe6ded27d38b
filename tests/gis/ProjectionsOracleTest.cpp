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
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "gis/ProjectionsUnit.h"
#include "ProjectionTestUtil.h"
#include "platform/rtl/Exceptions.h"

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

// ---- what neither PROJ nor we project ------------------------------------------------------

namespace {

// True when PROJ refuses to make the operation at all.
bool ProjRefuses(const std::string& Definition) {
  PJ_CONTEXT* context = proj_context_create();
  proj_log_level(context, PJ_LOG_NONE);
  PJ* operation = proj_create(context, Definition.c_str());
  const bool refused = operation == nullptr;
  if (operation) proj_destroy(operation);
  proj_context_destroy(context);
  return refused;
}

using projtest::ProjectDeg;
using projtest::Unproject;

}  // namespace

TEST(ProjectionsOracleTest, ImpossibleParametersFailTheSetUpWherePROJRefusesThem) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Row {
    const char* Name;
    std::function<void(TSVOProjection&)> Configure;
    std::string Proj;   // the same parameters for PROJ, which refuses them; "" where PROJ takes them
    std::string Error;  // the start of LastError
  };
  auto userDefined = [](double A, double F) {
    return [A, F](TSVOProjection& p) {
      p.SetEllipsoid("User Defined");
      p.SetMajorAxis(A);
      p.SetFlattening(F);
    };
  };
  auto conic = [](double Lat1, double Lat2, double K0) {
    return [Lat1, Lat2, K0](TSVOProjection& p) {
      p.SetStandardParallel_1(Lat1 * kRad);
      p.SetStandardParallel_2(Lat2 * kRad);
      p.SetScaleFactor(K0);
    };
  };
  auto zone = [](Integer Zone) {
    return [Zone](TSVOProjection& p) {
      p.SetUTMZone(Zone);
      p.SetUTMZoneFixed(true);
    };
  };
  const Row rows[] = {
      {"UTM", userDefined(0, 1 / 298.257223563), "+proj=utm +zone=31 +a=0 +rf=298.257223563",
       "The semi-major axis 0 is not a positive length"},
      {"Cassini", userDefined(-6378137, 1 / 298.257223563), "+proj=cass +a=-6378137 +rf=298.257223563",
       "The semi-major axis -6378137 is not"},
      // PROJ takes a sub-normal axis and puts every point at the false origin.
      {"Mercator", userDefined(1e-310, 1 / 298.257223563), "",
       "The semi-major axis 9.99999999999997E-311 is not a positive length"},
      {"LatLon", userDefined(0, 0), "+proj=longlat +a=0 +f=0", "The semi-major axis 0 is not"},
      {"Cassini", userDefined(6378137, -0.01), "+proj=cass +a=6378137 +f=-0.01", "No ellipsoid has the flattening -0.01"},
      {"Stereographic", userDefined(6378137, 1), "+proj=stere +a=6378137 +f=1", "No ellipsoid has the flattening 1 "},
      // PROJ reads a flattening of 1.5 as one of 0.5; a minor axis of -a/2 is no ellipsoid.
      {"Albers Equal Area", userDefined(6378137, 1.5), "", "No ellipsoid has the flattening 1.5"},
      {"Lambert Equal Area", [](TSVOProjection& p) { p.SetEccentricity(1); }, "+proj=laea +a=6378137 +e=1",
       "No ellipsoid has the flattening 1 "},
      {"Lambert Conformal Conic",
       [](TSVOProjection& p) {
         p.SetEccentricity(1.2);
         p.SetStandardParallel_1(40 * kRad);
         p.SetStandardParallel_2(50 * kRad);
       },
       "+proj=lcc +lat_1=40 +lat_2=50 +a=6378137 +e=1.2", "No ellipsoid has the flattening"},
      {"UTM", [](TSVOProjection& p) { p.SetEllipsoid("Foo 1900"); }, "+proj=utm +zone=31 +ellps=foo",
       "Ellipsoid \"Foo 1900\" is not known"},
      {"Cassini", [](TSVOProjection& p) { p.SetEllipsoid("wgs 84"); }, "+proj=cass +ellps=wgs84",
       "Ellipsoid \"wgs 84\" is not known"},
      {"Cassini", [](TSVOProjection& p) { p.SetCentralLatitude(95 * kRad); }, "+proj=cass +lat_0=95",
       "The central latitude 95"},
      {"Lambert Equal Area", [](TSVOProjection& p) { p.SetCentralLatitude(-91 * kRad); }, "+proj=laea +lat_0=-91",
       "The central latitude -91"},
      // The projections centred on the equator whatever the central latitude refuse one beyond
      // the pole too.
      {"Mercator", [](TSVOProjection& p) { p.SetCentralLatitude(95 * kRad); }, "+proj=merc +lat_0=95",
       "The central latitude 95"},
      {"UTM", [](TSVOProjection& p) { p.SetCentralLatitude(-91 * kRad); }, "+proj=utm +zone=31 +lat_0=-91",
       "The central latitude -91"},
      {"LatLon", [](TSVOProjection& p) { p.SetCentralLatitude(90.5 * kRad); }, "+proj=longlat +lat_0=90.5",
       "The central latitude 90.5"},
      {"Stereographic",
       [](TSVOProjection& p) {
         p.SetCentralLatitude(90 * kRad);
         p.SetScaleFactor(-1);
       },
       "+proj=stere +lat_0=90 +k_0=-1", "The scale factor -1 is not above 0"},
      {"Albers Equal Area", conic(95, 40, 1), "+proj=aea +lat_1=95 +lat_2=40", "The first standard parallel 95"},
      {"Lambert Conformal Conic", conic(40, 90, 1), "+proj=lcc +lat_1=40 +lat_2=90",
       "The second standard parallel 90"},
      {"Lambert Conformal Conic", conic(40, 50, 0), "+proj=lcc +lat_1=40 +lat_2=50 +k_0=0",
       "The scale factor 0 is not above 0"},
      {"UTM", zone(0), "+proj=utm +zone=0", "The UTM zone 0 lies outside 1 .. 60"},
      {"UTM", zone(61), "+proj=utm +zone=61", "The UTM zone 61 lies outside 1 .. 60"},
      {"UTM", [](TSVOProjection& p) { p.SetScaleFactor(0); }, "+proj=utm +zone=31 +k_0=0",
       "The scale factor 0 is not above 0"},
      // PROJ takes a central meridian that is not a number and answers NaN.
      {"Mercator", [](TSVOProjection& p) { p.SetCentralMeridian(std::nan("")); }, "", "The central meridian "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.Name) + ": " + r.Error);
    if (!r.Proj.empty()) {
      EXPECT_TRUE(ProjRefuses(r.Proj)) << r.Proj;
    }
    TSVOProjectionBuilder builder;
    std::unique_ptr<TSVOProjection> p = builder.BuildProjection(r.Name);
    r.Configure(*p);
    ProjectDeg(*p, 3, 45);
    EXPECT_EQ(p->X(), inf);
    EXPECT_EQ(p->Y(), inf);
    EXPECT_TRUE(p->ErrorFlags() & peSetupException);
    EXPECT_EQ(p->LastError().rfind(r.Error, 0), 0u) << p->LastError();
    EXPECT_FALSE(p->HasSteps());
    Unproject(*p, 500000, 4000000);
    EXPECT_EQ(p->Longitude(), inf);
    EXPECT_EQ(p->Latitude(), inf);
    p->SetReraiseException(true);
    EXPECT_THROW(p->Setup(), Exception);
  }
}

TEST(ProjectionsOracleTest, TheTransformRefusesImpossibleEllipsoidsAtItsLatLongEnds) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Row {
    const char* What;
    bool Source;  // the source end, else the target end
    std::function<void(TSVOProjection&)> Configure;
  };
  const Row rows[] = {
      // With a datum shift a sub-normal axis made NaN of every point.
      {"sub-normal axis with a datum shift", true,
       [](TSVOProjection& p) {
         p.SetEllipsoid("User Defined");
         p.SetMajorAxis(1e-310);
         p.SetDatumShiftX(-87);
       }},
      {"negative axis", false,
       [](TSVOProjection& p) {
         p.SetEllipsoid("User Defined");
         p.SetMajorAxis(-6378137);
       }},
      {"flattening below 0", true,
       [](TSVOProjection& p) {
         p.SetEllipsoid("User Defined");
         p.SetFlattening(-0.01);
       }},
      {"unknown ellipsoid", false, [](TSVOProjection& p) { p.SetEllipsoid("Bessel 1842"); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.What);
    TSVOTransformProjections t;
    t.SetToProjection("Lat/Long");
    TSVOProjection& end = r.Source ? *t.FromProjection() : *t.ToProjection();
    r.Configure(end);
    double P[2] = {0, 0};
    t.Transform(P, 12.5, 45);
    EXPECT_EQ(P[0], inf);
    EXPECT_EQ(P[1], inf);
    EXPECT_EQ(end.ErrorFlags(), peSetupException);
    EXPECT_FALSE(end.LastError().empty());
    end.SetReraiseException(true);
    EXPECT_THROW(t.Transform(P, 12.5, 45), Exception);
  }
  // A sound ellipsoid at the same end still goes through the datum shift.
  TSVOTransformProjections t;
  t.FromProjection()->SetEllipsoid("Clarke 1866");
  t.FromProjection()->SetDatumShiftX(-8);
  double P[2];
  t.Transform(P, 12.5, 45);
  EXPECT_NEAR(P[0], 12.5, 1e-2);
  EXPECT_NEAR(P[1], 45, 1e-2);
  EXPECT_EQ(t.FromProjection()->ErrorFlags(), 0);
}

TEST(ProjectionsOracleTest, CassiniAndUTMRefuseWhatLiesBeyondTheirReachAsPROJDoes) {
  struct Row {
    const char* Name;
    Integer Zone;      // UTM only
    std::string Proj;  // with the WGS 84 ellipsoid added
    bool Inverse;
    double A, B;       // metres for an inverse, degrees for a forward
    bool ProjAnswers;
  };
  // The inverses are compared with PROJ's exact transverse Mercator, which knows where the map
  // ends; its series (+approx, ours too) gives latitudes of thousands of degrees there. The
  // forwards are compared with the series, which ends a quarter of the globe from the zone.
  const Row rows[] = {
      {"Cassini", 0, "+proj=cass", true, 300000, 1000000, true},
      {"Cassini", 0, "+proj=cass", true, 40000000, 1000000, false},
      {"Cassini", 0, "+proj=cass", true, 1e9, 1000000, false},
      {"Cassini", 0, "+proj=cass", true, 1e8, -3000000, false},
      {"UTM", 31, "+proj=utm +zone=31 +approx", true, 1000000, 1000000, true},
      {"UTM", 31, "+proj=utm +zone=31", true, 20000000, 1000000, false},
      {"UTM", 31, "+proj=utm +zone=31", true, 40000000, 1000000, false},
      {"UTM", 31, "+proj=utm +zone=31", true, -30000000, 5000000, false},
      {"UTM", 31, "+proj=utm +zone=31 +approx", false, 92.5, 10, true},
      {"UTM", 31, "+proj=utm +zone=31 +approx", false, 93.5, 10, false},
      {"UTM", 31, "+proj=utm +zone=31 +approx", false, -123, -10, false},
  };
  for (const Row& r : rows) {
    const std::string def = r.Proj + " +a=6378137 +rf=298.257223563";
    SCOPED_TRACE(def + (r.Inverse ? " inverse of " : " forward of ") + At(r.A, r.B));
    ProjOperation proj(def);
    ASSERT_TRUE(proj.Valid());
    TSVOProjectionBuilder builder;
    std::unique_ptr<TSVOProjection> ours = builder.BuildProjection(r.Name);
    if (r.Zone != 0) {
      ours->SetUTMZone(r.Zone);
      ours->SetUTMZoneFixed(true);
    }
    double pa = 0, pb = 0;
    if (r.Inverse) {
      ASSERT_EQ(proj.Inverse(r.A, r.B, pa, pb), r.ProjAnswers);
      Unproject(*ours, r.A, r.B);
      if (r.ProjAnswers) {
        EXPECT_EQ(ours->ErrorFlags(), 0);
        EXPECT_NEAR(ours->Longitude(), pa, 1e-9);
        EXPECT_NEAR(ours->Latitude(), pb, 1e-9);
      } else {
        EXPECT_EQ(ours->ErrorFlags(), peNoInverse);
        EXPECT_EQ(ours->Longitude(), std::numeric_limits<double>::infinity());
        EXPECT_EQ(ours->Latitude(), std::numeric_limits<double>::infinity());
      }
    } else {
      ASSERT_EQ(proj.Forward(r.A * kRad, r.B * kRad, pa, pb), r.ProjAnswers);
      ProjectDeg(*ours, r.A, r.B);
      if (r.ProjAnswers) {
        EXPECT_EQ(ours->ErrorFlags(), 0);
        EXPECT_NEAR(ours->X(), pa, 1e-3);
        EXPECT_NEAR(ours->Y(), pb, 1e-3);
      } else {
        EXPECT_EQ(ours->ErrorFlags(), peNoForward);
        EXPECT_EQ(ours->X(), std::numeric_limits<double>::infinity());
      }
    }
  }
}

TEST(ProjectionsOracleTest, LambertAzimuthalPolarAspectsAreExactAtBothPolesAndMirrorEachOther) {
  for (const TEllipsoidCase& e : {kEllipsoids[0], kEllipsoids[4]}) {
    SCOPED_TRACE(e.Proj);
    TSVOProjectionBuilder builder;
    std::unique_ptr<TSVOProjection> north = builder.BuildProjection("Lambert Equal Area");
    std::unique_ptr<TSVOProjection> south = builder.BuildProjection("Lambert Equal Area");
    SetEllipsoid(*north, e);
    SetEllipsoid(*south, e);
    north->SetCentralLatitude(90 * kRad);
    south->SetCentralLatitude(-90 * kRad);
    for (TSVOProjection* p : {north.get(), south.get()}) {
      p->SetCentralMeridian(10 * kRad);
      p->SetFalseEasting(4321000);
      p->SetFalseNorthing(3210000);
    }
    // Each centre lies exactly on the false origin, as in PROJ.
    for (double lat0 : {90.0, -90.0}) {
      std::ostringstream def;
      def << "+proj=laea +lat_0=" << lat0 << " +lon_0=10 +x_0=4321000 +y_0=3210000 " << e.Proj;
      ProjOperation proj(def.str());
      TSVOProjection& p = lat0 > 0 ? *north : *south;
      for (double lon : {10.0, 47.0, -150.0}) {
        double px, py;
        ASSERT_TRUE(proj.Forward(lon * kRad, lat0 * kRad, px, py));
        ProjectDeg(p, lon, lat0);
        EXPECT_EQ(p.ErrorFlags(), 0);
        EXPECT_EQ(p.X(), 4321000) << lat0 << " " << lon;
        EXPECT_EQ(p.Y(), 3210000) << lat0 << " " << lon;
        EXPECT_NEAR(px, 4321000, 1e-6);
        EXPECT_NEAR(py, 3210000, 1e-6);
      }
    }
    // The southern map is the northern one upside down, to the last bit.
    for (TSVOProjection* p : {north.get(), south.get()}) {
      p->SetFalseEasting(0);
      p->SetFalseNorthing(0);
    }
    for (double lat : {89.9999999, 89.999, 80.0, 12.5, 0.0, -60.0}) {
      for (double lon : {10.0, 20.0, -135.0}) {
        ProjectDeg(*north, lon, lat);
        ProjectDeg(*south, lon, -lat);
        EXPECT_EQ(south->X(), north->X()) << lon << " " << lat;
        EXPECT_EQ(south->Y(), -north->Y()) << lon << " " << lat;
      }
    }
  }
  // Next to the pole the point is where the exact formula (40 digits) puts it, 110 m from the
  // pole to a tenth of a micrometre (PROJ's difference qp - q leaves about 0.1 mm).
  TSVOProjectionBuilder builder;
  std::unique_ptr<TSVOProjection> south = builder.BuildProjection("Lambert Equal Area");
  south->SetCentralLatitude(-90 * kRad);
  ProjectDeg(*south, 10, -89.999);
  EXPECT_NEAR(south->X(), 19.3954560066363857, 1e-7);
  EXPECT_NEAR(south->Y(), 109.997097033632036, 1e-7);
}

TEST(ProjectionsOracleTest, EveryLatLongNameIsTakenAsLatLong) {
  const char* names[] = {"LatLon", "latlon", "LatLong", "Lat/Lon", "lat/long", "", "LAT/LONG"};
  ProjOperation proj("+proj=utm +zone=33 +approx +a=6378137 +rf=298.257223563");
  double px, py;
  ASSERT_TRUE(proj.Forward(12.5 * kRad, 45 * kRad, px, py));
  for (const char* name : names) {
    SCOPED_TRACE(std::string("\"") + name + "\"");
    // 12°30' and 45°00' as degrees and minutes/100 into UTM...
    TSVOTransformProjections to;
    to.SetFromProjection(name);
    EXPECT_EQ(to.FromProjection()->ProjectionType(), projLatLon);
    EXPECT_EQ(to.FromProjection()->ProjectionName(), name);
    to.FromProjection()->SetLatLongStorage(stDecimalMin);
    to.SetToProjection("UTM");
    double P[2];
    to.Transform(P, 12.30, 45.00);
    EXPECT_NEAR(P[0], px, 1e-6);
    EXPECT_NEAR(P[1], py, 1e-6);
    // ...and back.
    TSVOTransformProjections from;
    from.SetFromProjection("UTM");
    from.FromProjection()->SetUTMZone(33);
    from.FromProjection()->SetUTMZoneFixed(true);
    from.SetToProjection(name);
    from.ToProjection()->SetLatLongStorage(stDecimalMin);
    from.Transform(P, px, py);
    EXPECT_NEAR(P[0], 12.30, 1e-9);
    EXPECT_NEAR(P[1], 45.00, 1e-9);
  }
}
