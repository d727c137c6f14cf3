#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the PNG renditions of the program's icon at every size that cmake --install
# puts into the hicolor theme: 16 and 24 px from their pixel drawings (the XPMs, which
# the program also carries), which the SVG shrunk that far would blur, and the larger
# ones from the SVG. Run it after changing either and commit the PNGs. Needs
# rsvg-convert (librsvg2-bin) and netpbm (scripts/install-deps.sh).
set -eu
cd "$(dirname "$0")/../src/app/icons"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 16 24; do
  # netpbm reads the classic declaration, not the const one the program compiles.
  sed 's/^static const char\* const \(.*\)\[\] = {/static char *\1[] = {/' \
    "gridmere-$size.xpm" > "$work/icon.xpm"
  xpmtoppm --alphaout="$work/alpha.pgm" "$work/icon.xpm" > "$work/icon.ppm"
  pnmtopng -alpha="$work/alpha.pgm" "$work/icon.ppm" > "gridmere-$size.png"
done
for size in 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --output "gridmere-$size.png" gridmere.svg
done
echo "wrote $(ls gridmere-*.png | tr '\n' ' ')"

# The page's icons for installing it as an app: its SVG at 192 and 512 px, and the
# maskable one (the icon within the middle 60 %) at 512 and, for Apple, 180 px.
cd ../../web/page
rsvg-convert --width 192 --height 192 --output icon-192.png icon.svg
rsvg-convert --width 512 --height 512 --output icon-512.png icon.svg
rsvg-convert --width 512 --height 512 --output icon-maskable-512.png icon-maskable.svg
rsvg-convert --width 180 --height 180 --output apple-touch-icon.png icon-maskable.svg
echo "wrote $(ls ./*.png | tr '\n' ' ')"
