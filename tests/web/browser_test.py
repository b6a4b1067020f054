#!/usr/bin/python3
"""The game pages in a real browser: Debian's chromium, headless, driven by
selenium through chromedriver, with the pages served over http on a free
port of this machine. What a page shows is read from its canvas
(toDataURL) and compared, pixel for pixel, with the headless runner's
snapshot after the same keys.

    browser_test.py --pages DIR --bin DIR CASE

Exit status 0 passed, 1 failed, 77 skipped (no chromium or chromedriver).
"""

import argparse
import base64
import functools
import http.server
import json
import os
import re
import shutil
import socketserver
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

SKIP = 77
SCREEN_TIMEOUT = 30  # seconds for a screen to show after its keys
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"


def registry_games():
    """The games, in the order of the repository's games.txt."""
    registry = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "games.txt")
    with open(registry, encoding="utf-8") as f:
        return tuple(line.split()[1] for line in f if line.startswith("game "))


GAMES = registry_games()


class Failure(Exception):
    pass


# ---- Pictures


def read_png(data):
    """Width, height and rows of (r, g, b) tuples of an 8-bit RGB or RGBA PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at : at + 8])
        body = data[at + 8 : at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise Failure("unexpected PNG layout")
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - step] if x >= step else 0
            b = previous[x]
            c = previous[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + a) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + b) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        previous = line
        rows.append([tuple(line[x * step : x * step + 3]) for x in range(width)])
    return width, height, rows


def differences(shown, expected, area=None):
    """The pixels that differ inside area (x, y, w, h), as (x, y) points."""
    (sw, sh, srows), (ew, eh, erows) = shown, expected
    if (sw, sh) != (ew, eh):
        return [("size", (sw, sh), (ew, eh))]
    x0, y0, w, h = area or (0, 0, ew, eh)
    return [(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w) if srows[y][x] != erows[y][x]]


def only_text_cursor(points, cell_w=8, cell_h=16, cursor_lines=2):
    """True when every difference lies in the two cursor lines of one cell."""
    if not points or not isinstance(points[0][0], int):
        return False
    cells = {(x // cell_w, y // cell_h) for x, y in points}
    return len(cells) == 1 and all(y % cell_h >= cell_h - cursor_lines for _, y in points)


# ---- The headless runner


def headless_snapshots(bin_dir, program, stages, work, sound_log=None):
    """The headless snapshots after each stage's script lines, as pictures."""
    script = os.path.join(work, program + ".keys")
    with open(script, "w") as out:
        for i, stage in enumerate(stages):
            out.write(stage["script"] + "snap stage%d\n" % i)
    command = [os.path.join(bin_dir, program), "--script", script, "--snap-dir", work]
    if sound_log:
        command += ["--sound-log", sound_log]
    subprocess.run(command, check=True, timeout=120, stdout=subprocess.DEVNULL)
    pictures = []
    for i in range(len(stages)):
        with open(os.path.join(work, "stage%d.png" % i), "rb") as f:
            pictures.append(read_png(f.read()))
    return pictures


# ---- The served folder

def page_groups(pages):
    """Each page's group of files as the service worker keeps them: the
    page and every file it needs, {page: [(file, sha256), ...]}."""
    with open(os.path.join(pages, "sw.js")) as f:
        text = f.read()
    found = re.search(r"^const groups = (\{.*?^\});$", text, re.S | re.M)
    if not found:
        raise Failure("sw.js holds no groups")
    return {page: [tuple(entry) for entry in files] for page, files in json.loads(found.group(1)).items()}


def served_name(pages, page, name):
    """The name under which page's file name (kelda.spr, page.js) is served."""
    stem, extension = os.path.splitext(name)
    pattern = re.compile(re.escape(stem) + r"\.[0-9a-f]{10}" + re.escape(extension) + "$")
    served = [file for file, _ in page_groups(pages)[page] if pattern.match(file)]
    if len(served) != 1:
        raise Failure("%s names %d files for %s" % (page, len(served), name))
    return served[0]


# ---- The server and the browser


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})

    def log_message(self, *args):
        pass


def serve(folder, handler_class=QuietHandler):
    """Serves folder on a free port of 127.0.0.1; the server and its address."""
    handler = functools.partial(handler_class, directory=folder)
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


def have_browser():
    return os.access(CHROMIUM, os.X_OK) and os.access(CHROMEDRIVER, os.X_OK)


