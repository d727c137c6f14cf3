// SPDX-License-Identifier: MIT
// The characters of the texts people type or paste, shared by the readers of whole
// positions and references.
#pragma once

#include <string_view>

#include "codec/number_scan.h"

namespace gridmere::entry_chars {

inline bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
inline bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// One or more decimal digits.
inline bool IsDigits(std::u16string_view text) { return IsBareNumber(text, false); }

// Decimal digits with at most one decimal point among them: "52", "52.5", "52.", ".5".
inline bool IsDecimal(std::u16string_view text) { return IsBareNumber(text, true); }

}  // namespace gridmere::entry_chars
