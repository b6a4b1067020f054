#include "frontend/window/key_translation.h"

#include <array>

#include "platform/emu/cp437.h"

namespace pcwindow {
namespace {

// Scan codes of the PC keyboard (the second code of an extended key).
enum PcScan : uint8_t {
    scan_shift_tab = 15,
    scan_f1 = 59,
    scan_home = 71,
    scan_up = 72,
    scan_page_up = 73,
    scan_left = 75,
    scan_right = 77,
    scan_end = 79,
    scan_down = 80,
    scan_page_down = 81,
    scan_insert = 82,
    scan_delete = 83,
    scan_shift_f1 = 84,
    scan_ctrl_f1 = 94,
    scan_alt_f1 = 104,
    scan_alt_1 = 120,  // Alt with 1..9, 0, -, = gives 120..131
};

// The scan code of each letter's key, from A to Z.
constexpr uint8_t letter_scans[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
};

KeyDownResult key(PcKey pc_key)
{
    return KeyDownResult{true, pc_key, true};
}
KeyDownResult character(uint8_t code)
{
    return key(PcKey::character(code));
}
KeyDownResult extended(uint8_t scan)
{
    return key(PcKey::extended(scan));
}
KeyDownResult no_key()
{
    return KeyDownResult{};
}

// F1..F10: 59..68, with Shift 84..93, Ctrl 94..103, Alt 104..113.
KeyDownResult function_key(int index, uint16_t modifiers)
{
    uint8_t base = scan_f1;
    if (modifiers & KMOD_ALT) {
        base = scan_alt_f1;
    } else if (modifiers & KMOD_CTRL) {
        base = scan_ctrl_f1;
    } else if (modifiers & KMOD_SHIFT) {
        base = scan_shift_f1;
    }
    return extended(static_cast<uint8_t>(base + index));
}

// The keypad's navigation key and digit for each key, in SDL's order from
// keypad 1 to keypad 9, then keypad 0 and the keypad point. Keypad 5 has no
// navigation key.
struct KeypadKey {
    uint8_t scan;
    uint8_t digit;
};
constexpr KeypadKey keypad_keys[] = {
    {scan_end, '1'},    {scan_down, '2'}, {scan_page_down, '3'}, {scan_left, '4'},    {0, '5'},
    {scan_right, '6'},  {scan_home, '7'}, {scan_up, '8'},        {scan_page_up, '9'}, {scan_insert, '0'},
    {scan_delete, '.'},
};

KeyDownResult keypad_key(SDL_Scancode scancode, uint16_t modifiers)
{
    const KeypadKey& pad = keypad_keys[scancode - SDL_SCANCODE_KP_1];
    const bool num_lock = (modifiers & KMOD_NUM) != 0;
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    if (num_lock != shift) {
        return character(pad.digit);
    }
    if (pad.scan == 0) {
        // Keypad 5 without NumLock gives nothing, but still claims its text.
        return KeyDownResult{false, PcKey{0, 0}, true};
    }
    return extended(pad.scan);
}

// The letter (0 for A) that a key gives, taken from the layout when it has
// one, else from the key's position; -1 for a key that is no letter.
int letter_of(SDL_Scancode scancode, SDL_Keycode keycode)
{
    if (keycode >= SDLK_a && keycode <= SDLK_z) {
        return keycode - SDLK_a;
    }
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return scancode - SDL_SCANCODE_A;
    }
    return -1;
}

// Ctrl with a letter gives 1..26 (Ctrl-C is 3).
KeyDownResult control_key(SDL_Scancode scancode, SDL_Keycode keycode)
{
    const int letter = letter_of(scancode, keycode);
    if (letter >= 0) {
        return character(static_cast<uint8_t>(letter + 1));
    }
    switch (keycode) {
    case SDLK_LEFTBRACKET: return character(27);
    case SDLK_BACKSLASH: return character(28);
    case SDLK_RIGHTBRACKET: return character(29);
    default: return no_key();
    }
}

// Alt with a letter gives 0 and the letter key's scan code, with a key of
// the top row 0 and 120..131; other keys give nothing, and no text either.
KeyDownResult alt_key(SDL_Scancode scancode, SDL_Keycode keycode)
{
    const int letter = letter_of(scancode, keycode);
    if (letter >= 0) {
        return extended(letter_scans[letter]);
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
        return extended(static_cast<uint8_t>(scan_alt_1 + (scancode - SDL_SCANCODE_1)));
    }
    switch (scancode) {
    case SDL_SCANCODE_MINUS: return extended(scan_alt_1 + 10);
    case SDL_SCANCODE_EQUALS: return extended(scan_alt_1 + 11);
    default: return KeyDownResult{false, PcKey{0, 0}, true};
    }
}

// The code from 128 up that code page 437 gives character c; 0 when it has
// none there (the codes below 32 are control keys when typed).
uint8_t cp437_code(char32_t c)
{
    if (c < 128) {
        return 0;
    }
    static const std::array<char32_t, 128> glyphs = [] {
        std::array<char32_t, 128> table{};
        for (int code = 128; code < 256; ++code) {
            table[code - 128] = emu::cp437_to_unicode(static_cast<uint8_t>(code));
        }
        return table;
    }();
    for (size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i] == c) {
            return static_cast<uint8_t>(128 + i);
        }
    }
    return 0;
}

