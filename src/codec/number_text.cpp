#include "codec/number_text.h"

#include <locale.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace gridmere {

namespace {

bool IsScanSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// The "C" locale, made once, for the library conversion, so that the decimal point
// never depends on the user's settings.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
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

// Converts the ASCII characters in chars with the C library's own conversion in the
// "C" locale; used where the fast conversion reports a result out of range, so that
// overflow and underflow give what the library gives (infinity, zero or a
// subnormal).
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
  // The span is ASCII; a short one (nearly every field) stays on the stack.
  std::string chars;
  chars.reserve(span.end - span.begin);
  for (std::size_t i = span.begin; i < span.end; ++i) {
    chars.push_back(static_cast<char>(text[i]));
  }
  // The conversion takes the longest prefix of the span that forms a number, as
  // strtod does ("1e" is 1, "0x." is 0).
  const char* first = chars.data();
  const char* last = chars.data() + chars.size();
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
    return ConvertWithLibrary(chars.c_str(), value);
  }
  value = span.negative ? -magnitude : magnitude;
  return true;
}

std::u16string FormatFixed(double value, int decimals) {
  // Enough for any double in fixed notation with up to 17 decimals.
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, decimals);
  if (result.ec != std::errc{}) {
    return u"";
  }
  return std::u16string(buffer.data(), result.ptr);
}

std::u16string FormatZeroPadded(long long value, int width) {
  std::array<char, 24> digits{};
  const unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                : static_cast<unsigned long long>(value);
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude);
  const std::size_t count = static_cast<std::size_t>(result.ptr - digits.data());
  std::u16string text;
  if (value < 0) {
    text.push_back(u'-');
  }
  const std::size_t signWidth = text.size();
  const std::size_t wanted = width > 0 ? static_cast<std::size_t>(width) : 0;
  if (signWidth + count < wanted) {
    text.append(wanted - signWidth - count, u'0');
  }
  text.append(digits.data(), result.ptr);
  return text;
}

}  // namespace gridmere
