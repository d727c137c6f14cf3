// SPDX-License-Identifier: MIT
// Accuracy of the two conversion roads against PROJ, run for real through its `cct`
// tool with a pipeline that does the same datum shift and projection: geodetic to
// cartesian at height zero, the WGS84 -> OSGB36 Helmert transformation, cartesian to
// geodetic on Airy 1830, and the National Grid's Transverse Mercator. PROJ's
// projection is exact where ours is the published series, and PROJ inverts the
// Helmert step exactly where our reverse direction negates its parameters, hence the
// larger bound for grid -> lat/long.
//
// PROJ's "position_vector" convention is the Ordnance Survey's rotation sign
// convention (X' = tx + m X - rz Y + ry Z, ...). PROJ applies the scale to the
// rotated vector as well, which differs from the published form by under 0.3 mm over
// Britain.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "geodesy/datum.h"
#include "geodesy/parameters.h"
#include "geodesy/transverse_mercator.h"

extern char** environ;

namespace gridmere {
namespace {

// Latitude/longitude (degrees, latitude first) to easting/northing (metres); cct's
// -I option runs it the other way.
const char* const kPipeline[] = {
    "+proj=pipeline", "+step",
    "+proj=axisswap", "+order=2,1",
    "+step",          "+proj=unitconvert",
    "+xy_in=deg",     "+xy_out=rad",
    "+step",          "+proj=cart",
    "+a=6378137",     "+b=6356752.3141",
    "+step",          "+proj=helmert",
    "+x=-446.448",    "+y=125.157",
    "+z=-542.06",     "+s=20.4894",
    "+rx=-0.1502",    "+ry=-0.2470",
    "+rz=-0.8421",    "+convention=position_vector",
    "+step",          "+inv",
    "+proj=cart",     "+a=6377563.396",
    "+b=6356256.91",  "+step",
    "+proj=tmerc",    "+lat_0=49",
    "+lon_0=-2",      "+k=0.9996012717",
    "+x_0=400000",    "+y_0=-100000",
    "+a=6377563.396", "+b=6356256.91",
};

struct Pair {
  double first;
  double second;
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void AppendNumber(std::string& text, double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  text.append(buffer, result.ptr);
}

// Reads the first two numbers of each line of cct's output.
::testing::AssertionResult ParseOutput(const std::string& text, std::size_t expected,
                                       std::vector<Pair>& out) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    const char* p = text.data() + start;
    const char* const lineEnd = text.data() + end;
    double values[2] = {0.0, 0.0};
    for (double& value : values) {
      while (p < lineEnd && (*p == ' ' || *p == '\t')) {
        ++p;
      }
      const auto result = std::from_chars(p, lineEnd, value);
      if (result.ec != std::errc() || !std::isfinite(value)) {
        return ::testing::AssertionFailure()
               << "cct output line " << out.size() + 1
               << " unreadable: " << std::string(text.data() + start, lineEnd);
      }
      p = result.ptr;
    }
    out.push_back({values[0], values[1]});
    start = end + 1;
  }
  if (out.size() != expected) {
    return ::testing::AssertionFailure()
           << "cct gave " << out.size() << " lines for " << expected << " points";
  }
  return ::testing::AssertionSuccess();
}

// Runs cct once over the points (height and time zero), forward or inverse, with a
// fixed argument list; stdin and stdout are unnamed temporary files.
::testing::AssertionResult RunCct(bool inverse, const std::vector<Pair>& points,
                                  std::vector<Pair>& out) {
  std::string input;
  for (const Pair& point : points) {
    AppendNumber(input, point.first);
    input += ' ';
    AppendNumber(input, point.second);
    input += " 0 0\n";
  }
  const File in(std::tmpfile());
  const File output(std::tmpfile());
  if (!in || !output || std::fwrite(input.data(), 1, input.size(), in.get()) != input.size() ||
      std::fflush(in.get()) != 0 || lseek(fileno(in.get()), 0, SEEK_SET) != 0) {
    return ::testing::AssertionFailure() << "cannot write cct input";
  }

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(GRIDMERE_CCT_PATH));
  argv.push_back(const_cast<char*>("-d"));
  argv.push_back(const_cast<char*>("12"));
  if (inverse) {
    argv.push_back(const_cast<char*>("-I"));
  }
  for (const char* token : kPipeline) {
    argv.push_back(const_cast<char*>(token));
  }
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fileno(in.get()), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fileno(output.get()), STDOUT_FILENO);
  pid_t pid = 0;
  const int spawnError =
      posix_spawn(&pid, GRIDMERE_CCT_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawnError != 0) {
    return ::testing::AssertionFailure() << "cannot start " << GRIDMERE_CCT_PATH;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return ::testing::AssertionFailure() << "cct failed, status " << status;
  }

  std::string text;
  std::fseek(output.get(), 0, SEEK_SET);
  char buffer[65536];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, output.get())) > 0) {
    text.append(buffer, count);
  }
  return ParseOutput(text, points.size(), out);
}

