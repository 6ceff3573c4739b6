#!/usr/bin/env python3
"""The round trip of corvalin-cli --reproduce with the real encoders.

For every row of the table: encode a tiny generated clip with the row's
options, ask corvalin-cli for the options that make the same encode again,
encode the same clip with them (x264/x265, ffmpeg and HandBrakeCLI), and
compare the two settings strings key by key (the machine's and the input's keys
aside) and the stream facts as ffprobe reads them. Then the same for the x264
and x265 fixtures, and pasted text against the file.

Usage: roundtrip.py CORVALIN_CLI FIXTURES [--forms encoder,ffmpeg,handbrake]
       [--only SUBSTRING] [--quick] [--jobs N]
The whole table through all three forms is for humans (about 600 encodes);
ctest runs --quick: the whole table through the encoders' own programs, and a
subset that touches every rule of the ffmpeg and HandBrakeCLI forms.
Prints every difference with the key, both values and the options printed,
then the pass rate per form; exits 1 when anything differs.
"""

import argparse
import concurrent.futures
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

MACHINE_AND_INPUT = {
    "x264": {"threads", "lookahead_threads"},
    "x265": {"cpuid", "frame-threads", "numa-pools", "log-level", "input-res", "fps",
             "total-frames", "input-csp"},
}

PRESETS = ["ultrafast", "superfast", "veryfast", "faster", "fast", "medium", "slow", "slower",
           "veryslow", "placebo"]
TUNES = {
    "x264": ["film", "animation", "grain", "stillimage", "psnr", "ssim", "fastdecode",
             "zerolatency"],
    "x265": ["psnr", "ssim", "grain", "zerolatency", "fastdecode", "animation"],
}
HDR = ["--colorprim", "bt2020", "--transfer", "smpte2084", "--colormatrix", "bt2020nc"]
MASTER = "G(13250,34500)B(7500,3000)R(34000,16000)WP(15635,16450)L(10000000,1)"

# (name, encoder, options); a row with --pass 2 is encoded with --pass 1 first.
ROWS = []
for encoder in ("x264", "x265"):
    ROWS += [(f"{encoder} preset {p}", encoder, ["--preset", p]) for p in PRESETS]
    ROWS += [(f"{encoder} tune {t}", encoder, ["--tune", t]) for t in TUNES[encoder]]
