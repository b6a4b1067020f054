// main() of every host program: the game's entry runs headless when a key
// script is given, otherwise in a window.
#include <cstdio>
#include <cstring>
#include <string>

#include "frontend/core/session.h"
#include "frontend/frontends.h"

// The program's entry, defined by each game.
void program_main();

int main(int argc, char** argv)
{
    frontcore::use_file_search_dirs(argc > 0 ? argv[0] : nullptr);
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        headless = headless || std::strcmp(argv[i], "--script") == 0;
    }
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
