// SPDX-License-Identifier: MIT
#include "codec/number_scan.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>
#include <version>

#include "codec/c_locale.h"

namespace gridmere {

namespace {

bool IsScanSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool IsDigitUnit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::size_t SkipSpace(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsScanSpace(text[i])) {
    ++i;
  }
  return i;
}

// The end of the run of digits with at most one point from begin on, and whether it
// holds a digit.
std::size_t DecimalEnd(std::u16string_view text, std::size_t begin, bool& digit) {
  bool point = false;
  digit = false;
  std::size_t i = begin;
  for (; i < text.size(); ++i) {
    if (IsDigitUnit(text[i])) {
      digit = true;
    } else if (text[i] == u'.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  return i;
}

// At most 15 digits with at most one point: the digits as a whole number and the power
// of ten of the point are both exact doubles, so their quotient is the correctly
// rounded value, the same double the general conversion gives. False for a longer run.
bool ReadShortDecimal(std::u16string_view run, double& value) {
  constexpr std::array<double, 16> kExactPowersOfTen{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::uint64_t digits = 0;
  int digitCount = 0;
  int decimals = 0;
  bool point = false;
  for (const char16_t c : run) {
    if (c == u'.') {
      point = true;
      continue;
    }
    if (++digitCount > 15) {
      return false;
    }
    digits = digits * 10 + static_cast<std::uint64_t>(c - u'0');
    decimals += point ? 1 : 0;
  }
  value = static_cast<double>(digits) / kExactPowersOfTen[static_cast<std::size_t>(decimals)];
  return true;
}

// A run of digits with at most one point, of any length, or such a run with an
// exponent (format scientific), correctly rounded.
double ReadLongDecimal(std::u16string_view run,
                       std::chars_format format = std::chars_format::fixed) {
  const std::string chars(run.begin(), run.end());  // ASCII digits, a point, an exponent
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  double value = 0.0;
  const std::from_chars_result result =
      std::from_chars(chars.data(), chars.data() + chars.size(), value, format);
  if (result.ec == std::errc{}) {
    return value;
  }
#else
  static_cast<void>(format);
#endif
  // Beyond the range of a double (infinity), or without a floating-point from_chars:
  // the C library's own conversion in the "C" locale.
  return StrtodInCLocale(chars.c_str());
}

}  // namespace

bool ScanWholeNumber(std::u16string_view text, long long& value) {
  // Past this magnitude a "%u" scan would wrap round; saturating keeps the value out
  // of every range the form tests for.
  constexpr long long kSaturated = 1LL << 40;
  std::size_t i = SkipSpace(text);
  const std::size_t firstDigit = i;
  long long magnitude = 0;
  for (; i < text.size() && IsDigitUnit(text[i]); ++i) {
    if (magnitude < kSaturated) {
      magnitude = magnitude * 10 + (text[i] - u'0');
    }
  }
  if (i == firstDigit) {
    return false;
  }
  value = magnitude;
  return true;
}

bool ScanReal(std::u16string_view text, double& value) {
  const std::size_t begin = SkipSpace(text);
  bool digit = false;
  const std::size_t end = DecimalEnd(text, begin, digit);
  if (!digit) {
    return false;
  }
  const std::u16string_view run = text.substr(begin, end - begin);
  if (!ReadShortDecimal(run, value)) {
    value = ReadLongDecimal(run);
  }
  return true;
}

bool ScanDecimal(std::u16string_view text, double& value) {
  return IsBareNumber(text, true) && ScanReal(text, value);
}

bool IsBareNumber(std::u16string_view text, bool decimals) {
  bool point = !decimals;  // without decimals a point is never allowed
  bool digit = false;
  for (const char16_t c : text) {
    if (IsDigitUnit(c)) {
      digit = true;
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

bool IsExponentNumber(std::u16string_view text) {
  const std::size_t e = text.find_first_of(u"eE");
  if (e == std::u16string_view::npos || !IsBareNumber(text.substr(0, e), true)) {
    return false;
  }
  std::u16string_view exponent = text.substr(e + 1);
  if (!exponent.empty() && (exponent.front() == u'+' || exponent.front() == u'-')) {
    exponent.remove_prefix(1);
  }
  return exponent.size() <= 4 && IsBareNumber(exponent, false);
}

bool ScanExponentNumber(std::u16string_view text, double& value) {
  if (!IsExponentNumber(text)) {
    return false;
  }
  value = ReadLongDecimal(text, std::chars_format::scientific);
  return true;
}

}  // namespace gridmere
