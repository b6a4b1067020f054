// The page's own storage (localStorage, its names prefixed "pcgames."), and
// whether it works: it may be blocked (a private window, the browser's
// settings) or full. A value that cannot be stored is not remembered, and the
// page plays on.
"use strict";

var PcStorage = (function () {
    const prefix = "pcgames.";

    // The stored value, or null when there is none or storage is blocked.
    function read(name) {
        try {
            return window.localStorage.getItem(prefix + name);
        } catch (e) {
            return null;
        }
    }
    // True when the value was stored.
    function write(name, value) {
        try {
            window.localStorage.setItem(prefix + name, value);
            return true;
        } catch (e) {
            return false;  // blocked, or full
        }
    }
    function remove(name) {
        try {
            window.localStorage.removeItem(prefix + name);
        } catch (e) {
            // Blocked: there is nothing to remove.
        }
    }
    // True when a value can be stored and read back now.
    function works() {
        const probe = "probe";
        const stored = write(probe, "1") && read(probe) === "1";
        remove(probe);
        return stored;
    }

    return { read: read, write: write, remove: remove, works: works };
})();
