// The two conversion commands of the form as plain functions on its fields: every
// check in a fixed order, the first failure reported, the fields changed only on
// success. The dialog and the command-line tool both call these.
#pragma once

#include <string_view>

#include "form/form_fields.h"

namespace gridmere {

// Why a command stopped.
enum class CommandError {
  LatitudeDirection,
  LongitudeDirection,
  InvalidLatitude,
  InvalidLongitude,
  OutsideGrid,
  InvalidGridLetters,
  BadGridReference,
  OutsideOstn15Area,
  Ostn15Unavailable,
};

// The message shown for error, exactly as the form shows it.
std::u16string_view MessageText(CommandError error);

// The caption of every command's warning message.
inline constexpr std::u16string_view kInvalidEntryCaption = u"Invalid Entry";

// The datum of the latitude and longitude typed and shown, which picks the
// transformation to the National Grid's OSGB36: WGS84 by the seven-parameter Helmert
// set (the form always works so), ETRS89 by the Ordnance Survey's OSTN15 grid, and
// OSGB36 itself by none.
enum class Datum { Wgs84, Osgb36, Etrs89 };

// The numbers behind a successful conversion.
struct ConversionValues {
  double latitude = 0.0;   // signed degrees on the chosen datum
  double longitude = 0.0;  // signed degrees on the chosen datum
  double easting = 0.0;    // metres: projected (to grid ref) or read (to lat long)
  double northing = 0.0;
};

// The checks of "to grid ref" before it converts: the hemisphere letters, then the
// latitude read in latitudeFormat and the longitude in longitudeFormat (signed
// degrees). On failure returns false with error set; upper-cases the hemispheres.
bool ReadPosition(FormFields& fields, DisplayFormat latitudeFormat, DisplayFormat longitudeFormat,
                  double& latitude, double& longitude, CommandError& error);

// The checks of "to lat long" before it converts: cleans gridLetters in place, then
// reads the reference (metres). On failure returns false with error set.
bool ReadGridRef(FormFields& fields, double& easting, double& northing, CommandError& error);

// "to grid ref": checks the hemisphere letters, reads the latitude in latitudeFormat
// and the longitude in longitudeFormat, converts and writes gridLetters, gridEasting
// and gridNorthing. With Datum::Etrs89 a position off the OSTN15 grid fails with
// OutsideOstn15Area. On failure returns false with error set; the caller shows its
// message and writes nothing back (the fields may hold upper-cased hemispheres).
bool ToGridRef(FormFields& fields, DisplayFormat latitudeFormat, DisplayFormat longitudeFormat,
               Datum datum, ConversionValues& values, CommandError& error);

// The rest of "to grid ref" for a latitude and longitude (signed degrees) already
// read: converts and writes gridLetters, gridEasting and gridNorthing, failing as
// ToGridRef does.
bool ToGridRefFromLatLong(FormFields& fields, double latitude, double longitude, Datum datum,
                          ConversionValues& values, CommandError& error);

// "to grid ref" as the form runs it: both angles in the form's display format, WGS84.
bool ToGridRef(FormFields& fields, DisplayFormat format, CommandError& error);

// "to lat long": cleans gridLetters in place, reads the reference and writes every
// latitude and longitude field of all formats and both hemispheres. With
// Datum::Etrs89 a reference off the OSTN15 grid fails with OutsideOstn15Area. On failure
// returns false with error set; the caller writes nothing back.
bool ToLatLong(FormFields& fields, Datum datum, ConversionValues& values, CommandError& error);

// The rest of "to lat long" for an easting and northing (metres) already read: writes
// every latitude and longitude field of all formats and both hemispheres. False with
// error BadGridReference, and nothing written, off the National Grid.
bool ToLatLongFromEastNorth(FormFields& fields, double easting, double northing, Datum datum,
                            ConversionValues& values, CommandError& error);

// As ToLatLongFromEastNorth, but writes only the latitude and longitude texts that
// shown displays and both hemispheres, each as the form shows it; the other fields keep
// what they held.
bool ToLatLongFromEastNorth(FormFields& fields, double easting, double northing, Datum datum,
                            DisplayFormat shown, ConversionValues& values, CommandError& error);

// "to lat long" as the form runs it, WGS84.
bool ToLatLong(FormFields& fields, CommandError& error);

}  // namespace gridmere
