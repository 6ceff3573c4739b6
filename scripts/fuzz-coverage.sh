#!/usr/bin/env bash
# How much of core/ (and cli/) each fuzz target reaches with the inputs it has
# gathered: builds the targets with clang's source-based coverage in
# build/fuzz-coverage, runs every input of build/fuzz/corpus/<target>/ (what
# scripts/fuzz.sh SECONDS left there) and the committed seeds once, and prints
# llvm-cov's figures per target (per file in build/fuzz-coverage/TARGET.txt).
# Usage: scripts/fuzz.sh 600 && scripts/fuzz-coverage.sh [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/fuzz-coverage
flags="-fprofile-instr-generate -fcoverage-mapping"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DBUILD_TESTING=OFF -DCORVALIN_PLATFORM=none -DCORVALIN_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$build" -j2 --target corvalin_fuzzers >/dev/null

names=("$@")
if ((${#names[@]} == 0)); then
  for target in "$build"/fuzz/*_fuzz; do names+=("$(basename "$target" _fuzz)"); done
fi
for name in "${names[@]}"; do
  target=$build/fuzz/${name}_fuzz
  profiles=$build/profiles/$name
  rm -rf "$profiles" && mkdir -p "$profiles"
  inputs=()
  [[ -d build/fuzz/corpus/$name ]] && inputs+=(build/fuzz/corpus/"$name")
  [[ -d fuzz/corpus/$name ]] && inputs+=(fuzz/corpus/"$name")
  LLVM_PROFILE_FILE="$profiles/%p.profraw" "$target" -runs=0 "${inputs[@]}" >/dev/null 2>&1
  llvm-profdata-14 merge -sparse "$profiles"/*.profraw -o "$profiles/merged.profdata"
  echo "== $name ($(find "${inputs[@]}" -type f | wc -l) inputs)"
  # Per file in build/fuzz-coverage/<target>.txt; the total of core/ and cli/ here.
  llvm-cov-14 report "$target" -instr-profile="$profiles/merged.profdata" \
    -ignore-filename-regex='(fuzz|/usr)/' core/ cli/ >"$build/$name.txt"
  tail -n 1 "$build/$name.txt" |
    awk '{ printf "  regions %s  functions %s  lines %s  branches %s\n", $4, $7, $10, $13 }'
done
