// The title screen: its text, the options keys, the credit and the border.
#include "fiverow/game.h"
#include "fiverow/texts.h"
#include "fiverow/title.h"
#include "lorim_pc.h"

using namespace fiverow;
using namespace lorim_test;

namespace {

constexpr int esc = 27;

// Runs the title screen alone on the emulated PC. The keys must be queued in host before
// show_title and end with one that leaves the title, ESC or SPACE.
class TitleScreen : public LorimPc {
protected:
    // The reason in the result is "returned" when title_screen came back by itself.
    emu::RunResult show_title()
    {
        return run([] { title_screen(); });
    }
    // Starts at column 7, after the six blanks that indent the line, to fit what options_text
    // builds.
    std::string options_line() const { return text_from(7, 22); }
    // The jingle's middle note, 1000, is in no other sound of the title.
    int jingles() const
    {
        int n = 0;
        for (double hz : host.notes()) {
            // The comparison counts as 1 when true, so n is the number of middle notes and with it
            // the number of jingles.
            n += hz == sounded_hz(1000);
        }
        return n;
    }
};

std::string options_text(int pattern, int size, bool lose)
{
    // Both endings are 23 characters long, thanks to the second blank after "wins.", so either one
    // covers the other completely when F2 switches between them.
    return "Grid-Mode: " + std::to_string(pattern) + "  (F1)   Board Size: " + std::to_string(size) +
           "  (+/-)   " + (lose ? "4 in a line loses! (F2)" : "5 in a line wins.  (F2)");
}

}  // namespace

TEST_F(TitleScreen, ShowsTheTitleTextAndTheStartUpOptions)
{
    host.keys = {esc};
    EXPECT_EQ(show_title().reason, emu::EndReason::returned);
    EXPECT_EQ(toolkit.last_key, esc);
    const char* rows[] = {
        "                           +   G O - Z U D E Z   +",
        "",
        "",
        "",
        "        LORIM is a variant of GO, and is played on a 19 by 19 GO board.",
        "      Each player takes turns to place his stones on the board, and the",
        "      first player to get 5 in-a-row wins the game.",
        "        Hit the F1 key NOW to select various grid-patterns on board, or",
        "      hit '+' and '-' to change board size, or try F2 for play to lose!",
        "        When playing, move your cursor by using the numbers around the",
        "      '5' on the numeric keypad and hit RETURN to place your stone.",
        "        Other commands during game:-",
        "          G  -  Make computer take your go.    N  - Start New game.",
        "          ESC - Abort back to this menu.       A  - Auto-play. (SPACE ends)",
        "",
        "                        Hit SPACE to play, ESC to Exit.",
    };
    // Row 4 of the screen is rows[0] and row 19 is rows[15], so the table needs exactly 16
    // entries, empty rows included.
    for (int r = 4; r <= 19; ++r) {
        EXPECT_EQ(text_row(r), rows[r - 4]) << "row " << r;
    }
    EXPECT_EQ(options_line(), options_text(0, 19, false));
    // The speaker goes on before the sweep's first pitch is set, so what
    // sounds first is whatever the timer held; then the five steps.
    std::vector<double> notes = host.notes();
    // Has to stop the test, because notes.end() - 5 below would point before the start of a
    // shorter list.
    ASSERT_GE(notes.size(), 5u);
    EXPECT_LE(notes.size(), 6u);
    EXPECT_EQ(std::vector<double>(notes.end() - 5, notes.end()),
              std::vector<double>(
                  {sounded_hz(500), sounded_hz(800), sounded_hz(1100), sounded_hz(1400), sounded_hz(1700)}));
}

