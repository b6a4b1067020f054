#!/usr/bin/python3
"""The game pages' figures, measured in one run (a measurement, not a test):
bytes per game page (what its service worker keeps: html, manifest, scripts,
style, wasm, sprite file, icons and the index page, raw and gzip -9), the
bytes the server sends for a first visit (the page, then its files kept) and
for a repeat visit (from the cache), time from navigation to the first frame
in headless chromium (the first load, with nothing cached, and the median of
five), the same with the server stopped, and chromium's CPU while kelda's
title waits for a key against a blank page.

    web_figures.py --pages DIR --bin DIR [--seconds N] [--settle N]
                   [--idle | --state NAME | --before DIR [--repeats N] | --shots DIR | --records DIR]

With --idle, only chromium's CPU at kelda's waiting title against a blank
page is measured (bench/cpu_share.cpp puts it beside the window's and
DOSBox's). Every CPU share is measured from --settle seconds after the
title (35 by default: by then the page no longer listens for gamepads,
which makes the browser poll the devices).

With --state, only chromium's CPU and the page's timers in one state are
measured, on one line (bench/cpu_share.cpp prints it beside the window's
and DOSBox's in the same state): the blank page, or a game's screen
reached by keys, waiting or played as the bench plays it (STATES below).
A timer here is one of the page's own that fired: a wait of the program
that ran out (it slept until a tick it waits for) or a blink of the text
cursor; a wait that a key or a tap ends is none.

With --before (the pages of an earlier build), only the CPU is measured: the
blank page, the earlier pages and these, in turn in one browser session,
repeats times, so that a change is measured side by side with what it changed.
With --shots, only pictures are taken: each game's question, title and play
on a phone held upright and on its side (touch, the pad shown) and on a
desktop, as GAME_SIZE_SCREEN.png in DIR, with the screen's share of the
page.
With --records (a folder of key scripts NAME.keys that end where their game
closed, as bench/page_records writes them), only the time the page takes to
continue each game (from "continue" to the game handed over, median of 3)
and the length of its shared link are measured.
"""

import argparse
import gzip
import os
import shutil
import statistics
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import app_test  # noqa: E402
import browser_test as bt  # noqa: E402

GAMES = bt.GAMES


def page_bytes(pages, game):
    raw = packed = 0
    for name, _ in bt.page_groups(pages)[game + ".html"]:
        with open(os.path.join(pages, name), "rb") as f:
            data = f.read()
        raw += len(data)
        packed += len(gzip.compress(data, 9))
    return raw, packed


class CountingHandler(bt.QuietHandler):
    """Counts the requests it answers and the bytes it sends (headers and
    bodies) in its server's sent dictionary."""

    def setup(self):
        super().setup()
        handler, raw = self, self.wfile

        class Counted:
            def write(self, data):
                with handler.server.lock:
                    handler.server.sent["bytes"] += len(data)
                return raw.write(data)

            def __getattr__(self, name):
                return getattr(raw, name)

        self.wfile = Counted()

    def log_request(self, code="-", size="-"):
        with self.server.lock:
            self.server.sent["requests"] += 1


def sent_for(server, visit):
    """The requests and bytes the server answered during visit()."""
    with server.lock:
        server.sent.update(bytes=0, requests=0)
    visit()
    time.sleep(3)  # what the page and the browser ask for after the first frame
    with server.lock:
        return dict(server.sent)


def visits(args, work, game):
    """The server's requests and bytes for a first visit to game's page,
    until its service worker has kept its files, and for a repeat visit."""
    server, address = bt.serve(args.pages, CountingHandler)
    server.lock, server.sent = threading.Lock(), {}
    driver = bt.open_browser(os.path.join(work, "profile-" + game))
    kept = {app_test.version(args.pages): app_test.group_names(args.pages, game + ".html")}

    def visit(wait_kept):
        def run():
            driver.get(address + game + ".html")
            bt.wait_for("the first frame", lambda: bt.page_state(driver)["firstFrameMs"] >= 0)
            if wait_kept:
                app_test.wait_kept(driver, kept, "the page's files kept")
        return run

    try:
        first = sent_for(server, visit(True))
        driver.get("about:blank")
        repeat = sent_for(server, visit(False))
    finally:
        driver.quit()
        server.shutdown()
    return first, repeat


