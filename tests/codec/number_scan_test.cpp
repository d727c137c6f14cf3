// SPDX-License-Identifier: MIT
#include "codec/number_scan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

namespace gridmere {
namespace {

TEST(ScanWholeNumber, ReadsLikeUnsignedScan) {
  struct Case {
    std::u16string text;
    bool read;
    long long value;
  };
  const Case cases[] = {
      {u"52", true, 52},
      {u"052", true, 52},
      {u" \t7", true, 7},
      {u"12abc", true, 12},
      {u"+5", false, 0},  // no sign: no reader hands one over
      {u"-5", false, 0},
      {u"", false, 0},
      {u"abc", false, 0},
      {u"-", false, 0},
      {u" ", false, 0},
      {u"\u00A012", false, 0},
      // Would wrap round to 5 in 32 bits; must stay out of every range.
      {u"4294967301", true, 4294967301LL},
  };
  for (const Case& c : cases) {
    long long value = -99;
    EXPECT_EQ(ScanWholeNumber(c.text, value), c.read) << std::string(c.text.begin(), c.text.end());
    if (c.read) {
      EXPECT_EQ(value, c.value);
    }
  }
  long long huge = 0;
  ASSERT_TRUE(ScanWholeNumber(u"99999999999999999999999999", huge));
  EXPECT_GT(huge, 4294967295LL);
}

TEST(ScanReal, ReadsLikeRealScan) {
  struct Case {
    std::u16string text;
    bool read;
    double value;
  };
  const Case cases[] = {
      {u"52.5", true, 52.5},
      {u"  1.25xyz", true, 1.25},
      {u".5", true, 0.5},
      {u"5.", true, 5.0},
      {u"1.2.3", true, 1.2},
      {u"1,5", true, 1.0},
      {u"7\u00E9", true, 7.0},
      {u"", false, 0.0},
      {u".", false, 0.0},
      {u"x1", false, 0.0},
      {u"\u0661", false, 0.0},
      {u"\u00A07", false, 0.0},
      // Signs, exponents, hexadecimal, infinity and NaN are no number here: every
      // reader holds its text to bare digits first.
      {u"+.5", false, 0.0},
      {u"-2", false, 0.0},
      {u"1e3", true, 1.0},
      {u"0x1p3", true, 0.0},
      {u"nan", false, 0.0},
      {u"inf", false, 0.0},
  };
  for (const Case& c : cases) {
    double value = -99.0;
    EXPECT_EQ(ScanReal(c.text, value), c.read) << std::string(c.text.begin(), c.text.end());
    if (c.read) {
      EXPECT_EQ(value, c.value);
    } else {
      EXPECT_EQ(value, -99.0);
    }
  }
  double v = 0.0;
  ASSERT_TRUE(ScanReal(std::u16string(400, u'9'), v));  // beyond a double: infinity
  EXPECT_TRUE(std::isinf(v));
}

// A bare decimal reads to ScanReal's double, with more digits than the one-pass
// reading takes too; anything else that ScanReal would take a prefix of is refused.
TEST(ScanDecimal, ReadsBareDecimalsAsRealScanDoes) {
  const char16_t* const decimals[] = {
      u"52.5",
      u"52.",
      u".5",
      u"0",
      u"180",
      u"0.1",
      u"123456789012345",
      u"1234567890.123456",
      u"52.12345678901234567890123",
      u"00000000000000000052.5",
  };
  for (const char16_t* text : decimals) {
    double expected = 0.0;
    double value = -99.0;
    ASSERT_TRUE(ScanReal(text, expected));
    ASSERT_TRUE(ScanDecimal(text, value)) << std::u16string_view(text).size();
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected));
  }
  for (const char16_t* text : {u"", u".", u"+1", u"-1", u" 1", u"1 ", u"1.2.3", u"1e3", u"0x10",
                               u"1,5", u"inf", u"12345678901234567.8.9"}) {
    double value = -99.0;
    EXPECT_FALSE(ScanDecimal(text, value));
    EXPECT_EQ(value, -99.0);
  }
}

}  // namespace
}  // namespace gridmere
