// The move test, the only evaluation the computer uses, and a move played
// on screen.
#include "reversi/game.h"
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
        p = static_cast<int16_t>(p + step);
        game.board[p] = colour;
        if (redraw) {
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

// A line captures when a run of opponent pieces next to the square is
// closed by one of the mover's own; each captured piece counts twice, as it
// leaves one side and joins the other. The border ring ends every walk.
void test_move()
{
    int16_t steps[8];
    line_steps(steps);
    int16_t s = square_index(game.move_x, game.move_y);
    int16_t own = game.side_to_move;
    int16_t opp = static_cast<int16_t>(3 - own);
    game.move_legal = 0;
    game.move_value = game.weight[s];
    for (int16_t d = 0; d < 8; ++d) {
        int16_t step = steps[d];
        game.line_captures[d] = 0;
        int16_t p = static_cast<int16_t>(s + step);
        if (game.board[p] != opp) {
            continue;
        }
        int16_t run = 0;
        int16_t count = 0;
        do {
            run = static_cast<int16_t>(run + game.weight[p]);
            ++count;
            p = static_cast<int16_t>(p + step);
        } while (game.board[p] == opp);
        if (game.board[p] != own) {
            continue;
        }
        game.move_legal = 1;
        game.move_value = static_cast<int16_t>(game.move_value + 2 * run);
        game.line_captures[d] = count;
        if (game.capture_mode != 0) {
            turn_line(s, step, count, own, game.capture_mode == 2);
        }
    }
    if (own == black) {
        game.move_value = static_cast<int16_t>(-game.move_value);
    }
}

void settle_move(int16_t x, int16_t y, int16_t colour)
{
    game.pass_count = 0;
    game.board[square_index(x, y)] = colour;
    if (get_weight(x, y) < 0) {
        set_weight(x, y, 0);
    }
}

void play_move(int16_t x, int16_t y, int16_t colour)
{
    game.capture_mode = 2;
    test_move();
    if (game.move_legal == 0) {
        return;
    }
    settle_move(x, y, colour);
    for (int16_t i = 0; i < blinks; ++i) {
        draw_cell(x, y, 0);
        wait_ticks(1);
        draw_cell(x, y, colour);
        wait_ticks(1);
    }
}

}  // namespace reversi
