// The title screen with its legend and mode choice.
#pragma once

namespace mines {

// Shows the title and takes option keys until SPACE (play) or ESC (leave);
// toolkit.last_key tells which.
void title_screen();
void show_mode_line();

}  // namespace mines
