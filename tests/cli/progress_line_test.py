#!/usr/bin/env python3
"""corvalin-cli's progress line: on a pseudo-terminal after a second, cleared
at the end; never on a pipe, never with --quiet. Every open is slowed by
strace so that 300 files take about two seconds. Exits 77 (skipped) where
strace cannot trace."""
import os
import pty
import shutil
import subprocess
import sys
import tempfile

cli, stream = sys.argv[1], sys.argv[2]
slow = ["strace", "-f", "--seccomp-bpf", "-e", "trace=openat",
        "-e", "inject=openat:delay_enter=6000", "-o", "/dev/null"]
if shutil.which("strace") is None or subprocess.run(slow + ["true"]).returncode != 0:
    print("strace cannot trace here")
    sys.exit(77)


def run(extra, on_terminal):
    """Standard error of a run, read from a pseudo-terminal or a pipe."""
    command = slow + [cli, "-r", "--sheet", "-j", "1"] + extra + [folder]
    if not on_terminal:
        done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        return done.returncode, done.stderr
    leader, follower = pty.openpty()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=follower)
    os.close(follower)
    seen = b""
    while True:
        try:
            chunk = os.read(leader, 4096)
        except OSError:  # the terminal closed with the program
            break
        if not chunk:
            break
        seen += chunk
    os.close(leader)
    return process.wait(), seen


failures = []
with tempfile.TemporaryDirectory() as folder:
    for i in range(300):
        shutil.copyfile(stream, os.path.join(folder, f"{i:03}.264"))

    status, seen = run([], True)
    if status != 0:
        failures.append(f"status {status} on a terminal")
    if b" of 300 files, " not in seen or b" files/s, " not in seen or b" left" not in seen:
        failures.append(f"no progress line on a terminal: {seen[:200]!r}")
    if not seen.endswith(b"\r\x1b[K"):
        failures.append(f"the line is not cleared at the end: {seen[-40:]!r}")

    status, seen = run([], False)
    if status != 0 or seen != b"":
        failures.append(f"a pipe got {seen[:200]!r} (status {status})")

    status, seen = run(["--quiet"], True)
    if status != 0 or seen != b"":
        failures.append(f"--quiet still showed {seen[:200]!r} (status {status})")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
