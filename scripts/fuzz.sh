#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target (each executable named
# *_fuzz that fuzz/CMakeLists.txt defines with corvalin_add_fuzzer) for SECONDS
# seconds (default 60), as many at once as there are processors.
# Fails when any target finds a crash, a failed property, a leak or a
# timeout; the input that did it is left in build/fuzz/findings/.
# Seeds come from fuzz/corpus/<target>/; what the runs learn stays in
# build/fuzz/corpus/<target>/ so that the committed seeds stay as they are.
# Needs: cmake, clang 14 with libclang-rt-14-dev.
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/.."

cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j"$(nproc)" --target corvalin_fuzzers >/dev/null

mkdir -p build/fuzz/findings
targets=(build/fuzz/fuzz/*_fuzz)
if [[ ! -x ${targets[0]} ]]; then
  echo "fuzz.sh: no fuzz targets were built" >&2
  exit 1
fi
# One target's run; its log is build/fuzz/NAME.log.
run_target() {
  local target=$1 name work max_len
  name=$(basename "$target" _fuzz)
  work=build/fuzz/corpus/$name
  mkdir -p "$work"
  local corpora=("$work")
  [[ -d fuzz/corpus/$name ]] && corpora+=("fuzz/corpus/$name")
  # Container files need room for their header boxes; texts do not.
  max_len=4096
  [[ $name == locate ]] && max_len=16384
  local options=(-max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048
                 -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$name-")
  [[ -f fuzz/$name.dict ]] && options+=(-dict="fuzz/$name.dict")
  [[ -f fuzz/settings.dict && ! -f fuzz/$name.dict ]] && options+=(-dict=fuzz/settings.dict)
  local status=0
  "$target" "${options[@]}" "${corpora[@]}" >"build/fuzz/$name.log" 2>&1 || status=$?
  echo "$status" >"build/fuzz/$name.status"
}

slots=$(nproc)
names=()
for target in "${targets[@]}"; do
  while (( $(jobs -rp | wc -l) >= slots )); do wait -n || true; done
  echo "== $(basename "$target" _fuzz): ${seconds}s" >&2
  run_target "$target" &
  names+=("$(basename "$target" _fuzz)")
done
wait
failed=0
for name in "${names[@]}"; do
  if [[ $(cat "build/fuzz/$name.status") != 0 ]]; then
    tail -n 40 "build/fuzz/$name.log" >&2
    echo "fuzz.sh: $name found a fault; see build/fuzz/$name.log and build/fuzz/findings/" >&2
    failed=1
    continue
  fi
  grep -E '^stat::number_of_executed_units|^Done ' "build/fuzz/$name.log" | sed "s/^/$name: /" >&2 || true
done
(( failed == 0 )) || exit 1
echo "fuzz.sh: ${#targets[@]} targets ran ${seconds}s each without a finding" >&2
