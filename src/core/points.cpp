// The API's conversions: one point, and batches over spans on threads.
#include <cstddef>
#include <string>

#include "codec/reference_text.h"
#include "core/batch.h"
#include "core/convert.h"
#include "gridmere/gridmere.hpp"

namespace gridmere {

namespace {

// "95", "nan": the value that was refused, as the detail of its error.
std::string ValueText(double value) {
  std::string text;
  AppendNumber(value, text);
  return text;
}

}  // namespace

Error ToGrid(LatLong position, Transform transform, EastNorth& grid) {
  const Ostn15Grid* shifts = nullptr;
  Status status = GridFor(transform, shifts);
  if (status == Status::Ok) {
    status = ConvertToGrid(position.latitude, position.longitude, transform, shifts, grid.easting,
                           grid.northing);
  }
  switch (status) {
    case Status::InvalidLatitude:
      return Error{status, ValueText(position.latitude)};
    case Status::InvalidLongitude:
      return Error{status, ValueText(position.longitude)};
    default:
      return Error{status, {}};
  }
}

Error ToLatLong(EastNorth grid, Transform transform, LatLong& position) {
  const Ostn15Grid* shifts = nullptr;
  Status status = GridFor(transform, shifts);
  if (status == Status::Ok) {
    status = ConvertToLatLong(grid.easting, grid.northing, transform, shifts, position.latitude,
                              position.longitude);
  }
  return Error{status,
               status == Status::BadGridReference ? std::string(kPointOffGrid) : std::string()};
}

std::size_t ToGrid(std::span<const double> latitude, std::span<const double> longitude,
                   Transform transform, std::span<double> easting, std::span<double> northing,
                   std::span<Status> status, int threads) {
  return ConvertBatch(BatchDirection::ToGrid, latitude, longitude, transform, easting, northing,
                      status, threads);
}

std::size_t ToLatLong(std::span<const double> easting, std::span<const double> northing,
                      Transform transform, std::span<double> latitude, std::span<double> longitude,
                      std::span<Status> status, int threads) {
  return ConvertBatch(BatchDirection::ToLatLong, easting, northing, transform, latitude, longitude,
                      status, threads);
}

}  // namespace gridmere
