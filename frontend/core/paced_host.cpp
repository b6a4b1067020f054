/*
 * Paces an emulated program against real time at its own tick and keyboard reads. Each read goes
 * through begin_call, which may service the front end and pulls a lagging program clock forward;
 * the read then moves that clock and sleeps while real time is behind it. Queued keys and pointer
 * events wait until next_key hands them out. start_clock has to run first so that both clocks
 * begin together.
 */
#include "frontend/core/paced_host.h"

#include <algorithm>
#include <cmath>

namespace frontcore {

PacedHost::PacedHost(Clock& clock, bool pause_when_away)
    : clock_(clock), ticks_(clock), pause_when_away_(pause_when_away)
{}

void PacedHost::start_clock()
{
    start_clock(ProgramClock(true));
}

void PacedHost::start_clock(const ProgramClock& from)
{
    program_ = from;
    call_time_ = from.now();
    // Real time takes up the same tick as the program's clock. Started at 0 against a clock at
    // tick 50, the next tick read would sleep for about 50 ticks.
    ticks_.start(from.ticks());
}

void PacedHost::serve()
{
    service();
    last_service_ms_ = static_cast<long long>(clock_.now_ms());
}

uint64_t PacedHost::real_units()
{
    const double units = std::floor(ticks_.ticks() * ProgramClock::units_per_tick);
    return units > 0 ? static_cast<uint64_t>(units) : 0;
}

void PacedHost::begin_call(bool every_call)
{
    call_time_ = program_.now();
    // A program may read the tick count millions of times a second; its
    // input and frames are looked at once a millisecond.
    if (every_call || static_cast<long long>(clock_.now_ms()) != last_service_ms_) {
        serve();
    }
    const uint64_t real = real_units();
    // The margin is 1024 / 4 = 256 units: at call time 1000, real time 1256 is let pass and 1257
    // makes the clock jump.
    if (real > call_time_ + most_behind) {
        program_.jump_to(real);
        clock_jumped(call_time_, real);
        call_time_ = real;
    }
}

void PacedHost::sleep_until_due(uint64_t units, bool ends_on_input)
{
    // Only the start of the tick counts: 2600 units wait for tick 2 (2048 units), not for 2.54.
    const double due_ticks = static_cast<double>(tick_start(units) / ProgramClock::units_per_tick);
    while (ticks_.ticks() < due_ticks && !(ends_on_input && (keys_.has_code() || !pointer_.empty()))) {
        clock_.sleep_ms(std::min(ticks_.ms_until(due_ticks), ms_until_service()));
        serve();
    }
}

double PacedHost::elapsed_ticks()
{
    begin_call(false);
    const uint64_t shown = program_.read_ticks();
    sleep_until_due(shown, false);
    return static_cast<double>(shown) / ProgramClock::units_per_tick;
}

void PacedHost::queue_pointer(const PointerEvent& event)
{
    // Only the newest waiting event is replaced, so a move never slips past a press or release
    // queued after an earlier move.
    if (event.action == PointerAction::move && !pointer_.empty() &&
        pointer_.back().action == PointerAction::move) {
        pointer_.back() = event;
        return;
    }
    pointer_.push_back(event);
}

bool PacedHost::pointer_due()
{
    PcKey starting;
    // A waiting code that starts no key is the second half of an extended key; a -1 returned now
    // would split the pair.
    const bool between_halves = keys_.has_code() && !keys_.next_key_starts(starting);
    return !pointer_.empty() && !between_halves;
}

void PacedHost::hand_over_pointer()
{
    // With 70 waiting, 70 - 64 + 1 = 7 go now and 63 stay.
    const size_t count =
        pointer_.size() > pointer_queue_limit ? pointer_.size() - pointer_queue_limit + 1 : 1;
    for (size_t i = 0; i < count; ++i) {
        const PointerEvent event = pointer_.front();
        pointer_.pop_front();
        hand_to_driver(event);
        pointer_taken(call_time_, event);
    }
}

int PacedHost::next_key()
{
    begin_call(true);
    if (!keys_.has_code() && pointer_.empty()) {
        sleep_until_due(program_.after_empty_key_read(), true);
    }
    // The read that hands the pointer's event over finds no key, so that
    // the program looks at the mouse next; it sees something new there, as
    // at a key.
    if (pointer_due()) {
        hand_over_pointer();
        program_.key_read();
        return -1;
    }
    if (!keys_.has_code()) {
        program_.empty_key_read();
        return -1;
    }
    PcKey key;
    if (keys_.next_key_starts(key)) {
        key_taken(call_time_, key);
    }
    program_.key_read();
    return keys_.next_code();
}

void PacedHost::speaker_changed(double freq_hz)
{
    // Stored even while paused, so that update_pause can bring back the latest tone.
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
