#!/usr/bin/env python3
"""The round trip of corvalin-cli --reproduce with the real encoders.

For every row of the table: encode a tiny generated clip with the row's
options, ask corvalin-cli for the options that make the same encode again,
encode the same clip with them (x264/x265, ffmpeg and HandBrakeCLI), and
compare the two settings strings key by key (the machine's and the input's keys
aside) and the parameter sets' profile, level, bit depth, chroma format, range
and colour as ffmpeg reads them. Then the same for the x264 and x265 fixtures,
and pasted text against the file. Where corvalin-cli says a form's tool cannot
take a setting (not_reproducible), the table says the same (EXPECTED_NOTES),
and only the keys the note names may differ.

Usage: roundtrip.py CORVALIN_CLI FIXTURES [--forms encoder,ffmpeg,handbrake]
       [--only SUBSTRING] [--quick] [--jobs N] [--builds DIR]
--builds DIR (the folder data/presets/make-presets.py built its encoders in,
each x264-rN/x264 and x265-V/build/x265, and any x265-V/build-10bit/x265 of
another bit depth) runs the table's rows again through each of those builds,
the encoder form only (ffmpeg and HandBrakeCLI carry their own); the builds
are machine-local, so this is a development-time run, by hand: about 2500
round trips, two minutes of five processors with --jobs 5. Where a version cannot make a row's encode at all (an option it
lacks or takes in another form, a crash, a bit depth the build lacks),
VERSION_EXCEPTIONS says so with the reason and the row counts as excepted;
any other row the version does not encode fails.
The whole table through all three forms with Debian's encoders is for humans
too (about 600 encodes, a minute of five processors); ctest runs --quick, the
rows of QUICK_ROWS through every form. Prints every difference with the key,
both values and the options printed, every exception with its reason, then
per encoder version and form the round trips passed, failed and excepted;
exits 1 when anything differs or a note is not the table's, 77 when a tool is
missing.
"""

