// The title screen with the options line.
#pragma once

namespace fiverow {

// Derives the board geometry from board_size and writes the options line.
void show_options();

// Shows the title and takes option keys until SPACE (play) or ESC (leave);
// toolkit.last_key tells which.
void title_screen();

}  // namespace fiverow
