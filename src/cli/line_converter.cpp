// SPDX-License-Identifier: MIT
#include "cli/line_converter.h"

namespace gridmere {

// Turns one line of text into a conversion result, or into a refusal that says why not. Run checks
// the text, parses it for the direction in the settings and hands the values to ConvertPosition or
// ConvertSquare, which callers with values already parsed may enter directly. Both store into
// result_ only after the library call succeeds, so a refusal leaves the previous result in place.
// Convert formats that result, and ConvertBatchLine also turns refusals into output.
bool LineConverter::Run(std::string_view line, Refusal& refusal) {
  if (!CheckLineText(line, refusal)) {
    return false;
  }
  if (settings_.direction == Direction::ToGridRef) {
    LatLong position;
    std::optional<double> height;
    Error error = ParsePosition(line, settings_.request.order, position, height);
    if (!error.ok()) {
      refusal = Refusal(std::move(error));
      return false;
    }
    return ConvertPosition(position, height, refusal);
  }
  GridSquare square;
  std::optional<double> height;
  Error error = ParseGridRef(line, settings_.request.grid, square, height);
  if (!error.ok()) {
    refusal = ReferenceRefusal(std::move(error));
    return false;
  }
  return ConvertSquare(square, height, refusal);
}

bool LineConverter::ConvertPosition(LatLong position, std::optional<double> height,
                                    Refusal& refusal) {
  GridResult converted;
  // The qualified name reaches the library function; unqualified, the member of the same name
  // would hide it.
  Error error = gridmere::ConvertPosition(position, height, settings_.request, converted);
  if (!error.ok()) {
    refusal = Refusal(std::move(error));
    return false;
  }
  result_.position = position;
  result_.grid = converted.grid;
  result_.factors = converted.factors;
  result_.precision = 1.0;
  result_.reference = std::move(converted.reference);
  result_.on = converted.on;
  // Reset when no height came in, since result_ is reused and would otherwise keep an earlier
  // line's height.
  result_.height = height ? std::optional<double>(converted.height) : std::nullopt;
  result_.heightDatum = converted.heightDatum;
  return true;
}

bool LineConverter::ConvertSquare(const GridSquare& square, std::optional<double> height,
                                  Refusal& refusal) {
  PositionResult converted;
  Error error = gridmere::ConvertSquare(square, height, settings_.request, converted);
  if (!error.ok()) {
    refusal = Refusal(std::move(error));
    return false;
  }
  result_.position = converted.position;
  result_.grid = converted.grid;
  result_.precision = square.size;
  result_.on = square.grid;
  // True when no point was given and the conversion moved off the square's own coordinates:
  // easting 530000 converted as 530050 sets it, equal coordinates do not.
  result_.centre = !square.point && (converted.grid.easting != square.easting ||
                                     converted.grid.northing != square.northing);
  result_.height = height ? std::optional<double>(converted.height) : std::nullopt;
  result_.heightDatum = converted.heightDatum;
  return true;
}

bool LineConverter::Convert(std::string_view line, std::string& out, Refusal& refusal) {
  if (!Run(line, refusal)) {
    return false;
  }
  if (settings_.direction == Direction::ToGridRef) {
    AppendGridRefResult(result_, settings_, out);
  } else {
    AppendLatLongResult(result_, settings_, out);
  }
  return true;
}

bool LineConverter::ConvertBatchLine(std::string_view line, std::string& out) {
  if (IsBlankLine(line)) {
    out += settings_.style.json ? "{}\n" : "\n";  // in JSON Lines, still one value a line
    return true;
  }
  Refusal refusal;
  // Convert appends nothing on failure, so the error line never follows a partial result.
  if (Convert(line, out, refusal)) {
    return true;
  }
  AppendRefusal(refusal, settings_.style, out);
  return false;
}

}  // namespace gridmere
