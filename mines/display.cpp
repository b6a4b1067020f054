// The field's tiles on the screen and the status line above it.
#include "mines/display.h"

#include "mines/game.h"
#include "toolkit/screen.h"
#include "toolkit/sprites.h"

namespace mines {

namespace {

constexpr int16_t tile_width_bytes = 2;
constexpr int16_t tile_height_rows = 10;

// Tiles stand two pixel rows higher than a whole multiple of their height.
int16_t tile_top(int16_t y)
{
    return static_cast<int16_t>(tile_height_rows * y - 2);
}

}  // namespace

PointerArea tile_area(int16_t x, int16_t y)
{
    return PointerArea{static_cast<int16_t>(tile_width_bytes * 8 * x), tile_top(y),
                       tile_width_bytes * 8, tile_height_rows};
}

void draw_tile(int16_t x, int16_t y, int16_t code)
{
    draw_block_in_colour(static_cast<int16_t>(tile_width_bytes * x), tile_top(y), tile_width_bytes,
                         tile_height_rows, game.sprite_buffer + sprite_cell_bytes * code,
                         static_cast<uint16_t>(game.tile_colour[code]));
}

void draw_status()
{
    goto_text(10, 1);
    put_text_number("Score: ", game.score);
    put_text_number("  Fall-Rate: ", game.fall_rate);
    put_text_number("  Wiper: ", game.wipers);
    put_text_number("  Dynamite: ", game.dynamite);
    put_text_number("  Hi: ", game.high_score);
    // When a number loses a digit, as wipers going from 10 to 9, the line shortens; these blanks
    // cover its old end.
    put_text("  ");
}

}  // namespace mines
