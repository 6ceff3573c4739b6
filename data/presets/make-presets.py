#!/usr/bin/env python3
"""Makes the preset and tune data of x264 and x265 from their own encodes.

Builds one version of each range of encoder versions whose preset and tune
tables are the same, and the other releases for their defaults
(encoder_builds.py, from git sources of x264 and x265), encodes a tiny
generated clip with every preset and every preset with every tune with each,
reads each settings string back with corvalin-cli and writes:

  data/presets/x264.txt, x265.txt   per range a table: the build that made it,
                                    medium's entries, then per combination only
                                    what differs from medium; per other build
                                    its defaults (medium's entries), which
                                    stand in for medium's in its range's table
  tests/fixtures/explain/versions/  per build every preset alone and medium
                                    with every tune, whole entry lists
  tests/fixtures/explain/*-matrix.txt
                                    every encode of the x264 and x265 on PATH
                                    (Debian's), and a few with extra options
  tests/fixtures/explain/ffmpeg-*   small streams from ffmpeg's libx264/libx265
  tests/fixtures/explain/x265-3.5-medium.265, x265-3.6-medium.265
                                    medium from those builds, for comparisons
                                    across versions' forms (the streams of other
                                    releases are made from these by
                                    tests/fixtures/explain/make-version-streams.py)

Parameters listed in context.txt are left out of the data files. Each build's
every combination is explained again from the new data, and any that is not
named exactly with nothing changed is reported.

Usage: data/presets/make-presets.py --builds DIR [--x264-source GIT]
                                    [--x265-source GIT] [CORVALIN_CLI]
  GIT: a clone (bare or not) of x264's or x265's repository, for the builds
  that DIR lacks; CORVALIN_CLI defaults to build/dev/cli/corvalin-cli (built
  again after the data changes, for the check); needs ffmpeg, and x264 and
  x265 on PATH for the matrices.
"""

import argparse
import pathlib
import re
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
FIXTURES = ROOT / "tests" / "fixtures" / "explain"
VERSIONS = FIXTURES / "versions"
sys.path.insert(0, str(HERE))
import encoder_builds  # noqa: E402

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
# Builds whose medium encode is kept as a stream: 3.6 writes hist-scenecut and
# temporal-layers in the other form and adds keys.
STREAMS = {"x265": ["3.5", "3.6"]}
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
    """ref=3 -> ref; no-sao -> sao; sao -> sao; "conformance-window-offsets
    right=0 bottom=0" -> conformance-window-offsets (the core's rule)."""
    if " " in entry:
        return entry.split(" ", 1)[0]
    if "=" in entry:
        return entry.split("=", 1)[0]
    return entry[3:] if entry.startswith("no-") else entry


def input_args(encoder, clip):
    """x265 4.0 ignores its input given without --input."""
    return ["--input", str(clip)] if encoder == "x265" else [str(clip)]


# Keep the machine-dependent keys the same between builds and machines.
STABLE = {"x264": ["--threads", "1"], "x265": ["--pools", "1", "--frame-threads", "1"]}


def encode(cli, encoder, clip, out, preset, tune, extra, binary=None):
    args = [str(binary or encoder), "--preset", preset]
    if tune:
        args += ["--tune", tune]
    args += extra + ["-o", str(out), *input_args(encoder, clip)]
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


# The options corvalin-cli's --reproduce adds to the encoder's own command line
# itself, from the stream and the rate control rather than from a settings key
# of the same name (core/reproduce/forms.cpp, stream_fact_options.cpp,
# x265_level.cpp, and the x265 keys it gives under other names): each block
# lists those its build's option table lacks.
ADDED_OPTIONS = {
    "x264": ["preset", "tune", "pass", "crf", "bitrate", "qp", "profile", "level",
             "output-depth", "output-csp", "colorprim", "transfer", "colormatrix", "range",
             "fullrange"],
    "x265": ["preset", "tune", "pass", "crf", "bitrate", "qp", "profile", "output-depth",
             "input-csp", "frames", "vbv-maxrate", "qg-size", "wpp", "no-wpp", "hme-search",
             "hme-range", "sar", "chromaloc", "max-cll", "display-window", "overscan", "rskip",
             "rskip-edge-threshold", "hrd-concat", "zones"],
}
LONG_OPTION = re.compile(r'\{\s*"([a-z0-9-]+)"\s*,\s*(?:no|required|optional)_argument')


def lacked_options(encoder, binary):
    """The ADDED_OPTIONS missing from the long options of the build's own
    source (x264.c; x265's x265cli.h, or x265.cpp before it had one)."""
    folder = pathlib.Path(binary).parent
    files = [folder / "x264.c"] if encoder == "x264" else [
        folder.parent / "source" / name for name in ("x265cli.h", "x265cli.cpp", "x265.cpp")]
    taken = set()
    for source in files:
        if source.exists():
            taken.update(LONG_OPTION.findall(source.read_text(errors="replace")))
    if not taken:
        raise RuntimeError(f"no option table beside {binary}")
    return [name for name in ADDED_OPTIONS[encoder] if name not in taken]


