#include "frontend/core/pc_keyboard.h"

#include <array>

#include "platform/emu/cp437.h"

namespace frontcore {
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
// clang-format off
constexpr uint8_t letter_scans[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
};
// clang-format on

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
// A press that gives nothing on a PC and types no text either.
KeyDownResult swallowed()
{
    return KeyDownResult{false, PcKey{0, 0}, true};
}

// F1..F10: 59..68, with Shift 84..93, Ctrl 94..103, Alt 104..113.
KeyDownResult function_key(int index, KeyModifiers modifiers)
{
    uint8_t base = scan_f1;
    if (modifiers.left_alt) {
        base = scan_alt_f1;
    } else if (modifiers.ctrl) {
        base = scan_ctrl_f1;
    } else if (modifiers.shift) {
        base = scan_shift_f1;
    }
    return extended(static_cast<uint8_t>(base + index));
}

// The keypad's navigation key and digit for each key, from keypad 1 to
// keypad 9, then keypad 0 and the keypad point. Keypad 5 has no navigation
// key.
struct KeypadKey {
    uint8_t scan;
    uint8_t digit;
};
// clang-format off
constexpr KeypadKey keypad_keys[] = {
    {scan_end, '1'},  {scan_down, '2'},  {scan_page_down, '3'}, {scan_left, '4'},
    {0, '5'},         {scan_right, '6'}, {scan_home, '7'},      {scan_up, '8'},
    {scan_page_up, '9'}, {scan_insert, '0'}, {scan_delete, '.'},
};
// clang-format on

KeyDownResult keypad_key(int index, KeyModifiers modifiers)
{
    if (index < 0 || index >= static_cast<int>(sizeof keypad_keys / sizeof keypad_keys[0])) {
        return no_key();
    }
    const KeypadKey& pad = keypad_keys[index];
    if (modifiers.num_lock != modifiers.shift) {
        return character(pad.digit);
    }
    if (pad.scan == 0) {
        // Keypad 5 without NumLock gives nothing, but still claims its text.
        return swallowed();
    }
    return extended(pad.scan);
}

// The letter (0 for A) that a key gives, taken from the layout when it has
// one, else from the key's position; -1 for a key that is no letter.
int letter_of(KeyPosition position, char32_t layout_char)
{
    if (layout_char >= 'a' && layout_char <= 'z') {
        return static_cast<int>(layout_char - 'a');
    }
    if (position.place == KeyPlace::letter && position.index < 26) {
        return position.index;
    }
    return -1;
}

// Ctrl with a letter gives 1..26 (Ctrl-C is 3).
KeyDownResult control_key(KeyPosition position, char32_t layout_char)
{
    const int letter = letter_of(position, layout_char);
    if (letter >= 0) {
        return character(static_cast<uint8_t>(letter + 1));
    }
    switch (layout_char) {
    case '[': return character(27);
    case '\\': return character(28);
    case ']': return character(29);
    default: return no_key();
    }
}

// Alt with a letter gives 0 and the letter key's scan code, with a key of
// the top row 0 and 120..131; other keys give nothing, and no text either.
KeyDownResult alt_key(KeyPosition position, char32_t layout_char)
{
    const int letter = letter_of(position, layout_char);
    if (letter >= 0) {
        return extended(letter_scans[letter]);
    }
    switch (position.place) {
    case KeyPlace::top_row:
        return position.index < 10 ? extended(static_cast<uint8_t>(scan_alt_1 + position.index))
                                   : swallowed();
    case KeyPlace::minus: return extended(scan_alt_1 + 10);
    case KeyPlace::equals: return extended(scan_alt_1 + 11);
    default: return swallowed();
    }
}

// Keys that give the same code whatever the modifiers (Shift-Tab aside).
KeyDownResult plain_key(KeyPlace place, KeyModifiers modifiers)
{
    switch (place) {
    case KeyPlace::enter:
    case KeyPlace::keypad_enter: return character(modifiers.ctrl ? 10 : 13);
    case KeyPlace::backspace: return character(modifiers.ctrl ? 127 : 8);
    case KeyPlace::escape: return character(27);
    case KeyPlace::tab: return modifiers.shift ? extended(scan_shift_tab) : character(9);
    case KeyPlace::up: return extended(scan_up);
    case KeyPlace::down: return extended(scan_down);
    case KeyPlace::left: return extended(scan_left);
    case KeyPlace::right: return extended(scan_right);
    case KeyPlace::home: return extended(scan_home);
    case KeyPlace::end: return extended(scan_end);
    case KeyPlace::page_up: return extended(scan_page_up);
    case KeyPlace::page_down: return extended(scan_page_down);
    case KeyPlace::insert: return extended(scan_insert);
    case KeyPlace::del: return extended(scan_delete);
    default: return no_key();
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

}  // namespace

KeyDownResult pc_key_down(KeyPosition position, char32_t layout_char, KeyModifiers modifiers)
{
    if (position.place == KeyPlace::function && position.index < 10) {
        return function_key(position.index, modifiers);
    }
    if (position.place == KeyPlace::keypad) {
        return keypad_key(position.index, modifiers);
    }
    const KeyDownResult plain = plain_key(position.place, modifiers);
    if (plain.has_key) {
        return plain;
    }
    if (modifiers.left_alt) {
        return alt_key(position, layout_char);
    }
    if (modifiers.ctrl) {
        return control_key(position, layout_char);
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

}  // namespace frontcore
