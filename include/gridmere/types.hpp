// SPDX-License-Identifier: MIT
// The values that cross Gridmere's C++ API: positions, grid coordinates, the choice of
// transformation, the notation of an angle, and the status of a conversion.
#pragma once

#if defined(_MSVC_LANG) ? _MSVC_LANG < 202002L : __cplusplus < 202002L
#error "Gridmere's C++ API needs C++20 (-std=c++20); C and C++17 programs use gridmere/gridmere.h"
#endif

#include <string>
#include <string_view>

#include "gridmere/export.h"

namespace gridmere {

// How latitude and longitude meet the National Grid's OSGB36.
enum class Transform {
  Helmert = 0,  // WGS84 latitude/longitude, by the Ordnance Survey's seven-parameter set
  Ostn15 = 1,   // ETRS89 latitude/longitude, by the Ordnance Survey's OSTN15 grid of shifts
  None = 2,     // OSGB36 latitude/longitude, projected as they are
};

// The datum a latitude and longitude lie on, named apart from the method that takes
// them to the National Grid (a Transform is the pair).
enum class Datum {
  Wgs84 = 0,   // as a GNSS receiver reports it
  Etrs89 = 1,  // the European frame that OSTN15 is defined from
  Osgb36 = 2,  // the National Grid's own
};

// The method that takes a datum's latitude and longitude to OSGB36.
enum class Method {
  Helmert = 0,  // the Ordnance Survey's seven parameters
  Ostn15 = 1,   // the Ordnance Survey's grid of shifts
  None = 2,     // none: the position is on OSGB36 already
};

// What a conversion or a reading came to. The values are those of the C interface's
// statuses (gridmere.h) and never change; Message() names each one.
enum class Status {
  Ok = 0,
  LatitudeDirection = 1,        // "Latitude direction must be 'N' or 'S'"
  LongitudeDirection = 2,       // "Longitude direction must be 'W' or 'E'"
  InvalidLatitude = 3,          // "Invalid latitude entered"
  InvalidLongitude = 4,         // "Invalid longitude entered"
  OutsideGrid = 5,              // "Position outside OS grid range"
  InvalidGridLetters = 6,       // "Invalid OS grid letters"
  BadGridReference = 7,         // "Bad OS grid reference"
  OutsideOstn15Area = 8,        // "Position outside OSTN15 area"
  Ostn15Unavailable = 9,        // "OSTN15 data not available"
  LatitudeMissing = 10,         // "Latitude missing"
  LongitudeMissing = 11,        // "Longitude missing"
  EastingMissing = 12,          // "Easting missing"
  NorthingMissing = 13,         // "Northing missing"
  InvalidArgument = 14,         // "Invalid argument": an unknown option or a null pointer
  NoRoom = 15,                  // "Output buffer too small"
  InvalidText = 16,             // "Text is not valid UTF-8"
  OutOfMemory = 17,             // "Out of memory"
  GridReferenceMissing = 18,    // "Grid reference missing": a blank text where one belongs
  OutsideIrishGrid = 19,        // "Position outside the Irish Grid's range"
  OutsideItm = 20,              // "Position outside ITM's range"
  InvalidIrishGridLetter = 21,  // "Invalid Irish Grid letter"
  BadIrishGridReference = 22,   // "Bad Irish Grid reference"
  BadItmCoordinates = 23,       // "Bad ITM coordinates"
  HeightOutsideOsgm15 = 24,     // "Height outside OSGM15": no height datum holds there
  InvalidHeight = 25,           // "Invalid height entered": a height that is not a number
  InvalidEpoch = 26,            // "Invalid epoch": a fix's date outside 1980 to 2100
};

// One more than the largest Status.
inline constexpr int kStatusCount = 27;

// The years a fix's epoch may lie in.
inline constexpr double kFirstEpoch = 1980.0;
inline constexpr double kLastEpoch = 2100.0;

// The vertical datum a height above sea level is given in, as OSGM15 assigns them; the
// values are the Ordnance Survey's own flags for them and never change.
enum class HeightDatum {
  None = 0,          // no datum: where OSGM15 gives no height
  Odn = 1,           // Ordnance Datum Newlyn: Great Britain and the islands tied to it
  StMarys = 2,       // the Isles of Scilly
  Douglas02 = 3,     // the Isle of Man
  Stornoway = 4,     // the Outer Hebrides
  Lerwick = 6,       // Shetland
  Orkney = 7,        // Orkney
  MalinHead = 13,    // the Republic of Ireland
  Belfast = 14,      // Northern Ireland
  OdnOffshore = 15,  // the sea beyond about 2 km from Great Britain's coasts, and the
                     // small islands whose old datums it replaced (St Kilda, Foula, ...)
};

// The reference frame of a GNSS fix given to OSTN15 or the Irish grids, which take
// ETRS89: a fix in another frame, at its date, goes through its country's chain of
// time-dependent Helmert steps to that country's ETRS89 first (and back after to-latlong).
enum class Frame {
  Etrs89 = 0,    // ETRS89 already: network RTK in Great Britain and Ireland gives it
  Itrf2020 = 1,  // ITRF2020 at the fix's epoch, as precise point positioning gives it
  Itrf2014 = 2,  // ITRF2014 at the fix's epoch
  Wgs84 = 3,     // WGS84 (G2139, G2296) at the fix's epoch, taken as ITRF2020 (to 1 cm)
};

// The grid a position is written on and a reference read from.
enum class Grid {
  National = 0,  // the Ordnance Survey's National Grid: Great Britain and the Isle of Man
  Irish = 1,     // the Irish Grid on TM75 (EPSG:29903): one letter and digits, "O 15900 34671"
  Itm = 2,       // Irish Transverse Mercator on ETRS89 (EPSG:2157): "715830 734697"
  Auto = 3,      // by the place: the Irish Grid in Ireland and its waters, else the National
};

// A latitude and longitude in signed decimal degrees, north and east positive.
struct LatLong {
  double latitude = 0.0;
  double longitude = 0.0;
};

// National Grid easting and northing in metres, false origin applied.
struct EastNorth {
  double easting = 0.0;
  double northing = 0.0;
};

// The notation of an angle: "dd:mm:ss.ss", "dd:mm.mm" or "dd.dd", each with its
// hemisphere letter.
enum class DisplayFormat {
  FormatDegMinSec = 0,  // whole degrees, whole minutes, seconds: 52:39:28.716N
  FormatDegMin = 1,     // whole degrees, decimal minutes: 52:39.4785961N
  FormatDecimal = 2,    // decimal degrees: 52.6579766021N
};

enum class Axis { Latitude, Longitude };

// Which angle of a pair written without hemisphere letters comes first: the
// latitude ("51.5007 -0.1246"), or the longitude (GeoJSON's "-0.1246 51.5007").
enum class AxisOrder { LatitudeFirst, LongitudeFirst };

// Which point of a reference's square a reading gives, and so which point converts.
enum class SquarePoint {
  Centre = 0,        // the centre of a square of 0 to 8 digits, a ten-figure reference's
                     // metre point: converted back, each gives its own reference again
  Corner = 1,        // the south-west corner, as the desktop form reads a reference
  CentreAlways = 2,  // the centre, also of a ten-figure reference's metre square
};

// Request::digits for the ten-figure reference rounded half up to the metre.
inline constexpr int kRoundedTenFigure = -1;

// What a conversion means, decided in one place: the command line's options, the C
// interface's arguments, Python's keywords and the page's choices all resolve into one.
struct Request {
  // The grid. The National Grid reads latitude and longitude on transform's datum; the
  // Irish grids read ETRS89 and take WGS84 (Helmert) as ETRS89, a metre away at most,
  // and refuse OSGB36 (None).
  Grid grid = Grid::National;
  Transform transform = Transform::Helmert;  // the datum of latitude and longitude
  SquarePoint point = SquarePoint::Centre;   // the point of a reference's square converted
  // The reference written: kRoundedTenFigure, or 0 (the letters alone), 2, 4, 6, 8 or 10
  // digits in all, each half truncated to the square's south-west corner.
  int digits = kRoundedTenFigure;
  AxisOrder order = AxisOrder::LatitudeFirst;  // of a pair without hemisphere letters
  // The frame of the latitude and longitude read (to-grid) or written (to-latlong), and
  // the fix's epoch, a decimal year (2027.0 is the start of 2027), for a frame other
  // than ETRS89. A frame needs OSTN15 on the National Grid (Helmert reads WGS84 its own
  // way), or one of the Irish grids; the chain is that of the grid's country.
  Frame frame = Frame::Etrs89;
  double epoch = 0.0;

