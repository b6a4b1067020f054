// The board's points on the graphics screen and their names.
#pragma once

#include <stdint.h>

namespace fiverow {

// Pictures of a point in the sprite bank.
constexpr int16_t picture_empty = 0;
constexpr int16_t picture_blocked = 3;
constexpr int16_t picture_cursor = 4;
// Stands for whatever the point holds.
constexpr int16_t picture_content = -1;

void draw_point(int16_t x, int16_t y, int16_t picture);
void draw_board();

}  // namespace fiverow
