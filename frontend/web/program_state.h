// The program's name and a fresh state of it, for the runs one page starts
// one after the other.
#pragma once

namespace pcweb {

// The game's program: "kelda", "lorim" or "skarn".
extern const char* const program_name;

// The game's state as at the program's start (each game defines it).
void reset_game();

// Everything the program keeps as at its start: the register blocks of the
// seam, the toolkit and the game (the machine is reset by each run).
void reset_program_state();

}  // namespace pcweb