  bool operator==(const Request&) const = default;
};

// What a grid reference text names, in its grid's metres.
struct GridSquare {
  double easting = 0.0;        // south-west corner of the square, or the point
  double northing = 0.0;       // south-west corner of the square, or the point
  double size = 1.0;           // side of the square: 1, 10, 100, 1000, 10000 or 100000 m
  bool point = false;          // a numeric reference ("651409 313177"): the position itself
  int digitsEach = 5;          // digits of each group as written: 0 (letters alone) to 5
  Grid grid = Grid::National;  // the grid it was read on: National, Irish or Itm

  // Digits in all: 0 for letters alone, 6 for "TQ 302 796", 10 for a ten-figure or a
  // numeric reference.
  int Digits() const { return point ? 10 : 2 * digitsEach; }
};

// The grid's meridian convergence (degrees, the bearing of grid north clockwise from
// true north) and its point scale factor at a position.
struct GridFactors {
  double convergence = 0.0;
  double scale = 1.0;
};

// A position converted to the grid: the grid point, its factors and its reference as the
// request writes it.
struct GridResult {
  Grid on = Grid::National;  // the grid written, never Auto
  EastNorth grid;
  GridFactors factors;
  std::string reference;
  // With an ellipsoidal height given: the height above the local datum and the datum.
  double height = 0.0;
  HeightDatum heightDatum = HeightDatum::None;
};

// A reference converted to latitude and longitude: the square it names, the point of it
// the request converted, and that point's position.
struct PositionResult {
  GridSquare square;
  EastNorth grid;
  LatLong position;
  // With a height above the datum given: the ellipsoidal height (in request.frame) and
  // the datum the height given was taken in.
  double height = 0.0;
  HeightDatum heightDatum = HeightDatum::None;
};

// The detail of a refused reference that reads as a latitude and longitude (a numeric
// reference of two numbers under 1000 with decimals, "52.65798 1.71604"): a face may
// point to the conversion the other way.
inline constexpr std::string_view kLooksLikeLatLong = "looks like a latitude and longitude";

// The detail of a refusal off the National Grid on the island of Ireland (either side
// of the border), where the Irish Grid answers instead; and of a reference of one
// letter read on the National Grid. A face may add how to ask for the Irish Grid.
inline constexpr std::string_view kInIreland = "in Ireland, where the Irish Grid holds";
inline constexpr std::string_view kIrishGridHint = "an Irish Grid reference?";

// The part of what was given that a failure lies in, for a face to point at it (the
// field to focus, the column to name).
enum class Part {
  None,         // no part: success, or a fault of the call itself
  Latitude,     // the latitude, or its hemisphere letter
  Longitude,    // the longitude, or its hemisphere letter
  GridLetters,  // a reference's two letters
  Reference,    // a reference's digits or the reference as a whole
  Easting,      // an easting given on its own
  Northing,     // a northing given on its own
  Position,     // the position as a whole: off the grid or the transformation's area
  Height,       // a height given with the position
  Text,         // the text's bytes, before any notation
};

// A failure as a value: the status and, where it helps, what was at fault ("95" for a
// latitude of 95, or what is wrong with a reference), and the part it lies in. A
// default Error is success.
struct Error {
  Status status = Status::Ok;
  std::string detail;

