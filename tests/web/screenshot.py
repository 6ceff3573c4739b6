#!/usr/bin/python3
"""The README's picture of the page: x265-default.265 dropped on it.

    screenshot.py SITE FIXTURES OUT.png
"""
import functools
import http.server
import os
import sys
import threading

sys.argv = [sys.argv[0], "", *sys.argv[1:]]
import web_test  # noqa: E402  (its Page and server; arguments read as the tests read them)


def main():
    site, fixtures, out = sys.argv[2:5]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(web_test.QuietHandler, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    options = web_test.webdriver.ChromeOptions()
    options.binary_location = web_test.CHROMIUM
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=900,560",
                     "--hide-scrollbars"):
        options.add_argument(argument)
    driver = web_test.webdriver.Chrome(options=options, service=web_test.Service(web_test.DRIVER))
    try:
        page = web_test.Page(driver, "http://127.0.0.1:%d/" % server.server_address[1])
        page.open()
        page.drop(os.path.abspath(os.path.join(fixtures, "x265-default.265")))
        driver.save_screenshot(out)
    finally:
        driver.quit()
        server.shutdown()


if __name__ == "__main__":
    main()