def first_frame_ms(driver, address, game, loads=5):
    times = []
    for _ in range(loads):
        driver.get("about:blank")
        driver.get(address + game + ".html")
        bt.wait_for("the first frame", lambda: bt.page_state(driver)["firstFrameMs"] >= 0)
        times.append(bt.page_state(driver)["firstFrameMs"])
    return times[0], statistics.median(times)


def idle_cpu_before_and_now(args, work):
    """Chromium's CPU at kelda's waiting title: a blank page, the pages in
    --before and those in --pages, in turn, in one browser session."""
    root = os.path.join(work, "root")
    os.makedirs(root)
    shutil.copytree(args.before, os.path.join(root, "before"))
    shutil.copytree(args.pages, os.path.join(root, "now"))
    with open(os.path.join(root, "blank.html"), "w") as f:
        f.write("<!DOCTYPE html><title>blank</title><body style='background:#000'></body>\n")
    title = bt.headless_snapshots(args.bin, "kelda", bt.KELDA_GAME[:2], work)[1]
    server, address = bt.serve(root)
    driver = bt.open_browser(os.path.join(work, "profile"))

    def at_title():
        bt.wait_for("the program to start", lambda: bt.page_state(driver)["frames"] > 0)
        bt.send(driver, ["v", bt.keys_of(["@SPACE"])[0]])
        bt.wait_for_screen(driver, title, bt.KELDA_GAME[1]["area"], what="the title")

    pages = [("blank page", "blank.html", lambda: None), ("before", "before/kelda.html", at_title),
             ("now", "now/kelda.html", at_title)]
    shares = {name: [] for name, _, _ in pages}
    try:
        for _ in range(args.repeats):
            for name, page, ready in pages:
                shares[name].append(bt.page_cpu(driver, address + page, args.seconds, ready, args.settle))
            print("  " + ", ".join("%s %.2f %%" % (name, shares[name][-1]) for name, _, _ in pages))
    finally:
        driver.quit()
        server.shutdown()
    print("chromium CPU over %d s, medians of %d: %s" % (args.seconds, args.repeats, ", ".join(
        "%s %.2f %%" % (name, statistics.median(shares[name])) for name, _, _ in pages)))


# The states of --state: the page, the keys that reach the screen, the kind
# of screen they end on, and what is done while it is measured (the
# bench's own states): nothing, a move and the reply (with a key typed at
# once: "ahead"), a key every 200 ms, the computer playing both sides.
STATES = {
    "blank": (None, [], None, "wait"),
    "kelda-notice": ("kelda", [], bt.QUESTION, "wait"),
    "kelda-title": ("kelda", ["v", "@SPACE"], bt.TITLE, "wait"),
    "lorim-title": ("lorim", ["v", "@SPACE"], bt.TITLE, "wait"),
    "skarn-title": ("skarn", ["v", "@SPACE"], bt.TITLE, "wait"),
    "kelda-verdict": ("kelda", ["v", "@SPACE", "-", "-", "-", "-", "@SPACE", "a"], "verdict", "wait"),
    "kelda-reply": ("kelda", ["v", "@SPACE", "@SPACE"], bt.PLAY, "move"),
    "kelda-reply-ahead": ("kelda", ["v", "@SPACE", "@SPACE"], bt.PLAY, "move_and_key"),
    "skarn-play": ("skarn", ["v", "@SPACE", "@SPACE"], bt.PLAY, "play"),
    "kelda-auto": ("kelda", ["v", "@SPACE"] + ["+"] * 11 + ["@SPACE"], bt.PLAY, "auto_play"),
}
MOVE_SECONDS = 5


