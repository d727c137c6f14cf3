// SPDX-License-Identifier: MIT
// Where each grid holds: the country of the nearest land at a position, from Natural
// Earth's admin-0 countries at 1:10m, packed into a raster of cells about a kilometre
// across over the British Isles and the coasts facing them (data/land/README.md).
#pragma once

#include <cstdint>
#include <string_view>

#include "gridmere/types.hpp"

namespace gridmere {

// The countries of the raster; the numbers are the packed file's.
enum class Country : std::uint8_t {
  None = 0,  // no land near enough
  GreatBritain = 1,
  IsleOfMan = 2,
  NorthernIreland = 3,
  Ireland = 4,  // the Republic of Ireland
  France = 5,
  Belgium = 6,
  Netherlands = 7,
  Norway = 8,
  Jersey = 9,
  Guernsey = 10,
  FaroeIslands = 11,
};

// A position's place: the country of the nearest land within kNearLandKm (on land, the
// land itself), and within kWatersKm, the territorial sea's 12 nautical miles; and the
// height datum there (the nearest land's within kCoastKm, ODN Offshore beyond it off
// Great Britain and in the open sea). None off the raster.
struct Place {
  Country land = Country::None;
  Country waters = Country::None;
  HeightDatum heightDatum = HeightDatum::None;
};

inline constexpr double kNearLandKm = 5.0;
inline constexpr double kWatersKm = 22.224;
inline constexpr double kCoastKm = 2.0;

// The place of a latitude and longitude (signed degrees, on any of the region's datums:
// they differ by far less than a cell): one binary search in one row of runs, about
// 13 ns (bench BM_PlaceAt).
Place PlaceAt(double latitude, double longitude);

// True for the island of Ireland, either side of the border.
constexpr bool OnIrishIsland(Country country) {
  return country == Country::NorthernIreland || country == Country::Ireland;
}

// The National Grid's own lands: Great Britain and the Isle of Man.
constexpr bool OnNationalGridLand(Country country) {
  return country == Country::GreatBritain || country == Country::IsleOfMan;
}

// The country's name as a detail writes it after "in ": "Ireland" (the island, either
// side of the border), "France", "the Netherlands"; "" for None.
std::string_view CountryName(Country country);

}  // namespace gridmere
