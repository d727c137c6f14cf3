#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds Gridmere's Debian binary packages into OUTDIR, from this source tree:
#   gridmere          the desktop form, its desktop entry, AppStream metainfo and icons
#   gridmere-cli      the command-line tool and its man page
#   libgridmere0      the shared library
#   libgridmere-dev   the headers, the static library, the CMake package and gridmere.pc
#   python3-gridmere  the Python package, for Debian's python3
#   postgresql-15-gridmere  the PostgreSQL extension (postgresql/, built with PGXS)
# Each is the install component of that name staged with cmake --install (the
# extension with make install), with its
# dependencies from dpkg-shlibdeps, the copyright file and changelog, md5sums, and
# binaries stripped as Debian's tools strip them.
#
#   sh scripts/build-debs.sh OUTDIR
#   GRIDMERE_DEB_BUILD_DIR=build/somewhere sh scripts/build-debs.sh OUTDIR
set -eu

if [ "$#" -ne 1 ]; then
  echo "usage: sh scripts/build-debs.sh OUTDIR" >&2
  exit 2
fi
src="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$1"
out="$(cd "$1" && pwd)"
build="${GRIDMERE_DEB_BUILD_DIR:-$out/build}"
stage="$out/stage"

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DBUILD_TESTING=OFF -DGRIDMERE_BUILD_BENCHMARKS=OFF
cmake --build "$build"

version="$(sed -n 's/^project(gridmere VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")"
soversion="$(echo "$version" | cut -d. -f1,2)"
debversion="$version-1"
arch="$(dpkg --print-architecture)"
maintainer="The Gridmere developers <developers@gridmere.invalid>"
rm -rf "$stage"
mkdir -p "$stage"

# Strips an ELF file as dh_strip does: executables and shared objects of their symbol
# tables and notes, static libraries of their debugging information.
strip_elf() {
  case "$1" in
    *.a) strip --strip-debug --enable-deterministic-archives "$1" ;;
    *) strip --remove-section=.comment --remove-section=.note --strip-unneeded "$1" ;;
  esac
}

