// main() of every host program: the game's entry runs headless when a key
// script is given, otherwise in a window.
#include <cstdio>
#include <cstring>
#include <string>

#include "frontend/frontends.h"
#include "platform/emu/machine.h"

// The program's entry, defined by each game.
void program_main();

namespace {

// What the text screen still shows when the program has ended goes to the
// terminal, as DOS leaves it on the console: so a program that could not
// load its pictures says so. The normal end clears the screen first.
void print_console_leftovers()
{
    const emu::Machine& pc = emu::machine();
    if (pc.video_mode() != 3) {
        return;
    }
    std::string text = pc.text_snapshot();
    size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) {
        return;
    }
    std::fwrite(text.data(), 1, end + 1, stdout);
    std::fputc('\n', stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    set_host_file_search_dirs(argc > 0 ? argv[0] : nullptr);
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        headless = headless || std::strcmp(argv[i], "--script") == 0;
    }
    int status = headless ? run_headless(argc, argv, program_main) : run_window(argc, argv, program_main);
    print_console_leftovers();
    return status;
}
