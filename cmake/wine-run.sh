#!/bin/sh
# Runs a Windows program under Wine for CTest (CMAKE_CROSSCOMPILING_EMULATOR).
# Quiet, and in a prefix of its own so that a user's Wine setup is neither
# used nor changed. A new prefix must not stop for the Mono and Gecko
# installers, which would wait for a click that never comes, nor write
# launcher files into the home folder (the menu builder).
set -e
: "${WINEPREFIX:=${TMPDIR:-/tmp}/corvalin-wine-$(id -u)}"
: "${WINEDEBUG:=-all}"
WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
for wine in wine64 /usr/lib/wine/wine64 wine; do
  if command -v "$wine" >/dev/null 2>&1; then exec "$wine" "$@"; fi
done
echo "wine-run.sh: no wine found" >&2
exit 127
