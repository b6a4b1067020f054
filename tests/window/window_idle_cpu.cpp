// How much of a core the window front end uses while a program waits for
// keys: a program that polls like a title screen (keyboard, tick count, a
// blink every 4 ticks) runs for ten seconds in each of two screen modes on a
// private Xvfb display, and the process's CPU time over that stretch is
// printed as a share of one core. A measurement to read, not a test.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/frontends.h"
#include "platform/pc.h"
#include "xvfb_display.h"

namespace {

constexpr uint32_t idle_ticks = 182;  // ten seconds
uint8_t mode_to_measure = 3;
double cpu_seconds = 0;
double wall_seconds = 0;

double process_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void bios(uint8_t ah, uint8_t al) {
    pc_in.ah = ah;
    pc_in.al = al;
    pc_int10();
}

int read_key() {
    pc_in.ah = 0x06;
    pc_in.dl = 0xFF;
    pc_int21(nullptr);
    return pc_out.al;
}

void title_screen_that_waits() {
    bios(0x00, mode_to_measure);
    pc_in.bh = 0;
    pc_in.bl = 15;
    for (const char* c = "Waiting for a key"; *c != '\0'; ++c) {
        bios(0x0E, static_cast<uint8_t>(*c));
    }
    const uint32_t start = pc_read_tick_count();
    const double cpu_start = process_cpu_seconds();
    const auto wall_start = std::chrono::steady_clock::now();
    uint32_t phase = 99;
    while (pc_read_tick_count() - start < idle_ticks) {
        if (read_key() == 27) {
            break;
        }
        const uint32_t blink = pc_read_tick_count() & 4;
        if (blink != phase) {
            phase = blink;
            pc_in.dh = 2;
            pc_in.dl = 0;
            bios(0x02, 0);
            bios(0x0E, blink != 0 ? '*' : ' ');
        }
    }
    cpu_seconds = process_cpu_seconds() - cpu_start;
    wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
}

}  // namespace

int main(int argc, char** argv) {
    XvfbDisplay display;
    std::string error;
    if (!display.start(1920, 1080, error)) {
        std::fprintf(stderr, "window_idle_cpu: %s\n", error.c_str());
        return 1;
    }
    std::vector<char*> args(argv, argv + argc);
    for (const uint8_t mode : {uint8_t{3}, uint8_t{0x10}}) {
        mode_to_measure = mode;
        run_window(static_cast<int>(args.size()), args.data(), title_screen_that_waits);
        std::printf("mode %02Xh: %.2f%% of one core while waiting (%.2f s CPU in %.1f s)\n", mode,
                    100.0 * cpu_seconds / wall_seconds, cpu_seconds, wall_seconds);
    }
    return 0;
}
