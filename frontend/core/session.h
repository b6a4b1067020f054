// What every host front end does around the program: its name for
// messages, where it finds its files, the time of day it starts at, and
// the run itself from power-on to the exit status.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/emu/machine.h"

namespace frontcore {

// The program's name as the user called it: argv0 without its folder.
std::string program_name(const char* argv0);

// The folders searched for the program's files after the current
// directory, in order: beside the program as invoked (argv0, or where PATH
// found it: a symlink's own folder), beside the program with its symlinks
// resolved, and ../share/games/pcgames from there (an installed tree, under
// any prefix). Each folder once.
std::vector<std::string> file_search_dirs(const char* argv0);
// Gives the machine those folders.
void use_file_search_dirs(const char* argv0);

// The tick count of the local time of day, as a PC's BIOS keeps it: now,
// or at the moment `when`.
uint32_t time_of_day_ticks();
uint32_t time_of_day_ticks(std::time_t when);
// The tick count of a time of day given in hours, minutes and seconds; 0
// for a time past the day's last tick (a leap second).
uint32_t ticks_at(int hour, int minute, int second);

// Runs entry on the machine from power-on at start_ticks with host as its
// host; returns the exit status: the program's DOS exit code (1 when it
// could not load its pictures), the code given to emu::stop_program, or 0
// when the entry returned.
int run_on_host(emu::Host& host, uint32_t start_ticks, void (*entry)());

// What the text screen still shows at the program's end, as DOS leaves it
// on the console, without the blank lines below it; empty outside text
// mode. A program that could not load its pictures says so here.
std::string console_leftovers(const emu::Machine& machine);

}  // namespace frontcore
