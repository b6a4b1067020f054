// The runner's side of a handover: a host that replays a recording and goes
// on live where it ends (the page continuing a stored game, or a film taken
// over) asks the runner at the start of each call whether the recording
// ends there, whether a key is half handed out, and which line comes next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/core/program_clock.h"
#include "frontend/files/script.h"
#include "frontend/files/script_runner.h"
#include "platform/emu/machine.h"
#include "platform/pc.h"

namespace {

using frontcore::ProgramClock;

// What the program saw and when: every keyboard read's code, with the
// clock at the read; the program reads the ticks every other read.
struct Call {
    bool keyboard = false;
    uint64_t at = 0;
    int code = 0;
    bool between_keys = true;  // as the runner said before the call
    int next_line = 0;
    bool live = false;  // answered by the live side
};

// Replays a script and, from the call where it ends, answers as a live
// host would: no keys, the clock going on from the runner's.
class HandingHost : public emu::Host {
public:
    explicit HandingHost(const std::string& script)
        : runner_(pcfiles::parse_script(script), pcfiles::RunnerSettings{})
    {}

    double elapsed_ticks() override
    {
        if (begin(false)) {
            live_.read_ticks();
            return live_.ticks();
        }
        return runner_.elapsed_ticks();
    }

    int next_key() override
    {
        if (begin(true)) {
            live_.empty_key_read();
            calls.back().code = -1;
            if (++live_reads_ == 10) {
                emu::stop_program(0);
            }
            return -1;
        }
        calls.back().code = runner_.next_key();
        return calls.back().code;
    }

    std::vector<Call> calls;
    bool handed = false;
    uint64_t handed_at = 0;
    bool handed_at_keyboard = false;

private:
    // True once the live side answers: from the call where the script ends.
    bool begin(bool keyboard)
    {
        if (!handed && runner_.ends_at_call(keyboard)) {
            handed = true;
            handed_at = runner_.clock().now();
            handed_at_keyboard = keyboard;
            live_ = runner_.clock();
        }
        if (keyboard) {
            calls.push_back({true, handed ? live_.now() : runner_.clock().now(), 0, runner_.between_keys(),
                             runner_.next_line(), handed});
        }
        return handed;
    }

    pcfiles::ScriptRunner runner_;
    ProgramClock live_{true};
    int live_reads_ = 0;
};

// Reads the keyboard 40 times, the tick count after each.
void reading_program()
{
    for (int i = 0; i < 40; ++i) {
        pc_in.ah = 0x06;
        pc_in.dl = 0xFF;
        pc_int21(nullptr);
        pc_read_tick_count();
    }
}

std::vector<Call> run(HandingHost& handing)
{
    emu::machine().reset();
    emu::machine().set_host(&handing);
    emu::run_program(reading_program);
    emu::machine().set_host(nullptr);
    return handing.calls;
}

const std::string header = "start-ticks 0\nclock live\n";

// The times of the keyboard reads of a run whose first read takes F1.
std::vector<uint64_t> read_times()
{
    HandingHost handing(header + "at 0 key F1\n");
    std::vector<uint64_t> times;
    for (const Call& call : run(handing)) {
        times.push_back(call.at);
    }
    return times;
}

TEST(Handover, TheRunnerEndsAtTheRecordedCloseAndNotBefore)
{
    const std::vector<uint64_t> times = read_times();
    ASSERT_GE(times.size(), 8u);
    HandingHost handing(header + "at 0 key F1\nat " + std::to_string(times[5]) + " closed\n");
    const std::vector<Call> calls = run(handing);
    ASSERT_TRUE(handing.handed);
    EXPECT_EQ(handing.handed_at, times[5]);
    EXPECT_TRUE(handing.handed_at_keyboard);
    // F1's two codes came at the first two reads; every read up to the
    // close was the replay's, every read from it the live side's.
    ASSERT_GE(calls.size(), 7u);
    EXPECT_EQ(calls[0].code, 0);
    EXPECT_EQ(calls[1].code, 59);
    for (size_t i = 2; i < calls.size() && i < times.size(); ++i) {
        EXPECT_EQ(calls[i].code, -1) << "read " << i;
        EXPECT_EQ(calls[i].live, i >= 5) << "read " << i;
        EXPECT_EQ(calls[i].at, times[i]) << "read " << i;
    }
}

TEST(Handover, AKeyHalfHandedOutIsToldAndTheNextLineNamed)
{
    HandingHost handing(header + "at 0 key F1\ntype x\n");
    const std::vector<Call> calls = run(handing);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_TRUE(calls[0].between_keys);
    EXPECT_EQ(calls[0].next_line, 3);
    EXPECT_FALSE(calls[1].between_keys);  // after the 0 of F1, before its scan code
    EXPECT_EQ(calls[1].next_line, 4);
    EXPECT_TRUE(calls[2].between_keys);
    EXPECT_EQ(calls[2].code, 'x');
    EXPECT_EQ(calls[3].next_line, 0);
}

TEST(Handover, AScriptUsedUpEndsAtTheReadAfterItsLastKey)
{
    HandingHost handing(header + "at 0 type a\n");
    const std::vector<Call> calls = run(handing);
    ASSERT_TRUE(handing.handed);
    EXPECT_TRUE(handing.handed_at_keyboard);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].code, 'a');
    EXPECT_EQ(calls[1].code, -1);
    EXPECT_EQ(handing.handed_at, calls[1].at);
}

TEST(Handover, ACloseAtATickReadEndsThere)
{
    // The tick read after the first keyboard read (64 units later).
    const uint64_t tick_read = read_times()[0] + ProgramClock::key_read_cost;
    HandingHost handing(header + "at 0 type a\nat " + std::to_string(tick_read) + " closed\n");
    run(handing);
    ASSERT_TRUE(handing.handed);
    EXPECT_FALSE(handing.handed_at_keyboard);
    EXPECT_EQ(handing.handed_at, tick_read);
}

}  // namespace
