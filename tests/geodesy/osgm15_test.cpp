// SPDX-License-Identifier: MIT
// OSGM15 heights against the Ordnance Survey's 40 test points (their ellipsoidal heights,
// published heights and datum flags, in tests/geodesy/data/), and the refusals where no
// datum holds.
#include "geodesy/osgm15.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "geodesy/built_in_data.h"

namespace gridmere {
namespace {

// Splits each line on bare commas with no quoting, after dropping the first line unread as a
// heading. An empty last field is lost, because getline finds nothing after the final comma. A
// file that does not open records a failure but still returns, with no rows, so the caller's size
// assertion is what stops the test.
std::vector<std::vector<std::string>> ReadRows(const std::string& name) {
  std::ifstream file(std::string(GRIDMERE_OSTN15_TEST_DATA) + "/" + name);
  EXPECT_TRUE(file) << name;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(file, line);
  while (std::getline(file, line)) {
    // With CRLF line ends getline leaves the carriage return on the last field; removing it also
    // turns a blank line into an empty one, which gives no row.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, ',')) {
      fields.push_back(field);
    }
    if (!fields.empty()) {
      rows.push_back(fields);
    }
  }
  return rows;
}

// Returns a reference, so there is nothing to hand back when the pointer is null: the failure is
// recorded first to give the reason, then the whole test program stops.
const Osgm15Grids& Grids() {
  const Osgm15Grids* grids = SharedOsgm15Grids();
  if (grids == nullptr) {
    ADD_FAILURE() << "no OSGM15 geoid built in";
    std::abort();
  }
  return *grids;
}

TEST(Osgm15, EveryPublishedHeightWithinTwoMillimetresInItsOwnDatum) {
  const auto inputs = ReadRows("OSTN15_OSGM15_TestInput_ETRStoOSGB.txt");
  const auto outputs = ReadRows("OSTN15_OSGM15_TestOutput_ETRStoOSGB.txt");
  ASSERT_EQ(inputs.size(), 40u);
  ASSERT_EQ(outputs.size(), inputs.size());
  double worst = 0.0;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const auto& in = inputs[i];
    const auto& out = outputs[i];
    // Rows of the two files are paired by position alone, so the point names must agree before any
    // numbers are compared.
    ASSERT_EQ(in[0], out[0]);
    const double latitude = std::stod(in[1]);
    const double longitude = std::stod(in[2]);
    const double ellipsoidal = std::stod(in[3]);
    double height = 0.0;
    HeightDatum datum = HeightDatum::None;
    ASSERT_TRUE(OrthometricHeight(Grids(), latitude, longitude, ellipsoidal, height, datum))
        << in[0];
    // Compares the enumerator's number with the flag in the file, so renumbering HeightDatum
    // breaks this even if the heights stay right.
    EXPECT_EQ(static_cast<int>(datum), std::stoi(out[4])) << in[0];
    const double off = std::fabs(height - std::stod(out[3]));
    worst = std::max(worst, off);
    EXPECT_LE(off, 0.002) << in[0] << " " << height;

    // And back at the same place: h = H + N, to the rounding of one subtraction.
    double back = 0.0;
    HeightDatum backDatum = HeightDatum::None;
    // Starts from the computed height, not the published one, whose difference of up to 2 mm would
    // swamp the 1e-9 tolerance.
    ASSERT_TRUE(EllipsoidalHeight(Grids(), latitude, longitude, height, back, backDatum));
    EXPECT_EQ(backDatum, datum);
    EXPECT_NEAR(back, ellipsoidal, 1e-9) << in[0];
  }
  std::cout << "largest height difference " << worst * 1000.0 << " mm\n";
}

TEST(Osgm15, EachIrelandOnItsOwnGridAndNoHeightWhereNoDatumHolds) {
  struct Case {
    const char* place;
    double latitude;
    double longitude;
    HeightDatum datum;
  };
  const Case cases[] = {
      {"Belfast", 54.5973, -5.9301, HeightDatum::Belfast},
      {"Derry", 54.9966, -7.3086, HeightDatum::Belfast},
      {"Dublin", 53.3498, -6.2603, HeightDatum::MalinHead},
      {"Malin Head", 55.3717, -7.3400, HeightDatum::MalinHead},
      {"Galway Bay, at sea", 53.15, -9.20, HeightDatum::MalinHead},
      {"mid Irish Sea", 53.8, -5.0, HeightDatum::OdnOffshore},
      {"North Sea", 56.0, 1.0, HeightDatum::OdnOffshore},
      {"Calais", 50.9513, 1.8587, HeightDatum::None},
      {"St Helier", 49.1858, -2.1049, HeightDatum::None},
      {"Atlantic, west of every grid", 54.0, -13.0, HeightDatum::None},
  };
  for (const Case& c : cases) {
    double height = 0.0;
    HeightDatum datum = HeightDatum::None;
    const bool ok = OrthometricHeight(Grids(), c.latitude, c.longitude, 100.0, height, datum);
    // A case marked None expects a refusal, and its height and datum are then not looked at.
    EXPECT_EQ(ok, c.datum != HeightDatum::None) << c.place;
    if (ok) {
      EXPECT_EQ(datum, c.datum) << c.place;
      // The height is 100 - N, so N of 41 gives 59 and N of 61 gives 39, both inside the bounds.
      EXPECT_GT(height, 35.0) << c.place;  // N lies between 41 and 61 m
      EXPECT_LT(height, 60.0) << c.place;
    }
  }
  // The GB grid holds values over Ireland; the Belfast grid is read there, 0.1 to 0.3 m
  // away from it.
  double belfast = 0.0;
  double gb = 0.0;
  // Naming the datum bypasses the choice by position, so both grids can be read at one place;
  // reading the same grid twice would give a difference of zero.
  ASSERT_TRUE(Grids().Separation(HeightDatum::Belfast, 54.5973, -5.9301, belfast));
  ASSERT_TRUE(Grids().Separation(HeightDatum::Odn, 54.5973, -5.9301, gb));
  EXPECT_GT(std::fabs(belfast - gb), 0.05);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  double n = 0.0;
  EXPECT_FALSE(Grids().Separation(HeightDatum::Odn, nan, 0.0, n));
  EXPECT_FALSE(Grids().Separation(HeightDatum::None, 52.0, -1.0, n));
}

TEST(Osgm15, RefusesBytesThatAreNotPackedGrids) {
  const std::span<const std::uint8_t> packed = BuiltInOsgm15Data();
  ASSERT_FALSE(packed.empty());
  Osgm15Grids grids;
  EXPECT_FALSE(grids.Load(packed.first(packed.size() - 1)));
  EXPECT_TRUE(grids.empty());
  EXPECT_FALSE(grids.Load(packed.first(100)));
  std::vector<std::uint8_t> wrongTag(packed.begin(), packed.end());
  // The length stays right here, so only a check of the content can refuse these bytes.
  wrongTag[7] = '2';
  EXPECT_FALSE(grids.Load(wrongTag));
  // The same object took three refusals before this, so a failed load must leave it able to load.
  EXPECT_TRUE(grids.Load(packed));
  // Called for its effect: the shared grids must be in use before the next line, even when this
  // test runs alone.
  Grids();
  EXPECT_FALSE(ProvideOsgm15Data(packed)) << "the built-in grids are already in use";
}

}  // namespace
}  // namespace gridmere