import argparse
import concurrent.futures
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import threading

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
    ("x264 lossless 10-bit", "x264", ["--qp", "0", "--output-depth", "10"]),
    ("x264 lossless CAVLC", "x264", ["--qp", "0", "--no-cabac", "--subme", "5"]),
    ("x264 lossless CAVLC no 8x8dct", "x264", ["--qp", "0", "--no-cabac", "--no-8x8dct"]),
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
    ("x264 slice mbs", "x264", ["--slice-min-mbs", "2", "--slice-max-mbs", "8"]),
    ("x264 slices-max", "x264", ["--slices-max", "2"]),
    ("x264 intra refresh", "x264", ["--intra-refresh"]),
    ("x264 open gop", "x264", ["--open-gop"]),
    ("x264 open gop by name", "x264", ["--open-gop", "normal"]),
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
    ("x264 fullrange on", "x264", ["--fullrange", "on"]),
    ("x264 HDR10", "x264", ["--output-depth", "10", *HDR, "--mastering-display", MASTER,
                            "--cll", "1000,400"]),
    ("x264 profile main", "x264", ["--profile", "main"]),
    ("x264 profile baseline", "x264", ["--profile", "baseline"]),
    ("x264 level", "x264", ["--level", "4.1"]),
    ("x264 4:2:2", "x264", ["--output-csp", "i422"]),
    ("x264 4:4:4", "x264", ["--output-csp", "i444"]),
    ("x264 4:4:4 10-bit", "x264", ["--output-csp", "i444", "--output-depth", "10"]),
    ("x264 4:0:0", "x264", ["--output-csp", "i400"]),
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
    ("x265 no-rskip switch", "x265", ["--no-rskip"]),
    ("x265 zones", "x265", ["--zones", "0,1,q=20"]),
    ("x265 sar", "x265", ["--sar", "4:3"]),
    ("x265 sar extended", "x265", ["--sar", "7:5"]),
    ("x265 overscan", "x265", ["--overscan", "crop"]),
    ("x265 display window", "x265", ["--display-window", "2,2,2,2"]),
    ("x265 chromaloc", "x265", ["--chromaloc", "1"]),
    ("x265 scenecut-bias", "x265", ["--scenecut-bias", "10"]),
    ("x265 hist-scenecut", "x265", ["--hist-scenecut"]),
    ("x265 10-bit", "x265", ["--output-depth", "10"]),
    ("x265 12-bit", "x265", ["--output-depth", "12"]),
    # x265 reads the chroma format from the y4m clip: --input-csp picks the clip.
    ("x265 4:2:2 10-bit", "x265", ["--input-csp", "i422", "--output-depth", "10"]),
    ("x265 4:2:2 8-bit", "x265", ["--input-csp", "i422"]),
    ("x265 4:4:4", "x265", ["--input-csp", "i444"]),
    ("x265 4:4:4 12-bit", "x265", ["--input-csp", "i444", "--output-depth", "12"]),
    ("x265 4:0:0", "x265", ["--input-csp", "i400"]),
    ("x265 HDR10", "x265", ["--output-depth", "10", *HDR, "--master-display", MASTER,
                            "--max-cll", "1000,400", "--hdr10", "--hdr10-opt"]),
    # The names before 3.3, which later releases still take.
    ("x265 HDR10 old names", "x265", ["--output-depth", "10", *HDR, "--master-display", MASTER,
                                      "--max-cll", "1000,400", "--hdr", "--hdr-opt"]),
    ("x265 level", "x265", ["--level-idc", "4.1"]),
    # The level's VBV comes after x265 made the quantisation group the CTU
    # (grain has no aq); given as options, the VBV keeps qg-size's option.
    # x265 names the level from a maxrate it then ignores without a buffer.
    ("x265 maxrate without a buffer", "x265", ["--vbv-maxrate", "2500"]),
    ("x265 maxrate without a buffer, high tier", "x265", ["--vbv-maxrate", "25000"]),
    ("x265 level grain qg-size", "x265", ["--preset", "slow", "--tune", "grain", "--level-idc",
                                          "4", "--crf", "24"]),
    ("x265 hrd", "x265", ["--hrd", "--vbv-maxrate", "500", "--vbv-bufsize", "500"]),
    ("x265 aud hash", "x265", ["--aud", "--hash", "1"]),
    ("x265 lossless", "x265", ["--lossless"]),
    ("x265 one picture", "x265", ["--frames", "1"]),
    ("x265 interlace", "x265", ["--interlace", "tff"]),
    ("x265 field", "x265", ["--field"]),
    ("x265 hrd-concat", "x265", ["--hrd", "--hrd-concat", "--vbv-maxrate", "500",
                                 "--vbv-bufsize", "500"]),
    ("x265 no copy-pic", "x265", ["--no-copy-pic"]),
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
    # uhd-bd takes 10-bit only (8-bit fails to open, and x265 then hangs) and
    # 1920x1080 or larger: on the clip it turns itself off and leaves the
    # settings it made (level, GOP, HRD, AUD, headers).
    ("x265 uhd-bd", "x265", ["--uhd-bd", "--output-depth", "10", "--colorprim", "bt709",
                             "--transfer", "bt709", "--colormatrix", "bt709",
                             "--vbv-maxrate", "4000", "--vbv-bufsize", "4000"]),
]

