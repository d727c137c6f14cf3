// SPDX-License-Identifier: MIT
// Helpers shared by the fuzz targets: turning fuzzer bytes into form texts, and
// stopping on a broken property with a message libFuzzer keeps beside the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace gridmere::fuzz {

// Bytes to UTF-16 units: a byte below 0xFF is the unit of the same value (ASCII and
// Latin-1 stay readable in the seed files); 0xFF takes the next two bytes as one unit,
// high byte first, so that every unit, surrogates included, can be reached.
inline std::u16string ToUnits(const std::string& bytes) {
  std::u16string units;
  units.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0xFF && i + 2 < bytes.size()) {
      const auto high = static_cast<unsigned char>(bytes[i + 1]);
      const auto low = static_cast<unsigned char>(bytes[i + 2]);
      units.push_back(static_cast<char16_t>((high << 8) | low));
      i += 2;
    } else {
      units.push_back(static_cast<char16_t>(byte));
    }
  }
  return units;
}

// Aborts with what was expected when condition is false; libFuzzer then saves the
// input as a crash.
inline void Check(bool condition, const char* expectation) {
  if (!condition) {
    std::fprintf(stderr, "property broken: %s\n", expectation);
    std::abort();
  }
}

}  // namespace gridmere::fuzz
