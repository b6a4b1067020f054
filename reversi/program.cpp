// kelda's settings for the program shell.
#include "reversi/program.h"

#include "reversi/game.h"
#include "reversi/play.h"
#include "reversi/texts.h"
#include "reversi/title.h"
#include "toolkit/shell.h"
#include "toolkit/sprites.h"
#include "toolkit/state.h"

namespace reversi {

namespace {

// Zero at start and never changed after the load, so the bank can be built
// again from it at any time.
uint8_t sprite_buffer[board_sprite_buffer_size];

}  // namespace

const ProgramSettings program_settings = {
    .sprite_file_name = "kelda.spr",
    .sprite_buffer = sprite_buffer,
    .sprite_length = board_sprite_file_length,
    .ega_mode = 0x10,  // 640 x 350 in 16 colours
    .jingle_notes = 3,
    .wait_space_ticks = 10,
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

}  // namespace reversi
