/*
 * Draws board points as sprite cells, reading the shared game state for a point's picture only
 * when picture_content is passed.
 */
#include "fiverow/display.h"

#include "fiverow/game.h"
#include "toolkit/sprites.h"

namespace fiverow {

void draw_point(int16_t x, int16_t y, int16_t picture)
{
    if (picture == picture_content) {
        int16_t value = point_value(board_index(x, y));
        // Values 0, 1 and 2 serve directly as picture numbers; only -4 needs mapping, to 3.
        picture = value == blocked_value ? picture_blocked : value;
    }
    draw_cell(x, y, picture);
}

void draw_board()
{
    for (int16_t x = 1; x <= game.board_size; ++x) {
        for (int16_t y = 1; y <= game.row_count; ++y) {
            draw_point(x, y, picture_content);
        }
    }
}

}  // namespace fiverow
