// Turns SDL keyboard events into the keys of a PC keyboard.
//
// Printable characters come from SDL text input, so that Shift and the
// user's keyboard layout apply; everything text input cannot carry (Enter,
// Esc, Backspace, Tab, Ctrl-letters, function and cursor keys, the keypad)
// comes from key-down events. A key-down that yields a key also claims the
// text event the same press produces, so that no key arrives twice.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/core/pc_key.h"

namespace pcwindow {

using frontcore::PcKey;

struct KeyDownResult {
    bool has_key = false;
    PcKey key{0, 0};
    // The text event of this press must be dropped: the key came from here,
    // or the press types nothing on a PC (Alt with a punctuation key).
    bool claims_text = false;
};

// What a key press gives on a PC. modifiers are SDL's (KMOD_*), NumLock
// among them: the keypad gives digits with NumLock on, the cursor keys with
// it off, and Shift inverts that, as on a PC.
KeyDownResult translate_key_down(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers);

// The keys of a text-input event (UTF-8), one for each character: printable
// ASCII as it is, other characters by their code in code page 437, the PC's
// character set; characters it lacks are dropped.
std::vector<PcKey> translate_text(const std::string& utf8);

}  // namespace pcwindow
