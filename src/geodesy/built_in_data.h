// SPDX-License-Identifier: MIT
// The packed grids built into the program: the OSTN15 shifts
// (data/ostn15/ostn15_shifts.bin) and the OSGM15 geoid (data/osgm15/osgm15.bin).
#pragma once

#include <cstdint>
#include <span>

namespace gridmere {

// The packed bytes linked into this program, or an empty span in a build that has
// none (WebAssembly: the page fetches the files and hands them to ProvideOstn15Data and
// ProvideOsgm15Data).
std::span<const std::uint8_t> BuiltInOstn15Data();
std::span<const std::uint8_t> BuiltInOsgm15Data();

}  // namespace gridmere
