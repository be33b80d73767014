#!/usr/bin/env bash
# Makes the icon's PNGs for the hicolor theme (48, 128 and 256 pixels) from quendar.svg; the PNGs
# are kept in the tree so that the build needs no drawing tool. Run again after changing the SVG.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 48 128 256; do
    rsvg-convert -w "$size" -h "$size" quendar.svg -o "quendar-$size.png"
done
