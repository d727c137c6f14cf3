// SPDX-License-Identifier: MIT
#include "form/commands.h"

#include "codec/grid_ref.h"
#include "codec/utf8_text.h"
#include "form/latlong_fields.h"
#include "gridmere/gridmere.hpp"

namespace gridmere {

std::u16string MessageText(Status error) {
  std::u16string text;
  AppendUtf16(Message(error), text);
  return text;
}

bool ReadPosition(FormFields& fields, DisplayFormat latitudeFormat, DisplayFormat longitudeFormat,
                  double& latitude, double& longitude, Status& error) {
  // The letters are compared exactly as read, before the reads upper-case them.
  if (fields.latHemisphere != u"S" && fields.latHemisphere != u"N") {
    error = Status::LatitudeDirection;
    return false;
  }
  if (fields.lonHemisphere != u"W" && fields.lonHemisphere != u"E") {
    error = Status::LongitudeDirection;
    return false;
  }
  if (!ParseLatitude(fields, latitudeFormat, latitude)) {
    error = Status::InvalidLatitude;
    return false;
  }
  if (!ParseLongitude(fields, longitudeFormat, longitude)) {
    error = Status::InvalidLongitude;
    return false;
  }
  return true;
}

bool ToGridRef(FormFields& fields, DisplayFormat format, Transform transform,
               ConversionValues& values, Status& error) {
  ConversionValues result;
  if (!ReadPosition(fields, format, format, result.latitude, result.longitude, error)) {
    return false;
  }
  EastNorth grid;
  error = ToGrid(LatLong{result.latitude, result.longitude}, transform, grid).status;
  if (error != Status::Ok) {
    return false;
  }
  result.easting = grid.easting;
  result.northing = grid.northing;
  if (!EastNorthToGridRef(result.easting, result.northing, fields.gridLetters, fields.gridEasting,
                          fields.gridNorthing)) {
    error = Status::OutsideGrid;
    return false;
  }
  values = result;
  return true;
}

bool ToGridRef(FormFields& fields, DisplayFormat format, Status& error) {
  ConversionValues values;
  return ToGridRef(fields, format, Transform::Helmert, values, error);
}

bool ReadGridRef(FormFields& fields, double& easting, double& northing, Status& error) {
  CleanGridLetters(fields.gridLetters);
  if (fields.gridLetters.size() != 2) {
    error = Status::InvalidGridLetters;
    return false;
  }
  // Groups of unequal length count in different units ("514" is 51400 beside "13177"),
  // and an empty one beside digits is none at all: such a reference names no square.
  if (fields.gridEasting.size() != fields.gridNorthing.size() ||
      !GridRefToEastNorth(fields.gridLetters, fields.gridEasting, fields.gridNorthing, easting,
                          northing)) {
    error = Status::BadGridReference;
    return false;
  }
  return true;
}

bool ToLatLong(FormFields& fields, Transform transform, ConversionValues& values, Status& error) {
  ConversionValues result;
  if (!ReadGridRef(fields, result.easting, result.northing, error)) {
    return false;
  }
  LatLong position;
  error = ToLatLong(EastNorth{result.easting, result.northing}, transform, position).status;
  if (error == Status::OutsideGrid) {
    // The letters hold every square on the grid: a square off it is on another
    // country's land, and it is the reference that is bad.
    error = Status::BadGridReference;
  }
  if (error != Status::Ok) {
    return false;
  }
  result.latitude = position.latitude;
  result.longitude = position.longitude;
  ShowLatitude(fields, result.latitude);
  ShowLongitude(fields, result.longitude);
  values = result;
  return true;
}

bool ToLatLong(FormFields& fields, Status& error) {
  ConversionValues values;
  return ToLatLong(fields, Transform::Helmert, values, error);
}

}  // namespace gridmere
