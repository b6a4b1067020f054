// The play loop: cursor, stones, the commands g, n, a and ESC, auto-play.
#include <map>

#include "fiverow/board.h"
#include "fiverow/game.h"
#include "fiverow/play.h"
#include "lorim_pc.h"

using namespace fiverow;
using namespace lorim_test;

namespace {

// Character codes as the keyboard delivers them; 13 is the same key as the \r in the typed strings
// below.
constexpr int esc = 27;
constexpr int enter = 13;

class PlayLoop : public LorimPc {
protected:
    // Sets what the title screen would have chosen. Unlike new_board it neither fills the board
    // nor enters graphics mode, as play_game is expected to do that itself. The geometry is
    // derived after the size is set because it depends on it.
    void options(int16_t size, int16_t pattern = 0, int16_t lose = 0)
    {
        game.board_size = size;
        game.grid_pattern = pattern;
        game.lose_variant = lose;
        derive_board_geometry();
        prepare_sprite_bank(size);
    }
    emu::RunResult play()
    {
        return run([] { play_game(); });
    }
    // Runs f once, at the first keyboard read of the game.
    void at_first_read(std::function<void()> f)
    {
        // The lambda is not mutable, so it could not clear a function captured by value. Through
        // the shared pointer it can, and copies of the hook share the one pending call, so f still
        // runs only once.
        auto pending = std::make_shared<std::function<void()>>(std::move(f));
        host.before_key = [pending] {
            if (*pending) {
                (*pending)();
                *pending = nullptr;
            }
        };
    }
    // Counts the points whose value equals colour, over the playing area only; coordinates start
    // at 1.
    int stones(int16_t colour) const
    {
        int n = 0;
        for (int y = 1; y <= game.row_count; ++y) {
            for (int x = 1; x <= game.board_size; ++x) {
                n += value_at(x, y) == colour;
            }
        }
        return n;
    }
    // The brightest colour of the text cell at column c, row r (EGA).
    int text_colour_at(int c, int r) const
    {
        // The dump holds the four EGA planes one after another, a quarter each. A text row is 14
        // scan lines of 80 bytes, so column 60 of row 10 starts at byte 126 * 80 + 59 = 10139 of
        // each plane.
        std::vector<uint8_t> vram = emu::machine().vram_dump();
        size_t plane_size = vram.size() / 4;
        int brightest = 0;
        for (int row = (r - 1) * 14; row < r * 14; ++row) {
            for (int bit = 0; bit < 8; ++bit) {
                int colour = 0;
                for (int p = 0; p < 4; ++p) {
                    // Plane p supplies bit p of the colour: yellow, 14, has planes 1 to 3 set and
                    // plane 0 clear, while white, 15, has all four.
                    colour |= ((vram[p * plane_size + static_cast<size_t>(row * 80 + c - 1)] >> bit) & 1)
                              << p;
                }
                // The background pixels of the cell have a lower number than the letter, so the
                // maximum is the colour of the text. A blank cell would give the background
                // instead.
                brightest = std::max(brightest, colour);
            }
        }
        return brightest;
    }
    std::string verdict() const { return text_from(60, 7); }
};

}  // namespace

