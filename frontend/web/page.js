// The page around a game: the canvas, the keyboard and the on-screen pad,
// the speaker, the buttons and the messages. The program (the game's .js
// and .wasm) calls PcPage from inside its seam calls; PcPage never calls
// into the program, it only queues what happens for the program's next poll
// and wakes it when it is waiting.
"use strict";

var PcPage = (function () {
    const screen = document.getElementById("screen");
    const page = document.documentElement;  // full screen: the screen, its buttons and the pad
    const message = document.getElementById("message");
    const pad = document.getElementById("pad");
    const context = screen.getContext("2d", { alpha: false });

    const keyQueue = [];
    let wakeProgram = null;
    let leftAltDown = false;
    const started = performance.now();

    // What the tests read: when the first frame was drawn, how many frames
    // were drawn, every change of the speaker, the end of the program and
    // the program's tick count (pauses left out) at its last service.
    // busyMs sums the time the program ran between its waits, longestBusyMs
    // is the longest of those stretches (the page could not answer then).
    const test = {
        firstFrameMs: -1, frames: 0, sound: [], ended: false, waits: 0, busyMs: 0, longestBusyMs: 0, ticks: -1,
    };
    let runningSince = performance.now();

    // Storage blocked or full: nothing is remembered, a choice lasts as long
    // as the page.
    function remembered(name, otherwise) {
        const value = PcStorage.read(name);
        return value === null ? otherwise : value === "1";
    }
    function remember(name, on) {
        PcStorage.write(name, on ? "1" : "0");
    }

    // What the browser lets the page do: fill the screen during a gesture
    // (a key press or a click, but not a press of Shift, Alt or Esc, nor the
    // start of a touch, which becomes one when the finger lifts), start sound
    // after the first. Where the browser cannot tell, every key and tap is
    // taken for a gesture.
    function mayFillScreen() {
        return !navigator.userActivation || navigator.userActivation.isActive;
    }
    function mayStartSound() {
        return !navigator.userActivation || navigator.userActivation.hasBeenActive;
    }

    function showMessage(text) {
        message.textContent = text;
        message.hidden = text === "";
    }

    // ---- Waiting: the program hands control to the browser here.

    function wait(ms) {
        test.waits++;
        const busy = performance.now() - runningSince;
        test.busyMs += busy;
        test.longestBusyMs = Math.max(test.longestBusyMs, busy);
        return new Promise(function (resolve) {
            if (keyQueue.length > 0 && ms > 0) {
                runningSince = performance.now();
                resolve();
                return;
            }
            // A paused program waits "for ever" (until the page is shown);
            // a timer longer than 2^31 - 1 ms would fire at once.
            const timer = setTimeout(done, Math.min(Math.max(0, ms), 2147483647));
            function done() {
                clearTimeout(timer);
                wakeProgram = null;
                runningSince = performance.now();
                resolve();
            }
            wakeProgram = done;
        });
    }
    function wake() {
        if (wakeProgram !== null) {
            wakeProgram();
        }
    }

    // ---- Keys.

    // What happened to a key, as the program's page_keys.h has it.
    const keyDown = 0, keyUp = 1, allKeysUp = 2;

    function queueKey(code, typed, modifiers, what) {
        keyQueue.push({ code: code, typed: typed, modifiers: modifiers, what: what });
        wake();
    }

    // Writes the next key into the program's memory: its code, and in info
    // the modifiers and the character typed. 0 when none is waiting.
    function takeKey(codePointer, codeSize, infoPointer) {
        const key = keyQueue.shift();
        if (key === undefined) {
            return 0;
        }
        stringToUTF8(key.code, codePointer, codeSize);
        HEAP32[infoPointer >> 2] = key.modifiers;
        HEAP32[(infoPointer >> 2) + 1] = key.typed;
        HEAP32[(infoPointer >> 2) + 2] = key.what;
        return 1;
    }

    function typedCharacter(event) {
        const key = event.key;
        if (key.length === 1 || (key.length === 2 && key.codePointAt(0) > 0xffff)) {
            return key.codePointAt(0);
        }
        return 0;
    }

    function modifiersOf(event) {
        const altGr = event.getModifierState && event.getModifierState("AltGraph");
        let bits = 0;
        if (event.shiftKey) bits |= 1;
        if (event.ctrlKey && !altGr) bits |= 2;
        if (event.altKey && leftAltDown && !altGr) bits |= 4;
        if (event.getModifierState && event.getModifierState("NumLock")) bits |= 8;
        return bits;
    }

    // The keys the games read take the press from the browser; other
    // shortcuts (Ctrl+T, Ctrl+W, F11, Alt with a letter...) keep working.
    function gameKey(event) {
        if (/^F([1-9]|10|12)$/.test(event.code)) {
            return true;
        }
        if (event.metaKey || event.altKey) {
            return false;
        }
        if (event.ctrlKey) {
            return event.code === "KeyC";
        }
        return true;
    }

    function onKeyDown(event) {
        if (event.code === "AltLeft") {
            leftAltDown = true;
        }
        startSound();
        restoreFullscreen();
        if (event.altKey && (event.code === "Enter" || event.code === "NumpadEnter")) {
            event.preventDefault();
            toggleFullscreen();
            return;
        }
        if (event.code === "F12") {
            event.preventDefault();
            toggleMute();
            return;
        }
        if (gameKey(event)) {
            event.preventDefault();
        }
        // A held key repeats at the PC's rate, in the program: the
        // browser's own repeats are dropped.
        if (!event.repeat) {
            queueKey(event.code, typedCharacter(event), modifiersOf(event), keyDown);
        }
    }
    function onKeyUp(event) {
        if (event.code === "AltLeft") {
            leftAltDown = false;
        }
        queueKey(event.code, 0, 0, keyUp);
    }

    // ---- The on-screen pad: a tap acts exactly as the key.

    function setUpPad() {
        for (const button of pad.querySelectorAll("button")) {
            button.addEventListener("pointerdown", function (event) {
                event.preventDefault();
                startSound();
                restoreFullscreen();
                const typed = button.dataset.typed ? button.dataset.typed.codePointAt(0) : 0;
                queueKey(button.dataset.code, typed, Number(button.dataset.modifiers || 0), keyDown);
            });
            // A pad key held down repeats as a key does.
            for (const end of ["pointerup", "pointercancel", "pointerleave"]) {
                button.addEventListener(end, function () {
                    queueKey(button.dataset.code, 0, 0, keyUp);
                });
            }
        }
        const touch = window.matchMedia && window.matchMedia("(pointer: coarse)").matches;
        showPad(remembered("pad", touch));
        document.getElementById("keys").addEventListener("click", function () {
            showPad(pad.hidden);
            remember("pad", !pad.hidden);
        });
    }
    function showPad(on) {
        pad.hidden = !on;
        document.getElementById("keys").setAttribute("aria-pressed", on ? "true" : "false");
    }

    // ---- The screen.

    // Draws the part x, y, w, h of the screen's pixels (RGBA, width x height).
    function draw(pointer, width, height, x, y, w, h) {
        if (screen.width !== width || screen.height !== height) {
            screen.width = width;
            screen.height = height;
        }
        const pixels = new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4);
        context.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
        if (test.frames++ === 0) {
            test.firstFrameMs = performance.now();
        }
    }

    // A page may fill the screen only at a gesture: one left full screen
    // fills it again at the first gesture after a reload. One gesture asks
    // once (a second request in it would be refused).
    let fullscreenRestored = false;
    let fullscreenAsked = null;
    function fillScreen() {
        if (fullscreenAsked === null && page.requestFullscreen) {
            fullscreenAsked = page.requestFullscreen().catch(function () {}).finally(function () {
                fullscreenAsked = null;
            });
        }
    }
    function restoreFullscreen() {
        if (!fullscreenRestored && mayFillScreen()) {
            fullscreenRestored = true;
            if (remembered("fullscreen", false) && !document.fullscreenElement) {
                fillScreen();
            }
        }
    }

    function toggleFullscreen() {
        fullscreenRestored = true;
        if (document.fullscreenElement) {
            document.exitFullscreen();
        } else {
            fillScreen();
        }
    }

    // ---- The speaker: a square wave that fades in and out over 2 ms when
    // switched, so that switching never clicks, and keeps its phase when the
    // pitch changes. Sound may start only at a gesture; until then, and
    // without WebAudio, the game plays silently.

    const fadeSeconds = 0.002;
    const leadSeconds = 0.03;  // the sound is this much behind the program
    const idleSeconds = 2;     // silence after which the audio device rests
    const audio = { context: null, oscillator: null, gain: null, hz: 0, offset: null, rest: null };
    let muted = remembered("muted", false);

    function startSound() {
        if (audio.context !== null) {
            if (audio.context.state === "suspended" && audio.hz > 0) {
                audio.context.resume();
            }
            return;
        }
        const AudioContext = window.AudioContext || window.webkitAudioContext;
        if (!AudioContext || !mayStartSound()) {
            return;
        }
        try {
            audio.context = new AudioContext();
            audio.gain = audio.context.createGain();
            audio.gain.gain.value = 0;
            audio.gain.connect(audio.context.destination);
            audio.oscillator = audio.context.createOscillator();
            audio.oscillator.type = "square";
            audio.oscillator.connect(audio.gain);
            audio.oscillator.start();
            restWhenSilent();
        } catch (e) {
            audio.context = null;
        }
    }

    // The audio time at which a change the program made now is heard: the
    // program's clock shifted by a lead, so that tones keep their lengths.
    function audioTime() {
        const now = performance.now() / 1000;
        const earliest = audio.context.currentTime + 0.005;
        if (audio.offset === null || now + audio.offset < earliest) {
            audio.offset = audio.context.currentTime + leadSeconds - now;
        }
        return now + audio.offset;
    }

    function sound(hz) {
        if (audio.context === null) {
            return;
        }
        const at = audioTime();
        const level = !muted && hz > 0 ? 0.12 : 0;
        if (hz > 0) {
            audio.oscillator.frequency.setValueAtTime(hz, at);
        }
        audio.gain.gain.setTargetAtTime(level, at, fadeSeconds / 3);
        restWhenSilent();
    }

    function restWhenSilent() {
        clearTimeout(audio.rest);
        if (audio.hz > 0) {
            if (audio.context.state === "suspended") {
                audio.context.resume();
                audio.offset = null;
            }
            return;
        }
        audio.rest = setTimeout(function () {
            audio.context.suspend();
            audio.offset = null;
        }, idleSeconds * 1000);
    }

    function speaker(hz) {
        test.sound.push(hz);
        audio.hz = hz;
        sound(hz);
    }

    function toggleMute() {
        muted = !muted;
        remember("muted", muted);
        showMute();
        startSound();
        sound(audio.hz);
    }
    function showMute() {
        const button = document.getElementById("mute");
        button.textContent = muted ? "sound off" : "sound on";
        button.setAttribute("aria-pressed", muted ? "true" : "false");
    }

    // ---- Pause: the game stands still while the page is hidden.

    function paused(on) {
        showMessage(on ? "Paused while the page is hidden." : "");
    }

    // ---- Start and end.

    function ended(text) {
        test.ended = true;
        const lines = text.replace(/\s+$/, "");
        showMessage(lines === "" ? "The game has ended. Reload the page to play again." : lines);
    }

    function setUp() {
        document.addEventListener("keydown", onKeyDown);
        document.addEventListener("keyup", onKeyUp);
        window.addEventListener("blur", function () {
            leftAltDown = false;
            queueKey("", 0, 0, allKeysUp);
        });
        document.addEventListener("visibilitychange", wake);
        document.addEventListener("fullscreenchange", function () {
            remember("fullscreen", document.fullscreenElement !== null);
        });
        screen.addEventListener("pointerdown", function () {
            startSound();
        });
        // A touch is a gesture when the finger lifts.
        document.addEventListener("pointerup", function () {
            startSound();
            restoreFullscreen();
        }, true);
        document.getElementById("fullscreen").addEventListener("click", toggleFullscreen);
        document.getElementById("mute").addEventListener("click", toggleMute);
        showMute();
        setUpPad();
    }

    // What stops the page before the program can start.
    function cannotStart() {
        if (location.protocol === "file:") {
            return "This page must be served over http: a browser does not run WebAssembly from a file. " +
                "Run ./web in the source folder and open the address it prints.";
        }
        if (typeof WebAssembly !== "object") {
            return "This browser cannot run WebAssembly, which the game needs.";
        }
        return "";
    }

    // Fetches the program's files into its file system before it starts; a
    // file that is missing stays missing, and the program says so itself.
    function fetchFiles(names, where) {
        Module.preRun = [function () {
            for (const name of names) {
                addRunDependency(name);
                fetch(where(name)).then(function (response) {
                    return response.ok ? response.arrayBuffer() : null;
                }).then(function (bytes) {
                    if (bytes !== null) {
                        FS.writeFile("/" + name, new Uint8Array(bytes));
                    }
                }).catch(function () {}).finally(function () {
                    removeRunDependency(name);
                });
            }
        }];
    }

    // Starts the program NAME.js, which reads files in its file system. The
    // page's files are served under names of their own (served maps a
    // file's name to its address).
    function start(program, files, served) {
        function where(name) {
            return served[name] || name;
        }
        const problem = cannotStart();
        if (problem !== "") {
            showMessage(problem);
            return;
        }
        setUp();
        window.Module = {
            print: function () {},
            printErr: function (text) {
                console.warn(text);
            },
            onAbort: function () {
                showMessage("The game stopped on an error. Reload the page to start it again.");
            },
            locateFile: where,
        };
        fetchFiles(files, where);
        const script = document.createElement("script");
        script.src = where(program + ".js");
        script.onerror = function () {
            showMessage("The game's program " + program + ".js could not be loaded.");
        };
        document.body.appendChild(script);
    }

    return {
        start: start,
        wait: wait,
        takeKey: takeKey,
        draw: draw,
        speaker: speaker,
        ended: ended,
        paused: paused,
        test: test,
        startedMs: started,
    };
})();
