// SPDX-License-Identifier: MIT
// The bound on one line of input, shared by the reader that cuts lines and the
// parsers that refuse them.
#pragma once

#include <cstddef>

namespace gridmere {

// The longest line read, in bytes: far more than any position needs.
inline constexpr std::size_t kMaxLineBytes = 4096;

}  // namespace gridmere
