// SPDX-License-Identifier: MIT
// ScanReal's contract: on the texts it reads (white space, then digits with at most one
// point, the rest left), glibc 2.36's "%lf", pinned as a table of exact results and
// compared live with the C library's own scan where the C library is that release.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "codec/number_scan.h"

#if defined(__GLIBC__)
#include <gnu/libc-version.h>
#endif

namespace gridmere {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kUntouched = -12345.0;

struct EdgeCase {
  const char16_t* text;
  bool read;
  double value;  // bit for bit, sign of zero and of NaN included; kUntouched when not read
};

// The edges of the scanner, each with what glibc 2.36's swscanf("%lf") gives.
constexpr EdgeCase kEdges[] = {
    {u"", false, kUntouched},
    {u" ", false, kUntouched},
    {u".", false, kUntouched},
    {u"..5", false, kUntouched},
    {u".5", true, 0x1p-1},
    {u"5.", true, 0x1.4p+2},
    {u"0", true, 0x0p+0},
    {u"00", true, 0x0p+0},
    {u"1.2.3", true, 0x1.3333333333333p+0},
    {u"\t\n\v\f\r 7", true, 0x1.cp+2},
    {u"\u00A07", false, kUntouched},
    {u"7\u00E9", true, 0x1.cp+2},
    {u"7 8", true, 0x1.cp+2},
    {u"12345678901234567890123456789", true, 0x1.3f20d99235f65p+93},
    {u"0.000000000000000000000000000000000000000000000000000000000000000000000000001", true,
     0x1.cf2b1970e7258p-250},
    {u"52.6579766021", true, 0x1.a543893c9c6bfp+5},
    {u"59.9999999", true, 0x1.dffffff29406bp+5},
    {u"99999.5", true, 0x1.869f8p+16},
};

bool SameDouble(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) {
    return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
  }
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The text in brackets, each unit as one char.
std::string Shown(std::u16string_view text) {
  std::string shown(1, '[');
  for (const char16_t unit : text) {
    shown.push_back(static_cast<char>(unit));
  }
  shown.push_back(']');
  return shown;
}

TEST(ScanRealEdges, ExactResults) {
  for (const EdgeCase& c : kEdges) {
    double value = kUntouched;
    EXPECT_EQ(ScanReal(c.text, value), c.read) << Shown(c.text);
    EXPECT_TRUE(SameDouble(value, c.value)) << Shown(c.text) << " " << value << " vs " << c.value;
  }
}

// The live comparison, only against the C library whose rules the scanner follows.
class ScanRealReference : public testing::Test {
 protected:
  void SetUp() override {
#if defined(__GLIBC__)
    if (std::string_view(gnu_get_libc_version()) == "2.36") {
      return;
    }
    GTEST_SKIP() << "the C library is glibc " << gnu_get_libc_version() << ", not 2.36";
#else
    GTEST_SKIP() << "the C library is not glibc 2.36";
#endif
  }

  static void ExpectSameAsLibrary(std::u16string_view text) {
    const std::wstring wide(text.begin(), text.end());
    double expected = kUntouched;
    const bool expectedRead = std::swscanf(wide.c_str(), L"%lf", &expected) == 1;
    double value = kUntouched;
    ASSERT_EQ(ScanReal(text, value), expectedRead) << Shown(text);
    if (expectedRead) {
      EXPECT_TRUE(SameDouble(value, expected)) << Shown(text) << " " << value << " vs " << expected;
    }
  }
};

TEST_F(ScanRealReference, TableIsTheLibrarys) {
  for (const EdgeCase& c : kEdges) {
    ExpectSameAsLibrary(c.text);
  }
}

TEST_F(ScanRealReference, RandomTexts) {
  const std::u16string alphabet = u"0123456789012345.. \t1ab,";
  std::mt19937 random(20261222);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 12);
  for (int n = 0; n < 200000; ++n) {
    std::u16string text;
    const int count = length(random);
    for (int k = 0; k < count; ++k) {
      text.push_back(alphabet[pick(random)]);
    }
    ExpectSameAsLibrary(text);
    if (HasFatalFailure()) {
      return;
    }
  }
}

// Plain decimals of up to seventeen digits, the texts every field holds: around the
// fifteen digits that the exact quotient covers, with the point anywhere.
TEST_F(ScanRealReference, PlainDecimals) {
  std::mt19937 random(49);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> count(1, 17);
  for (int n = 0; n < 200000; ++n) {
    const int digits = count(random);
    const int point = std::uniform_int_distribution<int>(0, digits)(random);
    std::u16string text;
    for (int k = 0; k < digits; ++k) {
      if (k == point) {
        text.push_back(u'.');
      }
      text.push_back(static_cast<char16_t>(u'0' + digit(random)));
    }
    ExpectSameAsLibrary(text);
    if (HasFatalFailure()) {
      return;
    }
  }
}

}  // namespace
}  // namespace gridmere
