// SPDX-License-Identifier: MIT
// The fixed numbers of the geodetic engine: the two ellipsoids, the National Grid's
// Transverse Mercator constants, the WGS84 -> OSGB36 Helmert parameters, and the one
// value of pi through which every angle passes between degrees and radians.
//
// Every constant is the exact double the conversions are defined with. Several of
// them differ from the "rounder" value in the last bits on purpose; do not recompute
// them from a formula.
#pragma once

namespace gridmere {

// A reference ellipsoid by its two axes only; e^2 and n are derived where used.
struct Ellipsoid {
  double semiMajorAxis;  // a, equatorial radius (metres)
  double semiMinorAxis;  // b, polar radius (metres)
};

// A seven-parameter Helmert transformation in the Ordnance Survey's published form.
struct HelmertParameters {
  double tx;     // translation along X (metres)
  double ty;     // translation along Y (metres)
  double tz;     // translation along Z (metres)
  double scale;  // scale change; the multiplier applied is 1 + scale
  double rx;     // rotation about X (radians)
  double ry;     // rotation about Y (radians)
  double rz;     // rotation about Z (radians)
};

// The double nearest to 3.14159265358979: seven units in the last place below the
// double nearest to pi. Every degree/radian conversion uses it, never a library pi.
inline constexpr double kPi = 3.14159265358979;

// Airy 1830: OSGB36 and the National Grid. b is 6356256.910 m as written.
inline constexpr Ellipsoid kAiry1830{6377563.396, 6356256.91};
// GRS80, the ellipsoid taken for WGS84.
inline constexpr Ellipsoid kGrs80{6378137.0, 6356752.3141};

// National Grid projection.
inline constexpr double kCentralScaleFactor = 0.9996012717;  // F0
inline constexpr double kFalseEasting = 400000.0;            // E0, metres
inline constexpr double kFalseNorthing = -100000.0;          // N0, metres
// phi0 = 49 deg N. The factor is 49 * 0.005555555555555556 as a double product, one
// unit in the last place above the double nearest 49/180; it makes phi0 equal
// DegreesToRadians(49.0) bit for bit.
inline constexpr double kTrueOriginLatitude = kPi * 0.27222222222222225;
// lambda0 = 2 deg W; the factor is -2/180 as a double.
inline constexpr double kTrueOriginLongitude = kPi * -0.011111111111111112;

// A Transverse Mercator grid: its ellipsoid, central scale factor, true origin and the
// grid coordinates of the true origin.
struct GridProjection {
  Ellipsoid ellipsoid;
  double scaleFactor;      // F0
  double originLatitude;   // phi0 (radians)
  double originLongitude;  // lambda0 (radians)
  double falseEasting;     // E0 (metres)
  double falseNorthing;    // N0 (metres)
};

// The National Grid on Airy 1830, and the same constants on GRS80: the ETRS89 grid
// coordinates that OSTN15's shifts are given at.
inline constexpr GridProjection kNationalGrid{kAiry1830,           kCentralScaleFactor,
                                              kTrueOriginLatitude, kTrueOriginLongitude,
                                              kFalseEasting,       kFalseNorthing};
inline constexpr GridProjection kNationalGridOnGrs80{
    kGrs80,        kCentralScaleFactor, kTrueOriginLatitude, kTrueOriginLongitude,
    kFalseEasting, kFalseNorthing};

// WGS84 -> OSGB36. Each rotation is kPi times (arc-seconds / 3600 / 180) evaluated
// in doubles: -0.1502", -0.2470" and -0.8421".
inline constexpr HelmertParameters kHelmertWgs84ToOsgb36{
    -446.448,                       // tx
    125.157,                        // ty
    -542.06,                        // tz
    2.04894e-05,                    // scale
    kPi * -2.3179012345679013e-07,  // rx
    kPi * -3.8117283950617285e-07,  // ry
    kPi * -1.299537037037037e-06,   // rz
};

// 1/180 as the nearest double.
inline constexpr double kOneOver180 = 0.005555555555555556;

// Degrees to radians as (degrees * kPi) * (1/180), two roundings in that order. Inline,
// so that a hot loop pays no call: the doubles are the same either way.
constexpr double DegreesToRadians(double degrees) { return (degrees * kPi) * kOneOver180; }

// Radians to degrees as (radians / kPi) * 180, two roundings in that order.
// RadiansToDegrees(kTrueOriginLatitude) is the double just above 49.0.
constexpr double RadiansToDegrees(double radians) { return (radians / kPi) * 180.0; }

// First eccentricity squared, (a*a - b*b) / (a*a): folded to its double at compile
// time for the program's ellipsoids, each operation rounded as at run time.
constexpr double EccentricitySquared(const Ellipsoid& ellipsoid) {
  const double a = ellipsoid.semiMajorAxis;
  const double b = ellipsoid.semiMinorAxis;
  return (a * a - b * b) / (a * a);
}

// Airy Modified 1849: TM75 and the Irish Grid. a = 6377340.189 m with 1/f = 299.3249646;
// b is a - a/f as a double.
inline constexpr Ellipsoid kAiryModified{6377340.189, 6356034.447938534};

// The Irish Grid (EPSG:29903): true origin 53.5 deg N 8 deg W, F0 1.000035, the true
// origin at 200 km east and 250 km north.
inline constexpr GridProjection kIrishGrid{kAiryModified,          1.000035, DegreesToRadians(53.5),
                                           DegreesToRadians(-8.0), 200000.0, 250000.0};

// Irish Transverse Mercator (EPSG:2157) on GRS80: the same true origin, F0 0.99982, the
// true origin at 600 km east and 750 km north.
inline constexpr GridProjection kIrishTransverseMercator{
    kGrs80, 0.99982, DegreesToRadians(53.5), DegreesToRadians(-8.0), 600000.0, 750000.0};

// ETRS89 -> TM75 (EPSG:1953, about 1 m): the seven parameters published for TM75 ->
// ETRS89, position vector rotations of -1.042", -0.214" and -0.631" and 8.15 ppm, applied
// inverted. Rotations are arc-seconds / 3600 as kPi times (that / 180), in doubles.
inline constexpr HelmertParameters kHelmertTm75ToEtrs89{
    482.5,                              // tx
    -130.6,                             // ty
    564.6,                              // tz
    8.15e-06,                           // scale
    DegreesToRadians(-1.042 / 3600.0),  // rx
    DegreesToRadians(-0.214 / 3600.0),  // ry
    DegreesToRadians(-0.631 / 3600.0),  // rz
};

}  // namespace gridmere
