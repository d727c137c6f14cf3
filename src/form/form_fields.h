// SPDX-License-Identifier: MIT
// The conversion form as data: its fifteen text fields, each bound to one control,
// and the display format of latitude and longitude. These texts are the whole state
// of the program while the form is open.
#pragma once

#include <array>
#include <string>

#include "codec/angle_text.h"
#include "form/control_ids.h"

namespace gridmere {

struct FormFields {
  std::u16string latDegrees;
  std::u16string latHemisphere;
  std::u16string latMinutes;
  std::u16string latSeconds;
  std::u16string lonDegrees;
  std::u16string lonHemisphere;
  std::u16string lonMinutes;
  std::u16string lonSeconds;
  std::u16string gridEasting;
  std::u16string gridLetters;
  std::u16string gridNorthing;
  std::u16string lonDecimalMinutes;
  std::u16string latDecimalMinutes;
  std::u16string latDecimalDegrees;
  std::u16string lonDecimalDegrees;

  bool operator==(const FormFields&) const = default;
};

// One of the fifteen fields, as a member of FormFields.
using FieldPointer = std::u16string FormFields::*;

// One field with its control and its maximum number of characters.
struct FieldBinding {
  FieldPointer field;
  int controlId;
  int maxCharacters;
};

// The fields in the order every exchange with the controls visits them.
inline constexpr std::array<FieldBinding, 15> kFieldBindings{{
    {&FormFields::latDegrees, kIdLatDegrees, 2},
    {&FormFields::latHemisphere, kIdLatHemisphere, 1},
    {&FormFields::latMinutes, kIdLatMinutes, 2},
    {&FormFields::latSeconds, kIdLatSeconds, 6},
    {&FormFields::lonDegrees, kIdLonDegrees, 3},
    {&FormFields::lonHemisphere, kIdLonHemisphere, 1},
    {&FormFields::lonMinutes, kIdLonMinutes, 2},
    {&FormFields::lonSeconds, kIdLonSeconds, 6},
    {&FormFields::gridEasting, kIdGridEasting, 5},
    {&FormFields::gridLetters, kIdGridLetters, 2},
    {&FormFields::gridNorthing, kIdGridNorthing, 5},
    {&FormFields::lonDecimalMinutes, kIdLonDecimalMinutes, 12},
    {&FormFields::latDecimalMinutes, kIdLatDecimalMinutes, 12},
    {&FormFields::latDecimalDegrees, kIdLatDecimalDegrees, 13},
    {&FormFields::lonDecimalDegrees, kIdLonDecimalDegrees, 14},
}};

// The six texts of one axis as members of FormFields: the one description of an axis
// that every reader and writer of the form's latitude and longitude texts uses.
struct AxisFields {
  Axis axis;
  FieldPointer wholeDegrees;
  FieldPointer wholeMinutes;
  FieldPointer seconds;
  FieldPointer decimalMinutes;
  FieldPointer decimalDegrees;
  FieldPointer hemisphere;

  // The six members in the order above.
  constexpr std::array<FieldPointer, 6> All() const {
    return {wholeDegrees, wholeMinutes, seconds, decimalMinutes, decimalDegrees, hemisphere};
  }

  // The texts of this axis in fields, as the angle codec takes them.
  AngleTexts In(FormFields& fields) const {
    return AngleTexts{fields.*wholeDegrees,   fields.*wholeMinutes,   fields.*seconds,
                      fields.*decimalMinutes, fields.*decimalDegrees, fields.*hemisphere};
  }

  // The same, read only.
  AngleViews Views(const FormFields& fields) const {
    return AngleViews{fields.*wholeDegrees,   fields.*wholeMinutes,   fields.*seconds,
                      fields.*decimalMinutes, fields.*decimalDegrees, fields.*hemisphere};
  }
};

inline constexpr AxisFields kLatitudeFields{Axis::Latitude,
                                            &FormFields::latDegrees,
                                            &FormFields::latMinutes,
                                            &FormFields::latSeconds,
                                            &FormFields::latDecimalMinutes,
                                            &FormFields::latDecimalDegrees,
                                            &FormFields::latHemisphere};

inline constexpr AxisFields kLongitudeFields{
    Axis::Longitude,           &FormFields::lonDegrees,        &FormFields::lonMinutes,
    &FormFields::lonSeconds,   &FormFields::lonDecimalMinutes, &FormFields::lonDecimalDegrees,
    &FormFields::lonHemisphere};

// The fields of axis.
constexpr const AxisFields& FieldsOf(Axis axis) {
  return axis == Axis::Latitude ? kLatitudeFields : kLongitudeFields;
}

}  // namespace gridmere
