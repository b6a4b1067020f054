// What the user sees and types at: the title screen with the options, and
// the play loop.
#pragma once

namespace fiverow {

// The cursor's point name at column 60, row 10.
void show_cursor();

// Derives the board geometry from board_size and writes the options line.
void show_options();

// Shows the title and takes option keys until SPACE (play) or ESC (leave);
// toolkit.last_key tells which.
void title_screen();

// Plays games until ESC or until a game ends with a line.
void play_game();

}  // namespace fiverow
