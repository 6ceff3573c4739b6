#!/usr/bin/python3
"""The browser page beside corvalin-cli, from one run: the time from a drop to
the entries shown in headless Chromium, and the bytes the page sliced beside
the bytes corvalin-cli reads (strace), for a raw stream, an MP4 with its
index at the end and a 4 GiB sparse file.

    bench/web-bench.py [CLI [SITE]]   (defaults: build/dev/cli/corvalin-cli, build/web/web/site;
                                        scripts/web.sh --build makes the page)
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(here)
cli = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build/dev/cli/corvalin-cli"))
site = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "build/web/web/site"))
fixtures = os.path.join(root, "tests/fixtures")
sys.path.insert(0, os.path.join(root, "tests/web"))
sys.argv = [sys.argv[0], cli, site, fixtures]
import web_test  # noqa: E402  (its page driver and server)

RUNS = 7


def cli_ms(path):
    times = []
    for _ in range(RUNS):
        started = time.perf_counter()
        subprocess.run([cli, path], capture_output=True)
        times.append((time.perf_counter() - started) * 1000)
    return statistics.median(times)


def cli_bytes(path, work):
    log = os.path.join(work, "strace.log")
    subprocess.run(["strace", "-f", "-y", "-e", "trace=read,pread64,readv,preadv", "-o", log, cli, path],
                   capture_output=True)
    total = 0
    with open(log) as lines:
        for line in lines:
            if "<" + path + ">" in line and line.rstrip().split("= ")[-1].isdigit():
                total += int(line.rstrip().split("= ")[-1])
    return total


def main():
    import functools
    import http.server
    import threading
    work = tempfile.mkdtemp(prefix="corvalin-web-bench-")
    files = [("raw stream", os.path.join(fixtures, "x264-10bit.264")),
             ("MP4, index at the end", os.path.join(fixtures, "x264-10bit.mp4"))]
    sparse = os.path.join(work, "sparse-4GiB.mkv")
    with open(sparse, "wb") as out:
        out.truncate(4 << 30)
    files.append(("4 GiB sparse file", sparse))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(web_test.QuietHandler, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    options = web_test.webdriver.ChromeOptions()
    options.binary_location = web_test.CHROMIUM
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu"):
        options.add_argument(argument)
    driver = web_test.webdriver.Chrome(options=options, service=web_test.Service(web_test.DRIVER))
    try:
        page = web_test.Page(driver, "http://127.0.0.1:%d/" % server.server_address[1])
        page.open()
        print("%-24s %12s %12s %14s %14s" % ("file", "page_ms", "cli_ms", "page_sliced", "cli_read"))
        for label, path in files:
            times = []
            for _ in range(RUNS):
                page.drop(path)
                times.append(page.js("return window.corvalin.state.lastMs"))
            sliced = page.js("return window.corvalin.state.sliced[0]")
            print("%-24s %12.2f %12.2f %14d %14d" % (label, statistics.median(times), cli_ms(path), sliced,
                                                     cli_bytes(path, work)))
        print("page_ms: drop event to entries shown, in Chromium (median of %d); cli_ms: corvalin-cli FILE, "
              "the whole process (median of %d)" % (RUNS, RUNS))
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
