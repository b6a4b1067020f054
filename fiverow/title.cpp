#include "fiverow/title.h"

#include "fiverow/board.h"
#include "fiverow/game.h"
#include "fiverow/texts.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"
#include "toolkit/sprites.h"
#include "toolkit/state.h"
#include "toolkit/timer.h"
#include "toolkit/title.h"

namespace fiverow {

namespace {

// Written from column 28 of row 4; every line feed starts the next row at
// column 1.
const char title_text[] =
    "+   G O - Z U D E Z   +\n"
    "\n"
    "\n"
    "\n"
    "        LORIM is a variant of GO, and is played on a 19 by 19 GO board.\n"
    "      Each player takes turns to place his stones on the board, and the\n"
    "      first player to get 5 in-a-row wins the game.\n"
    "        Hit the F1 key NOW to select various grid-patterns on board, or\n"
    "      hit '+' and '-' to change board size, or try F2 for play to lose!\n"
    "        When playing, move your cursor by using the numbers around the\n"
    "      '5' on the numeric keypad and hit RETURN to place your stone.\n"
    "        Other commands during game:-\n"
    "          G  -  Make computer take your go.    N  - Start New game.\n"
    "          ESC - Abort back to this menu.       A  - Auto-play. (SPACE ends)\n"
    "\n"
    "                        Hit SPACE to play, ESC to Exit.";

constexpr int16_t title_colour = 14;    // yellow
constexpr int16_t options_colour = 10;  // light green

// F2 toggles the lose variant; switching it on also picks the board it
// plays best on, switching it off leaves the board as it is.
void toggle_lose_variant()
{
    game.lose_variant = static_cast<int16_t>(1 - game.lose_variant);
    if (game.lose_variant == 1) {
        game.grid_pattern = 2;
        game.board_size = 12;
    }
    play_jingle();
    show_options();
}

void next_grid_pattern()
{
    play_jingle();
    game.grid_pattern = static_cast<int16_t>((game.grid_pattern + 1) % 4);
    show_options();
}

void change_board_size(int16_t by)
{
    int16_t size = static_cast<int16_t>(game.board_size + by);
    if (size >= min_board_size && size <= max_board_size) {
        game.board_size = size;
        show_options();
    }
}

void show_credit()
{
    goto_text(22, 24);
    put_text(credit_text);
}

// No key of lorim's title draws the whole title again.
bool take_title_key(int16_t key)
{
    switch (key) {
    case key_credit: show_credit(); break;
    case key_f2: toggle_lose_variant(); break;
    case key_f1: next_grid_pattern(); break;
    case key_smaller: change_board_size(-1); break;
    case key_larger: change_board_size(1); break;
    default: break;
    }
    return false;
}

}  // namespace

void show_options()
{
    derive_board_geometry();
    show_options_line(game.grid_pattern, game.board_size,
                      game.lose_variant == 1 ? "4 in a line loses! (F2) " : "5 in a line wins.  (F2) ");
}

void title_screen()
{
    uint32_t border_phase = border_not_drawn;
    enter_graphics();
    prepare_sprite_bank(title_board_size);
    goto_text(28, 4);
    set_text_colour(title_colour);
    put_text(title_text);
    set_text_colour(options_colour);
    play_sweep();
    show_options();
    // last_key still holds the key that ended the game; the poll tests only
    // the keys it reads.
    poll_title_keys(border_phase, take_title_key);
    prepare_sprite_bank(game.board_size);
}

}  // namespace fiverow
