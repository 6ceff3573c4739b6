#!/usr/bin/env bash
# corvalin-cli --table over 10,000 stream files (copies of the fixtures, four
# kinds), beside cat over the same files in the same run as the baseline: the
# cheapest whole read of them.
# Needs hyperfine and a release build: cmake --preset release &&
# cmake --build --preset release --target corvalin-cli
# Usage: bench/table-bench.sh [build-dir] (default build/release) [count]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build/release}")
count=${2:-10000}
cli=$build/cli/corvalin-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fx=$root/tests/fixtures
kinds=(x264-medium.264 x264-slow.264 x265-default.mkv x264-10bit.mp4)
mkdir "$work/f"
for ((i = 0; i < count; i++)); do
  kind=${kinds[i % ${#kinds[@]}]}
  cp "$fx/$kind" "$work/f/$i-$kind"
done
cd "$work"
# One process over all files, as a user's shell glob gives them.
hyperfine --warmup 1 --runs 5 --export-json "$work/result.json" \
  -n cat "cat f/* > /dev/null" \
  -n table "$cli --table f/* > table.tsv"
python3 - "$work/result.json" "$count" <<'PY'
import json, sys
r = {x["command"]: x["mean"] for x in json.load(open(sys.argv[1]))["results"]}
print(f"--table over {sys.argv[2]} files: {r['table']:.3f} s mean; cat: {r['cat']:.3f} s; "
      f"ratio {r['table'] / r['cat']:.1f}")
PY
wc -l < table.tsv | sed 's/^/table rows incl. header: /'
