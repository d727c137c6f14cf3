// SPDX-License-Identifier: MIT
#include "geodesy/parameters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gridmere {
namespace {

TEST(Parameters, PiIsTheShortDecimalNotTheLibraryPi) {
  EXPECT_EQ(kPi, 3.14159265358979);
  EXPECT_EQ(std::nextafter(kPi, 4.0), kPi + 4.440892098500626e-16);
  // Seven units in the last place below the double nearest pi.
  double p = kPi;
  for (int i = 0; i < 7; ++i) {
    p = std::nextafter(p, 4.0);
  }
  EXPECT_EQ(p, M_PI);
}

TEST(Parameters, OriginAnglesAreTheDegreeConversionsBitForBit) {
  EXPECT_EQ(DegreesToRadians(49.0), kTrueOriginLatitude);
  EXPECT_EQ(DegreesToRadians(-2.0), kTrueOriginLongitude);
}

TEST(Parameters, RadiansToDegreesOfTheOrigin) {
  EXPECT_EQ(RadiansToDegrees(kTrueOriginLatitude), std::nextafter(49.0, 50.0));
  EXPECT_EQ(RadiansToDegrees(kTrueOriginLongitude), -2.0);
  EXPECT_EQ(RadiansToDegrees(kPi), 180.0);
}

TEST(Parameters, ConstantsAreTheExactDoubles) {
  EXPECT_EQ(kAiry1830.semiMinorAxis, 6356256.91);
  EXPECT_EQ(0.27222222222222225, 49.0 * 0.005555555555555556);
  EXPECT_EQ(std::nextafter(49.0 / 180.0, 1.0), 0.27222222222222225);
  EXPECT_EQ(kHelmertWgs84ToOsgb36.rx, kPi * (-0.1502 / 3600.0 / 180.0));
  EXPECT_EQ(kHelmertWgs84ToOsgb36.ry, kPi * (-0.2470 / 3600.0 / 180.0));
  EXPECT_EQ(kHelmertWgs84ToOsgb36.rz, kPi * (-0.8421 / 3600.0 / 180.0));
}

}  // namespace
}  // namespace gridmere
