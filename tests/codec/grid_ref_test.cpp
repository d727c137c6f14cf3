// SPDX-License-Identifier: MIT
#include "codec/grid_ref.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace gridmere {
namespace {

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

TEST(EastNorthToGridRef, LettersDigitsAndRange) {
  struct Case {
    double easting;
    double northing;
    bool inside;
    const char* reference;  // letters, easting digits, northing digits
  };
  const Case cases[] = {
      {0.0, 0.0, true, "SV 00000 00000"},  // the grid's false origin
      {651409.903, 313177.270, true, "TG 51410 13177"},
      {651409.5, 313177.49, true, "TG 51410 13177"},  // half a metre rounds up
      {344900.0, 1010900.0, true, "HY 44900 10900"},
      {699999.0, 1299999.0, true, "JM 99999 99999"},  // the grid's last whole metre
      // a remainder that rounds to a whole square carries into the next square...
      {99999.5, 0.0, true, "SW 00000 00000"},
      {0.0, 99999.7, true, "SQ 00000 00000"},
      // ...and across a first-letter square
      {499999.6, 499999.6, true, "OV 00000 00000"},
      // rounding onto the grid's east or north edge, the edge itself and beyond are
      // outside, and so is the rest of the letter block
      {699999.5, 0.0, false, ""},
      {0.0, 1299999.5, false, ""},
      {700000.0, 0.0, false, ""},
      {0.0, 1300000.0, false, ""},
      {-0.001, 0.0, false, ""},
      {0.0, -0.001, false, ""},
      {-1000000.0, -500000.0, false, ""},  // the block's south-west corner, square VV
      {1499999.0, 1999999.0, false, ""},   // its last metre, square EE
      {-557639.0, 1738340.0, false, ""},   // Reykjavik, which the block names AP
      {869594.0, 297096.0, false, ""},     // Amsterdam, TO in the block
  };
  for (const Case& c : cases) {
    std::u16string letters = u"xx";
    std::u16string e = u"e";
    std::u16string n = u"n";
    const bool inside = EastNorthToGridRef(c.easting, c.northing, letters, e, n);
    EXPECT_EQ(inside, c.inside) << c.easting << " " << c.northing;
    if (inside) {
      EXPECT_EQ(Narrow(letters) + " " + Narrow(e) + " " + Narrow(n), c.reference)
          << c.easting << " " << c.northing;
    } else {
      EXPECT_EQ(Narrow(letters) + Narrow(e) + Narrow(n), "xxen");
    }
  }
}

TEST(EastNorthToTruncatedGridRef, CutsDownToTheSouthWestCornerOfTheSquare) {
  struct Case {
    double easting;
    double northing;
    int digitsEach;
    const char* reference;  // empty: refused, texts untouched
  };
  const Case cases[] = {
      {530269.9, 179640.7, 3, "TQ 302 796"},
      {530269.9, 179640.7, 5, "TQ 30269 79640"},
      {530269.9, 179640.7, 1, "TQ 3 7"},
      {599999.99999999988, 100000.0, 5, "TQ 99999 00000"},  // a hair below the next square
      {599999.99999999988, 100000.0, 1, "TQ 9 0"},
      {600000.0, 100000.0, 1, "TR 0 0"},
      {0.0, 0.0, 5, "SV 00000 00000"},
      {699999.9, 1299999.9, 5, "JM 99999 99999"},  // the rounded reference would leave the grid
      {344900.0, 1010900.0, 2, "HY 44 10"},
      {700000.0, 0.0, 3, ""},
      {-0.001, 0.0, 3, ""},
      {0.0, 1300000.0, 3, ""},
      {std::nan(""), 0.0, 3, ""},
      {0.0, 0.0, 0, ""},
      {0.0, 0.0, 6, ""},
  };
  for (const Case& c : cases) {
    std::u16string letters = u"xx";
    std::u16string e = u"e";
    std::u16string n = u"n";
    const bool written =
        EastNorthToTruncatedGridRef(c.easting, c.northing, c.digitsEach, letters, e, n);
    const std::string reference = c.reference;
    EXPECT_EQ(written, !reference.empty()) << c.easting << " " << c.northing;
    EXPECT_EQ(written ? Narrow(letters) + " " + Narrow(e) + " " + Narrow(n)
                      : Narrow(letters) + Narrow(e) + Narrow(n),
              written ? reference : "xxen")
        << c.easting << " " << c.northing << " " << c.digitsEach;
  }
}

TEST(EastNorthToGridRef, NonFiniteIsOutside) {
  std::u16string l;
  std::u16string e;
  std::u16string n;
  EXPECT_FALSE(EastNorthToGridRef(std::nan(""), 0.0, l, e, n));
  EXPECT_FALSE(EastNorthToGridRef(0.0, HUGE_VAL, l, e, n));
}

TEST(GridRefToEastNorth, DigitLengthSetsTheUnit) {
  struct Case {
    std::u16string letters, easting, northing;
    bool read;
    double e, n;
  };
  const Case cases[] = {
      {u"SV", u"00000", u"00000", true, 0.0, 0.0},
      {u"JM", u"99999", u"99999", true, 699999.0, 1299999.0},
      // refused: squares of the letter block outside the grid
      {u"VV", u"00000", u"00000", false, 0, 0},
      {u"ZZ", u"00000", u"00000", false, 0, 0},
      {u"AP", u"42361", u"38340", false, 0, 0},
      {u"TO", u"69594", u"97096", false, 0, 0},
      {u"RZ", u"0", u"0", false, 0, 0},  // west of SV
      {u"TX", u"0", u"0", false, 0, 0},  // east of TW
      {u"JN", u"0", u"0", false, 0, 0},  // east of JM
      {u"HF", u"0", u"0", false, 0, 0},  // north of HL
      {u"TG", u"51409", u"13177", true, 651409.0, 313177.0},
      {u"TG", u"514", u"131", true, 651400.0, 313100.0},
      {u"TG", u"5", u"1", true, 650000.0, 310000.0},
      {u"TG", u"", u"", true, 600000.0, 300000.0},
      {u"TG", u"00514", u"131", true, 600514.0, 313100.0},  // leading zeros count
      {u"TG", u"514090", u"131770", true, 651409.0, 313177.0},
      {u"TGX", u"51409", u"13177", true, 651409.0, 313177.0},
      // refused: fewer than two letters, an I or another non-grid letter
      {u"T", u"0", u"0", false, 0, 0},
      {u"", u"0", u"0", false, 0, 0},
      {u"IT", u"0", u"0", false, 0, 0},
      {u"TI", u"0", u"0", false, 0, 0},
      {u"tg", u"0", u"0", false, 0, 0},
      // refused: texts that are not digits, and values that are not a distance inside
      // the square
      {u"TG", u"abc", u"1", false, 0, 0},
      {u"TG", u" 1", u"1", false, 0, 0},
      {u"TG", u"1e300", u"0", false, 0, 0},
      {u"TG", u"inf", u"0", false, 0, 0},
      {u"TG", u"nan", u"0", false, 0, 0},
      {u"TG", u"-5", u"0", false, 0, 0},
      {u"TG", u"0", u"9e9", false, 0, 0},
      // eight digits are thousandths of a metre: TG is row 3 in row 1 from the south
      {u"TG", u"0", u"99999999", true, 600000.0,
       ((3 * 100000.0 + std::pow(10.0, -3.0) * 99999999.0) + 500000.0) - 500000.0},
      {u"TG", u"0", u"1e5xx", false, 0, 0},
  };
  for (const Case& c : cases) {
    double e = -1.0;
    double n = -1.0;
    const bool read = GridRefToEastNorth(c.letters, c.easting, c.northing, e, n);
    EXPECT_EQ(read, c.read) << Narrow(c.letters) << " " << Narrow(c.easting) << " "
                            << Narrow(c.northing);
    if (c.read) {
      EXPECT_EQ(e, c.e) << Narrow(c.easting);
      EXPECT_EQ(n, c.n) << Narrow(c.northing);
    } else {
      EXPECT_EQ(e, -1.0);
      EXPECT_EQ(n, -1.0);
    }
  }
}

TEST(CleanGridLetters, KeepsTheLeadingRunOfGridLetters) {
  struct Case {
    std::u16string in, out;
  };
  const Case cases[] = {
      {u"tg", u"TG"}, {u"TG", u"TG"}, {u"T1", u"T"},  {u"TI", u"T"},     {u"IT", u""},
      {u"T G", u"T"}, {u"", u""},     {u"ab", u"AB"}, {u"\u00E9A", u""},
  };
  for (const Case& c : cases) {
    std::u16string letters = c.in;
    CleanGridLetters(letters);
    EXPECT_EQ(Narrow(letters), Narrow(c.out)) << Narrow(c.in);
  }
}

TEST(GridRef, EveryWholeMetreReferenceReadsBackToItsPosition) {
  for (double e = 0.0; e < kNationalGridEastLimit; e += 1234.0) {
    for (double n = 0.0; n < kNationalGridNorthLimit; n += 2345.0) {
      std::u16string l;
      std::u16string de;
      std::u16string dn;
      ASSERT_TRUE(EastNorthToGridRef(e, n, l, de, dn));
      double e2 = 0.0;
      double n2 = 0.0;
      ASSERT_TRUE(GridRefToEastNorth(l, de, dn, e2, n2));
      EXPECT_EQ(e2, e);
      EXPECT_EQ(n2, n);
    }
  }
}

}  // namespace
}  // namespace gridmere
