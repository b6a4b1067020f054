#!/usr/bin/python3
"""The game pages as an app, in chromium as browser_test.py drives it: the
installability check, a reload with the server stopped, a new build taking
the place of the old one (and a half-deployed one refused), the pages with
storage blocked or full, and full screen asked for only at a gesture.

    app_test.py --pages DIR --bin DIR --stage DIR --cmake CMAKE CASE

--stage is the pages' staged files (the web build's site/), from which
site.cmake makes a second build of the pages. Exit status 0 passed, 1 failed,
77 skipped (no chromium or chromedriver).
"""

import json
import os
import shutil
import struct
import subprocess
import sys
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as bt  # noqa: E402
from browser_test import Failure  # noqa: E402

SITE_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "frontend", "web", "site.cmake")
PAGES = ["index.html"] + [game + ".html" for game in bt.GAMES]


class NoStoreHandler(bt.QuietHandler):
    """Nothing it serves goes into the browser's HTTP cache: what a page
    finds with the server stopped comes from the service worker's cache."""

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


def serve(folder):
    return bt.serve(folder, NoStoreHandler)


def stop(server):
    server.shutdown()
    server.server_close()


# What every cache of the origin holds: {cache: sorted file names}.
CACHES = """
const done = arguments[arguments.length - 1];
(async function () {
    const held = {};
    for (const key of await caches.keys()) {
        const cache = await caches.open(key);
        held[key] = (await cache.keys()).map(function (request) {
            return request.url.split("/").pop();
        }).sort();
    }
    return held;
})().then(done, function (error) { done("error: " + error); });
"""

# Asks for the pages' service worker to be updated and waits for the new
# one's install to end: "installed" (whole, waiting), "redundant" (refused),
# "activated", or "none" when the worker script did not change.
UPDATE = """
const done = arguments[arguments.length - 1];
(async function () {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    const worker = registration.installing || registration.waiting;
    if (!worker) {
        return "none";
    }
    while (worker.state === "installing") {
        await new Promise(function (changed) {
            worker.addEventListener("statechange", changed, { once: true });
        });
    }
    return worker.state;
})().then(done, function (error) { done("error: " + error); });
"""


def caches_held(driver):
    held = driver.execute_async_script(CACHES)
    if isinstance(held, str):
        raise Failure("reading the caches: " + held)
    return held


def version(pages):
    """The cache a build's service worker keeps its files in."""
    with open(os.path.join(pages, "sw.js")) as f:
        for line in f:
            if line.startswith("const version = "):
                return "pcgames-" + json.loads(line.split("=", 1)[1].strip().rstrip(";"))
    raise Failure("sw.js names no version")


def group_names(pages, page):
    return sorted(name for name, _ in bt.page_groups(pages)[page])


def wait_kept(driver, expected, what):
    """Waits for the caches to hold exactly expected ({cache: names})."""
    last = {}

    def held():
        last.clear()
        last.update(caches_held(driver))
        return last == expected

    try:
        bt.wait_for(what, held)
    except Failure:
        raise Failure("%s: the caches hold %s" % (what, {k: len(v) for k, v in last.items()}))


def play_kelda(driver, address, pictures, what):
    """Opens kelda and plays to its title: the first screen, then v and
    Space, each equal to the headless run's (a new game where the page
    offers to continue one)."""
    bt.open_page(driver, address + "kelda.html")
    stages = bt.FIRST_SCREENS["kelda"] + bt.KELDA_GAME[:2]
    for s, picture in zip(stages, pictures):
        if s["keys"]:
            bt.send(driver, bt.keys_of(s["keys"]))
        bt.wait_for_screen(driver, picture, s["area"], s["text_mode"], what)


def kelda_pictures(args, work):
    return bt.headless_snapshots(args.bin, "kelda", bt.FIRST_SCREENS["kelda"] + bt.KELDA_GAME[:2], work)


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("not a PNG")
    return struct.unpack(">II", data[16:24])


def fetched(address, name):
    with urllib.request.urlopen(address + name, timeout=10) as response:
        return response.read()


# ---- The cases


def case_installable(args, work):
    """Every page passes chromium's installability check; its manifest's
    icons, its favicon and touch icon and its link preview's picture are
    served, as PNGs of the sizes they claim."""
    server, address = serve(args.pages)
    driver = bt.open_browser(os.path.join(work, "profile"))
    head = """return Array.from(document.querySelectorAll(
        'link[rel=icon], link[rel=apple-touch-icon], meta[property="og:image"]'),
        function (e) { return [e.getAttribute('rel') || e.getAttribute('property'),
                               e.getAttribute('href') || e.getAttribute('content'), e.getAttribute('sizes')]; });"""
    try:
        for page in PAGES:
            driver.get(address + page)
            errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
            if errors:
                raise Failure("%s cannot be installed: %s" % (page, errors))
            manifest = driver.execute_cdp_cmd("Page.getAppManifest", {})
            if manifest.get("errors"):
                raise Failure("%s's manifest: %s" % (page, manifest["errors"]))
            data = json.loads(manifest["data"])
            if data.get("display") != "standalone" or data.get("start_url") != page:
                raise Failure("%s's manifest starts %r as %r" % (page, data.get("start_url"), data.get("display")))
            pictures = [(icon["src"], icon["sizes"]) for icon in data["icons"]]
            for kind, name, sizes in driver.execute_script(head):
                pictures.append((name, sizes or ("1280x960" if kind == "og:image" else "180x180")))
            for name, sizes in pictures:
                width, height = png_size(fetched(address, name))
                if "%dx%d" % (width, height) != sizes:
                    raise Failure("%s names %s as %s, it is %dx%d" % (page, name, sizes, width, height))
    finally:
        driver.quit()
        stop(server)