def open_browser(profile, size="1280,1024", console=False, prefs=None):
    """Chromium through chromedriver; console: the page's console messages
    are kept, for driver.get_log("browser"); prefs: the profile's settings."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    if console:
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    if prefs:
        options.add_experimental_option("prefs", prefs)
    for argument in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--disable-dev-shm-usage",  # containers often have a small /dev/shm
                     "--window-size=" + size, "--user-data-dir=" + profile):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # chromium refuses to run as root with its sandbox
    return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


def open_page(driver, url):
    """Opens a game's page for a new game: a page that kept an unfinished
    game asks first whether to continue it."""
    driver.get(url)
    offered = "return !document.getElementById('offer').hidden"
    wait_for("the page to start", lambda: page_state(driver)["frames"] > 0 or driver.execute_script(offered))
    if driver.execute_script(offered):
        driver.find_element("id", "offer-new").click()


def canvas_picture(driver):
    url = driver.execute_script("return document.getElementById('screen').toDataURL('image/png')")
    return read_png(base64.b64decode(url.split(",", 1)[1]))


def page_state(driver):
    return driver.execute_script("return PcPage.test")


def wait_for(what, check, timeout=SCREEN_TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.1)


def wait_for_screen(driver, expected, area=None, text_mode=False, what="the screen"):
    """Reads the canvas until it shows expected (the text cursor may blink in
    one cell on the text screen); fails with the last difference."""
    last = []

    def shows():
        last[:] = differences(canvas_picture(driver), expected, area)
        return not last or (text_mode and only_text_cursor(last))

    try:
        wait_for(what, shows)
    except Failure:
        raise Failure("%s: %d pixels differ, first %s" % (what, len(last), last[:3]))


def send(driver, keys):
    from selenium.webdriver.common.action_chains import ActionChains

    ActionChains(driver).send_keys(*keys).perform()


def keys_of(names):
    from selenium.webdriver.common.keys import Keys

    return [getattr(Keys, name[1:]) if name.startswith("@") else name for name in names]


# ---- The cases


def stage(keys, script, area=None, text_mode=False):
    return {"keys": keys, "script": script, "area": area, "text_mode": text_mode}


# Text mode 3 is 640 x 400; kelda's EGA screens 640 x 350; lorim on CGA 640 x 200.
FIRST_SCREENS = {
    "kelda": [stage([], "", text_mode=True)],
    "lorim": [stage([], "", text_mode=True)],
    "skarn": [stage([], "", text_mode=True)],
}

# kelda from the adapter question to the 8 x 8 board and three moves against
# the computer: one placed with the cursor, two that F2 has the computer
# make for the player, each answered (its search has no chance in it). The
# title's border changes all the time: only its inside is compared.
KELDA_GAME = [
    stage(["v"], "type v\n", text_mode=True),
    stage(["@SPACE"], "key Space\n", area=(32, 24, 576, 280)),
    stage(["@SPACE"], "key Space\n"),
    stage(["@ARROW_UP", "@ENTER"], "key Up Enter\nwait 100\n"),
    stage(["@F2"], "key F2\nwait 100\n"),
    stage(["@F2"], "key F2\nwait 100\n"),
]

# lorim on CGA, the board at 19 x 19 ('+' on the title), and a few cursor
# moves; the computer's replies choose at random between equal points, so
# the run stops before the first of them.
LORIM_CGA = [
    stage(["c"], "type c\n", text_mode=True),
    stage(["@SPACE"], "key Space\n", area=(32, 16, 576, 160)),
    stage(["+", "+", "+"], "type +++\n", area=(32, 16, 576, 160)),
    stage(["@SPACE"], "key Space\n"),
    stage(["@ARROW_UP", "@ARROW_UP", "@ARROW_LEFT"], "key Up Up Left\n"),
]


def run_stages(args, program, stages, work, tap=False):
    expected = headless_snapshots(args.bin, program, stages, work)
    server, address = serve(args.pages)
    driver = open_browser(os.path.join(work, "profile"))
    try:
        driver.get(address + program + ".html")
        wait_for("the program to start", lambda: page_state(driver)["frames"] > 0)
        for i, (s, picture) in enumerate(zip(stages, expected)):
            if tap:
                for name in s["keys"]:
                    tap_key(driver, name)
            elif s["keys"]:
                send(driver, keys_of(s["keys"]))
            wait_for_screen(driver, picture, s["area"], s["text_mode"], "%s stage %d" % (program, i))
    finally:
        driver.quit()
        server.shutdown()


# The pad's keys by the KeyboardEvent.code they stand for.
PAD_CODES = {"@SPACE": "Space", "@ENTER": "Enter", "@ESCAPE": "Escape", "v": "KeyV", "8": "Numpad8"}


def tap_key(driver, name):
    from selenium.webdriver.common.by import By

    code = PAD_CODES.get(name, name)

    # The pad shows the keys of the screen on view, which it learns a moment
    # after the screen changes: wait for the key to be there.
    def shown():
        return [b for b in driver.find_elements(By.CSS_SELECTOR, '#pad button[data-code="%s"]' % code)
                if b.is_displayed()]
    try:
        buttons = wait_for("the pad's key " + code, shown)
    except Failure:
        raise Failure("the pad has no key " + code)
    buttons[0].click()


def case_first_screen(args, work, program):
    run_stages(args, program, FIRST_SCREENS[program], work)


def case_kelda_game(args, work):
    run_stages(args, "kelda", KELDA_GAME, work)


def case_lorim_cga(args, work):
    run_stages(args, "lorim", LORIM_CGA, work)


def case_pad_taps(args, work):
    """The on-screen pad, shown with its button, plays kelda's opening; its
    keypad keys give the digits, which the board takes as the arrows."""
    from selenium.webdriver.common.by import By

    stages = KELDA_GAME[:3] + [
        stage(["8", "@ENTER"], "type 8\nkey Enter\nwait 100\n"),
        stage(["F2"], "key F2\nwait 100\n"),
    ]
    expected = headless_snapshots(args.bin, "kelda", stages, work)
    server, address = serve(args.pages)
    driver = open_browser(os.path.join(work, "profile"))
    try:
        driver.get(address + "kelda.html")
        # The notice is drawn while the jingle plays, before the question's
        # keys are named: the pad has them once the question waits.
        wait_for_kind(driver, QUESTION, "the question")
        driver.find_element(By.ID, "keys").click()
        if not driver.find_element(By.ID, "pad").is_displayed():
            raise Failure("the keys button does not show the pad")
        for i, (s, picture) in enumerate(zip(stages, expected)):
            for name in s["keys"]:
                tap_key(driver, name)
            wait_for_screen(driver, picture, s["area"], s["text_mode"], "kelda by taps, stage %d" % i)
    finally:
        driver.quit()
        server.shutdown()


def driver_text(driver, element_id):
    """The text of the page's element, empty while it is hidden."""
    return driver.execute_script(
        "const e = document.getElementById(arguments[0]); return e.hidden ? '' : e.textContent", element_id)


def message_text(driver):
    return driver_text(driver, "message")


def case_missing_sprites(args, work):
    """Without kelda.spr beside the page, the page says what the console says."""
    folder = os.path.join(work, "pages")
    shutil.copytree(args.pages, folder)
    os.remove(os.path.join(folder, served_name(folder, "kelda.html", "kelda.spr")))
    server, address = serve(folder)
    driver = open_browser(os.path.join(work, "profile"))
    try:
        driver.get(address + "kelda.html")
        text = wait_for("the message", lambda: message_text(driver))
        if text != "Unable to load graphics!":
            raise Failure("the page says %r" % text)
    finally:
        driver.quit()
        server.shutdown()


