// SPDX-License-Identifier: MIT
#include "geodesy/built_in_data.h"

namespace gridmere {

std::span<const std::uint8_t> BuiltInOstn15Data() { return {}; }
std::span<const std::uint8_t> BuiltInOsgm15Data() { return {}; }

}  // namespace gridmere
