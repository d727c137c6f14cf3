// SPDX-License-Identifier: MIT
// What one run of gridmere-cli converts with, and the result of one conversion.
#pragma once

#include <optional>
#include <string>

#include "gridmere/gridmere.hpp"

namespace gridmere {

enum class Direction { ToGridRef, ToLatLong };

// How results are written; what they mean is the run's Request.
struct OutputStyle {
  bool json = false;
  DisplayFormat format = DisplayFormat::FormatDegMinSec;  // of a to-latlong result
  bool signedDegrees = false;  // instead of format: decimal degrees, a sign and no letter
  int decimals = -1;           // of the notation's last part; -1 for its own

  bool operator==(const OutputStyle&) const = default;
};

// What every line of one run is converted with: the library's request, which the
// options resolve into, and how the results are written.
struct ConversionSettings {
  Direction direction = Direction::ToGridRef;
  Request request;
  OutputStyle style;

  bool operator==(const ConversionSettings&) const = default;
};

// The numbers and the reference text of one conversion.
struct ConversionResult {
  LatLong position;          // as read (to-grid) or converted (to-latlong)
  EastNorth grid;            // as converted (to-grid) or read (to-latlong)
  GridFactors factors;       // the grid's at the point
  double precision = 1.0;    // the side in metres of the square a reference named
  bool centre = false;       // to-latlong: the square's centre was converted, not its corner
  std::string reference;     // to-grid: the reference written
  Grid on = Grid::National;  // the grid of the reference written or read
  // With a height given: to-grid the height above the datum from the ellipsoidal one
  // read, to-latlong the ellipsoidal height from the one above the datum read.
  std::optional<double> height;
  HeightDatum heightDatum = HeightDatum::None;
};

}  // namespace gridmere
