// The whole state of skarn in one object: Kiro walks a walled field
// collecting hearts, wipers and dynamite while mines drop onto free squares,
// after every move or every 16 ticks. The default member values are the
// program-start values, so `game = Game{}` starts over.
#pragma once

#include <stdint.h>

namespace mines {

// The field: 40 columns by 25 rows of 16 x 10 pixel tiles (two bytes wide);
// walls on rows 1 and 19 and columns 0 and 39, the interior inside them.
constexpr int16_t field_columns = 40;
constexpr int16_t map_size = 1000;
constexpr int16_t sprite_cell_bytes = 20;
constexpr int16_t sprite_cells = 20;
constexpr int16_t sprite_file_bytes = sprite_cell_bytes * sprite_cells;
constexpr int16_t start_x = 20;
constexpr int16_t start_y = 10;

// A tile code is also the number of the sprite cell drawn for it.
constexpr int16_t tile_empty = 0;
constexpr int16_t tile_hero = 1;
constexpr int16_t tile_heart = 2;
constexpr int16_t tile_mine = 3;
constexpr int16_t tile_wall = 4;
constexpr int16_t tile_wiper = 5;
constexpr int16_t tile_death_a = 6;
constexpr int16_t tile_death_b = 7;
constexpr int16_t tile_hero_blink = 8;
constexpr int16_t tile_blast = 9;
constexpr int16_t tile_dynamite = 10;

// Everything the program keeps for the whole run, at its program-start
// values.
struct Game {
    uint8_t tile_map[map_size] = {};
    // Planes written as zero for each tile's set pixels on EGA/VGA; the
    // wall entry changes with the level.
    int16_t tile_colour[sprite_cells] = {0, 0, 9, 13, 9, 12, 9, 11, 0, 9, 11};
    // The sprite file as read; drawn from directly.
    uint8_t sprite_buffer[sprite_file_bytes] = {};

    int16_t level = 0;
    int16_t score = 0;
    int16_t fall_rate = 0;
    int16_t hearts_per_level = 0;
    int16_t wipers_per_level = 0;
    int16_t dynamite_per_level = 0;
    int16_t hearts_collected = 0;
    int16_t wipers = 0;
    int16_t dynamite = 0;
    int16_t hero_x = 0;
    int16_t hero_y = 0;
    int16_t high_score = 0;
    int16_t mines_each_second = 1;

    // The tick count with its low 4 bits cleared at the last timed-fall
    // test; never reset, so the falls keep their rhythm across games.
    uint32_t fall_window = 0;
    int16_t stepped_tile = 0;
};

extern Game game;

}  // namespace mines
