// SPDX-License-Identifier: MIT
// The Transverse Mercator projection in the series form the Ordnance Survey publishes
// (forward terms I to VI, inverse terms VII to XIIA): the National Grid on Airy 1830,
// its constants on GRS80 for the ETRS89 grid coordinates that OSTN15 shifts, and the
// Irish Grid and ITM, whose 2.7 degrees either side of 8 deg W the series holds to well
// under a millimetre. Every double operation is evaluated in the grouping documented in
// the .cpp; the results are part of the program's contract bit for bit.
#pragma once

#include "geodesy/parameters.h"

namespace gridmere {

// Upper bound on passes of the footpoint iteration. Only a non-finite or absurdly
// large northing can reach it; grid northings converge within six passes.
inline constexpr int kMaxFootpointPasses = 64;

struct Radii {
  double nu;   // radius of curvature in the prime vertical, times F0 (metres)
  double rho;  // radius of curvature in the meridian, times F0 (metres)
};

// The projection on the grid kGrid: kNationalGrid, kNationalGridOnGrs80, kIrishGrid or
// kIrishTransverseMercator (the instantiations built). The grid is a compile-time
// constant, so each instantiation folds its constants exactly as a hand-written copy
// would. The free functions below are the National Grid's on Airy 1830.
template <const GridProjection& kGrid>
struct TransverseMercator {
  // As MeridionalArc, RadiiOfCurvature, ... below, on kGrid.
  static double MeridionalArc(double latitudeRadians);
  static Radii RadiiOfCurvature(double latitudeRadians);
  static void LatLongToEastNorth(double latitudeDegrees, double longitudeDegrees, double& easting,
                                 double& northing);
  static double FootpointLatitude(double northing, int* passes = nullptr);
  static void EastNorthToLatLong(double easting, double northing, double& latitudeDegrees,
                                 double& longitudeDegrees);
};

extern template struct TransverseMercator<kNationalGrid>;
extern template struct TransverseMercator<kNationalGridOnGrs80>;
extern template struct TransverseMercator<kIrishGrid>;
extern template struct TransverseMercator<kIrishTransverseMercator>;

// Meridional arc from phi0 to phi (radians), times F0, in metres; negative south of
// 49 deg N and exactly 0 at phi0.
double MeridionalArc(double latitudeRadians);

// nu and rho at latitude phi (radians), both scaled by F0.
Radii RadiiOfCurvature(double latitudeRadians);

// OSGB36 latitude/longitude (signed degrees, north and east positive) to National
// Grid easting and northing (metres). Finite for every latitude in [-90, 90] and
// longitude in [-180, 180]; meaningless far from the grid. Writes both outputs,
// northing first.
void LatLongToEastNorth(double latitudeDegrees, double longitudeDegrees, double& easting,
                        double& northing);

// Footpoint latitude (radians) of a northing (metres): the latitude whose meridional
// arc equals northing - N0, to 1e-8 m. Stops after kMaxFootpointPasses at the latest;
// when passes is given it receives the number of passes made.
double FootpointLatitude(double northing, int* passes = nullptr);

// National Grid easting and northing (metres) to OSGB36 latitude and longitude
// (signed degrees). Writes both outputs, latitude first. For a non-finite input the
// outputs are not finite.
void EastNorthToLatLong(double easting, double northing, double& latitudeDegrees,
                        double& longitudeDegrees);

}  // namespace gridmere
