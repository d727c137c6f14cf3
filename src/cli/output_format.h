// SPDX-License-Identifier: MIT
// The output lines of the command-line tool: a converted position or a refusal, as
// text or as one JSON object, each line ending in '\n'.
#pragma once

#include <string>
#include <string_view>

#include "cli/position_line.h"
#include "cli/settings.h"

namespace gridmere {

// After a successful "to grid ref": the reference, "TG 51409 13177", or in JSON
// gridRef, digits (with --digits), easting, northing, latitude, longitude and
// transform.
void AppendGridRefResult(const ConversionResult& result, const ConversionSettings& settings,
                         std::string& out);

// After a successful "to lat long": the position in style.format,
// "52:39:28.716N 001:42:57.738E" (in the style's format), or in JSON latitude, longitude, easting,
// northing, precision, that text and transform.
void AppendLatLongResult(const ConversionResult& result, const ConversionSettings& settings,
                         std::string& out);

// Both angles of a to-latlong result, in order, separator (a space, or a CSV delimiter)
// between, each as style writes it: in its notation with its letter ("52:39:28.716N"),
// or as signed decimal degrees ("-0.1246000000"), the last part with style.decimals
// when set.
void AppendStyledPosition(LatLong position, AxisOrder order, const OutputStyle& style,
                          char separator, std::string& out);

// "error: MESSAGE", or {"error": "MESSAGE", "status": "NAME"} in JSON, NAME the
// status's name (StatusName).
void AppendRefusal(const Refusal& refusal, const OutputStyle& style, std::string& out);

// text (UTF-8) as a JSON string, quoted and escaped.
void AppendJsonString(std::string_view text, std::string& out);

// value as a JSON number, in plain notation with the fewest digits that read back to
// the same double (AppendNumber); null when it is not finite.
void AppendJsonNumber(double value, std::string& out);

}  // namespace gridmere
