// A run played live on a fake real-time clock (PacedHost, as the window and
// the page run one) and recorded as the window records it, then the
// recording replayed headless: every call of the program must get the same
// answer. The test program does what makes a replay go astray: it polls
// with a blink read, makes an auto-play move at every poll that finds no
// key, thinks for a long time without a call (the clock falls behind real
// time and jumps), busy-waits for ticks, and reads extended keys in two
// codes; keys and the pointer's events (clicks, drags, right clicks and a
// burst of more than the host holds) come at random real times, and the
// window leaves the front for a while.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/core/paced_host.h"
#include "frontend/core/session.h"
#include "frontend/files/script.h"
#include "frontend/files/script_runner.h"
#include "frontend/window/key_recorder.h"
#include "platform/pc.h"
#include "tests/support/fake_clock.h"
#include "tests/support/headless_run.h"
#include "toolkit/keyboard.h"
#include "toolkit/timer.h"

namespace fs = std::filesystem;

namespace {

using frontcore::PcKey;
using frontcore::ProgramClock;
using test_support::FakeClock;

constexpr double call_cost_ms = 0.002;
// More answers than a run of the schedules below gives: a run that never
// ends stops there.
constexpr size_t max_answers = 4000000;

// ---- The test program (globals: an entry takes no arguments) ----

struct Seen {
    std::vector<uint32_t> answers;  // every answer, tick counts and key codes alike
    int moves = 0;                  // auto-play moves
    int hinted_sleeps = 0;          // polls that slept over ticks to the hinted one
};
Seen run;
// The real time that thinking takes, in the live run only.
FakeClock* thinking_clock = nullptr;

void think(double ms)
{
    if (thinking_clock != nullptr) {
        thinking_clock->advance(ms);
    }
}

// What the mouse driver says: the buttons held, the position, and each
// button's presses since the last look with the place of the last one.
void look_at_mouse()
{
    const PcMouseRegisters state = pc_int33({3, 0, 0, 0});
    run.answers.insert(run.answers.end(), {state.bx, state.cx, state.dx});
    for (uint16_t button = 0; button < 2; ++button) {
        const PcMouseRegisters presses = pc_int33({5, button, 0, 0});
        run.answers.insert(run.answers.end(), {presses.bx, presses.cx, presses.dx});
    }
}

// A loop like a game's: a key poll, a look at the mouse and the blink's
// tick read each pass. 'a' starts auto-play (a move of 20 ms at every poll
// that finds none), any other key stops it; 't' thinks for 300 ms without
// a call, 'w' waits 3 ticks (saying so), 'h' turns off and on the hint
// that nothing is due before the next 8-tick blink, 'q' ends the program.
void test_program()
{
    bool auto_play = false;
    bool hinting = true;
    uint32_t last = 0;
    pc_int33({0, 0, 0, 0});
    for (;;) {
        if (hinting && !auto_play) {
            hint_idle(ticks_left(last, ticks_to_multiple(last, 8)));
        }
        const int16_t key = read_key();
        run.answers.push_back(static_cast<uint32_t>(key));
        look_at_mouse();
        const uint32_t now = read_ticks();
        run.answers.push_back(now);
        if (hinting && key == 0 && now > last + 1 && now % 8 == 0) {
            ++run.hinted_sleeps;
        }
        last = now;
        if (key == 'q' || run.answers.size() > max_answers) {
            return;
        }
        if (key == 'h') {
            hinting = !hinting;
        }
        if (key != 0) {
            auto_play = key == 'a';
        }
        if (key == 't') {
            think(300);
        } else if (key == 'w') {
            wait_ticks(3);
        } else if (auto_play && key == 0) {
            ++run.moves;
            think(20);
        }
    }
}

// ---- The live run ----

class LiveHost : public frontcore::PacedHost {
public:
    LiveHost(FakeClock& clock, pcwindow::Recording& recording)
        : PacedHost(clock, true), clock_(clock), recording_(recording)
    {}
    double elapsed_ticks() override
    {
        clock_.advance(call_cost_ms);
        return PacedHost::elapsed_ticks();
    }
    int next_key() override
    {
        clock_.advance(call_cost_ms);
        return PacedHost::next_key();
    }
    int jumps = 0;
    int pointer_events = 0;

private:
    void service() override {}
    uint32_t ms_until_service() override { return frontcore::TickClock::never; }
    void play_speaker(double) override {}
    void key_taken(uint64_t at, PcKey key) override { recording_.record(at, key); }
    void pointer_taken(uint64_t at, const frontcore::PointerEvent& event) override
    {
        ++pointer_events;
        recording_.record_pointer(at, event);
    }
    void clock_jumped(uint64_t from, uint64_t to) override
    {
        ++jumps;
        recording_.record_clock(from, to);
    }

