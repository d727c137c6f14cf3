// SPDX-License-Identifier: MIT
// The "C" locale as an object, for the C library conversions that take one, so that
// the decimal point of a number never depends on the user's settings.
#pragma once

#include <locale.h>

namespace gridmere {

// The "C" locale, made on first use and kept for the life of the process.
locale_t CLocale();

}  // namespace gridmere
