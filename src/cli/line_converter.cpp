/*
 * Converts one line of text, or values a caller has already parsed, in the direction settings_
 * gives. Run parses the line and passes it to ConvertPosition or ConvertSquare, which leave their
 * values in result_ for Convert to write out. A step that fails returns false with the reason in
 * refusal, and result_ is then not to be read.
 */
#include "cli/line_converter.h"

namespace gridmere {

bool LineConverter::Run(std::string_view line, Refusal& refusal) {
  if (!CheckLineText(line, refusal)) {
    return false;
  }
  if (settings_.direction == Direction::ToGridRef) {
    LatLong position;
    Error error = ParsePosition(line, settings_.order, position);
    if (!error.ok()) {
      refusal = Refusal(std::move(error));
      return false;
    }
    return ConvertPosition(position, refusal);
  }
  GridSquare square;
  Error error = ParseGridRef(line, square);
  if (!error.ok()) {
    refusal = ReferenceRefusal(std::move(error));
    return false;
  }
  return ConvertSquare(square, refusal);
}

bool LineConverter::ConvertPosition(LatLong position, Refusal& refusal) {
  EastNorth grid;
  Error error = ToGrid(position, settings_.transform, grid);
  if (error.ok()) {
    // The reference is appended to, so the last conversion's text has to go first. A failure after
    // this leaves result_ with the older position and grid.
    result_.reference.clear();
    const int digits = settings_.style.digits;
    error = digits == 0 ? AppendRoundedGridRef(grid, result_.reference)
                        : AppendGridRef(grid, digits, result_.reference);
  }
  if (!error.ok()) {
    refusal = Refusal(std::move(error));
    return false;
  }
  result_.position = position;
  result_.grid = grid;
  result_.precision = 1.0;
  return true;
}

bool LineConverter::ConvertSquare(const GridSquare& square, Refusal& refusal) {
  const EastNorth corner{square.easting, square.northing};
  const EastNorth grid = settings_.point == SquarePoint::Centre   ? Centre(square)
                         : settings_.point == SquarePoint::Corner ? corner
                                                                  : NamedPoint(square);
  LatLong position;
  Error error = ToLatLong(grid, settings_.transform, position);
  if (!error.ok()) {
    refusal = Refusal(std::move(error));
    return false;
  }
  result_.position = position;
  result_.grid = grid;
  result_.precision = square.size;
  // True only when a square was read and the point converted is not its corner: with
  // SquarePoint::Corner, grid equals corner and this is false.
  result_.centre =
      !square.point && (grid.easting != corner.easting || grid.northing != corner.northing);
  return true;
}

// Nothing is appended to out before Run succeeds, so ConvertBatchLine can write the refusal there
// without a partial result ahead of it.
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
  if (Convert(line, out, refusal)) {
    return true;
  }
  AppendRefusal(refusal, settings_.style, out);
  return false;
}

}  // namespace gridmere
