// How much of a core each program uses in its window while a screen waits
// for keys: kelda, lorim and skarn run on a private Xvfb display, xdotool
// types their way to each screen, and the CPU time of the program's process
// (all its threads, the sound's included) over a stretch of waiting is
// printed as a share of one core, with the X server's beside it. A
// measurement to read, not a test: build it in Release.
//
//   window_idle_cpu [SECONDS [FOLDER]]
//
// SECONDS (default 10) is the stretch measured on each screen; the window's
// picture at its end is saved in FOLDER when one is given.
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "frontend/files/snapshot.h"
#include "window_session.h"
#include "xvfb_display.h"

namespace {

// A screen, and the keys that lead to it from the one before.
struct Screen {
    const char* name;
    std::vector<std::string> keys;
};

struct Program {
    const char* name;
    std::vector<Screen> screens;
};

// Each program from its first screen (the advertisement, with the graphics
// question waiting for an answer) to its title and into a game, where the
// user is to move. skarn's game is measured in both of its modes: mines
// falling each second and mines falling each move.
const Program programs[] = {
    {"kelda", {{"advertisement (text)", {}}, {"title (VGA)", {"v", "space"}}, {"play loop", {"space"}}}},
    {"lorim", {{"advertisement (text)", {}}, {"title (VGA)", {"v", "space"}}, {"play loop", {"space"}}}},
    {"skarn",
     {{"advertisement (text)", {}},
      {"title (CGA)", {"v", "space"}},
      {"play loop, mines each second", {"space"}},
      {"play loop, mines each move", {"Escape", "F1", "space"}}}},
};

// Time for a screen to be drawn before its waiting is measured.
constexpr auto settle_time = std::chrono::seconds(2);

// kelda_title_VGA.png for kelda's "title (VGA)".
std::string picture_name(const char* program, const char* screen)
{
    std::string name = program;
    bool gap = true;
    for (const char* c = screen; *c != '\0'; ++c) {
        const bool letter = std::isalnum(static_cast<unsigned char>(*c)) != 0;
        if (letter && gap) {
            name += '_';
        }
        if (letter) {
            name += *c;
        }
        gap = !letter;
    }
    return name + ".png";
}

bool measure(const Program& program, double seconds, const std::string& folder, const XvfbDisplay& display)
{
    const std::string path = std::string(PCGAMES_BIN_DIR) + "/" + program.name;
    char dir_pattern[] = "/tmp/window_idle_cpu_XXXXXX";
    const char* dir = mkdtemp(dir_pattern);
    std::string error;
    WindowSession session;
    if (dir == nullptr || !session.start(path, {}, dir, error)) {
        std::fprintf(stderr, "window_idle_cpu: %s\n", error.c_str());
        return false;
    }
    for (const Screen& screen : program.screens) {
        if (!screen.keys.empty() && !session.type(screen.keys)) {
            std::fprintf(stderr, "window_idle_cpu: xdotool could not type into %s\n", program.name);
            return false;
        }
        std::this_thread::sleep_for(settle_time);
        const double start = session.cpu_seconds();
        const double x_start = process_cpu_seconds(display.pid());
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        const double used = session.cpu_seconds() - start;
        const double x_used = process_cpu_seconds(display.pid()) - x_start;
        std::printf("%-6s %-30s %5.2f%% of one core   (X server %5.2f%%)\n", program.name, screen.name,
                    100.0 * used / seconds, 100.0 * x_used / seconds);
        std::fflush(stdout);
        Picture picture;
        if (!folder.empty() && session.capture(picture, error)) {
            pcfiles::write_png(folder + "/" + picture_name(program.name, screen.name), picture.width,
                               picture.height, picture.pixels);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const std::string folder = argc > 2 ? argv[2] : "";
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: window_idle_cpu [SECONDS [FOLDER]]\n");
        return 2;
    }
    const std::string missing = missing_window_tools();
    if (!missing.empty()) {
        std::fprintf(stderr, "window_idle_cpu: needs %s\n", missing.c_str());
        return 1;
    }
    // The sound runs as on a desktop, into no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    XvfbDisplay display;
    std::string error;
    if (!display.start(1920, 1080, error)) {
        std::fprintf(stderr, "window_idle_cpu: %s\n", error.c_str());
        return 1;
    }
    bool all = true;
    for (const Program& program : programs) {
        all = measure(program, seconds, folder, display) && all;
    }
    return all ? 0 : 1;
}
