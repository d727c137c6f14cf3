// SPDX-License-Identifier: MIT
// The form's fields joined into one line, as the desktop form copies them, by the
// codec's one writer of each text.
#pragma once

#include <string>

#include "form/form_fields.h"

namespace gridmere {

// Appends the grid fields as the codec writes a reference (AppendGridRefText of
// codec/grid_ref.h): "TG 51409 13177".
void AppendGridRefText(const FormFields& fields, std::u16string& out);

// Appends the texts of axis in format to out as the codec writes an angle
// (AppendAngleText of codec/angle_text.h): "51:30:02.529N", "000:07.4759109W",
// "52.6579766021N". The fields themselves are not changed.
void AppendAngleText(const FormFields& fields, const AxisFields& axis, DisplayFormat format,
                     std::u16string& out);

// Appends the latitude then the longitude, each as AppendAngleText writes it, a space
// between them: "52:39:28.716N 001:42:57.738E", "52:39.4785961N 001:42.9622879E",
// "52.6579766021N 1.7160384187E".
void AppendPositionText(const FormFields& fields, DisplayFormat format, std::u16string& out);

}  // namespace gridmere
