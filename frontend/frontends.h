// Entry points of the two front ends; host_main chooses one.
#pragma once

#include <string>

// Runs the program headless from a key script. argv holds the whole command
// line; returns the process exit status (0, 1 the program could not load its
// pictures, 2 bad script, 3 clock limit).
int run_headless(int argc, char** argv, void (*entry)());

// The command line of a headless run, for the program called name, and
// where key scripts are described: the end of both front ends' usage.
std::string script_usage(const std::string& name);

// Runs the program in an SDL2 window with sound and the PC keyboard.
// argv holds the whole command line; returns the process exit status.
int run_window(int argc, char** argv, void (*entry)());
