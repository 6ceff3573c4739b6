#!/usr/bin/env bash
# The browser page: installs emscripten when missing, builds web/ into one
# folder of static files (build/web/web/site) and serves it on 127.0.0.1.
#   scripts/web.sh [--port N]        build, then serve until Ctrl+C
#   scripts/web.sh --build           build only
#   scripts/web.sh --test CLI        build, then the browser tests against corvalin-cli CLI
# --build-dir DIR builds elsewhere (the tests build beside the dev build).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=serve port=8000 build=build/web cli=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --build) mode=build ;;
    --test) mode=test cli=$2; shift ;;
    --port) port=$2; shift ;;
    --build-dir) build=$2; shift ;;
    *) echo "web.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
  shift
done

if [[ $mode == test && ! -x /usr/bin/emcc ]]; then
  # The tests run where the README's test command installed the web group.
  echo "web.sh: SKIP: emscripten is not installed (scripts/install-deps.sh web)"
  exit 77
fi
[[ $mode == test ]] || scripts/install-deps.sh web
# Debian's emscripten 3.1.6 runs its JavaScript optimiser on Node, which
# finds acorn only in Debian's own module folder.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# For size: the page is small to fetch, and the core is fast at -Os too.
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=OFF > /dev/null
cmake --build "$build" -j"$(nproc)" > "$build/build.log" 2>&1 || { cat "$build/build.log" >&2; exit 1; }
site=$build/web/site
echo "web.sh: the page is $site ($(du -b "$site/corvalin.wasm" | cut -f1) bytes of .wasm)"

case $mode in
  build) ;;
  test) exec /usr/bin/python3 tests/web/web_test.py "$cli" "$site" tests/fixtures ;;
  serve)
    echo "web.sh: serving on http://127.0.0.1:$port/ (Ctrl+C ends)"
    exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port" ;;
esac
