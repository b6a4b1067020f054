// The page around a game: the canvas and its layout, the keyboard, the
// on-screen pad, the pointer and the gamepad, the speaker, the buttons and
// the messages. The program (the game's .js and .wasm) calls PcPage from
// inside its seam calls; PcPage never calls into the program, it only queues
// what happens for the program's next poll and wakes it when it is waiting.
"use strict";

var PcPage = (function () {
    const screen = document.getElementById("screen");
    const cursorBox = document.getElementById("cursor");
    const cursorBar = cursorBox.firstElementChild;
    const page = document.documentElement;  // full screen: the screen, its buttons and the pad
    const frame = document.getElementById("frame");
    const message = document.getElementById("message");
    const about = document.getElementById("about");
    const pad = document.getElementById("pad");
    const directions = document.getElementById("directions");
    const commands = document.getElementById("commands");
    const context = screen.getContext("2d", { alpha: false });
    let program = "";

    const keyQueue = [];
    const pointerQueue = [];
    let wakeProgram = null;
    let leftAltDown = false;
    const started = performance.now();

    // What the tests read, a few numbers and two short lists, so that a long
    // game keeps no more of it than a short one: when the first frame was
    // drawn, how many frames were drawn, the speaker's last 100 changes, the
    // end of the program, the program's tick count (pauses left out) at its
    // last service, the kind of screen it last said it shows and what
    // reached the mouse driver (the last 100, see pointerTaken), and the
    // frames drawn when a replay handed the game over (none: a replay draws
    // nothing).
    // busyMs sums the time the program ran between its waits, longestBusyMs
    // is the longest of those stretches (the page could not answer then).
    // timers counts the page's own timers that fired: the program's waits
    // that ran out (the text cursor blinks without one).
    const test = {
        firstFrameMs: -1, frames: 0, sound: [], ended: false, waits: 0, busyMs: 0, longestBusyMs: 0, ticks: -1,
        screen: 0, pointer: [], framesWhenLive: -1, timers: 0,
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
            if ((keyQueue.length > 0 || pointerQueue.length > 0 || padQueue.length > 0) && ms > 0) {
                runningSince = performance.now();
                resolve();
                return;
            }
            // A paused program waits "for ever" (until the page is shown);
            // a timer longer than 2^31 - 1 ms would fire at once.
            const timer = setTimeout(function () {
                test.timers++;
                done();
            }, Math.min(Math.max(0, ms), 2147483647));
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
    const keyDown = PcPageKeys.event.down, keyUp = PcPageKeys.event.up, allKeysUp = PcPageKeys.event.allUp;

    // Input reaches the program only while it plays live: not during a
    // replay or a film, nor while the page asks whether to continue.
    function queueKey(code, typed, modifiers, what) {
        if (!PcRecords.accepting()) {
            return;
        }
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
        if (event.shiftKey) bits |= PcPageKeys.modifier.shift;
        if (event.ctrlKey && !altGr) bits |= PcPageKeys.modifier.ctrl;
        if (event.altKey && leftAltDown && !altGr) bits |= PcPageKeys.modifier.leftAlt;
        if (event.getModifierState && event.getModifierState("NumLock")) bits |= PcPageKeys.modifier.numLock;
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

    // ---- The on-screen pad: the keys the screen on view takes, each with
    // what it does there. A tap acts exactly as the key.

    // A pad key: the KeyboardEvent.code it stands for, the character it
    // types ("" for none), the modifiers, its name and what it does.
    function padKey(code, typed, name, does, modifiers) {
        return { code: code, typed: typed, name: name, does: does, modifiers: modifiers || 0 };
    }
    function letterKey(letter, does) {
        return padKey("Key" + letter.toUpperCase(), letter, letter, does);
    }
    function functionKey(n, does) {
        return padKey("F" + n, "", "F" + n, does);
    }
    const numLock = PcPageKeys.modifier.numLock;  // the keypad's digits, which every game takes as directions
    const arrows = { 1: "\u2199", 2: "\u2193", 3: "\u2198", 4: "\u2190", 6: "\u2192", 7: "\u2196", 8: "\u2191", 9: "\u2197" };
    function directionKey(digit) {
        return padKey("Numpad" + digit, String(digit), arrows[digit], "", numLock);
    }
    const spaceKey = (does) => padKey("Space", " ", "Space", does);
    const escapeKey = (does) => padKey("Escape", "", "Esc", does);
    const enterKey = (does) => padKey("Enter", "", "Enter", does);
    const smallerKey = padKey("Minus", "-", "-", "smaller");
    const largerKey = padKey("Equal", "+", "+", "larger");

    // The kinds of screen the program names (page_keys.js has them from
    // platform/pc.h).
    const screenQuestion = PcPageKeys.screen.question, screenContinue = PcPageKeys.screen.continue,
        screenForm = PcPageKeys.screen.form, screenTitle = PcPageKeys.screen.title,
        screenPlay = PcPageKeys.screen.play;

    // What each screen takes: its keys, and in play the key in the middle
    // of the directions. The shell's screens are the same in every game.
    const shellPads = {
        [screenQuestion]: { keys: [letterKey("c", "CGA"), letterKey("e", "EGA"), letterKey("v", "VGA")] },
        [screenContinue]: { keys: [spaceKey("go on")] },
        [screenForm]: { keys: [padKey("Digit1", "!", "!", "again"), escapeKey("leave")] },
    };
    // The games' own screens, from games.txt (the build puts them in):
    // { NAME: { [screenTitle]: { keys }, [screenPlay]: { centre, keys } }, ... }.
    const gamePads = @GAME_PADS@;

    function pressKey(key) {
        const typed = key.typed ? key.typed.codePointAt(0) : 0;
        queueKey(key.code, typed, key.modifiers, keyDown);
    }
    function releaseKey(key) {
        queueKey(key.code, 0, 0, keyUp);
    }

    // The pad keys held down now, so that a key taken off the pad while
    // held is let go (it would repeat for ever).
    const padHeld = new Map();  // button -> key

    function padButton(key) {
        const button = document.createElement("button");
        button.type = "button";
        button.dataset.code = key.code;
        const name = document.createElement("b");
        name.textContent = key.name;
        button.append(name);
        if (key.does) {
            const does = document.createElement("span");
            does.textContent = key.does;
            button.append(does);
        }
        button.addEventListener("pointerdown", function (event) {
            event.preventDefault();
            startSound();
            restoreFullscreen();
            if (!padHeld.has(button)) {
                padHeld.set(button, key);
                button.classList.add("held");
                pressKey(key);
            }
        });
        // A pad key held down repeats as a key does.
        for (const end of ["pointerup", "pointercancel", "pointerleave"]) {
            button.addEventListener(end, function () {
                letGo(button);
            });
        }
        return button;
    }
    function letGo(button) {
        const key = padHeld.get(button);
        if (key !== undefined) {
            padHeld.delete(button);
            button.classList.remove("held");
            releaseKey(key);
        }
    }

    // Shows the keys of the screen the program names.
    function showScreenKeys(kind) {
        for (const button of Array.from(padHeld.keys())) {
            letGo(button);
        }
        const keys = shellPads[kind] || (gamePads[program] || {})[kind] || { keys: [] };
        const playing = kind === screenPlay;
        directions.replaceChildren();
        if (playing) {
            for (const digit of [7, 8, 9, 4, 5, 6, 1, 2, 3]) {
                if (digit === 5) {
                    directions.append(padButton(keys.centre));
                } else {
                    const arrow = padButton(directionKey(digit));
                    arrow.classList.add("arrow");
                    directions.append(arrow);
                }
            }
        }
        directions.hidden = !playing;
        commands.replaceChildren(...keys.keys.map(padButton));
    }

    function setUpPad() {
        const touch = window.matchMedia && window.matchMedia("(pointer: coarse)").matches;
        showPad(remembered("pad", touch));
        document.getElementById("keys").addEventListener("click", function () {
            showPad(pad.hidden);
            remember("pad", !pad.hidden);
        });
    }
    function showPad(on) {
        pad.hidden = !on;
        document.body.classList.toggle("pad", on);
        document.getElementById("keys").setAttribute("aria-pressed", on ? "true" : "false");
    }

    // The program names the screen on view. The explanation of the opening
    // has served once the title is reached.
    function screenShown(kind) {
        test.screen = kind;
        showScreenKeys(kind);
        if (kind === screenTitle) {
            about.hidden = true;
        }
    }

    // "start at the title": the keys the opening asks for, as the player
    // would type them (VGA, then SPACE past the advertisement).
    function typeTitleKeys() {
        for (const key of [letterKey("v"), spaceKey()]) {
            pressKey(key);
            releaseKey(key);
        }
    }

    // ---- The gamepad: its buttons and left stick, for the program's
    // front-end core to turn into keys. Polled while one is connected; only
    // changes are sent. A pad unplugged lets go of everything.
    //
    // While a page listens for gamepads the browser polls the devices
    // itself, at a cost of a few points of a core (2.5 in headless
    // chromium), so the page listens only for a while after it loads and
    // after each key, tap or click; a pad is found when one of its buttons
    // is pressed then (browsers show a pad only from a press). Once a pad
    // has been used, the page remembers it and always listens.

    const padQueue = [];  // [what, ...]: see takePad
    const gamepadButton = 0, gamepadDirections = 1;
    // The standard mapping's buttons by the places the core names them
    // (frontcore::PadButton): A, B, X, Y, Back and Start; the D-pad's up,
    // down, left and right go with the stick.
    const padButtons = [[0, 0], [1, 1], [2, 2], [3, 3], [8, 4], [9, 5]];
    const dpadButtons = [12, 13, 14, 15];
    const axisRange = 32767;
    const gamepadPollMs = 16;
    const gamepad = { timer: null, down: new Set(), directions: [0, 0, 0] };

    function queuePad(change) {
        if (!PcRecords.accepting()) {
            return;
        }
        padQueue.push(change);
        wake();
    }

    // Every pad's buttons count; the stick is the one pushed furthest.
    function pollGamepads() {
        const pads = Array.from(navigator.getGamepads ? navigator.getGamepads() : []).filter(Boolean);
        const pressed = (pad, index) => pad.buttons.length > index && pad.buttons[index].pressed;
        const down = new Set();
        let dpad = 0, x = 0, y = 0;
        for (const pad of pads) {
            for (const [index, button] of padButtons) {
                if (pressed(pad, index)) {
                    down.add(button);
                }
            }
            dpadButtons.forEach(function (index, bit) {
                dpad |= pressed(pad, index) ? 1 << bit : 0;
            });
            if (pad.axes.length >= 2 && Math.hypot(pad.axes[0], pad.axes[1]) > Math.hypot(x, y)) {
                x = pad.axes[0];
                y = pad.axes[1];
            }
        }
        for (const button of gamepad.down) {
            if (!down.has(button)) {
                queuePad([gamepadButton, button, 0]);
            }
        }
        for (const button of down) {
            if (!gamepad.down.has(button)) {
                startSound();
                queuePad([gamepadButton, button, 1]);
            }
        }
        gamepad.down = down;
        const directions = [dpad, Math.round(x * axisRange), Math.round(y * axisRange)];
        if (directions.some((value, i) => value !== gamepad.directions[i])) {
            gamepad.directions = directions;
            queuePad([gamepadDirections].concat(directions));
        }
        if (pads.length === 0) {
            clearInterval(gamepad.timer);
            gamepad.timer = null;
        }
    }
    function watchGamepads() {
        if (gamepad.timer === null) {
            gamepad.timer = setInterval(pollGamepads, gamepadPollMs);
        }
    }

    const gamepadListenMs = 30000;
    let gamepadUsed = remembered("gamepad", false);
    let gamepadListening = false;
    let gamepadListenEnd = null;

    function gamepadConnected() {
        if (!gamepadUsed) {
            gamepadUsed = true;
            remember("gamepad", true);
        }
        clearTimeout(gamepadListenEnd);
        watchGamepads();
    }
    function listenForGamepads() {
        if (!gamepadListening) {
            gamepadListening = true;
            window.addEventListener("gamepadconnected", gamepadConnected);
        }
        clearTimeout(gamepadListenEnd);
        if (!gamepadUsed) {
            gamepadListenEnd = setTimeout(function () {
                if (gamepad.timer === null) {
                    gamepadListening = false;
                    window.removeEventListener("gamepadconnected", gamepadConnected);
                }
            }, gamepadListenMs);
        }
    }

    // Writes the next change of queue into heap (the program's memory) at
    // index; 0 when none is waiting.
    function takeChange(queue, heap, index) {
        const change = queue.shift();
        if (change === undefined) {
            return 0;
        }
        heap.set(change, index);
        return 1;
    }

    // The next change of the gamepad: a button (its number, 1 down or 0
    // up), or the directions (the D-pad's up, down, left and right in bits
    // 0 to 3, the stick's x and y).
    function takePad(changePointer) {
        return takeChange(padQueue, HEAP32, changePointer >> 2);
    }

    // ---- The pointer: a mouse, a pen or fingers on the screen, for the
    // program's mouse driver: each press, release and drag with where the
    // screen's picture stands, which the front-end core turns into the
    // machine's pixel (and fingers into the two buttons).

    const pointerMove = 0, pointerPress = 1, pointerRelease = 2;
    const mouseFinger = -1;
    let mouseButtons = 0;  // bit 0 the first button, bit 1 the second

    function queuePointer(action, finger, button, event) {
        if (test.ended || !PcRecords.accepting()) {
            return;
        }
        const box = screen.getBoundingClientRect();
        pointerQueue.push([action, finger, button, event.clientX, event.clientY, box.left, box.top, box.width, box.height]);
        wake();
    }

    // A mouse or pen tells its buttons at each event, a second button
    // pressed while the first is held in a move: each change is a press or
    // a release; only a drag moves the pointer, as in the window.
    function onMouse(event) {
        const buttons = (event.buttons & 1 ? 1 : 0) | (event.buttons & 2 ? 2 : 0);
        for (const button of [0, 1]) {
            const bit = 1 << button;
            if ((buttons ^ mouseButtons) & bit) {
                queuePointer(buttons & bit ? pointerPress : pointerRelease, mouseFinger, button, event);
            }
        }
        if (buttons === mouseButtons && buttons !== 0 && event.type === "pointermove") {
            queuePointer(pointerMove, mouseFinger, 0, event);
        }
        mouseButtons = buttons;
    }

    function onPointer(event) {
        if (event.type === "pointerdown") {
            startSound();
            restoreFullscreen();
            screen.setPointerCapture(event.pointerId);
        }
        if (event.pointerType !== "touch") {
            onMouse(event);
        } else if (event.type === "pointerdown") {
            queuePointer(pointerPress, event.pointerId, 0, event);
        } else if (event.type === "pointermove") {
            queuePointer(pointerMove, event.pointerId, 0, event);
        } else {
            queuePointer(pointerRelease, event.pointerId, 0, event);
        }
        event.preventDefault();
    }

    // The next pointer change: what, the finger (-1 for a mouse or pen),
    // the button, the page's point and the screen's box on the page.
    function takePointer(changePointer) {
        return takeChange(pointerQueue, HEAPF64, changePointer >> 3);
    }

    // What reached the mouse driver, for the tests: [x, y, what, button].
    function pointerTaken(x, y, action, button) {
        test.pointer.push([x, y, action, button]);
        test.pointer.splice(0, test.pointer.length - 100);
    }

    function setUpPointer() {
        for (const type of ["pointerdown", "pointermove", "pointerup", "pointercancel"]) {
            screen.addEventListener(type, onPointer);
        }
        screen.addEventListener("contextmenu", function (event) {
            event.preventDefault();
        });
    }

    // ---- The screen.

    // Draws the part x, y, w, h of the screen's pixels (RGBA, width x height).
    function draw(pointer, width, height, x, y, w, h) {
        if (screen.width !== width || screen.height !== height) {
            screen.width = width;
            screen.height = height;
            fitScreen();
        }
        const pixels = new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4);
        context.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
        if (test.frames++ === 0) {
            test.firstFrameMs = performance.now();
        }
    }

    // ---- The text screen's cursor: two lines at the bottom of a character
    // cell, over the canvas, blinking as a VGA's does (8 frames at 70 Hz
    // shown, 8 hidden). The blink is an animated picture, a pixel in the
    // cursor's colour and then none, stretched over the two lines: the
    // browser's compositor turns its frames at their time, so that a blink
    // costs no timer of the page, no turn of the program and no frame of
    // the page's own, only the compositor's redraw of the box.
    const blinkFrames = [8, 70];  // each of the two pictures' time, 8 / 70 s
    const textColumns = 80, textRows = 25, cellLines = 16, cursorLines = 2;
    const blinkPictures = new Map();  // rgb -> the picture's url

    // The CRC of PNG's chunks, over bytes.
    const crcTable = Array.from({ length: 256 }, function (_, n) {
        let c = n;
        for (let k = 0; k < 8; k++) {
            c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        }
        return c >>> 0;
    });
    function crc32(bytes) {
        let c = 0xffffffff;
        for (const byte of bytes) {
            c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
        }
        return (c ^ 0xffffffff) >>> 0;
    }
    function be32(n) {
        return [n >>> 24, (n >>> 16) & 0xff, (n >>> 8) & 0xff, n & 0xff];
    }
    function pngChunk(type, data) {
        const typed = Array.from(type, (c) => c.charCodeAt(0)).concat(data);
        return be32(data.length).concat(typed, be32(crc32(typed)));
    }
    // A 1 x 1 RGBA picture's data as zlib keeps it: one stored block.
    function zlibStored(rgba) {
        const raw = [0].concat(rgba);  // the row's filter: none
        let a = 1, b = 0;
        for (const byte of raw) {
            a = (a + byte) % 65521;
            b = (b + a) % 65521;
        }
        return [0x78, 0x01, 0x01, raw.length, 0, ~raw.length & 0xff, 0xff].concat(raw, be32(((b << 16) | a) >>> 0));
    }
    // The blinking cursor in colour rgb: an animated PNG of one pixel, the
    // colour and then transparent, each for blinkFrames, for ever.
    function blinkPicture(rgb) {
        if (!blinkPictures.has(rgb)) {
            const shown = [rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff, 0xff], hidden = [0, 0, 0, 0];
            const frameControl = (sequence) => pngChunk("fcTL", be32(sequence).concat(be32(1), be32(1), be32(0), be32(0),
                [blinkFrames[0] >> 8, blinkFrames[0] & 0xff, blinkFrames[1] >> 8, blinkFrames[1] & 0xff, 0, 0]));
            const bytes = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a].concat(
                pngChunk("IHDR", be32(1).concat(be32(1), [8, 6, 0, 0, 0])),
                pngChunk("acTL", be32(2).concat(be32(0))),
                frameControl(0), pngChunk("IDAT", zlibStored(shown)),
                frameControl(1), pngChunk("fdAT", be32(2).concat(zlibStored(hidden))),
                pngChunk("IEND", []));
            blinkPictures.set(rgb, "url(data:image/png;base64," + btoa(String.fromCharCode(...bytes)) + ")");
        }
        return blinkPictures.get(rgb);
    }

    // At column, row (from 0) in colour rgb (0xRRGGBB); a column below 0
    // hides it.
    function cursor(column, row, rgb) {
        if (column < 0) {
            cursorBox.hidden = true;
            return;
        }
        cursorBar.style.left = 100 * column / textColumns + "%";
        cursorBar.style.top = 100 * (row * cellLines + cellLines - cursorLines) / (textRows * cellLines) + "%";
        cursorBar.style.backgroundImage = blinkPicture(rgb);
        cursorBox.hidden = false;
    }

    // The canvas in #frame: as large as fits at 4:3, or with whole device
    // pixels per PC pixel. A browser draws a canvas exactly, pixel for
    // pixel, only from a box of whole CSS pixels: in whole pixels the
    // canvas keeps its own size in CSS pixels, at a whole CSS pixel, and a
    // transform scales it and moves it by the rest to whole device pixels.
    let whole = remembered("whole", false);

    function fitScreen() {
        const room = frame.getBoundingClientRect();
        if (room.width <= 0 || room.height <= 0) {
            return;
        }
        const ratio = window.devicePixelRatio || 1;
        let width = Math.min(room.width, room.height * 4 / 3);
        let height = width * 3 / 4;
        let columns = 0, rows = 0;
        if (whole) {
            [columns, rows] = wholeFactors(screen.width, screen.height,
                Math.floor(room.width * ratio), Math.floor(room.height * ratio));
            width = screen.width * columns / ratio;
            height = screen.height * rows / ratio;
        }
        // Where it goes, in device pixels of the page.
        const left = Math.round((room.left + (room.width - width) / 2) * ratio);
        const top = Math.round((room.top + (room.height - height) / 2) * ratio);
        const boxLeft = whole ? Math.floor(left / ratio) : left / ratio;
        const boxTop = whole ? Math.floor(top / ratio) : top / ratio;
        screen.style.left = boxLeft - room.left + "px";
        screen.style.top = boxTop - room.top + "px";
        screen.style.width = (whole ? screen.width : width) + "px";
        screen.style.height = (whole ? screen.height : height) + "px";
        screen.style.transform = whole ? "matrix(" + [columns / ratio, 0, 0, rows / ratio,
            left / ratio - boxLeft, top / ratio - boxTop].join(", ") + ")" : "";
        // The cursor's box lies on the screen's, its bar inside in parts of it.
        for (const name of ["left", "top", "width", "height", "transform"]) {
            cursorBox.style[name] = screen.style[name];
        }
    }

    // Device pixels per PC pixel, across and down, for a picture of width x
    // height in a room of so many device pixels: whole numbers, the pair
    // that comes nearest the 4:3 of a PC monitor, the larger of two as near;
    // at least 1 x 1 if even that does not fit.
    function wholeFactors(width, height, roomWidth, roomHeight) {
        const mostRows = Math.max(1, Math.floor(roomHeight / height));
        let best = [1, 1], bestError = Infinity;
        for (let columns = 1; columns <= Math.max(1, Math.floor(roomWidth / width)); columns++) {
            const ideal = columns * width * 3 / (4 * height);
            for (const rows of [Math.floor(ideal), Math.ceil(ideal)]) {
                const fitting = Math.min(mostRows, Math.max(1, rows));
                const error = Math.abs(Math.log(columns * width * 3 / (fitting * height * 4)));
                if (error <= bestError + 1e-9) {
                    best = [columns, fitting];
                    bestError = error;
                }
            }
        }
        return best;
    }

    function toggleWhole() {
        whole = !whole;
        remember("whole", whole);
        showWhole();
    }
    function showWhole() {
        document.getElementById("whole").setAttribute("aria-pressed", whole ? "true" : "false");
        fitScreen();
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
        test.sound.splice(0, test.sound.length - 100);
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

    // A run of the program starts: a new game, the stored one continued or
    // a film.
    function runStarts() {
        test.ended = false;
        showMessage("");
    }
    // A replay has handed the game over to the player.
    function goneLive() {
        test.framesWhenLive = test.frames;
    }

    function ended(text) {
        test.ended = true;
        PcRecords.ended();
        screenShown(0);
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
        // A touch is a gesture when the finger lifts.
        document.addEventListener("pointerup", function () {
            startSound();
            restoreFullscreen();
        }, true);
        document.getElementById("fullscreen").addEventListener("click", toggleFullscreen);
        document.getElementById("mute").addEventListener("click", toggleMute);
        document.getElementById("whole").addEventListener("click", toggleWhole);
        document.getElementById("to-title").addEventListener("click", function () {
            startSound();
            typeTitleKeys();
        });
        listenForGamepads();
        for (const input of ["keydown", "pointerdown"]) {
            document.addEventListener(input, listenForGamepads, true);
        }
        if (gamepadUsed) {
            watchGamepads();  // one connected before the page was (re)loaded
        }
        showMute();
        setUpPad();
        setUpPointer();
        if (window.ResizeObserver) {
            new ResizeObserver(fitScreen).observe(frame);
        }
        window.addEventListener("resize", fitScreen);
        showWhole();
        PcRecords.begin(program, { wake: wake, typeTitleKeys: typeTitleKeys, started: runStarts, live: goneLive });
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
    function start(name, files, served) {
        function where(file) {
            return served[file] || file;
        }
        program = name;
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
        script.src = where(name + ".js");
        script.onerror = function () {
            showMessage("The game's program " + name + ".js could not be loaded.");
        };
        document.body.appendChild(script);
    }

    return {
        start: start,
        wait: wait,
        takeKey: takeKey,
        takePointer: takePointer,
        takePad: takePad,
        pointerTaken: pointerTaken,
        screen: screenShown,
        draw: draw,
        cursor: cursor,
        speaker: speaker,
        ended: ended,
        paused: paused,
        test: test,
        startedMs: started,
    };
})();
