// Text output, keys and the random generator on the emulated PC.
#include <gtest/gtest.h>

#include "fake_pc.h"
#include "toolkit/keyboard.h"
#include "toolkit/random.h"
#include "toolkit/screen.h"

namespace {

// Returns the rows of the emulated text screen from top to bottom. Only text that ends in a line
// feed becomes an entry. goto_text counts rows from 1 and this vector from 0, so what a test
// writes on row 5 is found in lines[4].
std::vector<std::string> screen_lines()
{
    std::vector<std::string> lines;
    std::string text = emu::machine().text_snapshot();
    size_t start = 0;
    for (size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', start)) {
        lines.push_back(text.substr(start, nl - start));
        // Steps past the line feed just used. Without the + 1 the next search would find the same
        // one again and the loop would not end. Two line feeds in a row give an empty string, so
        // blank rows keep their place.
        start = nl + 1;
    }
    return lines;
}

TEST(PutNumber, WritesPlainDecimalWithOneMinusSign)
{
    // The two ends of the int16_t range are here because -32768 has no positive counterpart in 16
    // bits, so code that simply negates n first would get it wrong. The 10 checks that a closing
    // zero is kept.
    const std::pair<int16_t, const char*> cases[] = {{0, "0"},         {7, "7"},           {-45, "-45"},
                                                     {32767, "32767"}, {-32768, "-32768"}, {10, "10"}};
    for (auto [n, expected] : cases) {
        TestHost host;
        // The init-capture copies n under the same name, because a plain capture of a structured
        // binding is not allowed before C++20.
        run_on_fresh_pc(host, [n = n] {
            set_video_mode(3);
            put_text_number("n=", n);
        });
        // The whole row is compared, so a leading zero, a second sign or a character left after
        // the digits would fail as well.
        EXPECT_EQ(screen_lines()[0], std::string("n=") + expected) << n;
    }
}

TEST(PutText, LineFeedStartsTheNextRowAndReturnStaysOnTheRow)
{
    TestHost host;
    run_on_fresh_pc(host, [] {
        set_video_mode(3);
        // The line feed also brings the cursor back to the first column: B has to appear at the
        // start of the second row, not below and to the right of A.
        put_text("A\nB");
        goto_text(1, 5);
        // After the return, Q overwrites x in column 1 and the rest of the row stays, which gives
        // "Qyz".
        put_text("xyz\rQ");
        goto_text(1, 7);
        // The backspace moves the cursor left without erasing, and C then replaces b.
        put_text("ab\bC");
    });
    auto lines = screen_lines();
    EXPECT_EQ(lines[0], "A");
    EXPECT_EQ(lines[1], "B");
    EXPECT_EQ(lines[4], "Qyz");
    EXPECT_EQ(lines[6], "aC");
}

TEST(GotoText, CornersOfTheScreen)
{
    TestHost host;
    run_on_fresh_pc(host, [] {
        set_video_mode(3);
        goto_text(1, 1);
        put_char('T');
        // The column comes first and the row second, both counted from 1.
        goto_text(80, 25);
        put_char('Z');  // wraps and scrolls the screen up one row
    });
    auto lines = screen_lines();
    // Z was written on row 25, index 24, and the scroll moved it to index 23. The 79 blanks before
    // it show that it stood in column 80.
    EXPECT_EQ(lines[23], std::string(79, ' ') + "Z");
    EXPECT_EQ(lines[0], "");  // the T scrolled away
}

TEST(TextColour, IsTheBlRegisterOnEgaAndIgnoredOnCga)
{
    TestHost host;
    run_on_fresh_pc(host, [] {
        toolkit.adapter = 0;
        // A value different from the 12 set next, so that an unwanted write to the register shows.
        pc_in.bl = 3;
        set_text_colour(12);
        uint8_t after_cga = pc_in.bl;
        toolkit.adapter = 2;
        enter_graphics();
        uint8_t after_enter = pc_in.bl;
        set_text_colour(12);
        // Turns the register value into a digit, 3 into '3', so that the check after the run can
        // read it from the screen.
        put_char(static_cast<int16_t>(after_cga + '0'));
        put_char(static_cast<int16_t>(after_enter));
    });
    EXPECT_EQ(pc_in.bl, 12);
    EXPECT_EQ(emu::machine().video_mode(), 0x10);  // VGA behaves as EGA
    EXPECT_EQ(toolkit.screen_base, 0xA000);
    EXPECT_EQ(screen_lines()[0].substr(0, 1), "3");
}

TEST(EnterGraphics, ChoosesModeAndBasePerAdapter)
{
    struct Case {
        int16_t adapter;
        uint8_t ega_mode;
        uint8_t mode;
        uint16_t base;
    };
    // Adapter 0 gets mode 6 at 0xB800 whatever ega_mode says, as the last row shows with 0x0E.
    // Adapters 1 and 2 take the mode from the program's settings and use 0xA000.
    const Case cases[] = {{0, 0x10, 6, 0xB800},
                          {1, 0x10, 0x10, 0xA000},
                          {2, 0x10, 0x10, 0xA000},
                          {1, 0x0E, 0x0E, 0xA000},
                          {0, 0x0E, 6, 0xB800}};
    for (const Case& c : cases) {
        TestHost host;
        // Works on a copy, so that the changed ega_mode does not reach other tests through the
        // shared settings.
        ProgramSettings settings = FakeProgram::settings;
        settings.ega_mode = c.ega_mode;
        run_on_fresh_pc(host, [&] {
            toolkit.program = &settings;
            toolkit.adapter = c.adapter;
            enter_graphics();
        });
        EXPECT_EQ(emu::machine().video_mode(), c.mode) << c.adapter;
        EXPECT_EQ(toolkit.screen_base, c.base) << c.adapter;
    }
}

TEST(ReadKey, GivesZeroWhenIdleAndExtendedKeysAsTwoCodes)
{
    TestHost host;
    host.extended(59);       // F1
    host.keys.push_back(3);  // Ctrl-C is an ordinary code
    std::vector<int16_t> got;
    run_on_fresh_pc(host, [&] {
        // Three codes are waiting, 0 and 59 for the extended key and then 3, so the fourth read
        // finds nothing. Zero thus has two meanings, and a caller must read again to tell an
        // extended key from an idle keyboard.
        for (int i = 0; i < 4; ++i) {
            got.push_back(read_key());
        }
    });
    EXPECT_EQ(got, (std::vector<int16_t>{0, 59, 3, 0}));
}

TEST(CharIndex, FindsFirstPositionAndNeverTheTerminator)
{
    EXPECT_EQ(char_index("cev", 'e'), 1);
    // read_key gives 0 when no key waits. If the terminator counted as a match, an idle keyboard
    // would look like index 3 of "cev".
    EXPECT_EQ(char_index("cev", 0), -1);
    EXPECT_EQ(char_index("abca", 'a'), 0);
    EXPECT_EQ(char_index("cev", 'x'), -1);
    EXPECT_EQ(char_index("cev", 0x100 + 'v'), 2);  // only the low byte counts
}

TEST(Directions, KeypadAndCursorPositionsShareIndicesAndCommandsDoNotMove)
{
    // Positions 0 to 7 are the keypad digits without 5, and 8 to 15 are the second codes of the
    // cursor keys in the same order. Commands start at 16. So '8' at 6 and 'H' at 14 both give
    // direction 6, and 'd' at 16 gives 8.
    const char* keys = "12346789OPQKMGHId";
    EXPECT_EQ(direction_index(char_index(keys, '8')), 6);
    EXPECT_EQ(direction_index(char_index(keys, 'H')), 6);  // Up's second code
    EXPECT_EQ(direction_dx[6], 0);
    EXPECT_EQ(direction_dy[6], -1);
    EXPECT_EQ(direction_dx[0], -1);
    // Rows are counted downwards, so a positive dy moves down.
    EXPECT_EQ(direction_dy[0], 1);
    int16_t command = direction_index(char_index(keys, 'd'));
    EXPECT_EQ(command, 8);
    // The tables must hold zeros beyond the eight directions, so that the index of a command can
    // be looked up like one of a direction.
    for (int i = 8; i < 20; ++i) {
        EXPECT_EQ(direction_dx[i], 0);
        EXPECT_EQ(direction_dy[i], 0);
    }
}

TEST(StepCursor, StepsWithinTheBoardAndRefusesAWholeStepThatWouldLeaveIt)
{
    // Positions run from 1 to columns and from 1 to rows. A step counts only if both new
    // coordinates are in range: from 1,4 direction 0 would lead to 0,5, so y stays 4 too.
    struct Case {
        int16_t x, y, direction, columns, rows;
        int16_t want_x, want_y;
    };
    // Directions: 0 down-left, 1 down, 4 right, 6 up, 7 up-right, 8 none.
    // clang-format off
    const Case cases[] = {
        {4, 4, 6, 8, 8, 4, 3},  {7, 2, 7, 8, 8, 8, 1},  // into the corner
        {8, 1, 7, 8, 8, 8, 1},  {8, 8, 4, 8, 8, 8, 8},  // off the corner, off the side
        {1, 4, 0, 8, 8, 1, 4},  // down-left off the left edge: not even down
        {8, 3, 4, 9, 5, 9, 3},  {9, 3, 4, 9, 5, 9, 3},  // columns and rows apart
        {3, 5, 1, 9, 5, 3, 5},  {3, 4, 1, 9, 5, 3, 5},
        {4, 4, 8, 8, 8, 4, 4},  // a command does not move
    };
    // clang-format on
    for (const Case& c : cases) {
        // step_cursor changes its first two arguments in place, so it gets copies and the case
        // keeps its start values for the message.
        int16_t x = c.x;
        int16_t y = c.y;
        step_cursor(x, y, c.direction, c.columns, c.rows);
        EXPECT_EQ(x, c.want_x) << c.x << "," << c.y << " direction " << c.direction;
        EXPECT_EQ(y, c.want_y) << c.x << "," << c.y << " direction " << c.direction;
    }
}

TEST(Random, FollowsTheLinearCongruentialSequenceFromOne)
{
    // The generator keeps its state in toolkit, so a fresh ToolkitState restarts the sequence at
    // state 1.
    toolkit = ToolkitState{};
    uint32_t state = 1;
    for (int i = 0; i < 100; ++i) {
        // Unsigned arithmetic wraps modulo 2 to the power 32, which is the modulus of the
        // sequence.
        state = state * 22695477u + 1u;
        // Bits 16 to 30 are the result, a value from 0 to 32767 that fits int16_t without a sign.
        // The assertion ends the test at the first mismatch.
        ASSERT_EQ(random_next(), static_cast<int16_t>((state >> 16) & 0x7FFF));
    }
    toolkit = ToolkitState{};
    EXPECT_EQ(random_next(), 346);  // 22695478 >> 16
}

}  // namespace
