// SPDX-License-Identifier: MIT
#include "geodesy/transverse_mercator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/parameters.h"

namespace gridmere {
namespace {

TEST(TransverseMercator, TrueOriginIsExact) {
  EXPECT_EQ(MeridionalArc(kTrueOriginLatitude), 0.0);
  double e = 1.0;
  double n = 1.0;
  LatLongToEastNorth(49.0, -2.0, e, n);
  EXPECT_EQ(e, 400000.0);
  EXPECT_EQ(n, -100000.0);
}

TEST(TransverseMercator, ArcIsNegativeSouthOfOriginAndIncreasing) {
  double previous = MeridionalArc(DegreesToRadians(-90.0));
  for (double lat = -89.0; lat <= 90.0; lat += 1.0) {
    const double m = MeridionalArc(DegreesToRadians(lat));
    EXPECT_GT(m, previous) << lat;
    if (lat < 49.0) {
      EXPECT_LT(m, 0.0) << lat;
    }
    previous = m;
  }
}

// The worked example of Ordnance Survey, "A guide to coordinate systems in Great
// Britain", Annex C: OSGB36 52 39 27.2531 N, 1 43 4.5177 E is E 651409.903,
// N 313177.270 (C.1), and that easting and northing go back to the same latitude and
// longitude (C.2).
TEST(TransverseMercator, OrdnanceSurveyWorkedExample) {
  const double lat = 52.0 + 39.0 / 60.0 + 27.2531 / 3600.0;
  const double lon = 1.0 + 43.0 / 60.0 + 4.5177 / 3600.0;
  double e = 0.0;
  double n = 0.0;
  LatLongToEastNorth(lat, lon, e, n);
  EXPECT_NEAR(e, 651409.903, 0.0005);
  EXPECT_NEAR(n, 313177.270, 0.0005);

  double backLat = 0.0;
  double backLon = 0.0;
  EastNorthToLatLong(651409.903, 313177.270, backLat, backLon);
  EXPECT_NEAR(backLat, lat, 1e-8);  // about a millimetre
  EXPECT_NEAR(backLon, lon, 1e-8);
}

TEST(TransverseMercator, WestOfCentralMeridianKeepsSign) {
  double e = 0.0;
  double n = 0.0;
  LatLongToEastNorth(54.0, -6.0, e, n);
  EXPECT_LT(e, 400000.0);
  double lat = 0.0;
  double lon = 0.0;
  EastNorthToLatLong(150000.0, 500000.0, lat, lon);
  EXPECT_LT(lon, -2.0);
}

TEST(TransverseMercator, PolesGiveFiniteValues) {
  for (const double lat : {90.0, -90.0}) {
    for (const double lon : {-180.0, -2.0, 0.0, 180.0}) {
      double e = 0.0;
      double n = 0.0;
      LatLongToEastNorth(lat, lon, e, n);
      EXPECT_TRUE(std::isfinite(e) && std::isfinite(n)) << lat << " " << lon;
    }
  }
}

TEST(TransverseMercator, FootpointAtTheFalseNorthingTakesOnePass) {
  int passes = 0;
  EXPECT_EQ(FootpointLatitude(-100000.0, &passes), kTrueOriginLatitude);
  EXPECT_EQ(passes, 1);
  double lat = 0.0;
  double lon = 0.0;
  EastNorthToLatLong(400000.0, -100000.0, lat, lon);
  EXPECT_EQ(lon, -2.0);
  EXPECT_EQ(lat, std::nextafter(49.0, 50.0));
}

TEST(TransverseMercator, CentralMeridianGivesFootpointLatitude) {
  for (const double northing : {0.0, 123456.0, 1234567.0}) {
    double lat = 0.0;
    double lon = 0.0;
    EastNorthToLatLong(400000.0, northing, lat, lon);
    EXPECT_EQ(lon, -2.0);
    EXPECT_EQ(lat, RadiansToDegrees(FootpointLatitude(northing)));
  }
}

TEST(TransverseMercator, FootpointGuardStopsNonFiniteNorthing) {
  int passes = 0;
  // NaN and infinity never meet the residual test; 1e8 m leaves a residual that
  // double precision cannot bring down to 1e-8 m.
  for (const double northing : {std::nan(""), HUGE_VAL, 1e8}) {
    FootpointLatitude(northing, &passes);
    EXPECT_EQ(passes, kMaxFootpointPasses) << northing;
  }
}

// Forward then inverse: within a millimetre up to four degrees either side of the
// central meridian, within about a centimetre at seven.
TEST(TransverseMercator, RoundTripOnTheGround) {
  struct Band {
    double maxOffset;
    double toleranceMetres;
  };
  for (const Band band : {Band{4.0, 0.001}, Band{7.0, 0.012}}) {
    for (double lat = 50.0; lat <= 60.0; lat += 2.5) {
      for (double offset = -band.maxOffset; offset <= band.maxOffset; offset += 1.0) {
        const double lon = -2.0 + offset;
        double e = 0.0;
        double n = 0.0;
        LatLongToEastNorth(lat, lon, e, n);
        double backLat = 0.0;
        double backLon = 0.0;
        EastNorthToLatLong(e, n, backLat, backLon);
        const double metresPerDegree = 111320.0;
        const double dy = (backLat - lat) * metresPerDegree;
        const double dx = (backLon - lon) * metresPerDegree * std::cos(lat * M_PI / 180.0);
        EXPECT_LT(std::hypot(dx, dy), band.toleranceMetres) << lat << " " << lon;
      }
    }
  }
}

}  // namespace
}  // namespace gridmere
