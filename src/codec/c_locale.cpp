// SPDX-License-Identifier: MIT
#include "codec/c_locale.h"

namespace gridmere {

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace gridmere
