// SPDX-License-Identifier: MIT
#include "codec/number_print.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <version>

#include "codec/c_locale.h"

namespace gridmere {

namespace {

__extension__ typedef unsigned __int128 Wide;

// Powers of ten up to 10^17 for fixed printing.
constexpr std::array<std::uint64_t, 18> kPowersOfTen{
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
};

// "00" to "99", for writing two digits at a time.
constexpr std::array<char16_t, 200> kDigitPairs = [] {
  std::array<char16_t, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char16_t>(u'0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char16_t>(u'0' + i % 10);
  }
  return pairs;
}();

// Writes the decimal digits of n, at least width of them, ending just before end;
// returns where they begin. The caller's buffer holds at least max(width, 20) units.
char16_t* WriteDigitsBefore(char16_t* end, std::uint64_t n, std::size_t width) {
  char16_t* p = end;
  while (n >= 100) {
    const std::size_t pair = static_cast<std::size_t>(n % 100) * 2;
    n /= 100;
    *--p = kDigitPairs[pair + 1];
    *--p = kDigitPairs[pair];
  }
  if (n >= 10) {
    const std::size_t pair = static_cast<std::size_t>(n) * 2;
    *--p = kDigitPairs[pair + 1];
    *--p = kDigitPairs[pair];
  } else {
    *--p = static_cast<char16_t>(u'0' + n);
  }
  while (static_cast<std::size_t>(end - p) < width) {
    *--p = u'0';
  }
  return p;
}

// The bits of value, through std::bit_cast where the standard library has it.
std::uint64_t DoubleBits(double value) {
#if defined(__cpp_lib_bit_cast) && __cpp_lib_bit_cast >= 201806L
  return std::bit_cast<std::uint64_t>(value);
#else
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof value);
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
#endif
}

// Fixed printing of a finite value below 2^52 exactly as the C library rounds it:
// the double is m / 2^k with whole m, so value * 10^decimals is the whole number
// m * 10^decimals shifted right by k, rounded half to even on the exact remainder.
// False for values this does not cover, which take the general path.
bool FormatFixedExactly(double value, int decimals, std::u16string& text) {
  if (!std::isfinite(value) || decimals < 0 || decimals > 17) {
    return false;
  }
  const double magnitude = std::fabs(value);
  if (!(magnitude < 4503599627370496.0)) {  // 2^52, so that the shift below is positive
    return false;
  }
  // magnitude = mantissa / 2^shift exactly, read off the bits of the double.
  const std::uint64_t bits = DoubleBits(magnitude);
  const auto biased = static_cast<int>(bits >> 52);
  const std::uint64_t fractionBits = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t mantissa =
      biased == 0 ? fractionBits : fractionBits | (std::uint64_t{1} << 52);
  const int shift = biased == 0 ? 1074 : 1075 - biased;  // at least 1 below 2^52
  const std::uint64_t unit = kPowersOfTen[static_cast<std::size_t>(decimals)];
  const Wide scaled = static_cast<Wide>(mantissa) * unit;
  Wide rounded = 0;
  if (shift < 120) {  // scaled < 2^110: from 2^111 on it is below one half
    rounded = scaled >> shift;
    const Wide remainder = scaled - (rounded << shift);
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    if (remainder > half || (remainder == half && (rounded & 1U) != 0)) {
      ++rounded;
    }
  }
  // Whole and fractional digits, in 64 bits where the number fits (every angle).
  std::uint64_t whole = 0;
  std::uint64_t fractional = 0;
  if ((rounded >> 64) == 0) {
    const auto narrow = static_cast<std::uint64_t>(rounded);
    whole = narrow / unit;
    fractional = narrow % unit;
  } else {
    whole = static_cast<std::uint64_t>(rounded / unit);
    fractional = static_cast<std::uint64_t>(rounded % unit);
  }
  // Built from the end: fraction digits, point, whole digits, sign. Only the units
  // written are read.
  std::array<char16_t, 48> buffer;
  char16_t* const end = buffer.data() + buffer.size();
  char16_t* p = end;
  if (decimals > 0) {
    p = WriteDigitsBefore(p, fractional, static_cast<std::size_t>(decimals));
    *--p = u'.';
  }
  p = WriteDigitsBefore(p, whole, 1);
  if (std::signbit(value)) {
    *--p = u'-';
  }
  text.assign(p, end);
  return true;
}

}  // namespace