    FakeClock& clock_;
    pcwindow::Recording& recording_;
};

struct Schedule {
    std::vector<std::pair<double, PcKey>> keys;  // real ms, key
    // Real ms, what the hand does; several at one time come at once.
    std::vector<std::pair<double, frontcore::PointerEvent>> pointer;
    double away_from = 0;  // the window away (0 ms: never)
    double away_ms = 0;
};

// The hand at random: a click, a drag with its moves, or a right click.
void add_random_gesture(std::mt19937& random, double at, Schedule& schedule)
{
    using frontcore::PointerAction;
    using frontcore::PointerEvent;
    const int button = random() % 3 == 0 ? emu::pointer_right : emu::pointer_left;
    int x = static_cast<int>(random() % 640);
    int y = static_cast<int>(random() % 400);
    schedule.pointer.emplace_back(at, PointerEvent{PointerAction::press, button, x, y});
    const int moves = random() % 2 == 0 ? 0 : static_cast<int>(random() % 6);
    for (int i = 0; i < moves; ++i) {
        at += static_cast<double>(random() % 30);
        x = std::clamp(x + static_cast<int>(random() % 41) - 20, 0, 639);
        y = std::clamp(y + static_cast<int>(random() % 41) - 20, 0, 399);
        schedule.pointer.emplace_back(at, PointerEvent{PointerAction::move, 0, x, y});
    }
    at += static_cast<double>(random() % 120);
    schedule.pointer.emplace_back(at, PointerEvent{PointerAction::release, button, x, y});
}

// Keys at random real times: letters, the program's own keys, extended
// keys, bursts typed ahead while it thinks; 'q' last.
Schedule random_schedule(uint32_t seed)
{
    std::mt19937 random(seed);
    const PcKey kinds[] = {PcKey::character('a'), PcKey::character('t'), PcKey::character('w'),
                           PcKey::character('x'), PcKey::extended(72),   PcKey::extended(59),
                           PcKey::character('a'), PcKey::character(' '), PcKey::character('h')};
    Schedule schedule;
    double at = 100;
    for (int i = 0; i < 80; ++i) {
        at += static_cast<double>(random() % 400);
        schedule.keys.emplace_back(at, kinds[random() % (sizeof kinds / sizeof kinds[0])]);
        if (random() % 2 == 0) {
            add_random_gesture(random, at + static_cast<double>(random() % 200), schedule);
        }
    }
    // More clicks at once than the host keeps waiting.
    for (int i = 0; i < 40; ++i) {
        add_random_gesture(random, at / 2, schedule);
    }
    schedule.keys.emplace_back(at + 500, PcKey::character('q'));
    return schedule;
}

// Two pointer lines in a row at one time: one read gave both.
bool has_pointer_lines_of_one_read(const std::string& recording)
{
    std::istringstream lines(recording);
    std::string line;
    std::string previous_time;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string at, time, what;
        words >> at >> time >> what;
        const bool pointer = at == "at" && (what == "press" || what == "release" || what == "move");
        if (pointer && time == previous_time) {
            return true;
        }
        previous_time = pointer ? time : "";
    }
    return false;
}

class Replay : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("replay_test-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Plays the schedule live, recording; returns the recording's text.
    std::string play_live(const Schedule& schedule, Seen& live, int& jumps, int* pointer_events = nullptr)
    {
        const std::string path = (dir_ / "live.keys").string();
        pcwindow::Recording recording;
        EXPECT_TRUE(recording.start(path, "test", true, 1000)) << recording.error();
        FakeClock clock;
        LiveHost host(clock, recording);
        for (const auto& [ms, key] : schedule.keys) {
            clock.at(ms, [&host, key = key] { host.queue_key(key); });
        }
        for (const auto& [ms, event] : schedule.pointer) {
            clock.at(ms, [&host, event = event] { host.queue_pointer(event); });
        }
        if (schedule.away_ms > 0) {
            clock.at(schedule.away_from, [&host] { host.set_in_front(false); });
            clock.at(schedule.away_from + schedule.away_ms, [&host] { host.set_in_front(true); });
        }
        run = Seen{};
        thinking_clock = &clock;
        host.start_clock();
        frontcore::run_on_host(host, 1000, test_program);
        thinking_clock = nullptr;
        live = run;
        jumps = host.jumps;
        if (pointer_events != nullptr) {
            *pointer_events = host.pointer_events;
        }
        return test_support::read_file(path);
    }

    // Replays a recording headless; the runner's status.
    int replay(const std::string& text, Seen& replayed)
    {
        pcfiles::ParsedScript script = pcfiles::parse_script(text);
        EXPECT_TRUE(script.ok()) << script.error_line << ": " << script.error;
        pcfiles::RunnerSettings settings;
        settings.start_ticks = script.start_ticks;
        pcfiles::ScriptRunner runner(std::move(script), settings);
        run = Seen{};
        const int status = frontcore::run_on_host(runner, settings.start_ticks, test_program);
        replayed = run;
        return status;
    }

    fs::path dir_;
};

