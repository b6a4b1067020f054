// The field's tiles on the screen and the status line above it.
#pragma once

#include <stdint.h>

#include "toolkit/pointer.h"

namespace mines {

// The pixels of field square (x, y) on the screen.
PointerArea tile_area(int16_t x, int16_t y);

// The sprite cell of tile code at field square (x, y), in the tile's colour.
void draw_tile(int16_t x, int16_t y, int16_t code);
void draw_status();

}  // namespace mines
