// Datum transformation between WGS84 (GRS80 ellipsoid) and OSGB36 (Airy 1830) by way
// of earth-centred cartesian coordinates at height zero and the seven-parameter
// Helmert transformation.
#pragma once

namespace gridmere {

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

}  // namespace gridmere
