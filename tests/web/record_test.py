#!/usr/bin/python3
"""The game kept, shared and played back, in headless chromium as
browser_test.py runs the pages: a game continued after its page closed, a
shared link played as a film and taken over, a saved record replayed by the
headless runner, and the links and files that cannot be played.

    record_test.py --pages DIR --bin DIR CASE

Exit status 0 passed, 1 failed, 77 skipped (no chromium or chromedriver).
"""

import base64
import os
import subprocess
import sys
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as bt  # noqa: E402
from browser_test import Failure  # noqa: E402

STEADY_SECONDS = 1.0  # the screen and the ticks of a paused page stand this long


def keys(*names):
    return bt.keys_of(list(names))


text_of = bt.driver_text


def start_page(driver, url):
    driver.get(url)
    bt.wait_for("the program to start", lambda: bt.page_state(driver)["frames"] > 0)


def play(driver, steps):
    """Each step: keys sent, then seconds waited."""
    for names, seconds in steps:
        if names:
            bt.send(driver, keys(*names))
        time.sleep(seconds)


def steady_picture(driver):
    """The canvas once it and the program's ticks stand still (a hidden page
    pauses the game; a computer's move under way finishes first)."""
    last = None
    since = time.monotonic()
    deadline = since + bt.SCREEN_TIMEOUT
    while True:
        now = (bt.canvas_picture(driver), bt.page_state(driver)["ticks"])
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= STEADY_SECONDS:
            return now[0]
        if time.monotonic() > deadline:
            raise Failure("the hidden page never stood still")
        time.sleep(0.1)


def headless_picture(args, work, program, record, name):
    """The screen where the headless runner's replay of record ends."""
    script = os.path.join(work, name + ".keys")
    with open(script, "w") as out:
        out.write(record + "snap " + name + "\n")
    subprocess.run([os.path.join(args.bin, program), "--script", script, "--snap-dir", work], check=True,
                   timeout=300, stdout=subprocess.DEVNULL)
    with open(os.path.join(work, name + ".png"), "rb") as f:
        return bt.read_png(f.read())


def record_of_link(link):
    """The record a shared link holds: #GAME.rVERSION.DATA, DATA deflated
    and in base64url."""
    data = link.split("#", 1)[1].split(".", 2)[2]
    return zlib.decompress(base64.urlsafe_b64decode(data + "=" * (-len(data) % 4)), -15).decode()


def link_for(program, record, version=1):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    data = packer.compress(record.encode()) + packer.flush()
    return "#%s.r%d.%s" % (program, version, base64.urlsafe_b64encode(data).decode().rstrip("="))


def no_console_messages(driver, levels):
    messages = [m for m in driver.get_log("browser") if m["level"] in levels]
    if messages:
        raise Failure("the console says %s" % messages)


def click(driver, element_id):
    driver.find_element("id", element_id).click()


def share_link(driver):
    click(driver, "game")
    click(driver, "share")
    return bt.wait_for("the shared link", lambda: driver.execute_script(
        "const box = document.getElementById('link'); return box.offsetParent !== null && box.value"))


# ---- Continue where you left off

# Each game to a screen that its own time made: kelda after auto-play (F3),
# lorim after a reply that chose at random between equal points, skarn in
# the middle of a level, the mines falling.
RESUMED = {
    "kelda": [(["v"], 0.5), (["@SPACE"], 1), (["@SPACE"], 1), (["@F3"], 6)],
    "lorim": [(["e"], 0.5), (["@SPACE"], 1), (["@SPACE"], 1), (["@ENTER"], 1.5), (["@ARROW_LEFT", "@ENTER"], 2)],
    "skarn": [(["e"], 0.5), (["@SPACE"], 1), (["@SPACE"], 1.5), (["6", "6", "2"], 1), (["4"], 1.5)],
}