TEST_F(PlayLoop, CursorStartsUpAndLeftOfTheCentre)
{
    struct Case {
        int16_t size;
        // The column letter is size / 2 and the row is counted from the bottom: for size 12 the
        // cursor is at (6, 6), which reads F and 12 - 6 + 1 = 7.
        const char* readout;
    } cases[] = {{19, "Cursor:I11"}, {12, "Cursor:F7"}, {7, "Cursor:C5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The framework calls SetUp once per test. Calling it again gives every case a fresh
        // machine, an empty key queue and a default game.
        SetUp();
        options(c.size);
        host.keys = {esc};
        EXPECT_EQ(play().reason, emu::EndReason::returned);
        EXPECT_EQ(text_from(60, 10), c.readout);
        EXPECT_EQ(game.cursor_x, c.size / 2);
        EXPECT_EQ(game.cursor_y, c.size / 2);
        EXPECT_EQ(toolkit.last_key, esc);
    }
}

TEST_F(PlayLoop, MovementKeysStepTheCursorInTheirDirection)
{
    struct Case {
        // A list starting with 0 is an extended key, sent as 0 and then its scan code. The plain
        // capital 'K' is expected to act like the left arrow, whose scan code is the same number,
        // while the small 'k' does nothing.
        std::vector<int> keys;
        // y grows downwards but the row names grow upwards, so dy = 1 turns I11 into I10.
        int dx, dy;
        const char* readout;
    } cases[] = {
        {{'1'}, -1, 1, "Cursor:H10"},
        {{'2'}, 0, 1, "Cursor:I10"},
        {{'3'}, 1, 1, "Cursor:J10"},
        {{'4'}, -1, 0, "Cursor:H11"},
        {{'6'}, 1, 0, "Cursor:J11"},
        {{'7'}, -1, -1, "Cursor:H12"},
        {{'8'}, 0, -1, "Cursor:I12"},
        {{'9'}, 1, -1, "Cursor:J12"},
        {{0, 'O'}, -1, 1, nullptr},
        {{0, 'P'}, 0, 1, nullptr},
        {{0, 'Q'}, 1, 1, nullptr},
        {{0, 'K'}, -1, 0, nullptr},
        {{0, 'M'}, 1, 0, nullptr},
        {{0, 'G'}, -1, -1, nullptr},
        {{0, 'H'}, 0, -1, nullptr},
        {{0, 'I'}, 1, -1, nullptr},
        {{'K'}, -1, 0, nullptr},
        {{'5'}, 0, 0, nullptr},
        {{'k'}, 0, 0, nullptr},
        {{3}, 0, 0, nullptr},
        {{' '}, 0, 0, nullptr},
        // I11 to I10 to I9: the space after the name wipes the 0 of I10.
        {{'2', '2'}, 0, 2, "Cursor:I9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        SetUp();
        options(19);
        host.keys.assign(c.keys.begin(), c.keys.end());
        host.keys.push_back(esc);
        play();
        EXPECT_EQ(game.cursor_x, 9 + c.dx);
        EXPECT_EQ(game.cursor_y, 9 + c.dy);
        // The extended keys give no readout, because the digit cases already cover the text for
        // the same steps.
        if (c.readout) {
            EXPECT_EQ(text_from(60, 10), c.readout);
        }
        EXPECT_EQ(stones(colour_white) + stones(colour_black), 0);
    }
}

TEST_F(PlayLoop, StepsOffTheBoardAreUndoneWhole)
{
    // clang-format off
    struct Case {
        // Keys start from the centre. On the 7 board that is (3, 3): "99" leads to (5, 1), the
        // third 9 would leave the top and is refused in both directions, and 4 then gives (4, 1).
        // The key after a refused step shows that the cursor still moves normally.
        int16_t size;
        std::string keys;
        int x, y;
    } cases[] = {
        {19, "44444444" "1", 1, 9},   // down alone would fit, the step is still refused
        {19, "44444444" "147" "2", 1, 10},
        {19, "88888888" "789" "6", 10, 1},
        {19, "3333333333" "3", 19, 19},
        {19, "3333333333" "369" "8", 19, 18},
        {7, "11" "1", 1, 5},
        {7, "99" "9" "4", 4, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        SetUp();
        options(c.size);
        host.type(c.keys);
        host.keys.push_back(esc);
        play();
        EXPECT_EQ(game.cursor_x, c.x);
        EXPECT_EQ(game.cursor_y, c.y);
    }
}

TEST_F(PlayLoop, CursorAlternatesWithThePointEvery4Ticks)
{
    options(19);
    // An idle read moves the clock by half a tick, so this lasts about 40 ticks, several full
    // periods of 8.
    host.idle(80);
    host.keys.push_back(esc);
    uint32_t ticks = 0;
    // Before the first clock reading there is no tick value to compare the picture with, so
    // keyboard reads up to then are skipped.
    bool clock_read = false;
    host.on_clock = [&] {
        ticks = static_cast<uint32_t>(host.now);
        clock_read = true;
    };
    std::map<bool, int> seen;
    // At a keyboard read the cursor shows what the last tick reading chose:
    // the solid block while bit 2 is clear, the point itself while it is set.
    host.before_key = [&] {
        if (clock_read) {
            // Ticks 0 to 3 of each eight have the bit clear and 4 to 7 have it set. Tick 9 (binary
            // 1001) shows the cursor and tick 13 (binary 1101) the point.
            bool bit_set = (ticks & 4) != 0;
            EXPECT_EQ(picture_at(9, 9), bit_set ? 0 : 4) << "tick " << ticks;
            ++seen[bit_set];
        }
    };
    play();
    // Without these two counts the test would pass even if the hook never compared anything, or
    // saw only one phase.
    EXPECT_GT(seen[true], 0);
    EXPECT_GT(seen[false], 0);
}

TEST_F(PlayLoop, EnterPlacesTheUsersStoneAndTheComputerReplies)
{
    options(19);
    host.keys = {enter, enter, esc};  // the second Enter falls on the computer's stone
    play();
    EXPECT_EQ(value_at(9, 9), colour_white);
    EXPECT_EQ(stones(colour_white), 1);
    EXPECT_EQ(stones(colour_black), 1);
    EXPECT_EQ(value_at(game.cursor_x, game.cursor_y), colour_black) << "the cursor is on the reply";
    EXPECT_EQ(game.side_to_move, colour_white);
    // Both notes belong to the computer's reply; the user's own stone is silent. The auto-play
    // test likewise counts two notes for one move made by g.
    EXPECT_EQ(host.notes(), std::vector<double>({sounded_hz(300), sounded_hz(300)}));
}

TEST_F(PlayLoop, EnterOnABlockedPointDoesNothing)
{
    options(19, 3);  // blocks (8, 8), up and left of the cursor
    host.type("7\r");
    host.keys.push_back(esc);
    play();
    EXPECT_EQ(value_at(8, 8), blocked_value);
    // A refused Enter does not hand over the turn either: the computer makes no reply, so there is
    // no stone of either colour and no beep.
    EXPECT_EQ(stones(colour_white) + stones(colour_black), 0);
    EXPECT_TRUE(host.notes().empty());
}

TEST_F(PlayLoop, GLetsTheComputerTakeTheUsersTurn)
{
    options(19);
    // After g the cursor stands on the computer's stone, where Enter would do nothing, so 6 steps
    // off it first.
    host.type("g6\r");
    host.keys.push_back(esc);
    play();
    // The computer played White, the user Black, the computer White again.
    EXPECT_EQ(stones(colour_white), 2);
    EXPECT_EQ(stones(colour_black), 1);
    // The user has taken over Black by giving White's turn away, and the reply to the Black stone
    // leaves Black to move again.
    EXPECT_EQ(game.side_to_move, colour_black);
}

TEST_F(PlayLoop, NewGameRebuildsTheBoardWithWhiteTexts)
{
    options(12, 2);
    host.keys = {esc};
    play();
    EXPECT_EQ(text_colour_at(60, 10), 14) << "a game from the title writes in yellow";

    SetUp();
    options(12, 2);
    // Two rounds of stones and a short auto-play come first, so that n has stones, a moved cursor
    // and a running auto-play to clear away.
    host.type("\r6\ra");
    host.idle(3);
    host.type("n");
    host.keys.push_back(esc);
    play();
    EXPECT_EQ(stones(colour_white) + stones(colour_black), 0);
    // The pattern's blocked point is back under the cursor's starting place, so the new game laid
    // out the chosen grid again and did not just remove the stones.
    EXPECT_EQ(value_at(6, 6), blocked_value);
    EXPECT_EQ(game.board_size, 12);
    EXPECT_EQ(game.side_to_move, colour_white);
    EXPECT_EQ(game.auto_play, 0);
    EXPECT_EQ(text_from(60, 10), "Cursor:F7");
    EXPECT_EQ(text_colour_at(60, 10), 15) << "after n the texts are white";
}

TEST_F(PlayLoop, AutoPlayRunsUntilAKeyWhichIsThenHandled)
{
    struct Case {
        int stop_key;
        // Only g adds a stone. Enter falls on the computer's last stone and does nothing, 4 moves
        // the cursor, and SPACE merely stops the play.
        int extra_stones;
    } cases[] = {{' ', 0}, {'g', 1}, {enter, 0}, {'4', 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop_key);
        SetUp();
        options(19);
        host.type("a");
        host.idle(4);
        host.keys.push_back(c.stop_key);
        host.keys.push_back(esc);
        play();
        int placed = stones(colour_white) + stones(colour_black);
        // Five stones stand when the stop key is taken after the four idle reads; g makes it six.
        EXPECT_EQ(placed, 5 + c.extra_stones);
        EXPECT_EQ(game.auto_play, 0);
        // White begins, so an even number of stones means White is to move: five stones leave
        // Black, six leave White.
        EXPECT_EQ(game.side_to_move, placed % 2 == 0 ? colour_white : colour_black)
            << "the turn is handed over after every move";
        // Auto-play is silent; a move made by g once it has stopped beeps.
        std::vector<double> beeps(static_cast<size_t>(2 * c.extra_stones), sounded_hz(300));
        EXPECT_EQ(host.notes(), beeps);
    }
}

TEST_F(PlayLoop, AutoPlayFinishesWholeGamesInBothVariants)
{
    struct Case {
        int16_t size, pattern, lose;
    } cases[] = {{19, 0, 0}, {12, 2, 1}, {7, 3, 0}, {7, 0, 1}, {9, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.pattern << " " << c.lose);
        SetUp();
        options(c.size, c.pattern, c.lose);
        host.type("a");
        // More idle reads than the 361 points of the largest board, so every case has time to
        // reach a win or a full board before the keys that follow.
        host.idle(400);
        host.type(" ");
        host.keys.push_back(esc);
        EXPECT_EQ(play().reason, emu::EndReason::returned);
        // Decides which ending to check, since the test does not fix how a game comes out. A
        // finished line ends on SPACE; after a draw SPACE is passed over and ESC is what leaves.
        // In the lose variant the line's owner loses, so either colour may be named.
        if (game.line_made >= line_target()) {
            EXPECT_EQ(toolkit.last_key, ' ');
            EXPECT_TRUE(verdict() == "White wins!" || verdict() == "Black wins!") << verdict();
            // Three notes to a jingle. Auto-play moves make no sound, so any further note would
            // come from somewhere else.
            EXPECT_EQ(host.notes().size(), 6u) << "two jingles, nothing else";
        } else {
            EXPECT_EQ(verdict(), "Drawn ! Hit ESC..");
            EXPECT_EQ(toolkit.last_key, esc);
        }
    }
}

TEST_F(PlayLoop, EscLeavesAtOnce)
{
    options(19);
    host.type("\r6");
    host.keys.push_back(esc);
    host.type("\r\r");
    EXPECT_EQ(play().reason, emu::EndReason::returned);
    EXPECT_EQ(toolkit.last_key, esc);
    EXPECT_EQ(host.keys.size(), 2u) << "nothing after ESC is read";
    // The Enter before ESC placed one White stone. The two queued behind ESC must not have added
    // another.
    EXPECT_EQ(stones(colour_white), 1);
}

TEST_F(PlayLoop, TheUsersWinningStoneGetsNoReply)
{
    options(19);
    // The stones go in at the first keyboard read because play_game lays out the board when it
    // starts, after the options are set.
    at_first_read([this] {
        // Four stones on (10, 9) to (13, 9), directly right of the cursor at (9, 9), so Enter
        // completes a line of five from 9 to 13.
        for (int x = 10; x <= 13; ++x) {
            set_point(x, 9, colour_white);
        }
    });
    // The SPACE answers the verdict and ends the game.
    host.type("\r ");
    host.keys.push_back(esc);
    EXPECT_EQ(play().reason, emu::EndReason::returned);
    EXPECT_EQ(stones(colour_black), 0);
    EXPECT_EQ(game.line_made, 5);
    EXPECT_EQ(verdict(), "White wins!");
    double low = sounded_hz(500), high = sounded_hz(1000), last = sounded_hz(750);
    EXPECT_EQ(host.notes(), std::vector<double>({low, high, last, low, high, last}));
    EXPECT_EQ(host.keys.size(), 1u) << "the game ended with SPACE; ESC is left for the title";
}

TEST_F(PlayLoop, AFullBoardIsReportedAndPlayGoesOn)
{
    options(19);
    // A filling with no two-colour run longer than two in any direction,
    // leaving only the cursor's point empty.
    at_first_read([this] {
        for (int y = 1; y <= 19; ++y) {
            for (int x = 1; x <= 19; ++x) {
                // A step in x changes the sum by 1, in y by 2, and on the diagonals by 3 or -1, so
                // modulo 4 the colour changes after at most two stones each way. White on (9, 9)
                // then joins two more at most: in its row 10 and 11 are White but 8 and 12 are
                // Black, which makes three and no win.
                set_point(x, y, (x + 2 * y) % 4 < 2 ? colour_white : colour_black);
            }
        }
        set_point(9, 9, 0);
    });
    // Enter fills the last point, so the computer has nowhere to reply. The g that follows asks
    // for a move on the full board and must neither place a stone nor end the game.
    host.type("\rg");
    host.keys.push_back(esc);
    EXPECT_EQ(play().reason, emu::EndReason::returned);
    EXPECT_EQ(value_at(9, 9), colour_white);
    EXPECT_EQ(verdict(), "Drawn ! Hit ESC..");
    EXPECT_EQ(toolkit.last_key, esc);
    // All keys were read, so the draw did not end the game before ESC.
    EXPECT_TRUE(host.keys.empty());
}
