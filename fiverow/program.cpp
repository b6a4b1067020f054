#include "fiverow/program.h"

#include "fiverow/game.h"
#include "fiverow/play.h"
#include "fiverow/texts.h"
#include "toolkit/screen.h"
#include "toolkit/shell.h"
#include "toolkit/sprites.h"

namespace fiverow {

namespace {

constexpr int16_t sprite_buffer_size = 5000;
constexpr int16_t sprite_file_length = 4900;

uint8_t sprite_buffer[sprite_buffer_size];

// After the advertisement: the bank for the start-up board, then graphics.
void enter_play()
{
    prepare_sprite_bank(default_board_size);
    enter_graphics();
}

}  // namespace

const ProgramSettings program_settings = {
    "lorim.spr",
    sprite_buffer,
    sprite_file_length,
    0x10,  // EGA and VGA: 640 x 350 in 16 colours
    3,     // three-note jingle
    20,    // ticks before the SPACE prompt
    notice_text,
    advertisement_text,
    order_form_text,
    enter_play,
    title_screen,
    play_game,
    nullptr,
};

void run()
{
    run_shell(program_settings);
}

}  // namespace fiverow
