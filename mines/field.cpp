// The tile map, random placement and the set-up of games and levels.
#include "mines/field.h"

#include "mines/display.h"
#include "mines/game.h"
#include "toolkit/random.h"
#include "toolkit/screen.h"
#include "toolkit/timer.h"

namespace mines {

namespace {

constexpr int16_t wall_top = 1;
constexpr int16_t wall_bottom = 19;
constexpr int16_t wall_left = 0;
constexpr int16_t wall_right = 39;
constexpr int16_t interior_columns = 38;
constexpr int16_t interior_rows = 17;
constexpr int16_t last_free_probe = 200;
constexpr int16_t last_mine_probe = 10;
constexpr int16_t not_found = -1;

int16_t map_index(int16_t x, int16_t y)
{
    return static_cast<int16_t>(x + field_columns * y);
}

// Probes random interior squares for one holding `wanted`, at most
// last_probe + 1 of them; the pair drawn on giving up is drawn all the same.
// Returns the square's map index, or not_found.
int16_t find_random_square(int16_t wanted, int16_t last_probe)
{
    int16_t probes = 0;
    for (;;) {
        int16_t x = static_cast<int16_t>(random_next() % interior_columns + 1);
        int16_t y = static_cast<int16_t>(random_next() % interior_rows + 2);
        if (probes > last_probe) {
            return not_found;
        }
        ++probes;
        if (get_tile(x, y) == wanted) {
            return map_index(x, y);
        }
    }
}

void set_tile_at(int16_t index, int16_t code)
{
    set_tile(static_cast<int16_t>(index % field_columns), static_cast<int16_t>(index / field_columns), code);
}

void place_times(int16_t count, int16_t code)
{
    for (int16_t i = 0; i < count; ++i) {
        place_random(code);
    }
}

}  // namespace

void set_tile(int16_t x, int16_t y, int16_t code)
{
    game.tile_map[map_index(x, y)] = static_cast<uint8_t>(code);
    draw_tile(x, y, code);
}

int16_t get_tile(int16_t x, int16_t y)
{
    return game.tile_map[map_index(x, y)];
}

void place_random(int16_t code)
{
    int16_t index = find_random_square(tile_empty, last_free_probe);
    if (index != not_found) {
        set_tile_at(index, code);
    }
}

void remove_random_mine()
{
    int16_t index = find_random_square(tile_mine, last_mine_probe);
    if (index != not_found) {
        set_tile_at(index, tile_empty);
    }
}

void replace_around(int16_t x, int16_t y, int16_t from_code, int16_t to_code)
{
    for (int16_t i = static_cast<int16_t>(x - 1); i <= x + 1; ++i) {
        for (int16_t j = static_cast<int16_t>(y - 1); j <= y + 1; ++j) {
            if (get_tile(i, j) == from_code) {
                set_tile(i, j, to_code);
            }
        }
    }
}

// The frame of the field, also drawn around the title screen.
void draw_walls()
{
    for (int16_t x = wall_left; x <= wall_right; ++x) {
        set_tile(x, wall_top, tile_wall);
        set_tile(x, wall_bottom, tile_wall);
    }
    for (int16_t y = wall_top; y <= wall_bottom; ++y) {
        set_tile(wall_left, y, tile_wall);
        set_tile(wall_right, y, tile_wall);
    }
}

// The toolkit enters this program's own EGA/VGA mode (0Eh), which clears
// the screen; the map is emptied to match.
void clear_field()
{
    enter_graphics();
    for (int16_t i = 0; i < map_size; ++i) {
        game.tile_map[i] = tile_empty;
    }
}

void new_game()
{
    game.score = 0;
    game.fall_rate = 4;
    game.hearts_per_level = 4;
    game.wipers_per_level = 5;
    game.dynamite = 4;
    game.level = 0;
}

void start_level()
{
    ++game.level;
    game.tile_colour[tile_wall] = static_cast<int16_t>(10 - (game.level & 1));
    // Dynamite follows the fall rate of the level before.
    game.dynamite_per_level = static_cast<int16_t>(game.fall_rate / 10 + 1);
    game.fall_rate = static_cast<int16_t>(game.fall_rate + (game.fall_rate > 20 ? 2 : 3));
    game.hero_x = start_x;
    game.hero_y = start_y;
    clear_field();
    set_tile(start_x, start_y, tile_hero);
    draw_walls();
    place_times(game.hearts_per_level, tile_heart);
    place_times(game.wipers_per_level, tile_wiper);
    place_times(game.dynamite_per_level, tile_dynamite);
    game.hearts_collected = 0;
    game.wipers = 0;
    draw_status();
    play_jingle();
}

}  // namespace mines
