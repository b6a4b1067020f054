// A stand-in game for testing the program shell end to end: a title screen
// that waits for SPACE or ESC and a "game" that waits for ESC.
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"
#include "toolkit/shell.h"
#include "toolkit/sprites.h"

namespace {

uint8_t sprite_buffer[5000];

const char notice_text[] =
    "DEMO notice: free to copy.\n"
    "\n\n\n\n\n\n\n\n\n\n\n\n"
    "Notice line 14\n"
    "\n"
    "\n";  // 16 line feeds: the question follows on row 17

const char advertisement_text[] =
    "DEMO advertisement\n"
    "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n"
    "Ad line 24\n";  // 24 line feeds, the last at the very end

const char order_form_text[] =
    "DEMO order form\n"
    "\n\n\n\n\n\n"
    "Name and address:\n"
    "\n\n\n\n\n\n\n\n\n"
    "Signature:\n"
    "Total:\n"
    "\n\n"
    "Label 1\n"
    "Label 2\n"
    "Label 3\n"
    "Label 4";  // 24 line feeds, none after the last row

void wait_for(int16_t a, int16_t b)
{
    do {
        toolkit.last_key = read_key();
    } while (toolkit.last_key != a && toolkit.last_key != b);
}

void title_screen()
{
    enter_graphics();
    draw_cell(1, 1, 4);
    goto_text(30, 10);
    put_text("DEMO TITLE");
    wait_for(' ', 27);
}

void play_game()
{
    enter_graphics();
    goto_text(30, 12);
    put_text("DEMO GAME");
    wait_for(27, 27);
}

const ProgramSettings demo_settings = {
    .sprite_file_name = "demo.spr",
    .sprite_buffer = sprite_buffer,
    .sprite_length = 4900,
    .ega_mode = 0x10,
    .jingle_notes = 3,
    .wait_space_ticks = 10,
    .notice_text = notice_text,
    .advertisement_text = advertisement_text,
    .order_form_text = order_form_text,
    .first_board_size = 8,
    .enter_play = nullptr,
    .title_screen = title_screen,
    .play_game = play_game,
    .after_game = nullptr,
};

}  // namespace

void program_main()
{
    run_shell(demo_settings);
}
