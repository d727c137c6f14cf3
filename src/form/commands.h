// SPDX-License-Identifier: MIT
// The two conversion commands of the form as plain functions on its fields: every
// check in a fixed order, the first failure reported, the fields changed only on
// success. The conversions themselves are the library's (core/convert.h).
#pragma once

#include <string>
#include <string_view>

#include "form/form_fields.h"
#include "gridmere/types.hpp"

namespace gridmere {

// The message shown for error, exactly as the form shows it.
std::u16string MessageText(Status error);

// The caption of every command's warning message.
inline constexpr std::u16string_view kInvalidEntryCaption = u"Invalid Entry";

// The numbers behind a successful conversion.
struct ConversionValues {
  double latitude = 0.0;   // signed degrees on the transform's datum
  double longitude = 0.0;  // signed degrees on the transform's datum
  double easting = 0.0;    // metres: projected (to grid ref) or read (to lat long)
  double northing = 0.0;
};

// The checks of "to grid ref" before it converts: the hemisphere letters, then the
// latitude read in latitudeFormat and the longitude in longitudeFormat (signed
// degrees). On failure returns false with error set; upper-cases the hemispheres.
bool ReadPosition(FormFields& fields, DisplayFormat latitudeFormat, DisplayFormat longitudeFormat,
                  double& latitude, double& longitude, Status& error);

// The checks of "to lat long" before it converts: cleans gridLetters in place, then
// reads the reference (metres); the easting and northing must have as many digits as
// each other (none for the whole 100 km square). On failure returns false with error
// set.
bool ReadGridRef(FormFields& fields, double& easting, double& northing, Status& error);

// "to grid ref": checks the hemisphere letters, reads the latitude and longitude in
// the form's display format, converts with transform and writes gridLetters,
// gridEasting and gridNorthing (rounded to the metre). On failure returns false with
// error set; the caller shows its message and writes nothing back (the fields may
// hold upper-cased hemispheres).
bool ToGridRef(FormFields& fields, DisplayFormat format, Transform transform,
               ConversionValues& values, Status& error);

// "to grid ref" as the form runs it: WGS84, by the Helmert set.
bool ToGridRef(FormFields& fields, DisplayFormat format, Status& error);

// "to lat long": cleans gridLetters in place, reads the reference, converts with
// transform and writes every latitude and longitude field of all formats and both
// hemispheres. On failure returns false with error set; the caller writes nothing
// back.
bool ToLatLong(FormFields& fields, Transform transform, ConversionValues& values, Status& error);

// "to lat long" as the form runs it, WGS84.
bool ToLatLong(FormFields& fields, Status& error);

}  // namespace gridmere