ROWS += [
    ("x264 slow+film", "x264", ["--preset", "slow", "--tune", "film"]),
    ("x264 veryfast+animation", "x264", ["--preset", "veryfast", "--tune", "animation"]),
    ("x264 ultrafast+grain", "x264", ["--preset", "ultrafast", "--tune", "grain"]),
    ("x264 placebo+stillimage", "x264", ["--preset", "placebo", "--tune", "stillimage"]),
    ("x264 superfast+psnr", "x264", ["--preset", "superfast", "--tune", "psnr"]),
    ("x264 faster+fastdecode", "x264", ["--preset", "faster", "--tune", "fastdecode"]),
    ("x264 deblock offsets", "x264", ["--deblock", "-2:1"]),
    ("x264 no deblock", "x264", ["--no-deblock"]),
    ("x264 deblock on ultrafast", "x264", ["--preset", "ultrafast", "--deblock", "1:1"]),
    ("x264 partitions", "x264", ["--partitions", "p8x8,b8x8"]),
    ("x264 partitions none", "x264", ["--partitions", "none"]),
    ("x264 partitions all", "x264", ["--partitions", "all"]),
    ("x264 psy-rd", "x264", ["--psy-rd", "0.5:0.2"]),
    ("x264 psy-rd small", "x264", ["--psy-rd", "0.2:0.1"]),
    ("x264 no psy", "x264", ["--no-psy"]),
    ("x264 chroma-qp-offset", "x264", ["--chroma-qp-offset", "3"]),
    ("x264 chroma-qp-offset psy", "x264", ["--chroma-qp-offset", "-1", "--tune", "film"]),
    ("x264 deadzone", "x264", ["--deadzone-inter", "10", "--deadzone-intra", "5",
                               "--trellis", "0"]),
    ("x264 aq", "x264", ["--aq-mode", "2", "--aq-strength", "0.7"]),
    ("x264 aq off mbtree off", "x264", ["--aq-mode", "0", "--no-mbtree"]),
    ("x264 aq off", "x264", ["--aq-mode", "0"]),
    ("x264 crf", "x264", ["--crf", "18.5"]),
    ("x264 bitrate", "x264", ["--bitrate", "300"]),
    ("x264 ratetol", "x264", ["--bitrate", "300", "--ratetol", "2.0"]),
    ("x264 qp", "x264", ["--qp", "20"]),
    ("x264 lossless", "x264", ["--qp", "0"]),
    ("x264 vbv", "x264", ["--vbv-maxrate", "500", "--vbv-bufsize", "1000"]),
    ("x264 vbv crf-max", "x264", ["--vbv-maxrate", "500", "--vbv-bufsize", "1000",
                                  "--crf-max", "30"]),
    ("x264 cbr nal-hrd", "x264", ["--bitrate", "400", "--vbv-maxrate", "400",
                                  "--vbv-bufsize", "800", "--nal-hrd", "cbr", "--filler"]),
    ("x264 two-pass", "x264", ["--pass", "2", "--bitrate", "300"]),
    ("x264 two-pass blur", "x264", ["--pass", "2", "--bitrate", "300", "--cplxblur", "10",
                                    "--qblur", "0.8"]),
    ("x264 keyint infinite", "x264", ["--keyint", "infinite"]),
    ("x264 keyint", "x264", ["--keyint", "60", "--min-keyint", "3"]),
    ("x264 keyint derived", "x264", ["--keyint", "100"]),
    ("x264 tff", "x264", ["--tff"]),
    ("x264 bff", "x264", ["--bff"]),
    ("x264 fake interlaced", "x264", ["--fake-interlaced"]),
    ("x264 b-pyramid strict", "x264", ["--b-pyramid", "strict"]),
    ("x264 b-pyramid none", "x264", ["--b-pyramid", "none"]),
    ("x264 direct temporal", "x264", ["--direct", "temporal"]),
    ("x264 no bframes", "x264", ["--bframes", "0"]),
    ("x264 b-adapt bias", "x264", ["--b-adapt", "2", "--b-bias", "10"]),
    ("x264 weights", "x264", ["--weightp", "1", "--no-weightb"]),
    ("x264 no cabac", "x264", ["--no-cabac"]),
    ("x264 no 8x8dct", "x264", ["--no-8x8dct"]),
    ("x264 cqm jvt", "x264", ["--cqm", "jvt"]),
    ("x264 motion", "x264", ["--me", "umh", "--merange", "24", "--subme", "9"]),
    ("x264 no mixed refs", "x264", ["--no-mixed-refs", "--ref", "4"]),
    ("x264 no fast-pskip no decimate", "x264", ["--no-fast-pskip", "--no-dct-decimate"]),
    ("x264 no chroma-me", "x264", ["--no-chroma-me"]),
    ("x264 nr", "x264", ["--nr", "200"]),
    ("x264 slices", "x264", ["--slices", "2"]),
    ("x264 slice-max-size", "x264", ["--slice-max-size", "1500"]),
    ("x264 intra refresh", "x264", ["--intra-refresh"]),
    ("x264 open gop", "x264", ["--open-gop"]),
    ("x264 bluray", "x264", ["--bluray-compat", "--vbv-maxrate", "4000", "--vbv-bufsize",
                             "3000", "--open-gop"]),
    ("x264 constrained intra", "x264", ["--constrained-intra"]),
    ("x264 ratios", "x264", ["--ipratio", "1.2", "--pbratio", "1.1", "--no-mbtree"]),
    ("x264 quantiser limits", "x264", ["--qcomp", "0.7", "--qpmin", "5", "--qpmax", "50",
                                       "--qpstep", "3"]),
    ("x264 rc-lookahead", "x264", ["--rc-lookahead", "10"]),
    ("x264 no scenecut", "x264", ["--scenecut", "0"]),
    ("x264 zones", "x264", ["--zones", "0,1,q=20"]),
    ("x264 stitchable", "x264", ["--stitchable"]),
    ("x264 frame packing", "x264", ["--frame-packing", "3"]),
    ("x264 10-bit", "x264", ["--output-depth", "10"]),
    ("x264 colour", "x264", ["--colorprim", "bt709", "--transfer", "bt709",
                             "--colormatrix", "bt709"]),
    ("x264 full range", "x264", ["--range", "pc"]),
    ("x264 HDR10", "x264", ["--output-depth", "10", *HDR, "--mastering-display", MASTER,
                            "--cll", "1000,400"]),
    ("x264 profile main", "x264", ["--profile", "main"]),
    ("x264 profile baseline", "x264", ["--profile", "baseline"]),
    ("x264 level", "x264", ["--level", "4.1"]),
    ("x265 slow+grain", "x265", ["--preset", "slow", "--tune", "grain"]),
    ("x265 faster+animation", "x265", ["--preset", "faster", "--tune", "animation"]),
    ("x265 veryslow+ssim", "x265", ["--preset", "veryslow", "--tune", "ssim"]),
    ("x265 ultrafast+zerolatency", "x265", ["--preset", "ultrafast", "--tune", "zerolatency"]),
    ("x265 sao rd", "x265", ["--no-sao", "--rd", "4"]),
    ("x265 deblock offsets", "x265", ["--deblock", "-1:1"]),
    ("x265 no deblock", "x265", ["--no-deblock"]),
    ("x265 psy", "x265", ["--psy-rd", "1.0", "--psy-rdoq", "1.0"]),
    ("x265 aq", "x265", ["--aq-mode", "3", "--aq-strength", "0.8"]),
    ("x265 crf", "x265", ["--crf", "20"]),
    ("x265 bitrate", "x265", ["--bitrate", "300"]),
    ("x265 qp", "x265", ["--qp", "25"]),
    ("x265 vbv", "x265", ["--vbv-maxrate", "500", "--vbv-bufsize", "1000", "--crf", "24"]),
    ("x265 vbv init", "x265", ["--vbv-maxrate", "500", "--vbv-bufsize", "1000",
                               "--vbv-init", "0.5"]),
    ("x265 two-pass", "x265", ["--pass", "2", "--bitrate", "300"]),
    ("x265 keyint", "x265", ["--keyint", "60", "--min-keyint", "5"]),
    ("x265 keyint infinite", "x265", ["--keyint", "-1"]),
    ("x265 closed gop", "x265", ["--no-open-gop"]),
    ("x265 no bframes", "x265", ["--bframes", "0"]),
    ("x265 no b-pyramid", "x265", ["--no-b-pyramid"]),
    ("x265 refs", "x265", ["--ref", "5", "--limit-refs", "0"]),
    ("x265 intra refresh", "x265", ["--intra-refresh"]),
    ("x265 rect amp", "x265", ["--rect", "--amp"]),
    ("x265 ctu", "x265", ["--ctu", "32", "--min-cu-size", "16"]),
    ("x265 hme", "x265", ["--hme"]),
    ("x265 rskip edge", "x265", ["--rskip", "2", "--rskip-edge-threshold", "10"]),
    ("x265 no rskip", "x265", ["--rskip", "0"]),
    ("x265 zones", "x265", ["--zones", "0,1,q=20"]),
    ("x265 sar", "x265", ["--sar", "4:3"]),
    ("x265 overscan", "x265", ["--overscan", "crop"]),
    ("x265 display window", "x265", ["--display-window", "2,2,2,2"]),
    ("x265 chromaloc", "x265", ["--chromaloc", "1"]),
    ("x265 scenecut-bias", "x265", ["--scenecut-bias", "10"]),
    ("x265 hist-scenecut", "x265", ["--hist-scenecut"]),
    ("x265 10-bit", "x265", ["--output-depth", "10"]),
    ("x265 12-bit", "x265", ["--output-depth", "12"]),
    ("x265 HDR10", "x265", ["--output-depth", "10", *HDR, "--master-display", MASTER,
                            "--max-cll", "1000,400", "--hdr10", "--hdr10-opt"]),
    ("x265 level", "x265", ["--level-idc", "4.1"]),
    ("x265 hrd", "x265", ["--hrd", "--vbv-maxrate", "500", "--vbv-bufsize", "500"]),
    ("x265 aud hash", "x265", ["--aud", "--hash", "1"]),
    ("x265 lossless", "x265", ["--lossless"]),
    ("x265 slices", "x265", ["--slices", "2"]),
    ("x265 weightb tskip", "x265", ["--weightb", "--tskip"]),
    ("x265 noise reduction", "x265", ["--nr-intra", "100", "--nr-inter", "200"]),
    ("x265 chroma offsets", "x265", ["--cbqpoffs", "2", "--crqpoffs", "-2"]),
    ("x265 qg-size rc-grain", "x265", ["--qg-size", "16", "--rc-grain"]),
    ("x265 no cutree", "x265", ["--no-cutree"]),
    ("x265 full range colour", "x265", ["--range", "full", "--colorprim", "bt709",
                                        "--transfer", "bt709", "--colormatrix", "bt709"]),
    ("x265 lowpass-dct", "x265", ["--lowpass-dct"]),
    ("x265 repeat headers", "x265", ["--repeat-headers"]),
    ("x265 uhd-bd", "x265", ["--uhd-bd", "--vbv-maxrate", "4000", "--vbv-bufsize", "4000"]),
]

