// The window front end's entry; host_main chooses it when no key script is
// given.
#pragma once

#include <cstdint>

// The icon the window carries: size x size pixels, three bytes each (red,
// green, blue), rows top down; kept, not copied. Without one the window has
// none.
void set_window_icon(const uint8_t* rgb, int size);

// Runs the program in an SDL2 window with sound and the PC keyboard.
// argv holds the whole command line; returns the process exit status.
int run_window(int argc, char** argv, void (*entry)());
