// The browser's keyboard events as PC keys. A key-down names its key's place
// (KeyboardEvent.code, the same on every layout), the character the press
// types (KeyboardEvent.key when it is one character, with the layout and
// Shift applied) and the modifiers; the place gives the keys text cannot
// carry, as in the window, and the character the rest.
#pragma once

#include <string>
#include <vector>

#include "frontend/core/pc_keyboard.h"

namespace pcweb {

// The modifier bits the page sends with a key-down.
enum PageModifier : int {
    page_shift = 1,
    page_ctrl = 2,
    page_left_alt = 4,
    page_num_lock = 8,
};

// What the page reports of a key: pressed, released, or every key let go
// (the page lost the focus).
enum class PageKeyEvent : int { down = 0, up = 1, all_up = 2 };

// A number that stands for the key KeyboardEvent.code names, the same for
// its press and its release.
int key_identity(const std::string& code);

// The place of the key that KeyboardEvent.code names; KeyPlace::other for a
// code the PC keyboard has no key for.
frontcore::KeyPosition key_position(const std::string& code);

// The PC keys of one key-down: none, one, or the character typed.
std::vector<frontcore::PcKey> page_key_down(const std::string& code, char32_t typed, int modifiers);

}  // namespace pcweb
