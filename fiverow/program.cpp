/*
 * Binds the game to the shared shell: one constant table hands over its texts, sprite storage and
 * screen functions, and run passes that table on.
 */
#include "fiverow/program.h"

#include "fiverow/game.h"
#include "fiverow/play.h"
#include "fiverow/texts.h"
#include "fiverow/title.h"
#include "toolkit/shell.h"
#include "toolkit/sprites.h"

namespace fiverow {

namespace {

// Static storage keeps the pointer in program_settings valid for the whole run.
uint8_t sprite_buffer[board_sprite_buffer_size];

}  // namespace

// title_screen ends by preparing the sprite bank for the chosen board size, so it belongs before
// play_game.
const ProgramSettings program_settings = {
    .sprite_file_name = "lorim.spr",
    .sprite_buffer = sprite_buffer,
    .sprite_length = board_sprite_file_length,
    .ega_mode = 0x10,  // 640 x 350 in 16 colours
    .jingle_notes = 3,
    .wait_space_ticks = 20,
    .notice_text = notice_text,
    .advertisement_text = advertisement_text,
    .order_form_text = order_form_text,
    .first_board_size = default_board_size,
    .enter_play = nullptr,  // plain enter_graphics()
    .title_screen = title_screen,
    .play_game = play_game,
    .after_game = nullptr,
};

void run()
{
    run_shell(program_settings);
}

}  // namespace fiverow