// Latitude/longitude grid over Great Britain, 49.9 to 60.9 N and 8.0 W to 1.9 E,
// edges included: 56 x 56 points.
std::vector<Pair> BritainGrid() {
  std::vector<Pair> grid;
  for (int i = 0; i <= 55; ++i) {
    for (int j = 0; j <= 55; ++j) {
      grid.push_back({49.9 + i * 0.2, -8.0 + j * 0.18});
    }
  }
  return grid;
}

// Distance on the ground (metres) between two nearby WGS84 positions (degrees), from
// the radii of curvature of GRS80 at the first.
double GroundMetres(const Pair& a, const Pair& b) {
  const double degree = std::numbers::pi / 180.0;
  const double axis = kGrs80.semiMajorAxis;
  const double e2 = EccentricitySquared(kGrs80);
  const double sinLat = std::sin(a.first * degree);
  const double w = 1.0 - e2 * sinLat * sinLat;
  const double meridian = axis * (1.0 - e2) / (w * std::sqrt(w));
  const double primeVertical = axis / std::sqrt(w);
  const double north = (b.first - a.first) * degree * meridian;
  const double east = (b.second - a.second) * degree * primeVertical * std::cos(a.first * degree);
  return std::hypot(north, east);
}

// Distance on the grid (metres) between two easting/northing pairs.
double GridMetres(const Pair& a, const Pair& b) {
  return std::hypot(b.first - a.first, b.second - a.second);
}

// Compares our outputs with PROJ's point by point, prints the largest and the RMS
// difference, and fails naming the worst point when the largest exceeds the bound.
void ExpectWithin(const char* road, double boundMillimetres, const std::vector<Pair>& inputs,
                  const std::vector<Pair>& ours, const std::vector<Pair>& proj,
                  double (*metres)(const Pair&, const Pair&)) {
  double max = 0.0;
  double sumOfSquares = 0.0;
  std::size_t worst = 0;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const double difference = metres(proj[i], ours[i]);
    if (difference > max) {
      max = difference;
      worst = i;
    }
    sumOfSquares += difference * difference;
  }
  const double maxMillimetres = max * 1000.0;
  const double rmsMillimetres =
      std::sqrt(sumOfSquares / static_cast<double>(inputs.size())) * 1000.0;
  std::cout << road << " vs PROJ over " << inputs.size() << " points: max " << maxMillimetres
            << " mm, RMS " << rmsMillimetres << " mm\n";
  EXPECT_LE(maxMillimetres, boundMillimetres)
      << std::setprecision(12) << road << ", worst at " << inputs[worst].first << ", "
      << inputs[worst].second << ": ours " << ours[worst].first << ", " << ours[worst].second
      << ", PROJ " << proj[worst].first << ", " << proj[worst].second;
}

TEST(ProjAccuracy, ToGridWithinThreeMillimetres) {
  const std::vector<Pair> latLongs = BritainGrid();
  std::vector<Pair> proj;
  ASSERT_TRUE(RunCct(false, latLongs, proj));

  std::vector<Pair> ours;
  for (const Pair& point : latLongs) {
    double lat = point.first;
    double lon = point.second;
    TransformDatum(lat, lon, true);
    Pair en{};
    LatLongToEastNorth(lat, lon, en.first, en.second);
    ours.push_back(en);
  }
  ExpectWithin("to-grid (WGS84 lat/long -> E/N)", 3.0, latLongs, ours, proj, GridMetres);
}

TEST(ProjAccuracy, ToLatLongWithinSixMillimetres) {
  // Eastings and northings of the same grid taken as OSGB36.
  std::vector<Pair> eastNorths;
  for (const Pair& point : BritainGrid()) {
    Pair en{};
    LatLongToEastNorth(point.first, point.second, en.first, en.second);
    eastNorths.push_back(en);
  }
  std::vector<Pair> proj;
  ASSERT_TRUE(RunCct(true, eastNorths, proj));

  std::vector<Pair> ours;
  for (const Pair& en : eastNorths) {
    Pair latLong{};
    EastNorthToLatLong(en.first, en.second, latLong.first, latLong.second);
    TransformDatum(latLong.first, latLong.second, false);
    ours.push_back(latLong);
  }
  ExpectWithin("to-latlong (E/N -> WGS84 lat/long)", 6.0, eastNorths, ours, proj, GroundMetres);
}

}  // namespace
}  // namespace gridmere