// Every answer the same, call for call: the keys at the reads that took
// them, the tick counts after thinking (the clock's jumps) and after the
// idle waits, and so the same number of auto-play moves. The window away
// for a minute (no key comes meanwhile) leaves no trace: the program gets
// the answers it got without the pause.
TEST_F(Replay, EveryCallGetsTheSameAnswerAsLive)
{
    for (const uint32_t seed : {1u, 2u, 3u}) {
        std::vector<uint32_t> answers_in_front;
        for (const bool away : {false, true}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + (away ? ", away" : ""));
            Schedule schedule = random_schedule(seed);
            if (away) {
                schedule.away_from = 4000;
                schedule.away_ms = 60000;
                for (auto& key : schedule.keys) {
                    key.first += key.first > schedule.away_from ? schedule.away_ms : 0;
                }
                for (auto& event : schedule.pointer) {
                    event.first += event.first > schedule.away_from ? schedule.away_ms : 0;
                }
            }
            Seen live;
            int jumps = 0;
            int pointer_events = 0;
            const std::string recording = play_live(schedule, live, jumps, &pointer_events);
            EXPECT_GT(jumps, 0) << "the program never fell behind: no jump was tested";
            EXPECT_GT(pointer_events, 100) << "the pointer barely reached the driver";
            EXPECT_TRUE(has_pointer_lines_of_one_read(recording)) << "the burst came one a read";
            EXPECT_GT(live.moves, 20) << "auto-play barely ran";
            EXPECT_GT(live.hinted_sleeps, 5) << "the hint barely put the program to sleep";
            Seen replayed;
            EXPECT_EQ(replay(recording, replayed), 0);
            EXPECT_EQ(replayed.moves, live.moves);
            EXPECT_EQ(replayed.hinted_sleeps, live.hinted_sleeps);
            ASSERT_EQ(replayed.answers.size(), live.answers.size()) << recording;
            EXPECT_TRUE(replayed.answers == live.answers) << recording;
            if (away) {
                EXPECT_TRUE(live.answers == answers_in_front) << "the pause left a trace";
            }
            answers_in_front = live.answers;
        }
    }
}

// The jumps are what the replay needs of the time spent thinking: without
// them the tick counts after each think come out otherwise.
TEST_F(Replay, WithoutItsClockLinesARecordingReplaysAnotherRun)
{
    Seen live;
    int jumps = 0;
    const std::string recording = play_live(random_schedule(4), live, jumps);
    ASSERT_GT(jumps, 0);
    std::string without;
    size_t start = 0;
    while (start < recording.size()) {
        const size_t end = recording.find('\n', start);
        const std::string line = recording.substr(start, end - start + 1);
        if (line.find(" clock ") == std::string::npos) {
            without += line;
        }
        start = end + 1;
    }
    Seen replayed;
    replay(without, replayed);
    EXPECT_FALSE(replayed.answers == live.answers);
}

// Live, the tick count the program reads is never ahead of real time, and
// never behind it by more than a quarter tick plus what one call costs;
// the replay shows it the same counts.
TEST_F(Replay, TheLiveClockKeepsToRealTime)
{
    FakeClock clock;
    pcwindow::Recording recording;
    ASSERT_TRUE(recording.start((dir_ / "live.keys").string(), "test", true, 0));
    LiveHost host(clock, recording);
    host.start_clock();
    double worst_ahead = 0;
    double worst_behind = 0;
    for (int i = 0; i < 5000; ++i) {
        if (i % 100 == 0) {
            clock.advance(40);  // thinking without a call
        }
        if (i % 3 == 0) {
            host.next_key();
            continue;
        }
        const double shown = std::floor(host.elapsed_ticks());
        const double real = host.ticks_now();
        worst_ahead = std::max(worst_ahead, shown - real);
        worst_behind = std::max(worst_behind, real - shown - 1);  // a read shows whole ticks
    }
    EXPECT_LE(worst_ahead, 0.0);
    EXPECT_LE(worst_behind, 0.25 + 0.01);
}

}  // namespace
