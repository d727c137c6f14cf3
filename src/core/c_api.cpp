// SPDX-License-Identifier: MIT
// The C interface over the core's conversions and the C++ API's texts: plain values and
// pointers in, statuses out, and nothing thrown across it.
#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// text (NUL-terminated) in out, or NoRoom when it does not fit in size bytes.
Status CopyOut(const std::string& text, char* out, size_t size) {
  if (out == nullptr || text.size() >= size) {
    return out == nullptr ? Status::InvalidArgument : Status::NoRoom;
  }
  std::memcpy(out, text.c_str(), text.size() + 1);
  return Status::Ok;
}

bool KnownPoint(int point) { return point >= GRIDMERE_CENTRE && point <= GRIDMERE_CENTRE_ALWAYS; }
bool KnownAxis(int axis) { return axis == GRIDMERE_LATITUDE || axis == GRIDMERE_LONGITUDE; }
bool KnownOrder(int order) { return order == GRIDMERE_LATLON || order == GRIDMERE_LONLAT; }

gridmere::Axis AxisOf(int axis) {
  return axis == GRIDMERE_LONGITUDE ? gridmere::Axis::Longitude : gridmere::Axis::Latitude;
}
gridmere::AxisOrder OrderOf(int order) {
  return order == GRIDMERE_LONLAT ? gridmere::AxisOrder::LongitudeFirst
                                  : gridmere::AxisOrder::LatitudeFirst;
}

// One point through convert (ConvertToGrid or ConvertToLatLong), which writes the
// outputs only on success.
template <typename Convert>
int ConvertPoint(double first, double second, int grid, int transform, double* out1, double* out2,
                 Convert convert) {
  if (out1 == nullptr || out2 == nullptr) {
    return Code(Status::InvalidArgument);
  }
  return Guarded([&] {
    const auto on = static_cast<gridmere::Grid>(grid);
    const auto chosen = static_cast<gridmere::Transform>(transform);
    const gridmere::Ostn15Grid* shifts = nullptr;
    const Status status = gridmere::GridFor(on, chosen, shifts);
    return status != Status::Ok ? status : convert(first, second, on, chosen, shifts, *out1, *out2);
  });
}

// The C interface's grid number: GRIDMERE_GB, _IRISH, _ITM (and _AUTO where a text is
// read); anything else is passed on as a value that is no Grid and refused.
gridmere::Grid GridOf(int grid) { return static_cast<gridmere::Grid>(grid); }

// The conversion of a batch; a null pointer fails every point.
size_t ConvertPoints(gridmere::BatchDirection direction, size_t n, const double* first,
                     size_t firstStride, const double* second, size_t secondStride, int grid,
                     int transform, int threads, double* out1, size_t out1Stride, double* out2,
                     size_t out2Stride, int* status) {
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
    return gridmere::ConvertBatch<int>(direction, n, {first, firstStride}, {second, secondStride},
                                       GridOf(grid), static_cast<gridmere::Transform>(transform),
                                       {out1, out1Stride}, {out2, out2Stride}, status, threads);
  } catch (const std::bad_alloc&) {
    std::fill(status, status + n, Code(Status::OutOfMemory));
    return n;
  }
}

// A batch of NUL-terminated texts through read (a ParseGridRefBatch or
// ParsePositionBatch call on their views); a null pointer fails every text.
template <typename Read>
size_t ReadTexts(size_t n, const char* const* texts, bool known, int* status, Read read) {
  if (n == 0) {
    return 0;
  }
  if (status == nullptr) {
    return n;
  }
  bool complete = texts != nullptr && known;
  for (size_t i = 0; complete && i < n; ++i) {
    complete = texts[i] != nullptr;
  }
  if (!complete) {
    std::fill(status, status + n, Code(Status::InvalidArgument));
    return n;
  }
  try {
    std::vector<std::string_view> views(texts, texts + n);
    return read(std::span<const std::string_view>(views));
  } catch (const std::bad_alloc&) {
    std::fill(status, status + n, Code(Status::OutOfMemory));
    return n;
  }
}

// The whole message of the Error that read gives, written to out; the error's status,
// or NoRoom when the message does not fit.
template <typename Read>
int Explained(char* out, size_t size, Read read) {
  if (out == nullptr) {
    return Code(Status::InvalidArgument);
  }
  return Guarded([&] {
    const gridmere::Error error = read();
    const Status copied = CopyOut(error.Message(), out, size);
    return copied != Status::Ok ? copied : error.status;
  });
}

}  // namespace

