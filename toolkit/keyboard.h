// Keyboard input without waiting, key strings and keypad directions.
#pragma once

#include <stdint.h>

// The next key code, 0 when none is waiting.
int16_t read_key();
// Position of the low byte of c in s, or -1 (0 never matches).
int16_t char_index(const char* s, int16_t c);

// Column and row steps for direction indices 0..7 (keypad 1,2,3,4,6,7,8,9);
// indices 8..19 do not move.
extern const int16_t direction_dx[20];
extern const int16_t direction_dy[20];

// The movement lookup shared by the play loops: the direction index of a
// key's position in a play-loop key string (-1 stays -1; positions 8..15
// fold onto 0..7; 16 and up give 8 and up).
int16_t direction_index(int16_t position);

// Moves the cursor (x, y) one step in direction 0..19 on a board of
// `columns` x `rows` squares counted from 1; a step that would leave the
// board is not taken at all, not even along the edge it runs on.
void step_cursor(int16_t& x, int16_t& y, int16_t direction, int16_t columns, int16_t rows);
