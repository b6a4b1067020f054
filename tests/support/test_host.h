// The host of an in-process test: the emulated PC run by the test itself,
// with keys queued by the test (and gaps in which a poll finds none), a
// virtual clock that moves a set amount at every tick read and every idle
// poll, and a record of the speaker. Each suite sets the costs its timing
// was worked out with.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/emu/machine.h"
#include "toolkit/state.h"

namespace test_support {

// A queued keyboard read that finds no key.
constexpr int no_key = -1;
// The stop code of a program that read more keys than the host allows.
constexpr int key_limit_stop = 99;

struct TestHost : emu::Host {
    std::deque<int> keys;  // codes to hand out, or no_key
    double now = 0;        // the virtual clock, in ticks
    double tick_read_cost = 1.0 / 16;
    double idle_poll_cost = 0.5;                   // a read that finds no key
    std::vector<std::pair<double, double>> tones;  // every speaker change: (time, Hz or 0)
    int key_reads = 0;
    int max_key_reads = 200000;  // ends a test whose program never stops polling
    // When set, a read that finds the queue empty stops the program with
    // this code instead of finding no key.
    std::optional<int> out_of_keys_stop;
    // Called at every clock read, after the clock moved, for tests that watch
    // the screen change while the program waits.
    std::function<void()> on_clock;
    // Called at every keyboard read, before the key is handed out.
    std::function<void()> before_key;

    double elapsed_ticks() override;
    int next_key() override;
    void speaker_changed(double hz) override { tones.emplace_back(now, hz); }

    void type(const std::string& text);
    void extended(int scan_code);
    // Queues reads that find no key.
    void idle(int reads);
    // The tones that sounded, in order, without the silences between them.
    std::vector<double> notes() const;
};

// The speaker's pitch for a nominal tone f: 1193182 / (1331000 / f).
inline double sounded_hz(int f)
{
    return emu::pit_clock_hz / static_cast<double>(1331000 / f);
}

// The power-on machine with `host` plugged in, a fresh toolkit running
// `program` on `adapter` (0 CGA, 1 EGA, 2 VGA), and fresh request registers.
void fresh_pc(emu::Host& host, const ProgramSettings* program, int16_t adapter, uint32_t start_ticks = 0);

// Runs body as the program on the machine as it stands, until it returns,
// ends itself or is stopped.
emu::RunResult run_as_program(const std::function<void()>& body);

}  // namespace test_support
