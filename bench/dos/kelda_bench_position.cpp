/*
 * Plays a game against itself up to a crowded board, then searches once from there, all on the
 * shared game state. A search must precede make_chosen_move, which only reads the choice left at
 * ply 1.
 */
#include "bench/dos/kelda_bench_position.h"

#include "reversi/board.h"
#include "reversi/computer.h"
#include "reversi/display.h"
#include "reversi/game.h"
#include "reversi/moves.h"

namespace kelda_bench {

using reversi::game;

namespace {

// The pieces on the board, counted as the panel counts them.
int16_t pieces_on_board()
{
    reversi::count_pieces();
    return static_cast<int16_t>(game.white_count + game.black_count);
}

}  // namespace

bool make_chosen_move()
{
    int16_t x = game.ply_best_x[1];
    int16_t y = game.ply_best_y[1];
    // No column above 0 means no move was found; the pass count ends make_position's loop at 2.
    if (x <= 0) {
        ++game.pass_count;
        return false;
    }
    reversi::make_move(x, y, game.side_to_move, false);
    return true;
}

void make_position(int16_t pieces)
{
    game.board_size = reversi::max_board_size;
    game.stride = static_cast<int16_t>(reversi::max_board_size + 2);
    game.grid_pattern = 0;
    reversi::setup_board();
    game.side_to_move = reversi::black;
    game.iq_level = 1;
    while (pieces_on_board() < pieces && game.pass_count < 2) {
        reversi::start_search();
        make_chosen_move();
        // The turn changes after a pass too, so the other side searches next.
        game.side_to_move = reversi::other_side(game.side_to_move);
    }
}

void search_move()
{
    // Stays raised afterwards; make_position sets it back to 1.
    game.iq_level = reversi::max_iq_level;
    reversi::start_search();
}

}  // namespace kelda_bench
