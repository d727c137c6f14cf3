// The conversions of one point behind the API, without texts: what the single-point
// and batch functions, the desktop form and the command line all convert with.
#pragma once

#include "geodesy/ostn15.h"
#include "gridmere/types.hpp"

namespace gridmere {

// The program's OSTN15 grid when transform needs one; null for the others. Status
// InvalidArgument for a value that is no Transform (the C interface passes any int),
// Ostn15Unavailable when the grid is needed and there is none.
Status GridFor(Transform transform, const Ostn15Grid*& grid);

// Latitude/longitude (degrees) to easting/northing (metres), the checks of ToGrid in
// its order: the latitude's range, the longitude's, the transformation's area, the
// National Grid. grid is the one GridFor gave. Writes both outputs only on Ok, and the
// grid's factors at the point too when factors is given.
Status ConvertToGrid(double latitude, double longitude, Transform transform, const Ostn15Grid* grid,
                     double& easting, double& northing, GridFactors* factors = nullptr);

// Easting/northing (metres) to latitude/longitude (degrees): BadGridReference off the
// National Grid, OutsideOstn15Area where OSTN15 finds no shifts. Writes both outputs
// only on Ok, and the grid's factors at the point too when factors is given.
Status ConvertToLatLong(double easting, double northing, Transform transform,
                        const Ostn15Grid* grid, double& latitude, double& longitude,
                        GridFactors* factors = nullptr);

}  // namespace gridmere
