#include "codec/number_text.h"

#include <locale.h>

#include <array>
#include <charconv>
#include <cwchar>
#include <limits>
#include <string>
#include <system_error>

namespace gridmere {

namespace {

bool IsScanSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// The "C" locale, made once; scans run with it as the calling thread's locale so
// that neither the decimal point nor the digits depend on the user's settings.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

class ScopedCLocale {
 public:
  ScopedCLocale() : previous_(uselocale(CLocale())) {}
  ~ScopedCLocale() { uselocale(previous_); }
  ScopedCLocale(const ScopedCLocale&) = delete;
  ScopedCLocale& operator=(const ScopedCLocale&) = delete;

 private:
  locale_t previous_;
};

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

bool ScanReal(std::u16string_view text, double& value) {
  // A numeric prefix is made of ASCII characters only, so the text is handed to the
  // wide scan up to its first character outside ASCII (or NUL); the scan stops there
  // anyway.
  std::wstring wide;
  wide.reserve(text.size());
  for (const char16_t c : text) {
    if (c == u'\0' || c > 0x7F) {
      break;
    }
    wide.push_back(static_cast<wchar_t>(c));
  }
  const ScopedCLocale cLocale;
  double scanned = 0.0;
  if (std::swscanf(wide.c_str(), L"%lf", &scanned) != 1) {
    return false;
  }
  value = scanned;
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
