#!/usr/bin/env bash
# Proves what Windows a program file needs: every function it imports must be
# listed in data/windows/system-functions.txt with the first Windows version
# whose system DLL exports it, and the file's PE header must declare as its
# subsystem and OS version exactly the newest of those versions, which must
# be the minimum the top-level CMakeLists.txt names. An import missing from
# the list fails: look up its "Minimum supported client" and add it.
# Every text the program shows or copies is Unicode, so it imports no ANSI
# ("...A") function of the system's but those named below with the reason.
#   scripts/check-windows-imports.sh EXE...
set -euo pipefail
cd "$(dirname "$0")/.."
list=data/windows/system-functions.txt
minimum=$(sed -n 's/^set(CORVALIN_WINDOWS_MINIMUM_VERSION \([0-9.]*\))/\1/p' CMakeLists.txt)
[[ -n "$minimum" ]] || { echo "check-windows-imports: no CORVALIN_WINDOWS_MINIMUM_VERSION" >&2; exit 2; }
# The static C and C++ runtimes' own, none of whose text reaches a window:
# process start-up (GetModuleHandleA of no name, GetStartupInfoA's flags),
# the threads' unnamed events and semaphores, the debugger's channel, and
# std::system_category()'s messages, which Corvalin does not show (its I/O
# errors have their own texts, core/io_error.cpp); the 32-bit runtime's
# start-up also looks for a shared libgcc by its fixed ASCII name (LoadLibraryA).
ansi_allowed=" CreateEventA CreateSemaphoreA FormatMessageA GetModuleHandleA GetStartupInfoA \
LoadLibraryA OutputDebugStringA "
status=0
for exe in "$@"; do
  objdump=i686-w64-mingw32-objdump
  x86_64-w64-mingw32-objdump -f "$exe" | grep -q 'pei-x86-64' && objdump=x86_64-w64-mingw32-objdump
  headers=$("$objdump" -p "$exe")
  # "DLL FUNCTION" for every import by name; an import by ordinal has no name
  # to look up and fails.
  imports=$(awk '
    /^\tDLL Name: / { dll = toupper($3); next }
    dll != "" && /^\t[0-9a-f]+\t +[0-9]+  / { print dll, $3; next }
    dll != "" && /^\t[0-9a-f]+\t +<none>/ { print dll, "ORDINAL"; next }
    /^$/ { if (listing) dll = "" }
    /vma:  Hint\/Ord Member-Name/ { listing = 1 }' <<<"$headers" | sort -u)
  needed=0.0
  unknown=()
  while read -r dll function; do
    if [[ "$function" =~ [a-z0-9]A$ && "$ansi_allowed" != *" $function "* ]]; then
      printf 'check-windows-imports: %s imports the ANSI function %s: use its W form\n' \
        "$exe" "$function" >&2
      status=1
    fi
    version=$(awk -v d="$dll" -v f="$function" 'toupper($1) == d && $2 == f { print $3; exit }' "$list")
    if [[ -z "$version" ]]; then
      unknown+=("$dll $function")
      continue
    fi
    if awk -v a="$version" -v b="$needed" 'BEGIN { exit !(a + 0 > b + 0) }'; then
      needed=$version
      newest="$dll $function"
    fi
  done <<<"$imports"
  subsystem=$(awk '/^MajorSubsystemVersion/ { major = $2 } /^MinorSubsystemVersion/ { minor = $2 }
                   END { print major "." minor }' <<<"$headers")
  os=$(awk '/^MajorOSystemVersion/ { major = $2 } /^MinorOSystemVersion/ { minor = $2 }
            END { print major "." minor }' <<<"$headers")
  echo "$exe: $(wc -l <<<"$imports") imports, the newest from Windows $needed ($newest);" \
    "subsystem $subsystem, OS $os"
  if ((${#unknown[@]})); then
    for function in "${unknown[@]}"; do
      printf 'check-windows-imports: %s imports %s, which %s does not list\n' "$exe" "$function" "$list" >&2
    done
    status=1
  fi
  for declared in "$subsystem" "$os"; do
    if [[ "$declared" != "$needed" || "$needed" != "$minimum" ]]; then
      echo "check-windows-imports: $exe declares Windows $declared; its imports need $needed;" \
        "CMakeLists.txt names $minimum" >&2
      status=1
    fi
  done
done
exit $status
