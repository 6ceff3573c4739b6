#!/usr/bin/env bash
# The Windows builds, made here with mingw-w64: every target for i686 (the
# 32-bit target; this machine cannot run its programs, so they are only built
# and Corvalin.exe's imports are checked) and for x86_64, whose tests (core,
# Win32 backend, drop receiver, main window) run under Wine on a virtual X
# display. Installs what is missing; exits
# non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh windows
jobs=$(nproc)

# The 32-bit build makes everything, tests included, so that code which only
# the 32-bit headers break (their macros differ) fails here; its tests cannot
# run on this machine.
echo "::: build win32 (i686)"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j"$jobs"
echo "::: build win64 (x86_64)"
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j"$jobs"

# Only the system's own DLLs: the runtime is linked in.
echo "::: imports of Corvalin.exe and corvalin-cli.exe"
system_dlls='^(KERNEL32|USER32|GDI32|SHELL32|COMCTL32|comdlg32|ole32|WINHTTP|msvcrt)\.dll$'
for target in i686:win32:ui/Corvalin x86_64:win64:ui/Corvalin i686:win32:cli/corvalin-cli \
  x86_64:win64:cli/corvalin-cli; do
  arch=${target%%:*}
  rest=${target#*:}
  exe="build/${rest%%:*}/${rest#*:}.exe"
  dlls=$("$arch-w64-mingw32-objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p')
  echo "$exe ($(stat -c %s "$exe") bytes): $(echo $dlls)"
  if echo "$dlls" | grep -Evi "$system_dlls" >/dev/null; then
    echo "test-windows: $exe imports more than the system's DLLs" >&2
    exit 1
  fi
done

scripts/check-windows-imports.sh build/win32/ui/Corvalin.exe build/win64/ui/Corvalin.exe \
  build/win32/cli/corvalin-cli.exe build/win64/cli/corvalin-cli.exe

# The Linux build's command-line test programs, run below against
# corvalin-cli.exe; CI has made that build already (scripts/test.sh).
cli_tests=(corvalin_cli_test compare_modes_test escaped_output_test standard_input_test sheet_test)
if [ -f build/dev/CMakeCache.txt ]; then
  echo "::: build the command-line tests (dev)"
  cmake --build --preset dev -j"$jobs" --target "${cli_tests[@]}"
  run_cli_tests=1
else
  echo "::: no Linux build (build/dev): the command-line tests will not run against corvalin-cli.exe"
  run_cli_tests=0
fi

echo "::: tests under Wine (win64)"
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/corvalin-wine.XXXXXX")
# No menu builder: it would write launcher files into the home folder.
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
# One wineserver for all tests, up before the first one, instead of one per
# test program. The prefix is made on the virtual display too: a wineserver
# whose desktop started without one fails every later window with "Error
# creating window".
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -e
  wineboot --init >/dev/null 2>&1 || true
  # Windows the X server shows unmanaged: without a window manager on the
  # virtual display, Wine would wait two seconds for one at every window
  # that is hidden or destroyed.
  wine reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /d N /f >/dev/null 2>&1
  wineserver -p 2>/dev/null || true
  # A test program under Wine has, rarely, stopped at its exit after every
  # test in it passed (the process never ends); such a run is tried once more.
  ctest --preset win64 -j"$1" --timeout 120 --repeat until-pass:2
  # The Linux command-line tables, pointed at corvalin-cli.exe (tests/cli/cli_run.hpp).
  if [ "$2" = 1 ]; then
    echo "::: command-line tests against corvalin-cli.exe"
    CORVALIN_CLI="$PWD/scripts/wine-cli" CORVALIN_CLI_WINE=1 \
      ctest --test-dir build/dev -L windows_cli -j"$1" --timeout 300 --repeat until-pass:2 \
      --output-on-failure
  fi
  # The sheet window on a screen of 144 dpi, where its 96 dpi size of 900
  # pixels is wider than the virtual screen: it opens within the work area.
  echo "::: sheet window at 144 dpi"
  wine reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
  timeout 120 wine build/win64/tests/window/window_behaviour_test.exe --gtest_filter="SheetWindow.*"
  wine reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
  # The window fill time beside unit1_bench'"'"'s figures for the Qt window.
  echo "::: window fill benchmark"
  timeout 120 wine build/win64/tests/win32/win32_fill_bench.exe
  # How long the window leaves messages unanswered during large pastes, and
  # its peak memory: one case per process, since Windows keeps one peak.
  echo "::: window answer benchmark"
  for case in 1 16 64 100k 100k-sorted toggle close; do
    timeout 120 wine build/win64/tests/win32/window_answer_bench.exe "$case"
  done' _ "$jobs" "$run_cli_tests"
