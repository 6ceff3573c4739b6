#!/usr/bin/env python3
"""Every JSON output of corvalin-cli, read by Python's json, gives the exact
bytes of names and settings: UTF-8 as its text, other bytes through the
object's "latin1_fields"; and no output holds a character that a reader
takes for a line end.

Usage: json_bytes_test.py CORVALIN_CLI FIXTURES_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CLI = None
FIXTURES = None

NAMES = {
    "non-ASCII": "café €.264".encode(),
    "invalid UTF-8": b"caf\xe9 \xff.264",
    "line separator": "a\u2028b\u2029c.264".encode(),
    "next line": b"a\xc2\x85b.264",
}
# Settings of a paste: UTF-8 text with a line separator, and a lone byte.
PASTES = {
    "UTF-8 settings": "x264 - options: name=café sep=a\u2028b".encode(),
    "invalid settings": b"x264 - options: name=caf\xe9 sep=a\xe2\x80",
}


def run(*args, stdin=None):
    done = subprocess.run([CLI, *args], input=stdin, capture_output=True, timeout=60)
    return done.returncode, done.stdout


def field_bytes(obj, name):
    """The bytes a string field stands for."""
    value = obj[name]
    latin1 = name in obj.get("latin1_fields", [])
    if isinstance(value, list):
        return [v.encode("latin-1") if latin1 else v.encode() for v in value]
    if value is None:
        return None
    return value.encode("latin-1") if latin1 else value.encode()


def objects(output):
    """One object per line, each read by json; no line end inside one."""
    text = output.decode("utf-8")  # strict: the output is UTF-8
    for character in "\u2028\u2029\x85":
        assert character not in text, f"raw {character!r} in {text!r}"
    assert text.endswith("\n")
    return [json.loads(line) for line in text.split("\n")[:-1]]


class JsonBytes(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        cls.paths = {}
        for label, name in NAMES.items():
            path = os.path.join(os.fsencode(cls.folder), name)
            shutil.copyfile(os.path.join(FIXTURES, "x264-medium.264"), path)
            cls.paths[label] = path
        cls.other = os.fsencode(os.path.join(FIXTURES, "x264-slow.264"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def test_names_in_every_mode(self):
        modes = {
            "format json": (["--format", "json"], "source"),
            "explain": (["--explain", "--format", "json"], "source"),
            "reproduce": (["--reproduce", "--format", "json"], "source"),
            "sheet": (["--sheet", "--format", "json"], "path"),
        }
        for label, path in self.paths.items():
            if label == "invalid UTF-8" and os.environ.get("CORVALIN_CLI_WINE"):
                # Windows names are UTF-16: Wine hands such bytes over as U+FFFD.
                print("skipped under Wine: a name that is not UTF-8")
                continue
            for mode, (args, field) in modes.items():
                with self.subTest(name=label, mode=mode):
                    status, output = run(*args, path)
                    self.assertEqual(status, 0)
                    [obj] = objects(output)
                    self.assertEqual(field_bytes(obj, field), path)
                    self.assertEqual(field in obj.get("latin1_fields", []),
                                     label == "invalid UTF-8")
            with self.subTest(name=label, mode="diff"):
                status, output = run("--diff", "--format", "json", path, self.other)
                self.assertEqual(status, 1)
                [obj] = objects(output)
                self.assertEqual(field_bytes(obj, "a"), path)
                self.assertEqual(field_bytes(obj, "b"), self.other)

    def test_settings_of_a_paste(self):
        for label, pasted in PASTES.items():
            with self.subTest(paste=label):
                status, output = run("--paste", "--format", "json", stdin=pasted)
                self.assertEqual(status, 0)
                [obj] = objects(output)
                parameters = pasted.split(b"options: ")[1]
                self.assertEqual(field_bytes(obj, "display"), parameters + b" ")
                self.assertEqual(field_bytes(obj, "items"),
                                 [entry + b" " for entry in parameters.split(b" ")])
                status, output = run("--diff", "--all", "--format", "json", "-", self.other,
                                     stdin=pasted)
                [obj] = objects(output)
                values = {field_bytes(row, "key"): field_bytes(row, "a") for row in obj["rows"]}
                self.assertEqual(values[b"sep"], parameters.split(b"sep=")[1])


if __name__ == "__main__":
    CLI, FIXTURES = os.environ.get("CORVALIN_CLI") or sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
