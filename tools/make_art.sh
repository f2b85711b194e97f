#!/usr/bin/env bash
# Rasterises every SVG drawing under content/art into a PNG beside it (rsvg-convert, at the size
# the drawing declares). The PNGs are committed; run this after changing a drawing.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v rsvg-convert >/dev/null || { echo "make_art: rsvg-convert is missing (scripts/setup installs librsvg2-bin)" >&2; exit 1; }
count=0
while IFS= read -r -d '' drawing; do
  rsvg-convert --format png --output "${drawing%.svg}.png" -- "$drawing"
  count=$((count + 1))
done < <(find content/art -name '*.svg' -print0 | sort -z)
echo "make_art: $count pictures in content/art"
