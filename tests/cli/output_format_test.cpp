// SPDX-License-Identifier: MIT
#include "cli/output_format.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "cli/line_converter.h"
#include "codec/utf8_text.h"

namespace gridmere {
namespace {

std::string Converted(Direction direction, OutputStyle style, std::string_view line,
                      int digits = kRoundedTenFigure) {
  Request request;
  request.digits = digits;
  LineConverter converter(ConversionSettings{direction, request, style});
  std::string out;
  converter.ConvertBatchLine(line, out);
  return out;
}

TEST(OutputFormat, TextLinesAreTheFormsFieldTexts) {
  const struct {
    Direction direction;
    DisplayFormat format;
    const char* line;
    const char* expected;
  } cases[] = {
      {Direction::ToLatLong, DisplayFormat::FormatDegMinSec, "TG 51409 13177",
       "52:39:28.716N 001:42:57.738E\n"},
      {Direction::ToLatLong, DisplayFormat::FormatDegMin, "TG 51409 13177",
       "52:39.4785961N 001:42.9623051E\n"},
      {Direction::ToLatLong, DisplayFormat::FormatDecimal, "TG 51409 13177",
       "52.6579766021N 1.7160384187E\n"},
      {Direction::ToLatLong, DisplayFormat::FormatDegMinSec, "SV 00000 00000",
       "49:46:00.506N 007:33:25.775W\n"},  // joined texts zero-filled
      {Direction::ToLatLong, DisplayFormat::FormatDegMin, "TQ 30270 79641",
       "51:30.0421511N 000:07.4759109W\n"},
      {Direction::ToGridRef, DisplayFormat::FormatDecimal, "52:39:28.716N 001:42:57.738E",
       "TG 51409 13177\n"},
      {Direction::ToGridRef, DisplayFormat::FormatDegMinSec, "5x2N 1E",
       "error: Invalid latitude entered\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Converted(c.direction, OutputStyle{false, c.format}, c.line), c.expected) << c.line;
  }
}

TEST(OutputFormat, JsonObjectsCarryTheNumbersBehindTheTexts) {
  EXPECT_EQ(Converted(Direction::ToLatLong, OutputStyle{true, DisplayFormat::FormatDegMinSec},
                      "TG 51409 13177"),
            "{\"latitude\": 52.65797660212236, \"longitude\": 1.7160384187053266, "
            "\"easting\": 651409, \"northing\": 313177, \"precision\": 1, \"point\": \"corner\", "
            "\"text\": \"52:39:28.716N 001:42:57.738E\", \"grid\": \"gb\", \"transform\": "
            "\"helmert\"}\n");
  EXPECT_EQ(Converted(Direction::ToLatLong, OutputStyle{true, DisplayFormat::FormatDecimal}, "TG"),
            "{\"latitude\": 52.988951285161626, \"longitude\": 1.7234178835807759, "
            "\"easting\": 650000, \"northing\": 350000, \"precision\": 100000, "
            "\"point\": \"centre\", \"text\": \"52.9889512852N 1.7234178836E\", "
            "\"grid\": \"gb\", \"transform\": \"helmert\"}\n");
  EXPECT_EQ(Converted(Direction::ToGridRef, OutputStyle{true, DisplayFormat::FormatDecimal},
                      "51.5007 -0.1246", 6),
            "{\"gridRef\": \"TQ 302 796\", \"digits\": 6, \"easting\": 530269.901555183, "
            "\"northing\": 179640.7174136261, \"latitude\": 51.5007, \"longitude\": -0.1246, "
            "\"convergence\": 1.469169732125545, \"scale\": 0.9998096662234398, "
            "\"grid\": \"gb\", \"transform\": \"helmert\"}\n");
  EXPECT_EQ(Converted(Direction::ToGridRef, OutputStyle{true, DisplayFormat::FormatDecimal},
                      "52.6579766021N 1.7160384187E"),
            "{\"gridRef\": \"TG 51409 13177\", \"easting\": 651408.9969981416, "
            "\"northing\": 313176.999922614, \"latitude\": 52.6579766021, "
            "\"longitude\": 1.7160384187, \"convergence\": 2.957365800526146, "
            "\"scale\": 1.0003773098457427, \"grid\": \"gb\", \"transform\": \"helmert\"}\n");
  EXPECT_EQ(
      Converted(Direction::ToGridRef, OutputStyle{true, DisplayFormat::FormatDecimal}, "1.5W 10S"),
      "{\"error\": \"Position outside OS grid range\", \"status\": \"OUTSIDE_GRID\"}\n");
}

// Plain notation, never an exponent, with the fewest digits that read back.
TEST(OutputFormat, JsonNumbersArePlainAndReadBack) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {651409.903, "651409.903"},
      {-0.0, "-0"},
      {-1.5, "-1.5"},
      {400000.0, "400000"},
      {1e-7, "0.0000001"},
      {-8.557759017149017e-05, "-0.00008557759017149017"},
      {1e21, "1000000000000000000000"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendJsonNumber(c.value, out);
    EXPECT_EQ(out, c.text);
    if (std::isfinite(c.value)) {
      double back = 0.0;
      std::from_chars(out.data(), out.data() + out.size(), back);
      EXPECT_EQ(back, c.value) << out;
    }
  }
}

TEST(OutputFormat, JsonStringsEscapeQuotesBackslashesAndControls) {
  std::string out;
  AppendJsonString("Latitude direction must be 'N' or 'S'", out);
  EXPECT_EQ(out, "\"Latitude direction must be 'N' or 'S'\"");
  out.clear();
  AppendJsonString("a\"b\\c\nd\x01\x1f\x7f\xc3\xa9", out);
  EXPECT_EQ(out, "\"a\\\"b\\\\c\\u000ad\\u0001\\u001f\x7f\xc3\xa9\"");
}

TEST(Utf8Text, ConvertsBothWaysAndReplacesLoneSurrogates) {
  const std::string text = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";  // a, e acute, euro, emoji
  ASSERT_TRUE(IsValidUtf8(text));
  std::u16string wide;
  AppendUtf16(text, wide);
  EXPECT_EQ(wide, u"a\u00e9\u20ac\U0001F600");
  std::string back;
  AppendUtf8(wide, back);
  EXPECT_EQ(back, text);
  back.clear();
  AppendUtf8(std::u16string(1, char16_t{0xD800}) + u"x", back);
  EXPECT_EQ(back, "\xef\xbf\xbdx");
}

}  // namespace
}  // namespace gridmere
