/*
 * Translates a browser key press into PC keys in two stages. page_key_down first turns the code
 * string into a place on the keyboard and offers it, with the modifiers and an unshifted
 * character, to pc_key_down. Only if that gives no key may the typed character go through
 * translate_text as UTF-8. key_identity stands apart from this path: it gives a press and its
 * release the same number without any table of held keys.
 */
#include "frontend/web/page_keys.h"

#include <cstring>

namespace pcweb {
namespace {

using frontcore::KeyPlace;
using frontcore::KeyPosition;
using frontcore::PcKey;

// The codes that name one key each.
struct NamedKey {
    const char* code;
    KeyPlace place;
};
// Searched only after the letter, digit, function and keypad digit patterns have failed.
constexpr NamedKey named_keys[] = {
    {"Enter", KeyPlace::enter},
    {"NumpadEnter", KeyPlace::keypad_enter},
    {"Backspace", KeyPlace::backspace},
    {"Escape", KeyPlace::escape},
    {"Tab", KeyPlace::tab},
    {"ArrowUp", KeyPlace::up},
    {"ArrowDown", KeyPlace::down},
    {"ArrowLeft", KeyPlace::left},
    {"ArrowRight", KeyPlace::right},
    {"Home", KeyPlace::home},
    {"End", KeyPlace::end},
    {"PageUp", KeyPlace::page_up},
    {"PageDown", KeyPlace::page_down},
    {"Insert", KeyPlace::insert},
    {"Delete", KeyPlace::del},
    {"Minus", KeyPlace::minus},
    {"Equal", KeyPlace::equals},
    {"NumpadDecimal", KeyPlace::keypad},
};
// Follows the keypad digits, which take indexes 0 to 9.
constexpr uint8_t keypad_point_index = 10;

bool starts_with(const std::string& text, const char* prefix)
{
    // A text shorter than the prefix compares unequal, so no length check is needed first.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The number after prefix in code, from 0 to limit; -1 when there is none.
int number_after(const std::string& code, const char* prefix, int limit)
{
    const size_t from = std::strlen(prefix);
    // One or two characters must follow the prefix, which also keeps value far from overflow.
    // "NumpadEnter" fails here, and "F12" is read as 12 but fails a limit of 10.
    if (!starts_with(code, prefix) || code.size() <= from || code.size() > from + 2) {
        return -1;
    }
    int value = 0;
    for (size_t i = from; i < code.size(); ++i) {
        if (code[i] < '0' || code[i] > '9') {
            return -1;
        }
        value = value * 10 + (code[i] - '0');
    }
    return value <= limit ? value : -1;
}

// Encodes one code point in one to four bytes: U+00E9 becomes C3 A9. Values from 0x110000 up give
// an empty string.
std::string to_utf8(char32_t c)
{
    std::string text;
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return text;
}

char32_t lower_ascii(char32_t c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

}  // namespace

int key_identity(const std::string& code)
{
    uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : code) {
        // The cast makes the hash independent of whether char is signed; the multiplication wraps
        // at 32 bits by design.
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    // Clearing the top bit keeps the result nonnegative as an int.
    return static_cast<int>(hash & 0x7FFFFFFF);
}

KeyPosition key_position(const std::string& code)
{
    if (code.size() == 4 && starts_with(code, "Key") && code[3] >= 'A' && code[3] <= 'Z') {
        return {KeyPlace::letter, static_cast<uint8_t>(code[3] - 'A')};
    }
    if (const int digit = number_after(code, "Digit", 9); digit >= 0) {
        // The top row runs 1..9, then 0.
        return {KeyPlace::top_row, static_cast<uint8_t>(digit == 0 ? 9 : digit - 1)};
    }
    // F11 and F12 exceed the limit, match nothing later and end at the default position.
    if (const int f = number_after(code, "F", 10); f >= 1) {
        return {KeyPlace::function, static_cast<uint8_t>(f - 1)};
    }
    if (const int digit = number_after(code, "Numpad", 9); digit >= 0) {
        // The keypad runs 1..9, then 0 and the point.
        return {KeyPlace::keypad, static_cast<uint8_t>(digit == 0 ? 9 : digit - 1)};
    }
    for (const NamedKey& key : named_keys) {
        if (code == key.code) {
            // Of the named keys only NumpadDecimal shares its place with others, so only it needs
            // an index.
            return {key.place, key.place == KeyPlace::keypad ? keypad_point_index : uint8_t{0}};
        }
    }
    return {};
}

std::vector<PcKey> page_key_down(const std::string& code, char32_t typed, int modifiers)
{
    frontcore::KeyModifiers pc_modifiers;
    pc_modifiers.shift = (modifiers & page_shift) != 0;
    pc_modifiers.ctrl = (modifiers & page_ctrl) != 0;
    pc_modifiers.left_alt = (modifiers & page_left_alt) != 0;
    pc_modifiers.num_lock = (modifiers & page_num_lock) != 0;
    // Without Shift a letter key types the layout's own letter: that is the
    // character the press names for Ctrl and Alt.
    const char32_t layout_char = typed < 128 ? lower_ascii(typed) : 0;
    const frontcore::KeyDownResult result = pc_key_down(key_position(code), layout_char, pc_modifiers);
    if (result.has_key) {
        return {result.key};
    }
    // Control characters, a typed value of 0 and presses with Ctrl or left Alt give no text.
    // claims_text lets pc_key_down hold the text back even when it returned no key.
    const bool types_text =
        typed >= 32 && typed != 127 && (modifiers & (page_ctrl | page_left_alt)) == 0 && !result.claims_text;
    return types_text ? frontcore::translate_text(to_utf8(typed)) : std::vector<PcKey>{};
}

}  // namespace pcweb