def case_file_url(args, work):
    """Opened from a file, the page says it must be served over http."""
    driver = open_browser(os.path.join(work, "profile"))
    try:
        driver.get("file://" + os.path.abspath(os.path.join(args.pages, "kelda.html")))
        text = wait_for("the message", lambda: message_text(driver))
        if "served over http" not in text:
            raise Failure("the page says %r" % text)
    finally:
        driver.quit()


def case_without_wasm_or_audio(args, work):
    """A browser without WebAssembly gets a message; one without WebAudio
    plays the game silently."""
    server, address = serve(args.pages)
    driver = open_browser(os.path.join(work, "profile"))
    take_away = "Page.addScriptToEvaluateOnNewDocument"
    try:
        script = driver.execute_cdp_cmd(take_away, {"source": "delete window.WebAssembly;"})
        driver.get(address + "kelda.html")
        text = wait_for("the message", lambda: message_text(driver))
        if "cannot run WebAssembly" not in text:
            raise Failure("without WebAssembly the page says %r" % text)
        driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script["identifier"]})
        driver.execute_cdp_cmd(take_away, {"source": "delete window.AudioContext; delete window.webkitAudioContext;"})
        expected = headless_snapshots(args.bin, "kelda", KELDA_GAME[:2], work)
        driver.get(address + "kelda.html")
        wait_for("the program to start", lambda: page_state(driver)["frames"] > 0)
        send(driver, ["v", keys_of(["@SPACE"])[0]])
        wait_for_screen(driver, expected[1], KELDA_GAME[1]["area"], what="the title without WebAudio")
        if message_text(driver):
            raise Failure("without WebAudio the page says %r" % message_text(driver))
    finally:
        driver.quit()
        server.shutdown()


def sound_log_frequencies(path):
    """The headless sound log as the speaker's frequencies, 0 for off."""
    frequencies = []
    with open(path) as log:
        for line in log:
            parts = line.split()
            frequencies.append(float(parts[2]) if parts[1] == "on" else 0.0)
    return frequencies


def case_jingle(args, work):
    """kelda's start jingle: the page's speaker changes are the headless log's."""
    log = os.path.join(work, "sound.log")
    expected_screen = headless_snapshots(args.bin, "kelda", FIRST_SCREENS["kelda"], work, log)[0]
    expected = sound_log_frequencies(log)
    if not expected:
        raise Failure("the headless run played nothing")
    server, address = serve(args.pages)
    driver = open_browser(os.path.join(work, "profile"))
    try:
        driver.get(address + "kelda.html")
        wait_for_screen(driver, expected_screen, text_mode=True, what="the first screen")
        played = [round(f, 1) for f in page_state(driver)["sound"]]
        if played != [round(f, 1) for f in expected]:
            raise Failure("the page played %s, headless %s" % (played, expected))
        print("jingle:", played)
    finally:
        driver.quit()
        server.shutdown()


def chromium_processes(root_pid):
    """The pids of root_pid's descendants."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                children.setdefault(int(fields[1]), []).append(int(entry))
            except OSError:
                pass
    found, todo = [], [root_pid]
    while todo:
        pid = todo.pop()
        for child in children.get(pid, []):
            found.append(child)
            todo.append(child)
    return found


def cpu_seconds(pids):
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])  # utime, stime
        except OSError:
            pass
    return total / os.sysconf("SC_CLK_TCK")


def page_cpu(driver, url, seconds, ready, settle=3):
    """The share of one core that chromium's processes take over seconds
    while url is shown, settle seconds after it is ready, in percent."""
    return page_cpu_during(driver, url, lambda: time.sleep(seconds), ready, settle)[0]


def page_cpu_during(driver, url, act, ready, settle=3):
    """The share of one core that chromium's processes take while act()
    runs, settle seconds after url is shown and ready, in percent, and the
    seconds it ran."""
    driver.get(url)
    ready()
    time.sleep(settle)  # the page settles: the browser finishes compiling the program
    pids = chromium_processes(driver.service.process.pid)
    before, start = cpu_seconds(pids), time.monotonic()
    act()
    used = cpu_seconds(chromium_processes(driver.service.process.pid)) - before
    seconds = time.monotonic() - start
    return 100.0 * used / seconds, seconds


def case_idle_cpu(args, work, seconds=10, settle=3):
    """A measurement: chromium's CPU while kelda's title waits for a key,
    against a blank page, in the same browser, from settle seconds after
    each is shown. Only a gross fault (a busy loop takes a whole core) fails
    it."""
    blank = os.path.join(work, "blank")
    os.makedirs(blank)
    shutil.copytree(args.pages, os.path.join(blank, "pages"))
    with open(os.path.join(blank, "blank.html"), "w") as f:
        f.write("<!DOCTYPE html><title>blank</title><body style='background:#000'></body>\n")
    title = headless_snapshots(args.bin, "kelda", KELDA_GAME[:2], work)[1]
    server, address = serve(blank)
    driver = open_browser(os.path.join(work, "profile"))
    try:
        blank_cpu = page_cpu(driver, address + "blank.html", seconds, lambda: None, settle)

        def at_title():
            wait_for("the program to start", lambda: page_state(driver)["frames"] > 0)
            send(driver, ["v", keys_of(["@SPACE"])[0]])
            wait_for_screen(driver, title, KELDA_GAME[1]["area"], what="the title")

        title_cpu = page_cpu(driver, address + "pages/kelda.html", seconds, at_title, settle)
        print("chromium CPU over %d s: blank page %.2f %%, kelda's title waiting %.2f %%, difference %.2f points"
              % (seconds, blank_cpu, title_cpu, title_cpu - blank_cpu))
        if title_cpu - blank_cpu > 25:
            raise Failure("the waiting title keeps the browser busy")
    finally:
        driver.quit()
        server.shutdown()


def case_page_settings(args, work):
    """F12 mutes and Alt+Enter fills the screen, as in the window; the page
    remembers the sound's choice across a reload; page keys reach no game."""
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys

    server, address = serve(args.pages)
    driver = open_browser(os.path.join(work, "profile"))
    mute_label = "return document.getElementById('mute').textContent"
    try:
        driver.get(address + "kelda.html")
        wait_for("the program to start", lambda: page_state(driver)["frames"] > 0)
        before = canvas_picture(driver)
        send(driver, [Keys.F12])
        if driver.execute_script(mute_label) != "sound off":
            raise Failure("F12 did not mute")
        ActionChains(driver).key_down(Keys.ALT).send_keys(Keys.ENTER).key_up(Keys.ALT).perform()
        wait_for("full screen", lambda: driver.execute_script("return document.fullscreenElement !== null"))
        time.sleep(0.5)
        changed = differences(canvas_picture(driver), before)
        if changed and not only_text_cursor(changed):
            raise Failure("F12 or Alt+Enter reached the game")
        driver.get(address + "kelda.html")
        wait_for("the program to start", lambda: page_state(driver)["frames"] > 0)
        if driver.execute_script(mute_label) != "sound off":
            raise Failure("the page forgot that the sound was off")
    finally:
        driver.quit()
        server.shutdown()