# package NAME COMPONENT SECTION DEPENDS SUMMARY DESCRIPTION
package() {
  name="$1" component="$2" section="$3" depends="$4" summary="$5" description="$6"
  root="$stage/$name"
  mkdir -p "$root/DEBIAN"
  if [ "$component" = postgresql ]; then
    # A copy of the extension's folder, so that the source tree stays clean.
    rm -rf "$build/postgresql" && cp -r "$src/postgresql" "$build/postgresql"
    make -s -C "$build/postgresql" GRIDMERE_SOURCE="$src" GRIDMERE_BUILD="$build" >/dev/null
    make -s -C "$build/postgresql" GRIDMERE_SOURCE="$src" GRIDMERE_BUILD="$build" \
      DESTDIR="$root" install >/dev/null
  else
    DESTDIR="$root" cmake --install "$build" --component "$component" >/dev/null
  fi
  doc="$root/usr/share/doc/$name"
  mkdir -p "$doc"
  cp "$src/packaging/debian/copyright" "$doc/copyright"
  sed -e "s/@DEBVERSION@/$debversion/" -e "s/@MAINTAINER@/$maintainer/" \
    "$src/packaging/debian/changelog.in" | gzip -9n > "$doc/changelog.Debian.gz"
  find "$root/usr/share/man" -type f -name '*.[0-9]' -exec gzip -9n {} + 2>/dev/null || true
  elves=""
  for file in $(find "$root/usr" -type f); do
    if head -c 4 "$file" | grep -q "ELF"; then
      strip_elf "$file"
      case "$file" in *.a) ;; *) elves="$elves $file" ;; esac
    elif head -c 7 "$file" | grep -q "<arch>"; then
      strip_elf "$file"
    fi
  done
  # The shared objects' dependencies, as ${shlibs:Depends}.
  shlibs=""
  if [ -n "$elves" ]; then
    work="$stage/.shlibdeps"
    rm -rf "$work" && mkdir -p "$work/debian"
    printf 'Source: gridmere\n\nPackage: %s\nArchitecture: any\n' "$name" > "$work/debian/control"
    # shellcheck disable=SC2086
    shlibs="$(cd "$work" && dpkg-shlibdeps -O -l"$root/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)" $elves 2>/dev/null |
      sed -n 's/^shlibs:Depends=//p')"
  fi
  all="$(printf '%s,%s\n' "$shlibs" "$depends" | tr ',' '\n' | sed 's/^ *//; s/ *$//; /^$/d' |
    paste -sd, - | sed 's/,/, /g')"
  (cd "$root" && find usr -type f -exec md5sum {} + | sort -k2) > "$root/DEBIAN/md5sums"
  size="$(du -sk --exclude=DEBIAN "$root" | cut -f1)"
  {
    echo "Package: $name"
    echo "Source: gridmere"
    echo "Version: $debversion"
    echo "Architecture: $arch"
    echo "Maintainer: $maintainer"
    echo "Installed-Size: $size"
    [ -n "$all" ] && echo "Depends: $all"
    # gridmere_postgis, the second extension, needs PostGIS; gridmere alone does not.
    [ "$name" = postgresql-15-gridmere ] && echo "Suggests: postgresql-15-postgis-3"
    echo "Section: $section"
    echo "Priority: optional"
    echo "Description: $summary"
    echo "$description" | fold -s -w 78 | sed 's/ *$//; s/^/ /'
  } > "$root/DEBIAN/control"
  if [ "$name" = "libgridmere0" ]; then
    echo "libgridmere $soversion libgridmere0 (>= $version)" > "$root/DEBIAN/shlibs"
    echo "activate-noawait ldconfig" > "$root/DEBIAN/triggers"
  fi
  find "$root" -type d -exec chmod 755 {} +
  find "$root/usr" -type f -exec chmod 644 {} +
  [ -d "$root/usr/bin" ] && chmod 755 "$root"/usr/bin/*
  dpkg-deb --root-owner-group -Zxz --build "$root" "$out/${name}_${debversion}_${arch}.deb" >/dev/null
  echo "$out/${name}_${debversion}_${arch}.deb"
}

common="Gridmere converts between latitude and longitude (WGS84, ETRS89 or OSGB36) and \
Ordnance Survey National Grid references, the Irish Grid and ITM, with heights above sea \
level by OSGM15; the same answer from every face."
package gridmere gridmere utils "" \
  "Ordnance Survey grid references: the desktop form" \
  "$common This package holds the desktop form, one window as a handheld converter has."
package gridmere-cli cli utils "" \
  "Ordnance Survey grid references: the command-line tool" \
  "$common This package holds gridmere-cli, for scripts, batches and CSV files."
package libgridmere0 library libs "" \
  "Ordnance Survey grid references: the shared library" \
  "$common This package holds the shared library of the C and C++ interfaces."
package libgridmere-dev development libdevel "libgridmere0 (= $debversion)" \
  "Ordnance Survey grid references: development files" \
  "$common This package holds the headers, the static library, the CMake package and \
gridmere.pc for building against the library."
package python3-gridmere python python "python3-numpy, python3 (>= 3.11), python3 (<< 3.12)" \
  "Ordnance Survey grid references: Python 3 module" \
  "$common This package holds the gridmere module for numpy, with helpers for pandas, \
GeoPandas and Dask."
package postgresql-15-gridmere postgresql database "postgresql-15" \
  "Ordnance Survey grid references: PostgreSQL 15 extension" \
  "$common This package holds the gridmere extension (CREATE EXTENSION gridmere): \
grid references, conversions and messages as SQL functions, safe for parallel queries; \
and gridmere_postgis for PostGIS points (CREATE EXTENSION gridmere_postgis CASCADE)."
rm -rf "$stage"
