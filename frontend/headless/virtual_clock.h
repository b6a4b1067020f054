// The headless runner's virtual clock. Time moves only when the program
// itself reads the tick count or the keyboard, by a fixed cost per call, so
// that a run depends on nothing but the build and the script. It counts in
// integer units of 1/1024 tick, which a double holds exactly, so every run
// shows the machine the very same fractions.
//
// Costs:
//   tick-count read            1/16 tick: a busy wait_ticks(n) ends after about 16n reads
//   keyboard read, no key      1/2 tick:  a polling loop (one key read and one tick read per
//                                          pass) sees a new 4-tick blink phase every 7 passes,
//                                          and `wait 100000` takes about 180,000 passes
//   keyboard read, a key       1/16 tick: typed text arrives almost at once
#pragma once

#include <cstdint>
#include <string>

namespace headless {

class VirtualClock {
public:
    static constexpr uint64_t units_per_tick = 1024;
    static constexpr uint64_t tick_read_cost = units_per_tick / 16;
    static constexpr uint64_t idle_key_read_cost = units_per_tick / 2;
    static constexpr uint64_t key_read_cost = units_per_tick / 16;

    void advance(uint64_t units) { now_ += units; }
    // Units elapsed since the run started.
    uint64_t now() const { return now_; }
    double elapsed_ticks() const { return static_cast<double>(now_) / units_per_tick; }

private:
    uint64_t now_ = 0;
};

// The BIOS tick count, fraction included, that the machine shows after
// `elapsed` units when it started at start_ticks: it restarts from 0 at
// midnight. Written exactly in decimal, without trailing zeros ("37.25",
// "40.5", "12").
std::string format_tick_count(uint32_t start_ticks, uint64_t elapsed);

}  // namespace headless
