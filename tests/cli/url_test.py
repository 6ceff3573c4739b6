#!/usr/bin/env python3
"""corvalin-cli on URLs, against the test web server on 127.0.0.1.

Usage: url_test.py CORVALIN_CLI FIXTURES_DIR

A URL is read as its file is: the same output in every mode, with the URL in
the place of the path (and never its credentials); few requests; every
failure of the server or the network a message of its own, in bounded time.
"""
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

CLI = None
FIXTURES = None
SERVER_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "net",
                             "http_test_server.py")
PROXY_VARIABLES = ["http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy",
                   "ALL_PROXY", "no_proxy", "NO_PROXY"]


def environment(**extra):
    env = {k: v for k, v in os.environ.items() if k not in PROXY_VARIABLES}
    env.update(extra)
    return env


def run(*args, env=None):
    """corvalin-cli with args; a run that does not end in 60 s fails the test."""
    return subprocess.run([CLI, *args], capture_output=True, timeout=60,
                          env=env or environment())


class Server:
    def __init__(self, root, tls=None):
        self.log_path = os.path.join(root, "..", f"requests-{id(self)}.log")
        command = [sys.executable, SERVER_SCRIPT, "--root", root, "--log", self.log_path]
        if tls:
            command += ["--tls", *tls]
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.port = int(self.process.stdout.readline())
        self.scheme = "https" if tls else "http"

    def url(self, path, credentials=""):
        return f"{self.scheme}://{credentials}127.0.0.1:{self.port}{path}"

    def requests(self):
        """The requests since the last call."""
        if not os.path.exists(self.log_path):
            return []
        with open(self.log_path) as log:
            lines = [json.loads(line) for line in log]
        os.remove(self.log_path)
        return lines

    def stop(self):
        self.process.stdin.close()
        self.process.wait(timeout=10)
        self.process.stdout.close()


def grow_mdat(data, padding):
    """An MP4 whose mdat, in front of its moov, is padding bytes larger."""
    out = b""
    at = 0
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        box = data[at:at + size]
        if kind == b"mdat":
            box = struct.pack(">I4s", size + padding, kind) + box[8:] + bytes(padding)
        out += box
        at += size
    return out


def media_fixtures():
    return sorted(name for name in os.listdir(FIXTURES)
                  if os.path.isfile(os.path.join(FIXTURES, name)) and not name.endswith(".sh"))


class UrlTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="corvalin-url-test-")
        cls.root = os.path.join(cls.work, "root")
        os.mkdir(cls.root)
        for name in media_fixtures():
            os.symlink(os.path.join(FIXTURES, name), os.path.join(cls.root, name))
        # An MP4 with its index at the end, beyond the first read.
        with open(os.path.join(FIXTURES, "x264-medium.mp4"), "rb") as f:
            grown = grow_mdat(f.read(), 1 << 20)
        cls.index_at_end = os.path.join(cls.root, "index-at-end.mp4")
        with open(cls.index_at_end, "wb") as f:
            f.write(grown)
        cls.server = Server(cls.root)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.work)

    def setUp(self):
        self.server.requests()

    def url(self, path, credentials=""):
        return self.server.url(path, credentials)

    def local(self, name):
        return os.path.join(self.root, name)

    def assertSameAsLocal(self, args, url_names, local_names, expected_status=None):
        """The run on URLs prints what the run on the files prints, URL for path."""
        remote = run(*args, *url_names)
        local = run(*args, *local_names)
        expected = [local.stdout, local.stderr]
        for url, path in zip(url_names, local_names):
            shown = url.replace("user:secret@", "")
            expected = [text.replace(path.encode(), shown.encode()) for text in expected]
        self.assertEqual(remote.stdout, expected[0])
        self.assertEqual(remote.stderr, expected[1])
        self.assertEqual(remote.returncode, local.returncode)
        if expected_status is not None:
            self.assertEqual(remote.returncode, expected_status)
        return remote

    def test_every_fixture_reads_as_its_file(self):
        names = media_fixtures() + ["index-at-end.mp4"]
        urls = [self.url("/files/" + name) for name in names]
        paths = [self.local(name) for name in names]
        for args in (["--format", "json"], ["--source"]):
            with self.subTest(args=args):
                self.assertSameAsLocal(args, urls, paths)

    def test_every_container_in_one_request_or_two_for_an_index_at_the_end(self):
        cases = [
            ("raw H.264", "x264-medium.264", 1),
            ("raw HEVC", "x265-default.265", 1),
            ("MP4, index at the end", "index-at-end.mp4", 2),
            ("MP4, index first", "x264-medium-faststart.mp4", 1),
            ("fragmented MP4", "x264-audio-first-frag.mp4", 1),
            ("Matroska", "x265-default.mkv", 1),
            ("MPEG-TS", "x264-medium.ts", 1),
            ("M2TS", "x265-default.m2ts", 1),
            ("AVI", "x264-medium.avi", 1),
        ]
        for name, file, requests in cases:
            with self.subTest(name):
                self.assertSameAsLocal(["--source"], [self.url("/files/" + file)],
                                       [self.local(file)], 0)
                log = self.server.requests()
                self.assertEqual(len(log), requests, log)
                self.assertEqual(log[0]["range"], "bytes=0-65642")

    def test_every_mode_takes_urls(self):
        medium = "x264-medium.264"
        slow = "x264-slow.264"
        mp4 = "x265-default.mp4"
        cases = [
            ("settings", [], [medium]),
            ("sorted", ["--sort"], [mp4]),
            ("explain", ["--explain"], [mp4]),
            ("explain json", ["--explain", "--format", "json"], [medium]),
            ("json", ["--format", "json"], [medium, mp4]),
            ("several", [], [medium, mp4]),
            ("sheet", ["--sheet"], [medium, slow, mp4]),
            ("sheet json", ["--sheet", "--format", "json"], [medium, mp4]),
            ("summary", ["--summary"], [medium, mp4]),
            ("reproduce", ["--reproduce"], [mp4]),
            ("reproduce ffmpeg json", ["--reproduce=ffmpeg", "--format", "json"], [medium]),
            ("diff, the same", ["--diff"], [medium, medium]),
            ("diff", ["--diff", "--all"], [medium, slow]),
            ("diff json", ["--diff", "--format", "json"], [medium, slow]),
            ("table", ["--table"], [medium, slow, mp4]),
            ("recursive", ["-r"], [medium]),
        ]
        for name, args, files in cases:
            with self.subTest(name):
                self.assertSameAsLocal(args, [self.url("/files/" + f) for f in files],
                                       [self.local(f) for f in files])
        # A URL beside a file, and the URL kept as the source.
        mixed = run("--diff", self.url("/files/" + medium), self.local(slow))
        self.assertEqual(mixed.returncode, 1)
        self.assertEqual(mixed.stdout, run("--diff", self.local(medium), self.local(slow)).stdout)
        shown = json.loads(run("--format", "json", self.url("/files/" + medium)).stdout)
        self.assertEqual(shown["source"], self.url("/files/" + medium))

    def test_failures_are_named_with_their_url(self):
        with socket.socket() as unused:
            unused.bind(("127.0.0.1", 0))
            closed_port = unused.getsockname()[1]
        refused = f"http://127.0.0.1:{closed_port}/x.mkv"
        cases = [
            ("not found", self.url("/status/404"), "HTTP 404 Not Found"),
            ("server error", self.url("/status/500"), "HTTP 500 Internal Server Error"),
            ("missing file", self.url("/files/none.mkv"), "HTTP 404 Not Found"),
            ("six redirects", self.url("/redirect/5/files/x264-medium.264"),
             "Maximum (5) redirects followed"),
            ("redirect to file://", self.url("/to-file"),
             "redirect to file: refused: only http and https are read"),
            ("stalled", self.url("/stall/x264-medium.264"), "Operation timed out after"),
            ("nothing listening", refused, f"Failed to connect to 127.0.0.1 port {closed_port}"),
            ("not http: a path", f"ftp://127.0.0.1:{self.server.port}/x.mkv", "Invalid filename"),
            ("no settings", self.url("/files/x265-noinfo.mkv"), "no encoder settings in the file (HEVC video; nothing in it names the encoder)"),
        ]
        for name, url, message in cases:
            with self.subTest(name):
                result = run("--timeout", "0.3", url)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, b"")
                line = result.stderr.decode()
                self.assertTrue(line.startswith(f"corvalin-cli: {url}: {message}"), line)
                self.assertEqual(line.count("\n"), 1, line)
                diff = run("--timeout", "0.3", "--diff", url, self.local("x264-medium.264"))
                self.assertEqual(diff.returncode, 2)
        # The file was never asked for.
        self.assertNotIn("/etc/passwd", json.dumps(self.server.requests()))

    def test_an_answer_whose_head_is_not_http_is_named(self):
        """A server that answers in another protocol, with a header line of
        megabytes, or closes in the middle of its headers: each said as such."""
        answers = {
            "not HTTP": (b"SSH-2.0-OpenSSH_9.2\r\n" + b"x" * 100, "the server's answer is not HTTP"),
            "a 10 MB header line": (b"HTTP/1.1 200 OK\r\nX-Big: " + b"a" * 10_000_000 + b"\r\n\r\n",
                                    "header line too long"),
            "headers cut": (b"HTTP/1.1 200 OK\r\nContent-Type: vid",
                            "the connection closed before the headers ended"),
        }
        for name, (answer, message) in answers.items():
            with self.subTest(name), socket.socket() as listener:
                listener.bind(("127.0.0.1", 0))
                listener.listen(4)

                def serve():
                    try:
                        connection, _ = listener.accept()
                        with connection:
                            connection.recv(65536)
                            connection.sendall(answer)
                    except OSError:  # the client hung up first
                        pass

                server = threading.Thread(target=serve)
                server.start()
                url = f"http://127.0.0.1:{listener.getsockname()[1]}/x.mkv"
                result = run("--timeout", "10", url)
                server.join()
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr.decode(), f"corvalin-cli: {url}: {message}\n")

    def test_redirects_are_followed_up_to_five(self):
        self.assertSameAsLocal([], [self.url("/redirect/4/files/x265-default.mkv")],
                               [self.local("x265-default.mkv")], 0)

    def test_servers_that_send_too_much_are_cut(self):
        cases = [
            ("no ranges", "/norange/x264-medium.mp4", "x264-medium.mp4"),
            # 4 GiB sent whole, or from each offset to the end: a reader that
            # did not cut the transfer would not end in time.
            ("no ranges, 4 GiB", "/big-norange/x264-medium.264", "x264-medium.264"),
            ("more than asked", "/more/index-at-end.mp4", "index-at-end.mp4"),
        ]
        for name, path, file in cases:
            with self.subTest(name):
                result = run("--timeout", "20", self.url(path))
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout, run(self.local(file)).stdout)
                for request in self.server.requests():
                    self.assertLess(request["sent"], 64 << 20)

    def test_reads_no_more_than_it_needs_of_a_large_file(self):
        result = run("--source", self.url("/big/x265-default.265"))
        self.assertEqual(result.returncode, 0, result.stderr)
        # The server logs a request once its answer is sent, which the client
        # may have read whole a moment before.
        log = self.server.requests()
        for _ in range(50):
            if log:
                break
            time.sleep(0.1)
            log = self.server.requests()
        self.assertEqual(sum(r["sent"] for r in log), 65643, log)

    def test_credentials_are_never_shown(self):
        auth = "/auth/x264-medium.264"
        url = self.url(auth, "user:secret@")
        shown = self.url(auth)
        runs = [
            ([url], 0),
            (["--source", url], 0),
            (["--format", "json", url], 0),
            (["--explain", url], 0),
            (["--sheet", url, self.url("/auth/x265-default.mkv", "user:secret@")], 0),
            (["--diff", url, self.local("x264-slow.264")], 1),
            (["--table", url, self.local("x264-slow.264")], 0),
            (["--reproduce", url], 0),
            ([self.url(auth, "user:wrong@")], 1),
            ([self.url("/status/404", "user:secret@")], 1),
            ([self.url("/stall/x264-medium.264", "user:secret@"), "--timeout", "0.3"], 1),
        ]
        for args, status in runs:
            with self.subTest(args=args[:1]):
                result = run(*args)
                self.assertEqual(result.returncode, status, result.stderr)
                for text in (result.stdout, result.stderr):
                    self.assertNotIn(b"secret", text)
                    self.assertNotIn(b"wrong", text)
                    self.assertNotIn(b"user:", text)
        self.assertEqual(json.loads(run("--format", "json", url).stdout)["source"], shown)
        self.assertIn(b"HTTP 401 Unauthorized", run(self.url(auth, "user:wrong@")).stderr)

    def test_proxies_come_from_the_environment(self):
        url = "http://corvalin.invalid/files/x264-medium.264"
        result = run(url, env=environment(http_proxy=f"http://127.0.0.1:{self.server.port}"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, run(self.local("x264-medium.264")).stdout)
        self.assertEqual([r["proxied"] for r in self.server.requests()], [True])

    @unittest.skipUnless(shutil.which("openssl"), "needs openssl to make a certificate")
    def test_https_checks_the_certificate_unless_insecure(self):
        cert = os.path.join(self.work, "cert.pem")
        key = os.path.join(self.work, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                        "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                        "-keyout", key, "-out", cert], check=True, capture_output=True)
        server = Server(self.root, tls=(cert, key))
        try:
            url = server.url("/files/x264-medium.264")
            checked = run(url)
            self.assertEqual(checked.returncode, 1)
            self.assertIn(f"corvalin-cli: {url}: SSL certificate problem".encode(), checked.stderr)
            insecure = run("--insecure", url)
            self.assertEqual(insecure.returncode, 0, insecure.stderr)
            self.assertEqual(insecure.stdout, run(self.local("x264-medium.264")).stdout)
            self.assertEqual(insecure.stderr, b"corvalin-cli: warning: --insecure: the certificates "
                             b"of https servers are not checked\n")
        finally:
            server.stop()

    def test_urls_that_differ_only_in_their_users_are_read_each_with_its_own(self):
        right = self.url("/auth/x264-medium.264", "user:secret@")
        wrong = self.url("/auth/x264-medium.264", "other:nope@")
        shown = self.url("/auth/x264-medium.264")
        for first, second in ((right, wrong), (wrong, right)):
            with self.subTest(first=first):
                result = run("--table", first, second)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr.decode(),
                                 f"corvalin-cli: {shown}: HTTP 401 Unauthorized\n")
                self.assertEqual(result.stdout, run("--table", self.local("x264-medium.264")).stdout
                                 .replace(self.local("x264-medium.264").encode(), shown.encode()))

    def test_the_url_reader_gets_no_password_on_its_command_line(self):
        reader = os.path.join(os.path.dirname(CLI), "corvalin-cli-url")
        if not os.path.exists(reader):
            self.skipTest("this corvalin-cli reads URLs itself")
        url = self.url("/stall/x264-medium.264", "user:secret@")
        process = subprocess.Popen([CLI, "--timeout", "30", url], stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, env=environment())
        try:
            # The reader runs in the same process once corvalin-cli has handed
            # over; its command line shows a moment after its program does.
            exe = f"/proc/{process.pid}/exe"
            command_line = b""
            for _ in range(1000):
                if os.path.realpath(exe).endswith("corvalin-cli-url"):
                    with open(f"/proc/{process.pid}/cmdline", "rb") as f:
                        command_line = f.read()
                    if command_line:
                        break
                time.sleep(0.01)
            self.assertTrue(os.path.realpath(exe).endswith("corvalin-cli-url"))
            with open(f"/proc/{process.pid}/environ", "rb") as f:
                environ = f.read()
            self.assertEqual(command_line.split(b"\0")[1:],
                             [b"--timeout", b"30", self.url("/stall/x264-medium.264").encode(), b""])
            self.assertNotIn(b"secret", command_line)
            self.assertNotIn(b"secret", environ)
        finally:
            process.kill()
            process.communicate()

    def test_without_its_url_reader_a_static_build_says_so(self):
        reader = os.path.join(os.path.dirname(CLI), "corvalin-cli-url")
        if not os.path.exists(reader):
            self.skipTest("this corvalin-cli reads URLs itself")
        alone = os.path.join(self.work, "alone")
        os.makedirs(alone, exist_ok=True)
        shutil.copy(CLI, alone)
        url = self.url("/files/x264-medium.264", "user:secret@")
        result = subprocess.run([os.path.join(alone, "corvalin-cli"), url], capture_output=True,
                                timeout=60)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.decode(),
                         f"corvalin-cli: {self.url('/files/x264-medium.264')}: cannot run the URL "
                         "reader corvalin-cli-url: No such file or directory\n")


if __name__ == "__main__":
    # The environment's CORVALIN_CLI names another program to run (tests/cli/cli_run.hpp).
    CLI = os.path.abspath(os.environ.get("CORVALIN_CLI") or sys.argv[1])
    FIXTURES = os.path.abspath(sys.argv[2])
    del sys.argv[1:3]
    unittest.main(verbosity=1)
