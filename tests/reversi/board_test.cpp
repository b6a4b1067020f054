// The set-up of a fresh position: pieces, blocked squares, weights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_setup.h"
#include "reversi/board.h"
#include "reversi/game.h"

namespace {

using kelda_test::fresh_board;
using reversi::game;

// The weights of row y, left to right, as "30 -3 5 ...".
std::string weight_row(int16_t y)
{
    // A space goes before each weight except the first, so a row has no trailing space and can be
    // compared with the literals in the tests.
    std::string out;
    for (int16_t x = 1; x <= game.board_size; ++x) {
        out += (x > 1 ? " " : "") + std::to_string(reversi::get_weight(x, y));
    }
    return out;
}

// Rows are listed from the top down, so entry 0 holds the weights of y = 1.
std::vector<std::string> weight_rows()
{
    std::vector<std::string> rows;
    for (int16_t y = 1; y <= game.board_size; ++y) {
        rows.push_back(weight_row(y));
    }
    return rows;
}

// The board as rows of '.', 'W', 'B' and '#'.
std::vector<std::string> board_rows()
{
    std::vector<std::string> rows;
    // Squares count from 1 to board_size; the blocked ring around them, at 0 and board_size + 1,
    // is not part of the picture.
    for (int16_t y = 1; y <= game.board_size; ++y) {
        std::string row;
        for (int16_t x = 1; x <= game.board_size; ++x) {
            int16_t v = game.board[reversi::square_index(x, y)];
            row += v == reversi::white ? 'W' : v == reversi::black ? 'B' : v == reversi::blocked ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(SetupBoard, EightByEightWeightsFavourCornersAndPenaliseTheirNeighbours)
{
    fresh_board(8, 0);
    std::vector<std::string> expected = {
        "30 -3 5 5 5 5 -3 30",       "-3 -10 -4 -4 -4 -4 -10 -3", "5 -4 1 0 0 1 -4 5",
        "5 -4 0 0 0 0 -4 5",         "5 -4 0 0 0 0 -4 5",         "5 -4 1 0 0 1 -4 5",
        "-3 -10 -4 -4 -4 -4 -10 -3", "30 -3 5 5 5 5 -3 30",
    };
    EXPECT_EQ(weight_rows(), expected);
}

// The four starting pieces stand on playable squares and are counted with them, so the total is 8
// * 8 = 64 and not 60.
TEST(SetupBoard, EightByEightStartsWithFourPiecesInTheCentre)
{
    fresh_board(8, 0);
    std::vector<std::string> expected = {
        "........", "........", "........", "...WB...", "...BW...", "........", "........", "........",
    };
    EXPECT_EQ(board_rows(), expected);
    EXPECT_EQ(game.playable_squares, 64);
}

// The 4 x 4 table is not symmetrical: its second row is 1 1 1 1 and its third 1 0 0 1. A change to
// the order in which the corners are weighted can therefore show up here while the 8 x 8 table
// stays the same.
TEST(SetupBoard, SmallBoardsRescaleTheWeightsAfterTheCornersOverwriteEachOther)
{
    fresh_board(4, 0);
    EXPECT_EQ(weight_rows(), (std::vector<std::string>{"6 1 1 6", "1 1 1 1", "1 0 0 1", "6 1 1 6"}));
    fresh_board(5, 0);
    EXPECT_EQ(weight_rows(),
              (std::vector<std::string>{"6 1 1 1 6", "1 0 1 0 1", "1 1 1 1 1", "1 0 1 0 1", "6 1 1 1 6"}));
    // The group of four sits above and left of the centre on an odd board.
    EXPECT_EQ(board_rows(), (std::vector<std::string>{".....", ".WB..", ".BW..", ".....", "....."}));
}

// Pattern 4 blocks the squares where x and y are both even, 4 * 4 = 16 on this board. White's
// piece on (4, 4) takes the place of one, which leaves 15 blocks and 64 - 15 = 49 playable
// squares.
TEST(SetupBoard, AStartingPieceReplacesALatticeBlock)
{
    fresh_board(8, 4);
    std::vector<std::string> expected = {
        "........", ".#.#.#.#", "........", ".#.WB#.#", "...BW...", ".#.#.#.#", "........", ".#.#.#.#",
    };
    EXPECT_EQ(board_rows(), expected);
    EXPECT_EQ(game.playable_squares, 49);
}

// With (8, 1) and (8, 2) both blocked, the walk down column 8 meets its first open square at (8,
// 3), which gets the 10, and the next one, (8, 4), gets the -3. The count of 46 means that 18 of
// the 64 squares are blocked.
TEST(SetupBoard, CornerWalksStepOverBlockedSquares)
{
    fresh_board(8, 9);
    EXPECT_EQ(game.board[reversi::square_index(8, 1)], reversi::blocked);
    EXPECT_EQ(game.board[reversi::square_index(8, 2)], reversi::blocked);
    EXPECT_EQ(reversi::get_weight(8, 3), 10);
    EXPECT_EQ(reversi::get_weight(8, 4), -3);
    EXPECT_EQ(game.playable_squares, 46);
}

TEST(SetupBoard, PlayableSquaresByPattern)
{
    struct Case {
        int16_t size;
        std::vector<int> counts;  // patterns 0..9
    };
    // The counts can be checked against each other: pattern 5 is pattern 0 less the four corners
    // (64 and 60, 361 and 357, 16 and 12). Pattern 9 has only three fewer than pattern 4 on the 8
    // x 8 board (49 and 46), because the lattice already blocks (8, 8).
    const Case cases[] = {
        {8, {64, 60, 60, 56, 49, 60, 56, 56, 53, 46}},
        {19, {361, 345, 337, 325, 281, 357, 341, 333, 321, 277}},
        {4, {16, 16, 16, 16, 13, 12, 12, 12, 12, 10}},
    };
    for (const Case& c : cases) {
        for (int16_t pattern = 0; pattern < 10; ++pattern) {
            fresh_board(c.size, pattern);
            EXPECT_EQ(game.playable_squares, c.counts[static_cast<size_t>(pattern)])
                << "size " << c.size << " pattern " << pattern;
        }
    }
}

// The group begins at half the size, rounded down: 19 gives columns and rows 9 and 10, as 5 gives
// 2 and 3.
TEST(SetupBoard, NineteenByNineteenStartingSquares)
{
    fresh_board(19, 0);
    // I11 and J10 are White, I10 and J11 Black: columns 9 and 10, rows from
    // the top 9 and 10.
    EXPECT_EQ(game.board[reversi::square_index(9, 9)], reversi::white);
    EXPECT_EQ(game.board[reversi::square_index(10, 10)], reversi::white);
    EXPECT_EQ(game.board[reversi::square_index(9, 10)], reversi::black);
    EXPECT_EQ(game.board[reversi::square_index(10, 9)], reversi::black);
}

TEST(SetupBoard, BlockedCornersWeighTenAndLatticeKeepsItsWeights)
{
    fresh_board(8, 5);
    std::vector<std::string> rows = weight_rows();
    EXPECT_EQ(rows[0], "5 10 -3 5 5 -3 10 5");
    EXPECT_EQ(rows[1], "10 -10 -4 -4 -4 -4 -10 10");
    fresh_board(8, 3);
    // The lattice square (2, 2) is blocked but keeps its diagonal weight.
    EXPECT_EQ(game.board[reversi::square_index(2, 2)], reversi::blocked);
    EXPECT_EQ(reversi::get_weight(2, 2), -10);
}

TEST(SetupBoard, ClearsPassesAndAutoPlayAndRingsTheBoard)
{
    // A new Game has the default size of 8, so the ring lies at 0 and 9. Both flags are set to 1
    // first, so that finding them at 0 afterwards proves setup_board cleared them.
    game = reversi::Game{};
    game.pass_count = 1;
    game.auto_play = 1;
    reversi::setup_board();
    EXPECT_EQ(game.pass_count, 0);
    EXPECT_EQ(game.auto_play, 0);
    for (int16_t i = 0; i <= 9; ++i) {
        EXPECT_EQ(game.board[reversi::square_index(i, 0)], reversi::blocked);
        EXPECT_EQ(game.board[reversi::square_index(i, 9)], reversi::blocked);
        EXPECT_EQ(game.board[reversi::square_index(0, i)], reversi::blocked);
        EXPECT_EQ(game.board[reversi::square_index(9, i)], reversi::blocked);
    }
}

}  // namespace
