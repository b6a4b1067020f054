// skarn's settings for the program shell, and the high score of the run.
#include "mines/program.h"

#include "mines/field.h"
#include "mines/game.h"
#include "mines/play.h"
#include "mines/texts.h"
#include "mines/title.h"
#include "toolkit/shell.h"

namespace mines {

namespace {

void enter_play()
{
    clear_field();
    game.high_score = 0;
}

void keep_high_score()
{
    if (game.score > game.high_score) {
        game.high_score = game.score;
    }
}

}  // namespace

const ProgramSettings program_settings = {
    "skarn.spr", game.sprite_buffer, sprite_file_bytes,
    0x0E,  // EGA and VGA: 640 x 200 in 16 colours
    4,     // jingle notes, with the extra middle note
    20,    // ticks before the SPACE prompt
    notice_text, advertisement_text, order_form_text,
    0,  // no sprite bank: tiles are drawn straight from the file
    enter_play,  title_screen,       play_game,         keep_high_score,
};

void run()
{
    run_shell(program_settings);
}

}  // namespace mines
