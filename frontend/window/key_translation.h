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

#include "frontend/core/pc_keyboard.h"

namespace pcwindow {

using frontcore::KeyDownResult;
using frontcore::PcKey;
using frontcore::translate_text;

// What a key press gives on a PC. modifiers are SDL's (KMOD_*), NumLock
// among them: the keypad gives digits with NumLock on, the cursor keys with
// it off, and Shift inverts that, as on a PC.
KeyDownResult translate_key_down(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers);

}  // namespace pcwindow
