// The emulated PC's time: BIOS ticks (18.2065 a second) of real time since
// start(), not counting the time spent paused, so that a program paused
// for a minute goes on where it stopped instead of jumping ahead.
#pragma once

#include <cstdint>

#include "frontend/core/clock.h"

namespace frontcore {

class TickClock {
public:
    // What ms_until answers while the clock stands still.
    static constexpr uint32_t never = UINT32_MAX;

    explicit TickClock(Clock& clock) : clock_(clock) {}

    // Counts from from_ticks, running.
    void start(double from_ticks = 0);
    double ticks();

    void pause();
    void resume();
    bool paused() const { return paused_; }

    // Real milliseconds until ticks() reaches target_ticks, rounded up (0
    // once it has); never while paused.
    uint32_t ms_until(double target_ticks);

private:
    double running_ms();

    Clock& clock_;
    double start_ms_ = 0;
    double paused_total_ms_ = 0;  // time spent in pauses that have ended
    double pause_began_ms_ = 0;
    bool paused_ = false;
};

}  // namespace frontcore
