// The tile map, random placement and the set-up of games and levels.
#pragma once

#include <stdint.h>

namespace mines {

// Stores the tile and draws it.
void set_tile(int16_t x, int16_t y, int16_t code);
int16_t get_tile(int16_t x, int16_t y);
void place_random(int16_t code);
void remove_random_mine();
void replace_around(int16_t x, int16_t y, int16_t from_code, int16_t to_code);
void draw_walls();
void clear_field();
void new_game();
void start_level();

}  // namespace mines
