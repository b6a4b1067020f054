// main() of every host program: the game's entry runs headless when a key
// script is given, otherwise in a window.
#include <cstring>

#include "frontend/frontends.h"

// The program's entry, defined by each game.
void program_main();

int main(int argc, char** argv)
{
    set_host_file_search_dirs(argc > 0 ? argv[0] : nullptr);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--script") == 0) {
            return run_headless(argc, argv, program_main);
        }
    }
    return run_window(argc, argv, program_main);
}
