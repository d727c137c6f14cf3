// SPDX-License-Identifier: MIT
// FormatFixed against the C library's own "%.<n>f", which defines what it must print:
// ties on the exact binary value, tiny, huge and non-finite values, and random doubles
// across the magnitudes the form shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "codec/number_print.h"

namespace gridmere {
namespace {

void ExpectSameAsLibrary(double value, int decimals) {
  char expected[512];
  std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
  std::u16string text = u"previous";
  FormatFixed(value, decimals, text);
  ASSERT_EQ(std::string(text.begin(), text.end()), expected) << value << " %." << decimals << "f";
}

TEST(FormatFixedReference, EdgeValues) {
  const double values[] = {
      0.0,
      -0.0,
      0.5,
      1.5,
      2.5,
      0.0625,
      0.125,
      59.9995,
      59.99950000000001,
      0.0005,
      0.00049999999999999999,
      1e-300,
      4.9e-324,
      -2.5e-308,
      89.99999999995,
      179.99999999995,
      4503599627370495.5,
      4503599627370496.0,
      9007199254740993.0,
      1e300,
      -1e22,
      std::numeric_limits<double>::max(),
      std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(),
  };
  for (const double value : values) {
    for (int decimals = 0; decimals <= 17; ++decimals) {
      ExpectSameAsLibrary(value, decimals);
    }
  }
}

TEST(FormatFixedReference, RandomValues) {
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> degrees(-180.0, 180.0);
  std::uniform_int_distribution<int> exponent(-60, 60);
  for (int n = 0; n < 100000; ++n) {
    const double angle = degrees(random);
    const double scaled = std::ldexp(degrees(random), exponent(random));
    // Halves of the last printed digit: exact ties in binary for small denominators.
    const double tie = std::ldexp(std::floor(degrees(random) * 1024.0), -11);
    for (const int decimals : {3, 7, 10}) {
      ExpectSameAsLibrary(angle, decimals);
      ExpectSameAsLibrary(scaled, decimals);
      ExpectSameAsLibrary(tie, decimals);
      if (HasFatalFailure()) {
        return;
      }
    }
  }
}

}  // namespace
}  // namespace gridmere
