#!/usr/bin/python3
"""The browser page in headless Chromium, held byte for byte to corvalin-cli.

    web_test.py CLI SITE FIXTURES

Every fixture is dropped on the page by a drop event carrying a DataTransfer
of the real file; its entries, caption, status and copies must be what
corvalin-cli prints for it. Exits 77 (skipped) without Chromium, its driver or
Debian's python3-selenium.
"""
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

CLI, SITE, FIXTURES = (os.path.abspath(a) for a in sys.argv[1:4]) if len(sys.argv) >= 4 else ("", "", "")
CHROMIUM, DRIVER = "/usr/bin/chromium", "/usr/bin/chromedriver"
READ_BUDGET = 4 << 20

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.common.action_chains import ActionChains
except ImportError:
    webdriver = None

# The window's copy commands, by the menu item's id, with the corvalin-cli
# options that print the same bytes (the command lines without their LF).
COPIES = [
    ("Copy1", ["--format", "display"]),
    ("CopyRightPane1", ["--format", "text"]),
    ("CopyRtPaneasparam1", ["--format", "excel"]),
    ("CopyRtPaneasparam2", ["--format", "param"]),
    ("CopyasEncoderOptions1", ["--reproduce=encoder"]),
    ("CopyasffmpegOptions1", ["--reproduce=ffmpeg"]),
    ("CopyasHandBrakeOptions1", ["--reproduce=handbrake"]),
]

# The shapes a paste takes.
PASTES = [
    ("settings string", "x264 - core 164 r3095 baee400 - H.264/MPEG-4 AVC codec - Copyleft 2003-2022 - "
     "http://www.videolan.org/x264.html - options: cabac=1 ref=3 deblock=1:0:0 analyse=0x3:0x113 me=hex subme=7"),
    ("bare parameters", "cabac=1 ref=5 deblock=1:-1:-1 me=umh subme=9 psy_rd=1.00:0.00"),
    ("inspector list", "cabac=1 / ref=3 / deblock=1:0:0 / analyse=0x3:0x113 / me=hex"),
    ("inspector label", "Encoding settings                        : cabac=1 / ref=3 / me=hex"),
    ("command line", "--preset slow --crf 18 --ref 6 --no-cabac --me umh"),
    ("x265 string", "x265 (build 199) - 3.5+1-f0c1022b6:[Linux][GCC 11.2.0][64 bit] 8bit - H.265/HEVC codec - "
     "Copyright 2013-2018 (c) Multicoreware, Inc - http://x265.org - options: cpuid=1111039 frame-threads=3 "
     "wpp no-pmode ctu=64 min-cu-size=8"),
    ("no text", ""),
]


def cli(*args, cwd=None, stdin=None):
    done = subprocess.run([CLI, *args], cwd=cwd, input=stdin, capture_output=True)
    return done.returncode, done.stdout, done.stderr


def cli_bytes_read(path):
    """The bytes corvalin-cli reads from the file (strace); None without strace."""
    if not shutil.which("strace"):
        return None
    with tempfile.TemporaryDirectory() as work:
        log = os.path.join(work, "strace.log")
        subprocess.run(["strace", "-f", "-y", "-e", "trace=read,pread64,readv,preadv", "-o", log, CLI, path],
                       capture_output=True)
        with open(log) as lines:
            ends = [line.rstrip().rsplit("= ", 1)[-1] for line in lines if "<" + path + ">" in line]
        return sum(int(end) for end in ends if end.isdigit())


def json_items(out):
    """The entries of corvalin-cli --format json as the page shows them: text,
    or bytes a character each (a field named in latin1_fields) decoded as the
    page decodes bytes."""
    settings = json.loads(out)
    if "items" not in settings.get("latin1_fields", []):
        return settings["items"]
    return [item.encode("latin-1").decode("utf-8", "replace") for item in settings["items"]]


