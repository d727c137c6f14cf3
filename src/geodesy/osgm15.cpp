// SPDX-License-Identifier: MIT
#include "geodesy/osgm15.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "geodesy/built_in_data.h"
#include "geodesy/shared_grid.h"

namespace gridmere {

namespace {

// Source: the Ordnance Survey's OSGM15 as PROJ distributes it (three GeoTIFFs, packed by
// scripts/pack-osgm15.py): N in metres at nodes of latitude and longitude, each grid
// valid where its datum holds. Like PROJ's vgridshift, N is interpolated bilinearly in
// latitude and longitude.

constexpr char kTag[8] = {'G', 'M', 'G', 'E', 'O', 'I', 'D', '1'};
constexpr std::size_t kGridHeader = 4 + 4 * 8;

std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

template <typename T>
T ReadLittle(const std::uint8_t* p) {
  std::uint8_t bytes[sizeof(T)];
  std::memcpy(bytes, p, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) {
    std::reverse(bytes, bytes + sizeof(T));
  }
  T value;
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

// The grid of a datum: Northern Ireland's and the Republic's their own, every other
// datum Great Britain's.
std::size_t GridOf(HeightDatum datum) {
  switch (datum) {
    case HeightDatum::Belfast:
      return 1;
    case HeightDatum::MalinHead:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

bool Osgm15Grids::Load(std::span<const std::uint8_t> bytes) {
  grids_ = {};
  if (bytes.size() < sizeof kTag || std::memcmp(bytes.data(), kTag, sizeof kTag) != 0) {
    return false;
  }
  std::array<Grid, 3> grids;
  std::size_t at = sizeof kTag;
  for (Grid& grid : grids) {
    if (bytes.size() - at < kGridHeader) {
      return false;
    }
    const std::uint8_t* p = bytes.data() + at;
    grid.cols = ReadU16(p);
    grid.rows = ReadU16(p + 2);
    grid.west = ReadLittle<double>(p + 4);
    grid.north = ReadLittle<double>(p + 12);
    grid.lonStep = ReadLittle<double>(p + 20);
    grid.latStep = ReadLittle<double>(p + 28);
    at += kGridHeader;
    const std::size_t count = grid.cols * grid.rows;
    if (grid.cols < 2 || grid.rows < 2 || !(grid.lonStep > 0.0) || !(grid.latStep > 0.0) ||
        !std::isfinite(grid.west) || !std::isfinite(grid.north) ||
        (bytes.size() - at) / 4 < count) {
      return false;
    }
    grid.values.resize(count);
    for (float& value : grid.values) {
      value = ReadLittle<float>(bytes.data() + at);
      at += 4;
    }
  }
  if (at != bytes.size()) {
    return false;
  }
  grids_ = std::move(grids);
  return true;
}

bool Osgm15Grids::Separation(HeightDatum datum, double latitude, double longitude,
                             double& n) const {
  if (datum == HeightDatum::None || empty()) {
    return false;
  }
  const Grid& grid = grids_[GridOf(datum)];
  const double x = (longitude - grid.west) / grid.lonStep;
  const double y = (grid.north - latitude) / grid.latStep;
  const auto lastCol = static_cast<double>(grid.cols - 1);
  const auto lastRow = static_cast<double>(grid.rows - 1);
  // Written so that a NaN fails the test.
  if (!(x >= 0.0 && x <= lastCol && y >= 0.0 && y <= lastRow)) {
    return false;
  }
  // The cell whose north-west node is (col, row); on the east and south edges the last
  // cell, with fx or fy equal to 1.
  const std::size_t col = std::min(static_cast<std::size_t>(x), grid.cols - 2);
  const std::size_t row = std::min(static_cast<std::size_t>(y), grid.rows - 2);
  const double fx = x - static_cast<double>(col);
  const double fy = y - static_cast<double>(row);
  const std::size_t nw = row * grid.cols + col;
  const double v00 = grid.values[nw];
  const double v01 = grid.values[nw + 1];
  const double v10 = grid.values[nw + grid.cols];
  const double v11 = grid.values[nw + grid.cols + 1];
  if (std::isnan(v00) || std::isnan(v01) || std::isnan(v10) || std::isnan(v11)) {
    return false;
  }
  n = (((1.0 - fx) * (1.0 - fy)) * v00 + (fx * (1.0 - fy)) * v01) +
      (((1.0 - fx) * fy) * v10 + (fx * fy) * v11);
  return true;
}

bool OrthometricHeight(const Osgm15Grids& grids, double latitude, double longitude,
                       double ellipsoidal, double& orthometric, HeightDatum& datum) {
  const HeightDatum here = PlaceAt(latitude, longitude).heightDatum;
  double n = 0.0;
  if (!grids.Separation(here, latitude, longitude, n)) {
    return false;
  }
  orthometric = ellipsoidal - n;
  datum = here;
  return true;
}

bool EllipsoidalHeight(const Osgm15Grids& grids, double latitude, double longitude,
                       double orthometric, double& ellipsoidal, HeightDatum& datum) {
  const HeightDatum here = PlaceAt(latitude, longitude).heightDatum;
  double n = 0.0;
  if (!grids.Separation(here, latitude, longitude, n)) {
    return false;
  }
  ellipsoidal = orthometric + n;
  datum = here;
  return true;
}

namespace {

SharedGrid<Osgm15Grids>& Shared() {
  static SharedGrid<Osgm15Grids> shared(BuiltInOsgm15Data);
  return shared;
}

}  // namespace

const Osgm15Grids* SharedOsgm15Grids() { return Shared().Get(); }

bool ProvideOsgm15Data(std::span<const std::uint8_t> bytes) { return Shared().Provide(bytes); }

}  // namespace gridmere
