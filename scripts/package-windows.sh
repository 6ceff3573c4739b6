#!/usr/bin/env bash
# The Windows deliverables, from the win32 and win64 builds (no rebuild when
# scripts/test-windows.sh made them already), in build/windows-packages/:
#   Corvalin-VERSION-setup.exe       installer with the 32-bit program
#   Corvalin-VERSION-x64-setup.exe   installer with the 64-bit program
#   Corvalin-VERSION-win32.zip, Corvalin-VERSION-win64.zip   portable copies
# Then, under Wine on a virtual display, installs the 64-bit installer
# silently, checks its files and registry entries, starts the installed
# program and closes its window, uninstalls silently and checks that all of
# it went. (This machine runs no 32-bit Windows programs: the 32-bit
# installer is the same script with the other program file.) Installs what is
# missing; exits non-zero on any failure.
#   scripts/package-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
  echo "package-windows: $*" >&2
  exit 1
}

if [[ "${1:-}" == --inside-x ]]; then
  # Second stage, on the virtual display, in a fresh Wine prefix.
  setup=$2
  built_exe=$3
  version=$4
  wineboot --init >/dev/null 2>&1 || true
  windows_dir='C:\Program Files\Corvalin'
  dir="$WINEPREFIX/drive_c/Program Files/Corvalin"
  shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Corvalin.lnk"
  uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvalin'
  registry_value() { wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | grep -F "$2"; }

  echo "::: install silently"
  wine "$setup" /S
  for file in Corvalin.exe README.txt Uninstall.exe; do
    [[ -f "$dir/$file" ]] || fail "the installer put no $file in $windows_dir"
  done
  cmp "$dir/Corvalin.exe" "$built_exe" || fail "the installed Corvalin.exe is not the build's"
  [[ -f "$shortcut" ]] || fail "no Start-menu entry"
  registry_value "$uninstall_key" DisplayVersion | grep -q "$version" ||
    fail "no Add/Remove Programs entry for $version"
  registry_value 'HKLM\Software\Classes\.mkv\OpenWithProgids' Corvalin.VideoStream >/dev/null ||
    fail ".mkv does not offer Corvalin under Open with"
  registry_value 'HKLM\Software\Classes\Applications\Corvalin.exe\SupportedTypes' .hevc \
    >/dev/null || fail "Corvalin.exe does not list .hevc among its types"
  echo "installed in $windows_dir with its Start-menu entry and registry entries"

  echo "::: start the installed program and close its window"
  wine "$windows_dir\\Corvalin.exe" &
  program=$!
  for _ in $(seq 60); do
    xwininfo -root -tree 2>/dev/null | grep -q "\"Corvalin $version\"" && break
    kill -0 "$program" 2>/dev/null || break
    sleep 0.5
  done
  xwininfo -root -tree | grep -q "\"Corvalin $version\"" ||
    fail "the installed Corvalin.exe showed no window \"Corvalin $version\""
  # taskkill without /F asks the window to close (WM_CLOSE), as its close
  # box does: the program ends by its own message loop, with status 0.
  wine taskkill /im Corvalin.exe >/dev/null 2>&1
  status=0
  wait "$program" || status=$?
  [[ $status -eq 0 ]] || fail "Corvalin.exe ended with status $status after its window was closed"
  echo "the window \"Corvalin $version\" opened and closed"

  echo "::: uninstall silently"
  # The uninstaller runs on from a copy of itself and returns at once.
  wine "$windows_dir\\Uninstall.exe" /S
  for _ in $(seq 60); do
    [[ -e "$dir" ]] || break
    sleep 0.5
  done
  [[ ! -e "$dir" ]] || fail "$windows_dir is still there: $(ls "$dir")"
  [[ ! -e "$shortcut" ]] || fail "the Start-menu entry is still there"
  ! registry_value "$uninstall_key" DisplayVersion >/dev/null || fail "the Add/Remove Programs entry is still there"
  ! registry_value 'HKLM\Software\Classes\.mkv\OpenWithProgids' Corvalin.VideoStream >/dev/null ||
    fail ".mkv still offers Corvalin"
  echo "uninstalled: files, Start-menu entry and registry entries are gone"
  exit 0
fi

scripts/install-deps.sh windows installer
version=$(sed -n 's/^project(Corvalin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
out=build/windows-packages
rm -rf "$out"
mkdir -p "$out"

readme="$out/README.txt"
sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' data/windows/README.txt >"$readme"

for target in win32:x86 win64:x64; do
  preset=${target%%:*}
  arch=${target#*:}
  echo "::: $preset: Corvalin.exe, portable zip and installer"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$(nproc)" --target corvalin
  exe="build/$preset/ui/Corvalin.exe"

  folder="$out/Corvalin-$version-$preset"
  mkdir -p "$folder"
  cp "$exe" "$readme" "$folder/"
  (cd "$out" && zip -q -X -r "Corvalin-$version-$preset.zip" "Corvalin-$version-$preset")
  rm -r "$folder"

  setup_name="Corvalin-$version-setup.exe"
  [[ $arch == x86 ]] || setup_name="Corvalin-$version-$arch-setup.exe"
  makensis -V2 -NOCD -DVERSION="$version" -DARCH="$arch" -DEXE="$exe" -DREADME="$readme" \
    -DICON=data/windows/corvalin.ico -DOUTFILE="$out/$setup_name" data/windows/installer.nsi
done
ls -l "$out"/*.exe "$out"/*.zip

echo "::: the 64-bit installer under Wine"
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/corvalin-setup-wine.XXXXXX")
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside-x \
  "$out/Corvalin-$version-x64-setup.exe" build/win64/ui/Corvalin.exe "$version"
echo "package-windows: installers and zips in $out passed"
