// SPDX-License-Identifier: MIT
#include "geodesy/grid_factors.h"

#include <array>
#include <cmath>

#include "geodesy/parameters.h"

namespace gridmere {

namespace {

// Krueger's series to n^6 for the projection from the conformal sphere: the
// coefficients alpha_1 .. alpha_6 and the rectifying radius over a, A/a. Source: C. F. F.
// Karney, "Transverse Mercator with an accuracy of a few nanometers", J. Geodesy 85
// (2011), eqs. (14) and (35).
struct KruegerSeries {
  std::array<double, 6> alpha;
  double rectifyingRadiusRatio;
};

KruegerSeries SeriesOf(double n) {
  const double n2 = std::pow(n, 2.0);
  const double n3 = std::pow(n, 3.0);
  const double n4 = std::pow(n, 4.0);
  const double n5 = std::pow(n, 5.0);
  const double n6 = std::pow(n, 6.0);
  KruegerSeries series{};
  series.alpha[0] =
      n / 2 - 2 * n2 / 3 + 5 * n3 / 16 + 41 * n4 / 180 - 127 * n5 / 288 + 7891 * n6 / 37800;
  series.alpha[1] =
      13 * n2 / 48 - 3 * n3 / 5 + 557 * n4 / 1440 + 281 * n5 / 630 - 1983433 * n6 / 1935360;
  series.alpha[2] = 61 * n3 / 240 - 103 * n4 / 140 + 15061 * n5 / 26880 + 167603 * n6 / 181440;
  series.alpha[3] = 49561 * n4 / 161280 - 179 * n5 / 168 + 6601661 * n6 / 7257600;
  series.alpha[4] = 34729 * n5 / 80640 - 3418889 * n6 / 1995840;
  series.alpha[5] = 212378941 * n6 / 319334400;
  series.rectifyingRadiusRatio = (1 + n2 / 4 + n4 / 64 + n6 / 256) / (1 + n);
  return series;
}

}  // namespace

// Karney (2011), section 4: the conformal latitude tau' (eqs. 7-9), the Gauss-Schreiber
// coordinates xi', eta' (eq. 10); the convergence and scale of the sphere (eqs. 11-12)
// corrected by the series' derivative p + i q (eqs. 13 and 15-16).
template <const GridProjection& kGrid>
void GridFactorsOn(double latitudeDegrees, double longitudeDegrees, double& convergence,
                   double& scale) {
  const double a = kGrid.ellipsoid.semiMajorAxis;
  const double b = kGrid.ellipsoid.semiMinorAxis;
  static const KruegerSeries kSeries = SeriesOf((a - b) / (a + b));
  const double e2 = EccentricitySquared(kGrid.ellipsoid);
  const double e = std::sqrt(e2);

  const double phi = DegreesToRadians(latitudeDegrees);
  const double lambda = DegreesToRadians(longitudeDegrees) - kGrid.originLongitude;
  const double tau = std::tan(phi);
  const double sinPhi = std::sin(phi);
  const double sigma = std::sinh(e * std::atanh(e * sinPhi));
  const double tauPrime = tau * std::hypot(1.0, sigma) - sigma * std::hypot(1.0, tau);
  const double cosLambda = std::cos(lambda);
  const double sinLambda = std::sin(lambda);
  const double xiPrime = std::atan2(tauPrime, cosLambda);
  const double etaPrime = std::asinh(sinLambda / std::hypot(tauPrime, cosLambda));

  double p = 1.0;
  double q = 0.0;
  for (int j = 1; j <= 6; ++j) {
    const double twoJ = 2.0 * j;
    const double term = twoJ * kSeries.alpha[static_cast<std::size_t>(j - 1)];
    p += term * std::cos(twoJ * xiPrime) * std::cosh(twoJ * etaPrime);
    q += term * std::sin(twoJ * xiPrime) * std::sinh(twoJ * etaPrime);
  }

  const double sphereConvergence =
      std::atan2(tauPrime * sinLambda, std::hypot(1.0, tauPrime) * cosLambda);
  convergence = RadiansToDegrees(sphereConvergence + std::atan2(q, p));
  const double sphereScale = std::sqrt(1.0 - e2 * std::pow(sinPhi, 2.0)) * std::hypot(1.0, tau) /
                             std::hypot(tauPrime, cosLambda);
  scale = kGrid.scaleFactor * kSeries.rectifyingRadiusRatio * std::hypot(p, q) * sphereScale;
}

template void GridFactorsOn<kIrishGrid>(double, double, double&, double&);
template void GridFactorsOn<kIrishTransverseMercator>(double, double, double&, double&);

void GridFactorsAt(double latitudeDegrees, double longitudeDegrees, double& convergence,
                   double& scale) {
  GridFactorsOn<kNationalGrid>(latitudeDegrees, longitudeDegrees, convergence, scale);
}

}  // namespace gridmere
