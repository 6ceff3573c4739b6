#!/usr/bin/env python3
"""corvalin-cli over large collections: wall time and peak memory of a
recursive --sheet. Prints figures; asserts nothing.

  bench/sheet-bench.py build/release/cli/corvalin-cli [--files 100000] [--delay]

Makes FILES copies of tests/fixtures/x264-medium.264 (distinct files: hard
links would be read once) in folders of 1,000 under a temporary folder, then
times `-r --sheet --format json` over them. --delay slows every open by 1 ms
through strace, as a network share would. --memory N,N,... reports the peak
memory of sheets of those sizes, to show it does not grow with the count."""
import argparse
import os
import resource
import shutil
import subprocess
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
fixture = os.path.join(here, "..", "tests", "fixtures", "x264-medium.264")


def make_tree(root, count):
    data = open(fixture, "rb").read()
    for i in range(count):
        folder = os.path.join(root, f"{i // 1000:04}")
        if i % 1000 == 0:
            os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, f"episode {i % 1000:03}.264"), "wb") as f:
            f.write(data)


def timed(command):
    """Wall seconds and the peak resident size (MiB) of the command."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    start = time.monotonic()
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.monotonic() - start
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    if done.returncode != 0:
        raise SystemExit(f"{command} exited with {done.returncode}")
    # ru_maxrss of children is the largest so far: only a rise shows.
    return wall, max(peak, before) / 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli")
    parser.add_argument("--files", type=int, default=100000)
    parser.add_argument("--delay", action="store_true")
    parser.add_argument("--memory", default="")
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    cli = os.path.abspath(args.cli)
    with tempfile.TemporaryDirectory(dir=os.environ.get("BENCH_DIR")) as root:
        if args.memory:
            made = 0
            for size in sorted(int(n) for n in args.memory.split(",")):
                data = open(fixture, "rb").read()
                for i in range(made, size):
                    folder = os.path.join(root, f"{i // 1000:04}")
                    if i % 1000 == 0:
                        os.makedirs(folder, exist_ok=True)
                    with open(os.path.join(folder, f"episode {i % 1000:03}.264"), "wb") as f:
                        f.write(data)
                made = size
                # A fresh process per size: ru_maxrss of children only rises.
                probe = subprocess.run(
                    ["python3", "-c",
                     "import resource,subprocess,sys;"
                     "subprocess.run(sys.argv[1:],stdout=subprocess.DEVNULL);"
                     "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)",
                     cli, "-r", "--sheet", "--format", "json", root],
                    capture_output=True, text=True)
                print(f"{size:>9} files: peak {int(probe.stdout) / 1024:.1f} MiB")
            return
        make_tree(root, args.files)
        command = [cli, "-r", "--sheet", "--format", "json", root]
        if args.delay:
            command = ["strace", "-f", "--seccomp-bpf", "-e", "trace=openat",
                       "-e", "inject=openat:delay_enter=1000", "-o", "/dev/null"] + command
        walls = sorted(timed(command)[0] for _ in range(args.runs))
        one = sorted(timed(command[:-1] + ["-j", "1", root] if not args.delay
                           else command[:-1] + ["-j", "1", root])[0] for _ in range(1))
        label = "every open delayed 1 ms" if args.delay else "from the page cache"
        print(f"{args.files} files, {label}: median {walls[len(walls) // 2]:.2f} s wall "
              f"(runs {', '.join(f'{w:.2f}' for w in walls)}); -j 1: {one[0]:.2f} s")


main()
