/*
 * Runs one key stream through a program on the emulated PC and reports a finding, empty after a
 * good end, with figures of the run. run_key_stream resets all state, then installs a
 * WatchedRunner both as the machine's host and as the seam listener. The watch measures each
 * stretch between keyboard reads in ticks and in seam calls, and stops the program once either
 * limit is passed. Machine, toolkit and listener are global, so runs must follow one another and
 * never overlap.
 */
#include "tests/fuzz/program_run.h"

#include <algorithm>

#include "frontend/files/script_runner.h"
#include "platform/emu/machine.h"
#include "platform/pc.h"
#include "tests/fuzz/seam_counter.h"
#include "toolkit/state.h"

namespace fuzz {

namespace {

using frontcore::ProgramClock;

// The stop code of a run that the watch ended.
constexpr int stopped_by_watch = 99;

// The headless runner with a watch on every stretch between two keyboard
// reads. It counts seam calls and reads the runner's clock, so the watch
// is as deterministic as the run itself.
class WatchedRunner : public emu::Host, public SeamListener {
public:
    WatchedRunner(std::vector<pcfiles::ScriptEvent> events, pcfiles::RunnerSettings settings,
                  StretchLimits limits)
        : runner_(std::move(events), std::move(settings)), limits_(limits)
    {}

    double elapsed_ticks() override
    {
        // The runner is asked first, so the check sees the clock as this read leaves it.
        const double ticks = runner_.elapsed_ticks();
        check_stretch();
        return ticks;
    }

    int next_key() override
    {
        // The old stretch is closed before the runner answers, so time that passes during the poll
        // counts to the new one. A poll that finds no key ends a stretch too.
        end_stretch();
        return runner_.next_key();
    }

    void speaker_changed(double freq_hz) override { runner_.speaker_changed(freq_hz); }

    void seam_called() override
    {
        // Counted before the check, so a limit of 50000 is reported at call 50001.
        ++stretch_calls_;
        check_stretch();
    }

    const std::string& finding() const { return finding_; }

    RunFigures figures() const
    {
        RunFigures f = figures_;
        f.runs = 1;
        f.ticks = runner_.clock().now() / ProgramClock::units_per_tick;
        // The program may end in the middle of a stretch, so the open one is compared here as
        // well.
        f.longest_stretch_ticks = std::max(f.longest_stretch_ticks, stretch_ticks());
        f.longest_stretch_calls = std::max(f.longest_stretch_calls, stretch_calls_);
        return f;
    }

private:
    uint64_t stretch_ticks() const
    {
        // Whole ticks, rounded down: a stretch of 1000 and a half ticks is still within a limit of
        // 1000.
        return (runner_.clock().now() - stretch_start_) / ProgramClock::units_per_tick;
    }

    void end_stretch()
    {
        figures_.longest_stretch_ticks = std::max(figures_.longest_stretch_ticks, stretch_ticks());
        figures_.longest_stretch_calls = std::max(figures_.longest_stretch_calls, stretch_calls_);
        ++figures_.key_reads;
        stretch_start_ = runner_.clock().now();
        stretch_calls_ = 0;
    }

    void check_stretch()
    {
        if (stretch_ticks() > limits_.ticks) {
            stop("the program read no key for " + std::to_string(stretch_ticks()) + " ticks (limit " +
                 std::to_string(limits_.ticks) + ")");
        }
        if (stretch_calls_ > limits_.seam_calls) {
            stop("the program made " + std::to_string(stretch_calls_) +
                 " seam calls without reading a key (limit " + std::to_string(limits_.seam_calls) + ")");
        }
    }

    [[noreturn]] void stop(std::string why)
    {
        // The text has to be stored first, since stop_program does not come back.
        finding_ = std::move(why);
        emu::stop_program(stopped_by_watch);
    }

