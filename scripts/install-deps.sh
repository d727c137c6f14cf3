#!/bin/sh
# Installs the Debian packages that building, running and testing Gridmere need.
# Safe to run again: packages already present are left as they are.
set -eu

PACKAGES="
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev clang-tidy cppcheck
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  proj-bin
  xvfb xauth
"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -n "$missing" ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -q --no-install-recommends $missing
fi
