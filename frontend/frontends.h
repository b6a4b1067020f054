// Entry points of the two front ends; host_main chooses one.
#pragma once

// Runs the program headless from a key script. argv holds the whole command
// line; returns the process exit status (0, 2 bad script, 3 clock limit).
int run_headless(int argc, char** argv, void (*entry)());

// Runs the program in an SDL2 window with sound and the PC keyboard.
// argv holds the whole command line; returns the process exit status.
int run_window(int argc, char** argv, void (*entry)());
