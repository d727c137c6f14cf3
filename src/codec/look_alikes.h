// SPDX-License-Identifier: MIT
// The look-alike characters that pasted texts carry in place of the ASCII ones the
// readers know: spaces that do not break or are thin (web pages), dashes and the
// minus sign (word processors, typeset tables), and other forms of the degree and
// seconds marks.
#pragma once

#include <string>
#include <string_view>

namespace gridmere {

// text with every look-alike replaced: U+00A0, U+2000..U+200A, U+202F and U+205F by a
// space; U+2010..U+2015, U+2212, U+FE63 and U+FF0D by '-'; U+201D, two apostrophes
// ("''"), two right single quotation marks and two primes by '"'; U+02DA by the degree
// sign. Returns text itself when it holds none of them, else a view of buffer, which
// it fills.
std::u16string_view WithoutLookAlikes(std::u16string_view text, std::u16string& buffer);

}  // namespace gridmere