# --quick: every row through the encoder's own program, and through ffmpeg and
# HandBrakeCLI the rows below, which touch each rule of those forms once: the
# rate modes and passes (-crf/-b:v/-qp, --quality/--vb, -pass and x265's
# pass=), the parameter list's value forms (switches as k=0/k=1, deblock and
# psy-rd pairs, quoted and ":" values), tunes, bit depths (-pix_fmt, the
# _10bit/_12bit encoders), profile and level, colour and range, keyint and the
# values HandBrake restates, chroma location, and the fixtures from ffmpeg.
QUICK_FORMS_ROWS = {
    "x264 slow+film", "x264 no cabac", "x264 deblock offsets", "x264 psy-rd", "x264 partitions",
    "x264 qp", "x264 two-pass", "x264 keyint", "x264 tff", "x264 vbv", "x264 zones",
    "x264 10-bit", "x264 HDR10", "x264 full range", "x264 profile baseline", "x264 level",
    "x265 slow+grain", "x265 tune psnr", "x265 deblock offsets", "x265 bitrate", "x265 qp",
    "x265 two-pass", "x265 keyint infinite", "x265 12-bit", "x265 HDR10", "x265 chromaloc",
    "x265 full range colour", "x265 sar", "x265 level", "x265 no b-pyramid",
    "fixture ffmpeg-x264-slow-film.mkv", "fixture ffmpeg-x265-slow-grain.mkv",
}


