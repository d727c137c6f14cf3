// SPDX-License-Identifier: MIT
#include "codec/text_case.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <locale.h>
#include <wctype.h>
#endif

namespace gridmere {

namespace {

#if defined(_WIN32)

// The system's own Unicode tables, the same for every user's language.
char16_t UpperUnit(char16_t unit) {
  wchar_t in = static_cast<wchar_t>(unit);
  wchar_t out = in;
  return LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, &in, 1, &out, 1, nullptr, nullptr,
                       0) == 1
             ? static_cast<char16_t>(out)
             : unit;
}

#else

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

char16_t UpperUnit(char16_t unit) {
  const locale_t locale = UnicodeLocale();
  if (locale == static_cast<locale_t>(nullptr)) {
    return unit;
  }
  const wint_t upper = towupper_l(static_cast<wint_t>(unit), locale);
  // One unit in, one unit out: a mapping outside the BMP is not taken.
  return upper <= 0xFFFF ? static_cast<char16_t>(upper) : unit;
}

#endif

}  // namespace

void UpperCaseInPlace(std::u16string& text) {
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
    unit = UpperUnit(unit);
  }
}

}  // namespace gridmere
