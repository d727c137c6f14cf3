// What one run of gridmere-cli converts with, and the result of one conversion.
#pragma once

#include <string>
#include <string_view>

#include "gridmere/types.hpp"

namespace gridmere {

enum class Direction { ToGridRef, ToLatLong };

// How results are written.
struct OutputStyle {
  bool json = false;
  DisplayFormat format = DisplayFormat::FormatDegMinSec;  // of a to-latlong result
  int digits = 0;  // of a to-grid result: 2 to 10 for a short reference, 0 for the form's
  bool signedDegrees = false;  // instead of format: decimal degrees, a sign and no letter
  int decimals = -1;           // of the notation's last part; -1 for its own

  bool operator==(const OutputStyle&) const = default;
};

// The point of a reference's square that to-latlong converts: the one it names
// (NamedPoint: the centre of a square of 0 to 8 digits, a ten-figure reference's metre
// point), or always its centre, or always its south-west corner.
enum class SquarePoint { Named, Centre, Corner };

// What every line of one run is converted with.
struct ConversionSettings {
  Direction direction = Direction::ToGridRef;
  Transform transform = Transform::Helmert;
  OutputStyle style;
  // to-latlong: which point of the square a reference names is converted.
  SquarePoint point = SquarePoint::Named;
  // Which angle comes first in a pair read without letters, and in a position written.
  AxisOrder order = AxisOrder::LatitudeFirst;

  bool operator==(const ConversionSettings&) const = default;
};

// The JSON name of transform: "helmert", "ostn15", or "none" on OSGB36.
constexpr std::string_view TransformName(Transform transform) {
  switch (transform) {
    case Transform::Ostn15:
      return "ostn15";
    case Transform::None:
      return "none";
    case Transform::Helmert:
      break;
  }
  return "helmert";
}

// The numbers and the reference text of one conversion.
struct ConversionResult {
  LatLong position;        // as read (to-grid) or converted (to-latlong)
  EastNorth grid;          // as converted (to-grid) or read (to-latlong)
  double precision = 1.0;  // the side in metres of the square a reference named
  bool centre = false;     // to-latlong: the square's centre was converted, not its corner
  std::string reference;   // to-grid: the reference written
};

}  // namespace gridmere
