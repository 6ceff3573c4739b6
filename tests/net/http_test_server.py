#!/usr/bin/env python3
"""A web server on 127.0.0.1 for the URL tests and the URL benchmark.

Serves the files of --root, answering single byte ranges, and misbehaves on
request, by the path asked for:

  /files/NAME          the file; Range answered with 206 (416 past the end)
  /norange/NAME        the file whole with 200, whatever Range says
  /big/NAME            NAME followed by zeros up to 4 GiB, with ranges
  /big-norange/NAME    the same, always whole: 4 GiB unless the reader stops
  /more/NAME           /big/NAME, each 206 from the asked offset to the end: more than asked
  /stall/NAME          the headers of an answer, then no byte for 30 s
  /status/CODE         that status, with a short body
  /redirect/N/REST     302 to /redirect/N-1/REST; /redirect/0/REST to /REST
  /to-file             302 to file:///etc/passwd
  /auth/NAME           /files/NAME for user "user", password "secret"; 401 otherwise

A request line with a whole URL, as a client sends to a proxy, is served for
its path. The first line on standard output is the port; then every request
is logged to --log as one JSON line: path, range, status, bytes sent, and
whether it came as to a proxy. --delay-ms makes every request wait that long
first; --tls CERT KEY serves https.
"""
import argparse
import base64
import http.server
import json
import os
import re
import ssl
import sys
import threading
import time
import urllib.parse

BIG = 4 << 30
CHUNK = 64 * 1024


class Content:
    """A resource's bytes, read by range: a file, perhaps padded with zeros."""

    def __init__(self, path, size=None):
        with open(path, "rb") as f:
            self.head = f.read()
        self.size = size if size is not None else len(self.head)

    def read(self, offset, count):
        part = self.head[offset:offset + count]
        return part + bytes(max(0, min(count, self.size - offset) - len(part)))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "CorvalinTestServer/1"

    def log_message(self, *args):  # the request log is ours
        pass

    def record(self, status, sent, path):
        line = json.dumps({"path": path, "range": self.headers.get("Range"), "status": status,
                           "sent": sent, "proxied": self.proxied})
        with self.server.log_lock:
            if self.server.log:
                with open(self.server.log, "a") as log:
                    log.write(line + "\n")

    def reply(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)
        return len(body)

    def content(self, name):
        path = os.path.join(self.server.root, urllib.parse.unquote(name))
        if "/" in name or not os.path.isfile(path):
            return None
        return Content(path)

    def send_range(self, content, first, last, stall=False):
        """Sends bytes first..last (inclusive) of content; the bytes sent."""
        sent = 0
        try:
            offset = first
            while offset <= last:
                if stall:
                    for _ in range(300):
                        if self.server.stopping:
                            break
                        time.sleep(0.1)
                    return sent
                piece = content.read(offset, min(CHUNK, last + 1 - offset))
                self.wfile.write(piece)
                sent += len(piece)
                offset += len(piece)
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True
        return sent

    def serve(self, content, ranges=True, to_end=False, stall=False):
        asked = re.fullmatch(r"bytes=(\d+)-(\d*)", self.headers.get("Range", ""))
        if not ranges or not asked:
            self.send_response(200)
            self.send_header("Content-Length", str(content.size))
            self.send_header("Accept-Ranges", "none" if not ranges else "bytes")
            self.end_headers()
            return 200, self.send_range(content, 0, content.size - 1, stall)
        first = int(asked.group(1))
        last = int(asked.group(2)) if asked.group(2) and not to_end else content.size - 1
        if first >= content.size:
            return 416, self.reply(416, headers=[("Content-Range", f"bytes */{content.size}")])
        last = min(last, content.size - 1)
        self.send_response(206)
        self.send_header("Content-Range", f"bytes {first}-{last}/{content.size}")
        self.send_header("Content-Length", str(last + 1 - first))
        self.end_headers()
        if self.command == "HEAD":
            return 206, 0
        return 206, self.send_range(content, first, last, stall)

    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        self.proxied = self.path.startswith("http://")
        path = urllib.parse.urlsplit(self.path).path if self.proxied else self.path.split("?")[0]
        if self.server.delay:
            time.sleep(self.server.delay)
        status, sent = self.route(path)
        self.record(status, sent, path)

    def route(self, path):
        parts = path.split("/", 2)
        kind = parts[1] if len(parts) > 1 else ""
        rest = parts[2] if len(parts) > 2 else ""
        if kind == "status" and rest.isdigit():
            return int(rest), self.reply(int(rest), f"status {rest}\n".encode())
        if kind == "redirect":
            hops, _, target = rest.partition("/")
            if hops.isdigit() and int(hops) > 0:
                location = f"/redirect/{int(hops) - 1}/{target}"
            else:
                location = "/" + target
            return 302, self.reply(302, headers=[("Location", location)])
        if kind == "to-file":
            return 302, self.reply(302, headers=[("Location", "file:///etc/passwd")])
        if kind == "auth":
            expected = "Basic " + base64.b64encode(b"user:secret").decode()
            if self.headers.get("Authorization") != expected:
                return 401, self.reply(401, b"who are you?\n",
                                       [("WWW-Authenticate", 'Basic realm="test"')])
            kind = "files"
        content = self.content(rest)
        if content is None:
            return 404, self.reply(404, b"not here\n")
        if kind == "files":
            return self.serve(content)
        if kind == "norange":
            return self.serve(content, ranges=False)
        if kind in ("big", "big-norange"):
            content.size = BIG
            return self.serve(content, ranges=kind == "big")
        if kind == "more":
            content.size = BIG
            return self.serve(content, to_end=True)
        if kind == "stall":
            return self.serve(content, stall=True)
        return 404, self.reply(404, b"not here\n")


class Server(http.server.ThreadingHTTPServer):
    # corvalin-cli opens many URLs at once: a short queue would drop connections
    # that the client then tries again a second later.
    request_queue_size = 256
    daemon_threads = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--log")
    parser.add_argument("--delay-ms", type=float, default=0)
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    args = parser.parse_args()
    server = Server(("127.0.0.1", 0), Handler)
    server.root = args.root
    server.log = args.log
    server.log_lock = threading.Lock()
    server.delay = args.delay_ms / 1000
    server.stopping = False
    if args.tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(*args.tls)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    # Ends when standard input does: the test that started it is gone.
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()
    server.stopping = True


if __name__ == "__main__":
    main()
