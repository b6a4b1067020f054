/*
 * Runs the key loop shared by the title screens, redrawing the border as ticks pass and offering
 * keys to the caller's handler, and prints the options line.
 */
#include "toolkit/title.h"

#include "platform/pc.h"
#include "toolkit/keyboard.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"
#include "toolkit/sprites.h"
#include "toolkit/state.h"
#include "toolkit/timer.h"

namespace {

constexpr uint32_t border_bit = 16;

}  // namespace

bool poll_title_keys(uint32_t& border_phase, bool (*take_key)(int16_t key))
{
    pc_hint_screen(pc_screen_title);
    for (;;) {
        const uint32_t now = read_ticks();
        uint32_t phase = now & border_bit;
        if (phase != border_phase) {
            border_phase = phase;
            draw_random_border();
        }
        // At now = 37, 37 % 16 is 5, so the next border is due in 11 ticks, at 48.
        hint_idle(ticks_left(now, ticks_to_multiple(now, border_bit)));
        toolkit.last_key = read_key_or_click();
        // The handler comes first: if it takes SPACE or ESC, the title is redrawn instead of left.
        if (take_key(toolkit.last_key)) {
            return false;
        }
        if (toolkit.last_key == key_space || toolkit.last_key == key_escape) {
            return true;
        }
    }
}

void show_options_line(int16_t grid_pattern, int16_t board_size, const char* variant_text)
{
    // The position is set once, so the pieces below must stay in reading order.
    goto_text(7, 22);
    put_text_number("Grid-Mode: ", grid_pattern);
    put_text_number("  (F1)   Board Size: ", board_size);
    put_text("  (+/-)   ");
    put_text(variant_text);
}
