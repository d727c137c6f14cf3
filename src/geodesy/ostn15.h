// SPDX-License-Identifier: MIT
// OSTN15, the Ordnance Survey's transformation between ETRS89 and the National Grid
// on OSGB36: ETRS89 latitude and longitude projected on GRS80 with the National
// Grid's constants, then shifted by the bilinear interpolation of a kilometre grid of
// easting and northing shifts over 0-700 km east, 0-1250 km north.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace gridmere {

// Upper bound on passes of the OSGB36 -> ETRS89 iteration. Points on the grid settle
// in two or three passes.
inline constexpr int kMaxOstn15Passes = 16;

// The grid of shifts, decoded from its packed form (data/ostn15/README.md).
class Ostn15Grid {
 public:
  static constexpr int kColumns = 701;  // nodes 0, 1000, ..., 700000 m east
  static constexpr int kRows = 1251;    // nodes 0, 1000, ..., 1250000 m north
  static constexpr std::size_t kPackedBytes =
      20 + std::size_t{4} * static_cast<std::size_t>(kColumns) * kRows;

  // Decodes packed bytes (little-endian, kPackedBytes long). On failure (wrong size,
  // tag or dimensions) returns false and leaves the grid empty.
  bool Load(std::span<const std::uint8_t> bytes);

  bool empty() const { return nodes_.empty(); }

  // The shifts (metres) interpolated at ETRS89 grid coordinates x, y (metres). False,
  // writing nothing, outside the rectangle 0 <= x <= 700000, 0 <= y <= 1250000 (or
  // for an empty grid, or a coordinate that is not a number).
  bool Shifts(double x, double y, double& eastShift, double& northShift) const;

  // Bytes held by the decoded grid.
  std::size_t MemoryBytes() const { return nodes_.capacity() * sizeof(Node); }

 private:
  struct Node {
    std::uint16_t east;   // millimetres above eastBase_
    std::uint16_t north;  // millimetres above northBase_
  };
  std::vector<Node> nodes_;  // row by row from the south-west, kColumns a row
  std::int32_t eastBase_ = 0;
  std::int32_t northBase_ = 0;
};

// ETRS89 latitude and longitude (signed degrees) to OSGB36 National Grid easting and
// northing (metres). False, writing nothing, when the position's ETRS89 grid
// coordinates lie outside the grid's rectangle.
bool Etrs89ToOsgb36(const Ostn15Grid& grid, double latitudeDegrees, double longitudeDegrees,
                    double& easting, double& northing);

// OSGB36 easting and northing (metres) to ETRS89 latitude and longitude (signed
// degrees): the ETRS89 grid coordinates are iterated until both move by less than
// 0.0001 m, then unprojected. False, writing nothing, when an iterate lies outside the
// rectangle or the iteration does not settle within kMaxOstn15Passes. When passes is
// given it receives the number of passes made.
bool Osgb36ToEtrs89(const Ostn15Grid& grid, double easting, double northing,
                    double& latitudeDegrees, double& longitudeDegrees, int* passes = nullptr);

// The program's grid: decoded on the first call, once (safe from any thread), from
// the data built into the program, or where none is built in from the bytes handed
// to ProvideOstn15Data. Null when neither gives a valid grid.
const Ostn15Grid* SharedOstn15Grid();

// For a build without built-in data (the page for phones fetches the packed file):
// decodes bytes (copied; the caller may free them) as the program's grid. False when
// they are not a packed grid, or when the program's grid is already in use.
bool ProvideOstn15Data(std::span<const std::uint8_t> bytes);

}  // namespace gridmere