# --quick (what ctest runs): these rows and fixtures through every form, at
# least one for each mapping rule of core/reproduce/ and of each form, by
# the rule's order there. The rest of the table repeats rules with other
# values (every preset and tune alone, other keys of the same tables).
QUICK_ROWS = {
    # the closest preset and tune, alone and together; zerolatency's sliced
    # threads; the tune HandBrake turns a metric on for
    "x264 preset ultrafast", "x264 tune zerolatency", "x264 slow+film",
    "x265 preset ultrafast", "x265 tune psnr", "x265 slow+grain",
    # x264: keys under other names, switches (renamed ones too), the rate
    # defaults, chroma offset, min-keyint, slices, interlacing, deblock,
    # partitions, psy, deadzone, cqm, b-pyramid and direct by name, aq
    "x264 motion", "x264 quantiser limits", "x264 cbr nal-hrd", "x264 vbv crf-max",
    "x264 HDR10", "x264 frame packing", "x264 zones", "x264 slice mbs",
    "x264 no cabac", "x264 no mixed refs", "x264 no fast-pskip no decimate", "x264 bluray",
    "x264 two-pass blur", "x264 chroma-qp-offset psy", "x264 keyint", "x264 keyint infinite",
    "x264 slices", "x264 tff", "x264 fake interlaced", "x264 deblock offsets",
    "x264 no deblock", "x264 deblock on ultrafast", "x264 partitions", "x264 psy-rd",
    "x264 no psy", "x264 deadzone", "x264 cqm jvt", "x264 b-pyramid strict",
    "x264 direct temporal", "x264 aq", "x264 aq off",
    # x264 rate control; the stream's profile, level, depth, chroma and colour
    "x264 crf", "x264 bitrate", "x264 qp", "x264 lossless 10-bit", "x264 two-pass",
    "x264 profile baseline", "x264 level", "x264 10-bit", "x264 4:2:2", "x264 4:4:4 10-bit",
    "x264 4:0:0", "x264 colour", "x264 full range",
    # x265: zones, display window, headers, depth and chroma, interlace,
    # level, min-keyint, HME, pixel aspect, chroma location, overscan, rskip,
    # HDR, scenecut bias, HRD concatenation, numbered switches, deblock,
    # copy-pic, the rate control and passes, one picture
    "x265 zones", "x265 display window", "x265 repeat headers", "x265 12-bit",
    "x265 4:2:2 10-bit", "x265 4:2:2 8-bit", "x265 4:4:4", "x265 4:0:0", "x265 interlace",
    "x265 level", "x265 level grain qg-size", "x265 maxrate without a buffer, high tier", "x265 keyint", "x265 keyint infinite", "x265 hme", "x265 sar",
    "x265 sar extended", "x265 chromaloc", "x265 overscan", "x265 rskip edge", "x265 no rskip",
    "x265 HDR10", "x265 full range colour", "x265 scenecut-bias", "x265 hrd-concat",
    "x265 hist-scenecut", "x265 uhd-bd", "x265 deblock offsets", "x265 no deblock",
    "x265 no copy-pic", "x265 bitrate", "x265 qp", "x265 lossless", "x265 two-pass",
    "x265 one picture", "x265 no b-pyramid",
    # files from ffmpeg's containers; a matrix file; crop and colour; intra
    "fixture ffmpeg-x264-slow-film.mkv", "fixture ffmpeg-x265-slow-grain.mkv",
    "fixture x264-crop-sar-cqm.264", "fixture x265-hdr-colour-crop.265",
    "fixture x265-main10-intra.265",
}


# The keys corvalin-cli says it cannot reproduce, per row and form (None: in
# every form); every other row and form expects none. A note excuses the
# differences on its key, or on the keys NOTE_KEYS gives for it.
EXPECTED_NOTES = {
    "x264 qp": {"handbrake": {"rc"}},
    "x265 qp": {"handbrake": {"rc"}},
    "x264 4:0:0": {"handbrake": {"chroma format"}},
    "x265 no copy-pic": {"ffmpeg": {"copy-pic"}, "handbrake": {"copy-pic"}},
    "x265 4:2:2 8-bit": {"handbrake": {"input-csp"}},
    "x265 4:0:0": {"handbrake": {"input-csp"}},
    "fixture x264-crop-sar-cqm.264": {None: {"cqm"}},
}
# HandBrake's crf in place of a constant quantiser changes the keys written
# only in one of the rate controls.
NOTE_KEYS = {
    "rc": {"rc", "qp", "crf", "qcomp", "qpmin", "qpmax", "qpstep", "ip_ratio", "pb_ratio", "aq",
           "mbtree", "ipratio", "pbratio", "stats-write", "stats-read", "cutree", "aq-mode",
           "aq-strength"},
    # The chroma format goes with the profile and its constraint flags.
    "chroma format": {"(stream)"},
    "input-csp": {"(stream)"},
}