def run(args, **kw):
    result = subprocess.run(args, capture_output=True, **kw)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(map(str, args))} failed ({result.returncode}):\n"
                           f"{result.stderr.decode(errors='replace')[-1500:]}")
    return result.stdout


class Harness:
    def __init__(self, cli, work):
        self.cli, self.work = cli, work
        self.clip = work / "clip.y4m"
        self.clip_mkv = work / "clip.mkv"
        source = ["-f", "lavfi", "-i", "testsrc=size=64x64:rate=25", "-frames:v", "3",
                  "-pix_fmt", "yuv420p"]
        run(["ffmpeg", "-nostdin", "-v", "error", "-y", *source, "-f", "yuv4mpegpipe",
             str(self.clip)])
        run(["ffmpeg", "-nostdin", "-v", "error", "-y", *source, "-c:v", "ffv1",
             str(self.clip_mkv)])

    def encode_cli(self, encoder, options, out, tmp):
        stats = ["--stats", str(tmp / f"{out.name}.stats")]
        quiet = ["--quiet"] if encoder == "x264" else ["--log-level", "error"]
        if "--pass" in options and options[options.index("--pass") + 1] != "1":
            first = list(options)
            first[first.index("--pass") + 1] = "1"
            run([encoder, *quiet, *first, *stats, "-o", str(out), str(self.clip)])
        run([encoder, *quiet, *options, *stats, "-o", str(out), str(self.clip)])

    def encode_ffmpeg(self, arguments, out, tmp):
        base = ["ffmpeg", "-nostdin", "-v", "error", "-y", "-i", str(self.clip)]
        arguments = list(arguments)
        log = str(tmp / "ffmpeg2pass")
        if "-pass" in arguments:
            first = list(arguments)
            first[first.index("-pass") + 1] = "1"
            run([*base, *first, "-passlogfile", log, "-f", "matroska", os.devnull])
            arguments += ["-passlogfile", log]
        if "-x265-params" in arguments:
            at = arguments.index("-x265-params") + 1
            if "pass=" in arguments[at]:
                stats = f":stats={tmp / 'x265-ffmpeg.stats'}"
                first = list(arguments)
                first[at] = first[at].replace("pass=2", "pass=1") + stats
                run([*base, *first, "-f", "matroska", os.devnull])
                arguments[at] += stats
        run([*base, *arguments, str(out)])

    def encode_handbrake(self, arguments, out):
        run(["HandBrakeCLI", "-i", str(self.clip_mkv), "-o", str(out), "--crop", "0:0:0:0",
             "-a", "none", "--rate", "25", "--cfr", *arguments], cwd=str(out.parent))

    def entries(self, path):
        lines = run([self.cli, str(path)]).decode("latin-1").splitlines()
        return [line for line in lines if line.strip()]

    def probe(self, path, entries):
        probe = json.loads(run(["ffprobe", "-v", "error", "-select_streams", "v:0",
                                "-show_entries", "stream=" + entries, "-of", "json",
                                str(path)]))
        return probe["streams"][0]

    def facts(self, path):
        """The parameter sets' facts. A container's own colour fields (which
        ffmpeg and HandBrake write from their input) would hide the stream's:
        the stream is read from a raw copy."""
        path = pathlib.Path(path)
        if path.suffix not in (".264", ".265"):
            codec = self.probe(path, "codec_name")["codec_name"]
            handle, raw = tempfile.mkstemp(suffix="." + codec, dir=self.work)
            os.close(handle)
            run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-i", str(path), "-map", "0:v:0",
                 "-c", "copy", "-f", "hevc" if codec == "hevc" else "h264", raw])
            try:
                return self.facts_of_raw(raw)
            finally:
                os.unlink(raw)
        return self.facts_of_raw(path)

    def facts_of_raw(self, path):
        keys = ("profile", "level", "pix_fmt", "color_primaries", "color_transfer",
                "color_space", "color_range")
        stream = self.probe(path, ",".join(keys))
        return {key: stream.get(key, "unknown") for key in keys}

    def reproduce(self, path):
        answer = json.loads(run([self.cli, "--reproduce", "--format", "json", str(path)]))
        if not answer["stream_facts"]:
            raise RuntimeError(f"{path}: corvalin-cli read no parameter set facts")
        return answer


