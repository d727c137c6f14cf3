// SPDX-License-Identifier: MIT
// OSGM15, the Ordnance Survey's geoid model for Great Britain and Ireland: N, the height
// of the GRS80 ellipsoid above the local vertical datum, on three grids of latitude and
// longitude (data/osgm15/README.md): Great Britain's (ODN and the island datums, ODN
// Offshore), Northern Ireland's (Belfast) and the Republic's (Malin Head). A height above
// the datum is H = h - N, h the ETRS89 ellipsoidal height.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "geodesy/land.h"

namespace gridmere {

class Osgm15Grids {
 public:
  // Decodes packed bytes (little-endian, the file's layout). On failure (wrong size,
  // tag or dimensions) returns false and leaves the grids empty.
  bool Load(std::span<const std::uint8_t> bytes);

  bool empty() const { return grids_[0].values.empty(); }

  // N (metres) of datum's grid at an ETRS89 latitude and longitude (signed degrees),
  // bilinear between the four nodes around it. False, writing nothing, for
  // HeightDatum::None, outside the grid, where a node holds no value, or for NaN.
  bool Separation(HeightDatum datum, double latitude, double longitude, double& n) const;

 private:
  struct Grid {
    std::size_t cols = 0;
    std::size_t rows = 0;
    double west = 0.0;   // longitude of the first column's nodes
    double north = 0.0;  // latitude of the first row's nodes
    double lonStep = 0.0;
    double latStep = 0.0;
    std::vector<float> values;  // row by row from the north-west; NaN where none
  };
  std::array<Grid, 3> grids_;  // Great Britain, Belfast, Malin Head
};

// The datum of a height at an ETRS89 latitude and longitude, and H = h - N in it, h the
// ellipsoidal height. False, writing nothing, where no datum of OSGM15 holds or its grid
// has no value.
bool OrthometricHeight(const Osgm15Grids& grids, double latitude, double longitude,
                       double ellipsoidal, double& orthometric, HeightDatum& datum);

// The way back at a place: h = H + N, H above the datum that holds there.
bool EllipsoidalHeight(const Osgm15Grids& grids, double latitude, double longitude,
                       double orthometric, double& ellipsoidal, HeightDatum& datum);

// The program's grids: decoded on the first call, once (safe from any thread), from the
// data built into the program, or where none is built in from the bytes handed to
// ProvideOsgm15Data. Null when neither gives valid grids.
const Osgm15Grids* SharedOsgm15Grids();

// For a build without built-in data: decodes bytes (copied) as the program's grids.
// False when they are not packed grids, or when the program's grids are already in use.
bool ProvideOsgm15Data(std::span<const std::uint8_t> bytes);

}  // namespace gridmere