# Where an encoder version cannot make a row's encode at all: (encoder,
# first and last version, rows, reason, refuses). Versions are numbers as
# corvalin-cli reads them: x264's revision, x265's major * 100 + minor.
# refuses: the row is still encoded and the encoder must refuse it, so an
# entry cannot outlive its reason; otherwise the row is not run (the version
# crashes or hangs on it). A row of these counts as excepted for that version.
NEWEST = 10 ** 6
VERSION_EXCEPTIONS = [
    ("x264", 0, 2867, {"x264 10-bit", "x264 lossless 10-bit", "x264 4:4:4 10-bit"},
     "--output-depth from r2868 (the bit depth was the build's)", True),
    ("x264", 0, 3056, {"x264 HDR10"},
     "--mastering-display and --cll from r3057, --output-depth from r2868", True),
    ("x264", 0, 2016, {"x264 4:2:2", "x264 4:4:4"}, "--output-csp from r2017", True),
    ("x264", 0, 2920, {"x264 4:0:0"}, "--output-csp i400 from r2921", True),
    ("x264", 0, 1934, {"x264 bluray", "x264 open gop"},
     "--bluray-compat from r1935; --open-gop took none|normal|bluray before", True),
    ("x264", 1935, NEWEST, {"x264 open gop by name"},
     "--open-gop is a switch from r1935 (a name before)", True),
    ("x264", 0, 1828, {"x264 frame packing"}, "--frame-packing from r1829", True),
    ("x264", 0, 2116, {"x264 full range"}, "--range from r2117 (--fullrange before)", True),
    ("x264", 2117, NEWEST, {"x264 fullrange on"}, "--fullrange became --range in r2117", True),
    ("x264", 0, 2373, {"x264 cbr nal-hrd"}, "--filler from r2374", True),
    ("x264", 0, 2282, {"x264 slice mbs"}, "--slice-min-mbs from r2283", True),
    ("x264", 0, 2283, {"x264 slices-max"}, "--slices-max from r2284", True),
    ("x264", 0, 2341, {"x264 stitchable"}, "--stitchable from r2342", True),
    ("x264", 0, 1999, {"x264 cqm jvt"},
     "r1795 refuses a matrix with its qpmin of 0 (quantisation overflow); r2000 takes it", True),
    ("x264", 0, 2000, {"x264 tune zerolatency"},
     "r1795 and r2000 crash with sliced threads on the clip's four macroblock rows; r2705 "
     "does not", False),
    ("x265", 0, 302, {"x265 HDR10"},
     "--hdr10 and --hdr10-opt from 3.3 (--hdr and --hdr-opt before)", True),
    ("x265", 0, 205, {"x265 HDR10 old names"},
     "--transfer smpte2084 from 2.6 (smpte-st-2084 before)", True),
    ("x265", 0, 209, {"x265 tune animation", "x265 faster+animation"},
     "tune animation from 3.0", True),
    ("x265", 0, 300, {"x265 field"}, "--field from 3.1", True),
    ("x265", 0, 302, {"x265 hist-scenecut"}, "--hist-scenecut from 3.3", True),
    ("x265", 0, 301, {"x265 hme"}, "--hme from 3.2", True),
    ("x265", 0, 209, {"x265 hrd-concat"}, "--hrd-concat from 3.0", True),
    ("x265", 0, 205, {"x265 lowpass-dct", "x265 no copy-pic"},
     "--lowpass-dct and --no-copy-pic from 2.6", True),
    ("x265", 206, 303, {"x265 no copy-pic"},
     "2.6 to 3.3 corrupt their heap or hang with --no-copy-pic", False),
    ("x265", 0, 303, {"x265 no rskip", "x265 rskip edge"},
     "--rskip takes a mode from 3.4 (the switch --[no-]rskip before)", True),
    ("x265", 304, NEWEST, {"x265 no-rskip switch"},
     "--rskip takes a mode from 3.4 and --no-rskip is gone", True),
    ("x265", 302, 302, {"x265 zones"}, "3.2 crashes on --zones", False),
]

# The parameter set elements compared, as ffmpeg's trace_headers names them
# (H.264 SPS; HEVC profile_tier_level and SPS).
FACTS = re.compile(r"profile_idc|constraint_set\d_flag|level_idc|general_\w+|chroma_format_idc|"
                   r"bit_depth_(luma|chroma)_minus8|video_full_range_flag|colour_primaries|"
                   r"transfer_characteristics|matrix_coefficients")
# What an element the stream leaves out means: TV range, colour unspecified.
# (x265 writes the colour when given it at all, as HandBrake always does.)
FACT_DEFAULTS = {"video_full_range_flag": "0", "colour_primaries": "2",
                 "transfer_characteristics": "2", "matrix_coefficients": "2"}

