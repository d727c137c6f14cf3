// SPDX-License-Identifier: MIT
#include "codec/c_locale.h"

#include <cstdlib>

namespace gridmere {

#if defined(_WIN32)

namespace {

// The "C" locale, made on first use and kept for the life of the process.
_locale_t CLocale() {
  static const _locale_t locale = _create_locale(LC_ALL, "C");
  return locale;
}

}  // namespace

double StrtodInCLocale(const char* text) { return _strtod_l(text, nullptr, CLocale()); }

// Windows has no locale per thread by default: the thread is given one of its own
// while the scope lasts, so that other threads keep theirs.
CLocaleScope::CLocaleScope() : previousMode_(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE)) {
  const char* numeric = setlocale(LC_NUMERIC, nullptr);
  previousNumeric_ = numeric != nullptr ? numeric : "C";
  setlocale(LC_NUMERIC, "C");
}

CLocaleScope::~CLocaleScope() {
  setlocale(LC_NUMERIC, previousNumeric_.c_str());
  _configthreadlocale(previousMode_);
}

#else

namespace {

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

double StrtodInCLocale(const char* text) { return strtod_l(text, nullptr, CLocale()); }

CLocaleScope::CLocaleScope() : previous_(uselocale(CLocale())) {}

CLocaleScope::~CLocaleScope() { uselocale(previous_); }

#endif

}  // namespace gridmere
