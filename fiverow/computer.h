// The computer player and the win display.
#pragma once

#include <stdint.h>

namespace fiverow {

// What the empty point (x, y) is worth to side_to_move: its own score, a
// share of the opponent's and the centre bonus.
int16_t point_worth(int16_t x, int16_t y);

// Scores every empty point for side_to_move and for its opponent and leaves
// the best in best_x, best_y, best_value (0, 0 when the board is full).
void choose_move();

// Plays one stone for side_to_move, or reports a drawn board. line_made
// tells the caller afterwards whether the stone ended the game; the win
// display has then already run. The turn is not handed over.
void computer_move();

// Announces the line completed by the stone at (x, y) and blinks it until
// SPACE is pressed.
void show_win(int16_t x, int16_t y);

// Looks for a completed line through the point at index p along step; when
// there is one, announces and blinks it until SPACE and returns 1.
int16_t check_line(int16_t p, int16_t step);

}  // namespace fiverow
