// skarn's entry: the game plugged into the toolkit's program shell.
#pragma once

#include "toolkit/state.h"

namespace mines {

// What skarn supplies to the shell: its sprite file, texts and screens.
extern const ProgramSettings program_settings;

void run();

}  // namespace mines
