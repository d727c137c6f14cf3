// SPDX-License-Identifier: MIT
// The projection the page's coastline is drawn in, for the build step that makes it
// (build_coastline.mjs, run by node): WGS84 positions onto the National Grid through
// the program's own Helmert transformation and transverse Mercator, with no bounds,
// so that land across the grid's edge projects too and can be cut at the edge.
#include <cstdint>

#include "geodesy/datum.h"
#include "geodesy/transverse_mercator.h"

extern "C" {

// Replaces count pairs (latitude, longitude) in signed WGS84 degrees at points with
// their (easting, northing) in metres.
void gridmere_project(double* points, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    double& first = points[2 * i];
    double& second = points[2 * i + 1];
    double latitude = first;
    double longitude = second;
    gridmere::TransformDatum(latitude, longitude, true);
    gridmere::LatLongToEastNorth(latitude, longitude, first, second);
  }
}

}  // extern "C"
