// SPDX-License-Identifier: MIT
#include "codec/text_case.h"

#include <locale.h>
#include <wctype.h>

namespace gridmere {

namespace {

// The Unicode character tables of the C library; the "C" locale alone knows only
// ASCII letters. C.UTF-8 is part of every Debian system's C library.
locale_t UnicodeLocale() {
  static const locale_t locale = [] {
    locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (made == static_cast<locale_t>(nullptr)) {
      made = newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
    }
    return made;
  }();
  return locale;
}

}  // namespace

void UpperCaseInPlace(std::u16string& text) {
  const locale_t locale = UnicodeLocale();
  for (char16_t& unit : text) {
    if (unit < 0x80) {
      if (unit >= u'a' && unit <= u'z') {
        unit = static_cast<char16_t>(unit - u'a' + u'A');
      }
      continue;
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      continue;  // half of a surrogate pair: not a character on its own
    }
    if (locale == static_cast<locale_t>(nullptr)) {
      continue;
    }
    const wint_t upper = towupper_l(static_cast<wint_t>(unit), locale);
    // One unit in, one unit out: a mapping outside the BMP is not taken.
    if (upper <= 0xFFFF) {
      unit = static_cast<char16_t>(upper);
    }
  }
}

}  // namespace gridmere