def case_resume(args, work, program):
    """Closed mid-game (a closing page is hidden first, which pauses the
    game), the page reopens with the offer to continue; continuing replays
    the record and shows the screen at closing, byte for byte, and the game
    takes keys again, as the headless replay of the record says."""
    server, address = bt.serve(args.pages)
    driver = bt.open_browser(os.path.join(work, "profile"), console=True)
    try:
        start_page(driver, address + program + ".html")
        play(driver, RESUMED[program])
        driver.execute_script(bt.SET_HIDDEN, True)
        closing = steady_picture(driver)
        driver.get("about:blank")
        driver.get(address + program + ".html")
        bt.wait_for("the offer to continue", lambda: text_of(driver, "offer"))
        if bt.page_state(driver)["frames"] != 0:
            raise Failure("the program drew before the player chose")
        # Continued hidden, the game stands still where the replay hands it
        # over, as it stood at closing.
        driver.execute_script(bt.SET_HIDDEN, True)
        click(driver, "continue")
        bt.wait_for("the game to go on live", lambda: driver.execute_script("return PcRecords.accepting()"))
        bt.wait_for_screen(driver, closing, what=program + " continued")
        if bt.page_state(driver)["framesWhenLive"] != 0:
            raise Failure("the replay drew %d frames" % bt.page_state(driver)["framesWhenLive"])
        driver.execute_script(bt.SET_HIDDEN, False)
        bt.send(driver, keys("@ESCAPE"))
        time.sleep(1.5)
        driver.execute_script(bt.SET_HIDDEN, True)
        after = steady_picture(driver)
        record = driver.execute_script("return PcRecords.text()")
        expected = headless_picture(args, work, program, record, "after")
        if bt.differences(after, expected):
            raise Failure("continued, then Esc: the headless replay of the record shows another screen")
        no_console_messages(driver, ("WARNING", "SEVERE"))
    finally:
        driver.quit()
        server.shutdown()


def case_resume_choices(args, work):
    """A game that ended drops its record, "new game" at the offer starts
    afresh, and a page closed before any key has nothing to offer."""
    server, address = bt.serve(args.pages)
    driver = bt.open_browser(os.path.join(work, "profile"))
    first = bt.headless_snapshots(args.bin, "kelda", bt.FIRST_SCREENS["kelda"], work)[0]
    try:
        start_page(driver, address + "kelda.html")
        driver.get(address + "kelda.html")
        start_page(driver, address + "kelda.html")  # nothing to offer: it starts
        play(driver, [(["v"], 0.5), (["@SPACE"], 1)])
        driver.get(address + "kelda.html")
        bt.wait_for("the offer", lambda: text_of(driver, "offer"))
        click(driver, "offer-new")
        bt.wait_for_screen(driver, first, text_mode=True, what="the new game's first screen")
        if driver.execute_script("return PcRecords.text()").count("\nat ") > 2:
            raise Failure("the new game's record holds the old one's keys")
        # Leaving: the title's Esc, the notices again, the order form's Esc
        # ends the program, and its record goes.
        play(driver, [(["v"], 1.5), (["@SPACE"], 1.5), (["@ESCAPE"], 1.5)])
        for _ in range(4):
            if bt.page_state(driver)["screen"] == bt.FORM:
                break
            play(driver, [(["@SPACE"], 1.5)])
        play(driver, [(["@ESCAPE"], 0.5)])
        bt.wait_for("the end", lambda: bt.page_state(driver)["ended"])
        if driver.execute_script("return localStorage.getItem('pcgames.kelda.record')") is not None:
            raise Failure("the ended game's record is still stored")
        driver.get(address + "kelda.html")
        start_page(driver, address + "kelda.html")
        if text_of(driver, "offer"):
            raise Failure("an ended game is offered")
    finally:
        driver.quit()
        server.shutdown()


