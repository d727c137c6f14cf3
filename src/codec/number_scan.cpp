#include "codec/number_scan.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>
#include <version>

#include "codec/c_locale.h"

namespace gridmere {

namespace {

bool IsScanSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

}  // namespace

bool ScanWholeNumber(std::u16string_view text, long long& value) {
  // Past this magnitude a "%u" scan would wrap round; saturating keeps the value out
  // of every range the form tests for.
  constexpr long long kSaturated = 1LL << 40;
  std::size_t i = 0;
  while (i < text.size() && IsScanSpace(text[i])) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  const std::size_t firstDigit = i;
  long long magnitude = 0;
  while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
    if (magnitude < kSaturated) {
      magnitude = magnitude * 10 + (text[i] - u'0');
    }
    ++i;
  }
  if (i == firstDigit) {
    return false;
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

namespace {

bool IsDigitUnit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsHexDigitUnit(char16_t c) {
  return IsDigitUnit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

char16_t LowerAscii(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// True when text continues at i with word, compared without regard to ASCII case.
bool MatchesWord(std::u16string_view text, std::size_t i, std::u16string_view word) {
  if (text.size() - i < word.size()) {
    return false;
  }
  for (std::size_t k = 0; k < word.size(); ++k) {
    if (LowerAscii(text[i + k]) != word[k]) {
      return false;
    }
  }
  return true;
}

// The characters a "%lf" scan takes for a number, found by the same rules as the C
// library's scanner: an optional sign, then "nan", "inf" or "infinity", or a decimal
// or 0x-prefixed hexadecimal mantissa with at most one point and an exponent
// introduced by e (p for hexadecimal). The scan fails where the scanner stops with
// nothing but a sign, or nothing but a sign and "0x".
struct NumberSpan {
  enum class Kind { Decimal, Hexadecimal, NotANumber, Infinity };
  std::size_t begin = 0;  // first character after the white space
  std::size_t end = 0;
  bool negative = false;
  Kind kind = Kind::Decimal;
};

bool FindNumberSpan(std::u16string_view text, NumberSpan& span) {
  std::size_t i = 0;
  while (i < text.size() && IsScanSpace(text[i])) {
    ++i;
  }
  span.begin = i;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    span.negative = text[i] == u'-';
    ++i;
  }
  const std::size_t afterSign = i;
  if (i < text.size() && LowerAscii(text[i]) == u'n') {
    if (!MatchesWord(text, i, u"nan")) {
      return false;
    }
    span.kind = NumberSpan::Kind::NotANumber;
    span.end = i + 3;
    return true;
  }
  if (i < text.size() && LowerAscii(text[i]) == u'i') {
    if (!MatchesWord(text, i, u"inf")) {
      return false;
    }
    i += 3;
    // Once "inf" is followed by an i, nothing short of "infinity" is taken.
    if (i < text.size() && LowerAscii(text[i]) == u'i') {
      if (!MatchesWord(text, i, u"inity")) {
        return false;
      }
      i += 5;
    }
    span.kind = NumberSpan::Kind::Infinity;
    span.end = i;
    return true;
  }
  bool digit = false;
  if (i < text.size() && text[i] == u'0') {
    ++i;
    if (i < text.size() && LowerAscii(text[i]) == u'x') {
      span.kind = NumberSpan::Kind::Hexadecimal;
      ++i;
    } else {
      digit = true;
    }
  }
  const bool hexadecimal = span.kind == NumberSpan::Kind::Hexadecimal;
  bool point = false;
  bool exponent = false;
  const char16_t exponentLetter = hexadecimal ? u'p' : u'e';
  while (i < text.size()) {
    const char16_t c = text[i];
    if (IsDigitUnit(c) || (!exponent && hexadecimal && IsHexDigitUnit(c))) {
      digit = true;
    } else if (exponent && (c == u'+' || c == u'-') && LowerAscii(text[i - 1]) == exponentLetter) {
      // a sign straight after the exponent letter
    } else if (digit && !exponent && LowerAscii(c) == exponentLetter) {
      exponent = true;
      point = true;
    } else if (!point && c == u'.') {
      point = true;
    } else {
      break;
    }
    ++i;
  }
  const std::size_t taken = i - afterSign;
  if (taken == 0 || (hexadecimal && taken == 2)) {
    return false;
  }
  span.end = i;
  return true;
}

// The common case of a field: at most 15 digits with at most one point and no
// exponent. The digits as a whole number and the power of ten of the point are both
// exact doubles, so their quotient is the correctly rounded value, the same double
// the general conversion gives. False for any other span.
bool ReadPlainDecimal(std::u16string_view text, const NumberSpan& span, double& magnitude) {
  constexpr std::array<double, 16> kExactPowersOfTen{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::size_t i = span.begin;
  if (text[i] == u'+' || text[i] == u'-') {
    ++i;
  }
  std::uint64_t digits = 0;
  int digitCount = 0;
  int decimals = 0;
  bool point = false;
  for (; i < span.end; ++i) {
    const char16_t c = text[i];
    if (c == u'.' && !point) {
      point = true;
      continue;
    }
    if (!IsDigitUnit(c) || ++digitCount > 15) {
      return false;
    }
    digits = digits * 10 + static_cast<std::uint64_t>(c - u'0');
    decimals += point ? 1 : 0;
  }
  if (digitCount == 0) {
    return false;
  }
  magnitude = static_cast<double>(digits) / kExactPowersOfTen[static_cast<std::size_t>(decimals)];
  return true;
}

// Converts the ASCII characters in chars with the C library's own conversion in the
// "C" locale, which takes the longest prefix that forms a number and gives infinity,
// zero or a subnormal where the value is out of range.
bool ConvertWithLibrary(const char* chars, double& value) {
  char* end = nullptr;
  const double converted = strtod_l(chars, &end, CLocale());
  if (end == chars) {
    return false;
  }
  value = converted;
  return true;
}

}  // namespace

bool ScanReal(std::u16string_view text, double& value) {
  NumberSpan span;
  if (!FindNumberSpan(text, span)) {
    return false;
  }
  if (span.kind == NumberSpan::Kind::NotANumber || span.kind == NumberSpan::Kind::Infinity) {
    const double magnitude = span.kind == NumberSpan::Kind::NotANumber
                                 ? std::numeric_limits<double>::quiet_NaN()
                                 : std::numeric_limits<double>::infinity();
    value = span.negative ? -magnitude : magnitude;
    return true;
  }
  double exact = 0.0;
  if (span.kind == NumberSpan::Kind::Decimal && ReadPlainDecimal(text, span, exact)) {
    value = span.negative ? -exact : exact;
    return true;
  }
  // The span is ASCII; a short one (nearly every field) is copied to the stack.
  constexpr std::size_t kShortSpan = 64;
  std::array<char, kShortSpan + 1> shortChars;  // only the units written are read
  std::string longChars;
  const std::size_t length = span.end - span.begin;
  char* chars = shortChars.data();
  if (length > kShortSpan) {
    longChars.resize(length);
    chars = longChars.data();
  }
  for (std::size_t i = 0; i < length; ++i) {
    chars[i] = static_cast<char>(text[span.begin + i]);
  }
  chars[length] = '\0';
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  // from_chars, where the standard library has it for doubles, is the faster of the
  // two; like strtod it takes the longest prefix of the span that forms a number
  // ("1e" is 1, "0x." is 0).
  const char* first = chars;
  const char* last = chars + length;
  if (*first == '+' || *first == '-') {
    ++first;
  }
  double magnitude = 0.0;
  std::from_chars_result result{};
  if (span.kind == NumberSpan::Kind::Hexadecimal) {
    result = std::from_chars(first + 2, last, magnitude, std::chars_format::hex);
    if (result.ec == std::errc::invalid_argument) {
      magnitude = 0.0;  // "0x" followed by no hexadecimal digit is the 0 before it
      result.ec = std::errc{};
    }
  } else {
    result = std::from_chars(first, last, magnitude, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument) {
      return false;
    }
  }
  if (result.ec == std::errc::result_out_of_range) {
    return ConvertWithLibrary(chars, value);
  }
  value = span.negative ? -magnitude : magnitude;
  return true;
#else
  return ConvertWithLibrary(chars, value);
#endif
}

bool ScanDecimal(std::u16string_view text, double& value) {
  if (text.empty() || text.front() == u'+' || text.front() == u'-') {
    return false;
  }
  if (ReadPlainDecimal(text, NumberSpan{0, text.size()}, value)) {
    return true;
  }
  // More than 15 digits, or not a decimal at all.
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

}  // namespace gridmere