def x264_option_revisions(folder, oldest):
    """{name: [(first, last or None)]}: the revisions whose x264.c takes each
    ADDED option, from the history of the x264 checkout folder; only the
    options some revision from oldest on lacks."""
    def git(*args):
        return subprocess.run(["git", "-C", str(folder), *args], check=True,
                              capture_output=True, text=True).stdout

    spans = {}
    for name in ADDED_OPTIONS["x264"]:
        pattern = r'\{ *"' + re.escape(name) + r'", *(no|required|optional)_argument'
        found, first = [], None
        for commit in git("log", "--reverse", "--format=%H", "-E", "-G", pattern, "HEAD",
                          "--", "x264.c").split():
            taken = re.search(pattern, git("show", f"{commit}:x264.c")) is not None
            revision = int(git("rev-list", "--count", commit))
            if taken and first is None:
                first = revision
            elif not taken and first is not None:
                found.append((first, revision - 1))
                first = None
        if first is not None:
            found.append((first, None))
        if not any(low <= oldest and high is None for low, high in found):
            spans[name] = found
    return spans


def version_line_of(binary, encoder):
    """x264: "x264 0.164.3095 baee400"; x265: "HEVC encoder version 3.5"."""
    done = subprocess.run([str(binary), "--version"], capture_output=True)
    if encoder == "x264":
        return done.stdout.decode().splitlines()[0]
    return done.stderr.decode().splitlines()[0].split(": ", 1)[1]


def tunes_of(binary, encoder, clip, out):
    """The tunes this build knows (x265 2.9 has no animation)."""
    known = []
    for tune in TUNES[encoder]:
        done = subprocess.run([str(binary), "--preset", "medium", "--tune", tune, "-o", str(out),
                               *input_args(encoder, clip)], capture_output=True)
        if done.returncode == 0:
            known.append(tune)
    return known


def encode_build(cli, encoder, binary, clip, out):
    """Every combination's header and entries from one build."""
    tunes = tunes_of(binary, encoder, clip, out)
    combos, header = {}, ""
    for preset in PRESETS:
        for tune in [None] + tunes:
            header, entries = encode(cli, encoder, clip, out, preset, tune, STABLE[encoder],
                                     binary)
            combos[(preset, tune)] = entries
    return tunes, combos, header


def table_lines(encoder, tunes, combos, context):
    """presets, tunes, medium and the rows of what differs from it."""
    medium = [e for e in combos[("medium", None)] if key_of(e) not in context]
    medium_keys = [key_of(e) for e in medium]
    lines = ["presets " + " ".join(PRESETS), "tunes " + " ".join(tunes),
             "medium " + " ".join(medium)]
    by_key = dict(zip(medium_keys, medium))
    for preset in PRESETS:
        for tune in [None] + tunes:
            if (preset, tune) == ("medium", None):
                continue
            entries = [e for e in combos[(preset, tune)] if key_of(e) not in context]
            keys = {key_of(e) for e in entries}
            diff = [e for e in entries if by_key.get(key_of(e)) != e]
            diff += ["-" + k for k in medium_keys if k not in keys]
            lines.append(" ".join([preset + ("+" + tune if tune else "")] + diff))
    return lines


def write_versions_data(encoder, built, context, option_revisions):
    """built: [(range or None, version, build name, header, tunes, combos,
    lacked options)]; option_revisions: x264_option_revisions' or {}."""
    unit = "revision" if encoder == "x264" else "version"
    lines = [
        f"# {encoder} presets and tunes by the {unit}s whose tables differ.",
        "# Made by data/presets/make-presets.py from builds of the encoder's own",
        "# source; do not edit. Context parameters (context.txt) are left out.",
        "# A table holds for the range it names and is made by the build that",
        "# made-with names: medium's entries, then per combination what differs",
        "# from medium (-KEY: medium writes KEY, the combination does not). A",
        "# defaults block is another build's medium in its range's table.",
        "# lacks: the options --reproduce adds itself that the build does not take;",
        "# option: the revisions whose program takes such an option, from its history.",
        f"encoder {encoder}",
    ]
    for name, spans in option_revisions.items():
        lines.append(f"option {name} " + ",".join(f"{low}-{high or ''}" for low, high in spans))
    for span, version, build, header, tunes, combos, lacks in built:
        lines.append(f"table {span}" if span else "defaults")
        lines.append(f"build {version}")
        if encoder == "x264" and span:
            lines.append("cores " + encoder_builds.CORES[span])
        lines.append(f"made-with {build}")
        lines.append(f"version {version_of(encoder, header)}")
        if lacks:
            lines.append("lacks " + " ".join(lacks))
        table = table_lines(encoder, tunes, combos, context)
        lines += table if span else [table[2]]
    (HERE / f"{encoder}.txt").write_text("\n".join(lines) + "\n")


