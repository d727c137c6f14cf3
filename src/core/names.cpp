// SPDX-License-Identifier: MIT
// The program's messages and the library's version.
#include <array>
#include <string_view>

#include "gridmere/gridmere.hpp"
#include "gridmere/version.h"

namespace gridmere {

namespace {

// The messages in the order of Status.
constexpr std::array<std::string_view, kStatusCount> kMessages{
    "OK",
    "Latitude direction must be 'N' or 'S'",
    "Longitude direction must be 'W' or 'E'",
    "Invalid latitude entered",
    "Invalid longitude entered",
    "Position outside OS grid range",
    "Invalid OS grid letters",
    "Bad OS grid reference",
    "Position outside OSTN15 area",
    "OSTN15 data not available",
    "Latitude missing",
    "Longitude missing",
    "Easting missing",
    "Northing missing",
    "Invalid argument",
    "Output buffer too small",
    "Text is not valid UTF-8",
    "Out of memory",
    "Grid reference missing",
    "Position outside the Irish Grid's range",
    "Position outside ITM's range",
    "Invalid Irish Grid letter",
    "Bad Irish Grid reference",
    "Bad ITM coordinates",
    "Height outside OSGM15",
    "Invalid height entered",
    "Invalid epoch",
};

// The statuses' names in the order of Status, as gridmere.h spells them after GRIDMERE_.
constexpr std::array<std::string_view, kStatusCount> kNames{
    "OK",
    "LATITUDE_DIRECTION",
    "LONGITUDE_DIRECTION",
    "INVALID_LATITUDE",
    "INVALID_LONGITUDE",
    "OUTSIDE_GRID",
    "INVALID_GRID_LETTERS",
    "BAD_GRID_REFERENCE",
    "OUTSIDE_OSTN15_AREA",
    "OSTN15_UNAVAILABLE",
    "LATITUDE_MISSING",
    "LONGITUDE_MISSING",
    "EASTING_MISSING",
    "NORTHING_MISSING",
    "INVALID_ARGUMENT",
    "NO_ROOM",
    "INVALID_TEXT",
    "OUT_OF_MEMORY",
    "GRID_REFERENCE_MISSING",
    "OUTSIDE_IRISH_GRID",
    "OUTSIDE_ITM",
    "INVALID_IRISH_GRID_LETTER",
    "BAD_IRISH_GRID_REFERENCE",
    "BAD_ITM_COORDINATES",
    "HEIGHT_OUTSIDE_OSGM15",
    "INVALID_HEIGHT",
    "INVALID_EPOCH",
};

}  // namespace

std::string_view StatusName(Status status) {
  const auto index = static_cast<std::size_t>(status);
  return index < kNames.size() ? kNames[index] : std::string_view("UNKNOWN");
}

namespace {

// Each transform with its datum and method.
struct TransformParts {
  Transform transform;
  Datum datum;
  Method method;
};
constexpr std::array<TransformParts, 3> kTransformParts{{
    {Transform::Helmert, Datum::Wgs84, Method::Helmert},
    {Transform::Ostn15, Datum::Etrs89, Method::Ostn15},
    {Transform::None, Datum::Osgb36, Method::None},
}};

const TransformParts& PartsOf(Transform transform) {
  for (const TransformParts& parts : kTransformParts) {
    if (parts.transform == transform) {
      return parts;
    }
  }
  return kTransformParts[0];
}

}  // namespace

Datum DatumOf(Transform transform) { return PartsOf(transform).datum; }

Method MethodOf(Transform transform) { return PartsOf(transform).method; }

bool TransformFor(Datum datum, Method method, Transform& transform) {
  for (const TransformParts& parts : kTransformParts) {
    if (parts.datum == datum && parts.method == method) {
      transform = parts.transform;
      return true;
    }
  }
  return false;
}

std::string_view TransformName(Transform transform) {
  switch (transform) {
    case Transform::Helmert:
      return "helmert";
    case Transform::Ostn15:
      return "ostn15";
    case Transform::None:
      return "none";
  }
  return {};
}

std::string_view GridName(Grid grid) {
  switch (grid) {
    case Grid::National:
      return "gb";
    case Grid::Irish:
      return "irish";
    case Grid::Itm:
      return "itm";
    case Grid::Auto:
      return "auto";
  }
  return {};
}

bool GridNamed(std::string_view name, Grid& grid) {
  for (const Grid each : {Grid::National, Grid::Irish, Grid::Itm, Grid::Auto}) {
    if (name == GridName(each)) {
      grid = each;
      return true;
    }
  }
  return false;
}

std::string_view FrameName(Frame frame) {
  switch (frame) {
    case Frame::Etrs89:
      return "etrs89";
    case Frame::Itrf2020:
      return "itrf2020";
    case Frame::Itrf2014:
      return "itrf2014";
    case Frame::Wgs84:
      return "wgs84";
  }
  return {};
}

bool FrameNamed(std::string_view name, Frame& frame) {
  for (const Frame each : {Frame::Etrs89, Frame::Itrf2020, Frame::Itrf2014, Frame::Wgs84}) {
    if (name == FrameName(each)) {
      frame = each;
      return true;
    }
  }
  return false;
}

std::string_view GridTitle(Grid grid) {
  switch (grid) {
    case Grid::National:
      return "National Grid";
    case Grid::Irish:
      return "Irish Grid (TM75, EPSG:1953 Helmert, about 1 m)";
    case Grid::Itm:
      return "ITM (Irish Transverse Mercator, ETRS89)";
    case Grid::Auto:
      break;
  }
  return {};
}

std::string_view Message(Status status) {
  const auto index = static_cast<std::size_t>(status);
  return index < kMessages.size() ? kMessages[index] : std::string_view("Unknown status");
}

std::string Error::Message() const {
  std::string text(gridmere::Message(status));
  if (!detail.empty()) {
    text += ": ";
    text += detail;
  }
  return text;
}

std::string_view Version() { return GRIDMERE_VERSION; }

}  // namespace gridmere
