// Entry points of the two front ends; host_main chooses one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/command_line.h"

// Runs the program headless from a key script. argv holds the whole command
// line; returns the process exit status (0, 1 the program could not load its
// pictures, 2 bad script, 3 clock limit).
int run_headless(int argc, char** argv, void (*entry)());

// The options of a headless run, as the command line takes them.
const std::vector<cmdline::Option>& headless_option_table();

// The command line of a headless run, for the program called name, and
// where key scripts are described: the end of both front ends' usage.
std::string script_usage(const std::string& name);

// The icon the window carries: size x size pixels, three bytes each (red,
// green, blue), rows top down; kept, not copied. Without one the window has
// none.
void set_window_icon(const uint8_t* rgb, int size);

// Runs the program in an SDL2 window with sound and the PC keyboard.
// argv holds the whole command line; returns the process exit status.
int run_window(int argc, char** argv, void (*entry)());