def case_two_tabs(args, work):
    """The same game played in two tabs: the tab that writes last keeps the
    record, the other says that resume is off and leaves it alone, so the
    game continued later is the one that kept it."""
    server, address = bt.serve(args.pages)
    driver = bt.open_browser(os.path.join(work, "profile"))
    try:
        start_page(driver, address + "kelda.html")
        play(driver, [(["v"], 1)])
        first = driver.current_window_handle
        driver.switch_to.new_window("tab")
        driver.get(address + "kelda.html")
        bt.wait_for("the offer", lambda: text_of(driver, "offer"))
        click(driver, "offer-new")
        play(driver, [(["e"], 1.5), (["@SPACE"], 1.5)])
        driver.execute_script(bt.SET_HIDDEN, True)
        kept = steady_picture(driver)
        second = driver.current_window_handle
        driver.switch_to.window(first)
        if "another tab" not in text_of(driver, "notice"):
            raise Failure("the first tab says %r" % text_of(driver, "notice"))
        play(driver, [(["@SPACE"], 1)])  # not kept: the second tab's record stays whole
        driver.switch_to.window(second)
        driver.close()
        driver.switch_to.window(first)
        driver.get(address + "kelda.html")
        bt.wait_for("the offer", lambda: text_of(driver, "offer"))
        driver.execute_script(bt.SET_HIDDEN, True)
        click(driver, "continue")
        bt.wait_for_screen(driver, kept, what="the game of the tab that kept it")
    finally:
        driver.quit()
        server.shutdown()


# ---- Share

