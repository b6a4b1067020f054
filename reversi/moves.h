// The move test, the only evaluation the computer uses, and a move played
// on screen. (The search values its moves with the inlined move test of
// move_value.h.)
#pragma once

#include <stdint.h>

namespace reversi {

void test_move();
// The move test on square index s instead of move_x, move_y.
void test_move_at(int16_t s);
// The index steps of the eight lines from a square, in the order the move
// test examines them: right, left, down-left, down, down-right, up-left,
// up, up-right.
void line_steps(int16_t steps[8]);
// Sets the count squares after s along step to colour, redrawing each as it
// changes when redraw is set.
void turn_line(int16_t s, int16_t step, int16_t count, int16_t colour, bool redraw);
void play_move(int16_t x, int16_t y, int16_t colour);
// The lasting effects of a legal move, after its captures: the piece is
// placed, a negative weight under it becomes 0 and the passes restart.
void settle_move(int16_t x, int16_t y, int16_t colour);

}  // namespace reversi
