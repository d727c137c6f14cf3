// SPDX-License-Identifier: MIT
// Upper-casing of form texts.
#pragma once

#include <string>

namespace gridmere {

// Upper-cases text in place with the simple (one-to-one) Unicode case mapping of each
// UTF-16 unit; the length never changes and units without an upper-case form (and
// surrogates) stay as they are.
void UpperCaseInPlace(std::u16string& text);

}  // namespace gridmere