def case_shared_link(args, work):
    """The link "share this game" gives plays the game back as a film to the
    screen of the headless replay of the record it holds; winding back and
    forth shows the screen of the record up to there; "take over" goes on
    live, and the record then replays headless to the page's screen."""
    server, address = bt.serve(args.pages)
    driver = bt.open_browser(os.path.join(work, "profile"), console=True)
    try:
        start_page(driver, address + "kelda.html")
        play(driver, [(["v"], 0.5), (["@SPACE"], 1), (["@SPACE"], 1), (["@ARROW_UP", "@ENTER"], 2),
                      (["@F2"], 2), (["@F2"], 2)])
        link = share_link(driver)
        record = record_of_link(link)
        if not link.startswith(address + "kelda.html#kelda.r1."):
            raise Failure("the link is %s" % link[:80])
        end = headless_picture(args, work, "kelda", record, "end")
        # A key of the middle: the film stands there as the replay cut
        # just before it.
        timed = [line for line in record.splitlines() if line.startswith("at ") and " key " in line]
        middle = int(timed[len(timed) // 2].split()[1])
        cut = "".join(line + "\n" for line in record.splitlines()
                      if not line.startswith("at ") or int(line.split()[1]) < middle)
        halfway = headless_picture(args, work, "kelda", cut + "at %d closed\n" % middle, "middle")

        driver.get("about:blank")
        driver.get(link)
        bt.wait_for("the film", lambda: driver.find_element("id", "film").is_displayed())
        click(driver, "film-play")  # paused: it stands at the start
        place = "return document.getElementById('film-at').value"
        paused_at = driver.execute_script(place)
        time.sleep(1)
        if driver.execute_script(place) != paused_at:
            raise Failure("the paused film went on from %s to %s" % (paused_at, driver.execute_script(place)))
        # Paused, wound on to the middle, to the end, back to the middle (the
        # program starts again and replays to there); then played to the end
        # as fast as it goes.
        length = int(float(driver.execute_script("return document.getElementById('film-at').max")))
        for to, picture, what in [(middle, halfway, "on to its middle"), (length, end, "on to its end"),
                                  (middle, halfway, "back to its middle")]:
            driver.execute_script(
                "const s = document.getElementById('film-at'); s.value = arguments[0];"
                "s.dispatchEvent(new Event('change'));", to)
            bt.wait_for_screen(driver, picture, what="the film wound " + what)
        driver.execute_script("document.querySelector('#film .speed[data-speed=\"0\"]').click()")
        click(driver, "film-play")
        bt.wait_for_screen(driver, end, what="the film played to its end")
        bt.wait_for("the film's end", lambda: text_of(driver, "film-play") == "again")
        click(driver, "take-over")
        bt.wait_for("the game to go on live", lambda: driver.execute_script("return PcRecords.accepting()"))
        if "#" in driver.current_url:
            raise Failure("taken over, the address still holds the film: %s" % driver.current_url[:80])
        play(driver, [(["@F2"], 2)])
        taken = driver.execute_script("return PcRecords.text()")
        expected = headless_picture(args, work, "kelda", taken, "taken")
        bt.wait_for_screen(driver, expected, what="the game taken over, after F2")
        no_console_messages(driver, ("WARNING", "SEVERE"))
    finally:
        driver.quit()
        server.shutdown()


def case_saved_record(args, work):
    """"save record" downloads the game as a key script that `lorim --script`
    replays to the page's screen (a reply chosen at random among them)."""
    downloads = os.path.join(work, "downloads")
    os.makedirs(downloads)
    server, address = bt.serve(args.pages)
    driver = bt.open_browser(os.path.join(work, "profile"),
                             prefs={"download.default_directory": downloads, "download.prompt_for_download": False})
    try:
        start_page(driver, address + "lorim.html")
        play(driver, [(["e"], 0.5), (["@SPACE"], 1), (["@SPACE"], 1), (["@ENTER"], 1.5),
                      (["@ARROW_UP", "@ENTER"], 2)])
        # Hidden, the game stands still once the computer's reply is made,
        # so the record saved ends at the screen shown.
        driver.execute_script(bt.SET_HIDDEN, True)
        shown = steady_picture(driver)
        click(driver, "game")
        click(driver, "save")
        saved = bt.wait_for("the download", lambda: [f for f in os.listdir(downloads) if f.endswith(".keys")])
        with open(os.path.join(downloads, saved[0])) as f:
            record = f.read()
        if not saved[0].startswith("lorim-") or not record.startswith("# keys typed in lorim"):
            raise Failure("saved %s: %r" % (saved[0], record[:60]))
        replayed = headless_picture(args, work, "lorim", record, "saved")
        if bt.differences(shown, replayed):
            raise Failure("the saved record replays to another screen: %s" % bt.differences(shown, replayed)[:3])
        # The same file opened in the page plays there as a film.
        driver.get(address + "lorim.html")
        click(driver, "offer-new")
        driver.find_element("id", "open").send_keys(os.path.join(downloads, saved[0]))
        bt.wait_for("the film", lambda: driver.find_element("id", "film").is_displayed())
        driver.execute_script("document.querySelector('#film .speed[data-speed=\"0\"]').click()")
        bt.wait_for_screen(driver, replayed, what="the record opened in the page")
    finally:
        driver.quit()
        server.shutdown()


# ---- Bad input

LORIM_RECORD = "# keys typed in lorim, for lorim --script\nstart-ticks 0\nclock live\nat 3072 type e\n"
KELDA_RECORD = "# keys typed in kelda, for kelda --script\nstart-ticks 0\nclock live\nat 3072 type v\n"

# A link's ending, and what the page says of it.
BAD_LINKS = [
    ("#kelda.r1.AAAAsomething", "cannot be read"),
    ("#chapter-2", "not a game of these pages"),
    (link_for("lorim", LORIM_RECORD), "holds a game of lorim"),
    (link_for("kelda", KELDA_RECORD, version=2), "newer version"),
    (link_for("kelda", KELDA_RECORD + "at 5000 jump\n"), "cannot be played: line 5"),
    (link_for("kelda", KELDA_RECORD + "at 1000 type x\n"), "cannot be played: line 5"),
]


def case_bad_links(args, work):
    """Each link that cannot be played says so in one line, and the game
    starts as usual at its first screen, taking keys; pasted over the page
    on view, a bad link leaves the game going and a good one plays."""
    first = bt.headless_snapshots(args.bin, "kelda", bt.FIRST_SCREENS["kelda"], work)[0]
    server, address = bt.serve(args.pages)
    driver = bt.open_browser(os.path.join(work, "profile"), console=True)
    try:
        for ending, says in BAD_LINKS:
            driver.get("about:blank")
            start_page(driver, address + "kelda.html" + ending)
            notice = bt.wait_for("the notice", lambda: text_of(driver, "notice"))
            if says not in notice or "\n" in notice:
                raise Failure("for %s the page says %r" % (ending[:30], notice))
            bt.wait_for_screen(driver, first, text_mode=True, what="the first screen after " + ending[:30])
            if not driver.execute_script("return PcRecords.accepting()"):
                raise Failure("after %s the game takes no keys" % ending[:30])
            other = driver.execute_script("const a = document.querySelector('#notice a'); return a && a.href")
            if ("game of lorim" in says) != bool(other and other.startswith(address + "lorim.html#lorim.r1.")):
                raise Failure("for %s the notice points to %r" % (ending[:30], other))
        # Pasted over the address of the page on view, a link changes only
        # the fragment: a bad one leaves the game as it is, a good one plays.
        driver.execute_script("location.hash = arguments[0]", BAD_LINKS[0][0])
        bt.wait_for("the notice of the pasted link", lambda: "The game goes on." in text_of(driver, "notice"))
        if not driver.execute_script("return PcRecords.accepting()"):
            raise Failure("after a bad link pasted the game takes no keys")
        driver.execute_script("location.hash = arguments[0]", link_for("kelda", KELDA_RECORD))
        bt.wait_for("the pasted link's film", lambda: driver.find_element("id", "film").is_displayed())
        no_console_messages(driver, ("SEVERE",))
    finally:
        driver.quit()
        server.shutdown()


# A file opened in the page, and what the page says of it.
BAD_FILES = [
    ("picture.keys", b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", "cannot be played: line 1"),
    ("lorim.keys", LORIM_RECORD.encode(), "is a game of lorim"),
    ("long.keys", b"wait 1\n" * (4 * 1024 * 1024 // 7 + 1), "larger than a key script may be"),
]


def case_bad_files(args, work):
    """A file that cannot be played, opened during a game, says so in one line
    and the game goes on: it still takes keys."""
    title = bt.headless_snapshots(args.bin, "kelda", bt.KELDA_GAME[:2], work)[1]
    server, address = bt.serve(args.pages)
    driver = bt.open_browser(os.path.join(work, "profile"))
    try:
        start_page(driver, address + "kelda.html")
        play(driver, [(["v"], 0.5)])
        for name, content, says in BAD_FILES:
            path = os.path.join(work, name)
            with open(path, "wb") as f:
                f.write(content)
            driver.find_element("id", "open").send_keys(path)
            notice = bt.wait_for("the notice", lambda: says in text_of(driver, "notice") and text_of(driver, "notice"))
            if name not in notice:
                raise Failure("for %s the page says %r" % (name, notice))
        play(driver, [(["@SPACE"], 0.5)])
        bt.wait_for_screen(driver, title, bt.KELDA_GAME[1]["area"], what="the title after the bad files")
    finally:
        driver.quit()
        server.shutdown()


CASES = {
    "resume_kelda": lambda args, work: case_resume(args, work, "kelda"),
    "resume_lorim": lambda args, work: case_resume(args, work, "lorim"),
    "resume_skarn": lambda args, work: case_resume(args, work, "skarn"),
    "resume_choices": case_resume_choices,
    "two_tabs": case_two_tabs,
    "shared_link": case_shared_link,
    "saved_record": case_saved_record,
    "bad_links": case_bad_links,
    "bad_files": case_bad_files,
}


def main():
    parser = bt.case_arguments(__doc__)
    parser.add_argument("case", choices=sorted(CASES))
    return bt.run_case(CASES, parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
