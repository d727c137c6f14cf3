#include "form/failed_check.h"

namespace gridmere {

FieldPointer FirstFieldOfCheck(Status error, DisplayFormat format) {
  switch (error) {
    case Status::LatitudeDirection:
      return &FormFields::latHemisphere;
    case Status::LongitudeDirection:
      return &FormFields::lonHemisphere;
    case Status::InvalidLatitude:
    case Status::OutsideGrid:
    case Status::OutsideOstn15Area:
    case Status::Ostn15Unavailable:
      return FormatFields(Axis::Latitude, format)[0];
    case Status::InvalidLongitude:
      return FormatFields(Axis::Longitude, format)[0];
    case Status::InvalidGridLetters:
      return &FormFields::gridLetters;
    default:
      break;
  }
  return &FormFields::gridEasting;
}

}  // namespace gridmere
