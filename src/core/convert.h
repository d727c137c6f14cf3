// SPDX-License-Identifier: MIT
// The conversions of one point behind the API, without texts: what the single-point
// and batch functions, the desktop form and the command line all convert with.
#pragma once

#include <string>

#include "geodesy/ostn15.h"
#include "gridmere/types.hpp"

namespace gridmere {

// The program's OSTN15 grid when transform needs one; null for the others. Status
// InvalidArgument for a value that is no Transform (the C interface passes any int),
// Ostn15Unavailable when the grid is needed and there is none.
Status GridFor(Transform transform, const Ostn15Grid*& grid);

// As above for a conversion on grid: InvalidArgument also for a value that is no Grid,
// for Auto (a point's grid is chosen above this level) and for OSGB36 positions (None)
// on the Irish grids, which need no OSTN15.
Status GridFor(Grid grid, Transform transform, const Ostn15Grid*& shifts);

// Latitude/longitude (degrees) to easting/northing (metres) on grid, the checks of
// ToGrid in its order: the latitude's range, the longitude's, the transformation's
// area, the grid's range (the National Grid's rectangle and no other country's land;
// Ireland and its waters for the Irish grids). shifts is the one GridFor gave. Writes
// both outputs only on Ok, and the grid's factors at the point too when factors is
// given.
Status ConvertToGrid(double latitude, double longitude, Grid grid, Transform transform,
                     const Ostn15Grid* shifts, double& easting, double& northing,
                     GridFactors* factors = nullptr);

// Easting/northing (metres) on grid to latitude/longitude (degrees): OutsideGrid off
// the National Grid or on another country's land, OutsideOstn15Area where OSTN15 finds
// no shifts, OutsideIrishGrid or OutsideItm away from Ireland and its waters. Writes
// both outputs only on Ok, and the grid's factors at the point too when factors is
// given.
Status ConvertToLatLong(double easting, double northing, Grid grid, Transform transform,
                        const Ostn15Grid* shifts, double& latitude, double& longitude,
                        GridFactors* factors = nullptr);

// The grid that Auto takes at a position: the Irish Grid in Ireland and its waters,
// else the National Grid.
Grid GridAt(double latitude, double longitude);

// What a refusal off the National Grid says of a position on another country's land:
// "in Ireland, where the Irish Grid holds", "in France"; empty elsewhere.
std::string ForeignLandDetail(double latitude, double longitude);

// As ForeignLandDetail, at a point of the National Grid (metres).
std::string ForeignLandDetailAt(double easting, double northing);

}  // namespace gridmere
