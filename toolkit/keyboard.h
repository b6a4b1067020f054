// Keyboard input without waiting, key strings and keypad directions.
#pragma once

#include <stdint.h>

// Key codes as read_key hands them out. An extended key (a function key, a
// cursor key) arrives as 0 and then its scan code, so F1 reads as 0, 59 and
// matches like ';'.
constexpr int16_t key_backspace = 8;
constexpr int16_t key_enter = 13;
constexpr int16_t key_escape = 27;
constexpr int16_t key_space = 32;
constexpr int16_t key_f1 = 59;
constexpr int16_t key_f2 = 60;
constexpr int16_t key_f3 = 61;
constexpr int16_t key_f4 = 62;
constexpr int16_t key_f9 = 67;
constexpr int16_t key_f10 = 68;

// The next key code, 0 when none is waiting.
int16_t read_key();
// Position of the low byte of c in s, or -1 (0 never matches).
int16_t char_index(const char* s, int16_t c);

// The movement keys that begin every play loop's key string: the keypad
// digits 1 2 3 4 6 7 8 9, then the second codes of the same keys as cursor
// keys (End, Down, PgDn, Left, Right, Home, Up, PgUp). direction_index folds
// a position among them onto direction 0..7.
#define MOVE_KEYS "12346789OPQKMGHI"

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
