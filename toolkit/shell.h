// The program shell: the main frame and its text-mode notice screens.
#pragma once

#include <stdint.h>

#include "toolkit/state.h"

// Runs the whole program: load, notices, title-and-game loop, closing
// screens, end. Does not return in the DOS build.
void run_shell(const ProgramSettings& settings);

void wait_space();
void show_ad();
void show_notice(int16_t ask);
// 1 if the player typed '!', 0 on ESC.
int16_t order_form();
