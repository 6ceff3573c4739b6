#!/usr/bin/env bash
# Pictures the Win32 window (64-bit build, with the program's manifest) after
# a real x265 stream was dropped on it, as docs/screenshot-windows.png, and
# after an x265 --no-info stream (no settings) was dropped on it, as
# docs/no-settings-windows.png, and its About box, as docs/about-windows.png,
# beside it: runs window_shot_win32 and about_shot_win32 under Wine in a
# virtual desktop on Xvfb, where Wine draws the frames and the controls, and
# turns their BMPs into PNGs with ffmpeg.
#   scripts/screenshot-windows.sh [PICTURE]
set -euo pipefail
cd "$(dirname "$0")/.."
picture=$(realpath -m "${1:-docs/screenshot-windows.png}")
no_settings=$(dirname "$picture")/no-settings-windows.png
scripts/install-deps.sh windows fixtures
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j"$(nproc)" --target window_shot_win32 about_shot_win32

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/corvalin-shot-wine.XXXXXX")
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
work=$(mktemp -d)
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX" "$work"
}
trap cleanup EXIT
# The symbol font of the title bar's buttons, which Debian's wine leaves to
# the fonts-wine package; given to this prefix alone, so the tests' fonts stay
# as they are.
(cd "$work" && apt-get download -q fonts-wine >/dev/null 2>&1 && dpkg-deb -x fonts-wine_*.deb fonts) ||
  echo "screenshot-windows: no fonts-wine, the title bar's buttons lack their symbols" >&2
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bash -c '
  wineboot --init >/dev/null 2>&1 || true
  # The light visual style that Wine ships: the version 6 controls that the
  # manifest asks for are drawn themed, as on a Windows desktop.
  theme="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager"
  wine reg add "$theme" /v ThemeActive /d 1 /f >/dev/null
  wine reg add "$theme" /v DllName /d "C:\\windows\\resources\\themes\\light\\light.msstyles" /f >/dev/null
  wine reg add "$theme" /v ColorName /d NormalColor /f >/dev/null
  wine reg add "$theme" /v SizeName /d NormalSize /f >/dev/null
  marlett=$4/fonts/usr/share/wine/fonts/marlett.ttf
  [[ ! -f "$marlett" ]] || cp "$marlett" "$WINEPREFIX/drive_c/windows/Fonts/"
  wine explorer /desktop=shot,900x700 "$2" "$(winepath -w "$1")" "$(winepath -w "$3")"
  wine explorer /desktop=shot,900x700 "$2" "$(winepath -w "$5")" "$(winepath -w "$6")"
  wine explorer /desktop=shot,900x700 "$7" "$(winepath -w "$8")"' _ \
  "$(realpath tests/fixtures/x265-default.265)" build/win64/tests/win32/window_shot_win32.exe \
  "$work/shot.bmp" "$work" "$(realpath tests/fixtures/x265-noinfo.265)" "$work/no-settings.bmp" \
  build/win64/tests/win32/about_shot_win32.exe "$work/about.bmp"
mkdir -p "$(dirname "$picture")"
about=$(dirname "$picture")/about-windows.png
ffmpeg -loglevel error -y -i "$work/shot.bmp" "$picture"
ffmpeg -loglevel error -y -i "$work/no-settings.bmp" "$no_settings"
ffmpeg -loglevel error -y -i "$work/about.bmp" "$about"
echo "saved $picture, $no_settings and $about"
