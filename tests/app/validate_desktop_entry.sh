#!/bin/sh
# The desktop entry as the desktop's own validator reads it: any error, warning or hint
# fails, but for SingleMainWindow, a key of the Desktop Entry Specification 1.5 that
# Debian 12's validator (desktop-file-utils 0.26) predates.
#   validate_desktop_entry.sh desktop-file-validate path/to/gridmere.desktop
set -u
report="$("$1" "$2" 2>&1)"
left="$(printf '%s\n' "$report" | grep -v 'key "SingleMainWindow" in group "Desktop Entry"' | grep -v '^$')"
if [ -n "$left" ]; then
  printf '%s\n' "$left"
  exit 1
fi
grep -qx 'SingleMainWindow=true' "$2"
