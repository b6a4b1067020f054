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
    .sprite_file_name = "skarn.spr",
    .sprite_buffer = game.sprite_buffer,
    .sprite_length = sprite_file_bytes,
    .ega_mode = 0x0E,   // 640 x 200 in 16 colours
    .jingle_notes = 4,  // with the extra middle note
    .wait_space_ticks = 20,
    .notice_text = notice_text,
    .advertisement_text = advertisement_text,
    .order_form_text = order_form_text,
    .first_board_size = 0,  // no sprite bank: tiles are drawn straight from the file
    .enter_play = enter_play,
    .title_screen = title_screen,
    .play_game = play_game,
    .after_game = keep_high_score,
};

void run()
{
    run_shell(program_settings);
}

}  // namespace mines