def case_offline_reload(args, work):
    """After one visit the page's files are kept, and only they; with the
    server stopped, kelda reloads and plays, and the index opens."""
    pictures = kelda_pictures(args, work)
    server, address = serve(args.pages)
    driver = bt.open_browser(os.path.join(work, "profile"))
    try:
        play_kelda(driver, address, pictures, "kelda online")
        wait_kept(driver, {version(args.pages): group_names(args.pages, "kelda.html")}, "kelda's files kept")
        stop(server)
        play_kelda(driver, address, pictures, "kelda with the server stopped")
        print("first frame with the server stopped: %.0f ms" % bt.page_state(driver)["firstFrameMs"])
        driver.get(address + "index.html")
        shown = driver.execute_script(
            "return Array.from(document.images, function (i) { return i.complete && i.naturalWidth > 0; })")
        if not shown or not all(shown):
            raise Failure("offline, the index shows its pictures %s" % shown)
    finally:
        driver.quit()


def make_build(args, work, name):
    """A second build of the pages: the staged files with a changed style."""
    stage = os.path.join(work, name + "-stage")
    shutil.copytree(args.stage, stage)
    with open(os.path.join(stage, "page.css"), "a") as f:
        f.write("/* another build */\n")
    out = os.path.join(work, name)
    subprocess.run([args.cmake, "-DSTAGE=" + stage, "-DOUT=" + out, "-P", SITE_SCRIPT],
                   check=True, stdout=subprocess.DEVNULL)
    return out


def deploy(site, folder):
    """Puts folder's files in place of what site serves (None: nothing)."""
    for name in os.listdir(site):
        os.remove(os.path.join(site, name))
    if folder:
        for name in os.listdir(folder):
            shutil.copy(os.path.join(folder, name), site)


def stylesheet(driver):
    return driver.execute_script("return document.querySelector('link[rel=stylesheet]').getAttribute('href')")


def case_new_build(args, work):
    """A new build replaces the old cache whole: a half-deployed one (a file
    missing, or the page of the other build) is refused and the old build
    plays on; a whole one is kept beside the old, takes over once no page of
    the old one is open, and the old cache goes."""
    pictures = kelda_pictures(args, work)
    old = args.pages
    new = make_build(args, work, "new")
    old_cache, new_cache = version(old), version(new)
    old_files, new_files = group_names(old, "kelda.html"), group_names(new, "kelda.html")
    if old_cache == new_cache or old_files == new_files:
        raise Failure("the second build has the same version or files")
    site = os.path.join(work, "site")
    os.makedirs(site)
    deploy(site, old)
    server, address = serve(site)
    driver = bt.open_browser(os.path.join(work, "profile"))
    try:
        play_kelda(driver, address, pictures, "the old build")
        wait_kept(driver, {old_cache: old_files}, "the old build kept")

        wasm = bt.served_name(new, "kelda.html", "kelda.wasm")
        halves = [
            ("the new build without its program's wasm", lambda folder: os.remove(os.path.join(folder, wasm))),
            ("the new build's worker with the old build's page",
             lambda folder: shutil.copy(os.path.join(old, "kelda.html"), folder)),
        ]
        for what, cut in halves:
            half = os.path.join(work, "half")
            shutil.copytree(new, half)
            cut(half)
            deploy(site, half)
            shutil.rmtree(half)
            state = driver.execute_async_script(UPDATE)
            if state != "redundant":
                raise Failure("%s: its worker ended %r" % (what, state))
            wait_kept(driver, {old_cache: old_files}, what + ", the caches")
            deploy(site, None)
            play_kelda(driver, address, pictures, what + ", the old build from its cache")

        deploy(site, new)
        state = driver.execute_async_script(UPDATE)
        if state != "installed":
            raise Failure("the new build's worker ended %r" % state)
        wait_kept(driver, {old_cache: old_files, new_cache: new_files}, "the new build kept beside the old")
        new_style = bt.served_name(new, "kelda.html", "page.css")
        if stylesheet(driver) == new_style:
            raise Failure("the new build took over while a page of the old one was open")

        def reopened():
            # The old build's last page closes; the page opened again is
            # the new build's once it has taken over.
            driver.get("about:blank")
            driver.get(address + "kelda.html")
            return stylesheet(driver) == new_style

        bt.wait_for("the new build's page", reopened)
        wait_kept(driver, {new_cache: new_files}, "the old cache deleted")
        deploy(site, None)
        play_kelda(driver, address, pictures, "the new build from its cache")
        if stylesheet(driver) != new_style:
            raise Failure("with the server empty, the page is not the new build's")
    finally:
        driver.quit()
        stop(server)