extern "C" {

int gridmere_to_grid_in(int grid, double latitude, double longitude, int transform, double* easting,
                        double* northing) {
  return ConvertPoint(latitude, longitude, grid, transform, easting, northing,
                      [](double lat, double lon, gridmere::Grid on, gridmere::Transform chosen,
                         const gridmere::Ostn15Grid* shifts, double& e, double& n) {
                        return gridmere::ConvertToGrid(lat, lon, on, chosen, shifts, e, n);
                      });
}

int gridmere_to_grid(double latitude, double longitude, int transform, double* easting,
                     double* northing) {
  return gridmere_to_grid_in(GRIDMERE_GB, latitude, longitude, transform, easting, northing);
}

int gridmere_to_grid_factors_in(int grid, double latitude, double longitude, int transform,
                                double* easting, double* northing, double* convergence,
                                double* scale) {
  if (convergence == nullptr || scale == nullptr) {
    return Code(Status::InvalidArgument);
  }
  return ConvertPoint(latitude, longitude, grid, transform, easting, northing,
                      [&](double lat, double lon, gridmere::Grid on, gridmere::Transform chosen,
                          const gridmere::Ostn15Grid* shifts, double& e, double& n) {
                        gridmere::GridFactors factors;
                        const Status status =
                            gridmere::ConvertToGrid(lat, lon, on, chosen, shifts, e, n, &factors);
                        if (status == Status::Ok) {
                          *convergence = factors.convergence;
                          *scale = factors.scale;
                        }
                        return status;
                      });
}

int gridmere_to_grid_factors(double latitude, double longitude, int transform, double* easting,
                             double* northing, double* convergence, double* scale) {
  return gridmere_to_grid_factors_in(GRIDMERE_GB, latitude, longitude, transform, easting, northing,
                                     convergence, scale);
}

int gridmere_to_latlong_in(int grid, double easting, double northing, int transform,
                           double* latitude, double* longitude) {
  return ConvertPoint(easting, northing, grid, transform, latitude, longitude,
                      [](double e, double n, gridmere::Grid on, gridmere::Transform chosen,
                         const gridmere::Ostn15Grid* shifts, double& lat, double& lon) {
                        return gridmere::ConvertToLatLong(e, n, on, chosen, shifts, lat, lon);
                      });
}

int gridmere_to_latlong(double easting, double northing, int transform, double* latitude,
                        double* longitude) {
  return gridmere_to_latlong_in(GRIDMERE_GB, easting, northing, transform, latitude, longitude);
}

size_t gridmere_to_grid_in_n(int grid, size_t n, const double* latitude, const double* longitude,
                             int transform, int threads, double* easting, double* northing,
                             int* status) {
  return ConvertPoints(gridmere::BatchDirection::ToGrid, n, latitude, sizeof(double), longitude,
                       sizeof(double), grid, transform, threads, easting, sizeof(double), northing,
                       sizeof(double), status);
}

size_t gridmere_to_latlong_in_n(int grid, size_t n, const double* easting, const double* northing,
                                int transform, int threads, double* latitude, double* longitude,
                                int* status) {
  return ConvertPoints(gridmere::BatchDirection::ToLatLong, n, easting, sizeof(double), northing,
                       sizeof(double), grid, transform, threads, latitude, sizeof(double),
                       longitude, sizeof(double), status);
}

size_t gridmere_to_grid_n(size_t n, const double* latitude, const double* longitude, int transform,
                          int threads, double* easting, double* northing, int* status) {
  return ConvertPoints(gridmere::BatchDirection::ToGrid, n, latitude, sizeof(double), longitude,
                       sizeof(double), GRIDMERE_GB, transform, threads, easting, sizeof(double),
                       northing, sizeof(double), status);
}

size_t gridmere_to_latlong_n(size_t n, const double* easting, const double* northing, int transform,
                             int threads, double* latitude, double* longitude, int* status) {
  return ConvertPoints(gridmere::BatchDirection::ToLatLong, n, easting, sizeof(double), northing,
                       sizeof(double), GRIDMERE_GB, transform, threads, latitude, sizeof(double),
                       longitude, sizeof(double), status);
}

size_t gridmere_to_grid_strided(size_t n, const double* latitude, size_t latitude_stride,
                                const double* longitude, size_t longitude_stride, int transform,
                                int threads, double* easting, size_t easting_stride,
                                double* northing, size_t northing_stride, int* status) {
  return ConvertPoints(gridmere::BatchDirection::ToGrid, n, latitude, latitude_stride, longitude,
                       longitude_stride, GRIDMERE_GB, transform, threads, easting, easting_stride,
                       northing, northing_stride, status);
}

size_t gridmere_to_latlong_strided(size_t n, const double* easting, size_t easting_stride,
                                   const double* northing, size_t northing_stride, int transform,
                                   int threads, double* latitude, size_t latitude_stride,
                                   double* longitude, size_t longitude_stride, int* status) {
  return ConvertPoints(gridmere::BatchDirection::ToLatLong, n, easting, easting_stride, northing,
                       northing_stride, GRIDMERE_GB, transform, threads, latitude, latitude_stride,
                       longitude, longitude_stride, status);
}

int gridmere_grid_ref_in(int grid, double easting, double northing, int digits, char* out,
                         size_t size) {
  if (out == nullptr) {
    return Code(Status::InvalidArgument);
  }
  return Guarded([&] {
    std::string text;
    const gridmere::Error error =
        gridmere::AppendGridRef({easting, northing}, GridOf(grid), digits, text);
    return error.ok() ? CopyOut(text, out, size) : error.status;
  });
}

int gridmere_grid_ref(double easting, double northing, int digits, char* out, size_t size) {
  return gridmere_grid_ref_in(GRIDMERE_GB, easting, northing, digits, out, size);
}

int gridmere_grid_ref_rounded(double easting, double northing, char* out, size_t size) {
  return gridmere_grid_ref(easting, northing, GRIDMERE_ROUNDED, out, size);
}

int gridmere_parse_grid_ref_in(int grid, const char* text, int point, double* easting,
                               double* northing, int* digits, int* grid_read) {
  if (text == nullptr || easting == nullptr || northing == nullptr || digits == nullptr ||
      !KnownPoint(point)) {
    return Code(Status::InvalidArgument);
  }
  return Guarded([&] {
    gridmere::GridSquare square;
    const gridmere::Error error = gridmere::ParseGridRef(text, GridOf(grid), square);
    if (error.ok()) {
      const gridmere::EastNorth named =
          gridmere::PointOf(square, static_cast<gridmere::SquarePoint>(point));
      *easting = named.easting;
      *northing = named.northing;
      *digits = square.Digits();
      if (grid_read != nullptr) {
        *grid_read = static_cast<int>(square.grid);
      }
    }
    return error.status;
  });
}

int gridmere_parse_grid_ref_point(const char* text, int point, double* easting, double* northing,
                                  int* digits) {
  return gridmere_parse_grid_ref_in(GRIDMERE_GB, text, point, easting, northing, digits, nullptr);
}

int gridmere_parse_grid_ref(const char* text, double* easting, double* northing, int* digits) {
  return gridmere_parse_grid_ref_point(text, GRIDMERE_CENTRE, easting, northing, digits);
}

int gridmere_parse_grid_square(const char* text, double* easting, double* northing, double* size,
                               int* digits) {
  if (text == nullptr || easting == nullptr || northing == nullptr || size == nullptr ||
      digits == nullptr) {
    return Code(Status::InvalidArgument);
  }
  return Guarded([&] {
    gridmere::GridSquare square;
    const gridmere::Error error = gridmere::ParseGridRef(text, square);
    if (error.ok()) {
      *easting = square.easting;
      *northing = square.northing;
      *size = square.point ? 0.0 : square.size;
      *digits = square.Digits();
    }
    return error.status;
  });
}

int gridmere_parse_position_order(const char* text, int order, double* latitude,
                                  double* longitude) {
  if (text == nullptr || latitude == nullptr || longitude == nullptr || !KnownOrder(order)) {
    return Code(Status::InvalidArgument);
  }
  return Guarded([&] {
    gridmere::LatLong position;
    const gridmere::Error error = gridmere::ParsePosition(text, OrderOf(order), position);
    if (error.ok()) {
      *latitude = position.latitude;
      *longitude = position.longitude;
    }
    return error.status;
  });
}

int gridmere_parse_position(const char* text, double* latitude, double* longitude) {
  return gridmere_parse_position_order(text, GRIDMERE_LATLON, latitude, longitude);
}

int gridmere_parse_angle(const char* text, int axis, double* angle) {
  if (text == nullptr || angle == nullptr || !KnownAxis(axis)) {
    return Code(Status::InvalidArgument);
  }
  return Guarded([&] {
    double read = 0.0;
    const gridmere::Error error = gridmere::ParseAngle(text, AxisOf(axis), read);
    if (error.ok()) {
      *angle = read;
    }
    return error.status;
  });
}

int gridmere_format_angle(double angle, int axis, int format, int decimals, char* out,
                          size_t size) {
  if (out == nullptr || !KnownAxis(axis) || format < GRIDMERE_DMS || format > GRIDMERE_SIGNED) {
    return Code(Status::InvalidArgument);
  }
  return Guarded([&] {
    std::string text;
    if (format == GRIDMERE_SIGNED) {
      gridmere::AppendSignedDegrees(angle, AxisOf(axis), decimals, text);
    } else {
      gridmere::AppendAngle(angle, AxisOf(axis), static_cast<gridmere::DisplayFormat>(format),
                            decimals, text);
    }
    return CopyOut(text, out, size);
  });
}

size_t gridmere_parse_grid_ref_n(size_t n, const char* const* texts, int point, int threads,
                                 double* easting, double* northing, int* digits, int* status) {
  const bool known =
      KnownPoint(point) && easting != nullptr && northing != nullptr && digits != nullptr;
  return ReadTexts(n, texts, known, status, [&](std::span<const std::string_view> views) {
    return gridmere::ParseGridRefBatch<int>(views, gridmere::Grid::National,
                                            static_cast<gridmere::SquarePoint>(point), easting,
                                            northing, digits, status, threads);
  });
}

size_t gridmere_parse_position_n(size_t n, const char* const* texts, int order, int threads,
                                 double* latitude, double* longitude, int* status) {
  const bool known = KnownOrder(order) && latitude != nullptr && longitude != nullptr;
  return ReadTexts(n, texts, known, status, [&](std::span<const std::string_view> views) {
    return gridmere::ParsePositionBatch<int>(views, OrderOf(order), latitude, longitude, status,
                                             threads);
  });
}

size_t gridmere_parse_angle_n(size_t n, const char* const* texts, int axis, int threads,
                              double* angle, int* status) {
  const bool known = KnownAxis(axis) && angle != nullptr;
  return ReadTexts(n, texts, known, status, [&](std::span<const std::string_view> views) {
    return gridmere::ParseAngleBatch<int>(views, AxisOf(axis), angle, status, threads);
  });
}

size_t gridmere_grid_ref_n(size_t n, const double* easting, const double* northing, int digits,
                           int threads, char* out, size_t width, int* status) {
  if (n == 0) {
    return 0;
  }
  if (status == nullptr) {
    return n;
  }
  if (easting == nullptr || northing == nullptr || out == nullptr || width == 0) {
    std::fill(status, status + n, Code(Status::InvalidArgument));
    return n;
  }
  try {
    return gridmere::GridRefBatch<int>(n, {easting}, {northing}, gridmere::Grid::National, digits,
                                       out, width, status, threads);
  } catch (const std::bad_alloc&) {
    std::fill(status, status + n, Code(Status::OutOfMemory));
    return n;
  }
}

int gridmere_explain(const char* text, int kind, char* out, size_t size) {
  if (text == nullptr || kind < GRIDMERE_TEXT_GRID_REF || kind > GRIDMERE_TEXT_LONGITUDE) {
    return Code(Status::InvalidArgument);
  }
  return Explained(out, size, [&] {
    switch (kind) {
      case GRIDMERE_TEXT_GRID_REF: {
        gridmere::GridSquare square;
        return gridmere::ParseGridRef(text, square);
      }
      case GRIDMERE_TEXT_POSITION:
      case GRIDMERE_TEXT_POSITION_LONLAT: {
        gridmere::LatLong position;
        return gridmere::ParsePosition(
            text, OrderOf(kind == GRIDMERE_TEXT_POSITION ? GRIDMERE_LATLON : GRIDMERE_LONLAT),
            position);
      }
      default: {
        double angle = 0.0;
        return gridmere::ParseAngle(
            text, AxisOf(kind == GRIDMERE_TEXT_LATITUDE ? GRIDMERE_LATITUDE : GRIDMERE_LONGITUDE),
            angle);
      }
    }
  });
}

int gridmere_explain_to_grid(int grid, double latitude, double longitude, int transform, char* out,
                             size_t size) {
  return Explained(out, size, [&] {
    gridmere::EastNorth point;
    return gridmere::ToGrid({latitude, longitude}, GridOf(grid),
                            static_cast<gridmere::Transform>(transform), point);
  });
}

int gridmere_explain_to_latlong(int grid, double easting, double northing, int transform, char* out,
                                size_t size) {
  return Explained(out, size, [&] {
    gridmere::LatLong position;
    return gridmere::ToLatLong({easting, northing}, GridOf(grid),
                               static_cast<gridmere::Transform>(transform), position);
  });
}

int gridmere_height(double latitude, double longitude, double ellipsoidal, double* height,
                    int* datum) {
  if (height == nullptr || datum == nullptr) {
    return Code(Status::InvalidArgument);
  }
  return Guarded([&] {
    gridmere::HeightDatum at = gridmere::HeightDatum::None;
    const Status status =
        gridmere::OrthometricHeight({latitude, longitude}, ellipsoidal, *height, at).status;
    *datum = static_cast<int>(at);
    return status;
  });
}

int gridmere_ellipsoidal_height(double latitude, double longitude, double height,
                                double* ellipsoidal, int* datum) {
  if (ellipsoidal == nullptr || datum == nullptr) {
    return Code(Status::InvalidArgument);
  }
  return Guarded([&] {
    gridmere::HeightDatum at = gridmere::HeightDatum::None;
    const Status status =
        gridmere::EllipsoidalHeight({latitude, longitude}, height, *ellipsoidal, at).status;
    *datum = static_cast<int>(at);
    return status;
  });
}

size_t gridmere_heights_n(int to_ellipsoidal, size_t n, const double* latitude,
                          const double* longitude, const double* given, int threads, double* out,
                          int* datum, int* status) {
  if (n == 0) {
    return 0;
  }
  if (latitude == nullptr || longitude == nullptr || given == nullptr || out == nullptr ||
      datum == nullptr || status == nullptr || (to_ellipsoidal != 0 && to_ellipsoidal != 1)) {
    if (status != nullptr) {
      std::fill(status, status + n, Code(Status::InvalidArgument));
    }
    return n;
  }
  try {
    return gridmere::HeightBatch(to_ellipsoidal == 1 ? gridmere::HeightDirection::ToEllipsoidal
                                                     : gridmere::HeightDirection::ToOrthometric,
                                 n, latitude, longitude, given, out, datum, status, threads);
  } catch (...) {
    std::fill(status, status + n, Code(Status::OutOfMemory));
    return n;
  }
}

int gridmere_explain_height(int to_ellipsoidal, double latitude, double longitude, double given,
                            char* out, size_t size) {
  if (to_ellipsoidal != 0 && to_ellipsoidal != 1) {
    return Code(Status::InvalidArgument);
  }
  return Explained(out, size, [&] {
    return gridmere::ExplainHeight(to_ellipsoidal == 1 ? gridmere::HeightDirection::ToEllipsoidal
                                                       : gridmere::HeightDirection::ToOrthometric,
                                   {latitude, longitude}, given);
  });
}

size_t gridmere_frame_n(int grid, int transform, int frame, double epoch, int to_etrs89, size_t n,
                        double* latitude, double* longitude, double* height, int threads,
                        int* status) {
  if (n == 0) {
    return 0;
  }
  if (latitude == nullptr || longitude == nullptr || status == nullptr ||
      (to_etrs89 != 0 && to_etrs89 != 1)) {
    if (status != nullptr) {
      std::fill(status, status + n, Code(Status::InvalidArgument));
    }
    return n;
  }
  gridmere::Request request;
  request.transform = static_cast<gridmere::Transform>(transform);
  request.frame = static_cast<gridmere::Frame>(frame);
  request.epoch = epoch;
  const auto on = static_cast<gridmere::Grid>(grid);
  try {
    return gridmere::RunInParallel(n, threads, [&](std::size_t begin, std::size_t end) {
      std::size_t failed = 0;
      for (std::size_t i = begin; i < end; ++i) {
        gridmere::LatLong position{latitude[i], longitude[i]};
        double h = height == nullptr ? 0.0 : height[i];
        const gridmere::Error error = to_etrs89 == 1
                                          ? gridmere::ToEtrs89(request, on, position, h)
                                          : gridmere::FromEtrs89(request, on, position, h);
        status[i] = Code(error.status);
        if (error.ok()) {
          latitude[i] = position.latitude;
          longitude[i] = position.longitude;
          if (height != nullptr) {
            height[i] = h;
          }
        } else {
          ++failed;
        }
      }
      return failed;
    });
  } catch (...) {
    std::fill(status, status + n, Code(Status::OutOfMemory));
    return n;
  }
}

const char* gridmere_height_datum_name(int datum) {
  // Every name is a literal, NUL-terminated after its view.
  return gridmere::HeightDatumName(static_cast<gridmere::HeightDatum>(datum)).data();
}

const char* gridmere_height_datum_key(int datum) {
  return gridmere::HeightDatumKey(static_cast<gridmere::HeightDatum>(datum)).data();
}

const char* gridmere_message(int status) {
  // Every message is a literal, NUL-terminated after its view.
  return gridmere::Message(static_cast<Status>(status)).data();
}

const char* gridmere_status_name(int status) {
  return gridmere::StatusName(static_cast<Status>(status)).data();
}

const char* gridmere_version(void) { return gridmere::Version().data(); }

}  // extern "C"
