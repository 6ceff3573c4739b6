#!/usr/bin/env bash
# Fails on any clang-tidy finding (the checks of .clang-tidy, every one an
# error) in the project's C++ files as the Linux build compiles them, what
# only the Windows build compiles (the Win32 backend, and with --all its
# tests) as the 64-bit cross build does, and the browser page's binding as
# emscripten compiles it.
#   scripts/check-tidy.sh            the production code (CI runs this)
#   scripts/check-tidy.sh --all      every file, tests, benchmarks and fuzz
#                                    targets too
#   scripts/check-tidy.sh FILE...    only these; a header is checked through
#                                    the .cpp files that include it by name
# The tests' files cost as much again as the production code (GoogleTest's
# and Qt's headers in each), which two processors cannot give in CI: they
# are checked with --all, or by name where a change touches them.
# As many clang-tidy at once as there are processors, or CORVALIN_TIDY_JOBS.
# The compile commands come from the 'tidy' preset (build/tidy), the 'win64'
# preset (build/tidy-win64) and emcmake (build/tidy-web), configured here and
# never built.
# clang-tidy 14 (Debian 12's) is the one the code is clean under; others check
# differently, so they are refused by name.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
everything=false
if [[ ${1:-} == --all ]]; then
  everything=true
  shift
fi
scripts/install-deps.sh gui tidy
expected=14
found=$(clang-tidy --version | sed -n 's/.*LLVM version \([0-9]*\)\..*/\1/p')
if [[ "$found" != "$expected" ]]; then
  echo "check-tidy: needs clang-tidy $expected, found: $(clang-tidy --version)" >&2
  exit 2
fi

linux=build/tidy
cmake --preset tidy >/dev/null
# moc alone, for the tests that include what it makes: not the libraries that
# the target's autogen step would build first.
mapfile -t moc < <(cmake --build "$linux" --target help | sed -n 's|^\.\.\. \(.*_autogen\)$|\1/fast|p')
[[ ${#moc[@]} -eq 0 ]] || cmake --build "$linux" --target "${moc[@]}" >/dev/null
windows=build/tidy-win64
cmake --preset win64 -B "$windows" >/dev/null
web=build/tidy-web
mkdir -p build
# As scripts/web.sh: Debian's emscripten finds acorn only in Debian's folder.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B "$web" -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=OFF \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >build/tidy-web.log 2>&1 || { cat build/tidy-web.log >&2; exit 1; }

# The files to check: the project's own sources that the builds compile, each
# once, as Linux builds it where it does. The layering probe that must not
# compile is left out.
mapfile -t wanted < <(
  if [[ $# -gt 0 ]]; then
    for file in "$@"; do
      case $file in
        *.hpp) git grep -l -F "$(basename "$file")\"" -- '*.cpp' || true ;;
        *) echo "$file" ;;
      esac
    done
  else
    if $everything; then
      git ls-files --cached --others --exclude-standard -- '*.cpp'
    else
      git ls-files --cached --others --exclude-standard -- '*.cpp' ':!tests/' ':!bench/' ':!fuzz/'
    fi
  fi | sort -u)
python3 - "$root" "$linux" "$windows" "$web" "${wanted[@]}" <<'EOF'
import json, os, sys
root, linux, windows, web, wanted = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:]
excluded = {"tests/layering/ui_includes_qwidget.cpp"}
wanted = {os.path.join(root, f) for f in wanted if f not in excluded}
def commands(build):
    with open(os.path.join(build, "compile_commands.json")) as f:
        return [c for c in json.load(f) if c["file"] in wanted]
def write(build, chosen):
    os.makedirs(os.path.join(build, "checked"), exist_ok=True)
    with open(os.path.join(build, "checked", "compile_commands.json"), "w") as f:
        json.dump(chosen, f, indent=1)
on_linux = commands(linux)
seen = {c["file"] for c in on_linux}
on_windows = [c for c in commands(windows) if c["file"] not in seen]
seen |= {c["file"] for c in on_windows}
on_web = [c for c in commands(web) if c["file"] not in seen]
write(linux, on_linux)
write(windows, on_windows)
write(web, on_web)
print(f"check-tidy: {len(on_linux)} files as Linux builds them, "
      f"{len(on_windows)} as Windows builds them, {len(on_web)} as emscripten does",
      file=sys.stderr)
EOF

# Headers of this repository only, not those that the builds generate.
folders=$(git ls-files -- '*.hpp' '*.cpp' | sed -n 's|^\([^/.][^/]*\)/.*|\1|p' | sort -u | paste -sd'|')
# The cross build's commands name mingw-w64's g++: clang takes them for
# mingw-w64's target but finds its C++ headers only when told (Debian names
# their folder after the thread model, 12-posix). GCC's warning options that
# clang lacks (-Wno-restrict) are no finding.
mingw_cxx=$(ls -d /usr/lib/gcc/x86_64-w64-mingw32/*-posix/include/c++ | sort -V | tail -1)
windows_args=(--target=x86_64-w64-mingw32 -Wno-unknown-warning-option
  "-isystem$mingw_cxx" "-isystem$mingw_cxx/x86_64-w64-mingw32" "-isystem$mingw_cxx/backward")
# emscripten's em++ is clang with its target and sysroot, which clang-tidy is
# told of as em++ tells clang.
web_args=(--target=wasm32-unknown-emscripten "--sysroot=$(em-config CACHE)/sysroot" -DEMSCRIPTEN
  -D_LIBCPP_ABI_VERSION=2 -fignore-exceptions)

status=0
check() {  # BUILD [EXTRA-COMPILER-ARGUMENT...]
  local build=$1
  shift
  : >"$build/checked/findings.log"
  [[ $(python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))))' \
    "$build/checked/compile_commands.json") -gt 0 ]] || return 0
  run-clang-tidy -p "$build/checked" -j"${CORVALIN_TIDY_JOBS:-$(nproc)}" -quiet -header-filter="^$root/($folders)/" \
    "${@/#/-extra-arg=}" >"$build/checked/findings.log" 2>&1 || status=1
  # The findings with their lines, without the commands and the counts of
  # warnings that clang-tidy also prints.
  sed 's/\x1b\[[0-9;]*m//g' "$build/checked/findings.log" |
    grep -a -v -E '^(clang-tidy-[0-9]+ |[0-9]+ warnings?( and [0-9]+ errors?)? generated|Suppressed [0-9]+ warnings|Use -header-filter|Running clang-tidy|Enabled checks:)' ||
    true
}
check "$linux"
check "$windows" "${windows_args[@]}"
check "$web" "${web_args[@]}"
if [[ $status -ne 0 ]]; then
  echo "check-tidy: findings above (all the output: $linux/checked/findings.log," \
    "$windows/checked/findings.log, $web/checked/findings.log)" >&2
  exit 1
fi
echo "check-tidy: no findings"
