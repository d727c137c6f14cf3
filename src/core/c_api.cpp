// The C interface over the core's conversions and the C++ API's texts: plain values and
// pointers in, statuses out, and nothing thrown across it.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "core/batch.h"
#include "core/convert.h"
#include "gridmere/gridmere.h"
#include "gridmere/gridmere.hpp"

namespace {

using gridmere::Status;

int Code(Status status) { return static_cast<int>(status); }

// Runs body, which returns a status; an allocation that fails (the OSTN15 grid's, the
// first time) becomes a status too.
template <typename Body>
int Guarded(Body body) {
  try {
    return Code(body());
  } catch (const std::bad_alloc&) {
    return Code(Status::OutOfMemory);
  } catch (...) {
    return Code(Status::InvalidArgument);
  }
}

// One point through convert (ConvertToGrid or ConvertToLatLong), which writes the
// outputs only on success.
template <typename Convert>
int ConvertPoint(double first, double second, int transform, double* out1, double* out2,
                 Convert convert) {
  if (out1 == nullptr || out2 == nullptr) {
    return Code(Status::InvalidArgument);
  }
  return Guarded([&] {
    const auto chosen = static_cast<gridmere::Transform>(transform);
    const gridmere::Ostn15Grid* grid = nullptr;
    const Status status = gridmere::GridFor(chosen, grid);
    return status != Status::Ok ? status : convert(first, second, chosen, grid, *out1, *out2);
  });
}

size_t ConvertPoints(gridmere::BatchDirection direction, size_t n, const double* first,
                     const double* second, int transform, int threads, double* out1, double* out2,
                     int* status) {
  if (n == 0) {
    return 0;
  }
  if (first == nullptr || second == nullptr || out1 == nullptr || out2 == nullptr ||
      status == nullptr) {
    if (status != nullptr) {
      std::fill(status, status + n, Code(Status::InvalidArgument));
    }
    return n;
  }
  try {
    return gridmere::ConvertBatch<int>(direction, {first, n}, {second, n},
                                       static_cast<gridmere::Transform>(transform), {out1, n},
                                       {out2, n}, {status, n}, threads);
  } catch (const std::bad_alloc&) {
    std::fill(status, status + n, Code(Status::OutOfMemory));
    return n;
  }
}

}  // namespace

extern "C" {

int gridmere_to_grid(double latitude, double longitude, int transform, double* easting,
                     double* northing) {
  return ConvertPoint(latitude, longitude, transform, easting, northing, gridmere::ConvertToGrid);
}

int gridmere_to_latlong(double easting, double northing, int transform, double* latitude,
                        double* longitude) {
  return ConvertPoint(easting, northing, transform, latitude, longitude,
                      gridmere::ConvertToLatLong);
}

size_t gridmere_to_grid_n(size_t n, const double* latitude, const double* longitude, int transform,
                          int threads, double* easting, double* northing, int* status) {
  return ConvertPoints(gridmere::BatchDirection::ToGrid, n, latitude, longitude, transform, threads,
                       easting, northing, status);
}

size_t gridmere_to_latlong_n(size_t n, const double* easting, const double* northing, int transform,
                             int threads, double* latitude, double* longitude, int* status) {
  return ConvertPoints(gridmere::BatchDirection::ToLatLong, n, easting, northing, transform,
                       threads, latitude, longitude, status);
}

int gridmere_grid_ref(double easting, double northing, int digits, char* out, size_t size) {
  if (out == nullptr) {
    return Code(Status::InvalidArgument);
  }
  return Guarded([&] {
    std::string text;
    const gridmere::Error error = gridmere::AppendGridRef({easting, northing}, digits, text);
    if (!error.ok()) {
      return error.status;
    }
    if (text.size() >= size) {
      return Status::NoRoom;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return Status::Ok;
  });
}

int gridmere_parse_grid_ref(const char* text, double* easting, double* northing, int* digits) {
  if (text == nullptr || easting == nullptr || northing == nullptr || digits == nullptr) {
    return Code(Status::InvalidArgument);
  }
  return Guarded([&] {
    gridmere::GridSquare square;
    const gridmere::Error error = gridmere::ParseGridRef(text, square);
    if (error.ok()) {
      *easting = square.easting;
      *northing = square.northing;
      *digits = square.Digits();
    }
    return error.status;
  });
}

int gridmere_parse_position(const char* text, double* latitude, double* longitude) {
  if (text == nullptr || latitude == nullptr || longitude == nullptr) {
    return Code(Status::InvalidArgument);
  }
  return Guarded([&] {
    gridmere::LatLong position;
    const gridmere::Error error = gridmere::ParsePosition(text, position);
    if (error.ok()) {
      *latitude = position.latitude;
      *longitude = position.longitude;
    }
    return error.status;
  });
}

const char* gridmere_message(int status) {
  // Every message is a literal, NUL-terminated after its view.
  return gridmere::Message(static_cast<Status>(status)).data();
}

const char* gridmere_version(void) { return gridmere::Version().data(); }

}  // extern "C"
