// Runs one of the programs in-process on the emulated PC from a key stream,
// as the headless runner does, and watches it: every stretch between two
// keyboard reads is measured in virtual ticks and in calls through the
// platform seam, and one that outlasts the program's longest legitimate busy
// stretch is a finding, as is any crash or sanitizer report.
//
// The games and the toolkit keep their state in fixed globals, so each run
// starts from reset_program_state(): the machine, the register blocks, the
// toolkit, the game and the sprite buffer as at program start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/files/script.h"

namespace fuzz {

// The longest a program may go without reading the keyboard: generous
// multiples of the longest stretches measured (docs/testing.md).
struct StretchLimits {
    uint64_t ticks = 1000;          // virtual ticks
    uint64_t seam_calls = 1000000;  // calls through the platform seam
};

struct ProgramUnderTest {
    const char* name;      // "lorim"; its sprite file is NAME.spr
    void (*run)();         // the program's entry: notice, title, games, closing screens
    void (*reset_game)();  // game = Game{}
    // Key sequences the program acts on, for generated streams and the
    // libFuzzer dictionary.
    std::vector<std::string> keys;
    // The waits of one stream add up to at most this many ticks, which
    // bounds how long an input runs (auto-play moves on at every idle poll).
    uint32_t stream_wait_ticks = 20000;
    StretchLimits limits;
};

struct RunOptions {
    StretchLimits limits;
    uint32_t start_ticks = 0;
    std::string sprite_dir;  // searched after the current directory
};

// What one run saw, and what a set of runs saw in all.
struct RunFigures {
    uint64_t runs = 0;
    uint64_t key_reads = 0;
    uint64_t ticks = 0;  // virtual ticks that passed
    uint64_t longest_stretch_ticks = 0;
    uint64_t longest_stretch_calls = 0;

    void add(const RunFigures& other);
};

struct RunOutcome {
    std::string finding;  // empty when the run ended well
    RunFigures figures;
};

// The machine at power-on with no host, the register blocks and the
// toolkit's state as at program start.
void reset_machine_and_toolkit();
// All that, the game's state and the sprite buffer of the last run.
void reset_program_state(const ProgramUnderTest& program);

// Resets, then runs the program until it ends by itself or the stream is
// used up. A stream whose keys are all taken ends the run well.
RunOutcome run_key_stream(const ProgramUnderTest& program, std::vector<pcfiles::ScriptEvent> events,
                          const RunOptions& options);

// The program the fuzz target of this binary runs (defined once per target).
const ProgramUnderTest& program_under_test();
// Where this binary's program finds its sprite file (set by the build).
std::string default_sprite_dir();

}  // namespace fuzz
