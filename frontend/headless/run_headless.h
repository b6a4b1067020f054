// The headless front end's entry; host_main chooses it when a key script is
// given.
#pragma once

#include <vector>

#include "frontend/files/command_line.h"

// Runs the program headless from a key script. argv holds the whole command
// line; returns the process exit status (0, 1 the program could not load its
// pictures, 2 bad script, 3 clock limit).
int run_headless(int argc, char** argv, void (*entry)());

// The options of a headless run, as the command line takes them.
const std::vector<cmdline::Option>& headless_option_table();
