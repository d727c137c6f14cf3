// SPDX-License-Identifier: MIT
#include "cli/position_line.h"

#include <gtest/gtest.h>

#include <string>

#include "cli/line_converter.h"
#include "codec/utf8_text.h"

namespace gridmere {
namespace {

struct MessageCase {
  Direction direction;
  std::string line;
  const char* message;
};

std::string FirstMessage(Direction direction, std::string_view line) {
  ConversionSettings settings;
  settings.direction = direction;
  LineConverter converter(settings);
  std::string out;
  Refusal refusal;
  if (converter.Convert(line, out, refusal)) {
    return "converted: " + out;
  }
  return RefusalText(refusal);
}

constexpr auto kGrid = Direction::ToGridRef;
constexpr auto kRef = Direction::ToLatLong;

TEST(LineMessages, FirstFailingCheckInTheFormsOrder) {
  const MessageCase cases[] = {
      {kGrid, "", "Latitude missing"},
      {kGrid, "5x2X 5x2Q", "Latitude direction must be 'N' or 'S'"},
      {kGrid, "52:30:00 1E", "Latitude direction must be 'N' or 'S'"},
      {kGrid, "1.5E 52.5E", "Latitude direction must be 'N' or 'S'"},
      {kGrid, "52.5N", "Longitude missing"},
      {kGrid, "5x2N 5x2Q", "Longitude direction must be 'W' or 'E'"},
      {kGrid, "5x2N 5x2E", "Invalid latitude entered"},
      {kGrid, "hello 1E", "Invalid latitude entered"},
      {kGrid, "64.15N 21.94W", "Position outside OS grid range"},  // Reykjavik
      {kGrid, "52.37N 4.895E", "Position outside OS grid range"},  // Amsterdam
      {kGrid, "-52.5N 1E", "Invalid latitude entered"},
      {kGrid, "90:00:00N 1E", "Invalid latitude entered: degrees must be below 90"},
      {kGrid, "52:60:00N 1E", "Invalid latitude entered: minutes must be below 60"},
      {kGrid, "52:59:60N 1E", "Invalid latitude entered: seconds must be below 60"},
      {kGrid, "90.1N 1E", "Invalid latitude entered: degrees must be 90 or less"},
      {kGrid, "52.5N 1E 3x", "Invalid longitude entered"},  // a third word, no height
      {kGrid, "52.5N 180:00E", "Invalid longitude entered: degrees must be below 180"},
      {kGrid, "52.5N 180.5E", "Invalid longitude entered: degrees must be 180 or less"},
      {kGrid, "10S 1E", "Position outside OS grid range"},
      {kGrid, "90N 180E", "Position outside OS grid range"},
      {kRef, "", "Grid reference missing"},
      {kRef, "T", "Invalid OS grid letters: an Irish Grid reference? --grid irish"},
      {kRef, "T1 5x", "Invalid OS grid letters"},  // letters before digits
      {kRef, "TI 1 1", "Invalid OS grid letters"},
      {kRef, "IT 1 1", "Invalid OS grid letters"},
      {kRef, "TGX 1 1", "Invalid OS grid letters"},
      {kRef, "TG. 1 1", "Invalid OS grid letters"},
      {kRef, "T G 1 1", "Invalid OS grid letters"},
      {kRef, "TG 5140a 13177", "Bad OS grid reference: the easting and northing must be digits"},
      {kRef, "TG 123",
       "Bad OS grid reference: a single run of digits needs an even number of them"},
      {kRef, "SU 12345 6789",
       "Bad OS grid reference: the easting and northing need the same number of digits"},
      {kRef, "ZZ 00000 00000", "Bad OS grid reference: the square lies outside the National Grid"},
  };
  for (const MessageCase& c : cases) {
    EXPECT_EQ(FirstMessage(c.direction, c.line), c.message) << c.line;
  }
}

TEST(LineMessages, TextFaultsComeFirstInBothDirections) {
  const std::string tooLong(kMaxLineBytes + 1, ' ');
  const MessageCase cases[] = {
      {kGrid, tooLong, "Input line longer than 4096 bytes"},
      {kGrid, std::string("52.5N\0 1E", 9), "Input line holds a NUL byte"},
      {kGrid, "52.5\xff 1E", "Input line is not valid UTF-8"},
      {kGrid, "\xc0\x80", "Input line is not valid UTF-8"},          // overlong NUL
      {kGrid, "\xe0\x80\xaf", "Input line is not valid UTF-8"},      // overlong '/'
      {kGrid, "\xed\xa0\x80", "Input line is not valid UTF-8"},      // a surrogate
      {kGrid, "\xf4\x90\x80\x80", "Input line is not valid UTF-8"},  // past U+10FFFF
      {kGrid, "52.5N 1E\xe2\x82", "Input line is not valid UTF-8"},  // cut short
      {kGrid, "\x80", "Input line is not valid UTF-8"},
      {kRef, tooLong, "Input line longer than 4096 bytes"},
      {kRef, std::string("TG\0", 3), "Input line holds a NUL byte"},
      {kRef, "T\xffG 1 1", "Input line is not valid UTF-8"},
      // Well-formed UTF-8 outside ASCII is read, and refused as the form would.
      {kRef, "\xc5\xa4G 1 1", "Invalid OS grid letters"},
      {kGrid, "52.5N 1\xe2\x82\xac", "Invalid longitude entered"},
  };
  for (const MessageCase& c : cases) {
    EXPECT_EQ(FirstMessage(c.direction, c.line), c.message) << c.line;
  }
  // The longest line kept is read like any other.
  std::string longest(kMaxLineBytes - 10, ' ');
  longest += "52.5N 1E";
  EXPECT_EQ(FirstMessage(kGrid, longest), "converted: TM 03728 93352\n");
}

}  // namespace
}  // namespace gridmere
