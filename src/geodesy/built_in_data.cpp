// SPDX-License-Identifier: MIT
#include "geodesy/built_in_data.h"

// The files go into the program's read-only data as they are, by the assembler, instead
// of through C++ array initialisers of millions of bytes that would take the compiler
// far longer. The build passes GRIDMERE_OSTN15_FILE and GRIDMERE_OSGM15_FILE, the files'
// absolute paths.
// clang-format off
// ELF marks the symbols hidden, so that they stay inside the shared library; PE keeps
// every symbol inside its DLL unless exported, calls read-only data .rdata and has no
// section stack (the compiler names its section before each function it writes).
#if defined(_WIN32)
#define GRIDMERE_READ_ONLY_SECTION ".section .rdata,\"dr\"\n"
#define GRIDMERE_HIDDEN(symbol) ""
#define GRIDMERE_SECTION_BEFORE ".text\n"
#else
#define GRIDMERE_READ_ONLY_SECTION ".section .rodata\n"
#define GRIDMERE_HIDDEN(symbol) ".hidden " symbol "\n"
#define GRIDMERE_SECTION_BEFORE ".previous\n"
#endif
#define GRIDMERE_INCBIN(name, file)                                 \
  asm(GRIDMERE_READ_ONLY_SECTION                                    \
      ".balign 16\n"                                                \
      "gridmere_" name "_begin:\n"                                  \
      ".incbin \"" file "\"\n"                                      \
      "gridmere_" name "_end:\n"                                    \
      ".balign 8\n"                                                 \
      "gridmere_" name "_size:\n"                                   \
      ".quad gridmere_" name "_end - gridmere_" name "_begin\n"     \
      ".global gridmere_" name "_begin\n"                           \
      GRIDMERE_HIDDEN("gridmere_" name "_begin")                    \
      ".global gridmere_" name "_size\n"                            \
      GRIDMERE_HIDDEN("gridmere_" name "_size")                     \
      GRIDMERE_SECTION_BEFORE)
// clang-format on

GRIDMERE_INCBIN("ostn15", GRIDMERE_OSTN15_FILE);
GRIDMERE_INCBIN("osgm15", GRIDMERE_OSGM15_FILE);

extern "C" const std::uint8_t gridmere_ostn15_begin[];
extern "C" const std::uint64_t gridmere_ostn15_size;
extern "C" const std::uint8_t gridmere_osgm15_begin[];
extern "C" const std::uint64_t gridmere_osgm15_size;

namespace gridmere {

std::span<const std::uint8_t> BuiltInOstn15Data() {
  return {gridmere_ostn15_begin, static_cast<std::size_t>(gridmere_ostn15_size)};
}

std::span<const std::uint8_t> BuiltInOsgm15Data() {
  return {gridmere_osgm15_begin, static_cast<std::size_t>(gridmere_osgm15_size)};
}

}  // namespace gridmere
