#!/usr/bin/env bash
# corvalin-cli --paste on large pastes: wall time and peak memory (maximum
# resident set, from /usr/bin/time) for 1, 64 and 256 MiB of "a=1 ", of spaces
# and of a " / " list, printed as `lines` and as `json` to /dev/null.
# "extra/input" is the peak beyond that of an empty paste, measured in the same
# run, over the pasted bytes; "cat s" is the time of a `cat` of the same file.
# The machine may be shared: CPU seconds (user + system) show the work.
# Usage: bench/paste-bench.sh [CLI] (default build/release/cli/corvalin-cli;
#        cmake --preset release && cmake --build --preset release --target corvalin-cli)
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-build/release/cli/corvalin-cli}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# make_input FILE PATTERN MIB: PATTERN repeated to exactly MIB MiB.
make_input() {
  local unit=$work/unit
  printf '%s' "$2" >"$unit"
  while (($(stat -c %s "$unit") < 1048576)); do cat "$unit" "$unit" >"$unit.2" && mv "$unit.2" "$unit"; done
  head -c 1048576 "$unit" >"$unit.1"
  for ((i = 0; i < $3; i++)); do cat "$unit.1"; done >"$1"
}

# measure INPUT ARGS...: "seconds cpu_seconds peak_kib"
measure() {
  local input=$1
  shift
  /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$cli" "$@" <"$input" >/dev/null
  awk '{ print $1, $2 + $3, $4 }' "$work/time"
}

: >"$work/empty"
read -r _ _ base_kib < <(measure "$work/empty" --paste)
printf 'empty paste: %d KiB peak\n\n' "$base_kib"
printf '| input | MiB | format | wall s | CPU s | MB/s (wall) | peak MiB | extra/input | cat s |\n'
printf '|---|---|---|---|---|---|---|---|---|\n'
for shape in 'a=1 ' ' ' 'a=1 / '; do
  case $shape in
    'a=1 ') name='"a=1 "' ;;
    ' ') name='spaces' ;;
    *) name='" / " list' ;;
  esac
  for mib in 1 64 256; do
    input=$work/input
    make_input "$input" "$shape" "$mib"
    read_s=$( { /usr/bin/time -f '%e' cat "$input" >/dev/null; } 2>&1)
    for format in lines json; do
      read -r seconds cpu kib < <(measure "$input" --paste --format "$format")
      awk -v n="$name" -v m="$mib" -v f="$format" -v s="$seconds" -v c="$cpu" -v k="$kib" -v b="$base_kib" \
        -v r="$read_s" 'BEGIN {
          bytes = m * 1048576
          printf "| %s | %d | %s | %.2f | %.2f | %.0f | %.1f | %.2f | %.2f |\n", n, m, f, s, c,
            (s > 0 ? bytes / s / 1e6 : 0), k / 1024, (k - b) * 1024 / bytes, r }'
    done
  done
done
