// SPDX-License-Identifier: MIT
// The latitude and longitude fields of the form, read in the form's display format
// and written in all formats at once.
#pragma once

#include <array>
#include <string>

#include "form/form_fields.h"

namespace gridmere {

// The number fields of axis that format reads, left to right on the screen; null
// fills the places format does not use.
std::array<FieldPointer, 3> FormatFields(Axis axis, DisplayFormat format);

// Reads the latitude (signed degrees) from the fields of format. Upper-cases
// latHemisphere in place; false when the fields of format do not read or are out of
// range (0..90, whole degrees below 90).
bool ParseLatitude(FormFields& fields, DisplayFormat format, double& latitude);

// As ParseLatitude, for the longitude (0..180, whole degrees below 180).
bool ParseLongitude(FormFields& fields, DisplayFormat format, double& longitude);

// Writes latitude (signed degrees) into every latitude field and latHemisphere.
void ShowLatitude(FormFields& fields, double latitude);

// Writes longitude (signed degrees) into every longitude field and lonHemisphere.
void ShowLongitude(FormFields& fields, double longitude);

// As ShowLatitude and ShowLongitude, but writes only the texts of axis that format shows
// and its hemisphere, each as those write it; the other fields keep what they held.
void ShowAngleIn(FormFields& fields, const AxisFields& axis, double angle, DisplayFormat format);

// The display-format switch on the fields: each axis that reads in the current
// format, its hemisphere one of its letters, is rewritten in every format. One that does not keeps
// the texts of the current format, and the texts that only target reads are emptied, so no
// earlier position shows as typed. Then current becomes target. Shows no message.
void SwitchDisplayFormat(FormFields& fields, DisplayFormat& current, DisplayFormat target);

}  // namespace gridmere
