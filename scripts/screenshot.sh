#!/usr/bin/env bash
# Pictures the window after a real x265 stream was dropped on it, as
# docs/screenshot.png, after an x265 --no-info stream (no settings) was dropped
# on it, as docs/no-settings.png, the compare window with a 10-bit x265 3.5
# stream against an 8-bit x265 3.6 one, whose status line names the keys only
# one of the two versions writes, as docs/compare.png, and the About box, as
# docs/about.png (all beside the first): builds the window, starts it under
# Xvfb with a window manager when one is installed (openbox draws the title bar
# with the caption), drops tests/fixtures/x265-default.265 and x265-noinfo.265
# through the real drop path and saves what the X server shows.
#   scripts/screenshot.sh [PICTURE]
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ "${1:-}" == --inside-x ]]; then
  # Second stage, on the virtual display.
  wm=
  if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    wm=$!
    # A window mapped before the manager runs stays without a frame.
    sleep 2
  fi
  status=0
  build/dev/tests/ui/window_shot "$2" "$3" || status=$?
  build/dev/tests/ui/window_shot tests/fixtures/x265-noinfo.265 "$(dirname "$3")/no-settings.png" ||
    status=$?
  build/dev/tests/ui/compare_shot tests/fixtures/x265-10bit.265 \
    tests/fixtures/explain/x265-3.6-medium.265 "$(dirname "$3")/compare.png" || status=$?
  build/dev/tests/ui/about_shot "$(dirname "$3")/about.png" || status=$?
  [[ -z "$wm" ]] || kill "$wm"
  exit "$status"
fi

picture=$(realpath -m "${1:-docs/screenshot.png}")
stream=$(realpath tests/fixtures/x265-default.265)
scripts/install-deps.sh gui
cmake --preset dev >/dev/null
cmake --build --preset dev -j2 --target window_shot compare_shot about_shot
mkdir -p "$(dirname "$picture")"
xvfb-run -a -s "-screen 0 800x600x24 -dpi 96" "$0" --inside-x "$stream" "$picture"
echo "saved $picture and, beside it, no-settings.png, compare.png and about.png"
