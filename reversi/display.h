// The board on the left of the graphics screen and the text panel beside it.
#pragma once

#include <stdint.h>

namespace reversi {

// cell -1 draws what the square holds.
void draw_square(int16_t x, int16_t y, int16_t cell);
void draw_board();
void put_panel_text(const char* text, int16_t row);
void put_square_name(int16_t x, int16_t y);
void show_cursor_square();
void show_status();
void count_pieces();
void flatten_weights();

}  // namespace reversi