class Page:
    def __init__(self, driver, base):
        self.driver, self.base = driver, base

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def open(self):
        self.driver.get(self.base + "index.html")
        self.wait(lambda: self.js("return document.body.dataset.ready") == "1", "the core to start")
        self.js("""const i = document.createElement('input'); i.type = 'file'; i.multiple = true;
                   i.id = 'test-files'; i.hidden = true; document.body.append(i);""")

    def wait(self, ready, what, seconds=30):
        end = time.time() + seconds
        while time.time() < end:
            if ready():
                return
            time.sleep(0.02)
        raise AssertionError("waited in vain for " + what)

    def loads(self):
        return int(self.js("return Number(document.body.dataset.loads || 0)"))

    def settle(self, before):
        self.wait(lambda: self.loads() > before and self.js("return document.body.dataset.busy") == "0",
                  "the load to end")

    def drop(self, *paths):
        """Drops the files as a file manager does: one drop event with them all."""
        chooser = self.driver.find_element(By.ID, "test-files")
        self.js("arguments[0].value = ''", chooser)
        chooser.send_keys("\n".join(paths))
        before = self.loads()
        self.js("""const dt = new DataTransfer();
                   for (const f of document.getElementById('test-files').files) dt.items.add(f);
                   document.querySelector('main').dispatchEvent(
                     new DragEvent('drop', {dataTransfer: dt, bubbles: true, cancelable: true}));""")
        self.settle(before)
        if len(paths) == 2:
            self.settle(before + 1)

    def entries(self):
        return self.js("return [...document.querySelectorAll('#lb1 .entry')].map(e => e.textContent)")

    def copied(self, command):
        self.js("window.corvalin.state.copied = null; document.getElementById(arguments[0]).click()", command)
        copied = self.js("const c = window.corvalin.state.copied; return c && Array.from(c)")
        return None if copied is None else bytes(copied)

    def error(self):
        """The error box's text, closing it; None when none is shown."""
        shown = self.js("const e = document.getElementById('error'); const o = e.open; e.close(); "
                        "return o ? document.getElementById('error-text').textContent : null")
        return shown

    def text(self, element_id):
        return self.js("return document.getElementById(arguments[0]).textContent", element_id)


def fixture_files():
    skip = {".sh", ".txt", ".md"}
    return sorted(name for name in os.listdir(FIXTURES)
                  if os.path.isfile(os.path.join(FIXTURES, name)) and os.path.splitext(name)[1] not in skip)


class WebPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        handler = functools.partial(QuietHandler, directory=SITE)
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1200,800"):
            options.add_argument(argument)
        cls.driver = webdriver.Chrome(options=options, service=Service(DRIVER))
        cls.page = Page(cls.driver, "http://127.0.0.1:%d/" % cls.server.server_address[1])
        cls.temp = tempfile.mkdtemp(prefix="corvalin-web-")

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        shutil.rmtree(cls.temp)

    def setUp(self):
        self.page.open()

    def assert_loaded_as_cli(self, path, name):
        page = self.page
        self.assertEqual(page.js("return document.title"), "Corvalin 0.5 - " + name)
        code, out, err = cli("--format", "json", path)
        if code != 0:
            # The status line says of the file what corvalin-cli says, with its name.
            message = err.decode().rstrip("\n").split(": ", 2)[2]
            self.assertEqual(page.entries(), [])
            said = page.text("status")
            self.assertIn(" in " + name, said)
            self.assertIn(message.split(" (")[-1] if " (" in message else message.split(" in the file")[0][1:], said)
            self.assertEqual(page.js("return document.getElementById('lb1').dataset.placeholder"), said)
            self.assertIsNone(page.error())
            return
        items = json_items(out)
        self.assertEqual(page.entries(), items)
        if items:
            self.assertEqual(page.js("return document.querySelector('#lb1 [aria-selected=true]').dataset.index"), "0")
        self.assertTrue(page.text("status"))
        for command, options in COPIES:
            with self.subTest(copy=command):
                code, out, err = cli(*options, path)
                copied = page.copied(command)
                if code != 0:
                    self.assertIsNotNone(page.error(), "the page says why there is no command line")
                    continue
                self.assertEqual(copied, out[:-1] if options[0].startswith("--reproduce") else out)

    def test_every_fixture_dropped_gives_what_the_cli_gives(self):
        for name in fixture_files():
            with self.subTest(fixture=name):
                path = os.path.join(FIXTURES, name)
                self.page.drop(path)
                self.assertIsNone(self.page.error())
                self.assert_loaded_as_cli(path, name)

    def test_a_4_gib_file_is_sliced_within_the_read_budget(self):
        rows = [("sparse, nothing in it", None), ("stream at its start", "x264-10bit.264"),
                ("MP4 with its index at the end", "x264-10bit.mp4")]
        for label, start in rows:
            with self.subTest(label):
                path = os.path.join(self.temp, "large.mp4" if start and start.endswith(".mp4") else "large.264")
                with open(path, "wb") as large:
                    if start:
                        with open(os.path.join(FIXTURES, start), "rb") as head:
                            large.write(head.read())
                    large.truncate(4 << 30)
                self.page.drop(path)
                sliced = self.page.js("return window.corvalin.state.sliced[0]")
                self.assertLessEqual(sliced, READ_BUDGET)
                read = cli_bytes_read(path)
                if read is not None:
                    self.assertEqual(sliced, read, "the page slices the bytes corvalin-cli reads")
                self.assert_loaded_as_cli(path, os.path.basename(path))
                os.remove(path)

    def test_each_paste_shape_gives_what_the_cli_gives(self):
        for label, pasted in PASTES:
            with self.subTest(label):
                self.page.js("document.getElementById('paste-box').value = arguments[0];"
                             "document.getElementById('paste-go').click()", pasted)
                code, out, _ = cli("--paste", "--format", "json", stdin=pasted.encode())
                items = json_items(out)
                self.assertEqual(self.page.entries(), items)
                for command, options in COPIES[:4]:
                    _, expected, _ = cli("--paste", *options, stdin=pasted.encode())
                    self.assertEqual(self.page.copied(command), expected, command)

    def test_a_paste_event_outside_the_left_pane_loads_it(self):
        pasted = PASTES[2][1]
        self.page.js("""const dt = new DataTransfer(); dt.setData('text/plain', arguments[0]);
                        document.getElementById('lb1').dispatchEvent(
                          new ClipboardEvent('paste', {clipboardData: dt, bubbles: true, cancelable: true}));""",
                     pasted)
        _, out, _ = cli("--paste", "--format", "json", stdin=pasted.encode())
        self.assertEqual(self.page.entries(), json_items(out))

    def test_a_file_gone_before_sort_list_rereads_it_is_said_in_the_page(self):
        path = os.path.join(self.temp, "gone.264")
        shutil.copy(os.path.join(FIXTURES, "x264-slow.264"), path)
        self.page.drop(path)
        shown = self.page.entries()
        os.remove(path)
        before = self.page.loads()
        self.page.js("document.getElementById('SortList1').click()")
        self.page.settle(before)
        self.assertEqual(self.page.error(), "File not found.")
        self.assertEqual(self.page.text("status"), "Could not read gone.264: File not found")
        self.assertEqual(self.page.js("return document.title"), "Corvalin 0.5 - gone.264")
        self.assertEqual(self.page.js("return document.getElementById('m1').value"), "")
        self.assertEqual(sorted(self.page.entries()), sorted(shown), "the list keeps the entries it had")

    def test_two_files_dropped_give_the_compare_table(self):
        a, b = os.path.join(FIXTURES, "x264-medium.264"), os.path.join(FIXTURES, "x264-slow.264")
        self.page.drop(a, b)
        self.assertEqual(self.page.text("compare-caption"), "Compare - x264-medium.264 / x264-slow.264")
        _, out, _ = cli("--diff", "--all", "--format", "json", "x264-medium.264", "x264-slow.264", cwd=FIXTURES)
        marks = {"same": "", "changed": "*", "only_a": "-", "only_b": "+"}
        expected = [[marks[r["status"]], r["key"], r["a"] or "", r["b"] or ""] for r in json.loads(out)["rows"]]
        shown = self.page.js("return [...document.querySelectorAll('#lv-compare tr')].slice(1)"
                             ".map(r => [...r.children].map(c => c.textContent))")
        self.assertEqual(shown, expected)
        bold = self.page.js("return [...document.querySelectorAll('#lv-compare tr.differs')].length")
        self.assertEqual(bold, sum(1 for row in expected if row[0]))
        self.assertTrue(any(row[0] == "*" for row in expected))
        # A file dropped on the compare table takes the other side's place.
        self.page.js("document.getElementById('test-files').value = ''")
        self.driver.find_element(By.ID, "test-files").send_keys(os.path.join(FIXTURES, "x264-10bit.264"))
        before = self.page.loads()
        self.page.js("""const dt = new DataTransfer(); dt.items.add(document.getElementById('test-files').files[0]);
                        document.getElementById('lv-compare').dispatchEvent(
                          new DragEvent('drop', {dataTransfer: dt, bubbles: true, cancelable: true}));""")
        self.page.settle(before)
        self.assertEqual(self.page.text("compare-caption"), "Compare - x264-medium.264 / x264-10bit.264")
        self.page.drop(a, b)
        for only, options in ((False, ["--all"]), (True, [])):
            self.page.js("const c = document.getElementById('cb1'); if (c.checked !== arguments[0]) c.click()", only)
            _, out, _ = cli("--diff", *options, "--format", "excel", "x264-medium.264", "x264-slow.264", cwd=FIXTURES)
            self.assertEqual(self.page.copied("compare-copy"), out, "only differences" if only else "all rows")

    def test_two_x265_versions_compared_say_which_keys_one_version_writes(self):
        """x265 3.5 and 3.6 write two keys in other forms: no row of them, and the
        line under the table says what --diff says on standard error."""
        folder = os.path.join(FIXTURES, "explain")
        names = ("x265-3.5-medium.265", "x265-3.6-medium.265")
        self.page.drop(*(os.path.join(folder, name) for name in names))
        _, out, err = cli("--diff", "--all", "--format", "json", *names, cwd=folder)
        rows = {r["key"]: r["status"] for r in json.loads(out)["rows"]}
        self.assertEqual(rows["hist-scenecut"], "same")
        self.assertEqual(rows["temporal-layers"], "same")
        notes = [line.removeprefix("corvalin-cli: ") for line in err.decode().splitlines()]
        self.assertTrue(notes)
        self.assertEqual(self.page.text("compare-status"), "; ".join(notes))
        self.page.js("const c = document.getElementById('cb1'); if (!c.checked) c.click()")
        _, out, _ = cli("--diff", "--format", "excel", *names, cwd=folder)
        self.assertEqual(self.page.copied("compare-copy"), out)
        # One version on both sides: nothing to say.
        self.page.drop(*(os.path.join(folder, names[1]),) * 2)
        self.assertEqual(self.page.text("compare-status"), "")

    def sheet_folder(self):
        folder = os.path.join(self.temp, "Season 1")
        if not os.path.isdir(folder):
            shutil.copytree(FIXTURES, folder)
            shutil.copy(os.path.join(FIXTURES, "x264-medium.264"), os.path.join(folder, "explain", "a.264"))
        return folder

    def open_sheet(self, folder):
        self.driver.find_element(By.ID, "open-folder").send_keys(folder)
        self.page.wait(lambda: self.page.text("sheet-status").startswith("Done:"), "the sheet to end", 120)

    def test_a_folder_gives_the_sheet_the_cli_gives(self):
        folder = self.sheet_folder()
        self.open_sheet(folder)
        _, out, _ = cli("-r", "--sheet", os.path.basename(folder), cwd=self.temp)
        self.assertEqual(self.page.copied("Button1"), out)
        header, *rows = out.split(b"\r\n")[:-1]
        columns = header.split(b"\t")
        ref = columns.index(b"ref")
        heading = self.driver.find_elements(By.CSS_SELECTOR, "#lv-sheet-head th")
        for ascending in (True, False):
            heading[ref].click()
            cells = [row.split(b"\t")[ref] for row in self.page.copied("Button1").split(b"\r\n")[1:-1]]
            numbers = [int(c) for c in cells if c]
            self.assertEqual(numbers, sorted(numbers, reverse=not ascending))
            self.assertEqual(cells[len(numbers):], [b""] * (len(cells) - len(numbers)), "empty cells last")
        self.page.js("const e = document.getElementById('Edit1'); e.value = 'X265';"
                     "e.dispatchEvent(new Event('input'))")
        kept = self.page.copied("Button1").split(b"\r\n")[1:-1]
        self.assertEqual(len(kept), sum(1 for row in rows if b"x265" in row.lower()))
        # Enter on a row opens its file in the main window.
        first = self.driver.find_element(By.CSS_SELECTOR, "#lv-sheet tr")
        name = os.path.basename(first.find_elements(By.TAG_NAME, "td")[0].text)
        before = self.page.loads()
        first.click()
        first.send_keys(Keys.ENTER)
        self.page.settle(before)
        self.assertEqual(self.page.js("return document.title"), "Corvalin 0.5 - " + name)

    def test_a_file_that_fails_in_the_sheet_has_the_row_the_cli_gives(self):
        folder = os.path.join(self.temp, "Failing")
        os.makedirs(folder)
        for name in ("a.264", "b.264"):
            shutil.copy(os.path.join(FIXTURES, "x264-slow.264"), os.path.join(folder, name))
        chooser = self.driver.find_element(By.ID, "test-files")
        chooser.send_keys("\n".join(os.path.join(folder, name) for name in ("a.264", "b.264")))
        # Gone once chosen and looked at (the browser takes a file's size when first asked).
        self.assertTrue(all(self.page.js("return [...document.getElementById('test-files').files].map(f => f.size)")))
        os.remove(os.path.join(folder, "b.264"))
        self.page.js("""const [a, b] = document.getElementById('test-files').files;
                        window.corvalin.openSheet([{file: b, path: 'Failing/b.264'},
                                                   {file: a, path: 'Failing/a.264'}], 'Failing');""")
        self.page.wait(lambda: self.page.text("sheet-status").startswith("Done:"), "the sheet to end")
        self.assertEqual(self.page.text("sheet-status"), "Done: 1 file, 0 skipped, 1 failed")
        # corvalin-cli's walk meets a link to nothing under its name.
        os.symlink("nowhere.264", os.path.join(folder, "b.264"))
        code, out, _ = cli("-r", "--sheet", "Failing", cwd=self.temp)
        self.assertEqual(code, 1)
        self.assertIn(b"Failing/b.264\tfailed\t", out)
        self.assertEqual(self.page.copied("Button1"), out)

    def test_stop_ends_the_sheet_early(self):
        # Many files in memory, so that Stop comes while the sheet reads.
        self.page.js("""const files = [];
                        for (let i = 0; i < 20000; i++) files.push({file: new File(['x'.repeat(200)], i + '.264'), path: 'many/' + i + '.264'});
                        window.corvalin.openSheet(files, 'many');
                        document.getElementById('Button2').click();""")
        self.page.wait(lambda: self.page.text("sheet-status").startswith(("Stopped:", "Done:")), "the stop")
        self.assertTrue(self.page.text("sheet-status").startswith("Stopped:"))
        self.assertTrue(self.page.js("return document.getElementById('Button2').disabled"))

    def test_keyboard(self):
        path = os.path.join(FIXTURES, "x264-slow.264")
        self.page.drop(path)
        actions = ActionChains(self.driver)
        list_box = self.driver.find_element(By.ID, "lb1")
        self.assertEqual(self.page.js("return document.activeElement.id"), "lb1", "the list has the focus after a load")
        before = self.page.text("status")
        list_box.send_keys(Keys.ARROW_DOWN)
        self.assertNotEqual(self.page.text("status"), "", before)
        self.assertEqual(self.page.js("return document.querySelector('#lb1 [aria-selected=true]').dataset.index"), "1")
        self.page.js("window.corvalin.state.copied = null")
        list_box.send_keys(Keys.CONTROL, "c")
        self.assertEqual(bytes(self.page.js("return Array.from(window.corvalin.state.copied)")),
                         self.page.entries()[1].encode())
        # Alt and the underlined letter open a menu; the letter chooses its item.
        self.page.js("window.corvalin.state.copied = null")
        actions.key_down(Keys.ALT).send_keys("e").key_up(Keys.ALT).send_keys("r").perform()
        _, out, _ = cli("--format", "param", path)
        self.assertEqual(bytes(self.page.js("return Array.from(window.corvalin.state.copied)")), out)
        before = self.page.loads()
        ActionChains(self.driver).key_down(Keys.ALT).send_keys("o").key_up(Keys.ALT).send_keys("s").perform()
        self.page.settle(before)
        _, out, _ = cli("--sort", "--format", "json", path)
        self.assertEqual(self.page.entries(), json_items(out))
        ActionChains(self.driver).send_keys(Keys.F1).perform()
        self.assertTrue(self.page.js("return document.getElementById('about').open"))
        ActionChains(self.driver).send_keys(Keys.ESCAPE).perform()
        ActionChains(self.driver).send_keys(Keys.F10).perform()
        self.assertEqual(self.page.js("return document.activeElement.id"), "Open1")

    def test_the_page_asks_for_its_own_files_only(self):
        self.page.drop(os.path.join(FIXTURES, "x264-10bit.mp4"))
        names = self.page.js("return performance.getEntriesByType('resource').map(e => e.name)")
        own = self.page.base
        self.assertEqual([n for n in names if not n.startswith(own)], [])
        self.assertIn("never leave this machine", self.driver.find_element(By.TAG_NAME, "header").text)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    missing = [what for what, there in (("chromium", os.path.exists(CHROMIUM)),
                                         ("chromium-driver", os.path.exists(DRIVER)),
                                         ("python3-selenium", webdriver is not None)) if not there]
    if missing:
        print("web_test: SKIP: " + ", ".join(missing) + " not installed (scripts/install-deps.sh web)")
        return 77
    tests = unittest.TestLoader().loadTestsFromTestCase(WebPage)
    return 0 if unittest.TextTestRunner(verbosity=2).run(tests).wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
