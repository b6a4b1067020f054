/*
 * Builds the position by self-play on the shared game state, then runs one full-level search on
 * it. make_position must come first, since search_move takes the board and the side to move as it
 * left them.
 */
#include "bench/dos/kelda_bench_position.h"

#include "reversi/board.h"
#include "reversi/computer.h"
#include "reversi/game.h"
#include "reversi/moves.h"

namespace kelda_bench {

namespace {

using reversi::game;

int16_t pieces_on_board()
{
    int16_t count = 0;
    for (int16_t y = 1; y <= game.board_size; ++y) {
        for (int16_t x = 1; x <= game.board_size; ++x) {
            int16_t v = game.board[reversi::square_index(x, y)];
            count = static_cast<int16_t>(count + (v == reversi::white || v == reversi::black));
        }
    }
    return count;
}

// The computer's IQ-1 choice for the side to move, played without drawing;
// false for a pass.
bool play_quick_move()
{
    game.iq_level = 1;
    reversi::start_search();
    int16_t x = game.ply_best_x[1];
    int16_t y = game.ply_best_y[1];
    if (x <= 0) {
        ++game.pass_count;
        return false;
    }
    // test_move takes no arguments, so the square and mode go into game first.
    game.move_x = x;
    game.move_y = y;
    game.capture_mode = 1;
    reversi::test_move();
    reversi::settle_move(x, y, game.side_to_move);
    return true;
}

}  // namespace

void make_position(int16_t pieces)
{
    game.board_size = reversi::max_board_size;
    game.stride = static_cast<int16_t>(reversi::max_board_size + 2);
    game.grid_pattern = 0;
    reversi::setup_board();
    game.side_to_move = reversi::black;
    // A pass adds no piece, so pass_count has to end the loop when the board cannot fill.
    while (pieces_on_board() < pieces && game.pass_count < 2) {
        play_quick_move();
        game.side_to_move = static_cast<int16_t>(3 - game.side_to_move);
    }
}

void search_move()
{
    // play_quick_move leaves the level at 1, so it is raised here.
    game.iq_level = reversi::max_iq_level;
    reversi::start_search();
}

}  // namespace kelda_bench
