#include "toolkit/board_play.h"

#include "platform/pc.h"
#include "toolkit/keyboard.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"
#include "toolkit/state.h"
#include "toolkit/timer.h"

namespace {

constexpr uint32_t blink_bit = 4;
constexpr int16_t cursor_column = 60;

// Shows the cursor as the tick count now has it; returns the count read.
uint32_t blink_cursor(const PlayKeys& play)
{
    const uint32_t now = read_ticks();
    uint32_t phase = now & blink_bit;
    if (phase != *play.blink_phase) {
        *play.blink_phase = phase;
        play.draw_cursor(phase != blink_bit);
    }
    return now;
}

// A click on a square is Enter there.
void take_click(const PlayKeys& play)
{
    int16_t x, y;
    if (!take_square_click(play.columns, play.rows, x, y)) {
        return;
    }
    play.draw_cursor(false);
    *play.cursor_x = x;
    *play.cursor_y = y;
    toolkit.last_key = key_enter;
}

}  // namespace

int16_t poll_play_key(const PlayKeys& play)
{
    pc_hint_screen(pc_screen_play);
    // Once the cursor is shown as the tick count had it, the next blink is
    // the next thing due without a key; under auto-play nothing waits.
    bool blinked = false;
    uint32_t blink_tick = 0;
    for (;;) {
        if (blinked && *play.auto_play == 0) {
            hint_idle(ticks_left(blink_tick, ticks_to_multiple(blink_tick, blink_bit)));
        }
        toolkit.last_key = read_player_key();
        if (toolkit.last_key == 0) {
            take_click(play);
        }
        if (toolkit.last_key == key_escape) {
            return -1;
        }
        if (*play.auto_play != 0 && toolkit.last_key != 0) {
            *play.auto_play = 0;
        }
        blink_tick = blink_cursor(play);
        blinked = true;
        int16_t position = char_index(play.keys, toolkit.last_key);
        if (position >= 0 || *play.auto_play != 0) {
            return position;
        }
    }
}

void put_square_name(int16_t x, int16_t y, int16_t rows)
{
    // Columns count from 1 and rows from the top: x 1, y 1 on 8 rows prints A8.
    put_char(static_cast<int16_t>('A' - 1 + x));
    put_number(static_cast<int16_t>(rows + 1 - y));
}

void show_cursor_square(int16_t row, int16_t x, int16_t y, int16_t rows)
{
    goto_text(cursor_column, row);
    put_text("Cursor:");
    put_square_name(x, y, rows);
    put_char(' ');
}
