#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes a PNG of the real Gridmere window: starts the built program on a virtual X
# display (Xvfb), waits for its window and grabs it with xwd.
#   sh scripts/screenshot.sh [path/to/gridmere] [output.png]
# Defaults: ./build/release/src/app/gridmere and docs/gridmere.png.
# Needs xvfb, xauth, x11-apps and netpbm (scripts/install-deps.sh installs them).
set -eu

program=${1:-./build/release/src/app/gridmere}
output=${2:-docs/gridmere.png}
[ -x "$program" ] || { echo "screenshot.sh: no program at $program (build it first)" >&2; exit 1; }
mkdir -p "$(dirname "$output")"

# Runs inside the virtual display: start the form, wait until its window is mapped,
# grab it, end the program.
export GRIDMERE_SHOT_PROGRAM="$program" GRIDMERE_SHOT_OUTPUT="$output"
xvfb-run --auto-servernum --server-args="-screen 0 480x360x24" sh -c '
  runtime=$(mktemp -d)
  XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb "$GRIDMERE_SHOT_PROGRAM" &
  pid=$!
  tries=0
  until xwd -silent -name Gridmere -out "$runtime/shot.xwd" 2>/dev/null; do
    tries=$((tries + 1))
    if [ "$tries" -gt 50 ]; then kill "$pid"; echo "screenshot.sh: no window appeared" >&2; exit 1; fi
    sleep 0.2
  done
  sleep 1
  xwd -silent -name Gridmere -out "$runtime/shot.xwd"
  kill "$pid"
  xwdtopnm "$runtime/shot.xwd" 2>/dev/null | pnmtopng > "$GRIDMERE_SHOT_OUTPUT"
  rm -rf "$runtime"
'
echo "wrote $output"
