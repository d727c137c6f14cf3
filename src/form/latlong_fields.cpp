// SPDX-License-Identifier: MIT
#include "form/latlong_fields.h"

#include <algorithm>
#include <array>
#include <string>

#include "codec/angle_text.h"
#include "codec/text_case.h"

namespace gridmere {

std::array<FieldPointer, 3> FormatFields(Axis axis, DisplayFormat format) {
  const AxisFields& f = FieldsOf(axis);
  switch (format) {
    case DisplayFormat::FormatDegMinSec:
      return {f.wholeDegrees, f.wholeMinutes, f.seconds};
    case DisplayFormat::FormatDegMin:
      return {f.wholeDegrees, f.decimalMinutes, nullptr};
    case DisplayFormat::FormatDecimal:
      break;
  }
  return {f.decimalDegrees, nullptr, nullptr};
}

bool ParseLatitude(FormFields& fields, DisplayFormat format, double& latitude) {
  return ParseAngle(Axis::Latitude, kLatitudeFields.In(fields), format, latitude);
}

bool ParseLongitude(FormFields& fields, DisplayFormat format, double& longitude) {
  return ParseAngle(Axis::Longitude, kLongitudeFields.In(fields), format, longitude);
}

void ShowLatitude(FormFields& fields, double latitude) {
  ShowAngle(Axis::Latitude, kLatitudeFields.In(fields), latitude);
}

void ShowLongitude(FormFields& fields, double longitude) {
  ShowAngle(Axis::Longitude, kLongitudeFields.In(fields), longitude);
}

void ShowAngleIn(FormFields& fields, const AxisFields& axis, double angle, DisplayFormat format) {
  ShowAngle(axis.axis, axis.In(fields), angle, format);
}

namespace {

bool Holds(const std::array<FieldPointer, 3>& fields, FieldPointer field) {
  return std::find(fields.begin(), fields.end(), field) != fields.end();
}

// An axis that did not read in format from: the target's own fields (those the current
// format does not share) are emptied, so that they can never show an earlier position
// as if it had been typed, whichever fields hold text. The current format's texts stay
// as typed.
void EmptyStaleFields(FormFields& fields, Axis axis, DisplayFormat from, DisplayFormat target) {
  const std::array<FieldPointer, 3> old = FormatFields(axis, from);
  for (const FieldPointer field : FormatFields(axis, target)) {
    if (field != nullptr && !Holds(old, field)) {
      (fields.*field).clear();
    }
  }
}

}  // namespace

namespace {

// Whether the hemisphere of axis is one of its letters, in either case: an axis without
// one has no direction, and reads as no angle.
bool HasHemisphere(const FormFields& fields, const AxisFields& axis) {
  std::u16string letter = fields.*axis.hemisphere;
  UpperCaseInPlace(letter);
  return letter == NegativeHemisphere(axis.axis) || letter == PositiveHemisphere(axis.axis);
}

}  // namespace

void SwitchDisplayFormat(FormFields& fields, DisplayFormat& current, DisplayFormat target) {
  double latitude = 0.0;
  if (HasHemisphere(fields, kLatitudeFields) && ParseLatitude(fields, current, latitude)) {
    ShowLatitude(fields, latitude);
  } else {
    EmptyStaleFields(fields, Axis::Latitude, current, target);
  }
  double longitude = 0.0;
  if (HasHemisphere(fields, kLongitudeFields) && ParseLongitude(fields, current, longitude)) {
    ShowLongitude(fields, longitude);
  } else {
    EmptyStaleFields(fields, Axis::Longitude, current, target);
  }
  current = target;
}

}  // namespace gridmere
