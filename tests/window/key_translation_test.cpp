// SDL key events to PC keys: the table of every key the programs read, the
// keypad under NumLock and Shift, and the text events that must not type a
// key twice.
#include <gtest/gtest.h>

#include "frontend/window/key_translation.h"

namespace pcwindow {
namespace {

struct KeyCase {
    const char* what;
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    uint16_t modifiers;
    bool has_key;
    PcKey key;
};

constexpr PcKey chr(int code) { return PcKey::character(static_cast<uint8_t>(code)); }
constexpr PcKey ext(int scan) { return PcKey::extended(static_cast<uint8_t>(scan)); }
constexpr uint16_t num = KMOD_NUM;
constexpr uint16_t shift = KMOD_LSHIFT;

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
    // Printable keys come from text input.
    {"a", SDL_SCANCODE_A, SDLK_a, 0, false, chr(0)},
    {"Shift-a", SDL_SCANCODE_A, SDLK_a, shift, false, chr(0)},
    {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, 0, false, chr(0)},
    {"AltGr-q", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, false, chr(0)},
    {"Shift alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, shift, false, chr(0)},
};

TEST(KeyTranslation, GivesThePcKeyOfEveryKeyThatHasOne) {
    for (const KeyCase& c : key_cases) {
        const KeyDownResult result = translate_key_down(c.scancode, c.keycode, c.modifiers);
        EXPECT_EQ(result.has_key, c.has_key) << c.what;
        if (c.has_key && result.has_key) {
            EXPECT_EQ(int{result.key.ascii}, int{c.key.ascii}) << c.what;
            EXPECT_EQ(int{result.key.scan}, int{c.key.scan}) << c.what;
        }
    }
}

TEST(KeyTranslation, AKeyFromKeyDownClaimsTheTextOfTheSamePress) {
    // Keypad digits also arrive as text; they must be typed once.
    EXPECT_TRUE(translate_key_down(SDL_SCANCODE_KP_7, SDLK_KP_7, num).claims_text);
    // Keypad 5 without NumLock and left-Alt letters give nothing at all.
    EXPECT_TRUE(translate_key_down(SDL_SCANCODE_KP_5, SDLK_KP_5, 0).claims_text);
    EXPECT_TRUE(translate_key_down(SDL_SCANCODE_X, SDLK_x, KMOD_LALT).claims_text);
    // Printable keys leave their text to type the character.
    EXPECT_FALSE(translate_key_down(SDL_SCANCODE_A, SDLK_a, shift).claims_text);
    EXPECT_FALSE(translate_key_down(SDL_SCANCODE_2, SDLK_2, KMOD_RALT).claims_text);
}

TEST(KeyTranslation, TextTypesPrintableAsciiAndDropsTheRest) {
    const std::vector<PcKey> keys = translate_text("A b~\xC3\xA9");
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0], chr('A'));
    EXPECT_EQ(keys[1], chr(' '));
    EXPECT_EQ(keys[2], chr('b'));
    EXPECT_EQ(keys[3], chr('~'));
    EXPECT_TRUE(translate_text("\xE2\x82\xAC").empty());  // the euro sign has no code
}

}  // namespace
}  // namespace pcwindow
