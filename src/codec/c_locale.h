// SPDX-License-Identifier: MIT
// The C library's number conversions in the "C" locale, so that the decimal point of a
// number never depends on the user's settings, on POSIX systems and on Windows alike.
#pragma once

#include <locale.h>

#include <string>

namespace gridmere {

// Reads the number at the start of text as strtod does in the "C" locale.
double StrtodInCLocale(const char* text);

// While one is alive, the C library's printing and scanning on this thread (snprintf,
// strtod) work in the "C" locale; the thread's locale before it comes back after it.
class CLocaleScope {
 public:
  CLocaleScope();
  ~CLocaleScope();
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
#if defined(_WIN32)
  int previousMode_;             // the thread's locale mode before
  std::string previousNumeric_;  // and its LC_NUMERIC
#else
  locale_t previous_;
#endif
};

}  // namespace gridmere
