// The game kept, shared and played back. A run is deterministic: the same
// keys at the same calls of the program give the same game, screen for
// screen. So the page keeps the game as its record, the key script that
// `--record` writes (the keys the program took, each at the program's time
// of the call that took it, and the jumps of its clock), and stores it as
// each key is taken. Reopened, the page offers to continue: the program
// replays the record at full speed, drawing nothing, and goes on live from
// the very call where the page closed. A record also travels as a link
// (deflated, base64url, in the fragment) or as a file, and plays back as a
// film that can be paused, sped up, wound and taken over.
//
// The program asks for each run (PcRecords.nextRun) and reports what it
// does; the runs are: a new game, the stored game continued, or a film.
"use strict";

var PcRecords = (function () {
    // A link's fragment: #GAME.rVERSION.DATA, DATA the record deflated
    // (deflate-raw) and in base64url.
    const linkVersion = 1;
    const linkPattern = /^#([a-z]+)\.r([0-9]+)\.([A-Za-z0-9_-]*)$/;
    const maxRecordBytes = 4 * 1024 * 1024;  // the most a key script may hold
    const partChars = 16384;  // the record is stored in parts of about this size
    const unitsPerSecond = 1024 * 18.2065;  // the program's clock: 1/1024 tick
    const progressAfterMs = 500;  // a replay longer than this shows its progress
    const runNew = 0, runResume = 1, runFilm = 2;  // as web_main.cpp reads them
    const games = @GAME_NAMES@;  // games.txt, put in by the build

    const element = (id) => document.getElementById(id);
    let program = "";
    let hooks = null;  // what the page does for us: wake the program, type the title keys, ...

    // ---- The record of the game being played.

    let lines = [];        // the record, header first
    let keeping = false;   // the record is stored as it grows
    let parts = 0;         // parts stored
    let lastPart = "";     // the last of them
    let callUnits = 0;     // the program's time: its call under way
    let markedUnits = -1;  // the time stored as where the game closed
    let live = false;      // the program takes the page's input and records it

    const recordName = () => program + ".record";
    const closedName = () => program + ".closed";

    // The stored record's lines, or null when there is none or it is not
    // whole (a part missing: storage was cleared half way).
    function storedLines() {
        const count = Number(PcStorage.read(recordName()));
        if (!(count > 0)) {
            return null;
        }
        let text = "";
        for (let i = 0; i < count; i++) {
            const part = PcStorage.read(recordName() + "." + i);
            if (part === null) {
                return null;
            }
            text += part;
        }
        return text.split("\n").filter((line) => line !== "");
    }

    function forget() {
        const count = Number(PcStorage.read(recordName())) || 0;
        PcStorage.remove(recordName());
        for (let i = 0; i < Math.max(count, parts); i++) {
            PcStorage.remove(recordName() + "." + i);
        }
        PcStorage.remove(closedName());
        markedUnits = -1;
        parts = 0;
        lastPart = "";
    }

    // Storage is blocked or full: the game plays on, not kept.
    function stopKeeping(why) {
        keeping = false;
        forget();
        sayResumeOff(why);
    }
    function sayResumeOff(why) {
        notice("Resume is off: " + why + ", so this game cannot be continued after the page closes.");
    }

    // The same game played in another tab writes the same record: the tab
    // that wrote last keeps it, this one stops keeping its own (and leaves
    // the other's alone).
    function otherTabWrote(event) {
        if (keeping && live && event.key !== null && event.key.startsWith("pcgames." + recordName()) &&
            !storedIsOurs()) {
            keeping = false;
            sayResumeOff("this game is being played in another tab of this browser too");
        }
    }

    // True when the stored record is the one this page wrote last. A write
    // of another page can reach this one after this page wrote over it (a
    // page reloaded twice quickly hears the first reload's start), and then
    // the record is still this page's own.
    function storedIsOurs() {
        return (Number(PcStorage.read(recordName())) || 0) === parts &&
            (parts === 0 || PcStorage.read(recordName() + "." + (parts - 1)) === lastPart);
    }

    // Stores a line of the record: the last part grows, a new one starts
    // past partChars. The count is written after its part, so a count never
    // names a part that is not there.
    function keepLine(line) {
        if (!keeping) {
            return;
        }
        const newPart = parts === 0 || lastPart.length + line.length > partChars;
        const part = (newPart ? "" : lastPart) + line + "\n";
        const index = newPart ? parts : parts - 1;
        if (!PcStorage.write(recordName() + "." + index, part) ||
            (newPart && !PcStorage.write(recordName(), String(index + 1)))) {
            stopKeeping("the browser's storage for this page is full");
            return;
        }
        parts = index + 1;
        lastPart = part;
    }

    // Replaces the stored record with the lines.
    function keepAll(all) {
        lines = all.slice();
        if (keeping) {
            forget();
            for (const line of lines) {
                keepLine(line);
            }
        }
    }

    // The program's record: its header, then its lines as they happen.
    function recordStart(header) {
        keepAll(header.split("\n").filter((line) => line !== ""));
    }
    function recordLine(text) {
        const line = text.replace(/\n$/, "");
        lines.push(line);
        keepLine(line);
        if (!keeping) {
            return;
        }
        if (!document.hidden) {
            PcStorage.remove(closedName());
            markedUnits = -1;
        } else {
            callUnits = Math.max(callUnits, timeAfter(line));
            markClosed();
        }
    }

    // Where the game stands when the page closes: a closing page is hidden
    // first, and the program stands still while the page is hidden, so its
    // time then is the call the record ends at.
    function markClosed() {
        if (live && keeping && callUnits !== markedUnits) {
            markedUnits = callUnits;
            PcStorage.write(closedName(), String(callUnits));
        }
    }
    function callTime(units) {
        callUnits = units;
        if (document.hidden) {
            markClosed();
        }
    }

    // The record as a key script that ends where the game stands now.
    function recordText(closedAt) {
        const end = closedAt >= 0 ? ["at " + closedAt + " closed"] : [];
        return lines.concat(end).join("\n") + "\n";
    }

    // The program's time after a line: its `at` time, or where the clock
    // jumped to; -1 for a line of no time.
    function timeAfter(line) {
        const found = /^at ([0-9]+) (?:clock ([0-9]+))?/.exec(line);
        return found ? Number(found[2] || found[1]) : -1;
    }
    // The time after the last line that has one, or -1.
    function lastTime(all) {
        for (let i = all.length - 1; i >= 0; i--) {
            if (timeAfter(all[i]) >= 0) {
                return timeAfter(all[i]);
            }
        }
        return -1;
    }

    // ---- Links: the record deflated into the fragment.

    function base64url(bytes) {
        let binary = "";
        for (let i = 0; i < bytes.length; i += 32768) {
            binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
        }
        return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
    }
    function fromBase64url(text) {
        const binary = atob(text.replace(/-/g, "+").replace(/_/g, "/"));
        return Uint8Array.from(binary, (c) => c.charCodeAt(0));
    }

    async function deflate(text) {
        const stream = new Blob([text]).stream().pipeThrough(new CompressionStream("deflate-raw"));
        return new Uint8Array(await new Response(stream).arrayBuffer());
    }
    // The text inflated from bytes; throws on data that is not deflate's or
    // that would inflate past what a record may hold.
    async function inflate(bytes) {
        const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate-raw")).getReader();
        const pieces = [];
        let size = 0;
        for (;;) {
            const { done, value } = await reader.read();
            if (done) {
                break;
            }
            size += value.length;
            if (size > maxRecordBytes) {
                reader.cancel();
                throw new Error("too long");
            }
            pieces.push(value);
        }
        return new TextDecoder("utf-8", { fatal: true }).decode(await new Blob(pieces).arrayBuffer());
    }

    function linkTo(game) {
        return game + ".html";
    }

    // A link's game: { text } to play, or { problem } to say.
    async function readLink(hash) {
        const found = linkPattern.exec(hash);
        if (!found || !games.includes(found[1])) {
            return { problem: "This link's ending is not a game of these pages." };
        }
        if (Number(found[2]) > linkVersion) {
            return { problem: "This link was made by a newer version of these pages, which this one cannot play." };
        }
        if (found[1] !== program) {
            return { problem: "This link holds a game of " + found[1] + ", not " + program + ": open it on " +
                found[1] + "'s page.", other: found[1] };
        }
        if (typeof DecompressionStream !== "function") {
            return { problem: "This browser cannot unpack the game in this link." };
        }
        try {
            return { text: await inflate(fromBase64url(found[3])) };
        } catch (e) {
            return { problem: "This link's game cannot be read (the link may have been cut short)." };
        }
    }

    async function makeLink(text) {
        const base = location.href.split("#")[0];
        return base + "#" + program + ".r" + linkVersion + "." + base64url(await deflate(text));
    }

    // The game a record names in its first line ("# keys typed in NAME"),
    // or "" for a script that names none.
    function gameOf(text) {
        const found = /^# keys typed in ([a-z]+)\b/.exec(text);
        return found ? found[1] : "";
    }

    // ---- The runs the program asks for.

    let mode = runNew;
    let pending = null;      // the next run: { mode, text, from }
    let runWanted = null;    // resolves the program's wait for a run
    let film = null;         // the film on view

    function requestRun(run) {
        pending = run;
        if (runWanted !== null) {
            const resolve = runWanted;
            runWanted = null;
            resolve();
        }
        hooks.wake();
    }

    // Called by the program: waits for the next run and gives its mode and
    // the length of its script in UTF-8.
    async function nextRun() {
        if (pending === null) {
            await new Promise((resolve) => {
                runWanted = resolve;
            });
        }
        return pending.mode;
    }
    function runLength() {
        return pending === null || pending.mode === runNew ? 0 : lengthBytesUTF8(pending.text);
    }
    // Called by the program while it runs: 0, or the mode of the run the
    // page asks for next, plus one.
    function runAsked() {
        return pending !== null ? pending.mode + 1 : 0;
    }
    // The run's script into the program's memory.
    let taken = null;
    function takeRun(pointer, size) {
        taken = pending;
        pending = null;
        if (taken.mode !== runNew) {
            stringToUTF8(taken.text, pointer, size);
        }
    }

    // The script of the run taken cannot be played: one line. The program
    // goes on with the game under way, or starts a new one.
    function badRun(line, what) {
        notice((taken.from || "This record") + " cannot be played: line " + line + ": " + what + ".");
        if (taken.mode === runResume) {
            forget();
        }
        taken = { mode: runNew };
    }

    // Called by the program: the run taken starts (again: the film on view
    // started again to wind it back).
    function runStarts(runMode, again) {
        mode = runMode;
        live = mode === runNew;
        replayStarted = performance.now();
        hooks.started();
        if (again) {
            return;
        }
        if (mode === runFilm) {
            showFilm(taken);
        } else {
            hideFilm();
        }
        if (mode === runNew && taken.titleKeys) {
            hooks.typeTitleKeys();
        }
    }

    // The replay has reached the program's time where the live game takes
    // over. nextLine: the first line of the script not played (0: all);
    // what was played becomes the game's record, which goes on from there.
    function goneLive(nextLine, missed) {
        if (mode === runFilm) {
            const played = (nextLine > 0 ? film.lines.slice(0, nextLine - 1) : film.lines);
            keepAll(played.filter((line) => !/^at [0-9]+ closed$/.test(line)));
            history.replaceState(null, "", location.href.split("#")[0]);
        }
        if (missed) {
            notice("The record did not replay exactly as it was played; the game goes on from where the replay got to.");
        }
        mode = runNew;
        live = true;
        hooks.live();
        hideFilm();
        element("progress").hidden = true;
        hideOffer();
    }

    // ---- Progress of a replay at full speed.

    // A film's progress shows on its scrubber; that of continuing the
    // stored game on a bar, once it takes longer than half a second.
    let replayStarted = 0;
    function progress(done, total) {
        if (mode !== runResume || performance.now() - replayStarted < progressAfterMs) {
            return;
        }
        const bar = element("progress");
        bar.hidden = false;
        bar.max = Math.max(1, total);
        bar.value = Math.min(done, total);
        element("offer-text").textContent = "Continuing where you left off\u2026";
        element("offer").hidden = false;
    }

    // ---- The film.

    function showFilm(run) {
        film = { lines: run.text.split("\n"), speed: 1, paused: false, seekTo: -1, takeOver: false, dragging: false,
                 length: 0, at: 0, ended: false, live: / *clock live *$/m.test(run.text) };
        element("film").hidden = false;
        document.body.classList.add("film");
        element("take-over").disabled = !film.live;
        element("take-over").title = film.live ? "play on from here" :
            "a hand-written key script: it can be watched, not taken over";
        showFilmControls();
    }
    function hideFilm() {
        film = null;
        element("film").hidden = true;
        document.body.classList.remove("film");
    }
    function showFilmControls() {
        element("film-play").textContent = film.paused ? "play" : film.ended ? "again" : "pause";
        for (const button of document.querySelectorAll("#film .speed")) {
            button.setAttribute("aria-pressed", Number(button.dataset.speed) === film.speed ? "true" : "false");
        }
    }

    function clockText(units) {
        const seconds = Math.floor(units / unitsPerSecond);
        return Math.floor(seconds / 60) + ":" + String(seconds % 60).padStart(2, "0");
    }

    // Called by the program: where the film is, its length (0 unknown) and
    // whether it has reached its end.
    function filmAt(units, length, ended) {
        if (film === null) {
            return;
        }
        film.at = units;
        film.length = Math.max(length, units);
        if (film.ended !== (ended !== 0)) {
            film.ended = ended !== 0;
            showFilmControls();
        }
        const scrubber = element("film-at");
        scrubber.max = film.length;
        if (!film.dragging) {
            scrubber.value = units;
            element("film-time").textContent = clockText(units) + " / " + clockText(film.length);
        }
    }

    // Called by the program: the controls into change (speed, paused, seek
    // target or -1, take over); a seek and a take over are handed over once.
    function filmControl(pointer) {
        const at = pointer >> 3;
        HEAPF64[at] = film === null ? 1 : film.speed;
        HEAPF64[at + 1] = film !== null && (film.paused || film.dragging || document.hidden) ? 1 : 0;
        HEAPF64[at + 2] = film === null ? -1 : film.seekTo;
        HEAPF64[at + 3] = film !== null && film.takeOver ? 1 : 0;
        if (film !== null) {
            film.seekTo = -1;
            film.takeOver = false;
        }
    }

    function setUpFilm() {
        element("film-play").addEventListener("click", function () {
            if (film.ended && !film.paused) {
                film.seekTo = 0;
                film.ended = false;
            } else {
                film.paused = !film.paused;
            }
            showFilmControls();
            hooks.wake();
        });
        for (const button of document.querySelectorAll("#film .speed")) {
            button.addEventListener("click", function () {
                film.speed = Number(button.dataset.speed);
                showFilmControls();
                hooks.wake();
            });
        }
        const scrubber = element("film-at");
        scrubber.addEventListener("input", function () {
            film.dragging = true;
            element("film-time").textContent = clockText(Number(scrubber.value)) + " / " + clockText(film.length);
        });
        scrubber.addEventListener("change", function () {
            film.dragging = false;
            film.seekTo = Number(scrubber.value);
            hooks.wake();
        });
        element("take-over").addEventListener("click", function () {
            film.takeOver = true;
            hooks.wake();
        });
    }

    // ---- Continue where you left off.

    // The stored game, as the script that replays it to where it closed, or
    // null when there is none with a key in it.
    function storedGame() {
        const stored = storedLines();
        if (stored === null || !stored.some((line) => /^at [0-9]+ (type|key|code|press|release|move)\b/.test(line))) {
            return null;
        }
        const closed = Number(PcStorage.read(closedName()));
        const last = lastTime(stored);
        return { lines: stored, text: stored.concat(closed >= last && last >= 0 ? ["at " + closed + " closed"] : [])
            .join("\n") + "\n" };
    }

    function offer(game, titleKeys) {
        element("offer").hidden = false;
        element("offer-choice").hidden = false;
        element("continue").focus();
        element("continue").onclick = function () {
            lines = game.lines.slice();
            parts = Number(PcStorage.read(recordName())) || 0;
            lastPart = parts > 0 ? PcStorage.read(recordName() + "." + (parts - 1)) || "" : "";
            hideOffer();
            requestRun({ mode: runResume, text: game.text, from: "The stored game" });
        };
        element("offer-new").onclick = function () {
            hideOffer();
            newGame(titleKeys);
        };
    }
    function hideOffer() {
        element("offer").hidden = true;
        element("offer-choice").hidden = true;
    }

    // A new game takes the keys typed from now on, also before the
    // program has started it.
    function newGame(titleKeys) {
        forget();
        lines = [];
        live = true;
        hideFilm();
        if (location.hash !== "") {
            history.replaceState(null, "", location.href.split("#")[0]);
        }
        requestRun({ mode: runNew, titleKeys: titleKeys });
    }

    // ---- Share, save, open.

    // The game on view as a key script: the film's, or the record up to now.
    function currentText() {
        return film !== null ? film.lines.join("\n") : recordText(live ? callUnits : -1);
    }

    async function share() {
        hideMenu();
        if (typeof CompressionStream !== "function") {
            notice("This browser cannot pack a game into a link; \"save record\" keeps it as a file.");
            return;
        }
        const link = await makeLink(currentText());
        const box = element("link");
        box.value = link;
        element("shared").hidden = false;
        box.focus();
        box.select();
        if (navigator.share && window.matchMedia && window.matchMedia("(pointer: coarse)").matches) {
            navigator.share({ title: document.title, url: link }).catch(function () {});
        }
    }

    function save() {
        hideMenu();
        const text = currentText();
        const stamp = new Date().toISOString().slice(0, 16).replace(/[-:]/g, "").replace("T", "-");
        const anchor = document.createElement("a");
        anchor.href = URL.createObjectURL(new Blob([text], { type: "text/plain" }));
        anchor.download = program + "-" + stamp + ".keys";
        document.body.append(anchor);
        anchor.click();
        anchor.remove();
        setTimeout(() => URL.revokeObjectURL(anchor.href), 1000);
    }

    // A key script opened or dropped on the page plays as a film.
    function open(file) {
        hideMenu();
        if (file.size > maxRecordBytes) {
            notice(file.name + " cannot be played: it is larger than a key script may be (4 MB).");
            return;
        }
        file.text().then(function (text) {
            const game = gameOf(text);
            if (game !== "" && game !== program) {
                notice(file.name + " is a game of " + game + ", not " + program + ": open it on " + game + "'s page.");
                return;
            }
            hideOffer();
            requestRun({ mode: runFilm, text: text, from: file.name });
        }, function () {
            notice(file.name + " cannot be read.");
        });
    }

    function hideMenu() {
        element("game-menu").hidden = true;
        element("game").setAttribute("aria-expanded", "false");
    }

    function setUpMenu() {
        element("game").addEventListener("click", function () {
            const menu = element("game-menu");
            menu.hidden = !menu.hidden;
            element("game").setAttribute("aria-expanded", menu.hidden ? "false" : "true");
        });
        element("new-game").addEventListener("click", function () {
            hideMenu();
            newGame(false);
        });
        element("share").addEventListener("click", share);
        element("save").addEventListener("click", save);
        element("open").addEventListener("change", function () {
            const input = element("open");
            if (input.files.length > 0) {
                open(input.files[0]);
            }
            input.value = "";
        });
        element("copy").addEventListener("click", function () {
            const box = element("link");
            box.select();
            (navigator.clipboard ? navigator.clipboard.writeText(box.value) : Promise.reject()).then(function () {
                element("copy").textContent = "copied";
            }, function () {
                document.execCommand("copy");
            });
        });
        element("link-done").addEventListener("click", function () {
            element("shared").hidden = true;
            element("copy").textContent = "copy";
        });
        document.addEventListener("dragover", function (event) {
            event.preventDefault();
        });
        document.addEventListener("drop", function (event) {
            event.preventDefault();
            const files = event.dataTransfer && event.dataTransfer.files;
            if (files && files.length > 0) {
                open(files[0]);
            }
        });
    }

    // ---- Messages.

    function notice(text) {
        const line = element("notice");
        line.textContent = text;
        line.hidden = text === "";
    }

    // ---- Start and end.

    // The game has ended: its record goes, there is nothing to continue.
    function ended() {
        if (mode !== runFilm) {
            forget();
            lines = [];
        }
    }

    // Decides the first run: a film from the link, the stored game offered,
    // or a new game (typing the title keys for a #title link).
    function begin(name, pageHooks) {
        program = name;
        hooks = pageHooks;
        keeping = PcStorage.works();
        if (!keeping) {
            sayResumeOff("this browser keeps nothing for this page (its storage is blocked or full)");
        }
        window.addEventListener("storage", otherTabWrote);
        setUpFilm();
        setUpMenu();
        document.addEventListener("visibilitychange", function () {
            if (document.hidden) {
                markClosed();
            }
        });
        window.addEventListener("pagehide", markClosed);
        // A link pasted over the page's own address changes only its
        // fragment: the page stays, and plays the new link.
        window.addEventListener("hashchange", function () {
            if (isLink(location.hash)) {
                openLink(location.hash, "The game goes on.", function () {});
            }
        });
        if (isLink(location.hash)) {
            openLink(location.hash, "A new game starts.", function () {
                startStored(false);
            });
            return;
        }
        startStored(location.hash === "#title");
    }
    function isLink(hash) {
        return hash !== "" && hash !== "#" && hash !== "#title";
    }
    // Plays the link's game as a film, or says why it cannot, and what
    // happens instead, and does otherwise().
    function openLink(hash, instead, otherwise) {
        readLink(hash).then(function (link) {
            if (link.text !== undefined) {
                hideOffer();
                requestRun({ mode: runFilm, text: link.text, from: "This link's game" });
                return;
            }
            notice(link.problem + (link.other ? "" : " " + instead));
            if (link.other) {
                const there = document.createElement("a");
                there.href = linkTo(link.other) + hash;
                there.textContent = " " + link.other + "'s page";
                element("notice").append(there);
            }
            history.replaceState(null, "", location.href.split("#")[0]);
            otherwise();
        });
    }
    function startStored(titleKeys) {
        const game = keeping ? storedGame() : null;
        if (game !== null) {
            offer(game, titleKeys);
        } else {
            newGame(titleKeys);
        }
    }

    return {
        begin: begin,
        nextRun: nextRun,
        runAsked: runAsked,
        runLength: runLength,
        takeRun: takeRun,
        badRun: badRun,
        runStarts: runStarts,
        recordStart: recordStart,
        recordLine: recordLine,
        callTime: callTime,
        progress: progress,
        filmAt: filmAt,
        filmControl: filmControl,
        goneLive: goneLive,
        ended: ended,
        accepting: () => live,
        // For the tests: the record as a key script ending now, the link.
        text: currentText,
        makeLink: makeLink,
    };
})();
