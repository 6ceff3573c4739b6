#!/usr/bin/env bash
# Writes what a corvalin-cli binary prints for every fixture into a folder, one
# file per fixture and way of asking (stdout, stderr and exit status together),
# so that two builds can be compared with `diff -r`:
#   scripts/cli-snapshot.sh old/corvalin-cli /tmp/before
#   scripts/cli-snapshot.sh build/dev/cli/corvalin-cli /tmp/after
#   diff -r /tmp/before /tmp/after
# Also runs a few non-fixtures: a missing file, a folder, an empty file, a paste.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 CORVALIN-CLI OUT-DIR" >&2
  exit 2
fi
cli=$(realpath "$1")
out=$2
root=$(cd "$(dirname "$0")/.." && pwd)
fixtures=$root/tests/fixtures
mkdir -p "$out"
extra=$(mktemp -d)
trap 'rm -rf "$extra"' EXIT
: > "$extra/empty"
mkdir "$extra/folder"
# The text at the fixed place (byte 107) of a file that is no stream.
{
  head -c 107 /dev/zero
  printf 'x264 - core 164 - options: cabac=1 ref=3 Ref=2 \xc9=1 \xe9=2\0x \x80tail'
} >"$extra/fixed-place-only"

# One run: its arguments and what it gave, in one file named for the case.
# Paths are given relative to the folder the run starts in, so that two
# checkouts compare equal.
dir=$fixtures
run() {
  local name=$1
  shift
  local stdin=/dev/null
  if [ "$1" = "--stdin" ]; then
    stdin=$2
    shift 2
  fi
  {
    (cd "$dir" && "$cli" "$@" <"$stdin" 2>"$extra/stderr") || echo "exit $?"
    echo "--- stderr"
    cat "$extra/stderr"
  } >"$out/$name" 2>&1
}

cases=()
for file in "$fixtures"/*; do
  case $file in *.sh) continue ;; esac
  cases+=("$(basename "$file")")
done

each() {
  local file=$1
  local name=$file
  for format in lines display text excel param json; do
    run "$name.$format" --format "$format" "$file"
  done
  run "$name.sorted" --sort "$file"
  run "$name.source" --source "$file"
  run "$name.fixed-place" --fixed-place "$file"
  run "$name.fixed-place-json" --fixed-place --format json "$file"
}
for file in "${cases[@]}"; do each "$file"; done
# All fixtures in one run: the order of the answers and the exit status.
run all.lines "${cases[@]}"
run all.source --source "${cases[@]}"
dir=$extra
for file in empty fixed-place-only missing folder; do each "$file"; done
printf 'x264 --crf 18 --preset slow / ref=3' >"$extra/paste"
for format in lines display json; do
  run "paste.$format" --stdin "$extra/paste" --paste --format "$format"
done
