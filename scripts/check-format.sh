#!/usr/bin/env bash
# Fails when a C++ file differs from what .clang-format makes of it. The
# layout is that of clang-format 14 (Debian 12's clang-format package); other
# versions format some constructs differently, so they are refused by name.
set -euo pipefail
cd "$(dirname "$0")/.."
expected=14
found=$(clang-format --version | sed -n 's/.*clang-format version \([0-9]*\)\..*/\1/p')
if [[ "$found" != "$expected" ]]; then
  echo "check-format: needs clang-format $expected, found: $(clang-format --version)" >&2
  exit 2
fi
git ls-files -z -- '*.cpp' '*.hpp' | xargs -0 clang-format --dry-run --Werror