// The next character of UTF-8 text from at, moving at past it; 0 for a
// malformed sequence.
char32_t next_utf8(const std::string& text, size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at++]);
    int more = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        more = 1;
        c = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        c = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        c = lead & 0x07u;
    } else {
        return 0;
    }
    for (size_t end = at + more; at < end; ++at) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            return 0;
        }
        c = (c << 6) | (static_cast<unsigned char>(text[at]) & 0x3Fu);
    }
    return c;
}

// Keys that give the same code whatever the modifiers (Shift-Tab aside).
KeyDownResult plain_key(SDL_Scancode scancode, uint16_t modifiers)
{
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER: return character(ctrl ? 10 : 13);
    case SDL_SCANCODE_BACKSPACE: return character(ctrl ? 127 : 8);
    case SDL_SCANCODE_ESCAPE: return character(27);
    case SDL_SCANCODE_TAB: return (modifiers & KMOD_SHIFT) ? extended(scan_shift_tab) : character(9);
    case SDL_SCANCODE_UP: return extended(scan_up);
    case SDL_SCANCODE_DOWN: return extended(scan_down);
    case SDL_SCANCODE_LEFT: return extended(scan_left);
    case SDL_SCANCODE_RIGHT: return extended(scan_right);
    case SDL_SCANCODE_HOME: return extended(scan_home);
    case SDL_SCANCODE_END: return extended(scan_end);
    case SDL_SCANCODE_PAGEUP: return extended(scan_page_up);
    case SDL_SCANCODE_PAGEDOWN: return extended(scan_page_down);
    case SDL_SCANCODE_INSERT: return extended(scan_insert);
    case SDL_SCANCODE_DELETE: return extended(scan_delete);
    default: return no_key();
    }
}

}  // namespace

KeyDownResult translate_key_down(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers)
{
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        return function_key(scancode - SDL_SCANCODE_F1, modifiers);
    }
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_PERIOD) {
        return keypad_key(scancode, modifiers);
    }
    const KeyDownResult plain = plain_key(scancode, modifiers);
    if (plain.has_key) {
        return plain;
    }
    // Only the left Alt is Alt: the right one is AltGr on many layouts and
    // must keep typing its characters.
    if (modifiers & KMOD_LALT) {
        return alt_key(scancode, keycode);
    }
    if (modifiers & KMOD_CTRL) {
        return control_key(scancode, keycode);
    }
    return no_key();
}

std::vector<PcKey> translate_text(const std::string& utf8)
{
    std::vector<PcKey> keys;
    size_t at = 0;
    while (at < utf8.size()) {
        const char32_t c = next_utf8(utf8, at);
        const uint8_t code = c >= 32 && c < 127 ? static_cast<uint8_t>(c) : cp437_code(c);
        if (code != 0) {
            keys.push_back(PcKey::character(code));
        }
    }
    return keys;
}

}  // namespace pcwindow
