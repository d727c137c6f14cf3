#!/bin/sh
# SPDX-License-Identifier: MIT
# The Debian packages that scripts/build-debs.sh left in DEBDIR, as an administrator
# meets them: lintian finds no error; apt-get installs them; gridmere-cli converts and
# has its man page; Debian's python3 imports gridmere; the C and C++ examples build
# against the installed headers through CMake and pkg-config and run; the PostgreSQL
# extension passes its regression tests (pg_regress) in a server pg_virtualenv starts,
# and a million rows through it match gridmere-cli bit for bit, also on parallel
# workers; then the packages are purged and nothing of theirs is left. Needs root (CI
# runs it as root).
#
#   sh tests/packages/debs_test.sh DEBDIR
set -eu

debdir="$(cd "$1" && pwd)"
src="$(cd "$(dirname "$0")/../.." && pwd)"
packages="gridmere gridmere-cli libgridmere0 libgridmere-dev python3-gridmere
  postgresql-15-gridmere"
work="$(mktemp -d)"

purge() {
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -q $packages >/dev/null 2>&1 || true
}
cleanup() {
  purge
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}

# lintian: warnings are listed, an error fails.
lintian --tag-display-limit 0 "$debdir"/*.deb > "$work/lintian.txt" 2>&1 || true
cat "$work/lintian.txt"
if grep -q '^E: ' "$work/lintian.txt"; then
  fail "lintian reports errors"
fi

purge
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$debdir"/*.deb \
  >/dev/null || fail "apt-get install"

[ "$(gridmere-cli to-grid 52.658 1.717)" = "TG 51474 13183" ] || fail "gridmere-cli converts"
[ "$(gridmere-cli --transform ostn15 to-grid 51.4893656495 -0.1199255718 66.057)" = \
  "TQ 30625 78388 20.543 m ODN" ] || fail "gridmere-cli gives heights from the built-in geoid"
man -w gridmere-cli >/dev/null || fail "the man page of gridmere-cli"
[ -x /usr/bin/gridmere ] && [ -f /usr/share/applications/gridmere.desktop ] ||
  fail "the desktop form and its entry"

# Debian's own python3, away from the source tree and any PYTHONPATH.
(cd "$work" && env -u PYTHONPATH /usr/bin/python3 -c '
import gridmere
assert gridmere.grid_ref(*gridmere.to_grid(52.658, 1.717)) == "TG 51474 13183"
assert gridmere.__file__.startswith("/usr/lib/python3/dist-packages/"), gridmere.__file__
') || fail "python3 imports gridmere"

# The examples against the installed headers and library.
cmake -S "$src/examples" -B "$work/examples" -G Ninja >/dev/null || fail "find_package(Gridmere)"
cmake --build "$work/examples" >/dev/null || fail "the examples build"
[ "$("$work/examples/to_grid" 52.658 1.717)" = "TG 51474 13183" ] || fail "the C example runs"
sh "$src/examples/build-with-pkg-config.sh" /usr "$work/pc" >/dev/null || fail "through pkg-config"
"$work/pc/to_grid" 52.658 1.717 >/dev/null || fail "the pkg-config example runs"

# The extension in a real server: its regression tests, then a million rows.
cp -r "$src/postgresql" "$work/postgresql"
(cd "$work/postgresql" && pg_virtualenv -t make -s installcheck GRIDMERE_SOURCE="$src") ||
  { cat "$work/postgresql/regression.diffs" 2>/dev/null; fail "the extension's regression tests"; }
pg_virtualenv -t /usr/bin/python3 "$src/tests/postgresql/million_rows.py" /usr/bin/gridmere-cli ||
  fail "a million rows through the extension"

# Purged, nothing of the packages is left.
for deb in "$debdir"/*.deb; do
  dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|' | grep -v '/$' >> "$work/files"
done
purge
for package in $packages; do
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q installed; then
    fail "$package is still installed"
  fi
done
left="$(while read -r file; do
  if [ -e "$file" ] || [ -L "$file" ]; then echo "$file"; fi
done < "$work/files")"
[ -z "$left" ] || fail "left after purging: $left"
echo "the packages install, work and purge cleanly"
