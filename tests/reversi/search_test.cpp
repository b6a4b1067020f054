// The computer's choice of move: the cases that show the rules at work.
#include <gtest/gtest.h>

#include "board_setup.h"
#include "kelda_pc.h"
#include "reversi/computer.h"
#include "reversi/game.h"
#include "text_recorder.h"

namespace {

using kelda_test::KeldaPc;
using kelda_test::legal_moves;
using kelda_test::load_board;
using kelda_test::TextRecording;
using reversi::game;

std::string square_name(int16_t x, int16_t y)
{
    return std::string(1, static_cast<char>('A' + x - 1)) + std::to_string(game.board_size + 1 - y);
}

std::string chosen_square()
{
    return game.ply_best_x[1] == 0 ? "pass" : square_name(game.ply_best_x[1], game.ply_best_y[1]);
}

void start_position(int16_t size)
{
    kelda_test::fresh_board(size, 0);
}

// A middle-game 8 x 8 position whose moves have different values.
// clang-format off
const std::vector<std::string> middle_game = {
    "........",
    "..B.....",
    "..BWW...",
    "..WWB...",
    "..BWWW..",
    "...B.B..",
    "........",
    "........",
};
// clang-format on

TEST(Search, IqOneTakesTheFirstOfTheBestImmediateValues)
{
    start_position(8);
    game.iq_level = 1;
    game.side_to_move = reversi::black;
    TextRecording recording;
    reversi::start_search();
    // Every opening move is worth 0: the first in scan order stays, and the
    // progress line shows only that one.
    EXPECT_EQ(chosen_square(), "D6");
    EXPECT_EQ(recording.text(), "@60,5;Hmm... D6 =  0   ");
}

TEST(Search, IqOneFollowsTheMoveValuesForEitherSideAndPlayToLose)
{
    struct Case {
        int16_t side;
        int16_t lose;
        const char* expected;
    };
    load_board(middle_game);
    game.side_to_move = reversi::white;
    ASSERT_EQ(legal_moves(), "B8=-11 C8=-1 B7=-8 B6=-2 F6=1 F5=0 B4=-4 B3=-4 C3=1 C2=-4 D2=-4 F2=-2 G2=-8");
    game.side_to_move = reversi::black;
    ASSERT_EQ(legal_moves(), "D7=4 E7=4 F7=4 F6=-1 B5=4 F5=0 G4=4 C3=-1 E3=0 G3=4");
    const Case cases[] = {
        {reversi::white, 0, "F6"},  // the highest value for White, the first of two
        {reversi::black, 0, "F6"},  // the lowest for Black, the first of two
        {reversi::white, 1, "B8"},  // play to lose: the lowest for White
        {reversi::black, 1, "D7"},  // and the highest for Black, the first of five
    };
    for (const Case& c : cases) {
        load_board(middle_game);
        game.iq_level = 1;
        game.side_to_move = c.side;
        game.play_to_lose = c.lose;
        TextRecording recording;
        reversi::start_search();
        EXPECT_EQ(chosen_square(), c.expected) << "side " << c.side << " lose " << c.lose;
    }
}

TEST(Search, LeavesBoardSideAndScoreAsTheyWere)
{
    for (int16_t iq = 1; iq <= 4; ++iq) {
        load_board(middle_game);
        game.iq_level = iq;
        game.side_to_move = reversi::white;
        const reversi::Game before = game;
        TextRecording recording;
        reversi::start_search();
        EXPECT_TRUE(std::equal(std::begin(game.board), std::end(game.board), std::begin(before.board)));
        EXPECT_EQ(game.side_to_move, reversi::white);
        EXPECT_EQ(game.running_score, 0);
    }
}

// Black cannot move; White's only move c4 takes b4 and leaves Black with
// no piece, so after it neither side can move.
const std::vector<std::string> white_moves_once = {
    "WB..",
    "....",
    "....",
    "....",
};

TEST(Search, ALineGoesOnWhenOneSideCannotMoveAndEndsWhenNeitherCan)
{
    load_board(white_moves_once);
    game.side_to_move = reversi::white;
    ASSERT_EQ(legal_moves(), "C4=3");
    game.side_to_move = reversi::black;
    ASSERT_EQ(legal_moves(), "");

    game.iq_level = 4;
    game.search_trace = 1;
    TextRecording recording;
    reversi::start_search();
    // Black passes at ply 1, White plays c4 at ply 2, Black passes at ply 3
    // and at ply 4 White has no move either: the line ends on the running
    // score. The passes name the square beyond the last column and row.
    EXPECT_EQ(chosen_square(), "pass");
    EXPECT_EQ(game.search_result, 3);
    EXPECT_EQ(recording.text(), "3:E0 =  3   2:C4 =  3   1:E0 =  3   ");
}

TEST(Search, ThePlyAboveCutsOffAReplyThatCannotImproveOnIt)
{
    // White to move at IQ 2 on the 4 x 4 start. After White's first move
    // C4 all of Black's replies are searched and the best, D4, holds White
    // to -5. In the line of each later White move a Black reply that
    // reaches -5 ends the search of that line at once (equality cuts too):
    // after D3 Black's reply D2 is never tried.
    start_position(4);
    game.iq_level = 2;
    game.side_to_move = reversi::white;
    game.search_trace = 1;
    TextRecording recording;
    reversi::start_search();
    EXPECT_EQ(recording.text(),
              "2:B4 =  0   2:D4 =  -5   2:D2 =  2   1:C4 =  -5   "
              "2:B4 =  0   2:D4 =  -5   1:D3 =  -5   "
              "2:A3 =  -2   2:A1 =  -5   1:A2 =  -5   "
              "2:A3 =  -2   2:A1 =  -5   1:B1 =  -5   ");
    EXPECT_EQ(chosen_square(), "C4");
    EXPECT_EQ(game.search_result, -5);
}

class ComputerMove : public KeldaPc {};

TEST_F(ComputerMove, PlaysItsSquareAndPutsTheCursorThere)
{
    new_board(8);
    game.iq_level = 1;
    game.side_to_move = reversi::black;
    run([] { reversi::computer_move(); });
    EXPECT_EQ(at(4, 3), reversi::black);
    EXPECT_EQ(at(4, 4), reversi::black);
    EXPECT_EQ(game.cursor_x, 4);
    EXPECT_EQ(game.cursor_y, 3);
    EXPECT_EQ(game.side_to_move, reversi::black);
    EXPECT_EQ(text_from(60, 5), "I move D6 =  0");
    EXPECT_EQ(text_from(60, 18), "BLACK move.");
    // The three-note jingle before the move; the new piece blinks silently.
    using test_support::sounded_hz;
    EXPECT_EQ(host.notes(), std::vector<double>({sounded_hz(500), sounded_hz(1000), sounded_hz(750)}));
}

TEST_F(ComputerMove, PassesWithTheMessageAndLeavesTheBoard)
{
    new_board(4);
    load_board(white_moves_once);
    game.side_to_move = reversi::black;
    game.pass_count = 1;
    const reversi::Game before = game;
    run([] { reversi::computer_move(); });
    EXPECT_EQ(game.pass_count, 2);
    EXPECT_TRUE(std::equal(std::begin(game.board), std::end(game.board), std::begin(before.board)));
    EXPECT_EQ(text_row(5).substr(59), "I pass");
}

TEST_F(ComputerMove, WithTheTraceItWaitsForSpaceBeforeMoving)
{
    new_board(8);
    game.iq_level = 1;
    game.search_trace = 1;
    game.side_to_move = reversi::black;
    host.type("xx");  // ignored by the SPACE wait
    bool moved_before_space = false;
    struct Watch : test_support::TestHost {
        bool* moved = nullptr;
        int next_key() override
        {
            if (keys.empty() && !*moved) {
                *moved = reversi::game.board[reversi::square_index(4, 3)] != reversi::empty;
                keys.push_back(' ');
            }
            return TestHost::next_key();
        }
    } watch;
    watch.keys = host.keys;
    watch.moved = &moved_before_space;
    emu::machine().set_host(&watch);
    run([] { reversi::computer_move(); });
    emu::machine().set_host(&host);
    EXPECT_FALSE(moved_before_space);
    EXPECT_EQ(at(4, 3), reversi::black);
    // The "Hmm..." line is not shown; "I move" stands alone.
    EXPECT_EQ(text_from(60, 5), "I move");
}

}  // namespace
