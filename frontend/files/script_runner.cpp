/*
 * Plays a list of script events to the running program as it reads the tick count or the keyboard.
 * Both reads begin with start_call, which applies the clock jumps and the close already due; a
 * keyboard read then lets settle_events_before_key walk on to the next event that needs an answer.
 * The walk ends in a Settled value, which stop_when_settled turns into the end of the run or lets
 * pass. position_ and reached_at_ change together in next_event, since a wait is measured from the
 * moment it was reached.
 */
#include "frontend/files/script_runner.h"

#include <cstdio>
#include <utility>

#include "frontend/core/pointer_input.h"
#include "frontend/files/snapshot.h"

namespace pcfiles {

namespace {

bool is_pointer(const ScriptEvent& event)
{
    switch (event.kind) {
    case EventKind::move:
    case EventKind::press:
    case EventKind::release:
    case EventKind::click: return true;
    default: return false;
    }
}

// What the hand does with the pointer, told to the mouse driver.
void apply_pointer_event(const ScriptEvent& event)
{
    using frontcore::PointerAction;
    // A release goes to the driver as two events, a move to its position and then the release; a
    // click as a press and a release at one position; a move or a press as one event.
    frontcore::PointerEvent pointer{PointerAction::move, event.code, event.x, event.y};
    if (event.kind == EventKind::press || event.kind == EventKind::click) {
        pointer.action = PointerAction::press;
    }
    frontcore::hand_to_driver(pointer);
    if (event.kind == EventKind::click) {
        pointer.action = PointerAction::release;
        frontcore::hand_to_driver(pointer);
    }
    if (event.kind == EventKind::release) {
        pointer.action = PointerAction::release;
        frontcore::hand_to_driver(pointer);
    }
}

}  // namespace

// codes_ and snap_names_ stay empty here, so the caller must pass no keys event that has codes,
// and a snap would end the run as a snapshot without a name.
ScriptRunner::ScriptRunner(std::vector<ScriptEvent> events, RunnerSettings settings)
    : events_(std::move(events)), settings_(std::move(settings)), clock_(false)
{}

ScriptRunner::ScriptRunner(ParsedScript script, RunnerSettings settings)
    : events_(std::move(script.events)), codes_(std::move(script.codes)),
      snap_names_(std::move(script.snap_names)), settings_(std::move(settings)), clock_(script.live_clock)
{}

double ScriptRunner::elapsed_ticks()
{
    stop_when_settled(start_call());
    clock_.read_ticks();
    check_clock_limit();
    return clock_.ticks();
}

int ScriptRunner::next_key()
{
    // No object with a destructor may be alive here when stop_program leaves
    // this frame.
    stop_when_settled(start_call());
    const Settled settled = settle_events_before_key();
    if (settled == Settled::hold) {
        // hold_until_ is the end of a wait, or UINT64_MAX when a timed line rather than a wait
        // holds the next key back.
        clock_.empty_key_read(hold_until_);
        check_clock_limit();
        return -1;
    }
    if (settled == Settled::pointer) {
        give_pointer();
        clock_.key_read();
        check_clock_limit();
        return -1;
    }
    stop_when_settled(settled);
    // Noted before key_read moves the clock, so that a wait after this key counts from the tick in
    // which the key was handed out.
    const uint64_t taken_at = clock_.now();
    uint8_t code = 0;
    if (pending_count_ > 0) {
        code = codes_[pending_first_++];
        --pending_count_;
    } else {
        const ScriptEvent& event = events_[position_];
        code = event.code;
        bool event_done = true;
        if (event.kind == EventKind::keys && event.timed) {
            // The key's other codes follow at the next reads, as a PC's
            // buffer hands them out, whatever the lines after it say.
            code = codes_[event.first];
            pending_first_ = event.first + 1;
            pending_count_ = event.count - 1;
        } else if (event.kind == EventKind::keys) {
            // An untimed keys event stays at position_ until its last code: with a count of 2, the
            // first read makes within_keys_ 1 and stays, the second makes it 2, and the block
            // below resets it and moves on.
            code = codes_[event.first + within_keys_];
            event_done = ++within_keys_ == event.count;
        }
        if (event_done) {
            within_keys_ = 0;
            next_event(taken_at);
        }
    }
    clock_.key_read();
    check_clock_limit();
    return code;
}

// key, pointer and hold let the call go on. For the others runner_stopped_ must be set before
// stop_program, which does not come back here; unplayed reads it and then reports nothing left
// over.
void ScriptRunner::stop_when_settled(Settled settled)
{
    switch (settled) {
    case Settled::key:
    case Settled::pointer:
    case Settled::hold: return;
    case Settled::script_done: runner_stopped_ = true; emu::stop_program(exit_ok);
    case Settled::snapshot_failed:
        runner_stopped_ = true;
        std::fprintf(stderr, "%s: %s\n", settings_.program_name.c_str(), failure_.c_str());
        emu::stop_program(exit_bad_input);
    }
}

void ScriptRunner::give_pointer()
{
    const uint64_t taken_at = clock_.now();
    const ScriptEvent& first = events_[position_];
    apply_pointer_event(first);
    next_event(taken_at);
    // A recording's pointer lines of one time came at one read.
    while (first.timed && position_ < events_.size() && is_pointer(events_[position_]) &&
           events_[position_].timed && events_[position_].at == first.at) {
        apply_pointer_event(events_[position_]);
        next_event(taken_at);
    }
}

// Runs the same steps as a real call but leaves the stopping for a used-up script to the caller. A
// snapshot that fails gives false; the position stays on its line, so next_key tries it again and
// ends the run with the message.
bool ScriptRunner::ends_at_call(bool keyboard_read)
{
    Settled settled = start_call();
    if (keyboard_read && settled != Settled::script_done) {
        settled = settle_events_before_key();
    }
    return settled == Settled::script_done;
}

// A result of key means that nothing here stops the call, not that a key is due. After a jump the
// next event is compared with the new time, so if the jump leaves the clock at 5000, a clock line
// at 5000 applies in the same call.
ScriptRunner::Settled ScriptRunner::start_call()
{
    while (position_ < events_.size()) {
        const ScriptEvent& event = events_[position_];
        if ((event.kind != EventKind::clock && event.kind != EventKind::closed) || event.at > clock_.now()) {
            return Settled::key;
        }
        if (event.at < clock_.now()) {
            note_missed(event, event.kind == EventKind::clock ? "its clock jumped" : "its window closed");
        }
        if (event.kind == EventKind::clock) {
            clock_.jump_to(event.to);
            check_clock_limit();
            next_event(clock_.now());
            continue;
        }
        // The window's program ended here, before it read any code still
        // due: what follows (a snap of its last screen) is settled at this
        // very call.
        pending_count_ = 0;
        next_event(clock_.now());
        return settle_events_before_key();
    }
    return Settled::key;
}

void ScriptRunner::note_missed(const ScriptEvent& event, const char* what)
{
    if (missed_) {
        return;
    }
    missed_ = true;
    std::fprintf(stderr,
                 "%s:%d: the recorded program made a call at %llu, where %s; this one made none then, and "
                 "the replay goes another way from here\n",
                 settings_.script_name.c_str(), event.line, static_cast<unsigned long long>(event.at), what);
}

void ScriptRunner::speaker_changed(double freq_hz)
{
    if (freq_hz == speaker_hz_) {
        return;
    }
    speaker_hz_ = freq_hz;
    if (!settings_.sound_log || !sound_log_ok_) {
        return;
    }
    // With start_ticks 37 and 256 clock units elapsed, a 440 Hz tone gives the line "37.25 on
    // 440.0".
    std::string line = format_tick_count(settings_.start_ticks, clock_.now());
    if (freq_hz > 0) {
        char pitch[32];
        std::snprintf(pitch, sizeof pitch, " on %.1f\n", freq_hz);
        line += pitch;
    } else {
        line += " off\n";
    }
    sound_log_ok_ = settings_.sound_log->write(line);
}

void ScriptRunner::check_clock_limit()
{
    // A clock exactly at the limit may go on. The product has to fit in 64 bits, so max_ticks must
    // stay below 2 to the 54th.
    if (clock_.now() > settings_.max_ticks * frontcore::ProgramClock::units_per_tick) {
        stop_at_clock_limit();
    }
}

void ScriptRunner::next_event(uint64_t reached_at)
{
    ++position_;
    reached_at_ = reached_at;
}

ScriptRunner::Settled ScriptRunner::settle_events_before_key()
{
    constexpr uint64_t units_per_tick = frontcore::ProgramClock::units_per_tick;
    hold_until_ = UINT64_MAX;
    // Codes left over from a timed key go out before any later line is looked at, so a snap after
    // it waits until they are read.
    if (pending_count_ > 0) {
        return Settled::key;
    }
    while (position_ < events_.size()) {
        const ScriptEvent& event = events_[position_];
        switch (event.kind) {
        case EventKind::key:
        case EventKind::keys:
        case EventKind::move:
        case EventKind::press:
        case EventKind::release:
        case EventKind::click:
            if (event.kind == EventKind::keys && event.count == 0) {
                break;
            }
            if (event.timed && event.at > clock_.now()) {
                return Settled::hold;
            }
            if (event.timed && event.at < clock_.now()) {
                note_missed(event, is_pointer(event) ? "it took this pointer event" : "it took this key");
            }
            return is_pointer(event) ? Settled::pointer : Settled::key;
        case EventKind::end: return Settled::script_done;
        case EventKind::wait:
            // Whole ticks of the tick count, as the program sees them.
            if (clock_.now() / units_per_tick < reached_at_ / units_per_tick + event.ticks) {
                // A wait of 3 ticks reached at unit 2600, which lies in tick 2, ends at the start
                // of tick 5, unit 5120, and so lasts a little less than 3 full ticks.
                hold_until_ = (reached_at_ / units_per_tick + event.ticks) * units_per_tick;
                return Settled::hold;
            }
            break;
        case EventKind::snap:
            if (event.name < snap_names_.size()) {
                failure_ = write_snapshot(emu::machine(), settings_.snap_dir, snap_names_[event.name]);
            } else {
                failure_ = "a snapshot without a name";
            }
            if (!failure_.empty()) {
                return Settled::snapshot_failed;
            }
            break;
        case EventKind::clock:
        case EventKind::closed:
            // Due at the start of a call; not yet, or start_call had taken it.
            return Settled::hold;
        }
        next_event(clock_.now());
    }
    return Settled::script_done;
}

ScriptRunner::Unplayed ScriptRunner::unplayed() const
{
    Unplayed left;
    if (runner_stopped_) {
        return left;
    }
    for (size_t i = position_; i < events_.size() && events_[i].kind != EventKind::end; ++i) {
        const ScriptEvent& event = events_[i];
        // The first event left gives line, whatever its kind; the scan then goes on only to find
        // the first snap, and an end line cuts it off.
        if (left.line == 0) {
            left.line = event.line;
        }
        if (event.kind == EventKind::snap) {
            left.snap_line = event.line;
            left.snap_name = event.name < snap_names_.size() ? snap_names_[event.name] : "";
            break;
        }
    }
    return left;
}

void ScriptRunner::stop_at_clock_limit()
{
    runner_stopped_ = true;
    if (position_ < events_.size()) {
        std::fprintf(stderr,
                     "%s: the virtual clock passed %llu ticks (--max-ticks) with the script at line %d\n",
                     settings_.program_name.c_str(), static_cast<unsigned long long>(settings_.max_ticks),
                     events_[position_].line);
    } else {
        std::fprintf(
            stderr,
            "%s: the virtual clock passed %llu ticks (--max-ticks) after the whole script was taken\n",
            settings_.program_name.c_str(), static_cast<unsigned long long>(settings_.max_ticks));
    }
    emu::stop_program(exit_clock_limit);
}

}  // namespace pcfiles
