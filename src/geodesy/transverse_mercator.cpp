// SPDX-License-Identifier: MIT
#include "geodesy/transverse_mercator.h"

#include <cmath>

#include "geodesy/parameters.h"

namespace gridmere {

// Source: Ordnance Survey, "A guide to coordinate systems in Great Britain", Annex C
// (Transverse Mercator map projection formulae): C.1 from latitude and longitude to
// easting and northing, C.2 back. Its worked example is tests/geodesy's
// OrdnanceSurveyWorkedExample.
//
// Notation: a, b are the ellipsoid's axes (Airy 1830 for the National Grid), F0 the central scale
// factor, phi0/lambda0 the true origin, E0/N0 the false origin. Every power goes through std::pow,
// squares included, and each line is one double operation in the grouping written: changing the
// grouping changes the last bits of the results.

// OS guide, Annex C.1: the meridional arc M, the developed series in n with the
// four bracketed terms multiplied by b F0.
template <const GridProjection& kGrid>
double TransverseMercator<kGrid>::MeridionalArc(double phi) {
  const double a = kGrid.ellipsoid.semiMajorAxis;
  const double b = kGrid.ellipsoid.semiMinorAxis;
  const double n = (a - b) / (a + b);
  // The powers of n belong to the ellipsoid alone: raised on the first call, as
  // std::pow gives the same double for the same argument every time, and kept.
  static const double n2 = std::pow(n, 2.0);
  static const double n3 = std::pow(n, 3.0);
  const double delta = phi - kGrid.originLatitude;
  const double sigma = kGrid.originLatitude + phi;

  // 1 + n + 5/4 n^2 + 5/4 n^3
  const double ma = ((((1.25 * n3) + (1.25 * n2)) + n) + 1.0) * delta;
  // 3n + 3n^2 + 21/8 n^3
  const double mb = ((((2.625 * n3) + (3.0 * n2)) + (3.0 * n)) * std::cos(sigma)) * std::sin(delta);
  // 15/8 n^2 + 15/8 n^3
  const double mc = (((1.875 * n3) + (1.875 * n2)) * std::cos(sigma * 2.0)) * std::sin(delta * 2.0);
  // 35/24 n^3, 35/24 as the nearest double
  const double md = ((1.4583333333333333 * n3) * std::cos(sigma * 3.0)) * std::sin(delta * 3.0);

  return ((((ma - mb) + mc) - md) * kGrid.scaleFactor) * b;
}

// OS guide, Annex C.1: nu = a F0 (1 - e^2 sin^2 phi)^-0.5 and
// rho = a F0 (1 - e^2) (1 - e^2 sin^2 phi)^-1.5.
template <const GridProjection& kGrid>
Radii TransverseMercator<kGrid>::RadiiOfCurvature(double phi) {
  const double a = kGrid.ellipsoid.semiMajorAxis;
  const double e2 = EccentricitySquared(kGrid.ellipsoid);
  const double q = 1.0 - (std::pow(std::sin(phi), 2.0) * e2);
  const double nu = (std::pow(q, -0.5) * kGrid.scaleFactor) * a;
  const double rho = (((1.0 - e2) * std::pow(q, -1.5)) * kGrid.scaleFactor) * a;
  return Radii{nu, rho};
}

// OS guide, Annex C.1: eta^2 = nu/rho - 1, the terms I, II, III, IIIA, IV, V, VI and
// N = I + II dl^2 + III dl^4 + IIIA dl^6, E = E0 + IV dl + V dl^3 + VI dl^5.
template <const GridProjection& kGrid>
void TransverseMercator<kGrid>::LatLongToEastNorth(double latitudeDegrees, double longitudeDegrees,
                                                   double& easting, double& northing) {
  const double phi = DegreesToRadians(latitudeDegrees);
  const double lambda = DegreesToRadians(longitudeDegrees);

  const double s = std::sin(phi);
  const Radii radii = RadiiOfCurvature(phi);
  const double nu = radii.nu;
  const double k = nu / radii.rho;  // nu/rho, used again in term V
  const double eta2 = k - 1.0;
  const double m = MeridionalArc(phi);

  const double c = std::cos(phi);
  const double t = std::tan(phi);
  const double c3 = std::pow(c, 3.0);
  const double c5 = std::pow(c, 5.0);
  const double t2 = std::pow(t, 2.0);
  const double t4 = std::pow(t, 4.0);

  // Odd powers of a negative difference keep their sign (west of 2 deg W).
  const double dl = lambda - kGrid.originLongitude;
  const double dl2 = std::pow(dl, 2.0);
  const double dl3 = std::pow(dl, 3.0);
  const double dl4 = std::pow(dl, 4.0);
  const double dl5 = std::pow(dl, 5.0);
  const double dl6 = std::pow(dl, 6.0);

  // The series multiplies by the doubles nearest 1/24, 1/720, 1/6 and 1/120.
  const double termI = m + kGrid.falseNorthing;
  const double termII = ((c * s) * nu) * 0.5;
  const double termIII = (((((9.0 * eta2) + (5.0 - t2)) * c3) * s) * nu) * 0.041666666666666664;
  const double termIIIA = (((((61.0 - (58.0 * t2)) + t4) * c5) * s) * nu) * 0.001388888888888889;
  const double termIV = c * nu;
  const double termV = (((k - t2) * c3) * nu) * 0.16666666666666666;
  const double termVI =
      ((((((5.0 - (18.0 * t2)) + (14.0 * eta2)) + t4) - (58.0 * (t2 * eta2))) * c5) * nu) *
      0.008333333333333333;

  // Highest-order terms first, the origin term last.
  northing = (((termIII * dl4) + (termIIIA * dl6)) + (termII * dl2)) + termI;
  easting = (((termVI * dl5) + (termV * dl3)) + (termIV * dl)) + kGrid.falseEasting;
}

// OS guide, Annex C.2: phi' = (N - N0 - M) / (a F0) + phi', repeated until N - N0 - M
// is small (the guide stops at 0.01 mm; this loop at 1e-8 m).
template <const GridProjection& kGrid>
double TransverseMercator<kGrid>::FootpointLatitude(double northing, int* passes) {
  const double r = 1.0 / (kGrid.scaleFactor * kGrid.ellipsoid.semiMajorAxis);
  double d = northing - kGrid.falseNorthing;
  double phi = kGrid.originLatitude;
  int pass = 0;
  // The first pass applies the whole of N - N0 (the arc at phi0 is zero); each later
  // pass applies the residual of the newest estimate. A residual of exactly 1e-8 m
  // stops; a non-finite one never does, which is what the pass limit is for.
  while (pass < kMaxFootpointPasses) {
    ++pass;
    phi = (r * d) + phi;
    const double m = MeridionalArc(phi);
    d = (northing - kGrid.falseNorthing) - m;
    if (std::fabs(d) <= 1e-8) {
      break;
    }
  }
  if (passes != nullptr) {
    *passes = pass;
  }
  return phi;
}

// OS guide, Annex C.2: the terms VII, VIII, IX, X, XI, XII, XIIA at phi' and
// phi = phi' - VII dE^2 + VIII dE^4 - IX dE^6,
// lambda = lambda0 + X dE - XI dE^3 + XII dE^5 - XIIA dE^7.
template <const GridProjection& kGrid>
void TransverseMercator<kGrid>::EastNorthToLatLong(double easting, double northing,
                                                   double& latitudeDegrees,
                                                   double& longitudeDegrees) {
  const double phi1 = FootpointLatitude(northing);
  const Radii radii = RadiiOfCurvature(phi1);
  const double nu = radii.nu;
  const double rho = radii.rho;
  const double k = nu / rho;  // nu/rho, used again in term XI
  const double eta2 = k - 1.0;

  const double t = std::tan(phi1);
  const double t2 = std::pow(t, 2.0);
  const double t4 = std::pow(t, 4.0);
  const double t6 = std::pow(t, 6.0);
  const double nu3 = std::pow(nu, 3.0);
  const double nu5 = std::pow(nu, 5.0);
  const double nu7 = std::pow(nu, 7.0);
  const double sec = 1.0 / std::cos(phi1);

  const double de = easting - kGrid.falseEasting;
  const double de2 = std::pow(de, 2.0);
  const double de3 = std::pow(de, 3.0);
  const double de4 = std::pow(de, 4.0);
  const double de5 = std::pow(de, 5.0);
  const double de6 = std::pow(de, 6.0);
  const double de7 = std::pow(de, 7.0);

  // Unlike the forward series, these terms divide by their denominators.
  const double termVII = t / ((rho * nu) * 2.0);
  const double termVIII =
      (((((3.0 * t2) + eta2) + 5.0) - (9.0 * (t2 * eta2))) / ((nu3 * rho) * 24.0)) * t;
  const double termIX = ((((45.0 * t4) + (90.0 * t2)) + 61.0) / ((nu5 * rho) * 720.0)) * t;
  const double termX = sec / nu;
  const double termXI = (((2.0 * t2) + k) / (nu3 * 6.0)) * sec;
  const double termXII = ((((24.0 * t4) + (28.0 * t2)) + 5.0) / (nu5 * 120.0)) * sec;
  const double termXIIA =
      (((((720.0 * t6) + (1320.0 * t4)) + (662.0 * t2)) + 61.0) / (nu7 * 5040.0)) * sec;

  const double phi = ((phi1 - (termVII * de2)) + (termVIII * de4)) - (termIX * de6);
  latitudeDegrees = RadiansToDegrees(phi);
  const double lambda =
      ((((termX * de) + kGrid.originLongitude) - (termXI * de3)) + (termXII * de5)) -
      (termXIIA * de7);
  longitudeDegrees = RadiansToDegrees(lambda);
}

template struct TransverseMercator<kNationalGrid>;
template struct TransverseMercator<kNationalGridOnGrs80>;
template struct TransverseMercator<kIrishGrid>;
template struct TransverseMercator<kIrishTransverseMercator>;

double MeridionalArc(double latitudeRadians) {
  return TransverseMercator<kNationalGrid>::MeridionalArc(latitudeRadians);
}

Radii RadiiOfCurvature(double latitudeRadians) {
  return TransverseMercator<kNationalGrid>::RadiiOfCurvature(latitudeRadians);
}

void LatLongToEastNorth(double latitudeDegrees, double longitudeDegrees, double& easting,
                        double& northing) {
  TransverseMercator<kNationalGrid>::LatLongToEastNorth(latitudeDegrees, longitudeDegrees, easting,
                                                        northing);
}

double FootpointLatitude(double northing, int* passes) {
  return TransverseMercator<kNationalGrid>::FootpointLatitude(northing, passes);
}

void EastNorthToLatLong(double easting, double northing, double& latitudeDegrees,
                        double& longitudeDegrees) {
  TransverseMercator<kNationalGrid>::EastNorthToLatLong(easting, northing, latitudeDegrees,
                                                        longitudeDegrees);
}

}  // namespace gridmere
