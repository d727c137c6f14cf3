#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the library and gridmere-cli for 64-bit Windows with Debian's mingw-w64 cross
# compiler and installs them into OUTDIR: gridmere-cli.exe and libgridmere.dll side by
# side (the C++ and GCC runtimes are linked in: they need nothing else), the import and
# static libraries and the CMake package in lib/, the headers in include/, the licence
# and notices in share/doc/gridmere/.
#
#   sh scripts/build-windows.sh OUTDIR
set -eu

if [ "$#" -ne 1 ]; then
  echo "usage: sh scripts/build-windows.sh OUTDIR" >&2
  exit 2
fi
src="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$1"
out="$(cd "$1" && pwd)"
build="$out/build"

# CLI11 is header-only; the cross compiler is given its folder alone, not all of
# /usr/include, whose C library headers are Linux's.
mkdir -p "$build/cli11"
ln -sfn /usr/include/CLI "$build/cli11/CLI"

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" -DCMAKE_INSTALL_BINDIR=. \
  -DBUILD_TESTING=OFF -DGRIDMERE_BUILD_GUI=OFF -DGRIDMERE_BUILD_PYTHON=OFF \
  -DGRIDMERE_WARNINGS_AS_ERRORS=ON -DGRIDMERE_STRICT_WARNINGS=ON \
  -DCLI11_INCLUDE_DIR="$build/cli11"
cmake --build "$build"
cmake --install "$build"
