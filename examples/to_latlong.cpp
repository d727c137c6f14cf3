// SPDX-License-Identifier: MIT
// Converts grid references, one an argument, to WGS84 latitude and longitude through
// Gridmere's C++ API, in one batch:  to_latlong "TG 51409 13177" TQ302796
#include <cstdio>
#include <gridmere/gridmere.hpp>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::vector<double> easting;
  std::vector<double> northing;
  for (int i = 1; i < argc; ++i) {
    gridmere::GridSquare square;
    const gridmere::Error error = gridmere::ParseGridRef(argv[i], square);
    if (!error.ok()) {
      std::fprintf(stderr, "error: %s: %s\n", argv[i], error.Message().c_str());
      return 1;
    }
    const gridmere::EastNorth point = gridmere::PointOf(square, gridmere::SquarePoint::Centre);
    easting.push_back(point.easting);
    northing.push_back(point.northing);
  }
  std::vector<double> latitude(easting.size());
  std::vector<double> longitude(easting.size());
  std::vector<gridmere::Status> status(easting.size());
  gridmere::ToLatLong(easting, northing, gridmere::Transform::Helmert, latitude, longitude, status);
  for (std::size_t i = 0; i < status.size(); ++i) {
    std::string text;
    gridmere::AppendPosition({latitude[i], longitude[i]}, gridmere::DisplayFormat::FormatDegMinSec,
                             text);
    std::printf("%s\n", status[i] == gridmere::Status::Ok
                            ? text.c_str()
                            : std::string(gridmere::Message(status[i])).c_str());
  }
  return 0;
}
