// What the play loops of the two board games share: the key poll with the
// blinking cursor and auto-play, and the names of the squares.
#pragma once

#include <stdint.h>

// How a board game takes its play keys.
struct PlayKeys {
    const char* keys;  // the key string the poll matches
    // Draws the cursor square as the cursor (shown) or as what it holds.
    void (*draw_cursor)(bool shown);
    int16_t* auto_play;     // non-zero while the computer plays both sides
    uint32_t* blink_phase;  // bit 2 of the tick count at the last blink
    // The cursor square and the board's size, for a click on a square.
    int16_t* cursor_x;
    int16_t* cursor_y;
    int16_t columns;
    int16_t rows;
};

// Polls until a key of the key string comes, or returns after one poll
// under auto-play; any key stops auto-play. The cursor shows for four ticks
// and hides for four. Every key read is left in toolkit.last_key. Returns
// the key's position in the string, -1 for none; ESC returns -1 at once.
// A click on a square takes the cursor there (the old square is drawn as
// what it holds) and reads as Enter, which the key string must hold.
int16_t poll_play_key(const PlayKeys& play);

// The square's name: its column letter, then its row counted from the
// bottom of a board of `rows` rows.
void put_square_name(int16_t x, int16_t y, int16_t rows);

// "Cursor:" and the cursor square's name at column 60 of `row`, with a space
// after that wipes the last digit of a longer earlier name.
void show_cursor_square(int16_t row, int16_t x, int16_t y, int16_t rows);