# Fills the origin's storage until not even one more character fits.
FILL_STORAGE = """
let size = 1 << 20, count = 0;
while (size >= 1) {
    try {
        localStorage.setItem("fill" + count, "x".repeat(size));
        count++;
    } catch (e) {
        size = Math.floor(size / 2);
    }
}
return count;
"""


def case_storage(args, work):
    """With storage working, blocked (the browser blocks sites' data, as in
    many private windows) or full, the page says which (PcStorage.works),
    plays, and keeps the sound's choice for as long as it is open; where
    storage keeps nothing it says that resume is off."""
    pictures = kelda_pictures(args, work)
    server, address = serve(args.pages)
    blocked = {"profile.default_content_setting_values.cookies": 2}
    cases = [("working", None, False, True), ("blocked", blocked, False, False), ("full", None, True, False)]
    try:
        for what, prefs, fill, works in cases:
            driver = bt.open_browser(os.path.join(work, "profile-" + what), console=True, prefs=prefs)
            try:
                if fill:
                    driver.get(address + "index.html")
                    driver.execute_script(FILL_STORAGE)
                play_kelda(driver, address, pictures, "kelda with storage " + what)
                if driver.execute_script("return PcStorage.works()") != works:
                    raise Failure("with storage %s, the page says it works: %s" % (what, not works))
                notice = bt.driver_text(driver, "notice")
                if ("Resume is off" in notice) == works:
                    raise Failure("with storage %s, the page says %r" % (what, notice))
                bt.send(driver, [bt.keys_of(["@F12"])[0]])
                if driver.execute_script("return document.getElementById('mute').textContent") != "sound off":
                    raise Failure("with storage %s, F12 did not mute" % what)
                errors = [m for m in driver.get_log("browser") if m["level"] == "SEVERE"]
                if errors:
                    raise Failure("with storage %s, the console says %s" % (what, errors))
            finally:
                driver.quit()
    finally:
        stop(server)


def case_fullscreen_at_gesture(args, work):
    """A page reloaded with full screen remembered asks for it at the first
    gesture, not before: Shift and Alt pressed alone are none, and nothing
    reaches the console. Each gesture fills the screen: a letter, Alt+Enter,
    a click on the screen, a click on the full screen button."""
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys

    server, address = serve(args.pages)
    driver = bt.open_browser(os.path.join(work, "profile"), console=True)
    full = "return document.fullscreenElement !== null"
    gestures = [
        ("a letter", lambda: bt.send(driver, ["v"])),
        ("Alt+Enter", lambda: ActionChains(driver).key_down(Keys.ALT).send_keys(Keys.ENTER).key_up(Keys.ALT).perform()),
        ("a click on the screen", lambda: driver.find_element(By.ID, "screen").click()),
        ("the full screen button", lambda: driver.find_element(By.ID, "fullscreen").click()),
    ]
    try:
        driver.get(address + "kelda.html")
        bt.wait_for("the program to start", lambda: bt.page_state(driver)["frames"] > 0)
        ActionChains(driver).key_down(Keys.ALT).send_keys(Keys.ENTER).key_up(Keys.ALT).perform()
        bt.wait_for("full screen", lambda: driver.execute_script(full))
        driver.get_log("browser")
        for what, gesture in gestures:
            # The letter before went to the game: a page that kept a game
            # offers to continue it, by a click, which is a gesture.
            driver.execute_script("localStorage.removeItem('pcgames.kelda.record')")
            driver.get(address + "kelda.html")
            bt.wait_for("the program to start", lambda: bt.page_state(driver)["frames"] > 0)
            ActionChains(driver).key_down(Keys.SHIFT).key_up(Keys.SHIFT).key_down(Keys.ALT).key_up(Keys.ALT).perform()
            time.sleep(0.5)
            if driver.execute_script(full):
                raise Failure("Shift or Alt alone filled the screen")
            gesture()
            bt.wait_for("full screen at " + what, lambda: driver.execute_script(full))
            time.sleep(0.5)
            messages = [m["message"] for m in driver.get_log("browser") if m["level"] in ("WARNING", "SEVERE")]
            if messages:
                raise Failure("reloaded, then Shift, Alt and %s: the console says %s" % (what, messages))
    finally:
        driver.quit()
        stop(server)


CASES = {
    "installable": case_installable,
    "offline_reload": case_offline_reload,
    "new_build": case_new_build,
    "storage": case_storage,
    "fullscreen_at_gesture": case_fullscreen_at_gesture,
}


def main():
    parser = bt.case_arguments(__doc__)
    parser.add_argument("--stage", required=True, help="the pages' staged files (build/.../web-build/site)")
    parser.add_argument("--cmake", default="cmake", help="cmake, to run site.cmake")
    parser.add_argument("case", choices=sorted(CASES))
    return bt.run_case(CASES, parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