# Each command encodes or reads a few frames: one that runs this long hangs
# (x265 3.5 spins when its encoder fails to open under --log-level error).
COMMAND_SECONDS = 120


def run(args, stderr_too=False, **kw):
    """The command's standard output (and error, with stderr_too); a
    RuntimeError with its error output when it fails or hangs."""
    try:
        result = subprocess.run(args, capture_output=True, timeout=COMMAND_SECONDS, **kw)
    except subprocess.TimeoutExpired:
        raise RuntimeError(f"{' '.join(map(str, args))} still ran after {COMMAND_SECONDS} s")
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(map(str, args))} failed ({result.returncode}):\n"
                           f"{result.stderr.decode(errors='replace')[-1500:]}")
    return result.stdout + result.stderr if stderr_too else result.stdout


def clip_format(pix_fmt):
    """The 8-bit clip an encode of pix_fmt is made again from: x265 and
    HandBrake keep their input's chroma format (x265 reads a y4m's header, not
    --input-csp; HandBrake never adds chroma), and both raise the bit depth
    themselves."""
    for chroma in ("444", "422"):
        if chroma in pix_fmt:
            return f"yuv{chroma}p"
    return "gray" if "gray" in pix_fmt or "400" in pix_fmt else "yuv420p"


def program_version(program, encoder):
    """The version number of an x264 or x265 program (as VERSION_EXCEPTIONS
    counts), its name for the counts ("x264 r3095", "x265 3.5+1-f0c1022b6")
    and, for x265, the bit depths it encodes."""
    text = run([program, "--version"], stderr_too=True).decode("latin-1")
    if encoder == "x264":
        found = re.search(r"x264 0\.\d+\.(\d+)", text)
        return int(found.group(1)), f"x264 r{found.group(1)}", None
    found = re.search(r"version ((\d+)\.(\d+)\S*)", text)
    depths = set(re.findall(r"(\d+)bit", text.split("build info", 1)[-1].splitlines()[0]))
    return (int(found.group(2)) * 100 + int(found.group(3)), f"x265 {found.group(1)}",
            {int(depth) for depth in depths})


def row_depth(options):
    if "--output-depth" in options:
        return int(options[options.index("--output-depth") + 1])
    return 10 if "--uhd-bd" in options else 8


def version_exception(encoder, version, depths, name, options):
    """(reason, refuses) where the version cannot make the row, else None."""
    for listed_encoder, first, last, rows, reason, refuses in VERSION_EXCEPTIONS:
        if listed_encoder == encoder and first <= version <= last and name in rows:
            return reason, refuses
    if depths is not None and row_depth(options) not in depths:
        # x265 falls back to its own depth, which would make another row.
        return f"the build encodes {'+'.join(map(str, sorted(depths)))}-bit only", False
    return None


