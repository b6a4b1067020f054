// The idle hint changes only when the program runs, never what it does: each
// real program played on the live clock (as in a window) once taking its
// hints and once ignoring them shows the same screen, sounds the same tone
// and gets the same keys at every tick, through the waiting screens (the
// notice, the title's border, the verdict), the play cursor's blink, the
// computer's replies, timed steps, a held press of the mouse's button and
// auto-play. Taking them, it makes a fraction of the calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "fiverow/game.h"
#include "fiverow/program.h"
#include "frontend/core/session.h"
#include "frontend/files/script.h"
#include "frontend/files/script_runner.h"
#include "mines/game.h"
#include "mines/program.h"
#include "platform/emu/machine.h"
#include "reversi/game.h"
#include "reversi/program.h"
#include "toolkit/state.h"

namespace {

using frontcore::ProgramClock;

// What the PC shows and sounds: the video memory, the mode, the text
// cursor's place and the speaker's pitch, as one hash.
uint64_t pc_state_hash(const emu::Machine& machine)
{
    uint64_t hash = 1469598103934665603ull;
    auto add = [&hash](const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash = (hash ^ bytes[i]) * 1099511628211ull;
        }
    };
    const std::vector<uint8_t> vram = machine.vram_dump();
    add(vram.data(), vram.size());
    const int shown[3] = {machine.video_mode(), machine.cursor_column(), machine.cursor_row()};
    add(shown, sizeof shown);
    const double hz = machine.speaker_hz();
    add(&hz, sizeof hz);
    return hash;
}

// The runner of a recording's replay (the live clock), noting the PC's state
// at each tick: the state when the clock first stands in that tick, which
// for the ticks a call jumps over is the state it jumped from. A tick in
// which a key was handed out is noted with the key.
class TickWatcher : public pcfiles::ScriptRunner {
public:
    TickWatcher(pcfiles::ParsedScript script, bool take_hints)
        : ScriptRunner(std::move(script), pcfiles::RunnerSettings{}), take_hints_(take_hints)
    {}

    double elapsed_ticks() override
    {
        const double now = ScriptRunner::elapsed_ticks();
        note(-1);
        return now;
    }
    int next_key() override
    {
        const int key = ScriptRunner::next_key();
        note(key);
        return key;
    }
    void idle_hinted(uint16_t idle_ticks) override
    {
        ++hints;
        if (take_hints_) {
            ScriptRunner::idle_hinted(idle_ticks);
        }
    }

    std::vector<uint64_t> ticks;  // the state at each tick from the start
    std::vector<std::pair<uint64_t, int>> keys;  // tick, code
    long calls = 0;
    long hints = 0;

private:
    void note(int key)
    {
        ++calls;
        const emu::Machine& machine = emu::machine();
        if (machine.screen_version() != version_ || machine.speaker_hz() != hz_) {
            version_ = machine.screen_version();
            hz_ = machine.speaker_hz();
            hash_ = pc_state_hash(machine);
        }
        const uint64_t tick = clock().now() / ProgramClock::units_per_tick;
        while (ticks.size() <= tick) {
            ticks.push_back(hash_);
        }
        if (key >= 0) {
            keys.emplace_back(tick, key);
        }
    }

    bool take_hints_;
    uint64_t version_ = ~uint64_t{0};
    double hz_ = -1;
    uint64_t hash_ = 0;
};

struct Played {
    std::vector<uint64_t> ticks;
    std::vector<std::pair<uint64_t, int>> keys;
    long calls = 0;
    long hints = 0;
};

// Each run starts as a loaded program does: the toolkit's and the games'
// state as the program file has it.
Played play(void (*entry)(), const std::string& script_text, bool take_hints)
{
    toolkit = ToolkitState{};
    reversi::game = reversi::Game{};
    fiverow::game = fiverow::Game{};
    mines::game = mines::Game{};
    pcfiles::ParsedScript script = pcfiles::parse_script("clock live\n" + script_text);
    EXPECT_TRUE(script.ok()) << script.error_line << ": " << script.error;
    emu::machine().set_file_search_dirs({PCGAMES_BIN_DIR});
    TickWatcher watcher(std::move(script), take_hints);
    frontcore::run_on_host(watcher, 0, entry);
    EXPECT_EQ(watcher.unplayed().line, 0) << "the program ended before the script";
    return Played{watcher.ticks, watcher.keys, watcher.calls, watcher.hints};
}

struct HintCase {
    const char* name;
    void (*entry)();
    const char* script;
};

// Each script ends on a waiting screen, left alone for a while.
const HintCase cases[] = {
    {"kelda", [] { reversi::run(); },
     "type e\nwait 30\nkey Space\nwait 120\n"            // the notice, the title
     "type ----\nkey Space\nwait 40\n"              // a small board, its cursor
     "key Left\nkey Enter\nwait 60\n"                    // a move and the reply
     "type a\nwait 1500\n"                               // auto-play to the verdict
     "key Space\nwait 60\nkey Esc\nwait 60\n"},          // the title, the closing notice
    {"lorim", [] { fiverow::run(); },
     "type e\nwait 30\nkey Space\nwait 120\n"
     "key Space\nwait 40\nkey Enter\nwait 60\ntype 6\nkey Enter\nwait 80\n"
     "key Esc\nwait 60\nkey Esc\nwait 60\n"},
    {"skarn", [] { mines::run(); },
     "type e\nwait 30\nkey Space\nwait 120\nkey Space\nwait 30\n"
     "press 600 40\nwait 30\nrelease 600 40\nwait 10\n"  // a press held: steps toward it
     "type 6\nwait 9\ntype 6\nwait 20\ntype 3\nwait 5\ntype 2\nwait 150\n"
     "key Esc\nwait 60\n"},
};

void PrintTo(const HintCase& c, std::ostream* out)
{
    *out << c.name;
}

class IdleHint : public ::testing::TestWithParam<HintCase> {};

TEST_P(IdleHint, ChangesNothingTheProgramShowsSoundsOrReadsAtAnyTick)
{
    const HintCase& c = GetParam();
    const Played hinted = play(c.entry, c.script, true);
    const Played ignored = play(c.entry, c.script, false);
    ASSERT_GT(hinted.hints, 0) << "the program gave no hint";
    ASSERT_GT(hinted.ticks.size(), 400u) << "the run was cut short";
    EXPECT_EQ(hinted.keys, ignored.keys);
    ASSERT_EQ(hinted.ticks.size(), ignored.ticks.size());
    for (size_t tick = 0; tick < hinted.ticks.size(); ++tick) {
        ASSERT_EQ(hinted.ticks[tick], ignored.ticks[tick]) << "the PC differs at tick " << tick;
    }
    // Over the waits the program's calls come at its own pace, not the
    // idle policy's once a tick.
    EXPECT_LT(hinted.calls * 2, ignored.calls) << hinted.calls << " calls against " << ignored.calls;
}

std::string case_name(const ::testing::TestParamInfo<HintCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(EachProgram, IdleHint, ::testing::ValuesIn(cases), case_name);

}  // namespace
