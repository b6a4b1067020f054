// The position model: the board with its ring and grid patterns, and the
// square weights from which every move value is made.
#pragma once

#include <stdint.h>

namespace reversi {

// The board, weights and playable count for the current size and pattern.
void setup_board();
void set_weight(int16_t x, int16_t y, int16_t v);
int16_t get_weight(int16_t x, int16_t y);
void weight_corner(int16_t x, int16_t y, int16_t dx, int16_t dy);

}  // namespace reversi
