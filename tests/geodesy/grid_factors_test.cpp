// The grid's convergence and scale against GeographicLib's TransverseMercatorProj
// (Debian's geographiclib-tools), run for real with the National Grid's projection on
// Airy 1830: the same series to the sixth order, so they agree to rounding.
#include "geodesy/grid_factors.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace gridmere {
namespace {

struct Factors {
  double latitude, longitude, convergence, scale;
};

TEST(GridFactors, MatchGeographicLibsTransverseMercator) {
  std::vector<Factors> points;
  for (double lat = 49.8; lat <= 61.0; lat += 0.8) {
    for (double lon = -8.5; lon <= 2.0; lon += 0.75) {
      points.push_back({lat, lon, 0.0, 0.0});
    }
  }
  char path[] = "/tmp/gridmere-factors-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::string input;
  for (const Factors& p : points) {
    input += std::to_string(p.latitude) + " " + std::to_string(p.longitude) + "\n";
  }
  ASSERT_EQ(write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  close(fd);
  // Airy 1830's flattening, (a - b) / a, as the command takes it.
  const std::string command = std::string(GRIDMERE_TMPROJ_PATH) +
                              " -k 0.9996012717 -l -2 -e 6377563.396 "
                              "0.003340850521903549 -p 16 < " +
                              path;
  const std::unique_ptr<FILE, int (*)(FILE*)> output(popen(command.c_str(), "r"), &pclose);
  ASSERT_TRUE(output);
  for (const Factors& p : points) {
    double x = 0.0;
    double y = 0.0;
    double convergence = 0.0;
    double scale = 0.0;
    ASSERT_EQ(std::fscanf(output.get(), "%lf %lf %lf %lf", &x, &y, &convergence, &scale), 4);
    // Our inputs are the decimal texts written above, read back.
    double ours = 0.0;
    double oursScale = 0.0;
    GridFactorsAt(std::strtod(std::to_string(p.latitude).c_str(), nullptr),
                  std::strtod(std::to_string(p.longitude).c_str(), nullptr), ours, oursScale);
    EXPECT_NEAR(ours, convergence, 1e-12) << p.latitude << " " << p.longitude;
    EXPECT_NEAR(oursScale, scale, 1e-14) << p.latitude << " " << p.longitude;
  }
  unlink(path);
}

}  // namespace
}  // namespace gridmere
