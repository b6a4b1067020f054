// The board pictures, square names and the status panel with its late-game
// flattening of the weights.
#include <gtest/gtest.h>

#include "kelda_pc.h"
#include "platform/pc.h"
#include "reversi/board.h"
#include "reversi/display.h"
#include "reversi/game.h"
#include "text_recorder.h"
#include "toolkit/screen.h"

namespace {

using kelda_test::KeldaPc;
using kelda_test::TextRecording;
using reversi::game;

// Gives these tests their own suite name; the machine, the game and the helpers come from KeldaPc.
class Display : public KeldaPc {};

// Square (1, 1) is empty on the board but must show picture 4, since draw_square is given the
// picture to draw. It is called after draw_board, which would otherwise paint the square's own
// content over it.
TEST_F(Display, SquaresShowTheirContentOrTheCellAsked)
{
    new_board(8, 3);  // (2, 2) is a lattice block
    run([] {
        reversi::draw_board();
        reversi::draw_square(1, 1, 4);
    });
    EXPECT_EQ(picture_at(2, 2), 3);
    EXPECT_EQ(picture_at(3, 3), 0);
    EXPECT_EQ(picture_at(4, 4), reversi::white);
    EXPECT_EQ(picture_at(5, 4), reversi::black);
    EXPECT_EQ(picture_at(1, 1), 4);
}

TEST_F(Display, SquareNamesCountRowsFromTheBottom)
{
    struct Case {
        int16_t size, x, y;
        const char* name;
    };
    const Case cases[] = {
        {4, 1, 4, "A1 "}, {8, 1, 8, "A1 "}, {19, 1, 19, "A1 "}, {8, 8, 1, "H8 "}, {19, 19, 1, "S19 "}};
    for (const Case& c : cases) {
        game.board_size = c.size;
        // The stride is the size plus one border square on each side, and it has to follow
        // board_size whenever a test sets the size by hand.
        game.stride = static_cast<int16_t>(c.size + 2);
        TextRecording recording;
        // The row number is board_size + 1 - y, so y = 19 on a 19 x 19 board gives 1. Column 19 is
        // S, the nineteenth letter, so no letter is skipped.
        reversi::put_square_name(c.x, c.y);
        EXPECT_EQ(recording.text(), c.name);
    }
}

TEST_F(Display, StatusPanelShowsLevelCountsAndSideAndEndsInYellow)
{
    new_board(8);
    game.iq_level = 3;
    game.side_to_move = reversi::white;
    run([] {
        // Starting from colour 12 makes the last check meaningful: the 14 found there must have
        // been set by show_status.
        set_text_colour(12);
        reversi::show_status();
    });
    EXPECT_EQ(text_from(60, 12), "IQ:3  (F4 key)");
    EXPECT_EQ(text_from(60, 14), "# White:2");
    EXPECT_EQ(text_from(60, 16), "# Black:2");
    EXPECT_EQ(text_from(60, 18), "WHITE move.");
    EXPECT_EQ(text_from(60, 22), "F1  for SHOW/PASS.");
    EXPECT_EQ(text_from(60, 23), "F10 for HELP.");
    EXPECT_EQ(text_colour_at(60, 12), 10);
    EXPECT_EQ(text_colour_at(60, 18), 15);
    EXPECT_EQ(pc_in.bl, 14);  // the teletype colour for what follows
}

// Two full rows add 16 White pieces to the 2 of the start, which makes 18. setup_board resets the
// board but the panel text stays on screen, so a 2 written over 18 without wiping would read 28.
TEST_F(Display, AShorterCountWipesTheLastDigitOfTheLongerOne)
{
    new_board(8);
    for (int x = 1; x <= 8; ++x) {
        put(x, 1, reversi::white);
        put(x, 2, reversi::white);
    }
    run([] { reversi::show_status(); });
    EXPECT_EQ(text_from(60, 14), "# White:18");
    reversi::setup_board();
    run([] { reversi::show_status(); });
    EXPECT_EQ(text_from(60, 14), "# White:2");
}

// A board of pattern 0 with the given number of pieces, filled row by row.
void fill_pieces(int count)
{
    // Squares beyond the count are emptied, which also removes the starting pieces, so the board
    // holds exactly count pieces. The counter simply runs on below zero.
    for (int16_t y = 1; y <= game.board_size; ++y) {
        for (int16_t x = 1; x <= game.board_size; ++x) {
            int16_t& square = game.board[reversi::square_index(x, y)];
            square = count > 0 ? reversi::white : reversi::empty;
            --count;
        }
    }
}

// The two counts lie on either side of the threshold for 64 playable squares: 52 pieces leave the
// weights alone and 53 flatten them by one step. The board is made anew for each count, so no
// flattening carries over.
TEST_F(Display, WeightsFlattenOnceTheBoardIsNearlyFull)
{
    for (int pieces : {52, 53}) {
        new_board(8);
        fill_pieces(pieces);
        run([] { reversi::show_status(); });
        EXPECT_EQ(reversi::get_weight(1, 1), pieces == 52 ? 30 : 20) << pieces << " pieces";
        EXPECT_EQ(reversi::get_weight(2, 2), pieces == 52 ? -10 : -6) << pieces << " pieces";
    }
}

TEST_F(Display, TheFlatteningReachesEverySquareOfTheBoard)
{
    // The 8 x 8 weights of pattern 0 after one flattening step, worked by
    // hand from the weights of a fresh board: 30 -> 20, 10 -> 7, 5 -> 3,
    // 1 -> 1, 0 -> 1, -3 -> -1, -4 -> -2, -10 -> -6.
    const int16_t flattened[8][8] = {
        {20, -1, 3, 3, 3, 3, -1, 20},     {-1, -6, -2, -2, -2, -2, -6, -1}, {3, -2, 1, 1, 1, 1, -2, 3},
        {3, -2, 1, 1, 1, 1, -2, 3},       {3, -2, 1, 1, 1, 1, -2, 3},       {3, -2, 1, 1, 1, 1, -2, 3},
        {-1, -6, -2, -2, -2, -2, -6, -1}, {20, -1, 3, 3, 3, 3, -1, 20},
    };
    new_board(8);
    fill_pieces(60);
    // One call of show_status makes one step; a second call here would flatten the weights again
    // and no longer match the table.
    run([] { reversi::show_status(); });
    for (int16_t y = 1; y <= 8; ++y) {
        for (int16_t x = 1; x <= 8; ++x) {
            EXPECT_EQ(reversi::get_weight(x, y), flattened[y - 1][x - 1]) << "square " << x << "," << y;
        }
    }
}

TEST_F(Display, EachFlatteningMovesEveryWeightOneStepTowardOne)
{
    // Each number is what one more step makes of the number before it. Positive weights sink and
    // negative ones rise through 0, and the repeated 1 at the end checks that a weight of 1 stays
    // where it is.
    const std::vector<int16_t> steps[] = {
        {30, 20, 13, 9, 6, 4, 3, 2, 1, 1},
        {10, 7, 5, 3, 2, 1, 1},
        {-10, -6, -3, -1, 0, 1, 1},
        {-4, -2, -1, 0, 1, 1},
    };
    for (const auto& chain : steps) {
        game = reversi::Game{};
        // setup_board writes the weights itself, so it must run before the starting value of the
        // chain is put on (3, 3).
        reversi::setup_board();
        reversi::set_weight(3, 3, chain[0]);
        for (size_t i = 1; i < chain.size(); ++i) {
            reversi::flatten_weights();
            EXPECT_EQ(reversi::get_weight(3, 3), chain[i]) << "from " << chain[0] << " step " << i;
        }
    }
}

}  // namespace
