// The title screen with its options line, and the help pages.
#pragma once

namespace reversi {

// Shows the title and takes option keys until SPACE (play) or ESC (leave);
// toolkit.last_key tells which.
void title_screen();
void show_options();
void show_help();

}  // namespace reversi
