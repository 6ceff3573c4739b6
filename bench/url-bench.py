#!/usr/bin/env python3
"""corvalin-cli on URLs: requests and bytes per container, from the request log
of the test web server (tests/net/http_test_server.py) adding 50 ms to every
request, beside the bytes the same run reads from the local file (strace).

Goals: at most 3 requests per file (4 for an MP4 with its index at the end),
at most 4 times the bytes read from the local file. Prints the figures and
whether each file meets them; asserts nothing.

Needs x264 x265 ffmpeg mkvtoolnix strace and a build of corvalin-cli:
  cmake --preset release && cmake --build --preset release --target corvalin-cli
Usage: bench/url-bench.py [build-dir] (default build/release); URL_BENCH_DIR
keeps the made files between runs.
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SERVER = os.path.join(ROOT, "tests", "net", "http_test_server.py")
DELAY_MS = 50


def sh(*command, **kwargs):
    subprocess.run(command, check=True, **kwargs)


def make_media(work):
    """20 s of 720p from each encoder in every container: files of 10 MiB and
    more, whose first frame alone is larger than the locator's first read."""
    files = []
    for encoder, raw in (("x264", "big-x264.264"), ("x265", "big-x265.265")):
        raw_path = os.path.join(work, raw)
        if not os.path.exists(raw_path):
            y4m = os.path.join(work, "in.y4m")
            sh("ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
               "testsrc2=size=1280x720:rate=25", "-frames:v", "500", "-pix_fmt", "yuv420p",
               "-f", "yuv4mpegpipe", y4m)
            if encoder == "x264":
                sh("x264", "--quiet", "--no-progress", "--preset", "veryfast", "--crf", "16",
                   "-o", raw_path, y4m)
            else:
                sh("x265", "--log-level", "none", "--no-progress", "--preset", "ultrafast",
                   "--crf", "16", "--input", y4m, "-o", raw_path, stderr=subprocess.DEVNULL)
            os.remove(y4m)
        stem = os.path.join(work, f"big-{encoder}")
        made = [
            ("raw stream", raw_path, None),
            ("MP4, index at the end", stem + ".mp4", ["-c", "copy"]),
            ("MP4, index first", stem + "-faststart.mp4", ["-c", "copy", "-movflags", "+faststart"]),
            ("fragmented MP4", stem + "-frag.mp4",
             ["-c", "copy", "-movflags", "+frag_keyframe+empty_moov+default_base_moof"]),
            ("MOV", stem + ".mov", ["-c", "copy"]),
            ("Matroska", stem + ".mkv", ["-c", "copy"]),
            ("MPEG-TS", stem + ".ts", ["-c", "copy"]),
            ("M2TS", stem + ".m2ts", ["-c", "copy", "-f", "mpegts", "-mpegts_m2ts_mode", "1"]),
            ("AVI", stem + ".avi", ["-c", "copy"]),
        ]
        for kind, path, args in made:
            if args is not None and not os.path.exists(path):
                # Matroska and the transport streams take their time stamps
                # from the MP4, as a raw stream has none.
                source = ["-i", stem + ".mp4"] if path.endswith(("mkv", "ts")) else \
                    ["-fflags", "+genpts", "-r", "25", "-i", raw_path]
                sh("ffmpeg", "-v", "error", "-y", *source, *args, path)
            files.append((f"{encoder} {kind}", path))
        mkvmerge = stem + "-mkvmerge.mkv"
        if not os.path.exists(mkvmerge):
            sh("mkvmerge", "-q", "-o", mkvmerge, stem + ".mp4")
        files.append((f"{encoder} Matroska (mkvmerge)", mkvmerge))
    return files


def local_bytes(cli, path, work):
    """The bytes corvalin-cli --source reads from the file: its read calls on that path."""
    trace = os.path.join(work, "strace.log")
    subprocess.run(["strace", "-f", "-y", "-e", "trace=read,pread64,readv,preadv", "-o", trace,
                    cli, "--source", path], capture_output=True)
    total = 0
    with open(trace) as log:
        for line in log:
            found = re.search(r"= (\d+)$", line)
            if f"<{os.path.realpath(path)}>" in line and found:
                total += int(found.group(1))
    return total


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release")
    cli = os.path.join(build, "cli", "corvalin-cli")
    keep = os.environ.get("URL_BENCH_DIR")
    work = keep or tempfile.mkdtemp(prefix="corvalin-url-bench-")
    os.makedirs(work, exist_ok=True)
    files = make_media(work)
    log_path = os.path.join(work, "requests.log")
    server = subprocess.Popen([sys.executable, SERVER, "--root", work, "--log", log_path,
                               "--delay-ms", str(DELAY_MS)],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    port = int(server.stdout.readline())
    env = {k: v for k, v in os.environ.items() if "proxy" not in k.lower()}
    print(f"corvalin-cli --source URL against a server adding {DELAY_MS} ms to every request")
    print(f"{'file':34} {'size':>10} {'requests':>8} {'url bytes':>10} {'local bytes':>11} "
          f"{'ratio':>6} {'ms':>6}  goal")
    worst_requests = 0
    worst_ratio = 0.0
    try:
        for kind, path in files:
            if os.path.exists(log_path):
                os.remove(log_path)
            url = f"http://127.0.0.1:{port}/files/{os.path.basename(path)}"
            start = time.monotonic()
            result = subprocess.run([cli, "--source", url], capture_output=True, env=env)
            elapsed = (time.monotonic() - start) * 1000
            if result.returncode != 0:
                print(f"{kind}: {result.stderr.decode().strip()}")
                continue
            with open(log_path) as log:
                requests = [json.loads(line) for line in log]
            sent = sum(r["sent"] for r in requests)
            local = local_bytes(cli, path, work)
            ratio = sent / local if local else float("inf")
            limit = 4 if kind.endswith("index at the end") else 3
            met = len(requests) <= limit and ratio <= 4
            worst_requests = max(worst_requests, len(requests))
            worst_ratio = max(worst_ratio, ratio)
            print(f"{kind:34} {os.path.getsize(path):>10} {len(requests):>8} {sent:>10} "
                  f"{local:>11} {ratio:>6.2f} {elapsed:>6.0f}  {'met' if met else 'MISSED'}")
    finally:
        server.stdin.close()
        server.wait()
        server.stdout.close()
    print(f"at most {worst_requests} requests per file, at most {worst_ratio:.2f} times the "
          "local bytes")


if __name__ == "__main__":
    main()
