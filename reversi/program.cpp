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
    "kelda.spr",
    sprite_buffer,
    board_sprite_file_length,
    0x10,  // EGA and VGA: 640 x 350 in 16 colours
    3,     // jingle notes
    10,    // ticks before the SPACE prompt
    notice_text,
    advertisement_text,
    order_form_text,
    default_board_size,
    nullptr,  // plain enter_graphics()
    title_screen,
    play_game,
    nullptr,
};

void run()
{
    run_shell(program_settings);
}

}  // namespace reversi
