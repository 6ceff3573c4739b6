#!/usr/bin/env bash
# corvalin-cli's answer for one small file against the process-start floor
# (/bin/true), run side by side so that the machine's load weighs on both.
# Prints hyperfine's figures and the ratio; asserts nothing.
#   bench/startup-bench.sh [build/release/cli/corvalin-cli]
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-build/release/cli/corvalin-cli}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
hyperfine -N --warmup 50 --runs 500 --export-json "$out" \
  '/bin/true' "$cli tests/fixtures/x264-medium.264"
python3 -c '
import json, sys
results = json.load(open(sys.argv[1]))["results"]
true, cli = (r["median"] for r in results)
print(f"median: /bin/true {true * 1e3:.2f} ms, corvalin-cli {cli * 1e3:.2f} ms: {cli / true:.2f} times")
' "$out"