# The page as hidden or shown: the browser's visibility as the page reads it
# (headless chromium cannot hide a tab), and the event that tells the page.
SET_HIDDEN = """
for (const name of ['hidden', 'visibilityState']) {
    if (arguments[0]) {
        const value = name === 'hidden' ? true : 'hidden';
        Object.defineProperty(document, name, {configurable: true, get: () => value});
    } else {
        delete document[name];
    }
}
const ticks = PcPage.test.ticks;
document.dispatchEvent(new Event('visibilitychange'));
return ticks;
"""
TICKS_PER_SECOND = 1193182 / 65536
HIDDEN_SECONDS = 1.5


def case_hidden_pause(args, work):
    """A hidden page pauses kelda's title: the program's tick count stands
    still and the page says so; shown again, the ticks go on from where they
    stopped, without the hidden time's jump, the second time as the first."""
    title = headless_snapshots(args.bin, "kelda", KELDA_GAME[:2], work)[1]
    server, address = serve(args.pages)
    driver = open_browser(os.path.join(work, "profile"))
    ticks = "return PcPage.test.ticks"
    try:
        driver.get(address + "kelda.html")
        wait_for("the program to start", lambda: page_state(driver)["frames"] > 0)
        send(driver, ["v", keys_of(["@SPACE"])[0]])
        wait_for_screen(driver, title, KELDA_GAME[1]["area"], what="the title")
        if driver.execute_script("return document.hidden"):
            raise Failure("the headless page is hidden from the start")
        # Twice: the second time away is left out as the first was, and the
        # first stays out.
        for hiding in (1, 2):
            running = driver.execute_script(ticks)
            wait_for("the ticks to run", lambda: driver.execute_script(ticks) > running)
            at_hiding = driver.execute_script(SET_HIDDEN, True)
            try:
                wait_for("the pause", lambda: message_text(driver) == "Paused while the page is hidden.")
            except Failure:
                raise Failure("hidden, the page says %r and its ticks went from %.2f to %.2f"
                              % (message_text(driver), at_hiding, driver.execute_script(ticks)))
            # The page says so in the service that paused the clock, which then
            # notes the ticks: from here on they stand still.
            paused_at = driver.execute_script(ticks)
            time.sleep(HIDDEN_SECONDS)
            hidden = driver.execute_script(ticks)
            if hidden != paused_at:
                raise Failure("hidden, the ticks went on from %.2f to %.2f" % (paused_at, hidden))
            shown_at = time.monotonic()
            driver.execute_script(SET_HIDDEN, False)

            def moved():
                now = driver.execute_script(ticks)
                return now if now > hidden else None

            after = wait_for("the ticks to go on", moved)
            # Since the page was shown at most the time since then has passed
            # (and one tick of latency): more means the hidden time was counted.
            most = hidden + (time.monotonic() - shown_at) * TICKS_PER_SECOND + 1
            if after > most:
                raise Failure("shown again, the ticks jumped from %.2f to %.2f" % (hidden, after))
            if message_text(driver):
                raise Failure("shown again, the page says %r" % message_text(driver))
            print("hiding %d: ticks %.2f before, %.2f paused, %.2f after %.1f s hidden, %.2f when they went on"
                  % (hiding, at_hiding, paused_at, hidden, HIDDEN_SECONDS, after))
    finally:
        driver.quit()
        server.shutdown()

# ---- Phones, the pad, the pointer and the gamepad


PHONES = {"portrait": (390, 844), "landscape": (844, 390)}
# The kinds of screen the programs name (platform/pc.h).
QUESTION, CONTINUE, FORM, TITLE, PLAY = 1, 2, 3, 4, 5


