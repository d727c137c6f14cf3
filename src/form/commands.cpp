#include "form/commands.h"

#include "codec/grid_ref.h"
#include "form/latlong_fields.h"
#include "geodesy/datum.h"
#include "geodesy/ostn15.h"
#include "geodesy/transverse_mercator.h"

namespace gridmere {

namespace {

// The program's OSTN15 grid, loaded on the first call; sets error when there is none.
const Ostn15Grid* Ostn15GridOrError(CommandError& error) {
  const Ostn15Grid* grid = SharedOstn15Grid();
  if (grid == nullptr) {
    error = CommandError::Ostn15Unavailable;
  }
  return grid;
}

}  // namespace

std::u16string_view MessageText(CommandError error) {
  switch (error) {
    case CommandError::LatitudeDirection:
      return u"Latitude direction must be 'N' or 'S'";
    case CommandError::LongitudeDirection:
      return u"Longitude direction must be 'W' or 'E'";
    case CommandError::InvalidLatitude:
      return u"Invalid latitude entered";
    case CommandError::InvalidLongitude:
      return u"Invalid longitude entered";
    case CommandError::OutsideGrid:
      return u"Position outside OS grid range";
    case CommandError::InvalidGridLetters:
      return u"Invalid OS grid letters";
    case CommandError::BadGridReference:
      return u"Bad OS grid reference";
    case CommandError::OutsideOstn15Area:
      return u"Position outside OSTN15 area";
    case CommandError::Ostn15Unavailable:
      return u"OSTN15 data not available";
  }
  return u"";
}

bool ReadPosition(FormFields& fields, DisplayFormat latitudeFormat, DisplayFormat longitudeFormat,
                  double& latitude, double& longitude, CommandError& error) {
  // The letters are compared exactly as read, before the reads upper-case them.
  if (fields.latHemisphere != u"S" && fields.latHemisphere != u"N") {
    error = CommandError::LatitudeDirection;
    return false;
  }
  if (fields.lonHemisphere != u"W" && fields.lonHemisphere != u"E") {
    error = CommandError::LongitudeDirection;
    return false;
  }
  if (!ParseLatitude(fields, latitudeFormat, latitude)) {
    error = CommandError::InvalidLatitude;
    return false;
  }
  if (!ParseLongitude(fields, longitudeFormat, longitude)) {
    error = CommandError::InvalidLongitude;
    return false;
  }
  return true;
}

bool ToGridRef(FormFields& fields, DisplayFormat latitudeFormat, DisplayFormat longitudeFormat,
               Datum datum, ConversionValues& values, CommandError& error) {
  double latitude = 0.0;
  double longitude = 0.0;
  return ReadPosition(fields, latitudeFormat, longitudeFormat, latitude, longitude, error) &&
         ToGridRefFromLatLong(fields, latitude, longitude, datum, values, error);
}

bool ToGridRefFromLatLong(FormFields& fields, double latitude, double longitude, Datum datum,
                          ConversionValues& values, CommandError& error) {
  ConversionValues result;
  result.latitude = latitude;
  result.longitude = longitude;
  if (datum == Datum::Etrs89) {
    const Ostn15Grid* grid = Ostn15GridOrError(error);
    if (grid == nullptr) {
      return false;
    }
    if (!Etrs89ToOsgb36(*grid, latitude, longitude, result.easting, result.northing)) {
      error = CommandError::OutsideOstn15Area;
      return false;
    }
  } else {
    if (datum == Datum::Wgs84) {
      TransformDatum(latitude, longitude, true);
    }
    LatLongToEastNorth(latitude, longitude, result.easting, result.northing);
  }
  if (!EastNorthToGridRef(result.easting, result.northing, fields.gridLetters, fields.gridEasting,
                          fields.gridNorthing)) {
    error = CommandError::OutsideGrid;
    return false;
  }
  values = result;
  return true;
}

bool ToGridRef(FormFields& fields, DisplayFormat format, CommandError& error) {
  ConversionValues values;
  return ToGridRef(fields, format, format, Datum::Wgs84, values, error);
}

bool ReadGridRef(FormFields& fields, double& easting, double& northing, CommandError& error) {
  CleanGridLetters(fields.gridLetters);
  if (fields.gridLetters.size() != 2) {
    error = CommandError::InvalidGridLetters;
    return false;
  }
  if (!GridRefToEastNorth(fields.gridLetters, fields.gridEasting, fields.gridNorthing, easting,
                          northing)) {
    error = CommandError::BadGridReference;
    return false;
  }
  return true;
}

bool ToLatLong(FormFields& fields, Datum datum, ConversionValues& values, CommandError& error) {
  double easting = 0.0;
  double northing = 0.0;
  if (!ReadGridRef(fields, easting, northing, error)) {
    return false;
  }
  return ToLatLongFromEastNorth(fields, easting, northing, datum, values, error);
}

namespace {

// The rest of "to lat long"; writes the texts of every format, or with shown only
// those of *shown.
bool ConvertEastNorth(FormFields& fields, double easting, double northing, Datum datum,
                      const DisplayFormat* shown, ConversionValues& values, CommandError& error) {
  if (!OnNationalGrid(easting, northing)) {
    error = CommandError::BadGridReference;
    return false;
  }
  ConversionValues result;
  result.easting = easting;
  result.northing = northing;
  double latitude = 0.0;
  double longitude = 0.0;
  if (datum == Datum::Etrs89) {
    const Ostn15Grid* grid = Ostn15GridOrError(error);
    if (grid == nullptr) {
      return false;
    }
    if (!Osgb36ToEtrs89(*grid, result.easting, result.northing, latitude, longitude)) {
      error = CommandError::OutsideOstn15Area;
      return false;
    }
  } else {
    EastNorthToLatLong(result.easting, result.northing, latitude, longitude);
    if (datum == Datum::Wgs84) {
      TransformDatum(latitude, longitude, false);
    }
  }
  if (shown == nullptr) {
    ShowLatitude(fields, latitude);
    ShowLongitude(fields, longitude);
  } else {
    ShowAngleIn(fields, kLatitudeFields, latitude, *shown);
    ShowAngleIn(fields, kLongitudeFields, longitude, *shown);
  }
  result.latitude = latitude;
  result.longitude = longitude;
  values = result;
  return true;
}

}  // namespace

bool ToLatLongFromEastNorth(FormFields& fields, double easting, double northing, Datum datum,
                            ConversionValues& values, CommandError& error) {
  return ConvertEastNorth(fields, easting, northing, datum, nullptr, values, error);
}

bool ToLatLongFromEastNorth(FormFields& fields, double easting, double northing, Datum datum,
                            DisplayFormat shown, ConversionValues& values, CommandError& error) {
  return ConvertEastNorth(fields, easting, northing, datum, &shown, values, error);
}

bool ToLatLong(FormFields& fields, CommandError& error) {
  ConversionValues values;
  return ToLatLong(fields, Datum::Wgs84, values, error);
}

}  // namespace gridmere
