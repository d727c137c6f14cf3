#!/bin/sh
# SPDX-License-Identifier: MIT
# The Windows build (scripts/build-windows.sh) run under wine: the command line's end-to-
# end tests and its CSV reading test, built natively in BUILD_DIR, driving
# gridmere-cli.exe through a wrapper (less the CliPosix tests, which hold to what only
# POSIX systems have), and the C example built against the DLL's headers and import
# library.
#
#   sh tests/windows/under_wine.sh WINDOWS_DIR BUILD_DIR
set -eu

if [ "$#" -ne 2 ]; then
  echo "usage: sh tests/windows/under_wine.sh WINDOWS_DIR BUILD_DIR" >&2
  exit 2
fi
src="$(cd "$(dirname "$0")/../.." && pwd)"
windows="$(cd "$1" && pwd)"
build="$(cd "$2" && pwd)"
work="$(mktemp -d)"
wine=/usr/lib/wine/wine64
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
finish() {
  WINEPREFIX="$work/prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The wrapper has the program's name, for the tests that find it on the path.
mkdir -p "$work/bin"
cat >"$work/bin/gridmere-cli" <<WRAPPER
#!/bin/sh
exec $wine "$windows/gridmere-cli.exe" "\$@"
WRAPPER
chmod +x "$work/bin/gridmere-cli"
# The prefix made, and its first start (wineboot and the services it starts) over,
# before any test runs; then one wine server for the whole run, so that every start
# takes milliseconds.
mkdir -p "$WINEPREFIX"
"$wine" wineboot --init >/dev/null 2>&1 || true
/usr/lib/wine/wineserver -w
/usr/lib/wine/wineserver -p 120

# A suite that fails is run once more: wine has, rarely (twice in some twenty runs, not
# reproduced in thousands of starts), ended a run with status 1 and no output at all. A
# failure is shown in full either way, and one that comes again fails the run.
again() {
  name="$1"
  shift
  "$@" && return 0
  echo "$name failed under wine: run once more" >&2
  "$@" || fail "$name"
  echo "$name passed when run again: the failure above did not come back" >&2
}

[ "$("$work/bin/gridmere-cli" --version)" = "$("$build/src/cli/gridmere-cli" --version)" ] ||
  fail "gridmere-cli.exe --version"
again "the end-to-end tests" env GRIDMERE_CLI="$work/bin/gridmere-cli" \
  "$build/tests/cli/cli_end_to_end_tests" --gtest_filter='-CliPosix.*' --gtest_brief=1
again "the CSV reading test" /usr/bin/python3 "$src/tests/cli/csv_reading_test.py" \
  "$work/bin/gridmere-cli"

# The C example against the installed headers and the DLL's import library.
x86_64-w64-mingw32-gcc-posix -std=c11 -Wall -Wextra -Werror -I"$windows/include" \
  -o "$work/to_grid.exe" "$src/examples/to_grid.c" -L"$windows/lib" -lgridmere ||
  fail "the C example builds"
cp "$windows/libgridmere.dll" "$work/"
[ "$("$wine" "$work/to_grid.exe" 52.658 1.717 | tr -d '\r')" = "TG 51474 13183" ] ||
  fail "the C example runs"
echo "the Windows build passes under wine"