def state_figures(args, work):
    """chromium's CPU and the page's timers a second in one state."""
    program, keys, kind, during = STATES[args.state]
    root = os.path.join(work, "root")
    shutil.copytree(args.pages, os.path.join(root, "pages"))
    with open(os.path.join(root, "blank.html"), "w") as f:
        f.write("<!DOCTYPE html><title>blank</title><body style='background:#000'></body>\n")
    server, address = bt.serve(root)
    driver = bt.open_browser(os.path.join(work, "profile"))
    counts = {}

    def page_counts():
        return driver.execute_script("return window.PcPage ? [PcPage.test.timers || 0, PcPage.test.waits] : [0, 0]")

    def ready():
        if program is None:
            return
        bt.wait_for("the program to start", lambda: bt.page_state(driver)["frames"] > 0)
        if keys:
            bt.send(driver, bt.keys_of(keys))
        if kind == "verdict":
            bt.wait_for_kind(driver, bt.PLAY, "the game")
            bt.wait_for_kind(driver, bt.CONTINUE, "the verdict")
        else:
            bt.wait_for_kind(driver, kind, args.state)

    def act():
        counts["before"] = page_counts()
        if during == "move" or during == "move_and_key":
            bt.send(driver, bt.keys_of(["@ARROW_LEFT", "@ENTER"] + (["@ARROW_RIGHT"] if during == "move_and_key" else [])))
            time.sleep(MOVE_SECONDS)
        elif during == "play":
            end, left = time.monotonic() + args.seconds, True
            while time.monotonic() < end:
                bt.send(driver, bt.keys_of(["@ARROW_LEFT" if left else "@ARROW_RIGHT"]))
                left = not left
                time.sleep(0.2)
        else:
            if during == "auto_play":
                bt.send(driver, ["a"])
            time.sleep(args.seconds)
        counts["after"] = page_counts()

    try:
        url = address + ("blank.html" if program is None else "pages/%s.html" % program)
        cpu, seconds = bt.page_cpu_during(driver, url, act, ready, args.settle)
    finally:
        driver.quit()
        server.shutdown()
    timers, waits = (counts["after"][i] - counts["before"][i] for i in range(2))
    print("chromium %.2f %% of a core in %.1f s, the page's timers %.1f a second (the program's waits %.1f)"
          % (cpu, seconds, timers / seconds, waits / seconds))


SHOT_SIZES = {"portrait": (390, 844, True), "landscape": (844, 390, True), "desktop": (1280, 1024, False)}


def idle_cpu(args, work):
    bt.case_idle_cpu(args, work, args.seconds, args.settle)


def take_shots(args, work):
    """The pages as a player sees them, and how much of each the screen takes."""
    import base64

    os.makedirs(args.shots, exist_ok=True)
    server, address = bt.serve(args.pages)
    try:
        for size, (width, height, phone) in SHOT_SIZES.items():
            driver = bt.open_browser(os.path.join(work, "profile_" + size), "%d,%d" % (width, height))
            try:
                if phone:
                    bt.emulate_phone(driver, width, height)
                else:
                    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                           {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
                for game in GAMES:
                    bt.open_page(driver, address + game + ".html")
                    for kind, name, keys in [(bt.QUESTION, "question", ["v", "@SPACE"]), (bt.TITLE, "title", ["@SPACE"]),
                                             (bt.PLAY, "play", [])]:
                        bt.wait_for_kind(driver, kind, "%s %s" % (game, name))
                        time.sleep(0.5)  # the screen drawn
                        shot = driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})
                        path = os.path.join(args.shots, "%s_%s_%s.png" % (game, size, name))
                        with open(path, "wb") as f:
                            f.write(base64.b64decode(shot["data"]))
                        w, h = driver.execute_script(
                            "const r = document.getElementById('screen').getBoundingClientRect(); return [r.width, r.height]")
                        print("%s: the screen %.0f x %.0f of %d x %d, %.0f %% of the page"
                              % (path, w, h, width, height, 100 * w * h / (width * height)))
                        bt.send(driver, bt.keys_of(keys))
            finally:
                driver.quit()
    finally:
        server.shutdown()


