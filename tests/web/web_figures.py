#!/usr/bin/python3
"""The game pages' figures, measured in one run (a measurement, not a test):
bytes per game page (html, scripts, style, wasm and sprite file, raw and
gzip -9), time from navigation to the first frame in headless chromium (the
first load, with nothing cached, and the median of five), and chromium's CPU while kelda's title
waits for a key against a blank page.

    web_figures.py --pages DIR --bin DIR [--seconds N]
"""

import argparse
import gzip
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as bt  # noqa: E402

SHARED_FILES = ["page.js", "page.css"]


def page_bytes(pages, game):
    files = [game + ".html", game + ".js", game + ".wasm", game + ".spr"] + SHARED_FILES
    raw = packed = 0
    for name in files:
        with open(os.path.join(pages, name), "rb") as f:
            data = f.read()
        raw += len(data)
        packed += len(gzip.compress(data, 9))
    return raw, packed


def first_frame_ms(driver, address, game, loads=5):
    times = []
    for _ in range(loads):
        driver.get("about:blank")
        driver.get(address + game + ".html")
        bt.wait_for("the first frame", lambda: bt.page_state(driver)["firstFrameMs"] >= 0)
        times.append(bt.page_state(driver)["firstFrameMs"])
    return times[0], statistics.median(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--pages", required=True)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--seconds", type=int, default=10)
    args = parser.parse_args()
    print("Bytes per game page (html + page.js + page.css + js + wasm + spr):")
    for game in ("kelda", "lorim", "skarn"):
        raw, packed = page_bytes(args.pages, game)
        print("  %s: %d bytes raw, %d gzip -9" % (game, raw, packed))
    work = tempfile.mkdtemp(prefix="web_figures_")
    server, address = bt.serve(args.pages)
    driver = bt.open_browser(os.path.join(work, "profile"))
    try:
        print("Navigation to first frame (first load, median of 5 loads):")
        for game in ("kelda", "lorim", "skarn"):
            first, median = first_frame_ms(driver, address, game)
            print("  %s: %.0f ms, %.0f ms" % (game, first, median))
    finally:
        driver.quit()
        server.shutdown()
    bt.case_idle_cpu(args, work, args.seconds)
    return 0


if __name__ == "__main__":
    sys.exit(main())
