// SPDX-License-Identifier: MIT
// Ireland's two grids from ETRS89 latitude and longitude: Irish Transverse Mercator
// (EPSG:2157, on ETRS89 itself) and the Irish Grid (EPSG:29903, on TM75, reached by the
// seven parameters of EPSG:1953).
#pragma once

namespace gridmere {

// ETRS89 latitude/longitude (signed degrees) to ITM easting/northing (metres), and
// back. Exact up to the series' sub-millimetre truncation. Writes both outputs.
void Etrs89ToItm(double latitude, double longitude, double& easting, double& northing);
void ItmToEtrs89(double easting, double northing, double& latitude, double& longitude);

// ETRS89 latitude/longitude (signed degrees) to Irish Grid easting/northing (metres),
// and back, by way of TM75 (about 1 m, the Helmert set's accuracy). Writes both.
void Etrs89ToIrishGrid(double latitude, double longitude, double& easting, double& northing);
void IrishGridToEtrs89(double easting, double northing, double& latitude, double& longitude);

// The grid's meridian convergence (degrees) and point scale factor at an ETRS89
// position, as GridFactorsAt gives the National Grid's.
void ItmFactorsAt(double latitude, double longitude, double& convergence, double& scale);
void IrishGridFactorsAt(double latitude, double longitude, double& convergence, double& scale);

}  // namespace gridmere
