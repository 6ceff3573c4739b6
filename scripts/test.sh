#!/usr/bin/env bash
# Installs what is missing, builds from scratch (build/dev) and runs every test
# of the Linux build, under the address and undefined-behaviour sanitizers:
# core, command-line tool, platform layer and window (the window tests run
# headless on Qt's offscreen platform).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh gui roundtrip spreadsheet
rm -rf build/dev
cmake --preset dev
cmake --build --preset dev -j"$(nproc)"
ctest --preset dev -j"$(nproc)" --timeout 300
