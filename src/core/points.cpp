// SPDX-License-Identifier: MIT
// The API's conversions: one point, and batches over spans on threads.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "codec/reference_text.h"
#include "core/batch.h"
#include "core/convert.h"
#include "geodesy/frames.h"
#include "gridmere/gridmere.hpp"

namespace gridmere {

namespace {

// "95", "nan": the value that was refused, as the detail of its error.
std::string ValueText(double value) {
  std::string text;
  AppendNumber(value, text);
  return text;
}

// The error of a conversion to grid that failed with status.
Error ToGridError(Status status, LatLong position) {
  switch (status) {
    case Status::InvalidLatitude:
      return Error{status, ValueText(position.latitude)};
    case Status::InvalidLongitude:
      return Error{status, ValueText(position.longitude)};
    case Status::OutsideGrid:
      return Error{status, ForeignLandDetail(position.latitude, position.longitude)};
    default:
      return Error{status, {}};
  }
}

Error ToGridWith(LatLong position, Grid grid, Transform transform, EastNorth& out,
                 GridFactors* factors) {
  const Ostn15Grid* shifts = nullptr;
  Status status = GridFor(grid, transform, shifts);
  if (status == Status::Ok) {
    status = ConvertToGrid(position.latitude, position.longitude, grid, transform, shifts,
                           out.easting, out.northing, factors);
  }
  return ToGridError(status, position);
}

}  // namespace

Error ToGrid(LatLong position, Transform transform, EastNorth& grid) {
  return ToGridWith(position, Grid::National, transform, grid, nullptr);
}

Error ToGrid(LatLong position, Transform transform, EastNorth& grid, GridFactors& factors) {
  return ToGridWith(position, Grid::National, transform, grid, &factors);
}

Error ToGrid(LatLong position, Grid grid, Transform transform, EastNorth& out) {
  return ToGridWith(position, grid, transform, out, nullptr);
}

Error ToGrid(LatLong position, Grid grid, Transform transform, EastNorth& out,
             GridFactors& factors) {
  return ToGridWith(position, grid, transform, out, &factors);
}

Error ToLatLong(EastNorth point, Grid grid, Transform transform, LatLong& position) {
  const Ostn15Grid* shifts = nullptr;
  Status status = GridFor(grid, transform, shifts);
  if (status == Status::Ok) {
    status = ConvertToLatLong(point.easting, point.northing, grid, transform, shifts,
                              position.latitude, position.longitude);
  }
  if (status == Status::OutsideGrid) {
    return Error{status, ForeignLandDetailAt(point.easting, point.northing)};
  }
  return Error{status, {}};
}

Error ToLatLong(EastNorth grid, Transform transform, LatLong& position) {
  return ToLatLong(grid, Grid::National, transform, position);
}

EastNorth PointOf(const GridSquare& square, SquarePoint point) {
  const EastNorth corner{square.easting, square.northing};
  const EastNorth centre{square.easting + square.size * 0.5, square.northing + square.size * 0.5};
  if (square.point) {
    return corner;
  }
  switch (point) {
    case SquarePoint::Corner:
      return corner;
    case SquarePoint::CentreAlways:
      return centre;
    case SquarePoint::Centre:
      break;
  }
  return square.digitsEach == 5 ? corner : centre;
}

namespace {

// The ETRS89 whose chain a frame goes through: the grid's country's.
FrameChain ChainOf(Grid grid) {
  return grid == Grid::National ? FrameChain::GreatBritain : FrameChain::Ireland;
}

// Whether request's frame can be taken on grid, and its epoch; Ok for ETRS89.
Error FrameError(const Request& request, Grid grid) {
  if (request.frame == Frame::Etrs89) {
    return {};
  }
  const int frame = static_cast<int>(request.frame);
  if (frame < 0 || frame > static_cast<int>(Frame::Wgs84)) {
    return Error{Status::InvalidArgument, {}};
  }
  if (request.transform == Transform::None ||
      (grid == Grid::National && request.transform != Transform::Ostn15)) {
    return Error{Status::InvalidArgument, "a frame goes with OSTN15 or the Irish grids"};
  }
  if (!(request.epoch >= kFirstEpoch && request.epoch <= kLastEpoch)) {
    return Error{Status::InvalidEpoch, ValueText(request.epoch)};
  }
  return {};
}

constexpr std::string_view kHeightNeedsEtrs89 =
    "a height goes with WGS84 or ETRS89 positions, not OSGB36";

Error HeightGivenError(std::optional<double> height, const Request& request) {
  if (!height) {
    return {};
  }
  if (!std::isfinite(*height)) {
    return Error{Status::InvalidHeight, ValueText(*height)};
  }
  if (request.transform == Transform::None) {
    return Error{Status::InvalidHeight, std::string(kHeightNeedsEtrs89)};
  }
  return {};
}

}  // namespace

namespace {

Error MoveFrame(const Request& request, Grid grid, LatLong& position, double& height,
                bool toEtrs89) {
  if (grid != Grid::National && grid != Grid::Irish && grid != Grid::Itm) {
    return Error{Status::InvalidArgument, {}};
  }
  Error error = FrameError(request, grid);
  if (error.ok() && !(position.latitude >= -90.0 && position.latitude <= 90.0)) {
    error = Error{Status::InvalidLatitude, ValueText(position.latitude)};
  }
  if (error.ok() && !(position.longitude >= -180.0 && position.longitude <= 180.0)) {
    error = Error{Status::InvalidLongitude, ValueText(position.longitude)};
  }
  if (error.ok() && !std::isfinite(height)) {
    error = Error{Status::InvalidHeight, ValueText(height)};
  }
  if (!error.ok()) {
    return error;
  }
  const GeodeticPoint point = TransformFrame({position.latitude, position.longitude, height},
                                             request.frame, request.epoch, ChainOf(grid), toEtrs89);
  position = LatLong{point.latitude, point.longitude};
  height = point.height;
  return {};
}

}  // namespace

Error ToEtrs89(const Request& request, Grid grid, LatLong& position, double& height) {
  return MoveFrame(request, grid, position, height, true);
}

Error FromEtrs89(const Request& request, Grid grid, LatLong& position, double& height) {
  return MoveFrame(request, grid, position, height, false);
}

Error ConvertPosition(LatLong position, const Request& request, GridResult& result) {
  return ConvertPosition(position, std::nullopt, request, result);
}

Error ConvertPosition(LatLong position, std::optional<double> ellipsoidalHeight,
                      const Request& request, GridResult& result) {
  GridResult converted;
  converted.on = request.grid;
  const bool inRange = position.latitude >= -90.0 && position.latitude <= 90.0 &&
                       position.longitude >= -180.0 && position.longitude <= 180.0;
  if (converted.on == Grid::Auto && inRange) {
    converted.on = GridAt(position.latitude, position.longitude);
  }
  Error error = FrameError(request, converted.on);
  if (error.ok()) {
    error = HeightGivenError(ellipsoidalHeight, request);
  }
  if (!error.ok()) {
    return error;
  }
  GeodeticPoint point{position.latitude, position.longitude, ellipsoidalHeight.value_or(0.0)};
  if (inRange && converted.on != Grid::Auto) {
    point = TransformFrame(point, request.frame, request.epoch, ChainOf(converted.on), true);
  }
  const LatLong etrs89{point.latitude, point.longitude};
  error = ToGrid(inRange ? etrs89 : position, converted.on, request.transform, converted.grid,
                 converted.factors);
  if (error.ok()) {
    error = AppendGridRef(converted.grid, converted.on, request.digits, converted.reference);
  }
  if (error.ok() && ellipsoidalHeight) {
    error = OrthometricHeight(etrs89, point.height, converted.height, converted.heightDatum);
  }
  if (error.ok()) {
    result = std::move(converted);
  }
  return error;
}

Error ConvertPositionText(std::string_view text, const Request& request, LatLong& position,
                          GridResult& result) {
  LatLong read;
  Error error = ParsePosition(text, request.order, read);
  if (error.ok()) {
    error = ConvertPosition(read, request, result);
  }
  if (error.ok()) {
    position = read;
  }
  return error;
}

namespace {

// The point of square that request.point picks, to latitude and longitude on
// request.transform's datum (ETRS89 for the Irish grids).
Error SquareToLatLong(const GridSquare& square, const Request& request, PositionResult& result) {
  const EastNorth grid = PointOf(square, request.point);
  LatLong position;
  Error error = ToLatLong(grid, square.grid, request.transform, position);
  if (!square.point) {
    // A reference was given: it is the reference that is bad.
    switch (error.status) {
      case Status::OutsideGrid:
        return Error{Status::BadGridReference,
                     error.detail.empty() ? std::string(kPointOffGrid) : error.detail};
      case Status::OutsideIrishGrid:
        return Error{Status::BadIrishGridReference, std::string(kIrishPointOffRange)};
      default:
        break;
    }
  } else if (square.grid == Grid::Itm && error.status == Status::OutsideItm) {
    return Error{Status::BadItmCoordinates, std::string(kItmPointOff)};
  }
  if (error.ok()) {
    result = PositionResult{square, grid, position, 0.0, HeightDatum::None};
  }
  return error;
}

}  // namespace

Error ConvertSquare(const GridSquare& square, const Request& request, PositionResult& result) {
  return ConvertSquare(square, std::nullopt, request, result);
}

Error ConvertSquare(const GridSquare& square, std::optional<double> height, const Request& request,
                    PositionResult& result) {
  Error error = FrameError(request, square.grid);
  if (error.ok()) {
    error = HeightGivenError(height, request);
  }
  PositionResult converted;
  if (error.ok()) {
    error = SquareToLatLong(square, request, converted);
  }
  if (error.ok() && height) {
    error = EllipsoidalHeight(converted.position, *height, converted.height, converted.heightDatum);
  }
  if (!error.ok()) {
    return error;
  }
  const GeodeticPoint point =
      TransformFrame({converted.position.latitude, converted.position.longitude, converted.height},
                     request.frame, request.epoch, ChainOf(square.grid), false);
  converted.position = LatLong{point.latitude, point.longitude};
  converted.height = height ? point.height : 0.0;
  result = converted;
  return {};
}

Error ConvertReference(std::string_view text, const Request& request, PositionResult& result) {
  GridSquare square;
  Error error = ParseGridRef(text, request.grid, square);
  return error.ok() ? ConvertSquare(square, request, result) : error;
}

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// False, with every status (and every output as far as it reaches) failed, when the
// spans' lengths differ from n.
template <typename... Outputs>
bool SameLength(std::size_t n, std::span<Status> status, std::initializer_list<std::size_t> sizes,
                Outputs... outputs) {
  bool same = status.size() == n;
  for (const std::size_t size : sizes) {
    same = same && size == n;
  }
  if (!same) {
    std::fill(status.begin(), status.end(), Status::InvalidArgument);
    (std::fill(outputs.begin(), outputs.end(), kNaN), ...);
  }
  return same;
}

std::size_t ConvertSpans(BatchDirection direction, std::span<const double> first,
                         std::span<const double> second, Grid grid, Transform transform,
                         std::span<double> out1, std::span<double> out2, std::span<Status> status,
                         int threads) {
  const std::size_t n = first.size();
  if (!SameLength(n, status, {second.size(), out1.size(), out2.size()}, out1, out2)) {
    return std::max(n, status.size());
  }
  return ConvertBatch(direction, n, {first.data()}, {second.data()}, grid, transform, {out1.data()},
                      {out2.data()}, status.data(), threads);
}

}  // namespace

