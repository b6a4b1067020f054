// The sprite file, the sprite bank and block drawing into video memory.
#pragma once

#include <stdint.h>

// A board game's sprite file, from which prepare_sprite_bank builds its
// cells: at most this many bytes are read, into a buffer of the larger size
// that stays zero beyond what the file holds.
constexpr int16_t board_sprite_file_length = 4900;
constexpr int16_t board_sprite_buffer_size = 5000;

void load_sprite_file(const char* name, uint8_t* destination, int16_t count);
// Builds the five-cell bank for the adapter and a board of board_size squares.
void prepare_sprite_bank(int16_t board_size);
uint8_t compact_bits(uint8_t v);
// Copies a picture of w bytes by h rows (four planes on EGA/VGA) to byte
// column x, pixel row y.
void draw_block(int16_t x, int16_t y, int16_t w, int16_t h, const uint8_t* source);
// Copies a one-bit picture; on EGA/VGA the colour's low byte selects the
// planes forced to the high byte's bits (Set/Reset), the rest take the bits.
void draw_block_in_colour(int16_t x, int16_t y, int16_t w, int16_t h, const uint8_t* source, uint16_t colour);
void draw_cell(int16_t x, int16_t y, int16_t n);
// A frame of random cells 0 to 2 on the squares of a 26 by 19 board (the
// small cells of a 17 board prepared).
void draw_random_border();
