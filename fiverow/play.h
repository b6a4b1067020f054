// The play loop: the cursor, the commands and the computer's replies.
#pragma once

namespace fiverow {

// The cursor's point name at column 60, row 10.
void show_cursor();

// Plays games until ESC or until a game ends with a line.
void play_game();

}  // namespace fiverow