def emulate_phone(driver, width, height):
    """A phone's viewport (3 device pixels to a CSS pixel) with a touch screen."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 3, "mobile": True})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})


def wait_for_kind(driver, kind, what):
    wait_for(what, lambda: page_state(driver)["screen"] == kind)


# What a player meets on the page: its boxes in CSS pixels, [left, top,
# width, height], of the screen, every pad key shown, the bar's buttons and
# the explanation while it shows.
LAYOUT = """
const box = e => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };
const shown = e => e.getClientRects().length > 0;
const parts = [['screen', box(document.getElementById('screen'))]];
for (const b of document.querySelectorAll('#pad button')) if (shown(b)) parts.push(['key ' + b.dataset.code, box(b)]);
for (const b of document.querySelectorAll('#bar > *')) if (shown(b)) parts.push(['bar ' + b.textContent, box(b)]);
const about = document.getElementById('about');
if (shown(about)) parts.push(['about', box(about)]);
return {parts: parts, width: innerWidth, height: innerHeight};
"""


def layout_faults(layout):
    """What lies outside the viewport or over something else."""
    faults = []
    parts, width, height = layout["parts"], layout["width"], layout["height"]
    slack = 0.5  # layout rounds to device pixels
    for name, (x, y, w, h) in parts:
        if x < -slack or y < -slack or x + w > width + slack or y + h > height + slack:
            faults.append("%s %s is outside the %dx%d viewport" % (name, [round(v) for v in (x, y, w, h)], width, height))
    for i, (name, (x, y, w, h)) in enumerate(parts):
        for other, (ox, oy, ow, oh) in parts[i + 1:]:
            across = min(x + w, ox + ow) - max(x, ox)
            down = min(y + h, oy + oh) - max(y, oy)
            if across > slack and down > slack:
                faults.append("%s overlaps %s" % (name, other))
    return faults


def pad_codes(layout):
    return [name[4:] for name, _ in layout["parts"] if name.startswith("key ")]


DIRECTIONS = ["Numpad7", "Numpad8", "Numpad9", "Numpad4", "Numpad6", "Numpad1", "Numpad2", "Numpad3"]


def directions_around(centre):
    return DIRECTIONS[:4] + [centre] + DIRECTIONS[4:]


# Each game's screens from the adapter question to play, with the keys that
# reach the next and the pad keys each must show (in the pad's order).
SHELL_PADS = [
    (QUESTION, ["KeyC", "KeyE", "KeyV"], ["v"]),
    (CONTINUE, ["Space"], ["@SPACE"]),
]
PHONE_SCREENS = {
    "kelda": SHELL_PADS + [
        (TITLE, ["Space", "Escape", "F1", "F2", "Minus", "Equal", "F10"], ["@SPACE"]),
        (PLAY, directions_around("Enter") + ["F1", "F2", "F3", "F4", "F9", "KeyD", "F10", "Escape"], []),
    ],
    "lorim": SHELL_PADS + [
        (TITLE, ["Space", "Escape", "F1", "F2", "Minus", "Equal"], ["@SPACE"]),
        (PLAY, directions_around("Enter") + ["KeyG", "KeyA", "KeyN", "Escape"], []),
    ],
    "skarn": SHELL_PADS + [
        (TITLE, ["Space", "Escape", "F1"], ["@SPACE"]),
        (PLAY, directions_around("KeyD") + ["Escape"], []),
    ],
}


def case_phone_layout(args, work):
    """On a phone held either way, with the pad shown at once: on every
    screen from the question to play the screen and every key lie inside
    the viewport and nothing overlaps; the screen takes the whole width
    (portrait) or the whole height (landscape); the pad shows the keys of
    the screen on view."""
    server, address = serve(args.pages)
    try:
        for orientation, (width, height) in PHONES.items():
            driver = open_browser(os.path.join(work, "profile_" + orientation))
            try:
                emulate_phone(driver, width, height)
                for program, screens in PHONE_SCREENS.items():
                    driver.get(address + program + ".html")
                    for kind, codes, keys in screens:
                        what = "%s %s, screen kind %d" % (program, orientation, kind)
                        wait_for_kind(driver, kind, what)
                        layout = driver.execute_script(LAYOUT)
                        faults = layout_faults(layout)
                        if faults:
                            raise Failure("%s: %s" % (what, "; ".join(faults)))
                        if pad_codes(layout) != codes:
                            raise Failure("%s: the pad shows %s, not %s" % (what, pad_codes(layout), codes))
                        _, (x, y, w, h) = layout["parts"][0]
                        full = w if orientation == "portrait" else h
                        if abs(full - (width if orientation == "portrait" else height)) > 1:
                            raise Failure("%s: the screen is %.0f x %.0f in %d x %d" % (what, w, h, width, height))
                        if kind == PLAY and program == "kelda":
                            print("%s %dx%d: the screen %.0f x %.0f px, %.0f %% of the viewport, none of it covered"
                                  % (orientation, width, height, w, h, 100 * w * h / (width * height)))
                        if keys:
                            send(driver, keys_of(keys))
            finally:
                driver.quit()
    finally:
        server.shutdown()


def machine_point(driver, x, y):
    """The page's CSS pixel at the middle of the machine's pixel (x, y)."""
    return driver.execute_script("""
        const s = document.getElementById('screen'), r = s.getBoundingClientRect();
        return [r.left + (arguments[0] + 0.5) * r.width / s.width, r.top + (arguments[1] + 0.5) * r.height / s.height];
        """, x, y)


def touch(driver, kind, points):
    """Fingers (id, (x, y)) put down (touchStart: those down now) or lifted
    (touchEnd: those lifted)."""
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
        "type": kind, "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in points]})


# kelda's 8 x 8 board in 640 x 350: squares of 48 x 38 pixels from the top
# left. D6, the square above the cursor at the start, is (4, 3) from there.
KELDA_SQUARE_W, KELDA_SQUARE_H = 48, 38


def square_middle(column, row):
    return ((column - 1) * KELDA_SQUARE_W + KELDA_SQUARE_W // 2, (row - 1) * KELDA_SQUARE_H + KELDA_SQUARE_H // 2)


# What reached the mouse driver, as PcPage.test.pointer has it.
MOVE, PRESS, RELEASE = 0, 1, 2
LEFT, RIGHT = 0, 1


def taken_pointer(driver, count, what):
    return wait_for(what, lambda: len(page_state(driver)["pointer"]) >= count and page_state(driver)["pointer"])


def case_pointer(args, work):
    """A finger on a phone in either orientation, and the mouse on a desktop
    in whole pixels: each press, drag and release reaches the mouse driver
    at the machine's pixel under it; a second finger, or the mouse's right
    button, is the second button; a tap or click on kelda's D6 plays it, as
    the same click in the headless runner does."""
    d6 = square_middle(4, 3)
    stages = KELDA_GAME[:3] + [stage([], "click %d %d\nwait 100\n" % d6)]
    expected = headless_snapshots(args.bin, "kelda", stages, work)
    server, address = serve(args.pages)

    def at_board(driver):
        driver.get(address + "kelda.html")
        wait_for_kind(driver, QUESTION, "the question")
        send(driver, ["v", keys_of(["@SPACE"])[0]])
        wait_for_kind(driver, TITLE, "the title")
        send(driver, keys_of(["@SPACE"]))
        wait_for_screen(driver, expected[2], what="the board")

    try:
        for orientation, (width, height) in PHONES.items():
            driver = open_browser(os.path.join(work, "profile_" + orientation))
            try:
                emulate_phone(driver, width, height)
                at_board(driver)
                # Off the board, so that the game takes none of them.
                for point in [(639, 0), (620, 330), (400, 310)]:
                    spot = machine_point(driver, *point)
                    second = machine_point(driver, 600, 300)
                    driver.execute_script("PcPage.test.pointer = []")
                    touch(driver, "touchStart", [(0, spot)])
                    touch(driver, "touchStart", [(0, spot), (1, second)])
                    touch(driver, "touchEnd", [(1, second)])
                    touch(driver, "touchEnd", [(0, spot)])
                    taken = taken_pointer(driver, 4, "the taps")
                    want = [list(point) + step for step in ([PRESS, LEFT], [PRESS, RIGHT], [RELEASE, RIGHT], [RELEASE, LEFT])]
                    if taken != want:
                        raise Failure("%s: a tap at %s with a second finger reached the driver as %s"
                                      % (orientation, point, taken))
                wait_for_screen(driver, expected[2], what="the board after taps beside it")
                spot = machine_point(driver, *d6)
                touch(driver, "touchStart", [(0, spot)])
                touch(driver, "touchEnd", [(0, spot)])
                wait_for_screen(driver, expected[3], what="%s: D6 played by a tap" % orientation)
            finally:
                driver.quit()
        driver = open_browser(os.path.join(work, "profile_desktop"), "1400,1000")
        try:
            at_board(driver)
            driver.execute_script("document.getElementById('whole').click()")
            from selenium.webdriver.common.actions.action_builder import ActionBuilder

            driver.execute_script("PcPage.test.pointer = []")
            def page_point(x, y):
                return [round(v) for v in machine_point(driver, x, y)]

            actions = ActionBuilder(driver)
            actions.pointer_action.move_to_location(*page_point(500, 100)).pointer_down()
            actions.pointer_action.move_to_location(*page_point(520, 130)).pointer_up()
            actions.pointer_action.move_to_location(*page_point(560, 200)).context_click()
            actions.perform()
            taken = taken_pointer(driver, 5, "the drag and the right click")
            want = [[500, 100, PRESS, LEFT], [520, 130, MOVE, LEFT], [520, 130, RELEASE, LEFT],
                    [560, 200, PRESS, RIGHT], [560, 200, RELEASE, RIGHT]]
            if taken != want:
                raise Failure("a drag and a right click reached the driver as %s" % taken)
            click_at(driver, *machine_point(driver, *d6))
            wait_for_screen(driver, expected[3], what="the desktop: D6 played by a click in whole pixels")
        finally:
            driver.quit()
    finally:
        server.shutdown()


def click_at(driver, x, y):
    """A click of the mouse's first button at the page's CSS pixel (x, y)."""
    from selenium.webdriver.common.actions.action_builder import ActionBuilder

    actions = ActionBuilder(driver)
    actions.pointer_action.move_to_location(round(x), round(y)).click()
    actions.perform()


# A gamepad for navigator.getGamepads: each poll takes the next of the
# states given (the last stays), so that a button is down for exactly the
# polls the test says, however slow the machine.
FAKE_GAMEPAD = """
const states = arguments[0];
const pad = (state) => ({
    id: 'test pad', index: 0, connected: true, mapping: 'standard', axes: state.axes || [0, 0, 0, 0],
    buttons: Array.from({length: 17}, (_, i) => ({pressed: (state.buttons || []).includes(i), value: 0})),
});
window.gamepadPolls = 0;
navigator.getGamepads = () => {
    const state = states[Math.min(window.gamepadPolls++, states.length - 1)];
    return state === null ? [null] : [pad(state)];
};
window.dispatchEvent(new Event('gamepadconnected'));
"""


def case_gamepad(args, work):
    """A gamepad (the standard mapping) on kelda's board: the stick pushed
    up and A, then the D-pad up and right, each let go before a key
    repeats: the cursor moves as the keypad's 8 and 9 move it and A places
    the piece as Enter does; Back leaves for the title as ESC does.
    Unplugged, the page stops polling it."""
    stages = KELDA_GAME[:3] + [
        stage([], "type 8\nkey Enter\nwait 100\n"),
        stage([], "type 9\n"),
        stage([], "key Esc\n"),
    ]
    expected = headless_snapshots(args.bin, "kelda", stages, work)
    server, address = serve(args.pages)
    driver = open_browser(os.path.join(work, "profile"))
    try:
        driver.get(address + "kelda.html")
        send(driver, ["v", keys_of(["@SPACE"])[0]])
        wait_for_kind(driver, TITLE, "the title")
        send(driver, keys_of(["@SPACE"]))
        wait_for_screen(driver, expected[2], what="the board")
        idle, up, up_right, a, back = {}, {"axes": [0.1, -0.9]}, {"buttons": [12, 15]}, {"buttons": [0]}, {"buttons": [8]}
        driver.execute_script(FAKE_GAMEPAD, [idle, up, up, idle, a, idle])
        wait_for_screen(driver, expected[3], what="the stick up and A")
        driver.execute_script(FAKE_GAMEPAD, [idle, up_right, idle])
        wait_for_screen(driver, expected[4], what="the D-pad up and right")
        driver.execute_script(FAKE_GAMEPAD, [idle, back, idle, None])
        wait_for_screen(driver, expected[5], area=KELDA_GAME[1]["area"], what="Back")
        polls = wait_for("the gamepad gone", lambda: driver.execute_script(
            "const n = window.gamepadPolls; return n >= 4 ? n : 0"))
        time.sleep(0.3)
        if driver.execute_script("return window.gamepadPolls") != polls:
            raise Failure("the page goes on polling a gamepad that is gone")
    finally:
        driver.quit()
        server.shutdown()


def screen_shot(driver):
    """The page's pixels under the screen (in device pixels), the canvas's
    own pixels, and the screen's box in device pixels: read while nothing on
    the screen changes. The text cursor, a box of the page's own over the
    canvas that blinks on its own timer, is hidden meanwhile."""
    driver.execute_script("document.getElementById('cursor').style.visibility = 'hidden'")
    try:
        return canvas_screen_shot(driver)
    finally:
        driver.execute_script("document.getElementById('cursor').style.visibility = ''")


def canvas_screen_shot(driver):
    while True:
        before = canvas_picture(driver)
        box = driver.execute_script("""
            const r = document.getElementById('screen').getBoundingClientRect();
            return [r.left, r.top, r.width, r.height, devicePixelRatio];""")
        ratio = box.pop()
        device = [v * ratio for v in box]
        # Layout keeps 1/64 of a CSS pixel: a box on whole device pixels
        # comes within that of them.
        clip = dict(zip(("x", "y", "width", "height"), [round(v) / ratio for v in device]), scale=1)
        shot = driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png", "clip": clip})
        if differences(canvas_picture(driver), before):
            continue
        return read_png(base64.b64decode(shot["data"])), before, device


def whole_pixel_faults(driver, tries=10):
    """What is wrong with the screen as whole device pixels per PC pixel.
    The page's picture follows the canvas a frame or so late: a change of
    the canvas just before a reading shows as a difference there, so a few
    readings are taken until one agrees."""
    for _ in range(tries):
        faults = whole_pixel_reading_faults(driver)
        if not faults:
            break
    return faults


def whole_pixel_reading_faults(driver):
    (sw, sh, shown), (cw, ch, canvas), (x, y, w, h) = screen_shot(driver)
    if any(abs(v - round(v)) > 0.05 for v in (x, y, w, h)):
        return ["the screen's box %s is not on whole device pixels" % [round(v, 2) for v in (x, y, w, h)]]
    columns, rows = round(w) / cw, round(h) / ch
    if columns != int(columns) or rows != int(rows) or (sw, sh) != (round(w), round(h)):
        return ["%d x %d shown as %d x %d" % (cw, ch, sw, sh)]
    wrong = [(px, py) for py in range(sh) for px in range(sw)
             if shown[py][px] != canvas[int(py // rows)][int(px // columns)]]
    return ["%d device pixels differ from their PC pixel, first %s" % (len(wrong), wrong[:3])] if wrong else []


def case_whole_pixels(args, work):
    """With "whole pixels" every PC pixel is the same whole number of
    device pixels across and down, on a desktop and on a phone of 3 device
    pixels a CSS pixel, and the page remembers the choice. Without it the
    screen fills the room at 4:3."""
    server, address = serve(args.pages)
    try:
        for where, size, phone in [("desktop", "1400,1000", None), ("phone", "390,844", PHONES["portrait"])]:
            driver = open_browser(os.path.join(work, "profile_" + where), size)
            try:
                if phone:
                    emulate_phone(driver, *phone)
                driver.get(address + "kelda.html")
                send(driver, ["v"])
                wait_for_kind(driver, CONTINUE, "the advertisement")
                stretched = driver.execute_script(
                    "const r = document.getElementById('screen').getBoundingClientRect(); return r.width * 3 - r.height * 4")
                if abs(stretched) > 1:
                    raise Failure("%s: the screen is not 4:3" % where)
                driver.find_element("id", "whole").click()
                faults = whole_pixel_faults(driver)
                open_page(driver, address + "kelda.html")
                send(driver, ["v"])
                wait_for_kind(driver, CONTINUE, "the advertisement after a reload")
                if driver.execute_script("return document.getElementById('whole').getAttribute('aria-pressed')") != "true":
                    faults.append("the page forgot the choice")
                send(driver, keys_of(["@SPACE"]))
                wait_for_kind(driver, TITLE, "the title")
                faults += whole_pixel_faults(driver)  # 640 x 350 after 640 x 400
                if faults:
                    raise Failure("%s: %s" % (where, "; ".join(faults)))
                print("%s: whole pixels: %s device pixels" % (where, driver.execute_script(
                    "const s = document.getElementById('screen'), r = s.getBoundingClientRect(); "
                    "return s.width + ' x ' + s.height + ' shown as ' + Math.round(r.width * devicePixelRatio) + "
                    "' x ' + Math.round(r.height * devicePixelRatio)")))
            finally:
                driver.quit()
    finally:
        server.shutdown()


def case_opening_explained(args, work):
    """The index and each page say what the game is and what the opening
    asks; "start at the title" types the opening's keys: the button on the
    page, and the index's link, reach the title as the keys do."""
    from selenium.webdriver.common.by import By

    titles = {}
    for program in ("kelda", "lorim"):
        os.makedirs(os.path.join(work, program))
        titles[program] = headless_snapshots(args.bin, program, [stage([], "type v\nkey Space\nwait 40\n")],
                                             os.path.join(work, program))[0]
    server, address = serve(args.pages)
    driver = open_browser(os.path.join(work, "profile"))
    try:
        driver.get(address + "index.html")
        text = driver.find_element(By.TAG_NAME, "body").text
        for needed in ("E or V", "SPACE", "Reversi", "five in a row", "Kiro"):
            if needed not in text:
                raise Failure("the index does not say %r" % needed)
        links = [a.get_attribute("href") for a in driver.find_elements(By.LINK_TEXT, "start at the title")]
        if [link.rsplit("/", 1)[1] for link in links] != ["kelda.html#title", "lorim.html#title", "skarn.html#title"]:
            raise Failure("the index's links to the titles are %s" % links)
        driver.get(address + "kelda.html")
        about = driver.find_element(By.ID, "about")
        if "E or V" not in about.text or "Reversi" not in about.text:
            raise Failure("kelda's page says %r" % about.text)
        wait_for_kind(driver, QUESTION, "the question")
        driver.find_element(By.ID, "to-title").click()
        wait_for_screen(driver, titles["kelda"], KELDA_GAME[1]["area"], what="kelda's title by the button")
        if about.is_displayed():
            raise Failure("the explanation stays at the title")
        driver.get(links[1])
        wait_for_screen(driver, titles["lorim"], KELDA_GAME[1]["area"], what="lorim's title from the index's link")
    finally:
        driver.quit()
        server.shutdown()


