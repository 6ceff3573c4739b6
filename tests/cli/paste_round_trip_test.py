#!/usr/bin/env python3
"""What corvalin-cli prints, it takes back: for every fixture with settings
and every copy format, `corvalin-cli F --format X | corvalin-cli --paste
--format X` prints the same bytes and `... | corvalin-cli --paste` the same
entries as `corvalin-cli F` (a format could print the same bytes for an entry
cut in two), and `corvalin-cli F --format X | corvalin-cli --diff - F` finds
nothing different.

Usage: paste_round_trip_test.py CORVALIN_CLI FIXTURES_DIR
"""
import concurrent.futures
import os
import subprocess
import sys

# The environment's CORVALIN_CLI names another program to run (tests/cli/cli_run.hpp).
CLI, FIXTURES = os.environ.get("CORVALIN_CLI") or sys.argv[1], sys.argv[2]
FORMATS = ["lines", "text", "excel", "param", "display"]


def run(*args, stdin=None):
    done = subprocess.run([CLI, *args], input=stdin, capture_output=True, timeout=60)
    return done.returncode, done.stdout


# Streams beside the top folder's whose settings the top folder lacks in a
# form, each with what it holds.
NESTED = [
    # x265 3.5 and 3.6 glue conformance-window-offsets, an entry of three
    # words, to scenecut-aware-qp.
    "explain/x265-3.5-medium.265",
    "explain/x265-3.6-medium.265",
]


def round_trips(name):
    """The failures of one fixture and how many round trips it had."""
    path = os.path.join(FIXTURES, name)
    status, lines = run(path)
    if status != 0:  # no settings: nothing to take back
        return ([f"{name}: no settings read"] if name in NESTED else []), 0
    failed = []
    for form in FORMATS:
        status, printed = run(path, "--format", form)
        _, again = run("--paste", "--format", form, stdin=printed)
        if again != printed:
            failed.append(f"{name} --format {form}: the paste prints {again[:120]!r}...")
        _, entries = run("--paste", stdin=printed)
        if entries != lines:
            failed.append(f"{name} --format {form}: the paste's entries differ from the file's")
        if form in ("lines", "text", "excel"):
            status, diff = run("--diff", "-", path, stdin=printed)
            if status != 0:
                failed.append(f"{name} --format {form} | --diff - {name}: {diff[:120]!r}")
    return failed, len(FORMATS)


top = [name for name in sorted(os.listdir(FIXTURES)) if os.path.isfile(os.path.join(FIXTURES, name))]
failures = []
checked = 0
# A few fixtures at a time: each round trip is a handful of short processes.
with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
    for failed, count in pool.map(round_trips, top + NESTED):
        failures += failed
        checked += count

for failure in failures:
    print(failure)
print(f"{checked} round trips, {len(failures)} failed")
sys.exit(1 if failures or checked == 0 else 0)
