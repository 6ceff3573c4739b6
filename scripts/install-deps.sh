#!/usr/bin/env bash
# Installs the Debian 12 packages a build needs, only those that are missing.
#   scripts/install-deps.sh [base] [gui] [fuzz] [tidy] [windows] [fixtures] [roundtrip] [spreadsheet] [deb] [installer] [icons] [web]
# base is always included. Runs apt-get as root, through sudo otherwise.
set -euo pipefail

declare -A groups=(
  [base]="cmake g++ make pkg-config libcurl4-openssl-dev libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev clang-format python3 strace"
  [gui]="qt6-base-dev xvfb xauth openbox"
  [fuzz]="clang libclang-rt-14-dev"
  [tidy]="clang clang-tidy mingw-w64 emscripten"
  [windows]="mingw-w64 wine64 wine xvfb xauth libcli11-dev"
  [fixtures]="x264 x265 ffmpeg mkvtoolnix mediainfo hyperfine aom-tools yasm cmake"
  [roundtrip]="x264 x265 ffmpeg handbrake-cli python3"
  [spreadsheet]="libreoffice-calc-nogui"
  [deb]="dpkg-dev lintian appstream desktop-file-utils shared-mime-info xdg-utils libfile-mimeinfo-perl"
  [installer]="nsis zip x11-utils"
  [icons]="librsvg2-bin icoutils"
  [web]="emscripten node-acorn chromium chromium-driver python3-selenium"
)

wanted="${groups[base]}"
for group in "$@"; do
  [[ -n "${groups[$group]+x}" ]] || { echo "install-deps: unknown group '$group'" >&2; exit 2; }
  wanted+=" ${groups[$group]}"
done

missing=()
for package in $wanted; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
