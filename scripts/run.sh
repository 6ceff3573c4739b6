#!/usr/bin/env bash
# Installs what is missing, builds (build/app) and starts Corvalin. Without a
# display it says so and shows the command-line tool on the bundled sample.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh gui
cmake --preset app >/dev/null
cmake --build --preset app -j"$(nproc)"
sample=tests/fixtures/x264-medium.264
if [[ -x build/app/ui/corvalin ]]; then
  if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec build/app/ui/corvalin
  fi
  echo "No display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot open."
fi
echo "The command-line tool shows the same settings: build/app/cli/corvalin-cli FILE..."
echo "Here it is on the bundled sample $sample:"
echo
exec build/app/cli/corvalin-cli "$sample"
