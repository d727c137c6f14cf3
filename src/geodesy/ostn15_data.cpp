#include "geodesy/ostn15_data.h"

// The file goes into the program's read-only data as it is, by the assembler, instead
// of through a C++ array initialiser of 3.5 million bytes that would take the compiler
// far longer. The build passes GRIDMERE_OSTN15_FILE, the file's absolute path.
asm(".section .rodata\n"
    ".balign 16\n"
    "gridmere_ostn15_begin:\n"
    ".incbin \"" GRIDMERE_OSTN15_FILE
    "\"\n"
    "gridmere_ostn15_end:\n"
    ".balign 8\n"
    "gridmere_ostn15_size:\n"
    ".quad gridmere_ostn15_end - gridmere_ostn15_begin\n"
    ".global gridmere_ostn15_begin\n"
    ".hidden gridmere_ostn15_begin\n"
    ".global gridmere_ostn15_size\n"
    ".hidden gridmere_ostn15_size\n"
    ".previous\n");

extern "C" const std::uint8_t gridmere_ostn15_begin[];
extern "C" const std::uint64_t gridmere_ostn15_size;

namespace gridmere {

std::span<const std::uint8_t> BuiltInOstn15Data() {
  return {gridmere_ostn15_begin, static_cast<std::size_t>(gridmere_ostn15_size)};
}

}  // namespace gridmere
