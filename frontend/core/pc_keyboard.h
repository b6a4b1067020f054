// What a key press gives on a PC keyboard, told by the key's place on the
// keyboard rather than by any host's key codes: the window and the browser
// page each name the place their events report, and this table does the
// rest (NumLock and Shift on the keypad, F-keys with their modifiers,
// Ctrl-letters, Alt-letters and the top row).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/core/pc_key.h"

namespace frontcore {

// The place of a key on the keyboard; index counts within a group.
enum class KeyPlace : uint8_t {
    other,
    letter,    // index 0..25: A..Z
    top_row,   // index 0..9: the digits 1..9 and 0 above the letters
    function,  // index 0..9: F1..F10
    keypad,    // index 0..10: keypad 1..9, keypad 0, keypad point
    enter,
    keypad_enter,
    backspace,
    escape,
    tab,
    up,
    down,
    left,
    right,
    home,
    end,
    page_up,
    page_down,
    insert,
    del,
    minus,
    equals,
};

struct KeyPosition {
    KeyPlace place = KeyPlace::other;
    uint8_t index = 0;
};

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool left_alt = false;  // the right Alt is AltGr on many layouts: not Alt
    bool num_lock = false;
};

struct KeyDownResult {
    bool has_key = false;
    PcKey key{0, 0};
    // The text this press types must be dropped: the key came from here, or
    // the press types nothing on a PC (Alt with a punctuation key).
    bool claims_text = false;
};

// What a key press gives on a PC. layout_char is the character the user's
// layout puts on the key without Shift (0 when unknown): it names the letter
// for Ctrl and Alt, so that a French A is Ctrl-A, and the brackets for Ctrl.
KeyDownResult pc_key_down(KeyPosition position, char32_t layout_char, KeyModifiers modifiers);

// The keys of typed text (UTF-8), one for each character: printable ASCII as
// it is, other characters by their code in code page 437, the PC's
// character set; characters it lacks are dropped.
std::vector<PcKey> translate_text(const std::string& utf8);

}  // namespace frontcore
