// The key-script parser, on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/files/script.h"

namespace {

using pcfiles::EventKind;
using pcfiles::parse_script;
using pcfiles::ParsedScript;
using pcfiles::ScriptEvent;

// The codes of the key events of a script that must parse.
std::vector<int> codes_of(const std::string& text)
{
    // A failed parse is only recorded here and the helper goes on, so the caller's comparison runs
    // too and prints its own mismatch.
    const ParsedScript script = parse_script(text);
    EXPECT_TRUE(script.ok()) << text << ": line " << script.error_line << ": " << script.error;
    std::vector<int> codes;
    for (const ScriptEvent& event : pcfiles::one_event_per_code(script)) {
        // The parser stores a line's codes as one keys event; one_event_per_code splits it into
        // key events carrying a code each. Any other kind fails here, so this helper suits only
        // scripts made of type, key and code lines.
        EXPECT_EQ(event.kind, EventKind::key) << text;
        codes.push_back(event.code);
    }
    return codes;
}

// A key gives either one code or two, where the first of two is 0. The function keys run in order:
// F1 is 0, 59, so F9 is 0, 59 + 8 = 67, and with Shift the row starts at 84 and ends at 93. The
// keypad names give the plain digit character.
TEST(KeyNames, GiveTheirCodes)
{
    const struct {
        const char* name;
        std::vector<uint8_t> codes;
    } cases[] = {
        {"Enter", {13}},   {"Esc", {27}},         {"Space", {32}},       {"Backspace", {8}},
        {"Tab", {9}},      {"Ctrl-C", {3}},       {"F1", {0, 59}},       {"F9", {0, 67}},
        {"F10", {0, 68}},  {"Shift-F1", {0, 84}}, {"Shift-F3", {0, 86}}, {"Shift-F10", {0, 93}},
        {"Up", {0, 72}},   {"Down", {0, 80}},     {"Left", {0, 75}},     {"Right", {0, 77}},
        {"Home", {0, 71}}, {"End", {0, 79}},      {"PgUp", {0, 73}},     {"PgDn", {0, 81}},
        {"KP1", {'1'}},    {"KP5", {'5'}},        {"KP9", {'9'}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pcfiles::key_codes(c.name), c.codes) << c.name;
    }
}

// An empty list is how key_codes says it does not know a name. Names match whole and by case,
// numbers take no leading zero (F01), and the values just outside the ranges (F0, F11, KP0, KP10)
// must not slip through. A plain letter is no key name either; type enters those.
TEST(KeyNames, OthersAreUnknown)
{
    for (const char* name : {"enter", "ESC", "F0", "F11", "F01", "F", "Shift-F0", "Shift-F11", "Shift-",
                             "KP0", "KP10", "KP", "Ctrl-D", "A", ""}) {
        EXPECT_TRUE(pcfiles::key_codes(name).empty()) << name;
    }
}

TEST(ParseScript, TypeKeepsEverySpaceAfterTheCommandWord)
{
    // One space ends the command word and the rest of the line is text. Of the two spaces before
    // a, the second is therefore the first code typed, and the space before the line end counts as
    // well.
    EXPECT_EQ(codes_of("type  a b \n"), (std::vector<int>{' ', 'a', ' ', 'b', ' '}));
    // A # opens a comment only as the first thing on a line, so here it is typed.
    EXPECT_EQ(codes_of("type #1\n"), (std::vector<int>{'#', '1'}));
    // The last line needs no line end, and a tab within the text is kept as a code.
    EXPECT_EQ(codes_of("type a\tb"), (std::vector<int>{'a', '\t', 'b'}));
    // A script saved with CR LF line ends types the same.
    EXPECT_EQ(codes_of("type hi\r\ntype !\r\n"), (std::vector<int>{'h', 'i', '!'}));
}

TEST(ParseScript, KeyAndCodeTakeSeveralWords)
{
    // Here runs of spaces and tabs only separate words, unlike in type. One-code and two-code keys
    // mix in one flat list: Enter gives 13, F1 gives 0 and 59, KP8 gives '8', Up gives 0 and 72.
    EXPECT_EQ(codes_of("key Enter  F1 KP8\tUp"), (std::vector<int>{13, 0, 59, '8', 0, 72}));
    EXPECT_EQ(codes_of("code 0 255 65\ncode 7"), (std::vector<int>{0, 255, 65, 7}));
}

TEST(ParseScript, EveryCommandWithItsLineSkippingBlanksAndComments)
{
    const ParsedScript script = parse_script(
        "# a comment\n"
        "\n"
        "type ab\n"
        "   \t\n"
        "  # an indented comment\n"
        "wait 100\n"
        "snap title-1.v2\n"
        "key Esc\n"
        "end\n"
        "code 1\n");
    ASSERT_TRUE(script.ok()) << script.error;
    // The loop and the indexes below rely on this count, so a wrong one must stop the test.
    ASSERT_EQ(script.events.size(), 6u);
    const struct {
        EventKind kind;
        int line;
    } expected[] = {
        {EventKind::keys, 3}, {EventKind::wait, 6}, {EventKind::snap, 7},
        {EventKind::keys, 8}, {EventKind::end, 9},  {EventKind::keys, 10},
    };
    for (size_t i = 0; i < script.events.size(); ++i) {
        EXPECT_EQ(script.events[i].kind, expected[i].kind) << i;
        EXPECT_EQ(script.events[i].line, expected[i].line) << i;
    }
    EXPECT_EQ(script.events[1].ticks, 100u);
    ASSERT_EQ(script.snap_names.size(), 1u);
    // A snap event holds an index into snap_names, not the name itself.
    EXPECT_EQ(script.snap_names[script.events[2].name], "title-1.v2");
    // Each line's codes, one byte each.
    EXPECT_EQ(script.codes, (std::vector<uint8_t>{'a', 'b', 27, 1}));
    // An event finds its codes by position in the shared list: a and b from the type line take
    // places 0 and 1, so Esc starts at 2 and has a length of 1.
    EXPECT_EQ(script.events[3].first, 2u);
    EXPECT_EQ(script.events[3].count, 1u);
}

TEST(ParseScript, EmptyScriptHasNoEvents)
{
    for (const char* text : {"", "\n\n", "# only a comment\n"}) {
        const ParsedScript script = parse_script(text);
        EXPECT_TRUE(script.ok()) << text;
        EXPECT_TRUE(script.events.empty()) << text;
    }
}

TEST(ParseScript, WaitTakesTheFullRange)
{
    // The count fills an unsigned 32-bit value, and 4294967295 is its largest. One more is
    // refused, as ReportsTheFirstBadLine checks.
    const ParsedScript script = parse_script("wait 0\nwait 4294967295\n");
    ASSERT_TRUE(script.ok()) << script.error;
    EXPECT_EQ(script.events[0].ticks, 0u);
    EXPECT_EQ(script.events[1].ticks, 4294967295u);
}

TEST(ParseScript, StartTicksStandsOnceBeforeEveryOtherCommand)
{
    // Blank lines, comments and indentation may come before start-ticks, but no other command may,
    // and a second start-ticks is refused even with the same value. In the bad cases start_ticks
    // is 0.
    const struct {
        std::string text;
        int error_line;  // 0: the script is good
        uint32_t start_ticks;
    } cases[] = {
        {"start-ticks 0\n", 0, 0},
        {"start-ticks 1573039\ntype a\n", 0, 1573039},
        {"# recorded\n\n  start-ticks 42\r\nwait 3\nkey Esc\n", 0, 42},
        {"start-ticks\t7\n", 0, 7},
        {"start-ticks 1573040\n", 1, 0},  // a day's ticks, past the last count
        {"start-ticks -1\n", 1, 0},
        {"start-ticks 12x\n", 1, 0},
        {"start-ticks\n", 1, 0},
        {"start-ticks 1 2\n", 1, 0},
        {"type a\nstart-ticks 5\n", 2, 0},
        {"wait 3\nstart-ticks 5\n", 2, 0},
        {"snap s\nstart-ticks 5\n", 2, 0},
        {"start-ticks 5\nstart-ticks 5\n", 2, 0},
        {"Start-ticks 5\n", 1, 0},
    };
    for (const auto& c : cases) {
        const ParsedScript script = parse_script(c.text);
        EXPECT_EQ(script.error_line, c.error_line) << c.text << script.error;
        EXPECT_EQ(script.has_start_ticks, c.error_line == 0) << c.text;
        EXPECT_EQ(script.start_ticks, c.start_ticks) << c.text;
        if (c.error_line != 0 && c.text.rfind("start-ticks", 0) == 0 && c.error_line == 1) {
            EXPECT_NE(script.error.find("from 0 to 1573039"), std::string::npos) << c.text << script.error;
        }
    }
    // Without the line the script leaves the start to the command line.
    EXPECT_FALSE(parse_script("type a\n").has_start_ticks);
}

// A recording's form: start-ticks, clock live, then at lines whose times
// go forward (after a jump, from where it jumped to), keys of one or two
// codes with the time on the first, the pointer's lines (those that one
// keyboard read gave the mouse driver share its time); other lines may
// follow untimed.
TEST(ParseScript, AtLinesGiveTheirInputAtTheirTimeOnTheLiveClock)
{
    const ParsedScript script = parse_script(
        "start-ticks 5\nclock live\nat 64 type v\nat 128 clock 4000\nat 4000 key F1\n"
        "at 4100 code 0 82\nat 4200 press 12 34\nat 4200 release right 12 34\nat 4200 move 5 6\n"
        "at 4300 click 7 8\nat 9000 closed\nsnap last\n");
    ASSERT_TRUE(script.ok()) << script.error;
    EXPECT_TRUE(script.live_clock);
    EXPECT_EQ(script.start_ticks, 5u);
    // The button is 0 for left, also when the line names none, and 1 for right. The to field is
    // used by the clock jump alone and stays 0 elsewhere.
    const struct {
        EventKind kind;
        uint64_t at;
        uint64_t to;
        std::vector<uint8_t> codes;
        int button, x, y;  // the pointer's
    } expected[] = {
        {EventKind::keys, 64, 0, {'v'}, 0, 0, 0},        {EventKind::clock, 128, 4000, {}, 0, 0, 0},
        {EventKind::keys, 4000, 0, {0, 59}, 0, 0, 0},    {EventKind::keys, 4100, 0, {0, 82}, 0, 0, 0},
        {EventKind::press, 4200, 0, {}, 0, 12, 34},      {EventKind::release, 4200, 0, {}, 1, 12, 34},
        {EventKind::move, 4200, 0, {}, 0, 5, 6},         {EventKind::click, 4300, 0, {}, 0, 7, 8},
        {EventKind::closed, 9000, 0, {}, 0, 0, 0},
    };
    constexpr size_t timed = sizeof expected / sizeof expected[0];
    // The one event more is the final snap, which has no at before it.
    ASSERT_EQ(script.events.size(), timed + 1);
    for (size_t i = 0; i < timed; ++i) {
        const ScriptEvent& event = script.events[i];
        EXPECT_EQ(event.kind, expected[i].kind) << i;
        EXPECT_TRUE(event.timed) << i;
        EXPECT_EQ(event.at, expected[i].at) << i;
        EXPECT_EQ(event.to, expected[i].to) << i;
        // Cutting the event's part out of the shared code list also proves that clock, pointer and
        // closed events own no codes, since their expected list is empty.
        EXPECT_EQ(std::vector<uint8_t>(script.codes.begin() + event.first,
                                       script.codes.begin() + event.first + event.count),
                  expected[i].codes)
            << i;
        // For a keys event the codes are in the shared list, so its code field is not checked; for
        // the pointer's events that field holds the button.
        if (event.kind != EventKind::keys) {
            EXPECT_EQ(event.code, expected[i].button) << i;
        }
        EXPECT_EQ(event.x, expected[i].x) << i;
        EXPECT_EQ(event.y, expected[i].y) << i;
    }
    EXPECT_FALSE(script.events[timed].timed);
    // One event per code keeps the time on a key's first code only.
    const std::vector<ScriptEvent> codes = one_event_per_code(script);
    // Splitting keeps the other events in place: v is entry 0, the clock jump entry 1, and F1's
    // codes 0 and 59 are entries 2 and 3.
    ASSERT_GE(codes.size(), 4u);
    EXPECT_TRUE(codes[2].timed);
    EXPECT_EQ(codes[2].at, 4000u);
    EXPECT_FALSE(codes[3].timed);
    // A script without the line runs on the clock of hand-written scripts.
    EXPECT_FALSE(parse_script("type a\n").live_clock);
    // After a jump, the next line may stand at the time jumped to: the
    // call that jumped is the one at that time.
    EXPECT_TRUE(parse_script("clock live\nat 100 clock 500\nat 500 type b\n").ok());
}

TEST(ParseScript, ReportsTheFirstBadLine)
{
    const struct {
        std::string text;
        int line;
        const char* message;  // a part of the message
    } cases[] = {
        {"key Enter\n\nkey Foo\n", 3, "unknown key name 'Foo'"},
        {"key Enter enter\n", 1, "unknown key name 'enter'"},
        {"# fine\nkey\n", 2, "key needs"},
        {"type\n", 1, "type needs"},
        {"type \n", 1, "type needs"},
        {"type caf\xc3\xa9\n", 1, "code 195"},
        {"code 256\n", 1, "'256'"},
        {"code 12 x\n", 1, "'x'"},
        {"code -1\n", 1, "'-1'"},
        {"code\n", 1, "code needs"},
        {"wait\n", 1, "wait needs"},
        {"wait 5 6\n", 1, "wait needs"},
        {"wait -3\n", 1, "wait needs"},
        {"wait 4294967296\n", 1, "wait needs"},
        {"wait 1.5\n", 1, "wait needs"},
        {"snap\n", 1, "snap needs"},
        {"snap ../up\n", 1, "snap needs"},
        {"snap a/b\n", 1, "snap needs"},
        {"snap a b\n", 1, "snap needs"},
        {"snap .hidden\n", 1, "snap needs"},
        // The name and its ".vram" must fit a file name of 255 bytes.
        {"snap " + std::string(201, 'n') + "\n", 1, "up to 200"},
        {"end now\n", 1, "end takes nothing"},
        {"type ok\npush Enter\nkey Foo\n", 2, "unknown command 'push'"},
        {"Type x\n", 1, "unknown command 'Type'"},
        {"type ok\r\nkey Nope\r\n", 2, "'Nope'"},
        // A recording's lines: at needs the live clock, and times that go
        // forward.
        {"at 5 type a\n", 1, "at needs a clock live line"},
        {"clock live\nclock live\n", 2, "only once"},
        {"type a\nclock live\n", 2, "only once"},
        {"clock live\nstart-ticks 4\n", 2, "start-ticks may stand only once"},
        {"clock slow\n", 1, "clock needs the word live"},
        {"clock live\nat 100 type a\nat 100 type b\n", 3, "earlier than the time"},
        {"clock live\nat 100 type a\nat 99 type b\n", 3, "earlier than the time"},
        {"clock live\nat 100 clock 500\nat 499 type b\n", 3, "earlier than the time"},
        {"clock live\nat 100 clock 100\n", 2, "later than U"},
        {"clock live\nat 100 clock\n", 2, "later than U"},
        {"clock live\nat x type a\n", 2, "at needs a time"},
        {"clock live\nat 5\n", 2, "at 5 needs type"},
        {"clock live\nat 5 wait 3\n", 2, "at 5 needs type"},
        {"clock live\nat 5 snap s\n", 2, "at 5 needs type"},
        {"clock live\nat 5 closed now\n", 2, "at 5 needs type"},
        {"clock live\nat 5 key Nope\n", 2, "'Nope'"},
        {"clock live\nat 4503599627370497 type a\n", 2, "at needs a time"},
        // Only the pointer's lines share a read, and only with each other.
        {"clock live\nat 100 type a\nat 100 press 1 2\n", 3, "earlier than the time"},
        {"clock live\nat 100 press 1 2\nat 100 type a\n", 3, "earlier than the time"},
        {"clock live\nat 100 press 1 2\nat 99 release 1 2\n", 3, "earlier than the time"},
        {"clock live\nat 100 clock 500\nat 499 move 1 2\n", 3, "earlier than the time"},
        {"clock live\nat 100 press 1 2\nat 100 clock 500\n", 3, "earlier than the time"},
        {"clock live\nat 5 press 640 0\n", 2, "X from 0 to 639"},
        {"clock live\nat 5 move right 1 2\n", 2, "X from 0 to 639"},
    };
    for (const auto& c : cases) {
        const ParsedScript script = parse_script(c.text);
        EXPECT_FALSE(script.ok()) << c.text;
        EXPECT_EQ(script.error_line, c.line) << c.text;
        EXPECT_NE(script.error.find(c.message), std::string::npos) << c.text << " gave: " << script.error;
        // A bad script yields nothing to run: events of good lines before the fault are dropped,
        // and so is the live clock that an earlier line switched on.
        EXPECT_TRUE(script.events.empty()) << c.text;
        EXPECT_FALSE(script.live_clock) << c.text;
    }
}

TEST(ParseScript, PointerLinesTakeAPixelAndMaybeAButton)
{
    // The corners 0 0 and 639 399 are the outermost pixels accepted; the bad list below goes one
    // past each, with 640 and 400. The button word is optional for click, press and release, but
    // move refuses one.
    const struct {
        const char* text;
        EventKind kind;
        int button;
        int x, y;
    } good[] = {
        {"click 0 0", EventKind::click, 0, 0, 0},
        {"click right 639 399", EventKind::click, 1, 639, 399},
        {"press left 12 34", EventKind::press, 0, 12, 34},
        {"release  right\t5 6", EventKind::release, 1, 5, 6},
        {"move 320 175", EventKind::move, 0, 320, 175},
    };
    for (const auto& c : good) {
        const ParsedScript script = parse_script(c.text);
        ASSERT_TRUE(script.ok()) << c.text << ": " << script.error;
        ASSERT_EQ(script.events.size(), 1u) << c.text;
        const ScriptEvent& event = script.events[0];
        EXPECT_EQ(event.kind, c.kind) << c.text;
        EXPECT_EQ(event.code, c.button) << c.text;
        EXPECT_EQ(event.x, c.x) << c.text;
        EXPECT_EQ(event.y, c.y) << c.text;
        EXPECT_EQ(event.line, 1) << c.text;
    }
    for (const char* bad : {"click", "click 1", "click 1 2 3", "click 640 0", "click 0 400", "click -1 0",
                            "click middle 1 2", "click right", "press Right 1 2", "move left 1 2",
                            "release 1.5 2"}) {
        const ParsedScript script = parse_script(bad);
        EXPECT_FALSE(script.ok()) << bad;
        // One message covers a missing number, an extra one, a bad range and a wrong button word.
        EXPECT_NE(script.error.find("X from 0 to 639, Y from 0 to 399"), std::string::npos)
            << bad << ": " << script.error;
    }
}

TEST(ParseScript, ShowsABadWordEscapedAndCut)
{
    // The first text is built with its length, 8, because a string made from the bare literal
    // would end at the zero byte. Quote and backslash are escaped too, so the quotes around the
    // word stay unambiguous. A long word is cut and its full size given: 5 + 1000000 = 1000005
    // bytes.
    const struct {
        std::string text;
        const char* shown;  // how the message shows the word
    } cases[] = {
        {std::string("key A\0B\n", 8), "'A\\x00B'"},
        {"key \x1b[31mred\n", "'\\x1b[31mred'"},
        {"code 'x\\\n", "'\\x27x\\x5c'"},
        {"key caf\xc3\xa9\n", "'caf\\xc3\\xa9'"},
        {"press" + std::string(1000000, 'x') + "\n", "xxxx'... (1000005 bytes)"},
    };
    for (const auto& c : cases) {
        const ParsedScript script = parse_script(c.text);
        ASSERT_FALSE(script.ok());
        EXPECT_NE(script.error.find(c.shown), std::string::npos) << script.error;
        // The message stays short whatever the word's length; the failure text is cut as well, so
        // a break here does not print a million characters.
        EXPECT_LT(script.error.size(), 200u) << script.error.substr(0, 300);
        // Only printable ASCII may reach the message, so a script cannot send control codes to the
        // terminal that shows it.
        for (char ch : script.error) {
            EXPECT_TRUE(ch >= 32 && ch < 127) << script.error;
        }
    }
}

TEST(ParseScript, TakesUpToTheLimitAndNamesTheLineThatPassesIt)
{
    // Blank lines are the most lines a script can hold.
    EXPECT_TRUE(parse_script(std::string(pcfiles::max_script_bytes, '\n')).ok());

    const ParsedScript over = parse_script(std::string(pcfiles::max_script_bytes + 1, '\n'));
    EXPECT_FALSE(over.ok());
    // With one line end per byte, the byte past the limit is on line limit + 1, so the line number
    // shows that the error is placed where the limit was passed.
    EXPECT_EQ(over.error_line, static_cast<int>(pcfiles::max_script_bytes) + 1);
    EXPECT_NE(over.error.find("4194304 bytes"), std::string::npos) << over.error;

    // Endless text without a line end: line 1.
    std::string zeros(pcfiles::max_script_bytes + 1, '\0');
    EXPECT_EQ(parse_script(zeros).error_line, 1);
}

}  // namespace
