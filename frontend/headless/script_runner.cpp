/*
 * Plays a list of script events to the running program, whose own tick and keyboard reads drive
 * it. Reads add fixed costs to the virtual clock, and a keyboard read first settles events that
 * hand out nothing, such as finished waits and snapshots, before it returns a code or -1.
 * position_ marks the event in progress, and reached_at_ the clock time from which a wait there
 * counts. The run ends through emu::stop_program when the script is done, a snapshot fails or the
 * clock limit is passed.
 */
#include "frontend/headless/script_runner.h"

#include <cstdio>
#include <utility>

#include "frontend/headless/snapshot.h"

namespace headless {

namespace {

// What the hand does with the pointer, told to the mouse driver.
void apply_pointer_event(const ScriptEvent& event)
{
    // The move goes first so that a button acts at the event's own position. A click is pressed
    // and released within one keyboard read.
    emu::Machine& machine = emu::machine();
    machine.pointer_moved(event.x, event.y);
    if (event.kind == EventKind::press || event.kind == EventKind::click) {
        machine.pointer_pressed(event.code);
    }
    if (event.kind == EventKind::release || event.kind == EventKind::click) {
        machine.pointer_released(event.code);
    }
}

}  // namespace

// codes_ and snap_names_ stay empty here, so a snap event given this way stops the run with "a
// snapshot without a name".
ScriptRunner::ScriptRunner(std::vector<ScriptEvent> events, RunnerSettings settings)
    : events_(std::move(events)), settings_(std::move(settings))
{}

ScriptRunner::ScriptRunner(ParsedScript script, RunnerSettings settings)
    : events_(std::move(script.events)), codes_(std::move(script.codes)),
      snap_names_(std::move(script.snap_names)), settings_(std::move(settings))
{}

double ScriptRunner::elapsed_ticks()
{
    // Charged before the clock is read, so a loop that only polls the tick count still sees time
    // move: from 0, the first call returns 0.0625.
    spend(VirtualClock::tick_read_cost);
    return clock_.elapsed_ticks();
}

int ScriptRunner::next_key()
{
    // No object with a destructor may be alive here when stop_program leaves
    // this frame.
    switch (settle_events_before_key()) {
    case Settled::hold: spend(VirtualClock::idle_key_read_cost); return -1;
    case Settled::script_done: runner_stopped_ = true; emu::stop_program(exit_ok);
    case Settled::snapshot_failed:
        runner_stopped_ = true;
        std::fprintf(stderr, "%s: %s\n", settings_.program_name.c_str(), failure_.c_str());
        emu::stop_program(exit_bad_input);
    case Settled::pointer: {
        const uint64_t taken_at = clock_.now();
        apply_pointer_event(events_[position_]);
        spend(VirtualClock::key_read_cost);
        next_event(taken_at);
        return -1;
    }
    case Settled::key: break;
    }
    const ScriptEvent& event = events_[position_];
    uint8_t code = event.code;
    bool event_done = true;
    if (event.kind == EventKind::keys) {
        // With first 10 and count 3, three reads hand out codes_[10], codes_[11] and codes_[12],
        // and only the last finishes the event.
        code = codes_[event.first + within_keys_];
        event_done = ++within_keys_ == event.count;
    }
    // The time is noted before the read is paid for, so a wait that follows counts from the moment
    // the key was taken. position_ moves on only after spend, so a stop at the clock limit still
    // names this event's line.
    const uint64_t taken_at = clock_.now();
    spend(VirtualClock::key_read_cost);
    if (event_done) {
        within_keys_ = 0;
        next_event(taken_at);
    }
    return code;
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
    std::string line = format_tick_count(settings_.start_ticks, clock_.now());
    if (freq_hz > 0) {
        char pitch[32];
        std::snprintf(pitch, sizeof pitch, " on %.1f\n", freq_hz);
        line += pitch;
    } else {
        line += " off\n";
    }
    // After one failed write the flag stays false and later tone changes are no longer logged.
    sound_log_ok_ = settings_.sound_log->write(line);
}

void ScriptRunner::spend(uint64_t units)
{
    clock_.advance(units);
    // The limit itself is still allowed: with max_ticks 10 the run goes on at 10240 units and
    // stops at 10241.
    if (clock_.now() > settings_.max_ticks * VirtualClock::units_per_tick) {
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
    while (position_ < events_.size()) {
        const ScriptEvent& event = events_[position_];
        switch (event.kind) {
        case EventKind::key: return Settled::key;
        case EventKind::move:
        case EventKind::press:
        case EventKind::release:
        case EventKind::click: return Settled::pointer;
        case EventKind::keys:
            if (event.count > 0) {
                return Settled::key;
            }
            break;
        case EventKind::end: return Settled::script_done;
        // Reached at 1500 units, in tick 1, a wait of 2 is over at tick 3, which is 3072 units:
        // 1572 units later, not 2048.
        case EventKind::wait:
            // Whole ticks of the tick count, as the program sees them and
            // as a recording counts them.
            if (clock_.now() / VirtualClock::units_per_tick <
                reached_at_ / VirtualClock::units_per_tick + event.ticks) {
                return Settled::hold;
            }
            break;
        case EventKind::snap:
            failure_ = event.name < snap_names_.size()
                           ? write_snapshot(emu::machine(), settings_.snap_dir, snap_names_[event.name])
                           : "a snapshot without a name";
            if (!failure_.empty()) {
                return Settled::snapshot_failed;
            }
            break;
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
    // Set before stopping, so that unplayed() reports nothing left over when the runner itself
    // ended the run.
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

}  // namespace headless
