#!/usr/bin/env bash
# Draws the program's icon pictures from data/corvalin.svg, the one drawing:
# the hicolor PNGs of the Linux package (48 and 256 px) and the Windows .ico
# (16, 32, 48 and 256 px; the 256 px picture kept as PNG inside the .ico, as
# Windows expects). The results are committed, so building needs neither tool;
# run this again after changing the drawing. Installs
# librsvg2-bin and icoutils when missing.
#   scripts/make-icons.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh icons

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 16 32 48 256; do
  rsvg-convert --width "$size" --height "$size" --output "$work/$size.png" data/corvalin.svg
done
for size in 48 256; do
  mkdir -p "data/icons/${size}x${size}"
  cp "$work/$size.png" "data/icons/${size}x${size}/corvalin.png"
done
icotool --create --output data/windows/corvalin.ico \
  "$work/16.png" "$work/32.png" "$work/48.png" --raw="$work/256.png"
ls -l data/icons/*/corvalin.png data/windows/corvalin.ico
