#!/usr/bin/env bash
# Pictures the window after a real x265 stream was dropped on it, as
# docs/screenshot.png: builds the window, starts it under Xvfb with a window
# manager when one is installed (openbox draws the title bar with the caption),
# drops tests/fixtures/x265-default.265 through the real drop path and saves
# what the X server shows.
#   scripts/screenshot.sh [PICTURE]
set -euo pipefail
cd "$(dirname "$0")/.."
picture=$(realpath -m "${1:-docs/screenshot.png}")
stream=$(realpath tests/fixtures/x265-default.265)
scripts/install-deps.sh gui
cmake --preset dev >/dev/null
cmake --build --preset dev -j2 --target window_shot
mkdir -p "$(dirname "$picture")"

shot() {
  if command -v openbox >/dev/null; then
    openbox &
    local wm=$!
    sleep 1
  fi
  build/dev/tests/ui/window_shot "$stream" "$picture"
  local status=$?
  [[ -z "${wm:-}" ]] || kill "$wm"
  return "$status"
}
export -f shot
export stream picture
xvfb-run -a -s "-screen 0 800x600x24 -dpi 96" bash -c shot
echo "saved $picture"