TEST_F(TitleScreen, OptionKeysChangePatternSizeAndVariant)
{
    // A function key arrives as two codes, 0 and then its scan code. 59 and 60 are also the
    // character codes of ';' and '<', which is why the table tries those characters as F1 and F2.
    const int f1[] = {0, 59}, f2[] = {0, 60};
    struct Case {
        const char* name;
        std::vector<std::vector<int>> keys;
        // The expected state after the keys. In the third case F2 gives pattern 2, size 12 and
        // lose 1, '+' makes the size 13, F1 the pattern 3, and the second F2 clears only lose. F1
        // and F2 each sound a jingle, the size keys none, hence 3.
        int pattern, size, lose, jingles;
    } cases[] = {
        {"F2 turns the variant on", {{f2[0], f2[1]}}, 2, 12, 1, 1},
        {"F2 again leaves pattern and size", {{0, 60}, {0, 60}}, 2, 12, 0, 2},
        {"F2 off keeps what was chosen meanwhile", {{0, 60}, {'+'}, {0, 59}, {0, 60}}, 3, 13, 0, 3},
        {"'<' acts as F2", {{'<'}}, 2, 12, 1, 1},
        {"F1 once", {{f1[0], f1[1]}}, 1, 19, 0, 1},
        {"F1 cycles back to 0", {{0, 59}, {0, 59}, {0, 59}, {0, 59}}, 0, 19, 0, 4},
        {"';' acts as F1", {{';'}, {';'}, {';'}}, 3, 19, 0, 3},
        {"'+' stops at 19", {{'+'}}, 0, 19, 0, 0},
        {"'-' steps down", {{'-'}, {'-'}}, 0, 17, 0, 0},
        {"'-' stops at 7", {std::vector<std::vector<int>>(14, {'-'})}, 0, 7, 0, 0},
        {"'+' after '-'", {{'-'}, {'-'}, {'-'}, {'+'}}, 0, 17, 0, 0},
        {"F2 after a size change", {{'-'}, {0, 60}, {'+'}}, 2, 13, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a new host and a new game; otherwise the options and the recorded
        // notes of the case before would carry over.
        SetUp();
        for (const auto& key : c.keys) {
            host.keys.insert(host.keys.end(), key.begin(), key.end());
        }
        host.keys.push_back(esc);
        show_title();
        EXPECT_EQ(game.grid_pattern, c.pattern);
        EXPECT_EQ(game.board_size, c.size);
        EXPECT_EQ(game.lose_variant, c.lose);
        // The geometry must follow the size at once: a 12 board has 12 rows and a stride of 14.
        EXPECT_EQ(game.row_count, c.size);
        EXPECT_EQ(game.board_stride, c.size + 2);
        EXPECT_EQ(options_line(), options_text(c.pattern, c.size, c.lose));
        EXPECT_EQ(jingles(), c.jingles);
    }
}

TEST_F(TitleScreen, ExclamationMarkShowsTheCredit)
{
    host.type("!");
    host.keys.push_back(esc);
    show_title();
    // One line from column 22 of row 24 that names the program and its author.
    std::string credit = text_from(22, 24);
    EXPECT_NE(credit.find("lorim"), std::string::npos) << credit;
    EXPECT_NE(credit.find("The PC Games Project"), std::string::npos) << credit;
    // Empty rows above and below show that the credit keeps to its single row.
    EXPECT_EQ(text_row(23), "");
    EXPECT_EQ(text_row(25), "");
    // The title text in yellow; the options line and the credit, written
    // after it, in light green (the credit over the border's bottom row,
    // which the next border covers).
    const std::vector<uint8_t> vram = emu::machine().vram_dump();
    // The bands are just the rows that hold text: the heading, the instructions, the SPACE line
    // and the options line.
    EXPECT_EQ(test_support::rows_colours(vram, 3, 23, 5, 76),
              test_support::banded_rows(3, 23, {{4, 4, "14"}, {8, 17, "14"}, {19, 19, "14"}, {22, 22, "10"}}));
    // The last column is 21 plus the length, as the text starts in column 22: ten characters would
    // end in column 31.
    EXPECT_EQ(test_support::row_colours(vram, 24, 22, 21 + static_cast<int>(credit.size())), "10");
}

TEST_F(TitleScreen, BorderIsDealtByTheSharedGenerator)
{
    toolkit.random_state = 1;
    host.keys = {esc};  // one pass of the loop: exactly one border
    show_title();
    // The same deal from an independent copy of the generator.
    uint32_t state = 1;
    auto next = [&state] {
        // One step of the generator, in 32 bits that wrap, with bits 16 to 30 reduced to a picture
        // 0 to 2. From state 1 the next state is 22695478, whose upper part is 346, and 346 % 3 =
        // 1.
        state = state * 22695477u + 1u;
        return static_cast<int>((state >> 16) & 0x7FFF) % 3;
    };
    // One larger than the border each way, since points are counted from 1.
    int cell[27][20] = {};
    // The order of the draws has to be that of the title: top and bottom for each column, then
    // left and right for each row. The corners are drawn twice and keep the second value, so there
    // are 2 * 26 + 2 * 19 = 90 draws for 86 cells.
    for (int x = 1; x <= 26; ++x) {
        cell[x][1] = next();
        cell[x][19] = next();
    }
    for (int y = 1; y <= 19; ++y) {
        cell[1][y] = next();
        cell[26][y] = next();
    }
    EXPECT_EQ(toolkit.random_state, state) << "90 numbers for one border";
    for (int x = 1; x <= 26; ++x) {
        for (int y = 1; y <= 19; ++y) {
            // Only the border is dealt at random; the points inside it are not compared.
            if (x == 1 || x == 26 || y == 1 || y == 19) {
                EXPECT_EQ(picture_at(x, y), cell[x][y]) << x << "," << y;
            }
        }
    }
}

TEST_F(TitleScreen, BorderIsRedealtEvery16Ticks)
{
    host.idle(200);  // 100 ticks at half a tick per idle read
    host.keys.push_back(esc);
    uint32_t start = toolkit.random_state;
    show_title();
    uint32_t state = start;
    int draws = 0;
    // Steps a copy of the generator until it meets the state the title left, which counts the
    // draws. If they never meet, the loop ends at 100000, and 100000 % 90 is 10, so the next check
    // fails.
    while (state != toolkit.random_state && draws < 100000) {
        state = state * 22695477u + 1u;
        ++draws;
    }
    EXPECT_EQ(draws % 90, 0);
    // 100 ticks hold six full periods of 16, which with the first border makes 7; one more or less
    // is allowed.
    EXPECT_GE(draws / 90, 6);
    EXPECT_LE(draws / 90, 8);
}

TEST_F(TitleScreen, WaitsForAFreshKeyAndPreparesTheBankForTheChosenSize)
{
    // If the title took this old key for an answer, it would return before any '-' was read, and
    // the size would stay at 19 instead of falling by ten to 9.
    toolkit.last_key = ' ';  // as a won game leaves it
    host.type("----------");
    host.type(" ");
    EXPECT_EQ(show_title().reason, emu::EndReason::returned);
    EXPECT_EQ(toolkit.last_key, ' ');
    EXPECT_EQ(game.board_size, 9);
    EXPECT_EQ(toolkit.cell_width, 6) << "large cells for a 9 board";
    EXPECT_EQ(toolkit.cell_height, 38);
}
