/*
 * Answers the program's clock reads and key polls, and fits the front end's own work in between.
 * Either call lets service() run when due, asks the idle policy whether to sleep, and looks at the
 * clock or buffer again after the sleep. Focus and visibility combine into one pause, whose state
 * the tick clock holds.
 */
#include "frontend/core/paced_host.h"

#include <algorithm>

namespace frontcore {

PacedHost::PacedHost(Clock& clock, bool pause_when_away)
    : clock_(clock), ticks_(clock), pause_when_away_(pause_when_away)
{}

void PacedHost::serve()
{
    service();
    last_service_ms_ = static_cast<long long>(clock_.now_ms());
}

double PacedHost::elapsed_ticks()
{
    // A program may read the tick count millions of times a second; its
    // input and frames are looked at once a millisecond.
    if (static_cast<long long>(clock_.now_ms()) != last_service_ms_) {
        serve();
    }
    double ticks = ticks_.ticks();
    const Idle wait = policy_.after_tick_read(ticks);
    if (wait.sleep) {
        idle(wait);
        // The sleep let time pass, so the tick count is read afresh.
        ticks = ticks_.ticks();
    }
    return ticks;
}

int PacedHost::next_key()
{
    serve();
    policy_.on_key_poll();
    if (!keys_.has_code()) {
        const Idle wait = policy_.after_empty_key_poll(ticks_.ticks());
        if (wait.sleep) {
            idle(wait);
        }
    }
    if (!keys_.has_code()) {
        return -1;
    }
    PcKey key;
    // False at the second half of an extended key, so key_taken hears of each key once.
    if (keys_.next_key_starts(key)) {
        key_taken(ticks_.ticks(), key);
    }
    return keys_.next_code();
}

void PacedHost::idle(const Idle& wait)
{
    while (IdlePolicy::still_sleeping(wait, ticks_.ticks(), keys_.has_code())) {
        // While paused, ms_until gives never, so ms_until_service alone bounds the sleep and
        // serve() still runs to notice the return.
        clock_.sleep_ms(std::min(ticks_.ms_until(wait.until_ticks), ms_until_service()));
        serve();
    }
}

void PacedHost::speaker_changed(double freq_hz)
{
    // Kept even while paused, for update_pause to play on return.
    speaker_hz_ = freq_hz;
    if (!paused()) {
        play_speaker(freq_hz);
    }
}

void PacedHost::set_in_front(bool in_front)
{
    focused_ = in_front;
    shown_ = in_front;
    update_pause();
}

void PacedHost::set_focused(bool focused)
{
    focused_ = focused;
    update_pause();
}

void PacedHost::set_shown(bool shown)
{
    shown_ = shown;
    update_pause();
}

void PacedHost::update_pause()
{
    const bool pause = pause_when_away_ && !(focused_ && shown_);
    if (pause == paused()) {
        return;
    }
    if (pause) {
        ticks_.pause();
        play_speaker(0);
    } else {
        ticks_.resume();
        play_speaker(speaker_hz_);
    }
    pause_changed(pause);
}

}  // namespace frontcore
