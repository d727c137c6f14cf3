// SPDX-License-Identifier: MIT
#include "geodesy/frames.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <span>

#include "geodesy/datum.h"
#include "geodesy/parameters.h"

namespace gridmere {

namespace {

// Source: the EPSG dataset (v13) as PROJ carries it. Every step is EPSG's
// "Time-dependent Position Vector transformation (geocentric)" (method 1053): on
// geocentric X, Y, Z on GRS80, each parameter at the date t is P + rate (t - epoch),
// then X' = T + (1 + s) R X with R the small-angle position-vector rotation
//   [ 1  -rz  ry ]
//   [ rz  1  -rx ]
//   [-ry  rx  1  ]
// (PROJ's +proj=helmert +convention=position_vector). A step used the other way negates
// all fourteen values, as EPSG does, which differs from the exact inverse by far less
// than a millimetre here. Units as published: translations mm, rotations
// milliarc-seconds, scale parts per billion, and their rates per year.
struct TimeHelmert {
  std::array<double, 7> values;  // tx ty tz (mm), rx ry rz (mas), s (ppb)
  std::array<double, 7> rates;   // the same per year
  double epoch;                  // the reference epoch (decimal year)
};

// EPSG:10586, ITRF2020 to ETRF2000 (also EPSG:11221's one step, ETRS89-IRE).
constexpr TimeHelmert kItrf2020ToEtrf2000{{53.8, 51.8, -82.2, 2.106, 12.74, -20.592, 2.25},
                                          {0.1, 0.0, -1.7, 0.081, 0.49, -0.792, 0.11},
                                          2015.0};
// EPSG:8405, ITRF2014 to ETRF2000.
constexpr TimeHelmert kItrf2014ToEtrf2000{{54.7, 52.2, -74.1, 1.701, 10.29, -16.632, 2.12},
                                          {0.1, 0.1, -1.9, 0.081, 0.49, -0.792, 0.11},
                                          2010.0};
// EPSG:9995, ITRF97 to ITRF2020: used reversed in the Great Britain chain.
constexpr TimeHelmert kItrf97ToItrf2020{
    {-6.5, 3.9, 77.9, 0.0, 0.0, -0.36, -3.98}, {-0.1, 0.6, 3.1, 0.0, 0.0, -0.02, -0.12}, 2015.0};
// EPSG:7939, ITRF97 to ETRF97: the plate's rotation alone after a fixed translation.
constexpr TimeHelmert kItrf97ToEtrf97{
    {41.0, 41.0, -49.0, 0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.2, 0.5, -0.65, 0.0}, 1989.0};
// EPSG:11010, ETRS89-GBR [OSNet v2009] to ETRF97, is three zero translations: no step.

struct Step {
  const TimeHelmert* helmert;
  bool reversed;
};

constexpr double kMasToRadians = kPi / (180.0 * 3600.0 * 1000.0);

Cartesian ApplyStep(Cartesian p, const Step& step, double epoch) {
  const TimeHelmert& h = *step.helmert;
  const double sign = step.reversed ? -1.0 : 1.0;
  std::array<double, 7> v{};
  for (std::size_t i = 0; i < v.size(); ++i) {
    v[i] = sign * (h.values[i] + h.rates[i] * (epoch - h.epoch));
  }
  const double tx = v[0] / 1000.0;
  const double ty = v[1] / 1000.0;
  const double tz = v[2] / 1000.0;
  const double rx = v[3] * kMasToRadians;
  const double ry = v[4] * kMasToRadians;
  const double rz = v[5] * kMasToRadians;
  const double m = 1.0 + v[6] / 1e9;
  return Cartesian{tx + m * ((p.x - rz * p.y) + ry * p.z), ty + m * ((rz * p.x + p.y) - rx * p.z),
                   tz + m * ((-ry * p.x + rx * p.y) + p.z)};
}

// Each frame's steps to ETRS89 in the chain's order: WGS84 is ITRF2020 (EPSG's null
// transformations, good to a centimetre); ITRF2014 reaches ITRF2020 through ETRF2000
// (EPSG:8405, then 10586 reversed), which is the IERS's ITRF2014 to ITRF2020.
std::span<const Step> StepsOf(Frame frame, FrameChain chain, std::array<Step, 5>& steps) {
  std::size_t n = 0;
  if (frame == Frame::Itrf2014) {
    steps[n++] = {&kItrf2014ToEtrf2000, false};
    if (chain == FrameChain::Ireland) {
      return {steps.data(), n};  // ETRS89-IRE is ETRF2000
    }
    steps[n++] = {&kItrf2020ToEtrf2000, true};
  }
  if (chain == FrameChain::Ireland) {
    steps[n++] = {&kItrf2020ToEtrf2000, false};
  } else {
    steps[n++] = {&kItrf97ToItrf2020, true};
    steps[n++] = {&kItrf97ToEtrf97, false};
  }
  return {steps.data(), n};
}

Cartesian ToCartesian(const GeodeticPoint& point) {
  const double a = kGrs80.semiMajorAxis;
  const double e2 = EccentricitySquared(kGrs80);
  const double phi = DegreesToRadians(point.latitude);
  const double lambda = DegreesToRadians(point.longitude);
  const double sinPhi = std::sin(phi);
  const double cosPhi = std::cos(phi);
  const double nu = a / std::sqrt(1.0 - std::pow(sinPhi, 2.0) * e2);
  return Cartesian{((nu + point.height) * cosPhi) * std::cos(lambda),
                   ((nu + point.height) * cosPhi) * std::sin(lambda),
                   ((1.0 - e2) * nu + point.height) * sinPhi};
}

// Geocentric to latitude, longitude and height on GRS80: the latitude iterated with the
// height until it settles (a few passes; bounded for inputs that are not numbers).
GeodeticPoint ToGeodetic(Cartesian c) {
  const double a = kGrs80.semiMajorAxis;
  const double e2 = EccentricitySquared(kGrs80);
  const double p = std::hypot(c.x, c.y);
  double phi = std::atan2(c.z, p * (1.0 - e2));
  for (int pass = 0; pass < 16; ++pass) {
    const double sinPhi = std::sin(phi);
    const double nu = a / std::sqrt(1.0 - std::pow(sinPhi, 2.0) * e2);
    const double height = p / std::cos(phi) - nu;
    const double next = std::atan2(c.z, p * (1.0 - e2 * (nu / (nu + height))));
    const bool settled = std::fabs(next - phi) < 1e-14;
    phi = next;
    if (settled) {
      break;
    }
  }
  const double sinPhi = std::sin(phi);
  const double nu = a / std::sqrt(1.0 - std::pow(sinPhi, 2.0) * e2);
  return GeodeticPoint{RadiansToDegrees(phi), RadiansToDegrees(std::atan2(c.y, c.x)),
                       p / std::cos(phi) - nu};
}

}  // namespace

GeodeticPoint TransformFrame(GeodeticPoint point, Frame frame, double epoch, FrameChain chain,
                             bool toEtrs89) {
  if (frame == Frame::Etrs89) {
    return point;
  }
  std::array<Step, 5> storage{};
  const std::span<const Step> steps = StepsOf(frame, chain, storage);
  Cartesian c = ToCartesian(point);
  if (toEtrs89) {
    for (const Step& step : steps) {
      c = ApplyStep(c, step, epoch);
    }
  } else {
    // The steps the other way, last first.
    for (std::size_t i = steps.size(); i-- > 0;) {
      c = ApplyStep(c, Step{steps[i].helmert, !steps[i].reversed}, epoch);
    }
  }
  return ToGeodetic(c);
}

}  // namespace gridmere
