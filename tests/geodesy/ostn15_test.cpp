// SPDX-License-Identifier: MIT
// OSTN15 against the Ordnance Survey's own test points, read from its files in
// tests/geodesy/data/, and the grid's edges and refusals.
#include "geodesy/ostn15.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "geodesy/built_in_data.h"
#include "geodesy/parameters.h"

namespace gridmere {
namespace {

// The comma-separated fields of every line of an Ordnance Survey test file after its
// header, blank lines skipped.
std::vector<std::vector<std::string>> ReadRows(const std::string& name) {
  std::ifstream file(std::string(GRIDMERE_OSTN15_TEST_DATA) + "/" + name);
  EXPECT_TRUE(file) << name;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(file, line);
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (line.empty()) {
      continue;
    }
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, ',')) {
      fields.push_back(field);
    }
    rows.push_back(fields);
  }
  return rows;
}

// "91492.146" as whole millimetres.
long long Millimetres(const std::string& metres) {
  return std::llround(std::stod(metres) * 1000.0);
}

// The program's grid, decoded from the data built in.
const Ostn15Grid& Grid() {
  const Ostn15Grid* grid = SharedOstn15Grid();
  if (grid == nullptr) {
    ADD_FAILURE() << "no OSTN15 grid built in";
    std::abort();
  }
  return *grid;
}

TEST(Ostn15, Etrs89ToOsgb36GivesEveryPublishedPointToTheMillimetre) {
  const auto inputs = ReadRows("OSTN15_OSGM15_TestInput_ETRStoOSGB.txt");
  const auto outputs = ReadRows("OSTN15_OSGM15_TestOutput_ETRStoOSGB.txt");
  ASSERT_EQ(inputs.size(), 40u);
  ASSERT_EQ(outputs.size(), inputs.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const auto& in = inputs[i];
    const auto& out = outputs[i];
    ASSERT_EQ(in[0], out[0]);
    double easting = 0.0;
    double northing = 0.0;
    ASSERT_TRUE(Etrs89ToOsgb36(Grid(), std::stod(in[1]), std::stod(in[2]), easting, northing))
        << in[0];
    EXPECT_EQ(std::llround(easting * 1000.0), Millimetres(out[1])) << in[0] << " " << easting;
    EXPECT_EQ(std::llround(northing * 1000.0), Millimetres(out[2])) << in[0] << " " << northing;
  }
}

TEST(Ostn15, Osgb36ToEtrs89GivesEveryPublishedPointWithinTwoHundredthsOfAMillimetre) {
  const auto inputs = ReadRows("OSTN15_OSGM15_TestInput_OSGBtoETRS.txt");
  std::map<std::string, std::vector<std::string>> results;
  for (const auto& row : ReadRows("OSTN15_OSGM15_TestOutput_OSGBtoETRS.txt")) {
    if (row[1] == "RESULT") {
      results[row[0]] = row;
    }
  }
  ASSERT_EQ(inputs.size(), 40u);
  ASSERT_EQ(results.size(), inputs.size());
  // Metres on the ground per radian of latitude, and of longitude at the equator
  // (GRS80 a); small enough an error at 0.02 mm not to matter.
  const double metresPerRadian = kGrs80.semiMajorAxis;
  for (const auto& in : inputs) {
    const auto& expected = results.at(in[0]);
    double latitude = 0.0;
    double longitude = 0.0;
    int passes = 0;
    ASSERT_TRUE(
        Osgb36ToEtrs89(Grid(), std::stod(in[1]), std::stod(in[2]), latitude, longitude, &passes))
        << in[0];
    const double expectedLatitude = std::stod(expected[2]);
    const double north = DegreesToRadians(latitude - expectedLatitude) * metresPerRadian;
    const double east = DegreesToRadians(longitude - std::stod(expected[3])) *
                        std::cos(DegreesToRadians(expectedLatitude)) * metresPerRadian;
    EXPECT_LT(std::hypot(north, east), 0.00002) << in[0];
    EXPECT_LE(passes, 4) << in[0];
  }
}

TEST(Ostn15, NodesAndEdgesOfTheRectangleGiveTheirOwnShifts) {
  struct Case {
    double x, y, east, north;  // the published shifts of the node at (x, y)
  };
  const Case cases[] = {
      {0.0, 0.0, 90.750, -82.020},              // point 1, south-west corner
      {1000.0, 0.0, 90.764, -82.015},           // point 2
      {700000.0, 1250000.0, 109.209, -53.064},  // point 876951, north-east corner
  };
  for (const Case& c : cases) {
    double east = 0.0;
    double north = 0.0;
    ASSERT_TRUE(Grid().Shifts(c.x, c.y, east, north)) << c.x << " " << c.y;
    EXPECT_EQ(east, c.east) << c.x << " " << c.y;
    EXPECT_EQ(north, c.north) << c.x << " " << c.y;
  }
  double east = 0.0;
  double north = 0.0;
  ASSERT_TRUE(Grid().Shifts(500.0, 0.0, east, north));
  EXPECT_NEAR(east, (90.750 + 90.764) / 2, 1e-12);
}

