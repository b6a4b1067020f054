#include "fiverow/program.h"

#include "fiverow/game.h"
#include "fiverow/play.h"
#include "fiverow/texts.h"
#include "fiverow/title.h"
#include "toolkit/shell.h"
#include "toolkit/sprites.h"

namespace fiverow {

namespace {

uint8_t sprite_buffer[board_sprite_buffer_size];

}  // namespace

const ProgramSettings program_settings = {
    "lorim.spr",
    sprite_buffer,
    board_sprite_file_length,
    0x10,  // EGA and VGA: 640 x 350 in 16 colours
    3,     // three-note jingle
    20,    // ticks before the SPACE prompt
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

}  // namespace fiverow
