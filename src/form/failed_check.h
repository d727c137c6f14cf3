// Where the user is taken after a command's check fails.
#pragma once

#include "form/commands.h"
#include "form/latlong_fields.h"

namespace gridmere {

// The first field of the check that gave error, in the display format the command
// read: a hemisphere letter, the first field of that format's latitude or longitude
// (the latitude's for a position outside the grid), the grid letters, or the
// easting for a reference that does not read.
FieldPointer FirstFieldOfCheck(Status error, DisplayFormat format);

}  // namespace gridmere
