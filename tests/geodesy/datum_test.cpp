// SPDX-License-Identifier: MIT
#include "geodesy/datum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gridmere {
namespace {

double GroundMetres(double lat1, double lon1, double lat2, double lon2) {
  const double metresPerDegree = 111320.0;
  const double dy = (lat2 - lat1) * metresPerDegree;
  const double dx = (lon2 - lon1) * metresPerDegree * std::cos(lat1 * M_PI / 180.0);
  return std::hypot(dx, dy);
}

// WGS84 to OSGB36 at height zero by the same seven parameters in PROJ 9.1's cct
// (+proj=helmert +convention=position_vector between +proj=cart steps on GRS80 and Airy
// 1830), to 12 decimals of a degree. PROJ scales the rotated vector where the published
// form does not: under 0.3 mm apart over Britain, so 1e-8 degree (about 1 mm) holds,
// and a sign or a rotation axis wrong by one misses by metres. The way back negates the
// parameters, an approximation within millimetres of PROJ's exact inverse.
TEST(Datum, MatchesProjsHelmertTransformationBothWays) {
  const struct {
    double latitude, longitude;          // WGS84
    double osgbLatitude, osgbLongitude;  // OSGB36, from cct
  } cases[] = {
      {52.658, 1.717, 52.657591683957, 1.718869700651},
      {51.5007, -0.1246, 51.500188765432, -0.122993450377},
      {49.92, -6.3, 49.919384943040, -6.299143705282},
      {60.8, -0.9, 60.800606092816, -0.897991837194},
      {57.81, -8.57, 57.810339736316, -8.569222120036},
      {55.9533, -3.1883, 55.953357909804, -3.186875190121},
      {50.0, 2.0, 49.999280540141, 2.001780354564},
      {58.5, -5.0, 58.500387047244, -4.998705061284},
  };
  for (const auto& c : cases) {
    double lat = c.latitude;
    double lon = c.longitude;
    TransformDatum(lat, lon, true);
    EXPECT_NEAR(lat, c.osgbLatitude, 1e-8) << c.latitude << " " << c.longitude;
    EXPECT_NEAR(lon, c.osgbLongitude, 1e-8) << c.latitude << " " << c.longitude;
    lat = c.osgbLatitude;
    lon = c.osgbLongitude;
    TransformDatum(lat, lon, false);
    EXPECT_NEAR(lat, c.latitude, 1e-7) << c.latitude << " " << c.longitude;
    EXPECT_NEAR(lon, c.longitude, 1e-7) << c.latitude << " " << c.longitude;
  }
}

TEST(Datum, ShiftOverBritainIsTensOfMetresBothWays) {
  for (double lat = 50.0; lat <= 60.5; lat += 1.5) {
    for (double lon = -8.0; lon <= 2.0; lon += 2.0) {
      for (const bool toOsgb36 : {true, false}) {
        double la = lat;
        double lo = lon;
        TransformDatum(la, lo, toOsgb36);
        const double shift = GroundMetres(lat, lon, la, lo);
        EXPECT_GT(shift, 40.0) << lat << " " << lon;
        EXPECT_LT(shift, 160.0) << lat << " " << lon;
      }
    }
  }
}

TEST(Datum, RoundTripWithinMillimetresButNotExact) {
  int exact = 0;
  for (double lat = 50.0; lat <= 60.5; lat += 0.5) {
    for (double lon = -8.0; lon <= 2.0; lon += 0.5) {
      double la = lat;
      double lo = lon;
      TransformDatum(la, lo, true);
      TransformDatum(la, lo, false);
      EXPECT_LT(GroundMetres(lat, lon, la, lo), 0.005) << lat << " " << lon;
      exact += (la == lat && lo == lon) ? 1 : 0;
    }
  }
  EXPECT_LT(exact, 10);
}

TEST(Datum, PolesEndAfterTwoPassesIndependentOfLongitude) {
  for (const double pole : {90.0, -90.0}) {
    double firstLon = 0.0;
    for (const double lon : {-180.0, 0.0, 45.0, 180.0}) {
      double la = pole;
      double lo = lon;
      int passes = 0;
      TransformDatum(la, lo, true, &passes);
      EXPECT_EQ(passes, 2) << pole << " " << lon;
      EXPECT_LT(std::fabs(la), 90.0);
      EXPECT_GT(std::fabs(la), 89.99);
      if (lon == -180.0) {
        firstLon = lo;
      }
      EXPECT_NEAR(lo, firstLon, 1e-6);
    }
  }
}

TEST(Datum, AntimeridianBothSignsAgree) {
  double la1 = 52.0;
  double lo1 = 180.0;
  double la2 = 52.0;
  double lo2 = -180.0;
  TransformDatum(la1, lo1, true);
  TransformDatum(la2, lo2, true);
  EXPECT_NEAR(la1, la2, 1e-12);
  EXPECT_NEAR(std::remainder(lo1 - lo2, 360.0), 0.0, 1e-9);
}

TEST(Datum, GuardStopsNonFiniteInput) {
  double la = std::nan("");
  double lo = 0.0;
  int passes = 0;
  TransformDatum(la, lo, true, &passes);
  EXPECT_EQ(passes, kMaxDatumPasses);
}

}  // namespace
}  // namespace gridmere
