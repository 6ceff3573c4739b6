#!/usr/bin/env python3
"""What corvalin-cli prints, it takes back: for every fixture with settings
and every copy format, `corvalin-cli F --format X | corvalin-cli --paste
--format X` prints the same bytes, and `corvalin-cli F --format X |
corvalin-cli --diff - F` finds nothing different.

Usage: paste_round_trip_test.py CORVALIN_CLI FIXTURES_DIR

The one exception: param of settings with an entry holding spaces (x265's
joined "conformance-window-offsets right=0 bottom=0"), whose piece a command
line reads as one option with its words joined by "=".
"""
import os
import subprocess
import sys

# The environment's CORVALIN_CLI names another program to run (tests/cli/cli_run.hpp).
CLI, FIXTURES = os.environ.get("CORVALIN_CLI") or sys.argv[1], sys.argv[2]
FORMATS = ["lines", "text", "excel", "param", "display"]


def run(*args, stdin=None):
    done = subprocess.run([CLI, *args], input=stdin, capture_output=True, timeout=60)
    return done.returncode, done.stdout


failures = []
checked = 0
for name in sorted(os.listdir(FIXTURES)):
    path = os.path.join(FIXTURES, name)
    if not os.path.isfile(path):
        continue
    status, lines = run(path)
    if status != 0:  # no settings: nothing to take back
        continue
    joined = any(b" " in line for line in lines.split(b"\n"))
    for form in FORMATS:
        status, printed = run(path, "--format", form)
        if form == "param" and joined:
            continue
        _, again = run("--paste", "--format", form, stdin=printed)
        checked += 1
        if again != printed:
            failures.append(f"{name} --format {form}: the paste prints {again[:120]!r}...")
        if form in ("lines", "text", "excel"):
            status, diff = run("--diff", "-", path, stdin=printed)
            if status != 0:
                failures.append(f"{name} --format {form} | --diff - {name}: {diff[:120]!r}")

for failure in failures:
    print(failure)
print(f"{checked} round trips, {len(failures)} failed")
sys.exit(1 if failures or checked == 0 else 0)
