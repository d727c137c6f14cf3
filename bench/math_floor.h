// SPDX-License-Identifier: MIT
// The floor of each conversion: the same library math calls, in the same number and
// kind and on arguments of the same size, with only trivial arithmetic between them.
// A conversion's time divided by its floor's is what its own arithmetic and structure
// cost on top of the math it cannot avoid. Every function returns a value that
// depends on every call, so that none of them can be dropped.
#pragma once

namespace gridmere::bench {

// TransformDatum: sin, cos, sqrt and atan2 before the iteration, then per pass one
// sin, one square through pow, one sqrt and one atan2; passes as the real call makes
// for this position.
double FloorTransformDatum(double latitudeDegrees, double longitudeDegrees, int passes);

// LatLongToEastNorth: five sin, four cos, one tan and twelve pow (three of them
// squares) for one position (OSGB36 degrees).
double FloorLatLongToEastNorth(double latitudeDegrees, double longitudeDegrees);

// EastNorthToLatLong: per footpoint pass three sin and three cos, then one sin, one
// cos, one tan and fifteen pow (three of them squares).
double FloorEastNorthToLatLong(double easting, double northing, int footpointPasses);

// GridRefToEastNorth's reading of one digit text of digitsLength characters: one pow.
double FloorGridDigits(double digitsLength);

}  // namespace gridmere::bench
