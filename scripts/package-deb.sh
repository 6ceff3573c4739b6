#!/usr/bin/env bash
# The Debian package: builds the optimised program (build/app), makes
# corvalin_VERSION_amd64.deb there with cpack, checks it with lintian,
# desktop-file-validate and appstreamcli, installs it with apt-get, checks
# that the system's MIME database now names raw H.264/HEVC streams (xdg-mime)
# and that the launcher entry offers them, runs the
# installed corvalin-cli on a fixture and the installed corvalin on Qt's
# offscreen platform, and removes the package again. Installs what is
# missing; exits non-zero on any failure.
#   scripts/package-deb.sh [--keep]   (--keep: leave the package installed)
set -euo pipefail
cd "$(dirname "$0")/.."
keep=false
[[ "${1:-}" == --keep ]] && keep=true
scripts/install-deps.sh gui deb
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
fail() {
  echo "package-deb: $*" >&2
  exit 1
}

echo "::: build (app preset, Release)"
cmake --preset app >/dev/null
cmake --build --preset app -j"$(nproc)"
rm -f build/app/corvalin_*.deb
(cd build/app && cpack -G DEB >/dev/null)
deb=$(echo build/app/corvalin_*_amd64.deb)
[[ -f "$deb" ]] || fail "cpack made no corvalin_*_amd64.deb"
echo "$deb: $(stat -c %s "$deb") bytes"
dpkg-deb --field "$deb" Package Version Depends

echo "::: lintian"
# Root is fine for reading a package; lintian only warns about it.
lintian_status=0
lintian_output=$(lintian --fail-on error "$deb" 2>&1) || lintian_status=$?
grep -v 'running with root privileges' <<<"$lintian_output" || true
[[ $lintian_status -eq 0 ]] || fail "lintian reports errors"

echo "::: launcher entry and AppStream data as packaged"
unpacked=$(mktemp -d)
started_pid=
cleanup() {
  [[ -z "$started_pid" ]] || kill "$started_pid" 2>/dev/null || true
  rm -rf "$unpacked"
  if ! $keep && dpkg-query -W -f='${Status}' corvalin 2>/dev/null | grep -q "install ok installed"; then
    "${as_root[@]}" apt-get remove -y -q corvalin >/dev/null
  fi
}
trap cleanup EXIT
dpkg-deb -x "$deb" "$unpacked"
# Silence is clean: a warning or a hint fails as an error does.
validation=$(desktop-file-validate "$unpacked"/usr/share/applications/*.desktop 2>&1) ||
  fail "desktop-file-validate: $validation"
[[ -z "$validation" ]] || fail "desktop-file-validate: $validation"
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml

echo "::: install"
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q "./$deb" >/dev/null
for file in /usr/bin/corvalin /usr/bin/corvalin-cli /usr/share/man/man1/corvalin-cli.1.gz \
  /usr/share/icons/hicolor/256x256/apps/corvalin.png /usr/share/man/man1/corvalin.1.gz \
  /usr/share/mime/packages/io.github.corvalin.Corvalin.xml; do
  [[ -f "$file" ]] || fail "$file is not installed"
done

echo "::: raw streams in the MIME database"
# The package's trigger rebuilt the database; xdg-mime reads it as a file
# manager does, by the name's extension.
entry=/usr/share/applications/io.github.corvalin.Corvalin.desktop
streams=$(mktemp -d)
for pair in 264:video/h264 h264:video/h264 avc:video/h264 265:video/h265 h265:video/h265 \
  hevc:video/h265; do
  file="$streams/clip.${pair%%:*}"
  cp tests/fixtures/x264-medium.264 "$file"
  type=$(XDG_CURRENT_DESKTOP= xdg-mime query filetype "$file")
  [[ "$type" == "${pair#*:}" ]] || fail "xdg-mime calls a .${pair%%:*} file $type, not ${pair#*:}"
  grep -q "^MimeType=.*${pair#*:};" "$entry" || fail "$entry does not offer ${pair#*:}"
done
rm -r "$streams"
echo "xdg-mime: .264 .h264 .avc are video/h264, .265 .h265 .hevc video/h265; the launcher offers both"

echo "::: installed corvalin-cli"
fixture=tests/fixtures/x264-medium.264
/usr/bin/corvalin-cli "$fixture" | cmp - <(build/app/cli/corvalin-cli "$fixture") ||
  fail "the installed corvalin-cli prints other bytes than the build's"
/usr/bin/corvalin-cli "$fixture" | grep -qx 'cabac=1' || fail "corvalin-cli shows no cabac=1"

echo "::: installed corvalin, offscreen"
# Started when its platform plugin is loaded and it is still running a moment
# later: the installed program found its libraries and opened its window.
# There is no window manager to close it, and it keeps nothing, so SIGTERM
# ends it without loss; any other end (a crash, an early exit) fails.
QT_QPA_PLATFORM=offscreen /usr/bin/corvalin &
started_pid=$!
for _ in $(seq 100); do
  grep -q libqoffscreen "/proc/$started_pid/maps" 2>/dev/null && break
  kill -0 "$started_pid" 2>/dev/null || break
  sleep 0.1
done
grep -q libqoffscreen "/proc/$started_pid/maps" 2>/dev/null || fail "corvalin did not start"
sleep 1
kill -TERM "$started_pid"
status=0
wait "$started_pid" || status=$?
started_pid=
[[ $status -eq 143 ]] || fail "corvalin ended with status $status instead of by SIGTERM"
echo "corvalin started and ended on SIGTERM"

if ! $keep; then
  echo "::: remove"
  "${as_root[@]}" apt-get remove -y -q corvalin >/dev/null
  [[ ! -e /usr/bin/corvalin && ! -e /usr/bin/corvalin-cli ]] || fail "removal left the programs"
fi
echo "package-deb: $deb passed"
