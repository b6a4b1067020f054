/*
 * Measures ticks as the clock's reading less a start moment and the finished pauses, so nothing
 * has to be updated as time passes.
 */
#include "frontend/core/tick_clock.h"

#include <cmath>

#include "platform/emu/machine.h"

namespace frontcore {
namespace {

constexpr double ms_per_tick = emu::seconds_per_tick * 1000.0;

}  // namespace

void TickClock::start(double from_ticks)
{
    // Set back by the ticks already counted, so that ticks() begins at from_ticks.
    start_ms_ = clock_.now_ms() - from_ticks * ms_per_tick;
    paused_total_ms_ = 0;
    paused_ = false;
}

double TickClock::running_ms()
{
    const double now = paused_ ? pause_began_ms_ : clock_.now_ms();
    return now - start_ms_ - paused_total_ms_;
}

double TickClock::ticks()
{
    return running_ms() / ms_per_tick;
}

void TickClock::pause()
{
    // A second pause() keeps the first one's beginning.
    if (!paused_) {
        pause_began_ms_ = clock_.now_ms();
        paused_ = true;
    }
}

void TickClock::resume()
{
    if (paused_) {
        paused_total_ms_ += clock_.now_ms() - pause_began_ms_;
        paused_ = false;
    }
}

uint32_t TickClock::ms_until(double target_ticks)
{
    if (paused_) {
        return never;
    }
    const double left = std::ceil(target_ticks * ms_per_tick - running_ms());
    if (left <= 0) {
        return 0;
    }
    // Held one below never, so that a very long wait is not taken for a paused clock.
    return left < static_cast<double>(never) ? static_cast<uint32_t>(left) : never - 1;
}

}  // namespace frontcore
