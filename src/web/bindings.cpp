// SPDX-License-Identifier: MIT
#include "web/bindings.h"

#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include "gridmere/gridmere.hpp"

namespace gridmere {
namespace {

// The text that the last call returned; the page copies it out before the next call.
std::string& ResultText() {
  static std::string text;
  return text;
}

// A text of the page (UTF-8, length bytes), for the library's readers.
std::string_view TextOf(const char* text, std::int32_t length) {
  return text != nullptr && length > 0 ? std::string_view(text, static_cast<std::size_t>(length))
                                       : std::string_view();
}

// Hands text to the page as the call's result.
const char* Reply(const std::string& text) {
  ResultText() = text;
  return ResultText().c_str();
}

Transform TransformOf(std::int32_t transformation) {
  return transformation == kGridmereOstn15 ? Transform::Ostn15 : Transform::Helmert;
}

// The result text: the reference, the position in every notation, the position as
// signed degrees "latitude,longitude" (a geo: link's), the grid point's easting and
// northing in metres ("easting northing"), each number in plain notation, and the
// grid's name.
const char* Answer(const std::string& reference, LatLong position, EastNorth grid, Grid on) {
  std::string lines = reference;
  for (const DisplayFormat format : {DisplayFormat::FormatDegMinSec, DisplayFormat::FormatDegMin,
                                     DisplayFormat::FormatDecimal}) {
    lines.push_back('\n');
    AppendPosition(position, format, lines);
  }
  lines.push_back('\n');
  AppendNumber(position.latitude, lines);
  lines.push_back(',');
  AppendNumber(position.longitude, lines);
  lines.push_back('\n');
  AppendNumber(grid.easting, lines);
  lines.push_back(' ');
  AppendNumber(grid.northing, lines);
  lines.push_back('\n');
  lines += GridTitle(on);
  return Reply(lines);
}

const char* Refusal(const Error& error) { return Reply(error.Message()); }

// The request the page's choices resolve into: the grid of the place (the Irish Grid in
// Ireland, a reference of one letter read as Irish), the transformation and the
// figures (2 to 10 truncated; anything else the rounded ten-figure reference).
Request RequestOf(std::int32_t transformation, std::int32_t figures) {
  Request request;
  request.grid = Grid::Auto;
  request.transform = TransformOf(transformation);
  const bool truncated = figures >= 2 && figures <= 10 && figures % 2 == 0;
  request.digits = truncated ? figures : kRoundedTenFigure;
  return request;
}

const char* PositionToGridRef(const Request& request, LatLong position) {
  GridResult result;
  const Error error = ConvertPosition(position, request, result);
  return error.ok() ? Answer(result.reference, position, result.grid, result.on) : Refusal(error);
}

// The reference text converted to the position of the point it names, the reference
// line written at the length it was given.
const char* ReferenceToPosition(std::int32_t transformation, std::string_view text) {
  const Request request = RequestOf(transformation, kRoundedTenFigure);
  PositionResult result;
  Error error = ConvertReference(text, request, result);
  std::string reference;
  if (error.ok()) {
    // The square's corner lies on the grid: the reading checked it.
    error = AppendGridRef(EastNorth{result.square.easting, result.square.northing},
                          result.square.grid, result.square.Digits(), reference);
  }
  return error.ok() ? Answer(reference, result.position, result.grid, result.square.grid)
                    : Refusal(error);
}

}  // namespace
}  // namespace gridmere

