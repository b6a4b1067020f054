// The move test: legality, values, captures, and a move played on screen.
#include <gtest/gtest.h>

#include "board_setup.h"
#include "kelda_pc.h"
#include "reversi/board.h"
#include "reversi/display.h"
#include "reversi/game.h"
#include "reversi/moves.h"

namespace {

using kelda_test::fresh_board;
using kelda_test::KeldaPc;
using kelda_test::legal_moves;
using kelda_test::load_board;
using reversi::game;

using reversi::Captures;
using reversi::MoveTest;

TEST(TestMove, StartingPositionsHaveFourMovesEach)
{
    fresh_board(8, 0);
    game.side_to_move = reversi::black;
    EXPECT_EQ(legal_moves(), "D6=0 C5=0 F4=0 E3=0");
    game.side_to_move = reversi::white;
    EXPECT_EQ(legal_moves(), "E6=0 F5=0 C4=0 D3=0");

    fresh_board(4, 0);
    game.side_to_move = reversi::black;
    EXPECT_EQ(legal_moves(), "B4=-3 A3=-3 D2=-1 C1=-1");
    game.side_to_move = reversi::white;
    EXPECT_EQ(legal_moves(), "C4=3 D3=3 A2=1 B1=1");
}

TEST(TestMove, ALineMustBeClosedByTheMoversOwnPiece)
{
    // Row 1: a run of White pieces from b1 to the border; row 3: a run that
    // ends on a blocked square; row 5: a run that ends on an empty square.
    load_board({
        ".WWWWWW",
        ".......",
        ".WWW#..",
        ".......",
        ".WWW.B.",
        ".......",
        ".......",
    });
    for (int16_t y : {int16_t{1}, int16_t{3}, int16_t{5}}) {
        const MoveTest move = reversi::test_move(1, y, reversi::black, Captures::turned);
        EXPECT_FALSE(move.legal) << "row " << y;
        EXPECT_EQ(move.value, -game.weight[reversi::square_index(1, y)]) << "row " << y;
    }
    EXPECT_EQ(game.board[reversi::square_index(2, 1)], reversi::white);
}

TEST(TestMove, CapturesInEveryClosedDirectionAndCountsEachPieceTwice)
{
    // Black on the centre square (4, 4) closes the lines to the right,
    // down-left and up; the line to the left ends on an empty square.
    load_board({
        "...B...",
        "...W...",
        "...W...",
        ".WW.WWB",
        "..W....",
        ".B.....",
        ".......",
    });
    const int captured[][2] = {{5, 4}, {6, 4}, {3, 5}, {4, 3}, {4, 2}};
    int16_t value = reversi::get_weight(4, 4);
    for (const auto& c : captured) {
        value = static_cast<int16_t>(
            value + 2 * reversi::get_weight(static_cast<int16_t>(c[0]), static_cast<int16_t>(c[1])));
    }
    const MoveTest move = reversi::test_move(4, 4, reversi::black, Captures::turned);
    EXPECT_TRUE(move.legal);
    EXPECT_EQ(move.value, -value);
    for (const auto& c : captured) {
        EXPECT_EQ(game.board[reversi::square_index(static_cast<int16_t>(c[0]), static_cast<int16_t>(c[1]))],
                  reversi::black);
    }
    EXPECT_EQ(game.board[reversi::square_index(2, 4)], reversi::white);
    EXPECT_EQ(game.board[reversi::square_index(3, 4)], reversi::white);
    // The move test never places the piece itself.
    EXPECT_EQ(game.board[reversi::square_index(4, 4)], reversi::empty);
}

TEST(TestMove, TestingOnlyLeavesBoardAndWeightsAlone)
{
    fresh_board(8, 0);
    reversi::Game before = game;
    for (Captures captures : {Captures::counted, Captures::turned}) {
        for (int16_t y = 1; y <= 8; ++y) {
            for (int16_t x = 1; x <= 8; ++x) {
                game = before;
                const MoveTest move = reversi::test_move(x, y, reversi::black, captures);
                if (captures == Captures::counted || !move.legal) {
                    EXPECT_TRUE(
                        std::equal(std::begin(game.board), std::end(game.board), std::begin(before.board)));
                }
                EXPECT_TRUE(
                    std::equal(std::begin(game.weight), std::end(game.weight), std::begin(before.weight)));
            }
        }
    }
}

// The leaves of the game tree from the current position, depth moves deep,
// with the move test and its captures of the game itself. A side without a
// move passes, which costs a move of depth; when neither side can move the
// line ends there and counts as one leaf.
uint64_t perft(int depth, int16_t side, bool passed = false)
{
    if (depth == 0) {
        return 1;
    }
    int16_t saved[reversi::board_entries];
    std::copy(std::begin(game.board), std::end(game.board), saved);
    uint64_t leaves = 0;
    bool moved = false;
    const int16_t n = game.board_size;
    for (int16_t y = 1; y <= n; ++y) {
        for (int16_t x = 1; x <= n; ++x) {
            if (game.board[reversi::square_index(x, y)] != reversi::empty) {
                continue;
            }
            if (!reversi::test_move(x, y, side, Captures::turned).legal) {
                continue;
            }
            moved = true;
            game.board[reversi::square_index(x, y)] = side;
            leaves += perft(depth - 1, static_cast<int16_t>(3 - side));
            std::copy(std::begin(saved), std::end(saved), game.board);
        }
    }
    if (!moved) {
        return passed ? 1 : perft(depth - 1, static_cast<int16_t>(3 - side), true);
    }
    return leaves;
}

// The move counts of standard Reversi from its 8 x 8 start, as published
// (perft, a pass counted as a move; no line of play reaches a side without a
// move within eight moves, so the counts up to there are the same under
// either convention for passes). Black moves first.
TEST(TestMove, CountsTheStandardGameTreeFromTheEightByEightStart)
{
    const uint64_t published[] = {4, 12, 56, 244, 1396, 8200, 55092, 390216};
    fresh_board(8, 0);
    const reversi::Game start = game;
    for (int depth = 1; depth <= 8; ++depth) {
        EXPECT_EQ(perft(depth, reversi::black), published[depth - 1]) << "depth " << depth;
        EXPECT_TRUE(std::equal(std::begin(game.board), std::end(game.board), std::begin(start.board)));
    }
}

class PlayMove : public KeldaPc {};

TEST_F(PlayMove, TurnsTheCapturedPiecesAndLiftsANegativeWeightToZero)
{
    new_board(8);
    // Black b7 (weight -10) closes the diagonal c6-d5 with its e4.
    put(3, 3, reversi::white);
    put(5, 5, reversi::black);
    put(4, 4, reversi::white);
    ASSERT_EQ(reversi::get_weight(2, 2), -10);
    game.pass_count = 1;
    bool legal = false;
    run([&legal] {
        reversi::draw_board();
        legal = reversi::play_move(2, 2, reversi::black);
    });
    EXPECT_TRUE(legal);
    EXPECT_EQ(at(2, 2), reversi::black);
    EXPECT_EQ(at(3, 3), reversi::black);
    EXPECT_EQ(at(4, 4), reversi::black);
    EXPECT_EQ(reversi::get_weight(2, 2), 0);
    EXPECT_EQ(game.pass_count, 0);
    EXPECT_EQ(picture_at(2, 2), reversi::black);
    EXPECT_EQ(picture_at(3, 3), reversi::black);
    EXPECT_EQ(picture_at(4, 4), reversi::black);
}

TEST_F(PlayMove, AnIllegalMoveChangesNothingAndDrawsNothing)
{
    new_board(8);
    reversi::Game before = game;
    uint64_t version = 0;
    bool legal = true;
    run([&version, &legal] {
        reversi::draw_board();
        version = emu::machine().screen_version();
        legal = reversi::play_move(1, 1, reversi::black);
    });
    EXPECT_FALSE(legal);
    EXPECT_EQ(emu::machine().screen_version(), version);
    EXPECT_TRUE(std::equal(std::begin(game.board), std::end(game.board), std::begin(before.board)));
    EXPECT_TRUE(host.tones.empty());
}

TEST_F(PlayMove, TheNewPieceBlinksSixTimesAfterTheCaptures)
{
    new_board(8);
    // Watch the new square's picture at every clock read.
    std::vector<int> seen;
    struct WatchingHost : test_support::TestHost {
        std::vector<int>* seen = nullptr;
        double elapsed_ticks() override
        {
            int p = KeldaPc::picture_at(4, 3);
            if (seen->empty() || seen->back() != p) {
                seen->push_back(p);
            }
            return TestHost::elapsed_ticks();
        }
    } watching;
    watching.seen = &seen;
    emu::machine().set_host(&watching);
    run([] {
        reversi::draw_board();
        reversi::play_move(4, 3, reversi::black);
    });
    emu::machine().set_host(&host);
    std::vector<int> expected;
    for (int i = 0; i < 6; ++i) {
        expected.push_back(0);
        expected.push_back(reversi::black);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(picture_at(4, 4), reversi::black);
}

}  // namespace
