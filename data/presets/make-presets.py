#!/usr/bin/env python3
"""Makes the preset and tune data of x264 and x265 from their own encodes.

Encodes a tiny generated clip with every preset, every preset with every tune,
reads each settings string back with corvalin-cli and writes:

  data/presets/x264.txt, x265.txt   medium's entries, then per combination
                                    only what differs from medium
  tests/fixtures/explain/*-matrix.txt
                                    every encode's whole entry list, and a few
                                    with extra options, for the tests
  tests/fixtures/explain/ffmpeg-*   small streams from ffmpeg's libx264/libx265

Parameters listed in context.txt are left out of the data files.

Usage: data/presets/make-presets.py [CORVALIN_CLI]
  (default build/dev/cli/corvalin-cli; needs x264, x265 and ffmpeg on PATH)
"""

import pathlib
import re
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
FIXTURES = ROOT / "tests" / "fixtures" / "explain"

PRESETS = ["ultrafast", "superfast", "veryfast", "faster", "fast", "medium", "slow", "slower",
           "veryslow", "placebo"]
TUNES = {
    "x264": ["film", "animation", "grain", "stillimage", "psnr", "ssim", "fastdecode",
             "zerolatency"],
    "x265": ["psnr", "ssim", "grain", "zerolatency", "fastdecode", "animation"],
}
# Encodes with the user's own options on top of a preset, for the tests.
EXTRAS = {
    "x264": [("medium", None, ["--ref", "6"]),
             ("medium", None, ["--bframes", "5", "--no-mbtree"]),
             ("medium", None, ["--aq-mode", "3"]),
             ("slow", "film", ["--ref", "6"]),
             ("veryfast", None, ["--bframes", "5", "--no-mbtree"]),
             ("medium", None, ["--crf", "18", "--threads", "1"])],
    "x265": [("medium", None, ["--no-sao", "--rd", "4"]),
             ("slow", "grain", ["--no-sao", "--rd", "4"]),
             ("medium", None, ["--ref", "6"]),
             ("medium", None, ["--aq-mode", "3"]),
             ("medium", None, ["--crf", "18", "--frame-threads", "1"])],
}
# (file, ffmpeg encoder options)
FFMPEG = [
    ("ffmpeg-x264-slow-film.mkv", ["-c:v", "libx264", "-preset", "slow", "-tune", "film"]),
    ("ffmpeg-x264-veryfast.mp4", ["-c:v", "libx264", "-preset", "veryfast"]),
    ("ffmpeg-x265-slow-grain.mkv", ["-c:v", "libx265", "-preset", "slow", "-tune", "grain"]),
    ("ffmpeg-x265-faster-animation.mp4",
     ["-c:v", "libx265", "-preset", "faster", "-tune", "animation"]),
]


def run(args, **kw):
    return subprocess.run(args, check=True, capture_output=True, **kw)


def read_context():
    context = {"x264": set(), "x265": set()}
    for line in (HERE / "context.txt").read_text().splitlines():
        line = line.split("#", 1)[0].split()
        if line:
            context[line[0]].add(line[1])
    return context


def key_of(entry):
    """ref=3 -> ref; no-sao -> sao; sao -> sao (the core's rule)."""
    if "=" in entry:
        return entry.split("=", 1)[0]
    return entry[3:] if entry.startswith("no-") else entry


def encode(cli, encoder, clip, out, preset, tune, extra):
    args = [encoder, "--preset", preset]
    if tune:
        args += ["--tune", tune]
    args += extra + ["-o", str(out), str(clip)]
    run(args)
    entries = run([cli, str(out)]).stdout.decode("latin-1").splitlines()
    header = out.read_bytes().decode("latin-1")
    start = header.index(encoder + " ")
    header = header[start:header.index("options: ", start)]
    return header, entries


def version_of(encoder, header):
    if encoder == "x264":
        return re.search(r"core (\d+)", header).group(1)
    return re.search(r"\) - ([0-9.]+)", header).group(1)


# The build as --version names it: "x264 0.164.3095 baee400" gives
# "0.164.3095 baee400", "HEVC encoder version 3.5+1-f0c1022b6" gives
# "3.5+1-f0c1022b6".
def build_of(encoder, version_line):
    if encoder == "x264":
        return version_line.split(" ", 1)[1]
    return version_line.rsplit(" ", 1)[1]


def write_data(encoder, header, combos, context, version_line):
    medium = [e for e in combos[("medium", None)] if key_of(e) not in context]
    medium_keys = [key_of(e) for e in medium]
    lines = [
        f"# {encoder} presets and tunes as {version_line} writes them.",
        "# Made by data/presets/make-presets.py; do not edit. Context parameters",
        "# (context.txt) are left out. Each combination lists what differs from",
        "# medium; -KEY: medium writes KEY, the combination does not.",
        f"encoder {encoder}",
        f"version {version_of(encoder, header)}",
        f"made-with {build_of(encoder, version_line)}",
        "presets " + " ".join(PRESETS),
        "tunes " + " ".join(TUNES[encoder]),
        "medium " + " ".join(medium),
    ]
    by_key = dict(zip(medium_keys, medium))
    for preset in PRESETS:
        for tune in [None] + TUNES[encoder]:
            if (preset, tune) == ("medium", None):
                continue
            entries = [e for e in combos[(preset, tune)] if key_of(e) not in context]
            keys = {key_of(e) for e in entries}
            diff = [e for e in entries if by_key.get(key_of(e)) != e]
            diff += ["-" + k for k in medium_keys if k not in keys]
            name = preset + ("+" + tune if tune else "")
            lines.append(" ".join([name] + diff))
    (HERE / f"{encoder}.txt").write_text("\n".join(lines) + "\n")


def main():
    cli = sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "build/dev/cli/corvalin-cli")
    context = read_context()
    FIXTURES.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        clip = tmp / "clip.y4m"
        source = ["-f", "lavfi", "-i", "testsrc=size=64x64:rate=25", "-frames:v", "2",
                  "-pix_fmt", "yuv420p"]
        run(["ffmpeg", "-nostdin", "-y", *source, "-f", "yuv4mpegpipe", str(clip)])
        for encoder in ("x264", "x265"):
            version_line = run([encoder, "--version"]).stdout.decode().splitlines()[0] \
                if encoder == "x264" else \
                run([encoder, "--version"]).stderr.decode().splitlines()[0].split(": ", 1)[1]
            out = tmp / ("clip." + encoder[1:])
            combos, matrix, header = {}, [], ""
            for preset in PRESETS:
                for tune in [None] + TUNES[encoder]:
                    header, entries = encode(cli, encoder, clip, out, preset, tune, [])
                    combos[(preset, tune)] = entries
                    matrix.append(f"{preset}\t{tune or '-'}\t\t{' '.join(entries)}")
            for preset, tune, extra in EXTRAS[encoder]:
                _, entries = encode(cli, encoder, clip, out, preset, tune, extra)
                matrix.append(f"{preset}\t{tune or '-'}\t{' '.join(extra)}\t{' '.join(entries)}")
            write_data(encoder, header, combos, context[encoder], version_line)
            (FIXTURES / f"{encoder}-matrix.txt").write_text(
                f"# {version_line}: preset TAB tune TAB extra options TAB entries\n"
                f"header\t{header}options: \n" + "\n".join(matrix) + "\n")
        for name, options in FFMPEG:
            run(["ffmpeg", "-nostdin", "-y", "-bitexact", *source, *options,
                 str(FIXTURES / name)])


if __name__ == "__main__":
    main()