TEST(Ostn15, PositionsOffTheRectangleAreRefused) {
  const double nan = std::nan("");
  struct GridCase {
    double x, y;
  };
  for (const GridCase c :
       {GridCase{-0.001, 5000.0}, GridCase{700000.001, 5000.0}, GridCase{5000.0, -0.001},
        GridCase{5000.0, 1250000.001}, GridCase{nan, 5000.0}, GridCase{5000.0, nan}}) {
    double east = 7.0;
    double north = 7.0;
    EXPECT_FALSE(Grid().Shifts(c.x, c.y, east, north)) << c.x << " " << c.y;
    EXPECT_EQ(east, 7.0);
  }
  struct LatLongCase {
    double latitude, longitude;
  };
  // West of the grid, south of it, north of it, the far side of the earth, the pole.
  for (const LatLongCase c :
       {LatLongCase{52.0, -10.0}, LatLongCase{49.5, 2.5}, LatLongCase{61.5, -1.0},
        LatLongCase{-52.0, 178.0}, LatLongCase{90.0, 0.0}, LatLongCase{nan, 0.0}}) {
    double easting = 7.0;
    double northing = 7.0;
    EXPECT_FALSE(Etrs89ToOsgb36(Grid(), c.latitude, c.longitude, easting, northing))
        << c.latitude << " " << c.longitude;
    EXPECT_EQ(easting, 7.0);
  }
  // OSGB36 positions whose ETRS89 grid coordinates fall off the rectangle: within a
  // hundred metres of its south-west corner (the shifts are about +91 m east and
  // -82 m north there), beyond the east edge and far outside.
  for (const GridCase c :
       {GridCase{50.0, 50000.0}, GridCase{50000.0, -90.0}, GridCase{700200.0, 600000.0},
        GridCase{-1e7, 1e9}, GridCase{nan, 0.0}, GridCase{INFINITY, 0.0}}) {
    double latitude = 7.0;
    double longitude = 7.0;
    EXPECT_FALSE(Osgb36ToEtrs89(Grid(), c.x, c.y, latitude, longitude)) << c.x << " " << c.y;
    EXPECT_EQ(latitude, 7.0);
  }
  // Just inside: an OSGB36 easting past 700 km whose ETRS89 one is not.
  double latitude = 0.0;
  double longitude = 0.0;
  EXPECT_TRUE(Osgb36ToEtrs89(Grid(), 700050.0, 600000.0, latitude, longitude));
}

TEST(Ostn15, OnlyAWholePackedGridLoads) {
  const std::span<const std::uint8_t> packed = BuiltInOstn15Data();
  ASSERT_EQ(packed.size(), Ostn15Grid::kPackedBytes);
  Ostn15Grid grid;
  EXPECT_TRUE(grid.Load(packed));
  EXPECT_FALSE(grid.empty());

  std::vector<std::uint8_t> bytes(packed.begin(), packed.end());
  std::vector<std::uint8_t> wrongTag = bytes;
  wrongTag[0] = 'X';
  std::vector<std::uint8_t> wrongColumns = bytes;
  wrongColumns[8] = 0;
  for (const std::span<const std::uint8_t> bad :
       {packed.first(packed.size() - 1), std::span<const std::uint8_t>{},
        std::span<const std::uint8_t>(wrongTag), std::span<const std::uint8_t>(wrongColumns)}) {
    EXPECT_FALSE(grid.Load(bad));
    EXPECT_TRUE(grid.empty());
    double east = 0.0;
    double north = 0.0;
    EXPECT_FALSE(grid.Shifts(1000.0, 1000.0, east, north));
    double latitude = 0.0;
    double longitude = 0.0;
    EXPECT_FALSE(Osgb36ToEtrs89(grid, 400000.0, 400000.0, latitude, longitude));
  }
}

TEST(Ostn15, TheSharedGridIsLoadedOnceForEveryThread) {
  std::vector<const Ostn15Grid*> seen(8, nullptr);
  std::vector<std::thread> threads;
  threads.reserve(seen.size());
  for (const Ostn15Grid*& slot : seen) {
    threads.emplace_back([&slot] { slot = SharedOstn15Grid(); });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (const Ostn15Grid* grid : seen) {
    EXPECT_NE(grid, nullptr);
    EXPECT_EQ(grid, seen.front());
  }
  // Once in use, the grid is not replaced.
  EXPECT_FALSE(ProvideOstn15Data(BuiltInOstn15Data()));
  EXPECT_EQ(SharedOstn15Grid(), seen.front());
}

}  // namespace
}  // namespace gridmere
