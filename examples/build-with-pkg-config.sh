#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the two example programs with pkg-config instead of CMake, against the
# Gridmere installed in PREFIX, into OUT (CFLAGS are added to both compilers):
#   sh examples/build-with-pkg-config.sh PREFIX OUT
set -eu
prefix="$1"
out="$2"
here="$(cd "$(dirname "$0")" && pwd)"
pc_dir="$(dirname "$(find "$prefix" -name gridmere.pc | head -n 1)")"
export PKG_CONFIG_PATH="$pc_dir"
mkdir -p "$out"
# shellcheck disable=SC2046
cc ${CFLAGS:-} -std=c11 -Wall -Wextra -Werror -o "$out/to_grid" "$here/to_grid.c" $(pkg-config --cflags --libs gridmere)
# shellcheck disable=SC2046
c++ ${CFLAGS:-} -std=c++20 -Wall -Wextra -Werror -o "$out/to_latlong" "$here/to_latlong.cpp" $(pkg-config --cflags --libs gridmere)
