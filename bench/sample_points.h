// SPDX-License-Identifier: MIT
// The inputs of the conversion benchmarks: a fixed pseudo-random spread of positions
// over Great Britain and every form of them the conversions take, each computed once
// by the conversions themselves.
#pragma once

#include <cstddef>
#include <vector>

#include "form/form_fields.h"

namespace gridmere::bench {

// A power of two, so that a benchmark can cycle through the samples with a mask.
inline constexpr std::size_t kSampleCount = 4096;

struct SamplePoint {
  double wgs84Latitude;  // signed degrees
  double wgs84Longitude;
  double osgb36Latitude;  // the WGS84 position moved to OSGB36
  double osgb36Longitude;
  double easting;  // the OSGB36 position projected (metres)
  double northing;
  int toOsgb36Passes;        // datum iteration passes, WGS84 -> OSGB36
  int toWgs84Passes;         // datum iteration passes, OSGB36 -> WGS84
  int footpointPasses;       // footpoint iteration passes for northing
  double gridDigitsLength;   // characters of each grid digit text (5)
  FormFields latLongFields;  // the WGS84 position in every lat/long field
  FormFields gridRefFields;  // its ten-figure grid reference
};

// kSampleCount points, uniform in 49.9..60.9 N, 8.0 W..1.9 E (WGS84), the same on
// every run.
const std::vector<SamplePoint>& SamplePoints();

}  // namespace gridmere::bench
