// The title screen with its changing border and options line, and the two
// help pages.
#include "reversi/title.h"

#include "reversi/game.h"
#include "reversi/texts.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"
#include "toolkit/shell.h"
#include "toolkit/sprites.h"
#include "toolkit/state.h"
#include "toolkit/timer.h"
#include "toolkit/title.h"

namespace reversi {

namespace {

constexpr int16_t heading_colour = 14;
constexpr int16_t options_colour = 10;
constexpr int16_t prompt_colour = 15;

void draw_title()
{
    enter_graphics();
    // The title uses its own board size for the sprites, so title_screen has to prepare the bank
    // again for the game's size before it returns.
    prepare_sprite_bank(title_board_size);
    goto_text(28, 3);
    set_text_colour(heading_colour);
    put_text(title_text);
    put_text(play_keys_text);
    put_text("                        Hit SPACE to play, ESC to Exit.");
    set_text_colour(options_colour);
    play_sweep();
    show_options();
}

void show_help_page(const char* text)
{
    // Column 1, because the help texts carry their own left indent.
    goto_text(1, 3);
    set_text_colour(heading_colour);
    put_text(text);
    draw_random_border();
    set_text_colour(prompt_colour);
    goto_text(6, 22);
    wait_space();
}

// Acts on one title key; F10 returns true, as the whole title must then be
// drawn again.
bool handle_title_key(int16_t key)
{
    if (key == key_credit) {
        goto_text(22, 4);
        put_text(author_credit);
    }
    if (key == key_f2) {
        // Flips between 0 and 1, which relies on the field holding no other value.
        game.play_to_lose = static_cast<int16_t>(1 - game.play_to_lose);
    }
    if (key == key_f1) {
        // Steps through patterns 0 to 9 and wraps: 9 + 1 = 10 gives 0.
        game.grid_pattern = static_cast<int16_t>((game.grid_pattern + 1) % 10);
    }
    if (key == key_f10) {
        show_help();
        return true;
    }
    // Testing before the step keeps the size within its limits; at a limit the key leaves it
    // unchanged.
    if (key == key_smaller && game.board_size > min_board_size) {
        --game.board_size;
    }
    if (key == key_larger && game.board_size < max_board_size) {
        ++game.board_size;
    }
    // Must come after the changes above, since show_options also derives the stride from the new
    // board size.
    if (key != 0) {
        show_options();
    }
    return false;
}

}  // namespace

void show_options()
{
    // Two more than the board size, so a board of 8 gives 10.
    game.stride = static_cast<int16_t>(game.board_size + 2);
    show_options_line(game.grid_pattern, game.board_size,
                      game.play_to_lose != 0 ? "Play to lose! (F2) " : "Play to win.  (F2) ");
}

void title_screen()
{
    // Declared outside the loop, so a redraw after F10 does not reset it.
    uint32_t border_phase = border_not_drawn;
    do {
        draw_title();
    } while (!poll_title_keys(border_phase, handle_title_key));
    prepare_sprite_bank(game.board_size);
}

void show_help()
{
    enter_graphics();
    prepare_sprite_bank(title_board_size);
    show_help_page(rules_text);
    enter_graphics();
    show_help_page(play_keys_text);
    prepare_sprite_bank(game.board_size);
}

}  // namespace reversi
