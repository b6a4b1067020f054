// The move test, the only evaluation the computer uses, and a move made or
// played on screen. (The search values its moves with the inlined move test
// of move_value.h.)
#pragma once

#include <stdint.h>

namespace reversi {

// What the move test does with the pieces a move captures.
enum class Captures : int16_t {
    counted,  // only counted: the board stays as it is
    turned,   // turned to the mover's colour
    shown,    // turned, each drawn as it turns
};

// What the move test finds: whether the move is legal (it closes at least
// one line of the other side's pieces) and its value from White's point of
// view, legal or not.
struct MoveTest {
    bool legal;
    int16_t value;
};

// The move test of side's move on square (x, y). The piece itself is not
// placed.
MoveTest test_move(int16_t x, int16_t y, int16_t side, Captures captures);
// The same on square index s, with the number of pieces captured along each
// of the eight lines of line_steps() in line_captures.
MoveTest test_move_at(int16_t s, int16_t side, Captures captures, int16_t line_captures[8]);
// The index steps of the eight lines from a square, in the order the move
// test examines them: right, left, down-left, down, down-right, up-left,
// up, up-right.
void line_steps(int16_t steps[8]);
// Sets the count squares after s along step to colour, redrawing each as it
// changes when redraw is set.
void turn_line(int16_t s, int16_t step, int16_t count, int16_t colour, bool redraw);
// The lasting effects of a legal move, after its captures: the piece is
// placed, a negative weight under it becomes 0 and the passes restart.
void settle_move(int16_t x, int16_t y, int16_t colour);
// colour's move on (x, y) with its captures, settled; the captured pieces
// are redrawn as they turn when redraw is set. False, with the board as it
// was, when the move is illegal.
bool make_move(int16_t x, int16_t y, int16_t colour, bool redraw);
// make_move on screen: the captures redrawn, then the new piece blinks.
bool play_move(int16_t x, int16_t y, int16_t colour);

}  // namespace reversi