def keyed(entry):
    if "=" in entry:
        key, value = entry.split("=", 1)
        return key, value
    if entry.startswith("no-") and len(entry) > 3:
        return entry[3:], "no"
    return entry, "yes"


def settings_differences(encoder, original, again):
    skip = MACHINE_AND_INPUT[encoder]

    def table(entries):
        seen = {}
        rows = []
        for entry in entries:
            key, value = keyed(entry)
            seen[key] = seen.get(key, 0) + 1
            rows.append(((key, seen[key]), value))
        return dict(rows)

    a, b = table(original), table(again)
    differences = []
    for key in list(a) + [k for k in b if k not in a]:
        if key[0] in skip:
            continue
        if a.get(key) != b.get(key):
            differences.append(f"{key[0]}: {a.get(key, '(absent)')} -> {b.get(key, '(absent)')}")
    return differences


def round_trip(harness, name, encoder, options, forms, original=None):
    """The differences per form for one row (or one existing file)."""
    results = {}
    tmp = pathlib.Path(tempfile.mkdtemp(dir=harness.work))
    try:
        suffix = ".264" if encoder == "x264" else ".265"
        if original is None:
            original = tmp / ("original" + suffix)
            harness.encode_cli(encoder, options, original, tmp)
        before = harness.entries(original)
        before_facts = harness.facts(original)
        answer = harness.reproduce(original)
        for form in forms:
            arguments = answer["arguments"][form]
            again = tmp / (form + (suffix if form == "encoder" else ".mkv"))
            try:
                if form == "encoder":
                    harness.encode_cli(encoder, arguments, again, tmp)
                elif form == "ffmpeg":
                    harness.encode_ffmpeg(arguments, again, tmp)
                else:
                    harness.encode_handbrake(arguments, again)
            except RuntimeError as error:
                results[form] = [f"encode failed: {error}"]
                continue
            differences = settings_differences(encoder, before, harness.entries(again))
            after_facts = harness.facts(again)
            for key, value in before_facts.items():
                if after_facts[key] != value:
                    differences.append(f"(stream) {key}: {value} -> {after_facts[key]}")
            results[form] = [f"{d}\n      printed: {answer['forms'][form]}" for d in differences]
    except RuntimeError as error:
        results = {form: [f"setup failed: {error}"] for form in forms}
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return name, results


