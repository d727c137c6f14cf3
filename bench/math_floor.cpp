// SPDX-License-Identifier: MIT
#include "math_floor.h"

#include <cmath>

namespace gridmere::bench {

namespace {

// Sizes of the real arguments, so that each call takes the path it takes in the
// conversion: radians near the latitudes of Britain, squares of sines scaled by an
// eccentricity, radii of some 6.4e6 m.
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kEccentricitySquared = 0.0066705397616;
constexpr double kOriginLatitude = 0.8552113334772214;     // 49 deg N
constexpr double kOriginLongitude = -0.03490658503988659;  // 2 deg W
constexpr double kRadius = 6375020.48;
constexpr double kMetresToRadians = 1.5689e-7;

// The three sin and three cos of one meridional arc at latitude phi.
double ArcCalls(double phi) {
  const double delta = phi - kOriginLatitude;
  const double sigma = phi + kOriginLatitude;
  return ((std::cos(sigma) * std::sin(delta)) + (std::cos(sigma * 2.0) * std::sin(delta * 2.0))) +
         (std::cos(sigma * 3.0) * std::sin(delta * 3.0));
}

// The three pow of one RadiiOfCurvature: the square of the sine, q^-0.5 and q^-1.5.
// Writes nu-sized value for the callers that raise it further.
double RadiiCalls(double sinPhi, double& nu) {
  const double q = 1.0 - std::pow(sinPhi, 2.0) * kEccentricitySquared;
  nu = std::pow(q, -0.5) * kRadius;
  return std::pow(q, -1.5) + nu;
}

}  // namespace

double FloorTransformDatum(double latitudeDegrees, double longitudeDegrees, int passes) {
  // The calls depend on each other as in the conversion: the first sqrt and the
  // cartesian p feed the first estimate, and each pass feeds the next through its
  // sin, sqrt and atan2. The iteration's fixed point lies next to phi, so every pass
  // works on a latitude of Britain.
  const double phi = latitudeDegrees * kRadiansPerDegree;
  const double lambda = longitudeDegrees * kRadiansPerDegree;
  const double sinPhi = std::sin(phi);
  const double root = std::sqrt(1.0 - std::pow(sinPhi, 2.0) * kEccentricitySquared);
  const double cosLambda = std::cos(lambda);
  const double cosPhi = std::cos(phi);
  const double sinLambda = std::sin(lambda);
  const double longitude = std::atan2(sinLambda, cosLambda);
  const double p = std::sqrt(cosPhi * cosLambda);
  double estimate = std::atan2(sinPhi * root, p);
  for (int pass = 0; pass < passes; ++pass) {
    const double sinEstimate = std::sin(estimate);
    const double rootEstimate = std::sqrt(1.0 - std::pow(sinEstimate, 2.0) * kEccentricitySquared);
    estimate = std::atan2(sinEstimate, cosPhi * rootEstimate);
  }
  return longitude + estimate;
}

double FloorLatLongToEastNorth(double latitudeDegrees, double longitudeDegrees) {
  const double phi = latitudeDegrees * kRadiansPerDegree;
  const double lambda = longitudeDegrees * kRadiansPerDegree;
  const double s = std::sin(phi);
  double nu = 0.0;
  double sum = RadiiCalls(std::sin(phi), nu);
  sum += ArcCalls(phi);
  const double c = std::cos(phi);
  const double t = std::tan(phi);
  sum += ((std::pow(c, 3.0) + std::pow(c, 5.0)) + std::pow(t, 2.0)) + std::pow(t, 4.0);
  const double dl = lambda - kOriginLongitude;
  sum += (((std::pow(dl, 2.0) + std::pow(dl, 3.0)) + std::pow(dl, 4.0)) + std::pow(dl, 5.0)) +
         std::pow(dl, 6.0);
  return sum + s;
}

double FloorEastNorthToLatLong(double easting, double northing, int footpointPasses) {
  // Each pass moves the latitude by a residual that depends on the pass before, as
  // the footpoint iteration does.
  double residual = northing + 100000.0;
  double phi = kOriginLatitude;
  for (int pass = 0; pass < footpointPasses; ++pass) {
    phi = (kMetresToRadians * residual) + phi;
    residual = ArcCalls(phi) * 1e-3;
  }
  double nu = 0.0;
  double sum = RadiiCalls(std::sin(phi), nu);
  const double t = std::tan(phi);
  sum += (std::pow(t, 2.0) + std::pow(t, 4.0)) + std::pow(t, 6.0);
  sum += (std::pow(nu, 3.0) + std::pow(nu, 5.0)) + std::pow(nu, 7.0);
  sum += std::cos(phi);
  const double de = easting - 400000.0;
  sum += ((((std::pow(de, 2.0) + std::pow(de, 3.0)) + std::pow(de, 4.0)) + std::pow(de, 5.0)) +
          std::pow(de, 6.0)) +
         std::pow(de, 7.0);
  return sum + phi;
}

double FloorGridDigits(double digitsLength) { return std::pow(10.0, 5.0 - digitsLength); }

}  // namespace gridmere::bench
