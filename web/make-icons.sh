#!/usr/bin/env bash
# Makes the page's app icons (192 and 512 pixels, named in manifest.webmanifest) from the game's
# icon drawing, packaging/icons/quendar.svg, which the page also shows as its favicon. The PNGs are
# kept in the tree so that the build needs no drawing tool. Run again after changing the drawing.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 192 512; do
    rsvg-convert -w "$size" -h "$size" ../packaging/icons/quendar.svg -o "icon-$size.png"
done
