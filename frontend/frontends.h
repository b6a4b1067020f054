// Entry points of the two front ends; host_main chooses one.
#pragma once

// Runs the program headless from a key script. argv holds the whole command
// line; returns the process exit status (0, 2 bad script, 3 clock limit).
int run_headless(int argc, char** argv, void (*entry)());

// Runs the program in an SDL2 window with sound and the PC keyboard.
// argv holds the whole command line; returns the process exit status.
int run_window(int argc, char** argv, void (*entry)());

// Sets the machine's file search folders after the current directory:
// the executable's own folder, then the installed data folder.
void set_host_file_search_dirs(const char* argv0);
