// The computer's search done exactly as its rules are written, step by
// step: every move at every ply is made on the board and undone by
// restoring a copy of the board. Slow but plain, it is the reference the
// game's own search must agree with. Freestanding, so that the DOS
// benchmark can run it too.
#pragma once

#include <stdint.h>

#include "reversi/computer.h"
#include "reversi/game.h"

namespace plain {

struct Search {
    int16_t ply = 0;
    int16_t running_score = 0;
    int16_t search_result = 0;
    int16_t first_square = 0;
    int16_t last_square = 0;
    // Indexed by ply; the leaf, one beyond the deepest ply, writes none.
    int16_t ply_side[reversi::max_iq_level + 2] = {};
    int16_t ply_passed[reversi::max_iq_level + 2] = {};
    int16_t ply_score[reversi::max_iq_level + 2] = {};
    int16_t ply_best_x[reversi::max_iq_level + 2] = {};
    int16_t ply_best_y[reversi::max_iq_level + 2] = {};
    int16_t ply_best_value[reversi::max_iq_level + 2] = {};
    int16_t ply_move_x[reversi::max_iq_level + 2] = {};
    int16_t ply_move_y[reversi::max_iq_level + 2] = {};
    // One copy of the playing area per ply, one after another.
    int16_t ply_board_copy[reversi::max_iq_level * reversi::board_entries] = {};
};

extern Search state;

// A search from ply 1 for reversi::game.side_to_move, on reversi::game's
// board, weights and settings; prints the progress line or the trace
// through the toolkit as the game does.
void start_search();

}  // namespace plain