# Stores a record as the page keeps it (its lines in one part, where it
# closed apart), for the page to offer to continue it.
STORE_RECORD = """
const [game, text] = arguments;
const lines = text.split("\\n").filter((line) => line !== "");
const closed = /^at ([0-9]+) closed$/.exec(lines[lines.length - 1]);
if (closed) {
    lines.pop();
    localStorage.setItem("pcgames." + game + ".closed", closed[1]);
}
localStorage.setItem("pcgames." + game + ".record.0", lines.join("\\n") + "\\n");
localStorage.setItem("pcgames." + game + ".record", "1");
"""


def resume_figures(args, work):
    """The time to continue each record of args.records and its link's length."""
    server, address = bt.serve(args.pages)
    driver = bt.open_browser(os.path.join(work, "profile"))
    try:
        for name in sorted(os.listdir(args.records)):
            game = name.split(".")[0]
            if not name.endswith(".keys") or game not in GAMES:
                continue
            with open(os.path.join(args.records, name)) as f:
                text = f.read()
            times = []
            for _ in range(3):
                driver.get(address + "index.html")  # the origin's storage, no game page to write it
                driver.execute_script(STORE_RECORD, game, text)
                driver.get(address + game + ".html")
                bt.wait_for("the offer", lambda: bt.driver_text(driver, "offer"))
                started = time.monotonic()
                driver.find_element("id", "continue").click()
                bt.wait_for("the game handed over", lambda: driver.execute_script("return PcRecords.accepting()"),
                            timeout=600)
                times.append(time.monotonic() - started)
            link = driver.execute_script("return PcRecords.makeLink(arguments[0])", text)
            print("  %s: %d lines, %d bytes; continued in %.2f s (median of 3); link %d characters"
                  % (name, text.count("\n"), len(text), statistics.median(times), len(link)))
    finally:
        driver.quit()
        server.shutdown()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--pages", required=True)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--before", help="an earlier build's pages, to measure side by side")
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--idle", action="store_true", help="only the CPU at the waiting title")
    parser.add_argument("--state", choices=sorted(STATES), help="only the CPU and the timers in one state")
    parser.add_argument("--settle", type=int, default=35,
                        help="seconds from the title to a CPU measurement (35: after the page stops listening for gamepads)")
    parser.add_argument("--shots", help="a folder for pictures of the pages at phone and desktop sizes")
    parser.add_argument("--records", help="a folder of records NAME.keys, to continue in the page")
    args = parser.parse_args()
    for wanted, measure in ((args.shots, take_shots), (args.idle, idle_cpu), (args.state, state_figures),
                            (args.before, idle_cpu_before_and_now), (args.records, resume_figures)):
        if wanted:
            work = tempfile.mkdtemp(prefix="web_figures_")
            try:
                measure(args, work)
            finally:
                shutil.rmtree(work, ignore_errors=True)
            return 0
    print("Bytes per game page, as its service worker keeps it:")
    for game in GAMES:
        raw, packed = page_bytes(args.pages, game)
        print("  %s: %d bytes raw, %d gzip -9" % (game, raw, packed))
    work = tempfile.mkdtemp(prefix="web_figures_")
    print("Sent by the server (uncompressed): a first visit until the files are kept; a repeat visit:")
    for game in GAMES:
        first, repeat = visits(args, work, game)
        print("  %s: %d requests, %d bytes; %d requests, %d bytes"
              % (game, first["requests"], first["bytes"], repeat["requests"], repeat["bytes"]))
    server, address = bt.serve(args.pages)
    driver = bt.open_browser(os.path.join(work, "profile"))
    try:
        print("Navigation to first frame (first load, median of 5 loads):")
        for game in GAMES:
            first, median = first_frame_ms(driver, address, game)
            print("  %s: %.0f ms, %.0f ms" % (game, first, median))
        every = sorted({name for game in GAMES for name in app_test.group_names(args.pages, game + ".html")})
        app_test.wait_kept(driver, {app_test.version(args.pages): every}, "the pages' files kept")
        app_test.stop(server)
        print("The same with the server stopped:")
        for game in GAMES:
            first, median = first_frame_ms(driver, address, game)
            print("  %s: %.0f ms, %.0f ms" % (game, first, median))
    finally:
        driver.quit()
        app_test.stop(server)
    idle_cpu(args, work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