def write_version_fixture(encoder, version, header, tunes, combos):
    """Every preset alone and medium with every tune, as the build wrote them."""
    VERSIONS.mkdir(parents=True, exist_ok=True)
    name = f"{encoder}-r{version}.txt" if encoder == "x264" else f"{encoder}-{version}.txt"
    rows = [f"{p}\t-\t\t{' '.join(combos[(p, None)])}" for p in PRESETS]
    rows += [f"medium\t{t}\t\t{' '.join(combos[('medium', t)])}" for t in tunes]
    (VERSIONS / name).write_text(f"# {encoder} {version}: preset TAB tune TAB extra options "
                                 f"TAB entries\nheader\t{header}options: \n" +
                                 "\n".join(rows) + "\n")


def check(cli, encoder, header, combos, context):
    """The combinations the new data does not explain with nothing changed as
    themselves or as a combination that writes the same (ultrafast and
    ultrafast with tune fastdecode)."""
    def name(preset, tune):
        return f"{encoder} preset {preset}" + (f", tune {tune}" if tune else "")

    def written(entries):
        return tuple(e for e in entries if key_of(e) not in context)

    alike = {}
    for combination, entries in combos.items():
        alike.setdefault(written(entries), set()).add(name(*combination))
    wrong = []
    for (preset, tune), entries in combos.items():
        text = header + "options: " + " ".join(entries)
        got = subprocess.run([cli, "--explain", "--paste"], input=text.encode("latin-1"),
                             capture_output=True).stdout.decode("latin-1").splitlines()
        heading = got[0] if got else ""
        if heading not in alike[written(entries)] or len(got) != 3:
            wrong.append(f"{preset}+{tune or '-'}: {' / '.join(got)}")
    return wrong


def debian_fixtures(cli, clip, tmp, context):
    """The matrices and streams of the encoders on PATH, for the older tests."""
    for encoder in ("x264", "x265"):
        version_line = version_line_of(encoder, encoder)
        out = tmp / ("clip." + encoder[1:])
        matrix, header = [], ""
        for preset in PRESETS:
            for tune in [None] + TUNES[encoder]:
                header, entries = encode(cli, encoder, clip, out, preset, tune, [])
                matrix.append(f"{preset}\t{tune or '-'}\t\t{' '.join(entries)}")
        for preset, tune, extra in EXTRAS[encoder]:
            _, entries = encode(cli, encoder, clip, out, preset, tune, extra)
            matrix.append(f"{preset}\t{tune or '-'}\t{' '.join(extra)}\t{' '.join(entries)}")
        (FIXTURES / f"{encoder}-matrix.txt").write_text(
            f"# {version_line}: preset TAB tune TAB extra options TAB entries\n"
            f"header\t{header}options: \n" + "\n".join(matrix) + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--builds", required=True, type=pathlib.Path)
    parser.add_argument("--x264-source")
    parser.add_argument("--x265-source")
    parser.add_argument("cli", nargs="?", default=str(ROOT / "build/dev/cli/corvalin-cli"))
    args = parser.parse_args()
    context = read_context()
    FIXTURES.mkdir(parents=True, exist_ok=True)
    builds = encoder_builds.build_all(args.x264_source, args.x265_source, args.builds)
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        clip = tmp / "clip.y4m"
        source = ["-f", "lavfi", "-i", "testsrc=size=64x64:rate=25", "-frames:v", "2",
                  "-pix_fmt", "yuv420p"]
        run(["ffmpeg", "-nostdin", "-y", *source, "-f", "yuv4mpegpipe", str(clip)])
        made = {}
        for encoder, versions in builds.items():
            out = tmp / ("clip." + encoder[1:])
            made[encoder] = []
            for span, version, binary in versions:
                build = build_of(encoder, version_line_of(binary, encoder))
                tunes, combos, header = encode_build(args.cli, encoder, binary, clip, out)
                made[encoder].append((span, version, build, header, tunes, combos,
                                      lacked_options(encoder, binary)))
                write_version_fixture(encoder, version, header, tunes, combos)
                if version in STREAMS.get(encoder, []):
                    run([str(binary), "--preset", "medium", *STABLE[encoder], "-o",
                         str(FIXTURES / f"{encoder}-{version}-medium.265"),
                         *input_args(encoder, clip)])
            if made[encoder]:
                revisions = {}
                if encoder == "x264":
                    newest = max(versions, key=lambda built: int(built[1]))
                    revisions = x264_option_revisions(pathlib.Path(newest[2]).parent,
                                                      min(int(v[1]) for v in versions))
                write_versions_data(encoder, made[encoder], context[encoder], revisions)
        debian_fixtures(args.cli, clip, tmp, context)
        for name, options in FFMPEG:
            run(["ffmpeg", "-nostdin", "-y", "-bitexact", *source, *options,
                 str(FIXTURES / name)])
    # The check reads the data built in: the program is built again first.
    build_dir = pathlib.Path(args.cli).resolve().parent.parent
    run(["cmake", "--build", str(build_dir), "--target", "corvalin-cli"])
    for encoder, versions in made.items():
        for span, version, build, header, tunes, combos, _ in versions:
            wrong = check(args.cli, encoder, header, combos, context[encoder])
            print(f"{encoder} {version} ({build}): {len(combos) - len(wrong)} of {len(combos)} "
                  "combinations named exactly with nothing changed")
            for line in wrong:
                print("  " + line)


if __name__ == "__main__":
    main()
