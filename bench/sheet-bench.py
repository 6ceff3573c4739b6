#!/usr/bin/env python3
"""corvalin-cli over large collections: wall and CPU time and peak memory of
a recursive --sheet. Prints figures; asserts nothing.

  bench/sheet-bench.py build/release/cli/corvalin-cli [--files 100000] [--delay]

Makes FILES copies of tests/fixtures/x264-medium.264 (distinct files: hard
links would be read once) in folders of 1,000 under a temporary folder, then
times `-r --sheet --format json` over them at -j 1 and at the default number
of threads, on 2 processors (taskset -c 0,1) and on all of them: wall and CPU
time (user + system) of each, and the default's against -j 1's. The goal: at
the default, at most 1.0 s wall and at most 1.3 times the CPU time of -j 1,
on either set of processors. --delay slows every open by 1 ms through
strace, as a network share would. --memory N,N,... reports the peak memory
of sheets of those sizes, to show it does not grow with the count."""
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


def measured(command):
    """Wall and CPU seconds (user + system) of the command."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if done.returncode != 0:
        raise SystemExit(f"{command} exited with {done.returncode}")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def median_run(command, runs):
    """The run of median wall time among runs."""
    results = sorted(measured(command) for _ in range(runs))
    return results[len(results) // 2]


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
        if args.delay:
            command = ["strace", "-f", "--seccomp-bpf", "-e", "trace=openat",
                       "-e", "inject=openat:delay_enter=1000", "-o", "/dev/null",
                       cli, "-r", "--sheet", "--format", "json", root]
            walls = sorted(timed(command)[0] for _ in range(args.runs))
            one = timed(command[:-1] + ["-j", "1", root])[0]
            print(f"{args.files} files, every open delayed 1 ms: median "
                  f"{walls[len(walls) // 2]:.2f} s wall; -j 1: {one:.2f} s")
            return
        processors = len(os.sched_getaffinity(0))
        command = [cli, "-r", "--sheet", "--format", "json", root]
        # The page cache holds the files before anything is timed.
        measured(command)
        print(f"{args.files} files from the page cache, median of {args.runs} runs, "
              f"{processors} processors here")
        print(f"{'processors':>10} {'-j':>8} {'wall s':>7} {'CPU s':>7}")
        sets = [("2", ["taskset", "-c", "0,1"])] if processors > 2 else []
        sets.append((str(processors), []))
        for name, prefix in sets:
            one = median_run(prefix + command[:-1] + ["-j", "1", root], args.runs)
            default = median_run(prefix + command, args.runs)
            print(f"{name:>10} {'1':>8} {one[0]:7.2f} {one[1]:7.2f}")
            print(f"{name:>10} {'default':>8} {default[0]:7.2f} {default[1]:7.2f}   "
                  f"CPU {default[1] / one[1]:.2f} x -j 1's, wall {default[0] / one[0]:.2f} x")


main()
