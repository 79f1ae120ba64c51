#!/usr/bin/env bash
# Makes the icon's smaller sizes for the hicolor theme from the 256-pixel icon
# (resources/quillon.png) with ImageMagick: resources/icons/<size>/quillon.png.
# Run it after changing the icon; the results are kept in the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v convert >/dev/null || { echo "make_icons: needs ImageMagick (apt-get install imagemagick)" >&2; exit 1; }
for size in 16 22 24 32 48 64 128; do
    mkdir -p "resources/icons/$size"
    convert resources/quillon.png -filter Lanczos -resize "${size}x${size}" -strip \
        "PNG32:resources/icons/$size/quillon.png"
done
