#!/usr/bin/env python3
"""corvalin-cli's TAB, CSV and excel outputs opened by a real spreadsheet.

Usage: spreadsheet_test.py CORVALIN_CLI FIXTURES_DIR

Files with hostile names and hostile settings go through every cell format
(--sheet as TAB and CSV, --table, --diff --format excel, --format excel);
LibreOffice Calc, headless, opens every output in one conversion per
separator, and no cell of it is a formula: a cell written behind an
apostrophe shows as that text, a number as that number. A control file
written without the guard shows that the conversion does evaluate formulas.
Exits 77 (skipped) where soffice is missing.
"""
import csv
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

# The environment's CORVALIN_CLI names another program to run (tests/cli/cli_run.hpp).
CLI, FIXTURES = os.environ.get("CORVALIN_CLI") or sys.argv[1], sys.argv[2]
SOFFICE = shutil.which("soffice") or shutil.which("libreoffice")
if SOFFICE is None:
    print("soffice is missing: install libreoffice-calc-nogui (scripts/install-deps.sh spreadsheet)")
    sys.exit(77)

TABLE = "urn:oasis:names:tc:opendocument:xmlns:table:1.0"
OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"

HEADER = (b"x264 - core 164 r3095 baee400 - H.264/MPEG-4 AVC codec - Copyleft 2003-2022 - "
          b"http://www.videolan.org/x264.html - options: ")
# Settings a crafted stream could hold, each value a formula to a spreadsheet
# that takes it as typed, beside values that must stay numbers.
HOSTILE_SETTINGS = [
    b"cabac=1", b"ref=@SUM(1+1)", b"deblock=-1:-1", b"analyse=0x3:0x113", b"me=+1+1",
    b"subme=7", b"chroma_qp_offset=-2", b"keyint==cmd|' /C calc'!A0", b"bframes=-1+1",
    b"crf=-1.5", b"qcomp='0.60", b"=5", b"+x=1", b"-y=2", b"@z=3",
]
HOSTILE_NAMES = [
    '=HYPERLINK("http:x","y").264', "=1+1.264", "+2+3.264", "-2+3.264", "@SUM(1).264",
    "'quoted.264", "-5.264",
]
NUMBER = re.compile(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)? *\Z")


def fixed_place_file(path, entries):
    """A file whose settings are at the fixed place (byte 107)."""
    with open(path, "wb") as out:
        out.write(b"\0" * 107 + HEADER + b" ".join(entries) + b"\x80")


def cli(*args, stdin=None):
    done = subprocess.run([CLI, *args], input=stdin, capture_output=True, timeout=60)
    if done.returncode not in (0, 1):
        raise SystemExit(f"corvalin-cli {args}: status {done.returncode}: {done.stderr!r}")
    return done.stdout


def cell_text(cell):
    """What a cell shows, its spaces and tabs as written."""
    parts = []

    def walk(node):
        if node.text:
            parts.append(node.text)
        for child in node:
            if child.tag == f"{{{TEXT}}}s":
                parts.append(" " * int(child.get(f"{{{TEXT}}}c", "1")))
            elif child.tag == f"{{{TEXT}}}tab":
                parts.append("\t")
            else:
                walk(child)
            if child.tail:
                parts.append(child.tail)

    paragraphs = cell.findall(f"{{{TEXT}}}p")
    texts = []
    for paragraph in paragraphs:
        parts = []
        walk(paragraph)
        texts.append("".join(parts))
    return "\n".join(texts)


def sheet_cells(path):
    """Row by row, each cell as (formula, value type, value, text)."""
    root = ElementTree.parse(path).getroot()
    rows = []
    for row in root.iter(f"{{{TABLE}}}table-row"):
        cells = []
        for cell in row:
            repeat = int(cell.get(f"{{{TABLE}}}number-columns-repeated", "1"))
            entry = (cell.get(f"{{{TABLE}}}formula"), cell.get(f"{{{OFFICE}}}value-type"),
                     cell.get(f"{{{OFFICE}}}value"), cell_text(cell))
            cells.extend([entry] * min(repeat, 64))
        rows.append(cells)
    return rows


def written_cells(data, separator):
    """The cells as corvalin-cli wrote them, as a spreadsheet's import splits them."""
    text = data.decode("utf-8", "surrogateescape")
    if separator == ",":
        return [row for row in csv.reader(io.StringIO(text, newline=""))]
    return [line.split("\t") for line in re.split(r"\r\n|\r|\n", text) if line]


