// SPDX-License-Identifier: MIT
// Inputs the fuzzer found, kept as ordinary cases.
#include <gtest/gtest.h>

#include <string>

#include "codec/grid_ref.h"

namespace gridmere {
namespace {

// Fifteen nines count 10^-10 m each: a digit value a hair below 100000 m, which the
// sums of the reading round onto the next square. In the squares along the east and
// north edges of the grid that is the grid's edge, which no reference names: such a
// reference was read as easting 700000 or northing 1300000.
TEST(GridRefRegression, DigitsRoundingOntoTheGridEdgeAreRefused) {
  const std::u16string hairBelowSquare = u"999999999999999";
  struct Case {
    const char16_t* letters;
    std::u16string easting;
    std::u16string northing;
  };
  const Case cases[] = {
      {u"TG", hairBelowSquare, u""},  // east edge
      {u"HP", u"", hairBelowSquare},  // north edge
      {u"JM", hairBelowSquare, hairBelowSquare},
  };
  for (const Case& c : cases) {
    double easting = -1.0;
    double northing = -1.0;
    EXPECT_FALSE(GridRefToEastNorth(c.letters, c.easting, c.northing, easting, northing))
        << std::string(c.letters, c.letters + 2);
    EXPECT_EQ(easting, -1.0);
    EXPECT_EQ(northing, -1.0);
  }
  // Inside the grid the same digits stay readable: they name the next square's edge.
  double easting = 0.0;
  double northing = 0.0;
  ASSERT_TRUE(GridRefToEastNorth(u"SV", hairBelowSquare, u"00000", easting, northing));
  EXPECT_EQ(easting, 100000.0);
  EXPECT_EQ(northing, 0.0);
  // The last whole metre of the grid is still a reference.
  ASSERT_TRUE(GridRefToEastNorth(u"JM", u"99999", u"99999", easting, northing));
  EXPECT_EQ(easting, 699999.0);
  EXPECT_EQ(northing, 1299999.0);
}

}  // namespace
}  // namespace gridmere
