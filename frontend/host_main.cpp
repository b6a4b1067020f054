// main() of every host program: the game's entry runs headless when a key
// script is given, otherwise in a window.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/core/session.h"
#include "frontend/headless/run_headless.h"
#include "frontend/window/run_window.h"
#include "frontend/window/window_options.h"

// The program's entry, defined by each game.
void program_main();
// Its window's icon, drawn by the build from its pictures.
extern const int program_icon_size;
extern const uint8_t program_icon_rgb[];

int main(int argc, char** argv)
{
    frontcore::use_file_search_dirs(argc > 0 ? argv[0] : nullptr);
    set_window_icon(program_icon_rgb, program_icon_size);
    // Read with both front ends' options, so that a value ("--record
    // --script") is not taken for the option.
    std::vector<cmdline::Option> options = headless_option_table();
    const std::vector<cmdline::Option>& window_options = pcwindow::window_option_table();
    options.insert(options.end(), window_options.begin(), window_options.end());
    const bool headless = cmdline::has_option(argc, argv, options, "--script");
    int status = headless ? run_headless(argc, argv, program_main) : run_window(argc, argv, program_main);
    // What the text screen still shows goes to the terminal, as DOS leaves
    // it on the console: so a program that could not load its pictures says
    // so. The normal end clears the screen first.
    const std::string leftovers = frontcore::console_leftovers(emu::machine());
    if (!leftovers.empty()) {
        std::fwrite(leftovers.data(), 1, leftovers.size(), stdout);
        std::fputc('\n', stdout);
    }
    return status;
}
