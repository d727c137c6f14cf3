// SPDX-License-Identifier: MIT
#include "geodesy/irish_grids.h"

#include "geodesy/datum.h"
#include "geodesy/grid_factors.h"
#include "geodesy/transverse_mercator.h"

namespace gridmere {

// ITM lies on ETRS89 itself, so this pair only projects, with no datum step as the Irish Grid pair
// below has.
void Etrs89ToItm(double latitude, double longitude, double& easting, double& northing) {
  TransverseMercator<kIrishTransverseMercator>::LatLongToEastNorth(latitude, longitude, easting,
                                                                   northing);
}

void ItmToEtrs89(double easting, double northing, double& latitude, double& longitude) {
  TransverseMercator<kIrishTransverseMercator>::EastNorthToLatLong(easting, northing, latitude,
                                                                   longitude);
}

void Etrs89ToIrishGrid(double latitude, double longitude, double& easting, double& northing) {
  // Rewrites latitude and longitude in place as TM75 before the projection, which expects that
  // datum. Both are by-value parameters, so the caller's position stays as it was.
  TransformIrishDatum(latitude, longitude, true);
  TransverseMercator<kIrishGrid>::LatLongToEastNorth(latitude, longitude, easting, northing);
}

void IrishGridToEtrs89(double easting, double northing, double& latitude, double& longitude) {
  // The outputs hold the TM75 position until the next call moves them to ETRS89, so the two steps
  // cannot be swapped.
  TransverseMercator<kIrishGrid>::EastNorthToLatLong(easting, northing, latitude, longitude);
  TransformIrishDatum(latitude, longitude, false);
}

void ItmFactorsAt(double latitude, double longitude, double& convergence, double& scale) {
  GridFactorsOn<kIrishTransverseMercator>(latitude, longitude, convergence, scale);
}

void IrishGridFactorsAt(double latitude, double longitude, double& convergence, double& scale) {
  // GridFactorsOn takes a position on the grid's own datum, hence the move to TM75 first.
  TransformIrishDatum(latitude, longitude, true);
  GridFactorsOn<kIrishGrid>(latitude, longitude, convergence, scale);
}

}  // namespace gridmere
