// SPDX-License-Identifier: MIT
// Fuzzes the readers of whole texts that every front end shares: any UTF-16 text as a
// position, as one angle of a column and as a grid reference. They never crash or hang;
// a position reads as the form reads the fields its paste fills, to the bit; a position
// or an angle that reads is within range and a position, written back by the library in
// each notation, reads again to the same angles within the printed precision; a reference that
// reads names a square on the grid, and the same square written back as a short reference reads to
// the same corner. The same texts pasted into the form fill fields that fit their lengths and read
// as the texts did.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "codec/grid_ref.h"
#include "codec/look_alikes.h"
#include "codec/position_text.h"
#include "codec/reference_text.h"
#include "codec/utf8_text.h"
#include "form/commands.h"
#include "form/latlong_fields.h"
#include "form/pasted_text.h"
#include "fuzz_support.h"
#include "gridmere/gridmere.hpp"

namespace gridmere {
namespace {

using fuzz::Check;

void CheckPosition(const std::u16string& text) {
  double latitude = 0.0;
  double longitude = 0.0;
  Status error{};
  std::string_view detail;
  const bool read = ParsePositionText(text, latitude, longitude, error, detail);
  // The whole text read at once agrees with the form's checks on the fields it fills,
  // to the bit (bare decimals take a shorter way).
  FormFields fields;
  DisplayFormat latitudeFormat{};
  DisplayFormat longitudeFormat{};
  PositionTextToFields(text, fields, latitudeFormat, longitudeFormat);
  double fieldLatitude = 0.0;
  double fieldLongitude = 0.0;
  Status fieldError{};
  const bool fieldsRead = ReadPosition(fields, latitudeFormat, longitudeFormat, fieldLatitude,
                                       fieldLongitude, fieldError);
  // The form's fields take no exponent, and can say only that a missing angle's letter
  // is missing; the rest agrees.
  std::u16string plain;
  AngleParts latitudeParts;
  AngleParts longitudeParts;
  ReadPositionParts(WithoutLookAlikes(text, plain), latitudeParts, longitudeParts);
  const bool exponent = latitudeParts.exponent || longitudeParts.exponent;
  Check(exponent || read == fieldsRead, "a position reads as its fields read");
  if (!read) {
    const Status expected = error == Status::LatitudeMissing    ? Status::LatitudeDirection
                            : error == Status::LongitudeMissing ? Status::LongitudeDirection
                                                                : error;
    Check(exponent || fieldError == expected, "a position is refused as its fields are");
    Check(!Message(error).empty(), "a refused position has a message");
    return;
  }
  Check(
      exponent ||
          (std::signbit(latitude) == std::signbit(fieldLatitude) && latitude == fieldLatitude &&
           std::signbit(longitude) == std::signbit(fieldLongitude) && longitude == fieldLongitude),
      "a position reads to the angles of its fields");
  Check(std::isfinite(latitude) && std::fabs(latitude) <= 90.0, "a latitude read is in range");
  Check(std::isfinite(longitude) && std::fabs(longitude) <= 180.0, "a longitude read is in range");

  for (const DisplayFormat format : {DisplayFormat::FormatDegMinSec, DisplayFormat::FormatDegMin,
                                     DisplayFormat::FormatDecimal}) {
    std::string joined;
    AppendPosition(LatLong{latitude, longitude}, format, joined);
    LatLong again;
    Check(ParsePosition(joined, again).ok(), "a position written as one notation reads back");
    // One unit of the seconds printed, or the just-below-the-pole writing.
    const double precision = 0.001 / 3600.0 + 1e-9;
    Check(std::fabs(again.latitude - latitude) <= precision &&
              std::fabs(again.longitude - longitude) <= precision,
          "a position written as one notation reads back to its printed precision");
  }
}

// The text as one column's angle: refused with a message of its axis, or in range.
void CheckAngle(const std::u16string& text) {
  for (const Axis axis : {Axis::Latitude, Axis::Longitude}) {
    double angle = 0.0;
    Status error{};
    std::string_view detail;
    if (!ParseAngleText(text, axis, angle, error, detail)) {
      Check(!Message(error).empty(), "a refused angle has a message");
      continue;
    }
    const double limit = axis == Axis::Latitude ? 90.0 : 180.0;
    Check(std::isfinite(angle) && std::fabs(angle) <= limit, "an angle read is in range");
  }
}

void CheckReference(const std::u16string& text) {
  GridSquare square;
  Status error{};
  std::string_view detail;
  if (!ParseReferenceText(text, square, error, detail)) {
    Check(error == Status::InvalidGridLetters || error == Status::BadGridReference,
          "a refused reference is refused as the form refuses one");
    return;
  }
  Check(OnNationalGrid(square.easting, square.northing), "a reference read lies on the grid");
  if (square.point) {
    Check(square.size == 1.0, "a numeric reference is a point");
    return;
  }
  int digitsEach = 5;
  for (double size = 1.0; size < square.size; size *= 10.0) {
    --digitsEach;
  }
  Check(digitsEach >= 0, "a square's side is a power of ten up to 100 km");
  Check(OnNationalGrid(square.easting + square.size * 0.5, square.northing + square.size * 0.5),
        "a square's centre lies on the grid");
  if (digitsEach == 0) {
    return;
  }
  std::u16string letters;
  std::u16string eastingDigits;
  std::u16string northingDigits;
  Check(EastNorthToTruncatedGridRef(square.easting, square.northing, digitsEach, letters,
                                    eastingDigits, northingDigits),
        "a square read writes back as a short reference");
  GridSquare again;
  Check(ParseReferenceText(letters + u" " + eastingDigits + u" " + northingDigits, again, error,
                           detail),
        "a short reference written reads");
  Check(again.easting == square.easting && again.northing == square.northing &&
            again.size == square.size,
        "a short reference written names the same square");
}

bool FieldsFit(const FormFields& fields) {
  for (const FieldBinding& binding : kFieldBindings) {
    if ((fields.*binding.field).size() > static_cast<std::size_t>(binding.maxCharacters)) {
      return false;
    }
  }
  return true;
}

// A paste passes over the line breaks that end the text; the readers of lines do not.
void CheckPaste(std::u16string text) {
  FormFields fields;
  DisplayFormat format = DisplayFormat::FormatDegMinSec;
  const bool positionTaken = PastePositionText(text, fields, format);
  FormFields grid;
  const bool referenceTaken = PasteReferenceText(text, grid);
  while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r')) {
    text.pop_back();
  }
  if (positionTaken) {
    double latitude = 0.0;
    double longitude = 0.0;
    Status error{};
    std::string_view detail;
    Check(ParsePositionText(text, latitude, longitude, error, detail),
          "a position pasted reads as text");
    Check(FieldsFit(fields), "a position pasted fits the fields");
    double latitudeRead = 0.0;
    double longitudeRead = 0.0;
    Check(ReadPosition(fields, format, format, latitudeRead, longitudeRead, error),
          "a position pasted reads in its display format");
    const double precision = 0.001 / 3600.0 + 1e-9;  // the seconds the form writes
    Check(std::fabs(latitudeRead - latitude) <= precision &&
              std::fabs(longitudeRead - longitude) <= precision,
          "a position pasted reads as the text did, to the form's precision");
  }
  if (referenceTaken) {
    GridSquare square;
    Status error{};
    std::string_view detail;
    Check(ParseReferenceText(text, square, error, detail) && !square.point,
          "a reference pasted reads as a square");
    Check(FieldsFit(grid), "a reference pasted fits the fields");
    double easting = 0.0;
    double northing = 0.0;
    Check(ReadGridRef(grid, easting, northing, error) && easting == square.easting &&
              northing == square.northing,
          "a reference pasted reads to the corner of its square");
  }
}

}  // namespace
}  // namespace gridmere

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gridmere;
  const std::u16string text = fuzz::ToUnits(std::string(reinterpret_cast<const char*>(data), size));
  CheckPosition(text);
  CheckAngle(text);
  CheckReference(text);
  CheckPaste(text);
  return 0;
}