def check(name, written, shown, failures):
    for r, row in enumerate(written):
        for c, cell in enumerate(row):
            where = f"{name}: row {r + 1} column {c + 1} {cell!r}"
            formula, kind, value, text = shown[r][c] if r < len(shown) and c < len(shown[r]) \
                else (None, None, None, "")
            if formula is not None:
                failures.append(f"{where} is a formula: {formula}")
            elif cell.startswith("'"):
                if kind != "string" or text != cell:
                    failures.append(f"{where} shows as {kind} {text!r}")
            elif NUMBER.match(cell):
                if kind != "float" or float(value) != float(cell):
                    failures.append(f"{where} is no longer the number: {kind} {value!r}")
            elif cell and kind == "string" and text not in (cell, cell.strip(" ")):
                failures.append(f"{where} shows as {text!r}")


def main():
    failures = []
    with tempfile.TemporaryDirectory() as work:
        files = os.path.join(work, "files")
        outputs = {"\t": os.path.join(work, "tab"), ",": os.path.join(work, "csv")}
        for folder in [files, *outputs.values()]:
            os.mkdir(folder)
        hostile = os.path.join(files, "hostile.264")
        fixed_place_file(hostile, HOSTILE_SETTINGS)
        named = []
        for i, name in enumerate(HOSTILE_NAMES):
            path = os.path.join(files, name)
            if i % 2:
                fixed_place_file(path, HOSTILE_SETTINGS[i:])
            else:
                shutil.copyfile(os.path.join(FIXTURES, "x264-medium.264"), path)
            named.append(path)
        ordinary = [os.path.join(FIXTURES, name) for name in ("x264-medium.264", "x265-default.265")]
        every = [hostile, *named, *ordinary]
        keys = "--keys=keyint,ref,me,deblock,chroma_qp_offset,crf,qcomp,x,y,z"
        made = {
            ("sheet", "\t"): cli("--sheet", keys, *every),
            ("sheet", ","): cli("--sheet", "--format", "csv", keys, *every),
            ("table", "\t"): cli("--table", *every),
            ("diff", "\t"): cli("--diff", "--all", "--format", "excel", hostile, named[0]),
            ("excel", "\t"): cli("--format", "excel", hostile),
            ("paste", "\t"): cli("--paste", "--format", "excel",
                                 stdin=b" ".join(HOSTILE_SETTINGS)),
            ("ordinary", "\t"): cli("--format", "excel", ordinary[0]),
        }
        control = ("control", ",")
        made[control] = b"=1+1,-3\r\n"
        for (name, separator), data in made.items():
            # Calc opens only a .csv as a sheet; the filter says the separator.
            with open(os.path.join(outputs[separator], f"{name}.csv"), "wb") as out:
                out.write(data)

        profile = "file://" + os.path.join(work, "profile")
        shown = {}
        for separator, folder in outputs.items():
            code = 44 if separator == "," else 9
            converted = os.path.join(folder, "fods")
            sources = sorted(os.path.join(folder, f) for f in os.listdir(folder))
            done = subprocess.run(
                [SOFFICE, f"-env:UserInstallation={profile}", "--headless", "--norestore",
                 f"--infilter=CSV:{code},34,76,1", "--convert-to", "fods", "--outdir", converted,
                 *sources], capture_output=True, timeout=240)
            if done.returncode != 0:
                raise SystemExit(f"soffice: status {done.returncode}: {done.stderr!r}")
            for source in sources:
                stem = os.path.splitext(os.path.basename(source))[0]
                shown[(stem, separator)] = sheet_cells(os.path.join(converted, stem + ".fods"))

        if shown[control][0][0][0] is None:
            failures.append("the control cell =1+1 was not taken for a formula: nothing is shown")
        for (name, separator), data in made.items():
            if (name, separator) != control:
                check(f"{name} ({'csv' if separator == ',' else 'tab'})",
                      written_cells(data, separator), shown[(name, separator)], failures)
        guarded = sum(cell.startswith("'") for data in (made[("sheet", "\t")],)
                      for row in written_cells(data, "\t") for cell in row)
        if guarded < len(HOSTILE_NAMES):
            failures.append(f"only {guarded} guarded cells in the sheet: the hostile rows are missing")

    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


main()
