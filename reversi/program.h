// kelda's entry: the game plugged into the toolkit's program shell.
#pragma once

#include "toolkit/state.h"

namespace reversi {

// What kelda supplies to the shell: its sprite file, texts and screens.
extern const ProgramSettings program_settings;

void run();

}  // namespace reversi
