# SPDX-License-Identifier: MIT
# Writes OUTPUT, a C++ source holding the bytes of INPUT as the array NAME (and
# NAME_size), for small data files that every build, WebAssembly included, carries.
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=identifier -P EmbedFile.cmake
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)"
       "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.tmp
"// Generated from ${INPUT} at build time; do not edit.
#include <cstddef>
#include <cstdint>

extern const std::uint8_t ${NAME}[];
extern const std::size_t ${NAME}_size;
alignas(8) const std::uint8_t ${NAME}[] = {
${bytes}};
const std::size_t ${NAME}_size = ${size};
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
