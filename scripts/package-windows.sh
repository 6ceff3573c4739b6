#!/usr/bin/env bash
# The Windows deliverables, from the win32 and win64 builds (no rebuild when
# scripts/test-windows.sh made them already), in build/windows-packages/:
#   Corvalin-VERSION-setup.exe       installer with the 32-bit program
#   Corvalin-VERSION-x64-setup.exe   installer with the 64-bit program
#   Corvalin-VERSION-win32.zip, Corvalin-VERSION-win64.zip   portable copies
# Each holds the program, its README and LICENSE.txt.
# Each program file's imports are checked against the Windows version its
# header declares (scripts/check-windows-imports.sh). The packages are made
# twice and must be byte-identical: every time stamp in them is the commit's
# (SOURCE_DATE_EPOCH). Then, under Wine on a virtual display, installs the
# 64-bit installer silently, checks its files and registry entries, starts
# the installed program and closes its window, uninstalls silently and checks
# that all of it went: no file, and no registry key that was not there
# before. (This machine runs no 32-bit Windows programs: the 32-bit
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
  # The names of all keys under HKLM\Software, one per line.
  registry_keys() {
    local file=$WINEPREFIX/drive_c/registry-keys.reg
    wine reg export 'HKLM\Software' 'C:\registry-keys.reg' /y >/dev/null 2>&1
    iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r' | grep '^\[' | sort
    rm -f "$file"
  }
  keys_before=$(registry_keys)
  [[ -n "$keys_before" ]] || fail "reg export gave no keys"

  echo "::: install silently"
  path_before=$(registry_value 'HKCU\Environment' Path || true)
  wine "$setup" /S /ADDTOPATH
  for file in Corvalin.exe corvalin-cli.exe README.txt LICENSE.txt Uninstall.exe; do
    [[ -f "$dir/$file" ]] || fail "the installer put no $file in $windows_dir"
  done
  cmp "$dir/Corvalin.exe" "$built_exe" || fail "the installed Corvalin.exe is not the build's"
  registry_value 'HKCU\Environment' Path | grep -qiF "$windows_dir" ||
    fail "/ADDTOPATH left $windows_dir off the user's PATH"
  wine "$windows_dir\\corvalin-cli.exe" --help >/dev/null ||
    fail "the installed corvalin-cli.exe does not run"
  [[ -f "$shortcut" ]] || fail "no Start-menu entry"
  grep -q "To uninstall" "$dir/README.txt" || fail "the installed README.txt does not say how to uninstall"
  grep -q "^MIT License" "$dir/LICENSE.txt" || fail "the installed LICENSE.txt is not the MIT licence"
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
  [[ "$(registry_value 'HKCU\Environment' Path || true)" == "$path_before" ]] ||
    fail "the user's PATH is not as before the install"
  ! registry_value 'HKLM\Software\Classes\.mkv\OpenWithProgids' Corvalin.VideoStream >/dev/null ||
    fail ".mkv still offers Corvalin"
  left=$(comm -13 <(echo "$keys_before") <(registry_keys))
  [[ -z "$left" ]] || fail "registry keys the installer made are still there:"$'\n'"$left"
  echo "uninstalled: files, Start-menu entry, registry entries and keys are gone"
  exit 0
fi

scripts/install-deps.sh windows installer
value() { sed -n "s/^$1/p" CMakeLists.txt; }
version=$(value 'project(Corvalin VERSION \([0-9.]*\).*/\1')
windows_minimum=$(value 'set(CORVALIN_WINDOWS_MINIMUM_VERSION \([0-9.]*\))/\1')
windows_minimum_name=$(value 'set(CORVALIN_WINDOWS_MINIMUM_NAME "\(.*\)")/\1')
# LICENSE's title and copyright line, as the program's version information has them.
copyright="$(grep -m1 '^Copyright ' LICENSE), $(head -1 LICENSE)"
out=build/windows-packages
rm -rf "$out"
mkdir -p "$out"
# Every time stamp in the packages: the commit's time (or the caller's).
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH TZ=UTC

for preset in win32 win64; do
  echo "::: $preset: Corvalin.exe and corvalin-cli.exe"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$(nproc)" --target corvalin corvalin-cli
done
echo "::: the Windows version each program file needs"
scripts/check-windows-imports.sh build/win32/ui/Corvalin.exe build/win64/ui/Corvalin.exe \
  build/win32/cli/corvalin-cli.exe build/win64/cli/corvalin-cli.exe

# The README for the portable zip (KIND PORTABLE) or the installer (INSTALLED),
# with Windows line ends.
readme() {
  sed -e "/^@$(if [[ $1 == PORTABLE ]]; then echo INSTALLED; else echo PORTABLE; fi)@/d" \
    -e "s/^@$1@//" -e "s/@VERSION@/$version/g" -e "s/@WINDOWS_MINIMUM_NAME@/$windows_minimum_name/g" \
    -e 's/$/\r/' data/windows/README.txt
}

# The zips and installers into folder $1, from copies whose times are fixed.
make_packages() {
  local to=$1 stage
  stage=$(mktemp -d)
  mkdir -p "$to"
  for target in win32:x86 win64:x64; do
    local preset=${target%%:*} arch=${target#*:}
    local name="Corvalin-$version-$preset"
    mkdir -p "$stage/$name" "$stage/$name-installed"
    cp "build/$preset/ui/Corvalin.exe" "build/$preset/cli/corvalin-cli.exe" "$stage/$name/"
    readme PORTABLE >"$stage/$name/README.txt"
    readme INSTALLED >"$stage/$name-installed/README.txt"
    sed 's/$/\r/' LICENSE >"$stage/$name/LICENSE.txt"
    touch -d "@$SOURCE_DATE_EPOCH" "$stage/$name" "$stage/$name"/* "$stage/$name-installed"/*
    # -X: no owner or extra time fields; the files named in a fixed order.
    (cd "$stage" && zip -q -X "$OLDPWD/$to/$name.zip" "$name/" "$name/Corvalin.exe" \
      "$name/corvalin-cli.exe" "$name/README.txt" "$name/LICENSE.txt")

    local setup_name="Corvalin-$version-setup.exe"
    [[ $arch == x86 ]] || setup_name="Corvalin-$version-$arch-setup.exe"
    makensis -V2 -NOCD -DVERSION="$version" -DARCH="$arch" -DEXE="$stage/$name/Corvalin.exe" \
      -DCLI_EXE="$stage/$name/corvalin-cli.exe" \
      -DREADME="$stage/$name-installed/README.txt" -DLICENSE="$stage/$name/LICENSE.txt" \
      -DICON=data/windows/corvalin.ico -DOUTFILE="$to/$setup_name" \
      -DWINDOWS_MINIMUM="$windows_minimum" -DWINDOWS_MINIMUM_NAME="$windows_minimum_name" \
      -DCOPYRIGHT="$copyright" data/windows/installer.nsi
  done
  rm -rf "$stage"
}

echo "::: zips and installers, twice"
make_packages "$out"
make_packages "$out/again"
for file in "$out"/*.exe "$out"/*.zip; do
  cmp "$file" "$out/again/${file##*/}" ||
    fail "${file##*/} differs between two builds from the same sources"
done
rm -r "$out/again"
sha256sum "$out"/*.exe "$out"/*.zip
echo "the two builds are byte-identical"

echo "::: the 64-bit installer under Wine"
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/corvalin-setup-wine.XXXXXX")
# No Mono or Gecko installer prompts, and no menu builder: Wine would put
# launcher files for the Start-menu entry into the home folder.
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside-x \
  "$out/Corvalin-$version-x64-setup.exe" build/win64/ui/Corvalin.exe "$version"
echo "package-windows: installers and zips in $out passed"