class Harness:
    def __init__(self, cli, work, programs=None):
        """programs: the x264 or x265 program to run in place of the one on
        PATH, by encoder."""
        self.cli, self.work = cli, work
        self.programs = programs or {}
        self.clips = {}
        self.clips_lock = threading.Lock()

    def clip(self, pix_fmt="yuv420p", container="y4m"):
        """The small generated clip in pix_fmt's chroma format: y4m for the
        encoders and ffmpeg, FFV1 in Matroska for HandBrakeCLI."""
        name = clip_format(pix_fmt)
        with self.clips_lock:
            if name not in self.clips:
                source = ["-f", "lavfi", "-i", "testsrc=size=64x64:rate=25", "-frames:v", "3",
                          "-pix_fmt", name]
                if name == "gray":
                    # ffmpeg's gray is full range unless told, and the
                    # encoders take the range of their input.
                    source += ["-color_range", "tv"]
                y4m, mkv = self.work / f"clip-{name}.y4m", self.work / f"clip-{name}.mkv"
                run(["ffmpeg", "-nostdin", "-v", "error", "-y", *source, "-f", "yuv4mpegpipe",
                     str(y4m)])
                run(["ffmpeg", "-nostdin", "-v", "error", "-y", *source, "-c:v", "ffv1",
                     str(mkv)])
                self.clips[name] = {"y4m": y4m, "mkv": mkv}
            return self.clips[name][container]

    def encode_cli(self, encoder, options, out, tmp, pix_fmt=None):
        options = list(options)
        if pix_fmt is None:
            # x264 is given a clip of the chroma format it is to encode and
            # told the clip is already in the range asked: the x264s that
            # make-presets.py builds have no swscale to convert either.
            given = "--input-csp" if encoder == "x265" else "--output-csp"
            csp = options.index(given) + 1 if given in options else None
            pix_fmt = options[csp] if csp else "yuv420p"
        if encoder == "x264" and "--range" in options and "--input-range" not in options:
            options += ["--input-range", options[options.index("--range") + 1]]
        clip = str(self.clip(pix_fmt))
        stats = ["--stats", str(tmp / f"{out.name}.stats")]
        quiet = ["--quiet"] if encoder == "x264" else ["--log-level", "error"]
        program = self.programs.get(encoder, encoder)
        # x265 4.0 ignores an input given without --input.
        source = [clip] if encoder == "x264" else ["--input", clip]
        if "--pass" in options and options[options.index("--pass") + 1] != "1":
            first = list(options)
            first[first.index("--pass") + 1] = "1"
            run([program, *quiet, *first, *stats, "-o", str(out), *source])
        run([program, *quiet, *options, *stats, "-o", str(out), *source])

    def encode_ffmpeg(self, arguments, out, tmp, pix_fmt):
        base = ["ffmpeg", "-nostdin", "-v", "error", "-y", "-i", str(self.clip(pix_fmt))]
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

    def encode_handbrake(self, arguments, out, pix_fmt):
        run(["HandBrakeCLI", "-i", str(self.clip(pix_fmt, "mkv")), "-o", str(out),
             "--crop", "0:0:0:0",
             "-a", "none", "--rate", "25", "--cfr", *arguments], cwd=str(out.parent))

    def entries(self, path):
        lines = run([self.cli, str(path)]).decode("latin-1").splitlines()
        return [line for line in lines if line.strip()]

    def facts(self, path, encoder):
        """The parameter sets' facts (profile, tier, level, bit depth, chroma
        format, range and colour) as ffmpeg's own reader of the syntax prints
        them: the first value of each FACTS element, from the stream itself
        (a container's colour fields, which ffmpeg and HandBrake write from
        their input, would hide the stream's; and ffmpeg decodes H.264 4:0:0
        as 4:2:0). An element the stream leaves out is its FACT_DEFAULTS
        value, or "absent"."""
        path = pathlib.Path(path)
        raw_format = "h264" if encoder == "x264" else "hevc"
        filters = "trace_headers"
        if path.suffix not in (".264", ".265"):
            # The filter by name: ffmpeg adds it for a raw copy only when the
            # first packet does not start like a start code, and a length of
            # 256 to 511 bytes does.
            filters = raw_format + "_mp4toannexb," + filters
        trace = run(["ffmpeg", "-nostdin", "-v", "info", "-i", str(path), "-map", "0:v:0",
                     "-c", "copy", "-bsf:v", filters, "-frames:v", "1", "-f", "null", "-"],
                    stderr_too=True).decode("latin-1")
        facts = {}
        for name, value in re.findall(r"\] \d+\s+(\S+)\s+\S+ = (-?\d+)$", trace, re.MULTILINE):
            if FACTS.fullmatch(name) and name not in facts:
                facts[name] = value
        if not facts:
            raise RuntimeError(f"{path}: ffmpeg printed no parameter set")
        return {**FACT_DEFAULTS, **facts}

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
            differences.append(
                (key[0], f"{key[0]}: {a.get(key, '(absent)')} -> {b.get(key, '(absent)')}"))
    return differences


def form_notes(answer, form):
    """The keys corvalin-cli says it cannot reproduce in form."""
    return {note["key"] for note in answer["not_reproducible"]
            if note["form"] in (None, form)}


