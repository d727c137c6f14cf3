// SPDX-License-Identifier: MIT
#include "form/failed_check.h"

#include "codec/angle_text.h"
#include "codec/grid_ref.h"

namespace gridmere {

namespace {

// The first field of axis in format that does not read.
FieldPointer FaultyAngleField(const FormFields& fields, Axis axis, DisplayFormat format) {
  const AxisFields& axisFields = FieldsOf(axis);
  const int part = FirstFaultyPart(axis, axisFields.Views(fields), format);
  return FormatFields(axis, format)[part < 0 ? 0 : static_cast<std::size_t>(part)];
}

}  // namespace

FieldPointer FieldAtFault(const FormFields& fields, Status error, DisplayFormat format) {
  switch (error) {
    case Status::LatitudeDirection:
      return &FormFields::latHemisphere;
    case Status::LongitudeDirection:
      return &FormFields::lonHemisphere;
    case Status::InvalidLatitude:
      return FaultyAngleField(fields, Axis::Latitude, format);
    case Status::InvalidLongitude:
      return FaultyAngleField(fields, Axis::Longitude, format);
    case Status::OutsideGrid:
    case Status::OutsideOstn15Area:
    case Status::Ostn15Unavailable:
      return FormatFields(Axis::Latitude, format)[0];
    case Status::InvalidGridLetters:
      return &FormFields::gridLetters;
    default:
      break;
  }
  // Letters that name no square of the grid are at fault before any digits.
  std::u16string letters = fields.gridLetters;
  CleanGridLetters(letters);
  double easting = 0.0;
  double northing = 0.0;
  if (!GridRefToEastNorth(letters, u"", u"", easting, northing)) {
    return &FormFields::gridLetters;
  }
  return &FormFields::gridEasting;
}

}  // namespace gridmere