def apng_frames(data):
    """An animated PNG's plays (0: for ever) and frames, each as its delay
    (numerator, denominator) and its pixels' bytes (filter bytes left in)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("not a PNG")
    plays, frames, at = None, [], 8
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + size]
        if struct.unpack(">I", data[at + 8 + size:at + 12 + size])[0] != zlib.crc32(kind + body):
            raise Failure("a bad CRC in the PNG's %s" % kind)
        if kind == b"acTL":
            plays = struct.unpack(">II", body)[1]
        elif kind == b"fcTL":
            frames.append([struct.unpack(">HH", body[20:24]), b""])
        elif kind in (b"IDAT", b"fdAT"):
            frames[-1][1] += zlib.decompress(body if kind == b"IDAT" else body[4:])
        at += 12 + size
    return plays, [tuple(frame) for frame in frames]


def case_text_cursor(args, work):
    """The text screen's cursor, the page's box over the canvas: on kelda's
    notice it covers the two bottom lines of the cursor's cell and blinks as
    a VGA's does, an animated picture of the cell's foreground colour for
    8 / 70 s and nothing (the screen below) for as long, for ever; on the
    title, a graphics screen, it is hidden."""
    server, address = serve(args.pages)
    driver = open_browser(os.path.join(work, "profile"))
    try:
        driver.get(address + "kelda.html")
        wait_for_kind(driver, QUESTION, "the notice")
        width, height, rows = canvas_picture(driver)
        box = driver.execute_script(
            "const s = document.getElementById('screen').getBoundingClientRect(), "
            "b = document.getElementById('cursor').firstElementChild, r = b.getBoundingClientRect(); "
            "return [(r.left - s.left) / s.width, (r.top - s.top) / s.height, r.width / s.width, "
            "r.height / s.height, b.style.backgroundImage, document.getElementById('cursor').hidden]")
        left, top, across, down, picture, hidden = box
        faults = []
        column, line = round(left * 80), round(top * height)
        near = lambda value, whole: abs(value - whole) < 0.05  # the layout's fractions of a pixel
        if hidden or not near(left * 80, column) or not near(top * height, line) or line % 16 != 14 \
                or not near(across * 80, 1) or not near(down * height, 2):
            faults.append("the cursor is not the two bottom lines of a cell: %s" % box[:4])
        cell = [rows[y][x] for y in range(line - 14, line + 2) for x in range(column * 8, column * 8 + 8)]
        foreground = next((pixel for pixel in cell if pixel != cell[0]),
                          (0, 0, 0) if cell[0][:3] == (0xAA, 0xAA, 0xAA) else (0xAA, 0xAA, 0xAA))
        found = re.fullmatch(r'url\("data:image/png;base64,([^"]+)"\)', picture)
        if not found:
            raise Failure("the cursor's picture: %r" % picture[:80])
        plays, frames = apng_frames(base64.b64decode(found.group(1)))
        expected = [((8, 70), bytes([0, *foreground[:3], 255])), ((8, 70), bytes(5))]
        if plays != 0 or frames != expected:
            faults.append("the cursor blinks as %s, %s plays; expected %s for ever" % (frames, plays, expected))
        send(driver, keys_of(["v", "@SPACE"]))
        wait_for_kind(driver, TITLE, "the title")
        if not driver.execute_script("return document.getElementById('cursor').hidden"):
            faults.append("the cursor is shown on the title")
        if faults:
            raise Failure("; ".join(faults))
        print("the cursor at column %d, row %d in %s, blinking every 8 / 70 s" % (column, line // 16, foreground))
    finally:
        driver.quit()
        server.shutdown()


CASES = {
    "first_screen_kelda": lambda a, w: case_first_screen(a, w, "kelda"),
    "first_screen_lorim": lambda a, w: case_first_screen(a, w, "lorim"),
    "first_screen_skarn": lambda a, w: case_first_screen(a, w, "skarn"),
    "kelda_game": case_kelda_game,
    "lorim_cga_19": case_lorim_cga,
    "pad_taps": case_pad_taps,
    "missing_sprites": case_missing_sprites,
    "file_url": case_file_url,
    "jingle": case_jingle,
    "hidden_pause": case_hidden_pause,
    "idle_cpu": case_idle_cpu,
    "page_settings": case_page_settings,
    "without_wasm_or_audio": case_without_wasm_or_audio,
    "phone_layout": case_phone_layout,
    "pointer": case_pointer,
    "gamepad": case_gamepad,
    "whole_pixels": case_whole_pixels,
    "text_cursor": case_text_cursor,
    "opening_explained": case_opening_explained,
}


def case_arguments(doc):
    """The options every case takes, --pages and --bin."""
    parser = argparse.ArgumentParser(description=doc.split("\n")[0])
    parser.add_argument("--pages", required=True, help="the built pages (build/.../web)")
    parser.add_argument("--bin", required=True, help="the native programs, for the headless snapshots")
    return parser


def main():
    parser = case_arguments(__doc__)
    parser.add_argument("case", choices=sorted(CASES))
    return run_case(CASES, parser.parse_args())


def run_case(cases, args):
    """Runs cases[args.case](args, work) in a scratch folder of its own; the
    exit status."""
    if not have_browser():
        print("skipped: %s or %s is missing (tools/install-deps installs them)" % (CHROMIUM, CHROMEDRIVER))
        return SKIP
    try:
        import selenium  # noqa: F401
    except ImportError:
        print("skipped: python3-selenium is missing (tools/install-deps installs it)")
        return SKIP
    # The suite gives each build folder its own scratch folder.
    scratch = os.environ.get("TEST_TMPDIR") or None
    if scratch:
        os.makedirs(scratch, exist_ok=True)
    work = tempfile.mkdtemp(prefix="web_" + args.case + "_", dir=scratch)
    try:
        cases[args.case](args, work)
    except Failure as failure:
        print("FAILED:", failure)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