    pcfiles::ScriptRunner runner_;
    StretchLimits limits_;
    RunFigures figures_;
    uint64_t stretch_start_ = 0;  // clock units at the last keyboard read
    uint64_t stretch_calls_ = 0;
    std::string finding_;
};

// A clock limit that only a stretch the watch missed could reach: every
// wait, and for each event a whole stretch and a key.
uint64_t clock_limit(const std::vector<pcfiles::ScriptEvent>& events, const StretchLimits& limits)
{
    uint64_t ticks = 1;
    for (const pcfiles::ScriptEvent& event : events) {
        // With a limit of 1000, two waits of 100 give 1 + 1101 + 1101 + 1000 = 3203 ticks; the
        // last 1000 are for the stretch after the final event.
        ticks += event.ticks + limits.ticks + 1;
    }
    return ticks + limits.ticks;
}

std::string describe_end(const emu::RunResult& result)
{
    switch (result.reason) {
    case emu::EndReason::program_ended:
        return result.code == 0 ? "" : "the program ended with code " + std::to_string(result.code);
    case emu::EndReason::returned: return "";
    case emu::EndReason::stopped:
        // The runner's normal stop, as when the stream is used up, is a good end.
        if (result.code == pcfiles::exit_ok) {
            return "";
        }
        if (result.code == pcfiles::exit_clock_limit) {
            return "the virtual clock passed the limit of the whole stream";
        }
        return "the runner stopped the program with status " + std::to_string(result.code);
    }
    return "";
}

}  // namespace

void RunFigures::add(const RunFigures& other)
{
    // Totals are summed, but the longest stretches are maxima: adding those would describe a
    // stretch that no run had.
    runs += other.runs;
    key_reads += other.key_reads;
    ticks += other.ticks;
    longest_stretch_ticks = std::max(longest_stretch_ticks, other.longest_stretch_ticks);
    longest_stretch_calls = std::max(longest_stretch_calls, other.longest_stretch_calls);
}

void reset_machine_and_toolkit()
{
    emu::machine().set_host(nullptr);
    emu::machine().reset();
    pc_in = PcRegisters{};
    pc_out = PcAnswer{};
    toolkit = ToolkitState{};
}

void reset_program_state(const ProgramUnderTest& program)
{
    // The buffer the last run loaded into is zero at program start.
    if (toolkit.program != nullptr) {
        // Has to happen before the toolkit is reset, because the buffer is found through
        // toolkit.program. Before the first run there may be no program and nothing to clear.
        std::fill_n(toolkit.program->sprite_buffer, toolkit.program->sprite_length, uint8_t{0});
    }
    reset_machine_and_toolkit();
    program.reset_game();
}

RunOutcome run_key_stream(const ProgramUnderTest& program, std::vector<pcfiles::ScriptEvent> events,
                          const RunOptions& options)
{
    reset_program_state(program);
    emu::Machine& machine = emu::machine();
    // A second reset, now to the start time asked for; the one above takes no time.
    machine.reset(options.start_ticks);
    machine.set_file_search_dirs({options.sprite_dir});

    pcfiles::RunnerSettings settings;
    settings.program_name = program.name;
    settings.start_ticks = options.start_ticks;
    // Worked out before the next statement moves the events away.
    settings.max_ticks = clock_limit(events, options.limits);
    WatchedRunner runner(std::move(events), std::move(settings), options.limits);
    machine.set_host(&runner);
    set_seam_listener(&runner);
    const emu::RunResult result = emu::run_program(program.run);
    // Listener and host both hold the address of the local runner, so they are taken back before
    // it goes out of scope.
    set_seam_listener(nullptr);
    machine.set_host(nullptr);

    RunOutcome outcome;
    // The watch's own text comes first: its stop also ends the run with status 99, which
    // describe_end would report only as a number.
    outcome.finding = runner.finding().empty() ? describe_end(result) : runner.finding();
    outcome.figures = runner.figures();
    return outcome;
}

std::string default_sprite_dir()
{
    return PCGAMES_SPRITE_DIR;
}

}  // namespace fuzz
