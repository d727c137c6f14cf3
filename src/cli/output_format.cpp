// SPDX-License-Identifier: MIT
#include "cli/output_format.h"

#include <charconv>
#include <cmath>
#include <string>

#include "gridmere/gridmere.hpp"

namespace gridmere {

namespace {

// `"name": ` before a member's value; the first member opens the object. The names
// are this file's own and need no escaping.
void AppendMemberName(std::string_view name, bool first, std::string& out) {
  out += first ? "{\"" : ", \"";
  out += name;
  out += "\": ";
}

void AppendNumberMember(std::string_view name, double value, std::string& out) {
  AppendMemberName(name, false, out);
  AppendJsonNumber(value, out);
}

// The last members, the grid and how the position met it, and the object's end: the
// National Grid's transformation, or the Irish grids' name, which says it; and where
// the position is ETRS89 (OSTN15, the Irish grids) its frame, with the epoch of a fix in
// another.
void AppendGridAndClose(Grid grid, const Request& request, std::string& out) {
  const Transform transform = request.transform;
  AppendMemberName("grid", false, out);
  AppendJsonString(GridName(grid), out);
  if (grid == Grid::National) {
    AppendMemberName("transform", false, out);
    AppendJsonString(TransformName(transform), out);
  } else {
    AppendMemberName("gridName", false, out);
    AppendJsonString(GridTitle(grid), out);
  }
  if (transform == Transform::Ostn15 || grid != Grid::National) {
    AppendMemberName("frame", false, out);
    AppendJsonString(FrameName(request.frame), out);
    if (request.frame != Frame::Etrs89) {
      AppendNumberMember("epoch", request.epoch, out);
    }
  }
  out += "}\n";
}

// " 20.544 m ODN" after a to-grid result, " 66.057 m" after a to-latlong one: the
// height to the millimetre, and what it is above. Under Helmert the position, WGS84,
// was taken as ETRS89 for the geoid, and the text says so.
void AppendHeightText(const ConversionResult& result, const ConversionSettings& settings,
                      std::string& out) {
  if (!result.height) {
    return;
  }
  char buffer[32];
  const std::to_chars_result written =
      std::to_chars(buffer, buffer + sizeof buffer, *result.height, std::chars_format::fixed, 3);
  out.push_back(' ');
  out.append(buffer, written.ptr);
  out += " m";
  if (settings.direction == Direction::ToGridRef) {
    out.push_back(' ');
    out += HeightDatumName(result.heightDatum);
  }
  if (settings.request.transform == Transform::Helmert) {
    out += " (WGS84 taken as ETRS89)";
  }
}

// The height members of a JSON result: to-grid "height" and "height_datum", to-latlong
// "ellipsoidal_height" and the "height_datum" the given one was above; under Helmert
// "height_from" says that the WGS84 position was taken as ETRS89.
void AppendHeightMembers(const ConversionResult& result, const ConversionSettings& settings,
                         std::string& out) {
  if (!result.height) {
    return;
  }
  AppendNumberMember(settings.direction == Direction::ToGridRef ? "height" : "ellipsoidal_height",
                     *result.height, out);
  AppendMemberName("height_datum", false, out);
  AppendJsonString(HeightDatumName(result.heightDatum), out);
  if (settings.request.transform == Transform::Helmert) {
    AppendMemberName("height_from", false, out);
    AppendJsonString("WGS84 taken as ETRS89", out);
  }
}

// One angle as AppendStyledPosition writes it.
void AppendStyledAngle(double angle, Axis axis, const OutputStyle& style, std::string& out) {
  if (!style.signedDegrees) {
    AppendAngle(angle, axis, style.format, style.decimals, out);
    return;
  }
  AppendSignedDegrees(angle, axis, style.decimals, out);
}

}  // namespace

void AppendGridRefResult(const ConversionResult& result, const ConversionSettings& settings,
                         std::string& out) {
  const OutputStyle& style = settings.style;
  if (!style.json) {
    out += result.reference;
    AppendHeightText(result, settings, out);
    out.push_back('\n');
    return;
  }
  AppendMemberName("gridRef", true, out);
  out.push_back('"');
  out += result.reference;  // letters, digits and spaces need no escaping
  out.push_back('"');
  if (settings.request.digits != kRoundedTenFigure) {
    AppendNumberMember("digits", settings.request.digits, out);
  }
  AppendNumberMember("easting", result.grid.easting, out);
  AppendNumberMember("northing", result.grid.northing, out);
  AppendNumberMember("latitude", result.position.latitude, out);
  AppendNumberMember("longitude", result.position.longitude, out);
  AppendNumberMember("convergence", result.factors.convergence, out);
  AppendNumberMember("scale", result.factors.scale, out);
  AppendHeightMembers(result, settings, out);
  AppendGridAndClose(result.on, settings.request, out);
}

void AppendLatLongResult(const ConversionResult& result, const ConversionSettings& settings,
                         std::string& out) {
  const OutputStyle& style = settings.style;
  if (!style.json) {
    AppendStyledPosition(result.position, settings.request.order, style, ' ', out);
    AppendHeightText(result, settings, out);
    out.push_back('\n');
    return;
  }
  AppendMemberName("latitude", true, out);
  AppendJsonNumber(result.position.latitude, out);
  AppendNumberMember("longitude", result.position.longitude, out);
  AppendNumberMember("easting", result.grid.easting, out);
  AppendNumberMember("northing", result.grid.northing, out);
  AppendNumberMember("precision", result.precision, out);
  AppendMemberName("point", false, out);
  AppendJsonString(result.centre ? "centre" : "corner", out);
  AppendMemberName("text", false, out);
  out.push_back('"');
  AppendStyledPosition(result.position, settings.request.order, style, ' ',
                       out);  // no escapes needed
  out.push_back('"');
  AppendHeightMembers(result, settings, out);
  AppendGridAndClose(result.on, settings.request, out);
}

void AppendStyledPosition(LatLong position, AxisOrder order, const OutputStyle& style,
                          char separator, std::string& out) {
  const bool latitudeFirst = order == AxisOrder::LatitudeFirst;
  AppendStyledAngle(latitudeFirst ? position.latitude : position.longitude,
                    latitudeFirst ? Axis::Latitude : Axis::Longitude, style, out);
  out.push_back(separator);
  AppendStyledAngle(latitudeFirst ? position.longitude : position.latitude,
                    latitudeFirst ? Axis::Longitude : Axis::Latitude, style, out);
}

void AppendRefusal(const Refusal& refusal, const OutputStyle& style, std::string& out) {
  const std::string message = RefusalText(refusal);
  if (!style.json) {
    out += "error: ";
    out += message;
    out.push_back('\n');
    return;
  }
  AppendMemberName("error", true, out);
  AppendJsonString(message, out);
  AppendMemberName("status", false, out);
  AppendJsonString(StatusName(RefusalStatus(refusal)), out);
  out += "}\n";
}

void AppendJsonString(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (byte < 0x20) {
      out += "\\u00";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

void AppendJsonNumber(double value, std::string& out) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  AppendNumber(value, out);
}

}  // namespace gridmere
