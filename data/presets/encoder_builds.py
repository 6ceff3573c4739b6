"""Builds the x264 and x265 versions whose preset tables differ, from their git sources.

One version per range of encoder versions with the same preset and tune tables
(the ranges are in RANGES); x265 also each other release, for its defaults.
Each build goes to BUILDS/x264-rNNNN or BUILDS/x265-V and is kept: a second
run builds only what is missing.
"""

import os
import pathlib
import subprocess

# The ranges whose preset and tune code is the same, and the version built for
# each. x264 by its revision (the commit count, printed as "r2705"): r1802
# changed the fast presets' weightp, r2036 placebo's subme, r2711 slow's me,
# b-adapt and trellis, r2868 had ultrafast report trellis=1 and r2937 undid
# it. x265 by release.
# The ranges start and end with what was built and compared: a version
# outside them is named approximately.
RANGES = {
    "x264": [("1795-1801", "1795"), ("1802-2035", "2000"), ("2036-2710", "2705"),
             ("2711-2867", "2748"), ("2868-2936", "2900"), ("2937-3192", "3095")],
    "x265": [("2.4-2.9", "2.9"), ("3.0-3.0", "3.0"), ("3.1-3.3", "3.3"),
             ("3.4-3.6", "3.5"), ("4.0-4.2", "4.2")],
}
# The cores (X264_BUILD) each x264 range spans, for a header without the
# revision: cores 116, 148 and 157 span two ranges.
CORES = {"1795-1801": "108-109", "1802-2035": "110-116", "2036-2710": "116-148",
         "2711-2867": "148-152", "2868-2936": "153-157", "2937-3192": "157-164"}
# Releases built for their defaults only (their range's table is another's).
X264_OTHERS = ["3192"]
X265_OTHERS = ["2.5", "2.6", "2.7", "2.8", "3.1", "3.2", "3.4", "3.6", "4.0", "4.1"]

# GCC 12 and old x264: its assembly is not position-independent before r2901,
# and loop optimisations break x264_cqm_init before r2246. Neither flag
# changes what the encoder writes.
X264_CONFIGURE = ["--extra-ldflags=-no-pie", "--extra-cflags=-fno-aggressive-loop-optimizations",
                  "--disable-lavf", "--disable-ffms", "--disable-gpac", "--disable-lsmash",
                  "--disable-swscale", "--disable-opencl"]
JOBS = os.environ.get("CORVALIN_BUILD_JOBS", "5")


def run(args, log, **kw):
    with open(log, "ab") as out:
        subprocess.run(args, check=True, stdout=out, stderr=subprocess.STDOUT, **kw)


def x264_commit(source, revision):
    commits = subprocess.run(["git", "--git-dir", str(source), "rev-list", "--reverse",
                              "master"], check=True, capture_output=True, text=True).stdout.split()
    return commits[int(revision) - 1]


def build_x264(source, builds, revision):
    """x264 at revision rNNNN. A clone rather than a worktree: x264's version
    script reads the revision only where .git is a folder with origin/master."""
    folder = builds / f"x264-r{revision}"
    binary = folder / "x264"
    if binary.exists():
        return binary
    log = builds / f"x264-r{revision}.log"
    if not folder.exists():
        run(["git", "clone", "-q", "--shared", "--no-checkout", str(source), str(folder)], log)
        run(["git", "-C", str(folder), "checkout", "-q", x264_commit(source, revision)], log)
    run(["./configure", *X264_CONFIGURE], log, cwd=folder)
    run(["make", f"-j{JOBS}", "x264"], log, cwd=folder)
    return binary


def build_x265(source, builds, release):
    """x265 at a release tag, named as the release archive names it (its
    version script otherwise takes the newest tag of the whole repository)."""
    folder = builds / f"x265-{release}"
    binary = folder / "build" / "x265"
    if binary.exists():
        return binary
    log = builds / f"x265-{release}.log"
    if not folder.exists():
        run(["git", "--git-dir", str(source), "worktree", "add", "--detach", str(folder),
             release], log)
    (folder / ".hg_archival.txt").write_text(f"tag: {release}\n")
    run(["cmake", "-S", str(folder / "source"), "-B", str(folder / "build"),
         "-DENABLE_SHARED=OFF", "-DCMAKE_BUILD_TYPE=Release"], log)
    run(["make", "-C", str(folder / "build"), f"-j{JOBS}", "cli"], log)
    return binary


def build_all(x264_source, x265_source, builds):
    """{encoder: [(range or None, version, binary)]}: the tables' builds first.
    Without a source, the builds already in BUILDS only."""
    builds = pathlib.Path(builds)
    builds.mkdir(parents=True, exist_ok=True)
    wanted = {
        "x264": [*RANGES["x264"], *((None, revision) for revision in X264_OTHERS)],
        "x265": [*RANGES["x265"], *((None, release) for release in X265_OTHERS)],
    }
    made = {"x264": [], "x265": []}
    for encoder, build, source in (("x264", build_x264, x264_source),
                                   ("x265", build_x265, x265_source)):
        for span, version in wanted[encoder]:
            name = f"x264-r{version}/x264" if encoder == "x264" else f"x265-{version}/build/x265"
            if source or (builds / name).exists():
                made[encoder].append((span, version, build(source, builds, version)))
    return made


if __name__ == "__main__":
    import sys
    build_all(sys.argv[1], sys.argv[2], sys.argv[3])
