// SPDX-License-Identifier: MIT
// Where the user is taken after a command's check fails.
#pragma once

#include "form/commands.h"
#include "form/latlong_fields.h"

namespace gridmere {

// The field at fault when a command's check gave error, in the display format the
// command read: a hemisphere letter; for an angle that does not read, the first of its
// fields that does not (the degrees, minutes or seconds); the latitude's first field for
// a position outside the grid; the grid letters when they are no letters or name a
// square off the grid; else the easting of a reference that does not read.
FieldPointer FieldAtFault(const FormFields& fields, Status error, DisplayFormat format);

}  // namespace gridmere
