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

namespace reversi {

namespace {

constexpr int16_t key_escape = 27;
constexpr int16_t key_space = 32;
constexpr int16_t key_credit = '!';
constexpr int16_t key_smaller = '-';
constexpr int16_t key_larger = '+';
constexpr int16_t key_f1 = 59;
constexpr int16_t key_f2 = 60;
constexpr int16_t key_f10 = 68;

// The border and help pages use the small cells of a large board.
constexpr int16_t border_board_size = 17;
constexpr int16_t border_bit = 16;
// A value the masked tick count never takes, so the border shows at once.
constexpr uint32_t border_not_drawn = 99;

constexpr int16_t heading_colour = 14;
constexpr int16_t options_colour = 10;
constexpr int16_t prompt_colour = 15;

void draw_title()
{
    enter_graphics();
    prepare_sprite_bank(border_board_size);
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
        game.play_to_lose = static_cast<int16_t>(1 - game.play_to_lose);
    }
    if (key == key_f1) {
        game.grid_pattern = static_cast<int16_t>((game.grid_pattern + 1) % 10);
    }
    if (key == key_f10) {
        show_help();
        return true;
    }
    if (key == key_smaller && game.board_size > min_board_size) {
        --game.board_size;
    }
    if (key == key_larger && game.board_size < max_board_size) {
        ++game.board_size;
    }
    if (key != 0) {
        show_options();
    }
    return false;
}

}  // namespace

void show_options()
{
    game.stride = static_cast<int16_t>(game.board_size + 2);
    goto_text(7, 22);
    put_text_number("Grid-Mode: ", game.grid_pattern);
    put_text_number("  (F1)   Board Size: ", game.board_size);
    put_text("  (+/-)   ");
    // Both texts have the same length, so each overwrites the other.
    put_text(game.play_to_lose != 0 ? "Play to lose! (F2) " : "Play to win.  (F2) ");
}

void title_screen()
{
    uint32_t border_phase = border_not_drawn;
    for (;;) {
        draw_title();
        bool redraw = false;
        while (!redraw) {
            uint32_t b = read_ticks() & border_bit;
            if (b != border_phase) {
                border_phase = b;
                draw_random_border();
            }
            toolkit.last_key = read_key();
            redraw = handle_title_key(toolkit.last_key);
            if (!redraw && (toolkit.last_key == key_space || toolkit.last_key == key_escape)) {
                prepare_sprite_bank(game.board_size);
                return;
            }
        }
    }
}

void show_help()
{
    enter_graphics();
    prepare_sprite_bank(border_board_size);
    show_help_page(rules_text);
    enter_graphics();
    show_help_page(play_keys_text);
    prepare_sprite_bank(game.board_size);
}

}  // namespace reversi
