#!/bin/sh
# Makes the PNG renditions of the program's icon from its SVG, at every size that
# cmake --install puts into the hicolor theme. Run it after changing the SVG and
# commit the PNGs. Needs rsvg-convert (librsvg2-bin; scripts/install-deps.sh).
set -eu
cd "$(dirname "$0")/../src/app/icons"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --output "gridmere-$size.png" gridmere.svg
done
echo "wrote $(ls gridmere-*.png | tr '\n' ' ')"
