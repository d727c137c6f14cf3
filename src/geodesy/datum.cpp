// SPDX-License-Identifier: MIT
#include "geodesy/datum.h"

#include <cmath>

#include "geodesy/parameters.h"

namespace gridmere {

namespace {

HelmertParameters Negated(const HelmertParameters& h) {
  return HelmertParameters{-h.tx, -h.ty, -h.tz, -h.scale, -h.rx, -h.ry, -h.rz};
}

}  // namespace

Cartesian GeodeticToCartesian(const Ellipsoid& ellipsoid, double phi, double lambda) {
  // Ordnance Survey, "A guide to coordinate systems in Great Britain" (OS guide),
  // Annex B.1, with nu = a (1 - e^2 sin^2 phi)^-0.5, X = nu cos phi cos lambda,
  // Y = nu cos phi sin lambda, Z = (1 - e^2) nu sin phi.
  const double a = ellipsoid.semiMajorAxis;
  const double e2 = EccentricitySquared(ellipsoid);
  const double sinPhi = std::sin(phi);
  const double cosPhi = std::cos(phi);
  const double nu = a / std::sqrt(1.0 - std::pow(sinPhi, 2.0) * e2);
  return Cartesian{(std::cos(lambda) * cosPhi) * nu, (std::sin(lambda) * cosPhi) * nu,
                   ((1.0 - e2) * nu) * sinPhi};
}

void CartesianToGeodetic(const Ellipsoid& ellipsoid, Cartesian point, double& latitudeDegrees,
                         double& longitudeDegrees, int* passes) {
  // OS guide Annex B.2: lambda = atan(Y/X), p = sqrt(X^2 + Y^2), phi = atan(Z / (p (1 -
  // e^2))) to start, then phi = atan((Z + e^2 nu sin phi) / p) until it settles.
  const double a = ellipsoid.semiMajorAxis;
  const double e2 = EccentricitySquared(ellipsoid);
  longitudeDegrees = RadiansToDegrees(std::atan2(point.y, point.x));

  const double p = std::sqrt(point.y * point.y + point.x * point.x);
  double estimate = std::atan2(point.z, (1.0 - e2) * p);
  int pass = 0;
  // Fixed-point iteration on the latitude; the new estimate is the old one plus the
  // change. A change of exactly 1e-15 rad stops.
  while (pass < kMaxDatumPasses) {
    ++pass;
    const double sinEstimate = std::sin(estimate);
    const double nu = a / std::sqrt(1.0 - std::pow(sinEstimate, 2.0) * e2);
    const double candidate = std::atan2((nu * sinEstimate) * e2 + point.z, p);
    const double change = candidate - estimate;
    estimate = change + estimate;
    if (std::fabs(change) <= 1e-15) {
      break;
    }
  }
  if (passes != nullptr) {
    *passes = pass;
  }
  latitudeDegrees = RadiansToDegrees(estimate);
}

void TransformDatum(double& latitudeDegrees, double& longitudeDegrees, bool toOsgb36, int* passes) {
  const Ellipsoid& source = toOsgb36 ? kGrs80 : kAiry1830;
  const Ellipsoid& target = toOsgb36 ? kAiry1830 : kGrs80;
  const HelmertParameters h = toOsgb36 ? kHelmertWgs84ToOsgb36 : Negated(kHelmertWgs84ToOsgb36);

  const Cartesian c = GeodeticToCartesian(source, DegreesToRadians(latitudeDegrees),
                                          DegreesToRadians(longitudeDegrees));
  const double x = c.x;
  const double y = c.y;
  const double z = c.z;

  // Helmert datum transformation, OS guide section 6 (the seven-parameter
  // transformation in matrix form), small-angle rotation matrix in the OS convention
  // (position vector rotation): X' = tx + m X - rz Y + ry Z, Y' = ty + rz X + m Y - rx Z,
  // Z' = tz - ry X + rx Y + m Z, with m = 1 + scale.
  const double m = h.scale + 1.0;
  const double x2 = ((x * m + h.tx) - y * h.rz) + z * h.ry;
  const double y2 = ((m * y + x * h.rz) + h.ty) - z * h.rx;
  const double z2 = ((h.tz - x * h.ry) + m * z) + y * h.rx;

  CartesianToGeodetic(target, Cartesian{x2, y2, z2}, latitudeDegrees, longitudeDegrees, passes);
}

void TransformIrishDatum(double& latitudeDegrees, double& longitudeDegrees, bool toTm75) {
  const HelmertParameters& h = kHelmertTm75ToEtrs89;
  const double m = h.scale + 1.0;
  const Ellipsoid& source = toTm75 ? kGrs80 : kAiryModified;
  const Cartesian c = GeodeticToCartesian(source, DegreesToRadians(latitudeDegrees),
                                          DegreesToRadians(longitudeDegrees));
  // Position vector rotation, as PROJ's helmert and EPSG's method 9606 define it:
  // X' = T + m R X with R = [1 -rz ry; rz 1 -rx; -ry rx 1] (the same signs as the OS
  // set above). Read as coordinate frame rotations, the same numbers would move
  // Dublin by tens of metres. Towards TM75 the inverse: X = R^T (X' - T) / m.
  Cartesian out;
  if (toTm75) {
    const double x = (c.x - h.tx) / m;
    const double y = (c.y - h.ty) / m;
    const double z = (c.z - h.tz) / m;
    out =
        Cartesian{(x + y * h.rz) - z * h.ry, (y - x * h.rz) + z * h.rx, (z + x * h.ry) - y * h.rx};
  } else {
    out = Cartesian{((c.x - c.y * h.rz) + c.z * h.ry) * m + h.tx,
                    ((c.y + c.x * h.rz) - c.z * h.rx) * m + h.ty,
                    ((c.z - c.x * h.ry) + c.y * h.rx) * m + h.tz};
  }
  CartesianToGeodetic(toTm75 ? kAiryModified : kGrs80, out, latitudeDegrees, longitudeDegrees);
}

}  // namespace gridmere