def round_trip(harness, name, encoder, options, forms, original=None, refused=None):
    """Per form, the differences that fail it and those its notes explain,
    for one row (or one existing file). refused: the reason the encoder
    version refuses the row's options (VERSION_EXCEPTIONS), which it must."""
    results = {}
    expected_notes = EXPECTED_NOTES.get(name, {})
    tmp = pathlib.Path(tempfile.mkdtemp(dir=harness.work))
    try:
        suffix = ".264" if encoder == "x264" else ".265"
        if original is None:
            original = tmp / ("original" + suffix)
            try:
                harness.encode_cli(encoder, options, original, tmp)
            except RuntimeError:
                if refused:
                    return name, {form: {"excepted": refused} for form in forms}
                raise
            if refused:
                return name, {form: {"failed": [f"encoded, where the table says the version "
                                                f"refuses it: {refused}"], "excused": []}
                              for form in forms}
        before = harness.entries(original)
        before_facts = harness.facts(original, encoder)
        pix_fmt = {"0": "gray", "2": "yuv422p", "3": "yuv444p"}.get(
            before_facts.get("chroma_format_idc"), "yuv420p")
        answer = harness.reproduce(original)
        for form in forms:
            printed = f"\n      printed: {answer['forms'][form]}"
            notes = form_notes(answer, form)
            expected = expected_notes.get(None, set()) | expected_notes.get(form, set())
            failures = []
            if notes != expected:
                failures.append(f"not_reproducible: {sorted(notes)} where the table expects "
                                f"{sorted(expected)}: {answer['not_reproducible']}")
            excused_keys = set().union(*(NOTE_KEYS.get(key, {key}) for key in notes))

            def excused(key):
                return key in excused_keys or key.split(" ")[0] in excused_keys
            arguments = answer["arguments"][form]
            again = tmp / (form + (suffix if form == "encoder" else ".mkv"))
            try:
                if form == "encoder":
                    harness.encode_cli(encoder, arguments, again, tmp, pix_fmt)
                elif form == "ffmpeg":
                    harness.encode_ffmpeg(arguments, again, tmp, pix_fmt)
                else:
                    harness.encode_handbrake(arguments, again, pix_fmt)
            except RuntimeError as error:
                results[form] = {"failed": [f"encode failed: {error}"], "excused": []}
                continue
            differences = settings_differences(encoder, before, harness.entries(again))
            after_facts = harness.facts(again, encoder)
            for key in list(before_facts) + [k for k in after_facts if k not in before_facts]:
                value, now = before_facts.get(key, "absent"), after_facts.get(key, "absent")
                if now != value:
                    differences.append(("(stream) " + key, f"(stream) {key}: {value} -> {now}"))
            failures += [text + printed for key, text in differences if not excused(key)]
            results[form] = {"failed": failures,
                             "excused": [text for key, text in differences if excused(key)]}
    except RuntimeError as error:
        results = {form: {"failed": [f"setup failed: {error}"], "excused": []} for form in forms}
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
    parser.add_argument("--only", default="", help="the rows whose name holds this")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--quick", action="store_true", help="the rows of QUICK_ROWS only")
    parser.add_argument("--builds", type=pathlib.Path, help="also through each of these builds")
    args = parser.parse_args()
    forms = args.forms.split(",")
    missing = [tool for tool in ("x264", "x265", "ffmpeg", "HandBrakeCLI")
               if shutil.which(tool) is None]
    if missing:
        # ctest reports this exit status as a skipped test.
        print("roundtrip: skipped, missing " + ", ".join(missing) +
              " (scripts/install-deps.sh roundtrip)")
        return 77
    fixtures = pathlib.Path(args.fixtures)
    with tempfile.TemporaryDirectory() as work:
        harness = Harness(args.cli, pathlib.Path(work))
        jobs = [(name, encoder, options, None) for name, encoder, options in ROWS]
        for path in settings_fixtures(harness, fixtures) + sorted(
                (fixtures / "explain").glob("ffmpeg-*")):
            encoder = "x265" if "x265" in path.name else "x264"
            jobs.append((f"fixture {path.name}", encoder, [], path))
        names = {job[0] for job in jobs}
        listed = set().union(*(rows for _, _, _, rows, _, _ in VERSION_EXCEPTIONS))
        unknown = (QUICK_ROWS | set(EXPECTED_NOTES) | listed) - names
        if unknown:
            print("roundtrip: no such rows: " + ", ".join(sorted(unknown)))
            return 1
        jobs = [job for job in jobs
                if args.only in job[0] and (not args.quick or job[0] in QUICK_ROWS)]
        counts = {}
        programs = [(encoder, encoder, False) for encoder in ("x264", "x265")]
        if args.builds:
            programs += [(str(program), "x264", True)
                         for program in sorted(args.builds.glob("x264-r*/x264"))]
            # x265-V/build-10bit and the like: another bit depth of a release.
            programs += [(str(program), "x265", True)
                         for program in sorted(args.builds.glob("x265-*/build*/x265"))]
        for program, encoder, built in programs:
            # A build runs the encoder form only: ffmpeg and HandBrakeCLI
            # carry their own encoders.
            through = ["encoder"] if built else forms
            rows = [job for job in jobs if job[1] == encoder and (not built or job[3] is None)]
            if rows:
                counts.update(run_version(args, pathlib.Path(work), program, encoder, rows,
                                          through, harness.clips))
        paste_failures = paste_checks(harness, fixtures)
        for failure in paste_failures:
            print("FAIL paste " + failure)
        print_counts(counts)
        failed = sum(count["failed"] for count in counts.values())
        return 1 if failed or paste_failures else 0


