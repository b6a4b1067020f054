/*
 * Describes an SDL key press in the terms the front-end core works from: a place on the keyboard,
 * a layout character and the modifiers. position_of gets the place from the scancode, which names
 * the physical key whatever the layout is, and translate_key_down adds the character from the
 * keycode. frontcore::pc_key_down then decides what the press gives, and its answer is returned as
 * it is. Nothing is kept between calls.
 */
#include "frontend/window/key_translation.h"

namespace pcwindow {
namespace {

using frontcore::KeyModifiers;
using frontcore::KeyPlace;
using frontcore::KeyPosition;

// The place on the keyboard of an SDL scancode.
KeyPosition position_of(SDL_Scancode scancode)
{
    // The distance from the first scancode is the key's index in its group: A gives 0 and Z gives
    // 25. A scancode outside the range gives a default position, which the loop below passes over
    // as KeyPlace::other.
    const auto in = [scancode](SDL_Scancode first, SDL_Scancode last, KeyPlace place) {
        return scancode >= first && scancode <= last
                   ? KeyPosition{place, static_cast<uint8_t>(scancode - first)}
                   : KeyPosition{};
    };
    // SDL numbers these rows 1 to 9 and then 0, so the digit 0 has index 9, not 0; on the keypad
    // the period follows with index 10.
    for (const KeyPosition group : {in(SDL_SCANCODE_A, SDL_SCANCODE_Z, KeyPlace::letter),
                                    in(SDL_SCANCODE_1, SDL_SCANCODE_0, KeyPlace::top_row),
                                    in(SDL_SCANCODE_F1, SDL_SCANCODE_F10, KeyPlace::function),
                                    in(SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_PERIOD, KeyPlace::keypad)}) {
        if (group.place != KeyPlace::other) {
            return group;
        }
    }
    switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2: return {KeyPlace::enter, 0};
    // SDL numbers keypad Enter just before keypad 1, so the keypad group above does not catch it.
    case SDL_SCANCODE_KP_ENTER: return {KeyPlace::keypad_enter, 0};
    case SDL_SCANCODE_BACKSPACE: return {KeyPlace::backspace, 0};
    case SDL_SCANCODE_ESCAPE: return {KeyPlace::escape, 0};
    case SDL_SCANCODE_TAB: return {KeyPlace::tab, 0};
    case SDL_SCANCODE_UP: return {KeyPlace::up, 0};
    case SDL_SCANCODE_DOWN: return {KeyPlace::down, 0};
    case SDL_SCANCODE_LEFT: return {KeyPlace::left, 0};
    case SDL_SCANCODE_RIGHT: return {KeyPlace::right, 0};
    case SDL_SCANCODE_HOME: return {KeyPlace::home, 0};
    case SDL_SCANCODE_END: return {KeyPlace::end, 0};
    case SDL_SCANCODE_PAGEUP: return {KeyPlace::page_up, 0};
    case SDL_SCANCODE_PAGEDOWN: return {KeyPlace::page_down, 0};
    case SDL_SCANCODE_INSERT: return {KeyPlace::insert, 0};
    case SDL_SCANCODE_DELETE: return {KeyPlace::del, 0};
    case SDL_SCANCODE_MINUS: return {KeyPlace::minus, 0};
    case SDL_SCANCODE_EQUALS: return {KeyPlace::equals, 0};
    default: return {};
    }
}

}  // namespace

KeyDownResult translate_key_down(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers)
{
    // The keycodes of printable keys are the characters the layout puts on
    // them.
    const char32_t layout_char = keycode > 0 && keycode < 128 ? static_cast<char32_t>(keycode) : 0;
    KeyModifiers pc_modifiers;
    pc_modifiers.shift = (modifiers & KMOD_SHIFT) != 0;
    pc_modifiers.ctrl = (modifiers & KMOD_CTRL) != 0;
    // The right Alt does not count here: on many layouts it is AltGr, which picks characters.
    pc_modifiers.left_alt = (modifiers & KMOD_LALT) != 0;
    pc_modifiers.num_lock = (modifiers & KMOD_NUM) != 0;
    return frontcore::pc_key_down(position_of(scancode), layout_char, pc_modifiers);
}

}  // namespace pcwindow
