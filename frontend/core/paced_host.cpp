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
        ticks = ticks_.ticks();
    }
    return ticks;
}

namespace {

// More than a program that looks at the keyboard at all leaves waiting;
// past it the oldest goes to the driver at once, so that its buttons stay
// as the hand holds them.
constexpr size_t pointer_queue_limit = 64;

}  // namespace

void PacedHost::queue_pointer(const PointerEvent& event)
{
    if (event.action == PointerAction::move && !pointer_.empty() &&
        pointer_.back().action == PointerAction::move) {
        pointer_.back() = event;
        return;
    }
    if (pointer_.size() == pointer_queue_limit) {
        hand_over(pointer_.front());
        pointer_.pop_front();
    }
    pointer_.push_back(event);
}

void PacedHost::hand_over(const PointerEvent& event)
{
    emu::Machine& machine = emu::machine();
    machine.pointer_moved(event.x, event.y);
    if (event.action == PointerAction::press) {
        machine.pointer_pressed(event.button);
    } else if (event.action == PointerAction::release) {
        machine.pointer_released(event.button);
    }
    pointer_taken(ticks_.ticks(), event);
}

int PacedHost::next_key()
{
    serve();
    policy_.on_key_poll();
    PcKey starting;
    const bool between_halves = keys_.has_code() && !keys_.next_key_starts(starting);
    if (!pointer_.empty() && !between_halves) {
        const PointerEvent event = pointer_.front();
        pointer_.pop_front();
        hand_over(event);
        return -1;
    }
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
    if (keys_.next_key_starts(key)) {
        key_taken(ticks_.ticks(), key);
    }
    return keys_.next_code();
}

void PacedHost::idle(const Idle& wait)
{
    while (IdlePolicy::still_sleeping(wait, ticks_.ticks(), keys_.has_code() || !pointer_.empty())) {
        clock_.sleep_ms(std::min(ticks_.ms_until(wait.until_ticks), ms_until_service()));
        serve();
    }
}

void PacedHost::speaker_changed(double freq_hz)
{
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
