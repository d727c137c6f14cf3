// SPDX-License-Identifier: MIT
// Datum transformations by way of earth-centred cartesian coordinates at height zero
// and a seven-parameter Helmert transformation: between WGS84 (GRS80 ellipsoid) and
// OSGB36 (Airy 1830), and between ETRS89 (GRS80) and TM75 (Airy Modified).
#pragma once

#include "geodesy/parameters.h"

namespace gridmere {

struct Cartesian {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// Upper bound on passes of the geodetic-latitude iteration. Finite inputs in range
// converge within five passes; only a non-finite input can reach it.
inline constexpr int kMaxDatumPasses = 64;

// Moves one position (signed degrees, north and east positive) from WGS84 to OSGB36
// when toOsgb36 is true, else from OSGB36 to WGS84, writing the result over both
// values. The reverse direction negates all seven parameters, which approximates the
// inverse: a round trip returns within millimetres, not bit for bit. The output
// longitude lies in the range of atan2 in degrees. When passes is given it receives
// the number of passes of the latitude iteration.
void TransformDatum(double& latitudeDegrees, double& longitudeDegrees, bool toOsgb36,
                    int* passes = nullptr);

// Latitude and longitude (radians) at height zero on ellipsoid to earth-centred
// cartesian coordinates (metres).
Cartesian GeodeticToCartesian(const Ellipsoid& ellipsoid, double phi, double lambda);

// Earth-centred cartesian coordinates (metres) to latitude and longitude (degrees) on
// ellipsoid, the height dropped; passes as TransformDatum's.
void CartesianToGeodetic(const Ellipsoid& ellipsoid, Cartesian point, double& latitudeDegrees,
                         double& longitudeDegrees, int* passes = nullptr);

// ETRS89 latitude/longitude (signed degrees) to TM75 when toTm75 is true, else back,
// writing over both values: kHelmertTm75ToEtrs89 as a position vector transformation,
// inverted exactly (the translation removed, divided by the scale, the rotation matrix
// transposed) towards TM75. Good to about a metre, as the parameters are.
void TransformIrishDatum(double& latitudeDegrees, double& longitudeDegrees, bool toTm75);

}  // namespace gridmere
