// What the title screens share: the key poll under the changing border, and
// the options line of the two board games.
#pragma once

#include <stdint.h>

// The credit key of every title screen, and the board size keys.
constexpr int16_t key_credit = '!';
constexpr int16_t key_smaller = '-';
constexpr int16_t key_larger = '+';

// The random border (and kelda's help pages) use the small cells of a 17
// board: prepare_sprite_bank(title_board_size) before drawing it.
constexpr int16_t title_board_size = 17;

// A border phase that the masked tick count never takes, so that the first
// poll draws the border.
constexpr uint32_t border_not_drawn = 99;

// Polls the title keys, drawing a new random border whenever bit 4 of the
// tick count changes (every 16 ticks), and hands every key read (0 for none;
// a click reads as SPACE) to take_key, leaving it in toolkit.last_key. Returns true on SPACE or ESC,
// false when take_key returns true: the title must then be drawn again.
// border_phase is the bit at the last border; it survives a redraw.
bool poll_title_keys(uint32_t& border_phase, bool (*take_key)(int16_t key));

// The options line on row 22: grid pattern (F1), board size (+/-) and the
// variant text of F2, which overwrites the other variant's text of the same
// length.
void show_options_line(int16_t grid_pattern, int16_t board_size, const char* variant_text);
