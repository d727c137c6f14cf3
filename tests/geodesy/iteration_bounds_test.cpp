// SPDX-License-Identifier: MIT
// The two iterations of the engine have pass limits only as a guard against
// non-finite input. These tests sweep everything the codecs can hand them and show
// that each iteration converges in a handful of passes on its own test, so the guard
// is never what ends it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "codec/grid_ref.h"
#include "geodesy/datum.h"
#include "geodesy/parameters.h"
#include "geodesy/transverse_mercator.h"

namespace gridmere {
namespace {

constexpr int kFootpointPassBound = 6;
constexpr int kDatumPassBound = 5;
static_assert(kFootpointPassBound < kMaxFootpointPasses);
static_assert(kDatumPassBound < kMaxDatumPasses);

// The National Grid: every easting and northing GridRefToEastNorth can give lies in
// [low, high), high itself excluded.
constexpr double kLowEasting = 0.0;
constexpr double kHighEasting = kNationalGridEastLimit;
constexpr double kLowNorthing = 0.0;
constexpr double kHighNorthing = kNationalGridNorthLimit;

// Tracks the largest pass count seen and where, so that a failure names its input.
struct Worst {
  int passes = 0;
  double first = 0.0;
  double second = 0.0;

  void Note(int p, double a, double b = 0.0) {
    if (p > passes) {
      passes = p;
      first = a;
      second = b;
    }
  }
};

// Runs the footpoint iteration and checks that the residual test ended it: the arc
// of the latitude returned matches the northing to 1e-8 m, computed exactly as the
// iteration computes its residual.
int FootpointPassesChecked(double northing) {
  int passes = 0;
  const double phi = FootpointLatitude(northing, &passes);
  const double residual = (northing - kFalseNorthing) - MeridionalArc(phi);
  EXPECT_LE(std::fabs(residual), 1e-8) << "northing " << northing;
  return passes;
}

int DatumPasses(double latitude, double longitude, bool toOsgb36) {
  int passes = 0;
  TransformDatum(latitude, longitude, toOsgb36, &passes);
  EXPECT_TRUE(std::isfinite(latitude) && std::isfinite(longitude));
  return passes;
}

// The texts that reach the extremes of a 100 km square: nothing, the south-west
// corner, the middle, the last whole metre, and the last hundredth of a millimetre
// (ten characters count hundred-thousandths of a metre).
const std::vector<std::u16string> kExtremeDigits = {u"",      u"0",     u"00000",     u"5",
                                                    u"50000", u"99999", u"9999999999"};

// Every reference of every square of the grid with the extreme digit texts, through
// the codec.
template <typename Visit>
void ForEachExtremeReference(Visit visit) {
  for (double squareEasting = kLowEasting; squareEasting < kHighEasting;
       squareEasting += kMinorSquareSize) {
    for (double squareNorthing = kLowNorthing; squareNorthing < kHighNorthing;
         squareNorthing += kMinorSquareSize) {
      std::u16string letters;
      std::u16string ignored;
      ASSERT_TRUE(EastNorthToGridRef(squareEasting, squareNorthing, letters, ignored, ignored));
      for (const auto& eastingDigits : kExtremeDigits) {
        for (const auto& northingDigits : kExtremeDigits) {
          double easting = 0.0;
          double northing = 0.0;
          ASSERT_TRUE(
              GridRefToEastNorth(letters, eastingDigits, northingDigits, easting, northing));
          visit(easting, northing);
        }
      }
    }
  }
}

TEST(IterationBounds, FootpointEndsWithinSixPassesForEveryWholeMetreNorthing) {
  // Five-digit texts give whole metres: this is every northing they can produce.
  Worst worst;
  for (int n = static_cast<int>(kLowNorthing); n < static_cast<int>(kHighNorthing); ++n) {
    int passes = 0;
    const double northing = n;
    const double phi = FootpointLatitude(northing, &passes);
    worst.Note(passes, northing);
    // The residual check costs an arc per call; a sample of it is enough here, the
    // pass count is checked for every northing.
    if (n % 997 == 0) {
      EXPECT_LE(std::fabs((northing - kFalseNorthing) - MeridionalArc(phi)), 1e-8) << n;
    }
  }
  EXPECT_LE(worst.passes, kFootpointPassBound) << "northing " << worst.first;
}

TEST(IterationBounds, FootpointEndsWithinSixPassesAtTheEdgesOfTheGrid) {
  Worst worst;
  ForEachExtremeReference(
      [&](double, double northing) { worst.Note(FootpointPassesChecked(northing), northing); });
  for (const double northing :
       {kLowNorthing, std::nextafter(kHighNorthing, 0.0), kHighNorthing - 0.5,
        std::nextafter(kFalseNorthing, 0.0), std::nextafter(kFalseNorthing, -1e9)}) {
    worst.Note(FootpointPassesChecked(northing), northing);
  }
  EXPECT_LE(worst.passes, kFootpointPassBound) << "northing " << worst.first;
}

TEST(IterationBounds, DatumEndsWithinFivePassesForEveryFormPosition) {
  // A grid of 0.2 degree over the whole sphere both ways, offset by a fraction so
  // that it does not only visit round numbers, and then the exact edges the form
  // accepts: the poles, the 180th meridian and the values just inside them.
  Worst worst[2];
  for (int i = 0; i <= 900; ++i) {
    for (int j = 0; j <= 1800; ++j) {
      const double latitude = std::fmin(-90.0 + i * 0.2 + 0.0123, 90.0);
      const double longitude = std::fmin(-180.0 + j * 0.2 + 0.0071, 180.0);
      for (const bool toOsgb36 : {true, false}) {
        worst[toOsgb36].Note(DatumPasses(latitude, longitude, toOsgb36), latitude, longitude);
      }
    }
  }
  const std::vector<double> latitudes = {
      -90.0, std::nextafter(-90.0, 0.0), -89.9999999999, -45.0, -0.0, 0.0, 1e-10,
      49.0,  std::nextafter(90.0, 0.0),  89.9999999999,  90.0};
  const std::vector<double> longitudes = {-180.0,
                                          std::nextafter(-180.0, 0.0),
                                          -179.9999999999,
                                          -90.0,
                                          -2.0,
                                          -0.0,
                                          0.0,
                                          90.0,
                                          179.9999999999,
                                          std::nextafter(180.0, 0.0),
                                          180.0};
  for (const double latitude : latitudes) {
    for (const double longitude : longitudes) {
      for (const bool toOsgb36 : {true, false}) {
        worst[toOsgb36].Note(DatumPasses(latitude, longitude, toOsgb36), latitude, longitude);
      }
    }
  }
  for (const bool toOsgb36 : {true, false}) {
    EXPECT_LE(worst[toOsgb36].passes, kDatumPassBound)
        << "toOsgb36 " << toOsgb36 << " at " << worst[toOsgb36].first << ", "
        << worst[toOsgb36].second;
  }
}

TEST(IterationBounds, DatumEndsWithinFivePassesForEveryInverseProjectedReference) {
  // What "to lat long" hands to the datum: the inverse projection of a reference
  // anywhere in the grid.
  Worst worst;
  const auto visit = [&](double easting, double northing) {
    double latitude = 0.0;
    double longitude = 0.0;
    EastNorthToLatLong(easting, northing, latitude, longitude);
    worst.Note(DatumPasses(latitude, longitude, false), easting, northing);
  };
  constexpr double kStep = 2500.0;
  for (double easting = kLowEasting; easting < kHighEasting; easting += kStep) {
    for (double northing = kLowNorthing; northing < kHighNorthing; northing += kStep) {
      visit(easting, northing);
    }
  }
  // The four edges of the grid, every 100 m.
  const double lastEasting = std::nextafter(kHighEasting, 0.0);
  const double lastNorthing = std::nextafter(kHighNorthing, 0.0);
  for (double along = 0.0; along < kHighEasting; along += 100.0) {
    visit(kLowEasting + along, kLowNorthing);
    visit(kLowEasting + along, lastNorthing);
  }
  for (double along = 0.0; along < kHighNorthing; along += 100.0) {
    visit(kLowEasting, kLowNorthing + along);
    visit(lastEasting, kLowNorthing + along);
  }
  ForEachExtremeReference(visit);
  EXPECT_LE(worst.passes, kDatumPassBound)
      << "easting " << worst.first << ", northing " << worst.second;
}

}  // namespace
}  // namespace gridmere
