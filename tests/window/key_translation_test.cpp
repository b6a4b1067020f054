// SDL key events to PC keys: the table of every key the programs read, the
// keypad under NumLock and Shift, and the text events that must not type a
// key twice.
#include <gtest/gtest.h>

#include "frontend/window/key_translation.h"

namespace pcwindow {
namespace {

// One key-down event and the result translate_key_down() must give for it.
struct KeyCase {
    const char* what;
    // The position of the key, whatever the layout; Ctrl-Z falls back on it when the keycode is no
    // Latin letter (0x44f still gives 26).
    SDL_Scancode scancode;
    // What the layout puts on the key. It decides for Alt with a letter: position Q with keycode
    // 'a' gives 30, the code of Alt-A, not 16.
    SDL_Keycode keycode;
    uint16_t modifiers;
    // False covers two outcomes, a key left to its text event and a press that types nothing;
    // claims_text, tested further down, tells them apart.
    bool has_key;
    // Compared only when has_key is true; the other rows fill it with chr(0).
    PcKey key;
};

constexpr PcKey chr(int code)
{
    return PcKey::character(static_cast<uint8_t>(code));
}
// An extended key reaches the program as two codes, 0 and then this number.
constexpr PcKey ext(int scan)
{
    return PcKey::extended(static_cast<uint8_t>(scan));
}
// Set on some rows where NumLock must make no difference, such as F10 and Up, as well as on the
// keypad rows.
constexpr uint16_t num = KMOD_NUM;
constexpr uint16_t shift = KMOD_LSHIFT;

// The function keys run in tens by modifier: F1 is 59 plain, 84 with Shift, 94 with Ctrl and 104
// with Alt, and each further key adds one. So Ctrl-F2 is 94 + 1 = 95 and Alt-F3 is 104 + 2 = 106.
// Alt with the top row runs on from 120 for '1' to 129 for '0' and 131 for '='.
const KeyCase key_cases[] = {
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, true, chr(13)},
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, num, true, chr(13)},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, true, chr(8)},
    {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, true, chr(27)},
    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, true, chr(9)},
    {"Shift-Tab", SDL_SCANCODE_TAB, SDLK_TAB, shift, true, ext(15)},
    {"Ctrl-C", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, true, chr(3)},
    {"Ctrl-A", SDL_SCANCODE_A, SDLK_a, KMOD_RCTRL, true, chr(1)},
    {"Ctrl-Z on a layout without Latin letters", SDL_SCANCODE_Z, 0x44f, KMOD_LCTRL, true, chr(26)},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, 0, true, ext(59)},
    {"F10", SDL_SCANCODE_F10, SDLK_F10, num, true, ext(68)},
    {"Shift-F1", SDL_SCANCODE_F1, SDLK_F1, shift, true, ext(84)},
    {"Shift-F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_RSHIFT, true, ext(93)},
    {"Ctrl-F2", SDL_SCANCODE_F2, SDLK_F2, KMOD_LCTRL, true, ext(95)},
    {"Alt-F3", SDL_SCANCODE_F3, SDLK_F3, KMOD_LALT, true, ext(106)},
    {"Up", SDL_SCANCODE_UP, SDLK_UP, num, true, ext(72)},
    {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0, true, ext(80)},
    {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0, true, ext(75)},
    {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, true, ext(77)},
    {"Home", SDL_SCANCODE_HOME, SDLK_HOME, 0, true, ext(71)},
    {"End", SDL_SCANCODE_END, SDLK_END, 0, true, ext(79)},
    {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, true, ext(73)},
    {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, shift, true, ext(81)},
    {"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, 0, true, ext(82)},
    {"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, 0, true, ext(83)},
    // The keypad: digits with NumLock, the cursor keys without, Shift
    // inverting NumLock.
    {"keypad 1, NumLock", SDL_SCANCODE_KP_1, SDLK_KP_1, num, true, chr('1')},
    {"keypad 8, NumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, num, true, chr('8')},
    {"keypad 9, NumLock", SDL_SCANCODE_KP_9, SDLK_KP_9, num, true, chr('9')},
    {"keypad 0, NumLock", SDL_SCANCODE_KP_0, SDLK_KP_0, num, true, chr('0')},
    {"keypad point, NumLock", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, num, true, chr('.')},
    {"keypad 1", SDL_SCANCODE_KP_1, SDLK_KP_1, 0, true, ext(79)},
    {"keypad 2", SDL_SCANCODE_KP_2, SDLK_KP_2, 0, true, ext(80)},
    {"keypad 3", SDL_SCANCODE_KP_3, SDLK_KP_3, 0, true, ext(81)},
    {"keypad 4", SDL_SCANCODE_KP_4, SDLK_KP_4, 0, true, ext(75)},
    {"keypad 6", SDL_SCANCODE_KP_6, SDLK_KP_6, 0, true, ext(77)},
    {"keypad 7", SDL_SCANCODE_KP_7, SDLK_KP_7, 0, true, ext(71)},
    {"keypad 8", SDL_SCANCODE_KP_8, SDLK_KP_8, 0, true, ext(72)},
    {"keypad 9", SDL_SCANCODE_KP_9, SDLK_KP_9, 0, true, ext(73)},
    {"keypad 0", SDL_SCANCODE_KP_0, SDLK_KP_0, 0, true, ext(82)},
    {"keypad point", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, true, ext(83)},
    {"Shift-keypad 8, NumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, num | shift, true, ext(72)},
    {"Shift-keypad 4", SDL_SCANCODE_KP_4, SDLK_KP_4, shift, true, chr('4')},
    {"keypad 5, NumLock", SDL_SCANCODE_KP_5, SDLK_KP_5, num, true, chr('5')},
    {"keypad 5", SDL_SCANCODE_KP_5, SDLK_KP_5, 0, false, chr(0)},
    // Left Alt with a letter or a top-row key: 0 and a code of its own.
    {"Alt-A", SDL_SCANCODE_A, SDLK_a, KMOD_LALT, true, ext(30)},
    {"Alt-Q", SDL_SCANCODE_Q, SDLK_q, KMOD_LALT | shift, true, ext(16)},
    {"Alt-M", SDL_SCANCODE_M, SDLK_m, KMOD_LALT, true, ext(50)},
    {"Alt-Z", SDL_SCANCODE_Z, SDLK_z, KMOD_LALT, true, ext(44)},
    {"Alt-A where the layout puts Q", SDL_SCANCODE_Q, SDLK_a, KMOD_LALT, true, ext(30)},
    {"Alt-1", SDL_SCANCODE_1, SDLK_1, KMOD_LALT, true, ext(120)},
    {"Alt-0", SDL_SCANCODE_0, SDLK_0, KMOD_LALT, true, ext(129)},
    {"Alt-=", SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LALT, true, ext(131)},
    {"Alt-comma", SDL_SCANCODE_COMMA, SDLK_COMMA, KMOD_LALT, false, chr(0)},
    {"Alt-Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_LALT, true, chr(27)},
    // Printable keys come from text input.
    {"a", SDL_SCANCODE_A, SDLK_a, 0, false, chr(0)},
    {"Shift-a", SDL_SCANCODE_A, SDLK_a, shift, false, chr(0)},
    {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, 0, false, chr(0)},
    {"AltGr-q", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, false, chr(0)},
    {"Shift alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, shift, false, chr(0)},
};

TEST(KeyTranslation, GivesThePcKeyOfEveryKeyThatHasOne)
{
    // The checks in the loop don't stop it, so one run reports every row that differs, each by its
    // name.
    for (const KeyCase& c : key_cases) {
        const KeyDownResult result = translate_key_down(c.scancode, c.keycode, c.modifiers);
        EXPECT_EQ(result.has_key, c.has_key) << c.what;
        // If only one side has a key, the check above has already failed, and comparing the codes
        // would add noise.
        if (c.has_key && result.has_key) {
            // Widened to int so that a failure shows the codes as plain numbers.
            EXPECT_EQ(int{result.key.ascii}, int{c.key.ascii}) << c.what;
            // The scan code is compared for character keys too, so the translation must fill it
            // just as PcKey::character() does.
            EXPECT_EQ(int{result.key.scan}, int{c.key.scan}) << c.what;
        }
    }
}

// SDL reports a press that types something twice, as a key-down and as text. claims_text says that
// the key-down has settled the press and its text must be dropped, whether or not it gave a key.
TEST(KeyTranslation, AKeyFromKeyDownClaimsTheTextOfTheSamePress)
{
    // Keypad digits also arrive as text; they must be typed once.
    EXPECT_TRUE(translate_key_down(SDL_SCANCODE_KP_7, SDLK_KP_7, num).claims_text);
    // Alt-letters type no letter; keypad 5 without NumLock and Alt with a
    // punctuation key type nothing at all.
    EXPECT_TRUE(translate_key_down(SDL_SCANCODE_X, SDLK_x, KMOD_LALT).claims_text);
    // The table expects no key for this press, so has_key alone would not show that its text is to
    // be dropped.
    EXPECT_TRUE(translate_key_down(SDL_SCANCODE_KP_5, SDLK_KP_5, 0).claims_text);
    EXPECT_TRUE(translate_key_down(SDL_SCANCODE_COMMA, SDLK_COMMA, KMOD_LALT).claims_text);
    // Printable keys leave their text to type the character.
    EXPECT_FALSE(translate_key_down(SDL_SCANCODE_A, SDLK_a, shift).claims_text);
    // Right Alt is AltGr, with which many layouts type a further character, so unlike left Alt it
    // must leave the text alone.
    EXPECT_FALSE(translate_key_down(SDL_SCANCODE_2, SDLK_2, KMOD_RALT).claims_text);
}

// Text in UTF-8 and the codes it types.
struct TextCase {
    const char* what;
    const char* utf8;
    // Kept as int so that character literals and numbers above 127 can stand side by side in the
    // table.
    std::vector<int> codes;
};

// The first accented letter shows the path: bytes C3 A9 decode to U+00E9, which code page 437 has
// at 130. A character without a code is skipped without a substitute. A broken sequence loses only
// its own bytes, and the letter after it is still typed. That letter must not be a hex digit, or
// the compiler would read it as part of the \x escape.
const TextCase text_cases[] = {
    {"printable ASCII, space included", "A b~", {'A', ' ', 'b', '~'}},
    {"accented letters", "\xC3\xA9\xC3\x87\xC3\xBF", {130, 128, 152}},  // é Ç ÿ
    {"signs, Greek and the last code", "\xC2\xA3\xC2\xBD\xCE\xB1\xC2\xA0", {156, 171, 224, 255}},
    {"a box-drawing line", "\xE2\x95\x90", {205}},
    {"characters the code page lacks", "\xE2\x82\xAC\xC3\x80\xF0\x9F\x98\x80", {}},  // € À 😀
    {"glyphs of control codes", "\xE2\x98\xBA\xE2\x8C\x82", {}},                     // ☺ ⌂
    {"control characters", "\t\x7F", {}},
    {"a cut-off sequence, then a letter", "\xC3x", {'x'}},
    {"a stray continuation byte", "\xA9y", {'y'}},
};

TEST(KeyTranslation, TextTypesTheCodePage437CodeOfEachCharacterItHas)
{
    for (const TextCase& c : text_cases) {
        std::vector<int> codes;
        for (const PcKey key : translate_text(c.utf8)) {
            // Only the ascii half is collected below, so an extended key would otherwise show up
            // merely as a puzzling 0.
            EXPECT_FALSE(key.is_extended()) << c.what;
            codes.push_back(key.ascii);
        }
        // Comparing whole lists catches a character that is missing, extra or out of order.
        EXPECT_EQ(codes, c.codes) << c.what;
    }
}

}  // namespace
}  // namespace pcwindow