std::size_t ToGrid(std::span<const double> latitude, std::span<const double> longitude,
                   Transform transform, std::span<double> easting, std::span<double> northing,
                   std::span<Status> status, int threads) {
  return ConvertSpans(BatchDirection::ToGrid, latitude, longitude, Grid::National, transform,
                      easting, northing, status, threads);
}

std::size_t ToGrid(std::span<const double> latitude, std::span<const double> longitude, Grid grid,
                   Transform transform, std::span<double> easting, std::span<double> northing,
                   std::span<Status> status, int threads) {
  return ConvertSpans(BatchDirection::ToGrid, latitude, longitude, grid, transform, easting,
                      northing, status, threads);
}

std::size_t ToLatLong(std::span<const double> easting, std::span<const double> northing,
                      Transform transform, std::span<double> latitude, std::span<double> longitude,
                      std::span<Status> status, int threads) {
  return ConvertSpans(BatchDirection::ToLatLong, easting, northing, Grid::National, transform,
                      latitude, longitude, status, threads);
}

std::size_t ToLatLong(std::span<const double> easting, std::span<const double> northing, Grid grid,
                      Transform transform, std::span<double> latitude, std::span<double> longitude,
                      std::span<Status> status, int threads) {
  return ConvertSpans(BatchDirection::ToLatLong, easting, northing, grid, transform, latitude,
                      longitude, status, threads);
}

