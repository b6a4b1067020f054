// A crowded 19 x 19 position of kelda and one IQ-4 move on it, made the
// same way in the DOS benchmark program and in its native counterpart, so
// that both time the same search. KGAME.COM makes the moves of its whole
// game with the same make_chosen_move.
#pragma once

#include <stdint.h>

namespace kelda_bench {

// The number of pieces on the board when the timed move comes.
constexpr int16_t crowded_pieces = 260;

// The move the search left in ply_best_x/y[1] for the side to move, made
// without drawing, or the side's pass; false for a pass.
bool make_chosen_move();

// From the opening, the computer plays both sides at IQ 1 (without drawing)
// until the board holds `pieces` pieces or neither side can move.
void make_position(int16_t pieces);

// One IQ-4 search for the side to move, as the computer's move makes it;
// the move is in ply_best_x/y[1] and its line value in ply_best_value[1].
void search_move();

}  // namespace kelda_bench
