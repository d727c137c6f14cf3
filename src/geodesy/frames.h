// SPDX-License-Identifier: MIT
// From a GNSS fix at its date to ETRS89: the time-dependent Helmert chains that take a
// position in ITRF2020 or ITRF2014 (and WGS84, taken as ITRF2020) at an epoch to the
// ETRS89 realisation that OSTN15 (Great Britain's, OS Net v2009) or ITM (Ireland's,
// ETRF2000) is defined on, and back.
#pragma once

#include "gridmere/types.hpp"

namespace gridmere {

// Whose ETRS89 a position is taken to: the chain of the country it lies in.
enum class FrameChain {
  GreatBritain,  // EPSG:11066, ITRF2020 to ETRS89-GBR [OSNet v2009]
  Ireland,       // EPSG:11221, ITRF2020 to ETRS89-IRE [ETRF2000]
};

// A position with its ellipsoidal height (GRS80, metres; 0 for a position without one).
struct GeodeticPoint {
  double latitude = 0.0;   // degrees
  double longitude = 0.0;  // degrees
  double height = 0.0;     // metres
};

// point in frame at epoch (a decimal year) to ETRS89 through chain, or back when
// toEtrs89 is false. Frame::Etrs89 leaves it as it is.
GeodeticPoint TransformFrame(GeodeticPoint point, Frame frame, double epoch, FrameChain chain,
                             bool toEtrs89);

}  // namespace gridmere
