#include "web/bindings.h"

#include <span>
#include <string>
#include <string_view>

#include "codec/utf8_text.h"
#include "geodesy/ostn15.h"
#include "gridmere/gridmere.hpp"

namespace gridmere {
namespace {

// The text that the last call returned; the page copies it out before the next call.
std::u16string& ResultText() {
  static std::u16string text;
  return text;
}

// A text of the page as UTF-8, for the library's readers.
std::string Utf8Of(const char16_t* text, std::int32_t length) {
  std::string out;
  if (text != nullptr && length > 0) {
    AppendUtf8(std::u16string_view(text, static_cast<std::size_t>(length)), out);
  }
  return out;
}

// Hands text (UTF-8) to the page as the call's result.
const char16_t* Reply(const std::string& text) {
  std::u16string& result = ResultText();
  result.clear();
  AppendUtf16(text, result);
  return result.c_str();
}

Transform TransformOf(std::int32_t transformation) {
  return transformation == kGridmereOstn15 ? Transform::Ostn15 : Transform::Helmert;
}

// The result text: the reference, the position in every notation, the position as
// signed degrees "latitude,longitude" (a geo: link's) and the grid point's easting and
// northing in metres ("easting northing"), each number in plain notation.
const char16_t* Answer(const std::string& reference, LatLong position, EastNorth grid) {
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
  return Reply(lines);
}

const char16_t* Refusal(const Error& error) { return Reply(error.Message()); }

const char16_t* PositionToGridRef(Transform transform, std::int32_t figures, LatLong position) {
  EastNorth grid;
  Error error = ToGrid(position, transform, grid);
  std::string reference;
  if (error.ok()) {
    const bool truncated = figures >= 2 && figures <= 10 && figures % 2 == 0;
    error =
        truncated ? AppendGridRef(grid, figures, reference) : AppendRoundedGridRef(grid, reference);
  }
  return error.ok() ? Answer(reference, position, grid) : Refusal(error);
}

// The reference text converted to the position of the point it names, the reference
// line written at the length it was given.
const char16_t* ReferenceToPosition(Transform transform, const std::string& text) {
  GridSquare square;
  Error error = ParseGridRef(text, square);
  LatLong position;
  const EastNorth point = NamedPoint(square);
  if (error.ok()) {
    error = ToLatLong(point, transform, position);
  }
  std::string reference;
  if (error.ok()) {
    // The square's corner lies on the grid: the reading checked it.
    error = AppendGridRef(EastNorth{square.easting, square.northing}, square.Digits(), reference);
  }
  return error.ok() ? Answer(reference, position, point) : Refusal(error);
}

}  // namespace
}  // namespace gridmere

extern "C" {

const char16_t* gridmere_to_grid_text(std::int32_t transformation, std::int32_t figures,
                                      const char16_t* latitude, std::int32_t latitudeLength,
                                      const char16_t* longitude, std::int32_t longitudeLength) {
  using namespace gridmere;
  LatLong position;
  Error error = ParseAngle(Utf8Of(latitude, latitudeLength), Axis::Latitude, position.latitude);
  if (error.ok()) {
    error = ParseAngle(Utf8Of(longitude, longitudeLength), Axis::Longitude, position.longitude);
  }
  if (!error.ok()) {
    return Refusal(error);
  }
  return PositionToGridRef(TransformOf(transformation), figures, position);
}

const char16_t* gridmere_to_grid(std::int32_t transformation, std::int32_t figures, double latitude,
                                 double longitude) {
  using namespace gridmere;
  return PositionToGridRef(TransformOf(transformation), figures, LatLong{latitude, longitude});
}

const char16_t* gridmere_to_latlong_text(std::int32_t transformation, const char16_t* text,
                                         std::int32_t length) {
  using namespace gridmere;
  return ReferenceToPosition(TransformOf(transformation), Utf8Of(text, length));
}

const char16_t* gridmere_to_latlong_point(std::int32_t transformation, std::int32_t figures,
                                          double easting, double northing) {
  using namespace gridmere;
  std::string reference;
  const Error error = AppendGridRef(EastNorth{easting, northing}, figures, reference);
  return error.ok() ? ReferenceToPosition(TransformOf(transformation), reference) : Refusal(error);
}

const char16_t* gridmere_grid_ref_text(double easting, double northing, std::int32_t figures) {
  using namespace gridmere;
  std::string reference;
  if (!AppendGridRef(EastNorth{easting, northing}, figures, reference).ok()) {
    reference.clear();
  }
  return Reply(reference);
}

const char16_t* gridmere_to_grid_whole_text(std::int32_t transformation, std::int32_t figures,
                                            const char16_t* text, std::int32_t length) {
  using namespace gridmere;
  LatLong position;
  const Error error = ParsePosition(Utf8Of(text, length), position);
  return error.ok() ? PositionToGridRef(TransformOf(transformation), figures, position)
                    : Refusal(error);
}

const char16_t* gridmere_position_text(double latitude, double longitude) {
  return gridmere::Answer(std::string(), gridmere::LatLong{latitude, longitude},
                          gridmere::EastNorth{});
}

std::int32_t gridmere_load_ostn15(const std::uint8_t* data, std::int32_t size) {
  if (data == nullptr || size <= 0) {
    return 0;
  }
  return gridmere::ProvideOstn15Data({data, static_cast<std::size_t>(size)}) ? 1 : 0;
}

std::int32_t gridmere_has_ostn15() { return gridmere::SharedOstn15Grid() != nullptr ? 1 : 0; }

}  // extern "C"
