// The window front end's command line.
#pragma once

#include <string>
#include <vector>

#include "frontend/files/command_line.h"

namespace pcwindow {

struct WindowOptions {
    int scale = 0;  // window size as a multiple of 640 x 480; 0: the largest that fits
    bool fullscreen = false;
    bool aspect = true;
    bool mute = false;
    bool pause_away = true;   // stop the clock and sound while not in front
    std::string record_file;  // empty: no recording
    bool force = false;       // --record may replace an existing file
    bool help = false;
    bool version = false;
};

constexpr int max_scale = 16;

// The window's options, as the command line takes them.
const std::vector<cmdline::Option>& window_option_table();

// Parses argv[1..argc-1]; false with a message in error for an unknown,
// repeated or stray argument or a bad value.
bool parse_window_options(int argc, char** argv, WindowOptions& options, std::string& error);

// The text of --help for the program called name.
std::string window_usage(const std::string& name);

}  // namespace pcwindow
