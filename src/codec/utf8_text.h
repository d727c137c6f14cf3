// SPDX-License-Identifier: MIT
// UTF-8 text at the edges of the library and its front ends: what comes in is checked
// and turned into the codecs' UTF-16, what goes out is turned back.
#pragma once

#include <string>
#include <string_view>

namespace gridmere {

// True when text is well-formed UTF-8: no stray or missing continuation bytes, no
// overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// Appends text, which must be valid UTF-8, to out as UTF-16.
void AppendUtf16(std::string_view text, std::u16string& out);

// Appends text (UTF-16) to out as UTF-8; an unpaired surrogate becomes U+FFFD.
void AppendUtf8(std::u16string_view text, std::string& out);

}  // namespace gridmere
