#!/usr/bin/env bash
# Fails on any clang-tidy finding (the checks of .clang-tidy, every one an
# error) in the project's C++ files: production code, tests, benchmarks and
# fuzz targets as the Linux build compiles them.
#   scripts/check-tidy.sh            every file
#   scripts/check-tidy.sh FILE...    only these; a header is checked through
#                                    the files that include it
# The compile commands come from the 'tidy' preset (build/tidy), configured
# here and never built. clang-tidy 14 (Debian 12's) is the one the code is
# clean under; others check differently, so they are refused by name.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps.sh gui tidy
expected=14
found=$(clang-tidy --version | sed -n 's/.*LLVM version \([0-9]*\)\..*/\1/p')
if [[ "$found" != "$expected" ]]; then
  echo "check-tidy: needs clang-tidy $expected, found: $(clang-tidy --version)" >&2
  exit 2
fi

build=build/tidy
cmake --preset tidy >/dev/null
# moc alone, for the tests that include what it makes: not the libraries that
# the target's autogen step would build first.
mapfile -t moc < <(cmake --build "$build" --target help | sed -n 's|^\.\.\. \(.*_autogen\)$|\1/fast|p')
[[ ${#moc[@]} -eq 0 ]] || cmake --build "$build" --target "${moc[@]}" >/dev/null

# The files to check: the project's own sources that the build compiles.
# The layering probe that must not compile is left out.
mapfile -t wanted < <(
  if [[ $# -gt 0 ]]; then
    for file in "$@"; do
      case $file in
        *.hpp) git grep -l -F "$(basename "$file")\"" -- '*.cpp' || true ;;
        *) echo "$file" ;;
      esac
    done
  else
    git ls-files --cached --others --exclude-standard -- '*.cpp'
  fi | sort -u)
python3 - "$root" "$build" "${wanted[@]}" <<'EOF'
import json, os, sys
root, build, wanted = sys.argv[1], sys.argv[2], sys.argv[3:]
excluded = {"tests/layering/ui_includes_qwidget.cpp"}
wanted = {os.path.join(root, f) for f in wanted if f not in excluded}
with open(os.path.join(build, "compile_commands.json")) as f:
    commands = json.load(f)
chosen = [c for c in commands if c["file"] in wanted]
os.makedirs(os.path.join(build, "checked"), exist_ok=True)
with open(os.path.join(build, "checked", "compile_commands.json"), "w") as f:
    json.dump(chosen, f, indent=1)
print(f"check-tidy: {len(chosen)} files", file=sys.stderr)
EOF

# Headers of this repository only, not those that the build generates.
folders=$(git ls-files -- '*.hpp' '*.cpp' | sed -n 's|^\([^/.][^/]*\)/.*|\1|p' | sort -u | paste -sd'|')
status=0
run-clang-tidy -p "$build/checked" -j"$(nproc)" -quiet -header-filter="^$root/($folders)/" \
  >"$build/checked/findings.log" 2>&1 || status=$?
# The findings with their lines, without the commands and the counts of
# warnings that clang-tidy also says.
sed 's/\x1b\[[0-9;]*m//g' "$build/checked/findings.log" |
  grep -v -E '^(clang-tidy-[0-9]+ |[0-9]+ warnings? (and [0-9]+ errors? )?generated|Suppressed [0-9]+ warnings|Use -header-filter|Running clang-tidy|Enabled checks:)' || true
if [[ $status -ne 0 ]]; then
  echo "check-tidy: findings above (the whole output: $build/checked/findings.log)" >&2
  exit 1
fi
echo "check-tidy: no findings"
