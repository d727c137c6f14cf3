// SPDX-License-Identifier: MIT
// A Transverse Mercator grid's meridian convergence and point scale factor at a
// position: how far grid north turns from true north there, and how much the
// projection stretches a short distance.
#pragma once

#include "geodesy/parameters.h"

namespace gridmere {

// As GridFactorsAt below, on the grid kGrid at a position on its own datum; built for
// kIrishGrid and kIrishTransverseMercator.
template <const GridProjection& kGrid>
void GridFactorsOn(double latitudeDegrees, double longitudeDegrees, double& convergence,
                   double& scale);
extern template void GridFactorsOn<kIrishGrid>(double, double, double&, double&);
extern template void GridFactorsOn<kIrishTransverseMercator>(double, double, double&, double&);

// At the OSGB36 latitude and longitude (signed degrees, on or near the grid):
// convergence in degrees (the bearing of grid north clockwise from true north, positive
// east of 2 deg W) and the point scale factor (0.9996012717 on the central meridian).
// Good to a few nanoradians and parts in 1e12 over the grid.
void GridFactorsAt(double latitudeDegrees, double longitudeDegrees, double& convergence,
                   double& scale);

}  // namespace gridmere