extern "C" {

const char* gridmere_to_grid_text(std::int32_t transformation, std::int32_t figures,
                                  const char* latitude, std::int32_t latitudeLength,
                                  const char* longitude, std::int32_t longitudeLength) {
  using namespace gridmere;
  LatLong position;
  Error error = ParseAngle(TextOf(latitude, latitudeLength), Axis::Latitude, position.latitude);
  if (error.ok()) {
    error = ParseAngle(TextOf(longitude, longitudeLength), Axis::Longitude, position.longitude);
  }
  if (!error.ok()) {
    return Refusal(error);
  }
  return PositionToGridRef(RequestOf(transformation, figures), position);
}

const char* gridmere_to_grid(std::int32_t transformation, std::int32_t figures, double latitude,
                             double longitude, double altitude, double epoch) {
  using namespace gridmere;
  const LatLong position{latitude, longitude};
  Request request = RequestOf(transformation, figures);
  GridResult result;
  Error error = ConvertPosition(position, request, result);
  if (!error.ok()) {
    return Refusal(error);
  }
  // The chain from WGS84 at the fix's date wherever the position is taken as ETRS89.
  const bool chained = request.transform == Transform::Ostn15 || result.on != Grid::National;
  if (chained) {
    request.frame = Frame::Wgs84;
    request.epoch = epoch;
    error = ConvertPosition(position, request, result);
    if (!error.ok()) {
      return Refusal(error);
    }
  }
  std::string heightLines = "\n\n";
  if (std::isfinite(altitude)) {
    GridResult withHeight;
    const Error height = ConvertPosition(position, altitude, request, withHeight);
    if (height.ok()) {
      heightLines.clear();
      AppendNumber(withHeight.height, heightLines);
      heightLines.push_back('\n');
      heightLines += HeightDatumName(withHeight.heightDatum);
      heightLines.push_back('\n');
    } else {
      heightLines += height.Message();
    }
  }
  Answer(result.reference, position, result.grid, result.on);
  std::string lines = ResultText() + "\n" + heightLines + "\n";
  if (chained) {
    AppendNumber(epoch, lines);
  }
  return Reply(lines);
}

const char* gridmere_to_latlong_text(std::int32_t transformation, const char* text,
                                     std::int32_t length) {
  using namespace gridmere;
  return ReferenceToPosition(transformation, TextOf(text, length));
}

const char* gridmere_to_latlong_point(std::int32_t transformation, std::int32_t figures,
                                      double easting, double northing) {
  using namespace gridmere;
  std::string reference;
  const Error error = AppendGridRef(EastNorth{easting, northing}, figures, reference);
  return error.ok() ? ReferenceToPosition(transformation, reference) : Refusal(error);
}

const char* gridmere_grid_ref_text(double easting, double northing, std::int32_t figures) {
  using namespace gridmere;
  std::string reference;
  if (!AppendGridRef(EastNorth{easting, northing}, figures, reference).ok()) {
    reference.clear();
  }
  return Reply(reference);
}

const char* gridmere_to_grid_whole_text(std::int32_t transformation, std::int32_t figures,
                                        const char* text, std::int32_t length) {
  using namespace gridmere;
  LatLong read;
  GridResult result;
  const Error error =
      ConvertPositionText(TextOf(text, length), RequestOf(transformation, figures), read, result);
  return error.ok() ? Answer(result.reference, read, result.grid, result.on) : Refusal(error);
}

const char* gridmere_position_text(double latitude, double longitude) {
  return gridmere::Answer(std::string(), gridmere::LatLong{latitude, longitude},
                          gridmere::EastNorth{}, gridmere::Grid::National);
}

const char* gridmere_read_position_text(const char* text, std::int32_t length) {
  using namespace gridmere;
  LatLong position;
  const Error error = ParsePosition(TextOf(text, length), position);
  return error.ok() ? gridmere_position_text(position.latitude, position.longitude)
                    : Refusal(error);
}

std::int32_t gridmere_load_ostn15(const std::uint8_t* data, std::int32_t size) {
  if (data == nullptr || size <= 0) {
    return 0;
  }
  return gridmere::ProvideOstn15({data, static_cast<std::size_t>(size)}) ? 1 : 0;
}

std::int32_t gridmere_has_ostn15() { return gridmere::HasOstn15() ? 1 : 0; }

std::int32_t gridmere_load_osgm15(const std::uint8_t* data, std::int32_t size) {
  if (data == nullptr || size <= 0) {
    return 0;
  }
  return gridmere::ProvideOsgm15({data, static_cast<std::size_t>(size)}) ? 1 : 0;
}

std::int32_t gridmere_has_osgm15() { return gridmere::HasOsgm15() ? 1 : 0; }

}  // extern "C"
