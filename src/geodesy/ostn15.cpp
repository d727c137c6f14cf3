// SPDX-License-Identifier: MIT
#include "geodesy/ostn15.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "geodesy/built_in_data.h"
#include "geodesy/parameters.h"
#include "geodesy/shared_grid.h"
#include "geodesy/transverse_mercator.h"

namespace gridmere {

namespace {

// Source: Ordnance Survey, the OSTN15 developer pack: the method of its transformation
// guide, which its test files (tests/geodesy/data) check step by step. The ETRS89 grid
// coordinates are the National Grid projection on GRS80 (the Annex C series of "A
// guide to coordinate systems in Great Britain" with the GRS80 axes); the shifts of the
// four nodes of the kilometre cell around a point are interpolated bilinearly; the way
// back iterates on the shifts until they settle.

constexpr std::array<std::uint8_t, 8> kTag = {'O', 'S', 'T', 'N', '1', '5', 'm', 'm'};
constexpr double kNodeSpacing = 1000.0;  // metres between nodes
constexpr double kMaxX = kNodeSpacing * (Ostn15Grid::kColumns - 1);
constexpr double kMaxY = kNodeSpacing * (Ostn15Grid::kRows - 1);
constexpr double kSettled = 0.0001;  // metres; both coordinates move by less to stop

std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::int32_t ReadI32(const std::uint8_t* p) {
  const std::uint32_t bits =
      static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
      (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  return static_cast<std::int32_t>(bits);
}

// A node's shift in metres: the whole millimetres divided by 1000, which rounds once
// and so gives the double that the published decimal ("90.750") reads as.
double Metres(std::int32_t base, std::uint16_t offset) {
  return static_cast<double>(base + offset) / 1000.0;
}

}  // namespace

bool Ostn15Grid::Load(std::span<const std::uint8_t> bytes) {
  nodes_.clear();
  nodes_.shrink_to_fit();
  if (bytes.size() != kPackedBytes || !std::equal(kTag.begin(), kTag.end(), bytes.begin())) {
    return false;
  }
  const std::uint8_t* p = bytes.data() + kTag.size();
  if (ReadU16(p) != kColumns || ReadU16(p + 2) != kRows) {
    return false;
  }
  eastBase_ = ReadI32(p + 4);
  northBase_ = ReadI32(p + 8);
  p += 12;
  std::vector<Node> nodes(static_cast<std::size_t>(kColumns) * kRows);
  for (Node& node : nodes) {
    node.east = ReadU16(p);
    node.north = ReadU16(p + 2);
    p += 4;
  }
  nodes_ = std::move(nodes);
  return true;
}

bool Ostn15Grid::Shifts(double x, double y, double& eastShift, double& northShift) const {
  // Written so that a NaN fails the test.
  if (nodes_.empty() || !(x >= 0.0 && x <= kMaxX && y >= 0.0 && y <= kMaxY)) {
    return false;
  }
  // The cell whose south-west node is (eastIndex, northIndex) km; on the east and
  // north edges the last cell, with dx or dy equal to 1.
  const int eastIndex = std::min(static_cast<int>(std::floor(x / kNodeSpacing)), kColumns - 2);
  const int northIndex = std::min(static_cast<int>(std::floor(y / kNodeSpacing)), kRows - 2);
  const double dx = (x - kNodeSpacing * eastIndex) / kNodeSpacing;
  const double dy = (y - kNodeSpacing * northIndex) / kNodeSpacing;

  const std::size_t sw =
      static_cast<std::size_t>(northIndex) * kColumns + static_cast<std::size_t>(eastIndex);
  const Node& s0 = nodes_[sw];                 // south-west
  const Node& s1 = nodes_[sw + 1];             // south-east
  const Node& s2 = nodes_[sw + kColumns + 1];  // north-east
  const Node& s3 = nodes_[sw + kColumns];      // north-west

  // shift = (1-dx)(1-dy) s0 + dx(1-dy) s1 + dx dy s2 + (1-dx) dy s3
  const double w0 = (1.0 - dx) * (1.0 - dy);
  const double w1 = dx * (1.0 - dy);
  const double w2 = dx * dy;
  const double w3 = (1.0 - dx) * dy;
  eastShift = (((w0 * Metres(eastBase_, s0.east)) + (w1 * Metres(eastBase_, s1.east))) +
               (w2 * Metres(eastBase_, s2.east))) +
              (w3 * Metres(eastBase_, s3.east));
  northShift = (((w0 * Metres(northBase_, s0.north)) + (w1 * Metres(northBase_, s1.north))) +
                (w2 * Metres(northBase_, s2.north))) +
               (w3 * Metres(northBase_, s3.north));
  return true;
}

bool Etrs89ToOsgb36(const Ostn15Grid& grid, double latitudeDegrees, double longitudeDegrees,
                    double& easting, double& northing) {
  double x = 0.0;
  double y = 0.0;
  TransverseMercator<kNationalGridOnGrs80>::LatLongToEastNorth(latitudeDegrees, longitudeDegrees, x,
                                                               y);
  double eastShift = 0.0;
  double northShift = 0.0;
  if (!grid.Shifts(x, y, eastShift, northShift)) {
    return false;
  }
  easting = x + eastShift;
  northing = y + northShift;
  return true;
}

bool Osgb36ToEtrs89(const Ostn15Grid& grid, double easting, double northing,
                    double& latitudeDegrees, double& longitudeDegrees, int* passes) {
  // The first shifts are taken at the OSGB36 position itself, brought onto the
  // rectangle: a point just inside its edge in ETRS89 may lie a hundred metres past
  // it in OSGB36. Whether the position is on the grid is decided by the iterates.
  double eastShift = 0.0;
  double northShift = 0.0;
  if (!grid.Shifts(std::clamp(easting, 0.0, kMaxX), std::clamp(northing, 0.0, kMaxY), eastShift,
                   northShift)) {
    return false;  // an empty grid, or a coordinate that is not a number
  }
  double x = easting - eastShift;
  double y = northing - northShift;
  int pass = 0;
  bool settled = false;
  while (!settled && pass < kMaxOstn15Passes) {
    ++pass;
    if (!grid.Shifts(x, y, eastShift, northShift)) {
      return false;
    }
    const double nextX = easting - eastShift;
    const double nextY = northing - northShift;
    settled = std::fabs(nextX - x) < kSettled && std::fabs(nextY - y) < kSettled;
    x = nextX;
    y = nextY;
  }
  if (passes != nullptr) {
    *passes = pass;
  }
  if (!settled || !grid.Shifts(x, y, eastShift, northShift)) {
    return false;
  }
  TransverseMercator<kNationalGridOnGrs80>::EastNorthToLatLong(x, y, latitudeDegrees,
                                                               longitudeDegrees);
  return true;
}

namespace {

SharedGrid<Ostn15Grid>& Shared() {
  static SharedGrid<Ostn15Grid> shared(BuiltInOstn15Data);
  return shared;
}

}  // namespace

const Ostn15Grid* SharedOstn15Grid() { return Shared().Get(); }

bool ProvideOstn15Data(std::span<const std::uint8_t> bytes) { return Shared().Provide(bytes); }

}  // namespace gridmere
