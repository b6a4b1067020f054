#include "frontend/core/idle_policy.h"

namespace frontcore {

Idle IdlePolicy::after_tick_read(double ticks)
{
    const auto tick = static_cast<long long>(ticks);
    if (tick != last_read_tick_) {
        last_read_tick_ = tick;
        same_tick_reads_ = 0;
        return Idle{};
    }
    if (++same_tick_reads_ < busy_wait_reads) {
        return Idle{};
    }
    return Idle{true, static_cast<double>(tick + 1)};
}

Idle IdlePolicy::after_empty_key_poll(double ticks)
{
    const auto tick = static_cast<long long>(ticks);
    if (tick != last_empty_poll_tick_) {
        last_empty_poll_tick_ = tick;
        return Idle{};
    }
    // Unless a key ends it, the sleep ends in the next tick, and this poll
    // is that tick's empty poll: the next one sleeps again.
    last_empty_poll_tick_ = tick + 1;
    return Idle{true, static_cast<double>(tick + 1)};
}

}  // namespace frontcore
