// SPDX-License-Identifier: MIT
#include "geodesy/land.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

// Looks up the countries and height datum at a position in a run-length packed raster linked into
// the program. The first PlaceAt call builds the one LandRaster, which checks the header and keeps
// pointers into the data instead of copying it. Each call then turns degrees into a row and
// column, and a binary search in that row's runs finds two bytes, which are decoded into a Place.
// Data that fails the checks leaves zero rows, so every position gives None.
extern const std::uint8_t gridmere_land_data[];
extern const std::size_t gridmere_land_data_size;

namespace gridmere {

namespace {

// The packed raster as data/land/README.md lays it out: a header, each row's first run,
// then the runs' first columns, their countries and their height datums.
class LandRaster {
 public:
  LandRaster() {
    const std::uint8_t* data = gridmere_land_data;
    if (gridmere_land_data_size < kHeader || std::memcmp(data, "GMLAND02", 8) != 0) {
      return;
    }
    south_ = Int32(data + 8);
    west_ = Int32(data + 12);
    latStep_ = UInt16(data + 16);
    lonStep_ = UInt16(data + 18);
    rows_ = UInt16(data + 20);
    cols_ = UInt16(data + 22);
    runs_ = static_cast<std::size_t>(Int32(data + 24));
    // The row table has one entry more than there are rows, so that the last row's end can be read
    // like the others. Each run takes 4 bytes: 2 rows and 5 runs put starts at 28 + 12 = 40 and
    // need 60 bytes in all.
    const std::size_t starts = kHeader + 4 * (rows_ + 1);
    if (latStep_ == 0 || lonStep_ == 0 || gridmere_land_data_size != starts + 4 * runs_) {
      rows_ = 0;
      return;
    }
    rowRuns_ = data + kHeader;
    starts_ = data + starts;
    values_ = data + starts + 2 * runs_;
  }

  // The run holding the position's cell: its countries' byte and its height datum's;
  // zeros off the raster.
  std::pair<std::uint8_t, std::uint8_t> At(double latitude, double longitude) const {
    // The origin is in arc seconds. Floor keeps a point half a cell south of the edge at row -1,
    // which the test rejects; a cast would truncate it to row 0.
    const double row = std::floor((latitude * 3600.0 - south_) / latStep_);
    const double col = std::floor((longitude * 3600.0 - west_) / lonStep_);
    // Also false for NaN.
    if (!(row >= 0.0 && row < static_cast<double>(rows_) && col >= 0.0 &&
          col < static_cast<double>(cols_))) {
      return {};
    }
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::uint16_t>(col);
    std::size_t low = UInt32(rowRuns_ + 4 * r);
    std::size_t high = UInt32(rowRuns_ + 4 * (r + 1));
    // An empty row must leave here, before high is decremented.
    if (low >= high || high > runs_) {
      return {};
    }
    // The last run of the row that starts at or before the column.
    --high;
    while (low < high) {
      // Rounds up so that low = middle always advances. With starts 0, 10, 25 and column 12,
      // middle is 1, then 2, ending on run 1.
      const std::size_t middle = (low + high + 1) / 2;
      if (UInt16(starts_ + 2 * middle) <= c) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    return {values_[low], values_[runs_ + low]};
  }

 private:
  static constexpr std::size_t kHeader = 28;
  static std::uint16_t UInt16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
  }
  static std::uint32_t UInt32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(UInt16(p)) |
           (static_cast<std::uint32_t>(UInt16(p + 2)) << 16);
  }
  static std::int32_t Int32(const std::uint8_t* p) { return static_cast<std::int32_t>(UInt32(p)); }

  double south_ = 0.0;
  double west_ = 0.0;
  double latStep_ = 0.0;
  double lonStep_ = 0.0;
  std::size_t rows_ = 0;
  std::size_t cols_ = 0;
  std::size_t runs_ = 0;
  const std::uint8_t* rowRuns_ = nullptr;
  const std::uint8_t* starts_ = nullptr;
  const std::uint8_t* values_ = nullptr;
};

Country CountryOf(unsigned code) {
  // Four bits can hold 12 to 15, which name no country.
  return code <= static_cast<unsigned>(Country::FaroeIslands) ? static_cast<Country>(code)
                                                              : Country::None;
}

}  // namespace

HeightDatum HeightDatumOf(unsigned flag) {
  switch (flag) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 13:
    case 14:
    case 15:
      return static_cast<HeightDatum>(flag);
    default:
      return HeightDatum::None;
  }
}

Place PlaceAt(double latitude, double longitude) {
  static const LandRaster kRaster;
  const auto [countries, datum] = kRaster.At(latitude, longitude);
  // A countries byte of 0x41 gives land GreatBritain (1) and waters Ireland (4).
  return Place{CountryOf(countries & 0x0Fu), CountryOf(countries >> 4), HeightDatumOf(datum)};
}

std::string_view CountryName(Country country) {
  switch (country) {
    case Country::None:
      return "";
    case Country::GreatBritain:
      return "Great Britain";
    case Country::IsleOfMan:
      return "the Isle of Man";
    case Country::NorthernIreland:
    case Country::Ireland:
      return "Ireland";
    case Country::France:
      return "France";
    case Country::Belgium:
      return "Belgium";
    case Country::Netherlands:
      return "the Netherlands";
    case Country::Norway:
      return "Norway";
    case Country::Jersey:
      return "Jersey";
    case Country::Guernsey:
      return "Guernsey";
    case Country::FaroeIslands:
      return "the Faroe Islands";
  }
  return "";
}

}  // namespace gridmere