  bool ok() const { return status == Status::Ok; }

  // The part the failure lies in, as its status names it.
  constexpr Part part() const {
    switch (status) {
      case Status::LatitudeDirection:
      case Status::InvalidLatitude:
      case Status::LatitudeMissing:
        return Part::Latitude;
      case Status::LongitudeDirection:
      case Status::InvalidLongitude:
      case Status::LongitudeMissing:
        return Part::Longitude;
      case Status::InvalidGridLetters:
        return Part::GridLetters;
      case Status::BadGridReference:
      case Status::GridReferenceMissing:
      case Status::BadIrishGridReference:
      case Status::BadItmCoordinates:
        return Part::Reference;
      case Status::InvalidIrishGridLetter:
        return Part::GridLetters;
      case Status::EastingMissing:
        return Part::Easting;
      case Status::NorthingMissing:
        return Part::Northing;
      case Status::OutsideGrid:
      case Status::OutsideOstn15Area:
      case Status::OutsideIrishGrid:
      case Status::OutsideItm:
        return Part::Position;
      case Status::InvalidText:
        return Part::Text;
      case Status::InvalidHeight:
        return Part::Height;
      case Status::InvalidEpoch:
        return Part::Position;
      case Status::HeightOutsideOsgm15:
        return Part::Position;
      default:
        return Part::None;
    }
  }
  // The message, then ": " and the detail when there is one:
  // "Invalid latitude entered: 95".
  GRIDMERE_API std::string Message() const;
};

}  // namespace gridmere
