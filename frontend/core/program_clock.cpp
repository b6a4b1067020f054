#include "frontend/core/program_clock.h"

namespace frontcore {
namespace {

// The time a sleep of the idle policy ends at, in units; no earlier than
// now.
uint64_t sleep_end(const Idle& idle, uint64_t now)
{
    if (!idle.sleep) {
        return now;
    }
    const auto until = static_cast<uint64_t>(idle.until_ticks) * ProgramClock::units_per_tick;
    return until > now ? until : now;
}

}  // namespace

uint64_t ProgramClock::wait_end(const Idle& idle, uint64_t input_due, bool& hint_woke)
{
    const uint64_t end = sleep_end(idle, now_);
    const uint64_t hinted = hinted_until_ < input_due ? hinted_until_ : input_due;
    hinted_until_ = 0;
    hint_woke = hinted > end;
    return hint_woke ? hinted : end;
}

uint64_t ProgramClock::read_ticks()
{
    now_ += tick_read_cost;
    if (idle_jumps_) {
        bool hint_woke = false;
        now_ = wait_end(policy_.after_tick_read(ticks()), UINT64_MAX, hint_woke);
    }
    last_tick_read_ = now_;
    tick_read_ = true;
    return now_;
}

void ProgramClock::key_read()
{
    policy_.on_key_poll();
    now_ += key_read_cost;
    hinted_until_ = 0;
}

void ProgramClock::empty_key_read(uint64_t input_due)
{
    policy_.on_key_poll();
    const double poll_ticks = ticks();
    now_ += idle_key_read_cost;
    if (idle_jumps_) {
        bool hint_woke = false;
        now_ = wait_end(policy_.after_empty_key_poll(poll_ticks), input_due, hint_woke);
        if (hint_woke) {
            // As after a sleep of the policy's own: the poll woke in a later
            // tick, and is that tick's empty poll.
            policy_.empty_poll_woke_in(ticks());
        }
    }
}

void ProgramClock::hint_idle(uint16_t ticks)
{
    if (idle_jumps_ && tick_read_) {
        hinted_until_ = tick_start(last_tick_read_) + uint64_t{ticks} * units_per_tick;
    }
}

uint64_t ProgramClock::after_empty_key_read() const
{
    ProgramClock after = *this;
    after.empty_key_read();
    return after.now_;
}

void ProgramClock::jump_to(uint64_t units)
{
    if (units > now_) {
        now_ = units;
    }
}

}  // namespace frontcore
