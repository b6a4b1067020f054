// The move test, the only evaluation the computer uses, and a move made or
// played on screen.
#include "reversi/moves.h"

#include "reversi/board.h"
#include "reversi/display.h"
#include "reversi/game.h"
#include "reversi/move_value.h"
#include "toolkit/sprites.h"
#include "toolkit/timer.h"

namespace reversi {

namespace {

constexpr int16_t blinks = 6;

}  // namespace

void turn_line(int16_t s, int16_t step, int16_t count, int16_t colour, bool redraw)
{
    int16_t p = s;
    for (int16_t i = 0; i < count; ++i) {
        // Stepping before colouring leaves s itself untouched; a count of 0 changes nothing.
        p = static_cast<int16_t>(p + step);
        game.board[p] = colour;
        if (redraw) {
            // Splits the index back into column and row: with stride 10, index 34 is x 4, y 3.
            draw_square(static_cast<int16_t>(p % game.stride), static_cast<int16_t>(p / game.stride), colour);
        }
    }
}

void line_steps(int16_t steps[8])
{
    int16_t s = game.stride;
    steps[0] = 1;
    steps[1] = -1;
    steps[2] = static_cast<int16_t>(s - 1);
    steps[3] = s;
    steps[4] = static_cast<int16_t>(s + 1);
    steps[5] = static_cast<int16_t>(-s - 1);
    steps[6] = static_cast<int16_t>(-s);
    steps[7] = static_cast<int16_t>(-s + 1);
}

MoveTest test_move(int16_t x, int16_t y, int16_t side, Captures captures)
{
    int16_t line_captures[8];
    return test_move_at(square_index(x, y), side, captures, line_captures);
}

// Whether s is empty is not examined, so a caller that means to play there checks it first.
MoveTest test_move_at(int16_t s, int16_t side, Captures captures, int16_t line_captures[8])
{
    int16_t steps[8];
    line_steps(steps);
    int16_t opp = other_side(side);
    int16_t run = 0;
    bool legal = false;
    for (int16_t d = 0; d < 8; ++d) {
        // The lines meet only at s, so turning one cannot alter the run found on the next.
        int16_t count = closed_run(s + steps[d], steps[d], side, opp, run, legal);
        line_captures[d] = count;
        if (count != 0 && captures != Captures::counted) {
            turn_line(s, steps[d], count, side, captures == Captures::shown);
        }
    }
    // With weight 5 on s and captured weights 1 and 2, the value is 5 + 2 * 3 = 11 for White and
    // -11 for Black.
    return {legal, value_from_runs(s, side, run)};
}

void settle_move(int16_t x, int16_t y, int16_t colour)
{
    game.pass_count = 0;
    game.board[square_index(x, y)] = colour;
    if (get_weight(x, y) < 0) {
        set_weight(x, y, 0);
    }
}

bool make_move(int16_t x, int16_t y, int16_t colour, bool redraw)
{
    // An illegal move closes no line, so nothing has been turned when this returns false.
    if (!test_move(x, y, colour, redraw ? Captures::shown : Captures::turned).legal) {
        return false;
    }
    // Settling follows the test because it may zero the weight that the move's value reads.
    settle_move(x, y, colour);
    return true;
}

bool play_move(int16_t x, int16_t y, int16_t colour)
{
    if (!make_move(x, y, colour, true)) {
        return false;
    }
    for (int16_t i = 0; i < blinks; ++i) {
        // Cell 0 goes to the screen only; the board keeps the piece, and each blink ends with it
        // drawn.
        draw_cell(x, y, 0);
        wait_ticks(1);
        draw_cell(x, y, colour);
        wait_ticks(1);
    }
    return true;
}

}  // namespace reversi
