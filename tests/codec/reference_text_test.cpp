// SPDX-License-Identifier: MIT
#include "codec/reference_text.h"

#include <gtest/gtest.h>

#include <string>

#include "gridmere/gridmere.hpp"

namespace gridmere {
namespace {

std::string Narrow(std::u16string_view s) { return std::string(s.begin(), s.end()); }

// Letters with any even number of digits name a square by its south-west corner;
// numeric references name a point.
TEST(ParseReferenceText, ReadsSquaresAndPoints) {
  const struct {
    const char16_t* text;
    double easting, northing, size;
    bool point;
  } cases[] = {
      {u"TG 51409 13177", 651409.0, 313177.0, 1.0, false},
      {u"TG5140913177", 651409.0, 313177.0, 1.0, false},
      {u"TG51409 13177", 651409.0, 313177.0, 1.0, false},
      {u"  tg\t514  131 ", 651400.0, 313100.0, 100.0, false},
      {u"tg514131", 651400.0, 313100.0, 100.0, false},
      {u"TQ 302,796", 530200.0, 179600.0, 100.0, false},
      {u"TQ 302, 796", 530200.0, 179600.0, 100.0, false},
      {u"TQ 3027 7964", 530270.0, 179640.0, 10.0, false},
      {u"TQ 30 79", 530000.0, 179000.0, 1000.0, false},
      {u"TQ 3 7", 530000.0, 170000.0, 10000.0, false},
      {u"TQ37", 530000.0, 170000.0, 10000.0, false},
      {u"TQ", 500000.0, 100000.0, 100000.0, false},
      {u"TG 00514 00000", 600514.0, 300000.0, 1.0, false},
      {u"SV 00000 00000", 0.0, 0.0, 1.0, false},
      {u"JM 99999 99999", 699999.0, 1299999.0, 1.0, false},
      {u"HY 44900 10900", 344900.0, 1010900.0, 1.0, false},
      {u"651409 313177", 651409.0, 313177.0, 1.0, true},
      {u"651409,313177", 651409.0, 313177.0, 1.0, true},
      {u"651409\u00a0313177", 651409.0, 313177.0, 1.0, true},
      {u"999.5 1000", 999.5, 1000.0, 1.0, true},  // not both under 1000 m
      {u"52 1", 52.0, 1.0, 1.0, true},            // no decimals: metres
      {u"TG\u202F51409\u200913177", 651409.0, 313177.0, 1.0, false},
      {u" 651409.903 , 313177.270", 651409.903, 313177.270, 1.0, true},
      {u"461000 1141000", 461000.0, 1141000.0, 1.0, true},  // Shetland: seven digits
      {u"0 0", 0.0, 0.0, 1.0, true},
      {u"699999.999 1299999.999", 699999.999, 1299999.999, 1.0, true},
  };
  for (const auto& c : cases) {
    GridSquare square;
    Status error{};
    std::string_view detail;
    ASSERT_TRUE(ParseReferenceText(c.text, square, error, detail)) << Narrow(c.text);
    EXPECT_EQ(square.easting, c.easting) << Narrow(c.text);
    EXPECT_EQ(square.northing, c.northing) << Narrow(c.text);
    EXPECT_EQ(square.size, c.size) << Narrow(c.text);
    EXPECT_EQ(square.point, c.point) << Narrow(c.text);
  }
}

TEST(ParseReferenceText, RefusesWithTheFormsMessageAndADetail) {
  const struct {
    const char16_t* text;
    const char* message;
  } cases[] = {
      {u"", "Invalid OS grid letters"},
      {u"T", "Invalid OS grid letters: an Irish Grid reference?"},
      {u"T1 5x", "Invalid OS grid letters"},
      {u"O 159 346", "Invalid OS grid letters: an Irish Grid reference?"},
      {u"TI 1 1", "Invalid OS grid letters"},
      {u"IT 1 1", "Invalid OS grid letters"},
      {u"TGX 1 1", "Invalid OS grid letters"},
      {u"TG. 1 1", "Invalid OS grid letters"},
      {u"T G 1 1", "Invalid OS grid letters"},
      {u"\u0164G 1 1", "Invalid OS grid letters"},
      {u"SU 12345 6789",
       "Bad OS grid reference: the easting and northing need the same number of digits"},
      {u"TG 514 13177",
       "Bad OS grid reference: the easting and northing need the same number of digits"},
      {u"TG 123", "Bad OS grid reference: a single run of digits needs an even number of them"},
      {u"TG 514090 131770", "Bad OS grid reference: at most five digits each"},
      {u"TG 123456789012", "Bad OS grid reference: at most five digits each"},
      {u"TG 1 2 3", "Bad OS grid reference: the easting and northing must be digits"},
      {u"TG 5140a 13177", "Bad OS grid reference: the easting and northing must be digits"},
      {u"TG 51409.903 13177.270", "Bad OS grid reference: the easting and northing must be digits"},
      {u"TG 1e5 0", "Bad OS grid reference: the easting and northing must be digits"},
      {u"TG -1 2", "Bad OS grid reference: the easting and northing must be digits"},
      {u"ZZ 00000 00000", "Bad OS grid reference: the square lies outside the National Grid"},
      {u"AP 42361 38340", "Bad OS grid reference: the square lies outside the National Grid"},
      {u"TX", "Bad OS grid reference: the square lies outside the National Grid"},
      {u"700000 0", "Bad OS grid reference: the position lies outside the National Grid"},
      {u"0 1300000", "Bad OS grid reference: the position lies outside the National Grid"},
      {u"99999999999999999999 1",
       "Bad OS grid reference: the position lies outside the National Grid"},
      {u"651409",
       "Bad OS grid reference: a numeric reference is an easting and a northing in "
       "metres"},
      {u"651409 313177 1",
       "Bad OS grid reference: a numeric reference is an easting and a "
       "northing in metres"},
      // A numeric reference's own faults: a sign, and the look of a latitude and
      // longitude given to the wrong command.
      {u"651409 -313177", "Bad OS grid reference: an easting or a northing is never negative"},
      {u"-1 0", "Bad OS grid reference: an easting or a northing is never negative"},
      {u"\u22121 0", "Bad OS grid reference: an easting or a northing is never negative"},
      {u"+1 0",
       "Bad OS grid reference: a numeric reference is an easting and a northing in metres"},
      {u"52.65798 1.71604", "Bad OS grid reference: looks like a latitude and longitude"},
      {u"51.5007, -0.1246", "Bad OS grid reference: looks like a latitude and longitude"},
      {u".5 999", "Bad OS grid reference: looks like a latitude and longitude"},
      {u"6e5 3e5",
       "Bad OS grid reference: a numeric reference is an easting and a northing in "
       "metres"},
  };
  for (const auto& c : cases) {
    GridSquare square;
    square.easting = -7.0;
    Status error{};
    std::string_view detail;
    EXPECT_FALSE(ParseReferenceText(c.text, square, error, detail)) << Narrow(c.text);
    EXPECT_EQ((Error{error, std::string(detail)}.Message()), c.message) << Narrow(c.text);
    EXPECT_EQ(square.easting, -7.0) << Narrow(c.text);
  }
}

}  // namespace
}  // namespace gridmere
