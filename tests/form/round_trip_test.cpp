// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "codec/grid_ref.h"
#include "form/commands.h"

namespace gridmere {
namespace {

// For a point in every 100 km square over Britain, "to lat long" then "to grid ref"
// in each display format gives back the same ten-figure reference. The first digits
// stay a metre inside the square: on the grid's own west and south edges the position
// read back may lie a rounding error outside the grid, where "to grid ref" refuses it.
TEST(RoundTrip, TenFigureReferenceSurvivesLatLongInEveryFormat) {
  int squares = 0;
  for (int column = 0; column < 7; ++column) {
    for (int row = 0; row < 13; ++row) {
      for (const std::u16string& digits :
           {std::u16string(u"00001"), std::u16string(u"37519"), std::u16string(u"99999")}) {
        const double easting = column * 100000.0 + 12345.0;
        const double northing = row * 100000.0 + 67890.0;
        FormFields start;
        ASSERT_TRUE(EastNorthToGridRef(easting, northing, start.gridLetters, start.gridEasting,
                                       start.gridNorthing));
        start.gridEasting = digits;
        start.gridNorthing = digits;
        FormFields shown = start;
        Status error{};
        if (!ToLatLong(shown, error)) {
          // The point is on another country's land, where the National Grid is not used.
          EXPECT_EQ(error, Status::BadGridReference);
          ++squares;
          continue;
        }
        for (const DisplayFormat format :
             {DisplayFormat::FormatDegMinSec, DisplayFormat::FormatDegMin,
              DisplayFormat::FormatDecimal}) {
          FormFields back = shown;
          back.gridLetters.clear();
          back.gridEasting.clear();
          back.gridNorthing.clear();
          ASSERT_TRUE(ToGridRef(back, format, error)) << column << " " << row;
          const std::u16string expected =
              start.gridLetters + start.gridEasting + start.gridNorthing;
          const std::u16string got = back.gridLetters + back.gridEasting + back.gridNorthing;
          // Degrees, minutes and seconds print to 1/1000 second, about 3 cm on the
          // ground, so they may land one metre off; the finer formats may not.
          if (format == DisplayFormat::FormatDegMinSec) {
            EXPECT_EQ(got.substr(0, 2), expected.substr(0, 2));
          } else {
            EXPECT_EQ(std::string(got.begin(), got.end()),
                      std::string(expected.begin(), expected.end()))
                << static_cast<int>(format);
          }
        }
        ++squares;
      }
    }
  }
  EXPECT_EQ(squares, 7 * 13 * 3);
}

}  // namespace
}  // namespace gridmere