std::size_t ParseGridRefs(std::span<const std::string_view> texts, SquarePoint point,
                          std::span<double> easting, std::span<double> northing,
                          std::span<int> digits, std::span<Status> status, int threads) {
  return ParseGridRefs(texts, Grid::National, point, easting, northing, digits, status, threads);
}

std::size_t ParseGridRefs(std::span<const std::string_view> texts, Grid grid, SquarePoint point,
                          std::span<double> easting, std::span<double> northing,
                          std::span<int> digits, std::span<Status> status, int threads) {
  const std::size_t n = texts.size();
  if (!SameLength(n, status, {easting.size(), northing.size(), digits.size()}, easting, northing)) {
    return std::max(n, status.size());
  }
  return ParseGridRefBatch(texts, grid, point, easting.data(), northing.data(), digits.data(),
                           status.data(), threads);
}

std::size_t ParsePositions(std::span<const std::string_view> texts, AxisOrder order,
                           std::span<double> latitude, std::span<double> longitude,
                           std::span<Status> status, int threads) {
  const std::size_t n = texts.size();
  if (!SameLength(n, status, {latitude.size(), longitude.size()}, latitude, longitude)) {
    return std::max(n, status.size());
  }
  return ParsePositionBatch(texts, order, latitude.data(), longitude.data(), status.data(),
                            threads);
}

std::size_t WriteGridRefs(std::span<const double> easting, std::span<const double> northing,
                          int digits, std::span<char> out, std::size_t width,
                          std::span<Status> status, int threads) {
  return WriteGridRefs(easting, northing, Grid::National, digits, out, width, status, threads);
}

std::size_t WriteGridRefs(std::span<const double> easting, std::span<const double> northing,
                          Grid grid, int digits, std::span<char> out, std::size_t width,
                          std::span<Status> status, int threads) {
  const std::size_t n = easting.size();
  if (!SameLength(n, status, {northing.size(), width == 0 ? 0 : out.size() / width}) ||
      width == 0 || out.size() % width != 0) {
    std::fill(status.begin(), status.end(), Status::InvalidArgument);
    return std::max(n, status.size());
  }
  return GridRefBatch(n, {easting.data()}, {northing.data()}, grid, digits, out.data(), width,
                      status.data(), threads);
}

bool ProvideOstn15(std::span<const std::uint8_t> packed) { return ProvideOstn15Data(packed); }

bool HasOstn15() { return SharedOstn15Grid() != nullptr; }

}  // namespace gridmere
