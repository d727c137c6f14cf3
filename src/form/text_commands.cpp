#include "form/text_commands.h"

#include "codec/grid_ref.h"
#include "form/position_text.h"
#include "form/reference_text.h"

namespace gridmere {

bool PositionTextToGridRef(std::u16string_view text, Datum datum, int digits, FormFields& fields,
                           ConversionValues& values, CommandError& error) {
  double latitude = 0.0;
  double longitude = 0.0;
  if (!ParsePositionText(text, fields, latitude, longitude, error) ||
      !ToGridRefFromLatLong(fields, latitude, longitude, datum, values, error)) {
    return false;
  }
  if (digits != 0 &&
      !EastNorthToTruncatedGridRef(values.easting, values.northing, digits / 2, fields.gridLetters,
                                   fields.gridEasting, fields.gridNorthing)) {
    error = CommandError::OutsideGrid;
    return false;
  }
  return true;
}

bool ReferenceTextToLatLong(std::u16string_view text, Datum datum, bool centre,
                            std::optional<DisplayFormat> shown, FormFields& fields,
                            ConversionValues& values, GridSquare& square, CommandError& error,
                            std::u16string_view& detail) {
  GridSquare read;
  if (!ParseReferenceText(text, read, error, detail)) {
    return false;
  }
  detail = {};
  double easting = read.easting;
  double northing = read.northing;
  if (centre && !read.point) {
    easting += read.size * 0.5;
    northing += read.size * 0.5;
  }
  const bool converted =
      shown ? ToLatLongFromEastNorth(fields, easting, northing, datum, *shown, values, error)
            : ToLatLongFromEastNorth(fields, easting, northing, datum, values, error);
  if (!converted) {
    return false;
  }
  square = read;
  return true;
}

}  // namespace gridmere