void FormatFixed(double value, int decimals, std::u16string& text) {
  if (FormatFixedExactly(value, decimals, text)) {
    return;
  }
  // Enough for any double in fixed notation with up to 17 decimals.
  std::array<char, 400> buffer{};
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, decimals);
  text.assign(buffer.data(), result.ec == std::errc{} ? result.ptr : buffer.data());
#else
  // The C library's print in the "C" locale, for the thread only while it prints.
  int length = 0;
  {
    const CLocaleScope inCLocale;
    length = std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
  }
  const auto written = length > 0 && static_cast<std::size_t>(length) < buffer.size()
                           ? static_cast<std::size_t>(length)
                           : std::size_t{0};
  text.assign(buffer.data(), buffer.data() + written);
#endif
}

void FormatZeroPadded(long long value, int width, std::u16string& text) {
  const std::uint64_t magnitude =
      value < 0 ? 0ULL - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::size_t digits = width > 0 ? static_cast<std::size_t>(width) : 0;
  if (value < 0 && digits > 0) {
    --digits;  // the sign takes one place of the width
  }
  // Widths beyond a 64-bit number's digits are zero-filled in front.
  std::array<char16_t, 24> buffer;  // only the units written are read
  char16_t* const end = buffer.data() + buffer.size();
  char16_t* p = WriteDigitsBefore(end, magnitude, 0);
  const std::size_t written = static_cast<std::size_t>(end - p);
  text.clear();
  if (value < 0) {
    text.push_back(u'-');
  }
  if (written < digits) {
    text.append(digits - written, u'0');
  }
  text.append(p, end);
}

void AppendPlainNumberByLibrary(double value, std::string& out) {
  if (std::signbit(value)) {
    out.push_back('-');
  }
  const double magnitude = std::fabs(value);
  if (!std::isfinite(magnitude)) {
    out += std::isnan(magnitude) ? "nan" : "inf";
    return;
  }
  // The C library's print and scan in the "C" locale, for this thread while they run.
  const CLocaleScope inCLocale;
  // The fewest significant digits that read back to the same double: the correctly
  // rounded ones of that length, so also the nearest of them to the value.
  std::array<char, 32> scientific{};
  for (int precision = 0; precision < 17; ++precision) {
    // 17 digits, point, exponent and sign fit the buffer: nothing is cut.
    static_cast<void>(
        std::snprintf(scientific.data(), scientific.size(), "%.*e", precision, magnitude));
    if (std::strtod(scientific.data(), nullptr) == magnitude) {
      break;
    }
  }
  // scientific holds "d[.ddd]e[+-]xx": its digits and its power of ten.
  std::string digits;
  const char* p = scientific.data();
  for (; *p != 'e'; ++p) {
    if (*p != '.') {
      digits.push_back(*p);
    }
  }
  const auto exponent = static_cast<int>(std::strtol(p + 1, nullptr, 10));
  const auto count = static_cast<int>(digits.size());
  std::string fixed;
  if (exponent >= count - 1) {
    // A whole number: to_chars writes all its exact digits, as "%.0f" does; they are
    // as many as the shortest digits padded with zeros.
    fixed.resize(static_cast<std::size_t>(exponent) + 1);
    static_cast<void>(std::snprintf(fixed.data(), fixed.size() + 1, "%.0f", magnitude));
  } else if (exponent >= 0) {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    fixed.assign(digits, 0, whole);
    fixed.push_back('.');
    fixed.append(digits, whole);
  } else {
    fixed.assign("0.");
    fixed.append(static_cast<std::size_t>(-exponent - 1), '0');
    fixed.append(digits);
  }
  out += fixed;
}

void AppendPlainNumber(double value, std::string& out) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  // The longest fixed text of a double: 5e-324 with its 324 decimals.
  std::array<char, 400> buffer;  // only the characters to_chars writes are read
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  out.append(buffer.data(), result.ptr);
#else
  AppendPlainNumberByLibrary(value, out);
#endif
}

}  // namespace gridmere
