// The title screen with its legend and mode choice.
#include "mines/title.h"

#include "mines/display.h"
#include "mines/field.h"
#include "mines/game.h"
#include "mines/texts.h"
#include "platform/pc.h"
#include "toolkit/keyboard.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"
#include "toolkit/state.h"
#include "toolkit/timer.h"
#include "toolkit/title.h"

namespace mines {

namespace {

constexpr uint32_t sample_blink_bit = 8;
constexpr int16_t sample_row = 16;
constexpr int16_t sample_hero_column = 9;

// One sample tile above each word of the legend.
void draw_legend()
{
    // The samples stand five columns apart, 9 to 29, so the words in legend_text must keep that
    // spacing to stay under them.
    goto_text(18, 23);
    set_text_colour(10);
    put_text(legend_text);
    set_tile(sample_hero_column, sample_row, tile_hero);
    set_tile(14, sample_row, tile_mine);
    set_tile(19, sample_row, tile_wiper);
    set_tile(24, sample_row, tile_dynamite);
    set_tile(29, sample_row, tile_heart);
}

void draw_title()
{
    clear_field();
    game.tile_colour[tile_wall] = 9;
    // A high score of 0 gets no line at all.
    if (game.high_score != 0) {
        goto_text(30, 1);
        put_text_number("High Score : ", game.high_score);
    }
    goto_text(24, 4);
    set_text_colour(14);
    put_text(title_text);
    draw_legend();
    show_mode_line();
    draw_walls();
}

// The sample character changes frame every 8 ticks. Returns the tick count
// read.
uint32_t blink_sample()
{
    const uint32_t now = read_ticks();
    int16_t frame = (now & sample_blink_bit) != 0 ? tile_hero : tile_hero_blink;
    set_tile(sample_hero_column, sample_row, frame);
    return now;
}

}  // namespace

void title_screen()
{
    draw_title();
    play_sweep();
    pc_hint_screen(pc_screen_title);
    // Once the sample is shown as the tick count had it, its next frame is
    // the next thing due without a key.
    bool blinked = false;
    uint32_t blink_tick = 0;
    do {
        if (blinked) {
            hint_idle(ticks_left(blink_tick, ticks_to_multiple(blink_tick, sample_blink_bit)));
        }
        toolkit.last_key = read_key_or_click();
        if (toolkit.last_key == key_credit) {
            goto_text(20, 1);
            put_text(credit_text);
        }
        if (toolkit.last_key == key_f1) {
            game.mines_each_second = static_cast<int16_t>(1 - game.mines_each_second);
            show_mode_line();
        }
        blink_tick = blink_sample();
        blinked = true;
    } while (toolkit.last_key != key_space && toolkit.last_key != key_escape);
}

void show_mode_line()
{
    goto_text(47, 18);
    set_text_colour(11);
    // Both texts are 28 characters long, so either one fully covers the other when F1 redraws the
    // line.
    put_text(game.mines_each_second != 0 ? "Mines fall each second! (F1)" : "Mines fall each move.   (F1)");
}

}  // namespace mines
