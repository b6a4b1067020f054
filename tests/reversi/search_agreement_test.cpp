// The game's search against the plain search on many random positions of
// every board size, grid pattern, IQ level and play-to-lose setting, each
// searched without and with the trace (the game's search takes other ways
// in the two cases): the same square, the same value, the same progress
// lines and trace entries in the same order, and the board as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>

#include "plain_search.h"
#include "position_maker.h"
#include "reversi/computer.h"
#include "reversi/game.h"
#include "text_recorder.h"

namespace {

using reversi::game;

struct Outcome {
    int16_t best_x, best_y, best_value, result;
    int16_t side_to_move, move_x, move_y, running_score;
    std::string text;
};

Outcome run_plain()
{
    kelda_test::TextRecording recording;
    plain::start_search();
    return {plain::state.ply_best_x[1],
            plain::state.ply_best_y[1],
            plain::state.ply_best_value[1],
            plain::state.search_result,
            game.side_to_move,
            game.move_x,
            game.move_y,
            plain::state.running_score,
            recording.text()};
}

Outcome run_fast()
{
    kelda_test::TextRecording recording;
    reversi::start_search();
    return {game.ply_best_x[1], game.ply_best_y[1], game.ply_best_value[1],
            game.search_result, game.side_to_move,  game.move_x,
            game.move_y,        game.running_score, recording.text()};
}

bool same_board(const reversi::Game& a, const reversi::Game& b)
{
    return std::equal(std::begin(a.board), std::end(a.board), std::begin(b.board)) &&
           std::equal(std::begin(a.weight), std::end(a.weight), std::begin(b.weight));
}

// Where two long texts first differ, with a little of each around it.
std::string first_difference(const std::string& a, const std::string& b)
{
    size_t i = static_cast<size_t>(
        std::mismatch(a.begin(), a.begin() + static_cast<long>(std::min(a.size(), b.size())), b.begin())
            .first -
        a.begin());
    size_t from = i < 40 ? 0 : i - 40;
    return "at " + std::to_string(i) + " of " + std::to_string(a.size()) + "/" + std::to_string(b.size()) +
           ":\n  plain: " + a.substr(from, 100) + "\n  fast:  " + b.substr(from, 100);
}

// Both searches from the position before, compared.
void expect_agreement(const reversi::Game& before, const std::string& where)
{
    game = before;
    Outcome plain = run_plain();
    ASSERT_TRUE(same_board(game, before)) << "the plain search left the board changed";
    game = before;
    Outcome fast = run_fast();
    ASSERT_TRUE(same_board(game, before)) << where;
    ASSERT_EQ(fast.text, plain.text) << where << "\n" << first_difference(plain.text, fast.text);
    ASSERT_EQ(fast.best_x, plain.best_x) << where;
    ASSERT_EQ(fast.best_y, plain.best_y) << where;
    ASSERT_EQ(fast.best_value, plain.best_value) << where;
    ASSERT_EQ(fast.result, plain.result) << where;
    ASSERT_EQ(fast.side_to_move, before.side_to_move) << where;
    ASSERT_EQ(fast.move_x, plain.move_x) << where;
    ASSERT_EQ(fast.move_y, plain.move_y) << where;
    ASSERT_EQ(fast.running_score, 0) << where;
    ASSERT_EQ(plain.running_score, 0) << where;
}

// One board size, grid pattern and play-to-lose setting per test, so that
// the largest boards spread over several processes.
class SearchAgreement : public ::testing::TestWithParam<std::tuple<int, int, int>> {};

TEST_P(SearchAgreement, FastSearchMatchesThePlainSearch)
{
    auto size = static_cast<int16_t>(std::get<0>(GetParam()));
    auto pattern = static_cast<int16_t>(std::get<1>(GetParam()));
    auto lose = static_cast<int16_t>(std::get<2>(GetParam()));
    std::mt19937 random(static_cast<unsigned>(1000 + 20 * size + 2 * pattern + lose));
    int positions = 0;
    for (int16_t iq = 1; iq <= reversi::max_iq_level; ++iq) {
        for (int kind = 0; kind < 3; ++kind) {
            kelda_test::make_random_position(random, size, pattern,
                                             static_cast<kelda_test::PositionKind>(kind));
            game.iq_level = iq;
            game.play_to_lose = lose;
            game.side_to_move = static_cast<int16_t>(1 + random() % 2);
            for (int16_t trace = 0; trace <= 1; ++trace) {
                game.search_trace = trace;
                const reversi::Game before = game;
                expect_agreement(before, "iq " + std::to_string(iq) + " kind " + std::to_string(kind) +
                                             " trace " + std::to_string(trace) + " side " +
                                             std::to_string(before.side_to_move));
                if (HasFatalFailure()) {
                    return;
                }
                game = before;
            }
            ++positions;
        }
    }
    EXPECT_EQ(positions, 4 * 3);
}

INSTANTIATE_TEST_SUITE_P(EveryBoard, SearchAgreement,
                         ::testing::Combine(::testing::Range<int>(reversi::min_board_size,
                                                                  reversi::max_board_size + 1),
                                            ::testing::Range<int>(0, 10), ::testing::Values(0, 1)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int, int>>& board) {
                             return "size" + std::to_string(std::get<0>(board.param)) + "_pattern" +
                                    std::to_string(std::get<1>(board.param)) +
                                    (std::get<2>(board.param) ? "_to_lose" : "_to_win");
                         });

}  // namespace
