// SPDX-License-Identifier: MIT
#include "form/pasted_text.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

#include "codec/grid_ref.h"
#include "codec/look_alikes.h"
#include "codec/number_print.h"
#include "codec/number_scan.h"
#include "codec/position_text.h"
#include "codec/reference_text.h"
#include "form/commands.h"
#include "form/latlong_fields.h"

namespace gridmere {

namespace {

// A text copied as a whole line comes with its line break: the readers take the line.
std::u16string_view WithoutLineBreaks(std::u16string_view text) {
  while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r')) {
    text.remove_suffix(1);
  }
  return text;
}

int MaxCharacters(const FieldPointer& field) {
  for (const FieldBinding& binding : kFieldBindings) {
    if (binding.field == field) {
      return binding.maxCharacters;
    }
  }
  return 0;
}

// Whether the texts of axis in format each fit their field.
bool Fits(const FormFields& fields, Axis axis, DisplayFormat format) {
  for (const FieldPointer field : FormatFields(axis, format)) {
    if (field != nullptr &&
        (fields.*field).size() > static_cast<std::size_t>(MaxCharacters(field))) {
      return false;
    }
  }
  return true;
}

// Writes one angle's parts into the fields of its axis, every other field of it
// emptied.
void FillAxis(const AngleParts& parts, const AxisFields& axis, FormFields& fields) {
  fields.*axis.wholeDegrees = parts.texts.wholeDegrees;
  fields.*axis.wholeMinutes = parts.texts.wholeMinutes;
  fields.*axis.seconds = parts.texts.seconds;
  fields.*axis.decimalMinutes = parts.texts.decimalMinutes;
  fields.*axis.decimalDegrees = parts.texts.decimalDegrees;
  fields.*axis.hemisphere = parts.texts.hemisphere;
}

}  // namespace

namespace {

// Puts the parts of text into fields (PositionTextToFields); true when both angles are
// marked beyond doubt. exponent says which angle is a decimal with an exponent, which
// no field reads as it stands.
bool FillFromText(std::u16string_view text, FormFields& fields, DisplayFormat& latitudeFormat,
                  DisplayFormat& longitudeFormat, std::pair<bool, bool>& exponent) {
  std::u16string plain;  // the parts are views of it
  AngleParts latitude;
  AngleParts longitude;
  ReadPositionParts(WithoutLookAlikes(text, plain), latitude, longitude);
  FillAxis(latitude, kLatitudeFields, fields);
  FillAxis(longitude, kLongitudeFields, fields);
  latitudeFormat = latitude.format;
  longitudeFormat = longitude.format;
  exponent = {latitude.exponent, longitude.exponent};
  return latitude.marked && longitude.marked;
}

}  // namespace

void PositionTextToFields(std::u16string_view text, FormFields& fields,
                          DisplayFormat& latitudeFormat, DisplayFormat& longitudeFormat) {
  std::pair<bool, bool> exponent;
  FillFromText(text, fields, latitudeFormat, longitudeFormat, exponent);
}

namespace {

// Writes square into the grid fields: the corner cut back to the digits the reference
// had (a numeric one as ten figures), the groups as written; letters alone empty the
// digits.
bool WriteSquare(const GridSquare& square, FormFields& fields) {
  std::u16string letters;
  std::u16string easting;
  std::u16string northing;
  const int digitsEach = square.point ? 5 : square.digitsEach;
  if (!EastNorthToTruncatedGridRef(square.easting, square.northing, std::max(digitsEach, 1),
                                   letters, easting, northing)) {
    return false;
  }
  fields.gridLetters = letters;
  fields.gridEasting = digitsEach == 0 ? std::u16string() : easting;
  fields.gridNorthing = digitsEach == 0 ? std::u16string() : northing;
  return true;
}

}  // namespace

bool PasteReferenceText(std::u16string_view text, FormFields& fields) {
  GridSquare square;
  Status error{};
  std::string_view detail;
  if (!ParseReferenceText(WithoutLineBreaks(text), square, error, detail)) {
    return false;
  }
  // Two numbers name no square of the letters' grid: they may as well be a latitude and
  // longitude or the digits of a reference without its letters. Letters alone would
  // empty the digits typed beside them.
  if (square.point || square.digitsEach == 0) {
    return false;
  }
  return WriteSquare(square, fields);
}

bool ReferenceTextToFields(std::u16string_view text, FormFields& fields, Status& error) {
  GridSquare square;
  std::string_view detail;
  if (!ParseReferenceText(WithoutLineBreaks(text), square, error, detail)) {
    return false;
  }
  return WriteSquare(square, fields);
}

bool PastePositionText(std::u16string_view text, FormFields& fields, DisplayFormat& format) {
  FormFields pasted;
  DisplayFormat latitudeFormat{};
  DisplayFormat longitudeFormat{};
  std::pair<bool, bool> exponent;
  text = WithoutLineBreaks(text);
  if (!FillFromText(text, pasted, latitudeFormat, longitudeFormat, exponent)) {
    return false;
  }
  double latitude = 0.0;
  double longitude = 0.0;
  Status error{};
  // An angle with an exponent ("-8.557759017149017e-05", as programs print small
  // numbers) is read as the command line reads it and written as the form writes it.
  if (exponent.first || exponent.second) {
    std::string_view detail;
    if (!ParsePositionText(text, latitude, longitude, error, detail)) {
      return false;
    }
    if (exponent.first) {
      ShowLatitude(pasted, latitude);
    }
    if (exponent.second) {
      ShowLongitude(pasted, longitude);
    }
  }
  if (!ReadPosition(pasted, latitudeFormat, longitudeFormat, latitude, longitude, error)) {
    return false;
  }
  if (latitudeFormat != longitudeFormat || !Fits(pasted, Axis::Longitude, longitudeFormat)) {
    ShowLongitude(pasted, longitude);
  }
  if (!Fits(pasted, Axis::Latitude, latitudeFormat)) {
    ShowLatitude(pasted, latitude);
  }
  for (const AxisFields& axis : {kLatitudeFields, kLongitudeFields}) {
    for (const FieldPointer field : axis.All()) {
      fields.*field = pasted.*field;
    }
  }
  format = latitudeFormat;
  return true;
}

bool RoundedPastedNumber(std::u16string_view text, const FieldPointer& field,
                         std::u16string& rounded) {
  // The decimals the form writes in each decimal field.
  int decimals = 0;
  for (const AxisFields& axis : {kLatitudeFields, kLongitudeFields}) {
    decimals = field == axis.seconds          ? PartDecimals{}.seconds
               : field == axis.decimalMinutes ? PartDecimals{}.minutes
               : field == axis.decimalDegrees ? PartDecimals{}.degrees
                                              : decimals;
  }
  text = WithoutLineBreaks(text);
  const std::size_t point = text.find(u'.');
  double value = 0.0;
  if (decimals == 0 || point == std::u16string_view::npos ||
      text.size() - point - 1 <= static_cast<std::size_t>(decimals) || !ScanDecimal(text, value)) {
    return false;
  }
  FormatFixed(value, decimals, rounded);
  return true;
}

}  // namespace gridmere
