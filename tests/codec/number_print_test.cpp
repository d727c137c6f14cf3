// SPDX-License-Identifier: MIT
#include "codec/number_print.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "codec/number_scan.h"

namespace gridmere {
namespace {

std::u16string Fixed(double value, int decimals) {
  std::u16string text = u"old text";
  FormatFixed(value, decimals, text);
  return text;
}

std::u16string Padded(long long value, int width) {
  std::u16string text = u"old text";
  FormatZeroPadded(value, width, text);
  return text;
}

TEST(FormatNumbers, PrintsLikeFormattedPrint) {
  EXPECT_EQ(Fixed(59.99949, 3), u"59.999");
  EXPECT_EQ(Fixed(59.9995, 3), u"59.999");  // the double is just below the tie
  EXPECT_EQ(Fixed(59.99951, 3), u"60.000");
  EXPECT_EQ(Fixed(0.0625, 3), u"0.062");  // exact tie: to even
  EXPECT_EQ(Fixed(180.0, 10), u"180.0000000000");
  EXPECT_EQ(Fixed(-0.0, 3), u"-0.000");
  EXPECT_EQ(Padded(5, 2), u"05");
  EXPECT_EQ(Padded(5, 3), u"005");
  EXPECT_EQ(Padded(0, 5), u"00000");
  EXPECT_EQ(Padded(100000, 5), u"100000");
  EXPECT_EQ(Padded(-5, 4), u"-005");
}

// The user's locale (here one with a decimal comma) must change neither reading nor
// writing.
TEST(FormatNumbers, IndependentOfADecimalCommaLocale) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/install-deps.sh makes it)";
  }
  double v = 0.0;
  EXPECT_TRUE(ScanReal(u"52.25", v));
  EXPECT_EQ(v, 52.25);
  EXPECT_TRUE(ScanReal(u"52,25", v));
  EXPECT_EQ(v, 52.0);
  EXPECT_EQ(Fixed(52.25, 3), u"52.250");
  std::setlocale(LC_ALL, previous.c_str());
}

// The printing that stands in for std::to_chars where a standard library lacks it
// must write the very same texts.
TEST(AppendPlainNumber, LibraryPathWritesWhatToCharsWrites) {
  const auto expectSame = [](double value) {
    std::string expected;
    AppendPlainNumber(value, expected);
    std::string text;
    AppendPlainNumberByLibrary(value, text);
    EXPECT_EQ(text, expected) << value;
  };
  const double edges[] = {0.0,
                          -0.0,
                          1.0,
                          100.0,
                          1e16,
                          1e22,
                          123456789012345680.0,
                          0.1,
                          0.0001,
                          0.001,
                          5e-324,
                          651483.096969914,
                          313135.53458126937,
                          52.6575703,
                          -1.7171,
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  for (const double value : edges) {
    expectSame(value);
  }
  std::mt19937_64 random(12);
  std::uniform_real_distribution<double> degrees(-180.0, 180.0);
  for (int n = 0; n < 20000; ++n) {
    std::uint64_t bits = random();
    double any = 0.0;
    std::memcpy(&any, &bits, sizeof any);
    if (std::isfinite(any)) {
      expectSame(any);
    }
    expectSame(degrees(random));
    expectSame(std::round(degrees(random) * 1e6) / 1e3);
  }
}

}  // namespace
}  // namespace gridmere