def settings_fixtures(harness, fixtures):
    """The raw x264 and x265 fixtures that hold settings (the containers hold
    the same streams)."""
    paths = []
    for path in sorted(fixtures.glob("x26[45]-*.26[45]")):
        if subprocess.run([harness.cli, str(path)], capture_output=True).returncode == 0:
            paths.append(path)
    return paths


def paste_checks(harness, fixtures):
    """A media inspector's " / " list and its "Encoding settings" line give the
    same options as the file's settings."""
    failures = []
    for path in settings_fixtures(harness, fixtures):
        entries = harness.entries(path)
        expected = json.loads(run([harness.cli, "--reproduce", "--paste", "--format", "json"],
                                  input=" ".join(entries).encode("latin-1")))["forms"]
        for label, text in (("slash list", " / ".join(entries)),
                            ("Encoding settings line",
                             "Encoding settings                        : " + " / ".join(entries))):
            got = json.loads(run([harness.cli, "--reproduce", "--paste", "--format", "json"],
                                 input=text.encode("latin-1")))["forms"]
            if got != expected:
                failures.append(f"{path.name} as {label}: {got} != {expected}")
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli")
    parser.add_argument("fixtures")
    parser.add_argument("--forms", default="encoder,ffmpeg,handbrake")
    parser.add_argument("--only", default="")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--quick", action="store_true",
                        help="ffmpeg and HandBrakeCLI on QUICK_FORMS_ROWS only")
    args = parser.parse_args()
    forms = args.forms.split(",")
    missing = [tool for tool in ("x264", "x265", "ffmpeg", "ffprobe", "HandBrakeCLI")
               if shutil.which(tool) is None]
    if missing:
        print("roundtrip: missing " + ", ".join(missing) + " (scripts/install-deps.sh fixtures)")
        return 1
    fixtures = pathlib.Path(args.fixtures)
    with tempfile.TemporaryDirectory() as work:
        harness = Harness(args.cli, pathlib.Path(work))
        jobs = [(name, encoder, options, None) for name, encoder, options in ROWS]
        for path in settings_fixtures(harness, fixtures) + sorted(
                (fixtures / "explain").glob("ffmpeg-*")):
            encoder = "x265" if "x265" in path.name else "x264"
            jobs.append((f"fixture {path.name}", encoder, [], path))
        jobs = [job for job in jobs if args.only in job[0]]
        passed = {form: 0 for form in forms}
        failed = 0
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            def row_forms(name):
                if not args.quick or name in QUICK_FORMS_ROWS:
                    return forms
                return [form for form in forms if form == "encoder"]

            futures = [pool.submit(round_trip, harness, name, encoder, options, row_forms(name),
                                   original)
                       for name, encoder, options, original in jobs]
            tried = {form: 0 for form in forms}
            for future in futures:
                name, results = future.result()
                for form in row_forms(name):
                    tried[form] += 1
                    if results.get(form):
                        failed += 1
                        print(f"FAIL {name} [{form}]", flush=True)
                        for line in results[form]:
                            print("    " + line)
                    else:
                        passed[form] += 1
        paste_failures = paste_checks(harness, fixtures)
        for failure in paste_failures:
            print("FAIL paste " + failure)
        for form in forms:
            print(f"{form}: {passed[form]}/{tried[form]} round trips the same", flush=True)
        return 1 if failed or paste_failures else 0


if __name__ == "__main__":
    sys.exit(main())
