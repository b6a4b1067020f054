// The toolkit's shared variables, kept in one object so that a test can set
// them up fresh (toolkit = ToolkitState{}). Written by the toolkit and the
// title screens, read by the games.
#pragma once

#include <stdint.h>

// What each program supplies to the shell: the few places where the three
// programs differ, and the screens that plug into the main frame.
struct ProgramSettings {
    const char* sprite_file_name;  // opened in the current directory
    uint8_t* sprite_buffer;        // zero at start, never changed after the load
    int16_t sprite_length;         // bytes read at most
    uint8_t ega_mode;              // graphics mode on EGA and VGA: 10h or 0Eh
    int16_t jingle_notes;          // 3, or 4 with the extra middle note
    int16_t wait_space_ticks;      // pause before the SPACE prompt
    const char* notice_text;
    const char* advertisement_text;
    const char* order_form_text;
    // The board size the sprite bank is first prepared for, after the
    // advertisement; 0 for a program that draws straight from its file.
    int16_t first_board_size;
    // Enters graphics before the first title screen; null for plain
    // enter_graphics().
    void (*enter_play)();
    void (*title_screen)();  // returns with last_key 27 (leave) or 32 (play)
    void (*play_game)();
    void (*after_game)();  // may be null
};

struct ToolkitState {
    const ProgramSettings* program = nullptr;

    int16_t adapter = 0;       // 0 CGA, 1 EGA, 2 VGA
    uint16_t screen_base = 0;  // video memory segment: B800h or A000h
    int16_t last_key = 0;
    int16_t load_failed = 0;
    uint8_t saved_speaker_port = 0;

    // Cell geometry of the sprite bank.
    int16_t cell_width = 0;
    int16_t cell_height = 0;
    int16_t cell_stride = 0;
    int16_t cell_origin_x = 1;
    int16_t cell_origin_y = 2;

    // Five cells of the largest size (6 bytes x 38 rows x 4 planes).
    uint8_t sprite_bank[5 * 912] = {};

    // The pictures of the random border's 86 squares as drawn last. Past
    // the bank's five cells, the border is put together plane by plane.
    uint8_t border_pictures[86] = {};

    char digit_buffer[6] = {};

    // The mouse: a driver answered at the start, its pointer shows, and the
    // pixel rows of the mode's screen.
    int16_t pointer_present = 0;
    int16_t pointer_shown = 0;
    int16_t pointer_rows = 200;
    // A press of the first button held on: when it began, and the steps it
    // has repeated since.
    int16_t pointer_holding = 0;
    uint32_t hold_start = 0;
    uint32_t hold_repeats = 0;

    // The tick count as read_ticks last read it.
    uint32_t last_tick = 0;

    // The program's random generator; never reseeded.
    uint32_t random_state = 1;
};

extern ToolkitState toolkit;