def run_version(args, work, program, encoder, jobs, forms, clips):
    """The jobs through one x264 or x265 program and the forms; prints every
    failure, note and exception, and gives the counts by (version, form)."""
    version, label, depths = program_version(program, encoder)
    harness = Harness(args.cli, work, {encoder: program} if program != encoder else None)
    harness.clips = clips
    if program != encoder:
        folder = pathlib.Path(program).parent.relative_to(args.builds)
        label += f" ({folder.parent if folder.name == 'build' else folder})"
    counts = {(label, form): {"passed": 0, "failed": 0, "excepted": 0} for form in forms}
    not_run = {}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = []
        for name, encoder, options, original in jobs:
            exception = None if original else version_exception(encoder, version, depths, name,
                                                                options)
            if exception and not exception[1]:
                not_run.setdefault(exception[0], []).append(name)
                for form in forms:
                    counts[(label, form)]["excepted"] += 1
                continue
            futures.append(pool.submit(round_trip, harness, name, encoder, options, forms,
                                       original, exception[0] if exception else None))
        for reason, names in not_run.items():
            rows = ", ".join(names) if len(names) <= 8 else f"{len(names)} rows"
            print(f"EXCEPTED {label}: not run ({reason}): {rows}", flush=True)
        for future in futures:
            name, results = future.result()
            for form in forms:
                count = counts[(label, form)]
                result = results[form]
                if "excepted" in result:
                    count["excepted"] += 1
                    if form == forms[0]:
                        print(f"EXCEPTED {label} {name}: refused: {result['excepted']}",
                              flush=True)
                elif result["failed"]:
                    count["failed"] += 1
                    print(f"FAIL {label} {name} [{form}]", flush=True)
                    for line in result["failed"]:
                        print("    " + line)
                elif result["excused"]:
                    count["excepted"] += 1
                    print(f"NOT REPRODUCIBLE, as said: {label} {name} [{form}]: "
                          + "; ".join(result["excused"]), flush=True)
                else:
                    count["passed"] += 1
    return counts


def print_counts(counts):
    """The closing table: per encoder version and form, the round trips that
    gave the same settings, those that did not, and those excepted (a note of
    corvalin-cli's that EXPECTED_NOTES expects, or VERSION_EXCEPTIONS)."""
    width = max(len(label) for label, _ in counts)
    print(f"\n{'version':<{width}}  {'form':<9}  passed  failed  excepted")
    for (label, form), count in counts.items():
        print(f"{label:<{width}}  {form:<9}  {count['passed']:>6}  {count['failed']:>6}  "
              f"{count['excepted']:>8}")
    totals = {key: sum(count[key] for count in counts.values())
              for key in ("passed", "failed", "excepted")}
    print(f"{'all':<{width}}  {'':<9}  {totals['passed']:>6}  {totals['failed']:>6}  "
          f"{totals['excepted']:>8}", flush=True)


if __name__ == "__main__":
    sys.exit(main())
