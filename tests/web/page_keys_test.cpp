// The browser's key-downs as PC keys: every key the games read, told by
// KeyboardEvent.code, the character the press types and the modifiers;
// codes the PC has no key for give nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "frontend/web/page_keys.h"
#include "platform/pc.h"

namespace pcweb {
namespace {

using frontcore::PcKey;

constexpr PcKey chr(int code)
{
    return PcKey::character(static_cast<uint8_t>(code));
}
constexpr PcKey ext(int scan)
{
    return PcKey::extended(static_cast<uint8_t>(scan));
}

struct PageKeyCase {
    const char* what;
    const char* code;
    char32_t typed;
    int modifiers;
    std::vector<PcKey> keys;
};

const PageKeyCase page_key_cases[] = {
    {"a letter", "KeyV", U'v', 0, {chr('v')}},
    {"a capital", "KeyV", U'V', page_shift, {chr('V')}},
    {"a letter where the layout puts another", "KeyQ", U'a', 0, {chr('a')}},
    {"Space", "Space", U' ', 0, {chr(' ')}},
    {"Shift with the top row", "Digit1", U'!', page_shift, {chr('!')}},
    {"'+' on a US layout", "Equal", U'+', page_shift, {chr('+')}},
    {"a character of code page 437", "Quote", U'\u00e9', 0, {chr(130)}},
    {"a character code page 437 lacks", "KeyE", U'\u20ac', 0, {}},
    {"Enter", "Enter", 0, 0, {chr(13)}},
    {"keypad Enter", "NumpadEnter", 0, page_num_lock, {chr(13)}},
    {"Esc", "Escape", 0, 0, {chr(27)}},
    {"Backspace", "Backspace", 0, 0, {chr(8)}},
    {"Tab", "Tab", 0, 0, {chr(9)}},
    {"Shift-Tab", "Tab", 0, page_shift, {ext(15)}},
    {"Ctrl-C", "KeyC", U'c', page_ctrl, {chr(3)}},
    {"Ctrl with the layout's A", "KeyQ", U'a', page_ctrl, {chr(1)}},
    {"F1", "F1", 0, 0, {ext(59)}},
    {"F10", "F10", 0, 0, {ext(68)}},
    {"Shift-F2", "F2", 0, page_shift, {ext(85)}},
    {"Alt-F3", "F3", 0, page_left_alt, {ext(106)}},
    {"F11, which the PC's games never read", "F11", 0, 0, {}},
    {"Up", "ArrowUp", 0, 0, {ext(72)}},
    {"Down", "ArrowDown", 0, 0, {ext(80)}},
    {"Left", "ArrowLeft", 0, 0, {ext(75)}},
    {"Right", "ArrowRight", 0, 0, {ext(77)}},
    {"Home", "Home", 0, 0, {ext(71)}},
    {"End", "End", 0, 0, {ext(79)}},
    {"PgUp", "PageUp", 0, 0, {ext(73)}},
    {"PgDn", "PageDown", 0, 0, {ext(81)}},
    {"Del", "Delete", 0, 0, {ext(83)}},
    // The keypad: digits with NumLock, the cursor keys without.
    {"keypad 8, NumLock", "Numpad8", U'8', page_num_lock, {chr('8')}},
    {"keypad 8", "Numpad8", 0, 0, {ext(72)}},
    {"keypad 1", "Numpad1", 0, 0, {ext(79)}},
    {"keypad 0", "Numpad0", 0, 0, {ext(82)}},
    {"keypad point", "NumpadDecimal", 0, 0, {ext(83)}},
    {"keypad point, NumLock", "NumpadDecimal", U'.', page_num_lock, {chr('.')}},
    {"keypad 5", "Numpad5", 0, 0, {}},
    {"Shift-keypad 4", "Numpad4", U'4', page_shift, {chr('4')}},
    // Left Alt: letters and the top row give their codes and type nothing.
    {"Alt-X", "KeyX", U'x', page_left_alt, {ext(45)}},
    {"Alt-0", "Digit0", U'0', page_left_alt, {ext(129)}},
    {"Alt with a comma", "Comma", U',', page_left_alt, {}},
    // Codes the PC has no key for, and malformed ones.
    {"a media key", "MediaPlayPause", 0, 0, {}},
    {"a letter code out of range", "Key1", 0, 0, {}},
    {"a function key beyond the PC's", "F24", 0, 0, {}},
    {"an empty code", "", 0, 0, {}},
};

TEST(PageKeys, EveryKeyTheGamesRead)
{
    for (const PageKeyCase& c : page_key_cases) {
        EXPECT_EQ(page_key_down(c.code, c.typed, c.modifiers), c.keys) << c.what;
    }
}

// A shortcut held with Ctrl types no character (Ctrl-T is no 't').
TEST(PageKeys, CtrlTypesNoCharacter)
{
    EXPECT_EQ(page_key_down("Comma", U',', page_ctrl), std::vector<PcKey>{});
    EXPECT_EQ(page_key_down("Digit5", U'5', page_ctrl), std::vector<PcKey>{});
}

// The page's constants are written from page_keys.h and platform/pc.h by
// the build: each name the page reads has the program's value.
TEST(PageKeys, ThePageSendsTheBitsAndEventsTheProgramReadsAndKnowsItsScreens)
{
    std::ifstream file(PAGE_KEYS_JS);
    ASSERT_TRUE(file) << PAGE_KEYS_JS;
    std::stringstream text;
    text << file.rdbuf();
    const struct {
        const char* group;
        const char* name;
        int value;
    } constants[] = {
        {"modifier", "shift", page_shift},
        {"modifier", "ctrl", page_ctrl},
        {"modifier", "leftAlt", page_left_alt},
        {"modifier", "numLock", page_num_lock},
        {"event", "down", static_cast<int>(PageKeyEvent::down)},
        {"event", "up", static_cast<int>(PageKeyEvent::up)},
        {"event", "allUp", static_cast<int>(PageKeyEvent::all_up)},
        {"screen", "question", pc_screen_question},
        {"screen", "continue", pc_screen_continue},
        {"screen", "form", pc_screen_form},
        {"screen", "title", pc_screen_title},
        {"screen", "play", pc_screen_play},
    };
    for (const auto& c : constants) {
        const std::string group = std::string("    ") + c.group + ": Object.freeze({\n";
        const size_t start = text.str().find(group);
        ASSERT_NE(start, std::string::npos) << c.group;
        const size_t end = text.str().find("})", start);
        const std::string line = std::string("        ") + c.name + ": " + std::to_string(c.value) + ",\n";
        const size_t found = text.str().find(line, start);
        EXPECT_TRUE(found != std::string::npos && found < end) << c.group << "." << c.name;
    }
}

}  // namespace
}  // namespace pcweb
