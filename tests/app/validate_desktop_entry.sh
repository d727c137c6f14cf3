#!/bin/sh
# SPDX-License-Identifier: MIT
# The desktop entry as the desktop's own validator reads it: any error, warning or hint
# fails, but for SingleMainWindow (one main window: the desktop raises it rather than
# start another), a key newer than Debian 12's validator (desktop-file-utils 0.26),
# which calls it unknown.
#   validate_desktop_entry.sh desktop-file-validate path/to/gridmere.desktop
set -u
report="$("$1" "$2" 2>&1)"
left="$(printf '%s\n' "$report" | grep -v 'key "SingleMainWindow" in group "Desktop Entry"' | grep -v '^$')"
if [ -n "$left" ]; then
  printf '%s\n' "$left"
  exit 1
fi
grep -qx 'SingleMainWindow=true' "$2"
