#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix and builds the example programs against it,
# once through find_package(Gridmere) and once through pkg-config, then runs them:
#   installed_package_test.sh BUILD_DIR SOURCE_DIR WORK_DIR [FLAGS]
# FLAGS (the build's own compiler flags, sanitizers among them) go to the examples too.
set -eu
build="$1"
source="$2"
work="$3"
flags="${4:-}"
rm -rf "$work"
mkdir -p "$work"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
libdir="$(dirname "$(find "$prefix" -name 'libgridmere.so' | head -n 1)")"

# The tool comes with its manual page.
test -x "$prefix/bin/gridmere-cli"
test -f "$prefix/share/man/man1/gridmere-cli.1"

# Only the API leaves the shared library.
if nm -D --defined-only "$libdir/libgridmere.so" | awk '{print $3}' |
   grep -v -e '^gridmere_' -e '^_ZN8gridmere' -e '^_ZNK8gridmere' -e '^GRIDMERE_'; then
  echo "symbols beyond the API are exported" >&2
  exit 1
fi

expect() {  # expect WHAT EXPECTED COMMAND...
  what="$1"
  expected="$2"
  shift 2
  got="$("$@")"
  if [ "$got" != "$expected" ]; then
    printf '%s: got "%s", expected "%s"\n' "$what" "$got" "$expected" >&2
    exit 1
  fi
}

cmake -S "$source/examples" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$work/cmake" >/dev/null
cmake -S "$source/examples/c-only" -B "$work/c-only" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$work/c-only" >/dev/null
CFLAGS="$flags" sh "$source/examples/build-with-pkg-config.sh" "$prefix" "$work/pkg-config"

export LD_LIBRARY_PATH="$libdir"
for dir in "$work/cmake" "$work/pkg-config"; do
  expect "$dir to_grid" "TG 51474 13183" "$dir/to_grid" 52.658 1.717
  expect "$dir to_latlong" "52:39:28.716N 001:42:57.738E
51:30:02.837N 000:07:29.579W" "$dir/to_latlong" "TG 51409 13177" TQ302796
done
# The Python package from the prefix's site directory (not in a sanitizer build, whose
# module loads only into a program started with the sanitizer's runtime).
case "$flags" in
  *-fsanitize*) ;;
  *)
    site="$(dirname "$(find "$prefix" -path '*dist-packages/gridmere' -type d | head -n 1)")"
    expect "python from $site" "TG 514 131" env PYTHONPATH="$site" /usr/bin/python3 -c \
      'import gridmere; print(gridmere.grid_ref(*gridmere.to_grid(52.658, 1.717), digits=6))'
    expect "python's metadata from $site" "True" env PYTHONPATH="$site" /usr/bin/python3 -c \
      'import gridmere, importlib.metadata as m; print(m.version("gridmere") == gridmere.__version__)'
    ;;
esac
expect "static to_grid" "TG 51474 13183" "$work/cmake/to_grid_static" 52.658 1.717
expect "C-only static to_grid" "TG 51474 13183" "$work/c-only/to_grid_c_static" 52.658 1.717
# A refusal in the C interface's whole words, with the detail every face gives.
expect "C to_grid in Dublin" \
  "error: Position outside OS grid range: in Ireland, where the Irish Grid holds" \
  sh -c '"$1" 53.3498 -6.2603 2>&1; test $? -eq 1' sh "$work/c-only/to_grid_c_static"
# A text that is no latitude is refused in the library's words, never read as a number.
expect "C to_grid on a bad latitude" "error: Latitude direction must be 'N' or 'S'" \
  sh -c '"$1" 52x 1 2>&1; test $? -eq 1' sh "$work/c-only/to_grid_c_static"
# A C++17 program gets a clear refusal of the C++ API, and the C one compiles.
if echo '#include <gridmere/gridmere.hpp>' | c++ -std=c++17 -fsyntax-only -I"$prefix/include" \
    -x c++ - 2>"$work/cxx17.txt"; then
  echo "gridmere.hpp compiled under C++17" >&2
  exit 1
fi
grep -q "needs C++20" "$work/cxx17.txt"
echo '#include <gridmere/gridmere.h>' | c++ -std=c++17 -fsyntax-only -I"$prefix/include" -x c++ -
