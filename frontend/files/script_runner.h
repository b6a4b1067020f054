// The script runner, the emulated PC's host for a key script (the headless
// front end's run, the page's replay of its record): it plays a parsed key
// script to the program, keeps the program's clock and logs the speaker.
//
// The clock (frontcore::ProgramClock) moves by the costs of the program's
// calls; with `clock live` its idle jumps are on too, as in a window, and
// the `at` lines of a recording apply at the call of their time: a key or
// the pointer's events at that keyboard read, a jump of the clock at the start of that call, and
// `closed` at that call, where the lines after it are settled at once (a
// snap there shows the window's last screen). A time that no call has
// means that the program went another way than the recorded one: the
// runner says so once, and goes on as well as it can.
//
// Everything happens at the program's own calls. At a keyboard read the
// runner first settles the events that stand before the next key: a `snap`
// writes its files, an `end` stops the run, a `wait` that has not yet lasted
// its ticks makes this read return no key. A wait counts whole ticks of the
// tick count from the tick in which the runner reached it, that is the one
// in which the key before it was handed out, as a recording counts them. Then it hands
// out the next key, or stops the run when the script is used up. So a snap
// fires at the first read after every earlier key was taken, and the run
// stops at the first read after the last line. A pointer event takes a
// keyboard read of its own, as a key does (a recording's pointer lines of
// one time share it): the mouse driver gets it there and the read finds no
// key, so that the program looks at the mouse next.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/core/program_clock.h"
#include "frontend/files/output_file.h"
#include "frontend/files/script.h"
#include "frontend/files/virtual_clock.h"
#include "platform/emu/machine.h"

namespace pcfiles {

// Exit status of a run.
constexpr int exit_ok = 0;
constexpr int exit_bad_input = 2;    // bad command line, script or snapshot folder
constexpr int exit_clock_limit = 3;  // the virtual clock passed --max-ticks

struct RunnerSettings {
    std::string program_name = "program";  // for messages
    std::string script_name = "script";    // for messages about its lines
    std::string snap_dir = ".";
    uint32_t start_ticks = 0;  // the BIOS tick count at the start
    uint64_t max_ticks = 5000000;
    OutputFile* sound_log = nullptr;  // no log when null
};

class ScriptRunner : public emu::Host {
public:
    // Plays events (key events one code each, as a fuzzer makes them).
    ScriptRunner(std::vector<ScriptEvent> events, RunnerSettings settings);
    // Plays a parsed script.
    ScriptRunner(ParsedScript script, RunnerSettings settings);

    double elapsed_ticks() override;
    int next_key() override;
    void speaker_changed(double freq_hz) override;
    // With `clock live` the clock takes the hint as a window's does; a
    // script's own clock ignores it.
    void idle_hinted(uint16_t ticks) override { clock_.hint_idle(ticks); }

    const frontcore::ProgramClock& clock() const { return clock_; }

    // For a host that goes on live where the script ends: settles what is
    // due at the start of the program's next call (a jump of the clock, the
    // recorded window's close and, at a keyboard read, the lines before the
    // next key) and tells whether the run would stop there because the
    // script is used up. The call itself then finds nothing more to settle.
    bool ends_at_call(bool keyboard_read);
    // No key is half handed out (the second code of an extended key, the
    // rest of a type line): a live host taking over now loses none.
    bool between_keys() const { return pending_count_ == 0 && within_keys_ == 0; }
    // The script's line of the first event not yet played, 0 when all were.
    int next_line() const { return position_ < events_.size() ? events_[position_].line : 0; }
    // The program made no call at a time the recording names: it went
    // another way than the recorded one.
    bool missed() const { return missed_; }

    // What a program that ended by itself left of the script: the line of
    // the first event not played, and of the first snap not taken, with its
    // name (lines 0 when none). Lines after an `end` do not count; a run
    // that the runner stopped left nothing.
    struct Unplayed {
        int line = 0;
        int snap_line = 0;
        std::string snap_name;
    };
    Unplayed unplayed() const;
    // False once a line of the sound log could not be written; the log
    // stops there, whole lines only.
    bool sound_log_written() const { return sound_log_ok_; }

private:
    // What stands at the current position once the events before the next
    // key are settled.
    enum class Settled { key, pointer, hold, script_done, snapshot_failed };

    // Stops the run with exit_clock_limit once the clock has passed
    // max_ticks.
    void check_clock_limit();
    // Hands the pointer event at the current position to the mouse driver,
    // with the timed ones of the same time after it.
    void give_pointer();
    // Applies the `clock` and `closed` lines due at the call starting now;
    // after a `closed`, what the lines after it settle to (key otherwise).
    Settled start_call();
    // The program made no call at the time of the event at the current
    // position (what happened there): said once.
    void note_missed(const ScriptEvent& event, const char* what);
    // Ends the run at once as what settle_events_before_key found says.
    void stop_when_settled(Settled settled);
    // Moves to the next event, noting when it was reached: for the event
    // after a key, the moment the key was taken.
    void next_event(uint64_t reached_at);
    // Settles the snap, end and wait events at the current position.
    Settled settle_events_before_key();
    [[noreturn]] void stop_at_clock_limit();

    std::vector<ScriptEvent> events_;
    std::vector<uint8_t> codes_;  // of the keys events
    std::vector<std::string> snap_names_;
    RunnerSettings settings_;
    frontcore::ProgramClock clock_;
    bool missed_ = false;          // the program missed a time of the recording
    size_t position_ = 0;          // index of the next event
    uint32_t within_keys_ = 0;     // codes of a keys event at position_ already handed out
    uint32_t pending_first_ = 0;   // the codes after a timed key's first, in codes_
    uint32_t pending_count_ = 0;   // still to hand out
    uint64_t reached_at_ = 0;      // clock units when position_ was reached
    uint64_t hold_until_ = 0;      // the end of the wait holding the next key back, if any
    double speaker_hz_ = 0;        // what the log last said the speaker does
    std::string failure_;          // why a snapshot could not be written
    bool runner_stopped_ = false;  // the runner ended the run, not the program
    bool sound_log_ok_ = true;
};

}  // namespace pcfiles
