#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the Debian packages that building, running and testing Gridmere need.
# Safe to run again: packages already present are left as they are.
set -eu

PACKAGES="
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev clang-tidy cppcheck
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev libcsv-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  proj-bin geographiclib-tools
  xvfb xauth
  x11-apps netpbm fonts-dejavu-core adwaita-qt6 openbox xdotool orca
  locales
  time x11-utils man-db groff-base
  python3 python3-dev pybind11-dev python3-pybind11 python3-numpy python3-pandas
  python3-dask python3-distributed python3-pytest python3-pyproj
  python3-geopandas python3-build python3-skbuild python3-venv python3-cloudpickle
  dbus dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  desktop-file-utils librsvg2-bin appstream
  lintian fakeroot dpkg-dev
  g++-mingw-w64-x86-64-posix wine64
  postgresql-15 postgresql-server-dev-15 postgresql-common postgresql-15-postgis-3
  emscripten node-acorn
  chromium
"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

SUDO_CMD=""
if [ "$(id -u)" -ne 0 ]; then SUDO_CMD="sudo"; fi

if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO_CMD apt-get update -q
  # shellcheck disable=SC2086
  $SUDO_CMD apt-get install -y -q --no-install-recommends $missing
fi

# Node.js with npm, for the page's browser tests (playwright-core from npm). A machine
# that has node from elsewhere keeps it; Debian's packages bring both otherwise.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO_CMD apt-get update -q
  $SUDO_CMD apt-get install -y -q --no-install-recommends nodejs npm
fi

# A decimal-comma locale, so that the tests can prove numbers never depend on it.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $SUDO_CMD localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
